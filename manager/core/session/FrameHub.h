#pragma once
// CFrameHub: the broadcaster of session events to the open frames and local programs, the mover
// of the keyboard focus between windows, and the path by which windows send their orders and
// market-data requests. It keeps no windows of its own: it walks the central object's frame and
// local-program lists. A walk reads the next frame before it calls the current one, so a frame
// may close itself from a broadcast, never another.
//
// Requests keep one upstream subscription per key however many windows and programs show it:
// the first subscriber sends, the last one to go cancels; a quote request is answered from the
// cache where it can, split by instrument and market, and sent in batches of at most 100
// symbols to the quote service each part is named for.
//
// Declared with the central object that holds it; defined with the frames it walks
// (frame/FrameHub.cpp, frame/FrameHubRequests.cpp). GUI thread only.

#include <map>
#include <vector>

#include "manager/core/checks/OrderAttributes.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "utility/MsgEnums.h"

class CBaseFrame;
class CBaseMsg;
class CBookRqstMsg;
class CChartRqstMsg;
class CDataSocket;
class CGlobal;
class CItemInfo;
class CMasterGroup;
class CMdxListRqst2Msg;
class COrderMsg;
class CQuoteInfo;
class CQuoteRqstMsg;
class CRegisterMsg;
class CSpreadInfo;
class CTopTenRqstMsg;
class CTradeListRqstMsg;
class CUpdateTarget;
class CWnd;
struct SSettingsChange;

class CFrameHub {
 public:
  // The general-message actions the hub sends local programs for frame events.
  enum Action : int {
    kActionRefresh = 4,
    kActionCacheReset = 5,
    kActionMinimize = 11,
    kActionRestore = 12,
    kActionActivate = 15,
    kActionMailBlinkStopped = 17,
    kActionLinkModeOn = 19,
    kActionLinkModeOff = 20,
    kActionLinkSymbol = 21,
    kActionOrderWindow = 45,
    kActionOrderTarget = 46,
    kActionNextLinked = 50,
    kActionTopmost = 58,
    kActionSettingsChanged = 82,
    kActionServerTimeOffset = 90000,
    kActionTimeZoneOffset = 90016,
  };
  // The DDE program is never activated.
  static constexpr int kDdeKind = 119;
  static constexpr int kMaxSymbolsPerRequest = 100;

  explicit CFrameHub(CGlobal& global) : m_global(global) {}
  CFrameHub(const CFrameHub&) = delete;
  CFrameHub& operator=(const CFrameHub&) = delete;

  // A frame opened or closed: the frame lists follow; a closing frame's registrations and
  // spreads go with it.
  void AddFrame(CBaseFrame* frame);
  void RemoveFrame(CBaseFrame* frame);

  // --- The main window's message handler (nothing without a main window) ---------------------
  void NotifyMainConnectionOpened();
  void NotifyMainAccountsLoaded();
  // The quote servers' registrations are forgotten: each is asked again when next needed.
  // `already`: quote servers kept from before, registered without a new register message.
  void ResetRegisteredQuoteServers(int already = 0);
  // The main window's wire id; 0 without one.
  int MainWireId() const;
  // The wire id a request of `requester` goes out with: the main window's for none.
  int RequesterWireId(const CBaseFrame* requester) const;
  // A local program's quote request, handled as if the program had sent it to the main window.
  void ForwardLocalRequest(CQuoteRqstMsg& request, CDataSocket* program);
  // The main window as a frame and as the subscription table's target; null without one.
  CBaseFrame* MainFrame() const;
  CUpdateTarget* MainUpdateTarget() const;

  // --- One frame, for the session that knows frames only by name -------------------------------
  int KindOf(const CBaseFrame* frame) const;
  // 0 for none.
  int WireIdOf(const CBaseFrame* frame) const;
  CWnd* WindowOf(CBaseFrame* frame) const;
  // The Enter key of the frame's symbol box, and the question before a key steps its price
  // (CBaseFrame's own, which order windows answer).
  void ApplySymbolEntry(CBaseFrame* frame);
  bool PreparePriceStep(CBaseFrame* frame);
  // The frame saves its settings as `instance` of its kind, and with `close` closes after.
  void SaveFrame(CBaseFrame* frame, int instance, bool close);
  // Every frame still listed closes without saving.
  void CloseFramesWithoutSaving();

  // A reply to a request the frame sent.
  void DeliverReply(CBaseFrame* frame, CBaseMsg* msg);
  // Pushes the message to every frame still listed of `kind` (any for a negative kind) but the
  // sender, with `argument` as its context.
  void PushToFrames(CBaseMsg* msg, int kind, const void* sender, int argument);

  // --- Broadcasts to the frames (and, for some, first to the local programs) -----------------
  void BroadcastAccountsLoaded();
  void BroadcastAccountsReset();
  void BroadcastAccountsRecalculated();
  void BroadcastStartupComplete();
  void BroadcastBrokerCodesChanged();
  void BroadcastChangeOrderRequest();
  void BroadcastChangeOrderRequestAlt();
  void BroadcastSelectMonitorTab();
  // Every open frame hears that quote records were refreshed, or dropped.
  void BroadcastQuoteRecordsUpdated();
  void BroadcastQuoteRecordsRemoved();
  void BroadcastInterestRates(const std::map<CString, double>& rates);
  void BroadcastEcnListChanged(const std::vector<CString>& list);
  void BroadcastQuoteStatus(const CString& quoteId, bool up);
  void BroadcastDestinationsChanged();
  void BroadcastCommissionRatesChanged();
  void BroadcastStationConfig();
  void BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action);
  void BroadcastMasterGroupsLoaded();
  void BroadcastMailIndicator();
  // A new underlying holder; not announced while a login is in progress (the lists come
  // afresh after it).
  void BroadcastItemInfoChanged(CItemInfo* holder);
  // A class's order or trade list came in complete; not while a login is in progress.
  void BroadcastOrderListLoaded(char instrument);
  void BroadcastTradeListLoaded(char instrument);
  void BroadcastSettingsChanged(const SSettingsChange& change);
  // The quote records lose their live marks, local programs hear of it, frames drop them.
  void ResetCacheAndNotify();
  // The quote side is up: local programs are told, every window refreshes, and at the end of
  // the quote start the order server is connected.
  void RefreshAllWindows();
  // The server's clock: "HHMMSS" of now on the server; the user's time zone in hours.
  void SetServerTimeOffset(const CString& serverTime);
  void SetTimeZoneOffset(const CString& hours);
  void SetTimeZoneOffset(int hours);
  void RefreshSameKind(CBaseFrame* source);
  void UpdateAllCaptions();
  // The order and trade maintenance windows close without saving.
  void CloseMaintenanceWindows();
  // The session ended: the recorded modal dialog and sheet end, every frame is told.
  void CloseModelessDialogs();
  void StopMailBlink();
  // The frames that show the spread hear it was recalculated.
  void NotifySpreadChanged(CSpreadInfo& spread);

  // --- Window walking --------------------------------------------------------------------------
  void ActivateFirstWindow(int kind, bool tabStopOnly);
  void ActivateLastWindow();
  // Ctrl+Tab: the window after the current one (a program or a frame; both null: none).
  void ActivateNextWindow(CDataSocket* current, CBaseFrame* currentFrame, int kind,
                          bool tabStopOnly);
  void ActivatePrevWindow(CDataSocket* current, CBaseFrame* currentFrame);
  // The program or frame with that identity; the main window when neither exists.
  void ActivateWindow(long identity);
  void ActivatePositionSummary();
  void ActivateLevelOne();
  void ActivateNextLinked(int group, CDataSocket* current, CBaseFrame* currentFrame);
  // The next trading window of the group after the current one, wrapping; null when there is
  // none or the current one is not listed.
  struct SWindowRef {
    CDataSocket* Program = nullptr;
    CBaseFrame* Frame = nullptr;
    explicit operator bool() const { return Program || Frame; }
  };
  SWindowRef FindNextInLinkGroup(int group, CDataSocket* current, CBaseFrame* currentFrame);
  void MinimizeAll();
  void RestoreAll(CBaseFrame* except);
  void ClearTopmostExcept(CDataSocket* source, CBaseFrame* keeper);
  void ClearOrderTargets(CDataSocket* source, CBaseFrame* keeper);
  void SendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame, const CString& symbol);
  // The identity ActivateWindow brings back the sender of a symbol to the order target by.
  static long SenderIdentity(const CDataSocket* source, const CBaseFrame* sourceFrame);
  void BeginLinkMode(const CString& symbol, const CString& text);
  void EndLinkMode();
  void BroadcastLinkSymbol(const CString& symbol, const CString& second, int group,
                           CDataSocket* source, CBaseFrame* sourceFrame, bool side, double price,
                           int size);
  // The cancel-all hot key: asks when the option says so, cancels every open order, and brings
  // the frame to the front in any case.
  void ConfirmCancelAllAndActivate(CBaseFrame* frame);

  // --- Start-up ----------------------------------------------------------------------------------
  // The wait for the futures symbol lists is over: the positions are asked for.
  void FinishFuturesSymbolLists();
  // The post-login start-up once the positions are in and the wait for the Sungard bridge is
  // over (nothing before); the login-progress dialog closes.
  void FinishStartup();

  // --- Requests and orders ---------------------------------------------------------------------
  // A window's order through the order checks, with the attributes pending for that window.
  // Its temporary id, or empty when refused.
  CString SendOrder(COrderMsg* order, CBaseFrame* window, CQuoteInfo* quote, bool final);
  // What the attributes dialog chose, for its window's orders while that window sends.
  CPendingOrderAttributes OrderAttributes;
  // A window's quote subscription, snapshot or cancel (`requester` null: the main window's).
  // The request's symbol list is used up.
  void SendQuoteRequest(CQuoteRqstMsg& request, CBaseFrame* requester, bool answerFromCache,
                        bool acceptCached);
  // What is left of a quote request, split by service and sent in batches.
  void SendQuoteParts(CQuoteRqstMsg& request);
  // Sends a batch when it is full, or (not only when full) whatever it holds.
  void FlushQuoteRequest(CQuoteRqstMsg& request, bool onlyWhenFull);
  void SendBookRequest(CBookRqstMsg& request, CBaseFrame* requester);
  void SendBookSnapRequest(CBookRqstMsg& request, CBaseFrame* requester);
  void SendChartRequest(CChartRqstMsg& request);
  void SendTopTenRequest(CTopTenRqstMsg& request, CBaseFrame* requester);
  void SendMdxRequest(CMdxListRqst2Msg& request, CBaseFrame* requester);
  // A registration list: a window's goes through the window table (only what is new or last is
  // sent); the station's own (no requester) goes to the order server as it is.
  void SendRegistration(CRegisterMsg* msg, CBaseFrame* requester, bool force = false);
  void RequestTradeList(CTradeListRqstMsg& request, CBaseFrame* requester);
  // The key of the quote-record map for a request symbol ("IBM@*" is "IBM", "BRK@B" "BRK.B").
  static CString RecordKeyOf(const CString& symbol);
  // The service name with a three-character suffix inserted before its last character, or
  // `emptyForm` filled with the suffix when the name is empty.
  static CString InsertSuffix(const CString& object, const CString& suffix, const char* emptyForm);

  // --- Spreads ---------------------------------------------------------------------------------
  void SubscribeSpread(const CString& name, CBaseFrame* frame, bool subscribe);
  void SubscribeSpreadList(const std::vector<CString>& names, CBaseFrame* frame, bool subscribe);
  void RemoveFrameFromSpreads(CBaseFrame* frame);

 private:
  void ApplyTimeZoneOffset(OrvTime seconds);
  // A book request of either kind: registered for the type it brings, sent when it is new or
  // the last, or a snapshot; a cancel of a key a local program holds stays here when asked.
  void SendBook(CBookRqstMsg& request, CBaseFrame* requester, MsgTypes pushedType,
                bool keptForPrograms);
  // Whether a candidate of the window ring passes the kind and tab-stop filters.
  bool Passes(int kind, bool tabStop, int kindFilter, bool tabStopOnly) const;

  CGlobal& m_global;
};
