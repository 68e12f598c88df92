#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/profile/tests/TempFolder.h"

using namespace std::string_view_literals;

namespace {

class Utf16TextFile : public TempFolderTest {};

TEST_F(Utf16TextFile, RoundTripKeepsEveryCharacterIncludingNonBmp) {
  const std::vector<CString> lines = {"~",
                                      "20261213",
                                      "1=AAPL~2=Pre\xC3\xA7o~3=\xE4\xBB\xB7\xE6\xA0\xBC~",
                                      "",
                                      "chart \xF0\x9F\x93\x88 up",
                                      "  leading and trailing blanks  "};
  CString error;
  ASSERT_TRUE(WriteUtf16TextFile(".\\$OrvLocal.dat", lines, &error)) << error.GetString();

  // The bytes are UTF-16LE with a byte-order mark, CR LF line ends, and a surrogate pair.
  const std::string bytes = ReadBytes("$OrvLocal.dat");
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE~\0\r\0\n\0"sv));
  EXPECT_NE(bytes.find(Utf16LeBytes(u" \U0001F4C8 up\r\n")), std::string::npos);

  std::vector<CString> read;
  ASSERT_TRUE(ReadUtf16TextFile("./$OrvLocal.dat", read, &error)) << error.GetString();
  EXPECT_EQ(read, lines);
}

TEST_F(Utf16TextFile, ReaderTakesTheEncodingsAndLineEndsStationFilesComeIn) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-16LE, CR LF", "\xFF\xFE" + Utf16LeBytes(u"a=\u00E9\r\n\r\nb\r\n")},
      {"UTF-16LE, LF, no last line end", "\xFF\xFE" + Utf16LeBytes(u"a=\u00E9\n\nb")},
      {"UTF-16LE without byte-order mark", Utf16LeBytes(u"a=\u00E9\r\n\r\nb\r\n")},
      {"UTF-8 with byte-order mark",
       "\xEF\xBB\xBF"
       "a=\xC3\xA9\n\nb\n"},
      {"UTF-8 without byte-order mark", "a=\xC3\xA9\r\n\r\nb"},
      {"8-bit", "a=\xE9\n\nb\n"},
  };
  for (const auto& c : cases) {
    WriteBytes("data.txt", c.bytes);
    Utf16TextReader reader("data.txt");
    ASSERT_TRUE(reader.IsOpen()) << c.name << ": " << reader.GetError().GetString();
    std::vector<CString> lines;
    CString line;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<CString>{"a=\xC3\xA9", "", "b"})) << c.name;
  }
}

TEST_F(Utf16TextFile, BadFilesAreRefusedWithAReason) {
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"a lone high surrogate", "\xFF\xFE" + Utf16LeBytes(u"ok\r\n") + std::string("\x3D\xD8", 2),
       "surrogate"},
      {"a lone low surrogate", "\xFF\xFE" + std::string("\x00\xDC", 2) + Utf16LeBytes(u"a"),
       "surrogate"},
      {"an odd byte count", "\xFF\xFE" + Utf16LeBytes(u"abc") + "!", "odd"},
      {"a NUL character", "\xFF\xFE" + Utf16LeBytes(std::u16string(u"a\0b", 3)), "NUL"},
      {"binary data", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0", 17), "binary"},
      {"a line over 64 KiB", "\xFF\xFE" + Utf16LeBytes(std::u16string(70000, u'x')), "longer than"},
  };
  for (const auto& c : cases) {
    WriteBytes("bad.dat", c.bytes);
    Utf16TextReader reader;
    EXPECT_FALSE(reader.Open("bad.dat")) << c.name;
    EXPECT_NE(reader.GetError().Find(c.reason), -1)
        << c.name << ": " << reader.GetError().GetString();
    CString line;
    EXPECT_FALSE(reader.ReadLine(line)) << c.name;
  }
  std::vector<CString> lines;
  CString error;
  EXPECT_FALSE(ReadUtf16TextFile("missing.dat", lines, &error));
  EXPECT_NE(error.Find("missing.dat"), -1);
}

TEST_F(Utf16TextFile, WriterRefusesWhatItCouldNotReadBackAndKeepsTheOldFile) {
  ASSERT_TRUE(WriteUtf16TextFile("keep.dat", {"old line"}));
  const std::string before = ReadBytes("keep.dat");
  const std::string cases[] = {"bad \xC3(", std::string("nul\0inside", 10),
                               std::string(70000, 'x')};
  for (const std::string& text : cases) {
    Utf16TextWriter writer("keep.dat");
    EXPECT_TRUE(writer.WriteLine("first"));
    EXPECT_FALSE(writer.WriteLine(text));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.GetError().IsEmpty());
    EXPECT_EQ(ReadBytes("keep.dat"), before);
  }
  {
    Utf16TextWriter abandoned("keep.dat");
    abandoned.WriteLine("never committed");
  }
  EXPECT_EQ(ReadBytes("keep.dat"), before);
  EXPECT_EQ(CountFilesExcept("keep.dat"), 0u);
}

TEST_F(Utf16TextFile, WriteTurnsLineFeedsIntoCrLfOnce) {
  Utf16TextWriter writer("fmt.dat");
  EXPECT_TRUE(writer.Write("a\nb\r\n"));
  EXPECT_TRUE(writer.Write("c"));
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(ReadBytes("fmt.dat"), "\xFF\xFE" + Utf16LeBytes(u"a\r\nb\r\nc"));
  EXPECT_FALSE(writer.Write("after"));
}

}  // namespace
