#pragma once
// What the dispatch and frame-hub tests share: a local program played in the test's own
// process (a connection to the station's listen socket that identifies itself and keeps what
// it receives), a window that records what the hub and the dispatcher tell it, and a recorder
// of execution-report popups.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/ExeReport.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "socketlib/DataSocket.h"

// A session logged in to both test servers, its start-up done and its quotes routed; `setup`
// prepares the order server first.
class LoggedInSession : public SessionTest {
 protected:
  void LogIn(const std::function<void(COrderServer&)>& setup = {});
};

class CLocalProgramStub {
 public:
  // Connects to the station's listen socket and identifies itself as `kind` with `threadId`.
  CLocalProgramStub(CMsgLoop& loop, CGlobal& global, int kind, int threadId);
  // The station's side of the connection (null until accepted and identified).
  CDataSocket* StationSide() const;
  bool Send(CBaseMsg& msg);
  bool SendRaw(const std::string& bytes);
  // The general messages received: (action, value).
  std::vector<std::pair<int, CString>> Generals() const;
  int CountOf(MsgTypes type) const;
  // The received messages of a type, made into their class.
  std::vector<std::unique_ptr<CBaseMsg>> Received(MsgTypes type) const;

  std::vector<std::unique_ptr<CBaseMsg>> received;
  int threadId;

 private:
  CGlobal& m_global;
  std::unique_ptr<CDataSocket> m_connection;
};

// A window that records the replies, updates and broadcasts it hears.
class CRecordingFrame : public CBaseFrame {
 public:
  explicit CRecordingFrame(int kind = 104) : CBaseFrame(kind) { Create(nullptr, "Recording"); }
  void OnUpdateMsg(CBaseMsg* msg, void*) override { updates.push_back(msg->MsgType); }
  void OnReplyMsg(CBaseMsg* msg) override { replies.push_back(msg->MsgType); }
  void OnQuoteReply(CQuoteRplyMsg*) override { ++quoteReplies; }
  void OnAccountsLoaded() override { events.push_back("accounts loaded"); }
  void OnAccountsReset() override { events.push_back("accounts reset"); }
  void OnStartupComplete() override { events.push_back("start-up complete"); }
  void OnSettingsChanged(const SSettingsChange& change) override {
    events.push_back(change.pushedDefaults.IsEmpty() ? "settings" : "settings mask");
  }
  void OnTimeZoneOffsetChanged() override { events.push_back("time zone"); }
  void OnServerTimeOffsetChanged() override { events.push_back("server time"); }
  void OnMailIndicatorChanged() override { events.push_back("mail"); }
  void OnBeginLinkMode(const CString& symbol, const CString&) override {
    events.push_back("link mode " + symbol.Str());
  }
  void OnSendToOrderWindow(CDataSocket*, CBaseFrame*, const CString& symbol) override {
    events.push_back("to order window " + symbol.Str());
  }
  void ClearTopmost() override { events.push_back("topmost cleared"); }
  void ClearOrderTarget() override { events.push_back("order target cleared"); }
  void RefreshView() override { events.push_back("refresh"); }
  void OnCacheReset() override { events.push_back("cache reset"); }
  void OnQuoteRecordsRemoved() override { events.push_back("quote records removed"); }
  void OnDestinationsChanged() override { events.push_back("destinations"); }
  void OnCommissionRatesChanged() override { events.push_back("commissions"); }
  void OnInterestRatesChanged(const std::map<CString, double>&) override {
    events.push_back("interest rates");
  }
  void OnLinkSymbol(const CString& symbol, const CString&, int group, bool, double, int) override {
    events.push_back("link " + symbol.Str() + " " + std::to_string(group));
  }
  void OnOrderListLoaded(char instrument) override {
    events.push_back(std::string("orders loaded ") + instrument);
  }

  std::vector<int> updates;
  std::vector<int> replies;
  std::vector<std::string> events;
  int quoteReplies = 0;
};

// A new limit order as a ticket sends it: buy 100 IBM at 150.25, day, on ARCA for DEMO1 (an
// account of the test order server's demo book).
COrderMsg DemoLimitOrder();

// Runs the loop until `done` holds (a generous limit; the manual clock stands still).
bool PumpFor(CMsgLoop& loop, const std::function<bool()>& done);

// One of several instances, with its caption colours; for frames opened afterwards.
void UseInstanceColours(CGlobal& global);
// The frame's caption wears those colours and takes new ones when the settings change.
void ExpectInstanceCaption(CGlobal& global, CBaseFrame& frame);

class CPopupRecorder : public CExeReportPresenter {
 public:
  void Show(const SExeReportPopup& popup, CDataSocket*, CWnd*) override { popups.push_back(popup); }
  std::vector<SExeReportPopup> popups;
};

// A stand-in level 1 ticket (kind 101) that keeps what each opening handed it; a test puts it
// behind the kind's template to see what another window opens a ticket with.
class CTicketFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTicketFrame)

 public:
  CTicketFrame();
  static inline std::vector<SWindowArgs> opened;
  static inline std::vector<COrderMsg> orders;
};
