/*
 * Two bars steer the monitor's view: one has a tab for each list, the other a check button for
 * each instrument class. A tab change is marked on the bar and then passed to the view as a list
 * number; a switch change writes all four states to the view and refills the list once. In the
 * other direction, the bars can be set to match the view without triggering either path.
 */
#include "manager/trading/monitor/TmBars.h"

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextAll = 2715;
constexpr UINT kTextOpen = 2716;
// Runs parallel to kSwitchIds: the same index names a class letter and its button, so 'O' at 1
// goes with kOptionsId.
constexpr char kLetters[] = {'E', 'O', 'F', 'X'};
constexpr UINT kSwitchIds[] = {CTmInstBar::kEquityId, CTmInstBar::kOptionsId,
                               CTmInstBar::kFuturesId, CTmInstBar::kForexId};

}  // namespace

IMPLEMENT_DYNAMIC(CTmOtBar, CDialogBar)

BEGIN_MESSAGE_MAP(CTmOtBar, CDialogBar)
ON_NOTIFY(TCN_SELCHANGE, CTmOtBar::kTabId, OnSelChange)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CTmOtBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (!tabs) return FALSE;
  // The prior trading day's date names its tab once the login gave it.
  CString prior = LoadResText(kTextPrior);
  // HasGlobal is asked first because the session is only there to be read in a running station.
  if (HasGlobal() && !StationSession().GetPriorTradingDate().IsEmpty()) {
    prior =
        ToDateDisplayGui(StationSession().GetPriorTradingDate()) + " " + LoadResText(kTextTrades);
  }
  // The positions must match the view's ListKind values, since OnSelChange passes the tab's index
  // straight to SelectList.
  tabs->InsertItem(0, LoadResText(kTextAll));
  tabs->InsertItem(1, LoadResText(kTextOpen));
  tabs->InsertItem(2, LoadResText(kTextTrades));
  tabs->InsertItem(3, prior);
  return TRUE;
}

// Selecting a tab by code sends no TCN_SELCHANGE, so this does not lead back into OnSelChange and
// SelectList. Old highlights are cleared first because the control keeps them apart from the
// selection.
void CTmOtBar::ShowTab(int tab) {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (!tabs) return;
  for (int i = 0; i < tabs->GetItemCount(); ++i) tabs->HighlightItem(i, FALSE);
  tabs->SetCurSel(tab);
  tabs->HighlightItem(tab, TRUE);
}

void CTmOtBar::SetTabText(int tab, const CString& text) {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (!tabs) return;
  TCITEM item{};
  // With only the text in the mask, the tab's other attributes stay unchanged; the control just
  // reads the text, which makes the cast below acceptable.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.GetString());
  tabs->SetItem(tab, &item);
}

int CTmOtBar::GetCurrentTab() const {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  return tabs ? tabs->GetCurSel() : -1;
}

CString CTmOtBar::GetTabText(int tab) const {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  return tabs ? tabs->GetItemText(tab) : CString();
}

void CTmOtBar::OnSelChange(NMHDR*, LRESULT* result) {
  *result = 0;
  const int tab = GetCurrentTab();
  // Negative when the tab control is absent or has no selection; the view's list then stays as it
  // is.
  if (tab < 0) return;
  ShowTab(tab);
  if (m_view) m_view->SelectList(tab);
}

void CTmOtBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  // The tab control fills the whole bar; a size message may come before the control exists.
  if (CWnd* tabs = GetDlgItem(kTabId)) tabs->MoveWindow(0, 0, cx, cy);
}

IMPLEMENT_DYNAMIC(CTmInstBar, CDialogBar)

BOOL CTmInstBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  return CDialogBar::Create(parent, templateId, style, barId);
}

void CTmInstBar::ShowSwitches() {
  if (!m_view) return;
  for (int i = 0; i < 4; ++i) {
    // Setting a check by code sends no click, so the list is not refilled from here.
    CheckDlgButton(kSwitchIds[i], m_view->IsClassShown(kLetters[i]) ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CTmInstBar::OnSwitch(UINT id) {
  bool known = false;
  for (UINT s : kSwitchIds) known = known || s == id;
  if (!known || !m_view) return;
  for (int i = 0; i < 4; ++i) {
    m_view->SetClassShown(kLetters[i], IsDlgButtonChecked(kSwitchIds[i]) == BST_CHECKED);
  }
  // Done after the loop, so that the list is rebuilt once with all four switches in place.
  m_view->Refill();
}
