/*
 * Keeps one symbol's quote record current from two sources. A full item goes through
 * ApplyQuoteItem: ApplyUpdate merges the fields the item carries, ClampPrices removes "not sent"
 * values, and then the derived figures, description, spreads and option values are redone. A
 * pushed message goes through ApplyQuote, which takes the fields it flags and tells RecalcDerived
 * which groups of figures they outdate. Most fields have a mark for "not sent" (a clear presence
 * bit, a negative size, a zero code, an empty text), so a partial item leaves the stored value
 * alone. ApplyQuote also writes resolved ticks, the time and a first open back into the message
 * for whoever reads it next.
 */
#include "manager/core/cache/QuoteInfo.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/SpreadInfo.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/TextPool.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace {

// Prices closer than this count as equal, so a rounding difference in the last bits of a double
// does not turn an unchanged price into a tick.
constexpr double kTolerance = 1e-10;
// Quote status under which "UseClosePrice" keeps the last trade out of the record.
constexpr int kClosePriceStatus = 59;
// The reply marks itself a snapshot: its records are not live.
constexpr int kSnapshotReply = 2;
// Words shown for a call and a put in an option's description.
constexpr UINT kCallText = 2940;
constexpr UINT kPutText = 2941;

// A '?' tick resolved against the record's price: up or down beyond the tolerance, else the
// record's own tick.
char ResolveTick(char tick, double newPrice, double oldPrice, char oldTick) {
  // Against an old price of 10.00, a '?' with 10.01 becomes 'U', with 9.99 'D', and with 10.00
  // again it keeps the old tick.
  if (tick != '?') return tick;
  if (newPrice > oldPrice + kTolerance) return 'U';
  if (newPrice < oldPrice - kTolerance) return 'D';
  return oldTick;
}

// A change of 2 on a base of 50 gives 4; a base of 0, such as a close not yet known, gives 0
// instead of a division by zero.
double Percent(double change, double base) { return base != 0 ? change / base * 100.0 : 0.0; }

// The item's further counters but I10 (a member of its own), taken when above 0.
constexpr struct {
  int (CQuoteItem::*get)() const;
  void (CQuoteItem::*set)(int);
} kCounters[] = {
    {&CQuoteItem::NumberI5, &CQuoteItem::SetNumberI5},
    {&CQuoteItem::NumberI6, &CQuoteItem::SetNumberI6},
    {&CQuoteItem::NumberI7, &CQuoteItem::SetNumberI7},
    {&CQuoteItem::NumberI8, &CQuoteItem::SetNumberI8},
    {&CQuoteItem::NumberI9, &CQuoteItem::SetNumberI9},
    {&CQuoteItem::NumberI11, &CQuoteItem::SetNumberI11},
    {&CQuoteItem::NumberI12, &CQuoteItem::SetNumberI12},
    {&CQuoteItem::NumberI13, &CQuoteItem::SetNumberI13},
    {&CQuoteItem::NumberI14, &CQuoteItem::SetNumberI14},
};
// Character codes taken when not 0.
constexpr char CQuoteItem::*kCodes[] = {
    &CQuoteItem::BidMarket, &CQuoteItem::AskMarket, &CQuoteItem::TradeIndicator,
    &CQuoteItem::PutCall,   &CQuoteItem::QuoteKind, &CQuoteItem::MarketLetter,
    &CQuoteItem::CharC1,    &CQuoteItem::CharC2,
};
// Texts taken when not empty; those that repeat across many records (times, currency, exchange,
// country, date) are kept once in the cache's pool, the others share the item's buffer.
using Text = CQuoteItem::TextField;
constexpr struct {
  Text field;
  bool pooled;
} kTexts[] = {
    {Text::Sym, false},     {Text::BidTime, true},     {Text::AskTime, true},
    {Text::TextS1, false},  {Text::Underlying, false}, {Text::TextS2, false},
    {Text::TextS3, true},   {Text::TextS4, true},      {Text::TextS5, false},
    {Text::TextS6, false},  {Text::TextS7, false},     {Text::TextS8, false},
    {Text::TextS9, false},  {Text::TextS10, false},    {Text::TextS11, false},
    {Text::TextS12, false}, {Text::TextS13, false},    {Text::TextS14, false},
    {Text::Country, true},  {Text::DateT1, true},
};

// In the cache's table, whose entries start on a cache line, the key's line also holds last,
// bid and ask, and the rest of what a pushed quote changes (high price to the rare values'
// pointer, which says whether spreads use the record) starts a line and fills four
// (CQuoteInfo::PrefetchForQuote asks for those); the open gap follows them, and the dispatch
// link ends the entry. An entry keeps to eight lines (the table starts each on a line).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
using QuoteEntry = std::pair<CString, CQuoteInfo>;
constexpr std::size_t kRecordInEntry = offsetof(QuoteEntry, second);
constexpr std::size_t kQuoteFirst = kRecordInEntry + offsetof(CQuoteInfo, HighPrice);
constexpr std::size_t kQuoteEnd = kRecordInEntry + offsetof(CQuoteInfo, OpenGap);
// Checked when compiled: a member added or moved in the record that breaks this layout stops the
// build here.
static_assert(kRecordInEntry + offsetof(CQuoteInfo, AskPrice) + sizeof(double) <= 64);
static_assert(kQuoteFirst % 64 == 0 && kQuoteEnd - kQuoteFirst <= CQuoteInfo::kQuoteLines * 64);
static_assert(sizeof(QuoteEntry) <= std::size_t{8} * 64);
#pragma GCC diagnostic pop

}  // namespace

CQuoteInfo::CQuoteInfo() {
  Init();
  ClampPrices();
}

// Init has to come first: ApplyQuoteItem leaves fields the item does not carry as they are, so
// they need a defined value. The cache calls it makes run while this object is still under
// construction.
CQuoteInfo::CQuoteInfo(const CQuoteItem& item, const CQuoteRplyMsg* reply, CMsgSubscriber* owner,
                       CBaseCache& cache) {
  Init();
  ApplyQuoteItem(item, reply, owner, cache);
}

CQuoteInfo::~CQuoteInfo() = default;

const SQuoteRareValues CQuoteInfo::kNoRareValues;

// The block is allocated on the first write, so a record without rare values costs one null
// pointer. The reference holds until Init frees the block.
SQuoteRareValues& CQuoteInfo::EditRare() {
  if (!m_rare) m_rare = std::make_unique<SQuoteRareValues>();
  return *m_rare;
}

void CQuoteInfo::Init() {
  CQuoteItem::Clear();
  Owner = nullptr;
  NetChange = NetChangePct = OpenChange = OpenChangePct = 0;
  HighChange = HighChangePct = LowChange = LowChangePct = 0;
  OpenGap = OpenGapPct = AvgPrice = MidPrice = Spread = RefPrice = 0;
  FuturesMultiplier = 0;
  UpdateTime.Empty();
  DisplayDescription.Empty();
  UserValue1 = UserValue2 = 0;
  PrevLastPrice = 0;
  PrevLastSize = 0;
  PrevLastTick = 0;
  ReplyQuoteType = 0;
  Loaded = false;
  GreeksPending = true;
  ExpiryValid = true;
  Live = false;
  RecalcCycle = 0;
  MarketPermitted = MarketPermitted2 = false;
  MarkValid = false;
  // References handed out by EditRare are dead after this.
  m_rare.reset();
}

// A negative price is reset unless its presence bit says it was really sent, so a contract that
// trades at -1.50 keeps that price. It reads the record's own presence bytes, which must be merged
// before the call.
void CQuoteInfo::ClampPrices() {
  const struct {
    double* price;
    bool present;
  } prices[] = {
      {&LastPrice, (Presence[0] & kHasLast) != 0},   {&BidPrice, (Presence[0] & kHasBid) != 0},
      {&AskPrice, (Presence[0] & kHasAsk) != 0},     {&OpenPrice, (Presence[0] & kHasOpen) != 0},
      {&HighPrice, (Presence[0] & kHasHigh) != 0},   {&LowPrice, (Presence[0] & kHasLow) != 0},
      {&ClosePrice, (Presence[0] & kHasClose) != 0},
  };
  for (const auto& p : prices) {
    if (!p.present && *p.price < 0) *p.price = 0;
  }
  // An ask sent as "no ask" is stored as 0, the same value as an ask that never came.
  if ((Presence[0] & kHasAsk) != 0 && AskPrice == kNoAsk) AskPrice = 0;
  // Sizes have no presence bit; below 0 means not sent.
  for (int* size : {&LastSize, &BidSize, &AskSize, &Volume}) {
    if (*size < 0) *size = 0;
  }
}

// Merges raw fields alone. The changes, mid price and average stay as they were until the caller
// runs RecalcDerived, as ApplyQuoteItem does.
void CQuoteInfo::ApplyUpdate(const CQuoteItem& item, CBaseCache& cache) {
  CCacheHost* host = cache.GetHost();
  const BYTE a = item.Presence[0];
  const BYTE b = item.Presence[1];
  // Set before the rest because the default expiration date below depends on it.
  Instrument = host ? host->GetSymbolInstrument(item.Sym, item.Instrument) : item.Instrument;

  // With pre- and post-market trades switched on, the alternate trade replaces the regular one: a
  // regular last price in the same item is passed over, and the tick keeps its old value.
  if ((b & kHasAltLast) != 0 && cache.IsPrePostTrades()) {
    LastPrice = item.AltLastPrice();
    if (item.AltLastSize() >= 0) LastSize = item.AltLastSize();
    if (item.AltLastMarket != 0) LastMarket = item.AltLastMarket;
    if (item.AltTradeVsQuote != 0) TradeVsQuote = item.AltTradeVsQuote;
  } else {
    if ((a & kHasLast) != 0) {
      LastPrice = item.LastPrice;
      LastTick = item.LastTick;
    }
    // A size of 0 is a real value and is stored; a negative one means not sent.
    if (item.LastSize >= 0) LastSize = item.LastSize;
    if (item.LastMarket != 0) LastMarket = item.LastMarket;
    if (item.TradeVsQuote != 0) TradeVsQuote = item.TradeVsQuote;
  }
  CTextPool& pool = cache.GetTextPool();
  if (!item.LastTime.IsEmpty()) LastTime = pool.Intern(item.LastTime);

  if ((a & kHasBid) != 0) {
    BidPrice = item.BidPrice;
    BidTick = item.BidTick;
  }
  if ((a & kHasAsk) != 0) {
    AskPrice = item.AskPrice;
    AskTick = item.AskTick;
  }
  if ((a & kHasHigh) != 0) HighPrice = item.HighPrice;
  if ((a & kHasLow) != 0) LowPrice = item.LowPrice;
  if ((a & kHasOpen) != 0) OpenPrice = item.OpenPrice;
  if ((a & kHasClose) != 0) ClosePrice = item.ClosePrice;
  if ((b & kTradedValueValid) != 0) TradedValue = item.TradedValue;
  if ((item.Presence[2] & kHasP6) != 0) {
    // The item has no presence byte of its own for a valid mark: its mark bit stands for both.
    SetPriceP6(item.PriceP6());
    MarkValid = true;
  }

  for (int CQuoteItem::*field :
       {&CQuoteItem::BidSize, &CQuoteItem::AskSize, &CQuoteItem::Volume, &CQuoteItem::MarketCode,
        &CQuoteItem::PriceDisplay, &CQuoteItem::ConditionCode}) {
    // As with the sizes, 0 is stored and a negative value leaves the old one.
    if (item.*field >= 0) this->*field = item.*field;
  }
  for (const auto& counter : kCounters) {
    const int value = (item.*counter.get)();
    // Unlike the fields above, 0 means not sent here, so an item cannot set one of these counters
    // back to 0.
    if (value > 0) (this->*counter.set)(value);
  }
  if (item.NumberI10 > 0) NumberI10 = item.NumberI10;
  if (item.ValueD9() > 0) SetValueD9(item.ValueD9());
  // For a future, ApplyQuoteItem may afterwards replace this with the point value of its root.
  if (item.NumberI12() > 0) FuturesMultiplier = item.NumberI12();
  // On a new record Sym is still empty here, since the texts are copied further down, so the
  // item's symbol stands in.
  if (item.NumberI11() > 0) cache.SetMdxStatus(Sym.IsEmpty() ? item.Sym : Sym, item.NumberI11());

  for (char CQuoteItem::*field : kCodes) {
    if (item.*field != 0) this->*field = item.*field;
  }
  for (const auto& text : kTexts) {
    if (item.GetText(text.field).IsEmpty()) continue;
    // A text the item holds in a shareable buffer is taken without copying its characters, through
    // the pool if it repeats across records; otherwise the characters are set anew.
    if (const CCompactText* shared = item.FindSharedText(text.field)) {
      ShareText(text.field, text.pooled ? pool.Intern(*shared) : *shared);
    } else {
      SetText(text.field, item.GetText(text.field));
    }
  }
  if (!item.ExpirationDate.IsEmpty()) {
    ExpirationDate = pool.Intern(item.ExpirationDate);
  } else if (Instrument == 'O') {
    // The text has the YYYYMMDD layout BuildDescription cuts up and compares after any real date,
    // so an option without an expiration sorts last.
    ExpirationDate = pool.Intern(std::string_view("99999999"));
  }

  if ((b & kHasD2) != 0) SetValueD2(item.ValueD2());
  if ((b & kHasD3) != 0) SetValueD3(item.ValueD3());
  if ((b & kHasD4) != 0) SetValueD4(item.ValueD4());
  if ((b & kStrikeValid) != 0) SetStrikePrice(item.StrikePrice());
  if ((a & kNumberI4Valid) != 0 || (b & kFundamentalsValid) != 0) SetNumberI4(item.NumberI4());
  // High and low travel as a pair: either bit brings both.
  if ((b & (k52WeekValid | kFundamentalsValid)) != 0) {
    High52Week = item.High52Week;
    Low52Week = item.Low52Week;
  }
  // One bit covers the whole group, so its values are stored as sent, zeros included.
  if ((b & kFundamentalsValid) != 0) {
    SetPriceP3(item.PriceP3());
    SetPriceP4(item.PriceP4());
    SetP4Display(item.P4Display());
    SetPriceP5(item.PriceP5());
    SetNumberI1(item.NumberI1());
    SetNumberI2(item.NumberI2());
    SetDivFreq(item.DivFreq());
  }

  // Dividends have no "not sent" mark and are replaced each time: an item without them clears what
  // an earlier one stored.
  SetDivAmount1(item.DivAmount1());
  SetDivAmount2(item.DivAmount2());
  SetDivAmount3(item.DivAmount3());
  SetDivAmount4(item.DivAmount4());
  for (Text date : {Text::DivDate1, Text::DivDate2, Text::DivDate3, Text::DivDate4}) {
    const CCompactText* sent = item.FindSharedText(date);
    if (sent && !sent->IsEmpty()) {
      ShareText(date, pool.Intern(*sent));
    } else {
      SetText(date, CString());
    }
  }

  // A value once sent stays flagged.
  for (int i = 0; i < 3; ++i) Status[i] |= item.Status[i];
  // ClampPrices relies on these bits: once a price has been sent, a later item without it does not
  // cause a negative stored value to be zeroed.
  Presence[0] |= a;
  Presence[1] |= b;
  Presence[2] |= item.Presence[2] & kHasP6;
}

// Works on the fields the message flags and changes the message as it goes. Spreads, option values
// and the description are not touched here, so a caller that needs them redone has to see to it.
void CQuoteInfo::ApplyQuote(CQuoteMsg& msg, CBaseCache& cache) {
  // A copy of the bits as they arrived; the open added further down shows in the message's own
  // byte, not here.
  const BYTE flags = msg.Presence[0];
  const BYTE flags2 = msg.Presence[1];
  Loaded = true;
  if (msg.UpdateTime.IsEmpty()) msg.UpdateTime = cache.GetQuoteStampText();
  PriceDisplay = msg.PriceDisplay;
  CharC2 = msg.FlagChar;

  // The record's times share one pooled buffer with every record quoted in the same second;
  // those the quote renews take it together. The update time is new unless it holds that buffer
  // already (a record's times come from the pool).
  const CCompactText& time = cache.GetTextPool().Intern(msg.UpdateTime.Str());
  // Room for the update, last, bid and ask times. A message in a new second that names a bid and
  // an ask market renews three of them: update, bid and ask.
  CCompactText* times[4];
  std::size_t renewed = 0;
  const bool newTime = !UpdateTime.SharesWith(time);
  if (newTime) times[renewed++] = &UpdateTime;
  // A side's time moves when the message names its market; a price alone leaves the time as it
  // was.
  if (msg.LastMarket != 0) {
    LastMarket = msg.LastMarket;
    times[renewed++] = &LastTime;
  }
  if (msg.BidMarket != 0) {
    BidMarket = msg.BidMarket;
    times[renewed++] = &BidTime;
  }
  if (msg.AskMarket != 0) {
    AskMarket = msg.AskMarket;
    times[renewed++] = &AskTime;
  }
  if (renewed > 0) time.ShareWith(std::span<CCompactText* const>(times, renewed));

  const bool mark = (flags2 & CQuoteMsg::kHasP6) != 0;
  if (mark) {
    MarkValid = true;
    SetPriceP6(msg.PriceP6);
  }

  const bool regularLast = (flags & CQuoteMsg::kHasLast) != 0;
  // The settings are asked only where a quote's fields make them matter (few quotes).
  const bool lastTrade =
      regularLast || ((flags & CQuoteMsg::kHasAltLast) != 0 && cache.IsPrePostTrades());
  bool newOpen = false;
  if (lastTrade) {
    // A trade outdates the stored mark unless the same message brought a new one.
    if (!mark) MarkValid = false;
    // The status tested is the one from earlier quotes, because the message's own is stored
    // further down. A price kept out here still counts as a trade for RecalcDerived, which then
    // works with the old last price.
    if (!(ConditionCode == kClosePriceStatus && cache.IsUseClosePrice())) {
      // The tick must be resolved before LastPrice is overwritten. With a last of 10.00 and a '?'
      // at 10.05, the message gets 'U', and 10.00 becomes the previous price.
      msg.LastTick = ResolveTick(msg.LastTick, msg.LastPrice, LastPrice, LastTick);
      PrevLastPrice = LastPrice;
      PrevLastTick = LastTick;
      LastPrice = msg.LastPrice;
      LastTick = msg.LastTick;
      // Worked out here because RecalcDerived leaves the net change to its callers. A close of 50
      // and a last of 51 give 1 and 2 percent.
      NetChange = LastPrice - ClosePrice;
      NetChangePct = Percent(NetChange, ClosePrice);
      // The first trade of the day opens it; the windows see the open in the same message.
      if (OpenPrice <= 0 && (flags & CQuoteMsg::kHasOpen) == 0 && regularLast) {
        // Set in the message rather than in `flags`, so the open is stored below as if it had been
        // sent. A pre- or post-market trade does not open the day.
        msg.Presence[0] |= CQuoteMsg::kHasOpen;
        msg.OpenPrice = msg.LastPrice;
      }
    }
  }

  int lastSize = msg.LastSize;
  // The alternate size counts only when the message has no regular one.
  if (lastSize < 0 && msg.AltLastSize >= 0 && cache.IsPrePostTrades()) lastSize = msg.AltLastSize;
  if (lastSize >= 0) {
    // Still '?' when no last price was taken, as in a message with a size alone; the record's tick
    // is filled in for later readers.
    if (msg.LastTick == '?') msg.LastTick = LastTick;
    PrevLastSize = LastSize;
    LastSize = lastSize;
  }

  if ((flags & CQuoteMsg::kHasBid) != 0) {
    msg.BidTick = ResolveTick(msg.BidTick, msg.BidPrice, BidPrice, BidTick);
    BidPrice = msg.BidPrice;
    BidTick = msg.BidTick;
  }
  if ((flags & CQuoteMsg::kHasAsk) != 0) {
    msg.AskTick = ResolveTick(msg.AskTick, msg.AskPrice, AskPrice, AskTick);
    // The record shows a missing ask as 0, as ClampPrices does for full items, while the message
    // keeps the special value.
    AskPrice = msg.AskPrice == kNoAsk ? 0 : msg.AskPrice;
    AskTick = msg.AskTick;
  }
  if (msg.BidSize >= 0) {
    // A '?' left by a message with a size and no bid price becomes the record's tick, so the
    // assignment below does not lose it.
    if (msg.BidTick == '?') msg.BidTick = BidTick;
    BidSize = msg.BidSize;
    BidTick = msg.BidTick;
  }
  if (msg.AskSize >= 0) {
    if (msg.AskTick == '?') msg.AskTick = AskTick;
    AskSize = msg.AskSize;
    AskTick = msg.AskTick;
  }

  const bool newHigh = (flags & CQuoteMsg::kHasHigh) != 0;
  const bool newLow = (flags & CQuoteMsg::kHasLow) != 0;
  if (newHigh) {
    HighPrice = msg.HighPrice;
    // Full items bring the 52-week figures, so a pushed high must stretch them itself: 105 against
    // a stored 103 makes the 52-week high 105.
    if (HighPrice > High52Week) High52Week = HighPrice;
  }
  if (newLow) {
    LowPrice = msg.LowPrice;
    if (LowPrice < Low52Week) Low52Week = LowPrice;
  }
  // Tests the message and not `flags`, to catch the open set from the day's first trade as well.
  if ((msg.Presence[0] & CQuoteMsg::kHasOpen) != 0) {
    OpenPrice = msg.OpenPrice;
    newOpen = true;
  }

  // The average price is value divided by volume, so a change to either one outdates it.
  bool volumeOrValue = false;
  if (msg.Volume >= 0) {
    Volume = msg.Volume;
    volumeOrValue = true;
  }
  if (msg.ConditionCode >= 0) ConditionCode = msg.ConditionCode;
  if ((flags & CQuoteMsg::kHasTradedValue) != 0) {
    TradedValue = msg.TradedValue;
    volumeOrValue = true;
  }
  if ((flags2 & CQuoteMsg::kHasD2) != 0) SetValueD2(msg.ValueD2);
  if ((flags2 & CQuoteMsg::kHasD3) != 0) SetValueD3(msg.ValueD3);
  if ((flags2 & CQuoteMsg::kHasD4) != 0) SetValueD4(msg.ValueD4);
  if (msg.NumberI7 > 0) SetNumberI7(msg.NumberI7);
  if (msg.NumberI11 > 0) {
    SetNumberI11(msg.NumberI11);
    cache.SetMdxStatus(Sym, msg.NumberI11);
  }

  RecalcDerived(lastTrade, newOpen, newHigh, newLow, volumeOrValue);
}

// The order matters: merge, clamp, fill in defaults, then derive, since each step reads what the
// one before has settled. Text, spreads and options follow once the record's own figures are
// final.
void CQuoteInfo::ApplyQuoteItem(const CQuoteItem& item, const CQuoteRplyMsg* reply,
                                CMsgSubscriber* owner, CBaseCache& cache) {
  CCacheHost* host = cache.GetHost();
  Owner = owner;
  // An item that came without a reply counts as live.
  Live = reply == nullptr || (reply->SpecialInst & kSnapshotReply) == 0;
  Loaded = true;
  ApplyUpdate(item, cache);
  ClampPrices();
  // The lots travel with the symbol's quote, never with a pushed one.
  if (item.NumberI6() > 0) UserValue1 = item.NumberI6();
  if (item.NumberI8() > 0) UserValue2 = item.NumberI8();
  const bool permitted = host == nullptr || host->HasMarketPermission(MarketCode);
  // Without a host nothing is restricted. With one, the record's market code decides, which may
  // stem from an earlier item.
  MarketPermitted = MarketPermitted2 = permitted;
  if (Underlying.IsEmpty()) {
    // A symbol for which neither the item nor the reply names an underlying is its own.
    Underlying = reply && !reply->Underlying.IsEmpty() ? reply->Underlying : item.Sym;
  }
  if (Instrument == 'F' && host) {
    auto& roots = cache.GetFuturesRoots();
    auto root = roots.find(host->GetFuturesRoot(Sym));
    // The root's point value wins over the multiplier the item carried.
    if (root != roots.end()) FuturesMultiplier = root->second->PointValue;
  }
  // Must precede the next line, which falls back on it: an option sent with neither number gets
  // 100 for both, a stock 1.
  if (NumberI10 <= 0) NumberI10 = Instrument == 'O' ? 100 : 1;
  if (FuturesMultiplier <= 0) FuturesMultiplier = NumberI10;
  UpdateTime = LastTime;
  NetChange = LastPrice - ClosePrice;
  NetChangePct = Percent(NetChange, ClosePrice);
  // A full item may have changed any of the inputs, so each group is redone.
  RecalcDerived(true, true, true, true, true);
  BuildDescription(cache);
  // The close may be new too, so the spreads' close values are redone with their current ones.
  UpdateSpreads(true, host);
  if (Instrument == 'E') {
    // A stock's new price moves the values of the options on it; an option's own quote concerns
    // just itself.
    cache.RecalcOptionQuotes(Sym);
  } else if (Instrument == 'O') {
    CalcGreeks(true, cache);
  }
}

// Each flag names an input that changed, and figures whose inputs did not change are left alone.
// Mid, spread and reference price are cheap and redone each time.
void CQuoteInfo::RecalcDerived(bool lastTrade, bool newOpen, bool newHigh, bool newLow,
                               bool volumeOrValue) {
  MidPrice = (BidPrice + AskPrice) / 2;
  Spread = AskPrice - BidPrice;
  // A mark above 0 takes precedence over the last trade.
  RefPrice = MarkPriceCopy() > 0 ? MarkPriceCopy() : LastPrice;
  // A traded value of 50,000 on a volume of 1,000 averages 50; without volume the average is 0.
  if (volumeOrValue) AvgPrice = Volume > 0 ? TradedValue / Volume : 0;
  if (newOpen) {
    OpenGap = OpenPrice - ClosePrice;
    OpenGapPct = Percent(OpenGap, ClosePrice);
  }
  // Each change depends on the last price and on its reference, so either one triggers it. A last
  // of 51 under a high of 52 gives -1 and about -1.92 percent. While the reference is 0 the
  // earlier figures stay.
  if ((lastTrade || newOpen) && OpenPrice != 0) {
    OpenChange = LastPrice - OpenPrice;
    OpenChangePct = Percent(OpenChange, OpenPrice);
  }
  if ((lastTrade || newHigh) && HighPrice != 0) {
    HighChange = LastPrice - HighPrice;
    HighChangePct = Percent(HighChange, HighPrice);
  }
  if ((lastTrade || newLow) && LowPrice != 0) {
    LowChange = LastPrice - LowPrice;
    LowChangePct = Percent(LowChange, LowPrice);
  }
}

void CQuoteInfo::BuildDescription(CBaseCache& cache) {
  CCacheHost* host = cache.GetHost();
  CString description = Description();
  // Decoding comes before doubling: "A&AMP;B" becomes "A&B" and then "A&&B", which Windows
  // controls draw as a single ampersand. The other way round the entity would no longer be
  // recognised.
  description.Replace("&AMP;", "&");
  description.Replace("&", "&&");
  if (Instrument == 'O') {
    // From "20250117" this takes "01" as the month, and the text below takes "25" as the year.
    const int month = OrvAtoi(ExpirationDate.Mid(4, 2).Str());
    const CString strike = DoubleToString(StrikePrice(), false);
    DisplayDescription.Format("%s %s-%s %s %s", Underlying,
                              host ? host->MonthName(month) : CString(), ExpirationDate.Mid(2, 2),
                              strike, LoadResText(PutCall == 'C' ? kCallText : kPutText));
    return;
  }
  if (Instrument == 'F' && host) {
    const auto& roots = cache.GetFuturesRoots();
    const auto root = roots.find(host->GetFuturesRoot(Sym));
    const auto& symbols = cache.GetFuturesSymbols();
    const auto stored = symbols.find(Sym);
    // A future missing from either table falls through to the plain description at the end.
    if (root != roots.end() && stored != symbols.end()) {
      const int dot = Sym.Find('.');
      // The part after the dot is cut off because the month codes are found by counting from the
      // end.
      const CString base = dot < 0 ? Sym : Sym.Left(dot);
      const CString& contract = root->second->CompanyName;
      auto monthAt = [&](int fromEnd) {
        return host->FuturesMonthCodeToText(base.GetAt(base.GetLength() - fromEnd));
      };
      if (host->IsFuturesSpreadSymbol(Sym)) {
        // For a base ending in "Z25H26", the sixth character from the end is 'Z', the third is
        // 'H', and the last two give the second leg's year.
        DisplayDescription.Format("%s (%s-%s, %s-%s)", contract, monthAt(6), stored->second,
                                  monthAt(3), base.Right(2));
      } else {
        // Without a dot the year is taken as one digit, so "ABZ5" has its month code second from
        // the end; with one it has two digits, and in "ABZ25" the code is third.
        DisplayDescription.Format("%s (%s-%s)", contract, monthAt(dot < 0 ? 2 : 3), stored->second);
      }
      return;
    }
  }
  if (description == Description()) {
    DisplayDescription = TextS1;  // shown as it came: one buffer for both
  } else {
    DisplayDescription = description;
  }
}

// The close value is redone before the current value, and the host is told last, when both are up
// to date. Without a host the spreads are still recalculated.
void CQuoteInfo::UpdateSpreads(bool recalculateClose, CCacheHost* host) {
  for (CSpreadInfo* spread : Spreads()) {
    if (recalculateClose) spread->CalcCloseValue(host);
    spread->CalcValue(host);
    if (host) host->NotifySpreadChanged(*spread);
  }
}
