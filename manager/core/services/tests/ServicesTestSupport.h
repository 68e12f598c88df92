/*
 * Answers the services' questions about the session from plain public members, so a test changes a
 * member and the service sees it at its next call. Lookups go by exact key, and a miss comes back
 * as a null pointer, an empty string or an empty view. The pointers handed out lead into the
 * host's own maps and members, so they hold only as long as the entry and the host do. The
 * language pack, by contrast, is set for the process and therefore loaded and removed once per
 * suite.
 */
#pragma once
// What the service tests share: the English language pack for the whole test, and a session
// host whose facts each test sets.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/admin/StationCfg.h"
#include "manager/core/services/RiskAlertArms.h"
#include "manager/core/services/ServiceHost.h"
#include "manager/core/services/TickSizeRow.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/SymItem.h"
#include "platform/base/String.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "testsupport/TempFolder.h"

// Loads the English pack before a suite and puts the empty pack back after it.
class LanguagePackSuite : public testing::Test {
 public:
  // ASSERT_TRUE returns from this function on failure, so a pack that didn't load is never
  // installed, and the loader's error text shows up in the test output.
  static void SetUpTestSuite() {
    ResLoadError error;
    std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_TRUE(pack) << error.text.GetString();
    SetResourceModule(pack);
  }
  static void TearDownTestSuite() { SetResourceModule(nullptr); }
};

// A fresh working folder for one test, removed afterwards.
using WorkFolder = CWorkFolder;

// A quote record as a test sets it: the item and the record's own values.
struct TestQuoteRecord {
  // A record counts as loaded unless the test clears the flag; the numbers start at zero, which
  // lets a test check how a service treats a value that was not given.
  CQuoteItem item;
  int roundLot = 0;
  int lotSize = 0;
  double multiplier = 0;
  CString orderText;
  CString orderDest;
  bool loaded = true;
  double mid = 0;
};

class TestServiceHost : public CServiceHost {
 public:
  SServiceOptions GetOptions() const override { return options; }
  CString GetHomeMarketCode() const override { return homeMarket; }
  const CStationCfg* GetStationCfg() const override { return &station; }
  CString GetUserId() const override { return userId; }
  OrvTime GetTimeZoneOffset() const override { return timeZoneOffset; }
  bool IsSymCodeOn() const override { return symCode; }
  bool IsQuotesWanted() const override { return quotesWanted; }
  double GetDefaultTickSize() const override { return defaultTick; }

  // The view copies the plain values but points at the item inside the map. Map entries don't move
  // when others are added, so the pointer survives later AddQuote calls.
  SQuoteRecordView FindQuoteRecord(const CString& key) const override {
    auto it = quotes.find(key);
    if (it == quotes.end()) return {};
    const TestQuoteRecord& r = it->second;
    SQuoteRecordView view;
    view.Item = &r.item;
    view.RoundLot = r.roundLot;
    view.LotSize = r.lotSize;
    view.ContractMultiplier = r.multiplier;
    view.OrderText = r.orderText;
    view.OrderDest = r.orderDest;
    view.Loaded = r.loaded;
    view.MidPrice = r.mid;
    return view;
  }
  // Equities keep the bare symbol, and other letters are appended after a bar: "ESZ9" with 'F'
  // gives "ESZ9|F". A test must add its quote record under that same key or the lookup misses.
  CString AddInstrumentSuffix(const CString& sym, char instrument) const override {
    return instrument == 'E' ? sym : sym + "|" + CString(instrument);
  }
  // Keeps the order of the calls and any repeats, so a test can count subscriptions.
  void SubscribeQuote(const CString& sym) override { subscribed.push_back(sym); }
  // An empty list reads as no list at all, which is different from a list that lacks the symbol.
  bool HasFuturesSymbols() const override { return !futuresSymbols.empty(); }
  bool IsListedFuturesSymbol(const CString& sym) const override {
    for (const auto& s : futuresSymbols) {
      if (s == sym) return true;
    }
    return false;
  }
  const CSymItem* FindFuturesRoot(const CString& root) const override {
    auto it = futuresRoots.find(root);
    return it == futuresRoots.end() ? nullptr : &it->second;
  }
  bool IsCurrency(const CString& code) const override {
    for (const auto& c : currencies) {
      if (c == code) return true;
    }
    return false;
  }

  const CAcctItem* FindAccount(const CString& acct) const override {
    auto it = accounts.find(acct);
    return it == accounts.end() ? nullptr : &it->second;
  }
  CString GetTradedCurrency(const CString& sym) const override {
    auto it = tradedCurrencies.find(sym);
    return it == tradedCurrencies.end() ? CString() : it->second;
  }
  const CTickSizeRows* GetTickSizeTable(const CString& market) const override {
    auto it = tickTables.find(market);
    return it == tickTables.end() ? nullptr : &it->second;
  }
  const CString* FindSymbolCode(const CString& code) const override {
    auto it = symbolCodes.find(code);
    return it == symbolCodes.end() ? nullptr : &it->second;
  }
  // Market and code share one key joined by an underscore: market "HK" and code "12" are found
  // under "HK_12".
  const CString* FindBrokerName(const CString& market, const CString& code) const override {
    auto it = brokerNames.find(market + "_" + code);
    return it == brokerNames.end() ? nullptr : &it->second;
  }
  // Callers switch arms off through this pointer, so it must lead to the stored object and not to
  // a copy.
  CRiskAlertArms* FindAccountHolder(const CString& acct) const override {
    auto it = holders.find(acct);
    return it == holders.end() ? nullptr : &it->second;
  }
  const CDestInfoList* GetDestInfoList() const override { return &destInfo; }
  const CListExchMap* GetListExchMap() const override { return &listExch; }

  // Adds a record under `key` and gives it for filling in.
  TestQuoteRecord& AddQuote(const CString& key) {
    // Indexing creates the record on first use and returns the existing one afterwards, so a
    // second call with the same key changes that record. The item's symbol is the whole key,
    // suffix included.
    TestQuoteRecord& r = quotes[key];
    r.item.Sym = key;
    return r;
  }

  SServiceOptions options;
  CString homeMarket;
  CStationCfg station;
  // The risk alert tests expect this name as the origin of a request.
  CString userId = "TRADER1";
  OrvTime timeZoneOffset = 0;
  bool symCode = false;
  bool quotesWanted = true;
  double defaultTick = 0.01;
  std::map<CString, TestQuoteRecord> quotes;
  std::vector<CString> futuresSymbols;
  std::vector<CString> currencies;
  std::map<CString, CSymItem> futuresRoots;
  std::map<CString, CAcctItem> accounts;
  std::map<CString, CString> tradedCurrencies;
  std::map<CString, CTickSizeRows> tickTables;
  std::map<CString, CString> symbolCodes;
  std::map<CString, CString> brokerNames;
  // Mutable because the const lookup hands out a pointer through which the arms are changed.
  mutable std::map<CString, CRiskAlertArms> holders;
  CDestInfoList destInfo;
  CListExchMap listExch;
  std::vector<CString> subscribed;
};
