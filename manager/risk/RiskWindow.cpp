/*
 * Provides the frame, the list view and the totals bar that risk windows are built from. The frame
 * picks a settings section by instance number, creates the bars and passes commands on; the view
 * loads its settings, builds columns, lists the rows that pass the filter and are not hidden, and
 * recomputes totals after such changes. List items hold plain row pointers as item data, so a row
 * must leave the list before it is freed, and listIndex must be renewed after items move. Frame,
 * view and bar point at each other; the view clears those links when it is destroyed.
 */
#include "manager/risk/RiskWindow.h"

#include <algorithm>
#include <array>

#include "guilib/ColumnTable.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr int kRiskCellInset = 6;
// A column this narrow shows no text; its width still moves the ones after it.
constexpr int kRiskNarrowest = 13;
constexpr int kRiskEdge = 2;
constexpr int kRiskMailPaneWidth = 15;
constexpr int kRiskCountPaneWidth = 130;
// This is both the width of the totals bar's single column and the view's offscreen drawing limit,
// so a totals line and a list row have the same room.
constexpr int kRiskBitmapWidth = 6000;
constexpr int kRiskBitmapHeight = 64;

// The header menu: the window menu's popups (the filter's leads with the clicked column's
// commands), the window's own commands, closing and exit.
constexpr SHeaderMenuEntry kRiskHeaderMenu[] = {
    HeaderPopup(0, 2613), HeaderPopup(1, 3804, true), HeaderPopup(2, 3734),
    HeaderSeparator(),    HeaderPopup(3, 2614),       HeaderWindowCommands(2615),
    HeaderSeparator(),    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

}  // namespace

// --- The totals bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRiskTotalsBar, CTotalsBar)

BOOL CRiskTotalsBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CTotalsBar::Create(parent, templateId, style, barId)) return FALSE;
  CListCtrl* list = GetList();
  list->InsertColumn(0, "", LVCFMT_LEFT, kRiskBitmapWidth);
  // The one item the totals line is drawn on.
  list->InsertItem(LVIF_TEXT, 0, "", 0, 0, 0, 0);
  return TRUE;
}

void CRiskTotalsBar::Refresh() {
  if (CListCtrl* list = GetList(); list && list->GetSafeHwnd()) list->Invalidate(FALSE);
}

// Without a view there is nothing to draw and the item is reported as not painted. Otherwise the
// line is widened to the client's right edge, so that it fills the bar even where the item ends
// earlier.
bool CRiskTotalsBar::PaintItem(CListCtrl& list, CDC& dc, int, const CRect& rect, bool) {
  if (!m_view) return false;
  CRect row(rect);
  CRect client;
  list.GetClientRect(&client);
  row.right = std::max(row.right, client.right);
  m_view->DrawTotalsRow(dc, row);
  return true;
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRiskFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CRiskFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CRiskFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CRiskFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CRiskFrame::CRiskFrame(int kind, const char* sectionName, UINT menuTemplate)
    : CBaseFrame(kind), m_sectionName(sectionName), m_menuTemplate(menuTemplate) {
  // Without the station there are no instance numbers, so the frame works on section number 0, the
  // one new windows start from.
  if (!HasGlobal()) {
    SetSection(InstanceSection(0));
    return;
  }
  const CStationWindows& windows = StationWindows();
  // The frame is listed already: it is the first when it is the only one.
  m_firstOfKind = windows.CountWindows(kind) <= 1;
  SetSection(InstanceSection(windows.GetInstanceNumber(kind)));
}

CRiskFrame::~CRiskFrame() = default;

CString CRiskFrame::InstanceSection(int number) const {
  return CBaseFrame::InstanceSection(m_sectionName, number);
}

CString CRiskFrame::LayoutFile() const {
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// The size set here is the default that TakeSavedPlace may replace. The bar switches are only
// remembered at this point, as the window does not exist yet; OnCreate applies them.
BOOL CRiskFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = 640;
  cs.cy = 320;
  const CString file = LayoutFile();
  TakeSavedPlace(cs, file, GetSection(), m_firstOfKind);
  const SControlBars bars = ReadControlBars(file, GetSection());
  m_showTitle = bars.title;
  m_showMenu = bars.menu;
  m_showStatus = bars.status;
  return CBaseFrame::PreCreateWindow(cs);
}

// Each -1 makes the window's creation fail. A bar is moved into its member after it has been
// created, so the members never hold one whose creation failed.
int CRiskFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0, 0, 0};
  status->SetIndicators(panes, 3);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kCountPane, 0, SBPS_NORMAL, kRiskCountPaneWidth);
  status->SetPaneInfo(kMailPane, 0, SBPS_NOBORDERS, kRiskMailPaneWidth);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  auto totals = std::make_unique<CRiskTotalsBar>();
  if (!totals->Create(this, CRiskTotalsBar::kTemplate, CBRS_TOP, CRiskTotalsBar::kBarId)) {
    return -1;
  }
  m_totalsBar = std::move(totals);
  // The bar stays hidden until the view applies its look, which calls PlaceTotalsBar with the
  // stored position.
  m_totalsBar->ShowWindow(SW_HIDE);
  ReadFrameKeys(*this, LayoutFile(), GetSection());
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

// Null before OnCreate has made the bar and also once its window is gone, so callers have to test
// the result. GetTotalsBar works the same way.
COrvStatusBar* CRiskFrame::GetStatusBar() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

CRiskTotalsBar* CRiskFrame::GetTotalsBar() const {
  return m_totalsBar && m_totalsBar->GetSafeHwnd() ? m_totalsBar.get() : nullptr;
}

void CRiskFrame::SetCountText(const CString& text) {
  if (COrvStatusBar* status = GetStatusBar()) status->SetPaneText(kCountPane, text);
}

// Position 0 docks the bar at the top, 1 at the bottom, and another value hides it. The view is
// handed over in each case, so the bar can paint as soon as it is shown.
void CRiskFrame::PlaceTotalsBar(int position) {
  CRiskTotalsBar* bar = GetTotalsBar();
  if (!bar) return;
  bar->SetView(m_view);
  if (position == 0 || position == 1) {
    // The old alignment and border bits are cleared first; otherwise a bar moved from top to
    // bottom would carry both.
    bar->SetBarStyle((bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) |
                     (position == 0 ? CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM
                                    : CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
    bar->ShowWindow(SW_SHOW);
  } else {
    bar->ShowWindow(SW_HIDE);
  }
  // Needed after hiding as well, so that the list gets the bar's space back.
  RecalcLayout();
}

void CRiskFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (OpenMailAt(point)) return;
  CBaseFrame::OnLButtonDblClk(flags, point);
}

void CRiskFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // The selection is highlighted only while the window is active.
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
}

void CRiskFrame::ShowTitleWithFile(const CString& fileName) {
  SetWindowTitle(CReportListView::TitleWithFile(m_baseTitle, fileName));
}

void CRiskFrame::ShowUserTitle(UINT text) {
  CString title = LoadResText(text);
  if (HasGlobal() && !StationSession().GetUserId().IsEmpty())
    title += " - " + StationSession().GetUserId();
  // The base title has to be set first, since ShowTitleWithFile builds the caption from it.
  SetBaseTitle(title);
  ShowTitleWithFile(CString());
}

// The instance label is added here, at the last step, so callers pass titles without it and it
// survives a change of title.
void CRiskFrame::SetWindowTitle(const CString& text) {
  CBaseFrame::SetWindowTitle(WithInstanceLabel(text));
}

// Escape does one thing at a time: it cancels a running gesture in the view, and only if there was
// none can it end link mode. Keys that activate a window come before both.
BOOL CRiskFrame::PreTranslateMessage(MSG* msg) {
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_view && m_view->CancelGesture()) {
    return TRUE;
  }
  if (EndLinkModeByEscape(msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

BOOL CRiskFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The list's header sends its mouse events to the list's owner, this frame.
  if (m_view && m_view->TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

HWND CRiskFrame::HotKeyTarget() {
  return m_view && m_view->GetSafeHwnd() ? m_view->GetSafeHwnd() : CBaseFrame::HotKeyTarget();
}

void CRiskFrame::OnToggleMenu() { ToggleMenuBar(m_menuTemplate); }

void CRiskFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// Writes the frame's and the view's state to the given section, which need not be the frame's own:
// callers also pass section number 0, the template for new windows.
void CRiskFrame::WriteSettings(const CString& section) {
  const CString file = LayoutFile();
  const CSettingsSection settings(file, section);
  // Title bar, menu, an unused place, status bar.
  CString bars;
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              GetStatusBar() && GetStatusBar()->IsWindowVisible() ? 1 : 0);
  settings.SetText("ControlBars", bars);
  // A minimized or maximized window keeps the position stored earlier, so it can come back at its
  // last normal place.
  if (!IsIconic() && !IsZoomed()) WriteWindowPos(*this, file, section, InstanceSection(0));
  // Frame keys belong to one window and are kept out of the template.
  if (!settings.IsTemplate()) WriteFrameKeys(*this, file, section);
  if (m_view) m_view->SaveSettings(settings);
}

// The section is changed first, because both the name lookup below and later saves go by
// GetSection. Filter files are dealt with before WriteSettings, which records the filter's path.
void CRiskFrame::SaveInstance(int number) {
  SetSection(InstanceSection(number));
  if (m_view) m_view->SaveFilesIfModified(false);
  WriteSettings(GetSection());
  // The first window's settings are what a new window starts from.
  if (number == 1) WriteSettings(InstanceSection(0));
}

// The interval is an index into the timer table: 2 chooses kTimer15s, 5 chooses kTimer300s. A
// value outside 0 to 5 stops the periodic sort, and a valid one also sorts at once without waiting
// for the first tick.
void CRiskFrame::SetSortInterval(int interval) {
  static constexpr DWORD kResortHooks[] = {kTimer5s,  kTimer10s, kTimer15s,
                                           kTimer30s, kTimer60s, kTimer300s};
  if (interval < 0 || interval > 5) {
    SetPeriodicFlags(0);
    return;
  }
  SetPeriodicFlags(kResortHooks[interval]);
  Resort();
}

void CRiskFrame::Resort() {
  if (m_view) m_view->ResortNow();
}

// Saves without touching the filter files. The first instance updates the template too, as
// SaveInstance does.
void CRiskFrame::SaveOwnSettings() {
  WriteSettings(GetSection());
  if (GetSection() == InstanceSection(1)) WriteSettings(InstanceSection(0));
}

void CRiskFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (m_view) m_view->SaveFilesIfModified(true);
  WriteSettings(InstanceSection(0));
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRiskListView, CListWindowView)

BEGIN_MESSAGE_MAP(CRiskListView, CListWindowView)
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAnyRow)
ON_COMMAND(CRiskListView::kCmdMoveUp, OnMoveUp)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdMoveUp, OnUpdateMoveUp)
ON_COMMAND(CRiskListView::kCmdMoveDown, OnMoveDown)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdMoveDown, OnUpdateMoveDown)
ON_COMMAND(CRiskListView::kCmdInsertBlank, OnInsertBlank)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdInsertBlank, OnUpdateInsertBlank)
ON_COMMAND(CRiskListView::kCmdDeleteBlank, OnDeleteBlank)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdDeleteBlank, OnUpdateDeleteBlank)
ON_COMMAND(CRiskListView::kCmdHideRows, OnHideRows)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdHideRows, OnUpdateHideRows)
ON_COMMAND(CRiskListView::kCmdShowHidden, OnShowHidden)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdShowHidden, OnUpdateShowHidden)
ON_COMMAND(CRiskListView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CListWindowView::kCmdFilterColumn, OnFilterColumn)
ON_UPDATE_COMMAND_UI(CListWindowView::kCmdFilterColumn, OnUpdateFilterColumn)
ON_COMMAND(CListWindowView::kCmdClearColumnFilter, OnClearColumnFilter)
ON_UPDATE_COMMAND_UI(CListWindowView::kCmdClearColumnFilter, OnUpdateClearColumnFilter)
ON_COMMAND(CRiskListView::kCmdFilterClearAll, OnFilterClearAll)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdFilterClearAll, OnUpdateFilterClearAll)
ON_COMMAND(CRiskListView::kCmdFilterOpen, OnFilterOpen)
ON_COMMAND(CRiskListView::kCmdFilterSave, OnFilterSave)
ON_COMMAND(CRiskListView::kCmdFilterSaveAs, OnFilterSaveAs)
ON_COMMAND(CRiskListView::kCmdFilterToggle, OnFilterToggle)
ON_COMMAND(CRiskListView::kCmdFilterByCell, OnFilterByCell)
ON_UPDATE_COMMAND_UI(CRiskListView::kCmdFilterByCell, OnUpdateFilterByCell)
END_MESSAGE_MAP()

CRiskListView::CRiskListView(int columnCount, int shownByDefault)
    : m_columnCount(columnCount), m_shownByDefault(shownByDefault) {}

CRiskListView::~CRiskListView() = default;

// The order matters: the frame gives the settings section, the settings give the widths, the
// widths build the columns, the look needs the columns, and the filter comes last because loading
// it writes on the headings and lists the rows again.
void CRiskListView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  // Stays null under a parent of another type. The view then skips the stored settings, and later
  // uses of the frame are guarded for this.
  m_frame = dynamic_cast<CRiskFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetRiskView(this);
  SetUpList(false);
  SetOffscreenLimit(CSize(kRiskBitmapWidth, kRiskBitmapHeight));
  bool storedWidths = false;
  if (m_frame) {
    const CSettingsSection section(m_frame->LayoutFile(), m_frame->GetSection());
    LoadSettings(section);
    storedWidths = section.Has("TraderWidths");
  }
  // A window without widths of its own shows its columns' titles whole (with the sort mark).
  if (!storedWidths) {
    for (int id = 0; id < m_columnCount; ++id) {
      int& width = m_layout.widths[static_cast<std::size_t>(id)];
      if (width > 0 && GetColumns()) {
        // The 28 pixels are room beyond the title's text: a title 50 pixels wide gives at least
        // 78. Columns of width 0 are skipped above and stay hidden.
        width = std::max(width, GetListCtrl().GetStringWidth(GetColumns()->Title(id)) + 28);
      }
    }
  }
  BuildColumns();
  // Passes the view's own look and sums back in, to put the loaded values on the list and the bar.
  // The empty `shown` list leaves the column widths alone.
  ApplyLook(m_look, m_layout.summed, std::vector<bool>());
  // LoadSettings fills this path only when the filter is to be restored.
  if (!m_startupFilter.IsEmpty()) m_filter.LoadFile(m_startupFilter);
}

// Runs while the frame still exists, which is needed for the layout file and section names. The
// links are cut before the base class handles the message, and m_frame is cleared so that nothing
// later reaches the frame through it.
void CRiskListView::OnDestroy() {
  if (m_frame) {
    for (const CString& section : LastFilterSections()) {
      CSettingsSection(m_frame->LayoutFile(), section)
          .SetText("LastFilter", m_filter.GetLastPath());
    }
    // The frame and its totals bar outlive the view for a moment: they stop asking it.
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar()) bar->SetView(nullptr);
    m_frame->SetRiskView(nullptr);
    m_frame = nullptr;
  }
  CListWindowView::OnDestroy();
}

// The number one past the last column id stands for the filler, which is placed after the ordered
// columns with its own width.
void CRiskListView::BuildColumns() {
  std::vector<int> order(m_layout.order);
  order.push_back(m_columnCount);
  BuildEveryColumn(m_layout.widths, order, kFillerWidth);
}

// Copies the order and widths the user has made with the header back into m_layout, so that they
// can be saved.
void CRiskListView::CaptureColumns() {
  if (!GetSafeHwnd() || !AreColumnsBuilt()) return;
  CListCtrl& list = GetListCtrl();
  const int count = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetItemCount() : 0;
  // The header must hold the columns plus the filler. With another count the layout is left as it
  // was, so half-built columns cannot overwrite it.
  if (count != m_columnCount + 1) return;
  std::vector<int> order(static_cast<std::size_t>(count));
  list.GetColumnOrderArray(order.data(), count);
  m_layout.order.clear();
  for (const int index : order) {
    const int id = ColumnIdAt(index);
    if (id >= 0) m_layout.order.push_back(id);
  }
  for (int id = 0; id < m_columnCount; ++id) {
    m_layout.widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(ColumnIndexOf(id));
  }
}

int CRiskListView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// The item data is the row pointer stored when the item was inserted. It is not owned here and
// goes stale if the row is freed while still listed.
SRiskRow* CRiskListView::RowAt(int item) const {
  // An item the list does not have gives no data.
  if (item < 0) return nullptr;
  return reinterpret_cast<SRiskRow*>(GetListCtrl().GetItemData(item));
}

int CRiskListView::SelectedCount() const {
  return static_cast<int>(GetListCtrl().GetSelectedCount());
}

// Gives -1 for no selection and for several selected rows alike, which RowAt turns into a null
// row.
int CRiskListView::SingleSelection() const {
  if (SelectedCount() != 1) return -1;
  return GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
}

bool CRiskListView::IsFrameActive() const {
  return m_frame && m_frame->GetSafeHwnd() && CWnd::GetActiveWindow() == m_frame;
}

// ---- Rows

bool CRiskListView::InsertRow(SRiskRow& row) {
  const bool passes = PassesFilter(row);
  // Set after the filter has been asked, since the filter writes the same flag without knowing
  // about hidden rows.
  row.shown = passes && !row.hidden;
  if (!row.shown) return false;
  CListCtrl& list = GetListCtrl();
  const int item = list.GetItemCount();
  // The item gets no text of its own: LPSTR_TEXTCALLBACK makes the list ask for it when needed, so
  // a changed value needs a repaint and no update of the item.
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, item, LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(&row));
  // The row goes to the end, so the listIndex of the rows above it stays right. Sorting is left to
  // the caller.
  row.listIndex = item;
  return true;
}

// Takes one item off the list and clears the row's listing state. Rows below it keep their old
// listIndex, so the caller has to renumber once it has finished deleting.
void CRiskListView::DeleteItem(int item) {
  SRiskRow* row = RowAt(item);
  // Must come first: a blank row is freed at the end of this method, and other holders have to
  // drop the pointer before that.
  if (row && row->IsBlank()) ForgetRow(row);
  GetListCtrl().DeleteItem(item);
  if (!row) return;
  row->shown = false;
  row->listIndex = -1;
  if (row->IsBlank()) {
    // m_blankRows owns the blank row, so this frees it and `row` may not be used afterwards. A
    // data row stays in existence and can be listed again.
    std::erase_if(m_blankRows, [row](const auto& blank) { return blank.get() == row; });
  }
}

// Empties the list and fills it again from m_rows, applying filter and hidden flags afresh. Blank
// rows are freed on the way and do not come back, because they are not in m_rows.
void CRiskListView::Relist() {
  if (!GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  list.SetRedraw(FALSE);
  // Runs from the end, since deleting an item shifts the ones after it.
  for (int item = list.GetItemCount() - 1; item >= 0; --item) DeleteItem(item);
  for (const auto& row : m_rows) InsertRow(*row);
  list.SetRedraw(TRUE);
  // InsertRow appended the rows in m_rows order, so a chosen sort has to be applied again. Without
  // one that order stands.
  if (m_sortIndex >= 0) {
    SortList(m_sortIndex, m_ascending);
  } else {
    RenumberRows();
  }
  RecalcTotals();
  Redraw();
}

void CRiskListView::RenumberRows() {
  for (int item = 0; item < GetItemCount(); ++item) {
    if (SRiskRow* row = RowAt(item)) row->listIndex = item;
  }
}

void CRiskListView::ResortNow() {
  if (!GetSafeHwnd() || m_sortIndex < 0) return;
  SortList(m_sortIndex, m_ascending);
}

// Leaves the remaining rows' listIndex as it was; a caller that goes on using the indexes has to
// renumber.
void CRiskListView::RemoveBlankRows() {
  if (m_blankRows.empty()) return;
  for (int item = GetItemCount() - 1; item >= 0; --item) {
    if (const SRiskRow* row = RowAt(item); row && row->IsBlank()) DeleteItem(item);
  }
}

// `to` is the gap to drop into, counted before the row is taken out, so the item count itself is
// allowed and means the end. Moving item 2 to gap 5 inserts at 4, because the removal shifts the
// later items up by one.
void CRiskListView::MoveRow(int item, int to) {
  CListCtrl& list = GetListCtrl();
  SRiskRow* row = RowAt(item);
  if (!row || to < 0 || to > list.GetItemCount() || to == item) return;
  // Calls the list control directly. The view's own DeleteItem would free a blank row that is
  // about to be inserted again.
  list.DeleteItem(item);
  const int at = to > item ? to - 1 : to;
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, at, LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(row));
  // The item is a new one and has no state, so selection and focus are set again and repeated
  // moves keep working on the same row.
  list.SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(at);
  row->shown = true;
  RenumberRows();
  Invalidate(FALSE);
}

void CRiskListView::MoveSelectedUp() {
  const int item = SingleSelection();
  if (item <= 0) return;
  MoveRow(item, item - 1);
  OnRowsRearranged();
}

void CRiskListView::MoveSelectedDown() {
  const int item = SingleSelection();
  if (item < 0 || item + 1 >= GetItemCount()) return;
  // The gap below the next row is two further on: item 3 goes to gap 5 and ends at index 4.
  MoveRow(item, item + 2);
  OnRowsRearranged();
}

void CRiskListView::InsertBlankRow(bool anywhere) {
  const int item = SingleSelection();
  const SRiskRow* selected = RowAt(item);
  // A blank row goes above a single selected data row. The first row is refused unless `anywhere`
  // is set, as the Insert key does.
  if (!selected || !selected->HasData() || (item == 0 && !anywhere)) return;
  std::unique_ptr<SRiskRow> blank = MakeBlankRow();
  // The plain pointer is taken before ownership moves to m_blankRows, as the list item needs it as
  // data.
  SRiskRow* row = blank.get();
  m_blankRows.push_back(std::move(blank));
  GetListCtrl().InsertItem(LVIF_TEXT | LVIF_PARAM, item, LPSTR_TEXTCALLBACK, 0, 0, 0,
                           reinterpret_cast<LPARAM>(row));
  row->shown = true;
  RenumberRows();
  Invalidate(FALSE);
}

void CRiskListView::DeleteBlankRow() {
  const int item = SingleSelection();
  const SRiskRow* row = RowAt(item);
  if (!row || !row->IsBlank()) return;
  DeleteItem(item);
  RenumberRows();
  Invalidate(FALSE);
  OnRowsRearranged();
}

// Data rows are remembered in m_hidden for ShowHiddenRows, while selected blank rows are simply
// deleted. The row is looked at before DeleteItem, which frees a blank one.
void CRiskListView::HideSelectedRows() {
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    if ((list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    SRiskRow* row = RowAt(item);
    if (row && !row->IsBlank() && row->HasData() && !row->hidden) {
      row->hidden = true;
      m_hidden.push_back(row);
    }
    DeleteItem(item);
  }
  RenumberRows();
  RecalcTotals();
  Redraw();
}

void CRiskListView::ShowHiddenRows() {
  for (SRiskRow* row : m_hidden) {
    // Cleared first, or InsertRow would refuse the row. The filter still applies, so a row that no
    // longer passes stays off the list although it is not hidden any more.
    row->hidden = false;
    InsertRow(*row);
  }
  m_hidden.clear();
  if (m_sortIndex >= 0) {
    SortList(m_sortIndex, m_ascending);
  } else {
    RenumberRows();
  }
  RecalcTotals();
  Redraw();
}

// ---- Totals and paint

void CRiskListView::RecalcTotals() {
  ResetTotals();
  // The listed rows are the shown ones (blank rows add nothing): no need to ask the list.
  for (const auto& row : m_rows) {
    // The shown flag must be up to date here, so callers list, hide or delete rows before they
    // recompute.
    if (row->shown && row->HasData()) AddRowToTotals(*row);
  }
  AddUnlistedToTotals();
  if (m_frame) {
    // An empty text clears the pane when the count is switched off.
    m_frame->SetCountText(m_look.totalStatus ? CountText() : CString());
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar()) bar->Refresh();
  }
}

void CRiskListView::Redraw() {
  if (!GetSafeHwnd()) return;
  Invalidate(FALSE);
  if (m_frame) {
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar()) bar->Refresh();
  }
}

void CRiskListView::OnPaintStart() {
  LayOutCells(kRiskNarrowest);
  // The totals line follows the columns as they are painted now.
  if (m_frame) {
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar()) bar->Refresh();
  }
}

// Draws one line cell by cell, with text and colour supplied by the caller. The background goes
// first, then the texts, then the grid and the drop mark, so that the lines lie on top.
void CRiskListView::DrawRowCells(CDC& dc, const CRect& rect, COLORREF back, const SRiskRow& row,
                                 const std::function<CString(int id)>& textOf,
                                 const std::function<COLORREF(int id)>& colourOf) {
  dc.FillSolidRect(rect, back);
  dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + kRiskEdge, rect.bottom),
                   m_look.colours.first);
  dc.SetBkMode(TRANSPARENT);
  CFont* font = GetListCtrl().GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CGridLines grid;
  // Normally OnPaintStart has laid out the cells. A line drawn before that lays them out here.
  if (Cells().empty()) LayOutCells(kRiskNarrowest);
  for (const SCell& layout : Cells()) {
    const CRect cell(rect.left + layout.left, rect.top, rect.left + layout.left + layout.width,
                     rect.bottom);
    // Added before the id test, so a column without an id still gets its grid line.
    grid.AddVertical(cell.left, cell.top, cell.bottom);
    const int id = ColumnIdAt(layout.column);
    if (id < 0 || id >= m_columnCount) continue;
    const CString text = textOf(id);
    if (text.IsEmpty()) continue;
    UINT align = GetColumns() ? DrawTextFormat(GetColumns()->Align(id)) : DT_LEFT;
    // A number wider than its column shows its start.
    if (align == DT_RIGHT && dc.GetTextExtent(text).cx > cell.Width() - 2 * kRiskCellInset) {
      // With an inset of 6 on each side a 60 pixel column has 48 for text, so a text of 50 is
      // drawn from the left.
      align = DT_LEFT;
    }
    DrawCellText(dc, cell, text, colourOf(id), align, kRiskCellInset);
  }
  if (m_look.gridLines) {
    grid.AddVertical(rect.left, rect.top, rect.bottom);
    grid.AddHorizontal(rect.left, rect.right, rect.bottom - 1);
    grid.Draw(dc, m_look.colours.grid);
  }
  if (row.dropTarget) {
    // The text colour with its blue turned over stands out on either row colour.
    const int y = row.dropAfter ? rect.bottom - 1 : rect.top;
    // In a COLORREF the blue part is the high byte, so black text gives 0xFF0000, a pure blue line
    // one pixel high. It lies on the bottom edge when the drop goes after the row, else on the top
    // edge.
    dc.FillSolidRect(CRect(rect.left + kRiskEdge, y, rect.right, y + 1),
                     m_look.colours.text ^ 0xFF0000);
  }
  // The list's font must not stay selected in a context this method does not own.
  if (old) dc.SelectObject(old);
}

// Builds tab-separated lines in the order titles, totals, selected rows; the first two depend on
// the view's settings. Columns of width 0 are left out, and texts come in the layout's column
// order.
CString CRiskListView::CopyText() const {
  CListCtrl& list = GetListCtrl();
  const auto line = [&](const std::function<CString(int id)>& textOf) {
    CString text;
    for (std::size_t position = 0; position < m_layout.order.size(); ++position) {
      const int id = m_layout.order[position];
      if (list.GetColumnWidth(ColumnIndexOf(id)) <= 0) continue;
      if (position > 0) text += "\t";
      text += textOf(id);
    }
    return text;
  };
  CString text;
  const auto append = [&text](const CString& next) {
    // The break goes in front of the next line, so the text does not end with one.
    if (!text.IsEmpty()) text += "\r\n";
    text += next;
  };
  if (CopiesTitles()) {
    append(line([this](int id) { return GetColumns() ? GetColumns()->Title(id) : CString(); }));
  }
  if (m_look.totalRowPos >= 0) append(line([this](int id) { return TotalCellText(id); }));
  for (int item = 0; item < list.GetItemCount(); ++item) {
    if ((list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    append(line([&](int id) { return CellText(item, ColumnIndexOf(id)); }));
  }
  return text;
}

// This count has to agree with what PrintLeadLines prints, which is one totals line.
int CRiskListView::PrintedLeadLines() const { return m_look.totalRowPos >= 0 ? 1 : 0; }

void CRiskListView::PrintLeadLines(CRowPrinter& printer) {
  printer.NextLine([this](int index) {
    const int id = ColumnIdAt(index);
    return id >= 0 ? TotalCellText(id) : CString();
  });
}

CWnd* CRiskListView::HeaderWindow() const { return m_frame; }

SHeaderMenu CRiskListView::HeaderMenu() const {
  return {kRiskHeaderMenu, m_frame ? m_frame->MenuTemplate() : 0U};
}

// Falls back from the main window's title to the user id when there is no such window or its title
// is empty. Without the station the result is empty.
CString CRiskListView::PrintedUser() const {
  if (!HasGlobal()) return {};
  // The station as its main window names it.
  if (const HWND main = StationWindows().GetMainWnd(); main && ::IsWindow(main)) {
    CString title;
    CWnd::FromHandle(main)->GetWindowText(title);
    if (!title.IsEmpty()) return title;
  }
  return StationSession().GetUserId();
}

void CRiskListView::DrawTotalsRow(CDC& dc, const CRect& rect) {
  CRect row = rect;
  // The totals line scrolls sideways with the list.
  row.OffsetRect(-GetListCtrl().GetScrollPos(SB_HORZ), 0);
  row.right = std::max(row.right, rect.right);
  PaintTotalsRow(dc, row);
}

void CRiskListView::OnUpdateOneDataRow(CCmdUI* cmd) {
  const SRiskRow* row = RowAt(SingleSelection());
  cmd->Enable(row && row->HasData());
}

void CRiskListView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenRowWindow();
}

void CRiskListView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // Recorded before the menu opens, because the filter-by-cell item is enabled and carried out by
  // the clicked row and column. A click outside the rows gives item -1.
  SetClickedCell(click->iItem, ColumnIdAt(click->iSubItem));
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(RowMenu())) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CPoint screen = click->ptAction;
  // The click position is in the list's client coordinates, while the menu wants screen ones.
  GetListCtrl().ClientToScreen(&screen);
  // The frame is the menu's owner, so the chosen command and the item updates are routed through
  // it.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

BOOL CRiskListView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CListWindowView::OnCommand(wParam, lParam);
}

BOOL CRiskListView::PreTranslateMessage(MSG* msg) {
  // Handles only keys sent to the list itself, so that a child window with the focus keeps its own
  // Enter, Insert and Delete.
  if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd()) {
    if (msg->wParam == VK_RETURN) {
      OpenRowWindow();
      return TRUE;
    }
    if (msg->wParam == VK_INSERT) {
      InsertBlankRow(true);
      return TRUE;
    }
    if (msg->wParam == VK_DELETE) {
      DeleteBlankRow();
      return TRUE;
    }
    // As the menu's copy item says.
    if (msg->wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      OnCopy();
      return TRUE;
    }
  }
  return CListWindowView::PreTranslateMessage(msg);
}

void CRiskListView::OnCopy() {
  if (SelectedCount() > 0) CopyToClipboard(CopyText());
}

void CRiskListView::OnUpdateCopy(CCmdUI* cmd) { cmd->Enable(SelectedCount() > 0); }

void CRiskListView::OnSelectAll() {
  SelectAll();
  Invalidate(FALSE);
}

void CRiskListView::OnUpdateAnyRow(CCmdUI* cmd) { cmd->Enable(GetItemCount() > 0); }

void CRiskListView::OnUpdateMoveUp(CCmdUI* cmd) { cmd->Enable(SingleSelection() > 0); }

void CRiskListView::OnUpdateMoveDown(CCmdUI* cmd) {
  const int item = SingleSelection();
  cmd->Enable(item >= 0 && item + 1 < GetItemCount());
}

void CRiskListView::OnUpdateInsertBlank(CCmdUI* cmd) {
  const int item = SingleSelection();
  const SRiskRow* row = RowAt(item);
  // Stricter than the Insert key: the menu command is not offered on the first row, where the key
  // does insert.
  cmd->Enable(item > 0 && row && row->HasData());
}

void CRiskListView::OnUpdateDeleteBlank(CCmdUI* cmd) {
  const SRiskRow* row = RowAt(SingleSelection());
  cmd->Enable(row && row->IsBlank());
}

void CRiskListView::OnUpdateHideRows(CCmdUI* cmd) { cmd->Enable(SelectedCount() > 0); }

void CRiskListView::OnUpdateShowHidden(CCmdUI* cmd) { cmd->Enable(!m_hidden.empty()); }

void CRiskListView::OnToOrderWindow() {
  if (HasGlobal() && m_frame) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

// ---- The filter

std::intptr_t CRiskListView::RunFilterDialog(CDialog& dialog) {
  return HasGlobal() ? StationWindows().DoModal(&dialog, false) : dialog.DoModal();
}

void CRiskListView::ShowFilterFile(const CString& fileName) {
  if (m_frame) m_frame->ShowTitleWithFile(fileName);
}

// Puts the clicked cell's value into the column's condition. For a number column the condition
// becomes "equal to this number"; for other kinds the text is added to the values of an existing
// condition.
void CRiskListView::FilterByCellValue() {
  int item = -1;
  // The row is remembered by pointer and looked up again, since a sort may have moved it after the
  // click. If it has left the list, `item` stays -1 and nothing happens.
  for (int i = 0; m_clickedRow && i < GetItemCount(); ++i) {
    if (RowAt(i) == m_clickedRow) item = i;
  }
  const SRiskRow* row = RowAt(item);
  const int id = m_clickedColumn;
  const int kind = FilterKind(id);
  if (!row || kind == 0) return;
  const CString text = CellText(item, ColumnIndexOf(id));
  if (text.IsEmpty()) return;
  CFilterItem condition;
  if (const CFilterItem* existing = m_filter.GetCondition(id)) condition = *existing;
  condition.m_kind = kind;
  condition.m_text = text;
  if (kind == CFilterItem::kNumber) {
    SColumnFilterCell cell;
    if (FilterCell(*row, id, cell)) condition.m_number = cell.number;
    condition.m_operator = CFilterItem::kEqual;
  } else {
    condition.AddValue(text);
  }
  m_filter.PutCondition(id, condition);
}

void CRiskListView::OnUpdateFilterColumn(CCmdUI* cmd) {
  cmd->Enable(FilterKind(m_pressedColumn) != 0);
}

void CRiskListView::OnUpdateClearColumnFilter(CCmdUI* cmd) {
  // Both tests are needed, as conditions can be held for ids that are not columns of this window.
  cmd->Enable(FilterKind(m_pressedColumn) != 0 && m_filter.GetCondition(m_pressedColumn));
}

void CRiskListView::OnUpdateFilterClearAll(CCmdUI* cmd) { cmd->Enable(m_filter.HasConditions()); }

void CRiskListView::OnUpdateFilterByCell(CCmdUI* cmd) {
  cmd->Enable(m_clickedRow != nullptr && m_clickedColumn >= 0);
}

// ---- Settings

void CRiskListView::LoadSettings(const CSettingsSection& section) {
  m_layout = ReadRiskLayout(section, m_columnCount, m_shownByDefault, kDefaultWidth);
  m_look.theme = section.Int("Theme", kRiskDefaultTheme);
  const SRiskColours defaults;
  SRiskColours& colours = m_look.colours;
  const std::array<COLORREF*, 9> fields = RiskColourFields(colours);
  // The cast is there because RiskColourFields takes a changeable struct; the defaults are only
  // read through these pointers.
  const std::array<COLORREF*, 9> fallbacks = RiskColourFields(const_cast<SRiskColours&>(defaults));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    *fields[i] = section.Colour(kRiskColourKeys[i], *fallbacks[i]);
  }
  m_look.gridLines = section.Switch("GridLines", false);
  m_look.totalRowPos = section.Int("TotalRowPos", -1);
  m_look.totalStatus = section.Switch("TotalStatus", true);
  m_look.incHidden = section.Switch("IncHidden", false);
  m_look.restoreFilter = section.Switch("RestoreFilter", false);
  m_filter.SetLastPath(section.Text("LastFilter"));
  // Only the path is kept here. The columns do not exist yet, so OnInitialUpdate loads the file
  // after building them.
  m_startupFilter = m_look.restoreFilter ? section.Text("StartupFilter") : CString();
  LOGFONT font{};
  if (section.Font(font, nullptr)) UseListFont(font);
  LoadWindowSettings(section);
}

void CRiskListView::SaveSettings(const CSettingsSection& section) {
  // Must precede WriteRiskLayout, or widths and order changed by the user since the last capture
  // would be lost.
  CaptureColumns();
  WriteRiskLayout(section, m_layout);
  section.SetInt("Theme", m_look.theme);
  SRiskColours colours = m_look.colours;
  const std::array<COLORREF*, 9> fields = RiskColourFields(colours);
  for (std::size_t i = 0; i < fields.size(); ++i) section.SetColour(kRiskColourKeys[i], *fields[i]);
  section.SetSwitch("GridLines", m_look.gridLines);
  section.SetInt("TotalRowPos", m_look.totalRowPos);
  section.SetSwitch("TotalStatus", m_look.totalStatus);
  section.SetSwitch("IncHidden", m_look.incHidden);
  section.SetSwitch("RestoreFilter", m_look.restoreFilter);
  // An empty path is written when restoring is off, so an older path does not stay in the section.
  section.SetText("StartupFilter", m_look.restoreFilter ? m_filter.GetPath() : CString());
  if (CFont* font = GetListCtrl().GetFont()) {
    LOGFONT logFont{};
    if (font->GetLogFont(&logFont)) section.SetFont(logFont, nullptr);
  }
  SaveWindowSettings(section);
}

// Makes the given settings the view's own and carries them to the columns, the list's background
// and the totals bar. Totals are recomputed at the end, since the summed columns may have changed.
void CRiskListView::ApplyLook(const SRiskLook& look, std::span<const int> summed,
                              const std::vector<bool>& shown) {
  // Either may be the view's own.
  std::vector<int> sums(summed.begin(), summed.end());
  m_look = SRiskLook(look);
  // Moved in from the copy made above. Assigning straight from `summed` would read the vector
  // while overwriting it when the span views this same member.
  m_layout.summed = std::move(sums);
  CListCtrl& list = GetListCtrl();
  for (std::size_t id = 0; id < shown.size() && static_cast<int>(id) < m_columnCount; ++id) {
    const int index = ColumnIndexOf(static_cast<int>(id));
    if (index < 0) continue;
    const int width = list.GetColumnWidth(index);
    // A shown column that already has a width keeps it; only hiding and showing again change one.
    // Entries of `shown` beyond the column count are ignored.
    if (!shown[id]) {
      list.SetColumnWidth(index, 0);
    } else if (width <= 0) {
      // Wide enough for its title.
      const int title =
          GetColumns() ? list.GetStringWidth(GetColumns()->Title(static_cast<int>(id))) : 0;
      // The width from before hiding is not kept, so the column gets its title's width plus 28,
      // and at least kFillerWidth.
      list.SetColumnWidth(index, std::max(kFillerWidth, title + 28));
    }
  }
  list.SetBkColor(m_look.colours.second);
  if (m_frame) {
    m_frame->PlaceTotalsBar(m_look.totalRowPos);
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar(); bar && bar->GetList()) {
      bar->GetList()->SetBkColor(m_look.colours.total);
    }
  }
  OnLookChanged();
  RecalcTotals();
  Redraw();
}

void CRiskListView::SetListFont(const LOGFONT& font) {
  UseListFont(font);
  if (m_frame) {
    if (CRiskTotalsBar* bar = m_frame->GetTotalsBar(); bar && bar->GetList()) {
      // Taken from the list after UseListFont, so list and totals line share one font and their
      // texts match.
      bar->GetList()->SetFont(GetListCtrl().GetFont());
    }
    m_frame->RecalcLayout();
  }
  Invalidate(TRUE);
}
