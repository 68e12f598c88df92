#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "msglib/marketdata/CompactText.h"
#include "msglib/marketdata/TextPack.h"
#include "msglib/marketdata/TextPool.h"
#include "platform/base/String.h"

namespace {

TEST(CompactText, ReadsAsTheTextItHoldsAndAsEmptyOtherwise) {
  CCompactText text;
  const CString& unset = text;
  EXPECT_TRUE(unset.IsEmpty());
  EXPECT_TRUE(text.IsEmpty());
  text = "IBM";
  const CString& held = text;
  EXPECT_EQ(held, "IBM");
  EXPECT_EQ(text.GetLength(), 3);
  EXPECT_TRUE(text == "IBM");
  EXPECT_TRUE(CString("IBM") == text);
  EXPECT_TRUE(text < CString("MSFT"));
  EXPECT_EQ(text + "-" + CString("A1"), "IBM-A1");
  EXPECT_EQ(text.Mid(1, 1), "B");
  text = CString();
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text, "");
}

TEST(CompactText, CopiesShareOneBufferUntilOneChangesAndMovesLeaveTheSourceEmpty) {
  CCompactText a;
  a = std::string(40, 'x');  // beyond any small-text room
  CCompactText copy = a;
  CCompactText third;
  third = copy;
  EXPECT_TRUE(copy.SharesWith(a));
  EXPECT_EQ(a.UseCount(), 3);
  a.Ref() += "y";
  EXPECT_FALSE(copy.SharesWith(a));
  EXPECT_EQ(copy.Get(), std::string(40, 'x'));
  EXPECT_EQ(a.GetLength(), 41);
  third = std::string(40, 'z');  // a shared buffer is left to its other holder
  EXPECT_EQ(copy.Get(), std::string(40, 'x'));
  EXPECT_EQ(copy.UseCount(), 1);
  const CString* room = &copy.Get();
  copy = std::string(40, 'w');  // held alone: keeps its room
  EXPECT_EQ(&copy.Get(), room);
  copy = copy.Get();  // onto itself
  EXPECT_EQ(copy.Get(), std::string(40, 'w'));
  CCompactText moved = std::move(a);
  EXPECT_EQ(moved.GetLength(), 41);
  EXPECT_EQ(a.UseCount(), 0);  // NOLINT: moved-from state is defined
  const CCompactText& same = copy;
  copy = same;  // self-assignment keeps the text
  EXPECT_EQ(copy.GetLength(), 40);
  copy = "";
  EXPECT_EQ(copy.UseCount(), 0);
}

// Copies of one text taken and dropped on several threads at once: the buffer goes exactly once
// (the sanitizer build reports a double free or a leak).
// Targets holding the same old buffer, another one, none, and the shared one already: each
// ends up holding the shared buffer, with every count as one assignment after another leaves it.
TEST(CompactText, SharedWithSeveralTargetsCountsAsTheAssignmentsWould) {
  const CCompactText now(std::string_view("093001"));
  const CCompactText before(std::string_view("093000"));
  const CCompactText other(std::string_view("092959"));
  CCompactText a = before;
  CCompactText b = before;
  CCompactText c = other;
  CCompactText d;
  CCompactText e = now;
  CCompactText f = before;
  CCompactText* targets[] = {&a, &b, &c, &d, &e, &f};
  now.ShareWith(targets);
  for (const CCompactText* target : targets) {
    EXPECT_TRUE(target->SharesWith(now));
    EXPECT_EQ(*target, "093001");
  }
  EXPECT_EQ(now.UseCount(), 7);
  EXPECT_EQ(before.UseCount(), 1);
  EXPECT_EQ(other.UseCount(), 1);
  // A buffer whose last holders were targets goes with them (the sanitizer build sees a leak
  // otherwise).
  CCompactText alone(std::string_view("092958"));
  CCompactText copy = alone;
  alone.Empty();
  CCompactText* last[] = {&copy};
  now.ShareWith(last);
  EXPECT_EQ(now.UseCount(), 8);
  // The empty text shares its emptiness: the targets let their buffers go.
  const CCompactText none;
  none.ShareWith(targets);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(now.UseCount(), 2);
}

TEST(CompactText, CopiesLiveAndDieOnOtherThreads) {
  CCompactText text;
  text = std::string(40, 'q');
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([copy = text] {
      for (int i = 0; i < 10000; ++i) {
        CCompactText again = copy;
        if (again.GetLength() != 40) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(text.UseCount(), 1);
}

TEST(CompactText, FormatsAndIsFormattedAsItsText) {
  CCompactText underlying;
  underlying = "IBM";
  CCompactText description;
  description.Format("%s %d", underlying, 100);
  EXPECT_EQ(description, "IBM 100");
  CCompactText shared = description;
  description.Format("%s/%s", description, underlying);
  EXPECT_EQ(description, "IBM 100/IBM");
  EXPECT_EQ(shared, "IBM 100");
  CString line;
  line.Format("[%s][%s]", shared, CCompactText());
  EXPECT_EQ(line, "[IBM 100][]");
}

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
