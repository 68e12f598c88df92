/*
 * Checks the conversion between comma-separated text and string lists, and a parser that takes one
 * "tag=value~" field from the start of a text. Joined puts "|" after each entry, so one string
 * comparison shows order, blanks and empty entries. The parser cases come from a table, and a
 * separate test covers the length limit of the value.
 */
#include <gtest/gtest.h>

#include "guilib/FieldParse.h"
#include "guilib/TextLists.h"

namespace {

CString Joined(const CStringList& list) {
  CString text;
  for (const CString& s : list) text += s + "|";
  return text;
}

TEST(CommaLists, ReadingDropsEmptyAndRepeatedPieces) {
  CStringList list;
  list.AddTail("old");
  // Reading replaces what the list held, so "old" goes. The second A is dropped and the first
  // keeps its place.
  StringToList(",A,,B,A,", list);
  EXPECT_EQ(Joined(list), "A|B|");
}

TEST(CommaLists, PiecesKeepTheirBlanksAndCase) {
  CStringList list;
  StringToList(" a,A, a", list);
  EXPECT_EQ(Joined(list), " a|A|");
}

TEST(CommaLists, WritingJoinsNonEmptyEntries) {
  CStringList list;
  list.AddTail("A");
  list.AddTail("");
  list.AddTail("B");
  EXPECT_EQ(ListToString(list), "A,B");
  EXPECT_EQ(ListToString(CStringList()), "");
}

// `used` is the length consumed including the closing "~", so "1=IBM~" gives 6. Empty text gives 0
// and a refused field -1.
struct FieldCase {
  const char* text;
  int used;
  int tag;
  const char* value;
};

class FieldReading : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldReading, ReadsOneFieldOrRefusesIt) {
  const FieldCase& c = GetParam();
  // These starting values show that empty or refused input leaves both outputs as they were.
  int tag = -7;
  CString value = "untouched";
  EXPECT_EQ(OrvGuiFieldParse(c.text, tag, value), c.used);
  EXPECT_EQ(tag, c.tag);
  EXPECT_EQ(value, c.value);
}

// Tags may have six digits but not seven. An empty tag, an empty value, a non-digit in the tag or
// a missing "~" refuses the field.
INSTANTIATE_TEST_SUITE_P(Fields, FieldReading,
                         ::testing::Values(FieldCase{"1=IBM~2=x~", 6, 1, "IBM"},
                                           FieldCase{"123456=v~", 9, 123456, "v"},
                                           FieldCase{"", 0, -7, "untouched"},
                                           FieldCase{"1234567=x~", -1, -7, "untouched"},
                                           FieldCase{"1=~", -1, -7, "untouched"},
                                           FieldCase{"=x~", -1, -7, "untouched"},
                                           FieldCase{"1x=y~", -1, -7, "untouched"},
                                           FieldCase{"1=no end", -1, -7, "untouched"}));

TEST(FieldReading, ValueLimitCountsCharacters) {
  int tag = 0;
  CString value;
  const std::string ok = "5=" + std::string(1024, 'a') + "~";
  EXPECT_EQ(OrvGuiFieldParse(ok.c_str(), tag, value), static_cast<int>(ok.size()));
  const std::string tooLong = "5=" + std::string(1025, 'a') + "~";
  EXPECT_EQ(OrvGuiFieldParse(tooLong.c_str(), tag, value), -1);
  std::string wide = "5=";
  for (int i = 0; i < 1024; ++i) wide += "\xC3\xA9";  // 1024 characters in 2048 bytes
  wide += "~";
  // The limit counts characters but the result counts bytes: 2 + 2048 + 1 = 2051.
  EXPECT_EQ(OrvGuiFieldParse(wide.c_str(), tag, value), static_cast<int>(wide.size()));
}

}  // namespace
