#pragma once
// The options chain's data: the underlying's row, one row per option, and the chain lines that
// pair the call and the put of one strike under a header line per expiry. The chain is built
// from the option series reply, opens its first expiries and asks for the strikes around the
// money, attaches the quotes that come back, and prices every shown option by the chosen model
// with the volatility its mode names. Nothing here draws or sends: the window asks for what to
// request or cancel and shows the lines.
//
// Line i of the chain is row i + 1 of the chain grid (row 0 holds the headings).

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "guilib/ColumnLook.h"
#include "manager/core/cache/OptionCalc.h"
#include "manager/quotes/SwRow.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

class CFormatting;
class CItemInfo;
class CPositionItemEx;
class CQuoteInfo;
class CQuoteItem;

// Where an option's volatility comes from (the volatility file's keywords SVR, IMP, ATM, or a
// number).
enum ChainVolMode : int { kVolUnderlying = 0, kVolImplied = 1, kVolAtMoney = 2, kVolFixed = 3 };

// One option of the chain, or its underlying: the quote window row with the model values.
class COcRow : public CSwRow {
 public:
  SOptionGreeks greeks;
  double theoValue = 0;
  double impliedVol = 0;  // as the search returned it, failures included
  double volUsed = 0;
  int volMode = kVolUnderlying;
  // The model values are numbers to show: the option was priced with inputs the formulas take.
  bool valuesShown = false;
  // The implied volatility is one: a failed or empty search shows nothing.
  bool HasImpliedVol() const { return valuesShown && impliedVol > 0; }
};

struct SChainLine {
  bool header = false;
  bool expanded = false;  // a header's group is open
  bool shown = false;     // the grid shows the line (its height is above 0)
  COcRow* call = nullptr;
  COcRow* put = nullptr;
  double strike = 0;
  CString expiry;      // YYYYMMDD
  CString headerText;  // a header's expiry text as the series gave it
  int expiryKind = -1;
};

struct SChainSettings {
  int strikes = 5;   // strikes asked for above and below the money; negative: all
  int expanded = 1;  // expiries opened when a chain loads; negative: all
  double spotDelta = 0.03;
  bool showZeroBids = true;
  bool miniOptions = true;
  bool jumboOptions = true;
  bool finiteHilite = false;
  int hiliteDuration = 0;
  bool symRoot = false;
  bool showInTheMoney = false;
  bool hiliteLast = false;
  bool hiliteBidAsk = true;
  // 1 coloured background in a coloured frame, 2 coloured background, 3 coloured text.
  int hiliteStyle = 3;
};

// What the chain needs of the station; each may be left unset in a test that does not reach it.
struct SChainServices {
  // The cache's quote record filed under a symbol (joined with its class letter).
  std::function<CQuoteInfo*(const CString& key)> findQuote;
  // A symbol joined with its class letter ('*' or 0: none).
  std::function<CString(const CString& sym, char letter)> joinClass;
  // The root of an option's symbol (joined with its class letter): its text before a blank,
  // else the part before its market letter less the three letters of the series.
  std::function<CString(const CString& sym)> root;
  std::function<bool(const CString& date)> isDate;
  // The yearly rate of a "YYYYMM" month.
  std::function<double(const CString& month)> rateOfMonth;
  // The cache's position totals of a symbol over all accounts ("SYM-E", "SYM-O"), or null.
  std::function<CItemInfo*(const CString& key)> findHolder;
  // The position of a symbol in one account, or null.
  std::function<CPositionItemEx*(const CString& sym, const CString& acct, char instrument)>
      findPosition;
};

// The option fields the series carries without a name of their own on the record.
int OptionOpenInterest(const CQuoteInfo& record);
int OptionExpiryKind(const CQuoteInfo& record);

class COcChain {
 public:
  explicit COcChain(SChainServices services);
  COcChain(const COcChain&) = delete;
  COcChain& operator=(const COcChain&) = delete;

  SChainSettings& Settings() { return m_settings; }
  const SChainSettings& Settings() const { return m_settings; }
  COcRow& Underlying() { return m_underlying; }
  const COcRow& Underlying() const { return m_underlying; }
  const std::vector<SChainLine>& Lines() const { return m_lines; }
  SChainLine& Line(std::size_t index) { return m_lines[index]; }
  COcRow* FindRow(const CString& sym) const;
  // The chain shows the option of quote record `key`: its quote is attached to its line.
  bool Shows(const CString& key) const;
  std::size_t RowCount() const { return m_rows.size(); }
  const CString& Today() const { return m_today; }
  OrvTime BaseTime() const { return m_baseTime; }
  void SetToday(OrvTime now);
  double SpotReference() const { return m_spotReference; }
  void SetSpotReference(double spot) { m_spotReference = spot; }

  // Every line and option row goes; the underlying row stays.
  void Clear();

  // ---- Building from the series
  // The series reply's items: a row for each option the cache holds that has not expired, one
  // line a strike key (root, expiry, strike to 4 decimals); a key with more than two options
  // makes none. The lines are appended behind any built before.
  void TakeSeries(const std::vector<const CQuoteItem*>& items);
  // Sorts by expiry and strike, puts a header above each expiry, opens the first "Expanded"
  // groups and gives the wire symbols to ask for (those of the strikes around the money).
  std::vector<CString> FinishBuild();
  // The wire symbols of the group under `header`: from the first strike at or above the
  // underlying's last price, "Strikes" lines up and down (every line with `all`).
  std::vector<CString> StrikeSymbols(std::size_t header, bool all) const;
  // Opens or closes a group; opening gives the symbols to ask for, closing those to cancel
  // (its lines hidden, their quotes detached).
  std::vector<CString> ToggleExpiry(std::size_t header);
  std::vector<CString> CollapseExpiry(std::size_t header);
  // The header of the group `line` stands in (itself when it is a header); npos for none.
  std::size_t HeaderOf(std::size_t line) const;
  // The group closed and opened again: `cancels` gets what it showed, the result is what to
  // ask for, every strike with `all`, else "Strikes" of them around the money.
  std::vector<CString> ReopenExpiry(std::size_t header, bool all, std::vector<CString>& cancels);
  // Every option's quote detached and its wire symbol, to cancel them all.
  std::vector<CString> DetachAll();

  // Each header takes the expiry kind of its group's topmost quoted call that has one (kind
  // above 0); a group without such a call keeps its kind.
  void RefreshExpiryHeaders();

  // ---- Quotes
  // An option-quotes reply's item: its record attached to the first line that holds it, and
  // the line shown. False when no line holds it.
  bool AttachQuote(const CString& sym, const CQuoteRef& record);
  // After the option-quotes reply with "ShowZeroBids" off: options without a bid are
  // detached, their lines hidden when both sides went; the wire symbols to cancel.
  std::vector<CString> DropZeroBids();
  // Links each quoted row without a position to its symbol's position in the chosen account,
  // or to its totals over all accounts when none is chosen; the grid rows (0 for the
  // underlying) whose link appeared.
  std::vector<int> LinkPositions();
  // The account whose positions the rows show (empty: all accounts); every link is found anew.
  void SelectAccount(const CString& account);
  const CString& SelectedAccount() const { return m_account; }
  // Every row forgets its position links (the cache's positions were reset).
  void ForgetPositions();
  // A trade of the underlying: true when the last price moved by "SpotDelta" from the price
  // the values were computed at (the spot reference follows it then).
  bool TakeUnderlyingTrade(double last);

  // ---- Model values
  // Prices every shown option with the model (0 Black-Scholes, 1 trees, else none), the
  // at-the-money options first in each expiry.
  void RecalcAllModels(OrvTime now, int model, int steps);
  // The passes of RecalcAllModels so far.
  int RecalcCount() const { return m_recalcCount; }
  // The line of a group's at-the-money call (the strike nearest the underlying's last price,
  // the lower on a tie), or -1.
  int FindAtmLine(std::size_t header) const;
  // The implied volatilities of the call and of the put nearest the money in the group.
  void AtmImpliedVolatilities(std::size_t header, double& call, double& put) const;
  // One option priced; false when nothing could be (no quote, a bad expiry, no model).
  bool PriceRow(COcRow& row, bool call, int model, int steps);

  static bool IsMiniOption(const COcRow& row);
  static bool IsJumboOption(const COcRow& row);
  bool PassesSizeFilter(const COcRow& row) const;
  // The wire symbol of an option row ("XYZ 261218C00100000@O").
  static CString WireSymbol(const COcRow& row);
  // The last line of the group under `header` (itself when the group is empty).
  std::size_t GroupEnd(std::size_t header) const;

 private:
  void BuildHeaders();
  void RenumberRows();

  SChainServices m_services;
  SChainSettings m_settings;
  COcRow m_underlying;
  std::vector<std::unique_ptr<COcRow>> m_owned;
  std::unordered_map<CString, COcRow*> m_rows;
  std::vector<SChainLine> m_lines;
  OrvTime m_baseTime = 0;
  CString m_today;
  double m_spotReference = 0;
  CString m_account;
  int m_recalcCount = 0;
  // Whole days from the base time to each date priced with since it was taken.
  std::unordered_map<CString, int> m_daysTo;
};

// How the chain's cells write their numbers.
struct SChainTextFormat {
  const CFormatting* formatting = nullptr;  // the station's; null formats plainly
  int precision = 2;
  bool minPrecision = false;
  bool showLastTick = false;
  bool sizeHundreds = false;
  bool symRoot = false;
};

// The chain cells' column ids on one side (the put's are 100 more), and the strike column's.
namespace chain_col {
enum : int {
  kSymbol = 0,
  kLast = 1,
  kLastSize = 2,
  kBidSize = 3,
  kBid = 4,
  kAsk = 5,
  kAskSize = 6,
  kVolume = 7,
  kOpenInterest = 8,
  kLastMarket = 9,
  kBidMarket = 10,
  kPosition = 11,
  kDelta = 12,
  kGamma = 13,
  kTheta = 14,
  kVega = 15,
  kRho = 16,
  kTheo = 17,
  kImpliedVol = 18,
  kVolUsed = 19,
  kPosDelta = 20,
  kClose = 21,
  kNetChange = 22,
  kHigh = 23,
  kLow = 24,
  kUnderlyingVol = 25,
  kPosGamma = 26,
  kContractSize = 27,
  kMultiplier = 28,
  kPosTheta = 29,
  kSideCount = 30,
  kPutBase = 100,
  kDescription = 99,
};
}  // namespace chain_col

// A chain-grid column dragged from grid position `from` to the divider before position `to`:
// the side it stays on (0 calls, 1 puts) and its place before and after within that side. The
// strike column between the sides does not move, a call column stops at the last call place and
// a put column at the first put place. False when nothing moves.
struct SChainColumnMove {
  int side = 0;
  int from = 0;
  int place = 0;
};
bool PlaceChainColumn(int from, int to, SChainColumnMove& move);

// The position a row shows (its account's, or the totals over all accounts), and whether it
// has one.
bool ChainRowPosition(const COcRow& row, int& position);

// A greek of the row's position (column kPosDelta, kPosGamma or kPosTheta): the option's greek
// times the contracts held times the contract's multiplier (its shares per contract when the
// feed gives no multiplier), so the figure reads in shares of the underlying like the level-1
// line's sums. False while the row has no position or no model values.
bool ChainPositionGreek(const COcRow& row, int id, double& value);

// The text of an option cell by its column id (0-29 on either side); empty where the row has
// no quote, where the column needs a market permission the row lacks, and for a model value
// that is no number. At most kChainCellChars characters.
constexpr int kChainCellChars = 49;
CString ChainCellText(const COcRow& row, const COcRow& underlying, int column,
                      const SChainTextFormat& format);
// The colours an option cell's look is made of.
struct SChainPalette {
  COLORREF text = RGB(230, 230, 230);
  COLORREF pos = RGB(64, 255, 64);
  COLORREF neg = RGB(255, 72, 72);
  COLORREF accent = RGB(88, 184, 254);  // positive positions stand out from the light text
  COLORREF inTheMoney = RGB(0, 64, 0);
  COLORREF unknown = RGB(255, 128, 0);
};

// One drawing's colours of an option cell; `framed` asks for a frame around it.
using SChainCellLook = SCellLook;

// The look of the option cell `column` (0-29 calls, 100-129 puts) of `side` (null: none) on a
// line striped `stripe`: in-the-money background, then what the column changes (tick highlights
// by style, sign colours).
SChainCellLook ChainCellLook(const COcRow* side, const COcRow& underlying, int column,
                             const SChainSettings& settings, const SChainPalette& palette,
                             COLORREF stripe);

// The level-1 line's column ids.
namespace chain_l1 {
enum : int {
  kLast = 0,
  kLastSize = 1,
  kChange = 2,
  kBid = 3,
  kAsk = 4,
  kBidSize = 5,
  kAskSize = 6,
  kHigh = 7,
  kLow = 8,
  kVolume = 9,
  kPosition = 10,
  kRealized = 11,
  kUnrealized = 12,
  kTotalPnl = 13,
  kDividend1 = 14,
  kDividend4 = 17,
  kContractSize = 18,
  kSumDelta = 19,
  kSumGamma = 20,
  kSumTheta = 21,
  kCount = 22,
};
}  // namespace chain_l1

// The text of the level-1 line's cell `column`; empty before the underlying's quote.
// `greekSums` are the delta, gamma and theta of the positions in the underlying's options.
CString ChainLevelOneText(const COcRow& underlying, int column, const SChainTextFormat& format,
                          const double (&greekSums)[3]);
// The text colour of the level-1 line's cell `column`: the change, the profits and the tick of
// the bid or ask by their sign, the position held long in the accent colour.
COLORREF ChainLevelOneLook(const COcRow& underlying, int column, const SChainPalette& palette);

// The strike as the strike column shows it: 12.125, 150.00.
CString ChainStrikeText(double strike);
// " W" for a weekly expiry and the like (kinds 1 to 8), empty for the others.
CString ExpiryKindSuffix(int kind);
