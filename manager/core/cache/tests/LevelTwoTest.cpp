/*
 * Exercises the Level II book at two layers: CLevelTwoInfo used directly, for side ordering, price
 * scaling and reuse of entries, and CBaseCache, which turns snapshot, update, change and quote
 * messages into edits of one symbol's book. The cache tests share a fixture that installs a text
 * catalog the venue renames depend on and removes it again afterwards. A snapshot or quote reply
 * has to create the book first; later messages alter it, and a change for a symbol without a book
 * is dropped. Sides are compared as flat lists, so order is checked together with the values.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

// Price is the scaled integer the book stores, 10000 to the unit, so entries compare exactly and
// need no tolerance.
struct Entry {
  std::string venue;
  int price;
  int size;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Copies the values out in side order, so a result does not follow later changes to the book's own
// entries.
std::vector<Entry> EntriesOf(const CLevelTwoInfo::Side& side) {
  std::vector<Entry> out;
  for (const CLevelTwoItem* item : side) {
    out.push_back({item->Venue.Str(), item->Price, item->Size});
  }
  return out;
}

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Entry. A failed list then prints as "ARCA 100000x500" rather than as raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.venue << " " << e.price << "x" << e.size;
}

// Builds an entry already in book form: 10.01 goes through LevelTwoPrice and is stored as 100100.
CLevelTwoItem Item(const char* venue, double price, int size) {
  CLevelTwoItem item;
  item.Venue = venue;
  item.Price = LevelTwoPrice(price);
  item.Size = size;
  return item;
}

// Builds an entry in message form, with the price left as an unscaled double; the cache does the
// scaling when it applies the message. Returned as a unique_ptr because the reply takes over
// ownership of its items.
std::unique_ptr<CBookItem> BookItem(const char* key, char side, double price, int size) {
  auto item = std::make_unique<CBookItem>();
  item->MarketMaker = key;
  item->Side = side;
  item->Price = price;
  item->Size = size;
  return item;
}

TEST(LevelTwoSides, BidsGoBestPriceThenLargestSizeFirstAndTiesKeepTheirArrival) {
  CLevelTwoInfo book;
  book.AddBid(Item("A", 10.00, 100), "A");
  book.AddBid(Item("B", 10.00, 300), "B");
  book.AddBid(Item("C", 10.01, 50), "C");
  // D ties with B on price and size, so arrival decides and B stays ahead. A came before both, but
  // its size of 100 loses to 300 at the same price.
  book.AddBid(Item("D", 10.00, 300), "D");
  EXPECT_EQ(EntriesOf(book.GetBids()),
            (std::vector<Entry>{
                {"C", 100100, 50}, {"B", 100000, 300}, {"D", 100000, 300}, {"A", 100000, 100}}));
  EXPECT_DOUBLE_EQ(book.GetBestBid(), 10.01);
}

TEST(LevelTwoSides, AsksGoLowestFirstWithTheNoPricePlaceholderLast) {
  CLevelTwoInfo book;
  // An empty side reports 0 as its best price, which differs from a side holding just the
  // placeholder.
  EXPECT_EQ(book.GetBestAsk(), 0.0);
  EXPECT_EQ(book.GetBestBid(), 0.0);
  CLevelTwoItem none = Item("Z", 0, 0);
  // The placeholder is assigned raw, not through LevelTwoPrice. It reads back as 99999.0 while
  // alone, and because asks run upwards, such a high price falls behind the real ones.
  none.Price = CLevelTwoItem::kNoAskPrice;
  book.AddAsk(none, "Z");
  EXPECT_DOUBLE_EQ(book.GetBestAsk(), 99999.0);
  book.AddAsk(Item("B", 10.02, 100), "B");
  book.AddAsk(Item("A", 10.01, 100), "A");
  EXPECT_EQ(EntriesOf(book.GetAsks()),
            (std::vector<Entry>{
                {"A", 100100, 100}, {"B", 100200, 100}, {"Z", CLevelTwoItem::kNoAskPrice, 0}}));
}

TEST(LevelTwoSides, PricesScaleExactlyAndHugePricesSaturate) {
  // 19.99 has no exact binary form, so its product with 10000 may land just short of 199900;
  // cutting the fraction off instead of rounding could give 199899.
  EXPECT_EQ(LevelTwoPrice(19.99), 199900);
  EXPECT_EQ(LevelTwoPrice(0.0001), 1);
  // 1e12 scales to 1e16, far outside int. Converting such a double to int is undefined in C++, so
  // the limit has to be applied before the cast.
  EXPECT_EQ(LevelTwoPrice(1e12), INT_MAX);
  EXPECT_EQ(LevelTwoPrice(-0.5), -5000) << "as far below 0 as 0.5 is above it";
  EXPECT_EQ(LevelTwoPrice(-1e12), INT_MIN);
}

TEST(LevelTwoSides, ReleasedEntriesAreReusedRatherThanAllocated) {
  CLevelTwoInfo book;
  CBookItem item;
  item.MarketMaker = "ARCA";
  item.Price = 10;
  item.Size = 100;
  book.ApplyBookEntryBid(item, false);
  item.Size = 200;
  // The same maker again: its old entry is released and then taken back with the new values, so
  // the side stays at one entry and no spare is left over.
  book.ApplyBookEntryBid(item, false);
  EXPECT_EQ(book.GetBids().size(), 1u);
  EXPECT_EQ(book.GetSpareCount(), 0) << "the released entry took the new values";
  EXPECT_EQ(book.FindBid("ARCA")->Size, 200);
}

class LevelTwoCache : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
    // The rename of NYB to NYSE in the snapshot test relies on these texts; the cache looks them
    // up by number.
    auto pack = std::make_shared<ResourceCatalog>();
    pack->AddText(2953, "NYB");
    pack->AddText(3452, "NYSE");
    pack->AddText(2952, "NYSE");
    pack->AddText(2955, "NSDQ");
    pack->AddText(2964, "NASD");
    SetResourceModule(pack);
  }
  // The module is shared by the whole process, so texts left installed would reach tests that run
  // later.
  void TearDown() override { SetResourceModule(nullptr); }

  // Loads the items as a snapshot for IBM. The reply takes the items and dies on return, while the
  // book belongs to the cache, so the pointer can be used for further messages. With perPrice true
  // a venue may hold several entries, one for each price.
  CLevelTwoInfo* Snapshot(bool perPrice, std::vector<std::unique_ptr<CBookItem>> items) {
    CBookRplyMsg reply;
    reply.Origin = "ISB";
    reply.Sym = "IBM";
    for (auto& item : items) reply.AddBookItem(std::move(item));
    cache->ApplyBookSnapshot(&reply, perPrice);
    return cache->FindLevelTwoInfo("IBM");
  }

  // Members are destroyed in reverse order: the cache goes first, while the host whose address it
  // holds and the working folder still exist.
  ScopedWorkDir dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(LevelTwoCache, SnapshotEntriesTakeTheOriginRenameAndNegativePriceRules) {
  CBookRplyMsg reply;
  reply.Origin = "ISB";
  reply.Sym = "IBM";
  // Four rules in four items: an empty maker takes the reply's origin, NYB is renamed, a price of
  // -1 with a real size becomes price 0, and -1 for both price and size adds no entry.
  reply.AddBookItem(BookItem("", 'B', 10, 100));
  reply.AddBookItem(BookItem("NYB", 'S', 10.5, 200));
  reply.AddBookItem(BookItem("X", 'B', -1, 300));
  reply.AddBookItem(BookItem("Y", 'B', -1, -1));
  cache->ApplyBookSnapshot(&reply, false);
  CLevelTwoInfo* book = cache->FindLevelTwoInfo("IBM");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(reply.GetBookItems()[0]->MarketMaker, "ISB");
  EXPECT_EQ(reply.GetBookItems()[1]->MarketMaker, "NYSE") << "the message keeps the new name";
  EXPECT_EQ(EntriesOf(book->GetBids()), (std::vector<Entry>{{"ISB", 100000, 100}, {"X", 0, 300}}));
  EXPECT_EQ(EntriesOf(book->GetAsks()), (std::vector<Entry>{{"NYSE", 105000, 200}}));
  EXPECT_EQ(book->GetBookSet().count("ISB"), 1u);
}

TEST_F(LevelTwoCache, PerPriceBookKeepsOneEntryPerVenueAndPrice) {
  std::vector<std::unique_ptr<CBookItem>> items;
  items.push_back(BookItem("ARCA", 'B', 10, 100));
  items.push_back(BookItem("ARCA", 'B', 9.99, 100));
  CLevelTwoInfo* book = Snapshot(true, std::move(items));
  EXPECT_EQ(book->GetBids().size(), 2u);
  CBookRplyMsg update;
  update.Origin = "ISB";
  update.Sym = "IBM";
  update.AddBookItem(BookItem("ARCA", 'B', 10, 500));
  // The call takes no perPrice argument, yet the venue's entries must still be told apart by
  // price: ARCA at 100000 goes from 100 to 500, and ARCA at 99900 is left alone.
  cache->UpdateLevelTwoInfo(&update);
  EXPECT_EQ(EntriesOf(book->GetBids()),
            (std::vector<Entry>{{"ARCA", 100000, 500}, {"ARCA", 99900, 100}}));
}

TEST_F(LevelTwoCache, BookChangeUpdatesItsVenueWhateverItsActionSays) {
  std::vector<std::unique_ptr<CBookItem>> items;
  items.push_back(BookItem("ARCA", 'B', 10, 100));
  CLevelTwoInfo* book = Snapshot(false, std::move(items));
  // Set beforehand so that the change can be seen to clear it.
  book->FindBid("ARCA")->Used = true;
  CBookUpdateMsg change;
  change.Symbol = "IBM";
  change.MarketMaker = "ARCA";
  change.Side = 'B';
  // Neither this action nor the size of 0 removes the entry; it moves to 10.02, stored as 100200,
  // with size 0.
  change.Action = 'D';
  change.Price = 10.02;
  change.Size = 0;
  cache->ApplyLevelTwoBook(&change);
  EXPECT_EQ(EntriesOf(book->GetBids()), (std::vector<Entry>{{"ARCA", 100200, 0}}));
  EXPECT_FALSE(book->FindBid("ARCA")->Used);

  change.Symbol = "MSFT";  // no book: ignored
  cache->ApplyLevelTwoBook(&change);
  EXPECT_EQ(cache->FindLevelTwoInfo("MSFT"), nullptr);
}

TEST_F(LevelTwoCache, ClosingQuoteStatusKeepsTheVenueAtThePlaceholderBehindPricedEntries) {
  std::vector<std::unique_ptr<CBookItem>> items;
  items.push_back(BookItem("ARCA", 'B', 10, 100));
  items.push_back(BookItem("EDGX", 'B', 9, 100));
  CLevelTwoInfo* book = Snapshot(false, std::move(items));
  CQuoteMsg quote;
  quote.Sym = "IBM";
  quote.Instrument = 'E';
  quote.TextS4 = "ARCA";
  // With this code and both sizes at -1, ARCA gets price 0 on the bid side and kNoAskPrice on the
  // ask side, both with size 0. It therefore drops behind EDGX at 9, although it led at 10 before.
  quote.ConditionCode = 53;
  quote.BidSize = -1;
  quote.AskSize = -1;
  cache->ApplyLevelTwoQuote(&quote);
  EXPECT_EQ(EntriesOf(book->GetBids()), (std::vector<Entry>{{"EDGX", 90000, 100}, {"ARCA", 0, 0}}));
  EXPECT_EQ(EntriesOf(book->GetAsks()),
            (std::vector<Entry>{{"ARCA", CLevelTwoItem::kNoAskPrice, 0}}));

  quote.ConditionCode = 0;
  quote.BidPrice = 10.01;
  quote.BidSize = 400;
  // Marks the bid as present in the message. The venue leaves its placeholder and returns to the
  // front, since 100100 beats 90000.
  quote.Presence[0] = CQuoteMsg::kHasBid;
  cache->ApplyLevelTwoQuote(&quote);
  EXPECT_EQ(EntriesOf(book->GetBids()).front(), (Entry{"ARCA", 100100, 400}));
}

TEST_F(LevelTwoCache, QuoteReplyFillsTheFirstSymbolsBookFromEveryItem) {
  CQuoteRplyMsg reply;
  reply.Level = 2;
  for (const char* mm : {"GSCO", "MSCO"}) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->TextS4 = mm;
    item->BidPrice = 10;
    item->BidSize = 100;
    item->Presence[0] = CQuoteItem::kHasBid;
    reply.AddQuoteItem(std::move(item));
  }
  cache->ApplyLevelTwoQuoteReply(&reply);
  CLevelTwoInfo* book = cache->FindLevelTwoInfo("IBM");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetBids().size(), 2u);
  EXPECT_TRUE(book->GetAsks().empty()) << "no ask price and no ask size: nothing to add";
  EXPECT_EQ(book->GetBookSet().count("2"), 1u);
}

TEST(BookNames, BookCodesNameTheirObjectsExactly) {
  struct Case {
    const char* code;
    const char* object;
  };
  // Matching is case-sensitive, so "exb" comes back unchanged, as does a code with no entry such
  // as "XYZ".
  const Case cases[] = {{"ISB", "-BOOKISLD-"},       {"EXB", "-BOOKNOCI-"}, {"NSDQ", "-TOTALVIEW-"},
                        {"BMFBO", "-BOOKBMFB.OPT-"}, {"exb", "exb"},        {"XYZ", "XYZ"}};
  for (const Case& c : cases) EXPECT_EQ(CBaseCache::GetBookObjectName(c.code), c.object);
}

TEST(BookNames, DestinationsAndBookCodesTranslateBothWays) {
  auto pack = std::make_shared<ResourceCatalog>();
  // The two translations are not inverses: ARCX gives the book code ARB, but ARB translates back
  // to ARCA. A name that matches none of the texts passes through unchanged.
  const std::pair<UINT, const char*> texts[] = {{2949, "ARCA"}, {2950, "ARCX"}, {2951, "ARB"},
                                                {2952, "NYSE"}, {2953, "NYB"},  {3452, "NYSE-B"}};
  for (const auto& [id, text] : texts) pack->AddText(id, text);
  SetResourceModule(pack);
  EXPECT_EQ(CBaseCache::GetDestinationBookCode("ARCX"), "ARB");
  EXPECT_EQ(CBaseCache::TranslateBookName("ARB"), "ARCA");
  EXPECT_EQ(CBaseCache::TranslateBookName("NYSE-B"), "NYSE");
  EXPECT_EQ(CBaseCache::TranslateBookName("OTHER"), "OTHER");
  SetResourceModule(nullptr);
}

}  // namespace
