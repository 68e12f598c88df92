// The activity log of a busy station: 100,000 entries arriving in pages of 250, added in bulk and
// sorted once after the last page by time and entry; and the cell texts the list asks for when it
// draws a visible page of 60 rows.
// Goals: the whole load under 300 ms (no network); a page's cell texts under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/session/Global.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "msglib/admin/LogMsgs.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kEntries = 100000;

// Pages as the server sends them, newest first, with times a little out of order.
std::vector<std::unique_ptr<CLogListRplyMsg>> MakePages() {
  std::vector<std::unique_ptr<CLogListRplyMsg>> pages;
  for (int first = kEntries; first > 0; first -= ActLog::kPageSize) {
    auto page = std::make_unique<CLogListRplyMsg>();
    page->RqstRecordCnt = ActLog::kPageSize;
    for (int id = first; id > 0 && id > first - ActLog::kPageSize; --id) {
      auto item = std::make_unique<CLogItem>();
      const int second = (id * 7919) % 86400;
      item->Time.Format("20261216%02d%02d%02d", second / 3600, second / 60 % 60, second % 60);
      item->LogMsg.Format("Trade Buy %d IBM @ 151.80 NSDQ, order %d", 100 + id % 900, id);
      item->RecordId = id;
      item->Type = 'T';
      item->SubType = 'N';
      item->Side = 'B';
      page->AddLogItem(std::move(item));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

struct Log {
  Log()
      : docTemplate(CActivityLogFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                    RUNTIME_CLASS(CActivityLogFrame), RUNTIME_CLASS(CActivityLogView)) {
    global.SetKindTemplate(CActivityLogFrame::kKind, &docTemplate);
    frame = dynamic_cast<CActLogFrame*>(global.OpenActLogWindow(0, false));
    frame->MoveWindow(CRect(0, 0, 900, 900));
    view = frame->GetView();
  }
  ~Log() { frame->DestroyWindow(); }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate;
  CActLogFrame* frame = nullptr;
  CActivityLogView* view = nullptr;
};

Log& Shared() {
  static Log log;
  return log;
}

void BM_ActivityLogLoad100k(benchmark::State& state) {
  Log& s = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    s.view->Reload();
    auto pages = MakePages();
    state.ResumeTiming();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      s.view->AddLogList(*pages[i], i + 1 == pages.size());
    }
  }
  state.counters["rows"] = s.view->GetRowCount();
}
BENCHMARK(BM_ActivityLogLoad100k)->Unit(benchmark::kMillisecond);

void BM_ActivityLogPageCellTexts(benchmark::State& state) {
  Log& s = Shared();
  if (s.view->GetRowCount() < kEntries) {
    auto pages = MakePages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      s.view->AddLogList(*pages[i], i + 1 == pages.size());
    }
  }
  const int top = kEntries / 2;
  for (auto _ : state) {
    for (int item = top; item < top + 60; ++item) {
      benchmark::DoNotOptimize(s.view->CellText(item, 1));
      benchmark::DoNotOptimize(s.view->CellText(item, 2));
    }
  }
}
BENCHMARK(BM_ActivityLogPageCellTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
