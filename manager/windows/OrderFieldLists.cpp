/*
 * Fills an order window's combo boxes and sets its edits' steps from the station's shared cache,
 * settings and services. The functions that read this shared state test HasGlobal() first and,
 * without it, leave only what needs no session. The combo box functions rebuild the lists from
 * scratch, so selecting an account's commission comes after filling the schedules. The station
 * list is the one that may have to ask the server and pump messages until the answer is in, which
 * makes it the one during which the window can vanish.
 */
#include "manager/windows/OrderFieldLists.h"

#include "guilib/OrderEdits.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace orderlists {

// A destination has to pass every test to be listed, and a negative market switches the region
// test off. Entries appear in the order of the station's destination records, with the optional
// extras after them.
void FillEquityDestinations(CComboBox& box, int market) {
  box.ResetContent();
  if (!HasGlobal()) return;
  for (const auto& info : StationDestInfo()) {
    if (!info || info->Instrument != 'E' || info->Dest == "*" || info->Type == 'A' ||
        !info->Enabled || (market >= 0 && info->Region != market)) {
      continue;
    }
    box.AddString(info->Dest);
  }
  const CStationCfg& config = StationConfig();
  if ((config.Features2 & 0x1u) != 0) StationWindows().FillBracketedNameCombo(&box, 'E');
  if ((config.Features & 0x20000u) != 0) box.AddString("SWIPE");
}

void FillCommissions(CComboBox& box) {
  box.ResetContent();
  box.AddString(LoadResText(kTextNoCommission));
  if (HasGlobal()) {
    for (const auto& [name, item] : StationCache().GetCommissions()) {
      if (!name.IsEmpty()) box.AddString(name);
    }
  }
  box.SetCurSel(0);
}

// Selects among the entries already in the box. The account is taken by value so that it can be
// trimmed for the lookup without changing the caller's text.
void SelectAccountCommission(CComboBox& box, CString account) {
  account.Trim();
  CString name;
  if (HasGlobal()) {
    if (const CAcctItem* acct = StationCache().FindAccount(account)) name = acct->CommName;
  }
  // A schedule the account names but the box does not list ends at the same fallback as no
  // schedule at all.
  if (name.IsEmpty() || box.SelectString(-1, name) < 0) {
    box.SelectString(-1, LoadResText(kTextNoCommission));
  }
}

void FillStations(CComboBox& box, const CStationListRplyMsg& reply) {
  box.ResetContent();
  box.AddString("");
  for (const auto& item : reply.Stations) {
    if (item && !item->Station.IsEmpty()) box.AddString(item->Station);
  }
}

bool DropDownStations(CComboBox& box, const CString& account, CBaseFrame& frame, bool& arrived,
                      const CWnd& window) {
  // The text is read before the list is reset and put back on each path that returns true, so
  // opening the list does not lose what the user typed.
  CString kept;
  box.GetWindowText(kept);
  box.ResetContent();
  if (account.IsEmpty() || !HasGlobal()) {
    box.SetWindowText(kept);
    return true;
  }
  CBaseCache& cache = StationCache();
  auto& lists = cache.AcctStore().GetStationLists();
  // A cached list counts even when it holds no stations: the box then offers just the blank entry
  // and the server is not asked again.
  if (const auto found = lists.find(account); found != lists.end()) {
    box.AddString("");
    for (const CString& station : found->second) {
      if (!station.IsEmpty()) box.AddString(station);
    }
  } else if (cache.FindAccount(account)) {
    CStationListRqstMsg request;
    request.Acct = account;
    request.FullRecord = false;
    request.Compressed = false;
    CStationSession& session = StationSession();
    // The station type decides which kinds of station are asked for: 'M' leaves out super
    // managers, 'T' asks for traders only, and other types ask for all three.
    switch (session.GetStationType()) {
      case 'M':
        request.Trader = true;
        request.Rudorar = true;
        request.SuperManager = false;
        break;
      case 'T':
        request.Trader = true;
        request.Rudorar = false;
        request.SuperManager = false;
        break;
      default:
        request.Trader = request.Rudorar = request.SuperManager = true;
        break;
    }
    if (session.HasMainConnection()) {
      session.StampFromMainConnection(request);
      // The frame's id goes along so that the reply finds its way back to the frame that sets the
      // flag waited for below.
      request.SourceThreadId = frame.GetWireId();
      session.SendToServer(&request);
    }
    // Cleared before the wait, since a flag left set by an earlier reply would end it at once.
    arrived = false;
    // Pumping runs other handlers, and one of them may close the window; the guard notices this
    // and also ends the wait.
    CWndGuard guard(&window);
    if (CMsgLoop* loop = CMsgLoop::Current()) {
      loop->PumpUntil([&] { return !guard.IsAlive() || arrived; }, kStationListWaitMs);
    }
    // This test comes before the flag or the box is touched again, as both may have gone with the
    // window.
    if (!guard.IsAlive()) return false;
    arrived = false;
  }
  box.SetWindowText(kept);
  return true;
}

void ApplyTickSizes(CPriceEdit& edit, const CString& symbol, bool tickPilot) {
  if (!HasGlobal()) return;
  const auto& general = StationSettings().VurGeneral;
  const CDestServices& dests = StationDests();
  // A step of 0 (no tick table and no setting) would freeze the price keys: the edit keeps its
  // own step then.
  const auto step = [&](double fallback, void (CPriceEdit::*set)(double)) {
    const double tick = dests.GetTickSize(symbol, fallback);
    if (tick > 0) (edit.*set)(tick);
  };
  // The minimum price follows the symbol's tick even under the tick pilot, which replaces just the
  // step set next: with a tick of 0.01 the minimum is 0.01 and the up-down step 0.05.
  step(general.PriceInc, &CPriceEdit::SetMinPrice);
  if (tickPilot) {
    edit.SetIncAmt(0.05);
  } else {
    step(general.PriceInc, &CPriceEdit::SetIncAmt);
  }
  step(general.PriceIncLR, &CPriceEdit::SetIncAmtLR);
  step(general.PriceIncShift, &CPriceEdit::SetShiftIncAmt);
  step(general.PriceIncLRShift, &CPriceEdit::SetShiftIncAmtLR);
}

// A lot of 10 gives step 10 and minimum 10. With no lot and a QtyInc of 500 the step is 500 but
// the minimum stays 100. The upper bound is the largest 32-bit int.
void ApplyRoundLot(CQtyEdit& field, const CString& symbol) {
  if (!HasGlobal()) return;
  const int lot = StationSymbols().GetSymbolRoundLot(symbol);
  if (lot > 0) {
    field.SetIncAmt(lot);
    field.SetMinMax(lot, 2147483647);
  } else {
    const auto& general = StationSettings().VurGeneral;
    field.SetIncAmt(general.QtyInc > 0 ? general.QtyInc : 100);
    field.SetMinMax(100, 2147483647);
  }
}

CString AccountByPosition(const CString& symbol) {
  if (!HasGlobal()) return CString();
  const int byPosition = StationSettings().VurGeneral.AcctByPos;
  if (byPosition != 0 && byPosition != 1) return CString();
  CString root;
  CString shareClass;
  // Positions are looked up by the root alone, so the share class has to be split off first.
  CSymbolTests::SplitShareClass(symbol, root, shareClass);
  auto& positions = StationCache().Positions();
  return byPosition == 0 ? positions.FindMostTradedAccount(root)
                         : positions.FindLargestPositionAccount(root);
}

}  // namespace orderlists
