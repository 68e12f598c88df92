#include "manager/rudorar/StationWindows.h"

#include "manager/core/app/KindTemplates.h"
#include "manager/maint/MaintWindows.h"
#include "manager/market/MarketWindows.h"
#include "manager/risk/RiskWindows.h"
#include "manager/trading/TradingWindows.h"

void RegisterStationWindows(CWindowRegistry& registry) {
  RegisterCoreWindows(registry);
  RegisterTradingWindows(registry);
  RegisterMarketWindows(registry);
  RegisterRiskWindows(registry);
  RegisterMaintWindows(registry);
}
