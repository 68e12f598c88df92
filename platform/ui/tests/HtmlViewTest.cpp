/*
 * Checks how HTML is reduced to plain text with link ranges, and how the controls built on such
 * links behave. The conversion tests call HtmlToText directly. The control tests inject clicks and
 * read the shell's request list, so a link counts as opened when its address appears there. A view
 * is asked before each link opens and can refuse it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/core/Input.h"
#include "platform/ui/frames/HtmlText.h"
#include "platform/ui/frames/HtmlView.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/XHyperLink.h"

namespace {

TEST(HtmlAsText, KeepsTheWordsAndDropsWhatCouldRun) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Entities become characters, with &#65;&#x42; giving AB, while an unknown one stays as written.
  // A < followed by a space is text, runs of white space shrink to one space, and a tag that never
  // closes yields nothing. The number 233 comes out as the UTF-8 bytes C3 A9.
  const Case cases[] = {
      {"<p>Fed holds <b>rates</b></p><p>Markets&nbsp;calm</p>", "Fed holds rates\r\nMarkets calm"},
      {"a<script>alert('x')</script>b<style>p{}</style>c", "abc"},
      {"<!-- note -->x &lt;y&gt; &amp; &#65;&#x42; &bogus; z", "x <y> & AB &bogus; z"},
      {"1 < 2 and   3\n\n\t> 2", "1 < 2 and 3 > 2"},
      {"line<br>next<BR/>last", "line\r\nnext\r\nlast"},
      {"<ul><li>one</li><li>two</li></ul>", "one\r\ntwo"},
      {"caf\xC3\xA9 &#233;", "caf\xC3\xA9 \xC3\xA9"},
      {"<a href='x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(HtmlToText(c.html).text, c.text);
  }
}

TEST(HtmlAsText, OnlyWebLinksStayLinks) {
  // Covers quoted, script and unquoted upper-case links. The script link keeps its word in the
  // text but gets no entry in the list, which leaves two.
  const HtmlText page = HtmlToText(
      "<p>Read</p><a href=\"https://news.example.com/1\">the story</a> or "
      "<a href='javascript:steal()'>this</a> <A HREF=http://example.com/2>there</A>");
  EXPECT_EQ(page.text, "Read\r\nthe story or this there");
  ASSERT_EQ(page.links.size(), 2u);
  EXPECT_EQ(page.links[0].href, "https://news.example.com/1");
  EXPECT_EQ(page.links[0].first, 5) << "the line break counts as one character";
  // The end is exclusive: "Read" is 4 characters and the break 1, so the link starts at 5, and the
  // 9 characters of "the story" end it at 14.
  EXPECT_EQ(page.links[0].last, 14);
  EXPECT_EQ(page.links[1].href, "http://example.com/2");
  EXPECT_EQ(page.links[1].last - page.links[1].first, 5);
}

class CFeedView : public CHtmlView {
 public:
  std::vector<CString> asked;
  bool refuse = false;
  // Logs the address before deciding, so refused links are listed too.
  void OnBeforeNavigate2(const CString& url, BOOL* cancel) override {
    asked.push_back(url);
    *cancel = refuse ? TRUE : FALSE;
  }
};

using HtmlViews = ControlsTest;

TEST_F(HtmlViews, ALocalPageShowsAsTextAndItsLinksOpenInTheBrowser) {
  // Process id and object address make the name unique, so that test runs side by side do not
  // overwrite each other's page.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orv-temp-" + std::to_string(::getpid()) + "-" +
       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".html");
  std::ofstream(file) << "<html><head><title>t</title></head><body><h1>Feed</h1>"
                         "<a href=\"https://rss.example.com/a\">First item</a></body></html>";
  auto* view = new CFeedView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                           &m_parent, 0xE900));
  EXPECT_TRUE(view->Navigate2(("file://" + file.string()).c_str()));
  // The file can go at once: the text checked next was already read during navigation.
  std::filesystem::remove(file);
  CString shown;
  view->GetWindowText(shown);
  EXPECT_EQ(shown, "Feed\r\nFirst item");
  EXPECT_FALSE(view->Navigate2("https://rss.example.com/feed")) << "web pages are not fetched";
  EXPECT_FALSE(view->Navigate2("/no/such/page.html"));

  view->LoadFromString("<h1>Feed</h1><a href=\"https://rss.example.com/a\">First item</a>");
  // The position is looked up in the painted picture, so the click lands where the link was really
  // drawn.
  const auto link = m_screen->Screen(view)->Flatten().FindText("First item");
  ASSERT_TRUE(link.has_value());
  InjectClick(ClientToScreenPoint(view, link->rect.CenterPoint()));
  EXPECT_EQ(view->asked, (std::vector<CString>{"https://rss.example.com/a"}));
  ASSERT_EQ(m_screen->Shell().Requests().size(), 1u);
  EXPECT_EQ(m_screen->Shell().Requests()[0].file, "https://rss.example.com/a");

  // The handler is asked a second time, but the shell's count stays at one.
  view->refuse = true;
  InjectClick(ClientToScreenPoint(view, link->rect.CenterPoint()));
  EXPECT_EQ(view->asked.size(), 2u);
  EXPECT_EQ(m_screen->Shell().Requests().size(), 1u) << "the view kept the link from the browser";
}

using HyperLinks = ControlsTest;

TEST_F(HyperLinks, AClickOpensTheAddressAndShowsItVisited) {
  CXHyperLink link;
  ASSERT_TRUE(link.Create("www.example.com", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30),
                          &m_parent, 1400));
  // The address differs from the caption, which shows that a click opens the address and not the
  // visible text.
  link.SetURL("https://www.example.com/about");
  const auto drawn = m_screen->Screen(&link)->FindText("www.example.com");
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(drawn->font.underline);
  EXPECT_EQ(drawn->textColor, CXHyperLink::kLinkColour);

  InjectClick(ClientToScreenPoint(&link, CPoint(20, 10)));
  ASSERT_EQ(m_screen->Shell().Requests().size(), 1u);
  EXPECT_EQ(m_screen->Shell().Requests()[0].file, "https://www.example.com/about");
  EXPECT_TRUE(link.GetVisited());
  EXPECT_EQ(m_screen->Screen(&link)->FindText("www.example.com")->textColor,
            CXHyperLink::kVisitedColour);

  // An address the shell refuses opens nothing and leaves the link unvisited.
  link.SetVisited(FALSE);
  link.SetURL("file:///etc/passwd");
  InjectClick(ClientToScreenPoint(&link, CPoint(20, 10)));
  EXPECT_EQ(m_screen->Shell().Requests().size(), 1u);
  EXPECT_FALSE(link.GetVisited());
}

}  // namespace
