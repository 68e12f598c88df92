// What the book of brokers decides without its window: the rows a reply and the pushed trades
// make, their figures and texts, the copied text and its file, the column moves and requests.

#include <gtest/gtest.h>

#include <vector>

#include "manager/market/brokers/BobRows.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "utility/MsgEnums.h"

namespace {

// Both presence bits are set even when the sizes and prices are 0, so such an item still makes a
// row until a test clears them. TextS10 and TextS12 reach the row as its buy and sell value, I12
// and I13 as its buy and sell trades.
CQuoteItem BrokerItem(const char* sym, const char* code, int bidSize, double bidPrice, int askSize,
                      double askPrice) {
  CQuoteItem item;
  item.Sym = sym;
  item.TextS1 = code;
  item.BidSize = bidSize;
  item.BidPrice = bidPrice;
  item.AskSize = askSize;
  item.AskPrice = askPrice;
  item.SetText(CQuoteItem::TextField::TextS10, "1000.50");
  item.SetText(CQuoteItem::TextField::TextS12, "not a number");
  item.SetNumberI12(3);
  item.SetNumberI13(4);
  item.Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  return item;
}

// The name lookup handed to the book. Joining both arguments lets a test read from a row's name
// which symbol and code the book asked for.
CString NameOf(const CString& sym, const CString& code) { return sym + "/" + code; }

// Writes digits without grouping, so a comma in an expected net volume such as "-1,234" must come
// from BobCellText itself.
CString Plain(int n) { return CString(std::to_string(n).c_str()); }

}  // namespace

// A new book works by symbol, where a row's key is the class, an underscore and the broker code.
// Reset(false) empties it and turns it to one row per symbol.
TEST(BobBook, ReplyKeysByClassAndCodeOrBySymbol) {
  CBobBook book(NameOf);
  // Two classes of one broker are two rows; the same class again overwrites its row.
  EXPECT_TRUE(book.ApplyReplyItem(BrokerItem("PETR4.BR", "27", 100, 10, 50, 11), "*").created);
  EXPECT_TRUE(book.ApplyReplyItem(BrokerItem("PETR4.BR", "27", 200, 10, 50, 11), "A").created);
  const CBobBook::SApplied again =
      book.ApplyReplyItem(BrokerItem("PETR4.BR", "27", 300, 0, 0, 0), "A");
  EXPECT_FALSE(again.created);
  ASSERT_EQ(book.Rows().size(), 2u);
  EXPECT_EQ(book.Find("A_27"), again.row);
  EXPECT_EQ(again.row->brokerName, "PETR4.BR/27");
  EXPECT_EQ(again.row->buyVolume, 300);
  EXPECT_EQ(again.row->buyAverage, 0.0);  // a bid price of 0 gives no average
  EXPECT_EQ(again.row->buyValue, 1000.5);
  EXPECT_EQ(again.row->sellValue, 0.0);  // a value that is no number counts 0
  EXPECT_EQ(again.row->buyTrades, 3);
  EXPECT_EQ(again.row->sellTrades, 4);
  // Net is buy minus sell volume, 300 - 0, and total is their sum, 300 + 0.
  EXPECT_EQ(again.row->netVolume, 300);
  EXPECT_EQ(again.row->totalVolume, 300);

  // An item without either side is skipped.
  CQuoteItem empty = BrokerItem("PETR4.BR", "99", 1, 1, 1, 1);
  // The sizes and prices are all 1, so only the cleared presence bits can make the book skip this
  // item.
  empty.Presence[0] = 0;
  EXPECT_EQ(book.ApplyReplyItem(empty, "*").row, nullptr);

  book.Reset(false);
  EXPECT_TRUE(book.Rows().empty());
  // The item still carries code "27", but by broker the key is the symbol alone and the row keeps
  // no code.
  EXPECT_TRUE(book.ApplyReplyItem(BrokerItem("VALE3.BR", "27", 10, 5, 0, 0), "*").created);
  EXPECT_EQ(book.Find("VALE3.BR")->symbol, "VALE3.BR");
  EXPECT_TRUE(book.Find("VALE3.BR")->brokerCode.IsEmpty());
}

TEST(BobBook, TradesAddToBothSides) {
  struct SStep {
    const char* buyer;
    const char* seller;
    int size;
    double price;
  };
  struct SExpect {
    const char* key;
    int buyTrades, buyVolume;
    double buyValue, buyAverage;
    int sellTrades, sellVolume;
    double sellValue;
    int net, total;
  };
  CBobBook book(NameOf);
  // Broker 27 buys twice and sells once, and broker 42 takes the opposite side each time, so the
  // two expected rows mirror each other.
  const SStep steps[] = {{"27", "42", 100, 10.0}, {"27", "42", 300, 12.0}, {"42", "27", 50, 11.0}};
  std::size_t made = 0;
  for (const SStep& s : steps) {
    made += book.ApplySymbolTrade("*", "PETR4.BR", s.buyer, s.seller, s.size, s.price).size();
  }
  EXPECT_EQ(made, 2u);  // each broker's row is made once, by its first trade
  // For 27 the buys are 100 x 10 + 300 x 12 = 4600 over 400, an average of 11.5. The sell is 50 x
  // 11 = 550, so net is 400 - 50 = 350 and total is 450.
  const SExpect expected[] = {
      {"*_27", 2, 400, 4600.0, 11.5, 1, 50, 550.0, 350, 450},
      {"*_42", 1, 50, 550.0, 11.0, 2, 400, 4600.0, -350, 450},
  };
  for (const SExpect& e : expected) {
    const SBobRow* row = book.Find(e.key);
    ASSERT_NE(row, nullptr) << e.key;
    EXPECT_EQ(row->buyTrades, e.buyTrades) << e.key;
    EXPECT_EQ(row->buyVolume, e.buyVolume) << e.key;
    EXPECT_DOUBLE_EQ(row->buyValue, e.buyValue) << e.key;
    EXPECT_DOUBLE_EQ(row->buyAverage, e.buyAverage) << e.key;
    EXPECT_EQ(row->sellTrades, e.sellTrades) << e.key;
    EXPECT_EQ(row->sellVolume, e.sellVolume) << e.key;
    EXPECT_DOUBLE_EQ(row->sellValue, e.sellValue) << e.key;
    EXPECT_DOUBLE_EQ(row->netValue, row->buyValue - row->sellValue) << e.key;
    EXPECT_EQ(row->netVolume, e.net) << e.key;
    EXPECT_EQ(row->totalVolume, e.total) << e.key;
  }
  EXPECT_EQ(book.Find("*_42")->brokerName, "PETR4.BR/42");

  // By broker: only a listed symbol changes, on every side the broker took.
  book.Reset(false);
  // A pushed trade makes no row in this mode, so a reply has to list the symbol first. Its zero
  // sizes leave the volumes at 0, while its trade counts start at 3 and 4.
  book.ApplyReplyItem(BrokerItem("VALE3.BR", "", 0, 0, 0, 0), "*");
  // Broker 27 is both buyer and seller, so 100 goes to each side: total 200, net 0.
  book.ApplyBrokerTrade("VALE3.BR", "27", "27", "27", 100, 5.0);
  // Neither side is broker 27, so the listed row stays as it is.
  book.ApplyBrokerTrade("VALE3.BR", "27", "42", "8", 100, 5.0);
  // Broker 27 buys here, but the symbol is not listed, so the book still holds one row.
  book.ApplyBrokerTrade("ITUB4.BR", "27", "27", "8", 100, 5.0);
  const SBobRow* row = book.Find("VALE3.BR");
  EXPECT_EQ(book.Rows().size(), 1u);
  EXPECT_EQ(row->buyTrades, 3 + 1);  // the reply's three, and the trade
  EXPECT_EQ(row->sellTrades, 4 + 1);
  EXPECT_EQ(row->totalVolume, 200);
  EXPECT_EQ(row->netVolume, 0);
}

TEST(BobText, GridAndExportForms) {
  SBobRow row;
  row.brokerName = "Nu Investimentos";
  row.brokerCode = "27";
  row.buyValue = 1234567.5;
  row.sellValue = 2000;
  row.netVolume = -1234;
  row.netValue = -765.25;
  struct SCase {
    int type;
    const char* grid;
    const char* exported;
  };
  // The two forms differ by column: the buy value loses its commas in the export while the sell
  // value keeps them, and a zero total volume is blank in the grid but "0" in the export.
  const SCase cases[] = {
      {kBobBrokerName, "Nu Investimentos", "Nu Investimentos"},
      {kBobBrokerCode, "27", "27"},
      {kBobBuyTrades, "0", "0"},
      {kBobBuyValue, "1,234,567.50", "1234567.50"},
      {kBobSellValue, "2,000.00", "2,000.00"},
      {kBobNetVolume, "-1,234", "-1,234"},
      {kBobNetValue, "-765.25", "-765.25"},
      {kBobTotalVolume, "", "0"},
      // No volume on a side: no average, and nothing divided.
      {kBobBuyAverage, "", ""},
      {kBobSymbol, "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(BobCellText(row, c.type, false, Plain), c.grid) << c.type;
    EXPECT_EQ(BobCellText(row, c.type, true, Plain), c.exported) << c.type;
  }
  row.Reset();
  // A trade of size 0 leaves the buy volume at 0, the case where dividing value by volume has to
  // be avoided.
  row.AddTrade(true, 0, 10.0);
  EXPECT_EQ(row.buyAverage, 0.0);
  EXPECT_EQ(BobCellText(row, kBobBuyAverage, false, Plain), "");
  // Now 30 x 10 = 300 over a volume of 30 gives the average of 10.00.
  row.AddTrade(true, 30, 10.0);
  EXPECT_EQ(BobCellText(row, kBobBuyAverage, false, Plain), "10.00");
  EXPECT_EQ(BobCellText(row, kBobTotalVolume, false, Plain), "30");
}

TEST(BobText, CompareIsAStrictOrderPerContent) {
  SBobRow a;
  SBobRow b;
  a.brokerCode = "9";
  // Only the leading digits count, so "27x" is 27 and 9 sorts before it. Compared as text, "9"
  // would come after "2".
  b.brokerCode = "27x";
  a.brokerName = b.brokerName = "Same";
  a.sellValue = 1.5;
  EXPECT_EQ(BobCompare(a, b, kBobBrokerCode), -1);  // by number, not by text
  EXPECT_EQ(BobCompare(b, a, kBobBrokerCode), 1);
  EXPECT_EQ(BobCompare(a, b, kBobBrokerName), 0);
  EXPECT_EQ(BobCompare(a, b, kBobSellValue), 1);
  // The default layout has twelve columns, numbered from 0, so 12 names none of them and the rows
  // compare as equal.
  EXPECT_EQ(BobCompare(a, b, 12), 0);
}

TEST(BobText, LinesAndTheExportFile) {
  const CString text =
      BobTextLine({"Broker", "Code", "Buy Value"}) + BobTextLine({"", "27", "1.50"});
  // An empty cell is written as one blank, which keeps its place between the tabs.
  EXPECT_EQ(text, "Broker\tCode\tBuy Value\r\n \t27\t1.50\r\n");
  const std::string bytes = BobExportBytes("A\tç\r\n");
  // The length is given because the zero bytes would otherwise end the literal early. Six
  // characters of two bytes make 12: A, tab, ç as E7 00, carriage return, line feed and the
  // closing zero.
  const std::string expected("A\0\t\0\xE7\0\r\0\n\0\0\0", 12);
  EXPECT_EQ(bytes, expected);  // UTF-16LE, no byte-order mark, one zero character at the end
}

TEST(BobColumns, DraggedHeadingLandsBeforeTheDropPlace) {
  struct SCase {
    int from, to;
    int landsAt;
  };
  // Taking the column out shifts the places to its right down by one: from 2 to 5 lands at 4,
  // while from 5 to 2 lands at 2. A drop at 12, past the last column, lands at 11.
  const SCase cases[] = {{2, 5, 4}, {5, 2, 2}, {0, 12, 11}, {11, 0, 0}};
  for (const SCase& c : cases) {
    std::vector<COrvColumn> layout = BobDefaultColumns();
    BobMoveColumn(layout, c.from, c.to);
    ASSERT_EQ(layout.size(), 12u);
    // In the default layout a column's id equals its place, so the id tells where the column found
    // here came from.
    EXPECT_EQ(layout[static_cast<std::size_t>(c.landsAt)].ColumnId, c.from) << c.from << c.to;
  }
  std::vector<COrvColumn> layout = BobDefaultColumns();
  // Place 12 holds no column, so nothing moves and column 0 stays first.
  BobMoveColumn(layout, 12, 0);
  EXPECT_EQ(layout[0].ColumnId, 0);
}

TEST(BobRequests, BookBySymbolOrBrokerAndTheTape) {
  // The blanks around the symbol are trimmed before it is sent, as the list of symbols below
  // shows.
  const auto bySymbol = MakeBobBookRequest(" PETR4 ", true);
  ASSERT_NE(bySymbol, nullptr);
  EXPECT_EQ(bySymbol->MsgType, MsgTypes::BookOfBrokersRqstMsg);
  EXPECT_EQ(bySymbol->Object, "-QUOTES.BR-");
  EXPECT_EQ(bySymbol->SpecialInst, 32);
  EXPECT_TRUE(bySymbol->Registering);
  EXPECT_EQ(bySymbol->GetSyms(), std::vector<CString>{"PETR4"});
  const auto byBroker = MakeBobBookRequest("27", false);
  // SpecialInst tells the two books apart: 32 by symbol, 64 by broker.
  EXPECT_EQ(byBroker->SpecialInst, 64);
  EXPECT_FALSE(byBroker->Registering);
  // Nothing is left after trimming, so there is no request to send.
  EXPECT_EQ(MakeBobBookRequest("  ", true), nullptr);

  const auto tape = MakeBobTradeRequest({"PETR4", "VALE3"}, true);
  EXPECT_EQ(tape->Object, "-MDCHARTS-");
  EXPECT_EQ(tape->TimeSalesType, 'T');
  EXPECT_TRUE(tape->Registering && tape->SnapQuote);
  // Each symbol of the tape request gets the suffix "@t", and the order of the list is kept.
  EXPECT_EQ(tape->GetSyms(), (std::vector<CString>{"PETR4@t", "VALE3@t"}));
  EXPECT_EQ(MakeBobTradeRequest({}, true), nullptr);
}
