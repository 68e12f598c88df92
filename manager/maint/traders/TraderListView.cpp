/*
 * Shows the stations a logged-in user may see as a sortable list and runs the editor that adds or
 * changes one. Records live in m_rows, and each list item carries a raw pointer to its record, so
 * the two must change together. Requests go out through the frame and are answered later: pages of
 * stations fill the list, a full record opens the editor, other replies feed the editor's pages.
 * Commands never edit rows themselves; the server's messages do. While the modal editor runs, the
 * m_edit pointers lead replies to its local objects, and m_copyStep says which reply a copy
 * awaits.
 */
#include "manager/maint/traders/TraderListView.h"

#include <algorithm>
#include <array>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/traders/TraderAssignPages.h"
#include "manager/maint/traders/TraderConnectionsPage.h"
#include "manager/maint/traders/TraderEditPages.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListSettingsDlg.h"
#include "manager/maint/traders/TraderRightsPages.h"
#include "manager/maint/traders/TraderRoutingPage.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextTraderCount = 7404;
constexpr UINT kTextDeleteQuestion = 7059;
constexpr UINT kTextNewTraderCaption = 7055;
constexpr UINT kTextTraderExists = 7056;
constexpr UINT kTextTraderExistsCaption = 7057;
constexpr UINT kTextEditTraderCaption = 7058;
constexpr UINT kTextCopyNotListed = 7031;
constexpr UINT kTextPrintedAllTraders = 7876;
constexpr UINT kTextPrintedChosenTraders = 7877;
// The trader commands of the window's menu, which its rows' menu offers.
constexpr int kTraderRowsPopup = 1;
// A menu the keyboard opens stands this far into the list.
constexpr int kTraderKeyMenuInset = 5;
// The logged-in station's rights that show editor pages.
constexpr std::uint32_t kMayChangeLimits2 = 1U << 25;
constexpr std::uint32_t kMaySetCompliance2 = 1U << 16;
constexpr std::uint32_t kMaySetConnections2 = 1U << 27;
constexpr std::uint32_t kMaySetProfile3 = 1U << 20;
constexpr std::uint32_t kMaySetRouting3 = 1U << 12;
constexpr int kTraderFillerWidth = 70;
constexpr int kTraderCellInset = 4;
// COLORREF keeps red in its low byte, so this is pure red, not blue.
constexpr COLORREF kLockedBackground = 0x0000FF;
constexpr COLORREF kLockedText = 0xFFFFFF;
// Counts the real columns. The list holds one more, the filler at index kTraderColumns, which is
// why the order arrays have room for kTraderColumns + 1.
constexpr int kTraderColumns = TraderList::kColumnCount;

constexpr SettingsRow<STraderListSettings> kTraderListKeys[] = {
    {"Topmost", &STraderListSettings::topmost},
    {"SortColumn", &STraderListSettings::sortColumn},
    {"Ascending", &STraderListSettings::ascending},
    // The list's look is the settings dialog's to write.
    SettingsRow<STraderListSettings>("GridLines", &STraderListSettings::gridLines).ReadOnly(),
    SettingsRow<STraderListSettings>("Theme", &STraderListSettings::theme).ReadOnly(),
};

// A column's width before the trader sizes it: its heading or sample, whichever is wider.
int MeasuredTraderWidth(CDC& dc, const CString& title, const CString& sample) {
  // The frame height is added four times as padding: a heading 40 wide, a sample 55 wide and a
  // frame of 4 give 55 + 16 = 71.
  return std::max(dc.GetTextExtent(title).cx, dc.GetTextExtent(sample).cx) +
         4 * GetSystemMetrics(SM_CYFRAME);
}

}  // namespace

IMPLEMENT_DYNCREATE(CTraderListView, CListWindowView)

BEGIN_MESSAGE_MAP(CTraderListView, CListWindowView)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateHasRows)
ON_COMMAND(kCmdDeleteTrader, OnDeleteTrader)
ON_UPDATE_COMMAND_UI(kCmdDeleteTrader, OnUpdateDeleteTrader)
ON_COMMAND(kCmdWindowSettings, OnWindowSettings)
ON_COMMAND(kCmdNewTrader, OnNewTrader)
ON_UPDATE_COMMAND_UI(kCmdNewTrader, OnUpdateNewTrader)
ON_COMMAND(kCmdEditTrader, OnEditTrader)
ON_UPDATE_COMMAND_UI(kCmdEditTrader, OnUpdateEditTrader)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnRowDoubleClick)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTraderListView::CTraderListView() : m_columns(TraderList::Columns(), m_ctx) {}
CTraderListView::~CTraderListView() = default;

void CTraderListView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  // Null under another kind of parent, hence the tests of m_frame elsewhere.
  m_frame = dynamic_cast<CTraderListFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  UseColumns(&m_columns);
  RefreshContext();
  // The first font is taken before LoadSettings can put a saved one in its place, as the settings
  // dialog's defaults go back to it. LoadSettings must also come before BuildColumns, which marks
  // the sort column it has read.
  if (CFont* font = GetListCtrl().GetFont())
    m_hasInitialFont = font->GetLogFont(&m_initialFont) != 0;
  LoadSettings();
  BuildColumns();
  ApplyTheme(m_settings.theme);
  ShowRowCount();
}

// Called again by commands and server messages, so that rights and colours follow the session as
// it is now and not as it was when the window opened. The date is kept as one number, the form
// StatusColour takes.
void CTraderListView::RefreshContext() {
  if (!HasGlobal()) return;
  const CStationSession& session = StationSession();
  m_ctx.viewerType = session.GetLoginStationType();
  m_ctx.serverStop = session.IsServerStop();
  m_ctx.today = OrvAtoi(GetCurrentDateText().Str());
}

void CTraderListView::LoadSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), CTraderListFrame::kSection);
  ReadSettings(section, kTraderListKeys, m_settings);
  // A saved column outside 0 to kTraderColumns - 1 falls back to column 0. The filler's index,
  // kTraderColumns, is refused by the same test.
  if (m_settings.sortColumn < 0 || m_settings.sortColumn >= kTraderColumns) {
    m_settings.sortColumn = 0;
  }
  m_sortIndex = m_settings.sortColumn;
  m_ascending = m_settings.ascending;
  LOGFONT font{};
  CClientDC dc(this);
  if (section.Font(font, &dc)) UseListFont(font);
  if (m_frame) {
    m_frame->SetTopmost(m_settings.topmost);
    m_frame->ApplyTopmost();
  }
}

// Takes widths and order from the layout section where it has usable ones and from the column
// table otherwise. The list is then built with one position more than the table has columns, the
// last being the filler.
void CTraderListView::BuildColumns() {
  std::array<int, kTraderColumns> widths{};
  // -1 marks a width that was not given. It must differ from a saved 0, which is a column the
  // trader has hidden and which has to stay hidden.
  widths.fill(-1);
  std::array<int, kTraderColumns + 1> order{};
  for (int i = 0; i <= kTraderColumns; ++i) order[static_cast<std::size_t>(i)] = i;
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(),
                                   CTraderListFrame::kSection);
    section.IntList("ColumnWidth", "", widths.data(), kTraderColumns);
    std::array<int, kTraderColumns> saved{};
    const int given = section.IntList("ColumnOrder", "", saved.data(), kTraderColumns);
    // A saved order that names a column twice, or none of the list's, is not the trader's.
    std::array<bool, kTraderColumns> seen{};
    // Only a full permutation is taken. With three columns, 2,0,1 would pass, 2,0,2 would fail at
    // its last entry and 2,0 would fail on its count. After a failure the order stays 0, 1, 2 and
    // so on.
    bool whole = given == kTraderColumns;
    for (int i = 0; whole && i < given; ++i) {
      const int id = saved[static_cast<std::size_t>(i)];
      whole = id >= 0 && id < kTraderColumns && !seen[static_cast<std::size_t>(id)];
      if (whole) seen[static_cast<std::size_t>(id)] = true;
    }
    // Copies kTraderColumns entries, so the filler keeps the last place it was given above.
    if (whole) std::copy(saved.begin(), saved.end(), order.begin());
  }
  CClientDC dc(this);
  const TraderList::Table& table = TraderList::Columns();
  for (int id = 0; id < kTraderColumns; ++id) {
    int& width = widths[static_cast<std::size_t>(id)];
    if (width >= 0) continue;
    // A column the table does not show at the start still exists, with width 0, so the settings
    // dialog can bring it out later.
    width = table.Width(id) == TraderList::kShownAtStart
                ? MeasuredTraderWidth(dc, table.Title(id), table.Sample(id))
                : 0;
  }
  BuildEveryColumn(widths, order, kTraderFillerWidth);
  // The header stretches its last column once the filler is that column.
  SetUpList(false);
  if (m_header.GetSafeHwnd()) {
    m_header.ResizeLastColumn();
    m_header.SetOwnerDrawn(true);
  }
  ShowSortMark(m_sortIndex, m_ascending);
}

// Order and widths are read from the control itself, so this has to run while the list window
// still exists; without one it writes nothing.
void CTraderListView::SaveSettings() {
  if (!HasGlobal() || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  std::array<int, kTraderColumns + 1> order{};
  // The control reports the filler too. Only the first kTraderColumns places are written, which is
  // the count BuildColumns demands before it accepts an order.
  list.GetColumnOrderArray(order.data(), kTraderColumns + 1);
  std::array<int, kTraderColumns> widths{};
  for (int id = 0; id < kTraderColumns; ++id) {
    widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(id);
  }
  const CSettingsSection section(StationWindows().GetLayoutFileName(), CTraderListFrame::kSection);
  section.SetIntList("ColumnOrder", order.data(), kTraderColumns);
  section.SetIntList("ColumnWidth", widths.data(), kTraderColumns);
  m_settings.sortColumn = m_sortIndex;
  m_settings.ascending = m_ascending;
  m_settings.topmost = m_frame && m_frame->IsTopmost();
  WriteSettings(section, kTraderListKeys, m_settings);
}

// Also works without a window: the colours are then just stored for DrawRow. Nothing is written to
// the layout here; OnWindowSettings does that for a theme the user picked.
void CTraderListView::ApplyTheme(int theme) {
  m_settings.theme = theme;
  m_colours = TraderList::ThemeColours(theme);
  if (!GetSafeHwnd()) return;
  GetListCtrl().SetBkColor(m_colours.background);
  Invalidate();
}

// ---- Rows

int CTraderListView::GetRowCount() const {
  return GetSafeHwnd() ? GetListCtrl().GetItemCount() : 0;
}

// The record belongs to m_rows, so the pointer is good only until that row is replaced or removed.
// An index outside the list gives null, which lets callers pass on the -1 of FindRow or
// GetNextItem unchecked.
const CStationItem* CTraderListView::RowAt(int item) const {
  if (item < 0 || item >= GetRowCount()) return nullptr;
  return reinterpret_cast<const CStationItem*>(GetListCtrl().GetItemData(item));
}

// Compares ids row by row and gives -1 when none matches. The index is good until the next sort or
// removal, so look it up again and do not keep it between messages.
int CTraderListView::FindRow(const CString& station) const {
  for (int item = 0; item < GetRowCount(); ++item) {
    if (const CStationItem* row = RowAt(item); row && row->Station == station) return item;
  }
  return -1;
}

void CTraderListView::AddRow(std::unique_ptr<CStationItem> record) {
  if (!GetSafeHwnd() || !record) return;
  CListCtrl& list = GetListCtrl();
  // The text is a callback, so it is asked for when needed and a changed record needs no new item
  // text. The item keeps the record's address, which does not change when the unique_ptr moves
  // into m_rows.
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(record.get()));
  m_rows.push_back(std::move(record));
}

// Swaps the record under an existing item, which stays where it is in the list. The item gets the
// new address before the assignment to `kept` destroys the old record; after that, pointers from
// an earlier RowAt for this row dangle.
void CTraderListView::ReplaceRecord(int item, std::unique_ptr<CStationItem> record) {
  CStationItem* old = const_cast<CStationItem*>(RowAt(item));
  if (!old || !record) return;
  GetListCtrl().SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
  for (auto& kept : m_rows) {
    if (kept.get() == old) kept = std::move(record);
  }
  InvalidateItem(item);
}

void CTraderListView::RemoveRow(int item) {
  const CStationItem* row = RowAt(item);
  if (!row) return;
  // The item goes before its record, so the list never holds the address of a freed one.
  // Afterwards `row` is only compared, not read through.
  GetListCtrl().DeleteItem(item);
  std::erase_if(m_rows,
                [row](const std::unique_ptr<CStationItem>& kept) { return kept.get() == row; });
}

void CTraderListView::DeleteAllRows() {
  // Items first, then the records they point to, as in RemoveRow.
  if (GetSafeHwnd()) GetListCtrl().DeleteAllItems();
  m_rows.clear();
  ShowRowCount();
}

// Repeats the current sort after rows or columns have changed. A negative m_sortIndex means no
// sort column, and the rows stay as they are.
void CTraderListView::SortAgain() {
  if (!GetSafeHwnd() || m_sortIndex < 0) return;
  ShowSortMark(m_sortIndex, m_ascending);
  SortList(m_sortIndex, m_ascending);
}

void CTraderListView::OnSortClicked() {
  m_settings.sortColumn = m_sortIndex;
  m_settings.ascending = m_ascending;
}

void CTraderListView::ShowRowCount() {
  if (m_frame) m_frame->SetStatusText(FormatResText(kTextTraderCount, GetRowCount()), 1);
}

// Takes three kinds of reply: one station's full record, a list meant for the open editor's
// station page, or a page of this list. Pages are merged row by row, and each page but the last
// asks for the next.
void CTraderListView::OnStationListReply(CStationListRplyMsg& reply) {
  if (!HasGlobal()) return;
  RefreshContext();
  constexpr int kFullRecordFlag = 0x2;
  if ((reply.Flags & kFullRecordFlag) != 0) {
    // One station's full record replaces the short one its row holds.
    const bool found = !reply.Stations.empty() && reply.Stations.front();
    const int item = found ? FindRow(reply.Stations.front()->Station) : -1;
    if (item >= 0) ReplaceRecord(item, std::move(reply.Stations.front()));
    // A copy waiting for its record comes before the pending edit. It goes on even when item is
    // -1, because ApplyCopiedRecord looks the station up itself and tells the user if it is not
    // listed.
    if (m_copyStep == ECopyStep::kRecord && m_editGeneral) {
      ApplyCopiedRecord();
      return;
    }
    if (item < 0) return;
    // The editor opens on the station whose record came, whatever row is selected now.
    if (!m_pendingEdit.IsEmpty() && m_pendingEdit == RowAt(item)->Station) {
      // Emptied before the editor runs: RunEditor returns only when the sheet closes, and replies
      // go on arriving inside it. One request so opens one editor.
      m_pendingEdit.Empty();
      RunEditor(RowAt(item));
    }
    return;
  }
  // A list of another station's is the open editor's: the stations a manager oversees.
  if (reply.Station != StationSession().GetUserId()) {
    if (m_editStations) m_editStations->OnStationListRply(reply);
    return;
  }
  CString last;
  for (std::unique_ptr<CStationItem>& record : reply.Stations) {
    if (!record) continue;
    // Taken before the filter and before the record is moved away, because the next page follows
    // the last station sent, listed or not. If a page brings A, B and C and C is not for this
    // viewer, the next request still goes on from C.
    last = record->Station;
    if (!TraderList::IsListedFor(m_ctx.viewerType, *record)) continue;
    // A station listed already takes the page's record in its row: a list asked for again, or
    // a page a server sends twice, never lists a trader twice.
    if (const int item = FindRow(record->Station); item >= 0) {
      ReplaceRecord(item, std::move(record));
    } else {
      AddRow(std::move(record));
    }
  }
  ShowRowCount();
  // An empty page ends the load as a short one does: asking again would bring it back.
  if (reply.IsLastPage()) {
    // Sorting waits for the last page; until then new rows stand at the end in the order they
    // came.
    SortAgain();
  } else if (m_frame) {
    m_frame->RequestStationList(last);
  }
}

// Applies one change announced by the server, including the answers to this view's own requests.
// Deletion is handled first for every viewer; the tests of who is concerned come next, then the
// row is added or changed.
void CTraderListView::OnStationUpdate(const CStationMaintRqstMsg& update) {
  if (!HasGlobal() || !GetSafeHwnd()) return;
  RefreshContext();
  const CString self = StationSession().GetUserId();
  if (update.Action == 'D') {
    // For a station that is not listed FindRow gives -1, which RemoveRow ignores.
    RemoveRow(FindRow(update.Station));
    ShowRowCount();
    return;
  }
  // A viewer of any type but 'S' takes only changes to its own record and changes it made itself.
  if (m_ctx.viewerType != 'S' && update.Station != self && update.OriginPid != self) return;
  if (m_ctx.viewerType == 'M' && update.Station == self && update.OriginPid != self) {
    // Someone else changed this station: its rights may have changed what it may list.
    DeleteAllRows();
    // The empty id asks for the list from its beginning; the replies then fill it again page by
    // page.
    if (m_frame) m_frame->RequestStationList(CString());
    return;
  }
  int item = FindRow(update.Station);
  const bool added = item < 0;
  // An update for a station not yet listed first makes a bare record with just the id, which
  // ApplyUpdate then fills like any other. AddRow appends, so the new row is the last one until
  // SortAgain moves it.
  if (added) {
    auto record = std::make_unique<CStationItem>();
    record->Station = update.Station;
    AddRow(std::move(record));
    item = GetRowCount() - 1;
  }
  // The record is changed in place, so its address stays good, unlike after ReplaceRecord.
  auto* record = const_cast<CStationItem*>(RowAt(item));
  if (!record) return;
  TraderList::ApplyUpdate(*record, update);
  if (added) {
    ShowRowCount();
    SortAgain();
  } else {
    // A changed row is only redrawn. It keeps its place even when its value in the sort column is
    // now different.
    InvalidateItem(item);
  }
}

// ---- Drawing

void CTraderListView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  // The cells' places are the same for every row, so they are worked out only when none are held.
  if (Cells().empty()) LayOutCells();
  const CStationItem* row = RowAt(item);
  if (!row) return;
  CListCtrl& list = GetListCtrl();
  const bool selected = (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const bool locked = TraderList::IsLockedRow(*row);
  // Later choices win: the theme's stripes, then the locked colours, then the system's selection
  // colours. Stripes go by position, row 0 even and row 1 odd, so they still alternate after a
  // sort.
  COLORREF back = (item % 2) != 0 ? m_colours.odd : m_colours.even;
  COLORREF fore = m_colours.text;
  if (locked) {
    back = kLockedBackground;
    fore = kLockedText;
  }
  if (selected) {
    back = GetSysColor(COLOR_HIGHLIGHT);
    fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  dc->FillSolidRect(rowRect, back);
  CGridLines grid;
  for (const SCell& layout : Cells()) {
    const int id = ColumnIdAt(layout.column);
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    if (m_settings.gridLines) grid.AddVertical(cell.left, cell.top, cell.bottom);
    // A column without an id gets its background and grid line but no text.
    if (id < 0) continue;
    // The status text has a colour of its own only on the theme's background. On a locked or
    // selected row it takes the row's text colour, which is paired with that background.
    const COLORREF colour = id == TraderList::kStatus && !locked && !selected
                                ? TraderList::StatusColour(*row, m_colours, m_ctx.today)
                                : fore;
    DrawCellText(*dc, cell, CellText(item, layout.column), colour,
                 DrawTextFormat(TraderList::Columns().Align(id)), kTraderCellInset);
  }
  if (m_settings.gridLines) {
    // The line takes the row's bottom pixel, since a rectangle's bottom edge lies just outside it.
    // All lines are drawn together here, after the fill and the text.
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_colours.grid);
  }
}

// ---- Commands

CString CTraderListView::GetSelectionText() const {
  if (!GetSafeHwnd()) return {};
  CListCtrl& list = GetListCtrl();
  std::array<int, kTraderColumns + 1> order{};
  // order[position] is the column shown at that position, so widths and cells both follow the
  // order on screen and not the column ids. The loops take the first kTraderColumns positions.
  list.GetColumnOrderArray(order.data(), kTraderColumns + 1);
  std::array<int, kTraderColumns> widths{};
  for (int position = 0; position < kTraderColumns; ++position) {
    widths[static_cast<std::size_t>(position)] =
        list.GetColumnWidth(order[static_cast<std::size_t>(position)]);
  }
  CString text;
  std::array<CString, kTraderColumns> cells;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    for (int position = 0; position < kTraderColumns; ++position) {
      cells[static_cast<std::size_t>(position)] =
          CellText(item, order[static_cast<std::size_t>(position)]);
    }
    // The break goes between rows, so the copied text does not end with one.
    if (!text.IsEmpty()) text += "\r\n";
    text += TraderList::CopyLine(cells, widths);
  }
  return text;
}

void CTraderListView::OnCopy() {
  const CString text = GetSelectionText();
  if (!text.IsEmpty()) CopyToClipboard(text);
}

void CTraderListView::OnSelectAll() { SelectAll(); }

void CTraderListView::OnUpdateHasSelection(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() > 0);
}

void CTraderListView::OnUpdateHasRows(CCmdUI* cmd) { cmd->Enable(GetRowCount() > 0); }

// Asked both to grey the command and again when it runs. Deleting needs a viewer of type 'S' and
// exactly one selected row, and kDefaultStation can never be deleted.
bool CTraderListView::CanDeleteSelected() const {
  if (!GetSafeHwnd() || m_ctx.viewerType != 'S') return false;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1 || list.GetSelectionMark() < 0) return false;
  const CStationItem* row = RowAt(list.GetNextItem(-1, LVNI_SELECTED));
  return row && row->Station != TraderList::kDefaultStation;
}

void CTraderListView::OnUpdateDeleteTrader(CCmdUI* cmd) { cmd->Enable(CanDeleteSelected()); }

void CTraderListView::OnDeleteTrader() {
  if (m_frame) m_frame->SetStatusText(LoadResText(kTextReady));
  RefreshContext();
  if (!CanDeleteSelected()) return;
  // The id is copied out of the record because the question below waits for the user, and an
  // update arriving meanwhile may free the row's record.
  const CString station = RowAt(GetListCtrl().GetNextItem(-1, LVNI_SELECTED))->Station;
  if (XMessageBox(GetSafeHwnd(), FormatResText(kTextDeleteQuestion, station.GetString()),
                  LoadResText(kTextDeleteCaption), MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  CStationMaintRqstMsg request;
  request.Action = 'D';
  request.Station = station;
  // The row stays until the server's update removes it.
  if (m_frame) m_frame->SendStationMaint(request);
}

// One editor at a time, because the m_edit members can point to the pages of a single sheet only.
void CTraderListView::OnUpdateNewTrader(CCmdUI* cmd) { cmd->Enable(!m_editorOpen); }

void CTraderListView::OnUpdateEditTrader(CCmdUI* cmd) {
  cmd->Enable(!m_editorOpen && GetListCtrl().GetSelectedCount() > 0);
}

void CTraderListView::OnRowDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEditTrader();
}

void CTraderListView::OnNewTrader() { RunEditor(nullptr); }

// True tells the caller that the key was used. This wants exactly one selected row, whereas the
// edit command takes the first of several.
bool CTraderListView::OnEnterKey() {
  if (m_editorOpen || !GetSafeHwnd() || GetListCtrl().GetSelectedCount() != 1) return false;
  OnEditTrader();
  return true;
}

void CTraderListView::OnContextMenu(CWnd*, CPoint point) {
  if (!m_frame) return;
  // Windows sends -1, -1 when the menu is asked for from the keyboard. The point is then set in
  // client coordinates and turned into the screen coordinates TrackPopupMenu needs.
  if (point.x == -1 && point.y == -1) {
    point = CPoint(kTraderKeyMenuInset, kTraderKeyMenuInset);
    ClientToScreen(&point);
  }
  CMenu menu;
  if (!menu.LoadMenu(CTraderListFrame::kTemplate)) return;
  if (CMenu* popup = menu.GetSubMenu(kTraderRowsPopup)) {
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, m_frame);
  }
}

CString CTraderListView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? kTextPrintedChosenTraders : kTextPrintedAllTraders);
}

CString CTraderListView::PrintedUser() const {
  return HasGlobal() ? StationSession().GetUserId() : CString();
}

// Opens nothing yet: a row may hold a short record, so the full one is asked for and
// OnStationListReply starts RunEditor when it comes. Another request before the answer replaces
// the id in m_pendingEdit, so only the trader asked for last is opened.
void CTraderListView::OnEditTrader() {
  if (m_editorOpen) return;
  const int item = GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
  const CStationItem* record = RowAt(item);
  if (!record || !m_frame) return;
  if (m_frame->RequestFullRecord(record->Station)) m_pendingEdit = record->Station;
}

// Builds the pages as locals around one shared `values`, runs the sheet and sends a single request
// after OK. A null `record` means a new trader. Server messages are handled while the sheet is
// open, so whatever is needed afterwards must be a copy and not a pointer into m_rows.
void CTraderListView::RunEditor(const CStationItem* record) {
  if (!HasGlobal() || m_editorOpen) return;
  CStationWindows& windows = StationWindows();
  CStationSession& session = StationSession();
  const CStationCfg& config = StationConfig();
  if (m_frame) m_frame->SetStatusText(LoadResText(kTextReady));
  RefreshContext();
  const bool super = m_ctx.viewerType == 'S';
  const std::uint32_t rights2 = config.Features2;

  TraderEdit::SValues values;
  TraderEdit::LoadValues(record, {GetCurrentDateText(), session.IsDemo()}, values);
  // The state the change is later measured against. Once the sheet has run, `record` is only
  // tested for null and never read through.
  CStationRecordFields opened;
  if (record) opened = *record;
  std::vector<TraderEdit::SCompValues> firmsInUse;
  for (const auto& row : m_rows) {
    firmsInUse.push_back({{row->Firm, row->Firm2, row->Firm3, row->Firm4, row->Firm5}});
  }
  std::vector<CString> copyChoices;
  copyChoices.reserve(static_cast<std::size_t>(GetRowCount()));
  for (int item = 0; item < GetRowCount(); ++item) copyChoices.push_back(RowAt(item)->Station);
  CTlGeneralPage general(values.general, record != nullptr,
                         {super, super || (rights2 & kMayChangeLimits2) != 0},
                         std::move(copyChoices), [this] { RequestCopy(); });
  // The page gets clones of its own, because the record and the servers it owns can be freed by an
  // update while the sheet is open.
  std::vector<std::unique_ptr<CLoginServerItem>> recordServers;
  if (record) {
    for (const auto& server : record->LoginServers) {
      if (server) recordServers.push_back(std::make_unique<CLoginServerItem>(*server));
    }
  }
  CTlConnectionsPg connections(
      values.lists, std::move(recordServers), record != nullptr,
      CSettingsSection(windows.GetLayoutFileName(), CTraderListFrame::kSection));
  // The pages send through callbacks like this one, which return whether the request went out. The
  // answer does not come back here but through OnCommListReply and the other reply methods.
  CTlCommPage commissions(values, session.GetUserId(), [this](const CString& station) {
    CCommListRqstMsg request;
    request.Station = station;
    return m_frame && m_frame->SendToServer(request);
  });
  std::vector<CTlAcctPage::SAccount> accounts;
  for (const auto& [key, account] : StationCache().GetAccounts()) {
    if (account) accounts.push_back({account->Acct, account->GroupId});
  }
  CTlAcctPage accountsPage(values, std::move(accounts), [this](const CString& station) {
    CAcctRqstMsg request;
    request.Station = station;
    return m_frame && m_frame->SendToServer(request);
  });
  std::vector<CString> traders;
  for (const auto& row : m_rows) {
    if (row->StationType == 'T') traders.push_back(row->Station);
  }
  CTlStationPage stations(values, std::move(traders), super,
                          [this](const CString& station, const CString& last) {
                            CStationListRqstMsg request;
                            request.Station = station;
                            request.LastStation = last;
                            request.Flags |= CStationListRqstMsg::kFlagPage;
                            return m_frame && m_frame->SendToServer(request);
                          });
  const CSettingsSection defaults(windows.GetLayoutFileName(), CTraderListFrame::kSection);
  CTlRoutingPage routing(
      values, record == nullptr,
      [this] {
        CPropDestListRqstMsg request;
        return m_frame && m_frame->SendToServer(request);
      },
      defaults);
  CTlQuotePage quotes(values.quote, super, defaults);
  CTlMiscPage misc(values.misc, m_ctx.serverStop);
  CTlSuperPg supervisor(values.super);
  CTlBillingPg billing(values.billing);
  CTlCompPage compliance(values.comp, std::move(firmsInUse));
  CTlExtQuotePg extQuotes(values.extQuote);
  CTlTraineePg trainee(values.trainee);
  CTlProfilePg profile(values.profile);

  const CString caption = record
                              ? FormatResText(kTextEditTraderCaption, record->Station.GetString())
                              : LoadResText(kTextNewTraderCaption);
  CTlSettingsSheet sheet(caption, this, values);
  sheet.SetEmptyPageText(LoadResText(kTextSelectSubcategory));
  // Takes away the Apply button: the changes leave once, after OK.
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // The pages the logged-in station may use; the others still give their values.
  sheet.AddPage(&general);
  if ((rights2 & kMaySetConnections2) != 0) sheet.AddPage(&connections);
  sheet.AddPage(&accountsPage);
  sheet.AddPage(&commissions);
  if ((config.Features3 & kMaySetRouting3) != 0) sheet.AddPage(&routing);
  sheet.AddPage(&stations);
  sheet.AddPage(&quotes);
  if (super) sheet.AddPage(&supervisor);
  sheet.AddPage(&misc);
  sheet.AddPage(&extQuotes);
  if ((rights2 & kMaySetCompliance2) != 0) {
    sheet.AddPage(&compliance);
    sheet.SetCompliancePage(&compliance);
  }
  if (super) sheet.AddPage(&trainee);
  if (super && StationCmdLine().Billing) sheet.AddPage(&billing);
  if ((config.Features3 & kMaySetProfile3) != 0) sheet.AddPage(&profile);
  if (!record) {
    // A new trader's id must be free; the sheet stays open with everything entered.
    sheet.SetOkCheck([this, &values, &sheet] {
      const int item = FindRow(values.general.station);
      if (item < 0) return true;
      CListCtrl& list = GetListCtrl();
      // Index -1 stands for all items. Clearing them first leaves the trader that already has the
      // id as the only one selected.
      list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
      list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      list.EnsureVisible(item, FALSE);
      XMessageBox(sheet.GetSafeHwnd(),
                  FormatResText(kTextTraderExists, values.general.station.GetString()),
                  LoadResText(kTextTraderExistsCaption), MB_OK | MB_ICONINFORMATION, nullptr);
      return false;
    });
  }
  // From here until they are cleared below, these members point to locals of this function. They
  // are set before DoModalSheet because its message loop delivers the replies that use them.
  m_editorOpen = true;
  m_editValues = &values;
  m_editGeneral = &general;
  // The pages ShowEditValues refills from `values`. Those not added to the sheet have no window
  // and are passed over there; the pages below are reached through pointers of their own.
  m_editPages = {&general, &extQuotes, &compliance, &trainee,
                 &profile, &misc,      &supervisor, &billing};
  m_editConnections = &connections;
  m_editComm = &commissions;
  m_editAccts = &accountsPage;
  m_editStations = &stations;
  m_editRouting = &routing;
  const std::intptr_t result = windows.DoModalSheet(&sheet);
  // Cleared whatever the result and before any return, since the pages end with this function and
  // a late reply must find null.
  m_editorOpen = false;
  m_editValues = nullptr;
  m_editGeneral = nullptr;
  m_editPages.clear();
  m_editConnections = nullptr;
  m_editComm = nullptr;
  m_editAccts = nullptr;
  m_editStations = nullptr;
  m_editRouting = nullptr;
  // Answers to a copy that came too late find no editor.
  m_copyStep = ECopyStep::kNone;
  m_copiedRouting.clear();
  if (result != IDOK || !GetSafeHwnd()) return;

  // The row's record may change or go with the server's updates while the sheet is open; the
  // change starts from the words the trader saw, and the server answers for a trader gone.
  CStationMaintRqstMsg request;
  // A change is built against the record as it was opened; a new trader has no former state, so
  // null is passed.
  TraderEdit::BuildStationMaint(values, record ? 'C' : 'A', record ? &opened : nullptr, request);
  // The row changes when the server's update arrives.
  if (m_frame) m_frame->SendStationMaint(request);
}

// ---- Copying another trader's set-up into the open editor

void CTraderListView::RequestCopy() {
  // Starts a copy that waits for three replies in turn: the full record (kRecord), the
  // destinations (kDests) and the commissions (kComms). Each reply sends the next request. If one
  // cannot be sent the step returns to kNone, and what was copied so far stays in the editor.
  if (!m_editValues || !m_frame) return;
  m_copyStep = m_frame->RequestFullRecord(m_editValues->general.copyFrom) ? ECopyStep::kRecord
                                                                          : ECopyStep::kNone;
}

// Reached only while the editor is open, so the m_edit pointers are set. OnStationListReply has
// already moved the full record into its row, which is why the row is read here and not the reply.
void CTraderListView::ApplyCopiedRecord() {
  const CString from = m_editValues->general.copyFrom;
  const CStationItem* copied = RowAt(FindRow(from));
  if (!copied) {
    // Nothing was copied: the later list answers are no copy's.
    m_copyStep = ECopyStep::kNone;
    XMessageBox(m_editGeneral->GetSafeHwnd(), FormatResText(kTextCopyNotListed, from.GetString()),
                LoadResText(kTextErrorCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* choice = m_editGeneral->GetDlgItem(CTlGeneralPage::kCopyFrom)) choice->SetFocus();
    return;
  }
  TraderEdit::ApplyTemplate(*copied, {GetCurrentDateText(), StationSession().IsDemo()},
                            *m_editValues);
  // Kept by value, because the destinations come in a later message and the row's record may have
  // been replaced by then.
  m_copiedRouting.clear();
  for (const auto& item : copied->RoutingItems) {
    if (item) m_copiedRouting.push_back(*item);
  }
  ShowEditValues();
  // The connections page is not in m_editPages, so ShowEditValues does not reach it.
  m_editConnections->Reload();
  // The firm's own destinations say which of the copied routing entries still exist.
  CPropDestListRqstMsg request;
  m_copyStep = m_frame->SendToServer(request) ? ECopyStep::kDests : ECopyStep::kNone;
}

void CTraderListView::OnPropDestListReply(const CPropDestListRplyMsg& reply) {
  if (!m_editValues) return;
  // The routing page asks for the same table; before the copy's record came, it is the page's.
  if (m_copyStep != ECopyStep::kDests) {
    if (m_editRouting) m_editRouting->OnPropDestListRply(reply);
    return;
  }
  // Second step of the copy: the routing kept from the record is settled against the destinations
  // and then dropped. The commissions are asked for the trader copied from, not for the one being
  // edited.
  TraderEdit::ApplyTemplateRouting(m_copiedRouting, reply.PropDests, *m_editValues);
  m_copiedRouting.clear();
  CCommListRqstMsg request;
  request.Station = m_editValues->general.copyFrom;
  m_copyStep = m_frame && m_frame->SendToServer(request) ? ECopyStep::kComms : ECopyStep::kNone;
}

void CTraderListView::OnCommListReply(const CCommListRplyMsg& reply) {
  if (!m_editValues) return;
  // Outside the copy's last step the reply belongs to the commission page. m_editComm is set and
  // cleared together with m_editValues, so it needs no test of its own.
  if (m_copyStep != ECopyStep::kComms) {
    m_editComm->OnCommListRply(reply);
    return;
  }
  TraderEdit::ApplyTemplateCommissions(reply.CommItems, *m_editValues);
  m_editComm->SetCopied();
  // The copy's lists stand: the pages ask the server no more for the edited trader's.
  if (m_editAccts) m_editAccts->SetCopied();
  if (m_editStations) m_editStations->SetCopied();
  if (m_editRouting) m_editRouting->SetReload();
  // The copy is over: replies that come from now on go to the pages again.
  m_copyStep = ECopyStep::kNone;
  ShowEditValues();
  // An id still empty after the copy is the next thing to enter, so the focus goes there.
  if (m_editValues->general.station.IsEmpty() && m_editGeneral->GetSafeHwnd()) {
    if (CWnd* id = m_editGeneral->GetDlgItem(TraderEdit::kStationEdit)) id->SetFocus();
  }
}

// No step of a copy waits for accounts, so the reply goes straight to the page, or nowhere when no
// editor is open.
void CTraderListView::OnAcctReply(const CAcctRplyMsg& reply) {
  if (m_editAccts) m_editAccts->OnAcctRply(reply);
}

// Writes the shared values into the controls, over anything entered there but not yet read back. A
// page without a window has no controls to fill and is skipped.
void CTraderListView::ShowEditValues() {
  for (CPropertyPage* page : m_editPages) {
    if (page && page->GetSafeHwnd()) page->UpdateData(FALSE);
  }
}

// A hidden column is not removed but has width 0, so the dialog's checks are made from the widths
// and turned back into widths after OK.
void CTraderListView::OnWindowSettings() {
  if (!HasGlobal()) return;
  CListCtrl& list = GetListCtrl();
  const TraderList::Table& table = TraderList::Columns();
  CTlSettingsDlg dialog(this);
  dialog.theme = m_settings.theme;
  dialog.gridLines = m_settings.gridLines ? 1 : 0;
  for (int id = 0; id < kTraderColumns; ++id) {
    dialog.headings.push_back(table.Title(id));
    dialog.visible[static_cast<std::size_t>(id)] = list.GetColumnWidth(id) > 0 ? 1 : 0;
  }
  CFont* current = GetChosenFont() ? GetChosenFont() : list.GetFont();
  dialog.hasFont = current && current->GetLogFont(&dialog.font) != 0;
  dialog.hasInitialFont = m_hasInitialFont;
  dialog.initialFont = m_initialFont;
  if (StationWindows().DoModal(&dialog, true) != IDOK || !GetSafeHwnd()) return;

  m_settings.gridLines = dialog.gridLines != 0;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), CTraderListFrame::kSection);
  // Written at once, because SaveSettings treats Theme and GridLines as read-only and would not
  // store them.
  section.SetInt("Theme", dialog.theme);
  section.SetSwitch("GridLines", m_settings.gridLines);
  CClientDC dc(this);
  // The font is saved only when the list has taken it, so a refused one is not read back at the
  // next start.
  if (dialog.hasFont && UseListFont(dialog.font)) section.SetFont(dialog.font, &dc);
  for (int id = 0; id < kTraderColumns; ++id) {
    // A shown column that stays ticked keeps its width: 80 remains 80. One that was hidden and is
    // now ticked gets the measured width, and an unticked one becomes 0, which forgets the width
    // it had.
    const int width = list.GetColumnWidth(id);
    if (!dialog.visible[static_cast<std::size_t>(id)]) {
      list.SetColumnWidth(id, 0);
    } else if (width == 0) {
      list.SetColumnWidth(id, MeasuredTraderWidth(dc, table.Title(id), table.Sample(id)));
    }
  }
  // Comes after the grid setting and the font, since its repaint shows those changes too.
  ApplyTheme(dialog.theme);
  // The last column takes up the room the others gave or needed.
  if (m_header.GetSafeHwnd()) m_header.ResizeLastColumn();
  SortAgain();
}
