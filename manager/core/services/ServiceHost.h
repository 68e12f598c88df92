#pragma once
// What the session services read of the running session and what they ask it to do: the
// display options of the settings, the station's rights, the client data cache's records and
// tables, the connections and the windows. The central object answers through its adapter
// (GlobalServiceHost.h); a test answers with a small host of its own.
//
// Every operation has a body that stands for "no session": default options, no records, no
// connections, nothing sent. A host overrides what it has.
//
// Everything here runs on the GUI thread.

#include <functional>
#include <memory>
#include <vector>

#include "manager/admin/DestInfoList.h"
#include "manager/admin/SettingsHost.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "utility/MsgEnums.h"

class CAcctItem;
class CBaseMsg;
class CDataSocket;
class COrderMsg;
class CWnd;
class CQuoteItem;
class CRiskAlertArms;
class CStationCfg;
class CSymItem;
class CTickSizeRow;

// The settings the services format and decide by, with the defaults of a station that has
// never stored them.
struct SServiceOptions {
  int Precision = 2;          // "General", "Precision"
  bool MinPrecision = false;  // "General", "MinPrecision"
  bool Parentheses = false;   // "General", "Parentheses"
  bool VolThousands = true;   // "General", "VolThousands"
  int VolThreshold = 1000000;
  bool RoundUp = false;         // "VUR-Misc", "RoundUp"
  bool CxlAllByTrader = false;  // "VUR-Misc", "CxlAllByTrader"
  int QtyUnits = 0;             // "VUR-QuickOE", "QtyUnits"
};

// What a symbol's quote record tells the services beyond the quote item itself.
struct SQuoteRecordView {
  const CQuoteItem* Item = nullptr;  // null: the symbol has no record
  int RoundLot = 0;
  int LotSize = 0;
  double ContractMultiplier = 0;
  CString OrderText;  // the first per-symbol text the order windows use
  CString OrderDest;  // the second: the symbol's own destination
  bool Loaded = false;
  double MidPrice = 0;
  explicit operator bool() const { return Item != nullptr; }
};

// One local program connected to Rudorar, as the broadcasts see it.
struct SLocalProgram {
  int Kind = 0;  // its window kind (process type)
  LinkStates State = LinkStates::Unknown;
  // Sends a message to the program; false when it could not be sent.
  std::function<bool(CBaseMsg&)> Send;
};

// A server the session is connected to, as the route tracing sees it.
struct SServerLink {
  CString Address;  // the address the server announced about itself (empty until it did)
  std::function<bool(CBaseMsg&)> Send;
};

using CTickSizeRows = std::vector<std::unique_ptr<CTickSizeRow>>;

// The user's own profile, as the profile dialog edits it.
struct SUserProfile {
  CString Name;
  CString Email;
  CString City;
  CString State;
  CString Country;
};

enum class MessageKind { Information, Warning };

class CServiceHost {
 public:
  virtual ~CServiceHost() = default;

  // ---- Settings, station and session
  virtual SServiceOptions GetOptions() const { return {}; }
  // The home-market code ("CountryCode" of "General"); empty: symbols carry no home suffix.
  virtual CString GetHomeMarketCode() const { return {}; }
  // Null before the station configuration exists.
  virtual const CStationCfg* GetStationCfg() const { return nullptr; }
  virtual CString GetUserId() const { return {}; }
  // The user's time-zone offset in seconds.
  virtual OrvTime GetTimeZoneOffset() const { return 0; }
  // The command-line switch "SymCode", and quotes on (no "NoQuote").
  virtual bool IsSymCodeOn() const { return false; }
  virtual bool IsQuotesWanted() const { return true; }
  // The tick step used where a symbol has no other.
  virtual double GetDefaultTickSize() const { return 0.01; }

  // ---- Client data cache
  // The record filed under this key (a symbol, with an instrument suffix where the caller added
  // one).
  virtual SQuoteRecordView FindQuoteRecord(const CString& /*key*/) const { return {}; }
  virtual CString AddInstrumentSuffix(const CString& sym, char /*instrument*/) const { return sym; }
  // Keeps a currency pair's quote subscribed.
  virtual void SubscribeQuote(const CString& /*sym*/) {}
  // The futures symbols of the server's lists (display notation); empty until they arrive.
  virtual bool HasFuturesSymbols() const { return false; }
  virtual bool IsListedFuturesSymbol(const CString& /*displaySym*/) const { return false; }
  virtual const CSymItem* FindFuturesRoot(const CString& /*root*/) const { return nullptr; }
  virtual bool IsCurrency(const CString& /*code*/) const { return false; }
  virtual const CAcctItem* FindAccount(const CString& /*acct*/) const { return nullptr; }
  // The currency the symbol last traded in; empty when it never traded.
  virtual CString GetTradedCurrency(const CString& /*sym*/) const { return {}; }
  virtual const CTickSizeRows* GetTickSizeTable(const CString& /*market*/) const { return nullptr; }
  virtual const CString* FindSymbolCode(const CString& /*code*/) const { return nullptr; }
  virtual const CString* FindBrokerName(const CString& /*market*/, const CString& /*code*/) const {
    return nullptr;
  }
  // The two reference prices the symbol's market alerts left (its market-data extension
  // record); false while no alert named the symbol.
  virtual bool GetSymInfoPrices(const CString& /*sym*/, double& /*first*/,
                                double& /*second*/) const {
    return false;
  }
  // The risk-alert flags of an account's position holder; null when it has none.
  virtual CRiskAlertArms* FindAccountHolder(const CString& /*acct*/) const { return nullptr; }

  // ---- Firm tables
  virtual const CDestInfoList* GetDestInfoList() const { return nullptr; }
  virtual const CListExchMap* GetListExchMap() const { return nullptr; }

  // ---- Connections
  virtual bool HasMainConnection() const { return false; }
  // Stamps the routing source fields of `msg` from the main connection.
  virtual void StampFromMainConnection(CBaseMsg& /*msg*/) const {}
  virtual void SendToServer(CBaseMsg& /*msg*/) {}
  virtual std::vector<SLocalProgram> GetLocalPrograms() const { return {}; }
  // The main connection first, then the quote connections in list order.
  virtual std::vector<SServerLink> GetServerLinks() const { return {}; }
  // Tells the GUI thread that a trace run has results (window message 33294 to the main
  // window). Called on the tracing thread.
  virtual void PostTraceRouteDone() {}
  virtual void WriteLog(const CString& /*text*/) {}

  // ---- Layouts and windows
  // The layout file every window section lives in, and the file the user last opened or saved
  // a layout under (empty when none).
  virtual CString GetLayoutFileName() const { return ".\\$OrvLast.ini"; }
  virtual CString GetNamedLayout() const { return {}; }
  virtual void SetNamedLayout(const CString& /*path*/) {}
  // With the switch "Multi", this instance's section of ".\$OrvValues.ini"; else empty.
  virtual CString GetInstanceSection() const { return {}; }
  virtual CString GetAppTitle() const { return {}; }
  // The first steps of saving a layout: the main window marks itself saving, the window
  // numbers, the open-programs text and the chart-program count start again, and the main
  // list and the main window's place are written.
  virtual void PrepareLayoutSave() {}
  virtual int GetOpenWindowCount() const { return 0; }
  // A progress window over the main window that moves by `step` of 1000 per answer.
  virtual void ShowLayoutProgress(const CString& /*text*/, int /*step*/) {}
  virtual void AppendOpenApps(const CString& /*text*/) {}
  // The second half of saving a layout: every window writes its part.
  virtual void SaveLayoutWindows() {}
  virtual void CloseFramesWithoutSaving() {}
  // The main window's caption rebuilt from the station, the named layout and the list's filter.
  virtual void ShowSessionTitle() {}
  // Every setting read again from the layout file.
  virtual void ReloadSettings() {}
  // The saved windows and programs of the layout file opened again.
  virtual void RestoreSavedWindows() {}
  // Lets the local programs go on working for a while (they close on their own).
  virtual void Wait(int /*ms*/) {}
  virtual void SetWaitCursor(bool /*on*/) {}
  virtual void ShowMessage(const CString& /*text*/, const CString& /*caption*/,
                           MessageKind /*kind*/) {}
  // The execution report, modal over the window of the thread that owns `connection` (a local
  // program's) or over `window`; `type` chooses its look.
  virtual void ShowExeReport(CDataSocket* /*connection*/, CWnd* /*window*/,
                             const CString& /*title*/, const CString& /*orderSummary*/,
                             const CString& /*text*/, int /*type*/) {}
  // The one-line summary of an order that the order checks show.
  virtual CString FormatOrderSummary(const COrderMsg& order) const;
  // True when the user confirmed the dialog; `profile` then holds the edited fields.
  virtual bool RunProfileDialog(bool /*mode*/, SUserProfile& /*profile*/) { return false; }
};
