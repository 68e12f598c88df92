/*
 * Maps message types to C++ classes at compile time. A primary template answers void, and one
 * explicit specialization for each listed type replaces that with a class. Callers read the result
 * through the alias and the flag at the end, so a type's class is settled while compiling and
 * costs nothing at run time. Since several types lead to one class, code that receives such an
 * object needs the message's type to know which kind it holds.
 */
#pragma once
// The class a received message of each type becomes. Several types share a class (the order
// updates of every instrument class are COrderUpdateMsg); a type without a class of its own
// stays the generic message it arrived as. The factory and the dispatch tables of a receiving
// program both read this one map, so a handler for a type always takes the class the factory
// made of it.

#include <type_traits>

#include "utility/MsgEnums.h"

// Naming a class as a template's result needs no more than its declaration, which keeps the
// message headers out of here. Code that creates such a message or reads its members has to
// include that class's own header. A class must be declared here before a line of the table can
// name it.
class CAckMsg;
class CAcctAllocListRplyMsg;
class CAcctMaintRplyMsg;
class CAcctMaintRqstMsg;
class CAcctRplyMsg;
class CAcctRqstMsg;
class CAlert2Msg;
class CBasketListRplyMsg;
class CBasketOrderListRplyMsg;
class CBasketOrderMsg;
class CBasketUpdateMsg;
class CBookRplyMsg;
class CBookUpdateMsg;
class CBulletMaintRplyMsg;
class CChartRplyMsg;
class CChartRqstMsg;
class CCommListRplyMsg;
class CCommMaintRplyMsg;
class CConnectInfoMsg;
class CConversionMaintRplyMsg;
class CEpListRplyMsg;
class CEpMaintRplyMsg;
class CEpUpdateMsg;
class CFuturesSymListRplyMsg;
class CFuturesSymListRqstMsg;
class CGeneralEventMsg;
class CGeneralMsg;
class CHtbMaintRplyMsg;
class CIdentifyMsg;
class CInterestRateMaintRplyMsg;
class CInterestRateRplyMsg;
class CLogListRplyMsg;
class CLogMsg;
class CLoginMsg;
class CLogoutMsg;
class CMailListRplyMsg;
class CMailMsg;
class CMarginTierRplyMsg;
class CMdxListRply2Msg;
class CMdxListRqst2Msg;
class CNewMailMsg;
class CNewsHeadlineMsg;
class CNewsHeadlineRplyMsg;
class CNewsStoryRplyMsg;
class COpeningPositionMaintRplyMsg;
class COrderIdMsg;
class COrderListRplyMsg;
class COrderMaintRplyMsg;
class COrderMsg;
class COrderQueryRplyMsg;
class COrderRecordRplyMsg;
class COrderUpdateMsg;
class CPingMsg;
class CPositionMsg;
class CPositionRplyMsg;
class CPositionRqstMsg;
class CPropDestListRplyMsg;
class CQuote2Msg;
class CQuoteMsg;
class CQuoteRplyMsg;
class CQuoteRqstMsg;
class CQuoteStatusMsg;
class CRegisterMsg;
class CRiskListRplyMsg;
class CRoutingRplyMsg;
class CScannerMsg;
class CScannerRplyMsg;
class CStationConfigMsg;
class CStationListRplyMsg;
class CStationMaintRplyMsg;
class CStationMaintRqstMsg;
class CStatusMsg;
class CSymInfoRplyMsg;
class CSymLookupRplyMsg;
class CTopTenMsg;
class CTopTenRplyMsg;
class CTradeListRplyMsg;
class CTradeMaintRplyMsg;
class CTradeQueryRplyMsg;
class CTradeRecordRplyMsg;
class CTradeUpdateMsg;

// The answer for each type without a line in the table. Leaving a type out is no compile error
// here: it simply yields void, so a new message class takes effect only once its line is added
// below.
template <MsgTypes Type>
struct SReceivedClass {
  using type = void;  // no class of its own
};

// Takes the bare enumerator name and adds the MsgTypes scope itself; the closing semicolon comes
// from the line that uses it. A second line for the same type would define the same specialization
// twice and fail to compile, so a type cannot get two classes. The macro is undefined after the
// table, which keeps the pairs together in this one place.
#define ORV_RECEIVED_CLASS(Type, Class)   \
  template <>                             \
  struct SReceivedClass<MsgTypes::Type> { \
    using type = Class;                   \
  }

// The order of the lines has no effect on the result. In many lines the class is the type's name
// with a C in front, but not in all, so the class has to be read from the line and not derived
// from the type.
ORV_RECEIVED_CLASS(PingMsg, CPingMsg);
ORV_RECEIVED_CLASS(LoginMsg, CLoginMsg);
ORV_RECEIVED_CLASS(RegisterMsg, CRegisterMsg);
ORV_RECEIVED_CLASS(LogoutMsg, CLogoutMsg);
ORV_RECEIVED_CLASS(IdentifyMsg, CIdentifyMsg);
ORV_RECEIVED_CLASS(OrderMsg, COrderMsg);
ORV_RECEIVED_CLASS(QuoteMsg, CQuoteMsg);
ORV_RECEIVED_CLASS(QuoteRqstMsg, CQuoteRqstMsg);
ORV_RECEIVED_CLASS(QuoteRplyMsg, CQuoteRplyMsg);
ORV_RECEIVED_CLASS(QuoteStatusMsg, CQuoteStatusMsg);
ORV_RECEIVED_CLASS(OrderUpdateMsg, COrderUpdateMsg);
ORV_RECEIVED_CLASS(TradeUpdateMsg, CTradeUpdateMsg);
ORV_RECEIVED_CLASS(OrderListRplyMsg, COrderListRplyMsg);
ORV_RECEIVED_CLASS(TradeListRplyMsg, CTradeListRplyMsg);
ORV_RECEIVED_CLASS(LogMsg, CLogMsg);
ORV_RECEIVED_CLASS(LogListRplyMsg, CLogListRplyMsg);
ORV_RECEIVED_CLASS(StationListRplyMsg, CStationListRplyMsg);
ORV_RECEIVED_CLASS(GeneralMsg, CGeneralMsg);
ORV_RECEIVED_CLASS(AckMsg, CAckMsg);
ORV_RECEIVED_CLASS(StatusMsg, CStatusMsg);
ORV_RECEIVED_CLASS(PositionMsg, CPositionMsg);
ORV_RECEIVED_CLASS(PositionRqstMsg, CPositionRqstMsg);
ORV_RECEIVED_CLASS(PositionRplyMsg, CPositionRplyMsg);
ORV_RECEIVED_CLASS(StationMaintRqstMsg, CStationMaintRqstMsg);
ORV_RECEIVED_CLASS(StationMaintRplyMsg, CStationMaintRplyMsg);
// A station update comes as the same class as a station maintenance request, so a handler for it
// takes CStationMaintRqstMsg.
ORV_RECEIVED_CLASS(StationUpdateMsg, CStationMaintRqstMsg);
ORV_RECEIVED_CLASS(BookUpdateMsg, CBookUpdateMsg);
ORV_RECEIVED_CLASS(BookRplyMsg, CBookRplyMsg);
ORV_RECEIVED_CLASS(AcctRqstMsg, CAcctRqstMsg);
ORV_RECEIVED_CLASS(AcctRplyMsg, CAcctRplyMsg);
ORV_RECEIVED_CLASS(RoutingRplyMsg, CRoutingRplyMsg);
ORV_RECEIVED_CLASS(TradeRecordRplyMsg, CTradeRecordRplyMsg);
ORV_RECEIVED_CLASS(TradeMaintRplyMsg, CTradeMaintRplyMsg);
ORV_RECEIVED_CLASS(OrderRecordRplyMsg, COrderRecordRplyMsg);
ORV_RECEIVED_CLASS(OrderMaintRplyMsg, COrderMaintRplyMsg);
ORV_RECEIVED_CLASS(StationConfigMsg, CStationConfigMsg);
ORV_RECEIVED_CLASS(AcctMaintRplyMsg, CAcctMaintRplyMsg);
ORV_RECEIVED_CLASS(OrderIdMsg, COrderIdMsg);
// An account update comes as the account maintenance request class, which the risk update in the
// table's last line uses too.
ORV_RECEIVED_CLASS(AcctUpdateMsg, CAcctMaintRqstMsg);
ORV_RECEIVED_CLASS(OpeningPositionMaintRplyMsg, COpeningPositionMaintRplyMsg);
ORV_RECEIVED_CLASS(ChartRqstMsg, CChartRqstMsg);
ORV_RECEIVED_CLASS(ChartRplyMsg, CChartRplyMsg);
ORV_RECEIVED_CLASS(MailMsg, CMailMsg);
ORV_RECEIVED_CLASS(NewMailMsg, CNewMailMsg);
ORV_RECEIVED_CLASS(MailListRplyMsg, CMailListRplyMsg);
ORV_RECEIVED_CLASS(NewsHeadlineMsg, CNewsHeadlineMsg);
ORV_RECEIVED_CLASS(NewsStoryRplyMsg, CNewsStoryRplyMsg);
ORV_RECEIVED_CLASS(NewsHeadlineRplyMsg, CNewsHeadlineRplyMsg);
ORV_RECEIVED_CLASS(EpListRplyMsg, CEpListRplyMsg);
ORV_RECEIVED_CLASS(EpUpdateMsg, CEpUpdateMsg);
ORV_RECEIVED_CLASS(EpMaintRplyMsg, CEpMaintRplyMsg);
ORV_RECEIVED_CLASS(Alert2Msg, CAlert2Msg);
ORV_RECEIVED_CLASS(MdxListRqst2Msg, CMdxListRqst2Msg);
ORV_RECEIVED_CLASS(MdxListRply2Msg, CMdxListRply2Msg);
ORV_RECEIVED_CLASS(PropDestListRplyMsg, CPropDestListRplyMsg);
ORV_RECEIVED_CLASS(HtbMaintRplyMsg, CHtbMaintRplyMsg);
ORV_RECEIVED_CLASS(ScannerRplyMsg, CScannerRplyMsg);
ORV_RECEIVED_CLASS(ConversionMaintRplyMsg, CConversionMaintRplyMsg);
// COrderUpdateMsg serves five types: the plain, bullet, futures, options and forex order updates.
// A change to that class reaches the handlers of all five.
ORV_RECEIVED_CLASS(BulletOrderUpdateMsg, COrderUpdateMsg);
ORV_RECEIVED_CLASS(BulletMaintRplyMsg, CBulletMaintRplyMsg);
ORV_RECEIVED_CLASS(OrderQueryRplyMsg, COrderQueryRplyMsg);
ORV_RECEIVED_CLASS(TradeQueryRplyMsg, CTradeQueryRplyMsg);
ORV_RECEIVED_CLASS(TopTenRplyMsg, CTopTenRplyMsg);
ORV_RECEIVED_CLASS(TopTenMsg, CTopTenMsg);
ORV_RECEIVED_CLASS(AcctAllocListRplyMsg, CAcctAllocListRplyMsg);
ORV_RECEIVED_CLASS(SymLookupRplyMsg, CSymLookupRplyMsg);
ORV_RECEIVED_CLASS(FuturesOrderUpdateMsg, COrderUpdateMsg);
// CTradeUpdateMsg is shared in the same way by four types: plain, futures, options and forex. The
// table has no bullet counterpart here.
ORV_RECEIVED_CLASS(FuturesTradeUpdateMsg, CTradeUpdateMsg);
ORV_RECEIVED_CLASS(CommListRplyMsg, CCommListRplyMsg);
ORV_RECEIVED_CLASS(CommMaintRplyMsg, CCommMaintRplyMsg);
ORV_RECEIVED_CLASS(FuturesSymListRqstMsg, CFuturesSymListRqstMsg);
ORV_RECEIVED_CLASS(FuturesSymListRplyMsg, CFuturesSymListRplyMsg);
ORV_RECEIVED_CLASS(RiskListRplyMsg, CRiskListRplyMsg);
ORV_RECEIVED_CLASS(GeneralEventMsg, CGeneralEventMsg);
ORV_RECEIVED_CLASS(OptionsOrderUpdateMsg, COrderUpdateMsg);
ORV_RECEIVED_CLASS(OptionsTradeUpdateMsg, CTradeUpdateMsg);
ORV_RECEIVED_CLASS(ForexOrderUpdateMsg, COrderUpdateMsg);
ORV_RECEIVED_CLASS(ForexTradeUpdateMsg, CTradeUpdateMsg);
ORV_RECEIVED_CLASS(InterestRateRplyMsg, CInterestRateRplyMsg);
ORV_RECEIVED_CLASS(InterestRateMaintRplyMsg, CInterestRateMaintRplyMsg);
ORV_RECEIVED_CLASS(BasketOrderMsg, CBasketOrderMsg);
ORV_RECEIVED_CLASS(BasketUpdateMsg, CBasketUpdateMsg);
ORV_RECEIVED_CLASS(BasketListRplyMsg, CBasketListRplyMsg);
ORV_RECEIVED_CLASS(BasketOrderListRplyMsg, CBasketOrderListRplyMsg);
ORV_RECEIVED_CLASS(ConnectInfoMsg, CConnectInfoMsg);
// The Nasdaq, Bovespa, TMX and Arca list replies share CMdxListRply2Msg with MdxListRply2Msg, and
// the four matching alerts share CAlert2Msg with Alert2Msg.
ORV_RECEIVED_CLASS(NasdaqMdxListRplyMsg, CMdxListRply2Msg);
ORV_RECEIVED_CLASS(NasdaqAlertMsg, CAlert2Msg);
ORV_RECEIVED_CLASS(MarginTierRplyMsg, CMarginTierRplyMsg);
// The one line that uses CSymInfoRplyMsg; the type's own name gives no hint of the class.
ORV_RECEIVED_CLASS(LeveragedEtfMsg, CSymInfoRplyMsg);
// Request and reply both become the general message, so the class does not tell the two directions
// apart; the type does.
ORV_RECEIVED_CLASS(EtbInfoRqstMsg, CGeneralMsg);
ORV_RECEIVED_CLASS(EtbInfoRplyMsg, CGeneralMsg);
// Despite the type's name this is a quote reply and not a book reply: a handler written for
// CBookRplyMsg would not fit.
ORV_RECEIVED_CLASS(BookOfBrokersRplyMsg, CQuoteRplyMsg);
ORV_RECEIVED_CLASS(BovespaMdxListRplyMsg, CMdxListRply2Msg);
ORV_RECEIVED_CLASS(BovespaAlertMsg, CAlert2Msg);
// A snapshot update takes the class of the full book reply, not CBookUpdateMsg, so its handler has
// the reply's signature.
ORV_RECEIVED_CLASS(BookSnapUpdateMsg, CBookRplyMsg);
ORV_RECEIVED_CLASS(Quote2Msg, CQuote2Msg);
ORV_RECEIVED_CLASS(ScannerMsg, CScannerMsg);
// As with the book snapshot, the level 2 quote snapshot takes the reply class and not that of a
// single quote.
ORV_RECEIVED_CLASS(L2QuoteSnapUpdateMsg, CQuoteRplyMsg);
ORV_RECEIVED_CLASS(TmxMdxListRplyMsg, CMdxListRply2Msg);
ORV_RECEIVED_CLASS(TmxAlertMsg, CAlert2Msg);
ORV_RECEIVED_CLASS(ArcaMdxListRplyMsg, CMdxListRply2Msg);
ORV_RECEIVED_CLASS(ArcaAlertMsg, CAlert2Msg);
ORV_RECEIVED_CLASS(RiskUpdateMsg, CAcctMaintRqstMsg);

#undef ORV_RECEIVED_CLASS

// The class of a received message of `Type`; void when it has none.
template <MsgTypes Type>
using ReceivedClass = typename SReceivedClass<Type>::type;

// Tells whether a type has a class before code tries to create one or cast to it, which void would
// not allow. It is true for PingMsg and false for a type without a line above. The test works on
// classes that are merely declared, so it needs no message header.
template <MsgTypes Type>
inline constexpr bool kHasReceivedClass = !std::is_void_v<ReceivedClass<Type>>;
