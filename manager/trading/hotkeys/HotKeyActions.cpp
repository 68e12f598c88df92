/*
 * Turns window keys and row commands into order cancels and position closes by looking them up in
 * constant tables. The entry FindSymbolCancel returns feeds both ConfirmSymbolCancel and
 * RunSymbolCancel; the latter asks nothing itself, so the question has to come first.
 * FindRowsClose and RowsCancelAt only describe an action, and RowsKindText turns their text id
 * into the word for the question. The tables are static, so the returned pointers stay valid and
 * nobody frees them.
 */
#include "manager/trading/hotkeys/HotKeyActions.h"

#include <algorithm>
#include <iterator>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"

namespace hotkeys {

const SSymbolCancel* FindSymbolCancel(int action) {
  using Kind = SSymbolCancel::Kind;
  // The mode is 0 for the kinds other than BySide because RunSymbolCancel passes it on only for
  // BySide.
  static constexpr SSymbolCancel kSymbolCancels[] = {
      {kActionCancelAll, Kind::BySide, ';', 2863, 2865},
      {kActionCancelBuys, Kind::BySide, '<', 2864, 2866},
      {kActionCancelSells, Kind::BySide, '=', 2867, 2868},
      {kActionCancelShorts, Kind::BySide, '>', 2869, 2870},
      {kActionCancelSellsAndShorts, Kind::BySide, '?', 2871, 2872},
      {kActionCancelMostAggressive, Kind::MostAggressive, 0, 2873, 2874},
      {kActionCancelMostAggressiveBuys, Kind::MostAggressive, 0, 2875, 2876},
      {kActionCancelMostAggressiveSells, Kind::MostAggressive, 0, 2877, 2878},
      {kActionCancelLeastAggressive, Kind::LeastAggressive, 0, 7451, 7452},
  };
  const auto* found = std::find_if(std::begin(kSymbolCancels), std::end(kSymbolCancels),
                                   [action](const SSymbolCancel& c) { return c.action == action; });
  return found == std::end(kSymbolCancels) ? nullptr : found;
}

bool ConfirmSymbolCancel(const CAppSettings& settings, const SSymbolCancel& cancel,
                         const CString& symbol, CWnd* owner) {
  if (!settings.Misc.MultiCxlConfirm) return true;
  // The guard is set up before the box opens, because the owner can be destroyed while the
  // question is up; a Yes then still counts as declined.
  CWndGuard guard(owner);
  // The second button, No, is the default, so a stray Enter cancels nothing.
  const int answer = XMessageBox(
      owner ? owner->GetSafeHwnd() : nullptr, FormatResText(cancel.question, symbol.GetString()),
      LoadResText(cancel.caption), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr);
  return answer == IDYES && guard.IsAlive();
}

void RunSymbolCancel(CBaseCache& cache, const SSymbolCancel& cancel, const CString& symbol,
                     char instrument) {
  switch (cancel.kind) {
    case SSymbolCancel::Kind::BySide:
      cache.CancelOpenOrders(symbol, cancel.mode, "", instrument, nullptr, nullptr);
      break;
    case SSymbolCancel::Kind::MostAggressive:
      // The action numbers are the cache's selectors.
      cache.CancelMostAggressiveOrders(symbol, instrument, cancel.action);
      break;
    case SSymbolCancel::Kind::LeastAggressive:
      cache.CancelLeastAggressiveOrders(symbol, instrument);
      break;
  }
}

const SRowsClose* FindRowsClose(UINT kind) {
  static constexpr SRowsClose kRowsCloses[] = {
      {kRowsCloseAll, 19, 0},      {kRowsCloseLong, 20, 6474}, {kRowsCloseShort, 21, 2978},
      {kRowsCloseCalls, 59, 6475}, {kRowsClosePuts, 58, 6476},
  };
  const auto* found = std::find_if(std::begin(kRowsCloses), std::end(kRowsCloses),
                                   [kind](const SRowsClose& c) { return c.kind == kind; });
  return found == std::end(kRowsCloses) ? nullptr : found;
}

const SRowsCancel* RowsCancelAt(int index) {
  static constexpr SRowsCancel kRowsCancels[] = {
      {';', 0}, {'<', 2976}, {'=', 2977}, {'>', 2978}, {'?', 2979},
  };
  // Both ends are checked, so a caller can count up from 0 until null: index 4 gives '?', index 5
  // null.
  if (index < 0 || index >= static_cast<int>(std::size(kRowsCancels))) return nullptr;
  return &kRowsCancels[index];
}

CString RowsKindText(UINT text) { return text ? LoadResText(text) : CString(); }

}  // namespace hotkeys
