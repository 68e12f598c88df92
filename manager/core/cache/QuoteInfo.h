#pragma once
// CQuoteInfo: the cache's quote record of one symbol. Its first part is the quote item the
// servers send, so a record can be read wherever a quote item is expected; after it come the
// values derived from the item (changes, mid, spread, average price), the option values, and
// the spreads that use the symbol. Quote replies create and refresh records; pushed quotes are
// merged into them before the windows see the message.
//
// Item fields whose meaning the message library leaves open are read through the accessors
// below, so that each of them is named in one place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/RegEntry.h"
#include "msglib/core/CompactText.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform/base/String.h"

class CBaseCache;
class CCacheHost;
class CMsgSubscriber;
class CQuoteRplyMsg;
class CSpreadInfo;

// What few records hold: the option values, which only an option's pricing run sets, the
// texts a trader keeps for a symbol and the spreads that use it. A record without them reads
// these defaults.
struct SQuoteRareValues {
  double Delta = 1.0;
  double Gamma = 0;
  double Theta = 0;
  double Vega = 0;
  double Rho = 0;
  double TheoValue = 0;
  double ImpliedVol = 0;
  CCompactText UserText1;
  CCompactText UserText2;
  // Owned by the cache's spread map.
  std::vector<CSpreadInfo*> Spreads;
};

class CQuoteInfo : public CQuoteItem {
 public:
  // A price of 99999 in the ask means no ask.
  static constexpr double kNoAsk = 99999.0;

  CQuoteInfo();
  CQuoteInfo(const CQuoteItem& item, const CQuoteRplyMsg* reply, CMsgSubscriber* owner,
             CBaseCache& cache);
  CQuoteInfo(const CQuoteInfo&) = delete;
  CQuoteInfo& operator=(const CQuoteInfo&) = delete;
  // Leaves the spreads alone: the spread map owns them.
  ~CQuoteInfo() override;

  void Init();
  // A negative price whose presence bit is clear becomes 0, an ask of 99999 whose bit is set
  // becomes 0, negative sizes and volume become 0.
  void ClampPrices();

  // Merges a quote item (a reply's record) into the record.
  void ApplyUpdate(const CQuoteItem& item, CBaseCache& cache);
  // Asks for the lines a pushed quote merges into, ahead of ApplyQuote, and for the line that
  // says which windows it goes to. In the cache's table last, bid and ask lie on one line with
  // the entry's key, the rest starts a line at the high price and fills kQuoteLines, and the
  // dispatch link lies on the entry's last line (QuoteInfo.cpp checks).
  static constexpr std::size_t kQuoteLines = 4;
  void PrefetchForQuote() const {
    PrefetchLine<true>(&LastPrice);
    const char* first = reinterpret_cast<const char*>(&HighPrice);
#pragma GCC unroll 4
    for (std::size_t line = 0; line < kQuoteLines; ++line) PrefetchLine<true>(first + line * 64);
    PrefetchLine(&DispatchLink);
  }
  // Merges a pushed quote. Amends the message where the windows must see what the record
  // made of it: a '?' tick resolved, the first trade's price as the open, the current time.
  void ApplyQuote(CQuoteMsg& msg, CBaseCache& cache);
  // The reply path: owner, live flag, merge, clamp, permissions, derived values, description,
  // spreads and option values.
  void ApplyQuoteItem(const CQuoteItem& item, const CQuoteRplyMsg* reply, CMsgSubscriber* owner,
                      CBaseCache& cache);
  void BuildDescription(CBaseCache& cache);
  // Recomputes each spread of the symbol (its close value first when asked) and tells the
  // windows that show it.
  void UpdateSpreads(bool recalculateClose, CCacheHost* host);
  // The option values by the model the settings choose; with `onlyIfPending` only when they
  // still wait for a computation. Values that cannot be computed stay as they were, pending.
  void CalcGreeks(bool onlyIfPending, CBaseCache& cache);

  // ---- Item fields by meaning
  const CString& Description() const { return TextS1; }
  int ContractSize() const { return NumberI10; }
  int Multiplier() const { return NumberI12(); }
  int StatusCounter() const { return NumberI11(); }
  double Volatility() const { return ValueD9(); }
  double MarkPrice() const { return PriceP6(); }
  char ShareClass() const { return MarketLetter; }
  const CString& MarketMaker() const { return TextS4; }
  // The market's figures the watch lists show beside the prices: the average daily volume in
  // thousands and the reference prices 1-3 come with the symbol's fundamentals, the quote
  // number with the quote; reference price 4 is the valid mark price.
  int AvgVolume() const { return NumberI1(); }
  int QuoteNumber() const { return NumberI13(); }
  double ReferencePrice(int which) const {
    switch (which) {
      case 1:
        return PriceP3();
      case 2:
        return PriceP4();
      case 3:
        return PriceP5();
      case 4:
        return MarkPriceCopy();
      default:
        return 0;
    }
  }
  // What one unit of a position is worth in prices: for a future the contract's multiplier,
  // otherwise the contract size (100 for options and 1 for the rest when the record gives none).
  double PositionMultiplier() const {
    if (Instrument == 'F' && FuturesMultiplier > 0) return FuturesMultiplier;
    if (ContractSize() > 0) return ContractSize();
    return Instrument == 'O' ? 100 : 1;
  }

  // The bid and ask copies among the derived values: after every merge they equal the bid and
  // ask, so they read those rather than take room on the lines a quote touches.
  double BidCopy() const { return BidPrice; }
  double AskCopy() const { return AskPrice; }
  // The mark price copy, likewise: the mark price while the record holds a valid one, else 0.
  double MarkPriceCopy() const { return MarkValid ? PriceP6() : 0; }

  // ---- Own fields. Those a pushed quote changes come first, continuing the item's (its last
  // fields): with the record's key, a merge touches five cache lines of the entry (six with a
  // new open).
  char PrevLastTick = 0;
  double NetChange = 0;
  double NetChangePct = 0;
  double OpenChange = 0;
  double OpenChangePct = 0;
  double HighChange = 0;
  double HighChangePct = 0;
  double LowChange = 0;
  double LowChangePct = 0;
  double AvgPrice = 0;
  double MidPrice = 0;
  double Spread = 0;
  double RefPrice = 0;
  double PrevLastPrice = 0;
  CCompactText UpdateTime;
  int PrevLastSize = 0;
  bool Loaded = false;
  // The record holds a valid mark price (set by a pushed mark, cleared by a trade without one).
  bool MarkValid = false;
  bool Live = false;
  // The quote type letter of the last reply item of the record's own symbol, 0 included (the
  // merged QuoteKind keeps the last letter that was not 0); the cache's quote type look-up.
  char ReplyQuoteType = 0;

 private:
  // Null until a value is set: most records never hold one. A pushed quote asks it whether
  // spreads use the record.
  std::unique_ptr<SQuoteRareValues> m_rare;

 public:
  // ---- Past what a pushed quote changes as a rule: the open gap changes only with a new open.
  double OpenGap = 0;
  double OpenGapPct = 0;

  CMsgSubscriber* Owner = nullptr;  // the quote connection whose reply loaded the record last
  double FuturesMultiplier = 0;

  // The option values, the trader's texts and the spreads, read here and changed through
  // EditRare.
  double Delta() const { return Rare().Delta; }
  double Gamma() const { return Rare().Gamma; }
  double Theta() const { return Rare().Theta; }
  double Vega() const { return Rare().Vega; }
  double Rho() const { return Rare().Rho; }
  double TheoValue() const { return Rare().TheoValue; }
  double ImpliedVol() const { return Rare().ImpliedVol; }
  const CString& UserText1() const { return Rare().UserText1; }
  const CString& UserText2() const { return Rare().UserText2; }
  // The spreads that use the symbol.
  const std::vector<CSpreadInfo*>& Spreads() const { return Rare().Spreads; }
  bool HasSpreads() const { return m_rare && !m_rare->Spreads.empty(); }
  const SQuoteRareValues& Rare() const { return m_rare ? *m_rare : kNoRareValues; }
  // The values to change; the record takes room for them.
  SQuoteRareValues& EditRare();

  CCompactText DisplayDescription;
  // The symbol's lots as its quote reply gave them (the items' numbers I6 and I8): the round lot
  // the order windows step by (in a market that trades in lots, its board lot) and the lot size
  // they propose.
  int UserValue1 = 0;
  int UserValue2 = 0;
  int BoardLot() const { return UserValue1; }

  // The option values wait for a pricing run.
  bool GreeksPending = true;
  bool ExpiryValid = true;
  // The two market permissions the station configuration gives the record's market.
  bool MarketPermitted = false;
  bool MarketPermitted2 = false;
  // The account recalculation cycle that last read the record: the record counts as
  // recalculated while that cycle runs (CBaseCache::IsRecalculated), so ending a cycle clears
  // every record at once. 16 bits fit the padding here; the cache renumbers when they run out.
  std::uint16_t RecalcCycle = 0;

  // The windows that the record's quotes under its usual object name go to, kept by the
  // cache's window table (CBaseCache::QuoteDispatchLink), so that a quote's dispatch need not
  // look its windows up.
  SDispatchLink DispatchLink;

 private:
  static const SQuoteRareValues kNoRareValues;

  void RecalcDerived(bool lastTrade, bool newOpen, bool newHigh, bool newLow, bool volumeOrValue);
};
