// The feed reader in a logged-in station, worked through the presenter: opened from the main
// window's menu with the channels of its store, refreshed from the loopback feed server without
// bringing back a deleted item, an item read by moving off it, a feed added by its address in
// the channel manager, and the store written when the window closes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/services/Shell.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"
#include "tools/FeedServer.h"

namespace {

constexpr UINT kCmdOpenFeedReader = 33373;

// Fixture that serves two demo feeds from a loopback server and replaces the shell service with
// one that records its requests, so that the tests can count fetches and opened links. Each test
// then opens the reader over a store it writes itself.
class RssFeedOnScreen : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    SetShellService(&m_shell);
    // A fatal failure in SetUp keeps the test body from running, so no test works against a server
    // that did not start.
    ASSERT_TRUE(m_feeds.Start());
    m_feeds.Serve("/markets.xml", CFeedServer::DemoRss("Markets", 3, "markets"));
    m_feeds.Serve("/economy.xml", CFeedServer::DemoRss("Economy", 2, "economy"));
  }
  void TearDown() override {
    // The service was registered by the address of a member, so the registration has to go before
    // the fixture is destroyed.
    SetShellService(nullptr);
    SessionOnScreen::TearDown();
    // The server stops last, after the base has torn the session down, so it can still answer
    // until then.
    m_feeds.Stop();
  }

  // A store holding the markets channel: its first item read, its second deleted today.
  void WriteStore() {
    // Both items carry the day of the fixture's clock, so the test does not depend on the date at
    // which it runs.
    const std::string today = FormatLocalTime(m_clock.Now(), "%m/%d/%Y");
    // The stream is a temporary that closes at the end of this statement, so the whole store is on
    // disk when the method returns. The links are the ones the demo feed gives its first two
    // stories. The deleted item has no title or date left, which leaves its link as the only thing
    // to know it by.
    std::ofstream(Folder() / "rss.xml")
        << "<rss>\n\t<channel>\n\t\t<title>Markets</title>\n\t\t<link>"
        << m_feeds.Url("/markets.xml") << "</link>\n\t\t<description/>"
        << "\n\t\t<item timeAdded=\"" << today << "\" read=\"true\" deleted=\"false\">"
        << "\n\t\t\t<title>markets story 1</title>\n\t\t\t<description>Old</description>"
        << "\n\t\t\t<link>https://example.com/markets/1</link>"
        << "\n\t\t\t<pubDate>Tue, 10 Jun 2003 04:01:00 GMT</pubDate></item>"
        << "\n\t\t<item timeAdded=\"" << today << "\" read=\"true\" deleted=\"true\">"
        << "\n\t\t\t<title/>\n\t\t\t<description/>\n\t\t\t<link>https://example.com/markets/2</"
           "link>"
        << "\n\t\t\t<pubDate/></item></channel>\n</rss>";
  }

  // Chooses the command in the main window's menu, then looks the frame up by its kind. The result
  // is null when the command could not be chosen, when no such frame exists, or when the frame
  // found is of another class, so callers have to check it.
  CRssFeedFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenFeedReader)) {
      return nullptr;
    }
    return dynamic_cast<CRssFeedFrame*>(m_global->FindFrameOfKind(CRssFeedFrame::kKind));
  }

  // Logged in, the reader opened from the menu over the store and placed on the screen.
  CRssFeedFrame* OpenWithStore() {
    // The store has to be written before the reader opens, because the tests expect its channel to
    // be there from the start.
    WriteStore();
    if (!LogInMainWindow(CRect(20, 20, 700, 220))) return nullptr;
    CRssFeedFrame* frame = OpenFromMenu();
    // The main window ends at y 220 and the reader starts at y 240, so neither covers the other
    // and clicks at screen points reach the window they are meant for.
    if (frame) frame->MoveWindow(CRect(40, 240, 900, 760));
    return frame;
  }

  // Gives a screen point in the row, 150 pixels from its left edge and halfway down: a row whose
  // left edge is at x 50 on the screen is clicked at x 200. A fatal assertion needs a void
  // function, so a failed lookup is only noted here and the method still returns a point.
  CPoint RowPoint(CRssFeedListView& list, int row) {
    CRect line;
    EXPECT_TRUE(list.GetListCtrl().GetItemRect(row, &line, LVIR_BOUNDS));
    list.ClientToScreen(&line);
    return CPoint(line.left + 150, line.CenterPoint().y);
  }

  // Finds an item by its link, so that the tests need not assume a sort order. The result is -1
  // when no row has the link, which the tests also use to prove that an item is absent.
  int RowOf(CRssFeedListView& list, const char* link) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (list.ItemAt(row)->link == link) return row;
    }
    return -1;
  }

  CFeedServer m_feeds;
  RecordingShellService m_shell;
};

// One long scenario whose steps build on each other: the fetch and shell request counts checked
// later include what earlier steps caused, so a step added or moved changes those numbers.
TEST_F(RssFeedOnScreen, StoredChannelsAreRefreshedReadAndAddedTo) {
  CRssFeedFrame* frame = OpenWithStore();
  ASSERT_NE(frame, nullptr);
  CRssFeedTreeView& tree = *frame->GetTreeView();
  CRssFeedListView& list = *frame->GetListView();

  // The refresh brings the third story; the deleted second one stays away.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 2; }));
  // The feed sends three stories and the store marks the second as deleted, so the two rows are
  // stories 1 and 3.
  EXPECT_EQ(RowOf(list, "https://example.com/markets/2"), -1);
  const int fresh = RowOf(list, "https://example.com/markets/3");
  // The row is used as an index from here on, so a missing story has to end the test.
  ASSERT_GE(fresh, 0);
  EXPECT_FALSE(list.ItemAt(fresh)->read);
  CTreeCtrl& channels = tree.GetTreeCtrl();
  // The number counts unread stories: story 1 was stored as read, which leaves only story 3.
  EXPECT_EQ(channels.GetItemText(channels.GetRootItem()), "All Channels (1)");
  EXPECT_EQ(list.CellText(fresh, CRssFeedListView::kChannelColumn), "Markets");
  EXPECT_EQ(list.CellText(fresh, CRssFeedListView::kDescriptionColumn), "");
  EXPECT_EQ(list.CellText(fresh, CRssFeedListView::kDateColumn), "06/10/2003");

  // Clicking the new story shows it on the page; moving to the other one reads it.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetSafeHwnd(), RowPoint(list, fresh)));
  ASSERT_TRUE(WaitFor([&] { return frame->GetPageView()->GetText().Find("markets story 3") >= 0; }));
  EXPECT_GE(frame->GetPageView()->GetText().Find("told at length"), 0);
  EXPECT_EQ(frame->GetPageView()->GetText().Find("<p>"), -1) << "markup shows as text only";
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "feed-reader.png");
  // With exactly two rows, 1 - fresh is the other one: row 1 gives 0 and row 0 gives 1.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetSafeHwnd(), RowPoint(list, 1 - fresh)));
  EXPECT_TRUE(list.ItemAt(fresh)->read);
  // With nothing unread the number goes altogether; it does not become "(0)".
  EXPECT_EQ(channels.GetItemText(channels.GetRootItem()), "All Channels");

  // The open command hands a web link to the desktop.
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, list.GetSafeHwnd(), RowPoint(list, fresh)));
  // The size is asserted fatally because the next line reads the first element.
  ASSERT_EQ(m_shell.Requests().size(), 1u);
  EXPECT_EQ(m_shell.Requests()[0].file, "https://example.com/markets/3");

  // A feed added by its address in the channel manager is fetched at once.
  const std::string economy = m_feeds.Url("/economy.xml");
  // Handlers are queued before the action that opens their dialog. This one runs while the menu
  // command further down has the manager open, and the add dialog's handler inside it is in turn
  // queued before the click on Add. A fatal assertion in a handler leaves only that handler, not
  // the test.
  m_dialogs.OnNextDialog([&](CWnd* manager) {
    const auto control = [&](CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    m_dialogs.OnNextDialog([&](CWnd* add) {
      ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(add, CRssFeedAddDlg::kAddress),
                                         economy.c_str()));
      CheckedScreenshot(*m_presenter, add->GetSafeHwnd(), ScreenshotFolder() / "feed-add.png");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(add, IDOK)));
    });
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(manager, CRssFeedManageDlg::kAdd)));
    auto* rows = static_cast<CListCtrl*>(manager->GetDlgItem(CRssFeedManageDlg::kList));
    // The rows are counted right after the click without waiting, so the add, fetch included, has
    // to be complete when the click returns. The two rows are Markets and Economy.
    EXPECT_EQ(rows->GetItemCount(), 2);
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, manager->GetSafeHwnd(), ScreenshotFolder() / "feed-manage.png");
    // The same address again is not fetched twice.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(add, CRssFeedAddDlg::kAddress),
                                         economy.c_str()));
      // The message box comes up during the click on OK, so it has to be expected beforehand.
      m_dialogs.ExpectMessageBox(IDOK, "already");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(add, IDOK)));
    });
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(manager, CRssFeedManageDlg::kAdd)));
    EXPECT_EQ(rows->GetItemCount(), 2);
    // Leaving the manager with Cancel does not undo the add: the channel is looked for, and found,
    // after the dialog has closed.
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(manager, IDCANCEL)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdManage));
  EXPECT_TRUE(frame->Channels().contains(economy.c_str()));
  // Opening the reader fetched the markets feed and the first add fetched the economy feed. Had
  // the repeated address been fetched as well, there would be three requests.
  EXPECT_EQ(m_feeds.Requests().size(), 2u) << "one refresh, one add";

  // Only web links open; the trader is told why another does not.
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "/relative/story"}) {
    // Each link needs an expected box of its own, so three refusals mean three boxes.
    m_dialogs.ExpectMessageBox(IDOK, "web links");
    EXPECT_FALSE(OpenFeedLink(frame, link)) << link;
  }
  // The one request is still the double click from before; none of the refused links reached the
  // shell.
  EXPECT_EQ(m_shell.Requests().size(), 1u);
  // A description's scripts and pictures never reach the page; its text and links do.
  CRssFeedItem hostile("Hostile", "<script>alert('x')</script><img src=\"http://h/p.png\">Said "
                       "<a href=\"https://example.com/more\">more</a>",
                       "https://example.com/h", "", "", 0, "", 0, false, false);
  // The item is handed to the page directly and belongs to no channel, so this step tests the
  // page's handling of markup apart from fetching and storing.
  frame->GetPageView()->ShowItem(&hostile, RGB(0, 0, 0), RGB(255, 255, 255));
  const CString page = frame->GetPageView()->GetText();
  // The word stands between the script tags, so it is not enough to strip the tags: the script's
  // content has to go with them.
  EXPECT_EQ(page.Find("alert"), -1);
  EXPECT_EQ(page.Find("p.png"), -1);
  // The link's tag disappears but its text stays in line, so "Said " and "more" read as "Said
  // more".
  EXPECT_GE(page.Find("Said more"), 0);

  // An answer for a channel removed meanwhile changes nothing.
  const std::size_t channelsBefore = frame->Channels().size();
  // The answer is marked as good and carries a valid feed, so the only thing that can stop it is
  // that no channel has its address.
  SFeedResponse late;
  late.ok = true;
  late.body = CFeedServer::DemoRss("Gone", 2, "gone");
  frame->OnFetched("http://127.0.0.1:1/gone.xml", late);
  EXPECT_EQ(frame->Channels().size(), channelsBefore);

  // The settings refuse a cache limit of 15 and take 0.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const HWND days = dialog->GetDlgItem(CRssSettingsDlg::kCacheEdit)->GetSafeHwnd();
    const HWND ok = dialog->GetDlgItem(IDOK)->GetSafeHwnd();
    // 15 is one more than the highest limit accepted, and 0 further down is the lowest, so both
    // ends of the range are touched.
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, days, "15"));
    m_dialogs.ExpectMessageBox(IDOK, "0 to 14");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ok));
    // The rest of the handler types into this dialog, so it must not go on if the refused value
    // closed it.
    ASSERT_TRUE(dialog->IsWindowVisible()) << "the dialog stays open";
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, days, "0"));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "feed-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, ok));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdSettings));
  EXPECT_EQ(frame->Settings().cacheLimit, 0);

  // Closing writes the store with the new channel and the read marks.
  frame->SendMessage(WM_CLOSE);
  // SendMessage returns only after the close has been handled, so the store is written before it
  // is read below. The frame is not used after this point.
  std::stringstream store;
  // A missing or empty file leaves the text empty, and the searches below then fail.
  store << std::ifstream(Folder() / "rss.xml").rdbuf();
  EXPECT_NE(store.str().find("<title>Economy</title>"), std::string::npos);
  EXPECT_NE(store.str().find("<link>https://example.com/markets/3</link>"), std::string::npos);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(RssFeedOnScreen, ChannelsAreRenamedAndDeletedFromTheTreeAndTheHeaderMovesTheWindow) {
  CRssFeedFrame* frame = OpenWithStore();
  ASSERT_NE(frame, nullptr);
  CRssFeedListView& list = *frame->GetListView();
  CTreeCtrl& channels = frame->GetTreeView()->GetTreeCtrl();
  // Before the refresh the store gives one row and nothing unread. The counts and bold entries
  // checked next exist only once story 3 has arrived.
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 2; }));

  // The channel with an unread story and the pseudo channel stand out in bold, whole.
  const HTREEITEM all = channels.GetRootItem();
  const HTREEITEM markets = channels.GetChildItem(all);
  ASSERT_NE(markets, nullptr);
  EXPECT_EQ(channels.GetItemText(markets), "Markets (1)");
  // GetItemState returns only the bits named in its mask, so the result equals the flag exactly
  // when it is set.
  EXPECT_EQ(channels.GetItemState(markets, TVIS_BOLD), TVIS_BOLD);
  EXPECT_EQ(channels.GetItemState(all, TVIS_BOLD), TVIS_BOLD);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "feed-tree.png");

  // The italic unread style of the settings turns them italic instead.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CRssSettingsDlg::kItalic)->GetSafeHwnd()));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdSettings));
  // Both styles are in the mask, so a result of italic alone also proves that bold was taken away.
  EXPECT_EQ(channels.GetItemState(markets, TVIS_BOLD | TVIS_ITALIC), TVIS_ITALIC);
  EXPECT_EQ(channels.GetItemState(all, TVIS_BOLD | TVIS_ITALIC), TVIS_ITALIC);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "feed-tree-italic.png");
  // Measures the label anew at each call, because a rename changes its width. TRUE asks for the
  // rectangle of the text alone, so its centre lies on the label and not on the empty part of the
  // row.
  const auto labelPoint = [&](HTREEITEM entry) {
    CRect label;
    EXPECT_TRUE(channels.GetItemRect(entry, &label, TRUE));
    channels.ClientToScreen(&label);
    return label.CenterPoint();
  };

  // Renamed from the tree's menu: the title changes, the link stays.
  m_dialogs.ChoosePopupCommand(CRssFeedFrame::kCmdEditChannel);
  // The menu choice and the dialog's handler are both queued before the right click below, which
  // sets off the one and then the other.
  m_dialogs.OnNextDialog([&](CWnd* edit) {
    const HWND title = edit->GetDlgItem(CRssFeedEditDlg::kTitle)->GetSafeHwnd();
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, title, "World Markets"));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, edit->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, channels.GetSafeHwnd(), labelPoint(markets),
                                    Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_dialogs.DialogsRun() > 0; }));
  const CString link = m_feeds.Url("/markets.xml").c_str();
  // Channels are keyed by their feed address, so the key has to survive a rename. The check also
  // guards the at() on the next line.
  ASSERT_TRUE(frame->Channels().contains(link));
  EXPECT_EQ(frame->Channels().at(link)->title, "World Markets");
  // The entry is looked up again instead of using the earlier handle, so the check holds even if
  // the rename replaced the entry.
  EXPECT_EQ(channels.GetItemText(channels.GetChildItem(all)), "World Markets (1)");
  EXPECT_EQ(list.CellText(0, CRssFeedListView::kChannelColumn), "World Markets");

  // Deleted from the tree's menu after the question: the channel and its items go.
  m_dialogs.ChoosePopupCommand(CRssFeedFrame::kCmdDeleteChannel);
  m_dialogs.ExpectMessageBox(IDYES, "Delete this channel");
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, channels.GetSafeHwnd(),
                                    labelPoint(channels.GetChildItem(all)), Qt::RightButton));
  // The channel is waited for to disappear, since the deletion may finish after the click has
  // returned.
  ASSERT_TRUE(WaitFor([&] { return !frame->Channels().contains(link); }));
  EXPECT_EQ(channels.GetChildItem(all), nullptr);
  // The deleted channel held the only unread story, so the pseudo channel loses its italic style
  // as well.
  EXPECT_EQ(channels.GetItemState(all, TVIS_BOLD | TVIS_ITALIC), 0u) << "nothing unread is left";
  EXPECT_EQ(list.GetItemCount(), 0);

  // A right drag on the list's header moves the window; a right click there opens its menu.
  CRect heading;
  ASSERT_TRUE(list.GetHeader().GetItemRect(CRssFeedListView::kTitleColumn, &heading));
  list.GetHeader().ClientToScreen(&heading);
  const CPoint from = heading.CenterPoint();
  CRect before;
  frame->GetWindowRect(&before);
  ASSERT_TRUE(screen_input::DragAt(*m_presenter, list.GetHeader().GetSafeHwnd(), from,
                                   CPoint(from.x + 30, from.y - 20), Qt::RightButton));
  CRect after;
  frame->GetWindowRect(&after);
  // The window moves by exactly the length of the drag: from its place at 40, 240 it goes to 70,
  // 220.
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 30, before.top - 20));
  const std::size_t popups = m_dialogs.Popups().size();
  // The menu bar has to be there first, or its absence at the end would prove nothing about the
  // toggle command.
  ASSERT_NE(frame->GetMenu(), nullptr);
  m_dialogs.ChoosePopupCommand(CRssFeedFrame::kCmdToggleMenu);
  // The header moved along with the window, so the point computed before the drag is out of date
  // and is worked out again.
  list.GetHeader().GetItemRect(CRssFeedListView::kTitleColumn, &heading);
  list.GetHeader().ClientToScreen(&heading);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetHeader().GetSafeHwnd(),
                                    heading.CenterPoint(), Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1) << "no window menu";
  // The chosen command may still be queued when the click returns, so the queue is emptied before
  // the menu bar is checked.
  m_loop->PumpPending();
  EXPECT_EQ(frame->GetMenu(), nullptr) << "the menu bar went away";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// A channel whose feed fails says so in its tree entry, the page of the chosen channel and the
// log, with the reason, for a server's error and for a document that is no feed alike, until it
// is read again.
TEST_F(RssFeedOnScreen, AFeedThatFailsIsNamedInTheTreeThePageAndTheLogUntilItIsReadAgain) {
  CFeedServer::SAnswer missing;
  missing.status = 404;
  missing.contentType = "text/html";
  missing.body = "<html><body>Not here</body></html>";
  // Replaces the feed that SetUp put at this path. It has to happen before the reader opens, since
  // opening already fetches.
  m_feeds.Answer("/markets.xml", missing);
  CRssFeedFrame* frame = OpenWithStore();
  ASSERT_NE(frame, nullptr);
  CTreeCtrl& channels = frame->GetTreeView()->GetTreeCtrl();
  // The entry is looked up at each use, so no handle is kept across a refresh.
  const auto markets = [&] { return channels.GetChildItem(channels.GetRootItem()); };
  // Gives an empty text while the channel has no entry, so a wait on it simply goes on.
  const auto entry = [&] {
    return markets() ? std::string(channels.GetItemText(markets()).GetString()) : std::string();
  };
  const auto page = [&] { return std::string(frame->GetPageView()->GetText().GetString()); };
  const std::string url = m_feeds.Url("/markets.xml");
  ASSERT_TRUE(WaitFor([&] { return entry() == "Markets - failed"; })) << entry();
  EXPECT_TRUE(LogHas("News feed \"Markets\" (" + url + ") not fetched: the server answered 404"));

  // The trader picks the channel: the page says why.
  CRect label;
  ASSERT_TRUE(channels.GetItemRect(markets(), &label, TRUE));
  channels.ClientToScreen(&label);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, channels.GetSafeHwnd(), label.CenterPoint()));
  ASSERT_TRUE(WaitFor([&] {
    return page().find("The channel Markets could not be fetched: the server answered 404") !=
           std::string::npos;
  })) << page();
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "feed-failed.png");

  // This answer arrives without a server error but declares an entity and uses it as the title.
  // The entry goes on saying "Markets", so neither the entity's text nor the new title is taken
  // over.
  m_feeds.Serve("/markets.xml",
                "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaa\">]><rss><channel>"
                "<title>&a;</title></channel></rss>");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdRefresh));
  // The wait is on the page's new reason, not on the tree: the entry says "Markets - failed" since
  // the first error, so waiting for it would succeed at once.
  ASSERT_TRUE(WaitFor([&] { return page().find("declares entities") != std::string::npos; }))
      << page();
  EXPECT_EQ(entry(), "Markets - failed");
  EXPECT_TRUE(
      LogHas("(" + url + ") not fetched: it declares entities of its own, which are not read"));

  m_feeds.Serve("/markets.xml", CFeedServer::DemoRss("Markets", 3, "markets"));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdRefresh));
  // The single unread story shows that the two failures left the stored marks alone: story 1 is
  // still read and story 2 still deleted.
  ASSERT_TRUE(WaitFor([&] { return entry() == "Markets (1)"; })) << entry();
  EXPECT_EQ(page().find("could not be fetched"), std::string::npos) << page();
  EXPECT_TRUE(LogHas("News feed \"Markets\" (" + url + ") is read again"));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// A feed that sends more than a channel holds pushes its oldest items out; the list lets go of
// their rows and shows the newest.
TEST_F(RssFeedOnScreen, AChannelKeepsItsNewestItemsAndTheListFollows) {
  const std::string yesterday = FormatLocalTime(m_clock.Now() - 86400, "%m/%d/%Y");
  {
    // The stream lives in a block of its own, so that it is closed and the store complete before
    // the login.
    std::ofstream store(Folder() / "rss.xml");
    store << "<rss>\n\t<channel>\n\t\t<title>Markets</title>\n\t\t<link>"
          << m_feeds.Url("/markets.xml") << "</link>\n\t\t<description/>";
    // Fills the channel exactly to its limit with read items, so each new story has to push one
    // out.
    for (std::size_t i = 0; i < kChannelMaxItems; ++i) {
      char date[64];
      // Dates the items one minute apart, so a higher number is a newer item: 0 is 1 June 00:00,
      // 61 is 1 June 01:01 and 1440 is 2 June 00:00.
      std::snprintf(date, sizeof date, "%02zu Jun 2003 %02zu:%02zu:00 GMT", 1 + i / 1440,
                    i / 60 % 24, i % 60);
      store << "\n\t\t<item timeAdded=\"" << yesterday << "\" read=\"true\" deleted=\"false\">"
            << "<title>old " << i << "</title><description/><link>https://example.com/old/" << i
            << "</link><pubDate>" << date << "</pubDate></item>";
    }
    store << "</channel>\n</rss>";
  }
  ASSERT_TRUE(LogInMainWindow(CRect(20, 20, 700, 220)));
  CRssFeedFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CRssFeedListView& list = *frame->GetListView();
  // The row count is at its limit before the refresh and after it, so the wait has to look for a
  // new story instead.
  ASSERT_TRUE(WaitFor([&] { return RowOf(list, "https://example.com/markets/3") >= 0; }, 30000));
  EXPECT_EQ(list.GetItemCount(), static_cast<int>(kChannelMaxItems));
  // Three stories come in, so the three oldest items, 0 to 2, go and item 3 is the oldest one
  // kept.
  EXPECT_EQ(RowOf(list, "https://example.com/old/0"), -1);
  EXPECT_EQ(RowOf(list, "https://example.com/old/2"), -1);
  EXPECT_GE(RowOf(list, "https://example.com/old/3"), 0);
  // Every row still has its item: drawing them reads each one.
  for (int row = 0; row < list.GetItemCount(); ++row) {
    ASSERT_FALSE(list.CellText(row, CRssFeedListView::kTitleColumn).IsEmpty()) << row;
  }
  CTreeCtrl& channels = frame->GetTreeView()->GetTreeCtrl();
  // The stored items were all read, so the unread ones are just the three new stories.
  EXPECT_EQ(channels.GetItemText(channels.GetChildItem(channels.GetRootItem())), "Markets (3)");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(RssFeedOnScreen, TheSettingsChooseTheTreeAndListFonts) {
  CRssFeedFrame* frame = OpenWithStore();
  ASSERT_NE(frame, nullptr);
  LOGFONT chosen{};
  std::strcpy(chosen.lfFaceName, "DejaVu Serif");
  // A negative height is the character height in pixels: 16 pixels at 96 dots per inch are 16 * 72
  // / 96 = 12 points.
  chosen.lfHeight = -16;
  chosen.lfWeight = FW_BOLD;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    CString shown;
    dialog->GetDlgItemText(CRssSettingsDlg::kItemFontText, shown);
    EXPECT_FALSE(shown.IsEmpty()) << "the list's font is described";
    // The size is given in tenths of a point, so 120 becomes the "12 pt" checked below. The answer
    // is queued before the click that opens the font dialog, and the second font button needs an
    // answer of its own.
    m_dialogs.AnswerNextFontDialog(chosen, 120);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CRssSettingsDlg::kItemFont)));
    dialog->GetDlgItemText(CRssSettingsDlg::kItemFontText, shown);
    EXPECT_EQ(shown, "DejaVu Serif, 12 pt, bold");
    m_dialogs.AnswerNextFontDialog(chosen, 120);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CRssSettingsDlg::kChannelFont)));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "feed-fonts.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRssFeedFrame::kCmdSettings));
  LOGFONT used{};
  // GetFont gives null when no font has been set, so it is checked before it is followed.
  ASSERT_NE(frame->GetListView()->GetListCtrl().GetFont(), nullptr);
  frame->GetListView()->GetListCtrl().GetFont()->GetLogFont(&used);
  EXPECT_STREQ(used.lfFaceName, "DejaVu Serif");
  ASSERT_NE(frame->GetTreeView()->GetFont(), nullptr);
  frame->GetTreeView()->GetFont()->GetLogFont(&used);
  EXPECT_STREQ(used.lfFaceName, "DejaVu Serif");
  const CSettingsSection section(m_global->GetLayoutFileName(), frame->GetSection());
  // The face name has 12 characters and the comma makes 13, so only the name is compared and not
  // the rest of the entry. The reader is still open, so the fonts must have been written when the
  // settings were accepted.
  EXPECT_EQ(section.Text("ItemsFont").Left(13), "DejaVu Serif,");
  EXPECT_EQ(section.Text("ChannelsFont").Left(13), "DejaVu Serif,");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// The reader closes while the channel manager waits for a feed the trader is adding: the wait
// ends with it, and nothing of the reader or its manager is used after.
TEST_F(RssFeedOnScreen, TheReaderClosedWhileAnAddedFeedIsFetchedIsNotUsedAfter) {
  CRssFeedFrame* frame = OpenWithStore();
  ASSERT_NE(frame, nullptr);
  // The handle is kept because the frame pointer must not be used once the reader has closed,
  // while IsWindow can still be asked about a handle.
  const HWND reader = frame->GetSafeHwnd();
  CFeedServer::SAnswer slow;
  slow.body = CFeedServer::DemoRss("Slow", 1, "slow");
  // The answer is held back for two seconds, so that the close arrives while the fetch is still
  // waiting.
  slow.delayMs = 2000;
  // PostMessage only queues the close and returns, so the server's callback does not wait for the
  // reader to shut down.
  slow.onRequest = [reader] { ::PostMessage(reader, WM_CLOSE, 0, 0); };
  m_feeds.Answer("/slow.xml", slow);
  const std::string address = m_feeds.Url("/slow.xml");
  m_dialogs.OnNextDialog([&](CWnd* manager) {
    m_dialogs.OnNextDialog([&](CWnd* add) {
      ASSERT_TRUE(screen_input::TypeInto(
          *m_presenter, add->GetDlgItem(CRssFeedAddDlg::kAddress)->GetSafeHwnd(), address.c_str()));
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, add->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    // The result is not asserted, here or for the menu command below, because the windows may be
    // gone by the time the call returns.
    screen_input::ClickControl(*m_presenter,
                               manager->GetDlgItem(CRssFeedManageDlg::kAdd)->GetSafeHwnd());
  });
  screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, reader, CRssFeedFrame::kCmdManage);
  EXPECT_FALSE(::IsWindow(reader));
  EXPECT_EQ(m_global->FindFrameOfKind(CRssFeedFrame::kKind), nullptr);
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << "nothing is told of a fetch the reader left";
  EXPECT_TRUE(LoggedIn());
}

}  // namespace
