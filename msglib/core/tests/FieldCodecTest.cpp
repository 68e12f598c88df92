/*
 * Pins down how one tag=value~ field is parsed, read and written. Fixed cases settle the parser
 * first; seeded random texts then hold the field reader to the parser, step by step from the same
 * position. Numbers are held to outside references in the same way: printf's text for reals
 * written, OrvAtoi and OrvAtof for values read back. The tests share no state, except that one
 * changes the process locale and has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldCodec.h"
#include "platform/base/Numbers.h"

namespace {

// `result` counts the bytes taken, closing ~ included: 3=ABC~ gives 6. It is 0 at the end of the
// text and -1 for a malformed field, and in both cases the tag is expected to be 0 and the value
// empty.
struct ParseCase {
  std::string text;
  int result;
  int tag;
  std::string value;
};

TEST(FieldParse, AcceptsAndRefusesFieldsAsTheFrameDefinesThem) {
  // The default limit counts value bytes only: 3 bytes of 94=, 1024 of value and the ~ make the
  // 1028 expected below, and one more value byte is refused.
  const std::string exactly1024 = "94=" + std::string(1024, 'v') + "~";
  const std::string over1024 = "94=" + std::string(1025, 'v') + "~";
  // This value is within the limit, so the refusal comes from the NUL of c_str() standing where
  // the ~ is due.
  const std::string cutByNul = "94=" + std::string(1000, 'v');
  // A tag of six digits passes and one of seven is refused, while leading zeros do not change the
  // number. The first = ends the tag, so 94=a=b~ has the value a=b.
  const ParseCase cases[] = {
      {"3=ABC~", 6, 3, "ABC"},
      {"0003=A~", 7, 3, "A"},
      {"999999=A~", 9, 999999, "A"},
      {"94=a=b~", 7, 94, "a=b"},
      {"3=ABC~4=x~", 6, 3, "ABC"},
      {"", 0, 0, ""},
      {exactly1024, 1028, 94, std::string(1024, 'v')},
      {over1024, -1, 0, ""},
      {cutByNul, -1, 0, ""},
      {"1234567=A~", -1, 0, ""},
      {"=A~", -1, 0, ""},
      {"3A=B~", -1, 0, ""},
      {"3=~", -1, 0, ""},
      {"3=ABC", -1, 0, ""},
      {"-3=A~", -1, 0, ""},
      {"3~", -1, 0, ""},
      {" 3=A~", -1, 0, ""},
  };
  for (const auto& c : cases) {
    // Both outputs start with leftovers, so a parser that returned 0 or -1 without clearing them
    // would fail.
    MsgTags tag = MsgTags::Sym;
    CString value = "stale";
    EXPECT_EQ(CBaseMsg::OrvFieldParse(c.text.c_str(), tag, value), c.result) << c.text;
    EXPECT_EQ(static_cast<int>(tag), c.tag) << c.text;
    EXPECT_EQ(value.Str(), c.value) << c.text;
  }
}

TEST(FieldParse, LimitIsTheCallersChoice) {
  // 4 bytes of 147=, 5000 of value and the ~ give 5005. The same field is refused under the
  // default limit and passes once the caller raises it.
  const std::string field = "147=" + std::string(5000, 'x') + "~";
  MsgTags tag;
  std::string_view value;
  EXPECT_EQ(CBaseMsg::OrvFieldParse(field.c_str(), tag, value), -1);
  EXPECT_EQ(CBaseMsg::OrvFieldParse(field.c_str(), tag, value, 131072), 5005);
  EXPECT_EQ(value.size(), 5000u);
}

TEST(FieldParse, BoundedTextEndsAtItsEndAndRefusesNulInside) {
  const char text[] = "3=AB~4=CD~";
  int tag = 0;
  std::string_view value;
  // A field that runs past the end is malformed even though the bytes behind it would close it.
  EXPECT_EQ(OrvParseField(text, text + 8, tag, value), 5);
  // From offset 5 to 8 there is only 4=C; the D and the ~ lie past the end.
  EXPECT_EQ(OrvParseField(text + 5, text + 8, tag, value), -1);
  // An empty range is a plain end of text, which is 0 and not a fault.
  EXPECT_EQ(OrvParseField(text + 5, text + 5, tag, value), 0);

  const char withNul[] = "3=A\0B~";
  EXPECT_EQ(OrvParseField(withNul, withNul + 6, tag, value), -1);
  // An octal escape takes at most three digits, so this is a NUL followed by 3=A~. With an
  // explicit end a leading NUL is malformed, whereas in the c_str() form it ends the text and
  // gives 0.
  const char nulFirst[] = "\0003=A~";
  EXPECT_EQ(OrvParseField(nulFirst, nulFirst + 6, tag, value), -1);
}

TEST(FieldReader, WalksFieldsAndStaysOnAMalformedOne) {
  std::string body = "146=7~147=on~bad~";
  CFieldReader reader(body);
  ASSERT_EQ(reader.Next(), 1);
  EXPECT_EQ(reader.Tag(), 146);
  EXPECT_EQ(reader.Value(), "7");
  ASSERT_EQ(reader.Next(), 1);
  EXPECT_EQ(reader.Value(), "on");
  EXPECT_EQ(reader.Next(), -1);
  // 146=7~ takes 6 bytes and 147=on~ takes 7, so the offset rests at 13, the start of bad~.
  EXPECT_EQ(reader.Offset(), 13);
}

// The reader takes short fields by a quicker path; whatever the text, it must read what the
// field parser reads, field by field, and stop where the parser stops.
TEST(FieldReader, ReadsEveryTextAsTheFieldParserDoes) {
  std::vector<std::pair<int, int>> tagSlots;
  // Slots are offset by 1000 so that a reader returning the tag in place of its slot would be
  // caught.
  for (int tag = 0; tag < 150; ++tag) tagSlots.emplace_back(tag, 1000 + tag);
  const CTagKeys keys(tagSlots);
  int found = 0;
  // The fixed seed makes the same texts on each run, so the round number in a failure is enough to
  // find its text again.
  std::mt19937 random(11);
  const char noise[] = {'0', '5', '9', '=', '~', '\0', 'a', '-'};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int fields = 1 + static_cast<int>(random() % 6);
    for (int f = 0; f < fields; ++f) {
      const int tagDigits = static_cast<int>(random() % 9);  // 0 and 7 or more are faults
      for (int i = 0; i < tagDigits; ++i) text += static_cast<char>('0' + random() % 10);
      if (random() % 16) text += '=';
      const int valueLength = static_cast<int>(random() % 24);
      for (int i = 0; i < valueLength; ++i) {
        text += random() % 8 ? static_cast<char>('A' + random() % 26) : noise[random() % 8];
      }
      if (random() % 16) text += '~';
    }
    // Values are mostly under 24 bytes, so 1, 3 and 8 cut many of them off, 0 refuses them all,
    // and 1024 is never reached.
    const int maxLens[] = {0, 1, 3, 8, 1024};
    const int maxLen = maxLens[random() % 5];
    const char* end = text.data() + text.size();
    CFieldReader reader(text.data(), end, maxLen);
    // Every other text read for a table, which finds the tags it knows by their text.
    if (round % 2) reader.ReadFor(&keys);
    const char* pos = text.data();
    for (;;) {
      int tag = 0;
      std::string_view value;
      const int n = OrvParseField(pos, end, tag, value, maxLen);
      const int r = reader.Next();
      // The parser returns the bytes taken and the reader just 1, so a positive length is folded
      // to 1; 0 and -1 must agree as they are.
      ASSERT_EQ(r, n > 0 ? 1 : n) << "round " << round;
      if (r <= 0) break;
      ASSERT_EQ(reader.Tag(), tag) << "round " << round;
      ASSERT_EQ(reader.Value(), value) << "round " << round;
      // Found by its text (or else left to the tag) only where the table's tag is written so.
      if (reader.Slot() >= 0) {
        // `value.data() - 1` is the =, so the string compared is the tag as written. A tag written
        // 0055 parses to 55 but differs from to_string(55), so it must not come with a slot.
        ASSERT_TRUE(round % 2 && std::to_string(tag) == std::string(pos, value.data() - 1))
            << "round " << round;
        ASSERT_EQ(reader.Slot(), 1000 + tag) << "round " << round;
        ++found;
      }
      pos += n;
      ASSERT_EQ(reader.Pos(), pos) << "round " << round;
    }
  }
  // Without this floor the slot checks above would pass even if no tag were ever found by its
  // text.
  EXPECT_GT(found, 500);
}

// A limit below 1 lets no value through, a negative one as well as 0, on the quick path for
// texts of sixteen bytes and more as on the rules' path for shorter ones.
TEST(FieldReader, ALimitBelowOneReadsNoField) {
  // Both tags in the texts are in the table, so the keyed runs meet fields the table knows and
  // must still refuse them.
  std::vector<std::pair<int, int>> tagSlots = {{55, 0}, {60, 1}};
  const CTagKeys keys(tagSlots);
  for (const std::string text : {"55=A~", "55=ABCDEFGHIJKLMNOPQRST~60=1~", "60=1~55=ABCDEFGH~"}) {
    for (const int maxLen : {-1, 0}) {
      for (const bool keyed : {false, true}) {
        int tag = 0;
        std::string_view value;
        ASSERT_EQ(OrvParseField(text.data(), text.data() + text.size(), tag, value, maxLen), -1);
        CFieldReader reader(text, maxLen);
        if (keyed) reader.ReadFor(&keys);
        EXPECT_EQ(reader.Next(), -1) << text << " limit " << maxLen;
        EXPECT_EQ(reader.Pos(), text.data()) << text << " limit " << maxLen;
      }
    }
  }
}

TEST(FieldWriters, TextThatWouldInjectFieldsIsRefused) {
  CString out = "12=1~";
  // Written as it stands, this would read back as two fields, 54=A1 and 55=9.
  EXPECT_FALSE(OrvAppendText(out, 54, "A1~55=9"));
  EXPECT_FALSE(OrvAppendText(out, 54, std::string_view("A1\0x", 4)));
  EXPECT_FALSE(OrvAppendText(out, 94, std::string(1025, 'x')));
  EXPECT_FALSE(OrvAppendChar(out, 58, '~'));
  EXPECT_FALSE(OrvAppendChar(out, 58, '\0'));
  // A refused append must leave the output as it was, with no half-written tag behind.
  EXPECT_EQ(out, "12=1~");

  EXPECT_TRUE(OrvAppendText(out, 94, ""));  // an empty text is simply not sent
  EXPECT_TRUE(OrvAppendText(out, 94, std::string(1024, 'x')));
  EXPECT_TRUE(OrvAppendText(out, 147, std::string(5000, 'x'), 131072));
  // 5 bytes were there already, 94= with 1024 bytes and its ~ adds 1028, and 147= with 5000 adds
  // 5005. The empty text adds nothing although its call returns true.
  EXPECT_EQ(out.GetLength(), 5 + 1028 + 5005);
}

struct RealCase {
  double value;
  RealForm form;
  const char* text;
};

TEST(FieldWriters, RealsAreWrittenInTheirFormsInTheCLocale) {
  // Under Digits15 the 1e-15 added before printing shows up as the last digit of 0.1;
  // Digits10Plain adds nothing. With ten digits, 123456789012 has too large an exponent for plain
  // notation and turns to the e form, its trailing zero dropped.
  const RealCase cases[] = {
      {12.5, RealForm::Digits10, "62=12.5~"},
      {0.5, RealForm::Digits10, "62=0.5~"},
      {-0.5, RealForm::Digits10, "62=-0.5~"},
      {1.005, RealForm::Digits10, "62=1.005~"},
      {0.00001, RealForm::Digits10, "62=1e-05~"},
      {123456789012.0, RealForm::Digits10, "62=1.23456789e+11~"},
      {1234567.891234, RealForm::Digits12, "62=1234567.89123~"},
      {0.1, RealForm::Digits15, "62=0.100000000000001~"},
      {0.1, RealForm::Digits10Plain, "62=0.1~"},
      {2.5, RealForm::Fixed4, "62=2.5000~"},
      {-2.25, RealForm::Fixed4, "62=-2.2500~"},
  };
  for (const auto& c : cases) {
    CString out;
    OrvAppendReal(out, 62, c.value, c.form);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

// The real writer must print what the C library's printf prints, since peers read it with atof
// and compare the text.
TEST(FieldWriters, RealsMatchPrintfDigitForDigit) {
  const double values[] = {1.0 / 3, -2.0 / 3,  1e-300, 9.999999999949e10, 1e21,
                           123.456, 0.0001234, 4.35,   2147483647.5};
  for (double v : values) {
    std::string mine;
    OrvFormatReal(mine, v, RealForm::Digits10);
    // The nudge of 1e-15 belongs to the expected text: 1e-300 vanishes beside it and prints as
    // 1e-15. Fixed4 below is compared without it.
    EXPECT_EQ(mine, FormatC("%.10lg", v + 1e-15));
    mine.clear();
    OrvFormatReal(mine, v, RealForm::Digits15);
    EXPECT_EQ(mine, FormatC("%.15lg", v + 1e-15));
    mine.clear();
    OrvFormatReal(mine, v, RealForm::Fixed4);
    EXPECT_EQ(mine, FormatC("%.4lf", v));
  }
}

// Values of every kind the real writer meets: prices in cents, ticks and binary fractions, any
// digits at magnitudes from 1e-25 to 1e25, exact ties and the neighbours of rounding boundaries
// at each precision, powers of ten and their neighbours, and random bit patterns (subnormals and
// huge values included), each with its negative.
std::vector<double> RealSamples() {
  std::vector<double> values = {0.0, -0.0, 1.005, 2.675, 0.1, 1e-5, 9.99999999995e-5};
  std::mt19937_64 random(20240119);
  for (int i = 0; i < 2000; ++i) {
    values.push_back(static_cast<double>(random() % 10000000) / 100);
    values.push_back(static_cast<double>(random() % 100000000) / 10000);
    values.push_back(static_cast<double>(random() % 1000000) / 256);
  }
  // The standard fixes the engine's output but not this distribution's, so these values may differ
  // between standard libraries.
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  for (int i = 0; i < 5000; ++i) {
    values.push_back(unit(random) * std::pow(10.0, static_cast<int>(random() % 51) - 25));
  }
  for (int precision : {10, 12, 15}) {
    const double low = std::pow(10.0, precision - 1);
    for (int i = 0; i < 400; ++i) {
      // A whole number of exactly `precision` digits: for 10, from 1000000000 up to 9999999999.
      const double digits =
          low + static_cast<double>(random() % static_cast<std::uint64_t>(9 * low));
      const double tie = digits * 10 + 5;  // one digit too many, ending in 5: an exact tie
      for (int scale = 0; scale < 24; scale += 3) {
        // Multiplying by a power of two is exact in binary, so scale 0 keeps the boundary itself
        // and the others give long decimal tails without a rounding error of their own.
        const double power = std::pow(2.0, -scale);
        for (double v : {tie * power, (digits + 0.5) * power, (digits + 0.25) * power}) {
          values.push_back(v);
          // The two neighbours lie on either side of the boundary, where a writer that rounds too
          // early would pick the wrong last digit.
          values.push_back(std::nextafter(v, 0.0));
          values.push_back(std::nextafter(v, HUGE_VAL));
        }
      }
    }
  }
  for (int exponent = -30; exponent <= 30; ++exponent) {
    // The three runs of nines have a 5 just past 10, 12 and 15 digits. Rounding up there carries
    // through every digit and raises the exponent, as 9.9999999995 becomes 10.
    for (double v : {std::pow(10.0, exponent), 9.9999999995 * std::pow(10.0, exponent),
                     9.999999999995 * std::pow(10.0, exponent),
                     9.999999999999995 * std::pow(10.0, exponent)}) {
      double below = v;
      double above = v;
      for (int step = 0; step < 4; ++step) {
        values.push_back(below = std::nextafter(below, 0.0));
        values.push_back(above = std::nextafter(above, HUGE_VAL));
      }
      values.push_back(v);
    }
  }
  for (int i = 0; i < 5000; ++i) {
    const double v = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
    if (std::isfinite(v)) values.push_back(v);
  }
  // The count is taken before the negatives are added; a loop bounded by values.size() would chase
  // its own additions and never end.
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  return values;
}

// The fast real writer must give printf's text, digit for digit, in every form.
TEST(FieldWriters, RealFormsMatchPrintfOverManyValues) {
  struct Form {
    RealForm form;
    const char* format;
    bool nudged;
  };
  const Form forms[] = {
      {RealForm::Digits10, "%.10lg", true}, {RealForm::Digits12, "%.12lg", true},
      {RealForm::Digits15, "%.15lg", true}, {RealForm::Digits10Plain, "%.10lg", false},
      {RealForm::Fixed4, "%.4lf", false},
  };
  const std::vector<double> values = RealSamples();
  for (const Form& f : forms) {
    int mismatches = 0;
    for (double v : values) {
      std::string mine;
      OrvFormatReal(mine, v, f.form);
      // Zero is exempt from the nudge, or it would be expected to print as 1e-15.
      const std::string expected = FormatC(f.format, f.nudged && v != 0 ? v + 1e-15 : v);
      // Only the first five mismatches of a form are printed, but counting goes on for the total
      // below. %a shows the value exactly.
      if (mine != expected && ++mismatches <= 5) {
        ADD_FAILURE() << f.format << " of " << FormatC("%a", v) << ": " << mine << " instead of "
                      << expected;
      }
    }
    EXPECT_EQ(mismatches, 0) << f.format << " over " << values.size() << " values";
  }
}

// The fast number readers must read what atoi and atof read.
TEST(FieldReaders, NumbersReadAsTheCLibraryOverManyTexts) {
  // The list holds the edges of int, 2^53 and 2^53 + 1 (which a double cannot hold), and bytes
  // next to the digits. The 9 after \xff is written \x39 because a hex escape would swallow a
  // plain 9.
  std::vector<std::string> texts = {"",
                                    "-",
                                    "+5",
                                    " 5",
                                    "5 ",
                                    "-0",
                                    "0",
                                    "007",
                                    "999999999",
                                    "-999999999",
                                    "1000000000",
                                    "2147483647",
                                    "2147483648",
                                    "-2147483648",
                                    "-2147483649",
                                    "99999999999999999999999",
                                    ".",
                                    ".5",
                                    "5.",
                                    "-.5",
                                    "1.2.3",
                                    "1e5",
                                    "1E-5",
                                    "0x1A",
                                    "inf",
                                    "nan",
                                    "12abc",
                                    "9007199254740992",
                                    "9007199254740993",
                                    "0.1234567890123456789012",
                                    "0.12345678901234567890123",
                                    "1.0000000000000000000000",
                                    "4.35",
                                    "412.3625",
                                    "-0.000001",
                                    "12345678",
                                    "123456789",
                                    "1:",
                                    "/1",
                                    "12\x80",
                                    "\xff\x39",  // a byte above the digits, then "9"
                                    "9\xba\x31",
                                    "0000000"};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 20);
    // The point goes before digit number `point`. With 3 digits it is 0 to 4: 0 gives a text like
    // .123, while 3 and 4 give no point at all.
    const int point = static_cast<int>(random() % (digits + 2));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(OrvFieldToInt(text), OrvAtoi(text)) << text;
    // A value inside a text, with more bytes to read behind it.
    const std::string inside = text + "~3=1.5~4=B~";
    // The second argument is how far bytes may be read, not where the number ends, so the ~3=1.5
    // behind the value must not leak into the result.
    EXPECT_EQ(OrvFieldToIntWithin(std::string_view(inside).substr(0, text.size()),
                                  inside.data() + inside.size()),
              OrvAtoi(text))
        << text;
    // Bits are compared because == would take -0 for 0 and would fail a NaN against itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(OrvFieldToReal(text)),
              std::bit_cast<std::uint64_t>(OrvAtof(text)))
        << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(OrvFieldToRealWithin(
                  std::string_view(inside).substr(0, text.size()), inside.data() + inside.size())),
              std::bit_cast<std::uint64_t>(OrvAtof(text)))
        << text;
  }
}

TEST(FieldWriters, ProcessLocaleWithCommaDecimalChangesNothing) {
  // Copied at once, since a later setlocale call may overwrite the string it returned.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CString out;
  OrvAppendReal(out, 62, 1234.5);
  double back = OrvFieldToReal("1234.5");
  // The locale belongs to the whole process, so it is restored before the results are checked.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(out, "62=1234.5~");
  EXPECT_EQ(back, 1234.5);
}

TEST(FieldReaders, NumbersReadAsTheCLibraryReadsThem) {
  // Reading stops at the first character that does not fit, and a text with no leading number
  // reads as 0.
  EXPECT_EQ(OrvFieldToInt("42abc"), 42);
  EXPECT_EQ(OrvFieldToInt("-7"), -7);
  EXPECT_EQ(OrvFieldToInt("x"), 0);
  EXPECT_DOUBLE_EQ(OrvFieldToReal("1e-05"), 1e-05);
  EXPECT_DOUBLE_EQ(OrvFieldToReal("12.5xyz"), 12.5);
}

}  // namespace
