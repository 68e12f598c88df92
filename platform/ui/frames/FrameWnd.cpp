/*
 * Runs a frame window from loading to self-deletion. LoadFrame passes the creation context through
 * Create to OnCreate, which builds the view inside the frame, and InitialUpdateFrame later picks
 * the active view, updates and shows it. From then on m_pViewActive steers command routing, focus
 * and the caption. Handlers that call out to views, documents or the application may find the
 * frame destroyed on return, so they hold a CWndGuard and test it before going on.
 */
#include "platform/ui/frames/FrameWnd.h"

#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/View.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

bool IsKeyMessage(UINT msg) { return msg >= WM_KEYFIRST && msg <= WM_KEYLAST; }

// The system commands' enable rules by the window's placement.
bool SystemCommandEnabled(const CWnd& frame, UINT id) {
  const DWORD style = frame.GetStyle();
  const bool minimized = frame.IsIconic();
  const bool maximized = frame.IsZoomed();
  // Windows uses the low four bits of a system command internally, so they are masked off: 0xF012
  // is still SC_MOVE, 0xF010.
  switch (id & 0xFFF0) {
    case SC_RESTORE:
      return minimized || maximized;
    case SC_MOVE:
      return !minimized && !maximized;
    case SC_SIZE:
      return !minimized && !maximized && (style & WS_THICKFRAME);
    case SC_MINIMIZE:
      return !minimized && (style & WS_MINIMIZEBOX);
    case SC_MAXIMIZE:
      return !maximized && (style & WS_MAXIMIZEBOX);
    default:
      return true;
  }
}

}  // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_hMenuDefault) DestroyMenu(m_hMenuDefault);
  // PostNcDestroy reports this too, but it does not run for a frame that never had a window.
  if (CWinApp* app = GetApp()) app->OnFrameGone(this);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass || !*cs.lpszClass) cs.lpszClass = kFrameClassName;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  const auto pack = GetResourceModule();
  m_strTitle = pack->GetDocString(resourceId, 0);
  m_hMenuDefault = ::LoadMenu(resourceId);
  // The template's icon comes with the frame's class and is the window's small and large icon.
  const CString frameClass = FrameClassForTemplate(resourceId);
  // A failed creation can delete this object, so after Create no member is read until the guard
  // has been checked.
  CWndGuard guard(this);
  if (!Create(frameClass, m_strTitle, style, kRectDefault, parent, m_hMenuDefault, 0, context))
    return FALSE;
  if (!guard.IsAlive()) return FALSE;
  if (HICON big = reinterpret_cast<HICON>(GetClassLongPtr(m_hWnd, GCLP_HICON))) SetIcon(big, TRUE);
  if (HICON small = reinterpret_cast<HICON>(GetClassLongPtr(m_hWnd, GCLP_HICONSM)))
    SetIcon(small, FALSE);
  // With a context, the caller still has a document to load and runs InitialUpdateFrame
  // afterwards. Without one nobody else would send the initial update, so it goes out here.
  if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const CRect& rect,
                       CWnd* parent, HMENU menu, DWORD exStyle, CCreateContext* context) {
  m_strTitle = title ? title : "";
  // CW_USEDEFAULT is a marker and not a coordinate, so a width computed from it would be
  // meaningless; position and size are both left to the system.
  const bool placeByDefault = rect.left == CW_USEDEFAULT;
  return CreateEx(exStyle, className, title, style, rect.left, rect.top,
                  placeByDefault ? CW_USEDEFAULT : rect.Width(),
                  placeByDefault ? CW_USEDEFAULT : rect.Height(), SafeHwnd(parent),
                  reinterpret_cast<UINT_PTR>(menu), context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  return OnCreateHelper(cs, cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr);
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The client view has to exist before RecalcLayout, which gives it its place. A result of -1
  // cancels the creation of the frame.
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context, IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  // The cast rejects a class that does not make a window; the object it made is then deleted here.
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  CWndGuard guard(view);
  // The empty rectangle is enough, because the layout that follows in OnCreateHelper sizes the
  // pane. IDW_PANE_FIRST as id is what lets RecalcLayout and InitialUpdateFrame find the view.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id,
                    context)) {
    // A view whose window never existed has not deleted itself.
    if (guard.ObjectAlive() && !view->GetSafeHwnd()) delete view;
    return nullptr;
  }
  return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CWndGuard guard(this);
  if (!m_pViewActive) {
    if (CWnd* pane = GetDescendantWindow(IDW_PANE_FIRST, TRUE)) {
      // Notification is held back here, since the view is told of its activation below, once it
      // has been updated and the frame is shown.
      if (pane->IsKindOf(RUNTIME_CLASS(CView))) SetActiveView(static_cast<CView*>(pane), FALSE);
    }
  }
  if (makeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (!guard.IsAlive()) return;
    ActivateFrame(-1);
    if (!guard.IsAlive()) return;
    if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
  }
  // Without a document the frame falls back to its own title.
  if (guard.IsAlive()) OnUpdateFrameTitle(doc != nullptr);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  // -1 means show the frame as it is, except that a minimized one is restored.
  if (cmdShow == -1) cmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(cmdShow);
  if (IsWindowVisible() && !IsIconic()) BringWindowToTop();
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  // Stored before either view is notified, so a handler that asks for the active view or document
  // already gets the new one.
  m_pViewActive = view;
  if (notify && old) {
    CWndGuard guard(old);
    old->OnActivateView(FALSE, view, old);
  }
  if (notify && view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

// The bars take their edges first and the pane with id IDW_PANE_FIRST gets what is left.
void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(0, 0xFFFF, IDW_PANE_FIRST); }

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
  UINT id = static_cast<UINT>(header->idFrom);
  // With this flag idFrom holds a window handle, and the command id has to be read from that
  // control.
  if (info->uFlags & TTF_IDISHWND)
    id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  if (id == 0) return FALSE;
  const CString full = LoadResText(id);
  const int newline = full.Find('\n');
  // The tip is the part after the newline: "Open a file\nOpen" shows "Open". A text with no
  // newline yields an empty tip.
  const CString tip = newline >= 0 ? full.Mid(newline + 1) : CString();
  CopyTextOut(tip, info->szText, sizeof(info->szText));
  info->lpszText = nullptr;
  if (result) *result = 0;
  return TRUE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  // The document's title is used only if the caller asks for it, the frame has FWS_ADDTOTITLE and
  // the active view has a document.
  if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) {
    UpdateFrameTitleForDocument(doc->GetTitle());
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

void CFrameWnd::UpdateFrameTitleForDocument(const char* docName) {
  // The document's title is the caption; without a document the frame's own title is.
  CString title = docName ? CString(docName) : m_strTitle;
  CString current;
  GetWindowText(current);
  // An unchanged caption is not set again, which spares a needless repaint.
  if (current != title) SetWindowText(title);
}

void CFrameWnd::UpdateMenuPopup(CMenu* popup) {
  if (!popup) return;
  const int count = popup->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT id = popup->GetMenuItemID(i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and submenus
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(count);
    state.m_nID = id;
    // Ids from 0xF000 up are system commands. Their state depends on the window's placement, so
    // they skip the handler lookup that DoUpdate performs for the rest.
    if (id >= 0xF000) {
      state.Enable(SystemCommandEnabled(*this, id));
    } else {
      state.DoUpdate(this, m_bAutoMenuEnable);
    }
  }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  // The order sets precedence: the active view can override a command of the frame, and the frame
  // one of the application.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = GetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (CWnd::PreTranslateMessage(msg)) return TRUE;
  // Accelerators come after the base class, so a key consumed there never becomes a command.
  if (msg && IsKeyMessage(msg->message) && m_hAccelTable) {
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
  }
  return FALSE;
}

void CFrameWnd::OnDestroy() {
  // WM_DESTROY reaches the frame before its children, so the pointer is dropped while the view
  // still exists and later handlers cannot follow it to a dead one.
  m_pViewActive = nullptr;
  Default();
}

void CFrameWnd::PostNcDestroy() {
  if (CWinApp* app = GetApp()) app->OnFrameGone(this);
  // The object goes with its window, so frames must be allocated with new, and code that destroys
  // one needs a CWndGuard to learn whether it still exists.
  DeleteWhenUnwound();
}

void CFrameWnd::OnClose() {
  CWndGuard guard(this);
  CDocument* doc = GetActiveDocument();
  // The document can refuse, and then nothing has been changed yet.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = GetApp();
  if (app && app->m_pMainWnd == this) {
    // Closing the main frame closes every document (and so every other frame) first.
    app->CloseAllDocuments(FALSE);
    // If the main frame showed one of those documents, it has been destroyed along with it.
    if (!guard.IsAlive()) return;
  }
  if (doc && guard.IsAlive()) doc->PreCloseFrame(this);
  if (guard.IsAlive()) DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized frame has no useful client area, and laying out in it would squash the panes.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive && m_pViewActive->GetSafeHwnd()) {
    m_pViewActive->SetFocus();
  } else {
    CWnd::OnSetFocus(oldWnd);
  }
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE && !minimized && m_pViewActive && m_pViewActive->GetSafeHwnd()) {
    CWnd* focus = CWnd::GetFocus();
    // Focus that is already on the frame or inside it stays put; only focus from elsewhere is
    // moved to the active view.
    if (!focus || (focus != this && !IsChild(focus))) m_pViewActive->SetFocus();
  }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL) { UpdateMenuPopup(popup); }

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const UINT flags = m_idleFlags;
  // Cleared before the work starts, so a request raised during the updates is kept for the next
  // idle pass.
  m_idleFlags = 0;
  if (flags & kIdleTitle) OnUpdateFrameTitle(TRUE);
  if (flags & kIdleLayout) RecalcLayout();
  return 0;
}

// The window core knows windows only as CWnd: finding a frame belongs here.
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent()) {
    if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
    // A window without WS_CHILD ends the search, because the parent of a popup is its owner: a
    // control in a popup dialog does not get the frame that owns the dialog.
    if (!(p->GetStyle() & WS_CHILD)) break;
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  // Only the topmost window counts, so the result is null when that is not a frame, even if a
  // frame lies in between.
  CWnd* top = GetTopLevelParent();
  return top && top->IsFrameWnd() ? static_cast<CFrameWnd*>(top) : nullptr;
}
