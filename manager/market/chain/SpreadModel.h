#pragma once
// The option spreads the chain's lower pane keeps: each spread is an order ticket of its own
// (name, underlying, direction, quantity, prices, destination, account, time in force) with up
// to 12 option legs and one stock leg. This holds what needs no window: the spread types and
// their leg rules, the spread's prices from its legs' quotes, the key that names a spread
// whatever its direction, the list records of the spread list file and of the window's
// settings, and the price warning of a spread order.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/String.h"

class CQuoteInfo;

// The spread type commands: each type has a buy and a sell command.
namespace spread_type {
enum : int {
  kCalendarBuy = 40902,
  kRatioBuy = 40904,
  kButterflyBuy = 40905,
  kCollarBuy = 40906,
  kCondorBuy = 40907,
  kCoveredCallBuy = 40908,
  kDiagonalBuy = 40909,
  kIronCondorBuy = 40910,
  kStraddleBuy = 40911,
  kStrangleBuy = 40912,
  kVerticalBuy = 40913,
  kRatioSell = 40914,
  kButterflySell = 40915,
  kCalendarSell = 40916,
  kCollarSell = 40917,
  kCondorSell = 40918,
  kCoveredCallSell = 40919,
  kDiagonalSell = 40920,
  kIronCondorSell = 40921,
  kStraddleSell = 40922,
  kStrangleSell = 40923,
  kVerticalSell = 40924,
  kCustomBuy = 40936,
  kCustomSell = 40937,
};
}  // namespace spread_type

// How a type's legs are taken from the chain.
enum class ESpreadShape {
  kNone,
  kCalendar,
  kRatio,
  kButterfly,
  kCollar,
  kCondor,
  kCoveredCall,
  kDiagonal,
  kIronCondor,
  kStraddle,
  kStrangle,
  kVertical,
  kCustom,
};

constexpr int kMaxSpreadOptionLegs = 12;
constexpr int kMaxSpreads = 5000;

// The shape of a type command (kNone for any other id).
ESpreadShape SpreadShape(int command);
// "VERTICAL", "CUSTOM", ...; empty for any other id.
CString SpreadTypeName(int command);
// The letter of the spread key; '?' for any other id.
char SpreadTypeLetter(int command);
// 'B' for the buy commands, 'S' for the sell commands, 0 for any other id.
char SpreadTypeSide(int command);
bool IsCoveredCallType(int command);
bool IsCustomSpreadType(int command);
// The template's leg ratios (the rest 1); false, all 1, for the custom commands and other ids.
bool TemplateRatios(int command, int (&ratios)[kMaxSpreadOptionLegs]);
// The option legs a command's template makes (2 for the custom commands) and whether it adds a
// stock leg.
int SpreadTypeOptionLegs(int command);
bool SpreadTypeHasStock(int command);
// The custom command of a direction.
inline int CustomSpreadType(bool buy) {
  return buy ? spread_type::kCustomBuy : spread_type::kCustomSell;
}

struct SSpreadLeg {
  // 'B' buy, 'S' sell, 'T' short sale (a stock leg only); 0 while none is chosen.
  char side = 'B';
  int ratio = 1;
  bool stock = false;
  // A locked stock leg keeps its side and ratio, and is neither priced nor sent.
  bool locked = false;
  // 'O' open, 'C' close, 0 derived from the account's position.
  char openClose = 0;
  bool openCloseFixed = false;
  // The symbol the leg shows and is saved with: the key of its quote record in the cache. The
  // leg keeps no record: the cache removes and reuses records between two calls, so each call
  // looks it up again (LegQuoteLookup).
  CString symbol;

  bool Buys() const { return side == 'B'; }
  // A short sale is a sale.
  bool Sells() const { return side == 'S' || side == 'T'; }
};

// The quote record of a leg, looked up for the length of one call; null while none is known.
using LegQuoteLookup = std::function<const CQuoteInfo*(const SSpreadLeg& leg)>;

struct SSpread {
  int type = 0;
  CString name;
  CString underlying;
  char side = 0;  // the direction: 'B', 'S', 0 none
  int quantity = 1;
  CString price;
  CString orderType;
  CString auxPrice;
  CString destination;
  CString account;
  CString tif;
  std::vector<SSpreadLeg> legs;
  bool expanded = true;

  // Every leg the spread trades (not a locked one) has its quote.
  bool Complete(const LegQuoteLookup& quotes) const;
  // Room for one more leg of the kind: 12 option legs and one stock leg.
  bool CanAddLeg(bool stock) const;
  // Reverses the direction and every leg's side: a bought stock leg becomes a short sale.
  void Flip();
};

// A spread's prices per unit of its option legs' contracts; not valid while no option leg with
// a contract size contributes (the divisor would be 0).
struct SSpreadPrices {
  bool valid = false;
  double bid = 0;
  double ask = 0;
  double mid = 0;
};
SSpreadPrices CalcSpreadPrices(const SSpread& spread, const LegQuoteLookup& quotes);
// "1.40/1.70" and "1.550": plain numbers, a minus sign for credits, never parentheses.
CString SpreadBidAskText(const SSpreadPrices& prices);
CString SpreadMidText(const SSpreadPrices& prices);

// The key that names a spread whatever its direction ("XYZ_K_ACC1_11924C5055_BS_SB").
CString BuildSpreadKey(const SSpread& spread, const LegQuoteLookup& quotes);

// Whether the legs fit the spread's type (always for the custom commands and unknown ids).
bool LegsMatchType(const SSpread& spread, const LegQuoteLookup& quotes);

// A spread name or text the list records can hold: neither the delimiter nor "~".
bool SpreadTextFits(const CString& text, char delimiter);

// One spread and one of its legs as a record of the spread list file (17 fields) or of the
// window's settings (15 fields and "~"), each field followed by the delimiter.
class CLegInfo {
 public:
  static constexpr int kMaxRecordChars = 1023;
  static constexpr int kMaxLineChars = 1027;

  CLegInfo() = default;
  virtual ~CLegInfo() = default;

  void Clear() { *this = CLegInfo(); }
  // Empty when the record would pass kMaxRecordChars.
  CString FormatLine(char delimiter) const;
  CString FormatRecord(char delimiter) const;
  void ParseLine(const CString& text, char delimiter);
  void ParseRecord(const CString& text, char delimiter);

  int spreadNumber = 0;
  char spreadSide = 0;
  int quantity = 0;
  int type = 0;
  CString name;
  CString underlying;
  CString account;
  CString destination;
  CString tif;
  CString price;
  CString orderType;
  CString auxPrice;
  char legSide = 0;
  char legOpenClose = 0;
  int legRatio = 0;
  CString legSymbol;
  int legKind = 0;  // 0 option, 1 stock, 2 locked stock

 private:
  void ReadOrderAndLeg(const std::vector<CString>& fields);
};

// What reading a list gave: the spreads, whether it stopped at kMaxSpreads, and the records it
// could not take (too long, or texts the list cannot hold).
struct SSpreadListRead {
  std::vector<SSpread> spreads;
  bool cut = false;
  int skipped = 0;
};
// The file's lines of the spreads (a spread without legs writes none); false with `refused`
// naming a spread whose record would be too long to read back.
bool FormatSpreadListLines(const std::vector<SSpread>& spreads, char delimiter,
                           std::vector<CString>& lines, CString* refused = nullptr);
SSpreadListRead ParseSpreadListLines(const std::vector<CString>& lines, char delimiter);
// The settings value: each spread's record, then one record a leg.
CString FormatSpreadListText(const std::vector<SSpread>& spreads, char delimiter);
SSpreadListRead ParseSpreadListText(const CString& text, char delimiter);
// The spread list file (UTF-16LE, BOM, CR LF); false with the reason.
bool WriteSpreadListFile(const char* path, const std::vector<SSpread>& spreads, char delimiter,
                         CString* error);
bool ReadSpreadListFile(const char* path, char delimiter, SSpreadListRead& read, CString* error);

// The price warning of a limit order: where the limit passes the ask (plus its tolerance) or
// falls under the bid (less its tolerance). `percent` reads the tolerance as a percentage.
struct SPriceLimitCheck {
  enum Result { kInside, kAboveAsk, kBelowBid };
  Result result = kInside;
  double bound = 0;  // the ask plus its tolerance, or the bid less its tolerance
};
SPriceLimitCheck CheckSpreadPriceLimits(double limit, double bid, double ask, double aboveAsk,
                                        bool askPercent, double belowBid, bool bidPercent);
