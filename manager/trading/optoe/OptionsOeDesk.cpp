// Desk orders: an option order of the desk dropped on the window from another program (a text
// "_ORV~...~" naming the order, its account, time in force and price). The window lists it,
// fills the ticket from it, and marks every order it sends while it is chosen as its child.
// Texts dropped that name a symbol switch the window to that option or underlying.

#include <algorithm>
#include <optional>

#include "guilib/CodeTables.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/leveltwo/L2DeskOrders.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"

namespace {

constexpr int kOoeDeskChildFlag = 0x1000000;
constexpr int kOoeDeskMarkedFlag = 0x100;
// Accounts whose orders say whether they open or close a position.
constexpr int kOoeAccountOpenClose = 0x200;

}  // namespace

DROPEFFECT COptionsOeView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL COptionsOeView::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
  if (!data || !m_frame) return FALSE;
  if (!data->IsDataAvailable(CF_UNICODETEXT) && !data->IsDataAvailable(CF_TEXT)) {
    return CFormView::OnDrop(data, effect, point);
  }
  CString text;
  if (!data->ReadText(text, kMaxExternalDropBytes)) return TRUE;
  if (IsDeskOrderText(text)) {
    // Desk mode first, so that even a text naming no order leaves the window ready for one; a
    // text out of form is read no further.
    if (!IsDeskMode()) SetDeskMode(true);
    if (const std::optional<SDeskDrop> desk = ParseDeskOrderText(text)) {
      m_deskLinks[desk->recordId] = desk->info;
      SelectDeskOrder(desk->recordId);
    }
    return TRUE;
  }
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  CString symbol = info.Symbols.IsEmpty() ? CString() : info.Symbols.GetHead();
  if (symbol.Trim().IsEmpty() && !info.SecondTexts.IsEmpty()) symbol = info.SecondTexts.GetHead();
  symbol.Trim();
  if (symbol.IsEmpty()) return TRUE;
  if (symbol.Find(".O") >= 0) {
    CString root = symbol;
    CString shareClass;
    if (HasGlobal()) StationSymbols().SplitShareClass(symbol, root, shareClass);
    if (root != m_frame->GetContract()) SelectOptionSymbol(root);
  } else if (symbol != m_frame->GetUnderlying()) {
    m_symbolCombo.SetWindowText(symbol);
    LoadUnderlying(symbol, false, true);
  }
  m_frame->BringToFront();
  return TRUE;
}

void COptionsOeView::SetDeskMode(bool on) {
  m_settings.bars[optoe::kDeskOrderBar] = on;
  if (!on) m_deskOrderId = 0;
  // The window's option is the desk order's while it takes its children.
  for (const UINT id : {kOptionSymbolId, kSymbolId, kHistoryButtonId}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? FALSE : TRUE);
  }
  CWnd* focus = GetFocus();
  if (on && focus && (focus == &m_symbolCombo || focus->GetParent() == &m_symbolCombo)) {
    m_priceCombo.SetFocus();
  }
  LayoutPanes();
}

const COrderUpdateItem* COptionsOeView::CurrentDeskOrder() const {
  if (m_deskOrderId == 0 || !HasGlobal()) return nullptr;
  return StationCache().FindOrderByNumber(m_deskOrderId);
}

bool COptionsOeView::SelectDeskOrder(int recordId) {
  if (!m_frame || !HasGlobal()) return false;
  const COrderUpdateItem* order = StationCache().FindOrderByNumber(recordId);
  const char* refusal = !order                     ? "Cannot find desk order record."
                        : order->Instrument != 'O' ? "Desk order is not an options order."
                                                   : nullptr;
  if (refusal) {
    XMessageBox(m_frame->GetSafeHwnd(), refusal, LoadResText(kTextDeskCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  int line = -1;
  for (int i = 0; i < m_deskCombo.GetCount() && line < 0; ++i) {
    if (static_cast<int>(m_deskCombo.GetItemData(i)) == recordId) line = i;
  }
  if (line < 0) {
    line = m_deskCombo.AddString(CL2DeskBar::LineText(*order));
    m_deskCombo.SetItemData(line, static_cast<DWORD_PTR>(recordId));
  }
  m_deskCombo.SetCurSel(line);
  m_deskOrderId = recordId;
  ShowDeskOrder(*order);
  return true;
}

void COptionsOeView::ShowDeskOrder(const COrderUpdateItem& order) {
  if (order.Sym == m_frame->GetContract()) {
    FillFromDeskOrder();
    return;
  }
  // The ticket is filled once the desk order's option is shown (CompleteOptionSwitch).
  m_deskFillPending = true;
  SelectOptionSymbol(order.Sym);
}

void COptionsOeView::OnDeskOrderChosen() {
  const int line = m_deskCombo.GetCurSel();
  if (line < 0 || !HasGlobal()) return;
  const int recordId = static_cast<int>(m_deskCombo.GetItemData(line));
  const COrderUpdateItem* order = StationCache().FindOrderByNumber(recordId);
  m_deskOrderId = order ? recordId : 0;
  if (order) ShowDeskOrder(*order);
}

int COptionsOeView::DeskQuantity(int leaves) const {
  const bool whole = HasGlobal() && StationSettings().Desk.DragQty == 1;
  const int quantity = whole ? leaves : DefaultQuantity();
  return quantity < 1 || quantity > leaves ? leaves : quantity;
}

void COptionsOeView::FillFromDeskOrder() {
  m_deskFillPending = false;
  const COrderUpdateItem* order = CurrentDeskOrder();
  const SDeskInfo* info = nullptr;
  if (order) {
    const auto found = m_deskLinks.find(order->RecordId);
    if (found != m_deskLinks.end()) info = &found->second;
  }
  if (!order || !info || !m_frame || !HasGlobal()) return;
  // Without a default destination for the option the trader's choice stays.
  if (const CString dest = DefaultOptionsDest(); !dest.IsEmpty()) {
    SelectOrType(m_destCombo, dest);
    SetDestQuantityText(dest);
  }
  m_symbolCombo.SetWindowText(order->Underlying);
  SelectOrType(m_accountCombo, info->account);
  m_frame->UpdatePosition(info->account, false, true);
  SelectOrType(m_tifCombo, info->tif);
  SelectOrType(m_priceCombo, info->price);
  PutQuantity(DeskQuantity(order->LvsQty));
  SetSide(OrvGuiOrderSideCodeToString(order->Side));
  const CAcctItem* account = StationCache().FindAccount(info->account);
  const bool choosesOpenClose = account && (account->Flags2 & kOoeAccountOpenClose) != 0;
  m_openCloseCombo.EnableWindow(choosesOpenClose ? TRUE : FALSE);
  if (choosesOpenClose) {
    SelectOrType(m_openCloseCombo,
                 LoadResText(order->OpenClose == 'O' ? kTextOoeOpening : kTextOoeClosing));
  } else {
    m_openCloseCombo.SetCurSel(-1);
  }
}

bool COptionsOeView::LinkDeskOrder(COrderMsg& order) {
  if (!IsDeskMode() || !m_frame) return true;
  const COrderUpdateItem* desk = CurrentDeskOrder();
  const char* refusal =
      !desk                      ? "No desk order is currently selected."
      : order.Sym != desk->Sym   ? "Symbol does not match currently selected desk order."
      : order.Side != desk->Side ? "Side does not match currently selected desk order."
                                 : nullptr;
  if (refusal) {
    CWndGuard guard(this);
    XMessageBox(m_frame->GetSafeHwnd(), refusal, LoadResText(kTextDeskCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    // The trader picks the right desk order next.
    if (guard.IsAlive()) m_deskCombo.SetFocus();
    return false;
  }
  order.OrderFlags |= kOoeDeskChildFlag;
  order.ParentRecordId = desk->RecordId;
  const auto found = m_deskLinks.find(desk->RecordId);
  if (found != m_deskLinks.end() && found->second.flag) order.OrderFlags |= kOoeDeskMarkedFlag;
  return true;
}

void COptionsOeView::OnDeskOrderUpdate(const COrderUpdateItem& order, int leaves) {
  int line = -1;
  for (int i = 0; i < m_deskCombo.GetCount() && line < 0; ++i) {
    if (static_cast<int>(m_deskCombo.GetItemData(i)) == order.RecordId) line = i;
  }
  if (line < 0) return;
  const int selected = m_deskCombo.GetCurSel();
  m_deskCombo.DeleteString(static_cast<UINT>(line));
  if (leaves > 0) {
    const int added = m_deskCombo.AddString(CL2DeskBar::LineText(order));
    m_deskCombo.SetItemData(added, static_cast<DWORD_PTR>(order.RecordId));
    m_deskCombo.SetCurSel(selected);
    return;
  }
  if (line != selected) return;
  // The chosen desk order is done: the window lets go of it and of its option.
  m_deskOrderId = 0;
  m_deskCombo.SetCurSel(-1);
  SetControlText(kOptionSymbolId, "");
  m_symbolCombo.SetWindowText("");
  LoadUnderlying(" ", true);
}
