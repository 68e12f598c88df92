// The main window's commands: those that open windows, with their rules, and the session's
// own (login, layouts, settings files, diagnostics).

#include <optional>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/BannerBar.h"
#include "manager/core/frame/BorrowListDialogs.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/RegistrationTableDlg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ModalCommonDialog.h"
#include "msglib/marketdata/LoginStatusMsg.h"
#include "platform/base/ClockWait.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/CmdTarget.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/FolderDialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// What a command hands its window: nothing, the link symbol (in link mode), the link symbol or
// the link text for an option symbol, or the account chosen in the list.
enum class Arg { None, Symbol, Stock, Account };

// One row for each command that opens a window or program. OnCmdMsg finds the row by id and uses
// the same fields to grey the menu item and to run the command, so the two can't disagree. Both
// callbacks are plain function pointers, so the lambdas in the table can't capture anything and
// must work from the CGlobal they are handed.
struct SOpenCommand {
  UINT id;
  // The window kind it opens (0: a program, not a window).
  int kind;
  // Tells OnCmdMsg which string to pass to open. None passes an empty string, and Symbol and Stock
  // do the same outside link mode, so an open callback that takes a symbol must cope with an empty
  // one. Account also adds a condition: exactly one row must be selected in the main list.
  Arg arg;
  // Asked on every menu update as well as before running, so it should stay a cheap test without
  // side effects.
  bool (*right)(const CGlobal&);
  void (*open)(CGlobal&, const CString& value);
};

bool Anyone(const CGlobal&) { return true; }

// A bit mask tested against StationCfg.RegionFlags, unlike the rights of other rows that look at
// Features or Features2.
constexpr int kBookOfBrokersRight = 0x08;

// Ids must be unique here, because FindOpenCommand stops at the first match. An id that the window
// registry or the switch in RunOtherCommand also handles is normally taken there first, and its
// row here is not reached. The second number must match the kind that open really creates, since
// availability is judged by that kind's template.
const SOpenCommand kOpenCommands[] = {
    {32774, 156, Arg::None, Anyone,
     [](CGlobal& g, const CString&) {
       // The section is named before the window is opened, here and in the row that passes an
       // account; keep that order.
       g.SetMonitorSection("SingleMonitor-0");
       g.OpenSingleMonitorWindow();
     }},
    {32837, 156, Arg::Account, Anyone,
     [](CGlobal& g, const CString& account) {
       g.SetMonitorSection("SingleMonitor-0");
       g.OpenSingleMonitorWindow(account);
     }},
    {32823, 106, Arg::None, Anyone,
     [](CGlobal& g, const CString&) { g.OpenPositionSummaryWindow(); }},
    {32839, 106, Arg::Account, Anyone,
     [](CGlobal& g, const CString& account) {
       SWindowArgs args;
       args.account = account;
       g.OpenPositionSummaryWindow(args);
     }},
    {32775, 108, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenMailWindow(); }},
    {32781, 104, Arg::None, [](const CGlobal& g) { return g.IsStockWatchAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenStockWatchWindow(); }},
    {32808, 105, Arg::Stock, [](const CGlobal& g) { return g.IsTasAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenTasWindow(symbol); }},
    {32812, 116, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenClockWindow(); }},
    {32817, 0, Arg::Stock, [](const CGlobal& g) { return g.IsChartProgramAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.StartChartProgram(false, symbol); }},
    {32825, 110, Arg::None, [](const CGlobal& g) { return g.MayOpenTraderList(); },
     [](CGlobal& g, const CString&) { g.OpenTraderListWindow(); }},
    {32829, 111, Arg::None, [](const CGlobal& g) { return (g.StationCfg.Features & 0x8u) != 0; },
     [](CGlobal& g, const CString&) { g.OpenTradeMaintWindow(); }},
    {32836, 117, Arg::None, [](const CGlobal& g) { return g.MayOpenAcctList(); },
     [](CGlobal& g, const CString&) { g.OpenAcctListWindow(); }},
    {32847, 122, Arg::None, [](const CGlobal& g) { return g.IsMdxAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenMdxWindow(); }},
    {32858, 120, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenNewsWindow(); }},
    {32864, 125, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenFunDataWindow(); }},
    {32874, 126, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenTopTenWindow(); }},
    {32875, 129, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenTradeSumWindow(); }},
    {32881, 124, Arg::Stock, [](const CGlobal& g) { return g.IsMiniOeAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenMiniOeWindow(symbol); }},
    {32882, 102, Arg::Stock, [](const CGlobal& g) { return g.IsLevelTwoAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenLevelTwoWindow(args);
     }},
    {32892, 101, Arg::Stock, [](const CGlobal& g) { return g.IsLevelOneAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenLevelOneWindow(args);
     }},
    {32929, 135, Arg::Symbol, [](const CGlobal& g) { return g.IsDomeAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenDomeWindow(args);
     }},
    {33103, 136, Arg::None, [](const CGlobal& g) { return g.CmdLine.ListOE; },
     [](CGlobal& g, const CString&) { g.OpenLoeWindow(); }},
    {33141, 138, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenCardedTeWindow(); }},
    {33167, 139, Arg::Symbol, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenOptionsChainWindow(symbol); }},
    {33169, 141, Arg::Symbol, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString& symbol) {
       SWindowArgs args;
       args.symbol = symbol;
       g.OpenOptionsOeWindow(args);
     }},
    {33207, 142, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenAmWindow(); }},
    {33222, 143, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenActLogWindow(); }},
    {33223, 107, Arg::None, Anyone,
     [](CGlobal& g, const CString&) { g.OpenActLogWindow(0, false); }},
    {33259, 145, Arg::None, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenOptionsRiskWindow(); }},
    {33290, 146, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenGroupRiskWindow(); }},
    {33329, 150, Arg::None,
     [](const CGlobal& g) { return (g.StationCfg.Features2 & 0x80000u) != 0; },
     [](CGlobal& g, const CString&) { g.OpenLocateWindow(); }},
    {33359, 153, Arg::None,
     [](const CGlobal& g) { return (g.StationCfg.RegionFlags & kBookOfBrokersRight) != 0; },
     [](CGlobal& g, const CString&) { g.OpenBobWindow(); }},
    {33373, 152, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenRssFeedWindow(); }},
    {33391, 162, Arg::Stock, [](const CGlobal& g) { return g.IsChartAllowed(); },
     [](CGlobal& g, const CString& symbol) { g.OpenChartWindow(symbol); }},
    {33399, 159, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenSeekingAlphaWindow(); }},
    {33471, 158, Arg::None, [](const CGlobal& g) { return g.IsImbMonAllowed(); },
     [](CGlobal& g, const CString&) { g.OpenImbMonWindow(); }},
    {33475, 161, Arg::None, Anyone, [](CGlobal& g, const CString&) { g.OpenScannerWindow(); }},
    {33480, 137, Arg::None, Anyone,
     [](CGlobal& g, const CString&) { g.OpenKindWindow(137, {}); }},
};

constexpr UINT kTextListenPortsCaption = 3354;
constexpr UINT kTextBackupFolderTitle = 3358;
constexpr UINT kTextRestoreFolderTitle = 3359;
constexpr UINT kTextResetLoginStatus = 6846;
constexpr UINT kTextResetLoginStatusCaption = 6847;
constexpr UINT kTextLoginStatusReset = 6848;
constexpr UINT kTextDisconnected = 6641;
constexpr UINT kMainFrameCommandsAppTitle = 3259;
// The DDE right: the first permission word's bit 4.
constexpr DWORD kDdeRight = 0x4;
constexpr int kDisconnectEvent = 99;
// Both pauses are fixed times in milliseconds; neither ends early when a reply comes in.
constexpr DWORD kReloadPauseMs = 500;
constexpr DWORD kLoginStatusPauseMs = 250;

// A firm-table dialog run with every window disabled; while it runs the main window hands it the
// replies of its kind.
template <class Dialog>
void RunHeldDialog(CGlobal& global, CMainFrame& main,
                   std::optional<CMainFrame::ReplyDialog> slot = std::nullopt) {
  // The dialog lives on the stack for the length of the modal run. It is put in its reply slot
  // before DoModal, so that replies arriving while it is open can find it. Without a slot, nothing
  // is registered with the main window.
  Dialog dialog(global);
  if (slot) main.SetReplyDialog(*slot, &dialog);
  global.DoModal(&dialog, true);
  // The slot must be emptied before this function returns: the dialog is destroyed then, and a
  // later reply would otherwise reach a dead pointer.
  if (slot) main.SetReplyDialog(*slot, nullptr);
}

// Returns a pointer into the constant table, valid for the life of the program, or null when the
// id opens no window from it.
const SOpenCommand* FindOpenCommand(UINT id) {
  for (const SOpenCommand& command : kOpenCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

}  // namespace

bool CMainFrame::IsLayoutLoading() const { return !m_global.AreStartupWindowsDone(); }

// Window commands need all three: a session state other than 0, startup windows that are done, and
// the main window's own startup complete. OnCmdMsg checks this for every row of the table, and the
// DDE command needs it too.
bool CMainFrame::IsReady() const {
  return m_global.GetSessionState() != 0 && !IsLayoutLoading() && m_startupComplete;
}

// Tries the handlers in a fixed order: registered commands, then the session's own commands, then
// the table of windows, then the base class. The first that claims the id ends the search.
// Returning TRUE means "handled", even when the command was disabled and nothing ran.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  if (RunRegisteredCommand(id, code, extra, handlerInfo)) return TRUE;
  // A non-null handlerInfo asks who would handle the command and must not run it, so such queries
  // go to the base class here. Past this point the code is either a command or a menu update,
  // which is what makes the later cast of extra to CCmdUI valid.
  if (handlerInfo || (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)) {
    return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
  }
  if (RunOtherCommand(id, code, extra)) return TRUE;
  const SOpenCommand* command = FindOpenCommand(id);
  if (!command) return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
  // With no main list, or with zero or several rows selected, an account command is disabled. The
  // read of m_mainList further down relies on this test, since it does not check the pointer
  // again.
  const bool oneAccount = command->arg != Arg::Account ||
                          (m_mainList && m_mainList->GetListCtrl().GetSelectedCount() == 1);
  // A kind whose window this build does not have stays greyed rather than doing nothing.
  const bool available = command->kind == 0 || m_global.GetKindTemplate(command->kind);
  const bool enabled = IsReady() && available && command->right(m_global) && oneAccount;
  if (code == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(extra)->Enable(enabled ? TRUE : FALSE);
    return TRUE;
  }
  // A command can arrive without its menu item, for instance from an accelerator key, so the
  // rights are enforced here too. TRUE swallows it instead of passing it on to the base class.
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

// Returns false when the registry doesn't know the id, which lets OnCmdMsg go on to the built-in
// commands. It is called before handlerInfo is tested there, so it has to deal with handler
// queries itself.
bool CMainFrame::RunRegisteredCommand(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  const CWindowRegistry::SCommand* command = m_global.WindowRegistry.FindCommand(id);
  if (!command) return false;
  if (code == CN_COMMAND) {
    if (handlerInfo) {
      // A query only gets the target filled in; running the command here would open a window just
      // because someone asked who handles it.
      handlerInfo->target = this;
    } else {
      command->run(m_global, *this);
    }
    return true;
  }
  // A registered command without an enabled callback leaves its menu update unclaimed, so the
  // search continues and the base class may decide the item's state. Running such a command is
  // still claimed above.
  if (code != CN_UPDATE_COMMAND_UI || handlerInfo || !command->enabled) return false;
  static_cast<CCmdUI*>(extra)->Enable(command->enabled(m_global) ? TRUE : FALSE);
  return true;
}

// Works in two passes. The first switch claims the id and works out whether it is enabled; an id
// missing there returns false and goes on to the table of windows. The second pass, through
// RunTableDialog and the last switch, does the work. A new command therefore needs a case in both
// passes.
bool CMainFrame::RunOtherCommand(UINT id, int code, void* extra) {
  // Null means the command is being run, not updated; the rest of the function tells the two apart
  // by this pointer.
  auto* ui = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra) : nullptr;
  const bool loggedIn = m_global.IsLoggedIn();
  // The id is compared first, so the mutex is looked up only for the DDE command and not on each
  // update of every other item.
  const bool ddeRunning =
      id == kCmdDdeServer && CSingleInstanceGuard::IsRunning(LoadResText(kTextDdeMutex));
  bool enabled = true;
  switch (id) {
    case kLoginPaneId:
    case kQuotePaneId:
      // The panes are refreshed as part of the update pass and are claimed without being enabled
      // or disabled here.
      if (ui) UpdateConnectionPanes();
      return true;
    case kCmdLogIn:
    case kCmdRegistrations:
    case kCmdListenPorts:
    case kCmdSettings:
    case kCmdBackupSettings:
    case kCmdRestoreSettings:
    case kCmdResetLoginStatus:
    case kCmdDisconnect:
    case kCmdHardToBorrow:
    case kCmdAcctAlloc:
    case kCmdCommissions:
    case kCmdEasyToBorrowReload:
    case kCmdBrokerCodes:
    case kCmdTickSizes:
    case kCmdProfileMandatory:
    case kCmdProfile:
    case kCmdNothing:
      break;
    case kCmdPropDests:
    case kCmdInterestRates:
      enabled = loggedIn && m_global.IsStationTypeS();
      break;
    case kCmdLoginStatus:
      // It shuts other stations down: only who may list the traders may open it.
      enabled = m_global.MayOpenTraderList();
      break;
    case kCmdOtherMarketStatus:
      enabled = false;
      break;
    case kCmdReloadAccounts:
      // Needs no login test, unlike the layout commands below, which need both a login and
      // finished startup windows.
      enabled = !IsLayoutLoading();
      break;
    case kCmdDdeServer:
      enabled = IsReady() && (m_global.StationCfg.Features & kDdeRight) != 0;
      // The tick shows whether the program is running, whatever the item's enabled state, so it
      // can be both ticked and grey.
      if (ui) ui->SetCheck(ddeRunning ? 1 : 0);
      break;
    case kCmdBanner:
      enabled = !m_global.CmdLine.Vivedora;
      if (ui) ui->SetCheck(IsBannerVisible() ? 1 : 0);
      break;
    case kCmdOpenLayout:
    case kCmdSaveLayout:
    case kCmdSaveLayoutAs:
      enabled = loggedIn && !IsLayoutLoading();
      break;
    default:
      return false;
  }
  if (ui) {
    ui->Enable(enabled ? TRUE : FALSE);
    return true;
  }
  // A disabled command counts as handled and does nothing. RunTableDialog returns false for ids it
  // doesn't own, and only those reach the switch below.
  if (!enabled || RunTableDialog(id)) return true;
  switch (id) {
    case kCmdLogIn:
      m_global.PromptLoginAndConnect(false);
      break;
    case kCmdRegistrations:
      OnRegistrations();
      break;
    case kCmdListenPorts:
      OnListenPorts();
      break;
    case kCmdSettings:
      OnGlobalSettings();
      break;
    case kCmdReloadAccounts:
      OnReloadAccounts();
      break;
    case kCmdDdeServer:
      m_global.StartDdeProgram();
      break;
    case kCmdBackupSettings:
    case kCmdRestoreSettings: {
      const bool backup = id == kCmdBackupSettings;
      const CString title = LoadResText(backup ? kTextBackupFolderTitle : kTextRestoreFolderTitle);
      CFolderDialog dialog(title, nullptr, this);
      // Cancelling only leaves the switch; the command still counts as handled.
      if (DoModalCommon(m_global, dialog) != IDOK) break;
      if (backup) {
        m_global.BackupSettings(dialog.GetFolderPath());
      } else {
        m_global.RestoreSettings(dialog.GetFolderPath());
      }
      break;
    }
    case kCmdResetLoginStatus:
      OnResetLoginStatus();
      break;
    case kCmdBanner:
      ShowBanner(!IsBannerVisible());
      break;
    case kCmdOpenLayout:
      OnOpenLayout();
      break;
    case kCmdSaveLayout:
      // Asks for a name only while the layout has none. Once GetNamedLayout returns a path, Save
      // writes to it without a dialog, whereas Save As passes true and always asks.
      OnSaveLayout(m_global.GetNamedLayout().IsEmpty());
      break;
    case kCmdSaveLayoutAs:
      OnSaveLayout(true);
      break;
    case kCmdDisconnect:
      m_global.CloseMainConnection(kDisconnectEvent, -1, true, LoadResText(kTextDisconnected));
      break;
    default:
      break;
  }
  return true;
}

// Checks no rights itself: the caller must already have found the command enabled. Dialogs started
// without a ReplyDialog value get no replies through the main window's slots.
bool CMainFrame::RunTableDialog(UINT id) {
  CGlobal& g = m_global;
  switch (id) {
    case kCmdPropDests:
      RunHeldDialog<CPropDestDlg>(g, *this, ReplyDialog::PropDest);
      return true;
    case kCmdLoginStatus:
      RunHeldDialog<CLoginStatusMaintDlg>(g, *this, ReplyDialog::LoginStatus);
      return true;
    case kCmdHardToBorrow:
      RunHeldDialog<CHtbListMaintDlg>(g, *this, ReplyDialog::HardToBorrow);
      return true;
    case kCmdAcctAlloc:
      RunHeldDialog<CAcctAllocDlg>(g, *this, ReplyDialog::AcctAlloc);
      return true;
    case kCmdCommissions:
      RunHeldDialog<CCommissionDlg>(g, *this, ReplyDialog::Commission);
      return true;
    case kCmdInterestRates:
      RunHeldDialog<CInterestRateDlg>(g, *this);
      return true;
    case kCmdEasyToBorrowReload:
      RunHeldDialog<CEtbReloadDlg>(g, *this, ReplyDialog::EasyToBorrowReload);
      return true;
    case kCmdBrokerCodes:
      RunHeldDialog<CBrokerCodeListDlg>(g, *this);
      return true;
    case kCmdTickSizes:
      RunHeldDialog<CTickSizeDlg>(g, *this);
      return true;
    case kCmdProfileMandatory:
    case kCmdProfile:
      g.EditUserProfile(id == kCmdProfileMandatory);
      return true;
    default:
      return false;
  }
}

// The dialog is modeless and outlives this call, so it is made on the heap and not on the stack as
// the modal ones are. It is deleted here only if its window could not be created; afterwards this
// function keeps no pointer to it.
void CMainFrame::OnRegistrations() {
  // Each command opens another snapshot; the newest is the one remembered.
  auto* dialog = new CRegistrationTableDlg(m_global);
  if (!dialog->CreateModeless()) {
    delete dialog;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}

// The two pages are locals lent to the sheet by pointer, so they must outlive RunSettingsSheet and
// are still readable afterwards. The main list fills them before the sheet opens and takes the
// edited values back when it closes.
void CMainFrame::OnGlobalSettings() {
  CMgrGeneralPg listPage;
  CMgrHilitePg hilitePage;
  if (m_mainList) m_mainList->FillSettingsPages(listPage, hilitePage);
  // The sheet stores the hot-key settings and rebuilds the key translations itself.
  const std::optional<SSettingsChange> change =
      m_global.WindowRegistry.RunSettingsSheet(m_global, this, {&listPage, &hilitePage});
  // An empty result means there is no change to apply, so neither the list nor the other windows
  // are touched.
  if (!change) return;
  if (m_mainList) m_mainList->ApplySettings(listPage, hilitePage);
  // Sent after the main list has taken its new values, so whoever reacts to the broadcast finds
  // the list already updated.
  m_global.FrameHub.BroadcastSettingsChanged(*change);
}

void CMainFrame::OnListenPorts() {
  CString text;
  text.Format("Listen port:\t%u\neSignal port:\t%u\nSungard port:\t%u", m_global.GetListenPort(),
              m_global.GetEsignalListenPort(), m_global.GetSungardListenPort());
  XMessageBox(GetSafeHwnd(), text, LoadResText(kTextListenPortsCaption), MB_OK | MB_ICONWARNING,
              nullptr);
}

// Sends the request with an empty string instead of an account, then holds the wait cursor for
// half a second. The pause is not tied to the answer, which may come sooner or later.
void CMainFrame::OnReloadAccounts() {
  BeginWaitCursor();
  m_global.RequestAccounts(CString());
  WaitOnClock(kReloadPauseMs);
  EndWaitCursor();
}

void CMainFrame::OnResetLoginStatus() {
  // Any answer but Yes, including closing the box, leaves before a message is built.
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextResetLoginStatus),
                  LoadResText(kTextResetLoginStatusCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  CLoginStatusMsg reset;
  reset.MsgType = MsgTypes::LoginStatusMaintMsg;
  reset.Reconcile = true;
  // The message is stamped from the main connection before it is sent; the type and the Reconcile
  // flag alone are set by hand.
  m_global.StampFromMainConnection(reset);
  m_global.SendToServer(reset);
  WaitOnClock(kLoginStatusPauseMs);
  XMessageBox(GetSafeHwnd(), LoadResText(kTextLoginStatusReset),
              LoadResText(kMainFrameCommandsAppTitle), MB_OK, nullptr);
}

void CMainFrame::OnOpenLayout() {
  CString extension = LoadResText(kTextLayoutExtension);
  // OFN_FILEMUSTEXIST makes the dialog refuse a name that isn't there, so OpenLayoutFile gets the
  // path of a file that existed when it was picked.
  CFileDialog dialog(TRUE, extension, LoadResText(kTextLayoutFileName),
                     OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, LoadResText(kTextLayoutFilter), this);
  if (DoModalCommon(m_global, dialog) != IDOK) return;
  m_global.OpenLayoutFile(dialog.GetPathName());
}

// With askName false the current layout's path is used as it is, so the caller must make sure it
// isn't empty; the Save command does so by passing true in that case.
void CMainFrame::OnSaveLayout(bool askName) {
  CString path = m_global.GetNamedLayout();
  if (askName) {
    // Proposes the current path, or the default file name when the layout has not been named yet.
    const CString name = path.IsEmpty() ? LoadResText(kTextLayoutFileName) : path;
    CFileDialog dialog(FALSE, LoadResText(kTextLayoutExtension), name,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadResText(kTextLayoutFilter),
                       this);
    // Cancelling returns before anything is stored, so the main list's settings are not saved
    // either.
    if (DoModalCommon(m_global, dialog) != IDOK) return;
    path = dialog.GetPathName();
  }
  // The list stores its settings before the layout is saved, so a save that reads the stored
  // settings finds the current ones. Swapping the two lines could leave the list's latest state
  // out of the layout.
  if (m_mainList) m_mainList->SaveSettings();
  m_global.SaveNamedLayout(path);
}
