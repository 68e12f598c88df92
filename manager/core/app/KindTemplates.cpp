#include "manager/core/app/KindTemplates.h"

#include "manager/core/app/ZevIdavView.h"
#include "manager/core/frame/AcctListFrame.h"
#include "manager/core/frame/GroupRiskFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/TraderListFrame.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"

namespace {

const SKindTemplate kTemplates[] = {
    {110, 131, RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView)},
    {253, 116, nullptr, nullptr},
    {255, 108, nullptr, nullptr},
    {252, 107, nullptr, nullptr},
    {256, 109, RUNTIME_CLASS(COrderHistoryFrame), RUNTIME_CLASS(COrderHistoryView)},
    {254, 125, nullptr, nullptr},
    {251, 104, RUNTIME_CLASS(CStockWatchFrame), RUNTIME_CLASS(CStockWatchView)},
    {695, 158, nullptr, nullptr},
    {301, 135, nullptr, nullptr},
    {136, 112, nullptr, nullptr},
    {137, 111, nullptr, nullptr},
    {140, 110, RUNTIME_CLASS(CTraderListFrame), nullptr},
    {194, 117, RUNTIME_CLASS(CAcctListFrame), nullptr},
    {201, 126, nullptr, nullptr},
    {343, 136, nullptr, nullptr},
    {361, 122, nullptr, nullptr},
    {362, 120, nullptr, nullptr},
    {641, 152, nullptr, nullptr},
    {696, 159, nullptr, nullptr},
    {2308, 153, nullptr, nullptr},
    {366, 105, nullptr, nullptr},
    {526, 161, nullptr, nullptr},
    {382, 129, nullptr, nullptr},
    {376, 101, RUNTIME_CLASS(CLevelOneFrame), RUNTIME_CLASS(CLevelOneView)},
    {415, 138, nullptr, nullptr},
    {377, 124, nullptr, nullptr},
    {416, 102, RUNTIME_CLASS(CLevelTwoFrame), RUNTIME_CLASS(CLevelTwoView)},
    {410, 139, nullptr, nullptr},
    {448, 141, nullptr, nullptr},
    {482, 106, RUNTIME_CLASS(CPositionSummaryFrame), RUNTIME_CLASS(CPositionSummaryView)},
    {487, 142, nullptr, nullptr},
    {375, 156, RUNTIME_CLASS(CSingleMonitorFrame), RUNTIME_CLASS(CSingleMonitorView)},
    {518, 145, nullptr, nullptr},
    {566, 146, RUNTIME_CLASS(CGroupRiskFrame), nullptr},
    {633, 150, nullptr, nullptr},
    {573, 162, nullptr, nullptr},
};

}  // namespace

std::span<const SKindTemplate> KindTemplates() { return kTemplates; }
