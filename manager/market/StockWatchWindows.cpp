#include "manager/market/StockWatchWindows.h"

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/WindowRegistry.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"

namespace {

// The user's spread definitions; the open spreads are read again after OK.
void RunSpreadListCommand(CGlobal& global, CWnd& mainWindow) {
  CSpreadListDlg dialog(&mainWindow);
  if (global.DoModal(&dialog, true) == IDOK) global.Cache.ReloadSpreads();
}

}  // namespace

void RegisterStockWatchWindows(CWindowRegistry& registry) {
  registry.AddKind(CStockWatchFrame::kKind, RUNTIME_CLASS(CStockWatchFrame),
                   RUNTIME_CLASS(CStockWatchView));
  registry.AddCommand(CMainFrame::kCmdSpreadList, {RunSpreadListCommand, nullptr});
}
