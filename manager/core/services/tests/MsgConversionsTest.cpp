/*
 * Checks the conversions between messages and the items that record orders, trades, positions, log
 * entries and accounts, as well as the copies of one message into another of its class. A test
 * usually fills a source, presets some target fields to other values, runs one conversion and then
 * checks both what arrived and what stayed. The target is the first argument and the source the
 * second. The account conversion runs on an object with a service host, because it also changes
 * the alert state that the host holds; the other conversions are called without one.
 */
#include <gtest/gtest.h>

#include "manager/core/services/FieldCopy.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

COrderMsg SampleOrder() {
  COrderMsg order;
  order.Instrument = 'O';
  order.Acct = "ACC1";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 300;
  order.LmtPrice = 12.5;
  order.PriceType = PriceTypes::Lmt;
  order.Tif = 'D';
  order.OriginPid = "TRADER1";
  order.OrderTime = "093000";
  order.TempId = "T1";
  order.CoverQty = 50;
  order.VezNo = 17;
  return order;
}

// The limits are lower bounds, so the classes may gain shared fields without breaking the test,
// while a pairing that finds few of them fails. The extra parentheses keep the comma between the
// template arguments from splitting the macro's arguments.
TEST(MsgConversions, TheSharedFieldsOfTheClassesAreFound) {
  EXPECT_GT((CFieldPairs<COrderUpdateItem, COrderUpdateMsg>().Count()), 60);
  EXPECT_GT((CFieldPairs<COrderUpdateItem, COrderMsg>().Count()), 40);
  EXPECT_GT((CFieldPairs<CPositionItem, CPositionMsg>().Count()), 20);
}

// The creator changes its field name on the way: OriginPid of the message lands in OrderCreator of
// the record and comes back as OriginPid.
TEST(MsgConversions, AnOrderBecomesARecordAndBack) {
  const COrderMsg order = SampleOrder();
  COrderUpdateItem record;
  // OrderTime must not travel in either direction. The message holds 093000, the record 080000 and
  // the later replace message 101010, so a copied time would show up in one of the checks.
  record.OrderTime = "080000";
  CMsgConversions::OrderMsgToItem(&record, &order);
  EXPECT_EQ(record.Instrument, 'O');
  EXPECT_EQ(record.Sym, "IBM");
  EXPECT_EQ(record.Side, 'B');
  EXPECT_EQ(record.Qty, 300);
  EXPECT_DOUBLE_EQ(record.LmtPrice, 12.5);
  EXPECT_EQ(record.OrderCreator, "TRADER1");
  EXPECT_EQ(record.OrderTime, "080000");

  COrderMsg replace;
  replace.OrderTime = "101010";
  CMsgConversions::OrderItemToMsg(&replace, &record);
  EXPECT_EQ(replace.OriginPid, "TRADER1");
  EXPECT_EQ(replace.OrderTime, "101010");
  EXPECT_EQ(replace.Instrument, 'O');
  EXPECT_EQ(replace.Acct, "ACC1");
  EXPECT_EQ(replace.Tif, 'D');
}

// A null source must leave the target as it was, and a null target must simply return. The record
// therefore still has an empty symbol, and the order keeps IBM and 300.
TEST(MsgConversions, ANullSideLeavesTheOtherAlone) {
  COrderMsg order = SampleOrder();
  COrderUpdateItem record;
  CMsgConversions::OrderMsgToItem(&record, nullptr);
  CMsgConversions::OrderItemToMsg(&order, nullptr);
  CMsgConversions::OrderMsgToItem(nullptr, &order);
  CMsgConversions::CopyOrderMsg(&order, nullptr);
  EXPECT_TRUE(record.Sym.IsEmpty());
  EXPECT_EQ(order.Sym, "IBM");
  EXPECT_EQ(order.Qty, 300);
}

// One update feeds two targets, the record and the order. The order takes its OriginPid from the
// update's OrderCreator, here T9.
TEST(MsgConversions, UpdatesReachTheOrderAndTheRecord) {
  COrderUpdateMsg update;
  update.Instrument = 'F';
  update.Sym = "ESZ9";
  update.Status = OrderStatus::Filled;
  update.CumExecQty = 5;
  update.OrderCreator = "T9";
  update.OriginHostName = "host";
  update.VezNo = 3;
  COrderUpdateItem record;
  OrderUpdateMsgToItem(&record, &update);
  EXPECT_EQ(record.Instrument, 'F');
  EXPECT_EQ(record.Status, OrderStatus::Filled);
  EXPECT_EQ(record.CumExecQty, 5);

  COrderMsg order;
  // The order keeps its own host name although the update carries another. VezNo is held back too:
  // the update has 3 and the order stays at 0.
  order.OriginHostName = "mine";
  CMsgConversions::OrderUpdateMsgToOrderMsg(&order, &update);
  EXPECT_EQ(order.Instrument, 'F');
  EXPECT_EQ(order.Sym, "ESZ9");
  EXPECT_EQ(order.OriginPid, "T9");
  EXPECT_EQ(order.OriginHostName, "mine");
  EXPECT_EQ(order.VezNo, 0);

  // The record built above goes out again as an update, so the instrument and the executed
  // quantity have passed through two conversions here.
  COrderUpdateMsg back;
  CMsgConversions::OrderItemToUpdateMsg(&back, &record);
  EXPECT_EQ(back.Instrument, 'F');
  EXPECT_EQ(back.CumExecQty, 5);
}

// The quantity of a leg order is the parent's quantity times the leg's ratio: 200 * 3 = 600. Side,
// symbol and TempId come from the leg, while account, destination and Tif come from the parent.
TEST(MsgConversions, ALegBecomesAnOrderOfItsRatio) {
  COrderMsg parent = SampleOrder();
  parent.Qty = 200;
  parent.Dest = "CBOE";
  parent.Underlying = "IBM";
  COrderLegItem leg;
  leg.LegInstrument = 'O';
  leg.LegSym = "IBM 240119C150";
  leg.LegSide = 'S';
  leg.LegRatioQty = 3;
  leg.LegTempId = "L1";
  // Neither this bid nor the parent's limit of 12.5 may become the price of the leg order, which
  // is expected to stay 0.
  leg.BidPrice = 1.2;
  COrderMsg legOrder;
  CMsgConversions::LegToOrderMsg(&legOrder, &leg, &parent);
  EXPECT_EQ(legOrder.Qty, 600);
  EXPECT_EQ(legOrder.Side, 'S');
  EXPECT_EQ(legOrder.Acct, "ACC1");
  EXPECT_EQ(legOrder.Dest, "CBOE");
  EXPECT_EQ(legOrder.Tif, 'D');
  EXPECT_EQ(legOrder.Sym, "IBM 240119C150");
  EXPECT_EQ(legOrder.TempId, "L1");
  EXPECT_TRUE(legOrder.IsReason(MsgReasons::Create));
  EXPECT_DOUBLE_EQ(legOrder.LmtPrice, 0);
}

// TempId and CoverQty belong to the target: they stay MINE and 7 although the source holds T1 and
// 50. VezNo does travel in this copy, unlike in the one from an update to an order.
TEST(MsgConversions, ACopiedOrderKeepsItsOwnIdentityFields) {
  COrderMsg source = SampleOrder();
  // The raw message moves instead of being duplicated. After the copy the target has it and the
  // source doesn't, so a second copy from the same source would find none to take.
  source.SetRawMsg("frame");
  source.AddReason(MsgReasons::Replace);
  source.Legs.push_back(std::make_unique<COrderLegItem>());
  COrderMsg copy;
  copy.TempId = "MINE";
  copy.CoverQty = 7;
  CMsgConversions::CopyOrderMsg(&copy, &source);
  EXPECT_EQ(copy.TempId, "MINE");
  EXPECT_EQ(copy.CoverQty, 7);
  EXPECT_EQ(copy.Sym, "IBM");
  EXPECT_EQ(copy.VezNo, 17);
  EXPECT_EQ(copy.Instrument, 'O');
  EXPECT_TRUE(copy.IsReason(MsgReasons::Replace));
  EXPECT_EQ(copy.Legs.size(), 1u);
  EXPECT_TRUE(copy.HasRawMsg());
  EXPECT_FALSE(source.HasRawMsg());
}

TEST(MsgConversions, ACopiedLoginHoldsExactlyTheSourcesServers) {
  CLoginMsg source;
  source.Pid = "TRADER1";
  source.StationType = 'T';
  source.Flags = 0x12;
  source.AllowAcctMaint = true;
  for (const char* ip : {"10.0.0.1", "10.0.0.2"}) {
    auto item = std::make_unique<CLoginServerItem>();
    item->Ip = ip;
    source.LoginServers.push_back(std::move(item));
  }
  CLoginMsg copy;
  // The target starts with three servers against the source's two. A copy that appends would end
  // with five, and one that only overwrites would leave a third, so the size of 2 proves that the
  // list is replaced. The source must still have its own two afterwards.
  for (int i = 0; i < 3; ++i) copy.LoginServers.push_back(std::make_unique<CLoginServerItem>());
  CMsgConversions::CopyLoginMsg(&copy, &source);
  ASSERT_EQ(copy.LoginServers.size(), 2u);
  EXPECT_EQ(copy.LoginServers[0]->Ip, "10.0.0.1");
  EXPECT_EQ(copy.LoginServers[1]->Ip, "10.0.0.2");
  EXPECT_EQ(copy.Pid, "TRADER1");
  EXPECT_EQ(copy.StationType, 'T');
  EXPECT_EQ(copy.Flags, 0x12);
  EXPECT_TRUE(copy.AllowAcctMaint);
  EXPECT_EQ(source.LoginServers.size(), 2u);
}

// A symbol and its market are joined with @, so IBM and * read back as IBM@*. The symbol already
// in the target is replaced, and the raw message moves from source to copy.
TEST(MsgConversions, QuoteRequestsCopyAndRepeatAReply) {
  CQuoteRqstMsg source;
  source.Level = 2;
  source.AddSym("IBM", "*");
  source.SetRawMsg("frame");
  CQuoteRqstMsg copy;
  copy.AddSym("OLD", "");
  CMsgConversions::CopyQuoteRqstMsg(&copy, &source);
  EXPECT_EQ(copy.Level, 2);
  EXPECT_EQ(copy.GetSyms(), std::vector<CString>{"IBM@*"});
  EXPECT_TRUE(copy.HasRawMsg());
  EXPECT_FALSE(source.HasRawMsg());

  CQuoteRplyMsg reply;
  reply.Level = 2;
  reply.SnapQuote = true;
  reply.Registration = 1;
  // The second item has no market letter. Its symbol must come back as plain XYZ, without a
  // trailing @, while the first becomes IBM@N.
  for (const auto& [sym, market] : {std::pair{"IBM", 'N'}, std::pair{"XYZ", '\0'}}) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->MarketLetter = market;
    reply.AddQuoteItem(std::move(item));
  }
  CQuoteRqstMsg again;
  again.AddSym("OLD", "");
  CMsgConversions::QuoteRplyToRqstMsg(&again, &reply);
  // The target must remain a request even though its values come from a message of another type.
  EXPECT_EQ(again.MsgType, MsgTypes::QuoteRqstMsg);
  EXPECT_EQ(again.Level, 2);
  EXPECT_TRUE(again.SnapQuote);
  EXPECT_EQ(again.Registration, 1);
  EXPECT_EQ(again.GetSyms(), (std::vector<CString>{"IBM@N", "XYZ"}));
}

TEST(MsgConversions, RecordCopiesLeaveOutBasketAllocationAndAlgorithmFields) {
  COrderRecordRplyMsg source;
  source.Instrument = 'O';
  source.Sym = "IBM";
  source.BatchId = "B1";
  source.Strategy = "VWAP";
  source.SizeMax = 9;
  source.SourceHostName = "server";
  COrderRecordRplyMsg copy;
  CMsgConversions::CopyOrderRecordRplyMsg(&copy, &source);
  EXPECT_EQ(copy.Sym, "IBM");
  EXPECT_EQ(copy.Instrument, 'O');
  EXPECT_TRUE(copy.BatchId.IsEmpty());
  EXPECT_TRUE(copy.Strategy.IsEmpty());
  // Compares with the source's 9 rather than with a fixed default, so the test holds whatever
  // value a new message starts with.
  EXPECT_NE(copy.SizeMax, 9);
  EXPECT_TRUE(copy.SourceHostName.IsEmpty());
}

// The flag words have different names on the two sides: OrderFlags goes to Flags and OrderFlags2
// to Flags2. Action is set before the conversion and must survive it.
TEST(MsgConversions, MaintenanceRequestsTakeTheFlagWords) {
  COrderUpdateItem order;
  order.Instrument = 'X';
  order.Sym = "EUR/USD";
  order.OrderFlags = 0x24;
  order.OrderFlags2 = 0x8;
  COrderMaintRqstMsg request;
  request.Action = 'C';
  CMsgConversions::OrderItemToMaintRqst(&request, &order);
  EXPECT_EQ(request.Flags, 0x24);
  EXPECT_EQ(request.Flags2, 0x8);
  EXPECT_EQ(request.Instrument, 'X');
  EXPECT_EQ(request.Action, 'C');
}

TEST(MsgConversions, TradesAndLogEntriesBecomeRecords) {
  CTradeUpdateMsg trade;
  trade.Instrument = 'F';
  trade.Sym = "ESZ9";
  trade.Qty = 2;
  CTradeUpdateItem record;
  CMsgConversions::TradeUpdateMsgToItem(&record, &trade);
  EXPECT_EQ(record.Instrument, 'F');
  EXPECT_EQ(record.Sym, "ESZ9");
  EXPECT_EQ(record.Qty, 2);

  CLogMsg log;
  log.Acct = "A1";
  log.LogMsg = "text";
  log.Instrument = 'O';
  log.MasterGroupId = "G";
  log.Station = "not copied";
  CLogItem item;
  CMsgConversions::LogMsgToItem(&item, &log);
  EXPECT_EQ(item.Acct, "A1");
  EXPECT_EQ(item.LogMsg, "text");
  EXPECT_EQ(item.Instrument, 'O');
  EXPECT_EQ(item.MasterGroupId, "G");
}

// The item starts with instrument X, so a conversion that leaves the field alone fails for both E
// and O. The cost is negative to show that its sign is kept.
TEST(MsgConversions, PositionMessagesCarryTheirInstrument) {
  for (char instrument : {'E', 'O'}) {
    CPositionMsg msg;
    msg.Instrument = instrument;
    msg.Acct = "A1";
    msg.Sym = "IBM";
    msg.SharesBot = 300;
    msg.PositionCost = -3000;
    CPositionItem item;
    item.Instrument = 'X';
    CMsgConversions::PositionMsgToItem(&item, &msg);
    EXPECT_EQ(item.Instrument, instrument);
    EXPECT_EQ(item.SharesBot, 300);
    EXPECT_DOUBLE_EQ(item.PositionCost, -3000);
  }
}

// The host is declared before the conversions and is therefore destroyed after them, so the
// pointer given in the constructor stays valid for as long as they exist.
class AccountUpdates : public testing::Test {
 protected:
  AccountUpdates() { conversions.SetServiceHost(&host); }
  // Returns a reference into the host's own holder, which lets a test see directly what a
  // conversion does to the arms.
  CRiskAlertArms& Disarmed(const char* acct) {
    CRiskAlertArms& arms = host.holders[acct];
    arms.MaxLossArmed = arms.MinBalArmed = arms.LmpArmed = false;
    return arms;
  }
  TestServiceHost host;
  CMsgConversions conversions;
};

TEST_F(AccountUpdates, OnlyAnUpdateThatDoesNotDisableRearmsTheAlerts) {
  // The alerts stay disarmed only when UpdateFields has bit 0x02 and the status isn't 0. Status 1
  // without the bit rearms, and so does the bit with status 0. In the last case 0x0A contains 0x02
  // and the status is 2, so nothing is rearmed.
  const struct {
    int updateFields;
    int status;
    bool rearmed;
  } cases[] = {{0x02, 1, false}, {0x02, 0, true}, {0, 1, true}, {0x08, 2, true}, {0x0A, 2, false}};
  for (const auto& c : cases) {
    // Disarms again in each round, because an earlier case may have armed the same holder.
    CRiskAlertArms& arms = Disarmed("A1");
    CAcctMaintRqstMsg update;
    update.Acct = "A1";
    update.UpdateFields = c.updateFields;
    update.AcctStatus = c.status;
    CAcctItem record;
    conversions.AcctMaintRqstToItem(&record, &update);
    EXPECT_EQ(arms.MaxLossArmed && arms.MinBalArmed && arms.LmpArmed, c.rearmed)
        << c.updateFields << " " << c.status;
    // The status reaches the record in every case, even when bit 0x02 isn't set.
    EXPECT_EQ(record.AcctStatus, c.status);
  }
}

TEST_F(AccountUpdates, TheUpdatesAccountFieldsAreCopied) {
  CAcctMaintRqstMsg update;
  // No holder is set up for this account, which shows that the fields are copied without one.
  update.Acct = "NOHOLDER";
  update.MaxLossAction = 'D';
  update.DayBuyPower = 5000;
  update.BaseCurrency = "CAD";
  // The sender of the update is recorded under another name, as UpdatePid.
  update.OriginPid = "SUP1";
  update.Flags3 = 0x4000;
  // ExposureLmt isn't carried over by this conversion: the record must stay at 0.
  update.ExposureLmt = 99;
  CAcctItem record;
  conversions.AcctMaintRqstToItem(&record, &update);
  EXPECT_EQ(record.Acct, "NOHOLDER");
  EXPECT_EQ(record.MaxLossAction, 'D');
  EXPECT_DOUBLE_EQ(record.DayBuyPower, 5000);
  EXPECT_EQ(record.BaseCurrency, "CAD");
  EXPECT_EQ(record.UpdatePid, "SUP1");
  EXPECT_EQ(record.Flags3, 0x4000);
  EXPECT_DOUBLE_EQ(record.ExposureLmt, 0);
}

}  // namespace
