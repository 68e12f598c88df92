#pragma once
// CTmFilterColumnDlg: the column filter dialog of the monitor, whose value lists are its own
// columns' (destinations, times in force, sides, states, commissions, ...).

#include "manager/core/frame/FilterColumnDlg.h"

class CTmFilterColumnDlg : public CFilterColumnDlg {
 public:
  static constexpr UINT kTemplate = 314;

  explicit CTmFilterColumnDlg(CWnd* parent = nullptr) : CFilterColumnDlg(parent, kTemplate) {}

 protected:
  void FillValueList() override;
};

// The condition dialog of one column of a monitor-style filter, run over `owner`: the symbol
// dialog for the symbol columns, else the column dialog with the column's value list. True on
// OK, with the condition changed.
bool RunTmConditionDialog(CWnd* owner, const CString& title, int kind, int valueList,
                          bool symbolDialog, CFilterItem& condition);
