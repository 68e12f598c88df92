/*
 * Shows the log in a list control, keeps its settings and prints it. The rows are owned by m_rows
 * while each list item carries only the address of its row, so drawing, copying and the history
 * command go from item to row. Pushed messages add single rows; server pages are appended in bulk
 * and sorted once after the last page. The direction is held both as m_ascending, which drives the
 * list, and as m_settings.newestFirst, which is stored and used for loading, and the two have to
 * be kept opposite. Settings must be loaded before the columns are built from them.
 */
#include "manager/maint/ActivityLogView.h"

#include <algorithm>
#include <array>

#include "guilib/GuiText.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/maint/ActLogFrame.h"
#include "msglib/admin/LogMsgs.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/services/PrintInfo.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextStationTitle = 3729;
constexpr UINT kTextHostTitle = 3730;
constexpr UINT kCmdThemeDark = 32884;
constexpr UINT kCmdThemeLight = 32885;
constexpr UINT kCmdOriginColumns = 32800;
constexpr UINT kCmdOrderHistory = 32893;
constexpr UINT kCmdChooseFont = 32891;
constexpr UINT kCmdSendToOrderWindow = 32851;
constexpr int kLogCellInset = 4;
// The printed page: the indent of the header's values, the page number, the station, what is
// printed, "continued", and the text that scales the screen's column widths to the page.
constexpr UINT kPrintIndentText = 3735;
constexpr UINT kPrintPageText = 3737;
constexpr UINT kPrintStationText = 3738;
constexpr UINT kPrintSelectedText = 3739;
constexpr UINT kPrintAllText = 3740;
constexpr UINT kPrintContinuedText = 3741;
constexpr UINT kPrintScaleText = 3742;
// Lines of a page kept for its header and margins.
constexpr int kPrintHeaderLines = 11;
constexpr int kLogFillerWidth = 70;

using LogColumn = SColumn<ActLog::SRow, SActLogContext>;
using LogTable = CColumnTable<ActLog::SRow, SActLogContext>;

CString LogTimeText(const ActLog::SRow& row, const SActLogContext& ctx) {
  return ActLog::TimeText(row, ctx.datedTime);
}
// Orders rows by time and then by record number; SortByTimeKeys has to produce the same order from
// its keys.
int LogTimeCompare(const ActLog::SRow& a, const ActLog::SRow& b, const SActLogContext&) {
  return ActLog::CompareRows(a, b);
}
bool LogTimeKey(const ActLog::SRow& row, double& key) { return ActLog::TimeSortKey(row.Time, key); }
CString LogMsgText(const ActLog::SRow& row, const SActLogContext&) { return row.LogMsg; }
CString LogStationText(const ActLog::SRow& row, const SActLogContext&) { return row.OriginPid; }
CString LogHostText(const ActLog::SRow& row, const SActLogContext&) { return row.OriginHostName; }
CString LogIpText(const ActLog::SRow& row, const SActLogContext&) { return row.OriginIp; }
bool LogOriginShown(const SActLogContext& ctx) { return ctx.originColumns; }

// The columns of a log list; the time column's title and width differ between the windows.
std::array<LogColumn, 5> LogColumns(UINT timeTitle, int timeWidth) {
  // The three origin columns differ only in id, title and text. LogOriginShown ties them to the
  // context's switch, so they appear and vanish together.
  const auto origin = [](int id, UINT title,
                         CString (*text)(const ActLog::SRow&, const SActLogContext&)) {
    return LogColumn{id, title, ColumnAlign::kLeft, 70, {.text = text}, 0, 0, &LogOriginShown};
  };
  return {{
      {CActivityLogView::kTimeColumn,
       timeTitle,
       ColumnAlign::kLeft,
       timeWidth,
       {.text = &LogTimeText, .compare = &LogTimeCompare, .sortKey = &LogTimeKey, .keyTies = true}},
      {CActivityLogView::kMsgColumn,
       kTextMessageTitle,
       ColumnAlign::kLeft,
       400,
       {.text = &LogMsgText}},
      origin(CActivityLogView::kStationColumn, kTextStationTitle, &LogStationText),
      origin(CActivityLogView::kHostColumn, kTextHostTitle, &LogHostText),
      origin(CActivityLogView::kIpColumn, kTextAddress, &LogIpText),
  }};
}

// The tables are function statics, built on first use and kept until the program ends, so views
// can share the references returned here.
const LogTable& LogColumnTable(bool datedTime) {
  static const SRowRules<ActLog::SRow> rules{[](const ActLog::SRow&) { return true; },
                                             [](const ActLog::SRow& row) { return row.RecordId; }};
  static const std::array<LogColumn, 5> logColumns = LogColumns(kTextTime, 70);
  static const std::array<LogColumn, 5> historyColumns = LogColumns(kTextDatedTimeTitle, 120);
  static const LogTable logTable(logColumns, rules);
  static const LogTable historyTable(historyColumns, rules);
  return datedTime ? historyTable : logTable;
}

// Reading and writing go through the same rows, so a new setting needs one entry here to be both
// loaded and saved. The sort direction is not among them because its key name comes from the
// frame's traits.
constexpr SettingsRow<SActLogSettings> kLogKeys[] = {
    {"Theme", &SActLogSettings::theme},
    {"TimeWidth", &SActLogSettings::timeWidth},
    {"MsgWidth", &SActLogSettings::msgWidth},
};
// Kept by supervising stations only.
constexpr SettingsRow<SActLogSettings> kLogOriginKeys[] = {
    {"OrigCols", &SActLogSettings::originColumns},
    {"StationWidth", &SActLogSettings::stationWidth},
    {"HostWidth", &SActLogSettings::hostWidth},
    {"IpWidth", &SActLogSettings::ipWidth},
};

// A stored width of nothing is taken for the column's own.
int WidthOr(int stored, int natural) { return stored > 0 ? stored : natural; }

}  // namespace

// Runtime creation uses the default constructor, which makes a view without dates.
IMPLEMENT_DYNCREATE(CActivityLogView, CListWindowView)

BEGIN_MESSAGE_MAP(CActivityLogView, CListWindowView)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateHasRows)
ON_COMMAND(kCmdThemeDark, OnThemeDark)
ON_COMMAND(kCmdThemeLight, OnThemeLight)
ON_UPDATE_COMMAND_UI(kCmdThemeDark, OnUpdateThemeDark)
ON_UPDATE_COMMAND_UI(kCmdThemeLight, OnUpdateThemeLight)
ON_COMMAND(kCmdOrderHistory, OpenOrderHistory)
ON_UPDATE_COMMAND_UI(kCmdOrderHistory, OnUpdateOrderHistory)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_WM_KEYDOWN()
ON_COMMAND(kCmdOriginColumns, OnToggleOriginColumns)
ON_UPDATE_COMMAND_UI(kCmdOriginColumns, OnUpdateOriginColumns)
ON_COMMAND(kCmdChooseFont, OnChooseFont)
ON_COMMAND(kCmdSendToOrderWindow, OnSendToOrderWindow)
ON_WM_CONTEXTMENU()
ON_WM_SIZE()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateHasRows)
END_MESSAGE_MAP()

CActivityLogView::CActivityLogView() : CActivityLogView(false) {}

// The table is chosen from the parameter, not from m_ctx.datedTime, which is set only in the body.
// The time width starts at the chosen table's own, 70 or 120, because the two differ.
CActivityLogView::CActivityLogView(bool datedTime) : m_columns(LogColumnTable(datedTime), m_ctx) {
  m_ctx.datedTime = datedTime;
  m_settings.timeWidth = LogColumnTable(datedTime).Width(kTimeColumn);
}
CActivityLogView::~CActivityLogView() = default;

// The order matters: the frame supplies the section and traits that LoadSettings reads, the
// station's role decides which keys are read, and BuildColumns takes its widths and its sort
// direction from the result.
void CActivityLogView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CLogWindowFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  SetUpList(false);
  UseColumns(&m_columns);
  m_supervising = CLogWindowFrame::IsSupervisingStation();
  LoadSettings();
  BuildColumns();
  int theme = m_settings.theme;
  // A negative theme counts as no choice for this window, and the shared LogTheme is used instead,
  // 0 if that is not stored.
  if (theme < 0 && HasGlobal()) {
    theme = CSettingsSection(StationWindows().GetLayoutFileName(), "General").Int("LogTheme", 0);
  }
  ApplyTheme(theme);
}

void CActivityLogView::LoadSettings() {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  ReadSettings(section, kLogKeys, m_settings);
  // Without a stored direction the log shows its newest entries first.
  m_settings.newestFirst = section.Switch(m_frame->Traits().sortKey, true);
  if (m_supervising) ReadSettings(section, kLogOriginKeys, m_settings);
  // A station that does not supervise never shows the origin columns, whatever the settings hold.
  m_ctx.originColumns = m_supervising && m_settings.originColumns;
  m_ascending = !m_settings.newestFirst;
  // The stored font is read against a device context of this window, so without a window it is
  // left alone.
  if (GetSafeHwnd()) {
    LOGFONT font{};
    CClientDC dc(this);
    if (section.Font(font, &dc)) UseListFont(font);
  }
}

void CActivityLogView::SaveSettings() {
  if (!HasGlobal() || !m_frame || !GetSafeHwnd()) return;
  // The widths the trader left the columns at.
  std::array<COrvColumn, 6> layout{};
  CaptureLayout(layout);
  for (const COrvColumn& column : layout) {
    // A column that is not in the captured layout keeps the width already in m_settings, so hidden
    // origin columns do not lose theirs.
    switch (column.ColumnId) {
      case kTimeColumn:
        m_settings.timeWidth = column.Width;
        break;
      case kMsgColumn:
        m_settings.msgWidth = column.Width;
        break;
      case kStationColumn:
        m_settings.stationWidth = column.Width;
        break;
      case kHostColumn:
        m_settings.hostWidth = column.Width;
        break;
      case kIpColumn:
        m_settings.ipWidth = column.Width;
        break;
      default:
        break;
    }
  }
  // While the window is open the live values are in m_theme, m_ascending and m_ctx; they are
  // copied back here before writing.
  m_settings.theme = m_theme;
  m_settings.newestFirst = !m_ascending;
  m_settings.originColumns = m_ctx.originColumns;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_frame->WriteFrameSettings(section);
  WriteSettings(section, kLogKeys, m_settings);
  section.SetSwitch(m_frame->Traits().sortKey, m_settings.newestFirst);
  // Other stations leave the stored origin keys as they were.
  if (m_supervising) WriteSettings(section, kLogOriginKeys, m_settings);
  if (const CFont* chosen = GetChosenFont()) {
    LOGFONT font{};
    chosen->GetLogFont(&font);
    CClientDC dc(this);
    section.SetFont(font, &dc);
  }
}

void CActivityLogView::BuildColumns() {
  std::vector<COrvColumn> layout(1);
  layout.push_back({kTimeColumn, WidthOr(m_settings.timeWidth, m_columns.Width(kTimeColumn))});
  layout.push_back({kMsgColumn, WidthOr(m_settings.msgWidth, 400)});
  if (m_ctx.originColumns) {
    layout.push_back({kStationColumn, WidthOr(m_settings.stationWidth, 70)});
    layout.push_back({kHostColumn, WidthOr(m_settings.hostWidth, 70)});
    layout.push_back({kIpColumn, WidthOr(m_settings.ipWidth, 70)});
  }
  // Column positions change when the origin columns come or go, so the sort index is cleared for
  // the rebuild and looked up again by column id.
  m_sortIndex = -1;
  BuildListColumns(layout, {0, kLogFillerWidth, 70});
  m_sortIndex = ColumnIndexOf(kTimeColumn);
  ShowSortMark(m_sortIndex, m_ascending);
  StretchFiller();
}

void CActivityLogView::StretchFiller() {
  // The empty last column reaches the list's right edge, so the heading runs the whole width.
  if (AreColumnsBuilt() && m_header.GetSafeHwnd()) m_header.ResizeLastColumn();
}

void CActivityLogView::OnSize(UINT type, int cx, int cy) {
  CListWindowView::OnSize(type, cx, cy);
  StretchFiller();
}

void CActivityLogView::SetOriginColumns(bool shown) {
  if (!m_supervising) return;
  // The first save picks up the widths as the trader left them, because the rebuild takes its
  // widths from m_settings. The second stores the new switch and the new layout.
  SaveSettings();
  m_ctx.originColumns = shown;
  m_settings.originColumns = shown;
  ForgetColumns();
  BuildColumns();
  SaveSettings();
}

void CActivityLogView::ApplyTheme(int theme) {
  // Any value but 1 means dark, so m_theme is 0 or 1, which the menu's check marks rely on. The
  // colours are set even without a window; only the repainting needs one.
  m_theme = theme == 1 ? 1 : 0;
  m_colours = ActLog::ThemeColours(m_theme);
  if (!GetSafeHwnd()) return;
  GetListCtrl().SetBkColor(m_colours[ActLog::kBackground]);
  Invalidate();
}

int CActivityLogView::GetRowCount() const {
  return GetSafeHwnd() ? GetListCtrl().GetItemCount() : 0;
}

const CLogItem* CActivityLogView::RowAt(int item) const {
  if (item < 0 || item >= GetRowCount()) return nullptr;
  // The item data is cast back to SRow, the exact type AddOwnedRow stored. The pointer belongs to
  // m_rows and is good until RemoveAllRows; an item outside the list gives null.
  return reinterpret_cast<const ActLog::SRow*>(GetListCtrl().GetItemData(item));
}

void CActivityLogView::ApplyMessage(const CBaseMsg& msg) {
  CLogItem row;
  const OrvTime now = HasGlobal() ? StationSession().GetServerTime() : 0;
  if (!m_frame || !ActLog::RowFromMessage(msg, m_frame->IsNotificationMode(), now, row)) return;
  AddRow(row, false);
}

void CActivityLogView::AddRow(const CLogItem& item, bool bulk) {
  AddOwnedRow(std::make_unique<ActLog::SRow>(item), bulk);
}

// Takes ownership of the row; without a window the row is simply discarded. m_rows holds the rows
// in order of arrival, which need not be the order of the list.
void CActivityLogView::AddOwnedRow(std::unique_ptr<ActLog::SRow> row, bool bulk) {
  if (!GetSafeHwnd()) return;
  // Entries from a server page come straight here without passing through RowFromMessage, so they
  // are cut at this point.
  ActLog::CutMsg(*row);
  CListCtrl& list = GetListCtrl();
  const int count = list.GetItemCount();
  // Page entries are appended whatever the direction, since the sort after the last page puts them
  // in place. A single new entry goes to the top when the newest are shown first.
  const bool atEnd = m_ascending || bulk;
  // The list follows new entries at its end while its last row was in sight.
  const bool followed =
      atEnd && !bulk && count > 0 && list.GetTopIndex() + list.GetCountPerPage() >= count;
  // The row's address goes in with the item: one call a row when a page brings hundreds.
  const int at = list.InsertItem(LVIF_TEXT | LVIF_PARAM, atEnd ? count : 0, LPSTR_TEXTCALLBACK, 0,
                                 0, 0, reinterpret_cast<LPARAM>(row.get()));
  // Moving the pointer does not move the row, so the address given to the list stays valid, also
  // when the vector grows.
  m_rows.push_back(std::move(row));
  // With 100 rows before the insert and 20 to a page, a top index of 80 reaches 100 and the list
  // follows; at 79 the trader has scrolled up and the view stays put.
  if (followed) list.EnsureVisible(at, FALSE);
}

int CActivityLogView::AddLogList(CLogListRplyMsg& reply, bool lastPage) {
  int lastId = 0;
  BeginWaitCursor();
  // The page's entries move into the rows: a page is read once.
  for (std::unique_ptr<CLogItem>& item : reply.LogItems) {
    if (!item) continue;
    // Taken before the text test and before the move, so an entry without text makes no row but
    // still advances the paging.
    lastId = item->RecordId;
    if (!item->LogMsg.IsEmpty()) {
      AddOwnedRow(std::make_unique<ActLog::SRow>(std::move(*item)), true);
    }
  }
  // The entries were moved from, so they are dropped rather than left in the reply.
  reply.LogItems.clear();
  if (lastPage && GetSafeHwnd()) {
    // One sort after the last page, in the direction shown.
    SortList(ColumnIndexOf(kTimeColumn), m_ascending);
    CListCtrl& list = GetListCtrl();
    if (!m_settings.newestFirst && list.GetItemCount() > 0) {
      list.EnsureVisible(list.GetItemCount() - 1, FALSE);
    }
  }
  EndWaitCursor();
  return lastId;
}

void CActivityLogView::RemoveAllRows() {
  // The items go first because they hold addresses of rows that the clear below frees.
  if (GetSafeHwnd()) GetListCtrl().DeleteAllItems();
  m_rows.clear();
}

void CActivityLogView::Reload() {
  RemoveAllRows();
  m_settings.newestFirst = !m_ascending;
  if (auto* log = dynamic_cast<CActLogFrame*>(m_frame)) {
    // The start lies beyond either end of the log: the largest int when walking down from the
    // newest, 0 when walking up from the oldest. In a window that is not a CActLogFrame the list
    // is only emptied.
    log->RequestLogPage(m_settings.newestFirst ? 2147483647 : 0);
  }
}

void CActivityLogView::SortList(int index, bool ascending) {
  // SortByTimeKeys does the whole sort or returns false having changed nothing; in that case, and
  // for other columns, the base class sorts.
  if (ColumnIdAt(index) != kTimeColumn || !SortByTimeKeys(ascending)) {
    CListWindowView::SortList(index, ascending);
  }
}

// A fast path for long logs that reassigns rows to items instead of having the list move its
// items.
bool CActivityLogView::SortByTimeKeys(bool ascending) {
  if (!GetSafeHwnd()) return false;
  CListCtrl& list = GetListCtrl();
  // Rows a trader marked keep their marks only through the list's own sort.
  if (list.GetItemCount() != static_cast<int>(m_rows.size()) || list.GetSelectedCount() > 0 ||
      list.GetNextItem(-1, LVNI_FOCUSED) >= 0) {
    return false;
  }
  // The keys side by side sort without visiting the rows; the items then take the rows in that
  // order (their texts are asked for when drawn).
  struct SKeyedRow {
    double key;
    int recordId;
    ActLog::SRow* row;
  };
  std::vector<SKeyedRow> keyed;
  keyed.reserve(m_rows.size());
  for (const std::unique_ptr<ActLog::SRow>& row : m_rows) {
    double key = 0;
    // One time text that gives no key abandons the fast path. No item has been changed yet, so the
    // base sort starts from an intact list.
    if (!ActLog::TimeSortKey(row->Time, key)) return false;
    keyed.push_back({key, row->RecordId, row.get()});
  }
  // Equal times fall back to the record number, as in CompareRows: two entries at the same time
  // numbered 41 and 42 stand in that order when ascending.
  const auto before = [](const SKeyedRow& a, const SKeyedRow& b) {
    return a.key != b.key ? a.key < b.key : a.recordId < b.recordId;
  };
  if (ascending) {
    std::stable_sort(keyed.begin(), keyed.end(), before);
  } else {
    // The arguments are swapped instead of reversing the result, so rows equal in both time and
    // number keep their order of arrival in either direction.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const SKeyedRow& a, const SKeyedRow& b) { return before(b, a); });
  }
  // Item n now points at the n-th row of the sorted order. m_rows itself is not reordered, and as
  // the counts were checked above each row gets exactly one item.
  for (std::size_t item = 0; item < keyed.size(); ++item) {
    list.SetItemData(static_cast<int>(item), reinterpret_cast<DWORD_PTR>(keyed[item].row));
  }
  Invalidate(FALSE);
  return true;
}

// Brings the stored direction back in line with the list's after a click on a heading.
void CActivityLogView::OnSortClicked() { m_settings.newestFirst = !m_ascending; }

void CActivityLogView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  // The cells are laid out on the first draw that finds none.
  if (Cells().empty()) LayOutCells();
  const CLogItem* row = RowAt(item);
  if (!row) return;
  CListCtrl& list = GetListCtrl();
  // A selected row takes the system highlight colours and loses its own, so its kind cannot be
  // told by colour while it is selected.
  const bool selected = (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : m_colours[ActLog::kBackground];
  const COLORREF fore =
      selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_colours[ActLog::RowColour(*row)];
  // A strip in the background colour keeps the rows off the list's edge.
  DrawPlainRow(*dc, item, rowRect, back, fore, m_colours[ActLog::kBackground], kLogCellInset);
}

CString CActivityLogView::BuildCopyText() const {
  std::vector<const CLogItem*> rows;
  if (!GetSafeHwnd()) return {};
  const CListCtrl& list = GetListCtrl();
  // Walks the list's items, not m_rows, so the copy has the order on screen.
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    if (const CLogItem* row = RowAt(item)) rows.push_back(row);
  }
  return ActLog::CopyText(rows, m_ctx.originColumns, m_ctx.datedTime);
}

void CActivityLogView::OnCopy() {
  const CString text = BuildCopyText();
  // With nothing selected the clipboard keeps what it had.
  if (!text.IsEmpty()) CopyToClipboard(text);
}

void CActivityLogView::OnSelectAll() { SelectAll(); }

void CActivityLogView::OnUpdateHasSelection(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() > 0);
}

void CActivityLogView::OnUpdateHasRows(CCmdUI* cmd) { cmd->Enable(GetRowCount() > 0); }

void CActivityLogView::OnThemeDark() { ApplyTheme(0); }
void CActivityLogView::OnThemeLight() { ApplyTheme(1); }
void CActivityLogView::OnUpdateThemeDark(CCmdUI* cmd) { cmd->SetCheck(m_theme == 0 ? 1 : 0); }
void CActivityLogView::OnUpdateThemeLight(CCmdUI* cmd) { cmd->SetCheck(m_theme == 1 ? 1 : 0); }

// The single test behind both the history command and its enabled state, so menu, double click and
// Return agree. It needs exactly one selected row with a positive order or basket number: order 0
// with basket 12 qualifies, 0 with 0 does not.
const CLogItem* CActivityLogView::HistoryRow() const {
  if (!m_frame || !m_frame->Traits().opensHistory) return nullptr;
  if (!GetSafeHwnd() || GetListCtrl().GetSelectedCount() != 1) return nullptr;
  const CLogItem* row = RowAt(GetListCtrl().GetNextItem(-1, LVNI_SELECTED));
  return row && (row->OrderRecordId > 0 || row->BasketRecordId > 0) ? row : nullptr;
}

void CActivityLogView::OpenOrderHistory() {
  const CLogItem* row = HistoryRow();
  if (!row || !HasGlobal()) return;
  SWindowArgs args;
  // Both numbers are passed in fixed positions, order first and basket second; one of them may be
  // zero.
  args.numbers = {row->OrderRecordId, row->BasketRecordId};
  args.instrument = row->Instrument;
  StationWindows().OpenOrderHistoryWindow(args);
}

void CActivityLogView::OnUpdateOrderHistory(CCmdUI* cmd) { cmd->Enable(HistoryRow() != nullptr); }

void CActivityLogView::OnDoubleClick(NMHDR*, LRESULT* result) {
  OpenOrderHistory();
  *result = 0;
}

void CActivityLogView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Return is consumed in a window that opens histories, even when the selected row has none.
  if (key == VK_RETURN && m_frame && m_frame->Traits().opensHistory) {
    OpenOrderHistory();
    return;
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
}

void CActivityLogView::OnToggleOriginColumns() { SetOriginColumns(!m_ctx.originColumns); }

void CActivityLogView::OnUpdateOriginColumns(CCmdUI* cmd) {
  cmd->Enable(m_supervising ? TRUE : FALSE);
  cmd->SetCheck(m_ctx.originColumns ? 1 : 0);
}

void CActivityLogView::OnChooseFont() {
  LOGFONT current{};
  const CFont* chosen = GetChosenFont();
  // The dialog starts from the present font only if one was chosen and its description could be
  // read.
  const bool has = chosen && chosen->GetLogFont(&current) != 0;
  const std::optional<SChosenFont> picked = ChooseSettingsFont(this, has ? &current : nullptr);
  if (!picked) return;
  UseListFont(picked->font);
  LayOutCells();
  Invalidate();
}

void CActivityLogView::OnSendToOrderWindow() {
  // An empty symbol: the order window keeps its own and comes forward.
  if (HasGlobal() && m_frame) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CActivityLogView::OnContextMenu(CWnd*, CPoint point) {
  // The rows' commands (the menu's first popup) where the trader clicked, for the frame.
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(m_frame->Traits().menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // The frame is the popup's owner, so the chosen command is sent there and not to this view.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, m_frame);
  }
}

// --- Printing ------------------------------------------------------------------------------------

BOOL CActivityLogView::OnPreparePrinting(CPrintInfo* info) {
  DWORD& flags = info->m_pPD->m_pd.Flags;
  // Page ranges are switched off in the dialog. Printing the selection is preset when rows are
  // selected and unavailable otherwise.
  flags |= PD_NOPAGENUMS;
  if (GetListCtrl().GetSelectedCount() > 0) {
    flags = (flags | PD_SELECTION) & ~PD_NOSELECTION;
  } else {
    flags |= PD_NOSELECTION;
  }
  return DoPreparePrinting(info);
}

void CActivityLogView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (!m_printFont) {
    LOGFONT font{};
    // Eight points at the printer's resolution: at 600 dots per inch 8 * 600 / 72 rounds to 67.
    // The minus sign asks for character height rather than cell height.
    font.lfHeight = -MulDiv(8, dc->GetDeviceCaps(LOGPIXELSY), 72);
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", "Microsoft Sans Serif");
    m_printFont = std::make_unique<CFont>();
    m_printFont->CreateFontIndirect(&font);
  }
  CFont* old = dc->SelectObject(m_printFont.get());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  // A page 6600 dots high with lines of 110 holds 60 lines, less 11 for header and margins leaves
  // 49 rows. The lower limit of 1 keeps the page count below from dividing by zero on a very small
  // page.
  m_rowsPerPage = std::max<int>(
      dc->GetDeviceCaps(VERTRES) / std::max<int>(metrics.tmHeight, 1) - kPrintHeaderLines, 1);
  m_printSelection = info->m_pPD->PrintSelection() != FALSE;
  const int rows =
      m_printSelection ? static_cast<int>(GetListCtrl().GetSelectedCount()) : GetRowCount();
  // Rounds up: 100 rows at 49 to a page give (100 + 48) / 49 = 3 pages. An empty list still prints
  // one page with its header.
  info->SetMaxPage(static_cast<UINT>(std::max(1, (rows + m_rowsPerPage - 1) / m_rowsPerPage)));
  dc->SelectObject(old);
}

// Relies on OnBeginPrinting for the font, the rows per page and the choice between selection and
// whole list. Positions are counted in line heights h, so the page keeps its proportions at any
// resolution.
void CActivityLogView::OnPrint(CDC* dc, CPrintInfo* info) {
  CFont* oldFont = dc->SelectObject(m_printFont.get());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  const int h = std::max<int>(metrics.tmHeight, 1);
  const int page = static_cast<int>(info->m_nCurPage);
  const int left = 3 * h;
  int y = 3 * h;
  // The page header: the window and the time, the page, the station, what is printed.
  const int indent = dc->GetTextExtent(LoadResText(kPrintIndentText)).cx;
  dc->TextOut(left, y, m_frame ? LoadResText(m_frame->Traits().titleText) : CString());
  dc->TextOut(left + indent, y, CString(FormatLocalTime(GetClock().Now(), "%c").c_str()));
  const CString pageText =
      FormatResText(kPrintPageText, page, static_cast<int>(info->GetMaxPage()));
  dc->TextOut(info->m_rectDraw.right - dc->GetTextExtent(pageText).cx, y, pageText);
  dc->TextOut(left, y + h, LoadResText(kPrintStationText));
  if (HasGlobal()) dc->TextOut(left + indent, y + h, StationSession().GetUserId());
  CString what = LoadResText(m_printSelection ? kPrintSelectedText : kPrintAllText);
  if (page > 1) what += LoadResText(kPrintContinuedText);
  dc->TextOut(left, y + 2 * h, what);
  // The titles start at 8 line heights and the rows at 10. With 49 rows the last ends at 59 of 60
  // lines, inside the 11 set aside in OnBeginPrinting.
  y += 5 * h;
  // Screen widths scaled to the page by one text measured on both.
  const CString probe = LoadResText(kPrintScaleText);
  int screenWidth = 1;
  {
    CClientDC screen(this);
    CFont* listFont = GetListCtrl().GetFont();
    // The probe has to be measured in the list's own font, as the column widths were set for that
    // text.
    CFont* previous = listFont ? screen.SelectObject(listFont) : nullptr;
    screenWidth = std::max<int>(screen.GetTextExtent(probe).cx, 1);
    if (previous) screen.SelectObject(previous);
  }
  // If the probe is 100 wide on screen and 700 on the printer the scale is 7, and a column of 70
  // prints 490 wide. The width was raised to at least 1 above, so the division is defined.
  const double scale = static_cast<double>(dc->GetTextExtent(probe).cx) / screenWidth;
  // The shown columns but the filler, in display order.
  std::array<COrvColumn, 6> layout{};
  CaptureLayout(layout);
  // Prints one line of cells and returns its right edge. The caller supplies the text for a column
  // id, so titles and rows share the same column positions.
  const auto printLine = [&](int lineY, const auto& textOf) {
    int x = left;
    for (const COrvColumn& column : layout) {
      if (column.ColumnId < 0) continue;
      const int width = static_cast<int>(column.Width * scale);
      // Half a line height is kept free on both sides of the text so that it does not touch the
      // rules between columns.
      CRect cell(x + h / 2, lineY, x + width - h / 2, lineY + h);
      dc->DrawText(textOf(column.ColumnId), &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      x += width;
    }
    return x;
  };
  // The column titles between two rules, with a rule between the columns.
  const int right = printLine(y, [this](int id) { return m_columns.Title(id); });
  dc->MoveTo(left, y - h / 4);
  dc->LineTo(right, y - h / 4);
  dc->MoveTo(left, y + h + h / 4);
  dc->LineTo(right, y + h + h / 4);
  for (int x = left; const COrvColumn& column : layout) {
    if (column.ColumnId < 0) continue;
    // Truncates each width just as printLine does, so the rules fall exactly on the cell edges.
    x += static_cast<int>(column.Width * scale);
    dc->MoveTo(x, y - h / 4);
    dc->LineTo(x, y + h + h / 4);
  }
  y += 2 * h;
  // This page's rows among those printed.
  const CListCtrl& list = GetListCtrl();
  int rank = 0;
  // On page 2 with 49 rows to a page, first is 49: ranks 0 to 48 are passed over and 49 to 97 are
  // printed.
  const int first = (page - 1) * m_rowsPerPage;
  for (int item = 0; item < GetRowCount() && rank < first + m_rowsPerPage; ++item) {
    if (m_printSelection && (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0) {
      continue;
    }
    // The rank counts rows that belong to the printout, so it goes up for rows of earlier pages
    // too, but not for unselected rows skipped above.
    if (rank++ < first) continue;
    // The layout knows columns by id while CellText wants a position in the list, hence the
    // lookup.
    printLine(y, [this, item](int id) { return CellText(item, ColumnIndexOf(id)); });
    y += h;
  }
  // The device context gets its own font back, as m_printFont belongs to the view and must not
  // stay selected in it.
  dc->SelectObject(oldFont);
}
