// The news service window in a logged-in station, worked through the presenter: opened from the
// main window's menu with the channel of its store, refreshed from the loopback feed server with
// the fetch counter on the address, narrowed to a typed symbol (the title naming the company the
// quote server gives), an article deleted, the settings switched to several symbols, and the
// store written when the window closes.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/windows/SymbolListDlg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/FeedServer.h"

namespace {

constexpr UINT kCmdOpenNewsService = 33399;

class NewsServiceOnScreen : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    ASSERT_TRUE(m_feeds.Start());
    m_feeds.Serve("/research.xml", CFeedServer::DemoNewsRss(12));
  }
  void TearDown() override {
    SessionOnScreen::TearDown();
    m_feeds.Stop();
  }

  void WriteStore() {
    std::ofstream(Folder() / kNewsStoreFile)
        << "<rss xmlns:sa=\"" << kNewsServiceNamespace << "\" version=\"2.0\">\n\t<channel>"
        << "\n\t\t<title>Research</title>\n\t\t<link>" << m_feeds.Url("/research.xml")
        << "</link>\n\t\t<description/></channel>\n</rss>";
  }

  CSeekingAlphaFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenNewsService)) {
      return nullptr;
    }
    return dynamic_cast<CSeekingAlphaFrame*>(m_global->FindFrameOfKind(CSeekingAlphaFrame::kKind));
  }

  CFeedServer m_feeds;
};

TEST_F(NewsServiceOnScreen, ArticlesAreFetchedFilteredBySymbolAndKept) {
  WriteStore();
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CSeekingAlphaFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 760, 700));
  CSeekingAlphaListView& list = *frame->GetListView();
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() == 12; }));
  ASSERT_FALSE(m_feeds.Requests().empty());
  EXPECT_EQ(m_feeds.Requests().front(), "/research.xml?notused=0");
  // Newest first; the symbols joined.
  EXPECT_EQ(list.CellText(0, CSeekingAlphaListView::kTitleColumn), "Research note 12");
  EXPECT_EQ(list.CellText(3, CSeekingAlphaListView::kSymbolsColumn), "MSFT, AAPL");

  // A typed symbol narrows the list; the quote server names the company in the title.
  HWND box = frame->GetFilterBar()->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "IBM"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  EXPECT_EQ(frame->AppliedSymbol(), "IBM");
  const int shown = list.GetItemCount();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 12);
  for (int row = 0; row < shown; ++row) {
    EXPECT_GE(list.CellText(row, CSeekingAlphaListView::kSymbolsColumn).Find("IBM"), 0);
  }
  ASSERT_TRUE(WaitFor([&] { return !frame->CompanyName().IsEmpty(); }));
  CString title;
  frame->GetWindowText(title);
  EXPECT_GE(title.Find(frame->CompanyName()), 0) << title.GetString();
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "research.png");

  // A share class linked from the window's group enters as its root; then IBM again.
  frame->SetLinkGroup(1);
  m_global->FrameHub.BroadcastLinkSymbol("BRK.B", CString(), 1, nullptr, nullptr, false, 0.0, 0);
  EXPECT_EQ(frame->AppliedSymbol(), "BRK");
  EXPECT_EQ(list.GetItemCount(), 0);
  m_global->FrameHub.BroadcastLinkSymbol("IBM", CString(), 1, nullptr, nullptr, false, 0.0, 0);
  ASSERT_EQ(list.GetItemCount(), shown);

  // The first article deleted with the Delete key stays away from the list.
  CRect line;
  ASSERT_TRUE(list.GetListCtrl().GetItemRect(0, &line, LVIR_BOUNDS));
  list.ClientToScreen(&line);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetSafeHwnd(),
                                    CPoint(line.left + 100, line.CenterPoint().y)));
  const CString gone = list.ItemAt(0)->link;
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, list.GetSafeHwnd(), Qt::Key_Delete));
  EXPECT_EQ(list.GetItemCount(), shown - 1);

  // Several symbols and another font, chosen in the settings: IBM stays the set's one symbol.
  LOGFONT chosen{};
  std::strcpy(chosen.lfFaceName, "DejaVu Serif");
  chosen.lfHeight = -13;
  chosen.lfItalic = TRUE;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CSeekingAlphaSettingsDlg::kMultiSymbol)->GetSafeHwnd()));
    m_dialogs.AnswerNextFontDialog(chosen, 100);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CSeekingAlphaSettingsDlg::kFont)->GetSafeHwnd()));
    CString described;
    dialog->GetDlgItemText(CSeekingAlphaSettingsDlg::kFontText, described);
    EXPECT_EQ(described, "DejaVu Serif, 10 pt, italic");
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "research-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CSeekingAlphaFrame::kCmdSettings));
  EXPECT_TRUE(frame->Settings().multiSymbol);
  EXPECT_EQ(frame->SymbolSet(), (std::set<CString>{"IBM"}));
  LOGFONT used{};
  ASSERT_NE(list.GetListCtrl().GetFont(), nullptr);
  list.GetListCtrl().GetFont()->GetLogFont(&used);
  EXPECT_STREQ(used.lfFaceName, "DejaVu Serif");
  EXPECT_TRUE(used.lfItalic);
  EXPECT_EQ(list.GetItemCount(), shown - 1);

  // The symbol list: a symbol typed with blanks joins trimmed, a listed one is refused, Clear All
  // answered No keeps the list.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    auto* entries = static_cast<CListBox*>(dialog->GetDlgItem(CSymbolListDlg::kList));
    ASSERT_EQ(entries->GetCount(), 1);
    ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(CSymbolListDlg::kSymbol), " msft "));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kAdd)));
    ASSERT_EQ(entries->GetCount(), 2);
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, control(CSymbolListDlg::kSymbol), "IBM"));
    m_dialogs.ExpectMessageBox(IDOK, "already");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kAdd)));
    m_dialogs.ExpectMessageBox(IDNO);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kClearAll)));
    EXPECT_EQ(entries->GetCount(), 2);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "research-symbols.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CSeekingAlphaFrame::kCmdSymbolList));
  EXPECT_EQ(frame->SymbolSet(), (std::set<CString>{"IBM", "MSFT"}));
  EXPECT_GT(list.GetItemCount(), shown - 1) << "MSFT's articles join";

  // The bar's Clear All: No keeps the set, Yes empties it and every article shows.
  CNewsFilterBar& bar = *frame->GetFilterBar();
  const HWND clear = bar.GetDlgItem(CNewsFilterBar::kClearButton)->GetSafeHwnd();
  m_dialogs.ExpectMessageBox(IDNO);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, clear));
  EXPECT_EQ(frame->SymbolSet().size(), 2u);
  m_dialogs.ExpectMessageBox(IDYES);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, clear));
  EXPECT_TRUE(frame->SymbolSet().empty());
  EXPECT_EQ(list.GetItemCount(), 11);

  // A right click on the list's header opens the window's menu; its commands reach the window.
  CRect heading;
  ASSERT_TRUE(list.GetHeader().GetItemRect(CSeekingAlphaListView::kTitleColumn, &heading));
  list.GetHeader().ClientToScreen(&heading);
  m_dialogs.ChoosePopupCommand(CSeekingAlphaFrame::kCmdToggleFilterBar);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list.GetHeader().GetSafeHwnd(),
                                    heading.CenterPoint(), Qt::RightButton));
  m_loop->PumpPending();
  EXPECT_FALSE(bar.IsWindowVisible()) << "the menu's command hid the symbol bar";

  frame->SendMessage(WM_CLOSE);
  std::stringstream store;
  store << std::ifstream(Folder() / kNewsStoreFile).rdbuf();
  EXPECT_NE(store.str().find("<sa:symbol>MSFT</sa:symbol>"), std::string::npos);
  const std::string tombstone = "deleted=\"true\">\n\t\t\t<title/>";
  EXPECT_NE(store.str().find(tombstone), std::string::npos);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace

namespace {

// The research window's one channel: its title says when the feed was not fetched and why, the
// log names the feed, and both clear when it is read again.
TEST_F(NewsServiceOnScreen, AFeedThatFailsIsNamedInTheTitleAndTheLog) {
  m_feeds.Serve("/research.xml", "<rss><channel><title>Cut");
  WriteStore();
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CSeekingAlphaFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  const auto title = [&] {
    CString text;
    frame->GetWindowText(text);
    return std::string(text.GetString());
  };
  ASSERT_TRUE(WaitFor([&] {
    return title().find(" - feed not fetched: it is no well-formed XML (line 1:") != std::string::npos;
  })) << title();
  const std::string url = m_feeds.Url("/research.xml");
  EXPECT_TRUE(LogHas("News feed \"Research\" (" + url + ") not fetched: it is no well-formed XML"));

  m_feeds.Serve("/research.xml", CFeedServer::DemoNewsRss(3));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CSeekingAlphaFrame::kCmdRefresh));
  ASSERT_TRUE(WaitFor([&] { return frame->GetListView()->GetItemCount() == 3; }));
  EXPECT_EQ(title().find("not fetched"), std::string::npos) << title();
  EXPECT_TRUE(LogHas("News feed \"Research\" (" + url + ") is read again"));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace
