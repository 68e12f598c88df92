#pragma once
// CMsgHandler: routes every received message by its type. Messages of the GUI-thread
// connections (the order server and the local programs) come through DispatchMain, those the
// worker connections queued (quote servers, feed bridges) through DispatchQueued. Each is first
// made into its typed message by the central object's factory; a reply addressed to a local
// program or a window is relayed to it.

#include "platform/base/String.h"

class CAcctRplyMsg;
class CBaseMsg;
class CDataSocket;
class CFuturesSymListRplyMsg;
class CGeneralMsg;
class CGlobal;
class CLoginMsg;
class COrderListRplyMsg;
class CQuoteMsg;
class CSocketThread;
class CTradeListRplyMsg;

class CMsgHandler {
 public:
  explicit CMsgHandler(CGlobal& global) : m_global(global) {}
  CMsgHandler(const CMsgHandler&) = delete;
  CMsgHandler& operator=(const CMsgHandler&) = delete;

  // The generic message stays the caller's; a typed message made from it is deleted here.
  void DispatchMain(CBaseMsg* generic, CDataSocket* connection);
  void DispatchQueued(CBaseMsg* generic, CSocketThread* connection);

  // The login reply on the main connection, checked in the session's order: a password change's
  // answer, a refusal, a demanded new password, a server list, an acceptance.
  void OnLoginReply(CLoginMsg& reply, CDataSocket* connection);
  // Round trips to every server of a received server list into its PingTime (-1: no answer).
  void MeasurePingTimes(CLoginMsg& list);

  // How many quote servers announced their destinations since the quote start.
  int GetRegisteredQuoteServers() const { return m_registeredQuoteServers; }
  void ResetRegisteredQuoteServers() { m_registeredQuoteServers = 0; }
  bool IsStationConfigReceived() const { return m_stationConfigReceived; }

  // The account list is complete: the station registers for its accounts' messages, asks for
  // the lists that depend on them and finishes its start-up.
  void OnAccountsLoaded();
  // A page of a class's order or trade list: into the cache; a short page completes the class,
  // a full one makes the next page due (asked for at once on a station of type 'T', else by
  // the main window's list-page timer).
  void OnOrderListReply(COrderListRplyMsg& reply);
  void OnTradeListReply(CTradeListRplyMsg& reply);

 private:
  void OnMainMsg(CBaseMsg* msg, CDataSocket* connection);
  void OnQueuedMsg(CBaseMsg* msg, CSocketThread* connection);
  void OnIdentify(CBaseMsg* msg, CDataSocket* connection);
  void OnStationConfig(CBaseMsg* msg);
  void OnAcctReply(CAcctRplyMsg& reply);
  void OnFuturesSymbolListReply(CFuturesSymListRplyMsg& reply);
  // A queued reply addressed to the main frame itself.
  void OnMainFrameReply(CBaseMsg* msg);
  void OnQuoteRegister(CBaseMsg* msg, CSocketThread* connection);
  void OnQuoteGeneral(CBaseMsg* msg, CSocketThread* connection);
  // A pushed quote: into the cache's records, then to its subscribers.
  void ApplyQuote(CQuoteMsg& quote);
  void ForwardLocalRequest(CBaseMsg* msg, CDataSocket* connection);
  // A local program's command; here only its confirmation that it saved its part of a layout.
  void OnLocalGeneralMsg(CGeneralMsg& general);

  CGlobal& m_global;
  int m_registeredQuoteServers = 0;
  bool m_accountsNotRequested = true;
  bool m_stationConfigReceived = false;
};
