/*
 * Connects the top-ten window to the station: it requests ranked lists, quotes and alerts from the
 * hub and hands what comes back to the view. SelectList joins or leaves a list and keeps its code
 * in m_listCode, which is then used to drop rankings of other lists. Pushed messages arrive in
 * OnUpdateMsg and answers to requests in OnReplyMsg. Handlers test m_view first, because messages
 * and timers may come while there is no view.
 */
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/market/topten/TopTenWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"

IMPLEMENT_DYNCREATE(CTopTenFrame, CMarketFrame)

BEGIN_MESSAGE_MAP(CTopTenFrame, CMarketFrame)
ON_WM_CLOSE()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CTopTenFrame::CTopTenFrame() : CMarketFrame(kKind, "TopTen", kTemplate, CSize(800, 420)) {
  // The one second tick drives CountDownHighlights through OnTimer1s.
  SetPeriodicFlags(kTimer1s);
}

CTopTenFrame::~CTopTenFrame() = default;

void CTopTenFrame::OnFrameReady() {
  CBaseFrame::OnFrameReady();
  SetWindowTitle(CString());
  RefreshView();
}

void CTopTenFrame::RefreshView() {
  if (!m_view) return;
  m_view->ApplyListChoice(true);
  RegisterAlerts(true);
}

void CTopTenFrame::RegisterAlerts(bool on) {
  if (!HasGlobal()) return;
  CRegisterMsg alerts;
  alerts.Registering = on;
  alerts.AddObject("-ALERT-", false);
  alerts.AddMsgType(MsgTypes::Alert2Msg);
  StationHub().SendRegistration(&alerts, this);
}

// Joins or leaves one list. On a join the symbols returned by Clear are not cancelled, so a caller
// that switches lists has to leave the old one first, while its rows are still filled. An empty
// code just clears the rows and the stored code.
void CTopTenFrame::SelectList(const CString& code, bool subscribe) {
  if (!m_view || !HasGlobal()) return;
  // The rows are cleared either way; leaving a list cancels the quotes of its symbols.
  const std::vector<CString> shown = m_view->Rows().Clear();
  if (!subscribe) SubscribeQuotes(shown, false);
  if (!code.IsEmpty()) {
    CTopTenRqstMsg request;
    // A list of the home market keeps the request's own quote server: an empty name would
    // route the request nowhere.
    if (const CString object = TopTenObject(code); !object.IsEmpty()) request.Object = object;
    request.Sym = code;
    request.Registering = subscribe ? 1 : 0;
    // A join asks for a snapshot as well as for updates, while a cancel asks for neither.
    request.SnapQuote = subscribe;
    StationHub().SendTopTenRequest(request, this);
  }
  // Last: `code` may be the current code itself, which a cancel empties.
  if (subscribe) {
    m_listCode = code;
  } else {
    m_listCode.Empty();
  }
  m_view->Invalidate();
}

// Requests or cancels quotes for a set of symbols in a single message. An empty set sends nothing,
// so callers can pass the result of a merge or a clear without checking it.
void CTopTenFrame::SubscribeQuotes(const std::vector<CString>& symbols, bool subscribe) {
  if (symbols.empty() || !HasGlobal()) return;
  CQuoteRqstMsg request;
  for (const CString& symbol : symbols) request.AddSym(symbol, "*");
  request.Level = 1;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.TimeSalesType = 'q';
  request.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
  StationHub().SendQuoteRequest(request, this, false, false);
}

void CTopTenFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::QuoteMsg:
      if (const auto* quote = dynamic_cast<const CQuoteMsg*>(msg)) {
        // The context is cast without a check, so whoever delivers a QuoteMsg must pass a
        // CQuoteInfo pointer or null with it.
        m_view->OnQuoteUpdate(*quote, static_cast<CQuoteInfo*>(context));
      }
      return;
    case MsgTypes::StationConfigMsg:
      m_view->Invalidate();
      return;
    case MsgTypes::Alert2Msg:
      if (const auto* alert = dynamic_cast<const CAlert2Msg*>(msg)) m_view->OnAlert(*alert);
      return;
    case MsgTypes::TopTenMsg:
      if (const auto* list = dynamic_cast<const CTopTenMsg*>(msg);
          list && list->Sym == m_listCode) {
        // The flag tells a pushed ranking (false) from the answer to the window's own request
        // (true, in OnReplyMsg).
        m_view->OnTopTenList(list->SymList, false);
      }
      return;
    default:
      return;
  }
}

void CTopTenFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  if (msg->MsgType == MsgTypes::QuoteRplyMsg) {
    if (const auto* reply = dynamic_cast<const CQuoteRplyMsg*>(msg)) m_view->OnQuoteReply(*reply);
  } else if (msg->MsgType == MsgTypes::TopTenRplyMsg) {
    // A late answer to a list the window has left since is no ranking of the shown one.
    const auto* reply = dynamic_cast<const CTopTenRplyMsg*>(msg);
    if (reply && reply->Sym == m_listCode) m_view->OnTopTenList(reply->SymList, true);
  }
}

void CTopTenFrame::OnSettingsChanged(const SSettingsChange& change) {
  CMarketFrame::OnSettingsChanged(change);
  if (m_view) m_view->RefillRows();
}

void CTopTenFrame::OnAccountsReset() {
  CBaseFrame::OnAccountsReset();
  if (m_view) m_view->ForgetAccounts();
}

void CTopTenFrame::OnFastTimer2() {
  if (m_view) m_view->RepaintDirtyRows();
}

void CTopTenFrame::OnTimer1s() {
  if (m_view) m_view->CountDownHighlights();
}

void CTopTenFrame::SaveInstance(int number) {
  if (!m_view) return;
  // The section has to be chosen before the view saves, so that the values land under this
  // window's number.
  UseInstanceSection(number);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}

void CTopTenFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!m_view) return;
  // Redirects the save to the template section instead of a numbered one.
  SetSection(TemplateSection());
  m_view->SaveSettings(false);
}

void CTopTenFrame::OnClose() {
  // While a save is in progress the close request is dropped and the window stays open.
  if (IsSavingInProgress()) return;
  // The list's own subscription ends when the hub forgets the window.
  if (m_view) SubscribeQuotes(m_view->Rows().Shown(), false);
  // Comes last, because the cancel above needs the view's rows and this window as the sender.
  CMarketFrame::OnClose();
}

BOOL CTopTenFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // Escape is offered to link mode first. A space key press is then taken for the list choice, and
  // returning TRUE keeps it from reaching the focused control.
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE && m_view) {
    // Posted, not sent, so the command runs after this key message has been dealt with.
    m_view->PostMessage(WM_COMMAND, CTopTenView::kCmdChooseList);
    return TRUE;
  }
  return CMarketFrame::PreTranslateMessage(msg);
}

void CTopTenFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CMarketFrame::OnActivate(state, other, minimized);
  // The selection's colour follows the activation.
  if (m_view) m_view->Invalidate();
}
