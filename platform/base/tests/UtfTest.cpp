/*
 * Checks that the UTF-8 and UTF-16 converters agree on good text and refuse malformed input with a
 * reason, and that PrintableText escapes control characters and stray bytes.
 */
#include <gtest/gtest.h>

#include "platform/base/Utf.h"

TEST(UtfConversion, RoundTripsIncludingNonBmp) {
  const std::string text = "Preço 价格 \xF0\x9F\x93\x88 end";  // U+1F4C8 needs a surrogate pair
  std::u16string wide;
  ASSERT_TRUE(Utf8ToUtf16(text, wide));
  // Nine units come before the pair (five letters, a space, two ideographs, a space), so it sits
  // at 9 and 10; four more follow.
  EXPECT_EQ(wide.size(), 15u);
  EXPECT_EQ(wide[9], 0xD83D);
  EXPECT_EQ(wide[10], 0xDCC8);
  std::string back;
  ASSERT_TRUE(Utf16ToUtf8(wide, back));
  EXPECT_EQ(back, text);
}

TEST(UtfConversion, RefusesInvalidInputWithAReason) {
  std::u16string wide;
  std::string error;
  // In order: a lead byte cut short, an overlong slash, an encoded surrogate, a byte UTF-8 never
  // uses, and a stray continuation after valid text.
  for (std::string bad : {std::string("\xC3"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
                          std::string("\xFF"), std::string("ok\x80")}) {
    EXPECT_FALSE(Utf8ToUtf16(bad, wide, &error)) << bad;
    EXPECT_NE(error.find("invalid UTF-8"), std::string::npos);
    EXPECT_FALSE(IsValidUtf8(bad));
  }
  std::string narrow;
  EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)), narrow, &error));
  EXPECT_FALSE(Utf16ToUtf8(std::u16string{char16_t(0xDC00), u'a'}, narrow, &error));
  EXPECT_NE(error.find("surrogate"), std::string::npos);
}

TEST(PrintableText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  // Literals are split before "2J" because a hex escape would take the 2 as another digit.
  const std::pair<std::string, std::string> cases[] = {
      {"IBM 372.10\tok\n", "IBM 372.10\tok\n"},
      {"Preço 价格 \xF0\x9F\x93\x88", "Preço 价格 \xF0\x9F\x93\x88"},
      {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"a\rb\x7F", "a\\x0Db\\x7F"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},  // C1 introducer, as UTF-8
      {"\x9B"
       "2J \xC3",
       "\\x9B2J \\xC3"},  // raw bytes of no sequence
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PrintableText(in), out) << in;
}
