#include "manager/risk/RiskWindows.h"

#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/ExerciseReport.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/WindowRegistry.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/risk/OptionsRiskWindow.h"
#include "manager/risk/TarvexExRptDlg.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextReportWritten = 6850;
constexpr UINT kTextReportCaption = 6851;
constexpr UINT kTextReportNotOpened = 6852;

// The clearing firm's exercise report into `path`; false (after a warning) when the file cannot
// be written.
bool WriteExerciseReport(CGlobal& global, CWnd& owner, const CString& path, const CString& company,
                         const CString& execFirm) {
  const OrvTime now = global.GetServerTime();
  const CString date = FormatLocalTime(now, "%Y%m%d").c_str();
  const CString time = FormatLocalTime(now, "%H%M%S").c_str();
  const auto trades = CExerciseReport::Collect(global.Cache, global);
  if (CExerciseReport::Write(path, date, time, company, execFirm, trades)) return true;
  XMessageBox(owner.GetSafeHwnd(), FormatResText(kTextReportNotOpened, path.GetString()),
              LoadResText(kTextReportCaption), MB_OK | MB_ICONWARNING, nullptr);
  return false;
}

void RunExerciseReport(CGlobal& global, CWnd& mainWindow) {
  CTarvexExRptDlg dialog(&mainWindow);
  ReportsKeys& reports = global.Settings.Reports;
  dialog.m_company = reports.TarvexExCompany;
  dialog.m_execFirm = reports.TarvexExExecFirm;
  if (global.DoModal(&dialog, true) != IDOK) return;
  reports.TarvexExCompany = dialog.m_company;
  reports.TarvexExExecFirm = dialog.m_execFirm;
  const CString layout = global.GetLayoutFileName();
  CSettingsSection(layout, "Reports").SetText("TarvexExCompany", dialog.m_company);
  CSettingsSection(layout, "Reports").SetText("TarvexExExecFirm", dialog.m_execFirm);
  if (!WriteExerciseReport(global, mainWindow, dialog.m_file, dialog.m_company,
                           dialog.m_execFirm)) {
    return;
  }
  XMessageBox(mainWindow.GetSafeHwnd(), LoadResText(kTextReportWritten),
              LoadResText(kTextReportCaption), MB_OK | MB_ICONINFORMATION, nullptr);
}

}  // namespace

void RegisterRiskWindows(CWindowRegistry& registry) {
  registry.AddKind(COptionsRiskFrame::kKind, RUNTIME_CLASS(COptionsRiskFrame),
                   RUNTIME_CLASS(COptionsRiskView));
  registry.AddKind(CGroupRiskFrame::kKind, RUNTIME_CLASS(CGroupRiskFrame),
                   RUNTIME_CLASS(CGroupRiskView));
  registry.AddCommand(CMainFrame::kCmdExerciseReport, {RunExerciseReport, nullptr});
}
