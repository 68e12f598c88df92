/*
 * Writes and reads one chart bar as a bitmap record behind a one-byte length, using one field
 * table for both directions. The prices are scaled by the display code the caller passes in, which
 * the bar does not hold, so both ends must use the same code. The bar time has its own writer and
 * reader, which turn the text into digit-pair numbers and back.
 */
#include "msglib/marketdata/ChartItem.h"

#include <algorithm>
#include <string_view>

#include "msglib/marketdata/BinFieldTable.h"
#include "platform/base/Numbers.h"

namespace {

using C = CChartItem;

constexpr int kChartItemMaskBytes = 2;
constexpr int kChartItemPrefixBytes = 1;
constexpr int kShortTimeLen = 4;
constexpr BYTE kShortTimePairs = 2;
constexpr BYTE kLongTimePairs = 6;

// The number (as atoi reads it) of the two characters at `first`.
BYTE PairAt(std::string_view text, std::size_t first) {
  // The start is tested first because substr throws when it lies beyond the end.
  return static_cast<BYTE>(OrvAtoi(first < text.size() ? text.substr(first, 2) : ""));
}

// A bar time is a pair count, then that many digit pairs: the first two and the last two
// characters of a short time; characters 1-2 to 9-10 and the last two of a long one.
bool WriteBarTime(const C& bar, CBinWriter& out, int) {
  std::string_view t = bar.BarTime.Str();
  std::size_t last = t.size() >= 2 ? t.size() - 2 : 0;
  if (t.size() <= kShortTimeLen) {
    // 0930 goes out as the bytes 2, 9, 30.
    BYTE bytes[] = {kShortTimePairs, PairAt(t, 0), PairAt(t, last)};
    return out.Put(bytes, sizeof bytes);
  }
  // 202401021530 goes out as 6, then 20, 24, 1, 2, 15, 30.
  BYTE bytes[] = {kLongTimePairs, PairAt(t, 0), PairAt(t, 2),   PairAt(t, 4),
                  PairAt(t, 6),   PairAt(t, 8), PairAt(t, last)};
  return out.Put(bytes, sizeof bytes);
}

bool ReadBarTime(C& bar, CBinReader& in, int) {
  BYTE pairs = 0;
  if (!CBinCode::DecodeByte(in, pairs)) return false;
  int shown = pairs == kLongTimePairs ? kLongTimePairs : kShortTimePairs;
  // The loop reads the shown pairs and the skip uses the announced count, so the larger of the two
  // must be there: a count of 4 needs four bytes, though two are shown.
  if (!in.Need(std::max<std::size_t>(pairs, static_cast<std::size_t>(shown)))) return false;
  std::string& s = bar.BarTime.Str();
  s.clear();
  // Two digits with a leading zero, so that 9 and 30 read 0930 again.
  for (int i = 0; i < shown; ++i) s += FormatC("%02d", in.pos[i]);
  in.pos += pairs;
  return true;
}

bool HasBarTime(const C& bar) { return !bar.BarTime.IsEmpty(); }

const CBinFieldTable<C> kChartItemBits = {
    Bin(0, BinForm::Price32, &C::High),   Bin(1, BinForm::Price32, &C::Low),
    Bin(2, BinForm::Price32, &C::Open),   Bin(3, BinForm::Price32, &C::Close),
    Bin(4, BinForm::Int32, &C::Volume),   BinCustom<C>(5, WriteBarTime, ReadBarTime, HasBarTime),
    Bin(6, BinForm::Int32, &C::BarValue), Bin(7, BinForm::ShortText, &C::BarText),
};

}  // namespace

int CChartItem::OrvEncode(CString& out, int priceDisplay) const {
  std::size_t size = OrvAppendBitmapRecord(out, kChartItemBits, *this, kChartItemMaskBytes,
                                           kChartItemPrefixBytes, priceDisplay);
  // The append call reports failure as 0, callers here expect -1.
  return size ? static_cast<int>(size) : -1;
}

int CChartItem::OrvDecode(const char* data, const char* end, int priceDisplay) {
  return OrvReadBitmapRecord(data, end, kChartItemBits, *this, kChartItemMaskBytes,
                             kChartItemPrefixBytes, priceDisplay);
}
