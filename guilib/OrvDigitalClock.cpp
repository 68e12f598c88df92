#include "guilib/OrvDigitalClock.h"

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
  return SetTimer(kTimerId, 1000) != 0;
}

void COrvDigitalClock::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CStatic::OnTimer(id);
    return;
  }
  m_time = GetClock().Now();
  RedrawTime();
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
