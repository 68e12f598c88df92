/*
 * Shows the cache's accounts as rows of a themed, sortable list and turns commands on them into
 * requests to the server. A list item carries a raw pointer to a row that m_rows owns, and
 * m_byName finds that row by account name, so the three must change together. LoadAccounts fills
 * them, OnAcctUpdate follows the server, and ForgetRecords drops the records until the next load.
 * Adding and editing run a modal sheet whose values and pages live on RunEditor's stack, reached
 * through m_editor while it is open. Sending a change leaves the rows alone until the server's
 * update arrives.
 */
#include "manager/maint/accounts/AcctListView.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/accounts/AcctEditValues.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListSettingsDlg.h"
#include "manager/maint/accounts/AcctSheetPages.h"
#include "manager/maint/accounts/RiskRowPages.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/marketdata/SymItem.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

using AcctRows::kColumnCount;

constexpr UINT kTextDeleteQuestion = 7108;
constexpr UINT kTextNewAcctCaption = 7101;
constexpr UINT kTextEditAcctCaption = 7102;
constexpr UINT kTextSharedBoAcct = 7156;
constexpr UINT kTextNoSuchAccount = 7150;
constexpr UINT kTextPrintedSelection = 7908;
constexpr UINT kTextPrintedAll = 7909;
constexpr UINT kTextRiskDefaultsSaved = 7897;
constexpr UINT kTextMarginDefaultsSaved = 7898;
constexpr UINT kTextRisk3DefaultsSaved = 7899;
constexpr UINT kTextTiersDropped = 7900;
// The width asked for the extra column behind the 52, whose id is kColumnCount.
constexpr int kAcctFillerWidth = 70;
constexpr int kAcctCellInset = 4;
// Station configuration: the station sees back-office groups.
constexpr int kBoGroupsFeature = 0x1000000;

using S = SAcctListSettings;
// The names are the keys in the layout file: under a changed name, what a user has saved is no
// longer found. The eight colours are the members the settings share with SStatusColours.
constexpr SettingsRow<S> kAcctListKeys[] = {
    {"SortColumn", &S::sortColumn},
    {"Ascending", &S::ascending},
    {"Topmost", &S::topmost},
    {"GridLines", &S::gridLines},
    {"Theme", &S::theme},
    {"HiliteByAcctStatus", &S::hiliteByStatus},
    {"AcctEnabledColorBg", &S::enabledBack},
    {"AcctDisabledColorBg", &S::disabledBack},
    {"AcctDisabledDelColorBg", &S::deletedBack},
    {"AcctCloseCxlColorBg", &S::closeOnlyBack},
    {"AcctEnabledColorTxt", &S::enabledText},
    {"AcctDisabledColorTxt", &S::disabledText},
    {"AcctDisabledDelColorTxt", &S::deletedText},
    {"AcctCloseCxlColorTxt", &S::closeOnlyText},
};

// A column sized to its heading and sample.
int AcctSampleWidth(CDC& dc, const CString& title, const CString& sample) {
  // The wider text counts, plus four frame heights as margin: texts of 60 and 85 pixels with a
  // frame of 4 give 85 + 16 = 101.
  return std::max(dc.GetTextExtent(title).cx, dc.GetTextExtent(sample).cx) +
         4 * GetSystemMetrics(SM_CYFRAME);
}

}  // namespace

IMPLEMENT_DYNCREATE(CAcctListView, CListWindowView)

BEGIN_MESSAGE_MAP(CAcctListView, CListWindowView)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
ON_COMMAND(CAcctListView::kCmdDeleteAccount, DeleteAccount)
ON_UPDATE_COMMAND_UI(CAcctListView::kCmdDeleteAccount, OnUpdateDeleteAccount)
ON_COMMAND(CAcctListView::kCmdNewAccount, OnNewAccount)
ON_UPDATE_COMMAND_UI(CAcctListView::kCmdNewAccount, OnUpdateNewAccount)
ON_COMMAND(CAcctListView::kCmdEditAccount, OnEditAccount)
ON_UPDATE_COMMAND_UI(CAcctListView::kCmdEditAccount, OnUpdateEditAccount)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnRowDoubleClick)
ON_COMMAND(CAcctListView::kCmdSettings, OnWindowSettings)
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CAcctListView::CAcctListView() : m_columns(AcctRows::Columns(), m_ctx) {}
CAcctListView::~CAcctListView() = default;

void CAcctListView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CAcctListFrame*>(GetParentFrame());
  // From here on the frame can pass updates and replies to this view.
  if (m_frame) m_frame->SetView(this);
  UseColumns(&m_columns);
  if (HasGlobal()) {
    m_ctx.format = &StationFormatting();
    m_ctx.boGroups = (StationConfig().Features & kBoGroupsFeature) != 0;
    const CStationWindows& windows = StationWindows();
    const CMainFrame* main = windows.GetMainWindow();
    if (const CZevIdavView* list = main ? main->GetMainList() : nullptr) {
      m_ctx.decimals = list->ShowsDecimals();
    }
    ReadSettings(CSettingsSection(windows.GetLayoutFileName(), CAcctListFrame::kSection),
                 kAcctListKeys, m_settings);
  }
  // Read before the saved font is applied below; afterwards GetFont would give the user's font,
  // and the settings dialog could no longer reset to the list's own.
  if (CFont* font = GetListCtrl().GetFont(); font && font->GetSafeHandle()) {
    font->GetLogFont(&m_defaultFont);
  } else {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_defaultFont);
  }
  if (HasGlobal()) {
    LOGFONT font{};
    CClientDC dc(this);
    const CSettingsSection section(StationWindows().GetLayoutFileName(), CAcctListFrame::kSection);
    if (section.Font(font, &dc)) UseListFont(font);
  }
  CreateColumns();
  // The sums of the selected rows show over the header.
  if (GetHeader().GetSafeHwnd() && !m_headerTip.GetSafeHwnd() && m_headerTip.Create(this)) {
    m_headerTip.AddTool(&GetHeader());
    m_headerTip.SetDelayTime(TTDT_INITIAL, 250);
    m_headerTip.Activate(TRUE);
  }
  // A saved column outside the table is brought back into 0 to 51: 75 becomes 51 and -2 becomes 0.
  m_sortIndex = std::clamp(m_settings.sortColumn, 0, kColumnCount - 1);
  m_ascending = m_settings.ascending;
  if (m_frame && m_settings.topmost) {
    m_frame->SetTopmost(true);
    m_frame->ApplyTopmost();
  }
  ApplyTheme();
}

// A width of -1 stands for one not saved. When the saved text is short or absent, the columns it
// does not reach keep -1 and get their sample width, or 0 if they start hidden. A saved 0 is a
// column the user hid, and it stays hidden.
void CAcctListView::CreateColumns() {
  std::array<int, kColumnCount> widths{};
  widths.fill(-1);
  std::array<int, kColumnCount + 1> order{};
  std::vector<int> given;
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), CAcctListFrame::kSection);
    const CString savedWidths = section.Text("ColumnWidth");
    int start = 0;
    for (int& width : widths) {
      const CString token = savedWidths.Tokenize(" ", start);
      if (token.IsEmpty()) break;
      width = OrvAtoi(token.Str());
    }
    const CString savedOrder = section.Text("ColumnOrder");
    start = 0;
    for (int i = 0; i < kColumnCount; ++i) {
      const CString token = savedOrder.Tokenize(" ", start);
      if (token.IsEmpty()) break;
      const int id = OrvAtoi(token.Str());
      // Reading stops at the first id that is out of range or repeated: 3 1 3 5 keeps 3 and 1.
      // Because the ids kept are distinct and in range, the two loops that fill the order below
      // write exactly 53 entries and stay inside the array.
      if (id < 0 || id >= kColumnCount || std::count(given.begin(), given.end(), id)) break;
      given.push_back(id);
    }
  }
  CClientDC dc(this);
  const AcctRows::Table& table = AcctRows::Columns();
  for (int id = 0; id < kColumnCount; ++id) {
    int& width = widths[static_cast<std::size_t>(id)];
    // This column starts at width 0 whatever was saved for it.
    if (id == AcctRows::kAlwaysEmpty) {
      width = 0;
    } else if (width < 0) {
      width =
          AcctRows::StartsShown(id) ? AcctSampleWidth(dc, table.Title(id), table.Sample(id)) : 0;
    }
  }
  // The ids given take the first places in their order; the rest keep their own order.
  std::size_t next = 0;
  for (int id : given) order[next++] = id;
  // The bound is inclusive, so that the filler, id 52, gets a place too; it cannot be among the
  // ids read and so comes last. With 3 and 1 given, the order is 3, 1, 0, 2, 4 and on to 52.
  for (int id = 0; id <= kColumnCount; ++id) {
    if (std::find(given.begin(), given.end(), id) == given.end()) order[next++] = id;
  }
  BuildEveryColumn(widths, order, kAcctFillerWidth);
  SetUpList(false);
  if (GetHeader().GetSafeHwnd()) {
    GetHeader().ResizeLastColumn();
    GetHeader().SetOwnerDrawn(true);
  }
}

void CAcctListView::SaveSettings() {
  if (!HasGlobal() || !GetSafeHwnd()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), CAcctListFrame::kSection);
  CListCtrl& list = GetListCtrl();
  std::array<int, kColumnCount + 1> order{};
  // If the list cannot tell its order, the texts saved earlier stay as they are.
  if (list.GetColumnOrderArray(order.data(), kColumnCount + 1)) {
    CString orderText;
    CString widthText;
    int written = 0;
    for (int id : order) {
      // The filler is not saved. The blank depends on the ids written so far, not on the place, so
      // the text does not begin with a blank even when the filler stands first.
      if (id < kColumnCount) orderText.AppendFormat(written++ ? " %d" : "%d", id);
    }
    for (int id = 0; id < kColumnCount; ++id) {
      // Widths go by column id, not by place on the screen, which is how CreateColumns reads them.
      widthText.AppendFormat(id ? " %d" : "%d", list.GetColumnWidth(id));
    }
    section.SetText("ColumnOrder", orderText);
    section.SetText("ColumnWidth", widthText);
  }
  m_settings.sortColumn = m_sortIndex;
  m_settings.ascending = m_ascending;
  m_settings.topmost = m_frame && m_frame->IsTopmost();
  WriteSettings(section, kAcctListKeys, m_settings);
}

// --- Rows
// ----------------------------------------------------------------------------------------------

int CAcctListView::GetRowCount() const { return GetSafeHwnd() ? GetListCtrl().GetItemCount() : 0; }

// The item's data is the pointer AddRow stored, and it is good only while m_rows holds the row. An
// index outside the list gives null.
const AcctRows::SRow* CAcctListView::RowAt(int item) const {
  if (item < 0 || item >= GetRowCount()) return nullptr;
  return reinterpret_cast<const AcctRows::SRow*>(GetListCtrl().GetItemData(item));
}

// The map gives the row, and the list is then searched for the item that carries its pointer. An
// index is not kept with the row, since sorting and deleting would make it stale. An unknown name
// gives -1.
int CAcctListView::FindRow(const CString& acct) const {
  const auto found = m_byName.find(acct);
  if (found == m_byName.end() || !GetSafeHwnd()) return -1;
  LVFINDINFO find{};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(found->second);
  return GetListCtrl().FindItem(&find);
}

// The record must not be null. The row goes to the end of the list, out of order, so the caller
// has to sort or place it afterwards.
void CAcctListView::AddRow(const CAcctItem* record) {
  auto row = std::make_unique<AcctRows::SRow>();
  row->record = HasGlobal() ? StationCache().HoldAccount(record) : CAcctRef();
  row->name = record->Acct;
  m_byName[row->name] = row.get();
  CListCtrl& list = GetListCtrl();
  // With the callback text the list stores no strings but asks for them when it paints, so a
  // changed record needs only a repaint.
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(row.get()));
  m_rows.push_back(std::move(row));
}

// The order matters: the name is read while the row still exists, the item goes before the row its
// data points to, and the row is freed last.
void CAcctListView::DeleteRow(int item) {
  const AcctRows::SRow* row = RowAt(item);
  if (row) m_byName.erase(row->name);
  GetListCtrl().DeleteItem(item);
  std::erase_if(m_rows, [&](const auto& kept) { return kept.get() == row; });
  if (m_frame) m_frame->ShowRowCount(GetRowCount());
}

void CAcctListView::LoadAccounts() {
  if (!GetSafeHwnd()) return;
  // The items go first, since they point at the rows the next statement frees.
  GetListCtrl().DeleteAllItems();
  m_rows.clear();
  m_byName.clear();
  m_recordsForgotten = false;
  if (HasGlobal()) {
    for (const auto& [name, record] : StationCache().GetAccounts()) {
      if (record) AddRow(record.get());
    }
  }
  SortRows();
}

void CAcctListView::OnAcctUpdate(const CAcctMaintRqstMsg& update) {
  if (!GetSafeHwnd()) return;
  // A change names the account it was; one that renames nothing may leave that out.
  const CString key =
      update.Action == 'C' && !update.OldAcct.IsEmpty() ? update.OldAcct : update.Acct;
  // The row is looked up under the old name and the record under the new one, so for a rename the
  // cache must have taken in the change before this runs.
  int item = FindRow(key);
  const CAcctItem* record = HasGlobal() ? StationCache().FindAccount(update.Acct) : nullptr;
  switch (update.Action) {
    case 'A':
    case 'C':
      // An add for an account already listed is treated as a change, so it makes no second row.
      if (item >= 0 && record) {
        auto* row = reinterpret_cast<AcctRows::SRow*>(GetListCtrl().GetItemData(item));
        row->record = StationCache().HoldAccount(record);
        if (row->name != record->Acct) {
          // The old key has to go before the name is overwritten; otherwise the map would keep an
          // entry under a name no row bears.
          m_byName.erase(row->name);
          row->name = record->Acct;
          m_byName[row->name] = row;
        }
        InvalidateItem(item);
      } else if (item < 0 && record && update.Action == 'A') {
        // Only an add makes a row. A change to an account that is not listed falls to the branch
        // below, which marks that there is nothing to place.
        AddRow(record);
        item = GetRowCount() - 1;
        if (m_frame) m_frame->ShowRowCount(GetRowCount());
      } else {
        item = -1;
      }
      break;
    case 'D':
      // The row goes before anything paints, sorts or sums what the cache retires; the others
      // keep their order.
      if (item >= 0) {
        DeleteRow(item);
        return;
      }
      break;
    default:
      return;
  }
  // The other rows are in order already: only the changed one moves, unless rows without
  // records (which compare equal to any) leave no order to search.
  if (item >= 0 && !m_recordsForgotten) {
    PlaceRow(item);
  } else {
    SortRows();
  }
}

// Moves one changed row to its place by two binary searches over the others, instead of sorting
// the whole list. It relies on the other rows being in order already.
void CAcctListView::PlaceRow(int item) {
  CListCtrl& list = GetListCtrl();
  const AcctRows::SRow* row = RowAt(item);
  const AcctRows::Table& table = AcctRows::Columns();
  // Under a column that does not sort, the row stays where it is.
  if (!row || !table.IsSortable(m_sortIndex)) return;
  // The other rows, by their places once this one is out.
  const auto other = [&](int at) { return RowAt(at < item ? at : at + 1); };
  const auto order = [&](int at) {
    return table.CompareSorted(*other(at), *row, m_sortIndex, m_ascending, m_ctx);
  };
  const int others = list.GetItemCount() - 1;
  int low = 0;
  int high = others;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (order(mid) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // The first search found where the rows equal to this one begin; the second finds where they
  // end. With the others at 10, 20, 20, 30 and this row at 20, that gives 1 and 3. From item 4 it
  // moves to 3, from item 0 to 1, and at item 2 it stays.
  const int first = low;
  high = others;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (order(mid) <= 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // Among rows it ties with, a stable sort leaves it where it stood.
  const int target = std::clamp(item, first, low);
  if (target == item) return;
  // The move is a delete and an insert, which would lose selection and focus, so they are read
  // first and given to the new item. The row object is untouched: the new item carries the same
  // pointer.
  const UINT state = list.GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED);
  const auto data = static_cast<LPARAM>(list.GetItemData(item));
  list.DeleteItem(item);
  list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, target, LPSTR_TEXTCALLBACK, state,
                  LVIS_SELECTED | LVIS_FOCUSED, 0, data);
}

// The rows stay listed under their names with empty records. The flag makes OnAcctUpdate sort the
// whole list instead of searching it, until LoadAccounts clears it.
void CAcctListView::ForgetRecords() {
  for (auto& row : m_rows) row->record.reset();
  m_recordsForgotten = true;
  if (GetSafeHwnd()) Invalidate();
}

void CAcctListView::SortRows() {
  if (!GetSafeHwnd()) return;
  if (m_frame) m_frame->ShowRowCount(GetRowCount());
  SortList(m_sortIndex, m_ascending);
  ShowSortMark(m_sortIndex, m_ascending);
}

// Only the settings in memory change here; SaveSettings writes them to the layout file.
void CAcctListView::OnSortClicked() {
  m_settings.sortColumn = m_sortIndex;
  m_settings.ascending = m_ascending;
}

// Gives a row only when exactly one is selected and that one also has the focus. Otherwise the
// result is null, which turns off the commands that need one account.
const AcctRows::SRow* CAcctListView::SelectedRow() const {
  if (!GetSafeHwnd() || GetListCtrl().GetSelectedCount() != 1) return nullptr;
  const CListCtrl& list = GetListCtrl();
  const int item = list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
  return item >= 0 ? RowAt(item) : nullptr;
}

// --- Look
// ----------------------------------------------------------------------------------------------

void CAcctListView::ApplyTheme() {
  m_theme = AcctRows::ThemeColours(m_settings.theme);
  if (!GetSafeHwnd()) return;
  GetListCtrl().SetBkColor(m_theme.background);
  Invalidate();
}

// Applies a look without writing it to the layout file, unlike ApplySettings.
void CAcctListView::SetTheme(int theme, bool gridLines, bool hiliteByStatus) {
  m_settings.theme = theme;
  m_settings.gridLines = gridLines;
  m_settings.hiliteByStatus = hiliteByStatus;
  ApplyTheme();
}

void CAcctListView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  // The cells are laid out at the first paint that finds none.
  if (Cells().empty()) LayOutCells();
  CListCtrl& list = GetListCtrl();
  const AcctRows::SRow* row = RowAt(item);
  const CAcctItem* record = row ? row->record.get() : nullptr;
  const bool selected = (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // Column -1 stands for the row as a whole: the background comes from here, and the loop asks
  // again for each column's text, since the status column may have a colour of its own. A selected
  // row takes the system's highlight colours instead.
  const AcctRows::SCellColours lineColours =
      AcctRows::CellColours(record, item, -1, m_theme, m_settings, m_settings.hiliteByStatus);
  dc->FillSolidRect(rowRect, selected ? GetSysColor(COLOR_HIGHLIGHT) : lineColours.back);
  CGridLines grid;
  for (const SCell& layout : Cells()) {
    const int id = ColumnIdAt(layout.column);
    // A laid-out column without an id is not one of the table's 52, so it has no text to draw.
    if (id < 0) continue;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                   : AcctRows::CellColours(record, item, id, m_theme, m_settings,
                                                           m_settings.hiliteByStatus)
                                         .text;
    DrawCellText(*dc, cell, CellText(item, layout.column), text,
                 DrawTextFormat(AcctRows::Columns().Align(id)), kAcctCellInset);
    // Hidden columns get no line; theirs would fall on the edge of a neighbour.
    if (m_settings.gridLines && layout.width > 0)
      grid.AddVertical(cell.left, cell.top, cell.bottom);
  }
  if (m_settings.gridLines) {
    // The last pixel row inside the rectangle, as bottom itself already belongs to the next row.
    // The lines are collected and drawn once, after the texts.
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_theme.grid);
  }
}

void CAcctListView::OnWindowSettings() {
  if (!HasGlobal()) return;
  CAlSettingsDlg dialog(GetParentFrame());
  dialog.m_theme = m_settings.theme;
  dialog.m_gridLines = m_settings.gridLines;
  dialog.m_hiliteByStatus = m_settings.hiliteByStatus;
  // Copies just the colour part of the settings; the rest is handed over member by member.
  dialog.m_colours = m_settings;
  dialog.m_defaultFont = m_defaultFont;
  // Stands in when the list has no font of its own to report.
  dialog.m_font = m_defaultFont;
  if (CFont* font = GetListCtrl().GetFont(); font && font->GetSafeHandle()) {
    font->GetLogFont(&dialog.m_font);
  }
  const AcctRows::Table& table = AcctRows::Columns();
  for (int id = 0; id < kColumnCount; ++id) {
    dialog.m_titles[static_cast<std::size_t>(id)] = table.Title(id);
    // Whether a column shows is kept nowhere but in its width: 0 means hidden.
    dialog.m_shown[static_cast<std::size_t>(id)] = GetListCtrl().GetColumnWidth(id) > 0;
  }
  if (StationWindows().DoModal(&dialog, true) == IDOK) ApplySettings(dialog);
}

void CAcctListView::ApplySettings(const CAlSettingsDlg& dialog) {
  m_settings.gridLines = dialog.m_gridLines;
  m_settings.hiliteByStatus = dialog.m_hiliteByStatus;
  // Writes through the shared colour part, so the other settings are left alone.
  static_cast<AcctRows::SStatusColours&>(m_settings) = dialog.m_colours;
  m_settings.theme = dialog.m_theme;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), CAcctListFrame::kSection);
  // The colours are kept with the window's other settings, when it saves them.
  WriteSetting(section, kAcctListKeys, &S::theme, m_settings);
  WriteSetting(section, kAcctListKeys, &S::gridLines, m_settings);
  WriteSetting(section, kAcctListKeys, &S::hiliteByStatus, m_settings);
  // A font without a face name is ignored, and the font is saved only if the list accepted it.
  if (dialog.m_font.lfFaceName[0] != '\0' && UseListFont(dialog.m_font)) {
    CClientDC dc(this);
    section.SetFont(dialog.m_font, &dc);
  }
  CListCtrl& list = GetListCtrl();
  for (int id = 0; id < kColumnCount; ++id) {
    // Only columns whose state changed get a new width: one hidden before is sized to its heading,
    // and one already showing keeps the width the user gave it.
    if (!dialog.m_shown[static_cast<std::size_t>(id)]) {
      list.SetColumnWidth(id, 0);
    } else if (list.GetColumnWidth(id) == 0) {
      list.SetColumnWidth(id, LVSCW_AUTOSIZE_USEHEADER);
    }
  }
  ApplyTheme();
  if (GetHeader().GetSafeHwnd()) GetHeader().ResizeLastColumn();
  SortRows();
}

// --- Selection, copy, totals
// ----------------------------------------------------------------------------------------------

CString CAcctListView::HeaderTipText(int column) const {
  if (!GetSafeHwnd()) return {};
  std::vector<const AcctRows::SRow*> rows;
  const CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    rows.push_back(RowAt(item));
  }
  return AcctRows::TotalText(rows, ColumnIdAt(column), m_ctx);
}

CString CAcctListView::HeaderTipTextAt(CPoint screen) const {
  // A point beside the header's items gives -1 and so an empty tip.
  const int index = GetHeader().GetSafeHwnd() ? GetHeader().GetItemFromPt(screen) : -1;
  return index < 0 ? CString() : HeaderTipText(index);
}

BOOL CAcctListView::PreTranslateMessage(MSG* msg) {
  // Return edits the selected account. The command is posted, so the modal sheet opens from the
  // message loop and not from inside this filter. While a sheet is open, Return is not taken here.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !m_editor) {
    PostMessage(WM_COMMAND, kCmdEditAccount, 0);
    return TRUE;
  }
  // The tip sees the header's mouse traffic only if it is relayed. The range runs from
  // WM_MOUSEMOVE to WM_MBUTTONUP, less the left and right double clicks.
  if (msg && m_headerTip.GetSafeHwnd() && msg->message >= WM_MOUSEMOVE &&
      msg->message <= WM_MBUTTONUP && msg->message != WM_LBUTTONDBLCLK &&
      msg->message != WM_RBUTTONDBLCLK) {
    m_headerTip.RelayEvent(msg);
  }
  return CListWindowView::PreTranslateMessage(msg);
}

BOOL CAcctListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT && GetHeader().GetSafeHwnd()) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // With TTF_IDISHWND set, idFrom is a window handle and not a number, so the flag is tested
    // before the comparison.
    if ((tip->uFlags & TTF_IDISHWND) != 0 &&
        reinterpret_cast<HWND>(header->idFrom) == GetHeader().GetSafeHwnd()) {
      CPoint cursor;
      // The notification carries no position, so the pointer's own place decides which column is
      // summed. The text is worked out at each request and so follows the selection.
      GetCursorPos(&cursor);
      // The tip holds at most 80 characters.
      std::snprintf(tip->szText, sizeof tip->szText, "%s", HeaderTipTextAt(cursor).GetString());
      tip->lpszText = tip->szText;
      return TRUE;
    }
  }
  return CListWindowView::OnNotify(wParam, lParam, result);
}

CString CAcctListView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? kTextPrintedSelection : kTextPrintedAll);
}

CString CAcctListView::PrintedUser() const {
  return HasGlobal() ? StationSession().GetUserId() : CString();
}

CString CAcctListView::SelectionText() const { return SelectedCellsText(); }

void CAcctListView::OnCopy() {
  const CString text = SelectionText();
  if (!text.IsEmpty()) CopyToClipboard(text);
}

void CAcctListView::OnSelectAll() { SelectAll(); }

void CAcctListView::OnUpdateCopy(CCmdUI* cmd) { cmd->Enable(GetListCtrl().GetSelectedCount() > 0); }

void CAcctListView::OnUpdateSelectAll(CCmdUI* cmd) { cmd->Enable(GetRowCount() > 0); }

// --- Account commands
// ----------------------------------------------------------------------------------------------

void CAcctListView::OnRButtonDown(UINT flags, CPoint point) {
  CListWindowView::OnRButtonDown(flags, point);
  // The mouse message gives client coordinates, while the popup menu wants screen coordinates.
  ClientToScreen(&point);
  ShowRowMenu(point);
}

void CAcctListView::ShowRowMenu(CPoint screen) {
  // The same commands, in the words of the window's menu bar.
  CMenu* bar = m_frame ? m_frame->GetMenu() : nullptr;
  CMenu menu;
  if (!bar || !menu.CreatePopupMenu()) return;
  // A 0 stands for a separator. A command without text in the menu bar is left out of the popup.
  const UINT commands[] = {kCmdDeleteAccount, 0, ID_EDIT_COPY, ID_EDIT_SELECT_ALL, 0, kCmdSettings};
  for (UINT id : commands) {
    CString text;
    if (id == 0) {
      menu.AppendMenu(MF_SEPARATOR);
    } else if (bar->GetMenuString(id, text, MF_BYCOMMAND) > 0) {
      menu.AppendMenu(MF_STRING, id, text);
    }
  }
  // The frame owns the menu, so a chosen command goes to it as if it came from the menu bar.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

// Both are needed: the right to maintain accounts and a login of station type S.
bool CAcctListView::MayDeleteAccounts() const {
  if (!HasGlobal()) return false;
  const CStationSession& session = StationSession();
  return session.IsAcctMaintAllowed() && session.GetLoginStationType() == 'S';
}

void CAcctListView::OnUpdateDeleteAccount(CCmdUI* cmd) {
  cmd->Enable(SelectedRow() && MayDeleteAccounts() ? TRUE : FALSE);
}

void CAcctListView::DeleteAccount() {
  // The rights may have changed since the command was offered.
  if (!MayDeleteAccounts() || !m_frame) return;
  const AcctRows::SRow* row = SelectedRow();
  if (!row || !row->record) return;
  // Copied before the question, because messages are still handled while the box is open, and an
  // update could remove the row meanwhile.
  const CString acct = row->record->Acct;
  if (XMessageBox(GetSafeHwnd(), FormatResText(kTextDeleteQuestion, acct.GetString()),
                  LoadResText(kTextDeleteCaption), MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // The request carries just the action and the name; SendAcctMaint adds the version and the
  // source. The row itself goes when the server's update comes back as a D.
  CAcctMaintRqstMsg request;
  request.Action = 'D';
  request.Acct = acct;
  m_frame->SendAcctMaint(request);
}

// --- The account settings sheet
// ----------------------------------------------------------------------------------------------

namespace {

// Without the station's globals the result is a default SRights.
AcctEdit::SRights StationRights() {
  AcctEdit::SRights rights;
  if (!HasGlobal()) return rights;
  const CStationSession& session = StationSession();
  const CStationCfg& config = StationConfig();
  rights.allowAcctMaint = session.IsAcctMaintAllowed();
  rights.stationType = session.GetLoginStationType();
  rights.features = config.Features;
  rights.features2 = config.Features2;
  rights.features3 = config.Features3;
  rights.features4 = config.Features4;
  return rights;
}

// Adds a value once and skips blanks: A, blank, B, A gives A, B in the order first met.
void AddDistinct(std::vector<CString>& list, const CString& value) {
  if (!value.IsEmpty() && std::find(list.begin(), list.end(), value) == list.end()) {
    list.push_back(value);
  }
}

}  // namespace

// What the view's callbacks reach of an open sheet. The references and pointers lead to locals of
// RunEditor, so nothing may use this struct after m_editor is cleared; the editor owns only its
// copy of the page map.
struct CAcctListView::SEditor {
  AcctEdit::SValues& values;
  CAlAcctSheet& sheet;
  std::map<AcctEdit::Page, CAlPage*> pages;
  AcctEdit::SRights rights;
  CAlRoutingPage* routing = nullptr;
  CAlAcctPage* account = nullptr;
  CAlRiskRowsPage* symbols = nullptr;
  CAlRiskRowsPage* contracts = nullptr;
};

// May be called at any time: m_copying makes sure the wait cursor is ended only if a copy began
// it.
void CAcctListView::EndCopy() {
  if (!m_copying) return;
  m_copying = false;
  EndWaitCursor();
}

// Fills the open sheet from another account. The values and lists come from the cache at once; the
// routes need the server, so the wait cursor stays until OnRoutingReply has them.
void CAcctListView::CopyFromAccount(const CString& name) {
  if (!m_editor || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  const CAcctItem* found = cache.FindAccount(name);
  if (!found) {
    XMessageBox(m_editor->sheet.GetSafeHwnd(), LoadResText(kTextNoSuchAccount),
                LoadResText(kTextErrorCaption), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  // The rest of the method works on this copy and no longer on the cache's record.
  const CAcctItem copied(*found);
  BeginWaitCursor();
  m_copying = true;
  AcctEdit::SValues& values = m_editor->values;
  // The controls are stored first, so that the name just typed is in the values. LoadValues then
  // overwrites it together with everything else, and the typed name is put back.
  for (const auto& [page, object] : m_editor->pages) object->StoreControls();
  const CString typed = values.account.acct;
  AcctEdit::LoadValues(values, &copied);
  values.account.acct = typed;
  // The back-office account is not copied, or the new account would share it with the one it was
  // copied from.
  values.account.boAcct.Empty();
  // The copied account's lists, when the cache holds them, replace the pages'.
  if (const auto* risks = cache.RiskItems().FindList(copied.Acct)) {
    std::vector<CRiskItem> symbolRows;
    std::vector<CRiskItem> contractRows;
    for (const auto& item : *risks) {
      if (item && item->Type == 'E') symbolRows.push_back(*item);
      if (item && item->Type == 'F') contractRows.push_back(*item);
    }
    m_editor->symbols->SetRows(std::move(symbolRows));
    m_editor->contracts->SetRows(std::move(contractRows));
  }
  const CMarginTierStore& tiers = cache.MarginTiers();
  using Tiers = std::span<const std::unique_ptr<CMarginTierItem>>;
  const auto* buys = tiers.FindList(copied.Acct, true);
  const auto* sells = tiers.FindList(copied.Acct, false);
  // If just one side has a list, the other is loaded as empty. If neither has one, the tiers are
  // not loaded from the cache here.
  if (buys || sells) {
    AcctEdit::LoadTiers(values.margin, buys ? Tiers(*buys) : Tiers(),
                        sells ? Tiers(*sells) : Tiers(), CString());
  }
  // The copied account may be of another instrument, which decides what pages the sheet has. The
  // first page is kept in place.
  BuildSheetPages(true);
  m_editor->account->ShowCopied();
  for (const auto& [page, object] : m_editor->pages) {
    if (object != m_editor->account) object->ShowValues();
  }
  // The copied account's routes come with the destinations they route to; without a connection
  // nothing will come, and nothing is left waiting.
  CPropDestListRqstMsg request;
  if (!m_frame || !m_frame->SendToServer(request)) EndCopy();
}

void CAcctListView::OnRoutingReply(CBaseMsg* reply) {
  // A reply that comes after the sheet has closed is ignored.
  if (!m_editor || !m_editor->routing || !reply) return;
  if (reply->MsgType == MsgTypes::PropDestListRplyMsg) {
    m_editor->routing->OnDestinations(static_cast<CPropDestListRplyMsg*>(reply)->PropDests);
  } else if (reply->MsgType == MsgTypes::RoutingRplyMsg) {
    m_editor->routing->OnRoutes(static_cast<CRoutingRplyMsg*>(reply)->RoutingItems);
    // The routes are the last part of a copy, so the wait ends with them and not with the
    // destinations.
    EndCopy();
  }
}

void CAcctListView::OnUpdateNewAccount(CCmdUI* cmd) {
  cmd->Enable(!m_editor && AcctEdit::MayAddOrDeleteAccounts(StationRights()) ? TRUE : FALSE);
}

void CAcctListView::OnUpdateEditAccount(CCmdUI* cmd) {
  cmd->Enable(!m_editor && SelectedRow() && AcctEdit::MayEditAccounts(StationRights()) ? TRUE
                                                                                       : FALSE);
}

void CAcctListView::OnRowDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEditAccount();
}

void CAcctListView::OnNewAccount() {
  // One sheet at a time: m_editor can point at only one.
  if (m_editor || !AcctEdit::MayAddOrDeleteAccounts(StationRights())) return;
  RunEditor(nullptr);
}

void CAcctListView::OnEditAccount() {
  // The rights may have changed since the command was offered.
  if (m_editor || !AcctEdit::MayEditAccounts(StationRights())) return;
  const AcctRows::SRow* row = SelectedRow();
  // A row whose record was forgotten or dropped cannot be edited, though it is still listed by
  // name.
  if (!row || !row->record) return;
  // The server's updates may change or drop the record while the sheet is open; the change
  // starts from what the supervisor saw.
  const CAcctItem opened(*row->record);
  RunEditor(&opened);
}

void CAcctListView::BuildSheetPages(bool keepFirst) {
  // Needs m_editor, so RunEditor sets that before its first call.
  if (!m_editor) return;
  CAlAcctSheet& sheet = m_editor->sheet;
  const int keep = keepFirst ? 1 : 0;
  // Pages go from the end, so the indexes still to come do not shift: of four pages with the first
  // kept, 3, 2 and 1 are removed.
  for (int index = sheet.GetPageCount() - 1; index >= keep; --index) sheet.RemovePage(index);
  for (const AcctEdit::Page page :
       AcctEdit::SheetPages(m_editor->rights, m_editor->values.account.instrument, keepFirst)) {
    // A page without an object in the map is skipped. The page objects are reused, not made anew,
    // so they keep their state while they are out of the sheet.
    const auto found = m_editor->pages.find(page);
    if (found != m_editor->pages.end()) sheet.AddPage(found->second);
  }
}

// Runs the sheet from start to finish; a null record means a new account. The pages are built on
// the values, and the request is made from the values once the sheet has closed with OK.
void CAcctListView::RunEditor(const CAcctItem* record) {
  if (!HasGlobal() || !m_frame) return;
  CBaseCache& cache = StationCache();
  CStationWindows& windows = StationWindows();
  using AcctEdit::Page;
  // Declared ahead of the pages and the sheet, which refer to it, so it is destroyed after them.
  AcctEdit::SValues values;
  AcctEdit::LoadValues(values, record);
  if (record) {
    const CMarginTierStore& tiers = cache.MarginTiers();
    const auto* buys = tiers.FindList(record->Acct, true);
    const auto* sells = tiers.FindList(record->Acct, false);
    using Tiers = std::span<const std::unique_ptr<CMarginTierItem>>;
    AcctEdit::LoadTiers(values.margin, buys ? Tiers(*buys) : Tiers(),
                        sells ? Tiers(*sells) : Tiers(), record->Acct);
  }
  const AcctEdit::SRights rights = StationRights();

  CAlAcctPage::SChoices choices;
  // The choices offered are the groups and ids in use among the listed accounts; rows without a
  // record add nothing.
  for (const auto& row : m_rows) {
    if (!row->record) continue;
    AddDistinct(choices.groups, row->record->GroupId);
    AddDistinct(choices.clearIds, row->record->ClearId);
    AddDistinct(choices.boGroups, row->record->BoGroupId);
  }
  std::vector<CString> copyChoices;
  for (const auto& [name, acct] : cache.GetAccounts()) {
    if (!name.IsEmpty()) copyChoices.push_back(name);
  }
  // The first callback rebuilds the pages behind this one, the second copies another account into
  // the sheet. Both rely on m_editor, which is set further down, before the sheet runs.
  CAlAcctPage account(
      values, record != nullptr, rights, std::move(choices),
      [this](char) { BuildSheetPages(true); }, std::move(copyChoices),
      [this](const CString& name) { CopyFromAccount(name); });
  CAlFeesPg fees(values.fees, m_frame->CommissionNames());
  CAlRiskPage risk(values.risk);
  CAlRisk2Page margin(values.margin, rights.stationType == 'S');
  CAlRisk3Pg risk3(values.risk3, rights.features2);
  CAlOptionsRiskPg options(values.options);
  CAlFuturesRiskPg futures(values.futures, rights);
  // Asked through a function, because the instrument can change while the sheet is open; a value
  // passed in now would go stale.
  CAlCompliancePg compliance(values.compliance,
                             [&values] { return values.account.instrument == 'F'; });
  CAlTraineePg trainee(values.trainee);
  // The account's risk rows: symbol controls of equities, contracts of futures.
  std::vector<CRiskItem> symbolRows;
  std::vector<CRiskItem> contractRows;
  // A new account has no rows to look up. The rows are copied, so editing them leaves the cache
  // untouched.
  if (const auto* cached = record ? cache.RiskItems().FindList(record->Acct) : nullptr) {
    for (const auto& item : *cached) {
      if (item && item->Type == 'E') symbolRows.push_back(*item);
      if (item && item->Type == 'F') contractRows.push_back(*item);
    }
  }
  CAlSymbolPg symbols(values.symbols, std::move(symbolRows), record == nullptr);
  CAlContractPg contracts(values.contracts, std::move(contractRows), record == nullptr,
                          [&cache](const CString& product) {
                            // The margin text for a product: the wildcard gives three dots, a
                            // product without a known root a question mark, and a margin of 1250.5
                            // reads 1250.50.
                            if (product == "*") return CString("...");
                            const auto& roots = cache.GetFuturesRoots();
                            const auto root = roots.find(product);
                            if (root == roots.end() || !root->second) return CString("?");
                            CString margin;
                            margin.Format("%.2f", root->second->Margin);
                            return margin;
                          });
  const CSettingsSection routeDefaults(windows.GetLayoutFileName(), CAcctListFrame::kSection);
  CAlRoutingPage routing(
      values.routing,
      [this](CBaseMsg& request) { return m_frame && m_frame->SendToServer(request); },
      [routeDefaults](const char* key) { return routeDefaults.Text(key); },
      [routeDefaults](const char* key, const CString& value) {
        // An empty value is passed on as null rather than as an empty string.
        routeDefaults.SetText(key, value.IsEmpty() ? nullptr : value.GetString());
      });

  const CSettingsSection defaults(windows.GetLayoutFileName(), CAcctListFrame::kSection);
  const auto saved = [this](UINT text) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextRowsCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
  };
  // The first function saves the page's defaults as one line and says so; the second reads them
  // back into the values. Both hold the values by reference, so they see them as they are when
  // called.
  risk.SetDefaults(
      [&values, defaults, saved] {
        defaults.SetText("RiskDefaults", AcctEdit::RiskDefaultsLine(values.risk));
        saved(kTextRiskDefaultsSaved);
      },
      [&values, defaults] {
        AcctEdit::ReadRiskDefaults(values.risk, defaults.Text("RiskDefaults"));
      });
  risk3.SetDefaults(
      [&values, defaults, saved] {
        defaults.SetText("Risk3Defaults", AcctEdit::Risk3DefaultsLine(values.risk3));
        saved(kTextRisk3DefaultsSaved);
      },
      [&values, defaults] {
        AcctEdit::ReadRisk3Defaults(values.risk3, defaults.Text("Risk3Defaults"));
      });
  // The margin page keeps three entries: its own line and one list of tiers for each side. All
  // three are written before the message shows.
  margin.SetDefaults(
      [&values, defaults, saved] {
        defaults.SetText("Risk2Defaults", AcctEdit::Risk2DefaultsLine(values.margin));
        defaults.SetText("DefBuyMarginTiers", AcctEdit::TierListLine(values.margin.buyTiers));
        defaults.SetText("DefSellMarginTiers", AcctEdit::TierListLine(values.margin.sellTiers));
        saved(kTextMarginDefaultsSaved);
      },
      [this, &values, defaults] {
        AcctEdit::ReadRisk2Defaults(values.margin, defaults.Text("Risk2Defaults"));
        int droppedBuys = 0;
        int droppedSells = 0;
        // Both lists are replaced even if pieces were dropped, and one message covers the two
        // counts.
        values.margin.buyTiers =
            AcctEdit::ReadTierList(defaults.Text("DefBuyMarginTiers"), &droppedBuys);
        values.margin.sellTiers =
            AcctEdit::ReadTierList(defaults.Text("DefSellMarginTiers"), &droppedSells);
        // A piece that does not read whole is left out, and the supervisor told.
        if (droppedBuys + droppedSells > 0) {
          XMessageBox(GetSafeHwnd(), LoadResText(kTextTiersDropped), LoadResText(kTextRowsCaption),
                      MB_OK | MB_ICONWARNING, nullptr);
        }
      });

  const CString caption = record ? FormatResText(kTextEditAcctCaption, record->Acct.GetString())
                                 : LoadResText(kTextNewAcctCaption);
  // The map holds every page object, shown or not. BuildSheetPages picks from the editor's copy by
  // the rights and the instrument.
  std::map<Page, CAlPage*> pages = {{Page::Account, &account},     {Page::Fees, &fees},
                                    {Page::Risk, &risk},           {Page::Margin, &margin},
                                    {Page::Risk3, &risk3},         {Page::OptionsRisk, &options},
                                    {Page::FuturesRisk, &futures}, {Page::Compliance, &compliance},
                                    {Page::Trainee, &trainee},     {Page::Routing, &routing},
                                    {Page::Symbols, &symbols},     {Page::Contracts, &contracts}};
  CAlAcctSheet sheet(caption, this, [&pages](Page page) {
    const auto found = pages.find(page);
    return found == pages.end() ? nullptr : found->second;
  });
  sheet.SetEmptyPageText(LoadResText(kTextSelectSubcategory));
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  const bool isNew = record == nullptr;
  // Runs when OK is pressed, while the sheet is still open and m_editor still set.
  sheet.SetOkCheck([this, &values, &sheet, &account, &symbols, &contracts, isNew] {
    // The controls, routes and rows are all stored before the check, which sees only the values.
    // The loop also covers pages that are not in the sheet at the moment.
    for (const auto& [page, object] : m_editor->pages) object->StoreControls();
    m_editor->routing->StoreRoutes();
    symbols.StoreRows();
    contracts.StoreRows();
    const AcctEdit::SCheck check = AcctEdit::CheckBeforeSend(
        values, isNew,
        [](const CString& acct) { return StationCache().FindAccount(acct) != nullptr; });
    // Only a new account that passed the check goes on to the question about the back-office
    // account.
    if (check.Failed() || !isNew) return check;
    // A back-office account another account uses is asked about, not refused.
    const CString& boAcct = values.account.boAcct;
    const auto& accounts = StationCache().GetAccounts();
    const bool shared = std::any_of(accounts.begin(), accounts.end(), [&boAcct](const auto& acct) {
      return acct.second && acct.second->BoAcct == boAcct;
    });
    if (shared &&
        XMessageBox(sheet.GetSafeHwnd(), LoadResText(kTextSharedBoAcct),
                    LoadResText(kTextRowsCaption), MB_YESNO | MB_ICONWARNING, nullptr) != IDYES) {
      // After any answer but Yes, the sheet turns to the account page and puts the cursor in the
      // field in question.
      sheet.SetActivePage(&account);
      if (CWnd* edit = account.GetDlgItem(CAlAcctPage::kBoAcctEdit)) {
        account.GotoDlgCtrl(edit);
      }
      return AcctEdit::SCheck::Quiet();
    }
    return AcctEdit::SCheck{};
  });

  // The initialisers follow the order of SEditor's members; the two risk row pointers are of one
  // type, so swapping them would compile and mix up symbols and contracts.
  SEditor editor{values, sheet, pages, rights, &routing, &account, &symbols, &contracts};
  m_editor = &editor;
  BuildSheetPages(false);
  const std::intptr_t result = windows.DoModalSheet(&sheet);
  // Cleared as soon as the modal loop ends, since the editor and what it points to die with this
  // method.
  m_editor = nullptr;
  // Answers to a copy that came too late find no sheet.
  EndCopy();
  // Nothing is sent after a cancel, or when the list's window is gone.
  if (result != IDOK || !GetSafeHwnd()) return;
  // The record is passed along with the values; for an edit it is the copy OnEditAccount took
  // before the sheet opened, so updates that arrived meanwhile do not alter it.
  const std::unique_ptr<CAcctMaintRqstMsg> request = AcctEdit::BuildRequest(values, record);
  m_frame->SendAcctMaint(*request);
}
