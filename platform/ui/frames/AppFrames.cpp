// The application's side that knows frames, documents and their templates: its lifetime (it
// owns the templates), the idle command updates of its frames, message boxes and the printer
// setup. The message loop, input filtering and the profile are the window core's
// (core/WinApp.cpp).

#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/PrintDialog.h"

namespace {
// The application object constructed last; its destructor clears this only if no later one has
// taken its place.
CWinApp* g_app = nullptr;
}

CWinApp* GetApp() { return g_app; }
CWnd* GetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const char* appName) : m_strAppName(appName ? appName : "") {
  g_app = this;
  // Without a current message loop the object is still usable through GetApp, but is not attached
  // here.
  if (CMsgLoop::Current()) AttachToLoop();
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
  WindowManager& wm = WindowManager::Get();
  // The window manager and the loop can outlive this object, so their hooks are cleared before it
  // goes.
  wm.SetPreTranslate(nullptr);
  wm.SetIdle(nullptr);
  if (CMsgLoop* loop = CMsgLoop::Current()) loop->SetIdleFilter(nullptr);
}

BOOL CWinApp::OnIdle(long count) {
  // The updates run once per idle period, on the first call (count 0); FALSE says no more idle
  // work is wanted.
  if (count > 0) return FALSE;
  for (CFrameWnd* frame : GetFrames()) {
    // The frame's own handler may destroy it, so the guard is asked before its descendants are
    // sent the same message.
    CWndGuard guard(frame);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    if (guard.IsAlive()) frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  return FALSE;
}

int CWinApp::DoMessageBox(const char* text, UINT style, UINT) {
  // A plain box (style 0) becomes OK with the warning icon.
  if ((style & MB_ICONMASK) == 0) style |= MB_ICONWARNING;
  // The application name serves as caption, with the title resource standing in when the name is
  // empty.
  CString caption = m_strAppName.IsEmpty() ? LoadResText(IDS_APP_TITLE) : m_strAppName;
  return XMessageBox(SafeHwnd(m_pMainWnd), text, caption, style, nullptr);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  // The list takes ownership of the template, so the caller must not delete it; null is ignored.
  if (docTemplate) m_templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::FindTemplate(UINT resourceId) const {
  for (const auto& t : m_templates) {
    if (t->GetResourceId() == resourceId) return t.get();
  }
  return nullptr;
}

void CWinApp::OnFileNew() {
  // The template added first is the one used for new documents, so the order of AddDocTemplate
  // calls matters.
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE, PD_ALLPAGES, m_pMainWnd);
  // Cancelling the dialog leaves the default printer as it was.
  if (dialog.DoModal() == IDOK) GetPrintService().SetDefaultPrinter(dialog.GetDeviceName());
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (const auto& t : m_templates) t->CloseAllDocuments(endSession);
}

std::vector<CFrameWnd*> CWinApp::GetFrames() const {
  std::vector<CFrameWnd*> frames;
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    // Handles without a permanent CWnd are skipped, and the IsFrameWnd test is what makes the
    // static_cast below valid.
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (wnd && wnd->IsFrameWnd()) frames.push_back(static_cast<CFrameWnd*>(wnd));
  }
  return frames;
}

void CWinApp::OnFrameGone(CFrameWnd* frame) {
  // Only the main frame's going ends the program; the pointer is cleared first so GetMainWnd stops
  // returning it.
  if (frame && m_pMainWnd == frame) {
    m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
}
