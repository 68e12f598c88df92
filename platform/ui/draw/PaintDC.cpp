#include "platform/ui/draw/PaintDC.h"

#include <map>
#include <memory>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) {
  WindowManager& wm = WindowManager::Get();
  HWND h = SafeHwnd(wnd);
  WindowState* s = wm.Find(h);
  if (!s) return;
  Region area = s->invalid;
  const bool erase = s->erasePending;
  s->invalid.Clear();
  s->erasePending = false;
  m_paintRegion = area;
  m_rcPaint = area.Bounds();
  InitWindowDC(h, area, false);
  if (erase)
    m_fErase = ::SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() { FinishWindowDC(); }

CClientDC::CClientDC(CWnd* wnd) {
  HWND h = SafeHwnd(wnd);
  if (!WindowManager::Get().IsAlive(h)) return;
  InitWindowDC(h, Region(WindowManager::Get().GetClientRect(h)), false);
}

CClientDC::~CClientDC() { FinishWindowDC(); }

CWindowDC::CWindowDC(CWnd* wnd) {
  WindowManager& wm = WindowManager::Get();
  HWND h = SafeHwnd(wnd);
  if (!wm.IsAlive(h)) return;
  CRect window = wm.GetWindowRect(h);
  InitWindowDC(h, Region(CRect(CPoint(0, 0), window.Size())), true);
}

CWindowDC::~CWindowDC() { FinishWindowDC(); }

namespace {

std::map<HWND, std::unique_ptr<CPaintDC>>& OpenPaints() {
  static std::map<HWND, std::unique_ptr<CPaintDC>> paints;
  return paints;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd || !ps) return nullptr;
  auto dc = std::make_unique<CPaintDC>(wnd);
  ps->hdc = dc->GetSafeHdc();
  ps->fErase = dc->m_fErase;
  ps->rcPaint = dc->m_rcPaint;
  OpenPaints()[hwnd] = std::move(dc);
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return OpenPaints().erase(hwnd) ? TRUE : FALSE; }
