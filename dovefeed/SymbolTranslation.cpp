/*
 * Converts symbols between the system's spelling and the feed's by spelling rules alone. The
 * Translate functions serve one request type each: they decide what kind of symbol they hold, then
 * hand it to one of the ToFeed converters. The international test comes first in each of them,
 * because a market suffix needs the suffix map whatever stands before it. MarketSplit and
 * MarketJoin take a market letter out of a symbol and put it back. Apart from the constant default
 * suffix map nothing is kept between calls, and a symbol that fits no rule comes back unchanged.
 */
#include "dovefeed/SymbolTranslation.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/Time.h"

namespace {

// Futures month letters in calendar order, F for January to Z for December.
constexpr const char* kMonthCodes = "FGHJKMNQUVXZ";

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsMonthCode(char c) {
  return c != 0 && std::string_view(kMonthCodes).find(c) != std::string_view::npos;
}

CString CutAtAt(const CString& sym) {
  const int at = sym.Find('@');
  return at < 0 ? sym : sym.Left(at);
}

// CutAtAt without a copy, for the tests every quote of the feed runs.
std::string_view TextBeforeAt(const CString& sym) {
  const std::string_view s = sym.Str();
  return s.substr(0, s.find('@'));
}

bool IsInternationalText(std::string_view s) {
  const std::size_t n = s.size();
  // More than three characters are needed so that something stands before the dot: ".LN" alone
  // does not count.
  return n > 3 && s[n - 3] == '.' && IsUpper(s[n - 2]) && IsUpper(s[n - 1]);
}

// Replaces the first `from` found at index 1 or later by `to`; false when there is none.
bool ReplaceFirstAfterStart(CString& sym, const char* from, const char* to) {
  // The search starts at index 1, so a symbol's first character is never taken for a marker; an
  // empty symbol finds nothing.
  const std::size_t at = sym.Str().find(from, 1);
  if (at == std::string::npos) return false;
  sym.Str().replace(at, std::strlen(from), to);
  return true;
}

}  // namespace

const SuffixMap& DefaultSuffixMap() {
  static const SuffixMap suffixes = {{".TO", "-TC"},  {".TV", "-VC"},  {".BR", "-BSP"},
                                     {".LN", "-LON"}, {".JP", "-TSE"}, {".JS", "-JSE"}};
  return suffixes;
}

bool IsInternational(const CString& sym) { return IsInternationalText(sym.Str()); }

bool IsForex(const CString& sym) {
  const std::string_view s = TextBeforeAt(sym);
  if (s.size() != 7 || s[3] != '/') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only lower-case letters are refused, so digits and other signs pass as well.
    if (i != 3 && IsLower(s[i])) return false;
  }
  return true;
}

bool IsFutures(const CString& sym) {
  const std::string_view s = TextBeforeAt(sym);
  const std::size_t n = s.size();
  if (IsInternationalText(s)) {
    // In "CLZ13.LN" (8 characters) the month code is at 2 and the year digits at 3 and 4. Seven
    // characters at least leave one for the root.
    return n >= 7 && IsMonthCode(s[n - 6]) && IsDigit(s[n - 5]) && IsDigit(s[n - 4]);
  }
  // A plain symbol has a one-digit year: "ESZ3" passes, "ESZ13" does not, since "1" stands where
  // the month code must be.
  return n >= 3 && IsMonthCode(s[n - 2]) && IsDigit(s[n - 1]);
}

SMarketSplit MarketSplit(const CString& sym) {
  const std::string& s = sym.Str();
  const std::size_t n = s.size();
  SMarketSplit result;
  const std::size_t dot = s.rfind('.');
  // Exactly one character must follow the last dot, and something must precede it; symbols
  // starting with "=" are not split here.
  if (dot != std::string::npos && dot + 2 == n && dot != 0 && s[0] != '=') {
    result.base = sym.Left(static_cast<int>(dot));
    result.letter = s[dot + 1];
    result.split = true;
  } else if (IsInternational(sym) && n >= 6 && s[n - 5] == '.') {
    // For "XYZ.A.LN" the dot is at 3: the base is "XYZ" plus ".LN", the letter "A". Six characters
    // at least keep the base's root from being empty.
    result.base = sym.Left(static_cast<int>(n - 5)) + sym.Right(3);
    result.letter = s[n - 4];
    result.split = true;
  } else {
    result.base = sym;
  }
  return result;
}

CString MarketJoin(char letter, const CString& base) {
  // The letter "*" means no particular market, so the base stands alone, as it does for a zero
  // letter.
  if (letter == 0 || letter == '*' || base.IsEmpty()) return base;
  if (IsInternational(base)) {
    // The letter goes before the suffix, which undoes MarketSplit: "XYZ.LN" and "A" give
    // "XYZ.A.LN".
    return base.Left(base.GetLength() - 3) + "." + letter + base.Right(3);
  }
  return base + "." + letter;
}

bool IsMonthlyExpiration(int year, int month, int day) {
  const CTime date(year, month, day, 12, 0, 0);
  // Comparing month and day with what went in refuses dates that roll over, such as February 30.
  if (date.GetTime() == 0 || date.GetMonth() != month || date.GetDay() != day) return false;
  const int weekday = date.GetDayOfWeek();  // 1 Sunday ... 7 Saturday
  return (weekday == 5 && day >= 14 && day <= 20) || (weekday == 7 && day >= 16 && day <= 22);
}

CString SuffixToFeed(const CString& sym, const SuffixMap& suffixes) {
  auto it = suffixes.find(sym.Right(3));
  // Suffixes missing from the map leave the symbol as it is; "BP.LN" becomes "BP-LON".
  if (sym.GetLength() < 3 || it == suffixes.end()) return sym;
  CString converted = sym;
  converted.Replace(it->first, it->second);
  return converted;
}

CString OptionToFeed(const CString& sym) {
  char root[256];
  int year = 0;
  int month = 0;
  int day = 0;
  char putCall = 0;
  long long strike = 0;
  int used = 0;
  // All six values must be read, and %n must land on the symbol's end, so trailing text makes it
  // no option. The count excludes %n itself.
  if (sym.GetLength() >= static_cast<int>(sizeof root) ||
      std::sscanf(sym.GetString(), "%255s %2d%2d%2d%c%lld%n", root, &year, &month, &day, &putCall,
                  &strike, &used) != 6 ||
      used != sym.GetLength() || (putCall != 'C' && putCall != 'P')) {
    return sym;
  }
  char letter = '?';
  // Calls use A to L and puts M to X: a September call is "I", a September put "U". A month
  // outside 1 to 12 keeps "?".
  if (month >= 1 && month <= 12)
    letter = static_cast<char>((putCall == 'C' ? 'A' : 'M') + month - 1);
  CString converted;
  // The strike comes in thousandths, so 145000 prints as 145.00. Only dates other than the monthly
  // expiration carry their day: 130921 (a Saturday) gives "13I145.00", 130920 gives
  // "13I145.00D20".
  if (IsMonthlyExpiration(2000 + year, month, day)) {
    converted.Format("O:%s %02d%c%.2lf", root, year, letter, strike / 1000.0);
  } else {
    converted.Format("O:%s %02d%c%.2lfD%d", root, year, letter, strike / 1000.0, day);
  }
  return converted;
}

CString ForexToFeed(const CString& sym) {
  const int slash = sym.Find('/');
  const CString base = slash < 0 ? sym : sym.Left(slash);
  const CString quote = slash < 0 ? CString() : sym.Mid(slash + 1);
  CString converted;
  // A pair against USD names only its base: "EUR/USD" is "EUR A0-FX", while "EUR/GBP" is "EURGBP
  // A0-FX".
  if (quote == "USD") {
    converted.Format("%s A0-FX", base);
  } else {
    converted.Format("%s%s A0-FX", base, quote);
  }
  return converted;
}

CString FuturesToFeed(const CString& sym) {
  if (sym.GetLength() <= 2) return sym;
  CString converted = sym;
  // A blank splits off month code and year digit: "ESZ3" becomes "ES Z3".
  converted.Insert(sym.GetLength() - 2, ' ');
  return converted;
}

CString PlainToFeed(const CString& sym) {
  CString converted = sym;
  // The markers are tried before the punctuation, and the first hit ends the conversion: "BACpA"
  // becomes "BAC/PA" with nothing else changed.
  if (ReplaceFirstAfterStart(converted, "p", "/P")) return converted;
  if (ReplaceFirstAfterStart(converted, "w", "/I")) return converted;
  const int n = converted.GetLength();
  // A slash before a single last character becomes a dot, "BRK/B" to "BRK.B"; otherwise dots
  // become "=", "IBM.N" to "IBM=N".
  if (n >= 2 && converted[n - 2] == '/') {
    converted.Replace('/', '.');
  } else {
    converted.Replace('.', '=');
  }
  return converted;
}

CString ReversePlain(const CString& feedSym) {
  // Most symbols hold none of the characters changed below: they come back as they are.
  if (feedSym.Str().find_first_of("/.=") == std::string::npos) return feedSym;
  CString converted = feedSym;
  // Same order as PlainToFeed, so "/P" and "/I" are recognised before the dot and "=" rules:
  // "BRK.B" gives "BRK/B", "IBM=N" gives "IBM.N".
  if (ReplaceFirstAfterStart(converted, "/P", "p")) return converted;
  if (ReplaceFirstAfterStart(converted, "/I", "w")) return converted;
  if (converted.Find('.', 1) >= 1) {
    converted.Replace('.', '/');
  } else {
    converted.Replace('=', '.');
  }
  return converted;
}

char InstrumentLetter(const CString& sym, bool secondVariant) {
  const char stock = secondVariant ? 'S' : 'E';
  if (!IsInternational(sym)) {
    // The ".O" test looks anywhere after the first character and goes before the others, so an
    // option is never classed by its root.
    if (sym.Find(".O", 1) >= 1) return 'O';
    if (IsForex(sym)) return 'X';
    if (IsFutures(sym)) return 'F';
    return stock;
  }
  if (MarketSplit(sym).letter == 'O') return 'O';
  return IsFutures(sym) ? 'F' : stock;
}

SQuoteSymbols TranslateQuoteSymbol(const CString& received, char instrument, bool chain,
                                   const SuffixMap& suffixes) {
  CString copy = received;
  // With "@" turned into a dot, "IBM@N" and "IBM.N" split alike.
  copy.Replace('@', '.');
  const SMarketSplit split = MarketSplit(copy);
  CString working = CutAtAt(received);
  if (split.split && (split.letter == '*' || IsUpper(split.letter))) {
    // The market comes back in dot form, "IBM@N" as "IBM.N"; for "*" only the base remains. Any
    // other letter leaves the symbol as cut at its "@".
    working = MarketJoin(split.letter, split.base);
  }
  SQuoteSymbols symbols;
  symbols.system = working;
  // The kind is judged without the market letter, but the conversion below runs on the symbol with
  // it: "IBM@N" is judged as "IBM" and sent as "IBM=N".
  const CString& base = split.split ? split.base : working;
  if (IsInternational(base)) {
    symbols.feed = SuffixToFeed(working, suffixes);
  } else if ((instrument == 'O' || split.letter == 'O') && !chain) {
    symbols.feed = OptionToFeed(working);
  } else if (IsForex(base)) {
    symbols.feed = ForexToFeed(working);
  } else if (IsFutures(base)) {
    symbols.feed = FuturesToFeed(working);
  } else {
    symbols.feed = PlainToFeed(working);
  }
  return symbols;
}

CString TranslateChartSymbol(const CString& sym, char instrument, char exchange,
                             const SuffixMap& suffixes) {
  // Unlike a quote request, a market after "@" is dropped: "IBM@N" is charted as "IBM".
  const CString start = CutAtAt(sym);
  if (IsInternational(start)) return SuffixToFeed(start, suffixes);
  if (instrument == 'O' || exchange == 'O') return OptionToFeed(start);
  if (IsForex(start)) return ForexToFeed(start);
  if (IsFutures(start)) return FuturesToFeed(start);
  return PlainToFeed(start);
}

CString TranslateHeadlineSymbol(const CString& sym, const SuffixMap& suffixes) {
  if (IsInternational(sym)) return SuffixToFeed(sym, suffixes);
  // No instrument comes with the symbol, so ".O" alone marks an option. "IBM.O" lacks the option
  // form and comes back unchanged, not as "IBM=O".
  if (sym.GetLength() > 2 && sym.Find(".O", 1) >= 1) return OptionToFeed(sym);
  if (IsForex(sym)) return ForexToFeed(sym);
  if (IsFutures(sym)) return FuturesToFeed(sym);
  return PlainToFeed(sym);
}

CString TranslateBookSymbol(const CString& sym, const SuffixMap& suffixes) {
  // Futures and forex get no form of their own here: "ESZ3" and "EUR/USD" pass through PlainToFeed
  // unchanged.
  return IsInternational(sym) ? SuffixToFeed(sym, suffixes) : PlainToFeed(sym);
}
