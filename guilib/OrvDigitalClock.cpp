#include "guilib/OrvDigitalClock.h"

#include <algorithm>

#include "guilib/ControlPaint.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(COrvDigitalClock, CStatic)

BEGIN_MESSAGE_MAP(COrvDigitalClock, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

COrvDigitalClock::COrvDigitalClock()
    : m_background(GetSkinColor(COLOR_BTNFACE)),
      m_textColor(GetSkinColor(COLOR_HIGHLIGHT)) {}

bool COrvDigitalClock::Start() {
  m_time = GetClock().Now();
  RedrawTime();
  return SetTimer(kTimerId, static_cast<UINT>(GetClock().MsToNextSecond())) != 0;
}

void COrvDigitalClock::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CStatic::OnTimer(id);
    return;
  }
  // Looked at as each second begins, the time is drawn again where its characters changed.
  m_time = GetClock().Now();
  const CString shown = m_text;
  FormatTime();
  if (m_hWnd && m_text != shown) {
    const CRect changed = ChangedArea(shown);
    RedrawWindow(&changed, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  SetTimer(kTimerId, static_cast<UINT>(GetClock().MsToNextSecond()));
}

CRect COrvDigitalClock::ChangedArea(const CString& before) {
  CRect client;
  GetClientRect(&client);
  CDC dc;
  dc.CreateIC();
  CFont* oldFont = dc.SelectObject(m_font.GetSafeHandle() ? &m_font : FontOf(*this));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  // Placed as OnPaint's DrawText places the line: centred both ways.
  const int top = client.top + (client.Height() - tm.tmHeight) / 2;
  auto leftOf = [&](int width) { return client.left + (client.Width() - width) / 2; };
  const int length = m_text.GetLength();
  const int width = dc.GetTextExtent(m_text).cx;
  const int widthBefore = dc.GetTextExtent(before).cx;
  CRect area;
  if (before.GetLength() == length && widthBefore == width) {
    // As wide as before, the text stays where it was, and so do the characters before the first
    // and after the last that changed: only those between are new.
    int first = 0;
    while (first < length && before[first] == m_text[first]) ++first;
    int last = length;
    while (last > first && before[last - 1] == m_text[last - 1]) --last;
    const int left = leftOf(width);
    area.SetRect(left + dc.GetTextExtent(m_text.Left(first)).cx, top,
                 left + width - dc.GetTextExtent(m_text.Mid(last)).cx, top + tm.tmHeight);
  } else {
    const int leftBefore = leftOf(widthBefore);
    const int left = leftOf(width);
    area.SetRect(std::min(left, leftBefore), top, std::max(left + width, leftBefore + widthBefore),
                 top + tm.tmHeight);
  }
  dc.SelectObject(oldFont);
  // A glyph may reach a little beyond its advance.
  area.InflateRect(tm.tmHeight / 8 + 1, 0);
  area.IntersectRect(area, client);
  return area;
}

void COrvDigitalClock::RedrawTime() {
  FormatTime();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void COrvDigitalClock::FormatTime() {
  if (m_serverTime) m_time += m_offset.GetTotalSeconds();
  const LocalTimeParts parts = ToLocalParts(m_time);
  const int hour = parts.hour, minute = parts.minute, second = parts.second;
  if (m_24Hours) {
    if (m_showSeconds)
      m_text.Format("%02d:%02d:%02d", hour, minute, second);
    else
      m_text.Format("%02d:%02d", hour, minute);
  } else if (hour < 12) {
    if (m_showSeconds)
      m_text.Format("%d:%02d:%02d am", hour, minute, second);
    else
      m_text.Format("%d:%02d am", hour, minute);
  } else {
    // The afternoon's hour is padded to two characters, the morning's is not.
    const int shown = hour == 12 ? 12 : hour - 12;
    if (m_showSeconds)
      m_text.Format("%2d:%02d:%02d pm", shown, minute, second);
    else
      m_text.Format("%2d:%02d pm", shown, minute);
  }
}

void COrvDigitalClock::SetFontIndirect(const LOGFONT& lf) {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (m_hWnd) SetFont(&m_font, TRUE);
}

BOOL COrvDigitalClock::OnEraseBkgnd(CDC*) { return TRUE; }

void COrvDigitalClock::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Drawn off-screen and copied, so that the second changing never flickers.
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(m_font.GetSafeHandle() ? &m_font : FontOf(*this));
  memory.SetTextColor(m_textColor);
  memory.FillSolidRect(client, m_background);
  memory.SetBkMode(TRANSPARENT);
  memory.DrawText(m_text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}
