#include "manager/trading/positions/PsFilter.h"

#include <algorithm>

#include "manager/trading/positions/PosRow.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr UINT kTextFileError = 2935;
constexpr UINT kTextCaption = 3016;
constexpr UINT kTextFileFilter = 3764;
constexpr UINT kTextDefaultName = 3765;
constexpr UINT kTextSaveNew = 3766;
constexpr UINT kTextSaveChanges = 3767;
// The header line: written, and compared with a file's first line.
constexpr UINT kTextHeader = 3769;
constexpr UINT kTextExtension = 3966;
constexpr int kMaxLine = 511;
constexpr int kMaxValue = 50;
constexpr std::uint32_t kGroupFeature = 0x01000000;

CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

// The group columns pass a condition only on a station that may see them.
bool IsGatedColumn(int id) { return id == 14 || id == 80 || id == 89; }

}  // namespace

void CPsFilter::SetCondition(int id, const CFilterItem& condition) {
  m_conditions[id] = std::make_unique<CFilterItem>(condition);
}

CFilterItem* CPsFilter::GetCondition(int id) {
  auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

bool CPsFilter::IsStorable(const CFilterItem& condition) {
  if (condition.m_text.Find(',') >= 0) return false;
  return std::none_of(condition.GetValues().begin(), condition.GetValues().end(),
                      [](const CString& value) { return !value.IsEmpty() && value[0] == '~'; });
}

bool CPsFilter::FilterRow(CPosRow& row) const {
  bool result = row.PosItem != nullptr;
  if (result && !row.IsCacheRow && !m_conditions.empty()) {
    PsColumns::SFilterCell cell;
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      if (id < 0 || !PsColumns::FilterValue(row, id, m_ctx, cell)) continue;
      result = condition->Matches(cell.text, cell.number, cell.caseSensitive);
      if (IsGatedColumn(id) && !(m_ctx.features & kGroupFeature)) result = false;
    }
  }
  row.IsShown = result;
  return result;
}

// --- Header captions -------------------------------------------------------------------------

void CPsFilter::ResetHeaders() {
  if (!m_host) return;
  for (int position = 0; position < m_host->GetHeaderCount(); ++position) {
    m_host->SetHeaderText(position, CTmFilter::BaseCaption(m_host->GetHeaderText(position)), false);
  }
}

void CPsFilter::ShowCondition(int id, const CFilterItem& condition) {
  if (!m_host || id < 0) return;
  const int position = id + 1;
  m_host->SetHeaderText(
      position,
      CTmFilter::BaseCaption(m_host->GetHeaderText(position)) + " " + condition.GetDescription(),
      true);
}

void CPsFilter::ShowOnHeaders() {
  for (const auto& [id, condition] : m_conditions) ShowCondition(id, *condition);
}

// --- Commands ----------------------------------------------------------------------------------

void CPsFilter::EditColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = position - 1;
  if (id < 0 || id >= PsColumns::kColumnCount) return;
  const int kind = PsColumns::FilterKind(id);
  CFilterItem edited;
  edited.m_kind = kind;
  CFilterItem* existing = GetCondition(id);
  if (existing) edited = *existing;
  int list = 0;
  // The column dialog's lists: the accounts, their groups, their back-office groups.
  if (kind == CFilterItem::kValueSet) list = id == 1 ? 1 : (id == 14 ? 2 : (id == 89 ? 10 : 0));
  const bool symbolDialog = id == 0 || id == 58;
  if (!m_host->EditCondition(id, m_host->GetHeaderText(position), kind, list, symbolDialog,
                             edited)) {
    return;
  }
  // The file could not keep such a condition: it is refused as entered.
  if (!IsStorable(edited)) return;
  SetCondition(id, edited);
  ShowCondition(id, edited);
  m_host->RebuildList();
  m_modified = true;
}

void CPsFilter::ClearColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = position - 1;
  if (!GetCondition(id)) return;
  RemoveCondition(id);
  m_host->SetHeaderText(position, CTmFilter::BaseCaption(m_host->GetHeaderText(position)), false);
  m_host->RebuildList();
  m_modified = true;
  if (m_conditions.empty()) SetPath(CString());
}

void CPsFilter::New() {
  if (!SaveModified(true, true)) return;
  SetPath(CString());
  ResetHeaders();
  RemoveAll();
  if (m_host) m_host->RebuildList();
}

void CPsFilter::Open() {
  if (!SaveModified(true, true)) return;
  CFileDialog open(TRUE, LoadResText(kTextExtension), LoadResText(kTextDefaultName),
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (open.DoModal() != IDOK) return;
  LoadFile(open.GetPathName());
}

void CPsFilter::Save() {
  if (m_path.IsEmpty()) {
    SaveAs();
  } else {
    SaveFile(m_path);
  }
}

void CPsFilter::SaveAs() {
  const CString name = m_path.IsEmpty() ? LoadResText(kTextDefaultName) : m_path;
  CFileDialog save(FALSE, LoadResText(kTextExtension), name,
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (save.DoModal() != IDOK) return;
  SaveFile(save.GetPathName());
}

void CPsFilter::Toggle() {
  if (!m_path.IsEmpty()) {
    New();
  } else if (!m_lastPath.IsEmpty()) {
    LoadFile(m_lastPath);
  }
}

bool CPsFilter::SaveModified(bool allowCancel, bool ask) {
  if (!m_modified) return true;
  const UINT style = (allowCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_SYSTEMMODAL;
  const HWND owner = m_host ? m_host->GetDialogOwner() : nullptr;
  const CString caption = LoadResText(kTextCaption);
  if (!m_path.IsEmpty()) {
    if (!ask) {
      SaveFile(m_path);
      return true;
    }
    const int answer =
        XMessageBox(owner, FormatResText(kTextSaveChanges, FileNameOf(m_path).GetString()), caption,
                    style, nullptr);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) SaveFile(m_path);
    return true;
  }
  if (m_conditions.empty()) return true;
  const int answer = XMessageBox(owner, LoadResText(kTextSaveNew), caption, style, nullptr);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) SaveAs();
  return true;
}

// --- The file --------------------------------------------------------------------------------

void CPsFilter::SetPath(const CString& path) {
  m_path = path;
  if (m_host) m_host->ShowFilterFile(path.IsEmpty() ? CString() : FileNameOf(path));
}

void CPsFilter::ReportFileError(const CString& path) const {
  XMessageBox(m_host ? m_host->GetDialogOwner() : nullptr,
              FormatResText(kTextFileError, path.GetString()), LoadResText(kTextCaption),
              MB_OK | MB_ICONWARNING, nullptr);
}

bool CPsFilter::LoadFile(const CString& path) {
  if (path.IsEmpty()) return false;
  Utf16TextReader reader(path);
  if (!reader.IsOpen()) {
    ReportFileError(path);
    return false;
  }
  m_lastPath = path;
  SetPath(path);
  ResetHeaders();
  RemoveAll();
  const CString header = LoadResText(kTextHeader);
  bool first = true;
  int shift = 0;
  CFilterItem* current = nullptr;
  CString line;
  while (reader.ReadLine(line)) {
    line.TrimLeft();
    // Blank lines are passed by, the first one too.
    if (line.IsEmpty()) continue;
    if (first) {
      first = false;
      CString trimmed = line;
      trimmed.TrimRight();
      if (trimmed == header) continue;
      // Without the header the columns were counted from the lead column.
      shift = 1;
    }
    if (line.GetLength() > kMaxLine) {
      current = nullptr;
      continue;
    }
    if (line[0] == '~') {
      current = nullptr;
      CFilterItem condition;
      int id = 0;
      if (!condition.ReadLine(line, id)) continue;
      id -= shift;
      SetCondition(id, condition);
      current = GetCondition(id);
    } else if (current && line.GetLength() <= kMaxValue) {
      current->AddValue(line);
    }
  }
  // The descriptions of value sets show every value read.
  ShowOnHeaders();
  m_modified = false;
  if (m_host) m_host->RebuildList();
  return true;
}

bool CPsFilter::SaveFile(const CString& path) {
  Utf16TextWriter writer(path);
  writer.WriteLine(LoadResText(kTextHeader).Str());
  for (auto& [id, condition] : m_conditions) condition->WriteLine(writer, id);
  if (!writer.Commit()) {
    ReportFileError(path);
    return false;
  }
  SetPath(path);
  m_modified = false;
  return true;
}
