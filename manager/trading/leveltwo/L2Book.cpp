/*
 * Holds the two sides of a level 2 book as lists of row pointers, best row first unless the feed
 * dictates the places. Quotes, pushed entries and snapshots each build a key for their kind of
 * book, find or create the row under it through a per-side index, and hand it to Insert for its
 * place. Row objects belong to the book and are recycled after removal, so a row pointer says
 * nothing about which entry it stands for later. Before a fill, rows can be hidden or crossed
 * entries removed; FillSide then lends row pointers to the grid lines and colours them by price
 * level, and LevelSize adds up what those lines show.
 */
#include "manager/trading/leveltwo/L2Book.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "manager/core/services/Formatting.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform/ui/core/SysColors.h"
#include "utility/DateTimeText.h"
#include "utility/Price.h"

namespace {

// The entitlement value of a book reply that switches on market24, which the Add and Apply methods
// use only to decide NoExtraText.
constexpr int kMarketEcn = 24;
// With filterOddLot on, a size of 99 is filtered and a size of 100 stays.
constexpr int kOddLot = 100;

// "maker-price", the key of a row of the per-venue-and-price book, made in place: the index is
// looked up on every update.
void MakeLevelKey(CString& key, const CString& maker, std::int64_t price) {
  // A 64-bit number needs at most 19 digits and a sign, so to_chars cannot run out of room and its
  // error code need not be checked.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, price).ptr;
  // Writing into the key's own string reuses its capacity when the caller keeps the buffer. Maker
  // "EAB" at price 1012500 gives "EAB-1012500".
  std::string& text = key.Str();
  text.assign(maker.Str());
  text.push_back('-');
  text.append(digits, end);
}

// Two books report under an older venue name.
void RenameMaker(CString& maker) {
  if (maker == "ATB") {
    maker = "EAB";
  } else if (maker == "NOB") {
    maker = "EXB";
  }
}

// Bids rank from high to low, so 0 puts a bid without a price below the priced ones. The same 0
// would lift an ask to the top of its side, hence the separate mark for asks.
std::int64_t DefaultPrice(bool ask) { return ask ? kMissingL2Price : 0; }

}  // namespace

// A null host is replaced by the book's own default, so the other methods call m_host without a
// check. The indexes are sized up front to spare rehashing while updates arrive.
CL2Book::CL2Book(CL2BookHost* host) : m_host(host ? host : &m_defaultHost) {
  m_askSide.ask = true;
  m_bidSide.index.reserve(kIndexSize);
  m_askSide.index.reserve(kIndexSize);
  m_levelBack.fill(GetSysColor(COLOR_WINDOW));
  m_levelText.fill(GetSysColor(COLOR_WINDOWTEXT));
}

CL2Book::~CL2Book() = default;

void CL2Book::SetLocalPrecision(int precision) {
  m_localPrecision = std::clamp(precision, 2, 6);
  // Rows are shown and compared at four decimals: a finer local scale rounds there, so that no
  // price is cut to 0 by a multiplier below one.
  const int effective = std::min(m_localPrecision, 4);
  // The factor cuts a price to the local decimals and the multiplier brings the result back to
  // four. Precision 2 gives 100 and 100; precision 5 is held to 4 here and gives 10000 and 1.
  m_localFactor = 1;
  for (int i = 0; i < effective; ++i) m_localFactor *= 10;
  m_localMultiplier = 10000 / m_localFactor;
}

// Rounds an ask up to the next local step. At precision 2, 10.123 becomes 1012.3 + 0.9999, cut to
// 1013, and returns 101300; an exact 10.12 reaches 1012.9999 and stays at 101200. The tiny addend
// makes up for doubles that lie just under their decimal value.
std::int64_t CL2Book::ScaleAskPrice(double price) const {
  const double scaled = std::trunc(static_cast<double>(m_localFactor) * (price + 1e-10) + 0.9999);
  return static_cast<std::int64_t>(scaled) * m_localMultiplier;
}

// Rounds a bid down, away from the ask: at precision 2, 10.123 returns 101200. The addend keeps a
// price such as 10.12 from dropping a whole step when its double is slightly low.
std::int64_t CL2Book::ScaleBidPrice(double price) const {
  const double scaled = std::trunc(static_cast<double>(m_localFactor) * (price + 1e-10));
  return static_cast<std::int64_t>(scaled) * m_localMultiplier;
}

std::int64_t CL2Book::ScaleBySide(bool ask, double price) const {
  return ask ? ScaleAskPrice(price) : ScaleBidPrice(price);
}

void CL2Book::SetLevelColors(const std::array<COLORREF, kLevelColors>& back,
                             const std::array<COLORREF, kLevelColors>& text) {
  m_levelBack = back;
  m_levelText = text;
}

// --- The row store -------------------------------------------------------------------------------

CBidAskRow* CL2Book::Find(const SSide& side, const CString& key) const {
  const auto it = side.index.find(key);
  return it == side.index.end() ? nullptr : it->second;
}

CBidAskRow* CL2Book::FindAsk(const CString& key) const { return Find(m_askSide, key); }
CBidAskRow* CL2Book::FindBid(const CString& key) const { return Find(m_bidSide, key); }

// Decides whether a row already in the book survives an update. It does not look at Held, so
// callers test that first.
bool CL2Book::Keeps(const CBidAskRow& row) const {
  return row.TotalSize > 0 && !(m_options.filterOddLot && row.TotalSize < kOddLot);
}

// The entry test for new rows, wider than Keeps: a held row enters even with size 0, and display
// type 4 is exempt from the odd lot filter though it still needs a size above 0.
bool CL2Book::Admitted(const CBidAskRow& row) const {
  if (row.Held) return true;
  if (row.TotalSize <= 0) return false;
  return !m_options.filterOddLot || row.TotalSize >= kOddLot || row.DisplayType == 4;
}

// Each row is allocated separately, so its address stays the same while m_owned grows; the sides,
// the index and the grid lines hold plain pointers to it.
CBidAskRow* CL2Book::NewRow() {
  m_owned.push_back(std::make_unique<CBidAskRow>());
  return m_owned.back().get();
}

// Stores a copy of the template, or does nothing when Admitted refuses it; the caller is not told.
// A recycled row is overwritten whole, so nothing of its former entry remains.
void CL2Book::AddRow(SSide& side, const CBidAskRow& templ, const CString& key) {
  if (!Admitted(templ)) return;
  CBidAskRow* row = nullptr;
  if (!m_free.empty()) {
    row = m_free.back();
    m_free.pop_back();
    *row = templ;
  } else {
    m_owned.push_back(std::make_unique<CBidAskRow>(templ));
    row = m_owned.back().get();
  }
  // A provisional colour, the one for the deepest levels; FillSide sets the real one once the
  // row's level is known.
  row->BackColor = m_levelBack[kLevelColors - 1];
  row->TextColor = m_levelText[kLevelColors - 1];
  // A row with an empty key stays out of the index and can be reached only through its place on
  // the side.
  if (!key.IsEmpty()) {
    auto found = side.index.find(key);
    if (found != side.index.end()) {
      // The index now leads to the new row, but a former row under this key would stay listed on
      // the side. The callers here therefore look the key up or remove it before they add.
      found->second = row;
    } else if (!m_freeNodes.empty()) {
      // Reuses a map node that RemoveKey took out, which saves an allocation. A node's key can be
      // changed only while it is outside the map.
      auto node = std::move(m_freeNodes.back());
      m_freeNodes.pop_back();
      node.key() = key;
      node.mapped() = row;
      side.index.insert(std::move(node));
    } else {
      side.index.emplace(key, row);
    }
  }
  Insert(side, row);
}

void CL2Book::AddAskRow(const CBidAskRow& row, const CString& key) { AddRow(m_askSide, row, key); }
void CL2Book::AddBidRow(const CBidAskRow& row, const CString& key) { AddRow(m_bidSide, row, key); }

// On the LSE market a zero-priced bid of maker "LSE" ranks at the missing-price mark instead of 0.
// Only the rank changes; the row's Price stays 0.
std::int64_t CL2Book::BidSortPrice(const CBidAskRow& row) const {
  const CQuoteItem* record = m_host->QuoteRecord();
  if (record && record->MarketCode == kLseMarket && row.Price == 0 && row.Maker == "LSE") {
    return kMissingL2Price;
  }
  return row.Price;
}

// Rows can carry different precisions, so their raw Price values cannot be compared: 1012 at two
// decimals and 101200 at four are the same price.
std::int64_t CL2Book::RankPrice(const SSide& side, const CBidAskRow& row) const {
  if (side.ask) return row.Comparable();
  const std::int64_t price = BidSortPrice(row);
  // The LSE mark is a four-decimal price like the missing-price mark.
  return price == row.Price ? row.Comparable() : ComparablePrice(price, kMissingL2Precision);
}

// A lower ask or a higher bid wins. At equal prices the larger size wins with secondSort on,
// otherwise the earlier time, compared as text. A full tie gives false both ways, so a new row
// goes below its equals; the binary search in Insert needs this strict order.
bool CL2Book::Outranks(const SSide& side, const CBidAskRow& a, const CBidAskRow& b) const {
  const std::int64_t pa = RankPrice(side, a);
  const std::int64_t pb = RankPrice(side, b);
  if (pa != pb) return side.ask ? pa < pb : pa > pb;
  if (m_options.secondSort) return a.TotalSize > b.TotalSize;
  return b.Time.Str() > a.Time.Str();
}

// A row with OrderRef of 0 or more goes to exactly that index and pushes the rows from there down
// by one; any other row is placed by rank.
void CL2Book::Insert(SSide& side, CBidAskRow* row) {
  Side& rows = side.rows;
  if (row->OrderRef >= 0) {
    // From here on the side may be out of price order, which rules out the binary search below.
    // The flag lasts until Remove empties the side or Clear runs.
    side.positioned = true;
    const auto at = static_cast<std::size_t>(row->OrderRef);
    if (at < rows.size()) {
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
      return;
    }
    // Fills the gap so that the index holds: OrderRef 5 on a side of two rows puts blanks at 2, 3
    // and 4 and the row at 5. A later 'C' entry for one of those places fills the blank.
    while (rows.size() < at) {
      CBidAskRow* blank = nullptr;
      if (m_free.empty()) {
        blank = NewRow();
      } else {
        blank = m_free.back();
        m_free.pop_back();
        *blank = CBidAskRow();
      }
      rows.push_back(blank);
    }
    rows.push_back(row);
    return;
  }
  auto outranked = [&](const CBidAskRow* other) { return Outranks(side, *row, *other); };
  Side::iterator place;
  if (side.positioned) {
    // Positioned rows are not in price order: the walk from the top decides.
    place = std::find_if(rows.begin(), rows.end(), outranked);
  } else {
    // A sorted side: the rows the new one outranks are a tail of it.
    place = std::partition_point(rows.begin(), rows.end(),
                                 [&](const CBidAskRow* other) { return !outranked(other); });
  }
  rows.insert(place, row);
}

void CL2Book::Reposition(SSide& side, CBidAskRow* row) {
  // Taken out and placed again: the row never outranks itself, so the place is the same as a
  // walk that passes over it.
  auto it = std::find(side.rows.begin(), side.rows.end(), row);
  // A row that is not on this side is left alone. One with an OrderRef returns to that index
  // whatever its new price is.
  if (it == side.rows.end()) return;
  side.rows.erase(it);
  Insert(side, row);
}

void CL2Book::RepositionAskRow(CBidAskRow* row) { Reposition(m_askSide, row); }
void CL2Book::RepositionBidRow(CBidAskRow* row) { Reposition(m_bidSide, row); }

// The row is kept for reuse, not destroyed, and the next AddRow may turn it into another entry.
// The index is not touched, so a keyed row has to leave through RemoveKey.
void CL2Book::Remove(SSide& side, CBidAskRow* row) {
  auto it = std::find(side.rows.begin(), side.rows.end(), row);
  if (it == side.rows.end()) return;
  // Must come before the erase, because ClearMark finds the marked row by walking the sides.
  if (row == m_marked) ClearMark();
  side.rows.erase(it);
  // An empty side has no fixed places left, so it can go back to sorted placement.
  if (side.rows.empty()) side.positioned = false;
  m_free.push_back(row);
}

void CL2Book::RemoveAskRow(CBidAskRow* row) { Remove(m_askSide, row); }
void CL2Book::RemoveBidRow(CBidAskRow* row) { Remove(m_bidSide, row); }

void CL2Book::RemoveKey(SSide& side, const CString& key) {
  auto node = side.index.extract(key);
  if (node.empty()) return;
  // The row pointer has to be read before the node is moved away. An unknown key has already
  // returned above.
  CBidAskRow* row = node.mapped();
  m_freeNodes.push_back(std::move(node));
  Remove(side, row);
}

void CL2Book::RemoveAskKey(const CString& key) { RemoveKey(m_askSide, key); }
void CL2Book::RemoveBidKey(const CString& key) { RemoveKey(m_bidSide, key); }

// The mark goes first, while the rows still exist. Clearing m_owned destroys the rows, so grid
// lines filled earlier must be filled again before anyone reads them.
void CL2Book::Clear() {
  ClearMark();
  m_bids.clear();
  m_asks.clear();
  m_free.clear();
  m_owned.clear();
  m_bidSide.index.clear();
  m_askSide.index.clear();
  m_bidSide.positioned = false;
  m_askSide.positioned = false;
  m_aggBids.clear();
  m_aggAsks.clear();
  m_aggBidOwned.clear();
  m_aggAskOwned.clear();
}

bool CL2Book::RemoveKeyedRow(CBidAskRow* row) {
  return RemoveRowKey(m_bidSide, row) || RemoveRowKey(m_askSide, row);
}

// Compares addresses without reading the row, so a pointer to a removed row may be passed. A
// recycled row has the same address and counts as held again; the copies made for the aggregated
// view are not searched.
bool CL2Book::Holds(const CBidAskRow* row) const {
  for (const Side* side : {&m_bids, &m_asks}) {
    if (std::find(side->begin(), side->end(), row) != side->end()) return true;
  }
  return false;
}

// The host's answers are stored in the rows when they are made. This method and the two after it
// must run when those answers change, or existing rows keep the old ones.
void CL2Book::RefreshSymbolMakerFlags() {
  ForEachRow([this](CBidAskRow& row) { row.IsSymbolMaker = m_host->IsSymbolMaker(row.Maker); });
}

void CL2Book::RefreshDestinationFlags() {
  ForEachRow([this](CBidAskRow& row) { row.IsDestination = m_host->IsDestination(row.Maker); });
}

void CL2Book::RefreshMakerTexts() {
  ForEachRow([this](CBidAskRow& row) { row.MakerText = m_host->MakerText(row.Maker); });
}

// Leaves an earlier row's flag as it is. ClearMark resets just the first flagged row it meets, so
// the mark has to be cleared before it moves to another row.
void CL2Book::SetMarked(CBidAskRow* row) {
  m_marked = row;
  if (row) row->Marked = true;
}

// The host is told on every call, even when nothing was marked, and before the row's own flag is
// reset.
void CL2Book::ClearMark() {
  m_marked = nullptr;
  m_host->OnMarkCleared();
  for (Side* side : {&m_bids, &m_asks}) {
    for (CBidAskRow* row : *side) {
      if (row->Marked) {
        row->Marked = false;
        return;
      }
    }
  }
}

// --- Maker quotes --------------------------------------------------------------------------------

CBidAskRow CL2Book::MakeTemplate(const CString& maker) const {
  // Price, size, time and display details are left to the caller; only what follows from the
  // maker's name is set.
  CBidAskRow row;
  row.Maker = maker;
  row.MakerText = m_host->MakerText(maker);
  row.IsDestination = m_host->IsDestination(maker);
  row.IsSymbolMaker = m_host->IsSymbolMaker(maker);
  return row;
}

// The row is keyed by quote.Maker while `maker` is the name it shows, so the two may differ. A
// negative size means the quote does not carry one, and the row keeps its own.
void CL2Book::ApplyQuote(SSide& side, const CL2QuoteMsg& quote, const CString& maker) {
  const bool ask = side.ask;
  const int size = ask ? quote.AskSize : quote.BidSize;
  const bool hasPrice = ask ? quote.HasAsk() : quote.HasBid();
  const std::int64_t price = ask ? quote.AskPrice : quote.BidPrice;
  const bool withdrawn = IsWithdrawnQuote(quote.Condition);
  if (CBidAskRow* row = Find(side, quote.Maker)) {
    bool changed = false;
    if (size >= 0) {
      row->TotalSize = size;
      changed = true;
    }
    if (hasPrice) {
      row->Price = price;
      row->Precision = kMissingL2Precision;
      changed = true;
    }
    // Overrides any price or size the same quote brought. The size of 0 then fails Keeps, so the
    // row leaves the book unless it is held.
    if (withdrawn) {
      row->Price = DefaultPrice(ask);
      row->TotalSize = 0;
      changed = true;
    }
    if (!row->Held && !Keeps(*row)) {
      RemoveKey(side, quote.Maker);
    } else if (changed) {
      // Placed again even when only the size changed, since both size and time can decide the
      // order among equal prices.
      row->Time = quote.Time;
      Reposition(side, row);
    }
    return;
  }
  CBidAskRow templ = MakeTemplate(maker);
  // The indication maker's row is held: it enters with size 0 and later quotes never remove it for
  // its size.
  templ.Held = !maker.IsEmpty() && maker == m_host->IndicationMaker();
  templ.Price = DefaultPrice(ask);
  if (hasPrice) templ.Price = price;
  if (size >= 0) templ.TotalSize = size;
  if (withdrawn) {
    templ.Price = DefaultPrice(ask);
    templ.TotalSize = 0;
  } else if (!hasPrice && size < 0) {
    return;
  }
  templ.Time = quote.Time;
  AddRow(side, templ, quote.Maker);
}

void CL2Book::ApplyAskQuote(const CL2QuoteMsg& quote, const CString& maker) {
  ApplyQuote(m_askSide, quote, maker);
}

void CL2Book::ApplyBidQuote(const CL2QuoteMsg& quote, const CString& maker) {
  ApplyQuote(m_bidSide, quote, maker);
}

void CL2Book::AddQuoteItem(SSide& side, const CQuoteItem& item) {
  if (!m_options.showLevel2) return;
  const CString maker = item.TextS1.Get();
  if (!m_host->PassesMakerFilter(maker)) return;
  const bool ask = side.ask;
  const bool hasPrice = (item.Presence[0] & (ask ? CQuoteItem::kHasAsk : CQuoteItem::kHasBid)) != 0;
  const double price = ask ? item.AskPrice : item.BidPrice;
  const int size = ask ? item.AskSize : item.BidSize;
  CBidAskRow templ = MakeTemplate(maker);
  templ.Price = DefaultPrice(ask);
  if (hasPrice) {
    // With roundBidAsk on, the price moves to the local step, up for an ask and down for a bid;
    // otherwise it keeps four decimals.
    templ.Price = m_options.roundBidAsk ? ScaleBySide(ask, price) : PriceToScaledInt(price, 4);
  }
  if (size >= 0) templ.TotalSize = size;
  if (IsWithdrawnQuote(item.ConditionCode)) {
    templ.Price = DefaultPrice(ask);
    templ.TotalSize = 0;
  } else if (!hasPrice && size < 0) {
    return;
  }
  templ.Time = (ask ? item.AskTime : item.BidTime).Get();
  // The item replaces the maker's row instead of updating it. This comes after the early return,
  // so an item with neither price nor size leaves the old row in place, while a withdrawn one
  // removes it and AddRow then refuses the size of 0.
  RemoveKey(side, maker);
  AddRow(side, templ, maker);
}

void CL2Book::AddAskQuoteItem(const CQuoteItem& item) { AddQuoteItem(m_askSide, item); }
void CL2Book::AddBidQuoteItem(const CQuoteItem& item) { AddQuoteItem(m_bidSide, item); }

// --- Pushed book entries -------------------------------------------------------------------------

void CL2Book::ApplyLevel(SSide& side, const CL2BookMsg& entry, bool market24) {
  if (entry.Maker.IsEmpty()) return;
  // One key buffer per book: the update path allocates nothing.
  static thread_local CString key;
  // The price is part of the key, so a venue has one row per price and side, and an entry at
  // another price concerns another row.
  MakeLevelKey(key, entry.Maker, entry.DisplayPrice);
  if (entry.Action == 'D') {
    RemoveKey(side, key);
    return;
  }
  // The three actions are handled alike: whether the key is in the index decides between an update
  // and a new row, so a change for an unknown level adds it.
  if (entry.Action != 'A' && entry.Action != 'C' && entry.Action != 'U') return;
  if (CBidAskRow* row = Find(side, key)) {
    // Under the local scale one row can stand for several exact prices. Apply works the entry into
    // the row first, and the test is then on the row's total, not on the entry's size.
    if (m_options.roundBidAsk) {
      row->Apply(entry);
      if (row->Held || Keeps(*row)) return;
      RemoveKey(side, key);
      return;
    }
    // Judged on the entry before the row is touched. With the odd lot filter on, 80 removes the
    // level and 100 updates it; unlike in ApplyQuote, a negative size removes it too.
    const bool keep = entry.Size > 0 && !(m_options.filterOddLot && entry.Size < kOddLot);
    if (row->Held || keep) {
      row->TotalSize = entry.Size;
      row->Time = entry.Time;
      Reposition(side, row);
    } else {
      RemoveKey(side, key);
    }
    return;
  }
  if (entry.DisplayPrice < 0 && entry.Size < 0) return;
  CBidAskRow templ = MakeTemplate(entry.Maker);
  templ.Price = entry.DisplayPrice >= 0 ? entry.DisplayPrice : DefaultPrice(side.ask);
  if (entry.Size >= 0) templ.TotalSize = entry.Size;
  templ.Time = entry.Time;
  templ.DisplayType = entry.DisplayType;
  templ.OrderRef = entry.OrderRef;
  // Under the local scale the shown price is at four decimals; the exact one keys the sizes.
  templ.Precision = m_options.roundBidAsk ? kMissingL2Precision : entry.Precision;
  templ.MakerKey = entry.MakerKey;
  templ.NoExtraText = entry.ExtraText.IsEmpty() && !market24;
  // Must run before AddRow, which tests the template's size and stores a copy of it.
  if (m_options.roundBidAsk) templ.Apply(entry);
  AddRow(side, templ, key);
}

void CL2Book::ApplyAskLevel(const CL2BookMsg& entry, bool market24) {
  ApplyLevel(m_askSide, entry, market24);
}

void CL2Book::ApplyBidLevel(const CL2BookMsg& entry, bool market24) {
  ApplyLevel(m_bidSide, entry, market24);
}

// The key is the maker alone, so a participant has one row per side and a new price moves that row
// instead of adding another.
void CL2Book::ApplyParticipant(SSide& side, const CL2BookMsg& entry, bool market24) {
  if (CBidAskRow* row = Find(side, entry.Maker)) {
    // The action is not looked at, and a size of 0 keeps the participant's row.
    bool changed = false;
    if (entry.Size >= 0) {
      row->TotalSize = entry.Size;
      changed = true;
    }
    if (entry.DisplayPrice >= 0) {
      // Price and precision change together, because a price can be compared only with the number
      // of decimals it was scaled to.
      row->Price = entry.DisplayPrice;
      row->Precision = entry.Precision;
      changed = true;
    }
    if (!changed) return;
    row->Time = entry.Time;
    Reposition(side, row);
    return;
  }
  if (entry.DisplayPrice < 0 && entry.Size < 0) return;
  CBidAskRow templ = MakeTemplate(entry.Maker);
  templ.Price = entry.DisplayPrice >= 0 ? entry.DisplayPrice : 0;
  if (entry.Size >= 0) templ.TotalSize = entry.Size;
  templ.Time = entry.Time;
  templ.DisplayType = entry.DisplayType;
  templ.OrderRef = entry.OrderRef;
  templ.Precision = entry.Precision;
  templ.MakerKey = entry.MakerKey;
  templ.NoExtraText = !market24;
  // A new participant still has to pass Admitted, so one that starts with size 0 gets no row,
  // although an existing row may fall to 0 and stay.
  AddRow(side, templ, entry.Maker);
}

void CL2Book::ApplyAskParticipant(const CL2BookMsg& entry, bool market24) {
  ApplyParticipant(m_askSide, entry, market24);
}

void CL2Book::ApplyBidParticipant(const CL2BookMsg& entry, bool market24) {
  ApplyParticipant(m_bidSide, entry, market24);
}

// Fills a new row or overwrites one in place. The size is left to the caller, and a negative price
// leaves the row's price as it was.
void CL2Book::FillPositionRow(CBidAskRow& row, const SSide& side, const CL2BookMsg& entry) const {
  row.Maker = entry.Maker;
  row.MakerText = m_host->MakerText(entry.Maker);
  row.IsDestination = m_host->IsDestination(entry.Maker);
  row.IsSymbolMaker = m_host->IsSymbolMaker(entry.Maker);
  row.NoExtraText = entry.ExtraText.IsEmpty();
  row.Time = entry.Time;
  row.MakerKey = entry.MakerKey;
  row.DisplayType = entry.DisplayType;
  row.OrderRef = entry.OrderRef;
  row.Precision = entry.Precision;
  // Remembered because the price may be replaced just below; ApplyZeroPriceRows later finds the
  // row by this flag.
  row.ZeroPrice = entry.DisplayPrice == 0;
  if (entry.DisplayPrice >= 0) {
    row.Price = entry.DisplayPrice;
    const CQuoteItem* record = m_host->QuoteRecord();
    if (entry.DisplayPrice == 0 && record && m_host->ReferencePrice() > 0) {
      // A zero price shows as the quote's own bid or ask, in the entry's decimals: a bid of 10.12
      // at precision 2 is stored as 1012. The precision must therefore be set before this line.
      row.Price = PriceToScaledInt(side.ask ? record->AskPrice : record->BidPrice, row.Precision);
    }
  }
}

// Here OrderRef is the place on the side that the entry speaks of. True is returned only for
// action 'X', which changes nothing in the book and is left to the caller.
bool CL2Book::ApplyPosition(SSide& side, const CL2BookMsg& entry) {
  const int at = entry.OrderRef;
  if (at < 0) return false;
  const bool present = static_cast<std::size_t>(at) < side.rows.size();
  switch (entry.Action) {
    case 'C':
      if (present) {
        CBidAskRow& row = *side.rows[static_cast<std::size_t>(at)];
        FillPositionRow(row, side, entry);
        if (entry.Size >= 0) row.TotalSize = entry.Size;
        // The row keeps its place even if its price changed, since on this kind of book the feed
        // sets the order.
        return false;
      }
      // A change for a place the side does not reach yet is treated as an add, and Insert pads up
      // to it.
      [[fallthrough]];
    case 'A': {
      CBidAskRow templ;
      templ.Price = DefaultPrice(side.ask);
      FillPositionRow(templ, side, entry);
      if (entry.Size >= 0) templ.TotalSize = entry.Size;
      AddRow(side, templ, CString());
      return false;
    }
    case 'D':
      // The rows below move up by one, so later entries must count places after the removal. These
      // rows were added without a key, so Remove is enough.
      if (present) Remove(side, side.rows[static_cast<std::size_t>(at)]);
      return false;
    case 'X':
      return true;
    default:
      return false;
  }
}

bool CL2Book::ApplyAskPosition(const CL2BookMsg& entry) { return ApplyPosition(m_askSide, entry); }
bool CL2Book::ApplyBidPosition(const CL2BookMsg& entry) { return ApplyPosition(m_bidSide, entry); }

// --- Snapshots -----------------------------------------------------------------------------------

void CL2Book::AddBookItem(SSide& side, const CBookItem& item, bool market24,
                          const CBookRplyMsg& reply, ItemKind kind) {
  const bool positioned = kind == ItemKind::Position;
  const bool perPrice = kind == ItemKind::List || reply.DisplayType == 0;
  // The maker filter does not apply to positioned books or display type 4; dropping a row there
  // would shift the places of the others.
  if (!positioned && (kind == ItemKind::List || reply.DisplayType != 4) &&
      !m_host->PassesMakerFilter(item.MarketMaker)) {
    return;
  }
  const int precision = PriceDisplayToDecimals(reply.PriceDisplay);
  const std::int64_t exact = PriceToScaledInt(item.Price, precision);
  const bool local =
      m_options.roundBidAsk && !positioned && (kind == ItemKind::List || reply.DisplayType != 4);
  const std::int64_t rowPrice = local ? ScaleBySide(side.ask, item.Price) : exact;
  CString key;
  // A list, or a book of display type 0, has a row per maker and price; display type 1 has one per
  // maker. The rest get no key, so nothing is replaced and each item adds a row.
  if (kind == ItemKind::List || (kind == ItemKind::Book && reply.DisplayType == 0)) {
    MakeLevelKey(key, item.MarketMaker, rowPrice);
  } else if (kind == ItemKind::Book && reply.DisplayType == 1) {
    key = item.MarketMaker;
  }
  // Done before the check for missing values, so an item with neither price nor size still clears
  // the row under its key.
  if (!key.IsEmpty()) RemoveKey(side, key);
  if (item.Price < 0 && item.Size < 0) return;
  CBidAskRow templ = MakeTemplate(item.MarketMaker);
  templ.Price = item.Price >= 0 ? rowPrice : DefaultPrice(side.ask);
  if (item.Size >= 0) templ.TotalSize = item.Size;
  templ.Time = item.Time;
  templ.DisplayType = reply.DisplayType;
  templ.OrderRef = item.EntryId;
  templ.Precision = local ? kMissingL2Precision : precision;
  templ.MakerKey = reply.Origin;
  templ.NoExtraText = item.EntryText.IsEmpty() && (positioned || !market24);
  templ.ZeroPrice = kind != ItemKind::List && item.Price == 0;
  // Gives the row its first size under the exact price, since the price it shows may have been
  // rounded to the local step.
  if (local && perPrice) templ.ApplyBookItem(item.Size, item.Time, exact);
  AddRow(side, templ, key);
}

void CL2Book::OnBookReply(CBookRplyMsg& reply) {
  const bool market24 = reply.QuoteEntitlement0 == kMarketEcn;
  for (const auto& item : reply.GetBookItems()) {
    // An item without a maker takes the reply's origin. This is written into the reply itself, and
    // before the renaming, so that an origin with an older name is changed as well.
    if (item->MarketMaker.IsEmpty()) item->MarketMaker = reply.Origin;
    RenameMaker(item->MarketMaker);
    AddBookItem(item->Side == 'S' ? m_askSide : m_bidSide, *item, market24, reply, ItemKind::Book);
  }
  ApplyZeroPriceRows();
}

void CL2Book::OnPositionBookReply(CBookRplyMsg& reply) {
  const bool market24 = reply.QuoteEntitlement0 == kMarketEcn;
  for (const auto& item : reply.GetBookItems()) {
    if (item->MarketMaker.IsEmpty()) item->MarketMaker = reply.Origin;
    AddBookItem(item->Side == 'S' ? m_askSide : m_bidSide, *item, market24, reply,
                ItemKind::Position);
  }
  ApplyZeroPriceRows();
}

void CL2Book::OnBookList(CBookRplyMsg& reply) {
  const bool market24 = reply.QuoteEntitlement0 == kMarketEcn;
  bool askTaken = false;
  bool bidTaken = false;
  for (const auto& item : reply.GetBookItems()) {
    if (item->MarketMaker.IsEmpty()) item->MarketMaker = reply.Origin;
    RenameMaker(item->MarketMaker);
    const bool ask = item->Side == 'S';
    bool& taken = ask ? askTaken : bidTaken;
    // Without the whole book only the best of each side shows.
    if (!m_options.entireBook && taken) continue;
    taken = true;
    AddBookItem(ask ? m_askSide : m_bidSide, *item, market24, reply, ItemKind::List);
  }
}

// The name is matched with MakerKey, which snapshots set to the reply's origin, and not with the
// maker a row shows.
void CL2Book::RemoveBookRows(const CString& name) {
  for (SSide* side : {&m_bidSide, &m_askSide}) {
    // Collected first, because removing a row changes the list being walked.
    std::vector<CBidAskRow*> doomed;
    for (CBidAskRow* row : side->rows) {
      if (row->MakerKey == name) doomed.push_back(row);
    }
    for (CBidAskRow* row : doomed) {
      CString key;
      if (row->DisplayType == 0) {
        MakeLevelKey(key, row->Maker, row->Price);
      } else if (row->DisplayType == 1) {
        key = row->Maker;
      }
      // The rebuilt key is used only when it leads back to this very row, so another entry under
      // the same key is not removed in its place.
      if (!key.IsEmpty() && Find(*side, key) == row) {
        RemoveKey(*side, key);
      } else {
        Remove(*side, row);
      }
    }
  }
}

// Gives rows that came with price 0 the current bid or ask, each in its own precision. The rows
// stay where they are on the side, and without a quote record nothing changes.
void CL2Book::ApplyZeroPriceRows() {
  const CQuoteItem* record = m_host->QuoteRecord();
  if (!record) return;
  for (CBidAskRow* row : m_bids) {
    if (row->ZeroPrice) row->Price = PriceToScaledInt(record->BidPrice, row->Precision);
  }
  for (CBidAskRow* row : m_asks) {
    if (row->ZeroPrice) row->Price = PriceToScaledInt(record->AskPrice, row->Precision);
  }
}

// --- Cleanup -------------------------------------------------------------------------------------

CBidAskRow* CL2Book::FindRowOf(const SSide& side, const CString& maker) const {
  // The first match from the top, which on a sorted side is the maker's best row.
  for (CBidAskRow* row : side.rows) {
    if (row->Maker == maker) return row;
  }
  return nullptr;
}

CBidAskRow* CL2Book::FindAskRowOf(const CString& maker) const {
  return FindRowOf(m_askSide, maker);
}
CBidAskRow* CL2Book::FindBidRowOf(const CString& maker) const {
  return FindRowOf(m_bidSide, maker);
}

// Hides the maker's rows priced as well as the limit or better; a null limit hides all of them.
// With asks at 10.01, 10.02 and 10.03 and the limit at 10.02, the first two can be hidden and the
// third ends the walk. FillSide makes hidden rows visible again, so this has to run before each
// fill.
void CL2Book::HideRowsUpTo(SSide& side, const CBidAskRow* limit, const CString& maker) {
  const std::int64_t bound = limit ? RankPrice(side, *limit) : 0;
  for (CBidAskRow* row : side.rows) {
    if (limit) {
      const std::int64_t price = RankPrice(side, *row);
      if (side.ask ? price > bound : price < bound) break;
    }
    if (row->Maker == maker) row->Visible = false;
  }
}

void CL2Book::HideAskRowsUpTo(const CBidAskRow* limit, const CString& maker) {
  HideRowsUpTo(m_askSide, limit, maker);
}

void CL2Book::HideBidRowsUpTo(const CBidAskRow* limit, const CString& maker) {
  HideRowsUpTo(m_bidSide, limit, maker);
}

// When the quote maker has no row on a side, `always` decides: true passes a null limit and hides
// every row of the book there, false leaves that side alone.
void CL2Book::HideBookRowsAtQuote(const CString& quoteMaker, const CString& bookCode, bool always) {
  const CBidAskRow* bid = FindBidRowOf(quoteMaker);
  if (bid || always) HideBidRowsUpTo(bid, bookCode);
  const CBidAskRow* ask = FindAskRowOf(quoteMaker);
  if (ask || always) HideAskRowsUpTo(ask, bookCode);
}

// Relies on the best price being at the top: the walk ends at the first row with another price.
// Before the open, the pre-open maker's rows are passed over.
CBidAskRow* CL2Book::BestForCross(const SSide& side, bool beforeOpen,
                                  const CString& preOpenMaker) const {
  CBidAskRow* best = nullptr;
  for (CBidAskRow* row : side.rows) {
    if (beforeOpen && row->Maker == preOpenMaker) continue;
    if (!best) {
      best = row;
      continue;
    }
    // Among the rows at the best price, the oldest.
    if (row->Comparable() != best->Comparable()) break;
    if (row->Time < best->Time) best = row;
  }
  return best;
}

bool CL2Book::RemoveRowKey(SSide& side, CBidAskRow* row) {
  // A row does not know its key, so the whole index is searched. False means that it has none on
  // this side.
  for (const auto& [key, indexed] : side.index) {
    if (indexed == row) {
      // Copied because `key` refers into the index entry that RemoveKey is about to take out.
      const CString found = key;
      RemoveKey(side, found);
      return true;
    }
  }
  return false;
}

// Takes out the older of the two best rows while the bid is at or above the ask, choosing both
// anew after each removal. A bid of 10.05 from 09:30:01 against an ask of 10.04 from 09:30:04 is
// three seconds older, so the bid goes.
int CL2Book::RemoveCrossedEntries(bool beforeOpen, const CString& preOpenMaker) {
  int removed = 0;
  for (;;) {
    CBidAskRow* bid = BestForCross(m_bidSide, beforeOpen, preOpenMaker);
    CBidAskRow* ask = BestForCross(m_askSide, beforeOpen, preOpenMaker);
    if (!bid || !ask || bid->Comparable() < ask->Comparable()) return removed;
    const bool bidOlder = !(bid->Time > ask->Time);
    const OrvTime older = TextToTime((bidOlder ? bid : ask)->Time.GetString());
    const OrvTime newer = TextToTime((bidOlder ? ask : bid)->Time.GetString());
    // Entries that crossed within two seconds may both be live: the feed catches up.
    if (newer - older < 2) return removed;
    // A row without a key cannot be removed this way. Returning here keeps the loop from meeting
    // the same pair forever.
    if (!RemoveRowKey(bidOlder ? m_bidSide : m_askSide, bidOlder ? bid : ask)) return removed;
    ++removed;
  }
}

// --- Filling the grids ---------------------------------------------------------------------------

void CL2Book::AggregateByPrice(bool ask) {
  const SSide& side = SideOf(ask);
  Side& aggregated = ask ? m_aggAsks : m_aggBids;
  std::vector<std::unique_ptr<CBidAskRow>>& owned = ask ? m_aggAskOwned : m_aggBidOwned;
  std::size_t used = 0;
  CBidAskRow* current = nullptr;
  std::int64_t currentPrice = 0;
  for (const CBidAskRow* row : side.rows) {
    if (row->Price <= 0) continue;
    const std::int64_t price = RankPrice(side, *row);
    if (current && price == currentPrice) {
      current->TotalSize += row->TotalSize;
      if (row->Time.Compare(current->Time) > 0) current->Time = row->Time;
      continue;
    }
    // Copies from the previous fill are overwritten, and new ones are made only when this fill
    // needs more.
    if (used == owned.size()) owned.push_back(std::make_unique<CBidAskRow>());
    current = owned[used++].get();
    *current = *row;
    current->Maker = "BVMF";
    current->MakerText.Empty();
    currentPrice = price;
  }
  // The rows left over are deleted.
  owned.resize(used);
  aggregated.clear();
  for (const auto& row : owned) aggregated.push_back(row.get());
}

const CL2Book::Side& CL2Book::ShownSide(bool ask) const {
  if (m_aggregated) return ask ? m_aggAsks : m_aggBids;
  return ask ? m_asks : m_bids;
}

// Each new price level takes the next colour. The palette is used twice, then all deeper levels
// share its last colour: with N colours, level N + 1 starts again at the first, and from level 2N
// + 1 on the last one stays.
void CL2Book::FillSide(bool ask, std::vector<CL2Row*>& gridRows) {
  const SSide& side = SideOf(ask);
  if (m_aggregated) AggregateByPrice(ask);
  int levelCounter = 1;
  int colour = -1;
  // Start values that any priced row beats, so the first one opens a level. A row ranked at 0
  // opens none and takes the colour of the level above it, or the first colour at the top.
  std::int64_t last = ask ? -1 : INT64_MAX;
  std::size_t next = 0;
  for (CBidAskRow* row : ShownSide(ask)) {
    if (next >= gridRows.size()) break;
    if (!row->Visible) {
      // Hiding lasts for one fill: the row is skipped without using a grid line, and its flag is
      // set back for the next time.
      row->Visible = true;
      continue;
    }
    gridRows[next++]->Row = row;
    if (levelCounter > 2) {
      colour = kLevelColors - 1;
    } else {
      const std::int64_t price = RankPrice(side, *row);
      const bool newLevel = ask ? price > 0 && price > last : price > 0 && price < last;
      if (newLevel) {
        ++colour;
        last = price;
        if (colour == kLevelColors) {
          ++levelCounter;
          colour = levelCounter <= 2 ? 0 : kLevelColors - 1;
        }
      }
    }
    const int shown = colour < 0 ? 0 : colour;
    row->BackColor = m_levelBack[static_cast<std::size_t>(shown)];
    row->TextColor = m_levelText[static_cast<std::size_t>(shown)];
  }
  // Lines beyond the last row are emptied, so that none keeps a pointer from an earlier fill.
  for (; next < gridRows.size(); ++next) gridRows[next]->Row = nullptr;
}

// Counts levels from 0 over the filled grid lines, so hidden rows and rows that found no line are
// left out. With 300 and 200 at the best price and 100 at the next, level 0 gives 500, level 1
// gives 100 and level 2 gives 0.
int CL2Book::LevelSize(const std::vector<CL2Row*>& gridRows, int level) {
  int current = -1;
  std::int64_t previous = 0;
  int total = 0;
  for (const CL2Row* gridRow : gridRows) {
    const CBidAskRow* row = gridRow->Row;
    // Empty lines and rows without a price are passed over and do not start a level.
    if (!row || row->Price <= 0) continue;
    const std::int64_t price = row->Comparable();
    if (current < 0 || price != previous) {
      ++current;
      previous = price;
      if (current > level) break;
    }
    if (current == level) total += row->TotalSize;
  }
  return total;
}
