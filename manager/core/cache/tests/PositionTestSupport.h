/*
 * Sets up a cache whose surroundings are under the test's control: the position host counts or
 * collects the calls it gets and answers its three questions from plain fields. Before each test
 * the fixture makes a fresh cache and joins both hosts to it. The Add helpers then build a reply
 * or an item, pass it through the cache's own loading calls and look the stored record up again,
 * so a test works on what the cache holds and not on what it was given.
 */
#pragma once
// A cache with a session for the position tests: account records, quote records loaded through
// quote replies, and position records stored the way the list pages store them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/SpreadTradeRow.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/PositionItem.h"

class TestPositionHost : public CPositionHost {
 public:
  bool IsStationTypeS() const override { return stationTypeS; }
  bool IsDayBuyingPower() const override { return day; }
  bool IsMultiInstance() const override { return multi; }
  void BroadcastItemInfoChanged(CItemInfo*) override { ++itemInfoChanged; }
  void BroadcastAccountsRecalculated() override {
    ++recalculated;
    // The count is raised first, so the hook already sees its own broadcast counted; the test for
    // an empty hook matters because calling an empty std::function throws.
    if (duringBroadcast) duringBroadcast();
  }
  void BroadcastMasterGroupChanged(const CString& name, CMasterGroup*, char action) override {
    // The action letter goes in front of the name: action 'X' on a group "G1" is kept as "XG1".
    groupChanges.push_back(CString(action) + name);
  }
  void BroadcastMasterGroupsLoaded() override { ++groupsLoaded; }
  void RecalcPosRow(CSpreadTradeRow& row) override { recalculatedRows.push_back(&row); }

  bool stationTypeS = false;
  bool day = true;
  bool multi = false;
  int itemInfoChanged = 0;
  int recalculated = 0;
  std::function<void()> duringBroadcast;
  int groupsLoaded = 0;
  std::vector<CString> groupChanges;
  std::vector<CSpreadTradeRow*> recalculatedRows;
};

class PositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.settings.General.UnrealPrice = 2;
    host.settings.General.UnrealOpt = 1;
    host.settings.VurGeneral.AcctByPos = -1;
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
    cache->Positions().SetPositionHost(&positionHost);
  }
  // The cache goes while both hosts it points to still exist.
  void TearDown() override { cache.reset(); }

  CPositionStore& Store() { return cache->Positions(); }

  // An account record (and its empty holder), with a back-office group when one is given.
  CAcctItem& AddAccount(const char* acct, const char* boGroup = "") {
    CAcctRplyMsg reply;
    reply.LastAcct = "more";  // a later page: nothing is cleared
    auto item = std::make_unique<CAcctItem>();
    item->Acct = acct;
    item->BoGroupId = boGroup;
    reply.Accts.push_back(std::move(item));
    if (*boGroup) {
      auto group = std::make_unique<CAcctGroupIdItem>();
      group->Acct = acct;
      group->BoGroupId = boGroup;
      reply.AcctGroups.push_back(std::move(group));
    }
    CString last;
    Store().ApplyAccountReply(reply, last);
    // The account is looked up in the cache after the reply, so the reference is to the stored
    // record and lasts only as long as that does.
    return *cache->GetAccounts()[acct];
  }

  // A quote record as a quote reply loads it; prices below 0 are not sent.
  CQuoteInfo* AddQuote(const char* sym, char instrument, double last, double bid = -1,
                       double ask = -1, double close = -1) {
    CQuoteItem item;
    item.Sym = sym;
    item.Instrument = instrument;
    item.MarketLetter = '*';
    // The order here must match that of the values below, as one index picks from both. With last
    // 10, bid -1, ask 11 and close -1, only the last and the ask are set and flagged; a price of 0
    // counts as sent.
    const std::pair<double CQuoteItem::*, BYTE> prices[] = {
        {&CQuoteItem::LastPrice, CQuoteItem::kHasLast},
        {&CQuoteItem::BidPrice, CQuoteItem::kHasBid},
        {&CQuoteItem::AskPrice, CQuoteItem::kHasAsk},
        {&CQuoteItem::ClosePrice, CQuoteItem::kHasClose}};
    const double values[] = {last, bid, ask, close};
    for (int i = 0; i < 4; ++i) {
      if (values[i] < 0) continue;
      item.*prices[i].first = values[i];
      item.Presence[0] |= prices[i].second;
    }
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo(sym);
  }

  // A record of a list page.
  CPositionItemEx* AddPosition(const char* acct, const char* sym, int opening, double cost,
                               char instrument = 'E') {
    CPositionItem item;
    item.Acct = acct;
    item.Sym = sym;
    item.Instrument = instrument;
    item.OpeningPosition = opening;
    item.PositionCost = cost;
    bool merged = false;
    // The item is given away here, hence the look-up below; the merged flag is filled by the call
    // and not read.
    Store().UpdatePosition(std::make_unique<CPositionItemEx>(&item), nullptr, &merged);
    return Store().FindPositionItem(sym, acct, instrument);
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  TestPositionHost positionHost;
  std::unique_ptr<CBaseCache> cache;
};
