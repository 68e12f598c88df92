/*
 * Builds the station's full set of windows in one registry, the core ones first, then trading,
 * market, risk and maintenance.
 */
#include "manager/rudorar/StationWindows.h"

#include "manager/core/app/KindTemplates.h"
#include "manager/risk/RiskWindows.h"
#include "manager/rudorar/MaintWindows.h"
#include "manager/rudorar/MarketWindows.h"
#include "manager/rudorar/TradingWindows.h"

void RegisterStationWindows(CWindowRegistry& registry) {
  RegisterCoreWindows(registry);
  RegisterTradingWindows(registry);
  RegisterMarketWindows(registry);
  RegisterRiskWindows(registry);
  RegisterMaintWindows(registry);
}
