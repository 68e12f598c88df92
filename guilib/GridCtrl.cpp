// The grid's model: construction, structure, cells and items, settings and notifications.

#include "guilib/GridCtrl.h"

#include <algorithm>
#include <utility>

#include "guilib/GuiHelpers.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"

// Holds the grid's rows, columns and cells and tells the owning window about changes. In normal
// mode m_RowData owns one heap cell per position, made by CreateCell and freed through
// DestroyCell; in virtual mode nothing is stored, and GetCell fills one shared cell from a
// callback or the owner. The item getters and setters go through GetCell, while m_SelectedCellMap
// keeps the selection beside the cells in both modes. Structural changes drop or save the
// selection first, keep the counts, size arrays and cell rows in step, then reset the scroll bars.
// Repaints asked for through Refresh wait while drawing is switched off.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace {
constexpr const char* kGridClassName = "MFCGridCtrl";

// Each grid's constructor calls this, so a class that is already registered is left alone.
// CS_DBLCLKS is what makes the window receive the double-click messages the message map handles.
// The background brush follows the Win32 convention of a system colour index plus one.
void RegisterGridClass() {
  if (FindWindowClass(kGridClassName)) return;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadStandardCursor(IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_3DFACE + 1));
  wc.lpszClassName = kGridClassName;
  RegisterClass(&wc);
}
}  // namespace

// The window does not exist yet, so the Refresh calls made by the count setters do nothing here.
// Rows come before columns: SetRowCount makes empty rows, and SetColumnCount then creates the
// cells in them. The fixed counts come last, so that they mark cells already there instead of
// growing the grid themselves.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_pRtcDefault(RUNTIME_CLASS(CGridCell)),
      m_crGridBkColour(GetSkinColor(COLOR_3DSHADOW)),
      m_crGridLineColour(GetSkinColor(COLOR_3DFACE)),
      m_crWindowText(GetSkinColor(COLOR_WINDOWTEXT)),
      m_crWindowColour(GetSkinColor(COLOR_WINDOW)),
      m_crShadow(GetSkinColor(COLOR_3DSHADOW)) {
  RegisterGridClass();
  m_nRowsPerWheelNotch = GetWheelScrollLines();
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    def->SetGrid(this);
    // Heights follow the grid's multiplier now that the cell knows its grid.
    def->SetFont(def->GetFont());
  }
  // These start out equal to m_crWindowText and m_crWindowColour, and OnSysColorChange later uses
  // that equality to tell that a window has not chosen its own colours.
  m_cellDefault.SetTextClr(GetSkinColor(COLOR_WINDOWTEXT));
  m_cellDefault.SetBackClr(GetSkinColor(COLOR_WINDOW));
  for (CGridDefaultCell* def : {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    def->SetTextClr(GetSkinColor(COLOR_WINDOWTEXT));
    def->SetBackClr(GetSkinColor(COLOR_3DFACE));
  }
  m_cellVirtual.SetGrid(this);
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
}

// The cells are raw pointers owned by the grid, so they are freed here. This happens before the
// window is destroyed, so the owner can still be sent LVN_DELETEITEM for each row.
CGridCtrl::~CGridCtrl() {
  DeleteAllItems();
  if (GetSafeHwnd()) DestroyWindow();
}

// Row heights and column widths set before this call are replaced by the default cell's sizes; the
// counts and the cells themselves are kept. On failure nothing in the model has changed.
BOOL CGridCtrl::Create(const CRect& rect, CWnd* parent, UINT id, DWORD style) {
  if (!CWnd::Create(kGridClassName, nullptr, style, rect, parent, id)) return FALSE;
  m_arRowHeights.assign(static_cast<std::size_t>(m_nRows), m_cellDefault.GetHeight());
  m_arColWidths.assign(static_cast<std::size_t>(m_nCols), m_cellDefault.GetWidth());
  ResetScrollBars();
  return TRUE;
}

// Returns FALSE only when entered again while another call is still running. The flag is static
// and so shared by all grids, which means that a grid set up from inside another one's resizing
// skips this step. The flag must be cleared on the way out, or no later grid would be set up.
BOOL CGridCtrl::Initialise() {
  // Moving the window below sends messages that may reach code setting up another grid.
  static bool settingUp = false;
  if (settingUp) return FALSE;
  settingUp = true;
  m_TitleTip.SetParentWnd(this);
  if (m_bClientEdge && m_hWnd) {
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // One pixel bigger and back, so the frame is laid out and drawn again with the edge.
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
    // With SWP_NOMOVE the zero position is ignored, so only the size changes: a 200 by 100 window
    // becomes 201 by 101 and then 200 by 100 again.
    SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, rect.Width() + 1, rect.Height() + 1,
                 flags);
    SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, rect.Width(), rect.Height(), flags);
  }
  settingUp = false;
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  Initialise();
}

// Compares each default cell's colours with the system colours remembered from last time, and
// replaces those that match. The remembered values must be updated only after the comparisons, or
// nothing would match any more. A colour a window set itself that happens to equal the old system
// colour also follows the change.
void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  const COLORREF windowText = GetSkinColor(COLOR_WINDOWTEXT);
  const COLORREF window = GetSkinColor(COLOR_WINDOW);
  // Colours a window chose itself stay; those that followed the system follow it on.
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    if (def->GetTextClr() == m_crWindowText) def->SetTextClr(windowText);
    if (def->GetBackClr() == m_crWindowColour) def->SetBackClr(window);
  }
  if (m_crGridBkColour == m_crShadow) m_crGridBkColour = GetSkinColor(COLOR_3DSHADOW);
  m_crWindowText = windowText;
  m_crWindowColour = window;
  m_crShadow = GetSkinColor(COLOR_3DSHADOW);
  Invalidate();
}

namespace {
// Each text-bearing code in its 8-bit-text and its UTF-16 form.
constexpr std::pair<UINT, UINT> kTextCodes[] = {
    {LVN_BEGINLABELEDIT, LVN_BEGINLABELEDITW},
    {LVN_ENDLABELEDIT, LVN_ENDLABELEDITW},
    {LVN_GETDISPINFO, LVN_GETDISPINFOW},
    {HDN_ENDTRACK, HDN_ENDTRACKW},
};
}  // namespace

// The reverse of SentCode: an owner can pass a received code through this and compare against the
// 8-bit form only. Codes without a UTF-16 partner come back unchanged.
UINT NarrowGridCode(UINT code) {
  for (const auto& [narrow, wide] : kTextCodes)
    if (code == wide) return narrow;
  return code;
}

// Chooses the form of a code to send. With m_bWideNotifications on, LVN_GETDISPINFO goes out as
// LVN_GETDISPINFOW, for example, while LVN_DELETEITEM has no pair in the table and is sent as it
// is.
UINT CGridCtrl::SentCode(UINT code) const {
  if (m_bWideNotifications)
    for (const auto& [narrow, wide] : kTextCodes)
      if (code == narrow) return wide;
  return code;
}

HWND CGridCtrl::OwnerOrParent() const {
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  return owner ? owner->GetSafeHwnd() : nullptr;
}

// Sends WM_NOTIFY synchronously and returns the owner's answer. A result of 0 can also mean that
// there was no live window to ask. A non-zero source replaces the control id as the sender's id.
// The structure lives on the stack, so the owner must not keep its address.
LRESULT CGridCtrl::SendMessageToParent(int row, int col, int code, UINT_PTR source) const {
  const HWND owner = OwnerOrParent();
  if (!owner || !::IsWindow(owner)) return 0;
  NM_GRIDVIEW nm;
  nm.iRow = row;
  nm.iColumn = col;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = source ? source : static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = SentCode(static_cast<UINT>(code));
  return ::SendMessage(owner, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Tells the owner of a virtual grid which range of cells to have ready. In normal mode the cells
// are held here, so nothing is sent.
void CGridCtrl::SendCacheHint(const CCellRange& range) const {
  if (!m_bVirtualMode) return;
  const HWND owner = OwnerOrParent();
  if (!owner || !::IsWindow(owner)) return;
  GV_CACHEHINT hint;
  hint.hdr.hwndFrom = m_hWnd;
  hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hint.hdr.code = LVN_ODCACHEHINT;
  hint.range = range;
  ::SendMessage(owner, WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

// --- Cells ---

CGridCellBase* CGridCtrl::CreateCell(int row, int col) {
  // A null result leaves an empty slot in the row, which is why callers of GetCell check for null
  // even inside the grid's range.
  if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* cell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  // The fixed bits follow the counts at the moment of creation. With one fixed row and one fixed
  // column, cell (0,0) gets both the row and the column bit, (0,3) only the row bit and (2,3)
  // none. Later changes of the counts have to rewrite these bits, as SetFixedRowCount and
  // SetFixedColumnCount do.
  DWORD state = 0;
  if (col < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (row < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
  cell->SetState(state);
  cell->SetFormat(cell->GetDefaultCell()->GetFormat());
  return cell;
}

// Setting the state to 0 first takes the cell out of m_SelectedCellMap, so no selected entry
// outlives it. The position must still lie within the current counts, so callers shrink m_nRows or
// m_nCols only afterwards. The slot stays in the row, set to null, until the caller resizes or
// erases it.
void CGridCtrl::DestroyCell(int row, int col) {
  SetItemState(row, col, 0);
  delete m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = nullptr;
}

// Returns null outside the grid. In normal mode the pointer stays valid until the cell is replaced
// or deleted. In virtual mode every call refills and returns the same cell, so the result of one
// call is overwritten by the next and two cells cannot be held at once.
CGridCellBase* CGridCtrl::GetCell(int row, int col) const {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  if (m_bVirtualMode) {
    // The transient cell, filled by the owner for each request.
    GV_DISPINFO info;
    info.item.row = row;
    info.item.col = col;
    info.item.mask = 0xFFFFFFFF;
    const BOOL fixedRow = row < m_nFixedRows;
    const BOOL fixedCol = col < m_nFixedCols;
    // The request is filled with the defaults of the cell's area before it goes out, so whatever
    // the owner does not touch keeps its default look. The same holds when there is neither a
    // callback nor an owner.
    CGridDefaultCell* def = GetDefaultCell(fixedRow, fixedCol);
    info.item.nFormat = def->GetFormat();
    info.item.iImage = def->GetImage();
    info.item.crBkClr = def->GetBackClr();
    info.item.crFgClr = def->GetTextClr();
    info.item.lParam = def->GetData();
    if (def->GetFont()) info.item.lfFont = *def->GetFont();
    info.item.nMargin = def->GetMargin();
    info.item.nState = 0;
    // The selection and the focus are not stored in any cell in virtual mode, so their bits are
    // worked out again for each request from the map and m_idCurrentCell.
    if (m_SelectedCellMap.count(CellKey(row, col))) info.item.nState |= GVIS_SELECTED;
    if (fixedRow) info.item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
    if (fixedCol) info.item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (CCellID(row, col) == m_idCurrentCell) info.item.nState |= GVIS_FOCUSED;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = SentCode(LVN_GETDISPINFO);
    // A callback takes precedence: when one is set, the owner gets no message.
    if (m_pfnCallback) {
      m_pfnCallback(&info, m_lParam);
    } else if (HWND owner = OwnerOrParent()) {
      ::SendMessage(owner, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }
    m_cellVirtual.SetState(info.item.nState);
    m_cellVirtual.SetImage(info.item.iImage);
    m_cellVirtual.SetFormat(info.item.nFormat);
    m_cellVirtual.SetTextClr(info.item.crFgClr);
    m_cellVirtual.SetBackClr(info.item.crBkClr);
    m_cellVirtual.SetData(info.item.lParam);
    m_cellVirtual.SetFont(&info.item.lfFont);
    m_cellVirtual.SetMargin(info.item.nMargin);
    m_cellVirtual.SetText(info.item.strText);
    return &m_cellVirtual;
  }
  const GridRow& data = m_RowData[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < data.size() ? data[static_cast<std::size_t>(col)]
                                                     : nullptr;
}

// The grid takes ownership of the given cell, but the cell that was there is not deleted; a caller
// that replaces one must fetch it first and delete it afterwards, as SetCellType does. A null cell
// empties the slot.
BOOL CGridCtrl::SetCell(int row, int col, CGridCellBase* cell) {
  if (m_bVirtualMode || !IsValid(row, col) || static_cast<std::size_t>(row) >= m_RowData.size())
    return FALSE;
  if (cell) {
    cell->SetGrid(this);
    cell->SetCoords(row, col);
  }
  m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = cell;
  return TRUE;
}

// Replaces the cell by one of another class and lets it take over the old content through Assign.
// The old cell is deleted last because Assign still reads it. Pointers to it from earlier GetCell
// calls are invalid afterwards.
BOOL CGridCtrl::SetCellType(int row, int col, const CRuntimeClass* cls) {
  if (m_bVirtualMode || !IsValid(row, col) || !cls ||
      !cls->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    return FALSE;
  auto* cell = static_cast<CGridCellBase*>(cls->CreateObject());
  if (!cell) return FALSE;
  CGridCellBase* old = GetCell(row, col);
  if (old) cell->Assign(*old);
  SetCell(row, col, cell);
  delete old;
  return TRUE;
}

// Affects only cells created from now on; existing ones keep their class until SetCellType is
// called for them.
BOOL CGridCtrl::SetDefaultCellType(const CRuntimeClass* cls) {
  if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = cls;
  return TRUE;
}

// The corner, where fixed rows and fixed columns meet, has a default cell of its own, so it is
// tested first. The const_cast lets const methods such as GetCell use this while settings code
// gets a cell it can change.
CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
  auto* self = const_cast<CGridCtrl*>(this);
  if (fixedRow && fixedCol) return &self->m_cellFixedRowColDef;
  if (fixedRow) return &self->m_cellFixedRowDef;
  if (fixedCol) return &self->m_cellFixedColDef;
  return &self->m_cellDefault;
}

// --- Structure ---

BOOL CGridCtrl::SetRowCount(int rows) {
  if (rows == m_nRows) return TRUE;
  if (rows < 0) return FALSE;
  InvalidateTopLeft();
  if (rows < m_nFixedRows) m_nFixedRows = rows;
  // The focus is taken away while the old rows still exist, so it never rests on a row about to be
  // deleted.
  if (m_idCurrentCell.row >= rows) SetFocusCell(-1, -1);
  const int added = rows - m_nRows;
  if (added < 0 && !m_bVirtualMode) {
    // Runs while m_nRows still has its old value, because DestroyCell reaches the cell through the
    // range check in GetCell. The owner hears of each row before its cells go, so it can still
    // read their data. Going from 5 rows to 3 reports and destroys rows 3 and 4.
    for (int row = rows; row < m_nRows; ++row) {
      SendMessageToParent(row, 0, static_cast<int>(LVN_DELETEITEM));
      for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    }
    m_RowData.resize(static_cast<std::size_t>(rows));
  }
  const int oldRows = m_nRows;
  m_nRows = rows;
  m_arRowHeights.resize(static_cast<std::size_t>(rows), m_cellDefault.GetHeight());
  if (added > 0 && !m_bVirtualMode) {
    m_RowData.resize(static_cast<std::size_t>(rows));
    for (int row = oldRows; row < rows; ++row) {
      GridRow& data = m_RowData[static_cast<std::size_t>(row)];
      data.resize(static_cast<std::size_t>(m_nCols));
      for (int col = 0; col < m_nCols; ++col)
        data[static_cast<std::size_t>(col)] = CreateCell(row, col);
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

// Works like SetRowCount, across every row. Cells beyond the new count are destroyed while m_nCols
// still covers them, and only then are the rows resized. When shrinking, the creation loop has
// nothing to do, since it starts at the old count. The owner gets no message for removed columns.
BOOL CGridCtrl::SetColumnCount(int cols) {
  if (cols == m_nCols) return TRUE;
  if (cols < 0) return FALSE;
  InvalidateTopLeft();
  if (cols < m_nFixedCols) m_nFixedCols = cols;
  if (m_idCurrentCell.col >= cols) SetFocusCell(-1, -1);
  const int oldCols = m_nCols;
  if (cols < oldCols && !m_bVirtualMode) {
    for (int row = 0; row < m_nRows; ++row)
      for (int col = cols; col < oldCols; ++col) DestroyCell(row, col);
  }
  m_arColWidths.resize(static_cast<std::size_t>(cols), m_cellFixedColDef.GetWidth());
  m_nCols = cols;
  if (!m_bVirtualMode) {
    for (int row = 0; row < m_nRows; ++row) {
      GridRow& data = m_RowData[static_cast<std::size_t>(row)];
      data.resize(static_cast<std::size_t>(cols));
      for (int col = oldCols; col < cols; ++col)
        data[static_cast<std::size_t>(col)] = CreateCell(row, col);
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

// Grows the grid if it has fewer rows than asked for, then rewrites the state of just the rows
// that change sides. m_nFixedRows is assigned last because the loops run between the old and the
// new count. In virtual mode only the count changes, since GetCell derives the fixed bits from it.
BOOL CGridCtrl::SetFixedRowCount(int fixedRows) {
  if (fixedRows == m_nFixedRows) return TRUE;
  if (fixedRows < 0) return FALSE;
  ResetSelectedRange();
  InvalidateTopLeft();
  if (fixedRows > m_nRows && !SetRowCount(fixedRows)) return FALSE;
  if (m_idCurrentCell.row < fixedRows) SetFocusCell(-1, -1);
  if (!m_bVirtualMode) {
    if (fixedRows > m_nFixedRows) {
      for (int row = m_nFixedRows; row < fixedRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
          SetItemState(row, col, GetItemState(row, col) | GVIS_FIXED | GVIS_FIXEDROW);
          SetItemBkColour(row, col);
          SetItemFgColour(row, col);
        }
    } else {
      for (int row = fixedRows; row < m_nFixedRows; ++row) {
        // Cells in the fixed columns stay fixed by their column, so they lose only the row bit and
        // keep their colours. Going from 2 fixed rows to 1 with one fixed column, cell (1,0) keeps
        // GVIS_FIXED while (1,3) loses both bits and has its colours set again.
        for (int col = 0; col < m_nFixedCols; ++col)
          SetItemState(row, col, GetItemState(row, col) & ~GVIS_FIXEDROW);
        for (int col = m_nFixedCols; col < m_nCols; ++col) {
          SetItemState(row, col, GetItemState(row, col) & ~(GVIS_FIXED | GVIS_FIXEDROW));
          SetItemBkColour(row, col);
          SetItemFgColour(row, col);
        }
      }
    }
  }
  m_nFixedRows = fixedRows;
  Refresh();
  return TRUE;
}

// The column counterpart of SetFixedRowCount, with the same order: grow if needed, drop a focus
// that would fall into the fixed area, restate the cells that change sides, and store the count
// last. Cells in fixed rows keep GVIS_FIXED when their column is released.
BOOL CGridCtrl::SetFixedColumnCount(int fixedCols) {
  if (fixedCols == m_nFixedCols) return TRUE;
  if (fixedCols < 0) return FALSE;
  ResetSelectedRange();
  InvalidateTopLeft();
  if (fixedCols > m_nCols && !SetColumnCount(fixedCols)) return FALSE;
  if (m_idCurrentCell.col < fixedCols) SetFocusCell(-1, -1);
  if (!m_bVirtualMode) {
    if (fixedCols > m_nFixedCols) {
      for (int row = 0; row < m_nRows; ++row)
        for (int col = m_nFixedCols; col < fixedCols; ++col) {
          SetItemState(row, col, GetItemState(row, col) | GVIS_FIXED | GVIS_FIXEDCOL);
          SetItemBkColour(row, col);
          SetItemFgColour(row, col);
        }
    } else {
      for (int col = fixedCols; col < m_nFixedCols; ++col) {
        for (int row = 0; row < m_nFixedRows; ++row)
          SetItemState(row, col, GetItemState(row, col) & ~GVIS_FIXEDCOL);
        for (int row = m_nFixedRows; row < m_nRows; ++row) {
          SetItemState(row, col, GetItemState(row, col) & ~(GVIS_FIXED | GVIS_FIXEDCOL));
          SetItemBkColour(row, col);
          SetItemFgColour(row, col);
        }
      }
    }
  }
  m_nFixedCols = fixedCols;
  Refresh();
  return TRUE;
}

// Returns the new column's index, or -1 when the position lies among the fixed columns or past the
// end. A negative position or one equal to the column count appends. An empty grid first gets one
// row, so that there is a cell to hold the heading.
int CGridCtrl::InsertColumn(const char* heading, UINT format, int column) {
  if (column >= 0 && (column < m_nFixedCols || column > m_nCols)) return -1;
  ClearSelection();
  if (m_nRows < 1) SetRowCount(1);
  if (column < 0 || column == m_nCols) {
    column = m_nCols;
    m_arColWidths.push_back(0);
    // The rows first get a null slot each, and the cells are created only after the count is
    // raised. That way each row's length and m_nCols agree again before any cell is reached
    // through GetCell.
    if (!m_bVirtualMode)
      for (int row = 0; row < m_nRows; ++row)
        m_RowData[static_cast<std::size_t>(row)].push_back(nullptr);
  } else {
    m_arColWidths.insert(m_arColWidths.begin() + column, 0);
    if (!m_bVirtualMode)
      for (int row = 0; row < m_nRows; ++row) {
        GridRow& data = m_RowData[static_cast<std::size_t>(row)];
        data.insert(data.begin() + column, nullptr);
      }
  }
  ++m_nCols;
  if (!m_bVirtualMode)
    for (int row = 0; row < m_nRows; ++row) {
      CGridCellBase* cell = CreateCell(row, column);
      m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
      if (cell) cell->SetFormat(format);
    }
  // The focus moves along with its cell: when column 2 is inserted, a focus in column 4 goes to 5
  // and one in column 1 stays.
  if (m_idCurrentCell.col >= column && m_idCurrentCell.IsValid()) ++m_idCurrentCell.col;
  SetItemText(0, column, heading);
  // The width can be measured only now, because GetTextExtent needs the new cell. The column
  // starts exactly as wide as its heading's extent, so an empty heading gives whatever extent the
  // cell reports for it.
  m_arColWidths[static_cast<std::size_t>(column)] = GetTextExtent(0, column, heading).cx;
  InvalidateTopLeft();
  SetModified();
  ResetScrollBars();
  return column;
}

// Returns the new row's index or -1. A negative row appends; otherwise it must be an existing row
// below the fixed ones. With 5 rows of which 1 is fixed, 1 to 4 insert before that row, 5 is
// refused and -1 adds row 5.
int CGridCtrl::InsertRow(const char* heading, int row) {
  if (row >= 0 && (row < m_nFixedRows || row >= m_nRows)) return -1;
  std::vector<int> saved;
  // Selected cells are keyed by row and column, so entries below the new row would point at the
  // wrong cells once the rows shift. The selection is therefore saved, cleared and put back by
  // RestoreSelectedRows, which is told the row and, by its last argument, that it was inserted and
  // not deleted.
  SaveSelectedRows(saved);
  ClearSelection();
  if (m_nCols < 1) SetColumnCount(1);
  if (row < 0) row = m_nRows;
  m_arRowHeights.insert(m_arRowHeights.begin() + row, m_cellDefault.GetHeight());
  if (!m_bVirtualMode) {
    GridRow data(static_cast<std::size_t>(m_nCols), nullptr);
    m_RowData.insert(m_RowData.begin() + row, std::move(data));
  }
  ++m_nRows;
  if (!m_bVirtualMode)
    for (int col = 0; col < m_nCols; ++col)
      m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
          CreateCell(row, col);
  SetItemText(row, 0, heading);
  // A row with a heading takes the height of that text; one without takes the height of the fixed
  // row default cell, replacing the general default inserted above.
  m_arRowHeights[static_cast<std::size_t>(row)] =
      heading && *heading ? GetTextExtent(row, 0, heading).cy : m_cellFixedRowDef.GetHeight();
  if (m_idCurrentCell.IsValid() && m_idCurrentCell.row >= row) ++m_idCurrentCell.row;
  RestoreSelectedRows(saved, row, FALSE);
  InvalidateTopLeft();
  ResetScrollBars();
  SetModified();
  return row;
}

// Destroys each row's cell while the column still counts, then erases its slot and width. Deleting
// a fixed column also lowers the fixed count, so the column after the fixed ones does not become
// fixed.
BOOL CGridCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= m_nCols) return FALSE;
  ClearSelection();
  if (!m_bVirtualMode)
    for (int row = 0; row < m_nRows; ++row) {
      DestroyCell(row, column);
      GridRow& data = m_RowData[static_cast<std::size_t>(row)];
      data.erase(data.begin() + column);
    }
  m_arColWidths.erase(m_arColWidths.begin() + column);
  --m_nCols;
  if (column < m_nFixedCols) --m_nFixedCols;
  // A focus in the deleted column is dropped, and one to its right moves back by one to stay on
  // the same cell. Deleting column 2 turns a focus in column 4 into column 3.
  if (column == m_idCurrentCell.col) {
    m_idCurrentCell = CCellID();
  } else if (column < m_idCurrentCell.col) {
    --m_idCurrentCell.col;
  }
  InvalidateTopLeft();
  ResetScrollBars();
  SetModified();
  return TRUE;
}

BOOL CGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= m_nRows) return FALSE;
  std::vector<int> saved;
  SaveSelectedRows(saved);
  ClearSelection();
  // Sent before anything is removed, so the row's index and contents still hold while the owner
  // handles it. Virtual grids send it as well.
  SendMessageToParent(row, 0, static_cast<int>(LVN_DELETEITEM));
  if (!m_bVirtualMode) {
    for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    m_RowData.erase(m_RowData.begin() + row);
  }
  m_arRowHeights.erase(m_arRowHeights.begin() + row);
  --m_nRows;
  if (row < m_nFixedRows) --m_nFixedRows;
  // The same adjustment as for columns: a focus on the deleted row is cleared, one below it moves
  // up by one.
  if (row == m_idCurrentCell.row) {
    m_idCurrentCell = CCellID();
  } else if (row < m_idCurrentCell.row) {
    --m_idCurrentCell.row;
  }
  RestoreSelectedRows(saved, row, TRUE);
  InvalidateTopLeft();
  ResetScrollBars();
  SetModified();
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
  ResetSelectedRange();
  const bool redraw = m_bAllowDraw;
  m_bAllowDraw = FALSE;  // one repaint at the end, not one per row
  // Going from the last row upwards keeps the remaining indices valid, and each erase takes the
  // last element, so no other rows have to be moved.
  for (int row = m_nRows - 1; row >= m_nFixedRows; --row) DeleteRow(row);
  m_bAllowDraw = redraw;
  ResetScrollBars();
  Refresh();
  return TRUE;
}

// Empties the grid down to zero rows and columns, fixed ones included, so a caller has to set the
// counts again before using it. The counts are reset only after the loop, because the cells are
// found through them. In virtual mode there are no cells to free and the owner is sent nothing.
BOOL CGridCtrl::DeleteAllItems() {
  ResetSelectedRange();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  if (!m_bVirtualMode) {
    for (int row = 0; row < m_nRows; ++row) {
      SendMessageToParent(row, 0, static_cast<int>(LVN_DELETEITEM));
      for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    }
    m_RowData.clear();
  }
  m_idCurrentCell = CCellID();
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  InvalidateTopLeft();
  ResetScrollBars();
  SetModified();
  return TRUE;
}

// Chooses enough default-sized cells to cover the client area, makes the first row and column
// fixed and fits the result. The added one makes up for the rounding down: 500 pixels at a width
// of 80 give 6 + 1 = 7 columns. The default width and height are divisors and must not be zero.
void CGridCtrl::AutoFill() {
  if (!GetSafeHwnd()) return;
  CRect rect;
  GetClientRect(&rect);
  SetColumnCount(rect.Width() / m_cellDefault.GetWidth() + 1);
  SetRowCount(rect.Height() / m_cellDefault.GetHeight() + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit(TRUE);
}

// --- Items ---

BOOL CGridCtrl::SetItemText(int row, int col, const char* text) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetText(text);
  SetModified(TRUE, row, col);
  return TRUE;
}

// Returns a copy, so the text stays good even when the next request in virtual mode refills the
// shared cell.
CString CGridCtrl::GetItemText(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? CString(cell->GetText()) : CString();
}

// Refused in virtual mode, as are the image, format, colour and font setters: there the values
// come from the owner on each request, and the next one would overwrite anything written to the
// shared cell.
BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetData(data);
  SetModified(TRUE, row, col);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetData() : 0;
}

BOOL CGridCtrl::SetItemImage(int row, int col, int image) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetImage(image);
  SetModified(TRUE, row, col);
  return TRUE;
}

int CGridCtrl::GetItemImage(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetImage() : -1;
}

// The format, the colours and the font are looks, not content: unlike text, data and image,
// setting them does not mark the cell or the grid as modified.
BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetFormat(format);
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF color) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetBackClr(color);
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetBackClr() : 0;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF color) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetTextClr(color);
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextClr() : 0;
}

BOOL CGridCtrl::SetItemFont(int row, int col, const LOGFONT* font) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetFont(font);
  return TRUE;
}

// Outside the grid this falls back to the font of the default cell for that area, where the other
// getters return an empty value.
const LOGFONT* CGridCtrl::GetItemFont(int row, int col) {
  CGridCellBase* cell = GetCell(row, col);
  if (cell) return cell->GetFont();
  return GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols)->GetFont();
}

// Replaces the whole state, so a caller that wants to change one bit must start from GetItemState.
// It keeps m_SelectedCellMap in step with GVIS_SELECTED; changing that bit directly on a cell
// would leave the two disagreeing. In virtual mode the map is all that is kept, and the other bits
// are dropped.
BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
  const bool selected = IsCellSelected(row, col) != FALSE;
  const std::uint64_t key = CellKey(row, col);
  if (selected && !(state & GVIS_SELECTED)) {
    m_SelectedCellMap.erase(key);
  } else if (!selected && (state & GVIS_SELECTED)) {
    m_SelectedCellMap[key] = CCellID(row, col);
  }
  if (m_bVirtualMode) return TRUE;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

// Applies only the fields named in the mask; row and col say which cell. The state goes through
// SetItemState, not straight to the cell, so that the selection map follows it.
BOOL CGridCtrl::SetItem(const GV_ITEM* item) {
  if (!item || m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(item->row, item->col);
  if (!cell) return FALSE;
  SetModified(TRUE, item->row, item->col);
  if (item->mask & GVIF_TEXT) cell->SetText(item->strText);
  if (item->mask & GVIF_PARAM) cell->SetData(item->lParam);
  if (item->mask & GVIF_IMAGE) cell->SetImage(item->iImage);
  if (item->mask & GVIF_STATE) SetItemState(item->row, item->col, item->nState);
  if (item->mask & GVIF_FORMAT) cell->SetFormat(item->nFormat);
  if (item->mask & GVIF_BKCLR) cell->SetBackClr(item->crBkClr);
  if (item->mask & GVIF_FGCLR) cell->SetTextClr(item->crFgClr);
  if (item->mask & GVIF_FONT) cell->SetFont(&item->lfFont);
  if (item->mask & GVIF_MARGIN) cell->SetMargin(item->nMargin);
  return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* item) {
  if (!item) return FALSE;
  CGridCellBase* cell = GetCell(item->row, item->col);
  if (!cell) return FALSE;
  if (item->mask & GVIF_TEXT) item->strText = cell->GetText();
  if (item->mask & GVIF_PARAM) item->lParam = cell->GetData();
  if (item->mask & GVIF_IMAGE) item->iImage = cell->GetImage();
  if (item->mask & GVIF_STATE) item->nState = cell->GetState();
  if (item->mask & GVIF_FORMAT) item->nFormat = cell->GetFormat();
  if (item->mask & GVIF_BKCLR) item->crBkClr = cell->GetBackClr();
  if (item->mask & GVIF_FGCLR) item->crFgClr = cell->GetTextClr();
  // A cell without a font leaves the caller's lfFont as it was, so the caller should fill it
  // beforehand if it relies on it.
  if ((item->mask & GVIF_FONT) && cell->GetFont()) item->lfFont = *cell->GetFont();
  if (item->mask & GVIF_MARGIN) item->nMargin = cell->GetMargin();
  return TRUE;
}

BOOL CGridCtrl::IsItemEditing(int row, int col) {
  CGridCellBase* cell = GetCell(row, col);
  return cell && cell->IsEditing();
}

CSize CGridCtrl::GetTextExtent(int row, int col, const char* text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextExtent(text) : CSize();
}

CSize CGridCtrl::GetCellTextExtent(int row, int col) {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextExtent(cell->GetText()) : CSize();
}

// With a row and a column it marks or unmarks one cell, and marking also marks the grid. Without
// them it sets the grid's own flag. Unmarking a single cell leaves the grid's flag alone, since
// other cells may still be modified.
void CGridCtrl::SetModified(BOOL modified, int row, int col) {
  if (row < 0 || col < 0) {
    m_bModified = modified;
  } else {
    const UINT state = GetItemState(row, col);
    SetItemState(row, col, modified ? (state | GVIS_MODIFIED) : (state & ~GVIS_MODIFIED));
    if (modified) m_bModified = TRUE;
  }
  // An unmodified grid must not hold modified cells, so the bit is removed from all of them. Only
  // that bit changes, so writing to the cells directly leaves the selection map correct.
  if (!m_bModified && !m_bVirtualMode) {
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* cell = GetCell(r, c)) cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
  }
}

BOOL CGridCtrl::GetModified(int row, int col) {
  if (row < 0 || col < 0) return m_bModified;
  return (GetItemState(row, col) & GVIS_MODIFIED) != 0;
}

// Does not check the range: a negative row or column counts as fixed.
BOOL CGridCtrl::IsCellFixed(int row, int col) const {
  return row < m_nFixedRows || col < m_nFixedCols;
}

// Both must agree: the grid's own switch and the absence of GVIS_READONLY on the cell. Turning the
// grid's switch off therefore overrides every cell.
BOOL CGridCtrl::IsCellEditable(int row, int col) const {
  return m_bEditable && !(GetItemState(row, col) & GVIS_READONLY);
}

BOOL CGridCtrl::IsValid(int row, int col) const {
  return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols;
}

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

// Finds the next cell having at least one of the states in the low byte of the flags, searching
// the way given by the next byte. Returns a default CCellID when nothing matches or the direction
// is not one of those handled.
CCellID CGridCtrl::GetNextItem(CCellID cell, int flags) const {
  const UINT want = static_cast<UINT>(flags) & 0xFF;
  auto matches = [&](int row, int col) {
    UINT state = GetItemState(row, col);
    // The modified bit of the flags sits where the state keeps 0x80.
    if (state & GVIS_MODIFIED) state |= GVNI_MODIFIED;
    return (state & want) != 0;
  };
  const int direction = flags & 0xFF00;
  if (direction == static_cast<int>(GVNI_ALL)) {
    // This search includes the starting cell, so a caller walking through all matches must step
    // past the last hit itself. The start is moved out of the fixed area: with one fixed row and
    // column, (-1,-1) begins at (1,1). Only the first row begins at the start column; later rows
    // begin at the first non-fixed one.
    const int startRow = std::max(cell.row, m_nFixedRows);
    const int startCol = std::max(cell.col, m_nFixedCols);
    for (int row = startRow; row < m_nRows; ++row)
      for (int col = row == startRow ? startCol : m_nFixedCols; col < m_nCols; ++col)
        if (matches(row, col)) return CCellID(row, col);
    return CCellID();
  }
  if (direction == static_cast<int>(GVNI_BELOW | GVNI_TORIGHT)) {
    // Searches the block to the right of the cell, in its own row and all rows below. From (2,3)
    // that is columns 4 and up in rows 2 and up, so a match in column 3 or further left is not
    // found.
    for (int row = cell.row; row < m_nRows; ++row)
      for (int col = cell.col + 1; col < m_nCols; ++col)
        if (matches(row, col)) return CCellID(row, col);
    return CCellID();
  }
  // The four single directions leave out the starting cell and stay in its row or column. Going up
  // or left stops before the fixed cells.
  if (direction == static_cast<int>(GVNI_ABOVE)) {
    for (int row = cell.row - 1; row >= m_nFixedRows; --row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (direction == static_cast<int>(GVNI_BELOW)) {
    for (int row = cell.row + 1; row < m_nRows; ++row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (direction == static_cast<int>(GVNI_TOLEFT)) {
    for (int col = cell.col - 1; col >= m_nFixedCols; --col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  } else if (direction == static_cast<int>(GVNI_TORIGHT)) {
    for (int col = cell.col + 1; col < m_nCols; ++col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  }
  return CCellID();
}

void CGridCtrl::SetVirtualMode(BOOL virtualMode) {
  // Must run before the mode changes: DeleteAllItems frees cells only in normal mode, so switching
  // first would leak them. The grid is empty afterwards and needs its counts set again.
  DeleteAllItems();
  m_bVirtualMode = virtualMode;
  // Leaving virtual mode does not turn these back on; a window that wants editing, sorting or
  // fixed cell selection again has to enable them itself.
  if (virtualMode) {
    m_bEditable = FALSE;
    m_bSortOnClick = FALSE;
    m_bFixedRowSelection = FALSE;
    m_bFixedColumnSelection = FALSE;
    m_nAutoSizeColumnStyle = GVS_HEADER;
  }
}

// --- Settings with side effects ---

void CGridCtrl::SetListMode(BOOL listMode) {
  ResetSelectedRange();
  SetSortColumn(-1);
  m_bListMode = listMode;
  SetFixedRowSelection(FALSE);
  Refresh();
}

void CGridCtrl::EnableSelection(BOOL enable) {
  ResetSelectedRange();
  m_bEnableSelection = enable;
  ResetSelectedRange();
}

void CGridCtrl::SetGridLines(int lines) {
  m_nGridLines = lines;
  Refresh();
}

// Switching drawing back on repaints once for everything held back in between; calling it with
// drawing already on repaints nothing. The scroll bars are updated only on request, whichever way
// drawing is switched.
void CGridCtrl::SetRedraw(BOOL allowDraw, BOOL resetScrollBars) {
  if (allowDraw && !m_bAllowDraw) {
    m_bAllowDraw = TRUE;
    Refresh();
  }
  m_bAllowDraw = allowDraw;
  if (resetScrollBars) ResetScrollBars();
}

// Repaints the old and the new column's cell in row 0, the two whose look depends on the sort
// column. A negative column means none is sorted.
void CGridCtrl::SetSortColumn(int col) {
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = col;
  if (col >= 0) InvalidateCellRect(0, col);
}

void CGridCtrl::SetFixedTextColor(COLORREF color) {
  for (CGridDefaultCell* def : {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    def->SetTextClr(color);
}

void CGridCtrl::SetFixedBkColor(COLORREF color) {
  for (CGridDefaultCell* def : {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    def->SetBackClr(color);
}

// Changes only the default cells. Existing columns hold their own copies of the width and keep
// them; columns added through SetColumnCount take the new one.
void CGridCtrl::SetDefCellWidth(int width) {
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    def->SetWidth(width);
}

void CGridCtrl::SetDefCellHeight(int height) {
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    def->SetHeight(height);
}

void CGridCtrl::SetDefCellMargin(int margin) {
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
    def->SetMargin(static_cast<UINT>(margin));
}

// Copies the font's description into the four default cells, so the sender keeps ownership of the
// handle and may delete it afterwards. A null or unreadable handle changes nothing. The repaint
// follows the message's redraw flag.
LRESULT CGridCtrl::OnSetFont(WPARAM font, LPARAM redraw) {
  LOGFONT lf{};
  if (!font || ::GetObject(reinterpret_cast<HGDIOBJ>(font), sizeof lf, &lf) == 0) return 0;
  for (CGridDefaultCell* def :
       {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    def->SetFont(&lf);
  }
  if (redraw && GetSafeHwnd()) {
    ResetScrollBars();
    Invalidate();
  }
  return 0;
}

// Returns the handle of the default cell's own font object, not the one passed to OnSetFont. It
// still belongs to the cell, so the caller must not delete it.
LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  CFont* font = m_cellDefault.GetFontObject();
  return font ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}

// The repaint request that respects SetRedraw. It does nothing before the window exists, which
// lets the constructor use the ordinary setters.
void CGridCtrl::Refresh() {
  if (GetSafeHwnd() && m_bAllowDraw) Invalidate();
}
