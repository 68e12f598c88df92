// The cancel and close services of the cache: families of open orders cancelled by side, by
// aggressiveness, by class or all at once, the requests of local programs, and the orders that
// close positions.

#include <algorithm>
#include <cmath>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderSender.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

constexpr int kComplexLegFlag = 0x10;        // OrderFlags2: one leg of a multi-leg order
constexpr int kNotAggressiveFlag = 0x20000;  // OrderFlags: a market order left out
constexpr double kNoLimitPrice = 999999;
constexpr double kPriceTolerance = 1e-10;
constexpr int kGeneralMsgDone = 15;

constexpr UINT kCancelSwipesText = 2933;
constexpr UINT kCancelSwipesCaption = 2934;
constexpr UINT kCancelOrdersText = 2936;
constexpr UINT kCancelOrdersCaption = 2937;
constexpr UINT kCancelAllText = 2938;
constexpr UINT kCancelAllCaption = 2939;

// The side words of a local program's cancel request, by its mode 60 to 63; 59 takes a blank.
constexpr UINT kModeWords[] = {2976, 2977, 2978, 2979};

// The price an aggressiveness cancel ranks an order by; false when the order takes no part.
bool RankingPrice(const COrderUpdateItem& order, double& price) {
  if (order.PriceType == static_cast<int>(PriceTypes::Lmt) && order.LmtPrice > 0) {
    price = order.LmtPrice;
    return true;
  }
  if (order.PriceType == static_cast<int>(PriceTypes::Mkt) &&
      (order.OrderFlags & kNotAggressiveFlag) == 0) {
    price = IsBuyOrder(order.Side) ? kNoLimitPrice : 0;
    return true;
  }
  return false;
}

// The orders at the best price of one side, as the price ranks them: a price better by more
// than the tolerance starts the list afresh, one within it joins it.
class BestPriceOrders {
 public:
  BestPriceOrders(double start, bool higherIsBetter) : m_best(start), m_higher(higherIsBetter) {}
  void Offer(const COrderUpdateItem* order, double price) {
    const double gain = m_higher ? price - m_best : m_best - price;
    if (gain > kPriceTolerance) {
      m_best = price;
      m_orders.clear();
    }
    if (std::fabs(price - m_best) <= kPriceTolerance) m_orders.push_back(order);
  }
  const std::vector<const COrderUpdateItem*>& Orders() const { return m_orders; }

 private:
  double m_best;
  bool m_higher;
  std::vector<const COrderUpdateItem*> m_orders;
};

}  // namespace

void CBaseCache::SetOrderServices(COrderServiceHost* host, COrderSender* checker) {
  m_orderHost = host;
  m_orderChecker = checker;
}

bool CBaseCache::IsCancellable(const COrderUpdateItem& order) const {
  if (order.RecordId <= 0 || (order.OrderFlags2 & kComplexLegFlag) != 0) return false;
  return m_host == nullptr || m_host->PassesStationFilter(order.Station);
}

std::vector<COrderUpdateItem*> CBaseCache::CancellableOrders(char instrument) const {
  std::vector<COrderUpdateItem*> orders;
  const COrderStore* store = GetOrderStore(instrument);
  if (store == nullptr) return orders;
  for (COrderUpdateItem* order : store->GetOpenOrders()) {
    if (IsCancellable(*order)) orders.push_back(order);
  }
  // The open set has no order of its own; the server's numbering gives a stable one.
  std::sort(orders.begin(), orders.end(), [](const COrderUpdateItem* a, const COrderUpdateItem* b) {
    return a->RecordId < b->RecordId;
  });
  return orders;
}

void CBaseCache::CancelOrder(const COrderUpdateItem* order, char instrument) {
  if (order == nullptr || m_orderChecker == nullptr) return;
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.Instrument = instrument;
  cancel.RecordId = order->RecordId;
  cancel.Acct = order->Acct;
  cancel.Source = 'M';
  if (m_host) cancel.OriginPid = m_host->GetUserId();
  m_orderChecker->SendChecked(&cancel, nullptr, nullptr, nullptr, true);
}

void CBaseCache::CancelEach(const std::vector<const COrderUpdateItem*>& orders, char instrument) {
  // A cancel may wait for the send rate or show a notice, and the messages served meanwhile may
  // bring a new order list, which frees every order record: each order is held and found again
  // by its number, and one no longer open is left alone.
  std::vector<COrderRef> held;
  held.reserve(orders.size());
  for (const COrderUpdateItem* order : orders) held.push_back(HoldOrder(order));
  for (const COrderRef& ref : held) {
    const COrderUpdateItem* order = ref.get();
    if (order != nullptr && IsCancellable(*order)) CancelOrder(order, instrument);
  }
}

void CBaseCache::CancelOpenOrders(const CString& sym, char mode, const CString& acct,
                                  char instrument, const COrderMsg* changing,
                                  std::vector<COrderUpdateItem*>* collected) {
  RemoveSwipeOrders(sym, mode, acct, instrument);
  std::vector<COrderUpdateItem*> chosen;
  for (COrderUpdateItem* order : CancellableOrders(instrument)) {
    if (changing && m_host && m_host->OrderMatchesMsg(*order, *changing)) continue;
    if (!sym.IsEmpty() && order->Sym != sym) continue;
    if (!acct.IsEmpty() && order->Acct != acct) continue;
    if (CancelModeSelects(mode, order->Side)) chosen.push_back(order);
  }
  if (collected) {
    collected->insert(collected->end(), chosen.begin(), chosen.end());
    return;
  }
  CancelEach({chosen.begin(), chosen.end()}, instrument);
}

void CBaseCache::CancelAggressiveOrders(const CString& sym, char instrument, bool most, bool buys,
                                        bool sells) {
  BestPriceOrders bestBuys(most ? 0 : kNoLimitPrice, most);
  BestPriceOrders bestSells(most ? kNoLimitPrice : 0, !most);
  for (COrderUpdateItem* order : CancellableOrders(instrument)) {
    double price = 0;
    if (order->Sym != sym || !RankingPrice(*order, price)) continue;
    if (IsBuyOrder(order->Side)) {
      if (buys) bestBuys.Offer(order, price);
    } else if (sells) {
      bestSells.Offer(order, price);
    }
  }
  std::vector<const COrderUpdateItem*> chosen = bestBuys.Orders();
  chosen.insert(chosen.end(), bestSells.Orders().begin(), bestSells.Orders().end());
  CancelEach(chosen, instrument);
}

void CBaseCache::CancelMostAggressiveOrders(const CString& sym, char instrument, int selector) {
  const bool buys = selector == kCancelBothSides || selector == kCancelBuySide;
  const bool sells = selector == kCancelBothSides || selector == kCancelSellSide;
  CancelAggressiveOrders(sym, instrument, true, buys, sells);
}

void CBaseCache::CancelLeastAggressiveOrders(const CString& sym, char instrument) {
  CancelAggressiveOrders(sym, instrument, false, true, true);
}

void CBaseCache::CancelNewestOrder(const CString&, char, CBaseFrame*, bool) {
  // The station offers no cancel of the newest order: callers get none.
}

void CBaseCache::CancelClassOrders(char instrument) {
  const std::vector<COrderUpdateItem*> orders = CancellableOrders(instrument);
  CancelEach({orders.begin(), orders.end()}, instrument);
}

void CBaseCache::CancelAllInstrumentOrders() {
  // Locate orders ('B') stay working.
  for (char instrument : {'E', 'F', 'O', 'X'}) CancelClassOrders(instrument);
  CancelAllSwipeOrders(nullptr, nullptr, false);
}

bool CBaseCache::IsCancelConfirmOn() const {
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  return settings != nullptr && settings->Misc.MultiCxlConfirm;
}

bool CBaseCache::ConfirmCancel(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                               const CString& caption) {
  if (!IsCancelConfirmOn()) return true;
  return m_orderHost != nullptr && m_orderHost->AskYesNo(program, window, text, caption);
}

void CBaseCache::CancelAllSwipeOrders(CMsgSubscriber* program, CBaseFrame* window, bool ask) {
  if (program && m_orderHost) m_orderHost->BringToFront(nullptr);
  if (ask && !ConfirmCancel(program, window, LoadResText(kCancelSwipesText),
                            LoadResText(kCancelSwipesCaption))) {
    return;
  }
  ReleaseIdleSwipeBooks(CString(), 0);
  ClearSwipeOrders();
  ClearSwipeKeyLists();
  if (m_orderHost && (program || window)) {
    m_orderHost->BringToFront(program ? nullptr : window);
    if (program) m_orderHost->SendGeneralMsgToLocal(kGeneralMsgDone, program);
  }
}

bool CBaseCache::ParseCancelRequest(const CString& value, CString& sym, CString& acct,
                                    char& instrument) {
  // Symbol, '_', account and two more characters, the last the class: "IBM_ACC1xE".
  const int length = value.GetLength();
  const int separator = value.Find('_');
  if (separator < 0 || length <= 4) return false;
  const int acctLength = length - 3 - separator;
  if (acctLength < 0) return false;
  sym = value.Left(separator);
  acct = value.Mid(separator + 1, acctLength);
  instrument = value[length - 1];
  return true;
}

void CBaseCache::OnCancelOrdersGeneralMsg(const CGeneralMsg* msg, CMsgSubscriber* program) {
  if (msg == nullptr) return;
  CString sym;
  CString acct;
  char instrument = 0;
  if (!ParseCancelRequest(msg->Value, sym, acct, instrument)) {
    if (m_host) m_host->WriteLog("Cancel request of a local program not understood: " + msg->Value);
    return;
  }
  const int action = msg->Action;
  const CString modeWord =
      action >= 60 && action <= 63 ? LoadResText(kModeWords[action - 60]) : CString(" ");
  if (m_orderHost) m_orderHost->BringToFront(nullptr);
  if (ConfirmCancel(program, nullptr,
                    FormatResText(kCancelOrdersText, modeWord.GetString(), sym.GetString()),
                    FormatResText(kCancelOrdersCaption, modeWord.GetString()))) {
    CancelOpenOrders(sym, static_cast<char>(action), acct, instrument, nullptr, nullptr);
  }
  if (m_orderHost) m_orderHost->SendGeneralMsgToLocal(kGeneralMsgDone, program);
}

void CBaseCache::OnCancelAllGeneralMsg(const CGeneralMsg*, CMsgSubscriber* program) {
  if (m_orderHost) m_orderHost->BringToFront(nullptr);
  if (ConfirmCancel(program, nullptr, LoadResText(kCancelAllText),
                    LoadResText(kCancelAllCaption))) {
    if (m_orderHost) m_orderHost->BringToFront(nullptr);
    CancelAllInstrumentOrders();
  }
  if (m_orderHost) m_orderHost->SendGeneralMsgToLocal(kGeneralMsgDone, program);
}

int CBaseCache::ConfirmOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window) {
  constexpr int kNotConfirmed = -17;
  if (order == nullptr || (program == nullptr && window == nullptr) || m_orderHost == nullptr) {
    return kNotConfirmed;
  }
  if (program) m_orderHost->BringToFront(nullptr);
  CString broker = order->LocateBroker;
  int quantity = order->LocateQty;
  // A full stamp keeps only its time of day.
  CString time = order->LocateTime.GetLength() > 6 ? order->LocateTime.Right(6) : order->LocateTime;
  const bool confirmed = m_orderHost->RunLocateDialog(program, window, broker, quantity, time);
  if (program) {
    m_orderHost->SendGeneralMsgToLocal(kGeneralMsgDone, program);
  } else {
    m_orderHost->BringToFront(window);
  }
  if (!confirmed) return kNotConfirmed;
  order->LocateBroker = broker;
  order->LocateQty = quantity;
  order->LocateTime = time;
  order->OrderFlags |= COrderMsg::kFlagLocated;
  return 0;
}
