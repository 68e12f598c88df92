/*
 * Drives an order grid whose behaviour differs by a staged flag: it builds the columns, makes each
 * row's cells, opens and closes cells by rule, totals, sorts, and copies a row into an order
 * message. Code works in logical columns, translated to grid positions through m_positions, which
 * BuildColumns must fill before rows are added or read. InsertRow gives a row its typed cells and
 * a heap record, hung on the row's Side cell and freed with the row. An edit goes to
 * RulesAfterEdit, which reruns the rules that depend on the edited column. ReadParameters later
 * takes values just from the cells those rules left open.
 */
#include "manager/trading/aoe/AoeGridView.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "utility/DateTimeText.h"

IMPLEMENT_DYNCREATE(CTmView, CFormView)

namespace {

using namespace AoeCol;

// What a logical column's cells are.
enum class EAoeCell {
  Check,
  // Text and ReadOnly keep the grid's default cell; PrepareCells merely disables the ReadOnly
  // ones.
  Text,
  ReadOnly,
  Dests,
  // OptionsOf has no list for this kind, because the choices depend on the row's destination;
  // FillStrategyChoices sets them row by row.
  Strategies,
  Qty,
  Number,
  Decimal,
  Time,
  // A combo that also takes typed text, so a price can be a listed word or a number.
  Price,
  Accounts,
  Aggression,
  Pegs,
  Choices4,
  Choices2,
  PriceTypes,
  Sor,
  YesNo,
  Broker,
  Urgency,
  OrderType,
  Tif
};

// How one logical column is built and compared: PrepareCells reads the cell kind, decimals and
// sign, FormatOfId the alignment, and SortOf the comparison.
struct SAoeColumnKind {
  EAoeCell cell;
  UINT align;
  EAoeSort sort;
  // Read for Decimal cells alone, as the precision handed to the cell.
  int decimals = 0;
  // Whether Number and Decimal cells accept values below zero; the other kinds ignore it.
  bool negative = false;
};

constexpr UINT kL = DT_LEFT;
constexpr UINT kR = DT_RIGHT;
constexpr UINT kC = DT_CENTER;
using C = EAoeCell;
using O = EAoeSort;

// Indexed by logical column, so the entries must stay in the order of the AoeCol values. Too many
// entries fail to compile, but a missing one does not: the entries after the gap shift up by one
// and the last slot is zero-filled, which makes it a Check cell. Add or remove a column in both
// places together.
constexpr SAoeColumnKind kAoeColumns[Count] = {
    {C::Check, kC, O::Check},
    {C::ReadOnly, kL, O::Text},
    {C::ReadOnly, kL, O::Text},
    {C::Dests, kL, O::Text},
    {C::Strategies, kL, O::Text},
    {C::Qty, kR, O::Integer},
    {C::Aggression, kL, O::Aggression},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Price, kL, O::Text},
    {C::Accounts, kL, O::Text},
    {C::Qty, kR, O::Integer},
    {C::Time, kL, O::Time},
    {C::Time, kL, O::Time},
    {C::Number, kR, O::Integer},
    {C::Decimal, kR, O::Decimal, 2, true},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 2, true},
    {C::Text, kL, O::Text},
    {C::Pegs, kL, O::Text},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Decimal, kR, O::Decimal, 4, true},
    {C::Number, kR, O::Integer},
    {C::Choices4, kR, O::Integer},
    {C::Choices2, kR, O::Integer},
    {C::Choices4, kR, O::Integer},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 4},
    {C::PriceTypes, kL, O::Text},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Number, kR, O::Integer, 0, true},
    {C::Sor, kL, O::Text},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 4},
    {C::YesNo, kC, O::Text},
    {C::YesNo, kC, O::Text},
    {C::YesNo, kC, O::Text},
    {C::YesNo, kC, O::Text},
    {C::Number, kR, O::Integer},
    {C::Number, kR, O::Integer},
    {C::Broker, kL, O::Text},
    {C::Time, kL, O::Time},
    {C::Urgency, kL, O::Urgency},
    {C::Qty, kR, O::Integer},
    {C::Time, kL, O::Time},
    {C::OrderType, kL, O::Text},
    {C::Tif, kL, O::Text},
    {C::Qty, kR, O::Integer},
    {C::Text, kL, O::Text},
    {C::Decimal, kR, O::Decimal, 4},
    {C::Decimal, kR, O::Decimal, 4},
};

// The list texts of the algorithm's price types and of the routing preference.
constexpr UINT kTextAoePriceTypes = 9261;
constexpr UINT kTextAoeSorChoices = 9262;
constexpr UINT kAoeGridPegTexts[] = {6538, 6539, 6540};
// The station's right to name a locate broker.
constexpr std::uint32_t kAoeLocateRight = 0x40;  // Features2
constexpr int kAoeDataRowHeight = 20;
// Multiplies the data row height for the header: 20 * 1.44 = 28.8, cut to 28 pixels.
constexpr double kAoeHeaderHeightMulti = 1.44;
// A time picker showing the time of day.
constexpr DWORD kAoeTimeStyle = 9;

// Builds the list for one kind of cell. Lists that come from the station's data stay empty when
// there is no global session, while the price and order type helpers are then given a null list.
// Kinds without a list here return an empty one.
std::vector<CString> OptionsOf(EAoeCell cell) {
  std::vector<CString> options;
  switch (cell) {
    case C::Dests:
      if (HasGlobal()) {
        for (const auto& info : StationDestInfo()) {
          // Offers enabled destinations of instrument 'E' and type 'A'; the "*" entry is skipped
          // because it is not a name to pick.
          if (info && info->Instrument == 'E' && info->Dest != "*" && info->Type == 'A' &&
              info->Enabled) {
            options.push_back(info->Dest);
          }
        }
      }
      break;
    case C::Accounts:
      if (HasGlobal()) {
        for (const auto& [name, account] : StationCache().GetAccounts()) {
          if (!name.IsEmpty()) options.push_back(name);
        }
      }
      break;
    case C::Aggression:
      return AoeAggressionChoices();
    case C::Pegs:
      for (UINT id : kAoeGridPegTexts) options.push_back(LoadResText(id));
      break;
    case C::Choices4:
      return {"0", "1", "2", "3"};
    case C::Choices2:
      return {"0", "1"};
    case C::PriceTypes:
      return AoeListItems(kTextAoePriceTypes);
    case C::Sor:
      return AoeListItems(kTextAoeSorChoices);
    case C::YesNo:
      return {LoadResText(AoeText::kYes), LoadResText(AoeText::kNo)};
    case C::Broker:
      // The default broker is the one entry offered; PrepareCells makes this combo editable, so
      // another name can be typed.
      if (HasGlobal() && !StationSettings().Misc.DefLocateBroker.IsEmpty()) {
        options.push_back(StationSettings().Misc.DefLocateBroker);
      }
      break;
    case C::Price:
      return AoePriceWordChoices(HasGlobal() ? &StationSettings().PriceList : nullptr);
    case C::OrderType:
      return AoeOrderTypeChoices(HasGlobal() ? &StationSettings().TypeList : nullptr);
    case C::Tif:
      // A station of type 'L' gets DAY alone, before the configured list is looked at.
      if (HasGlobal() && StationSession().GetStationType() == 'L') return {"DAY"};
      for (const char* tif : {"DAY", "GTC", "GTX", "IOC", "OPG", "EXT", "NOW", "FOK"}) {
        // An empty configured list means no restriction, so the whole set is offered; otherwise
        // just the values found in it, in the order written here.
        if (!HasGlobal() || StationSettings().TifList.IsEmpty() ||
            StationSettings().TifList.Find(tif)) {
          options.emplace_back(tif);
        }
      }
      break;
    default:
      break;
  }
  return options;
}

// Empty or non-numeric text reads as 0, and reading stops at the first character that cannot
// belong to the number, so "12x" gives 12. Text passed here must carry no thousands separators.
int IntOf(const CString& text) { return std::atoi(text.GetString()); }
double DoubleOf(const CString& text) { return std::atof(text.GetString()); }

// The date and time a time cell holds, as a 14-digit text; empty at midnight (no time set).
CString CellMoment(CGridCellBase* cell) {
  auto* time = dynamic_cast<CGridCellDateTime*>(cell);
  if (!time) return {};
  const CString text = DateTimeToText(time->GetTime()->GetTime());
  // The last six digits are the time of day: a text ending in 093000 is returned whole, one ending
  // in 000000 becomes empty. This pairs with SetTimeCell, which shows "no time" as midnight, and
  // it means a real midnight cannot be told from an unset cell.
  return text.Right(6) == "000000" ? CString() : text;
}

}  // namespace

CString AoeIntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Knows two formats: 2 gives two decimals and any other value gives four, so 1.5 becomes "1.50" or
// "1.5000".
CString AoeFixedText(double value, int decimals) {
  CString text;
  text.Format(decimals == 2 ? "%.2f" : "%.4f", value);
  return text;
}

CString AoeYesNoText(bool on) { return LoadResText(on ? AoeText::kYes : AoeText::kNo); }

BEGIN_MESSAGE_MAP(CAoeGridView, CTmView)
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CAoeGridView::CAoeGridView(UINT templateId, UINT gridId, UINT buyTotalId, UINT otherTotalId,
                           bool staged)
    : CTmView(templateId),
      m_gridId(gridId),
      m_buyTotalId(buyTotalId),
      m_otherTotalId(otherTotalId),
      m_staged(staged) {
  // -1 means the logical column has no grid column; it holds for all of them until BuildColumns
  // runs.
  m_positions.fill(-1);
}

// The grid test in the loop covers a view destroyed before OnInitialUpdate made the grid; row 0 is
// the header and has no record.
CAoeGridView::~CAoeGridView() {
  // The rows own their records.
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) delete RowData(row);
}

void CAoeGridView::DoDataExchange(CDataExchange* dx) { CTmView::DoDataExchange(dx); }

// The grid is made here, after the base class has set up the form, and starts without rows or
// columns; BuildColumns adds them. m_frame stays null when the parent is not a CAoeFrame, and the
// right-button dragging is then left out.
void CAoeGridView::OnInitialUpdate() {
  CTmView::OnInitialUpdate();
  m_frame = dynamic_cast<CAoeFrame*>(GetParentFrame());
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  m_grid->Create(CRect(2, m_gridTop, std::max(client.right - 2, 10), std::max(client.bottom, 40)),
                 this, m_gridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  SetUpGrid();
  FitGrid();
}

BOOL CAoeGridView::PreTranslateMessage(MSG* msg) {
  // Enter and Escape end a cell edit rather than reach the form.
  if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && m_grid && m_grid->GetSafeHwnd() &&
      CWnd::GetFocus() == m_grid.get()) {
    m_grid->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
  }
  if (msg && m_grid && m_frame && msg->hwnd == m_grid->GetSafeHwnd()) {
    // The casts to short keep the sign, since coordinates can be negative when the pointer is left
    // of or above the grid.
    const CPoint point(static_cast<short>(LOWORD(msg->lParam)),
                       static_cast<short>(HIWORD(msg->lParam)));
    CPoint screen = point;
    m_grid->ClientToScreen(&screen);
    // A right press on the header row starts dragging the window and is kept from the grid.
    // m_dragging records that the press began there, so that OnGridRightClick, not OnRButtonUp,
    // ends the drag.
    if (msg->message == WM_RBUTTONDOWN && m_grid->GetCellFromPt(point).row == 0) {
      m_drag.Press(*m_grid, *m_frame, screen);
      m_dragging = true;
      return TRUE;
    }
    // Moves the window but does not consume the message, so the grid still sees the mouse move.
    if (msg->message == WM_MOUSEMOVE && m_dragging) m_drag.Move(screen);
  }
  return CTmView::PreTranslateMessage(msg);
}

void CAoeGridView::SetUpGrid() {
  CGridCtrl& grid = *m_grid;
  grid.SetClientEdge(FALSE);
  grid.SetEditable(TRUE);
  grid.SetListMode(FALSE);
  grid.SetRowResize(FALSE);
  grid.SetColumnDrag(TRUE);
  grid.SetHeaderSort(TRUE);
  grid.SetGridBkColor(0x000000);
  grid.SetGridLineColor(RGB(64, 64, 64));
  grid.SetTextColor(RGB(255, 255, 255));
  grid.SetTextBkColor(RGB(0, 0, 0));
  grid.SetFixedTextColor(RGB(255, 255, 255));
  grid.SetFixedBkColor(RGB(0, 0, 0));
  grid.SetDefCellHeight(kAoeDataRowHeight);
  grid.SetCompareFunction(&CompareCells);
}

// WM_SIZE can arrive while the window is being created, before there is a grid; FitGrid returns
// early in that case.
void CAoeGridView::OnSize(UINT, int, int) { FitGrid(); }

// Starts a drag from the form's own margin. m_dragging stays false here, which is how OnRButtonUp
// knows that the release belongs to it.
void CAoeGridView::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_frame) {
    CTmView::OnRButtonDown(flags, point);
    return;
  }
  ClientToScreen(&point);
  m_drag.Press(*this, *m_frame, point);
}

void CAoeGridView::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // Move reports whether it used the movement; if it did not, the base class gets the message.
  if (!m_drag.Move(screen)) CTmView::OnMouseMove(flags, point);
}

void CAoeGridView::OnRButtonUp(UINT flags, CPoint point) {
  // The header's drag ends at the grid; only the margin's ends here.
  if (!m_drag.IsPressed() || m_dragging) {
    CTmView::OnRButtonUp(flags, point);
    return;
  }
  ClientToScreen(&point);
  m_drag.Release(point);
}

void CAoeGridView::FitGrid() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  // Fills the client area below m_gridTop with a 2 pixel margin at each side. With a client of 400
  // by 300 and a top of 30 the grid spans 2 to 398 and 30 to 300. The lower limits keep it at
  // least 10 wide and 20 high when the pane is squeezed to nothing.
  m_grid->MoveWindow(
      CRect(2, m_gridTop, std::max(client.right - 2, 12), std::max(client.bottom, m_gridTop + 20)));
}

// --- Columns -------------------------------------------------------------------------------------

int CAoeGridView::IndexOf(int logical) const {
  // Three numberings are in use: the logical column (AoeCol), the grid index, which is the place
  // on screen, and the id, which is what a layout stores and LogicalOfId translates. This goes
  // from logical to grid index, with -1 for a column the pane does not show, so callers must test
  // the result.
  return logical >= 0 && logical < Count ? m_positions[static_cast<std::size_t>(logical)] : -1;
}

int CAoeGridView::LogicalOf(int index) const {
  for (int logical = 0; logical < Count; ++logical) {
    // The index test matters because hidden columns hold -1: without it, asking for index -1 would
    // return the first hidden column instead of -1.
    if (m_positions[static_cast<std::size_t>(logical)] == index && index >= 0) return logical;
  }
  return -1;
}

int CAoeGridView::ColumnOfId(int id) const {
  return id >= 0 && id < static_cast<int>(m_idColumns.size())
             ? m_idColumns[static_cast<std::size_t>(id)]
             : -1;
}

CString CAoeGridView::HeaderOfId(int id) const { return AoeColumnHeader(LogicalOfId(id)); }

UINT CAoeGridView::FormatOfId(int id) const {
  const int logical = LogicalOfId(id);
  // An id with no logical column has no entry in kAoeColumns and is aligned right.
  const UINT align = logical >= 0 ? kAoeColumns[logical].align : DT_RIGHT;
  return align | DT_VCENTER | DT_SINGLELINE;
}

// Lists id and width for the columns from left to right as they stand now, the form BuildColumns
// takes back. A grid column that no id claims gets id -1, which BuildColumns skips.
std::vector<COrvColumn> CAoeGridView::GetColumnLayout() const {
  std::vector<COrvColumn> layout;
  if (!m_grid) return layout;
  for (int index = 0; index < m_grid->GetColumnCount(); ++index) {
    int id = -1;
    for (std::size_t i = 0; i < m_idColumns.size(); ++i) {
      if (m_idColumns[i] == index) id = static_cast<int>(i);
    }
    COrvColumn column;
    column.Set(id, m_grid->GetColumnWidth(index));
    layout.push_back(column);
  }
  return layout;
}

// Rebuilds the grid from a layout and empties it on the way: every row and its record is gone
// afterwards, so a caller that wants to keep the rows must save them first and put them back.
void CAoeGridView::BuildColumns(const std::vector<COrvColumn>& layout) {
  CGridCtrl& grid = *m_grid;
  // Remembers the sorted column by its id, since its grid index may change in the new layout.
  // Despite the name, the value is an id and not a logical column.
  const int sortLogicalId = grid.GetSortColumn() >= 0 ? [&] {
    for (std::size_t i = 0; i < m_idColumns.size(); ++i) {
      if (m_idColumns[i] == grid.GetSortColumn()) return static_cast<int>(i);
    }
    return -1;
  }()
                                                       : -1;
  // Must come before the positions are reset: RowData finds a record through the position of the
  // Side column, and once that is -1 the records could no longer be reached and freed.
  DeleteAllRows();
  grid.DeleteAllItems();
  m_positions.fill(-1);
  m_idColumns.assign(static_cast<std::size_t>(ColumnCount()), -1);
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetRowHeight(0, static_cast<int>(kAoeDataRowHeight * kAoeHeaderHeightMulti));
  for (const COrvColumn& entry : AoeCompleteLayout(layout, ColumnCount())) {
    const int id = entry.ColumnId;
    // Skips ids out of range and repeats of an id already placed, so the first entry for an id
    // wins.
    if (id < 0 || id >= ColumnCount() || m_idColumns[static_cast<std::size_t>(id)] >= 0) continue;
    const int index = grid.InsertColumn(HeaderOfId(id), FormatOfId(id));
    if (index < 0) continue;
    m_idColumns[static_cast<std::size_t>(id)] = index;
    const int logical = LogicalOfId(id);
    // An id without a logical column is still shown, but the cell code, which works by logical
    // column, never touches it.
    if (logical >= 0) m_positions[static_cast<std::size_t>(logical)] = index;
    grid.SetColumnWidth(index, std::max(entry.Width, 0));
  }
  // With no sorted column before, the remembered id is -1, ColumnOfId returns -1 and the grid is
  // left without one.
  grid.SetSortColumn(ColumnOfId(sortLogicalId));
}

// --- Rows ----------------------------------------------------------------------------------------

int CAoeGridView::GetRowCount() const { return m_grid ? m_grid->GetRowCount() - 1 : 0; }

// Returns empty text for a column that is not shown, so callers cannot tell a hidden column from
// an empty cell.
CString CAoeGridView::Cell(int row, int logical) const {
  const int col = IndexOf(logical);
  if (col < 0 || !m_grid) return {};
  // A time reads as its time of day, HHMMSS, whatever the cell shows.
  if (auto* time = dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, col))) {
    return TimeToText(time->GetTime()->GetTime());
  }
  return m_grid->GetItemText(row, col);
}

void CAoeGridView::SetCell(int row, int logical, const CString& text) {
  const int col = IndexOf(logical);
  if (col < 0) return;
  // A time cell takes its value from the picker's time, not from cell text, so the text is
  // converted first and must be one that TextToTime reads.
  if (auto* time = dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, col))) {
    time->SetTime(CTime(TextToTime(text.GetString())));
    return;
  }
  m_grid->SetItemText(row, col, text);
}

void CAoeGridView::SetTimeCell(int row, int logical, OrvTime time) {
  const int col = IndexOf(logical);
  auto* cell = col >= 0 ? dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, col)) : nullptr;
  if (!cell) return;
  // No time shows as today's midnight, worked out once a day rather than once a cell.
  if (time == 0) {
    const OrvTime now = CTime::GetCurrentTime().GetTime();
    // Works midnight out again on first use, when the clock has been set back before it, or after
    // a full day: 86399 seconds past the kept midnight still uses it, 86400 does not.
    if (m_midnight == 0 || now < m_midnight || now - m_midnight >= OrvTime{24} * 60 * 60) {
      m_midnight = TextToTime("000000");
    }
    time = m_midnight;
  }
  cell->SetTime(CTime(time));
}

// A column that is not shown counts as closed, so ReadParameters leaves its order field alone.
bool CAoeGridView::IsCellOpen(int row, int logical) const {
  const int col = IndexOf(logical);
  return col >= 0 && m_grid->IsCellEditable(row, col) != FALSE;
}

bool CAoeGridView::IsChecked(int row) const {
  const int col = IndexOf(Check);
  const auto* check = col >= 0 ? dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, col)) : nullptr;
  return check && check->GetCheck();
}

void CAoeGridView::SetChecked(int row, bool on) {
  const int col = IndexOf(Check);
  if (auto* check = col >= 0 ? dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, col)) : nullptr) {
    check->SetCheck(on ? TRUE : FALSE);
  }
}

// The record's address is kept as the item data of the Side cell, so the result is null for the
// header row and whenever the Side column is not shown. Callers must be ready for null.
CAoeRowData* CAoeGridView::RowData(int row) const {
  const int col = IndexOf(Side);
  return col >= 0 && row > 0 ? reinterpret_cast<CAoeRowData*>(m_grid->GetItemData(row, col))
                             : nullptr;
}

int CAoeGridView::InsertRow(int at) {
  CGridCtrl& grid = *m_grid;
  // A row added at the end grows the grid by one, which costs the same for the thousandth row as
  // for the first.
  int row = -1;
  // A negative position means append. If the grid cannot grow this way, InsertRow is tried with
  // the same position, and a negative result goes back to the caller.
  if (at < 0 && grid.SetRowCount(grid.GetRowCount() + 1)) {
    row = grid.GetRowCount() - 1;
  } else {
    row = grid.InsertRow("", at);
  }
  if (row < 0) return row;
  grid.SetRowHeight(row, kAoeDataRowHeight);
  // Gives the new row its cell types, formats and option lists before a caller writes values into
  // it.
  PrepareCells(row);
  if (IndexOf(Side) >= 0) {
    // The row owns this record; DeleteRowAndRecord or the destructor frees it. Deleting a row
    // directly on the grid would leak it.
    grid.SetItemData(row, IndexOf(Side), reinterpret_cast<LPARAM>(new CAoeRowData));
  }
  return row;
}

// Each list is built once per kind and then shared by the rows, so adding a thousand rows does not
// walk the accounts a thousand times. The kept list does not follow later changes in the station's
// data for as long as its entry stays in m_choices.
const std::vector<CString>& CAoeGridView::ChoicesOf(int cellKind) {
  auto found = m_choices.find(cellKind);
  if (found == m_choices.end()) {
    found = m_choices.emplace(cellKind, OptionsOf(static_cast<EAoeCell>(cellKind))).first;
  }
  return found->second;
}

void CAoeGridView::PrepareCells(int row) {
  CGridCtrl& grid = *m_grid;
  for (int logical = 0; logical < Count; ++logical) {
    const int col = IndexOf(logical);
    if (col < 0) continue;
    const SAoeColumnKind& kind = kAoeColumns[logical];
    switch (kind.cell) {
      case C::Check:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCheck));
        break;
      case C::Qty:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellQty));
        break;
      case C::Number:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellNumeric));
        // The cell is fetched after its type is set, because the settings belong to the new kind
        // of cell; the cast guards against the type change having failed.
        if (auto* cell = dynamic_cast<CGridCellNumeric*>(grid.GetCell(row, col))) {
          cell->SetNegative(kind.negative);
        }
        break;
      case C::Decimal:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellDouble));
        if (auto* cell = dynamic_cast<CGridCellDouble*>(grid.GetCell(row, col))) {
          cell->SetPrecision(kind.decimals);
          cell->SetNegative(kind.negative);
        }
        break;
      case C::Time:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellDateTime));
        if (auto* cell = dynamic_cast<CGridCellDateTime*>(grid.GetCell(row, col))) {
          cell->Init(kAoeTimeStyle);
        }
        break;
      case C::Price:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellComboPrice));
        if (auto* cell = dynamic_cast<CGridCellComboPrice*>(grid.GetCell(row, col))) {
          cell->SetOptions(ChoicesOf(static_cast<int>(kind.cell)));
          cell->SetAllowEdit(true);
        }
        break;
      case C::Text:
      case C::ReadOnly:
        break;
      // The remaining kinds are all drop-down lists that differ in their options and style.
      default:
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo));
        if (auto* cell = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, col))) {
          cell->SetOptions(ChoicesOf(static_cast<int>(kind.cell)));
          const bool sorted =
              kind.cell == C::Strategies || kind.cell == C::Accounts || kind.cell == C::OrderType;
          // The broker can be typed, in capitals; the other lists accept a listed entry only.
          // Strategies, accounts and order types are sorted by the control, the rest keep the
          // order in which OptionsOf gives them.
          cell->SetStyle(kind.cell == C::Broker ? CBS_DROPDOWN | CBS_UPPERCASE
                                                : CBS_DROPDOWNLIST | (sorted ? CBS_SORT : 0));
        }
        break;
    }
    grid.SetItemFormat(row, col, kind.align | DT_VCENTER | DT_SINGLELINE);
    if (kind.cell == C::ReadOnly) grid.SetItemEnable(row, col, FALSE);
  }
}

// Refuses the header and rows past the end. The record goes first, since its address is held in
// the row being removed.
void CAoeGridView::DeleteRowAndRecord(int row) {
  if (row <= 0 || row >= m_grid->GetRowCount()) return;
  delete RowData(row);
  m_grid->DeleteRow(row);
}

void CAoeGridView::DeleteAllRows() {
  if (!m_grid) return;
  // Runs from the bottom up, so that removing a row does not shift the ones still to be visited.
  for (int row = m_grid->GetRowCount() - 1; row >= 1; --row) DeleteRowAndRecord(row);
}

void CAoeGridView::SetSideColour(int row) {
  const int col = IndexOf(Side);
  if (col < 0) return;
  const CString side = m_grid->GetItemText(row, col);
  // Looks for the words anywhere in the side's text and tests buy before sell; a text with
  // neither, such as an empty one, gets the third colour.
  const COLORREF colour = side.Find(LoadResText(AoeText::kBuy)) >= 0    ? kBuyColour
                          : side.Find(LoadResText(AoeText::kSell)) >= 0 ? kSellColour
                                                                        : kOtherColour;
  m_grid->SetItemFgColour(row, col, colour);
}

// --- Rules ---------------------------------------------------------------------------------------

SAoeRowState CAoeGridView::RowState(int row) const {
  SAoeRowState state;
  const CAoeRowData* data = RowData(row);
  // A row counts as unsent when it has no record or its record has no order yet.
  state.unsent = !data || !data->order;
  // Finished means there is an order with nothing left: a remaining quantity of 0 qualifies, 1
  // does not. An unsent row is never finished.
  state.finished = data && data->order && data->order->LvsQty < 1;
  state.shortSale = Cell(row, Side).Find(LoadResText(AoeText::kShortSell)) >= 0;
  state.locateRight = HasGlobal() && (StationConfig().Features2 & kAoeLocateRight) != 0;
  state.stagedGrid = m_staged;
  return state;
}

static CString RealDestOf(const CString& dest) {
  return HasGlobal() ? StationDests().GetDestRealDest(dest, 'E') : CString();
}

// Call after the destination changes, as the list depends on it. A strategy that the new
// destination also offers is kept; any other is cleared, so the row never holds a strategy missing
// from its list.
void CAoeGridView::FillStrategyChoices(int row) {
  const int col = IndexOf(Strategy);
  auto* cell = col >= 0 ? dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, col)) : nullptr;
  if (!cell) return;
  const std::vector<CString> choices = AoeStrategyChoices(RealDestOf(Cell(row, Dest)));
  cell->SetOptions(choices);
  if (std::find(choices.begin(), choices.end(), cell->GetText()) == choices.end()) {
    cell->SetText("");
  }
  m_grid->RedrawRow(row);
}

// Applies the rules for the row's strategy and destination cell by cell. A part of a rule that is
// not set leaves that side of the cell as it was, so the outcome can depend on the earlier state
// of the row.
void CAoeGridView::ApplyStrategyRules(int row) {
  const SAoeRowRules rules =
      AoeStrategyRules(Cell(row, Strategy), RealDestOf(Cell(row, Dest)), RowState(row));
  for (int logical = 0; logical < Count; ++logical) {
    const int col = IndexOf(logical);
    if (col < 0) continue;
    const SAoeCellRule& rule = rules.cells[static_cast<std::size_t>(logical)];
    if (rule.editable) m_grid->SetItemEnable(row, col, *rule.editable ? TRUE : FALSE);
    // The "can be enabled" mark is withdrawn only where the rule does not open the cell; a rule
    // that says nothing about editing counts as not opening it.
    if (rule.clearCanBeEnabled && !rule.editable.value_or(false)) {
      m_grid->SetItemCanBeEnabled(row, col, FALSE);
    }
    if (rule.colour) m_grid->SetItemFgColour(row, col, *rule.colour);
    if (rule.options) {
      if (auto* combo = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, col))) {
        combo->SetOptions(*rule.options);
      }
    }
  }
  // Written after the loop, when the urgency cell already has the options of the new strategy.
  if (rules.urgencyText) SetCell(row, Urgency, *rules.urgencyText);
  m_grid->RedrawRow(row);
}

// Settles which of the percentage per slice and the duration can be edited, from their texts and
// present state. It does nothing unless both columns are shown, and it reads the state that
// ApplyStrategyRules leaves, so it must run after it.
void CAoeGridView::ApplySliceTimingRules(int row) {
  const int pct = IndexOf(PctPerSlice);
  const int duration = IndexOf(Duration);
  if (pct < 0 || duration < 0) return;
  SAoeSliceInput in;
  in.finished = RowState(row).finished;
  in.pctText = Cell(row, PctPerSlice);
  in.durationText = Cell(row, Duration);
  in.pctEditable = m_grid->IsCellEditable(row, pct) != FALSE;
  in.durationEditable = m_grid->IsCellEditable(row, duration) != FALSE;
  // Read before anything is changed, because enabling a cell below also alters this mark.
  in.pctAllowed = m_grid->CanCellBeEnabled(row, pct) != FALSE;
  in.durationAllowed = m_grid->CanCellBeEnabled(row, duration) != FALSE;
  const SAoeSliceResult out = AoeSliceTimingRules(in);
  if (out.closeTimes) {
    // Closes the start and end times along with the two slice cells, yet gives them the colour of
    // open cells.
    for (int logical : {int(PctPerSlice), int(Duration), int(StartTime), int(EndTime)}) {
      const int col = IndexOf(logical);
      if (col < 0) continue;
      m_grid->SetItemEnable(row, col, FALSE);
      m_grid->SetItemFgColour(row, col, kAoeOpenColour);
    }
  } else {
    // Opening a cell marks it as one the strategy allows; closing one leaves that mark.
    const bool pctAllowed = in.pctAllowed;
    const bool durationAllowed = in.durationAllowed;
    m_grid->SetItemEnable(row, pct, out.pctEditable ? TRUE : FALSE);
    // Puts back the mark read earlier. It has to follow SetItemEnable: the other way round,
    // opening the cell would set the mark again and a cell the strategy forbids would look allowed
    // from then on.
    m_grid->SetItemCanBeEnabled(row, pct, pctAllowed ? TRUE : FALSE);
    m_grid->SetItemEnable(row, duration, out.durationEditable ? TRUE : FALSE);
    m_grid->SetItemCanBeEnabled(row, duration, durationAllowed ? TRUE : FALSE);
    m_grid->SetItemFgColour(row, pct, out.pctColour);
    m_grid->SetItemFgColour(row, duration, out.durationColour);
  }
  m_grid->RedrawRow(row);
}

// The order type goes with the price: where the price does not take one, the cell is both emptied
// and closed, so no stale type is left behind it.
void CAoeGridView::ApplyPriceRules(int row) {
  const int col = IndexOf(OrderType);
  if (col < 0) return;
  // The station writes numbers with a point whatever the user's locale.
  if (AoePriceTakesOrderType(Cell(row, Price))) {
    m_grid->SetItemEnable(row, col, TRUE);
  } else {
    m_grid->SetItemText(row, col, "");
    m_grid->SetItemEnable(row, col, FALSE);
  }
  m_grid->RedrawRow(row);
}

// The order matters. Filling the choices may clear the strategy, which the strategy rules read;
// those rules set the editable states and marks that the slice rules read. The price rules come
// last, and for the staged grid only.
void CAoeGridView::ApplyAllRules(int row) {
  FillStrategyChoices(row);
  ApplyStrategyRules(row);
  ApplySliceTimingRules(row);
  if (m_staged) ApplyPriceRules(row);
}

// The cases fall through on purpose, following the same dependencies as ApplyAllRules: a new
// destination runs all three steps, a new strategy the last two, and a slice percentage or
// duration just the slice rules.
void CAoeGridView::RulesAfterEdit(int row, int logical) {
  switch (logical) {
    case Dest:
      FillStrategyChoices(row);
      [[fallthrough]];
    case Strategy:
      ApplyStrategyRules(row);
      [[fallthrough]];
    case PctPerSlice:
    case Duration:
      ApplySliceTimingRules(row);
      break;
    case Price:
      if (m_staged) ApplyPriceRules(row);
      break;
    case Qty:
      UpdateTotals();
      break;
    default:
      break;
  }
}

// --- Banding, totals, sorting --------------------------------------------------------------------

void CAoeGridView::ApplyRowBanding() {
  if (!m_grid) return;
  // The band goes by the row's present position, row 1 being odd, so it has to be applied again
  // after rows are added, removed or sorted.
  for (int row = 1; row < m_grid->GetRowCount(); ++row) {
    for (int col = 0; col < m_grid->GetColumnCount(); ++col) {
      // In the live grid a cell marked as changed keeps its colour; the staged grid has its bands
      // painted over everything.
      if (!m_staged && m_grid->GetItemBkColour(row, col) == kChangedColour) continue;
      m_grid->SetItemBkColour(row, col, row % 2 == 1 ? kBandOdd : kBandEven);
    }
  }
  m_grid->Invalidate();
}

void CAoeGridView::UpdateTotals() {
  int buy = 0;
  int other = 0;
  const CString buyText = LoadResText(AoeText::kBuy);
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    const int qty = IntOf(Cell(row, Qty));
    // A row is a buy when its side contains the first letter of the buy text, compared with case.
    // Quantities of 300 with that letter and 200 and 50 without it give totals of 300 and 250. If
    // the buy text is empty, all rows go to the second total.
    if (!buyText.IsEmpty() && Cell(row, Side).Find(buyText[0]) >= 0) {
      buy += qty;
    } else {
      other += qty;
    }
  }
  if (CWnd* box = GetDlgItem(m_buyTotalId)) box->SetWindowText(FormatQty(buy, true, false));
  if (CWnd* box = GetDlgItem(m_otherTotalId)) box->SetWindowText(FormatQty(other, true, false));
}

CString CAoeGridView::BuyTotalText() const {
  CString text;
  if (const CWnd* box = GetDlgItem(m_buyTotalId)) box->GetWindowText(text);
  return text;
}

CString CAoeGridView::OtherTotalText() const {
  CString text;
  if (const CWnd* box = GetDlgItem(m_otherTotalId)) box->GetWindowText(text);
  return text;
}

// The grid passes two cell pointers and the caller's extra value, which must be a logical column
// and not a grid index, because the way of comparing is looked up by it. A null cell compares as
// empty text.
int CAoeGridView::CompareCells(LPARAM a, LPARAM b, LPARAM logical) {
  const auto* first = reinterpret_cast<const CGridCellBase*>(a);
  const auto* second = reinterpret_cast<const CGridCellBase*>(b);
  const CString firstText = first ? CString(first->GetText()) : CString();
  const CString secondText = second ? CString(second->GetText()) : CString();
  return CompareTexts(firstText, secondText, SortOf(static_cast<int>(logical)));
}

EAoeSort CAoeGridView::SortOf(int logical) {
  return logical >= 0 && logical < Count ? kAoeColumns[logical].sort : EAoeSort::Text;
}

// Returns -1, 0 or 1. Numbers are compared by value, so "9" comes before "10", which plain text
// order would reverse; aggression and urgency go by their level or code and not by their wording.
int CAoeGridView::CompareTexts(const CString& a, const CString& b, EAoeSort sort) {
  // Compares instead of subtracting, so large values of opposite sign cannot overflow.
  auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (sort) {
    case EAoeSort::Integer:
      return order(IntOf(a), IntOf(b));
    case EAoeSort::Decimal:
      return order(DoubleOf(a), DoubleOf(b));
    case EAoeSort::Aggression:
      return order(CCodeTexts::AggressionTextToLevel(a), CCodeTexts::AggressionTextToLevel(b));
    case EAoeSort::Urgency:
      return order(CCodeTexts::AlgoUrgencyToCode(a, CString()),
                   CCodeTexts::AlgoUrgencyToCode(b, CString()));
    default:
      return order(a, b);
  }
}

void CAoeGridView::Resort() {
  if (!m_grid) return;
  const int col = m_grid->GetSortColumn();
  const int logical = LogicalOf(col);
  // The row count includes the header, so more than 2 means at least two rows to put in order.
  if (col >= 0 && logical >= 0 && m_grid->GetRowCount() > 2) {
    if (SortOf(logical) == EAoeSort::Check || SortOf(logical) == EAoeSort::Time) {
      // Check boxes and pickers keep their state outside the text: sort by a key of it.
      m_grid->SortItemsByKey(
          [](const CGridCellBase* cell, LPARAM) -> double {
            if (const auto* check = dynamic_cast<const CGridCellCheck*>(cell)) {
              return check->GetCheck() ? 1 : 0;
            }
            if (const auto* time = dynamic_cast<const CGridCellDateTime*>(cell)) {
              // A time in whole seconds fits a double exactly, so no order is lost. The const_cast
              // is there because the cell's GetTime is not const; nothing is changed.
              return static_cast<double>(
                  const_cast<CGridCellDateTime*>(time)->GetTime()->GetTime());
            }
            return 0;
          },
          0, m_grid->GetSortAscending());
    } else {
      // Passes the logical column as the extra value, as CompareCells expects.
      m_grid->SortItems(&CompareCells, logical, m_grid->GetSortAscending(), 0);
    }
  }
  // Runs even when nothing was sorted, so Resort can also be used just to renew the bands.
  ApplyRowBanding();
}

// --- Orders --------------------------------------------------------------------------------------

void CAoeGridView::ReadParameters(int row, COrderMsg& order) const {
  // The rule for the whole method: a field is written only if its cell is open. Closed or hidden
  // cells leave what the order already holds, so the caller's defaults survive.
  auto open = [&](int logical) { return IsCellOpen(row, logical); };
  auto text = [&](int logical) { return Cell(row, logical); };
  auto intOf = [&](int logical) { return IntOf(text(logical)); };
  auto decimal = [&](int logical) { return DoubleOf(text(logical)); };
  const CString yes = LoadResText(AoeText::kYes);
  for (int logical : {int(StartTime), int(EndTime)}) {
    if (!open(logical)) continue;
    // Taken from the picker rather than through Cell, which would give the time of day without the
    // date. An unset time clears the field.
    const CString moment = CellMoment(m_grid->GetCell(row, IndexOf(logical)));
    (logical == StartTime ? order.StartTime : order.EndTime) = moment;
  }
  if (open(OrderRcvdTime)) {
    const CString moment = CellMoment(m_grid->GetCell(row, IndexOf(OrderRcvdTime)));
    // Unlike the start and end times, this field gets only the six digits of the time of day, and
    // an unset cell leaves it unchanged.
    if (!moment.IsEmpty()) order.OrderRcvdTime = moment.Right(6);
  }
  if (open(Display)) order.Display = intOf(Display);
  if (open(Duration)) order.Duration = intOf(Duration);
  if (open(MaxPctVolume)) order.MaxPctVolume = intOf(MaxPctVolume);
  if (open(MinPctVolume)) order.MinPctVolume = intOf(MinPctVolume);
  if (open(ExecAggression)) {
    order.ExecAggression = CCodeTexts::AggressionTextToLevel(text(ExecAggression));
  }
  if (open(RefreshInterval)) order.RefreshInterval = intOf(RefreshInterval);
  if (open(PingInterval)) order.PingInterval = intOf(PingInterval);
  if (open(Premium)) order.Premium = decimal(Premium);
  if (open(Ratio)) order.Ratio = decimal(Ratio);
  if (open(CashComponent)) order.CashComponent = decimal(CashComponent);
  if (open(PriceTolerance)) order.PriceTolerance = intOf(PriceTolerance);
  if (open(IgnorePrintsSize)) order.IgnorePrintsSize = intOf(IgnorePrintsSize);
  if (open(IgnorePrintsPct)) order.IgnorePrintsPct = intOf(IgnorePrintsPct);
  if (open(Tilt)) order.Tilt = decimal(Tilt);
  if (open(QtyToleranceSize)) order.QtyToleranceSize = intOf(QtyToleranceSize);
  if (open(MarketStructure)) order.MarketStructure = intOf(MarketStructure);
  if (open(OrderCompletion)) order.OrderCompletion = intOf(OrderCompletion);
  if (open(Auction)) order.Auction = intOf(Auction);
  if (open(TargetPctVolume)) order.TargetPctVolume = decimal(TargetPctVolume);
  if (open(TargetPrice)) order.TargetPrice = decimal(TargetPrice);
  if (open(EspAoePriceType)) order.EspAoePriceType = text(EspAoePriceType);
  if (open(ReactPrice)) order.ReactPrice = decimal(ReactPrice);
  if (open(QtyTolerancePct)) order.QtyTolerancePct = intOf(QtyTolerancePct);
  if (open(SorPreference)) order.SorPreference = text(SorPreference);
  if (open(MaxHighPctDeviation)) order.MaxHighPctDeviation = decimal(MaxHighPctDeviation);
  if (open(MaxLowPctDeviation)) order.MaxLowPctDeviation = decimal(MaxLowPctDeviation);
  if (open(ExecPriceLmt)) order.ExecPriceLmt = decimal(ExecPriceLmt);
  if (open(AvgPriceLmt)) order.AvgPriceLmt = decimal(AvgPriceLmt);
  if (open(PegDiff)) order.PegDiff = decimal(PegDiff);
  if (open(Discretion)) order.Discretion = decimal(Discretion);
  if (open(Moo)) order.Moo = text(Moo) == yes;
  if (open(Moc)) order.Moc = text(Moc) == yes;
  if (open(OpportunisticTrade)) order.OpportunisticTrade = text(OpportunisticTrade) == yes;
  if (open(TakeLiquidity)) order.TakeLiquidity = text(TakeLiquidity) == yes;
  if (open(SizeLow)) order.SizeLow = intOf(SizeLow);
  if (open(SizeMax)) order.SizeMax = intOf(SizeMax);
  if (open(LocateBroker)) order.LocateBroker = text(LocateBroker);
  // The locate quantity, like the locate time below, is read from the staged grid only.
  if (m_staged && open(LocateQty)) order.LocateQty = intOf(LocateQty);
  if (open(MinQty)) order.MinQty = intOf(MinQty);
  if (m_staged && open(LocateTime)) {
    order.LocateTime = CellMoment(m_grid->GetCell(row, IndexOf(LocateTime)));
  }
  if (open(Urgency)) {
    // Uses the order's strategy to interpret the text, so the caller must have set Strategy before
    // calling this method.
    order.RiskFactor = CCodeTexts::AlgoUrgencyToCode(text(Urgency), order.Strategy);
    // With the aggression cell closed, the urgency text supplies the aggression too; an open
    // aggression cell has already set it above and wins.
    if (!open(ExecAggression)) {
      order.ExecAggression = CFormatting::PriceKeywordCode(text(Urgency));
    }
  }
  if (open(PairId)) {
    CString pair = text(PairId);
    order.PairId = pair.Trim();
  }
  if (open(User)) {
    CString user = text(User);
    order.User = user.Trim();
  }
  if (open(PegType) && !text(PegType).IsEmpty()) {
    const char peg = PegTypeToChar(text(PegType));
    // Adds the peg character after a space to whatever ExecInst holds; the trim then removes the
    // space if the field was empty. With peg 'x', "a" becomes "a x" and an empty field becomes
    // "x". Reading twice into the same order would add it twice.
    if (peg != 0) order.ExecInst += CString(" ") + peg;
    order.ExecInst.TrimLeft();
  }
  if (open(PctPerSlice)) order.PctPerSlice = intOf(PctPerSlice);
}

// Returns true if there is no refusal. Otherwise the explanation is left in m_errorText, which is
// not cleared on success and so is meaningful only after a false result.
bool CAoeGridView::CheckOrder(COrderMsg& order) {
  const UINT refusal = AoeOrderRefusal(order);
  if (refusal == 0) return true;
  m_errorText = AoeRefusalText(refusal, order);
  return false;
}

// --- Grid notices --------------------------------------------------------------------------------

void CAoeGridView::OnHeaderClick(NMHDR*, LRESULT* result) {
  *result = 0;
  Resort();
}

// Handles the release of the right button over the grid, both as the end of a header drag and as
// the request for a row's menu.
void CAoeGridView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  CPoint at;
  GetCursorPos(&at);
  if (m_dragging) {
    // Cleared before anything else, so the next right click on a row is not taken for the end of a
    // drag.
    m_dragging = false;
    // A press and release in place on the header is a click: the window's menu.
    static constexpr SClickMenuPopup kAoeMenuPopups[] = {{0, 2613}, {1, 2614}};
    // Release comes first in the condition, so the drag is ended even when the pointer is no
    // longer over the header or there is no menu to show.
    if (m_drag.Release(at) && click->iRow == 0 && m_frame) {
      ShowWindowClickMenu(*m_frame, CAoeFrame::kTemplate, kAoeMenuPopups, at);
    }
    return;
  }
  if (click->iRow == 0) return;
  CMenu menu;
  // The menu resource comes from ContextMenuId; if it cannot be loaded or has no submenu, the
  // click does nothing.
  if (!menu.LoadMenu(ContextMenuId())) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The commands come back to this view.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

// The low word is the column's old place and the high word its new one. The column is first taken
// out, so the new place counts among those left: moving place 0 to place 2 in A B C D gives B C A
// D.
LRESULT CAoeGridView::OnColumnDropped(WPARAM, LPARAM places) {
  std::vector<COrvColumn> layout = GetColumnLayout();
  const int from = LOWORD(places);
  const int to = HIWORD(places);
  if (from >= 0 && from < static_cast<int>(layout.size())) {
    const COrvColumn moved = layout[static_cast<std::size_t>(from)];
    layout.erase(layout.begin() + from);
    // A place beyond the end is brought back to the end.
    layout.insert(layout.begin() + std::min(to, static_cast<int>(layout.size())), moved);
  }
  // Applied even if the old place was out of range, in which case the layout is the unchanged one.
  ApplyColumnLayout(layout);
  if (m_grid) m_grid->Invalidate();
  return 0;
}
