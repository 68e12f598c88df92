/*
 * Lets the trader add attributes to one coming order and checks them before they reach the order.
 * The opener sets the destination and flags, calls FillDefaults, then RunFor, which shows the
 * dialog modally. OnInitDialog prepares lists, steps and enabled states before it moves the
 * members into the controls, and OnKickIdle keeps the dependent fields in step with their check
 * boxes. OK goes through Validate, which reads the controls back into the members and skips the
 * rules of disabled fields. After that HandTo copies the members into the hub's pending
 * attributes, where they stay just for the duration of the send callback.
 */
#include "manager/core/session/OrderAttribDlg.h"

#include <cstdlib>

#include "guilib/CodeTables.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kAllOrNoneText = 2913;
constexpr UINT kPegTexts[] = {6538, 6539, 6540, 6541};
constexpr UINT kMarketPegText = 6539;
constexpr UINT kWholeLotDestText = 3407;
constexpr UINT kOrderAttribDlgBrokerLabelText = 6100;
constexpr UINT kOrderAttribDlgQtyLabelText = 6095;
constexpr UINT kOrderAttribDlgTimeLabelText = 6097;
constexpr UINT kCaption = 3513;
constexpr UINT kDisplayLotText = 3512;
constexpr UINT kNoPegTypeText = 3684;
constexpr UINT kDiscretionText = 3515;
constexpr UINT kPegLimitText = 3516;
constexpr UINT kTrailAmountText = 3517;
constexpr UINT kTrailIncrementText = 3518;

constexpr std::uint32_t kLocateRight = 0x40;  // Features2
// Middle of the 0 to 32767 range, leaving a spin room to move either way.
constexpr int kOrderAttribDlgSpinMiddle = 16383;
constexpr int kOrderAttribDlgSpinTop = 32767;
constexpr int kDecimals = 6;
// Serves both as the lot a display size must be a multiple of in Validate and as the quantity the
// display and locate spins pass to IncrementQty.
constexpr int kDisplayLot = 100;

constexpr int kSpins[] = {COrderAttribDlg::kDisplaySpin,     COrderAttribDlg::kLocateQtySpin,
                          COrderAttribDlg::kDiscretionSpin,  COrderAttribDlg::kPegLimitSpin,
                          COrderAttribDlg::kTrailAmountSpin, COrderAttribDlg::kTrailIncrementSpin,
                          COrderAttribDlg::kPegOffsetSpin};

OrvTime TimeOf(const CTime& time) { return time.GetTime(); }

}  // namespace

// The notify range runs from id 1255 to 1367, so it takes in every spin but also ids between them
// that are none; OnSpin returns from those without setting a result.
BEGIN_MESSAGE_MAP(COrderAttribDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_CBN_SELCHANGE(COrderAttribDlg::kPegType, OnPegTypeChosen)
ON_NOTIFY_RANGE(UDN_DELTAPOS, COrderAttribDlg::kDisplaySpin, COrderAttribDlg::kPegOffsetSpin,
                OnSpin)
END_MESSAGE_MAP()

COrderAttribDlg::COrderAttribDlg(CWnd* owner, OrvTime now)
    : COrderAttribDlg(kTemplate, owner, now) {}

COrderAttribDlg::COrderAttribDlg(UINT templateId, CWnd* owner, OrvTime now)
    : CDialog(templateId, owner), m_locateTime(now), m_rcvdTime(now) {}

// Looks up m_dest as the opener gave it, since OnInitDialog resolves the real destination later.
// Without a record for it the quantity, discretion and peg members keep their values, while the
// trailing ones are set either way.
void COrderAttribDlg::FillDefaults(int windowQty, const CQuoteItem* quote) {
  if (const CPropDestItemEx* info = StationDests().FindDestInfo(m_dest, 'E')) {
    // -1 stands for all or none and is shown as the list's text; Validate compares with the same
    // text to turn it back into -1.
    if (info->MinQty == -1) {
      m_minQtyText = LoadResText(kAllOrNoneText);
    } else {
      m_minQtyText.Format("%d", info->MinQty);
    }
    // A negative display size in the record means the window's own quantity: -1 with a window
    // quantity of 300 gives 300, while 0 stays 0.
    m_display = info->DisplayQty >= 0 ? info->DisplayQty : windowQty;
    m_discretion = info->Discretion;
    if (m_pegged) {
      m_pegOffset = info->PegDiff;
      // With no type in the record m_pegType is left alone; if it is empty the list opens without
      // a selection and Validate insists on a choice.
      if (info->PegType) m_pegType = PegTypeToString(info->PegType);
      m_pegLimit =
          StationFormatting().EvalPriceKeyword(info->PegLimitRef, info->PegLimitOffset, quote);
    }
  }
  const auto& misc = StationSettings().Misc;
  // The box starts ticked when trailing is allowed and the trader's setting asks for it; the
  // amounts are filled in even when it starts clear, ready for a later tick.
  m_trailing = m_trailingAllowed && misc.AutoTstp ? 1 : 0;
  m_trailAmount = m_trailingAllowed ? misc.TrailAmt : 0;
  m_trailIncrement = m_trailingAllowed ? misc.TrailInc : 0;
}

// The order matters: the attributes must be pending before `send` runs and are withdrawn as soon
// as it returns, so `send` has to place its order before returning, and a later order of the same
// owner does not inherit them.
bool COrderAttribDlg::RunFor(CBaseFrame* owner, const std::function<void()>& send) {
  if (StationWindows().DoModal(this, true) != IDOK) return false;
  CFrameHub& hub = StationHub();
  HandTo(hub.OrderAttributes, owner);
  send();
  hub.OrderAttributes.Clear(owner);
  return true;
}

// Call after a successful Validate, as m_minQty is worked out there and not by the data exchange.
// Fields whose controls are disabled are copied too, with the values they hold.
void COrderAttribDlg::HandTo(CPendingOrderAttributes& pending, CBaseFrame* owner) const {
  SOrderAttributes chosen;
  chosen.displayQty = m_display;
  chosen.minQty = m_minQty;
  chosen.pegDiff = m_pegOffset;
  chosen.discretion = m_discretion;
  chosen.pegLimit = m_pegLimit;
  chosen.pegType = PegTypeToChar(m_pegType);
  chosen.locateBroker = m_locateBroker;
  chosen.locateQty = m_locateQty;
  chosen.locateTime = TimeOf(m_locateTime);
  chosen.trailing = m_trailing != 0;
  chosen.trailAmount = m_trailAmount;
  chosen.trailIncrement = m_trailIncrement;
  chosen.rcvdTimeSet = m_rcvdTimeSet != 0;
  chosen.rcvdTime = TimeOf(m_rcvdTime);
  pending.Set(chosen, owner);
}

// Runs twice while the dialog opens: directly from OnInitDialog, so that the lists and steps can
// be set, and again through DoDataExchange when UpdateData fills the controls.
void COrderAttribDlg::BindControls(CDataExchange* dx) {
  DDX_Control(dx, kDisplay, m_displayEdit);
  DDX_Control(dx, kMinQty, m_minQtyBox);
  DDX_Control(dx, kDiscretion, m_discretionEdit);
  DDX_Control(dx, kPegType, m_pegTypeBox);
  DDX_Control(dx, kPegOffset, m_pegOffsetEdit);
  DDX_Control(dx, kPegLimit, m_pegLimitEdit);
  DDX_Control(dx, kTrailAmount, m_trailAmountEdit);
  DDX_Control(dx, kTrailIncrement, m_trailIncrementEdit);
  DDX_Control(dx, kLocateBroker, m_brokerBox);
  DDX_Control(dx, kLocateQty, m_locateQtyEdit);
}

void COrderAttribDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  BindControls(dx);
  DDX_Text(dx, kDisplay, m_display);
  DDX_CBString(dx, kMinQty, m_minQtyText);
  DDX_Text(dx, kDiscretion, m_discretion);
  // An empty text would pick the list's first type for the trader.
  if (!dx->m_bSaveAndValidate && m_pegType.IsEmpty()) {
    m_pegTypeBox.SetCurSel(-1);
  } else {
    DDX_CBString(dx, kPegType, m_pegType);
  }
  DDX_Text(dx, kPegOffset, m_pegOffset);
  DDX_Text(dx, kPegLimit, m_pegLimit);
  DDX_Check(dx, kTrailing, m_trailing);
  DDX_Text(dx, kTrailAmount, m_trailAmount);
  DDX_Text(dx, kTrailIncrement, m_trailIncrement);
  DDX_CBString(dx, kLocateBroker, m_locateBroker);
  DDX_Text(dx, kLocateQty, m_locateQty);
  DDX_DateTimeCtrl(dx, kLocateTime, m_locateTime);
  DDX_Check(dx, kRcvdTimeSet, m_rcvdTimeSet);
  DDX_DateTimeCtrl(dx, kRcvdTime, m_rcvdTime);
}

// Does not call the base version; the UpdateData near the end does the filling instead, once the
// combo lists exist for the texts to be selected in.
BOOL COrderAttribDlg::OnInitDialog() {
  if (HasGlobal()) {
    CGlobal& global = TheGlobal();
    // Validate and OnPegTypeChosen compare m_dest with destination names, so it must be the real
    // destination by then.
    m_dest = global.GetDestRealDest(m_dest, 'E');
    // A step of zero or less in the settings is ignored, which leaves the members' defaults of 100
    // shares and 0.01.
    if (global.Settings.VurGeneral.QtyInc > 0) m_qtyStep = global.Settings.VurGeneral.QtyInc;
    if (global.Settings.VurGeneral.PriceInc > 0) {
      m_priceStep = global.Settings.VurGeneral.PriceInc;
    }
    m_defaultBroker = global.Settings.Misc.DefLocateBroker;
    m_locateRight = (global.StationCfg.Features2 & kLocateRight) != 0;
  }
  // The controls get their lists and steps before the members go into them.
  CDataExchange bind(this, FALSE);
  BindControls(&bind);
  // One negative coordinate is enough to centre the dialog over its parent instead.
  if (m_ownerPosition && m_ownerPosition->x >= 0 && m_ownerPosition->y >= 0) {
    SetWindowPos(static_cast<const CWnd*>(nullptr), m_ownerPosition->x, m_ownerPosition->y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    CenterWindow(GetParent());
  }
  SetDlgItemText(kBrokerLabel, LoadResText(kOrderAttribDlgBrokerLabelText));
  SetDlgItemText(kQtyLabel, LoadResText(kOrderAttribDlgQtyLabelText));
  SetDlgItemText(kTimeLabel, LoadResText(kOrderAttribDlgTimeLabelText));
  m_minQtyBox.ResetContent();
  m_minQtyBox.AddString(LoadResText(kAllOrNoneText));
  m_pegTypeBox.ResetContent();
  m_displayEdit.SetIncAmt(m_qtyStep);
  m_locateQtyEdit.SetIncAmt(m_qtyStep);
  m_brokerBox.ResetContent();
  m_brokerBox.AddString(m_defaultBroker);
  // A peg offset may lie below zero, so Validate has no sign check for it, unlike the discretion
  // and the peg limit.
  m_pegOffsetEdit.SetNegative(true);
  for (CDoubleEdit* edit :
       {&m_discretionEdit, &m_pegOffsetEdit, &m_trailAmountEdit, &m_trailIncrementEdit}) {
    edit->SetPrecision(kDecimals);
    edit->SetIncAmt(m_priceStep);
  }
  m_pegLimitEdit.SetPrecision(kDecimals);
  m_pegLimitEdit.SetIncAmt(m_priceStep);
  for (int id : kSpins) {
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id))) {
      spin->SetRange32(0, kOrderAttribDlgSpinTop);
      // The spins act as plain up and down buttons: OnSpin turns down their own movement, so they
      // stay at this position and do not run into an end of the range.
      spin->SetPos32(kOrderAttribDlgSpinMiddle);
    }
  }
  for (int id : {kLocateTime, kRcvdTime}) {
    if (auto* time = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) time->SetFormat("HH:mm:ss");
  }

  // The enabled states set from here on also decide which checks Validate applies: a market order,
  // for example, is not checked for discretion.
  for (int id : {kDiscretion, kDiscretionSpin}) EnableControl(id, !m_market);
  for (int id : {kPegType, kPegOffset, kPegOffsetSpin, kPegLimit, kPegLimitSpin}) {
    EnableControl(id, m_pegged);
  }
  // The types must be in the list before UpdateData below, which selects m_pegType among them.
  if (m_pegged) {
    for (UINT text : kPegTexts) m_pegTypeBox.AddString(LoadResText(text));
  }
  for (int id : {kLocateBroker, kLocateQty, kLocateQtySpin, kLocateTime}) {
    EnableControl(id, m_locateRight);
  }
  UpdateData(FALSE);
  // Called by hand so that the trailing and received-time fields are right at once, without
  // waiting for the first idle message.
  OnKickIdle(0, 0);
  return TRUE;
}

// Reads the check boxes themselves, because m_trailing and m_rcvdTimeSet do not follow a click
// until the next UpdateData(TRUE).
LRESULT COrderAttribDlg::OnKickIdle(WPARAM, LPARAM) {
  EnableControl(kTrailing, m_trailingAllowed);
  const bool trailing = m_trailingAllowed && IsDlgButtonChecked(kTrailing) == BST_CHECKED;
  for (int id : {kTrailAmount, kTrailAmountSpin, kTrailIncrement, kTrailIncrementSpin}) {
    EnableControl(id, trailing);
  }
  EnableControl(kRcvdTime, IsDlgButtonChecked(kRcvdTimeSet) == BST_CHECKED);
  return 0;
}

// For a pegged NASDAQ order a new type replaces the offset in the field: "0.01" for the market
// peg, "0" for another type or no selection. m_pegOffset itself follows on OK.
void COrderAttribDlg::OnPegTypeChosen() {
  if (!m_pegged || m_dest != "NASDAQ") return;
  const int chosen = m_pegTypeBox.GetCurSel();
  CString text;
  if (chosen >= 0) m_pegTypeBox.GetLBText(chosen, text);
  CString offset("0");
  if (text == LoadResText(kMarketPegText)) offset.Format("%.2f", 0.01);
  SetDlgItemText(kPegOffset, offset);
}

// Passes the arrow's delta to the matching edit, which does the stepping. The result of 1 tells
// the spin control not to change its own position.
void COrderAttribDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  switch (id) {
    case kDisplaySpin:
      m_displayEdit.IncrementQty(delta, kDisplayLot, kDisplayLot);
      break;
    case kLocateQtySpin:
      m_locateQtyEdit.IncrementQty(delta, kDisplayLot, kDisplayLot);
      break;
    case kPegLimitSpin:
      m_pegLimitEdit.IncrementPrice(delta, true, false, true);
      break;
    case kDiscretionSpin:
      m_discretionEdit.IncrementAmt(delta);
      break;
    case kPegOffsetSpin:
      m_pegOffsetEdit.IncrementAmt(delta);
      break;
    case kTrailAmountSpin:
      m_trailAmountEdit.IncrementAmt(delta);
      break;
    case kTrailIncrementSpin:
      m_trailIncrementEdit.IncrementAmt(delta);
      break;
    default:
      return;
  }
  *result = 1;
}

void COrderAttribDlg::OnOK() {
  if (Validate()) EndDialog(IDOK);
}

// UpdateData comes first because the checks read the members; a text it cannot convert ends the
// validation there. A refusal leaves the dialog open for correction.
bool COrderAttribDlg::Validate() {
  if (!UpdateData(TRUE)) return false;
  const auto refuse = [this](UINT text, int control) {
    WarnAndFocus(*this, text, kCaption, control);
    return false;
  };
  // Only these destinations take a display size in odd lots.
  if (m_dest != "BRUT" && m_dest != LoadResText(kWholeLotDestText) &&
      m_display % kDisplayLot != 0) {
    // A display size of 150 leaves 50 over and is refused; 200 and 0 pass.
    return refuse(kDisplayLotText, kDisplay);
  }
  if (IsEnabled(kPegType) && m_pegType.IsEmpty()) return refuse(kNoPegTypeText, kPegType);
  if (IsEnabled(kDiscretion) && m_discretion < 0) return refuse(kDiscretionText, kDiscretion);
  if (IsEnabled(kPegLimit) && m_pegLimit < 0) return refuse(kPegLimitText, kPegLimit);
  // The amount must be above zero once trailing is ticked, whereas the increment below may be
  // zero.
  if (IsEnabled(kTrailAmount) && m_trailAmount <= 0) {
    return refuse(kTrailAmountText, kTrailAmount);
  }
  if (IsEnabled(kTrailIncrement) && m_trailIncrement < 0) {
    return refuse(kTrailIncrementText, kTrailIncrement);
  }
  // Text other than the all-or-none entry is read as a leading number: "300" gives 300, and an
  // empty text gives 0.
  m_minQty = m_minQtyText == LoadResText(kAllOrNoneText)
                 ? -1
                 : static_cast<int>(std::strtol(m_minQtyText.GetString(), nullptr, 10));
  // Comes after the last check, so an OK that is refused does not record a place; OnCancel records
  // it for the other way out.
  SavePosition();
  return true;
}

void COrderAttribDlg::OnCancel() {
  SavePosition();
  CDialog::OnCancel();
}

// Must run while the window still exists, as it asks for its rectangle; does nothing when the
// opener gave no record to write to.
void COrderAttribDlg::SavePosition() {
  if (!m_ownerPosition) return;
  CRect frame;
  GetWindowRect(&frame);
  *m_ownerPosition = CPoint(frame.left, frame.top);
}

// An id absent from the template in use is passed over, which matters as the constructor accepts
// other templates.
void COrderAttribDlg::EnableControl(int id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// A missing control counts as disabled, so Validate skips its check.
bool COrderAttribDlg::IsEnabled(int id) {
  CWnd* control = GetDlgItem(id);
  return control && control->IsWindowEnabled();
}
