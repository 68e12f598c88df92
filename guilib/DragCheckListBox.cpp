/*
 * Carries an item's check to its new index after the move.
 */
#include "guilib/DragCheckListBox.h"

IMPLEMENT_DYNAMIC(CDragCheckListBox, CCheckListBox)

void CDragCheckListBox::MoveItem(int from, int to) {
  const int check = GetCheck(from);
  TDragList<CCheckListBox>::MoveItem(from, to);
  SetCheck(to, check);
}
