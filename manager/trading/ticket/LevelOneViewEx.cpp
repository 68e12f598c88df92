/*
 * Runs the extended order ticket on top of the basic form, adding type, stop price, time in force,
 * currency, broker, commission, station, date and instruction boxes. Set-up binds the controls,
 * applies the station's rights and lets the frame fill the lists; after that, each change of
 * price, type or destination goes through UpdateControlStates, which decides what is enabled. For
 * a send, the base class calls the check hooks here in its own order and then ApplyLayoutFields,
 * which reads both the texts held in members and the live controls. Hot-key rows load into the
 * same boxes. The form can go back to the basic layout while its extra boxes match the defaults
 * that layout would use.
 */
#include "manager/trading/ticket/LevelOneViewEx.h"

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kLevelOneViewExStop = 2823;
constexpr UINT kLevelOneViewExSStop = 2824;
constexpr UINT kTextNoIncreaseTip = 2914;
constexpr UINT kTextNoReduceTip = 2915;
constexpr UINT kCmdBasicLayout = 32778;
constexpr UINT kLevelOneViewExCmdExtendedLayout = 32789;
// The sides only this layout's side box holds.
constexpr UINT kExtendedSides[] = {2906, 2907, 2908};
// This bit is tested in the station's Features word, while the currency bit below belongs to
// Features2, so the two cannot be swapped or tested together.
constexpr std::uint32_t kOptionRight = 0x40000000;
constexpr std::uint32_t kCurrencyRight = 0x8000;
// This bit and the next are ORed into an order's OrderFlags2, so other bits already set there
// stay; with both boxes ticked the order gains 0x44.
constexpr int kFlag2Option = 0x4;
constexpr int kFlag2NextDay = 0x40;
// Indexed by a hot-key row's OrderType, so the order of the entries matters: 1 and 2 are the plain
// stops, 3 and 4 the stop-limits, 5 trailing. Entry 0 just fills the place of "no type"; the
// loader tests for 1 to 5 before it indexes.
constexpr UINT kOrderTypeTexts[] = {
    0, kLevelOneViewExStop, kLevelOneViewExSStop, kTextStopLimit, kTextSStopLimit, kTextTrailing};

// A price text holds a price character: a bracket, a digit or the decimal separator.
bool HasPriceCharacter(const CString& text) {
  // The separator comes from the display settings, so a lone comma counts as a price character
  // where the comma is the decimal sign. "12.5" passes on its digits, while an empty text or a
  // word of letters alone does not.
  const char separator = GetDisplaySeparators().decimal;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '(' || c == ')' || c == separator || (c >= '0' && c <= '9')) return true;
  }
  return false;
}

// Works on a trimmed copy, so a row field padded with blanks still matches its marker and the row
// itself is not changed.
bool IsMarker(const CString& text, const CString& marker) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed == marker;
}

}  // namespace

// Lets the frame create the view from its runtime class, which requires a constructor without
// arguments.
IMPLEMENT_DYNCREATE(CLevelOneViewEx, CLevelOneView)

BEGIN_MESSAGE_MAP(CLevelOneViewEx, CLevelOneView)
ON_CBN_SELCHANGE(CLevelOneView::kAccountId, OnAccountChosen)
ON_CBN_EDITCHANGE(CLevelOneView::kAccountId, OnAccountEdited)
ON_CBN_SELCHANGE(CLevelOneView::kDestId, OnDestChosen)
ON_CBN_SELCHANGE(CLevelOneViewEx::kTifId, OnTifChosen)
ON_CBN_SELENDOK(CLevelOneViewEx::kTypeId, OnTypeChosen)
ON_CBN_DROPDOWN(CLevelOneViewEx::kStationId, OnStationDropDown)
ON_NOTIFY(UDN_DELTAPOS, CLevelOneViewEx::kStopSpinId, OnStopStep)
ON_COMMAND(kCmdBasicLayout, OnBasicCommand)
ON_UPDATE_COMMAND_UI(kCmdBasicLayout, OnUpdateBasicCommand)
ON_COMMAND(kLevelOneViewExCmdExtendedLayout, OnExtendedCommand)
ON_UPDATE_COMMAND_UI(kLevelOneViewExCmdExtendedLayout, OnUpdateExtendedCommand)
END_MESSAGE_MAP()

CLevelOneViewEx::CLevelOneViewEx()
    : CLevelOneView(kTemplate), m_storedTime(CTime::GetCurrentTime().GetTime()) {}
CLevelOneViewEx::~CLevelOneViewEx() = default;

// The base binds the shared controls first. The controls are bound ahead of the text transfers,
// and the member controls cannot be used until the first exchange has run. The texts are copies:
// they go stale as soon as the trader edits a box, until the next UpdateData(TRUE).
void CLevelOneViewEx::DoDataExchange(CDataExchange* dx) {
  CLevelOneView::DoDataExchange(dx);
  DDX_Control(dx, kStationId, m_stationBox);
  DDX_Control(dx, kCommissionId, m_commissionBox);
  DDX_Control(dx, kBrokerId, m_brokerField);
  DDX_Control(dx, kDateLabelId, m_dateLabel);
  DDX_Control(dx, kAllOrNoneId, m_allOrNoneBox);
  DDX_Control(dx, kNoIncreaseId, m_noIncreaseBox);
  DDX_Control(dx, kNoReduceId, m_noReduceBox);
  DDX_Control(dx, kOptionId, m_optionBox);
  DDX_Control(dx, kNextDayId, m_nextDayBox);
  DDX_Control(dx, kStopId, m_stopField);
  DDX_Control(dx, kTifId, m_tifBox);
  DDX_Control(dx, kCurrencyId, m_currencyBox);
  DDX_Control(dx, kTypeId, m_typeBox);
  DDX_Control(dx, kStopSpinId, m_stopSpin);
  DDX_Control(dx, kDateId, m_dateControl);
  DDX_CBString(dx, kTifId, m_tifText);
  DDX_CBString(dx, kCurrencyId, m_currencyText);
  DDX_CBString(dx, kTypeId, m_typeText);
  DDX_Text(dx, kStopId, m_stopText);
  DDX_Text(dx, kBrokerId, m_brokerText);
  DDX_CBString(dx, kCommissionId, m_commissionText);
  DDX_CBString(dx, kStationId, m_stationText);
}

void CLevelOneViewEx::OnInitialUpdate() {
  // Null when the parent is another kind of frame, which is why the frame is tested before each
  // use in this set-up.
  m_frame = dynamic_cast<CLevelOneFrame*>(GetParentFrame());
  // The basic form's own set-up binds controls this layout lays out differently.
  CFormView::OnInitialUpdate();  // NOLINT(bugprone-parent-virtual-call)
  RegisterDrops();
  EnableToolTips(TRUE);
  // Without station data the dates count as not allowed. Hiding the control is separate from
  // enabling it; ApplyGoodTilDateRule does the latter.
  const bool datesAllowed = HasGlobal() && (StationConfig().Options & 0x8) != 0;
  m_dateControl.ShowWindow(datesAllowed ? SW_SHOW : SW_HIDE);
  m_dateLabel.ShowWindow(datesAllowed ? SW_SHOW : SW_HIDE);
  m_sideBox.Fill(true);
  if (HasGlobal()) m_symbolBox.SetAutoComplete(StationSettings().General.SymAutoComplete);
  m_currencyBox.Fill();
  ApplyStationRights();
  // The spin position is not a price: OnStopStep uses the step's delta alone. Starting at 16383 in
  // a range of 0 to 32767 leaves about equal room for steps up and down.
  for (CSpinButtonCtrl* spin : {&m_quantitySpin, &m_stopSpin}) {
    spin->SetRange32(0, 32767);
    spin->SetPos32(16383);
  }
  CreatePriceBox();
  m_quantityField.SetWindowText("0");
  // The lists are filled after CreatePriceBox, since the price combo has to exist before the frame
  // can fill it.
  if (m_frame) {
    m_frame->FillPriceCombo();
    m_frame->FillTypeCombo();
    m_frame->FillTifCombo();
    m_frame->FillCommissionBox();
  }
  // The date is set before the time-in-force rule runs, and the control states come last because
  // they depend on the texts the boxes now hold.
  const CTime stored(m_storedTime);
  m_dateControl.SetTime(&stored);
  ApplyGoodTilDateRule();
  UpdateControlStates();
  if (m_frame) m_frame->ApplySideColors();
}

void CLevelOneViewEx::ApplyStationRights() {
  // With no station data both words are 0, so every right tested here is refused rather than
  // assumed.
  const std::uint32_t features = HasGlobal() ? StationConfig().Features : 0;
  const std::uint32_t features2 = HasGlobal() ? StationConfig().Features2 : 0;
  const bool currency = (features2 & kCurrencyRight) != 0;
  m_currencyBox.EnableWindow(currency);
  // A disabled box must not keep a currency, as its text would still be read into the order.
  if (!currency) m_currencyBox.SetCurSel(-1);
  m_optionBox.EnableWindow((features & kOptionRight) != 0);
}

// --- Helpers -------------------------------------------------------------------------------------

CString CLevelOneViewEx::BoxText(CWnd& box) const {
  CString text;
  box.GetWindowText(text);
  return text;
}

// An id outside the four cases gives the next-day box, so callers must pass one of the five check
// box ids.
CButton& CLevelOneViewEx::CheckBox(UINT id) {
  switch (id) {
    case kAllOrNoneId:
      return m_allOrNoneBox;
    case kNoIncreaseId:
      return m_noIncreaseBox;
    case kNoReduceId:
      return m_noReduceBox;
    case kOptionId:
      return m_optionBox;
    default:
      return m_nextDayBox;
  }
}

bool CLevelOneViewEx::IsSwipe() { return BoxText(m_destBox).Trim() == "SWIPE"; }

// True for the types that take a second price: both stop-limits and trailing. The plain stop types
// do not count, so the stop field stays disabled for them.
bool CLevelOneViewEx::StopTypeChosen() {
  const CString type = BoxText(m_typeBox);
  return type == LoadResText(kTextStopLimit) || type == LoadResText(kTextSStopLimit) ||
         type == LoadResText(kTextTrailing);
}

void CLevelOneViewEx::SelectStarting(CComboBox& box, const CString& text) {
  // The old choice is dropped first, so a text that is empty or not in the list leaves the box
  // empty instead of showing a stale value. FindString matches by prefix and ignores case: "DA"
  // would pick the first entry that starts with "DA".
  box.SetCurSel(-1);
  if (text.IsEmpty()) return;
  const int found = box.FindString(-1, text);
  if (found >= 0) box.SetCurSel(found);
}

void CLevelOneViewEx::SelectType(const CString& text) {
  // SelectString returns a negative value when no entry starts with the text, and the type is then
  // cleared. Choosing from code sends no selection message, so the control states have to be
  // refreshed by hand.
  if (text.IsEmpty() || m_typeBox.SelectString(-1, text) < 0) m_typeBox.SetCurSel(-1);
  UpdateControlStates();
}

bool CLevelOneViewEx::AllOrNoneDefault() {
  if (!HasGlobal()) return false;
  // The default follows the text now in the destination box, so call this after the destination
  // has changed. A MinQty of -1 is what marks an all-or-none destination; an unknown destination
  // gives false.
  const CPropDestItemEx* info = StationDests().FindDestInfo(BoxText(m_destBox).Trim(), 'E');
  return info && info->MinQty == -1;
}

// --- Defaults ------------------------------------------------------------------------------------

void CLevelOneViewEx::UpdateAllOrNoneDefault() {
  m_allOrNoneBox.SetCheck(AllOrNoneDefault() ? BST_CHECKED : BST_UNCHECKED);
}

void CLevelOneViewEx::UpdateCurrencyDefault() {
  if (!HasGlobal() || !m_frame) return;
  SelectStarting(m_currencyBox,
                 StationDests().GetSymbolCurrency(BoxText(m_destBox).Trim(), 'E',
                                                  m_frame->GetRow().quoteInfo.get()));
}

void CLevelOneViewEx::UpdateTifDefault() {
  if (!HasGlobal() || !m_frame) return;
  // A time in force handed over by the opener wins while useOpenerTexts is set; an empty one falls
  // back to the destination's own. The date rule has to follow, because choosing from code does
  // not trigger OnTifChosen.
  CString tif = m_frame->useOpenerTexts ? m_frame->openerTif : CString();
  if (tif.IsEmpty()) tif = StationDests().GetDestInfoTif(BoxText(m_destBox).Trim(), 'E').Trim();
  SelectStarting(m_tifBox, tif);
  ApplyGoodTilDateRule();
}

// The enabled state of the date control also decides whether an order carries a date, since
// ApplyLayoutFields tests it. For any other time in force the control goes back to m_storedTime,
// which starts as the moment the view was built, and a date the trader picked is dropped.
void CLevelOneViewEx::ApplyGoodTilDateRule() {
  if (BoxText(m_tifBox) == LoadResText(kTextGtd)) {
    m_dateControl.EnableWindow(TRUE);
    return;
  }
  const CTime stored(m_storedTime);
  m_dateControl.SetTime(&stored);
  m_dateControl.EnableWindow(FALSE);
}

void CLevelOneViewEx::ClearTypeForWordPrice() {
  // A price made of a word alone takes no order type, so type and stop are emptied together; a
  // price with a digit, bracket or decimal sign leaves both as they are.
  if (HasPriceCharacter(GetPriceText())) return;
  m_typeBox.SetCurSel(-1);
  m_stopField.SetWindowText("");
  UpdateControlStates();
}

// Derives everything from the current box texts, so it can be called again at any time and must be
// called after code changes the price, type or destination. With "SWIPE" as destination the type,
// stop and stop spin are all disabled whatever the price says. With price "10.5" and a trailing
// type all three are enabled and both labels take their trailing wording.
void CLevelOneViewEx::UpdateControlStates() {
  const bool swipe = IsSwipe();
  m_typeBox.EnableWindow(!swipe && HasPriceCharacter(GetPriceText()));
  const bool stop = !swipe && StopTypeChosen();
  m_stopField.EnableWindow(stop);
  m_stopSpin.EnableWindow(stop);
  const bool trailing = BoxText(m_typeBox) == LoadResText(kTextTrailing);
  SetLabel(kPriceLabelId, swipe      ? kTextPriceSwipe
                          : trailing ? kTextPriceTrailing
                                     : kTextPriceOrStop);
  SetLabel(kStopLabelId, trailing ? kTextStopTrailing : kTextStopPrice);
}

// --- Stations ------------------------------------------------------------------------------------

void CLevelOneViewEx::FillStationBox() {
  // The station list depends on the frame, which also keeps the flag for whether it was loaded, so
  // without a frame the box stays as it is.
  if (!m_frame) return;
  orderlists::DropDownStations(m_stationBox, BoxText(m_accountBox).Trim(), *m_frame,
                               m_frame->stationListLoaded, *this);
}

void CLevelOneViewEx::FillStationBox(const CStationListRplyMsg& reply) {
  orderlists::FillStations(m_stationBox, reply);
}

// --- Checks --------------------------------------------------------------------------------------

void CLevelOneViewEx::TrimLayoutTexts() {
  // The trimmed members are what the later checks and ApplyLayoutFields use, so a text of blanks
  // counts as missing there.
  m_brokerText.Trim();
  m_tifText.Trim();
  m_stopText.Trim();
}

bool CLevelOneViewEx::CheckBeforePrice() {
  // Good-till-date passes for one real destination alone. The destination is resolved first, so
  // the test looks at where the order ends up and not at the name typed; without station data the
  // test is skipped.
  if (m_tifText == "GTD" && HasGlobal() &&
      StationDests().GetDestRealDest(m_destText, 'E').Trim() != "BVMF") {
    return ShowFieldError(kTextGtdRefused, &m_tifBox);
  }
  return true;
}

// A stop-limit with its second price may go with a price of 0.
bool CLevelOneViewEx::ZeroPriceAllowed() { return StringToDouble(m_stopText) != 0; }

UINT CLevelOneViewEx::NoAccountText() const { return kTextNoAccountEx; }

bool CLevelOneViewEx::CheckAfterDestination() {
  if (m_tifText.IsEmpty()) return ShowFieldError(kTextTifMissing, &m_tifBox);
  // Both stop-limit types need a stop above 0, so "0" is refused. This is the counterpart of
  // ZeroPriceAllowed, which lets the limit price be 0 when a stop is given.
  if ((m_typeText == LoadResText(kTextStopLimit) || m_typeText == LoadResText(kTextSStopLimit)) &&
      StringToDouble(m_stopText) <= 0) {
    return ShowFieldError(kTextNoStop, &m_stopField);
  }
  return true;
}

// --- Sending -------------------------------------------------------------------------------------

void CLevelOneViewEx::ApplyLayoutFields(COrderMsg& order, const CString&) {
  // The texts come from members, so they must have been read back and trimmed before this runs;
  // check boxes, date and price are read straight from the controls.
  order.Tif = TifStringToCode(m_tifText.GetString());
  order.Currency = m_currencyText;
  order.ExecInst = StationCodeTexts().ExecInstFlagsToText(
      m_allOrNoneBox.GetCheck() == BST_CHECKED, m_noReduceBox.GetCheck() == BST_CHECKED,
      m_noIncreaseBox.GetCheck() == BST_CHECKED);
  // The "no commission" entry is a display text and goes out as an empty name.
  order.CommName =
      m_commissionText == LoadResText(kTextNoCommission) ? CString() : m_commissionText;
  order.Station = m_stationText;
  order.ExecBroker = m_brokerText;
  // The station's right is tested again here, so a ticked box alone does not set the flag.
  if (m_optionBox.GetCheck() == BST_CHECKED && (StationConfig().Features & kOptionRight) != 0) {
    order.OrderFlags2 |= kFlag2Option;
  }
  if (m_nextDayBox.GetCheck() == BST_CHECKED) order.OrderFlags2 |= kFlag2NextDay;
  // Enabled means good-till-date is chosen, so orders with another time in force leave here
  // without a date.
  if (m_dateControl.IsWindowEnabled()) {
    CTime date;
    m_dateControl.GetTime(date);
    order.GoodTilDate = DateToText(date.GetTime());
  }
  // Price, type and stop are settled together by the order checker, which also gets the quote of
  // the symbol being sent. That quote may be null when the station has none.
  StationOrderChecker().ApplyOrderTypeText(&order, GetPriceText().Trim(), m_typeText,
                                           StringToDouble(m_stopText), SentSymbolQuote());
}

// --- Clearing and defaults -----------------------------------------------------------------------

void CLevelOneViewEx::ClearEntry(bool clearPrice) {
  // The price block is also cleared when the frame uses default prices, even if the caller asked
  // to keep the price. Otherwise price, stop and type survive for the next order. The symbol is
  // never cleared here.
  if (clearPrice || (m_frame && m_frame->priceDef)) {
    m_stopField.SetWindowText("0");
    SetPriceText("");
    m_typeBox.SetCurSel(-1);
  }
  for (UINT id : {kAllOrNoneId, kNoIncreaseId, kNoReduceId, kOptionId, kNextDayId}) {
    CheckBox(id).SetCheck(BST_UNCHECKED);
  }
  m_quantityField.SetWindowText("0");
  m_brokerField.SetWindowText("");
  for (CComboBox* box : std::initializer_list<CComboBox*>{
           &m_accountBox, &m_destBox, &m_tifBox, &m_currencyBox, &m_sideBox, &m_stationBox}) {
    box->SetCurSel(-1);
  }
  // Commission goes back to its "no commission" entry instead of going blank, and goes blank only
  // if the list lacks that entry.
  if (m_commissionBox.SelectString(-1, LoadResText(kTextNoCommission)) < 0) {
    m_commissionBox.SetCurSel(-1);
  }
  UpdateControlStates();
  if (m_frame) m_frame->ApplySideColors();
}

void CLevelOneViewEx::RestoreDefaults() {
  // Does nothing unless the symbol has changed, so the trader's choices for the same symbol stay.
  if (!m_frame || !m_frame->symbolChanged) return;
  for (UINT id : {kAllOrNoneId, kNoIncreaseId, kNoReduceId, kOptionId, kNextDayId}) {
    CheckBox(id).SetCheck(BST_UNCHECKED);
  }
  // The three updates that follow look up defaults by the text in the destination box, so they
  // must run after the frame has made its selections. All-or-none was just unticked and may be
  // ticked again here.
  m_frame->SelectDefaults();
  UpdateAllOrNoneDefault();
  UpdateTifDefault();
  UpdateCurrencyDefault();
}

// --- Switching back ------------------------------------------------------------------------------

bool CLevelOneViewEx::CanSwitchToBasic() {
  // The answer is true when dropping the extra boxes would lose nothing: each must be empty,
  // unticked or equal to the default for the current destination and symbol. For example, "GTC" in
  // the box with a destination default of "DAY" keeps the extended layout. The command's update
  // handler calls this as well, so it must not change anything.
  if (!HasGlobal() || !m_frame) return false;
  const CDestServices& dests = StationDests();
  const CString dest = BoxText(m_destBox).Trim();
  if (BoxText(m_tifBox) != dests.GetDestInfoTif(dest, 'E').Trim()) return false;
  if (BoxText(m_currencyBox) !=
      dests.GetSymbolCurrency(dest, 'E', m_frame->GetRow().quoteInfo.get())) {
    return false;
  }
  const CString symbol = GetSymbolText().Trim();
  // The default broker depends on the symbol: one for stock symbols, another for the rest.
  const CString broker = StationSymbols().IsStockSymbol(symbol, m_frame->GetRow().quoteInfo.get())
                             ? m_frame->defListed
                             : m_frame->defOtc;
  if (BoxText(m_brokerField) != broker) return false;
  const CString side = BoxText(m_sideBox);
  for (UINT text : kExtendedSides) {
    if (side == LoadResText(text)) return false;
  }
  const CString type = BoxText(m_typeBox);
  if (!type.IsEmpty() && type != LoadResText(kTextNoType)) return false;
  if (!BoxText(m_stopField).IsEmpty()) return false;
  for (UINT id : {kNoIncreaseId, kNoReduceId, kOptionId, kNextDayId}) {
    if (CheckBox(id).GetCheck() == BST_CHECKED) return false;
  }
  // Compares the tick with the default instead of asking for an empty box: ticked where the
  // destination defaults to all-or-none is fine, unticked there is not.
  return (m_allOrNoneBox.GetCheck() == BST_CHECKED) == AllOrNoneDefault();
}

void CLevelOneViewEx::SwitchToBasicLayout() {
  if (!m_frame) return;
  m_active = false;
  // The controls are read into the members before the frame changes layout, and nothing of this
  // view is used after that call.
  UpdateData(TRUE);
  m_frame->SwitchLayout(RUNTIME_CLASS(CLevelOneView));
}

void CLevelOneViewEx::OnBasicCommand() {
  // Tested again because the command can arrive when the menu's enabled state is out of date.
  if (CanSwitchToBasic()) SwitchToBasicLayout();
}

void CLevelOneViewEx::OnUpdateBasicCommand(CCmdUI* cmd) {
  cmd->SetCheck(FALSE);
  cmd->Enable(CanSwitchToBasic());
}

void CLevelOneViewEx::OnUpdateExtendedCommand(CCmdUI* cmd) { cmd->SetCheck(TRUE); }

// --- Controls ------------------------------------------------------------------------------------

void CLevelOneViewEx::OnAccountChosen() {
  // When the selection message arrives, an editable combo box may still show the old text. The
  // chosen entry is therefore taken from the list and written into the box before the frame
  // updates the account context.
  const int sel = m_accountBox.GetCurSel();
  CString text;
  if (sel >= 0) {
    m_accountBox.GetLBText(sel, text);
    m_accountBox.SetWindowText(text);
  }
  if (!m_frame) return;
  m_frame->SelectCommission(text);
  m_frame->SetAccountContext(true, "", "");
}

void CLevelOneViewEx::OnAccountEdited() {
  if (!m_frame) return;
  // A half-typed account is not looked up: the commission is chosen for an empty account until one
  // is picked from the list.
  m_frame->SelectCommission("");
  m_frame->SetAccountContext(true, "", "");
}

void CLevelOneViewEx::OnDestChosen() {
  // A swipe takes neither type nor stop, so leftovers are removed before the states are refreshed.
  // The time in force is left as the trader set it.
  if (IsSwipe()) {
    m_typeBox.SetCurSel(-1);
    m_stopField.SetWindowText("");
  }
  UpdateAllOrNoneDefault();
  UpdateCurrencyDefault();
  UpdateControlStates();
}

void CLevelOneViewEx::OnTifChosen() { ApplyGoodTilDateRule(); }

void CLevelOneViewEx::OnTypeChosen() {
  if (!StopTypeChosen() && BoxText(m_typeBox) != LoadResText(kTextTrailing)) {
    m_stopField.SetWindowText("");
  }
  UpdateControlStates();
}

void CLevelOneViewEx::OnStationDropDown() { FillStationBox(); }

void CLevelOneViewEx::OnStopStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A result of 0 lets the spin move on; the price change itself comes from the signed delta.
  const auto* step = reinterpret_cast<NMUPDOWN*>(header);
  m_stopField.IncrementPrice(step->iDelta, true, false, true);
}

BOOL CLevelOneViewEx::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The type is cleared before the states are refreshed. The refresh runs for all notifications of
  // the price box, so typing also enables or disables the type box, and the base class still gets
  // the message.
  if (id == kPriceId && code == CBN_SELENDOK) ClearTypeForWordPrice();
  if (id == kPriceId) UpdateControlStates();
  return CLevelOneView::OnCommand(wParam, lParam);
}

void CLevelOneViewEx::OnAccountTyped() {
  if (!m_frame) return;
  m_frame->SelectCommission("");
  m_frame->SetAccountContext(true, "", "");
}

UINT CLevelOneViewEx::ToolTipTextId(UINT controlId) const {
  switch (controlId) {
    case kAllOrNoneId:
      return kTextAllOrNoneTip;
    case kNoIncreaseId:
      return kTextNoIncreaseTip;
    case kNoReduceId:
      return kTextNoReduceTip;
    default:
      return 0;
  }
}

CWnd* CLevelOneViewEx::GetOrderControl(int index) {
  switch (index) {
    case kFieldInstructions:
      // Stands for the whole group of instruction boxes; PlaceCheckBoxGroup lines the other two up
      // behind it.
      return &m_allOrNoneBox;
    case kFieldType:
      return &m_typeBox;
    case kFieldStop:
      return &m_stopField;
    case kFieldTif:
      return &m_tifBox;
    case kFieldBroker:
      return &m_brokerField;
    case kFieldCommission:
      return &m_commissionBox;
    case kFieldStation:
      return &m_stationBox;
    case kFieldCurrency:
      return &m_currencyBox;
    default:
      return CLevelOneView::GetOrderControl(index);
  }
}

CWnd* CLevelOneViewEx::PlaceCheckBoxGroup() {
  // Tab order follows window order, so each box is inserted behind the one before it; the flags
  // make the zero position and size count for nothing. The last box is returned so that a caller
  // can place the next control after it.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  m_noIncreaseBox.SetWindowPos(&m_allOrNoneBox, 0, 0, 0, 0, flags);
  m_noReduceBox.SetWindowPos(&m_noIncreaseBox, 0, 0, 0, 0, flags);
  return &m_noReduceBox;
}

// --- Hot keys ------------------------------------------------------------------------------------

std::optional<CLevelOneView::SExtendedTexts> CLevelOneViewEx::ExtendedTexts() {
  return SExtendedTexts{BoxText(m_tifBox).Trim(), BoxText(m_currencyBox).Trim(),
                        BoxText(m_brokerField).Trim(), BoxText(m_stopField).Trim()};
}

void CLevelOneViewEx::LoadPendingHotKey() {
  const CString symbol = GetSymbolText();
  CString destination;
  const CHotKeyRow* row = LoadHotKeyTarget(destination);
  // Null means there is no current row, and the form then stays untouched.
  if (!row) return;
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  // Every side has its text in this layout's side box.
  const char side = l1::HotKeySide(row->Action, m_frame->GetPosition());
  // Action 0 empties the side box. Another action that yields no side for the current position
  // leaves the shown side alone.
  if (row->Action == 0) {
    m_sideBox.SetCurSel(-1);
  } else if (side) {
    m_sideBox.SelectString(-1, OrvGuiOrderSideCodeToString(side));
  }
  m_frame->ApplySideColors();
  LoadHotKeyQuantity(*row, side, symbol);
  // Three cases: the "current" marker keeps the box, the "default" marker looks the value up for
  // the destination, and any other text is chosen by prefix. The date rule must follow in the last
  // two, and UpdateTifDefault already applies it.
  if (!IsMarker(row->TimeInForce, current)) {
    if (IsMarker(row->TimeInForce, byDefault)) {
      UpdateTifDefault();
    } else {
      SelectStarting(m_tifBox, CString(row->TimeInForce).Trim());
      ApplyGoodTilDateRule();
    }
  }
  CString currency = row->Currency;
  // Without the currency right the row's own currency is ignored and treated as the default
  // marker.
  if ((StationConfig().Features2 & kCurrencyRight) == 0) currency = byDefault;
  if (!IsMarker(currency, current)) {
    SelectStarting(m_currencyBox, IsMarker(currency, byDefault)
                                      ? StationDests().GetSymbolCurrency(
                                            destination, 'E', m_frame->GetRow().quoteInfo.get())
                                      : CString(currency).Trim());
  }
  if (!IsMarker(row->UpperCode, current))
    m_brokerField.SetWindowText(CString(row->UpperCode).Trim());
  m_typeBox.SetCurSel(-1);
  const CString typeText = row->OrderType >= 1 && row->OrderType <= 5
                               ? LoadResText(kOrderTypeTexts[row->OrderType])
                               : CString();
  // The price on the form stays and just the type comes from the row.
  if (IsMarker(row->PriceBase, current)) {
    SelectType(typeText);
  } else if (IsMarker(row->PriceBase, byDefault)) {
    CString price;
    // With default prices off, the default marker empties the price and leaves the type cleared
    // above. With them on, types 1 and 2 give the two plain stops and any other type gives none.
    if (m_frame->priceDef) {
      const SDefaultPrice defaults = DefaultPrice(side);
      price = HotKeyPriceText(defaults.keyword, defaults.offset);
      SelectType(defaults.type == 1   ? LoadResText(kLevelOneViewExStop)
                 : defaults.type == 2 ? LoadResText(kLevelOneViewExSStop)
                                      : CString());
    }
    SetPriceText(price);
  } else {
    // The price goes in before the type, because SelectType refreshes the states and those depend
    // on the price text.
    SetPriceText(HotKeyPriceText(CString(row->PriceBase).Trim(), row->PriceOffset));
    SelectType(typeText);
  }
  // Types 3 to 5 carry a second price. With type 3 and a second price not marked "current", the
  // stop-limit text was chosen above and the stop field is filled here.
  if (row->OrderType >= 3 && row->OrderType <= 5 && !IsMarker(row->SecondPriceBase, current)) {
    m_stopField.SetWindowText(
        HotKeyPriceText(CString(row->SecondPriceBase).Trim(), row->SecondPriceOffset));
  }
  UpdateAllOrNoneDefault();
  // Needed once more at the end, as the default-price case sets its price after choosing the type
  // and would otherwise leave the type box enabled or disabled for the old price.
  UpdateControlStates();
  m_priceBox.GetCombo().SetFocus();
}
