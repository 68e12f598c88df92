/*
 * Checks how the monitor lists turn order and trade records into cell texts, attribute letters,
 * sort codes and row order. Tests change the shared m_order or m_trade and then build a fresh row,
 * so that values worked out on building follow the change. m_ctx carries the station's feature
 * bits and the price precision, and the column functions read both from there.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/tests/TestRecords.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/Numbers.h"

namespace {

using TmColumns::OrderCellText;
using TmColumns::TradeCellText;

class MonitorRows : public ::testing::Test {
 protected:
  // Expected texts such as "1,250.00" need a dot for decimals and a comma for thousands, whatever
  // the locale of the machine.
  void SetUp() override { SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ",")); }
  CTmOrderRow OrderRow() {
    CTmOrderRow row;
    row.order = m_orders.Hold(&m_order);
    return row;
  }
  CTmTradeRow TradeRow() {
    CTmTradeRow row;
    row.trade = &m_trade;
    // The value is stored in the row, so a row built before a change to quantity or price would
    // keep the old one.
    row.ComputeValue();
    return row;
  }
  CTestCacheRecords m_orders;
  COrderUpdateItem& m_order = m_orders.AddOrder();
  CTradeUpdateItem m_trade;
  STmTextContext m_ctx;
};

TEST_F(MonitorRows, AttributeLettersFollowTheLegendOrder) {
  struct SCase {
    int flags, flags2;
    const char* letters;
  };
  // Both flag words feed one text. Letters come in legend order and not by bit value, and a bit
  // that has no letter adds nothing.
  const SCase cases[] = {
      {0, 0, ""},
      {0x80, 0x10, "Lj"},
      {0x40000 | 0x1, 0, "AD"},  // bit 0x40000 comes first in the legend
      {0x20000, 0x400, "Un"},
      {static_cast<int>(0x80000000u), 0x20, ""},  // bits without a letter
  };
  for (const SCase& c : cases) {
    m_order.OrderFlags = c.flags;
    m_order.OrderFlags2 = c.flags2;
    EXPECT_EQ(OrderRow().GetAttributeText(), c.letters) << c.flags << " " << c.flags2;
  }
  CTmOrderRow empty;
  EXPECT_EQ(empty.GetAttributeText(), "");

  m_trade.EcnFee = false;
  m_trade.ClearFlag = false;
  m_trade.BillNoBill = 'N';
  EXPECT_EQ(TradeRow().GetAttributeText(), "");
  m_trade.BillNoBill = 'B';
  m_trade.ClearFlag = true;
  // Together with BillNoBill and ClearFlag these two bits give four letters, while EcnFee stays
  // false and adds none.
  m_trade.TradeFlags = 0x20 | 0x1;
  EXPECT_EQ(TradeRow().GetAttributeText(), "BCDF");
}

TEST_F(MonitorRows, OrderCellsShowTheirFieldsAsTheListWants) {
  // The negative display quantity has to appear without its sign, as "100" in column 29.
  m_order.Display = -100;
  m_order.UrStpdPrice = -1;
  m_order.OcoId = 0;
  m_order.MinCrossQty = -1;
  m_order.SpeedPrice = -1;
  m_order.SpeedTarget = 0;
  m_order.GetDonePrice = 2.5;
  m_order.TargetPctVolume = -1;
  m_order.Qty = 300;
  m_order.AvgExecPrice = 10.5;
  m_ctx.avgPricePrec = 2;
  struct SCase {
    int id;
    const char* text;
  };
  // Blank and zero differ by column: -1 leaves 231 empty and turns 10 into "OPG", while an OcoId
  // of 0 leaves 220 empty. Column 19 takes its two decimals from avgPricePrec, so 10.5 reads
  // "10.50".
  const SCase cases[] = {
      {29, "100"},  {10, "OPG"}, {220, ""},  {231, ""},     {232, ""}, {233, "0"},
      {234, "2.5"}, {230, ""},   {6, "300"}, {19, "10.50"}, {28, ""},
  };
  for (const SCase& c : cases) EXPECT_EQ(OrderCellText(OrderRow(), c.id, m_ctx), c.text) << c.id;
  // The same columns at the other side of their limits: a price or quantity of 0 is a real value
  // and reads "0", and only a nonzero OcoId is shown.
  m_order.UrStpdPrice = 0;
  m_order.MinCrossQty = 0;
  m_order.OcoId = 7;
  EXPECT_EQ(OrderCellText(OrderRow(), 10, m_ctx), "0");
  EXPECT_EQ(OrderCellText(OrderRow(), 231, m_ctx), "0");
  EXPECT_EQ(OrderCellText(OrderRow(), 220, m_ctx), "7");
  CTmOrderRow noRecord;
  EXPECT_EQ(OrderCellText(noRecord, 6, m_ctx), "");
}

TEST_F(MonitorRows, TradeValueIsSettledAmountOrQuantityTimesPrice) {
  m_trade.Qty = 100;
  m_trade.ExecPrice = 12.5;
  // 100 * 12.5 = 1250, used because no settled amount is set yet.
  EXPECT_EQ(TradeCellText(TradeRow(), 103, m_ctx), "1,250.00");
  // Once set, the settled amount replaces the product, so the row built next is worth 999.5 and
  // not 1250.
  m_trade.SettCurrAmt = 999.5;
  EXPECT_DOUBLE_EQ(TradeRow().tradeValue, 999.5);
}

TEST_F(MonitorRows, GatedColumnsStayEmptyWithoutTheStationSwitch) {
  m_order.ExecBroker = "BRKR";
  m_order.Sym = "IBM";
  CTmOrderRow row = OrderRow();
  row.groupId = "DESK";
  m_trade.EcnFlag = "Q";
  m_trade.EcnFeeAmt = 0.25;
  for (int id : {22, 26}) EXPECT_EQ(OrderCellText(row, id, m_ctx), "") << id;
  EXPECT_EQ(TradeCellText(TradeRow(), 113, m_ctx), "");
  EXPECT_EQ(TradeCellText(TradeRow(), 114, m_ctx), "");
  // Other columns are not shifted by the gate.
  EXPECT_EQ(OrderCellText(row, 8, m_ctx), "IBM");
  m_ctx.features = 0x01000000;
  // Columns 113 and 114 are checked with bits set in both feature words, whereas 22 needs only the
  // first word, as the last check shows.
  m_ctx.features4 = 0x10000 | 0x20000;
  EXPECT_EQ(OrderCellText(row, 22, m_ctx), "BRKR");
  EXPECT_EQ(OrderCellText(row, 26, m_ctx), "DESK");
  EXPECT_EQ(TradeCellText(TradeRow(), 113, m_ctx), "Q");
  EXPECT_EQ(TradeCellText(TradeRow(), 114, m_ctx), "0.25");
  EXPECT_FALSE(TmColumns::IsAvailable(22, 0, 0));
  EXPECT_TRUE(TmColumns::IsAvailable(22, 0x01000000, 0));
}

TEST_F(MonitorRows, RowOfAnAccountTakesItsTextsAndOwnBackOfficeAccount) {
  CAcctItem acct;
  acct.GroupId = "G1";
  acct.BoGroupId = "BG";
  acct.BoAcct = "BO-ACCT";
  EXPECT_EQ(CTmOrderRow::Make(m_orders.Hold(&m_order), acct).boAcct, "BO-ACCT");
  // The account's back office number is only a fallback; an order that names its own keeps it.
  m_order.BoAcct = "OWN";
  const CTmOrderRow row = CTmOrderRow::Make(m_orders.Hold(&m_order), acct);
  EXPECT_EQ(row.boAcct, "OWN");
  EXPECT_EQ(row.groupId, "G1");
  EXPECT_EQ(CTmTradeRow::Make(&m_trade, acct).boAcct, "BO-ACCT");
  // A copy shares the record.
  const CTmOrderRow copy(row);
  EXPECT_EQ(copy.order.get(), &m_order);
}

// A sort number is counted within a family, so columns 1 and 50 both have number 0, and the flag
// is needed to find the way back: number 4 of the trade family is column 54. A number the family
// lacks, or a column that cannot be sorted, gives -1.
TEST_F(MonitorRows, SortCodesNameEveryColumnOfBothFamilies) {
  EXPECT_EQ(TmColumns::SortNumberOf(1), 0);
  EXPECT_EQ(TmColumns::SortNumberOf(50), 0);
  EXPECT_EQ(TmColumns::SortNumberOf(238), 102);
  EXPECT_EQ(TmColumns::ColumnOfSortNumber(102, true), 238);
  EXPECT_EQ(TmColumns::ColumnOfSortNumber(102, false), -1);
  EXPECT_EQ(TmColumns::ColumnOfSortNumber(4, false), 54);
  for (int id : {28, 201, 202, 84}) EXPECT_EQ(TmColumns::SortNumberOf(id), -1) << id;
}

TEST_F(MonitorRows, EqualTimesBreakByRecordIdAndEqualIdsCompareEqual) {
  // m_order is a reference into the same holder, so adding a second record must leave the first
  // where it is.
  COrderUpdateItem& other = m_orders.AddOrder();
  m_order.OrderTime = other.OrderTime = "20261214093000";
  m_order.RecordId = 5;
  other.RecordId = 9;
  CTmOrderRow b;
  b.order = m_orders.Hold(&other);
  // Both directions are checked because a sort needs opposite signs for swapped rows: 5 against 9
  // is negative, 9 against 5 positive.
  EXPECT_LT(TmColumns::CompareOrderRows(OrderRow(), b, 1, m_ctx), 0);
  EXPECT_GT(TmColumns::CompareOrderRows(b, OrderRow(), 1, m_ctx), 0);
  other.RecordId = 5;
  EXPECT_EQ(TmColumns::CompareOrderRows(OrderRow(), b, 1, m_ctx), 0);
}

}  // namespace
