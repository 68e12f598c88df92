/*
 * Ties the options order entry's window kind to its frame and view runtime classes in the
 * registry.
 */
#include "manager/trading/optoe/OptOeWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"

void RegisterOptOeWindows(CWindowRegistry& registry) {
  registry.AddKind(COptionsOeFrame::kKind, RUNTIME_CLASS(COptionsOeFrame),
                   RUNTIME_CLASS(COptionsOeView));
}
