#pragma once
// COrderHistoryView: the rows of one order's (or basket's) history, drawn, coloured, sorted and
// copied as the activity log's are; its time column shows the date too. New rows go to the top
// (the newest first) unless the window's "Sort" setting is 0.

#include "manager/maint/ActivityLogView.h"

class CLogListRplyMsg;
class COrderHistoryFrame;

class COrderHistoryView : public CActivityLogView {
  DECLARE_DYNCREATE(COrderHistoryView)

 public:
  COrderHistoryView();
  ~COrderHistoryView() override;

  // The server's answer replaces every row, sorted by time in the direction shown.
  void ShowHistory(CLogListRplyMsg& reply);
  // A pushed log line, order, trade or basket update, shown when it belongs to the window.
  void ApplyMessage(const CBaseMsg& msg) override;
};
