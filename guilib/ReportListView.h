#pragma once
// CReportListView: the base of the list windows that draw every row themselves (the account
// list, the order monitor, the position summary). It gives the list its report style and the
// dark header, runs the custom-draw stages (one DrawRow per visible item, optionally painted off
// screen and copied in one transfer), lays out the columns in display order for each paint,
// marks the sort column on the header, and draws cell texts and grid lines alike in every list.
//
// A derived view:
//   - calls SetUpList() in OnInitialUpdate, once its header exists;
//   - overrides DrawRow (and OnPaintStart for what one paint shares, e.g. LayOutCells);
//   - maps its own commands; NM_CUSTOMDRAW is this class's and must not be mapped again.

#include <functional>
#include <memory>
#include <vector>

#include "guilib/OrvHeaderCtrl.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/ListView.h"

class CDC;

class CReportListView : public CListView {
  DECLARE_DYNAMIC(CReportListView)

 public:
  // One column of a paint: its list column index, its left edge from the row's left, its width.
  struct SCell {
    int column;
    int left;
    int width;
  };

  ~CReportListView() override;

  COrvHeaderCtrl& GetHeader() { return m_header; }
  const COrvHeaderCtrl& GetHeader() const { return m_header; }
  // The heading of a list column; a new heading with or without the filter mark.
  CString GetHeadingText(int column) const;
  void SetHeadingText(int column, const CString& text, bool filtered);
  int GetHeadingCount() const;
  // The header's sort arrow on a column (-1: none) pointing up for ascending.
  void ShowSortMark(int column, bool ascending);

  // Every column in display order with its place; columns narrower than `minWidth` are left out
  // (their width still moves the ones after them). Kept for the paint as Cells().
  const std::vector<SCell>& LayOutCells(int minWidth = 1);
  const std::vector<SCell>& Cells() const { return m_cells; }

  // Selects every item.
  void SelectAll();
  // The selected items, one line each (CR LF between them), the cells of the columns `copied`
  // accepts in display order, tab-separated.
  CString SelectedRowsText(const std::function<bool(int column)>& copied,
                           const std::function<CString(int item, int column)>& cellText) const;
  // Puts a text on the clipboard as Unicode text; false when the clipboard is busy.
  bool CopyToClipboard(const CString& text);

  // A caption followed by the filter file's name: "title - [file] ", or the title alone.
  static CString TitleWithFile(const CString& title, const CString& fileName);

  // Draws a one-line text in a cell, `inset` pixels in from both sides, cut with an ellipsis.
  // `align` is DT_LEFT, DT_CENTER or DT_RIGHT.
  static void DrawCellText(CDC& dc, const CRect& cell, const CString& text, COLORREF color,
                           UINT align, int inset);

  // The expand box of a group row in `square` (odd sides): a minus, and a plus while collapsed.
  static void DrawExpandBox(CDC& dc, const CRect& square, bool expanded);

  // The grid lines of one row, drawn in one call.
  class CGridLines {
   public:
    void AddVertical(int x, int top, int bottom);
    void AddHorizontal(int left, int right, int y);
    void Draw(CDC& dc, COLORREF color);

   private:
    std::vector<CPoint> m_points;
    std::vector<DWORD> m_counts;
  };

 protected:
  CReportListView();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Full-row selection, movable columns, and the dark header in place of the list's own (with
  // the tree look when `tree`).
  void SetUpList(bool tree);
  // Rows are drawn into a bitmap and copied in one transfer when it would be at most `limit`;
  // by default they are drawn straight onto the list.
  void SetOffscreenLimit(CSize limit) { m_offscreenLimit = limit; }
  // Lets the list draw with a font the trader chose, which the view keeps while the list uses it;
  // null when the font cannot be made.
  CFont* UseListFont(const LOGFONT& font);
  // The font given to UseListFont, or null.
  CFont* GetChosenFont() const { return m_listFont.get(); }

  // Before the rows of a paint.
  virtual void OnPaintStart() {}
  // Paints a whole row: backgrounds, texts, lines; nothing of the list's own drawing is left.
  virtual void DrawRow(CDC* dc, int item, const CRect& rowRect) = 0;

  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  COrvHeaderCtrl m_header;

 private:
  std::vector<SCell> m_cells;
  CSize m_offscreenLimit{0, 0};
  std::unique_ptr<CFont> m_listFont;
};
