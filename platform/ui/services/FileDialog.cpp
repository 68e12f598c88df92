/*
 * Fills a request from m_ofn and the constructor's arguments, passes it to Ask with an answer
 * holding the current path, then completes the path that comes back and tests it against the
 * flags. m_path is the state the methods share: the constructor puts the proposed name there, an
 * accepted DoModal replaces it, and the getters cut their pieces out of it. A cancelled or refused
 * run leaves it as it was.
 */
#include "platform/ui/services/FileDialog.h"

#include <filesystem>
#include <system_error>

namespace {

// With no slash ReverseFind gives -1, so Mid(0) keeps the whole string; "maps/" gives an empty
// name.
CString NameOf(const CString& path) { return path.Mid(path.ReverseFind('/') + 1); }

// The error_code overloads make a failed lookup read as "not there" instead of throwing.
bool Exists(const CString& path, bool folder) {
  std::error_code ec;
  const std::filesystem::path p(path.GetString());
  return folder ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : CCommonDialog(parent),
      m_open(openFileDialog != FALSE),
      m_defaultExt(defaultExt ? defaultExt : ""),
      m_filter(filter ? filter : ""),
      m_path(fileName ? fileName : "") {
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  // Cleared first, so that after a plain cancel LastError() is empty and not left from an earlier
  // run.
  m_error.Empty();
  CommonDialogRequest request;
  request.kind = m_open ? CommonDialogKind::kFileOpen : CommonDialogKind::kFileSave;
  request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
  request.flags = m_ofn.Flags;
  request.filter = m_filter;
  request.defaultExt = m_defaultExt;
  request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  CommonDialogAnswer answer;
  answer.path = m_path;
  answer.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
  if (!Ask(request, answer)) return IDCANCEL;

  CString path = answer.path;
  if (NameOf(path).IsEmpty()) {
    m_error = "no file name was given";
    return IDCANCEL;
  }
  // The name is not empty here, so path[0] exists. "/maps" and "/maps/" both turn "a.txt" into
  // "/maps/a.txt".
  if (path[0] != '/' && !request.initialFolder.IsEmpty()) {
    path = request.initialFolder + (request.initialFolder.Right(1) == "/" ? "" : "/") + path;
  }
  // A name typed without an extension gets the default one.
  if (!m_defaultExt.IsEmpty() && NameOf(path).Find('.') < 0) path += "." + m_defaultExt;
  // Keeps its trailing slash; a bare name gives an empty folder, which skips the folder test
  // below.
  const CString folder = path.Left(path.ReverseFind('/') + 1);
  if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path, false)) {
    m_error = "the file " + path + " does not exist";
    return IDCANCEL;
  }
  if ((m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.IsEmpty() &&
      !Exists(folder, true)) {
    m_error = "the folder " + folder + " does not exist";
    return IDCANCEL;
  }
  m_path = path;
  m_ofn.nFilterIndex = static_cast<DWORD>(answer.filterIndex > 0 ? answer.filterIndex : 1);
  return IDOK;
}

CString CFileDialog::GetFolderPath() const {
  const int slash = m_path.ReverseFind('/');
  // "/maps/a.txt" gives "/maps", but "/a.txt" keeps the slash, as its folder is the root.
  return slash < 0 ? CString() : m_path.Left(slash == 0 ? 1 : slash);
}

CString CFileDialog::GetFileName() const { return NameOf(m_path); }

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  // Only the last dot splits: "a.tar.gz" has the title "a.tar" and the extension "gz".
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}
