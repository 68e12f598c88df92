// Feed documents, feed dates and the two store files, under a time zone the test chooses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "testsupport/TempFolder.h"

namespace {

// The time zone belongs to the whole process, so the fixture saves it, sets UTC for each test and
// puts the old one back. A test may choose another zone in between with UseZone.
class FeedXml : public ::testing::Test {
 protected:
  // The value is copied into a string before the zone is changed, because the pointer from getenv
  // may no longer be valid after setenv.
  FeedXml() {
    const char* tz = std::getenv("TZ");
    m_had = tz != nullptr;
    if (m_had) m_saved = tz;
    UseZone("UTC0");
  }
  // A variable that was not set is removed again rather than set to an empty text, as the two are
  // different states of the environment.
  ~FeedXml() override {
    if (m_had) {
      setenv("TZ", m_saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // tzset makes the C library take up the new variable; without it, conversions could go on using
  // the former zone.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // The present is fixed at noon on 1 July 2014. With the usual limit of 5 days, store dates of 29
  // and 30 June are kept and one of 1 June is too old.
  static SFeedReadContext Context(FeedFamily family, int cacheLimit = 5) {
    SFeedReadContext context;
    context.family = family;
    context.cacheLimit = cacheLimit;
    context.now = MakeLocalTime(2014, 7, 1, 12);
    return context;
  }

 private:
  std::string m_saved;
  bool m_had = false;
};

// The given items go into the first of two channels. The second is there to show that readers of a
// single channel leave it out, and the first one's own link differs from the addresses the tests
// fetch from.
std::string Rss(const std::string& items, const std::string& channelDate = "") {
  return "<rss version=\"2.0\" xmlns:sa=\"" + std::string(kNewsServiceNamespace) +
         "\"><channel><title>Feed</title><link>http://own/</link><description>D</description>" +
         (channelDate.empty() ? "" : "<pubDate>" + channelDate + "</pubDate>") + items +
         "</channel><channel><title>Second</title></channel></rss>";
}

TEST_F(FeedXml, TheReaderTakesTheDateAsLocalTimeAndKeepsItsZoneAsText) {
  struct SCase {
    const char* text;
    bool parsed;
    const char* zone;
  };
  // All three accepted texts must give this same local time. "GMT" and "+0000" are handed back as
  // text and do not shift the hour.
  const OrvTime june10 = MakeLocalTime(2003, 6, 10, 4);
  // The weekday may be missing and the month may be written out. Refused are a year of two digits,
  // the ISO form, a month in small letters, day 32, hour 24 and a missing zone.
  for (const SCase& c :
       {SCase{"Tue, 10 Jun 2003 04:00:00 GMT", true, "GMT"},
        SCase{"10 Jun 2003 04:00:00 GMT", true, "GMT"},
        SCase{"Tue, 10 June 2003 04:00:00 +0000", true, "+0000"},
        SCase{"Tue, 10 Jun 99 04:00:00 GMT", false, ""}, SCase{"2003-06-10T04:00:00Z", false, ""},
        SCase{"Tue, 10 jun 2003 04:00:00 GMT", false, ""},
        SCase{"Tue, 32 Jun 2003 04:00:00 GMT", false, ""},
        SCase{"Tue, 10 Jun 2003 24:00:00 GMT", false, ""},
        SCase{"Tue, 10 Jun 2003 04:00:00", false, ""}, SCase{"", false, ""}}) {
    // The start value of 1 shows that a failed parse writes the undated time itself instead of
    // leaving the caller's value standing.
    OrvTime published = 1;
    CString zone;
    EXPECT_EQ(ParseReaderFeedDate(c.text, published, zone), c.parsed ? 0 : -1) << c.text;
    EXPECT_EQ(published, c.parsed ? june10 : UndatedTime()) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
  }
  // A date text of any length is scanned without harm.
  OrvTime published = 0;
  CString zone;
  // The long run stands before the comma, where the weekday would be, and the long zone comes at
  // the end. Both are accepted, and the zone is returned in its full length.
  const std::string huge =
      std::string(100000, 'x') + ", 10 Jun 2003 04:00:00 " + std::string(5000, 'Z');
  EXPECT_EQ(ParseReaderFeedDate(huge, published, zone), 0);
  EXPECT_EQ(zone.GetLength(), 5000);
}

TEST_F(FeedXml, TheNewsServiceAppliesANumericZone) {
  UseZone("XXX-1");  // one hour ahead of UTC all year
  const OrvTime now = MakeLocalTime(2014, 7, 1);
  struct SCase {
    const char* text;
    int hour;
    int minute;
  };
  // For the first text, 04:00 at -0500 is 09:00 in UTC and so 10:00 in the test's zone. The second
  // is 04:00 in UTC and so 05:00 local.
  for (const SCase& c :
       {SCase{"Tue, 10 Jun 2003 04:00:00 -0500", 10, 0},
        SCase{"Tue, 10 Jun 2003 04:00:00 GMT", 5, 0}, SCase{"10 Jun 2003 04:00:00 +0530", 0, 0}}) {
    OrvTime published = 0;
    ASSERT_EQ(ParseNewsFeedDate(c.text, published, now), 0) << c.text;
    const LocalTimeParts parts = ToLocalParts(published);
    // Only the time of day is compared, in minutes after midnight; the date is not checked here.
    EXPECT_EQ(parts.hour * 60 + parts.minute, c.hour * 60 + c.minute) << c.text;
  }
  OrvTime published = 0;
  // As with the reader's parser, a refusal returns -1 and sets the time to the undated one.
  EXPECT_EQ(ParseNewsFeedDate("Tue, 10 Jun 1999 04:00:00 GMT", published, now), -1);
  EXPECT_EQ(published, UndatedTime());
}

TEST_F(FeedXml, AFetchedDocumentGivesItsFirstChannelUnderTheFetchedAddress) {
  // The document has three items but only two links, and the second item's date cannot be read.
  // The channel has a date of its own to fall back on.
  const std::string body = Rss(
      "<item><title>One &amp; only</title><description><![CDATA[<b>bold</b>]]></description>"
      "<link>http://a/1</link><author>Ann</author><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>"
      "</item><item><title>Undated</title><link>http://a/2</link><pubDate>yesterday</pubDate></"
      "item>"
      "<item><title>Again</title><link>http://a/1</link></item>",
      "Mon, 09 Jun 2003 00:00:00 GMT");
  // The limit of 0 days is the strictest there is, so the two items show that a fetched item's old
  // publishing date does not make it expire.
  const auto context = Context(FeedFamily::Reader, 0);
  const auto channel = ReadFeedDocument(body, "http://fetched/", context);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->link, "http://fetched/");
  EXPECT_EQ(channel->title, "Feed");
  ASSERT_EQ(channel->items.size(), 2u) << "one item per link";
  EXPECT_EQ(channel->GetUnreadCount(), 2);
  EXPECT_EQ(channel->FindItem("http://a/1")->title, "Again") << "the later item wins";
  const CRssFeedItem* undated = channel->FindItem("http://a/2");
  // Only the date's text is taken over from the channel. The publishing time stays undated,
  // although the text taken over is a date that could be read.
  EXPECT_EQ(undated->pubDate, "Mon, 09 Jun 2003 00:00:00 GMT") << "the channel's date instead";
  EXPECT_EQ(undated->published, UndatedTime());
  EXPECT_EQ(undated->timeAdded, context.now) << "a fetched item is new now, whatever the limit";

  // The CDATA description needs a document of its own: in the first one, the item that carried it
  // was replaced by "Again", which has no description.
  const auto first = ReadFeedDocument(Rss("<item><description><![CDATA[<b>bold</b>]]>"
                                          "</description><link>x</link></item>"),
                                      "u", context);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FindItem("x")->description, "<b>bold</b>");

  // Each way of not being a feed gives a null pointer and not an empty channel, so callers can
  // tell a bad answer from a feed without items.
  for (const char* notFeed : {"", "not xml at all", "<html><body>404</body></html>",
                              "<rss><channel><title>cut", "<rss version=\"2.0\"/>"}) {
    EXPECT_EQ(ReadFeedDocument(notFeed, "u", context), nullptr) << notFeed;
  }
}

// A document that is no feed is refused with the reason; no entity is ever fetched from outside
// the document or expanded.
TEST_F(FeedXml, ADocumentThatIsNoFeedSaysWhy) {
  // The file really exists with known contents, so an entity that was loaded after all would have
  // something to show. The check for "SECRET" below looks for it in the reason given.
  const std::filesystem::path secret =
      std::filesystem::temp_directory_path() / "orv-feed-secret.txt";
  std::ofstream(secret) << "SECRET-CONTENT";
  // Each level repeats the one before ten times, so l9 stands for 10^9 times "ha", about 2 GB, if
  // it were ever expanded. The document itself stays small.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY l0 \"ha\">";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><rss><channel><title>&l9;</title><item><link>l</link></item></channel></rss>";
  // One element with 300 attributes, to go beyond the number the reader accepts.
  std::string attributes = "<rss><channel><item";
  for (int i = 0; i < 300; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
  attributes += "/></channel></rss>";
  // Each `why` is only a part of the expected reason, since the parser's own message may follow
  // it. The short "ntit" occurs in both "entity" and "entities", with or without a capital.
  const struct {
    const char* name;
    std::string body;
    const char* why;
  } cases[] = {
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY leak SYSTEM \"file://" + secret.string() +
           "\">]><rss><channel><title>&leak;</title><item><title>t&leak;</title>"
           "<link>l</link></item></channel></rss>",
       "it declares entities of its own, which are not read"},
      // Refused by the parser's own guard or ours, whichever comes first; either names entities.
      {"entity expansion", laughs, "ntit"},
      {"invalid UTF-8", Rss("<item><title>\xff\xfe</title><link>l</link></item>"),
       "it is no well-formed XML (line 1: Input is not proper UTF-8"},
      {"cut short", "<rss><channel><title>Cut", "it is no well-formed XML (line 1:"},
      {"attributes", attributes, "an element has more attributes than a feed has"},
      {"no RSS", "<feed><entry/></feed>", "it is XML but no RSS feed"},
      {"no channel", "<rss/>", "the feed has no channel"},
      {"empty", "", "the answer is empty"},
      {"broken store date",
       "<rss><channel><item timeAdded=\"13/01/2014\"><link>l</link></item></channel></rss>",
       "an item of the channel cannot be read"},
  };
  // The reason is declared afresh for each case, so a text left over from the case before cannot
  // satisfy the check.
  for (const auto& c : cases) {
    CString why;
    EXPECT_EQ(ReadFeedDocument(c.body, "u", Context(FeedFamily::Reader), &why), nullptr) << c.name;
    // Find returns the position of the text or -1, so 0 or more means that the reason contains it.
    EXPECT_GE(why.Find(c.why), 0) << c.name << ": " << why.GetString();
    EXPECT_EQ(why.Find("SECRET"), -1) << c.name;
  }
  std::filesystem::remove(secret);
}

TEST_F(FeedXml, TheReaderStoreIsWrittenByteForByteAndReadBack) {
  const auto context = Context(FeedFamily::Reader);
  CRssChannelMap channels;
  // The entry for all channels together lives in the same map but is missing from the expected
  // bytes: the writer has to leave it out.
  channels[kAllChannelsTitle] = std::make_unique<CRssChannel>(kAllChannelsTitle, "", "", "", "");
  auto feed = std::make_unique<CRssChannel>("Markets & more", "Desc", "http://f/", "", "");
  // The title and texts contain &, < and > so that escaping is tested in both directions. The last
  // two arguments are the read and deleted marks.
  feed->PutItem(std::make_unique<CRssFeedItem>("A <b>", "<p>x</p>", "http://f/a", "",
                                               "Tue, 10 Jun 2003 04:00:00 GMT", 0, "GMT",
                                               MakeLocalTime(2014, 6, 30), true, false));
  // A tombstone is written like any other item, with empty elements for its cleared texts. Its
  // link and marks must survive, or the next fetch would bring the item back.
  feed->PutItem(std::make_unique<CRssFeedItem>("", "", "http://f/b", "", "Tue", 0, "",
                                               MakeLocalTime(2014, 6, 29), true, true));
  // First seen 30 days before the context's present, over the limit of 5, so this item is not
  // written at all.
  feed->PutItem(std::make_unique<CRssFeedItem>("Old", "", "http://f/c", "", "", 0, "",
                                               MakeLocalTime(2014, 6, 1), false, false));
  channels["http://f/"] = std::move(feed);
  // A channel without items is still written, as otherwise the subscription itself would be lost.
  channels["http://g/"] = std::make_unique<CRssChannel>("Empty", "", "http://g/", "", "");

  const std::string bytes = WriteFeedStore(channels, context);
  EXPECT_EQ(
      bytes,
      "<rss>\n\t<channel>\n\t\t<title>Markets &amp; more</title>\n\t\t<link>http://f/</link>"
      "\n\t\t<description>Desc</description>"
      "\n\t\t<item timeAdded=\"06/30/2014\" read=\"true\" deleted=\"false\">"
      "\n\t\t\t<title>A &lt;b&gt;</title>\n\t\t\t<description>&lt;p&gt;x&lt;/p&gt;</description>"
      "\n\t\t\t<link>http://f/a</link>\n\t\t\t<pubDate>Tue, 10 Jun 2003 04:00:00 "
      "GMT</pubDate></item>"
      "\n\t\t<item timeAdded=\"06/29/2014\" read=\"true\" deleted=\"true\">"
      "\n\t\t\t<title/>\n\t\t\t<description/>\n\t\t\t<link>http://f/b</link>"
      "\n\t\t\t<pubDate>Tue</pubDate></item></channel>"
      "\n\t<channel>\n\t\t<title>Empty</title>\n\t\t<link>http://g/</link>\n\t\t<description/>"
      "</channel>\n</rss>");

  // Two channels come back, without the entry for all of them. Both stored items are marked read,
  // so the unread count is 0.
  const SFeedStoreLoad load = ReadFeedStore(bytes, context);
  EXPECT_FALSE(load.incomplete);
  ASSERT_EQ(load.channels.size(), 2u);
  const CRssChannel& back = *load.channels[0];
  EXPECT_EQ(back.title, "Markets & more");
  EXPECT_EQ(back.GetUnreadCount(), 0);
  const CRssFeedItem* a = back.FindItem("http://f/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->description, "<p>x</p>");
  EXPECT_EQ(a->timeAdded, MakeLocalTime(2014, 6, 30));
  // The publishing time is not stored as such. It is worked out again from the text in pubDate,
  // and the zone with it.
  EXPECT_EQ(a->published, MakeLocalTime(2003, 6, 10, 4));
  EXPECT_EQ(a->timeZone, "GMT");
  EXPECT_TRUE(back.FindItem("http://f/b")->deleted);
  // The loaded channels are copied into a map and written a second time. Equal bytes show that
  // reading lost nothing the writer puts out, and that a store does not change by being loaded and
  // saved.
  EXPECT_EQ(WriteFeedStore(
                [&] {
                  CRssChannelMap again;
                  for (const auto& c : load.channels) {
                    auto copy =
                        std::make_unique<CRssChannel>(c->title, c->description, c->link, "", "");
                    for (const auto& [link, item] : c->items) {
                      copy->PutItem(std::make_unique<CRssFeedItem>(*item));
                    }
                    again[c->link] = std::move(copy);
                  }
                  return again;
                }(),
                context),
            bytes);
}

TEST_F(FeedXml, TheStoreReaderStopsAtABrokenChannelAndTakesOnlyExactTrue) {
  const auto context = Context(FeedFamily::Reader);
  // The marks in "Good" test the exact spelling: "TRUE" and "1" count as false, so item x is
  // unread and not deleted, while y is read. In "Bad" the month 13 cannot be read.
  const std::string bytes =
      "<rss><channel><title>Good</title><link>g</link>"
      "<item timeAdded=\"06/30/2014\" read=\"TRUE\" deleted=\"1\"><link>x</link></item>"
      "<item timeAdded=\"06/30/2014\" read=\"true\"><link>y</link></item></channel>"
      "<channel><title>Bad</title><link>b</link><item timeAdded=\"13/01/2014\"><link>z</link>"
      "</item></channel><channel><title>After</title><link>a</link></channel></rss>";
  // Reading ends at the broken channel: "Good", which came before it, is kept, while "After" is
  // not reached although nothing is wrong with it. Both flags report this to the caller.
  const SFeedStoreLoad load = ReadFeedStore(bytes, context);
  EXPECT_TRUE(load.channelFailed);
  EXPECT_TRUE(load.incomplete);
  ASSERT_EQ(load.channels.size(), 1u);
  EXPECT_EQ(load.channels[0]->GetUnreadCount(), 1) << "\"TRUE\" is not read";
  EXPECT_FALSE(load.channels[0]->FindItem("x")->deleted);
  EXPECT_TRUE(load.channels[0]->FindItem("y")->read);

  // Items older than the limit are not loaded and do not count.
  const SFeedStoreLoad old = ReadFeedStore(
      "<rss><channel><link>o</link><item timeAdded=\"06/01/2014\"><link>p</link></item>"
      "<item timeAdded=\"07/01/2014\"><link>q</link></item></channel></rss>",
      context);
  // Item p was first seen 30 days before the present and is dropped on loading; q is of the same
  // day and stays. Without a read attribute q counts as unread, which gives the 1 below.
  ASSERT_EQ(old.channels.size(), 1u);
  EXPECT_EQ(old.channels[0]->items.size(), 1u);
  EXPECT_EQ(old.channels[0]->GetUnreadCount(), 1);
}

TEST_F(FeedXml, TheNewsStoreKeepsSymbolsAndAuthorsAndLoadsOnlyItsFirstChannel) {
  const auto context = Context(FeedFamily::NewsService);
  // The date stands in datePosted here and not in pubDate, so this also covers the second element
  // name the news service's items may use.
  const std::string body = Rss(
      "<item timeAdded=\"06/30/2014\" read=\"false\" deleted=\"false\"><title>T</title>"
      "<link>l1</link><author>Ann</author><datePosted>Tue, 10 Jun 2003 04:00:00 GMT</datePosted>"
      "<sa:symbols><sa:symbol>AAPL</sa:symbol><sa:symbol>MSFT</sa:symbol></sa:symbols></item>"
      "<item timeAdded=\"06/30/2014\" read=\"true\" deleted=\"false\"><link>l2</link></item>");
  const SFeedStoreLoad load = ReadFeedStore(body, context);
  ASSERT_EQ(load.channels.size(), 1u) << "only the first channel";
  // Leaving out the second channel is the rule for this family and not a failure, so the load
  // still counts as complete.
  EXPECT_FALSE(load.incomplete);
  const CRssChannel& channel = *load.channels[0];
  const CRssFeedItem* first = channel.FindItem("l1");
  ASSERT_NE(first, nullptr);
  // The symbols are kept as a list and also joined with a comma and a space into the text checked
  // here.
  EXPECT_EQ(first->symbolText, "AAPL, MSFT");
  EXPECT_EQ(first->author, "Ann");
  EXPECT_EQ(first->published, MakeLocalTime(2003, 6, 10, 4));
  // Unlike the reader's family, the news service leaves the zone empty even when the date names
  // one.
  EXPECT_EQ(first->timeZone, "");
  EXPECT_TRUE(channel.FindItem("l2")->symbols.empty());

  CRssChannelMap map;
  auto copy = std::make_unique<CRssChannel>("Feed", "D", "http://own/", "", "");
  copy->PutItem(std::make_unique<CRssFeedItem>(*first));
  copy->PutItem(std::make_unique<CRssFeedItem>(*channel.FindItem("l2")));
  map["http://own/"] = std::move(copy);
  // The writer uses one form whatever was read: the date from datePosted goes out as pubDate. Item
  // l2 shows that missing texts, author, date and symbols become empty elements.
  EXPECT_EQ(
      WriteFeedStore(map, context),
      "<rss xmlns:sa=\"" + std::string(kNewsServiceNamespace) + "\" xmlns:content=\"" +
          kFeedContentNamespace +
          "\" version=\"2.0\">\n\t<channel>\n\t\t<title>Feed</title>\n\t\t<link>http://own/</link>"
          "\n\t\t<description>D</description>"
          "\n\t\t<item timeAdded=\"06/30/2014\" read=\"false\" deleted=\"false\">"
          "\n\t\t\t<title>T</title>\n\t\t\t<description/>\n\t\t\t<link>l1</link>"
          "\n\t\t\t<author>Ann</author>\n\t\t\t<pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>"
          "\n\t\t\t<sa:symbols>\n\t\t\t\t<sa:symbol>AAPL</sa:symbol>"
          "\n\t\t\t\t<sa:symbol>MSFT</sa:symbol></sa:symbols></item>"
          "\n\t\t<item timeAdded=\"06/30/2014\" read=\"true\" deleted=\"false\">"
          "\n\t\t\t<title/>\n\t\t\t<description/>\n\t\t\t<link>l2</link>\n\t\t\t<author/>"
          "\n\t\t\t<pubDate/>\n\t\t\t<sa:symbols/></item></channel>\n</rss>");
}

// The title and link are longer than a usual fixed buffer, and their exact lengths are checked, so
// a silent cut anywhere on the way would show.
TEST_F(FeedXml, LongTextsAreKeptWhole) {
  const std::string title(200000, 'T');
  const auto channel = ReadFeedDocument(
      Rss("<item><title>" + title + "</title><link>" + std::string(5000, 'L') + "</link></item>"),
      "u", Context(FeedFamily::Reader));
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(channel->items.size(), 1u);
  EXPECT_EQ(channel->items.begin()->second->title.GetLength(), 200000);
  EXPECT_EQ(channel->items.begin()->first.GetLength(), 5000);
}

TEST_F(FeedXml, AStoreThatDoesNotLoadCompletelyIsKeptBesideItself) {
  // The process number in the folder's name keeps test runs at the same time from touching each
  // other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-feed-store-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / kReaderStoreFile).string();
  // The second channel has an item with an unreadable date, so loading gives the first channel and
  // marks the rest as failed.
  const std::string broken =
      "<rss><channel><title>Kept</title><link>k</link></channel>"
      "<channel><title>Lost</title><link>l</link><item timeAdded=\"13/01/2014\"/></channel></rss>";
  std::ofstream(path) << broken;
  const SFeedStoreLoad load = LoadFeedStoreFile(path, Context(FeedFamily::Reader));
  EXPECT_TRUE(load.channelFailed);
  ASSERT_EQ(load.channels.size(), 1u);
  std::stringstream kept;
  // The whole copy is read through the stream's buffer and compared with what was written, byte
  // for byte.
  kept << std::ifstream(path + ".unread").rdbuf();
  EXPECT_EQ(kept.str(), broken);
  EXPECT_EQ(load.keptAs, path + ".unread");
  // With ".unread" taken by the load above, the next free name carries the number 2. The call only
  // works out the name; no file appears under it.
  EXPECT_EQ(KeptStoreName(path), path + ".unread-2") << "an earlier copy is not replaced";
  // However many copies are kept, none is replaced.
  for (int n = 2; n <= 12; ++n) std::ofstream(path + ".unread-" + std::to_string(n)) << n;
  // The numbers 2 to 12 are now taken, so the search has to go on past them, and past a single
  // digit, to 13.
  EXPECT_EQ(KeptStoreName(path), path + ".unread-13");
  std::ofstream(path, std::ios::trunc) << broken;
  // This is a real load, so it checks that the copy goes to the name worked out above. The ninth
  // file is read afterwards to show that its contents are still its own.
  EXPECT_EQ(LoadFeedStoreFile(path, Context(FeedFamily::Reader)).keptAs, path + ".unread-13");
  std::stringstream ninth;
  ninth << std::ifstream(path + ".unread-9").rdbuf();
  EXPECT_EQ(ninth.str(), "9");
  // Only the numbered copies are removed. The plain ".unread" stays, which is why the next load
  // must use "-2" again.
  for (int n = 2; n <= 13; ++n) std::filesystem::remove(path + ".unread-" + std::to_string(n));

  // A store that is no XML at all is kept too; a missing one is simply empty.
  std::ofstream(path, std::ios::trunc) << "garbage";
  EXPECT_TRUE(LoadFeedStoreFile(path, Context(FeedFamily::Reader)).incomplete);
  EXPECT_TRUE(std::filesystem::exists(path + ".unread-2"));
  // A missing file is the normal state before the first save, so it gives an empty load that does
  // not count as incomplete.
  const SFeedStoreLoad none =
      LoadFeedStoreFile((folder / "none.xml").string(), Context(FeedFamily::Reader));
  EXPECT_FALSE(none.incomplete);
  EXPECT_TRUE(none.channels.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(FeedXml, TheDateColumnsFollowTheLocalesDateOrderAndClock) {
  using Order = SFeedLocale::DateOrder;
  struct SFormat {
    const char* format;
    Order order;
  };
  // Only the order of day, month and year matters, not the separators or the form of each part. %D
  // stands for %m/%d/%y and %F for %Y-%m-%d, so these must be understood as a whole. A format
  // without the three parts gives None.
  for (const SFormat& c :
       {SFormat{"%m/%d/%y", Order::MonthDayYear}, SFormat{"%d.%m.%Y", Order::DayMonthYear},
        SFormat{"%d/%m/%Y", Order::DayMonthYear}, SFormat{"%Y-%m-%d", Order::YearMonthDay},
        SFormat{"%Y/%d/%m", Order::YearDayMonth}, SFormat{"%D", Order::MonthDayYear},
        SFormat{"%F", Order::YearMonthDay}, SFormat{"%e %B %Ey", Order::DayMonthYear},
        SFormat{"%A", Order::None}, SFormat{"", Order::None}}) {
    EXPECT_EQ(DateOrderOfFormat(c.format), c.order) << c.format;
  }

  CRssFeedItem item;
  item.published = MakeLocalTime(2014, 6, 3, 16, 5);
  item.timeZone = "GMT";
  struct SText {
    Order order;
    const char* date;
  };
  // An unknown order falls back to month, day, year, so None and MonthDayYear expect the same
  // text.
  for (const SText& c :
       {SText{Order::DayMonthYear, "03/06/2014"}, SText{Order::MonthDayYear, "06/03/2014"},
        SText{Order::YearMonthDay, "2014/06/03"}, SText{Order::YearDayMonth, "2014/03/06"},
        SText{Order::None, "06/03/2014"}}) {
    const SFeedLocale locale{c.order, false};
    // The present is the 1st and the item is of the 3rd, so the reader's column shows the date and
    // not the time.
    EXPECT_EQ(CRssFeedListView::DateText(item, MakeLocalTime(2014, 7, 1, 12), locale), c.date);
    // The news service's column shows date and time together and needs no present for it. The text
    // ends in a space and does not contain the item's zone.
    EXPECT_EQ(CSeekingAlphaListView::DateText(item, locale), CString(c.date) + " 16:05 ");
  }
  // On the item's day of the month the reader shows the time, in the locale's clock.
  const OrvTime sameDay = MakeLocalTime(2014, 7, 3, 9);
  EXPECT_EQ(CRssFeedListView::DateText(item, sameDay, {Order::DayMonthYear, false}), "16:05 GMT");
  EXPECT_EQ(CRssFeedListView::DateText(item, sameDay, {Order::DayMonthYear, true}), "04:05 PM GMT");
  // Half past midnight and noon are the edge cases of the 12-hour clock: hour 0 is written as 12
  // AM, and hour 12 stays 12 but becomes PM.
  item.published = MakeLocalTime(2014, 6, 3, 0, 30);
  EXPECT_EQ(CRssFeedListView::DateText(item, sameDay, {Order::None, true}), "12:30 AM GMT");
  item.published = MakeLocalTime(2014, 6, 3, 12, 0);
  EXPECT_EQ(CRssFeedListView::DateText(item, sameDay, {Order::None, true}), "12:00 PM GMT");
}

// A link in the store's place is replaced by the store, never written through to its target.
TEST_F(FeedXml, AStoreSavedOverALinkLeavesTheLinksTargetAlone) {
  CTempFolder folder("orv-feed-store-link");
  ASSERT_FALSE(folder.Path().empty());
  // The target lies beside the temporary folder and not in it, so it has to be removed separately
  // at the end.
  const std::string outside = folder.Path() + "-outside";
  std::ofstream(outside, std::ios::binary) << "not the station's";
  const std::string store = folder.Path() + "/feeds.xml";
  // The link stands under the store's own name before the save. Opening that name for writing
  // would follow it and overwrite the file outside.
  std::filesystem::create_symlink(outside, store);
  CRssChannelMap channels;
  channels["http://f/"] = std::make_unique<CRssChannel>("Markets", "", "http://f/", "", "");
  SaveFeedStoreFile(store, channels, Context(FeedFamily::Reader));
  std::ifstream in(outside, std::ios::binary);
  // The iterator pair reads the whole file, so any change to the target, even an added byte, makes
  // the comparison fail.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the station's");
  std::filesystem::remove(outside);
}

}  // namespace
