#pragma once
// A check list box whose items the user reorders by dragging, with an insertion mark between
// items while dragging; an item keeps its text, data and check when it moves.

#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/DragListBox.h"

class CDragCheckListBox : public TDragList<CCheckListBox> {
  DECLARE_DYNAMIC(CDragCheckListBox)

 protected:
  void MoveItem(int from, int to) override;
};
