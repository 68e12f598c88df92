/*
 * Moves a trade between the form's controls and an STradeMaintForm, and sends the add, change or
 * delete the user saves. OnInitialUpdate subclasses the controls and InitForm fills their lists; a
 * new trade then takes the saved defaults, while an existing one is filled by OnTradeRecordReply,
 * which keeps the record and a snapshot of the form. OnSave reads the form, runs the checks and
 * questions, builds the request over the kept record and hands it to the session. Tables of
 * controls and member pointers drive reading and writing alike, so an entry added to one takes
 * part in both.
 */
#include "manager/maint/TradeMaintView.h"

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/MaintControls.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintSettingsDlg.h"
#include "manager/windows/NumpadDlg.h"
#include "manager/windows/OrderFieldKeys.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

using namespace TradeMaintIds;
namespace MC = maintcontrols;
namespace T = TradeMaintTexts;

constexpr UINT kTextCaption = 3022;
constexpr UINT kTextTimeFormat = 4417;
constexpr UINT kTextConfirmDelete = 4435;
constexpr UINT kTextConfirm = 4436;
constexpr UINT kTextUnchanged = 4437;
constexpr UINT kTextDefaultsSaved = 7952;
constexpr UINT kTextContraLinesSkipped = 7953;
// The station configuration's first flag word opens the solicited box.
constexpr std::uint32_t kSolicitedFeature = 0x40000000;

// Indexed in step with kContraControls and with the form's contra array, so the order of the three
// must stay the same.
const char* const kContraKeys[] = {"Contra", "ContraFirm", "ContraBadge", "ContraAck"};
const int kContraControls[] = {kContra, kContraFirm, kContraBadge, kContraAck};

// The boxes kept as defaults in the layout file, with their default.
struct STradeMaintBox {
  const char* key;
  int control;
  // A pointer to member, so that one loop can read, write, load and save the boxes as f.*field.
  bool STradeMaintForm::*field;
  bool fallback;
};
constexpr STradeMaintBox kTradeMaintBoxes[] = {
    {"Clearable", kClearable, &STradeMaintForm::clearable, true},
    {"Billable", kBillable, &STradeMaintForm::billable, false},
    {"Prime", kPrime, &STradeMaintForm::prime, false},
    {"CNS", kCns, &STradeMaintForm::cns, false},
    {"Allocation", kAllocation, &STradeMaintForm::allocation, false},
    {"Solicited", kSolicited, &STradeMaintForm::solicited, false},
    {"Carded", kCarded, &STradeMaintForm::carded, false},
    {"CurDateTime", kCurrentTime, &STradeMaintForm::currentTime, false},
};

// The date and time pickers and the texts they stand for.
struct STradeMaintMoment {
  int date;
  int time;
  CString STradeMaintForm::*dateText;
  CString STradeMaintForm::*timeText;
};
constexpr STradeMaintMoment kTradeMaintMoments[] = {
    {kTradeDate, kTradeTime, &STradeMaintForm::tradeDate, &STradeMaintForm::tradeTime},
    {kOrderDate, kOrderTime, &STradeMaintForm::orderDate, &STradeMaintForm::orderTime},
    {kThirdDate, kThirdTime, &STradeMaintForm::thirdDate, &STradeMaintForm::thirdTime},
};

// The form's free texts and the control each lives in.
struct STradeMaintText {
  int control;
  CString STradeMaintForm::*field;
};
// The side, the numbers and the contra parts are not here, since ReadForm and WriteForm treat them
// one by one. The action is absent too: it is read but not written.
constexpr STradeMaintText kTradeMaintTexts[] = {
    {kStation, &STradeMaintForm::station},     {kSymbol, &STradeMaintForm::symbol},
    {kPrice, &STradeMaintForm::price},         {kAccount, &STradeMaintForm::account},
    {kDest, &STradeMaintForm::dest},           {kCommName, &STradeMaintForm::commName},
    {kLiquidity, &STradeMaintForm::liquidity}, {kInstrument, &STradeMaintForm::instrument},
    {kOpenClose, &STradeMaintForm::openClose}, {kCoverUncover, &STradeMaintForm::coverUncover},
    {kAcronym, &STradeMaintForm::acronym},     {kLocateBroker, &STradeMaintForm::locateBroker},
    {kCurrency, &STradeMaintForm::currency},   {kSettCurrency, &STradeMaintForm::settCurrency},
};

CString GlobalFile() { return CAppSettings::kGlobalFile; }
CString LayoutFile() { return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(); }

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Reads the leading number only: "300 x" gives 300, and an empty text or a word gives 0.
int TextInt(const CString& text) { return std::atoi(text.GetString()); }

// Tells which entries of kTradeMaintTexts are plain edits; the rest go through the combo helpers.
// A plain edit added to that table must be listed here too, or it would be handled as a combo.
bool IsCombo(int id) {
  switch (id) {
    case kLocateBroker:
    case kCurrency:
    case kSettCurrency:
    case kPrice:
      return false;
    default:
      return true;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTradeMaintView, CFormView)

BEGIN_MESSAGE_MAP(CTradeMaintView, CFormView)
ON_BN_CLICKED(TradeMaintIds::kSave, OnSave)
ON_BN_CLICKED(TradeMaintIds::kNewTrade, OnNewTrade)
ON_BN_CLICKED(TradeMaintIds::kCloseButton, OnClose)
ON_BN_CLICKED(TradeMaintIds::kSaveDefaults, OnSaveDefaults)
ON_BN_CLICKED(TradeMaintIds::kContraSettings, OnContraSettings)
ON_BN_CLICKED(TradeMaintIds::kCarded, OnCardedClicked)
ON_BN_CLICKED(TradeMaintIds::kPrime, OnPrimeClicked)
ON_BN_CLICKED(TradeMaintIds::kCns, OnCnsClicked)
ON_BN_CLICKED(TradeMaintIds::kCurrentTime, OnEnablingChanged)
ON_CBN_SELCHANGE(TradeMaintIds::kInstrument, OnInstrumentChanged)
ON_CBN_KILLFOCUS(TradeMaintIds::kSymbol, OnSymbolChosen)
ON_CBN_SELENDOK(TradeMaintIds::kSymbol, OnSymbolChosen)
ON_CBN_SELCHANGE(TradeMaintIds::kAction, OnEnablingChanged)
ON_CBN_DROPDOWN(TradeMaintIds::kStation, OnStationDropDown)
ON_COMMAND_RANGE(TradeMaintIds::kQtyPad, TradeMaintIds::kCoverQtyPad, OnNumpad)
ON_NOTIFY(UDN_DELTAPOS, TradeMaintIds::kQtySpin, OnQtyStep)
ON_NOTIFY(UDN_DELTAPOS, TradeMaintIds::kCoverQtySpin, OnCoverQtyStep)
ON_NOTIFY(UDN_DELTAPOS, TradeMaintIds::kPriceSpin, OnPriceStep)
END_MESSAGE_MAP()

CTradeMaintView::CTradeMaintView() : CFormView(kForm) {}
CTradeMaintView::~CTradeMaintView() = default;

void CTradeMaintView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // Null when the parent is another kind of frame, which is why the uses of m_frame test it first.
  m_frame = dynamic_cast<CTradeMaintFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  m_side.SubclassDlgItem(kSide, this);
  // Symbols, accounts and destinations type in upper case, as in the order windows.
  m_symbol.SubclassDlgItem(kSymbol, this);
  m_account.SubclassDlgItem(kAccount, this);
  m_dest.SubclassDlgItem(kDest, this);
  m_qty.SubclassDlgItem(kQty, this);
  m_coverQty.SubclassDlgItem(kCoverQty, this);
  m_price.SubclassDlgItem(kPrice, this);
  // The subclassing above works without a session; the steps below read the station's settings and
  // need one.
  if (!HasGlobal()) return;
  const CAppSettings& settings = StationSettings();
  m_symbol.SetAutoComplete(settings.General.SymAutoComplete);
  // A configured step of 50 is used as it is, while 0 or a negative one becomes 100, so that a
  // step always moves the quantity.
  const int qtyStep = settings.VurGeneral.QtyInc > 0 ? settings.VurGeneral.QtyInc : 100;
  m_qty.SetIncAmt(qtyStep);
  m_coverQty.SetIncAmt(qtyStep);
  orderlists::ApplyTickSizes(m_price, CString(), false);
}

void CTradeMaintView::OnQtyStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Only the direction of the spin is passed on, not its size: an iDelta of 5 gives 1, and 0 or
  // less gives -1.
  m_qty.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

void CTradeMaintView::OnCoverQtyStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_coverQty.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

// The three pad buttons arrive through one command range, so their ids must stay consecutive (1168
// to 1170). A button that is neither of the first two is taken for the cover quantity.
void CTradeMaintView::OnNumpad(UINT button) {
  // The quantities take whole numbers (with the zero keys), the price a decimal point.
  const int field = button == kQtyPad ? kQty : (button == kPricePad ? kPrice : kCoverQty);
  CWnd* edit = GetDlgItem(field);
  if (!edit || !HasGlobal()) return;
  CRect anchor;
  edit->GetWindowRect(&anchor);
  CNumpadDlg pad(anchor, field == kPrice, this);
  // The pad runs its own message loop, in which this view can be destroyed. The guard has to be
  // asked before any member or control is touched again.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&pad, true) != IDOK || !guard.IsAlive()) return;
  SetDlgItemText(field, pad.entered);
}

void CTradeMaintView::OnPriceStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Unlike the quantities, the price is given the delta itself, with its size.
  m_price.IncrementPrice(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true, false, true);
}

CString CTradeMaintView::OriginId() const {
  return HasGlobal() ? StationCmdLine().OriginPid : CString();
}

// Empties the list before filling it, so a repeated call does not double the entries; the
// selection is lost with them.
void CTradeMaintView::SetComboEntries(int id, std::initializer_list<UINT> texts) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (UINT text : texts) combo->AddString(LoadResText(text));
}

// Needs the subclassing of OnInitialUpdate, as it fills m_side. The lists come first, so that the
// defaults loaded near the end have entries to be matched with. For an existing trade only the
// action is selected here; the values follow in OnTradeRecordReply.
void CTradeMaintView::InitForm(bool existing) {
  SetDlgItemText(kLocateLabel, LoadResText(kTextLocateLabel));
  if (HasGlobal()) {
    auto* accounts = static_cast<CComboBox*>(GetDlgItem(kAccount));
    for (const auto& [name, acct] : StationCache().GetAccounts()) {
      if (accounts && !name.IsEmpty()) accounts->AddString(name);
    }
    if (CWnd* solicited = GetDlgItem(kSolicited)) {
      solicited->EnableWindow((StationConfig().Features & kSolicitedFeature) != 0);
    }
  }
  FillDestinations();
  if (auto* comm = static_cast<CComboBox*>(GetDlgItem(kCommName)))
    orderlists::FillCommissions(*comm);
  // Also sets m_loadContra, m_fileOneField and the code map, on which BuildContraText relies at a
  // save.
  LoadContraLists();
  m_side.Fill(true);
  SetComboEntries(kLiquidity,
                  {T::kAdd, T::kLiquidityRemove, T::kLiquidityRouted, T::kLiquidityOpening});
  SetComboEntries(kInstrument, {T::kEquities, T::kFutures, T::kOptions, T::kForex});
  SetComboEntries(kOpenClose, {T::kOpen, T::kClose});
  SetComboEntries(kCoverUncover, {T::kCovered, T::kUncovered});
  for (const auto& moment : kTradeMaintMoments) {
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(moment.time))) {
      picker->SetFormat(LoadResText(kTextTimeFormat));
    }
  }
  if (existing) {
    for (int id : {kSymbol, kSaveDefaults, kSeqNo, kSide, kNewTrade, kInstrument, kOpenClose,
                   kCoverUncover}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
    if (CWnd* button = GetDlgItem(kSaveDefaults)) button->ShowWindow(SW_HIDE);
    SetComboEntries(kAction, {T::kChange, T::kDelete});
    static_cast<CComboBox*>(GetDlgItem(kAction))->SetCurSel(0);
  } else {
    SetComboEntries(kAction, {T::kAdd});
    static_cast<CComboBox*>(GetDlgItem(kAction))->SetCurSel(0);
    // The full station list comes later, by a reply or from the caller of FillStationsFromList, so
    // the own station is added now to have something to select.
    MC::AddIfMissing(this, kStation, OriginId());
    MC::SelectText(this, kStation, OriginId());
    // LoadDefaults starts from what the controls show, so this choice stands unless the saved
    // defaults reach the commission field.
    MC::SelectText(this, kCommName, LoadResText(T::kNoCommission));
    LoadDefaults();
  }
  // The saved defaults may have both Prime and CNS on. This clears CNS in that case, so Prime
  // wins.
  OnPrimeClicked();
  UpdateEnabling();
}

void CTradeMaintView::FillDestinations() {
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kDest));
  if (!dests || !HasGlobal()) return;
  // ResetContent drops the selection along with the list, so the chosen destination is remembered
  // and selected again after the refill.
  const CString kept = MC::ComboText(this, kDest);
  dests->ResetContent();
  for (const auto& dest : StationDestInfo()) {
    // Entries can be null, switched off or the "*" entry; none of these is a destination to offer.
    if (!dest || !dest->Enabled || dest->Dest == "*") continue;
    // Several entries may carry the same name, and the list shows it once. The search ignores
    // case, so "abc" and "ABC" count as one.
    if (dests->FindStringExact(-1, dest->Dest) < 0) dests->AddString(dest->Dest);
  }
  MC::SelectText(this, kDest, kept);
}

// The record's station is handed on when a trade is loaded, else the own one. Unlike a reply, a
// list passed in here does not set m_stationReplyArrived, which OnStationDropDown gives to its
// helper.
void CTradeMaintView::FillStationsFromList(const CStringList& stations) {
  MC::FillStations(this, kStation, stations, m_loaded ? m_loaded->Station : OriginId());
  m_stationsLoaded = true;
}

void CTradeMaintView::OnStationListReply(const CStationListRplyMsg& reply) {
  MC::FillStations(this, kStation, reply, m_loaded ? m_loaded->Station : OriginId());
  m_stationsLoaded = true;
  m_stationReplyArrived = true;
}

void CTradeMaintView::OnStationDropDown() {
  if (m_frame) {
    MC::DropDownStations(this, kStation, MC::ComboText(this, kAccount), *m_frame,
                         m_stationReplyArrived);
  }
}

// Starts from ReadForm, so that what the record does not supply, such as the action, keeps what
// the controls show. The record is copied because it is needed long after this call: OnSave builds
// its request over it, and the station lists take their station from it.
void CTradeMaintView::OnTradeRecordReply(const CTradeRecordRplyMsg& reply) {
  auto record = std::make_unique<CTradeRecordRplyMsg>(reply);
  const CTradeRecordRplyMsg& r = *record;
  STradeMaintForm f = ReadForm();
  f.side = OrvGuiTradeSideCodeToString(r.Side);
  // The search gives -1 for a side the list does not have. The text is then emptied as well, so
  // that index and text agree on "no side".
  f.sideIndex = m_side.FindStringExact(-1, f.side);
  if (f.sideIndex < 0) f.side.Empty();
  // Any code other than O, F or X, an empty one included, is shown as equities.
  f.instrument = r.Instrument == 'O'   ? LoadResText(T::kOptions)
                 : r.Instrument == 'F' ? LoadResText(T::kFutures)
                 : r.Instrument == 'X' ? LoadResText(T::kForex)
                                       : LoadResText(T::kEquities);
  f.station = r.Station;
  f.seqNo = r.SeqNo;
  f.qty = r.Qty;
  f.coverQty = r.CoverQty;
  f.settAmount = r.SettCurrAmt;
  f.symbol = r.Sym;
  f.account = r.Acct;
  f.dest = r.Dest;
  f.acronym = r.Acronym;
  f.locateBroker = r.LocateBroker;
  f.currency = r.Currency;
  f.settCurrency = r.SettCurrency;
  f.price = ToString(r.ExecPrice, true, 15);
  // The time is one run of digits, yyyymmddhhmmss: the first 8 characters are the date and the 6
  // after them the time. Anything further is dropped.
  f.tradeDate = r.TradeTime.Left(8);
  f.tradeTime = r.TradeTime.Mid(8, 6);
  // The record gives no third moment of its own here, so the third pair of pickers repeats the
  // order time.
  f.orderDate = f.thirdDate = r.OrderTime.Left(8);
  f.orderTime = f.thirdTime = r.OrderTime.Mid(8, 6);
  // The pickers are to show the record's times. With this box on, IsUnchanged would also never
  // find the form unchanged.
  f.currentTime = false;
  f.clearable = r.ClearFlag;
  f.billable = r.BillNoBill == 'B';
  f.prime = (r.TradeFlags & TradeMaintFlags::kPrime) != 0;
  f.cns = (r.TradeFlags & TradeMaintFlags::kCns) != 0;
  f.allocation = (r.TradeFlags & TradeMaintFlags::kAllocation) != 0;
  f.solicited = (r.TradeFlags & TradeMaintFlags::kSolicited) != 0;
  f.carded = (r.TradeFlags & TradeMaintFlags::kCarded) != 0;
  f.openClose = LoadResText(r.OpenClose == 'O' ? T::kOpen : T::kClose);
  f.coverUncover = LoadResText(r.CoverUncover == 'C' ? T::kCovered : T::kUncovered);
  f.commName = r.CommName.IsEmpty() ? LoadResText(T::kNoCommission) : r.CommName;
  SplitContra(r.Contra, f.contra);
  f.liquidity = LiquidityText(r.Liquidity, r.NativeLiq);
  m_loaded = std::move(record);
  // The record may name a destination, commission or station that the lists do not offer. They are
  // added before WriteForm, so that it can select them and the snapshot below reads them back.
  MC::AddIfMissing(this, kDest, f.dest);
  MC::AddIfMissing(this, kCommName, f.commName);
  MC::AddIfMissing(this, kStation, f.station);
  WriteForm(f);
  // Read back from the controls and not copied from f, so that both sides of a later comparison
  // have gone through the same controls. An amount of 10.128 is shown as 10.13, for example;
  // compared with f itself, an untouched form would look changed.
  m_snapshot = ReadForm();
  UpdateEnabling();
  // A quote taken for an earlier symbol must not lend its option attributes to this trade. The
  // slot stays empty until TakeQuotedOption fills it.
  m_quoted.reset();
  if (m_frame) m_frame->RequestQuote(true);
}

// Takes the controls as they stand, without trimming or checking; OnSave does both on the result.
STradeMaintForm CTradeMaintView::ReadForm() {
  STradeMaintForm f;
  auto* action = static_cast<CComboBox*>(GetDlgItem(kAction));
  f.actionIndex = action ? action->GetCurSel() : 0;
  f.action = MC::ComboText(this, kAction);
  for (const auto& text : kTradeMaintTexts) {
    if (IsCombo(text.control)) {
      f.*text.field = MC::ComboText(this, text.control);
    } else {
      GetDlgItemText(text.control, f.*text.field);
    }
  }
  // The index is -1, meaning no side, as long as the side box has no window.
  f.sideIndex = m_side.GetSafeHwnd() ? m_side.GetCurSel() : -1;
  f.side = MC::ComboText(this, kSide);
  CString number;
  GetDlgItemText(kSeqNo, number);
  f.seqNo = TextInt(number);
  GetDlgItemText(kQty, number);
  f.qty = TextInt(number);
  GetDlgItemText(kCoverQty, number);
  f.coverQty = TextInt(number);
  GetDlgItemText(kSettAmount, number);
  f.settAmount = StringToDouble(number);
  for (const auto& moment : kTradeMaintMoments) {
    f.*moment.dateText = MC::PickerDate(this, moment.date);
    f.*moment.timeText = MC::PickerTime(this, moment.time);
  }
  for (const auto& box : kTradeMaintBoxes) {
    f.*box.field = IsDlgButtonChecked(box.control) == BST_CHECKED;
  }
  for (int i = 0; i < 4; ++i) f.contra[i] = MC::ComboText(this, kContraControls[i]);
  return f;
}

// The reverse of ReadForm except for the action, which stays as selected. Setting controls from
// code sends no click or selection notices, so the callers follow up with UpdateEnabling. Texts
// that a list may lack have to be added before the call.
void CTradeMaintView::WriteForm(const STradeMaintForm& f) {
  for (const auto& text : kTradeMaintTexts) {
    if (IsCombo(text.control)) {
      MC::SelectText(this, text.control, f.*text.field);
    } else {
      SetDlgItemText(text.control, f.*text.field);
    }
  }
  if (m_side.GetSafeHwnd()) m_side.SetCurSel(f.sideIndex);
  SetDlgItemText(kSeqNo, IntText(f.seqNo));
  SetDlgItemText(kQty, IntText(f.qty));
  SetDlgItemText(kCoverQty, IntText(f.coverQty));
  CString amount;
  // Two decimals are all that survives of the amount: 1234.5 becomes "1234.50", and ReadForm later
  // sees the rounded value.
  amount.Format("%.2f", f.settAmount);
  SetDlgItemText(kSettAmount, amount);
  for (const auto& moment : kTradeMaintMoments) {
    MC::SetPickers(this, moment.date, moment.time, f.*moment.dateText, f.*moment.timeText);
  }
  for (const auto& box : kTradeMaintBoxes) {
    CheckDlgButton(box.control, f.*box.field ? BST_CHECKED : BST_UNCHECKED);
  }
  for (int i = 0; i < 4; ++i) MC::SelectText(this, kContraControls[i], f.contra[i]);
}

// Prefers the server's time, so that a trade is stamped by the server's clock and not by this
// machine's. The time is read once, so the date and time pickers of a pair cannot fall on
// different sides of midnight.
void CTradeMaintView::SetNow() {
  const CTime now(HasGlobal() ? StationSession().GetServerTime() : GetClock().Now());
  for (const auto& moment : kTradeMaintMoments) {
    for (int id : {moment.date, moment.time}) {
      if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) picker->SetTime(&now);
    }
  }
}

// Works out the enabling from the present state of the controls and not from stored flags. It can
// therefore be called after any change, and calling it twice does no harm.
void CTradeMaintView::UpdateEnabling() {
  const bool carded = IsDlgButtonChecked(kCarded) == BST_CHECKED;
  for (int id : {kContraFirm, kContraBadge, kContraAck}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(carded);
  }
  const bool typed = IsDlgButtonChecked(kCurrentTime) != BST_CHECKED;
  for (int id : {kTradeDate, kTradeTime, kOrderDate, kOrderTime}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(typed);
  }
  // The third pair needs two conditions, typed times and an add; for a change or a delete it stays
  // closed even when the other pickers are open.
  const bool adding = MC::ComboText(this, kAction) == LoadResText(T::kAdd);
  for (int id : {kThirdDate, kThirdTime}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(typed && adding);
  }
  CWnd* instrument = GetDlgItem(kInstrument);
  // InitForm disables the instrument of an existing trade, so the option fields stay closed there
  // even when the record is an option.
  const bool option = instrument && instrument->IsWindowEnabled() &&
                      MC::ComboText(this, kInstrument) == LoadResText(T::kOptions);
  for (int id : {kOptionBox, kOpenClose, kCoverUncover}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(option);
  }
}

void CTradeMaintView::OnEnablingChanged() { UpdateEnabling(); }

// Runs when the symbol box loses the focus, when an entry is picked, on a change of instrument and
// on Enter in the box. The old quote is dropped first, since OnSave would otherwise take its
// option attributes for the new symbol.
void CTradeMaintView::OnSymbolChosen() {
  m_quoted.reset();
  if (m_frame) m_frame->RequestQuote(true);
}

void CTradeMaintView::OnInstrumentChanged() {
  UpdateEnabling();
  OnSymbolChosen();
}

// Trimmed and in upper case, the same shape STradeMaintForm::Trim gives the symbol of a save.
CString CTradeMaintView::GetSymbolText() {
  CString symbol = MC::ComboText(this, kSymbol);
  symbol.Trim();
  return symbol.MakeUpper();
}

char CTradeMaintView::GetInstrumentCode() {
  return InstrumentOfText(MC::ComboText(this, kInstrument));
}

// Lends the order windows' key handling to the quantity box alone, with the other fields left
// unset. Nothing is translated while the box is missing or disabled.
bool CTradeMaintView::TranslateQtyKey(const MSG& msg) {
  if (!m_qty.GetSafeHwnd() || !m_qty.IsWindowEnabled()) return false;
  SOrderFieldKeys fields;
  fields.quantity = &m_qty;
  return TranslateOrderFieldKey(msg, fields, nullptr);
}

// Stores the attributes whatever the item is. OnSave sorts them out later: it passes them on only
// when putCall is not 0.
void CTradeMaintView::TakeQuotedOption(const CQuoteItem& item) {
  SOptionSymbol option;
  option.underlying = item.Underlying;
  option.maturity = item.ExpirationDate.Get();
  option.putCall = item.PutCall;
  option.strike = item.StrikePrice();
  m_quoted = option;
}

// Prime and CNS exclude each other, and each handler clears the other's box; both may be off.
// CheckDlgButton raises no click, so the two handlers do not call each other.
void CTradeMaintView::OnPrimeClicked() {
  if (IsDlgButtonChecked(kPrime) == BST_CHECKED) CheckDlgButton(kCns, BST_UNCHECKED);
}

void CTradeMaintView::OnCnsClicked() {
  if (IsDlgButtonChecked(kCns) == BST_CHECKED) CheckDlgButton(kPrime, BST_UNCHECKED);
}

// Checking the box picks the carded destination if it validates for the current instrument, else
// it leaves no destination selected, so that the user has to choose. Clearing the box keeps the
// destination as it is.
void CTradeMaintView::OnCardedClicked() {
  if (IsDlgButtonChecked(kCarded) == BST_CHECKED) {
    const CString carded = LoadResText(kTextCardedDest);
    // Without an instrument code the destination is validated as for 'E'. An answer other than the
    // very name asked for counts as not valid.
    const char instrument = InstrumentOfText(MC::ComboText(this, kInstrument));
    const bool valid = HasGlobal() && StationDests().ValidateDestName(
                                          carded, instrument ? instrument : 'E') == carded;
    auto* dests = static_cast<CComboBox*>(GetDlgItem(kDest));
    if (dests) dests->SetCurSel(valid ? dests->FindStringExact(-1, carded) : -1);
  }
  UpdateEnabling();
}

void CTradeMaintView::OnClose() {
  // Posted and not sent, so that the button's own handler has returned before the frame acts on
  // the close and this view goes away.
  if (m_frame) m_frame->PostMessage(WM_COMMAND, CTradeMaintFrame::kCmdClose, 0);
}

void CTradeMaintView::Warn(UINT text, int focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  // Set after the box is gone, because a closing message box gives the focus back to where it was.
  if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
}

// The action is taken over from the snapshot, as choosing another one does not alter the trade.
// The remaining fields are compared exactly, one by one. With the current-time box on, the form
// counts as changed without a comparison.
bool CTradeMaintView::IsUnchanged(const STradeMaintForm& form) const {
  if (form.currentTime) return false;
  STradeMaintForm current = form;
  current.action = m_snapshot.action;
  current.actionIndex = m_snapshot.actionIndex;
  return current == m_snapshot;
}

// Goes from the checks to the questions, then to the test for changes, and only then builds and
// sends. A return on the way leaves the form as typed, so the user can correct it and save again.
void CTradeMaintView::OnSave() {
  if (m_frame) m_frame->SetStatusText(LoadResText(kTextReady));
  STradeMaintForm form = ReadForm();
  form.Trim();
  if (const auto check = CheckTradeMaintForm(form)) {
    Warn(check->text, check->focus);
    return;
  }
  // The first letter stands for the action: A, C or D. The action texts in the resources must
  // therefore begin with these letters.
  const char action = form.action.IsEmpty() ? 0 : form.action.GetAt(0);
  CWndGuard guard(this);
  // A delete is confirmed whatever the settings say; an add or a change is confirmed only with
  // TradeMaintCfrm on.
  if (action == 'D') {
    if (XMessageBox(GetSafeHwnd(), LoadResText(kTextConfirmDelete), LoadResText(kTextCaption),
                    MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
      return;
    }
  } else if (HasGlobal() && StationSettings().Misc.TradeMaintCfrm) {
    const CString question = FormatResText(
        kTextConfirm, LoadResText(action == 'C' ? kTextChanging : kTextAdding).GetString());
    if (XMessageBox(GetSafeHwnd(), question, LoadResText(kTextCaption), MB_YESNO | MB_ICONQUESTION,
                    nullptr) != IDYES) {
      return;
    }
  }
  // The window may have been closed while a question was up, and what follows uses its members and
  // controls.
  if (!guard.IsAlive()) return;
  if (action == 'C' && IsUnchanged(form)) {
    Warn(kTextUnchanged, kAction);
    return;
  }
  CTradeMaintRqstMsg request;
  // The loaded record goes in first and the form's values after it, so the form wins wherever both
  // set a field. A new trade starts from an empty request.
  if (m_loaded) CMsgConversions::TradeRecordToMaintRqst(&request, m_loaded.get());
  // Only an option's quote has attributes to give.
  const SOptionSymbol* quoted = m_quoted && m_quoted->putCall != 0 ? &*m_quoted : nullptr;
  // BuildContraText is more than a getter: it moves the used entries to the top of their lists, so
  // it has to run before SaveContraLists. The record is null for a new trade.
  BuildTradeMaintRqst(form, m_loaded.get(), BuildContraText(), GetCurrentDateTimeText(), request,
                      quoted);
  if (HasGlobal() && StationSession().HasMainConnection() && m_frame) {
    CStationSession& session = StationSession();
    // Has to come first, since the origin's host and address are copied from the source fields
    // that it fills.
    session.StampFromMainConnection(request);
    request.OriginPid = OriginId();
    request.OriginHostName = request.SourceHostName.Get();
    request.OriginIp = request.SourceIp.Get();
    request.SourceThreadId = m_frame->GetWireId();
    session.SendToServer(&request);
  }
  m_symbol.AddStringToHistory();
  if (auto* acronyms = static_cast<CComboBox*>(GetDlgItem(kAcronym))) {
    CStationWindows::ComboMoveToTop(acronyms, form.acronym);
  }
  SaveContraLists();
  // Clears the form for the next trade after an add. After a change or a delete it returns at
  // once, and the trade stays on display.
  OnNewTrade();
}

void CTradeMaintView::OnNewTrade() {
  const CString action = MC::ComboText(this, kAction);
  if (action.IsEmpty() || action.GetAt(0) != 'A') return;
  if (m_frame) m_frame->SetStatusText(LoadResText(kTextReady));
  // A fresh form has empty texts, zero quantities and side index -1; writing it wipes the last
  // trade before the saved defaults go on top.
  STradeMaintForm f;
  f.station = OriginId();
  f.commName = LoadResText(T::kNoCommission);
  f.instrument = LoadResText(T::kEquities);
  WriteForm(f);
  // Clears these three outright, whatever the blank texts did to them; the station is chosen again
  // just below.
  for (int id : {kAccount, kDest, kStation}) static_cast<CComboBox*>(GetDlgItem(id))->SetCurSel(-1);
  MC::SelectText(this, kStation, OriginId());
  MC::SelectText(this, kInstrument, f.instrument);
  static_cast<CComboBox*>(GetDlgItem(kAction))->SetCurSel(0);
  // Must follow the clearing: it starts from what the controls show, so a value left over from the
  // last trade would pass for a default.
  LoadDefaults();
  UpdateEnabling();
  if (CWnd* action = GetDlgItem(kAction)) action->SetFocus();
}

// Decides whether an Enter saves, and returns false to leave the key to the caller. The keypad's
// Enter saves only with TransmitKey on, Ctrl+Enter saves regardless of these settings, and a plain
// Enter follows EnterXmit.
bool CTradeMaintView::OnEnterKey(const MSG* msg) {
  if (!HasGlobal()) return false;
  const auto& misc = StationSettings().Misc;
  // Bit 24 of a key message marks an extended key, which for Enter means the one on the keypad.
  const bool keypad = (msg->lParam & (1 << 24)) != 0;
  if (keypad) {
    if (!misc.TransmitKey) return false;
    OnSave();
    return true;
  }
  if (GetKeyState(VK_CONTROL) < 0) {
    OnSave();
    return true;
  }
  CWnd* symbol = GetDlgItem(kSymbol);
  CWnd* focus = GetFocus();
  // The focus normally sits in the edit inside the combo, a child window, so comparing with the
  // combo alone would miss it.
  const bool inSymbol = symbol && focus && (focus == symbol || symbol->IsChild(focus));
  // EnterXmitSymbol exempts the symbol box: with both switches on, Enter there asks for a quote,
  // while in other fields it saves. With EnterXmit off, the symbol box still asks for a quote and
  // the other fields get false.
  if (!misc.EnterXmit || (misc.EnterXmitSymbol && inSymbol)) {
    // In the symbol box Enter asks for the symbol's quote.
    if (!inSymbol) return false;
    OnSymbolChosen();
    return true;
  }
  OnSave();
  return true;
}

// ---- Contra lists and defaults

void CTradeMaintView::LoadContraLists() {
  // The source of the list (two switches and a path) belongs to the layout, while the remembered
  // entries are in the global file.
  const CSettingsSection layout(LayoutFile(), CTradeMaintFrame::kSection);
  m_loadContra = layout.Switch("LoadContra", false);
  m_fileOneField = layout.Switch("FileOneField", false);
  m_contraPath = layout.Text("ContraFile", "").LeftWhole(1023);
  // This also runs again after a change of settings, so codes and entries of the former source
  // must go first.
  m_contraCodes.clear();
  for (int id : kContraControls) {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id))) combo->ResetContent();
  }
  const CSettingsSection global(GlobalFile(), CTradeMaintFrame::kSection);
  auto* contras = static_cast<CComboBox*>(GetDlgItem(kContra));
  if (m_loadContra) {
    std::vector<int> skipped;
    for (const SContraEntry& entry : ReadContraFile(m_contraPath, m_fileOneField, &skipped)) {
      if (contras) contras->AddString(entry.display);
      // The user picks the display text and the map gives the code to send. The line "ab,alpha" is
      // listed as "ALPHA" and maps to "AB". If two lines share a display text, the later code
      // replaces the earlier one.
      if (!m_fileOneField) m_contraCodes[entry.display] = entry.code;
    }
    if (!skipped.empty() && HasGlobal()) {
      StationSession().WriteLog(FormatResText(kTextContraLinesSkipped, m_contraPath.GetString(),
                                              static_cast<int>(skipped.size())));
    }
  } else if (contras) {
    for (const CString& entry : SplitCommaList(global.Text("Contra", "")))
      contras->AddString(entry);
  }
  // Starts at 1, because the contra itself was filled above. Firm, badge and acknowledgement come
  // from the global file whichever source the contra has.
  for (int i = 1; i < 4; ++i) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kContraControls[i]));
    for (const CString& entry : SplitCommaList(global.Text(kContraKeys[i], ""))) {
      if (combo) combo->AddString(entry);
    }
  }
}

// Writes the entries in their present order, so those that BuildContraText has just moved to the
// top come first at the next start.
void CTradeMaintView::SaveContraLists() {
  const CSettingsSection global(GlobalFile(), CTradeMaintFrame::kSection);
  for (int i = 0; i < 4; ++i) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kContraControls[i]));
    if (!combo) continue;
    std::vector<CString> entries;
    for (int item = 0; item < combo->GetCount(); ++item) {
      CString text;
      combo->GetLBText(item, text);
      entries.push_back(text);
    }
    global.SetText(kContraKeys[i], JoinCommaList(entries));
  }
}

CString CTradeMaintView::BuildContraText() {
  std::array<CString, 4> parts;
  for (int i = 0; i < 4; ++i) {
    parts[i] = MC::ComboText(this, kContraControls[i]);
    parts[i].Trim();
  }
  // With a file of codes, the contra box alone decides. A known display text gives its code; for
  // any other text the loaded record's contra is sent on as it was, or an empty one for a new
  // trade.
  if (m_loadContra && !m_fileOneField) {
    const auto found = m_contraCodes.find(parts[0]);
    if (found != m_contraCodes.end()) return found->second;
    return m_loaded ? m_loaded->Contra : CString();
  }
  for (int i = 0; i < 4; ++i) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kContraControls[i]));
    // Empty parts are left out, so that no blank entry gets into the remembered lists.
    if (combo && !parts[i].IsEmpty()) CStationWindows::ComboMoveToTop(combo, parts[i]);
  }
  return JoinContra(IsDlgButtonChecked(kCarded) == BST_CHECKED, parts);
}

// Lays the saved values over what the controls show: the boxes from the layout file, then the
// contra parts and the other fields from the global file. Whatever the saved lines do not reach
// keeps its present value.
void CTradeMaintView::LoadDefaults() {
  const CSettingsSection layout(LayoutFile(), CTradeMaintFrame::kSection);
  STradeMaintForm f = ReadForm();
  for (const auto& box : kTradeMaintBoxes) f.*box.field = layout.Switch(box.key, box.fallback);
  const CSettingsSection global(GlobalFile(), CTradeMaintFrame::kSection);
  // This key and the one below must be spelled the same in OnSaveDefaults, or saved values would
  // not be found again.
  SplitContra(global.Text("ContraDefauts", "").LeftWhole(1023), f.contra);
  ParseOtherDefaults(global.Text("OtherDefauts", "").LeftWhole(2047), f);
  if (f.instrument.IsEmpty()) f.instrument = LoadResText(T::kEquities);
  MC::AddIfMissing(this, kCommName, f.commName);
  MC::AddIfMissing(this, kStation, f.station);
  WriteForm(f);
  // Comes after WriteForm, which sets the pickers too. A new trade thus starts at the present time
  // and not at a saved one.
  SetNow();
  if (auto* acronyms = static_cast<CComboBox*>(GetDlgItem(kAcronym))) {
    if (!f.acronym.IsEmpty()) CStationWindows::ComboMoveToTop(acronyms, f.acronym);
  }
  UpdateEnabling();
}

void CTradeMaintView::OnSaveDefaults() {
  const STradeMaintForm f = ReadForm();
  const CSettingsSection layout(LayoutFile(), CTradeMaintFrame::kSection);
  for (const auto& box : kTradeMaintBoxes) layout.SetSwitch(box.key, f.*box.field);
  const CSettingsSection global(GlobalFile(), CTradeMaintFrame::kSection);
  // Joined as if carded whatever the box says, so that all four parts are kept and each can be
  // told by its position when LoadDefaults splits them.
  global.SetText("ContraDefauts", JoinContra(true, f.contra));
  global.SetText("OtherDefauts", FormatOtherDefaults(f));
  XMessageBox(GetSafeHwnd(), LoadResText(kTextDefaultsSaved), LoadResText(kTextCaption),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

void CTradeMaintView::OnContraSettings() {
  if (!HasGlobal()) return;
  CTradeMaintSettingsDlg dialog(this);
  dialog.loadContra = m_loadContra;
  dialog.fileOneField = m_fileOneField;
  dialog.contraPath = m_contraPath;
  CWndGuard guard(this);
  // A cancel writes nothing. The guard covers the case that this view went away while the dialog
  // was open, as its members are used below.
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  const CSettingsSection layout(LayoutFile(), CTradeMaintFrame::kSection);
  layout.SetInt("LoadContra", dialog.loadContra ? 1 : 0);
  layout.SetInt("FileOneField", dialog.fileOneField ? 1 : 0);
  layout.SetText("ContraFile", dialog.contraPath);
  // Reads back what was just written, so that the switches, the path, the code map and the lists
  // change together.
  LoadContraLists();
}
