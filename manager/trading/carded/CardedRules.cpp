/*
 * Holds the carded trade rules that need no window: checking a typed trade, turning it into a
 * request, and converting the symbol, contra and acronym lists to and from text. FirstFault is
 * meant to pass before BuildTradeRequest, which converts the same fields without checking them
 * again. List files go through ParseListLines and FormatListLines, which share the line form
 * "text,flag".
 */
#include "manager/trading/carded/CardedRules.h"

#include <cctype>

#include "guilib/NumberText.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"

namespace carded {

namespace {

constexpr UINT kTextCardedNoSide = 4421;
constexpr UINT kTextCardedNoSymbol = 4422;
constexpr UINT kTextCardedNoQuantity = 4423;
constexpr UINT kTextCardedNoPrice = 4425;
constexpr UINT kTextCardedNoAccount = 4426;
// Prices at or below this are no price at all.
constexpr double kCardedLeastPrice = 1e-10;
// Limit price type, and the trade flags of a hand-booked trade.
constexpr int kCardedLimitType = 5;
constexpr int kCardedTradeFlags = 0x1800;

// Trim works in place, so a copy is trimmed and the typed entry stays as it was.
CString Trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

// Keeps an empty half of a contra from becoming an empty field between commas.
CString BlankIfEmpty(const CString& part) { return part.IsEmpty() ? CString(" ") : part; }

}  // namespace

// Reads an optional sign and the digits up to the first other character: "250x" gives 250, while
// text that starts with a letter or a blank gives 0, which FirstFault refuses.
int QuantityOf(const CString& text) {
  // Digits are read by hand: no locale, no overflow past the largest quantity.
  const char* p = text.GetString();
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
    value = value * 10 + (*p - '0');
    // Capping after every digit keeps the next multiplication by ten well inside a long long.
    // "9999999999" ends as 2147483647.
    if (value > 2147483647LL) value = 2147483647LL;
  }
  return static_cast<int>(negative ? -value : value);
}

// Only the first fault is returned, so the order of the checks decides which message and field the
// user meets first. The default result means no fault. Contra and acronym are not checked and may
// be empty.
SFault FirstFault(const STradeEntry& entry) {
  if (entry.side.IsEmpty()) return {kTextCardedNoSide, Field::Side};
  if (QuantityOf(entry.quantity) <= 0) return {kTextCardedNoQuantity, Field::Quantity};
  if (Trimmed(entry.symbol).IsEmpty()) return {kTextCardedNoSymbol, Field::Symbol};
  const CString price = Trimmed(entry.price);
  // Written as a negated comparison so that a value that is not a number would be refused too.
  if (price.IsEmpty() || !(StringToDouble(price) > kCardedLeastPrice)) {
    return {kTextCardedNoPrice, Field::Price};
  }
  if (Trimmed(entry.account).IsEmpty()) return {kTextCardedNoAccount, Field::Account};
  return {};
}

// Each half around the first slash is doubled: "AB/CD" becomes "AB,AB,CD,CD", and "/CD" becomes "
// , ,CD,CD". Text without a slash passes unchanged.
CString FormatContra(const CString& text) {
  const int slash = text.Find('/');
  if (slash < 0) return text;
  const CString left = BlankIfEmpty(text.Left(slash));
  const CString right = BlankIfEmpty(text.Mid(slash + 1));
  return left + "," + left + "," + right + "," + right;
}

// Both prices come from the one typed price, and both times from `now`. The side code is taken as
// given, so the caller must have translated the side already.
void BuildTradeRequest(const STradeEntry& entry, char sideCode, const CString& now,
                       const CString& dest, CTradeMaintRqstMsg& request) {
  const double price = StringToDouble(Trimmed(entry.price));
  request.Action = 'A';
  request.Qty = QuantityOf(entry.quantity);
  request.Side = sideCode;
  request.Sym = Trimmed(entry.symbol);
  request.ExecPrice = price;
  request.LmtPrice = price;
  request.PriceType = kCardedLimitType;
  request.Tif = 'D';
  request.Acct = Trimmed(entry.account);
  request.Contra = FormatContra(Trimmed(entry.contra));
  request.Acronym = Trimmed(entry.acronym);
  request.Flags = kCardedTradeFlags;
  request.ClearFlag = true;
  request.TradeTime = now;
  request.OrderTime = now;
  request.Liquidity = 0;
  request.Dest = dest;
  request.Source = 'T';
}

// "ABC,1" gives a favourite and "ABC,0" a plain entry. "ABC", ",1" and "ABC,x" are refused and
// counted, as are lines that are too long; empty lines are passed over uncounted. The split is at
// the first comma, so an entry's text cannot itself contain one.
std::vector<SListEntry> ParseListLines(const std::vector<CString>& lines, int* skipped) {
  std::vector<SListEntry> entries;
  int refused = 0;
  for (const CString& line : lines) {
    const int comma = line.Find(',');
    CString flag = comma > 0 ? line.Mid(comma + 1) : CString();
    flag.Trim();
    std::size_t used = 0;
    const long long value =
        flag.IsEmpty() ? 0 : OrvStrtoll(std::string_view(flag.Str()), 10, &used);
    const bool number = !flag.IsEmpty() && used > 0;
    if (line.GetLength() > kLongestListLine || comma <= 0 || !number) {
      if (!line.IsEmpty()) ++refused;
      continue;
    }
    entries.push_back({line.Left(comma), value != 0});
  }
  if (skipped) *skipped = refused;
  return entries;
}

std::vector<CString> FormatListLines(const std::vector<SListEntry>& entries) {
  std::vector<CString> lines;
  lines.reserve(entries.size());
  for (const SListEntry& entry : entries) {
    CString line;
    line.Format("%s,%d", entry.text.GetString(), entry.favourite ? 1 : 0);
    lines.push_back(line);
  }
  return lines;
}

// On failure the old entries are cleared and the count is set to zero, so a caller that ignores
// the result sees an empty list rather than stale data.
bool ReadListFile(const char* path, std::vector<SListEntry>& entries, int* skipped) {
  std::vector<CString> lines;
  if (!ReadUtf16TextFile(path, lines)) {
    entries.clear();
    if (skipped) *skipped = 0;
    return false;
  }
  entries = ParseListLines(lines, skipped);
  return true;
}

bool WriteListFile(const char* path, const std::vector<SListEntry>& entries) {
  return WriteUtf16TextFile(path, FormatListLines(entries));
}

// Every acronym gets a comma, the last one too: AB and CD become "AB,CD,". SplitAcronyms copes
// with that ending.
CString JoinAcronyms(const std::vector<CString>& acronyms) {
  CString text;
  for (const CString& acronym : acronyms) text += acronym + ",";
  return text;
}

// Pieces are trimmed and empty ones dropped, so " AB ,,CD," gives AB and CD. A last piece without
// a comma runs to the end of the text.
std::vector<CString> SplitAcronyms(const CString& text) {
  std::vector<CString> tokens;
  int start = 0;
  while (start < text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    CString token = text.Mid(start, comma - start);
    token.Trim();
    if (!token.IsEmpty()) tokens.push_back(token);
    start = comma + 1;
  }
  return tokens;
}

}  // namespace carded
