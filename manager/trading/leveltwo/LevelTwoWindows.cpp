/*
 * Registers the level 2 window kind with the given registry, pairing the frame's runtime class
 * with its view's.
 */
#include "manager/trading/leveltwo/LevelTwoWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"

void RegisterLevelTwoWindows(CWindowRegistry& registry) {
  registry.AddKind(CLevelTwoFrame::kKind, RUNTIME_CLASS(CLevelTwoFrame),
                   RUNTIME_CLASS(CLevelTwoView));
}
