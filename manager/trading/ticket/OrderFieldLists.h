#pragma once
// Lists that the order tickets (the level 1 ticket's extended form, the level 2 window's
// order-entry bar) fill alike: the commission schedules and the stations an account may trade
// from.

#include "platform/base/String.h"

class CBaseFrame;
class CComboBox;
class CStationListRplyMsg;
class CWnd;

namespace orderlists {

// "(None)" (text 2861) and every named schedule of the cache, the first selected.
void FillCommissions(CComboBox& box);
// The account's own schedule, or "(None)" when it has none or the cache does not know it.
void SelectAccountCommission(CComboBox& box, CString account);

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

}  // namespace orderlists
