#pragma once
// CRowDrag: a drag that stays within a report list. Either a row moved to where it is let go
// (the row it would land on marked on the way, its picture following the pointer when the window
// wants one), or a band that selects the rows it crosses. A list window starts one from its
// begin-drag (CListWindowView::OnRowDrag), hands it its mouse moves and the button's release,
// and ends it early on Escape or a right press. The window keeps the marks on its rows and moves
// the row itself.

#include <functional>
#include <memory>
#include <utility>

#include "platform/base/Types.h"
#include "platform/ui/draw/ImageList.h"

class CListCtrl;
class CWnd;

class CRowDrag {
 public:
  enum class Kind : unsigned char { kMoveRow, kBand, kNothing, kText };
  // What a drag that starts now does: with Alt held a row moves (when the window lets it, as
  // `movable` says); else, Ctrl up, "ClickDrag" 1 selects a band and any other non-zero value
  // nothing; Ctrl held or "ClickDrag" 0 drags the selection out as text.
  static Kind Choose(bool movable, int clickDrag);

  // Sets or clears the mark of the row a moved row would land on (above it, or below the last).
  using Mark = std::function<void(int item, bool on, bool below)>;

  CRowDrag(CWnd& window, CListCtrl& list, Mark mark)
      : m_window(window), m_list(list), m_mark(std::move(mark)) {}

  // A drag that starts on `item` at a client point, as Choose decides: a row move or a band
  // starts; true when the window is to drag its selection out as text instead.
  bool Begin(int item, CPoint point, bool movable, int clickDrag, bool withImage);
  void StartMove(int item, CPoint point, bool withImage);
  void StartBand(CPoint point);
  bool IsMoving() const { return m_moving; }
  bool IsBanding() const { return m_banding; }
  bool HasImage() const { return m_image != nullptr; }
  int DraggedItem() const { return m_dragItem; }

  // A mouse move at a client point: true when a drag took it.
  bool Follow(CPoint point);
  // The button let go at a client point: true when a drag took it. A moved row let go over the
  // list or its header goes to `move` with the item it goes before (the item count: the end).
  using Move = std::function<void(int dragged, int target)>;
  bool Release(CPoint point, const Move& move);
  // Escape or a right press: a moved row stays where it was, a band leaves no row selected.
  // False when no drag was under way.
  bool Cancel();

 private:
  void EndMove();

  CWnd& m_window;
  CListCtrl& m_list;
  Mark m_mark;
  bool m_moving = false;
  bool m_banding = false;
  int m_dragItem = -1;
  int m_dropItem = -1;
  int m_prevDropItem = -1;
  CPoint m_bandStart;
  std::unique_ptr<CImageList> m_image;
};
