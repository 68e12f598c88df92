#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldCodec.h"
#include "platform/base/Numbers.h"

namespace {

struct ParseCase {
  std::string text;
  int result;
  int tag;
  std::string value;
};

TEST(FieldParse, AcceptsAndRefusesFieldsAsTheFrameDefinesThem) {
  const std::string exactly1024 = "94=" + std::string(1024, 'v') + "~";
  const std::string over1024 = "94=" + std::string(1025, 'v') + "~";
  const ParseCase cases[] = {
      {"3=ABC~", 6, 3, "ABC"},
      {"0003=A~", 7, 3, "A"},
      {"999999=A~", 9, 999999, "A"},
      {"94=a=b~", 7, 94, "a=b"},
      {"3=ABC~4=x~", 6, 3, "ABC"},
      {"", 0, 0, ""},
      {exactly1024, 1028, 94, std::string(1024, 'v')},
      {over1024, -1, 0, ""},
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
    MsgTags tag = MsgTags::Sym;
    CString value = "stale";
    EXPECT_EQ(CBaseMsg::OrvFieldParse(c.text.c_str(), tag, value), c.result) << c.text;
    EXPECT_EQ(static_cast<int>(tag), c.tag) << c.text;
    EXPECT_EQ(value.Str(), c.value) << c.text;
  }
}

TEST(FieldParse, LimitIsTheCallersChoice) {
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
  EXPECT_EQ(OrvParseField(text + 5, text + 8, tag, value), -1);
  EXPECT_EQ(OrvParseField(text + 5, text + 5, tag, value), 0);

  const char withNul[] = "3=A\0B~";
  EXPECT_EQ(OrvParseField(withNul, withNul + 6, tag, value), -1);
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
  EXPECT_EQ(reader.Offset(), 13);
}

TEST(FieldWriters, TextThatWouldInjectFieldsIsRefused) {
  CString out = "12=1~";
  EXPECT_FALSE(OrvAppendText(out, 54, "A1~55=9"));
  EXPECT_FALSE(OrvAppendText(out, 54, std::string_view("A1\0x", 4)));
  EXPECT_FALSE(OrvAppendText(out, 94, std::string(1025, 'x')));
  EXPECT_FALSE(OrvAppendChar(out, 58, '~'));
  EXPECT_FALSE(OrvAppendChar(out, 58, '\0'));
  EXPECT_EQ(out, "12=1~");

  EXPECT_TRUE(OrvAppendText(out, 94, ""));  // an empty text is simply not sent
  EXPECT_TRUE(OrvAppendText(out, 94, std::string(1024, 'x')));
  EXPECT_TRUE(OrvAppendText(out, 147, std::string(5000, 'x'), 131072));
  EXPECT_EQ(out.GetLength(), 5 + 1028 + 5005);
}

struct RealCase {
  double value;
  RealForm form;
  const char* text;
};

TEST(FieldWriters, RealsAreWrittenInTheirFormsInTheCLocale) {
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
    EXPECT_EQ(mine, FormatC("%.10lg", v + 1e-15));
    mine.clear();
    OrvFormatReal(mine, v, RealForm::Digits15);
    EXPECT_EQ(mine, FormatC("%.15lg", v + 1e-15));
    mine.clear();
    OrvFormatReal(mine, v, RealForm::Fixed4);
    EXPECT_EQ(mine, FormatC("%.4lf", v));
  }
}

TEST(FieldWriters, ProcessLocaleWithCommaDecimalChangesNothing) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CString out;
  OrvAppendReal(out, 62, 1234.5);
  double back = OrvFieldToReal("1234.5");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(out, "62=1234.5~");
  EXPECT_EQ(back, 1234.5);
}

TEST(FieldReaders, NumbersReadAsTheCLibraryReadsThem) {
  EXPECT_EQ(OrvFieldToInt("42abc"), 42);
  EXPECT_EQ(OrvFieldToInt("-7"), -7);
  EXPECT_EQ(OrvFieldToInt("x"), 0);
  EXPECT_DOUBLE_EQ(OrvFieldToReal("1e-05"), 1e-05);
  EXPECT_DOUBLE_EQ(OrvFieldToReal("12.5xyz"), 12.5);
}

}  // namespace
