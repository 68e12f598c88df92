#pragma once
// CBarItem: one price bar of a chart, the newest bar the chart view keeps up to date: its high,
// low, open and close, volume and the time range [start, end) in which a trade belongs to it.

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CChartItem;
class CQuoteMsg;

class CBarItem {
 public:
  CBarItem() { Reset(); }

  void Reset();
  // A bar of a chart reply: its prices, volume and texts as they came, and its range from the
  // bar's own time (a lone "hhmm" is today's) over `count` minutes, or days with `days`.
  void SetFromChartItem(const CChartItem& item, int count, bool days);
  // The range of a bar a trade at `t` opens: minute bars start on a minute the interval divides
  // (the seconds of the trade kept), day bars at the trade itself.
  void StartAt(OrvTime t, int count, bool days);
  // Folds one trade in; `prePostTrades` counts the pre- and post-market size of a trade that
  // has no regular size.
  void ApplyTrade(const CQuoteMsg& quote, bool newBar, bool prePostTrades);

  bool Holds(OrvTime t) const { return m_start <= t && t < m_end; }

  CString m_timeText;
  double m_high = 0;
  double m_low = 0;
  double m_open = 0;
  double m_close = 0;
  int m_volume = 0;
  int m_itemNumber = 0;
  CString m_itemText;
  OrvTime m_start = 0;
  OrvTime m_end = 0;
};
