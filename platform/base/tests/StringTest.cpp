/*
 * Pins down what callers can expect of CString and CStringList at the edges: counts and positions
 * out of range, misses, empty arguments, embedded NUL bytes and text order. Most tests run several
 * calls on one object, and the editing and list tests build each step on the result of the one
 * before, so inserting a call there changes the values expected further down.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/base/String.h"

TEST(CStringSlicing, OutOfRangeCountsClampInsteadOfThrowing) {
  CString s("ABCDEF");
  EXPECT_EQ(s.Left(3), "ABC");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "ABCDEF");
  EXPECT_EQ(s.Mid(2), "CDEF");
  EXPECT_EQ(s.Mid(2, 2), "CD");
  EXPECT_EQ(s.Mid(6), "");
  EXPECT_EQ(s.Mid(10, 3), "");
  // A negative start counts as 0 and does not shorten the count: two characters still come back.
  EXPECT_EQ(s.Mid(-3, 2), "AB");
  EXPECT_EQ(s.Mid(4, 100), "EF");
  EXPECT_EQ(s.Right(2), "EF");
  EXPECT_EQ(s.Right(100), "ABCDEF");
  EXPECT_EQ(s.Right(-5), "");
  // The index equal to the length reads as the terminator.
  EXPECT_EQ(s.GetAt(6), '\0');
}

TEST(CStringSlicing, AWholeCharacterCutNeverEndsInsideACharacter) {
  // "é" is two bytes, "€" three.
  const struct {
    // A hex escape swallows every hex digit after it, so the euro sign and the "1" are written as
    // two adjacent literals.
    const char* text;
    int maxBytes;
    const char* head;
  } cases[] = {
      {"abc", 2, "ab"},
      {"ab\xC3\xA9", 3, "ab"},
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
      {"\xE2\x82\xAC"
       "1",
       2, ""},
      {"\xE2\x82\xAC"
       "1",
       3, "\xE2\x82\xAC"},
      {"abc", -1, ""},
      {"abc", 99, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.text).LeftWhole(c.maxBytes), c.head) << c.text;
}

TEST(CStringSearch, MissesReturnMinusOne) {
  CString s("IBM.N~TAG");
  EXPECT_EQ(s.Find('.'), 3);
  // The search starts at 4, just after the only dot.
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find("TAG"), 6);
  EXPECT_EQ(s.Find("XYZ"), -1);
  EXPECT_EQ(s.Find('I', 50), -1);
  EXPECT_EQ(s.ReverseFind('~'), 5);
  EXPECT_EQ(s.ReverseFind('#'), -1);
  // The earliest match in the text wins, whatever the order of the set: the dot at 3 comes before
  // the tilde at 5.
  EXPECT_EQ(s.FindOneOf("~."), 3);
  EXPECT_EQ(s.FindOneOf("#$"), -1);
  EXPECT_EQ(s.SpanIncluding("BIM"), "IBM");
  EXPECT_EQ(s.SpanExcluding(".~"), "IBM");
}

TEST(CStringEditing, TrimReplaceRemoveInsertDelete) {
  CString s("  pad  \t");
  EXPECT_EQ(s.Trim(), "pad");
  CString z("00120");
  EXPECT_EQ(z.TrimLeft('0'), "120");
  CString x("xxAyx");
  EXPECT_EQ(x.Trim("xy"), "A");

  CString r("a.b.c");
  // Replace and Remove return how many matches they handled, whereas Insert and Delete return the
  // new length.
  EXPECT_EQ(r.Replace(".", "::"), 2);
  EXPECT_EQ(r, "a::b::c");
  // An empty search text matches nothing; otherwise it would fit at every position.
  EXPECT_EQ(r.Replace("", "z"), 0);
  EXPECT_EQ(r.Remove(':'), 4);
  EXPECT_EQ(r, "abc");
  EXPECT_EQ(r.Insert(1, "XY"), 5);
  EXPECT_EQ(r.Insert(99, '!'), 6);
  EXPECT_EQ(r, "aXYbc!");
  EXPECT_EQ(r.Delete(1, 2), 4);
  // "abc!" has one character from position 3 on, so the count of 50 is cut to 1.
  EXPECT_EQ(r.Delete(3, 50), 3);
  EXPECT_EQ(r, "abc");
}

TEST(CStringCompare, CaseRulesAndOrdering) {
  CString s("Order");
  EXPECT_EQ(s.Compare("Order"), 0);
  // Upper case sorts first because 'O' is 0x4F and 'o' is 0x6F.
  EXPECT_LT(s.Compare("order"), 0);
  EXPECT_EQ(s.CompareNoCase("ORDER"), 0);
  EXPECT_LT(s.CompareNoCase("orders"), 0);
  EXPECT_GT(s.CompareNoCase("ORD"), 0);
  EXPECT_TRUE(CString("A") < CString("B"));
  EXPECT_TRUE("Order" == s);
  CString up("mixed 1a");
  EXPECT_EQ(up.MakeUpper(), "MIXED 1A");
}

TEST(CStringTokenize, SkipsEmptyTokensAndEndsWithMinusOne) {
  CString s(",,IBM,,MSFT,");
  int pos = 0;
  EXPECT_EQ(s.Tokenize(",", pos), "IBM");
  EXPECT_EQ(s.Tokenize(",", pos), "MSFT");
  // Only the closing comma is left, so the result is empty. `pos` at -1 is what marks the end.
  EXPECT_EQ(s.Tokenize(",", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CStringBinary, HoldsNulBytes) {
  // The length is passed along because a plain C string would end at the first NUL.
  const char raw[] = {'2', '\0', 'x', '\0'};
  CString s(raw, 4);
  EXPECT_EQ(s.GetLength(), 4);
  CString copy = s;
  EXPECT_EQ(copy, s);
  EXPECT_EQ(copy.Mid(2, 1), "x");
}

TEST(CStringFormat, PassesStringObjectsAsText) {
  CString name("IBM");
  std::string route("ARCA");
  CString s;
  s.Format("%s@%s %d %.2f", name, route, 7, 1.5);
  EXPECT_EQ(s, "IBM@ARCA 7 1.50");
  s.AppendFormat("|%05d", 42);
  EXPECT_EQ(s, "IBM@ARCA 7 1.50|00042");
  CString big;
  big.Format("%0600d", 1);
  EXPECT_EQ(big.GetLength(), 600);
}

TEST(CStringListPositions, IterateFindInsertRemove) {
  CStringList list;
  list.AddTail("B");
  list.AddHead("A");
  list.AddTail("D");
  auto d = list.Find("D");
  ASSERT_TRUE(d);
  list.InsertBefore(d, "C");
  std::string seen;
  // GetNext returns the current text and moves `pos` on; past the tail, `pos` tests false.
  for (auto pos = list.GetHeadPosition(); pos;) seen += list.GetNext(pos).GetString();
  EXPECT_EQ(seen, "ABCD");
  list.RemoveAt(list.Find("B"));
  EXPECT_FALSE(list.Find("B"));
  list.SetAt(list.FindIndex(0), "Z");
  EXPECT_EQ(list.GetHead(), "Z");
  EXPECT_EQ(list.RemoveTail(), "D");
  EXPECT_EQ(list.GetCount(), 2);
  // Z and C remain at 0 and 1, so index 2 is already past the end.
  EXPECT_FALSE(list.FindIndex(2));
}

TEST(CStringCompare, OrderedContainersCompareTextNotAddresses) {
  // std::less<> lets find take the bare pointer, so the comparison between CString and const char*
  // must go by content.
  std::map<CString, int, std::less<>> byName{{"MSFT", 2}, {"IBM", 1}};
  const char* key = "IBM";
  std::string copy(key);
  auto it = byName.find(copy.c_str());  // a different address holding the same text
  ASSERT_NE(it, byName.end());
  EXPECT_EQ(it->second, 1);
  std::set<CString> names{"b", "a", "c"};
  EXPECT_EQ(*names.begin(), "a");
}
