/*
 * Moves a set of conditions between memory and its file and guards unsaved changes. Loading reads
 * line by line, gathers one condition with its values and hands it to the window through
 * TakeLoaded; saving writes the map in ascending column order. The path, the last path and the
 * modified flag decide what the commands do: Save needs a path, Toggle goes by whether there is
 * one, and SaveModified asks only about a modified set. LoadFile itself asks nothing, so Open
 * calls SaveModified before it.
 */
#include "manager/core/filter/FilterFileSet.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/core/session/UnaskedSave.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr UINT kTextFileFilter = 3764;
constexpr UINT kTextDefaultName = 3765;
constexpr UINT kTextSaveNew = 3766;
constexpr UINT kTextSaveChanges = 3767;
constexpr UINT kTextExtension = 3966;
// The longest line the format holds.
constexpr int kMaxLine = 511;

CString Extension() {
  CString extension = LoadResText(kTextExtension);
  // The dialog takes its default extension without the dot.
  if (extension.Left(1) == ".") extension = extension.Mid(1);
  return extension;
}

}  // namespace

void CFilterFileSet::SetPath(const CString& path) {
  m_path = path;
  ShowFileName(path.IsEmpty() ? CString() : FileNameOf(path));
}

void CFilterFileSet::ReportFileError(const CString& path) const {
  XMessageBox(DialogOwner(), FormatResText(kTextFileNotOpened, path.GetString()),
              LoadResText(m_rules.captionText), MB_OK | MB_ICONWARNING, nullptr);
}

bool CFilterFileSet::LoadFile(const CString& path) {
  // Toggle comes here with an empty path when no file was read yet; that is no error to report.
  if (path.IsEmpty()) return false;
  Utf16TextReader reader(path);
  if (!reader.IsOpen()) {
    ReportFileError(path);
    return false;
  }
  m_lastPath = path;
  SetPath(path);
  // Must run before the first TakeLoaded: a window that clears its header marks here would
  // otherwise wipe the new ones.
  BeforeLoad();
  RemoveAll();
  // A condition is handed on once its values are read: at the next condition line or the end.
  std::unique_ptr<CFilterItem> current;
  int currentColumn = 0;
  auto handOn = [&] {
    if (current) TakeLoaded(currentColumn, std::move(current));
    current.reset();
  };
  bool first = true;
  // Without a header text the check counts as done, and the first line is parsed like the others.
  bool headerChecked = m_rules.headerText == 0;
  m_fileHasHeader = false;
  const CString header = m_rules.headerText ? LoadResText(m_rules.headerText) : CString();
  CString line;
  while (reader.ReadLine(line)) {
    // The reader skips the white space between lines, so every line but the first loses its
    // leading blanks, and blank lines vanish.
    if (!first || m_rules.trimFirstLine) line.TrimLeft();
    first = false;
    if (line.IsEmpty() || line.GetLength() > kMaxLine) continue;
    if (!headerChecked) {
      headerChecked = true;
      // The trim works on a copy because a condition line may end in the single blank that stands
      // for an empty time; without that blank ReadLine would refuse the line.
      CString trimmed = line;
      trimmed.TrimRight();
      m_fileHasHeader = trimmed == header;
      if (m_fileHasHeader) continue;
    }
    if (line[0] == '~') {
      // The finished condition goes first, since ReadLine overwrites currentColumn, the key it is
      // handed on under.
      handOn();
      auto condition = std::make_unique<CFilterItem>();
      // A malformed line is dropped with its value lines.
      if (condition->ReadLine(line, currentColumn)) current = std::move(condition);
    } else if (current && line.GetLength() <= m_rules.maxValueLine) {
      current->AddValue(line);
    }
  }
  // No further condition line follows the last condition, so it is handed on here.
  handOn();
  m_modified = false;
  AfterLoad();
  return true;
}

bool CFilterFileSet::SaveFile(const CString& path) {
  Utf16TextWriter writer(path);
  if (m_rules.headerText) writer.WriteLine(LoadResText(m_rules.headerText).Str());
  for (auto& [column, condition] : m_conditions) condition->WriteLine(writer, column);
  // The result of the whole write is taken from Commit. Path and modified flag change only after
  // it succeeds, so a failed save leaves the set still modified and with its former file.
  if (!writer.Commit()) {
    ReportFileError(path);
    return false;
  }
  SetPath(path);
  m_modified = false;
  return true;
}

// True tells the caller to go on, not that a file was written; SaveFile reports a failed write
// itself.
bool CFilterFileSet::SaveModified(bool allowCancel, bool ask) {
  if (!m_modified) return true;
  // Nobody is left to answer, before or while asking: the filter is kept all the same.
  if (IsAskingStopped()) return SaveUnasked();
  const UINT style = (allowCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_SYSTEMMODAL;
  const HWND owner = DialogOwner();
  const CString caption = LoadResText(m_rules.captionText);
  if (!m_path.IsEmpty()) {
    if (!ask) {
      SaveFile(m_path);
      return true;
    }
    const int answer =
        XMessageBox(owner, FormatResText(kTextSaveChanges, FileNameOf(m_path).GetString()), caption,
                    style, nullptr);
    // The end may have been ordered while the box was open, so its answer is not relied on.
    if (IsAskingStopped()) return SaveUnasked();
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) SaveFile(m_path);
    return true;
  }
  // An empty set without a file has nothing to keep, so a set just emptied by Clear raises no
  // question though it is marked modified.
  if (m_conditions.empty()) return true;
  const int answer = XMessageBox(owner, LoadResText(kTextSaveNew), caption, style, nullptr);
  if (answer == IDYES) SaveAs();
  // If SaveAs has just succeeded the set is no longer modified, and SaveUnasked does not write it
  // a second time.
  if (IsAskingStopped()) return SaveUnasked();
  return answer != IDCANCEL;
}

bool CFilterFileSet::SaveUnasked() {
  // A set with a file is written even when it has no conditions left; one without a file needs at
  // least one.
  if (m_modified && (!m_path.IsEmpty() || !m_conditions.empty())) {
    SaveWithoutAsking("the column filters", m_path, LoadResText(kTextDefaultName),
                      [this](const CString& path) { return SaveFile(path); });
  }
  return true;
}

std::intptr_t CFilterFileSet::RunFileDialog(CFileDialog& dialog) { return dialog.DoModal(); }

void CFilterFileSet::Open() {
  if (!SaveModified(true)) return;
  CFileDialog open(TRUE, Extension(), LoadResText(kTextDefaultName),
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (RunFileDialog(open) != IDOK) return;
  LoadFile(open.GetPathName());
}

void CFilterFileSet::Save() {
  if (m_path.IsEmpty()) {
    SaveAs();
  } else {
    SaveFile(m_path);
  }
}

void CFilterFileSet::SaveAs() {
  // A set with a file offers its present path as the starting name.
  const CString name = m_path.IsEmpty() ? LoadResText(kTextDefaultName) : m_path;
  CFileDialog save(FALSE, Extension(), name,
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (RunFileDialog(save) != IDOK) return;
  SaveFile(save.GetPathName());
}

void CFilterFileSet::Toggle() {
  if (!m_path.IsEmpty()) {
    // The last path outlives the emptying, so toggling twice drops the filter and then reads the
    // same file again.
    StartEmpty();
  } else {
    LoadFile(m_lastPath);
  }
}
