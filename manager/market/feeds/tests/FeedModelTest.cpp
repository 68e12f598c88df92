// The channel model: merging fetched items, the unread counter, deleting and expiry.

#include <gtest/gtest.h>

#include <memory>

#include "manager/core/cache/FeedChannels.h"

namespace {

constexpr OrvTime kDay = 86400;
constexpr OrvTime kNow = 1767225600;

std::unique_ptr<CRssFeedItem> Item(const char* link, bool read = false, OrvTime added = kNow) {
  return std::make_unique<CRssFeedItem>(CString("title ") + link, "text", link, "", "", 0, "GMT",
                                        added, read, false);
}

TEST(FeedModel, AMergeAddsOnlyUnknownLinksAndCountsThemUnread) {
  CRssChannel cached("Cached", "", "http://feed/", "", "");
  cached.PutItem(Item("a", true));
  CRssFeedItem* tomb = cached.PutItem(Item("b"));
  ASSERT_FALSE(DeleteFeedItem(*tomb, kNow, false));
  ASSERT_EQ(cached.GetUnreadCount(), 0);

  CRssChannel fetched("Fetched", "", "http://feed/", "", "");
  fetched.PutItem(Item("a"));
  fetched.PutItem(Item("b"));
  fetched.PutItem(Item("c"));
  const auto added = MergeFetchedChannel(cached, fetched);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->link, "c");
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

  EXPECT_TRUE(DeleteFeedItem(*old, kNow, false));
  EXPECT_EQ(channel.FindItem("old"), nullptr);
  EXPECT_EQ(channel.GetUnreadCount(), 0) << "a read item deleted leaves the count";
}

TEST(FeedModel, TheNewsServiceGivesADeletedUndatedItemTheTimeNow) {
  CRssChannel channel;
  CRssFeedItem* undated = channel.PutItem(Item("u"));
  undated->published = UndatedTime();
  CRssFeedItem* dated = channel.PutItem(Item("d"));
  dated->published = UndatedTime();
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
  for (const SCase& c : {SCase{0, 0, true}, SCase{kDay - 1, 0, true}, SCase{kDay, 0, false},
                         SCase{5 * kDay + kDay - 1, 5, true}, SCase{6 * kDay, 5, false},
                         SCase{14 * kDay, 14, true}, SCase{15 * kDay, 14, false}}) {
    EXPECT_EQ(ItemRetained(kNow - c.age, kNow, c.limit), c.kept) << c.age << " " << c.limit;
  }
}

}  // namespace
