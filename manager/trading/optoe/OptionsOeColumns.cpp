// The grids' columns: built from the window's column lists, read back in their on-screen order
// for saving, moved by dragging a heading, and sized to what the rows show.

#include <algorithm>
#include <span>

#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "guilib/settings/ColumnLayout.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/services/Formatting.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

constexpr double kOoeHeaderScale = 1.44;
// Applies only once a grid font has been chosen; otherwise ApplyRowHeights keeps the rows' own
// height.
constexpr int kOoeMinRowHeight = 18;

using OoeBookColumn = SColumn<optoe::SBookRow, optoe::SBookCells>;

constexpr ColumnAlign kOoeLeft = ColumnAlign::kLeft;
constexpr ColumnAlign kOoeRight = ColumnAlign::kRight;
// The width a column the default lists show starts with; the others start hidden.
constexpr int kOoeShownWidth = 50;

// The maker: the destination of the trader's own order, else the exchange's letter with
// "ExchCode", else the maker's name.
CString OoeMakerText(const optoe::SBookRow& row, const optoe::SBookCells& cells) {
  if (cells.ownOrder) return " " + cells.orderDest;
  // Without settings the option counts as off, and a row with no exchange letter shows its name
  // even when the option is on.
  const bool exchCode = cells.settings && cells.settings->Ooe.ExchCode;
  return exchCode && row.exch ? CString(row.exch) : row.name;
}

// The field is a template argument so that one body serves the bid and the ask price and still
// yields the plain function the column table points to.
template <int optoe::SBookRow::*Field>
CString OoePriceText(const optoe::SBookRow& row, const optoe::SBookCells& cells) {
  return optoe::BookPriceText(row.*Field, cells.decimals, cells.formatting);
}

// A zero count is shown as "0", unlike the volume, which OoeVolumeText leaves blank.
template <int optoe::SBookRow::*Field>
CString OoeCountText(const optoe::SBookRow& row, const optoe::SBookCells&) {
  CString text;
  text.Format("%d", row.*Field);
  return text;
}

CString OoeLadderPriceText(const optoe::SBookRow& row, const optoe::SBookCells& cells) {
  return row.isMarket ? LoadResText(kTextMarketWord)
                      : optoe::BookPriceText(row.price, cells.decimals, cells.formatting);
}

CString OoeTimeText(const optoe::SBookRow& row, const optoe::SBookCells& cells) {
  return optoe::BookTimeText(row.time, cells.showSeconds);
}

// Blank when there is no volume or no formatter to write it with.
CString OoeVolumeText(const optoe::SBookRow& row, const optoe::SBookCells& cells) {
  return row.volume > 0 && cells.formatting ? cells.formatting->FormatQuantity(row.volume)
                                            : CString();
}

CString OoeBrokerText(const optoe::SBookRow& row, const optoe::SBookCells&) {
  return row.brokerName;
}

// The button column shows nothing.
const OoeBookColumn kOoeLadderColumns[] = {
    {optoe::kColMaker, 3505U, kOoeLeft, kOoeShownWidth, {&OoeMakerText}},
    {optoe::kColPrice, 2781U, kOoeRight, kOoeShownWidth, {&OoeLadderPriceText}},
    {optoe::kColQty, 2609U, kOoeRight, kOoeShownWidth, {&OoeCountText<&optoe::SBookRow::size>}},
    {optoe::kColTime, 2679U, kOoeRight, 0, {&OoeTimeText}},
    {optoe::kColButton, 2721U, kOoeLeft, 0, {}},
    {optoe::kColVolume, 2840U, kOoeRight, 0, {&OoeVolumeText}},
    {optoe::kColBrokerName, 5721U, kOoeLeft, 0, {&OoeBrokerText}},
};
// Stops the build when a ladder kind and this table drift apart. The width arrays in
// LadderColumnWidths and AutoSizeColumns have this same length and are indexed by kind.
static_assert(std::size(kOoeLadderColumns) == optoe::kLadderKinds);

const OoeBookColumn kOoeExchColumns[] = {
    {optoe::kExchMaker, 8301U, kOoeLeft, kOoeShownWidth, {&OoeMakerText}},
    {optoe::kExchBidPrice,
     7333U,
     kOoeRight,
     kOoeShownWidth,
     {&OoePriceText<&optoe::SBookRow::price>}},
    {optoe::kExchAskPrice,
     7334U,
     kOoeRight,
     kOoeShownWidth,
     {&OoePriceText<&optoe::SBookRow::askPrice>}},
    {optoe::kExchBidQty, 8302U, kOoeRight, kOoeShownWidth, {&OoeCountText<&optoe::SBookRow::size>}},
    {optoe::kExchAskQty,
     8303U,
     kOoeRight,
     kOoeShownWidth,
     {&OoeCountText<&optoe::SBookRow::askSize>}},
    {optoe::kExchBrokerName, 5721U, kOoeLeft, 0, {&OoeBrokerText}},
};
static_assert(std::size(kOoeExchColumns) == optoe::kExchKinds);

constexpr SRowRules<optoe::SBookRow> kOoeBookRows{[](const optoe::SBookRow&) { return true; },
                                                  nullptr};

}  // namespace

namespace optoe {

// The table is built at the first call and shared by later ones, so the reference stays good for
// as long as the program runs.
const BookColumns& LadderBookColumns() {
  static const BookColumns table{kOoeLadderColumns, kOoeBookRows};
  return table;
}

const BookColumns& ExchBookColumns() {
  static const BookColumns table{kOoeExchColumns, kOoeBookRows};
  return table;
}

// Prices are whole numbers of 1/kPriceUnits. The cast comes before the division, which would
// otherwise drop the fraction. Without a formatter the text is a plain number with `decimals`
// places.
CString BookPriceText(int units, int decimals, const CFormatting* formatting) {
  const double price = static_cast<double>(units) / kPriceUnits;
  if (!formatting) {
    CString text;
    text.Format("%.*f", decimals, price);
    return text;
  }
  return formatting->FormatPriceEx(price, decimals);
}

// Shares the client width equally among the columns whose stored width is above zero; the stored
// widths themselves do not count. With 302 pixels and five shown columns each gets 60 and the
// maker 62. If the maker is hidden, the remainder stays unused.
std::vector<int> ExchColumnWidths(const std::vector<int>& kinds, const std::vector<int>& stored,
                                  int clientWidth) {
  std::vector<int> widths(kinds.size(), 0);
  int shown = 0;
  for (const int width : stored) shown += width > 0 ? 1 : 0;
  // An empty result makes the caller leave the widths as they are; this also avoids dividing by
  // zero.
  if (shown == 0 || clientWidth <= 0) return {};
  const int each = clientWidth / shown;
  for (std::size_t c = 0; c < kinds.size(); ++c) {
    if (c >= stored.size() || stored[c] <= 0) continue;
    // The maker column takes what the division leaves.
    widths[c] = kinds[c] == kExchMaker ? each + clientWidth % shown : each;
  }
  return widths;
}

// Translates the ladder's columns into the level 2 fit's terms and lets FitColumnWidths share out
// the client width. `kinds` and `stored` run in on-screen order, while `kindWidths` is indexed by
// kind.
std::vector<int> LadderColumnWidths(const std::vector<int>& kinds, const std::vector<int>& stored,
                                    const std::array<int, kLadderKinds>& kindWidths,
                                    int clientWidth) {
  // The level 2 fit knows kinds 1 to 6; the ladder's kinds but the button map onto them.
  constexpr int kFitKind[kLadderKinds] = {1, 2, 3, 4, -1, 5, 6};
  std::vector<SL2FitColumn> columns;
  // Indexed by fit kind, so place 0 stays unused. Ladder kinds 0 to 3 move up by one, kind 4 has
  // no place, and 5 and 6 keep their numbers.
  std::array<int, 7> fitWidths{};
  bool anySized = false;
  for (std::size_t c = 0; c < kinds.size(); ++c) {
    const int kind = kinds[c];
    const bool known = kind >= 0 && kind < kLadderKinds;
    // An unknown kind is treated like the button column: it keeps its place in the list, so the
    // columns still line up, but passes on no measured width.
    const int fitKind = known ? kFitKind[kind] : -1;
    const int width = c < stored.size() ? stored[c] : 0;
    columns.push_back({fitKind, width, 0});
    if (fitKind > 0) fitWidths[static_cast<std::size_t>(fitKind)] = kindWidths[kind];
    anySized = anySized || (fitKind > 0 && width > 0);
  }
  // With no column to show, each width is 0 and the fit is not asked to divide the space.
  if (!anySized) return std::vector<int>(kinds.size(), 0);
  return FitColumnWidths(columns, fitWidths, clientWidth);
}

}  // namespace optoe

// Any value other than the two ladders' gives the exchange grid. The view keeps ownership, and the
// result is null while that grid does not exist.
CGridCtrl* COptionsOeView::GridOf(int which) const {
  return which == kBidRows   ? m_bidGrid.get()
         : which == kAskRows ? m_askGrid.get()
                             : m_exchGrid.get();
}

// m_colKinds lists the kinds in on-screen order, so a position in it is the grid's column number.
// ColumnKind is the reverse lookup; both give -1 when nothing matches.
int COptionsOeView::ColumnIndex(int which, int kind) const {
  const auto& kinds = m_colKinds[static_cast<std::size_t>(which)];
  const auto found = std::find(kinds.begin(), kinds.end(), kind);
  return found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
}

int COptionsOeView::ColumnKind(int which, int column) const {
  const auto& kinds = m_colKinds[static_cast<std::size_t>(which)];
  return column >= 0 && column < static_cast<int>(kinds.size())
             ? kinds[static_cast<std::size_t>(column)]
             : -1;
}

// Rebuilds a grid's columns from the settings, along with the kinds and stored widths that
// describe them. The body rows come back without text, so the caller has to refresh them, as
// MoveColumn does.
void COptionsOeView::SetupColumns(int which) {
  CGridCtrl* grid = GridOf(which);
  if (!grid) return;
  const bool exch = which == kExchRows;
  const std::span<const COrvColumn> columns =
      exch ? std::span<const COrvColumn>(m_settings.exchCols)
           : std::span<const COrvColumn>(which == kBidRows ? m_settings.bidCols
                                                           : m_settings.askCols);
  auto& kinds = m_colKinds[static_cast<std::size_t>(which)];
  auto& stored = m_colStored[static_cast<std::size_t>(which)];
  kinds.clear();
  stored.clear();
  // The bound rows are forgotten because the cells that showed them are about to go.
  m_boundRows[static_cast<std::size_t>(which)].fill(nullptr);
  grid->SetRowCount(1);
  grid->SetColumnCount(0);
  grid->SetFixedRowCount(1);
  const optoe::BookColumns& table = exch ? optoe::ExchBookColumns() : optoe::LadderBookColumns();
  // Kind and width are recorded only after the grid has accepted the column, which keeps both
  // lists in step with the grid's column numbers. A negative width is stored as it is but shown as
  // 0.
  auto add = [&](int kind, int width) {
    const int at =
        grid->InsertColumn(table.Title(kind).GetString(),
                           DrawTextFormat(table.Align(kind)) | DT_VCENTER | DT_SINGLELINE);
    if (at < 0) return;
    kinds.push_back(kind);
    stored.push_back(width);
    grid->SetColumnWidth(at, std::max(0, width));
  };
  // The ladders' button column comes first and stays out of sight, however the list names it.
  if (!exch) add(optoe::kColButton, 0);
  for (const COrvColumn& column : columns) {
    // Entries whose kind the table does not know are passed over.
    if (!table.Has(column.ColumnId)) continue;
    if (!exch && column.ColumnId == optoe::kColButton) continue;
    add(column.ColumnId, column.Width);
  }
  // The body rows must exist before the maker cells are marked and the formats set, since both
  // work on the cells of rows 1 to kGridRows.
  grid->SetRowCount(kGridRows + 1);
  // Both lists put the maker at kind 0.
  static_assert(static_cast<int>(optoe::kExchMaker) == static_cast<int>(optoe::kColMaker));
  MarkMakerCells(*grid, ColumnIndex(which, optoe::kColMaker));
  for (int row = 1; row <= kGridRows; ++row) {
    // A text too long for its cell ends in an ellipsis rather than running past it.
    for (std::size_t c = 0; c < kinds.size(); ++c) {
      grid->SetItemFormat(row, static_cast<int>(c),
                          DrawTextFormat(table.Align(kinds[c])) | DT_SINGLELINE | DT_VCENTER |
                              DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  ApplyRowHeights(*grid);
}

// Slot i describes the column at on-screen place i, so the array also records the order. Slots
// past the grid's last column stay default-built.
template <std::size_t N>
std::array<COrvColumn, N> COptionsOeView::ReadColumns(int which) const {
  std::array<COrvColumn, N> columns;
  const CGridCtrl* grid = GridOf(which);
  const auto& stored = m_colStored[static_cast<std::size_t>(which)];
  for (std::size_t i = 0; i < N; ++i) {
    const int column = static_cast<int>(i);
    const int kind = ColumnKind(which, column);
    if (kind < 0 || !grid || column >= grid->GetColumnCount()) continue;
    // The grid's current width is taken, so a width the user dragged or the sizing set is what
    // gets saved.
    int width = grid->GetColumnWidth(column);
    // A column the sizing squeezed out of a narrow window stays a shown column.
    if (width == 0 && i < stored.size() && stored[i] > 0) width = stored[i];
    columns[i].Set(kind, width);
  }
  return columns;
}

// Needs the grids to exist: without one, ReadColumns returns default-built columns, and these
// would replace the stored list.
void COptionsOeView::ReadAllColumns() {
  m_settings.bidCols = ReadColumns<optoe::kLadderSlots>(kBidRows);
  m_settings.askCols = ReadColumns<optoe::kLadderSlots>(kAskRows);
  m_settings.exchCols = ReadColumns<optoe::kExchSlots>(kExchRows);
}

// Moves the column in the settings rather than in the grid: the on-screen order is read, changed
// and stored, then the grid is rebuilt from it. `from` and `to` are grid column numbers, with the
// ladders' hidden button column counted. A move that MoveDroppedColumn turns down changes nothing.
void COptionsOeView::MoveColumn(int which, int from, int to) {
  CGridCtrl* grid = GridOf(which);
  if (!grid) return;
  const int count = grid->GetColumnCount();
  if (which == kExchRows) {
    if (count > optoe::kExchSlots) return;
    auto columns = ReadColumns<optoe::kExchSlots>(which);
    if (!MoveDroppedColumn(columns, count, from, to)) return;
    m_settings.exchCols = columns;
  } else {
    // A grid with more columns than slots could not be read back whole, and the move would lose
    // the rest. A ladder gets there when its list fills each slot without naming the button
    // column, which SetupColumns then adds.
    if (count > optoe::kLadderSlots) return;
    auto columns = ReadColumns<optoe::kLadderSlots>(which);
    if (!MoveDroppedColumn(columns, count, from, to)) return;
    (which == kBidRows ? m_settings.bidCols : m_settings.askCols) = columns;
  }
  SetupColumns(which);
  if (which == kExchRows) {
    RefreshExchGrid();
  } else {
    RefreshLadders();
  }
  // Passing false respects the user's choice not to have columns fitted.
  AutoSizeColumns(false);
}

LRESULT COptionsOeView::OnColumnDropped(WPARAM id, LPARAM places) {
  const int which = id == kBidGridId ? kBidRows : id == kAskGridId ? kAskRows : kExchRows;
  // Needed because the choice above falls through to the exchange grid for any other id.
  if (id == kBidGridId || id == kAskGridId || id == kExchGridId) {
    MoveColumn(which, LOWORD(places), HIWORD(places));
  }
  return 0;
}

// Gives the exchange grid equal shares and fits the ladders to their visible text. `force` sizes
// the columns even when the setting is off. Only the bid grid is tested, so the other two must
// exist whenever it does.
void COptionsOeView::AutoSizeColumns(bool force) {
  if ((!m_settings.autosizeCols && !force) || !m_bidGrid || !m_bidGrid->GetSafeHwnd()) return;
  // Touches only widths that differ, so a call that changes nothing causes no repaint. An empty
  // list leaves the grid alone.
  auto apply = [](CGridCtrl& grid, const std::vector<int>& widths) {
    bool changed = false;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const int column = static_cast<int>(c);
      if (column >= grid.GetColumnCount() || grid.GetColumnWidth(column) == widths[c]) continue;
      grid.SetColumnWidth(column, widths[c]);
      changed = true;
    }
    if (changed) grid.Invalidate(FALSE);
  };
  CRect client;
  m_exchGrid->GetClientRect(&client);
  apply(*m_exchGrid,
        optoe::ExchColumnWidths(m_colKinds[kExchRows], m_colStored[kExchRows], client.Width()));

  // Text is measured in the grid's font; a new device context starts with another one, and its
  // widths would not fit the cells.
  CClientDC dc(m_bidGrid.get());
  CFont* font = m_hasFont ? &m_gridFont : m_bidGrid->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  auto extent = [&dc](const CString& text) { return dc.GetTextExtent(text).cx; };
  // The sample texts set a least width for each kind, so an empty ladder still gets sensible
  // columns. Both ladders raise the same array, which gives a kind the same measured width on
  // either side.
  std::array<int, optoe::kLadderKinds> widths{};
  widths[optoe::kColPrice] = extent("23.45");
  widths[optoe::kColQty] = extent("1000");
  widths[optoe::kColVolume] = extent("10000");
  widths[optoe::kColTime] = extent(m_showSeconds ? "12:34:56" : "12:34");
  widths[optoe::kColMaker] = widths[optoe::kColBrokerName] = extent("ABCD");
  // The rows on screen, and the one partly shown below them.
  for (const int which : {kBidRows, kAskRows}) {
    CGridCtrl& grid = *GridOf(which);
    CRect inside;
    grid.GetClientRect(&inside);
    const int rowHeight = grid.GetRowHeight(1);
    // With 200 pixels inside, a heading of 25 and rows of 18, this gives 175 / 18 = 9 whole rows,
    // so rows 1 to 10 are measured.
    const int whole = rowHeight > 0 ? (inside.Height() - grid.GetFixedRowHeight()) / rowHeight : 0;
    const auto& kinds = m_colKinds[static_cast<std::size_t>(which)];
    for (int row = 1; row <= std::min(whole + 1, kGridRows); ++row) {
      const optoe::SBookRow* shown =
          m_boundRows[static_cast<std::size_t>(which)][static_cast<std::size_t>(row)];
      // The first row with nothing bound ends the scan of this ladder.
      if (!shown) break;
      for (std::size_t c = 0; c < kinds.size(); ++c) {
        const int kind = kinds[c];
        // An own order's tag is sized by the exchanges' names, not by its destination.
        if (kind == optoe::kColButton || (kind == optoe::kColMaker && shown->isOrder)) continue;
        auto& width = widths[static_cast<std::size_t>(kind)];
        width = std::max(width, extent(grid.GetItemText(row, static_cast<int>(c))));
      }
    }
  }
  // Added once, after the widest text is known. The button's width grows too, but
  // LadderColumnWidths passes no width on for that kind.
  const int padding = 2 * extent("  ");
  for (int& width : widths) width += padding;
  if (old) dc.SelectObject(old);
  // A second pass, because the widths are final only after both ladders have been measured.
  for (const int which : {kBidRows, kAskRows}) {
    CGridCtrl& grid = *GridOf(which);
    CRect inside;
    grid.GetClientRect(&inside);
    apply(grid, optoe::LadderColumnWidths(m_colKinds[static_cast<std::size_t>(which)],
                                          m_colStored[static_cast<std::size_t>(which)], widths,
                                          inside.Width()));
  }
}

// Works from row 1, so a grid with only its heading is left alone. The heading's height follows
// from the body rows, which is why they are set first.
void COptionsOeView::ApplyRowHeights(CGridCtrl& grid) {
  if (grid.GetRowCount() < 2) return;
  if (m_hasFont) {
    const int rowHeight =
        std::max(kOoeMinRowHeight, grid.GetDefaultCell(FALSE, FALSE)->GetHeight());
    for (int row = 1; row < grid.GetRowCount(); ++row) grid.SetRowHeight(row, rowHeight);
  }
  const int rowHeight = grid.GetRowHeight(1);
  // A row height of 18 gives 25.92, cut to 25. A hidden heading keeps its row at height 0, so the
  // body rows still start at 1.
  grid.SetRowHeight(0, m_settings.showHeader ? static_cast<int>(rowHeight * kOoeHeaderScale) : 0);
  if (grid.GetSafeHwnd()) grid.Invalidate(FALSE);
}

void COptionsOeView::ApplyHeaderRowHeight() {
  for (const int which : {kBidRows, kAskRows, kExchRows}) {
    if (CGridCtrl* grid = GridOf(which)) ApplyRowHeights(*grid);
  }
}

// Gives the grids a new font, with a bold upright version for the heading cells. m_hasFont must be
// set before ApplyRowHeights runs, since that is what makes it recompute the row height.
void COptionsOeView::SetGridFont(const LOGFONT& font) {
  m_gridLogFont = font;
  m_gridFont.DeleteObject();
  if (!m_gridFont.CreateFontIndirect(&m_gridLogFont)) return;
  m_hasFont = true;
  LOGFONT bold = m_gridLogFont;
  bold.lfWeight = FW_BOLD;
  bold.lfItalic = 0;
  m_boldFont.DeleteObject();
  m_boldFont.CreateFontIndirect(&bold);
  for (const int which : {kBidRows, kAskRows, kExchRows}) {
    CGridCtrl* grid = GridOf(which);
    if (!grid || !grid->GetSafeHwnd()) continue;
    // No redraw is asked for here, because ApplyRowHeights repaints the grid once the heights are
    // right.
    grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_gridFont.GetSafeHandle()), FALSE);
    grid->GetDefaultCell(TRUE, FALSE)->SetFont(&bold);
    grid->GetDefaultCell(TRUE, TRUE)->SetFont(&bold);
    ApplyRowHeights(*grid);
  }
}
