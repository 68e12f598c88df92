#pragma once
// Symbols between the system's forms (what Rudorar asks for) and the feed's. Requests convert
// one way by rules; replies go back through the symbol cache the requests fill (CFeedContext),
// with ReversePlain for symbols nobody asked for.

#include <map>

#include "platform/base/String.h"

using SuffixMap = std::map<CString, CString>;

// The international market suffixes and their feed forms (".LN" is "-LON").
const SuffixMap& DefaultSuffixMap();

// "BP.LN": longer than 3 characters, a "." third from the end and two upper-case letters after.
bool IsInternational(const CString& sym);
// "EUR/USD" (the symbol cut at its first "@"): 7 characters, "/" at 3, no lower-case letter.
bool IsForex(const CString& sym);
// "ESZ3", or "CLZ13.LN" when international (the symbol cut at its first "@").
bool IsFutures(const CString& sym);

struct SMarketSplit {
  CString base;
  char letter = '*';  // '*': no split
  bool split = false;
};
// "IBM.N" is IBM on market N; "XYZ.A.LN" is XYZ.LN on market A.
SMarketSplit MarketSplit(const CString& sym);
CString MarketJoin(char letter, const CString& base);

// True when the date is a standard monthly expiration: a Thursday from the 14th to the 20th or
// a Saturday from the 16th to the 22nd.
bool IsMonthlyExpiration(int year, int month, int day);

CString SuffixToFeed(const CString& sym, const SuffixMap& suffixes);
// "IBM 130920C145000" is "O:IBM 13I145.00D20"; a symbol that is not of that form stays.
CString OptionToFeed(const CString& sym);
CString ForexToFeed(const CString& sym);
CString FuturesToFeed(const CString& sym);
CString PlainToFeed(const CString& sym);
CString ReversePlain(const CString& feedSym);

// The instrument letter of a system symbol: 'O', 'X', 'F', else 'E' (first variant) or 'S'
// (second).
char InstrumentLetter(const CString& sym, bool secondVariant);

struct SQuoteSymbols {
  CString feed;
  CString system;
};
// A symbol of a quote request: `instrument` the request's, `chain` for a chain request.
SQuoteSymbols TranslateQuoteSymbol(const CString& received, char instrument, bool chain,
                                   const SuffixMap& suffixes);
// The feed symbol of a chart request's symbol cut at its first "@".
CString TranslateChartSymbol(const CString& sym, char instrument, char exchange,
                             const SuffixMap& suffixes);
CString TranslateHeadlineSymbol(const CString& sym, const SuffixMap& suffixes);
CString TranslateBookSymbol(const CString& sym, const SuffixMap& suffixes);
