/*
 * Docks bars along the edges of a frame and connects them to it. RepositionBars sends
 * WM_SIZEPARENT to the bars one after another with one shared layout; each visible CControlBar
 * places itself in the remaining rectangle and shrinks it for the next, and the left-over child
 * gets what is still free. The order of sending therefore decides which bar gets the corners. Idle
 * updates, commands and notifications go from a bar to its docking frame.
 */
#include "platform/ui/bars/ControlBar.h"

#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/ui/bars/StatusBar.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr int kBorder = 2;
}  // namespace

void CControlBar::SetBarStyle(DWORD style) {
  if (m_dwStyle == style) return;
  m_dwStyle = style;
  Invalidate();
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

// Looks only at the bar's own style, so a shown bar inside a hidden frame still counts as visible.
BOOL CControlBar::IsVisible() const { return (GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }

CFrameWnd* CControlBar::GetDockingFrame() const {
  CWnd* owner = GetOwner();
  // A frame that owns the bar wins over the parent chain, so a bar placed inside some other window
  // still finds its frame.
  if (owner && owner->IsFrameWnd()) return static_cast<CFrameWnd*>(owner);
  return GetParentFrame();
}

CRect CControlBar::BorderInsets() const {
  // The rectangle holds four widths, not an area: with only CBRS_BORDER_TOP set it is (0, 2, 0,
  // 0).
  return CRect((m_dwStyle & CBRS_BORDER_LEFT) ? kBorder : 0,
               (m_dwStyle & CBRS_BORDER_TOP) ? kBorder : 0,
               (m_dwStyle & CBRS_BORDER_RIGHT) ? kBorder : 0,
               (m_dwStyle & CBRS_BORDER_BOTTOM) ? kBorder : 0);
}

// With a default size of 100 by 20, only a top border and no extra margins, the result is 100 by
// 22, or 32767 by 22 when stretched horizontally. OnSizeParent cuts such a length down to the room
// that is left.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  const CRect borders = BorderInsets();
  CSize size(m_sizeDefault.cx + borders.left + borders.right + m_cxLeftBorder + m_cxRightBorder,
             m_sizeDefault.cy + borders.top + borders.bottom + m_cyTopBorder + m_cyBottomBorder);
  // A stretched bar runs the whole length of its edge.
  if (stretch && horz) size.cx = 32767;
  if (stretch && !horz) size.cy = 32767;
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZ) ? TRUE : FALSE);
}

// In a remaining area of 800 by 600, a stretched top bar 22 high is placed at (0, 0, 800, 22) and
// the next bar starts at 22. A hidden bar returns early and takes no room.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<SizeParentLayout*>(lParam);
  if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  // A bar without an alignment is treated as a top bar, here and in the last branch below.
  const bool horz = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 || align == 0;
  const CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                         ? CalcDynamicLayout(-1, (layout->stretch ? LM_STRETCH : 0) |
                                                     (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK))
                         : CalcFixedLayout(layout->stretch, horz ? TRUE : FALSE);
  CRect r = layout->rect;
  if (align & CBRS_ALIGN_BOTTOM) {
    // The limit keeps the rectangle from turning inside out: with 10 rows left, a bar 22 high gets
    // 10 and leaves nothing. The other edges do the same.
    r.top = std::max(r.top, r.bottom - size.cy);
    layout->rect.bottom = r.top;
  } else if (align & CBRS_ALIGN_LEFT) {
    r.right = std::min(r.right, r.left + size.cx);
    layout->rect.left = r.right;
  } else if (align & CBRS_ALIGN_RIGHT) {
    r.left = std::max(r.left, r.right - size.cx);
    layout->rect.right = r.left;
  } else {
    r.bottom = std::min(r.bottom, r.top + size.cy);
    layout->rect.top = r.bottom;
  }
  // Shortens only the bar, not the strip already taken from the layout: a bar 300 wide in an 800
  // wide frame still uses up the whole row.
  if (horz && size.cx < r.Width()) r.right = r.left + size.cx;
  if (!horz && size.cy < r.Height()) r.bottom = r.top + size.cy;
  // Keeping the z-order matters because RepositionBars visits the bars of a group in that order.
  SetWindowPos(static_cast<HWND>(nullptr), r.left, r.top, r.Width(), r.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CFrameWnd* target = GetDockingFrame();
  // A nonzero wParam only passes on the frame's own m_bAutoMenuEnable setting; zero always passes
  // FALSE.
  if (target) OnUpdateCmdUI(target, wParam ? target->m_bAutoMenuEnable : FALSE);
  return 0;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  // The control that sent the command may handle it first. Commands without a control window skip
  // this step.
  if (control && control != m_hWnd && ReflectLastMsg(control)) return TRUE;
  // Commands of the bar's controls are the frame's (and so the view's) to handle.
  CWnd* owner = GetDockingFrame();
  if (!owner) owner = GetOwner();
  // Sending to the bar itself would come straight back here without end.
  if (owner && owner != this) {
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->hwndFrom && nm->hwndFrom != m_hWnd && ReflectLastMsg(nm->hwndFrom, result))
    return TRUE;
  // The bar's own handlers come before the frame here, while OnCommand asks the frame before the
  // base class.
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  CWnd* owner = GetDockingFrame();
  if (!owner || owner == this) return FALSE;
  const LRESULT answer = owner->SendMessage(WM_NOTIFY, wParam, lParam);
  if (result) *result = answer;
  return TRUE;
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc) {
  if (!dc) return FALSE;
  CRect client;
  GetClientRect(&client);
  // Fills everything first, since the edge lines are drawn over it. Only the outer pixel of a top
  // or bottom border is shaded; left and right borders just reserve space.
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  const CRect borders = BorderInsets();
  if (borders.top) dc->FillSolidRect(CRect(0, 0, client.right, 1), GetSysColor(COLOR_BTNSHADOW));
  if (borders.bottom)
    dc->FillSolidRect(CRect(0, client.bottom - 1, client.right, client.bottom),
                      GetSysColor(COLOR_BTNSHADOW));
  return TRUE;
}

// --- A frame's bars ---
// The frame places its bars; what kind of bar each is, only the bars know.

void CFrameWnd::RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver) {
  SizeParentLayout layout;
  GetClientRect(&layout.rect);
  CWnd* leftOver = nullptr;
  // The status bar keeps the bottom edge; other bars along the top and bottom span the frame;
  // bars at the sides fit between them.
  std::vector<HWND> status, first, sides;
  // Sorting the children into groups before sending makes the order of the groups independent of
  // the z-order.
  for (CWnd* child = GetTopWindow(); child; child = child->GetNextWindow()) {
    const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
    // Tested first, so this child is never treated as a bar even if its id lies in the bar range.
    if (id == idLeftOver) {
      leftOver = child;
    } else if (id >= idFirst && id <= idLast) {
      // A window without a permanent object gives null here; it joins the first group and still
      // receives the message.
      CWnd* wnd = CWnd::FromHandlePermanent(child->GetSafeHwnd());
      const bool side =
          wnd && wnd->IsKindOf(RUNTIME_CLASS(CControlBar)) &&
          (static_cast<CControlBar*>(wnd)->GetBarStyle() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
      const bool statusBar = wnd && wnd->IsKindOf(RUNTIME_CLASS(CStatusBar));
      (statusBar ? status : side ? sides : first).push_back(child->GetSafeHwnd());
    }
  }
  for (const auto* group : {&status, &first, &sides}) {
    for (HWND h : *group) ::SendMessage(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  // Must come last, because the free rectangle is final only after every bar has taken its share.
  if (leftOver) leftOver->MoveWindow(layout.rect);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->GetSafeHwnd()) return;
  // Comes before the layout, which skips hidden bars. SW_SHOWNA shows the bar without activating
  // it.
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  if (delay) {
    DelayRecalcLayout();
  } else {
    RecalcLayout();
  }
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  CWnd* wnd = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)));
  // A child with this id that is not a control bar gives null, so the cast is made only after the
  // type check.
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(wnd)
                                                          : nullptr;
}
