#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "msglib/marketdata/CompactText.h"
#include "msglib/marketdata/TextPack.h"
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

TEST(CompactText, CopiesOwnTheirTextAndMovesLeaveTheSourceEmpty) {
  CCompactText a;
  a = std::string(40, 'x');  // beyond any small-text room
  CCompactText copy = a;
  a.Ref() += "y";
  EXPECT_EQ(copy.Get(), std::string(40, 'x'));
  EXPECT_EQ(a.GetLength(), 41);
  CCompactText moved = std::move(a);
  EXPECT_EQ(moved.GetLength(), 41);
  copy = copy;  // NOLINT: self-assignment keeps the text
  EXPECT_EQ(copy.GetLength(), 40);
}

TEST(CompactText, FormatsAndIsFormattedAsItsText) {
  CCompactText underlying;
  underlying = "IBM";
  CCompactText description;
  description.Format("%s %d", underlying, 100);
  EXPECT_EQ(description, "IBM 100");
  CString line;
  line.Format("[%s][%s]", description, CCompactText());
  EXPECT_EQ(line, "[IBM 100][]");
}

// A pack of slots 0, 3 and 31 with slot 3 reading "US" while unset.
class TextPackSlots : public ::testing::Test {
 protected:
  const CString kEmpty;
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

TEST_F(TextPackSlots, CopiesAreDeepAndMovesEmptyTheSource) {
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

}  // namespace
