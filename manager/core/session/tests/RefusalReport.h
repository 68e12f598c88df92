#pragma once
// The reason of the refusal report an action brings up, read as a trader reads it before
// pressing OK.

#include <gtest/gtest.h>

#include <functional>

#include "manager/core/session/ExeReportDlg.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/services/ScriptedDialogService.h"

// `action` run with the next dialog scripted as the execution report; its reason, the report
// closed with OK, or empty when no report came up (the script then stays for nobody).
inline CString RefusalReasonOf(ScriptedDialogService& dialogs,
                               const std::function<void()>& action) {
  CString reason;
  dialogs.OnNextDialog([&](CWnd* report) {
    EXPECT_EQ(static_cast<CDialog*>(report)->GetTemplateId(), CExeReportDlg::kTemplate);
    report->GetDlgItemText(CExeReportDlg::kSecondText, reason);
    ::SendMessage(report->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  });
  const int reports = dialogs.DialogsRun();
  action();
  if (dialogs.DialogsRun() == reports) dialogs.Reset();
  return reason;
}
