#pragma once
// The stock watch's column catalogue: 61 data columns by id and the empty filler (61), each
// with its header, alignment and default width (0: hidden until the user shows it).

#include "platform/base/String.h"

enum class SwAlign { Left, Center, Right };

struct SSwColumn {
  // The header's text in the language pack, or a text of its own (resource 0).
  unsigned header;
  const char* literal;
  SwAlign align;
  int defaultWidth;
};

namespace swcol {
constexpr int kSymbol = 0;
constexpr int kLast = 1;
constexpr int kNetChange = 2;
constexpr int kNetChangePct = 3;
constexpr int kBid = 4;
constexpr int kAsk = 5;
constexpr int kSizes = 6;
constexpr int kVolume = 7;
constexpr int kHigh = 8;
constexpr int kLow = 9;
constexpr int kOpen = 10;
constexpr int kLastSize = 11;
constexpr int kStatus = 12;
constexpr int kLastTime = 13;
constexpr int kLastTicks = 14;
constexpr int kBidAskTicks = 15;
constexpr int kClose = 16;
constexpr int kAlertQty = 17;
constexpr int kAvgVolume = 18;
constexpr int kSpread = 19;
constexpr int kChange2 = 20;
constexpr int kChange2Pct = 21;
constexpr int kLowerLimit = 22;
constexpr int kUpperLimit = 23;
constexpr int kBidSize = 24;
constexpr int kAskSize = 25;
constexpr int kPosition = 26;
constexpr int kRealized = 27;
constexpr int kUnrealized = 28;
constexpr int kTotalPnl = 29;
constexpr int kPnlPerShare = 30;
constexpr int kRefPrice1 = 31;
constexpr int kQuoteText = 35;
constexpr int kRangePercent = 36;
constexpr int kRefPrice2 = 37;
constexpr int kRefPrice3 = 38;
constexpr int kNetValue = 48;
constexpr int kExposure = 49;
constexpr int kGrossValue = 56;
constexpr int kUnderlying = 57;
constexpr int kRefPrice4 = 58;
constexpr int kExpiry = 59;
constexpr int kQuoteNumber = 60;
constexpr int kFiller = 61;
constexpr int kCount = 62;
}  // namespace swcol

const SSwColumn& SwColumn(int id);
CString SwColumnHeader(int id);
