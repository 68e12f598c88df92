#pragma once
// The dark column header of the list windows: it paints every heading itself (grey gradient,
// white bold text, blue for filtered columns, green for automatically sorted ones, a sort
// arrow), keeps the last column filling the width, restricts which columns move or resize,
// and posts the owner its mouse events, width changes and moves.

#include <array>
#include <memory>
#include <optional>

#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

// Codes of the header's WM_COMMAND posts (high word; the low word is the header's id).
constexpr UINT kHeaderRightDown = 0x0204;
constexpr UINT kHeaderMouseMove = 0x0200;
constexpr UINT kHeaderRightUp = 0x8204;

class COrvHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(COrvHeaderCtrl)

 public:
  static constexpr int kMaxColumns = 100;

  COrvHeaderCtrl();
  ~COrvHeaderCtrl() override;

  void SetNoSort(bool on) { m_noSort = on; }
  bool GetNoSort() const { return m_noSort; }
  // Columns 0 to 99; others are ignored (and read as false).
  void SetFiltered(int column, bool on);
  bool GetFiltered(int column) const;
  void SetAutoSort(int column, bool on);
  bool GetAutoSort(int column) const;
  void ClearFiltered() { m_filtered.fill(false); }
  void ClearAutoSorts() { m_autoSort.fill(false); }
  void SetSortCol(int column) { m_sortCol = column; }
  int GetSortCol() const { return m_sortCol; }
  void SetSortUp(bool up) { m_sortUp = up; }
  bool GetSortUp() const { return m_sortUp; }
  void SetAdjustHeight(bool on) { m_adjustHeight = on; }
  bool GetAdjustHeight() const { return m_adjustHeight; }
  void SetIsListCtrl(bool on) { m_isListCtrl = on; }
  bool GetIsListCtrl() const { return m_isListCtrl; }
  void SetTree(bool on) { m_tree = on; }
  bool GetTree() const { return m_tree; }

  // Makes a bold copy of the header's current font and sets it as the header's font.
  void ResetFont();
  void DeleteFont() { m_boldFont.reset(); }
  CFont* GetBoldFont() const { return m_boldFont.get(); }

  // Gives the last column what is left of the parent's width; false when that is nothing.
  bool ResizeLastColumn();
  // The column whose heading holds a screen point, -1 for none.
  int GetItemFromPt(CPoint screen) const;
  // DT_CENTER, DT_RIGHT or DT_LEFT, as the heading is aligned.
  UINT GetItemFormat(int index) const;
  CString GetItemText(int index) const;
  // Texts longer than 255 characters are cut there.
  void SetItemText(int index, const CString& text);
  // With visual themes only: every heading drawn by its owner (this class) or not.
  void SetOwnerDrawn(bool on);
  CWnd* GetMsgParent() const;

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void OnCustomDraw(NMHDR* nm, LRESULT* result);
  BOOL OnBeginTrack(NMHDR* nm, LRESULT* result);
  BOOL OnEndTrack(NMHDR* nm, LRESULT* result);
  BOOL OnDividerDblClick(NMHDR* nm, LRESULT* result);
  BOOL OnEndDrag(NMHDR* nm, LRESULT* result);
  LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT type, int cx, int cy);
  void OnRButtonDown(UINT flags, CPoint pt);
  void OnRButtonUp(UINT flags, CPoint pt);
  void OnMouseMove(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void MakeBoldFont();
  void PostMouse(UINT code, CPoint pt) const;
  void PaintGradient(CDC& dc, const CRect& r, int index) const;
  // Whether a heading lies in the part of the parent the user sees.
  bool IsInParentView(const CRect& heading) const;
  void PaintSortArrow(CDC& dc, const CRect& r) const;
  // The width change a drag of a divider or a double click on one ends in.
  void WidthChanged();

  std::array<bool, kMaxColumns> m_filtered{};
  std::array<bool, kMaxColumns> m_autoSort{};
  bool m_noSort = false;
  bool m_adjustHeight = false;
  bool m_isListCtrl = false;
  bool m_tree = false;
  int m_sortCol = -1;
  bool m_sortUp = false;
  std::unique_ptr<CFont> m_boldFont;
};

// A window moved by dragging its column header with the right button, from the header's mouse
// posts: the press captures the mouse, each move keeps the pressed point under the pointer, and
// a release within 3 pixels of the press is a click (for the header's menu).
class CHeaderWindowDrag {
 public:
  // One of the header's posts (kHeaderRightDown, kHeaderMouseMove, kHeaderRightUp; the point in
  // the header's client coordinates), moving `window`. True when the post was one of them;
  // `click` (when given) is set to the screen point of a click that just ended, else left.
  bool OnHeaderMouse(UINT code, CPoint headerPoint, CWnd& header, CWnd* window,
                     std::optional<CPoint>* click);
  bool IsPressed() const { return m_pressed; }

 private:
  bool m_pressed = false;
  bool m_moved = false;
  CRect m_square;
  CPoint m_offset;
};
