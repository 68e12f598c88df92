// The members of drawing that take a window: window DCs, painting a window's invalid area, a
// parent's background behind a themed control and drag images locked to a window. Declared with
// the drawing they belong to; defined here, where windows are known.

#include <map>
#include <memory>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DrawingHost.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

CPaintDC::CPaintDC(CWnd* wnd) {
  DrawingHost* host = CurrentDrawingHost();
  HWND h = SafeHwnd(wnd);
  if (!host || !host->IsAlive(h)) return;
  const DrawingHost::PaintArea area = host->TakePaintArea(h);
  m_paintRegion = area.region;
  m_rcPaint = area.region.Bounds();
  InitWindowDC(h, area.region, false);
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
  InitWindowDC(h, Region(CRect(CPoint(0, 0), window.Size())), true);
}

CWindowDC::~CWindowDC() { FinishWindowDC(); }

namespace {

std::map<HWND, std::unique_ptr<CPaintDC>>& OpenPaintsByWindow() {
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
  OpenPaintsByWindow()[hwnd] = std::move(dc);
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) {
  return OpenPaintsByWindow().erase(hwnd) ? TRUE : FALSE;
}

BOOL DrawThemeParentBackground(HWND hwnd, HDC hdc, const CRect* rect) {
  DrawingHost* host = CurrentDrawingHost();
  CRect placement;
  HWND parent = host ? host->ParentOf(hwnd, &placement) : nullptr;
  CDC* dc = CDC::FromHandle(hdc);
  if (!parent || !dc) return FALSE;
  // The parent paints with its own origin: shift the DC so its client area lines up.
  CPoint offset(-placement.left, -placement.top);
  dc->SaveDC();
  if (rect) dc->IntersectClipRect(*rect);
  dc->OffsetViewportOrg(offset.x, offset.y);
  ::SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  dc->RestoreDC(-1);
  return TRUE;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint pt) {
  return ImageList_DragEnter(SafeHwnd(lock), pt.x, pt.y);
}
BOOL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(SafeHwnd(lock)); }
