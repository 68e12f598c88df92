#pragma once
// CSwSettingsSheet: the modal sheet in which a market window shows its settings pages. While it
// is idle it refreshes the enabled state of the controls of the page on top through that page's
// update handlers, so that pages enable and disable controls as the user's choices change.
//
// The caller owns the pages (usually locals beside the sheet), fills them before the run and
// reads them back after IDOK.

#include "platform/ui/bars/PropertySheet.h"

class CSwSettingsSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CSwSettingsSheet)

 public:
  explicit CSwSettingsSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CSwSettingsSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  // One idle pass: the update handlers of the page on top run.
  void RefreshActivePage();

 protected:
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
