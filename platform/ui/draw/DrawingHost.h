#pragma once
// What drawing needs of the windows it draws on, and where a window's drawing goes when its DC
// is done. The window manager installs the host when it is made, so drawing knows windows only
// through this. Before then no window exists: there is nothing to draw on, and no host.

#include <memory>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/Region.h"

class DisplayList;

class DrawingHost {
 public:
  // What a paint is to cover, and whether the background is to be erased first.
  struct PaintArea {
    Region region;
    bool erase = false;
  };

  virtual ~DrawingHost() = default;

  virtual bool IsAlive(HWND h) const = 0;
  virtual CRect ClientRect(HWND h) const = 0;  // origin 0,0
  virtual CRect WindowRect(HWND h) const = 0;  // on the screen
  // A child window's parent, with the child's rectangle in the parent's client coordinates;
  // null for a top-level window.
  virtual HWND ParentOf(HWND h, CRect* rectInParent) const = 0;
  // Takes the window's invalid area for a paint: the window is valid afterwards.
  virtual PaintArea TakePaintArea(HWND h) = 0;
  // A finished window DC: a paint (non-empty `paintRegion`) repaints its area; other drawing
  // lies on top of what is there. `frame` drawing is the non-client area's.
  virtual void StoreDrawing(HWND h, std::shared_ptr<DisplayList> record, const Region& paintRegion,
                            bool frame) = 0;
  // The primary screen's size, which a window DC reports as its own.
  virtual CSize PrimaryScreenSize() const = 0;
  // The drag image moved, or was shown or hidden.
  virtual void DragImageMoved(CPoint screen, bool visible) = 0;
};

// The installed host; null before the window manager exists.
DrawingHost* CurrentDrawingHost();
void InstallDrawingHost(DrawingHost* host);
