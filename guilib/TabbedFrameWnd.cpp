/*
 * Keeps the views as children of one tab control, in the order they were added, so a view's place
 * in the list is also its tab index. OnCreateClient makes the tab control and, when the context
 * names a view class, goes on to AddView, which creates the view and has SetActiveView show it.
 * RecalcLayout gives the views one shared rectangle, so switching only changes which of them is
 * shown and enabled.
 */
#include "guilib/TabbedFrameWnd.h"

#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/View.h"

namespace {
// Tabs down the side; with it the bottom bit means the right side.
constexpr DWORD kTabsVertical = 0x0080;
}  // namespace

IMPLEMENT_DYNCREATE(CTabbedFrameWnd, CFrameWnd)

BOOL CTabbedFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent,
                                CCreateContext* context) {
  if (!m_views.empty()) return AddView(context);
  return CFrameWnd::LoadFrame(resourceId, style, parent, context);
}

BOOL CTabbedFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CTabbedFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // The empty rectangle will do: with the first pane's id, the tab control is stretched by the
  // base class's layout. TCS_FOCUSNEVER keeps a click on a tab from taking the focus.
  if (!m_tab.Create(WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_BOTTOM, CRect(), this, kTabId))
    return FALSE;
  m_tab.SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  if (context && context->m_pNewViewClass) return AddView(context);
  return TRUE;
}

int CTabbedFrameWnd::AddView(CCreateContext* context) {
  if (!context || !context->m_pNewViewClass) return 0;
  BeginWaitCursor();
  CObject* object = context->m_pNewViewClass->CreateObject();
  CWnd* view =
      object && object->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(object) : nullptr;
  if (!view) {
    delete object;
    EndWaitCursor();
    return 0;
  }
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), &m_tab, 0,
                    context)) {
    // A view deletes itself when its window goes; one that never had a window is ours.
    if (!view->GetSafeHwnd()) delete view;
    EndWaitCursor();
    return 0;
  }
  m_activeView = view;
  m_views.push_back(view);
  // The view was created with an empty rectangle, so a later one needs a layout to get its size.
  if (m_views.size() > 1) RecalcLayout();
  SetActiveView(GetViewCount() - 1);
  EndWaitCursor();
  return 1;
}

CWnd* CTabbedFrameWnd::GetView(int index) const {
  return index >= 0 && index < GetViewCount() ? m_views[static_cast<std::size_t>(index)] : nullptr;
}

void CTabbedFrameWnd::SetActiveView(int index) {
  if (index == -1 || index == m_activeIndex) return;
  CWnd* view = GetView(index);
  if (!view) return;
  // There is no previous view at first, as the index starts at -1. Disabling as well as hiding
  // keeps keyboard input out of the old view.
  if (CWnd* previous = GetView(m_activeIndex)) {
    previous->EnableWindow(FALSE);
    previous->ShowWindow(SW_HIDE);
  }
  view->EnableWindow(TRUE);
  view->ShowWindow(SW_SHOW);
  view->SetFocus();
  m_activeView = view;
  if (view->IsKindOf(RUNTIME_CLASS(CView))) CFrameWnd::SetActiveView(static_cast<CView*>(view));
  m_activeIndex = index;
  m_tab.SetCurSel(index);
}

void CTabbedFrameWnd::RecalcLayout(BOOL notify) {
  CFrameWnd::RecalcLayout(notify);
  if (!m_tab.GetSafeHwnd()) return;
  CRect area;
  m_tab.GetClientRect(&area);
  m_tab.AdjustRect(FALSE, &area);
  const DWORD style = m_tab.GetStyle();
  // The views keep 2 pixels from the row of tabs.
  if (style & kTabsVertical)
    (style & TCS_BOTTOM) ? area.right -= 2 : area.left += 2;
  else
    (style & TCS_BOTTOM) ? area.bottom -= 2 : area.top += 2;
  for (CWnd* view : m_views)
    if (view->GetSafeHwnd()) view->MoveWindow(&area);
}
