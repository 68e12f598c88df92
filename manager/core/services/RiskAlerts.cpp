/*
 * Turns a crossed risk limit into a request to the server to change the account's status. Both
 * entry points find the limit's row by its kind, read the action the account sets for it and map
 * that to a status. They share one sender, which builds the maintenance message and passes it to
 * the host. The armed flags live on the position holder: both paths clear them, but only the
 * account path is held back by a flag that is already down.
 */
#include "manager/core/services/RiskAlerts.h"

#include "manager/core/services/RiskAlertArms.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr int kStoppedText = 6569;
constexpr int kWarnedText = 3092;
constexpr int kFlagByStation = 0x08;  // Flags3: the status was set by a person

// The reason sent with a limit and the account's action for it.
struct Limit {
  const char* reason;
  char CAcctItem::*action;
};
// The kind is the index, so the rows must follow the order of CRiskAlertArms::Kind: kind 1 reads
// MinBalAction and sends "Min Balance".
const Limit kLimits[] = {{"Max Loss", &CAcctItem::MaxLossAction},
                         {"Min Balance", &CAcctItem::MinBalAction},
                         {"Loss From Max Profit", &CAcctItem::LmpAction}};

const Limit* LimitOf(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kLimits)) ? &kLimits[kind] : nullptr;
}

bool ClosesOrDisables(char action) { return action == 'C' || action == 'D'; }

}  // namespace

int CRiskAlerts::RiskActionToAcctStatus(char action) {
  return action == 'C' ? 2 : action == 'D' ? 1 : 0;
}

void CRiskAlerts::SendAcctFlagChange(const CAcctItem& acct, int newStatus, bool setFlag,
                                     const CString& reason) {
  CAcctMaintRqstMsg request;
  request.Action = 'C';
  request.Acct = acct.Acct;
  request.Instrument = acct.Instrument;
  request.AcctStatus = newStatus;
  // The account's other flag bits are carried over. Both callers below pass false, so 0x0A goes
  // out as 0x02.
  request.Flags3 = setFlag ? (acct.Flags3 | kFlagByStation) : (acct.Flags3 & ~kFlagByStation);
  request.Text = reason;
  request.UpdateFields |= 0x02 | 0x08;
  CServiceHost& host = Host();
  if (!host.HasMainConnection()) return;
  // Must come before the origin fields are set, since they copy the source host and address
  // stamped here.
  host.StampFromMainConnection(request);
  request.OriginPid = host.GetUserId();
  request.OriginHostName = request.SourceHostName;
  request.OriginIp = request.SourceIp;
  host.SendToServer(request);
}

void CRiskAlerts::OnAccountRiskLimit(CRiskAlertArms* holder, const CAcctItem& acct,
                                     const CString& /*text*/, const CString& /*title*/, int kind) {
  const Limit* limit = LimitOf(kind);
  if (holder) {
    bool* armed = holder->ArmedFlag(kind);
    // Each limit fires once per holder until an account update arms it again.
    if (armed && !*armed) return;
    // The flag goes down before the checks below, so a crossing that leads to no request uses up
    // the alert too.
    if (armed) *armed = false;
  }
  if (!limit || IsRiskActionDone(acct.AcctStatus)) return;
  const int newStatus = RiskActionToAcctStatus(acct.*limit->action);
  if (newStatus > 0 && newStatus != acct.AcctStatus) {
    SendAcctFlagChange(acct, newStatus, false, limit->reason);
  }
}

bool CRiskAlerts::OnOrderRiskLimit(const COrderMsg& order, const CAcctItem& acct,
                                   CDataSocket* connection, CWnd* window, const CString& text,
                                   const CString& title, int kind) {
  const Limit* limit = LimitOf(kind);
  if (CRiskAlertArms* holder = Host().FindAccountHolder(acct.Acct)) {
    // Cleared without being tested: each such order is reported, while the account path then stays
    // silent for this limit until it is armed again.
    if (bool* armed = holder->ArmedFlag(kind)) *armed = false;
  }
  const char action = limit ? acct.*limit->action : 0;
  const bool stops = ClosesOrDisables(action);
  Host().ShowExeReport(connection, window, title, Host().FormatOrderSummary(order),
                       text + LoadResText(stops ? kStoppedText : kWarnedText),
                       stops ? kOrderStoppedReport : kOrderWarnedReport);
  const int newStatus = RiskActionToAcctStatus(action);
  if (newStatus > 0 && newStatus != acct.AcctStatus && !IsRiskActionDone(acct.AcctStatus)) {
    SendAcctFlagChange(acct, newStatus, false, limit->reason);
  }
  // Depends on the action alone, not on whether a request went out: an account already disabled
  // still has its order stopped. An unknown kind gives action 0, so the order is only warned
  // about.
  return !stops;
}
