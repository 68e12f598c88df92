/*
 * Adds cell kinds to the text cell: check box, tree node, gradient button, filtered text,
 * drop-down list and date or time. Most change two things, how the cell is drawn around the
 * inherited Draw and which editor Edit opens. Opening an editor sets the editing flag and the
 * editor pointer, which the inherited OnEndEdit clears. The check box opens none; it toggles on
 * clicks, using the rectangles its last Draw stored, so it has to be drawn before it can be hit.
 */
#include "guilib/GridCellKinds.h"

#include <algorithm>

#include "guilib/GridCtrl.h"
#include "guilib/InPlaceDateTime.h"
#include "guilib/InPlaceEdit.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellFiller, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNode, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNumeric, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellQty, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellDouble, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellUpper, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellComboPrice, CGridCellCombo)
IMPLEMENT_DYNCREATE(CGridCellComboQty, CGridCellCombo)
IMPLEMENT_DYNCREATE(CGridCellDateTime, CGridCell)

namespace {

// Theme part and states of a check box.
constexpr int kCheckBoxPart = 3;
constexpr int kCheckedNormal = 5;
constexpr int kUncheckedNormal = 1;
constexpr int kCheckedDisabled = 8;
constexpr int kUncheckedDisabled = 4;
// Theme part and state of a scroll bar's arrow button pointing down.
constexpr int kGridCellKindsArrowButtonPart = 1;
constexpr int kArrowDownNormal = 5;

// Copies `source`'s own fields when it is of the same class.
template <typename Cell, typename Copy>
void AssignOwn(Cell& target, const CGridCellBase& source, Copy copy) {
  // With a source of another class the cast gives null and the target keeps its own extra fields;
  // the common ones have been copied by the base Assign before this call.
  if (const auto* same = dynamic_cast<const Cell*>(&source)) copy(target, *same);
}

// Opens a filtering editor over the cell.
CWnd* OpenEditor(CGridCtrl* grid, CRect rect, DWORD style, UINT id, int row, int col,
                 const char* text, UINT ch, InPlaceType type, int precision = 99,
                 bool negative = false) {
  // The caller stores the pointer in m_pEditWnd, where CGridCell::EndEdit finds it again by its
  // class.
  return new CInPlaceEdit(grid, rect, style | ES_AUTOHSCROLL, id, row, col, text, ch, type,
                          precision, negative);
}

}  // namespace

// --- Check box ---

BOOL CGridCellCheck::SetCheck(BOOL checked) {
  const BOOL previous = m_bChecked;
  m_bChecked = checked;
  // The rectangle is the one of the last Draw; it is empty before the first one, and then nothing
  // is invalidated.
  if (!m_Rect.IsRectEmpty() && GetGrid()) GetGrid()->InvalidateRect(&m_Rect, TRUE);
  return previous;
}

CRect CGridCellCheck::GetCheckPlacement() const {
  // With system values of 15 and 1 the side is 15. In a cell at (100, 40) of 80 by 21, a box
  // without text starts at (132, 43); beside text with a margin of 4 it starts at (104, 43).
  const int side = GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXBORDER) - 1;
  CRect box(0, 0, side, side);
  // Beside a text the box takes the room the text leaves at the left; alone it is centred.
  const char* text = GetText();
  const int left = !text || !*text ? m_Rect.left + (m_Rect.Width() - side) / 2
                                   : m_Rect.left + static_cast<int>(GetMargin());
  box.OffsetRect(left, m_Rect.top + (m_Rect.Height() - side) / 2);
  return box;
}

void CGridCellCheck::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source, [](CGridCellCheck& t, const CGridCellCheck& s) {
    t.m_bChecked = s.m_bChecked;
    t.m_Rect = s.m_Rect;
    t.m_drawnBox = s.m_drawnBox;
  });
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
  // Room for the box: a scroll bar's size plus a margin on both sides, so 17 and 4 give 25. It is
  // added to the width and is also the least height.
  const int w = GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(dc);
  return CSize(size.cx + w, std::max(static_cast<int>(size.cy), w));
}

BOOL CGridCellCheck::GetTextRect(CRect* rect) {
  const BOOL result = CGridCell::GetTextRect(rect);
  if (result && rect) {
    rect->left += 2 * static_cast<int>(GetMargin()) + GetSystemMetrics(SM_CXHSCROLL);
    // In a narrow column the box's room can exceed the cell; the text then gets an empty rectangle
    // instead of an inverted one.
    rect->left = std::min(rect->left, rect->right);
  }
  return result;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  // The text cell paints the background; the text goes where the text rectangle says, right
  // of the box.
  const CString text = m_strText;
  // With its text emptied, the inherited Draw paints the background and the rest but no text at
  // the wrong place. The text is put back before the result is tested, so a failed draw does not
  // lose it.
  m_strText.Empty();
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  m_strText = text;
  if (!drawn) return FALSE;
  if (!text.IsEmpty()) {
    CRect textRect = rect;
    textRect.DeflateRect(static_cast<int>(GetMargin()), 0);
    GetTextRect(&textRect);
    dc->DrawText(text, &textRect, GetFormat() | DT_NOPREFIX);
  }
  // Must be set before GetCheckPlacement, which measures from it. The drawn box is emptied first,
  // so an early return below leaves nothing to click.
  m_Rect = rect;
  m_drawnBox.SetRectEmpty();
  CRect box = GetCheckPlacement();
  // In a row lower than the box, the box becomes a square of the row's height: a side of 15 in a
  // height of 10 would run from -2 to 13, so it is drawn from 0 to 10.
  if (box.bottom > rect.bottom)
    box = CRect(box.left, rect.top, box.left + rect.Height(), rect.bottom);
  if (box.right > rect.right) return TRUE;  // too narrow for the box
  m_drawnBox = box;
  CGridCtrl* grid = GetGrid();
  // Here this changes just the look; the click is tested again in OnClick.
  const bool editable = grid && grid->IsCellEditable(row, col);
  HTHEME theme = IsThemeActive() && grid ? OpenThemeData(grid->GetSafeHwnd(), "BUTTON") : nullptr;
  if (theme) {
    // Paints what lies behind the box first, since a themed box can have transparent parts.
    DrawThemeParentBackground(grid->GetSafeHwnd(), dc->GetSafeHdc(), &box);
    const int state = editable ? (m_bChecked ? kCheckedNormal : kUncheckedNormal)
                               : (m_bChecked ? kCheckedDisabled : kUncheckedDisabled);
    DrawThemeBackground(theme, dc->GetSafeHdc(), kCheckBoxPart, state, &box, nullptr);
    CloseThemeData(theme);
  } else {
    dc->DrawFrameControl(
        &box, DFC_BUTTON,
        DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0) | (editable ? 0 : DFCS_INACTIVE));
  }
  return TRUE;
}

BOOL CGridCellCheck::Edit(int, int, CRect, CPoint point, UINT, UINT ch) {
  // The box is the cell's only input: the click that would edit the focused cell toggles it
  // when it hit the box, and no editor opens.
  if (ch == VK_LBUTTON && m_drawnBox.PtInRect(point)) SetCheck(!m_bChecked);
  // TRUE although no editor opened; the editing flag stays off, so there is no OnEndEdit to wait
  // for.
  return TRUE;
}

void CGridCellCheck::OnClick(CPoint relative) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return;
  // The click comes relative to the cell, while the stored rectangles are in the grid's
  // coordinates: (5, 6) in a cell drawn at (100, 40) becomes (105, 46).
  const CPoint point(relative.x + m_Rect.left, relative.y + m_Rect.top);
  const CCellID cell = grid->GetCellFromPt(point);
  if (!grid->IsCellEditable(cell)) return;
  // Only a box the user can see toggles: a squeezed box is smaller, a cut-off one absent.
  if (m_drawnBox.PtInRect(point)) SetCheck(!m_bChecked);
}

// --- Tree node ---

void CGridCellNode::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source, [](CGridCellNode& t, const CGridCellNode& s) {
    t.m_bShowExpander = s.m_bShowExpander;
    t.m_bExpanded = s.m_bExpanded;
    t.m_bTreeFlag = s.m_bTreeFlag;
    t.m_nTreeLevel = s.m_nTreeLevel;
    t.m_crBoxFrame = s.m_crBoxFrame;
    t.m_crBoxFill = s.m_crBoxFill;
    t.m_crSign = s.m_crSign;
    t.m_nTreeExtra = s.m_nTreeExtra;
  });
}

// Does not call the inherited Draw, so a node cell shows its background and the expander but no
// text, image or focus frame.
BOOL CGridCellNode::Draw(CDC* dc, int, int, CRect rect, BOOL, BOOL) {
  COLORREF back = GetBackClr();
  if (back == CLR_DEFAULT_GRID && GetDefaultCell()) back = GetDefaultCell()->GetBackClr();
  // A selected node without an expander keeps its normal background.
  if (m_bShowExpander && IsSelected()) back = GetSysColor(COLOR_HIGHLIGHT);
  dc->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), back);
  if (!rect.IsRectEmpty() && m_bShowExpander) DrawNode(dc, rect);
  return TRUE;
}

void CGridCellNode::DrawNode(CDC* dc, CRect rect) {
  // Kept from before the rectangle shrinks, since the fit test below is against the cell's true
  // edge.
  const int right = rect.right;
  rect.DeflateRect(1, 1);
  rect.left -= 1;
  int side = rect.Height() - 3;
  // An odd side has a middle pixel, so the sign's lines can be centred.
  if (side % 2 == 0) side -= 1;
  // For a cell of 20 by 20 at the origin, the rectangle becomes (0, 1, 19, 19), the side 15 and
  // the box (1, 3, 16, 18).
  const CRect box(rect.left + 1, rect.top + 2, rect.left + 1 + side, rect.top + 2 + side);
  // A box that does not fit its cell would paint over the next one: none then, as for a check
  // box in a column too narrow for it.
  if (side < 3 || box.right > right) return;
  dc->FillSolidRect(box, m_crBoxFill);
  CBrush frame(m_crBoxFrame);
  dc->FrameRect(&box, &frame);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, m_crSign);
  CPen* old = dc->SelectObject(&pen);
  // In that example the horizontal line runs from x 3 to 13 at y 10, the middle of the box.
  dc->MoveTo(rect.left + 3, rect.top + 2 + side / 2);
  dc->LineTo(rect.left + side - 1, rect.top + 2 + side / 2);
  // A collapsed node gets the upright stroke as well, which turns the minus into a plus; here it
  // runs from y 5 to 15 at x 8.
  if (!m_bExpanded) {
    dc->MoveTo(rect.left + side / 2 + 1, rect.top + 4);
    dc->LineTo(rect.left + side / 2 + 1, rect.top + side);
  }
  dc->SelectObject(old);
}

// --- Gradient button ---

void CGridCellButton::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source, [](CGridCellButton& t, const CGridCellButton& s) {
    t.m_strCaption = s.m_strCaption;
    t.m_topRed = s.m_topRed;
    t.m_topGreen = s.m_topGreen;
    t.m_topBlue = s.m_topBlue;
    t.m_bottomRed = s.m_bottomRed;
    t.m_bottomGreen = s.m_bottomGreen;
    t.m_bottomBlue = s.m_bottomBlue;
    t.m_crLowerHalf = s.m_crLowerHalf;
  });
}

// Shows the caption, not the cell's text, and takes no notice of the cell's state bits.
BOOL CGridCellButton::Draw(CDC* dc, int, int, CRect rect, BOOL, BOOL) {
  if (rect.IsRectEmpty()) return TRUE;
  // One pixel more to the right and below covers the grid lines.
  DrawButton(dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1));
  const COLORREF old = dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(m_strCaption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The caller's mode and text colour are put back, unlike in the inherited Draw.
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
  return TRUE;
}

void CGridCellButton::DrawButton(CDC* dc, CRect rect) {
  // The gradient part ends here and the flat part begins: a button from 0 to 21 splits at 11.
  const int middle = rect.top + (rect.bottom - rect.top) / 2 + 1;
  TRIVERTEX vertices[2];
  vertices[0].x = rect.left;
  vertices[0].y = rect.top;
  vertices[0].Red = m_topRed;
  vertices[0].Green = m_topGreen;
  vertices[0].Blue = m_topBlue;
  vertices[1].x = rect.right;
  vertices[1].y = middle;
  vertices[1].Red = m_bottomRed;
  vertices[1].Green = m_bottomGreen;
  vertices[1].Blue = m_bottomBlue;
  GRADIENT_RECT mesh;
  dc->GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  dc->FillSolidRect(CRect(rect.left, middle, rect.right, rect.bottom), m_crLowerHalf);
}

// --- Filtering text cells ---

void CGridCellNumeric::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source,
            [](CGridCellNumeric& t, const CGridCellNumeric& s) { t.m_bNegative = s.m_bNegative; });
}

BOOL CGridCellNumeric::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  m_bEditing = TRUE;
  // 99 is the default precision, written out because the negative flag comes after it.
  m_pEditWnd = OpenEditor(m_pGrid, rect, ES_RIGHT, id, row, col, GetText(), ch,
                          InPlaceType::Integer, 99, m_bNegative);
  return TRUE;
}

BOOL CGridCellQty::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  m_bEditing = TRUE;
  // ES_NUMBER makes the edit control itself refuse typed characters other than digits.
  m_pEditWnd = OpenEditor(m_pGrid, rect, ES_RIGHT | ES_NUMBER, id, row, col, GetText(), ch,
                          InPlaceType::Quantity);
  return TRUE;
}

void CGridCellDouble::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source, [](CGridCellDouble& t, const CGridCellDouble& s) {
    t.m_nPrecision = s.m_nPrecision;
    t.m_bNegative = s.m_bNegative;
  });
}

BOOL CGridCellDouble::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  m_bEditing = TRUE;
  // The precision and the negative flag are handed to the editor when it opens, so later changes
  // to the cell do not reach an open one through this call.
  m_pEditWnd = OpenEditor(m_pGrid, rect, ES_RIGHT, id, row, col, GetText(), ch,
                          InPlaceType::Decimal, m_nPrecision, m_bNegative);
  return TRUE;
}

BOOL CGridCellUpper::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  m_bEditing = TRUE;
  m_pEditWnd =
      OpenEditor(m_pGrid, rect, ES_UPPERCASE, id, row, col, GetText(), ch, InPlaceType::Plain);
  return TRUE;
}

// --- Drop-down lists ---

namespace {
// A cell with a drop button or spin beside its text: wider by a scroll bar, at least as tall.
CSize WithButton(CSize size) {
  // A size of 60 by 14 with scroll bars of 17 becomes 77 by 17.
  return CSize(size.cx + GetSystemMetrics(SM_CXVSCROLL),
               std::max(static_cast<int>(size.cy), GetSystemMetrics(SM_CYHSCROLL)));
}
}  // namespace

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

CSize CGridCellCombo::GetCellExtent(CDC* dc) { return WithButton(CGridCell::GetCellExtent(dc)); }

BOOL CGridCellCombo::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  CGridCtrl* grid = GetGrid();
  // The button shows only on the focused cell, and only while it can be edited and its list is not
  // open.
  if (grid && grid->IsCellEditable(row, col) && !IsEditing() && IsFocused()) {
    // The button has a scroll bar arrow's size at the top right; it does not grow with a taller
    // row.
    const CRect button(rect.right - GetSystemMetrics(SM_CXVSCROLL), rect.top, rect.right,
                       rect.top + GetSystemMetrics(SM_CYHSCROLL));
    HTHEME theme = IsThemeActive() ? OpenThemeData(grid->GetSafeHwnd(), "SCROLLBAR") : nullptr;
    CRect drawn = button;
    if (theme) {
      DrawThemeParentBackground(grid->GetSafeHwnd(), dc->GetSafeHdc(), &drawn);
      DrawThemeBackground(theme, dc->GetSafeHdc(), kGridCellKindsArrowButtonPart, kArrowDownNormal,
                          &drawn, nullptr);
      CloseThemeData(theme);
    } else {
      dc->DrawFrameControl(&drawn, DFC_SCROLL, DFCS_SCROLLDOWN);
    }
    // The inherited Draw runs after the button and fills one pixel past its rectangle. With a
    // right edge of 100 and a button 17 wide, the button starts at 83, the rectangle ends at 82
    // and the fill stops just short of the button.
    rect.right = button.left - 1;
  }
  // Nothing shows under the open list.
  const CString text = m_strText;
  if (IsEditing()) m_strText.Empty();
  const BOOL result = CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  // The text was removed for drawing alone, so it is restored whatever the result.
  m_strText = text;
  return result;
}

BOOL CGridCellCombo::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  // Only a mouse click opens the list; for other keys TRUE is returned and nothing changes.
  if (ch != VK_LBUTTON) return TRUE;
  m_bEditing = TRUE;
  auto* list = new CInPlaceList(m_pGrid, rect, m_dwStyle, id, row, col, m_Strings, GetText(),
                                VK_LBUTTON, ListType());
  // Stored before the hook runs, so an OnListOpened override can already rely on GetEditWnd.
  m_pEditWnd = list;
  OnListOpened(*list);
  return TRUE;
}

CWnd* CGridCellCombo::GetEditWnd() const {
  // Returns the edit field inside the list, not the list window; null while no list is open.
  auto* list = dynamic_cast<CInPlaceList*>(m_pEditWnd);
  return list ? list->GetEdit() : nullptr;
}

void CGridCellCombo::EndEdit() {
  // Needs its own override, because the text cell's version looks for a CInPlaceEdit.
  if (auto* list = dynamic_cast<CInPlaceList*>(m_pEditWnd)) list->EndEdit();
}

void CGridCellComboPrice::OnListOpened(CInPlaceList& list) {
  // The price is copied when the list opens, and only if the list has an edit field.
  if (CComboEdit* edit = list.GetEdit()) edit->m_price = m_price;
}

// --- Time ---

namespace {
constexpr DWORD kShortDateStyle = 0;
constexpr DWORD kTimeFormatStyle = 9;
constexpr DWORD kTimeCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
}  // namespace

// Sets just the time; the text and format are filled in by Init or SetTime.
CGridCellDateTime::CGridCellDateTime() : m_cTime(CTime::GetCurrentTime()) {}

CGridCellDateTime::CGridCellDateTime(DWORD style) { Init(style); }

void CGridCellDateTime::Init(DWORD style) {
  // The style must be set before SetTime, which uses it to choose the text's form.
  m_dwStyle = style;
  SetTime(CTime::GetCurrentTime());
  SetFormat(kTimeCellFormat);
}

void CGridCellDateTime::SetTime(CTime time) {
  m_cTime = time;
  // %X is the locale's time and %x on the next line its date. With any other style the time
  // changes but the shown text stays as it was.
  if (m_dwStyle == kTimeFormatStyle) SetText(time.Format("%X"));
  if (m_dwStyle == kShortDateStyle) SetText(time.Format("%x"));
}

void CGridCellDateTime::Assign(const CGridCellBase& source) {
  CGridCell::Assign(source);
  AssignOwn(*this, source, [](CGridCellDateTime& t, const CGridCellDateTime& s) {
    // The time is set directly, not through SetTime, because the base Assign has already copied
    // the matching text.
    t.m_cTime = s.m_cTime;
    t.m_dwStyle = s.m_dwStyle;
  });
}

CSize CGridCellDateTime::GetCellExtent(CDC* dc) { return WithButton(CGridCell::GetCellExtent(dc)); }

BOOL CGridCellDateTime::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  if (ch != VK_LBUTTON) return TRUE;
  m_bEditing = TRUE;
  // The picker receives the address of the cell's time, not a copy, so the cell must stay alive
  // while the picker uses it. DTS_UPDOWN gives a spin control in place of the drop-down calendar.
  m_pEditWnd = new CInPlaceDateTime(m_pGrid, rect, m_dwStyle | DTS_UPDOWN, id, row, col, &m_cTime,
                                    VK_LBUTTON, GetText());
  return TRUE;
}

void CGridCellDateTime::EndEdit() {
  // Does nothing while no picker is open, since the cast of a null pointer is null.
  if (auto* picker = dynamic_cast<CInPlaceDateTime*>(m_pEditWnd)) picker->EndEdit();
}
