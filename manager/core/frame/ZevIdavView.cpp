/*
 * Keeps the account list in step with the cache and draws it. Rows hold bare pointers to totals
 * records the cache owns, and m_listed mirrors those pointers so that a duplicate is found without
 * a scan. Accounts enter through InsertRow, which applies the filter, and leave through DeleteRow.
 * Texts, colours and sums are read from the records when needed, so a changed figure shows only
 * after a repaint. At start the columns are built first, then the settings are loaded, and the
 * theme and timers are set from them. Code that reads a row's record must cope with null, which
 * ForgetAccounts leaves behind.
 */
#include "manager/core/frame/ZevIdavView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ModalCommonDialog.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr char kSection[] = "ZevIdav";
constexpr UINT kTextActiveOnly = 32834;
constexpr UINT kTextAllAccounts = 6833;
// A pause longer than this between two keys starts a new prefix in TypeAhead.
constexpr int kTypeAheadMs = 1000;
constexpr int kMinDrawnWidth = 13;
constexpr int kCellInset = 6;
constexpr int kRowBitmapWidth = 6000;
constexpr int kRowBitmapHeight = 64;

// The width a column's sample or title takes: its text and the list's frame.
int SampleWidth(CDC& dc, const CString& title, const CString& sample) {
  // The wider of the two texts counts. For example, a title of 50 pixels, a sample of 72 and a
  // frame height of 4 give 72 + 16 = 88.
  return std::max(dc.GetTextExtent(title).cx, dc.GetTextExtent(sample).cx) +
         4 * GetSystemMetrics(SM_CYFRAME);
}

}  // namespace

IMPLEMENT_DYNCREATE(CZevIdavView, CListWindowView)

BEGIN_MESSAGE_MAP(CZevIdavView, CListWindowView)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY(HDN_DIVIDERDBLCLICK, 0, OnDividerDoubleClick)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(32845, OnFilterEdit)
ON_COMMAND(32846, OnFilterRemove)
ON_COMMAND(32841, OnFilterClear)
ON_COMMAND(32842, OnFilterOpen)
ON_COMMAND(32843, OnFilterSave)
ON_COMMAND(32844, OnFilterSaveAs)
ON_COMMAND(32880, OnFilterToggle)
ON_COMMAND(CZevIdavView::kCmdSymbolLookup, OnSymbolLookup)
ON_MESSAGE(CSymLookupDlg::kCloseMessage, OnSymbolLookupClosed)
ON_WM_RBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CZevIdavView::CZevIdavView() : m_filter(this) {
  SetOffscreenLimit(CSize(kRowBitmapWidth, kRowBitmapHeight));
  // This also fills the highlight pairs, which ApplyTheme afterwards carries over from m_colors
  // instead of taking them from the new theme.
  m_colors = ThemeColors(m_settings.theme);
  m_boundColumns = std::make_unique<CBoundColumns<CItemInfo, AcctList::SCellContext>>(
      AcctList::Columns(), m_cellContext);
  // The base class gets a bare pointer; m_boundColumns keeps ownership, so it must not be reset
  // while the list is in use.
  UseColumns(m_boundColumns.get());
  // m_global stays null when there is no global object, which is why the methods below test it
  // before they reach for the main window or the cache.
  if (HasGlobal()) m_global = &TheGlobal();
}

CZevIdavView::~CZevIdavView() {
  // The registration is undone only if the main window still names this view, so that destroying
  // an old view cannot unhook another one registered since.
  if (m_global && m_global->GetMainWindow() && m_global->GetMainWindow()->GetMainList() == this) {
    m_global->GetMainWindow()->SetMainList(nullptr);
  }
}

const CString& CZevIdavView::Section() const {
  // A static string is needed because the method returns a reference that must outlive the call.
  static const CString section(kSection);
  return section;
}

CString CZevIdavView::LayoutFile() const {
  return m_global ? m_global->GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// --- Start and settings
// ---------------------------------------------------------------------------

void CZevIdavView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    frame->SetMainList(this);
    frame->ShowSessionTitle();
  }
  CreateColumns();
  // A list without a font of its own draws with the default one.
  if (CFont* font = GetListCtrl().GetFont(); font && font->GetSafeHandle()) {
    font->GetLogFont(&m_defaultFont);
  } else {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_defaultFont);
  }
  // The settings have to be loaded before the next two calls: the theme number and both timer
  // periods are read from m_settings.
  LoadSettings();
  ApplyTheme(m_settings.theme);
  SetupTimers();
}

void CZevIdavView::CreateColumns() {
  const CSettingsSection section(LayoutFile(), Section());
  // -1 marks a column without a saved width. 0 cannot serve for that, because it is a real width,
  // that of a hidden column.
  std::vector<int> widths(kDataColumns, -1);
  {
    const CString saved = section.Text("ColumnWidth");
    int start = 0;
    for (int i = 0; i < kDataColumns; ++i) {
      const CString token = saved.Tokenize(" ", start);
      // A short or missing list ends here and leaves the remaining columns at -1, to be sized
      // below.
      if (token.IsEmpty()) break;
      // A negative saved width becomes 0 and hides the column: "80 -5" gives 80 and 0, and the
      // columns after them get their starting widths from the table.
      widths[static_cast<std::size_t>(i)] = std::max(0, OrvAtoi(token.Str()));
    }
  }
  CClientDC dc(this);
  const AcctList::Table& table = AcctList::Columns();
  for (int i = 0; i < kDataColumns; ++i) {
    int& width = widths[static_cast<std::size_t>(i)];
    if (width >= 0) continue;
    // Only kWidthOfSample asks for measuring; another negative width in the table is taken as 0.
    width = table.Width(i) == AcctList::kWidthOfSample
                ? SampleWidth(dc, table.Title(i), table.Sample(i))
                : std::max(table.Width(i), 0);
  }
  // Missing entries of the saved order keep their own places.
  std::array<int, kDataColumns + 1> order{};
  // The extra last entry is the filler's index, kDataColumns. The loops below place exactly
  // kDataColumns ids, so the filler keeps the last position whatever was saved.
  for (int i = 0; i <= kDataColumns; ++i) order[static_cast<std::size_t>(i)] = i;
  const CString saved = section.Text("ColumnOrder");
  int start = 0;
  std::vector<int> given;
  for (int i = 0; i < kDataColumns; ++i) {
    const CString token = saved.Tokenize(" ", start);
    if (token.IsEmpty()) break;
    const int id = OrvAtoi(token.Str());
    // The first id that is out of range or repeated ends the reading, and the ids before it still
    // count. For example, "5 0 5 2" keeps 5 and 0, and the order becomes 5, 0, 1, 2, 3, 4, 6 and
    // so on. The order thus names each column once.
    if (id < 0 || id >= kDataColumns || std::count(given.begin(), given.end(), id)) break;
    given.push_back(id);
  }
  // The ids given take the first positions in their order; the rest keep their own order.
  std::size_t next = 0;
  for (int id : given) order[next++] = id;
  for (int id = 0; id < kDataColumns; ++id) {
    if (std::find(given.begin(), given.end(), id) == given.end() && next < order.size()) {
      order[next++] = id;
    }
  }
  BuildEveryColumn(widths, order, kFillerWidth);
  // Our header stretches its last column to the list's edge: it takes over once the filler is
  // that column, or a data column inserted last for a moment would keep the stretch.
  SetUpList(false);
  if (m_header.GetSafeHwnd()) {
    m_header.ResizeLastColumn();
    m_header.SetOwnerDrawn(true);
  }
}

UINT CZevIdavView::GetUpdatePeriodMs() const {
  // The setting counts from 1, so 4 picks kPeriods[3], 20 seconds. The default 0 and numbers out
  // of range give 2 seconds; unlike the sort timer, this one cannot be switched off by its
  // setting.
  static constexpr UINT kPeriods[] = {5000, 10000, 15000, 20000, 30000, 60000, 300000};
  return m_settings.updateInterval >= 1 && m_settings.updateInterval <= 7
             ? kPeriods[m_settings.updateInterval - 1]
             : 2000;
}

UINT CZevIdavView::GetSortPeriodMs() const {
  // This setting counts from 0, unlike the update interval: 0 means 5 seconds and 5 means 5
  // minutes. The default -1 falls outside the range and gives 0, no automatic sorting.
  static constexpr UINT kPeriods[] = {5000, 10000, 15000, 30000, 60000, 300000};
  return m_settings.sortInterval >= 0 && m_settings.sortInterval <= 5
             ? kPeriods[m_settings.sortInterval]
             : 0;
}

void CZevIdavView::SetupTimers() {
  CWnd* frame = m_global ? m_global->GetMainWindow() : nullptr;
  // The timers belong to the main window, not to this view, so nothing can be set before that
  // window exists.
  if (!frame || !frame->GetSafeHwnd()) return;
  // Both are stopped first because the sort timer is set again only for a period other than 0;
  // without this, an old one would run on after automatic sorting was switched off.
  frame->KillTimer(kUpdateTimer);
  frame->KillTimer(kSortTimer);
  if (const UINT sort = GetSortPeriodMs()) frame->SetTimer(kSortTimer, sort);
  frame->SetTimer(kUpdateTimer, GetUpdatePeriodMs());
}

void CZevIdavView::OnSortTimer() {
  // A hidden sort column has width 0, and the timer then leaves the rows in the order they have.
  if (GetListCtrl().GetColumnWidth(m_sortIndex) > 0) SortRows(m_sortIndex, m_ascending);
}

void CZevIdavView::OnUpdateTimer(bool moved) {
  // Unmoved, the rows would pass the filter and show what they show now; the texts below also
  // count the rows added or taken out since.
  if (moved) RefilterRows();
  UpdateStatusTexts();
  // The cells' texts are fetched while drawing, so changed figures need this repaint even when the
  // filter moved no row. FALSE leaves out erasing the background.
  if (moved) Invalidate(FALSE);
}

// --- Themes -------------------------------------------------------------------------------------

CZevIdavView::SColors CZevIdavView::ThemeColors(int theme) {
  // Starts with the colours for dark backgrounds, which the cases then override. A theme that sets
  // only its two row colours, such as 1 to 5, keeps these.
  SColors c{};
  c.text = RGB(255, 255, 255);
  c.up = RGB(0, 255, 0);
  c.down = RGB(255, 192, 192);
  c.grid = RGB(0, 0, 0);
  c.status2 = RGB(255, 255, 0);
  auto light = [&c] {
    c.text = RGB(0, 0, 0);
    c.up = RGB(0, 128, 0);
    c.down = RGB(255, 0, 0);
    c.grid = RGB(192, 192, 192);
    c.status2 = RGB(128, 128, 0);
  };
  // Sets only what differs from the starting colours; text, up and status2 stay as they are.
  auto dark = [&c](COLORREF alternate) {
    c.background = RGB(0, 0, 0);
    c.alternate = alternate;
    c.down = RGB(255, 96, 96);
    c.grid = RGB(64, 64, 64);
  };
  switch (theme) {
    case 1:
      c.background = RGB(35, 66, 101);
      c.alternate = RGB(58, 110, 165);
      break;
    case 2:
      c.background = RGB(0, 0, 148);
      c.alternate = RGB(0, 0, 204);
      break;
    case 3:
      c.background = RGB(131, 75, 131);
      c.alternate = RGB(88, 128, 120);
      break;
    case 4:
      c.background = RGB(101, 87, 63);
      c.alternate = RGB(150, 130, 92);
      break;
    case 5:
      c.background = RGB(33, 63, 33);
      c.alternate = RGB(58, 112, 58);
      break;
    case 6:
      c.background = RGB(0, 0, 0);
      c.alternate = RGB(0, 64, 0);
      c.grid = RGB(80, 80, 80);
      break;
    case 7:
      c.background = RGB(224, 224, 224);
      c.alternate = RGB(255, 255, 255);
      light();
      break;
    case 8:
      dark(RGB(64, 0, 0));
      break;
    case 9:
      dark(RGB(0, 0, 64));
      break;
    case 11:
      c.background = RGB(255, 255, 255);
      c.alternate = RGB(255, 255, 255);
      light();
      break;
    // Theme 10 and unknown numbers land here, with both row colours black, so the rows show no
    // stripes.
    default:
      dark(RGB(0, 0, 0));
      break;
  }
  // The highlight pairs are the same for every theme. They matter for the constructor's first
  // fill, since ApplyTheme overwrites them with the pairs in use.
  c.expWarnBack = c.pnlWarnBack = RGB(255, 255, 0);
  c.expWarnText = c.pnlWarnText = RGB(0, 0, 0);
  c.expCritBack = c.pnlCritBack = c.balCritBack = RGB(255, 0, 0);
  c.expCritText = c.pnlCritText = c.balCritText = RGB(255, 255, 255);
  return c;
}

void CZevIdavView::ApplyTheme(int theme) {
  m_settings.theme = theme;
  // The highlight pairs are settings of their own, not the theme's.
  SColors themed = ThemeColors(theme);
  for (auto member : kHiliteColors) themed.*member = m_colors.*member;
  m_colors = themed;
  // Before the window exists only the colours are stored.
  if (GetSafeHwnd()) {
    // Theme 7 gives the control a white background of its own, although its m_colors.background,
    // used for the odd rows, is grey.
    GetListCtrl().SetBkColor(theme == 7 ? RGB(255, 255, 255) : m_colors.background);
    Invalidate();
  }
}

// --- Cells
// ----------------------------------------------------------------------------------------

CString CZevIdavView::FormatMoney(double value) const {
  return FormatCurrency(value, false, m_settings.decimals);
}

CString CZevIdavView::GetCellText(const CItemInfo* row, int column) const {
  return row ? AcctList::Columns().Text(*row, column, m_cellContext) : CString();
}

double CZevIdavView::GetCellValue(const CItemInfo* row, int column) const {
  // The result 0 also stands for a null row and for a column without a filter value, so a caller
  // cannot tell these from a true zero.
  SColumnFilterCell cell;
  return row && AcctList::Columns().FilterValue(*row, column, m_cellContext, cell) ? cell.number
                                                                                   : 0;
}

COLORREF CZevIdavView::GetCellColors(const CItemInfo* row, int column, COLORREF* background) const {
  const SColors& c = m_colors;
  // The background is not written here, nor for a cell without a highlight. The caller must set it
  // to the row's colour beforehand, as DrawRow does.
  if (!row || !row->AcctRecord) return c.text;
  auto pair = [background](COLORREF text, COLORREF back) {
    if (background) *background = back;
    return text;
  };
  const bool expWarn = row->BpWarning;
  const bool expCrit = row->BpAlert;
  const bool pnlWarn = row->LossWarning;
  const bool pnlCrit = row->LossAlert;
  const bool balCrit = row->MinBalBreached;
  // Highlight type 0 colours the whole row. Exposure comes before profit and loss, and that before
  // the balance: a row with both BpAlert and LossWarning set, and both row highlights on, gets the
  // critical exposure pair in every column.
  if (m_settings.hiliteRowExp && m_settings.expHiliteType == 0) {
    if (expWarn) return pair(c.expWarnText, c.expWarnBack);
    if (expCrit) return pair(c.expCritText, c.expCritBack);
  }
  if (m_settings.hiliteRowPnl && m_settings.pnlHiliteType == 0) {
    if (pnlWarn) return pair(c.pnlWarnText, c.pnlWarnBack);
    if (pnlCrit) return pair(c.pnlCritText, c.pnlCritBack);
  }
  if (m_settings.hiliteRowBal && m_settings.balHiliteType == 0 && balCrit)
    return pair(c.balCritText, c.balCritBack);
  // Highlights of the one cell of their figure.
  if (column == AcctList::kTotalPnl && m_settings.hiliteRowPnl) {
    // Reached with a flag set only when the highlight type is not 0, since a whole-row highlight
    // has already returned above.
    if (pnlWarn) return pair(c.pnlWarnText, c.pnlWarnBack);
    if (pnlCrit) return pair(c.pnlCritText, c.pnlCritBack);
  }
  if (column == AcctList::kTotalExposure && m_settings.hiliteRowExp) {
    if (expWarn) return pair(c.expWarnText, c.expWarnBack);
    if (expCrit) return pair(c.expCritText, c.expCritBack);
  }
  if (column == AcctList::kBalance && m_settings.hiliteRowBal && balCrit) {
    return pair(c.balCritText, c.balCritBack);
  }
  // The plain text colour is preset so that it remains when the table has no colour for the cell.
  COLORREF colour = c.text;
  AcctList::Columns().Colour(*row, column, m_cellContext, colour);
  return colour;
}

// --- Sorting
// --------------------------------------------------------------------------------------

void CZevIdavView::MarkAutoSort(int column) {
  if (!m_header.GetSafeHwnd()) return;
  // The old column's mark is cleared first, so only one heading carries it.
  if (m_autoSortColumn >= 0 && m_autoSortColumn != column) {
    m_header.SetAutoSort(m_autoSortColumn, false);
  }
  // With automatic sorting off this clears the mark as well, so calling the method again for the
  // same column brings the mark in line with a changed period.
  m_header.SetAutoSort(column, GetSortPeriodMs() != 0);
  m_autoSortColumn = column;
}

void CZevIdavView::SortRows(int column, bool ascending) {
  MarkAutoSort(column);
  ShowSortMark(column, ascending);
  SortList(column, ascending);
}

// The base class sorts on a heading's click; only the mark is left to move. It is read from
// m_sortIndex, which must already name the clicked column.
void CZevIdavView::OnSortClicked() { MarkAutoSort(m_sortIndex); }

int CZevIdavView::FittingWidth(int column) {
  CListCtrl& list = GetListCtrl();
  CClientDC dc(this);
  // A new device context starts with the system font, so the list's own must be selected or the
  // measured widths would not match the list.
  CFont* old = dc.SelectObject(list.GetFont());
  int widest = dc.GetTextExtent(AcctList::Columns().Title(column)).cx;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    // A row emptied by ForgetAccounts gives null here; GetCellText turns that into an empty text
    // that adds no width.
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(i));
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(GetCellText(row, column)).cx));
  }
  if (old) dc.SelectObject(old);
  // The 12 pixels are twice kCellInset: a widest text of 58 gives a column of 70.
  return widest + 12;
}

void CZevIdavView::OnDividerDoubleClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMHEADER*>(header)->iItem;
  *result = 1;
  // The filler's index equals kDataColumns, so a double click on its divider ends here.
  if (column < 0 || column >= kDataColumns) return;
  // The header follows the new width and stretches the filler again.
  GetListCtrl().SetColumnWidth(column, FittingWidth(column));
}

// --- Rows
// -----------------------------------------------------------------------------------------

SFilterValue CZevIdavView::FilterValue(const CItemInfo* row, int column) const {
  SColumnFilterCell cell;
  if (!row || !AcctList::Columns().FilterValue(*row, column, m_cellContext, cell)) return {};
  return {cell.Text(), cell.number};
}

bool CZevIdavView::Passes(const CItemInfo* row) const {
  // The filter asks for values by column through this callback, so a value is worked out only when
  // it is asked for.
  return m_filter.Apply([this, row](int column) { return FilterValue(row, column); });
}

bool CZevIdavView::HasPosition(const CItemInfo* row) const { return !row->Positions.empty(); }

bool CZevIdavView::InsertRow(CItemInfo* row, bool checkDuplicate) {
  // A row the filter rejects is not listed at all. RefilterRows tries it again later, when its
  // figures may have changed.
  if (!row || !Passes(row)) return false;
  if (checkDuplicate && IsListed(row)) return false;
  CListCtrl& list = GetListCtrl();
  // The row goes to the end with an empty text, whatever the sort order; it reaches its sorted
  // place with the next sort.
  const int item = list.InsertItem(list.GetItemCount(), "");
  if (item < 0) return false;
  // The item data is the row's only link to its record and does not own it. It and m_listed must
  // change together, or IsListed gives wrong answers.
  list.SetItemData(item, reinterpret_cast<DWORD_PTR>(row));
  m_listed.insert(row);
  return true;
}

void CZevIdavView::DeleteRow(int item) {
  CListCtrl& list = GetListCtrl();
  // The record's pointer has to be read from the item before the item is deleted.
  m_listed.erase(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)));
  list.DeleteItem(item);
}

void CZevIdavView::ClearRows() {
  GetListCtrl().DeleteAllItems();
  m_listed.clear();
  Invalidate();
}

void CZevIdavView::OnAccountAdded(CItemInfo* row) {
  // With active-only on, a new account is left to OnFirstPosition.
  if (row && !m_settings.activeOnly) InsertRow(row, true);
}

void CZevIdavView::OnFirstPosition(CItemInfo* row) {
  // The position must already be in the account's record when this is called: a size of 1 means it
  // is the first, and later ones need no new row.
  if (row && m_settings.activeOnly && row->Positions.size() == 1) InsertRow(row, true);
}

void CZevIdavView::OnAccountDeleted(const CItemInfo* row) {
  if (!row || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  // Going from the end keeps the indexes still to be visited valid, since a deletion moves up only
  // the rows after it.
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    if (reinterpret_cast<const CItemInfo*>(list.GetItemData(item)) == row) DeleteRow(item);
  }
  // The remembered cell would otherwise keep a pointer to a record about to go.
  if (m_clickedRow == row) {
    m_clickedRow = nullptr;
    m_clickedItem = -1;
    m_clickedColumn = -1;
  }
  Invalidate(FALSE);
}

void CZevIdavView::ForgetAccounts() {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    // With the pointer cleared the row draws empty and is left out of the sums, and RefilterRows
    // removes it later.
    list.SetItemData(item, 0);
    list.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_listed.clear();
  m_clickedItem = -1;
  m_clickedColumn = -1;
  m_clickedRow = nullptr;
  Invalidate(FALSE);
}

void CZevIdavView::Rebuild() {
  ClearRows();
  if (!m_global) return;
  for (const auto& [name, holder] : m_global->Cache.Positions().GetAccountHolders()) {
    // No duplicate check is needed, as the list was emptied above.
    if (!m_settings.activeOnly || HasPosition(holder.get())) InsertRow(holder.get(), false);
  }
  SortRows(m_sortIndex, m_ascending);
}

void CZevIdavView::RefilterRows() {
  if (!m_global) return;
  CListCtrl& list = GetListCtrl();
  // The first pass takes out rows that no longer pass; the second adds accounts that are not
  // listed and now qualify. InsertRow applies the filter to those itself.
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
    // A row whose record went with the last account list has nothing left to show.
    if (!row || !Passes(row)) DeleteRow(item);
  }
  for (const auto& [name, holder] : m_global->Cache.Positions().GetAccountHolders()) {
    if (!IsListed(holder.get()) && (!m_settings.activeOnly || HasPosition(holder.get()))) {
      InsertRow(holder.get(), true);
    }
  }
}

CString CZevIdavView::GetSelectedAccount() const {
  CListCtrl& list = GetListCtrl();
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  if (!pos) return {};
  // With several rows selected, the first one's account is returned.
  const int item = list.GetNextSelectedItem(pos);
  return GetCellText(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)), 0);
}

CString CZevIdavView::GetCopyText() const { return SelectedCellsText(); }

std::array<double, 3> CZevIdavView::SumExposures() const {
  std::array<double, 3> sums{};
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
    // Only listed rows count, so the sums follow the filter and active-only.
    if (!row) continue;
    sums[0] += row->LongValue;
    sums[1] += row->ShortValue;
    sums[2] += row->GrossValue;
  }
  return sums;
}

CString CZevIdavView::ShownAccountsText() const {
  return LoadResText(m_settings.activeOnly ? kTextActiveOnly : kTextAllAccounts);
}

CString CZevIdavView::RowCountText() const {
  return FormatResText(kTextRowCount, GetListCtrl().GetItemCount());
}

void CZevIdavView::UpdateStatusTexts() {
  CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr;
  COrvStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  if (!bar) return;
  const std::array<double, 3> sums = SumExposures();
  bar->SetPaneText(2, ShownAccountsText());
  bar->SetPaneText(3, RowCountText());
  CString text;
  text.Format("Exp(L):  %s", FormatMoney(sums[0]));
  bar->SetPaneText(4, text);
  text.Format("Exp(S):  %s", FormatMoney(sums[1]));
  bar->SetPaneText(5, text);
  text.Format("Exp(Tot):  %s", FormatMoney(sums[2]));
  bar->SetPaneText(6, text);
  // The old state is kept because the next call overwrites it, and the comparison at the end needs
  // both.
  const bool alerted = frame->HasTotalExposureAlert();
  // The size of the total counts, whichever its sign, and reaching the limit is enough: with a
  // limit of 1000000, a total of -1200000 alerts. With the switch on and the limit at its default
  // 0, even a total of 0 alerts.
  frame->SetTotalExposureAlert(m_settings.hiliteExpStat &&
                               std::fabs(sums[2]) >= m_settings.maxTotalExp);
  // A changed text repaints its own pane; the alert's colours need the bar drawn again.
  if (frame->HasTotalExposureAlert() != alerted) bar->Invalidate();
}

// --- Drawing
// --------------------------------------------------------------------------------------

void CZevIdavView::OnPaintStart() {
  // The cell positions are worked out once per paint and shared by the rows that DrawRow draws.
  LayOutCells(kMinDrawnWidth);
  m_mainActive =
      m_global && m_global->GetMainWindow() ? m_global->GetMainWindow()->IsFrameActive() : true;
}

void CZevIdavView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  if (Cells().empty()) LayOutCells(kMinDrawnWidth);
  CListCtrl& list = GetListCtrl();
  const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
  // While the main window is inactive, a selected row is drawn like the others, though it stays
  // selected.
  const bool selected = m_mainActive && (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED);
  // Rows alternate by index: row 0 takes the alternate colour, row 1 the background colour.
  const COLORREF rowColor = selected ? GetSysColor(COLOR_HIGHLIGHT)
                                     : (item % 2 ? m_colors.background : m_colors.alternate);
  // The two pixels at the left edge keep the theme's background even in a selected row.
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + 2, rowRect.bottom),
                    m_colors.background);
  dc->FillSolidRect(CRect(rowRect.left + 2, rowRect.top, rowRect.right, rowRect.bottom), rowColor);
  CGridLines grid;
  for (const SCell& layout : Cells()) {
    const int column = layout.column;
    // The filler column is empty.
    if (column >= kDataColumns) continue;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    COLORREF back = rowColor;
    COLORREF fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // GetCellColors changes back only for a highlight; a selected row skips it and shows no
    // highlight colours.
    if (!selected) fore = GetCellColors(row, column, &back);
    if (back != rowColor) dc->FillSolidRect(cell, back);
    DrawCellText(*dc, cell, GetCellText(row, column), fore,
                 DrawTextFormat(AcctList::Columns().Align(column)), kCellInset);
    // The lines are collected here and drawn after the cells, so that no cell's fill covers them.
    if (m_settings.gridLines) grid.AddVertical(cell.left, cell.top, cell.bottom);
  }
  if (m_settings.gridLines) {
    // A rectangle's bottom lies just outside it, so the row's last pixel line is bottom - 1.
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_colors.grid);
  }
}

// --- Filter host
// ----------------------------------------------------------------------------------

CString CZevIdavView::GetColumnHeader(int column) const { return GetHeadingText(column); }

void CZevIdavView::SetColumnHeader(int column, const CString& text, bool filtered) {
  SetHeadingText(column, text, filtered);
}

void CZevIdavView::ShowFilterFile(const CString&) {
  // The main window's caption names the filter file with the station and the layout.
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) frame->ShowSessionTitle();
}

HWND CZevIdavView::GetDialogOwner() const {
  CFrameWnd* frame = GetParentFrame();
  return frame ? frame->GetSafeHwnd() : nullptr;
}

std::intptr_t CZevIdavView::RunFileDialog(CFileDialog& dialog) {
  return m_global ? DoModalCommon(*m_global, dialog) : dialog.DoModal();
}

// --- Input
// ----------------------------------------------------------------------------------------

void CZevIdavView::TypeAhead(char ch) {
  const std::int64_t now = GetTickCount();
  // Keys in quick succession build one prefix: "a" and then "b" 400 ms later look for "AB", while
  // a "b" after 1500 ms looks for "B" alone.
  if (m_typed.IsEmpty() || now - m_lastTypedMs > kTypeAheadMs) m_typed.Empty();
  m_lastTypedMs = now;
  m_typed += ch;
  m_typed.MakeUpper();
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    const CString name = GetCellText(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)), 0);
    if (name.Left(m_typed.GetLength()).CompareNoCase(m_typed) != 0) continue;
    // The selection is cleared only once a match is found, so a prefix without a match leaves it
    // as it was.
    for (int other = 0; other < list.GetItemCount(); ++other) {
      list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(item, FALSE);
    return;
  }
}

void CZevIdavView::OnChar(UINT ch, UINT, UINT) {
  // Only printable ASCII counts; control characters such as Backspace or those from Ctrl with a
  // letter are ignored.
  if (ch >= 0x20 && ch < 0x7F) TypeAhead(static_cast<char>(ch));
}

void CZevIdavView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (m_global && ctrl) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Shift with Tab must be tested before Tab alone, whose test below does not look at Shift and
    // would take it too.
    if ((key == VK_TAB && shift) || key == VK_LEFT) {
      m_global->FrameHub.ActivateLastWindow();
      return;
    }
    if (key == VK_TAB || key == VK_RIGHT) {
      m_global->FrameHub.ActivateFirstWindow(0, false);
      return;
    }
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
}

CString CZevIdavView::BuildDragText() const {
  return GetListCtrl().GetSelectedCount() > 0 ? GetCopyText() : CString();
}

void CZevIdavView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr;
  // The actions concern one account, so a double click with none or several rows selected does
  // nothing.
  if (!frame || GetListCtrl().GetSelectedCount() != 1) return;
  switch (m_settings.doubleClick) {
    case 1:
      // Posted rather than sent, so the command runs after this notification has returned.
      frame->PostMessage(WM_COMMAND, 32839);
      break;
    case 2:
      frame->PostMessage(WM_COMMAND, 32837);
      break;
    case 4: {
      // A futures account has no options risk to show: its positions come instead.
      const CAcctItem* acct = SelectedAccount();
      // Futures accounts get the same command as setting 1. Without an account record neither
      // branch runs.
      if (acct && acct->Instrument == 'F') {
        frame->PostMessage(WM_COMMAND, 32839);
      } else if (acct) {
        m_global->OpenOptionsRiskWindow(acct->Acct);
      }
      break;
    }
    default:
      break;
  }
}

void CZevIdavView::OnCopy() {
  // With nothing selected the clipboard keeps what it holds.
  if (GetListCtrl().GetSelectedCount() > 0) CopyToClipboard(GetCopyText());
}

void CZevIdavView::OnSelectAll() { SelectAll(); }

// These handlers only pass the command on. The filter was given this view as its host and reaches
// the headings, the rows and the chosen column through IFilterHost.
void CZevIdavView::OnFilterEdit() { m_filter.EditColumn(); }
void CZevIdavView::OnFilterRemove() { m_filter.RemoveColumn(); }
void CZevIdavView::OnFilterClear() { m_filter.Clear(); }
void CZevIdavView::OnFilterOpen() { m_filter.Open(); }
void CZevIdavView::OnFilterSave() { m_filter.Save(); }
void CZevIdavView::OnFilterSaveAs() { m_filter.SaveAs(); }
void CZevIdavView::OnFilterToggle() { m_filter.Toggle(); }
