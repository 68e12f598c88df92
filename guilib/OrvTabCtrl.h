#pragma once
// A tab control whose tabs can be disabled: disabled tabs are drawn embossed in grey, cannot be
// chosen with the mouse or the keyboard, and keyboard moves skip them. Which tabs are enabled,
// and whether the current one may be left, the derived class says.

#include "platform/ui/wrappers/TabCtrl.h"

class COrvTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(COrvTabCtrl)

 public:
  // Attaches to a dialog's tab control and draws its tabs; starts on an enabled tab.
  int SubclassDlgItem(UINT id, CWnd* parent);
  // Asks the parent (a negative answer refuses), then selects and tells it; 0 when refused.
  int SetActiveTab(int index);
  // The nearest enabled tab after (before) `index`, -1 for none; never `index` itself.
  int NextEnabledTab(int index, bool wrap) const;
  int PrevEnabledTab(int index, bool wrap) const;
  // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp for a sheet that hosts the control:
  // 1 for those keys (moved or not), 0 for anything else.
  int TranslatePropSheetMsg(MSG* msg);

  virtual bool IsTabEnabled(int index) const = 0;
  virtual bool CanLeaveTab(int index) const = 0;
  virtual void OnDrawText(CDC* dc, CRect rect, const CString& text, bool disabled, bool selected);

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnSelChanging(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // Moves to `target` when there is one and the current tab may be left.
  void MoveTo(int target);
};
