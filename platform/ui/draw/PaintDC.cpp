/*
 * Opens drawing contexts on windows through the current drawing host and finishes them in their
 * destructors. Without a host or a live window the constructors return early, leaving no window
 * set up. BeginPaint and EndPaint wrap CPaintDC by keeping it in a map between the two calls.
 */
#include "platform/ui/draw/PaintDC.h"

#include <map>
#include <memory>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DrawingHost.h"

CPaintDC::CPaintDC(CWnd* wnd) {
  DrawingHost* host = CurrentDrawingHost();
  HWND h = SafeHwnd(wnd);
  if (!host || !host->IsAlive(h)) return;
  const DrawingHost::PaintArea area = host->TakePaintArea(h);
  m_paintRegion = area.region;
  m_rcPaint = area.region.Bounds();
  InitWindowDC(h, area.region, false);
  // Must follow InitWindowDC, since the message carries m_hDC.
  if (area.erase)
    m_fErase = ::SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() { FinishWindowDC(); }

CClientDC::CClientDC(CWnd* wnd) {
  DrawingHost* host = CurrentDrawingHost();
  HWND h = SafeHwnd(wnd);
  if (!host || !host->IsAlive(h)) return;
  InitWindowDC(h, Region(host->ClientRect(h)), false);
}

CClientDC::~CClientDC() { FinishWindowDC(); }

CWindowDC::CWindowDC(CWnd* wnd) {
  DrawingHost* host = CurrentDrawingHost();
  HWND h = SafeHwnd(wnd);
  if (!host || !host->IsAlive(h)) return;
  CRect window = host->WindowRect(h);
  // Moved to window coordinates: a 300 by 200 window at (50, 40) gives (0, 0) to (300, 200).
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
  // Keeps the DC alive until EndPaint erases it, which finishes the paint.
  OpenPaints()[hwnd] = std::move(dc);
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return OpenPaints().erase(hwnd) ? TRUE : FALSE; }
