// The channel model: merging fetched items, the unread counter, deleting and expiry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "manager/core/cache/FeedChannels.h"

namespace {

// Ages are counted in seconds from a fixed present, so the results do not depend on the day the
// tests run.
constexpr OrvTime kDay = 86400;
constexpr OrvTime kNow = 1767225600;

// The link is what a channel finds an item by; the title is made from it, so an emptied title can
// be told from a kept one. The publishing time is 0 and the item is not deleted.
std::unique_ptr<CRssFeedItem> Item(const char* link, bool read = false, OrvTime added = kNow) {
  return std::make_unique<CRssFeedItem>(CString("title ") + link, "text", link, "", "", 0, "GMT",
                                        added, read, false);
}

TEST(FeedModel, AMergeAddsOnlyUnknownLinksAndCountsThemUnread) {
  CRssChannel cached("Cached", "", "http://feed/", "", "");
  cached.PutItem(Item("a", true));
  CRssFeedItem* tomb = cached.PutItem(Item("b"));
  // False means the item stays in the channel as a tombstone, so the pointer remains valid. It was
  // the only unread one, which brings the count to 0.
  ASSERT_FALSE(DeleteFeedItem(*tomb, kNow, false));
  ASSERT_EQ(cached.GetUnreadCount(), 0);

  CRssChannel fetched("Fetched", "", "http://feed/", "", "");
  fetched.PutItem(Item("a"));
  fetched.PutItem(Item("b"));
  fetched.PutItem(Item("c"));
  std::vector<std::unique_ptr<CRssFeedItem>> dropped;
  // Of the three fetched links, "a" is known and read, "b" is a tombstone and "c" is new. Only "c"
  // is added, so the unread count goes from 0 to 1.
  const auto added = MergeFetchedChannel(cached, fetched, dropped);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(added[0]->link, "c");
  // An added item must point to the channel that now holds it, as later marks have to change that
  // channel's count.
  EXPECT_EQ(added[0]->channel, &cached);
  EXPECT_EQ(cached.GetUnreadCount(), 1);
  EXPECT_TRUE(cached.FindItem("a")->read) << "a known item keeps its marks";
  EXPECT_TRUE(cached.FindItem("b")->deleted) << "the tombstone is not brought back";
  EXPECT_EQ(cached.FindItem("b")->title, "");
}

TEST(FeedModel, TheUnreadCountFollowsEveryMarkAndCountsALinkOnce) {
  CRssChannel channel;
  CRssFeedItem* one = channel.PutItem(Item("one"));
  channel.PutItem(Item("two"));
  EXPECT_EQ(channel.GetUnreadCount(), 2);
  // Each mark is set twice to show that only a real change moves the count: 2, then 1, and still 1
  // after the second call.
  MarkItemRead(*one);
  MarkItemRead(*one);
  EXPECT_EQ(channel.GetUnreadCount(), 1);
  MarkItemUnread(*one);
  MarkItemUnread(*one);
  EXPECT_EQ(channel.GetUnreadCount(), 2);

  // The same link again replaces the item; the count follows the one kept.
  struct SCase {
    bool firstRead;
    bool secondRead;
    int unread;
  };
  // The expected count depends on the second item alone. With {true, false} it rises from 0 to 1,
  // and with {false, true} it falls from 1 to 0.
  for (const SCase& c : {SCase{false, false, 1}, SCase{true, false, 1}, SCase{false, true, 0},
                         SCase{true, true, 0}}) {
    CRssChannel twice;
    twice.PutItem(Item("same", c.firstRead));
    twice.PutItem(Item("same", c.secondRead));
    EXPECT_EQ(twice.items.size(), 1u);
    EXPECT_EQ(twice.GetUnreadCount(), c.unread) << c.firstRead << c.secondRead;
  }
}

TEST(FeedModel, DeletingKeepsAYoungTombstoneAndDropsAnOldItem) {
  CRssChannel channel;
  // The boundary lies between these two ages: an item first seen 2 days ago leaves a tombstone,
  // while one of 3 days is removed altogether.
  CRssFeedItem* young = channel.PutItem(Item("young", false, kNow - 2 * kDay));
  CRssFeedItem* old = channel.PutItem(Item("old", true, kNow - 3 * kDay));
  ASSERT_EQ(channel.GetUnreadCount(), 1);

  EXPECT_FALSE(DeleteFeedItem(*young, kNow, false));
  EXPECT_EQ(channel.GetUnreadCount(), 0) << "an unread item deleted counts one less";
  ASSERT_NE(channel.FindItem("young"), nullptr);
  EXPECT_TRUE(young->deleted);
  EXPECT_EQ(young->title, "");
  EXPECT_EQ(young->description, "");
  EXPECT_EQ(young->timeZone, "");

  // True tells the caller that the item has left the channel, so `old` must not be used after this
  // call. `young` was still readable above because its call returned false.
  EXPECT_TRUE(DeleteFeedItem(*old, kNow, false));
  EXPECT_EQ(channel.FindItem("old"), nullptr);
  EXPECT_EQ(channel.GetUnreadCount(), 0) << "a read item deleted leaves the count";
}

TEST(FeedModel, TheNewsServiceGivesADeletedUndatedItemTheTimeNow) {
  CRssChannel channel;
  CRssFeedItem* undated = channel.PutItem(Item("u"));
  // The time is set through the pointer after the item is stored, since the helper gives every
  // item 0. Both items get the undated time; only the last argument of the two deletions differs.
  undated->published = UndatedTime();
  CRssFeedItem* dated = channel.PutItem(Item("d"));
  dated->published = UndatedTime();
  // Both items were added at kNow and so remain as tombstones, which keeps the pointers valid for
  // the checks below.
  DeleteFeedItem(*undated, kNow, true);
  DeleteFeedItem(*dated, kNow, false);
  EXPECT_EQ(undated->published, kNow);
  EXPECT_EQ(dated->published, UndatedTime());
}

TEST(FeedModel, AnItemIsKeptWhileItsAgeInWholeDaysIsWithinTheLimit) {
  struct SCase {
    OrvTime age;
    int limit;
    bool kept;
  };
  // Whole days are counted, with the remainder dropped, and the limit itself still counts as
  // within. For 5 * kDay + kDay - 1 = 518399 seconds that gives 5 days, kept at limit 5; one
  // second more gives 6 and the item goes.
  for (const SCase& c : {SCase{0, 0, true}, SCase{kDay - 1, 0, true}, SCase{kDay, 0, false},
                         SCase{5 * kDay + kDay - 1, 5, true}, SCase{6 * kDay, 5, false},
                         SCase{14 * kDay, 14, true}, SCase{15 * kDay, 14, false}}) {
    EXPECT_EQ(ItemRetained(kNow - c.age, kNow, c.limit), c.kept) << c.age << " " << c.limit;
  }
}

}  // namespace

namespace {

// A channel holds a bounded number of items and bytes however much its feed sends: the oldest
// (first seen earliest, then published earliest) go, their unread marks with them.
TEST(FeedModel, AChannelKeepsItsNewestItemsWithinItsBound) {
  CRssChannel cached("Cached", "", "http://feed/", "", "");
  // The channel is filled exactly to its bound. All items were first seen at the same time, so the
  // publishing time i decides their age and old0 is the oldest. Even numbers are read, odd ones
  // unread.
  for (std::size_t i = 0; i < kChannelMaxItems; ++i) {
    const std::string link = "old" + std::to_string(i);
    auto item = Item(link.c_str(), i % 2 == 0, kNow - kDay);
    item->published = static_cast<OrvTime>(i);
    cached.PutItem(std::move(item));
  }
  const int unreadBefore = cached.GetUnreadCount();
  CRssChannel fetched("Fetched", "", "http://feed/", "", "");
  // These are first seen at kNow, a day after the cached ones, so the three items over the bound
  // are taken from the old ones.
  for (const char* link : {"new1", "new2", "new3"}) fetched.PutItem(Item(link));
  std::vector<std::unique_ptr<CRssFeedItem>> dropped;
  const auto added = MergeFetchedChannel(cached, fetched, dropped);
  EXPECT_EQ(added.size(), 3u);
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_EQ(cached.items.size(), kChannelMaxItems);
  for (int i = 0; i < 3; ++i) {
    // The dropped items come back oldest first, and still readable because the caller now owns
    // them.
    EXPECT_EQ(dropped[static_cast<std::size_t>(i)]->link, ("old" + std::to_string(i)).c_str());
    EXPECT_EQ(cached.FindItem(("old" + std::to_string(i)).c_str()), nullptr);
  }
  // old1 was unread; old0 and old2 were read. Three new unread came in.
  EXPECT_EQ(cached.GetUnreadCount(), unreadBefore - 1 + 3);

  // Bytes bound it too: three items of 3 MiB keep the two newest.
  CRssChannel large("Large", "", "http://large/", "", "");
  // The ages run from 3 days for big0 to 1 day for big2, so big0 is the first to go.
  for (int i = 0; i < 3; ++i) {
    auto item = Item(("big" + std::to_string(i)).c_str(), false, kNow - (3 - i) * kDay);
    item->description = CString(std::string(std::size_t{3} << 20, 'x'));
    large.PutItem(std::move(item));
  }
  // The three descriptions make 9 MiB. Dropping one leaves 6 MiB, which fits, so trimming stops
  // there and the unread count falls from 3 to 2.
  const auto trimmed = TrimChannel(large);
  ASSERT_EQ(trimmed.size(), 1u);
  EXPECT_EQ(trimmed[0]->link, "big0");
  EXPECT_EQ(large.GetUnreadCount(), 2);
}

}  // namespace
