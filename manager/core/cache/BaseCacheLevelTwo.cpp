// Level 2 information of the cache: book snapshots and changes, level 2 quotes and quote
// replies merged into each symbol's venue entries, and the translations between book codes,
// book objects and destinations.

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

// Several codes may share one object, so the table can be read from code to object but not back.
struct BookObject {
  const char* code;
  const char* object;
};
constexpr BookObject kBookObjects[] = {
    {"ISB", "-BOOKISLD-"},       {"ARB", "-BOOKARCA-"},       {"EAB", "-BOOKATTN-"},
    {"ATB", "-BOOKATTN-"},       {"EXB", "-BOOKNOCI-"},       {"NOB", "-BOOKNOCI-"},
    {"NYB", "-BOOKNYSE-"},       {"AXB", "-BOOKAMEX-"},       {"BRB", "-BOOKBRUT-"},
    {"NYLQ", "-BOOKNYLQ-"},      {"BAB", "-BOOKBATS-"},       {"TRB", "-BOOKTRAC-"},
    {"CHIX", "-BOOKCHIX-"},      {"BMFB", "-BOOKBMFB-"},      {"NSDQ", "-TOTALVIEW-"},
    {"BMFBF", "-BOOKBMFB.FUT-"}, {"BMFBO", "-BOOKBMFB.OPT-"},
};

// Destination texts and their book codes (resource texts of the language pack): the
// destination(s), the book code, and the further venue name that maps back to the destination.
struct DestBook {
  // In altDest and venue, 0 means that the row has none; the look-ups test for it before loading a
  // text.
  UINT dest;
  UINT altDest;
  UINT book;
  UINT venue;
};
constexpr DestBook kDestBooks[] = {
    {2947, 0, 2948, 0}, {2949, 2950, 2951, 0}, {2952, 0, 2953, 3452}, {2954, 0, 2955, 2964},
    {2956, 0, 2957, 0}, {2958, 0, 2959, 0},    {2960, 0, 2961, 0},    {2962, 0, 2963, 0},
};

// Two books store their entries under another venue name.
struct VenueRename {
  UINT from;
  UINT to;
};
// These pairs repeat the book and venue columns of two kDestBooks rows. Keep them in step, or
// TranslateBookName could no longer turn a stored venue name back into its destination.
constexpr VenueRename kVenueRenames[] = {{2953, 3452}, {2955, 2964}};

CString RenamedVenue(const CString& venue) {
  for (const VenueRename& rename : kVenueRenames) {
    const CString from = LoadResText(rename.from);
    // An empty resource text is passed over; otherwise it would match an empty venue and give it a
    // name.
    if (!from.IsEmpty() && venue == from) return LoadResText(rename.to);
  }
  return venue;
}

// Only 'S' counts as ask; any other side code is applied to the bid.
bool IsAskSide(char side) { return side == 'S'; }

}  // namespace

// Creates the record if the key is new, while FindLevelTwoInfo returns null. Snapshots and quote
// replies use this one; single changes and quotes use the other.
CLevelTwoInfo& CBaseCache::LevelTwoInfoFor(const CString& key) { return m_levelTwoInfos[key]; }

CLevelTwoInfo* CBaseCache::FindLevelTwoInfo(const CString& key) const {
  const auto* entry = m_levelTwoInfos.Find(key);
  return entry ? const_cast<CLevelTwoInfo*>(&entry->second) : nullptr;
}

void CBaseCache::RemoveLevelTwoInfo(const CString& key) { m_levelTwoInfos.erase(key); }

void CBaseCache::ClearLevelTwoInfos() { m_levelTwoInfos.clear(); }

// Shared by both snapshot entry points, which check msg for null first. It may create the symbol's
// record and also changes the venue names in the message itself.
void CBaseCache::ApplyBookItems(CBookRplyMsg* msg, bool perPrice) {
  CLevelTwoInfo& record = LevelTwoInfoFor(msg->Sym);
  record.AddBook(msg->Origin);
  for (const auto& item : msg->GetBookItems()) {
    // The item keeps the name it is stored under, for whoever reads the message next.
    if (item->MarketMaker.IsEmpty()) item->MarketMaker = msg->Origin;
    // Runs after the origin has been filled in, so a name taken from the origin is translated too.
    item->MarketMaker = RenamedVenue(item->MarketMaker);
    if (IsAskSide(item->Side)) {
      record.ApplyBookEntryAsk(*item, perPrice);
    } else {
      record.ApplyBookEntryBid(*item, perPrice);
    }
  }
}

void CBaseCache::UpdateLevelTwoInfo(CBookRplyMsg* msg) {
  if (msg) ApplyBookItems(msg, true);
}

void CBaseCache::ApplyBookSnapshot(CBookRplyMsg* msg, bool perPrice) {
  if (msg) ApplyBookItems(msg, perPrice);
}

// Applies one change to a record that already exists. A change for a symbol without one is
// dropped.
void CBaseCache::ApplyLevelTwoBook(CBookUpdateMsg* msg) {
  CLevelTwoInfo* record = msg ? FindLevelTwoInfo(msg->Symbol) : nullptr;
  if (record == nullptr) return;
  // The same renaming as for snapshots, so that the change finds the entry the snapshot stored.
  const CString venue = RenamedVenue(msg->MarketMaker);
  const int price = LevelTwoPrice(msg->Price);
  if (IsAskSide(msg->Side)) {
    record->ApplyBookChangeAsk(venue, price, msg->Size);
  } else {
    record->ApplyBookChangeBid(venue, price, msg->Size);
  }
}

void CBaseCache::ApplyLevelTwoQuote(CQuoteMsg* quote) {
  if (quote == nullptr) return;
  CLevelTwoInfo* record =
      FindLevelTwoInfo(quote->Instrument == 'O' ? QuoteKey(quote->Sym, 'O') : quote->Sym);
  if (record == nullptr) return;
  // The presence bits travel with the prices, so the record can tell a side that was not sent from
  // one whose price is 0.
  const bool hasBid = (quote->Presence[0] & CQuoteMsg::kHasBid) != 0;
  const bool hasAsk = (quote->Presence[0] & CQuoteMsg::kHasAsk) != 0;
  const int bid = LevelTwoPrice(quote->BidPrice);
  const int ask = LevelTwoPrice(quote->AskPrice);
  // Stocks have one venue for both sides, options one for each. Quotes of any other class change
  // nothing.
  if (quote->Instrument == 'E') {
    // The market maker travels as text S4; a quote without one names its exchange.
    CString venue = quote->TextS4;
    if (venue.IsEmpty() && quote->LastMarket != 0 && m_host) {
      venue = m_host->ExchangeCodeToName(quote->LastMarket, 'E');
    }
    if (venue.IsEmpty()) return;
    record->ApplyQuoteBid(venue, bid, hasBid, quote->BidSize, quote->ConditionCode);
    record->ApplyQuoteAsk(venue, ask, hasAsk, quote->AskSize, quote->ConditionCode);
  } else if (quote->Instrument == 'O' && m_host) {
    // The best bid and ask of an option may come from different exchanges. Each side is applied by
    // itself, and a side whose exchange has no name is left out.
    const CString bidVenue = m_host->ExchangeCodeToName(quote->BidMarket, 'O');
    const CString askVenue = m_host->ExchangeCodeToName(quote->AskMarket, 'O');
    if (!bidVenue.IsEmpty()) {
      record->ApplyQuoteBid(bidVenue, bid, hasBid, quote->BidSize, quote->ConditionCode);
    }
    if (!askVenue.IsEmpty()) {
      record->ApplyQuoteAsk(askVenue, ask, hasAsk, quote->AskSize, quote->ConditionCode);
    }
  }
}

void CBaseCache::ApplyLevelTwoQuoteReply(CQuoteRplyMsg* reply) {
  if (reply == nullptr || reply->GetQuoteItemCount() == 0) return;
  const bool options = reply->Instrument == 'O';
  const CString& first = reply->GetQuoteItems().front()->Sym;
  // The first item's symbol decides the record for the whole reply, so all its items must belong
  // to that symbol. Options use the same QuoteKey form as ApplyLevelTwoQuote, so later quotes find
  // this record.
  CLevelTwoInfo& record = LevelTwoInfoFor(options ? QuoteKey(first, 'O') : first);
  record.AddBook("2");
  for (const auto& item : reply->GetQuoteItems()) {
    CString bidVenue = item->TextS4;
    CString askVenue = item->TextS4;
    // For options the text venue is replaced by the names of the item's two exchanges; without a
    // host both names are empty.
    if (options) {
      bidVenue = m_host ? m_host->ExchangeCodeToName(item->BidMarket, 'O') : CString();
      askVenue = m_host ? m_host->ExchangeCodeToName(item->AskMarket, 'O') : CString();
    }
    record.ApplyQuoteItemBid(*item, bidVenue);
    record.ApplyQuoteItemAsk(*item, askVenue);
  }
}

CString CBaseCache::GetBookObjectName(const CString& bookCode) {
  for (const BookObject& row : kBookObjects) {
    if (bookCode == row.code) return row.object;
  }
  // A code outside the table is returned unchanged, so callers cannot tell a miss from the result
  // alone.
  return bookCode;
}

CString CBaseCache::GetDestinationBookCode(const CString& dest) {
  for (const DestBook& row : kDestBooks) {
    const bool matches =
        dest == LoadResText(row.dest) || (row.altDest != 0 && dest == LoadResText(row.altDest));
    // The test for an empty dest matters when a resource text is empty too: the two would compare
    // equal and yield a book code.
    if (matches && !dest.IsEmpty()) return LoadResText(row.book);
  }
  return dest;
}

// The reverse of GetDestinationBookCode, except for alternative destinations: text 2950 gives book
// 2951, which comes back as 2949, the row's main destination.
CString CBaseCache::TranslateBookName(const CString& name) {
  if (name.IsEmpty()) return name;
  for (const DestBook& row : kDestBooks) {
    // Matches the renamed venue as well as the book code, so texts 2953 and 3452 both lead to
    // destination 2952.
    if (name == LoadResText(row.book) || (row.venue != 0 && name == LoadResText(row.venue))) {
      return LoadResText(row.dest);
    }
  }
  return name;
}
