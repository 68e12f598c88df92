/*
 * Draws the owner-drawn panes of a status bar from a table of looks, one entry for each of the
 * first panes. The setters fill the table without redrawing, so a change shows when the pane is
 * next painted. DrawItem passes a pane to DrawPane, which either writes plain text or has
 * DrawHistogram paint a bar and then writes the text again over the filled part.
 */
#include "guilib/OrvStatusBar.h"

#include <algorithm>
#include <memory>

#include "guilib/ControlPaint.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Dialog.h"

IMPLEMENT_DYNAMIC(COrvStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(COrvStatusBar, CStatusBar)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// start + (end - start) * k / n for each channel, in integers.
COLORREF Blend(COLORREF start, COLORREF end, int k, int n) {
  auto channel = [&](int shift) {
    const int a = static_cast<int>((start >> shift) & 0xFF);
    const int b = static_cast<int>((end >> shift) & 0xFF);
    // Multiplying before dividing keeps the fraction: from 0 to 200 with k = 1 and n = 4 the
    // result is 50. DrawHistogram stops at k = n - 1, here 150, so the bar ends just short of the
    // end colour.
    return a + (b - a) * k / n;
  };
  return RGB(channel(0), channel(8), channel(16));
}

}  // namespace

COrvStatusBar::COrvStatusBar() {
  for (PaneLook& pane : m_panes) {
    pane.background = GetSkinColor(COLOR_BTNFACE);
    // With start and end equal, a bar is one solid colour until SetHistogram gives it two.
    pane.text = pane.start = pane.end = GetSkinColor(COLOR_MENUTEXT);
  }
}

void COrvStatusBar::SetHistogram(int pane, bool on, bool leftToRight, COLORREF start,
                                 COLORREF end) {
  PaneLook& look = Pane(pane);
  look.histogram = on;
  look.leftToRight = leftToRight;
  look.start = start;
  look.end = end;
}

void COrvStatusBar::SetHistogramValues(int pane, int value, int maximum) {
  Pane(pane).value = value;
  Pane(pane).maximum = maximum;
}

int COrvStatusBar::GetPaneAtPoint(CPoint pt) const {
  CWnd* parent = GetParent();
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CDialog))) parent->MapWindowPoints(this, &pt, 1);
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    if (r.PtInRect(pt)) return i;
  }
  return -1;
}

void COrvStatusBar::DrawItem(LPDRAWITEMSTRUCT item) {
  const int pane = static_cast<int>(item->itemID);
  // The table has no entry for these panes, so the base class draws them.
  if (pane >= kPanes) {
    CStatusBar::DrawItem(item);
    return;
  }
  DrawPane(pane, item->rcItem, CDC::FromHandle(item->hDC));
}

void COrvStatusBar::DrawPane(int pane, CRect rect, CDC* dc) {
  const PaneLook& look = Pane(pane);
  const COLORREF oldText = dc->GetTextColor();
  std::unique_ptr<CFont> bold;
  CFont* oldFont = nullptr;
  if (look.bold) {
    bold = BoldCopyOf(FontOf(*this));
    oldFont = dc->SelectObject(bold.get());
  }
  rect.right -= 1;
  dc->FillSolidRect(rect, look.background);
  dc->SetBkMode(TRANSPARENT);
  const CString text = GetPaneText(pane);
  if (look.histogram) {
    dc->SetTextColor(GetSkinColor(COLOR_MENUTEXT));
    CRect whole = rect;
    // This first pass is for the part without a bar; the bar then covers some of it, and the
    // clipped pass below restores the text there.
    dc->DrawText(text, &whole, look.format);
    CRect filled;
    DrawHistogram(dc, rect, pane, &filled);
    if (!filled.IsRectEmpty()) {
      // The text over the bar changes colour where the bar is, and stays put.
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(filled);
      dc->SetTextColor(look.text);
      whole = rect;
      dc->DrawText(text, &whole, look.format);
      dc->RestoreDC(saved);
    }
  } else {
    // DT_LEFT is zero and cannot be tested as a bit, so left means that neither of the other two
    // is set.
    if ((look.format & (DT_CENTER | DT_RIGHT)) == DT_LEFT) rect.left += 1;
    if (look.format & DT_RIGHT) rect.right -= 1;
    dc->SetTextColor(look.text);
    dc->DrawText(text, &rect, look.format);
  }
  dc->SetTextColor(oldText);
  // The bold font dies with this function, so the DC must get its old font back first.
  if (bold) dc->SelectObject(oldFont);
}

void COrvStatusBar::DrawHistogram(CDC* dc, const CRect& rect, int pane, CRect* filled) {
  const PaneLook& look = Pane(pane);
  *filled = CRect();
  if (look.maximum <= 0) return;
  const int width = rect.Width();
  // A value of 30 against 120 in 200 pixels fills 50 columns. 150 against 100 is held to the full
  // width, and -5 draws nothing.
  const int n = std::clamp(static_cast<int>(static_cast<double>(look.value) / look.maximum * width),
                           0, width);
  if (n == 0) return;
  for (int k = 0; k < n; ++k) {
    // From the right the columns start on rect.right itself, the pixel DrawPane cut off. With
    // right = 100 and n = 10 they run from 100 down to 91, which is why the filled rectangle is
    // shifted by one.
    const int x = look.leftToRight ? rect.left + k : rect.right - k;
    dc->FillSolidRect(x, rect.top, 1, rect.Height(), Blend(look.start, look.end, k, n));
  }
  *filled = look.leftToRight ? CRect(rect.left, rect.top, rect.left + n, rect.bottom)
                             : CRect(rect.right - n + 1, rect.top, rect.right + 1, rect.bottom);
}

void COrvStatusBar::OnLButtonDblClk(UINT flags, CPoint pt) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(pt.x, pt.y));
  CStatusBar::OnLButtonDblClk(flags, pt);
}
