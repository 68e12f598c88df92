// The options ticket's rules before a send, and the opening or closing it proposes.

#include <gtest/gtest.h>

#include "manager/core/services/tests/ServicesTestSupport.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/res/ResourceModule.h"

namespace {

using optoe::STicket;
using optoe::STicketFault;

// Checks the ticket functions of optoe as plain calls, with no window or server. The rule test
// starts from one complete ticket, breaks it case by case and compares the fault CheckTicket
// returns. The other two tests run tables of side and position, or of price and destination,
// through DefaultOpenCloseText, TakesOrderType and TakesStopPrice.
class OoeTicketRules : public LanguagePackSuite {};

// A ticket that passes each rule, so a case that breaks one field can fail only for that field. A
// new rule in CheckTicket needs a passing value here, or the cases report its fault instead of
// their own.
STicket Whole() {
  STicket t;
  t.option = "IBMAAC";
  t.underlying = "IBM";
  t.expiry = "Jan 15, 27";
  t.strike = "370.00";
  t.callPut = "Call";
  t.side = "Buy";
  t.quantity = 5;
  t.display = 5;
  t.price = "1.25";
  t.dest = "CBOE";
  t.tif = "DAY";
  t.account = "DEMO1";
  // Whether the account is known is handed in with the ticket: the "unknown account" case clears
  // this flag and leaves the account text as it is.
  t.accountKnown = true;
  return t;
}

TEST_F(OoeTicketRules, TheFirstBrokenRuleIsShownWithTheControlToFix) {
  using V = COptionsOeView;
  struct SCase {
    const char* what;
    void (*breakIt)(STicket&);
    // The number of the message text and the control it concerns; both must match.
    STicketFault fault;
  };
  const SCase cases[] = {
      {"no option", [](STicket& t) { t.option = ""; }, {9501, V::kSymbolId}},
      {"no underlying", [](STicket& t) { t.underlying = ""; }, {9502, V::kSymbolId}},
      {"no expiry", [](STicket& t) { t.expiry = ""; }, {9503, V::kExpiryId}},
      {"no strike", [](STicket& t) { t.strike = ""; }, {9504, V::kStrikeId}},
      {"no right", [](STicket& t) { t.callPut = ""; }, {9505, V::kCallPutId}},
      {"no side", [](STicket& t) { t.side = ""; }, {9506, V::kSideId}},
      {"no quantity", [](STicket& t) { t.quantity = 0; }, {2893, V::kQuantityId}},
      {"negative display", [](STicket& t) { t.display = -1; }, {3538, V::kDisplayId}},
      {"opening price to the sweep",
       [](STicket& t) {
         t.dest = "SWIPE";
         t.price = "MOO";
       },
       {2902, V::kPriceId}},
      {"price word to the sweep",
       [](STicket& t) {
         t.dest = "SWIPE";
         t.price = "(Bid)";
       },
       {2903, V::kPriceId}},
      {"no time in force", [](STicket& t) { t.tif = ""; }, {3539, V::kTifId}},
      {"no account", [](STicket& t) { t.account = ""; }, {2904, V::kAccountId}},
      {"unknown account", [](STicket& t) { t.accountKnown = false; }, {2895, V::kAccountId}},
      {"no destination", [](STicket& t) { t.dest = ""; }, {2896, V::kDestId}},
      {"open or close asked for",
       [](STicket& t) { t.accountChoosesOpenClose = true; },
       {9507, V::kOpenCloseId}},
      {"a field separator in the account",
       [](STicket& t) { t.account = "AC~1"; },
       {9508, V::kAccountId}},
      {"a field separator in the destination",
       [](STicket& t) { t.dest = "CB~OE"; },
       {9508, V::kAccountId}},
      // Two broken: the earlier rule wins.
      {"no quantity and no account",
       [](STicket& t) {
         // Quantity alone gives 2893 and account alone 2904; with both broken, 2893 must come
         // back.
         t.quantity = 0;
         t.account = "";
       },
       {2893, V::kQuantityId}},
  };
  EXPECT_EQ(optoe::CheckTicket(Whole()), std::nullopt);
  for (const SCase& c : cases) {
    // A fresh copy for each case, so that no earlier break carries over.
    STicket t = Whole();
    c.breakIt(t);
    EXPECT_EQ(optoe::CheckTicket(t), c.fault) << c.what;
  }
  // Shows that the two sweep cases above fail for their price words, not for the destination: 1.25
  // to SWIPE passes.
  STicket swept = Whole();
  swept.dest = "SWIPE";
  EXPECT_EQ(optoe::CheckTicket(swept), std::nullopt) << "a number goes to the sweep";
}

TEST_F(OoeTicketRules, TheSideAndThePositionSayOpeningOrClosing) {
  const CString buy = LoadResText(2709);
  const CString sell = LoadResText(2710);
  const CString open = LoadResText(6542);
  const CString close = LoadResText(6543);
  struct SCase {
    CString side;
    int position;
    CString expected;
  };
  // A trade against the position closes it: buying at -10 or selling at 10. From zero either side
  // opens, so a blank side still gives opening; at 5 the answer depends on the side, so a blank
  // one gives no text.
  const SCase cases[] = {
      {buy, -10, close}, {buy, 0, open},    {buy, 10, open}, {sell, 10, close},
      {sell, 0, open},   {sell, -10, open}, {"", 0, open},   {"", 5, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(optoe::DefaultOpenCloseText(c.side, c.position), c.expected)
        << c.side.GetString() << " " << c.position;
  }
}

TEST_F(OoeTicketRules, ThePriceOpensTheOrderTypeAndAStopLimitTheStopPrice) {
  struct SCase {
    CString price;
    CString dest;
    bool typed;
  };
  // A number or a price expression takes an order type; a price word, an empty price or the sweep
  // does not.
  const SCase cases[] = {
      {"1.25", "CBOE", true},        {".5", "CBOE", true},
      {"(Ask) + .05", "CBOE", true}, {LoadResText(2879), "CBOE", false},
      {"", "CBOE", false},           {"1.25", "SWIPE", false},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(optoe::TakesOrderType(c.price, c.dest), c.typed)
        << c.price.GetString() << " " << c.dest.GetString();
  }
  // Both conditions count: the stop limit type (2712) takes a stop price at CBOE but not at the
  // sweep, and type 2823 takes none even at CBOE.
  EXPECT_TRUE(optoe::TakesStopPrice(LoadResText(2712), "CBOE"));
  EXPECT_FALSE(optoe::TakesStopPrice(LoadResText(2712), "SWIPE"));
  EXPECT_FALSE(optoe::TakesStopPrice(LoadResText(2823), "CBOE"));
  EXPECT_FALSE(optoe::TakesStopPrice("", "CBOE"));
}

}  // namespace
