/*
 * Runs the drop-down colour picker from opening to self-deletion. Mouse and keyboard input both
 * move m_selected through Select, which previews a colour to the listening window, and both end in
 * Finish, which reports the outcome once and destroys the window. CellRect is the single source of
 * the layout, shared by painting and hit testing. m_finished guards the closing steps, since
 * releasing the capture, reporting and destroying the window can all lead back into the handlers.
 */
#include "guilib/ColourPopup.h"

#include "guilib/ControlPaint.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/ColorDialog.h"

IMPLEMENT_DYNAMIC(CColourPopup, CWnd)

BEGIN_MESSAGE_MAP(CColourPopup, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

const std::vector<COLORREF>& CColourPopup::Palette() {
  // A colour's index here is its cell number. The 40 colours fill 5 rows of kColumns, each row
  // taking two lines of this list.
  static const std::vector<COLORREF> palette = {
      RGB(0, 0, 0),       RGB(165, 42, 0),    RGB(0, 64, 64),     RGB(0, 85, 0),
      RGB(0, 0, 94),      RGB(0, 0, 139),     RGB(75, 0, 130),    RGB(40, 40, 40),
      RGB(139, 0, 0),     RGB(255, 104, 32),  RGB(139, 139, 0),   RGB(0, 147, 0),
      RGB(56, 142, 142),  RGB(0, 0, 255),     RGB(123, 123, 192), RGB(102, 102, 102),
      RGB(255, 0, 0),     RGB(255, 173, 91),  RGB(50, 205, 50),   RGB(60, 179, 113),
      RGB(127, 255, 212), RGB(125, 158, 192), RGB(128, 0, 128),   RGB(127, 127, 127),
      RGB(255, 192, 203), RGB(255, 215, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
      RGB(64, 224, 208),  RGB(192, 255, 255), RGB(72, 0, 72),     RGB(192, 192, 192),
      RGB(255, 228, 225), RGB(210, 180, 140), RGB(255, 255, 224), RGB(152, 251, 152),
      RGB(175, 238, 238), RGB(104, 131, 139), RGB(230, 230, 250), RGB(255, 255, 255)};
  return palette;
}

CColourPopup::CColourPopup(COLORREF colour, CWnd* reportTo, const CString& defaultText,
                           const CString& customText)
    : m_initial(colour),
      m_reportTo(SafeHwnd(reportTo)),
      m_defaultText(defaultText),
      m_customText(customText) {}

CColourPopup* CColourPopup::Open(CPoint screen, COLORREF colour, CWnd* reportTo,
                                 const CString& defaultText, const CString& customText) {
  auto* popup = new CColourPopup(colour, reportTo, defaultText, customText);
  const CSize size = popup->ClientSize();
  static const CString kClass = RegisterWndClass(0);
  // The added 2 makes room for the one-pixel border on each side, so the client area keeps the
  // computed size.
  if (!popup->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_BORDER,
                       CRect(screen.x, screen.y, screen.x + size.cx + 2, screen.y + size.cy + 2),
                       reportTo, 0)) {
    delete popup;
    return nullptr;
  }
  // The cell of the colour it opens with starts selected, without a report.
  const std::vector<COLORREF>& palette = Palette();
  // A colour that is not in the palette leaves kNoCell selected.
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (palette[i] == colour) popup->m_selected = static_cast<int>(i);
  if (colour == CLR_DEFAULT) popup->m_selected = kAutomaticCell;
  popup->ShowWindow(SW_SHOW);
  popup->SetFocus();
  // With the capture, mouse releases outside the popup arrive here too; OnLButtonUp needs them to
  // cancel on an outside click.
  popup->SetCapture();
  return popup;
}

// Finish may still be on the stack when the window goes, so the object must outlive this call.
void CColourPopup::PostNcDestroy() { DeleteWhenUnwound(); }

// The row count is rounded up: (40 + 7) / 8 = 5. The width is 8 + 8 * 18 = 152 and the height 8 +
// 44 + 90 + 8 = 150, which has to agree with the positions in CellRect.
CSize CColourPopup::ClientSize() const {
  const int rows = static_cast<int>((Palette().size() + kColumns - 1) / kColumns);
  return CSize(2 * kMargin + kColumns * kBoxSize,
               2 * kMargin + 2 * kTextRowHeight + rows * kBoxSize + 2 * kMargin);
}

// From top to bottom come the automatic row, the palette and the custom row, each a margin apart.
// The palette starts at 4 + 22 + 4 = 30, so cell 10, in column 2 of row 1, covers (40,48) to
// (58,66). The custom row runs from 124 to 146. An unknown cell gives an empty rectangle, which no
// point hits.
CRect CColourPopup::CellRect(int cell) const {
  const int width = kColumns * kBoxSize;
  if (cell == kAutomaticCell)
    return CRect(kMargin, kMargin, kMargin + width, kMargin + kTextRowHeight);
  const int paletteTop = kMargin + kTextRowHeight + kMargin;
  const int rows = static_cast<int>((Palette().size() + kColumns - 1) / kColumns);
  if (cell == kCustomCell) {
    const int top = paletteTop + rows * kBoxSize + kMargin;
    return CRect(kMargin, top, kMargin + width, top + kTextRowHeight);
  }
  if (cell < 0 || cell >= static_cast<int>(Palette().size())) return CRect();
  const int x = kMargin + (cell % kColumns) * kBoxSize;
  const int y = paletteTop + (cell / kColumns) * kBoxSize;
  return CRect(x, y, x + kBoxSize, y + kBoxSize);
}

int CColourPopup::CellAt(CPoint pt) const {
  for (int cell : {kAutomaticCell, kCustomCell})
    if (CellRect(cell).PtInRect(pt)) return cell;
  for (int i = 0; i < static_cast<int>(Palette().size()); ++i)
    if (CellRect(i).PtInRect(pt)) return i;
  return kNoCell;
}

// The custom row and kNoCell have no colour of their own and give the opening colour.
COLORREF CColourPopup::ColourOf(int cell) const {
  if (cell == kAutomaticCell) return CLR_DEFAULT;
  if (cell >= 0 && cell < static_cast<int>(Palette().size()))
    return Palette()[static_cast<std::size_t>(cell)];
  return m_initial;
}

void CColourPopup::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, GetSkinColor(COLOR_MENU));
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSkinColor(COLOR_MENUTEXT));
  for (int cell : {kAutomaticCell, kCustomCell}) {
    CRect r = CellRect(cell);
    if (cell == m_selected)
      dc.Draw3dRect(&r, GetSkinColor(COLOR_BTNSHADOW), GetSkinColor(COLOR_BTNHIGHLIGHT));
    dc.DrawText(cell == kAutomaticCell ? m_defaultText : m_customText, &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  for (int i = 0; i < static_cast<int>(Palette().size()); ++i) {
    CRect r = CellRect(i);
    if (i == m_selected)
      dc.Draw3dRect(&r, GetSkinColor(COLOR_BTNSHADOW), GetSkinColor(COLOR_BTNHIGHLIGHT));
    // The inset shrinks the 18-pixel box to a 12-pixel swatch and keeps it clear of the selection
    // frame on the cell's edge.
    r.DeflateRect(3, 3);
    dc.FillSolidRect(r, Palette()[static_cast<std::size_t>(i)]);
    dc.Draw3dRect(&r, GetSkinColor(COLOR_BTNSHADOW), GetSkinColor(COLOR_BTNSHADOW));
  }
}

void CColourPopup::Select(int cell) {
  // Mouse moves within one cell stop here, so the listener hears of a colour once and not on every
  // move.
  if (cell == m_selected) return;
  m_selected = cell;
  // No erasing is needed because OnPaint fills the whole client area.
  Invalidate(FALSE);
  if (cell != kCustomCell && cell != kNoCell && m_reportTo)
    ::SendMessage(m_reportTo, WM_ORV_COLOUR_CHANGED, ColourOf(cell), 0);
}

void CColourPopup::Finish(UINT message, COLORREF colour) {
  if (m_finished) return;
  // Set before anything else, because the calls below can take the focus away and OnKillFocus
  // would then report a cancellation as well.
  m_finished = true;
  CWndGuard self(this);
  if (GetCapture() == this) ReleaseCapture();
  if (m_reportTo) ::SendMessage(m_reportTo, message, colour, 0);
  // The listener may have destroyed the popup while handling the message, so the guard is asked
  // before the window is touched again.
  if (self.IsAlive()) DestroyWindow();
}

void CColourPopup::ChooseCustom() {
  // The dialog takes the focus; that is no cancellation.
  m_finished = true;
  if (GetCapture() == this) ReleaseCapture();
  CColorDialog dialog(m_initial, CC_RGBINIT | CC_FULLOPEN, this);
  CWndGuard self(this);
  const bool chosen = dialog.DoModal() == IDOK;
  // The window can be destroyed while the dialog runs its own message loop; in that case there is
  // nothing left to report or close.
  if (!self.IsAlive()) return;
  // Finish returns at once while this flag is set, so it must be cleared first. Cancelling the
  // dialog cancels the whole popup and does not return to the palette.
  m_finished = false;
  chosen ? Finish(WM_ORV_COLOUR_ACCEPTED, dialog.GetColor())
         : Finish(WM_ORV_COLOUR_CANCELLED, m_initial);
}

// Moving off the cells keeps the last one selected, so Enter can still choose it.
void CColourPopup::OnMouseMove(UINT, CPoint pt) {
  const int cell = CellAt(pt);
  if (cell != kNoCell) Select(cell);
}

void CColourPopup::OnLButtonUp(UINT, CPoint pt) {
  const int cell = CellAt(pt);
  if (cell == kNoCell) {
    CRect client;
    GetClientRect(&client);
    // A release inside between the cells keeps the popup; one outside cancels it.
    if (!client.PtInRect(pt)) Finish(WM_ORV_COLOUR_CANCELLED, m_initial);
    return;
  }
  if (cell == kCustomCell)
    ChooseCustom();
  else
    Finish(WM_ORV_COLOUR_ACCEPTED, ColourOf(cell));
}

void CColourPopup::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  const int count = static_cast<int>(Palette().size());
  int cell = m_selected;
  switch (ch) {
    case VK_ESCAPE:
      Finish(WM_ORV_COLOUR_CANCELLED, m_initial);
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (m_selected == kCustomCell)
        ChooseCustom();
      else if (m_selected != kNoCell)
        Finish(WM_ORV_COLOUR_ACCEPTED, ColourOf(m_selected));
      return;
    case VK_RIGHT:
      // The special cells are negative, so the first arrow press from any of them lands on colour
      // 0. From the last colour, 39, the selection stays at 39.
      cell = cell < 0 ? 0 : std::min(cell + 1, count - 1);
      break;
    case VK_LEFT:
      cell = cell < 0 ? 0 : std::max(cell - 1, 0);
      break;
    case VK_DOWN:
      // kAutomaticCell is negative too, so it must be tested before the general case. From 12 the
      // selection moves to 20; from 35 the next row would be 43, past the end, so it goes to the
      // custom row.
      cell = cell == kAutomaticCell    ? 0
             : cell < 0                ? kCustomCell
             : cell + kColumns < count ? cell + kColumns
                                       : kCustomCell;
      break;
    case VK_UP:
      // This mirrors the down key: the custom row leads to the last colour, 12 leads to 4, and a
      // cell in the top row leads to the automatic row.
      cell = cell == kCustomCell ? count - 1
             : cell < 0          ? kAutomaticCell
             : cell >= kColumns  ? cell - kColumns
                                 : kAutomaticCell;
      break;
    default:
      CWnd::OnKeyDown(ch, repeat, flags);
      return;
  }
  // Arrow keys preview through the same path as the mouse, so the listener cannot tell them apart.
  Select(cell);
}

void CColourPopup::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  // The flag is already set while Finish closes the popup or the colour dialog is open, so losing
  // the focus then does not count as a cancellation.
  if (!m_finished) Finish(WM_ORV_COLOUR_CANCELLED, m_initial);
}
