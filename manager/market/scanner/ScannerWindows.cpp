/*
 * Adds the scanner's frame and view runtime classes to the registry under one window kind.
 */
#include "manager/market/scanner/ScannerWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/scanner/ScannerWindow.h"

void RegisterScannerWindows(CWindowRegistry& registry) {
  registry.AddKind(CScannerFrame::kKind, RUNTIME_CLASS(CScannerFrame), RUNTIME_CLASS(CScannerView));
}
