// The trader list against the test order server: it loads the stations page by page, follows
// the server's station updates, shows the answers to its maintenance requests, deletes a trader
// and keeps its layout.

#include <gtest/gtest.h>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListView.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The description is derived from the name, "ANN" giving "ANN desk", which the copy test relies
// on. The default type 'T' is the one that managers also see listed.
CStationRecordFields Station(const char* name, char type = 'T') {
  CStationRecordFields record;
  record.Station = name;
  record.StationType = type;
  record.Description = CString(name) + " desk";
  return record;
}

// A test calls LogInWith first and Open second, because the window is opened through the session's
// m_global. After that it drives the view directly and waits for the server's messages to come
// round.
class TraderListWindow : public LoggedInSession {
 protected:
  // The window goes first, while the session it works with still stands. The saved handle tells
  // whether the window still exists, so a frame whose window has already gone is not called.
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  // Logs in as a station of `type` to a server holding `stations`, `pageSize` a page.
  void LogInWith(std::vector<CStationRecordFields> stations, int pageSize, char type = 'S') {
    // The server is set up inside the callback, so it knows its stations, page size and the
    // login's type as part of the login.
    LogIn([&](COrderServer& server) {
      server.SetStationType(type);
      server.SetStationPageSize(pageSize);
      for (const CStationRecordFields& record : stations) server.AddStationRecord(record);
    });
    // The trader list right, for a station that is no supervisor.
    m_global->StationCfg.Features2 |= 0x400;
  }
  CTraderListView& Open() {
    m_frame = dynamic_cast<CTraderListFrame*>(m_global->OpenTraderListWindow());
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    return *m_frame->GetView();
  }
  // Counts from the start of the session, so a test that expects one more request must note the
  // number beforehand.
  int ListRequests() const {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::StationListRqstMsg));
  }
  // Names come in display order, so comparing the result checks the sorting and any double rows
  // along with the contents.
  std::vector<CString> Shown(const CTraderListView& view) const {
    std::vector<CString> names;
    for (int item = 0; item < view.GetRowCount(); ++item)
      names.push_back(view.RowAt(item)->Station);
    return names;
  }
  void Select(CTraderListView& view, const CString& station) {
    CListCtrl& list = view.GetListCtrl();
    // Item -1 addresses all rows. Without this step an earlier selection would remain and the view
    // would have two traders selected.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    const int item = view.FindRow(station);
    // A failed assertion here leaves only this helper; the calling test runs on with nothing
    // selected.
    ASSERT_GE(item, 0);
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(item);
  }

  HeadlessScreen m_screen;
  CTraderListFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

// The expected requests follow from the page rule: 5 stations at 2 a page come as 2, 2 and 1,
// which is three requests; 4 come as 2, 2 and an empty page, also three; a single one is a short
// first page, so one.
struct SPagingCase {
  int stations;
  int pageSize;
  int requests;
};

class TraderListPaging : public TraderListWindow,
                         public ::testing::WithParamInterface<SPagingCase> {};

TEST_P(TraderListPaging, PagesLoadUntilAShortOrEmptyOneAndTheRowsAreSortedOnce) {
  const SPagingCase c = GetParam();
  std::vector<CStationRecordFields> stations;
  // Counting down hands the stations over in reverse, so TR01 in the first row shows that an order
  // was established. Two digits keep the order of the texts equal to that of the numbers.
  for (int i = c.stations; i > 0; --i) {
    CString name;
    name.Format("TR%02d", i);
    stations.push_back(Station(name));
  }
  LogInWith(stations, c.pageSize);
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return ListRequests() == c.requests; }));
  // Reaching the expected count does not show that loading has stopped. The extra time lets a
  // surplus request arrive before the count is checked again.
  Advance(200);
  EXPECT_EQ(ListRequests(), c.requests);
  ASSERT_EQ(view.GetRowCount(), c.stations);
  EXPECT_EQ(view.RowAt(0)->Station, "TR01");
  EXPECT_EQ(m_frame->GetStatusText(1), FormatResText(7404, c.stations));
}

// A full last page is followed by one more request, whose empty answer ends the load.
INSTANTIATE_TEST_SUITE_P(ShortFullAndSingle, TraderListPaging,
                         ::testing::Values(SPagingCase{5, 2, 3}, SPagingCase{4, 2, 3},
                                           SPagingCase{1, 2, 1}));

// A window opened while the start-up runs asks for the list twice (when it is ready, and when
// the start-up has completed); both loads answer, and each trader keeps one row.
TEST_F(TraderListWindow, TwoLoadsOfTheListKeepOneRowATrader) {
  LogInWith({Station("ANN"), Station("BOB")}, 10);
  CTraderListView& view = Open();
  // Called by hand to bring on the second load while the first may still be under way.
  m_frame->OnStartupComplete();
  // At least two rows, not exactly two: if the loads doubled the traders, the wait would still end
  // and the comparison below would show the double names.
  ASSERT_TRUE(WaitFor([&] { return ListRequests() == 2 && view.GetRowCount() >= 2; }));
  // Both answers in.
  WaitFor([] { return false; }, 500);
  EXPECT_EQ(Shown(view), (std::vector<CString>{"ANN", "BOB"}));
}

TEST_F(TraderListWindow, AManagerListsOnlyTradersAndPagesOnFromTheLastStationReceived) {
  // The first page is A1, B1, C1, of which a manager lists only A1. The next request must go on
  // from C1, the last received. Going on from A1 would bring B1, C1, D1, again a full page, and so
  // a third request.
  LogInWith({Station("A1"), Station("B1", 'M'), Station("C1", 'S'), Station("D1")}, 3, 'M');
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return ListRequests() == 2 && view.GetRowCount() == 2; }));
  Advance(200);
  EXPECT_EQ(Shown(view), (std::vector<CString>{"A1", "D1"}));
  EXPECT_EQ(ListRequests(), 2);
}

// The rows change through the server's updates and the status line through its answers, so the
// test waits for each separately after sending.
TEST_F(TraderListWindow, AddedChangedAndDeletedTradersFollowTheServersUpdates) {
  LogInWith({Station("DEFAULT"), Station("ANN")}, 10);
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));

  // What the editor sends once its sheet closes with OK.
  CStationMaintRqstMsg add;
  add.Action = 'A';
  add.Station = "BOB";
  add.Description = "Bob's desk";
  add.StationType = 'T';
  add.Password = "hunter2";
  ASSERT_TRUE(m_frame->SendStationMaint(add));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("BOB") >= 0; }));
  EXPECT_EQ(Shown(view), (std::vector<CString>{"ANN", "BOB", "DEFAULT"})) << "sorted in";
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetStatusText().Find("BOB") >= 0; }));
  EXPECT_EQ(m_frame->GetStatusText(), FormatResText(7041, "BOB", LoadResText(3386).GetString()));

  // Adding a name that exists already is refused with its own text, yet the request does reach the
  // server and counts among its actions below.
  CStationMaintRqstMsg again;
  again.Action = 'A';
  again.Station = "BOB";
  ASSERT_TRUE(m_frame->SendStationMaint(again));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetStatusText() == FormatResText(7039, "BOB"); }));

  CStationMaintRqstMsg change;
  change.Action = 'C';
  change.Station = "BOB";
  change.Description = "Bob, nights";
  ASSERT_TRUE(m_frame->SendStationMaint(change));
  ASSERT_TRUE(
      WaitFor([&] { return view.RowAt(view.FindRow("BOB"))->Description == "Bob, nights"; }));
  // The change replaced BOB's row and did not add a fourth.
  EXPECT_EQ(view.GetRowCount(), 3);

  // The default station stays whatever is asked.
  Select(view, "DEFAULT");
  EXPECT_FALSE(view.CanDeleteSelected());
  Select(view, "BOB");
  ASSERT_TRUE(view.CanDeleteSelected());
  // The first question is answered No and must leave the trader alone; only the second, answered
  // Yes, sends the deletion.
  m_dialogs.ExpectMessageBox(IDNO, "BOB");
  view.SendMessage(WM_COMMAND, CTraderListView::kCmdDeleteTrader, 0);
  m_dialogs.ExpectMessageBox(IDYES, "BOB");
  view.SendMessage(WM_COMMAND, CTraderListView::kCmdDeleteTrader, 0);
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("BOB") < 0; }));
  // The single 'D' proves that the No sent nothing, and the second 'A' is the refused addition.
  EXPECT_EQ(m_orderServer->GetStationActions(), (std::vector<char>{'A', 'A', 'C', 'D'}));
  EXPECT_EQ(m_orderServer->GetStationRecords().count("BOB"), 0u);
  EXPECT_EQ(m_frame->GetStatusText(1), FormatResText(7404, 2));
}

TEST_F(TraderListWindow, TheEditorOpensOnTheTraderWhoseFullRecordCame) {
  CStationRecordFields ann = Station("ANN");
  ann.Notes = "full record";
  LogInWith({ann, Station("BOB")}, 100);
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  Select(view, "ANN");
  // Opens no editor yet: the view asks the server for the full record and remembers the name until
  // it arrives.
  view.OnEditTrader();
  EXPECT_EQ(view.GetPendingEdit(), "ANN");
  // The selection moves on before the record arrives.
  Select(view, "BOB");
  CString caption;
  CString station;
  CString notes;
  // Runs when the editor's sheet appears, during the wait below. The texts are copied out here
  // because the controls are gone once the sheet closes, and Cancel ends it so that the wait can
  // finish.
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    sheet->GetWindowText(caption);
    CWnd* page = static_cast<CPropertySheet*>(sheet)->GetActivePage();
    page->GetDlgItem(TraderEdit::kStationEdit)->GetWindowText(station);
    page->GetDlgItem(TraderEdit::kNotesEdit)->GetWindowText(notes);
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  // Both conditions are needed: before the record arrives the editor is not open either, and only
  // the emptied pending name tells that state from a finished edit.
  ASSERT_TRUE(WaitFor([&] { return view.GetPendingEdit().IsEmpty() && !view.IsEditorOpen(); }));
  EXPECT_NE(caption.Find("ANN"), -1) << caption.GetString();
  EXPECT_EQ(station, "ANN");
  EXPECT_EQ(notes, "full record");
  EXPECT_EQ(m_orderServer->GetStationActions(), std::vector<char>{}) << "Cancel sends nothing";
}

TEST_F(TraderListWindow, AChangeOfATraderGoneFromTheListMeanwhileStillReachesTheServer) {
  CStationRecordFields ann = Station("ANN");
  ann.Password = "pw";
  ann.Firm = "F";
  ann.Firm2 = "G";
  LogInWith({ann}, 100);
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 1; }));
  Select(view, "ANN");
  // The handler must be in place before the edit starts, as the sheet opens while the test is
  // waiting.
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    // The row goes while the editor is open; the server, which still keeps the trader, decides.
    CStationMaintRqstMsg deleted;
    deleted.Action = 'D';
    deleted.Station = "ANN";
    // Given to the view directly, so only the list loses ANN and the server's record stays.
    view.OnStationUpdate(deleted);
    sheet->SendMessage(WM_COMMAND, IDOK, 0);
  });
  view.OnEditTrader();
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetStationActions().empty(); }));
  // The request stays a change, 'C', and does not turn into an addition because the row is
  // missing.
  EXPECT_EQ(m_orderServer->GetStationActions(), std::vector<char>{'C'});
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetStatusText().Find("ANN") >= 0; }));
  EXPECT_EQ(m_frame->GetStatusText(), FormatResText(7041, "ANN", LoadResText(4438).GetString()));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("ANN") >= 0; })) << "the server's update";
}

TEST_F(TraderListWindow, AManagerHearsOnlyOfItselfAndOfWhatItChanged) {
  LogInWith({Station("ANN")}, 10, 'M');
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 1; }));
  // The updates are built by hand and passed straight to the view, so the test can choose who made
  // the change; the server knows nothing of ZED.
  CStationMaintRqstMsg update;
  update.MsgType = MsgTypes::StationUpdateMsg;
  update.Action = 'C';
  update.Station = "ZED";
  update.OriginPid = "SOMEONE";
  view.OnStationUpdate(update);
  EXPECT_EQ(view.FindRow("ZED"), -1);
  // The same update, now originating from this user, is accepted, and a change of a station not
  // yet listed adds its row.
  update.OriginPid = m_global->GetUserId();
  view.OnStationUpdate(update);
  EXPECT_GE(view.FindRow("ZED"), 0);
  // Someone else changed this very station: the list is fetched afresh.
  const int before = ListRequests();
  update.Station = m_global->GetUserId();
  update.OriginPid = "SOMEONE";
  view.OnStationUpdate(update);
  // The fresh list replaces the rows instead of adding to them: ZED, unknown to the server,
  // disappears and only ANN is left.
  ASSERT_TRUE(WaitFor([&] { return ListRequests() == before + 1 && view.GetRowCount() == 1; }));
  EXPECT_EQ(view.FindRow("ZED"), -1);
}

TEST_F(TraderListWindow, CopiedRowsFollowTheColumnOrderAndSkipHiddenColumns) {
  LogInWith({Station("ANN"), Station("BOB")}, 10);
  // The layout is written before the window is opened, so that the view finds it when it starts.
  CSettingsSection section(m_global->GetLayoutFileName(), "StationManager");
  // Station hidden and moved to the front, then the description: lines begin with a tab.
  section.SetText("ColumnOrder",
                  "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25");
  section.SetText("ColumnWidth", "0 80 0 0 0 0 0 0 0");
  CTraderListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  view.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
  // Rows are parted by a line break with none after the last. The hidden station column leaves
  // only its tab, and the description follows.
  EXPECT_EQ(view.GetSelectionText(), "\tANN desk\r\n\tBOB desk");
  // The same heading twice turns the order round.
  view.SortByColumn(0);
  EXPECT_EQ(view.RowAt(0)->Station, "BOB");
  // Writes the layout back to the same section, so the reversed order is stored as Ascending 0 and
  // the hidden column keeps its width of 0.
  view.SaveSettings();
  EXPECT_EQ(section.Text("SortColumn"), "0");
  EXPECT_EQ(section.Text("Ascending"), "0");
  EXPECT_EQ(section.Text("ColumnWidth").Left(5), "0 80 ");
}

}  // namespace
