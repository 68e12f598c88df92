/*
 * Describes a market status entry as a table that gives each member a bit, and hands this table to
 * the shared bitmap-record routines for both writing and reading. The bit numbers are part of the
 * wire format, so renumbering one breaks the exchange with peers that keep the old table.
 */
#include "msglib/marketdata/Mdx2Item.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

using M = CMdx2Item;

// The table uses bits 0 to 24, which is 25 bits; three bytes would hold at most 24, so the mask
// takes four.
constexpr int kMdx2ItemMaskBytes = 4;
constexpr int kMdx2ItemPrefixBytes = 2;
constexpr int kMdx2ItemStatusBytes = 2;

// Ties a price to the record's own PriceDisplay. That member has bit 0, ahead of the prices, so a
// reader taking the bits in order knows the scale before it meets a price.
template <double M::*Price>
CBinFieldSpec<M> PriceField(int bit) {
  return Bin(bit, BinForm::Price32, Price).ScaledBy(&M::PriceDisplay);
}

const CBinFieldTable<M> kMdx2ItemBits = {
    Bin(0, BinForm::Byte, &M::PriceDisplay).Default(14),
    Bin(1, BinForm::Int32, &M::Number1),
    Bin(2, BinForm::ShortText, &M::Symbol),
    Bin(3, BinForm::LongText, &M::LongText1),
    Bin(4, BinForm::LongText, &M::LongText2),
    Bin(5, BinForm::Int32, &M::Number2),
    Bin(6, BinForm::Byte, &M::Code1),
    Bin(7, BinForm::Byte, &M::Code2),
    PriceField<&M::Price1>(8).Send(BinSend::NonNegative),
    Bin(9, BinForm::Int32, &M::Qty1).Send(BinSend::NonNegative),
    PriceField<&M::Price2>(10).Send(BinSend::NonNegative),
    Bin(11, BinForm::Int32, &M::Qty2).Send(BinSend::NonNegative),
    Bin(12, BinForm::Int32, &M::Qty3).Send(BinSend::NonNegative),
    Bin(13, BinForm::Int32, &M::Qty4).Send(BinSend::NonNegative),
    Bin(14, BinForm::Time, &M::Time1),
    Bin(15, BinForm::Byte, &M::Code3),
    Bin(16, BinForm::Int32, &M::Number3).Send(BinSend::NonNegative),
    Bin(17, BinForm::Time, &M::Time2),
    CountedInt(18, kMdx2ItemStatusBytes, &M::StatusBits),
    Bin(19, BinForm::ShortText, &M::Text3),
    Bin(20, BinForm::Byte, &M::Code4),
    Bin(21, BinForm::Byte, &M::Code5),
    PriceField<&M::Price3>(22),
    PriceField<&M::Price4>(23),
    Bin(24, BinForm::Int32, &M::Number4).Send(BinSend::NonNegative),
};

}  // namespace

int CMdx2Item::OrvEncode(CString& out) const {
  std::size_t size =
      OrvAppendBitmapRecord(out, kMdx2ItemBits, *this, kMdx2ItemMaskBytes, kMdx2ItemPrefixBytes);
  // A size of 0 means that no record was made; it becomes the negative result that WriteItems
  // tests for.
  return size ? static_cast<int>(size) : -1;
}

int CMdx2Item::OrvDecode(const char* data, const char* end) {
  return OrvReadBitmapRecord(data, end, kMdx2ItemBits, *this, kMdx2ItemMaskBytes,
                             kMdx2ItemPrefixBytes);
}
