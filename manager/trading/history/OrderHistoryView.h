#pragma once
// COrderHistoryView: the rows of an order's history, one per log line: its time and its text.
// New rows go to the top (the newest first) unless the window's "Sort" setting is 0.

#include <memory>
#include <vector>

#include "platform/ui/frames/ListView.h"

class CBaseMsg;
class CLogItem;
class CLogListRplyMsg;
class COrderHistoryFrame;

class COrderHistoryView : public CListView {
  DECLARE_DYNCREATE(COrderHistoryView)

 public:
  static constexpr int kTimeColumn = 0;
  static constexpr int kMessageColumn = 1;

  COrderHistoryView();
  ~COrderHistoryView() override;

  void OnInitialUpdate() override;
  // The server's answer replaces every row.
  void ShowHistory(CLogListRplyMsg& reply);
  // A pushed log line, order update or trade update, shown when it belongs to the window.
  void ApplyMessage(CBaseMsg& msg);
  void AddRow(std::unique_ptr<CLogItem> item);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  const CLogItem* RowAt(int item) const;
  bool IsNewestFirst() const { return m_newestFirst; }

 private:
  // "20261214-09:30:01" shown as its date and time.
  static CString TimeText(const CString& time);

  COrderHistoryFrame* m_frame = nullptr;
  bool m_newestFirst = true;
  std::vector<std::unique_ptr<CLogItem>> m_rows;
};
