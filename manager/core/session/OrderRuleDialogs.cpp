/*
 * Fills the order-rule dialogs and turns the trader's answer into a modal result. Control starts
 * in COrderRuleDlg::OnInitDialog, which the derived versions call first because it centres the
 * window and sets the bold font; they then write their own texts over the template's. The order is
 * read only when the pointer is set, so a dialog without one still opens. The locate form copies
 * its controls back into members when accepted, and the thirty-second form checks the clock on a
 * timer until its first button may be used.
 */
#include "manager/core/session/OrderRuleDialogs.h"

#include <utility>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/services/Formatting.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "utility/DateTimeText.h"

namespace {

// The exposure notice's texts: kind words, headings, the two level words, the explanations
// (with and without this order counted) and the caption's ending.
constexpr UINT kKindExposure = 3599;
constexpr UINT kKindBuyingPower = 3600;
constexpr UINT kKindSymbolBuyingPower = 3601;
constexpr UINT kHeadingWithOrder = 3602;
constexpr UINT kLevelSymbol = 3603;
constexpr UINT kLevelAccount = 3604;
constexpr UINT kHeadingAlready = 3605;
// Indexed by m_variant: element 1 goes with kHeadingWithOrder and element 0 with kHeadingAlready.
// An exposure notice with the variant set therefore loads 3606, and without it 3607.
constexpr UINT kExplainExposure[2] = {3607, 3606};
constexpr UINT kExplainBuyingPower[2] = {3609, 3608};
constexpr UINT kExplainSymbol[2] = {3611, 3610};
constexpr UINT kCaptionEnd = 3612;

constexpr UINT kOpenSellCaption = 3682;
constexpr UINT kOpenSellQuestion = 3683;

constexpr UINT kBrokerLabelText = 6100;
constexpr UINT kQtyLabelText = 6095;
constexpr UINT kTimeLabelText = 6097;
constexpr UINT kLocateCaption = 3674;
constexpr UINT kLocateExplanation = 3675;
constexpr UINT kLocatePrompt = 3676;
constexpr UINT kLocateOk = 3677;
constexpr UINT kNoBrokerText = 3680;
constexpr UINT kNoBrokerCaption = 3681;

// Half of kSpinTop, rounded down (32767 / 2 = 16383), so the arrows have room both ways. The
// position carries no quantity; OnSpin uses only the step reported with each click.
constexpr int kSpinMiddle = 16383;
constexpr int kSpinTop = 32767;
constexpr int kLocateStep = 100;
constexpr OrvTime kRuleSeconds = 30;

CString PriceText(const COrderMsg& order) { return CFormatting::OrderMsgPriceText(order, true); }

void Enable(CWnd& dialog, int id, bool on) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void Show(CWnd& dialog, int id, bool on) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

}  // namespace

// --- Common ----------------------------------------------------------------------------------

COrderRuleDlg::COrderRuleDlg(UINT templateId, const COrderMsg* order, CWnd* parent)
    : CDialog(templateId, parent), m_order(order) {}

CString COrderRuleDlg::SummaryWithAccount(const COrderMsg& order) {
  CString line;
  line.Format("%s %d %s %s %s %s", OrvGuiOrderSideCodeToString(order.Side).GetString(), order.Qty,
              order.Sym.GetString(), PriceText(order).GetString(), order.Acct.GetString(),
              order.Dest.GetString());
  return line;
}

BOOL COrderRuleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(GetParent());
  SetBoldFont(GetDlgItem(kSummary), m_boldFont);
  return TRUE;
}

// --- Exposure notice -------------------------------------------------------------------------

CExposureLmtDlg::CExposureLmtDlg(const COrderMsg* order, double exposure, double limit,
                                 const SExposureNotice& notice, CWnd* parent)
    : COrderRuleDlg(kTemplate, order, parent),
      m_exposure(exposure),
      m_limit(limit),
      m_symbolLevel(notice.SymbolLevel),
      m_exposureKind(notice.ExposureKind),
      m_buyingPowerKind(notice.BuyingPowerKind),
      m_variant(notice.Variant) {}

BOOL CExposureLmtDlg::OnInitDialog() {
  COrderRuleDlg::OnInitDialog();
  // Without an order the notice keeps the template's texts, and the figures are not filled in
  // either.
  if (!m_order) return TRUE;
  // Futures and options keep the template's general wording: only the figures differ.
  if (m_order->Instrument == 'E') {
    // The exposure flag wins over the buying-power flag, and with neither set the notice is about
    // the symbol's buying power. The choice of explanation below tests the flags in the same
    // order; the two must stay in step, or heading and explanation would disagree.
    const CString kind = LoadResText(m_exposureKind      ? kKindExposure
                                     : m_buyingPowerKind ? kKindBuyingPower
                                                         : kKindSymbolBuyingPower);
    const CString level = LoadResText(m_symbolLevel ? kLevelSymbol : kLevelAccount);
    CString lowerKind = kind;
    lowerKind.MakeLower();
    SetDlgItemText(kHeading, FormatResText(m_variant ? kHeadingWithOrder : kHeadingAlready,
                                           level.GetString(), lowerKind.GetString()));
    const UINT* explain = m_exposureKind      ? kExplainExposure
                          : m_buyingPowerKind ? kExplainBuyingPower
                                              : kExplainSymbol;
    SetDlgItemText(kExplanation, LoadResText(explain[m_variant ? 1 : 0]));
    SetDlgItemText(kKindLabel, kind + ":");
    SetWindowText(kind + LoadResText(kCaptionEnd));
  }
  SetDlgItemText(kExposure, FormatCurrency(m_exposure, true, true));
  SetDlgItemText(kLimit, FormatCurrency(m_limit, true, true));
  SetDlgItemText(kSummary, SummaryWithAccount(*m_order));
  return TRUE;
}

// --- Open-sell question ----------------------------------------------------------------------

COpenSellConfirmDlg::COpenSellConfirmDlg(const COrderMsg* order, CWnd* parent)
    : COrderRuleDlg(kTemplate, order, parent) {}

BOOL COpenSellConfirmDlg::OnInitDialog() {
  COrderRuleDlg::OnInitDialog();
  SetWindowText(LoadResText(kOpenSellCaption));
  if (!m_order) return TRUE;
  SetDlgItemText(kQuestion, FormatResText(kOpenSellQuestion, m_order->Sym.GetString(),
                                          m_order->Acct.GetString()));
  // Unlike SummaryWithAccount this line has no account, which the question above already names,
  // and ends with the executing broker.
  CString line;
  line.Format("%s %d %s %s %s %s", OrvGuiOrderSideCodeToString(m_order->Side).GetString(),
              m_order->Qty, m_order->Sym.GetString(), PriceText(*m_order).GetString(),
              m_order->Dest.GetString(), m_order->ExecBroker.GetString());
  SetDlgItemText(kSummary, line);
  return TRUE;
}

// --- Position rules --------------------------------------------------------------------------

CPosRulesDlg::CPosRulesDlg(bool strict, CWnd* parent)
    : COrderRuleDlg(strict ? kStrictTemplate : kConfirmTemplate, nullptr, parent),
      m_strict(strict) {}

BOOL CPosRulesDlg::OnInitDialog() {
  COrderRuleDlg::OnInitDialog();
  // The three texts are public members read only here, so they must be set before the dialog runs;
  // the base was given no order to build a summary from.
  SetWindowText(m_caption);
  SetDlgItemText(kMessage, m_message);
  SetDlgItemText(kSummary, m_summary);
  if (m_strict) return TRUE;
  // Enter keeps the order back: the trader overrides a rule only on purpose.
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager that the focus is already placed; TRUE would let it set the
  // focus itself and undo the line above.
  return FALSE;
}

// --- Exchange rules and locate ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNysePlusCfrmDlg, COrderRuleDlg)
ON_NOTIFY(UDN_DELTAPOS, CNysePlusCfrmDlg::kQtySpin, OnSpin)
END_MESSAGE_MAP()

CNysePlusCfrmDlg::CNysePlusCfrmDlg(const COrderMsg* order, std::function<OrvTime()> now,
                                   CWnd* parent)
    : COrderRuleDlg(kTemplate, order, parent), m_now(std::move(now)) {}

void CNysePlusCfrmDlg::DoDataExchange(CDataExchange* dx) {
  COrderRuleDlg::DoDataExchange(dx);
  DDX_Control(dx, kQty, m_qtyEdit);
}

// One template serves both forms. The locate form keeps the entry fields and puts Cancel first;
// the rule form hides them and closes the gap. The start values are written in either form, hidden
// fields included, and OnOK reads them back.
BOOL CNysePlusCfrmDlg::OnInitDialog() {
  COrderRuleDlg::OnInitDialog();
  if (m_order) SetDlgItemText(kSummary, SummaryWithAccount(*m_order));
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kQtySpin))) {
    spin->SetRange32(0, kSpinTop);
    spin->SetPos32(kSpinMiddle);
  }
  SetDlgItemText(kBrokerLabel, LoadResText(kBrokerLabelText));
  SetDlgItemText(kQtyLabel, LoadResText(kQtyLabelText));
  SetDlgItemText(kTimeLabel, LoadResText(kTimeLabelText));
  auto* broker = static_cast<CComboBox*>(GetDlgItem(kBroker));
  auto* time = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime));
  if (time) time->SetFormat("HH:mm:ss");

  if (m_locate) {
    // Without the right to enter details the fields stay visible but locked, and the broker list
    // holds the default broker or nothing.
    if (!m_locateDetails) {
      for (int id : {kBroker, kQty, kTime, kBrokerLabel, kQtyLabel, kTimeLabel}) {
        Enable(*this, id, false);
      }
      if (broker) {
        broker->ResetContent();
        if (!m_defaultBroker.IsEmpty()) broker->AddString(m_defaultBroker);
      }
    }
    SetWindowText(LoadResText(kLocateCaption));
    SetDlgItemText(kExplanation, LoadResText(kLocateExplanation));
    SetDlgItemText(kPrompt, LoadResText(kLocatePrompt));
    SetDlgItemText(IDOK, LoadResText(kLocateOk));
    // A locate is a commitment: Enter does not give it.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->ModifyStyle(BS_DEFPUSHBUTTON, BS_PUSHBUTTON);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ModifyStyle(BS_PUSHBUTTON, BS_DEFPUSHBUTTON);
    // The button styles change how the two buttons are drawn; the default id decides which one
    // Enter presses.
    SetDefID(IDCANCEL);
  } else {
    // A returned order asks only for a yes: the locate's fields would only puzzle the trader.
    for (int id : {kBrokerLabel, kBroker, kQtyLabel, kQty, kQtySpin, kTimeLabel, kTime}) {
      Show(*this, id, false);
    }
    // Hidden windows keep their rectangles, so the label's place can still be measured after the
    // loop above.
    CloseUpOver(kBrokerLabel, kPrompt);
    // A change cannot be confirmed: the server takes only new orders again.
    if (m_order && !m_order->IsReason(MsgReasons::Create)) {
      Enable(*this, kPrompt, false);
      Enable(*this, IDOK, false);
      SetDefID(IDCANCEL);
    }
  }

  // Values set by the opener win. An m_time of 0 counts as unset and is taken from m_now, if one
  // was given.
  if (m_broker.IsEmpty()) m_broker = m_defaultBroker;
  if (m_time == 0 && m_now) m_time = m_now();
  SetDlgItemText(kBroker, m_broker);
  SetDlgItemInt(kQty, m_qty, FALSE);
  if (time) {
    const CTime value(m_time);
    time->SetTime(&value);
  }
  // The locate and a change that cannot go again start on Cancel; a new order on Send.
  CWnd* ok = GetDlgItem(IDOK);
  // Depends on the enabled state the branch above leaves on OK, so it has to come after it.
  const bool sendFirst = !m_locate && ok && ok->IsWindowEnabled();
  if (CWnd* start = sendFirst ? ok : GetDlgItem(IDCANCEL)) GotoDlgCtrl(start);
  return FALSE;
}

// Measures the gap between the tops of the two controls and lifts the prompt, both buttons and the
// dialog's bottom edge by that much. With tops at 120 and 200 the rise is 80, and a dialog 300
// high becomes 220. A missing control or a gap of zero or less leaves the layout alone.
void CNysePlusCfrmDlg::CloseUpOver(int firstHidden, int firstShown) {
  CWnd* hidden = GetDlgItem(firstHidden);
  CWnd* shown = GetDlgItem(firstShown);
  if (!hidden || !shown) return;
  CRect from, to;
  hidden->GetWindowRect(&from);
  shown->GetWindowRect(&to);
  const int rise = to.top - from.top;
  if (rise <= 0) return;
  for (int id : {firstShown, static_cast<int>(IDOK), static_cast<int>(IDCANCEL)}) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    CRect r;
    control->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while a child is moved in its parent's client
    // coordinates.
    ScreenToClient(&r);
    r.OffsetRect(0, -rise);
    control->MoveWindow(r);
  }
  CRect frame;
  GetWindowRect(&frame);
  frame.bottom -= rise;
  MoveWindow(frame);
  // The base centred the taller window, so the shortened one is centred again.
  CenterWindow(GetParent());
}

// Steps the quantity in the edit by the arrow's delta and kLocateStep. The result of 1 refuses the
// control's own change of position, so it stays at kSpinMiddle and does not run into an end of its
// range.
void CNysePlusCfrmDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
  m_qtyEdit.IncrementQty(step->iDelta, kLocateStep, kLocateStep);
  *result = 1;
}

void CNysePlusCfrmDlg::OnOK() {
  CString broker;
  GetDlgItemText(kBroker, broker);
  broker.Trim();
  // A locate cannot go without a broker. The dialog stays open, and as nothing has been stored yet
  // the members keep their former values.
  if (m_locate && broker.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kNoBrokerText), LoadResText(kNoBrokerCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* control = GetDlgItem(kBroker)) GotoDlgCtrl(control);
    return;
  }
  m_broker = broker;
  CString qty;
  GetDlgItemText(kQty, qty);
  m_qty = m_qtyEdit.QtyToNum(qty);
  if (auto* time = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    CTime value;
    // Without a valid time in the control m_time keeps its starting value.
    if (time->GetTime(value) == GDT_VALID) m_time = value.GetTime();
  }
  EndDialog(IDOK);
}

// --- Thirty-second rule ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNysePlus30SecDlg, COrderRuleDlg)
ON_WM_TIMER()
ON_BN_CLICKED(CNysePlus30SecDlg::kSendWhenAllowed, OnSendWhenAllowed)
ON_BN_CLICKED(CNysePlus30SecDlg::kSendNow, OnSendNow)
END_MESSAGE_MAP()

CNysePlus30SecDlg::CNysePlus30SecDlg(const COrderMsg* order, const CString& startTime,
                                     std::function<OrvTime()> now, CWnd* parent)
    : COrderRuleDlg(kTemplate, order, parent),
      m_start(startTime.GetLength() < 14 ? 0 : TextToDateTime(startTime)),
      m_now(std::move(now)) {}

void CNysePlus30SecDlg::DoDataExchange(CDataExchange* dx) {
  COrderRuleDlg::DoDataExchange(dx);
  DDX_Control(dx, kCountdown, m_countdown);
}

BOOL CNysePlus30SecDlg::OnInitDialog() {
  COrderRuleDlg::OnInitDialog();
  LOGFONT font{};
  m_boldFont.GetLogFont(&font);
  // Half as large again as the bold summary font the base set. Multiplying first matters in whole
  // numbers: -13 gives -39 / 2 = -19, whereas 3 / 2 on its own would be 1.
  font.lfHeight = font.lfHeight * 3 / 2;
  m_countdown.SetFont(font);
  m_countdown.SetTextColor(RGB(0, 0, 255));
  m_countdown.SetBkgrndColor(GetSysColor(COLOR_BTNFACE));
  if (m_order) {
    CString line;
    line.Format("%s %d %s %s %s", OrvGuiOrderSideCodeToString(m_order->Side).GetString(),
                m_order->Qty, m_order->Sym.GetString(), PriceText(*m_order).GetString(),
                m_order->Dest.GetString());
    SetDlgItemText(kSummary, line);
  }
  // Called once before the timer starts, so that count and button are right at once and not a
  // second later.
  ShowRemaining();
  SetTimer(kTimer, 1000);
  return TRUE;
}

// Works the count out afresh from the clock on each call, so late timer ticks do not add up to an
// error. For a start of 10:00:00 it shows 18 at 10:00:12; at 10:00:30 it shows 0 and the first
// button is enabled. A start text that was too short gave an m_start of 0, which is long past, so
// there is no wait.
void CNysePlus30SecDlg::ShowRemaining() {
  const long long remaining =
      static_cast<long long>(m_start + kRuleSeconds - (m_now ? m_now() : GetClock().Now()));
  CString text;
  if (remaining > 0) {
    text.Format("%lld", remaining);
  } else {
    text = "0";
  }
  m_countdown.SetWindowText(text);
  m_countdown.Invalidate();
  Enable(*this, kSendWhenAllowed, remaining <= 0);
}

void CNysePlus30SecDlg::OnTimer(UINT_PTR id) {
  if (id == kTimer) ShowRemaining();
}

void CNysePlus30SecDlg::OnSendWhenAllowed() {
  KillTimer(kTimer);
  EndDialog(kResultAsItIs);
}

// ShowRemaining disables only the other button, so this one can be clicked during the count. Its
// own result code lets the opener tell the two answers apart.
void CNysePlus30SecDlg::OnSendNow() {
  KillTimer(kTimer);
  EndDialog(kResultWithoutRule);
}
