// The central object's message factory and the two notations of symbols and times: every
// received frame becomes the typed message of its type here, with its symbols and times turned
// into what the user sees; every message sent to a server has them turned back first.

#include <array>
#include <functional>
#include <new>
#include <typeinfo>

#include "manager/core/session/Global.h"
#include "msglib/ReceivedMsgClass.h"
#include "msglib/ReceivedMsgFactory.h"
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
#include "socketlib/SocketThread.h"
#include "utility/DateTimeText.h"
#include "utility/EnumNames.h"

namespace {

constexpr UINT kTextDecodeFailed = 6633;
// The reason a quote connection is dropped for a frame that does not decode.
constexpr int kQuoteRemovedUndecodable = 8;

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
  bool IsForexPair(const CString& sym) const { return m_global.IsForexPair(sym, false); }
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

// --- The received types' conversions, one row a type

// A received message of one type, its class the one the factory makes of that type, turned into
// what the user sees.
using ConvertReceivedFn = void (*)(CBaseMsg&, const CNotation&);

struct SConversionRow {
  MsgTypes type;
  ConvertReceivedFn convert;
  // Order and trade records have their maturity trimmed even when the notation changes nothing.
  bool trimsMaturity = false;
};

template <MsgTypes Type, auto Fn>
constexpr SConversionRow Converted() {
  static_assert(kHasReceivedClass<Type>, "a converted type has a class");
  return {Type,
          [](CBaseMsg& msg, const CNotation& n) { Fn(static_cast<ReceivedClass<Type>&>(msg), n); }};
}

// The symbol fields of the type's class.
template <MsgTypes Type, auto... Fields>
constexpr SConversionRow SymFields() {
  return Converted<Type,
                   [](ReceivedClass<Type>& m, const CNotation& n) { (n.Sym(m.*Fields), ...); }>();
}

// The time fields of the type's class.
template <MsgTypes Type, auto... Fields>
constexpr SConversionRow TimeFields() {
  return Converted<Type,
                   [](ReceivedClass<Type>& m, const CNotation& n) { (n.Time(m.*Fields), ...); }>();
}

// One symbol field of each record the message owns.
template <MsgTypes Type, auto Items, auto Field>
constexpr SConversionRow EachOwnedSym() {
  return Converted<Type, [](ReceivedClass<Type>& m, const CNotation& n) {
    ForEachOwned(m.*Items, [&](auto& item) { n.Sym(item.*Field); });
  }>();
}

// One time field of each record the message owns.
template <MsgTypes Type, auto Items, auto Field>
constexpr SConversionRow EachOwnedTime() {
  return Converted<Type, [](ReceivedClass<Type>& m, const CNotation& n) {
    ForEachOwned(m.*Items, [&](auto& item) { n.Time(item.*Field); });
  }>();
}

constexpr SConversionRow Trimming(SConversionRow row) {
  row.trimsMaturity = true;
  return row;
}

template <MsgTypes Type>
constexpr SConversionRow OrderUpdate() {
  return Trimming(
      Converted<Type, [](COrderUpdateMsg& m, const CNotation& n) { n.OrderItem(m); }>());
}

template <MsgTypes Type>
constexpr SConversionRow TradeUpdate() {
  return Trimming(
      Converted<Type, [](CTradeUpdateMsg& m, const CNotation& n) { n.TradeItem(m); }>());
}

void ConvertLogin(CLoginMsg& m, const CNotation& n) {
  n.Times(m.Time, m.MarketOpenTime, m.MarketCloseTime);
}

void ConvertOrder(COrderMsg& m, const CNotation& n) {
  n.Syms(m.Sym, m.Underlying);
  n.Times(m.OrderTime, m.LocateTime, m.OrderRcvdTime, m.OrderSentTime, m.StartTime, m.EndTime);
}

void ConvertQuote(CQuoteMsg& m, const CNotation& n) {
  if (m.Instrument == 'X') return;
  n.Object(m.Object);
  n.Sym(m.Sym);
  if (m.KeyHashes.taken) m.TakeKeyHashes();
}

void ConvertQuote2(CQuote2Msg& m, const CNotation& n) {
  if (m.Instrument == 'X') return;
  n.Object(m.Object);
  n.Sym(m.Sym);
}

void ConvertBookUpdate(CBookUpdateMsg& m, const CNotation& n) {
  n.Object(m.Object);
  n.Sym(m.Symbol);
}

void ConvertQuoteReply(CQuoteRplyMsg& m, const CNotation& n) {
  n.Sym(m.Underlying);
  ForEachItem(m, &CQuoteRplyMsg::GetFirstQuoteItem, &CQuoteRplyMsg::GetNextQuoteItem,
              [&](CQuoteItem& item) {
                if (!n.IsForexPair(item.Sym)) n.Sym(item.Sym);
                n.Sym(item.Underlying);
              });
}

void ConvertBrokersReply(CQuoteRplyMsg& m, const CNotation& n) {
  ForEachItem(m, &CQuoteRplyMsg::GetFirstQuoteItem, &CQuoteRplyMsg::GetNextQuoteItem,
              [&](CQuoteItem& item) { n.Sym(item.Sym); });
}

void ConvertPositionReply(CPositionRplyMsg& m, const CNotation& n) {
  n.Sym(m.Sym);
  ForEachItem(m, &CPositionRplyMsg::GetFirstPositionItem, &CPositionRplyMsg::GetNextPositionItem,
              [&](CPositionItem& item) { n.Sym(item.Sym); });
}

void ConvertAck(CAckMsg& m, const CNotation& n) {
  n.Sym(m.Sym);
  n.Time(m.Time);
}

void ConvertOrderList(COrderListRplyMsg& m, const CNotation& n) {
  ForEachItem(m, &COrderListRplyMsg::GetFirstOrderUpdateItem,
              &COrderListRplyMsg::GetNextOrderUpdateItem,
              [&](COrderUpdateItem& item) { n.OrderItem(item); });
}

void ConvertTradeList(CTradeListRplyMsg& m, const CNotation& n) {
  n.Sym(m.Sym);
  ForEachItem(m, &CTradeListRplyMsg::GetFirstTradeUpdateItem,
              &CTradeListRplyMsg::GetNextTradeUpdateItem,
              [&](CTradeUpdateItem& item) { n.TradeItem(item); });
}

void ConvertEtbReply(CGeneralMsg& m, const CNotation& n) { n.CommaValue(m.Value); }

void ConvertFuturesSymbols(CFuturesSymListRplyMsg& m, const CNotation& n) {
  for (CString& sym : m.Symbols) n.Sym(sym);
  ForEachOwned(m.SymItems, [&](CSymItem& item) { n.Sym(item.Sym); });
}

void ConvertTopTen(CTopTenListMsg& m, const CNotation& n) {
  for (CString& sym : m.SymList) n.Sym(sym);
}

void ConvertHeadline(CNewsHeadlineMsg& m, const CNotation& n) {
  for (CString& key : m.Key) n.Sym(key);
}

void ConvertAcctUpdate(CAcctMaintRqstMsg& m, const CNotation& n) {
  n.Time(m.UpdateTime);
  ForEachOwned(m.RiskItems, [&](CRiskItem& item) { n.Sym(item.Product); });
}

void ConvertOrderQuery(COrderQueryRplyMsg& m, const CNotation& n) {
  ForEachOwned(m.Items, [&](COrderUpdateItem& item) { n.OrderItem(item); });
}

void ConvertTradeQuery(CTradeQueryRplyMsg& m, const CNotation& n) {
  ForEachOwned(m.Items, [&](CTradeUpdateItem& item) { n.TradeItem(item); });
}

void ConvertBasketOrders(CBasketOrderListRplyMsg& m, const CNotation& n) {
  ForEachOwned(m.OrderItems, [&](COrderUpdateItem& item) { n.OrderItem(item); });
  ForEachOwned(m.TradeItems, [&](CTradeUpdateItem& item) { n.TradeItem(item); });
}

void ConvertOrderRecord(COrderRecordRplyMsg& m, const CNotation& n) {
  n.Syms(m.Sym, m.Underlying);
  n.Times(m.UpdateTime, m.OrderTime, m.RecCreateTime, m.ReplaceTime, m.OrderRcvdTime, m.StartTime,
          m.EndTime);
}

void ConvertTradeRecord(CTradeRecordRplyMsg& m, const CNotation& n) {
  n.Syms(m.Sym, m.Underlying);
  n.Times(m.UpdateTime, m.OrderTime, m.TradeTime, m.RecCreateTime);
}

using CT = MsgTypes;

constexpr SConversionRow kConversionRows[] = {
    Converted<CT::LoginMsg, ConvertLogin>(),
    Converted<CT::OrderMsg, ConvertOrder>(),
    Converted<CT::QuoteMsg, ConvertQuote>(),
    Converted<CT::Quote2Msg, ConvertQuote2>(),
    Converted<CT::BookUpdateMsg, ConvertBookUpdate>(),
    Converted<CT::QuoteRplyMsg, ConvertQuoteReply>(),
    Converted<CT::L2QuoteSnapUpdateMsg, ConvertQuoteReply>(),
    Converted<CT::BookOfBrokersRplyMsg, ConvertBrokersReply>(),
    SymFields<CT::BookRplyMsg, &CBookRplyMsg::Sym, &CBookRplyMsg::Underlying>(),
    SymFields<CT::BookSnapUpdateMsg, &CBookRplyMsg::Sym, &CBookRplyMsg::Underlying>(),
    SymFields<CT::ChartRplyMsg, &CChartRplyMsg::Sym>(),
    SymFields<CT::PositionMsg, &CPositionMsg::Sym>(),
    Converted<CT::PositionRplyMsg, ConvertPositionReply>(),
    Converted<CT::AckMsg, ConvertAck>(),
    OrderUpdate<CT::OrderUpdateMsg>(),
    OrderUpdate<CT::BulletOrderUpdateMsg>(),
    OrderUpdate<CT::FuturesOrderUpdateMsg>(),
    OrderUpdate<CT::OptionsOrderUpdateMsg>(),
    OrderUpdate<CT::ForexOrderUpdateMsg>(),
    TradeUpdate<CT::TradeUpdateMsg>(),
    TradeUpdate<CT::FuturesTradeUpdateMsg>(),
    TradeUpdate<CT::OptionsTradeUpdateMsg>(),
    TradeUpdate<CT::ForexTradeUpdateMsg>(),
    Trimming(Converted<CT::OrderListRplyMsg, ConvertOrderList>()),
    Trimming(Converted<CT::TradeListRplyMsg, ConvertTradeList>()),
    TimeFields<CT::LogMsg, &CLogMsg::Time>(),
    TimeFields<CT::MailMsg, &CMailMsg::Time>(),
    TimeFields<CT::NewMailMsg, &CNewMailMsg::Time>(),
    Converted<CT::EtbInfoRplyMsg, ConvertEtbReply>(),
    SymFields<CT::Alert2Msg, &CAlert2Msg::Symbol>(),
    SymFields<CT::NasdaqAlertMsg, &CAlert2Msg::Symbol>(),
    SymFields<CT::BovespaAlertMsg, &CAlert2Msg::Symbol>(),
    SymFields<CT::TmxAlertMsg, &CAlert2Msg::Symbol>(),
    SymFields<CT::ArcaAlertMsg, &CAlert2Msg::Symbol>(),
    SymFields<CT::EpUpdateMsg, &CEpUpdateMsg::Sym>(),
    SymFields<CT::ScannerMsg, &CScannerMsg::Symbol>(),
    EachOwnedSym<CT::ScannerRplyMsg, &CScannerRplyMsg::Items, &CScannerItem::Symbol>(),
    EachOwnedSym<CT::EpListRplyMsg, &CEpListRplyMsg::Items, &CEpItem::Sym>(),
    EachOwnedSym<CT::MdxListRply2Msg, &CMdxListRply2Msg::Items, &CMdx2Item::Symbol>(),
    EachOwnedSym<CT::NasdaqMdxListRplyMsg, &CMdxListRply2Msg::Items, &CMdx2Item::Symbol>(),
    EachOwnedSym<CT::BovespaMdxListRplyMsg, &CMdxListRply2Msg::Items, &CMdx2Item::Symbol>(),
    EachOwnedSym<CT::TmxMdxListRplyMsg, &CMdxListRply2Msg::Items, &CMdx2Item::Symbol>(),
    EachOwnedSym<CT::ArcaMdxListRplyMsg, &CMdxListRply2Msg::Items, &CMdx2Item::Symbol>(),
    EachOwnedSym<CT::SymLookupRplyMsg, &CSymLookupRplyMsg::SymItems, &CSymItem::Sym>(),
    EachOwnedSym<CT::LeveragedEtfMsg, &CSymInfoRplyMsg::SymItems, &CSymItem::Sym>(),
    Converted<CT::FuturesSymListRplyMsg, ConvertFuturesSymbols>(),
    Converted<CT::TopTenRplyMsg, ConvertTopTen>(),
    Converted<CT::TopTenMsg, ConvertTopTen>(),
    Converted<CT::NewsHeadlineMsg, ConvertHeadline>(),
    SymFields<CT::NewsHeadlineRplyMsg, &CNewsHeadlineRplyMsg::Key>(),
    SymFields<CT::HtbMaintRplyMsg, &CHtbMaintRplyMsg::Sym>(),
    EachOwnedSym<CT::RiskListRplyMsg, &CRiskListRplyMsg::RiskItems, &CRiskItem::Product>(),
    Converted<CT::AcctUpdateMsg, ConvertAcctUpdate>(),
    Converted<CT::RiskUpdateMsg, ConvertAcctUpdate>(),
    Converted<CT::OrderQueryRplyMsg, ConvertOrderQuery>(),
    Converted<CT::TradeQueryRplyMsg, ConvertTradeQuery>(),
    Converted<CT::BasketOrderListRplyMsg, ConvertBasketOrders>(),
    Converted<CT::OrderRecordRplyMsg, ConvertOrderRecord>(),
    Converted<CT::TradeRecordRplyMsg, ConvertTradeRecord>(),
    TimeFields<CT::BasketUpdateMsg, &CBasketUpdateMsg::Time>(),
    EachOwnedTime<CT::LogListRplyMsg, &CLogListRplyMsg::LogItems, &CLogItem::Time>(),
    EachOwnedTime<CT::MailListRplyMsg, &CMailListRplyMsg::MailItems, &CMailItem::Time>(),
    EachOwnedTime<CT::BasketListRplyMsg, &CBasketListRplyMsg::Items, &CBasketItem::Time>(),
    EachOwnedTime<CT::StationListRplyMsg, &CStationListRplyMsg::Stations,
                  &CStationItem::LoginTime>(),
    EachOwnedTime<CT::AcctRplyMsg, &CAcctRplyMsg::Accts, &CAcctItem::UpdateTime>(),
    EachOwnedTime<CT::PropDestListRplyMsg, &CPropDestListRplyMsg::PropDests,
                  &CPropDestItem::OrderTime>(),
};

using ConversionTable = std::array<SConversionRow, MsgTypesNs::kHighest + 1>;

constexpr ConversionTable MakeConversionTable() {
  ConversionTable table{};
  for (const SConversionRow& row : kConversionRows) table[static_cast<std::size_t>(row.type)] = row;
  return table;
}

constexpr ConversionTable kConversions = MakeConversionTable();

void ConvertReceived(CBaseMsg& msg, const CGlobal& global) {
  if (msg.MsgType == MsgTypes::QuoteRplyMsg || msg.MsgType == MsgTypes::L2QuoteSnapUpdateMsg) {
    // An option's record carries the option market letter its quote stream is keyed by.
    ForEachItem(static_cast<CQuoteRplyMsg&>(msg), &CQuoteRplyMsg::GetFirstQuoteItem,
                &CQuoteRplyMsg::GetNextQuoteItem, [](CQuoteItem& item) {
                  if (item.Instrument == 'O') item.MarketLetter = 'O';
                });
  }
  if (msg.MsgType < 0 || msg.MsgType > MsgTypesNs::kHighest) return;
  const SConversionRow& row = kConversions[static_cast<std::size_t>(msg.MsgType)];
  if (!row.convert) return;
  const CNotation n(global, true);
  // The busy quote stream of a station without a home market passes untouched.
  if (n.ChangesNothing() && !row.trimsMaturity) return;
  row.convert(msg, n);
}

}  // namespace

namespace {

// The class's object for a received generic message, which takes over its frame; null for a
// type without a class.
std::unique_ptr<CBaseMsg> MakeTyped(CBaseMsg* generic) { return MakeReceivedMsg(generic); }

bool DecodeTyped(CBaseMsg& msg) {
  return msg.MsgType == MsgTypes::ScannerMsg ? static_cast<CScannerMsg&>(msg).OrvDecode2()
                                             : msg.OrvDecode();
}

// The streams that come a message per tick, and order updates, whose decoders read only the
// frame: the drain knows what each is early and looks up its record ahead.
bool DecodesOnReader(MsgTypes type) {
  return type == MsgTypes::QuoteMsg || type == MsgTypes::Quote2Msg ||
         type == MsgTypes::BookUpdateMsg || CBaseCache::OrderUpdateClass(type) != 0;
}

// Decodes a message made its class on its reader's thread, and hashes a quote's look-up texts
// there, off the GUI thread. Out of memory halfway, it is left undecoded: the GUI thread's
// factory makes it again from the frame it holds.
void DecodeEarly(CBaseMsg& msg) {
  try {
    // A quote is the quote class (ReceivedClass), which no class derives from.
    const bool ok = msg.MsgType == MsgTypes::QuoteMsg
                        ? static_cast<CQuoteMsg&>(msg).OrvDecodeTakingKeyHashes()
                        : DecodeTyped(msg);
    msg.Early = ok ? CBaseMsg::EarlyDecode::Decoded : CBaseMsg::EarlyDecode::Failed;
  } catch (const std::bad_alloc&) {
    msg.Early = CBaseMsg::EarlyDecode::None;
  }
}

}  // namespace

CBaseMsg* CGlobal::MakeOnReader(int msgType) {
  // By far the most frequent frame. The quote is made as the factory makes it from a generic
  // message, which takes no fields from one that has none: its frame then goes in as into
  // that generic message, without the generic message, its conversion or a second copy of the
  // object name.
  if (msgType == static_cast<int>(MsgTypes::QuoteMsg)) {
    return new ReceivedClass<MsgTypes::QuoteMsg>(nullptr);
  }
  // So is an order update, of whichever instrument class: one class reads them all and keeps the
  // frame's type. A generic message in between would only be built, copied over and freed.
  if (msgType >= 0 && msgType <= MsgTypesNs::kHighest &&
      CBaseCache::OrderUpdateClass(static_cast<MsgTypes>(msgType)) != 0) {
    return new ReceivedClass<MsgTypes::OrderUpdateMsg>(nullptr);
  }
  return nullptr;
}

std::unique_ptr<CBaseMsg> CGlobal::NewOnReader(int msgType) {
  return std::unique_ptr<CBaseMsg>(MakeOnReader(msgType));
}

namespace {

// Every message but the quote made its class on its reader: out of line, so that the quote's
// way through DecodeOnReader keeps no registers for it.
[[gnu::noinline]] void DecodeOtherOnReader(std::unique_ptr<CBaseMsg>& msg,
                                           const std::type_info& type) {
  if (!DecodesOnReader(msg->MsgType)) return;
  if (type == typeid(CBaseMsg)) {
    std::unique_ptr<CBaseMsg> typed;
    try {
      typed = MakeTyped(msg.get());
    } catch (const std::bad_alloc&) {
      return;
    }
    if (!typed) return;
    msg = std::move(typed);
  }
  DecodeEarly(*msg);
}

}  // namespace

void CGlobal::DecodeOnReader(std::unique_ptr<CBaseMsg>& msg) {
  if (!msg || msg->Early != CBaseMsg::EarlyDecode::None) return;
  // A message its connection made its class already (NewOnReader) is decoded where it is. The
  // quote, by far the most frequent, is tested for first. type_info compares equal types by
  // address, and unequal ones by their names.
  const CBaseMsg& held = *msg;
  const std::type_info& type = typeid(held);
  if (msg->MsgType == MsgTypes::QuoteMsg && type == typeid(ReceivedClass<MsgTypes::QuoteMsg>)) {
    DecodeEarly(*msg);
    return;
  }
  DecodeOtherOnReader(msg, type);
}

CBaseMsg* CGlobal::CreateMsgFromBase(CBaseMsg* generic, bool* decoded) {
  if (decoded) *decoded = true;
  if (!generic) return generic;
  if (generic->Early != CBaseMsg::EarlyDecode::None) {
    // Made and decoded on its reader's thread: what depends on the session happens here.
    const bool ok = generic->Early == CBaseMsg::EarlyDecode::Decoded;
    generic->Early = CBaseMsg::EarlyDecode::None;
    if (ok) ConvertReceived(*generic, *this);
    if (decoded) *decoded = ok;
    return generic;
  }
  std::unique_ptr<CBaseMsg> msg = MakeTyped(generic);
  if (!msg) return generic;
  const bool ok = DecodeTyped(*msg);
  if (ok) ConvertReceived(*msg, *this);
  if (decoded) *decoded = ok;
  return msg.release();
}

void CGlobal::OnUndecodableMsg(MsgTypes type, void* connection) {
  const CString name = ToString(type);
  auto note = [this](const CString& text) {
    // A flood of them leaves a line now and then, not one each.
    if (CString line; m_decodeFailures.Note(text, line)) WriteLog(line);
  };
  if (connection && connection == m_mainConnection.get()) {
    note("Message that does not decode: " + name);
    CloseMainConnection(LogoutReason::DecodeFailure, -1, true,
                        FormatResText(kTextDecodeFailed, name.GetString()));
    return;
  }
  if (IsQuoteConnection(connection)) {
    auto* quote = static_cast<CSocketThread*>(connection);
    CString line;
    line.Format("Message that does not decode: %s from QCS(%s:%d)", name.GetString(),
                quote->GetPeerHost().GetString(), quote->GetPeerPort());
    note(line);
    RemoveQuoteConnection(quote, kQuoteRemovedUndecodable);
    return;
  }
  // A local program or a feed bridge: its frame goes, the session stays.
  note("Message that does not decode from a local program: " + name);
}

void CGlobal::ConvertMsgSymbols(CBaseMsg* msg) {
  if (!msg) return;
  const CNotation n(*this, false);
  switch (msg->MsgType) {
    case MsgTypes::QuoteRqstMsg:
    case MsgTypes::TimeSalesRqstMsg:
    case MsgTypes::BookOfBrokersRqstMsg: {
      auto& m = static_cast<CQuoteRqstMsg&>(*msg);
      if (m.MsgType == MsgTypes::BookOfBrokersRqstMsg && (m.SpecialInst & 0x20) == 0) break;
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
        if (m.MsgType == MsgTypes::BookOfBrokersRqstMsg || !IsForexPair(root, false))
          root = ToServerSymbol(root);
        if (cls.IsEmpty()) {
          m.AddSym(root, "");
        } else {
          m.AddSym(SplitAtSign(root).first, cls);
        }
      }
      break;
    }
    case MsgTypes::BookRqstMsg:
    case MsgTypes::BookSnapRqstMsg:
      n.Sym(static_cast<CBookRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::ChartRqstMsg: {
      auto& m = static_cast<CChartRqstMsg&>(*msg);
      n.Object(m.Sym);
      break;
    }
    case MsgTypes::OrderMsg: {
      auto& m = static_cast<COrderMsg&>(*msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.OrderTime, m.LocateTime, m.OrderRcvdTime, m.OrderSentTime, m.StartTime, m.EndTime);
      break;
    }
    case MsgTypes::LoginMsg: {
      auto& m = static_cast<CLoginMsg&>(*msg);
      n.Times(m.Time, m.MarketOpenTime, m.MarketCloseTime);
      break;
    }
    case MsgTypes::EtbInfoRqstMsg:
      n.CommaValue(static_cast<CGeneralMsg&>(*msg).Value);
      break;
    case MsgTypes::SymLookupRqstMsg:
      n.Sym(static_cast<CSymLookupRqstMsg&>(*msg).Text);
      break;
    case MsgTypes::NewsHeadlineRqstMsg:
      n.Sym(static_cast<CNewsHeadlineRqstMsg&>(*msg).Key);
      break;
    case MsgTypes::TradeMaintRqstMsg: {
      auto& m = static_cast<CTradeMaintRqstMsg&>(*msg);
      n.Syms(m.Sym, m.Underlying);
      n.Times(m.OrderTime, m.TradeTime, m.RecCreateTime, m.UpdateTime, m.OrderRcvdTime);
      break;
    }
    case MsgTypes::OrderMaintRqstMsg: {
      auto& m = static_cast<COrderMaintRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Times(m.OrderTime, m.ReplaceTime, m.UpdateTime, m.RecCreateTime, m.OrderRcvdTime);
      break;
    }
    case MsgTypes::TradeListRqstMsg:
      n.Sym(static_cast<CTradeListRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::PositionRqstMsg:
      n.Sym(static_cast<CPositionRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::OpeningPositionMaintRqstMsg:
      n.Sym(static_cast<COpeningPositionMaintRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::BulletMaintRqstMsg:
      n.Sym(static_cast<CBulletMaintRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::ConversionMaintRqstMsg:
      n.Sym(static_cast<CConversionMaintRqstMsg&>(*msg).Sym);
      break;
    case MsgTypes::OrderQueryRqstMsg: {
      auto& m = static_cast<COrderQueryRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Time(m.Time);
      break;
    }
    case MsgTypes::TradeQueryRqstMsg: {
      auto& m = static_cast<CTradeQueryRqstMsg&>(*msg);
      n.Sym(m.Sym);
      n.Time(m.Time);
      break;
    }
    case MsgTypes::PropDestListMaintRqstMsg:
      ForEachOwned(static_cast<CPropDestListMaintRqstMsg&>(*msg).PropDests,
                   [&](CPropDestItem& item) { n.Time(item.OrderTime); });
      break;
    case MsgTypes::AcctMaintRqstMsg: {
      auto& m = static_cast<CAcctMaintRqstMsg&>(*msg);
      n.Time(m.UpdateTime);
      ForEachOwned(m.RiskItems, [&](CRiskItem& item) { n.Sym(item.Product); });
      break;
    }
    case MsgTypes::TradeAllocRqstMsg:
      ForEachOwned(static_cast<CTradeAllocRqstMsg&>(*msg).Items,
                   [&](CTradeAllocItem& item) { n.Syms(item.Sym, item.Underlying); });
      break;
    case MsgTypes::NewMailMsg:
      n.Time(static_cast<CNewMailMsg&>(*msg).Time);
      break;
    default:
      break;
  }
}
