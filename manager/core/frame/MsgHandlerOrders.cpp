// Orders, trades and positions coming back from the order server: the cache takes them (an
// update whose list is still loading only when the list has delivered its record already), the
// subscribers hear of them, and the user is told what needs attention.

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/frame/PositionFile.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "socketlib/DataSocket.h"
#include "utility/EnumNames.h"

namespace {

// Tested against OrderFlags, while the two alert bits below are tested against an update's Flags
// or a basket update's LogFlags.
constexpr int kSwipeChildFlag = 0x100000;
constexpr int kAlertFlag = 0x1;
constexpr int kAlertMarkedFlag = 0x4;
constexpr int kMsgHandlerOrdersInfoImage = 196;
constexpr int kMsgHandlerOrdersWarningImage = 199;
constexpr int kAlertColourMarked = 0x0072E4;
constexpr int kAlertColour = 0x4040FF;
constexpr int kRejectColour = 0x40FFFF;
constexpr UINT kTextAlertSecondLine = 3377;
constexpr UINT kTextAlertCaption = 3378;
constexpr UINT kTextPriceChanged = 3380;
constexpr UINT kTextRejectFirstLine = 3381;
constexpr UINT kTextRejectCaption = 3373;
constexpr UINT kTextOrderRejected = 3372;
constexpr UINT kTextTradeFirstLine = 3383;
constexpr UINT kTextTradeCaption = 3384;
constexpr UINT kTextBasketRejected = 3374;
constexpr UINT kTextBasketCaption = 3375;
constexpr UINT kTextBasketUpdateRejected = 3382;
// The fixed English text that NotifyLogText looks for when it is called without orderPrefix. It is
// exactly 19 characters long, and the length below must change with it.
constexpr char kPriceChangePrefix[] = "ORDER PRICE CHANGED";
constexpr int kPriceChangePrefixLength = 19;
// The station type that asks for every further list page as soon as a full page arrives.
constexpr char kMsgHandlerOrdersStationTypeImmediatePages = 'T';
constexpr int kLocateKind = 150;

// The instrument class of a trade update by its type.
char TradeClassOf(MsgTypes type) {
  // The default makes any type not named here count as 'E', so a new trade type with a class of
  // its own needs a case here.
  switch (type) {
    case MsgTypes::FuturesTradeUpdateMsg:
      return 'F';
    case MsgTypes::OptionsTradeUpdateMsg:
      return 'O';
    case MsgTypes::ForexTradeUpdateMsg:
      return 'X';
    default:
      return 'E';
  }
}

// With no list state nothing is due, and once the list is loaded everything is. In between,
// NextPageStart is the last record the pages have brought: if it is 500, records 480 and 500 pass
// and 501 does not. A list that is neither loaded nor requested lets nothing through.
bool IsDue(const CBaseCache::ListState* state, int recordId) {
  if (!state) return false;
  if (state->ListLoaded) return true;
  return state->FullListRequested && recordId <= state->NextPageStart;
}

// What differs between the order list and the trade list as their pages come in.
template <class Reply>
struct SListKind {
  // Member pointers let TakeListPage run one body for both lists; `trades` picks which of the
  // master group totals are reset.
  CBaseCache::ListState* (CBaseCache::*state)(char);
  int (CBaseCache::*add)(Reply*);
  void (CBaseCache::*request)(int, char);
  void (CFrameHub::*loaded)(char);
  bool trades;
};
constexpr SListKind<COrderListRplyMsg> kOrderList{
    &CBaseCache::GetOrderListState, &CBaseCache::AddOrderList, &CBaseCache::RequestOrderList,
    &CFrameHub::BroadcastOrderListLoaded, false};
constexpr SListKind<CTradeListRplyMsg> kTradeList{
    &CBaseCache::GetTradeListState, &CBaseCache::AddTradeList, &CBaseCache::RequestTradeList,
    &CFrameHub::BroadcastTradeListLoaded, true};

// A list page into the cache. The last page completes the class's list, which the frames hear
// of; a full page keeps where the next one starts, which is asked for at once or marked due for
// the timer.
template <class Reply>
void TakeListPage(CGlobal& global, Reply& reply, const SListKind<Reply>& kind) {
  CBaseCache& cache = global.Cache;
  // A class without a list state has its page dropped here, before anything reaches the cache.
  CBaseCache::ListState* state = (cache.*kind.state)(reply.Instrument);
  if (!state) return;
  // The add returns the record the page ended at. It serves both as the start of the next request
  // and as the limit that IsDue compares updates with.
  const int last = (cache.*kind.add)(&reply);
  if (reply.IsLastPage()) {
    // From here on IsDue answers by ListLoaded alone. The state is settled before the broadcast,
    // so a frame that reacts to it finds the list complete.
    state->FullListRequested = false;
    state->ListLoaded = true;
    state->PageDue = false;
    (global.FrameHub.*kind.loaded)(reply.Instrument);
  } else {
    // Stored before the next page is asked for, so updates to the records just added are due while
    // that page is on its way.
    state->NextPageStart = last;
    state->PageDue = global.GetLoginStationType() != kMsgHandlerOrdersStationTypeImmediatePages;
    if (!state->PageDue) (cache.*kind.request)(last, reply.Instrument);
  }
  // Runs after every page, not just the last. The order list passes (false, true) and the trade
  // list (true, false), so a page resets only its own kind of totals.
  cache.MasterGroups().ResetMasterGroupTotals(kind.trades, !kind.trades);
}

}  // namespace

bool CMsgHandler::IsOrderUpdateDue(char instrument, int recordId) const {
  return IsDue(m_global.Cache.GetOrderListState(instrument), recordId);
}

bool CMsgHandler::IsTradeUpdateDue(char instrument, int recordId) const {
  return IsDue(m_global.Cache.GetTradeListState(instrument), recordId);
}

// Applies one order update. Only the cache and subscriber part depends on the list being far
// enough; the account's sequence number and the notices to the user are handled for an update that
// is not due as well.
void CMsgHandler::OnOrderUpdate(COrderUpdateMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  CBaseCache& cache = m_global.Cache;
  const char instrument = CBaseCache::OrderUpdateClass(msg.MsgType);
  const bool swipeChild = (msg.OrderFlags & kSwipeChildFlag) != 0;
  if (IsOrderUpdateDue(instrument, msg.RecordId)) {
    COrderUpdateItem* order = cache.UpdateOrder(&msg, instrument);
    if (instrument == 'E' || instrument == 'O') cache.OnSwipeChildOrderUpdate(&msg);
    // Subscribers are told after the cache has taken the update, and are handed the record that
    // UpdateOrder returned.
    m_global.DistributeToSubscribers(&msg, order);
  }
  // The account's SeqNo only ever rises here: with 40 stored, an update numbered 38 leaves it at
  // 40 and one numbered 41 raises it. Accounts not in the cache are skipped rather than created.
  if (instrument == 'E') {
    auto& accounts = cache.GetAccounts();
    auto acct = accounts.find(msg.Acct);
    if (acct != accounts.end() && acct->second && msg.SeqNo > acct->second->SeqNo) {
      acct->second->SeqNo = msg.SeqNo;
    }
  }
  // Class 'B' updates raise no alert or reject box; they go on to the locate handling below.
  if (instrument != 'B') {
    NotifyOrderUpdate(msg, swipeChild);
    return;
  }
  // A locate answer for this station opens a dialog of its own, with or without the locate
  // window.
  const bool locate = msg.IsReason(MsgReasons::LocateOffer) ||
                      msg.IsReason(MsgReasons::LocateReject) ||
                      msg.IsReason(MsgReasons::LocatePending);
  if (locate && msg.Station == m_global.GetUserId()) {
    if (CBaseFrame* window = m_global.FindFrameOfKind(kLocateKind))
      window->OnUpdateMsg(&msg, nullptr);
    if (const auto& answer = m_global.WindowRegistry.GetLocateAnswer()) answer(m_global, msg);
  }
}

void CMsgHandler::OnTradeUpdate(CTradeUpdateMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  const char instrument = TradeClassOf(msg.MsgType);
  // As with orders, an update that is not due misses the cache and the subscribers, yet the user
  // is still notified of the trade below.
  if (IsTradeUpdateDue(instrument, msg.RecordId)) {
    // The due check used the class derived from the message type, so the message is made to agree
    // with it before the cache and the subscribers read it.
    if (msg.Instrument != instrument) msg.Instrument = instrument;
    CTradeUpdateItem* trade = m_global.Cache.UpdateTrade(&msg);
    m_global.DistributeToSubscribers(&msg, trade);
  }
  NotifyTradeUpdate(msg);
}

// Shows a log text in one of two cases: the flags mark it as an alert, or it begins with the price
// change prefix. Each case has its own setting, and an empty text shows nothing.
void CMsgHandler::NotifyLogText(const CString& text, int flags, bool orderPrefix) {
  const auto& misc = m_global.Settings.Misc;
  if (text.IsEmpty()) return;
  SExeReportPopup popup;
  popup.FirstLine = text;
  popup.Image = kMsgHandlerOrdersWarningImage;
  // An alert ends in this branch even when its box is turned off, so it is never tried as a price
  // change. Flags of 5 give the marked alert with its second line, 1 gives the plain one, and 4
  // alone is no alert and goes on to the prefix test.
  if (flags & kAlertFlag) {
    if (!misc.AlertBox) return;
    popup.Caption = LoadResText(kTextAlertCaption);
    if (flags & kAlertMarkedFlag) {
      popup.SecondLine = LoadResText(kTextAlertSecondLine);
      popup.Colour = kAlertColourMarked;
    } else {
      popup.Colour = kAlertColour;
    }
    ShowPopup(popup, nullptr);
    return;
  }
  if (!misc.PriceChangeBox) return;
  // Order texts are matched against the resource string, which may be worded differently from the
  // built-in one used for trade texts.
  const CString prefix = orderPrefix ? LoadResText(kTextPriceChanged) : CString(kPriceChangePrefix);
  // Only the first 19 characters count, so whatever follows the prefix in the text does not
  // matter.
  if (text.Left(kPriceChangePrefixLength) != prefix.Left(kPriceChangePrefixLength)) return;
  // A resource string shorter than 19 characters cannot serve as a prefix; without this test a
  // text identical to it would still match.
  if (prefix.GetLength() < kPriceChangePrefixLength) return;
  popup.Caption = LoadResText(kTextPriceChanged);
  ShowPopup(popup, nullptr);
}

// The gate that handlers call before they touch the cache. A refusal leaves a line with the
// message type in the log, and the caller must then return.
bool CMsgHandler::FromOrderServer(const CBaseMsg& msg, const SSender& from) {
  if (from.Kind == SenderKind::OrderServer) return true;
  CString line;
  line.Format("%s from a local program refused", ToString(msg.MsgType));
  m_global.WriteLog(line);
  return false;
}

// The two settings are independent. With the sound on but no file named, the system beep takes the
// file's place.
void CMsgHandler::PlaySignal(bool beep, bool sound, const CString& wavFile) {
  if (beep) MessageBeep(MB_ICONWARNING);
  if (!sound) return;
  if (wavFile.IsEmpty()) {
    MessageBeep(MB_ICONWARNING);
  } else {
    PlaySound(wavFile);
  }
}

void CMsgHandler::AnnounceReject(UINT firstLine, const CString& text, UINT caption,
                                 const SRelayTarget* requester) {
  const auto& general = m_global.Settings.General;
  PlaySignal(general.RejectBeep, general.RejectSound, general.RejectWavFile);
  // This setting governs the box alone; the signal above has already been given.
  if (!m_global.Settings.Misc.RejectBox) return;
  SExeReportPopup popup;
  popup.FirstLine = LoadResText(firstLine);
  popup.SecondLine = text;
  popup.Caption = LoadResText(caption);
  popup.Image = kMsgHandlerOrdersWarningImage;
  popup.Colour = kRejectColour;
  // An update's refusal has no requester: it reuses the one shared box.
  popup.ReuseShared = requester == nullptr;
  ShowPopup(popup, requester);
}

// An alert text and a rejection are separate notices, so one update can raise both.
void CMsgHandler::NotifyOrderUpdate(const COrderUpdateMsg& msg, bool swipeChild) {
  const bool suppressed = swipeChild && m_global.Settings.Misc.SwipeSuppress;
  // Suppression holds back only texts flagged as alerts. A swipe child's text without that flag
  // still reaches NotifyLogText, where it shows if it is a price change.
  if (!((msg.Flags & kAlertFlag) && suppressed)) NotifyLogText(msg.LogMsg, msg.Flags, true);
  // A rejection needs SubType 'J' together with Type 'O', and a suppressed swipe child skips both
  // its signal and its box.
  if (msg.SubType != 'J' || msg.Type != 'O' || suppressed) return;
  AnnounceReject(kTextRejectFirstLine, msg.LogMsg, kTextRejectCaption, nullptr);
}

void CMsgHandler::NotifyTradeUpdate(const CTradeUpdateMsg& msg) {
  const auto& general = m_global.Settings.General;
  PlaySignal(general.TradeBeep, general.TradeSound, general.TradeWavFile);
  if (general.TradePopup) {
    SExeReportPopup popup;
    popup.FirstLine = LoadResText(kTextTradeFirstLine);
    popup.SecondLine = msg.LogMsg;
    popup.Caption = LoadResText(kTextTradeCaption);
    popup.Image = kMsgHandlerOrdersInfoImage;
    // The side is passed on only for SubType 'N'; other trade messages show the popup with side 0.
    popup.Side = msg.SubType == 'N' ? msg.Side : 0;
    ShowPopup(popup, nullptr);
  }
  // Passing false compares the text with the built-in prefix instead of the resource string.
  NotifyLogText(msg.LogMsg, msg.Flags, false);
}

void CMsgHandler::ShowPopup(const SExeReportPopup& popup, const SRelayTarget* requester) {
  m_global.ShowExeReport(popup, requester ? requester->localClient : nullptr,
                         requester ? requester->frame : nullptr);
}

void CMsgHandler::OnOrderListReply(COrderListRplyMsg& reply, const SSender& from) {
  if (FromOrderServer(reply, from)) TakeListPage(m_global, reply, kOrderList);
}

void CMsgHandler::OnTradeListReply(CTradeListRplyMsg& reply, const SSender& from) {
  if (FromOrderServer(reply, from)) TakeListPage(m_global, reply, kTradeList);
}

void CMsgHandler::OnOrderId(COrderIdMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  // The cache comes first, so subscribers that look the order up find its new status.
  m_global.Cache.UpdateOrderStatus(&msg);
  m_global.DistributeToSubscribers(&msg, from.Connection());
}

void CMsgHandler::OnAck(CAckMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  m_global.Cache.AddOrderCxlInfo(msg);
  // The cache records each acknowledgement; a DestThreadId other than 0 means that a local client
  // is waiting for it too.
  if (msg.DestThreadId != 0) m_global.RelayToLocalClient(&msg);
}

void CMsgHandler::OnGeneralEvent(CGeneralEventMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  // Event 1 alone changes the cache; every event goes on to the subscribers.
  if (msg.Event == 1) m_global.Cache.ApplyTriggerPrice(&msg);
  m_global.DistributeToSubscribers(&msg, from.Connection());
}

// Query replies touch neither the cache nor the subscribers: they are relayed to the local client
// that asked, and dropped when DestThreadId is 0.
void CMsgHandler::OnOrderQueryReply(COrderQueryRplyMsg& reply, const SSender&) {
  if (reply.DestThreadId != 0) m_global.RelayToLocalClient(&reply);
}

void CMsgHandler::OnTradeQueryReply(CTradeQueryRplyMsg& reply, const SSender&) {
  if (reply.DestThreadId != 0) m_global.RelayToLocalClient(&reply);
}

// Orders travel both ways through here: from a local program on their way out, and from the order
// server when it hands one back.
void CMsgHandler::OnOrder(COrderMsg& order, const SSender& from) {
  CBaseCache& cache = m_global.Cache;
  if (from.Kind == SenderKind::LocalProgram) {
    // A program's order passes the same checks as a window's, its connection the origin.
    m_global.OrderChecker.CheckAndSend(&order, from.Socket, nullptr, true, nullptr);
    return;
  }
  if (from.Kind != SenderKind::OrderServer) return;
  // The server returned the order: it was refused.
  SRelayTarget requester;
  if (order.DestThreadId != 0) requester = m_global.RelayToLocalClient(&order);
  if (!order.TempId.IsEmpty()) {
    // The lookup by TempId and the 'D' update come before the pending entry is removed; in the
    // other order there might be nothing left to look up.
    m_global.OrderChecker.SendOrderUpdate(cache.FindOrderByKey(order.TempId), 'D');
    cache.RemovePendingOrder(&order);
  }
  // Copied before the order goes to AnswerReturnedOrder, which takes it by a pointer that lets it
  // change the order. The note at the end thus describes the order as the server returned it.
  COrderUpdateMsg swipeNote;
  swipeNote.TempId = order.TempId;
  swipeNote.Sym = order.Sym;
  swipeNote.OrderFlags = order.OrderFlags;
  const bool swipeChild = (order.OrderFlags & kSwipeChildFlag) != 0;
  // A refusal the user can answer goes to the rule dialogs, and perhaps out again.
  const bool answered =
      m_global.OrderChecker.AnswerReturnedOrder(&order, requester.localClient, requester.frame);
  // An answered refusal, or a suppressed swipe child, is kept from the subscribers as well as from
  // the user.
  if (!answered && !(swipeChild && m_global.Settings.Misc.SwipeSuppress)) {
    m_global.DistributeToSubscribers(&order, from.Connection());
    AnnounceReject(kTextOrderRejected,
                   order.Text.IsEmpty() ? m_global.MsgReasonText(&order) : order.Text,
                   kTextRejectCaption, &requester);
  }
  // Reached for every refusal, answered and suppressed ones included, so the swipe handling hears
  // of them all.
  cache.OnSwipeChildOrderUpdate(&swipeNote);
}

void CMsgHandler::OnBasketOrder(CBasketOrderMsg& order, const SSender& from) {
  if (!FromOrderServer(order, from)) return;
  SRelayTarget requester;
  if (order.DestThreadId != 0) requester = m_global.RelayToLocalClient(&order);
  // Local programs receive the refused basket whether or not one of them was found as its
  // requester.
  m_global.BroadcastRawToLocal(&order, nullptr, 0);
  AnnounceReject(kTextBasketRejected, order.Text, kTextBasketCaption, &requester);
}

void CMsgHandler::OnBasketUpdate(CBasketUpdateMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  m_global.DistributeToSubscribers(&msg, from.Connection());
  // Only alerts are passed on, so a basket text never reaches the price change test in
  // NotifyLogText.
  if ((msg.LogFlags & kAlertFlag) != 0) NotifyLogText(msg.LogMsg, msg.LogFlags | kAlertFlag, true);
  if (msg.SubType != 'J' || msg.Type != 'B') return;
  AnnounceReject(kTextBasketUpdateRejected, msg.LogMsg, kTextBasketCaption, nullptr);
}

void CMsgHandler::OnPosition(CPositionMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  CPositionStore& positions = m_global.Cache.Positions();
  if (!positions.IsPositionMsgDue(msg)) return;
  // Without a record from the store there is nothing to hand to subscribers, but the main list
  // below still hears of the account.
  if (CPositionItemEx* record = positions.ApplyPositionReply(msg)) {
    m_global.DistributeToSubscribers(&msg, record);
  }
  if (CMainFrame* main = m_global.GetMainWindow()) {
    if (CZevIdavView* list = main->GetMainList()) {
      list->OnFirstPosition(positions.FindAccountHolder(msg.Acct));
    }
  }
}

void CMsgHandler::OnPositionReply(CPositionRplyMsg& reply, const SSender& from) {
  // DestThreadId is tested first, so a reply addressed to a local client is ignored without a log
  // line, whoever sent it.
  if (reply.DestThreadId != 0 || !FromOrderServer(reply, from)) return;
  // False means that more parts are to come; the steps below therefore run only when the list is
  // complete.
  if (!m_global.Cache.Positions().AddPositionList(reply)) return;
  // The last part: the main list shows the accounts afresh, in its order.
  if (CMainFrame* main = m_global.GetMainWindow()) {
    if (CZevIdavView* list = main->GetMainList()) list->Rebuild();
  }
  // The cache is marked ready before startup finishes, so whatever FinishStartup sets going
  // already sees it as ready.
  m_global.SetCacheReady(true);
  m_global.FrameHub.FinishStartup();
}

// A request from the server goes to the program it is meant for. One from a local program is
// forwarded or answered here, depending on the station it names, and other senders are ignored.
void CMsgHandler::OnPositionRequest(CPositionRqstMsg& request, const SSender& from) {
  if (from.Kind == SenderKind::OrderServer) {
    DeliverToRequester(request);
    return;
  }
  if (from.Kind != SenderKind::LocalProgram) return;
  if (request.Station == m_global.GetUserId()) {
    // The request leaves with the main connection's stamp rather than as the program sent it.
    m_global.StampFromMainConnection(request);
    m_global.SendToServer(&request);
    return;
  }
  // Another station's positions are not asked of the server: the program gets the file of the
  // positions this station holds.
  ReplyPositionFile(m_global, request, from.Socket);
}
