#pragma once
// CCommonDialog: what the file, folder, font, colour and print dialogs share. They are asked
// through the dialog service (Qt dialogs on screen, the test's script headless); DoModal gives
// IDOK when the user accepted and IDCANCEL otherwise, leaving the dialog's values as they were.

#include "platform/base/Types.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Messages.h"

class CWnd;
using INT_PTR = std::intptr_t;

class CCommonDialog {
 public:
  explicit CCommonDialog(CWnd* parent) : m_pParentWnd(parent) {}
  virtual ~CCommonDialog() = default;
  CCommonDialog(const CCommonDialog&) = delete;
  CCommonDialog& operator=(const CCommonDialog&) = delete;

  virtual INT_PTR DoModal() = 0;

  CWnd* m_pParentWnd;

 protected:
  // Asks the service with the request's owner set from the parent (the main window for none);
  // true when the user accepted.
  bool Ask(CommonDialogRequest& request, CommonDialogAnswer& answer) const;
};
