// The trader list as a supervisor works it on screen: a click on a trader's row, the window's
// menu command to delete it, Yes in the question, and the row gone with the server's update.

#include <QTest>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "manager/core/login/NewConnectionDlg.h"
#include "manager/core/services/HostLookups.h"
#include "manager/maint/traders/TraderAssignPages.h"
#include "manager/maint/traders/TraderConnectionsPage.h"
#include "manager/maint/traders/TraderEditPages.h"
#include "manager/maint/traders/TraderLegendDlg.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListSettingsDlg.h"
#include "manager/maint/traders/TraderListView.h"
#include "manager/maint/traders/TraderRightsPages.h"
#include "manager/maint/traders/TraderRoutingPage.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/Printing.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

// Runs the tests with a logged-in session against the test's order server. A test prepares the
// server first, then opens the list, scripts the dialogs it expects, and drives the window with
// clicks and keys; what arrived is read back from the server. The helpers look controls up on the
// sheet's active page, so a page must be opened before its controls are asked for.
class TraderListOnScreen : public SessionOnScreen {
 protected:
  // The window is checked by its saved handle, since the frame object may be gone together with
  // its window. The frame is taken down before the session it works on.
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // Logs a supervisor in with `records` kept on the order server and opens the list on them.
  CTraderListView& OpenList(COrderServer& server, std::initializer_list<const char*> records) {
    // Records have to be on the server before the session starts, as the list is filled from it.
    // The expected row count is taken from the server, so records a test kept itself are counted
    // too; such a test may pass an empty list of names.
    for (const char* name : records) KeepStation(server, name, 'T');
    const int rows = static_cast<int>(server.GetStationRecords().size());
    GiveCredentials();
    StartSession();
    // The checks here are EXPECTs because ASSERT returns without a value, which a function
    // returning a reference cannot do.
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
    m_frame = dynamic_cast<CTraderListFrame*>(m_global->OpenTraderListWindow());
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->MoveWindow(CRect(40, 40, 900, 300));
    CTraderListView& view = *m_frame->GetView();
    EXPECT_TRUE(WaitFor([&] { return view.GetRowCount() == rows; }));
    screen_input::Settle(*m_presenter);
    return view;
  }

  // The firm's destinations on the order server: equity routes named `dests`.
  static void ListEquityDestinations(COrderServer& server,
                                     std::initializer_list<const char*> dests) {
    // The book is read as a copy, changed in one part and set again whole, so schedules a test put
    // there earlier stay. Descriptions begin with the destination's name, which keeps the rows,
    // sorted by description, in the order of the names.
    COrderServer::SBook book = server.GetBook();
    book.destinations.clear();
    for (const char* dest : dests) {
      CPropDestItem item;
      item.Description = CString(dest) + " route";
      item.Dest = dest;
      item.Instrument = 'E';
      book.destinations.push_back(item);
    }
    server.SetBook(book);
  }

  // A station record kept on the order server.
  static void KeepStation(COrderServer& server, const char* name, char type) {
    // The password and both firms are filled in because the editor refuses OK without them; a test
    // that changes one page can then save at once.
    CStationRecordFields record;
    record.Station = name;
    record.StationType = type;
    record.Description = CString(name) + " desk";
    record.Password = "pw";
    record.Firm = "ORV";
    record.Firm2 = "ORV2";
    server.AddStationRecord(record);
  }

  // The texts of a list box, top to bottom.
  static std::vector<CString> ListTexts(HWND list) {
    // A missing control gives an empty result instead of a crash, so the function can be polled
    // while a page is still filling.
    std::vector<CString> shown;
    auto* box = static_cast<CListBox*>(CWnd::FromHandle(list));
    for (int i = 0; box && i < box->GetCount(); ++i) {
      CString text;
      box->GetText(i, text);
      shown.push_back(text);
    }
    return shown;
  }

  // Double clicks the entry of a list box at `index`.
  bool DoubleClickEntry(HWND list, int index) {
    // False when the handle is no window or the list has no such index, so the caller's check
    // fails instead of a click landing elsewhere. Mouse points are given in screen coordinates,
    // hence the conversion from the list's own.
    auto* box = static_cast<CListBox*>(CWnd::FromHandle(list));
    CRect item;
    if (!box || box->GetItemRect(index, &item) == LB_ERR) return false;
    CPoint point(item.left + 10, item.CenterPoint().y);
    box->ClientToScreen(&point);
    return screen_input::DoubleClickAt(*m_presenter, list, point);
  }

  // A control that is not on the active page reads as not ticked, the same as a clear box; check
  // the page first when a false result matters.
  bool IsTicked(CWnd* sheet, int id) {
    auto* box = static_cast<CButton*>(CWnd::FromHandle(Control(sheet, id)));
    return box && box->GetCheck() == BST_CHECKED;
  }

  // As with ticks, a control missing from the active page reads as disabled.
  bool IsEnabled(CWnd* sheet, int id) {
    HWND control = Control(sheet, id);
    return control && ::IsWindowEnabled(control);
  }

  // Lets the sheet's idle pass update its controls, as it does between a trader's clicks.
  void Idle(CWnd* sheet) {
    // Pending input is handled first, then the idle message is sent by hand. Controls that are
    // enabled or disabled in the idle pass show their new state only after this, so it comes
    // before a check with IsEnabled.
    screen_input::Settle(*m_presenter);
    sheet->SendMessage(WM_KICKIDLE, 0, 0);
  }

  // A point inside `station`'s row, on the screen.
  static CPoint RowPoint(CTraderListView& view, const char* station) {
    // The station must be listed, since its row number goes unchecked into the list. The rectangle
    // comes from the list control but is mapped to the screen by the view, which works because
    // both are the same window. Twenty pixels from the left edge is well inside the row.
    CRect row;
    view.GetListCtrl().GetItemRect(view.FindRow(station), &row, LVIR_BOUNDS);
    CPoint point(row.left + 20, row.CenterPoint().y);
    view.ClientToScreen(&point);
    return point;
  }

  // The row is looked for first, so an unlisted station gives false and no click.
  bool ClickRow(CTraderListView& view, const char* station) {
    return view.FindRow(station) >= 0 &&
           screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, station));
  }

  // Clicks the sheet's tree entry titled `title`.
  bool ClickPageEntry(CWnd* sheet, const char* title) {
    // True says the click was delivered, not that the page changed: a page that refuses to be left
    // stays active and the result is still true. Only top-level entries are searched, and an entry
    // without a rectangle, one scrolled out of view for instance, gives false.
    auto* tree = static_cast<CTreeCtrl*>(sheet->GetDlgItem(CTreePropSheet::s_unPageTreeId));
    if (!tree) return false;
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item)) {
      if (tree->GetItemText(item) != title) continue;
      CRect rect;
      if (!tree->GetItemRect(item, &rect, TRUE)) return false;
      CPoint point = rect.CenterPoint();
      tree->ClientToScreen(&point);
      return screen_input::ClickAt(*m_presenter, tree->GetSafeHwnd(), point);
    }
    return false;
  }

  // Looks only on the page that is active at the moment of the call. After a change of page a
  // handle has to be asked for again, and an id that several pages use gives the active page's
  // control.
  HWND Control(CWnd* sheet, int id) {
    CPropertyPage* page = static_cast<CPropertySheet*>(sheet)->GetActivePage();
    CWnd* control = page ? page->GetDlgItem(id) : nullptr;
    return control ? control->GetSafeHwnd() : nullptr;
  }

  // Set when the list opens; not to be followed once the window is gone.
  CTraderListFrame* m_frame = nullptr;
  // The frame's handle, kept apart from the object so that TearDown can ask whether the window
  // still exists.
  HWND m_frameHwnd = nullptr;
};

// The records are built by hand because this test gives them limits of their own. DEFAULT is there
// as a third row that must not be touched by the deletion.
TEST_F(TraderListOnScreen, ASupervisorDeletesATraderByClickAndMenu) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  for (const char* name : {"ANN", "BOB", "DEFAULT"}) {
    CStationRecordFields record;
    record.Station = name;
    record.StationType = 'T';
    record.Description = CString(name) + " desk";
    record.ShareLimit = 5000;
    record.DollarLimit = 250000;
    server.AddStationRecord(record);
  }
  GiveCredentials();
  StartSession();
  // The list is opened only after the login has run to its end, not merely after the user is
  // accepted.
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->IsLoginInProgress(); }));
  m_frame = dynamic_cast<CTraderListFrame*>(m_global->OpenTraderListWindow());
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  m_frame->MoveWindow(CRect(40, 40, 900, 300));
  CTraderListView& view = *m_frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "trader-list.png");

  CListCtrl& list = view.GetListCtrl();
  ASSERT_TRUE(ClickRow(view, "BOB"));
  ASSERT_EQ(list.GetNextItem(-1, LVNI_SELECTED), view.FindRow("BOB"))
      << "the click selected the row";
  // The answer is scripted before the command is chosen, because the question opens while the
  // command is still running and there is no later moment to answer it.
  m_dialogs.ExpectMessageBox(IDYES, "BOB");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdDeleteTrader));
  // Waiting is needed here: the row goes when the server's update comes back, not when Yes is
  // pressed.
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("BOB") < 0; }));
  // Exactly one action, 'D', so the deletion was sent once and nothing else with it.
  EXPECT_EQ(server.GetStationActions(), std::vector<char>{'D'});
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "trader-list-deleted.png");
}

// One trader goes through both ways of the editor. Adding walks through the refusals on the way to
// a good OK, and editing then opens the record the server made of it.
TEST_F(TraderListOnScreen, ASupervisorAddsThenEditsATraderInTheEditor) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  // The supervisor may set the firms.
  server.SetStationFeatures2(1 << 16);
  CTraderListView& view = OpenList(server, {"ANN"});
  using namespace TraderEdit;

  // The handler runs while the menu command below is still open in the modal sheet, so it is set
  // first and does its work inside that command. An ASSERT in it ends the handler, not the test,
  // which is why the results are checked again afterwards.
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    // The id of a listed trader is refused on OK and the sheet stays with what was typed.
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kStationEdit), "ANN"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, kDescriptionEdit), "Night, desk"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kPasswordEdit), "abc12345"));
    m_dialogs.ExpectMessageBox(IDOK, "ANN");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, Control(sheet, kStationEdit), "CAROL"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-general.png");
    // Without the firms OK moves to the compliance page and stays.
    m_dialogs.ExpectMessageBox(IDOK, "firm");
    // This refusal brings up the Compliance page by itself, so the firm boxes can be found on the
    // active page without a click in the tree.
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kFirmCombos[0]), "ACME"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kFirmCombos[1]), "BETA"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-compliance.png");
    // Trainee mode with no window allowed cannot be left.
    EXPECT_TRUE(ClickPageEntry(sheet, "Trainee"));
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, Control(sheet, CTlTraineePg::kMode)));
    // The limit of 0 is at fault only because trainee mode was ticked just before; with the mode
    // off the page could be left.
    EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, Control(sheet, kWindowLimitEdit), "0"));
    m_dialogs.ExpectMessageBox(IDOK, "window limit");
    // The click is delivered, so the helper gives true, but the page is refused. The next line
    // relies on that: it finds the limit box only because Trainee is still the active page.
    EXPECT_TRUE(ClickPageEntry(sheet, "External Quotes"));
    EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, Control(sheet, kWindowLimitEdit), "3"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-trainee.png");
    EXPECT_TRUE(ClickPageEntry(sheet, "External Quotes"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kEqpEdits[1]), "feedpw"));
    EXPECT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(sheet, CTlExtQuotePg::kPort), "7001"));
    // This OK comes from a page far from General; the request must hold what was typed on the
    // pages visited before as well.
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("CAROL") >= 0; }));
  EXPECT_EQ(server.GetStationActions(), std::vector<char>{'A'});
  const CStationRecordFields& added = server.GetStationRecords().at("CAROL");
  // The comma typed in "Night, desk" is taken out when the general page is checked.
  EXPECT_EQ(added.Description, "Night desk");
  EXPECT_EQ(added.Password, "abc12345");
  EXPECT_EQ(added.Firm, "ACME");
  EXPECT_EQ(added.Firm2, "BETA");
  EXPECT_EQ(added.LiteMode, 'T');
  // The corrected limit, typed after the refusal of 0.
  EXPECT_EQ(added.MaxWndPerType, 3);
  EXPECT_NE(added.Features3 & (1 << 5), 0) << "trainee mode on";
  EXPECT_EQ(added.EqpPassword, "feedpw");
  EXPECT_EQ(added.EqpPort, 7001);

  // Editing asks for the full record; the editor opens on it, its id fixed.
  ASSERT_TRUE(ClickRow(view, "CAROL"));
  // Stays false unless the handler ran, found the id box read-only and could type the new
  // description, so one check afterwards covers all three.
  bool edited = false;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    CWnd* id = CWnd::FromHandle(Control(sheet, kStationEdit));
    edited = id && (id->GetStyle() & ES_READONLY) != 0 &&
             screen_input::ReplaceText(*m_presenter, Control(sheet, kDescriptionEdit), "Day desk");
    screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  // The record is fetched before the editor opens, so the command can return with the edit still
  // pending. Both conditions are waited for; the editor being closed would also be true before it
  // had opened.
  ASSERT_TRUE(WaitFor([&] { return !view.IsEditorOpen() && view.GetPendingEdit().IsEmpty(); }));
  EXPECT_TRUE(edited);
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 2; }));
  EXPECT_EQ(server.GetStationActions().back(), 'C');
  ASSERT_TRUE(WaitFor([&] {
    // The row is looked up anew at each try, as updates may move it, and a trader missing for the
    // moment counts as not yet done.
    const CStationItem* row = view.RowAt(view.FindRow("CAROL"));
    return row && row->Description == "Day desk";
  }));
  // The password was not touched in the edit, so the request had to carry it along from the
  // fetched record.
  EXPECT_EQ(server.GetStationRecords().at("CAROL").Password, "abc12345");
}

// Three tries at copying in one sheet: nothing chosen, an unknown trader, then ANN. The first two
// must leave the sheet able to copy again.
TEST_F(TraderListOnScreen, ANewTraderCopiesAnotherTradersSetUp) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetStationFeatures2(1 << 16);
  // The copied trader's schedules (one of them twice) are the firm's.
  COrderServer::SBook book = server.GetBook();
  for (const char* name : {"DAY", "SWING"}) {
    CCommItem schedule;
    schedule.CommName = name;
    book.commissions.push_back(schedule);
  }
  server.SetBook(book);
  // DAY is given twice so that the saved list can show whether repeats are dropped: DAY, DAY,
  // SWING must become DAY, SWING.
  server.SetStationCommNames("ANN", {"DAY", "DAY", "SWING"});
  CTraderListView& view = OpenList(server, {"ANN"});
  using namespace TraderEdit;

  // Read from the open sheet and compared after it closes, to tell a copy that shows on the page
  // from one that only reaches the server.
  CString shownDescription;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kStationEdit), "DAN"));
    // Nothing chosen: the page says so and asks nothing.
    m_dialogs.ExpectMessageBox(IDOK, "copy");
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlGeneralPage::kCopyButton)));
    // No request went out, so nothing is pending; a copy left pending here would make the later
    // waits meaningless.
    EXPECT_FALSE(view.IsCopyPending());
    // A trader the list does not hold: the warning comes with the answer and the copy ends.
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, CTlGeneralPage::kCopyFrom), "NOBODY"));
    m_dialogs.ExpectMessageBox(IDOK, "NOBODY");
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlGeneralPage::kCopyButton)));
    // The answer may come while the click settles: what counts is that the copy ends, warned.
    EXPECT_TRUE(WaitFor([&] { return !view.IsCopyPending() && !m_dialogs.HasUnusedScript(); }));

    // The text of the failed try is replaced, not added to, or the name asked for would be
    // NOBODYANN.
    EXPECT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(sheet, CTlGeneralPage::kCopyFrom), "ANN"));
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlGeneralPage::kCopyButton)));
    // The sheet is read and OK pressed only after the copy has ended, since the answers arrive
    // while the sheet is open.
    EXPECT_TRUE(WaitFor([&] { return !view.IsCopyPending(); }));
    screen_input::Settle(*m_presenter);
    CWnd::FromHandle(Control(sheet, kDescriptionEdit))->GetWindowText(shownDescription);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-copied.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("DAN") >= 0; }));
  EXPECT_EQ(shownDescription, "ANN desk");
  // A copy is an ordinary add: one 'A', and no action on the trader it was taken from.
  EXPECT_EQ(server.GetStationActions(), std::vector<char>{'A'});
  const CStationRecordFields& added = server.GetStationRecords().at("DAN");
  EXPECT_EQ(added.Description, "ANN desk");
  // Never typed in this test: it is the password of ANN's record.
  EXPECT_EQ(added.Password, "pw");
  EXPECT_EQ(added.Firm, "ORV");
  EXPECT_EQ(added.Firm2, "ORV2");
  // The copied trader's schedules go with it; it had no routing, so the new one has none.
  EXPECT_EQ(server.GetLastStationLists().commNames, (std::vector<CString>{"DAY", "SWING"}));
  // An empty routing is sent with the flag for none.
  EXPECT_TRUE(server.GetLastStationLists().noDest);
}

// A station that may not set firms has no Compliance page: OK without firms says they come from
// a copied trader, and a copy brings them.
TEST_F(TraderListOnScreen, WithoutTheCompliancePageTheFirmsComeByCopy) {
  // The right to set firms, given in the tests before by bit 16 of Features2, is left out here on
  // purpose; that is what removes the page.
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  using namespace TraderEdit;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kStationEdit), "DAN"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kPasswordEdit), "pw123456"));
    m_dialogs.ExpectMessageBox(IDOK, "Copy From");
    // There is no Compliance page to move to, so the sheet stays where it is and the copy box on
    // General can be used straight away.
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, CTlGeneralPage::kCopyFrom), "ANN"));
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlGeneralPage::kCopyButton)));
    EXPECT_TRUE(WaitFor([&] { return !view.IsCopyPending(); }));
    // Typed a second time because the copy has put ANN's password over the first one.
    EXPECT_TRUE(screen_input::ReplaceText(*m_presenter, Control(sheet, kPasswordEdit), "pw123456"));
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("DAN") >= 0; }));
  // The firm can only have come with the copy, as this sheet offers no place to type it.
  EXPECT_EQ(server.GetStationRecords().at("DAN").Firm, "ORV");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Follows the server lists from the saved texts, through an edit that changes nothing, a real edit
// and a deletion, to what is sent with the new trader.
TEST_F(TraderListOnScreen, ANewTradersServersStartFromTheDefaultsAndAreEdited) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  // The supervisor may set the firms and the servers.
  server.SetStationFeatures2((1 << 16) | (1 << 27));
  CTraderListView& view = OpenList(server, {"ANN"});
  // The section belongs to the layout file of the running session. The texts are written before
  // the editor opens, since a new trader's lists are filled from them.
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "StationManager");
  defaults.SetText("CS_", "10.0.0.2:7000,10.0.0.1:7001,");
  defaults.SetText("QCS_NA", "10.0.1.1:8000,");
  using namespace TraderEdit;
  // The lists have consecutive ids in the order of their keys: the order servers kept under CS_
  // come first, the North American quote servers under QCS_NA next.
  const int orderList = CTlConnectionsPg::kFirstList;
  const int americaList = CTlConnectionsPg::kFirstList + 1;

  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kStationEdit), "EVE"));
    // Station and password have to be in place first, because the general page is checked when it
    // is left.
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kPasswordEdit), "pw1"));
    ASSERT_TRUE(ClickPageEntry(sheet, "Connections"));
    auto* orders = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, orderList)));
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->GetItemCount(), 2);
    EXPECT_EQ(orders->GetItemText(0, 0), "10.0.0.1") << "kept in address order";
    CRect row;
    orders->GetItemRect(0, &row, LVIR_BOUNDS);
    CPoint point(row.left + 10, row.CenterPoint().y);
    orders->ClientToScreen(&point);
    // The edit button works on the selected row, so the first row is chosen with a real click.
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, orders->GetSafeHwnd(), point));
    // Its own address and port are no duplicate of the row being edited.
    m_dialogs.OnNextDialog([&](CWnd* dlg) {
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, dlg->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, Control(sheet, CTlConnectionsPg::kEdit)));
    // OK without a change must leave the port as it was and must not be refused as a duplicate.
    EXPECT_EQ(orders->GetItemText(0, 1), "7001");
    m_dialogs.OnNextDialog([&](CWnd* dlg) {
      EXPECT_TRUE(screen_input::ReplaceText(
          *m_presenter, dlg->GetDlgItem(CNewConnectionDlg::kPortEdit)->GetSafeHwnd(), "7005"));
      EXPECT_TRUE(screen_input::ClickControl(*m_presenter, dlg->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, Control(sheet, CTlConnectionsPg::kEdit)));
    EXPECT_EQ(orders->GetItemText(0, 1), "7005");
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-connections.png");
    // Every North American quote server goes, after a Yes, from the list's own menu.
    auto* america = CWnd::FromHandle(Control(sheet, americaList));
    CRect client;
    america->GetClientRect(&client);
    CPoint empty(client.CenterPoint().x, client.bottom - 10);
    america->ClientToScreen(&empty);
    const std::size_t popups = m_dialogs.Popups().size();
    // Choice and answer are both set before the right click, because menu and question open one
    // after the other within it.
    m_dialogs.ChoosePopupCommand(CTlConnectionsPg::kDeleteAll);
    m_dialogs.ExpectMessageBox(IDYES, "North American");
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, america->GetSafeHwnd(), empty, Qt::RightButton));
    screen_input::Settle(*m_presenter);
    // One popup more than before shows that the menu really opened; an empty list alone would not
    // tell how it was emptied.
    ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
    EXPECT_EQ(m_dialogs.Popups().back().chosen, UINT{CTlConnectionsPg::kDeleteAll});
    EXPECT_EQ(static_cast<CListCtrl*>(america)->GetItemCount(), 0);
    EXPECT_EQ(orders->GetItemCount(), 2) << "the other lists keep their servers";

    // The firms are filled in last, as OK needs them whichever page it is pressed on.
    ASSERT_TRUE(ClickPageEntry(sheet, "Compliance"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kFirmCombos[0]), "ACME"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kFirmCombos[1]), "BETA"));
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("EVE") >= 0; }));
  // Two of the three default servers are left. The list edited on the page goes out in its address
  // order with the new port, and nothing remains of the emptied North American list.
  const auto& sent = server.GetLastStationLists().loginServers;
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[0].Ip, "10.0.0.1");
  EXPECT_EQ(sent[0].Port, 7005);
  EXPECT_EQ(sent[0].ServerType, "CS");
  EXPECT_EQ(sent[1].Ip, "10.0.0.2");
  EXPECT_EQ(sent[1].Port, 7000);
}

// A server given by name is listed at once and takes its place in address order when its
// look-up, done off the window's thread, answers.
TEST_F(TraderListOnScreen, AServerGivenByNameIsSortedOnceItsLookUpAnswers) {
  // These three are shared with the look-up's thread: the flag is read and written under the
  // mutex, and the condition wakes the waiting thread.
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  CHostLookups::Instance().UseResolver([&](const std::string& name) {
    std::unique_lock lock(mutex);
    // The condition is tested before waiting, so a release that comes before the look-up starts is
    // not missed.
    changed.wait(lock, [&] { return released; });
    return name == "orders.example" ? 0x0A000005U : 0U;
  });
  // May be called more than once: the flag just stays set, and later look-ups pass without
  // waiting.
  const auto release = [&] {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  };
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetStationFeatures2((1 << 16) | (1 << 27));
  OpenList(server, {"ANN"});
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "StationManager");
  // The name is written first, so finding it last on the page shows that it was sorted there and
  // did not merely keep its place.
  defaults.SetText("CS_", "orders.example:7002,10.0.0.9:7000,10.0.0.1:7001,");
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    // The general page lets the sheet go on once it has a station and a password.
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kStationEdit), "EVE"));
    EXPECT_TRUE(screen_input::TypeInto(*m_presenter, Control(sheet, kPasswordEdit), "pw1"));
    ASSERT_TRUE(ClickPageEntry(sheet, "Connections"));
    auto* orders =
        static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CTlConnectionsPg::kFirstList)));
    ASSERT_NE(orders, nullptr);
    const auto hosts = [orders] {
      std::vector<CString> texts;
      for (int i = 0; i < orders->GetItemCount(); ++i) texts.push_back(orders->GetItemText(i, 0));
      return texts;
    };
    // The window is not held up by the name server: the name waits at the end.
    EXPECT_EQ(hosts(), (std::vector<CString>{"10.0.0.1", "10.0.0.9", "orders.example"}));
    release();
    // The answer arrives on another thread and reaches the list later, so the new order has to be
    // waited for.
    EXPECT_TRUE(WaitFor([&] {
      return hosts() == std::vector<CString>{"10.0.0.1", "orders.example", "10.0.0.9"};
    }));
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  // Called again in case the handler ended early: a look-up left waiting would otherwise never
  // finish.
  release();
  // The look-ups are one shared object that outlives this test, so its resolver, which refers to
  // locals here, is replaced with an empty one.
  CHostLookups::Instance().UseResolver({});
}

// Both ways of moving are used on one page, a double click to assign and the button to take back,
// and the assigned list as it stands is what OK sends.
TEST_F(TraderListOnScreen, SchedulesMoveBetweenAvailableAndAssigned) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  COrderServer::SBook book = server.GetBook();
  for (const char* name : {"DAY", "NIGHT", "SWING"}) {
    CCommItem schedule;
    schedule.CommName = name;
    book.commissions.push_back(schedule);
  }
  server.SetBook(book);
  server.SetStationCommNames("ANN", {"NIGHT"});
  CTraderListView& view = OpenList(server, {"ANN"});
  using namespace TraderEdit;

  const auto texts = ListTexts;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Commissions"));
    // Both handles are taken once the page is active and stay good while it does.
    HWND available = Control(sheet, CTlCommPage::kAvailable);
    HWND assigned = Control(sheet, CTlCommPage::kAssigned);
    // The trader's own schedule leaves the firm's list when its answer comes.
    ASSERT_TRUE(WaitFor([&] { return texts(assigned).size() == 1; }));
    EXPECT_EQ(texts(available), (std::vector<CString>{"DAY", "SWING"}));
    EXPECT_EQ(texts(assigned), (std::vector<CString>{"NIGHT"}));
    // A double click on SWING assigns it; NIGHT is chosen and sent back with '<'.
    auto* swing = static_cast<CListBox*>(CWnd::FromHandle(available));
    CRect item;
    // Index 1 is SWING, as NIGHT has already left the available list and only DAY stands before
    // it.
    swing->GetItemRect(1, &item);
    CPoint point(item.left + 10, item.CenterPoint().y);
    swing->ClientToScreen(&point);
    ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, available, point));
    auto* chosen = static_cast<CListBox*>(CWnd::FromHandle(assigned));
    // After the double click the assigned list holds NIGHT and SWING, so index 0 is the one to
    // send back.
    chosen->GetItemRect(0, &item);
    point = CPoint(item.left + 10, item.CenterPoint().y);
    chosen->ClientToScreen(&point);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, assigned, point));
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlCommPage::kRemoveChosen)));
    // NIGHT returns to its place in name order behind DAY; the lists stay sorted as entries move.
    EXPECT_EQ(texts(available), (std::vector<CString>{"DAY", "NIGHT"}));
    EXPECT_EQ(texts(assigned), (std::vector<CString>{"SWING"}));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-commissions.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  // One schedule was added and one removed, so a request holding both, or NIGHT alone, would mean
  // that one of the two moves was lost.
  EXPECT_EQ(server.GetLastStationLists().commNames, std::vector<CString>{"SWING"});
  EXPECT_FALSE(server.GetLastStationLists().noComm);
}

// Viewing one's own station is the special case: the firm's list and the trader's own list are
// asked for under the same name, so the name cannot tell the two answers apart.
TEST_F(TraderListOnScreen, OnesOwnStationShowsItsSchedulesAsAssigned) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  COrderServer::SBook book = server.GetBook();
  CCommItem schedule;
  schedule.CommName = "DAY";
  book.commissions.push_back(schedule);
  server.SetBook(book);
  CTraderListView& view = OpenList(server, {kUser});
  // Both answers name the user's station; the second is the one asked for as assigned.
  int assigned = -1;
  int available = -1;
  ASSERT_TRUE(ClickRow(view, kUser));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Commissions"));
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(Control(sheet, CTlCommPage::kAssigned)));
    EXPECT_TRUE(WaitFor([&] { return list->GetCount() == 1; }));
    assigned = list->GetCount();
    // Read only after the assigned entry has come, when DAY should have left this list.
    available = static_cast<CListBox*>(CWnd::FromHandle(Control(sheet, CTlCommPage::kAvailable)))
                    ->GetCount();
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return assigned >= 0; }));
  EXPECT_EQ(assigned, 1);
  // DAY is the firm's single schedule in this book, so once assigned it must leave nothing
  // available.
  EXPECT_EQ(available, 0);
}

// No row is selected beforehand: the double click itself has to choose BOB, and the caption tells
// which trader was opened.
TEST_F(TraderListOnScreen, ADoubleClickOnARowOpensTheEditorOnThatTrader) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN", "BOB"});
  CString caption;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    sheet->GetWindowText(caption);
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, "BOB")));
  // The editor may open after the click has returned, so the test waits for the handler to have
  // read a caption.
  ASSERT_TRUE(WaitFor([&] { return !caption.IsEmpty(); }));
  EXPECT_NE(caption.Find("BOB"), -1) << caption.GetString();
  // Cancel sends nothing, though the full record was on the pages.
  EXPECT_TRUE(server.GetStationActions().empty());
}

// The dialog is used twice, first to change the look and then to bring the defaults back, so the
// second part starts from settings known to differ.
TEST_F(TraderListOnScreen, TheListsLookIsSetInItsSettingsDialog) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  CListCtrl& list = view.GetListCtrl();
  // Makes sure the column shows at first; otherwise its width of 0 later on would prove nothing.
  ASSERT_GT(list.GetColumnWidth(TraderList::kDescription), 0);
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, dlg->GetDlgItem(1793)->GetSafeHwnd()));
    EXPECT_TRUE(screen_input::ClickControl(
        *m_presenter, dlg->GetDlgItem(CTlSettingsDlg::kGridLines)->GetSafeHwnd()));
    // The description column's box, clicked off.
    auto* columns = static_cast<CListBox*>(dlg->GetDlgItem(CTlSettingsDlg::kColumnList));
    CRect item;
    // The entries of this list stand in the order of the column ids, so a column's id serves as
    // its index.
    columns->GetItemRect(TraderList::kDescription, &item);
    // Six pixels from the left edge falls in the check box; farther to the right the click would
    // land on the text.
    CPoint box(item.left + 6, item.CenterPoint().y);
    columns->ClientToScreen(&box);
    EXPECT_TRUE(screen_input::ClickAt(*m_presenter, columns->GetSafeHwnd(), box));
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-list-settings.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, dlg->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdWindowSettings));
  EXPECT_EQ(view.GetSettings().theme, 0);
  EXPECT_TRUE(view.GetSettings().gridLines);
  // A hidden column stays in the list with a width of 0, so column numbers do not shift.
  EXPECT_EQ(list.GetColumnWidth(TraderList::kDescription), 0);

  // The defaults bring every column back, fitted to its heading, on theme 9 without lines.
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(screen_input::ClickControl(
        *m_presenter, dlg->GetDlgItem(CTlSettingsDlg::kDefaults)->GetSafeHwnd()));
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, dlg->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdWindowSettings));
  EXPECT_EQ(view.GetSettings().theme, 9);
  EXPECT_FALSE(view.GetSettings().gridLines);
  EXPECT_GT(list.GetColumnWidth(TraderList::kDescription), 0);
  for (int id = 0; id < TraderList::kColumnCount; ++id) EXPECT_GT(list.GetColumnWidth(id), 0) << id;
}

// The user's own accounts are offered, less those the trader has, and a double click moves one
// across.
TEST_F(TraderListOnScreen, TheTradersAccountsComeAsAssignedAndMoveByDoubleClick) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  std::vector<CAcctItem> accounts;
  for (const char* name : {"A1", "A2", "A3"}) {
    CAcctItem account;
    account.Acct = name;
    account.GroupId = "G1";
    accounts.push_back(account);
  }
  server.SetAccounts(accounts);
  // A2 lies between the other two, so its removal from the available list and the order of the
  // rest can both be seen.
  server.SetStationAccts("ANN", {"A2"});
  CTraderListView& view = OpenList(server, {"ANN"});

  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Accounts"));
    HWND available = Control(sheet, CTlAssignPage::kAvailable);
    HWND assigned = Control(sheet, CTlAssignPage::kAssigned);
    // The answer to the page's own request names ANN's account: it leaves the user's list.
    ASSERT_TRUE(WaitFor([&] { return ListTexts(assigned).size() == 1; }));
    EXPECT_EQ(ListTexts(assigned), std::vector<CString>{"A2"});
    EXPECT_EQ(ListTexts(available), (std::vector<CString>{"A1", "A3"}));
    // Index 1 is A3, because A2 is no longer in the available list.
    ASSERT_TRUE(DoubleClickEntry(available, 1));
    EXPECT_EQ(ListTexts(assigned), (std::vector<CString>{"A2", "A3"}));
    // Lets the move buttons take the state that fits the changed lists before the picture is
    // taken.
    Idle(sheet);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-accounts.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  EXPECT_EQ(server.GetLastStationLists().accts, (std::vector<CString>{"A2", "A3"}));
  EXPECT_FALSE(server.GetLastStationLists().noAcct);
  // The list's own accounts were not replaced by the trader's.
  EXPECT_EQ(m_global->Cache.GetAccounts().size(), 3U);
}

// Four rows cover the cases: a destination not in the record, one that is, the same destination
// for another instrument, and one whose class no entry can carry. The ticks are changed by mouse
// and by button, and the giveup, which the page does not ask for, has to come through.
TEST_F(TraderListOnScreen, RoutingIsTickedFromTheRecordAndKeepsEachGiveup) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  // The bit of the user's third feature word that makes the Routing page available in this test.
  constexpr int kMaySetRouting = 1 << 12;
  server.SetStationFeatures3(kMaySetRouting);
  COrderServer::SBook book = server.GetBook();
  book.destinations.clear();
  const struct {
    const char* description;
    const char* dest;
    char instrument;
  } kDests[] = {{"Alpha", "ALPH", 'E'},
                {"Beta", "BETA", 'E'},
                {"Beta options", "BETA", 'O'},
                {"Odd", "ODD", 'Z'}};
  for (const auto& row : kDests) {
    CPropDestItem dest;
    dest.Description = row.description;
    dest.Dest = row.dest;
    dest.Instrument = row.instrument;
    book.destinations.push_back(dest);
  }
  server.SetBook(book);
  server.SetStationRouting("ANN", {CRoutingItem("BETA", "GV1", 'E')});
  CTraderListView& view = OpenList(server, {"ANN"});

  // Kept outside the handler so that the first state is compared after the sheet has closed.
  std::vector<bool> tickedAtFirst;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Routing"));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CTlRoutingPage::kList)));
    // The rows come with the server's answer, so the page may show an empty list for a moment.
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 4; }));
    for (int row = 0; row < list->GetItemCount(); ++row) {
      tickedAtFirst.push_back(list->GetCheck(row) != FALSE);
    }
    // Sorted by description: only Beta, the record's destination and instrument, is ticked.
    EXPECT_EQ(list->GetItemText(1, 0), "Beta");
    // A click in a row's box ticks it, except on the row no instrument class names.
    auto clickBox = [&](int row) {
      CRect bounds;
      list->GetItemRect(row, &bounds, LVIR_BOUNDS);
      CPoint box(bounds.left + 8, bounds.CenterPoint().y);
      list->ClientToScreen(&box);
      return screen_input::ClickAt(*m_presenter, list->GetSafeHwnd(), box);
    };
    EXPECT_TRUE(clickBox(0));
    EXPECT_TRUE(list->GetCheck(0));
    // The click arrives, but the change is refused for this row; that is why the tick is read back
    // separately.
    EXPECT_TRUE(clickBox(3));
    EXPECT_EQ(list->GetItemText(3, 1), "ODD");
    EXPECT_FALSE(list->GetCheck(3));
    // A second click on a heading sorts the other way.
    CRect heading;
    list->GetHeaderCtrl()->GetItemRect(0, &heading);
    CPoint top(heading.CenterPoint());
    list->GetHeaderCtrl()->ClientToScreen(&top);
    EXPECT_TRUE(screen_input::ClickAt(*m_presenter, list->GetHeaderCtrl()->GetSafeHwnd(), top));
    EXPECT_EQ(list->GetItemText(0, 0), "Odd");
    // Another heading sorts by its column from the top; back on the first, ascending again.
    auto clickHeading = [&](int column) {
      CRect rect;
      list->GetHeaderCtrl()->GetItemRect(column, &rect);
      CPoint point(rect.CenterPoint());
      list->GetHeaderCtrl()->ClientToScreen(&point);
      return screen_input::ClickAt(*m_presenter, list->GetHeaderCtrl()->GetSafeHwnd(), point);
    };
    EXPECT_TRUE(clickHeading(2));
    // Ascending by the third column puts Options last, behind the two equity rows and the row of
    // the unknown class.
    EXPECT_EQ(list->GetItemText(3, 2), "Options");
    EXPECT_TRUE(clickHeading(0));
    // Coming back to the first column starts ascending again instead of taking up the descending
    // order it was left in.
    EXPECT_EQ(list->GetItemText(0, 0), "Alpha");
    // Ticks the remaining routable rows. Beta for equities was ticked already and must keep its
    // giveup; Odd has to stay clear.
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, Control(sheet, CTlRoutingPage::kTickAll)));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-routing.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  // Destination and instrument both have to match: Beta options shares its destination with the
  // record's entry and still starts clear.
  EXPECT_EQ(tickedAtFirst, (std::vector<bool>{false, true, false, false}));
  // Every row but the one no instrument class names; BETA keeps its giveup.
  const std::vector<CRoutingItem>& sent = server.GetLastStationLists().routing;
  // Three of four rows, in the order they stood on the page when OK was pressed.
  ASSERT_EQ(sent.size(), 3U);
  EXPECT_EQ(sent[0].Dest, "ALPH");
  EXPECT_EQ(sent[0].Giveup, "");
  EXPECT_EQ(sent[1].Dest, "BETA");
  EXPECT_EQ(sent[1].Instrument, 'E');
  EXPECT_EQ(sent[1].Giveup, "GV1");
  EXPECT_EQ(sent[2].Dest, "BETA");
  EXPECT_EQ(sent[2].Instrument, 'O');
  EXPECT_FALSE(server.GetLastStationLists().noDest);
}

// For a manager the Stations page lists other stations, and with this page size each comes in an
// answer of its own.
TEST_F(TraderListOnScreen, AManagersStationsArriveByPagesAndAreAssigned) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  KeepStation(server, "MGR", 'M');
  // One record a page: the answer ends with an empty page.
  server.SetStationPageSize(1);
  server.SetEntitledStations("MGR", {"ANN"});
  // Four rows are waited for: the three named here and MGR, kept on the server before.
  CTraderListView& view = OpenList(server, {"ANN", "BOB", "CAL"});

  ASSERT_TRUE(ClickRow(view, "MGR"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Stations"));
    HWND available = Control(sheet, CTlAssignPage::kAvailable);
    HWND entitled = Control(sheet, CTlAssignPage::kAssigned);
    ASSERT_TRUE(WaitFor([&] { return ListTexts(entitled).size() == 1; }));
    EXPECT_EQ(ListTexts(available), (std::vector<CString>{"BOB", "CAL"}));
    // The answer ends with its empty last page.
    auto* page = static_cast<CTlStationPage*>(static_cast<CPropertySheet*>(sheet)->GetActivePage());
    // The lists can already look right while the closing page is still on its way, so the page
    // itself is asked whether it has everything.
    EXPECT_TRUE(WaitFor([&] { return page->AllArrived(); }));
    // Index 0 is BOB, since ANN is already among the assigned.
    ASSERT_TRUE(DoubleClickEntry(available, 0));
    Idle(sheet);
    // The button that empties the assigned list is checked only after an idle pass, which is where
    // its state is set.
    EXPECT_TRUE(IsEnabled(sheet, CTlStationPage::kMoves.removeAll));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-stations.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  // ANN came from the server and BOB from the double click; both must be sent, as the request
  // carries the whole list.
  EXPECT_EQ(server.GetLastStationLists().entitledStations, (std::vector<CString>{"ANN", "BOB"}));
  EXPECT_FALSE(server.GetLastStationLists().noStation);
}

// For a supervisor the assigned list holds a line of explanation instead of stations. Changing the
// type to manager afterwards must take that line out again, or it would be treated as a station's
// name.
TEST_F(TraderListOnScreen, ASupervisorsPlaceholderNeverBecomesAStation) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  // One result for each type, read in the handler and compared once the sheet is closed.
  std::vector<CString> entitledAsSuper;
  std::vector<CString> entitledAsManager;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kStationEdit), "BOSS"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kPasswordEdit), "pw1"));
    auto* type =
        static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, CTlGeneralPage::kStationType)));
    // Index 2 is the supervisor type and index 1 below the manager; the choice has taken effect by
    // the time the Stations page is shown.
    type->SetCurSel(2);
    ASSERT_TRUE(ClickPageEntry(sheet, "Stations"));
    entitledAsSuper = ListTexts(Control(sheet, CTlAssignPage::kAssigned));
    ASSERT_TRUE(ClickPageEntry(sheet, "General"));
    // Asked for again because Control looks on the active page, and General has been left and
    // entered since.
    type = static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, CTlGeneralPage::kStationType)));
    type->SetCurSel(1);
    ASSERT_TRUE(ClickPageEntry(sheet, "Stations"));
    entitledAsManager = ListTexts(Control(sheet, CTlAssignPage::kAssigned));
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_EQ(entitledAsSuper.size(), 1U);
  EXPECT_NE(entitledAsSuper[0].Find("supervisor"), -1) << entitledAsSuper[0].GetString();
  EXPECT_TRUE(entitledAsManager.empty());
  (void)view;
}

// Covers the rules between the boxes, the refusal to leave with both halves of a feed, and the
// difference between what is saved as a default and what is sent.
TEST_F(TraderListOnScreen, QuoteBoxesFollowEachOtherAndTheirDefaultsAreKept) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  const CSettingsSection section(m_global->GetLayoutFileName(), "StationManager");
  bool pairRefused = false;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Quotes"));
    auto click = [&](int id) {
      return screen_input::ClickControl(*m_presenter, Control(sheet, id));
    };
    // 1800 needs 2263; clearing 2263 takes 1800 with it.
    EXPECT_TRUE(click(1800));
    EXPECT_TRUE(IsTicked(sheet, 2263));
    EXPECT_TRUE(click(2263));
    EXPECT_FALSE(IsTicked(sheet, 1800));
    EXPECT_TRUE(click(1800));
    // The two halves of one feed exclude each other once their lead is taken.
    Idle(sheet);
    // Still disabled, because 1763, the box it depends on, is clear. The state changes in the idle
    // pass, hence the call before each look.
    EXPECT_FALSE(IsEnabled(sheet, 1764));
    EXPECT_TRUE(click(1763));
    Idle(sheet);
    ASSERT_TRUE(IsEnabled(sheet, 1764));
    EXPECT_TRUE(click(1764));
    // Box 2098 belongs to the other half, so ticking it must clear 1764.
    EXPECT_TRUE(click(2098));
    EXPECT_FALSE(IsTicked(sheet, 1764));
    // Every entitlement at once ticks both halves: the page cannot be left so.
    EXPECT_TRUE(click(CTlQuotePage::kTickAll));
    m_dialogs.ExpectMessageBox(IDOK, "halves");
    // The refusal is recognised by its result: the active page still has control 1800, which the
    // Accounts page is not expected to have.
    pairRefused = !ClickPageEntry(sheet, "Accounts") ||
                  static_cast<CPropertySheet*>(sheet)->GetActivePage()->GetDlgItem(1800);
    // Clears the forbidden pair as well; without this neither another page nor OK could be
    // reached.
    EXPECT_TRUE(click(CTlQuotePage::kClearAll));
    EXPECT_TRUE(click(1800));
    EXPECT_TRUE(click(1759));
    m_dialogs.ExpectMessageBox(IDOK, "defaults");
    // The defaults are saved from the ticks as they stand, before and apart from the OK that sends
    // the trader.
    EXPECT_TRUE(click(CTlQuotePage::kSaveDefaults));
    Idle(sheet);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-quotes.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  EXPECT_TRUE(pairRefused);
  // 1759 shows bit 0 and writes bits 0 and 1; 1800 bit 10, 2263 bit 20.
  const int expected = (1 << 0) | (1 << 1) | (1 << 10) | (1 << 20);
  EXPECT_EQ(server.GetStationRecords().at("ANN").QuoteEntitlement0, expected);
  // The defaults keep the bit each box shows.
  EXPECT_EQ(section.Text("QuoteDefaults").Left(8), "1049601,");
}

// The same page as a manager sees it: most of it is held back, and the rule that enables a box
// when its lead is ticked must not open it again.
TEST_F(TraderListOnScreen, AManagerMayChangeOnlyTwoQuoteBoxes) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetStationType('M');
  // A manager with the trader list's right.
  server.SetStationFeatures2(0x400);
  CStationRecordFields record;
  record.Station = "ANN";
  record.StationType = 'T';
  record.Password = "pw";
  // Ticks the leads of some of the boxes asked about below; a supervisor would find those boxes
  // enabled.
  record.QuoteEntitlement0 = (1 << 0) | (1 << 4);
  server.AddStationRecord(record);
  CTraderListView& view = OpenList(server, {});
  // Filled in the handler for seven controls and compared as a whole, so a box wrongly enabled
  // shows up by its id.
  std::map<int, bool> enabled;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Quotes"));
    Idle(sheet);
    for (const int id : {1739, 2350, 1759, 1830, 1764, 2098, CTlQuotePage::kTickAll}) {
      enabled[id] = IsEnabled(sheet, id);
    }
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return !enabled.empty(); }));
  // Their leads are ticked, yet the idle pass gives no right the window held back.
  EXPECT_EQ(enabled, (std::map<int, bool>{{1739, true},
                                          {2350, true},
                                          {1759, false},
                                          {1830, false},
                                          {1764, false},
                                          {2098, false},
                                          {CTlQuotePage::kTickAll, false}}));
}

// Checks two pages in one sheet: a choice that opens with its box on Miscellaneous, and two limits
// that exclude each other on Supervisor.
TEST_F(TraderListOnScreen, TradingAndSupervisorRightsAreTickedOnTheirPages) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  bool optionsFollowed = false;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    auto click = [&](int id) {
      return screen_input::ClickControl(*m_presenter, Control(sheet, id));
    };
    ASSERT_TRUE(ClickPageEntry(sheet, "Miscellaneous"));
    Idle(sheet);
    // Read before the click, so that following the box means going from disabled to enabled and
    // not being enabled throughout.
    const bool before = IsEnabled(sheet, CTlMiscPage::kComplexOptions);
    EXPECT_TRUE(click(CTlMiscPage::kOptionsBox));
    Idle(sheet);
    optionsFollowed = !before && IsEnabled(sheet, CTlMiscPage::kComplexOptions);
    auto* options =
        static_cast<CComboBox*>(CWnd::FromHandle(Control(sheet, CTlMiscPage::kComplexOptions)));
    options->SetCurSel(1);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-misc.png");
    ASSERT_TRUE(ClickPageEntry(sheet, "Supervisor"));
    EXPECT_TRUE(click(CTlSuperPg::kLossLimitBox));
    // Ticking the profit limit must clear the loss limit ticked just before.
    EXPECT_TRUE(click(CTlSuperPg::kProfitLimitBox));
    EXPECT_FALSE(IsTicked(sheet, CTlSuperPg::kLossLimitBox));
    EXPECT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(sheet, CTlSuperPg::kSymbolLimit), "40"));
    EXPECT_TRUE(click(CTlSuperPg::kKeyedBox));
    auto* super = static_cast<CTlSuperPg*>(static_cast<CPropertySheet*>(sheet)->GetActivePage());
    // The tip is made from the page's present state, so it is read after the box has been ticked.
    EXPECT_EQ(super->KeyedTipText().GetLength(), 40);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-supervisor.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  EXPECT_TRUE(optionsFollowed);
  const CStationRecordFields& saved = server.GetStationRecords().at("ANN");
  EXPECT_NE(saved.Features & (1 << 20), 0) << "options trading";
  // Two bits hold the choice, so both are masked out and compared together: the second must be set
  // and the first clear.
  EXPECT_EQ(saved.Features3 & ((1 << 15) | (1 << 16)), 1 << 16) << "covered calls only";
  // The limit that lost its tick must not leave its bit behind in the request.
  EXPECT_EQ(saved.Features2 & (1 << 14), 0);
  EXPECT_NE(saved.Features4 & (1 << 21), 0);
  EXPECT_NE(saved.Features4 & (1 << 1), 0);
  EXPECT_EQ(saved.SymbolLimit, 40);
}

// Enter, the row menu and printing all work on the selection, and the test carries it from one
// step to the next: BOB is clicked first, then ANN with the right button.
TEST_F(TraderListOnScreen, EnterTheRowsMenuAndPrintingWorkOnTheList) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN", "BOB"});

  // Enter with one trader chosen opens the editor on that trader.
  ASSERT_TRUE(ClickRow(view, "BOB"));
  CString caption;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    sheet->GetWindowText(caption);
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view.GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return !caption.IsEmpty(); }));
  EXPECT_NE(caption.Find("BOB"), -1) << caption.GetString();

  // The rows' menu carries the trader commands: Delete asks about the row clicked.
  m_dialogs.ChoosePopupCommand(CTraderListView::kCmdDeleteTrader);
  m_dialogs.ExpectMessageBox(IDNO, "ANN");
  // BOB is still selected from before. The question has to name ANN, which shows that the right
  // click selects the row under it before the menu acts.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, "ANN"),
                                    Qt::RightButton));
  // The text after the check is put together only if the check fails, so asking an empty list for
  // its front is not a danger here.
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // Printing from the window's menu: the selected trader under its own heading.
  RecordingPrintService printer;
  SetPrintService(&printer);
  PrintChoice selection;
  selection.range = PrintChoice::Range::kSelection;
  m_dialogs.AnswerNextPrintDialog(selection);
  // The outcome is kept and checked two lines further down. An ASSERT here could leave the test
  // with the service still pointing at a local object.
  const bool chosen =
      screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, ID_FILE_PRINT);
  SetPrintService(nullptr);
  ASSERT_TRUE(chosen);
  const auto printed = printer.Printed();
  ASSERT_EQ(printed.size(), 1U);
  const DisplayList& page = *printed[0]->pages.at(0);
  EXPECT_TRUE(page.FindText("Selected traders"));
  EXPECT_TRUE(page.FindText("ANN desk"));
  // BOB was the selected row earlier; his absence shows that the selection moved with the right
  // click and that the range was respected.
  EXPECT_FALSE(page.FindText("BOB desk"));
  // The record does hold the password "pw", so the search would find it if the column were
  // printed.
  EXPECT_FALSE(page.FindText("pw")) << "no password is printed";
}

// The legend is a window that stays open beside the list, so the frame remembers it and brings it
// back instead of opening a second one.
TEST_F(TraderListOnScreen, ThePermissionLegendOpensOnceFromTheMenu) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  OpenList(server, {"ANN"});
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListFrame::kCmdLegend));
  CTlAttribLegendDlg* legend = m_frame->GetLegend();
  ASSERT_NE(legend, nullptr);
  // The login is a super manager's without the stop right.
  EXPECT_EQ(legend->GetList().GetItemCount(), 70);
  EXPECT_EQ(legend->GetList().GetItemText(0, 0), "A");
  // A row without a text would be a letter with no explanation.
  for (int row = 0; row < legend->GetList().GetItemCount(); ++row) {
    EXPECT_FALSE(legend->GetList().GetItemText(row, 1).IsEmpty()) << row;
  }
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, legend->GetSafeHwnd(),
                    ScreenshotFolder() / "trader-permission-legend.png");
  // A second command brings the same legend forward.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListFrame::kCmdLegend));
  // The same object and not merely an equal one: the second command must not have built a new
  // legend.
  EXPECT_EQ(m_frame->GetLegend(), legend);
  // Taken before closing, since the legend object may not be asked for its handle afterwards.
  HWND legendHwnd = legend->GetSafeHwnd();
  legend->SendMessage(WM_COMMAND, IDCANCEL, 0);
  screen_input::Settle(*m_presenter);
  EXPECT_FALSE(::IsWindow(legendHwnd));
  // The frame must forget the closed legend, or the next command would reach for a window that is
  // gone.
  EXPECT_EQ(m_frame->GetLegend(), nullptr);
}

// One visit to each of three pages, with boxes found at both ends of a table so that a shifted bit
// would be noticed.
TEST_F(TraderListOnScreen, FeedTraineeAndBillingBoxesReachTheirBits) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  CTraderListView& view = OpenList(server, {"ANN"});
  // The billing page is offered to a station started for billing.
  m_global->CmdLine.Billing = true;
  ASSERT_TRUE(ClickRow(view, "ANN"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    auto click = [&](int id) {
      return screen_input::ClickControl(*m_presenter, Control(sheet, id));
    };
    ASSERT_TRUE(ClickPageEntry(sheet, "External Quotes"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kEqpEdits[0]), "u1"));
    // Ticking every feed right keeps what was typed.
    EXPECT_TRUE(click(CTlExtQuotePg::kTickAll));
    EXPECT_TRUE(IsTicked(sheet, 2381));
    CString typed;
    // Read back after the button, to see that ticking the boxes did not load the page anew over
    // the typed name.
    CWnd::FromHandle(Control(sheet, TraderEdit::kEqpEdits[0]))->GetWindowText(typed);
    EXPECT_EQ(typed, "u1");
    Idle(sheet);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-external-quotes.png");
    ASSERT_TRUE(ClickPageEntry(sheet, "Trainee"));
    Idle(sheet);
    // Kept from before the mode is ticked: the right must be out of reach while trainee mode is
    // off.
    const bool offWhileOff = !IsEnabled(sheet, 2355);
    EXPECT_TRUE(click(CTlTraineePg::kMode));
    // The rights open in the idle pass that follows the click, not in the click itself.
    Idle(sheet);
    EXPECT_TRUE(offWhileOff);
    ASSERT_TRUE(IsEnabled(sheet, 2355));
    EXPECT_TRUE(click(2355));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-trainee-rights.png");
    ASSERT_TRUE(ClickPageEntry(sheet, "Billing"));
    // Here the id means the box on the Billing page, the active one; other pages use the same
    // number for boxes of their own.
    EXPECT_TRUE(click(1947));
    EXPECT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(sheet, CTlBillingPg::kTaxCode), "Q"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-billing.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] { return server.GetStationActions().size() == 1; }));
  const CStationRecordFields& saved = server.GetStationRecords().at("ANN");
  EXPECT_EQ(saved.EqpUserName, "u1");
  // Bits 30 of Features3 and 27 of Features4 are the two ends of the feed rights, which run over
  // more than one word.
  EXPECT_NE(saved.Features3 & (1 << 30), 0) << "the first feed right";
  EXPECT_NE(saved.Features4 & (1 << 27), 0) << "the last feed right";
  EXPECT_NE(saved.Features3 & (1 << 5), 0) << "trainee mode";
  EXPECT_NE(saved.Features3 & (1 << 25), 0) << "a trainee right";
  EXPECT_NE(saved.Features2 & (1 << 28), 0) << "billed";
  EXPECT_EQ(saved.TaxCode, 'Q');
}

// Shows the defaults from both sides: read when the page first fills, then written by the page and
// read back from the file.
TEST_F(TraderListOnScreen, ANewTradersRoutingStartsFromTheSavedDefaults) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetStationFeatures3(1 << 12);
  ListEquityDestinations(server, {"ALPH", "ARCX", "BETA"});
  OpenList(server, {"ANN"});
  const CSettingsSection section(m_global->GetLayoutFileName(), "StationManager");
  // A saved 0 is the only thing that keeps a row clear at first; BETA gets one and the other two
  // have no entry.
  section.SetInt("BETA,Equity", 0);
  std::vector<bool> ticks;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kStationEdit), "NEW"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kPasswordEdit), "pw1"));
    ASSERT_TRUE(ClickPageEntry(sheet, "Routing"));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CTlRoutingPage::kList)));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 3; }));
    // Every destination without a saved default is ticked.
    for (int row = 0; row < 3; ++row) ticks.push_back(list->GetCheck(row) != FALSE);
    // The ticks are cleared so that saving writes a 0 for destinations that had no entry before,
    // which can be told from nothing saved.
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlRoutingPage::kClearAll)));
    m_dialogs.ExpectMessageBox(IDOK, "defaults");
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlRoutingPage::kSaveDefaults)));
    // The sheet is cancelled and no trader is added, yet the defaults stay, as their button writes
    // them at once.
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, false}));
  // The shared destination's default has a key of its own.
  EXPECT_EQ(section.Int("ALPH,Equity", -1), 0);
  EXPECT_EQ(section.Int("ARCX default,Equity", -1), 0);
  // The plain key must stay unused for this destination, so the check is for its absence and not
  // for a value.
  EXPECT_FALSE(section.Has("ARCX,Equity"));
}

// Two answers cross here: the firm's destinations for the open page and the copied trader's
// record. The page must neither stay empty while the copy waits nor keep its first ticks once the
// copy is done.
TEST_F(TraderListOnScreen, TheRoutingPageOpenedWhileACopyWaitsShowsItsRowsAndTheCopiedTicks) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetStationFeatures2(1 << 16);
  server.SetStationFeatures3(1 << 12);
  ListEquityDestinations(server, {"ALPH", "ARCX", "BETA"});
  // One entry only, on the last of three rows; a new trader's defaults would tick more, so the
  // copied ticks can be told apart.
  server.SetStationRouting("ANN", {CRoutingItem("BETA", "", 'E')});
  CTraderListView& view = OpenList(server, {"ANN"});
  std::vector<bool> ticks;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kStationEdit), "DAN"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, TraderEdit::kPasswordEdit), "pw1"));
    EXPECT_TRUE(
        screen_input::TypeInto(*m_presenter, Control(sheet, CTlGeneralPage::kCopyFrom), "ANN"));
    // The server is slow with the copied trader's record: the trader looks at the routing first.
    server.HoldRequests(MsgTypes::StationListRqstMsg);
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(sheet, CTlGeneralPage::kCopyButton)));
    // Makes sure the copy really is waiting when the page is opened; without that the test would
    // only repeat the ordinary order of events.
    EXPECT_TRUE(view.IsCopyPending());
    ASSERT_TRUE(ClickPageEntry(sheet, "Routing"));
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Control(sheet, CTlRoutingPage::kList)));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() == 3; })) << "the firm's destinations";
    // The copy ends while the page shows: its ticks are the copied trader's at once.
    server.ReleaseHeldRequests();
    EXPECT_TRUE(WaitFor([&] { return !view.IsCopyPending(); }));
    // The end of the copy makes the page ask for its rows again, so rows and tick are waited for
    // together. Three rows alone would be true of the old ones too.
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() == 3 && list->GetCheck(2); }));
    for (int row = 0; row < list->GetItemCount(); ++row) ticks.push_back(list->GetCheck(row));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "trader-editor-copied-routing.png");
    EXPECT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("DAN") >= 0; }));
  // The first two rows are clear although no default was saved for them: after a copy the copied
  // routing decides, not the defaults.
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, true}));
  ASSERT_EQ(server.GetLastStationLists().routing.size(), 1u);
  EXPECT_EQ(server.GetLastStationLists().routing[0].Dest, "BETA");
}

// A manager is given groups and not single accounts, so the page has to turn accounts into groups
// and drop the repeats on both sides.
TEST_F(TraderListOnScreen, AManagerIsAssignedAccountGroupsEachOnce) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  const struct {
    const char* acct;
    const char* group;
  } kAccounts[] = {{"A1", "G1"}, {"A2", "G1"}, {"A3", "G2"}, {"A4", "G3"}, {"A5", ""}};
  std::vector<CAcctItem> accounts;
  for (const auto& row : kAccounts) {
    CAcctItem account;
    account.Acct = row.acct;
    account.GroupId = row.group;
    accounts.push_back(account);
  }
  server.SetAccounts(accounts);
  KeepStation(server, "MGR", 'M');
  // Both accounts lie in G1, so two accounts must come out as a single assigned entry.
  server.SetStationAccts("MGR", {"A1", "A2"});
  CTraderListView& view = OpenList(server, {});
  std::vector<CString> available;
  std::vector<CString> assigned;
  ASSERT_TRUE(ClickRow(view, "MGR"));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    screen_input::Settle(*m_presenter);
    ASSERT_TRUE(ClickPageEntry(sheet, "Accounts"));
    HWND assignedList = Control(sheet, CTlAssignPage::kAssigned);
    // The assigned groups come with an answer of their own, and the available list is right only
    // after G1 has been taken out of it.
    EXPECT_TRUE(WaitFor([&] { return !ListTexts(assignedList).empty(); }));
    available = ListTexts(Control(sheet, CTlAssignPage::kAvailable));
    assigned = ListTexts(assignedList);
    EXPECT_TRUE(
        screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd,
                                              CTraderListView::kCmdEditTrader));
  // The handler has filled both lists by the time the editor is closed, so they can be compared
  // after this.
  ASSERT_TRUE(WaitFor([&] { return !view.IsEditorOpen(); }));
  // Its two accounts share one group; an account in no group offers nothing.
  EXPECT_EQ(assigned, std::vector<CString>{"G1"});
  EXPECT_EQ(available, (std::vector<CString>{"G2", "G3"}));
}

}  // namespace
