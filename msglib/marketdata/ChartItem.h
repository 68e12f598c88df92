#pragma once
// CChartItem: one price bar of a chart reply, as a binary record with a one-byte length; its
// prices are scaled by the reply's display code.

#include "platform/base/String.h"

class CChartItem {
 public:
  CChartItem() = default;
  CChartItem(const CChartItem&) = default;
  explicit CChartItem(const CChartItem* other) {
    if (other) *this = *other;
  }
  CChartItem& operator=(const CChartItem&) = default;
  CChartItem& operator=(const CChartItem* other) {
    if (other) *this = *other;
    return *this;
  }
  virtual ~CChartItem() = default;

  // Appends the record; its length, or -1 when it does not fit its one-byte length.
  int OrvEncode(CString& out, int priceDisplay) const;
  // Reads one record from [data, end); its length, or -1 when it does not fit what arrived.
  int OrvDecode(const char* data, const char* end, int priceDisplay);

  double High = 0;
  double Low = 0;
  double Open = 0;
  double Close = 0;
  int Volume = 0;
  // HHMM for a time of day, or YYYYMMDDHHMM. Other lengths travel as the numbers of their digit
  // pairs and come back in one of these two forms.
  CString BarTime;
  int BarValue = 0;
  CString BarText;
};
