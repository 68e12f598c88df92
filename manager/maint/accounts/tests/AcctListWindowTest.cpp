// The account list against the test order server: it lists the station's accounts, follows the
// server's account updates (added, changed, renamed, deleted), deletes an account after asking,
// reports the server's refusals and keeps its sort in the layout.

#include <gtest/gtest.h>

#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Drives the account list window end to end: a station logs in to the test order server, the
// window opens through m_global, and the tests then act on it by commands, selection or changes
// made at the server. A change reaches the rows as a server update after a round trip, so tests
// wait with WaitFor before they compare the view with the cache and the server's book.
// LogInSupervisor comes before Open, since the demo book it loads supplies the rows. Answers to
// dialogs are queued on m_dialogs before the command that opens them, because that command runs
// inside SendMessage.
class AcctListWindow : public LoggedInSession {
 protected:
  void TearDown() override {
    // The window goes before the session it works on. The check uses the stored handle, because
    // after a DestroyWindow in a test the m_frame pointer may no longer be usable.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  // A supervisor who may maintain accounts, on the demo book.
  void LogInSupervisor(bool maintains = true) {
    // The server is set up as part of the login, so the station gets its type and rights from it.
    // The demo book holds DEMO1, DEMO2 and DEMOF, and the row counts in the tests build on these
    // three.
    LogIn([maintains](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetStationType('S');
      server.SetAllowAcctMaint(maintains);
    });
  }
  // Refreshes both m_frame and m_frameHwnd, so a test that destroyed its window can open another
  // and TearDown looks after the newer one.
  CAcctListView& Open() {
    m_frame = dynamic_cast<CAcctListFrame*>(m_global->OpenAcctListWindow());
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    return *m_frame->GetView();
  }
  // Gives the accounts in display order, so one comparison checks content and sort together. A row
  // that has lost its record shows up as "-".
  std::vector<CString> Names(const CAcctListView& view) const {
    std::vector<CString> names;
    for (int item = 0; item < view.GetRowCount(); ++item) {
      names.push_back(view.RowAt(item)->record ? view.RowAt(item)->record->Acct : CString("-"));
    }
    return names;
  }
  void Select(CAcctListView& view, int item) {
    CListCtrl& list = view.GetListCtrl();
    // Index -1 addresses the whole list, which clears the old selection before one row is chosen.
    // For the same reason item has to be a real row: a -1 from FindRow would select the whole
    // list.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  bool Enabled(CAcctListView& view, UINT id) {
    CCmdUIQuery query(id);
    // Asks by the update query that menus and toolbars use, so the answer comes from the view's
    // own command handlers.
    view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_bEnabled;
  }
  // A change as the account settings send it.
  bool SendChange(char action, const CAcctItem& acct, const CString& oldAcct = {}) {
    CAcctMaintRqstMsg request;
    // The assignment goes through the base CAcctFields, so it fills just the fields held there;
    // the account code arrives this way. Instrument and the request's own fields follow one by
    // one. OldAcct stays empty unless the account is renamed.
    static_cast<CAcctFields&>(request) = acct;
    request.Instrument = acct.Instrument;
    request.Action = action;
    request.OldAcct = oldAcct;
    return m_frame->SendAcctMaint(request);
  }

  HeadlessScreen m_screen;
  // Not owned through this pointer. Tests that destroy the window set it to null before they open
  // the next one.
  CAcctListFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(AcctListWindow, ListsTheAccountsSortedAndFollowsTheServersUpdates) {
  LogInSupervisor();
  CAcctListView& view = Open();
  EXPECT_EQ(m_frame->GetKind(), 117);
  // Digits sort before letters, so DEMOF comes after DEMO2.
  EXPECT_EQ(Names(view), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  // The window asked for the commission schedules' names for the account settings.
  ASSERT_TRUE(WaitFor([&] { return !m_frame->CommissionNames().empty(); }));
  EXPECT_EQ(m_frame->CommissionNames(), std::vector<CString>{"DEMO"});
  EXPECT_EQ(view.CellText(2, AcctRows::kInstrument),
            CString(CCodeTexts::InstrumentCodeToString('F')));

  // Added at the firm's desk.
  CAcctItem added;
  added.Acct = "ALPHA";
  added.Description = "Alpha fund";
  m_orderServer->AddAccount(added);
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 4; }));
  EXPECT_EQ(Names(view).front(), "ALPHA");
  // Listed again: the same row, refilled.
  added.Description = "Alpha fund II";
  m_orderServer->AddAccount(added);
  // Waits for the text, not the row count: the count is 4 already and would end the wait before
  // the update came in.
  ASSERT_TRUE(WaitFor([&] { return view.CellText(0, 2) == "Alpha fund II"; }));
  EXPECT_EQ(view.GetRowCount(), 4);

  // Changed and renamed from this window: the row keeps the cache's record.
  const CAcctItem* record = m_global->Cache.FindAccount("ALPHA");
  ASSERT_NE(record, nullptr);
  // Works on a copy, so the cached record keeps its old values until the server's update changes
  // it. The pointer itself is kept to check below that the rename did not replace the record.
  CAcctItem renamed = *record;
  renamed.Acct = "ZULU";
  renamed.Description = "Zulu fund";
  // Acct already carries the new name, so OldAcct is what tells which account is meant.
  ASSERT_TRUE(SendChange('C', renamed, "ALPHA"));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("ZULU") >= 0; }));
  EXPECT_EQ(view.FindRow("ALPHA"), -1);
  EXPECT_EQ(m_global->Cache.FindAccount("ZULU"), record) << "the record stays where it was";
  // The rename also moves the row, from first place to last, as the list is sorted by account.
  EXPECT_EQ(Names(view).back(), "ZULU");
  EXPECT_EQ(view.CellText(view.FindRow("ZULU"), 2), "Zulu fund");
  EXPECT_EQ(m_orderServer->GetBook().accounts.back().Acct, "ZULU");

  // Deleted at the firm's desk.
  m_orderServer->DeleteAccount("DEMO2");
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  EXPECT_EQ(view.FindRow("DEMO2"), -1);
  EXPECT_EQ(Names(view), (std::vector<CString>{"DEMO1", "DEMOF", "ZULU"}));
}

// Compares the places rows took one update at a time with the result of a full sort. The ties
// matter: rows with equal descriptions must come out in the same order both ways, or the list
// would jump at the next sort.
TEST_F(AcctListWindow, AnUpdatedRowTakesThePlaceASortOfTheWholeListGivesIt) {
  LogInSupervisor();
  CAcctListView& view = Open();
  // By description, descending, with many ties.
  view.SortByColumn(2);
  view.SortByColumn(2);
  const char* descriptions[] = {"b", "a", "c", "b", "a"};
  CAcctItem acct;
  for (int i = 0; i < 12; ++i) {
    // Twelve accounts join the three of the demo book, which makes the 15 rows awaited below. The
    // five descriptions repeat, so N00, N03, N05, N08 and N10 share "b".
    acct.Acct.Format("N%02d", i);
    acct.Description = descriptions[i % 5];
    m_orderServer->AddAccount(acct);
  }
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 15; }));
  // Shifting the index by two gives these four a different text: N07 and N02 go from "c" to "a",
  // N11 from "a" to "b" and N00 from "b" to "c". Each wait therefore ends on a real change.
  for (int i : {7, 2, 11, 0}) {
    acct.Acct.Format("N%02d", i);
    acct.Description = descriptions[(i + 2) % 5];
    m_orderServer->AddAccount(acct);
    ASSERT_TRUE(
        WaitFor([&] { return view.CellText(view.FindRow(acct.Acct), 2) == acct.Description; }));
  }
  const std::vector<CString> placed = Names(view);
  view.SortRows();
  EXPECT_EQ(Names(view), placed);
  // N00 is now the one account with "c". DEMO2's description starts with a capital D and still has
  // to come below it, so the order tells capitals from small letters.
  EXPECT_EQ(view.CellText(0, 2), "c");
}

TEST_F(AcctListWindow, UpdatesForNoListedRowStillSortTheList) {
  LogInSupervisor();
  CAcctListView& view = Open();
  view.SortByColumn(2);
  // The cache changed a record without an update: the list is out of order.
  CAcctItem* demo1 = m_global->Cache.GetAccounts().at("DEMO1").get();
  demo1->Description = "Zz last";
  ASSERT_EQ(Names(view).front(), "DEMO1");
  const auto unmatched = [&](char action) {
    CAcctMaintRqstMsg update;
    update.Action = action;
    update.Acct = "NOPE";
    update.OldAcct = "NOPE";
    // Called directly, with no trip through the server, so the result can be checked at once.
    view.OnAcctUpdate(update);
  };
  unmatched('C');
  EXPECT_EQ(Names(view).back(), "DEMO1");
  demo1->Description = "Aa first";
  // A delete for an unknown account removes no row, but it sorts the list as well: "Aa first"
  // brings DEMO1 back to the front.
  unmatched('D');
  EXPECT_EQ(Names(view).front(), "DEMO1");
  EXPECT_EQ(view.GetRowCount(), 3);
}

TEST_F(AcctListWindow, DeletesTheSelectedAccountAfterAsking) {
  LogInSupervisor();
  CAcctListView& view = Open();
  EXPECT_FALSE(Enabled(view, CAcctListView::kCmdDeleteAccount)) << "nothing selected";
  Select(view, view.FindRow("DEMO2"));
  ASSERT_TRUE(Enabled(view, CAcctListView::kCmdDeleteAccount));

  // No: nothing is sent.
  m_dialogs.ExpectMessageBox(IDNO, "DEMO2");
  view.SendMessage(WM_COMMAND, CAcctListView::kCmdDeleteAccount, 0);
  // There is no event to wait for when nothing should happen, so the loop runs on long enough for
  // a request sent by mistake to show.
  Advance(200);
  EXPECT_EQ(view.GetRowCount(), 3);
  EXPECT_EQ(m_orderServer->GetBook().accounts.size(), 3u);

  ASSERT_NE(m_frame->GetStatusBar(), nullptr);
  EXPECT_EQ(m_frame->GetStatusBar()->GetPaneText(1), "Accounts: 3");
  m_dialogs.ExpectMessageBox(IDYES, "DEMO2");
  view.SendMessage(WM_COMMAND, CAcctListView::kCmdDeleteAccount, 0);
  // The row goes when the server's update comes back; the cache and the server's book are checked
  // after that.
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  EXPECT_EQ(m_frame->GetStatusBar()->GetPaneText(1), "Accounts: 2");
  EXPECT_EQ(m_orderServer->GetBook().accounts.size(), 2u);
  EXPECT_EQ(m_global->Cache.FindAccount("DEMO2"), nullptr);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(AcctListWindow, ACopyCarriesTheShownColumnsOfTheSelectedRows) {
  LogInSupervisor();
  CAcctListView& view = Open();
  Select(view, view.FindRow("DEMO2"));
  const CString shown = view.SelectionText();
  EXPECT_EQ(shown.Left(6), "DEMO2\t");
  // The twelve columns shown at first, the hidden ones left out.
  int tabs = 0;
  for (int i = 0; i < shown.GetLength(); ++i) tabs += shown[i] == '\t' ? 1 : 0;
  // Twelve cells joined by tabs have eleven tabs between them.
  EXPECT_EQ(tabs, 11);
  // Width 0 is how a column is hidden. With column 1 gone, the description follows the account
  // directly in the copied text.
  view.GetListCtrl().SetColumnWidth(1, 0);
  EXPECT_EQ(view.SelectionText().Left(20), "DEMO2\tDemo account D");
  EXPECT_EQ(view.BuildDragText(), view.SelectionText());
}

TEST_F(AcctListWindow, TheRightButtonOffersTheCommandsOnTheRows) {
  LogInSupervisor();
  CAcctListView& view = Open();
  CRect cell;
  view.GetListCtrl().GetSubItemRect(1, 0, LVIR_BOUNDS, cell);
  const CPoint at = cell.CenterPoint();
  // Chosen beforehand, because the popup menu opens while the mouse messages are being handled.
  m_dialogs.ChoosePopupCommand(ID_EDIT_SELECT_ALL);
  view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  // Lets messages still waiting in the loop run, so that the chosen command has taken effect
  // before the selection is counted.
  m_loop->PumpPending();
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups()[0].chosen, static_cast<UINT>(ID_EDIT_SELECT_ALL));
  EXPECT_EQ(view.GetListCtrl().GetSelectedCount(), 3u);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(AcctListWindow, DeleteChecksTheRightsWhenItRuns) {
  LogInSupervisor();
  CAcctListView& view = Open();
  Select(view, 0);
  ASSERT_TRUE(Enabled(view, CAcctListView::kCmdDeleteAccount));
  // The rights went after the command was offered: it asks nothing and sends nothing.
  m_global->SetAllowAcctMaint(false);
  // Calls the method itself, past the command routing that would hold back a disabled command, so
  // its own check of the rights is what gets tested.
  view.DeleteAccount();
  Advance(200);
  EXPECT_TRUE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_orderServer->GetBook().accounts.size(), 3u);
  EXPECT_FALSE(Enabled(view, CAcctListView::kCmdDeleteAccount));
}

TEST_F(AcctListWindow, TheServersRefusalIsTold) {
  LogInSupervisor();
  Open();
  CAcctItem taken;
  taken.Acct = "DEMO1";
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(5500));
  // True means the request went out, not that it was accepted. The refusal comes later as a
  // message box, since DEMO1 is already in the book.
  ASSERT_TRUE(SendChange('A', taken));
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.Boxes().empty(); }));
  EXPECT_EQ(m_dialogs.Boxes().front().caption, LoadResText(5501));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(AcctListWindow, RowsWithoutRecordsStayUntilTheListLoadsAgain) {
  LogInSupervisor();
  CAcctListView& view = Open();
  Select(view, 0);
  // Two rows are selected because the header tip stays empty for one.
  view.GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  m_frame->OnAccountsReset();
  ASSERT_EQ(view.GetRowCount(), 3);
  EXPECT_EQ(view.RowAt(0)->record, nullptr);
  // The row holds its name itself, so it can still be told apart, while the cell text comes from
  // the record and is empty.
  EXPECT_EQ(view.RowAt(0)->name, "DEMO1");
  EXPECT_EQ(view.CellText(0, 0), "");
  // Rows without records count nothing.
  EXPECT_EQ(view.HeaderTipText(AcctRows::kEquity), LoadResText(7111) + "0.00");
  // Sorting and painting both have to cope with rows whose record is null. OnFrameReady then loads
  // the list again.
  view.SortRows();
  view.UpdateWindow();
  m_frame->OnFrameReady();
  EXPECT_EQ(Names(view), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
}

TEST_F(AcctListWindow, TheHeaderTipTotalsTheSelectedRowsOfTheColumnUnderThePointer) {
  LogInSupervisor();
  CAcctListView& view = Open();
  // Equity, shown.
  view.GetListCtrl().SetColumnWidth(AcctRows::kEquity, 90);
  CRect heading;
  view.GetHeader().GetItemRect(AcctRows::kEquity, &heading);
  CPoint at = heading.CenterPoint();
  // HeaderTipTextAt takes screen coordinates, as a mouse position would give them, while
  // GetItemRect answers in the header's own.
  view.GetHeader().ClientToScreen(&at);
  Select(view, 0);
  EXPECT_EQ(view.HeaderTipTextAt(at), "") << "one row";
  view.GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  double equity = 0;
  // Adds up the two selected rows; the third is left out, so a total over the whole list would be
  // noticed if that row has equity.
  for (int item : {0, 1}) equity += view.RowAt(item)->record->Equity;
  EXPECT_EQ(view.HeaderTipTextAt(at), LoadResText(7111) + FormatCurrency(equity, false, true));
  view.GetHeader().GetItemRect(AcctRows::kAccount, &heading);
  at = heading.CenterPoint();
  view.GetHeader().ClientToScreen(&at);
  EXPECT_EQ(view.HeaderTipTextAt(at), "") << "a column without a total";
}

TEST_F(AcctListWindow, TheSettingsDialogShowsAndTakesBackTheLook) {
  LogInSupervisor();
  CAcctListView& view = Open();
  // Theme 10 has no radio of its own: the plain one, which stores 0.
  view.SetTheme(10, false, false);
  // Queued first because the dialog is modal: SendMessage below returns once the handler has
  // pressed OK.
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    EXPECT_EQ(dialog->IsDlgButtonChecked(1793), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(1791), BST_UNCHECKED);
    // The colours wait for their switch.
    EXPECT_FALSE(dialog->GetDlgItem(1012)->IsWindowEnabled());
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  view.SendMessage(WM_COMMAND, CAcctListView::kCmdSettings, 0);
  EXPECT_EQ(view.Settings().theme, 0);
  const CSettingsSection section(m_global->GetLayoutFileName(), CAcctListFrame::kSection);
  // The fallback of -1 tells a stored 0 from a missing entry. The same section object is read
  // again after the next dialog and must then give the new value.
  EXPECT_EQ(section.Int("Theme", -1), 0);

  // The defaults: theme 9 and every column.
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(AcctRows::kEquity), 0);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), 2315), BM_CLICK, 0, 0);
    EXPECT_TRUE(dialog->GetDlgItem(1012)->IsWindowEnabled());
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), 1041), BM_CLICK, 0, 0);
    // The defaults button 1041 selects radio 1791, which stores theme 9, and clears the colour
    // switch 2315 that was set just before.
    EXPECT_EQ(dialog->IsDlgButtonChecked(1791), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(2315), BST_UNCHECKED);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  view.SendMessage(WM_COMMAND, CAcctListView::kCmdSettings, 0);
  EXPECT_EQ(view.Settings().theme, 9);
  EXPECT_EQ(section.Int("Theme", -1), 9);
  for (int column = 0; column < AcctRows::kColumnCount; ++column) {
    EXPECT_GT(view.GetListCtrl().GetColumnWidth(column), 0) << column;
  }

  // Cancel changes nothing.
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), 1783), BM_CLICK, 0, 0);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
  });
  view.SendMessage(WM_COMMAND, CAcctListView::kCmdSettings, 0);
  EXPECT_EQ(view.Settings().theme, 9);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(AcctListWindow, KeepsItsSortInTheLayout) {
  LogInSupervisor();
  CAcctListView& view = Open();
  // The description, twice: descending.
  view.SortByColumn(2);
  view.SortByColumn(2);
  m_frame->SaveSettings();
  const CSettingsSection section(m_global->GetLayoutFileName(), CAcctListFrame::kSection);
  EXPECT_EQ(section.Int("SortColumn", -1), 2);
  EXPECT_EQ(section.Int("Ascending", -1), 0);
  EXPECT_EQ(section.Text("Theme"), "9");
  m_frame->DestroyWindow();
  // Cleared so that nothing uses the destroyed frame before Open sets it again.
  m_frame = nullptr;
  CAcctListView& again = Open();
  EXPECT_EQ(again.GetSortIndex(), 2);
  EXPECT_FALSE(again.IsAscending());
  // Its place too.
  m_frame->MoveWindow(CRect(30, 40, 630, 440));
  m_frame->SaveSettings();
  // Stored as left, top, right and bottom, not as a size: the window is 600 wide and 400 high.
  EXPECT_EQ(section.Text("WindowPos"), "30 40 630 440");
  m_frame->DestroyWindow();
  m_frame = nullptr;
  Open();
  CRect placed;
  m_frame->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(30, 40, 630, 440));
}

// Printing lists the rows under the page header; with rows selected those alone.
TEST_F(AcctListWindow, PrintsTheRowsOrTheSelection) {
  LogInSupervisor();
  CAcctListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  m_dialogs.AnswerNextPrintDialog(PrintChoice{});
  view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  ASSERT_EQ(m_screen.Printer().Printed().size(), 1U);
  const auto& pages = m_screen.Printer().Printed()[0]->pages;
  ASSERT_EQ(pages.size(), 1U);
  EXPECT_TRUE(pages[0]->FindText("Accounts: all rows"));
  for (const char* acct : {"DEMO1", "DEMO2", "DEMOF"})
    EXPECT_TRUE(pages[0]->FindText(acct)) << acct;

  Select(view, view.FindRow("DEMO2"));
  PrintChoice selection;
  selection.range = PrintChoice::Range::kSelection;
  m_dialogs.AnswerNextPrintDialog(selection);
  view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  // The printer keeps its earlier jobs, so the second one is at index 1.
  ASSERT_EQ(m_screen.Printer().Printed().size(), 2U);
  const auto& selected = m_screen.Printer().Printed()[1]->pages;
  ASSERT_EQ(selected.size(), 1U);
  EXPECT_TRUE(selected[0]->FindText("Accounts: selected rows"));
  EXPECT_TRUE(selected[0]->FindText("DEMO2"));
  EXPECT_FALSE(selected[0]->FindText("DEMO1"));
}

// New needs the maintenance right on a supervisor's station; edit any of the editing rights and
// one selected row.
TEST_F(AcctListWindow, NewAndEditAreOfferedByRightsAndSelection) {
  LogInSupervisor(false);
  CAcctListView& view = Open();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  struct SCase {
    const char* name;
    bool maintains;
    std::uint32_t features2;
    bool select;
    bool newOffered;
    bool editOffered;
  };
  const std::vector<SCase> cases = {
      {"no rights", false, 0, true, false, false},
      {"the margin right edits", false, 0x4, true, false, true},
      {"no row chosen", false, 0x4, false, false, false},
      {"maintenance adds and edits", true, 0, true, true, true},
  };
  for (const SCase& c : cases) {
    // The rights change on the running station without a new login, and the command states must
    // follow at the next query.
    m_global->SetAllowAcctMaint(c.maintains);
    m_global->StationCfg.Features2 = c.features2;
    CListCtrl& list = view.GetListCtrl();
    // Drops the row chosen by the case before, without which "no row chosen" would start with row
    // 0 selected.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (c.select) Select(view, 0);
    EXPECT_EQ(Enabled(view, CAcctListView::kCmdNewAccount), c.newOffered) << c.name;
    EXPECT_EQ(Enabled(view, CAcctListView::kCmdEditAccount), c.editOffered) << c.name;
  }
}

}  // namespace
