/*
 * Pins down the one-line text that FormatLog builds from an order, comparing whole strings so that
 * spacing, punctuation and the sequence of the parts all count. Each case starts from one shared
 * day limit order, changes the fields it is about inside a lambda, and names the line it expects.
 * The parameterized test builds the order, formats it with the case's flag and compares. The
 * reasons added to an order choose the kind of line: new, cancel, change, status or none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "msglib/orders/OrderMsg.h"

namespace {

// A day limit order to buy 100 XYZ at 25.5 for A1, sequence 12, routed to NSDQ.
COrderMsg LimitBuy() {
  // No reason is added here. Each case adds its own, and the two cases that add none get no
  // operation text at all.
  COrderMsg m;
  m.Side = 'B';
  m.Qty = 100;
  m.Sym = "XYZ";
  m.PriceType = PriceTypes::Lmt;
  m.LmtPrice = 25.5;
  m.Tif = 'D';
  m.Acct = "A1";
  m.SeqNo = 12;
  m.Dest = "NSDQ";
  return m;
}

// Turns the base order into a change of itself. The plain fields hold the new order (200 at 25.6,
// sequence 13) and the Old fields repeat the base values (100 at 25.5, sequence 12), so each
// number in the line shows which half it came from.
COrderMsg Change(MsgReasons reason) {
  COrderMsg m = LimitBuy();
  m.AddReason(reason);
  m.Qty = 200;
  m.LmtPrice = 25.6;
  m.SeqNo = 13;
  m.OldQty = 100;
  m.OldPriceType = PriceTypes::Lmt;
  m.OldLmtPrice = 25.5;
  m.OldTif = 'D';
  m.OldAcct = "A1";
  m.OldSeqNo = 12;
  return m;
}

struct LogCase {
  const char* name;
  // A function instead of a finished order, so the order is built when the test body runs and not
  // when the cases are registered.
  std::function<COrderMsg()> order;
  // Asks FormatLog for the identity part, such as (NSDQ-GS, A1-12-3). A change prints its
  // identities even when this is false.
  bool withIds;
  const char* line;
};

class OrderLogLine : public ::testing::TestWithParam<LogCase> {};

TEST_P(OrderLogLine, ReadsAsTheTraderExpects) {
  EXPECT_EQ(GetParam().order().FormatLog(GetParam().withIds).Str(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OrderLogLine,
    ::testing::Values(
        LogCase{"NewCoverBuy",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.OrderFlags = COrderMsg::kFlagBuyToCover;
                  // USD leaves no trace in the line, whereas CAD is printed in the foreign
                  // currency case.
                  m.Currency = "USD";
                  return m;
                },
                false, "BUY COVER 100 XYZ 25.5 DAY"},
        LogCase{"CoverBitOnASellIsPlain",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.Side = 'S';
                  // The cover flag alters the wording of a buy only; with side S the line stays a
                  // plain SELL.
                  m.OrderFlags = COrderMsg::kFlagBuyToCover;
                  return m;
                },
                false, "SELL 100 XYZ 25.5 DAY"},
        LogCase{"ForeignCurrencyStandsBeforeTheTimeInForce",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.Currency = "CAD";
                  m.Tif = 'T';
                  m.GoodTilDate = "20240119";
                  // The two characters of ExecInst become the two phrases AON NOT HELD, which
                  // stand behind the time in force and its date.
                  m.ExecInst = "1G";
                  return m;
                },
                false, "BUY 100 XYZ 25.5 CAD GTD 20240119 AON NOT HELD"},
        LogCase{"NewWithIdentity",
                [] {
                  COrderMsg m = LimitBuy();
                  // Both reasons are set and the line is still that of a new order, so Create
                  // decides even though Replace was added first.
                  m.AddReason(MsgReasons::Replace);
                  m.AddReason(MsgReasons::Create);
                  m.ExecBroker = "GS";
                  // Stands behind the sequence number, giving A1-12-3, while the broker is joined
                  // to the destination as NSDQ-GS. Other cases leave both unset, and their dashes
                  // vanish too.
                  m.VezNo = 3;
                  return m;
                },
                true, "BUY 100 XYZ 25.5 DAY (NSDQ-GS, A1-12-3)"},
        LogCase{"Cancel",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Cancel);
                  m.Side = 'S';
                  m.Qty = 200;
                  m.Sym = "ABCD";
                  m.PriceType = PriceTypes::Mkt;
                  // The old account replaces A1 in the identity, but 12 is still the order's own
                  // sequence number; the old one follows as RE 11. The limit price of 25.5 is
                  // still set and is not shown, because the price type is market.
                  m.OldAcct = "A0";
                  m.OldSeqNo = 11;
                  return m;
                },
                true, "CXL SELL 200 ABCD MKT DAY (NSDQ, A0 12, RE 11)"},
        LogCase{"StatusReport",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Status);
                  return m;
                },
                true, "REPORT STATUS BUY 100 XYZ 25.5 DAY (NSDQ, A1-12)"},
        LogCase{"ChangeNamesBothOrdersWithoutTheFlag", [] { return Change(MsgReasons::Replace); },
                false, "BUY 200 XYZ 25.6 DAY (NSDQ, A1-13) CXL BUY 100 XYZ 25.5 DAY (A1-12)"},
        LogCase{"QuantityReductionWithNowTimeInForce",
                [] {
                  COrderMsg m = Change(MsgReasons::QtyReduction);
                  // Replaces DAY by NOW in both halves, although Tif and OldTif are still D. The
                  // single VezNo likewise appears on both identities, A1-13-2 and A1-12-2.
                  m.OrderFlags = COrderMsg::kFlagTifNow;
                  m.VezNo = 2;
                  return m;
                },
                true, "BUY 200 XYZ 25.6 NOW (NSDQ, A1-13-2) CXL BUY 100 XYZ 25.5 NOW (A1-12-2)"},
        LogCase{"OptionShowsItsDescription",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.Instrument = 'O';
                  m.Qty = 10;
                  m.Sym = "IBM240119C150";
                  // The description is put together from these fields and not from Sym: IBM, then
                  // JAN-24 from 20240119, then 150 CALL. The cover flag set below does not turn an
                  // option buy into BUY COVER.
                  m.Underlying = "IBM";
                  m.Maturity = "20240119";
                  m.StrikePrice = 150;
                  m.PutCall = 'C';
                  m.LmtPrice = 2.5;
                  m.OrderFlags = COrderMsg::kFlagBuyToCover;
                  return m;
                },
                false, "BUY 10 IBM JAN-24 150 CALL 2.5 DAY"},
        LogCase{"ComplexOptionCountsItsLegs",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.Instrument = 'O';
                  m.OrderFlags2 = COrderMsg::kFlag2ComplexOption;
                  m.Qty = 1;
                  m.Sym = "SPRD";
                  m.LmtPrice = 1.5;
                  // Two empty legs are enough, because the line shows only their count.
                  m.Legs.AddNew();
                  m.Legs.AddNew();
                  return m;
                },
                false, "COMPLEX OPT: BUY 1 SPRD 1.5 DAY (2 LEGS)"},
        LogCase{"PrefixesInOrder",
                [] {
                  COrderMsg m = LimitBuy();
                  // The fields are set in a different sequence from the one printed, which shows
                  // that the formatter fixes the order of the prefixes. The basket's name is not
                  // part of its prefix.
                  m.AddReason(MsgReasons::WashTrades);
                  m.AddReason(MsgReasons::Create);
                  m.Instrument = 'F';
                  m.BasketName = "B1";
                  m.PossDupe = true;
                  m.Source = COrderMsg::kSourceOco;
                  m.PriceType = PriceTypes::Mkt;
                  return m;
                },
                false, "BASKET: FUTURES: POSS DUPE OCO WASH TRADES: BUY 100 XYZ MKT DAY"},
        LogCase{"LocatedShortSaleWithStrategy",
                [] {
                  COrderMsg m = LimitBuy();
                  m.AddReason(MsgReasons::Create);
                  m.Side = 'T';
                  m.OrderFlags = COrderMsg::kFlagLocated | COrderMsg::kFlagAdvancedEntry;
                  m.LocateBroker = "GSCO";
                  m.LocateQty = 500;
                  // Six digits are split into 09:30:15. The strategy shows up in its own suffix
                  // behind the locate details, as AOE-VWAP.
                  m.LocateTime = "093015";
                  m.Strategy = "VWAP";
                  return m;
                },
                false, "SSHRT 100 XYZ 25.5 DAY (LOCATED: GSCO 500 SHARES 09:30:15) (AOE-VWAP)"},
        LogCase{"NoOperationLeavesPrefixesAndSuffixes",
                [] {
                  COrderMsg m = LimitBuy();
                  // The located short sale above has the same flag but no LOCATE prefix, so the
                  // prefix comes from this instrument. With no operation between them, prefix and
                  // suffix each keep their own space, hence the two blanks in the expected line.
                  // The unset locate quantity and time are left out.
                  m.Instrument = 'B';
                  m.OrderFlags = COrderMsg::kFlagLocated;
                  m.LocateBroker = "GSCO";
                  return m;
                },
                true, "LOCATE:  (LOCATED: GSCO)"},
        LogCase{"NothingToSay", [] { return LimitBuy(); }, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
