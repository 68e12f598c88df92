/*
 * Registers the level 1 order ticket under its window kind, pairing the frame class with its
 * default view.
 */
#include "manager/trading/ticket/TicketWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"

void RegisterTicketWindows(CWindowRegistry& registry) {
  registry.AddKind(CLevelOneFrame::kKind, RUNTIME_CLASS(CLevelOneFrame),
                   RUNTIME_CLASS(CLevelOneView));
}
