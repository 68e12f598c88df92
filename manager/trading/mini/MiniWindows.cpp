/*
 * Enters the mini ticket's frame and view classes in the registry under the frame's kind.
 */
#include "manager/trading/mini/MiniWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"

void RegisterMiniWindows(CWindowRegistry& registry) {
  registry.AddKind(CMiniOeFrame::kKind, RUNTIME_CLASS(CMiniOeFrame), RUNTIME_CLASS(CMiniOeView));
}
