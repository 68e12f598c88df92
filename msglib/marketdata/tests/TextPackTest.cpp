#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "msglib/core/CompactText.h"
#include "msglib/marketdata/TextPack.h"
#include "msglib/marketdata/TextPool.h"
#include "platform/base/String.h"

namespace {

// A pack of slots 0, 3 and 31 with slot 3 reading "US" while unset.
class TextPackSlots : public ::testing::Test {
 protected:
  const CString kEmpty{};
  const CString kUs = "US";
  CTextPack pack;
};

TEST_F(TextPackSlots, UnsetSlotsReadAsTheirDefaultAndSetOnesAsStored) {
  EXPECT_EQ(&pack.Get(3, kUs), &kUs);
  pack.Set(31, "last", "");
  pack.Set(0, "first", "");
  pack.Set(3, "CA", "US");
  EXPECT_EQ(pack.GetCount(), 3);
  EXPECT_EQ(pack.Get(0, kEmpty), "first");
  EXPECT_EQ(pack.Get(3, kUs), "CA");
  EXPECT_EQ(pack.Get(31, kEmpty), "last");
  EXPECT_EQ(&pack.Get(7, kEmpty), &kEmpty);
  EXPECT_EQ(&pack.Get(32, kEmpty), &kEmpty);
  EXPECT_EQ(&pack.Get(-1, kEmpty), &kEmpty);
}

TEST_F(TextPackSlots, SettingTheDefaultFreesTheSlotButAnEmptyTextOverADefaultStays) {
  pack.Set(0, "a", "");
  pack.Set(3, "", "US");  // set empty: not the default, so it is kept
  EXPECT_EQ(pack.GetCount(), 2);
  EXPECT_EQ(pack.Get(3, kUs), "");
  pack.Set(3, "US", "US");
  pack.Set(0, "", "");
  EXPECT_EQ(pack.GetCount(), 0);
  EXPECT_EQ(pack.Get(3, kUs), "US");
}

TEST_F(TextPackSlots, ChangesInPlaceAndTakesTextsOfItsOwn) {
  pack.Set(3, "093000", "US");
  const CString* stored = pack.Find(3);
  pack.Set(3, "093001", "US");
  EXPECT_EQ(pack.Find(3), stored);  // same room
  EXPECT_EQ(*stored, "093001");
  pack.Set(0, std::string(64, 'z'), "");
  // A text of the pack itself, stored into a slot that moves the others.
  pack.Set(1, pack.Get(0, kEmpty).Str(), "");
  pack.Set(31, pack.Get(3, kUs).Str(), "");
  EXPECT_EQ(pack.Get(1, kEmpty), std::string(64, 'z'));
  EXPECT_EQ(pack.Get(31, kEmpty), "093001");
  pack.Set(1, pack.Get(0, kEmpty).Str(), "");  // unchanged onto itself's equal
  EXPECT_EQ(pack.Get(1, kEmpty), pack.Get(0, kEmpty));
}

TEST_F(TextPackSlots, SharedTextsKeepOneBufferAndTheDefaultStillFreesTheSlot) {
  CCompactText time;
  time = "093000";
  pack.Share(3, time, "US");
  pack.Share(0, time, "");
  ASSERT_NE(pack.FindShared(3), nullptr);
  EXPECT_TRUE(pack.FindShared(3)->SharesWith(time));
  EXPECT_TRUE(pack.FindShared(0)->SharesWith(time));
  EXPECT_EQ(pack.FindShared(7), nullptr);
  pack.Set(0, "093001", "");
  EXPECT_EQ(time, "093000");
  CCompactText us;
  us = "US";
  pack.Share(3, us, "US");
  EXPECT_FALSE(pack.Has(3));
  // One text left, held without an array: copied, moved and grown again.
  CTextPack copy = pack;
  CTextPack moved = std::move(pack);
  EXPECT_EQ(copy.Get(0, kEmpty), "093001");
  EXPECT_EQ(moved.Get(0, kEmpty), "093001");
  EXPECT_EQ(pack.GetCount(), 0);  // NOLINT: moved-from state is defined
  moved.Set(31, "last", "");
  EXPECT_EQ(moved.Get(0, kEmpty), "093001");
  EXPECT_EQ(moved.Get(31, kEmpty), "last");
}

TEST_F(TextPackSlots, CopiesKeepTheirTextsWhenTheSourceChangesAndMovesEmptyTheSource) {
  pack.Set(0, "a", "");
  pack.Set(3, "CA", "US");
  CTextPack copy = pack;
  pack.Set(0, "b", "");
  EXPECT_EQ(copy.Get(0, kEmpty), "a");
  EXPECT_EQ(copy.Get(3, kUs), "CA");
  CTextPack moved = std::move(pack);
  EXPECT_EQ(moved.Get(0, kEmpty), "b");
  EXPECT_EQ(pack.GetCount(), 0);  // NOLINT: moved-from state is defined
  copy = moved;
  EXPECT_EQ(copy.Get(0, kEmpty), "b");
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.Get(3, kUs), "US");
}

TEST(TextPool, EqualTextsShareOneBufferThatTheFirstHolderBrought) {
  CTextPool pool;
  CCompactText brought;
  brought = "NYSE";
  CCompactText a = pool.Intern(brought);
  CCompactText b = pool.Intern(std::string_view("NYSE"));
  CCompactText c = pool.Intern(std::string_view("USD"));
  CCompactText d = pool.Intern(std::string_view("NYSE"));
  EXPECT_TRUE(a.SharesWith(brought));
  EXPECT_TRUE(b.SharesWith(brought));
  EXPECT_TRUE(d.SharesWith(brought));
  EXPECT_EQ(c, "USD");
  EXPECT_EQ(pool.GetCount(), 2u);
  EXPECT_TRUE(pool.Intern(std::string_view()).IsEmpty());
  EXPECT_TRUE(pool.Intern(CCompactText()).IsEmpty());
  a.Ref() += "-ARCA";  // a holder changing its text takes its own buffer
  EXPECT_EQ(pool.Intern(std::string_view("NYSE")), "NYSE");
  EXPECT_EQ(b, "NYSE");
}

TEST(TextPool, PruneDropsOnlyTextsNoOneElseHolds) {
  CTextPool pool;
  CCompactText held = pool.Intern(std::string_view("093000"));
  pool.Intern(std::string_view("093001"));
  pool.Prune();
  EXPECT_EQ(pool.GetCount(), 1u);
  EXPECT_TRUE(pool.Intern(std::string_view("093000")).SharesWith(held));
  // Times that move on all day: the pool stays near the number still held.
  for (int i = 0; i < 10000; ++i) held = pool.Intern(std::to_string(100000 + i));
  EXPECT_LE(pool.GetCount(), 2048u);
  EXPECT_EQ(held, "109999");
}

}  // namespace
