// What the session and the client data cache ask of each other: the services answer from the
// cache's records, the positions read the session's facts, and a window's order goes through the
// order checker to the order server; a quote server that comes back has the cache ask afresh.

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"

// Fixture for the tests below. They put records into the cache of m_global by hand and then check
// what the session makes of them, or run a login against the test servers first. Some need no
// server at all, so logging in is a helper and not part of the set-up.
class SessionCache : public SessionTest {
 protected:
  // Logged in with the quote side up, its start-up done.
  void LogInWithQuotes() {
    // Servers and credentials are in place before StartSession, the order every login in this file
    // follows.
    UseQuoteServer();
    UseOrderServer();
    GiveCredentials();
    StartSession();
    // Being logged in is not enough: start-up work goes on after it, and the quote connections
    // come up on their own. Callers take the front of GetQuoteConnections(), so a connection has
    // to exist by then.
    ASSERT_TRUE(WaitFor([&] {
      return LoggedIn() && !m_global->IsLoginInProgress() && m_global->AreQuoteConnectionsUp();
    }));
  }
};

TEST_F(SessionCache, SymbolServicesAnswerFromTheFuturesListsOfTheCache) {
  EXPECT_TRUE(m_global->IsFuturesSymbol("IBMZ6", false)) << "without lists the pattern decides";
  // One entry is enough to switch from the pattern to a lookup: IBMZ6 passed above on its form
  // alone and is refused below because it is not listed.
  m_global->Cache.GetFuturesSymbols()["ESZ6"] = "ESZ6";
  auto root = std::make_unique<CSymItem>();
  root->Sym = "ES";
  root->TickInc = 0.25;
  // The root is filed under "ES" without month and year; asking for ESZ6 has to find this record
  // and return its TickInc, 0.25.
  m_global->Cache.GetFuturesRoots()["ES"] = std::move(root);
  EXPECT_TRUE(m_global->IsFuturesSymbol("ESZ6", false));
  EXPECT_FALSE(m_global->IsFuturesSymbol("IBMZ6", false)) << "the lists name every future";
  EXPECT_DOUBLE_EQ(m_global->GetFuturesRootValue("ESZ6"), 0.25);
}

TEST_F(SessionCache, PositionsReadTheMainWindowsRiskLevelsAndTheSessionsFacts) {
  // The reference is taken once and kept through all the changes below, so each new answer shows
  // that the host reads the current state and holds no copy from the start.
  const CPositionHost& session = m_global->Cache.Positions().PositionHost();
  EXPECT_EQ(session.GetRiskLevels().ExpCriticalLevel, 95);
  ASSERT_TRUE(CSettingsSection(".\\$OrvLast.ini", "ZevIdav").SetInt("ExpCriticalLevel", 90));
  ASSERT_TRUE(CSettingsSection(".\\$OrvLast.ini", "ZevIdav").SetInt("PnlWarningLevel", 60));
  EXPECT_EQ(session.GetRiskLevels().ExpCriticalLevel, 90);
  EXPECT_EQ(session.GetRiskLevels().PnlWarningLevel, 60);
  // This key was not written, so its level stays at 75 while the other two follow the settings.
  EXPECT_EQ(session.GetRiskLevels().ExpWarningLevel, 75);
  m_global->SetLoginStationTypeForTest('S');
  EXPECT_TRUE(session.IsStationTypeS());
  m_global->CmdLine.Multi = true;
  EXPECT_TRUE(session.IsMultiInstance());
}

TEST_F(SessionCache, AWindowsOrderIsFiledUnderATemporaryIdAndReachesTheOrderServer) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
  // The checker sends only for an account it knows; this server lists none.
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "EQ1";
  m_global->Cache.GetAccounts()["EQ1"] = std::move(acct);

  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'E';
  order.Acct = "EQ1";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 10.5;
  order.PriceType = static_cast<int>(PriceTypes::Lmt);
  order.Tif = 'D';
  order.Dest = "NSDQ";
  const CString first = m_global->FrameHub.SendOrder(&order, nullptr, nullptr, true);
  // "<login>-<local time, 11 digits>-<counter>"
  const CString prefix = CString(kUser) + "-";
  EXPECT_EQ(first.Left(prefix.GetLength()), prefix);
  // 11 digits of time and the two characters of "-0"; the sum holds as long as the counter has one
  // digit.
  EXPECT_EQ(first.GetLength(), prefix.GetLength() + 11 + 2);
  EXPECT_EQ(first.Right(2), "-0");
  // Looked up before any waiting: the order is filed under its temporary id within SendOrder,
  // ahead of the server's answer.
  const COrderUpdateItem* pending = m_global->Cache.FindOrderByKey(first);
  ASSERT_NE(pending, nullptr) << "the order is the cache's until the server numbers it";
  EXPECT_EQ(pending->Sym, "IBM");
  ASSERT_TRUE(WaitFor([&] { return server.GetOrderCount() == 1; }));

  // The copy is made after the first send, so TempId is emptied to have a new id drawn; the
  // counter then moves from 0 to 1.
  COrderMsg second = order;
  second.TempId.Empty();
  EXPECT_EQ(m_global->FrameHub.SendOrder(&second, nullptr, nullptr, true).Right(2), "-1");
}

TEST_F(SessionCache, TheRiskListIsAskedForAfreshOnlyWithAnOrderServer) {
  // ListOf makes the account's list if there is none, while FindList only looks. A null from
  // FindList therefore means that the list was dropped.
  m_global->Cache.RiskItems().ListOf("EQ1");
  m_global->RequestRiskList();
  EXPECT_NE(m_global->Cache.RiskItems().FindList("EQ1"), nullptr) << "nothing to ask yet";

  UseQuoteServer();
  UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
  // Made again after the login, so that only RequestRiskList stands between this list and the null
  // expected below.
  m_global->Cache.RiskItems().ListOf("EQ1");
  m_global->RequestRiskList();
  EXPECT_EQ(m_global->Cache.RiskItems().FindList("EQ1"), nullptr) << "the new list replaces it";
}

TEST_F(SessionCache, ARefreshAfterTheQuoteSideCameBackReloadsTheCachesLists) {
  // The start-up after the login has reloaded the lists already.
  LogInWithQuotes();
  // An option chain the cache keeps for its underlying until the lists are reloaded.
  CQuoteRplyMsg chain;
  chain.Underlying = "IBM";
  // True while the cache still holds the IBM chain. Reply and request are new on every call, so
  // one check leaves nothing behind for the next.
  auto chainKept = [&] {
    CQuoteRplyMsg reply;
    CQuoteRqstMsg request;
    request.AddSym("IBM", "");
    return m_global->Cache.AttachQuoteItemList(&reply, &request);
  };
  m_global->Cache.AddQuoteItemList(&chain);
  // This flag decides what a refresh does to the lists: while it is false they are kept, and after
  // a lost quote server they are dropped.
  ASSERT_FALSE(m_global->IsQuoteReconnect());
  m_global->FrameHub.RefreshAllWindows();
  EXPECT_TRUE(chainKept()) << "a plain refresh leaves the cache's lists alone";

  // The quote server is lost; the quote timer connects it again and its announcement refreshes.
  m_global->RemoveQuoteConnection(m_global->GetQuoteConnections().front().get());
  Advance(10000);
  EXPECT_TRUE(m_global->IsQuoteReconnect());
  // The chain is not added again, so its absence shows that the refresh ran with the flag set and
  // reloaded the lists.
  ASSERT_TRUE(WaitFor([&] { return m_global->AreQuoteConnectionsUp() && !chainKept(); }));
}

TEST_F(SessionCache, TheOrderCheckerValuesAnOrderInTheAccountsCurrency) {
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "A1";
  acct->BaseCurrency = "USD";
  m_global->Cache.GetAccounts()["A1"] = std::move(acct);
  // The record now belongs to the cache, the local pointer being empty after the move, so it is
  // fetched from there.
  const CAcctItem* account = m_global->Cache.FindAccount("A1");
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Sym = "SAP";
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 10;
  order.Currency = "EUR";
  COrderChecker& checker = m_global->OrderChecker;
  // Without the pair's quote the value stays in the order's own currency.
  ASSERT_TRUE(checker.ComputeOrderValue(&order, 0, account));
  EXPECT_DOUBLE_EQ(order.ApproxPrice, 1000);
  // The pair is named order currency first, account currency second: 100 * 10 = 1000 EUR, times
  // the mid price 1.1, gives 1100 USD.
  CQuoteInfo& pair = m_global->Cache.MakeQuoteInfo("EUR/USD");
  pair.MidPrice = 1.1;
  pair.Loaded = true;
  ASSERT_TRUE(checker.ComputeOrderValue(&order, 0, account));
  EXPECT_DOUBLE_EQ(order.ApproxPrice, 1100);
  // Order and account now share a currency, so the value is 1000 again although the pair is still
  // quoted.
  order.Currency = "USD";
  ASSERT_TRUE(checker.ComputeOrderValue(&order, 0, account));
  EXPECT_DOUBLE_EQ(order.ApproxPrice, 1000);
}

TEST_F(SessionCache, KeywordPricesReadTheReferencePricesAnAlertOfTheSymbolBrought) {
  LogInWithQuotes();
  CQuoteItem ibm;
  ibm.Sym = "IBM";
  // Without a reference price the whole expression gives 0, not the 0.05 that is added to it.
  EXPECT_DOUBLE_EQ(m_global->ParsePriceText("(Ref1) + 0.05", &ibm, nullptr), 0);
  CAlert2Msg alert;
  alert.Symbol = "IBM";
  alert.StatusBits = 0x20;  // carries reference prices
  alert.PriceFlags = CAlert2Msg::kHasPrice1 | CAlert2Msg::kHasPrice2;
  alert.Price1 = 166.65;
  alert.Price2 = 136.35;
  MainFrame().GetMsgHandler().DispatchQueued(Received(alert).get(),
                                             m_global->GetQuoteConnections().front().get());
  // The numbers cross over: Ref1 reads Price2, 136.35 + 0.05 = 136.4, and Ref2 reads Price1,
  // 166.65 - 0.65 = 166.
  EXPECT_DOUBLE_EQ(m_global->ParsePriceText("(Ref1) + 0.05", &ibm, nullptr), 136.4);
  EXPECT_DOUBLE_EQ(m_global->ParsePriceText("(Ref2) - 0.65", &ibm, nullptr), 166);
  // Reference prices belong to the alert's symbol; ORCL had no alert and gets 0.
  CQuoteItem other;
  other.Sym = "ORCL";
  EXPECT_DOUBLE_EQ(m_global->ParsePriceText("(Ref1)", &other, nullptr), 0);
}
