// The trade allocation's book: executions grouped into summary rows, lines typed or generated
// from a template, and the two requests the lines go out in; and the template files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guilib/CodeTables.h"
#include "manager/trading/monitor/AllocationBook.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

// Tests put executions into m_trades with Trade and get a book over them from Book. The book asks
// for its trades through a lookup, so a test can erase a trade from the map and see what the book
// makes of the gap.
class AllocationBook : public TempFolderTest {
 protected:
  // The language pack has to be installed before a test body runs, because the expected side,
  // placeholder and commission texts are read from it. A failed ASSERT here makes gtest skip the
  // body.
  void SetUp() override {
    TempFolderTest::SetUp();
    ResLoadError error;
    std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_NE(pack, nullptr);
    SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
  }

  // A trade of the "cache", record numbers from 1.
  CTradeUpdateItem& Trade(const char* sym, char side, int qty, double price,
                          const char* dest = "ARCA", const char* acct = "ACC1") {
    auto trade = std::make_unique<CTradeUpdateItem>();
    // Ids come from the size of the map, so they are unique only as long as nothing has been
    // erased: with trades 1 and 2 and the first erased, the next Trade would get id 2 and replace
    // the second. After clear() they start at 1 again.
    trade->RecordId = static_cast<int>(m_trades.size()) + 1;
    // Trade 1 belongs to order 101, trade 2 to order 102, which lets a test tell order ids from
    // trade ids in the requests.
    trade->OrderRecordId = 100 + trade->RecordId;
    trade->Sym = sym;
    trade->Side = side;
    trade->Qty = qty;
    trade->ExecPrice = price;
    trade->Dest = dest;
    trade->Acct = acct;
    // The reference is taken before the pointer moves into the map and stays good until the trade
    // is erased or the map cleared, so callers can go on setting fields on it.
    CTradeUpdateItem& kept = *trade;
    m_trades[trade->RecordId] = std::move(trade);
    return kept;
  }
  // A book over every trade so far, its summary built.
  std::unique_ptr<CAllocationBook> Book(SAllocOptions options = {}) {
    std::vector<int> ids;
    for (const auto& [id, trade] : m_trades) ids.push_back(id);
    // The lookup captures the fixture and searches the map anew at every call, returning null for
    // an id that is gone. The book must therefore not outlive the test.
    auto book = std::make_unique<CAllocationBook>(
        [this](int id) -> const CTradeUpdateItem* {
          auto it = m_trades.find(id);
          return it == m_trades.end() ? nullptr : it->second.get();
        },
        ids);
    // The options go in first because the split and the summary depend on them. The split comes
    // before the summary so that the cover part and the buy part of one trade land in rows of
    // their own.
    book->options = options;
    book->SplitBuyToCover();
    book->BuildSummary();
    return book;
  }
  // Sets nothing but the share of a row and leaves the template's percent flag at its default,
  // which the quantity test below has to switch off.
  static SAllocTemplate Percent(std::vector<double> shares) {
    SAllocTemplate tmpl;
    for (double share : shares) tmpl.rows.emplace_back().m_dQty = share;
    return tmpl;
  }
  static std::vector<int> LineQtys(const CAllocationBook& book) {
    std::vector<int> qtys;
    for (const auto& line : book.Lines()) qtys.push_back(line->Qty);
    return qtys;
  }

  // Owns the trades by record id. The map is ordered, so Book hands over the ids in ascending
  // order.
  std::map<int, std::unique_ptr<CTradeUpdateItem>> m_trades;
};

// Shares are rounded line by line with halves going up, and no remainder is spread. 33.33% of 100
// gives 33 three times, 99 in all; 50% of 3 is 1.5 and gives 2, so two such lines allocate 4 of 3
// executed.
TEST_F(AllocationBook, PercentSharesRoundEachLineByItself) {
  const struct {
    int executed;
    std::vector<double> shares;
    std::vector<int> lines;
  } cases[] = {
      {100, {33.33, 33.33, 33.33}, {33, 33, 33}},
      {1, {50}, {1}},
      {3, {50}, {2}},
      {3, {50, 50}, {2, 2}},
  };
  for (const auto& c : cases) {
    // Drops the trade of the previous case, which would otherwise be added to this one's executed
    // quantity.
    m_trades.clear();
    Trade("IBM", 'B', c.executed, 150.0);
    auto book = Book();
    ASSERT_EQ(book->Rows().size(), 1u);
    // The result says whether the lines add up to exactly the row's quantity: true for 1 of 1,
    // false both for 99 of 100 and for 4 of 3.
    const bool whole = book->ApplyTemplateToRow(*book->Rows()[0], Percent(c.shares), "ARCA");
    EXPECT_EQ(LineQtys(*book), c.lines) << c.executed;
    int sum = 0;
    for (int qty : c.lines) sum += qty;
    EXPECT_EQ(whole, sum == c.executed);
    EXPECT_EQ(book->AllocatedTotal(), sum);
    EXPECT_EQ(book->ExecutedTotal(), c.executed);
  }
}

TEST_F(AllocationBook, TemplateLinesTakeTheRowsSideAccountAndPrice) {
  CTradeUpdateItem& cover = Trade("IBM", 'B', 100, 150.0);
  // The flag alone gives this trade a row apart from plain buys; its side stays 'B'.
  cover.TradeFlags = alloc::kCoverFlag;
  Trade("IBM", 'B', 100, 151.0, "ARCA", "ACC2");
  auto book = Book();
  book->markAllowed = true;
  SAllocTemplate tmpl;
  // In quantity mode m_dQty is a number of shares, applied in full to both rows, and not a
  // percentage of them.
  tmpl.percent = false;
  CAllocRow& own = tmpl.rows.emplace_back();
  own.m_dQty = 40;
  // A placeholder that stands for the account of the row the template is applied to, so this line
  // becomes ACC1 on the first row. The two "none" texts below turn into empty fields.
  own.m_strAcct = alloc::OwnAccountText();
  own.m_strBoAcct = alloc::NoneText();
  own.m_strCommName = alloc::NoneText();
  CAllocRow& other = tmpl.rows.emplace_back();
  // Quantities are cut to whole shares, 60.9 to 60, where percentages are rounded.
  other.m_dQty = 60.9;
  other.m_strAcct = "ACC9";
  other.m_strCommType = alloc::CommTypeToText('G', true);
  other.m_dCommRate = 5;
  other.m_bMark = true;
  book->ApplyTemplate(tmpl, "NSDQ");
  // Two summary rows times two template rows, with the lines of one summary row kept together:
  // indexes 0 and 1 belong to ACC1's cover, 2 and 3 to ACC2's buy.
  ASSERT_EQ(book->Lines().size(), 4u);
  // Rows by key: ACC1's cover row, then ACC2's buy row.
  const CTradeAllocItem& first = *book->Lines()[0];
  EXPECT_EQ(first.Acct, "ACC1");
  EXPECT_EQ(first.Side, 'B');
  EXPECT_NE(first.Flags & alloc::kCoverFlag, 0);
  EXPECT_EQ(first.Qty, 40);
  EXPECT_TRUE(first.BoAcct.IsEmpty());
  EXPECT_TRUE(first.CommName.IsEmpty());
  EXPECT_EQ(first.Dest, "NSDQ");
  const CTradeAllocItem& second = *book->Lines()[1];
  EXPECT_EQ(second.Acct, "ACC9");
  EXPECT_EQ(second.Qty, 60);
  EXPECT_EQ(second.CommType, 'G');
  EXPECT_NE(second.Flags & alloc::kMarkFlag, 0);
  const CTradeAllocItem& fourth = *book->Lines()[3];
  EXPECT_EQ(fourth.Acct, "ACC9");
  EXPECT_EQ(fourth.Flags & alloc::kCoverFlag, 0);
  EXPECT_DOUBLE_EQ(fourth.ExecPrice, 151.0);
  // Without the right the mark stays off.
  book->markAllowed = false;
  // Applying a template again has to replace the earlier lines. Were they kept in front, index 1
  // would still be the marked line of the first call.
  book->ApplyTemplate(tmpl, "NSDQ");
  EXPECT_EQ(book->Lines()[1]->Flags & alloc::kMarkFlag, 0);
}

// Of 500 bought, 200 that covered a short become a cover row of 200 and a buy row of 300. When all
// 500 covered, no empty buy row is left behind, and with the option off CoverQty has no effect.
TEST_F(AllocationBook, BuysThatCoveredAShortSplitIntoTheirParts) {
  const CString cover = LoadResText(3232);
  const CString buy = OrvGuiOrderSideCodeToString('B');
  const struct {
    int coverQty;
    bool split;
    std::vector<std::pair<CString, int>> rows;
  } cases[] = {
      {200, true, {{cover, 200}, {buy, 300}}},
      {500, true, {{cover, 500}}},
      {200, false, {{buy, 500}}},
  };
  for (const auto& c : cases) {
    m_trades.clear();
    Trade("IBM", 'B', 500, 150.0).CoverQty = c.coverQty;
    SAllocOptions options;
    options.autoBuyToCvr = c.split;
    auto book = Book(options);
    std::vector<std::pair<CString, int>> rows;
    for (const auto& row : book->Rows()) rows.emplace_back(row->SideText, row->Qty);
    // Both lists are sorted because the check is about which rows exist and not about their order,
    // which may vary with the words of the language pack.
    std::sort(rows.begin(), rows.end());
    auto expected = c.rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected) << c.coverQty << " " << c.split;
    // The cache's trade itself is never changed.
    EXPECT_EQ(m_trades.begin()->second->Qty, 500);
  }
}

// Two results are compared here: the common destination over the trades of the book, and the one
// shown in a summary row. They part company only when a trade has an empty destination.
TEST_F(AllocationBook, DestinationsThatDifferShowAsSeveral) {
  const CString several = LoadResText(6416);
  const struct {
    std::vector<const char*> dests;
    CString common;
    CString rowDest;
  } cases[] = {
      {{"X", "X", "Y"}, several, several},
      // The common destination skips an empty one; the row does not.
      {{"", "X"}, "X", several},
      {{"X", "X"}, "X", "X"},
  };
  for (const auto& c : cases) {
    m_trades.clear();
    for (const char* dest : c.dests) Trade("IBM", 'S', 100, 10.0, dest);
    auto book = Book();
    EXPECT_EQ(book->CommonDestination(), c.common);
    ASSERT_EQ(book->Rows().size(), 1u);
    EXPECT_EQ(book->Rows()[0]->Dest, c.rowDest);
  }
  // Without trades the common destination is empty and not the "several" text.
  m_trades.clear();
  EXPECT_EQ(Book()->CommonDestination(), "");
}

// An uncleared trade is left out of the total and of the common destination too, which is why "X"
// stands although the other trade went to "Y". With nonClear set both share one row, averaging
// 1600 / 150.
TEST_F(AllocationBook, UnclearedTradesCountOnlyWithTheOption) {
  Trade("IBM", 'B', 100, 10.0, "X");
  Trade("IBM", 'B', 50, 12.0, "Y").ClearFlag = false;
  auto book = Book();
  EXPECT_EQ(book->ExecutedTotal(), 100);
  EXPECT_EQ(book->CommonDestination(), "X");
  SAllocOptions all;
  all.nonClear = true;
  book = Book(all);
  EXPECT_EQ(book->ExecutedTotal(), 150);
  EXPECT_NEAR(book->Rows()[0]->AvgPrice, (1000.0 + 600.0) / 150, 1e-12);
}

TEST_F(AllocationBook, ATradeGoneFromTheCacheMeanwhileIsLeftOut) {
  Trade("IBM", 'B', 100, 10.0);
  Trade("IBM", 'B', 50, 12.0).CoverQty = 20;
  SAllocOptions options;
  auto book = Book(options);
  // The second trade is split into 20 cover and 30 buy, so the summary holds 20 in one row and 100
  // + 30 in the other.
  EXPECT_EQ(book->ExecutedTotal(), 150);
  // The first trade was busted while the dialog was up; the split copies are the book's own.
  m_trades.erase(1);
  // The summary is rebuilt from the lookup, which now returns null for id 1. What remains is the
  // split trade, 20 in the cover row and 30 in the buy row.
  book->BuildSummary();
  EXPECT_EQ(book->ExecutedTotal(), 50);
  EXPECT_EQ(book->Rows().size(), 2u);
}

TEST_F(AllocationBook, UnallocatedQuantityAndAveragePriceFollowTheLines) {
  Trade("IBM", 'B', 200, 10.0);
  Trade("IBM", 'B', 100, 13.0);
  CTradeUpdateItem& covered = Trade("IBM", 'B', 70, 9.0);
  covered.TradeFlags = alloc::kCoverFlag;
  auto book = Book();
  const CString buy = OrvGuiOrderSideCodeToString('B');
  const CString cover = LoadResText(3232);
  // Weighted by quantity: (200 * 10 + 100 * 13) / 300 = 11. The 70 covered at 9 belong to another
  // row and do not pull it down.
  EXPECT_NEAR(book->AveragePrice(buy, "IBM"), 11.0, 1e-12);
  // A side and symbol without a row give 0, with no division by an empty quantity.
  EXPECT_EQ(book->AveragePrice(buy, "MSFT"), 0);
  SAllocEntry entry;
  entry.side = buy;
  entry.symbol = "IBM";
  entry.qty = 100;
  book->AddLine(entry);
  entry.qty = 50;
  book->AddLine(entry);
  // A cover line counts against the cover row only.
  entry.side = cover;
  entry.qty = 20;
  book->AddLine(entry);
  // 300 bought less lines of 100 and 50 leaves 150; the cover row has 70 - 20 = 50 left.
  EXPECT_EQ(book->UnallocatedQty(buy, "IBM"), 150);
  EXPECT_EQ(book->UnallocatedQty(cover, "IBM"), 50);
  entry.side = buy;
  entry.qty = 400;
  book->AddLine(entry);
  // Lines now hold 550 of 300 executed. The rest stops at 0 and does not go to -250.
  EXPECT_EQ(book->UnallocatedQty(buy, "IBM"), 0);
}

TEST_F(AllocationBook, LinesGoToTheRequestOfTheirInstrument) {
  CTradeUpdateItem& stock = Trade("IBM", 'B', 100, 10.0);
  stock.Currency = "USD";
  CTradeUpdateItem& option = Trade("IBM  240119C00150000", 'S', 5, 2.5);
  option.Instrument = 'O';
  option.Underlying = "IBM";
  option.Maturity = "20240119";
  option.PutCall = 'C';
  option.Currency = "USD";
  Trade("IBM", 'B', 100, 10.5).ClearFlag = false;
  auto book = Book();
  SAllocEntry entry;
  entry.side = OrvGuiOrderSideCodeToString('B');
  entry.symbol = "IBM";
  entry.acct = "ACC2";
  entry.qty = 100;
  entry.price = 10;
  entry.boAcct = alloc::NoneText();
  entry.commMode = alloc::kByRateMode;
  entry.commType = alloc::CommTypeToText('C', false);
  entry.commRate = 1.5;
  entry.posEffect = "Open";
  book->AddLine(entry);
  entry.symbol = "IBM  240119C00150000";
  entry.side = OrvGuiOrderSideCodeToString('S');
  // The entry still carries the type and rate of the line before. In schedule mode only the plan's
  // name is taken over, so the option line ends with CommType 0.
  entry.commMode = alloc::kByScheduleMode;
  entry.commName = "PLAN";
  book->AddLine(entry);
  entry.symbol = "XYZ";
  book->AddLine(entry);
  CTradeAllocRqstMsg equities;
  CTradeAllocRqstMsg options;
  // Sorts the lines by the instrument of the execution with the same symbol, fills in what the
  // entry does not hold, such as the currency and the option's terms, and leaves the book without
  // lines.
  book->MoveLinesInto(equities, options);
  EXPECT_TRUE(book->Lines().empty());
  EXPECT_EQ(equities.Instrument, 'E');
  EXPECT_EQ(options.Instrument, 'O');
  // The uncleared trade's order is left out.
  EXPECT_EQ(equities.OrderRecordIds, std::vector<int>{101});
  EXPECT_EQ(options.OrderRecordIds, std::vector<int>{102});
  // The request bears the account the trades were executed in, while the line itself was entered
  // for ACC2.
  EXPECT_EQ(equities.Acct, "ACC1");
  EXPECT_TRUE(equities.NewClear);
  EXPECT_FALSE(equities.OldClear);
  ASSERT_EQ(equities.Items.size(), 2u);
  ASSERT_EQ(options.Items.size(), 1u);
  const CTradeAllocItem& line = *equities.Items[0];
  EXPECT_EQ(line.CommType, 'C');
  EXPECT_DOUBLE_EQ(line.CommRate, 1.5);
  EXPECT_TRUE(line.CommName.IsEmpty());
  EXPECT_TRUE(line.BoAcct.IsEmpty());
  EXPECT_EQ(line.OpenClose, 'O');
  EXPECT_EQ(line.Currency, "USD");
  // A symbol no execution has goes with the equities, without a currency.
  EXPECT_EQ(equities.Items[1]->Sym, "XYZ");
  EXPECT_TRUE(equities.Items[1]->Currency.IsEmpty());
  const CTradeAllocItem& optionLine = *options.Items[0];
  EXPECT_EQ(optionLine.CommName, "PLAN");
  EXPECT_EQ(optionLine.CommType, 0);
  EXPECT_EQ(optionLine.Underlying, "IBM");
  EXPECT_EQ(optionLine.Maturity, "20240119");
  EXPECT_EQ(optionLine.PutCall, 'C');
  EXPECT_EQ(optionLine.CoverUncover, 'U');
}

// Covering is the side 'B' plus a flag, so FillLine has to clear the flag as well as set it.
// Otherwise a line changed from cover to sell would keep it.
TEST_F(AllocationBook, AnEditedCoverLineSoldLosesItsCoverFlag) {
  Trade("IBM", 'B', 100, 10.0);
  auto book = Book();
  SAllocEntry entry;
  entry.side = LoadResText(3232);
  entry.symbol = "IBM";
  CTradeAllocItem& line = book->AddLine(entry);
  EXPECT_EQ(line.Side, 'B');
  EXPECT_NE(line.Flags & alloc::kCoverFlag, 0);
  SAllocEntry shown = CAllocationBook::EntryOf(line);
  EXPECT_EQ(shown.side, entry.side);
  shown.side = OrvGuiOrderSideCodeToString('S');
  CAllocationBook::FillLine(line, shown);
  EXPECT_EQ(line.Side, 'S');
  EXPECT_EQ(line.Flags & alloc::kCoverFlag, 0);
}

// ---- Template files

std::string Utf16(const std::string& ascii) {
  // Puts a zero after each character, which is little-endian UTF-16 for ASCII text only.
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST_F(AllocationBook, TemplatesAreWrittenByteForByte) {
  std::vector<CAllocRow> rows(3);
  rows[0].m_dQty = 25;
  rows[0].m_strAcct = "ACC1";
  // Placeholders are never written.
  rows[1].m_dQty = 100;
  rows[1].m_strAcct = alloc::OwnAccountText();
  rows[1].m_strBoAcct = alloc::NoneText();
  rows[1].m_strCommName = alloc::NoneText();
  rows[2].m_dQty = 33.3333;
  rows[2].m_strAcct = "ACC2";
  rows[2].m_strCommName = "PLAN";
  rows[2].m_strBoAcct = "BO1";
  rows[2].m_strCommType = "Cents per share";
  rows[2].m_dCommRate = 0.5;
  rows[2].m_bMark = true;
  ASSERT_TRUE(WriteAllocTemplate("tmpl.txt", true, rows));
  // Text fields are left out when empty, while rate 6 and mark 8 are written even as 0. Every
  // field ends in "~", and the field order is not numeric: 7 comes before 6.
  const std::string expected =
      std::string("\xFF\xFE", 2) +
      Utf16(
          "bQtyPercent=1\r\n"
          "2=25~1=ACC1~6=0~8=0~\r\n"
          "2=100~6=0~8=0~\r\n"
          "2=33.3333~1=ACC2~3=PLAN~4=BO1~7=Cents per share~6=0.5~8=1~\r\n");
  EXPECT_EQ(ReadBytes("tmpl.txt"), expected);

  SAllocTemplate read;
  ASSERT_TRUE(ReadAllocTemplate("tmpl.txt", read));
  EXPECT_TRUE(read.percent);
  EXPECT_TRUE(read.hasHeader);
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[2].m_strCommType, "Cents per share");
  EXPECT_DOUBLE_EQ(read.rows[2].m_dCommRate, 0.5);
  EXPECT_TRUE(read.rows[2].m_bMark);
  // The own-account placeholder was dropped on writing, so it comes back as an empty account and
  // not as the placeholder.
  EXPECT_TRUE(read.rows[1].m_strAcct.IsEmpty());
}

TEST_F(AllocationBook, TemplatesAreReadInEveryFormTheyComeIn) {
  const std::string longLine = "2=1~1=" + std::string(1100, 'A') + "~";
  // The byte-order mark is a literal of its own because the "b" after it is a hex digit and would
  // be drawn into the \xBF escape. Skipped lines are counted from 1 with the header included,
  // hence 2 for the first row; the empty line in the second case is passed over without a report.
  const struct {
    std::string bytes;
    bool percent;
    bool header;
    std::vector<double> shares;
    std::vector<int> skipped;
  } cases[] = {
      // UTF-8 with its byte-order mark, quantity mode.
      {"\xEF\xBB\xBF"
       "bQtyPercent=0\r\n2=300~1=ACC1~\r\n",
       false,
       true,
       {300},
       {}},
      // Without the header: percent, and the first line is a row.
      {"2=50~\n\n2=50~\n", true, false, {50, 50}, {}},
      // Any digit but 0 means percent; a malformed field keeps what came before it.
      {"bQtyPercent=7\n2=10~1=ACC1~bad\n", true, true, {10}, {}},
      // A line longer than the room is skipped, its number reported.
      {"bQtyPercent=1\n" + longLine + "\n2=5~\n", true, true, {5}, {2}},
  };
  for (const auto& c : cases) {
    WriteBytes("read.txt", c.bytes);
    SAllocTemplate read;
    ASSERT_TRUE(ReadAllocTemplate("read.txt", read));
    EXPECT_EQ(read.percent, c.percent);
    EXPECT_EQ(read.hasHeader, c.header);
    std::vector<double> shares;
    for (const CAllocRow& row : read.rows) shares.push_back(row.m_dQty);
    EXPECT_EQ(shares, c.shares);
    EXPECT_EQ(read.skippedLines, c.skipped);
  }
  CAllocRow row;
  // Parse reports the bad field but keeps those already read. The reader keeps such a row, as the
  // "bad" case above shows.
  EXPECT_FALSE(row.Parse("2=10~1=ACC1~bad"));
  EXPECT_EQ(row.m_strAcct, "ACC1");
  SAllocTemplate missing;
  EXPECT_FALSE(ReadAllocTemplate("missing.txt", missing));
}

TEST_F(AllocationBook, TheWarningsTakeTheirValues) {
  EXPECT_EQ(FormatResText(8353, "split.txt", 2),
            "The template split.txt has 2 lines longer than 1,023 characters; they were left out.");
  EXPECT_NE(FormatResText(6422, "split.txt").Find("(template split.txt)"), -1);
  // Both kinds of separator are recognised on any platform, and a bare name comes back whole.
  EXPECT_EQ(alloc::FileNameOf("C:\\desk\\split.txt"), "split.txt");
  EXPECT_EQ(alloc::FileNameOf("/home/desk/split.txt"), "split.txt");
  EXPECT_EQ(alloc::FileNameOf("split.txt"), "split.txt");
}

TEST_F(AllocationBook, CommissionTypeTextsGoBothWays) {
  for (char type : {'D', 'C', 'G'}) {
    for (bool shortForm : {false, true}) {
      const CString text = alloc::CommTypeToText(type, shortForm);
      EXPECT_FALSE(text.IsEmpty());
      EXPECT_EQ(alloc::CommTypeFromText(text), type);
    }
  }
  // An unknown text gives 0, the same value a line without a commission type has.
  EXPECT_EQ(alloc::CommTypeFromText("other"), 0);
  EXPECT_EQ(alloc::CommTypeShortText(alloc::CommTypeToText('C', false)),
            alloc::CommTypeToText('C', true));
  EXPECT_EQ(alloc::CommTypeLongText(alloc::CommTypeToText('D', true)),
            alloc::CommTypeToText('D', false));
  // The G type has no second form in the template editor.
  EXPECT_EQ(alloc::CommTypeShortText(alloc::CommTypeToText('G', false)),
            alloc::CommTypeToText('G', false));
}

}  // namespace
