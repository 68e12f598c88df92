/*
 * Makes the trader list a window kind of the station by giving the registry its kind key, frame
 * class and view class.
 */
#include "manager/maint/traders/TradersWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListView.h"

void RegisterTradersWindows(CWindowRegistry& registry) {
  registry.AddKind(CTraderListFrame::kKind, RUNTIME_CLASS(CTraderListFrame),
                   RUNTIME_CLASS(CTraderListView));
}
