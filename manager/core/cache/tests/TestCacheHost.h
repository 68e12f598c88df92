/*
 * Takes the place of the running station around the cache. The overrides for sends and requests
 * pass their message to Record, which appends it to one list, and tests read that list by path
 * through SentOn. Public fields steer the answers the cache gets, such as the time, the market
 * permissions and the filtered station, so a test sets them before the call it checks. The
 * settings object is a real one over a host whose window and log calls do nothing. A scratch
 * folder and a recording subscriber cover files and local clients.
 */
#pragma once
// A session for the cache tests: it records what the cache sends and tells, and gives the
// symbol and record services in the plain forms the tests need (share classes as ".X"
// suffixes, futures roots as the symbol less its last two characters, field-by-field record
// conversions of the fields the tests use).

#include <functional>
#include <memory>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/String.h"
#include "testsupport/TempFolder.h"
#include "utility/MsgSubscriber.h"

// The getters return references to public members, so a test can fill the lists directly, and
// changes made through the settings can be seen here.
class TestSettingsHost : public CSettingsHost {
 public:
  // The path is relative, so the file belongs to whatever folder is current at the time.
  CString GetLayoutFileName() const override { return ".\\$OrvLast.ini"; }
  const CQxCmdLineInfo& GetCmdLine() const override { return cmdLine; }
  bool IsRestrictedStation() const override { return false; }
  CStringList& GetServerList() override { return servers; }
  CDestInfoList& GetDestInfoList() override { return dests; }
  CListExchMap& GetListExchMap() override { return listExch; }
  CInterestRateMap& GetInterestRates() override { return rates; }
  void MoveMainWindow(const CRect&) override {}
  void ApplyBarVisibility() override {}
  void SetCaptionColors(COLORREF, COLORREF) override {}
  void ShowError(const CString&, const CString&) override {}
  void ExitWithoutConfirm(const CString&) override {}
  void WriteLog(const CString&) override {}
  void AddLoginProgress(const CString&) override {}
  void SetHotKeyMode(int) override {}
  void SetHotKeyToggleModifier(int) override {}

  CQxCmdLineInfo cmdLine;
  CStringList servers;
  CDestInfoList dests;
  CListExchMap listExch;
  CInterestRateMap rates;
};

// A sent message as the tests look at it.
struct SentMsg {
  CString path;  // "server", "quote:<object>", "allquotes", "local", "forward", "quoterqst", ...
  int msgType = 0;
  CString object;
  std::vector<CString> syms;  // quote request symbols
  // Shared by quote, registration and book requests. It is also false for messages that have no
  // such flag, so check the path first.
  bool registering = false;
  std::vector<int> types;  // register message types
  std::vector<CString> objects;
  CString bookSym;
  CString bookOrigin;
  int generalAction = 0;
  CString generalValue;
  int level = 0;                           // quote requests
  int specialInst = 0;                     // quote requests
  int displayType = 0;                     // book requests
  // Null for anything but an order. Copies of a SentMsg share this one order, which is const for
  // that reason.
  std::shared_ptr<const COrderMsg> order;  // a copy of a sent order
};

class TestCacheHost : public CCacheHost {
 public:
  TestCacheHost() : settings(settingsHost) {}

  // A serverTime of 0 means that the global clock is used, so a manual clock set by a test also
  // moves the server time.
  OrvTime GetServerTime() const override { return serverTime ? serverTime : GetClock().Now(); }
  CString GetUserId() const override { return userId; }
  const CAppSettings* GetSettings() const override { return &settings; }
  bool IsQuotesWanted() const override { return quotesWanted; }
  bool HasMarketPermission(int marketCode) const override {
    // Code 127 is granted even when forbiddenMarket is 127. The default of -1 forbids none of the
    // usual codes.
    return marketCode == 127 || marketCode != forbiddenMarket;
  }

  bool HasMainConnection() const override { return mainConnection; }
  void StampFromMainConnection(CBaseMsg& msg) override { msg.SourceHostName = "station"; }
  bool SendToServer(CBaseMsg& msg) override {
    // Recording comes before the hook, so the hook already finds this message in the list. A hook
    // that sends to the server itself is called again for that send and has to stop on its own.
    Record("server", msg);
    // What the message loop may serve while a send waits (for the send rate or a notice).
    if (afterServerSend) afterServerSend();
    return true;
  }
  bool SendToQuoteServer(CBaseMsg& msg, const CString& object, CBaseFrame*, bool) override {
    // The object becomes part of the path, so a test asks SentOn for "quote:" followed by the
    // object's name.
    Record("quote:" + object, msg);
    return true;
  }
  void SendToAllQuoteConnections(CBaseMsg& msg) override { Record("allquotes", msg); }
  void BroadcastToLocalClients(CBaseMsg& msg) override { Record("local", msg); }
  void ForwardLocalRequest(CBaseMsg& msg, CMsgSubscriber*) override { Record("forward", msg); }

  CBaseFrame* GetMainFrame() override { return mainFrame; }
  // Both getters give the same frame, which is null until a test sets it and is not owned here.
  CUpdateTarget* GetMainUpdateTarget() override { return mainFrame; }
  void SendQuoteRequest(CQuoteRqstMsg& msg, CBaseFrame*) override { Record("quoterqst", msg); }
  void SendBookRequest(CBookRqstMsg& msg, CBaseFrame*) override { Record("bookrqst", msg); }
  void SendBookSnapRequest(CBookRqstMsg& msg, CBaseFrame*) override { Record("booksnaprqst", msg); }
  void SendRegistration(CRegisterMsg& msg, CBaseFrame*) override { Record("registration", msg); }
  void BroadcastQuoteRecordsUpdated() override { ++recordsUpdated; }
  void BroadcastQuoteRecordsRemoved() override { ++recordsRemoved; }
  void NotifySpreadChanged(CSpreadInfo&) override { ++spreadsChanged; }

  CString JoinShareClass(const CString& sym, char shareClass) const override {
    return sym + "." + CString(shareClass);
  }
  void SplitShareClass(const CString& sym, CString& root, CString& shareClass) const override {
    // Splits at the first dot: "ABC.B" gives "ABC" and "B", and "ABC" gives "ABC" and an empty
    // class. The root is written before the class is read from sym, so sym and root must be
    // different strings.
    const int dot = sym.Find('.');
    root = dot < 0 ? sym : sym.Left(dot);
    shareClass = dot < 0 ? CString() : sym.Mid(dot + 1);
  }
  char GetSymbolInstrument(const CString&, char instrument) const override { return instrument; }
  CString GetFuturesRoot(const CString& sym) const override {
    // "ESZ5" gives "ES". Symbols of one or two characters and those starting with "XX" give an
    // empty root, which lets a test use a symbol without one.
    return sym.GetLength() > 2 && sym.Left(2) != "XX" ? sym.Left(sym.GetLength() - 2) : CString();
  }
  bool IsFuturesSpreadSymbol(const CString& sym) const override { return sym.Find('-') >= 0; }
  CString ExchangeCodeToName(int code, char) const override {
    // Code 65 gives "XA", and code 0 gives an empty name.
    return code ? CString("X") + CString(static_cast<char>(code)) : CString();
  }
  CString MonthName(int month) const override {
    // The empty entry at index 0 lets months 1 to 12 index the table directly.
    static const char* names[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? names[month] : "";
  }
  CString FuturesMonthCodeToText(char code) const override { return CString("M") + code; }
  // Only the length is checked, so "99999999" passes as well.
  bool IsValidDateText(const CString& date) const override { return date.GetLength() == 8; }
  bool PassesStationFilter(const CString& station) const override {
    return station != filteredStation;
  }
  bool OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg) const override {
    // Without the test for a positive id, an order and a message that both still have id 0 would
    // match each other.
    return msg.RecordId > 0 && order.RecordId == msg.RecordId;
  }
  CString GetDestRealDest(const CString& dest, char) const override { return dest; }
  CString NormalizeCurrency(const CString& currency) const override { return currency; }
  CString FormatCurrencyPair(const CString& from, const CString& to) const override {
    return from + "/" + to;
  }
  CString FormatPrice(double value) const override {
    CString text;
    // The number of decimals is read from the settings at each call, so a test can change it
    // between calls.
    text.Format("%.*f", settings.General.Precision, value);
    return text;
  }
  CString FormatNumberGrouped(double value, int minDecimals, int maxDecimals, bool) const override {
    CString text;
    // No group separators are added, despite the name. The text starts with maxDecimals digits and
    // is then cut back.
    text.Format("%.*f", maxDecimals, value);
    // Trailing zeros past the minimum go.
    int dot = text.Find('.');
    // With minDecimals 1 and maxDecimals 4, 12.5 starts as "12.5000". The dot is at 2, so the cut
    // stops at length 4 and leaves "12.5".
    if (dot >= 0) {
      int keep = text.GetLength();
      while (keep > dot + 1 + minDecimals && text[keep - 1] == '0') --keep;
      // If no decimals are left the dot goes too: 3 with a minimum of 0 and a maximum of 2 goes
      // from "3.00" to "3".
      if (keep == dot + 1) keep = dot;
      text = text.Left(keep);
    }
    return text;
  }

  void OrderUpdateMsgToItem(COrderUpdateItem& to, const COrderUpdateMsg& from) const override {
    // Fields not listed keep what the item already held. A test that checks another field needs it
    // added here first.
    to.Station = from.Station;
    to.Acct = from.Acct;
    to.Sym = from.Sym;
    to.Side = from.Side;
    to.Qty = from.Qty;
    to.LvsQty = from.LvsQty;
    to.CumExecQty = from.CumExecQty;
    to.Status = from.Status;
    to.RecordId = from.RecordId;
    to.ParentRecordId = from.ParentRecordId;
    to.TempId = from.TempId;
    to.OrderFlags2 = from.OrderFlags2;
    to.SpreadId = from.SpreadId;
    to.Dest = from.Dest;
    to.OrderTime = from.OrderTime;
  }
  void TradeUpdateMsgToItem(CTradeUpdateItem& to, const CTradeUpdateMsg& from) const override {
    to.Sym = from.Sym;
    to.Acct = from.Acct;
    to.Qty = from.Qty;
    to.ExecPrice = from.ExecPrice;
    to.RecordId = from.RecordId;
    // This is the id of the order the trade belongs to, while RecordId is the trade's own.
    to.OrderRecordId = from.OrderRecordId;
    to.SpreadId = from.SpreadId;
    to.Currency = from.Currency;
    to.CommName = from.CommName;
  }
  void OrderMsgToItem(COrderUpdateItem& to, const COrderMsg& from) const override {
    // The open and executed quantities and the status are not set from an order message, so the
    // item keeps its earlier values for them.
    to.Station = from.Station;
    to.Acct = from.Acct;
    to.Sym = from.Sym;
    to.Side = from.Side;
    to.Qty = from.Qty;
    to.TempId = from.TempId;
    to.RecordId = from.RecordId;
    to.Dest = from.Dest;
  }
  void LogMsgToItem(CLogItem& to, const CLogMsg& from) const override {
    to.Acct = from.Acct;
    to.LogMsg = from.LogMsg;
    to.RecordId = from.RecordId;
    to.MasterGroupId = from.MasterGroupId;
  }

  void ShowWarning(const CString& text) override { warnings.push_back(text); }
  void WriteLog(const CString& text) override { log.push_back(text); }

  // The sends of one path, in order.
  std::vector<const SentMsg*> SentOn(const CString& path) const {
    // The pointers lead into the sent list. Another recorded send can make that list grow and
    // move, so call this again after each step that may send.
    std::vector<const SentMsg*> out;
    for (const SentMsg& m : sent) {
      if (m.path == path) out.push_back(&m);
    }
    return out;
  }

  // Must stay declared before settings, whose constructor takes a reference to it; members are
  // built in the order of declaration.
  TestSettingsHost settingsHost;
  CAppSettings settings;
  CString userId = "TRADER1";
  OrvTime serverTime = 0;
  bool quotesWanted = true;
  bool mainConnection = true;
  int forbiddenMarket = -1;
  CString filteredStation = "HIDDEN";
  CBaseFrame* mainFrame = nullptr;
  // Holds the messages of all paths in one sequence, so the order of sends across different paths
  // can be checked too.
  std::vector<SentMsg> sent;
  std::vector<CString> warnings;
  std::vector<CString> log;
  // Run after each message sent to the order server.
  std::function<void()> afterServerSend;
  int recordsUpdated = 0;
  int recordsRemoved = 0;
  int spreadsChanged = 0;

 private:
  void Record(const CString& path, CBaseMsg& msg);
};

// A fresh empty working folder for the test, left again (and removed) at the end.
class ScopedWorkDir : public CWorkFolder {
 public:
  // Throws when no folder could be made, so a test does not go on in the wrong place.
  ScopedWorkDir();
  using CWorkFolder::Path;
  // This overload would hide the base's Path() without the using line, and it calls that one
  // itself.
  std::string Path(const char* name) const { return Path() + "/" + name; }
};

// Bytes of a file ("" when it is missing) and a file written with the given bytes.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// UTF-16LE with byte-order mark and CR LF line ends of ASCII lines.
std::string Utf16File(const std::vector<std::string>& lines);

// A local program's connection that keeps what it was sent.
class TestSubscriber : public CMsgSubscriber {
 public:
  bool SendData(const char* data, int length) override {
    // Copies exactly length bytes, zeros included, so the frame stays whole after the sender
    // reuses its buffer.
    frames.emplace_back(data, length);
    return true;
  }
  std::vector<std::string> frames;
};
