/*
 * Feeds crossed risk limits to CRiskAlerts and reads back what it sent. The fixture ties the
 * alerts to a recording host, so account requests and popups end up in two vectors that the tests
 * inspect. The account path is handed its arms object by the caller, while the order path finds
 * one in the host's holders by account name. A limit that has fired leaves its arm off, so the
 * tests use a fresh arms object where they need the account path to fire again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "manager/core/services/RiskAlertArms.h"
#include "manager/core/services/RiskAlerts.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/orders/OrderMsg.h"

namespace {

// Records the status requests and reports the risk alerts make.
class RiskHost : public TestServiceHost {
 public:
  bool HasMainConnection() const override { return connected; }
  void StampFromMainConnection(CBaseMsg& msg) const override {
    msg.SourceHostName = "station-host";
    msg.SourceIp = "10.0.0.9";
  }
  // The reference cast throws for another message type, so a wrong kind of message fails the test.
  // The fields are copied out because the test looks at them after the call has returned.
  void SendToServer(CBaseMsg& msg) override {
    auto& r = dynamic_cast<CAcctMaintRqstMsg&>(msg);
    requests.push_back({r.Action, r.Acct, r.Instrument, r.AcctStatus, r.Flags3, r.Text,
                        r.UpdateFields, r.OriginPid, r.OriginHostName, r.OriginIp});
  }
  void ShowExeReport(CDataSocket*, CWnd*, const CString& title, const CString& summary,
                     const CString& text, int type) override {
    reports.push_back({title, summary, text, type});
  }

  struct Request {
    char Action;
    CString Acct;
    char Instrument;
    int AcctStatus;
    int Flags3;
    CString Text;
    int UpdateFields;
    CString OriginPid, OriginHostName, OriginIp;
  };
  struct Report {
    CString title, summary, text;
    int type;
  };
  bool connected = true;
  std::vector<Request> requests;
  std::vector<Report> reports;
};

class RiskAlerts : public LanguagePackSuite {
 protected:
  // Flags3 starts with two bits set so that a test can see one of them go: 0x0C becomes 0x04 in an
  // automatic request.
  RiskAlerts() {
    alerts.SetServiceHost(&host);
    acct.Acct = "A1";
    acct.Instrument = 'F';
    acct.Flags3 = 0x0C;
  }

  RiskHost host;
  CRiskAlerts alerts;
  CAcctItem acct;
  CRiskAlertArms holder;
};

TEST_F(RiskAlerts, ACrossedLimitRequestsItsActionOnce) {
  acct.MaxLossAction = 'D';
  alerts.OnAccountRiskLimit(&holder, acct, "", "", CRiskAlertArms::kMaxLoss);
  ASSERT_EQ(host.requests.size(), 1u);
  const RiskHost::Request& r = host.requests[0];
  EXPECT_EQ(r.Action, 'C');
  EXPECT_EQ(r.Acct, "A1");
  EXPECT_EQ(r.Instrument, 'F');
  EXPECT_EQ(r.AcctStatus, 1);
  EXPECT_EQ(r.Flags3, 0x04);
  EXPECT_EQ(r.Text, "Max Loss");
  EXPECT_EQ(r.UpdateFields, 0x0A);
  EXPECT_EQ(r.OriginPid, "TRADER1");
  EXPECT_EQ(r.OriginHostName, "station-host");
  EXPECT_EQ(r.OriginIp, "10.0.0.9");
  EXPECT_FALSE(holder.MaxLossArmed);
  EXPECT_TRUE(holder.MinBalArmed);

  // The arm dropped at the first crossing, so the same limit stays silent and the count remains 1.
  alerts.OnAccountRiskLimit(&holder, acct, "", "", CRiskAlertArms::kMaxLoss);
  EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(RiskAlerts, AccountsAlreadyDisabledOrInTheTargetStatusAreLeftAlone) {
  // Status 1 counts as done for either action. 'C' aims at status 2, so an account already there
  // gets nothing, while 'D' still moves it from 2 to 1. 'N' and 'X' send nothing, yet the arm
  // drops in each case, hence the fresh arms object per round.
  const struct {
    char action;
    int status;
    bool sent;
  } cases[] = {{'C', 1, false}, {'D', 1, false}, {'C', 2, false}, {'C', 0, true},
               {'D', 2, true},  {'N', 0, false}, {'X', 0, false}};
  for (const auto& c : cases) {
    CRiskAlertArms fresh;
    acct.MinBalAction = c.action;
    acct.AcctStatus = c.status;
    host.requests.clear();
    alerts.OnAccountRiskLimit(&fresh, acct, "", "", CRiskAlertArms::kMinBalance);
    EXPECT_EQ(host.requests.size(), c.sent ? 1u : 0u) << c.action << " " << c.status;
    EXPECT_FALSE(fresh.MinBalArmed);
  }
}

TEST_F(RiskAlerts, WithoutAMainConnectionNothingIsQueued) {
  host.connected = false;
  acct.LmpAction = 'C';
  alerts.OnAccountRiskLimit(&holder, acct, "", "", CRiskAlertArms::kLossFromMaxProfit);
  EXPECT_TRUE(host.requests.empty());
  // The first crossing used up the arm although nothing was sent, so reconnecting doesn't bring
  // the request back.
  host.connected = true;
  alerts.OnAccountRiskLimit(&holder, acct, "", "", CRiskAlertArms::kLossFromMaxProfit);
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(RiskAlerts, AnOrderStopsOnlyForCloseAndDisable) {
  COrderMsg order;
  order.Side = 'B';
  order.Qty = 100;
  order.Sym = "IBM";
  // Indexing creates the entry; without it the host's lookup by account gives null.
  host.holders["A1"];

  acct.MaxLossAction = 'W';
  EXPECT_TRUE(alerts.OnOrderRiskLimit(order, acct, nullptr, nullptr, "Loss limit.", "Risk", 0));
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].text, "Loss limit." + LoadResText(3092));
  EXPECT_EQ(host.reports[0].type, 196);
  EXPECT_EQ(host.reports[0].title, "Risk");
  EXPECT_EQ(host.reports[0].summary, order.FormatLog(false));
  EXPECT_TRUE(host.requests.empty());
  EXPECT_FALSE(host.holders["A1"].MaxLossArmed);

  acct.MaxLossAction = 'C';
  EXPECT_FALSE(alerts.OnOrderRiskLimit(order, acct, nullptr, nullptr, "Loss limit.", "Risk", 0));
  EXPECT_EQ(host.reports[1].text, "Loss limit." + LoadResText(6569));
  EXPECT_EQ(host.reports[1].type, 199);
  // The request goes out although the warning above already dropped this arm, so the order path
  // doesn't depend on it.
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].AcctStatus, 2);

  // With the account already at status 1 the order is still refused, but no second request
  // follows.
  acct.AcctStatus = 1;
  EXPECT_FALSE(alerts.OnOrderRiskLimit(order, acct, nullptr, nullptr, "", "", 0));
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_TRUE(alerts.OnOrderRiskLimit(order, acct, nullptr, nullptr, "", "", 7));
}

TEST_F(RiskAlerts, ActionsAndStatuses) {
  EXPECT_EQ(CRiskAlerts::RiskActionToAcctStatus('C'), 2);
  EXPECT_EQ(CRiskAlerts::RiskActionToAcctStatus('D'), 1);
  EXPECT_EQ(CRiskAlerts::RiskActionToAcctStatus('N'), 0);
  EXPECT_TRUE(CRiskAlerts::IsRiskActionDone(1));
  EXPECT_FALSE(CRiskAlerts::IsRiskActionDone(2));
  // A manual change keeps both bits of Flags3, unlike the 0x04 of an automatic request.
  alerts.SendAcctFlagChange(acct, 2, true, "Manual");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].Flags3, 0x0C);
}

}  // namespace
