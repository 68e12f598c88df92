#pragma once
// CGridCtrl: the grid window every list window is built on. A table of rows and columns of
// cell objects with fixed (header) rows at the top and fixed columns at the left that do not
// scroll; the rest scrolls by pixels through the window's own scroll bars. The grid paints
// through a memory DC, keeps its selection and focus, answers mouse and keyboard, edits cells in
// place with the owner's veto, copies and pastes text, sorts through the owner's compare
// function, and saves and loads delimited text. It tells its owner by WM_NOTIFY (the codes of the
// common controls) and posted messages, never by callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "guilib/GridCell.h"
#include "guilib/GridDropTarget.h"
#include "guilib/TitleTip.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/DragDrop.h"

class COleDataObject;
class CPrintDialog;
struct CPrintInfo;
class COleDataSource;
class CImageList;
class CView;

// Mouse modes.
namespace GridMouse {
constexpr int Nothing = 0;
constexpr int SelectAll = 1;
constexpr int SelectCol = 2;
constexpr int SelectRow = 3;
constexpr int SelectCells = 4;
constexpr int OverRowDivide = 6;
constexpr int SizingRow = 7;
constexpr int OverColDivide = 8;
constexpr int SizingCol = 9;
constexpr int OverColumnDragArea = 10;
constexpr int DraggingColumn = 11;
constexpr int PrepareEdit = 12;
constexpr int PrepareDrag = 13;
constexpr int Dragging = 14;
}  // namespace GridMouse

// Grid lines.
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;

// Directions and state bits of GetNextItem.
constexpr UINT GVNI_FOCUSED = 0x0001;
constexpr UINT GVNI_SELECTED = 0x0002;
constexpr UINT GVNI_DROPHILITED = 0x0004;
constexpr UINT GVNI_READONLY = 0x0008;
constexpr UINT GVNI_FIXED = 0x0010;
constexpr UINT GVNI_MODIFIED = 0x0020;
constexpr UINT GVNI_ABOVE = 0x0100;
constexpr UINT GVNI_BELOW = 0x0200;
constexpr UINT GVNI_TOLEFT = 0x0400;
constexpr UINT GVNI_TORIGHT = 0x0800;
constexpr UINT GVNI_ALL = GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT;

// Auto-size styles.
constexpr UINT GVS_DEFAULT = 0;
constexpr UINT GVS_HEADER = 1;
constexpr UINT GVS_DATA = 2;
constexpr UINT GVS_BOTH = 3;

// Messages the grid posts to its owner.
constexpr UINT WM_GRID_COLUMN_DROPPED = 0x820C;
constexpr UINT WM_GRID_SCROLLBARS_RESET = 0x820D;

// The forms of the four text-bearing notifications that windows built for UTF-16 text expect.
constexpr UINT LVN_BEGINLABELEDITW = 0u - 175u;
constexpr UINT LVN_ENDLABELEDITW = 0u - 176u;
constexpr UINT LVN_GETDISPINFOW = 0u - 177u;
constexpr UINT HDN_ENDTRACKW = 0u - 327u;
// A notification code in its 8-bit-text form (-105, -106, -150, -307 for the wide ones).
UINT NarrowGridCode(UINT code);

constexpr UINT IDC_INPLACE_CONTROL = 8;
// Virtual mode's cache hint to the owner (GV_CACHEHINT).
constexpr UINT LVN_ODCACHEHINT = 0u - 113u;
// The control id of a grid nested in a grid; its notifications pass on to the outer owner.
constexpr UINT kChildGridId = 100;
constexpr UINT_PTR kGridAutoScrollTimer = 513;
constexpr int kGridFilterColumns = 100;
// The longest line Load reads; a longer one fails the load.
constexpr std::size_t kGridMaxLineLength = 1 << 20;

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
// A row's sort key, read from its cell in the sort column with the caller's user value.
using PFNGRIDSORTKEY = double (*)(const CGridCellBase* cell, LPARAM data);
using GRIDCALLBACK = BOOL (*)(GV_DISPINFO*, LPARAM);

class CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)

 public:
  explicit CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~CGridCtrl() override;

  using CWnd::Create;
  BOOL Create(const CRect& rect, CWnd* parent, UINT id,
              DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  // The window part of setting up, for a window the grid took over: the title tip's parent and
  // the client edge. FALSE while another grid is setting up.
  BOOL Initialise();

  // --- Structure ---
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetRowCount(int rows = 10);
  BOOL SetColumnCount(int cols = 10);
  BOOL SetFixedRowCount(int fixedRows = 1);
  BOOL SetFixedColumnCount(int fixedCols = 1);
  int InsertColumn(const char* heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   int column = -1);
  int InsertRow(const char* heading, int row = -1);
  BOOL DeleteColumn(int column);
  BOOL DeleteRow(int row);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();
  void AutoFill();

  // --- Cells and items ---
  CGridCellBase* GetCell(int row, int col) const;
  BOOL SetCell(int row, int col, CGridCellBase* cell);
  BOOL SetCellType(int row, int col, const CRuntimeClass* cls);
  BOOL SetDefaultCellType(const CRuntimeClass* cls);
  CGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
  BOOL SetItemText(int row, int col, const char* text);
  // printf-style; a format whose conversions do not fit the arguments is set unformatted.
  template <typename... Args>
  BOOL SetItemTextFmt(int row, int col, const char* format, const Args&... args) {
    CString text;
    if (!FormatChecked(text, format ? format : "", args...)) text = format;
    return SetItemText(row, col, text);
  }
  // The format is a language-pack text, checked against the arguments like any pack text.
  template <typename... Args>
  BOOL SetItemTextFmtID(int row, int col, UINT formatId, const Args&... args) {
    return SetItemText(row, col, FormatResText(formatId, args...));
  }
  CString GetItemText(int row, int col) const;
  BOOL SetItemData(int row, int col, LPARAM data);
  LPARAM GetItemData(int row, int col) const;
  BOOL SetItemImage(int row, int col, int image);
  int GetItemImage(int row, int col) const;
  BOOL SetItemFormat(int row, int col, UINT format);
  UINT GetItemFormat(int row, int col) const;
  BOOL SetItemBkColour(int row, int col, COLORREF color = CLR_DEFAULT_GRID);
  COLORREF GetItemBkColour(int row, int col) const;
  BOOL SetItemFgColour(int row, int col, COLORREF color = CLR_DEFAULT_GRID);
  COLORREF GetItemFgColour(int row, int col) const;
  BOOL SetItemFont(int row, int col, const LOGFONT* font);
  const LOGFONT* GetItemFont(int row, int col);
  BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemState(int row, int col) const;
  BOOL SetItem(const GV_ITEM* item);
  BOOL GetItem(GV_ITEM* item);
  BOOL IsItemEditing(int row, int col);
  CSize GetTextExtent(int row, int col, const char* text);
  CSize GetCellTextExtent(int row, int col);
  void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
  BOOL GetModified(int row = -1, int col = -1);
  BOOL IsCellFixed(int row, int col) const;
  BOOL IsCellEditable(int row, int col) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsValid(int row, int col) const;
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CCellRange& range) const;
  CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }
  CCellID GetNextItem(CCellID cell, int flags) const;

  // --- Virtual mode ---
  void SetVirtualMode(BOOL virtualMode);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK callback, LPARAM lParam) {
    m_pfnCallback = callback;
    m_lParam = lParam;
  }
  GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }

  // --- Settings ---
  void SetEditable(BOOL editable = TRUE) { m_bEditable = editable; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetListMode(BOOL listMode = TRUE);
  BOOL GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(BOOL single = TRUE) { m_bSingleRowSelection = single; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection && m_bListMode; }
  // A press moved on drags what it pressed (LVN_BEGINDRAG) rather than selecting further rows:
  // rows are added to the selection by Ctrl and Shift clicks only.
  void SetDragOnPress(BOOL drag = TRUE) { m_bDragOnPress = drag; }
  void SetSingleColSelection(BOOL single = TRUE) { m_bSingleColSelection = single; }
  BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
  void EnableSelection(BOOL enable = TRUE);
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void SetFixedRowSelection(BOOL on) { m_bFixedRowSelection = on; }
  BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
  void SetFixedColumnSelection(BOOL on) { m_bFixedColumnSelection = on; }
  BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
  void SetHeaderSort(BOOL sort = TRUE) { m_bSortOnClick = sort; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetGridLines(int lines = GVL_BOTH);
  int GetGridLines() const { return m_nGridLines; }
  void SetRedraw(BOOL allowDraw, BOOL resetScrollBars = FALSE);
  BOOL GetRedraw() const { return m_bAllowDraw; }
  void SetHandleTabKey(BOOL handle = TRUE) { m_bHandleTabKey = handle; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL buffer = TRUE) { m_bDoubleBuffer = buffer; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void SetRowResize(BOOL resize = TRUE) { m_bAllowRowResize = resize; }
  BOOL GetRowResize() const { return m_bAllowRowResize; }
  void SetColumnResize(BOOL resize = TRUE) { m_bAllowColumnResize = resize; }
  BOOL GetColumnResize() const { return m_bAllowColumnResize; }
  void SetMouseWheel(BOOL on = TRUE) { m_bMouseWheel = on; }
  BOOL GetMouseWheel() const { return m_bMouseWheel; }
  void EnableRowHide(BOOL on = TRUE) { m_bAllowRowHide = on; }
  BOOL GetRowHide() const { return m_bAllowRowHide; }
  void EnableColumnHide(BOOL on = TRUE) { m_bAllowColHide = on; }
  BOOL GetColumnHide() const { return m_bAllowColHide; }
  // Whether a border drag may grab a hidden (zero-width) row or column and widen it again.
  void EnableHiddenRowUnhide(BOOL on = TRUE) { m_bHiddenRowUnhide = on; }
  BOOL GetHiddenRowUnhide() const { return m_bHiddenRowUnhide; }
  void EnableHiddenColUnhide(BOOL on = TRUE) { m_bHiddenColUnhide = on; }
  BOOL GetHiddenColUnhide() const { return m_bHiddenColUnhide; }
  // The sunken edge an existing window gets when the grid takes it over.
  void SetClientEdge(BOOL on = TRUE) { m_bClientEdge = on; }
  BOOL GetClientEdge() const { return m_bClientEdge; }
  // The focus follows the mouse over the cells (not in virtual mode).
  void SetFocusHoverCell(BOOL on = TRUE) { m_bFocusHoverCell = on; }
  BOOL GetFocusHoverCell() const { return m_bFocusHoverCell; }
  void SetTrackFocusCell(BOOL on = TRUE) { m_bTrackFocusCell = on; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL on = TRUE) { m_bFrameFocus = on; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
  void SetFrozenColumn(int col) { m_nFrozenColumn = col; }
  int GetFrozenColumn() const { return m_nFrozenColumn; }
  void SetColumnDrag(BOOL on) { m_bColumnDrag = on; }
  BOOL GetColumnDrag() const { return m_bColumnDrag; }
  int GetDragTargetColumn() const { return m_nDragTargetCol; }
  BOOL GetDragInsertAfter() const { return m_bDragInsertAfter; }
  void SetAutoSizeStyle(UINT style = GVS_BOTH) { m_nAutoSizeColumnStyle = style; }
  UINT GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  void SetShowScrollBars(BOOL show) { m_bShowScrollBars = show; }
  // Rows still scroll (wheel, keys, code) without the vertical bar; its room goes to the columns.
  void SetShowVertScrollBar(BOOL show) { m_bShowVertBar = show; }
  // Sends the UTF-16 forms of the begin and end edit, display request and end track codes,
  // for an owner built for wide text. Both forms are taken from editors and child grids.
  void SetWideNotifications(BOOL on = TRUE) { m_bWideNotifications = on; }
  BOOL GetWideNotifications() const { return m_bWideNotifications; }
  void SetHeightMulti(double multi) { m_dHeightMulti = multi; }
  double GetHeightMulti() const { return m_dHeightMulti; }
  void SetSortColumn(int col);
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortAscending(BOOL ascending) { m_bAscending = ascending; }
  BOOL GetSortAscending() const { return m_bAscending; }
  void SetShadedPrintOut(BOOL on = TRUE) { m_bShadedPrintOut = on; }
  BOOL GetShadedPrintOut() const { return m_bShadedPrintOut; }
  int SetMouseMode(int mode) {
    const int old = m_MouseMode;
    m_MouseMode = mode;
    return old;
  }
  int GetMouseMode() const { return m_MouseMode; }
  void SetImageList(CImageList* list) { m_pImageList = list; }
  CImageList* GetImageList() const { return m_pImageList; }
  void SetGridBkColor(COLORREF color) { m_crGridBkColour = color; }
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridLineColor(COLORREF color) { m_crGridLineColour = color; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetGridColor(COLORREF color) { SetGridLineColor(color); }
  COLORREF GetGridColor() const { return GetGridLineColor(); }
  void SetTextColor(COLORREF color) { m_cellDefault.SetTextClr(color); }
  COLORREF GetTextColor() const { return m_cellDefault.GetTextClr(); }
  void SetTextBkColor(COLORREF color) { m_cellDefault.SetBackClr(color); }
  COLORREF GetTextBkColor() const { return m_cellDefault.GetBackClr(); }
  void SetFixedTextColor(COLORREF color);
  COLORREF GetFixedTextColor() const { return m_cellFixedRowDef.GetTextClr(); }
  void SetFixedBkColor(COLORREF color);
  COLORREF GetFixedBkColor() const { return m_cellFixedRowDef.GetBackClr(); }
  void SetDefCellWidth(int width);
  int GetDefCellWidth() const { return m_cellDefault.GetWidth(); }
  void SetDefCellHeight(int height);
  int GetDefCellHeight() const { return m_cellDefault.GetHeight(); }
  void SetDefCellMargin(int margin);
  int GetDefCellMargin() const { return static_cast<int>(m_cellDefault.GetMargin()); }
  void EnableDragAndDrop(BOOL on = TRUE) { m_bDragAndDrop = on; }
  BOOL GetDragAndDrop() const { return m_bDragAndDrop; }
  // The view-handled kind: the owner drags on LVN_BEGINDRAG, drops go to the parent view.
  void EnableOrvDragAndDrop(BOOL on = TRUE) { m_bOrvDragAndDrop = on; }
  BOOL GetOrvDragAndDrop() const { return m_bOrvDragAndDrop; }
  void EnableHighlightDropRow(BOOL on = TRUE) { m_bHighlightDropRow = on; }
  BOOL GetHighlightDropRow() const { return m_bHighlightDropRow; }

  // --- Layout ---
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualHeight() const;
  long GetVirtualWidth() const;
  BOOL GetCellOrigin(int row, int col, CPoint* p);
  BOOL GetCellRect(int row, int col, CRect* rect);
  BOOL GetCellRect(const CCellID& cell, CRect* rect) {
    return GetCellRect(cell.row, cell.col, rect);
  }
  BOOL GetTextRect(int row, int col, CRect* rect);
  BOOL GetCellRangeRect(const CCellRange& range, CRect* rect);
  CCellID GetCellFromPt(CPoint point, BOOL allowFixed = TRUE);
  CCellID GetTopleftNonFixedCell(BOOL forceRecalculation = FALSE);
  CCellRange GetVisibleNonFixedCellRange(CRect* rect = nullptr, BOOL forceRecalculation = FALSE);
  CCellRange GetUnobstructedNonFixedCellRange(BOOL forceRecalculation = FALSE);
  int GetRowCountPerPage();
  BOOL IsCellVisible(int row, int col);
  BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
  void EnsureVisible(int row, int col);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  int GetNextVisibleCol(int col) const;
  BOOL InvalidateCellRect(int row, int col);
  BOOL InvalidateCellRect(const CCellRange& range);
  BOOL RedrawCell(int row, int col, CDC* dc = nullptr);
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  void Refresh();
  BOOL AutoSizeColumn(int col, UINT style = GVS_DEFAULT, BOOL resetScroll = TRUE);
  BOOL AutoSizeRow(int row, BOOL resetScroll = TRUE);
  void AutoSizeColumns(UINT style = GVS_DEFAULT);
  void AutoSizeRows();
  void AutoSize(UINT style = GVS_DEFAULT);
  void ExpandColumnsToFit(BOOL expandFixed = TRUE);
  void ExpandRowsToFit(BOOL expandFixed = TRUE);
  void ExpandToFit(BOOL expandFixed = TRUE);
  void ExpandLastColumn();
  void ResetScrollBars();
  int GetScrollPos32(int bar, BOOL getTrackPos = FALSE);
  BOOL SetScrollPos32(int bar, int pos, BOOL redraw = TRUE);
  // Moves with another grid: repeats a vertical scroll that grid told its owner (the code and the
  // place packed as the told WM_VSCROLL's LPARAM), so that two grids scroll as one.
  void FollowVertScroll(LPARAM codeAndPlace);
  // Shows (enable) or hides a bar (SB_HORZ, SB_VERT or SB_BOTH) and keeps the bar state.
  void EnableScrollBars(int bar, BOOL enable = TRUE);
  BOOL IsVisibleVScroll() const { return (m_nBarState & 2) != 0; }
  BOOL IsVisibleHScroll() const { return (m_nBarState & 1) != 0; }

  // --- Selection and focus ---
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }
  CCellID GetFocusCell() const { return m_idCurrentCell; }
  void SetSelectedRange(const CCellRange& range, BOOL forceRepaint = FALSE, BOOL select = TRUE);
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                        BOOL select = TRUE);
  void ResetSelectedRange();
  CCellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
  void SelectAllCells();
  void SelectRow(int row, BOOL select = TRUE);
  BOOL IsCellSelected(int row, int col) const;
  BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  CCellID GetLeftClickDownCell() const { return m_LeftClickDownCell; }
  void SetLeftClickDownCell(CCellID cell) { m_LeftClickDownCell = cell; }
  CCellID GetSelectionStartCell() const { return m_SelectionStartCell; }
  void SetSelectionStartCell(CCellID cell) { m_SelectionStartCell = cell; }

  // --- Editing and clipboard ---
  virtual void EndEditing();
  // The bytes the cell editor about to open takes at most: the owner says so when it is told
  // that an edit begins, and it holds for that edit only.
  void LimitNextEdit(int bytes) { m_nextEditLimit = bytes; }
  void ClearCells(CCellRange range);
  virtual void CutSelectedText();
  virtual COleDataSource* CopyTextFromGrid();
  virtual BOOL PasteTextToGrid(CCellID cell, const CString& text, BOOL selectPasted = TRUE);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  // The clipboard text of the selection, as CopyTextFromGrid puts it (without the NUL).
  CString SelectionText();

  // --- Sorting, filters, enabling ---
  void SetCompareFunction(PFNLVCOMPARE compare) { m_pfnCompare = compare; }
  BOOL SortItems(int col, BOOL ascending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE compare, LPARAM data, BOOL ascending, LPARAM unused);
  // The same sorts when a compare function would only compare one number read from each cell
  // (a price, a size) or the cells' texts byte by byte (strcmp): the number or the text is read
  // once for each row, not in every comparison, and the order is the compare function's, equal
  // rows kept in theirs. A key that is not a number sorts below every number.
  BOOL SortItemsByKey(PFNGRIDSORTKEY key, LPARAM data, BOOL ascending);
  BOOL SortItemsByText(BOOL ascending);
  // Rows first..last move `by` places down (up when negative), those pushed past one end coming
  // round to the other: a tape's rows move along without a cell made or its text copied. What
  // belongs to a place, not to its text (selection, focus, drop highlight), stays where it is.
  BOOL RotateRows(int first, int last, int by);
  // Marks for columns 0 to 99; others are refused.
  BOOL SetFiltered(int col, bool filtered);
  bool GetFiltered(int col) const;
  void ClearFiltered();
  BOOL SetItemEnable(int row, int col, BOOL enable);
  BOOL SetItemCanBeEnabled(int row, int col, BOOL can);
  BOOL CanCellBeEnabled(int row, int col) const;
  void SaveSelectedRows(std::vector<int>& rows) const;
  void RestoreSelectedRows(const std::vector<int>& rows, int row, BOOL deleted);

  // --- Title tips ---
  void EnableTitleTips(BOOL on = TRUE) { m_bTitleTips = on; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void SetTitleTipBackClr(COLORREF color = CLR_DEFAULT_GRID) { m_crTTipBackClr = color; }
  COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
  void SetTitleTipTextClr(COLORREF color = CLR_DEFAULT_GRID) { m_crTTipTextClr = color; }
  COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
  CTitleTip& GetTitleTip() { return m_TitleTip; }

  // --- Drag and drop (GridCtrlDrag.cpp) ---
  virtual void OnBeginDrag();
  virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
  BOOL PreTranslateMessage(MSG* msg) override;
  // The drag image of the focus cell: one masked image as big as the cell, masked by the normal
  // default cell's background; `hotSpot` receives the cell's width and height. Null without a
  // focus cell on show. The caller owns the list.
  virtual CImageList* CreateDragImage(CPoint* hotSpot);

  // --- Printing (GridCtrlPrint.cpp) ---
  // Prints every page: with the dialog's printer, else after asking with a print dialog.
  void Print(CPrintDialog* dialog = nullptr);
  // Header and footer heights, left, right, top and bottom margins and the gap, in characters
  // of the printer font; a negative value leaves that one as it is.
  void SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom,
                          int gap);
  void GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top, int& bottom,
                          int& gap) const;
  void EnableWysiwygPrinting(BOOL on = TRUE) { m_bWysiwygPrinting = on; }
  BOOL GetWysiwygPrinting() const { return m_bWysiwygPrinting; }
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  virtual void PrintFixedRowCells(int first, int end, int row, CRect& rect, CDC* dc,
                                  BOOL& firstLine);
  virtual void PrintColumnHeadings(CDC* dc, CPrintInfo* info);
  virtual void PrintHeader(CDC* dc, CPrintInfo* info);
  virtual void PrintFooter(CDC* dc, CPrintInfo* info);
  virtual void PrintRowButtons(CDC* dc, CPrintInfo* info);

  // --- Files ---
  BOOL Save(const char* fileName, char separator = ',');
  BOOL Load(const char* fileName, char separator = ',');

  // --- Overridables ---
  virtual void OnFixedColumnClick(CCellID& cell);
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnEditCell(int row, int col, CPoint point, UINT ch);
  virtual void OnEndEditCell(int row, int col, const CString& text);
  virtual BOOL ValidateEdit(int row, int col, const char* text);
  virtual void OnDraw(CDC* dc);
  virtual CGridCellBase* CreateCell(int row, int col);
  virtual void DestroyCell(int row, int col);

  // Sends a grid notification (row, column, code) to the owner; its answer. A non-zero `source`
  // stands in for the control id (a child grid's notification passed on).
  LRESULT SendMessageToParent(int row, int col, int code, UINT_PTR source = 0) const;
  // Virtual mode: tells the owner which cells a pass is about to read; (-1, -1, -1, -1) after.
  void SendCacheHint(const CCellRange& range) const;
  // A grid whose owner is this one.
  bool IsChildGrid(HWND hwnd) const;
  // Scroll request handlers, callable directly.
  void DoHScroll(UINT code);
  void DoVScroll(UINT code);

 protected:
  BOOL SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low, int high);
  // Whether rows low..high (-1: the last) of column `col` can be sorted; the last row then.
  bool SortableRange(int col, int low, int& high) const;
  // Moves the rows from `low` on so that place i takes the row numbered rows[i]; rows[] ends
  // up all -1.
  void MoveRowsInto(int low, std::vector<int>& rows);
  // Sorts the non-fixed rows by the sort column on one entry per row made by `make` (cell,
  // row), ordered by `less`.
  template <typename Entry, typename MakeEntry, typename Less>
  BOOL SortRowsByKeys(const MakeEntry& make, const Less& less, BOOL ascending);
  BOOL ValidateAndModifyCellContents(int row, int col, const char* text);
  void SelectColumns(CCellID current, BOOL force = TRUE, BOOL select = TRUE);
  void SelectRows(CCellID current, BOOL force = TRUE, BOOL select = TRUE);
  void SelectCells(CCellID current, BOOL force = TRUE, BOOL select = TRUE);
  void OnSelecting(const CCellID& current);
  BOOL MouseOverRowResizeArea(CPoint point);
  BOOL MouseOverColumnResizeArea(CPoint point);
  BOOL MouseOverColumnDragArea(CPoint point);
  // Where a point lies in the header cell under it, along the columns (in the fixed rows) or
  // the rows (in the fixed columns); false outside the headers.
  struct HeaderSpan {
    bool first = false;  // column (row) 0
    int fromStart = 0;
    int toEnd = 0;
  };
  bool HeaderSpanAt(CPoint point, bool columns, HeaderSpan* span);
  void DragColumnTo(CPoint point);
  void EndColumnDrag(CPoint point);
  void CancelColumnDrag();
  void RegisterDropTarget();
  // The view that takes the drops of the station's own kind: the parent's, or its parent's.
  CView* DropView() const;
  // The pointer rests over a cell (no button and no gesture): the cell hears of it, and a text
  // cut short shows whole in the title tip.
  void HoverOver(CPoint point, UINT flags);
  // Only `row` selected (none for -1), for the highlighted drop row.
  void HighlightDropRow(int row);
  DROPEFFECT TextEffect(COleDataObject* data, CPoint point);
  // A printed cell's grid lines: bottom and right, the top at `topLine` and the left when
  // asked; the overlaps start the lines a pixel early.
  void PrintCellLines(CDC* dc, const CRect& rect, int leftOverlap, int topOverlap,
                      std::optional<int> topLine, bool leftLine);
  CPoint GetPointClicked(int row, int col, const CPoint& point);
  void EraseBkgnd(CDC* dc);
  void ScrollAxis(bool vertical, UINT code);
  BOOL RedrawBlock(int row0, int row1, int col0, int col1);
  void ExpandAxis(bool vertical, BOOL expandFixed);
  void ResetBars();
  void DrawCells(CDC* dc);
  HWND OwnerOrParent() const;
  // The code this grid sends for a notification given in its 8-bit-text form.
  UINT SentCode(UINT code) const;
  void HandleKey(UINT key);
  // The parts of a key press: the clipboard shortcuts (true when `key` was one), the cell a
  // move key goes to (false for any other key, or a move that goes nowhere) with the bars it
  // scrolled (kGridScrolled*), and the selection and focus following it.
  bool HandleClipboardKey(UINT key, bool ctrl, bool shift);
  bool KeyTarget(UINT key, bool ctrl, bool shift, CCellID& next, UINT& scrolled);
  bool TabTarget(bool back, CCellID& next) const;
  int PageTargetRow(bool down, int row);
  UINT HomeEndTarget(bool end, bool ctrl, CCellID& next);
  void FocusByKey(const CCellID& next, bool restartSelection);
  static constexpr UINT kGridScrolledHorz = 1;
  static constexpr UINT kGridScrolledVert = 2;
  void ResetSelectionMaps();
  // Deselects everything and empties the Ctrl-click map, keeping the focus (row and column
  // changes move the focus themselves).
  void ClearSelection();
  CCellID SetFocusCellQuiet(CCellID cell);
  void InvalidateTopLeft() { m_idTopLeftCell = CCellID(); }
  int FirstVisibleNonFixedCol() const;
  int FirstVisibleNonFixedRow() const;
  int PrevVisibleCol(int col) const;
  int NextVisibleRow(int row) const;
  int PrevVisibleRow(int row) const;
  // Row or column resizing by the mouse: the column (row) a border press at `point` sizes, then
  // the inverted band at the pointer and the cursor's clip.
  int IndexToSize(CPoint point, bool columns);
  // A left press's parts: the press on the focus cell's text that prepares an edit (true when
  // it does), the Ctrl-press that deselects the pressed cell, and the gesture the press starts.
  bool PressStartsEdit(CPoint point);
  void DeselectPressedCell();
  void StartPressGesture(CPoint point);
  // The pointer's mode over a border or the headers' drag area, with its cursor; off them the
  // mode goes back to none.
  void SetModeForPointer(CPoint point);
  // A drag with the button held: selecting, moving a column or a border, or starting a drag.
  void ContinueMouseGesture(CPoint point);
  void StartTracking(CPoint point);
  void MoveTrackBand(CPoint point);
  void EndTracking();

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnCaptureChanged(CWnd* wnd);
  void OnSysColorChange();
  // WM_SETFONT gives every default cell the font (new rows and columns take its sizes);
  // WM_GETFONT answers the normal default cell's font.
  LRESULT OnSetFont(WPARAM font, LPARAM redraw);
  LRESULT OnGetFont(WPARAM, LPARAM);
  void PreSubclassWindow() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

  // Row data: one array of cell pointers per row (none in virtual mode).
  using GridRow = std::vector<CGridCellBase*>;
  std::vector<GridRow> m_RowData;
  std::vector<int> m_arRowHeights;
  std::vector<int> m_arColWidths;
  int m_nRows = 0;
  int m_nCols = 0;
  int m_nFixedRows = 0;
  int m_nFixedCols = 0;
  const CRuntimeClass* m_pRtcDefault;
  CGridDefaultCell m_cellDefault;
  CGridDefaultCell m_cellFixedColDef;
  CGridDefaultCell m_cellFixedRowDef;
  CGridDefaultCell m_cellFixedRowColDef;
  COLORREF m_crGridBkColour;
  COLORREF m_crGridLineColour;
  COLORREF m_crTTipBackClr = CLR_DEFAULT_GRID;
  COLORREF m_crTTipTextClr = CLR_DEFAULT_GRID;
  BOOL m_bTitleTips = TRUE;
  CTitleTip m_TitleTip;

  // Selection, keyed by row and column whole.
  struct CellKeyHash {
    std::size_t operator()(std::uint64_t key) const { return std::hash<std::uint64_t>()(key); }
  };
  using SelectionMap = std::unordered_map<std::uint64_t, CCellID, CellKeyHash>;
  static std::uint64_t CellKey(int row, int col) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
           static_cast<std::uint32_t>(col);
  }
  SelectionMap m_SelectedCellMap;
  SelectionMap m_PrevSelectedCellMap;

  CCellID m_idCurrentCell;
  CCellID m_SelectionStartCell;
  CCellID m_LeftClickDownCell;
  CCellID m_idTopLeftCell;
  int m_MouseMode = GridMouse::Nothing;
  BOOL m_bLMouseButtonDown = FALSE;
  BOOL m_bRMouseButtonDown = FALSE;
  CPoint m_LeftClickDownPoint;
  CPoint m_LastMousePoint;
  UINT_PTR m_nTimerID = 0;
  int m_nTimerInterval = 25;
  int m_nResizeCaptureRange = 3;
  int m_nRowsPerWheelNotch = 3;
  int m_nDragTargetCol = -1;
  int m_nDragSourceCol = -1;
  BOOL m_bDragInsertAfter = FALSE;
  CCellID m_CurrentDragCell;  // the last drag-over cell
  CGridDropTarget m_DropTarget;
  bool m_bDropTargetTried = false;
  bool m_bFiltered[kGridFilterColumns] = {};

  BOOL m_bVirtualMode = FALSE;
  BOOL m_bFocusHoverCell = FALSE;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lParam = 0;
  PFNLVCOMPARE m_pfnCompare = nullptr;
  BOOL m_bModified = FALSE;
  // The transient cell of virtual mode.
  mutable CGridCell m_cellVirtual;

  BOOL m_bEditable = TRUE;
  BOOL m_bListMode = FALSE;
  int m_nextEditLimit = 0;
  BOOL m_bSingleRowSelection = FALSE;
  BOOL m_bDragOnPress = FALSE;
  BOOL m_bSingleColSelection = FALSE;
  BOOL m_bEnableSelection = TRUE;
  BOOL m_bFixedRowSelection = TRUE;
  BOOL m_bFixedColumnSelection = TRUE;
  BOOL m_bSortOnClick = FALSE;
  int m_nGridLines = GVL_BOTH;
  BOOL m_bAllowDraw = TRUE;
  BOOL m_bHandleTabKey = TRUE;
  BOOL m_bDoubleBuffer = TRUE;
  BOOL m_bAllowRowResize = TRUE;
  BOOL m_bAllowColumnResize = TRUE;
  BOOL m_bMouseWheel = TRUE;
  BOOL m_bAllowRowHide = TRUE;
  BOOL m_bAllowColHide = TRUE;
  BOOL m_bHiddenRowUnhide = TRUE;
  BOOL m_bHiddenColUnhide = TRUE;
  BOOL m_bClientEdge = TRUE;
  BOOL m_bWideNotifications = FALSE;
  std::optional<CRect> m_trackBand;  // where the band is drawn while sizing
  // The system colours as the grid last saw them, to tell which colours followed the system.
  COLORREF m_crWindowText;
  COLORREF m_crWindowColour;
  COLORREF m_crShadow;
  BOOL m_bTrackFocusCell = TRUE;
  BOOL m_bFrameFocus = TRUE;
  int m_nFrozenColumn = -1;
  BOOL m_bColumnDrag = FALSE;
  BOOL m_bDragAndDrop = FALSE;
  BOOL m_bOrvDragAndDrop = FALSE;
  BOOL m_bHighlightDropRow = FALSE;
  UINT m_nAutoSizeColumnStyle = GVS_BOTH;
  BOOL m_bShowScrollBars = TRUE;
  BOOL m_bShowVertBar = TRUE;
  double m_dHeightMulti = 1.33;
  int m_nSortColumn = -1;
  BOOL m_bAscending = TRUE;
  BOOL m_bShadedPrintOut = TRUE;
  BOOL m_bWysiwygPrinting = FALSE;
  int m_nHeaderHeight = 2;
  int m_nFooterHeight = 2;
  int m_nLeftMargin = 4;
  int m_nRightMargin = 4;
  int m_nTopMargin = 1;
  int m_nBottomMargin = 1;
  int m_nGap = 1;
  // The print job's state, from OnBeginPrinting to OnEndPrinting.
  std::unique_ptr<CFont> m_PrinterFont;
  CSize m_CharSize;
  CSize m_PaperSize;
  CSize m_LogicalPageSize;
  int m_nPageHeight = 0;  // the body's height for rows
  int m_nPageWidth = 0;   // the body's width for columns
  int m_nPagesAcross = 1;
  int m_nCurrPrintRow = 0;
  int m_nCurrPrintCol = 0;
  CImageList* m_pImageList = nullptr;
  int m_nBarState = 0;  // 1 horizontal shown, 2 vertical shown
  int m_nHScrollMax = 0;
  int m_nVScrollMax = 0;
  bool m_inSize = false;
  bool m_inReset = false;
  CCellID m_editingCell;
  std::vector<int> m_savedRows;
};
