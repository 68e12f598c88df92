#pragma once
// CCheckListBox: a list box with a check box in front of every item. Checks and enabled items
// are the list's own state (see ListBoxControl); a click on a box or Space toggles it and the
// parent hears CLBN_CHKCHANGE.

#include "platform/ui/wrappers/ListBox.h"

class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_3STATE or BS_AUTO3STATE.
  void SetCheckStyle(UINT style);
  UINT GetCheckStyle() const;
  void SetCheck(int index, int check);
  int GetCheck(int index) const;
  void Enable(int index, BOOL enabled = TRUE);
  BOOL IsEnabled(int index) const;

 protected:
  void PreSubclassWindow() override;

 private:
  UINT m_nStyle = BS_AUTOCHECKBOX;
};
