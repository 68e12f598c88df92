#pragma once
// CFileDialog: the file open and save dialog. The answer is checked against the flags the way
// the dialog itself would (an open needing an existing file, a save needing an existing
// folder); an answer that fails them counts as cancelled, with the reason in LastError().

#include "platform/base/String.h"
#include "platform/ui/services/CommonDialog.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
  DWORD Flags = 0;
  // Borrowed; they must outlive DoModal.
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD nFilterIndex = 1;
};

class CFileDialog : public CCommonDialog {
 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);

  INT_PTR DoModal() override;

  // The chosen file: whole path, folder, name with extension, extension, name without it.
  CString GetPathName() const { return m_path; }
  CString GetFolderPath() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  const CString& LastError() const { return m_error; }

  OPENFILENAME m_ofn;

 private:
  bool m_open;
  CString m_defaultExt;
  CString m_filter;
  CString m_path;
  CString m_error;
};
