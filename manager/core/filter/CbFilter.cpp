#include "manager/core/filter/CbFilter.h"

#include <cctype>

#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr UINT kTextAppTitle = 3259;
constexpr UINT kTextFileError = 2935;
constexpr UINT kTextFileFilter = 3764;
constexpr UINT kTextDefaultName = 3765;
constexpr UINT kTextSaveNew = 3766;
constexpr UINT kTextSaveChanges = 3767;
constexpr UINT kTextExtension = 3966;
// The format's line limits: a longer line is dropped rather than cut into something else.
constexpr int kMaxLine = 511;
constexpr int kMaxValueLine = 50;

CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString Extension() {
  CString extension = LoadResText(kTextExtension);
  if (extension.Left(1) == ".") extension = extension.Mid(1);
  return extension;
}

}  // namespace

int CCbFilter::GetColumnKind(int column) {
  if (column < 0 || column >= kFillerColumn) return 0;
  if (column == 0 || column == 1) return CFilterItem::kValueSet;
  if (column == 2 || column == 32 || column == 34 || column == 45) return CFilterItem::kText;
  return CFilterItem::kNumber;
}

CString CCbFilter::GetColumnTitle(int column) const {
  if (!m_host) return {};
  CString title = m_host->GetColumnHeader(column);
  if (const int paren = title.Find('('); paren >= 0) title = title.Left(paren);
  return title.TrimRight();
}

void CCbFilter::ShowCondition(int column) {
  if (!m_host || column < 0) return;
  const auto found = m_conditions.find(column);
  const CString title = GetColumnTitle(column);
  if (found == m_conditions.end()) {
    m_host->SetColumnHeader(column, title, false);
  } else {
    m_host->SetColumnHeader(column, title + " " + found->second->GetDescription(), true);
  }
}

void CCbFilter::SetCurrentFile(const CString& path) {
  m_currentFile = path;
  if (m_host) m_host->ShowFilterFile(path.IsEmpty() ? CString() : FileNameOf(path));
}

void CCbFilter::ReportFileError(const CString& path) const {
  XMessageBox(m_host ? m_host->GetDialogOwner() : nullptr,
              FormatResText(kTextFileError, path.GetString()), LoadResText(kTextAppTitle),
              MB_OK | MB_ICONWARNING, nullptr);
}

void CCbFilter::ClearHeaderMarks() {
  if (!m_host) return;
  const int count = m_host->GetColumnCount();
  for (int column = 0; column < count; ++column) {
    m_host->SetColumnHeader(column, GetColumnTitle(column), false);
  }
}

void CCbFilter::SetCondition(int column, const CFilterItem& condition) {
  m_conditions[column] = std::make_unique<CFilterItem>(condition);
  ShowCondition(column);
}

CFilterItem* CCbFilter::GetCondition(int column) {
  const auto found = m_conditions.find(column);
  return found == m_conditions.end() ? nullptr : found->second.get();
}

bool CCbFilter::LoadFile(const CString& path) {
  if (path.IsEmpty()) return false;
  Utf16TextReader reader(path);
  if (!reader.IsOpen()) {
    ReportFileError(path);
    return false;
  }
  m_lastFile = path;
  SetCurrentFile(path);
  ClearHeaderMarks();
  DeleteAll();
  CFilterItem* current = nullptr;
  bool first = true;
  CString line;
  while (reader.ReadLine(line)) {
    // The reader of the format skips the white space between lines, so every line but the
    // first loses its leading blanks, and blank lines vanish.
    if (!first) line.TrimLeft();
    first = false;
    if (line.IsEmpty() || line.GetLength() > kMaxLine) continue;
    if (line[0] == '~') {
      auto condition = std::make_unique<CFilterItem>();
      int column = 0;
      if (!condition->ReadLine(line, column)) {
        // Its value lines go with it.
        current = nullptr;
        continue;
      }
      current = condition.get();
      m_conditions[column] = std::move(condition);
      ShowCondition(column);
    } else if (current && line.GetLength() <= kMaxValueLine) {
      current->AddValue(line);
    }
  }
  m_modified = false;
  if (m_host) m_host->RebuildRows();
  return true;
}

bool CCbFilter::SaveFile(const CString& path) {
  Utf16TextWriter writer(path);
  for (auto& [column, condition] : m_conditions) condition->WriteLine(writer, column);
  if (!writer.Commit()) {
    ReportFileError(path);
    return false;
  }
  SetCurrentFile(path);
  m_modified = false;
  return true;
}

bool CCbFilter::Apply(const std::function<SFilterValue(int column)>& valueOf) const {
  for (const auto& [column, condition] : m_conditions) {
    if (column < 0 || column >= kFillerColumn || column == kAlwaysPassColumn) continue;
    const SFilterValue value = valueOf(column);
    if (!condition->Matches(value.text, value.number, false)) return false;
  }
  return true;
}

bool CCbFilter::AskSave(bool cancelAllowed) {
  if (!m_modified) return true;
  const UINT style = (cancelAllowed ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_SYSTEMMODAL;
  const HWND owner = m_host ? m_host->GetDialogOwner() : nullptr;
  const CString title = LoadResText(kTextAppTitle);
  if (!m_currentFile.IsEmpty()) {
    const int answer =
        XMessageBox(owner, FormatResText(kTextSaveChanges, FileNameOf(m_currentFile).GetString()),
                    title, style, nullptr);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) SaveFile(m_currentFile);
    return true;
  }
  if (m_conditions.empty()) return true;
  const int answer = XMessageBox(owner, LoadResText(kTextSaveNew), title, style, nullptr);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) SaveAs();
  return true;
}

void CCbFilter::EditColumn() {
  if (!m_host) return;
  const int column = m_host->GetFilterColumn();
  const int kind = GetColumnKind(column);
  if (kind == 0) return;
  CFilterItem edited;
  CFilterItem* existing = GetCondition(column);
  if (existing) edited = *existing;
  const int source = column == 0 ? 1 : (column == 1 ? 2 : 0);
  if (!m_host->EditCondition(GetColumnTitle(column), kind,
                             kind == CFilterItem::kValueSet ? source : 0, edited)) {
    return;
  }
  SetCondition(column, edited);
  m_host->RebuildRows();
  m_modified = true;
}

void CCbFilter::RemoveColumn() {
  if (!m_host) return;
  const int column = m_host->GetFilterColumn();
  if (!m_conditions.erase(column)) return;
  ShowCondition(column);
  m_host->RebuildRows();
  m_modified = true;
  if (m_conditions.empty()) SetCurrentFile(CString());
}

void CCbFilter::Clear() {
  if (!AskSave(true)) return;
  SetCurrentFile(CString());
  ClearHeaderMarks();
  DeleteAll();
  if (m_host) m_host->RebuildRows();
  m_modified = true;
}

void CCbFilter::Open() {
  if (!AskSave(true)) return;
  const CString extension = Extension();
  CFileDialog open(TRUE, extension, LoadResText(kTextDefaultName),
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (open.DoModal() != IDOK) return;
  LoadFile(open.GetPathName());
}

void CCbFilter::Save() {
  if (m_currentFile.IsEmpty()) {
    SaveAs();
  } else {
    SaveFile(m_currentFile);
  }
}

void CCbFilter::SaveAs() {
  const CString name = m_currentFile.IsEmpty() ? LoadResText(kTextDefaultName) : m_currentFile;
  CFileDialog save(FALSE, Extension(), name,
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (save.DoModal() != IDOK) return;
  SaveFile(save.GetPathName());
}

void CCbFilter::Toggle() {
  if (!m_currentFile.IsEmpty()) {
    Clear();
  } else if (!m_lastFile.IsEmpty()) {
    LoadFile(m_lastFile);
  }
}
