#pragma once
// The 16-bit tick word of the quote message and the quote records: last, bid and ask ticks in bits
// 0-5, the trade indicator in bits 6-7, the trade-versus-quote digit in bits 8-10; bits 11-15
// travel as stored.

#include "platform/base/Types.h"

struct CQuoteTicks {
  char LastTick = '?';
  char BidTick = '?';
  char AskTick = '?';
  char TradeIndicator = 0;  // 'A', 'B' or 'X'
  char TradeVsQuote = '0';  // '0' unknown, '1' below the bid ... '5' above the ask
};

// `word` brought up to date from the ticks: a tick character it does not know leaves its two
// bits as they were; an unknown trade indicator clears bits 6-7.
WORD OrvUpdateTickWord(WORD word, const CQuoteTicks& ticks);
// The ticks a received word stands for; a trade indicator of 0 leaves the one held. Inline: every
// received quote reads one, and the call cost a third of its body.
inline void OrvReadTickWord(WORD word, CQuoteTicks& ticks) {
  static constexpr char kTickChars[] = {'?', '*', 'U', 'D'};
  static constexpr char kTradeIndicators[] = {0, 'B', 'A', 'X'};
  ticks.LastTick = kTickChars[word & 3];
  ticks.BidTick = kTickChars[(word >> 2) & 3];
  ticks.AskTick = kTickChars[(word >> 4) & 3];
  if (unsigned indicator = (word >> 6) & 3) ticks.TradeIndicator = kTradeIndicators[indicator];
  ticks.TradeVsQuote = static_cast<char>('0' + ((word >> 8) & 7));
}
