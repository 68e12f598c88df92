#pragma once
// The chart request and reply. A request asks the chart service for the bars of one symbol
// over a time range at a bar size; the reply repeats the request's parameters and carries the
// bars as binary records behind tag 25, compressed by default.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/ChartItem.h"
#include "platform/base/String.h"

class CChartRqstMsg : public CBaseMsg {
 public:
  CChartRqstMsg();
  // Takes over a received frame (and its object name); OrvDecode reads it.
  explicit CChartRqstMsg(CBaseMsg* received);
  CChartRqstMsg(const CChartRqstMsg&) = default;
  CChartRqstMsg& operator=(const CChartRqstMsg&) = default;

  void Clear();
  // A symbol without "@" goes out as symbol "@" exchange letter (as it is without a letter).
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Sym;
  char Exch = 0;
  int RqstFields = 0;
  int Duration = 0;
  CString StartTime;  // begins with the eight-digit date
  CString EndTime;
  int Granularity = 0;  // 2 seconds, 3 minutes, 4 hours, 5 days, 6 weeks, 7 months, 8 years
  int Interval = 0;     // units per bar, for seconds to hours
  int MinItems = 100;   // sent unless 0
  char RqstType = 0;
  int RecordId = 0;
  int Flags = 0;
  CString Id;
};

class CChartRplyMsg : public CBaseMsg {
 public:
  CChartRplyMsg();
  explicit CChartRplyMsg(CBaseMsg* received);
  CChartRplyMsg(const CChartRplyMsg&) = delete;
  CChartRplyMsg& operator=(const CChartRplyMsg&) = delete;
  ~CChartRplyMsg() override;

  // The defaults and no bars; the bars still held are destroyed (TakeChartItems first keeps
  // them).
  void Clear();

  // Takes ownership.
  void AddChartItem(std::unique_ptr<CChartItem> item);
  void AddChartItem(CChartItem* item) { AddChartItem(std::unique_ptr<CChartItem>(item)); }
  int GetChartItemCount() const { return static_cast<int>(m_items.size()); }
  // One cursor shared by the four walks; null past either end.
  CChartItem* GetFirstChartItem();
  CChartItem* GetNextChartItem();
  CChartItem* GetLastChartItem();
  CChartItem* GetPrevChartItem();
  const std::vector<std::unique_ptr<CChartItem>>& GetChartItems() const { return m_items; }
  // Hands every bar to the caller, who keeps them.
  std::vector<std::unique_ptr<CChartItem>> TakeChartItems();

  // False when a value cannot travel or a bar does not fit its one-byte length.
  bool OrvEncode(CString& out) override;
  // False on a malformed field before the bars, a body that does not inflate, or bars that do
  // not fit what arrived. Nothing behind the bars is read.
  bool OrvDecode() override;

  int QuoteEntitlement0 = 127;  // 127: no entitlement needed
  CString Sym;
  char Exch = 0;
  int RqstFields = 0;
  int Duration = 0;
  CString StartTime;
  CString EndTime;
  int Granularity = 0;
  int Interval = 0;
  int MinItems = 100;
  char RqstType = 0;
  int RecordId = 0;
  CString Time;
  int PriceDisplay = 14;  // scales every bar's prices
  int Flags = 0;

 private:
  std::vector<std::unique_ptr<CChartItem>> m_items;
  // The walks' cursor: the index of the bar last returned, or -1 / size past the ends.
  long m_cursor = -1;
};
