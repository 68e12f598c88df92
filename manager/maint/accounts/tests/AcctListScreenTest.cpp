// The account list on the presenter's screen, worked by a trader's hands: opened from the main
// window's menu, sorted by a click on a heading, a row clicked and deleted through the window's
// menu, its look chosen in its settings, accounts added and changed through the settings sheet;
// its pictures saved and checked.

#include <gtest/gtest.h>

#include <QTest>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/maint/accounts/AcctLegendDlg.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "manager/maint/accounts/AcctSheetPages.h"
#include "manager/maint/accounts/MarginTierDlgs.h"
#include "manager/maint/accounts/RiskRowPages.h"
#include "msglib/admin/AcctItem.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

// Works the account list, its settings sheet and its dialogs with simulated clicks and keys,
// against a test order server, and checks the widgets, the client's cache and the server's book. A
// test first logs in with chosen station rights, then opens the list from the main window's menu,
// which fills m_frame and m_frameHwnd. Answers to dialogs and message boxes are queued in
// m_dialogs before the click or command that brings them up, because the handler runs while that
// call is still under way. A flag set inside a handler and checked afterwards proves that it ran
// to that point. Results that pass through the server are polled with WaitFor.
class AcctListOnScreen : public LoggedInSession {
 protected:
  // The base session is set up before the presenter is made, and TearDown undoes this in reverse,
  // with the frame window going first while the presenter still exists.
  void SetUp() override {
    LoggedInSession::SetUp();
    m_presenter = MakeTestPresenter();
  }
  void TearDown() override {
    // IsWindow asks about the saved handle, not about m_frame, so the pointer is not followed when
    // the window was already destroyed during the test.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    m_presenter.reset();
    LoggedInSession::TearDown();
  }
  // A screen point of a list cell.
  static CPoint CellPoint(CAcctListView& view, int item, int column) {
    CRect cell;
    view.GetListCtrl().GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    view.ClientToScreen(&at);
    return at;
  }
  // The rectangle is in the header control's own coordinates, so the header makes the conversion
  // to the screen, not the view. The column number serves directly as the header item's index.
  static CPoint HeadingPoint(CAcctListView& view, int column) {
    CRect heading;
    view.GetHeader().GetItemRect(column, &heading);
    CPoint at = heading.CenterPoint();
    view.GetHeader().ClientToScreen(&at);
    return at;
  }

  // Opens the list from the main window's menu, the window placed where the pictures see it.
  CAcctListView& OpenList() {
    CMainFrame& main = MainFrame();
    main.ShowWindow(SW_SHOW);
    screen_input::Settle(*m_presenter);
    // EXPECT is used here because a fatal ASSERT returns without a value, which does not compile
    // in a function that returns a reference. The first test repeats these steps inline and can
    // therefore stop at a failure.
    EXPECT_TRUE(
        screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, main.GetSafeHwnd(), 32836));
    m_frame = dynamic_cast<CAcctListFrame*>(m_global->FindFrameOfKind(CAcctListFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    // The fixed place gives a window of 960 by 320 (1000 - 40 by 360 - 40), so the pictures have
    // the same size on each run. Settling afterwards lets the new layout take effect before points
    // are computed from it.
    m_frame->MoveWindow(CRect(40, 40, 1000, 360));
    screen_input::Settle(*m_presenter);
    return *m_frame->GetView();
  }

  // Looks the id up on the sheet's active page only, so a test must bring the right page forward
  // first. The result is null when there is no active page or the page has no such control. The
  // sheet's own buttons, such as OK, are not found here; tests fetch them from the sheet itself.
  HWND Control(CWnd* sheet, int id) {
    CPropertyPage* page = static_cast<CPropertySheet*>(sheet)->GetActivePage();
    CWnd* control = page ? page->GetDlgItem(id) : nullptr;
    return control ? control->GetSafeHwnd() : nullptr;
  }
  bool Click(CWnd* sheet, int id) {
    return screen_input::ClickControl(*m_presenter, Control(sheet, id));
  }
  bool Type(CWnd* sheet, int id, const char* text) {
    return screen_input::ReplaceText(*m_presenter, Control(sheet, id), text);
  }
  // Picks a drop list's entry as a hand does: opened by a click, stepped with Down, taken with
  // Enter.
  bool Pick(CWnd* sheet, int id, const CString& entry) {
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, id)));
    // A control missing from the active page gives a null handle, hence a null combo, and ends the
    // pick here with false.
    if (!combo || !Click(sheet, id)) return false;
    CString shown;
    combo->GetWindowText(shown);
    // The direction comes from comparing positions. With entry 0 selected and the wanted one at 2,
    // 2 < 0 is false and the keys go down twice. With nothing selected the current index is -1, so
    // a listed entry is also reached by going down.
    const bool up = combo->FindStringExact(-1, entry) < combo->GetCurSel();
    // The bound of one step more than the number of entries ends the loop when the entry is not in
    // the list or the keys have no effect. The text shown is read again after each key, so
    // stepping stops exactly on the wanted entry.
    for (int step = 0; step <= combo->GetCount() && shown != entry; ++step) {
      screen_input::PressKey(*m_presenter, sheet->GetSafeHwnd(), up ? Qt::Key_Up : Qt::Key_Down);
      combo->GetWindowText(shown);
    }
    // Enter is pressed even when the entry was not reached, so the drop list does not stay open
    // over the steps that follow. The return value then reports the miss.
    screen_input::PressKey(*m_presenter, sheet->GetSafeHwnd(), Qt::Key_Return);
    return shown == entry;
  }
  // Clicks the sheet's tree entry titled `title`.
  bool ClickPageEntry(CWnd* sheet, const char* title) {
    auto* tree = static_cast<CTreeCtrl*>(sheet->GetDlgItem(CTreePropSheet::s_unPageTreeId));
    if (!tree) return false;
    // Only the top level of the tree is walked, through siblings of the root item, so an entry
    // nested below another would not be found. The first matching title wins.
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item)) {
      if (tree->GetItemText(item) != title) continue;
      CRect rect;
      // TRUE asks for the rectangle of the text alone, so the click lands on the title and not on
      // the empty rest of the line. The call fails for an item that is not visible, and so does
      // the click.
      if (!tree->GetItemRect(item, &rect, TRUE)) return false;
      CPoint point = rect.CenterPoint();
      tree->ClientToScreen(&point);
      return screen_input::ClickAt(*m_presenter, tree->GetSafeHwnd(), point);
    }
    return false;
  }
  // Gives the titles in tree order, so comparing with a literal list checks both which pages the
  // station's rights allow and their order. Without a tree the result is empty.
  std::vector<CString> PageTitles(CWnd* sheet) {
    std::vector<CString> titles;
    auto* tree = static_cast<CTreeCtrl*>(sheet->GetDlgItem(CTreePropSheet::s_unPageTreeId));
    for (HTREEITEM item = tree ? tree->GetRootItem() : nullptr; item;
         item = tree->GetNextSiblingItem(item)) {
      titles.push_back(tree->GetItemText(item));
    }
    return titles;
  }

  std::unique_ptr<CPresenter> m_presenter;
  // Set when the list is opened and used by the tests without owning it; TearDown destroys the
  // window if it still exists.
  CAcctListFrame* m_frame = nullptr;
  // Kept beside the pointer so that the window's existence can be tested without touching the
  // object.
  HWND m_frameHwnd = nullptr;
};

TEST_F(AcctListOnScreen, ATraderOpensSortsAndDeletesThroughTheScreen) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
  });
  CMainFrame& main = MainFrame();
  main.ShowWindow(SW_SHOW);
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, main.GetSafeHwnd(), 32836));
  m_frame = dynamic_cast<CAcctListFrame*>(m_global->FindFrameOfKind(CAcctListFrame::kKind));
  ASSERT_NE(m_frame, nullptr) << "the menu command opened the account list";
  m_frameHwnd = m_frame->GetSafeHwnd();
  m_frame->MoveWindow(CRect(40, 40, 1000, 360));
  CAcctListView& view = *m_frame->GetView();
  // The demo book brings three accounts; the tests below look up DEMO1, DEMO2 and DEMOF by name.
  // Later counts, such as 2 after the deletion, build on this number.
  ASSERT_EQ(view.GetRowCount(), 3);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "account-list.png");

  // A click on the description's heading sorts by it; a second turns it round.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, HeadingPoint(view, 2)));
  EXPECT_EQ(view.GetSortIndex(), 2);
  EXPECT_TRUE(view.IsAscending());
  // Later than a double click would be.
  Advance(1000);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, HeadingPoint(view, 2)));
  EXPECT_FALSE(view.IsAscending());

  // The row clicked, then deleted from the window's menu after the question.
  const int demo2 = view.FindRow("DEMO2");
  ASSERT_GE(demo2, 0);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, demo2, 0)));
  ASSERT_EQ(view.GetListCtrl().GetSelectedCount(), 1u);
  // The question appears while the menu command is being carried out, so its answer must be queued
  // before the command is chosen. The text makes sure that the box asks about the selected
  // account.
  m_dialogs.ExpectMessageBox(IDYES, "DEMO2");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdDeleteAccount));
  // The row is waited for and not counted at once, since the command's return does not mean that
  // the list has changed yet.
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  EXPECT_EQ(view.FindRow("DEMO2"), -1);
  EXPECT_TRUE(m_dialogs.Failures().empty());

  // Whole rows by account status, on the light theme, with grid lines: chosen in the settings.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // An ASSERT in a handler leaves only the handler, not the test around it. Here a failed click
    // would skip the OK at the end, and the settings checked after the menu command would show it.
    const HWND h = dialog->GetSafeHwnd();
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 1783)));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 1064)));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 2315)));
    CheckedScreenshot(*m_presenter, h, ScreenshotFolder() / "account-list-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdSettings));
  EXPECT_EQ(view.Settings().theme, 7);
  EXPECT_TRUE(view.Settings().gridLines);
  EXPECT_TRUE(view.Settings().hiliteByStatus);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "account-list-status.png");
}

TEST_F(AcctListOnScreen, ASupervisorAddsAndEditsAnAccountThroughTheSheet) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
    // Back-office groups, the risk page, compliance, and the maximum loss limit.
    server.SetStationFeatures(0x1000000 | 0x40);
    server.SetStationFeatures2(0x40000000 | 0x4);
  });
  CAcctListView& view = OpenList();
  ASSERT_EQ(view.GetRowCount(), 3);

  // Without this flag a sheet that never opened would leave the checks in the handler unrun and
  // the test with less to fail on.
  bool sawSheet = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    sawSheet = true;
    screen_input::Settle(*m_presenter);
    // The page list follows from the station features set at login. A change to those masks
    // changes this list, and with it the page titles clicked further down.
    EXPECT_EQ(PageTitles(sheet),
              (std::vector<CString>{"Account", "Risk", "Risk III", "Compliance", "Trainee"}));
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kAcctEdit, "NEW1"));
    // The comma is typed on purpose: the cached account is expected to hold "Night desk", so the
    // comma must be gone by the time the account comes back.
    EXPECT_TRUE(Type(sheet, 1748, "Night, desk"));
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kGroup, "G1"));
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kBoAcctEdit, "BO-NEW"));
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kBoGroup, "BG1"));
    // Without an account type the page cannot be left.
    m_dialogs.ExpectMessageBox(IDOK, "account type");
    // The click itself succeeds although the page does not change. The next picks depend on that,
    // because they look up their controls on the active page, which must still be the account
    // page.
    EXPECT_TRUE(ClickPageEntry(sheet, "Risk III"));
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kAcctType, "Agency"));
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kOatsType, "Agency"));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-account.png");

    // Futures swap the equity pages; equities bring them back with what they held.
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kInstrument, "Futures"));
    EXPECT_EQ(PageTitles(sheet), (std::vector<CString>{"Account", "Futures Risk", "Compliance"}));
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kInstrument, "Equities"));
    EXPECT_EQ(PageTitles(sheet).size(), 5U);
    // Class and origin lists changed with the instrument: chosen again.
    for (const auto& [id, index] : {std::pair{CAlAcctPage::kClass, 1}, {CAlAcctPage::kOrigin, 0}}) {
      auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, id)));
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->GetCurSel(), -1);
      CString entry;
      // The entry's text is read from the list by its position because Pick searches by text. That
      // way the test does not depend on how the entries are worded.
      combo->GetLBText(index, entry);
      EXPECT_TRUE(Pick(sheet, id, entry));
    }

    // Two risk rules that exclude each other; a rule that needs another clears with it.
    EXPECT_TRUE(ClickPageEntry(sheet, "Risk"));
    // 2255 is ticked first and 2258 second, so the later choice is expected to win: 2258 stays
    // ticked and 2255 is cleared without a click of its own.
    EXPECT_TRUE(Click(sheet, 2255));
    EXPECT_TRUE(Click(sheet, 2258));
    const auto ticked = [&](int id) {
      return static_cast<CButton*>(CWnd::FromHandle(Control(sheet, id)))->GetCheck() == BST_CHECKED;
    };
    EXPECT_TRUE(ticked(2258));
    EXPECT_FALSE(ticked(2255));
    EXPECT_TRUE(Click(sheet, 1888));
    EXPECT_TRUE(Click(sheet, 2256));
    EXPECT_TRUE(ticked(2256));
    EXPECT_TRUE(Click(sheet, 1888));
    // The dependent box 2256 is cleared by the page's idle-time update, which MFC runs on
    // WM_KICKIDLE. Sending the message directly makes the update happen now, so the check below
    // does not depend on when the message loop is next idle.
    sheet->SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_FALSE(ticked(2256));
    // 1888 is ticked again, so the account is saved with this rule on.
    EXPECT_TRUE(Click(sheet, 1888));
    EXPECT_TRUE(ClickPageEntry(sheet, "Risk III"));
    EXPECT_TRUE(Click(sheet, 1930));
    // This amount is the 250 expected in MaxLoss, both after the account is added and after the
    // later edit. The id 1930 just clicked belongs to this page; the row dialogs in other tests
    // use the same number for a field that takes text, which works because ids are looked up per
    // window.
    EXPECT_TRUE(Type(sheet, 1988, "250"));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-risk3.png");

    // Trainee limits in percent against Risk III in an amount: refused on OK, the sheet stays.
    EXPECT_TRUE(ClickPageEntry(sheet, "Trainee"));
    EXPECT_TRUE(Click(sheet, CAlTraineePg::kOn));
    EXPECT_TRUE(Pick(sheet, 2187, "%"));
    m_dialogs.ExpectMessageBox(IDOK, "same unit");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    // A fatal check, because the steps below would otherwise work on a sheet that is gone. After
    // the refusal the unit goes back to "$", which matches Risk III, and the second OK is accepted
    // without another box queued.
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_TRUE(Pick(sheet, 2187, "$"));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-trainee.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdNewAccount));
  ASSERT_TRUE(sawSheet);
  // Problems with scripted dialogs are collected in m_dialogs and do not fail the test by
  // themselves, so each one is reported here with its own text.
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("NEW1") >= 0; }));
  const CAcctItem* added = m_global->Cache.FindAccount("NEW1");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Description, "Night desk");
  EXPECT_EQ(added->BoAcct, "BO-NEW");
  EXPECT_EQ(added->AcctType, 'A');
  EXPECT_DOUBLE_EQ(added->MaxLoss, 250);
  EXPECT_NE(added->Flags3 & 0x4000, 0) << "trainee limits";
  EXPECT_EQ(added->LiteMode, 'T');

  // A double click on the row edits it; the name cannot change there.
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    CWnd* name = CWnd::FromHandle(Control(sheet, CAlAcctPage::kAcctEdit));
    // The conditions are evaluated in order: the description is typed only if the name field
    // exists and is read-only. A name that could be edited therefore leaves the flag false. OK is
    // clicked in either case, so the sheet does not stay open.
    edited = name && (name->GetStyle() & ES_READONLY) != 0 && Type(sheet, 1748, "Day desk");
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view.GetSafeHwnd(),
                                          CellPoint(view, view.FindRow("NEW1"), 0)));
  EXPECT_TRUE(edited);
  // The account is looked up anew at each poll, so no pointer from before the change is relied on.
  // The limit checked next was not touched in this sheet and must come through the edit unchanged.
  ASSERT_TRUE(WaitFor([&] {
    const CAcctItem* changed = m_global->Cache.FindAccount("NEW1");
    return changed && changed->Description == "Day desk";
  }));
  EXPECT_DOUBLE_EQ(m_global->Cache.FindAccount("NEW1")->MaxLoss, 250) << "kept as it was";

  // Enter opens the selected account's sheet too; Cancel sends nothing.
  const int requests = m_orderServer->GetRequestCount(61);
  bool opened = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    opened = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view.GetSafeHwnd(), Qt::Key_Return));
  // Opening by the Enter key is waited for, unlike opening by a menu command, so the test does not
  // assume that the sheet has already run when the key press returns. The account is the one
  // selected by the double click above.
  ASSERT_TRUE(WaitFor([&] { return opened; }));
  EXPECT_EQ(m_orderServer->GetRequestCount(61), requests);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(AcctListOnScreen, TheAccountNameShowsInATipWhenThePointerRestsOnIt) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  bool seen = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    auto* page = dynamic_cast<CAlAcctPage*>(static_cast<CPropertySheet*>(sheet)->GetActivePage());
    ASSERT_NE(page, nullptr);
    const HWND name = Control(sheet, CAlAcctPage::kAcctEdit);
    QWidget* widget = screen_input::WidgetFor(*m_presenter, name);
    ASSERT_NE(widget, nullptr);
    // The pointer comes to rest on the name (the widget shows the whole sheet).
    const CPoint middle = screen_input::MiddleOf(name);
    // The middle of the field is a screen point, while mouseMove expects a point inside the
    // widget, so the widget's top left corner is subtracted. With the field at 300, 200 and the
    // sheet's widget at 100, 50 the pointer goes to 200, 150.
    QTest::mouseMove(widget, QPoint(middle.x, middle.y) - widget->geometry().topLeft());
    CToolTipCtrl& tip = page->GetNameTip();
    ASSERT_TRUE(tip.GetSafeHwnd());
    // Not before the tip's delay.
    Advance(100);
    EXPECT_FALSE(tip.IsWindowVisible());
    Advance(200);
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(tip.IsWindowVisible());
    CString shown;
    tip.GetWindowText(shown);
    EXPECT_EQ(shown, "DEMO1");
    seen = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(seen);
}

TEST_F(AcctListOnScreen, MarginTiersAreEditedAndSavedAsDefaults) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    // The margin page, without the account page: its right alone lets the station edit.
    server.SetAllowAcctMaint(false);
    server.SetStationFeatures(0x400000);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  // The starting state is one buy tier in the cache. It is checked before the sheet opens, so the
  // two tiers found at the end can be put down to the edit.
  const auto* cachedBuys = m_global->Cache.MarginTiers().FindList("DEMO1", true);
  ASSERT_TRUE(cachedBuys && cachedBuys->size() == 1U);

  // Only queues the answers for the tier dialog; nothing happens until a click opens it. The floor
  // and the value are captured by copy because they are parameters of this lambda and are gone
  // when the handler runs. The caller must also have queued the box about the missing instrument,
  // since the handler starts with an OK that is refused.
  const auto addTier = [&](const char* floor, const char* value) {
    m_dialogs.OnNextDialog([&, floor, value](CWnd* tier) {
      const HWND h = tier->GetSafeHwnd();
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
      // Nothing chosen: refused, the dialog stays.
      EXPECT_TRUE(::IsWindow(h));
      auto* instrument = static_cast<CComboBox*>(tier->GetDlgItem(CMarginTierDlg::kInstrument));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, instrument->GetSafeHwnd()));
      // With the list opened by the click, one Down and Enter choose an instrument, which lifts
      // the refusal seen above.
      screen_input::PressKey(*m_presenter, h, Qt::Key_Down);
      screen_input::PressKey(*m_presenter, h, Qt::Key_Return);
      EXPECT_TRUE(
          screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, CMarginTierDlg::kFloor), floor));
      EXPECT_TRUE(
          screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, CMarginTierDlg::kValue1), value));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
    });
  };
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(ClickPageEntry(sheet, "Margin"));
    // 1937 is clicked before the tiers button is used; the station type test below finds that
    // button enabled after the same click.
    EXPECT_TRUE(Click(sheet, 1937));
    // Handlers are nested as the dialogs are: this one is queued from inside the sheet's handler
    // and queues the tier dialogs' answers in turn. Each must be in place before the click that
    // opens its dialog, here the tiers button further down.
    m_dialogs.OnNextDialog([&](CWnd* setup) {
      const HWND h = setup->GetSafeHwnd();
      auto* buys = static_cast<CListCtrl*>(setup->GetDlgItem(CMarginTierSetupDlg::kBuyList));
      EXPECT_EQ(buys->GetItemCount(), 1);
      m_dialogs.ExpectMessageBox(IDOK, "instrument");
      addTier("20", "40");
      EXPECT_TRUE(
          screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, CMarginTierSetupDlg::kAddBuy)));
      // The same floor again is refused.
      m_dialogs.ExpectMessageBox(IDOK, "instrument");
      m_dialogs.ExpectMessageBox(IDOK, "floor price already");
      m_dialogs.OnNextDialog([&](CWnd* tier) {
        const HWND t = tier->GetSafeHwnd();
        screen_input::ClickControl(*m_presenter, ::GetDlgItem(t, IDOK));
        auto* instrument = static_cast<CComboBox*>(tier->GetDlgItem(CMarginTierDlg::kInstrument));
        screen_input::ClickControl(*m_presenter, instrument->GetSafeHwnd());
        screen_input::PressKey(*m_presenter, t, Qt::Key_Down);
        screen_input::PressKey(*m_presenter, t, Qt::Key_Return);
        screen_input::ReplaceText(*m_presenter, ::GetDlgItem(t, CMarginTierDlg::kFloor), "20");
        screen_input::ClickControl(*m_presenter, ::GetDlgItem(t, IDOK));
        EXPECT_TRUE(::IsWindow(t));
        screen_input::ClickControl(*m_presenter, ::GetDlgItem(t, IDCANCEL));
      });
      EXPECT_TRUE(
          screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, CMarginTierSetupDlg::kAddBuy)));
      // The list started with one tier, one was added and the duplicate was turned away, so two
      // remain and not three. The check is fatal because the cells are read next.
      ASSERT_EQ(buys->GetItemCount(), 2);
      // The typed 20 is shown with two decimals and the typed 40 as a percentage. The new tier
      // stands in the first row although it was added last.
      EXPECT_EQ(buys->GetItemText(0, 1), "20.00") << "the higher floor first";
      EXPECT_EQ(buys->GetItemText(0, 2), "40%");
      screen_input::Settle(*m_presenter);
      CheckedScreenshot(*m_presenter, h, ScreenshotFolder() / "account-margin-tiers.png");
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
    });
    EXPECT_TRUE(Click(sheet, CAlRisk2Page::kTiersButton));
    m_dialogs.ExpectMessageBox(IDOK, "defaults");
    // The defaults are saved by their own button while the sheet is still open, apart from the
    // account's own tiers, which go with OK. The test reads both back: the tiers from the cache,
    // the defaults from the layout file.
    EXPECT_TRUE(Click(sheet, CAlPage::kSaveDefaults));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-margin.png");
    edited = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(edited);
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] {
    const auto* buys = m_global->Cache.MarginTiers().FindList("DEMO1", true);
    return buys && buys->size() == 2U;
  }));
  // The lists are fetched again after the wait, not reused from the start. The tier with the
  // higher floor is first in the cache as it was in the dialog, and the sell side, which was not
  // edited, still has its one tier.
  EXPECT_DOUBLE_EQ(m_global->Cache.MarginTiers().FindList("DEMO1", true)->front()->FloorPrice, 20);
  EXPECT_EQ(m_global->Cache.MarginTiers().FindList("DEMO1", false)->size(), 1U);
  // Reads the saved defaults through the application's own tier list reader, so the test checks
  // that the text can be loaded again and does not fix its format.
  const CSettingsSection section(m_global->GetLayoutFileName(), CAcctListFrame::kSection);
  EXPECT_EQ(AcctEdit::ReadTierList(section.Text("DefBuyMarginTiers")).size(), 2U);
}

// The margin tiers' own checks are a supervising station's to set; any station with the
// margin page reaches the tiers.
class AcctMarginChecksOnScreen : public AcctListOnScreen,
                                 public ::testing::WithParamInterface<char> {};

TEST_P(AcctMarginChecksOnScreen, FollowTheStationType) {
  const char station = GetParam();
  LogIn([station](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType(station);
    server.SetAllowAcctMaint(false);
    // The margin page, and the account list for a station that does not supervise.
    server.SetStationFeatures(0x400000);
    server.SetStationFeatures2(0x200);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  bool seen = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    // If the page is missing, the handler stops here and the flag stays false, so the check after
    // the menu command fails as well.
    ASSERT_TRUE(ClickPageEntry(sheet, "Margin"));
    EXPECT_TRUE(Click(sheet, 1937));
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(::IsWindowEnabled(Control(sheet, CAlRisk2Page::kTiersButton)));
    // Comparing with FALSE turns the BOOL into a bool that can be matched against the station
    // test. For 'S' both boxes must be enabled, for 'M' both disabled, while the tiers button
    // above is enabled for either.
    for (const int check : {2098, 2231}) {
      EXPECT_EQ(::IsWindowEnabled(Control(sheet, check)) != FALSE, station == 'S') << check;
    }
    seen = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(seen);
}

// Runs the test twice: once as a supervising station and once as one that is not.
INSTANTIATE_TEST_SUITE_P(Stations, AcctMarginChecksOnScreen, ::testing::Values('S', 'M'));

TEST_F(AcctListOnScreen, AnAccountsRoutesComeFromTheServerAndGoBackChanged) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(false);
    // The routing page, and the right to edit accounts.
    server.SetStationFeatures2(0x80 | 0x4);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Routing"));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CAlRoutingPage::kList)));
    ASSERT_NE(list, nullptr);
    // The destinations, then the account's routes, answer the page's requests.
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 3 && list->GetCheck(0); }));
    EXPECT_EQ(list->GetItemText(0, 1), "ARCA");
    EXPECT_EQ(list->GetItemText(0, 2), "<Bullet Routing Table>");
    EXPECT_FALSE(list->GetCheck(1));
    // NSDQ's code typed in lower case, then every destination checked.
    CRect row;
    // The label's rectangle is used so that the double click hits the row's text and not its check
    // box, which would change the tick instead of opening the code dialog.
    list->GetItemRect(1, &row, LVIR_LABEL);
    CPoint at = row.CenterPoint();
    list->ClientToScreen(&at);
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      const HWND h = dialog->GetSafeHwnd();
      EXPECT_TRUE(screen_input::ReplaceText(
          *m_presenter, ::GetDlgItem(h, CChangeRoutingCodeDlg::kCode), "<bullet routing table>"));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
    });
    EXPECT_TRUE(screen_input::DoubleClickAt(*m_presenter, list->GetSafeHwnd(), at));
    // Checking all destinations takes in the third row as well, which was given no code by hand.
    // That is why three routes are expected on the server.
    EXPECT_TRUE(Click(sheet, CAlRoutingPage::kCheckAll));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-routing.png");
    edited = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(edited);
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] {
    // The search allows for an account without an entry while the change is still on its way; the
    // direct access below comes only after the wait has found it.
    const auto found = m_orderServer->GetBook().routes.find("DEMO1");
    return found != m_orderServer->GetBook().routes.end() && found->second.size() == 3U;
  }));
  for (const CRoutingItem& route : m_orderServer->GetBook().routes.at("DEMO1")) {
    // The long name shown in the list is stored as "<BRT>". ARCA had it already, and NSDQ got it
    // from the lower case text, so the code is matched without regard to case. NYSE was only
    // checked, and its code is its own name.
    EXPECT_EQ(route.Giveup, route.Dest == "NYSE" ? "NYSE" : "<BRT>") << route.Dest.GetString();
  }
}

TEST_F(AcctListOnScreen, TheAttributeLegendOpensOnceFromTheMenu) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
  });
  OpenList();
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListFrame::kCmdLegend));
  // The legend is not answered by a queued handler: it stays open beside the list after the
  // command returns, and the frame holds the pointer to it. The test can therefore work on it
  // directly.
  CAlAttribLegendDlg* legend = m_frame->GetLegend();
  ASSERT_NE(legend, nullptr);
  auto* list = static_cast<CListCtrl*>(legend->GetDlgItem(CAlAttribLegendDlg::kList));
  ASSERT_EQ(list->GetItemCount(), 65);
  EXPECT_EQ(list->GetItemText(0, 0), "A");
  EXPECT_EQ(list->GetItemText(64, 0), "JJ");
  EXPECT_EQ(list->GetItemText(64, 1), "Desk parents in position computations");
  // The letters take a seventh of the list's width less a scroll bar, the descriptions the rest.
  const int width = list->GetColumnWidth(0) + list->GetColumnWidth(1);
  // With a width of 400, the letters get 400 / 7 = 57 and the descriptions 6 * 57 + 1 = 343, which
  // adds up to 400 again. The remainder goes to the second column, so no pixel is left over.
  EXPECT_EQ(list->GetColumnWidth(0), width / 7);
  EXPECT_EQ(list->GetColumnWidth(1), 6 * (width / 7) + width % 7);
  CRect client;
  list->GetClientRect(&client);
  EXPECT_EQ(width, client.Width()) << "the scroll bar, shown now, takes the room left for it";
  // Resized, the list follows; its columns keep their widths.
  CRect window;
  legend->GetWindowRect(&window);
  // The typed null selects the overload that takes a window; its value has no effect because
  // SWP_NOZORDER is set. SWP_NOMOVE likewise makes the two zeros for the position meaningless, so
  // only the width changes, by 100.
  legend->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, window.Width() + 100,
                       window.Height(), SWP_NOMOVE | SWP_NOZORDER);
  CRect wider;
  list->GetClientRect(&wider);
  EXPECT_EQ(wider.Width(), client.Width() + 100);
  EXPECT_EQ(list->GetColumnWidth(0), width / 7);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, legend->GetSafeHwnd(), ScreenshotFolder() / "account-legend.png");
  // Asked again, the open one comes forward.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListFrame::kCmdLegend));
  // The same pointer shows that the command did not create a second legend.
  EXPECT_EQ(m_frame->GetLegend(), legend);
  EXPECT_TRUE(screen_input::PressKey(*m_presenter, legend->GetSafeHwnd(), Qt::Key_Escape));
  // Escape must also make the frame forget its pointer, or the next command would try to bring a
  // destroyed window forward.
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetLegend() == nullptr; }));
}

TEST_F(AcctListOnScreen, SymbolControlsAreAddedSavedAndSent) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(false);
    // The symbol controls, and the right to edit accounts.
    server.SetStationFeatures2(0x20 | 0x4);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Symbol Controls"));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CAlRiskRowsPage::kList)));
    ASSERT_NE(list, nullptr);
    // The starting count also serves as the index of the row added below: with one cached row, the
    // new one is appended at index 1.
    const int cached = list->GetItemCount();
    EXPECT_EQ(cached, 1) << "the account's cached row";
    m_dialogs.OnNextDialog([&](CWnd* row) {
      const HWND h = row->GetSafeHwnd();
      // These two helpers hold the dialog's handle by reference and may be used only inside this
      // handler.
      const auto type = [&](int id, const char* text) {
        EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, id), text));
      };
      const auto tick = [&](int id) {
        EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, id)));
      };
      type(CRiskRowDlg::kSymbol, "ABC");
      tick(1935);
      type(1930, "100");
      // A margin percent of 0 is refused; 25 is taken.
      tick(1940);
      type(1932, "0");
      // The box is queued just before the OK that causes it. The dialog stays open after the
      // refusal, so the 0 can be replaced by 25 and OK pressed again.
      m_dialogs.ExpectMessageBox(IDOK, "greater than zero");
      tick(IDOK);
      type(1932, "25");
      screen_input::Settle(*m_presenter);
      CheckedScreenshot(*m_presenter, h, ScreenshotFolder() / "account-symbol-control.png");
      tick(IDOK);
    });
    EXPECT_TRUE(Click(sheet, CAlRiskRowsPage::kAdd));
    ASSERT_EQ(list->GetItemCount(), cached + 1);
    EXPECT_EQ(list->GetItemText(cached, 0), "ABC");
    // A limit that was not filled in is shown as "None"; the same row is stored with -1 in several
    // fields.
    EXPECT_EQ(list->GetItemText(cached, 3), "None");
    m_dialogs.ExpectMessageBox(IDOK, "defaults");
    EXPECT_TRUE(Click(sheet, CAlPage::kSaveDefaults));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-symbols.png");
    edited = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(edited);
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  // The defaults file holds the row as a line of its own.
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile("SymbolControls.txt", lines));
  ASSERT_EQ(lines.size(), 2U);
  // The typed values can be followed through the line: ABC in field 2, the margin of 25 in field 5
  // and the position limit of 100 in field 7. The first line belongs to the row that the account
  // already had, so the defaults take the whole list and not just the new row.
  EXPECT_EQ(lines[1], "2=ABC~3=E~4=0~8=-1~9=-1~10=-1~11=-1~5=25~6=-1~7=100~12=-1~");
  // The server must receive the same row under the account's name, with the limit and the margin
  // as numbers. Any matching row will do, because the order in the book does not matter here.
  ASSERT_TRUE(WaitFor([&] {
    const auto& risks = m_orderServer->GetBook().riskItems;
    return std::any_of(risks.begin(), risks.end(), [](const CRiskItem& r) {
      return r.Acct == "DEMO1" && r.Product == "ABC" && r.PosLmt == 100 && r.MarginAdj == 25;
    });
  }));
}

TEST_F(AcctListOnScreen, ANewAccountCopiesAnotherAccountsSettings) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
    // Back-office groups and the margin page; symbol controls and routing.
    server.SetStationFeatures(0x1000000 | 0x400000);
    server.SetStationFeatures2(0x20 | 0x80);
  });
  CAcctListView& view = OpenList();
  // The depth is noted before the copy, since the wait cursor is counted and must return to the
  // same level, whatever that level was. A copy that ends without releasing it would show up as a
  // higher number.
  const int waitCursors = WaitCursorDepth();
  bool copied = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kAcctEdit, "NEW2"));
    // Typed before the copy so that it can be seen to disappear: the copy is expected to empty
    // this field while it keeps the new account's name.
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kBoAcctEdit, "BO-1"));
    // A name no account has changes nothing.
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kCopyFrom, "NOBODY"));
    m_dialogs.ExpectMessageBox(IDOK, "No account");
    EXPECT_TRUE(Click(sheet, CAlAcctPage::kCopyButton));
    EXPECT_FALSE(view.IsCopying());
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kCopyFrom, "DEMO1"));
    EXPECT_TRUE(Click(sheet, CAlAcctPage::kCopyButton));
    // The copied account's routes come back; then nothing is left waiting.
    ASSERT_TRUE(WaitFor([&] { return !view.IsCopying(); }));
    EXPECT_EQ(WaitCursorDepth(), waitCursors);
    CString name;
    CString boAcct;
    CWnd::FromHandle(Control(sheet, CAlAcctPage::kAcctEdit))->GetWindowText(name);
    CWnd::FromHandle(Control(sheet, CAlAcctPage::kBoAcctEdit))->GetWindowText(boAcct);
    EXPECT_EQ(name, "NEW2") << "the typed name stays";
    EXPECT_EQ(boAcct, "") << "the back-office account is the new account's own";
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kGroup, "G1"));
    // Entered again because the copy has cleared the field.
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kBoAcctEdit, "BO-NEW2"));
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kBoGroup, "BG1"));
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kAcctType, "Agency"));
    EXPECT_TRUE(Pick(sheet, CAlAcctPage::kOatsType, "Agency"));
    auto* classes = static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, CAlAcctPage::kClass)));
    auto* origins = static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, CAlAcctPage::kOrigin)));
    for (CComboBox* combo : {classes, origins}) {
      // The copy may already have selected a class or an origin; only a list without a choice gets
      // its first entry.
      if (combo->GetCurSel() >= 0) continue;
      CString entry;
      combo->GetLBText(0, entry);
      EXPECT_TRUE(Pick(sheet, combo->GetDlgCtrlID(), entry));
    }
    copied = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdNewAccount));
  EXPECT_TRUE(copied);
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindAccount("NEW2") != nullptr; }));
  // A reference to the server's own book, read only after the new account has reached the cache.
  const COrderServer::SBook& book = m_orderServer->GetBook();
  ASSERT_TRUE(book.routes.count("NEW2"));
  ASSERT_EQ(book.routes.at("NEW2").size(), 1U);
  EXPECT_EQ(book.routes.at("NEW2")[0].Giveup, "<BRT>");
  // DEMO1 has one buy and one sell tier in the demo book, as the margin test shows, so the copy
  // must bring two. The single risk row below is likewise the one that DEMO1 starts with.
  EXPECT_EQ(std::count_if(book.marginTiers.begin(), book.marginTiers.end(),
                          [](const CMarginTierItem& t) { return t.Acct == "NEW2"; }),
            2);
  EXPECT_EQ(std::count_if(book.riskItems.begin(), book.riskItems.end(),
                          [](const CRiskItem& r) { return r.Acct == "NEW2"; }),
            1);
}

TEST_F(AcctListOnScreen, ACopyWithoutAConnectionLeavesNothingWaiting) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(true);
  });
  CAcctListView& view = OpenList();
  const int waitCursors = WaitCursorDepth();
  bool tried = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    // The connection is closed with the sheet already open, so the login and the list are not
    // affected and only the copy meets the missing connection.
    m_global->CloseMainConnection(0, -1, false, CString());
    EXPECT_TRUE(Type(sheet, CAlAcctPage::kCopyFrom, "DEMO1"));
    EXPECT_TRUE(Click(sheet, CAlAcctPage::kCopyButton));
    // Checked straight after the click and without a wait: no reply can come, so the copy must
    // have ended itself and released its wait cursor before the click returns.
    EXPECT_FALSE(view.IsCopying());
    EXPECT_EQ(WaitCursorDepth(), waitCursors);
    tried = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdNewAccount));
  EXPECT_TRUE(tried);
}

TEST_F(AcctListOnScreen, AFuturesAccountsContractsAreListedAndAdded) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    server.SetStationType('S');
    server.SetAllowAcctMaint(false);
    // The contracts page, and the right to edit accounts.
    server.SetStationFeatures2(0x20 | 0x4);
  });
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMOF"), 0)));
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    // A futures account gets its own pages from the start; with these rights there are two.
    EXPECT_EQ(PageTitles(sheet), (std::vector<CString>{"Futures Risk", "Contracts"}));
    ASSERT_TRUE(ClickPageEntry(sheet, "Contracts"));
    // Position limits allowed; quantity limits not, so a new row has none.
    EXPECT_TRUE(Click(sheet, CAlContractPg::kPositionLimits));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CAlRiskRowsPage::kList)));
    ASSERT_NE(list, nullptr);
    // Queued before both right clicks below but meant for the second. The first one chooses the
    // greyed Edit command, which opens no dialog and so leaves this handler for Add.
    m_dialogs.OnNextDialog([&](CWnd* row) {
      const HWND h = row->GetSafeHwnd();
      EXPECT_TRUE(
          screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, CRiskRowDlg::kProduct), "ZQ"));
      // A product the firm's table does not know: margined in full.
      CString margin;
      CString percent;
      row->GetDlgItemText(CRiskRowDlg::kMarginText, margin);
      row->GetDlgItemText(CRiskRowDlg::kMarginPercent, percent);
      EXPECT_EQ(margin, "?");
      EXPECT_EQ(percent, "100");
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CRiskRowDlg::kMarginPercent)));
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, 1934)));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, 1935)));
      EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, 1930), "20"));
      screen_input::Settle(*m_presenter);
      CheckedScreenshot(*m_presenter, h, ScreenshotFolder() / "account-contract.png");
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
    });
    // The list's own menu: without a row chosen there is nothing to edit; Add adds.
    CRect client;
    list->GetClientRect(&client);
    // Ten pixels above the lower edge lies below the rows, so the right click hits the empty part
    // of the list and selects nothing.
    CPoint empty(client.CenterPoint().x, client.bottom - 10);
    list->ClientToScreen(&empty);
    // Popups are counted from here, because earlier ones are in the same record. The two right
    // clicks then stand at this index and the next.
    const std::size_t popups = m_dialogs.Popups().size();
    m_dialogs.ChoosePopupCommand(CAlRiskRowsPage::kEdit);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list->GetSafeHwnd(), empty, Qt::RightButton));
    m_dialogs.ChoosePopupCommand(CAlRiskRowsPage::kAdd);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list->GetSafeHwnd(), empty, Qt::RightButton));
    screen_input::Settle(*m_presenter);
    ASSERT_EQ(m_dialogs.Popups().size(), popups + 2);
    EXPECT_EQ(m_dialogs.Popups()[popups].chosen, 0U) << "edit is greyed";
    EXPECT_EQ(m_dialogs.Popups()[popups + 1].chosen, UINT{CAlRiskRowsPage::kAdd});
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "ZQ");
    EXPECT_EQ(list->GetItemText(0, 3), "20");
    EXPECT_EQ(list->GetItemText(0, 4), "None");
    screen_input::Settle(*m_presenter);
    // The picture is kept as well as checked, since the cell colours are read from its pixels.
    const QImage shot = CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                                          ScreenshotFolder() / "account-sheet-contracts.png");
    // Quantity limits are off: their cells are grey, the position limits' white.
    CRect sheetRect;
    sheet->GetWindowRect(&sheetRect);
    const auto cellColour = [&](int column) {
      CRect cell;
      list->GetSubItemRect(0, column, LVIR_BOUNDS, cell);
      // Three pixels in from the cell's left edge is meant to hit the background and not the text.
      // The point goes from the list to the screen and then, by subtracting the sheet's corner,
      // into the picture, which begins at that corner.
      CPoint at(cell.left + 3, cell.CenterPoint().y);
      list->ClientToScreen(&at);
      return shot.pixel(at.x - sheetRect.left, at.y - sheetRect.top);
    };
    EXPECT_EQ(cellColour(4), qRgb(240, 240, 240));
    EXPECT_EQ(cellColour(3), qRgb(255, 255, 255));
    // A right click on the row edits it.
    CRect row;
    list->GetSubItemRect(0, 0, LVIR_BOUNDS, row);
    CPoint onRow = row.CenterPoint();
    list->ClientToScreen(&onRow);
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      const HWND h = dialog->GetSafeHwnd();
      EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, ::GetDlgItem(h, 1930), "30"));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, ::GetDlgItem(h, IDOK)));
    });
    // The left click selects the row first, so Edit is available when the right click opens the
    // menu, unlike in the empty part of the list above.
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list->GetSafeHwnd(), onRow));
    m_dialogs.ChoosePopupCommand(CAlRiskRowsPage::kEdit);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list->GetSafeHwnd(), onRow, Qt::RightButton));
    screen_input::Settle(*m_presenter);
    EXPECT_EQ(list->GetItemText(0, 3), "30");
    edited = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(edited);
  // One recorded failure is expected here: choosing the greyed Edit command. The exact comparison
  // replaces the loop used in other tests, which would report it as an error, and still fails on
  // any further entry.
  EXPECT_EQ(m_dialogs.Failures(), std::vector<CString>{"popup menu command 1091 is disabled"});
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] {
    const auto& risks = m_orderServer->GetBook().riskItems;
    // The values come from the two dialogs: the limit of 30 from the edit, not the 20 first
    // entered, and the margin of 100 that was fixed for the unknown product. The quantity limit
    // shown as "None" is stored as -1.
    return std::any_of(risks.begin(), risks.end(), [](const CRiskItem& r) {
      return r.Acct == "DEMOF" && r.Product == "ZQ" && r.Type == 'F' && r.PosLmt == 30 &&
             r.QtyLmt == -1 && r.MarginAdj == 100;
    });
  }));
}

TEST_F(AcctListOnScreen, TheFeesPageShowsRatesAsTheyAre) {
  LogIn([](COrderServer& server) {
    COrderServer::SBook book = COrderServer::DemoBook();
    // The first account in the book is the one checked as DEMO1 below. The copy is changed before
    // it is handed to the server, so the account already arrives with this rate and unit at login.
    book.accounts.front().Rate = 0.5;
    book.accounts.front().Unit = 'Q';  // a unit the page does not list
    server.SetBook(std::move(book));
    server.SetStationType('S');
    server.SetAllowAcctMaint(false);
    server.SetStationFeatures2(0x4);
  });
  // The fees page's right.
  m_global->StationCfg.Features3 |= 0x2000;
  CAcctListView& view = OpenList();
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, m_frameHwnd, CellPoint(view, view.FindRow("DEMO1"), 0)));
  bool seen = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Fees"));
    CString rate;
    CString unit;
    CWnd::FromHandle(Control(sheet, 1815))->GetWindowText(rate);
    CWnd::FromHandle(Control(sheet, 1816))->GetWindowText(unit);
    EXPECT_EQ(rate, "0.5");
    // The unit 'Q' is not in the list, so the page shows its first entry. OK then sends what is
    // shown, and the account comes back with 'C', although nobody touched the field.
    EXPECT_EQ(unit, "Per share");
    EXPECT_FALSE(::IsWindowEnabled(Control(sheet, 1903))) << "own rates: no schedule";
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "account-sheet-fees.png");
    seen = true;
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CAcctListView::kCmdEditAccount));
  EXPECT_TRUE(seen);
  for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "every scripted answer was asked for";
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindAccount("DEMO1")->Unit == 'C'; }))
      << "an unlisted unit goes back as the first";
}

}  // namespace
