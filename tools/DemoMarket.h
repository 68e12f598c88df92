#pragma once
// The demo market around the quote server's quotes: where each symbol of the demo listing is
// listed, its sector and its dividends; the top-ten lists of each market, ranked from the quotes
// as they stand; and the market status events of the day, as the exchanges would report them,
// with the next one to push while the server runs.

#include <functional>
#include <vector>

#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/Mdx2Item.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

namespace demo_market {

struct SListing {
  const char* exchange;  // as the exchange's name reads in the fundamentals
  const char* sector;
  int dividends;  // a year
};
// A symbol the listing does not know is a listed stock of no sector that pays no dividend.
const SListing& ListingOf(const CString& sym);
CString CurrencyOf(const CString& sym);

// What a top-ten list ranks a symbol by.
struct SRankedQuote {
  CString sym;
  double last = 0;
  double previousClose = 0;
  int volume = 0;
  int averageVolume = 0;  // thousands, the tie-break of equal volumes
};
constexpr std::size_t kTopTenLength = 10;
// Whether the list code (">ACTNQ": most active of Nasdaq) names a market of the demo listing.
bool IsTopTenList(const CString& code);
// The list's ranking of the quotes of its market's symbols: the most active by volume, the
// gainers and losers by net or percent change (those that moved that way only).
std::vector<CString> RankTopTen(const CString& code, const std::vector<SRankedQuote>& quotes);

// The market status lists: the day's events up to `now` (the session before's when today's has
// not begun) of the list a request of `listType` asks for, under the list's market code. The
// indications and the imbalances' reference prices are about `openOf` the symbol.
struct SStatusList {
  CString market;
  std::vector<CMdx2Item> entries;
};
SStatusList StatusListOf(int listType, OrvTime now,
                         const std::function<double(const CString&)>& openOf);
// The `number`th event of the running market (halts and their resumptions, a Nasdaq halt, news
// and the resumption's times, imbalances), stamped `now`, and the alert type it goes by.
CAlert2Msg StatusEventOf(int number, OrvTime now, int& alertType,
                         const std::function<double(const CString&)>& openOf);

}  // namespace demo_market
