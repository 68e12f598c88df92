/*
 * Ties the window kind's number to its frame and view classes, so the registry can create the
 * window.
 */
#include "manager/trading/carded/CardedWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/carded/CardedTeFrame.h"
#include "manager/trading/carded/CardedTeView.h"

void RegisterCardedWindows(CWindowRegistry& registry) {
  registry.AddKind(CCardedTeFrame::kKind, RUNTIME_CLASS(CCardedTeFrame),
                   RUNTIME_CLASS(CCardedTeView));
}
