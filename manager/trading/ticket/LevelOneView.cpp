/*
 * Runs the basic order form: it binds the dialog's boxes, checks what was typed and builds order
 * messages from it. The send button leads to SubmitFormOrder, which calls SendFormOrder once, or
 * once per entry of a multi-destination list. SendFormOrder validates the form, then lets
 * SendOneRound build, confirm and send each round. The rounds read the member texts that
 * ValidateForm filled and trimmed, so validation has to come first. Row, default prices, colours
 * and position belong to the frame, found in OnInitialUpdate. Dialogs during a send can destroy
 * the view, which is why window guards are checked after them.
 */
#include "manager/trading/ticket/LevelOneView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/GuiHelpers.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/GlobalMemory.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kLevelOneViewNoSymbol = 2664;
constexpr UINT kTextNoAccount = 2729;
constexpr UINT kCmdCloseTicket = 32905;
constexpr UINT kAccountTyped = 0x102;
constexpr UINT kPriceLabelId = 1324;
// The characters a tip holds, its closing zero included.
constexpr std::size_t kTipRoom = 80;
constexpr UINT kCmdExtendedLayout = 32789;
constexpr UINT kCmdBasicForm = 32778;
constexpr UINT kFeatureTrailing = 0x10000;
constexpr int kOrderFlagTrailType = 0x20000;
constexpr int kOrderFlagAutoTrail = 0x40000;

}  // namespace

IMPLEMENT_DYNCREATE(CLevelOneView, CFormView)

const CStringList* CLevelOneView::FindMultiList(const CString& dest) {
  // The result points into the settings and is not the caller's to free; it is null when no list
  // has that name.
  if (!HasGlobal()) return nullptr;
  const auto& lists = StationSettings().MultiLists;
  CString bare = dest;
  bare.Remove('[');
  bare.Remove(']');
  // The name is tried as given, then without brackets, then with them, so the box and the settings
  // may differ in style. For "[FAST]" the keys are "[FAST]", "FAST" and "[FAST]" again; for "FAST"
  // the last try is "[FAST]".
  for (const CString& key : {dest, bare, "[" + bare + "]"}) {
    const auto found = lists.find(key);
    if (found != lists.end()) return &found->second;
  }
  return nullptr;
}

std::optional<std::vector<CString>> CLevelOneView::MultiListDestinations(const CString& dest) {
  // SubmitFormOrder takes a missing value as a single destination and sends the form once as it
  // stands.
  if (!HasGlobal()) return std::nullopt;
  return hotkeys::ListDestinations(StationConfig(), FindMultiList(dest),
                                   hotkeys::EmptyListEntries::Skip);
}

// A quick second click on a button can arrive as a double click instead of a click. Both lead to
// OnSendClicked, so the second press is not lost.
BEGIN_MESSAGE_MAP(CLevelOneView, CFormView)
ON_BN_CLICKED(CLevelOneView::kSendId, OnSendClicked)
ON_BN_DOUBLECLICKED(CLevelOneView::kSendId, OnSendClicked)
ON_BN_CLICKED(CLevelOneView::kClearId, OnClearClicked)
ON_CBN_SELCHANGE(CLevelOneView::kSideId, OnSideChange)
ON_CBN_SELENDOK(CLevelOneView::kSideId, OnSideChosen)
ON_CBN_SELCHANGE(CLevelOneView::kAccountId, OnAccountChange)
ON_CBN_EDITCHANGE(CLevelOneView::kAccountId, OnAccountTyped)
ON_CBN_SELCHANGE(CLevelOneView::kDestId, OnDestChange)
ON_CBN_SELENDOK(CLevelOneView::kSymbolId, OnSymbolChosen)
ON_CBN_EDITCHANGE(CLevelOneView::kSymbolId, OnSymbolEdited)
ON_CBN_KILLFOCUS(CLevelOneView::kSymbolId, OnSymbolKillFocus)
ON_NOTIFY(UDN_DELTAPOS, CLevelOneView::kSpinId, OnQuantityStep)
ON_COMMAND(kCmdExtendedLayout, OnSwitchCommand)
ON_UPDATE_COMMAND_UI(kCmdExtendedLayout, OnUpdateExtendedCommand)
ON_COMMAND(kCmdBasicForm, OnBasicCommand)
ON_UPDATE_COMMAND_UI(kCmdBasicForm, OnUpdateBasicCommand)
ON_COMMAND(CLevelOneView::kCmdOrderAttributes, ShowOrderAttributes)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CLevelOneView::CLevelOneView() : CFormView(kTemplate) {}
CLevelOneView::CLevelOneView(UINT templateId) : CFormView(templateId) {}
CLevelOneView::~CLevelOneView() = default;

void CLevelOneView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolId, m_symbolBox);
  DDX_Control(dx, kClearId, m_clearButton);
  DDX_Control(dx, kSendId, m_sendButton);
  DDX_Control(dx, kPricePlaceId, m_pricePlace);
  DDX_Control(dx, kQuantityId, m_quantityField);
  DDX_Control(dx, kAccountId, m_accountBox);
  DDX_Control(dx, kDestId, m_destBox);
  DDX_Control(dx, kSideId, m_sideBox);
  DDX_Control(dx, kSpinId, m_quantitySpin);
  // The quantity passes through a text, because the field's own QtyToNum has to read the notation
  // it accepts. When data is loaded into the controls this text is empty and blanks the field, so
  // OnInitialUpdate writes its zero afterwards.
  CString quantity;
  DDX_Text(dx, kQuantityId, quantity);
  m_quantity = m_quantityField.QtyToNum(quantity);
  DDX_CBString(dx, kAccountId, m_accountText);
  DDX_CBString(dx, kSideId, m_sideText);
  DDX_CBString(dx, kDestId, m_destText);
  DDX_CBString(dx, kSymbolId, m_symbolText);
}

void CLevelOneView::OnInitialUpdate() {
  // The frame is found before the base class loads the controls, because notifications during the
  // load reach handlers that use m_frame.
  m_frame = dynamic_cast<CLevelOneFrame*>(GetParentFrame());
  CFormView::OnInitialUpdate();
  // The flag lives in the frame, not in the view, so a view created later in the same frame does
  // not run this sizing again.
  if (m_frame && m_frame->firstUpdate) {
    m_frame->RecalcLayout();
    ResizeParentToFit(FALSE);
    m_frame->firstUpdate = false;
  }
  RegisterDrops();
  EnableToolTips(TRUE);
  m_sideBox.Fill(false);
  if (HasGlobal()) m_symbolBox.SetAutoComplete(StationSettings().General.SymAutoComplete);
  // The spin position is not the quantity; OnQuantityStep uses only the direction of a step.
  // Starting at 16383, the middle of the range, leaves room for steps both ways.
  m_quantitySpin.SetRange32(0, 32767);
  m_quantitySpin.SetPos32(16383);
  // The price box has to exist before prices are filled in, since SetPriceText does nothing
  // without its window.
  CreatePriceBox();
  m_quantityField.SetWindowText("0");
  if (m_frame) {
    m_frame->FillPriceCombo();
    m_frame->ApplySideColors();
  }
  UpdateControlStates();
}

CWnd* CLevelOneView::GetOrderControl(int index) {
  // Null tells ApplyTabOrder to skip the field. That is the answer for a price box not created yet
  // and for fields that only another layout has, such as the instructions.
  switch (index) {
    case kFieldSide:
      return &m_sideBox;
    case kFieldQuantity:
      return &m_quantityField;
    case kFieldSymbol:
      return &m_symbolBox;
    case kFieldPrice:
      return m_priceBox.GetSafeHwnd() ? &m_priceBox : nullptr;
    case kFieldAccount:
      return &m_accountBox;
    case kFieldDestination:
      return &m_destBox;
    case kFieldSend:
      return &m_sendButton;
    case kFieldClear:
      return &m_clearButton;
    default:
      return nullptr;
  }
}

void CLevelOneView::SetPriceTabStop(bool on) {
  if (!m_priceBox.GetSafeHwnd()) return;
  CPriceCombo& combo = m_priceBox.GetCombo();
  // The outer window, the combo box and its edit control get the same setting. The outer one is a
  // control parent, so Tab looks inside it and would still stop at an inner part that kept the
  // style.
  for (CWnd* part : {static_cast<CWnd*>(&m_priceBox), static_cast<CWnd*>(&combo),
                     static_cast<CWnd*>(&combo.GetEdit())}) {
    if (part->GetSafeHwnd()) part->ModifyStyle(on ? 0 : WS_TABSTOP, on ? WS_TABSTOP : 0);
  }
}

void CLevelOneView::UpdateControlStates() {
  CString dest;
  m_destBox.GetWindowText(dest);
  // The destination SWIPE has its own caption for the price; any other destination, an empty one
  // included, shows the usual one.
  SetLabel(kPriceLabelId, dest.Trim() == "SWIPE" ? kTextPriceSwipe : kTextPriceOrStop);
}

void CLevelOneView::SetLabel(UINT labelId, UINT textId) {
  CWnd* label = GetDlgItem(static_cast<int>(labelId));
  if (!label) return;
  const CString text = LoadResText(textId);
  CString now;
  label->GetWindowText(now);
  // This runs on each idle pass, so an unchanged caption is left alone to avoid needless
  // repainting.
  if (now != text) label->SetWindowText(text);
}

LRESULT CLevelOneView::OnIdleUpdate(WPARAM, LPARAM) {
  // Idle time brings the symbol colours and the price caption in line with changes made by code,
  // for which no edit notification comes.
  if (m_frame) m_frame->PaintSymbolBox();
  UpdateControlStates();
  return 0;
}

BOOL CLevelOneView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The account box can also report typing with this notification code, which the message map does
  // not list. The base class still gets the command afterwards.
  if (LOWORD(wParam) == kAccountId && HIWORD(wParam) == kAccountTyped) OnAccountTyped();
  return CFormView::OnCommand(wParam, lParam);
}

void CLevelOneView::OnAccountTyped() {
  if (m_frame) m_frame->SetAccountContext(true, "", "");
}

BOOL CLevelOneView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // With TTF_IDISHWND the idFrom field holds the window handle of the control and has to be
    // turned into its id first.
    const UINT id = (tip->uFlags & TTF_IDISHWND)
                        ? static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)))
                        : static_cast<UINT>(header->idFrom);
    CString text;
    // The account and destination boxes show their current contents as the tip. Other controls use
    // a resource text, and an id without one is left to the base class.
    if (id == kAccountId || id == kDestId) {
      GetDlgItemText(static_cast<int>(id), text);
    } else if (const UINT textId = ToolTipTextId(id)) {
      text = LoadResText(textId);
    } else {
      return CFormView::OnNotify(wParam, lParam, result);
    }
    // The tip has a fixed buffer: at most 79 characters and the closing zero fit, and a longer
    // text is cut. The percent format keeps percent signs in the text from being read as
    // formatting.
    std::snprintf(tip->szText, std::min(sizeof tip->szText, kTipRoom), "%s", text.GetString());
    tip->lpszText = tip->szText;
    if (result) *result = 0;
    return TRUE;
  }
  return CFormView::OnNotify(wParam, lParam, result);
}

void CLevelOneView::CreatePriceBox() {
  // A placeholder in the dialog template marks where the price box goes. Its rectangle is read in
  // screen coordinates and converted to the form's, and the placeholder is then hidden.
  CRect place;
  m_pricePlace.GetWindowRect(&place);
  ScreenToClient(&place);
  // One unit is added on each side, so a place of 60 by 20 becomes 62 by 22.
  place.InflateRect(1, 1);
  m_pricePlace.ShowWindow(SW_HIDE);
  // A second call keeps the existing window and its contents.
  if (!m_priceBox.GetSafeHwnd()) {
    m_priceBox.CreateEx(WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, nullptr, nullptr,
                        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, place, this, kPriceId);
    // The price follows the quantity in the tab order.
    m_priceBox.SetWindowPos(&m_quantityField, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

CString CLevelOneView::GetPriceText() const {
  CString text;
  // The price reads as empty until CreatePriceBox has run. The casts are there only because the
  // window calls are not const; nothing is changed.
  if (const_cast<CPriceSpinCombo&>(m_priceBox).GetSafeHwnd()) {
    const_cast<CPriceSpinCombo&>(m_priceBox).GetCombo().GetWindowText(text);
  }
  return text;
}

void CLevelOneView::SetPriceText(const CString& text) {
  if (!m_priceBox.GetSafeHwnd()) return;
  CPriceCombo& combo = m_priceBox.GetCombo();
  // A text found in the list selects that entry; any other is written into the edit part with the
  // selection removed. An empty text takes the second way even if the search finds something, so
  // it does clear the field.
  if (combo.SelectString(-1, text) < 0 || text.IsEmpty()) {
    combo.SetCurSel(-1);
    combo.SetWindowText(text);
  }
}

CString CLevelOneView::GetSymbolText() const {
  CString text;
  const_cast<CSymbolCombo&>(m_symbolBox).GetWindowText(text);
  return text;
}

void CLevelOneView::SetSymbolText(const CString& text) { m_symbolBox.SetWindowText(text); }

// The window's default price of a side, before the opening trade its pre-market form.
CLevelOneView::SDefaultPrice CLevelOneView::DefaultPrice(char side) const {
  SDefaultPrice price;
  if (!m_frame || !HasGlobal()) return price;
  const auto& general = StationSettings().VurGeneral;
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  // An open price of 0 or -1 counts as not opened yet, and so does a missing quote. With an open
  // price of 25.10 a buy takes the frame's buyPrice, buyInc and buyStp; with 0 it takes
  // BuyPricePre, BuyIncPre and BuyStpPre from the settings.
  const bool opened = quote && quote->OpenPrice != 0 && quote->OpenPrice != -1.0;
  const bool buy = IsBuyOrder(side);
  price.keyword = opened ? (buy ? m_frame->buyPrice : m_frame->sellPrice)
                         : (buy ? general.BuyPricePre : general.SellPricePre);
  price.offset = opened ? (buy ? m_frame->buyInc : m_frame->sellInc)
                        : (buy ? general.BuyIncPre : general.SellIncPre);
  price.type = opened ? (buy ? m_frame->buyStp : m_frame->sellStp)
                      : (buy ? general.BuyStpPre : general.SellStpPre);
  price.text = PriceAndIncToStr(price.keyword, price.offset);
  return price;
}

// --- Checks --------------------------------------------------------------------------------------

bool CLevelOneView::ShowFieldError(UINT textId, CWnd* control) {
  // The result is always false, so a check can report its fault and fail in one return statement.
  // The focus moves only after the message box has closed, to end up on the field at fault.
  m_lastFault = textId;
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTextDomeCaption), MB_ICONWARNING,
              nullptr);
  if (control) control->SetFocus();
  return false;
}

bool CLevelOneView::ValidateForm() {
  m_lastFault = 0;
  // The checks stop at the first fault, so the trader sees one message at a time. They work on the
  // trimmed member texts, which the send code reads later.
  if (!UpdateData(TRUE)) return false;
  m_sideText.Trim();
  m_symbolText.Trim();
  m_accountText.Trim();
  m_destText.Trim();
  TrimLayoutTexts();
  if (m_sideText.IsEmpty()) return ShowFieldError(kTextAoeNoSide, &m_sideBox);
  if (m_quantity <= 0) return ShowFieldError(kTextNoQuantity, &m_quantityField);
  if (m_symbolText.IsEmpty()) return ShowFieldError(kLevelOneViewNoSymbol, &m_symbolBox);
  if (!CheckBeforePrice()) return false;
  // For SWIPE the price is not checked at all. The text of kTextSweepOnlyPrice is refused for the
  // other destinations unless the default price has already replaced the entry.
  if (m_destText != "SWIPE") {
    CString price = GetPriceText();
    price.Trim();
    // With priceDef on, an empty price or "0" is replaced by the default before any validity test,
    // and the replacement is not tested again. With priceDef off, "0" passes only if the plain
    // test accepts it or ZeroPriceAllowed permits the second, wider one.
    if ((price.IsEmpty() || price == "0") && m_frame && m_frame->priceDef) {
      FillDefaultPrice();
    } else if (price == LoadResText(kTextSweepOnlyPrice)) {
      return ShowFieldError(kTextSwipeOpening, &m_priceBox.GetCombo());
    } else if (!IsValidPrice(price, false) && !(ZeroPriceAllowed() && IsValidPrice(price, true))) {
      return ShowFieldError(kTextBadPrice, &m_priceBox.GetCombo());
    }
  }
  if (m_accountText.IsEmpty()) return ShowFieldError(NoAccountText(), &m_accountBox);
  // The account has to be known to the cache, because ApplyLayoutFields looks it up there again
  // for the order.
  if (HasGlobal() && !StationCache().FindAccount(m_accountText)) {
    return ShowFieldError(kTextUnknownAccount, &m_accountBox);
  }
  if (m_destText.IsEmpty()) return ShowFieldError(kTextNoDest, &m_destBox);
  return CheckAfterDestination();
}

UINT CLevelOneView::NoAccountText() const { return kTextNoAccount; }

void CLevelOneView::FillDefaultPrice() {
  // A side that is neither a buy nor a sell (a short sale) keeps the price empty.
  const l1::SideFamily family = l1::FamilyOf(OrvGuiOrderSideStringToCode(m_sideText));
  CString text;
  if (family == l1::SideFamily::Buy || family == l1::SideFamily::Sell) {
    const SDefaultPrice price = DefaultPrice(family == l1::SideFamily::Buy ? 'B' : 'S');
    // Without a price keyword the field is emptied, even when an offset is set.
    if (!price.keyword.IsEmpty()) text = price.text;
  }
  SetPriceText(text);
}

// --- Sending -------------------------------------------------------------------------------------

void CLevelOneView::SubmitFormOrder() {
  if (!m_frame || !HasGlobal()) return;
  CString dest;
  m_destBox.GetWindowText(dest);
  dest.Trim();
  const auto walk = MultiListDestinations(dest);
  if (!walk) {
    SendFormOrder();
    return;
  }
  // The list is copied before the first send, so the loop does not depend on the destination box,
  // which it overwrites.
  const std::vector<CString>& entries = *walk;
  CWndGuard guard(this);
  // SendFormOrder sets this flag on a failed check, a declined confirmation or a refused order,
  // and the remaining destinations are then skipped.
  m_stopSends = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Only the last send runs the after-send action.
    m_frame->multiSendActive = i + 1 < entries.size();
    // Each entry is put into the box because ValidateForm reads the destination from there on each
    // send. With three entries, multiSendActive is true for the first two and false for the third,
    // so AfterSend acts once.
    if (m_destBox.SelectString(-1, entries[i]) < 0) m_destBox.SetWindowText(entries[i]);
    SendFormOrder();
    // If the ticket was closed during the send, this object is gone and no member may be touched,
    // not even to reset a flag.
    if (!guard.IsAlive()) return;
    if (m_stopSends) break;
  }
  m_frame->multiSendActive = false;
  // AfterAction 2 leaves the form as it was, so the box gets back the list's name instead of
  // keeping its last entry. The other actions do not restore it here.
  if (StationSettings().LevelOne.AfterAction == 2 && m_destBox.SelectString(-1, dest) < 0) {
    m_destBox.SetWindowText(dest);
  }
}

void CLevelOneView::SendFormOrder() {
  if (!m_frame || !ValidateForm()) {
    m_stopSends = true;
    return;
  }
  // The whole symbol serves as the root unless SplitShareClass takes it apart.
  CString root = m_symbolText;
  CString shareClass;
  if (HasGlobal()) StationSymbols().SplitShareClass(m_symbolText, root, shareClass);
  CWndGuard guard(this);
  // An openerCount of 0 or less still gives one round, while 3 sends three orders from the same
  // checked form. One failed round ends the rest, and AfterSend is not reached.
  const int rounds = std::max(1, m_frame->openerCount);
  for (int round = 0; round < rounds; ++round) {
    if (!SendOneRound(root)) {
      m_stopSends = true;
      return;
    }
    // A nested wait in the checks may have closed the ticket.
    if (!guard.IsAlive()) return;
  }
  AfterSend();
}

bool CLevelOneView::SendOneRound(const CString& root) {
  if (!HasGlobal()) return false;
  CAppSettings& settings = StationSettings();
  CFrameHub& hub = StationHub();
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Side = OrvGuiOrderSideStringToCode(m_sideText);
  order.Qty = m_quantity;
  order.Sym = root;
  order.Dest = m_destText;
  order.Acct = m_accountText;
  // The layout's fields go in before the trailing stop is decided, since that test reads the order
  // flags, which this call can set.
  ApplyLayoutFields(order, root);
  COrderChecker& checker = StationOrderChecker();
  // Attributes another window set (during its wait for the rate limit) are not this form's.
  const SOrderAttributes* attributes = hub.OrderAttributes.For(m_frame);
  // Attributes chosen for this ticket take precedence over the general settings, as a whole: if
  // they say no trailing, AutoTstp is not asked. Even then, trailing values are added only when
  // the order does not already carry the trail type flag and the configuration has the feature.
  const bool trailing = attributes ? attributes->trailing : settings.Misc.AutoTstp;
  if (!(order.OrderFlags & kOrderFlagTrailType) && trailing &&
      (StationConfig().Features & kFeatureTrailing) != 0) {
    order.TrailAmt = attributes ? attributes->trailAmount : settings.Misc.TrailAmt;
    order.TrailInc = attributes ? attributes->trailIncrement : settings.Misc.TrailInc;
    order.OrderFlags |= kOrderFlagAutoTrail;
  }
  // Any answer but OK ends the whole send: no later round or list entry, no after-send step.
  CWndGuard guard(this);
  // The guard is asked after the dialog and before m_frame is used again, because the ticket may
  // be closed while the question is open.
  if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame) || !guard.IsAlive()) return false;
  m_frame->ApplyOpenerFields(order);
  // The extended form's own all-or-none box decides; the destination's default minimum quantity
  // is then stamped only on an order without it. The basic form keeps the full stamping, so the
  // attributes the trader chose apply.
  if (HasOwnAllOrNone()) checker.minQtyFull = false;
  // Judged by the quote of what goes, which a symbol typed over the shown one is not.
  hub.SendOrder(&order, m_frame, SentSymbolQuote(), true);
  // A refusal or a No to one of the checks' questions ends the send like a No here: the form
  // keeps what the trader typed.
  return checker.LastPassSent();
}

void CLevelOneView::ApplyLayoutFields(COrderMsg& order, const CString& root) {
  // Relies on SendFormOrder having tested m_frame and on ValidateForm having filled the
  // destination and account texts.
  order.Tif = TifStringToCode(StationDests().GetDestInfoTif(m_destText, 'E').Trim().GetString());
  // The basic form has no time-in-force box: a destination without a default trades for the day
  // rather than being refused for a field the trader cannot fill here.
  if (order.Tif == '?' || order.Tif == 0) order.Tif = 'D';
  const CQuoteInfo* quote = SentSymbolQuote();
  order.ExecBroker =
      StationSymbols().IsStockSymbol(root, quote) ? m_frame->defListed : m_frame->defOtc;
  if (const CAcctItem* acct = StationCache().FindAccount(m_accountText)) {
    order.CommName = acct->CommName;
  }
  // The order type is worked out from the price text, so one field can hold a plain price or a
  // keyword with an offset, such as DefaultPrice produces.
  StationOrderChecker().ApplyOrderTypeText(&order, GetPriceText().Trim(), "", 0.0, quote);
}

CQuoteInfo* CLevelOneView::SentSymbolQuote() const {
  if (!m_frame || !HasGlobal()) return nullptr;
  CBaseCache& cache = StationCache();
  const CString typed = GetSymbolText().Trim();
  CQuoteInfo* shown = m_frame->GetRow().quoteInfo.get();
  // The shown quote is used only if its full key, share class included, equals the typed text. If
  // the window shows ABC and XYZ was typed over it, the cache is searched for XYZ, and the result
  // may be null. The quote stays owned by the row or the cache.
  if (shown && cache.QuoteKey(shown->Sym, shown->ShareClass()) == typed) return shown;
  return cache.FindQuoteInfo(typed);
}

void CLevelOneView::AfterSend() {
  if (!m_frame || m_frame->multiSendActive || !HasGlobal()) return;
  // The close command is posted, not sent, so the send functions still on the stack return before
  // the window goes away.
  if (m_frame->IsOneOrderTicket()) {
    m_frame->PostMessage(WM_COMMAND, kCmdCloseTicket);
    return;
  }
  const auto& settings = StationSettings().LevelOne;
  // Action 0 empties the symbol and the data shown for it, 1 clears quantity, price and side but
  // keeps the symbol, and 3 restores the defaults. Any other value, 2 included, leaves the entry
  // alone.
  switch (settings.AfterAction) {
    case 0:
      m_symbolBox.SetWindowText("");
      m_frame->LoadSymbol("", true, true);
      break;
    case 1:
      m_quantityField.SetWindowText("0");
      SetPriceText("");
      m_sideBox.SetCurSel(-1);
      m_frame->ApplySideColors();
      break;
    case 3:
      RestoreDefaults();
      break;
    default:
      break;
  }
  // The focus setting applies after each of these actions: 1 is the price, 0 the side, and any
  // other value the symbol box.
  if (settings.AfterFocus == 1) {
    m_priceBox.GetCombo().SetFocus();
  } else if (settings.AfterFocus == 0) {
    m_sideBox.SetFocus();
  } else {
    m_symbolBox.SetFocus();
  }
}

void CLevelOneView::ClearEntry(bool clearPrice) {
  // The price survives only if the caller did not ask to clear it and priceDef is off; otherwise a
  // stale price would stand in the way of the default that ValidateForm fills in.
  if (clearPrice || (m_frame && m_frame->priceDef)) SetPriceText("");
  m_quantityField.SetWindowText("0");
  m_accountBox.SetCurSel(-1);
  m_destBox.SetCurSel(-1);
  m_sideBox.SetCurSel(-1);
  if (m_frame) m_frame->ApplySideColors();
}

void CLevelOneView::RestoreDefaults() {
  if (!m_frame || !m_frame->symbolChanged) return;
  m_frame->SelectDefaults();
  // Switching the layout replaces this view, so it is posted to the frame and happens after the
  // current handler has returned.
  if (DestinationNeedsExtended()) m_frame->PostMessage(CLevelOneFrame::kMsgSwitchLayout);
}

bool CLevelOneView::DestinationNeedsExtended() {
  if (!HasGlobal()) return false;
  CString dest;
  m_destBox.GetWindowText(dest);
  const CPropDestItemEx* info = StationDests().FindDestInfo(dest.Trim(), 'E');
  // A minimum quantity of -1 marks a destination that needs the extended form. An unknown
  // destination does not.
  return info && info->MinQty == -1;
}

void CLevelOneView::SwitchToExtendedLayout() {
  if (!m_frame) return;
  // The flag is cleared first: the switch takes the focus from the symbol box, and
  // OnSymbolKillFocus would otherwise apply the symbol in the middle of it.
  m_active = false;
  UpdateData(TRUE);
  m_frame->SwitchLayout(RUNTIME_CLASS(CLevelOneViewEx));
}

void CLevelOneView::OnSwitchCommand() { SwitchToExtendedLayout(); }

// The basic form shows: its command does nothing and is checked, the extended form's is not.
void CLevelOneView::OnBasicCommand() {}
void CLevelOneView::OnUpdateBasicCommand(CCmdUI* cmd) { cmd->SetCheck(TRUE); }
void CLevelOneView::OnUpdateExtendedCommand(CCmdUI* cmd) { cmd->SetCheck(FALSE); }

// --- Controls ------------------------------------------------------------------------------------

void CLevelOneView::OnSendClicked() { SubmitFormOrder(); }

void CLevelOneView::OnClearClicked() {
  if (!m_frame) return;
  if (HasGlobal() && StationSettings().LevelOne.ClearAction == 0) {
    m_symbolBox.SetWindowText("");
    m_frame->LoadSymbol("", true, true);
  } else {
    // This branch keeps the symbol and restores the defaults around it. The pending mark has to be
    // set before RestoreDefaults, which then selects them.
    m_frame->quantityPending = true;
    RestoreDefaults();
  }
  if (CWnd* first = m_frame->GetFirstTabStop()) first->SetFocus();
}

void CLevelOneView::OnSideChange() {
  if (m_frame) m_frame->ApplySideColors();
}

void CLevelOneView::OnSideChosen() {
  if (!m_frame) return;
  CString side;
  // The choice is read from the list, because the box's own text may still be the old one when
  // this notification arrives. With nothing selected the side stays empty.
  const int sel = m_sideBox.GetCurSel();
  if (sel >= 0) m_sideBox.GetLBText(sel, side);
  m_frame->ApplySideColors();
  m_frame->ApplyDefaults(side, false, false);
}

void CLevelOneView::OnAccountChange() {
  const int sel = m_accountBox.GetCurSel();
  if (sel >= 0) {
    CString text;
    m_accountBox.GetLBText(sel, text);
    // The chosen text is written into the box before the frame is told, since the edit part is not
    // yet updated when the selection changes.
    m_accountBox.SetWindowText(text);
  }
  if (m_frame) m_frame->SetAccountContext(true, "", "");
}

void CLevelOneView::OnDestChange() {
  UpdateControlStates();
  if (m_frame && DestinationNeedsExtended()) {
    m_frame->PostMessage(CLevelOneFrame::kMsgSwitchLayout);
  }
}

void CLevelOneView::OnSymbolChosen() {
  const int sel = m_symbolBox.GetCurSel();
  CString text;
  if (sel >= 0) m_symbolBox.GetLBText(sel, text);
  if (!text.IsEmpty()) m_symbolBox.SetWindowText(text);
  if (!m_frame) return;
  // A choice from the list is a new start, so the field remembered for the return is dropped
  // before the symbol is applied.
  m_frame->ClearFocusTarget();
  m_frame->ApplySymbolIfChanged(text);
}

void CLevelOneView::OnSymbolEdited() {
  if (m_frame) m_frame->PaintSymbolBox();
}

void CLevelOneView::OnSymbolKillFocus() {
  // Leaving the box applies a changed symbol, except while the view is being replaced and m_active
  // is off.
  if (!m_active || !m_frame) return;
  m_frame->ClearFocusTarget();
  m_frame->ApplySymbolIfChanged("");
}

void CLevelOneView::OnQuantityStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* step = reinterpret_cast<NMUPDOWN*>(header);
  if (!m_frame) return;
  // Each click moves one step whatever the size of iDelta. The position goes in without its sign,
  // so a short position of -300 counts as 300.
  m_quantityField.IncrementQty(step->iDelta > 0 ? 1 : -1, std::abs(m_frame->GetPosition()),
                               m_frame->quantityRule.qtyToOpen);
}

HBRUSH CLevelOneView::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CFormView::OnCtlColor(dc, wnd, kind);
  if (!wnd || !m_frame) return brush;
  // Colour requests come for the combo box and for the windows inside it, so the parent is
  // compared as well.
  const bool symbolBox = wnd == &m_symbolBox || wnd->GetParent() == &m_symbolBox;
  // The brush is null until PaintSymbolBox has first run, and the base class's colours hold until
  // then. The frame keeps ownership of the brush, so it must not be deleted here.
  if (symbolBox && m_frame->GetSymbolBoxBrush()) {
    dc->SetTextColor(m_frame->GetSymbolBoxText());
    dc->SetBkColor(m_frame->GetSymbolBoxBack());
    return m_frame->GetSymbolBoxBrush();
  }
  if (wnd->GetDlgCtrlID() == static_cast<int>(kSideId)) {
    dc->SetTextColor(m_frame->GetSideTextColor());
    dc->SetBkColor(m_frame->GetSideBackColor());
    if (HBRUSH side = m_frame->GetSideBrush()) return side;
  }
  return brush;
}

DROPEFFECT CLevelOneView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  // The ticket refuses a symbol dragged out of its own box, so letting go over the form does not
  // reload it.
  if (m_draggingSymbol || !data) return DROPEFFECT_NONE;
  return data->IsDataAvailable(CF_UNICODETEXT) || data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY
                                                                                 : DROPEFFECT_NONE;
}

DROPEFFECT CLevelOneView::BeginSymbolDrag() {
  CString symbol = GetSymbolText();
  symbol.Trim();
  if (symbol.IsEmpty()) return DROPEFFECT_NONE;
  m_draggingSymbol = true;
  CWndGuard guard(this);
  const DROPEFFECT effect = DragOneSymbol(symbol);
  // The drag runs until the button is released and handles messages meanwhile, so the view may be
  // gone by then. The flag is reset only if it is still there.
  if (guard.IsAlive()) m_draggingSymbol = false;
  return effect;
}

BOOL CLevelOneView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  return m_frame && m_frame->DropSymbol(data);
}

BOOL CLevelOneView::PreTranslateMessage(MSG* msg) {
  // The tracker sees the messages first and can turn a press in the symbol box into a drag; what
  // it consumes goes no further.
  if (m_symbolDrag.Track(*msg, m_symbolBox.GetSafeHwnd(), [this] { BeginSymbolDrag(); })) {
    return TRUE;
  }
  // Only the first press counts, not the repeats of a held key, so holding Backspace does not keep
  // clearing the box. In quick order mode the keys are left to the frame.
  const bool firstPress = msg->message == WM_KEYDOWN && !(msg->lParam & (1 << 30)) && m_frame &&
                          !m_frame->IsQuickOeMode();
  if (firstPress && msg->wParam == VK_BACK) {
    // Backspace in the symbol box starts the symbol afresh.
    CWnd* focus = GetFocus();
    if (focus && (focus == &m_symbolBox || focus->GetParent() == &m_symbolBox)) {
      m_symbolBox.SetWindowText("");
    }
    return CFormView::PreTranslateMessage(msg);
  }
  if (firstPress && msg->wParam == VK_RETURN && HasGlobal()) {
    // The transmit keys are the frame's.
    if ((StationSettings().Misc.TransmitKey && IsTransmitKey(msg)) || IsAltTransmitKey(msg) ||
        StationSettings().Misc.EnterXmit) {
      // FALSE is returned without asking the base class, whose dialog handling could use up Enter.
      // The message then travels on to the frame's PreTranslateMessage, which decides about
      // sending.
      return FALSE;
    }
    CWnd* focus = GetFocus();
    if (focus == &m_sendButton) {
      SubmitFormOrder();
      return TRUE;
    }
    if (focus && (focus == &m_symbolBox || focus->GetParent() == &m_symbolBox)) {
      // The open list is closed before the focus moves, and Enter is consumed so that it does not
      // also press the default button.
      m_symbolBox.ShowDropDown(FALSE);
      m_frame->ReturnFromSymbolBox();
      return TRUE;
    }
  }
  return CFormView::PreTranslateMessage(msg);
}
