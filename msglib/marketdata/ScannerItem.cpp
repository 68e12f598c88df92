/*
 * Puts a scanner row into a bitmap record and reads it back. One table drives both directions, so
 * a change to a field reaches both at once. The four values each depend on a flag in ValueFlags,
 * which has a field of its own ahead of them.
 */
#include "msglib/marketdata/ScannerItem.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

using S = CScannerItem;

constexpr int kScannerItemMaskBytes = 4;
constexpr int kScannerItemPrefixBytes = 1;
constexpr int kValueDisplay = 14;

// With ValueFlags 0x05, for example, the condition holds for Value1 and Value3 (bits 4 and 6) but
// not for bits 5 and 7.
template <double S::*Value, int Flag>
CBinFieldSpec<S> ValueField(int bit) {
  return Bin(bit, BinForm::Price32, Value).When(HasBits<&S::ValueFlags, Flag>);
}

const CBinFieldTable<S> kScannerItemBits = {
    Bin(0, BinForm::ShortText, &S::Symbol),
    Bin(1, BinForm::Byte, &S::Entitlement).Default(127),
    Bin(2, BinForm::Byte, &S::Instrument).Default('E'),
    CountedBytes<&S::ValueFlags>(3),
    ValueField<&S::Value1, S::kHasValue1>(4),
    ValueField<&S::Value2, S::kHasValue2>(5),
    ValueField<&S::Value3, S::kHasValue3>(6),
    ValueField<&S::Value4, S::kHasValue4>(7),
    Bin(8, BinForm::ShortText, &S::Text),
    Bin(9, BinForm::Int32, &S::Count).Send(BinSend::NonNegative),
};

}  // namespace

int CScannerItem::OrvEncode(CString& out) const {
  std::size_t size = OrvAppendBitmapRecord(out, kScannerItemBits, *this, kScannerItemMaskBytes,
                                           kScannerItemPrefixBytes, kValueDisplay);
  // A size of 0 becomes -1 because OrvAppendBinaryItems stops only on a negative length; 0 would
  // pass as written.
  return size ? static_cast<int>(size) : -1;
}

int CScannerItem::OrvDecode(const char* data, const char* end) {
  return OrvReadBitmapRecord(data, end, kScannerItemBits, *this, kScannerItemMaskBytes,
                             kScannerItemPrefixBytes, kValueDisplay);
}
