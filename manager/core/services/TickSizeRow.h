#pragma once
// One step of a market's tick table: prices up to and including the upper bound use the tick.
// The last row of a table has no bound (-1).

#include "platform/base/String.h"

class CTickSizeRow {
 public:
  CTickSizeRow() = default;
  CTickSizeRow(const CString& market, double upperBound, double tick)
      : Market(market), UpperBound(upperBound), Tick(tick) {}
  CTickSizeRow(const CTickSizeRow&) = default;
  CTickSizeRow& operator=(const CTickSizeRow&) = default;
  virtual ~CTickSizeRow() = default;

  bool IsUnbounded() const { return UpperBound < 0; }

  CString Market;
  double UpperBound = 0.0;
  double Tick = 0.0;
};
