/*
 * Supplies the fonts, dark headings and flicker-free row drawing that self-painting controls
 * share. A heading is painted in two parts that meet at `mid`, a stepped gradient above and a
 * solid block below, with its frame drawn by a separate call. Row painting hands a caller's draw
 * function either a memory DC or the target itself, so that function must work on both.
 */
#include "guilib/ControlPaint.h"

#include <algorithm>

#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"

namespace {

// A heading's gradient: the colour of the line just above the middle, how it changes per line
// upwards and where each channel stops, and the solid lower part.
struct GradientLook {
  int red, green, blue;
  int stepRed, stepGreen, stepBlue;
  int maxRed, maxGreen, maxBlue;
  COLORREF lower;
};
constexpr GradientLook kAutoSortLook{0, 120, 60, 0, 12, 6, 0, 255, 128, RGB(0, 96, 48)};
constexpr GradientLook kFilteredLook{0, 70, 140, 0, 7, 14, 0, 128, 255, RGB(0, 56, 112)};
constexpr GradientLook kPlainLook{88, 88, 88, 8, 8, 8, 255, 255, 255, RGB(72, 72, 72)};

// Stops at the limit, so a channel cannot run past its end colour on a tall heading.
int Step(int value, int step, int limit) { return std::min(value + step, limit); }

}  // namespace

std::unique_ptr<CFont> BoldCopyOf(CFont* font) {
  if (!font) font = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  LOGFONT lf;
  font->GetLogFont(&lf);
  lf.lfWeight |= FW_BOLD;
  auto bold = std::make_unique<CFont>();
  bold->CreateFontIndirect(&lf);
  return bold;
}

CFont* FontOf(const CWnd& wnd) {
  CFont* font = wnd.GetFont();
  return font ? font : CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

void PaintDarkHeading(CDC& dc, const CRect& rect, int mid, DarkHeading heading) {
  const GradientLook& look = heading == DarkHeading::AutoSorted ? kAutoSortLook
                             : heading == DarkHeading::Filtered ? kFilteredLook
                                                                : kPlainLook;
  int red = look.red, green = look.green, blue = look.blue;
  for (int y = mid - 1; y > rect.top; --y) {
    dc.FillSolidRect(rect.left, y, rect.Width(), 1, RGB(red, green, blue));
    red = Step(red, look.stepRed, look.maxRed);
    green = Step(green, look.stepGreen, look.maxGreen);
    blue = Step(blue, look.stepBlue, look.maxBlue);
  }
  dc.FillSolidRect(rect.left, mid, rect.Width(), rect.bottom - mid, look.lower);
}

void FrameDarkHeading(CDC& dc, const CRect& outline) {
  CBrush frame(kDarkHeadingFrame);
  dc.FrameRect(&outline, &frame);
}

void PaintRowOffscreen(CDC& target, const CRect& row, CFont* font, CSize limit,
                       const std::function<void(CDC&)>& draw) {
  CDC rowDC;
  CBitmap rowBitmap;
  if (row.Width() > limit.cx || row.Height() > limit.cy || !rowDC.CreateCompatibleDC(&target) ||
      !rowBitmap.CreateCompatibleBitmap(&target, limit.cx, limit.cy)) {
    draw(target);
    return;
  }
  CBitmap* oldBitmap = rowDC.SelectObject(&rowBitmap);
  CFont* oldFont = rowDC.SelectObject(font);
  rowDC.SetViewportOrg(-row.left, -row.top);
  draw(rowDC);
  rowDC.SetViewportOrg(0, 0);
  target.BitBlt(row.left, row.top, row.Width(), row.Height(), &rowDC, 0, 0, SRCCOPY);
  // The old objects go back in before the locals are destroyed, because GDI does not delete a
  // bitmap still selected into a DC.
  rowDC.SelectObject(oldFont);
  rowDC.SelectObject(oldBitmap);
}
