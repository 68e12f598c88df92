// The monitor's comma-separated export of its rows, for spreadsheets: one line a row, each
// shown data column in its place, so that columns line up from row to row.

#include <string>
#include <vector>

#include "manager/core/session/Global.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmColumns.h"
#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextExportDone = 3748;
constexpr UINT kTextExportFailed = 3749;
constexpr UINT kTextExportProposed = 4918;
constexpr UINT kTextExportFilter = 7484;
constexpr UINT kTextExportExtension = 7485;

// A cell as a spreadsheet reads it back: quoted, its quotes doubled, when it holds a comma or a
// double quote.
CString CsvCellText(const CString& cell) {
  if (cell.Find(',') < 0 && cell.Find('"') < 0) return cell;
  CString quoted = cell;
  quoted.Replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

}  // namespace

CString CSingleMonitorView::CsvLines() const {
  CListCtrl& list = GetListCtrl();
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  std::vector<int> order(static_cast<std::size_t>(count > 0 ? count : 1));
  if (count > 0) list.GetColumnOrderArray(order.data(), count);
  // The data columns only: not the expander, the filler or the cancel buttons.
  std::vector<int> columns;
  for (int position = 0; position < count; ++position) {
    const int column = order[static_cast<std::size_t>(position)];
    const int id = ColumnIdAt(column);
    if (id < 0 || (IsOrderKind() && id == TmColumns::kOrderCancel)) continue;
    columns.push_back(column);
  }
  CString text;
  const int last = list.GetItemCount() - 1;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const int item = list.GetNextSelectedItem(pos);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) text += ",";
      text += CsvCellText(CellText(item, columns[i]));
    }
    if (item != last) text += "\r\n";
  }
  return text;
}

bool CSingleMonitorView::ExportRowsText(const CString& path) {
  std::u16string wide;
  Utf8ToUtf16(CsvLines().GetString(), wide);
  // The file ends with a zero character, as the desk's readers of it expect.
  wide.push_back(u'\0');
  const std::string bytes(reinterpret_cast<const char*>(wide.data()),
                          wide.size() * sizeof(char16_t));
  const bool written = ReplaceFileContents(path.GetString(), bytes);
  XMessageBox(GetSafeHwnd(), LoadResText(written ? kTextExportDone : kTextExportFailed),
              CGlobal::FrameKindName(CSingleMonitorFrame::kKind),
              MB_OK | (written ? MB_ICONINFORMATION : MB_ICONWARNING), nullptr);
  return written;
}

void CSingleMonitorView::OnExportRows(UINT id) {
  const bool all = id == kCmdExportAll;
  CString path = m_settings.exportFile;
  if (!m_settings.sameExpFile || path.IsEmpty()) {
    CFileDialog save(FALSE, LoadResText(kTextExportExtension),
                     path.IsEmpty() ? LoadResText(kTextExportProposed) : path,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadResText(kTextExportFilter), this);
    CWndGuard guard(this);
    if (save.DoModal() != IDOK || !guard.IsAlive()) return;
    path = save.GetPathName();
    m_settings.exportFile = path;
  }
  if (all) OnEditSelectAll();
  ExportRowsText(path);
}

void CSingleMonitorView::OnUpdateExportRows(CCmdUI* cmd) {
  CListCtrl& list = GetListCtrl();
  cmd->Enable(cmd->m_nID == kCmdExportAll ? list.GetItemCount() > 0 : list.GetSelectedCount() > 0);
}
