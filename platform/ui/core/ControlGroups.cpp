/*
 * Finds a control's group by walking back through its parent's children to a WS_GROUP style, then
 * forward until the next one.
 */
#include "platform/ui/core/ControlGroups.h"

#include <algorithm>

#include "platform/ui/core/WindowManager.h"

std::vector<HWND> ControlGroupOf(HWND control) {
  WindowManager& wm = WindowManager::Get();
  WindowState* s = wm.Find(control);
  if (!s || !s->parent) return {control};
  const std::vector<HWND> siblings = wm.Children(s->parent);
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {control};
  auto first = at;
  // With no WS_GROUP at or before the control, the walk ends at the first sibling, which then
  // opens the group.
  while (first != siblings.begin()) {
    WindowState* fs = wm.Find(*first);
    if (fs && (fs->style & WS_GROUP)) break;
    --first;
  }
  std::vector<HWND> group{*first};
  for (auto it = first + 1; it != siblings.end(); ++it) {
    WindowState* is = wm.Find(*it);
    if (!is || (is->style & WS_GROUP)) break;
    group.push_back(*it);
  }
  return group;
}
