#include "msglib/marketdata/ScannerMsg.h"

#include "msglib/marketdata/BinFieldTable.h"
#include "msglib/marketdata/ScannerItem.h"

namespace {

using S = CScannerMsg;

constexpr int kPresenceBytes = 2;
constexpr int kValueDisplay = 14;

template <double S::*Value, int Flag>
CBinFieldSpec<S> ValueField(int field) {
  return Bin(field, BinForm::StopBitPrice, Value).When(HasBits<&S::ValueFlags, Flag>);
}

const CBinFieldTable<S> kScannerFields = {
    Bin(0, BinForm::StopBitText, &S::Symbol),
    Bin(1, BinForm::Byte, &S::Entitlement).Default(127).Send(BinSend::Always),
    Bin(2, BinForm::Byte, &S::Instrument).Default('E'),
    CountedBytes<&S::ValueFlags>(3),
    ValueField<&S::Value1, CScannerItem::kHasValue1>(4),
    ValueField<&S::Value2, CScannerItem::kHasValue2>(5),
    ValueField<&S::Value3, CScannerItem::kHasValue3>(6),
    ValueField<&S::Value4, CScannerItem::kHasValue4>(7),
    Bin(8, BinForm::StopBitText, &S::Text),
    Bin(9, BinForm::StopBitInt, &S::Count).Send(BinSend::NonNegative),
};

}  // namespace

CScannerMsg::CScannerMsg() : CBaseMsg(MsgTypes::ScannerMsg) {
  Binary = true;
  Clear();
}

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
  CBinWriter w(buffer,
               static_cast<std::size_t>(capacity < kMaxFrame2Len ? capacity : kMaxFrame2Len));
  if (CBaseMsg::OrvEncode2(w) == 0) return 0;
  if (!OrvWritePresenceBody(w, kScannerFields, *this, PresenceBits, kPresenceBytes,
                            kValueDisplay)) {
    return 0;
  }
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CScannerMsg::OrvDecode2() {
  if (!BodyInFrame()) return false;
  CBinReader in(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos));
  return OrvReadPresenceBody(in, kScannerFields, *this, PresenceBits, kPresenceBytes,
                             kValueDisplay);
}
