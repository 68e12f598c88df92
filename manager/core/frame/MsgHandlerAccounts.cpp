// The station's accounts and the firm's tables: the account list that gates the rest of the
// start-up, account and risk updates, commissions, interest rates, destinations, risk items,
// margin tiers and leveraged ETFs; administrative replies for the dialogs that asked; the
// server's log lines and the internal mail.

#include "guilib/TextIds.h"
#include "manager/admin/DestInfoList.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/StationItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/EnumNames.h"

namespace {

// Tested as a bit of reply.Flags in OnAcctReply: a reply that carries it is no page of accounts,
// so it skips the paging and goes to OnAccountsLoaded as the groups.
constexpr int kAcctGroupReplyFlag = 0x02;
// The station type that asks for every further list page as soon as a full page arrives.
constexpr char kStationTypeImmediatePages = 'T';
constexpr int kBroadcastMailFlag = 0x1;
constexpr int kNoticeKind = 143;
constexpr int kMessengerKind = 108;
constexpr int kInfoImage = 196;
constexpr int kWarningImage = 199;
constexpr int kActionNewMail = 16;
constexpr UINT kTextRateChangeFailed = 3376;
constexpr UINT kTextEpChangeFailed = 3390;
constexpr UINT kTextNewMail = 3385;

// Pairs the action letter of a refused change with the text id that names the action.
// OnEpMaintReply looks the letter up and puts the text into the failure message.
struct SEpActionText {
  char action;
  UINT text;
};
constexpr SEpActionText kEpActionTexts[] = {{'A', 3386}, {'C', 3387}, {'D', 3388}, {'X', 3389}};

// The account's message types by its instrument class, as an account update registers them.
void AddAcctTypes(CRegisterMsg& msg, char instrument) {
  // These four are registered whatever the instrument; the switch below adds only the order and
  // trade updates, which differ by class.
  for (MsgTypes type :
       {MsgTypes::PositionMsg, MsgTypes::LogMsg, MsgTypes::OrderIdMsg, MsgTypes::GeneralEventMsg}) {
    msg.AddMsgType(type);
  }
  switch (instrument) {
    case 'F':
      msg.AddMsgType(MsgTypes::FuturesOrderUpdateMsg);
      msg.AddMsgType(MsgTypes::FuturesTradeUpdateMsg);
      return;
    case 'X':
      msg.AddMsgType(MsgTypes::ForexOrderUpdateMsg);
      msg.AddMsgType(MsgTypes::ForexTradeUpdateMsg);
      return;
    // Every letter other than 'F' and 'X' lands here, so one such account hears stock, options and
    // bullet updates together.
    default:
      for (MsgTypes type :
           {MsgTypes::OrderUpdateMsg, MsgTypes::TradeUpdateMsg, MsgTypes::OptionsOrderUpdateMsg,
            MsgTypes::OptionsTradeUpdateMsg, MsgTypes::BulletOrderUpdateMsg}) {
        msg.AddMsgType(type);
      }
      return;
  }
}

}  // namespace

// --- The account list ----------------------------------------------------------------------------

void CMsgHandler::OnAcctReply(CAcctRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  // Either sign ends the paging: the reply to RequestAccountsEnd, or a group reply. Both must be
  // caught before the page code below, which would otherwise take them for accounts.
  if (reply.EndsLoad() || (reply.Flags & kAcctGroupReplyFlag)) {
    OnAccountsLoaded(&reply);
    return;
  }
  CBaseCache& cache = m_global.Cache;
  if (reply.IsFirstPage()) {
    // A new list: the old accounts' messages are cancelled and everything that hangs on them goes.
    cache.PositionRqstTypeB = false;
    m_global.RegisterAccountMsgs(false);
    m_global.FrameHub.BroadcastAccountsReset();
  }
  // Starts as the page's last account and goes through ApplyAccountReply; the value it holds
  // afterwards is where the next page is asked from.
  CString last = reply.LastAcct;
  cache.Positions().ApplyAccountReply(reply, last);
  // A full page means there may be more. With RecordCnt 100, a page of 100 accounts asks for the
  // next one and a page of 40 completes the list; a list of exactly 200 costs one extra, empty
  // page. A RecordCnt of 0 counts as complete, so it cannot cause endless requests.
  if (reply.RecordCnt > 0 && reply.GetAcctCount() >= reply.RecordCnt) {
    m_global.RequestAccounts(last);
    return;
  }
  // From here OnAcctRequest answers local programs out of the cache. The rest of the start-up
  // still waits for the server's answer to the end request, which comes back through OnAcctReply.
  cache.AcctListComplete = true;
  m_global.RequestAccountsEnd();
}

// The order matters: groups and registrations first, then the old loading state is wiped, then the
// windows are told, and only then are the lists requested. A null `groups` leaves the account
// groups as they are.
void CMsgHandler::OnAccountsLoaded(CAcctRplyMsg* groups) {
  CBaseCache& cache = m_global.Cache;
  if (groups) cache.AcctStore().SetAccountGroups(*groups);
  m_global.RegisterAccountMsgs(true);
  // Every list is asked for afresh below; what the previous lists left must not hold them back.
  for (char instrument : CBaseCache::kOrderClasses) {
    // Assigning {} puts the whole state back to its defaults. A class without a state gives null
    // and is skipped.
    if (CBaseCache::ListState* state = cache.GetOrderListState(instrument)) *state = {};
  }
  for (char instrument : CBaseCache::kTradeClasses) {
    if (CBaseCache::ListState* state = cache.GetTradeListState(instrument)) *state = {};
  }
  cache.PositionsLoading = false;
  cache.PositionsLoaded = false;
  m_global.SetCacheReady(false);
  // Stations of the other types fetch further pages by this timer, so it has to be running before
  // the first pages are requested below. Without a main window no timer is set.
  if (m_global.GetLoginStationType() != kStationTypeImmediatePages) {
    if (CMainFrame* main = m_global.GetMainWindow()) {
      main->SetSecondsTimer(CMainFrame::kListPageTimer, CMainFrame::kListPageMs);
    }
  }
  m_global.FrameHub.BroadcastAccountsLoaded();
  cache.ClearSpreadTradeRows();
  for (char instrument : CBaseCache::kOrderClasses) cache.RequestOrderList(0, instrument);
  for (char instrument : CBaseCache::kTradeClasses) cache.RequestTradeList(0, instrument);
  m_global.RequestPropDestList();
  m_global.RequestRiskList();
  m_global.RequestMarginTiers();
  m_global.RequestInterestRates();
  m_global.RequestCommissionList();
  // The positions follow once the futures lists are in (or their wait is over).
  m_global.RequestFuturesSymbolLists();
  m_global.AdjustMenusForRights();
}

// Works in both directions: a request from the order server is passed on to the local requester,
// while one from a local program is answered here from the account store, without asking the
// server.
void CMsgHandler::OnAcctRequest(CAcctRqstMsg& request, const SSender& from) {
  if (from.Kind == SenderKind::OrderServer) {
    DeliverToRequester(request);
    return;
  }
  if (from.Kind != SenderKind::LocalProgram) return;
  CBaseCache& cache = m_global.Cache;
  // A request for another user, or one that comes before the list is complete, gets no answer at
  // all rather than a partial list.
  if (request.Object != m_global.GetUserId() || !cache.AcctListComplete) return;
  CAcctRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Object = m_global.GetUserId();
  reply.Station = m_global.GetUserId();
  cache.AcctStore().GetAccountList(reply);
  // Socket is set only for senders on the main path, which is where local programs arrive; a
  // queued sender has a Thread instead.
  from.Socket->Send(&reply, false);
}

// Applies one account change in a fixed order: rename, look up, filter, act on the record, then
// refresh what is derived from accounts and pass the message to the local programs. A message
// dropped by the filter does none of the later steps.
void CMsgHandler::OnAcctUpdate(CAcctMaintRqstMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  CBaseCache& cache = m_global.Cache;
  auto& accounts = cache.GetAccounts();
  // The new name must be free: inserting under a taken key would fail and the extracted record
  // would be destroyed with its node. Extracting moves the map node itself, so the record's
  // address does not change.
  if (msg.Action == 'C' && !msg.OldAcct.IsEmpty() && msg.OldAcct != msg.Acct &&
      !accounts.contains(msg.Acct)) {
    // A renamed account keeps its record: windows that point at it follow the new name.
    if (auto renamed = accounts.extract(msg.OldAcct); !renamed.empty()) {
      renamed.key() = msg.Acct;
      accounts.insert(std::move(renamed));
    }
  }
  // Looked up only after the rename, so a renamed account is found under its new name. An entry
  // holding a null record counts as unknown.
  auto found = accounts.find(msg.Acct);
  const bool known = found != accounts.end() && found->second;
  // A trader hears only of its own accounts, whoever changed them.
  if (!m_global.IsStationTypeS() && msg.OriginPid != m_global.GetUserId() && !known) return;
  CAcctItem* record = known ? found->second.get() : nullptr;
  CMainFrame* main = m_global.GetMainWindow();
  CZevIdavView* list = main ? main->GetMainList() : nullptr;
  switch (msg.Action) {
    case 'A': {
      if (known) {
        // Listed again: the record is updated where it is.
        m_global.AcctMaintRqstToItem(record, &msg);
        break;
      }
      // The raw pointer is taken before ownership moves into the map and stays valid, because the
      // move hands over the same object. The record is filled first since its Instrument picks the
      // message types registered below.
      auto added = std::make_unique<CAcctItem>();
      m_global.AcctMaintRqstToItem(added.get(), &msg);
      record = added.get();
      accounts[msg.Acct] = std::move(added);
      // RegisterAccountMsgs covered the accounts known when the list was loaded; one added later
      // has to register its own messages here.
      CRegisterMsg reg;
      reg.AddObject(msg.Acct, false);
      AddAcctTypes(reg, record->Instrument);
      m_global.FrameHub.SendRegistration(&reg, nullptr);
      // The group's positions are registered under the group id plus "-B", so group "G1" becomes
      // "G1-B". A group that already has a holder is not registered again.
      if (!msg.BoGroupId.IsEmpty() && !cache.Positions().FindGroupHolder(msg.BoGroupId)) {
        CRegisterMsg group;
        group.AddObject(msg.BoGroupId + "-B", false);
        group.AddMsgType(MsgTypes::PositionMsg);
        m_global.FrameHub.SendRegistration(&group, nullptr);
      }
      CItemInfo* totals = cache.Positions().AddAccountHolder(msg.Acct);
      if (list) list->OnAccountAdded(totals);
      break;
    }
    // A change for an account that is not in the map alters no record, but the shared steps after
    // the switch still run.
    case 'C':
      if (record) m_global.AcctMaintRqstToItem(record, &msg);
      break;
    case 'D':
      if (known) {
        // Windows may still point at the records: they leave the maps but live to the next list.
        if (list) list->OnAccountDeleted(cache.Positions().FindAccountHolder(msg.Acct));
        cache.Positions().RetireAccountHolder(msg.Acct);
        cache.AcctStore().RetireAccount(msg.Acct);
        record = nullptr;
      }
      break;
    default:
      break;
  }
  // Reached by every action that passed the filter, including letters the switch does not know.
  // The master groups are rebuilt after the account map has its final content.
  cache.RiskItems().SetRiskItems(msg);
  cache.MarginTiers().SetMarginTiers(msg);
  cache.MasterGroups().RebuildMasterGroups();
  // The windows show the record's fields with the next recalculation.
  cache.Positions().NoteAccountChanged();
  m_global.BroadcastRawToLocal(&msg, nullptr, 0);
}

void CMsgHandler::OnRiskUpdate(CAcctMaintRqstMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  // Risk changes for accounts this station does not hold are ignored.
  if (m_global.Cache.FindAccount(msg.Acct)) m_global.Cache.RiskItems().UpdateRiskItem(msg);
}

// --- Firm tables ---------------------------------------------------------------------------------

void CMsgHandler::OnCommListReply(CCommListRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  // Only a reply addressed to this user replaces the commissions; one meant for another station
  // must not clear them.
  if (reply.Station != m_global.GetUserId()) return;
  CBaseCache& cache = m_global.Cache;
  cache.ClearCommissions();
  for (auto& item : reply.CommItems) {
    if (!item) continue;
    // The name is copied out before ownership of the item passes to the cache, so the key does not
    // hang on the moved pointer. If a name occurs twice, the later item replaces the earlier.
    const CString name = item->CommName;
    cache.GetCommissions()[name] = std::move(item);
  }
  // The loop left only empty pointers behind. The dialog below therefore gets the reply without
  // its items; the rates themselves are now in the cache.
  reply.CommItems.clear();
  m_global.FrameHub.BroadcastCommissionRatesChanged();
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::Commission, reply);
  }
}

void CMsgHandler::OnCommMaintReply(CCommMaintRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::Commission, reply);
  }
}

void CMsgHandler::OnInterestRateReply(CInterestRateRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  CBaseCache& cache = m_global.Cache;
  // This is the cache's own map, not a copy, so clearing and filling it replaces the server rates
  // directly. A date listed twice keeps the later rate, and an empty reply leaves no server rates.
  std::map<CString, double>& rates = cache.GetServerRates();
  rates.clear();
  for (const auto& item : reply.Rates) {
    if (item) rates[item->Date] = item->Rate;
  }
  cache.ApplyInterestRates();
  m_global.FrameHub.BroadcastInterestRates(rates);
}

void CMsgHandler::OnInterestRateMaintReply(CInterestRateMaintRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  // The rates are requested again whether the change succeeded or not, so the cache follows what
  // the server really holds.
  m_global.RequestInterestRates();
  if (reply.Result < 0) {
    m_global.ShowServerMessage(LoadResText(kTextRateChangeFailed), LoadResText(kTextErrorCaption),
                               MB_OK | MB_ICONWARNING);
  }
}

void CMsgHandler::OnPropDestListReply(CPropDestListRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  if (reply.Station != m_global.GetUserId()) {
    // A reply without a station belongs to the administration dialog and leaves this station's own
    // list alone; one naming another station is dropped.
    if (reply.Station.IsEmpty()) {
      if (CMainFrame* main = m_global.GetMainWindow()) {
        main->GiveReplyDialog(CMainFrame::ReplyDialog::PropDest, reply);
      }
    }
    return;
  }
  CDestInfoList& list = m_global.GetDestInfoList();
  list.clear();
  // The settings are loaded before the merge, so a destination already listed for the same
  // instrument is updated in place by CopyBase instead of being inserted a second time.
  m_global.Settings.LoadDestInfo(reply);
  for (const auto& item : reply.PropDests) {
    if (!item) continue;
    if (CPropDestItemEx* record = FindDestInfo(list, item->Dest, item->Instrument)) {
      record->CopyBase(*item);
    } else {
      InsertDestInfoSorted(list, std::make_unique<CPropDestItemEx>(*item), true);
    }
  }
  // Guarantees a "*" entry for each of the four instruments. If the server sent one only for 'E',
  // the loop adds those for 'F', 'O' and 'X'. The maps are built afterwards so that they include
  // these entries.
  for (char instrument : {'E', 'F', 'O', 'X'}) {
    if (FindDestInfo(list, "*", instrument)) continue;
    auto any = std::make_unique<CPropDestItemEx>();
    any->Dest = "*";
    any->Instrument = instrument;
    any->RealDest = "*";
    any->DefaultAcct = " ";
    any->DefaultTif = " ";
    InsertDestInfoSorted(list, std::move(any), true);
  }
  m_global.Settings.BuildDestinationMaps();
  m_global.FrameHub.BroadcastDestinationsChanged();
}

void CMsgHandler::OnRiskListReply(CRiskListRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  CRiskItemStore& store = m_global.Cache.RiskItems();
  for (auto& item : reply.RiskItems) {
    if (!item) continue;
    const CString acct = item->Acct;
    store.ListOf(acct).push_back(std::move(item));
  }
  reply.RiskItems.clear();
}

void CMsgHandler::OnMarginTierReply(CMarginTierRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  CMarginTierStore& store = m_global.Cache.MarginTiers();
  for (auto& item : reply.MarginTiers) {
    if (item) store.AddTier(std::move(item));
  }
  reply.MarginTiers.clear();
}

void CMsgHandler::OnLeveragedEtf(CSymInfoRplyMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from)) return;
  CBaseCache& cache = m_global.Cache;
  // Each reply replaces the whole set, so symbols absent from the new one are gone.
  cache.ClearLeveragedEtfs();
  for (auto& item : msg.SymItems) {
    if (!item) continue;
    const CString sym = item->Sym;
    cache.SetLeveragedEtf(sym, std::move(item));
  }
  msg.SymItems.clear();
}

void CMsgHandler::OnAcctAllocListReply(CAcctAllocListRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::AcctAlloc, reply);
  }
}

// --- Administrative replies ----------------------------------------------------------------------

void CMsgHandler::OnEpListReply(CEpListRplyMsg& reply, const SSender&) {
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::TradePoints, reply);
  }
}

void CMsgHandler::OnEpUpdate(CEpUpdateMsg& msg, const SSender& from) {
  Distribute(msg, from.Connection());
}

void CMsgHandler::OnEpMaintReply(CEpMaintRplyMsg& reply, const SSender& from) {
  // A result of 0 is success and stays silent; any other value, positive or negative, shows the
  // box. The interest rate reply differs: there only a negative result is a failure.
  if (!FromOrderServer(reply, from) || reply.Result == 0) return;
  // Stays in place when the action letter is not in the table. For 'C' the loop picks text 3387,
  // which is then inserted into text 3390.
  UINT actionText = kTextUnknownCode;
  for (const SEpActionText& entry : kEpActionTexts) {
    if (entry.action == reply.Action) actionText = entry.text;
  }
  m_global.ShowServerMessage(
      FormatResText(kTextEpChangeFailed, LoadResText(actionText).GetString()),
      m_global.GetAppTitle(), MB_OK | MB_ICONWARNING);
}

void CMsgHandler::OnHtbMaintReply(CHtbMaintRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  if (CMainFrame* main = m_global.GetMainWindow()) {
    main->GiveReplyDialog(CMainFrame::ReplyDialog::HardToBorrow, reply);
    main->GiveReplyDialog(CMainFrame::ReplyDialog::EasyToBorrowReload, reply);
  }
}

void CMsgHandler::OnStationListReply(CStationListRplyMsg& reply, const SSender& from) {
  if (!FromOrderServer(reply, from)) return;
  // The order of the tests decides the receiver: a thread id sends the reply to a local program,
  // an empty account to the login status dialog, and only the rest is cached as an account's
  // station list.
  if (reply.DestThreadId != 0) {
    m_global.RelayToLocalClient(&reply);
    return;
  }
  if (reply.Acct.IsEmpty()) {
    if (CMainFrame* main = m_global.GetMainWindow()) {
      main->GiveReplyDialog(CMainFrame::ReplyDialog::LoginStatus, reply);
    }
    return;
  }
  auto& lists = m_global.Cache.AcctStore().GetStationLists();
  // The first reply for an account wins. The subscript below creates the entry even when the reply
  // has no stations, so an empty list also counts as received.
  if (lists.count(reply.Acct)) return;
  CStringList& stations = lists[reply.Acct];
  for (const auto& item : reply.Stations) {
    if (item) stations.AddTail(item->Station);
  }
}

// --- Log lines and mail --------------------------------------------------------------------------

void CMsgHandler::OnLog(CLogMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from) || msg.LogMsg.IsEmpty()) return;
  CLogItem* item = nullptr;
  // Only lines of type 'R' are kept in the cache. For the others the subscribers are handed a null
  // item and have just the message to work from.
  if (msg.Type == 'R') item = m_global.Cache.AddLogItem(&msg);
  m_global.DistributeToSubscribers(&msg, item);
  NotifyLogText(msg.LogMsg, msg.Flags, false);
}

void CMsgHandler::OnMail(CMailMsg& msg, const SSender& from) {
  if (!FromOrderServer(msg, from) || msg.Text.IsEmpty()) return;
  CGlobal& g = m_global;
  const bool fromOthers = msg.OriginPid != g.GetUserId();
  if (msg.Flags & kBroadcastMailFlag) {
    // The sender's own broadcast comes back from the server too and is dropped here, before any
    // program or popup sees it.
    if (!fromOthers) return;
    g.BroadcastRawToKind(&msg, kNoticeKind, nullptr, 0);
    SExeReportPopup popup;
    popup.FirstLine = msg.Text;
    popup.Caption.Format("Message From %s", msg.OriginPid.GetString());
    popup.Image = kWarningImage;
    popup.Modal = true;
    // The popup is captured by copy so that the box does not depend on this method's local
    // variable; the global object is captured by reference and must outlive the queued box.
    g.ServerModals().Run([&g, popup] { g.ShowExeReport(popup, nullptr, nullptr); },
                         popup.Caption + ": " + popup.FirstLine);
    return;
  }
  g.BroadcastRawToKind(&msg, kMessengerKind, nullptr, 0);
  // The user's own mail has already gone to the messenger programs above; only the new-mail mark,
  // the signal and the popup are meant for mail from others.
  if (!fromOthers) return;
  CMainFrame* main = g.GetMainWindow();
  // The mark, the notice to local programs and the blinking start only with the first new mail.
  // While the mark is set, further mails still beep and pop up below.
  if (main && !main->IsNewMail()) {
    main->SetNewMail(true);
    g.SendGeneralMsgToLocal(kActionNewMail, nullptr);
    main->StartMailBlink();
    g.FrameHub.BroadcastMailIndicator();
  }
  const auto& general = g.Settings.General;
  PlaySignal(general.MailBeep, general.MailSound, general.MsgWavFile);
  if (general.MailPopup) {
    SExeReportPopup popup;
    popup.FirstLine = FormatResText(kTextNewMail, msg.OriginPid.GetString());
    popup.Caption = g.GetAppTitle();
    popup.Image = kInfoImage;
    g.ShowExeReport(popup, nullptr, nullptr);
  }
}

void CMsgHandler::OnNewMail(CNewMailMsg& msg, const SSender& from) {
  if (from.Kind == SenderKind::OrderServer) {
    DeliverToRequester(msg);
    return;
  }
  // Without a main connection there is nothing to stamp the mail from or send it on, so it is
  // dropped without an answer.
  if (from.Kind != SenderKind::LocalProgram || !m_global.GetMainConnection()) return;
  m_global.StampFromMainConnection(msg);
  // Copied after the stamping, so the origin fields take the source values as they stand once the
  // main connection has been applied.
  msg.OriginHostName = msg.SourceHostName;
  msg.OriginIp = msg.SourceIp;
  m_global.SendToServer(&msg);
}
