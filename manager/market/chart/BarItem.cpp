/*
 * Fills a bar from one item of a chart reply or starts it at a trade, then folds later trades into
 * it. StartAt sets only the time text and range and ApplyTrade only prices and volume, so opening
 * a bar by a trade takes both.
 */
#include "manager/market/chart/BarItem.h"

#include <algorithm>

#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ChartItem.h"
#include "utility/DateTimeText.h"

namespace {

constexpr OrvTime kSecondsPerDay = 86400;
constexpr OrvTime kSecondsPerMinute = 60;

OrvTime BarLength(int count, bool days) {
  return static_cast<OrvTime>(count) * (days ? kSecondsPerDay : kSecondsPerMinute);
}

}  // namespace

void CBarItem::Reset() {
  m_timeText.Empty();
  m_itemText.Empty();
  m_high = m_low = m_open = m_close = 0;
  m_volume = 0;
  m_itemNumber = 0;
  m_start = m_end = 0;
}

void CBarItem::SetFromChartItem(const CChartItem& item, int count, bool days) {
  m_high = item.High;
  m_low = item.Low;
  m_open = item.Open;
  m_close = item.Close;
  m_volume = item.Volume;
  m_itemNumber = item.BarValue;
  m_itemText = item.BarText;
  m_timeText = item.BarTime;
  CString full = m_timeText;
  if (full.GetLength() == 4) full = GetCurrentDateText() + full;
  while (full.GetLength() < 14) full += "0";
  m_start = TextToDateTime(full.GetString());
  m_end = m_start + BarLength(count, days);
}

void CBarItem::StartAt(OrvTime t, int count, bool days) {
  // With count 5, a trade at 10:07:30 steps back two minutes to 10:05:30 and the bar ends at
  // 10:10:30.
  if (!days && count > 0) {
    // Whole minutes back only: every interval offered divides the hour, so this ends within it.
    for (int steps = 0; steps < 60 && ToLocalParts(t).minute % count != 0; ++steps) {
      t -= kSecondsPerMinute;
    }
  }
  m_timeText = DateTimeToText(t);
  m_start = t;
  m_end = t + BarLength(count, days);
}

void CBarItem::ApplyTrade(const CQuoteMsg& quote, bool newBar, bool prePostTrades) {
  const double price = quote.LastPrice;
  // Only the prices start over here; m_volume keeps adding up, so a reused bar needs Reset first.
  if (newBar) {
    m_high = m_low = m_open = price;
  } else {
    m_high = std::max(m_high, price);
    m_low = std::min(m_low, price);
  }
  m_close = price;
  // A negative regular size counts as none; the two sizes are never both added.
  if (quote.LastSize >= 0) {
    m_volume += quote.LastSize;
  } else if (prePostTrades && quote.AltLastSize >= 0) {
    m_volume += quote.AltLastSize;
  }
}
