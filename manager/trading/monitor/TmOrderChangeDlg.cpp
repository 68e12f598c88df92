/*
 * Runs the edit of one working order: the opener fills `values`, takes a snapshot of it and reads
 * it back after OK. OnInitDialog creates the price box, sets the steps and lists, and only then
 * puts the values into the controls. While the dialog is open, idle messages reach the OnUpdate
 * handlers, which grey controls and change labels to suit the chosen type, price and instrument.
 * OnSend has ValidateChange read the controls back and check them against the snapshot, and ends
 * the dialog only if that passes. Without a station, the rights count as missing.
 */
#include "manager/trading/monitor/TmOrderChangeDlg.h"

#include <cstdlib>

#include "guilib/GuiHelpers.h"
#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// Ids of resource texts. Several of them are list entries that are later compared with the text in
// a box, so editing such a text changes both what is shown and what is recognised.
constexpr UINT kChgTextWholeQty = 3537;
constexpr UINT kChgTextNoType = 2701;
constexpr UINT kChgTextNoTypeEntry = 2681;
constexpr UINT kChgTextStop = 2823;
constexpr UINT kChgTextStopLimit = 2712;
constexpr UINT kChgTextSStop = 2824;
constexpr UINT kChgTextSStopLimit = 2713;
constexpr UINT kChgTextTrailing = 2714;
constexpr UINT kChgTextOnClose = 3064;
constexpr UINT kChgTextMarket = 2879;
constexpr UINT kChgTextMarketOnClose = 3063;
constexpr UINT kChgTextMarketToLimit = 3065;
constexpr UINT kChgTextGtd = 5720;
constexpr UINT kChgTextBuy = 2709;
constexpr UINT kChgTextSell = 2710;
constexpr UINT kChgTextBadQty = 2893;
constexpr UINT kChgTextQtyNotAboveFilled = 3976;
constexpr UINT kChgTextNegativeDisplay = 3977;
constexpr UINT kChgTextBadPrice = 2903;
constexpr UINT kChgTextNoTif = 2905;
constexpr UINT kChgTextGtdRefused = 5753;
constexpr UINT kChgTextNoStop = 3978;
constexpr UINT kChgTextBadTrailAmt = 3517;
constexpr UINT kChgTextBadTrailInc = 3518;
constexpr UINT kChgTextNothingChanged = 3979;
constexpr UINT kChgTextCaption = 3980;
constexpr UINT kChgTextPriceLabel = 2898;
constexpr UINT kChgTextOffsetLabel = 2909;
constexpr UINT kChgTextStopLabel = 3982;
constexpr UINT kChgTextIncrementLabel = 3981;
// Station rights and order flags the dialog reads.
constexpr std::uint32_t kChgServerStopRight = 0x100;
constexpr std::uint32_t kChgTrailingRight = 0x10000;
constexpr std::uint32_t kChgGtdRight = 0x8;
constexpr int kChgFlagServerStop = 0x4;
constexpr int kChgFlagNotChangeable = 0x8;
constexpr int kChgFlagTrailingStop = 0x20000;
constexpr int kChgFlag2NetPrice = 0x8;
// Half of the spin range 0 to 32767, rounded down.
constexpr int kChgSpinMiddle = 16383;

// A price text holds a price character: a bracket, a digit or the decimal separator.
bool TmChangeHasPriceCharacter(const CString& text) {
  const char separator = GetDisplaySeparators().decimal;
  // With this test "12.5" and "(3)" count as prices, while an empty text or a word without digits
  // does not. One digit anywhere is enough.
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '(' || c == ')' || c == separator || (c >= '0' && c <= '9')) return true;
  }
  return false;
}

CString TmChangeTrimmed(CString text) {
  text.Trim();
  return text;
}

// Reduces the spin's delta to a single step: an accelerated delta of 5 still gives 1, and -5 gives
// -1. How far a step goes is left to the edit field.
int TmSpinDirection(NMHDR* header) {
  return reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1;
}

}  // namespace

// --- The values ----------------------------------------------------------------------------------

bool STmOrderChange::SamePrice(const CString& a, const CString& b) {
  if (a == b) return true;
  const double x = StringToDouble(a);
  const double y = StringToDouble(b);
  // By value "1.50" and "1.5" match. The test for above 0 keeps two different texts that both read
  // as 0 from passing as one price.
  if (x == y && x > 0) return true;
  // Only the exact text "0" equals an empty price; "0.00" against an empty text counts as a
  // change.
  return (a == "0" && b.IsEmpty()) || (b == "0" && a.IsEmpty());
}

bool STmOrderChange::SameButQty(const STmOrderChange& before) const {
  // The display quantity counts as a change, but sendDisplayQty and the order flags take no part.
  // Stop prices are compared as numbers, so "10" and "10.0" are the same, while the account and
  // the type must match letter for letter.
  return SamePrice(priceText, before.priceText) && displayQty == before.displayQty &&
         tifText == before.tifText &&
         // Outside GTD the date only follows the clock: it is no change of the order.
         (tifText != "GTD" || goodTilDate == before.goodTilDate) && account == before.account &&
         allOrNone == before.allOrNone && doNotIncrease == before.doNotIncrease &&
         doNotReduce == before.doNotReduce && typeText == before.typeText &&
         trailAmt == before.trailAmt && trailInc == before.trailInc &&
         trailing == before.trailing &&
         StringToDouble(stopPriceText) == StringToDouble(before.stopPriceText);
}

// --- The dialog ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTmOrderChangeDlg, CDialog)
ON_BN_CLICKED(CTmOrderChangeDlg::kSendId, OnSend)
ON_CBN_SELENDOK(CTmOrderChangeDlg::kTypeId, OnTypeChosen)
ON_CBN_SELENDOK(CTmOrderChangeDlg::kTifId, OnTifChosen)
ON_NOTIFY(UDN_DELTAPOS, CTmOrderChangeDlg::kQtySpinId, OnQtySpin)
ON_NOTIFY(UDN_DELTAPOS, CTmOrderChangeDlg::kStopSpinId, OnStopSpin)
ON_NOTIFY(UDN_DELTAPOS, CTmOrderChangeDlg::kTrailAmtSpinId, OnTrailAmtSpin)
ON_NOTIFY(UDN_DELTAPOS, CTmOrderChangeDlg::kTrailIncSpinId, OnTrailIncSpin)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTypeId, OnUpdateType)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kStopId, OnUpdateStop)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kStopSpinId, OnUpdateStop)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailingId, OnUpdateTrailing)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailAmtId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailIncId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailAmtSpinId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailIncSpinId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailAmtLabelId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kTrailIncLabelId, OnUpdateTrailAmounts)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kPriceLabelId, OnUpdatePriceLabel)
ON_UPDATE_COMMAND_UI(CTmOrderChangeDlg::kStopLabelId, OnUpdateStopLabel)
END_MESSAGE_MAP()

CTmOrderChangeDlg::CTmOrderChangeDlg(int openMode, CPoint& place, CWnd* parent)
    : CDialog(kTemplate, parent),
      m_station(HasGlobal()),
      m_openMode(openMode),
      m_place(place),
      m_sideBrush(m_sideColour) {}

CTmOrderChangeDlg::~CTmOrderChangeDlg() = default;

// Binds the controls first, then moves the values in the direction the caller chose. The price and
// the displayed quantity do not pass through here: OnInitDialog writes them and ValidateChange
// reads them, so a change in how they are kept has to be made in both.
void CTmOrderChangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kSymbolId, m_symbolField);
  DDX_Control(dx, kAccountId, m_accountField);
  DDX_Control(dx, kDestId, m_destField);
  DDX_Control(dx, kSideId, m_sideField);
  DDX_Control(dx, kLeavesId, m_leavesField);
  DDX_Control(dx, kQtyId, m_qtyField);
  DDX_Control(dx, kQtySpinId, m_qtySpin);
  DDX_Control(dx, kDisplayId, m_displayBox);
  DDX_Control(dx, kTypeId, m_typeBox);
  DDX_Control(dx, kStopId, m_stopField);
  DDX_Control(dx, kStopSpinId, m_stopSpin);
  DDX_Control(dx, kTifId, m_tifBox);
  DDX_Control(dx, kDateId, m_dateControl);
  DDX_Control(dx, kTrailAmtId, m_trailAmtField);
  DDX_Control(dx, kTrailAmtSpinId, m_trailAmtSpin);
  DDX_Control(dx, kTrailIncId, m_trailIncField);
  DDX_Control(dx, kTrailIncSpinId, m_trailIncSpin);
  DDX_Text(dx, kSymbolId, values.symbol);
  DDX_Text(dx, kAccountId, values.account);
  DDX_Text(dx, kDestId, values.destination);
  DDX_Text(dx, kSideId, values.sideText);
  DDX_Text(dx, kLeavesId, values.leavesQty);
  DDX_Text(dx, kQtyId, values.qty);
  DDX_CBString(dx, kTypeId, values.typeText);
  DDX_Text(dx, kStopId, values.stopPriceText);
  DDX_CBString(dx, kTifId, values.tifText);
  // The date means something only where the station may send good-till-date orders.
  if (GtdAllowed()) {
    // The control exchanges a CTime while `values` keeps an OrvTime, so the date goes through a
    // local in both directions.
    CTime date(values.goodTilDate);
    DDX_DateTimeCtrl(dx, kDateId, date);
    values.goodTilDate = date.GetTime();
  }
  DDX_Check(dx, kAllOrNoneId, values.allOrNone);
  DDX_Check(dx, kNoIncreaseId, values.doNotIncrease);
  DDX_Check(dx, kNoReduceId, values.doNotReduce);
  DDX_Check(dx, kTrailingId, values.trailing);
  DDX_Text(dx, kTrailAmtId, values.trailAmt);
  DDX_Text(dx, kTrailIncId, values.trailInc);
}

// The station is tested first, so the configuration is not read without one. The same answer
// decides whether the date is transferred, shown and offered in the lists, which keeps these in
// step.
bool CTmOrderChangeDlg::GtdAllowed() const {
  return m_station && (StationConfig().Options & kChgGtdRight) != 0;
}

bool CTmOrderChangeDlg::TrailingAllowed() const {
  return m_station && (StationConfig().Features & kChgTrailingRight) != 0;
}

// Moves the stored date and the control to the present time and greys the control. SameButQty
// ignores the date outside GTD, so the moving clock does not make the order look changed.
void CTmOrderChangeDlg::KeepDateNow() {
  values.goodTilDate = CTime::GetCurrentTime().GetTime();
  const CTime now(values.goodTilDate);
  m_dateControl.SetTime(&now);
  m_dateControl.EnableWindow(FALSE);
}

// Sets how far one step moves each field and what range it may take, by instrument. Without a
// station, or for another instrument, the steps stay 0. The price box must already exist, because
// its edit is set up here too.
void CTmOrderChangeDlg::SetUpIncrements() {
  int qtyStep = 0;
  int minQty = 100;
  double steps[4] = {0, 0, 0, 0};
  if (m_station) {
    const auto& general = StationSettings().VurGeneral;
    const CString& sym = values.symbol;
    switch (values.instrument) {
      case 'E':
      case 'X': {
        // A known round lot sets both the step and the minimum: a lot of 10 gives 10 and 10. With
        // a lot of 0 the step comes from the settings and the minimum stays 100.
        const int lot = StationSymbols().GetSymbolRoundLot(sym);
        qtyStep = lot > 0 ? lot : general.QtyInc;
        if (lot > 0) minQty = lot;
        // The order is plain, LR, shift, then shift with LR. The four setter calls at the end of
        // this method rely on it.
        const double settings[4] = {general.PriceInc, general.PriceIncLR, general.PriceIncShift,
                                    general.PriceIncLRShift};
        for (int i = 0; i < 4; ++i) steps[i] = StationDests().GetTickSize(sym, settings[i]);
        break;
      }
      case 'F':
        qtyStep = general.QtyInc;
        // All four steps get the same value here, so shift and LR make no difference for this
        // instrument.
        for (double& step : steps) step = StationSymbols().GetFuturesRootValue(sym);
        break;
      case 'O':
        qtyStep = general.OptQtyInc;
        steps[0] = general.OptPriceInc;
        steps[1] = general.OptPriceIncLR;
        steps[2] = general.OptPriceIncShift;
        steps[3] = general.OptPriceIncLRShift;
        break;
      default:
        break;
    }
  }
  for (CDoubleEdit* edit : {&m_trailAmtField, &m_trailIncField}) {
    edit->SetNegative(false);
    edit->SetPrecision(6);
    edit->SetIncAmt(steps[0]);
  }
  for (CSpinButtonCtrl* spin : {&m_qtySpin, &m_stopSpin, &m_trailAmtSpin, &m_trailIncSpin}) {
    // The position carries no value: the spin handlers use only the direction of a click. It
    // starts in mid-range so that both directions are open.
    spin->SetRange32(0, 32767);
    spin->SetPos32(kChgSpinMiddle);
  }
  m_qtyField.SetIncAmt(qtyStep);
  m_qtyField.SetMinMax(minQty, 2147483647);
  m_displayBox.GetEdit().SetIncAmt(qtyStep);
  m_displayBox.GetEdit().SetArrows(true);
  m_displayBox.GetEdit().SetMinMax(0, 2147483647);
  m_displayBox.ResetContent();
  // The whole-quantity text is the only entry and so has index 0, which OnInitDialog selects.
  m_displayBox.AddString(LoadResText(kChgTextWholeQty));
  // The price and the stop price may go below zero only on an order with the net price flag.
  const bool negative = (values.orderFlags2 & kChgFlag2NetPrice) != 0;
  for (CPriceEdit* edit : {&m_priceBox.GetCombo().GetEdit(), &m_stopField}) {
    edit->SetIncAmt(steps[0]);
    edit->SetIncAmtLR(steps[1]);
    edit->SetShiftIncAmt(steps[2]);
    edit->SetShiftIncAmtLR(steps[3]);
    edit->SetDecimal(true);
    edit->SetNegative(negative);
  }
}

// Chooses the entries from the station's rights, the order's flags and the symbol, so `values` has
// to be filled before this runs.
void CTmOrderChangeDlg::FillLists() {
  const std::uint32_t features = m_station ? StationConfig().Features : 0;
  // A server stop needs the station's right, a session in that mode, the order's own flag and no
  // not-changeable flag. Order flags of 0x4 pass the last two tests, 0xC fails. The right is 0
  // without a station, so the session is not asked then.
  const bool sStop = (features & kChgServerStopRight) != 0 && m_station &&
                     StationSession().IsServerStop() &&
                     (values.orderFlags & kChgFlagServerStop) != 0 &&
                     (values.orderFlags & kChgFlagNotChangeable) == 0;
  // The trailing stop follows the same pattern without the session test: order flags of 0x20000
  // pass, 0x20008 fail.
  const bool tStop = (features & kChgTrailingRight) != 0 &&
                     (values.orderFlags & kChgFlagTrailingStop) != 0 &&
                     (values.orderFlags & kChgFlagNotChangeable) == 0;
  // Station type L has DAY as its only time in force, and its type list stays empty unless the
  // order qualifies for a server stop.
  if (m_station && StationSession().GetStationType() == 'L') {
    m_typeBox.ResetContent();
    if (sStop) m_typeBox.AddString(LoadResText(kChgTextSStop));
    m_tifBox.ResetContent();
    m_tifBox.AddString("DAY");
  } else {
    m_typeBox.Fill(sStop, sStop, tStop, !sStop && tStop);
    // FUNARI is offered only when neither stop kind is, and only for a Japanese symbol.
    if (!sStop && !tStop && m_station && StationSymbols().IsJapanSymbol(values.symbol, true)) {
      m_typeBox.AddString("FUNARI");
    }
    m_tifBox.Fill();
    if (GtdAllowed()) m_tifBox.AddString(LoadResText(kChgTextGtd));
  }
  CPriceCombo& prices = m_priceBox.GetCombo();
  // A net price order gets just these two word prices in place of the usual list.
  if ((values.orderFlags2 & kChgFlag2NetPrice) != 0) {
    prices.ResetContent();
    prices.AddString(LoadResText(kChgTextMarket));
    prices.AddString(LoadResText(kChgTextMarketOnClose));
  } else {
    prices.Fill(true, true);
    if (GtdAllowed()) {
      prices.AddString(LoadResText(kChgTextMarketToLimit));
      prices.AddString(LoadResText(kChgTextOnClose));
    }
  }
}

BOOL CTmOrderChangeDlg::OnInitDialog() {
  // The base call binds the controls through DoDataExchange, so nothing above it may use them.
  CDialog::OnInitDialog();
  if (m_place.x < 0 || m_place.y < 0) {
    CenterWindow();
  } else {
    SetWindowPos(static_cast<const CWnd*>(nullptr), m_place.x, m_place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  }
  // The price box takes the spot of a placeholder control and goes right behind the quantity field
  // in the window order, which is also the tab order. It must be created before SetUpIncrements
  // and FillLists, since both work on it.
  m_priceBox.CreateInPlaceOf(this, kPricePlaceId, kPriceId);
  m_priceBox.SetWindowPos(&m_qtyField, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetUpIncrements();
  if (!GtdAllowed()) {
    m_dateControl.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(kDateLabelId)) label->ShowWindow(SW_HIDE);
  } else if (values.tifText != "GTD") {
    // Set before UpdateData, so that the greyed control shows the present time and not a stale
    // date.
    values.goodTilDate = CTime::GetCurrentTime().GetTime();
  }
  FillLists();
  // The lists have their final contents by now; filling them after this transfer could lose the
  // texts it writes.
  UpdateData(FALSE);
  // An empty text would pick the lists' first entries: only an exact text is selected.
  m_typeBox.SetCurSel(values.typeText.IsEmpty() ? -1
                                                : m_typeBox.FindStringExact(-1, values.typeText));
  m_tifBox.SetCurSel(values.tifText.IsEmpty() ? -1 : m_tifBox.FindStringExact(-1, values.tifText));
  if (GtdAllowed()) {
    if (values.tifText == "GTD") {
      m_dateControl.EnableWindow(TRUE);
    } else {
      m_dateControl.EnableWindow(FALSE);
    }
  }
  // This has to follow the block above, which may have enabled the date: a net price order ends
  // with it greyed even under GTD.
  if ((values.orderFlags2 & kChgFlag2NetPrice) != 0) {
    for (int id : {kTifId, kAllOrNoneId, kNoIncreaseId, kNoReduceId, kDateId}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
  }
  // The word may stand anywhere in the side text, and the buy text is tried first. A side that
  // matches neither is shown in purple.
  if (values.sideText.Find(LoadResText(kChgTextBuy)) >= 0) {
    m_sideColour = RGB(0, 0, 255);
  } else if (values.sideText.Find(LoadResText(kChgTextSell)) >= 0) {
    m_sideColour = RGB(255, 0, 0);
  } else {
    m_sideColour = RGB(192, 0, 192);
  }
  // The constructor already gave this object a brush, which must be released before a new one is
  // created in it.
  m_sideBrush.DeleteObject();
  m_sideBrush.CreateSolidBrush(m_sideColour);
  // A quantity of 500 with a display of 500 selects the whole-quantity entry; a display of 100 is
  // written as the number "100".
  if (values.displayQty == values.qty) {
    m_displayBox.SetCurSel(0);
  } else {
    CString display;
    display.Format("%d", values.displayQty);
    m_displayBox.SetWindowText(display);
  }
  CPriceCombo& prices = m_priceBox.GetCombo();
  // A price that equals a list entry is selected as that entry; any other price goes into the edit
  // as typed text.
  const int listed = values.priceText.IsEmpty() ? -1 : prices.FindStringExact(-1, values.priceText);
  if (listed >= 0) {
    prices.SetCurSel(listed);
  } else {
    prices.SetWindowText(values.priceText);
  }
  EnableToolTips(TRUE);
  if (m_openMode == 1) {
    prices.SetFocus();
    // FALSE tells the dialog manager to leave the focus where it was just set; TRUE would move it
    // to the first control.
    return FALSE;
  }
  return TRUE;
}

// --- Reading the controls ------------------------------------------------------------------------

CString CTmOrderChangeDlg::PriceBoxText() {
  CString text;
  // The price box is created only in OnInitDialog, so a command that arrives earlier finds no
  // window and gets an empty text.
  if (m_priceBox.GetSafeHwnd()) m_priceBox.GetCombo().GetWindowText(text);
  return TmChangeTrimmed(text);
}

CString CTmOrderChangeDlg::TypeBoxText() const {
  CString text;
  if (m_typeBox.GetSafeHwnd()) m_typeBox.GetWindowText(text);
  return text;
}

// The trailing type counts as well, because the stop field then holds its increment, as
// OnUpdateStopLabel shows.
bool CTmOrderChangeDlg::IsStopTypeChosen() const {
  const CString type = TypeBoxText();
  return type == LoadResText(kChgTextStopLimit) || type == LoadResText(kChgTextSStopLimit) ||
         type == LoadResText(kChgTextTrailing);
}

bool CTmOrderChangeDlg::IsTrailingType() const {
  return TypeBoxText() == LoadResText(kChgTextTrailing);
}

// --- Reactions -----------------------------------------------------------------------------------

void CTmOrderChangeDlg::OnTypeChosen() {
  // A stop price left over from the earlier type would otherwise stay in the greyed field and be
  // read on Send.
  if (!IsStopTypeChosen()) m_stopField.SetWindowText("");
  m_stopField.EnableWindow(IsStopTypeChosen());
}

void CTmOrderChangeDlg::OnTifChosen() {
  CString tif;
  m_tifBox.GetWindowText(tif);
  // The entry's text comes from the resources, while ValidateChange and SameButQty test for the
  // literal "GTD". The two must stay equal.
  if (tif == LoadResText(kChgTextGtd)) {
    m_dateControl.EnableWindow(TRUE);
  } else {
    KeepDateNow();
  }
}

BOOL CTmOrderChangeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<WORD>(LOWORD(wParam));
  // An lParam of 0 marks a menu or accelerator command, such as those PreTranslateMessage
  // produces, as opposed to a control's notification. The command still goes on to the base class
  // afterwards.
  if (lParam == 0 && m_station) {
    const CHotKeyTable& keys = StationHotKeys();
    const CHotKeyRow* row = keys.FindCommandRow(id);
    if (row && row->Category == CHotKeyRow::kCategoryWindow &&
        row->Action == hotkeys::kActionFocusQuantity) {
      m_qtyField.SetFocus();
    }
  }
  // A price picked from the price box's list: a word price takes no stop.
  if (id == kPriceId && HIWORD(wParam) == CBN_SELENDOK &&
      !TmChangeHasPriceCharacter(PriceBoxText())) {
    // With no type selected, the next idle pass greys the stop field as well, and OnUpdateType
    // keeps the type box grey while the word price stands.
    m_typeBox.SetCurSel(-1);
    m_stopField.SetWindowText("");
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTmOrderChangeDlg::OnQtySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A missing station or a setting of 0 or less falls back to 1000.
  const int toOpen = m_station && StationSettings().VurGeneral.QtyToOpen > 0
                         ? StationSettings().VurGeneral.QtyToOpen
                         : 1000;
  m_qtyField.IncrementQty(TmSpinDirection(header), 0, toOpen);
}

void CTmOrderChangeDlg::OnStopSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_stopField.IncrementPrice(TmSpinDirection(header), true, false, true);
}

void CTmOrderChangeDlg::OnTrailAmtSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_trailAmtField.IncrementAmt(TmSpinDirection(header));
}

void CTmOrderChangeDlg::OnTrailIncSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_trailIncField.IncrementAmt(TmSpinDirection(header));
}

// Paints the side field white on the side's colour. The brush is a member because the system goes
// on using the returned handle after this call.
HBRUSH CTmOrderChangeDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  if (wnd && wnd->GetDlgCtrlID() == kSideId) {
    dc->SetBkColor(m_sideColour);
    dc->SetTextColor(RGB(255, 255, 255));
    return reinterpret_cast<HBRUSH>(m_sideBrush.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, wnd, kind);
}

LRESULT CTmOrderChangeDlg::OnKickIdle(WPARAM, LPARAM) {
  // Sends an update request to each control, which is what drives the OnUpdate handlers below.
  // FALSE leaves controls without a handler as they are.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CTmOrderChangeDlg::OnUpdateType(CCmdUI* cmd) {
  const CString price = PriceBoxText();
  // An empty price leaves the type open, since the trader may choose the type first; only a word
  // price closes it.
  cmd->Enable(price.IsEmpty() || TmChangeHasPriceCharacter(price));
}

void CTmOrderChangeDlg::OnUpdateStop(CCmdUI* cmd) { cmd->Enable(IsStopTypeChosen()); }

void CTmOrderChangeDlg::OnUpdateTrailing(CCmdUI* cmd) {
  // The separate trailing option gives way to the trailing type, which puts its amounts in the
  // price and stop fields. An instrument not named here leaves the control's state alone.
  if (values.instrument == 'E') {
    cmd->Enable(!IsTrailingType() && TrailingAllowed());
  } else if (values.instrument == 'F' || values.instrument == 'O' || values.instrument == 'X') {
    cmd->Enable(FALSE);
  }
}

void CTmOrderChangeDlg::OnUpdateTrailAmounts(CCmdUI* cmd) {
  // The amounts follow the rule of the trailing check box and also need it checked. ValidateChange
  // tests these fields only while they are enabled, so this handler also decides whether those
  // checks apply.
  const bool checked = IsDlgButtonChecked(kTrailingId) == BST_CHECKED;
  if (values.instrument == 'E') {
    cmd->Enable(!IsTrailingType() && TrailingAllowed() && checked);
  } else if (values.instrument == 'F' || values.instrument == 'O' || values.instrument == 'X') {
    cmd->Enable(FALSE);
  }
}

void CTmOrderChangeDlg::OnUpdatePriceLabel(CCmdUI* cmd) {
  // For the trailing type the price box holds an offset, so its label changes with the type.
  cmd->SetText(LoadResText(IsTrailingType() ? kChgTextOffsetLabel : kChgTextPriceLabel));
}

void CTmOrderChangeDlg::OnUpdateStopLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(IsTrailingType() ? kChgTextIncrementLabel : kChgTextStopLabel));
}

// --- Keys ----------------------------------------------------------------------------------------

BOOL CTmOrderChangeDlg::PreTranslateMessage(MSG* msg) {
  // Bit 30 is set when the key was already down. Hot keys and Enter ignore such repeats, so a held
  // key cannot send twice.
  constexpr LPARAM kRepeat = 1 << 30;
  const bool repeat = (msg->lParam & kRepeat) != 0;
  const bool keyDown = msg->message == WM_KEYDOWN;
  if (!repeat && m_station && (keyDown || msg->message == WM_SYSKEYDOWN)) {
    // Hot keys come before all other handling. A hit is sent to this window as a command and ends
    // in OnCommand.
    HACCEL table = StationHotKeys().GetAccelerators();
    if (table && ::TranslateAccelerator(m_hWnd, table, msg)) return TRUE;
  }
  if (!keyDown || !m_station) return CDialog::PreTranslateMessage(msg);
  const auto& misc = StationSettings().Misc;
  if (msg->wParam == VK_RETURN && !repeat) {
    // The transmit key sends only if its setting is on. Another Enter sends if it is the
    // alternative key, if the EnterXmit setting is on, or if the Send button has the focus. Any
    // other Enter goes on to the base class, where the empty OnOK keeps the dialog open.
    const bool keypad = IsTransmitKey(msg);
    const CWnd* send = GetDlgItem(kSendId);
    const bool toSend = send && msg->hwnd == send->GetSafeHwnd();
    if ((keypad && misc.TransmitKey) ||
        (!keypad && (IsAltTransmitKey(msg) || misc.EnterXmit || toSend))) {
      OnSend();
      return TRUE;
    }
  }
  const bool ctrl = IsKeyDown(VK_CONTROL);
  if (ctrl && m_station) {
    const bool shift = IsKeyDown(VK_SHIFT);
    auto* frame = dynamic_cast<CBaseFrame*>(GetParent());
    // Ctrl+Tab and Ctrl+Right go to the next window, Ctrl+Shift+Tab and Ctrl+Left to the previous
    // one. These keys do not reach the edit fields, and a held key keeps moving on.
    if (msg->wParam == VK_TAB || msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) {
      if ((msg->wParam == VK_TAB && shift) || msg->wParam == VK_LEFT) {
        StationHub().ActivatePrevWindow(nullptr, frame);
      } else {
        StationHub().ActivateNextWindow(nullptr, frame, 0, false);
      }
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// --- Send ----------------------------------------------------------------------------------------

bool CTmOrderChangeDlg::Fail(UINT textId, CWnd* focus) {
  // The focus is set after the message box, which takes it while open. The result is false in all
  // cases, so a check can report and return in one statement.
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kChgTextCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (focus && focus->GetSafeHwnd()) focus->SetFocus();
  return false;
}

bool CTmOrderChangeDlg::ValidateChange() {
  // Each check works on `values` as already read, so after a failure they may be partly updated;
  // the next Send reads the controls again.
  if (!UpdateData(TRUE)) return false;
  // Relies on the opener having called SnapshotOriginal, which the dialog does not do itself. With
  // 500 ordered and 300 left, 200 are filled: a new quantity of 200 is refused and 201 passes.
  const int filled = m_original.qty - values.leavesQty;
  if (values.qty <= 0) return Fail(kChgTextBadQty, &m_qtyField);
  if (values.qty <= filled) return Fail(kChgTextQtyNotAboveFilled, &m_qtyField);
  CString displayText;
  m_displayBox.GetWindowText(displayText);
  displayText.Trim();
  // A text that does not start with a number gives 0, which is accepted.
  int display = displayText == LoadResText(kChgTextWholeQty) ? values.qty : std::atoi(displayText);
  if (display < 0) return Fail(kChgTextNegativeDisplay, &m_displayBox);
  // The display can show no more than what stays open.
  if (display > values.qty - filled) display = values.qty - filled;
  values.displayQty = display;
  values.sendDisplayQty = display;
  values.priceText = PriceBoxText();
  // A net price order skips this check. For others, a price that fails the strict test can still
  // pass the looser one if there is a stop price other than 0.
  if (!IsValidPrice(values.priceText, false) && (values.orderFlags2 & kChgFlag2NetPrice) == 0) {
    const bool stopCarries =
        StringToDouble(values.stopPriceText) != 0 && IsValidPrice(values.priceText, true);
    if (!stopCarries) return Fail(kChgTextBadPrice, &m_priceBox.GetCombo());
  }
  values.account.Trim();
  values.tifText.Trim();
  if (values.tifText.IsEmpty()) return Fail(kChgTextNoTif, &m_tifBox);
  // GTD passes only for a destination that resolves to BVMF, and not without a station.
  if (values.tifText == "GTD" &&
      (!m_station || StationDests().GetDestRealDest(values.destination, 'E').Trim() != "BVMF")) {
    return Fail(kChgTextGtdRefused, &m_tifBox);
  }
  values.typeText.Trim();
  // Both "no type" texts become an empty type, the form the comparisons below and the snapshot can
  // agree on.
  if (values.typeText == LoadResText(kChgTextNoType) ||
      values.typeText == LoadResText(kChgTextNoTypeEntry)) {
    values.typeText.Empty();
  }
  values.stopPriceText.Trim();
  const bool stopLimit = values.typeText == LoadResText(kChgTextStopLimit) ||
                         values.typeText == LoadResText(kChgTextSStopLimit);
  // Only the two stop-limit types demand a stop price above 0, and net price orders are exempt.
  if (stopLimit && StringToDouble(values.stopPriceText) <= 0 &&
      (values.orderFlags2 & kChgFlag2NetPrice) == 0) {
    return Fail(kChgTextNoStop, &m_stopField);
  }
  if (m_trailAmtField.IsWindowEnabled() && values.trailAmt <= 0) {
    return Fail(kChgTextBadTrailAmt, &m_trailAmtField);
  }
  // An increment of 0 is allowed, whereas the amount above must be greater than 0.
  if (m_trailIncField.IsWindowEnabled() && values.trailInc < 0) {
    return Fail(kChgTextBadTrailInc, &m_trailIncField);
  }
  // This comes last because it needs the trimmed and corrected values. No field is at fault, so
  // the focus stays put.
  if (values.qty == m_original.qty && values.SameButQty(m_original)) {
    return Fail(kChgTextNothingChanged, nullptr);
  }
  return true;
}

void CTmOrderChangeDlg::RememberPlace() {
  // The point belongs to the opener, which must keep it alive as long as the dialog; the next
  // dialog opens there.
  CRect rect;
  GetWindowRect(&rect);
  m_place = rect.TopLeft();
}

void CTmOrderChangeDlg::OnSend() {
  // A failed check leaves the dialog open for correction, and the stored place is not touched.
  if (!ValidateChange()) return;
  RememberPlace();
  EndDialog(IDOK);
}

void CTmOrderChangeDlg::OnCancel() {
  RememberPlace();
  CDialog::OnCancel();
}

void CTmOrderChangeDlg::CloseIfOrder(int recordId) {
  // Safe to reach with no window open, as nothing happens then. It ends the dialog directly and
  // not through OnCancel, so the stored place stays as it was.
  if (recordId == values.recordId && GetSafeHwnd()) EndDialog(IDCANCEL);
}

bool CTmOrderChangeDlg::IsQtyIncreaseOnly() {
  // The type is brought to the same empty form as in ValidateChange. Going from 300 to 500 with
  // all else equal gives true; a new price as well gives false.
  if (values.typeText == LoadResText(kChgTextNoType)) values.typeText.Empty();
  return values.qty > m_original.qty && values.SameButQty(m_original);
}
