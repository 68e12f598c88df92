/*
 * Makes the book of brokers window known to the window registry by its kind number.
 */
#include "manager/market/brokers/BrokersWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/brokers/BobWindow.h"

void RegisterBrokersWindows(CWindowRegistry& registry) {
  registry.AddKind(CBobFrame::kKind, RUNTIME_CLASS(CBobFrame), RUNTIME_CLASS(CBobView));
}
