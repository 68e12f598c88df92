// The main window's account list with 500 accounts: one refresh as the update timer runs it
// after the recalculation cycle (the rows re-filtered, the status texts, a re-sort by a figure)
// and one full repaint of the 40 rows on screen, with all 48 columns wide enough to draw.
// Goals: each under 5 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/AcctMsgs.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

// A main window in a folder of its own, listing `accounts` accounts with figures.
struct MainList {
  explicit MainList(int accounts) {
    CAcctRplyMsg reply;
    reply.LastAcct = "more";
    for (int i = 0; i < accounts; ++i) {
      auto item = std::make_unique<CAcctItem>();
      item->Acct.Format("ACCT%04d", i);
      item->GroupId.Format("DESK-%d", i % 7);
      item->Description.Format("Account number %d", i);
      reply.Accts.push_back(std::move(item));
    }
    CString last;
    global.Cache.Positions().ApplyAccountReply(reply, last);
    int i = 0;
    for (const auto& [name, row] : global.Cache.Positions().GetAccountHolders()) {
      row->Real = (i * 7919 % 20000) - 10000.5;
      row->Unrealized = (i * 104729 % 9000) - 4500.25;
      row->TotalPnl = row->Real + row->Unrealized;
      row->LongValue = i * 1234.5;
      row->ShortValue = i * 321.25;
      row->GrossValue = row->LongValue + row->ShortValue;
      row->SharesBot = i * 100;
      row->SharesSld = i * 90;
      ++i;
    }
    main.OpenDocumentFile(nullptr);
    frame = global.GetMainWindow();
    // Forty rows on screen below the bars and the header.
    frame->MoveWindow(CRect(0, 0, 1900, 760));
    view = frame->GetMainList();
    for (int column = 0; column < CZevIdavView::kDataColumns; ++column) {
      view->GetListCtrl().SetColumnWidth(column, 60);
    }
    view->Rebuild();
    screen.Paint();
  }
  ~MainList() { frame->DestroyWindow(); }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate main{CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CMainFrame),
                         RUNTIME_CLASS(CZevIdavView)};
  CMainFrame* frame = nullptr;
  CZevIdavView* view = nullptr;
};

void BM_MainListRefresh500Accounts(benchmark::State& state) {
  MainList list(500);
  int column = 6;
  for (auto _ : state) {
    list.view->RefilterRows();
    list.view->UpdateStatusTexts();
    list.view->SortRows(column, true);
    column = column == 6 ? 18 : 6;
  }
  state.counters["rows"] = list.view->GetListCtrl().GetItemCount();
}
BENCHMARK(BM_MainListRefresh500Accounts)->Unit(benchmark::kMillisecond);

void BM_MainListRepaint40Rows(benchmark::State& state) {
  MainList list(500);
  state.counters["visible"] = list.view->GetListCtrl().GetCountPerPage();
  for (auto _ : state) {
    list.view->Invalidate(FALSE);
    benchmark::DoNotOptimize(list.screen.Paint());
  }
}
BENCHMARK(BM_MainListRepaint40Rows)->Unit(benchmark::kMillisecond);

}  // namespace
