/*
 * Ties kind 122 to runtime classes, so frame and view must stay dynamically creatable.
 */
#include "manager/market/mktstatus/MktStatusWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/mktstatus/MdxWindow.h"

void RegisterMktStatusWindows(CWindowRegistry& registry) {
  registry.AddKind(CMdxFrame::kKind, RUNTIME_CLASS(CMdxFrame), RUNTIME_CLASS(CMdxView));
}
