// Every message class, filled with a non-default value in every field, is encoded, received
// the way a connection receives it and encoded again: the two frames must be the same bytes.
// For tag=value bodies the tags must also come out in the order the wire format lists them, so
// that a typo in a tag number or a row out of place shows here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/EtfUtpListMsg.h"
#include "msglib/marketdata/ExchMsg.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/LoginStatusMsg.h"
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
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::TagsOf;

// One message class reduced to functions on CBaseMsg, so that a single test body can run classes
// of different types from one table. The functions of a case belong together: encode may cast to
// the class that make and receive create.
struct RoundTripCase {
  std::string name;
  // Returns a new, filled message on each call; the round-trip test calls it a second time for its
  // look at the tags.
  std::function<std::unique_ptr<CBaseMsg>()> make;
  // Decodes a frame into a new message and reports through the flag whether the body was read. A
  // null result means that no message could be made.
  std::function<std::unique_ptr<CBaseMsg>(std::string_view, bool*)> receive;
  std::function<std::string(CBaseMsg&)> encode;
  std::vector<int> bodyTags;  // empty: not a tag=value body
  // Settings of the sender that do not travel, given to the receiver before it encodes again.
  std::function<void(CBaseMsg&)> senderSettings;
};

// A failed encode becomes an empty string, which the tests reject before they compare frames;
// otherwise two failures would look like two equal frames.
std::string EncodeText(CBaseMsg& m) {
  CString out;
  return m.OrvEncode(out) ? out.Str() : std::string();
}

// Builds the case for a class T that travels through OrvEncode. T is known only in here: the
// lambdas create and decode it and hand it out as a CBaseMsg. The tag list must follow the order
// of the fields in the body, with a repeated field listed once for each occurrence.
template <class T>
RoundTripCase TextCase(std::string name, void (*fill)(T&), std::vector<int> bodyTags) {
  RoundTripCase c;
  c.name = std::move(name);
  // The function pointer is captured by value, so the lambda stays valid after this call has
  // returned.
  c.make = [fill] {
    auto m = std::make_unique<T>();
    // The sender's host and port are set here for each case, before fill runs, so the fill
    // functions need to deal only with the fields of their own class.
    m->SourceHostName = "host";
    m->SourcePort = 7000;
    fill(*m);
    return std::unique_ptr<CBaseMsg>(std::move(m));
  };
  c.receive = [](std::string_view frame, bool* ok) -> std::unique_ptr<CBaseMsg> {
    return msgtest::Receive<T>(frame, ok);
  };
  c.encode = EncodeText;
  c.bodyTags = std::move(bodyTags);
  return c;
}

// A message that also travels as a "2" frame, received through the same OrvDecode.
template <class T>
RoundTripCase Frame2Case(std::string name, void (*fill)(T&), void (*settings)(T&) = nullptr) {
  // Starts from the text case and exchanges the encoder. The empty tag list makes the test stop
  // after comparing the two frames, because this form has no tag=value body to look into.
  RoundTripCase c = TextCase<T>(std::move(name), fill, {});
  // Without settings the std::function stays empty, and the test checks for that before calling
  // it.
  if (settings) c.senderSettings = [settings](CBaseMsg& m) { settings(static_cast<T&>(m)); };
  c.encode = [](CBaseMsg& m) {
    BYTE buffer[kMaxFrame2Len];
    // The cast holds because both make and receive of this case create a T. The return value is
    // the number of bytes written, and only that part of the buffer goes into the string.
    int n = static_cast<T&>(m).OrvEncode2(buffer, sizeof buffer);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
  };
  return c;
}

// There is nothing to fill, so this case checks that a message without body fields survives the
// trip.
void FillPing(CPingMsg&) {}

// The 33 plain fields are assigned in the order of the first 33 tags of the Login list. A field
// added to the message needs its place in both.
void FillLogin(CLoginMsg& m) {
  m.Pid = "AB01";
  m.Password = "pw";
  m.ProcessType = 3;
  m.LocalHostName = "ws1";
  m.LocalIp = "10.1.1.1";
  m.LocalPort = 4000;
  m.Chart = true;
  m.QuoteProvider = 'Q';
  m.IniDataXch = true;
  m.Version = 612;
  m.SuperUser = true;
  m.QcsIp = "10.2.2.2";
  m.ReplaceLogin = true;
  m.LoginFlags = 5;
  m.Brand = "B";
  m.StationType = 'T';
  m.AllowAcctMaint = true;
  m.Time = "093000";
  m.PriorTradingDate = "20240104";
  m.Text = "welcome";
  m.MarketOpenTime = "0930";
  m.MarketCloseTime = "1600";
  m.Flags = 6;
  m.Text1 = "t1";
  m.SettlementDate = "20240108";
  m.Features = 1;
  m.Features2 = 2;
  m.Features3 = 3;
  m.Features4 = 4;
  m.Features5 = 5;
  m.Features6 = 6;
  m.Features7 = 7;
  // A negative value, so that a reader or writer that drops the sign changes the second frame.
  m.Features8 = -8;
  // One server item appears in the body as a block: 25, the six tags 34, 611, 597, 612, 613 and
  // 614, and the closing 26.
  auto server = std::make_unique<CLoginServerItem>();
  server->Station = "S1";
  server->ServerType = "OS";
  server->Region = "EU";
  server->Ip = "10.3.3.3";
  server->Port = 7001;
  server->PingTime = 20;
  m.LoginServers.push_back(std::move(server));
}

void FillLogout(CLogoutMsg& m) {
  m.LogoutReason = 8;
  m.Station = "TRD1";
}

void FillIdentify(CIdentifyMsg& m) {
  m.Pid = "P1";
  m.ProcessType = 11;
  m.SubProcessType = 2;
  m.ThreadId = 77;
  m.LocalHostName = "h";
  m.LocalIp = "10.0.0.9";
  m.LocalPort = 5000;
  m.VezNo = 4;
  m.QuoteProvider = 'A';
  m.Version = 3;
  m.SuperUser = true;
  m.FastServer = 1;
  m.CompressMsgs = true;
  m.QuoteId = "Q7";
  m.Multicast = true;
  m.QuoteSource = 'S';
  m.OneQuoteOneMsg = true;
}

void FillGeneral(CGeneralMsg& m) {
  m.Action = 7;
  m.Value = "on";
}

// The numbers (12, 3, 4, 5) and the texts (C1, PC, OPC) differ from field to field. A decoder that
// stores one in the member of another therefore gives a different second frame; equal values would
// hide that.
void FillAck(CAckMsg& m) {
  m.Acct = "A1";
  m.Sym = "IBM";
  m.SeqNo = 12;
  m.ClOrdId = "C1";
  m.ParentClOrdId = "PC";
  m.OldParentClOrdId = "OPC";
  m.OrderId = "O1";
  m.OrderId2 = "O2";
  m.TankIndexRecNo = 3;
  m.OrderRecordId = 4;
  m.MsgConfirm = 'Y';
  m.VezNo = 5;
  m.Giveup = "GU";
  m.Time = "101010";
  m.Text = "ok";
  m.LmtPrice = 12.5;
  m.OriginPid = "OP";
}

void FillStatus(CStatusMsg& m) {
  m.ProcessState = 1;
  m.LinkState = 2;
  m.ProcessStartTime = "080000";
  m.ActiveLinkCount = 3;
  m.Text = "up";
  m.Flags = 4;
  m.Gaps = 5;
}

// CompressMsgs is a body field, tag 543. It is separate from the Compressed flag of CBaseMsg,
// which concerns how the message's own body is written.
void FillCompression(CCompressionMsg& m) { m.CompressMsgs = true; }

void FillQuoteRqst(CQuoteRqstMsg& m) {
  m.RqstId = 9;
  m.Market = 'N';
  m.Level = 3;
  m.Registering = true;
  m.SnapQuote = true;
  m.TimeSalesType = 'X';
  m.RecordCnt = 50;
  m.RqstFields = 7;
  m.FundamentalData = 1;
  m.Time = "093000";
  m.RqstType = 'R';
  m.SpecialInst = 1;
  m.LongTime = 123456;
  m.Registration = 1;
  m.Id = "id1";
  // Two symbols give two 29 tags at the end of the list. The second one brings its suffix inside
  // the name, with the suffix argument left empty.
  m.AddSym("IBM", "");
  m.AddSym("MSFT@Q", "");
}

// Every field of the record, prices flagged so that all of them travel.
void FillQuoteItem(CQuoteItem& q) {
  q.Instrument = 'O';
  q.MarketCode = 5;
  q.PriceDisplay = 12;
  q.QuoteKind = 'S';
  q.Sym = "IBM";
  q.CharC1 = 'c';
  q.MarketLetter = 'N';
  q.LastMarket = 'P';
  q.LastPrice = 10.25;
  q.LastSize = 100;
  q.LastTick = 'U';
  q.LastTime = "093001";
  q.TradeIndicator = 'B';
  q.BidMarket = 'Q';
  q.BidPrice = 10.2;
  q.BidSize = 200;
  q.BidTick = 'D';
  q.BidTime = "093002";
  q.AskMarket = 'Z';
  q.AskPrice = 10.3;
  q.AskSize = 300;
  q.AskTick = '*';
  q.AskTime = "093003";
  q.TextS1 = "s1";
  q.HighPrice = 11;
  q.LowPrice = 9.5;
  q.OpenPrice = 9.75;
  q.ClosePrice = 10;
  q.Volume = 123456;
  q.TradeVsQuote = '3';
  q.ConditionCode = 17;
  q.SetText(CQuoteItem::TextField::TextS2, "s2");
  q.High52Week = 20;
  q.Low52Week = 5;
  q.SetPriceP3(1.5);
  q.SetNumberI1(11);
  q.SetNumberI2(65000);
  q.SetPriceP4(2.5);
  q.SetText(CQuoteItem::TextField::DateT1, "20240105");
  q.SetDivFreq(4);
  q.SetPriceP5(3.5);
  q.SetNumberI4(44);
  q.TextS3 = "s3";
  q.SetText(CQuoteItem::TextField::Country, "CA");
  q.SetNumberI5(55);
  q.SetNumberI6(66);
  q.TradedValue = 1234567.5;
  q.CharC2 = 'd';
  q.SetValueD2(0.2);
  q.SetValueD3(0.3);
  q.SetValueD4(0.4);
  q.Underlying = "IBM";
  q.ExpirationDate = "20241220";
  q.SetStrikePrice(150);
  q.SetNumberI7(77);
  q.TextS4 = "s4";
  q.SetNumberI8(-88);
  q.SetDivAmount1(0.1);
  q.SetDivAmount2(0.2);
  q.SetDivAmount3(0.3);
  q.SetDivAmount4(0.4);
  q.SetText(CQuoteItem::TextField::DivDate1, "20240201");
  q.SetText(CQuoteItem::TextField::DivDate2, "20240501");
  q.SetText(CQuoteItem::TextField::DivDate3, "20240801");
  q.SetText(CQuoteItem::TextField::DivDate4, "20241101");
  q.SetValueD9(9.9);
  q.AltLastMarket = 'K';
  q.SetAltLastPrice(10.24);
  q.SetAltLastSize(10);
  q.AltTradeVsQuote = '2';
  q.SetNumberI9(9);
  q.SetText(CQuoteItem::TextField::TextS5, "s5");
  q.PutCall = 'C';
  q.NumberI10 = 1010;
  q.SetText(CQuoteItem::TextField::TextS6, "s6");
  q.SetText(CQuoteItem::TextField::TextS7, "s7");
  q.SetText(CQuoteItem::TextField::TextS8, "s8");
  q.SetText(CQuoteItem::TextField::TextS9, "s9");
  q.SetText(CQuoteItem::TextField::TextS10, "s10");
  q.SetText(CQuoteItem::TextField::TextS11, "s11");
  q.SetText(CQuoteItem::TextField::TextS12, "s12");
  q.SetText(CQuoteItem::TextField::TextS13, "s13");
  q.SetNumberI11(1111);
  q.SetNumberI12(1212);
  q.SetNumberI13(1313);
  q.SetPriceP6(6.5);
  q.SetText(CQuoteItem::TextField::TextS14, "20240106");
  q.SetNumberI14(1414);
  q.Status[0] = 1;
  q.Status[1] = 2;
  q.Status[2] = 3;
  // The bytes are assigned outright after the setters above, so these 17 flags (8 + 8 + 1) hold
  // whatever the setters did to them.
  q.Presence[0] = 0xFF;
  q.Presence[1] = 0xFF;
  q.Presence[2] = 0x01;
  q.SetP4Display(12);
}

void FillQuoteRply(CQuoteRplyMsg& m) {
  m.RqstId = 9;
  m.Market = 'N';
  m.Level = 2;
  m.Registering = true;
  m.SnapQuote = true;
  m.TimeSalesType = 'T';
  m.RecordCnt = 5;
  m.Time = "093000";
  m.RqstType = 'R';
  m.RqstFields = 3;
  // This case covers record form 2. Form 0 is covered by the QuoteRplyMsg test that sends its
  // items in both forms.
  m.SpecialInst = CQuoteRplyMsg::kRecordForm2;
  m.RegFlags = 1;
  m.CompanyName = "International";
  m.AvgVolume = 1000;
  m.Registration = 1;
  m.Underlying = "U";
  m.SharesPerContract = 100;
  // The item travels as a record behind tag 25, the last tag listed for this reply. Its fields are
  // checked only by comparing the two frames.
  auto item = std::make_unique<CQuoteItem>();
  FillQuoteItem(*item);
  m.AddQuoteItem(std::move(item));
}

void FillQuoteStatus(CQuoteStatusMsg& m) {
  m.QuoteId = "7";
  m.IsQuoteUp = true;
}

void FillBookRqst(CBookRqstMsg& m) {
  m.Origin = "ARCA";
  m.Sym = "IBM";
  m.SnapQuote = true;
  m.Registering = 1;
  m.DisplayType = 3;
}

void FillBookItem(CBookItem& b, int i) {
  b.Side = 'S';
  b.Size = 100 + i;
  b.Price = 10.5 + i;
  b.Time = "093015";
  b.MarketMaker = "MM";
  b.EntryText = "x";
  b.EntryId = i;
}

void FillBookRply(CBookRplyMsg& m) {
  m.QuoteEntitlement0 = 4;
  m.Origin = "ARCA";
  m.Sym = "IBM";
  m.DisplayType = 1;
  m.PriceDisplay = 12;
  m.Underlying = "U";
  for (int i = 0; i < 2; ++i) {
    auto item = std::make_unique<CBookItem>();
    FillBookItem(*item, i);
    m.AddBookItem(std::move(item));
  }
}

void FillBookUpdate(CBookUpdateMsg& m) {
  // The object name agrees with the fields below: IBM and ARCA stand in it and are also set as
  // Symbol and MarketMaker. Keep them in step when changing one.
  m.Object = "IBM@ARCA-2";
  m.Entitlement = 5;
  m.Action = 'A';
  m.Symbol = "IBM";
  m.Side = 'S';
  m.Size = 300;
  m.Price = 10.25;
  m.Time = "093015";
  m.MarketMaker = "ARCA";
  m.PriceDisplay = 13;
  m.EntryNumber = 2;
  m.EntryText = "t";
}

// Used twice for the "2" frame: by FillBookUpdate2 on the sender, and as the case's senderSettings
// on the receiver. Without the second use the received message would encode with its own default
// and the frames could differ.
void NamesInBody(CBookUpdateMsg& m) { m.NamesInObject = false; }

void FillBookUpdate2(CBookUpdateMsg& m) {
  FillBookUpdate(m);
  // The entry id is set for the "2" frame alone; the text case goes without it.
  m.EntryId = 77;
  NamesInBody(m);
}

// The 13 assignments stand in the order of the 13 tags in the ChartRqst list, from 29 for the
// symbol to 234 for the id, which makes a missing or misplaced field easy to find.
void FillChartRqst(CChartRqstMsg& m) {
  m.Sym = "IBM@N";
  m.Exch = 'N';
  m.RqstFields = 1;
  m.Duration = 2;
  m.StartTime = "20240105 0930";
  m.EndTime = "20240105 1600";
  m.Granularity = 3;
  m.Interval = 5;
  m.MinItems = 50;
  m.RqstType = 'R';
  m.RecordId = 6;
  m.Flags = 7;
  m.Id = "c1";
}

void FillChartRply(CChartRplyMsg& m) {
  m.QuoteEntitlement0 = 3;
  m.Sym = "IBM@N";
  m.Exch = 'N';
  m.RqstFields = 1;
  m.Duration = 2;
  m.StartTime = "20240105 0930";
  m.EndTime = "20240105 1600";
  m.Granularity = 3;
  m.Interval = 5;
  m.MinItems = 50;
  m.RqstType = 'R';
  m.RecordId = 6;
  m.Time = "160001";
  m.PriceDisplay = 12;
  m.Flags = 7;
  // One bar is enough to make the count in tag 25 non-zero. The bar itself follows that tag and is
  // checked through the comparison of frames, not through the tag list.
  auto bar = std::make_unique<CChartItem>();
  bar->High = 11;
  bar->Low = 9;
  bar->Open = 9.5;
  bar->Close = 10.5;
  bar->Volume = 1000;
  bar->BarTime = "202401050930";
  bar->BarValue = 8;
  bar->BarText = "bar";
  m.AddChartItem(std::move(bar));
}

// The ten fields match the ten tags between 25 and 26 in the SymInfoRply list.
void FillSymItem(CSymItem& item) {
  item.Sym = "ES";
  item.HyperSym = "ES.H";
  item.ActivSym = "ES.A";
  item.Category = "Index";
  item.CompanyName = "E-mini";
  item.TickInc = 0.25;
  item.Decimals = 2;
  item.PointValue = 50;
  item.Margin = 5000.5;
  item.MarginMulti = 1.5;
}

// Serves the three symbol replies, which each keep their items in a vector named SymItems. The
// message owns the item afterwards.
template <class T>
void AddSymItem(T& m) {
  auto item = std::make_unique<CSymItem>();
  FillSymItem(*item);
  m.SymItems.push_back(std::move(item));
}

void FillSymInfoRqst(CSymInfoRqstMsg&) {}
void FillSymInfoRply(CSymInfoRplyMsg& m) { AddSymItem(m); }
void FillSymLookupRqst(CSymLookupRqstMsg& m) {
  m.Text = "AB";
  m.Type = 'S';
}
// The list for this reply ends at 25 and 29, so the tag check stops at the first field of the
// item. The order of the remaining item fields is checked by the SymInfoRply case.
void FillSymLookupRply(CSymLookupRplyMsg& m) {
  m.Text = "AB";
  m.Type = 'S';
  AddSymItem(m);
}
void FillFuturesSymListRqst(CFuturesSymListRqstMsg&) {}
void FillFuturesSymListRply(CFuturesSymListRplyMsg& m) {
  // The two symbols give the two leading 29 tags; the third 29 in the list, behind 25, belongs to
  // the item.
  m.Symbols = {"ES", "NQ"};
  AddSymItem(m);
}

// The field values come from msgtest::FillByPosition. The reason is added apart from them, and
// since the round-trip test removes the reason tags before comparing, the Exch list does not name
// them.
void FillExch(CExchMsg& m) {
  m.AddReason(MsgReasons::Trade);
  msgtest::FillByPosition(m);
}

void FillRegister(CRegisterMsg& m) {
  // False is the value to test here because a new CRegisterMsg starts with Registering true. With
  // the default, a decoder that ignored the field would go unnoticed.
  m.Registering = false;
  m.AddObject("TRD1", true);
  m.AddMsgType(MsgTypes(19));
}

void FillConnectInfo(CConnectInfoMsg& m) {
  m.CsIp = "10.0.0.1";
  m.CsPort = 7000;
  m.QcsIp = "10.0.0.2";
  m.QcsPort = 7001;
}

void FillLoadInfo(CLoadInfoMsg& m) {
  m.VezPid = "V1";
  m.VezNo = 2;
  m.ProcessType = 3;
  m.SubProcessType = 4;
  m.LocalIp = "10.0.0.3";
  m.LocalPort = 5;
  m.DataRate = 6;
  m.Clients = 7;
  m.MaxClients = 8;
  m.RegTableSize = 9;
  m.Status = 1;
}

void FillUdpAdmin(CUdpAdminMsg& m) {
  m.UdpAdminCmd = 3;
  // Each list holds one element and so gives one tag: 15 for the process type and 13 for the pid,
  // both behind the command in 22.
  m.ProcessTypes = {11};
  m.Pids = {"P1"};
}

void FillCryptKey(CCryptKeyMsg& m) { m.CryptKey = "k3y"; }

void FillGeneralEvent(CGeneralEventMsg& m) {
  m.Event = 2;
  m.OrderRecordId = 3;
  m.TriggerPrice = 4.5;
  m.ValidFields = 3;
}

void FillTopTenRqst(CTopTenRqstMsg& m) {
  m.Sym = "MOVERS";
  m.Registering = 1;
  m.SnapQuote = true;
}

// Works for both top-ten messages because they use the same member names. The two symbols give tag
// 332 twice.
template <class T>
void FillTopTenList(T& m) {
  m.Sym = "MOVERS";
  m.Exch = 'Q';
  m.SymList = {"A", "B"};
}

void FillLoginStatus(CLoginStatusMsg& m) {
  m.Reconcile = true;
  // The item follows tag 297 directly, without a count or an opening tag. Its 13 fields give the
  // 13 tags from 34 to 624.
  auto item = std::make_unique<CLoginStatusItem>();
  item->Station = "TRD7";
  item->LoggedIn = true;
  item->Version = 1;
  item->ProcessType = 2;
  item->CsPid = "cs";
  item->CsHost = "csh";
  item->CsIp = "10.0.0.4";
  item->CsPort = 3;
  item->QcsPid = "qcs";
  item->QcsHost = "qcsh";
  item->QcsIp = "10.0.0.5";
  item->QcsPort = 4;
  item->Brand = "B";
  m.Items.push_back(std::move(item));
}

// Fills a headline message as well as the headline item inside a reply, so both must offer these
// member names. The two keys give tag 181 twice.
template <class T>
void FillHeadline(T& m) {
  m.QuoteEntitlement0 = 5;
  m.Service = "DJ";
  m.Date = "20240105";
  m.SeqNo = "17";
  m.Time = "093000";
  m.Hot = true;
  m.Key = {"IBM", "MSFT"};
  m.QuoteType = 'E';
  m.Text = "Headline";
}

// Request and reply are both passed in as a CNewsHeadlineQuery, so these seven fields are filled
// in one place. The same seven tags, 181 to 130, open both lists.
void FillQuery(CNewsHeadlineQuery& q) {
  q.Key = "IBM";
  q.QuoteType = 'E';
  q.Service = "DJ";
  q.Date = "20240105";
  q.NewsSource = "SRC";
  q.Hot = true;
  q.RqstRecordCnt = 20;
}
void FillHeadlineRqst(CNewsHeadlineRqstMsg& m) { FillQuery(m); }
void FillHeadlineRply(CNewsHeadlineRplyMsg& m) {
  FillQuery(m);
  // In the reply the item is enclosed by 25 and 26, and the ten tags between them are those of the
  // NewsHeadline case.
  auto item = std::make_unique<CNewsHeadlineItem>();
  FillHeadline(*item);
  m.AddItem(std::move(item));
}

void FillStoryRqst(CNewsStoryRqstMsg& m) {
  m.Service = "DJ";
  m.Date = "20240105";
  m.SeqNo = "17";
  m.Flags = 1;
}

void FillStoryRply(CNewsStoryRplyMsg& m) {
  m.Service = "DJ";
  m.Date = "20240105";
  m.SeqNo = "17";
  m.Time = "093000";
  m.Hot = true;
  m.NewsSource = "SRC";
  m.OrigSource = "ORIG";
  m.TempPerm = 'P';
  m.HeadlineLen = 8;
  m.Key = {"IBM"};
  m.Text = "The story.";
  m.Flags = 2;
}

// The table travels through the encoder that takes it.
RoundTripCase RegistrationTableCase() {
  RoundTripCase c =
      TextCase<CRegistrationTableMsg>("RegistrationTable",
                                      +[](CRegistrationTableMsg& m) {
                                        // The plus sign in front turns the lambda, which captures
                                        // nothing, into the plain function pointer that TextCase
                                        // takes.
                                        CMsgTypeList types;
                                        types.push_back(std::make_unique<CMsgType>(19));
                                        types.push_back(std::make_unique<CMsgType>(60));
                                        m.Table.SetEntry("ACC1", std::move(types));
                                      },
                                      {23, 25, 3, 26, 23, 25, 2, 26, 25, 2, 26, 24, 24});
  // EncodeText would call the overload that writes no table, and two frames with empty bodies
  // would be equal without testing anything. This encoder passes the message's own Table, and the
  // null filter lets each name out that is not a quote name.
  c.encode = [](CBaseMsg& m) {
    auto& table = static_cast<CRegistrationTableMsg&>(m);
    CString out;
    return table.OrvEncode(out, &table.Table, nullptr) ? out.Str() : std::string();
  };
  // The tag check encodes through the overload without a table, whose body is empty, so a list
  // left here would fail.
  c.bodyTags.clear();
  return c;
}

void FillAlert(CAlert2Msg& m) {
  m.ListName = "HALTS";
  m.Entitlement = 3;
  m.PriceDisplay = 12;
  m.Number1 = 1;
  m.Symbol = "IBM";
  m.LongText1 = "long one";
  m.LongText2 = "long two";
  m.Number2 = 2;
  m.Code1 = 'a';
  m.Code2 = 'b';
  m.Price1 = 1.25;
  m.Qty1 = 10;
  m.Price2 = 2.25;
  m.Qty2 = 20;
  m.Qty3 = 30;
  m.Qty4 = 40;
  m.Time1 = "093015";
  m.Code3 = 'c';
  m.Number3 = 3;
  m.Time2 = "093016";
  m.Price5 = 5.25;
  m.Text3 = "T1";
  m.Code4 = 'B';
  m.Code5 = 'C';
  m.Price3 = 3.25;
  m.Price4 = 4.25;
  m.Number4 = 4;
  // Both bytes of 0x0105 are non-zero and differ, so a value cut to one byte or read in the wrong
  // byte order gives another frame. The -2 below does the same for the sign.
  m.StatusBits = 0x0105;
  m.StatusBits2 = -2;
  // Sets the five low bits, as many as there are prices, Price1 to Price5.
  m.PriceFlags = 0x1F;
}

void FillEtfUtp(CEtfUtpListMsg& m) { m.Symbols = {"SPY", "QQQ"}; }

void FillQuote2(CQuote2Msg& m) {
  m.Object = "IBM@N";
  m.MarketCode = 5;
  m.Instrument = 'O';
  m.Sym = "IBM";
  m.LastMarket = "P";
  m.LastPrice = 10.25;
  m.LastSize = 100;
  m.BidMarket = "Q";
  m.BidPrice = 10.2;
  m.BidSize = 200;
  m.AskMarket = "Z";
  m.AskPrice = 10.3;
  m.AskSize = 300;
  m.TextS1 = "s1";
  m.StarVolume = 7;
  m.Volume = 1000;
  m.TradedValue = 10250.5;
  m.ConditionCode[0] = 'A';
  m.ConditionCode[1] = 'B';
  m.UpdateTime = "093015";
  m.PriceDisplay = 13;
  m.NumberI5 = 5;
  m.NumberI7 = 7;
  m.TextS4 = "s4";
  m.NumberQ1 = 1;
  m.TextS5 = "s5";
  m.TextS10 = "s10";
  m.TextS12 = "s12";
  m.NumberI11 = 11;
  m.PriceP6 = 6.5;
  // The three bytes hold different patterns with 3, 4 and 2 bits set, so bytes that changed
  // places, or a receiver that set all the flags, would show in the second frame.
  m.Presence[0] = 0x61;
  m.Presence[1] = 0xC3;
  m.Presence[2] = 0x0A;
}

// Gives the reply's row and the pushed message the same values. ValueFlags 0x0F sets four bits, as
// many as there are values.
void FillScannerRow(CScannerItem& r) {
  r.Symbol = "IBM";
  r.Entitlement = 3;
  r.Instrument = 'O';
  r.Value1 = 1.5;
  r.Value2 = 2.5;
  r.Value3 = 3.5;
  r.Value4 = 4.5;
  r.Text = "gap up";
  r.Count = 9;
  r.ValueFlags = 0x0F;
}

void FillScannerRqst(CScannerRqstMsg& m) { m.Registering = 1; }
void FillScannerRply(CScannerRplyMsg& m) {
  // The empty row is put into the vector first and filled in place, so no owning pointer has to be
  // moved afterwards.
  m.Items.push_back(std::make_unique<CScannerItem>());
  FillScannerRow(*m.Items.back());
}
void FillScannerListRqst(CScannerListRqstMsg&) {}
void FillScannerListRply(CScannerListRplyMsg& m) { m.Symbols = {"A", "B"}; }
void FillScannerMsg(CScannerMsg& m) {
  // The row is filled by the shared function and then copied field by field, because
  // FillScannerRow takes a CScannerItem and not the message. A field added to the row has to be
  // added here too.
  CScannerItem row;
  FillScannerRow(row);
  m.Symbol = row.Symbol;
  m.Entitlement = row.Entitlement;
  m.Instrument = row.Instrument;
  m.Value1 = row.Value1;
  m.Value2 = row.Value2;
  m.Value3 = row.Value3;
  m.Value4 = row.Value4;
  m.Text = row.Text;
  m.Count = row.Count;
  m.ValueFlags = row.ValueFlags;
}

void FillMdxRqst(CMdxListRqst2Msg& m) {
  // Two names make sure that the list travels as a list, with its order kept.
  m.ListNames = {"HALTS", "IMBALANCES"};
  m.OptionFlag = true;
  m.Registering = 1;
  m.RequestFlags = CMdxListRqst2Msg::kWithAlerts;
}

void FillMdxRply(CMdxListRply2Msg& m) {
  m.Binary = true;  // what a received reply holds
  m.ListName = "HALTS";
  m.Entitlement = 4;
  m.ReplyCode = 'R';
  auto item = std::make_unique<CMdx2Item>();
  item->PriceDisplay = 12;
  item->Number1 = 1;
  item->Symbol = "IBM";
  item->LongText1 = "l1";
  item->LongText2 = "l2";
  item->Number2 = 2;
  item->Code1 = 'a';
  item->Code2 = 'b';
  item->Price1 = 1.25;
  item->Qty1 = 10;
  item->Price2 = 2.25;
  item->Qty2 = 20;
  item->Qty3 = 30;
  item->Qty4 = 40;
  item->Time1 = "093015";
  item->Code3 = 'c';
  item->Number3 = 3;
  item->Time2 = "093016";
  item->StatusBits = 0x0105;
  item->Text3 = "T1";
  item->Code4 = 'B';
  item->Code5 = 'C';
  item->Price3 = 3.25;
  item->Price4 = 4.25;
  item->Number4 = 4;
  m.Items.push_back(std::move(item));
}

// The pushed scanner row has no text form: a receiver reads it with OrvDecode2.
RoundTripCase ScannerMsgCase() {
  // Keeps the make and encode functions of a "2" frame case and exchanges only the receiver.
  RoundTripCase c = Frame2Case<CScannerMsg>("ScannerMsg", FillScannerMsg);
  c.receive = [](std::string_view frame, bool* ok) -> std::unique_ptr<CBaseMsg> {
    CBaseMsg generic;
    // The frame is first read into a plain CBaseMsg, from which the scanner message is then built;
    // OrvDecode2 runs last, on the finished object. If the frame cannot be read, the flag is left
    // as the caller set it and the result is null.
    if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
    auto m = std::make_unique<CScannerMsg>(&generic);
    *ok = m->OrvDecode2();
    return m;
  };
  return c;
}

// The table of cases, with the tags each body must show. An empty list stands for a body without
// tag=value fields or a message that has none. Names become part of the test names, so they must
// be unique and consist of letters and digits; a class with two forms needs two, such as
// BookUpdate and BookUpdate2.
std::vector<RoundTripCase> AllCases() {
  return {
      TextCase<CPingMsg>("Ping", FillPing, {}),
      TextCase<CLoginMsg>("Login", FillLogin,
                          {13,  14,  15,  16,  17,  18,  240, 241, 205, 211, 107, 115, 94,  268,
                           298, 246, 319, 404, 553, 624, 358, 325, 299, 359, 500, 265, 564, 641,
                           642, 679, 680, 681, 682, 25,  34,  611, 597, 612, 613, 614, 26}),
      TextCase<CLogoutMsg>("Logout", FillLogout, {616, 34}),
      TextCase<CIdentifyMsg>(
          "Identify", FillIdentify,
          {13, 15, 356, 33, 16, 17, 18, 239, 241, 268, 298, 335, 543, 563, 569, 585, 636}),
      TextCase<CGeneralMsg>("General", FillGeneral, {146, 147}),
      TextCase<CAckMsg>(
          "Ack", FillAck,
          {54, 29, 55, 56, 688, 689, 116, 572, 126, 108, 230, 239, 69, 107, 94, 62, 85}),
      TextCase<CStatusMsg>("Status", FillStatus, {149, 203, 150, 151, 94, 299, 673}),
      TextCase<CCompressionMsg>("Compression", FillCompression, {543}),
      TextCase<CQuoteRqstMsg>(
          "QuoteRqst", FillQuoteRqst,
          {399, 199, 140, 19, 52, 148, 128, 216, 287, 107, 127, 336, 357, 482, 234, 29, 29}),
      TextCase<CQuoteRplyMsg>(
          "QuoteRply", FillQuoteRply,
          {399, 199, 140, 19, 52, 148, 128, 107, 127, 216, 275, 286, 473, 336, 482, 485, 625, 25}),
      TextCase<CQuoteStatusMsg>("QuoteStatus", FillQuoteStatus, {563, 53}),
      TextCase<CBookRqstMsg>("BookRqst", FillBookRqst, {84, 29, 52, 19, 269}),
      TextCase<CBookRplyMsg>("BookRply", FillBookRply, {261, 84, 29, 269, 253, 473, 25}),
      TextCase<CBookUpdateMsg>("BookUpdate", FillBookUpdate, {}),
      Frame2Case<CBookUpdateMsg>("BookUpdate2", FillBookUpdate2, NamesInBody),
      TextCase<CChartRqstMsg>("ChartRqst", FillChartRqst,
                              {29, 36, 216, 223, 217, 218, 221, 222, 238, 127, 70, 299, 234}),
      TextCase<CChartRplyMsg>(
          "ChartRply", FillChartRply,
          {261, 29, 36, 216, 223, 217, 218, 221, 222, 238, 127, 70, 107, 253, 299, 25}),
      TextCase<CSymInfoRqstMsg>("SymInfoRqst", FillSymInfoRqst, {}),
      TextCase<CSymInfoRplyMsg>("SymInfoRply", FillSymInfoRply,
                                {25, 29, 383, 384, 385, 275, 380, 381, 382, 389, 591, 26}),
      TextCase<CSymLookupRqstMsg>("SymLookupRqst", FillSymLookupRqst, {94, 300}),
      TextCase<CSymLookupRplyMsg>("SymLookupRply", FillSymLookupRply, {94, 300, 25, 29}),
      TextCase<CFuturesSymListRqstMsg>("FuturesSymListRqst", FillFuturesSymListRqst, {}),
      TextCase<CFuturesSymListRplyMsg>("FuturesSymListRply", FillFuturesSymListRply,
                                       {29, 29, 25, 29}),
      TextCase<CExchMsg>(
          "Exch", FillExch,
          {54,  55,  56,  112, 116, 572, 88,  58,  117, 60,  118, 61,  77,  29,  89,  62,  63,
           64,  90,  66,  124, 621, 120, 67,  84,  68,  361, 122, 69,  91,  92,  93,  176, 94,
           95,  97,  96,  100, 101, 102, 103, 326, 328, 108, 443, 571, 444, 71,  72,  113, 98,
           75,  78,  79,  81,  82,  125, 622, 121, 83,  111, 327, 329, 126, 85,  86,  87,  239,
           260, 505, 659, 660, 324, 481, 206, 365, 179, 200, 290, 362, 164, 166, 165, 167, 168,
           169, 486, 366, 217, 218, 223, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 420,
           421, 424, 452, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465, 466,
           467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 545, 34,  501, 502, 503,
           171, 528, 172, 695, 573, 696, 532, 697, 698, 699, 700, 701, 702, 703, 435, 436, 437,
           438, 439, 560, 605, 606, 607, 608, 609, 635}),
      TextCase<CRegisterMsg>("Register", FillRegister, {19, 20, 21}),
      RegistrationTableCase(),
      TextCase<CConnectInfoMsg>("ConnectInfo", FillConnectInfo, {315, 316, 319, 320}),
      TextCase<CLoadInfoMsg>("LoadInfo", FillLoadInfo,
                             {590, 239, 15, 356, 17, 18, 523, 524, 526, 525, 101}),
      TextCase<CUdpAdminMsg>("UdpAdmin", FillUdpAdmin, {22, 15, 13}),
      TextCase<CCryptKeyMsg>("CryptKey", FillCryptKey, {35}),
      TextCase<CGeneralEventMsg>("GeneralEvent", FillGeneralEvent, {433, 432, 108, 431}),
      TextCase<CTopTenRqstMsg>("TopTenRqst", FillTopTenRqst, {29, 19, 52}),
      TextCase<CTopTenRplyMsg>("TopTenRply", FillTopTenList<CTopTenRplyMsg>, {29, 36, 332, 332}),
      TextCase<CTopTenMsg>("TopTen", FillTopTenList<CTopTenMsg>, {29, 36, 332, 332}),
      TextCase<CLoginStatusMsg>(
          "LoginStatus", FillLoginStatus,
          {297, 34, 295, 268, 15, 313, 314, 315, 316, 317, 318, 319, 320, 624}),
      TextCase<CNewsHeadlineMsg>("NewsHeadline", FillHeadline<CNewsHeadlineMsg>,
                                 {261, 254, 106, 55, 107, 255, 181, 181, 132, 94}),
      TextCase<CNewsHeadlineRqstMsg>("NewsHeadlineRqst", FillHeadlineRqst,
                                     {181, 132, 254, 106, 256, 255, 130}),
      TextCase<CNewsHeadlineRplyMsg>("NewsHeadlineRply", FillHeadlineRply,
                                     {181, 132, 254, 106, 256, 255, 130, 25, 261, 254, 106, 55, 107,
                                      255, 181, 181, 132, 94, 26}),
      TextCase<CNewsStoryRqstMsg>("NewsStoryRqst", FillStoryRqst, {254, 106, 55, 299}),
      TextCase<CNewsStoryRplyMsg>("NewsStoryRply", FillStoryRply,
                                  {254, 106, 55, 107, 255, 256, 257, 258, 259, 181, 94, 299}),
      TextCase<CAlert2Msg>("Alert2", FillAlert, {}),
      TextCase<CEtfUtpListMsg>("EtfUtpList", FillEtfUtp, {}),
      Frame2Case<CQuote2Msg>("Quote2", FillQuote2),
      TextCase<CScannerRqstMsg>("ScannerRqst", FillScannerRqst, {19}),
      TextCase<CScannerRplyMsg>("ScannerRply", FillScannerRply, {25}),
      TextCase<CScannerListRqstMsg>("ScannerListRqst", FillScannerListRqst, {}),
      TextCase<CScannerListRplyMsg>("ScannerListRply", FillScannerListRply, {29, 29}),
      ScannerMsgCase(),
      TextCase<CMdxListRqst2Msg>("MdxListRqst2", FillMdxRqst, {}),
      TextCase<CMdxListRply2Msg>("MdxListRply2", FillMdxRply, {}),
  };
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The first part holds for each case: make, encode, receive, encode again, compare bytes. The
// second part runs only for cases with a tag list and looks at an uncompressed body. A field that
// both encoder and decoder leave out would pass the first part, and the tag list is what catches
// it.
TEST_P(RoundTrip, EveryFieldComesBackAndEncodesToTheSameFrame) {
  const RoundTripCase& c = GetParam();
  auto sent = c.make();
  std::string frame = c.encode(*sent);
  ASSERT_FALSE(frame.empty());
  // Starts as false, so a receiver that returns without setting it cannot pass.
  bool decoded = false;
  auto received = c.receive(frame, &decoded);
  ASSERT_TRUE(received);
  ASSERT_TRUE(decoded);
  // Has to come before the second encode, because these settings change how the frame is written
  // and the receiver could not learn them from it.
  if (c.senderSettings) c.senderSettings(*received);
  EXPECT_EQ(c.encode(*received), frame);

  if (c.bodyTags.empty()) return;
  // A fresh message is filled and compression switched off, since tags can be read only from a
  // plain body.
  auto plain = c.make();
  plain->Compressed = false;
  CString out;
  ASSERT_TRUE(plain->OrvEncode(out));
  std::vector<int> tags = TagsOf(BodyOf(out));
  // Reason tags are taken out before the lengths are matched, so the lists in AllCases must not
  // contain them.
  std::erase_if(
      tags, [](int tag) { return tag == MsgTags::MsgReason || tag == MsgTags::MsgRejectReason; });
  // Binary records behind tag 25 end the tag=value part.
  tags.resize(std::min(tags.size(), c.bodyTags.size()));
  // Only as many tags as the list names are compared. A body with fewer tags stays shorter than
  // the list, so a missing field fails here as well.
  EXPECT_EQ(tags, c.bodyTags);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RoundTrip, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                           // Replaces the running number in the test name with the name of the
                           // case, so a failure tells which class it concerns.
                           return info.param.name;
                         });

// The alert, the list request and the book update's text form have no compressed form: marked
// Compressed, the frame carries 266 and 267 ahead of the same plain body, which their receivers
// read at the parse position, and a received one is forwarded as it came.
TEST(MarkedCompressed, BitmapBodyStaysPlainAndIsForwardedUnchanged) {
  // These cases reuse the fill functions of the main table but need no tag lists, because only
  // whole frames and bodies are compared here.
  const RoundTripCase cases[] = {
      TextCase<CAlert2Msg>("Alert2", FillAlert, {}),
      TextCase<CMdxListRqst2Msg>("MdxListRqst2", FillMdxRqst, {}),
      TextCase<CBookUpdateMsg>("BookUpdate", FillBookUpdate, {}),
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string plain = c.encode(*c.make());
    // A second message with the same contents; the flag is then the only difference between the
    // two frames' senders.
    auto marked = c.make();
    marked->Compressed = true;
    std::string frame = c.encode(*marked);
    ASSERT_FALSE(frame.empty());
    // The two marker fields take 15 and 6 characters, 21 together, starting at offset 16. The ten
    // digits of 267 are all zero.
    EXPECT_EQ(frame.substr(16, 21), "267=0000000000~266=1~");
    // The body behind the markers must equal the one of the unmarked frame, which shows that
    // setting the flag changed nothing but the header.
    EXPECT_EQ(BodyOf(CString(frame)), BodyOf(CString(plain)));

    bool decoded = false;
    auto received = c.receive(frame, &decoded);
    ASSERT_TRUE(received);
    EXPECT_TRUE(decoded);
    // The receiver must take over the flag from the frame. Without it the encode below would leave
    // the markers out and give a different frame.
    EXPECT_TRUE(received->Compressed);
    EXPECT_EQ(c.encode(*received), frame);
  }
}

}  // namespace
