/*
 * Collects the order entry, position, history, monitor and hot key windows by running each trading
 * folder's registration on the same registry.
 */
#include "manager/rudorar/TradingWindows.h"

#include "manager/trading/aoe/AoeWindows.h"
#include "manager/trading/carded/CardedWindows.h"
#include "manager/trading/history/HistoryWindows.h"
#include "manager/trading/hotkeys/HotkeysWindows.h"
#include "manager/trading/ladder/LadderWindows.h"
#include "manager/trading/leveltwo/LevelTwoWindows.h"
#include "manager/trading/listoe/ListOeWindows.h"
#include "manager/trading/mini/MiniWindows.h"
#include "manager/trading/monitor/MonitorWindows.h"
#include "manager/trading/optoe/OptOeWindows.h"
#include "manager/trading/positions/PositionsWindows.h"
#include "manager/trading/ticket/TicketWindows.h"

// The folders are joined only by this list: leaving out a call still compiles, but that folder
// then adds nothing to the registry through this function.
void RegisterTradingWindows(CWindowRegistry& registry) {
  RegisterTicketWindows(registry);
  RegisterLevelTwoWindows(registry);
  RegisterPositionsWindows(registry);
  RegisterHistoryWindows(registry);
  RegisterMonitorWindows(registry);
  RegisterMiniWindows(registry);
  RegisterCardedWindows(registry);
  RegisterListOeWindows(registry);
  RegisterAoeWindows(registry);
  RegisterOptOeWindows(registry);
  RegisterLadderWindows(registry);
  RegisterHotkeysWindows(registry);
}
