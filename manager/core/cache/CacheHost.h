#pragma once
// What the client data cache and the two subscription registries ask of the rest of Rudorar:
// the session's clock, user and settings, the sends to the servers and local programs, the
// frame hub's request paths and broadcasts, and the symbol, text and record services of the
// central object. The central object implements it; tests give a small one of their own.
//
// Everything here runs on the GUI thread.

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CAppSettings;
class CBaseFrame;
class CUpdateTarget;
class CBaseMsg;
class CBookRqstMsg;
class CLogItem;
class CLogMsg;
class CMsgSubscriber;
class COrderMsg;
class COrderUpdateItem;
class COrderUpdateMsg;
class CQuoteRqstMsg;
class CRegisterMsg;
class CSpreadInfo;
class CTradeUpdateItem;
class CTradeUpdateMsg;

class CCacheHost {
 public:
  virtual ~CCacheHost() = default;

  // ---- Session

  // The server's time of day as the session keeps it (local clock plus the server's offset).
  virtual OrvTime GetServerTime() const = 0;
  // The login name, which the list requests and the duplicate-order check use as station.
  virtual CString GetUserId() const = 0;
  // Null before the settings exist; every reader then takes the setting's default.
  virtual const CAppSettings* GetSettings() const = 0;
  // False when Rudorar was started with "NoQuote".
  virtual bool IsQuotesWanted() const = 0;
  // The station's market permission of a quote's market code (127 always passes).
  virtual bool HasMarketPermission(int marketCode) const = 0;

  // ---- Sends

  // The main order connection is there.
  virtual bool HasMainConnection() const = 0;
  // An order written now reaches the order server: the main connection is there and logged in
  // (a connection still logging in again drops what it is given).
  virtual bool CanCarryOrders() const { return HasMainConnection(); }
  // Stamps the routing source fields of `msg` from the main connection.
  virtual void StampFromMainConnection(CBaseMsg& msg) = 0;
  virtual bool SendToServer(CBaseMsg& msg) = 0;
  virtual bool SendToQuoteServer(CBaseMsg& msg, const CString& object, CBaseFrame* requester,
                                 bool last) = 0;
  virtual void SendToAllQuoteConnections(CBaseMsg& msg) = 0;
  virtual void BroadcastToLocalClients(CBaseMsg& msg) = 0;
  // The local-request path, as if the program on `connection` had sent `msg` itself.
  virtual void ForwardLocalRequest(CBaseMsg& msg, CMsgSubscriber* connection) = 0;

  // ---- Frame hub

  virtual CBaseFrame* GetMainFrame() = 0;
  // The main frame as the subscription table delivers to it.
  virtual CUpdateTarget* GetMainUpdateTarget() = 0;
  virtual void SendQuoteRequest(CQuoteRqstMsg& msg, CBaseFrame* requester) = 0;
  virtual void SendBookRequest(CBookRqstMsg& msg, CBaseFrame* requester) = 0;
  virtual void SendBookSnapRequest(CBookRqstMsg& msg, CBaseFrame* requester) = 0;
  virtual void SendRegistration(CRegisterMsg& msg, CBaseFrame* requester) = 0;
  virtual void BroadcastQuoteRecordsUpdated() = 0;
  virtual void BroadcastQuoteRecordsRemoved() = 0;
  // Every window that shows the spread is told it was recalculated.
  virtual void NotifySpreadChanged(CSpreadInfo& spread) = 0;

  // ---- Symbol and text services

  // The symbol joined with a share class letter ("IBM" and 'O' give "IBM.O"; a market suffix
  // stays last) and its inverse.
  virtual CString JoinShareClass(const CString& sym, char shareClass) const = 0;
  virtual void SplitShareClass(const CString& sym, CString& root, CString& shareClass) const = 0;
  // The instrument letter a quote of this symbol stands for, given the one it carries.
  virtual char GetSymbolInstrument(const CString& sym, char instrument) const = 0;
  // The futures root of a futures symbol, empty when it has none.
  virtual CString GetFuturesRoot(const CString& sym) const = 0;
  virtual bool IsFuturesSpreadSymbol(const CString& sym) const = 0;
  virtual CString ExchangeCodeToName(int code, char instrument) const = 0;
  // Short month name of 1 to 12, and of a futures month letter.
  virtual CString MonthName(int month) const = 0;
  virtual CString FuturesMonthCodeToText(char code) const = 0;
  virtual bool IsValidDateText(const CString& date) const = 0;
  virtual bool PassesStationFilter(const CString& station) const = 0;
  // The order change message belongs to this stored order (it replaces it).
  virtual bool OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg) const = 0;
  virtual CString GetDestRealDest(const CString& dest, char instrument) const = 0;
  // A currency code in the form rates compare by, and the quote symbol of a currency pair.
  virtual CString NormalizeCurrency(const CString& currency) const = 0;
  virtual CString FormatCurrencyPair(const CString& from, const CString& to) const = 0;
  virtual CString FormatNumberGrouped(double value, int minDecimals, int maxDecimals,
                                      bool parentheses) const = 0;
  // A price as the windows print theirs (the user's decimals and separators).
  virtual CString FormatPrice(double value) const = 0;

  // ---- Record conversions: every field both sides carry

  virtual void OrderUpdateMsgToItem(COrderUpdateItem& to, const COrderUpdateMsg& from) const = 0;
  virtual void TradeUpdateMsgToItem(CTradeUpdateItem& to, const CTradeUpdateMsg& from) const = 0;
  virtual void OrderMsgToItem(COrderUpdateItem& to, const COrderMsg& from) const = 0;
  virtual void LogMsgToItem(CLogItem& to, const CLogMsg& from) const = 0;

  // ---- The user and the log

  // A warning box over the main window.
  virtual void ShowWarning(const CString& text) = 0;
  virtual void WriteLog(const CString& text) = 0;
};
