/*
 * Builds, encodes and decodes a compact one-symbol quote, with one field table doing most of the
 * work. kQuote2Fields gives each field its number, wire form and rule for being sent; Clear,
 * OrvEncode2 and OrvDecode2 all go through it, so a change there reaches all three. A message to
 * send is filled from a quote item, gets its presence flags from the sender and is then encoded; a
 * received one takes over its frame and is decoded from it.
 */
#include "msglib/marketdata/Quote2Msg.h"

#include <cstring>

#include "msglib/marketdata/BinFieldTable.h"
#include "msglib/marketdata/QuoteItem.h"

namespace {

using Q = CQuote2Msg;

// Bitmap2 in the message must be this long too, as the encoder works in it.
constexpr int kQuote2MsgPresenceBytes = 5;
constexpr int kConditionChars = 4;

// Either bit is enough and the price is not looked at: with Presence {0x20, 0, 0} the bid counts
// as flagged even at -1.
bool BidFlagged(const Q& q) { return (q.Presence[1] & 0x40) || (q.Presence[0] & 0x20); }
bool AskFlagged(const Q& q) { return (q.Presence[1] & 0x80) || (q.Presence[0] & 0x40); }
bool LastSent(const Q& q) {
  // A nonzero price counts without any flag, the default -1 included; the flags matter when the
  // price is exactly 0.
  return q.LastPrice != 0 || (q.Presence[1] & 0x03) || (q.Presence[0] & 0x01) ||
         (q.Presence[2] & 0x02);
}
bool TradedValueSent(const Q& q) { return q.TradedValue > 0; }

// The condition code travels as its characters up to the first NUL.
bool HasCondition(const Q& q) { return q.ConditionCode[0] != 0; }
bool WriteCondition(const Q& q, CBinWriter& out, int) {
  // The bound is tested before the character, since a code of four characters fills the array
  // without a NUL: "AB" gives 2, "ABCD" stops at 4.
  int n = 0;
  while (n < kConditionChars && q.ConditionCode[n] != 0) ++n;
  return CBinCode::EncodeCountedBytes(out, reinterpret_cast<const BYTE*>(q.ConditionCode), n);
}
bool ReadCondition(Q& q, CBinReader& in, int) {
  return CBinCode::DecodeCountedBytes(in, reinterpret_cast<BYTE*>(q.ConditionCode),
                                      kConditionChars);
}

template <double Q::*Price>
CBinFieldSpec<Q> PriceField(int field, bool (*when)(const Q&)) {
  return Bin(field, BinForm::StopBitPrice, Price).ScaledBy(&Q::PriceDisplay).When(when);
}

// PriceDisplay is field 5, ahead of the prices it scales, so a reader taking the fields in order
// knows the code before it meets a price. Sizes and volumes go out from 0 up, which tells a size
// of 0 from none (-1).
const CBinFieldTable<Q> kQuote2Fields = {
    Bin(0, BinForm::Byte, &Q::MarketCode).Default(127).Send(BinSend::Always),
    Bin(1, BinForm::StopBitText, &Q::Sym),
    Bin(2, BinForm::Byte, &Q::Instrument).Default('E'),
    CountedBytes<&Q::Presence>(3),
    Bin(4, BinForm::Time, &Q::UpdateTime),
    Bin(5, BinForm::Byte, &Q::PriceDisplay).Default(14),
    Bin(6, BinForm::StopBitText, &Q::TextS1),
    Bin(7, BinForm::StopBitText, &Q::BidMarket),
    PriceField<&Q::BidPrice>(8, BidFlagged).Default(-1),
    Bin(9, BinForm::StopBitInt, &Q::BidSize).Default(-1).Send(BinSend::NonNegative),
    Bin(10, BinForm::StopBitText, &Q::AskMarket),
    PriceField<&Q::AskPrice>(11, AskFlagged).Default(-1),
    Bin(12, BinForm::StopBitInt, &Q::AskSize).Default(-1).Send(BinSend::NonNegative),
    BinCustom<Q>(13, WriteCondition, ReadCondition, HasCondition),
    Bin(14, BinForm::StopBitText, &Q::LastMarket),
    PriceField<&Q::LastPrice>(15, LastSent).Default(-1),
    Bin(16, BinForm::StopBitInt, &Q::LastSize).Default(-1).Send(BinSend::NonNegative),
    Bin(17, BinForm::StopBitInt, &Q::StarVolume).Default(-1).Send(BinSend::NonNegative),
    Bin(18, BinForm::StopBitInt, &Q::Volume).Default(-1).Send(BinSend::NonNegative),
    Bin(19, BinForm::Double, &Q::TradedValue).When(TradedValueSent),
    Bin(20, BinForm::StopBitInt, &Q::NumberI5),
    Bin(21, BinForm::StopBitText, &Q::TextS5),
    Bin(22, BinForm::StopBitInt, &Q::NumberI7),
    Bin(23, BinForm::StopBitText, &Q::TextS4),
    Bin(24, BinForm::StopBitInt, &Q::NumberQ1),
    Bin(25, BinForm::StopBitInt, &Q::NumberI11),
    Bin(26, BinForm::StopBitText, &Q::TextS10),
    Bin(27, BinForm::StopBitText, &Q::TextS12),
    PriceField<&Q::PriceP6>(28, HasFlag<&Q::Presence, 2, 0x08>),
};

}  // namespace

CQuote2Msg::CQuote2Msg() : CBaseMsg(MsgTypes::Quote2Msg) {
  Binary = true;
  Clear();
}

CQuote2Msg::CQuote2Msg(CBaseMsg* received) {
  TransferData(received);
  // Clear resets only members of this class, so the frame just taken over stays for OrvDecode2.
  Clear();
}

CQuote2Msg::CQuote2Msg(const CQuoteItem* item) : CBaseMsg(MsgTypes::Quote2Msg) {
  Clear();
  // A null item leaves a cleared message.
  if (!item) return;
  MarketCode = item->MarketCode;
  PriceDisplay = item->PriceDisplay;
  Sym = item->Sym;
  LastMarket = CString(item->LastMarket);
  LastPrice = item->LastPrice;
  LastSize = item->LastSize;
  TradeIndicator = item->TradeIndicator;
  BidMarket = CString(item->BidMarket);
  BidPrice = item->BidPrice;
  BidSize = item->BidSize;
  AskMarket = CString(item->AskMarket);
  AskPrice = item->AskPrice;
  AskSize = item->AskSize;
  TextS1 = item->TextS1;
  (item->MarketLetter == '*' ? StarVolume : Volume) = item->Volume;
  TradedValue = item->TradedValue;
  TradeVsQuote = item->TradeVsQuote;
  // Just the low byte is kept, as a one-character code: 0x0141 becomes 'A'. A low byte of 0 leaves
  // the code empty, and HasCondition then reports none.
  ConditionCode[0] = static_cast<char>(item->ConditionCode & 0xFF);
  NumberI5 = item->NumberI5();
  NumberI7 = item->NumberI7();
  NumberI11 = item->NumberI11();
  TextS4 = item->TextS4;
  TextS5 = item->GetText(CQuoteItem::TextField::TextS5);
  TextS10 = item->GetText(CQuoteItem::TextField::TextS10);
  TextS12 = item->GetText(CQuoteItem::TextField::TextS12);
  PriceP6 = item->PriceP6();
}

void CQuote2Msg::Clear() {
  kQuote2Fields.Clear(*this);
  // These members have no default in the table, so they are reset by hand; a new member outside
  // the table needs its own line here.
  TradeIndicator = 0;
  TradeVsQuote = '0';
  std::memset(ConditionCode, 0, sizeof ConditionCode);
  std::memset(Bitmap2, 0, sizeof Bitmap2);
}

int CQuote2Msg::OrvEncode2(BYTE* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  CBinWriter w(buffer,
               static_cast<std::size_t>(capacity < kMaxFrame2Len ? capacity : kMaxFrame2Len));
  if (CBaseMsg::OrvEncode2(w) == 0) return 0;
  if (!OrvWritePresenceBody(w, kQuote2Fields, *this, Bitmap2, kQuote2MsgPresenceBytes)) return 0;
  // The final step takes the full length, so it has to follow the body.
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CQuote2Msg::OrvDecode2() {
  // This test precedes the subtraction below, whose result becomes unsigned: a ParsePos 2 past the
  // end would turn -2 into a huge length.
  if (!BodyInFrame()) return false;
  CBinReader in(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos));
  BYTE presence[kQuote2MsgPresenceBytes];
  return OrvReadPresenceBody(in, kQuote2Fields, *this, presence, kQuote2MsgPresenceBytes);
}
