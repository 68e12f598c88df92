// Desk orders: the drop text, the window's desk mode and current desk order, the ticket taken
// from it, and the link that makes each order the window sends one of its children.

#include "manager/trading/leveltwo/L2DeskOrders.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "guilib/DragAndDropInfo.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr std::string_view kDeskPrefix = "_ORV~";
// Counted in characters, not bytes: 51 two-byte UTF-8 letters (102 bytes) still fit.
constexpr std::size_t kDeskTextRoom = 51;
// LinkDeskOrder ORs these two bits into a child's OrderFlags: the first for every child, the
// second only when the desk order's drop text carried a nonzero flag field.
constexpr int kFlagDeskChild = 0x1000000;
constexpr int kFlagDeskMarked = 0x100;

// The drop text's fields in turn. The text comes from another program: a field is taken only
// whole and within its bound, and one field out of form spoils the whole text.
class CDeskFieldReader {
 public:
  // The reader keeps a view and copies nothing, so the text behind `rest` has to outlive it.
  explicit CDeskFieldReader(std::string_view rest) : m_rest(rest) {}
  // One to 51 characters other than "~".
  void Text(CString& out) {
    const std::string_view field = Next();
    // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts each character
    // once, by its lead byte.
    const auto characters =
        static_cast<std::size_t>(std::count_if(field.begin(), field.end(), [](char c) {
          return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    if (field.empty() || characters > kDeskTextRoom) m_whole = false;
    // A field is stored only while all before it were in form. Fields stored earlier keep their
    // values after a failure, so the caller has to ask IsWhole before using any of them.
    if (m_whole) out = CString(std::string(field).c_str());
  }
  // A decimal integer, blanks before it and a sign allowed.
  void Number(int& out) {
    std::string_view field = Next();
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    // from_chars takes a minus but neither blanks nor a plus, so both are stripped here. "+5"
    // becomes "5"; "+-5" keeps its plus and so fails below, as does a lone "+".
    if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
    int value = 0;
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, value);
    // Reaching `last` is part of the test: "12x" parses as 12 but stops before the x, and a value
    // too large for an int comes back as an error.
    if (field.empty() || error != std::errc() || end != last) m_whole = false;
    if (m_whole) out = value;
  }
  bool IsWhole() const { return m_whole; }

 private:
  // Each field needs its closing "~", the last one too: "a~b" yields "a" and then fails. After a
  // failure no further search is made and every later call returns an empty field, so m_whole
  // never turns true again.
  std::string_view Next() {
    const std::size_t end = m_whole ? m_rest.find('~') : std::string_view::npos;
    if (end == std::string_view::npos) {
      m_whole = false;
      return {};
    }
    const std::string_view field = m_rest.substr(0, end);
    m_rest.remove_prefix(end + 1);
    return field;
  }

  std::string_view m_rest;
  bool m_whole = true;
};

}  // namespace

// Looks at the prefix alone, so a damaged desk text still counts as one and OnDrop does not go on
// to read it as a symbol.
bool IsDeskOrderText(const CString& text) {
  return std::string_view(text.Str()).substr(0, kDeskPrefix.size()) == kDeskPrefix;
}

// Eight fields follow the prefix: two texts passed over, price, a number passed over, account,
// record id, flag, time in force. "_ORV~a~b~10.5~0~ACC~77~1~DAY~" gives price 10.5, account ACC,
// record 77, flag true and time in force DAY. Whatever follows the eighth "~" is ignored.
std::optional<SDeskDrop> ParseDeskOrderText(const CString& text) {
  std::string_view all = text.Str();
  // Cuts at the first NUL, if there is one, so that bytes after the terminator cannot be read as
  // fields.
  all = all.substr(0, all.find('\0'));
  if (all.substr(0, kDeskPrefix.size()) != kDeskPrefix) return std::nullopt;
  CDeskFieldReader fields(all.substr(kDeskPrefix.size()));
  SDeskDrop drop;
  CString unused;
  int unusedNumber = 0;
  int flag = 0;
  // The unused fields are read with the same checks: they move the reader on, and an empty or
  // overlong one still spoils the text.
  fields.Text(unused);
  fields.Text(unused);
  fields.Text(drop.info.price);
  fields.Number(unusedNumber);
  fields.Text(drop.info.account);
  fields.Number(drop.recordId);
  fields.Number(flag);
  fields.Text(drop.info.tif);
  if (!fields.IsWhole()) return std::nullopt;
  drop.info.flag = flag != 0;
  return drop;
}

// --- The frame's desk orders ---------------------------------------------------------------------

void CLevelTwoFrame::SetDeskMode(bool on) {
  m_deskMode = on;
  // Leaving desk mode lets go of the desk order; the listed ones stay for the next time.
  if (!on) m_deskOrderId = 0;
  if (m_deskBar && m_deskBar->GetSafeHwnd()) {
    ShowControlBar(m_deskBar.get(), on ? TRUE : FALSE, FALSE);
    RecalcLayout();
  }
  // The window's symbol is the desk order's while it takes its children.
  if (CWnd* box = m_levelOneBar ? m_levelOneBar->GetDlgItem(CL2LevelOneBar::kSymbolId) : nullptr) {
    box->EnableWindow(on ? FALSE : TRUE);
  }
}

// Only the record number is kept, and the order is looked up again on each call. The result is
// null when no desk order is chosen or the cache does not find it, so callers have to test it each
// time.
const COrderUpdateItem* CLevelTwoFrame::GetCurrentDeskOrder() const {
  if (m_deskOrderId == 0 || !HasGlobal()) return nullptr;
  return StationCache().FindOrderByNumber(m_deskOrderId);
}

// Null for an order no drop text has described; ApplyDeskOrder then leaves the ticket as it is.
const SDeskInfo* CLevelTwoFrame::FindDeskInfo(int recordId) const {
  const auto it = m_deskInfos.find(recordId);
  return it == m_deskInfos.end() ? nullptr : &it->second;
}

// A refusal returns before m_deskOrderId is touched, so the desk order chosen before stays
// current.
bool CLevelTwoFrame::TakeDeskOrder(int recordId) {
  if (!HasGlobal()) return false;
  const COrderUpdateItem* order = StationCache().FindOrderByNumber(recordId);
  const char* refusal = !order                     ? "Cannot find desk order record."
                        : order->Instrument != 'E' ? "Desk order is not an equity order."
                                                   : nullptr;
  if (refusal) {
    XMessageBox(GetSafeHwnd(), refusal, LoadResText(kTextDeskCaption), MB_OK | MB_ICONWARNING,
                nullptr);
    return false;
  }
  // Set before the ticket is filled: ApplyDeskOrder finds its order through GetCurrentDeskOrder,
  // which reads this number.
  m_deskOrderId = recordId;
  if (m_orderBar) m_orderBar->ApplyDeskOrder();
  // The desk order's symbol loads; its first quote fills the ticket from the desk order again.
  if (m_view && order->Sym != m_view->GetSymbol()) m_view->LoadSymbol(order->Sym, false);
  return true;
}

void CLevelTwoFrame::DropDeskOrder(const SDeskDrop& drop) {
  // Desk mode first: a text that names no order still switches the window to it.
  if (!m_deskMode) SetDeskMode(true);
  // Stored before the order is taken, because ApplyDeskOrder fills nothing without it. A second
  // drop of the same order replaces the entry.
  m_deskInfos[drop.recordId] = drop.info;
  if (m_deskBar) {
    // The bar calls TakeDeskOrder itself and lists the order only if that succeeds; without a bar
    // the order is taken directly.
    m_deskBar->ShowDeskOrder(drop.recordId);
  } else {
    TakeDeskOrder(drop.recordId);
  }
}

// Clears the choice only; the order's entry in m_deskInfos stays.
void CLevelTwoFrame::ForgetDeskOrder() { m_deskOrderId = 0; }

// --- The desk-orders bar -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CL2DeskBar, CDialogBar)

BEGIN_MESSAGE_MAP(CL2DeskBar, CDialogBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CL2DeskBar::CreateBar(CLevelTwoFrame* frame, UINT style) {
  m_frame = frame;
  // Creation also fails when the dialog template yields no combo box.
  return CDialogBar::Create(frame, kTemplate, style, kBarId) && Combo();
}

CComboBox* CL2DeskBar::Combo() const { return static_cast<CComboBox*>(GetDlgItem(kComboId)); }

// Each line carries its record id as item data, so a line is found by id, whatever its text or
// position. Returns -1 when the order is not listed or there is no combo.
int CL2DeskBar::FindLine(int recordId) const {
  const CComboBox* combo = Combo();
  for (int i = 0; combo && i < combo->GetCount(); ++i) {
    if (static_cast<int>(combo->GetItemData(i)) == recordId) return i;
  }
  return -1;
}

CString CL2DeskBar::LineText(const COrderUpdateItem& order) {
  CString text;
  text.Format("%s %d (%d) %s %s %s %s - %d",
              CCodeTexts::OrderSideDisplayText(order.Side, false).GetString(), order.Qty,
              order.LvsQty, order.Sym.GetString(),
              CFormatting::OrderItemPriceText(order, true).GetString(), order.Dest.GetString(),
              order.Acct.GetString(), order.RecordId);
  return text;
}

void CL2DeskBar::ShowDeskOrder(int recordId) {
  CComboBox* combo = Combo();
  if (!m_frame || !combo || !m_frame->TakeDeskOrder(recordId)) return;
  const COrderUpdateItem* order = m_frame->GetCurrentDeskOrder();
  int line = FindLine(recordId);
  // An order dropped again selects the line it already has instead of getting a second one.
  if (line < 0 && order) {
    line = combo->AddString(LineText(*order));
    combo->SetItemData(line, static_cast<DWORD_PTR>(recordId));
  }
  combo->SetCurSel(line);
}

void CL2DeskBar::OnOrderUpdate(const COrderUpdateMsg& update) {
  CComboBox* combo = Combo();
  const int line = combo ? FindLine(update.RecordId) : -1;
  if (line < 0 || !m_frame) return;
  const int selected = combo->GetCurSel();
  combo->DeleteString(static_cast<UINT>(line));
  // The new line is written from the cached record; the update itself supplies only the record id
  // and the quantity left.
  const COrderUpdateItem* order =
      HasGlobal() ? StationCache().FindOrderByNumber(update.RecordId) : nullptr;
  if (update.LvsQty > 0 && order) {
    const int added = combo->AddString(LineText(*order));
    combo->SetItemData(added, static_cast<DWORD_PTR>(update.RecordId));
    combo->SetCurSel(selected);
    return;
  }
  // Both positions were read before the deletion, so they still compare. A finished order that was
  // not the chosen one just leaves the list.
  if (line != selected) return;
  // The chosen desk order is done: no parent for further orders, and no symbol.
  m_frame->ForgetDeskOrder();
  combo->SetCurSel(-1);
  if (CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar()) levelOne->SetSymbolText("");
  if (CLevelTwoView* view = m_frame->GetView()) view->LoadSymbol("", true, true);
}

BOOL CL2DeskBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELCHANGE) {
    CComboBox* combo = Combo();
    const int line = combo->GetCurSel();
    if (m_frame && line >= 0) m_frame->TakeDeskOrder(static_cast<int>(combo->GetItemData(line)));
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

void CL2DeskBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  CComboBox* combo = Combo();
  // A size message can arrive while the bar is being created, before the combo exists.
  if (!combo || !combo->GetSafeHwnd()) return;
  CRect rect;
  // The rectangle is in screen coordinates, so only its width is used; the position is set afresh.
  combo->GetWindowRect(&rect);
  combo->MoveWindow(CRect(2, 0, 2 + rect.Width(), cy));
}

// --- The view: drops and the desk-order link -----------------------------------------------------

DROPEFFECT CLevelTwoView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CLevelTwoView::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
  if (!data || !m_frame) return FALSE;
  if (!data->IsDataAvailable(CF_UNICODETEXT) && !data->IsDataAvailable(CF_TEXT)) {
    return CView::OnDrop(data, effect, point);
  }
  CString text;
  // Text that cannot be read within the size limit ends the drop as handled, with nothing changed.
  if (!data->ReadText(text, kMaxExternalDropBytes)) return TRUE;
  if (IsDeskOrderText(text)) {
    // A desk-order text out of form is taken and ignored: the window stays as it was.
    if (const std::optional<SDeskDrop> desk = ParseDeskOrderText(text))
      m_frame->DropDeskOrder(*desk);
    return TRUE;
  }
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  // The first of the second texts wins; the first symbol is used only when that one is missing or
  // blank.
  CString symbol = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  if (symbol.Trim().IsEmpty() && !info.Symbols.IsEmpty()) symbol = info.Symbols.GetHead();
  symbol.Trim();
  if (symbol.IsEmpty()) return TRUE;
  if (CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar()) levelOne->SetSymbolText(symbol);
  if (m_station && StationSettings().QuickOE.AutoEnable && !m_settings.quickOeMode) {
    ToggleQuickOeMode();
  } else {
    LoadSymbol("", false);
  }
  m_frame->BringToFront();
  return TRUE;
}

// True when the order may go on: untouched outside desk mode, linked to its parent within it.
// False after a refusal, with the order unchanged.
bool CLevelTwoView::LinkDeskOrder(COrderMsg& order) {
  if (!m_frame || !m_frame->IsDeskMode()) return true;
  const COrderUpdateItem* desk = m_frame->GetCurrentDeskOrder();
  // The null test comes first because the symbol and side tests read through `desk`.
  const char* refusal =
      !desk                      ? "No desk order is currently selected."
      : order.Sym != desk->Sym   ? "Symbol does not match currently selected desk order."
      : order.Side != desk->Side ? "Side does not match currently selected desk order."
                                 : nullptr;
  if (refusal) {
    // The message box runs its own message loop, in which this view can be destroyed; m_frame is a
    // member, so it is read again only if the guard finds the view alive.
    CWndGuard guard(this);
    XMessageBox(m_frame->GetSafeHwnd(), refusal, LoadResText(kTextDeskCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    // The trader picks the right desk order next.
    CL2DeskBar* deskBar = guard.IsAlive() ? m_frame->GetDeskBar() : nullptr;
    if (CWnd* list = deskBar ? deskBar->GetDlgItem(CL2DeskBar::kComboId) : nullptr) {
      list->SetFocus();
    }
    return false;
  }
  order.OrderFlags |= kFlagDeskChild;
  order.ParentRecordId = desk->RecordId;
  const SDeskInfo* info = m_frame->FindDeskInfo(desk->RecordId);
  if (info && info->flag) order.OrderFlags |= kFlagDeskMarked;
  return true;
}

// --- The ticket from the desk order --------------------------------------------------------------

void COrderEntryDlgBar::ApplyDeskOrder() {
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  const COrderUpdateItem* desk = m_frame ? m_frame->GetCurrentDeskOrder() : nullptr;
  if (!view || !desk || !HasGlobal()) return;
  const SDeskInfo* info = m_frame->FindDeskInfo(desk->RecordId);
  if (!info) return;
  m_frame->SetOrderSymbolAccount(desk->Sym, info->account);
  if (CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar()) levelOne->SetSymbolText(desk->Sym);
  if (!SelectText(kAccountId, info->account)) SetText(kAccountId, info->account);
  SelectText(kTifId, info->tif);
  OnTimeInForceSelected();
  SetText(kPriceId, info->price);
  SetText(kBrokerId, desk->ExecBroker);
  // The quantity never exceeds what the desk order has left. With 300 left, a default of 500 gives
  // 300, a default of 100 stays 100, and a default of 0 gives 300.
  int quantity = StationSettings().Desk.DragQty == 1 ? desk->LvsQty
                                                     : view->DefaultQuantity(desk->Side, desk->Sym);
  if (quantity < 1 || quantity > desk->LvsQty) quantity = desk->LvsQty;
  CString text;
  text.Format("%d", quantity);
  SetText(kQuantityId, text);
  const CString& defDest = view->Settings().defDest;
  // "*" as the default destination stands for the one of the symbol's listing exchange, found from
  // the quote record; any other setting is used as it is.
  const CString dest =
      defDest == "*" ? StationDests().GetListExchDest(view->GetQuoteRecord(), 'E') : defDest;
  SelectText(kDestinationId, dest);
  ApplyDestinationDisplay(dest);
  SelectText(kCommissionId, desk->CommName);
  SelectText(kStationId, desk->Station);
  SelectText(kCurrencyId, desk->Currency);
  const char side = desk->Side;
  // A side other than these five is passed as 0, not as its own letter.
  SelectSide(side == 'B' || side == 'C' || side == 'E' || side == 'S' || side == 'T' ? side : 0);
}
