/*
 * Runs the two side-by-side grids of a market depth window, bids left and asks right, and turns
 * clicks and ticket entries into orders. Quote replies and indications go into m_book; RefreshBook
 * then points the CL2Row slots at the book's rows and writes them into grid cells. The slots only
 * borrow those rows, so ClearBook nulls them before the book is emptied. Columns are built from
 * the settings before the rows, because ApplyColumns throws the grid rows away. An order passes
 * CheckBarOrder, BuildBarOrder and the hub's SendOrder, after which AfterSend tidies the ticket.
 */
#include "manager/trading/leveltwo/LevelTwoView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "guilib/GridCell.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/quotes/SwPages.h"
#include "manager/quotes/SwRow.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/L2SettingsPages.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"
#include "utility/Price.h"

// The image column's cell: a venue row shows the pack's marker at the cell's left edge over the
// row's colour when the trader picked highlighting by picture; the view tells it so through the
// cell's image number (the grid has no image list, so nothing else draws that number).
class CL2ImageCell : public CGridCell {
  DECLARE_DYNCREATE(CL2ImageCell)

 public:
  static constexpr UINT kMarkerBitmap = 8022;
  static constexpr int kMarkerWidth = 9;
  static constexpr int kMarkerHeight = 10;

  // Image number 0 or higher means this class paints the cell; FillGrid sets 0 for a marked venue
  // row and -1 otherwise, and -1 goes to the base class. The marker path never calls the base, so
  // a text in such a cell would not appear.
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) override {
    CGridCtrl* grid = GetGrid();
    if (GetImage() < 0 || !grid || !dc || rect.Width() <= 0)
      return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
    CRect fill = rect;
    // Without grid lines the fill reaches one pixel further right and down, so neighbouring
    // coloured cells meet without a seam: a cell from 0 to 9 is filled from 0 to 10.
    if (grid->GetGridLines() == GVL_NONE) {
      ++fill.right;
      ++fill.bottom;
    }
    // CLR_DEFAULT_GRID is a mark for "no colour of its own", not a colour to paint with, so it is
    // replaced by the default cell's background.
    const COLORREF back =
        GetBackClr() == CLR_DEFAULT_GRID ? GetDefaultCell()->GetBackClr() : GetBackClr();
    dc->FillSolidRect(fill, back);
    if (HBITMAP marker = MarkerBitmap()) {
      dc->DrawState(CPoint(rect.left, rect.top + 2), CSize(kMarkerWidth, kMarkerHeight),
                    CBitmap::FromHandle(marker), DST_BITMAP);
    }
    return TRUE;
  }

 private:
  // Loaded once for the program's life; a handle the drawing table forgot is loaded again.
  static HBITMAP MarkerBitmap() {
    static HBITMAP bitmap = nullptr;
    // Knowing the handle is not enough: Windows can give a freed handle's value to another bitmap,
    // so the record must also carry this resource number. If the load fails, Draw leaves the plain
    // coloured cell.
    const GdiObject* known = bitmap ? FindGdi(bitmap, GdiKind::Bitmap) : nullptr;
    if (!known || known->resourceId != kMarkerBitmap) bitmap = LoadResBitmap(kMarkerBitmap);
    return bitmap;
  }
};

IMPLEMENT_DYNCREATE(CL2ImageCell, CGridCell)

namespace {

// Text resource numbers, turned into words by LoadResText. Several of those words (stop, trailing
// stop, whole quantity, no commission) are also compared with what the ticket fields show, so the
// ticket's lists and these numbers must yield the same text.
constexpr UINT kTextBrokerName = 5721;
constexpr UINT kTextAddSpecialMaker = 3540;
constexpr UINT kTextRemoveSpecialMaker = 3541;
constexpr UINT kTextRemoveRow = 3542;
constexpr UINT kTextSavedAsDefault = 2678;
constexpr UINT kTextIndicationMaker = 3536;
constexpr UINT kLevelTwoViewNoDestination = 2896;
constexpr UINT kLevelTwoViewGoodTilDate = 5720;
// The pseudo-maker whose quotes before the open do not count in the crossed test.
constexpr UINT kTextPreOpenMaker = 2957;
// Station right: the venues' books come apart from their maker quotes, and only symbols with a
// market suffix are cleaned of crossed entries.
constexpr std::uint32_t kSplitBooksRight = 0x40000;
constexpr UINT kLevelTwoViewWholeQuantity = 3537;
constexpr UINT kLevelTwoViewStop = 2823;
constexpr UINT kLevelTwoViewSyntheticStop = 2824;
constexpr UINT kLevelTwoViewTrailingStop = 2714;
constexpr UINT kLevelTwoViewOnClose = 3064;
constexpr UINT kLevelTwoViewNoCommission = 2861;
// The route table's keys for any stock and for any other symbol, and its value that names the
// symbol's own destination.
constexpr UINT kLevelTwoViewShort = 2711;
// A right press released within this many pixels of where it went down is a click.
constexpr int kDragSlop = 3;
// The first status byte of a market alert: an opening indication.
constexpr int kIndicationBit = 0x20;
// Set by BuildBarOrder when a stop or synthetic stop comes with a second price.
constexpr char kPriceTypeStopLimit = 8;
// Station rights: SWIPE lists, and SWIPE walks of at most four destinations.
constexpr std::uint32_t kSwipeListsRight = 0x1;
constexpr std::uint32_t kSwipeOfFourRight = 0x10;
// The least height of a data row in pixels. AddGridRow and SetGridFont raise it for a taller font
// but never go below it.
constexpr int kRowHeight = 18;
constexpr int kGap = 2;

// The column kinds: heading (0 none), alignment, and the width a kind takes when widths are not
// taken from the settings.
struct SColumnKind {
  UINT heading;
  UINT format;
  int plainWidth;
};
// Subscripted directly by the kind's number in ApplyColumns and FormatGridRow, so the entries must
// stay in the order of the column constants; one entry out of place gives a column another kind's
// heading and alignment.
constexpr SColumnKind kKindTable[CLevelTwoView::kColumnKinds] = {
    {0, DT_CENTER, 0},
    {kTextMaker, DT_LEFT, 1},
    {0, DT_CENTER, 1},
    {kTextL2PriceColumn, DT_RIGHT, 1},
    {kTextL2BySize, DT_RIGHT, 1},
    {kTextTime, DT_RIGHT, 1},
    {kTextBrokerName, DT_LEFT, 0},
};
// The maker's mark column is as wide as its picture.
constexpr int kImageWidth = 9;
// The heading's height as a multiple of a data row's. A row of 18 pixels gives 25.92, which the
// int cast in SetHeaderHeight cuts to 25.
constexpr double kHeaderScale = 1.44;

}  // namespace

IMPLEMENT_DYNCREATE(CLevelTwoView, CView)

BEGIN_MESSAGE_MAP(CLevelTwoView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_GRID_SCROLLBARS_RESET, OnGridBarsReset)
ON_NOTIFY(NM_CLICK, CLevelTwoView::kBidGridId, OnBidClick)
ON_NOTIFY(NM_CLICK, CLevelTwoView::kAskGridId, OnAskClick)
ON_NOTIFY(NM_RCLICK, CLevelTwoView::kBidGridId, OnBidRightClick)
ON_NOTIFY(NM_RCLICK, CLevelTwoView::kAskGridId, OnAskRightClick)
ON_NOTIFY(NM_DBLCLK, CLevelTwoView::kBidGridId, OnBidDoubleClick)
ON_NOTIFY(NM_DBLCLK, CLevelTwoView::kAskGridId, OnAskDoubleClick)
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_VSCROLL, OnGridScroll)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
END_MESSAGE_MAP()

CLevelTwoView::CLevelTwoView() : m_book(this) {
  // Read once and kept. The Station...() accessors in this code are reached only while this flag
  // is set, so the view can also be built without a station; new code has to keep that test.
  m_station = HasGlobal();
  // -1 stands for a kind that has no column on that side. ColumnIndex hands it on, so its callers
  // have to test for it.
  m_bidColumnOf.fill(-1);
  m_askColumnOf.fill(-1);
  // Provisional colours from the initial settings, so the book has level colours from the start.
  // ApplyTheme repeats both steps once LoadSettings has read the window's own values.
  m_look = ThemeLook(m_settings);
  m_book.SetLevelColors(m_look.back, m_look.text);
}

CLevelTwoView::~CLevelTwoView() {
  // A frame that already points at another view keeps it; only a pointer to this view, which is
  // about to dangle, is cleared.
  if (m_frame && m_frame->GetView() == this) m_frame->SetView(nullptr);
  // The grid rows point at the book's rows: both go together.
  for (CL2Row* row : m_bidRows) row->Row = nullptr;
  for (CL2Row* row : m_askRows) row->Row = nullptr;
}

// Returning -1 makes the creation of the window fail, so after success both grids exist. The 200
// by 200 rectangle is only a start size that OnSize replaces.
int CLevelTwoView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  m_bidGrid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  m_askGrid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  const CRect start(0, 0, 200, 200);
  if (!m_bidGrid->Create(start, this, kBidGridId, WS_CHILD | WS_VISIBLE | WS_BORDER)) return -1;
  if (!m_askGrid->Create(start, this, kAskGridId, WS_CHILD | WS_VISIBLE | WS_BORDER)) return -1;
  SetUpGrid(*m_bidGrid, false);
  SetUpGrid(*m_askGrid, true);
  return 0;
}

// The order matters. The frame names the settings section, the settings give the columns,
// ApplyColumns empties the row lists that ReloadRows then fills, and the fit measures the finished
// grids. With a parent of another type m_frame stays null, and neither settings nor columns are
// read from a file.
void CLevelTwoView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_frame = dynamic_cast<CLevelTwoFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  LoadSettings();
  SetUpColumnsFromSettings();
  ReloadRows();
  m_dropTarget.Register(this);
  FitColumns(false);
}

void CLevelTwoView::OnDraw(CDC*) {}

void CLevelTwoView::OnSize(UINT, int cx, int cy) {
  if (!m_bidGrid || !m_bidGrid->GetSafeHwnd()) return;
  // The gap is taken off before halving: 802 pixels give bids 0 to 400 and asks 402 to 802. With
  // 803 the half is still 400, so the odd pixel goes to the asks.
  const int half = (cx - kGap) / 2;
  m_bidGrid->MoveWindow(CRect(0, 0, half, cy));
  m_askGrid->MoveWindow(CRect(half + kGap, 0, cx, cy));
  FitColumns(false);
}

// A scroll bar that came or went changes the client width the columns were fitted to.
LRESULT CLevelTwoView::OnGridBarsReset(WPARAM, LPARAM) {
  FitColumns(false);
  return 0;
}

void CLevelTwoView::SetUpGrid(CGridCtrl& grid, bool) {
  grid.SetEditable(FALSE);
  grid.SetListMode(TRUE);
  grid.EnableSelection(FALSE);
  // Texts dropped on the grids are the view's (desk orders, symbols).
  grid.EnableOrvDragAndDrop(TRUE);
  grid.SetRowResize(FALSE);
  grid.SetGridLines(GVL_NONE);
  grid.SetGridBkColor(GetSysColor(COLOR_WINDOW));
  // Headings in white on black, as the price levels' colours would drown them otherwise.
  for (const BOOL column : {FALSE, TRUE}) {
    // The first argument picks the heading row; the loop covers its ordinary cells and its corner
    // over the fixed columns, so both get the heading colours.
    CGridDefaultCell* cell = grid.GetDefaultCell(TRUE, column);
    cell->SetBackClr(RGB(0, 0, 0));
    cell->SetTextClr(RGB(255, 255, 255));
  }
  // Both grids start without bars. ApplySettings and ToggleScrollBar turn them on later, and only
  // for the ask grid.
  grid.SetShowScrollBars(FALSE);
  // A header dragged elsewhere asks the view to move its column (OnColumnDropped).
  grid.SetColumnDrag(TRUE);
  grid.EnableTitleTips(!m_station || StationSettings().LevelTwo.TextTips);
}

// --- Columns and look ----------------------------------------------------------------------------

void CLevelTwoView::SetUpColumnsFromSettings() {
  if (m_station && m_frame) {
    const CString file =
        SL2Settings::FileOf(m_frame->GetSection(), StationWindows().GetLayoutFileName());
    const CSettingsSection section(file, m_frame->GetSection());
    section.ColumnIds("BidCols", "", m_settings.bidCols.data(), SL2Settings::kColumnSlots);
    section.ColumnWidths("BidWidths", m_settings.bidCols.data(), SL2Settings::kColumnSlots);
    section.ColumnIds("AskCols", "", m_settings.askCols.data(), SL2Settings::kColumnSlots);
    section.ColumnWidths("AskWidths", m_settings.askCols.data(), SL2Settings::kColumnSlots);
  }
  // The first slot speaks for its whole side: a width of 0 or more there makes ApplyColumns take
  // the stored widths, a negative one makes it use the plain widths of the kinds.
  ApplyColumns(false, m_settings.bidCols, m_settings.bidCols[0].Width >= 0);
  ApplyColumns(true, m_settings.askCols, m_settings.askCols[0].Width >= 0);
}

// Rebuilds one side's columns from the slots. Slots with an id out of range are skipped, so slot
// and column numbers can differ: ids 1, -1, 3 become columns 0 and 1. The side's map goes from
// kind to column, and its stored list runs in step with the grid columns. A kind given twice is
// mapped to its last column only. The side has no data rows afterwards until ReloadRows runs.
void CLevelTwoView::ApplyColumns(bool ask,
                                 const std::array<COrvColumn, SL2Settings::kColumnSlots>& columns,
                                 bool takeWidths) {
  CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  std::array<int, kColumnKinds>& columnOf = ask ? m_askColumnOf : m_bidColumnOf;
  std::vector<int>& stored = ask ? m_askStored : m_bidStored;
  std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  columnOf.fill(-1);
  stored.clear();
  if (!grid) return;
  // The grid rows go with the columns; ReloadRows makes them again.
  rows.clear();
  // Only the grid's rows and the side's list go here. The CL2Row objects themselves live on in
  // m_ownedGridRows until ReloadRows drops them.
  grid->SetRowCount(1);
  grid->SetColumnCount(0);
  grid->SetFixedRowCount(1);
  for (const COrvColumn& slot : columns) {
    if (slot.ColumnId < 0 || slot.ColumnId >= kColumnKinds) continue;
    const SColumnKind& kind = kKindTable[slot.ColumnId];
    const int column = grid->InsertColumn(kind.heading ? LoadResText(kind.heading).GetString() : "",
                                          kind.format | DT_VCENTER | DT_SINGLELINE);
    if (column < 0) continue;
    columnOf[static_cast<std::size_t>(slot.ColumnId)] = column;
    stored.push_back(slot.Width);
    int width = kind.plainWidth;
    // The blank kind keeps its table width whatever the settings hold, and a negative stored width
    // counts as 0.
    if (takeWidths && slot.ColumnId != kColBlank) width = std::max(0, slot.Width);
    grid->SetColumnWidth(column, width);
  }
  SetHeaderHeight();
}

// Moves one column and rebuilds the side. With columns A B C D, dragging A (0) to drop place 3
// gives place 2 and the order B C A D; dragging D (3) to place 1 gives A D B C. Dropping a column
// just before or just after itself changes nothing.
void CLevelTwoView::MoveColumn(bool ask, int from, int to) {
  CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  if (!grid) return;
  const int count = std::min(grid->GetColumnCount(), SL2Settings::kColumnSlots - 1);
  // The drop place may equal the column count, which means behind the last column, while the
  // dragged column must be an existing one. The count stops one short of the slots because
  // ReadColumns never fills the last slot.
  if (from < 0 || from >= count || to < 0 || to > count) return;
  // The drop place counts the dragged column itself when it lies to the right of it.
  const int place = to > from ? to - 1 : to;
  if (place == from) return;
  // Taken from the grid and not from m_settings, so widths the trader has dragged since the last
  // save move along with their columns.
  std::array<COrvColumn, SL2Settings::kColumnSlots> columns = ReadColumns(ask);
  const auto first = columns.begin();
  if (place < from) {
    std::rotate(first + place, first + from, first + from + 1);
  } else {
    std::rotate(first + from, first + from + 1, first + place + 1);
  }
  (ask ? m_settings.askCols : m_settings.bidCols) = columns;
  // The grid rows go with the columns: the books are asked for again to fill the new ones.
  if (m_frame) m_frame->Subscribe(m_symbol, false, true, false);
  ApplyColumns(ask, columns, true);
  ReloadRows();
  FitColumns(false);
  if (m_frame) m_frame->Subscribe(m_symbol, true, true, false);
}

// The grid sends its own id, with the dragged column in the low word and the drop place in the
// high word.
LRESULT CLevelTwoView::OnColumnDropped(WPARAM id, LPARAM places) {
  if (id == kBidGridId || id == kAskGridId) {
    MoveColumn(id == kAskGridId, LOWORD(places), HIWORD(places));
  }
  return 0;
}

LRESULT CLevelTwoView::OnGridScroll(WPARAM id, LPARAM codeAndPlace) {
  // Only the ask grid may show a scroll bar; the bids keep its place.
  if (id != kAskGridId || !m_bidGrid) return 0;
  m_bidGrid->FollowVertScroll(codeAndPlace);
  return 0;
}

// The reverse of ApplyColumns: describes the grid as it stands, in slots. Slots past the last
// column come out with id -1 and width -1, which ApplyColumns skips, and the final slot keeps its
// default value.
std::array<COrvColumn, SL2Settings::kColumnSlots> CLevelTwoView::ReadColumns(bool ask) const {
  std::array<COrvColumn, SL2Settings::kColumnSlots> columns;
  const CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  const std::vector<int>& stored = ask ? m_askStored : m_bidStored;
  for (int i = 0; i < SL2Settings::kColumnSlots - 1; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    columns[at].ColumnId = ColumnKind(ask, i);
    int width = grid && i < grid->GetColumnCount() ? grid->GetColumnWidth(i) : -1;
    // A column the fit squeezed out of a narrow window stays a shown column.
    if (width == 0 && at < stored.size() && stored[at] > 0) width = stored[at];
    columns[at].Width = width;
  }
  return columns;
}

int CLevelTwoView::ColumnIndex(bool ask, int kind) const {
  if (kind < 0 || kind >= kColumnKinds) return -1;
  return (ask ? m_askColumnOf : m_bidColumnOf)[static_cast<std::size_t>(kind)];
}

// Searches the kind map backwards. The test for a negative column is needed because absent kinds
// hold -1 themselves: without it a column of -1 would match the first absent kind.
int CLevelTwoView::ColumnKind(bool ask, int column) const {
  if (column < 0) return -1;
  const std::array<int, kColumnKinds>& columnOf = ask ? m_askColumnOf : m_bidColumnOf;
  for (int kind = 0; kind < kColumnKinds; ++kind) {
    if (columnOf[static_cast<std::size_t>(kind)] == column) return kind;
  }
  return -1;
}

// Finds the widest text of each kind in the grid's font, looking only at rows that can be in
// sight, and lets FitColumnWidths share out the client width. It does nothing while autosizing is
// off unless forced, as the fit command does.
void CLevelTwoView::FitColumns(bool force) {
  if (!m_settings.autosizeCols && !force) return;
  for (const bool ask : {false, true}) {
    CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
    if (!grid || !grid->GetSafeHwnd()) continue;
    CClientDC dc(grid);
    CFont* font = m_hasFont ? &m_gridFont : grid->GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    auto extent = [&dc](const char* text) { return dc.GetTextExtent(CString(text)).cx; };
    std::array<int, kColumnKinds> widths{};
    // Sample texts set a least width for each kind, so the columns of an empty book do not
    // collapse and small changes in the texts do not shift them.
    widths[kColPrice] = extent("123.45");
    widths[kColSize] = extent("1000");
    widths[kColTime] = extent(m_settings.showSeconds ? "12:34:56" : "12:34");
    widths[kColMaker] = widths[kColName] = extent("ABCD");
    CRect client;
    grid->GetClientRect(&client);
    const int rowHeight =
        grid->GetRowCount() > 1 ? grid->GetRowHeight(1) : grid->GetDefCellHeight();
    // The number of whole rows in sight. A client height of 400 with a heading of 25 and rows of
    // 18 gives 375 / 18 = 20, and the loop then measures rows 0 to 20, so a partly visible last
    // row counts too.
    const int whole = rowHeight > 0 ? (client.Height() - grid->GetFixedRowHeight()) / rowHeight : 0;
    const CL2Book::Side& rows = m_book.ShownSide(ask);
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) <= whole; ++i) {
      const CBidAskRow& row = *rows[i];
      widths[kColMaker] = std::max(widths[kColMaker], extent(row.Maker.GetString()));
      widths[kColName] = std::max(widths[kColName], extent(row.MakerText.GetString()));
      widths[kColPrice] = std::max(widths[kColPrice], extent(row.PriceText));
      widths[kColSize] = std::max(widths[kColSize], extent(row.SizeText));
      widths[kColTime] = std::max(widths[kColTime], extent(row.TimeText));
    }
    const int padding = 2 * extent("  ");
    for (const int kind : {kColMaker, kColName, kColPrice, kColSize, kColTime}) {
      widths[static_cast<std::size_t>(kind)] += padding;
    }
    // Set after the padding loop, which leaves this kind out: the picture needs exactly its own
    // width and no margin for text.
    widths[kColImage] = kImageWidth;
    // The font must be out of the device context before the context is released at the end of this
    // pass.
    if (old) dc.SelectObject(old);
    const std::vector<int>& stored = ask ? m_askStored : m_bidStored;
    std::vector<SL2FitColumn> columns;
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
      const std::size_t at = static_cast<std::size_t>(c);
      columns.push_back(
          {ColumnKind(ask, c), at < stored.size() ? stored[at] : 0, grid->GetColumnWidth(c)});
    }
    // Takes a copy of the whole width list, so its 7 must not fall below kColumnKinds: a new
    // column kind needs a larger number here as well, or the copy runs past the end.
    std::array<int, 7> kindWidths{};
    std::copy(widths.begin(), widths.end(), kindWidths.begin());
    const std::vector<int> fitted = FitColumnWidths(columns, kindWidths, client.Width());
    bool changed = false;
    for (std::size_t c = 0; c < fitted.size(); ++c) {
      const int column = static_cast<int>(c);
      // An unchanged width resets no bars, so the bars' notice does not come back for ever.
      if (grid->GetColumnWidth(column) == fitted[c]) continue;
      grid->SetColumnWidth(column, fitted[c]);
      changed = true;
    }
    if (changed) grid->Invalidate(FALSE);
  }
}

// Works out the colours anew and gives them to the book and the grids. Cells keep the row colours
// they were last given, and only FillGrid replaces them, which is why the book is marked dirty and
// the grids are not just repainted.
void CLevelTwoView::ApplyTheme() {
  m_look = ThemeLook(m_settings);
  m_book.SetLevelColors(m_look.back, m_look.text);
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get()}) {
    if (!grid) continue;
    grid->SetGridBkColor(m_look.gridBack);
    grid->SetGridLines(m_settings.gridLines ? GVL_BOTH : GVL_NONE);
    grid->SetGridLineColor(m_settings.gridColor);
    if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
  }
  if (m_frame) m_frame->MarkBookDirty();
}

// Hidden headings are a row 0 of height 0, not a missing row. Data rows therefore start at grid
// row 1 either way, and the row arithmetic elsewhere can rely on it.
void CLevelTwoView::SetHeaderHeight() {
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get()}) {
    if (!grid || grid->GetRowCount() < 1) continue;
    const int rowHeight = grid->GetRowCount() > 1 ? grid->GetRowHeight(1) : kRowHeight;
    grid->SetRowHeight(0, m_settings.showHeader ? static_cast<int>(rowHeight * kHeaderScale) : 0);
    if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
  }
}

// Two separate switches: the tips over cell texts follow the station's setting, those on the bars
// follow this window's own.
void CLevelTwoView::ApplyToolTips() {
  const bool textTips = !m_station || StationSettings().LevelTwo.TextTips;
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get()}) {
    if (grid) grid->EnableTitleTips(textTips);
  }
  if (m_frame) m_frame->EnableBarToolTips(m_settings.toolTips);
}

void CLevelTwoView::ToggleHeaders() {
  m_settings.showHeader = !m_settings.showHeader;
  SetHeaderHeight();
  FitColumns(false);
}

void CLevelTwoView::ToggleScrollBar() {
  m_settings.showScroll = !m_settings.showScroll;
  // Only the ask grid carries the bar. OnGridScroll moves the bids along with it, and RefreshBook
  // keeps both grids at the same number of rows for that reason.
  if (m_askGrid) {
    m_askGrid->SetShowScrollBars(m_settings.showScroll);
    if (m_askGrid->GetSafeHwnd()) m_askGrid->ResetScrollBars();
  }
  FitColumns(false);
}

// The dialog works on its own copy of the values, so a cancel leaves m_settings as it was. A field
// added to the order defaults has to be copied in both directions here.
void CLevelTwoView::EditOrderDefaults() {
  if (!m_station || !m_frame) return;
  CWndGuard guard(this);
  COeSettingsDlg dialog(m_frame, kOrderDefaultsTemplate, kOrderDefaultsPriceDefId);
  dialog.secondStopNeedsServerFlag = true;
  COeSettingsDlg::SValues& v = dialog.values;
  SL2Settings& s = m_settings;
  v.qtyToOpen = s.qtyToOpen;
  v.qtyToClose = s.qtyToClose;
  v.qtyToInc = s.qtyToInc;
  v.qtyIsClose = s.qtyIsClose;
  v.flatPrice = s.flatPrice;
  v.buyPrice = s.buyPrice;
  v.buyInc = s.buyInc;
  v.sellPrice = s.sellPrice;
  v.sellInc = s.sellInc;
  v.buyStp = s.buyStp;
  v.sellStp = s.sellStp;
  v.priceAsNum = s.priceAsNum;
  v.priceDef = s.priceDef;
  v.updatePrice = s.updatePrice;
  v.defAcct = s.defAcct;
  v.defDest = s.defDest;
  // The dialog pumps messages, so this window can be destroyed while it is open. After that s
  // refers to a member that no longer exists, and the method has to leave without touching it.
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  s.qtyToOpen = v.qtyToOpen;
  s.qtyToClose = v.qtyToClose;
  s.qtyToInc = v.qtyToInc;
  s.qtyIsClose = v.qtyIsClose;
  s.flatPrice = v.flatPrice;
  s.buyPrice = v.buyPrice;
  s.buyInc = v.buyInc;
  s.sellPrice = v.sellPrice;
  s.sellInc = v.sellInc;
  s.buyStp = v.buyStp;
  s.sellStp = v.sellStp;
  s.priceAsNum = v.priceAsNum;
  s.priceDef = v.priceDef;
  s.updatePrice = v.updatePrice;
  s.defAcct = v.defAcct;
  s.defDest = v.defDest;
  SaveSettings();
}

// The pages edit a copy that replaces m_settings only on OK. The columns are read from the grids
// first, so the pages open with what the trader sees, dragged widths included.
void CLevelTwoView::EditSettings() {
  if (!m_frame) return;
  CWndGuard guard(this);
  m_settings.bidCols = ReadColumns(false);
  m_settings.askCols = ReadColumns(true);
  SL2Settings edited = m_settings;
  CL2GeneralPg look(edited);
  CSwGeneralPg::StartPageFont(look, m_hasFont, m_font, m_bidGrid.get());
  CL2LevelTwoPg makers(edited);
  CSwSettingsSheet sheet(kTextL2SettingsCaption, m_frame);
  sheet.AddPage(&look);
  sheet.AddPage(&makers);
  // The books come again once the window shows its new columns and filters.
  m_frame->Subscribe(m_symbol, false, true, false);
  const bool ok = (m_station ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal()) == IDOK;
  if (!guard.IsAlive()) return;
  if (ok) {
    m_settings = edited;
    if (look.hasFont) SetGridFont(look.font);
    // From here the new settings go out in the order the parts depend on each other: filter, bars
    // and colours, then columns, then the rows that the new columns threw away, then the fit.
    ApplySettings();
    ApplyColumns(false, m_settings.bidCols, true);
    ApplyColumns(true, m_settings.askCols, true);
    ReloadRows();
    FitColumns(false);
    m_book.RefreshSymbolMakerFlags();
    UpdateQuoteFigures();
    SaveSettings();
  }
  // Reached after a cancel too, because the subscription was dropped before the sheet opened;
  // without this the book would stay empty of news.
  m_frame->Subscribe(m_symbol, true, true, false);
  m_frame->MarkBookDirty();
}

// The result says whether the command belongs to this view, not whether it changed something: a
// row command whose row has gone does nothing and still returns true.
bool CLevelTwoView::OnViewCommand(UINT id) {
  switch (id) {
    case kCmdSettings:
      EditSettings();
      return true;
    case kCmdFitColumns:
      FitColumns(true);
      return true;
    case kCmdHeaders:
      ToggleHeaders();
      return true;
    case kCmdScrollBar:
      ToggleScrollBar();
      return true;
    case kCmdToolTips:
      ToggleToolTips();
      return true;
    case kCmdSaveAsDefault:
      SaveAsDefault();
      return true;
    case kCmdOrderDefaults:
      EditOrderDefaults();
      return true;
    case kCmdAddSpecialMaker:
    case kCmdRemoveSpecialMaker:
    case kCmdRemoveRow:
      break;
    default:
      return false;
  }
  // The row may have left the book while the menu was open.
  if (!IsContextCommandEnabled(id)) return true;
  const CString maker = m_contextRow->Maker;
  if (id == kCmdRemoveRow) {
    // The pointer is cleared right after the removal, so that a later command cannot reach a row
    // the book no longer has.
    m_book.RemoveKeyedRow(m_contextRow);
    m_contextRow = nullptr;
  } else if (id == kCmdAddSpecialMaker) {
    // New entries go under "*", not under the symbol, and a maker already listed there is not
    // added twice.
    std::vector<CString>& makers = m_settings.specEcns["*"];
    if (std::find(makers.begin(), makers.end(), maker) == makers.end()) makers.push_back(maker);
  } else {
    CString root;
    CString shareClass;
    if (m_station) StationSymbols().SplitShareClass(m_symbol, root, shareClass);
    // The maker may stand under the symbol's root, under "*" or under both, so both lists are
    // cleaned; one entry left behind could keep it special.
    for (const CString& key : {root, CString("*")}) {
      const auto found = m_settings.specEcns.find(key);
      if (found == m_settings.specEcns.end()) continue;
      std::erase(found->second, maker);
    }
  }
  // The rows carry the special-maker mark as a flag that RowColors reads, so it has to be worked
  // out again once the lists have changed.
  m_book.RefreshSymbolMakerFlags();
  if (m_frame) {
    m_frame->MarkBookDirty();
    if (COrderEntryDlgBar* bar = m_frame->GetOrderBar()) {
      if (CWnd* price = bar->GetDlgItem(COrderEntryDlgBar::kPriceId)) price->SetFocus();
    }
  }
  return true;
}

// m_contextRow is a plain pointer kept since the right click, so the book is asked whether it
// still holds that row before the pointer is followed. Adding and removing a special maker exclude
// each other through the row's flag, and both need special-maker highlighting to be on.
bool CLevelTwoView::IsContextCommandEnabled(UINT id) const {
  if (!m_contextRow || !m_book.Holds(m_contextRow)) return false;
  switch (id) {
    case kCmdAddSpecialMaker:
      return m_settings.hiliteSpecEcn && !m_contextRow->IsSymbolMaker;
    case kCmdRemoveSpecialMaker:
      return m_settings.hiliteSpecEcn && m_contextRow->IsSymbolMaker;
    case kCmdRemoveRow:
      return !m_station || !StationSymbols().IsBrazilSymbol(m_symbol, false);
    default:
      return false;
  }
}

// Grid row 0 is the heading, so grid row n belongs to slot n - 1. A click on the heading, outside
// the rows or on an empty slot gives null, which disables the row commands.
void CLevelTwoView::SetContextRow(bool ask, int gridRow) {
  const std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  m_contextRow = gridRow >= 1 && gridRow <= static_cast<int>(rows.size())
                     ? rows[static_cast<std::size_t>(gridRow - 1)]->Row
                     : nullptr;
}

void CLevelTwoView::ShowContextMenu(CPoint screen) {
  if (!m_frame) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kCmdAddSpecialMaker, LoadResText(kTextAddSpecialMaker));
  menu.AppendMenu(MF_STRING, kCmdRemoveSpecialMaker, LoadResText(kTextRemoveSpecialMaker));
  menu.AppendMenu(MF_STRING, kCmdFitColumns, LoadResText(kTextFitColumns));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdRemoveRow, LoadResText(kTextRemoveRow));
  // The window menu's Order and View menus, as submenus: moved over, so each menu is destroyed
  // once, with the popup.
  CMenu windowMenu;
  if (windowMenu.LoadMenu(CLevelTwoFrame::kTemplate)) {
    for (const UINT text : {kTextCommandsMenu, kTextViewMenu}) {
      // Position 0 both times: RemoveMenu takes a submenu out without destroying it, and the next
      // one moves up to the front.
      CMenu* sub = windowMenu.GetSubMenu(0);
      if (!sub) break;
      const HMENU handle = sub->GetSafeHmenu();
      windowMenu.RemoveMenu(0, MF_BYPOSITION);
      menu.AppendMenu(MF_SEPARATOR);
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), LoadResText(text));
    }
  }
  // The frame is the menu's owner, so the chosen command is sent to the frame and not to this
  // view.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

void CLevelTwoView::SaveAsDefault() {
  if (!m_frame) return;
  const CString own = m_frame->GetSection();
  // The frame's section is swapped only for the save and then put back. Because the name holds
  // "-0", SaveSettings leaves out the frame's own keys and the "RqDlgPos" place.
  m_frame->SetSection("LevelTwo-0");
  SaveSettings();
  m_frame->SetSection(own);
  XMessageBox(m_frame->GetSafeHwnd(), LoadResText(kTextSavedAsDefault),
              LoadResText(kTextDeskCaption), MB_OK | MB_ICONINFORMATION, nullptr);
}

// A right click the grid reports itself: a drag that ends where it starts, so the menu shows.
// With "L1Click" the press opened a ticket instead.
void CLevelTwoView::OnBidRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_station && StationSettings().LevelTwo.L1Click) return;
  SetContextRow(false, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
  CPoint at;
  GetCursorPos(&at);
  BeginRightDrag(at);
  EndRightDrag(at);
}

void CLevelTwoView::OnAskRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_station && StationSettings().LevelTwo.L1Click) return;
  SetContextRow(true, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
  CPoint at;
  GetCursorPos(&at);
  BeginRightDrag(at);
  EndRightDrag(at);
}

// Catches presses on the grids before the grids see them. A right press always ends here, either
// as a selling ticket or as the start of a window drag. A left press goes on to the grid, which
// reports it as a click, unless "L1Click" is on and the press hit a filled row.
BOOL CLevelTwoView::PreTranslateMessage(MSG* msg) {
  const bool left = msg->message == WM_LBUTTONDOWN;
  if ((left || msg->message == WM_RBUTTONDOWN) && m_bidGrid && m_askGrid) {
    const bool ask = msg->hwnd == m_askGrid->GetSafeHwnd();
    if (ask || msg->hwnd == m_bidGrid->GetSafeHwnd()) {
      CGridCtrl& grid = ask ? *m_askGrid : *m_bidGrid;
      // The casts to short keep the sign: a position one pixel left of the grid arrives as 0xFFFF
      // and would otherwise be read as 65535.
      CPoint point(static_cast<short>(LOWORD(msg->lParam)),
                   static_cast<short>(HIWORD(msg->lParam)));
      const int gridRow = grid.GetCellFromPt(point).row;
      // With "L1Click" a row's left click opens a buying ticket on it, a right click a selling
      // one; the click is the ticket's.
      const bool l1Click = m_station && StationSettings().LevelTwo.L1Click;
      if (left) {
        const CBidAskRow* row = RowOfGrid(ask, gridRow);
        if (!l1Click || !row) return CView::PreTranslateMessage(msg);
        OpenLevelOneForRow(*row, kTextBuy);
        return TRUE;
      }
      SetContextRow(ask, gridRow);
      if (l1Click && m_contextRow) {
        OpenLevelOneForRow(*m_contextRow, kTextSell);
        return TRUE;
      }
      // The press is in the grid's own coordinates, while the drag works in screen coordinates,
      // which stay valid as the window moves.
      grid.ClientToScreen(&point);
      // This captures the mouse for the view, so the moves and the release that follow reach
      // OnMouseMove and OnRButtonUp here and not the grid that was pressed.
      BeginRightDrag(point);
      return TRUE;
    }
  }
  return CView::PreTranslateMessage(msg);
}

const CBidAskRow* CLevelTwoView::RowOfGrid(bool ask, int gridRow) const {
  const std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  return gridRow >= 1 && gridRow <= static_cast<int>(rows.size())
             ? rows[static_cast<std::size_t>(gridRow - 1)]->Row
             : nullptr;
}

void CLevelTwoView::OpenLevelOneForRow(const CBidAskRow& row, UINT sideText) {
  if (!m_station || !m_frame) return;
  SWindowArgs args;
  args.symbol = m_symbol;
  args.side = LoadResText(sideText);
  // A price of 0 or the missing-price mark leaves the new ticket's price empty.
  if (row.Price > 0 && row.Price != kMissingL2Price) {
    args.price = StationFormatting().FormatPriceEx(ScaledToDouble(row.Price, row.Precision),
                                                   m_settings.LocalPrecision());
  }
  args.quantity = std::max(0, row.TotalSize);
  CString dest = row.Maker;
  MakerToDestination(dest, CString());
  // Only a book row or a maker whose converted name is a known destination fills the destination;
  // for another market maker the field stays empty.
  if (row.NoExtraText || IsKnownDestination(dest)) {
    args.destination = StationDests().ValidateDestName(dest, 'E');
  }
  if (COrderEntryDlgBar* bar = m_frame->GetOrderBar()) {
    args.account = bar->GetText(COrderEntryDlgBar::kAccountId);
    args.timeInForce = bar->GetText(COrderEntryDlgBar::kTifId);
  }
  args.linkSource = m_frame;
  StationWindows().OpenLevelOneWindow(args);
}

bool CLevelTwoView::RouteForMaker(CString& maker) const {
  if (!m_station) return false;
  const std::map<CString, CString>& routes = StationSettings().LevelTwoRoutes;
  if (routes.empty()) return false;
  // RouteOfName gets the lookup of the symbol's own destination as a function, so that work is
  // done only when it calls it. The caller's maker is overwritten only when a route is found, that
  // is, when the method returns true.
  const auto route = RouteOfName(
      routes, maker, StationSymbols().IsStockSymbol(m_symbol, GetQuoteRecord()), [this] {
        CString root;
        CString shareClass;
        StationSymbols().SplitShareClass(m_symbol, root, shareClass);
        return DestinationForSymbol(root);
      });
  if (!route) return false;
  maker = *route;
  return true;
}

// A press on the view itself, outside both grids, belongs to no row, so the menu it may open has
// its row commands disabled.
void CLevelTwoView::OnRButtonDown(UINT, CPoint point) {
  m_contextRow = nullptr;
  ClientToScreen(&point);
  BeginRightDrag(point);
}

void CLevelTwoView::OnMouseMove(UINT, CPoint point) {
  if (!m_rightDrag) return;
  ClientToScreen(&point);
  DragWindowTo(point);
}

void CLevelTwoView::OnRButtonUp(UINT, CPoint point) {
  ClientToScreen(&point);
  EndRightDrag(point);
}

void CLevelTwoView::BeginRightDrag(CPoint screen) {
  if (!m_frame) return;
  SetCapture();
  m_rightDrag = true;
  m_dragStart = screen;
  CRect place;
  m_frame->GetWindowRect(&place);
  // Keeps the pointer at the same spot of the window. With the window at (100, 50) and the press
  // at (130, 90) the offset is (30, 40); when the pointer reaches (150, 100), DragWindowTo puts
  // the window at (120, 60).
  m_dragOffset = CSize(screen.x - place.left, screen.y - place.top);
}

void CLevelTwoView::DragWindowTo(CPoint screen) {
  // If another window has taken the capture, the drag is no longer this view's and the frame stays
  // where it is.
  if (!m_rightDrag || !m_frame || CWnd::GetCapture() != this) return;
  m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), screen.x - m_dragOffset.cx,
                        screen.y - m_dragOffset.cy, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLevelTwoView::EndRightDrag(CPoint screen) {
  if (!m_rightDrag) return;
  // Cleared before the menu opens: the menu runs its own message loop, and a mouse move handled in
  // it must not find a drag still going on.
  m_rightDrag = false;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  // Both distances are measured from the press. A release 3 pixels off is still a click and opens
  // the menu; 4 pixels in either direction make it a drag.
  if (std::abs(screen.x - m_dragStart.x) <= kDragSlop &&
      std::abs(screen.y - m_dragStart.y) <= kDragSlop) {
    ShowContextMenu(screen);
  }
}

void CLevelTwoView::ToggleToolTips() {
  m_settings.toolTips = !m_settings.toolTips;
  ApplyToolTips();
}

// --- Settings ------------------------------------------------------------------------------------

void CLevelTwoView::LoadSettings(bool fromFile, COrderDefaults defaults) {
  // The station's order defaults go in before the window's file is read into the same settings;
  // the other way round they would overwrite what the file gave.
  if (m_station) CopyOrderDefaults(m_settings, StationSettings().VurGeneral, defaults);
  if (fromFile && m_station && m_frame) {
    const CString file =
        SL2Settings::FileOf(m_frame->GetSection(), StationWindows().GetLayoutFileName());
    m_frame->SetBookMode(5, false);
    m_settings.Read(file, m_frame->GetSection());
    // The frame's own keys, kept outside the defaults' section only, in the layout file.
    if (m_frame->GetSection().Find("-0") < 0) {
      ReadFrameKeys(*m_frame, StationWindows().GetLayoutFileName(), m_frame->GetSection());
      const CString place =
          CSettingsSection(StationWindows().GetLayoutFileName(), m_frame->GetSection())
              .Text("RqDlgPos");
      int x = -1;
      int y = -1;
      // Both numbers are needed: "40 60" gives the place (40, 60), while an empty or half-written
      // text leaves the place as it was.
      if (std::sscanf(place.GetString(), "%d %d", &x, &y) == 2) m_reservePlace = CPoint(x, y);
    }
  }
  if (fromFile && m_station && m_frame) {
    const CString file =
        SL2Settings::FileOf(m_frame->GetSection(), StationWindows().GetLayoutFileName());
    LOGFONT font{};
    CClientDC dc(this);
    if (CSettingsSection(file, m_frame->GetSection()).Font(font, &dc)) SetGridFont(font);
  }
  // Also runs when no file was read, so that the book, the bars and the grids always match
  // m_settings.
  ApplySettings();
}

// Pushes m_settings out to the book's options, the maker filter, the frame's bars and the grids.
// These parts keep their own copies, so a changed setting shows only after this call or the
// matching smaller one.
void CLevelTwoView::ApplySettings() {
  CL2Book::SOptions& options = m_book.Options();
  options.secondSort = m_settings.secondSort;
  options.filterOddLot = m_settings.filterOddLot;
  options.showLevel2 = m_settings.showLevel2;
  options.entireBook = m_settings.entireBook;
  options.roundBidAsk = m_station && StationSettings().LevelTwo.RoundBidAskPrice;
  if (m_station) m_settings.programPrecision = StationSettings().General.Precision;
  m_book.SetLocalPrecision(m_settings.LocalPrecision());
  LoadMakerFilter();
  if (m_frame) {
    m_frame->ShowDepthBar(m_settings.showDepthBar);
    m_frame->ShowLevelOneBar(m_settings.showLevelOne);
    m_frame->ShowExQuoteBar(m_settings.showExQuote);
    m_frame->ShowOpenOrdersBar(m_settings.showOpenOrders);
  }
  if (m_askGrid) m_askGrid->SetShowScrollBars(m_settings.showScroll);
  if (m_frame && m_frame->GetLevelOneBar()) {
    m_frame->GetLevelOneBar()->ShowQuickMode(m_settings.quickOeMode);
    m_frame->GetLevelOneBar()->SymbolBox().SetAutoComplete(
        m_station && StationSettings().General.SymAutoComplete);
  }
  ApplyTheme();
  ApplyToolTips();
}

void CLevelTwoView::SetGridFont(const LOGFONT& font) {
  m_font = font;
  m_hasFont = true;
  // The old font object is given up first so that the member can take the new one. If creating it
  // fails, the method stops before the grids or the bars are touched.
  m_gridFont.DeleteObject();
  if (!m_gridFont.CreateFontIndirect(&m_font)) return;
  LOGFONT bold = m_font;
  // Headings and the open orders bar take the trader's font in bold, and never in italics.
  bold.lfWeight = FW_BOLD;
  bold.lfItalic = 0;
  m_boldFont.DeleteObject();
  if (m_frame && m_frame->GetOpenOrdersBar() && m_boldFont.CreateFontIndirect(&bold)) {
    m_frame->GetOpenOrdersBar()->RefreshLayout(&m_boldFont);
  }
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get()}) {
    if (!grid || !grid->GetSafeHwnd()) continue;
    // FALSE asks the grid not to repaint yet; the Invalidate at the end of the pass does it once,
    // after the headings and row heights are set too.
    grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_gridFont.GetSafeHandle()), FALSE);
    grid->GetDefaultCell(TRUE, FALSE)->SetFont(&bold);
    grid->GetDefaultCell(TRUE, TRUE)->SetFont(&bold);
    // Rows and the heading grow to hold the font, never below their usual height.
    const int rowHeight = std::max(kRowHeight, grid->GetDefaultCell(FALSE, FALSE)->GetHeight());
    for (int row = 1; row < grid->GetRowCount(); ++row) grid->SetRowHeight(row, rowHeight);
    grid->Invalidate();
  }
  // Comes last because the heading is sized from row 1, whose height the loop has just set: a row
  // of 22 pixels gives a heading of 31.
  SetHeaderHeight();
}

// Collects the window's live state into m_settings and then writes it. Nothing is saved without
// both station and frame, since they supply the file and the section.
void CLevelTwoView::SaveSettings() {
  if (!m_station || !m_frame) return;
  m_settings.symbol = m_frame->GetDisplaySymbol();
  const CString file =
      SL2Settings::FileOf(m_frame->GetSection(), StationWindows().GetLayoutFileName());
  // A bar that does not exist says nothing about the trader's choice, so its setting is left as it
  // was and not saved as hidden.
  if (m_frame->GetLevelOneBar()) m_settings.showLevelOne = m_frame->IsLevelOneBarShown();
  if (m_frame->GetExQuoteBar()) m_settings.showExQuote = m_frame->IsExQuoteBarShown();
  if (m_frame->GetOpenOrdersBar()) m_settings.showOpenOrders = m_frame->IsOpenOrdersBarShown();
  m_settings.Write(file, m_frame->GetSection());
  m_frame->WriteControlBars(file);
  CSettingsSection(file, m_frame->GetSection()).SetInt("Mode", m_frame->GetBookMode());
  if (m_frame->GetSection().Find("-0") < 0) {
    WriteFrameKeys(*m_frame, StationWindows().GetLayoutFileName(), m_frame->GetSection());
    CString place;
    place.Format("%d %d", m_reservePlace.x, m_reservePlace.y);
    CSettingsSection(StationWindows().GetLayoutFileName(), m_frame->GetSection())
        .SetText("RqDlgPos", place);
  }
  // The columns as the grids show them now (a dragged width included); the eighth slot is
  // never written.
  const CSettingsSection section(file, m_frame->GetSection());
  m_settings.bidCols = ReadColumns(false);
  m_settings.askCols = ReadColumns(true);
  for (const auto& [ids, widths, columns] :
       {std::tuple{"BidCols", "BidWidths", &m_settings.bidCols},
        std::tuple{"AskCols", "AskWidths", &m_settings.askCols}}) {
    section.SetColumnIds(ids, columns->data(), SL2Settings::kColumnSlots - 1);
    section.SetColumnWidths(widths, columns->data(), SL2Settings::kColumnSlots - 1, true);
  }
  SL2Settings::PurgeObsoleteKeys(m_frame->GetSection(), StationWindows().GetLayoutFileName());
  if (m_hasFont) {
    CClientDC dc(this);
    section.SetFont(m_font, &dc);
  }
}

// --- The symbol ----------------------------------------------------------------------------------

void CLevelTwoView::LoadSymbol(const CString& symbol, bool force, bool link) {
  // An empty symbol stands for the one typed in the level-one bar. Trimming and upper case make "
  // ibm" and "IBM" the same symbol, so the comparison below does not reload it.
  CString wanted = symbol;
  if (wanted.IsEmpty() && m_frame && m_frame->GetLevelOneBar()) {
    wanted = m_frame->GetLevelOneBar()->GetSymbolText();
  }
  wanted.Trim();
  wanted.MakeUpper();
  // Skips the load only when the view and the frame both show this symbol already. With force the
  // load goes through regardless, for example to clear the ticket.
  if (!force && wanted == m_symbol && m_frame && wanted == m_frame->GetDisplaySymbol()) return;
  // The old symbol is let go under the frame's display symbol, before m_symbol changes.
  if (m_frame) m_frame->Subscribe(m_frame->GetDisplaySymbol(), false, true, true);
  m_symbol = wanted;
  if (!m_frame) return;
  if (CL2LevelOneBar* bar = m_frame->GetLevelOneBar()) {
    bar->SetSymbolText(wanted);
    bar->SymbolBox().AddToHistory(wanted);
    bar->ClearFigures();
  }
  m_frame->SetStatusText("", GetSysColor(COLOR_WINDOWTEXT));
  m_frame->ShowMarketText("");
  if (CL2ExQuoteBar* exQuote = m_frame->GetExQuoteBar()) exQuote->Clear();
  // Marks left by the old symbol. Kept sizes would show up as a size change in the new symbol, and
  // the permission stays off until a quote reply names a market the station may see.
  ForgetBboSizes();
  m_indicationShown = false;
  m_indicationRemoved = false;
  m_quotePermitted = false;
  if (COrderEntryDlgBar* bar = m_frame->GetOrderBar()) {
    bar->FillDestinations();
    bar->UpdateFunariEntry(wanted);
    // "SymAcctChg" keeps the ticket for the next symbol unless the load is forced.
    if (force || !m_station || StationSettings().LevelTwo.SymAcctChg == 0) bar->ClearTicket(force);
  }
  // Comes after all the clearing, so that what arrives for the new symbol is not wiped together
  // with the old one.
  m_frame->Subscribe(wanted, true, true, true);
  // The symbol is passed on only when the caller asks for it, the window is in a link group and
  // there is a symbol to pass.
  if (link && m_station && m_frame->GetLinkGroup() > 0 && !wanted.IsEmpty()) {
    StationHub().BroadcastLinkSymbol(wanted, "", m_frame->GetLinkGroup(), nullptr, m_frame, false,
                                     0, 0);
  }
}

void CLevelTwoView::ApplySymbolText(const CString& text) {
  CString wanted = text;
  if (wanted.IsEmpty() && m_frame && m_frame->GetLevelOneBar()) {
    wanted = m_frame->GetLevelOneBar()->GetSymbolText();
  }
  wanted.Trim();
  wanted.MakeUpper();
  if (wanted != m_symbol) LoadSymbol(wanted, false);
}

CQuoteInfo* CLevelTwoView::GetQuoteRecord() const {
  // Null is an ordinary answer here, for a missing station, an empty symbol or a symbol the cache
  // does not know, so callers test the result. The symbol is looked up by its root and the first
  // letter of its share class, with 0 for no class.
  if (!m_station || m_symbol.IsEmpty()) return nullptr;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  return StationCache().FindQuoteInfo(root, shareClass.IsEmpty() ? 0 : shareClass[0]);
}

// --- The book ------------------------------------------------------------------------------------

void CLevelTwoView::ClearBook() {
  // The slots are detached before the book is emptied, and the mark and the context row go with
  // them, so that no pointer is left to a row the book has dropped.
  for (CL2Row* row : m_bidRows) row->Row = nullptr;
  for (CL2Row* row : m_askRows) row->Row = nullptr;
  // A hot key's walk down the book starts again at the top of the new one.
  ClearMark();
  m_contextRow = nullptr;
  m_book.Clear();
}

void CLevelTwoView::AddGridRow(bool ask) {
  CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  if (!grid) return;
  // m_ownedGridRows is the owner; the side's list and the grid's item data hold plain pointers.
  // Since each slot is allocated on its own, its address stays the same when the vector grows.
  m_ownedGridRows.push_back(std::make_unique<CL2Row>());
  CL2Row* data = m_ownedGridRows.back().get();
  (ask ? m_askRows : m_bidRows).push_back(data);
  const int row = grid->InsertRow("");
  grid->SetRowHeight(
      row, m_hasFont ? std::max(kRowHeight, grid->GetDefaultCell(FALSE, FALSE)->GetHeight())
                     : kRowHeight);
  // The slot's pointer is kept in the maker column's item data, or in column 0 when that side
  // shows no maker column.
  const int makerColumn = ColumnIndex(ask, kColMaker);
  grid->SetItemData(row, makerColumn >= 0 ? makerColumn : 0, reinterpret_cast<LPARAM>(data));
  FormatGridRow(*grid, row, ask);
}

void CLevelTwoView::FormatGridRow(CGridCtrl& grid, int row, bool ask) {
  for (int c = 0; c < grid.GetColumnCount(); ++c) {
    const int kind = ColumnKind(ask, c);
    if (kind < 0) continue;
    // DT_NOPREFIX keeps an "&" in a maker's name as a character; without it the drawing would turn
    // it into an underline.
    UINT format = kKindTable[kind].format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (kind == kColMaker || kind == kColName) format |= DT_END_ELLIPSIS;
    if (kind == kColImage) grid.SetCellType(row, c, RUNTIME_CLASS(CL2ImageCell));
    grid.SetItemFormat(row, c, format);
  }
}

// Starts both sides anew with kGridRows blank slots. It empties the book as well, which is why
// MoveColumn and EditSettings subscribe again afterwards. The book is cleared while the slots
// still exist, because ClearBook writes to them.
void CLevelTwoView::ReloadRows() {
  ClearBook();
  for (CGridCtrl* grid : {m_bidGrid.get(), m_askGrid.get()}) {
    if (grid) grid->SetRowCount(1);
  }
  m_bidRows.clear();
  m_askRows.clear();
  m_ownedGridRows.clear();
  for (int i = 0; i < kGridRows; ++i) {
    AddGridRow(false);
    AddGridRow(true);
  }
  SetHeaderHeight();
}

void CLevelTwoView::FormatRowTexts(CBidAskRow& row) const {
  // A missing price is known by its value and its precision together. A price of 0 is shown blank
  // as well.
  const bool noPrice = row.Price == kMissingL2Price && row.Precision == kMissingL2Precision;
  if (noPrice || row.Price == 0) {
    row.PriceText[0] = 0;
  } else {
    FormatScaledPrice(row.PriceText, sizeof row.PriceText, row.Price, row.Precision);
  }
  const LevelTwoKeys* keys = m_station ? &StationSettings().LevelTwo : nullptr;
  // Without a station, sizes are shown in hundreds and mixed lots are not rounded.
  FormatBookSize(row.SizeText, sizeof row.SizeText, row.TotalSize, !keys || keys->SizeHundreds,
                 keys && keys->RoundMixedLots);
  // Six digits of time, or fourteen with the date in front.
  const std::string& time = row.Time.Str();
  const char* clock = time.size() >= 14 ? time.data() + 8 : time.data();
  // Each "%.2s" takes two digits from its place, so 093015 shows as 09:30:15, or as 09:30 with
  // seconds off, when the third piece is not used. A time shorter than six characters is shown as
  // it came.
  if (time.size() >= 6) {
    std::snprintf(row.TimeText, sizeof row.TimeText,
                  m_settings.showSeconds ? "%.2s:%.2s:%.2s" : "%.2s:%.2s", clock, clock + 2,
                  clock + 4);
  } else {
    std::snprintf(row.TimeText, sizeof row.TimeText, "%s", time.c_str());
  }
}

// Returns background and text colour; the first rule that fits wins: hot key mark, special maker,
// highlighted destination, held row, and last the colours the book gave the row's price level. A
// station colour pair whose two colours are equal counts as unset, since its text could not be
// read.
std::pair<COLORREF, COLORREF> CLevelTwoView::RowColors(const CBidAskRow& row) const {
  const LevelTwoKeys* keys = m_station ? &StationSettings().LevelTwo : nullptr;
  // The row a hot key took stands out in the best-row colours (the selection's when unset).
  if (row.Marked) {
    if (keys && keys->BestBack != keys->BestText) return {keys->BestBack, keys->BestText};
    return {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  }
  if (m_settings.hiliteSpecEcn && row.IsSymbolMaker) {
    // A maker's own pair of colours goes before the pair shared by the special makers.
    const auto own = m_settings.ecnColors.find(row.Maker);
    if (own != m_settings.ecnColors.end()) return own->second;
    return {m_settings.specEcnBk, m_settings.specEcnText};
  }
  if (row.IsDestination && m_settings.ecnHilite == 1) return {m_look.hiliteBack, m_look.hiliteText};
  if (row.Held && keys && keys->MdxBack != keys->MdxText) return {keys->MdxBack, keys->MdxText};
  return {row.BackColor, row.TextColor};
}

bool CLevelTwoView::IsSymbolMaker(const CString& maker) {
  CString root;
  CString shareClass;
  if (m_station) StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  return m_settings.IsSpecialMaker(root, maker);
}

bool CLevelTwoView::ShowsWholeBook() const {
  return m_station && StationSettings().LevelTwo.FullBrazil &&
         StationSymbols().IsBrazilSymbol(m_symbol, false);
}

void CLevelTwoView::FillGrid(bool ask) {
  CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  if (grid && ShowsWholeBook()) {
    // The grid grows to the whole book (aggregated first when the trader asked for it).
    if (m_book.IsAggregated()) m_book.AggregateByPrice(ask);
    // Counted after the aggregation, since merging by price leaves fewer rows to show. The grid
    // only grows here; slots left over after a longer book stay as blank rows.
    const std::size_t wanted = m_book.ShownSide(ask).size();
    if (rows.size() < wanted) {
      grid->SetRedraw(FALSE);
      while (rows.size() < wanted) AddGridRow(ask);
      grid->SetRedraw(TRUE);
    }
  }
  m_book.FillSide(ask, rows);
  if (!grid) return;
  // A slot without a row gets these colours and empty texts, which wipes what an earlier, longer
  // book left in its cells.
  const std::pair<COLORREF, COLORREF> empty{m_look.gridBack, GetSysColor(COLOR_WINDOWTEXT)};
  const int columns = grid->GetColumnCount();
  // A participant that came without its second text is a book: its name takes the trader's
  // book prefix and suffix.
  const LevelTwoKeys* keys = m_station ? &StationSettings().LevelTwo : nullptr;
  // Stands outside the loops because text may still point into it when SetItemText is called. A
  // longer name is cut to this size.
  char bookName[2 * CBidAskRow::kTextSize];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int gridRow = static_cast<int>(i) + 1;
    if (gridRow >= grid->GetRowCount()) break;
    CBidAskRow* row = rows[i]->Row;
    if (row) FormatRowTexts(*row);
    const std::pair<COLORREF, COLORREF> colors = row ? RowColors(*row) : empty;
    const bool marker = row && row->IsDestination && m_settings.ecnHilite == 2;
    for (int c = 0; c < columns; ++c) {
      const char* text = "";
      const int kind = ColumnKind(ask, c);
      // Written for each cell on each fill: 0 makes CL2ImageCell draw its marker, and -1 takes
      // away the marker of the row that stood here before.
      grid->SetItemImage(gridRow, c, marker && kind == kColImage ? 0 : -1);
      if (row) {
        switch (kind) {
          case kColMaker:
            text = row->Maker.GetString();
            if (row->NoExtraText && keys &&
                !(keys->BookPrefix.IsEmpty() && keys->BookSuffix.IsEmpty())) {
              std::snprintf(bookName, sizeof bookName, "%s%s%s", keys->BookPrefix.GetString(), text,
                            keys->BookSuffix.GetString());
              text = bookName;
            }
            break;
          case kColPrice:
            text = row->PriceText;
            break;
          case kColSize:
            text = row->SizeText;
            break;
          case kColTime:
            text = row->TimeText;
            break;
          case kColName:
            text = row->MakerText.GetString();
            break;
          default:
            break;
        }
      }
      grid->SetItemText(gridRow, c, text);
      grid->SetItemBkColour(gridRow, c, colors.first);
      grid->SetItemFgColour(gridRow, c, colors.second);
    }
  }
  grid->Invalidate(FALSE);
}

bool CLevelTwoView::IsMarketTextU() const {
  return m_frame && m_frame->GetPaneText(CLevelTwoFrame::kPaneMarket) == "u";
}

void CLevelTwoView::HideDuplicatedBookRows() {
  // Applies only with the split-books right, where a venue can appear twice, as a maker quote and
  // as its book. Symbols with a market suffix and a market pane reading "u" are left alone.
  if (!m_station || (StationConfig().Features4 & kSplitBooksRight) == 0) return;
  if (StationSymbols().HasMarketSuffix(m_symbol, false) || IsMarketTextU()) return;
  struct SVenue {
    bool SL2Settings::*shown;
    const char* quoteMaker;
    const char* bookCode;
    bool always;
  };
  static constexpr SVenue kVenues[] = {
      {&SL2Settings::bookArca, "ARCA", "ARB", true}, {&SL2Settings::bookBats, "BATS", "BAB", true},
      {&SL2Settings::bookAttn, "EDGA", "EAB", true}, {&SL2Settings::bookNoci, "EDGX", "EXB", true},
      {&SL2Settings::bookAmex, "AMEX", "AXB", true}, {&SL2Settings::bookNyse, "NYSE", "NYB", false},
  };
  for (const SVenue& venue : kVenues) {
    // The table names each setting by a pointer to member, so a venue is handled only while the
    // trader has its book switched on.
    if (m_settings.*venue.shown)
      m_book.HideBookRowsAtQuote(venue.quoteMaker, venue.bookCode, venue.always);
  }
  if (m_settings.totalView) {
    for (const char* code : {"NSDQ", "SBSH", "TMBR"})
      m_book.HideBookRowsAtQuote("NASD", code, true);
  }
}

// Returns how many entries were taken out. 0 is also the answer where the cleaning does not apply:
// FixCross off, a market pane reading "u", a Brazilian symbol, a Canadian one before its open, or
// a ".LN" symbol quoted on kLseMarket.
int CLevelTwoView::RemoveCrossedEntries() {
  if (!m_station || !StationCmdLine().FixCross || m_symbol.IsEmpty()) return 0;
  const bool suffix = StationSymbols().HasMarketSuffix(m_symbol, false);
  if ((StationConfig().Features4 & kSplitBooksRight) != 0 && !suffix) return 0;
  if (IsMarketTextU() || StationSymbols().IsBrazilSymbol(m_symbol, false)) return 0;
  const CQuoteInfo* quote = GetQuoteRecord();
  // An open price other than 0 is taken as the sign that the symbol has opened; without a quote
  // record it counts as not open.
  const bool open = quote && quote->OpenPrice != 0;
  if (StationSymbols().IsCanadaSymbol(m_symbol, false) && !open) return 0;
  if (m_symbol.GetLength() > 3 && m_symbol.Right(3) == ".LN" && quote &&
      quote->MarketCode == CL2Book::kLseMarket) {
    return 0;
  }
  const int removed = m_book.RemoveCrossedEntries(!open, LoadResText(kTextPreOpenMaker));
  if (removed > 0 && m_frame) m_frame->MarkBookDirty();
  return removed;
}

void CLevelTwoView::RefreshBook() {
  ++m_refreshCount;
  // Decided again at each refresh, because the trader's choice outlives a change of symbol while
  // merging by price applies only to Brazilian symbols.
  m_book.SetAggregated(m_aggregateByPrice && m_station &&
                       StationSymbols().IsBrazilSymbol(m_symbol, false));
  HideDuplicatedBookRows();
  // Filled only after the duplicated book rows are hidden, so the grids take the book in its final
  // form.
  FillGrid(false);
  FillGrid(true);
  if (m_frame && m_frame->IsDepthBarShown()) m_frame->GetDepthBar()->Invalidate();
  // With the ask grid's scroll bar both grids keep the same rows, so the bids follow its scroll.
  if (m_settings.showScroll) {
    while (m_bidRows.size() < m_askRows.size()) AddGridRow(false);
    while (m_askRows.size() < m_bidRows.size()) AddGridRow(true);
  }
  // The wish to refit waits until here because FitColumns measures the texts that FillGrid has
  // just written into the rows. It is cleared at once, so ordinary refreshes do not shift the
  // columns.
  if (m_refitColumns) {
    m_refitColumns = false;
    FitColumns(false);
  }
}

void CLevelTwoView::FinishSnapshot(bool books) {
  m_refitColumns = true;
  RefreshBook();
  // A waiting hot key fills the ticket itself, and defaults applied now would get in its way.
  if (!m_station || m_fillPending || m_sendPending) return;
  // A desk order's ticket stays as the desk order filled it.
  if (m_frame && m_frame->GetCurrentDeskOrder()) return;
  const auto& keys = StationSettings().LevelTwo;
  // The defaults are applied again only when the station asks for it. After a book snapshot that
  // also takes BboWithBooks, and with SymAcctChg other than 0 the trader's ticket is never
  // replaced here.
  if (keys.LevelTwoBBO && (keys.BboWithBooks || !books) && keys.SymAcctChg == 0) {
    ApplyBarDefaults();
  }
}

void CLevelTwoView::TogglePriceAggregation() {
  m_aggregateByPrice = !m_aggregateByPrice;
  m_refitColumns = true;
  if (m_frame) m_frame->MarkBookDirty();
}

CString CLevelTwoView::CellText(bool ask, int gridRow, Column column) const {
  const CGridCtrl* grid = ask ? m_askGrid.get() : m_bidGrid.get();
  // Reads the text as shown, so a side without this column gives an empty text; a double click
  // then opens its ticket without a price.
  const int at = ColumnIndex(ask, column);
  return grid && at >= 0 ? grid->GetItemText(gridRow, at) : CString();
}

void CLevelTwoView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  // Replies of level 2 fill the book and end in this block; the others carry the symbol's quote
  // and go on to the bars and the ticket.
  if (reply.Level == 2) {
    if (!m_station || !m_frame || reply.GetQuoteItems().empty()) return;
    const auto ours = [this](const CString& sym) {
      return sym == m_frame->GetBookSymbol() ||
             (!m_frame->GetAltBookSymbol().IsEmpty() && sym == m_frame->GetAltBookSymbol());
    };
    // The first item says whose reply it is: another symbol's adds nothing to this book.
    if (!ours(reply.GetQuoteItems().front()->Sym)) return;
    for (const auto& item : reply.GetQuoteItems()) {
      // Tested for each item, as one reply can mix symbols and markets, and each market needs its
      // own permission.
      if (!ours(item->Sym) || !StationSession().HasMarketPermission(item->MarketCode)) continue;
      // One item can hold both a bid and an ask, so it is offered to both sides of the book.
      m_book.AddBidQuoteItem(*item);
      m_book.AddAskQuoteItem(*item);
    }
    // Crossed entries go before the snapshot is shown, so the grids never display them in between.
    RemoveCrossedEntries();
    FinishSnapshot(false);
    return;
  }
  // The bars show the symbol's figures only where the station may see its market.
  if (reply.GetQuoteItemCount() > 0) {
    // The first item's market decides for the whole reply. A reply without items leaves the
    // permission as it was.
    m_quotePermitted = !m_station || StationSession().HasMarketPermission(
                                         reply.GetQuoteItems().front()->MarketCode);
  }
  UpdateQuoteFigures();
  SetPriceIncrements();
  ShowImbalance();
  SetQuantityIncrement();
  // A hot key that switched the symbol runs once the new symbol's quote is here.
  const bool ours = std::any_of(
      reply.GetQuoteItems().begin(), reply.GetQuoteItems().end(),
      [this](const auto& item) { return m_frame && item->Sym == m_frame->GetBookSymbol(); });
  // The hot key takes over the ticket here, so the method returns before the defaults could
  // overwrite it.
  if ((m_fillPending || m_sendPending) && ours) {
    RunPendingHotKey();
    return;
  }
  // A desk order's ticket stays the desk order's.
  COrderEntryDlgBar* orderBar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (orderBar && m_frame->GetCurrentDeskOrder()) {
    orderBar->ApplyDeskOrder();
    return;
  }
  // The ticket takes the symbol's defaults, or with "SymAcctChg" keeps itself and only the
  // position of its account in the new symbol is followed.
  if (orderBar) OnOrderAccountChanged(orderBar->GetText(COrderEntryDlgBar::kAccountId));
}

int CLevelTwoView::GetPosition() const {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station || m_symbol.IsEmpty()) return 0;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  // The position is that of the account now chosen in the ticket, so it changes with that field.
  // No record counts as a position of 0.
  const CPositionItemEx* record = StationCache().Positions().FindPositionItem(
      root, bar->GetText(COrderEntryDlgBar::kAccountId), 'E');
  return record ? record->Position : 0;
}

void CLevelTwoView::ApplyBarDefaults() {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station || m_symbol.IsEmpty()) return;
  // Account and destination come first: the currency two lines below follows from the destination,
  // and GetPosition reads the account back from the bar.
  bar->ApplyAccountAndDestination(m_settings.defAcct, m_settings.defDest);
  bar->SelectCommission("");
  bar->ApplyDestinationCurrency(bar->GetText(COrderEntryDlgBar::kDestinationId));
  const int position = GetPosition();
  SDefaultTicket ticket =
      DefaultTicket(m_settings, position,
                    StationFormatting().HalfQuantity(position, StationSettings().Misc.RoundUp),
                    m_settings.flatPrice == LoadResText(kTextFlatPrice));
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  int perSymbol = 0;
  // 0 means the symbol has no quantity of its own; the cache is asked only when quantities per
  // symbol are switched on.
  if (StationSettings().VurGeneral.QtyPerSym) {
    if (const CSymInfo* info = StationCache().FindSymInfo(root)) perSymbol = info->Qty;
  }
  ApplySymbolQuantities(ticket, perSymbol, StationSymbols().GetSymbolRoundLot(root),
                        StationSymbols().GetSymbolLotSize(root));
  // The price comes last because it depends on the side that DefaultTicket chose. With priceDef
  // off the price is left empty.
  bar->ApplyTicket(ticket, m_settings.priceDef ? DefaultSidePrice(ticket.side) : CString());
  m_frame->SetOrderSymbolAccount(root, bar->GetText(COrderEntryDlgBar::kAccountId));
}

CString CLevelTwoView::DefaultSidePrice(char side) {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return {};
  // Before the symbol has opened the program-wide pre-open defaults hold.
  const bool buy = side == 'B' || side == 'C';
  // Sides 'B' and 'C' take the buying defaults, any other side the selling ones. Keyword,
  // increment and stop condition must all come from the same set, either this window's or the
  // pre-open one.
  const bool session = UseSessionDefaults();
  const auto& pre = StationSettings().VurGeneral;
  const CString keyword = session ? (buy ? m_settings.buyPrice : m_settings.sellPrice)
                                  : (buy ? pre.BuyPricePre : pre.SellPricePre);
  const double increment = session ? (buy ? m_settings.buyInc : m_settings.sellInc)
                                   : (buy ? pre.BuyIncPre : pre.SellIncPre);
  const int condition = session ? (buy ? m_settings.buyStp : m_settings.sellStp)
                                : (buy ? pre.BuyStpPre : pre.SellStpPre);
  // A side effect besides the returned price: condition 1 puts a stop and 2 a synthetic stop into
  // the time in force, and the bar is told so that it follows the new choice. Other values leave
  // the field alone.
  if (condition == 1 || condition == 2) {
    bar->SelectText(COrderEntryDlgBar::kTifId,
                    LoadResText(condition == 1 ? kLevelTwoViewStop : kLevelTwoViewSyntheticStop));
    bar->OnTimeInForceSelected();
  }
  CString price = DefaultPriceText(keyword, increment);
  // Asked for as a number, a keyword is worked out now (a price-type word stays a word).
  if (m_settings.priceAsNum && CFormatting::IsNumericPriceText(price)) {
    price = PlainPriceText(StationFormatting().ParsePriceText(price, GetQuoteRecord(), this));
  }
  return price;
}

void CLevelTwoView::ApplyTabOrder() {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return;
  // The test keeps controls the bar does not have out of the plan, because the loop below uses
  // what GetDlgItem returns without checking it. The symbol box is let through although it sits on
  // the level-one bar; its tab stop is set at the end.
  m_tabPlan = PlanTabOrder(StationSettings().LevelTwoTabOrder, [bar](UINT id) {
    return id == SL2TabPlan::kSymbolBox || bar->GetDlgItem(id) != nullptr;
  });
  CWnd* previous = nullptr;
  for (const auto& [id, stop] : m_tabPlan.controls) {
    CWnd* control = bar->GetDlgItem(id);
    // Tab walks sibling controls in their Z order, so each control is placed right behind the one
    // before it and the first goes to the top.
    control->SetWindowPos(previous ? previous->GetSafeHwnd() : HWND_TOP, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The first argument is the style to remove and the second the one to add, so exactly one of
    // them carries WS_TABSTOP.
    control->ModifyStyle(stop ? 0 : WS_TABSTOP, stop ? WS_TABSTOP : 0);
    previous = control;
  }
  CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar();
  if (CWnd* box = levelOne ? levelOne->GetDlgItem(SL2TabPlan::kSymbolBox) : nullptr) {
    box->ModifyStyle(m_tabPlan.symbolStop ? 0 : WS_TABSTOP, m_tabPlan.symbolStop ? WS_TABSTOP : 0);
  }
}

void CLevelTwoView::SetPriceIncrements() {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station || m_symbol.IsEmpty()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  orderlists::ApplyTickSizes(bar->PriceField(), root, m_frame->IsTickPilot());
}

void CLevelTwoView::SetQuantityIncrement() {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station || m_symbol.IsEmpty()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  orderlists::ApplyRoundLot(bar->QuantityField(), root);
}

void CLevelTwoView::ToggleQuickOeMode() {
  m_settings.quickOeMode = !m_settings.quickOeMode;
  if (!m_frame) return;
  CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar();
  if (levelOne) levelOne->ShowQuickMode(m_settings.quickOeMode);
  if (m_settings.quickOeMode) {
    if (COrderEntryDlgBar* bar = m_frame->GetOrderBar()) bar->PriceField().SetFocus();
    // The empty text makes LoadSymbol take what is typed in the level-one bar; when that symbol is
    // already shown, nothing is reloaded.
    LoadSymbol("", false);
  } else if (levelOne) {
    if (CWnd* box = levelOne->GetDlgItem(CL2LevelOneBar::kSymbolId)) box->SetFocus();
  }
}

void CLevelTwoView::OnOrderAccountChanged(const CString& account) {
  if (!m_frame || !m_station || m_symbol.IsEmpty()) return;
  // With SymAcctChg at 0 the whole ticket takes its defaults. Otherwise only the frame learns the
  // new symbol and account; ApplyBarDefaults ends with that same call, so both ways keep the frame
  // informed.
  if (StationSettings().LevelTwo.SymAcctChg == 0) {
    ApplyBarDefaults();
    return;
  }
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  m_frame->SetOrderSymbolAccount(root, account);
}

void CLevelTwoView::UpdateQuoteFigures() {
  const CQuoteInfo* record = GetQuoteRecord();
  CL2LevelOneBar* bar = m_frame ? m_frame->GetLevelOneBar() : nullptr;
  if (!record || !bar || !m_station) return;
  // The permission holds back only the figures on the bars. The ticket's price and the removal of
  // indication rows below go on without it.
  if (m_quotePermitted) ShowQuoteFigures(*record, *bar);
  // A price kept as a keyword needs no refresh; only one written as a number goes stale when the
  // quote moves.
  if (m_settings.updatePrice && m_settings.priceAsNum) {
    if (COrderEntryDlgBar* orderBar = m_frame->GetOrderBar()) orderBar->RefreshSidePrice();
  }
  // Runs once per indication: RemoveHeldRows sets m_indicationRemoved, and it falls back only with
  // a new symbol or a new indicated row.
  if (StationSettings().LevelTwo.RmvWhenOpen && !m_indicationRemoved && record->OpenPrice != 0) {
    RemoveHeldRows();
  }
}

void CLevelTwoView::ShowQuoteFigures(const CQuoteInfo& record, CL2LevelOneBar& bar) {
  const int precision = m_settings.LocalPrecision();
  // 0, a negative value and the "no ask" mark all show as an empty field.
  auto price = [&](double value) {
    if (value <= 0 || value == CQuoteInfo::kNoAsk) return CString();
    return StationFormatting().FormatPriceEx(value, precision);
  };
  const auto& l2 = StationSettings().LevelTwo;
  // Sizes in round lots when asked: 300 shows 3, an odd lot 250 shows "250*".
  auto size = [&](int value) {
    if (value < 0) return CString();
    char text[CBidAskRow::kTextSize];
    FormatBookSize(text, sizeof text, value, l2.SizeHundreds, false);
    return CString(text);
  };
  const char tick = record.LastTick;
  // The auction's reference price, when the feed gives one, stands for the last, marked "*" (the
  // cache's own RefPrice is the mark or the last, not this).
  const double reference = ReferencePrice();
  const double last = reference > 0 ? reference : record.LastPrice;
  CString lastText = price(last);
  if (!lastText.IsEmpty() && StationSettings().General.ShowLastTick && (tick == 'U' || tick == 'D'))
    lastText = (tick == 'U' ? "+ " : "- ") + lastText;
  if (reference > 0) lastText += "*";
  bar.SetField(CL2LevelOneBar::kLastId, lastText);
  // The direction of the day: the net change's sign, or the last against the close.
  double net = record.NetChange;
  // A feed that gives no net change is helped out: a last of 10.5 against a close of 10.0 gives
  // 0.5, shown with a "+" and as an up direction. Without either price the change stays 0.
  if (net == 0 && record.LastPrice > 0 && record.ClosePrice > 0)
    net = record.LastPrice - record.ClosePrice;
  CString change;
  if (l2.PctChange) {
    change.Format("%.2lf%%", record.NetChangePct);
  } else if (net != 0 || record.LastPrice > 0) {
    change = StationFormatting().FormatPriceEx(net, precision);
    if (net > 0) change = "+" + change;
  }
  bar.SetField(CL2LevelOneBar::kChangeId, change);
  bar.ShowDirection(net > 0 ? 'U' : net < 0 ? 'D' : '?');
  // Before the open an indication's prices stay in the bid and ask fields, marked as such.
  const bool indication = l2.DisplayOpenBidAsk && record.OpenPrice == 0 && m_indicationShown;
  if (!indication) {
    bar.SetField(CL2LevelOneBar::kBidId, price(record.BidPrice));
    bar.SetField(CL2LevelOneBar::kAskId, price(record.AskPrice));
  }
  // The bboHilite switches do not run in the order of these calls: 0 is the ask size, 1 the ask, 2
  // the last, 3 the bid and 4 the bid size.
  bar.ShowPriceTick(CL2LevelOneBar::kLastId, tick, m_settings.bboHilite[2], indication);
  bar.ShowPriceTick(CL2LevelOneBar::kBidId, tick, m_settings.bboHilite[3], indication);
  bar.ShowPriceTick(CL2LevelOneBar::kAskId, tick, m_settings.bboHilite[1], indication);
  bar.SetField(CL2LevelOneBar::kBidSizeId, size(record.BidSize));
  bar.SetField(CL2LevelOneBar::kAskSizeId, size(record.AskSize));
  // The change is measured against the sizes of the previous call, so a bid size of 500 after 300
  // reports 200. The kept sizes are renewed only after both reports.
  bar.ShowSizeChange(CL2LevelOneBar::kBidSizeId, record.BidSize - m_prevBidSize,
                     m_settings.bboHilite[4]);
  bar.ShowSizeChange(CL2LevelOneBar::kAskSizeId, record.AskSize - m_prevAskSize,
                     m_settings.bboHilite[0]);
  m_prevBidSize = record.BidSize;
  m_prevAskSize = record.AskSize;
  bar.SetField(CL2LevelOneBar::kHighId, price(record.HighPrice));
  bar.SetField(CL2LevelOneBar::kLowId, price(record.LowPrice));
  bar.SetField(CL2LevelOneBar::kVolumeId,
               record.Volume >= 0 ? StationFormatting().FormatQuantity(record.Volume) : CString());
  if (CL2ExQuoteBar* exQuote = m_frame->GetExQuoteBar())
    exQuote->SetField(CL2ExQuoteBar::kOpenId, price(record.OpenPrice));
  m_frame->ShowMarketText(CCodeTexts::GetMarketText(&record, false));
}

void CLevelTwoView::ShowImbalance() {
  CL2ExQuoteBar* bar = m_frame ? m_frame->GetExQuoteBar() : nullptr;
  if (!bar || !m_station) return;
  const CQuoteInfo* record = GetQuoteRecord();
  if (!record) return;
  bar->ShowValues(StationCache().FindMdxInfo(m_frame->GetBookSymbol()), record,
                  m_settings.LocalPrecision(),
                  StationSession().HasMarketPermission(CLevelTwoFrame::kEcnMarket));
}

void CLevelTwoView::RemoveHeldRows() {
  // The flags are set before the search for the rows, so that a symbol without indication rows is
  // not searched again with each quote after the open.
  m_indicationRemoved = true;
  m_indicationShown = false;
  const CString maker = IndicationMaker();
  if (!m_book.FindBid(maker) && !m_book.FindAsk(maker)) return;
  m_book.RemoveBidKey(maker);
  m_book.RemoveAskKey(maker);
  if (m_frame) m_frame->MarkBookDirty();
}

void CLevelTwoView::OnMarketAlert(const CAlert2Msg& alert) {
  const CQuoteInfo* record = GetQuoteRecord();
  if (!m_station || !m_frame || !record) return;
  if (!StationSession().HasMarketPermission(alert.Entitlement)) return;
  if (alert.Symbol != m_frame->GetBookSymbol()) return;
  m_frame->MarkBookDirty();
  const LevelTwoKeys& l2 = StationSettings().LevelTwo;
  // The imbalance side codes: bits 0 and 1 of the first status byte, 0x04, 0x08, 0x40 and 0x80
  // of the second.
  if ((alert.StatusBits & 0x03) != 0 || (alert.StatusBits2 & 0xCC) != 0) ShowImbalance();
  if (!l2.DisplayOpenBidAsk || StationSymbols().IsBrazilSymbol(m_symbol, true) ||
      (alert.StatusBits & kIndicationBit) == 0) {
    return;
  }
  // In the alert, price 2 is the bid and price 1 the ask, and each has its own presence flag, so
  // one side can be shown without the other.
  const bool hasBid = (alert.PriceFlags & CAlert2Msg::kHasPrice2) != 0;
  const bool hasAsk = (alert.PriceFlags & CAlert2Msg::kHasPrice1) != 0;
  if (hasBid) ShowIndicatedSide(false, alert.Price2, alert.Time1);
  if (hasAsk) ShowIndicatedSide(true, alert.Price1, alert.Time1);
  CL2LevelOneBar* bar = m_frame->GetLevelOneBar();
  // m_indicationShown makes ShowQuoteFigures leave the bid and ask fields alone until the open, so
  // a quote does not overwrite the indicated prices.
  if ((hasBid || hasAsk) && record->OpenPrice == 0 && bar) {
    m_indicationShown = true;
    for (UINT field : {CL2LevelOneBar::kLastId, CL2LevelOneBar::kBidId, CL2LevelOneBar::kAskId})
      bar->ShowPriceTick(field, 0, false, true);
  }
}

void CLevelTwoView::ShowIndication() {
  if (!m_station || !m_frame) return;
  const CMdxInfo* status = StationCache().FindMdxInfo(m_frame->GetBookSymbol());
  if (!status || !GetQuoteRecord()) return;
  if (StationSettings().LevelTwo.DisplayOpenBidAsk &&
      !StationSymbols().IsBrazilSymbol(m_symbol, true)) {
    m_frame->MarkBookDirty();
    // The symbol takes the record as a quote row takes it: an indication unless an imbalance or
    // a halt the record holds comes first.
    CSwRow row;
    row.ApplyStatusItem(*status);
    if (row.Indication() != 0) m_indicationShown = true;
    // In the stored record, price 1 is the bid and price 2 the ask, the reverse of the alert's
    // numbering in OnMarketAlert. A price of 0 means that side has no indication.
    if (status->RefPrice1 > 0) ShowIndicatedSide(false, status->RefPrice1, status->AlertText);
    if (status->RefPrice2 > 0) ShowIndicatedSide(true, status->RefPrice2, status->AlertText);
  }
  ShowImbalance();
}

// Shows one indicated price in two places: in the bar's field before the open, and as a row of the
// book. It uses m_frame and the station settings without a test, so callers check both first, as
// OnMarketAlert and ShowIndication do.
void CLevelTwoView::ShowIndicatedSide(bool ask, double price, const CString& time) {
  const CQuoteInfo* record = GetQuoteRecord();
  if (!record) return;
  const LevelTwoKeys& l2 = StationSettings().LevelTwo;
  const bool open = record->OpenPrice != 0;
  if (CL2LevelOneBar* bar = m_frame->GetLevelOneBar(); bar && !open) {
    const UINT field = ask ? CL2LevelOneBar::kAskId : CL2LevelOneBar::kBidId;
    bar->SetField(field, StationFormatting().FormatPriceEx(price, m_settings.LocalPrecision()));
    bar->ShowPriceTick(field, 0, false, true);
  }
  // After the open an indication still becomes a row, unless the station wants such rows gone by
  // then.
  if (open && l2.RmvWhenOpen) return;
  // The open to come takes these rows out again.
  m_indicationRemoved = false;
  CL2QuoteMsg quote;
  quote.Time = time;
  // The row is entered under this one name, the same one that RemoveHeldRows later uses as the key
  // to find it and take it out.
  quote.Maker = IndicationMaker();
  // Four decimals unless the window rounds at its own scale.
  const std::int64_t scaled =
      l2.RoundBidAskPrice ? (ask ? m_book.ScaleAskPrice(price) : m_book.ScaleBidPrice(price))
                          : PriceToScaledInt(price, 4);
  if (ask) {
    // The message describes one side only, and this bit says which; the other price is left at its
    // default.
    quote.PresenceBits = CL2QuoteMsg::kAskPresent;
    quote.AskPrice = scaled;
    m_book.ApplyAskQuote(quote, quote.Maker);
  } else {
    quote.PresenceBits = CL2QuoteMsg::kBidPresent;
    quote.BidPrice = scaled;
    m_book.ApplyBidQuote(quote, quote.Maker);
  }
}

// --- CL2BookHost ---------------------------------------------------------------------------------

bool CLevelTwoView::IsDestination(const CString& maker) {
  return m_station && !StationDests().ValidateDestName(maker, 'E').IsEmpty();
}

CString CLevelTwoView::MakerText(const CString& maker) {
  return m_station ? StationDests().LookupBrokerName(m_symbol, maker) : CString();
}

void CLevelTwoView::RefreshMakerTexts() {
  m_book.RefreshMakerTexts();
  // The names may be longer or shorter now: their column follows as after a book reply.
  m_refitColumns = true;
  RefreshBook();
}

bool CLevelTwoView::PassesMakerFilter(const CString& maker) {
  // With selection off every maker passes, whatever list is loaded.
  return !m_settings.selectEcns || m_makerFilter.Passes(maker);
}

void CLevelTwoView::LoadMakerFilter() {
  // Starts from an empty filter so that nothing of the previous one remains when another is
  // chosen.
  m_makerFilter = SMakerFilter();
  // The built-in filter lives in the window's own settings; any other name is looked up by the
  // free function of the same name, hence the leading "::" below.
  if (m_settings.filter == BuiltInFilterName()) {
    m_makerFilter.hide = m_settings.removeEcns;
    m_makerFilter.makers = m_settings.selectedEcns;
    return;
  }
  // No filter, or one whose file is gone (deleted, or its name refused): the book shows every
  // maker rather than whatever an empty list would let through.
  if (m_settings.filter.IsEmpty() || !::LoadMakerFilter(m_settings.filter, m_makerFilter)) {
    m_settings.filter.Empty();
    m_settings.selectEcns = false;
  }
}

const CQuoteItem* CLevelTwoView::QuoteRecord() { return GetQuoteRecord(); }

CString CLevelTwoView::IndicationMaker() { return LoadResText(kTextIndicationMaker); }

void CLevelTwoView::OnMarkCleared() {
  if (m_frame) m_frame->MarkBookDirty();
}

// --- Orders --------------------------------------------------------------------------------------

void CLevelTwoView::OnBidClick(NMHDR* header, LRESULT* result) {
  FillBarFromRow(false, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
  *result = 0;
}

void CLevelTwoView::OnAskClick(NMHDR* header, LRESULT* result) {
  FillBarFromRow(true, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
  *result = 0;
}

// Copies a clicked row into the ticket. Each field is optional: one that the station disables, or
// for which the row has no usable value, keeps what the ticket already holds.
void CLevelTwoView::FillBarFromRow(bool ask, int gridRow) {
  const std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  if (gridRow < 1 || gridRow > static_cast<int>(rows.size())) return;
  const CBidAskRow* row = rows[static_cast<std::size_t>(gridRow - 1)]->Row;
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!row || !bar || !m_station) return;
  if (!row->Maker.IsEmpty()) {
    CString dest = row->Maker;
    // With route type 1 only the route table counts: a maker without a route leaves the ticket's
    // destination alone, even if its name is itself a venue.
    if (StationSettings().LevelTwo.RouteType == 1) {
      // The trader's route table says where each participant's orders go.
      if (RouteForMaker(dest)) bar->SelectText(COrderEntryDlgBar::kDestinationId, dest);
    } else {
      // A participant that is a venue (or a book named by its code) routes to that venue.
      MakerToDestination(dest, CString());
      // An ordinary market maker ends with an empty name here, which below means that the
      // destination stays unchanged.
      if (row->NoExtraText || IsKnownDestination(dest))
        dest = StationDests().ValidateDestName(dest, 'E');
      else
        dest.Empty();
      if (!dest.IsEmpty()) bar->SelectText(COrderEntryDlgBar::kDestinationId, dest);
    }
  }
  const LevelTwoKeys& keys = StationSettings().LevelTwo;
  if (!keys.DisableQty && row->TotalSize > 0) {
    CString qty;
    qty.Format("%d", row->TotalSize);
    bar->SetText(COrderEntryDlgBar::kQuantityId, qty);
  }
  if (!keys.DisablePrices && row->Price > 0 && row->Price != kMissingL2Price) {
    char text[CBidAskRow::kTextSize];
    FormatScaledPrice(text, sizeof text, row->Price, row->Precision);
    bar->SetText(COrderEntryDlgBar::kPriceId, text);
  }
  if (!keys.DisableSides) bar->SelectClickedSide(!ask, GetPosition());
  if (CWnd* price = bar->GetDlgItem(COrderEntryDlgBar::kPriceId)) price->SetFocus();
}

void CLevelTwoView::OnBidDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  OnRowDoubleClick(false, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
}

void CLevelTwoView::OnAskDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  OnRowDoubleClick(true, reinterpret_cast<NM_GRIDVIEW*>(header)->iRow);
}

void CLevelTwoView::OnRowDoubleClick(bool ask, int gridRow) {
  // The focus goes to the price field on any double click, even on the heading or an empty row;
  // only the new ticket window depends on the setting and on a filled row.
  if (COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr) {
    if (CWnd* price = bar->GetDlgItem(COrderEntryDlgBar::kPriceId)) price->SetFocus();
  }
  if (!m_station || StationSettings().LevelTwo.DoubleClickAct != 1) return;
  const std::vector<CL2Row*>& rows = ask ? m_askRows : m_bidRows;
  if (gridRow < 1 || gridRow > static_cast<int>(rows.size())) return;
  if (!rows[static_cast<std::size_t>(gridRow - 1)]->Row) return;
  SWindowArgs args;
  args.symbol = m_symbol;
  args.side = DoubleClickSide(ask);
  args.price = CellText(ask, gridRow, kColPrice);
  args.linkSource = m_frame;
  StationWindows().OpenLevelOneWindow(args);
}

CString CLevelTwoView::DoubleClickSide(bool ask) const {
  const bool takeJoin = m_station && StationSettings().VurGeneral.TakeJoin;
  // With TakeJoin off, a double click on a bid buys and one on an ask sells; with it on, the two
  // change places. The selling side becomes a short unless the ticket's account holds a positive
  // position.
  if (ask == takeJoin) return LoadResText(kTextBuy);
  return LoadResText(GetPosition() > 0 ? kTextSell : kLevelTwoViewShort);
}

bool CLevelTwoView::ReportOrderError(UINT text, UINT control, const COrderMsg* order) {
  // An order passed in with the HotKeys.LevelOne setting on is opened in a ticket window for
  // correction, and no message is shown. Each path returns false, so a check can report and fail
  // in one statement.
  if (order && m_station && StationSettings().HotKeys.LevelOne) {
    SWindowArgs args;
    args.order = order;
    args.count = m_lastHotKeyRepeat;
    args.linkSource = m_frame;
    StationWindows().OpenLevelOneWindow(args);
    return false;
  }
  // The box pumps messages: a window closed meanwhile is left alone.
  CWndGuard guard(this);
  XMessageBox(m_frame ? m_frame->GetSafeHwnd() : nullptr, LoadResText(text),
              LoadResText(kTextDeskCaption), MB_OK | MB_ICONWARNING, nullptr);
  if (guard.IsAlive() && m_frame && m_frame->GetOrderBar()) {
    if (CWnd* field = m_frame->GetOrderBar()->GetDlgItem(control)) field->SetFocus();
  }
  return false;
}

// Tests the ticket field by field and stops at the first failure, so the order of the tests
// decides which message the trader sees. It can also change the ticket: a missing price may be
// filled in on the way.
bool CLevelTwoView::CheckBarOrder(char side) {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return false;
  if (bar->GetQuantity() <= 0) {
    return ReportOrderError(kTextNoQuantity, COrderEntryDlgBar::kQuantityId);
  }
  const CString shown = bar->GetText(COrderEntryDlgBar::kShowQtyId);
  // Empty or the whole-quantity text means the full size is shown, so neither is read as a number.
  if (!shown.IsEmpty() && shown != LoadResText(kLevelTwoViewWholeQuantity) &&
      std::atoi(shown) < 0) {
    return ReportOrderError(kTextNegativeShow, COrderEntryDlgBar::kShowQtyId);
  }
  if (m_symbol.IsEmpty()) return ReportOrderError(kTextAddEmpty, CL2LevelOneBar::kSymbolId);
  const CString dest = bar->GetText(COrderEntryDlgBar::kDestinationId);
  const CString tif = bar->GetText(COrderEntryDlgBar::kTifId);
  // Good till a date only where the destination trades such orders.
  if ((tif == "GTD" || tif == LoadResText(kLevelTwoViewGoodTilDate)) &&
      StationDests().GetDestRealDest(dest, 'E') != "BVMF") {
    return ReportOrderError(kTextGtdRefused, COrderEntryDlgBar::kTifId);
  }
  if (dest != "SWIPE") {
    const CString price = bar->GetText(COrderEntryDlgBar::kPriceId);
    // An empty price or "0" is replaced by the side's default when the settings allow it.
    // BuildBarOrder reads the price field only after this check and so sends the filled-in value.
    if ((price.IsEmpty() || price == "0") && m_settings.priceDef) {
      // The side's default price, as the ticket would show it.
      bar->SetText(COrderEntryDlgBar::kPriceId, DefaultSidePrice(side));
    } else if (price == LoadResText(kTextSweepOnlyPrice)) {
      return ReportOrderError(kTextSwipeOpening, COrderEntryDlgBar::kPriceId);
    } else if (!IsValidPrice(price, false)) {
      return ReportOrderError(kTextBadPrice, COrderEntryDlgBar::kPriceId);
    }
  }
  const CString acct = bar->GetText(COrderEntryDlgBar::kAccountId);
  if (acct.IsEmpty()) return ReportOrderError(kTextNoAccountEx, COrderEntryDlgBar::kAccountId);
  if (StationCache().GetAccounts().count(acct) == 0) {
    return ReportOrderError(kTextUnknownAccount, COrderEntryDlgBar::kAccountId);
  }
  if (dest.IsEmpty()) {
    return ReportOrderError(kLevelTwoViewNoDestination, COrderEntryDlgBar::kDestinationId);
  }
  if (tif.IsEmpty()) return ReportOrderError(kTextChooseTif, COrderEntryDlgBar::kTifId);
  return true;
}

CString CLevelTwoView::SendBarOrder(char side) {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return {};
  // The side goes into the ticket first. If the destination names a SWIPE list and the station has
  // the right to it, one order is sent for each destination in the list; otherwise a single order
  // goes out. The result is the id of the last order sent, or empty.
  bar->SelectSide(side);
  const CString listName = bar->GetText(COrderEntryDlgBar::kDestinationId);
  const auto list = StationSettings().SwipeLists.find(listName);
  if (list == StationSettings().SwipeLists.end() ||
      (StationConfig().Features2 & kSwipeListsRight) == 0) {
    return BuildBarOrder(side);
  }
  const int limit = (StationConfig().Features5 & kSwipeOfFourRight) != 0 ? 4 : 999;
  const int count = list->second.GetCount();
  CString sent;
  CWndGuard guard(this);
  // While this is set BuildBarOrder returns before AfterSend, which could otherwise clear the
  // ticket between two destinations. With six destinations and a limit of four, orders 1 to 3 go
  // out with it set and order 4 with it cleared.
  m_swipeLoop = true;
  int position = 0;
  for (auto pos = list->second.GetHeadPosition(); pos && position < limit;) {
    const CString dest = list->second.GetNext(pos);
    ++position;
    if (dest.IsEmpty()) continue;
    // The last destination's order does the after-send work.
    if (position == count || position == limit) m_swipeLoop = false;
    bar->SelectText(COrderEntryDlgBar::kDestinationId, dest);
    bar->SetText(COrderEntryDlgBar::kDestinationId, dest);
    CString id = BuildBarOrder(side);
    // Sending shows dialogs, so the window may have been closed in the meantime; bar would then be
    // gone as well.
    if (!guard.IsAlive()) return id;
    // A destination whose order was refused does not end the walk, and the id of an earlier order
    // is kept.
    if (!id.IsEmpty()) sent = id;
  }
  // Whatever the trailing entries held, the walk is over: later orders do their after-send work.
  m_swipeLoop = false;
  // Action 2 leaves the ticket as it is, so the list's name replaces the last destination the walk
  // wrote there and the next order uses the whole list again.
  if (StationSettings().LevelTwo.AfterAction == 2) {
    bar->SetText(COrderEntryDlgBar::kDestinationId, listName);
  }
  return sent;
}

CString CLevelTwoView::BuildBarOrder(char side) {
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return {};
  // Must come before the fields are read, since the check may write a default price into the
  // ticket.
  if (!CheckBarOrder(side)) return {};
  const CString acct = bar->GetText(COrderEntryDlgBar::kAccountId);
  const CString dest = bar->GetText(COrderEntryDlgBar::kDestinationId);
  const CString tif = bar->GetText(COrderEntryDlgBar::kTifId);
  const CString price = bar->GetText(COrderEntryDlgBar::kPriceId);
  const CString shown = bar->GetText(COrderEntryDlgBar::kShowQtyId);
  const int qty = bar->GetQuantity();
  const bool wholeShown = shown.IsEmpty() || shown == LoadResText(kLevelTwoViewWholeQuantity);
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_symbol, root, shareClass);
  CQuoteInfo* quote = GetQuoteRecord();
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'E';
  order.Sym = root;
  order.Side = side;
  order.Qty = qty;
  order.Acct = acct;
  order.Dest = CBaseCache::TranslateBookName(dest);
  order.ExecBroker = bar->GetText(COrderEntryDlgBar::kBrokerId);
  // A stop condition trades under the destination's own time in force.
  const bool condition = tif == LoadResText(kLevelTwoViewStop) ||
                         tif == LoadResText(kLevelTwoViewSyntheticStop) ||
                         tif == LoadResText(kLevelTwoViewTrailingStop) ||
                         tif == LoadResText(kLevelTwoViewOnClose) || tif == "FUNARI";
  order.Tif = condition ? DestinationTif(order.Dest) : TifStringToCode(tif.GetString());
  StationOrderChecker().ApplyOrderTypeText(&order, price, tif, 0, quote);
  // The broker field holds the second price of a stop limit or a trailing stop.
  char* end = nullptr;
  const double second = std::strtod(order.ExecBroker.GetString(), &end);
  // The whole text must be a number above 0: "12.5" is taken as a price, while "12.5X" or a
  // broker's name stays in the broker field.
  if (second > 0 && end && *end == 0) {
    if (tif == LoadResText(kLevelTwoViewStop) || tif == LoadResText(kLevelTwoViewSyntheticStop)) {
      // The broker field is emptied along with this, so that the price is not sent as a broker's
      // name too.
      order.LmtPrice = second;
      order.PriceType = kPriceTypeStopLimit;
      order.ExecBroker.Empty();
    } else if (tif == LoadResText(kLevelTwoViewTrailingStop)) {
      order.TrailInc = second;
      order.ExecBroker.Empty();
    }
  }
  order.Display = wholeShown ? qty : std::atoi(shown);
  // Commission, station, currency and date sit in the ticket's third row; while that row is hidden
  // the order keeps its own defaults for them.
  if (bar->IsThirdRowShown()) {
    const CString commission = bar->GetText(COrderEntryDlgBar::kCommissionId);
    order.CommName = commission == LoadResText(kLevelTwoViewNoCommission) ? CString() : commission;
    order.Station = bar->GetText(COrderEntryDlgBar::kStationId);
    order.Currency = bar->GetText(COrderEntryDlgBar::kCurrencyId);
    if (bar->IsDateEnabled()) order.GoodTilDate = bar->GetGoodTilDate();
  }
  ApplyAutoTrailingStop(order);
  CWndGuard guard(this);
  // The question may be declined, and the window may be closed while it is open; either way
  // nothing is sent.
  if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame) || !guard.IsAlive()) return {};
  if (!LinkDeskOrder(order)) return {};
  CString sent = StationHub().SendOrder(&order, m_frame, quote, true);
  // Read straight after SendOrder, because it describes the checker's latest pass and another
  // order would replace it.
  const bool left = StationOrderChecker().LastPassSent();
  // The checks and confirmations pump messages: a window closed meanwhile is left alone.
  if (!guard.IsAlive() || m_swipeLoop) return sent;
  // A refused or declined order leaves the ticket as the trader typed it.
  if (left) AfterSend();
  return sent;
}

char CLevelTwoView::DestinationTif(const CString& dest) const {
  const char tif =
      m_station ? TifStringToCode(StationDests().GetDestInfoTif(dest, 'E').Trim().GetString()) : 0;
  // A destination without a time in force of its own trades for the day, as the ticket does.
  return tif == '?' || tif == 0 ? 'D' : tif;
}

void CLevelTwoView::AfterSend() {
  ++m_afterSendCount;
  ClearMark();
  m_lastFillId = 0;
  COrderEntryDlgBar* bar = m_frame ? m_frame->GetOrderBar() : nullptr;
  if (!bar || !m_station) return;
  // While desk orders are shown the ticket stays as the desk order left it.
  const int action = m_frame->IsDeskMode() ? 2 : StationSettings().LevelTwo.AfterAction;
  // 0 clears the symbol box and the side, 1 clears quantity, price and side, and 3 puts the
  // defaults back. 2 and any other value leave the ticket as sent.
  switch (action) {
    case 0:
      if (CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar()) levelOne->SetSymbolText("");
      bar->SelectSide(0);
      break;
    case 1:
      bar->SetText(COrderEntryDlgBar::kQuantityId, "0");
      bar->SetText(COrderEntryDlgBar::kPriceId, "");
      bar->SelectSide(0);
      break;
    case 3:
      ApplyBarDefaults();
      break;
    default:
      break;
  }
  // AfterFocus 1 returns the trader to the price for another order in the same symbol; any other
  // value goes to the symbol box, if that bar exists.
  const UINT focus = StationSettings().LevelTwo.AfterFocus == 1 ? COrderEntryDlgBar::kPriceId : 0;
  CWnd* field = focus ? bar->GetDlgItem(focus)
                      : (m_frame->GetLevelOneBar()
                             ? m_frame->GetLevelOneBar()->GetDlgItem(CL2LevelOneBar::kSymbolId)
                             : nullptr);
  if (field) field->SetFocus();
}
