/*
 * Turns a generic message into an object of its type's own class through a table built at compile
 * time. The table has one slot for each type number from 0 to kHighest, holding either a function
 * that constructs the class or null. MakeReceivedMsg checks the number, picks the slot and calls
 * it; decoding the body is a later, separate step. The many includes are needed because
 * constructing a class requires its full definition here.
 */
#include "msglib/ReceivedMsgFactory.h"

#include <array>
#include <utility>

#include "msglib/ReceivedMsgClass.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/EpMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

using Maker = std::unique_ptr<CBaseMsg> (*)(CBaseMsg* generic);

// The test is if constexpr, so the branch not taken is never instantiated: a type number without a
// class need not have a usable ReceivedClass.
template <MsgTypes Type>
constexpr Maker MakerOf() {
  if constexpr (kHasReceivedClass<Type>) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // Maker and sit in a constexpr table.
    return [](CBaseMsg* generic) -> std::unique_ptr<CBaseMsg> {
      return std::make_unique<ReceivedClass<Type>>(generic);
    };
  } else {
    return nullptr;
  }
}

// Expands the sequence 0, 1, 2 and so on in order, so the maker for type n lands at index n.
// Looking a type up is then plain indexing, without a search.
template <std::size_t... Types>
constexpr std::array<Maker, sizeof...(Types)> MakersOf(std::index_sequence<Types...>) {
  return {MakerOf<static_cast<MsgTypes>(Types)>()...};
}

// The + 1 gives kHighest a slot of its own, which the range check in MakeReceivedMsg relies on
// when it accepts a type equal to kHighest.
constexpr auto kMakers = MakersOf(std::make_index_sequence<MsgTypesNs::kHighest + 1>());

}  // namespace

// Ownership of the generic message does not pass to this function; the caller still holds it
// afterwards, its frame taken over by the new object.
std::unique_ptr<CBaseMsg> MakeReceivedMsg(CBaseMsg* generic) {
  if (!generic) return nullptr;
  const int type = static_cast<int>(generic->MsgType);
  // Must come before the cast to size_t: a type of -1 would turn into a huge index far outside the
  // table.
  if (type < 0 || type > MsgTypesNs::kHighest) return nullptr;
  const Maker make = kMakers[static_cast<std::size_t>(type)];
  if (!make) return nullptr;
  std::unique_ptr<CBaseMsg> msg = make(generic);
  // One class can serve several type numbers, as the account maintenance request does for 64 and
  // 194, so the class alone does not tell which one arrived.
  msg->MsgType = generic->MsgType;
  return msg;
}
