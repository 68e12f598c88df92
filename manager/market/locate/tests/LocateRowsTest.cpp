/*
 * Checks the locate row list and the entry rules as plain logic, with no window or server. Records
 * come from a test cache, and references to them go into CLocateRows through Fill and Apply; the
 * tests then read back keys, totals, cancel targets and sort order. A row's key is its RecordId
 * once that is set and its TempId while the RecordId is 0. The remaining tests compare rows pair
 * by pair and put typed entries through CheckLocateEntry and LocateRequestFor.
 */
#include <gtest/gtest.h>

#include <set>

#include "manager/core/cache/tests/TestRecords.h"
#include "manager/market/locate/LocateRows.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

namespace {

class LocateRowsTest : public ::testing::Test {
 protected:
  // A record of the cache that names these numbers, whatever it is filed under.
  COrderUpdateItem& Order(int recordId, const char* tempId, const char* acct = "ACC1") {
    COrderUpdateItem& order = m_orders.AddOrder('B');
    order.RecordId = recordId;
    order.TempId = tempId;
    order.Acct = acct;
    order.Instrument = 'B';
    return order;
  }
  std::vector<CString> Keys() const {
    std::vector<CString> keys;
    for (const SLocateRow* row : m_rows.Shown()) keys.push_back(row->key);
    return keys;
  }

  COrderRef Hold(const COrderUpdateItem& order) const { return m_orders.Hold(&order); }

  CTestCacheRecords m_orders;
  CLocateRows m_rows;
  // Only ACC1 passes, so a record filed under another account must not get a row.
  CLocateRows::AccountTest m_known = [](const CString& acct) { return acct == "ACC1"; };
  CLocateRows::StatusText m_status = [](const COrderUpdateItem&) { return CString("Open"); };
};

TEST_F(LocateRowsTest, FillKeepsHeldAccountsOnceEach) {
  // Of the four records, the third fails the account test and the fourth repeats key 57, so two
  // rows remain. The second has RecordId 0 and is therefore keyed T2.
  const std::vector<COrderRef> orders = {Hold(Order(57, "T1")), Hold(Order(0, "T2")),
                                         Hold(Order(58, "T3", "OTHER")), Hold(Order(57, "T9"))};
  m_rows.Fill(orders, m_known);
  EXPECT_EQ(Keys(), (std::vector<CString>{"57", "T2"}));
  // With a duplicate key the first record stays: the row holds the T1 record, not the later T9
  // one.
  EXPECT_EQ(m_rows.Find("57")->order.get(), orders[0].get());
}

TEST_F(LocateRowsTest, UpdatesReKeyRemoveAndInsertOnTop) {
  m_rows.Fill({Hold(Order(5, ""))}, m_known);
  COrderUpdateItem& pending = Order(0, "T1");
  EXPECT_EQ(m_rows.Apply(0, "T1", 'C', Hold(pending), m_known), CLocateRows::Change::kAdded);
  EXPECT_EQ(Keys(), (std::vector<CString>{"T1", "5"}));

  // The server's record id arrives: still one row, now under "57".
  pending.RecordId = 57;
  // Both numbers are passed because the row is still filed under T1 when id 57 arrives. Looking up
  // 57 alone would miss it and add a second row for the same order.
  EXPECT_EQ(m_rows.Apply(57, "T1", 'C', Hold(pending), m_known), CLocateRows::Change::kChanged);
  EXPECT_EQ(Keys(), (std::vector<CString>{"57", "5"}));
  EXPECT_EQ(m_rows.Find("T1"), nullptr);

  struct Case {
    int recordId;
    const char* acct;
    char action;
    bool withRecord;
    CLocateRows::Change change;
  };
  // The cases run in turn on the same two rows, 57 and 5. The first three must leave them
  // untouched, and the last removes 5.
  const Case cases[] = {
      {99, "ACC1", 'D', true, CLocateRows::Change::kNone},    // deleting an unknown order
      {98, "OTHER", 'C', true, CLocateRows::Change::kNone},   // an account the desk lacks
      {97, "ACC1", 'C', false, CLocateRows::Change::kNone},   // no cache record
      {5, "ACC1", 'D', true, CLocateRows::Change::kRemoved},  // deleted
  };
  for (const Case& c : cases) {
    // This makes a new record even for id 5, so the removal has to find its row by key and not by
    // the record's address.
    COrderUpdateItem& order = Order(c.recordId, "", c.acct);
    EXPECT_EQ(
        m_rows.Apply(c.recordId, "", c.action, c.withRecord ? Hold(order) : COrderRef(), m_known),
        c.change)
        << c.recordId;
  }
  EXPECT_EQ(Keys(), (std::vector<CString>{"57"}));
}

TEST_F(LocateRowsTest, ForgottenRecordsLeaveEmptyRows) {
  COrderUpdateItem& big = Order(5, "");
  COrderUpdateItem& other = Order(6, "");
  // Each quantity fits a 32-bit int, but their sum of 4,000,000,000 is above 2,147,483,647, so the
  // total has to be added up in a wider type.
  big.CumExecQty = 2'000'000'000, other.CumExecQty = 2'000'000'000;
  m_rows.Fill({Hold(big), Hold(other)}, m_known);
  EXPECT_EQ(m_rows.ExecutedQty(), 4'000'000'000);
  m_rows.Apply(6, "", 'D', Hold(other), m_known);
  // Forgetting drops the record references but keeps the rows and their keys. Row 5 survives
  // without a record and adds nothing to the total.
  m_rows.ForgetRecords();
  EXPECT_EQ(m_rows.ExecutedQty(), 0);
  ASSERT_EQ(m_rows.Size(), 1);
  EXPECT_EQ(m_rows.Shown()[0]->order.get(), nullptr);
  // An update before the next fill finds the row again and hands it the record.
  COrderUpdateItem& again = Order(5, "");
  // The result is kChanged and not kAdded because the key 5 outlived its record.
  EXPECT_EQ(m_rows.Apply(5, "", 'C', Hold(again), m_known), CLocateRows::Change::kChanged);
  EXPECT_EQ(m_rows.Shown()[0]->order.get(), &again);
}

TEST_F(LocateRowsTest, CancelJudgesEachRowAtItsTurn) {
  COrderUpdateItem& open = Order(1, "");
  COrderUpdateItem& done = Order(2, "");
  COrderUpdateItem& kept = Order(3, "");
  COrderUpdateItem& leaving = Order(4, "");
  // Only the second order is left without leaves. The third and fourth have 100 each, so their
  // refusals can come only from the flags and from the deletion.
  open.LvsQty = kept.LvsQty = leaving.LvsQty = 100;
  kept.OrderFlags = 0x4;
  m_rows.Fill({Hold(open), Hold(done), Hold(kept), Hold(leaving)}, m_known);
  // The trader marked all four; during the first wait the server deletes the last one.
  EXPECT_EQ(m_rows.CancelTarget("1"), &open);
  // The deletion falls between two CancelTarget calls on purpose. A cancel run that waits between
  // orders has to keep keys and ask again at each turn, since a pointer fetched beforehand could
  // name an order that has left the list.
  m_rows.Apply(4, "", 'D', Hold(leaving), m_known);
  EXPECT_EQ(m_rows.CancelTarget("2"), nullptr);  // no leaves
  EXPECT_EQ(m_rows.CancelTarget("3"), nullptr);  // its flags keep it
  EXPECT_EQ(m_rows.CancelTarget("4"), nullptr);  // gone meanwhile
  m_rows.ForgetRecords();
  EXPECT_EQ(m_rows.CancelTarget("1"), nullptr);  // the cache dropped its record
}

TEST_F(LocateRowsTest, SortsStablyByColumnEitherWay) {
  COrderUpdateItem& a = Order(1, "");
  COrderUpdateItem& b = Order(2, "");
  COrderUpdateItem& c = Order(3, "");
  a.Qty = 300, b.Qty = 100, c.Qty = 300;
  a.OrderTime = b.OrderTime = "09:30:00", c.OrderTime = "09:29:59";
  a.Sym = "msft", b.Sym = "MSFT", c.Sym = "IBM";
  m_rows.Fill({Hold(a), Hold(b), Hold(c)}, m_known);
  // Equal quantities compare equal and keep their order in both directions.
  m_rows.Sort(kLocQtyColumn, false, m_status);
  EXPECT_EQ(Keys(), (std::vector<CString>{"2", "1", "3"}));
  // Descending is not the ascending list turned round, which would give 3, 1, 2. The two rows of
  // 300 stay in the order 1, 3 that they already had.
  m_rows.Sort(kLocQtyColumn, true, m_status);
  EXPECT_EQ(Keys(), (std::vector<CString>{"1", "3", "2"}));
  // Equal times fall back to the record id; case counts in texts.
  m_rows.Sort(kLocTimeColumn, false, m_status);
  EXPECT_EQ(Keys(), (std::vector<CString>{"3", "1", "2"}));
  // Capitals sort before small letters, so MSFT (row 2) comes ahead of msft (row 1), with IBM
  // first.
  m_rows.Sort(kLocSymbolColumn, false, m_status);
  EXPECT_EQ(Keys(), (std::vector<CString>{"3", "2", "1"}));
}

// Sorting needs an order in which no row is less than itself and no two rows are each less than
// the other. The five rows are compared in all 25 pairings on each column, with ties and unset
// fields among them.
TEST(LocateRowOrder, IsStrictWeakOnEveryColumn) {
  CTestCacheRecords records;
  std::vector<COrderUpdateItem*> orders;
  for (int i = 0; i < 4; ++i) orders.push_back(&records.AddOrder('B'));
  orders[0]->Qty = 100, orders[1]->Qty = 100, orders[2]->OfferPrice = 1.5;
  orders[3]->Sym = "A", orders[0]->OrderTime = orders[1]->OrderTime = "10:00:00";
  std::vector<SLocateRow> rows;
  for (COrderUpdateItem* order : orders) rows.push_back({"", records.Hold(order)});
  // A row without a record, as ForgetRecords leaves it, must be comparable too.
  rows.push_back({"", COrderRef()});
  // Returning the symbol gives the status column differing texts; one fixed text would make every
  // pair with records tie there.
  const CLocateRows::StatusText status = [](const COrderUpdateItem& o) { return o.Sym; };
  for (int column = kLocTimeColumn; column <= kLocUserColumn; ++column) {
    for (const SLocateRow& x : rows) {
      EXPECT_FALSE(LocateRowLess(x, x, column, status)) << column;
      for (const SLocateRow& y : rows) {
        EXPECT_FALSE(LocateRowLess(x, y, column, status) && LocateRowLess(y, x, column, status))
            << column;
      }
    }
  }
}

TEST(LocateEntryCheck, ReportsTheFirstFaultInOrder) {
  // No value means an unknown account, while PLAIN is known but lacks the locate flag. The two get
  // different texts.
  const auto flags = [](const CString& acct) -> std::optional<int> {
    if (acct == "LOC") return kLocateAccountFlag;
    if (acct == "PLAIN") return 1;
    return std::nullopt;
  };
  struct Case {
    SLocateEntry entry;
    unsigned text;
    int control;
  };
  // Most entries have several faults, and the one reported is the first in the order quantity,
  // symbol, account, destination. The third has a blank symbol, no account and no destination, yet
  // only the symbol is named. Its two spaces count as empty.
  const Case cases[] = {
      {{0, "", "", ""}, 2893, kLocateQtyEdit},
      {{-5, "IBM", "LOC", "LOCB"}, 2893, kLocateQtyEdit},
      {{100, "  ", "", ""}, 2664, kLocateSymbolCombo},
      {{100, "IBM", "", ""}, 2904, kLocateAcctCombo},
      {{100, "IBM", "NOPE", ""}, 2895, kLocateAcctCombo},
      {{100, "IBM", "PLAIN", ""}, 5076, kLocateAcctCombo},
      {{100, "IBM", "LOC", ""}, 2896, kLocateDestCombo},
  };
  for (const Case& c : cases) {
    const auto refusal = CheckLocateEntry(c.entry, flags);
    ASSERT_TRUE(refusal.has_value()) << c.text;
    EXPECT_EQ(refusal->textId, c.text);
    EXPECT_EQ(refusal->controlId, c.control) << c.text;
  }
  EXPECT_FALSE(CheckLocateEntry({100, " IBM ", "LOC", "LOCB"}, flags).has_value());
}

TEST(LocateEntryCheck, PassedEntryBecomesAMarketDayBorrow) {
  // The check lets blanks around a symbol pass, so building the request has to strip them: " IBM "
  // goes out as "IBM".
  const COrderMsg request = LocateRequestFor({300, " IBM ", "LOC", "LOCB"}, "DESK7");
  EXPECT_TRUE(request.IsReason(MsgReasonsNs::Create));
  EXPECT_EQ(request.Instrument, 'B');
  EXPECT_EQ(request.Side, 'B');
  EXPECT_EQ(request.Qty, 300);
  EXPECT_EQ(request.Sym, "IBM");
  EXPECT_EQ(request.Acct, "LOC");
  EXPECT_EQ(request.Dest, "LOCB");
  EXPECT_EQ(request.PriceType, PriceTypesNs::Mkt);
  EXPECT_EQ(request.Tif, 'D');
  EXPECT_EQ(request.Source, 'M');
  EXPECT_EQ(request.OriginPid, "DESK7");
}

}  // namespace
