/*
 * Runs the frame window around a log list from creation to teardown, with the differences between
 * windows read from m_traits. PreCreateWindow turns the saved section into flags before the window
 * exists, and OnCreate applies them once the status bar is built. Commands pass through OnCommand,
 * which first picks out the list heading's mouse messages and the hot keys and leaves the rest to
 * CBaseFrame. RegisterLines tells the hub which pushed types the window wants, and OnDestroy
 * withdraws that interest while the window still exists. The view pointer may be null, so it is
 * tested before each use.
 */
#include "manager/maint/LogWindowFrame.h"

#include <optional>
#include <utility>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/ActivityLogView.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kLogRefusedText = 3743;
constexpr UINT kLogOriginColumnsText = 3733;
constexpr UINT kLogCmdOriginColumns = 32800;
constexpr UINT kLogCmdToggleMenu = 32804;
// The popup of the log menus that holds the view's switches.
constexpr int kLogViewPopup = 1;
// Station configuration: the station supervises others.
constexpr unsigned kLogSupervisorFeature2 = 0x1000u;
constexpr int kLogMailPaneWidth = 15;
constexpr UINT kLogCmdClose = 32905;
constexpr UINT kLogWindowText = 2615;
constexpr UINT kLogCloseText = 2616;
constexpr UINT kLogExitText = 2617;
}  // namespace

IMPLEMENT_DYNAMIC(CLogWindowFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CLogWindowFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(kLogCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(kLogCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CLogWindowFrame::CLogWindowFrame(int kind, const char* section, const SLogWindowTraits& traits)
    : CBaseFrame(kind), m_traits(traits) {
  SetSection(section);
  // The frame is listed already: it is the first when it is the only one.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kind) <= 1;
}

// Defined here because the header only forward-declares COrvStatusBar, and the unique_ptr member
// needs the complete type to delete it.
CLogWindowFrame::~CLogWindowFrame() = default;

// Either the station type or the feature bit is enough. Without the global session the answer is
// false, so neither the session nor the configuration is touched.
bool CLogWindowFrame::IsSupervisingStation() {
  if (!HasGlobal()) return false;
  return StationSession().GetStationType() == 'S' ||
         (static_cast<unsigned>(StationConfig().Features2) & kLogSupervisorFeature2) != 0;
}

// Null until the bar has a window of its own, so a caller needs only the one null test.
COrvStatusBar* CLogWindowFrame::GetStatusBar() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

BOOL CLogWindowFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstOfKind);
    // A saved ControlBars key wins as a whole. The single switches are read only when it is
    // absent, each falling back to the window's trait, and WriteFrameSettings removes them once it
    // has written ControlBars.
    if (section.Has("ControlBars")) {
      const SControlBars bars = ReadControlBars(section.File(), section.Name());
      m_showTitle = bars.title;
      m_showMenu = bars.menu;
      m_showStatus = bars.status;
    } else {
      m_showTitle = section.Switch("ShowTitle", m_traits.showTitle);
      m_showMenu = section.Switch("ShowMenu", m_traits.showMenu);
      m_showStatus = section.Switch("ShowStatus", m_traits.showStatus);
    }
    if (m_traits.keepsStackKeys) {
      SetTopmost(section.Switch("Topmost", false));
      SetTabStop(section.Switch("Tabstop", false));
    }
  }
  return CBaseFrame::PreCreateWindow(cs);
}

// Returning -1 makes window creation fail. The bar stays in a local until it is set up, so a
// failed Create leaves m_statusBar null.
int CLogWindowFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {1, 59142};
  status->SetIndicators(panes, static_cast<int>(std::size(panes)));
  status->SetPaneInfo(0, panes[0], SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kMailPane, panes[kMailPane], SBPS_NORMAL, kLogMailPaneWidth);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  OnMailIndicatorChanged();
  if (m_showMenu) AddOriginColumnsEntry(GetMenu());
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  // The flag came from the settings before there was a window, and can only now be carried out on
  // it.
  if (IsTopmost()) ApplyTopmost();
  RecalcLayout();
  return 0;
}

// Appends without looking for an earlier entry, so each loaded menu must be passed once; a second
// call would add the separator and the switch again. A null menu, a menu without that popup or a
// station that does not supervise is left alone.
void CLogWindowFrame::AddOriginColumnsEntry(CMenu* menu) {
  CMenu* popup = menu ? menu->GetSubMenu(kLogViewPopup) : nullptr;
  if (!popup || !IsSupervisingStation()) return;
  popup->AppendMenu(MF_SEPARATOR);
  popup->AppendMenu(MF_STRING, kLogCmdOriginColumns, LoadResText(kLogOriginColumnsText));
}

// Builds one popup out of the window's menu resource: each top-level popup is hung in by its
// handle under its own title, and top-level items without a popup are left out. The window popup,
// close and exit follow.
void CLogWindowFrame::ShowHeaderMenu(CPoint screen) {
  CMenu source;
  CMenu menu;
  if (!source.LoadMenu(m_traits.menuId) || !menu.CreatePopupMenu()) return;
  AddOriginColumnsEntry(&source);
  for (int i = 0; i < source.GetMenuItemCount(); ++i) {
    CString title;
    source.GetMenuString(static_cast<UINT>(i), title, MF_BYPOSITION);
    if (CMenu* popup = source.GetSubMenu(i)) {
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup->Detach()), title);
    }
  }
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(MakeHeaderWindowPopup()),
                  LoadResText(kLogWindowText));
  menu.AppendMenu(MF_STRING, kLogCmdClose, LoadResText(kLogCloseText));
  menu.AppendMenu(MF_STRING, ID_APP_EXIT, LoadResText(kLogExitText));
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CLogWindowFrame::OnToggleMenu() {
  // The entry is added only when a menu bar is present after the toggle; hiding the bar leaves
  // GetMenu null.
  if (ToggleMenuBar(m_traits.menuId) && GetMenu()) AddOriginColumnsEntry(GetMenu());
  RecalcLayout();
}

void CLogWindowFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CLogWindowFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The bar hands its double clicks on: one on the mail pane opens the mail.
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CLogWindowFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

void CLogWindowFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window had before it was minimised or maximised is the one kept.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

void CLogWindowFrame::SaveWindowPos() {
  if (HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), GetSection());
  }
}

// Without a window nothing is written, so the saved layout stays as it was. ControlBars holds
// title, menu, a constant 0 and status: a frame with caption and menu but a hidden status bar
// gives "1,1,0,0".
void CLogWindowFrame::WriteFrameSettings(const CSettingsSection& section) const {
  if (!GetSafeHwnd()) return;
  CString bars;
  const COrvStatusBar* status = GetStatusBar();
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              status && status->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  if (m_traits.keepsStackKeys) {
    section.SetSwitch("Topmost", IsTopmost());
    section.SetSwitch("Tabstop", IsTabStop());
  }
  // The rectangle of a minimised or maximised window is not its normal place and must not replace
  // the stored one.
  if (!IsIconic() && !IsZoomed()) {
    CRect rect;
    GetWindowRect(&rect);
    CString pos;
    pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    section.SetText("WindowPos", pos);
  }
  for (const char* older : {"ShowTitle", "ShowMenu", "ShowTool", "ShowStatus"}) {
    section.Remove(older);
  }
}

// The instance number is ignored; the settings go wherever SaveSettings puts them.
void CLogWindowFrame::SaveInstance(int) { SaveSettings(); }

void CLogWindowFrame::SaveSettings() {
  if (m_view) m_view->SaveSettings();
  CBaseFrame::SaveSettings();
}

BOOL CLogWindowFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A hot key of the window's kind (category 3) acts on this window; other hot keys mean
  // nothing here.
  const WORD id = LOWORD(wParam);
  // The list's heading sends its right button's press, moves and release with its id and the
  // point: they move the window, and a click without a move opens the heading's menu.
  if (m_view && m_view->GetSafeHwnd() && lParam != 0) {
    COrvHeaderCtrl& header = m_view->GetHeader();
    std::optional<CPoint> click;
    if (header.GetSafeHwnd() && id == header.GetDlgCtrlID() &&
        m_headerDrag.OnHeaderMouse(HIWORD(wParam),
                                   CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), header, this,
                                   &click)) {
      if (click) ShowHeaderMenu(*click);
      return TRUE;
    }
  }
  // Menu and accelerator commands carry a zero lParam, while control notifications do not, so a
  // control whose id matches a hot key is not taken for one.
  if (HasGlobal() && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    const bool alternate = keys.IsAltHotKeyCommand(id);
    if (alternate || keys.IsHotKeyCommand(id)) {
      // Alternate hot keys use the plain command ids shifted by kAltOffset; taking the offset off
      // finds the same table row.
      const WORD command = alternate ? static_cast<WORD>(id - CHotKeyTable::kAltOffset) : id;
      const CHotKeyRow* row = keys.FindRow(command);
      if (row && row->Category == CHotKeyRow::kCategoryWindow)
        StationWindows().DoWindowHotKey(*row, this);
      // Handled even when no row is found or its category differs, so CBaseFrame never gets a hot
      // key's id.
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

BOOL CLogWindowFrame::PreTranslateMessage(MSG* msg) {
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

// Switching off without an earlier registration does nothing, which also makes a second switch-off
// harmless; switching on is sent each time. Accounts with an empty key are skipped, and with no
// accounts left the first message is not sent, though the basket one still is.
void CLogWindowFrame::RegisterLines(bool on) {
  if (!HasGlobal() || (!on && !m_registered)) return;
  CFrameHub& hub = StationHub();
  CRegisterMsg reg;
  reg.Registering = on;
  for (MsgTypes type : LineTypes()) reg.AddMsgType(type);
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!key.IsEmpty()) reg.AddObject(key, false);
  }
  if (!reg.GetObjects().empty()) hub.SendRegistration(&reg, this);
  // The station's baskets are filed under the station itself.
  CRegisterMsg baskets;
  baskets.Registering = on;
  baskets.AddMsgType(MsgTypes::BasketUpdateMsg);
  baskets.AddObject(StationSession().GetUserId(), true);
  hub.SendRegistration(&baskets, this);
  m_registered = on;
}

void CLogWindowFrame::ShowRefused() const {
  XMessageBox(GetSafeHwnd(), LoadResText(kLogRefusedText), LoadResText(m_traits.titleText),
              MB_OK | MB_ICONWARNING, nullptr);
}

// Withdrawing belongs here and not in the destructor: RegisterLines calls the pure virtual
// LineTypes, whose override is gone by the time this class's destructor runs.
void CLogWindowFrame::OnDestroy() {
  RegisterLines(false);
  CBaseFrame::OnDestroy();
}
