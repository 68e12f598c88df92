// The central object's message factory and the two notations of symbols and times: every
// received frame becomes the typed message of its type here, with its symbols and times turned
// into what the user sees; every message sent to a server has them turned back first.

#include <array>
#include <functional>
#include <new>

#include "manager/core/session/Global.h"
#include "msglib/admin/AcctItem.h"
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
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationItem.h"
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
#include "msglib/marketdata/Mdx2Item.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerItem.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketItem.h"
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
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "utility/DateTimeText.h"
#include "utility/EnumNames.h"

namespace {

constexpr int kMaxFactoryType = 194;
constexpr UINT kTextDecodeFailed = 6633;

using Maker = std::unique_ptr<CBaseMsg> (*)(CBaseMsg* generic);

template <class Msg>
std::unique_ptr<CBaseMsg> Make(CBaseMsg* generic) {
  return std::make_unique<Msg>(generic);
}

struct SFactoryRow {
  int type;
  Maker make;
};

// Every received type that has a class; the object keeps the type it arrived with.
constexpr SFactoryRow kFactoryRows[] = {
    {1, &Make<CPingMsg>},
    {2, &Make<CLoginMsg>},
    {3, &Make<CRegisterMsg>},
    {4, &Make<CLogoutMsg>},
    {5, &Make<CIdentifyMsg>},
    {6, &Make<COrderMsg>},
    {13, &Make<CQuoteMsg>},
    {14, &Make<CQuoteRqstMsg>},
    {15, &Make<CQuoteRplyMsg>},
    {16, &Make<CQuoteStatusMsg>},
    {19, &Make<COrderUpdateMsg>},
    {20, &Make<CTradeUpdateMsg>},
    {22, &Make<COrderListRplyMsg>},
    {24, &Make<CTradeListRplyMsg>},
    {25, &Make<CLogMsg>},
    {27, &Make<CLogListRplyMsg>},
    {31, &Make<CStationListRplyMsg>},
    {32, &Make<CGeneralMsg>},
    {33, &Make<CAckMsg>},
    {35, &Make<CPositionMsg>},
    {36, &Make<CPositionRqstMsg>},
    {37, &Make<CPositionRplyMsg>},
    {40, &Make<CStationMaintRqstMsg>},
    {41, &Make<CStationMaintRplyMsg>},
    {42, &Make<CStationMaintRqstMsg>},
    {45, &Make<CBookUpdateMsg>},
    {47, &Make<CBookRplyMsg>},
    {48, &Make<CAcctRqstMsg>},
    {49, &Make<CAcctRplyMsg>},
    {51, &Make<CRoutingRplyMsg>},
    {53, &Make<CTradeRecordRplyMsg>},
    {55, &Make<COrderRecordRplyMsg>},
    {59, &Make<COrderMaintRplyMsg>},
    {60, &Make<CStationConfigMsg>},
    {62, &Make<CAcctMaintRplyMsg>},
    {63, &Make<COrderIdMsg>},
    {64, &Make<CAcctMaintRqstMsg>},
    {66, &Make<COpeningPositionMaintRplyMsg>},
    {68, &Make<CChartRqstMsg>},
    {69, &Make<CChartRplyMsg>},
    {70, &Make<CMailMsg>},
    {71, &Make<CNewMailMsg>},
    {73, &Make<CMailListRplyMsg>},
    {76, &Make<CNewsHeadlineMsg>},
    {78, &Make<CNewsStoryRplyMsg>},
    {80, &Make<CNewsHeadlineRplyMsg>},
    {86, &Make<CEpListRplyMsg>},
    {87, &Make<CEpUpdateMsg>},
    {89, &Make<CEpMaintRplyMsg>},
    {90, &Make<CAlert2Msg>},
    {91, &Make<CMdxListRqst2Msg>},
    {92, &Make<CMdxListRply2Msg>},
    {95, &Make<CPropDestListRplyMsg>},
    {102, &Make<CHtbMaintRplyMsg>},
    {104, &Make<CScannerRplyMsg>},
    {112, &Make<CConversionMaintRplyMsg>},
    {113, &Make<COrderUpdateMsg>},
    {116, &Make<CBulletMaintRplyMsg>},
    {118, &Make<COrderQueryRplyMsg>},
    {120, &Make<CTradeQueryRplyMsg>},
    {122, &Make<CTopTenRplyMsg>},
    {123, &Make<CTopTenMsg>},
    {125, &Make<CAcctAllocListRplyMsg>},
    {129, &Make<CSymLookupRplyMsg>},
    {130, &Make<COrderUpdateMsg>},
    {131, &Make<CTradeUpdateMsg>},
    {133, &Make<CCommListRplyMsg>},
    {135, &Make<CCommMaintRplyMsg>},
    {138, &Make<CFuturesSymListRqstMsg>},
    {139, &Make<CFuturesSymListRplyMsg>},
    {141, &Make<CRiskListRplyMsg>},
    {143, &Make<CGeneralEventMsg>},
    {144, &Make<COrderUpdateMsg>},
    {145, &Make<CTradeUpdateMsg>},
    {146, &Make<COrderUpdateMsg>},
    {147, &Make<CTradeUpdateMsg>},
    {149, &Make<CInterestRateRplyMsg>},
    {151, &Make<CInterestRateMaintRplyMsg>},
    {152, &Make<CBasketOrderMsg>},
    {153, &Make<CBasketUpdateMsg>},
    {155, &Make<CBasketListRplyMsg>},
    {157, &Make<CBasketOrderListRplyMsg>},
    {163, &Make<CConnectInfoMsg>},
    {166, &Make<CMdxListRply2Msg>},
    {167, &Make<CAlert2Msg>},
    {173, &Make<CMarginTierRplyMsg>},
    {174, &Make<CSymInfoRplyMsg>},
    {175, &Make<CGeneralMsg>},
    {176, &Make<CGeneralMsg>},
    {178, &Make<CQuoteRplyMsg>},
    {180, &Make<CMdxListRply2Msg>},
    {181, &Make<CAlert2Msg>},
    {184, &Make<CBookRplyMsg>},
    {185, &Make<CQuote2Msg>},
    {186, &Make<CScannerMsg>},
    {187, &Make<CQuoteRplyMsg>},
    {189, &Make<CMdxListRply2Msg>},
    {190, &Make<CAlert2Msg>},
    {192, &Make<CMdxListRply2Msg>},
    {193, &Make<CAlert2Msg>},
    {194, &Make<CAcctMaintRqstMsg>},
};

const std::array<Maker, kMaxFactoryType + 1>& FactoryTable() {
  static const auto table = [] {
    std::array<Maker, kMaxFactoryType + 1> t{};
    for (const SFactoryRow& row : kFactoryRows) t[static_cast<std::size_t>(row.type)] = row.make;
    return t;
  }();
  return table;
}

// Splits "ROOT@REST" at its first '@': the root and what follows the '@' (with it).
std::pair<CString, CString> SplitAtSign(const CString& text) {
  const int at = text.Find('@');
  if (at < 0) return {text, CString()};
  return {text.Left(at), text.Mid(at)};
}

}  // namespace

// --- Conversions
// ----------------------------------------------------------------------------------------

namespace {

// The fields of a received or sent message, turned into the other notation in place.
class CNotation {
 public:
  CNotation(const CGlobal& global, bool toDisplay) : m_global(global), m_toDisplay(toDisplay) {}
  // No home market and no time shift: symbols and times stay as they are.
  bool ChangesNothing() const {
    return m_global.Settings.General.CountryCode.IsEmpty() && m_global.GetTimeZoneOffset() == 0;
  }
  void Sym(CString& s) const {
    s = m_toDisplay ? m_global.ToDisplaySymbol(s) : m_global.ToServerSymbol(s);
  }
  // A text a record keeps in a form of its own, read and given back as a whole.
  template <class Text>
  void Sym(Text& s) const {
    CString text = s;
    Sym(text);
    s = text;
  }
  template <class... Texts>
  void Syms(Texts&... texts) const {
    (Sym(texts), ...);
  }
  void Time(CString& t) const {
    t = m_toDisplay ? m_global.ServerToLocalTimeText(t) : m_global.LocalToServerTimeText(t);
  }
  template <class... Texts>
  void Times(Texts&... texts) const {
    (Time(texts), ...);
  }
  // "ROOT@REST": the root converted, the rest kept.
  void Object(CString& object) const {
    auto [root, rest] = SplitAtSign(object);
    Sym(root);
    object = root + rest;
  }
  // "TEXT,SYMBOL": the part after the first comma converted.
  void CommaValue(CString& value) const {
    const int comma = value.Find(',');
    if (comma < 0) return;
    CString sym = value.Mid(comma + 1);
    Sym(sym);
    value.Format("%s,%s", value.Left(comma).GetString(), sym.GetString());
  }
  template <class Item>
  void OrderItem(Item& o) const {
    Syms(o.Sym, o.Underlying);
    if (m_toDisplay) o.Maturity.Trim();
    Times(o.UpdateTime, o.OrderTime, o.OrderRcvdTime, o.StartTime, o.EndTime);
  }
  template <class Item>
  void TradeItem(Item& t) const {
    Syms(t.Sym, t.Underlying);
    if (m_toDisplay) t.Maturity.Trim();
    Times(t.UpdateTime, t.OrderTime, t.TradeTime);
  }

 private:
  const CGlobal& m_global;
  bool m_toDisplay;
};

template <class List, class Item, class Fn>
void ForEachItem(List& list, Item* (List::*first)(), Item* (List::*next)(), Fn fn) {
  for (Item* item = (list.*first)(); item; item = (list.*next)()) fn(*item);
}

// Every record of a list of owned records.
template <class Items, class Fn>
void ForEachOwned(Items& items, Fn fn) {
  for (auto& item : items) {
    if (item) fn(*item);
  }
}

// The order and trade records whose maturity is trimmed whatever the notation.
bool HasMaturity(int type) {
  switch (type) {
    case 19:
    case 113:
    case 130:
    case 144:
    case 146:
    case 20:
    case 131:
    case 145:
    case 147:
    case 22:
    case 24:
      return true;
    default:
      return false;
  }
}

void ConvertReceived(CBaseMsg& msg, const CGlobal& global) {
  if (msg.MsgType == MsgTypes::QuoteRplyMsg || msg.MsgType == MsgTypes::L2QuoteSnapUpdateMsg) {
    // An option's record carries the option market letter its quote stream is keyed by.
    ForEachItem(static_cast<CQuoteRplyMsg&>(msg), &CQuoteRplyMsg::GetFirstQuoteItem,
                &CQuoteRplyMsg::GetNextQuoteItem, [](CQuoteItem& item) {
                  if (item.Instrument == 'O') item.MarketLetter = 'O';
                });
  }
  const CNotation n(global, true);
  // The busy quote stream of a station without a home market passes untouched.
  if (n.ChangesNothing() && !HasMaturity(static_cast<int>(msg.MsgType))) return;
  switch (static_cast<int>(msg.MsgType)) {
    case 2: {
      auto& m = static_cast<CLoginMsg&>(msg);
      n.Times(m.Time, m.MarketOpenTime, m.MarketCloseTime);
      break;
    }
    case 6: {
      auto& m = static_cast<COrderMsg&>(msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.OrderTime, m.LocateTime, m.OrderRcvdTime, m.OrderSentTime, m.StartTime, m.EndTime);
      break;
    }
    case 13: {
      auto& m = static_cast<CQuoteMsg&>(msg);
      if (m.Instrument == 'X') break;
      n.Object(m.Object);
      n.Sym(m.Sym);
      break;
    }
    case 185: {
      auto& m = static_cast<CQuote2Msg&>(msg);
      if (m.Instrument == 'X') break;
      n.Object(m.Object);
      n.Sym(m.Sym);
      break;
    }
    case 45: {
      auto& m = static_cast<CBookUpdateMsg&>(msg);
      n.Object(m.Object);
      n.Sym(m.Symbol);
      break;
    }
    case 15:
    case 187: {
      auto& m = static_cast<CQuoteRplyMsg&>(msg);
      n.Sym(m.Underlying);
      ForEachItem(m, &CQuoteRplyMsg::GetFirstQuoteItem, &CQuoteRplyMsg::GetNextQuoteItem,
                  [&](CQuoteItem& item) {
                    if (!global.IsForexPair(item.Sym, false)) n.Sym(item.Sym);
                    n.Sym(item.Underlying);
                  });
      break;
    }
    case 178: {
      auto& m = static_cast<CQuoteRplyMsg&>(msg);
      ForEachItem(m, &CQuoteRplyMsg::GetFirstQuoteItem, &CQuoteRplyMsg::GetNextQuoteItem,
                  [&](CQuoteItem& item) { n.Sym(item.Sym); });
      break;
    }
    case 47:
    case 184: {
      auto& m = static_cast<CBookRplyMsg&>(msg);
      n.Syms(m.Sym, m.Underlying);
      break;
    }
    case 69:
      n.Sym(static_cast<CChartRplyMsg&>(msg).Sym);
      break;
    case 35:
      n.Sym(static_cast<CPositionMsg&>(msg).Sym);
      break;
    case 37: {
      auto& m = static_cast<CPositionRplyMsg&>(msg);
      n.Sym(m.Sym);
      ForEachItem(m, &CPositionRplyMsg::GetFirstPositionItem,
                  &CPositionRplyMsg::GetNextPositionItem,
                  [&](CPositionItem& item) { n.Sym(item.Sym); });
      break;
    }
    case 33: {
      auto& m = static_cast<CAckMsg&>(msg);
      n.Sym(m.Sym);
      n.Time(m.Time);
      break;
    }
    case 19:
    case 113:
    case 130:
    case 144:
    case 146:
      n.OrderItem(static_cast<COrderUpdateMsg&>(msg));
      break;
    case 20:
    case 131:
    case 145:
    case 147:
      n.TradeItem(static_cast<CTradeUpdateMsg&>(msg));
      break;
    case 22: {
      auto& m = static_cast<COrderListRplyMsg&>(msg);
      ForEachItem(m, &COrderListRplyMsg::GetFirstOrderUpdateItem,
                  &COrderListRplyMsg::GetNextOrderUpdateItem,
                  [&](COrderUpdateItem& item) { n.OrderItem(item); });
      break;
    }
    case 24: {
      auto& m = static_cast<CTradeListRplyMsg&>(msg);
      n.Sym(m.Sym);
      ForEachItem(m, &CTradeListRplyMsg::GetFirstTradeUpdateItem,
                  &CTradeListRplyMsg::GetNextTradeUpdateItem,
                  [&](CTradeUpdateItem& item) { n.TradeItem(item); });
      break;
    }
    case 25:
      n.Time(static_cast<CLogMsg&>(msg).Time);
      break;
    case 70:
      n.Time(static_cast<CMailMsg&>(msg).Time);
      break;
    case 71:
      n.Time(static_cast<CNewMailMsg&>(msg).Time);
      break;
    case 176:
      n.CommaValue(static_cast<CGeneralMsg&>(msg).Value);
      break;
    case 90:
    case 167:
    case 181:
    case 190:
    case 193:
      n.Sym(static_cast<CAlert2Msg&>(msg).Symbol);
      break;
    case 87:
      n.Sym(static_cast<CEpUpdateMsg&>(msg).Sym);
      break;
    case 186:
      n.Sym(static_cast<CScannerMsg&>(msg).Symbol);
      break;
    case 104:
      ForEachOwned(static_cast<CScannerRplyMsg&>(msg).Items,
                   [&](CScannerItem& item) { n.Sym(item.Symbol); });
      break;
    case 86:
      ForEachOwned(static_cast<CEpListRplyMsg&>(msg).Items,
                   [&](CEpItem& item) { n.Sym(item.Sym); });
      break;
    case 92:
    case 166:
    case 180:
    case 189:
    case 192:
      ForEachOwned(static_cast<CMdxListRply2Msg&>(msg).Items,
                   [&](CMdx2Item& item) { n.Sym(item.Symbol); });
      break;
    case 129:
      ForEachOwned(static_cast<CSymLookupRplyMsg&>(msg).SymItems,
                   [&](CSymItem& item) { n.Sym(item.Sym); });
      break;
    case 174:
      ForEachOwned(static_cast<CSymInfoRplyMsg&>(msg).SymItems,
                   [&](CSymItem& item) { n.Sym(item.Sym); });
      break;
    case 139: {
      auto& m = static_cast<CFuturesSymListRplyMsg&>(msg);
      for (CString& sym : m.Symbols) n.Sym(sym);
      ForEachOwned(m.SymItems, [&](CSymItem& item) { n.Sym(item.Sym); });
      break;
    }
    case 122:
    case 123:
      for (CString& sym : static_cast<CTopTenListMsg&>(msg).SymList) n.Sym(sym);
      break;
    case 76:
      for (CString& key : static_cast<CNewsHeadlineMsg&>(msg).Key) n.Sym(key);
      break;
    case 80:
      n.Sym(static_cast<CNewsHeadlineRplyMsg&>(msg).Key);
      break;
    case 102:
      n.Sym(static_cast<CHtbMaintRplyMsg&>(msg).Sym);
      break;
    case 141:
      ForEachOwned(static_cast<CRiskListRplyMsg&>(msg).RiskItems,
                   [&](CRiskItem& item) { n.Sym(item.Product); });
      break;
    case 64:
    case 194: {
      auto& m = static_cast<CAcctMaintRqstMsg&>(msg);
      n.Time(m.UpdateTime);
      ForEachOwned(m.RiskItems, [&](CRiskItem& item) { n.Sym(item.Product); });
      break;
    }
    case 118:
      ForEachOwned(static_cast<COrderQueryRplyMsg&>(msg).Items,
                   [&](COrderUpdateItem& item) { n.OrderItem(item); });
      break;
    case 120:
      ForEachOwned(static_cast<CTradeQueryRplyMsg&>(msg).Items,
                   [&](CTradeUpdateItem& item) { n.TradeItem(item); });
      break;
    case 157: {
      auto& m = static_cast<CBasketOrderListRplyMsg&>(msg);
      ForEachOwned(m.OrderItems, [&](COrderUpdateItem& item) { n.OrderItem(item); });
      ForEachOwned(m.TradeItems, [&](CTradeUpdateItem& item) { n.TradeItem(item); });
      break;
    }
    case 55: {
      auto& m = static_cast<COrderRecordRplyMsg&>(msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.UpdateTime, m.OrderTime, m.RecCreateTime, m.ReplaceTime, m.OrderRcvdTime,
              m.StartTime, m.EndTime);
      break;
    }
    case 53: {
      auto& m = static_cast<CTradeRecordRplyMsg&>(msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.UpdateTime, m.OrderTime, m.TradeTime, m.RecCreateTime);
      break;
    }
    case 153:
      n.Time(static_cast<CBasketUpdateMsg&>(msg).Time);
      break;
    case 27:
      ForEachOwned(static_cast<CLogListRplyMsg&>(msg).LogItems,
                   [&](CLogItem& item) { n.Time(item.Time); });
      break;
    case 73:
      ForEachOwned(static_cast<CMailListRplyMsg&>(msg).MailItems,
                   [&](CMailItem& item) { n.Time(item.Time); });
      break;
    case 155:
      ForEachOwned(static_cast<CBasketListRplyMsg&>(msg).Items,
                   [&](CBasketItem& item) { n.Time(item.Time); });
      break;
    case 31:
      ForEachOwned(static_cast<CStationListRplyMsg&>(msg).Stations,
                   [&](CStationItem& item) { n.Time(item.LoginTime); });
      break;
    case 49:
      ForEachOwned(static_cast<CAcctRplyMsg&>(msg).Accts,
                   [&](CAcctItem& item) { n.Time(item.UpdateTime); });
      break;
    case 95:
      ForEachOwned(static_cast<CPropDestListRplyMsg&>(msg).PropDests,
                   [&](CPropDestItem& item) { n.Time(item.OrderTime); });
      break;
    default:
      break;
  }
}

}  // namespace

namespace {

// The class's object for a received generic message, which takes over its frame; null for a
// type without a class.
std::unique_ptr<CBaseMsg> MakeTyped(CBaseMsg* generic) {
  const int type = static_cast<int>(generic->MsgType);
  if (type < 1 || type > kMaxFactoryType) return nullptr;
  const Maker make = FactoryTable()[static_cast<std::size_t>(type)];
  if (!make) return nullptr;
  std::unique_ptr<CBaseMsg> msg = make(generic);
  msg->MsgType = generic->MsgType;
  return msg;
}

bool DecodeTyped(CBaseMsg& msg) {
  return msg.MsgType == MsgTypes::ScannerMsg
             ? static_cast<CScannerMsg&>(msg).OrvDecode2(msg.GetRawMsg())
             : msg.OrvDecode(msg.GetRawMsg());
}

// The streams that come a message per tick, whose decoders read only the frame.
bool DecodesOnReader(MsgTypes type) {
  return type == MsgTypes::QuoteMsg || type == MsgTypes::Quote2Msg ||
         type == MsgTypes::BookUpdateMsg;
}

}  // namespace

void CGlobal::DecodeOnReader(std::unique_ptr<CBaseMsg>& msg) {
  if (!msg || msg->Early != CBaseMsg::EarlyDecode::None || !DecodesOnReader(msg->MsgType)) return;
  std::unique_ptr<CBaseMsg> typed;
  try {
    typed = MakeTyped(msg.get());
    if (!typed) return;
    typed->Early =
        DecodeTyped(*typed) ? CBaseMsg::EarlyDecode::Decoded : CBaseMsg::EarlyDecode::Failed;
  } catch (const std::bad_alloc&) {
    // Out of memory halfway: the object that holds the frame now is queued as it is, and the
    // GUI thread's factory makes it again from that frame.
    if (typed) {
      typed->Early = CBaseMsg::EarlyDecode::None;
      msg = std::move(typed);
    }
    return;
  }
  msg = std::move(typed);
}

CBaseMsg* CGlobal::CreateMsgFromBase(CBaseMsg* generic) {
  if (!generic) return generic;
  if (generic->Early != CBaseMsg::EarlyDecode::None) {
    // Made and decoded on its reader's thread: what depends on the session happens here.
    const bool decoded = generic->Early == CBaseMsg::EarlyDecode::Decoded;
    generic->Early = CBaseMsg::EarlyDecode::None;
    if (!decoded) {
      OnDecodeFailure(generic);
    } else {
      ConvertReceived(*generic, *this);
    }
    return generic;
  }
  std::unique_ptr<CBaseMsg> msg = MakeTyped(generic);
  if (!msg) return generic;
  if (!DecodeTyped(*msg)) {
    OnDecodeFailure(generic);
  } else {
    ConvertReceived(*msg, *this);
  }
  return msg.release();
}

void CGlobal::OnDecodeFailure(CBaseMsg* generic) {
  const CString name = ToString(generic ? generic->MsgType : MsgTypes::Unknown);
  if (CString line; m_decodeFailures.Note("Message that does not decode: " + name, line)) {
    WriteLog(line);
  }
  // A flood of them ends the session once: with no session left to end, closing again would
  // only cost the GUI thread an idle pass and the windows' clean-up for every frame.
  if (!m_mainConnection && !m_loggedIn) return;
  CloseMainConnection(LogoutReason::DecodeFailure, -1, true,
                      FormatResText(kTextDecodeFailed, name.GetString()));
}

void CGlobal::ConvertMsgSymbols(CBaseMsg* msg) {
  if (!msg) return;
  const CNotation n(*this, false);
  switch (static_cast<int>(msg->MsgType)) {
    case 14:
    case 96:
    case 177: {
      auto& m = static_cast<CQuoteRqstMsg&>(*msg);
      if (m.MsgType == 177 && (m.SpecialInst & 0x20) == 0) break;
      const std::vector<CString> entries = m.TakeSyms();
      for (const CString& entry : entries) {
        CString t = entry;
        t.Replace('@', '.');
        CString root;
        CString cls;
        if (!CSymbolTests::SplitShareClass(t, root, cls)) {
          root = SplitAtSign(entry).first;
          cls.Empty();
        }
        if (m.MsgType == 177 || !IsForexPair(root, false)) root = ToServerSymbol(root);
        if (cls.IsEmpty()) {
          m.AddSym(root, "");
        } else {
          m.AddSym(SplitAtSign(root).first, cls);
        }
      }
      break;
    }
    case 46:
    case 182:
      n.Sym(static_cast<CBookRqstMsg&>(*msg).Sym);
      break;
    case 68: {
      auto& m = static_cast<CChartRqstMsg&>(*msg);
      n.Object(m.Sym);
      break;
    }
    case 6: {
      auto& m = static_cast<COrderMsg&>(*msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.OrderTime, m.LocateTime, m.OrderRcvdTime, m.OrderSentTime, m.StartTime, m.EndTime);
      break;
    }
    case 2: {
      auto& m = static_cast<CLoginMsg&>(*msg);
      n.Times(m.Time, m.MarketOpenTime, m.MarketCloseTime);
      break;
    }
    case 175:
      n.CommaValue(static_cast<CGeneralMsg&>(*msg).Value);
      break;
    case 128:
      n.Sym(static_cast<CSymLookupRqstMsg&>(*msg).Text);
      break;
    case 79:
      n.Sym(static_cast<CNewsHeadlineRqstMsg&>(*msg).Key);
      break;
    case 56: {
      auto& m = static_cast<CTradeMaintRqstMsg&>(*msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.OrderTime, m.TradeTime, m.RecCreateTime, m.UpdateTime, m.OrderRcvdTime);
      break;
    }
    case 58: {
      auto& m = static_cast<COrderMaintRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Times(m.OrderTime, m.ReplaceTime, m.UpdateTime, m.RecCreateTime, m.OrderRcvdTime);
      break;
    }
    case 23:
      n.Sym(static_cast<CTradeListRqstMsg&>(*msg).Sym);
      break;
    case 36:
      n.Sym(static_cast<CPositionRqstMsg&>(*msg).Sym);
      break;
    case 65:
      n.Sym(static_cast<COpeningPositionMaintRqstMsg&>(*msg).Sym);
      break;
    case 115:
      n.Sym(static_cast<CBulletMaintRqstMsg&>(*msg).Sym);
      break;
    case 111:
      n.Sym(static_cast<CConversionMaintRqstMsg&>(*msg).Sym);
      break;
    case 117: {
      auto& m = static_cast<COrderQueryRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Time(m.Time);
      break;
    }
    case 119: {
      auto& m = static_cast<CTradeQueryRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Time(m.Time);
      break;
    }
    case 93:
      ForEachOwned(static_cast<CPropDestListMaintRqstMsg&>(*msg).PropDests,
                   [&](CPropDestItem& item) { n.Time(item.OrderTime); });
      break;
    case 61: {
      auto& m = static_cast<CAcctMaintRqstMsg&>(*msg);
      n.Time(m.UpdateTime);
      ForEachOwned(m.RiskItems, [&](CRiskItem& item) { n.Sym(item.Product); });
      break;
    }
    case 142:
      ForEachOwned(static_cast<CTradeAllocRqstMsg&>(*msg).Items,
                   [&](CTradeAllocItem& item) { n.Syms(item.Sym, item.Underlying); });
      break;
    case 71:
      n.Time(static_cast<CNewMailMsg&>(*msg).Time);
      break;
    default:
      break;
  }
}
