// What the central object answers the client data cache: the session's state, the send paths
// and the services the cache uses; and the hand-over of pushed market data to its registries.

#include "manager/core/session/Global.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

void CGlobal::StampFromMainConnection(CBaseMsg& msg) {
  if (m_mainConnection) m_mainConnection->SetSourceInfo(&msg);
}

bool CGlobal::SendToServer(CBaseMsg& msg) { return SendToServer(&msg); }

bool CGlobal::SendToQuoteServer(CBaseMsg& msg, const CString& object, CBaseFrame* requester, bool) {
  // A window is named on the wire by its number; without one the request is the main frame's.
  return SendToQuoteServer(&msg, object, FrameHub.RequesterWireId(requester), true);
}

void CGlobal::ForwardLocalRequest(CBaseMsg& msg, CMsgSubscriber* connection) {
  auto* client = dynamic_cast<CDataSocket*>(connection);
  if (!m_mainFrame || !client || msg.MsgType != MsgTypes::QuoteRqstMsg) return;
  FrameHub.ForwardLocalRequest(static_cast<CQuoteRqstMsg&>(msg), client);
}

CBaseFrame* CGlobal::GetMainFrame() { return FrameHub.MainFrame(); }

CUpdateTarget* CGlobal::GetMainUpdateTarget() { return FrameHub.MainUpdateTarget(); }

void CGlobal::SendQuoteRequest(CQuoteRqstMsg& msg, CBaseFrame* requester) {
  FrameHub.SendQuoteRequest(msg, requester, false, false);
}

void CGlobal::SendBookRequest(CBookRqstMsg& msg, CBaseFrame* requester) {
  FrameHub.SendBookRequest(msg, requester);
}

void CGlobal::SendBookSnapRequest(CBookRqstMsg& msg, CBaseFrame* requester) {
  FrameHub.SendBookSnapRequest(msg, requester);
}

void CGlobal::SendRegistration(CRegisterMsg& msg, CBaseFrame* requester) {
  FrameHub.SendRegistration(&msg, requester);
}

void CGlobal::BroadcastQuoteRecordsUpdated() { FrameHub.BroadcastQuoteRecordsUpdated(); }

void CGlobal::BroadcastQuoteRecordsRemoved() { FrameHub.BroadcastQuoteRecordsRemoved(); }

void CGlobal::NotifySpreadChanged(CSpreadInfo& spread) { FrameHub.NotifySpreadChanged(spread); }

CString CGlobal::JoinShareClass(const CString& sym, char shareClass) const {
  return CSymbolTests::JoinShareClass(sym, shareClass, false);
}

void CGlobal::SplitShareClass(const CString& sym, CString& root, CString& shareClass) const {
  CSymbolTests::SplitShareClass(sym, root, shareClass);
}

char CGlobal::GetSymbolInstrument(const CString& sym, char instrument) const {
  return GetInstrumentType(sym, instrument);
}

CString CGlobal::GetFuturesRoot(const CString& sym) const {
  CString root;
  return CSymbolTests::GetFuturesRoot(sym, root) ? root : CString();
}

bool CGlobal::IsFuturesSpreadSymbol(const CString& sym) const {
  return ::IsFuturesSpreadSymbol(sym);
}

CString CGlobal::ExchangeCodeToName(int code, char instrument) const {
  return CCodeTexts::ExchangeCodeToName(code, instrument);
}

CString CGlobal::MonthName(int month) const { return CCodeTexts::MonthName(month); }

CString CGlobal::FuturesMonthCodeToText(char code) const {
  return CCodeTexts::FuturesMonthCodeToText(code);
}

bool CGlobal::IsValidDateText(const CString& date) const {
  return CSymbolTests::IsValidDateText(date);
}

bool CGlobal::PassesStationFilter(const CString& station) const {
  return CSymbolTests::PassesStationFilter(station);
}

bool CGlobal::OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg) const {
  return ::OrderMatchesMsg(order, msg);
}

CString CGlobal::GetDestRealDest(const CString& dest, char instrument) const {
  return CDestServices::GetDestRealDest(dest, instrument);
}

CString CGlobal::NormalizeCurrency(const CString& currency) const {
  return CCodeTexts::NormalizeCurrency(currency);
}

CString CGlobal::FormatCurrencyPair(const CString& from, const CString& to) const {
  return CCodeTexts::FormatCurrencyPair(from, to);
}

CString CGlobal::FormatNumberGrouped(double value, int minDecimals, int maxDecimals,
                                     bool group) const {
  return CFormatting::FormatNumberGrouped(value, minDecimals, maxDecimals, group);
}

void CGlobal::OrderUpdateMsgToItem(COrderUpdateItem& to, const COrderUpdateMsg& from) const {
  ::OrderUpdateMsgToItem(&to, &from);
}

void CGlobal::TradeUpdateMsgToItem(CTradeUpdateItem& to, const CTradeUpdateMsg& from) const {
  CMsgConversions::TradeUpdateMsgToItem(&to, &from);
}

void CGlobal::OrderMsgToItem(COrderUpdateItem& to, const COrderMsg& from) const {
  CMsgConversions::OrderMsgToItem(&to, &from);
}

void CGlobal::LogMsgToItem(CLogItem& to, const CLogMsg& from) const {
  CMsgConversions::LogMsgToItem(&to, &from);
}

// The cache warns of what the servers' data brought about: as any window a server's message opens.
void CGlobal::ShowWarning(const CString& text) {
  ShowServerMessage(text, GetAppTitle(), MB_OK | MB_ICONWARNING);
}

void CGlobal::DistributeToSubscribers(CBaseMsg* msg, void* source) {
  if (!msg || msg->Object.IsEmpty()) return;
  DistributeToSubscribers(msg, source, CRegTable::KeyHash(msg->Object));
}

void CGlobal::DistributeToSubscribers(CBaseMsg* msg, void* source, std::size_t objectHash,
                                      SDispatchLink* link) {
  if (!msg || msg->Object.IsEmpty()) return;
  const auto toWindows = [&](const CString& key) {
    if (link) {
      Cache.RegTable.Dispatch(msg, key, objectHash, source, *link);
    } else {
      Cache.RegTable.Dispatch(msg, key, objectHash, source);
    }
  };
  if (!Cache.OldRegistration.Find(msg->Object, static_cast<int>(msg->MsgType))) {
    // No local program takes it (the rule with a stream of quotes): the windows' look-up reads
    // the name before any window is called, so it needs no copy.
    toWindows(msg->Object);
    return;
  }
  // Encoding the message for the programs may fill it in: the windows are found by the name it
  // came with.
  const CString key = msg->Object;
  Cache.OldRegistration.ForwardToRegistrants(msg, key);
  toWindows(key);
}
