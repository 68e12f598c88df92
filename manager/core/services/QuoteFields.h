#pragma once
// Which quote-item fields carry the values the session services name by meaning. Kept in one
// place so that the services and the cache agree on them.

#include "msglib/marketdata/QuoteItem.h"
#include "platform/base/String.h"

// The quote type letter the cache keeps per symbol ('T' marks a record that is no stock).
inline char QuoteTypeOf(const CQuoteItem& q) { return q.QuoteKind; }
// The exchange text of the record ("*" or empty when it names none).
inline const CString& ExchangeTextOf(const CQuoteItem& q) { return q.TextS4; }
// The alternate market letter.
inline char AltMarketLetterOf(const CQuoteItem& q) { return q.CharC1; }
// The currency the symbol is quoted in; empty when the record does not say.
inline const CString& CurrencyOf(const CQuoteItem& q) { return q.TextS3; }
// News waits for the symbol: bit 7 of the first status byte, as in a market-status message.
inline bool HasNewsOf(const CQuoteItem& q) { return (q.Status[0] & 0x80) != 0; }
