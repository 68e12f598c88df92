#pragma once
// What the two risk lists show, decided apart from their windows so that each rule is one
// function: the options risk rows (one per underlying and account, pointing at the cache's
// underlying holder and at the underlying's quote record) and the group risk rows (one per master
// group), their cell texts, text colours, sort order, the values a filter condition tests, their
// totals, the colour themes of both windows and the limit levels that colour a group's row.
//
// GUI thread only: rows borrow the cache's holders and groups, and hold the underlyings' quote
// records by handles.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MasterGroup.h"
#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQuoteInfo;
class CSettingsSection;

// A row of a risk list. A blank row is a separator the trader inserts: it owns an empty holder
// (or group) and shows nothing.
struct SRiskRow {
  CItemInfo* holder = nullptr;
  CMasterGroup* group = nullptr;
  // The underlying's quote record, looked up when a cell first needs it and again once the
  // cache let it go (the window does not subscribe it).
  mutable CQuoteRef quote;
  std::unique_ptr<CItemInfo> ownHolder;
  std::unique_ptr<CMasterGroup> ownGroup;
  int listIndex = -1;
  // Passes the filter and is listed.
  bool shown = false;
  // Hidden by the trader (options risk) or not among the chosen groups (group risk).
  bool hidden = false;
  // A row dragged with Alt would drop here: above the row, or below it when it is the last.
  bool dropTarget = false;
  bool dropAfter = false;

  bool IsBlank() const { return ownHolder != nullptr || ownGroup != nullptr; }
  // A row with figures: its holder has an underlying name, or its group a name.
  bool HasData() const {
    return (holder && !holder->UnderlyingName.IsEmpty()) || (group && !group->Name.IsEmpty());
  }
};

// A money amount as both lists write it: grouped by thousands, with two decimals or none, in
// parentheses when negative. An amount that rounds to zero is written as zero, never as a
// negative zero.
CString RiskMoneyText(double amount, bool cents);

// ---- Colours
struct SRiskColours {
  COLORREF first = RGB(0, 0, 64);
  COLORREF second = RGB(0, 0, 0);
  COLORREF grid = RGB(80, 80, 80);
  COLORREF text = RGB(255, 255, 255);
  COLORREF positive = RGB(0, 255, 0);
  COLORREF negative = RGB(255, 96, 96);
  COLORREF longSide = RGB(0, 255, 255);
  COLORREF shortSide = RGB(255, 96, 96);
  COLORREF total = RGB(0, 0, 0);
};
// The settings keys of the nine colours, in the order of SRiskColours.
std::array<COLORREF*, 9> RiskColourFields(SRiskColours& colours);
extern const std::array<const char*, 9> kRiskColourKeys;

// A colour theme of the risk windows: its stored value, its name's text and its colours; the
// custom theme has no preset and keeps the colours it finds.
struct SRiskTheme {
  int value;
  UINT text;
  bool preset;
  SRiskColours colours;
};
inline constexpr int kRiskCustomTheme = 10;
inline constexpr int kRiskDefaultTheme = 9;
inline constexpr int kRiskDarkGreyTheme = 100;
// Every theme in the order the settings dialogs list them; `withDarkGrey` false leaves out the
// theme only the options risk window offers.
std::vector<SRiskTheme> RiskThemes(bool withDarkGrey);
// The theme of a stored value; null for a value no theme has.
const SRiskTheme* FindRiskTheme(int value);

// ---- Options risk
inline constexpr int kOptionsRiskColumns = 13;
enum OptionsRiskColumn : int {
  kOrSymbol = 0,
  kOrAccount = 1,
  kOrDelta = 2,
  kOrRealized = 3,
  kOrUnrealized = 4,
  kOrTotalPnl = 5,
  kOrDayPnl = 6,
  kOrVolatility = 7,
  kOrCheck = 8,
  kOrGamma = 9,
  kOrTheta = 10,
  kOrLast = 11,
  kOrChange = 12,
};

// What the options risk cells read besides the row.
struct SOptionsRiskContext {
  // The quote record of an underlying symbol; empty when there is none.
  std::function<CQuoteRef(const CString& underlying)> findQuote;
  // A last price as the station writes prices, and a number with so many decimals.
  std::function<CString(double)> price;
  std::function<CString(double, int)> number;
  bool showLastTick = false;
  int precision = 2;
  bool minPrecision = false;
  SRiskColours colours;
  // The whole row in one colour: by the net quantity (0) or by the last tick (1).
  bool colorRow = false;
  int colorRowBy = 0;
};

// The row's quote record, looked up once.
const CQuoteInfo* OptionsRiskQuote(const SRiskRow& row, const SOptionsRiskContext& ctx);
// The holder figure a money column shows; 0 for other columns.
double OptionsRiskFigure(const CItemInfo& holder, int id);
// Whether a column of the options risk list can show a sum in the totals row.
bool IsOptionsRiskSummable(int id);
CString OptionsRiskCellText(const SRiskRow& row, int id, const SOptionsRiskContext& ctx);
// The totals row's text: figures only in the summed columns.
CString OptionsRiskTotalText(const CItemInfo& totals, int id, std::span<const int> summed);
COLORREF OptionsRiskTextColour(const SRiskRow& row, int id, const SOptionsRiskContext& ctx);
// -1, 0 or 1 ascending: rows without a holder compare equal, and so do quote columns while
// either row has no quote record yet (the comparison looks none up).
int CompareOptionsRiskRows(const SRiskRow& a, const SRiskRow& b, int id);
// The value a number condition tests: the figure itself, the volatility unscaled, the check
// mark as 1 or 0, the quote figures 0 without a quote record.
double OptionsRiskValue(const SRiskRow& row, int id, const SOptionsRiskContext& ctx);
// Adds a listed row's holder into the totals holder (net quantity and the summable figures).
void AddOptionsRiskTotals(const CItemInfo& holder, CItemInfo& totals);

// ---- Group risk
inline constexpr int kGroupRiskColumns = 19;
enum GroupRiskColumn : int {
  kGrName = 0,
  kGrBpLimit = 1,
  kGrBpUsed = 2,
  kGrBpPeak = 3,
  kGrBpPct = 4,
  kGrRealized = 5,
  kGrVolume = 6,
  kGrOrderLimit = 7,
  kGrTradedLimit = 8,
  kGrTotalLimit = 9,
  kGrOrderValue = 10,
  kGrOrderPeak = 11,
  kGrOrderPct = 12,
  kGrTradedValue = 13,
  kGrTradedPeak = 14,
  kGrTradedPct = 15,
  kGrTotalValue = 16,
  kGrTotalPeak = 17,
  kGrTotalPct = 18,
};

// The three percentages that colour a group's row and which of its four measures are watched.
struct SGroupLevels {
  int initial = 50;
  int warning = 75;
  int critical = 95;
  bool byBuyingPower = false;
  bool byOrders = false;
  bool byTraded = false;
  bool byTotal = false;
};
enum class LimitLevel : unsigned char { kNone, kInitial, kWarning, kCritical };
// One measure: its highest value as a whole percentage of its limit against the levels; none for
// a limit of 0 or a quotient outside a 32-bit integer.
LimitLevel MeasureLevel(double highest, double limit, const SGroupLevels& levels);
// The worst level of the watched measures.
LimitLevel GroupLimitLevel(const CMasterGroup& group, const SGroupLevels& levels);

// The level colours of a group's row: background and text for each level.
struct SGroupLevelColours {
  COLORREF initialBack = RGB(0, 255, 0);
  COLORREF initialText = RGB(0, 0, 0);
  COLORREF warningBack = RGB(255, 255, 0);
  COLORREF warningText = RGB(0, 0, 0);
  COLORREF criticalBack = RGB(255, 0, 0);
  COLORREF criticalText = RGB(255, 255, 255);
};

double GroupRiskValue(const CMasterGroup& group, int id);
bool IsGroupRiskSummable(int id);
CString GroupRiskCellText(const CMasterGroup& group, int id);
CString GroupRiskTotalText(const CMasterGroup& totals, int id, std::span<const int> summed);
int CompareGroupRiskRows(const SRiskRow& a, const SRiskRow& b, int id);
void AddGroupRiskTotals(const CMasterGroup& group, CMasterGroup& totals);

// ---- Column layout, as both windows keep it: "TraderCols" the ids by display position,
// "TraderWidths" the width of each id, "TotalCols" the summed ids up to the first negative.
struct SRiskLayout {
  std::vector<int> order;
  std::vector<int> widths;
  std::vector<int> summed;
};
// `count` columns; a missing or negative width gives `defaultWidth` to the first `shownByDefault`
// ids and hides the others. Positions past the stored order take their own id (or, when that id
// is placed already, the first one not placed).
SRiskLayout ReadRiskLayout(const CSettingsSection& section, int count, int shownByDefault,
                           int defaultWidth);
void WriteRiskLayout(const CSettingsSection& section, const SRiskLayout& layout);
bool IsSummed(std::span<const int> summed, int id);
