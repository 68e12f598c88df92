/*
 * Shows the market scanner's events as a grid whose cells draw straight from the rows kept in
 * m_rows. On start the view finds its frame, loads the settings, builds the columns and then the
 * lines, in that order, because each step uses what the one before it set up. Replies from the
 * server are stored and shown at once, while single events are only stored until RedisplayRows
 * runs. The grid holds the widths the trader sees, so code that saves or replaces the settings
 * first reads them back through CurrentColumns.
 */
#include <algorithm>

#include "guilib/GridCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/services/Clipboard.h"

namespace {

// The kinds' names, in kind order.
constexpr UINT kScannerTriggerTexts[kScannerTriggerKinds] = {8754, 8755, 8756, 8757, 8758};
constexpr UINT kScannerLeftFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kScannerRightFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
// DT_NOPREFIX draws an ampersand in a line's text as it stands, and DT_END_ELLIPSIS marks text cut
// off by a narrow column.
constexpr UINT kScannerLineFormat =
    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kScannerDefaultFormat =
    DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kScannerCellMargin = 6;
// The header stands a little taller than a line.
constexpr int kScannerHeaderPercent = 144;
// A hidden column has width 0 and its former width is not kept, so a column shown again starts
// from this one.
constexpr int kScannerShownAgainWidth = 70;
constexpr SClickMenuPopup kScannerMenuPopups[] = {{0, 2613}, {1, 2614}};

}  // namespace

// --- The cell ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScannerCell, CGridCell)

BOOL CScannerCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  // The row is looked up through the line at each draw, so a line can be given another row without
  // touching its cells.
  const CScannerRow* shown = line ? line->row : nullptr;
  if (!view || !shown || shown->trigger == kScannerNoTrigger) return FALSE;
  SetText(shown->Text(columnType));
  const SScannerSettings& s = view->Settings();
  const COLORREF kind = s.TriggerColour(shown->trigger);
  const COLORREF text = GetTextClr();
  const COLORREF back = GetBackClr();
  // The trigger's colour goes to one place only: with colorText it colours the text on the list's
  // background, otherwise it fills the cell behind the ordinary text colour.
  SetTextClr(s.colorText ? kind : s.textColor);
  SetBackClr(s.colorText ? s.backColor : kind);
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  // The colours are this draw's only.
  SetTextClr(text);
  SetBackClr(back);
  return drawn;
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScannerView, CView)

BEGIN_MESSAGE_MAP(CScannerView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(CScannerView::kCmdSettings, OnSettings)
ON_COMMAND(CScannerView::kCmdCopy, OnCopy)
ON_UPDATE_COMMAND_UI(CScannerView::kCmdCopy, OnUpdateCopy)
ON_COMMAND(CScannerView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CScannerView::kCmdLinkSymbol, OnLinkSymbol)
ON_UPDATE_COMMAND_UI(CScannerView::kCmdLinkSymbol, OnUpdateLinkSymbol)
ON_COMMAND(CScannerView::kCmdToggleHeader, OnToggleHeader)
ON_UPDATE_COMMAND_UI(CScannerView::kCmdToggleHeader, OnUpdateToggleHeader)
ON_COMMAND(CScannerView::kCmdToggleScroll, OnToggleScroll)
ON_UPDATE_COMMAND_UI(CScannerView::kCmdToggleScroll, OnUpdateToggleScroll)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_NOTIFY(NM_DBLCLK, CScannerView::kGridId, OnGridDoubleClick)
ON_NOTIFY(NM_RCLICK, CScannerView::kGridId, OnGridRightClick)
// The page stays blank: the list has nothing to print but the program's print commands are
// still taken here.
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CScannerView::CScannerView() {
  // The session is checked when a price is formatted, not when the view is built, and without one
  // the text is empty.
  m_rows.SetPriceText([](double price) {
    if (!HasGlobal()) return CString();
    return StationFormatting().FormatPrice(price);
  });
  ScannerTriggerNames names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = LoadResText(kScannerTriggerTexts[i]);
  m_rows.SetTriggerNames(names);
}

// Defined here because the header only forward-declares CGridCtrl, and unique_ptr needs the
// complete type to delete it.
CScannerView::~CScannerView() = default;

// Makes the grid with no rows or columns and a placeholder size; OnInitialUpdate fills and sizes
// it. Returning -1 makes the creation of the view fail.
int CScannerView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  if (!m_grid->Create(CRect(0, 0, 200, 200), this, kGridId, WS_CHILD | WS_VISIBLE)) return -1;
  CGridCtrl& grid = *m_grid;
  grid.SetClientEdge(FALSE);
  grid.SetListMode(TRUE);
  // Right-aligned columns take their line format from this default cell; CreateGridRows sets a
  // format of its own only on the left-aligned ones.
  grid.GetDefaultCell(FALSE, FALSE)->SetFormat(kScannerDefaultFormat);
  grid.EnableSelection(FALSE);
  grid.SetEditable(FALSE);
  grid.SetFixedColumnSelection(FALSE);
  grid.SetFrameFocusCell(FALSE);
  grid.SetHandleTabKey(FALSE);
  grid.EnableHiddenColUnhide(FALSE);
  grid.EnableHiddenRowUnhide(FALSE);
  grid.EnableColumnHide(FALSE);
  grid.EnableRowHide(FALSE);
  grid.SetRowResize(FALSE);
  grid.EnableOrvDragAndDrop(TRUE);
  // A heading dragged elsewhere asks the view to move its column (OnColumnDropped).
  grid.SetColumnDrag(TRUE);
  return 0;
}

// The order matters. LoadSettings does nothing until m_frame is set, CreateGridRows needs the
// columns LoadSettings built, and ApplyHeader needs a first line to measure.
void CScannerView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (CDocument* document = GetDocument()) document->SetTitle("");
  m_frame = dynamic_cast<CScannerFrame*>(GetParentFrame());
  if (m_frame) {
    m_frame->SetView(this);
    if (!m_frame->ShowsStatus() && m_frame->GetStatusBar()) {
      m_frame->GetStatusBar()->ShowWindow(SW_HIDE);
      // Hiding the bar does not move its neighbours; the new layout gives its strip to the rest of
      // the frame.
      m_frame->RecalcLayout();
    }
  }
  LoadSettings();
  ApplyColors();
  CreateGridRows();
  ApplyHeader();
  CRect client;
  GetClientRect(&client);
  if (m_grid) m_grid->MoveWindow(client);
}

void CScannerView::OnDraw(CDC*) {}

void CScannerView::OnSize(UINT, int cx, int cy) {
  // A size message can come before the grid has a window, hence both checks.
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->MoveWindow(CRect(0, 0, cx, cy));
}

// --- Settings ------------------------------------------------------------------------------------

void CScannerView::LoadSettings() {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_settings.Read(section);
  // These three belong to a single window, so they are not read from a template section, just as
  // SaveSettings does not write them to one.
  if (!section.IsTemplate()) {
    m_frame->SetLinkGroup(section.Int("LinkGroup", 0));
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    m_frame->ApplyTopmost();
  }
  CClientDC dc(this);
  LOGFONT font{};
  if (section.Font(font, &dc)) {
    m_font = font;
  } else {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
  }
  // On the first load the grid still has fewer than two rows, so this sets the default cells' font
  // and margin and leaves row heights alone.
  ApplyFont();
  // This empties the grid down to its header, so CreateGridRows has to run after each
  // LoadSettings, as it does in OnInitialUpdate.
  BuildColumns();
}

void CScannerView::SaveSettings(bool toTemplate) {
  if (!HasGlobal() || !m_frame) return;
  const CString file = StationWindows().GetLayoutFileName();
  CString target = m_frame->GetSection();
  if (toTemplate) {
    // Only the first window of a layout refreshes what new windows start from.
    if (target != "Scanner-1") return;
    target = m_frame->TemplateSection();
  }
  const CSettingsSection section(file, target);
  section.SetText("ControlBars", m_frame->ControlBarsText());
  SScannerSettings settings = m_settings;
  // Widths dragged in the grid are not in m_settings, so they are added to a copy, which is
  // written while the view's own settings stay as they are.
  settings.columns = CurrentColumns();
  settings.Write(section);
  if (!section.IsTemplate()) {
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
  }
  // While the window is minimised or maximised its rectangle is not the place to return to, so the
  // position stored earlier is kept.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) {
    WriteWindowPos(*m_frame, file, target, m_frame->TemplateSection());
  }
  CClientDC dc(this);
  section.SetFont(m_font, &dc);
}

void CScannerView::ApplyFont() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  grid.GetDefaultCell(FALSE, FALSE)->SetFont(&m_font);
  grid.GetDefaultCell(TRUE, FALSE)->SetFont(&m_font);
  grid.SetDefCellMargin(kScannerCellMargin);
  if (grid.GetRowCount() < 2) return;
  // The lines take the new font's height; the header keeps standing taller, or hidden.
  grid.SetRedraw(FALSE);
  // Measured after the default cell got the new font. With a line height of 20 the header becomes
  // 20 * 144 / 100 = 28, the fraction being dropped.
  const int height = grid.GetDefaultCell(FALSE, FALSE)->GetHeight();
  grid.SetRowHeight(0, m_settings.showHeader ? height * kScannerHeaderPercent / 100 : 0);
  for (int line = 1; line < grid.GetRowCount(); ++line) {
    const int now = grid.GetRowHeight(line);
    // A line of height 0 is hidden and stays so; lines already at the right height are not set
    // again.
    if (now > 0 && now != height) grid.SetRowHeight(line, height);
  }
  grid.SetRedraw(TRUE, TRUE);
  grid.Invalidate();
}

// Besides the colours this applies the grid lines and the scroll bars, which is why OnToggleScroll
// calls it too.
void CScannerView::ApplyColors() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  CGridDefaultCell* normal = grid.GetDefaultCell(FALSE, FALSE);
  normal->SetBackClr(m_settings.backColor);
  normal->SetTextClr(m_settings.textColor);
  // Heading cells are white on black whatever the settings say; the trader's colours apply to the
  // lines.
  for (CGridDefaultCell* fixed :
       {grid.GetDefaultCell(TRUE, FALSE), grid.GetDefaultCell(FALSE, TRUE),
        grid.GetDefaultCell(TRUE, TRUE)}) {
    fixed->SetBackClr(RGB(0, 0, 0));
    fixed->SetTextClr(RGB(255, 255, 255));
  }
  grid.SetGridBkColor(m_settings.backColor);
  grid.SetGridLines(m_settings.gridLines ? GVL_HORZ : GVL_NONE);
  grid.SetGridLineColor(m_settings.gridLineColor);
  grid.SetShowScrollBars(m_settings.showScroll ? TRUE : FALSE);
  // The steps below act on a real window; before there is one, only the values above are recorded
  // in the grid.
  if (grid.GetSafeHwnd()) {
    grid.EnableScrollBars(SB_BOTH, m_settings.showScroll ? TRUE : FALSE);
    grid.ResetScrollBars();
    grid.Invalidate();
  }
}

void CScannerView::ApplySettings(const SScannerSettings& settings, const LOGFONT& font,
                                 const std::array<bool, kScannerColumns>& shown) {
  const bool showHeader = m_settings.showHeader;
  const bool showScroll = m_settings.showScroll;
  // Read before m_settings is replaced, because CurrentColumns starts from m_settings.columns. The
  // header and scroll switches are kept as well, since menu commands set them and the dialog's
  // copies must not undo that.
  const std::array<COrvColumn, kScannerColumns> columns = CurrentColumns();
  m_settings = settings;
  m_settings.showHeader = showHeader;
  m_settings.showScroll = showScroll;
  m_settings.columns = columns;
  m_font = font;
  ApplyFont();
  if (m_grid) {
    for (int index = 0; index < std::min(m_grid->GetColumnCount(), kScannerColumns); ++index) {
      const std::size_t at = static_cast<std::size_t>(index);
      int width = m_grid->GetColumnWidth(index);
      // The flags go by grid position, not by column type. A column at width 90 that stays shown
      // keeps 90, an unticked one gets 0, and a ticked one at 0 gets 70.
      if (!shown[at]) {
        width = 0;
      } else if (width == 0) {
        width = kScannerShownAgainWidth;
      }
      m_grid->SetColumnWidth(index, width);
      m_settings.columns[at].Width = width;
    }
  }
  ApplyColors();
  // The lines are worked out again under the new settings, since these decide which kinds show.
  RedisplayRows();
}

// --- Columns and lines ---------------------------------------------------------------------------

void CScannerView::SetGridColumn(int index, const COrvColumn& column) {
  CGridCtrl& grid = *m_grid;
  const int type = column.ColumnId;
  const bool known = type >= 0 && type < kScannerColumns;
  grid.SetItemFormat(0, index,
                     ScannerRightAligned(type) ? kScannerRightFormat : kScannerLeftFormat);
  grid.SetItemText(0, index, ScannerColumnTitle(type));
  // A negative stored width counts as 0, which hides the column.
  grid.SetColumnWidth(index, std::max(column.Width, 0));
  if (known) m_columnOf[static_cast<std::size_t>(type)] = index;
}

// Rebuilds the grid as a lone header row with one column per valid saved entry.
void CScannerView::BuildColumns() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  grid.DeleteAllItems();
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetRowHeight(0, grid.GetRowHeight(0) * kScannerHeaderPercent / 100);
  m_columnOf.fill(-1);
  std::array<COrvColumn, kScannerColumns> built{};
  int count = 0;
  for (const COrvColumn& column : m_settings.columns) {
    // Entries with an unknown type are dropped and the rest close up, so entry i of
    // m_settings.columns describes grid column i. Saved types 2, 9, 0, 1 give grid columns 0 to 2
    // with types 2, 0, 1; CreateGridRows and CurrentColumns rely on this match.
    if (column.ColumnId < 0 || column.ColumnId >= kScannerColumns) continue;
    const int index = grid.InsertColumn("", kScannerLeftFormat);
    SetGridColumn(index, column);
    built[static_cast<std::size_t>(count++)] = column;
  }
  m_settings.columns = built;
}

void CScannerView::CreateGridRows() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  // Comes first because the cells below keep the addresses of these lines.
  m_rows.Create();
  grid.SetRowCount(1 + kScannerLines);
  for (int line = 1; line <= kScannerLines; ++line) {
    for (int index = 0; index < grid.GetColumnCount(); ++index) {
      const int type = m_settings.columns[static_cast<std::size_t>(index)].ColumnId;
      // The type is set before the cell is fetched, so that the cast below finds a CScannerCell to
      // connect.
      grid.SetCellType(line, index, RUNTIME_CLASS(CScannerCell));
      if (!ScannerRightAligned(type)) grid.SetItemFormat(line, index, kScannerLineFormat);
      if (auto* cell = dynamic_cast<CScannerCell*>(grid.GetCell(line, index))) {
        cell->view = this;
        cell->line = &m_rows.Line(line - 1);
        cell->columnType = type;
      }
    }
  }
}

void CScannerView::ApplyHeader() {
  if (!m_grid || m_grid->GetRowCount() < 2) return;
  // The height comes from the first line, not from the header itself, which may be at 0 and could
  // then never grow back.
  m_grid->SetRowHeight(
      0, m_settings.showHeader ? m_grid->GetRowHeight(1) * kScannerHeaderPercent / 100 : 0);
  m_grid->ResetScrollBars();
  m_grid->Invalidate();
}

// A hidden column comes back with width 0, so saving or moving it keeps it hidden.
std::array<COrvColumn, kScannerColumns> CScannerView::CurrentColumns() const {
  std::array<COrvColumn, kScannerColumns> columns = m_settings.columns;
  if (!m_grid) return columns;
  // The trader may have sized columns in the grid since they were built.
  for (int index = 0; index < std::min(m_grid->GetColumnCount(), kScannerColumns); ++index) {
    columns[static_cast<std::size_t>(index)].Width = m_grid->GetColumnWidth(index);
  }
  return columns;
}

// The grid's columns and cells stay in place: the list of columns is reordered, then each heading,
// width, format and cell type is written anew from it. When MoveScannerColumn refuses the move,
// nothing changes.
void CScannerView::MoveColumn(int from, int to) {
  if (!m_grid || from >= m_grid->GetColumnCount()) return;
  std::array<COrvColumn, kScannerColumns> columns = CurrentColumns();
  if (!MoveScannerColumn(columns, from, to)) return;
  m_settings.columns = columns;
  CGridCtrl& grid = *m_grid;
  for (int index = 0; index < grid.GetColumnCount(); ++index) {
    const COrvColumn& column = columns[static_cast<std::size_t>(index)];
    SetGridColumn(index, column);
    // Both alignments are set outright, because a cell may still carry the format of the column
    // shown there before.
    const UINT format =
        ScannerRightAligned(column.ColumnId) ? kScannerDefaultFormat : kScannerLineFormat;
    for (int line = 1; line < grid.GetRowCount(); ++line) {
      grid.SetItemFormat(line, index, format);
      if (auto* cell = dynamic_cast<CScannerCell*>(grid.GetCell(line, index))) {
        cell->columnType = column.ColumnId;
      }
    }
  }
  grid.Invalidate();
}

LRESULT CScannerView::OnColumnDropped(WPARAM id, LPARAM places) {
  // The low word is the dragged column and the high word the drop place: 0x00020001 moves column 1
  // to place 2.
  if (id == kGridId) MoveColumn(LOWORD(places), HIWORD(places));
  return 0;
}

// --- Rows ----------------------------------------------------------------------------------------

void CScannerView::OnScannerReply(const CScannerRplyMsg& reply) {
  for (const auto& item : reply.Items) {
    if (!item) continue;
    // Snapshot items without permission are still handed to m_rows, with the flag telling it so,
    // whereas OnScannerMsg drops such events outright.
    const bool permitted = HasGlobal() && StationSession().HasMarketPermission(item->Entitlement);
    m_rows.AppendSnapshotItem(*item, permitted);
  }
  RedisplayRows();
  if (m_grid) m_grid->EnsureVisible(0, 0);
}

// Stores the event without redrawing, so a burst of events costs one redraw at the next
// RedisplayRows.
void CScannerView::OnScannerMsg(const CScannerMsg& msg) {
  if (!HasGlobal() || !StationSession().HasMarketPermission(msg.Entitlement)) return;
  m_rows.PushEvent(ScannerEventOf(msg));
  if (StationCmdLine().QcsStress) {
    m_currentSymbol = msg.Symbol;
    LinkCurrentSymbol();
  }
}

void CScannerView::RedisplayRows() {
  // The lines are settled first; UpdateWindow then paints at once instead of waiting for the queue
  // to empty.
  m_rows.Redisplay(m_settings);
  if (m_grid && m_grid->GetSafeHwnd()) {
    m_grid->Invalidate();
    m_grid->UpdateWindow();
  }
}

// Renews the stored texts only: each row keeps its line, so Redisplay is not needed. Lines without
// a row or trigger are passed over.
void CScannerView::ReformatRows() {
  for (int line = 0; line < kScannerLines; ++line) {
    CScannerRow* row = m_rows.Line(line).row;
    if (row && row->trigger != kScannerNoTrigger) m_rows.FormatTexts(*row);
  }
  if (m_grid && m_grid->GetSafeHwnd()) {
    m_grid->Invalidate();
    m_grid->EnsureVisible(0, 0);
  }
}

CString CScannerView::LinesText() const { return ScannerLinesText(m_rows, CurrentColumns()); }

// --- Commands ------------------------------------------------------------------------------------

void CScannerView::LinkCurrentSymbol() {
  // Sending needs a link group above 0 and a symbol; OnUpdateLinkSymbol greys the command under
  // the same two conditions.
  if (!m_frame || !HasGlobal() || m_frame->GetLinkGroup() <= 0 || m_currentSymbol.IsEmpty()) {
    return;
  }
  StationHub().BroadcastLinkSymbol(m_currentSymbol, CString(), m_frame->GetLinkGroup(), nullptr,
                                   m_frame, false, 0.0, 0);
}

void CScannerView::OnUpdateLinkSymbol(CCmdUI* cmd) {
  cmd->Enable(m_frame && m_frame->GetLinkGroup() > 0 && !m_currentSymbol.IsEmpty() ? TRUE : FALSE);
}

void CScannerView::SendToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CScannerView::ActOnLine(int gridRow) {
  const CScannerRow* row = m_rows.RowOfLine(gridRow - 1);
  if (!row || !HasGlobal()) return;
  CStationWindows& windows = StationWindows();
  const CString& symbol = row->event.Symbol;
  SWindowArgs args;
  args.symbol = symbol;
  const char instrument = row->event.Instrument;
  // Matters to action 5 alone: these two instruments open through OpenInstrumentWindow, the others
  // in the mini window.
  const bool special = instrument == 'O' || instrument == 'F';
  // A saved action outside 1 to 8, such as 9, falls to the default and does nothing.
  switch (m_settings.doubleClkAct) {
    case 1:
      // Set first, because LinkCurrentSymbol sends m_currentSymbol and not the clicked row's
      // symbol.
      m_currentSymbol = symbol;
      LinkCurrentSymbol();
      return;
    case 2:
      SendToOrderWindow();
      return;
    case 3:
      OpenInstrumentWindow(StationWindows(), instrument, args, true);
      return;
    case 4:
      OpenInstrumentWindow(StationWindows(), instrument, args, false);
      return;
    case 5:
      if (special) {
        OpenInstrumentWindow(StationWindows(), instrument, args, true);
      } else {
        windows.OpenMiniOeWindow(symbol);
      }
      return;
    case 6:
      windows.StartChartProgram(false, symbol);
      return;
    case 7:
      windows.OpenChartWindow(symbol);
      return;
    case 8:
      windows.OpenMdxWindow(symbol);
      return;
    default:
      return;
  }
}

void CScannerView::OnGridDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  ActOnLine(cell->iRow);
}

void CScannerView::OnCopy() {
  // Opening fails while another program holds the clipboard; its contents are then left alone.
  if (!OpenClipboard(GetSafeHwnd())) return;
  EmptyClipboard();
  // Once the call succeeds the system owns the memory, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText(LinesText()));
  CloseClipboard();
}

void CScannerView::OnUpdateCopy(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CScannerView::OnToggleHeader() {
  m_settings.showHeader = !m_settings.showHeader;
  ApplyHeader();
}

void CScannerView::OnUpdateToggleHeader(CCmdUI* cmd) {
  cmd->SetCheck(m_settings.showHeader ? 1 : 0);
}

void CScannerView::OnToggleScroll() {
  m_settings.showScroll = !m_settings.showScroll;
  ApplyColors();
}

void CScannerView::OnUpdateToggleScroll(CCmdUI* cmd) {
  cmd->SetCheck(m_settings.showScroll ? 1 : 0);
}

void CScannerView::OnSettings() {
  if (!m_frame) return;
  // The dialog works on its own copies, so leaving it by anything but OK changes nothing in the
  // view.
  CScannerSettingsDlg dialog(*this, m_frame);
  const std::intptr_t result =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result == IDOK) ApplySettings(dialog.Settings(), dialog.Font(), dialog.ColumnsShown());
}

// --- The right button ----------------------------------------------------------------------------

void CScannerView::PressRight(CPoint point) {
  if (!m_grid || !m_frame) return;
  // The drag is followed in screen coordinates, because client coordinates shift as the window
  // moves under the mouse.
  CPoint screen = point;
  m_grid->ClientToScreen(&screen);
  m_drag.Press(*m_grid, *m_frame, screen);
  m_dragging = true;
  // Cleared first, so a press on the headings or an empty line leaves no earlier symbol behind for
  // the menu's link command.
  m_currentSymbol.Empty();
  const CCellID cell = m_grid->GetCellFromPt(point);
  if (const CScannerRow* row = cell.row >= 1 ? m_rows.RowOfLine(cell.row - 1) : nullptr) {
    m_currentSymbol = row->event.Symbol;
  }
}

void CScannerView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Answers only a click whose press went through PressRight, and clearing the flag ends the drag.
  if (!m_dragging || !m_frame) return;
  m_dragging = false;
  CPoint screen;
  GetCursorPos(&screen);
  // After a real drag Release returns false and no menu opens.
  if (!m_drag.Release(screen)) return;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // The headings open the window's menu; a click elsewhere opens the line menu, whose commands go
  // to the frame as its owner.
  if (cell->iRow == 0) {
    ShowWindowClickMenu(*m_frame, CScannerFrame::kTemplate, kScannerMenuPopups, screen);
    return;
  }
  CMenu menu;
  if (!menu.LoadMenu(kRowMenu)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
  }
}

bool CScannerView::ForwardListKey(MSG& msg) {
  if (!m_grid || !m_grid->GetSafeHwnd()) return false;
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
  if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE) return false;
  // The same keys aimed at other windows are left to their usual handling.
  if (msg.hwnd != GetSafeHwnd() && msg.hwnd != m_grid->GetSafeHwnd()) return false;
  // Whether pressed or let go, the grid hears the key as pressed: it ends what it is doing.
  m_grid->SendMessage(WM_KEYDOWN, msg.wParam, msg.lParam);
  // The frame still sees the key (Esc ends a link mode, a hot key may be Enter); nothing else
  // does.
  if (m_frame) m_frame->PreTranslateMessage(&msg);
  return true;
}

BOOL CScannerView::PreTranslateMessage(MSG* msg) {
  // Keys come first: one taken here goes no further, so the grid does not receive it a second
  // time.
  if (msg && ForwardListKey(*msg)) return TRUE;
  // The grid's right-button press and the moves while it is held move the window; the press
  // is taken here, before the grid would only post it.
  if (msg && m_grid && msg->hwnd == m_grid->GetSafeHwnd()) {
    // LOWORD and HIWORD are unsigned; the cast to short keeps positions left of or above the grid
    // negative, so 0xFFFB becomes -5 and not 65531.
    const CPoint point(static_cast<short>(LOWORD(msg->lParam)),
                       static_cast<short>(HIWORD(msg->lParam)));
    if (msg->message == WM_RBUTTONDOWN) {
      PressRight(point);
      return TRUE;
    }
    // Moves are followed only between press and release, and still go on to the base class.
    if (msg->message == WM_MOUSEMOVE && m_dragging) {
      CPoint screen = point;
      m_grid->ClientToScreen(&screen);
      m_drag.Move(screen);
    }
  }
  return CView::PreTranslateMessage(msg);
}

BOOL CScannerView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An lParam of 0 means a menu or accelerator, not a control. Hot keys are tried first, and what
  // they do not take goes the normal way.
  if (lParam == 0 && m_frame && RunWindowHotKeyCommand(*m_frame, LOWORD(wParam))) return TRUE;
  return CView::OnCommand(wParam, lParam);
}
