#pragma once
// CRiskAlerts: what the station does when an account crosses one of its three risk limits
// (maximum loss, minimum balance, loss from the day's best profit), found by the position
// holders or by the order checks: the action the firm set for the limit ('C' closes the
// account, 'D' disables it) is requested from the server by an account maintenance message,
// and an order that would cross a limit is stopped with a report to the trader.

#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class CAcctItem;
class CDataSocket;
class COrderMsg;
class CRiskAlertArms;
class CWnd;

class CRiskAlerts : public virtual CServiceBase {
 public:
  // The report types of the execution report: a stopped order, and one that goes on.
  static constexpr int kOrderStoppedReport = 199;
  static constexpr int kOrderWarnedReport = 196;

  // 'C' gives 2 (closed), 'D' 1 (disabled), anything else 0.
  static int RiskActionToAcctStatus(char action);
  // A disabled account gets no further automatic change.
  static bool IsRiskActionDone(int status) { return status == 1; }

  // Asks the server to set the account's status, with `reason` as its text; nothing without a
  // main connection.
  void SendAcctFlagChange(const CAcctItem& acct, int newStatus, bool setFlag,
                          const CString& reason);
  // The positions of `holder` crossed limit `kind` (0 to 2): the limit is disarmed and its
  // action requested, once.
  void OnAccountRiskLimit(CRiskAlertArms* holder, const CAcctItem& acct, const CString& text,
                          const CString& title, int kind);
  // An order would cross limit `kind`: the trader is told, the action requested; false when
  // the account is being closed or disabled (the order must not go).
  bool OnOrderRiskLimit(const COrderMsg& order, const CAcctItem& acct, CDataSocket* connection,
                        CWnd* window, const CString& text, const CString& title, int kind);
};
