/*
 * Runs two dialog bars: one shows signed quantities and a price as coloured text, the other hosts
 * the open-orders list. In the quote bar a value's sign is kept as a colour, which OnCtlColor
 * hands out when the field repaints. The orders bar derives its height and column widths from the
 * list's font and size, so both are worked out again after creation and after a font change. Its
 * menu commands go to the parent frame.
 */
#include "manager/trading/leveltwo/L2QuoteBars.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/TextIds.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr COLORREF kBuyColor = RGB(0, 0, 255);
constexpr COLORREF kSellColor = RGB(255, 0, 0);

}  // namespace

IMPLEMENT_DYNAMIC(CL2ExQuoteBar, CDialogBar)

BEGIN_MESSAGE_MAP(CL2ExQuoteBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CL2ExQuoteBar::CreateBar(CWnd* parent, UINT style) {
  return CDialogBar::Create(parent, kTemplate, style, kBarId);
}

CString CL2ExQuoteBar::GetField(UINT id) const {
  CString text;
  if (const CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

void CL2ExQuoteBar::SetField(UINT id, const CString& text) {
  CWnd* field = GetDlgItem(id);
  if (!field) return;
  field->SetWindowText(text);
  // The repaint makes the field ask for its colour again, which matters when the text is the same
  // but the sign has changed.
  field->Invalidate();
}

void CL2ExQuoteBar::Clear() {
  for (const UINT id : {kExchangeId, kSecondId, kPriceId, kOpenId}) SetField(id, "");
}

COLORREF CL2ExQuoteBar::GetTextColor(UINT id) const {
  return id == kSecondId ? m_secondColor : m_exchangeColor;
}

// The sign shows only as colour: -300 is formatted as 300 in the sell colour, while zero counts as
// a buy. The colour is stored before SetField, whose repaint reads it.
void CL2ExQuoteBar::ShowQuantity(UINT id, int quantity) {
  (id == kSecondId ? m_secondColor : m_exchangeColor) = quantity < 0 ? kSellColor : kBuyColor;
  SetField(id, HasGlobal() ? StationFormatting().FormatQuantity(std::abs(quantity)) : CString());
}

void CL2ExQuoteBar::ShowValues(const CMdxInfo* info, const CQuoteInfo* quote, int decimals,
                               bool secondEntitled) {
  // Without info the three market fields go blank, but kOpenId keeps its text; only Clear empties
  // that one.
  if (!info) {
    for (const UINT id : {kExchangeId, kSecondId, kPriceId}) SetField(id, "");
    return;
  }
  ShowQuantity(kExchangeId, PairQuantity(info->ExchQty1, info->ExchQty2));
  if (secondEntitled) {
    ShowQuantity(kSecondId, PairQuantity(info->SecondQty1, info->SecondQty2));
  } else {
    SetField(kSecondId, "");
  }
  // The quote is only tested for presence here; the price itself comes from info, and zero or less
  // leaves the field blank.
  SetField(kPriceId, quote && HasGlobal() && info->RefPrice1 > 0
                         ? StationFormatting().FormatPriceEx(info->RefPrice1, decimals)
                         : CString());
}

HBRUSH CL2ExQuoteBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  // Only static controls are recoloured, and the base class's brush is returned in every case, so
  // backgrounds stay as they were.
  if (!wnd || kind != CTLCOLOR_STATIC) return brush;
  const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
  if (id == kExchangeId || id == kSecondId) dc->SetTextColor(GetTextColor(id));
  return brush;
}

// --- The open-orders bar -------------------------------------------------------------------------

namespace {

constexpr int kWheelNotch = 120;

}  // namespace

IMPLEMENT_DYNAMIC(COpenOrdersBar, CDialogBar)

BEGIN_MESSAGE_MAP(COpenOrdersBar, CDialogBar)
ON_WM_SIZE()
ON_NOTIFY(NM_RCLICK, COpenOrdersBar::kListId, OnListRightClick)
END_MESSAGE_MAP()

BOOL COpenOrdersBar::CreateBar(CWnd* parent, UINT style) {
  if (!CDialogBar::Create(parent, kTemplate, style, kBarId)) return FALSE;
  CListCtrl* list = List();
  if (!list) return FALSE;
  // A first column of its own is made and taken away again, so that the centred one leads.
  list->InsertColumn(0, "", LVCFMT_LEFT, 70);
  list->InsertColumn(1, LoadResText(kTextCancel), LVCFMT_CENTER, 1);
  list->InsertColumn(2, LoadResText(kTextSide), LVCFMT_LEFT, 1);
  list->InsertColumn(3, LoadResText(kTextQuantity), LVCFMT_LEFT, 1);
  // Deleting the first column shifts the rest down: cancel becomes 0, side 1 and quantity 2, the
  // indexes UpdateColumnWidths uses. The widths of 1 given above are placeholders until that call.
  list->DeleteColumn(0);
  UpdateHeight();
  UpdateColumnWidths();
  return TRUE;
}

// Null until the control exists, so callers check the result before using it.
CListCtrl* COpenOrdersBar::List() const { return static_cast<CListCtrl*>(GetDlgItem(kListId)); }

bool COpenOrdersBar::HasTopRow() const {
  const CListCtrl* list = List();
  return list && list->GetItemCount() > 0;
}

void COpenOrdersBar::RefreshLayout(CFont* font) {
  CListCtrl* list = List();
  if (!list) return;
  // The font must be set before the two updates, since both measure the list with it. A null font
  // keeps the current one and just measures again.
  if (font) list->SetFont(font, TRUE);
  UpdateHeight();
  UpdateColumnWidths();
}

void COpenOrdersBar::UpdateHeight() {
  const CListCtrl* list = List();
  if (!list) return;
  // Asking for the size with zero items makes the height independent of how many orders are
  // listed.
  const CSize empty = list->ApproximateViewRect(CSize(-1, -1), 0);
  m_sizeDefault.cy = empty.cy + 2 * GetSystemMetrics(SM_CXEDGE) + 1;
  // The frame lays out its bars from their default sizes, so the new height takes effect only
  // after this call.
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

void COpenOrdersBar::UpdateColumnWidths() {
  CListCtrl* list = List();
  if (!list) return;
  CRect rect;
  list->GetWindowRect(&rect);
  const int side = list->GetStringWidth(LoadResText(kTextShortSide)) + 15;
  // 25 pixels, or what the cancel heading needs in a larger font.
  list->SetColumnWidth(0, std::max(25, list->GetStringWidth(LoadResText(kTextCancel)) + 14));
  list->SetColumnWidth(1, side);
  // Quantity takes what is left after the scroll bar, the side column and 29 pixels. With a list
  // 200 wide, a scroll bar of 17 and a side column of 40, that is 114; the lower bound of 0 covers
  // a list too narrow for the rest.
  list->SetColumnWidth(2, std::max(0, rect.Width() - GetSystemMetrics(SM_CXVSCROLL) - side - 29));
}

void COpenOrdersBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  CListCtrl* list = List();
  // A size message can arrive while the bar is being created, before its list exists.
  if (!list || !list->GetSafeHwnd()) return;
  CRect rect;
  list->GetWindowRect(&rect);
  // Only the height follows the bar. The list keeps its width and sits 2 pixels from the left: 150
  // wide in a bar 40 high gives the rectangle 2, 0, 152, 40.
  list->MoveWindow(CRect(2, 0, 2 + rect.Width(), cy));
}

void COpenOrdersBar::OnListRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(kMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The commands act on the top row: without one they stay disabled.
  for (const UINT id : {kCmdCancel, kCmdChange, kCmdHistory}) {
    popup->EnableMenuItem(id, MF_BYCOMMAND | (HasTopRow() ? MF_ENABLED : MF_GRAYED));
  }
  CPoint at;
  GetCursorPos(&at);
  // TrackPopupMenu takes screen coordinates, which GetCursorPos already gives. The frame is the
  // menu's owner, so it receives the chosen command.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, GetParentFrame());
}

BOOL COpenOrdersBar::PreTranslateMessage(MSG* msg) {
  // Page Up and Page Down scroll the list a wheel notch at a time.
  CListCtrl* list = List();
  if (list && msg->hwnd == list->GetSafeHwnd() && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT)) {
    const int delta = msg->wParam == VK_PRIOR ? kWheelNotch : -kWheelNotch;
    // The wheel distance travels as a signed value in the high word, so -120 is packed as 0xFF88;
    // positive scrolls up.
    list->PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    // TRUE marks the key as handled, so the list does not also do its own page move.
    return TRUE;
  }
  return CDialogBar::PreTranslateMessage(msg);
}
