#include <gtest/gtest.h>

#include <string>

#include "manager/core/app/ExerciseReport.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

class ExerciseReport : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
  }
  void TearDown() override {
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  std::unique_ptr<HeadlessScreen> m_screen;
};

TEST_F(ExerciseReport, WithoutTradesTheFileHoldsHeaderAndZeroTrailer) {
  ASSERT_TRUE(CExerciseReport::Write("ex.txt", "20240315", "093000", "ACME CLEARING", "AB12", {}));
  const std::string header = "  20240315093000    ACME CLEARING" + std::string(17 + 100, ' ');
  const std::string trailer = "990000000" + std::string(141, ' ');
  ASSERT_EQ(header.size(), 150u);
  EXPECT_EQ(ReadBytes("ex.txt"), Utf16File(header + "\n" + trailer + "\n"));
}

TEST_F(ExerciseReport, DetailLinesByteForByte) {
  SExerciseTrade trade;
  trade.origin = 'C';
  trade.boAcct = "BO1234";
  trade.qty = 25;
  trade.putCall = 'P';
  trade.root = "IBM";
  trade.maturity = "20240621";
  trade.strike = 12.5;
  trade.dest = "PHLX";
  const CString line = CExerciseReport::DetailLine("AB12", trade);
  const std::string expected = "AB12CBO1234    " + std::string(14, ' ') + "00000000025" +
                               "PIBM       " + "202406" + "00012500000" + "S03 " +
                               std::string(78, ' ');
  EXPECT_EQ(line.Str(), expected);
  EXPECT_EQ(line.GetLength(), CExerciseReport::kLineLength);
  trade.strike = 0.1;
  trade.dest = "NYSE";
  const CString small = CExerciseReport::DetailLine("AB12", trade);
  // The strike is written in millionths over 11 digits: 0.1 gives 100000, as 12.5 gave 12500000
  // above.
  EXPECT_EQ(small.Mid(57, 11), "00000100000");
  EXPECT_EQ(small.Mid(69, 2), "00") << "no coded destination";
  ASSERT_TRUE(CExerciseReport::Write("ex.txt", "20240315", "093000", "ACME", "AB12", {trade}));
  const std::string bytes = ReadBytes("ex.txt");
  // That is 914 bytes: a 2-byte mark, then three lines of 150 characters plus CR and LF, at two
  // bytes a character.
  EXPECT_EQ(bytes.size(), 2u + 3u * 152u * 2u);
  EXPECT_NE(bytes.find(Utf16File("990000001").substr(2)), std::string::npos);
}

}  // namespace
