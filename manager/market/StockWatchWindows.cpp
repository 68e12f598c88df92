/*
 * Plugs the stock watch into the station at registration: the window kind pairs the frame class
 * with its view class, and the main window's spread list command gets the handler that opens the
 * spread definitions.
 */
#include "manager/market/StockWatchWindows.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowRegistry.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"

namespace {

// The user's spread definitions; the open spreads are read again after OK.
void RunSpreadListCommand(CGlobal&, CWnd& mainWindow) {
  CSpreadListDlg dialog(&mainWindow);
  // A dialog that ends with anything but OK leaves the cached spreads as they are.
  if (StationWindows().DoModal(&dialog, true) == IDOK) StationCache().ReloadSpreads();
}

}  // namespace

void RegisterStockWatchWindows(CWindowRegistry& registry) {
  registry.AddKind(CStockWatchFrame::kKind, RUNTIME_CLASS(CStockWatchFrame),
                   RUNTIME_CLASS(CStockWatchView));
  registry.AddCommand(CMainFrame::kCmdSpreadList, {RunSpreadListCommand, nullptr});
}
