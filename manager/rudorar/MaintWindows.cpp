#include "manager/rudorar/MaintWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/maint/OrderMaintView.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailViews.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListView.h"

void RegisterMaintWindows(CWindowRegistry& registry) {
  registry.AddKind(CTradeMaintFrame::kKind, RUNTIME_CLASS(CTradeMaintFrame),
                   RUNTIME_CLASS(CTradeMaintView));
  registry.AddKind(COrderMaintFrame::kKind, RUNTIME_CLASS(COrderMaintFrame),
                   RUNTIME_CLASS(COrderMaintView));
  registry.AddKind(CNotifLogFrame::kKind, RUNTIME_CLASS(CNotifLogFrame),
                   RUNTIME_CLASS(CActivityLogView));
  registry.AddKind(CActivityLogFrame::kKind, RUNTIME_CLASS(CActivityLogFrame),
                   RUNTIME_CLASS(CActivityLogView));
  registry.AddKind(CMailMsgFrame::kKind, RUNTIME_CLASS(CMailMsgFrame), RUNTIME_CLASS(CMailInView));
  registry.AddKind(CTraderListFrame::kKind, RUNTIME_CLASS(CTraderListFrame),
                   RUNTIME_CLASS(CTraderListView));
  registry.AddKind(CAcctListFrame::kKind, RUNTIME_CLASS(CAcctListFrame),
                   RUNTIME_CLASS(CAcctListView));
}
