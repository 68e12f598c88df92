#pragma once
// CTmFilterColumnDlg: the column filter dialog of the monitor, whose value lists are its own
// columns' (destinations, times in force, sides, states, commissions, ...).

#include "manager/core/app/FilterColumnDlg.h"

class CTmFilterColumnDlg : public CFilterColumnDlg {
 public:
  static constexpr UINT kTemplate = 314;

  explicit CTmFilterColumnDlg(CWnd* parent = nullptr) : CFilterColumnDlg(parent, kTemplate) {}

 protected:
  void FillValueList() override;
};
