/*
 * Ties the ladder's window kind to its frame and view classes, handed over as MFC runtime classes.
 */
#include "manager/trading/ladder/LadderWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeView.h"

void RegisterLadderWindows(CWindowRegistry& registry) {
  registry.AddKind(CDomeFrame::kKind, RUNTIME_CLASS(CDomeFrame), RUNTIME_CLASS(CDomeView));
}
