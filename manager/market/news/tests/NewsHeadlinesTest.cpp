/*
 * Checks the news code that can be tested without a window on screen: service filter, headline
 * rows, requests, story text, symbol lists, link targets, column order and dropped symbols. Most
 * tests run a table of cases through a single function and compare its result, printing the case
 * when it fails. Tests of stored settings write an ini file in a temporary folder, so they share
 * nothing with one another.
 */
#include <gtest/gtest.h>

#include "guilib/DragAndDropInfo.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/market/news/NewsHeadlines.h"
#include "manager/market/news/NewsWindow.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "testsupport/TempFolder.h"
#include "utility/MsgEnums.h"

namespace {

// Leaves date and keys to the tests that need them. The headline text is the same for every row,
// so rows differ by number, time and service.
SNewsRow Headline(const char* seqNo, const char* time, const char* service = "DJ") {
  SNewsRow row;
  row.seqNo = seqNo;
  row.time = time;
  row.service = service;
  row.headline = "IBM beats estimates";
  return row;
}

TEST(NewsServices, StarPrefixAndExactCodesIgnoringCase) {
  const struct {
    std::vector<CString> services;
    // Turns the meaning of the list round: with false the listed services are shown, with true
    // they are left out. "DJ*" therefore drops "DJX" when hiding, and an empty list hides nothing.
    bool hide;
    const char* service;
    bool shown;
  } cases[] = {
      {{"*"}, false, "DJ", true},          {{"*"}, true, "DJ", false},
      {{"DJ*"}, false, "dj", true},        {{"DJ*"}, false, "DJNW", true},
      {{"DJ*"}, false, "RT", false},       {{"dj"}, false, "DJ", true},
      {{"DJ"}, false, "DJNW", false},      {{}, true, "DJ", true},
      {{"RT", "DJ*"}, true, "DJX", false},
  };
  for (const auto& c : cases) {
    SNewsServiceFilter filter;
    filter.services = c.services;
    filter.hide = c.hide;
    EXPECT_EQ(filter.Shows(c.service), c.shown) << c.service << " hide " << c.hide;
  }
  // Switched off, the filter lets a service through that its list does not name.
  SNewsServiceFilter off;
  off.on = false;
  off.hide = false;
  EXPECT_TRUE(off.Shows("ANY"));
}

// Thirty codes of five characters, then "dj*", "DJ*" and an empty piece. Upper-cased, the two
// prefixes are one entry and the empty piece counts for nothing, which leaves 30 + 1 = 31.
TEST(NewsServices, ALongListIsReadWholeUpperCasedAndWithoutRepeats) {
  CTempFolder folder;
  const CSettingsSection section((folder.Path() + "/layout.ini").c_str(), "News-1");
  EXPECT_TRUE(ReadNewsServiceFilter(section).Shows("DJ")) << "the defaults show every service";

  CString list;
  for (int i = 0; i < 30; ++i) list.AppendFormat("sv%02d,", i);
  list += "dj*,DJ*,,";
  section.SetText("ServicesFilter", list.GetString());
  section.SetInt("HideServices", 0);
  SNewsServiceFilter filter = ReadNewsServiceFilter(section);
  ASSERT_EQ(filter.services.size(), 31u);
  EXPECT_EQ(filter.services.front(), "SV00");
  EXPECT_EQ(filter.services.back(), "DJ*");
  // The last numbered code still matches, so the 150 characters before the prefixes were not cut
  // short.
  EXPECT_TRUE(filter.Shows("sv29"));

  WriteNewsServiceFilter(section, filter);
  const SNewsServiceFilter again = ReadNewsServiceFilter(section);
  EXPECT_EQ(again.services, filter.services) << "a save keeps the same list";
  EXPECT_FALSE(again.hide);
}

// The second argument of Add tells whether a row waits for SortNewestFirst or goes straight on
// top: the rows added with false below end up with 501 first, although they share one time.
TEST(NewsHeadlineRows, OneRowPerSequenceNumberNewestFirstAtMost500) {
  const SNewsServiceFilter all;
  CNewsHeadlines rows;
  EXPECT_TRUE(rows.Add(Headline("1", "20261216093000"), true, all));
  // The sequence number alone makes a duplicate; a later time and another service do not make the
  // row new.
  EXPECT_FALSE(rows.Add(Headline("1", "20261216093500", "RT"), false, all)) << "same number";
  EXPECT_TRUE(rows.Add(Headline("2", "20261216094000"), true, all));
  rows.SortNewestFirst();
  ASSERT_EQ(rows.Size(), 2u);
  EXPECT_EQ(rows.At(0).seqNo, "2");

  // Adds 499 rows to the two already there. That makes 501, one over the limit, so exactly one row
  // has to go.
  for (int i = 3; i <= 501; ++i) {
    rows.Add(Headline(std::to_string(i).c_str(), "20261216100000"), false, all);
  }
  ASSERT_EQ(rows.Size(), 500u);
  EXPECT_EQ(rows.At(0).seqNo, "501");
  EXPECT_EQ(rows.At(499).seqNo, "2") << "the 501st row, the oldest, went";
  EXPECT_FALSE(rows.Add(Headline("1", "20261216110000"), false, all)) << "trimmed stays seen";
  // Clear forgets the seen numbers along with the rows, so number 1 is taken again.
  rows.Clear();
  EXPECT_TRUE(rows.Add(Headline("1", "20261216110000"), false, all));
}

TEST(NewsRequests, HeadlinesOfTodayAndOneStory) {
  auto headlines = MakeNewsHeadlineRequest("IBM", "20261216");
  EXPECT_EQ(headlines->MsgType, MsgTypes::NewsHeadlineRqstMsg);
  EXPECT_EQ(headlines->Object, "-NEWS-");
  EXPECT_EQ(headlines->Key, "IBM");
  EXPECT_EQ(headlines->Date, "20261216");
  EXPECT_EQ(headlines->RqstRecordCnt, 100);

  // The story request gets its service and number from the row, so a row is all that is needed to
  // ask for its story.
  SNewsRow row = Headline("77", "20261216093000");
  row.date = "20261216";
  auto story = MakeNewsStoryRequest(row);
  EXPECT_EQ(story->MsgType, MsgTypes::NewsStoryRqstMsg);
  EXPECT_EQ(story->Service, "DJ");
  EXPECT_EQ(story->SeqNo, "77");
  EXPECT_EQ(story->Flags, 0);
}

TEST(NewsStory, SeparatorAtTheClampedHeadlineLengthAndTheBoldPartBeforeIt) {
  const struct {
    int headlineLen;
    const char* text;
  } cases[] = {{5, "HeadlBody"}, {-3, "---HeadlBody"}, {500, "Headl"}};
  // The header comes first, then the headline part, the "---" line and the rest. For length 5 the
  // bold part is H, a break, five letters and a break: 1 + 1 + 5 + 1 = 8. Length -3 counts as 0,
  // which gives 1 + 1 + 0 + 1 = 3, and 500 is cut to the five characters there are. Dashes in the
  // story's own text stay as they are.
  const struct {
    const char* shown;
    int boldEnd;
  } expected[] = {{"H\r\nHeadl\r\n---\r\nBody", 8},
                  {"H\r\n\r\n---\r\n---HeadlBody", 3},
                  {"H\r\nHeadl\r\n---\r\n", 8}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CNewsStoryRplyMsg story;
    story.HeadlineLen = cases[i].headlineLen;
    story.Text = cases[i].text;
    const SNewsStoryText shown = BuildNewsStoryText(story, "H\r\n");
    EXPECT_EQ(shown.text, expected[i].shown) << i;
    // Bold up to the "---", each line break one character, as the pane counts them.
    EXPECT_EQ(shown.boldEnd, expected[i].boldEnd) << i;
  }
}

TEST(NewsStory, Utf8StoriesKeepTheirCharactersAndCodePageStoriesAreConverted) {
  CNewsStoryRplyMsg story;
  // Flag value 2 marks the text as UTF-8; with 0 it is converted from the code page. The first
  // four characters take five bytes here, so a cut by bytes would split the last letter.
  story.Flags = 2;
  story.Text = "Caf\xC3\xA9 ouvert";  // "Café ouvert" in UTF-8
  story.HeadlineLen = 4;
  SNewsStoryText shown = BuildNewsStoryText(story, "");
  EXPECT_EQ(shown.text, "Caf\xC3\xA9\r\n---\r\n ouvert") << "the cut counts characters";
  EXPECT_EQ(shown.boldEnd, 5);

  // The headline length is still 4, the whole word once converted, so nothing follows the
  // separator.
  story.Flags = 0;
  story.Text = "Caf\xE9";  // the same word in the feed's code page
  shown = BuildNewsStoryText(story, "");
  EXPECT_EQ(shown.text, "Caf\xC3\xA9\r\n---\r\n");
}

TEST(NewsStory, OnlyWebAddressesAreOfferedAsLinks) {
  CNewsStoryRplyMsg story;
  story.Text = "See https://example.com/a?b=1 or file:///etc/passwd and http://x.y.";
  const SNewsStoryText shown = BuildNewsStoryText(story, "");
  ASSERT_EQ(shown.links.size(), 2u);
  // The http address is listed first although it stands last in the text: the links do not come in
  // text order.
  EXPECT_EQ(shown.links[0], "http://x.y") << "without the full stop";
  EXPECT_EQ(shown.links[1], "https://example.com/a?b=1");
}

TEST(NewsSymbols, WhichHeadlinesAWindowTakes) {
  // Passed only in the cases marked several, where it replaces the single symbol: key BBB is
  // wanted although the symbol is IBM. With a null set one key must equal the symbol, case
  // included, and an empty symbol takes every headline.
  const std::vector<CString> set = {"AAA", "BBB"};
  const struct {
    std::vector<CString> keys;
    const char* symbol;
    bool several;
    bool wanted;
  } cases[] = {
      {{"IBM"}, "IBM", false, true},   {{"MSFT", "IBM"}, "IBM", false, true},
      {{"MSFT"}, "IBM", false, false}, {{"MSFT"}, "", false, true},
      {{}, "", false, true},           {{"ibm"}, "IBM", false, false},
      {{"BBB"}, "IBM", true, true},    {{"", "CCC"}, "", true, false},
      {{}, "", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewsHeadlineWanted(c.keys, c.symbol, c.several ? &set : nullptr), c.wanted)
        << c.symbol << " several " << c.several << " keys " << c.keys.size();
  }
}

// A symbol counts only when a comma follows it, so "IBM,MSFT" gives IBM alone. A repeated symbol
// is kept once.
TEST(NewsSymbols, TheSymbolListReadsUpToTheFirstEmptyPieceOrMissingComma) {
  const struct {
    const char* text;
    std::vector<CString> symbols;
  } cases[] = {
      {"IBM,MSFT,", {"IBM", "MSFT"}},
      {"IBM,MSFT", {"IBM"}},
      {"IBM,,MSFT,", {"IBM"}},
      {"IBM,IBM,", {"IBM"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNewsSymbolList(c.text), c.symbols) << c.text;
  // The comma after the last symbol is needed: without it, reading the text back would lose MSFT.
  EXPECT_EQ(NewsSymbolListText({"IBM", "MSFT"}), "IBM,MSFT,");
}

TEST(NewsSymbols, SymbolsTextJoinsTheKeysAndStopsAt250Characters) {
  // An empty key is skipped together with its separator.
  EXPECT_EQ(NewsSymbolsText({"IBM", "", "MSFT"}), "IBM, MSFT");
  // Each key with its separator four characters: the 63rd key ends the 250th character.
  const std::vector<CString> many(100, "A\xC3\x9C");
  const CString text = NewsSymbolsText(many);
  // NewsPaneLength turns a byte count into characters: 62 keys with separators and a last key are
  // 62 * 5 + 3 = 313 bytes, but 62 * 4 + 2 = 250 characters.
  EXPECT_EQ(NewsPaneLength(text, text.GetLength()), 250);
  EXPECT_EQ(text.Right(2), "\xC3\x9C") << "never half a character";
}

TEST(NewsSymbols, RemovingASymbolKeepsRowsAnotherSymbolOfTheSetStillWants) {
  const SNewsServiceFilter all;
  CNewsHeadlines rows;
  SNewsRow both = Headline("1", "20261216093000");
  both.keys = {"AAA", "BBB"};
  SNewsRow onlyA = Headline("2", "20261216093100");
  onlyA.keys = {"AAA"};
  rows.Add(both, true, all);
  rows.Add(onlyA, true, all);
  // The second argument holds the symbols that remain. Row 1 also carries BBB and stays; row 2 has
  // only AAA and goes, so the count returned is 1.
  EXPECT_EQ(rows.RemoveSymbolRows("AAA", {"BBB"}), 1u);
  ASSERT_EQ(rows.Size(), 1u);
  EXPECT_EQ(rows.At(0).seqNo, "1");
  EXPECT_TRUE(rows.Add(onlyA, true, all)) << "a removed row's number may come again";
}

TEST(NewsStory, OnlyWebAddressesOpenFromThePane) {
  const struct {
    const char* link;
    const char* opened;
  } cases[] = {
      {"https://example.com/a", "https://example.com/a"},
      {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
      {"www.example.com", "http://www.example.com"},
      {"file:///etc/passwd", ""},
      {"\\\\host\\share\\run.exe", ""},
      {"mailto:desk@example.com", ""},
      {"ftp://example.com/f", ""},
      {"https://", ""},
      {"https://a.com/x y", ""},
      {"www.evil.sh --flag", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NewsLinkTarget(c.link), c.opened) << c.link;
}

TEST(NewsColumnOrder, TheStoredOrderOrThePlainOneWhenItIsBroken) {
  CTempFolder folder;
  const CSettingsSection section((folder.Path() + "/layout.ini").c_str(), "News-1");
  using Order = std::array<int, CNewsHeadlineView::kColumnCount>;
  // Each number is the column shown at that place. The cases share one section, each writing its
  // order over the one before.
  struct Case {
    const char* stored;  // null: no key
    Order order;
  };
  const Case cases[] = {
      {nullptr, {0, 1, 2, 3, 4}},      {"1 0 2 3 4", {1, 0, 2, 3, 4}},
      {"1 0", {1, 0, 2, 3, 4}},        // the rest at their own places
      {"4 3", {0, 1, 2, 3, 4}},        // 3 and 4 twice
      {"1 0 2 3 7", {0, 1, 2, 3, 4}},  // no such column
      {"1 -1 2 3 4", {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    section.SetText("NewsColumns", c.stored);
    EXPECT_EQ(ReadNewsColumnOrder(section), c.order) << (c.stored ? c.stored : "none");
  }
}

TEST(NewsDrop, TheSecondTextWinsThenTheSymbol) {
  // Blanks are trimmed before the choice, so a second text of one space counts as empty.
  struct Case {
    const char* symbol;
    const char* second;
    const char* taken;
  };
  const Case cases[] = {
      {"IBM", "", "IBM"}, {"IBM", "MSFT", "MSFT"}, {"", " ", ""}, {" IBM ", "", "IBM"}};
  for (const Case& c : cases) {
    CDragAndDropInfo info;
    info.Symbols.AddTail(c.symbol);
    info.SecondTexts.AddTail(c.second);
    EXPECT_EQ(NewsDroppedSymbol(info.IncodeFixString()), c.taken) << c.symbol << "/" << c.second;
  }
  // Text that is not in the drag format gives no symbol; it is not taken for one itself.
  EXPECT_EQ(NewsDroppedSymbol("not a drag"), "");
}

}  // namespace
