// Closing positions: one order per position of a symbol and class (in one account or all),
// against the position's side, priced at the market, on the close, or from the user's default
// order prices.

#include <cmath>
#include <cstdio>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ClosablePosition.h"
#include "manager/core/cache/FlattenParams.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OrderSender.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

constexpr int kCloseAll = 19;
constexpr int kCloseLongs = 20;
constexpr int kCloseShorts = 21;
constexpr int kClosePuts = 58;
constexpr int kCloseCalls = 59;

// The order-type words of the default price choices 1 to 5.
constexpr UINT kOrderTypeWords[] = {2823, 2824, 2712, 2713, 2714};

bool ActionCloses(int action, int position, char optionSide) {
  switch (action) {
    case kCloseAll:
      return position != 0;
    case kCloseLongs:
      return position > 0;
    case kCloseShorts:
      return position < 0;
    case kClosePuts:
      return position != 0 && optionSide == 'P';
    case kCloseCalls:
      return position != 0 && optionSide == 'C';
    default:
      return false;
  }
}

// "BID", "BID + .05" or "ASK - 1.5": the base alone when there is no offset, and an offset
// below 1 without its leading 0, as the order windows write a price keyword.
CString DefaultPriceText(const SDefaultOrderPrice& price) {
  if (std::fabs(price.Offset) <= 1e-10) return price.PriceBase;
  char amount[64];
  std::snprintf(amount, sizeof amount, "%.10g", std::fabs(price.Offset));
  const char* digits = amount[0] == '0' && amount[1] == '.' ? amount + 1 : amount;
  return price.PriceBase + (price.Offset > 0 ? " + " : " - ") + digits;
}

}  // namespace

void CBaseCache::ClosePositions(const std::vector<SClosablePosition>& positions,
                                const CFlattenParams* request, int action, CBaseFrame* window) {
  if (request == nullptr) return;
  for (const SClosablePosition& position : positions) {
    if (position.Sym != request->Sym || position.Instrument != request->Instrument) continue;
    if (!request->Acct.IsEmpty() && position.Acct != request->Acct) continue;
    if (ActionCloses(action, position.Position, request->OptionSide)) {
      SendClosingOrder(position, request, window);
    }
  }
}

void CBaseCache::ClosePositions(const CFlattenParams* request, int action, CBaseFrame* window) {
  // A snapshot: the sends run the order checks, whose questions let the holders change.
  std::vector<SClosablePosition> positions;
  for (const auto& [acct, holder] : Positions().GetAccountHolders()) {
    for (const CPositionItemEx* p : holder->Positions) {
      positions.push_back({p->Sym, p->Instrument, p->Acct, p->Position});
    }
  }
  ClosePositions(positions, request, action, window);
}

void CBaseCache::SendClosingOrder(const SClosablePosition& position, const CFlattenParams* request,
                                  CBaseFrame* window) {
  if (request == nullptr || m_orderHost == nullptr) return;
  CQuoteInfo* quote = FindQuoteInfo(AddInstrumentSuffix(position.Sym, position.Instrument));
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = position.Instrument;
  order.Side = position.Position > 0 ? 'S' : 'B';
  order.Sym = position.Sym;
  order.Acct = position.Acct;
  order.Qty = m_orderHost->PercentOfQuantity(position.Position, request->Percent);
  order.Dest = request->Dest;
  order.Tif = TifStringToCode(request->Tif.GetString());

  if (!request->DefaultPrice) {
    order.PriceType = request->OnClose ? PriceTypes::MktClo : PriceTypes::Mkt;
  } else if (const SClosingPriceDefaults* defaults = m_orderHost->GetClosingPriceDefaults()) {
    const bool buy = IsBuyOrder(order.Side);
    const SDefaultOrderPrice* price = nullptr;
    if (order.Instrument == 'O') {
      if (defaults->OptionOn) price = buy ? &defaults->OptionBuy : &defaults->OptionSell;
    } else if (defaults->StockOn) {
      const bool opened = quote != nullptr && quote->OpenPrice != 0;
      if (opened) {
        price = buy ? &defaults->BuyOpened : &defaults->SellOpened;
      } else {
        price = buy ? &defaults->BuyNotOpened : &defaults->SellNotOpened;
      }
    }
    // With the switch off the order goes without a price type, for the checks to refuse.
    if (price && m_orderChecker) {
      const bool known = price->OrderType >= 1 && price->OrderType <= 5;
      const CString typeWord = known ? LoadResText(kOrderTypeWords[price->OrderType - 1]) : "";
      m_orderChecker->ApplyOrderTypeText(&order, DefaultPriceText(*price), typeWord, 0.0, quote);
    }
  }

  const COrderUpdateItem* stored = FindOrderBySymbol(position.Sym, position.Instrument);
  order.ListingExch = stored ? stored->ListingExch : 0;
  if (order.Instrument == 'O') {
    order.OpenClose = 'C';
    if (stored) {
      order.StrikePrice = stored->StrikePrice;
      order.Maturity = stored->Maturity;
      order.Underlying = stored->Underlying;
    }
  }
  m_orderHost->SendOrder(order, window, quote);
}
