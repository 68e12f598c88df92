/*
 * Registers the locate frame and view classes under the frame's kind, and gives the registry a
 * callback that opens an offer dialog for a locate answer.
 */
#include "manager/market/locate/LocateWindows.h"

#include "manager/core/session/StationParts.h"
#include "manager/core/session/WindowRegistry.h"
#include "manager/market/locate/LocateOfferDlg.h"
#include "manager/market/locate/LocateWindow.h"

void RegisterLocateWindows(CWindowRegistry& registry) {
  registry.AddKind(CLocateFrame::kKind, RUNTIME_CLASS(CLocateFrame), RUNTIME_CLASS(CLocateView));
  registry.SetLocateAnswer([](CGlobal&, const COrderUpdateMsg& update) {
    CLocateOfferDlg::Open(StationWindows(), update);
  });
}
