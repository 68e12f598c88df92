/*
 * Carries one scanner row in a binary frame of its own. Encoding has the base class write its part
 * first, then adds the table-driven body and runs the finishing step over the whole frame.
 * Decoding reads only the body, from ParsePos on. The same table also serves Clear.
 */
#include "msglib/marketdata/ScannerMsg.h"

#include "msglib/marketdata/BinFieldTable.h"
#include "msglib/marketdata/ScannerItem.h"

namespace {

// Fields 0 to 9 need more than one byte of bits. PresenceBits in the class is sized to match, so
// the two change together.
constexpr int kScannerMsgPresenceBytes = 2;
constexpr int kScannerMsgValueDisplay = 14;

template <double CScannerMsg::*Value, int Flag>
CBinFieldSpec<CScannerMsg> StopBitValueField(int field) {
  return Bin(field, BinForm::StopBitPrice, Value).When(HasBits<&CScannerMsg::ValueFlags, Flag>);
}

const CBinFieldTable<CScannerMsg> kScannerFields = {
    Bin(0, BinForm::StopBitText, &CScannerMsg::Symbol),
    Bin(1, BinForm::Byte, &CScannerMsg::Entitlement).Default(127).Send(BinSend::Always),
    Bin(2, BinForm::Byte, &CScannerMsg::Instrument).Default('E'),
    CountedBytes<&CScannerMsg::ValueFlags>(3),
    StopBitValueField<&CScannerMsg::Value1, CScannerItem::kHasValue1>(4),
    StopBitValueField<&CScannerMsg::Value2, CScannerItem::kHasValue2>(5),
    StopBitValueField<&CScannerMsg::Value3, CScannerItem::kHasValue3>(6),
    StopBitValueField<&CScannerMsg::Value4, CScannerItem::kHasValue4>(7),
    Bin(8, BinForm::StopBitText, &CScannerMsg::Text),
    Bin(9, BinForm::StopBitInt, &CScannerMsg::Count).Send(BinSend::NonNegative),
};

}  // namespace

CScannerMsg::CScannerMsg() : CBaseMsg(MsgTypes::ScannerMsg) {
  Binary = true;
  Clear();
}

// Clear runs after the transfer and resets only the table's fields and the presence bits.
CScannerMsg::CScannerMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CScannerMsg::Clear() {
  kScannerFields.Clear(*this);
  PresenceBits[0] = PresenceBits[1] = 0;
}

int CScannerMsg::OrvEncode2(BYTE* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  if (Object.IsEmpty()) Object = "-SCANNER-";
  // The smaller limit wins: a capacity of 100 caps the frame at 100 bytes, a larger one than
  // kMaxFrame2Len at that constant.
  CBinWriter w(buffer,
               static_cast<std::size_t>(capacity < kMaxFrame2Len ? capacity : kMaxFrame2Len));
  if (CBaseMsg::OrvEncode2(w) == 0) return 0;
  if (!OrvWritePresenceBody(w, kScannerFields, *this, PresenceBits, kScannerMsgPresenceBytes,
                            kScannerMsgValueDisplay)) {
    // The base part is already in `buffer` by now, so after a 0 its content is no usable frame.
    return 0;
  }
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CScannerMsg::OrvDecode2() {
  if (!BodyInFrame()) return false;
  // A raw length of 60 and a ParsePos of 20 give a body of 40 bytes. A negative difference would
  // turn into a huge size_t, hence the check before it.
  CBinReader in(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos));
  return OrvReadPresenceBody(in, kScannerFields, *this, PresenceBits, kScannerMsgPresenceBytes,
                             kScannerMsgValueDisplay);
}
