// The news window in a logged-in station against the loopback quote server, worked through the
// presenter: opened from the main window's menu, a symbol typed into its box, the day's
// headlines listed newest first, pushed ones arriving on top, a story opened with a double click
// and its web link clicked.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/market/news/NewsSettingsDlg.h"
#include "manager/market/news/NewsWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Shell.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// A logged-in station whose shell service only records what it is asked to open, so a test can
// click a link and then read the request.
class NewsWindowOnScreen : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    SetShellService(&m_shell);
  }
  void TearDown() override {
    // The service has to be taken back before the fixture goes, because m_shell is a member and
    // the registered pointer would outlive it.
    SetShellService(nullptr);
    SessionOnScreen::TearDown();
  }

  // Opens the window from the main window's menu, as the trader does.
  CNewsFrame* OpenFromMenu() {
    // Null when the command could not be chosen, so the callers assert on the result before using
    // it.
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32858)) {
      return nullptr;
    }
    // Choosing a command does not hand back the window, so the frame is looked up by its kind. The
    // cast gives null if no such frame is found.
    return dynamic_cast<CNewsFrame*>(m_global->FindFrameOfKind(CNewsFrame::kKind));
  }

  // The screen point of a character of the story pane's text.
  CPoint StoryPoint(CNewsArticleView& story, int character) {
    // The message packs the character's client position into one value. The small offsets move the
    // point from the character's corner onto the character itself, so that a click there hits it.
    // The index counts characters as the pane does, not bytes.
    const LRESULT at = story.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(character), 0);
    CPoint point(GET_X_LPARAM(at) + 2, GET_Y_LPARAM(at) + 4);
    story.ClientToScreen(&point);
    return point;
  }

  // A news window of `symbol` opened as the program opens one, moved into sight.
  CNewsFrame* OpenInSight(const char* symbol) {
    // Opening with a symbol asks for its headlines at once, so tests that are not about the symbol
    // box start here. A null frame is passed on for the test to assert.
    auto* frame = dynamic_cast<CNewsFrame*>(m_global->OpenNewsWindow(symbol));
    if (frame) frame->MoveWindow(CRect(40, 240, 700, 700));
    return frame;
  }

  RecordingShellService m_shell;
};

// One window is followed from opening to closing, and each part builds on the rows and stories the
// part before has left. The number of recorded shell requests also runs on through the test.
TEST_F(NewsWindowOnScreen, ATypedSymbolsHeadlinesAndAStoryWithItsLink) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  // The main window ends at 220, so a news window from 240 down keeps both clear for clicks.
  frame->MoveWindow(CRect(40, 240, 700, 700));
  ASSERT_NE(frame->GetHeadlineView(), nullptr);
  ASSERT_NE(frame->GetArticleView(), nullptr);
  // Lets pending work finish first, so that a request made too early would show in the count.
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(frame->GetHeadlineView()->GetItemCount(), 0) << "nothing asked for yet";

  HWND box = frame->GetFilterBar()->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "IBM"));
  // Typing alone does not choose the symbol; the Return key commits the text of the box.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  // The answer comes through the quote server, so the rows are waited for and not checked at once.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 3; }));
  EXPECT_EQ(frame->GetCurrentSymbol(), "IBM");
  // Newest first: the server's three headlines stand 09:30, 09:31 and 09:32.
  EXPECT_EQ(list.RowAt(0)->headline, "IBM raises its dividend");
  EXPECT_EQ(list.RowAt(2)->headline, "IBM opens higher");
  EXPECT_EQ(list.CellText(0, list.ColumnIndexOf(CNewsHeadlineView::kServiceColumn)), "DJ");

  // A new headline about the symbol goes on top; one about another symbol does not come.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("-NEWS-"); }));
  // MSFT goes first on purpose. When the IBM headline behind it has arrived, the MSFT one has had
  // its turn, so a count that stays at four shows it was left out. Both are pushed only after the
  // "-NEWS-" key is registered, since an earlier push might not reach the window.
  m_quoteServer->PushHeadline("MSFT", "MSFT ships an update");
  m_quoteServer->PushHeadline("IBM", "IBM wins a contract");
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 4; }));
  Advance(100);
  EXPECT_EQ(list.RowAt(0)->headline, "IBM wins a contract");
  EXPECT_EQ(list.GetItemCount(), 4);

  // A double click on the oldest headline brings its story, headline bold, link detected.
  CListCtrl& items = list.GetListCtrl();
  CRect line;
  // Row 3 is the last of four: the pushed headline has moved the oldest one down from row 2. The
  // rectangle covers the whole row in client coordinates, hence the conversion before the click.
  ASSERT_TRUE(items.GetItemRect(3, &line, LVIR_BOUNDS));
  list.ClientToScreen(&line);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, list.GetSafeHwnd(),
                                          CPoint(line.left + 150, line.CenterPoint().y)));
  CNewsArticleView& story = *frame->GetArticleView();
  // The story has to be fetched after the double click. Waiting for its address makes sure the
  // whole text is there before its parts are checked.
  ASSERT_TRUE(WaitFor([&] { return story.GetText().Find("https://example.com/IBM") >= 0; }));
  const CString text = story.GetText();
  EXPECT_GE(text.Find("IBM-1"), 0) << "the header names the story's number";
  EXPECT_GE(text.Find("Z\xC3\xBC"
                      "rich"),
            0)
      << "UTF-8 kept";
  EXPECT_GT(story.GetBoldEnd(), 0);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "news-story.png");

  // Clicking the address hands it to the shell; the full stop after it is not part of it.
  const int at = NewsPaneLength(text, text.Find("https://"));
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, story.GetSafeHwnd(), StoryPoint(story, at + 3)));
  // Exactly one request also shows that the double click on the headline launched nothing.
  ASSERT_EQ(m_shell.Requests().size(), 1u);
  EXPECT_EQ(m_shell.Requests()[0].file, "https://example.com/IBM");

  // A story's other links: a "www." address opens as a web address; mail and ftp links, which
  // the pane marks as links too, launch nothing.
  CNewsStoryRplyMsg other;
  other.Service = "DJ";
  other.SeqNo = "IBM-9";
  other.Text = "Links www.example.org/ibm mailto:desk@example.org ftp://example.org/f";
  // The story is handed straight to the pane, without a request to the server, so the test decides
  // which links it holds.
  story.ShowStory(other);
  screen_input::Settle(*m_presenter);
  const CString shown = story.GetText();
  for (const char* link : {"mailto:", "ftp://", "www."}) {
    const int character = NewsPaneLength(shown, shown.Find(link));
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, story.GetSafeHwnd(), StoryPoint(story, character + 2)));
  }
  ASSERT_EQ(m_shell.Requests().size(), 2u);
  EXPECT_EQ(m_shell.Requests()[1].file, "http://www.example.org/ibm");
  EXPECT_TRUE(m_shell.Requests()[1].isLink);

  // A layout save keeps the symbol under the window's number; closing by hand leaves the
  // window's settings to the next new window, without its symbol.
  frame->SaveInstance(2);
  EXPECT_EQ(CSettingsSection(m_global->GetLayoutFileName(), "News-2").Text("Symbol"), "IBM");
  frame->SendMessage(WM_CLOSE);
  // "News-0" holds what a window closed by hand leaves for the next new one. The symbol belongs to
  // the one window and is not passed on.
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "News-0");
  EXPECT_TRUE(defaults.Has("ShowBothPanes"));
  EXPECT_FALSE(defaults.Has("Symbol"));
}

// With the story pane beside the list, a single click on a headline shows its story, told at the
// time and under the headline the list shows: listed and pushed headlines alike.
TEST_F(NewsWindowOnScreen, AClickOnAHeadlineShowsItsStoryAtTheHeadlinesTime) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 700, 700));
  // The test depends on this layout: the single click below is to fill a story pane that is
  // already in view.
  ASSERT_TRUE(frame->ShowsBothPanes());
  HWND box = frame->GetFilterBar()->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "IBM"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 3; }));
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("-NEWS-"); }));
  m_quoteServer->PushHeadline("IBM", "IBM wins a contract");
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 4; }));

  CNewsArticleView& story = *frame->GetArticleView();
  const int timeColumn = list.ColumnIndexOf(CNewsHeadlineView::kTimeColumn);
  // After the push, row 0 is the pushed headline and rows 1 to 3 are the listed ones, so 2 and 0
  // try one of each kind.
  for (int item : {2, 0}) {
    const CString headline = list.RowAt(item)->headline;
    SCOPED_TRACE(headline.Str());
    CRect line;
    ASSERT_TRUE(list.GetListCtrl().GetItemRect(item, &line, LVIR_BOUNDS));
    list.ClientToScreen(&line);
    // Keeps the clicks apart in time, so that the second is not taken with the first for a double
    // click.
    Advance(1000);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetSafeHwnd(),
                                      CPoint(line.left + 150, line.CenterPoint().y)));
    ASSERT_TRUE(WaitFor([&] { return story.GetText().Find(headline) >= 0; }))
        << "the click showed no story of the headline";
    const CString text = story.GetText();
    // Position 0 means the story text starts with the very time shown in the list's time column.
    EXPECT_EQ(text.Find(list.CellText(item, timeColumn)), 0)
        << "story told at " << text.Left(16).Str() << ", its headline at "
        << list.CellText(item, timeColumn).Str();
    // Being before the separator puts the headline in the head of the story and not merely
    // somewhere in its body.
    EXPECT_LT(text.Find(headline), text.Find("---")) << "the headline heads the story";
  }
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "news-story-of-a-click.png");
}

TEST_F(NewsWindowOnScreen, SeveralSymbolsTakeTheHeadlinesOfEachSymbolOfTheSet) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 700, 700));
  // Several symbols is a mode of the window, chosen from its menu. It has to be on before the add
  // and remove buttons are used to build the set.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CNewsFrame::kCmdMultiSymbol));
  ASSERT_TRUE(frame->IsSeveralSymbols());
  CNewsFilterBar& bar = *frame->GetFilterBar();
  HWND box = bar.SymbolBox().GetEdit().GetSafeHwnd();
  for (const char* symbol : {"IBM", "MSFT"}) {
    // Replaces the text, because the box may still hold the symbol added before.
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box, symbol));
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, bar.GetDlgItem(CNewsFilterBar::kAddButton)->GetSafeHwnd()));
  }
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  // The server has three headlines for each symbol, so two symbols make six rows.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 6; }));
  EXPECT_EQ(frame->GetSymbolSet(), (std::vector<CString>{"IBM", "MSFT"}));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "news-several.png");

  // Removing a symbol takes its rows; the set is kept with the window's layout.
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box, "IBM"));
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, bar.GetDlgItem(CNewsFilterBar::kRemoveButton)->GetSafeHwnd()));
  // Checked without waiting: the rows go as part of the removal itself, and no new answer from the
  // server is needed. Six less IBM's three leaves three.
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.RowAt(0)->keys, (std::vector<CString>{"MSFT"}));
  // The symbol list: IBM again from its edit, then MSFT removed; a listed symbol is refused.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    auto* entries = static_cast<CListBox*>(dialog->GetDlgItem(CSymbolListDlg::kList));
    ASSERT_EQ(entries->GetCount(), 1);
    // Typed in lower case, yet the set read after the dialog holds "IBM".
    ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(CSymbolListDlg::kSymbol), "ibm"));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kAdd)));
    // The expected box has to be announced before the click that brings it up. Nothing is typed
    // again: the second click on Add offers the symbol still in the edit, which is now listed.
    m_dialogs.ExpectMessageBox(IDOK, "already");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kAdd)));
    ASSERT_EQ(entries->GetCount(), 2);
    CRect first;
    // Entry 0 is MSFT, the only one listed when the dialog opened. The click selects it, and
    // Remove then takes the selected entry.
    entries->GetItemRect(0, &first);
    entries->ClientToScreen(&first);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, entries->GetSafeHwnd(), first.CenterPoint()));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kRemove)));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "news-symbols.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CNewsFrame::kCmdSymbolList));
  EXPECT_EQ(frame->GetSymbolSet(), (std::vector<CString>{"IBM"}));
  // The count alone would prove nothing, since MSFT's rows were three as well. Only the key of the
  // first row tells that IBM's headlines have replaced them.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 3 && list.RowAt(0)->keys[0] == "IBM"; }));
  frame->SaveInstance(4);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "News-4");
  // The comma after the only symbol is part of the stored form; the list reader drops a symbol
  // without one.
  EXPECT_EQ(saved.Text("SymbolList"), "IBM,");
  EXPECT_EQ(saved.Int("MultiSym", 0), 1);
  frame->SendMessage(WM_CLOSE);
}

TEST_F(NewsWindowOnScreen, AHiddenServiceLeavesTheListWhenTheSettingsAreTaken) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenInSight("IBM");
  ASSERT_NE(frame, nullptr);
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  // Two of the three headlines come from DJ and one from RT, which is the service hidden below.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 3; }));

  // The settings' services: "rt" added and hidden; "RT" again is refused.
  const auto control = [](CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
  // The handlers are nested as the dialogs are: the services dialog opens from a button of the
  // settings dialog, so its steps are set while the settings dialog is already up.
  m_dialogs.OnNextDialog([&](CWnd* settings) {
    m_dialogs.OnNextDialog([&](CWnd* services) {
      // Makes the list one of services to hide. Without this click, the listed RT would be the
      // service to show.
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter,
                                             control(services, CNewsServicesDlg::kHideListed)));
      ASSERT_TRUE(
          screen_input::TypeInto(*m_presenter, control(services, CNewsServicesDlg::kCode), "rt"));
      ASSERT_TRUE(
          screen_input::ClickControl(*m_presenter, control(services, CNewsServicesDlg::kAdd)));
      // The code is still in the edit as "rt". It is refused because the list holds it in upper
      // case and the comparison ignores case.
      m_dialogs.ExpectMessageBox(IDOK, "already");
      ASSERT_TRUE(
          screen_input::ClickControl(*m_presenter, control(services, CNewsServicesDlg::kAdd)));
      CheckedScreenshot(*m_presenter, services->GetSafeHwnd(),
                        ScreenshotFolder() / "news-services.png");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(services, IDOK)));
    });
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(settings, CNewsSettingsDlg::kServices)));
    CheckedScreenshot(*m_presenter, settings->GetSafeHwnd(),
                      ScreenshotFolder() / "news-settings.png");
    // Both dialogs have to be closed with OK: the inner one passes its list to the settings, and
    // the outer one applies the settings to the window.
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(settings, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CNewsFrame::kCmdSettings));
  EXPECT_EQ(frame->GetServiceFilter().services, (std::vector<CString>{"RT"}));
  EXPECT_TRUE(frame->GetServiceFilter().hide);
  // Asked for again: the RT headline is not among them.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 2; }));
  // Two rows could also be one DJ and one RT, so the service of each is checked.
  for (int item = 0; item < 2; ++item) EXPECT_EQ(list.RowAt(item)->service, "DJ");
  frame->SaveInstance(3);
  EXPECT_EQ(CSettingsSection(m_global->GetLayoutFileName(), "News-3").Text("ServicesFilter"), "RT");
  frame->SendMessage(WM_CLOSE);
}

}  // namespace

namespace {

TEST_F(NewsWindowOnScreen, TheFirstWindowOfAnEmptyLayoutTakesTheLastClosedWindowsSettings) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection defaults(layout, "News-0");
  // Written by hand in place of a real closed window, and before the news window opens, as the
  // settings are read on opening.
  defaults.SetText("NewsBack", "1 2 3");
  defaults.SetText("NewsColumns", "1 0 2 3 4");
  // A precondition of the test: with entries of its own, the section would not count as the empty
  // layout meant here.
  ASSERT_TRUE(CSettingsSection(layout, "News-1").Entries().empty());

  // The layout's first news window is restored.
  ASSERT_TRUE(m_global->OpenWindowOfKind(CNewsFrame::kKind));
  auto* frame = dynamic_cast<CNewsFrame*>(m_global->FindFrameOfKind(CNewsFrame::kKind));
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetSection(), "News-1");
  // The defaults are found in the window's own section now, not only in "News-0".
  EXPECT_EQ(CSettingsSection(layout, "News-1").Text("NewsBack"), "1 2 3");
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  EXPECT_EQ(list.BackColour(), RGB(1, 2, 3));
  // The headings come in the order the closed window left them.
  std::array<int, 8> order{};
  const int count = list.GetHeader().GetItemCount();
  ASSERT_GE(count, CNewsHeadlineView::kColumnCount);
  // The control reports, for each place on screen from the left, the index of the column shown
  // there. ColumnIdAt turns that index into the window's own column id.
  list.GetListCtrl().GetColumnOrderArray(order.data(), count);
  std::vector<int> ids;
  for (int place = 0; place < count; ++place) {
    const int id = list.ColumnIdAt(order[static_cast<std::size_t>(place)]);
    // Columns without an id of their own give a negative number and are left out, so only the five
    // headline columns are compared.
    if (id >= 0) ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 0, 2, 3, 4}));
  // Saved under another number, the order must come out as it went in, which shows the window took
  // it over and did not merely leave the stored text alone.
  frame->SaveInstance(2);
  EXPECT_EQ(CSettingsSection(layout, "News-2").Text("NewsColumns"), "1 0 2 3 4");
  frame->SendMessage(WM_CLOSE);
}

TEST_F(NewsWindowOnScreen, TheSettingsHideAndShowHeadlineColumns) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenInSight("IBM");
  ASSERT_NE(frame, nullptr);
  CNewsHeadlineView& list = *frame->GetHeadlineView();
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() > 0; }));
  // Asks by column id, because the control's index for a column need not be the same number.
  const auto width = [&](int id) {
    return list.GetListCtrl().GetColumnWidth(list.ColumnIndexOf(id));
  };
  // A click on an entry's box ticks it off or on.
  const auto clickEntry = [&](CWnd* dialog, int entry) {
    auto* columns = static_cast<CCheckListBox*>(dialog->GetDlgItem(CNewsSettingsDlg::kColumnList));
    CRect item;
    columns->GetItemRect(entry, &item);
    // The item rectangle is relative to the list box, so the list's origin is added to get the
    // point to click. Five pixels in from the left edge lies on the tick box and not on the text.
    const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, dialog->GetSafeHwnd(),
                              CPoint(origin.x + item.left + 5, origin.y + item.CenterPoint().y)));
  };
  const auto runSettings = [&](const std::function<void(CWnd*, CCheckListBox&)>& steps) {
    // An assertion inside the steps is seen only if they run. Without this flag, a settings dialog
    // that never opened would let the test go on as if its checks had passed.
    bool ran = false;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      ran = true;
      auto* columns =
          static_cast<CCheckListBox*>(dialog->GetDlgItem(CNewsSettingsDlg::kColumnList));
      ASSERT_NE(columns, nullptr);
      steps(dialog, *columns);
      ASSERT_TRUE(
          screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                                CNewsFrame::kCmdSettings));
    EXPECT_TRUE(ran);
  };

  runSettings([&](CWnd* dialog, CCheckListBox& columns) {
    ASSERT_EQ(columns.GetCount(), CNewsHeadlineView::kColumnCount);
    // Entries stand in the order of the column ids, so an id serves as an entry's index. The
    // headline column is disabled because it cannot be hidden.
    EXPECT_FALSE(columns.IsEnabled(CNewsHeadlineView::kHeadlineColumn));
    EXPECT_EQ(columns.GetCheck(CNewsHeadlineView::kSeqColumn), 1);
    clickEntry(dialog, CNewsHeadlineView::kSeqColumn);
    // Clicked on purpose although disabled: the tick must survive it.
    clickEntry(dialog, CNewsHeadlineView::kHeadlineColumn);
    EXPECT_EQ(columns.GetCheck(CNewsHeadlineView::kSeqColumn), 0);
    EXPECT_EQ(columns.GetCheck(CNewsHeadlineView::kHeadlineColumn), 1) << "it stays";
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "news-columns.png");
  });
  // A hidden column stays in the control with a width of 0, so the other columns keep their
  // indexes.
  EXPECT_EQ(width(CNewsHeadlineView::kSeqColumn), 0);
  EXPECT_GT(width(CNewsHeadlineView::kHeadlineColumn), 0);
  frame->SaveInstance(5);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "News-5");
  std::array<int, CNewsHeadlineView::kColumnCount> widths{};
  // All five widths are stored, the hidden one as 0, and each stands at the place of its column
  // id.
  ASSERT_EQ(saved.IntList("NewsWidths", "", widths.data(), CNewsHeadlineView::kColumnCount),
            CNewsHeadlineView::kColumnCount);
  EXPECT_EQ(widths[CNewsHeadlineView::kSeqColumn], 0);

  // Shown again, it comes back at a width to read.
  runSettings([&](CWnd* dialog, CCheckListBox& columns) {
    // The dialog opened again reads the column as hidden, which shows that its ticks come from the
    // window's present state.
    EXPECT_EQ(columns.GetCheck(CNewsHeadlineView::kSeqColumn), 0);
    clickEntry(dialog, CNewsHeadlineView::kSeqColumn);
  });
  // The stored 0 is not taken as the width to return to; the column gets 70 instead.
  EXPECT_EQ(width(CNewsHeadlineView::kSeqColumn), 70);
  frame->SendMessage(WM_CLOSE);
}

TEST_F(NewsWindowOnScreen, ASymbolDroppedOnTheHeadlinesBecomesTheWindowsSymbol) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenInSight("IBM");
  ASSERT_NE(frame, nullptr);
  screen_input::Settle(*m_presenter);
  ASSERT_EQ(frame->GetCurrentSymbol(), "IBM");
  // Dropped as another window drags a symbol: in the middle of the headline list.
  CDragAndDropInfo drag;
  // Only the symbol is set. With no second text in the drag, the symbol itself is what the window
  // takes.
  drag.Symbols.AddTail("MSFT");
  EXPECT_TRUE(screen_input::DropText(*m_presenter, frame->GetHeadlineView()->GetSafeHwnd(),
                                     QString::fromUtf8(drag.IncodeFixString().GetString())));
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(frame->GetCurrentSymbol(), "MSFT");
  // The box in the filter bar has to follow the window's symbol, or it would still show IBM above
  // MSFT's headlines.
  EXPECT_EQ(frame->GetFilterBar()->GetSymbolText(), "MSFT");
  frame->SendMessage(WM_CLOSE);
}

TEST_F(NewsWindowOnScreen, TheHeadlineAndStoryFontsComeFromTheSettingsAndStayThere) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "News-0");
  // The text starts with the face, the size in points, then 1 or 0 for bold and for italic. It is
  // written before the window opens, because the fonts are read on opening.
  defaults.SetText("NewsFont", "Courier New,12,1,0,0,0,0,0,0,0,0,0,0,0");
  defaults.SetText("PrevFont", "Times New Roman,14,0,1,0,0,0,0,0,0,0,0,0,0");
  CNewsFrame* frame = OpenInSight("IBM");
  ASSERT_NE(frame, nullptr);
  // Returns the face and leaves the full description in lf for the caller. A pane without a font
  // gives an empty name, which fails the comparison.
  const auto faceOf = [](CWnd* pane, LOGFONT& lf) {
    CFont* font = pane->GetFont();
    return font && font->GetLogFont(&lf) ? CString(lf.lfFaceName) : CString();
  };
  LOGFONT lf{};
  EXPECT_EQ(faceOf(frame->GetHeadlineView(), lf), "Courier New");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(faceOf(frame->GetArticleView(), lf), "Times New Roman");
  // By now lf describes the story pane's font, as the call just above has filled it again. The
  // weight was checked before that call for the same reason.
  EXPECT_TRUE(lf.lfItalic);
  frame->SaveInstance(6);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "News-6");
  // Seventeen characters reach just past the bold flag: 11 for the face, 2 for the size, 1 for the
  // flag and 3 commas.
  EXPECT_EQ(saved.Text("NewsFont").Left(17), "Courier New,12,1,");
  EXPECT_EQ(saved.Text("PrevFont").Left(21), "Times New Roman,14,0,");
  frame->SendMessage(WM_CLOSE);
}

TEST_F(NewsWindowOnScreen, TheTraderPicksTheHeadlineAndStoryFontsInTheSettings) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CNewsFrame* frame = OpenInSight("IBM");
  ASSERT_NE(frame, nullptr);
  // Builds the answer of a font dialog. A negative height gives the character height in pixels: at
  // 96 pixels to the inch, 16 are 16 * 72 / 96 = 12 points, and 20 are 15 points.
  const auto pick = [](const char* face, LONG height, LONG weight, BYTE italic) {
    LOGFONT lf{};
    // The face name is a fixed array, so the copy is bounded by its size and always ends with a
    // null character.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    return lf;
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto description = [&](UINT id) {
      CString text;
      dialog->GetDlgItemText(static_cast<int>(id), text);
      return text;
    };
    const UINT* buttons = CNewsSettingsDlg::kFontButtons;
    const UINT* texts = CNewsSettingsDlg::kFontTexts;
    EXPECT_FALSE(description(texts[SNewsSettings::kHeadlineFont]).IsEmpty());
    // The answer has to be ready before the button is clicked, since the font dialog opens within
    // the click. The last number is the size in tenths of a point, so 120 is read as 12 pt.
    m_dialogs.AnswerNextFontDialog(pick("Courier New", -16, FW_BOLD, 0), 120);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(static_cast<int>(buttons[SNewsSettings::kHeadlineFont]))
                          ->GetSafeHwnd()));
    m_dialogs.AnswerNextFontDialog(pick("Times New Roman", -20, FW_NORMAL, 1), 150);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter,
        dialog->GetDlgItem(static_cast<int>(buttons[SNewsSettings::kStoryFont]))->GetSafeHwnd()));
    // Both texts are read after the second pick, so this also shows that choosing the story font
    // left the headline font alone.
    EXPECT_EQ(description(texts[SNewsSettings::kHeadlineFont]), "Courier New, 12 pt, bold");
    EXPECT_EQ(description(texts[SNewsSettings::kStoryFont]), "Times New Roman, 15 pt, italic");
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "news-fonts.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CNewsFrame::kCmdSettings));
  const auto shown = [](CWnd* pane) {
    LOGFONT lf{};
    // Without a font the structure stays zeroed, and the comparison of the face fails on an empty
    // name.
    if (CFont* font = pane->GetFont()) font->GetLogFont(&lf);
    return lf;
  };
  LOGFONT lf = shown(frame->GetHeadlineView());
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  lf = shown(frame->GetArticleView());
  EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
  EXPECT_TRUE(lf.lfItalic);
  frame->SaveInstance(7);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "News-7");
  EXPECT_EQ(saved.Text("NewsFont").Left(17), "Courier New,12,1,");
  // The 150 tenths picked for the story font are stored as 15 points, in the same form that a
  // window reads when it opens.
  EXPECT_EQ(saved.Text("PrevFont").Left(21), "Times New Roman,15,0,");
  frame->SendMessage(WM_CLOSE);
}

}  // namespace
