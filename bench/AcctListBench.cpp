// The supervisor's account list over a firm of 10,000 accounts: loading every row with all 52
// cells' texts (attribute letters, amounts, commission terms), and one account's update applied
// with its row put back in order.
// Goals: the load with every cell under 200 ms; an update under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/session/Global.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kAccounts = 10000;

// Both benchmarks share this one firm: a cache filled with kAccounts accounts and one open account
// list window reading from it.
struct Firm {
  Firm()
      : docTemplate(CAcctListFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
                    RUNTIME_CLASS(CAcctListFrame), RUNTIME_CLASS(CAcctListView)) {
    global.StationCfg.Features2 |= 0x200;
    for (int i = 0; i < kAccounts; ++i) {
      auto acct = std::make_unique<CAcctItem>();
      // Multiplying by 7919, which shares no factor with 10,000, scatters the numbers without
      // repeating one: i = 1 gives ACC07919 and i = 2 gives ACC05838. A repeated number would
      // overwrite an earlier map entry and leave fewer rows.
      acct->Acct.Format("ACC%05d", (i * 7919) % kAccounts);
      acct->Description.Format("Account %d of desk %d", i, i % 40);
      acct->GroupId.Format("G%02d", i % 40);
      acct->Rate = 0.0035;
      acct->Unit = 'C';
      acct->Min = 1;
      // The low byte cycles through 256 patterns, Flags2 through 64, and every third account gets
      // the Flags3 bit, so the cell texts are not the same work repeated for each row.
      acct->Flags = 0x40000 | 0x800000 | 0x40000000 | (i & 0xff);
      acct->Flags2 = i & 0x3f;
      acct->Flags3 = (i % 3 == 0) ? 0x4000 : 0;
      acct->MaxLoss = 5000 + i;
      acct->MaxLossLite = 2500;
      acct->DayBuyPower = 100000.0 + i;
      acct->DayBuyPowerLite = 50000;
      acct->NightBuyPower = 25000;
      acct->Equity = 12345.67 * (i % 13);
      acct->MaintExcess = -2500.5 + i;
      acct->UpdateTime = "20261216093000";
      // The key is copied first, so nothing needs to read acct once the map owns it.
      const CString key = acct->Acct;
      global.Cache.GetAccounts()[key] = std::move(acct);
    }
    global.SetKindTemplate(CAcctListFrame::kKind, &docTemplate);
    frame = dynamic_cast<CAcctListFrame*>(global.OpenAcctListWindow());
    frame->MoveWindow(CRect(0, 0, 1200, 900));
    view = frame->GetView();
  }
  // The destructor body runs before the members are destroyed, so the window closes while its
  // template, the global and the screen still exist.
  ~Firm() { frame->DestroyWindow(); }

  // Members are built in this order and destroyed in reverse: the screen and the work folder are
  // ready before the global and outlive it.
  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CMultiDocTemplate docTemplate;
  CAcctListFrame* frame = nullptr;
  CAcctListView* view = nullptr;
};

Firm& Shared() {
  // Built on the first call, before that benchmark's timed loop, and kept until the program ends.
  // Sort order and changed descriptions therefore carry over from one run to the next.
  static Firm firm;
  return firm;
}

void BM_AcctListLoadEveryCell10k(benchmark::State& state) {
  Firm& firm = Shared();
  // The sum gives every text a use, so the compiler cannot drop the calls that make them.
  std::size_t characters = 0;
  for (auto _ : state) {
    firm.view->LoadAccounts();
    // Each row's 52 cells, as a row is filled.
    const AcctRows::Table& table = AcctRows::Columns();
    for (int item = 0; item < firm.view->GetRowCount(); ++item) {
      const AcctRows::SRow& row = *firm.view->RowAt(item);
      for (int column = 0; column < AcctRows::kColumnCount; ++column) {
        characters +=
            static_cast<std::size_t>(table.Text(row, column, firm.view->Context()).GetLength());
      }
    }
  }
  benchmark::DoNotOptimize(characters);
  state.counters["rows"] = firm.view->GetRowCount();
}
BENCHMARK(BM_AcctListLoadEveryCell10k)->Unit(benchmark::kMillisecond);

void BM_AcctListUpdateOneRow10k(benchmark::State& state) {
  Firm& firm = Shared();
  firm.view->LoadAccounts();
  // By description: each change moves the row far.
  firm.view->SortByColumn(2);
  CAcctMaintRqstMsg update;
  update.Action = 'C';
  int round = 0;
  for (auto _ : state) {
    const int i = (round * 104729) % kAccounts;
    // Each round changes the first record of the map in place. The message carries only the action
    // and the account, so the new description has to come from the record.
    CAcctItem& record = *firm.global.Cache.GetAccounts().begin()->second;
    update.Acct = record.Acct;
    update.OldAcct = record.Acct;
    // Rounds 1 and 2 write "Account 4729 of desk 1" and "Account 9458 of desk 2", which lie far
    // apart in text order.
    record.Description.Format("Account %d of desk %d", i, round % 40);
    firm.view->OnAcctUpdate(update);
    ++round;
  }
  state.counters["rows"] = firm.view->GetRowCount();
}
BENCHMARK(BM_AcctListUpdateOneRow10k)->Unit(benchmark::kMicrosecond);

}  // namespace
