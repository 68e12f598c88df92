#pragma once
// A price combo with spin arrows beside it, for tickets and settings pages. The arrows step the
// price as the combo's wheel does; the combo's commands reach the owner unchanged, and its
// selection and edit changes also as the spin combo's own.

#include "guilib/OrderCombos.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

constexpr UINT kPriceSpinComboId = 601;
constexpr UINT kPriceSpinArrowsId = 602;

class CPriceSpinCombo : public CWnd {
  DECLARE_DYNAMIC(CPriceSpinCombo)

 public:
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const CRect& rect, CWnd* parent, UINT id, void* param = nullptr) override;
  // Takes the place of a dialog's placeholder control (hidden, kept for the tab order) under
  // `id`, its price edit stepping by the trader's increments.
  BOOL CreateInPlaceOf(CWnd* dialog, UINT placeId, UINT id);
  void GoToNextCtrl() { GoToNextControl(this); }
  CPriceCombo& GetCombo() { return m_combo; }
  CSpinButtonCtrl& GetSpin() { return m_spin; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The focus given to the whole control goes on to the combo's edit, where prices are typed.
  void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()

  CPriceCombo m_combo;
  CSpinButtonCtrl m_spin;
};
