#pragma once
// CFolderDialog: the folder browser, with a title over the tree. An answer that is not an
// existing folder counts as cancelled.

#include "platform/base/String.h"
#include "platform/ui/services/CommonDialog.h"

class CFolderDialog : public CCommonDialog {
 public:
  explicit CFolderDialog(const char* title = nullptr, const char* initialFolder = nullptr,
                         CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  CString GetFolderPath() const { return m_folder; }

 private:
  CString m_title;
  CString m_folder;
};
