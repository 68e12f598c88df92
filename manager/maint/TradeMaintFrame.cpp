/*
 * Stands between the server and the trade form: it sends the station, record and quote requests
 * and hands the replies to the view. Once ready, it sets up the form and asks for the account's
 * stations. Replies are sorted by message type, and the outcome of a maintenance request decides
 * whether the window reports in its status line or closes. Almost everything depends on m_view, so
 * replies that arrive without a view are dropped.
 */
#include "manager/maint/TradeMaintFrame.h"

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/maint/TradeMaintView.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextReturned = 4409;
constexpr UINT kTextAdded = 4403;
constexpr UINT kTradeMaintRefusedText[] = {4406, 4407, 4408};

// 'A', 'C' and 'D' give 4406, 4407 and 4408. Another action gives 0, for which OnReplyMsg clears
// the status line instead of loading a text.
UINT RefusedTextOf(char action) {
  switch (action) {
    case 'A':
      return kTradeMaintRefusedText[0];
    case 'C':
      return kTradeMaintRefusedText[1];
    case 'D':
      return kTradeMaintRefusedText[2];
    default:
      return 0;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTradeMaintFrame, CMaintFrame)

CTradeMaintFrame::CTradeMaintFrame() : CMaintFrame(kKind, kSection) {}

CTradeMaintFrame::~CTradeMaintFrame() = default;

void CTradeMaintFrame::OnFrameReady() {
  if (m_view) {
    m_view->ResizeParentToFit(FALSE);
    // A record number above 0 tells the form that an existing trade is coming; 0 means a new one.
    m_view->InitForm(GetRecordNumber() > 0);
  }
  ReallySetForegroundWindow(GetSafeHwnd());
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  RequestStationList(GetAccount());
}

void CTradeMaintFrame::ShowStations(const CStringList& stations) {
  if (m_view) m_view->FillStationsFromList(stations);
}

void CTradeMaintFrame::ShowStations(const CStationListRplyMsg& reply) {
  if (m_view) m_view->OnStationListReply(reply);
}

// The record is looked up by number together with the account, instrument and current date.
void CTradeMaintFrame::SendRecordRequest(int recordNumber) {
  CStationSession& session = StationSession();
  CTradeRecordRqstMsg request;
  request.Acct = GetAccount();
  request.Date = GetCurrentDateText();
  request.RecordId = recordNumber;
  request.Instrument = GetInstrument();
  session.StampFromMainConnection(request);
  // Set after the stamp, so that this window's own id is the one that stays in the request.
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

void CTradeMaintFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::StationListRplyMsg:
      OnStationListReply(*static_cast<CStationListRplyMsg*>(msg));
      break;
    case MsgTypes::TradeRecordRplyMsg:
      m_view->OnTradeRecordReply(*static_cast<CTradeRecordRplyMsg*>(msg));
      break;
    // Our own request coming back is reported as returned, and the window stays open with the form
    // as typed.
    case MsgTypes::TradeMaintRqstMsg:
      MessageBeep(MB_ICONEXCLAMATION);
      SetStatusText(LoadResText(kTextReturned));
      break;
    case MsgTypes::TradeMaintRplyMsg: {
      const auto& reply = *static_cast<CTradeMaintRplyMsg*>(msg);
      // Reject reasons are tested before the action, so a refused change or delete does not close
      // the window and can be corrected.
      if (!reply.RejectReasons.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        const UINT text = RefusedTextOf(reply.Action);
        SetStatusText(text ? LoadResText(text) : CString());
      } else if (reply.Action == 'A') {
        // After an addition the window stays open, so another trade can be entered.
        SetStatusText(LoadResText(kTextAdded));
      } else {
        // The close is posted, so it runs after this message has been dealt with.
        PostMessage(WM_COMMAND, kCmdClose, 0);
      }
      break;
    }
    default:
      break;
  }
}

void CTradeMaintFrame::RequestQuote(bool subscribe) {
  if (!m_view || !HasGlobal()) return;
  CString symbol = m_view->GetSymbolText();
  if (symbol.IsEmpty()) return;
  const char instrument = m_view->GetInstrumentCode();
  // With no instrument chosen the code is 0, and the symbol is then suffixed as 'E'.
  symbol = StationCache().AddInstrumentSuffix(symbol, instrument ? instrument : 'E');
  CString root;
  CString shareClass;
  CSymbolTests::SplitShareClass(symbol, root, shareClass);
  CQuoteRqstMsg request;
  request.Level = 1;
  // Both flags follow `subscribe`, so the withdrawal is the same request with them off.
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
  request.AddSym(root, shareClass);
  StationHub().SendQuoteRequest(request, this, subscribe, subscribe);
}

void CTradeMaintFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  if (!reply || !m_view || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  const CQuoteItem* item = reply->GetFirstQuoteItem();
  CString root;
  CString shareClass;
  CSymbolTests::SplitShareClass(
      cache.AddInstrumentSuffix(m_view->GetSymbolText(), m_view->GetInstrumentCode()), root,
      shareClass);
  // The symbol box may have been edited since the request went out. The title and option terms are
  // taken only when the quote's root equals the root now shown.
  if (item && !root.IsEmpty() && item->Sym == root) {
    const char classLetter = shareClass.IsEmpty() ? 0 : shareClass.GetAt(0);
    if (const CQuoteInfo* record = cache.FindQuoteInfo(root, classLetter)) {
      if (!record->Description().IsEmpty()) SetWindowTitle(record->Description());
    }
    m_view->TakeQuotedOption(*item);
  }
  // The snapshot's registration is not kept: the window shows no live quote.
  if (reply->Registering) RequestQuote(false);
}

void CTradeMaintFrame::OnSettingsChanged(const SSettingsChange& change) {
  // The base class takes in the change first; the destination list is refilled afterwards.
  CMaintFrame::OnSettingsChanged(change);
  if (m_view) m_view->FillDestinations();
}

BOOL CTradeMaintFrame::PreTranslateMessage(MSG* msg) {
  // The quantity keys are offered to the form before Enter is looked at.
  if (m_view && m_view->TranslateQtyKey(*msg)) return TRUE;
  // Bit 30 of lParam is set when the key was already down, so holding Enter does not save again
  // and again.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_view &&
      (msg->lParam & (1 << 30)) == 0 && m_view->OnEnterKey(msg)) {
    return TRUE;
  }
  return CBaseFrame::PreTranslateMessage(msg);
}
