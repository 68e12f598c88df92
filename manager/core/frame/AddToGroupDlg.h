#pragma once
// CAddToGroupDlg: asks for the link group a window joins. The list offers the groups in use (the
// local programs' first, then the windows'), each once; the user may type another. A text that
// does not start with a number leaves the window in no group; an empty one, or a number past
// the last group, keeps the dialog open for the user to mend it.

#include <vector>

#include "guilib/OrderCombos.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CAddToGroupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 257;
  static constexpr int kGroupCombo = 1089;
  static constexpr int kLastGroup = 999;

  explicit CAddToGroupDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  // The positive numbers of a blank-separated list of groups, each once, in order.
  static std::vector<int> GroupsInUse(const CString& list);
  // The group a text names: its leading decimal number, 0 when it does not start with one.
  static long GroupOf(const CString& text);

  // The group shown first (0: the first in use) and, after OK, the one chosen.
  int m_group = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  COrvCombo m_combo;
};
