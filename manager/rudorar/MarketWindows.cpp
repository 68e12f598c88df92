#include "manager/rudorar/MarketWindows.h"

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/WindowRegistry.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/activity/AmWindow.h"
#include "manager/market/brokers/BobWindow.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/market/clock/ClockWindow.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/market/imbalance/ImbalanceWindow.h"
#include "manager/market/locate/LocateOfferDlg.h"
#include "manager/market/locate/LocateWindow.h"
#include "manager/market/mktstatus/MdxWindow.h"
#include "manager/market/news/NewsWindow.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "manager/market/tas/TasWindow.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/market/tradesum/TradeSumWindow.h"

namespace {

// The user's spread definitions; the open spreads are read again after OK.
void RunSpreadList(CGlobal& global, CWnd& mainWindow) {
  CSpreadListDlg dialog(&mainWindow);
  if (global.DoModal(&dialog, true) == IDOK) global.Cache.ReloadSpreads();
}

}  // namespace

void RegisterMarketWindows(CWindowRegistry& registry) {
  registry.AddKind(CStockWatchFrame::kKind, RUNTIME_CLASS(CStockWatchFrame),
                   RUNTIME_CLASS(CStockWatchView));
  registry.AddKind(CTasFrame::kKind, RUNTIME_CLASS(CTasFrame), RUNTIME_CLASS(CTasView));
  registry.AddKind(CNewsFrame::kKind, RUNTIME_CLASS(CNewsFrame), RUNTIME_CLASS(CNewsHeadlineView));
  registry.AddKind(COptionsChainFrame::kKind, RUNTIME_CLASS(COptionsChainFrame),
                   RUNTIME_CLASS(COptionsChainView));
  registry.AddKind(CClockFrame::kKind, RUNTIME_CLASS(CClockFrame), RUNTIME_CLASS(CClockView));
  registry.AddKind(CFunDataFrame::kKind, RUNTIME_CLASS(CFunDataFrame), RUNTIME_CLASS(CFunDataView));
  registry.AddKind(CTopTenFrame::kKind, RUNTIME_CLASS(CTopTenFrame), RUNTIME_CLASS(CTopTenView));
  registry.AddKind(CScannerFrame::kKind, RUNTIME_CLASS(CScannerFrame), RUNTIME_CLASS(CScannerView));
  registry.AddKind(CAmFrame::kKind, RUNTIME_CLASS(CAmFrame), RUNTIME_CLASS(CAmTopView));
  registry.AddKind(CImbMonFrame::kKind, RUNTIME_CLASS(CImbMonFrame), RUNTIME_CLASS(CImbMonView));
  registry.AddKind(CLocateFrame::kKind, RUNTIME_CLASS(CLocateFrame), RUNTIME_CLASS(CLocateView));
  registry.AddKind(CBobFrame::kKind, RUNTIME_CLASS(CBobFrame), RUNTIME_CLASS(CBobView));
  registry.AddKind(CTradeSumFrame::kKind, RUNTIME_CLASS(CTradeSumFrame),
                   RUNTIME_CLASS(CTradeSumView));
  registry.AddKind(CMdxFrame::kKind, RUNTIME_CLASS(CMdxFrame), RUNTIME_CLASS(CMdxView));
  // The reader's panes are its own; the view class only satisfies the template.
  registry.AddKind(CRssFeedFrame::kKind, RUNTIME_CLASS(CRssFeedFrame),
                   RUNTIME_CLASS(CRssFeedListView));
  registry.AddKind(CSeekingAlphaFrame::kKind, RUNTIME_CLASS(CSeekingAlphaFrame),
                   RUNTIME_CLASS(CSeekingAlphaListView));
  registry.AddKind(CChartFrame::kKind, RUNTIME_CLASS(CChartFrame), RUNTIME_CLASS(CChartView));
  registry.SetLocateAnswer(&CLocateOfferDlg::Open);
  registry.AddCommand(CMainFrame::kCmdSpreadList, {RunSpreadList, nullptr});
}
