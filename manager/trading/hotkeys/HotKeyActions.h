#pragma once
// The cancels of a symbol's orders that the order windows' window keys share; the actions
// themselves are named in HotKeyActionIds.h, beside the hot-key table that reads them.

#include <cstdint>

#include "manager/core/session/HotKeyActionIds.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;
class CBaseCache;
class CWnd;

namespace hotkeys {

// A window key that cancels the shown symbol's open orders, after the question when the trader
// asks to confirm multiple cancels.
struct SSymbolCancel {
  enum class Kind : std::uint8_t { BySide, MostAggressive, LeastAggressive };
  int action;
  Kind kind;
  // The side the cancel takes (BaseCache::CancelOpenOrders), for BySide.
  char mode;
  UINT question;
  UINT caption;
};

// The cancel of a window key, or null when the action is no such cancel.
const SSymbolCancel* FindSymbolCancel(int action);
// The cancel's question about `symbol`, when the trader asks to confirm multiple cancels. False
// when declined or when `owner` went while asking.
bool ConfirmSymbolCancel(const CAppSettings& settings, const SSymbolCancel& cancel,
                         const CString& symbol, CWnd* owner);
// Cancels the symbol's orders of the instrument class that the cancel selects.
void RunSymbolCancel(CBaseCache& cache, const SSymbolCancel& cancel, const CString& symbol,
                     char instrument);

// Closing the positions of a list window's rows by kind; the kinds are the ids of the close
// commands. The cache's closing action and the word the question puts in (0: a blank).
inline constexpr UINT kRowsCloseAll = 33122;
inline constexpr UINT kRowsCloseLong = 33130;
inline constexpr UINT kRowsCloseShort = 33131;
inline constexpr UINT kRowsCloseCalls = 33317;
inline constexpr UINT kRowsClosePuts = 33318;
struct SRowsClose {
  UINT kind;
  int action;
  UINT kindText;
};
const SRowsClose* FindRowsClose(UINT kind);
// Cancelling the open orders of a list window's rows by side, in the order the menus list them
// (all, buys, sells, shorts, sells and shorts): the cache's mode and the question's word; null
// past the end.
struct SRowsCancel {
  char mode;
  UINT kindText;
};
const SRowsCancel* RowsCancelAt(int index);
// The word those questions put in (with its leading blank), empty for none.
CString RowsKindText(UINT text);

}  // namespace hotkeys
