#include "msglib/core/QuoteTickWord.h"

namespace {

constexpr char kTickChars[] = {'?', '*', 'U', 'D'};
constexpr char kTradeIndicators[] = {0, 'B', 'A', 'X'};

int TickBits(char tick) {
  switch (tick) {
    case '?':
      return 0;
    case '*':
      return 1;
    case '+':
    case 'U':
      return 2;
    case '-':
    case 'D':
      return 3;
    default:
      return -1;
  }
}

unsigned TradeIndicatorBits(char indicator) {
  switch (indicator) {
    case 'B':
      return 1;
    case 'A':
      return 2;
    case 'X':
      return 3;
    default:
      return 0;
  }
}

}  // namespace

WORD OrvUpdateTickWord(WORD word, const CQuoteTicks& ticks) {
  unsigned w = word;
  const char each[] = {ticks.LastTick, ticks.BidTick, ticks.AskTick};
  for (unsigned i = 0; i < 3; ++i) {
    int bits = TickBits(each[i]);
    if (bits >= 0) w = (w & ~(3u << (2 * i))) | (static_cast<unsigned>(bits) << (2 * i));
  }
  w = (w & ~(3u << 6)) | (TradeIndicatorBits(ticks.TradeIndicator) << 6);
  w = (w & ~(7u << 8)) | ((static_cast<unsigned>(ticks.TradeVsQuote) & 7u) << 8);
  return static_cast<WORD>(w);
}

void OrvReadTickWord(WORD word, CQuoteTicks& ticks) {
  ticks.LastTick = kTickChars[word & 3];
  ticks.BidTick = kTickChars[(word >> 2) & 3];
  ticks.AskTick = kTickChars[(word >> 4) & 3];
  if (unsigned indicator = (word >> 6) & 3) ticks.TradeIndicator = kTradeIndicators[indicator];
  ticks.TradeVsQuote = static_cast<char>('0' + ((word >> 8) & 7));
}
