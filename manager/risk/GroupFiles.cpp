// The group risk window's selection of groups: the selection dialog's result, and the group
// file that keeps a selection.

#include <algorithm>
#include <utility>
#include <vector>

#include "guilib/TextIds.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/risk/GroupDialogs.h"
#include "manager/risk/GroupRiskWindow.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr UINT kTextGroupFileFilter = 9692;
constexpr UINT kTextGroupFileExtension = 9693;
constexpr UINT kTextGroupFileName = 9694;
constexpr UINT kTextGroupFileSaveNew = 9695;
constexpr UINT kTextGroupFileSaveChanges = 9696;
constexpr UINT kTextGroupFileLongNames = 9698;
constexpr UINT kTextGroupFileNotWritten = 9699;

// Takes whichever separator comes last. ReverseFind gives -1 for a missing one, so the maximum is
// negative only when the path has neither, and then the whole path is the name. For "C:\a/b.txt"
// the positions are 2 and 4, so Mid(5) gives "b.txt".
CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

// Rows whose group pointer was cleared by DetachGroups, and groups without a name, are left out.
std::vector<CString> CGroupRiskView::GroupNames() const {
  std::vector<CString> names;
  for (const auto& row : m_rows) {
    if (row->group && !row->group->Name.IsEmpty()) names.push_back(row->group->Name);
  }
  return names;
}

// Works on names, not pointers: a name with no row, or whose row has no group now, is skipped. One
// unticked group turns m_showAll off, and from then on only names in m_selected stay visible, so
// the caller has to pass the ticked groups as well as the unticked ones.
void CGroupRiskView::ApplyChoices(const std::vector<std::pair<CString, bool>>& choices) {
  m_modified = true;
  for (const auto& [name, shown] : choices) {
    const SRiskRow* row = FindRow(name);
    if (!row || !row->group) continue;
    if (shown) {
      m_selected[name] = row->group;
    } else {
      m_selected.erase(name);
      m_showAll = false;
    }
  }
  ApplySelection();
}

// Returns false before touching the selection when the path is empty or the file does not open;
// past that point the old selection is gone. Only m_selected and the flags change here, not the
// rows, so a caller with rows on screen has to run ApplySelection afterwards.
bool CGroupRiskView::LoadGroupFile(const CString& path) {
  if (path.IsEmpty()) return false;
  Utf16TextReader reader(path.GetString());
  if (!reader.IsOpen()) return false;
  m_selected.clear();
  int tooLong = 0;
  CString line;
  while (reader.ReadLine(line)) {
    // The line is used as the lookup key, so a line ending left on it would keep it from matching
    // any group name.
    line.TrimRight("\r\n");
    if (line.IsEmpty()) continue;
    // A name longer than any group's is no group of this station: skipped, and said below.
    if (line.GetLength() > kMaxGroupName) {
      ++tooLong;
      continue;
    }
    if (HasGlobal()) {
      if (CMasterGroup* group = StationCache().MasterGroups().FindMasterGroup(line)) {
        m_selected[line] = group;
      }
    }
  }
  m_groupFile = path;
  m_modified = false;
  m_showAll = false;
  // Settings can be loaded while there is no window, and the message is then left out.
  if (tooLong > 0 && GetSafeHwnd()) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextGroupFileLongNames, tooLong),
                LoadResText(kTextGroupRiskTitle), MB_OK | MB_ICONWARNING, nullptr);
  }
  UpdateCaption();
  return true;
}

// Writes one name per line, the form LoadGroupFile reads back. The result is that of Commit, which
// callers use to decide whether m_modified may be cleared.
bool CGroupRiskView::SaveGroupFile(const CString& path) const {
  if (path.IsEmpty()) return false;
  Utf16TextWriter writer(path.GetString());
  for (const auto& [name, group] : m_selected) writer.WriteLine(name.Str());
  return writer.Commit();
}

// False comes back only for Cancel and tells the caller to stop. With a group file set and ask
// off, the file is written without a question; with no file set, the question comes whatever ask
// says, unless the list has no items.
bool CGroupRiskView::SaveGroupFileIfModified(bool allowCancel, bool ask) {
  if (!m_modified) return true;
  const UINT buttons = (allowCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
  if (m_groupFile.IsEmpty()) {
    if (GetItemCount() == 0) return true;
    const int answer = XMessageBox(GetSafeHwnd(), LoadResText(kTextGroupFileSaveNew),
                                   LoadResText(kTextGroupRiskTitle), buttons, nullptr);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) OnSaveGroupFileAs();
    return true;
  }
  if (ask) {
    const int answer =
        XMessageBox(GetSafeHwnd(),
                    FormatResText(kTextGroupFileSaveChanges, FileNameOf(m_groupFile).GetString()),
                    LoadResText(kTextGroupRiskTitle), buttons, nullptr);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
  }
  // A failed write leaves the selection marked as modified.
  m_modified = !SaveGroupFile(m_groupFile);
  return true;
}

void CGroupRiskView::UpdateCaption() {
  if (RiskFrame()) RiskFrame()->ShowTitleWithFile(FileNameOf(m_filter.GetPath()));
  if (!m_groupFile.IsEmpty() && RiskFrame()) {
    CString title;
    RiskFrame()->GetWindowText(title);
    title.TrimRight();
    // The suffix is added to the title as ShowTitleWithFile has just left it, so that call has to
    // come first. A group file "C:\g\desk.txt" adds " - [desk.txt]".
    RiskFrame()->SetWindowText(title + " - [" + FileNameOf(m_groupFile) + "]");
  }
}

void CGroupRiskView::OnSelectGroups() {
  // The dialog hands its choices to the window on OK.
  CGrSelectGroupsDlg dialog(*this);
  if (HasGlobal()) {
    StationWindows().DoModal(&dialog, true);
  } else {
    dialog.DoModal();
  }
}

void CGroupRiskView::OnNewGroupFile() {
  if (!SaveGroupFileIfModified(true, true)) return;
  m_groupFile.Empty();
  m_selected.clear();
  m_showAll = false;
  ApplySelection();
  // ApplySelection sets m_modified, so the flag is cleared after it, not before. The same order is
  // needed in OnOpenGroupFile.
  m_modified = false;
  UpdateCaption();
}

void CGroupRiskView::OnOpenGroupFile() {
  if (!SaveGroupFileIfModified(true, true)) return;
  CFileDialog dialog(TRUE, LoadResText(kTextGroupFileExtension), LoadResText(kTextGroupFileName),
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                     LoadResText(kTextGroupFileFilter), this);
  const std::intptr_t answer = dialog.DoModal();
  if (answer != IDOK || !LoadGroupFile(dialog.GetPathName())) return;
  ApplySelection();
  m_modified = false;
}

void CGroupRiskView::OnSaveGroupFile() {
  if (m_groupFile.IsEmpty()) {
    OnSaveGroupFileAs();
    return;
  }
  m_modified = !SaveGroupFile(m_groupFile);
  if (m_modified) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextGroupFileNotWritten, m_groupFile.GetString()),
                LoadResText(kTextGroupRiskTitle), MB_OK | MB_ICONWARNING, nullptr);
  }
  UpdateCaption();
}

void CGroupRiskView::OnSaveGroupFileAs() {
  const CString initial = m_groupFile.IsEmpty() ? LoadResText(kTextGroupFileName) : m_groupFile;
  CFileDialog dialog(FALSE, LoadResText(kTextGroupFileExtension), initial,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadResText(kTextGroupFileFilter), this);
  const std::intptr_t answer = dialog.DoModal();
  if (answer != IDOK) return;
  if (SaveGroupFile(dialog.GetPathName())) {
    // The new path is taken over only once the write has succeeded; after a failure the window
    // keeps its former file and its modified mark.
    m_groupFile = dialog.GetPathName();
    m_modified = false;
  } else {
    XMessageBox(GetSafeHwnd(),
                FormatResText(kTextGroupFileNotWritten, dialog.GetPathName().GetString()),
                LoadResText(kTextGroupRiskTitle), MB_OK | MB_ICONWARNING, nullptr);
  }
  UpdateCaption();
}

void CGroupRiskView::SaveFilesIfModified(bool ask) {
  CRiskListView::SaveFilesIfModified(ask);
  // Cancel is not offered here, so the result has nothing to tell.
  SaveGroupFileIfModified(false, ask);
}
