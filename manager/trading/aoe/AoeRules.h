#pragma once
// The advanced order entry's rules: its 58 logical columns, the algorithmic venues and their
// strategies, which parameters a strategy takes at a venue, how slices and duration lock each
// other, when an order type may be chosen, and which parameter dialog a strategy opens. Pure
// decisions over texts: the views apply them to their grids' cells.

#include <array>
#include <optional>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The logical columns both grids address their cells by.
namespace AoeCol {
enum : int {
  Check = 0,
  Side,
  Sym,
  Dest,
  Strategy,
  Qty,
  ExecAggression,
  RefreshInterval,
  PingInterval,
  PctPerSlice,
  MinPctVolume,
  MaxPctVolume,
  Price,
  Acct,
  Display,
  StartTime,
  EndTime,
  Duration,
  Premium,
  Ratio,
  CashComponent,
  PairId,
  PegType,
  PriceTolerance,
  IgnorePrintsSize,
  IgnorePrintsPct,
  Tilt,
  QtyToleranceSize,
  MarketStructure,
  OrderCompletion,
  Auction,
  TargetPctVolume,
  TargetPrice,
  EspAoePriceType,
  ReactPrice,
  QtyTolerancePct,
  SorPreference,
  MaxHighPctDeviation,
  MaxLowPctDeviation,
  ExecPriceLmt,
  AvgPriceLmt,
  Moo,
  Moc,
  OpportunisticTrade,
  TakeLiquidity,
  SizeLow,
  SizeMax,
  LocateBroker,
  OrderRcvdTime,
  Urgency,
  LocateQty,
  LocateTime,
  OrderType,
  Tif,
  MinQty,
  User,
  PegDiff,
  Discretion,
  Count
};
}  // namespace AoeCol

// The 44 columns a strategy may open: 6-11, 14-46, 49 and 54-57.
bool IsAoeParameterColumn(int col);

// The venues that have rules, as the real destination of a row's destination names them.
enum class EAoeVenue { None = -1, Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, India, Juliet };
// Delta, Echo, Foxtrot and Golf share most rules.
bool IsAoeDeltaGroup(EAoeVenue venue);

// The strategies the venues offer. Done is the one whose name is the fixed "GETDONE".
enum class EAoeStrategy {
  None = -1,
  Vwap,
  Twap,
  Inline,
  Reserve,
  Seek,
  Hidden,
  Participate,
  Close,
  Open,
  Track,
  Adapt,
  Quiet,
  Scale,
  Steady,
  Pace,
  Sweep,
  Volume,
  Target,
  Pov,
  Opportunity,
  Route,
  Liquidity,
  Arrival,
  OnClose,
  Implement,
  Float,
  Direct,
  Stagger,
  Display,
  React,
  Blend,
  Done,
  Dark,
  Band,
  Passive,
  Peg,
  Shortfall,
  Early,
  Late,
  Neutral,
  Count
};

// Texts of the language pack: the venues' and strategies' names are "|"-separated lists, in the
// order of the enumerations above.
namespace AoeText {
constexpr UINT kWindowName = 9200;
constexpr UINT kVenueNames = 9201;
constexpr UINT kStrategyNames = 9202;
constexpr UINT kColumnHeaders = 9203;
constexpr UINT kUrgencyLow = 9204;
constexpr UINT kUrgencyMedium = 9205;
constexpr UINT kUrgencyHigh = 9206;
constexpr UINT kUrgencyExtreme = 9207;
constexpr UINT kYes = 4689;
constexpr UINT kNo = 9260;
constexpr UINT kBuy = 2709;
constexpr UINT kSell = 2710;
constexpr UINT kShortSell = 2711;
constexpr UINT kCover = 3232;
constexpr UINT kMarketWord = 2879;
constexpr UINT kMarketCloseWord = 3063;
constexpr UINT kCloseType = 3064;
constexpr UINT kNoType = 2681;
}  // namespace AoeText

// The "|"-separated parts of a list text of the pack, and the i-th of them (empty past the end).
const std::vector<CString>& AoeListItems(UINT listText);
CString AoeListItem(UINT listText, int index);
CString AoeVenueName(EAoeVenue venue);
CString AoeStrategyName(EAoeStrategy strategy);
EAoeVenue AoeVenueOf(const CString& realDest);
EAoeStrategy AoeStrategyOf(const CString& name);
// The header of a logical column.
CString AoeColumnHeader(int col);

// The strategies a venue offers, in the order the Strategy cell lists them.
std::vector<EAoeStrategy> AoeStrategiesOf(EAoeVenue venue);
std::vector<CString> AoeStrategyChoices(const CString& realDest);

// The ten aggression texts, 1 to 10.
std::vector<CString> AoeAggressionChoices();
// The price words of the Price cell (market, market on close) that the station's price list
// holds; and the order types of the OrderType cell: on close when its type list holds it, then
// none. A null list permits every word.
std::vector<CString> AoePriceWordChoices(const CStringList* prices);
std::vector<CString> AoeOrderTypeChoices(const CStringList* types);

// What a row is, for the rules.
struct SAoeRowState {
  bool unsent = true;     // no live order behind the row
  bool finished = false;  // its live order has nothing left
  bool shortSale = false;  // the side text holds the short-sale side's text
  bool locateRight = false;  // the station may name a locate broker
  bool stagedGrid = true;
};

// What the rules decide for one cell; an unset part leaves the cell as it is.
struct SAoeCellRule {
  std::optional<bool> editable;
  bool clearCanBeEnabled = false;
  std::optional<COLORREF> colour;
  std::optional<std::vector<CString>> options;
};

struct SAoeRowRules {
  std::array<SAoeCellRule, AoeCol::Count> cells;
  // The text the Urgency cell takes ("GETDONE" presets the high urgency).
  std::optional<CString> urgencyText;
};

constexpr COLORREF kAoeOpenColour = 0xFFFFFF;
constexpr COLORREF kAoeClosedColour = 0x404040;

// The editable states, option lists and colours of a row's cells for its strategy at its venue.
SAoeRowRules AoeStrategyRules(const CString& strategy, const CString& realDest,
                              const SAoeRowState& state);

// Slices against duration: a set percent per slice locks the duration and the reverse.
struct SAoeSliceInput {
  bool finished = false;
  CString pctText, durationText;
  bool pctEditable = false, durationEditable = false;
  bool pctAllowed = false, durationAllowed = false;  // the strategy's can-be-enabled marks
};
struct SAoeSliceResult {
  bool pctEditable = false, durationEditable = false;
  COLORREF pctColour = kAoeClosedColour, durationColour = kAoeClosedColour;
  // A finished row also closes its start and end times, in white.
  bool closeTimes = false;
};
SAoeSliceResult AoeSliceTimingRules(const SAoeSliceInput& in);

// A price holding a digit, a bracket or the decimal separator names a price, so an order type
// may go with it; a price word clears the type.
bool AoePriceTakesOrderType(const CString& price, char decimalSeparator = '.');

// The parameter dialog of a strategy at a venue; 0 when it has none.
UINT AoeParameterDialog(const CString& strategy, const CString& realDest);
