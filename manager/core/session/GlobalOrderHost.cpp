/*
 * Stands between the order-handling code and the application's global object: questions about
 * settings, symbols, prices and currencies are mostly passed on to m_global, and messages to the
 * user or to a connected program go out from here. A request comes from a program, a window or
 * neither, and the pair of pointers decides who owns a dialog and who receives a report.
 * ShowNotice is the central switch that turns one notice into the matching box or dialog and its
 * answer into a yes or no. Work raised by the server goes through ServerModals instead.
 */
#include "manager/core/session/GlobalOrderHost.h"

#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/OrderRuleDialogs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr std::uint32_t kOwnBookEntitlement = 1u << 24;
constexpr int kOrderMonitorKind = 156;
// The station may enter a locate's broker, quantity and time.
constexpr std::uint32_t kLocateDetails = 0x40;
constexpr int kRefusalIcon = 199;

}  // namespace

// Only the presence of the key counts, with or without brackets, so a list that exists but holds
// nothing still turns this on.
bool CGlobalOrderHost::CanSwipe() const {
  const auto& lists = m_global.Settings.MultiLists;
  return lists.count("[SWIPE]") != 0 || lists.count("SWIPE") != 0;
}

// The mask is bit 24, 0x01000000. A value of 0x01000003 passes and 0x00000003 does not, whatever
// the other bits say.
bool CGlobalOrderHost::HasBookEntitlement() const {
  return (m_global.StationCfg.QuoteEntitlement0 & kOwnBookEntitlement) != 0;
}

CString CGlobalOrderHost::MakeTempId() {
  return m_tempIds.Make(m_global.GetUserId(), GetClock().Now());
}

const CStationCfg* CGlobalOrderHost::GetStation() const { return &m_global.StationCfg; }

CString CGlobalOrderHost::GetAppTitle() const { return m_global.GetAppTitle(); }

bool CGlobalOrderHost::IsDomeAllowed() const { return m_global.IsDomeAllowed(); }

bool CGlobalOrderHost::IsOptionsOeAllowed() const { return m_global.IsOptionsOeAllowed(); }

// Each flag comes from its own test on the same symbol, so several can be true at once. Code that
// reads the result should not treat them as exclusive.
SSymbolMarkets CGlobalOrderHost::MarketsOf(const CString& sym) const {
  SSymbolMarkets markets;
  markets.suffixed = m_global.CSymbolTests::HasMarketSuffix(sym, true);
  markets.canada = m_global.CSymbolTests::IsCanadaSymbol(sym, true);
  markets.brazil = m_global.CSymbolTests::IsBrazilSymbol(sym, true);
  markets.japan = m_global.CSymbolTests::IsJapanSymbol(sym, true);
  markets.hkOrJapan = m_global.CSymbolTests::IsHkOrJapanSymbol(sym, true);
  markets.chinaHk = m_global.CSymbolTests::IsChinaHkSymbol(sym, true);
  return markets;
}

double CGlobalOrderHost::GetTickSize(const CString& sym, double defaultTick) const {
  return m_global.CDestServices::GetTickSize(sym, defaultTick);
}

CString CGlobalOrderHost::GetSymbolCurrency(const COrderMsg& order, const CQuoteInfo* quote) const {
  // An order without a destination is looked up under "*". The explicit CString gives both arms of
  // the conditional the same type.
  return m_global.CDestServices::GetSymbolCurrency(order.Dest.IsEmpty() ? CString("*") : order.Dest,
                                                   order.Instrument, quote);
}

double CGlobalOrderHost::GetCurrencyRate(const CString& from, const CString& to) const {
  // An account without a currency of its own keeps its books in dollars.
  CString target = to;
  // Trimming comes before the empty test, so a currency made of blanks also becomes USD, while
  // "CAD " is looked up as "CAD". The source currency is passed on as it came.
  target.Trim();
  if (target.IsEmpty()) target = "USD";
  return const_cast<CGlobal&>(m_global).CDestServices::GetPairRate(from, target, nullptr, nullptr);
}

const CPropDestItemEx* CGlobalOrderHost::FindDestInfo(const CString& dest, char instrument) const {
  return m_global.CDestServices::FindDestInfo(dest, instrument);
}

double CGlobalOrderHost::EvalPriceKeyword(const CString& keyword, double offset,
                                          const CQuoteInfo* quote) const {
  return m_global.CFormatting::EvalPriceKeyword(keyword, offset, quote);
}

bool CGlobalOrderHost::IsDayBuyingPower() const { return m_global.IsDayBuyingPower(); }

int CGlobalOrderHost::GetFrameId(CBaseFrame* window) const {
  return m_global.FrameHub.WireIdOf(window);
}

// Folds both kinds of requester into one number: a window's wire id comes first, then the thread
// id of a local program, and 0 when there is neither. ReportSwipeEnd searches by the same two
// kinds of id, so the two methods must stay in step.
int CGlobalOrderHost::GetRequesterId(CMsgSubscriber* program, CBaseFrame* window) const {
  if (window) return GetFrameId(window);
  // The cast yields null for a null program and for a subscriber that is not a socket, so both end
  // at 0.
  auto* connection = dynamic_cast<CDataSocket*>(program);
  if (connection && m_global.IsLocalClient(connection))
    return static_cast<int>(connection->ThreadId);
  return 0;
}

bool CGlobalOrderHost::IsFrameOpen(CBaseFrame* window) const {
  if (window == nullptr) return false;
  if (window == m_global.FrameHub.MainFrame()) return true;
  return m_global.HasFrame(window);
}

// Holds the caller until the clock gives a reading other than the one taken on entry, or until
// PumpUntil stops at its limit. Without a message loop on this thread it returns at once, so a
// return does not prove that the time has moved on. Other handlers can run while the loop is
// pumped, so state read before the call may have changed after it.
void CGlobalOrderHost::WaitForNextSecond(unsigned textId) {
  CMsgLoop* loop = CMsgLoop::Current();
  const OrvTime second = GetClock().Now();
  if (loop == nullptr) return;
  // The wait says why in the main window's first pane while it lasts.
  m_global.SetStatusPaneText(0, LoadResText(textId));
  loop->PumpUntil([second] { return GetClock().Now() != second; }, 1100);
  // The pane is given an empty text, not whatever it showed before the wait.
  m_global.SetStatusPaneText(0, CString());
}

// Gives null both when the frame maps to no window and when that window has no handle, so callers
// need just one check before falling back to the main window.
CWnd* CGlobalOrderHost::LiveWindowOf(CBaseFrame* window) const {
  CWnd* live = m_global.FrameHub.WindowOf(window);
  return live && live->GetSafeHwnd() ? live : nullptr;
}

HWND CGlobalOrderHost::OwnerOf(CMsgSubscriber* program, CBaseFrame* window) const {
  // A program's question comes over the main window: its own windows are not ours to own.
  if (program) return m_global.GetMainWnd();
  // A window that has lost its handle cannot own a box, so the main window steps in. The result is
  // null when GetMainWnd gives null, which RunLocateDialog checks for.
  if (CWnd* live = LiveWindowOf(window)) return live->GetSafeHwnd();
  return m_global.GetMainWnd();
}

void CGlobalOrderHost::BringToFront(CBaseFrame* window) {
  CWnd* target = LiveWindowOf(window);
  if (!target) target = m_global.GetMainOwner();
  // The handle is tested again because the fallback from GetMainOwner has not been through
  // LiveWindowOf.
  if (target && target->GetSafeHwnd()) target->BringWindowToTop();
}

bool CGlobalOrderHost::AskYesNo(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                                const CString& caption) {
  // No is the default button, so pressing Enter by reflex does not agree to anything. Any result
  // other than IDYES, including a box that failed to open, counts as no.
  return XMessageBox(OwnerOf(program, window), text, caption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) == IDYES;
}

void CGlobalOrderHost::SendGeneralMsgToLocal(int action, CMsgSubscriber* program) {
  // The null test below is on program, not on the cast result. That keeps a program that is no
  // longer a local client apart from the case where none was given, which would address every
  // program.
  auto* connection = dynamic_cast<CDataSocket*>(program);
  // A program that has gone meanwhile hears nothing; without one every program hears it.
  if (program && !m_global.IsLocalClient(connection)) return;
  m_global.SendGeneralMsgToLocal(action, connection);
}

// Returns true only when the user agrees in one of the forms that ask: Question, PriceWarning,
// PositionRule or OpenSell. The forms that merely inform return false, so false means "not
// confirmed" and does not tell whether a question was put.
bool CGlobalOrderHost::ShowNotice(const SOrderNotice& notice, CMsgSubscriber* program,
                                  CBaseFrame* window, const COrderMsg& order,
                                  const CString& summary, bool refuse) {
  using Form = SOrderNotice::Form;
  switch (notice.form) {
    case Form::Report:
      ShowOrderReport(program, window, notice.text, summary, notice.caption);
      return false;
    case Form::Warning:
      ShowWarningBox(program, window, notice.text, notice.caption);
      return false;
    case Form::OpenClose:
      // This box has a single text, so the order's summary is added under the message after a
      // blank line.
      ShowWarningBox(program, window, notice.text + "\n\n" + summary, notice.caption);
      return false;
    case Form::Question:
      return AskYesNo(program, window, notice.text, notice.caption);
    case Form::PriceWarning:
      return AskPriceWarning(window, notice.text, notice.caption);
    case Form::RiskLimit:
      // The account is dereferenced for the call, so a risk notice without one raises nothing. The
      // answer is false either way.
      if (notice.acct) {
        RaiseOrderRiskLimit(program, window, order, *notice.acct, notice.text, summary,
                            notice.caption, notice.riskKind, refuse);
      }
      return false;
    // The refuse flag selects the strict dialog, and just IDOK from the chosen dialog counts as
    // agreement.
    case Form::PositionRule:
      return RunPositionRuleDialog(program, window, notice.text, summary, notice.caption, refuse) ==
             IDOK;
    case Form::Exposure:
      ShowExposureLimit(program, window, order, notice.exposure, notice.limit, notice.marks);
      return false;
    case Form::OpenSell:
      return ConfirmOpenSell(program, window, order);
    case Form::None:
      break;
  }
  return false;
}

void CGlobalOrderHost::ShowOrderReport(CMsgSubscriber* program, CBaseFrame* window,
                                       const CString& text, const CString& summary,
                                       const CString& caption) {
  // The refusal's popup, modal over the requester: the order's line in bold, the reason above.
  SExeReportPopup popup;
  popup.FirstLine = summary;
  popup.SecondLine = text;
  popup.Caption = caption;
  popup.Image = kRefusalIcon;
  popup.Modal = true;
  auto* connection = dynamic_cast<CDataSocket*>(program);
  // A program that is no longer a local client is treated as if none had been named, and the popup
  // then has only the window to go by.
  if (program && !m_global.IsLocalClient(connection)) connection = nullptr;
  m_global.ShowExeReport(popup, connection, LiveWindowOf(window));
}

// Differs from ShowOrderReport in that the text is logged first, the caption is the application
// title, and the popup asks for the shared one to be reused without setting Modal.
void CGlobalOrderHost::ReportUnsent(CMsgSubscriber* program, CBaseFrame* window,
                                    const COrderMsg& /*order*/, const CString& text,
                                    const CString& summary) {
  m_global.WriteLog(text + " " + summary);
  SExeReportPopup popup;
  popup.FirstLine = summary;
  popup.SecondLine = text;
  popup.Caption = m_global.GetAppTitle();
  popup.Image = kRefusalIcon;
  popup.ReuseShared = true;
  auto* connection = dynamic_cast<CDataSocket*>(program);
  if (program && !m_global.IsLocalClient(connection)) connection = nullptr;
  m_global.ShowExeReport(popup, connection, LiveWindowOf(window));
}

// Answers a local program with its own order marked as rejected. The changes are made to a copy,
// so the caller's order carries neither the reject reason nor the new text. For any other
// requester nothing is sent.
void CGlobalOrderHost::ReturnToProgram(CMsgSubscriber* program, const COrderMsg& order,
                                       const CString& text) {
  auto* connection = dynamic_cast<CDataSocket*>(program);
  if (!connection || !m_global.IsLocalClient(connection)) return;
  COrderMsg returned = order;
  returned.AddRejectReason(MsgRejectReasons::CannotRoute);
  returned.Text = text;
  returned.DestThreadId = static_cast<int>(connection->ThreadId);
  connection->Send(&returned, false);
}

void CGlobalOrderHost::ReportSwipeEnd(int requester, const CString& text, const CString& summary) {
  // The server's message opens a modal report: one at a time, the requester found at its turn.
  const CString caption = m_global.GetAppTitle();
  // The texts and the requester number are captured by value because the report may have to wait
  // its turn after this method has returned. The host itself is captured by pointer and must still
  // exist when the report runs.
  m_global.ServerModals().Run(
      [this, requester, text, summary, caption] {
        for (const auto& client : m_global.GetLocalClients()) {
          // Zero stands for no requester, so it must not match a client whose thread id happens to
          // be 0.
          if (requester != 0 && static_cast<int>(client->ThreadId) == requester) {
            ShowOrderReport(client.get(), nullptr, text, summary, caption);
            // Leaving at once means the client list is not walked any further after a popup during
            // which it could have changed.
            return;
          }
        }
        // Reached when no local program has this number, so a program wins over a frame with the
        // same id. If no frame is found either, nothing is shown.
        if (CBaseFrame* frame = m_global.FindFrameByWireId(requester)) {
          ShowOrderReport(nullptr, frame, text, summary, caption);
        }
      },
      caption + ": " + summary + " " + text);
}

void CGlobalOrderHost::SendOrder(COrderMsg& order, CBaseFrame* window, CQuoteInfo* quote) {
  m_global.FrameHub.SendOrder(&order, window, quote, true);
}

int CGlobalOrderHost::PercentOfQuantity(int quantity, double percent) const {
  return m_global.CFormatting::PercentOfQuantity(quantity, percent);
}

double CGlobalOrderHost::ParsePriceText(const CString& text, const CQuoteInfo* quote) const {
  // A result of -1 becomes 0 while 12.5 passes unchanged, so a caller cannot tell a typed zero
  // from a text that failed to parse.
  const double price = m_global.CFormatting::ParsePriceText(text, quote, nullptr);
  // A malformed text reads as no price at all.
  return price < 0 ? 0 : price;
}

CString CGlobalOrderHost::OrderMsgPriceText(const COrderMsg& order) const {
  return CFormatting::OrderMsgPriceText(order, true);
}

// Works like AskYesNo but with a warning icon and no program, so the box belongs to the requesting
// window if that is alive and otherwise to the main window.
bool CGlobalOrderHost::AskPriceWarning(CBaseFrame* window, const CString& text,
                                       const CString& caption) {
  return XMessageBox(OwnerOf(nullptr, window), text, caption,
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, nullptr) == IDYES;
}

void CGlobalOrderHost::ShowWarningBox(CMsgSubscriber* program, CBaseFrame* window,
                                      const CString& text, const CString& caption) {
  XMessageBox(OwnerOf(program, window), text, caption, MB_OK | MB_ICONWARNING, nullptr);
}

// The two settings act independently. With both on and a wav file named, the user gets the beep
// and the file; with no file named, the second signal falls back to the same beep.
void CGlobalOrderHost::SignalReject() {
  const GeneralKeys& general = m_global.Settings.General;
  if (general.RejectBeep) MessageBeep(MB_ICONEXCLAMATION);
  if (general.RejectSound) {
    if (general.RejectWavFile.IsEmpty()) {
      MessageBeep(MB_ICONEXCLAMATION);
    } else {
      PlaySound(general.RejectWavFile.GetString());
    }
  }
}

int CGlobalOrderHost::RunPositionRuleDialog(CMsgSubscriber* program, CBaseFrame* window,
                                            const CString& text, const CString& summary,
                                            const CString& caption, bool strict) {
  CWnd* owner = CWnd::FromHandle(OwnerOf(program, window));
  CPosRulesStrictDlg notice(owner);
  CPosRulesConfirmDlg question(owner);
  // The cast gives both arms a common base type, so the reference binds to the real dialog and no
  // sliced copy is made. Both objects are declared first because the chosen one has to outlive
  // this line.
  CPosRulesDlg& dialog = strict ? static_cast<CPosRulesDlg&>(notice) : question;
  dialog.m_message = text;
  dialog.m_summary = summary;
  dialog.m_caption = caption;
  return static_cast<int>(m_global.DoModal(&dialog, true));
}

bool CGlobalOrderHost::ConfirmOpenSell(CMsgSubscriber* program, CBaseFrame* window,
                                       const COrderMsg& order) {
  // The dialog keeps to this scope and the order belongs to the caller, so the pointer stays valid
  // until DoModal returns.
  COpenSellConfirmDlg dialog(&order, CWnd::FromHandle(OwnerOf(program, window)));
  return m_global.DoModal(&dialog, true) == IDOK;
}

void CGlobalOrderHost::ShowExposureLimit(CMsgSubscriber* program, CBaseFrame* window,
                                         const COrderMsg& order, double exposure, double limit,
                                         const SExposureNotice& notice) {
  CExposureLmtDlg dialog(&order, exposure, limit, notice,
                         CWnd::FromHandle(OwnerOf(program, window)));
  m_global.DoModal(&dialog, true);
}

void CGlobalOrderHost::RaiseOrderRiskLimit(CMsgSubscriber* program, CBaseFrame* window,
                                           const COrderMsg& order, const CAcctItem& acct,
                                           const CString& text, const CString& /*summary*/,
                                           const CString& caption, int kind, bool /*refuse*/) {
  // The connection is null when the request came from a window or from a subscriber that is not a
  // socket. No answer comes back from here, and ShowNotice reports false for this form.
  m_global.OnOrderRiskLimit(order, acct, dynamic_cast<CDataSocket*>(program),
                            m_global.FrameHub.WindowOf(window), text, caption, kind);
}

void CGlobalOrderHost::BroadcastOrderUpdate(const COrderUpdateItem& order, char action) {
  COrderUpdateMsg msg;
  CMsgConversions::OrderItemToUpdateMsg(&msg, &order);
  // Set after the conversion, so that filling the message from the order cannot overwrite the
  // caller's action.
  msg.Action = action;
  // The instrument picks the message type: an order with 'F' goes out as type 130, for example. An
  // instrument not listed keeps the type the message already has.
  switch (order.Instrument) {
    case 'E':
      msg.MsgType = static_cast<MsgTypes>(19);
      break;
    case 'F':
      msg.MsgType = static_cast<MsgTypes>(130);
      break;
    case 'O':
      msg.MsgType = static_cast<MsgTypes>(144);
      break;
    case 'X':
      msg.MsgType = static_cast<MsgTypes>(146);
      break;
    default:
      break;
  }
  // The programs take the message as it travels; the monitors read its fields.
  CString frame;
  // Encoding has to come after the action and the type are set, or the raw form would lack them.
  // The length is passed explicitly so that a zero byte inside the frame does not cut it short. If
  // encoding fails, the message is still broadcast, but without a raw form set here.
  if (msg.OrvEncode(frame)) msg.SetRawMsg(std::string_view(frame.GetString(), frame.GetLength()));
  m_global.BroadcastRawToKind(&msg, kOrderMonitorKind, nullptr, 0);
}

// Uses the same ServerModals object as ReportSwipeEnd but calls RunNowOrDecline, and hands its
// result back so the caller knows how the request ended.
bool CGlobalOrderHost::AskForServer(const std::function<void()>& ask, const CString& text) {
  return m_global.ServerModals().RunNowOrDecline(ask, text);
}

int CGlobalOrderHost::RunServerRuleDialog(CMsgSubscriber* program, CBaseFrame* window,
                                          const COrderMsg& order) {
  // The dialog receives a function and not a fixed time, so it can ask for the server time again
  // while it is open.
  CNysePlusCfrmDlg dialog(
      &order, [this] { return m_global.GetServerTime(); },
      CWnd::FromHandle(OwnerOf(program, window)));
  return static_cast<int>(m_global.DoModal(&dialog, true));
}

int CGlobalOrderHost::RunThirtySecondDialog(CMsgSubscriber* program, CBaseFrame* window,
                                            const COrderMsg& order, const CString& startTime) {
  CNysePlus30SecDlg dialog(
      &order, startTime, [this] { return m_global.GetServerTime(); },
      CWnd::FromHandle(OwnerOf(program, window)));
  // The dialog's raw result code is returned, and it is left to the caller to decide which codes
  // mean consent.
  return static_cast<int>(m_global.DoModal(&dialog, true));
}

// The three references are both input and output: they fill the dialog beforehand and are
// overwritten only after IDOK. On false the caller's values are unchanged.
bool CGlobalOrderHost::RunLocateDialog(CMsgSubscriber* program, CBaseFrame* window, CString& broker,
                                       int& quantity, CString& time) {
  const HWND owner = OwnerOf(program, window);
  if (owner == nullptr) return false;
  // This is the dialog class RunServerRuleDialog uses, here with no order and switched to its
  // locate mode by m_locate, which must be set before DoModal.
  CNysePlusCfrmDlg dialog(
      nullptr, [this] { return m_global.GetServerTime(); }, CWnd::FromHandle(owner));
  dialog.m_locate = true;
  dialog.m_locateDetails = (m_global.StationCfg.Features2 & kLocateDetails) != 0;
  dialog.m_defaultBroker = m_global.Settings.Misc.DefLocateBroker;
  dialog.m_broker = broker;
  dialog.m_qty = quantity;
  // The time goes from text to a time value and back, so after OK the caller may get it in
  // TimeToText's format even if the user left it alone.
  dialog.m_time = TextToTime(time);
  if (m_global.DoModal(&dialog, true) != IDOK) return false;
  broker = dialog.m_broker;
  quantity = dialog.m_qty;
  time = TimeToText(dialog.m_time);
  return true;
}
