/*
 * Two conventions tie these classes together. Unset values are marked by -1 for format and margin,
 * CLR_DEFAULT_GRID for colours and null for the font; format, margin and font getters resolve
 * them, while colour getters return the marker. Row and column are not stored in the text cell but
 * passed to the calls that need them. Editing runs from Edit through EndEdit to OnEndEdit, which
 * clears the editing state.
 */
#pragma once
// The grid's records and cells: cell and range ids, the item and display records, the state
// bits, the abstract cell, the text cell and the per-grid default cell. Every cell draws,
// measures and prints itself and opens its in-place editor; what a cell leaves unset it takes
// from the grid's default cell that matches its fixed row and column bits.

#include <memory>

#include "platform/base/RuntimeClass.h"
#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

class CGridCtrl;
class CWnd;

// RGB leaves the top byte zero, so this marker cannot equal a colour made with it.
constexpr COLORREF CLR_DEFAULT_GRID = 0xFF000000;

// --- Ids and ranges ---
struct CCellID {
  // -1 stands for no cell.
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  // Tests only for negative values; the grid's size is not known here.
  bool IsValid() const { return row >= 0 && col >= 0; }
  friend bool operator==(const CCellID&, const CCellID&) = default;
};

class CCellRange {
 public:
  // Both ends are inclusive, and the defaults make a range that IsValid rejects.
  CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
      : m_minRow(minRow), m_minCol(minCol), m_maxRow(maxRow), m_maxCol(maxCol) {}
  void Set(int minRow, int minCol, int maxRow, int maxCol) {
    *this = CCellRange(minRow, minCol, maxRow, maxCol);
  }
  bool IsValid() const {
    return m_minRow >= 0 && m_minCol >= 0 && m_maxRow >= 0 && m_maxCol >= 0 &&
           m_minRow <= m_maxRow && m_minCol <= m_maxCol;
  }
  // Does not test IsValid itself; the bounds are compared as they stand.
  bool InRange(int row, int col) const {
    return row >= m_minRow && row <= m_maxRow && col >= m_minCol && col <= m_maxCol;
  }
  bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  CCellID GetTopLeft() const { return CCellID(m_minRow, m_minCol); }
  int GetMinRow() const { return m_minRow; }
  int GetMinCol() const { return m_minCol; }
  int GetMaxRow() const { return m_maxRow; }
  int GetMaxCol() const { return m_maxCol; }
  void SetMinRow(int v) { m_minRow = v; }
  void SetMinCol(int v) { m_minCol = v; }
  void SetMaxRow(int v) { m_maxRow = v; }
  void SetMaxCol(int v) { m_maxCol = v; }
  // Rows 2 to 4 and columns 1 to 3 give 3 * 3 = 9. A default range gives 1, so test IsValid before
  // counting.
  int Count() const { return (m_maxRow - m_minRow + 1) * (m_maxCol - m_minCol + 1); }
  friend bool operator==(const CCellRange&, const CCellRange&) = default;

 private:
  int m_minRow, m_minCol, m_maxRow, m_maxCol;
};

// --- Item records ---
constexpr UINT GVIF_TEXT = 0x0001;
constexpr UINT GVIF_IMAGE = 0x0002;
constexpr UINT GVIF_PARAM = 0x0004;
constexpr UINT GVIF_STATE = 0x0008;
constexpr UINT GVIF_BKCLR = 0x0010;
constexpr UINT GVIF_FGCLR = 0x0020;
constexpr UINT GVIF_FORMAT = 0x0040;
constexpr UINT GVIF_FONT = 0x0080;
constexpr UINT GVIF_MARGIN = 0x0100;
// The nine bits above combined.
constexpr UINT GVIF_ALL = 0x01FF;

// Cell state bits.
constexpr UINT GVIS_FOCUSED = 0x0001;
constexpr UINT GVIS_SELECTED = 0x0002;
constexpr UINT GVIS_DROPHILITED = 0x0004;
constexpr UINT GVIS_READONLY = 0x0008;
// Separate from the row and column bits below: IsFixed looks at this one alone, while those two
// choose the default cell, so a fixed heading cell needs both kinds set.
constexpr UINT GVIS_FIXED = 0x0010;
constexpr UINT GVIS_FIXEDROW = 0x0020;
constexpr UINT GVIS_FIXEDCOL = 0x0040;
constexpr UINT GVIS_MODIFIED = 0x0080;

struct GV_ITEM {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  DWORD nFormat = 0;
  int iImage = -1;
  COLORREF crBkClr = CLR_DEFAULT_GRID;
  COLORREF crFgClr = CLR_DEFAULT_GRID;
  LPARAM lParam = 0;
  // Has no initial value, unlike the other fields, so fill it before reading it.
  LOGFONT lfFont;
  UINT nMargin = 0;
  CString strText;
};
using _GV_ITEM = GV_ITEM;

struct GV_DISPINFO {
  // The header has to stay first, because WM_NOTIFY passes a pointer to NMHDR that the receiver
  // casts to the full record.
  NMHDR hdr;
  GV_ITEM item;
};
using tagGV_DISPINFO = GV_DISPINFO;

// What every grid notification carries.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow = -1;
  int iColumn = -1;
};

struct GV_CACHEHINT {
  NMHDR hdr;
  CCellRange range;
};

// --- The abstract cell ---
class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)

 public:
  CGridCellBase() = default;
  ~CGridCellBase() override = default;
  // Copies go through assignment, so that the virtual Assign can bring over a derived cell's own
  // fields.
  CGridCellBase(const CGridCellBase&) = delete;
  CGridCellBase& operator=(const CGridCellBase& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  // The copy through the source's operations (a virtual assignment).
  virtual void Assign(const CGridCellBase& source);

  virtual void SetText(const char* text) = 0;
  virtual void SetImage(int image) = 0;
  virtual void SetData(LPARAM data) = 0;
  // Replaces the whole set of bits; to change one, combine it with GetState first.
  virtual void SetState(DWORD state) { m_nState = state; }
  virtual void SetFormat(DWORD format) = 0;
  virtual void SetTextClr(COLORREF color) = 0;
  virtual void SetBackClr(COLORREF color) = 0;
  virtual void SetFont(const LOGFONT* font) = 0;
  virtual void SetMargin(UINT margin) = 0;
  virtual void SetGrid(CGridCtrl* grid) = 0;
  virtual void SetCoords(int row, int col) = 0;
  virtual void SetCanBeEnabled(BOOL can) { m_bCanBeEnabled = can; }

  virtual const char* GetText() const = 0;
  virtual const char* GetTipText() const { return GetText(); }
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const = 0;
  virtual UINT GetMargin() const = 0;
  virtual BOOL CanBeEnabled() const { return m_bCanBeEnabled; }
  virtual CGridCellBase* GetDefaultCell() const;
  virtual BOOL IsDefaultFont() const = 0;
  virtual BOOL IsEditing() const = 0;
  // These tests return the masked bit, not 0 or 1: IsFixedRow gives 0x20 when set. Compare with
  // zero. They read the virtual GetState, so an override changes their answers as well.
  DWORD IsFocused() const { return GetState() & GVIS_FOCUSED; }
  DWORD IsFixed() const { return GetState() & GVIS_FIXED; }
  DWORD IsFixedCol() const { return GetState() & GVIS_FIXEDCOL; }
  DWORD IsFixedRow() const { return GetState() & GVIS_FIXEDROW; }
  DWORD IsSelected() const { return GetState() & GVIS_SELECTED; }
  DWORD IsReadOnly() const { return GetState() & GVIS_READONLY; }
  DWORD IsModified() const { return GetState() & GVIS_MODIFIED; }
  DWORD IsDropHighlighted() const { return GetState() & GVIS_DROPHILITED; }

  virtual void Reset();
  virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
                    BOOL selectFont = TRUE);
  virtual BOOL GetTextRect(CRect* rect);
  virtual BOOL GetTipTextRect(CRect* rect) { return GetTextRect(rect); }
  virtual CSize GetTextExtent(const char* text, CDC* dc = nullptr);
  virtual CSize GetCellExtent(CDC* dc);
  virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch);
  // Accepts any text unless a derived cell overrides it.
  virtual BOOL ValidateEdit(const char* /*text*/) { return TRUE; }
  // Does nothing here; a cell that opens an editor overrides it to close that editor.
  virtual void EndEdit() {}
  virtual BOOL PrintCell(CDC* dc, int row, int col, CRect rect);
  virtual void OnEndEdit() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint) {}
  virtual void OnClickDown(CPoint) {}
  virtual void OnRClick(CPoint) {}
  virtual void OnDblClick(CPoint) {}
  virtual BOOL OnSetCursor();

 protected:
  DWORD m_nState = 0;
  BOOL m_bCanBeEnabled = TRUE;
};

// --- The text cell ---
class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell() = default;
  ~CGridCell() override;
  // The unique_ptr member rules out a generated copy assignment, so this one forwards to Assign,
  // which copies the font's contents.
  CGridCell& operator=(const CGridCell& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  // Null is stored as empty text, so GetText does not return null.
  void SetText(const char* text) override { m_strText = text ? text : ""; }
  void SetImage(int image) override { m_nImage = image; }
  void SetData(LPARAM data) override { m_lParam = data; }
  void SetFormat(DWORD format) override { m_nFormat = format; }
  void SetTextClr(COLORREF color) override { m_crFgClr = color; }
  void SetBackClr(COLORREF color) override { m_crBkClr = color; }
  void SetFont(const LOGFONT* font) override;
  void SetMargin(UINT margin) override { m_nMargin = margin; }
  void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
  // The text cell ignores its position.
  void SetCoords(int, int) override {}

  // Points into the cell's own string, so it is good only until the text changes.
  const char* GetText() const override { return m_strText.GetString(); }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  // Can return CLR_DEFAULT_GRID; the drawing code replaces it with the default cell's colour.
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override { return m_pEditWnd; }
  UINT GetMargin() const override;
  // True while the cell has no font of its own, which is how Assign knows to leave the copy's font
  // unset.
  BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
  BOOL IsEditing() const override { return m_bEditing; }

  void Reset() override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  // -1 means take the default cell's format; zero would be a real one, as DT_LEFT is 0.
  DWORD m_nFormat = static_cast<DWORD>(-1);
  COLORREF m_crFgClr = CLR_DEFAULT_GRID;
  COLORREF m_crBkClr = CLR_DEFAULT_GRID;
  std::unique_ptr<LOGFONT> m_plfFont;
  UINT m_nMargin = static_cast<UINT>(-1);
  BOOL m_bEditing = FALSE;
  // Not owned; null until SetGrid and again after Reset.
  CGridCtrl* m_pGrid = nullptr;
  // Set by Edit and cleared by OnEndEdit; not owned.
  CWnd* m_pEditWnd = nullptr;
};

// --- The default cell ---
class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)

 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  void SetFont(const LOGFONT* font) override;
  // Adds the read-only bit to whatever is stored, so IsReadOnly holds for every default cell.
  DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
  void SetData(LPARAM) override {}
  // Ignored, so assigning from another cell cannot mark the default cell as selected or focused.
  void SetState(DWORD) override {}
  // Does not look further: the default cell is the end of the font lookup.
  LOGFONT* GetFont() const override { return m_plfFont.get(); }
  CFont* GetFontObject() const override;

  DWORD GetStyle() const { return m_dwStyle; }
  void SetStyle(DWORD style) { m_dwStyle = style; }
  int GetWidth() const { return m_Size.cx; }
  int GetHeight() const { return m_Size.cy; }
  void SetWidth(int width) { m_Size.cx = width; }
  void SetHeight(int height) { m_Size.cy = height; }

 protected:
  // The constructor's SetFont replaces these starting values with a measured size.
  CSize m_Size{30, 10};
  // The default cell keeps a font object of its own, so cells without a font do not use the shared
  // one that is rebuilt on each call.
  CFont m_Font;
  DWORD m_dwStyle = 0;
};
