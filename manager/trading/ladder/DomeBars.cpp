#include "manager/trading/ladder/DomeBars.h"

#include <cstdlib>

namespace dome {

SMarkColours ColoursOfMark(QuoteMark mark, COLORREF normal) {
  switch (mark) {
    case QuoteMark::Up:
      return {RGB(0, 255, 0), RGB(0, 0, 0)};
    case QuoteMark::Down:
      return {RGB(255, 0, 0), RGB(255, 255, 255)};
    case QuoteMark::NoOpen:
      return {RGB(255, 255, 0), RGB(0, 0, 0)};
    case QuoteMark::Normal:
      break;
  }
  return {normal, RGB(0, 0, 0)};
}

QuoteMark PriceMark(char tick, bool highlight) {
  if (!highlight) return QuoteMark::Normal;
  if (tick == '+' || tick == 'U') return QuoteMark::Up;
  if (tick == '-' || tick == 'D') return QuoteMark::Down;
  return QuoteMark::Normal;
}

QuoteMark LastMark(char tick, bool highlight, double openPrice) {
  if (openPrice == 0) return QuoteMark::NoOpen;
  return PriceMark(tick, highlight);
}

QuoteMark SizeMark(int change, bool highlight) {
  if (!highlight || change == 0) return QuoteMark::Normal;
  return change > 0 ? QuoteMark::Up : QuoteMark::Down;
}

CString LastPriceText(const CString& price, char tick, bool showTick) {
  if (showTick && tick == 'D') return "- " + price;
  if (showTick && tick == 'U') return "+ " + price;
  return price;
}

CString PositionText(int position) {
  CString text;
  if (position < 0) {
    text.Format("(%lld)", std::llabs(static_cast<long long>(position)));
  } else {
    text.Format("%d", position);
  }
  return text;
}

COLORREF PositionColour(int position, COLORREF windowText) {
  if (position > 0) return RGB(0, 0, 255);
  if (position < 0) return RGB(255, 0, 0);
  return windowText;
}

COLORREF ProfitColour(double profit, COLORREF windowText) {
  if (profit > 0) return RGB(0, 255, 0);
  if (profit < 0) return RGB(255, 0, 0);
  return windowText;
}

}  // namespace dome
