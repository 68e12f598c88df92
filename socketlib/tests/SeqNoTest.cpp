/*
 * Checks that CSeqNo keeps a number and its file in step: Open takes the number from the file or
 * creates the file from the start value, and later changes are on disk as soon as the operator
 * returns. The fixture gives each test a folder and a path, and reads the file back through its
 * own stream rather than through CSeqNo. The text is padded with zeros to ten characters, the sign
 * included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "socketlib/SeqNo.h"
#include "testsupport/TempFolder.h"

namespace {

class SeqNoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps googletest from running the test body, which would otherwise work
    // on /seq.dat.
    ASSERT_FALSE(dir.Path().empty());
    path = dir.Path() + "/seq.dat";
  }

  std::string Contents() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // CSeqNo opens it.
  void Store(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

  CTempFolder dir{"orv-seqno"};
  std::string path;
};

TEST_F(SeqNoFile, OpenTakesTheStoredNumberOverTheStartValue) {
  struct Case {
    const char* name;
    const char* stored;  // null: no file
    int start;
    int value;
    const char* written;
  };
  const Case cases[] = {
      {"missing file", nullptr, 7, 7, "0000000007"},
      {"stored number", "0000000041", 7, 41, "0000000041"},
      {"negative number", "-000000005", 0, -5, "-000000005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.stored) Store(c.stored);
    CSeqNo seq;
    ASSERT_TRUE(seq.Open(path.c_str(), c.start));
    EXPECT_EQ(seq, c.value);
    EXPECT_EQ(Contents(), c.written);
  }
}

TEST_F(SeqNoFile, AFileWithoutANumberFailsAndStaysClosed) {
  Store("not a number");
  CSeqNo seq;
  EXPECT_FALSE(seq.Open(path.c_str(), 3));
  EXPECT_EQ(seq.GetErrorString(), "File read error");
  EXPECT_FALSE(seq.IsOpen());
  // After the failed Open the start value is still held, and assigning 9 changes the number in
  // memory but not the file.
  EXPECT_EQ(seq, 3);
  seq = 9;
  EXPECT_EQ(Contents(), "not a number");
}

TEST_F(SeqNoFile, EveryChangeRewritesTheFile) {
  CSeqNo seq;
  ASSERT_TRUE(seq.Open(path.c_str(), 9));
  EXPECT_EQ(++seq, 10);
  EXPECT_EQ(Contents(), "0000000010");
  seq = 5;
  EXPECT_EQ(seq++, 5);
  EXPECT_EQ(Contents(), "0000000006");
  EXPECT_EQ(seq -= 10, -4);
  EXPECT_EQ(Contents(), "-000000004");
  // The postfix form returns the old -4 and leaves -5, from which the prefix form makes -6.
  EXPECT_EQ(seq--, -4);
  EXPECT_EQ(--seq, -6);
  EXPECT_EQ(Contents(), "-000000006");
}

TEST_F(SeqNoFile, AShorterNumberLeavesNoDigitOfALongerOneBehind) {
  CSeqNo seq;
  ASSERT_TRUE(seq.Open(path.c_str(), -1000000000));
  EXPECT_EQ(Contents(), "-1000000000");
  // The file now holds eleven characters. Ten written over them without cutting the rest would
  // leave 00000000050, which reads as 50.
  seq = 5;
  EXPECT_EQ(Contents(), "0000000005");
  CSeqNo again;
  ASSERT_TRUE(again.Open(path.c_str(), 0));
  EXPECT_EQ(again, 5);
}

TEST_F(SeqNoFile, ACopyTakesTheValueButNotTheFile) {
  CSeqNo seq;
  ASSERT_TRUE(seq.Open(path.c_str(), 1));
  CSeqNo copy(seq);
  EXPECT_EQ(copy, 1);
  EXPECT_FALSE(copy.IsOpen());
  copy = 50;
  EXPECT_EQ(Contents(), "0000000001");
  EXPECT_FALSE(copy.Write(3));
}

// A link in the file's place is never written through to a file outside its folder.
TEST_F(SeqNoFile, ALinkOutOfTheFolderIsNeverWrittenThrough) {
  const std::string outside = dir.Path() + "-outside";
  std::ofstream(outside, std::ios::binary) << "not the program's";
  std::filesystem::create_symlink(outside, path);
  CSeqNo seq;
  // Open may refuse the link or not; the test passes either way if the outside file keeps its
  // text.
  if (seq.Open(path.c_str(), 7)) seq.Write(8);
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the program's");
  std::filesystem::remove(outside);
}

}  // namespace
