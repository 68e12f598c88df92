/*
 * Supplies a made-up market for demo quotes from fixed tables: a listing of symbols and two
 * scripts of status events. Ranking starts from a list code: RankTopTen checks it, keeps the
 * quotes whose listed exchange belongs to the code's market, then filters, sorts and cuts them.
 * Both status functions pass a scripted event through FillScripted, which turns it into a list
 * entry or a pushed alert, with prices worked out from the caller's openOf. The tables are
 * constant and nothing is remembered between calls, so the caller supplies the time and counts the
 * running events itself.
 */
#include "tools/DemoMarket.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "utility/MsgEnums.h"

namespace demo_market {

namespace {

// Flag byte A of a status event: the side of a regulatory imbalance, the halt status and the
// indication bit.
constexpr int kBuySide = 1;
constexpr int kSellSide = 2;
// The halt status starts at bit 2, above the two side bits: halted is 4 and resumed is 16, so
// neither overlaps a side (1 or 2) or the indication bit (32).
constexpr int kHalted = 1 << 2;
constexpr int kResumed = 4 << 2;
constexpr int kIndication = 0x20;
constexpr int kOpeningIndication = 5;

const std::map<CString, SListing>& Listings() {
  // Built on the first call and never changed afterwards, so the references ListingOf returns into
  // it stay valid until the program ends.
  static const std::map<CString, SListing> listings = {
      {"AAPL", {"NASDAQ", "Technology", 4}},
      {"ABBV", {"NYSE", "Healthcare", 4}},
      {"ADBE", {"NASDAQ", "Technology", 0}},
      {"AMC", {"NYSE", "Communication Services", 0}},
      {"AMD", {"NASDAQ", "Technology", 0}},
      {"AMZN", {"NASDAQ", "Consumer Cyclical", 0}},
      {"AVGO", {"NASDAQ", "Technology", 4}},
      {"AXP", {"NYSE", "Financial Services", 4}},
      {"BA", {"NYSE", "Industrials", 0}},
      {"BAC", {"NYSE", "Financial Services", 4}},
      {"BRK", {"NYSE", "Financial Services", 0}},
      {"C", {"NYSE", "Financial Services", 4}},
      {"CAT", {"NYSE", "Industrials", 4}},
      {"COST", {"NASDAQ", "Consumer Defensive", 4}},
      {"CRM", {"NYSE", "Technology", 4}},
      {"CSCO", {"NASDAQ", "Technology", 4}},
      {"CVX", {"NYSE", "Energy", 4}},
      {"DIA", {"AMEX", "Exchange Traded Fund", 12}},
      {"DIS", {"NYSE", "Communication Services", 2}},
      {"F", {"NYSE", "Consumer Cyclical", 4}},
      {"GE", {"NYSE", "Industrials", 4}},
      {"GM", {"NYSE", "Consumer Cyclical", 4}},
      {"GME", {"NYSE", "Consumer Cyclical", 0}},
      {"GOOG", {"NASDAQ", "Communication Services", 4}},
      {"GOOGL", {"NASDAQ", "Communication Services", 4}},
      {"GS", {"NYSE", "Financial Services", 4}},
      {"HD", {"NYSE", "Consumer Cyclical", 4}},
      {"HON", {"NASDAQ", "Industrials", 4}},
      {"IBM", {"NYSE", "Technology", 4}},
      {"INTC", {"NASDAQ", "Technology", 4}},
      {"IWM", {"AMEX", "Exchange Traded Fund", 4}},
      {"JNJ", {"NYSE", "Healthcare", 4}},
      {"JPM", {"NYSE", "Financial Services", 4}},
      {"KO", {"NYSE", "Consumer Defensive", 4}},
      {"LLY", {"NYSE", "Healthcare", 4}},
      {"MA", {"NYSE", "Financial Services", 4}},
      {"MCD", {"NYSE", "Consumer Cyclical", 4}},
      {"META", {"NASDAQ", "Communication Services", 4}},
      {"MMM", {"NYSE", "Industrials", 4}},
      {"MRK", {"NYSE", "Healthcare", 4}},
      {"MS", {"NYSE", "Financial Services", 4}},
      {"MSFT", {"NASDAQ", "Technology", 4}},
      {"MU", {"NASDAQ", "Technology", 4}},
      {"NFLX", {"NASDAQ", "Communication Services", 0}},
      {"NKE", {"NYSE", "Consumer Cyclical", 4}},
      {"NVDA", {"NASDAQ", "Technology", 4}},
      {"ORCL", {"NYSE", "Technology", 4}},
      {"PEP", {"NASDAQ", "Consumer Defensive", 4}},
      {"PFE", {"NYSE", "Healthcare", 4}},
      {"PYPL", {"NASDAQ", "Financial Services", 0}},
      {"QCOM", {"NASDAQ", "Technology", 4}},
      {"QQQ", {"NASDAQ", "Exchange Traded Fund", 4}},
      {"SPY", {"AMEX", "Exchange Traded Fund", 4}},
      {"T", {"NYSE", "Communication Services", 4}},
      {"TSLA", {"NASDAQ", "Consumer Cyclical", 0}},
      {"TXN", {"NASDAQ", "Technology", 4}},
      {"UNH", {"NYSE", "Healthcare", 4}},
      {"V", {"NYSE", "Financial Services", 4}},
      {"VZ", {"NYSE", "Communication Services", 4}},
      {"WFC", {"NYSE", "Financial Services", 4}},
      {"WMT", {"NYSE", "Consumer Defensive", 4}},
      {"XOM", {"NYSE", "Energy", 4}},
      {"PETR4.BR", {"BOVESPA", "Energy", 4}},
      {"VALE3.BR", {"BOVESPA", "Basic Materials", 2}},
      {"ITUB4.BR", {"BOVESPA", "Financial Services", 12}},
      {"BBDC4.BR", {"BOVESPA", "Financial Services", 12}},
      {"700.HK", {"HKEX", "Communication Services", 1}},
      {"5.HK", {"HKEX", "Financial Services", 2}},
      {"RY.TO", {"TSX", "Financial Services", 4}},
      {"TD.TO", {"TSX", "Financial Services", 4}},
      {"ESZ6", {"CME", "", 0}},
  };
  return listings;
}

// The exchanges whose symbols a top-ten list's market (the code's last two letters) ranks.
bool InMarket(const CString& market, const CString& exchange) {
  if (market == "AM") return exchange == "AMEX";
  if (market == "NQ") return exchange == "NASDAQ";
  // Every symbol of the three exchanges trades on BATS too.
  if (market == "BZ") return exchange == "NYSE" || exchange == "NASDAQ" || exchange == "AMEX";
  if (market == "BR") return exchange == "BOVESPA";
  if (market == "TE") return exchange == "TSX";
  // HKEX and CME match none of the markets, so 700.HK and ESZ6 are ranked in no list.
  return false;
}

// One event of the day's script, at `time` (HHMMSS).
struct SScripted {
  // Six digits with leading zeros, so comparing two of them as strings gives their order in time.
  // It is empty in the running events, which get their time when they are made.
  const char* time;
  const char* sym;
  // Copied whole into StatusBits; FillScripted also recognises an opening indication by comparing
  // it with kIndication, so that flag has to stand alone here.
  int flagsA;
  char haltLetter;
  // Null for an event without a reason, which leaves the target's Text3 as it was.
  const char* nasdaqReason;
  // The imbalance quantities, one side filled and the other zero. Both zero marks an event that is
  // no imbalance.
  int buy;
  int sell;
};

// The base list's day (NYSE): an opening indication, two halts and their resumptions, and the
// closing imbalances.
constexpr SScripted kBaseDay[] = {
    {"092800", "GME", kIndication, 0, nullptr, 0, 0},
    {"094107", "AMC", kHalted, 'M', nullptr, 0, 0},
    {"094607", "AMC", kResumed, 0, nullptr, 0, 0},
    {"101230", "BA", kHalted, 'P', nullptr, 0, 0},
    {"104730", "BA", kResumed, 0, nullptr, 0, 0},
    {"155000", "IBM", kBuySide, 0, nullptr, 45000, 0},
    {"155000", "JPM", kSellSide, 0, nullptr, 0, 120000},
    {"155500", "XOM", kBuySide, 0, nullptr, 80000, 0},
};

// Nasdaq's day: a halt for news, the news, and the resumption's times.
constexpr SScripted kNasdaqDay[] = {
    {"110200", "TSLA", kHalted, 0, "T1", 0, 0},
    {"110900", "TSLA", kHalted, 0, "T2", 0, 0},
    {"111700", "TSLA", kHalted, 0, "T3", 0, 0},
};

// A template because the same script fills both CMdx2Item entries and CAlert2Msg alerts, which
// share these field names. The time is passed separately since a listed event keeps its scripted
// time while a running one takes the current time. openOf is called only for indications and
// imbalances; halts and resumptions carry no price.
template <class Target>
void FillScripted(Target& target, const SScripted& event, const CString& time,
                  const std::function<double(const CString&)>& openOf) {
  target.Symbol = event.sym;
  target.Time2 = time;
  target.StatusBits = event.flagsA;
  target.Code1 = event.haltLetter;
  if (event.nasdaqReason) target.Text3 = event.nasdaqReason;
  if (event.flagsA == kIndication) {
    // Opening a little either side of the open the quotes give.
    const double open = openOf(event.sym);
    target.Number2 = kOpeningIndication;
    // One percent below and above the open, rounded to the cent: an open of 20.00 gives 1980 / 100
    // = 19.80 and 2020 / 100 = 20.20.
    target.Price1 = std::round(open * 99) / 100;
    target.Price2 = std::round(open * 101) / 100;
  }
  if (event.buy == 0 && event.sell == 0) return;
  // An imbalance: its quantity, what is paired, and its reference and clearing prices.
  target.Qty3 = event.buy;
  target.Qty4 = event.sell;
  // One of the two quantities is zero, so the sum is the imbalance itself and the paired amount is
  // twice that: 45000 to buy gives 90000.
  target.Number4 = 2 * (event.buy + event.sell);
  target.Time1 = time;
  const double open = openOf(event.sym);
  target.Price3 = open;
  // The clearing price leans towards the heavier side by 0.2 percent, rounded to the cent: with an
  // open of 50.00, a buy imbalance clears at 50.10 and a sell imbalance at 49.90.
  target.Price4 = std::round(open * (event.buy > 0 ? 100.2 : 99.8)) / 100;
}

// The running market's events in turn, each under its exchange's name as the quotes give it
// (which the windows key a symbol's alerts by).
struct SRunning {
  int alertType;
  const char* market;
  SScripted event;
};
// StatusEventOf walks this table by position, so the order matters: a resumption has to follow its
// halt, and the three AMD reasons have to stay in sequence.
constexpr SRunning kRunning[] = {
    {MsgTypes::Alert2Msg, "NYSE", {"", "GM", kHalted, 'M', nullptr, 0, 0}},
    {MsgTypes::Alert2Msg, "NYSE", {"", "GM", kResumed, 0, nullptr, 0, 0}},
    {MsgTypes::NasdaqAlertMsg, "NASDAQ", {"", "AMD", kHalted, 0, "T1", 0, 0}},
    {MsgTypes::NasdaqAlertMsg, "NASDAQ", {"", "AMD", kHalted, 0, "T2", 0, 0}},
    {MsgTypes::NasdaqAlertMsg, "NASDAQ", {"", "AMD", kHalted, 0, "T3", 0, 0}},
    {MsgTypes::Alert2Msg, "NYSE", {"", "KO", kSellSide, 0, nullptr, 0, 30000}},
    {MsgTypes::Alert2Msg, "NYSE", {"", "F", kHalted, 'M', nullptr, 0, 0}},
    {MsgTypes::Alert2Msg, "NYSE", {"", "F", kResumed, 0, nullptr, 0, 0}},
    {MsgTypes::Alert2Msg, "NYSE", {"", "PFE", kBuySide, 0, nullptr, 60000, 0}},
};

}  // namespace

const SListing& ListingOf(const CString& sym) {
  // Unknown symbols count as NYSE, so RankTopTen lets them into the BZ lists but not into the AM,
  // NQ, BR or TE ones.
  static const SListing kOther = {"NYSE", "", 0};
  const auto found = Listings().find(sym);
  return found == Listings().end() ? kOther : found->second;
}

// Goes by the symbol's suffix alone, without looking at the listing: 700.HK gives HKD, and a
// symbol with none of the three suffixes, such as ESZ6, gives USD.
CString CurrencyOf(const CString& sym) {
  if (sym.Right(3) == ".BR") return "BRL";
  if (sym.Right(3) == ".HK") return "HKD";
  if (sym.Right(3) == ".TO") return "CAD";
  return "USD";
}

bool IsTopTenList(const CString& code) {
  static const char* const kKinds[] = {"ACT", "NCU", "NCD", "PCU", "PCD"};
  static const char* const kMarkets[] = {"AM", "NQ", "BZ", "BR", "TE"};
  const auto names = [](const auto& all, const CString& part) {
    return std::any_of(std::begin(all), std::end(all), [&](const char* n) { return part == n; });
  };
  // The length is tested first, so the character and the parts read after it exist. >ACTNQ splits
  // into ACT and NQ; the comparison is exact, so lower case letters do not match.
  return code.GetLength() == 6 && code[0] == '>' && names(kKinds, code.Mid(1, 3)) &&
         names(kMarkets, code.Right(2));
}

std::vector<CString> RankTopTen(const CString& code, const std::vector<SRankedQuote>& quotes) {
  // An unknown code gives an empty ranking. Past this point the stem is one of the five kinds,
  // which the comparisons below rely on when they treat whatever is not ACT or a gainer as a
  // loser.
  if (!IsTopTenList(code)) return {};
  const CString stem = code.Mid(1, 3);
  const CString market = code.Right(2);
  const auto change = [&](const SRankedQuote& q) {
    const double net = q.last - q.previousClose;
    // Without a previous close there is no percentage, so the change counts as 0 instead of
    // dividing by zero. Such a symbol can still pass the filter below as a gainer and then ranks
    // behind those with a real percentage.
    if (stem == "PCU" || stem == "PCD") return q.previousClose > 0 ? net / q.previousClose : 0;
    return net;
  };
  const bool gainers = stem == "NCU" || stem == "PCU";
  std::vector<SRankedQuote> ranked;
  for (const SRankedQuote& q : quotes) {
    if (!InMarket(market, ListingOf(q.sym).exchange)) continue;
    // The gainers went up, the losers down; a symbol that did not move is neither.
    const double moved = std::round((q.last - q.previousClose) * 10000);
    // The rounding to a ten-thousandth keeps floating point noise from counting as a move: a
    // difference of 0.00001 rounds to 0 and is left out, while 0.01 becomes 100. The most active
    // list skips this test and keeps unchanged symbols.
    if (stem != "ACT" && (gainers ? moved <= 0 : moved >= 0)) continue;
    ranked.push_back(q);
  }
  // A stable sort, so symbols that tie keep the order of the incoming quotes and the list does not
  // shuffle between calls with equal values.
  std::stable_sort(ranked.begin(), ranked.end(), [&](const SRankedQuote& a, const SRankedQuote& b) {
    if (stem == "ACT") {
      if (a.volume != b.volume) return a.volume > b.volume;
      return a.averageVolume > b.averageVolume;
    }
    return gainers ? change(a) > change(b) : change(a) < change(b);
  });
  std::vector<CString> ranking;
  for (const SRankedQuote& q : ranked) {
    // Cut only after sorting, so that the ten kept are the best of the whole market and not the
    // first ten quotes. A shorter ranking is returned as it is.
    if (ranking.size() == kTopTenLength) break;
    ranking.push_back(q.sym);
  }
  return ranking;
}

SStatusList StatusListOf(int listType, OrvTime now,
                         const std::function<double(const CString&)>& openOf) {
  SStatusList list;
  const SScripted* first = nullptr;
  const SScripted* last = nullptr;
  if (listType == MsgTypes::MdxListRqst2Msg) {
    list.market = "NYSE";
    first = std::begin(kBaseDay);
    last = std::end(kBaseDay);
  } else if (listType == MsgTypes::NasdaqMdxListRqstMsg) {
    list.market = "NASDAQ";
    first = std::begin(kNasdaqDay);
    last = std::end(kNasdaqDay);
  } else {
    // Any other request type gets an empty market code and no entries.
    return list;
  }
  // Before today's first event (or on a day without a session) the day before's are listed.
  const LocalTimeParts at = ToLocalParts(now);
  const bool weekday = at.dayOfWeek >= 1 && at.dayOfWeek <= 5;
  CString clock;
  clock.Format("%02d%02d%02d", at.hour, at.minute, at.second);
  // Both lists take the base day's first event, 09:28:00, as the start of the day. Before it, or
  // at a weekend, every event of the chosen script is listed. After it the Nasdaq list is empty
  // until its own first event at 11:02:00.
  const bool dayBegun = weekday && clock.Str() >= std::string(kBaseDay[0].time);
  for (const SScripted* event = first; event != last; ++event) {
    // An event stamped with the current second is already listed. At 10:00:00 on a weekday the
    // NYSE list holds three events: the GME indication and AMC's halt and resumption.
    if (dayBegun && clock.Str() < std::string(event->time)) continue;
    CMdx2Item entry;
    FillScripted(entry, *event, event->time, openOf);
    list.entries.push_back(entry);
  }
  return list;
}

CAlert2Msg StatusEventOf(int number, OrvTime now, int& alertType,
                         const std::function<double(const CString&)>& openOf) {
  // The number wraps around the table of nine, so a caller may keep counting up: 0 is GM's halt, 1
  // its resumption, and 9 is GM's halt again.
  const SRunning& running = kRunning[static_cast<std::size_t>(number) % std::size(kRunning)];
  alertType = running.alertType;
  CAlert2Msg alert;
  alert.ListName = running.market;
  const LocalTimeParts at = ToLocalParts(now);
  CString time;
  time.Format("%02d%02d%02d", at.hour, at.minute, at.second);
  FillScripted(alert, running.event, time, openOf);
  // The reference and clearing prices are filled for imbalances only, so the flags that announce
  // them are set only then.
  if (alert.Qty3 > 0 || alert.Qty4 > 0)
    alert.PriceFlags = CAlert2Msg::kHasPrice3 | CAlert2Msg::kHasPrice4;
  return alert;
}

}  // namespace demo_market
