/*
 * Asks for a folder starting from m_folder and stores the answer there only when it names an
 * existing directory, so after a cancelled run GetFolderPath still gives the earlier folder.
 */
#include "platform/ui/services/FolderDialog.h"

#include <filesystem>
#include <system_error>

CFolderDialog::CFolderDialog(const char* title, const char* initialFolder, CWnd* parent)
    : CCommonDialog(parent),
      m_title(title ? title : ""),
      m_folder(initialFolder ? initialFolder : "") {}

INT_PTR CFolderDialog::DoModal() {
  CommonDialogRequest request;
  request.kind = CommonDialogKind::kFolder;
  request.title = m_title;
  request.initialFolder = m_folder;
  CommonDialogAnswer answer;
  answer.path = m_folder;
  if (!Ask(request, answer)) return IDCANCEL;
  std::error_code ec;
  // A failed lookup goes to ec and counts as no directory, without an exception.
  if (answer.path.IsEmpty() || !std::filesystem::is_directory(answer.path.GetString(), ec))
    return IDCANCEL;
  m_folder = answer.path;
  return IDOK;
}
