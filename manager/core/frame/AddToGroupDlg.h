#pragma once
// CAddToGroupDlg: asks for the link group a window joins (1 to 999). A number outside that range,
// or no number, keeps the dialog open for the user to mend it.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CAddToGroupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 161;
  static constexpr int kGroupEdit = 1001;
  static constexpr int kLastGroup = 999;

  explicit CAddToGroupDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  // The group shown first (0: none) and, after OK, the one typed.
  int m_group = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
