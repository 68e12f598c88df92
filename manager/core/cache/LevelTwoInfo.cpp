/*
 * Keeps each side of a symbol's book in two structures that must change together: a list in price
 * order and a map from key to entry. The ask and bid methods only pick the side and hand over to
 * one shared routine. The Apply routines look the key up first, then either edit the entry and
 * move it to its new place, or release it and add a fresh one. Places are found by walking the
 * list from the front, where the best price is read.
 */
#include "manager/core/cache/LevelTwoInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/QuoteItem.h"
#include "utility/Price.h"

namespace {

// Quote statuses that empty a venue's side.
bool ClearsSide(int status) { return status == 13 || status == 53; }

// Whether `a` goes before `b`: the better price, then the larger size.
bool Beats(const CLevelTwoItem& a, const CLevelTwoItem& b, bool ask) {
  // Both tests are strict, so entries equal in price and size do not beat each other and a
  // newcomer lands behind its equals. A bid of 600 at 10.00 goes before one of 500 at 10.00.
  if (a.Price != b.Price) return ask ? a.Price < b.Price : a.Price > b.Price;
  return a.Size > b.Size;
}

}  // namespace

int LevelTwoPrice(double price) {
  // The book windows' scaling at four decimals; past 32 bits the entry is held at the limit.
  const std::int64_t scaled = PriceToScaledInt(price, 4);
  // The limits are tested on the 64-bit value, before the cast could wrap: 300000.00 scales to
  // 3000000000 and is held at 2147483647.
  if (scaled >= INT_MAX) return INT_MAX;
  if (scaled <= INT_MIN) return INT_MIN;
  return static_cast<int>(scaled);
}

// A side starts out as a bid side. Without this flag asks would sort highest first and an ask
// without a price would get 0.
CLevelTwoInfo::CLevelTwoInfo() { m_askBook.ask = true; }

CLevelTwoInfo::~CLevelTwoInfo() = default;

void CLevelTwoInfo::Add(SideBook& side, const CLevelTwoItem& entry, const CString& key) {
  CLevelTwoItem* item;
  // A spare still holds the values of its last use, so the whole entry is overwritten below before
  // it is filed.
  if (!m_spares.empty()) {
    item = m_spares.back();
    m_spares.pop_back();
  } else {
    // Each entry sits in its own allocation, so the pointers in the lists, maps and spares stay
    // valid when m_owned grows.
    m_owned.push_back(std::make_unique<CLevelTwoItem>());
    item = m_owned.back().get();
  }
  *item = entry;
  // A key already in the map is pointed at the new entry while the old one stays in the list, so
  // the Apply routines add only after the key was not found or was erased.
  side.byKey[key.IsEmpty() ? item->Venue : key] = item;
  auto place =
      std::find_if(side.entries.begin(), side.entries.end(),
                   [&](const CLevelTwoItem* other) { return Beats(*item, *other, side.ask); });
  // When no entry is beaten, place is the end of the list and the entry becomes the last.
  side.entries.insert(place, item);
}

void CLevelTwoInfo::Release(SideBook& side, CLevelTwoItem* entry) {
  auto at = std::find(side.entries.begin(), side.entries.end(), entry);
  // An entry not on this side is ignored. Otherwise a second release would put it on the spare
  // list twice, and two later adds would share one entry.
  if (at == side.entries.end()) return;
  side.entries.erase(at);
  m_spares.push_back(entry);
}

void CLevelTwoInfo::Resort(SideBook& side, CLevelTwoItem* entry) {
  auto at = std::find(side.entries.begin(), side.entries.end(), entry);
  if (at == side.entries.end()) return;
  // The entry is taken out before the search so that it is listed once. One moved without a real
  // change ends up behind its equals.
  side.entries.erase(at);
  auto place =
      std::find_if(side.entries.begin(), side.entries.end(),
                   [&](const CLevelTwoItem* other) { return Beats(*entry, *other, side.ask); });
  side.entries.insert(place, entry);
}

void CLevelTwoInfo::AddAsk(const CLevelTwoItem& entry, const CString& key) {
  Add(m_askBook, entry, key);
}
void CLevelTwoInfo::AddBid(const CLevelTwoItem& entry, const CString& key) {
  Add(m_bidBook, entry, key);
}
void CLevelTwoInfo::ReleaseAsk(CLevelTwoItem* entry) { Release(m_askBook, entry); }
void CLevelTwoInfo::ReleaseBid(CLevelTwoItem* entry) { Release(m_bidBook, entry); }
void CLevelTwoInfo::ResortAsk(CLevelTwoItem* entry) { Resort(m_askBook, entry); }
void CLevelTwoInfo::ResortBid(CLevelTwoItem* entry) { Resort(m_bidBook, entry); }

double CLevelTwoInfo::GetBestAsk() const {
  return m_asks.empty() ? 0.0 : m_asks.front()->Price / 10000.0;
}
double CLevelTwoInfo::GetBestBid() const {
  return m_bids.empty() ? 0.0 : m_bids.front()->Price / 10000.0;
}

CLevelTwoItem* CLevelTwoInfo::FindBid(const CString& key) const {
  // The key must be the one the entry was filed under, so an entry of a per-price book is not
  // found by its venue alone.
  auto it = m_bidBook.byKey.find(key);
  return it == m_bidBook.byKey.end() ? nullptr : it->second;
}
CLevelTwoItem* CLevelTwoInfo::FindAsk(const CString& key) const {
  auto it = m_askBook.byKey.find(key);
  return it == m_askBook.byKey.end() ? nullptr : it->second;
}

void CLevelTwoInfo::ApplyBookEntry(SideBook& side, const CBookItem& item, bool perPrice) {
  const int price = LevelTwoPrice(item.Price);
  CString key = item.MarketMaker;
  // The scaled price makes the key, so a venue can hold several levels: venue ABCD at 19.99 is
  // filed as ABCD-199900.
  if (perPrice) key.AppendFormat("-%d", price);
  auto found = side.byKey.find(key);
  if (found != side.byKey.end()) {
    CLevelTwoItem* old = found->second;
    // Release does not touch the map, so the key is erased here; left in place it would point at a
    // spare that may be reused for another venue.
    side.byKey.erase(found);
    Release(side, old);
  }
  // With both values negative the item only removes the old entry. If just one is negative, that
  // one becomes 0 below.
  if (item.Price < 0 && item.Size < 0) return;
  CLevelTwoItem entry;
  entry.Venue = item.MarketMaker;
  entry.Price = item.Price >= 0 ? price : 0;
  entry.Size = item.Size >= 0 ? item.Size : 0;
  Add(side, entry, key);
}

void CLevelTwoInfo::ApplyBookEntryAsk(const CBookItem& item, bool perPrice) {
  ApplyBookEntry(m_askBook, item, perPrice);
}
void CLevelTwoInfo::ApplyBookEntryBid(const CBookItem& item, bool perPrice) {
  ApplyBookEntry(m_bidBook, item, perPrice);
}

void CLevelTwoInfo::ApplyBookChange(SideBook& side, const CString& venue, int price, int size) {
  auto found = side.byKey.find(venue);
  if (found != side.byKey.end()) {
    CLevelTwoItem* entry = found->second;
    bool taken = false;
    // A negative value means not given and leaves the old one: price -1 with size 300 turns 199900
    // for 500 into 199900 for 300. A size of 0 keeps the entry in the list.
    if (size >= 0) {
      entry->Size = size;
      taken = true;
    }
    if (price >= 0) {
      entry->Price = price;
      taken = true;
    }
    // A change that brought neither value leaves the entry's place and its Used mark alone.
    if (taken) {
      entry->Used = false;
      Resort(side, entry);
    }
    return;
  }
  // A venue not yet on the side needs at least one value to get an entry.
  if (price < 0 && size < 0) return;
  CLevelTwoItem entry;
  entry.Venue = venue;
  entry.Price = price >= 0 ? price : 0;
  entry.Size = size >= 0 ? size : 0;
  Add(side, entry, venue);
}

void CLevelTwoInfo::ApplyBookChangeAsk(const CString& venue, int price, int size) {
  ApplyBookChange(m_askBook, venue, price, size);
}
void CLevelTwoInfo::ApplyBookChangeBid(const CString& venue, int price, int size) {
  ApplyBookChange(m_bidBook, venue, price, size);
}

void CLevelTwoInfo::ApplyQuoteSide(SideBook& side, const CString& venue, int price, bool hasPrice,
                                   int size, int status) {
  // The placeholder depends on the side: 0 sorts last among bids but would be the best price among
  // asks.
  const int noPrice = side.ask ? CLevelTwoItem::kNoAskPrice : 0;
  auto found = side.byKey.find(venue);
  if (found != side.byKey.end()) {
    CLevelTwoItem* entry = found->second;
    bool taken = false;
    if (size >= 0) {
      entry->Size = size;
      taken = true;
    }
    if (hasPrice) {
      entry->Price = price;
      taken = true;
    }
    // An emptied side keeps its entry, at the placeholder price behind every priced one.
    if (ClearsSide(status)) {
      entry->Price = noPrice;
      entry->Size = 0;
      taken = true;
    }
    if (taken) {
      entry->Used = false;
      Resort(side, entry);
    }
    return;
  }
  CLevelTwoItem entry;
  entry.Venue = venue;
  entry.Price = hasPrice ? price : noPrice;
  entry.Size = size >= 0 ? size : 0;
  // Tested before the return below, so a clearing status files a placeholder entry even for a new
  // venue that sent neither price nor size.
  if (ClearsSide(status)) {
    entry.Price = noPrice;
    entry.Size = 0;
  } else if (!hasPrice && size < 0) {
    return;
  }
  Add(side, entry, venue);
}

void CLevelTwoInfo::ApplyQuoteAsk(const CString& venue, int price, bool hasPrice, int size,
                                  int status) {
  ApplyQuoteSide(m_askBook, venue, price, hasPrice, size, status);
}
void CLevelTwoInfo::ApplyQuoteBid(const CString& venue, int price, bool hasPrice, int size,
                                  int status) {
  ApplyQuoteSide(m_bidBook, venue, price, hasPrice, size, status);
}

void CLevelTwoInfo::ApplyQuoteItemSide(SideBook& side, const CString& venue, double price,
                                       bool hasPrice, int size, int status) {
  // Add would file an entry without a venue under an empty key, so such an item is dropped before
  // anything changes.
  if (venue.IsEmpty()) return;
  auto found = side.byKey.find(venue);
  if (found != side.byKey.end()) {
    CLevelTwoItem* old = found->second;
    side.byKey.erase(found);
    // The old entry goes before the new values are looked at, so nothing carries over: an item
    // with a size but no price gets the placeholder, where a pushed quote would keep the old
    // price.
    Release(side, old);
  }
  const int noPrice = side.ask ? CLevelTwoItem::kNoAskPrice : 0;
  CLevelTwoItem entry;
  entry.Venue = venue;
  entry.Price = hasPrice ? LevelTwoPrice(price) : noPrice;
  entry.Size = size >= 0 ? size : 0;
  if (ClearsSide(status)) {
    entry.Price = noPrice;
    entry.Size = 0;
  } else if (!hasPrice && size < 0) {
    // The old entry is already released, so an item with neither value and no clearing status
    // leaves the venue off this side.
    return;
  }
  Add(side, entry, venue);
}

void CLevelTwoInfo::ApplyQuoteItemAsk(const CQuoteItem& item, const CString& venue) {
  // The presence bit, not the price itself, decides whether there is a price, so a real 0 is told
  // from a missing one. ConditionCode serves as the status.
  ApplyQuoteItemSide(m_askBook, venue, item.AskPrice, (item.Presence[0] & CQuoteItem::kHasAsk) != 0,
                     item.AskSize, item.ConditionCode);
}
void CLevelTwoInfo::ApplyQuoteItemBid(const CQuoteItem& item, const CString& venue) {
  ApplyQuoteItemSide(m_bidBook, venue, item.BidPrice, (item.Presence[0] & CQuoteItem::kHasBid) != 0,
                     item.BidSize, item.ConditionCode);
}
