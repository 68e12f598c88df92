// The firm-table dialogs of a station that has no order server to talk to: what they refuse
// rather than pretend to have sent.

#include <gtest/gtest.h>

#include <map>

#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

using FirmTableDialogs = SessionTest;

// The click on OK must bring up the one scripted message and leave the dialog open. The test then
// cancels it, which is why DoModal returns IDCANCEL.
TEST_F(FirmTableDialogs, AllocationOkWithoutAConnectionSaysNothingWasSentAndStaysOpen) {
  ASSERT_FALSE(m_global->HasMainConnection());
  CAcctAllocDlg dialog(*m_global);
  bool stillOpen = false;
  m_dialogs.OnNextDialog([&](CWnd* shown) {
    // A whole scheme, as a list reply would bring it.
    CAcctAllocListRplyMsg reply;
    // The rates add up to 33.4 + 33.3 + 33.3 = 100.
    for (const auto& [child, rate] : {std::pair{"C1", 33.4}, {"C2", 33.3}, {"C3", 33.3}}) {
      CAcctAllocItem* item = reply.Items.AddNew();
      item->Parent = "P1";
      item->Child = child;
      item->Rate = rate;
    }
    dialog.TakeReply(reply);
    // Three items under one parent give four lines: P1 and its three children. Stopping here keeps
    // OK from being pressed on an incomplete scheme.
    ASSERT_EQ(dialog.DescribeTree().size(), 4u);
    // The box is scripted with its resource text. Together with the HasUnusedScript check at the
    // end, this proves that the message really appeared.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6907));
    ::SendMessage(::GetDlgItem(shown->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    // Recorded at once, since the click is handled before SendMessage returns and the Cancel below
    // closes the window.
    stillOpen = ::IsWindow(shown->GetSafeHwnd()) != FALSE;
    shown->SendMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

TEST_F(FirmTableDialogs, LoginStatusRowsSplitTheBrandAndHideTheNeverTime) {
  CLoginStatusMaintDlg dialog(*m_global);
  m_dialogs.OnNextDialog([&](CWnd* shown) {
    // The brand is cut at its first underscore: "X_Y_Z" gives "X" and "Y_Z", and "Plain" leaves
    // the language cell empty. Both an empty login time and 20000101000000 must show as a blank
    // cell.
    struct {
      const char* station;
      const char* brand;
      const char* loginTime;
      const char* brandCell;
      const char* languageCell;
      bool timeShown;
    } const cases[] = {
        {"S1", "Rudorar_ENG", "20260105093000", "Rudorar", "ENG", true},
        {"S2", "Plain", "20000101000000", "Plain", "", false},  // never logged in
        {"S3", "X_Y_Z", "", "X", "Y_Z", false},                 // split at the first
    };
    CStationListRplyMsg reply;
    reply.Station = m_global->GetUserId();
    for (const auto& c : cases) {
      auto item = std::make_unique<CStationItem>();
      item->Station = c.station;
      item->StationType = 'T';
      item->Brand = c.brand;
      item->LoginTime = c.loginTime;
      reply.Stations.push_back(std::move(item));
    }
    dialog.TakeReply(reply);
    // The loop below reads rows 0 to 2, so a wrong count has to stop the callback first.
    ASSERT_EQ(dialog.GetRowCount(), 3);
    // Rows are matched to cases by position, so the dialog must also keep the stations in the
    // order of the reply.
    for (int row = 0; row < 3; ++row) {
      const auto& c = cases[row];
      SCOPED_TRACE(c.station);
      EXPECT_EQ(dialog.GetCellText(row, 4), c.brandCell);
      EXPECT_EQ(dialog.GetCellText(row, 5), c.languageCell);
      // Only whether the cell is blank is compared, so the test does not depend on how the time is
      // formatted.
      EXPECT_EQ(!dialog.GetCellText(row, 6).IsEmpty(), c.timeShown);
    }
    shown->SendMessage(WM_COMMAND, IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

TEST_F(FirmTableDialogs, InterestRatesInLocalModeEditTheUsersTableAndReloadTheServers) {
  // The two tables differ in both month and rate, so the grid tells which one is loaded: 0.025 is
  // shown as "2.50" and 0.0425 as "4.25".
  m_global->Cache.GetServerRates() = {{"202601", 0.0425}};
  std::map<CString, double> own = {{"202603", 0.025}};
  {
    CInterestRateDlg dialog(*m_global);
    // The dialog gets the address of the user's map and changes it on OK, so the map has to
    // outlive the dialog.
    dialog.SetLocalRates(&own);
    m_dialogs.OnNextDialog([&](CWnd* shown) {
      ASSERT_EQ(dialog.GetRowCount(), 1);
      EXPECT_EQ(dialog.GetCellText(0, 1), "2.50");
      EXPECT_TRUE(shown->GetDlgItem(CInterestRateDlg::kReload)->IsWindowVisible());
      shown->SendMessage(WM_COMMAND, CInterestRateDlg::kReload);
      ASSERT_EQ(dialog.GetRowCount(), 1);
      EXPECT_EQ(dialog.GetCellText(0, 1), "4.25");
      // Reload changes the grid alone. Until OK the map still holds 202603, so cancelling at this
      // point could still leave the user's rates as they were.
      EXPECT_EQ(own.count("202603"), 1u) << "the user's table waits for OK";
      ::SendMessage(::GetDlgItem(shown->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  // OK replaces the table and does not merge into it: 202603 is gone and only the server's month
  // is left.
  EXPECT_EQ(own, (std::map<CString, double>{{"202601", 0.0425}}));
  // The firm's table has no reload: it is the server's already.
  CInterestRateDlg firm(*m_global);
  m_dialogs.OnNextDialog([&](CWnd* shown) {
    EXPECT_FALSE(shown->GetDlgItem(CInterestRateDlg::kReload)->IsWindowVisible());
    shown->SendMessage(WM_COMMAND, IDCANCEL);
  });
  firm.DoModal();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

}  // namespace
