#include "manager/rudorar/TradingWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/trading/carded/CardedTeFrame.h"
#include "manager/trading/carded/CardedTeView.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeView.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"

void RegisterTradingWindows(CWindowRegistry& registry) {
  registry.AddKind(CLevelOneFrame::kKind, RUNTIME_CLASS(CLevelOneFrame),
                   RUNTIME_CLASS(CLevelOneView));
  registry.AddKind(CLevelTwoFrame::kKind, RUNTIME_CLASS(CLevelTwoFrame),
                   RUNTIME_CLASS(CLevelTwoView));
  registry.AddKind(CPositionSummaryFrame::kKind, RUNTIME_CLASS(CPositionSummaryFrame),
                   RUNTIME_CLASS(CPositionSummaryView));
  registry.AddKind(COrderHistoryFrame::kKind, RUNTIME_CLASS(COrderHistoryFrame),
                   RUNTIME_CLASS(COrderHistoryView));
  registry.AddKind(CSingleMonitorFrame::kKind, RUNTIME_CLASS(CSingleMonitorFrame),
                   RUNTIME_CLASS(CSingleMonitorView));
  registry.AddKind(CMiniOeFrame::kKind, RUNTIME_CLASS(CMiniOeFrame), RUNTIME_CLASS(CMiniOeView));
  registry.AddKind(CCardedTeFrame::kKind, RUNTIME_CLASS(CCardedTeFrame),
                   RUNTIME_CLASS(CCardedTeView));
  registry.AddKind(CLoeFrame::kKind, RUNTIME_CLASS(CLoeFrame), RUNTIME_CLASS(CLoeView));
  registry.AddKind(CAoeFrame::kKind, RUNTIME_CLASS(CAoeFrame), RUNTIME_CLASS(CAoeStagedView));
  registry.AddKind(COptionsOeFrame::kKind, RUNTIME_CLASS(COptionsOeFrame),
                   RUNTIME_CLASS(COptionsOeView));
  registry.AddKind(CDomeFrame::kKind, RUNTIME_CLASS(CDomeFrame), RUNTIME_CLASS(CDomeView));
  registry.SetSettingsSheet(&COeSettingsSheet::Run);
}
