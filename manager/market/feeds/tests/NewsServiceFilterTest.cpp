// The news service window's symbol list, filter and fetch addresses.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "manager/market/feeds/SeekingAlphaWindow.h"

namespace {

TEST(NewsServiceFilter, TheStoredSymbolListEndsAtItsFirstEmptyEntryOrItsLastComma) {
  struct SCase {
    const char* text;
    std::vector<CString> symbols;
  };
  // A symbol counts only once a comma closes it, so "IBM,MSFT" gives IBM alone while "IBM,MSFT,"
  // gives both. An empty entry stops the reading: ",IBM," yields nothing, and "IBM,,MSFT," loses
  // MSFT.
  for (const SCase& c : {SCase{"IBM,MSFT", {"IBM"}}, SCase{",IBM,", {}},
                         SCase{"IBM,,MSFT,", {"IBM"}}, SCase{"IBM,MSFT,", {"IBM", "MSFT"}},
                         SCase{"", {}}}) {
    EXPECT_EQ(ParseNewsServiceSymbolList(c.text), c.symbols) << c.text;
  }
}

TEST(NewsServiceFilter, AnItemShowsByItsSymbolsExactlyAndNeverWhenDeleted) {
  CRssFeedItem item;
  item.symbols = {"IBM", "BRK.B"};
  const std::set<CString> none;
  struct SCase {
    bool multi;
    const char* entered;
    std::set<CString> set;
    bool shown;
  };
  // With multi false only the entered text filters, by exact case; with multi true only the set
  // does, so the entered "MSFT" is ignored. An empty filter shows the item, and one shared symbol
  // is enough, as BRK.B in the last case.
  for (const SCase& c : {SCase{false, "", none, true}, SCase{false, "IBM", none, true},
                         SCase{false, "ibm", none, false}, SCase{false, "MSFT", none, false},
                         SCase{true, "MSFT", none, true}, SCase{true, "", {"MSFT"}, false},
                         SCase{true, "", {"MSFT", "BRK.B"}, true}}) {
    EXPECT_EQ(NewsServiceItemShown(item, c.multi, c.entered, c.set), c.shown)
        << c.multi << " " << c.entered;
  }
  // Both filters below would show this item if it were not deleted: IBM matches, and the empty set
  // lets everything through.
  item.deleted = true;
  EXPECT_FALSE(NewsServiceItemShown(item, false, "IBM", none));
  EXPECT_FALSE(NewsServiceItemShown(item, true, "", none));
}

TEST(NewsServiceFilter, AnAnswerFindsItsChannelByTheAddressBeforeTheQuery) {
  // The number changes the address but not the key, so an answer matches its channel's stored link
  // whatever number was sent.
  const CString address = NewsServiceFetchAddress("http://h/feed.xml", 7);
  EXPECT_EQ(address, "http://h/feed.xml?notused=7");
  EXPECT_EQ(NewsServiceChannelKey(address), "http://h/feed.xml");
  // A stored link that has a query of its own never matches its answers.
  EXPECT_NE(NewsServiceChannelKey(NewsServiceFetchAddress("http://h/f?a=1", 0)), "http://h/f?a=1");
}

}  // namespace
