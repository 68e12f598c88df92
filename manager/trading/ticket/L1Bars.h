#pragma once
// The level-1 ticket's two bars. The quote bar at the top is a one-row list of the ticket's
// symbol row: 26 quote columns whose texts and colours come from L1QuoteCells as the list
// paints, and a click on the last, bid or ask that puts the price (and the side) into the form.
// The status bar at the bottom shows the ticket's position in the symbol, the last order or
// trade message of the symbol in its colour, and the ETB, SSR and TPP markers.

#include <array>
#include <memory>

#include "guilib/FixedListCtrl.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class CLevelOneFrame;

class CL1QuoteDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(CL1QuoteDlgBar)

 public:
  static constexpr UINT kTemplate = 215;
  static constexpr UINT kBarId = 501;
  static constexpr UINT kListId = 1179;

  explicit CL1QuoteDlgBar(CLevelOneFrame* frame) : m_frame(frame) {}
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;

  // Rebuilds the columns: the saved widths when `reset` is false and the section says they
  // were saved, else the nine default columns filling the list.
  void SetupColumns(bool reset);
  // Reads the list's column order and widths back (before a save).
  void SaveColumnLayout();
  void SetColumnOrder(const std::array<int, l1::kAllColumns>& order) { m_order = order; }
  void SetColumnWidths(const std::array<int, l1::kAllColumns>& widths) { m_widths = widths; }
  const std::array<int, l1::kAllColumns>& GetColumnOrder() const { return m_order; }
  const std::array<int, l1::kAllColumns>& GetColumnWidths() const { return m_widths; }
  void SetUseSavedWidths(bool on) { m_useSavedWidths = on; }

  // The one-second countdown of the row's highlights; true when one ran out (repaint).
  bool CountDown();
  // Repaints the quote line.
  void RepaintLine();
  CFixedListCtrl& GetList() { return m_list; }
  // What a click on a column does (the last, the bid or the ask into the form).
  // A click in a column; `offset` is the click's distance from the cell's left edge.
  void ClickColumn(int column, int offset = 0);

 protected:
  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnClick(NMHDR* header, LRESULT* result);
  // The status icons and the tick graphs; false for a cell drawn as text.
  bool DrawPictureCell(HDC hdc, const CRect& cell, int column, const l1::SCellColors& colors);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CLevelOneFrame* m_frame;
  CFixedListCtrl m_list;
  CFont m_boldFont;
  std::array<int, l1::kAllColumns> m_order{};
  std::array<int, l1::kAllColumns> m_widths{};
  bool m_useSavedWidths = false;
  bool m_columnsReady = false;
};

// How an order window shows a position: "Long n" white on blue, "Short n" white on red, "Flat"
// in the menu text colour on the button face.
struct SPositionLook {
  CString text;
  COLORREF back = 0;
  COLORREF fore = 0;
};
SPositionLook PositionLook(int position);

// A status bar's mail icon: the new-mail one while mail waits, else the plain one; `shown` is
// the icon the field shows now. Returns the icon it shows after.
UINT UpdateMailIconOf(CWnd* item, UINT shown);

class CL1StatusDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(CL1StatusDlgBar)

 public:
  static constexpr UINT kTemplate = 216;
  static constexpr UINT kBarId = 502;
  static constexpr UINT kPositionId = 1181;
  static constexpr UINT kMailId = 1230;
  static constexpr UINT kMessageId = 1364;
  static constexpr UINT kEtbId = 1001;
  static constexpr UINT kSsrId = 1002;
  static constexpr UINT kTppId = 1006;
  // The width the status bar's template lays its fields out in.
  static constexpr int kTemplateWidth = 668;

  explicit CL1StatusDlgBar(CLevelOneFrame* frame) : m_frame(frame) {}
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;

  // The frame's position: long in blue, short in red, flat in the neutral colours.
  void ShowPosition();
  void ShowMessage(const CString& text, COLORREF color);
  void ShowEtb();
  void ShowTpp();
  void ShowSsr(bool restricted);
  // The mail icon: the new-mail one while the main window says mail is waiting.
  void ShowMailIcon();
  bool ShowsNewMail() const { return m_mailIcon == kIconNewMail; }
  static constexpr UINT kIconNoMail = 684;
  static constexpr UINT kIconNewMail = 685;
  // A new symbol: no message, no position text, both borrow flags cleared.
  void Reset();
  CString GetPositionText() const { return ItemText(kPositionId); }
  CString GetMessageText() const { return ItemText(kMessageId); }
  COLORREF GetMessageColor() const { return m_messageColor; }
  COLORREF GetPositionBack() const { return m_positionBack; }
  CString ItemText(UINT id) const;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  // A double click on the mail icon opens the mail.
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void SetItemText(UINT id, const CString& text);

  CLevelOneFrame* m_frame;
  COLORREF m_positionText = 0;
  COLORREF m_positionBack = 0;
  COLORREF m_messageColor = 0;
  CBrush m_positionBrush;
  int m_rightGap[6] = {};
  UINT m_mailIcon = 0;
  bool ItemHit(UINT id, CPoint point) const;
};
