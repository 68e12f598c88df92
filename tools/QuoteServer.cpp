/*
 * Serves made-up market data to connected clients, with prices worked out from a symbol's hash and
 * its count of trades. OnMessage dispatches a request by type; the handler notes the subscription
 * in the client's SClient and answers with a snapshot, and the loop's timers and the Push methods
 * then send updates to the subscribers. Snapshots and updates are built by the same Make functions
 * from the symbol's tick, which Trade advances, so both describe one market. A client has to
 * identify itself before its data requests are answered. Clients dropped during a message or a
 * timer step are parked in m_dropped until it ends.
 */
#include "tools/QuoteServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "tools/DemoMarket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT_PTR kStreamTimer = 1;
constexpr UINT_PTR kDemoMarketTimer = 2;
// The timer's period also scales the credit in StreamUpdates and StreamDepth: rate times
// milliseconds, divided by 1000, gives the whole updates of a step.
constexpr UINT kStreamStepMs = 10;
// A client whose send queue stands above the first mark reads slower than its stream comes: its
// stream waits until the queue is down to the second. Every update is the whole quote (a book's
// changes are made against the client's own copy), so what it then gets is current, and it is
// never dropped only for being slow, as the queue's limit would.
constexpr int kLaggingChunks = CDataSocket::kQueueLimit / 4;
// Has to stay below kLaggingChunks. The gap between the two marks keeps a client from flipping
// between held back and streaming while its queue hovers around one value.
constexpr int kCaughtUpChunks = 4;

// The hash picks a price from 10.00 to 509.99 in whole cents: a remainder of 12345 gives 10 +
// 123.45 = 133.45. std::hash need only agree with itself within one run, so a symbol's price holds
// for the life of the process and may differ in the next.
double BasePrice(const CString& sym) {
  const std::size_t h = std::hash<std::string>()(sym.Str());
  return 10.0 + static_cast<double>(h % 50000) / 100.0;
}

// An option's price before its own trades: what it is worth in the money, and a time value
// that shrinks away from the money and towards the expiry.
double OptionBasePrice(const CQuoteServer::SOption& option) {
  const double spot = BasePrice(option.underlying);
  const double intrinsic = std::max(0.0, option.call ? spot - option.strike : option.strike - spot);
  const OrvTime expiry = TextToDate(option.expiry.GetString());
  // At least one day is counted, so an expiry of today or earlier puts neither zero nor a negative
  // number under the square root below.
  const double years =
      std::max(1.0, static_cast<double>(expiry - GetClock().Now()) / 86400.0) / 365;
  const double away = std::fabs(spot - option.strike) / spot;
  // With spot and strike at 100 and 73 days left, years is 0.2 and the time value 0.16 * 100 *
  // 0.447, about 7.16. A strike 10 % away multiplies that by exp(-0.8), about 0.45.
  const double timeValue = 0.4 * spot * std::sqrt(years) * 0.4 * std::exp(-away * 8);
  // The five cents are added after the rounding, so an option far from the money and close to its
  // expiry still starts above zero.
  return std::round((intrinsic + timeValue) * 100) / 100 + 0.05;
}

// A symbol's price walks a cent up or down with each of its trades: the steps are half up and
// half down in a fixed shuffled order, so the walk stays near where it started and comes back
// to it after kWalkSteps. Each symbol starts at its own place in it. The sums are the cents from
// the walk's start after each step.
constexpr int kWalkSteps = 1024;
// Both extremes start at 0, which is also the first sum, so highest is at least 0 and lowest at
// most 0. Their difference is the day's range in steps.
struct SWalk {
  std::array<int, kWalkSteps> sums{};
  int highest = 0;
  int lowest = 0;
};

// Built on the first call and shared by all symbols from then on; a function's static is
// initialised once even when several threads call it.
const SWalk& PriceWalk() {
  static const SWalk walk = [] {
    std::array<int, kWalkSteps> steps{};
    // Alternating over an even count gives 512 steps up and 512 down, a total of zero. The shuffle
    // below only reorders them, so the walk still closes.
    for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = i % 2 == 0 ? 1 : -1;
    // A seed of its own and 32-bit unsigned arithmetic, which wraps by definition, give the same
    // order on every run.
    std::uint32_t seed = 20240611u;
    // A Fisher-Yates shuffle: place i is swapped with a place from 0 to i, so a place once passed
    // is not touched again.
    for (std::size_t i = steps.size() - 1; i > 0; --i) {
      seed = seed * 1664525u + 1013904223u;
      std::swap(steps[i], steps[(seed >> 8) % (i + 1)]);
    }
    SWalk made;
    // sums[0] stays 0 and the last step enters no sum: it is the one that leads from sums[1023]
    // back to sums[0], so the price moves by one step at the wrap as well.
    for (std::size_t i = 1; i < steps.size(); ++i) {
      made.sums[i] = made.sums[i - 1] + steps[i - 1];
      made.highest = std::max(made.highest, made.sums[i]);
      made.lowest = std::min(made.lowest, made.sums[i]);
    }
    return made;
  }();
  return walk;
}

int WalkStart(const CString& sym) {
  // The added text gives a hash apart from the one BasePrice takes, so a symbol's place in the
  // walk is not tied to its price.
  return static_cast<int>(std::hash<std::string>()(sym.Str() + "@walk") % kWalkSteps);
}

// Cents from the symbol's first price after its `tick`th trade.
int WalkCents(const CString& sym, int tick) {
  const SWalk& walk = PriceWalk();
  const int start = WalkStart(sym);
  // The tick is reduced before the addition, so a large count cannot overflow the sum: start 1000
  // and tick 30 give 1030 % 1024 = 6. The tick must not be negative. Ticks 0 and 1024 both land on
  // the start and give 0 cents.
  const auto at = static_cast<std::size_t>((start + tick % kWalkSteps) % kWalkSteps);
  return walk.sums[at] - walk.sums[static_cast<std::size_t>(start)];
}

// A number between 0 and 1 that stays with the symbol, one for each `what`.
double SymbolShare(const CString& sym, const char* what) {
  // The remainder runs from 0 to 10006, so both 0 and 1 can come out. The text of `what` goes into
  // the hash, which gives one symbol unrelated shares for its different figures.
  return static_cast<double>(std::hash<std::string>()(sym.Str() + what) % 10007) / 10006;
}

// The symbols of the demo listing that trade at their 52-week high today.
bool AtYearHigh(const CString& sym) { return sym == "AAPL"; }

double PriceStep(const CString& sym) {
  return CQuoteServer::IsFutures(sym) ? CQuoteServer::kFuturesTick : 0.01;
}

// The day's range the quotes give: the whole walk's.
double DayRange(const CString& sym) {
  // The symbol's own start does not matter here: it shifts the day's high and low alike and leaves
  // their distance as it is.
  return (PriceWalk().highest - PriceWalk().lowest) * PriceStep(sym);
}

// The close of the session before: the open less the night's move, up to three days' ranges
// either way (a symbol at its 52-week high opened above it).
double PreviousClose(const CString& sym, double open) {
  const double step = PriceStep(sym);
  // A share of 0.75 becomes 0.5, and with a day's range of 0.40 the night's move is 0.5 * 3 * 0.40
  // = 0.60, so the session before closed 0.60 below the open. Dividing by the step before rounding
  // keeps the close a whole number of steps from the open.
  double night = std::round((SymbolShare(sym, "@night") * 2 - 1) * 3 * DayRange(sym) / step) * step;
  // Never less than two steps: its history's session before stays below today's high.
  if (AtYearHigh(sym)) night = std::max(std::fabs(night), 2 * step);
  return open - night;
}

// The facts of the symbol's walk its history goes by, but for the walk's prices.
CChartHistory::SWalk WalkFacts(const CString& sym, double open) {
  CChartHistory::SWalk walk;
  walk.open = open;
  // Tick 1023 is the last place before the walk closes, so this is the price one step before the
  // open, a single step above or below it.
  walk.beforeOpen = open + WalkCents(sym, kWalkSteps - 1) * PriceStep(sym);
  walk.range = DayRange(sym);
  walk.previousClose = PreviousClose(sym, open);
  walk.step = PriceStep(sym);
  walk.atYearHigh = AtYearHigh(sym);
  return walk;
}

// The figures of the fundamental data: the earnings a share (the price over a ratio of 12 to 40),
// the dividend yield in percent and the next dividend's date, for those that pay one.
void AddFundamentalFigures(CQuoteItem& item, const CString& sym, double price) {
  const demo_market::SListing& listing = demo_market::ListingOf(sym);
  item.TextS4 = listing.exchange;
  item.SetText(CQuoteItem::TextField::TextS2, demo_market::CurrencyOf(sym));
  item.SetText(CQuoteItem::TextField::TextS6, listing.sector);
  // A contract has no earnings or dividends; its record ends with the exchange, currency and
  // sector set above.
  if (CQuoteServer::IsFutures(sym)) return;
  item.Presence[1] |= CQuoteItem::kHasD2 | CQuoteItem::kHasD3;
  // The share spreads the ratio between 12 and 40: a price of 130 with a share of 0.5 is divided
  // by 26, which gives 5.00 a share.
  item.SetValueD2(std::round(price / (12 + 28 * SymbolShare(sym, "@pe")) * 100) / 100);
  if (listing.dividends == 0) return;
  item.SetValueD3(std::round((0.4 + 4 * SymbolShare(sym, "@yield")) * 100) / 100);
  item.SetDivFreq(listing.dividends);
  // The next one, on the 15th of next month.
  const LocalTimeParts today = ToLocalParts(GetClock().Now());
  // December gives 12 % 12 + 1 = 1, the one case in which the year below moves on as well.
  const int month = today.month % 12 + 1;
  CString date;
  date.Format("%04d%02d15", today.year + (month == 1 ? 1 : 0), month);
  item.SetText(CQuoteItem::TextField::DateT1, date);
}

// A snapshot record of the symbol's quote, of share class `shareClass` ('*' none).
std::unique_ptr<CQuoteItem> MakeQuoteItem(const CString& sym, int tick, char shareClass) {
  // Starting from MakeQuote makes the record agree with the streamed quote of the same tick. The
  // previous close, the 52-week range and the fundamentals are added here, as the quote message
  // does not get them.
  const CQuoteMsg q = CQuoteServer::MakeQuote(sym, tick);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->Instrument = q.Instrument;
  item->MarketLetter = shareClass;
  item->MarketCode = q.MarketCode;
  item->LastPrice = q.LastPrice;
  item->LastSize = q.LastSize;
  item->BidPrice = q.BidPrice;
  item->BidSize = q.BidSize;
  item->AskPrice = q.AskPrice;
  item->AskSize = q.AskSize;
  item->HighPrice = q.HighPrice;
  item->LowPrice = q.LowPrice;
  item->OpenPrice = q.OpenPrice;
  item->ClosePrice = PreviousClose(sym, q.OpenPrice);
  item->Volume = q.Volume;
  item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                      CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                      CQuoteItem::kHasClose;
  const CQuoteServer::SFundamentals f = CQuoteServer::MakeFundamentals(sym);
  item->Presence[1] |= CQuoteItem::kFundamentalsValid;
  // The 52 weeks of the history the charts show, of which today's range is the newest part.
  const auto [yearLow, yearHigh] = CChartHistory::YearRange(
      sym, WalkFacts(sym, q.OpenPrice), q.LowPrice, q.HighPrice, GetClock().Now());
  item->High52Week = yearHigh;
  item->Low52Week = yearLow;
  item->SetNumberI1(f.avgVolume);
  item->SetPriceP3(f.refPrices[0]);
  item->SetPriceP4(f.refPrices[1]);
  item->SetPriceP5(f.refPrices[2]);
  item->SetNumberI13(f.quoteNumber);
  AddFundamentalFigures(*item, sym, q.LastPrice);
  if (sym == CQuoteServer::kBoardLotSymbol) {
    item->SetNumberI6(CQuoteServer::kBoardLot);
    item->SetNumberI8(CQuoteServer::kLotSize);
  }
  return item;
}

// A snapshot record of an option: its quote and what makes it one.
std::unique_ptr<CQuoteItem> MakeOptionItem(const CString& sym, const CQuoteServer::SOption& option,
                                           int tick) {
  auto item = MakeQuoteItem(sym, tick, 'O');
  // MakeQuote marks an option 'E', as it does a stock, so the record's instrument is set again
  // here.
  item->Instrument = 'O';
  item->PriceDisplay = 12;
  item->Underlying = option.underlying;
  item->ExpirationDate = option.expiry;
  item->PutCall = option.call ? 'C' : 'P';
  item->SetStrikePrice(option.strike);
  item->Presence[1] |= CQuoteItem::kStrikeValid;
  item->NumberI10 = 100;                                                // shares a contract
  item->SetNumberI12(100);                                              // the contract's multiplier
  // The cast comes first, then the product, then the remainder: a strike of 185 gives 1295 % 900 =
  // 395 and an open interest of 1395.
  item->SetNumberI4(1000 + static_cast<int>(option.strike) * 7 % 900);  // open interest
  item->Presence[0] |= CQuoteItem::kNumberI4Valid;
  // The inside market is the first venue's quote (the books' rank 0).
  item->BidMarket = CQuoteServer::OptionExchanges().front();
  item->AskMarket = item->BidMarket;
  return item;
}

// A market maker's two-sided quote of the symbol, `rank` + 1 cents outside the inside market,
// which the venues' books hold.
std::unique_ptr<CQuoteItem> MakeMakerItem(const CString& sym, int rank, int tick) {
  const CQuoteMsg q = CQuoteServer::MakeQuote(sym, tick);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->Instrument = 'E';
  item->QuoteKind = '2';
  item->MarketLetter = '*';
  item->MarketCode = q.MarketCode;
  // rank has to be a valid place in Makers(), 0 to 4.
  item->TextS1 = CQuoteServer::Makers()[static_cast<std::size_t>(rank)];
  // With an inside market of 99.99 to 100.01, rank 2 quotes 99.96 to 100.04, 300 shares bid and
  // 400 offered.
  item->BidPrice = q.BidPrice - 0.01 * (rank + 1);
  item->AskPrice = q.AskPrice + 0.01 * (rank + 1);
  item->BidSize = 100 * (rank + 1);
  item->AskSize = 100 * (rank + 2);
  item->BidTime = "093000";
  item->AskTime = "093000";
  item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  return item;
}

// A book per participant reads Makers() by level, so this may not exceed the number of makers.
constexpr int kDepthLevels = 5;

// A book of the symbol at its quote of `tick`: five price levels a side from the inside market
// out. Per participant each level is a maker of the venue's book; a positioned book (the
// Brazilian exchange's) lists each broker's order, two a level, numbered by their place on their
// side.
std::vector<CBookItem> BookEntries(const CString& sym, int tick, const CString& origin,
                                   int displayType) {
  const CQuoteMsg q = CQuoteServer::MakeQuote(sym, tick);
  const CString venue = CQuoteServer::VenueOf(origin);
  std::vector<CBookItem> entries;
  // The next free place on the buy and on the sell side. The counts run on across the levels, so a
  // positioned book numbers its orders 0 to 9 on a side.
  int places[2] = {0, 0};
  for (int level = 0; level < kDepthLevels; ++level) {
    // The sides alternate within a level, so the list runs buy, sell, buy, sell from the inside
    // out. SendBookUpdate steps through it in this order.
    for (char side : {'B', 'S'}) {
      CBookItem item;
      item.Side = side;
      item.Size = 100 * (level + 1);
      item.Price = side == 'B' ? q.BidPrice - 0.01 * level : q.AskPrice + 0.01 * level;
      item.Time = "093000";
      item.MarketMaker =
          displayType == 1 ? CQuoteServer::Makers()[static_cast<std::size_t>(level)] : venue;
      if (displayType != 4) {
        entries.push_back(item);
        continue;
      }
      int& place = places[side == 'B' ? 0 : 1];
      item.MarketMaker = "XP";
      item.EntryId = place++;
      entries.push_back(item);
      // The same item is reused for the level's second order. push_back has copied the first one,
      // which keeps the level's full size and the earlier time.
      item.MarketMaker = "ITAU";
      item.Size = 50;
      item.Time = "093005";
      item.EntryId = place++;
      entries.push_back(item);
    }
  }
  return entries;
}

// The symbols of the demo listing: a few dozen of the busiest names, and those of the markets
// the server also quotes.
const std::set<CString>& DemoListing() {
  static const std::set<CString> listing = {
      "AAPL", "ABBV", "ADBE", "AMC", "AMD", "AMZN", "AVGO", "AXP", "BA", "BAC", "BRK", "C", "CAT",
      "COST", "CRM", "CSCO", "CVX", "DIA", "DIS", "F", "GE", "GM", "GME", "GOOG", "GOOGL", "GS",
      "HD", "HON", "INTC", "IWM", "JNJ", "JPM", "KO", "LLY", "MA", "MCD", "META", "MMM", "MRK",
      "MS", "MSFT", "MU", "NFLX", "NKE", "NVDA", "ORCL", "PEP", "PFE", "PYPL", "QCOM", "QQQ", "SPY",
      "T", "TSLA", "TXN", "UNH", "V", "VZ", "WFC", "WMT", "XOM", "IBM",
      // The Brazilian exchange's, Hong Kong's and Toronto's.
      "PETR4.BR", "VALE3.BR", "ITUB4.BR", "BBDC4.BR", "700.HK", "5.HK", "RY.TO", "TD.TO"};
  return listing;
}

// The symbol without its stream suffix ("IBM@*" is IBM).
CString BareSymbol(const CString& wire) {
  const int at = wire.Find('@');
  return at < 0 ? wire : wire.Left(at);
}

// The market centres the tape's prints go round.
constexpr char kTapeMarkets[] = {'Q', 'N', 'P', 'Z'};

// The buyer's and the seller's broker of the tick-th print: two makers next to each other.
const CString& TapeBroker(int tick, int side) {
  const std::vector<CString>& makers = CQuoteServer::Makers();
  // The seller is the maker after the buyer, going round at the end of the list: print 4 has CDRG
  // buying and GSCO selling.
  return makers[static_cast<std::size_t>(tick + side) % makers.size()];
}

// The share class a level 1 request names ("BRK@B" is B); '*' for none.
char ShareClassOf(const CString& wire) {
  const int at = wire.Find('@');
  // Just a single character after the '@' can be a share class; a longer suffix means none, and so
  // does a character that is not a capital letter.
  if (at < 0 || wire.GetLength() != at + 2) return '*';
  const char letter = wire[at + 1];
  return letter >= 'A' && letter <= 'Z' ? letter : '*';
}

}  // namespace

CQuoteServer::CQuoteServer(CMsgLoop& loop, SSL_CTX* tls, int updatesPerSecond, bool binary)
    : m_hwnd(loop.Register(this)),
      m_tls(tls),
      m_rate(updatesPerSecond),
      m_binary(binary),
      m_sweep(
          loop, [this] { return ClientsOf(m_clients); },
          [this](CDataSocket* c) {
            // The scope holds the dropped client until the callback ends, as the one around
            // OnMessage does.
            CDeferredRelease<SClient>::CScope scope(m_dropped);
            Drop(c);
          }) {
  m_listener.SetAcceptCallback([this](CListenSocket*, int) { OnAccept(); });
}

CQuoteServer::~CQuoteServer() {
  // The window handle goes first, so that no timer message finds the server while its clients are
  // being torn down.
  CMsgLoop::Unregister(m_hwnd);
  m_clients.clear();
}

bool CQuoteServer::Listen(unsigned port) {
  if (!m_listener.Listen(port)) return false;
  // The timers start once the port is open. SetBookRate and ServeDemoMarket count on that: while
  // the port is 0 they just store their setting. One stream timer serves both rates.
  if (m_rate > 0 || m_bookRate > 0) CMsgLoop::SetTimer(m_hwnd, kStreamTimer, kStreamStepMs);
  if (m_demoMarket) CMsgLoop::SetTimer(m_hwnd, kDemoMarketTimer, kDemoMarketStepMs);
  return true;
}

void CQuoteServer::ServeDemoMarket(bool serve) {
  m_demoMarket = serve;
  // Before Listen the flag is enough, as Listen starts the timer from it.
  if (m_listener.GetPort() == 0) return;
  if (serve) {
    CMsgLoop::SetTimer(m_hwnd, kDemoMarketTimer, kDemoMarketStepMs);
  } else {
    CMsgLoop::KillTimer(m_hwnd, kDemoMarketTimer);
  }
}

// The figures hang on the base price and not on the trades, so they stay the same while the symbol
// moves. A base of 100 gives an average volume of 2000, reference prices of 99.50, 100.50 and
// 101.25, and the number 1010000.
CQuoteServer::SFundamentals CQuoteServer::MakeFundamentals(const CString& sym) {
  const double base = BasePrice(sym);
  SFundamentals f;
  f.avgVolume = 1000 + static_cast<int>(base * 10);
  f.refPrices[0] = base - 0.5;
  f.refPrices[1] = base + 0.5;
  f.refPrices[2] = base + 1.25;
  f.quoteNumber = 1000000 + static_cast<int>(base * 100);
  return f;
}

// The quote is worked out from the symbol and the tick alone, but for the clock that an option's
// time value reads. That lets the tape replies and AnswerHistory rebuild earlier prints by passing
// an earlier tick.
CQuoteMsg CQuoteServer::MakeQuote(const CString& sym, int tick, const CString& updateTime) {
  CQuoteMsg q;
  q.Sym = sym;
  SOption option;
  // The option test comes first: a name that parses as an option is priced from its underlying and
  // is not tested as a future.
  const bool isOption = ParseOption(sym, option);
  const bool futures = !isOption && IsFutures(sym);
  q.Object = sym + (isOption ? "@O" : "@*");
  q.MarketLetter = isOption ? 'O' : '*';
  // A contract walks a tick a step, a stock or an option a cent.
  const double step = futures ? kFuturesTick : 0.01;
  const double base = isOption ? OptionBasePrice(option) : (futures ? 4500.0 : BasePrice(sym));
  q.Instrument = futures ? 'F' : 'E';
  // With a base of 133.45 and the walk seven steps up, a stock's last price is 133.52. A contract
  // takes the same steps in units of kFuturesTick.
  q.LastPrice = base + WalkCents(sym, tick) * step;
  q.LastSize = futures ? 1 + tick % 9 : 100 * (1 + tick % 9);
  // A contract's market is one tick wide; an option's is wider, and never bid below nothing.
  const double half = isOption ? 0.05 : 0.01;
  // The floor is for cheap options: a last price of 0.03 less the half spread of 0.05 would be a
  // bid of -0.02.
  q.BidPrice = futures ? q.LastPrice : std::max(0.0, q.LastPrice - half);
  q.BidSize = futures ? 20 : 500;
  q.AskPrice = futures ? q.LastPrice + step : q.LastPrice + half;
  q.AskSize = futures ? 30 : 700;
  // The day's range is the whole walk's, so every price of the day lies within it.
  const SWalk& walk = PriceWalk();
  // The extremes are measured from the symbol's own start, as WalkCents measures: a highest sum of
  // 20 and a start at 5 put the day's high 15 steps above the base.
  const int start = walk.sums[static_cast<std::size_t>(WalkStart(sym))];
  q.HighPrice = base + (walk.highest - start) * step;
  q.LowPrice = base + (walk.lowest - start) * step;
  q.OpenPrice = base;
  q.Volume = 10000 + tick * 100;
  q.UpdateTime = updateTime;
  q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk |
                  CQuoteMsg::kHasOpen | CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow;
  return q;
}

void CQuoteServer::OnAccept() {
  // Pings are echoed by the session, not the connection: once compressing, the echo has to
  // go into the compressed stream like everything else.
  auto session = AcceptServerSession(
      m_listener, m_tls,
      [this](CDataSocket* c, CBaseMsg* m) {
        // A send inside a handler can lose the connection and drop the client. The scope keeps the
        // SClient the handler refers to alive until the message is done.
        CDeferredRelease<SClient>::CScope scope(m_dropped);
        OnMessage(c, m);
      },
      [this](CDataSocket* c) { Drop(c); });
  // No session came of the accept, so there is nothing to register.
  if (!session) return;
  // Read before the session moves into the client. The connection's address is what the callbacks
  // pass in and what m_clients is keyed by.
  CDataSocket* key = &session->Connection();
  auto client = std::make_unique<SClient>();
  client->session = std::move(session);
  m_clients[key] = std::move(client);
}

// The client leaves the map at once, so lookups by its key miss it from here on, while the object
// itself goes to m_dropped because code further up the stack may still hold a reference. Dropping
// a connection a second time finds nothing and returns.
void CQuoteServer::Drop(CDataSocket* connection) {
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  std::unique_ptr<SClient> dropped = std::move(it->second);
  m_clients.erase(it);
  m_dropped.Release(std::move(dropped));
}

void CQuoteServer::OnMessage(CDataSocket* connection, CBaseMsg* received) {
  // Takes ownership of the message and frees it on every way out, so the handlers may read it but
  // must not keep the pointer.
  std::unique_ptr<CBaseMsg> owned(received);
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  SClient& client = *it->second;
  switch (received->MsgType) {
    case MsgTypes::IdentifyMsg: {
      CIdentifyMsg hello(received);
      // A hello that cannot be decoded ends the connection; the other requests are just left
      // unanswered when they do not decode.
      if (!hello.OrvDecode()) return Drop(connection);
      CIdentifyMsg reply;
      reply.Pid = "QuoteServer";
      reply.ProcessType = ProcessTypes::QuoteServer;
      reply.GetDestFromSource(&hello);
      client.session->Send(reply);
      client.session->identified = true;
      // The order matters: the reply above has gone out uncompressed, and the announcement below
      // is the first message a client that asked for compression gets in the compressed stream.
      if (hello.CompressMsgs) client.session->StartCompression();
      // The destinations it serves, which the station routes its requests by.
      CRegisterMsg announce;
      announce.AddObject(kQuotesObject, false);
      announce.AddObject(kOptionsObject, false);
      for (const char* quotes : kMarketQuotesObjects) announce.AddObject(quotes, false);
      announce.AddObject(kTapeObject, false);
      announce.AddObject(kMarketTapeObject, false);
      announce.AddObject(kNewsObject, false);
      announce.AddObject(kAlertObject, false);
      announce.AddObject(kScannerObject, false);
      for (const char* book : kBookObjects) announce.AddObject(book, false);
      if (m_servesFutures) {
        for (const char* futures : kFuturesObjects) announce.AddObject(futures, false);
      }
      client.session->Send(announce);
      return;
    }
    case MsgTypes::QuoteRqstMsg:
      OnQuoteRequest(client, received);
      return;
    case MsgTypes::BookRqstMsg:
      OnBookRequest(client, received);
      return;
    case MsgTypes::FuturesSymListRqstMsg:
      AnswerFuturesList(client, received);
      return;
    case MsgTypes::NewsHeadlineRqstMsg:
      AnswerHeadlines(client, received);
      return;
    case MsgTypes::TopTenRqstMsg:
      AnswerTopTen(client, received);
      return;
    case MsgTypes::ScannerRqstMsg:
      AnswerScanner(client, received);
      return;
    case MsgTypes::ChartRqstMsg:
      AnswerChart(client, received);
      return;
    case MsgTypes::RegisterMsg:
      OnRegister(client, received);
      return;
    case MsgTypes::TimeSalesRqstMsg:
      AnswerHistory(client, received);
      return;
    case MsgTypes::BookOfBrokersRqstMsg:
      AnswerBrokerBook(client, received);
      return;
    case MsgTypes::NewsStoryRqstMsg:
      AnswerStory(client, received);
      return;
    // These five share one handler, which reads the type again to pick the list and the type of
    // the reply.
    case MsgTypes::MdxListRqst2Msg:
    case MsgTypes::NasdaqMdxListRqstMsg:
    case MsgTypes::BovespaMdxListRqstMsg:
    case MsgTypes::TmxMdxListRqstMsg:
    case MsgTypes::ArcaMdxListRqstMsg:
      AnswerImbalanceList(client, received);
      return;
    case MsgTypes::PingMsg:
      client.session->OnPing(*received);
      return;
    case MsgTypes::SymLookupRqstMsg: {
      CSymLookupRqstMsg request(received);
      if (!client.session->identified || !request.OrvDecode()) return;
      ++m_lookups;
      if (m_holdLookups) {
        // The request is copied and kept with the connection's key, not with the client, which may
        // be gone by the time ReleaseLookups runs; AnswerLookup looks it up again.
        m_heldLookups.emplace_back(connection, request);
      } else {
        AnswerLookup(connection, request);
      }
      return;
    }
    default:
      // Anything else a quote server does not answer.
      return;
  }
}

// The common start of the quote, history and broker book requests. It turns away a client that has
// not identified itself and a request that does not decode, logs the request in m_requests and
// copies into the reply the fields that tie it to its request. On false the caller sends nothing.
bool CQuoteServer::TakeQuoteRequest(SClient& client, CQuoteRqstMsg& request, CQuoteRplyMsg& reply) {
  if (!client.session->identified || !request.OrvDecode()) return false;
  m_requests.push_back({request.Registering, request.SnapQuote, request.Object, request.GetSyms(),
                        request.SpecialInst, request.Instrument, request.FundamentalData});
  reply.GetDestFromSource(&request);
  reply.Level = request.Level;
  reply.Registering = request.Registering;
  reply.SnapQuote = request.SnapQuote;
  reply.TimeSalesType = request.TimeSalesType;
  reply.RqstId = request.RqstId;
  return true;
}

// A request may name several symbols, and their records go into one reply. The order of the
// branches counts, as an earlier match ends the symbol's turn: cancel, option series, single
// option, the listing test, futures depth, makers, tape, and last the plain quote.
void CQuoteServer::OnQuoteRequest(SClient& client, CBaseMsg* received) {
  CQuoteRqstMsg request(received);
  CQuoteRplyMsg reply;
  if (!TakeQuoteRequest(client, request, reply)) return;
  // The options ticket's requests are picked out first. On false the reply has not been changed
  // yet and the ordinary branches take over.
  if (AnswerOptionsTicketRequest(client, request, reply)) return;
  // Neither registering nor a snapshot means a cancel. A request that registers without asking for
  // a snapshot still gets its reply.
  const bool cancel = !request.Registering && !request.SnapQuote;
  const bool tape = request.TimeSalesType == 'T' || request.TimeSalesType == 'Q';
  for (const CString& wire : request.GetSyms()) {
    const CString sym = BareSymbol(wire);
    if (sym.IsEmpty()) continue;
    const bool level2 = request.Level == 2;
    // Cancels come before the listing test, so a subscription can be given up whether or not the
    // symbol is still listed. Each erases from the container its registration wrote to.
    if (cancel) {
      if (tape) {
        client.tapes.erase(sym);
      } else if (level2 && IsFutures(sym)) {
        client.depthSymbols.erase(sym);
      } else if (level2) {
        client.makerSymbols.erase(sym);
      } else {
        client.symbols.erase(sym);
      }
      continue;
    }
    // The wire name is tested here because BareSymbol has already cut the suffix off sym.
    if (wire.Right(2) == "@$" && request.Instrument == 'O') {
      // The series: every option of the underlying, as a snapshot.
      if (!IsListed(sym)) continue;
      reply.Underlying = sym;
      for (const CString& optionSym : OptionSeries(sym)) {
        SOption option;
        ParseOption(optionSym, option);
        reply.AddQuoteItem(MakeOptionItem(optionSym, option, GetTick(optionSym)));
      }
      continue;
    }
    if (SOption option; ParseOption(sym, option)) {
      // An option of the series: quoted like any symbol, and registered for its trades.
      const std::vector<CString> series =
          IsListed(option.underlying) ? OptionSeries(option.underlying) : std::vector<CString>();
      // A name may parse and still not be quoted: its strike and expiry have to be among those the
      // series lists now. An underlying that is not listed gives an empty series and ends here
      // too.
      if (std::find(series.begin(), series.end(), sym) == series.end()) continue;
      if (request.Registering) client.symbols.insert(sym);
      reply.AddQuoteItem(MakeOptionItem(sym, option, GetTick(sym)));
      continue;
    }
    // A symbol the server does not quote gets no record, and nothing follows.
    if (!IsListed(sym)) continue;
    const int tick = GetTick(sym);
    if (level2 && IsFutures(sym)) {
      if (request.Registering) client.depthSymbols.insert(sym);
      reply.Instrument = 'F';
      for (int level = 0; level < kDepthLevels; ++level) {
        reply.AddQuoteItem(MakeDepthItem(sym, level, tick));
      }
      continue;
    }
    if (level2) {
      // The tick kept is the one the client's copies are built from. FollowMakers compares it with
      // the current one to see whether the price has moved.
      if (request.Registering) client.makerSymbols[sym] = tick;
      for (std::size_t i = 0; i < Makers().size(); ++i) {
        reply.AddQuoteItem(MakeMakerItem(sym, static_cast<int>(i), tick));
      }
      continue;
    }
    if (tape) {
      // The letter is kept for SendTapePrint, which puts it on the streamed prints: 't' for a
      // request of type 'T', '&' for one of type 'Q'.
      if (request.Registering) client.tapes[sym] = request.TimeSalesType == 'T' ? 't' : '&';
    } else if (request.Registering) {
      client.symbols.insert(sym);
    }
    if (tape) {
      // The last prints, newest first.
      static constexpr int kTapeReplyPrints = 5;
      // At tick 2 this gives prints 2, 1 and 0; from tick 4 on there are five.
      for (int t = tick; t >= 0 && t > tick - kTapeReplyPrints; --t) {
        auto print = MakeQuoteItem(sym, t, '*');
        print->LastMarket = kTapeMarkets[t % 4];
        print->TradeVsQuote = static_cast<char>('1' + t % 5);
        print->PriceDisplay = 12;
        print->LastTime = UpdateTime();
        print->TextS1 = TapeBroker(t, 0);
        print->TextS4 = TapeBroker(t, 1);
        // The edit runs once the record is filled, so what it sets stands over the values above.
        if (auto edit = m_recordEdits.find(sym); edit != m_recordEdits.end()) edit->second(*print);
        reply.AddQuoteItem(std::move(print));
      }
      continue;
    }
    auto item = MakeQuoteItem(sym, tick, ShareClassOf(wire));
    if (auto status = m_status.find(sym); status != m_status.end()) {
      item->SetNumberI11(status->second);
    }
    if (auto edit = m_itemEdits.find(sym); edit != m_itemEdits.end()) edit->second(*item);
    // Asked with the fundamentals, the snapshot names the company too.
    if (request.FundamentalData && reply.CompanyName.IsEmpty()) reply.CompanyName = CompanyOf(sym);
    reply.AddQuoteItem(std::move(item));
  }
  // A snapshot answers its request, so that the station can relay it to whoever asked: without
  // a record when none of its symbols is quoted.
  if (!cancel) client.session->Send(reply);
}

// Seven strikes around the spot, with a call and a put at each, for two expiries: 28 names. The
// spot is the base price and not the last trade, so the strikes stay put while the underlying
// trades.
std::vector<CString> CQuoteServer::OptionSeries(const CString& underlying) {
  std::vector<CString> series;
  const double spot = BasePrice(underlying);
  const double step = spot < 25 ? 1 : spot < 200 ? 5 : 10;
  // A spot of 187.30 steps by 5: 37.46 rounds to 37, the centre is 185 and the strikes run from
  // 170 to 200.
  const double centre = std::round(spot / step) * step;
  const OrvTime now = GetClock().Now();
  for (const int weeks : {4, 9}) {
    // The expiries are counted from today, so the names differ from one day to the next.
    const CString expiry = DateToText(now + static_cast<OrvTime>(weeks) * 7 * 86400);
    for (int i = -3; i <= 3; ++i) {
      const double strike = centre + i * step;
      if (strike <= 0) continue;
      for (const char side : {'C', 'P'}) {
        CString sym;
        // The expiry without its century, the side, and the strike in thousandths on eight digits:
        // an expiry of 20300621 and a strike of 185 make "IBM 300621C00185000". ParseOption reads
        // the same layout back, so the two change together.
        sym.Format("%s %s%c%08d", underlying.GetString(), expiry.Mid(2, 6).GetString(), side,
                   static_cast<int>(std::lround(strike * 1000)));
        series.push_back(sym);
      }
    }
  }
  return series;
}

// Accepts a symbol, a blank and exactly 15 characters: six digits, a C or P, and eight digits.
// `option` is written after the last check, so a false return leaves it as it was.
bool CQuoteServer::ParseOption(const CString& sym, SOption& option) {
  const int blank = sym.Find(' ');
  if (blank <= 0 || sym.GetLength() != blank + 16) return false;
  const CString tail = sym.Mid(blank + 1);
  const char side = tail[6];
  if (side != 'C' && side != 'P') return false;
  for (int i = 0; i < 15; ++i) {
    if (i != 6 && (tail[i] < '0' || tail[i] > '9')) return false;
  }
  option.underlying = sym.Left(blank);
  // Two-digit years are taken as 20xx, the reverse of what OptionSeries cuts off.
  option.expiry = "20" + tail.Left(6);
  option.call = side == 'C';
  // The last eight digits are thousandths: 00187500 is a strike of 187.5.
  option.strike = std::atoi(tail.Mid(7).GetString()) / 1000.0;
  return true;
}

// Looks without inserting, so the method can be const; a symbol that has not traded yet stands at
// tick 0.
int CQuoteServer::GetTick(const CString& sym) const {
  const auto found = m_ticks.find(sym);
  return found == m_ticks.end() ? 0 : found->second;
}

CString CQuoteServer::CompanyOf(const CString& sym) { return sym + " Holdings"; }

void CQuoteServer::ReleaseLookups() {
  // The held requests are moved out before they are answered, and the member is cleared because
  // the content of a moved-from container is not specified.
  auto held = std::move(m_heldLookups);
  m_heldLookups.clear();
  for (const auto& [connection, request] : held) AnswerLookup(connection, request);
}

void CQuoteServer::AnswerLookup(CDataSocket* connection, const CSymLookupRqstMsg& request) {
  auto it = m_clients.find(connection);
  if (it == m_clients.end()) return;
  CString wanted = request.Text;
  wanted.MakeUpper();
  // The symbols added to the server join a copy of the demo listing. The set drops duplicates and
  // puts the results in order.
  std::set<CString> symbols = DemoListing();
  symbols.insert(m_listed.begin(), m_listed.end());
  CSymLookupRplyMsg reply;
  reply.GetDestFromSource(&request);
  for (const CString& sym : symbols) {
    CString company = CompanyOf(sym);
    // Type 'C' looks for the text anywhere in the company's name; other types match the beginning
    // of the symbol.
    const bool found = request.Type == 'C' ? company.MakeUpper().Find(wanted) >= 0
                                           : sym.Left(wanted.GetLength()) == wanted;
    // An empty text would match every symbol, so it is made to find none. The reply goes out all
    // the same, without items.
    if (!found || wanted.IsEmpty()) continue;
    auto item = std::make_unique<CSymItem>();
    item->Sym = sym;
    item->CompanyName = CompanyOf(sym);
    reply.SymItems.push_back(std::move(item));
  }
  it->second->session->Send(reply);
}

bool CQuoteServer::IsListed(const CString& sym) const {
  return m_listsEverySymbol || (m_servesFutures && IsFutures(sym)) ||
         DemoListing().count(sym) > 0 || m_listed.count(sym) > 0;
}

void CQuoteServer::PingClients() {
  ForEachClient([](CDataSocket*, SClient& client) { client.session->SendKeepAlive(); });
}

CServerSession::SPings CQuoteServer::GetPings() const {
  CServerSession::SPings sum;
  for (const auto& [key, client] : m_clients) sum += client->session->Pings();
  return sum;
}

// Ranks and book levels index this list, so its order is that of the quotes from the inside out,
// and it needs at least kDepthLevels names.
const std::vector<CString>& CQuoteServer::Makers() {
  static const std::vector<CString> makers = {"GSCO", "MSCO", "UBSS", "NITE", "CDRG"};
  return makers;
}

CString CQuoteServer::VenueOf(const CString& origin) {
  static const std::map<CString, CString> venues = {
      {"ARB", "ARCA"}, {"ATB", "EDGA"}, {"NOB", "NOCI"}, {"NYB", "NYSE"},
      {"AXB", "AMEX"}, {"BAB", "BATS"}, {"NSDQ", "NSDQ"}};
  const auto found = venues.find(origin);
  // An origin that is not in the table stands for itself.
  return found == venues.end() ? origin : found->second;
}

// On a listening server a positive rate starts the stream timer. A rate of 0 leaves the timer
// alone, since StreamUpdates may be using it, and StreamDepth then gains no credit.
void CQuoteServer::SetBookRate(int updatesPerSecond) {
  m_bookRate = updatesPerSecond;
  if (m_bookRate > 0 && m_listener.GetPort() != 0) {
    CMsgLoop::SetTimer(m_hwnd, kStreamTimer, kStreamStepMs);
  }
}

// Level 0 is the inside market, and each further level lies one tick out on both sides. The
// snapshot and SendDepthLevel both build from here, so they agree on the prices of a tick.
std::unique_ptr<CQuoteItem> CQuoteServer::MakeDepthItem(const CString& sym, int level, int tick) {
  const CQuoteMsg q = MakeQuote(sym, tick);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->Instrument = 'F';
  item->MarketLetter = '*';
  item->MarketCode = q.MarketCode;
  // The level's number travels in the depth quote's level field.
  item->SetNumberI5(level);
  item->BidPrice = q.BidPrice - kFuturesTick * level;
  item->AskPrice = q.AskPrice + kFuturesTick * level;
  // The remainders let the sizes vary from trade to trade: level 1 at tick 7 has 20 + 2 = 22 bid
  // and 24 + 1 = 25 offered.
  item->BidSize = 10 * (level + 1) + tick % 5;
  item->AskSize = 12 * (level + 1) + tick % 3;
  item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  return item;
}

void CQuoteServer::AnswerFuturesList(SClient& client, CBaseMsg* received) {
  CFuturesSymListRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  CFuturesSymListRplyMsg reply;
  reply.GetDestFromSource(&request);
  // One contract and its root are the whole list; the root's record carries the tick size and the
  // decimals.
  reply.Symbols.emplace_back(kFuturesSymbol);
  auto root = std::make_unique<CSymItem>();
  root->Sym = kFuturesRoot;
  root->TickInc = kFuturesTick;
  root->Decimals = 2;
  root->Category = "Index";
  root->CompanyName = "E-mini S&P 500";
  reply.SymItems.push_back(std::move(root));
  client.session->Send(reply);
}

void CQuoteServer::PushDepthLevel(const CString& sym) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (!client.depthSymbols.count(sym)) return;
    // The levels take turns changing their sizes.
    const int level = static_cast<int>(client.nextDepth++ % kDepthLevels);
    // nextDepth has been counted up by now: a count of 6 gives level 6 % 5 = 1 and an extra size
    // of 7 % 7 = 0.
    SendDepthLevel(client, sym, level, static_cast<int>(client.nextDepth % 7));
  });
}

// The extra size goes on the bid alone. With 0 the level goes out with the sizes a snapshot of the
// tick would show, which is how Trade sends it.
void CQuoteServer::SendDepthLevel(SClient& client, const CString& sym, int level, int extraSize) {
  const std::unique_ptr<CQuoteItem> item = MakeDepthItem(sym, level, GetTick(sym));
  CQuoteMsg quote;
  quote.Level = 2;
  quote.Instrument = 'F';
  quote.Sym = sym;
  quote.MarketLetter = '*';
  quote.Object = sym + "@2";
  quote.NumberI5 = level;
  quote.BidPrice = item->BidPrice;
  quote.BidSize = item->BidSize + extraSize;
  quote.AskPrice = item->AskPrice;
  quote.AskSize = item->AskSize;
  quote.UpdateTime = UpdateTime();
  quote.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  client.session->Send(quote);
}

// Registering 1 adds the book and 0 removes it; other values change no subscription. A 0 without a
// snapshot is the one case that gets no reply.
void CQuoteServer::OnBookRequest(SClient& client, CBaseMsg* received) {
  CBookRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_bookRequests.push_back({request.Sym, request.Origin, request.Object, request.DisplayType,
                            request.Registering == 1, request.SnapQuote});
  const SBookKey key{request.Sym, request.Origin, request.DisplayType};
  const bool listed = IsListed(request.Sym);
  const int tick = GetTick(request.Sym);
  // Kept with the tick the reply's entries are built at, which is where the client's copy starts.
  // FollowBook works out the later changes from it.
  if (request.Registering == 1 && listed) client.books[key] = tick;
  if (request.Registering == 0) client.books.erase(key);
  if (!request.SnapQuote && request.Registering == 0) return;
  CBookRplyMsg reply;
  reply.Sym = request.Sym;
  reply.Origin = request.Origin;
  reply.DisplayType = request.DisplayType;
  reply.GetDestFromSource(&request);
  // A symbol the server does not quote has an empty book.
  if (listed) {
    for (CBookItem& entry : BookEntries(request.Sym, tick, request.Origin, request.DisplayType)) {
      // The snapshot lists a positioned book's orders in their places.
      entry.EntryId = -1;
      reply.AddBookItem(std::make_unique<CBookItem>(entry));
    }
  }
  client.session->Send(reply);
}

// Built from the record the snapshot lists, so prices and maker names match it; extraSize is added
// to the bid alone.
void CQuoteServer::SendMaker(SClient& client, const CString& sym, std::size_t rank, int extraSize) {
  std::unique_ptr<CQuoteItem> item = MakeMakerItem(sym, static_cast<int>(rank), GetTick(sym));
  CQuoteMsg quote;
  quote.Level = 2;
  quote.QuoteKind = '2';
  quote.Sym = sym;
  quote.MarketLetter = '*';
  quote.Object = sym + "@2";
  quote.TextS1 = item->TextS1;
  quote.BidPrice = item->BidPrice;
  quote.BidSize = item->BidSize + extraSize;
  quote.AskPrice = item->AskPrice;
  quote.AskSize = item->AskSize;
  quote.UpdateTime = UpdateTime();
  quote.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  client.session->Send(quote);
}

void CQuoteServer::SendMakerQuote(SClient& client, const CString& sym) {
  // The makers take turns changing their bid's size.
  const std::size_t rank = client.nextDepth++ % Makers().size();
  // The extra size goes round 0, 100 and 200 shares as m_tick advances, so repeated quotes of a
  // maker differ.
  SendMaker(client, sym, rank, 100 * (m_tick % 3));
}

// `action` says what happens to the entry in the client's copy: the callers pass 'A' for one that
// comes, 'C' for one that changes and 'D' for one that goes.
void CQuoteServer::SendBookEntry(SClient& client, const SBookKey& book, const CBookItem& entry,
                                 char action) {
  CBookUpdateMsg update;
  update.Binary = false;
  update.Action = action;
  update.Symbol = book.sym;
  update.Side = entry.Side;
  update.Price = entry.Price;
  update.Size = entry.Size;
  update.Time = UpdateTime();
  update.MarketMaker = entry.MarketMaker;
  update.EntryNumber = book.displayType;
  update.EntryId = entry.EntryId;
  // Named as the station registered the book: symbol, origin and display type.
  update.Object.Format("%s@%s-%d", book.sym.GetString(), book.origin.GetString(), book.displayType);
  client.session->Send(update);
}

void CQuoteServer::SendBookUpdate(SClient& client, const SBookKey& book) {
  // The entries take turns changing size, each side in its turn.
  const std::size_t step = client.nextDepth++;
  const std::vector<CBookItem> entries =
      BookEntries(book.sym, GetTick(book.sym), book.origin, book.displayType);
  // A book has ten entries, or twenty when positioned, so the remainder is never taken by zero. In
  // a book of ten, step 13 picks entry 3, the second sell level, and turns its 200 shares into
  // 300.
  CBookItem entry = entries[step % entries.size()];
  entry.Size += 100 * static_cast<int>(step % 4);
  SendBookEntry(client, book, entry, 'C');
}

// Compares the price at the client's own tick with the price now. A client that missed trades thus
// gets one set of quotes for the whole move, or none when the walk has come back to the same cent.
void CQuoteServer::FollowMakers(SClient& client, const CString& sym) {
  const auto found = client.makerSymbols.find(sym);
  if (found == client.makerSymbols.end()) return;
  const int tick = GetTick(sym);
  const bool moved = WalkCents(sym, found->second) != WalkCents(sym, tick);
  // Taken over even when nothing is sent: at an equal price the client's copies are as good for
  // the new tick as for the old.
  found->second = tick;
  if (!moved) return;
  for (std::size_t rank = 0; rank < Makers().size(); ++rank) SendMaker(client, sym, rank, 0);
}

void CQuoteServer::FollowBook(SClient& client, const SBookKey& book, int& bookTick) {
  const int tick = GetTick(book.sym);
  const bool moved = WalkCents(book.sym, bookTick) != WalkCents(book.sym, tick);
  // The client's book is rebuilt from its own tick, which has to happen before bookTick is
  // overwritten on the next lines. bookTick refers to the value in client.books, so the assignment
  // is what records the new state.
  const std::vector<CBookItem> before =
      BookEntries(book.sym, bookTick, book.origin, book.displayType);
  bookTick = tick;
  if (!moved) return;
  const std::vector<CBookItem> after = BookEntries(book.sym, tick, book.origin, book.displayType);
  // A participant's or a place's entry moves to its new price.
  if (book.displayType == 1 || book.displayType == 4) {
    for (const CBookItem& entry : after) SendBookEntry(client, book, entry, 'C');
    return;
  }
  // Per price, the levels that left go first and then those that came: the book never crosses.
  auto holds = [](const std::vector<CBookItem>& entries, const CBookItem& entry) {
    // Prices are compared in whole cents, because sums of 0.01 steps reached by different ways
    // need not be equal to the last bit.
    return std::any_of(entries.begin(), entries.end(), [&](const CBookItem& e) {
      return e.Side == entry.Side && std::llround(e.Price * 100) == std::llround(entry.Price * 100);
    });
  };
  for (const CBookItem& entry : before) {
    if (!holds(after, entry)) SendBookEntry(client, book, entry, 'D');
  }
  for (const CBookItem& entry : after) {
    if (!holds(before, entry)) SendBookEntry(client, book, entry, 'A');
  }
}

// Moves the symbol on by one tick, tells the history, and then lets the makers' quotes, books and
// depth the clients hold follow the new price. The quote and the tape print of the trade are left
// to the caller. Sends happen in the middle of the loops over a client's books, so callers hold an
// m_dropped scope.
void CQuoteServer::Trade(const CString& sym) {
  ++m_ticks[sym];
  m_history.Trade(sym, GetClock().Now(), m_ticks[sym]);
  ForEachClient([&](CDataSocket*, SClient& client) {
    // A client held back keeps its copies' ticks: it gets what changed once it caught up.
    if (client.lagging) return;
    FollowMakers(client, sym);
    for (auto& [book, tick] : client.books) {
      if (book.sym == sym) FollowBook(client, book, tick);
    }
    // A contract's depth stands on its last trade: every level moves with it.
    if (client.depthSymbols.count(sym)) {
      for (int level = 0; level < kDepthLevels; ++level) SendDepthLevel(client, sym, level, 0);
    }
  });
}

// Goes over a copy of the keys and looks each one up again, because `fn` may send, and a send can
// drop a client and erase it from m_clients in mid-loop. A client that is gone by its turn is
// skipped.
template <class Fn>
void CQuoteServer::ForEachClient(Fn fn) {
  std::vector<CDataSocket*> keys;
  for (auto& [key, client] : m_clients) keys.push_back(key);
  for (CDataSocket* key : keys) {
    auto it = m_clients.find(key);
    if (it != m_clients.end()) fn(key, *it->second);
  }
}

// Changes a maker's size without a trade: m_tick varies the size, while the price stays at the
// symbol's own tick.
void CQuoteServer::PushMakerQuote(const CString& sym) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  ++m_tick;
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.makerSymbols.count(sym)) SendMakerQuote(client, sym);
  });
}

// Like PushMakerQuote, this changes sizes and no prices. A client that holds several books of the
// symbol gets one update for each.
void CQuoteServer::PushBookUpdate(const CString& sym) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  ++m_tick;
  ForEachClient([&](CDataSocket*, SClient& client) {
    for (const auto& [book, tick] : client.books) {
      if (book.sym == sym) SendBookUpdate(client, book);
    }
  });
}

void CQuoteServer::PushQuoteStatus(const CString& quoteId, bool up) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  ForEachClient([&](CDataSocket*, SClient& client) {
    CQuoteStatusMsg status;
    status.QuoteId = quoteId;
    status.IsQuoteUp = up;
    client.session->Send(status);
  });
}

void CQuoteServer::PushQuote(const CString& sym) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  // The trade comes first, so that the quote and the print below show the new tick. The client's
  // books and makers have already followed by then.
  Trade(sym);
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.symbols.count(sym)) SendQuote(client, sym);
    if (auto tape = client.tapes.find(sym); tape != client.tapes.end()) {
      SendTapePrint(client, sym, tape->second);
    }
  });
}

void CQuoteServer::OnRegister(SClient& client, CBaseMsg* received) {
  CRegisterMsg reg(received);
  if (!client.session->identified || !reg.OrvDecode()) return;
  const auto& objects = reg.GetObjects();
  // News and alerts are the two objects that a registration switches on or off here; others named
  // in the message are passed over.
  if (std::find(objects.begin(), objects.end(), CString(kNewsObject)) != objects.end()) {
    client.news = reg.Registering;
  }
  if (std::find(objects.begin(), objects.end(), CString(kAlertObject)) != objects.end()) {
    client.alerts = reg.Registering;
  }
}

// The prints are rebuilt and not stored: print n is the symbol's quote at tick n. Type '>' takes
// the earliest prints after the given time, and other types the latest before it, up to RecordCnt;
// both come out newest first. Just the first symbol of the request is answered, and one that is
// not listed gets an empty reply.
void CQuoteServer::AnswerHistory(SClient& client, CBaseMsg* received) {
  CQuoteRqstMsg request(received);
  CQuoteRplyMsg reply;
  if (!TakeQuoteRequest(client, request, reply)) return;
  reply.RqstType = request.RqstType;
  reply.RecordCnt = request.RecordCnt;
  // The day's prints: one a minute from 09:30:00 to 15:59:00, the n-th at the n-th tick.
  constexpr int kHistoryPrints = 390;
  const auto timeOf = [](int n) {
    CString text;
    // Print 45 falls 30 + 45 = 75 minutes after nine, which gives 101500.
    text.Format("%02d%02d00", 9 + (30 + n) / 60, (30 + n) % 60);
    return text;
  };
  const CString sym = request.GetSyms().empty() ? CString() : BareSymbol(request.GetSyms()[0]);
  if (IsListed(sym)) {
    std::vector<int> picked;  // newest first
    if (request.RqstType == '>') {
      for (int n = 0; n < kHistoryPrints && static_cast<int>(picked.size()) < request.RecordCnt;
           ++n) {
        // The times are six digits wide, so comparing text compares times. Inserting at the front
        // turns this forward search into a list with the newest first.
        if (timeOf(n).Str() > request.Time.Str()) picked.insert(picked.begin(), n);
      }
    } else {
      for (int n = kHistoryPrints - 1;
           n >= 0 && static_cast<int>(picked.size()) < request.RecordCnt; --n) {
        if (timeOf(n).Str() < request.Time.Str()) picked.push_back(n);
      }
    }
    for (const int n : picked) {
      auto print = MakeQuoteItem(sym, n, '*');
      print->LastMarket = kTapeMarkets[n % 4];
      print->TradeVsQuote = static_cast<char>('1' + n % 5);
      print->PriceDisplay = 12;
      print->LastTime = timeOf(n);
      if (auto edit = m_recordEdits.find(sym); edit != m_recordEdits.end()) edit->second(*print);
      reply.AddQuoteItem(std::move(print));
    }
  }
  client.session->Send(reply);
}

namespace {

// The day's listed headlines of a symbol: its number n (from 1), time and text.
constexpr const char* kDemoStoryTitles[] = {" opens higher", " names a new chief",
                                            " raises its dividend"};

// n has to lie between 1 and the number of titles, which the callers see to. n = 2 gives the time
// 093100 and the second title.
CQuoteServer::SHeadline ListedHeadline(const CString& sym, const CString& date, int n) {
  CQuoteServer::SHeadline headline;
  headline.time.Format("%s09%02d00", date.GetString(), 29 + n);
  headline.text = sym + kDemoStoryTitles[n - 1];
  return headline;
}

}  // namespace

void CQuoteServer::PushHeadline(const CString& sym, const CString& text) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  ++m_pushedHeadlines;
  CNewsHeadlineMsg headline;
  headline.Service = "DJ";
  headline.Date = GetCurrentDateText();
  // The P sets a pushed headline apart from a listed one: the server's own second headline of IBM
  // is "IBM-2", the second pushed one "IBM-P2".
  headline.SeqNo.Format("%s-P%d", sym.GetString(), m_pushedHeadlines);
  // The count stands in for the seconds and goes round at 60, so the sixtieth headline is stamped
  // 100000.
  headline.Time.Format("%s1000%02d", headline.Date.GetString(), m_pushedHeadlines % 60);
  headline.Key.push_back(sym);
  headline.Text = text;
  // Its story comes with the same time and headline.
  m_pushedStories[headline.SeqNo] = {headline.Time, headline.Text};
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.news) client.session->Send(headline);
  });
}

void CQuoteServer::AnswerHeadlines(SClient& client, CBaseMsg* received) {
  CNewsHeadlineRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  CNewsHeadlineRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Key = request.Key;
  reply.Date = request.Date;
  reply.RqstRecordCnt = request.RqstRecordCnt;
  if (IsListed(request.Key)) {
    for (int n = 1; n <= static_cast<int>(std::size(kDemoStoryTitles)); ++n) {
      const SHeadline listed = ListedHeadline(request.Key, request.Date, n);
      auto item = std::make_unique<CNewsHeadlineItem>();
      item->Service = n == 2 ? "RT" : "DJ";
      item->Date = request.Date;
      // AnswerStory takes the symbol and n back out of this number, so both have to keep the same
      // layout.
      item->SeqNo.Format("%s-%d", request.Key.GetString(), n);
      item->Time = listed.time;
      item->Key.push_back(request.Key);
      item->Text = listed.text;
      reply.AddItem(std::move(item));
    }
  }
  client.session->Send(reply);
}

void CQuoteServer::AnswerStory(SClient& client, CBaseMsg* received) {
  CNewsStoryRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  CNewsStoryRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Service = request.Service;
  reply.Date = request.Date;
  reply.SeqNo = request.SeqNo;
  // The last dash counts, so a symbol with a dash of its own stays whole. Without a dash the
  // position is -1: the symbol is then empty, and the test of `dash > 0` below keeps the text from
  // being read as a headline's number.
  const int dash = request.SeqNo.ReverseFind('-');
  const CString sym = request.SeqNo.Left(std::max(0, dash));
  // The story of a headline the server gave, told at the headline's time under its headline.
  SHeadline headline{request.Date + "093000", sym + " news"};
  // Pushed stories are looked up first. For a pushed number that is not known, atoi of "P2" gives
  // 0, which is out of range, so the plain headline above stands.
  if (const auto pushed = m_pushedStories.find(request.SeqNo); pushed != m_pushedStories.end()) {
    headline = pushed->second;
  } else if (const int n = std::atoi(request.SeqNo.Mid(dash + 1).GetString());
             dash > 0 && n >= 1 && n <= static_cast<int>(std::size(kDemoStoryTitles))) {
    headline = ListedHeadline(sym, request.Date, n);
  }
  reply.Time = headline.time;
  reply.Key.push_back(sym);
  // In characters, not bytes.
  reply.HeadlineLen = 0;
  // A UTF-8 continuation byte has 10 as its top two bits and is not counted, so a two-byte letter
  // such as the u with its dots counts once.
  for (const char c : headline.text.Str()) reply.HeadlineLen += (c & 0xC0) != 0x80 ? 1 : 0;
  // Sent as UTF-8, as the feeds with accented names send their stories.
  reply.Flags = 2;
  // The body follows the headline without a break, so HeadlineLen is what tells where the one ends
  // and the other begins.
  reply.Text =
      headline.text + "Reported from Z\xC3\xBCrich. More at https://example.com/" + sym + " today.";
  client.session->Send(reply);
}

void CQuoteServer::SendTapePrint(SClient& client, const CString& sym, char letter) {
  const int tick = GetTick(sym);
  CQuoteMsg print = MakeQuote(sym, tick, UpdateTime());
  print.Object = sym + "@" + letter;
  print.MarketLetter = letter;
  print.LastMarket = kTapeMarkets[tick % 4];
  print.BidMarket = 'Q';
  print.AskMarket = 'N';
  print.TradeVsQuote = static_cast<char>('1' + tick % 5);
  print.TradeIndicator = 'X';
  // The tape's prints and records are in cents.
  print.PriceDisplay = 12;
  print.TextS1 = TapeBroker(tick, 0);
  print.TextS4 = TapeBroker(tick, 1);
  print.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  // The edit runs after the fields and the presence bits are set and before the form is chosen, as
  // it may itself set the bits that call for the binary form.
  if (auto edit = m_printEdits.find(sym); edit != m_printEdits.end()) edit->second(print);
  // A print with the flag character or the auxiliary price goes in the binary form, the only
  // one that carries them.
  if ((print.Presence[1] & (CQuoteMsg::kHasFlagChar | CQuoteMsg::kHasP6)) != 0) {
    BYTE frame[kMaxFrame2Len];
    const int length = print.OrvEncode2(frame, sizeof frame);
    // Nothing is sent when the encoder gives no bytes.
    if (length > 0) {
      client.session->SendFrame(
          std::string_view(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length)));
    }
    return;
  }
  client.session->Send(print);
}

void CQuoteServer::AnswerBrokerBook(SClient& client, CBaseMsg* received) {
  CQuoteRqstMsg request(received);
  CQuoteRplyMsg reply;
  if (!TakeQuoteRequest(client, request, reply)) return;
  // The broker book goes out in the layout of a quote reply and is told apart by this type.
  reply.MsgType = MsgTypes::BookOfBrokersRplyMsg;
  // This bit of SpecialInst says what the request's text names: with it a symbol, whose brokers
  // are listed; without it a broker, whose symbols are.
  constexpr int kBySymbol = 32;
  const CString wanted = request.GetSyms().empty() ? CString() : BareSymbol(request.GetSyms()[0]);
  for (const SBrokerDay& day : m_brokerBook) {
    const bool bySymbol = (request.SpecialInst & kBySymbol) != 0;
    if ((bySymbol ? day.sym : day.broker) != wanted) continue;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = day.sym;
    item->TextS1 = day.broker;
    item->BidSize = day.bought;
    // The average price of the side, with a side that has not traded kept from dividing by zero:
    // 300 shares for 3015.00 give 10.05.
    item->BidPrice = day.bought > 0 ? day.boughtValue / day.bought : 0;
    item->AskSize = day.sold;
    item->AskPrice = day.sold > 0 ? day.soldValue / day.sold : 0;
    item->SetText(CQuoteItem::TextField::TextS10, FormatC("%.2f", day.boughtValue).c_str());
    item->SetText(CQuoteItem::TextField::TextS12, FormatC("%.2f", day.soldValue).c_str());
    item->SetNumberI12(day.buys);
    item->SetNumberI13(day.sells);
    item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    reply.AddQuoteItem(std::move(item));
  }
  client.session->Send(reply);
}

// The given trade goes out as it is and is not a step of the walk, so the symbol's tick and its
// quote stay where they were. It is encoded once, and the clients that follow the symbol's tape
// get the same bytes.
void CQuoteServer::PushBrokerTrade(const CString& sym, const CString& buyer, const CString& seller,
                                   int size, double price) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  CQuoteMsg print;
  print.Sym = sym;
  print.Object = sym + "@t";
  print.MarketLetter = 't';
  print.LastPrice = price;
  print.LastSize = size;
  print.UpdateTime = UpdateTime();
  print.TextS10 = buyer;
  print.TextS12 = seller;
  print.Presence[0] = CQuoteMsg::kHasLast;
  BYTE frame[kMaxFrame2Len];
  const int length = print.OrvEncode2(frame, sizeof frame);
  if (length <= 0) return;
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.tapes.count(sym) == 0) return;
    client.session->SendFrame(
        std::string_view(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length)));
  });
}

void CQuoteServer::SendQuote(SClient& client, const CString& sym) {
  // The ticket's options are tried first: their names are the underlying and three letters, which
  // ParseOption does not take, so MakeQuote would price them like a stock. The argument of
  // value_or is worked out in either case.
  CQuoteMsg quote = MakeListedOptionQuote(sym).value_or(MakeQuote(sym, GetTick(sym)));
  quote.UpdateTime = UpdateTime();
  if (m_binary) {
    BYTE frame[kMaxFrame2Len];
    const int length = quote.OrvEncode2(frame, sizeof frame);
    if (length > 0) {
      client.session->SendFrame(
          std::string_view(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length)));
    }
  } else {
    client.session->Send(quote);
  }
}

// The text is formatted again when the second changes and reused in between, since a stream asks
// for it with each update. The reference is to a member the next call may overwrite, so callers
// copy it.
const CString& CQuoteServer::UpdateTime() {
  const OrvTime now = GetClock().Now();
  if (now != m_timeSecond) {
    m_timeSecond = now;
    m_timeText = TimeToText(now);
  }
  return m_timeText;
}

void CQuoteServer::StreamUpdates() {
  if (m_rate > 0) ++m_tick;
  // The rate is per client and second; whole updates go out as their share accrues.
  m_credit += m_rate * static_cast<int>(kStreamStepMs);
  const int count = m_credit / 1000;
  m_credit %= 1000;
  std::vector<CDataSocket*> keys;
  for (auto& [key, client] : m_clients) keys.push_back(key);
  for (CDataSocket* key : keys) {
    auto it = m_clients.find(key);
    if (it == m_clients.end() || it->second->symbols.empty()) continue;
    SClient& client = *it->second;
    if (!TakesStream(client, count)) continue;
    // A step's updates go out in one write, as a busy feed's arrive. A dropped client's session
    // lives on until the step ends (m_dropped).
    CServerSession& session = *client.session;
    session.BeginBatch();
    // A send may drop the client in mid-step; the test of the key then ends the loop.
    for (int i = 0; i < count && m_clients.count(key); ++i) {
      auto sym = client.symbols.begin();
      // Goes round the client's symbols in the set's order: with three symbols, five updates reach
      // the first, second, third, first and second.
      std::advance(sym, static_cast<long>(client.nextSymbol++ % client.symbols.size()));
      // Each update is the symbol's next trade, whatever else the client streams.
      Trade(*sym);
      SendQuote(client, *sym);
    }
    session.EndBatch();
  }
}

// Keeps the client's held-back state and says whether this step may send to it. Above the upper
// mark it is held back, at the lower mark or below it goes on, and in between it stays as it was.
// StreamUpdates and StreamDepth both ask here and add to one count of held-back updates.
bool CQuoteServer::TakesStream(SClient& client, int updates) {
  CDataSocket& connection = client.session->Connection();
  const int waiting = connection.GetQueuedChunks();
  if (!client.lagging && waiting > kLaggingChunks) {
    client.lagging = true;
    std::fprintf(stderr,
                 "client %s:%d reads slower than its stream (%d KiB waiting): updates held back "
                 "until it catches up\n",
                 connection.GetPeerIp().GetString(), connection.GetPeerPort(), waiting * 64);
  } else if (client.lagging && waiting <= kCaughtUpChunks) {
    client.lagging = false;
    std::fprintf(stderr, "client %s:%d caught up: %lld updates were held back\n",
                 connection.GetPeerIp().GetString(), connection.GetPeerPort(), client.heldBack);
    client.heldBack = 0;
  }
  if (client.lagging) client.heldBack += updates;
  return !client.lagging;
}

void CQuoteServer::StreamDepth() {
  m_bookCredit += m_bookRate * static_cast<int>(kStreamStepMs);
  const int count = m_bookCredit / 1000;
  m_bookCredit %= 1000;
  if (count == 0) return;
  ForEachClient([&](CDataSocket* key, SClient& client) {
    if (!TakesStream(client, count)) return;
    for (int i = 0; i < count && m_clients.count(key); ++i) {
      // Maker quotes and book changes take turns.
      if (i % 2 == 0 && !client.makerSymbols.empty()) {
        SendMakerQuote(client, client.makerSymbols.begin()->first);
      } else if (!client.books.empty()) {
        auto book = client.books.begin();
        // nextDepth is read here and counted up inside SendBookUpdate, so the next turn moves on
        // to another book and another entry.
        std::advance(book, static_cast<long>(client.nextDepth % client.books.size()));
        SendBookUpdate(client, book->first);
      }
    }
  });
}

LRESULT CQuoteServer::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_TIMER && wParam == kStreamTimer) {
    // One scope spans both stream functions, so a client dropped in the first is still there as an
    // object while the second runs. DemoMarketStep opens its own.
    CDeferredRelease<SClient>::CScope scope(m_dropped);
    StreamUpdates();
    StreamDepth();
  }
  if (msg == WM_TIMER && wParam == kDemoMarketTimer) DemoMarketStep();
  return 0;
}

// --- The options ticket's answers ----------------------------------------------------------------

namespace {

constexpr int kOptionStrikeStep = 5;
constexpr int kOptionStrikes = 3;
constexpr int kOptionMultiplier = 100;
constexpr const char* kOptionExpiryDays[] = {"0115", "0315"};

// The expiry lies in the year after the current one, so a listed option is still to expire
// whatever today's date is.
CString OptionExpiryOf(std::size_t index) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CString expiry;
  expiry.Format("%04d%s", local.tm_year + 1900 + 1, kOptionExpiryDays[index]);
  return expiry;
}

// An option's price: what it is worth now plus its time, about what a volatility of a quarter
// gives, more for the later expiry.
double OptionPrice(const CQuoteServer::SOptionSeriesEntry& entry, double underlying, int tick,
                   std::size_t expiry) {
  constexpr double kTimeShare = 0.08;
  const double intrinsic =
      std::max(0.0, entry.call ? underlying - entry.strike : entry.strike - underlying);
  const double time = kTimeShare * underlying * (1.0 + 0.2 * static_cast<double>(expiry));
  // With the underlying at 100, the first expiry's 95 call is worth 5 + 8 = 13.00, and 13.03 at
  // tick 3. For the second expiry the time is 9.60, which makes 14.60.
  return std::round((intrinsic + time) * 100) / 100 + 0.01 * (tick % 5);
}

// The pointer returned points into `series`, so a caller that reads the entry has to keep the
// vector alive. `expiry` may be null, and it is left alone when the option is not found.
const CQuoteServer::SOptionSeriesEntry* FindOptionEntry(
    const std::vector<CQuoteServer::SOptionSeriesEntry>& series, const CString& option,
    std::size_t* expiry) {
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (series[i].sym != option) continue;
    // The series lists the first expiry's options first.
    if (expiry) *expiry = i < series.size() / 2 ? 0 : 1;
    return &series[i];
  }
  return nullptr;
}

std::unique_ptr<CQuoteItem> MakeOptionItem(const CQuoteServer::SOptionSeriesEntry& entry,
                                           const CString& underlying, std::size_t expiry,
                                           int tick) {
  // The underlying is taken at tick 0, so the option's price moves with the option's own tick and
  // not with the trades of the underlying.
  const CQuoteMsg u = CQuoteServer::MakeQuote(underlying, 0);
  const double price = OptionPrice(entry, u.LastPrice, tick, expiry);
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = entry.sym;
  item->Instrument = 'O';
  item->MarketLetter = 'O';
  item->MarketCode = u.MarketCode;
  item->Underlying = underlying;
  item->SetStrikePrice(entry.strike);
  item->ExpirationDate = entry.expiry;
  item->PutCall = entry.call ? 'C' : 'P';
  item->SetNumberI12(kOptionMultiplier);
  item->LastPrice = price;
  item->LastSize = 5;
  item->BidPrice = price - 0.05;
  item->BidSize = 20;
  item->AskPrice = price + 0.05;
  item->AskSize = 30;
  item->OpenPrice = price - 0.10;
  item->ClosePrice = price - 0.10;
  item->HighPrice = price + 0.20;
  item->LowPrice = price - 0.25;
  item->Volume = 1200;
  item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                      CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                      CQuoteItem::kHasClose;
  item->Presence[1] |= CQuoteItem::kStrikeValid;
  return item;
}

}  // namespace

// Two expiries of three strikes with a call and a put at each make twelve entries. Those of the
// first expiry fill the first half, which FindOptionEntry and the answer to a series request count
// on.
std::vector<CQuoteServer::SOptionSeriesEntry> CQuoteServer::OptionSeriesOf(
    const CString& underlying) {
  const double last = MakeQuote(underlying, 0).LastPrice;
  // A last price of 187.30 gives 37.46, rounded to 37: the middle strike is 185, with 180 and 190
  // beside it.
  const int middle = static_cast<int>(std::lround(last / kOptionStrikeStep)) * kOptionStrikeStep;
  std::vector<SOptionSeriesEntry> series;
  for (std::size_t e = 0; e < std::size(kOptionExpiryDays); ++e) {
    for (int s = 0; s < kOptionStrikes; ++s) {
      for (const bool call : {true, false}) {
        SOptionSeriesEntry entry;
        // One letter each for the expiry, the strike and the side: "IBMABC" is the call at the
        // middle strike of the first expiry. ListedOptionUnderlying and MakeOptionExchangeQuote
        // cut off three characters, so the suffix has to keep that length.
        entry.sym = underlying + CString(static_cast<char>('A' + e)) +
                    CString(static_cast<char>('A' + s)) + CString(call ? 'C' : 'P');
        entry.expiry = OptionExpiryOf(e);
        // However low the underlying stands, a strike is at least one step, so it is never zero or
        // negative.
        entry.strike = std::max(kOptionStrikeStep, middle + (s - 1) * kOptionStrikeStep);
        entry.call = call;
        series.push_back(entry);
      }
    }
  }
  return series;
}

// Gives an empty text when the name is too short, when what is left without the suffix is not
// listed, or when that symbol's series does not hold the option.
CString CQuoteServer::ListedOptionUnderlying(const CString& option) const {
  constexpr int kOptionSuffix = 3;
  if (option.GetLength() <= kOptionSuffix) return {};
  const CString underlying = option.Left(option.GetLength() - kOptionSuffix);
  if (!IsListed(underlying)) return {};
  // The entry is only tested for being there, so the temporary series may end with this statement.
  return FindOptionEntry(OptionSeriesOf(underlying), option, nullptr) ? underlying : CString();
}

// The place in this list is the venue's rank. Rank 0 quotes the inside market, which is why
// MakeOptionItem takes its market from the front.
const std::vector<char>& CQuoteServer::OptionExchanges() {
  static const std::vector<char> exchanges = {'C', 'I', 'X', 'A', 'Q'};
  return exchanges;
}

// The name has to be at least as long as the suffix. Ranks past the last venue go round to the
// first letter again, while prices and sizes keep growing with the rank.
CQuoteMsg CQuoteServer::MakeOptionExchangeQuote(const CString& option, std::size_t rank, int tick) {
  constexpr int kSuffix = 3;
  const CString underlying = option.Left(option.GetLength() - kSuffix);
  const std::vector<SOptionSeriesEntry> series = OptionSeriesOf(underlying);
  std::size_t expiry = 0;
  const SOptionSeriesEntry* entry = FindOptionEntry(series, option, &expiry);
  // An option the series does not hold is priced at 1.00.
  const double price =
      entry ? OptionPrice(*entry, MakeQuote(underlying, 0).LastPrice, tick, expiry) : 1.0;
  const char exchange = OptionExchanges()[rank % OptionExchanges().size()];
  CQuoteMsg quote;
  quote.Level = 2;
  quote.Instrument = 'O';
  quote.QuoteKind = '2';
  quote.Sym = option;
  quote.Object = option + "@^";
  quote.MarketLetter = '^';
  quote.BidMarket = exchange;
  quote.AskMarket = exchange;
  // Rank 0 stands 0.05 either side of the price, the same market the option's own record gives,
  // and each further rank lies another 0.05 out.
  quote.BidPrice = price - 0.05 * static_cast<double>(rank + 1);
  quote.AskPrice = price + 0.05 * static_cast<double>(rank + 1);
  quote.BidSize = 10 * static_cast<int>(rank + 1) + tick % 7;
  quote.AskSize = 10 * static_cast<int>(rank + 2);
  quote.Volume = 100 * static_cast<int>(rank + 1);
  quote.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
  return quote;
}

void CQuoteServer::PushOptionExchangeQuote(const CString& option) {
  const int tick = ++m_optionTicks[option];
  // The ticks lead round the venues: tick 1, an option's first, updates rank 1, and tick 5 comes
  // to rank 0.
  const std::size_t rank = static_cast<std::size_t>(tick) % OptionExchanges().size();
  CQuoteMsg quote = MakeOptionExchangeQuote(option, rank, tick);
  quote.UpdateTime = UpdateTime();
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.optionBooks.count(option) != 0) client.session->Send(quote);
  });
}

// Gives nothing unless the ticket's options are served and the name is one of them. The prices are
// copied from the snapshot's record, so the two cannot differ at the same tick.
std::optional<CQuoteMsg> CQuoteServer::MakeListedOptionQuote(const CString& sym) const {
  const CString underlying = m_servesOptions ? ListedOptionUnderlying(sym) : CString();
  if (underlying.IsEmpty()) return std::nullopt;
  std::size_t expiry = 0;
  const std::vector<SOptionSeriesEntry> series = OptionSeriesOf(underlying);
  const SOptionSeriesEntry* entry = FindOptionEntry(series, sym, &expiry);
  if (!entry) return std::nullopt;
  const std::unique_ptr<CQuoteItem> item = MakeOptionItem(*entry, underlying, expiry, GetTick(sym));
  CQuoteMsg quote;
  quote.Sym = sym;
  quote.Object = sym + "@O";
  quote.MarketLetter = 'O';
  quote.QuoteKind = 'O';
  quote.Instrument = 'O';
  quote.MarketCode = item->MarketCode;
  quote.LastPrice = item->LastPrice;
  quote.LastSize = item->LastSize;
  quote.BidPrice = item->BidPrice;
  quote.BidSize = item->BidSize;
  quote.AskPrice = item->AskPrice;
  quote.AskSize = item->AskSize;
  quote.OpenPrice = item->OpenPrice;
  quote.HighPrice = item->HighPrice;
  quote.LowPrice = item->LowPrice;
  quote.Volume = item->Volume;
  quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk |
                      CQuoteMsg::kHasOpen | CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow;
  return quote;
}

// The suffix of the first symbol decides for the whole request: '$' asks for a series, '^' for the
// venues' quotes, and 'O' at level 1 for the option's own quote. On false neither the reply nor a
// subscription has been touched. On true the request is dealt with, and the reply has gone out
// unless it was a cancel.
bool CQuoteServer::AnswerOptionsTicketRequest(SClient& client, const CQuoteRqstMsg& request,
                                              CQuoteRplyMsg& reply) {
  const std::vector<CString>& syms = request.GetSyms();
  if (!m_servesOptions || syms.empty()) return false;
  const int at = syms.front().Find('@');
  if (at < 0 || at + 1 >= syms.front().GetLength()) return false;
  const char letter = syms.front()[at + 1];
  if (letter != '$' && letter != '^' && !(letter == 'O' && request.Level == 1)) return false;
  const bool cancel = !request.Registering && !request.SnapQuote;
  reply.Instrument = 'O';
  reply.SpecialInst = request.SpecialInst;
  for (const CString& wire : syms) {
    const CString sym = BareSymbol(wire);
    if (letter == '$') {
      reply.Underlying = sym;
      if (!IsListed(sym)) continue;
      const std::vector<SOptionSeriesEntry> series = OptionSeriesOf(sym);
      for (std::size_t i = 0; i < series.size(); ++i) {
        // The first half of the series is the first expiry, in the order OptionSeriesOf builds it.
        // A series is quoted at tick 0.
        reply.AddQuoteItem(MakeOptionItem(series[i], sym, i < series.size() / 2 ? 0 : 1, 0));
      }
      continue;
    }
    const CString underlying = ListedOptionUnderlying(sym);
    if (letter == '^') {
      if (cancel) {
        client.optionBooks.erase(sym);
        continue;
      }
      if (underlying.IsEmpty()) continue;
      reply.Underlying = underlying;
      if (request.Registering) client.optionBooks.insert(sym);
      // An option that has not been pushed yet gets its entry here, at tick 0.
      const int tick = m_optionTicks[sym];
      for (std::size_t rank = 0; rank < OptionExchanges().size(); ++rank) {
        const CQuoteMsg q = MakeOptionExchangeQuote(sym, rank, tick);
        auto item = std::make_unique<CQuoteItem>();
        item->Sym = sym;
        item->Instrument = 'O';
        item->QuoteKind = '2';
        item->MarketLetter = '^';
        item->BidMarket = q.BidMarket;
        item->AskMarket = q.AskMarket;
        item->BidPrice = q.BidPrice;
        item->AskPrice = q.AskPrice;
        item->BidSize = q.BidSize;
        item->AskSize = q.AskSize;
        item->Volume = q.Volume;
        item->BidTime = "093000";
        item->AskTime = "093000";
        item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
        reply.AddQuoteItem(std::move(item));
      }
      continue;
    }
    if (cancel) {
      client.symbols.erase(sym);
      continue;
    }
    if (underlying.IsEmpty()) continue;
    if (request.Registering) client.symbols.insert(sym);
    std::size_t expiry = 0;
    const std::vector<SOptionSeriesEntry> series = OptionSeriesOf(underlying);
    if (const SOptionSeriesEntry* entry = FindOptionEntry(series, sym, &expiry)) {
      reply.AddQuoteItem(MakeOptionItem(*entry, underlying, expiry, m_optionTicks[sym]));
    }
  }
  if (!cancel) client.session->Send(reply);
  return true;
}

// --- Top-ten lists -------------------------------------------------------------------------------

void CQuoteServer::SetTopTenList(const CString& code, std::vector<CString> ranking) {
  // From now on the list set here comes before the demo ranking of the same code. It is not sent
  // to followers; PushTopTen does both.
  m_topTenLists[code] = std::move(ranking);
}

// Three sources in order: a list set for the code, the ranking of the current quotes when the demo
// market is served and knows the code, and a fixed trio otherwise, so a request never comes back
// empty for an unknown code.
std::vector<CString> CQuoteServer::TopTenRanking(const CString& code) const {
  static const std::vector<CString> kAnyList = {"IBM", "MSFT", "AAPL"};
  if (const auto found = m_topTenLists.find(code); found != m_topTenLists.end()) {
    return found->second;
  }
  if (m_demoMarket && demo_market::IsTopTenList(code)) return DemoRanking(code);
  return kAnyList;
}

// Ranks the demo listing together with the symbols added to the server. The previous close is
// worked out apart, since MakeQuote does not set one.
std::vector<CString> CQuoteServer::DemoRanking(const CString& code) const {
  std::set<CString> symbols = DemoListing();
  symbols.insert(m_listed.begin(), m_listed.end());
  std::vector<demo_market::SRankedQuote> quotes;
  for (const CString& sym : symbols) {
    const CQuoteMsg quote = MakeQuote(sym, GetTick(sym));
    quotes.push_back({sym, quote.LastPrice, PreviousClose(sym, quote.OpenPrice), quote.Volume,
                      MakeFundamentals(sym).avgVolume});
  }
  return demo_market::RankTopTen(code, quotes);
}

void CQuoteServer::DemoMarketStep() {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  // The rankings move with the quotes: a list someone follows goes out again when it changed.
  std::set<CString> followed;
  // Gathered in a set, so a list with several followers is ranked once a step.
  for (const auto& [key, client] : m_clients) {
    followed.insert(client->topTenLists.begin(), client->topTenLists.end());
  }
  for (const CString& code : followed) {
    // Lists that were set or pushed stay as they are, and codes the demo market does not rank have
    // nothing to follow.
    if (m_topTenLists.count(code) != 0 || !demo_market::IsTopTenList(code)) continue;
    std::vector<CString> ranking = DemoRanking(code);
    // The ranking is remembered once per code, for its followers together. It is copied there
    // before the message below takes it over by a move.
    if (ranking == m_demoRankings[code]) continue;
    m_demoRankings[code] = ranking;
    CTopTenMsg update;
    update.Sym = code;
    update.SymList = std::move(ranking);
    ForEachClient([&](CDataSocket*, SClient& client) {
      if (client.topTenLists.count(code) != 0) client.session->Send(update);
    });
  }
  // The count goes up with each step, and just one step in kDemoStepsPerStatusEvent goes on to
  // send a status event.
  if (++m_demoSteps % kDemoStepsPerStatusEvent != 0) return;
  int alertType = 0;
  // The price handed over is the symbol's open, which the trades do not move.
  const CAlert2Msg event =
      demo_market::StatusEventOf(m_demoEvents++, GetClock().Now(), alertType,
                                 [](const CString& sym) { return MakeQuote(sym, 0).OpenPrice; });
  PushAlert(alertType, event);
}

void CQuoteServer::AnswerTopTen(SClient& client, CBaseMsg* received) {
  CTopTenRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_topTenRequests.push_back({request.Sym, request.Object, request.Registering, request.SnapQuote});
  // 1 follows the list and 0 lets it go; with another value the subscription stays as it is and a
  // snapshot can still be asked for.
  if (request.Registering == 1) client.topTenLists.insert(request.Sym);
  if (request.Registering == 0) client.topTenLists.erase(request.Sym);
  if (!request.SnapQuote) return;
  CTopTenRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Sym = request.Sym;
  reply.SymList = TopTenRanking(request.Sym);
  if (m_demoMarket) m_demoRankings[request.Sym] = reply.SymList;
  client.session->Send(reply);
}

void CQuoteServer::PushTopTen(const CString& code, std::vector<CString> ranking) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  // Kept as a set list, so later requests get it too and DemoMarketStep no longer ranks this code.
  m_topTenLists[code] = std::move(ranking);
  CTopTenMsg update;
  update.Sym = code;
  update.SymList = m_topTenLists[code];
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.topTenLists.count(code) != 0) client.session->Send(update);
  });
}

// --- The market scanner ------------------------------------------------------------------------

CScannerItem CQuoteServer::MakeScannerEvent(const CString& sym, BYTE flags, int lastSize) {
  const CQuoteMsg quote = MakeQuote(sym, m_ticks[sym]);
  const OrvTime now = GetClock().Now();
  const CChartHistory::SWalk& walk = WalkOf(sym);
  CScannerItem event;
  event.Symbol = sym;
  event.Value1 = quote.HighPrice;
  event.Value2 = quote.LowPrice;
  // The 52-week extremes the snapshots give.
  std::tie(event.Value4, event.Value3) =
      CChartHistory::YearRange(sym, walk, quote.LowPrice, quote.HighPrice, now);
  event.ValueFlags = flags;
  event.Count = lastSize;
  // Stamped when the day's trades first reached the price the event is about.
  const bool high = (flags & (CScannerItem::kHasValue1 | CScannerItem::kHasValue3)) != 0;
  const bool low = (flags & (CScannerItem::kHasValue2 | CScannerItem::kHasValue4)) != 0;
  const double reached = high ? quote.HighPrice : low ? quote.LowPrice : quote.LastPrice;
  const OrvTime when = m_history.FirstTimeAt(sym, walk, reached, now);
  // A time of 0 means that no first time was found for the price; the event then gets the current
  // time.
  event.Text = when != 0 ? TimeToText(when) : UpdateTime();
  return event;
}

void CQuoteServer::AnswerScanner(SClient& client, CBaseMsg* received) {
  CScannerRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_scannerRequests.push_back(request.Registering);
  if (request.Registering == 0) {
    client.scanner = false;
    return;
  }
  // 0 has already returned without a reply. 1 follows the events, and another value gets the
  // snapshot and ends an earlier subscription.
  client.scanner = request.Registering == 1;
  // Built on the first request and kept, so later requests see the same events with the same
  // times.
  if (!m_scannerSnapshot) {
    m_scannerSnapshot = {
        MakeScannerEvent("IBM", CScannerItem::kHasValue1, 0),
        MakeScannerEvent("MSFT", CScannerItem::kHasValue2, 0),
        MakeScannerEvent("AAPL", CScannerItem::kHasValue1 | CScannerItem::kHasValue3, 25000)};
    // Newest first, as they are listed.
    std::stable_sort(
        m_scannerSnapshot->begin(), m_scannerSnapshot->end(),
        [](const CScannerItem& a, const CScannerItem& b) { return a.Text.Str() > b.Text.Str(); });
  }
  CScannerRplyMsg reply;
  reply.GetDestFromSource(&request);
  for (const CScannerItem& event : *m_scannerSnapshot) {
    reply.Items.push_back(std::make_unique<CScannerItem>(event));
  }
  client.session->Send(reply);
}

namespace {

// Caps what one request can make the server build.
constexpr int kMostChartBars = 5000;

}  // namespace

// The first call for a symbol works out a full round of the walk, and later calls return the
// stored one. Callers hold on to the reference, so an entry must not be removed or replaced while
// a request is being answered.
const CChartHistory::SWalk& CQuoteServer::WalkOf(const CString& sym) {
  if (const auto found = m_walks.find(sym); found != m_walks.end()) return found->second;
  const CQuoteMsg first = MakeQuote(sym, 0);
  CChartHistory::SWalk walk = WalkFacts(sym, first.OpenPrice);
  // Tick 0 trades a single lot.
  walk.lot = first.LastSize;
  walk.prices.reserve(kWalkSteps);
  for (int tick = 0; tick < kWalkSteps; ++tick) {
    // WalkCents is 0 at tick 0, so the first price is the open and the others are the last prices
    // MakeQuote gives for the same ticks.
    walk.prices.push_back(first.LastPrice + WalkCents(sym, tick) * walk.step);
  }
  return m_walks.emplace(sym, std::move(walk)).first->second;
}

void CQuoteServer::AnswerChart(SClient& client, CBaseMsg* received) {
  CChartRqstMsg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_chartRequests.push_back({request.Sym, request.RqstType, request.MinItems, request.EndTime,
                             request.Granularity, request.Interval});
  CChartRplyMsg reply;
  reply.GetDestFromSource(&request);
  reply.Sym = request.Sym;
  reply.Exch = request.Exch;
  reply.Granularity = request.Granularity;
  reply.Interval = request.Interval;
  reply.MinItems = request.MinItems;
  reply.RqstType = request.RqstType;
  reply.EndTime = request.EndTime;
  const CString sym = BareSymbol(request.Sym);
  if (IsListed(sym)) {
    using Span = CChartHistory::Span;
    const OrvTime now = GetClock().Now();
    m_history.Anchor(sym, now);
    // 5, 6 and 7 are days, weeks and months, and other values make bars of minutes.
    const Span span = request.Granularity == 5   ? Span::kDays
                      : request.Granularity == 6 ? Span::kWeeks
                      : request.Granularity == 7 ? Span::kMonths
                                                 : Span::kMinutes;
    // Granularity 4 counts in hours, so with an interval of 2 a bar spans 120 minutes. An interval
    // of 0 or less counts as 1.
    const int minutes = request.Granularity == 4 ? 60 * std::max(1, request.Interval)
                                                 : std::max(1, request.Interval);
    const OrvTime end =
        request.EndTime.IsEmpty() ? now : TextToDateTime(request.EndTime.GetString());
    // A request for no bars, or for a negative number, gets one.
    const int count = std::clamp(request.MinItems, 1, kMostChartBars);
    for (const CChartHistory::SBar& bar :
         m_history.Bars(sym, WalkOf(sym), span, minutes, end, count, now)) {
      auto item = std::make_unique<CChartItem>();
      item->Open = bar.open;
      item->High = bar.high;
      item->Low = bar.low;
      item->Close = bar.close;
      item->Volume = bar.volume;
      item->BarTime = FormatLocalTime(bar.start, "%Y%m%d%H%M").c_str();
      item->BarText = item->BarTime;
      reply.AddChartItem(std::move(item));
    }
  }
  // A symbol that is not listed gets its reply too, without bars.
  client.session->Send(reply);
}

// Copies the item's fields into the message that is pushed, encodes it once, and sends the same
// frame to the clients that follow the scanner.
void CQuoteServer::PushScannerEvent(const CScannerItem& event) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  CScannerMsg pushed;
  pushed.Symbol = event.Symbol;
  pushed.Entitlement = event.Entitlement;
  pushed.Instrument = event.Instrument;
  pushed.Value1 = event.Value1;
  pushed.Value2 = event.Value2;
  pushed.Value3 = event.Value3;
  pushed.Value4 = event.Value4;
  pushed.Text = event.Text;
  pushed.Count = event.Count;
  pushed.ValueFlags = event.ValueFlags;
  // The scanner's events travel only in the binary form.
  BYTE frame[kMaxFrame2Len];
  const int length = pushed.OrvEncode2(frame, sizeof frame);
  if (length <= 0) return;
  const std::string_view bytes(reinterpret_cast<char*>(frame), static_cast<std::size_t>(length));
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.scanner) client.session->SendFrame(bytes);
  });
}

// --- Imbalances ----------------------------------------------------------------------------------

namespace {

// An imbalance as the alert's members carry it: the side in the status bits, the quantity of
// that side, the prices present, the paired quantity.
template <class Target>
void FillImbalanceFields(Target& target, const CQuoteServer::SImbalance& imbalance) {
  constexpr int kBuySide = 1;
  constexpr int kSellSide = 2;
  constexpr int kNoSide = 3;
  constexpr int kImbalanceKind = 1 << 2;
  // Serves both the list's items and the pushed alert, so a member used here has to exist in both
  // types. The list's name and the alert's price flags are left to the callers.
  target.Symbol = imbalance.symbol;
  const int side =
      imbalance.imbalance > 0 ? kBuySide : (imbalance.imbalance < 0 ? kSellSide : kNoSide);
  // A surplus to buy gives 1 | 4 = 5, a surplus to sell 2 | 4 = 6, and a balance of zero 3 | 4 =
  // 7.
  target.StatusBits = side | kImbalanceKind;
  // Just the side with the surplus is filled, as a positive quantity: -5000 sets Qty4 to 5000 and
  // leaves Qty3 as it was.
  if (imbalance.imbalance > 0) target.Qty3 = imbalance.imbalance;
  if (imbalance.imbalance < 0) target.Qty4 = -imbalance.imbalance;
  target.Price3 = imbalance.refPrice;
  target.Price4 = imbalance.clearingPrice;
  target.Number4 = imbalance.paired;
  CString time;
  // Six digits with leading zeros: 93000 becomes 093000.
  time.Format("%06d", imbalance.time);
  target.Time1 = time;
}

// The reply type of a list request's type.
MsgTypes ImbalanceReplyType(int requestType) {
  switch (requestType) {
    case MsgTypes::NasdaqMdxListRqstMsg:
      return MsgTypes::NasdaqMdxListRplyMsg;
    case MsgTypes::BovespaMdxListRqstMsg:
      return MsgTypes::BovespaMdxListRplyMsg;
    case MsgTypes::TmxMdxListRqstMsg:
      return MsgTypes::TmxMdxListRplyMsg;
    case MsgTypes::ArcaMdxListRqstMsg:
      return MsgTypes::ArcaMdxListRplyMsg;
    default:
      // MdxListRqst2Msg ends here, as does a type not named above.
      return MsgTypes::MdxListRply2Msg;
  }
}

}  // namespace

void CQuoteServer::AnswerImbalanceList(SClient& client, CBaseMsg* received) {
  const int type = received->MsgType;
  // One decoder reads all five request types, so the type that picks the list and the reply is
  // taken from the received message.
  CMdxListRqst2Msg request(received);
  if (!client.session->identified || !request.OrvDecode()) return;
  m_imbalanceLists.emplace_back(type, request.SourceThreadId);
  CMdxListRply2Msg reply;
  reply.MsgType = ImbalanceReplyType(type);
  reply.GetDestFromSource(&request);
  const auto listed = m_imbalances.find(type);
  if (listed != m_imbalances.end()) {
    for (const SImbalance& imbalance : listed->second) {
      auto item = std::make_unique<CMdx2Item>();
      FillImbalanceFields(*item, imbalance);
      reply.ListName = imbalance.exchange;
      reply.Items.push_back(std::move(item));
    }
  }
  const auto status = m_statusEntries.find(type);
  if (status != m_statusEntries.end()) {
    // When a type has both imbalances and status entries, the reply holds both and this market's
    // name replaces the exchange's.
    reply.ListName = status->second.market;
    for (const CMdx2Item& entry : status->second.entries) {
      reply.Items.push_back(std::make_unique<CMdx2Item>(entry));
    }
  }
  // The demo market's list goes out just when neither map has an entry for the type; an entry with
  // an empty list counts as one.
  if (m_demoMarket && listed == m_imbalances.end() && status == m_statusEntries.end()) {
    const demo_market::SStatusList day = demo_market::StatusListOf(
        type, GetClock().Now(), [](const CString& sym) { return MakeQuote(sym, 0).OpenPrice; });
    if (!day.entries.empty()) reply.ListName = day.market;
    for (const CMdx2Item& entry : day.entries) {
      reply.Items.push_back(std::make_unique<CMdx2Item>(entry));
    }
  }
  client.session->Send(reply);
}

// The types come in the order of the requests, and one that was asked for twice is listed twice.
std::vector<int> CQuoteServer::GetImbalanceListRequests(int requester) const {
  std::vector<int> types;
  for (const auto& [type, source] : m_imbalanceLists) {
    if (source == requester) types.push_back(type);
  }
  return types;
}

void CQuoteServer::PushImbalance(const SImbalance& imbalance) {
  CAlert2Msg alert;
  FillImbalanceFields(alert, imbalance);
  alert.ListName = imbalance.exchange;
  // FillImbalanceFields sets the two prices but not the flags that say the alert carries them.
  alert.PriceFlags = CAlert2Msg::kHasPrice3 | CAlert2Msg::kHasPrice4;
  PushAlert(MsgTypes::Alert2Msg, alert);
}

void CQuoteServer::PushAlert(int alertType, const CAlert2Msg& alert) {
  CDeferredRelease<SClient>::CScope scope(m_dropped);
  // A copy, because the type is set for each push: different alert types go out in this one
  // layout.
  CAlert2Msg pushed = alert;
  pushed.MsgType = static_cast<MsgTypes>(alertType);
  ForEachClient([&](CDataSocket*, SClient& client) {
    if (client.alerts) client.session->Send(pushed);
  });
}
