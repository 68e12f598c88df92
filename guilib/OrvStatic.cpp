/*
 * Paints a static control by hand: its bitmap when it has one, otherwise a line of text on a solid
 * background. OnPaint picks the branch and leaves the text to PaintText, which uses the stored
 * font, colours and alignment. The colour setters just store their value, so a new colour waits
 * for the next paint.
 */
#include "guilib/OrvStatic.h"

#include "guilib/ControlPaint.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(COrvStatic, CStatic)

BEGIN_MESSAGE_MAP(COrvStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COrvStatic::COrvStatic()
    : m_text(GetSkinColor(COLOR_BTNTEXT)), m_background(GetSkinColor(COLOR_BTNFACE)) {
  LOGFONT lf;
  CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf);
  m_font.CreateFontIndirect(&lf);
}

void COrvStatic::SetFont(const LOGFONT& lf) {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The text branch of OnPaint fills the whole client area itself, so erasing first would add
// flicker.
BOOL COrvStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void COrvStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (HBITMAP bitmap = GetBitmap()) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(bitmap));
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that DC is destroyed.
    memory.SelectObject(old);
    return;
  }
  PaintText(&dc, client);
}

void COrvStatic::PaintText(CDC* dc, CRect rect) {
  CFont* oldFont = dc->SelectObject(&m_font);
  const COLORREF oldText = dc->SetTextColor(m_text);
  dc->FillSolidRect(rect, m_background);
  if (m_nAlignment == DT_LEFT) rect.left += 1;
  if (m_nAlignment == DT_RIGHT) rect.right -= 1;
  CString text;
  GetWindowText(text);
  dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &rect, m_nAlignment | DT_SINGLELINE | DT_VCENTER);
  dc->SetTextColor(oldText);
  dc->SelectObject(oldFont);
}
