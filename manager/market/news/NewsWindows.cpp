/*
 * Tells the window registry which frame and view classes make up the news window's kind.
 */
#include "manager/market/news/NewsWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/news/NewsWindow.h"

void RegisterNewsWindows(CWindowRegistry& registry) {
  registry.AddKind(CNewsFrame::kKind, RUNTIME_CLASS(CNewsFrame), RUNTIME_CLASS(CNewsHeadlineView));
}
