/*
 * Paints, measures, prints and edits grid cells. Draw works on its own copy of the rectangle: the
 * state fill comes first, then the fixed look, font, image, sort arrow and text, and several of
 * these steps shrink the rectangle for those after them. Values a cell leaves unset are looked up
 * in the grid's default cell, so a cell needs its grid set before it can draw. Edit creates an
 * editor window and marks the cell as editing until OnEndEdit clears that mark.
 */
#include "guilib/GridCell.h"

#include <algorithm>
#include <cstring>

#include "guilib/ControlPaint.h"
#include "guilib/GridCtrl.h"
#include "guilib/GuiHelpers.h"
#include "guilib/InPlaceEdit.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/NonClientMetrics.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

namespace {

constexpr COLORREF kFixedColumnFill = RGB(240, 240, 240);

// Draws nothing if the brush cannot be created.
void Frame(CDC* dc, const CRect& rect, COLORREF color) {
  CBrush brush;
  if (!brush.CreateSolidBrush(color)) return;
  dc->FrameRect(&rect, &brush);
}

// The one font object that cells with their own font share (valid until the next call).
CFont& SharedCellFont() {
  static CFont font;
  return font;
}

// True means that the grid and its image list exist and the index is in the list, so callers use
// both without testing them again. The unset index -1 counts as no image.
bool HasImage(const CGridCellBase& cell, CGridCtrl* grid) {
  CImageList* list = grid ? grid->GetImageList() : nullptr;
  return list && cell.GetImage() >= 0 && cell.GetImage() < list->GetImageCount();
}

}  // namespace

// --- CGridCellBase ---

void CGridCellBase::Assign(const CGridCellBase& source) {
  // The grid goes first because a default cell's SetFont scales its height by the grid's factor.
  // Format and margin come from getters that may already have asked the source's default cell, so
  // a text cell's copy holds them as its own values; the colours of a text cell are copied raw and
  // can stay unset.
  SetGrid(source.GetGrid());
  SetText(source.GetText());
  SetImage(source.GetImage());
  SetData(source.GetData());
  SetState(source.GetState());
  SetFormat(source.GetFormat());
  SetTextClr(source.GetTextClr());
  SetBackClr(source.GetBackClr());
  // A source without its own font passes null, so a text cell keeps following its default cell.
  // The margin must come after the font, since CGridDefaultCell::SetFont computes a margin of its
  // own.
  SetFont(source.IsDefaultFont() ? nullptr : source.GetFont());
  SetMargin(source.GetMargin());
}

void CGridCellBase::Reset() {
  m_nState = 0;
  m_bCanBeEnabled = TRUE;
}

// The two fixed bits choose among the grid's default cells. The result is null without a grid, so
// callers have to test it.
CGridCellBase* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* grid = GetGrid();
  if (!grid) return nullptr;
  return grid->GetDefaultCell(IsFixedRow() != 0, IsFixedCol() != 0);
}

namespace {

// A cell's background and text colour by its state (focused or drop target, selected, plain).
// `erase`: the background must be filled even in the default colour. The fills cover the grid
// lines right and below.
void PaintGridCellState(CDC* dc, const CGridCellBase& cell, const CGridCellBase& def,
                        CGridCtrl* grid, const CRect& rect, BOOL erase) {
  COLORREF textClr = cell.GetTextClr() == CLR_DEFAULT_GRID ? def.GetTextClr() : cell.GetTextClr();
  COLORREF backClr = def.GetBackClr();
  if (cell.GetBackClr() != CLR_DEFAULT_GRID) {
    backClr = cell.GetBackClr();
    // A cell's own colour differs from what the caller may have painted already, so it is filled
    // even when no erase was asked for.
    erase = TRUE;
  }
  const CRect withLines(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  if (!cell.IsFocused() && !cell.IsDropHighlighted()) {
    if (cell.IsSelected()) {
      dc->FillSolidRect(withLines, GetSkinColor(COLOR_HIGHLIGHT));
      dc->SetTextColor(GetSkinColor(COLOR_HIGHLIGHTTEXT));
      return;
    }
    if (erase) dc->FillSolidRect(withLines, backClr);
    dc->SetTextColor(textClr);
    return;
  }
  // A cell that is both focused and selected takes the highlight colours, and the frame below then
  // uses the highlight text colour.
  if (cell.IsSelected()) {
    backClr = GetSkinColor(COLOR_HIGHLIGHT);
    textClr = GetSkinColor(COLOR_HIGHLIGHTTEXT);
    erase = TRUE;
  }
  if (erase) dc->FillSolidRect(withLines, backClr);
  // The focus frame lies inside the grid lines, or takes the cell's whole size without them.
  if (grid->GetFrameFocusCell()) {
    Frame(dc, grid->GetGridLines() != GVL_NONE ? rect : withLines, textClr);
  }
  dc->SetTextColor(textClr);
}

// The fixed cells' look: the list windows' dark heading for the header row, framed one pixel
// wider left, right and below; a light fill framed in the grid's line colour for the others.
void PaintGridFixedCell(CDC* dc, const CGridCellBase& cell, CGridCtrl* grid, int row, int col,
                        CRect& rect) {
  // The row bit is tested first, so a corner cell with both bits looks like a heading.
  if (cell.IsFixedRow()) {
    PaintDarkHeading(*dc, rect, (rect.top + rect.bottom) / 2 + 1,
                     grid->GetFiltered(col) ? DarkHeading::Filtered : DarkHeading::Plain);
    FrameDarkHeading(*dc, CRect(rect.left - 1, rect.top, rect.right + 1, rect.bottom + 1));
    dc->SetTextColor(kDarkHeadingText);
    // The rectangle is passed by reference, so this inset also moves the image, arrow and text
    // that Draw places next.
    rect.DeflateRect(1, 1);
  } else if (cell.IsFixed()) {
    dc->FillSolidRect(rect, kFixedColumnFill);
    Frame(dc,
          CRect(rect.left - 1, row == 1 ? rect.top : rect.top - 1, rect.right + 1, rect.bottom + 1),
          grid->GetGridLineColor());
    rect.DeflateRect(1, 1);
  }
}

// The sort column's arrow at the header's right (centred for turned text, which keeps the
// room); `rect` gives up the arrow's room.
void DrawGridSortArrow(CDC* dc, const CGridCellBase& cell, CGridCtrl* grid, CRect& rect) {
  // The size follows the font: an M 16 high gives 10, and in a rectangle ending at 20 the arrow's
  // five lines start at 20 - 10 - 2 = 8 and end at 12.
  const CSize m = dc->GetTextExtent("M");
  int size = m.cy - 6;
  if (size >= rect.Height()) size = rect.Height() - 6;
  // A heading less than 10 pixels wide gets no arrow, and its text keeps the full width.
  if (rect.left + 9 >= rect.right) return;
  const LOGFONT* lf = cell.GetFont();
  // Escapement counts tenths of a degree, so 900 is text turned by 90 degrees.
  const bool vertical = lf && lf->lfEscapement == 900;
  const int x0 = vertical ? (rect.left + rect.right - 9) / 2 : rect.right - 9;
  const int y0 = rect.bottom - size - 2;
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, dc->GetTextColor());
  CPen* old = dc->SelectObject(&pen);
  // LineTo leaves out its end point, so the five lines are 9, 7, 5, 3 and 1 pixels long.
  for (int i = 0; i < 5; ++i) {
    // Ascending points up: the 9-pixel line at the bottom.
    const int y = grid->GetSortAscending() ? y0 + 4 - i : y0 + i;
    dc->MoveTo(x0 + i, y);
    dc->LineTo(x0 + 9 - i, y);
  }
  dc->SelectObject(old);
  // Nine pixels for the arrow and four as a gap before the text.
  if (!vertical) rect.right -= 13;
}

// Where a dragged column would go: a line at the target header's edge.
void DrawGridColumnDropMark(CDC* dc, CGridCtrl* grid, int col) {
  CRect header;
  if (!grid->GetCellRect(0, col, &header)) return;
  // The mark lies on the last pixel inside the target when inserting after it, otherwise one pixel
  // left of it. The first visible column after the fixed ones has it on its own left edge.
  const int x = grid->GetDragInsertAfter() ? header.right - 1
                : (col == grid->GetNextVisibleCol(grid->GetFixedColumnCount() - 1))
                    ? header.left
                    : header.left - 1;
  CPen pen;
  // COLORREF keeps blue in the third byte, so the XOR inverts blue alone: white text, 0xFFFFFF,
  // gives a yellow line, 0x00FFFF.
  pen.CreatePen(PS_SOLID, 1, dc->GetTextColor() ^ 0xFF0000);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x, header.top - 1);
  dc->LineTo(x, header.bottom + 1);
  dc->SelectObject(old);
}

}  // namespace

// Returns FALSE without a grid, DC, default cell or visible area. The text colour, background mode
// and selected font stay changed in the DC afterwards.
BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  CGridCtrl* grid = GetGrid();
  if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  dc->SetBkMode(TRANSPARENT);
  CGridCellBase* def = GetDefaultCell();
  if (!def) return FALSE;
  PaintGridCellState(dc, *this, *def, grid, rect, eraseBkgnd);
  PaintGridFixedCell(dc, *this, grid, row, col, rect);
  if (selectFont) {
    if (CFont* font = GetFontObject()) dc->SelectObject(font);
  }
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, 0);

  if (HasImage(*this, grid)) {
    CImageList* list = grid->GetImageList();
    const CSize size = list->GetIconSize();
    if (size.cx + rect.left <= rect.right && size.cy + rect.top <= rect.bottom)
      list->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
  }
  // The arrow must be drawn before the text, because it takes its room out of the rectangle the
  // text uses.
  if (row == 0 && col == grid->GetSortColumn()) DrawGridSortArrow(dc, *this, grid, rect);
  if (row == 0 && grid->GetColumnDrag() && col == grid->GetDragTargetColumn()) {
    DrawGridColumnDropMark(dc, grid, col);
  }

  const CString text = GetText();
  DWORD format = GetFormat();
  // Right-aligned text that is too wide would lose its beginning, so it falls back to left
  // alignment.
  if ((format & DT_RIGHT) && dc->GetTextExtent(text).cx > rect.Width()) format &= ~DT_RIGHT;
  dc->DrawText(text, &rect, format | DT_NOPREFIX);
  return TRUE;
}

BOOL CGridCellBase::GetTextRect(CRect* rect) {
  // With a margin of 4 and icons 16 wide, the text starts 21 pixels further right. Without an
  // image the rectangle is unchanged.
  if (rect && HasImage(*this, GetGrid()))
    rect->left += static_cast<int>(GetMargin()) + GetGrid()->GetImageList()->GetIconSize().cx + 1;
  return TRUE;
}

CSize CGridCellBase::GetTextExtent(const char* text, CDC* dc) {
  CGridCtrl* grid = GetGrid();
  // The cast is unchecked: the grid's default cells must be CGridDefaultCell objects.
  CGridDefaultCell* def = static_cast<CGridDefaultCell*>(GetDefaultCell());
  // Empty text without a DC takes the default cell's size; with a DC it is measured like other
  // text.
  if (!dc && (!text || !*text)) {
    return def ? CSize(def->GetWidth(), def->GetHeight()) : CSize();
  }
  // Keeps a DC made here alive until the function returns.
  std::unique_ptr<CDC> own;
  if (!dc) {
    if (!grid) return CSize();
    if (grid->GetSafeHwnd()) {
      own = std::make_unique<CClientDC>(grid);
    } else {
      // A grid without its window yet measures like the screen.
      own = std::make_unique<CDC>();
      own->CreateIC();
    }
    dc = own.get();
  }
  CFont* old = nullptr;
  if (CFont* font = GetFontObject()) old = dc->SelectObject(font);
  CSize size;
  const CString s = text ? text : "";
  const DWORD format = GetFormat();
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
    size = dc->GetTextExtent(s);
  } else {
    int widest = 0;
    int start = 0;
    // The test includes the length itself, so the last line is measured too. For "ab\ncde" the
    // starts are 0 and 3, and the next one, 7, ends the loop.
    while (start <= s.GetLength()) {
      int end = s.Find('\n', start);
      if (end < 0) end = s.GetLength();
      widest = std::max(widest, dc->GetTextExtent(s.Mid(start, end - start)).cx);
      start = end + 1;
    }
    // One pixel more than the widest line keeps DT_CALCRECT from breaking a line that fits
    // exactly.
    CRect box(0, 0, widest + 1, 0);
    dc->DrawText(s, &box, format | DT_CALCRECT);
    size = box.Size();
  }
  if (old) dc->SelectObject(old);
  const int margin = static_cast<int>(GetMargin());
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  const LOGFONT* lf = GetFont();
  // Text turned by a quarter swaps width and height. With a margin of 4, text of 60 by 16 grows to
  // 68 by 24 and becomes 24 by 84, as four more margins are added to the length.
  if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900)) {
    const int width = size.cx;
    size.cx = size.cy;
    size.cy = width + 4 * margin;
  }
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc) {
  CSize size = GetTextExtent(GetText(), dc);
  CGridCtrl* grid = GetGrid();
  if (HasImage(*this, grid)) {
    const CSize image = grid->GetImageList()->GetIconSize();
    const int margin = static_cast<int>(GetMargin());
    // The gap between image and text is added only when the text has a width beyond its two
    // margins.
    size.cx += image.cx + (size.cx > 2 * margin ? margin : 0);
    size.cy = std::max<int>(size.cy, image.cy + 2 * margin);
  }
  // One pixel for the grid line, and below one more for a fixed cell's frame: content of 70 by 24
  // needs 71 by 25, or 72 by 26 when fixed.
  size.cx += 1;
  size.cy += 1;
  if (IsFixed()) {
    size.cx += 1;
    size.cy += 1;
  }
  return size;
}

// The base cell has no editor; FALSE says that no editing started.
BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

BOOL CGridCellBase::PrintCell(CDC* dc, int, int, CRect rect) {
  CGridCtrl* grid = GetGrid();
  CGridCellBase* def = GetDefaultCell();
  if (!grid || !dc || !def || rect.IsRectEmpty()) return FALSE;
  // RestoreDC at the end undoes the font, colours and background mode together, so nothing carries
  // over to the next cell.
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  if (grid->GetShadedPrintOut()) {
    const COLORREF back = GetBackClr() == CLR_DEFAULT_GRID ? def->GetBackClr() : GetBackClr();
    // A plain cell whose colour equals the default is left unfilled on paper; fixed cells are
    // filled in either case.
    const bool printBack =
        IsFixed() || (GetBackClr() != CLR_DEFAULT_GRID && GetBackClr() != def->GetBackClr());
    if (printBack)
      dc->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), back);
    dc->SetTextColor(GetTextClr() == CLR_DEFAULT_GRID ? def->GetTextClr() : GetTextClr());
  } else {
    dc->SetTextColor(RGB(0, 0, 0));
  }
  if (CFont* font = GetFontObject()) dc->SelectObject(font);
  if (grid->GetGridLines() != GVL_NONE && IsFixed()) {
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    rect.DeflateRect(1, 1);
  }
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, 0);
  if (HasImage(*this, grid)) {
    grid->GetImageList()->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
    rect.left += margin + grid->GetImageList()->GetIconSize().cx;
  }
  dc->DrawText(GetText(), &rect, GetFormat() | DT_NOPREFIX);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CGridCellBase::OnSetCursor() {
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  return TRUE;
}

// --- CGridCell ---

CGridCell::~CGridCell() = default;

// Null drops the cell's own font, so the default cell's applies again. Otherwise the structure is
// copied, and the caller keeps its own.
void CGridCell::SetFont(const LOGFONT* font) {
  if (!font) {
    m_plfFont.reset();
    return;
  }
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONT>();
  *m_plfFont = *font;
}

DWORD CGridCell::GetFormat() const {
  if (m_nFormat != static_cast<DWORD>(-1)) return m_nFormat;
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

// The pointer belongs to this cell or its default cell; callers must not free it.
LOGFONT* CGridCell::GetFont() const {
  if (m_plfFont) return m_plfFont.get();
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
  if (m_plfFont) {
    CFont& shared = SharedCellFont();
    // The shared font is rebuilt on each call, so a font pointer got from one cell must be used
    // before asking another cell with its own font.
    shared.DeleteObject();
    shared.CreateFontIndirect(m_plfFont.get());
    return &shared;
  }
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFontObject() : nullptr;
}

UINT CGridCell::GetMargin() const {
  if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_lParam = 0;
  m_nImage = -1;
  m_nFormat = static_cast<DWORD>(-1);
  m_crFgClr = CLR_DEFAULT_GRID;
  m_crBkClr = CLR_DEFAULT_GRID;
  m_plfFont.reset();
  m_nMargin = static_cast<UINT>(-1);
  m_bEditing = FALSE;
  // A reset cell belongs to no grid, so SetGrid is needed before it can draw or edit again.
  m_pGrid = nullptr;
  m_pEditWnd = nullptr;
}

BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  // While the editor is open, a further key is passed on to it instead of opening a second one.
  if (m_bEditing) {
    if (m_pEditWnd) m_pEditWnd->SendMessage(WM_CHAR, ch, 0);
    return TRUE;
  }
  m_bEditing = TRUE;
  const DWORD format = GetFormat();
  const DWORD align = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  // The cell holds just a plain pointer and does not delete the editor; OnEndEdit lets go of it.
  m_pEditWnd = new CInPlaceEdit(m_pGrid, rect, align | ES_AUTOHSCROLL, id, row, col, GetText(), ch,
                                InPlaceType::Plain);
  return TRUE;
}

void CGridCell::EndEdit() {
  // The cast gives null when no editor is open or it is of another class, and then nothing
  // happens. The editing flag is not touched here.
  if (auto* edit = dynamic_cast<CInPlaceEdit*>(m_pEditWnd)) edit->EndEdit();
}

void CGridCell::OnEndEdit() {
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
}

// --- CGridDefaultCell ---

CGridDefaultCell::CGridDefaultCell() {
  // The format must be a real value here: with -1, GetFormat would go on to ask the grid for a
  // default cell, which may be this one.
  m_nFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  m_crFgClr = CLR_DEFAULT_GRID;
  m_crBkClr = CLR_DEFAULT_GRID;
  NONCLIENTMETRICS metrics;
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  // Inside the constructor this runs the class's own SetFont, and with no grid set yet the height
  // is 4/3 of the text height.
  SetFont(&metrics.lfMessageFont);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const LOGFONT* font) {
  // Null is ignored, because other cells fall back on this font and there is nothing behind it.
  if (!font) return;
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(font);
  CGridCell::SetFont(font);
  CDC dc;
  // Without a screen DC the text cannot be measured, so fixed sizes stand in.
  if (!dc.CreateIC()) {
    SetMargin(3);
    m_Size = CSize(40, 16);
    return;
  }
  CFont* old = dc.SelectObject(&m_Font);
  SetMargin(static_cast<UINT>(dc.GetTextExtent(" ").cx));
  const CSize size = dc.GetTextExtent(" XXXXXXXXXXXX ");
  m_Size.cx = size.cx;
  // Without a grid the integer arithmetic turns a text height of 15 into a row height of 20.
  m_Size.cy = m_pGrid ? static_cast<int>(size.cy * m_pGrid->GetHeightMulti()) : size.cy * 4 / 3;
  dc.SelectObject(old);
}

CFont* CGridDefaultCell::GetFontObject() const { return const_cast<CFont*>(&m_Font); }
