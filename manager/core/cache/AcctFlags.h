#pragma once
// The bits of an account record's flag words that the position holders read (counted from 0,
// the least significant).

namespace AcctFlags {
// Flags.
constexpr unsigned kMarginMode = 1u << 14;
constexpr unsigned kRealCountsForBp = 1u << 16;
constexpr unsigned kUnrealCountsForBp = 1u << 17;
constexpr unsigned kMaxLossCheck = 1u << 18;
constexpr unsigned kMaxLossOnTotal = 1u << 19;
constexpr unsigned kMinBalCheck = 1u << 23;
constexpr unsigned kMinBalWithUnreal = 1u << 24;
constexpr unsigned kDayTradingBp = 1u << 30;
// Flags2.
constexpr unsigned kLossFromMaxProfit = 1u << 19;
constexpr unsigned kMaxProfitOnTotal = 1u << 20;
// Flags3.
constexpr unsigned kAddMarginRelease = 1u << 6;
constexpr unsigned kFloatingBp = 1u << 8;
constexpr unsigned kLossInPercent = 1u << 10;
constexpr unsigned kLiteLossInPercent = 1u << 13;
constexpr unsigned kLiteLayout = 1u << 14;
constexpr unsigned kPositionRqstTypeB = 1u << 15;
constexpr unsigned kEquityIsMaintExcess = 1u << 27;

inline bool Has(int word, unsigned bit) { return (static_cast<unsigned>(word) & bit) != 0; }

// The account's loss limit is a percent of its equity rather than an amount: the lite layout
// keeps a bit of its own for it.
inline bool IsMaxLossInPercent(int flags3) {
  return Has(flags3, kLiteLayout) ? Has(flags3, kLiteLossInPercent) : Has(flags3, kLossInPercent);
}
}  // namespace AcctFlags
