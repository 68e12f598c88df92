/*
 * Decides what a row of the advanced order entry lets the trader edit, which choices its cells
 * offer and how they are coloured. Strategy and destination names are turned into enum values by
 * their position in "|"-separated lists from the text pack, so those lists and the enums must keep
 * the same order. The pair then selects a line of the parameter table, and AoeStrategyRules closes
 * all parameter cells, opens those the line names and colours them last. Which pairs have a
 * parameter dialog is kept in a table of its own, so a new strategy may need a line in both.
 */
#include "manager/trading/aoe/AoeRules.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>

#include "manager/core/services/CodeTexts.h"
#include "platform/res/ResourceModule.h"

namespace {

using S = EAoeStrategy;
using V = EAoeVenue;

// The peg choices of the peg strategy.
constexpr UINT kAoePegTexts[] = {6538, 6539, 6540};

// How many urgency choices a line offers; None leaves the urgency cell closed.
enum class EUrgency { None, Three, Four };

// A column the line opens; with unsentOnly it opens only while the order has not been sent.
struct SAoeParam {
  int col;
  bool unsentOnly = false;
};

// One line of the parameter table: the strategies and venues it pairs, the parameters it opens.
struct SAoeParamRow {
  // An initializer_list does not own its elements. They live as long as the table because each row
  // is brace-initialised in place, so a row built at run time and kept would point at dead arrays.
  std::initializer_list<S> strategies;
  std::initializer_list<V> venues;  // empty: any venue
  bool deltaGroup = false;          // the line pairs the venues of the Delta group
  std::initializer_list<SAoeParam> params;
  // Urgency and peg type are opened through this and the next field, since their cells need a list
  // of choices as well as being open.
  EUrgency urgency = EUrgency::None;
  bool pegChoices = false;
};

using namespace AoeCol;
constexpr SAoeParam kStart{StartTime};
constexpr SAoeParam kEnd{EndTime};
constexpr SAoeParam kMax{MaxPctVolume};
constexpr SAoeParam kMin{MinPctVolume};
constexpr SAoeParam kAgg{ExecAggression};
constexpr SAoeParam kDisplayUnsent{Display, true};
constexpr SAoeParam kUserUnsent{User, true};

// One line for each set of parameters. Vwap at Bravo opens start, end, maximum percent and
// duration; Pov at Echo, through the Delta group, opens start, target percent and a three-way
// urgency. A pair without a line, such as Direct at Echo, opens no parameter. The order of the
// columns within a line does not matter.
const SAoeParamRow kAoeParamRows[] = {
    {{S::Vwap, S::Twap}, {V::Alpha}, false, {kStart, kEnd, kMax}},
    {{S::Vwap, S::Twap}, {V::Bravo}, false, {kStart, kEnd, kMax, {Duration}}},
    {{S::Vwap, S::Twap},
     {V::Charlie},
     false,
     {kStart, kEnd, kMax, {Moo}, {Moc}, {ExecPriceLmt}, {AvgPriceLmt}, {MaxHighPctDeviation}}},
    {{S::Vwap}, {}, true, {kStart, kEnd, kMax}, EUrgency::Three},
    {{S::Vwap, S::Twap}, {V::Hotel}, false, {kStart, kEnd, kMax, kDisplayUnsent}},
    {{S::Vwap, S::Twap}, {V::India}, false, {kStart, kEnd, kMax}},
    {{S::Vwap, S::Twap}, {V::Juliet}, false, {kStart, kEnd, kMax, kUserUnsent}},
    {{S::Inline}, {V::Alpha}, false, {kStart, kEnd, kMax, kAgg}},
    {{S::Reserve, S::Hidden}, {V::Alpha}, false, {kStart, kDisplayUnsent}},
    {{S::Seek}, {V::Alpha}, false, {kStart, kDisplayUnsent, kAgg}},
    {{S::Participate, S::Track}, {V::Alpha}, false, {kStart, kEnd, kMax, kMin, kAgg}},
    {{S::Close}, {V::Alpha}, false, {kStart, kMax}},
    {{S::Open}, {V::Alpha}, false, {kStart, kMax, kAgg}},
    {{S::Adapt}, {V::Alpha}, false, {kStart, kEnd, kMax, kMin, kAgg, kDisplayUnsent}},
    {{S::Quiet}, {V::Alpha}, false, {kStart, kDisplayUnsent}},
    {{S::Scale}, {V::Alpha}, false, {kStart, kEnd, kMax, kAgg, {MinQty}, kDisplayUnsent}},
    {{S::Steady}, {V::Bravo}, false, {kStart, kEnd, kMax, {Duration}}},
    {{S::Pace}, {V::Bravo}, false, {kStart, kEnd, kMax, kAgg, {Duration}}},
    {{S::Sweep}, {V::Bravo}, false, {kStart, kEnd, kAgg}},
    {{S::Volume}, {V::Bravo}, false, {kStart, kMax}},
    {{S::Target},
     {V::Charlie},
     false,
     {kStart, kEnd, kMax, {Moo}, {Moc}, {ExecPriceLmt}, {TargetPctVolume}}},
    {{S::Pov},
     {V::Charlie},
     false,
     {kStart, kEnd, kMin, kMax, {Moo}, {Moc}, {ExecPriceLmt}, {AvgPriceLmt}, {TargetPctVolume}}},
    {{S::Pov}, {}, true, {kStart, {TargetPctVolume}}, EUrgency::Three},
    {{S::Pov}, {V::Juliet}, false, {kStart, kEnd, {TargetPctVolume}, kUserUnsent}},
    {{S::Opportunity},
     {V::Charlie},
     false,
     {kStart, kEnd, kAgg, {SizeLow}, {SizeMax}, {ExecPriceLmt}, {AvgPriceLmt},
      {OpportunisticTrade}, {TakeLiquidity}, {Moo}, {Moc}}},
    {{S::Route}, {V::Charlie}, false, {kAgg, {SorPreference}, {Moo}, {Moc}}},
    {{S::Liquidity},
     {V::Charlie},
     false,
     {kStart, kEnd, kAgg, {ExecPriceLmt}, {AvgPriceLmt}, {OpportunisticTrade}, {TakeLiquidity},
      {Moo}, {Moc}}},
    {{S::Arrival}, {}, true, {kStart, kEnd, kMax}, EUrgency::Four},
    {{S::OnClose}, {}, true, {kMax}, EUrgency::Three},
    {{S::OnClose}, {V::Juliet}, false, {kStart, {Moc}, kUserUnsent}, EUrgency::Three},
    {{S::Implement}, {}, true, {kStart, kEnd, kMax}, EUrgency::Three},
    {{S::Float}, {}, true, {kStart, kMax}, EUrgency::Four},
    {{S::Stagger}, {V::Hotel}, false, {kStart, kEnd, kMax, kDisplayUnsent}},
    {{S::Display}, {V::Hotel}, false, {kDisplayUnsent}},
    {{S::Blend}, {V::Juliet}, false, {kStart, kEnd, kUserUnsent}, EUrgency::Three},
    {{S::Done}, {V::Juliet}, false, {kStart, kEnd, kUserUnsent}, EUrgency::Three},
    {{S::Dark}, {V::Juliet}, false, {kStart, kEnd, kUserUnsent}},
    {{S::Band}, {V::Juliet}, false, {kStart, kEnd, kMax, kMin, kUserUnsent}, EUrgency::Three},
    {{S::Passive}, {V::Juliet}, false, {kStart, kEnd, kMax, kUserUnsent}},
    {{S::Peg}, {V::Juliet}, false, {kDisplayUnsent, {PegDiff}, {Discretion}, kUserUnsent},
     EUrgency::None, true},
    {{S::React},
     {V::India},
     false,
     {{Moo}, {Moc}, {TargetPrice}, kMax, {OpportunisticTrade}, {ReactPrice}, {TakeLiquidity},
      {SizeLow}, {Duration}, {IgnorePrintsSize}, kStart, kEnd}},
    {{S::Shortfall, S::Early, S::Late, S::Neutral},
     {V::Juliet},
     false,
     {kStart, kEnd, kMax, kUserUnsent},
     EUrgency::Three},
};

// The first line that matches both strategy and venue wins, so a pair should stand on one line
// only. Null when there is none, also for an unknown strategy or venue.
const SAoeParamRow* FindParamRow(S strategy, V venue) {
  for (const SAoeParamRow& row : kAoeParamRows) {
    if (std::find(row.strategies.begin(), row.strategies.end(), strategy) ==
        row.strategies.end()) {
      continue;
    }
    // A Delta group line is matched by the group and its venue list is not read. Any other line
    // has to name the venue, so an empty list there matches nothing.
    const bool venueMatches =
        row.deltaGroup ? IsAoeDeltaGroup(venue)
                       : std::find(row.venues.begin(), row.venues.end(), venue) != row.venues.end();
    if (venueMatches) return &row;
  }
  return nullptr;
}

// The strategies whose parameter dialog the window offers, by venue; the others are edited in the
// grid only.
struct SAoeDialogRow {
  S strategy;
  V venue;
};
// Holds every strategy that AoeStrategiesOf gives for Alpha, Bravo and Charlie, and none of the
// other venues.
constexpr SAoeDialogRow kAoeDialogRows[] = {
    {S::Vwap, V::Alpha},      {S::Vwap, V::Bravo},        {S::Vwap, V::Charlie},
    {S::Twap, V::Alpha},      {S::Twap, V::Bravo},        {S::Twap, V::Charlie},
    {S::Inline, V::Alpha},    {S::Reserve, V::Alpha},     {S::Seek, V::Alpha},
    {S::Hidden, V::Alpha},    {S::Quiet, V::Alpha},       {S::Steady, V::Bravo},
    {S::Pace, V::Bravo},      {S::Sweep, V::Bravo},       {S::Volume, V::Bravo},
    {S::Target, V::Charlie},  {S::Pov, V::Charlie},       {S::Opportunity, V::Charlie},
    {S::Route, V::Charlie},   {S::Liquidity, V::Charlie}, {S::Participate, V::Alpha},
    {S::Track, V::Alpha},     {S::Close, V::Alpha},       {S::Open, V::Alpha},
    {S::Adapt, V::Alpha},     {S::Scale, V::Alpha},
};
// One template serves every strategy: the dialog opens the controls the row's rules open.
constexpr UINT kAoeParameterTemplate = 451;

}  // namespace

// Tests ranges of AoeCol, so it depends on the order of that enum: a column inserted inside a
// range becomes a parameter and is closed and coloured as one. Price is not a parameter, which is
// why AoeStrategyRules names it separately.
bool IsAoeParameterColumn(int col) {
  return (col >= ExecAggression && col <= MaxPctVolume) || (col >= Display && col <= SizeMax) ||
         col == Urgency || (col >= MinQty && col <= Discretion);
}

// These four venues share the table lines marked deltaGroup; a venue added here gets all of them
// at once.
bool IsAoeDeltaGroup(EAoeVenue venue) {
  return venue == V::Delta || venue == V::Echo || venue == V::Foxtrot || venue == V::Golf;
}

const std::vector<CString>& AoeListItems(UINT listText) {
  // The lists are read and split once per pack text: the rules look names up for every row.
  struct SParsed {
    // Weak, so that the cache does not keep a replaced pack alive; a different pack makes the
    // comparison below fail and the list is read again.
    std::weak_ptr<const ResourceCatalog> pack;
    std::vector<CString> items;
  };
  // The returned reference points into this map. Adding other lists does not move it, but reading
  // the same list from a new pack replaces the items behind it.
  static std::map<UINT, SParsed> parsed;
  const std::shared_ptr<const ResourceCatalog> pack = GetResourceModule();
  SParsed& entry = parsed[listText];
  // The test for empty items forces the first read even when there is no pack and both pointers
  // are null.
  if (entry.pack.lock() != pack || entry.items.empty()) {
    const CString text = LoadResText(listText);
    entry.pack = pack;
    entry.items.clear();
    int start = 0;
    // Running up to and including the length keeps empty items, also a last one: "A||B|" gives
    // "A", "", "B" and "". Dropping them would shift the later names away from their enum values.
    while (start <= text.GetLength()) {
      int end = text.Find('|', start);
      if (end < 0) end = text.GetLength();
      entry.items.push_back(text.Mid(start, end - start));
      start = end + 1;
    }
  }
  return entry.items;
}

// An index outside the list gives an empty text, so a pack with a shorter list leaves names blank
// instead of reading past the end.
CString AoeListItem(UINT listText, int index) {
  const std::vector<CString>& items = AoeListItems(listText);
  return index >= 0 && index < static_cast<int>(items.size())
             ? items[static_cast<std::size_t>(index)]
             : CString();
}

CString AoeVenueName(EAoeVenue venue) {
  return venue == V::None ? CString() : AoeListItem(AoeText::kVenueNames, static_cast<int>(venue));
}

CString AoeStrategyName(EAoeStrategy strategy) {
  return strategy == S::None ? CString()
                             : AoeListItem(AoeText::kStrategyNames, static_cast<int>(strategy));
}

EAoeVenue AoeVenueOf(const CString& realDest) {
  // An empty destination is turned away first, as it would otherwise match an empty item of the
  // list.
  if (realDest.IsEmpty()) return V::None;
  const std::vector<CString>& names = AoeListItems(AoeText::kVenueNames);
  // Juliet bounds the search: a venue placed after it in the enum is not found until this limit
  // moves. The second test covers a list shorter than the enum.
  for (int i = 0; i <= static_cast<int>(V::Juliet) && i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)] == realDest) return static_cast<V>(i);
  }
  return V::None;
}

// The reverse of AoeStrategyName, bounded by Count, so a strategy added before Count is searched
// without a change here.
EAoeStrategy AoeStrategyOf(const CString& name) {
  if (name.IsEmpty()) return S::None;
  const std::vector<CString>& names = AoeListItems(AoeText::kStrategyNames);
  for (int i = 0; i < static_cast<int>(S::Count) && i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return static_cast<S>(i);
  }
  return S::None;
}

CString AoeColumnHeader(int col) { return AoeListItem(AoeText::kColumnHeaders, col); }

// The order here is the order AoeStrategyChoices passes on. Echo, Foxtrot and Golf offer Direct on
// top of Delta's strategies, and an unknown venue offers nothing.
std::vector<EAoeStrategy> AoeStrategiesOf(EAoeVenue venue) {
  switch (venue) {
    case V::Alpha:
      return {S::Vwap, S::Twap, S::Inline, S::Reserve, S::Seek,  S::Hidden, S::Participate,
              S::Close, S::Open, S::Track, S::Adapt,   S::Quiet, S::Scale};
    case V::Bravo:
      return {S::Vwap, S::Twap, S::Steady, S::Pace, S::Sweep, S::Volume};
    case V::Charlie:
      return {S::Vwap, S::Twap, S::Target, S::Pov, S::Opportunity, S::Route, S::Liquidity};
    case V::Delta:
      return {S::Arrival, S::Pov, S::Vwap, S::OnClose, S::Implement, S::Float};
    case V::Echo:
    case V::Foxtrot:
    case V::Golf:
      return {S::Arrival, S::Pov, S::Vwap, S::OnClose, S::Implement, S::Float, S::Direct};
    case V::Hotel:
      return {S::Vwap, S::Stagger, S::Display, S::Twap};
    case V::India:
      return {S::Vwap, S::Twap, S::React};
    case V::Juliet:
      return {S::Blend,   S::Done,    S::Dark,      S::Vwap,  S::Twap, S::Pov,  S::Band,
              S::OnClose, S::Passive, S::Peg,       S::Shortfall, S::Early, S::Late, S::Neutral};
    default:
      return {};
  }
}

std::vector<CString> AoeStrategyChoices(const CString& realDest) {
  std::vector<CString> names;
  for (S strategy : AoeStrategiesOf(AoeVenueOf(realDest))) names.push_back(AoeStrategyName(strategy));
  return names;
}

// Without a price list both words are offered; with one, only the words it contains.
std::vector<CString> AoePriceWordChoices(const CStringList* prices) {
  std::vector<CString> words;
  for (const UINT id : {AoeText::kMarketWord, AoeText::kMarketCloseWord}) {
    const CString word = LoadResText(id);
    if (!prices || prices->Find(word)) words.push_back(word);
  }
  return words;
}

std::vector<CString> AoeOrderTypeChoices(const CStringList* types) {
  std::vector<CString> words;
  const CString close = LoadResText(AoeText::kCloseType);
  if (!types || types->Find(close)) words.push_back(close);
  // Added whatever the list says, so the choices are never empty and this one comes last.
  words.push_back(LoadResText(AoeText::kNoType));
  return words;
}

std::vector<CString> AoeAggressionChoices() {
  // Made again only when the pack's words change: every row asks for them.
  static CString madeFrom;
  static std::vector<CString> texts;
  // The first and last level's words stand in for all ten when checking for a change, which spares
  // building the other eight on each call.
  const CString words = CCodeTexts::AggressionLevelToText(1) + CCodeTexts::AggressionLevelToText(10);
  if (texts.empty() || words != madeFrom) {
    madeFrom = words;
    texts.clear();
    for (int level = 1; level <= 10; ++level) texts.push_back(CCodeTexts::AggressionLevelToText(level));
  }
  return texts;
}

// Works in layers, and later steps override earlier ones: the cells that depend on the order's
// state, then all parameters closed, then either the finished order's early return or the table's
// openings, and the colours at the end. `editable` stays unset for a cell no step touches, so the
// result holds no decision about it.
SAoeRowRules AoeStrategyRules(const CString& strategyText, const CString& realDest,
                              const SAoeRowState& state) {
  SAoeRowRules rules;
  auto& cells = rules.cells;
  const V venue = AoeVenueOf(realDest);
  const S strategy = AoeStrategyOf(strategyText);
  cells[Price].editable = true;
  for (int col : {int(Dest), int(Acct), int(OrderRcvdTime), int(Tif)}) cells[col].editable = state.unsent;
  // A locate can be edited only when the order is unsent, is a short sale and the right is there;
  // one of them missing closes it.
  const bool locate = state.unsent && state.shortSale && state.locateRight;
  cells[LocateBroker].editable = locate;
  // Outside the staged grid these three cells keep `editable` unset.
  if (state.stagedGrid) {
    cells[LocateQty].editable = locate;
    cells[LocateTime].editable = locate;
    cells[OrderType].editable = state.unsent;
  }
  // Closing every parameter first means the table only has to name what opens, and nothing carries
  // over from another strategy.
  for (int col = 0; col < Count; ++col) {
    if (!IsAoeParameterColumn(col)) continue;
    cells[col].editable = false;
    cells[col].clearCanBeEnabled = true;
  }
  // A finished order takes back the price opened above and closes strategy and quantity, yet its
  // parameters and price get the open colour: here the colour does not mean that a cell can be
  // edited.
  if (state.finished) {
    for (int col : {int(Strategy), int(Qty), int(Price), int(LocateBroker)}) cells[col].editable = false;
    if (state.stagedGrid) {
      for (int col : {int(LocateQty), int(LocateTime), int(OrderType)}) cells[col].editable = false;
    }
    for (int col = 0; col < Count; ++col) {
      if (IsAoeParameterColumn(col) || col == Price) cells[col].colour = kAoeOpenColour;
    }
    return rules;
  }
  cells[Strategy].editable = true;
  cells[Qty].editable = true;
  cells[ExecAggression].options = AoeAggressionChoices();
  // Without a line for the pair the parameters stay closed, while strategy, quantity and price
  // remain open, so another strategy can still be chosen.
  if (const SAoeParamRow* row = FindParamRow(strategy, venue)) {
    for (const SAoeParam& param : row->params) {
      // For Reserve at Alpha the start time opens before and after sending, the display only
      // before.
      if (!param.unsentOnly || state.unsent) cells[param.col].editable = true;
    }
    if (row->urgency != EUrgency::None) {
      cells[Urgency].editable = true;
      std::vector<CString> options = {LoadResText(AoeText::kUrgencyLow),
                                      LoadResText(AoeText::kUrgencyMedium),
                                      LoadResText(AoeText::kUrgencyHigh)};
      if (row->urgency == EUrgency::Four) options.push_back(LoadResText(AoeText::kUrgencyExtreme));
      cells[Urgency].options = std::move(options);
      // Done alone also hands back an urgency text, the high one, next to its choices.
      if (strategy == S::Done) rules.urgencyText = LoadResText(AoeText::kUrgencyHigh);
    }
    if (row->pegChoices) {
      cells[PegType].editable = true;
      std::vector<CString> pegs;
      for (UINT id : kAoePegTexts) pegs.push_back(LoadResText(id));
      cells[PegType].options = std::move(pegs);
    }
  }
  // For these three the table opens the display only while unsent. This keeps its open colour
  // after sending, though it can no longer be edited.
  const bool displayShown =
      venue == V::Alpha && (strategy == S::Reserve || strategy == S::Seek || strategy == S::Hidden);
  // Has to come after the table's openings, because the colour is read from the final `editable`.
  for (int col = 0; col < Count; ++col) {
    if (!IsAoeParameterColumn(col) && col != Price) continue;
    const bool open = cells[col].editable.value_or(false) || (col == Display && displayShown);
    cells[col].colour = open ? kAoeOpenColour : kAoeClosedColour;
  }
  return rules;
}

// Percent per slice and duration exclude each other: a non-zero value in one closes the other.
// With percent "20" and duration "0", the duration closes and the percent stays open if it is
// allowed.
SAoeSliceResult AoeSliceTimingRules(const SAoeSliceInput& in) {
  SAoeSliceResult out;
  if (in.finished) {
    out.closeTimes = true;
    out.pctColour = out.durationColour = kAoeOpenColour;
    return out;
  }
  // A value counts only while its cell can be edited, so a leftover number in a closed cell does
  // not block the other. An empty text reads as 0 and counts as not set.
  const bool pctSet = in.pctEditable && std::atoi(in.pctText.GetString()) != 0;
  const bool durationSet = in.durationEditable && std::atoi(in.durationText.GetString()) != 0;
  out.pctEditable = !durationSet && in.pctAllowed;
  out.durationEditable = !pctSet && in.durationAllowed;
  out.pctColour = out.pctEditable ? kAoeOpenColour : kAoeClosedColour;
  out.durationColour = out.durationEditable ? kAoeOpenColour : kAoeClosedColour;
  return out;
}

// One digit, bracket or decimal separator is enough: "12.5" takes an order type, while an empty
// price or a word made of letters alone does not.
bool AoePriceTakesOrderType(const CString& price, char decimalSeparator) {
  for (int i = 0; i < price.GetLength(); ++i) {
    const char ch = price[i];
    if ((ch >= '0' && ch <= '9') || ch == '(' || ch == ')' || ch == decimalSeparator) return true;
  }
  return false;
}

// Returns 0 when the pair has no dialog, which includes an unknown strategy or destination, since
// no row of the table holds None.
UINT AoeParameterDialog(const CString& strategyText, const CString& realDest) {
  const S strategy = AoeStrategyOf(strategyText);
  const V venue = AoeVenueOf(realDest);
  for (const SAoeDialogRow& row : kAoeDialogRows) {
    if (row.strategy == strategy && row.venue == venue) return kAoeParameterTemplate;
  }
  return 0;
}
