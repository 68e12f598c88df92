/*
 * Turns one book entry into a length-prefixed bitmap record and back, both directions walking the
 * same field table so that they agree on the layout.
 */
#include "msglib/marketdata/BookItem.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

constexpr int kBookItemMaskBytes = 2;
constexpr int kPrefixBytes = 1;

// Rows stay in ascending bit order, because fields carry no lengths and are read back in table
// order. An EntryId of 0 is sent, -1 is not.
const CBinFieldTable<CBookItem> kBookItemBits = {
    Bin(0, BinForm::Byte, &CBookItem::Side),
    Bin(1, BinForm::Int32, &CBookItem::Size),
    Bin(2, BinForm::Price32, &CBookItem::Price),
    Bin(3, BinForm::Time, &CBookItem::Time),
    Bin(4, BinForm::ShortText, &CBookItem::MarketMaker),
    Bin(5, BinForm::ShortText, &CBookItem::EntryText),
    Bin(6, BinForm::Int32, &CBookItem::EntryId).Default(-1).Send(BinSend::NonNegative),
};

}  // namespace

int CBookItem::OrvEncode(CString& out, int priceDisplay) const {
  std::size_t size = OrvAppendBitmapRecord(out, kBookItemBits, *this, kBookItemMaskBytes,
                                           kPrefixBytes, priceDisplay);
  return size ? static_cast<int>(size) : -1;
}

int CBookItem::OrvDecode(const char* data, const char* end, int priceDisplay) {
  // Members whose mask bit is unset keep their old values, so decode into a fresh item.
  return OrvReadBitmapRecord(data, end, kBookItemBits, *this, kBookItemMaskBytes, kPrefixBytes,
                             priceDisplay);
}
