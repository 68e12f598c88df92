/*
 * Registers four window kinds, each pairing a frame class with a view class through their runtime
 * classes. Both log kinds use CActivityLogView, so a change to that view reaches two windows,
 * though each has its own frame class and kind number.
 */
#include "manager/maint/MaintFolderWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/maint/OrderMaintView.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintView.h"

void RegisterMaintFolderWindows(CWindowRegistry& registry) {
  registry.AddKind(CTradeMaintFrame::kKind, RUNTIME_CLASS(CTradeMaintFrame),
                   RUNTIME_CLASS(CTradeMaintView));
  registry.AddKind(COrderMaintFrame::kKind, RUNTIME_CLASS(COrderMaintFrame),
                   RUNTIME_CLASS(COrderMaintView));
  registry.AddKind(CNotifLogFrame::kKind, RUNTIME_CLASS(CNotifLogFrame),
                   RUNTIME_CLASS(CActivityLogView));
  registry.AddKind(CActivityLogFrame::kKind, RUNTIME_CLASS(CActivityLogFrame),
                   RUNTIME_CLASS(CActivityLogView));
}
