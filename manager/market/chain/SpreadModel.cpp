/*
 * Works on option spreads without any window: it names and classifies spread types, tests whether
 * a spread's legs form the type it claims, prices the spread from its legs' quotes, builds a key
 * for it, and turns spreads into list text and back. One table row per type drives the type
 * functions. The match, price and key functions pair each leg with a caller's quote lookup and ask
 * it anew at each read, so no quote record is held here. Saving goes from SSpread through the flat
 * CLegInfo to delimited text, and reading takes the same way back, so field positions in the
 * formatters and parsers must change together.
 */
#include "manager/market/chain/SpreadModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "guilib/CodeTables.h"
#include "manager/core/cache/QuoteInfo.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"

namespace {

// Strikes are doubles, so two closer than this count as equal: neither Below nor Above holds for
// them.
constexpr double kStrikeEpsilon = 1e-10;

// The buy and the sell command of a type share one row, so both have the same letter and shape;
// which of the two was given decides the side.
struct SSpreadTypeRow {
  const char* name;
  int buy;
  int sell;
  char letter;
  int optionLegs;
  ESpreadShape shape;
  // In leg order, options first and then the stock: {1, 100, 1} of a covered call is one option
  // and 100 shares. Only three fit, so a fourth leg's ratio is 1.
  int ratios[3];
};

// Default ratios beyond those listed are 1; the stock legs' 100 shares come with the shapes.
const SSpreadTypeRow kSpreadTypes[] = {
    {"CALENDAR",
     spread_type::kCalendarBuy,
     spread_type::kCalendarSell,
     'C',
     2,
     ESpreadShape::kCalendar,
     {1, 1, 1}},
    {"BACKSPREAD/RATIO",
     spread_type::kRatioBuy,
     spread_type::kRatioSell,
     'A',
     2,
     ESpreadShape::kRatio,
     {1, 2, 1}},
    {"BUTTERFLY",
     spread_type::kButterflyBuy,
     spread_type::kButterflySell,
     'B',
     3,
     ESpreadShape::kButterfly,
     {1, 2, 1}},
    {"COLLAR/COMBINATION",
     spread_type::kCollarBuy,
     spread_type::kCollarSell,
     'D',
     2,
     ESpreadShape::kCollar,
     {1, 1, 100}},
    {"CONDOR",
     spread_type::kCondorBuy,
     spread_type::kCondorSell,
     'E',
     4,
     ESpreadShape::kCondor,
     {1, 1, 1}},
    {"COVERED CALL",
     spread_type::kCoveredCallBuy,
     spread_type::kCoveredCallSell,
     'F',
     1,
     ESpreadShape::kCoveredCall,
     {1, 100, 1}},
    {"DIAGONAL",
     spread_type::kDiagonalBuy,
     spread_type::kDiagonalSell,
     'G',
     2,
     ESpreadShape::kDiagonal,
     {1, 1, 1}},
    {"IRON CONDOR",
     spread_type::kIronCondorBuy,
     spread_type::kIronCondorSell,
     'H',
     4,
     ESpreadShape::kIronCondor,
     {1, 1, 1}},
    {"STRADDLE",
     spread_type::kStraddleBuy,
     spread_type::kStraddleSell,
     'I',
     2,
     ESpreadShape::kStraddle,
     {1, 1, 1}},
    {"STRANGLE",
     spread_type::kStrangleBuy,
     spread_type::kStrangleSell,
     'J',
     2,
     ESpreadShape::kStrangle,
     {1, 1, 100}},
    {"VERTICAL",
     spread_type::kVerticalBuy,
     spread_type::kVerticalSell,
     'K',
     2,
     ESpreadShape::kVertical,
     {1, 1, 1}},
    {"CUSTOM",
     spread_type::kCustomBuy,
     spread_type::kCustomSell,
     'X',
     2,
     ESpreadShape::kCustom,
     {1, 1, 1}},
};

// Null for 0 or any command outside the table; the callers each turn that into their own neutral
// answer.
const SSpreadTypeRow* FindSpreadType(int command) {
  for (const SSpreadTypeRow& row : kSpreadTypes) {
    if (row.buy == command || row.sell == command) return &row;
  }
  return nullptr;
}

// A leg with the way to its quote record, which is looked up at each read and never kept.
struct SQuotedLeg {
  const SSpreadLeg* leg;
  const LegQuoteLookup* quotes;
  // An empty lookup counts as no quote, so the rules below need not test for it.
  const CQuoteInfo* Quote() const { return *quotes ? (*quotes)(*leg) : nullptr; }
};
using QuotedLegs = std::vector<SQuotedLeg>;

// The result points into the spread's legs and at the lookup: it must not outlive either, nor a
// change to the leg vector.
QuotedLegs QuoteLegs(const SSpread& spread, const LegQuoteLookup& quotes) {
  QuotedLegs legs;
  legs.reserve(spread.legs.size());
  for (const SSpreadLeg& leg : spread.legs) legs.push_back({&leg, &quotes});
  return legs;
}

// What the leg rules compare of one leg.
struct SLegSummary {
  char side = 0;
  CString expiry;
  char putCall = 0;
  double strike = 0;
  int ratio = 0;
  // A slot is taken only once a quote has given it a put/call letter. A leg without one leaves the
  // slot open and the next suitable leg fills it again.
  bool Taken() const { return putCall != 0; }
  void Fill(const SQuotedLeg& quoted) {
    side = quoted.leg->side;
    ratio = quoted.leg->ratio;
    // Side and ratio come from the leg itself; without a quote the other three fields stay as they
    // were.
    if (const CQuoteInfo* q = quoted.Quote()) {
      putCall = q->PutCall;
      expiry = q->ExpirationDate.GetString();
      strike = q->StrikePrice();
    }
  }
};

bool Below(double a, double b) { return b - a > kStrikeEpsilon; }
bool Above(double a, double b) { return a - b > kStrikeEpsilon; }
bool Equal(double a, double b) { return std::fabs(a - b) < kStrikeEpsilon; }

bool OnSide(const SQuotedLeg& quoted, bool buy) {
  return buy ? quoted.leg->Buys() : quoted.leg->Sells();
}

// A fills from the first leg on `firstBuy`'s side while it is not taken; every other leg
// overwrites B, so the last one counts.
void FirstAndLast(const QuotedLegs& legs, bool firstBuy, SLegSummary& a, SLegSummary& b,
                  bool optionsOnly = false) {
  for (const SQuotedLeg& leg : legs) {
    if (optionsOnly && leg.leg->stock) continue;
    // With firstBuy set, "sell 105, buy 100" puts the 100 leg into A and the 105 leg into B, the
    // same as in the opposite order. When both legs are on that side, the second goes to B because
    // A is taken.
    if (OnSide(leg, firstBuy) && !a.Taken()) {
      a.Fill(leg);
    } else {
      b.Fill(leg);
    }
  }
}

const SSpreadLeg* LastStockLeg(const QuotedLegs& legs) {
  const SSpreadLeg* stock = nullptr;
  for (const SQuotedLeg& quoted : legs) {
    if (quoted.leg->stock) stock = quoted.leg;
  }
  return stock;
}

// The strikes and sides are left to the caller, since the shapes differ in just these.
bool SameSeries(const SLegSummary& a, const SLegSummary& b) {
  return a.putCall == b.putCall && a.expiry == b.expiry && a.ratio == b.ratio;
}

// For a buy, A is the bought leg and B the sold one. Buying the 100 call and selling the 105 call
// matches, as does buying the 105 put and selling the 100 put. For a sell, A is the sold leg and
// the same strike order applies.
bool MatchVertical(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, buy, a, b);
  if (a.side == b.side || !SameSeries(a, b)) return false;
  return a.putCall == 'C' ? Below(a.strike, b.strike) : Above(a.strike, b.strike);
}

// A is the single leg, on the side opposite to the spread's, and B the doubled one. A buy is thus
// "sell 1 call at 100, buy 2 at 105"; with puts the single leg has the higher strike.
bool MatchRatio(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, !buy, a, b);
  if (a.side == b.side || a.putCall != b.putCall || a.expiry != b.expiry) return false;
  if (b.ratio != 2 * a.ratio) return false;
  return a.putCall == 'C' ? Below(a.strike, b.strike) : Above(a.strike, b.strike);
}

// The middle leg is the first one opposite to the spread's side, the others are the wings. A buy
// is "buy 1 at 100, sell 2 at 105, buy 1 at 110": the middle ratio must be twice that of each
// wing.
bool MatchButterfly(const QuotedLegs& legs, bool buy) {
  SLegSummary m, w1, w2;
  for (const SQuotedLeg& leg : legs) {
    if (OnSide(leg, !buy) && !m.Taken()) {
      m.Fill(leg);
    } else if (!w1.Taken()) {
      w1.Fill(leg);
    } else {
      w2.Fill(leg);
    }
  }
  // The wings may be listed in either order, so both are tried.
  const bool between = (Below(m.strike, w1.strike) && Above(m.strike, w2.strike)) ||
                       (Below(m.strike, w2.strike) && Above(m.strike, w1.strike));
  return between && m.side != w1.side && m.side != w2.side && m.putCall == w1.putCall &&
         m.expiry == w1.expiry && m.ratio == 2 * w1.ratio && m.ratio == 2 * w2.ratio;
}

// A is the near leg, opposite to the spread's side: a buy sells 20240119 and buys 20240216 at the
// same strike. Expiries compare as text, which is date order for yyyymmdd.
bool MatchCalendar(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, !buy, a, b);
  return a.side != b.side && a.putCall == b.putCall && a.expiry < b.expiry && a.ratio == b.ratio &&
         Equal(a.strike, b.strike);
}

bool MatchCollar(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, buy, a, b, true);
  // An unlocked stock leg must go with option A: bought stock with a bought option, shorted stock
  // ('T') with a sold one. Without a stock leg, or with a locked one, the options alone decide.
  if (const SSpreadLeg* s = LastStockLeg(legs); s && !s->locked) {
    const bool bought = a.side == 'B' && s->side == 'B';
    const bool shorted = a.side == 'S' && s->side == 'T';
    if (!bought && !shorted) return false;
  }
  // A buy with the 95 put bought and the 105 call sold passes: opposite sides and types, one
  // expiry and ratio, and A's strike the lower.
  return a.side != b.side && a.putCall != b.putCall && a.expiry == b.expiry && a.ratio == b.ratio &&
         Below(a.strike, b.strike);
}

// The outer legs are those on the spread's side, the inner ones those on the other. A buy is "buy
// 95, sell 100, sell 105, buy 110", listed in any order.
bool MatchCondor(const QuotedLegs& legs, bool buy) {
  SLegSummary o1, o2, i1, i2;
  for (const SQuotedLeg& leg : legs) {
    SLegSummary& first = OnSide(leg, buy) ? o1 : i1;
    SLegSummary& second = OnSide(leg, buy) ? o2 : i2;
    if (!first.Taken()) {
      first.Fill(leg);
    } else if (!second.Taken()) {
      second.Fill(leg);
    }
  }
  // The inner test takes o1 as the lower bound and o2 as the upper, so the outer legs are put in
  // strike order first.
  if (o1.strike > o2.strike) std::swap(o1, o2);
  const auto pair = [](const SLegSummary& x, const SLegSummary& y) {
    return x.side == y.side && SameSeries(x, y) && x.strike != y.strike;
  };
  const auto inner = [&](const SLegSummary& x) {
    return Below(x.strike, o2.strike) && Above(x.strike, o1.strike);
  };
  return pair(o1, o2) && pair(i1, i2) && inner(i1) && inner(i2) && i1.ratio == o1.ratio &&
         i1.putCall == o1.putCall;
}

// The stock leg is required here and must not be locked. The option is the first quoted one
// opposite to the spread's side, so a buy pairs a sold option with bought stock.
bool MatchCoveredCall(const QuotedLegs& legs, bool buy) {
  const SSpreadLeg* s = LastStockLeg(legs);
  if (!s || s->locked) return false;
  SLegSummary o;
  for (const SQuotedLeg& leg : legs) {
    if (!leg.leg->stock && OnSide(leg, !buy) && !o.Taken()) o.Fill(leg);
  }
  return o.putCall != 0 && o.side != s->side;
}

bool MatchDiagonal(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, buy, a, b);
  return a.side != b.side && a.putCall == b.putCall && a.expiry < b.expiry && a.ratio == b.ratio &&
         Below(a.strike, b.strike);
}

bool MatchIronCondor(const QuotedLegs& legs) {
  SLegSummary l[4];
  // Legs take the slots in the order they are listed, so unlike the other condor the result
  // depends on that order. What finds the first three slots taken goes into the last.
  for (const SQuotedLeg& leg : legs) {
    int slot = 3;
    for (int i = 0; i < 3; ++i) {
      if (!l[i].Taken()) {
        slot = i;
        break;
      }
    }
    l[slot].Fill(leg);
  }
  // The first and last legs share one side and the middle two the other: B S S B or S B B S.
  if (l[0].side != l[3].side || l[1].side != l[2].side || l[0].side == l[1].side) return false;
  if (l[0].putCall != l[1].putCall || l[2].putCall != l[3].putCall) return false;
  if (l[0].putCall == l[2].putCall) return false;
  for (int i = 1; i < 4; ++i) {
    if (l[i].expiry != l[0].expiry || l[i].ratio != l[0].ratio) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const bool ordered = l[0].putCall == 'C' ? Below(l[i].strike, l[i + 1].strike)
                                             : Above(l[i].strike, l[i + 1].strike);
    if (!ordered) return false;
  }
  return true;
}

// Both legs must be on the spread's own side. If both are on the other, they go to B, A keeps side
// 0 and the match fails.
bool MatchStraddle(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, buy, a, b);
  return a.side == b.side && a.putCall != b.putCall && a.expiry == b.expiry && a.ratio == b.ratio &&
         Equal(a.strike, b.strike);
}

bool MatchStrangle(const QuotedLegs& legs, bool buy) {
  SLegSummary a, b;
  FirstAndLast(legs, buy, a, b, true);
  if (const SSpreadLeg* s = LastStockLeg(legs);
      s && !s->locked && !buy && s->side != 0 && s->side == a.side) {
    return false;
  }
  // As for the straddle, but the strikes must differ; either the call or the put may have the
  // higher one.
  return a.side == b.side && a.putCall != b.putCall && a.expiry == b.expiry && a.ratio == b.ratio &&
         a.strike != b.strike;
}

// "50", "52.5", "1,250.125": up to 4 decimals, trailing zeros and a trailing point dropped.
CString KeyStrike(double strike) {
  // Four decimals mean the text has a point, which stops the trimming of zeros: "100.0000" becomes
  // "100." and then "100", not "1".
  std::string text = FormatFixed(strike, 4);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  std::string grouped(text, 0, sign);
  // A comma goes in where the digits left before the point are a multiple of three. In "1250.125"
  // the point is at 4, so at index 1 three digits remain and the result is "1,250.125". A minus
  // sign is copied beforehand and never followed by a comma.
  for (std::size_t i = sign; i < point; ++i) {
    if (i > sign && (point - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(text[i]);
  }
  grouped.append(text, point, std::string::npos);
  return CString(grouped);
}

// "11924" of "20240119": month, day and year, the month's leading zero dropped.
CString KeyExpiry(const CString& yyyymmdd) {
  if (yyyymmdd.GetLength() < 8) return yyyymmdd;
  CString text = yyyymmdd.Mid(4, 2) + yyyymmdd.Mid(6, 2) + yyyymmdd.Mid(2, 2);
  // Only the month can lose a zero: "20240105" gives "10524", while "20241018" keeps all of
  // "101824".
  if (text[0] == '0') text = text.Mid(1);
  return text;
}

// The pieces of a delimited record: each field ends at the delimiter.
std::vector<CString> SplitFields(const CString& text, char delimiter) {
  std::vector<CString> fields;
  const std::string& s = text.Str();
  std::size_t start = 0;
  // A delimiter at the very end adds no empty field: "A,,B," gives "A", "" and "B". Empty text
  // gives no fields at all.
  while (start < s.size()) {
    std::size_t end = s.find(delimiter, start);
    if (end == std::string::npos) end = s.size();
    fields.emplace_back(s.substr(start, end - start).c_str());
    start = end + 1;
  }
  return fields;
}

// A field past the record's end reads as 0, and as empty in the two readers below, so a short
// record is read without failing.
int NumberField(const std::vector<CString>& f, std::size_t i) {
  return i < f.size() ? OrvAtoi(f[i].Str()) : 0;
}
char CharField(const std::vector<CString>& f, std::size_t i) {
  return i < f.size() && !f[i].IsEmpty() ? f[i][0] : 0;
}
CString TextField(const std::vector<CString>& f, std::size_t i) {
  return i < f.size() ? f[i] : CString();
}

// A zero character is written as an empty field, which CharField reads back as 0.
CString CharText(char c) { return c ? CString(c) : CString(); }

// A leg record's symbol as the list keeps it: option symbols carry ".O".
void MarkOptionSymbol(CLegInfo& info) {
  // A spread's own record has no leg symbol and stays empty; stock legs have a kind above 0 and
  // are left alone.
  if (info.legKind == 0 && !info.legSymbol.IsEmpty() && info.legSymbol.Find(".O") < 0)
    info.legSymbol += ".O";
}

// One delimiter inside a text would shift each field after it when read back, so the spread's
// texts and all leg symbols are checked before writing.
bool SpreadTextsFit(const SSpread& s, char d) {
  for (const CString* text : {&s.name, &s.underlying, &s.account, &s.destination, &s.tif, &s.price,
                              &s.orderType, &s.auxPrice}) {
    if (!SpreadTextFits(*text, d)) return false;
  }
  for (const SSpreadLeg& leg : s.legs) {
    if (!SpreadTextFits(leg.symbol, d)) return false;
  }
  return true;
}

void FillSpreadFields(const SSpread& s, CLegInfo& info) {
  info.type = s.type;
  info.name = s.name;
  info.spreadSide = s.side;
  info.underlying = s.underlying;
  info.quantity = s.quantity;
  info.account = s.account;
  info.destination = s.destination;
  info.tif = s.tif;
  info.price = s.price;
  info.orderType = s.orderType;
  info.auxPrice = s.auxPrice;
}

void FillLegFields(const SSpreadLeg& leg, CLegInfo& info) {
  info.legSide = leg.side;
  info.legOpenClose = leg.openClose;
  info.legRatio = leg.ratio;
  info.legSymbol = leg.symbol;
  // 0 is an option, 1 a stock leg, 2 a locked stock leg. The locked flag is stored for stock only;
  // AddLegOf decodes the same numbers.
  info.legKind = leg.stock ? (leg.locked ? 2 : 1) : 0;
}

SSpread SpreadOf(const CLegInfo& info) {
  SSpread s;
  s.type = info.type;
  // The side follows from the type, not from the recorded spread side, so the two cannot disagree
  // after reading. An unknown type gives side 0.
  s.side = SpreadTypeSide(info.type);
  s.name = info.name;
  s.underlying = info.underlying;
  s.quantity = info.quantity;
  s.account = info.account;
  s.destination = info.destination;
  s.tif = info.tif;
  s.price = info.price;
  s.orderType = info.orderType;
  s.auxPrice = info.auxPrice;
  return s;
}

void AddLegOf(const CLegInfo& info, SSpread& s) {
  SSpreadLeg leg;
  leg.stock = info.legKind > 0;
  leg.locked = info.legKind == 2;
  // Legs beyond what a spread may hold, such as a second stock leg, are dropped without a count.
  if (!s.CanAddLeg(leg.stock)) return;
  // Order sides are reduced to the three a leg uses: B, T for short, and S for whatever neither
  // test accepts.
  leg.side = IsBuyOrder(info.legSide) ? 'B' : (IsShortOrder(info.legSide) ? 'T' : 'S');
  leg.ratio = info.legRatio;
  leg.symbol = info.legSymbol;
  leg.openClose = info.legOpenClose == 'O' || info.legOpenClose == 'C' ? info.legOpenClose : 0;
  // An open/close mark that came with the record counts as fixed; any letter but O or C is read as
  // none.
  leg.openCloseFixed = leg.openClose != 0;
  s.legs.push_back(leg);
}

}  // namespace

// An unknown command has no shape, and LegsMatchType lets such a spread pass with any legs.
ESpreadShape SpreadShape(int command) {
  const SSpreadTypeRow* row = FindSpreadType(command);
  return row ? row->shape : ESpreadShape::kNone;
}

CString SpreadTypeName(int command) {
  const SSpreadTypeRow* row = FindSpreadType(command);
  return row ? CString(row->name) : CString();
}

char SpreadTypeLetter(int command) {
  const SSpreadTypeRow* row = FindSpreadType(command);
  return row ? row->letter : '?';
}

// 'B' or 'S' by which of the row's two commands was given, 0 for an unknown one.
char SpreadTypeSide(int command) {
  const SSpreadTypeRow* row = FindSpreadType(command);
  if (!row) return 0;
  return row->buy == command ? 'B' : 'S';
}

bool IsCoveredCallType(int command) {
  return command == spread_type::kCoveredCallBuy || command == spread_type::kCoveredCallSell;
}

bool IsCustomSpreadType(int command) {
  return command == spread_type::kCustomBuy || command == spread_type::kCustomSell;
}

// All ratios are set to 1 first, so the array is usable even when the result is false, as it is
// for custom and unknown types.
bool TemplateRatios(int command, int (&ratios)[kMaxSpreadOptionLegs]) {
  std::fill(std::begin(ratios), std::end(ratios), 1);
  const SSpreadTypeRow* row = FindSpreadType(command);
  if (!row || row->shape == ESpreadShape::kCustom) return false;
  // The stock leg counts only where the type has one. A strangle sell takes three values, 1, 1 and
  // 100; a strangle buy takes two and its third stays 1.
  const int legs = SpreadTypeOptionLegs(command) + (SpreadTypeHasStock(command) ? 1 : 0);
  for (int i = 0; i < legs && i < 3; ++i) ratios[i] = row->ratios[i];
  return true;
}

int SpreadTypeOptionLegs(int command) {
  const SSpreadTypeRow* row = FindSpreadType(command);
  return row ? row->optionLegs : 0;
}

// Of the strangles only the sell has a stock leg, so a type's buy and sell may differ in their
// number of legs.
bool SpreadTypeHasStock(int command) {
  return command == spread_type::kCollarBuy || command == spread_type::kCollarSell ||
         command == spread_type::kCoveredCallBuy || command == spread_type::kCoveredCallSell ||
         command == spread_type::kStrangleSell;
}

// A locked leg needs no quote. A spread without legs counts as complete.
bool SSpread::Complete(const LegQuoteLookup& quotes) const {
  return std::all_of(legs.begin(), legs.end(), [&](const SSpreadLeg& leg) {
    return leg.locked || (quotes && quotes(leg) != nullptr);
  });
}

// At most one stock leg, locked or not, and kMaxSpreadOptionLegs options; the two are counted
// apart.
bool SSpread::CanAddLeg(bool stock) const {
  const auto stocks =
      std::count_if(legs.begin(), legs.end(), [](const SSpreadLeg& leg) { return leg.stock; });
  if (stock) return stocks == 0;
  return static_cast<int>(legs.size() - static_cast<std::size_t>(stocks)) < kMaxSpreadOptionLegs;
}

void SSpread::Flip() {
  side = side == 'B' ? 'S' : 'B';
  for (SSpreadLeg& leg : legs) {
    // Locked legs keep their side. A stock leg leaves the buy side as 'T', an option as 'S', so a
    // stock leg that was 'S' comes back from two flips as 'T'.
    if (leg.locked) continue;
    if (leg.Buys()) {
      leg.side = leg.stock ? 'T' : 'S';
    } else {
      leg.side = 'B';
    }
  }
  // The type moves to its partner command, so that it keeps agreeing with the new side. Type 0 or
  // an unknown one stays.
  if (type != 0 && FindSpreadType(type)) {
    const SSpreadTypeRow* row = FindSpreadType(type);
    type = side == 'B' ? row->buy : row->sell;
  }
}

// Prices the spread per unit of one contract. Buying a leg quoted 2.00/2.10 and selling one at
// 0.90/1.00, both of size 100, sums to a bid of 100 and an ask of 120; divided by 100 that is
// 1.00/1.20 with a mid of 1.10.
SSpreadPrices CalcSpreadPrices(const SSpread& spread, const LegQuoteLookup& quotes) {
  double bidSum = 0;
  double askSum = 0;
  int optionSize = 0;
  bool agree = true;
  for (const SQuotedLeg& quoted : QuoteLegs(spread, quotes)) {
    const SSpreadLeg& leg = *quoted.leg;
    const CQuoteInfo* q = quoted.Quote();
    // A leg without a quote is left out and the others still add up, so valid prices don't prove
    // that each leg was quoted; Complete tells that.
    if (!q || leg.locked || leg.side == 0) continue;
    const double r = leg.ratio;
    // The bid is what closing the spread brings in: bought legs at their bid, less sold legs at
    // their ask. The ask takes the opposite prices.
    const double bidPart = leg.Buys() ? q->BidPrice * r : -(q->AskPrice * r);
    const double askPart = leg.Buys() ? q->AskPrice * r : -(q->BidPrice * r);
    int size = q->ContractSize();
    // A share is its own unit: a stock record without a contract size still counts.
    if (leg.stock && size <= 0) size = 1;
    bidSum += size * bidPart;
    askSum += size * askPart;
    if (!leg.stock && size > 0) {
      // The first option sets the size and a different one later clears `agree`; the sum is then
      // divided by 100. Stock never sets it: 100 shares count as 100 units beside an option of
      // size 100.
      if (optionSize == 0) {
        optionSize = size;
      } else if (size != optionSize) {
        agree = false;
      }
    }
  }
  SSpreadPrices prices;
  // Without an option of known contract size there is nothing to divide by, and the prices stay
  // invalid.
  if (optionSize == 0) return prices;
  const double divisor = agree ? optionSize : 100;
  prices.valid = true;
  prices.bid = bidSum / divisor;
  prices.ask = askSum / divisor;
  prices.mid = (prices.bid + prices.ask) * 0.5;
  return prices;
}

CString SpreadBidAskText(const SSpreadPrices& prices) {
  if (!prices.valid) return CString();
  CString text;
  text.Format("%.2f/%.2f", prices.bid, prices.ask);
  return text;
}

CString SpreadMidText(const SSpreadPrices& prices) {
  if (!prices.valid) return CString();
  CString text;
  // Three decimals, because the middle of 1.00/1.05 is 1.025.
  text.Format("%.3f", prices.mid);
  return text;
}

// A spread and its flip get the same key, whatever order their legs are listed in. A vertical of
// XYZ in account A1 with calls at 100 and 105 gives "XYZ_K_A1_11924C100105_BS_SB". Legs without a
// quote are left out, and with none quoted the key is empty.
CString BuildSpreadKey(const SSpread& spread, const LegQuoteLookup& quotes) {
  QuotedLegs legs;
  for (const SQuotedLeg& quoted : QuoteLegs(spread, quotes)) {
    if (quoted.Quote()) legs.push_back(quoted);
  }
  if (legs.empty()) return CString();
  // The quote is looked up again in each comparison, so the lookup must go on finding every leg
  // kept above while the key is built.
  std::stable_sort(legs.begin(), legs.end(), [](const SQuotedLeg& a, const SQuotedLeg& b) {
    return a.Quote()->Sym < b.Quote()->Sym;
  });
  const CQuoteInfo& first = *legs.front().Quote();
  CString key = (first.Underlying.IsEmpty() ? first.Sym : first.Underlying) + "_" +
                CString(SpreadTypeLetter(spread.type)) + "_" + spread.account + "_";
  CString sides = "_";
  CString ratios, expiries, types, strikes;
  CString lastRatio, lastExpiry, lastStrike;
  char lastType = 0;
  for (const SQuotedLeg& quoted : legs) {
    const SSpreadLeg& leg = *quoted.leg;
    const CQuoteInfo* q = quoted.Quote();
    sides += IsBuyOrder(leg.side) ? 'B' : 'S';
    CString ratio;
    ratio.Format("%d", leg.ratio);
    // A ratio of 1 is left out and a run of equal ones is written once: 1, 2, 1 gives "2".
    // Expiries, types and strikes are also written only when they differ from the leg before.
    if (ratio != lastRatio && ratio != "1") ratios += ratio;
    lastRatio = ratio;
    // A stock leg adds its E straight to the key, ahead of the collected texts; its ratio was
    // already noted above.
    if (leg.stock) {
      key += "E";
      continue;
    }
    const CString expiry = KeyExpiry(q->ExpirationDate.GetString());
    if (expiry != lastExpiry) expiries += expiry;
    lastExpiry = expiry;
    const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(q->PutCall)));
    if (type != lastType) types += type;
    lastType = type;
    const CString strike = KeyStrike(q->StrikePrice());
    if (strike != lastStrike) strikes += strike;
    lastStrike = strike;
  }
  // The sides with B and S swapped are what the flipped spread would have. Writing the smaller
  // text first gives "_BS_SB" for both.
  CString mirror = sides;
  for (int i = 0; i < mirror.GetLength(); ++i) {
    if (mirror[i] == 'B') {
      mirror.SetAt(i, 'S');
    } else if (mirror[i] == 'S') {
      mirror.SetAt(i, 'B');
    }
  }
  key += ratios + expiries + types + strikes;
  key += sides < mirror ? sides + mirror : mirror + sides;
  return key;
}

bool LegsMatchType(const SSpread& spread, const LegQuoteLookup& quotes) {
  // The spread's own side counts here, not the one its type implies; anything but 'B' is tested as
  // a sell.
  const bool buy = spread.side == 'B';
  const QuotedLegs legs = QuoteLegs(spread, quotes);
  switch (SpreadShape(spread.type)) {
    case ESpreadShape::kCalendar:
      return MatchCalendar(legs, buy);
    case ESpreadShape::kRatio:
      return MatchRatio(legs, buy);
    case ESpreadShape::kButterfly:
      return MatchButterfly(legs, buy);
    case ESpreadShape::kCollar:
      return MatchCollar(legs, buy);
    case ESpreadShape::kCondor:
      return MatchCondor(legs, buy);
    case ESpreadShape::kCoveredCall:
      return MatchCoveredCall(legs, buy);
    case ESpreadShape::kDiagonal:
      return MatchDiagonal(legs, buy);
    case ESpreadShape::kIronCondor:
      return MatchIronCondor(legs);
    case ESpreadShape::kStraddle:
      return MatchStraddle(legs, buy);
    case ESpreadShape::kStrangle:
      return MatchStrangle(legs, buy);
    case ESpreadShape::kVertical:
      return MatchVertical(legs, buy);
    // Custom spreads and unknown types have no rule, so any legs pass.
    case ESpreadShape::kCustom:
    case ESpreadShape::kNone:
      return true;
  }
  return true;
}

// The tilde is refused whatever the delimiter, since it ends a record in the text form.
bool SpreadTextFits(const CString& text, char delimiter) {
  return text.Find(delimiter) < 0 && text.Find('~') < 0;
}

// Seventeen fields, spread and leg together on each line, in the positions ParseLine reads. Too
// long a line gives an empty text, which the callers take as a refusal.
CString CLegInfo::FormatLine(char d) const {
  CString text;
  text.Format("%d%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%d%c%s%c%d%c%d%c%d%c", spreadNumber,
              d, name, d, CharText(spreadSide), d, underlying, d, account, d, destination, d, tif,
              d, price, d, orderType, d, auxPrice, d, CharText(legSide), d, CharText(legOpenClose),
              d, legRatio, d, legSymbol, d, legKind, d, quantity, d, type, d);
  return text.GetLength() > kMaxRecordChars ? CString() : text;
}

// The text form has no spread number or side: the side is found again from the type, and the tilde
// ends the record.
CString CLegInfo::FormatRecord(char d) const {
  CString text;
  text.Format("%d%c%s%c%s%c%d%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%s%c%d%c%s%c%d%c~", type, d, name, d,
              underlying, d, quantity, d, account, d, destination, d, tif, d, price, d, orderType,
              d, auxPrice, d, CharText(legSide), d, CharText(legOpenClose), d, legRatio, d,
              legSymbol, d, legKind, d);
  return text.GetLength() > kMaxRecordChars ? CString() : text;
}

void CLegInfo::ReadOrderAndLeg(const std::vector<CString>& f) {
  // Both forms keep the order's fields and the leg's in the same places.
  account = TextField(f, 4);
  destination = TextField(f, 5);
  tif = TextField(f, 6);
  price = TextField(f, 7);
  orderType = TextField(f, 8);
  auxPrice = TextField(f, 9);
  legSide = CharField(f, 10);
  legOpenClose = CharField(f, 11);
  legRatio = NumberField(f, 12);
  legSymbol = TextField(f, 13);
  legKind = NumberField(f, 14);
}

void CLegInfo::ParseLine(const CString& text, char d) {
  const std::vector<CString> f = SplitFields(text, d);
  spreadNumber = NumberField(f, 0);
  name = TextField(f, 1);
  spreadSide = CharField(f, 2);
  underlying = TextField(f, 3);
  ReadOrderAndLeg(f);
  quantity = NumberField(f, 15);
  type = NumberField(f, 16);
  // A line too short to hold a quantity gets 1, and one without a type becomes a custom spread on
  // its recorded side; the side must have been read before this.
  if (quantity <= 0) quantity = 1;
  if (type <= 0) type = IsBuyOrder(spreadSide) ? spread_type::kCustomBuy : spread_type::kCustomSell;
  MarkOptionSymbol(*this);
}

// A missing type is not replaced here, unlike in ParseLine: a type of 0 is how ParseSpreadListText
// knows a leg's record.
void CLegInfo::ParseRecord(const CString& text, char d) {
  const std::vector<CString> f = SplitFields(text, d);
  type = NumberField(f, 0);
  name = TextField(f, 1);
  underlying = TextField(f, 2);
  quantity = NumberField(f, 3);
  ReadOrderAndLeg(f);
  MarkOptionSymbol(*this);
}

bool FormatSpreadListLines(const std::vector<SSpread>& spreads, char d, std::vector<CString>& lines,
                           CString* refused) {
  int number = 0;
  for (const SSpread& s : spreads) {
    // Numbers count positions, including spreads without legs, which write no line: if the second
    // of three is empty, the file has numbers 1 and 3.
    ++number;
    if (s.legs.empty()) continue;
    CLegInfo info;
    info.spreadNumber = number;
    FillSpreadFields(s, info);
    for (const SSpreadLeg& leg : s.legs) {
      // The spread's fields stay in `info` from leg to leg and only the leg's are replaced, so
      // each line repeats the whole order.
      FillLegFields(leg, info);
      const CString line = SpreadTextsFit(s, d) ? info.FormatLine(d) : CString();
      if (line.IsEmpty()) {
        if (refused) *refused = s.name;
        // One spread that cannot be written fails the whole list; lines of earlier spreads are
        // already in `lines` then.
        return false;
      }
      lines.push_back(line);
    }
  }
  return true;
}

SSpreadListRead ParseSpreadListLines(const std::vector<CString>& lines, char d) {
  SSpreadListRead read;
  int previous = 0;
  SSpread* current = nullptr;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    if (line.GetLength() > CLegInfo::kMaxLineChars) {
      ++read.skipped;
      continue;
    }
    CLegInfo info;
    info.ParseLine(line, d);
    // A change of number starts a spread, so its lines must stand together; a number that returns
    // later starts another one. Lines numbered 0 before the first spread belong to none and are
    // dropped.
    if (info.spreadNumber != previous) {
      previous = info.spreadNumber;
      if (static_cast<int>(read.spreads.size()) >= kMaxSpreads) {
        read.cut = true;
        break;
      }
      read.spreads.push_back(SpreadOf(info));
      // Taken again after each push, since the vector may have moved its spreads.
      current = &read.spreads.back();
    }
    if (current) AddLegOf(info, *current);
  }
  return read;
}

// Each spread is one record of its own followed by one per leg. Unlike the file form, a spread
// that cannot be written is left out and the others still go.
CString FormatSpreadListText(const std::vector<SSpread>& spreads, char d) {
  CString text;
  for (const SSpread& s : spreads) {
    if (!SpreadTextsFit(s, d)) continue;
    CLegInfo info;
    FillSpreadFields(s, info);
    CString records = info.FormatRecord(d);
    bool whole = !records.IsEmpty();
    for (const SSpreadLeg& leg : s.legs) {
      // A new record for each leg, without the spread's type: a type above 0 would make the reader
      // start another spread.
      CLegInfo legInfo;
      FillLegFields(leg, legInfo);
      const CString record = legInfo.FormatRecord(d);
      whole = whole && !record.IsEmpty();
      records += record;
    }
    // A record too long to read back leaves its whole spread out, never half of it.
    if (whole) text += records;
  }
  return text;
}

SSpreadListRead ParseSpreadListText(const CString& text, char d) {
  SSpreadListRead read;
  SSpread* current = nullptr;
  // The text is cut at tildes first and each piece at the delimiter after that. Legs ahead of any
  // spread record are ignored.
  for (const CString& piece : SplitFields(text, '~')) {
    if (piece.IsEmpty()) continue;
    if (piece.GetLength() > CLegInfo::kMaxRecordChars) {
      ++read.skipped;
      continue;
    }
    CLegInfo info;
    info.ParseRecord(piece, d);
    if (info.type > 0) {
      if (static_cast<int>(read.spreads.size()) >= kMaxSpreads) {
        read.cut = true;
        break;
      }
      read.spreads.push_back(SpreadOf(info));
      current = &read.spreads.back();
    } else if (current) {
      AddLegOf(info, *current);
    }
  }
  return read;
}

bool WriteSpreadListFile(const char* path, const std::vector<SSpread>& spreads, char d,
                         CString* error) {
  std::vector<CString> lines;
  CString refused;
  // All lines are made before the writer exists, so a refused spread stops the save before any
  // writing begins.
  if (!FormatSpreadListLines(spreads, d, lines, &refused)) {
    if (error) *error = "the spread \"" + refused + "\" cannot be written as a list record";
    return false;
  }
  Utf16TextWriter writer(path);
  for (const CString& line : lines) writer.WriteLine(line.Str());
  if (!writer.Commit()) {
    if (error) *error = writer.GetError();
    return false;
  }
  return true;
}

bool ReadSpreadListFile(const char* path, char d, SSpreadListRead& read, CString* error) {
  std::vector<CString> lines;
  // On failure `read` keeps what it had. Success may still mean lines left out, which `skipped`
  // and `cut` report.
  if (!ReadUtf16TextFile(path, lines, error)) return false;
  read = ParseSpreadListLines(lines, d);
  return true;
}

SPriceLimitCheck CheckSpreadPriceLimits(double limit, double bid, double ask, double aboveAsk,
                                        bool askPercent, double belowBid, bool bidPercent) {
  SPriceLimitCheck check;
  // Spread prices can be negative, so the percentage is taken of the absolute price and the margin
  // keeps its sign. An ask of 2.00 with 10 percent allows up to 2.20, and a limit of 2.25 is
  // reported with 2.20 as its bound.
  const double above = askPercent ? std::fabs(ask / 100) * aboveAsk : aboveAsk;
  if (limit - ask - above > 1e-10) {
    check.result = SPriceLimitCheck::kAboveAsk;
    check.bound = ask + above;
    return check;
  }
  const double below = bidPercent ? std::fabs(bid / 100) * belowBid : belowBid;
  // The bid side mirrors this: a bid of -1.00 with 10 percent allows down to -1.10. The tolerance
  // lets a limit right on the bound pass despite rounding.
  if ((bid - below) - limit > 1e-10) {
    check.result = SPriceLimitCheck::kBelowBid;
    check.bound = bid - below;
  }
  return check;
}
