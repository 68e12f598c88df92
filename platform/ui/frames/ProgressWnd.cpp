/*
 * Builds a captioned window with a text, a bar and a Cancel button, and sizes it to fit them. The
 * job moves the bar and calls PeekAndPump, which lets a click reach OnCommand; that sets
 * m_cancelled, which the job reads through Cancelled. Size and cancel settings live in members, so
 * they can be set before Create, while the calls on the text and bar do nothing without a window.
 */
#include "platform/ui/frames/ProgressWnd.h"

#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinDefs.h"

namespace {
constexpr int kMargin = 10;
constexpr int kLineHeight = 16;
constexpr int kBarHeight = 18;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
}  // namespace

CProgressWnd::CProgressWnd(CWnd* parent, const char* title, BOOL smooth) {
  Create(parent, title, smooth);
}

// The window has to go while the child members still exist; they are destroyed after this body.
CProgressWnd::~CProgressWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CProgressWnd::Create(CWnd* parent, const char* title, BOOL smooth) {
  if (m_hWnd) return FALSE;
  m_parent = parent;
  m_cancelled = false;
  // Created without WS_VISIBLE and with provisional sizes; Layout sets the real ones before Show,
  // so the unfinished window is not seen.
  if (!CreateEx(WS_EX_DLGMODALFRAME, nullptr, title ? title : "",
                WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, CRect(0, 0, m_width, 100), parent, 0)) {
    return FALSE;
  }
  if (!m_text.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, CRect(0, 0, 10, 10), this,
                     kTextId) ||
      !m_bar.Create(WS_CHILD | WS_VISIBLE | (smooth ? PBS_SMOOTH : 0), CRect(0, 0, 10, 10), this,
                    kBarId) ||
      !m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       CRect(0, 0, 10, 10), this, IDCANCEL)) {
    // Destroying the parent takes along the children already made, so a failed Create leaves no
    // half-built window.
    DestroyWindow();
    return FALSE;
  }
  SetRange(0, 100);
  Layout();
  Show();
  return TRUE;
}

void CProgressWnd::SetRange(int lower, int upper, int step) {
  if (!m_hWnd) return;
  m_bar.SetRange32(lower, upper);
  m_bar.SetStep(step);
  m_bar.SetPos(lower);
}

int CProgressWnd::SetPos(int pos) { return m_hWnd ? m_bar.SetPos(pos) : 0; }
int CProgressWnd::OffsetPos(int delta) { return m_hWnd ? m_bar.OffsetPos(delta) : 0; }
int CProgressWnd::SetStep(int step) { return m_hWnd ? m_bar.SetStep(step) : 0; }
int CProgressWnd::StepIt() { return m_hWnd ? m_bar.StepIt() : 0; }
int CProgressWnd::GetPos() const { return m_hWnd ? m_bar.GetPos() : 0; }

void CProgressWnd::SetText(const char* text) {
  if (m_hWnd) m_text.SetWindowText(text ? text : "");
}

CString CProgressWnd::GetText() const {
  CString text;
  if (m_hWnd) m_text.GetWindowText(text);
  return text;
}

void CProgressWnd::SetWindowSize(int textLines, int width) {
  m_lines = textLines > 0 ? textLines : 1;
  // The least width is 4 * 10 + 80 = 120 pixels, which leaves the button 20 on either side.
  m_width = width > 4 * kMargin + kButtonWidth ? width : 4 * kMargin + kButtonWidth;
  Layout();
}

void CProgressWnd::SetCancellable(bool cancellable) {
  m_cancellable = cancellable;
  if (m_hWnd) m_cancel.ShowWindow(cancellable ? SW_SHOWNA : SW_HIDE);
  Layout();
}

void CProgressWnd::Layout() {
  if (!m_hWnd) return;
  const int inner = m_width - 2 * kMargin;
  const int textHeight = m_lines * kLineHeight;
  const int barTop = kMargin + textHeight + kMargin;
  const int buttonTop = barTop + kBarHeight + kMargin;
  // With one text line the bar starts at 36 and the button at 64, so the height is 98 with the
  // button. Without it, 64 is enough, as buttonTop already includes the margin under the bar.
  const int clientHeight = m_cancellable ? buttonTop + kButtonHeight + kMargin : buttonTop;
  // SetWindowPos takes the outer size, so the caption and both frame edges are added.
  const int height =
      clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, m_width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_text.MoveWindow(kMargin, kMargin, inner, textHeight);
  m_bar.MoveWindow(kMargin, barTop, inner, kBarHeight);
  m_cancel.MoveWindow((m_width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  // Comes last because centring depends on the new size.
  CenterWindow(m_parent);
}

void CProgressWnd::Show() {
  if (m_hWnd) ShowWindow(SW_SHOWNA);
}

void CProgressWnd::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

// Readies the window for another job: the bar returns to its low end and an earlier cancel is
// forgotten, while range and step stay.
void CProgressWnd::Clear() {
  SetText("");
  if (m_hWnd) {
    int low = 0, high = 0;
    m_bar.GetRange(low, high);
    m_bar.SetPos(low);
  }
  m_cancelled = false;
}

void CProgressWnd::PeekAndPump() {
  // A thread without a message loop has nothing to pump, so the call does nothing there.
  if (CMsgLoop* loop = CMsgLoop::Current()) loop->PumpPending();
}

BOOL CProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDCANCEL) {
    // Only records the wish; the window stays up until the job notices and stops. The flag holds
    // until Clear or a new Create.
    m_cancelled = true;
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
