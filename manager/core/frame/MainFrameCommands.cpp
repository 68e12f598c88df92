// The main window's commands that open windows, with their rules.

#include "manager/core/app/ExerciseReport.h"
#include "manager/core/app/ZevIdavView.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/risk/TarvexExRptDlg.h"
#include "platform/base/Time.h"
#include "platform/profile/Profile.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdTarget.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// What a command hands its window: nothing, the link symbol (in link mode), the link symbol or
// the link text for an option symbol, or the account chosen in the list.
enum class Arg { None, Symbol, Stock, Account };

struct SOpenCommand {
  UINT id;
  Arg arg;
  bool (*right)(const CGlobal&);
  void (*open)(CGlobal&, const CString& value);
};

bool Anyone(const CGlobal&) { return true; }

constexpr int kBookOfBrokersRight = 0x08;

const SOpenCommand kOpenCommands[] = {
    {32774, Arg::None, Anyone,
     [](CGlobal& g, const CString&) {
       g.SetMonitorSection("SingleMonitor-0");
       g.OpenSingleMonitorWindow();
     }},
    {32837, Arg::Account, Anyone,
     [](CGlobal& g, const CString& account) {
       g.SetMonitorSection("SingleMonitor-0");
       g.OpenSingleMonitorWindow(account);
     }},
    {32823, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenPositionSummaryWindow(); }},
    {32839, Arg::Account, Anyone,
     [](CGlobal& g, const CString& account) {
       SWindowArgs args;
       args.account = account;
       g.OpenPositionSummaryWindow(args);
     }},
    {32775, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenMailWindow(); }},
    {32781, Arg::None, [](const CGlobal& g) { return g.IsStockWatchAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenStockWatchWindow(); }},
    {32808, Arg::Stock, [](const CGlobal& g) { return g.IsTasAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenTasWindow(symbol); }},
    {32812, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenClockWindow(); }},
    {32817, Arg::Stock, [](const CGlobal& g) { return g.IsChartProgramAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.StartChartProgram(false, symbol); }},
    {32825, Arg::None, [](const CGlobal& g) { return g.MayOpenTraderList(); },
     [](CGlobal& g, const CString&) { g.OpenTraderListWindow(); }},
    {32829, Arg::None, [](const CGlobal& g) { return (g.StationCfg.Features & 0x8u) != 0; },
     [](CGlobal& g, const CString&) { g.OpenTradeMaintWindow(); }},
    {32836, Arg::None, [](const CGlobal& g) { return g.MayOpenAcctList(); },
     [](CGlobal& g, const CString&) { g.OpenAcctListWindow(); }},
    {32847, Arg::None, [](const CGlobal& g) { return g.IsMdxAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenMdxWindow(); }},
    {32858, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenNewsWindow(); }},
    {32864, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenFunDataWindow(); }},
    {32874, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenTopTenWindow(); }},
    {32875, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenTradeSumWindow(); }},
    {32881, Arg::Stock, [](const CGlobal& g) { return g.IsMiniOeAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenMiniOeWindow(symbol); }},
    {32882, Arg::Stock, [](const CGlobal& g) { return g.IsLevelTwoAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenLevelTwoWindow(args);
     }},
    {32892, Arg::Stock, [](const CGlobal& g) { return g.IsLevelOneAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenLevelOneWindow(args);
     }},
    {32929, Arg::Symbol, [](const CGlobal& g) { return g.IsDomeAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenDomeWindow(args);
     }},
    {33103, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenLoeWindow(); }},
    {33141, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenCardedTeWindow(); }},
    {33167, Arg::Symbol, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenOptionsChainWindow(symbol); }},
    {33169, Arg::Symbol, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenOptionsOeWindow(args);
     }},
    {33207, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenAmWindow(); }},
    {33222, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenActLogWindow(); }},
    {33259, Arg::None, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenOptionsRiskWindow(); }},
    {33290, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenGroupRiskWindow(); }},
    {33329, Arg::None, [](const CGlobal& g) { return (g.StationCfg.Features2 & 0x80000u) != 0; },
     [](CGlobal& g, const CString&) { g.OpenLocateWindow(); }},
    {33359, Arg::None,
     [](const CGlobal& g) { return (g.StationCfg.RegionFlags & kBookOfBrokersRight) != 0; },
     [](CGlobal& g, const CString&) { g.OpenBobWindow(); }},
    {33373, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenRssFeedWindow(); }},
    {33391, Arg::Stock, [](const CGlobal& g) { return g.IsChartAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenChartWindow(symbol); }},
    {33399, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenSeekingAlphaWindow(); }},
    {33471, Arg::None, [](const CGlobal& g) { return g.IsImbMonAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenImbMonWindow(); }},
    {33475, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenScannerWindow(); }},
};

constexpr UINT kTextReportWritten = 6850;
constexpr UINT kTextReportCaption = 6851;
constexpr UINT kTextReportNotOpened = 6852;

const SOpenCommand* FindOpenCommand(UINT id) {
  for (const SOpenCommand& command : kOpenCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

}  // namespace

bool CMainFrame::IsLayoutLoading() const { return !m_global.AreStartupWindowsDone(); }

bool CMainFrame::IsReady() const {
  return m_global.GetSessionState() != 0 && !IsLayoutLoading() && m_startupComplete;
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  const SOpenCommand* command = FindOpenCommand(id);
  if (!command || handlerInfo || (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)) {
    return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
  }
  const bool oneAccount = command->arg != Arg::Account ||
                          (m_mainList && m_mainList->GetListCtrl().GetSelectedCount() == 1);
  const bool enabled = IsReady() && command->right(m_global) && oneAccount;
  if (code == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(extra)->Enable(enabled ? TRUE : FALSE);
    return TRUE;
  }
  if (!enabled) return TRUE;
  CString value;
  if (command->arg == Arg::Account) {
    value = m_mainList->GetSelectedAccount();
  } else if (command->arg != Arg::None && m_linkMode) {
    // An option's windows of stock kinds open on the underlying the link text names.
    const bool option = m_linkSymbol.Find(".O") >= 0;
    value = command->arg == Arg::Stock && option ? m_linkText : m_linkSymbol;
  }
  command->open(m_global, value);
  return TRUE;
}

void CMainFrame::OnExerciseReport() {
  CTarvexExRptDlg dialog(this);
  ReportsKeys& reports = m_global.Settings.Reports;
  dialog.m_company = reports.TarvexExCompany;
  dialog.m_execFirm = reports.TarvexExExecFirm;
  if (m_global.DoModal(&dialog, true) != IDOK) return;
  reports.TarvexExCompany = dialog.m_company;
  reports.TarvexExExecFirm = dialog.m_execFirm;
  const CString layout = m_global.GetLayoutFileName();
  WritePrivateProfileString("Reports", "TarvexExCompany", dialog.m_company, layout);
  WritePrivateProfileString("Reports", "TarvexExExecFirm", dialog.m_execFirm, layout);
  if (!WriteExerciseReport(dialog.m_file, dialog.m_company, dialog.m_execFirm)) return;
  XMessageBox(GetSafeHwnd(), LoadResText(kTextReportWritten), LoadResText(kTextReportCaption),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

bool CMainFrame::WriteExerciseReport(const CString& path, const CString& company,
                                     const CString& execFirm) {
  const OrvTime now = m_global.GetServerTime();
  const CString date = FormatLocalTime(now, "%Y%m%d").c_str();
  const CString time = FormatLocalTime(now, "%H%M%S").c_str();
  const auto trades = CExerciseReport::Collect(m_global.Cache, m_global);
  if (CExerciseReport::Write(path, date, time, company, execFirm, trades)) return true;
  XMessageBox(GetSafeHwnd(), FormatResText(kTextReportNotOpened, path.GetString()),
              LoadResText(kTextReportCaption), MB_OK | MB_ICONWARNING, nullptr);
  return false;
}
