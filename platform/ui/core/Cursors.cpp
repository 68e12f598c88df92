/*
 * Holds a single cursor record, reached through State(), and hands out cursor handles from the GDI
 * table. Shape changes, the wait cursor's included, pass through SetCursor, which tells the model
 * observers only when the handle differs. SetCursorPos confines positions, and ClipCursor calls it
 * to bring the cursor inside a new clip.
 */
#include "platform/ui/core/Cursors.h"

#include <algorithm>
#include <map>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

struct CursorState {
  HCURSOR shape = nullptr;
  HCURSOR beforeWait = nullptr;
  CPoint pos{100, 100};
  CRect clip;
  bool clipped = false;
  int waitDepth = 0;
};

CursorState& State() {
  static CursorState state;
  return state;
}

}  // namespace

HCURSOR LoadStandardCursor(UINT id) {
  static std::map<UINT, HCURSOR> cursors;
  auto it = cursors.find(id);
  if (it != cursors.end()) return it->second;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Icon;
  o->cursor = true;
  o->standard = true;
  o->stock = true;
  o->resourceId = id;
  o->size = CSize(32, 32);
  HCURSOR h = reinterpret_cast<HCURSOR>(AddGdiObject(std::move(o)));
  cursors[id] = h;
  return h;
}

// Each call adds a new GDI object, whereas LoadStandardCursor caches its handle by id.
HCURSOR LoadResCursor(UINT id) {
  const ImageResource* image = GetResourceModule()->FindImage(ImageKind::Cursor, id);
  if (!image) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Icon;
  o->cursor = true;
  o->resourceId = id;
  o->size = image->size;
  return reinterpret_cast<HCURSOR>(AddGdiObject(std::move(o)));
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = State();
  HCURSOR old = s.shape;
  if (cursor != old) {
    // Stored before the observers run, so one that calls GetCursor sees the new shape.
    s.shape = cursor;
    WindowManager::Get().Notify([cursor](ModelObserver& o) { o.OnCursorChanged(cursor); });
  }
  return old;
}

HCURSOR GetCursor() { return State().shape; }

bool DescribeCursor(HCURSOR cursor, bool* standard, UINT* id) {
  GdiObject* o = FindGdi(cursor, GdiKind::Icon);
  if (!o || !o->cursor) return false;
  if (standard) *standard = o->standard;
  if (id) *id = o->resourceId;
  return true;
}

BOOL GetCursorPos(CPoint* pt) {
  if (!pt) return FALSE;
  *pt = State().pos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  CursorState& s = State();
  // The cursor stays inside its clip, and on a screen: off every screen it goes to the edge of
  // the nearest one.
  CRect bounds = s.clipped ? s.clip : CRect();
  if (!s.clipped) {
    MONITORINFO info;
    if (GetMonitorInfo(MonitorFromPoint(CPoint(x, y), MONITOR_DEFAULTTONEAREST), &info))
      bounds = info.rcMonitor;
  }
  // An empty rectangle would give std::clamp an upper bound below its lower one. The right and
  // bottom edges are exclusive: with a range of 0 to 100, x = 100 becomes 99.
  if (!bounds.IsRectEmpty()) {
    x = std::clamp(x, bounds.left, bounds.right - 1);
    y = std::clamp(y, bounds.top, bounds.bottom - 1);
  }
  s.pos = CPoint(x, y);
  return TRUE;
}

BOOL ClipCursor(const CRect* rect) {
  CursorState& s = State();
  s.clipped = rect != nullptr;
  if (rect) {
    s.clip = *rect;
    SetCursorPos(s.pos.x, s.pos.y);
  }
  return TRUE;
}

BOOL GetClipCursor(CRect* rect) {
  if (!rect) return FALSE;
  *rect = State().clipped ? State().clip : GetVirtualScreenRect();
  return TRUE;
}

void PushWaitCursor() {
  CursorState& s = State();
  // Only the outermost push saves the shape; a nested one would save the wait cursor itself. Push,
  // push, pop, pop gives depths 1, 2, 1, 0, and the saved shape returns at the last pop.
  if (s.waitDepth++ == 0) s.beforeWait = s.shape;
  SetCursor(LoadStandardCursor(IDC_WAIT));
}

void PopWaitCursor() {
  CursorState& s = State();
  if (s.waitDepth == 0) return;
  if (--s.waitDepth == 0) SetCursor(s.beforeWait ? s.beforeWait : LoadStandardCursor(IDC_ARROW));
}

void ReapplyWaitCursor() {
  // Puts the wait shape back if something else set a cursor while the depth was above 0.
  if (State().waitDepth > 0) SetCursor(LoadStandardCursor(IDC_WAIT));
}

int WaitCursorDepth() { return State().waitDepth; }
