/*
 * Checks a monitor filter that keeps conditions by column id and applies them to order rows, trade
 * rows and arriving fills. Columns of the order list and the trade list come in pairs, such as 15
 * and 55, and a condition set or removed on one is expected on the other too. The fixture holds
 * one order and one trade, both for acc1 and IBM, which the tests alter in place. Save, load and
 * toggle are checked against real files byte by byte, with message boxes answered by a scripted
 * service.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "guilib/CodeTables.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/ScriptedDialogService.h"

namespace {

// The caller hands the result on to SetCondition, which takes over ownership, so each condition
// needs an item of its own.
std::unique_ptr<CFilterItem> TextCondition(const char* text) {
  auto item = std::make_unique<CFilterItem>();
  item->m_kind = CFilterItem::kText;
  item->m_text = text;
  return item;
}

class MonitorFilter : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetDialogService(&m_dialogs);
    m_order.Acct = "acc1";
    m_order.Sym = "IBM";
    m_order.Dest = "NSDQ";
    // The row refers to the record instead of holding its values, so a test that changes m_order
    // afterwards changes what the filter sees through m_orderRow.
    m_orderRow.order = m_orders.Hold(&m_order);
    m_trade.Acct = "acc1";
    m_trade.Sym = "IBM";
    m_tradeRow.trade = &m_trade;
  }
  void TearDown() override {
    // The registered service is a member of this fixture, so it is withdrawn before the fixture is
    // destroyed and the pointer dangles.
    SetDialogService(nullptr);
    TempFolderTest::TearDown();
  }
  // Binary mode keeps the carriage returns, which a text read on Windows would swallow. A file
  // that cannot be opened gives an empty string.
  static std::string Bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Spells out the expected file content: the byte order mark FF FE, then each character as two
  // bytes, low byte first. "A\n" becomes FF FE 41 00 0D 00 0A 00. This works for ASCII only, as
  // the high byte is fixed at zero.
  static std::string Utf16(const std::string& ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
      // The length is given because the literal contains a zero byte, at which a plain C string
      // would end.
      if (c == '\n') out += std::string("\r\0", 2);
      out += c;
      out += '\0';
    }
    return out;
  }

  ScriptedDialogService m_dialogs;
  CTmFilter m_filter;
  CTestCacheRecords m_orders;
  // A reference into m_orders, so m_orders has to be declared, and thereby constructed, first.
  COrderUpdateItem& m_order = m_orders.AddOrder();
  CTradeUpdateItem m_trade;
  CTmOrderRow m_orderRow;
  CTmTradeRow m_tradeRow;
};

TEST_F(MonitorFilter, ConditionOnAColumnAlsoHoldsOnItsTwin) {
  m_filter.SetCondition(15, TextCondition("ACC2"));
  ASSERT_NE(m_filter.GetCondition(55), nullptr);
  EXPECT_FALSE(m_filter.FilterOrderRow(m_orderRow));
  // The verdict is both returned and stored in the row, and the two have to agree.
  EXPECT_FALSE(m_orderRow.shown);
  EXPECT_FALSE(m_filter.FilterTradeRow(m_tradeRow));
  // Account texts fold case; symbols do not.
  m_filter.SetCondition(55, TextCondition("ACC1"));
  EXPECT_TRUE(m_filter.FilterOrderRow(m_orderRow));
  EXPECT_TRUE(m_orderRow.shown);
  m_filter.SetCondition(8, TextCondition("ibm"));
  EXPECT_FALSE(m_filter.FilterOrderRow(m_orderRow));
  EXPECT_FALSE(m_filter.FilterTradeRow(m_tradeRow));
  // 51 is the twin of 8, so removing it takes the symbol condition off both lists and the trade
  // row passes again.
  m_filter.RemoveCondition(51);
  EXPECT_EQ(m_filter.GetCondition(8), nullptr);
  EXPECT_TRUE(m_filter.FilterTradeRow(m_tradeRow));
}

TEST_F(MonitorFilter, LegsAlwaysPassRowsWithoutRecordNever) {
  m_filter.SetCondition(8, TextCondition("MSFT"));
  EXPECT_FALSE(m_filter.FilterOrderRow(m_orderRow));
  // With this bit set the order passes although its symbol IBM still fails the condition MSFT.
  m_order.OrderFlags2 = 0x10;
  EXPECT_TRUE(m_filter.FilterOrderRow(m_orderRow));
  CTmOrderRow empty;
  m_filter.RemoveAll();
  // Even with no condition left, a row that has no order behind it is rejected.
  EXPECT_FALSE(m_filter.FilterOrderRow(empty));
}

TEST_F(MonitorFilter, GatedColumnsHideEveryRowWithoutTheStationSwitch) {
  m_order.ExecBroker = "BRK";
  // "*" would match the broker text set above, so the rejection comes from the column being
  // switched off and not from the value.
  m_filter.SetCondition(22, TextCondition("*"));
  EXPECT_FALSE(m_filter.FilterOrderRow(m_orderRow));
  auto liquidity = std::make_unique<CFilterItem>();
  liquidity->m_kind = CFilterItem::kText;
  liquidity->m_text = "*";
  m_filter.SetCondition(88, std::move(liquidity));
  EXPECT_FALSE(m_filter.FilterTradeRow(m_tradeRow));
  STmTextContext ctx;
  ctx.features = 0x01000000;
  m_filter.SetContext(ctx);
  EXPECT_TRUE(m_filter.FilterOrderRow(m_orderRow));
  EXPECT_TRUE(m_filter.FilterTradeRow(m_tradeRow));
  // Conditions on columns without a value never hide a row.
  m_filter.SetCondition(201, TextCondition("Z"));
  m_filter.SetCondition(84, TextCondition("Z"));
  EXPECT_TRUE(m_filter.FilterOrderRow(m_orderRow));
  EXPECT_TRUE(m_filter.FilterTradeRow(m_tradeRow));
}

// A fill that arrives is tested on its own values: the message's fields, the value of this fill
// and its account's group; what the cache kept of the trade does not decide.
TEST_F(MonitorFilter, AnArrivingFillPassesOnItsOwnValues) {
  CTradeUpdateMsg fill;
  fill.Acct = "acc1";
  fill.Sym = "IBM";
  fill.Side = 'S';
  fill.Qty = 100;
  fill.ExecPrice = 15;
  EXPECT_TRUE(m_filter.FilterTradeUpdate(fill, nullptr, nullptr)) << "no condition";

  auto side = std::make_unique<CFilterItem>();
  side->m_kind = CFilterItem::kValueSet;
  // A value set is compared by display text, so the side code is turned into its text with the
  // code table first.
  side->AddValue(OrvGuiTradeSideCodeToString('S'));
  m_filter.SetCondition(52, std::move(side));
  auto value = std::make_unique<CFilterItem>();
  value->m_kind = CFilterItem::kNumber;
  // The fill is worth 100 * 15 = 1500 and meets this number; at quantity 200 it is worth 3000 and
  // fails.
  value->m_number = 1500;
  m_filter.SetCondition(103, std::move(value));
  // The fill is expected to pass with this condition in place, although nothing in it reads
  // NOBODY.
  m_filter.SetCondition(108, TextCondition("NOBODY"));
  // The cached trade contradicts the fill on side and value (300 * 15 = 4500). If the filter read
  // the cache, this call would fail, and the one after the sides are swapped would fail for the
  // wrong reason.
  m_trade.Side = 'B';
  m_trade.Qty = 300;
  m_trade.ExecPrice = 15;
  EXPECT_TRUE(m_filter.FilterTradeUpdate(fill, &m_trade, nullptr));
  fill.Side = 'B';
  m_trade.Side = 'S';
  EXPECT_FALSE(m_filter.FilterTradeUpdate(fill, &m_trade, nullptr));
  fill.Side = 'S';
  fill.Qty = 200;
  EXPECT_FALSE(m_filter.FilterTradeUpdate(fill, &m_trade, nullptr)) << "worth 3000";
  fill.Qty = 100;

  // The account's group, behind the station's switch; an account the cache lacks has none.
  m_filter.SetCondition(79, TextCondition("G1"));
  CAcctItem acct;
  acct.Acct = "acc1";
  acct.GroupId = "G1";
  EXPECT_FALSE(m_filter.FilterTradeUpdate(fill, &m_trade, &acct));
  STmTextContext ctx;
  ctx.features = 0x01000000;
  m_filter.SetContext(ctx);
  EXPECT_TRUE(m_filter.FilterTradeUpdate(fill, &m_trade, &acct));
  EXPECT_FALSE(m_filter.FilterTradeUpdate(fill, &m_trade, nullptr));
}

TEST_F(MonitorFilter, FileHoldsBothTwinsAndTheFirstConditionWinsOnLoad) {
  auto dest = TextCondition("NSDQ");
  dest->AddValue("V1");
  m_filter.SetCondition(16, std::move(dest));
  ASSERT_TRUE(m_filter.SaveFile("f.ftr"));
  // One SetCondition call yields two entries, one for each twin, and each entry is followed by its
  // own line of values.
  EXPECT_EQ(Bytes("f.ftr"), Utf16("~16,2,1,0,0,NSDQ, , \nV1\n~56,2,1,0,0,NSDQ, , \nV1\n"));
  EXPECT_FALSE(m_filter.IsModified());

  // A second line for 16, and one for its twin 56, are dropped with their values.
  WriteBytes("g.ftr", Utf16("~16,2,1,0,0,AR*, , \nA1\n~16,2,1,0,0,XX, , \nB1\n"
                            "~56,2,1,0,0,YY, , \nC1\n"));
  ASSERT_TRUE(m_filter.LoadFile("g.ftr"));
  // Three entries are read but only 16 and its twin remain. The value lines B1 and C1 belong to
  // dropped entries and must not end up on the condition that was kept.
  ASSERT_EQ(m_filter.GetConditionCount(), 2);
  for (int id : {16, 56}) {
    const CFilterItem* c = m_filter.GetCondition(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_text, "AR*");
    EXPECT_TRUE(c->HasValue("A1"));
    EXPECT_FALSE(c->HasValue("B1"));
    EXPECT_FALSE(c->HasValue("C1"));
  }
  EXPECT_EQ(m_filter.GetPath(), "g.ftr");
  EXPECT_EQ(m_filter.GetLastPath(), "g.ftr");
}

TEST_F(MonitorFilter, ToggleClearsAfterTheQuestionAndBringsTheFileBack) {
  m_filter.SetCondition(15, TextCondition("ACC1"));
  ASSERT_TRUE(m_filter.SaveFile("t.ftr"));
  ASSERT_TRUE(m_filter.LoadFile("t.ftr"));
  m_filter.SetModified();
  // The filter is marked as modified, so clearing it asks first. The answer No discards the change
  // and lets the toggle go on.
  m_dialogs.ExpectMessageBox(IDNO);
  m_filter.Toggle();
  EXPECT_FALSE(m_filter.HasConditions());
  EXPECT_TRUE(m_filter.GetPath().IsEmpty());
  // With no conditions and no current path, the second toggle loads the last file again, which
  // restores 15 and its twin 55.
  m_filter.Toggle();
  EXPECT_EQ(m_filter.GetConditionCount(), 2);
  EXPECT_EQ(m_filter.GetPath(), "t.ftr");

  // Cancel keeps everything; without asking a titled filter is saved at once.
  m_filter.SetModified();
  m_dialogs.ExpectMessageBox(IDCANCEL);
  EXPECT_FALSE(m_filter.SaveModified(true, true));
  EXPECT_EQ(m_filter.GetConditionCount(), 2);
  // This takes 55 away as well, so the save below writes a filter without conditions.
  m_filter.RemoveCondition(15);
  m_filter.SetModified();
  EXPECT_TRUE(m_filter.SaveModified(false, false));
  EXPECT_FALSE(m_filter.IsModified());
  // An empty filter still writes the byte order mark. A missing file would read as no bytes at all
  // and fail here.
  EXPECT_EQ(Bytes("t.ftr"), Utf16(""));
}

}  // namespace
