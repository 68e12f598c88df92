#pragma once
// A static text in its own font, colours and alignment, or a bitmap in place of the text.

#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/Static.h"

class COrvStatic : public CStatic {
  DECLARE_DYNAMIC(COrvStatic)

 public:
  COrvStatic();

  // DT_LEFT, DT_CENTER or DT_RIGHT; the owner sets it directly.
  UINT m_nAlignment = 1;

  using CWnd::SetFont;
  // A new font; the text is repainted at once.
  void SetFont(const LOGFONT& lf);
  void SetTextColor(COLORREF color) { m_text = color; }
  COLORREF GetTextColor() const { return m_text; }
  void SetBkgrndColor(COLORREF color) { m_background = color; }
  COLORREF GetBkgrndColor() const { return m_background; }
  void PaintText(CDC* dc, CRect rect);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
  COLORREF m_text;
  COLORREF m_background;
};
