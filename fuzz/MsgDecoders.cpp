// The message library's decoders as the fuzz targets drive them (MsgDecoders.h). A new message
// class joins with one line in kDecoders.

#include "fuzz/MsgDecoders.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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
  // Appends this item's fields to `out` and gives the number of characters added, or -1 when the
  // table could not encode them.
  int OrvEncode(CString& out) const;
  int OrvDecode(const char* text, const char* end);
  CString Station;
  int Port = 0;
  double Price = 0;
};

// One table drives both directions of the item, so a tag or number form changed here changes what
// OrvEncode writes and what OrvDecode reads together.
const CFieldTable<CFieldFormsItem> kItemFields = {
    Field(MsgTags::Station, &CFieldFormsItem::Station),
    Field(MsgTags::Port, &CFieldFormsItem::Port),
    Field(MsgTags::LmtPrice, &CFieldFormsItem::Price).As(RealForm::Fixed4),
};

// The result is the growth of `out`, not its total length: with 20 characters already there and 45
// afterwards it is 25. The starting length therefore has to be taken before Encode runs.
int CFieldFormsItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  return kItemFields.Encode(*this, out) ? out.GetLength() - before : -1;
}
int CFieldFormsItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, end);
}

// Its only declared constructor takes a received message, so the class has no default constructor
// and TypeOf gives -1 for it. FuzzFrames therefore tries it on each frame it can read, whatever
// the frame's type; a default constructor added here would change that.
class CFieldFormsMsg : public CBaseMsg {
 public:
  explicit CFieldFormsMsg(CBaseMsg* received) { TransferData(received); }
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  int Qty = 0;
  // Display, Registering and PriceDisplay start at the same values that kFormsFields names in
  // Default (-1, true and 14). Change a value in both places together.
  int Display = -1;
  int Flags = 0;
  char Side = 0;
  bool PossDupe = false;
  bool Chart = false;
  bool Registering = true;
  double LmtPrice = 0;
  double Balance = 0;
  double BidPrice = 0;
  // Besides being a field of its own, this is the member that BidPrice's ScaledBy refers to in
  // kFormsFields.
  int PriceDisplay = 14;
  std::vector<std::unique_ptr<CFieldFormsItem>> Items;
};

// Each entry exercises a different form: plain text, numbers, unsigned, a single character, flags
// with their own reading or default, and reals in several styles. PriceDisplay stands ahead of
// BidPrice, which is scaled by it. The member Balance travels under the tag Value, so the two
// names differ on purpose of the table, not of the message.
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

// The base class writes into `out` first, while fields and list items are gathered in a separate
// `body` that is appended afterwards; OrvFinalEncode comes last, once the body is in place. The &&
// chain stops at the first step that fails, so after a false result `out` may be unfinished and
// must not be used as a frame.
bool CFieldFormsMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  return kFormsFields.Encode(*this, body) &&
         OrvEncodeListItems(body, Items, MsgListTypes::LoginServerItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

// The table handles the fields it knows, and the callback deals with the list items. It answers 0
// for a tag that is not its own, 1 for an item it has read and -1 for an item that failed to
// decode.
bool CFieldFormsMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kFormsFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CFieldFormsItem>(reader, Items) ? 1 : -1;
  });
}

// Decodes a copy of the received generic message as class T, as the message factory would;
// a class that decodes is encoded again in every form it has.
template <class T>
void DecodeAs(const CBaseMsg& received) {
  // Each class works on a private copy, because the same `received` message is handed to one
  // decoder after another and must reach the next one unchanged. ParsePos is then set explicitly,
  // so that decoding starts where the received message stands whatever the copy constructor does
  // with it. The copy is declared before `typed` and so outlives it.
  CBaseMsg generic(received);
  generic.ParsePos = received.ParsePos;
  T typed(&generic);
  // The check is made at compile time, so classes without OrvDecode2 still fit this template. Its
  // result is ignored: OrvDecode runs next on the same object either way, and that call alone
  // decides whether the class is encoded again.
  if constexpr (requires(T & t) { t.OrvDecode2(); }) typed.OrvDecode2();
  if (!typed.OrvDecode()) return;
  CString text;
  typed.OrvEncode(text);
  // The buffer's size is passed along as the encoder's limit. Neither encoded form is compared
  // with the received bytes; the calls are made for the sake of running the encoders on decoded
  // values.
  if constexpr (requires(T & t, BYTE * b) { t.OrvEncode2(b, 0); }) {
    BYTE buffer[kMaxFrame2Len];
    typed.OrvEncode2(buffer, sizeof buffer);
  }
}

struct SDecoder {
  // Runs DecodeAs for one class. The received message is const, since the caller reuses it for the
  // following decoders and for its object text.
  void (*decode)(const CBaseMsg&);
  // The message type the class sends, -1 for a class without one of its own.
  int (*type)();
};

// Builds a default message just to read the type its constructor sets. A class that can only be
// made from a received message cannot be asked, and gets -1, which FuzzFrames takes as "try it on
// any type".
template <class T>
int TypeOf() {
  if constexpr (std::is_default_constructible_v<T>) {
    return static_cast<int>(T().MsgType);
  } else {
    return -1;
  }
}

// Turns a class into two plain function pointers, so that unrelated message classes can share one
// array without a common decoding interface beyond the names DecodeAs uses.
template <class T>
constexpr SDecoder As() {
  return {DecodeAs<T>, TypeOf<T>};
}

// The position in this array matters twice: DecoderTypes keeps its types in the same order, and
// the index modulo kStripes picks the stripe. A line inserted in the middle moves the later
// classes to other stripes, so an old input may then meet different classes.
const SDecoder kDecoders[] = {
    As<CFieldFormsMsg>(),
    As<CQuoteMsg>(),
    As<CPingMsg>(),
    As<CLoginMsg>(),
    As<CLogoutMsg>(),
    As<CIdentifyMsg>(),
    As<CGeneralMsg>(),
    As<CAckMsg>(),
    As<CStatusMsg>(),
    As<CCompressionMsg>(),
    As<CConnectInfoMsg>(),
    As<CLoadInfoMsg>(),
    As<CUdpAdminMsg>(),
    As<CCryptKeyMsg>(),
    As<CGeneralEventMsg>(),
    As<CSymInfoRqstMsg>(),
    As<CSymInfoRplyMsg>(),
    As<CSymLookupRqstMsg>(),
    As<CSymLookupRplyMsg>(),
    As<CFuturesSymListRqstMsg>(),
    As<CFuturesSymListRplyMsg>(),
    As<CExchMsg>(),
    As<CRegisterMsg>(),
    As<CRegistrationTableMsg>(),
    As<CAlert2Msg>(),
    As<CTopTenRqstMsg>(),
    As<CTopTenRplyMsg>(),
    As<CTopTenMsg>(),
    As<CEtfUtpListMsg>(),
    As<CLoginStatusMsg>(),
    As<CQuote2Msg>(),
    As<CQuoteRqstMsg>(),
    As<CQuoteRplyMsg>(),
    As<CQuoteStatusMsg>(),
    As<CBookRqstMsg>(),
    As<CBookRplyMsg>(),
    As<CBookUpdateMsg>(),
    As<CChartRqstMsg>(),
    As<CChartRplyMsg>(),
    As<CScannerRqstMsg>(),
    As<CScannerRplyMsg>(),
    As<CScannerListRqstMsg>(),
    As<CScannerListRplyMsg>(),
    As<CScannerMsg>(),
    As<CMdxListRqst2Msg>(),
    As<CMdxListRply2Msg>(),
    As<CNewsHeadlineMsg>(),
    As<CNewsHeadlineRqstMsg>(),
    As<CNewsHeadlineRplyMsg>(),
    As<CNewsStoryRqstMsg>(),
    As<CNewsStoryRplyMsg>(),
    As<COrderMsg>(),
    As<COrderUpdateMsg>(),
    As<CTradeUpdateMsg>(),
    As<COrderListRqstMsg>(),
    As<COrderListRplyMsg>(),
    As<CTradeListRqstMsg>(),
    As<CTradeListRplyMsg>(),
    As<COrderIdMsg>(),
    As<CCloseOrdersMsg>(),
    As<COrderMaintRqstMsg>(),
    As<COrderMaintRplyMsg>(),
    As<CTradeMaintRqstMsg>(),
    As<CTradeMaintRplyMsg>(),
    As<COpeningPositionMaintRqstMsg>(),
    As<COpeningPositionMaintRplyMsg>(),
    As<COrderQueryRqstMsg>(),
    As<COrderQueryRplyMsg>(),
    As<CTradeQueryRqstMsg>(),
    As<CTradeQueryRplyMsg>(),
    As<COrderRecordRqstMsg>(),
    As<COrderRecordRplyMsg>(),
    As<CTradeRecordRqstMsg>(),
    As<CTradeRecordRplyMsg>(),
    As<CPositionMsg>(),
    As<CPositionRqstMsg>(),
    As<CPositionRplyMsg>(),
    As<CBasketOrderMsg>(),
    As<CBasketUpdateMsg>(),
    As<CBasketListRqstMsg>(),
    As<CBasketListRplyMsg>(),
    As<CBasketOrderListRqstMsg>(),
    As<CBasketOrderListRplyMsg>(),
    As<COcoMaintRqstMsg>(),
    As<COcoMaintRplyMsg>(),
    As<CAcctAllocListRqstMsg>(),
    As<CAcctAllocListRplyMsg>(),
    As<CAcctAllocMaintRqstMsg>(),
    As<CAcctAllocMaintRplyMsg>(),
    As<CTradeAllocRqstMsg>(),
    As<CAcctRqstMsg>(),
    As<CAcctRplyMsg>(),
    As<CAcctListRqstMsg>(),
    As<CAcctListRplyMsg>(),
    As<CAcctMaintRqstMsg>(),
    As<CAcctMaintRplyMsg>(),
    As<CRiskListRqstMsg>(),
    As<CRiskListRplyMsg>(),
    As<CMarginTierRqstMsg>(),
    As<CMarginTierRplyMsg>(),
    As<CRoutingRqstMsg>(),
    As<CRoutingRplyMsg>(),
    As<CDestListRqstMsg>(),
    As<CDestListRplyMsg>(),
    As<CStationListRqstMsg>(),
    As<CStationListRplyMsg>(),
    As<CStationMaintRqstMsg>(),
    As<CStationMaintRplyMsg>(),
    As<CStationConfigMsg>(),
    As<CStationSymListRqstMsg>(),
    As<CStationSymListRplyMsg>(),
    As<CMailMsg>(),
    As<CNewMailMsg>(),
    As<CMailListRqstMsg>(),
    As<CMailListRplyMsg>(),
    As<CLogMsg>(),
    As<CLogListRqstMsg>(),
    As<CLogListRplyMsg>(),
    As<CCommListRqstMsg>(),
    As<CCommListRplyMsg>(),
    As<CCommMaintRqstMsg>(),
    As<CCommMaintRplyMsg>(),
    As<CInterestRateRqstMsg>(),
    As<CInterestRateRplyMsg>(),
    As<CInterestRateMaintRqstMsg>(),
    As<CInterestRateMaintRplyMsg>(),
    As<CPropDestListMaintRqstMsg>(),
    As<CPropDestListRqstMsg>(),
    As<CPropDestListRplyMsg>(),
    As<CHtbMaintRqstMsg>(),
    As<CHtbMaintRplyMsg>(),
    As<CConversionMaintRqstMsg>(),
    As<CConversionMaintRplyMsg>(),
    As<CBulletMaintRqstMsg>(),
    As<CBulletMaintRplyMsg>(),
    As<CBulletRoutingListRqstMsg>(),
    As<CBulletRoutingListRplyMsg>(),
    As<CBulletRoutingMaintRqstMsg>(),
    As<CBulletRoutingMaintRplyMsg>(),
    As<CEpListRqstMsg>(),
    As<CEpListRplyMsg>(),
    As<CEpUpdateMsg>(),
    As<CEpMaintRqstMsg>(),
    As<CEpMaintRplyMsg>(),
};

// With `everyClass`, decoder i belongs to stripe i % 8: indexes 0, 8 and 16 share stripe 0, and 3,
// 11 and 19 share stripe 3.
constexpr std::uint32_t kStripes = 8;

// Each decoder's message type, asked once.
const std::vector<int>& DecoderTypes() {
  // The list is built on the first call and kept for the process, as asking a type constructs a
  // whole message. Entry i belongs to kDecoders[i].
  static const std::vector<int> types = [] {
    std::vector<int> list;
    for (const SDecoder& d : kDecoders) list.push_back(d.type());
    return list;
  }();
  return types;
}

// The 32-bit FNV-1a hash: each byte is mixed in by exclusive or before the multiplication, which
// wraps modulo 2^32. The cast to unsigned char keeps a byte such as 0x80 from being sign-extended
// to 0xFFFFFF80 where char is signed, so the result is the same on every platform.
std::uint32_t Fnv1a(const char* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
  }
  return hash;
}

}  // namespace

void FuzzFrames(const char* data, std::size_t size, bool everyClass) {
  const std::vector<int>& types = DecoderTypes();
  std::size_t at = 0;
  while (at < size) {
    FrameInfo info;
    FrameStatus status = OrvDetectFrame(data + at, size - at, info);
    // Anything but a complete frame ends the whole run, and the bytes left over are not searched
    // for a later frame.
    if (status != FrameStatus::Complete) return;
    CBaseMsg generic;
    if (generic.OrvReadFrame(data + at, info.msgLen)) {
      const int type = static_cast<int>(generic.MsgType);
      // The hash covers this frame alone, not the input around it or its offset, so a given frame
      // picks the same stripe each time and a failure can be repeated.
      const std::uint32_t stripe =
          Fnv1a(data + at, static_cast<std::size_t>(info.msgLen)) % kStripes;
      for (std::size_t i = 0; i < std::size(kDecoders); ++i) {
        // Classes without a type run on each frame, and the class of the frame's own type runs as
        // well. The stripe adds others only with `everyClass`: a hash leaving remainder 3 adds the
        // decoders at 3, 11, 19 and so on. The conditions are joined by ||, so a class meeting
        // several of them still runs once.
        if (types[i] < 0 || types[i] == type || (everyClass && i % kStripes == stripe))
          kDecoders[i].decode(generic);
      }
      // These reads can follow the decoders because each decoder had its own copy of `generic`.
      // Their results are dropped.
      CString object;
      CBaseMsg::OrvDecodeObject(generic.GetRawMsg(), generic.GetRawLen(), object);
      std::string inflated;
      if (generic.Compressed) generic.OrvInflateBody(inflated);
    }
    // This stands outside the `if`, so a frame that OrvReadFrame refuses is stepped over and the
    // next one still gets its turn. The loop relies on a complete frame having a length above
    // zero.
    at += static_cast<std::size_t>(info.msgLen);
  }
}
