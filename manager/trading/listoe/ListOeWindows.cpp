/*
 * Ties the list's kind number to its frame and view classes in the window registry.
 */
#include "manager/trading/listoe/ListOeWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeView.h"

void RegisterListOeWindows(CWindowRegistry& registry) {
  registry.AddKind(CLoeFrame::kKind, RUNTIME_CLASS(CLoeFrame), RUNTIME_CLASS(CLoeView));
}
