// Swipe orders: a parent order worked against the level 2 books of its symbol, one child at a
// time to the listed destination that shows the best price within the parent's limit, until it
// is done, no venue qualifies, or ten children in a row filled nothing.

#include <map>
#include <memory>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderSender.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/RegTable.h"
#include "manager/core/cache/SwipeOrder.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

constexpr int kQuoteMsgType = 13;
constexpr int kChildFinishedElsewhereFlag = 0x200000;  // OrderFlags of a child update
constexpr int kMaxChildrenWithoutFill = 10;
// How long RunDueSwipeOrders lets a swipe wait for its books before running it with those that
// have come.
constexpr OrvTime kBookWaitSeconds = 2;
// Stands for no limit on a buy. Times 10000 it is 9,999,990,000, beyond a 32-bit int, which is why
// the scaled limit in ChooseSwipeVenue is a long long.
constexpr double kNoBuyLimit = 999999;

constexpr UINT kStationBookCode = 2947;
constexpr UINT kStationBookObject = 2975;
constexpr UINT kSwipeDoneText = 2930;
constexpr UINT kSwipeStalledText = 2931;
constexpr UINT kSwipePriceText = 2932;
constexpr UINT kNoLimitText = 2681;

const CStringList* FindSwipeList(const CAppSettings* settings, const CString& key) {
  if (settings == nullptr) return nullptr;
  auto it = settings->SwipeLists.find(key);
  return it == settings->SwipeLists.end() ? nullptr : &it->second;
}

const std::map<CString, CString>* FindVenueMap(const CAppSettings* settings, const CString& key) {
  if (settings == nullptr) return nullptr;
  auto it = settings->DestinationMaps.find(key);
  return it == settings->DestinationMaps.end() ? nullptr : &it->second;
}

// The settings key of a swipe's destination list and venue map. Options have their own entries:
// broker "AB" reads "AB" for stocks and "AB_^" for options.
CString ListKey(const CSwipeOrder& swipe) {
  return swipe.Instrument == 'O' ? swipe.ExecBroker + "_^" : swipe.ExecBroker;
}

// The level 2 quote request of a swipe's symbol: "2" for stocks, "^" for options.
void PrepareLevelTwoRequest(CQuoteRqstMsg& request, const CString& sym, char instrument,
                            bool subscribe) {
  // One builder serves both directions: with subscribe false the same symbol and class are sent
  // with registration and snapshot off, which is how ReleaseSwipeBooks ends what AddSwipeOrder
  // began.
  request.Level = 2;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.AddSym(sym.GetString(), instrument == 'O' ? "^" : "2");
}

void PrepareBookRequest(CBookRqstMsg& request, const CString& sym, const CString& origin,
                        const CString& object, bool subscribe, int displayType) {
  request.Origin = origin;
  request.Sym = sym;
  request.Object = object;
  request.SnapQuote = subscribe;
  request.Registering = subscribe ? 1 : 0;
  request.DisplayType = displayType;
}

}  // namespace

// The key shared by the quote record, the level 2 record and the list of waiting swipes, so all
// three look-ups agree for one symbol.
CString CBaseCache::SwipeSymbolKey(const CString& sym, char instrument) const {
  return instrument == 'O' ? QuoteKey(sym, 'O') : sym;
}

CSwipeOrder* CBaseCache::FindSwipeOrder(const CString& key) const {
  auto it = m_swipeOrders.find(key);
  return it == m_swipeOrders.end() ? nullptr : it->second.get();
}

const std::vector<CString>* CBaseCache::FindSwipeKeyList(const CString& symKey) const {
  auto it = m_swipeKeyLists.find(symKey);
  return it == m_swipeKeyLists.end() ? nullptr : &it->second;
}

// Unknown symbols and keys are ignored, so callers need not check first. An emptied list is
// removed, which lets ProcessSwipeOrdersForSymbol answer 0 when nothing waits.
void CBaseCache::ForgetSwipeKey(const CString& symKey, const CString& key) {
  auto list = m_swipeKeyLists.find(symKey);
  if (list == m_swipeKeyLists.end()) return;
  std::erase(list->second, key);
  if (list->second.empty()) m_swipeKeyLists.erase(list);
}

// Stores a working copy of the parent, subscribes to the quote and books it needs, and tries to
// run it at once. A parent that is null or has no TempId is ignored, since the TempId is the key.
void CBaseCache::AddSwipeOrder(const COrderMsg* parent) {
  if (parent == nullptr || parent->TempId.IsEmpty()) return;
  auto swipe = std::make_unique<CSwipeOrder>(*parent);
  swipe->VezNo = parent->SourceThreadId;
  // Children are copies of the swipe and carry this BatchId, by which OnSwipeChildOrderUpdate
  // finds the swipe again.
  swipe->BatchId = parent->TempId;
  swipe->OrderFlags |= CSwipeOrder::kSwipeParentFlag;
  // Order fields are reused as working state: OldQty is the full quantity, Qty what remains,
  // OldLvsQty what remained before the last child, OldOrigLvsQty the children in a row without a
  // fill, StpPrice the fixed limit, and PossDupe says that this limit is still to be worked out.
  swipe->OldQty = swipe->Qty;
  swipe->OldLvsQty = 0;
  swipe->OldOrigLvsQty = 0;
  swipe->PriceType = static_cast<int>(PriceTypes::Lmt);
  swipe->Tif = 'I';
  swipe->StpPrice = 0;
  swipe->PossDupe = true;
  const CString key = swipe->BatchId;
  const CString sym = swipe->Sym;
  const char instrument = swipe->Instrument;
  const CString symKey = SwipeSymbolKey(sym, instrument);
  // The pointer stays good after the move below, which hands over ownership but leaves the object
  // where it is.
  CSwipeOrder* stored = swipe.get();
  // A parent sent again under the same key takes the place of the first.
  ForgetSwipeKey(symKey, key);
  m_swipeOrders[key] = std::move(swipe);
  m_swipeKeyLists[symKey].push_back(key);

  CBaseFrame* mainFrame = m_host ? m_host->GetMainFrame() : nullptr;
  CUpdateTarget* mainTarget = m_host ? m_host->GetMainUpdateTarget() : nullptr;
  const bool option = instrument == 'O';
  if (FindQuoteInfo(symKey) == nullptr) {
    if (m_host) {
      CQuoteRqstMsg quote;
      quote.Registering = true;
      quote.SnapQuote = true;
      quote.AddSym(sym.GetString(), option ? "O" : "*");
      m_host->SendQuoteRequest(quote, mainFrame);
    }
  } else {
    RegTable.Register(sym + (option ? "@O" : "@*"), kQuoteMsgType, mainTarget);
  }

  const CLevelTwoInfo* info = FindLevelTwoInfo(symKey);
  auto has = [info](const CString& code) { return info && info->GetBookSet().count(code); };
  const bool entitled = m_orderHost && m_orderHost->HasBookEntitlement();
  // BookSet lists the books to wait for; RunSwipeOrder compares its size with the books that have
  // arrived. A code is therefore added even if its book is already here and needs no request.
  stored->BookSet.insert("2");
  if (!has("2") && m_host) {
    CQuoteRqstMsg levelTwo;
    PrepareLevelTwoRequest(levelTwo, sym, instrument, true);
    if (option) levelTwo.Registration = 1;
    if (!option && entitled) levelTwo.SpecialInst = 4;
    m_host->SendQuoteRequest(levelTwo, mainFrame);
  }
  if (!option) {
    const CString stationBook = LoadResText(kStationBookCode);
    stored->BookSet.insert(stationBook);
    if (entitled && !has(stationBook) && m_host) {
      CBookRqstMsg book;
      PrepareBookRequest(book, sym, stationBook, LoadResText(kStationBookObject), true, 0);
      m_host->SendBookRequest(book, mainFrame);
    }
  }
  SubscribeSwipeBooks(stored, info);
  // Child updates drive a swipe that ran; only waiting swipes stay on their symbol's list.
  if (RunSwipeOrder(key, true, true)) ForgetSwipeKey(symKey, key);
}

void CBaseCache::SubscribeSwipeBooks(CSwipeOrder* swipe, const CLevelTwoInfo* info) {
  if (swipe == nullptr || swipe->Instrument != 'E') return;
  const auto* venues = FindVenueMap(m_host ? m_host->GetSettings() : nullptr, ListKey(*swipe));
  if (venues) {
    for (const auto& [venue, dest] : *venues) {
      const CString code = GetDestinationBookCode(dest);
      // A destination that translates to itself has no separate book code, so there is nothing to
      // subscribe to or wait for.
      if (code == dest) continue;
      swipe->BookSet.insert(code);
      if ((info && info->GetBookSet().count(code)) || m_host == nullptr) continue;
      CBookRqstMsg book;
      PrepareBookRequest(book, swipe->Sym, code, GetBookObjectName(code), true, 1);
      m_host->SendBookRequest(book, m_host->GetMainFrame());
    }
  }
  // Starts the wait that RunDueSwipeOrders measures.
  swipe->SubscribedAt = GetClock().Now();
}

// Picks the entry for the next child: the best price within the limit at a venue the map knows,
// with the destination list deciding between equal prices. Returns null if none qualifies, on
// which RunSwipeOrder ends the swipe.
CLevelTwoItem* CBaseCache::ChooseSwipeVenue(CSwipeOrder& swipe, const CQuoteInfo& quote,
                                            CLevelTwoInfo& info, const CStringList& dests,
                                            const std::map<CString, CString>& venues,
                                            CString& dest) {
  const bool buy = IsBuyOrder(swipe.Side);
  // The parent's LmtPrice is an offset from the inside price, negative for no limit. A buy with
  // 0.05 and an ask of 20.10 gets the limit 20.15; a sell with 0.05 and a bid of 20.05 gets 20.00.
  // It is fixed on the first pass, so later children do not follow the market.
  if (swipe.PossDupe) {
    const double offset = swipe.LmtPrice;
    if (buy) {
      const double inside = quote.AskPrice > 0 ? quote.AskPrice : info.GetBestAsk();
      swipe.StpPrice = offset < 0 ? kNoBuyLimit : inside + offset;
    } else {
      const double inside = quote.BidPrice > 0 ? quote.BidPrice : info.GetBestBid();
      swipe.StpPrice = offset < 0 ? 0 : inside - offset;
    }
    swipe.PossDupe = false;
  }
  // Book prices are whole ten-thousandths, so 20.15 becomes 201500. The small addition keeps a
  // product that falls just under the whole number from being cut to 201499.
  const long long limit = static_cast<long long>((swipe.StpPrice + 1e-10) * 10000);
  // Every candidate shares the best reachable price; a later entry of a destination replaces
  // an earlier one.
  std::map<CString, CLevelTwoItem*> candidates;
  bool taken = false;
  int candidatePrice = 0;
  for (CLevelTwoItem* item : buy ? info.GetAsks() : info.GetBids()) {
    if (item->Used) continue;
    const bool beyond = buy ? (item->Price > limit || item->Price >= CLevelTwoItem::kNoAskPrice)
                            : (item->Price < limit || item->Price <= 0);
    // Leaving the loop relies on the book being sorted best price first: once one entry is beyond
    // the limit or worse than the candidates, so are those after it.
    if (beyond || (taken && item->Price != candidatePrice)) break;
    auto venue = venues.find(TranslateBookName(item->Venue));
    // An unmapped venue is passed over without setting candidatePrice, so a better price there
    // does not stop the search at the next level.
    if (venue == venues.end()) continue;
    candidates[venue->second] = item;
    if (!taken) candidatePrice = item->Price;
    taken = true;
  }
  if (candidates.empty()) return nullptr;
  if (candidates.size() == 1) {
    dest = candidates.begin()->first;
    return candidates.begin()->second;
  }
  // Several destinations show the same price, so the first one in the list gets the child. A lone
  // candidate was returned above without being looked up in the list.
  for (const CString& listed : dests) {
    auto found = candidates.find(listed);
    if (found != candidates.end()) {
      dest = listed;
      return found->second;
    }
  }
  return nullptr;
}

// False means nothing happened and the swipe goes on waiting; true means a child was made or the
// swipe ended. After true the swipe may be gone, so callers must work with the key and not with a
// kept pointer.
bool CBaseCache::RunSwipeOrder(const CString& key, bool busyCheck, bool allBooksCheck) {
  CSwipeOrder* swipe = FindSwipeOrder(key);
  if (swipe == nullptr || (busyCheck && swipe->Busy)) return false;
  const CString symKey = SwipeSymbolKey(swipe->Sym, swipe->Instrument);
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  CQuoteInfo* quote = FindQuoteInfo(symKey);
  CLevelTwoInfo* info = FindLevelTwoInfo(symKey);
  const CStringList* dests = FindSwipeList(settings, ListKey(*swipe));
  const auto* venues = FindVenueMap(settings, ListKey(*swipe));
  if (quote == nullptr || info == nullptr || dests == nullptr || venues == nullptr) return false;
  // Numbers of books are compared, not their codes. RunDueSwipeOrders and the child updates skip
  // this test.
  if (allBooksCheck && info->GetBookSet().size() < swipe->BookSet.size()) return false;

  CString dest;
  CLevelTwoItem* chosen = nullptr;
  if (swipe->Qty > 0) chosen = ChooseSwipeVenue(*swipe, *quote, *info, *dests, *venues, dest);
  // If the last child left Qty at 500 and OldLvsQty is also 500, the count goes up by one; a fill
  // of 200 leaves 300 and resets it to 0. After ten unfilled children it is 10, and no further
  // child is sent.
  swipe->OldOrigLvsQty = swipe->Qty == swipe->OldLvsQty ? swipe->OldOrigLvsQty + 1 : 0;

  if (chosen && swipe->OldOrigLvsQty < kMaxChildrenWithoutFill) {
    // Set before the child goes out, so that book updates and the timed pass, which check Busy,
    // send no second child. From then on the finished child's update drives the swipe with
    // busyCheck off.
    swipe->Busy = true;
    chosen->Used = true;
    // The child takes the whole remaining quantity. Fields that hold the swipe's own working state
    // are reset below, so they do not travel with the order; a book price of 201000 becomes 20.10.
    COrderMsg child(*swipe);
    child.Dest = dest;
    child.ExecBroker.Empty();
    child.LmtPrice = chosen->Price / 10000.0;
    child.StpPrice = 0;
    child.PossDupe = false;
    child.OldQty = 0;
    child.OldLvsQty = 0;
    child.OldOrigLvsQty = 0;
    if (m_orderChecker) m_orderChecker->SendChecked(&child, nullptr, nullptr, nullptr, true);
    return true;
  }
  EndSwipeOrder(key);
  return true;
}

void CBaseCache::EndSwipeOrder(const CString& key) {
  auto found = m_swipeOrders.find(key);
  if (found == m_swipeOrders.end()) return;
  // Taken out of the map but kept alive here: the report still reads it, while
  // ReleaseIdleSwipeBooks no longer counts it as a user of the symbol's books.
  std::unique_ptr<CSwipeOrder> swipe = std::move(found->second);
  m_swipeOrders.erase(found);
  // A swipe that ends while its symbol still lists it is never run from there again.
  ForgetSwipeKey(SwipeSymbolKey(swipe->Sym, swipe->Instrument), key);
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  if (settings && settings->Misc.SwipeBox && m_orderHost) {
    // Filled and full quantity: 1000 ordered with 300 left reports 700 of 1000. This must be
    // worked out before Qty is set back to the full amount for the summary line.
    CString text = FormatResText(kSwipeDoneText, swipe->OldQty - swipe->Qty, swipe->OldQty);
    if (swipe->OldOrigLvsQty >= kMaxChildrenWithoutFill) text += LoadResText(kSwipeStalledText);
    swipe->Qty = swipe->OldQty;
    const CString price =
        swipe->LmtPrice >= 0 ? m_orderHost->OrderMsgPriceText(*swipe) : LoadResText(kNoLimitText);
    const CString summary = COrderSender::FormatSummaryLine(
        swipe->Side, swipe->Qty, swipe->Sym, FormatResText(kSwipePriceText, price.GetString()),
        swipe->Dest, swipe->Acct);
    m_orderHost->ReportSwipeEnd(swipe->VezNo, text, summary);
  }
  ReleaseIdleSwipeBooks(swipe->Sym, swipe->Instrument);
}

void CBaseCache::OnSwipeChildOrderUpdate(const COrderUpdateMsg* update) {
  // An update with quantity still open is ignored, so the cumulative fill is subtracted once, when
  // the child is finished.
  if (update == nullptr || update->LvsQty > 0) return;
  if ((update->OrderFlags & kChildFinishedElsewhereFlag) != 0) return;
  CSwipeOrder* swipe = FindSwipeOrder(update->BatchId);
  if (swipe == nullptr) return;
  // Saved before the subtraction, because RunSwipeOrder tells an unfilled child by Qty being equal
  // to OldLvsQty.
  swipe->OldLvsQty = swipe->Qty;
  swipe->Qty -= update->CumExecQty;
  // The busy check is off since Busy is still set from the child that just finished, and the swipe
  // goes on with whatever books it has.
  RunSwipeOrder(update->BatchId, false, false);
}

int CBaseCache::ProcessSwipeOrdersForSymbol(const CString& symKey) {
  const std::vector<CString>* list = FindSwipeKeyList(symKey);
  if (list == nullptr) return 0;
  // A run may end a swipe and take its key off the live list meanwhile.
  const std::vector<CString> keys = *list;
  for (const CString& key : keys) {
    if (RunSwipeOrder(key, true, true)) ForgetSwipeKey(symKey, key);
  }
  return 1;
}

void CBaseCache::RunDueSwipeOrders() {
  const OrvTime now = GetClock().Now();
  // Keys are gathered first because a run may end a swipe and erase it from the map being walked.
  // Swipes with a child out are turned away by the busy check.
  std::vector<CString> due;
  for (const auto& [key, swipe] : m_swipeOrders) {
    if (now - swipe->SubscribedAt >= kBookWaitSeconds) due.push_back(key);
  }
  for (const CString& key : due) RunSwipeOrder(key, true, false);
}

void CBaseCache::ReleaseIdleSwipeBooks(const CString& sym, char instrument) {
  // With a symbol, its books are released only if no remaining swipe works it. With an empty
  // symbol, the books of all present swipes are released, in use or not.
  if (!sym.IsEmpty()) {
    for (const auto& [key, swipe] : m_swipeOrders) {
      if (swipe->Sym == sym) return;
    }
    ReleaseSwipeBooks(sym, instrument);
    return;
  }
  std::vector<std::pair<CString, char>> symbols;
  for (const auto& [key, swipe] : m_swipeOrders)
    symbols.emplace_back(swipe->Sym, swipe->Instrument);
  // A symbol with two swipes is listed twice; ReleaseSwipeBooks returns early once its level 2
  // record is gone.
  for (const auto& [swipeSym, swipeClass] : symbols) ReleaseSwipeBooks(swipeSym, swipeClass);
}

void CBaseCache::ReleaseSwipeBooks(const CString& sym, char instrument) {
  const CString symKey = SwipeSymbolKey(sym, instrument);
  const CLevelTwoInfo* info = FindLevelTwoInfo(symKey);
  if (info == nullptr) return;
  // Each book is ended with the same kind of request that opened it. Without a host nothing is
  // sent, but the local record is still dropped, and only after the loop, which walks the codes
  // stored in it.
  if (m_host) {
    CBaseFrame* mainFrame = m_host->GetMainFrame();
    const CString stationBook = LoadResText(kStationBookCode);
    for (const CString& code : info->GetBookSet()) {
      if (code == "2") {
        CQuoteRqstMsg levelTwo;
        PrepareLevelTwoRequest(levelTwo, sym, instrument, false);
        m_host->SendQuoteRequest(levelTwo, mainFrame);
      } else if (code == stationBook) {
        CBookRqstMsg book;
        PrepareBookRequest(book, sym, code, LoadResText(kStationBookObject), false, 0);
        m_host->SendBookRequest(book, mainFrame);
      } else {
        CBookRqstMsg book;
        PrepareBookRequest(book, sym, code, GetBookObjectName(code), false, 1);
        m_host->SendBookRequest(book, mainFrame);
      }
    }
  }
  RemoveLevelTwoInfo(symKey);
}

void CBaseCache::RemoveSwipeOrders(const CString& sym, char mode, const CString& acct,
                                   char instrument) {
  std::vector<CString> removed;
  for (const auto& [key, swipe] : m_swipeOrders) {
    // An empty account matches the swipes of all accounts, while the symbol must match exactly.
    // Swipes removed this way are dropped without the report EndSwipeOrder gives.
    if (swipe->Sym != sym || (!acct.IsEmpty() && swipe->Acct != acct)) continue;
    if (CancelModeSelects(mode, swipe->Side)) removed.push_back(key);
  }
  for (const CString& key : removed) {
    auto found = m_swipeOrders.find(key);
    // Done before the erase, as the symbol and class are read from the swipe about to be
    // destroyed.
    ForgetSwipeKey(SwipeSymbolKey(found->second->Sym, found->second->Instrument), key);
    m_swipeOrders.erase(found);
  }
  // Without a symbol nothing was removed, and the books of the working swipes stay.
  if (!sym.IsEmpty()) ReleaseIdleSwipeBooks(sym, instrument);
}

// Keys may stay behind in the symbol lists; RunSwipeOrder finds no swipe for them and returns
// false.
void CBaseCache::ClearSwipeOrders() { m_swipeOrders.clear(); }

// The swipes themselves remain and can still be run by RunDueSwipeOrders or by their children's
// updates, though no longer from their symbol's list.
void CBaseCache::ClearSwipeKeyLists() { m_swipeKeyLists.clear(); }
