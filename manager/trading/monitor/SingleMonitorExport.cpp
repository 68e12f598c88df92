// The monitor's exports of its rows: comma-separated for spreadsheets (one line a row, each
// shown data column in its place, so that columns line up from row to row), and the selected
// orders as order templates. Both show a progress window while they write.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/TextIds.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmTemplateItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextExportProposed = 4918;
constexpr UINT kTextTemplatesTitle = 3898;
constexpr UINT kTextTemplatesProgress = 3899;
constexpr UINT kTextTemplatesProposed = 7782;
constexpr UINT kTextTemplatesFilter = 7783;
constexpr UINT kTextTemplatesExtension = 7784;
constexpr int kExportProgressRange = 100000;

// The progress window over an export, a step for each row written.
class CTmExportProgress {
 public:
  // When the owner has no window or the progress window can't be created, m_window stays empty and
  // Step does nothing, so the export still runs, just without progress.
  CTmExportProgress(CWnd* owner, UINT titleId, UINT textId, int rows) {
    auto window = std::make_unique<CProgressWnd>();
    if (!owner || !owner->GetSafeHwnd() ||
        !window->Create(owner, LoadResText(titleId).GetString())) {
      return;
    }
    // Step hands nothing back to the loop that writes the rows, so a cancel could not stop it.
    window->SetCancellable(false);
    // The range is split evenly over the rows by integer division: 3 rows give steps of 33333 and
    // end at 99999. With no rows the step is 1, which avoids a division by zero.
    window->SetRange(0, kExportProgressRange, rows > 0 ? kExportProgressRange / rows : 1);
    window->SetText(LoadResText(textId).GetString());
    window->Show();
    m_window = std::move(window);
  }
  void Step() {
    if (m_window) m_window->StepIt();
  }

 private:
  std::unique_ptr<CProgressWnd> m_window;
};

// UTF-16 code units as the file's bytes.
std::string TmUtf16Bytes(const CString& text, bool byteOrderMark) {
  std::u16string wide;
  Utf8ToUtf16(text.GetString(), wide);
  if (byteOrderMark) wide.insert(wide.begin(), u'\xFEFF');
  return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
}

// A cell as a spreadsheet reads it back: quoted, its quotes doubled, when it holds a comma or a
// double quote.
CString CsvCellText(const CString& cell) {
  if (cell.Find(',') < 0 && cell.Find('"') < 0) return cell;
  CString quoted = cell;
  // The inner quotes are doubled before the outer pair is added, so the outer pair stays single: a
  // "b", c becomes "a ""b"", c".
  quoted.Replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

}  // namespace

// Builds one line for each selected row, with no heading line. The caller selects the rows
// beforehand, and perRow may be empty.
CString CSingleMonitorView::CsvLines(const std::function<void()>& perRow) const {
  CListCtrl& list = GetListCtrl();
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  std::vector<int> order(static_cast<std::size_t>(count > 0 ? count : 1));
  // The array lists column indexes from left to right as displayed, so a column the user has
  // dragged is exported where it is seen. An order of 2, 0, 1 writes column 2 first.
  if (count > 0) list.GetColumnOrderArray(order.data(), count);
  // The data columns only: not the expander, the filler or the cancel buttons.
  std::vector<int> columns;
  for (int position = 0; position < count; ++position) {
    const int column = order[static_cast<std::size_t>(position)];
    const int id = ColumnIdAt(column);
    // The cancel id is tested only in the order lists; in the other lists a column with that
    // number is exported like the rest.
    if (id < 0 || (IsOrderKind() && id == TmColumns::kOrderCancel)) continue;
    columns.push_back(column);
  }
  CString text;
  const int last = list.GetItemCount() - 1;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const int item = list.GetNextSelectedItem(pos);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // The comma goes in before every cell but the first, so an empty cell still holds its place
      // and each row has the same number of separators.
      if (i > 0) text += ",";
      text += CsvCellText(CellText(item, columns[i]));
    }
    // The comparison is with the last row of the list, not the last one selected. With 10 rows all
    // selected the text ends without a line break; with rows 2 and 5 selected both lines end with
    // one.
    if (item != last) text += "\r\n";
    if (perRow) perRow();
  }
  return text;
}

// Writes the selected rows, whichever command was used, and tells the user the outcome. The result
// says whether the file was replaced.
bool CSingleMonitorView::ExportRowsText(const CString& path) {
  std::string bytes;
  {
    // The inner block ends the progress object's life before the file is written and the message
    // box opens.
    CTmExportProgress progress(this, kTextExportTitle, kTextExportProgress,
                               static_cast<int>(GetListCtrl().GetSelectedCount()));
    bytes = TmUtf16Bytes(CsvLines([&] { progress.Step(); }), false);
  }
  // The file ends with a zero character, as the desk's readers of it expect.
  bytes.append(sizeof(char16_t), '\0');
  const bool written = ReplaceFileContents(path.GetString(), bytes);
  XMessageBox(GetSafeHwnd(), LoadResText(written ? kTextExportDone : kTextTsExportFailed),
              CSingleMonitorFrame::KindName(),
              MB_OK | (written ? MB_ICONINFORMATION : MB_ICONWARNING), nullptr);
  return written;
}

void CSingleMonitorView::OnExportRows(UINT id) {
  const bool all = id == kCmdExportAll;
  CString path = m_settings.exportFile;
  // The dialog is skipped only when the setting asks for the same file and a file is already
  // remembered; otherwise the remembered path is merely proposed.
  if (!m_settings.sameExpFile || path.IsEmpty()) {
    CFileDialog save(FALSE, LoadResText(kTextExportExtension),
                     path.IsEmpty() ? LoadResText(kTextExportProposed) : path,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadResText(kTextExportFilter), this);
    CWndGuard guard(this);
    // The dialog runs its own message loop, during which this view can be destroyed, so the guard
    // is asked before any member is touched again.
    if (save.DoModal() != IDOK || !guard.IsAlive()) return;
    path = save.GetPathName();
    m_settings.exportFile = path;
  }
  // Selecting everything waits until the file is chosen, so cancelling the dialog leaves the
  // user's selection as it was.
  if (all) OnEditSelectAll();
  ExportRowsText(path);
}

void CSingleMonitorView::OnUpdateExportRows(CCmdUI* cmd) {
  CListCtrl& list = GetListCtrl();
  cmd->Enable(cmd->m_nID == kCmdExportAll ? list.GetItemCount() > 0 : list.GetSelectedCount() > 0);
}

// --- Order templates -----------------------------------------------------------------------------

CString CSingleMonitorView::TemplateLines(const std::function<void()>& perRow) const {
  // The item data is read as a CTmOrderRow below, which holds only for the order lists.
  if (!IsOrderKind()) return {};
  CListCtrl& list = GetListCtrl();
  CString lines;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const auto* row =
        reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetNextSelectedItem(pos)));
    // The step comes before the skip, so rows without an order still count and the bar agrees with
    // the selected count it was set up with.
    if (perRow) perRow();
    if (!row || !row->order) continue;
    const COrderUpdateItem& order = *row->order;
    CTemplateItem item;
    // The numbers are the template's field positions; those not set here keep what a new
    // CTemplateItem holds.
    item.Field(1) = order.Sym;
    item.Field(2) = OrvGuiOrderSideCodeToString(order.Side);
    item.Field(3) = order.Acct;
    item.Field(4) = order.Dest;
    item.Field(5) = TifCodeToString(order.Tif, 0, 0);
    item.Field(6) = CFormatting::OrderItemPriceText(order, true);
    item.Field(8).Format("%d", order.Qty);
    item.Field(9) = order.ExecBroker;
    item.Field(17).Format("%d", order.Display);
    lines += item.GetLine();
  }
  return lines;
}

bool CSingleMonitorView::ExportOrderTemplates(const CString& path) {
  CString lines;
  {
    CTmExportProgress progress(this, kTextTemplatesTitle, kTextTemplatesProgress,
                               static_cast<int>(GetListCtrl().GetSelectedCount()));
    lines = TemplateLines([&] { progress.Step(); });
  }
  // Written as the platform's text mode writes UTF-16: a byte-order mark and "\r\n" lines.
  lines.Replace("\n", "\r\n");
  const bool written = ReplaceFileContents(path.GetString(), TmUtf16Bytes(lines, true));
  XMessageBox(GetSafeHwnd(), LoadResText(written ? kTextExportDone : kTextTsExportFailed),
              CSingleMonitorFrame::KindName(),
              MB_OK | (written ? MB_ICONINFORMATION : MB_ICONWARNING), nullptr);
  return written;
}

void CSingleMonitorView::OnExportTemplates(UINT id) {
  if (!IsOrderKind()) return;
  // The template file is never remembered: each export proposes the same name.
  CFileDialog save(FALSE, LoadResText(kTextTemplatesExtension), LoadResText(kTextTemplatesProposed),
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextTemplatesFilter), this);
  CWndGuard guard(this);
  if (save.DoModal() != IDOK || !guard.IsAlive()) return;
  // As with the row export, the selection changes only once a file has been chosen.
  if (id == kCmdExportAllTemplates) OnEditSelectAll();
  ExportOrderTemplates(save.GetPathName());
}

void CSingleMonitorView::OnUpdateExportTemplates(CCmdUI* cmd) { cmd->Enable(IsOrderKind()); }
