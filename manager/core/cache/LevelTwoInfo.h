#pragma once
// CLevelTwoInfo: the venue entries of one symbol's level 2 book, bids best (highest) first and
// asks best (lowest) first, with the books and quote levels that have arrived for it. At equal
// price the larger size goes first, and an entry equal in both goes after those already there.
//
// The record owns every entry; the side maps only point at entries on their side. Entries taken
// off a side wait on the spare list for reuse, so market-data rates allocate nothing.

#include <list>
#include <memory>
#include <set>
#include <vector>

#include "manager/core/cache/LevelTwoItem.h"
#include "platform/base/FlatTable.h"
#include "platform/base/String.h"

class CBookItem;
class CQuoteItem;

// A price in the entries' 1/10000 units (PriceToScaledInt at four decimals), so 19.99
// is exactly 199900; prices past 32 bits are held at the limit.
int LevelTwoPrice(double price);

class CLevelTwoInfo {
 public:
  using Side = std::list<CLevelTwoItem*>;

  CLevelTwoInfo();
  CLevelTwoInfo(const CLevelTwoInfo&) = delete;
  CLevelTwoInfo& operator=(const CLevelTwoInfo&) = delete;
  ~CLevelTwoInfo();

  // Copies `entry` into a spare entry (or a new one), files it under `key` (its venue when the
  // key is empty) and puts it in its place.
  void AddAsk(const CLevelTwoItem& entry, const CString& key);
  void AddBid(const CLevelTwoItem& entry, const CString& key);
  // Takes the entry off its side onto the spare list; the caller removes the map entry.
  void ReleaseAsk(CLevelTwoItem* entry);
  void ReleaseBid(CLevelTwoItem* entry);
  // Moves the entry to its place after a change of price or size.
  void ResortAsk(CLevelTwoItem* entry);
  void ResortBid(CLevelTwoItem* entry);
  // The first price of the side in currency units; 0.0 for an empty side.
  double GetBestAsk() const;
  double GetBestBid() const;

  // One entry of a book snapshot; with `perPrice` keyed by venue and price.
  void ApplyBookEntryAsk(const CBookItem& item, bool perPrice);
  void ApplyBookEntryBid(const CBookItem& item, bool perPrice);
  // One change of a book of one entry per venue: price (scaled) and size, each taken when 0 or
  // more. The change's action is not consulted: a deletion arrives as a size.
  void ApplyBookChangeAsk(const CString& venue, int price, int size);
  void ApplyBookChangeBid(const CString& venue, int price, int size);
  // One side of a pushed level 2 quote: the scaled price (taken when `hasPrice`), the size
  // (taken when 0 or more) and the quote's status code (13 and 53 empty the side's entry).
  void ApplyQuoteAsk(const CString& venue, int price, bool hasPrice, int size, int status);
  void ApplyQuoteBid(const CString& venue, int price, bool hasPrice, int size, int status);
  // One side of an item of a level 2 quote reply: the venue's entry is replaced.
  void ApplyQuoteItemAsk(const CQuoteItem& item, const CString& venue);
  void ApplyQuoteItemBid(const CQuoteItem& item, const CString& venue);

  const Side& GetBids() const { return m_bids; }
  const Side& GetAsks() const { return m_asks; }
  CLevelTwoItem* FindBid(const CString& key) const;
  CLevelTwoItem* FindAsk(const CString& key) const;
  // The books ("2" for level 2 quotes, else a book's origin) received for the symbol.
  const std::set<CString>& GetBookSet() const { return m_bookSet; }
  void AddBook(const CString& code) { m_bookSet.insert(code); }
  int GetSpareCount() const { return static_cast<int>(m_spares.size()); }

 private:
  struct SideBook {
    Side entries;
    CFlatMap<CString, CLevelTwoItem*> byKey;
    bool ask = false;
  };
  void Add(SideBook& side, const CLevelTwoItem& entry, const CString& key);
  void Release(SideBook& side, CLevelTwoItem* entry);
  void Resort(SideBook& side, CLevelTwoItem* entry);
  void ApplyBookEntry(SideBook& side, const CBookItem& item, bool perPrice);
  void ApplyBookChange(SideBook& side, const CString& venue, int price, int size);
  void ApplyQuoteSide(SideBook& side, const CString& venue, int price, bool hasPrice, int size,
                      int status);
  void ApplyQuoteItemSide(SideBook& side, const CString& venue, double price, bool hasPrice,
                          int size, int status);

  std::vector<std::unique_ptr<CLevelTwoItem>> m_owned;
  std::vector<CLevelTwoItem*> m_spares;
  SideBook m_bidBook;
  SideBook m_askBook;
  Side& m_bids = m_bidBook.entries;
  Side& m_asks = m_askBook.entries;
  std::set<CString> m_bookSet;
};
