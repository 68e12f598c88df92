/*
 * Exercises CSwRow, the data behind one stock watch line, without a window or a session. The cases
 * fill a row directly or feed it an alert message or a cached status item, then read the outcome
 * back. Status ends up as small codes packed into statusBits and statusBits2, which SwRowIcons
 * turns into an ordered icon list. The quote record a row points at is a second source of status,
 * so some cases attach one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/quotes/SwRow.h"
#include "manager/quotes/SwStatusIcons.h"
#include "msglib/marketdata/Alert2Msg.h"

namespace {

// Of statusBits, Reset clears the low eleven bits (0xFFFF becomes 0xF800), and of statusBits2 the
// low three (0xFFFF becomes 0xFFF8). The higher bits must survive.
TEST(SymbolRow, ResetLeavesOnlyThePermissionsAndKeepsForeignStatusBits) {
  CSwRow row;
  CTestQuoteRecords recordRecords;
  CQuoteInfo& record = recordRecords.Add("R");
  row.quoteInfo = recordRecords.Hold(&record);
  row.symbol = "IBM";
  row.rowFlags = 0xFF;
  row.rowFlags2 = 0x02;
  row.statusBits = 0xFFFF;
  row.statusBits2 = 0xFFFF;
  row.netChangeTick = row.prevLastTick = 'U';
  row.hiliteBid = 4;
  row.texts[CSwRow::kTxtLast] = "12.50";
  row.PushLastTickColor('U');
  row.PushAskTickColor('D');

  row.Reset();

  EXPECT_EQ(row.rowFlags, 0x80);
  EXPECT_EQ(row.rowFlags2, CSwRow::kQuotesPermitted2);
  EXPECT_EQ(row.statusBits, 0xF800);
  EXPECT_EQ(row.statusBits2, 0xFFF8);
  EXPECT_EQ(row.quoteInfo, nullptr);
  EXPECT_TRUE(row.symbol.IsEmpty());
  EXPECT_EQ(row.netChangeTick, '?');
  EXPECT_EQ(row.altChangeTick, '?');
  EXPECT_EQ(row.prevLastTick, '?');
  EXPECT_EQ(row.hiliteBid, 0);
  for (const CString& text : row.texts) EXPECT_TRUE(text.IsEmpty());
  for (int i = 0; i < CSwRow::kHistory; ++i) {
    // The colours are OR-ed, so the result is 0 only when all three histories are black at this
    // index.
    EXPECT_EQ(row.lastColors[i] | row.bidColors[i] | row.askColors[i], 0u);
  }
  EXPECT_FALSE(row.HasStatus());
  CSwRow copy(row);
  EXPECT_EQ(copy.prevLastTick, '?');
  EXPECT_EQ(copy.statusBits, row.statusBits);
}

TEST(SymbolRow, TickColorsAndTheirHistoryNewestFirst) {
  EXPECT_EQ(CSwRow::TickColor('+'), RGB(0, 128, 0));
  EXPECT_EQ(CSwRow::TickColor('-'), RGB(128, 0, 0));
  EXPECT_EQ(CSwRow::TickColor('U'), RGB(64, 255, 64));
  EXPECT_EQ(CSwRow::TickColor('D'), RGB(255, 72, 72));
  EXPECT_EQ(CSwRow::TickColor('?'), RGB(0, 0, 0));
  CSwRow row;
  row.PushBidTickColor('D');
  // After 'D', kHistory - 1 further pushes shift it to index 9, the last slot. One more push has
  // to lose it, leaving 'U' there and '+' at index 0.
  for (int i = 0; i < CSwRow::kHistory - 1; ++i) row.PushBidTickColor('U');
  EXPECT_EQ(row.bidColors[9], CSwRow::TickColor('D'));
  row.PushBidTickColor('+');
  EXPECT_EQ(row.bidColors[0], CSwRow::TickColor('+'));
  EXPECT_EQ(row.bidColors[9], CSwRow::TickColor('U')) << "the oldest entry drops out";
}

// One alert and the row it should produce. f0 and f1 are the message's StatusBits and StatusBits2,
// type and side its Code1 and Code2; in prices, 1 marks Price1 and 2 marks Price2.
struct SAlertCase {
  const char* name;
  int f0, f1;
  char type, side;
  BYTE prices;
  // What the row shows afterwards.
  bool news;
  int reg, info, opening, halt, indication;
  double indBid, indAsk, bandHigh, bandLow;
};

// Cases with several bits set pin the precedence: 0x02 with side 'S' gives regulatory code 2
// although f1 0x0C carries information bits too. Some codes come out by shifting: halt 0x0C >> 2
// is 3, information 0x80 >> 6 is 2.
TEST(SymbolRow, AnAlertAppliesTheFirstRuleThatHolds) {
  const SAlertCase cases[] = {
      {"news bit wins over everything", 0xA3, 0x0C, 'R', 'B', 3, true, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"regulatory imbalance", 0x02, 0x0C, 'R', 'S', 0, false, 2, 0, 0, 0, 0, 0, 0, 0, 0},
      {"opening type skips the regulatory rule", 0x03, 0x00, 'O', 'S', 0, false, 0, 0, 2, 0, 0, 0,
       0, 0, 0},
      {"information from bits 2-3", 0x00, 0x04, 'R', 0, 0, false, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {"information from bits 6-7", 0x00, 0x80, 'R', 0, 0, false, 0, 2, 0, 0, 0, 0, 0, 0, 0},
      {"opening no imbalance", 0x00, 0x00, 'O', 'N', 0, false, 0, 0, 3, 0, 0, 0, 0, 0, 0},
      {"opening other side letter", 0x00, 0x00, 'O', 'X', 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"halt", 0x0C, 0x00, 'R', 0, 0, false, 0, 0, 0, 3, 0, 0, 0, 0, 0},
      {"indication with both prices", 0x20, 0x00, 'R', 0, 3, false, 0, 0, 0, 0, 1, 20, 10, 0, 0},
      {"indication with P2 alone", 0x20, 0x00, 'R', 0, 2, false, 0, 0, 0, 0, 1, 20, 0, 0, 0},
      {"band prices", 0x00, 0x10, 'R', 0, 3, false, 0, 0, 0, 0, 0, 0, 0, 10, 20},
      {"nothing applies", 0x00, 0x00, 'R', 0, 3, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const SAlertCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSwRow row;
    CAlert2Msg alert;
    alert.StatusBits = c.f0;
    alert.StatusBits2 = c.f1;
    alert.Code1 = c.type;
    alert.Code2 = c.side;
    alert.PriceFlags = c.prices;
    // Both prices are filled in every case, so a 0 in the row means the flags or the rule held one
    // back. An indication takes Price2 as bid and Price1 as ask.
    alert.Price1 = 10;
    alert.Price2 = 20;
    row.ApplyStatusMsg(alert);
    EXPECT_EQ(row.Is(CSwRow::kNewsMark), c.news);
    EXPECT_EQ(row.RegImbalance(), c.reg);
    EXPECT_EQ(row.InfoImbalance(), c.info);
    EXPECT_EQ(row.OpeningImbalance(), c.opening);
    EXPECT_EQ(row.Halt(), c.halt);
    EXPECT_EQ(row.Indication(), c.indication);
    EXPECT_EQ(row.indBidPrice, c.indBid);
    EXPECT_EQ(row.indAskPrice, c.indAsk);
    EXPECT_EQ(row.bandHighPrice, c.bandHigh);
    EXPECT_EQ(row.bandLowPrice, c.bandLow);
    // Band prices alone don't count as a status, so they are absent from this condition.
    EXPECT_EQ(row.HasStatus(), c.news || c.reg || c.info || c.opening || c.halt || c.indication);
  }
}

TEST(SymbolRow, AnAcknowledgedStatusTakesTheNextAlertsCode) {
  CSwRow row;
  CAlert2Msg halt;
  halt.StatusBits = 1 << 2;
  row.ApplyStatusMsg(halt);
  row.AcknowledgeStatus();
  EXPECT_EQ(row.Halt(), CSwRow::kAcknowledged);
  // The new code must replace the acknowledged mark, not merge with it: 5 << 2 has to read back as
  // exactly 5.
  halt.StatusBits = 5 << 2;
  row.ApplyStatusMsg(halt);
  EXPECT_EQ(row.Halt(), 5);
}

TEST(SymbolRow, TheCachedStatusAppliesOneRule) {
  CSwRow row;
  CMdxInfo item;
  item.Status = 3;
  item.RefPrice1 = 5;
  row.ApplyStatusItem(item);
  EXPECT_EQ(row.Halt(), 3);
  EXPECT_EQ(row.Indication(), 0) << "the halt rule came first";
  // The first row already holds its halt, so a new one is needed to see the same RefPrice1 reach
  // the indication rule.
  CSwRow indicated;
  item.Status = 0;
  indicated.ApplyStatusItem(item);
  EXPECT_EQ(indicated.Indication(), 1);
  EXPECT_EQ(indicated.indBidPrice, 5);
}

TEST(SymbolRow, AHaltedRecordAloneGivesAStatus) {
  CSwRow row;
  CTestQuoteRecords recordRecords;
  CQuoteInfo& record = recordRecords.Add("R");
  row.quoteInfo = recordRecords.Hold(&record);
  EXPECT_FALSE(row.HasStatus());
  // No status bit of the row changes here; HasStatus has to look at the record through quoteInfo.
  record.SetNumberI11(1);
  EXPECT_TRUE(row.HasStatus());
}

TEST(SymbolRow, EachStatusValueHasItsOwnIconInTheOrderOfTheColumn) {
  using I = SwIcon;
  // The record can override the halt code: 1 << 2 alone gives Halted, but Paused once recordStatus
  // is 1. Codes without a picture, such as 4 << 5, yield an empty list.
  struct SCase {
    WORD bits, bits2;
    BYTE flags;
    int recordStatus;
    std::vector<SwIcon> icons;
  } const cases[] = {
      {0, 0, 0, 0, {}},
      {0, 0, CSwRow::kNewsMark | CSwRow::kNotifyMark, 0, {I::News, I::Alert}},
      {1 << 5, 0, 0, 0, {I::ImbalanceBuy}},
      {2 << 5, 0, 0, 0, {I::ImbalanceSell}},
      {3 << 5, 0, 0, 0, {I::ImbalanceBoth}},
      {7 << 5, 0, 0, 0, {I::ImbalanceSeen}},
      {4 << 5, 0, 0, 0, {}},
      {2 << 8, 0, 0, 0, {I::DaySell}},
      {7 << 8, 1, 0, 0, {I::DaySeen, I::OpeningBuy}},
      {0, 3, 0, 0, {I::OpeningBoth}},
      {1 << 2, 0, 0, 0, {I::Halted}},
      {3 << 2, 0, 0, 0, {I::Quotation}},
      {7 << 2, 0, 0, 0, {I::HaltSeen}},
      {2 << 2, 0, 0, 0, {I::Paused}},
      {5 << 2, 0, 0, 0, {I::Paused}},
      {1 << 2, 0, 0, 1, {I::Paused}},
      {0, 0, 0, 2, {I::Paused}},
      {1, 0, 0, 0, {I::Limits}},
      {3, 0, 0, 0, {I::LimitsSeen}},
      {2, 0, 0, 0, {}},
      {(1 << 5) | (1 << 2) | 1,
       2,
       CSwRow::kNewsMark,
       0,
       {I::News, I::ImbalanceBuy, I::OpeningSell, I::Halted, I::Limits}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << "/" << c.bits2 << "/" << int(c.flags));
    CSwRow row;
    CTestQuoteRecords recordRecords;
    CQuoteInfo& record = recordRecords.Add("R");
    record.SetNumberI11(c.recordStatus);
    row.quoteInfo = recordRecords.Hold(&record);
    row.statusBits = c.bits;
    row.statusBits2 = c.bits2;
    row.rowFlags |= c.flags;
    EXPECT_EQ(SwRowIcons(row), c.icons);
  }
  // Every icon has a picture and a line of the legend of its own.
  std::set<UINT> bitmaps;
  for (int i = 0; i < static_cast<int>(SwIcon::Count); ++i) {
    bitmaps.insert(SwIconBitmap(static_cast<SwIcon>(i)));
  }
  // The set drops repeats, so the sizes match only if no two icons share a bitmap.
  EXPECT_EQ(bitmaps.size(), static_cast<std::size_t>(SwIcon::Count));
}

}  // namespace
