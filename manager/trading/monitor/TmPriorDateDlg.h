#pragma once
// CTmPriorDateDlg: the date whose trades the monitor's prior-trades list shows: the prior
// trading date the login named, or another earlier date.

#include "guilib/OrvDateTimeCtrl.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/frames/Dialog.h"

class CTmPriorDateDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 478;
  static constexpr int kDateId = 1674;
  static constexpr int kPriorDayId = 1073;
  static constexpr int kOtherDayId = 1074;

  // `priorTradingDate` is the login's "%Y%m%d"; `shown` the date to preselect.
  CTmPriorDateDlg(const CString& priorTradingDate, OrvTime shown, CWnd* parent);

  OrvTime date = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDayChoice();
  DECLARE_MESSAGE_MAP()

 private:
  OrvTime m_priorTradingDate;
  COrvDateTimeCtrl m_picker;
};
