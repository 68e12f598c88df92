/*
 * Runs the update handlers of the active settings page whenever the sheet's message loop reports
 * that it is idle.
 */
#include "manager/quotes/SwSettingsSheet.h"

#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/core/MessageMap.h"

IMPLEMENT_DYNAMIC(CSwSettingsSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CSwSettingsSheet, CPropertySheet)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSwSettingsSheet::CSwSettingsSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

CSwSettingsSheet::CSwSettingsSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}

void CSwSettingsSheet::RefreshActivePage() {
  CPropertyPage* page = GetActivePage();
  // A page without a window is skipped. FALSE leaves controls that have no update handler as they
  // are.
  if (page && page->GetSafeHwnd()) page->UpdateDialogControls(page, FALSE);
}

LRESULT CSwSettingsSheet::OnKickIdle(WPARAM, LPARAM) {
  RefreshActivePage();
  return 0;
}
