/*
 * Rebuilds a quote's tick word field by field, clearing each field's bits before setting them so
 * that bits 11-15 pass through untouched.
 */
#include "msglib/core/QuoteTickWord.h"

namespace {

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
    // Slot i owns bits 2i and 2i+1: a bid tick of '-' (i = 1, code 3) clears bits 2-3 and sets
    // 0x0C.
    if (bits >= 0) w = (w & ~(3u << (2 * i))) | (static_cast<unsigned>(bits) << (2 * i));
  }
  w = (w & ~(3u << 6)) | (TradeIndicatorBits(ticks.TradeIndicator) << 6);
  // ASCII digits hold their value in the low bits, so '5' (0x35) & 7 gives 5.
  w = (w & ~(7u << 8)) | ((static_cast<unsigned>(ticks.TradeVsQuote) & 7u) << 8);
  return static_cast<WORD>(w);
}
