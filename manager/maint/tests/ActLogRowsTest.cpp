// What the logs make of pushed messages, how their rows sort, which colour each row takes and
// what a copy of rows carries.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "manager/maint/ActLogRows.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// The server's time of the entries that carry none.
const OrvTime kNow = TextToDateTime("20261216101500");

// The make member is a factory, not a ready message, so each case builds its message only when the
// loop reaches it. The two flags are the results expected from RowFromMessage with its mode
// argument false (inActivity) and true (inNotification).
struct SMessageCase {
  const char* name;
  std::function<std::unique_ptr<CBaseMsg>()> make;
  bool inActivity;
  bool inNotification;
};

// Only the flags and the text vary, since these decide the outcome in the case table: a flag of 1
// or a price change text also reaches the notification log, and an empty text makes no row in
// either mode, even when flagged.
std::unique_ptr<CBaseMsg> Log(int flags, const char* text) {
  auto log = std::make_unique<CLogMsg>();
  log->Time = "20261216093000";
  log->LogMsg = text;
  log->Flags = flags;
  log->RecordId = 7;
  log->OrderRecordId = 42;
  return log;
}

// The text is never empty here, so the notification result turns on the other arguments: flags 0
// with sub type 'N' stays out, while sub type 'J' or flags 1 gets in.
std::unique_ptr<CBaseMsg> OrderUpdate(int flags, char type, char subType) {
  auto update = std::make_unique<COrderUpdateMsg>();
  update->UpdateTime = "20261216093001";
  update->LogMsg = "Order accepted";
  update->Flags = flags;
  update->Type = type;
  update->SubType = subType;
  update->RecordId = 42;
  update->LogRecordId = 8;
  return update;
}

// This message calls its flags LogFlags and they arrive in the row's Flags. Its time has six
// digits, without a date, unlike the order update's fourteen.
std::unique_ptr<CBaseMsg> Basket(int logFlags, char type, char subType) {
  auto basket = std::make_unique<CBasketUpdateMsg>();
  basket->Time = "093002";
  basket->LogMsg = "Basket loaded";
  basket->LogFlags = logFlags;
  basket->Type = type;
  basket->SubType = subType;
  basket->RecordId = 5;
  return basket;
}

// The flags alone decide: 1 gives a notification row and 0 gives none. Neither value gives an
// activity row.
std::unique_ptr<CBaseMsg> Mail(int flags) {
  auto mail = std::make_unique<CMailMsg>();
  mail->Time = "093003";
  mail->Text = "Desk closes early";
  mail->Flags = flags;
  return mail;
}

// The action number selects the notices that are logged: 90001 makes a notification row, 90015
// does not. No time is set here, so the row has to take it from the now argument.
std::unique_ptr<CBaseMsg> Notice(int action, const char* value) {
  auto notice = std::make_unique<CGeneralMsg>();
  notice->Action = action;
  notice->Value = value;
  return notice;
}

// An order with a text is a reject and makes a row; with an empty text it makes none. Side,
// quantity and symbol are filled because the row's message ends with the order's own FormatLog
// line.
std::unique_ptr<CBaseMsg> Returned(const char* text) {
  auto order = std::make_unique<COrderMsg>();
  order->Text = text;
  order->Side = 'B';
  order->Qty = 100;
  order->Sym = "IBM";
  order->RecordId = 42;
  return order;
}

// Like a returned order, this makes a row only when its text is not empty. The record number and
// origin are set so that a test can find them again in the row.
std::unique_ptr<CBaseMsg> BasketOrder(const char* text) {
  auto basket = std::make_unique<CBasketOrderMsg>();
  basket->Text = text;
  basket->RecordId = 77;
  basket->OriginPid = "DESK2";
  return basket;
}

// Each message goes through both modes, because the answers are independent: a plain log entry
// belongs to the activity log only, a pop-up mail to the notification log only, and a flagged
// entry to both.
TEST(ActLogRows, PushedMessagesMakeRowsByMode) {
  const SMessageCase cases[] = {
      {"log flagged", [] { return Log(1, "Limit reached"); }, true, true},
      {"log price change", [] { return Log(0, "ORDER PRICE CHANGED to 10.5"); }, true, true},
      {"log plain", [] { return Log(0, "Order sent"); }, true, false},
      {"log empty", [] { return Log(1, ""); }, false, false},
      {"order plain", [] { return OrderUpdate(0, 'O', 'N'); }, true, false},
      {"order rejected", [] { return OrderUpdate(0, 'O', 'J'); }, true, true},
      {"order flagged", [] { return OrderUpdate(1, 'O', 'N'); }, true, true},
      {"basket plain", [] { return Basket(0, 'B', 'N'); }, true, false},
      {"basket rejected", [] { return Basket(0, 'B', 'J'); }, true, true},
      {"mail pop-up", [] { return Mail(1); }, false, true},
      {"server notice", [] { return Notice(90001, "Market closes at 13:00"); }, false, true},
      {"other general", [] { return Notice(90015, "x"); }, false, false},
      {"reject with text", [] { return Returned("Price too far"); }, false, true},
      {"reject without text", [] { return Returned(""); }, false, false},
      {"mail plain", [] { return Mail(0); }, false, false},
      {"basket order", [] { return BasketOrder("TECH10 sent"); }, false, true},
      {"basket order without text", [] { return BasketOrder(""); }, false, false},
  };
  for (const SMessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One message serves both calls, but each mode fills its own fresh row, so nothing written by
    // the first call can affect the second.
    const auto msg = c.make();
    CLogItem activity;
    CLogItem notification;
    EXPECT_EQ(ActLog::RowFromMessage(*msg, false, kNow, activity), c.inActivity);
    EXPECT_EQ(ActLog::RowFromMessage(*msg, true, kNow, notification), c.inNotification);
  }
}

TEST(ActLogRows, ABasketOrderNamesItsBasketAtTheServersTime) {
  HeadlessScreen screen;  // the language pack
  CLogItem row;
  // The temporary message is destroyed before the checks below run, so the row must hold its own
  // copies of the texts.
  ASSERT_TRUE(ActLog::RowFromMessage(*BasketOrder("TECH10 sent"), true, kNow, row));
  EXPECT_EQ(row.LogMsg, "Basket order: TECH10 sent");
  // A basket order's row carries the full date and time of kNow, whereas a server notice's row
  // keeps only the six time digits.
  EXPECT_EQ(row.Time, DateTimeToText(kNow));
  EXPECT_EQ(row.BasketRecordId, 77);
  EXPECT_EQ(row.OriginPid, "DESK2");
}

TEST(ActLogRows, RowsTakeTheirMessagesFields) {
  CTradeUpdateMsg trade;
  trade.UpdateTime = "20261216093005";
  // Longer than a row's message may be: of these 300 characters the row keeps the first 255.
  trade.LogMsg = CString('x', 300);
  trade.OrderRecordId = 42;
  trade.RecordId = 99;
  trade.LogRecordId = 12;
  trade.Side = 'B';
  trade.Type = 'T';
  trade.SubType = 'N';
  trade.OriginPid = "ST1";
  CLogItem row;
  ASSERT_TRUE(ActLog::RowFromMessage(trade, false, kNow, row));
  EXPECT_EQ(row.Time, "20261216093005");
  EXPECT_EQ(row.OrderRecordId, 42);
  // The row takes the log entry's number, 12, and not the trade's own 99. CompareRows uses this
  // number to order rows of equal time, so mixing the two up would change the sort.
  EXPECT_EQ(row.RecordId, 12);
  EXPECT_EQ(row.Side, 'B');
  EXPECT_EQ(row.OriginPid, "ST1");
  EXPECT_EQ(row.LogMsg, CString('x', 255));

  // Kept in a variable because its FormatLog is called after the conversion to build the expected
  // text. The cast there is valid since Returned makes a COrderMsg.
  const auto returned = Returned("Price too far");
  CLogItem rejectRow;
  ASSERT_TRUE(ActLog::RowFromMessage(*returned, true, kNow, rejectRow));
  EXPECT_EQ(rejectRow.LogMsg,
            "Reject - Price too far: " + static_cast<COrderMsg&>(*returned).FormatLog(false));
  EXPECT_EQ(rejectRow.Time, "20261216101500");
  EXPECT_EQ(rejectRow.OrderRecordId, 42);
  const auto notice = Notice(90001, "Market closes at 13:00");
  CLogItem noticeRow;
  ASSERT_TRUE(ActLog::RowFromMessage(*notice, true, kNow, noticeRow));
  // The notice brings no time, so the row takes kNow's, cut to hours, minutes and seconds:
  // 20261216101500 becomes 101500. The reject above keeps all fourteen digits.
  EXPECT_EQ(noticeRow.Time, "101500");

  const auto basket = Basket(1, 'B', 'N');
  CLogItem basketRow;
  // Sub type 'N' alone would not pass in notification mode; the flag of 1 lets this basket in and
  // is then found in the row's Flags.
  ASSERT_TRUE(ActLog::RowFromMessage(*basket, true, kNow, basketRow));
  EXPECT_EQ(basketRow.BasketRecordId, 5);
  EXPECT_EQ(basketRow.Flags, 1);
}

// Sets just the two fields that CompareRows is tested on; the rest keep the defaults of CLogItem.
CLogItem Row(const char* time, int recordId) {
  CLogItem row;
  row.Time = time;
  row.RecordId = recordId;
  return row;
}

TEST(ActLogRows, RowsSortByTimeTextThenNumber) {
  // The earlier row has the higher number, 9 against 1, so this holds only if time is compared
  // before the number.
  EXPECT_LT(ActLog::CompareRows(Row("20261216093000", 9), Row("20261216093001", 1)), 0);
  EXPECT_LT(ActLog::CompareRows(Row("20261216093000", 1), Row("20261216093000", 2)), 0);
  EXPECT_GT(ActLog::CompareRows(Row("20261216093000", 3), Row("20261216093000", 2)), 0);
  EXPECT_EQ(ActLog::CompareRows(Row("093000", 3), Row("093000", 3)), 0);
  // Six- and fourteen-character times compare as texts.
  EXPECT_LT(ActLog::CompareRows(Row("093000", 1), Row("20261216093000", 1)), 0);
}

// The numbers the sort reads order the times exactly as their texts compare, mixed lengths too;
// a text they cannot order has none, and the sort then compares texts.
TEST(ActLogRows, TimeKeysOrderAsTheTextsDo) {
  // The list is not in text order: "235959" sorts after "2026" and the fourteen-digit times,
  // because its second character '3' is above '0'. The expected order therefore comes from strcmp
  // and not from the position in the list.
  const char* const times[] = {"",
                               "0",
                               "093000",
                               "235959",
                               "2026",
                               "20261216",
                               "20261216000000",
                               "20261216093000",
                               "20261216093001",
                               "20261216235959",
                               "20261217000000",
                               "999999999999999"};
  // All 144 ordered pairs are tried, each text against itself included, so both directions and
  // equality are covered.
  for (const char* a : times) {
    for (const char* b : times) {
      double ka = 0;
      double kb = 0;
      ASSERT_TRUE(ActLog::TimeSortKey(a, ka)) << a;
      ASSERT_TRUE(ActLog::TimeSortKey(b, kb)) << b;
      const int byText = std::strcmp(a, b);
      EXPECT_EQ(ka < kb, byText < 0) << a << " " << b;
      // Different texts need different keys, even when one only adds zeros to the other.
      // "20261216" and "20261216000000" would collide if the shorter were simply padded with
      // zeros.
      EXPECT_EQ(ka == kb, byText == 0) << a << " " << b;
    }
  }
  double key = 0;
  // A character that is not a digit leaves the text without a key, and so does a length of sixteen
  // digits; the fifteen digits in the list above still have one.
  EXPECT_FALSE(ActLog::TimeSortKey("20261216-093000", key));
  EXPECT_FALSE(ActLog::TimeSortKey("2026121609300001", key));
}

TEST(ActLogRows, RowColourByFlagsTypeAndSide) {
  struct SCase {
    int flags;
    char type, subType, side;
    ActLog::Colour colour;
  };
  // Flags come first: a flagged trade takes the notification colour whatever its side. Otherwise
  // the side matters for type 'T' only, where an unlisted side such as 'X' falls back to the text
  // colour; 'O' and 'B' rows ignore it.
  const SCase cases[] = {
      {0, 'T', 'N', 'M', ActLog::kBuy},       {0, 'T', 'N', 'B', ActLog::kBuy},
      {0, 'T', 'N', 'S', ActLog::kSell},      {0, 'T', 'N', 'P', ActLog::kSell},
      {0, 'T', 'N', 'E', ActLog::kShortSale}, {0, 'T', 'N', 'T', ActLog::kShortSale},
      {0, 'T', 'N', 'X', ActLog::kText},      {0, 'O', 'N', 'B', ActLog::kText},
      {0, 'B', 'N', 'B', ActLog::kBasket},    {1, 'T', 'N', 'M', ActLog::kNotification},
  };
  for (const SCase& c : cases) {
    CLogItem row;
    row.Flags = c.flags;
    row.Type = c.type;
    row.SubType = c.subType;
    row.Side = c.side;
    EXPECT_EQ(ActLog::RowColour(row), c.colour) << c.type << c.subType << c.side << c.flags;
  }
  // The theme's colours are indexed by the Colour value, so the enumeration and each theme's table
  // must keep the same order.
  EXPECT_EQ(ActLog::ThemeColours(0)[ActLog::kBuy], RGB(0, 255, 255));
  EXPECT_EQ(ActLog::ThemeColours(1)[ActLog::kBuy], RGB(0, 0, 255));
  EXPECT_EQ(ActLog::ThemeColours(7)[ActLog::kNotification], RGB(255, 169, 83));
}

TEST(ActLogRows, CopyTextIsTimeAndMessagePerLine) {
  CLogItem first = Row("20261216093000", 1);
  first.LogMsg = "Order sent";
  first.OriginPid = "ST1";
  CLogItem second = Row("093005", 2);
  second.LogMsg = "Filled";
  // Holds pointers to the two local rows, which must outlive it. Passing its data with a count of
  // 1 below copies the first row alone.
  const std::vector<const CLogItem*> rows = {&first, &second};
  // Both time forms come out as hours, minutes and seconds. Each field is followed by a tab, and
  // the line break stands between rows only, not after the last.
  EXPECT_EQ(ActLog::CopyText(rows, false, false), "09:30:00\tOrder sent\t\r\n09:30:05\tFilled\t");
  // The origin flag adds three more fields, each with its tab; only the first is filled here.
  EXPECT_EQ(ActLog::CopyText({rows.data(), 1}, true, false), "09:30:00\tOrder sent\tST1\t\t\t");
  // The order history's time column shows the date as well.
  EXPECT_EQ(ActLog::CopyText({rows.data(), 1}, false, true), "12/16/26 09:30:00\tOrder sent\t");
}

}  // namespace
