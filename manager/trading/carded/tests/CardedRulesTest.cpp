// The carded trade's rules without a window: the checks in their order, the contra as booked and
// the request that books a trade.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "manager/trading/carded/CardedRules.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "testsupport/TempFolder.h"

namespace {

// Baseline entry that the tests spoil field by field, so whatever FirstFault then reports comes
// from the spoiled part. The padded symbol lets the request test see trimming at work: " IBM " has
// to arrive as "IBM".
carded::STradeEntry GoodEntry() {
  carded::STradeEntry entry;
  entry.side = "BOT";
  entry.quantity = "100";
  entry.symbol = " IBM ";
  entry.price = "150.25";
  entry.account = "DEMO1";
  entry.contra = "GS/MS";
  entry.acronym = "ACME";
  return entry;
}

TEST(CardedRules, TheContraIsSplitIntoItsFourParts) {
  // With a slash, each side is written twice and an empty side becomes a single space, so "GS/"
  // books as "GS,GS, , ". Text without a slash passes through unchanged, and empty text stays
  // empty.
  const std::pair<const char*, const char*> cases[] = {
      {"GS/MS", "GS,GS,MS,MS"}, {"GS/", "GS,GS, , "}, {"/MS", " , ,MS,MS"}, {"GS", "GS"}, {"", ""}};
  for (const auto& [typed, booked] : cases) EXPECT_EQ(carded::FormatContra(typed), booked) << typed;
}

TEST(CardedRules, TheQuantityIsItsLeadingNumber) {
  // Reading stops at the first character that is not part of the number, and text with no leading
  // number counts as 0. A value too large for an int ends at 2147483647 instead of wrapping round
  // to some other quantity.
  const std::pair<const char*, int> cases[] = {
      {"12abc", 12}, {"0", 0}, {"-5", -5}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
  for (const auto& [typed, read] : cases) EXPECT_EQ(carded::QuantityOf(typed), read) << typed;
}

TEST(CardedRules, TheFirstFaultInTheFormsOrderIsReported) {
  using carded::Field;
  struct SCase {
    // A lambda without captures converts to a plain function pointer, which lets each row carry
    // its own way to spoil the entry.
    void (*spoil)(carded::STradeEntry&);
    UINT text;
    Field field;
  };
  // The rows with two faults pin the order: side wins over quantity in the first, and symbol wins
  // over price in the fifth. Spaces alone count as empty, and "1e-11" is above zero yet still
  // refused as a price.
  const SCase cases[] = {
      {[](carded::STradeEntry& e) { e.side.Empty(), e.quantity = "0"; }, 4421, Field::Side},
      {[](carded::STradeEntry& e) { e.quantity = "0"; }, 4423, Field::Quantity},
      {[](carded::STradeEntry& e) { e.quantity = "-5"; }, 4423, Field::Quantity},
      {[](carded::STradeEntry& e) { e.quantity = "abc"; }, 4423, Field::Quantity},
      {[](carded::STradeEntry& e) { e.symbol = "  ", e.price.Empty(); }, 4422, Field::Symbol},
      {[](carded::STradeEntry& e) { e.price = "0"; }, 4425, Field::Price},
      {[](carded::STradeEntry& e) { e.price = "1e-11"; }, 4425, Field::Price},
      {[](carded::STradeEntry& e) { e.price = " "; }, 4425, Field::Price},
      {[](carded::STradeEntry& e) { e.account = " "; }, 4426, Field::Account},
  };
  for (const SCase& c : cases) {
    // Each case starts from a fresh entry, otherwise the faults of earlier rows would be reported
    // again.
    carded::STradeEntry entry = GoodEntry();
    c.spoil(entry);
    const carded::SFault fault = carded::FirstFault(entry);
    EXPECT_EQ(fault.text, c.text);
    EXPECT_EQ(fault.field, c.field) << c.text;
  }
  // The leading 12 is enough for a valid quantity; text 0 is how FirstFault says that nothing is
  // wrong.
  carded::STradeEntry twelve = GoodEntry();
  twelve.quantity = "12abc";
  EXPECT_EQ(carded::FirstFault(twelve).text, 0u);
}

TEST(CardedRules, TheRequestBooksAnAddedClearedLimitTrade) {
  CTradeMaintRqstMsg request;
  // The side character and the time are arguments of their own, not read from the entry; the one
  // time fills both TradeTime and OrderTime, as the one price fills ExecPrice and LmtPrice.
  carded::BuildTradeRequest(GoodEntry(), 'B', "20261216104500", "AMEX", request);
  EXPECT_EQ(request.Action, 'A');
  EXPECT_EQ(request.Qty, 100);
  EXPECT_EQ(request.Side, 'B');
  EXPECT_EQ(request.Sym, "IBM");
  EXPECT_DOUBLE_EQ(request.ExecPrice, 150.25);
  EXPECT_DOUBLE_EQ(request.LmtPrice, 150.25);
  EXPECT_EQ(request.PriceType, 5);
  EXPECT_EQ(request.Tif, 'D');
  EXPECT_EQ(request.Acct, "DEMO1");
  EXPECT_EQ(request.Contra, "GS,GS,MS,MS");
  EXPECT_EQ(request.Acronym, "ACME");
  EXPECT_EQ(request.Flags, 0x1800);
  EXPECT_TRUE(request.ClearFlag);
  EXPECT_EQ(request.TradeTime, "20261216104500");
  EXPECT_EQ(request.OrderTime, "20261216104500");
  EXPECT_EQ(request.Dest, "AMEX");
  EXPECT_EQ(request.Source, 'T');
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps "\r\n" from being translated, which a comparison to the byte depends on. A
  // file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-16LE of plain ASCII text.
std::string Utf16(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    bytes += c;
    // The low byte comes first, so 'G' becomes 47 00; this holds only for characters below 128.
    bytes += '\0';
  }
  return bytes;
}

TEST(CardedRules, AListFileRoundTripsByteForByte) {
  CTempFolder folder("orv-carded");
  // Stops here because an empty folder name would turn the path below into "/list.dat" at the
  // root.
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.Path() + "/list.dat";
  const std::vector<carded::SListEntry> entries = {{"GOOG", true}, {"IBM", false}};
  ASSERT_TRUE(carded::WriteListFile(path.c_str(), entries));
  const std::string written = FileBytes(path);
  // FF FE is the byte order mark and is added outside Utf16, which would put a zero after each of
  // its bytes.
  EXPECT_EQ(written, "\xFF\xFE" + Utf16("GOOG,1\r\nIBM,0\r\n"));
  std::vector<carded::SListEntry> read;
  // No count can be -1, so the 0 expected below proves that the read set it.
  int skipped = -1;
  ASSERT_TRUE(carded::ReadListFile(path.c_str(), read, &skipped));
  EXPECT_EQ(read, entries);
  EXPECT_EQ(skipped, 0);
  // Written back, the file is the same to the byte.
  ASSERT_TRUE(carded::WriteListFile(path.c_str(), read));
  EXPECT_EQ(FileBytes(path), written);
  // A missing file is an empty list.
  EXPECT_FALSE(carded::ReadListFile((folder.Path() + "/none.dat").c_str(), read, &skipped));
  // The vector still held two entries before this call, so a failed read has to clear it.
  EXPECT_TRUE(read.empty());
}

TEST(CardedRules, ListLinesThatDoNotParseAreSkippedAndCounted) {
  // Three lines survive, "AAPL,7" among them because a number other than 0 means true. The four
  // counted as skipped lack a comma, have no number after it, have no name, or carry a name of 600
  // characters.
  const std::vector<CString> lines = {
      "GOOG,1", "IBM,0", "",       "NOCOMMA",
      "MSFT,x", ",1",    "AAPL,7", CString(std::string(600, 'A') + ",1")};
  int skipped = 0;
  const std::vector<carded::SListEntry> entries = carded::ParseListLines(lines, &skipped);
  const std::vector<carded::SListEntry> expected = {{"GOOG", true}, {"IBM", false}, {"AAPL", true}};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(skipped, 4) << "the empty line is no fault";
}

TEST(CardedRules, TheAcronymsAreSavedEachWithItsComma) {
  EXPECT_EQ(carded::JoinAcronyms({"ACME", "BETA"}), "ACME,BETA,");
  EXPECT_EQ(carded::JoinAcronyms({}), "");
  const std::vector<CString> back = {"ACME", "BETA"};
  EXPECT_EQ(carded::SplitAcronyms("ACME,BETA,"), back);
  // Reading is looser than writing: spaces are trimmed, a blank piece is dropped and the last name
  // needs no comma.
  EXPECT_EQ(carded::SplitAcronyms(" ACME , ,BETA"), back);
  EXPECT_TRUE(carded::SplitAcronyms("").empty());
}

}  // namespace
