/*
 * Registers the two risk window kinds with the station's window registry, each as a frame class
 * paired with its view class, and runs the exercise report command from start to end. The command
 * presets a dialog from the station's settings and, on OK, stores the typed company and firm both
 * in those settings and in the layout file. Only then does it collect the trades and write the
 * report, so a report that cannot be written still leaves the new texts remembered.
 */
#include "manager/risk/RiskWindows.h"

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/app/ExerciseReport.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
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
bool WriteExerciseReport(CWnd& owner, const CString& path, const CString& company,
                         const CString& execFirm) {
  // Date and time come from one reading of the server's clock, so the pair cannot straddle
  // midnight. Half past nine in the evening gives the time text "213000".
  const OrvTime now = StationSession().GetServerTime();
  const CString date = FormatLocalTime(now, "%Y%m%d").c_str();
  const CString time = FormatLocalTime(now, "%H%M%S").c_str();
  const auto trades = CExerciseReport::Collect(StationCache(), StationSymbols());
  if (CExerciseReport::Write(path, date, time, company, execFirm, trades)) return true;
  XMessageBox(owner.GetSafeHwnd(), FormatResText(kTextReportNotOpened, path.GetString()),
              LoadResText(kTextReportCaption), MB_OK | MB_ICONWARNING, nullptr);
  return false;
}

void RunExerciseReport(CWnd& mainWindow) {
  CStationWindows& windows = StationWindows();
  CTarvexExRptDlg dialog(&mainWindow);
  // A reference into the live settings, not a copy: the assignments after OK change what the
  // dialog is preset with on its next run.
  ReportsKeys& reports = StationSettings().Reports;
  dialog.m_company = reports.TarvexExCompany;
  dialog.m_execFirm = reports.TarvexExExecFirm;
  // Any answer but IDOK leaves before the settings or the layout file are touched.
  if (windows.DoModal(&dialog, true) != IDOK) return;
  reports.TarvexExCompany = dialog.m_company;
  reports.TarvexExExecFirm = dialog.m_execFirm;
  const CString layout = windows.GetLayoutFileName();
  CSettingsSection(layout, "Reports").SetText("TarvexExCompany", dialog.m_company);
  CSettingsSection(layout, "Reports").SetText("TarvexExExecFirm", dialog.m_execFirm);
  // WriteExerciseReport has already warned the user when it returns false, so no second message
  // follows.
  if (!WriteExerciseReport(mainWindow, dialog.m_file, dialog.m_company, dialog.m_execFirm)) {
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
  // The report reaches the parts of the station it uses by itself.
  registry.AddCommand(
      CMainFrame::kCmdExerciseReport,
      {[](auto& /*station*/, CWnd& mainWindow) { RunExerciseReport(mainWindow); }, nullptr});
}
