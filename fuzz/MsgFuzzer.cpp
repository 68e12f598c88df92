// Arbitrary received bytes against frame cutting and every decoder of the message library. The
// bytes are cut into frames as a connection cuts them; each whole frame is read into a generic
// message and then decoded as every message class in kDecoders, whatever its type, and a class
// that decodes it is encoded again. The field, binary and compression readers get the raw bytes
// too. Nothing may crash, leak, hang or read outside the frame.
//
// A new message class joins with one line in kDecoders.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msglib/admin/AcctListMsgs.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/DestListMsgs.h"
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
#include "msglib/admin/StationSymListMsgs.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/core/BinCode.h"
#include "msglib/core/BitmapBody.h"
#include "msglib/core/BodyCompression.h"
#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "msglib/core/FrameDetect.h"
#include "msglib/core/QuoteMsg.h"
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
#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OcoMsgs.h"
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

namespace {

// Every form of the field tables, a list of items and the compressed path, so that the table
// codec is fuzzed on its own as well as through the message classes.
class CFieldFormsItem {
 public:
  virtual ~CFieldFormsItem() = default;
  int OrvEncode(CString& out) const;
  int OrvDecode(const char* text, const char* end);
  CString Station;
  int Port = 0;
  double Price = 0;
};

const CFieldTable<CFieldFormsItem> kItemFields = {
    Field(MsgTags::Station, &CFieldFormsItem::Station),
    Field(MsgTags::Port, &CFieldFormsItem::Port),
    Field(MsgTags::LmtPrice, &CFieldFormsItem::Price).As(RealForm::Fixed4),
};

int CFieldFormsItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  return kItemFields.Encode(*this, out) ? out.GetLength() - before : -1;
}
int CFieldFormsItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, end);
}

class CFieldFormsMsg : public CBaseMsg {
 public:
  explicit CFieldFormsMsg(CBaseMsg* received) { TransferData(received); }
  bool OrvEncode(CString& out) override;
  bool OrvDecode(const char* text) override;

  CString Acct;
  int Qty = 0;
  int Display = -1;
  int Flags = 0;
  char Side = 0;
  bool PossDupe = false;
  bool Chart = false;
  bool Registering = true;
  double LmtPrice = 0;
  double Balance = 0;
  double BidPrice = 0;
  int PriceDisplay = 14;
  std::vector<std::unique_ptr<CFieldFormsItem>> Items;
};

const CFieldTable<CFieldFormsMsg> kFormsFields(
    {
        Field(MsgTags::Acct, &CFieldFormsMsg::Acct),
        Field(MsgTags::Qty, &CFieldFormsMsg::Qty),
        Field(MsgTags::Display, &CFieldFormsMsg::Display).Default(-1),
        Field(MsgTags::Flags, &CFieldFormsMsg::Flags).Unsigned(),
        Field(MsgTags::Side, &CFieldFormsMsg::Side),
        Field(MsgTags::PossDupe, &CFieldFormsMsg::PossDupe).Read(FlagRead::EqualsOne),
        Field(MsgTags::Chart, &CFieldFormsMsg::Chart),
        Field(MsgTags::Registering, &CFieldFormsMsg::Registering).Default(true),
        Field(MsgTags::LmtPrice, &CFieldFormsMsg::LmtPrice),
        Field(MsgTags::Value, &CFieldFormsMsg::Balance).As(RealForm::Digits12),
        Field(MsgTags::PriceDisplay, &CFieldFormsMsg::PriceDisplay).Default(14),
        Field(MsgTags::BidPrice, &CFieldFormsMsg::BidPrice).ScaledBy(&CFieldFormsMsg::PriceDisplay),
    },
    4096);

bool CFieldFormsMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  return kFormsFields.Encode(*this, body) &&
         OrvEncodeListItems(body, Items, MsgListTypes::LoginServerItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CFieldFormsMsg::OrvDecode(const char*) {
  return OrvDecodeCompressedBody(kFormsFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CFieldFormsItem>(reader, Items) ? 1 : -1;
  });
}

// Decodes a copy of the received generic message as class T, as the message factory would;
// a class that decodes is encoded again in every form it has.
template <class T>
void DecodeAs(const CBaseMsg& received) {
  CBaseMsg generic(received);
  generic.ParsePos = received.ParsePos;
  T typed(&generic);
  if constexpr (requires(T & t) { t.OrvDecode2(nullptr); }) typed.OrvDecode2(nullptr);
  if (!typed.OrvDecode(nullptr)) return;
  CString text;
  typed.OrvEncode(text);
  if constexpr (requires(T & t, BYTE * b) { t.OrvEncode2(b, 0); }) {
    BYTE buffer[kMaxFrame2Len];
    typed.OrvEncode2(buffer, sizeof buffer);
  }
}

using Decoder = void (*)(const CBaseMsg&);
const Decoder kDecoders[] = {
    DecodeAs<CFieldFormsMsg>,
    DecodeAs<CQuoteMsg>,
    DecodeAs<CPingMsg>,
    DecodeAs<CLoginMsg>,
    DecodeAs<CLogoutMsg>,
    DecodeAs<CIdentifyMsg>,
    DecodeAs<CGeneralMsg>,
    DecodeAs<CAckMsg>,
    DecodeAs<CStatusMsg>,
    DecodeAs<CCompressionMsg>,
    DecodeAs<CConnectInfoMsg>,
    DecodeAs<CLoadInfoMsg>,
    DecodeAs<CUdpAdminMsg>,
    DecodeAs<CCryptKeyMsg>,
    DecodeAs<CGeneralEventMsg>,
    DecodeAs<CSymInfoRqstMsg>,
    DecodeAs<CSymInfoRplyMsg>,
    DecodeAs<CSymLookupRqstMsg>,
    DecodeAs<CSymLookupRplyMsg>,
    DecodeAs<CFuturesSymListRqstMsg>,
    DecodeAs<CFuturesSymListRplyMsg>,
    DecodeAs<CExchMsg>,
    DecodeAs<CRegisterMsg>,
    DecodeAs<CRegistrationTableMsg>,
    DecodeAs<CAlert2Msg>,
    DecodeAs<CTopTenRqstMsg>,
    DecodeAs<CTopTenRplyMsg>,
    DecodeAs<CTopTenMsg>,
    DecodeAs<CEtfUtpListMsg>,
    DecodeAs<CLoginStatusMsg>,
    DecodeAs<CQuote2Msg>,
    DecodeAs<CQuoteRqstMsg>,
    DecodeAs<CQuoteRplyMsg>,
    DecodeAs<CQuoteStatusMsg>,
    DecodeAs<CBookRqstMsg>,
    DecodeAs<CBookRplyMsg>,
    DecodeAs<CBookUpdateMsg>,
    DecodeAs<CChartRqstMsg>,
    DecodeAs<CChartRplyMsg>,
    DecodeAs<CScannerRqstMsg>,
    DecodeAs<CScannerRplyMsg>,
    DecodeAs<CScannerListRqstMsg>,
    DecodeAs<CScannerListRplyMsg>,
    DecodeAs<CScannerMsg>,
    DecodeAs<CMdxListRqst2Msg>,
    DecodeAs<CMdxListRply2Msg>,
    DecodeAs<CNewsHeadlineMsg>,
    DecodeAs<CNewsHeadlineRqstMsg>,
    DecodeAs<CNewsHeadlineRplyMsg>,
    DecodeAs<CNewsStoryRqstMsg>,
    DecodeAs<CNewsStoryRplyMsg>,
    DecodeAs<COrderMsg>,
    DecodeAs<COrderUpdateMsg>,
    DecodeAs<CTradeUpdateMsg>,
    DecodeAs<COrderListRqstMsg>,
    DecodeAs<COrderListRplyMsg>,
    DecodeAs<CTradeListRqstMsg>,
    DecodeAs<CTradeListRplyMsg>,
    DecodeAs<COrderIdMsg>,
    DecodeAs<CCloseOrdersMsg>,
    DecodeAs<COrderMaintRqstMsg>,
    DecodeAs<COrderMaintRplyMsg>,
    DecodeAs<CTradeMaintRqstMsg>,
    DecodeAs<CTradeMaintRplyMsg>,
    DecodeAs<COpeningPositionMaintRqstMsg>,
    DecodeAs<COpeningPositionMaintRplyMsg>,
    DecodeAs<COrderQueryRqstMsg>,
    DecodeAs<COrderQueryRplyMsg>,
    DecodeAs<CTradeQueryRqstMsg>,
    DecodeAs<CTradeQueryRplyMsg>,
    DecodeAs<COrderRecordRqstMsg>,
    DecodeAs<COrderRecordRplyMsg>,
    DecodeAs<CTradeRecordRqstMsg>,
    DecodeAs<CTradeRecordRplyMsg>,
    DecodeAs<CPositionMsg>,
    DecodeAs<CPositionRqstMsg>,
    DecodeAs<CPositionRplyMsg>,
    DecodeAs<CBasketOrderMsg>,
    DecodeAs<CBasketUpdateMsg>,
    DecodeAs<CBasketListRqstMsg>,
    DecodeAs<CBasketListRplyMsg>,
    DecodeAs<CBasketOrderListRqstMsg>,
    DecodeAs<CBasketOrderListRplyMsg>,
    DecodeAs<COcoMaintRqstMsg>,
    DecodeAs<COcoMaintRplyMsg>,
    DecodeAs<CAcctAllocListRqstMsg>,
    DecodeAs<CAcctAllocListRplyMsg>,
    DecodeAs<CAcctAllocMaintRqstMsg>,
    DecodeAs<CAcctAllocMaintRplyMsg>,
    DecodeAs<CTradeAllocRqstMsg>,
    DecodeAs<CAcctRqstMsg>,
    DecodeAs<CAcctRplyMsg>,
    DecodeAs<CAcctListRqstMsg>,
    DecodeAs<CAcctListRplyMsg>,
    DecodeAs<CAcctMaintRqstMsg>,
    DecodeAs<CAcctMaintRplyMsg>,
    DecodeAs<CRiskListRqstMsg>,
    DecodeAs<CRiskListRplyMsg>,
    DecodeAs<CMarginTierRqstMsg>,
    DecodeAs<CMarginTierRplyMsg>,
    DecodeAs<CRoutingRqstMsg>,
    DecodeAs<CRoutingRplyMsg>,
    DecodeAs<CDestListRqstMsg>,
    DecodeAs<CDestListRplyMsg>,
    DecodeAs<CStationListRqstMsg>,
    DecodeAs<CStationListRplyMsg>,
    DecodeAs<CStationMaintRqstMsg>,
    DecodeAs<CStationMaintRplyMsg>,
    DecodeAs<CStationConfigMsg>,
    DecodeAs<CStationSymListRqstMsg>,
    DecodeAs<CStationSymListRplyMsg>,
    DecodeAs<CMailMsg>,
    DecodeAs<CNewMailMsg>,
    DecodeAs<CMailListRqstMsg>,
    DecodeAs<CMailListRplyMsg>,
    DecodeAs<CLogMsg>,
    DecodeAs<CLogListRqstMsg>,
    DecodeAs<CLogListRplyMsg>,
    DecodeAs<CCommListRqstMsg>,
    DecodeAs<CCommListRplyMsg>,
    DecodeAs<CCommMaintRqstMsg>,
    DecodeAs<CCommMaintRplyMsg>,
    DecodeAs<CInterestRateRqstMsg>,
    DecodeAs<CInterestRateRplyMsg>,
    DecodeAs<CInterestRateMaintRqstMsg>,
    DecodeAs<CInterestRateMaintRplyMsg>,
    DecodeAs<CPropDestListMaintRqstMsg>,
    DecodeAs<CPropDestListRqstMsg>,
    DecodeAs<CPropDestListRplyMsg>,
    DecodeAs<CHtbMaintRqstMsg>,
    DecodeAs<CHtbMaintRplyMsg>,
    DecodeAs<CConversionMaintRqstMsg>,
    DecodeAs<CConversionMaintRplyMsg>,
    DecodeAs<CBulletMaintRqstMsg>,
    DecodeAs<CBulletMaintRplyMsg>,
    DecodeAs<CBulletRoutingListRqstMsg>,
    DecodeAs<CBulletRoutingListRplyMsg>,
    DecodeAs<CBulletRoutingMaintRqstMsg>,
    DecodeAs<CBulletRoutingMaintRplyMsg>,
    DecodeAs<CEpListRqstMsg>,
    DecodeAs<CEpListRplyMsg>,
    DecodeAs<CEpUpdateMsg>,
    DecodeAs<CEpMaintRqstMsg>,
    DecodeAs<CEpMaintRplyMsg>,
};

void FuzzFrames(const char* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    FrameInfo info;
    FrameStatus status = OrvDetectFrame(data + at, size - at, info);
    if (status != FrameStatus::Complete) return;
    CBaseMsg generic;
    if (generic.OrvReadFrame(data + at, info.msgLen)) {
      for (Decoder decode : kDecoders) decode(generic);
      CString object;
      CBaseMsg::OrvDecodeObject(generic.GetRawMsg(), generic.GetRawLen(), object);
      std::string inflated;
      if (generic.Compressed) generic.OrvInflateBody(inflated);
    }
    at += static_cast<std::size_t>(info.msgLen);
  }
}

void FuzzFieldReaders(const char* data, std::size_t size) {
  CFieldReader reader(data, data + size);
  int guard = 0;
  while (reader.Next() > 0 && ++guard < 100000) {
    OrvFieldToInt(reader.Value());
    OrvFieldToReal(reader.Value());
  }
  std::string terminated(data, size);
  MsgTags tag;
  std::string_view value;
  for (const char* p = terminated.c_str(); *p;) {
    int n = CBaseMsg::OrvFieldParse(p, tag, value);
    if (n <= 0) break;
    p += n;
  }
  CBaseMsg header;
  header.OrvDecode(terminated.c_str());
  // Item decoders that no message decoder reaches.
  CBulletRoutingItem().OrvDecode(data, data + size);
  CStationConfigItem().OrvDecode(data, data + size);
}

void FuzzBinaryReaders(const char* data, std::size_t size) {
  CBinReader in(data, size);
  CString text;
  BYTE bytes[6];
  int value = 0;
  double real = 0;
  while (in.Ok() && in.Remaining() > 0) {
    BYTE which = 0;
    CBinCode::DecodeByte(in, which);
    switch (which % 10) {
      case 0:
        CBinCode::DecodeInt(in, value);
        break;
      case 1:
        CBinCode::DecodeStopBitString(in, text);
        break;
      case 2:
        CBinCode::DecodeStopBitBytes(in, bytes, 6);
        break;
      case 3:
        CBinCode::DecodeShortString(in, text);
        break;
      case 4:
        CBinCode::DecodeLongString(in, text);
        break;
      case 5:
        CBinCode::DecodeTime(in, text);
        break;
      case 6:
        CBinCode::DecodeDate(in, text);
        break;
      case 7:
        CBinCode::DecodeCountedBytes(in, bytes, 2);
        break;
      case 8:
        CBinCode::DecodeDouble(in, real);
        break;
      default:
        CBinCode::DecodeInt16(in, value);
        break;
    }
  }
  for (int prefix = 0; prefix <= 2; ++prefix) {
    CBitmapBodyReader body(data, size, 12, prefix);
    body.In().Skip(body.In().Remaining());
  }
  CBaseMsg router;
  router.OrvDecodeObject2(data, static_cast<int>(size), text);
  if (size >= 4) {
    int announced = static_cast<int>(static_cast<unsigned char>(data[0]) |
                                     (static_cast<unsigned char>(data[1]) << 8));
    std::string out;
    OrvZlibInflate(std::string_view(data + 2, size - 2), announced, out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  FuzzFrames(data, size);
  FuzzFieldReaders(data, size);
  FuzzBinaryReaders(data, size);
  return 0;
}
