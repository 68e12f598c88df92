#pragma once
// The monitor's two bars: the tab bar that chooses the list (All, Open, Trade, Prior) and the
// instrument bar whose four switches choose the classes shown (E, O, F, X).

#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"

class CSingleMonitorView;

class CTmOtBar : public CDialogBar {
  DECLARE_DYNAMIC(CTmOtBar)

 public:
  static constexpr UINT kTabId = 1708;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetView(CSingleMonitorView* view) { m_view = view; }
  // Selects and highlights the tab of a list, without telling the view.
  void ShowTab(int tab);
  void SetTabText(int tab, const CString& text);
  int GetCurrentTab() const;
  CString GetTabText(int tab) const;

 protected:
  void OnSelChange(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CSingleMonitorView* m_view = nullptr;
};

class CTmInstBar : public CDialogBar {
  DECLARE_DYNAMIC(CTmInstBar)

 public:
  static constexpr UINT kEquityId = 2323;
  static constexpr UINT kOptionsId = 1846;
  static constexpr UINT kFuturesId = 1842;
  static constexpr UINT kForexId = 2287;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetView(CSingleMonitorView* view) { m_view = view; }
  // The checks show the view's switches.
  void ShowSwitches();
  // A switch was clicked (its command reaches the frame): the view takes all four and lists
  // its rows again.
  void OnSwitch(UINT id);

 private:
  CSingleMonitorView* m_view = nullptr;
};
