#pragma once
// CAdjNetLiq: asks for one new value of one account: its maintenance excess (an amount), or its
// maximum loss as an amount or a percentage. The caller sends the change; the dialog sends
// nothing.

#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CAdjNetLiq : public CDialog {
 public:
  static constexpr UINT kTemplate = 223;
  static constexpr int kValueEdit = 1168;
  static constexpr int kAccount = 1047;
  static constexpr int kKindCombo = 2187;
  static constexpr int kValueLabel = 1760;
  // The kinds of the loss limit: an amount, or a percentage.
  static constexpr int kAmount = 0;
  static constexpr int kPercent = 1;

  explicit CAdjNetLiq(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  CString m_account;
  double m_value = 0;
  int m_kind = kAmount;
  // False: the maintenance excess; true: the maximum loss, whose kind may change.
  bool m_lossLimit = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CDoubleEdit m_edit;
};
