/*
 * Joins a cache and an order checker to hosts that record, so a test can run a service and then
 * read back what it asked, showed or sent. The fixture's constructor links these objects and
 * installs the texts; its destructor takes the texts away again. Records filed with AddOpenOrder
 * become the open orders the services find in the cache. What the services send comes back through
 * ServerOrders, which CancelledIds narrows to the cancels.
 */
#include "manager/core/checks/tests/OrderServicesTestSupport.h"

#include "manager/core/cache/QuoteInfo.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

// A leading BID or ASK picks the base from the quote, and the first sign after it starts the
// offset: "ASK-0.05" with an ask of 10.10 gives 10.05. Other text goes to atof whole, so text that
// is no number gives 0.
double TestOrderServiceHost::ParsePriceText(const CString& text, const CQuoteInfo* quote) const {
  parsedPrices.push_back(text);
  std::string s = text.Str();
  double base = 0;
  std::size_t rest = 0;
  if (s.rfind("BID", 0) == 0 || s.rfind("ASK", 0) == 0) {
    // Without a quote there is no base, so the result is 0 even when an offset follows.
    if (quote == nullptr) return 0;
    base = s[0] == 'B' ? quote->BidPrice : quote->AskPrice;
    rest = 3;
  } else {
    return std::atof(s.c_str());
  }
  const std::size_t sign = s.find_first_of("+-", rest);
  if (sign == std::string::npos) return base;
  // atof skips leading blanks, so "BID + 0.05" reads like "BID+0.05".
  const double offset = std::atof(s.c_str() + sign + 1);
  return s[sign] == '+' ? base + offset : base - offset;
}

void TestOrderServiceHost::BroadcastOrderUpdate(const COrderUpdateItem& order, char action) {
  orderUpdates.emplace_back(order.TempId, action);
}

OrderServices::OrderServices() {
  // The cache must exist before the checker, which is built on a reference to it; the cache then
  // gets the checker's bare pointer back.
  cache = std::make_unique<CBaseCache>();
  checker = std::make_unique<COrderChecker>(*cache, orderHost);
  cache->SetHost(&host);
  cache->SetOrderServices(&orderHost, checker.get());
  InstallOrderServiceTexts();
}

void InstallOrderServiceTexts() {
  auto pack = std::make_shared<ResourceCatalog>();
  // The side words begin with a blank because "Cancel all%s orders" has none before its
  // placeholder: " buy" gives "Cancel all buy orders", and an empty word still reads well.
  const struct {
    UINT id;
    const char* text;
  } texts[] = {
      {2933, "Cancel every swipe order?"},
      {2934, "Cancel Swipe Orders"},
      {2936, "Cancel all%s orders in %s?"},
      {2937, "Cancel All%s Orders"},
      {2938, "Cancel everything?"},
      {2939, "Cancel All"},
      {2976, " buy"},
      {2977, " sell"},
      {2978, " short sale"},
      {2979, " sell and short sale"},
      {2930, "Done %d of %d."},
      {2931, " Stalled."},
      {2932, "at %s"},
      {2681, "No limit"},
      {2947, "ISLD"},
      {2948, "ISB"},
      {2949, "ARCA"},
      {2950, "ARCX"},
      {2951, "ARB"},
      {2975, "-ISLD-"},
      {3296, "Needs a limit."},
      {2918, "The quantity is above your soft limit of %d shares. Send the order?"},
      {2919, "Large Order"},
      {3260, "This station may not send futures orders."},
      {3261, "This station may not send option orders."},
      {3262, "This station may not send buy-to-cover orders."},
      {3263, "This station may not send good-till-cancel or extended orders."},
      {3264, "The account may only close positions."},
      {3265, "Account Closing Only"},
      {3298, "The order was already changed or cancelled this second."},
      {3299, "Order #"},
      {5701, "This station may not send flagged stop orders."},
      {5702, "This station may not send trailing stop orders."},
      {7394, "No Price"},
      {7395, "No price is known for this market order."},
      {7418, "The order has no time in force."},
      {7441, "This station may not send on-close orders."},
      {7465, "This price type is only for Japanese symbols."},
      {7700, "The account is not known."},
      {7701, "The symbol is not valid."},
      {7721, "Trader not enabled for Order Change"},
      {7722, "Trader Not Enabled For OPG Orders"},
      {7357, "The account may not send this order: no last price is known."},
      {7392, "Price Away From Market"},
      {3297, "No list %s."},
      {2879, "MKT"},
      {2817, "MOO"},
      {2823, "STP"},
      {2712, "STP LMT"},
      {2714, "T-STP"},
      {2824, "S-STP"},
      {7725, "The order for %s came with the quote of %s."},
      {7726, "No order server is connected: the order was not sent."},
      {7727, "The account %s is no longer known."},
      {7728, "The quote of %s is no longer kept."},
      {7729, "The account's records were reloaded."},
  };
  for (const auto& t : texts) pack->AddText(t.id, t.text);
  SetResourceModule(pack);
}

// Runs before the members are destroyed, so the cache and checker are torn down with no texts
// installed.
OrderServices::~OrderServices() { SetResourceModule(nullptr); }

// The returned pointer still reaches the record after filing, so a test can change its fields
// later.
COrderUpdateItem* OrderServices::AddOpenOrder(int recordId, const char* sym, char side,
                                              double limit, char instrument, const char* acct) {
  COrderStore::Slot slot = COrderStore::NewSlot();
  COrderUpdateItem* order = slot.order.get();
  order->RecordId = recordId;
  order->Sym = sym;
  order->Side = side;
  order->Acct = acct;
  order->Instrument = instrument;
  order->Qty = 100;
  // Nothing is done yet: an open sale made here takes 100 shares from a position, so 300 held
  // leaves 200.
  order->LvsQty = 100;
  order->PriceType = static_cast<int>(PriceTypes::Lmt);
  order->LmtPrice = limit;
  cache->GetOrderStore(instrument)->File(std::move(slot));
  return order;
}

std::vector<std::shared_ptr<const COrderMsg>> OrderServices::ServerOrders() const {
  std::vector<std::shared_ptr<const COrderMsg>> orders;
  for (const SentMsg* m : host.SentOn("server")) {
    if (m->order) orders.push_back(m->order);
  }
  return orders;
}

std::vector<int> OrderServices::CancelledIds() const {
  std::vector<int> ids;
  for (const auto& order : ServerOrders()) {
    // New orders and changes are passed over; an order cancelled twice is listed twice.
    if (order->IsReason(MsgReasons::Cancel)) ids.push_back(order->RecordId);
  }
  return ids;
}
