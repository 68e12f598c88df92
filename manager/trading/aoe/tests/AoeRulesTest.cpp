/*
 * Pins down the rules for one order row: which strategies a venue offers, which cells are
 * editable, what colour they take, and how a few typed values affect one another. The tests that
 * judge a whole row go through RulesFor, which turns enum values into the names the rules take as
 * input, and several then use EditableParameters to reduce the result to the open columns. The
 * others call the single-purpose rule functions directly. Names come from the language pack, so
 * the fixture must have loaded it before a test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "manager/trading/aoe/AoeRules.h"
#include "manager/trading/aoe/tests/AoePackTest.h"

namespace {

using S = EAoeStrategy;
using V = EAoeVenue;

// Adds nothing of its own, but gives the suite its name and inherits the static set-up, which
// googletest runs once before the first test here. Without it the names used below would have no
// pack to come from.
class AoeRules : public AoePackTest {};

// Returns the open parameter columns in ascending order, since it walks the column numbers
// upwards. A cell whose `editable` holds no value counts as closed here, so a test that must tell
// "closed" from "not ruled on" has to look at the cell itself.
std::vector<int> EditableParameters(const SAoeRowRules& rules) {
  std::vector<int> open;
  for (int col = 0; col < AoeCol::Count; ++col) {
    if (IsAoeParameterColumn(col) && rules.cells[col].editable.value_or(false)) open.push_back(col);
  }
  return open;
}

// The rules take texts, not enum values, so both names are looked up first. A test sets only the
// state fields it cares about and leaves the others at their defaults.
SAoeRowRules RulesFor(S strategy, V venue, SAoeRowState state = {}) {
  return AoeStrategyRules(AoeStrategyName(strategy), AoeVenueName(venue), state);
}

// Each name must lead back to the value it came from, so two values sharing one name would fail
// for at least one of them. The venue loop ends at Juliet inclusive while the strategy loop stops
// before Count; a venue added after Juliet is not covered until that bound is moved. One column
// past the last must give an empty header.
TEST_F(AoeRules, EveryVenueAndStrategyHasAName) {
  for (int i = 0; i <= static_cast<int>(V::Juliet); ++i) {
    EXPECT_EQ(AoeVenueOf(AoeVenueName(static_cast<V>(i))), static_cast<V>(i)) << i;
  }
  for (int i = 0; i < static_cast<int>(S::Count); ++i) {
    EXPECT_EQ(AoeStrategyOf(AoeStrategyName(static_cast<S>(i))), static_cast<S>(i)) << i;
  }
  EXPECT_EQ(AoeStrategyName(S::Done), "GETDONE");
  for (int col = 0; col < AoeCol::Count; ++col) EXPECT_FALSE(AoeColumnHeader(col).IsEmpty()) << col;
  EXPECT_TRUE(AoeColumnHeader(AoeCol::Count).IsEmpty());
}

TEST_F(AoeRules, VenuesOfferTheirStrategiesInOrder) {
  struct SCase {
    V venue;
    std::size_t count;
    S first, last;
  };
  // Each case pins the number of strategies and the two ends of the list, not the ones between.
  // None stands for a venue with an empty list, so its first and last are only fillers.
  const SCase cases[] = {{V::Alpha, 13, S::Vwap, S::Scale},     {V::Bravo, 6, S::Vwap, S::Volume},
                         {V::Charlie, 7, S::Vwap, S::Liquidity}, {V::Delta, 6, S::Arrival, S::Float},
                         {V::Echo, 7, S::Arrival, S::Direct},    {V::Hotel, 4, S::Vwap, S::Twap},
                         {V::India, 3, S::Vwap, S::React},       {V::Juliet, 14, S::Blend, S::Neutral},
                         {V::None, 0, S::None, S::None}};
  for (const SCase& c : cases) {
    const std::vector<CString> names = AoeStrategyChoices(AoeVenueName(c.venue));
    // This has to be an ASSERT: it leaves the test on a wrong size, so front() and back() below
    // are never called on a list that is unexpectedly empty.
    ASSERT_EQ(names.size(), c.count) << static_cast<int>(c.venue);
    if (c.count == 0) continue;
    EXPECT_EQ(names.front(), AoeStrategyName(c.first));
    EXPECT_EQ(names.back(), AoeStrategyName(c.last));
  }
  EXPECT_TRUE(AoeStrategyChoices("NYSE").empty()) << "a venue without rules offers nothing";
}

TEST_F(AoeRules, AStrategyOpensItsParametersAtItsVenue) {
  using namespace AoeCol;
  struct SCase {
    S strategy;
    V venue;
    std::vector<int> open;
  };
  // The open columns depend on the pair, not on the strategy alone: Vwap opens three at Alpha, and
  // Duration as a fourth at Bravo. An empty list means that no parameter opens there. The columns
  // may be listed in any order because they are sorted before use.
  const SCase cases[] = {
      {S::Vwap, V::Alpha, {MaxPctVolume, StartTime, EndTime}},
      {S::Vwap, V::Bravo, {MaxPctVolume, StartTime, EndTime, Duration}},
      {S::Inline, V::Alpha, {ExecAggression, MaxPctVolume, StartTime, EndTime}},
      {S::Inline, V::Bravo, {}},
      {S::Twap, V::Delta, {}},
      {S::Pov, V::Golf, {StartTime, TargetPctVolume, Urgency}},
      {S::Peg, V::Juliet, {Display, PegType, User, PegDiff, Discretion}},
      {S::Direct, V::Echo, {}},
      {S::React,
       V::India,
       {MaxPctVolume, StartTime, EndTime, Duration, TargetPrice, ReactPrice, IgnorePrintsSize, Moo,
        Moc, OpportunisticTrade, TakeLiquidity, SizeLow}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(AoeStrategyName(c.strategy).Str() + " at " + AoeVenueName(c.venue).Str());
    std::vector<int> expected = c.open;
    // Sorting serves both the comparison with the ascending result of EditableParameters and the
    // binary search below, which needs sorted input.
    std::sort(expected.begin(), expected.end());
    const SAoeRowRules rules = RulesFor(c.strategy, c.venue);
    EXPECT_EQ(EditableParameters(rules), expected);
    // Colour has to agree with editability in every parameter column, so a cell that is closed but
    // painted as open fails here even when the list above matched.
    for (int col = 0; col < Count; ++col) {
      if (!IsAoeParameterColumn(col)) continue;
      const bool open = std::binary_search(expected.begin(), expected.end(), col);
      EXPECT_EQ(rules.cells[col].colour, open ? kAoeOpenColour : kAoeClosedColour) << col;
    }
  }
}

// A row can still carry Inline after its venue became Bravo. The choices no longer contain it, and
// the rules answer such a pair by closing every parameter.
TEST_F(AoeRules, ChangingTheVenueLeavesAStrategyItNoLongerOffers) {
  const std::vector<CString> bravo = AoeStrategyChoices(AoeVenueName(V::Bravo));
  EXPECT_EQ(std::count(bravo.begin(), bravo.end(), AoeStrategyName(S::Inline)), 0);
  EXPECT_TRUE(EditableParameters(RulesFor(S::Inline, V::Bravo)).empty());
}

// Sending closes some cells and not others: at Alpha, Adapt loses Display but keeps MinPctVolume,
// and Strategy and Qty stay open too. The last check reads the optional itself, as OrderType must
// have no value at all in this grid, which is different from being false.
TEST_F(AoeRules, ColumnsMarkedUnsentCloseOnceTheOrderIsSent) {
  SAoeRowState sent;
  sent.unsent = false;
  sent.stagedGrid = false;
  const SAoeRowRules rules = RulesFor(S::Adapt, V::Alpha, sent);
  EXPECT_FALSE(*rules.cells[AoeCol::Display].editable);
  EXPECT_TRUE(*rules.cells[AoeCol::MinPctVolume].editable);
  for (int col : {AoeCol::Dest, AoeCol::Acct, AoeCol::Tif, AoeCol::LocateBroker}) {
    EXPECT_FALSE(*rules.cells[col].editable) << col;
  }
  EXPECT_TRUE(*rules.cells[AoeCol::Strategy].editable);
  EXPECT_TRUE(*rules.cells[AoeCol::Qty].editable);
  EXPECT_FALSE(rules.cells[AoeCol::OrderType].editable) << "the order grid has no type column";
}

// Here colour and editability part ways: the cells are closed yet take the open colour. Price is
// named separately in the loop so that it is checked whether or not it counts as a parameter
// column.
TEST_F(AoeRules, AFinishedRowIsWhiteAndClosed) {
  SAoeRowState finished;
  finished.unsent = false;
  finished.finished = true;
  const SAoeRowRules rules = RulesFor(S::Vwap, V::Bravo, finished);
  EXPECT_TRUE(EditableParameters(rules).empty());
  for (int col : {AoeCol::Strategy, AoeCol::Qty, AoeCol::Price}) EXPECT_FALSE(*rules.cells[col].editable);
  for (int col = 0; col < AoeCol::Count; ++col) {
    if (IsAoeParameterColumn(col) || col == AoeCol::Price) {
      EXPECT_EQ(rules.cells[col].colour, kAoeOpenColour) << col;
    }
  }
}

// Done at Juliet offers three urgencies and presets "High", while Arrival at Delta ends its list
// with "Extreme" and presets nothing. The ASSERT lines protect the dereferences that follow them.
TEST_F(AoeRules, UrgencyChoicesAndTheDonePreset) {
  const SAoeRowRules done = RulesFor(S::Done, V::Juliet);
  ASSERT_TRUE(done.cells[AoeCol::Urgency].options);
  EXPECT_EQ(done.cells[AoeCol::Urgency].options->size(), 3u);
  ASSERT_TRUE(done.urgencyText);
  EXPECT_EQ(*done.urgencyText, "High");
  const SAoeRowRules arrival = RulesFor(S::Arrival, V::Delta);
  ASSERT_TRUE(arrival.cells[AoeCol::Urgency].options);
  EXPECT_EQ(arrival.cells[AoeCol::Urgency].options->back(), "Extreme");
  EXPECT_FALSE(arrival.urgencyText);
}

// With a short sale in both rounds, the locate cells must follow the station's right exactly: both
// closed without it, both open with it.
TEST_F(AoeRules, ShortSalesNameALocateBrokerWhenTheStationMay) {
  for (bool right : {false, true}) {
    SAoeRowState state;
    state.shortSale = true;
    state.locateRight = right;
    const SAoeRowRules rules = RulesFor(S::Vwap, V::Alpha, state);
    EXPECT_EQ(*rules.cells[AoeCol::LocateBroker].editable, right);
    EXPECT_EQ(*rules.cells[AoeCol::LocateQty].editable, right);
  }
}

TEST_F(AoeRules, SlicesAndDurationLockEachOther) {
  struct SCase {
    const char* pct;
    const char* duration;
    bool pctOpen, durationOpen;
  };
  // A number other than zero in one field closes the other: percent "5" closes the duration,
  // duration "30" closes the percent. With zeros in both, or with empty or non-numeric text,
  // neither is locked.
  const SCase cases[] = {{"0", "0", true, true}, {"5", "0", true, false},
                         {"0", "30", false, true}, {"", "abc", true, true}};
  for (const SCase& c : cases) {
    SAoeSliceInput in;
    in.pctText = c.pct;
    in.durationText = c.duration;
    in.pctEditable = in.durationEditable = in.pctAllowed = in.durationAllowed = true;
    const SAoeSliceResult out = AoeSliceTimingRules(in);
    EXPECT_EQ(out.pctEditable, c.pctOpen) << c.pct << "/" << c.duration;
    EXPECT_EQ(out.durationEditable, c.durationOpen) << c.pct << "/" << c.duration;
  }
  // A percent the strategy does not allow locks nothing, and is not opened.
  SAoeSliceInput notAllowed;
  notAllowed.pctText = "5";
  notAllowed.durationText = "0";
  notAllowed.durationEditable = notAllowed.durationAllowed = true;
  const SAoeSliceResult out = AoeSliceTimingRules(notAllowed);
  EXPECT_FALSE(out.pctEditable);
  EXPECT_TRUE(out.durationEditable);
  SAoeSliceInput finished;
  finished.finished = true;
  EXPECT_TRUE(AoeSliceTimingRules(finished).closeTimes);
}

// Numbers, including "(1)", go together with an order type; words and empty text do not. "12,5"
// counts as a number here with the comma passed as the second argument.
TEST_F(AoeRules, APriceWordClearsTheOrderType) {
  EXPECT_FALSE(AoePriceTakesOrderType("MKT"));
  EXPECT_TRUE(AoePriceTakesOrderType("12.5"));
  EXPECT_TRUE(AoePriceTakesOrderType("(1)"));
  EXPECT_TRUE(AoePriceTakesOrderType("12,5", ','));
  EXPECT_FALSE(AoePriceTakesOrderType(""));
}

TEST_F(AoeRules, PriceWordsAndTheOnCloseTypeAreOfferedOnlyWhenTheStationPermitsThem) {
  CStringList prices;
  CStringList types;
  struct SCase {
    std::vector<const char*> prices, types;
    std::vector<CString> priceChoices, typeChoices;
  };
  // The station's lists only filter a fixed set of words: "LMT" and "STP" are permitted in some
  // cases but never offered. Matching is by whole word, so "MKT CLO" alone does not bring in
  // "MKT". "None" is offered last even when no type is permitted.
  for (const SCase& c : {SCase{{"MKT", "MKT CLO", "LMT"}, {"CLO", "STP"}, {"MKT", "MKT CLO"}, {"CLO", "None"}},
                         SCase{{"MKT CLO"}, {"STP"}, {"MKT CLO"}, {"None"}},
                         SCase{{"LMT"}, {}, {}, {"None"}}}) {
    // Both lists are shared by all cases, so words left from the previous one would widen what
    // this case permits.
    prices.RemoveAll();
    types.RemoveAll();
    for (const char* word : c.prices) prices.AddTail(word);
    for (const char* word : c.types) types.AddTail(word);
    EXPECT_EQ(AoePriceWordChoices(&prices), c.priceChoices);
    EXPECT_EQ(AoeOrderTypeChoices(&types), c.typeChoices);
  }
  // A null list means no restriction, unlike an empty one, which permits nothing.
  EXPECT_EQ(AoePriceWordChoices(nullptr), (std::vector<CString>{"MKT", "MKT CLO"}));
  EXPECT_EQ(AoeOrderTypeChoices(nullptr), (std::vector<CString>{"CLO", "None"}));
}

// Zero means there is no dialog. The venue matters as well as the strategy: Vwap has one at Alpha
// and none at Juliet.
TEST_F(AoeRules, OnlySomeStrategiesHaveAParameterDialog) {
  EXPECT_NE(AoeParameterDialog(AoeStrategyName(S::Vwap), AoeVenueName(V::Alpha)), 0u);
  EXPECT_NE(AoeParameterDialog(AoeStrategyName(S::Scale), AoeVenueName(V::Alpha)), 0u);
  EXPECT_EQ(AoeParameterDialog(AoeStrategyName(S::Vwap), AoeVenueName(V::Juliet)), 0u);
  EXPECT_EQ(AoeParameterDialog(AoeStrategyName(S::Arrival), AoeVenueName(V::Delta)), 0u);
}

}  // namespace
