/*
 * Forwards scroll bar calls to the system functions with SB_CTL, which selects the control itself
 * and not a window's built-in bars. It also holds the default scroll handlers of CWnd, which offer
 * a message to the bar that sent it before falling back to Default.
 */
#include "platform/ui/wrappers/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SCROLLBAR", nullptr, style, rect, parent, id);
}

// The leading :: is needed here and below: without it the name would find the member itself.
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }

int CScrollBar::SetScrollPos(int pos, BOOL redraw) {
  return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw);
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
  ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos);
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
}

void CScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }

BOOL CScrollBar::EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  if (!info) return FALSE;
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  // The system call returns the thumb position, not success, so its result is not passed on.
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  if (!info) return FALSE;
  // The size and mask are overwritten here, so the caller need not set them.
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

int CScrollBar::GetScrollLimit() {
  SCROLLINFO info;
  // The position is not requested, as only range and page are read; a failed read gives a limit of
  // 0.
  return GetScrollInfo(&info, SIF_RANGE | SIF_PAGE) ? ScrollLimitOf(info) : 0;
}

// Scroll messages name their scroll bar control; it handles them first, by reflection.
CScrollBar* MsgMapScrollBar(HWND h) { return WrapperOf<CScrollBar>(h); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // The bar is null when the message comes from a window's own scroll bar; that case, or a bar
  // that does not handle it, goes to Default.
  if (bar && ReflectLastMsg(bar->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
  if (bar && ReflectLastMsg(bar->m_hWnd)) return;
  Default();
}
