#pragma once
// What the order tickets (the level 1 ticket, the level 2 window's order-entry bar) fill alike:
// the commission schedules, the stations an account may trade from, and a symbol's price and
// quantity steps.

#include "platform/base/String.h"

class CBaseFrame;
class CPriceEdit;
class CQtyEdit;
class CComboBox;
class CStationListRplyMsg;
class CWnd;

namespace orderlists {

// "(None)" (text 2861) and every named schedule of the cache, the first selected.
void FillCommissions(CComboBox& box);
// The account's own schedule, or "(None)" when it has none or the cache does not know it.
void SelectAccountCommission(CComboBox& box, CString account);

// The equity destinations an order may go to (not the "*" defaults, not kind 'A', those the
// trader keeps shown), of market `market` only when it is 0 or more; then with the station's
// rights the bracketed destination lists and "SWIPE". The box's text is not kept.
void FillEquityDestinations(CComboBox& box, int market);

// An empty entry, then the reply's stations.
void FillStations(CComboBox& box, const CStationListRplyMsg& reply);

// How long the station list's drop-down waits for the server's reply.
constexpr int kStationListWaitMs = 5000;

// The stations of `account` into `box` as it drops down: the cache's list when one came, else
// (for an account the cache knows) the server is asked with `frame` as the reply's window, and
// messages are pumped until the frame's `arrived` flag is set or the wait is over (the frame's
// reply handler fills the box with FillStations). The box keeps the text it showed. False when
// `window` (the box's owner) was closed during the wait: nothing of it is touched afterwards.
bool DropDownStations(CComboBox& box, const CString& account, CBaseFrame& frame, bool& arrived,
                      const CWnd& window);

// The price steps of a symbol: its tick size, or the settings' steps where its tick table gives
// none (neither: the edit keeps its step); under the tick pilot the up-down step is 0.05.
void ApplyTickSizes(CPriceEdit& edit, const CString& symbol, bool tickPilot);
// The quantity steps of a symbol: its round lot as step and minimum, else "QtyInc" (100 when it
// is not above 0) and a minimum of 100.
void ApplyRoundLot(CQtyEdit& field, const CString& symbol);

// With "AcctByPos" 0 the account that traded the most of the symbol, with 1 the one holding the
// largest position in it; empty otherwise or when none has.
CString AccountByPosition(const CString& symbol);

}  // namespace orderlists
