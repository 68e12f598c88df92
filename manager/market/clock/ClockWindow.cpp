/*
 * Runs the clock window: a frame with title, menu and status bar around a form view that holds a
 * digital and an analog clock, one shown at a time. The frame reads its place and bars before the
 * window exists; the view loads the settings and font in OnInitialUpdate and hands them to both
 * clocks. New settings from the dialog pass through TakeSettings, which applies and then saves
 * them. The frame forwards time offset changes and save requests to the view. Without the
 * station's global objects the window still opens, but the view writes no settings.
 */
#include "manager/market/clock/ClockWindow.h"

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {

constexpr int kClockWidth = 400;
constexpr int kClockHeight = 200;
// Both clocks are created with this one id, so code must reach them through m_digital and
// m_analog, not by looking up the id.
constexpr UINT kClockControlId = 0xFFFF;
constexpr SClickMenuPopup kClockMenuPopups[] = {{0, kTextCommandsMenu}, {1, kTextViewMenu}};

LOGFONT StationListFont() {
  // Zeroed first, so a failed GetObject leaves an empty record and not random bytes.
  LOGFONT font{};
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &font);
  return font;
}

}  // namespace

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CClockFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CClockFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CClockFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CClockFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CClockFrame::CClockFrame() : CBaseFrame(kKind) { SetSection(SClockSettings::kSection); }

CClockFrame::~CClockFrame() = default;

// Null while no view is active or the active one is of another type, so callers test the result
// before use.
CClockView* CClockFrame::GetView() const { return dynamic_cast<CClockView*>(GetActiveView()); }

void CClockFrame::OnOpenArgs(const SWindowArgs& args) { m_frameKeys = args.restoredInstance > 0; }

BOOL CClockFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The default size goes in before TakeSavedPlace; set after it, it would overwrite a saved size.
  cs.cx = kClockWidth;
  cs.cy = kClockHeight;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), true);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    // The status bar of a clock that never said otherwise stays hidden.
    m_showStatus = bars.status && (section.Has("ControlBars") || section.Has("ShowStatus"));
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CClockFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  SetMailPane(m_statusBar.get(), kMarketMailPane);
  // The status bar has only just been made, so no earlier change of the mail indicator can have
  // reached its pane; this call brings it up to date.
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  return 0;
}

void CClockFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CClockFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

void CClockFrame::OnServerTimeOffsetChanged() {
  if (CClockView* view = GetView()) view->ApplyTimeDelta();
}

// TimeDelta adds both offsets into one span, so a change of either needs the same refresh.
void CClockFrame::OnTimeZoneOffsetChanged() { OnServerTimeOffsetChanged(); }

// The instance number is not used: the view keeps its state in the one section
// SClockSettings::kSection.
void CClockFrame::SaveInstance(int) {
  if (CClockView* view = GetView()) view->SaveFrameState();
}

void CClockFrame::SaveSettings() {
  if (CClockView* view = GetView()) view->SaveFrameState();
}

void CClockFrame::LoadInstance(int) {
  if (CClockView* view = GetView()) view->SaveSettings();
}

void CClockFrame::SaveWindowPos() {
  if (HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), GetSection());
  }
}

void CClockFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Saved before the base class carries out the command, while the window still has its normal
  // place. SaveFrameState skips the place of a minimised or maximised frame, so this is the moment
  // that keeps it.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CClockFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CClockFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam is 0 for menu and accelerator commands; a control's notification carries its window
  // handle and goes straight to the base class.
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CClockFrame::OnToggleMenu() {
  ToggleMenuBar(kTemplate);
  // Showing or removing the menu changes the client area, so the view and status bar are laid out
  // again.
  RecalcLayout();
}

void CClockFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CClockView, CFormView)

BEGIN_MESSAGE_MAP(CClockView, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_COMMAND(CClockView::kCmdSettings, OnSettings)
ON_COMMAND(CClockView::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CClockView::CClockView() : CFormView(kTemplate) {}

CClockView::~CClockView() = default;

// The sum is taken as seconds: offsets of 3600 and -600 give 3000, or 50 minutes. Without the
// global objects the span is zero.
CTimeSpan CClockView::TimeDelta() {
  if (!HasGlobal()) return CTimeSpan();
  return CTimeSpan(StationSession().GetServerTimeOffset() + StationSession().GetTimeZoneOffset());
}

// Built anew at each call, so it follows the layout file named at that moment. SaveFrameState and
// SaveSettings test HasGlobal before they write through it.
CSettingsSection CClockView::Section() const {
  return CSettingsSection(HasGlobal() ? StationWindows().GetLayoutFileName() : CString(),
                          SClockSettings::kSection);
}

int CClockView::OnCreate(LPCREATESTRUCT cs) {
  if (CFormView::OnCreate(cs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  // Both clocks cover the whole client area, one over the other; ApplySettings later picks the one
  // to show. If either can't be created, -1 makes the creation of the view fail.
  if (!m_digital.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, client, this,
                        kClockControlId) ||
      !m_analog.Create("", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, client, this, kClockControlId)) {
    return -1;
  }
  return 0;
}

void CClockView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  // The hidden clock is resized too, so switching faces needs no new layout. A clock without a
  // window yet is passed over.
  for (CWnd* clock : {static_cast<CWnd*>(&m_digital), static_cast<CWnd*>(&m_analog)}) {
    if (clock->GetSafeHwnd()) clock->MoveWindow(0, 0, cx, cy, TRUE);
  }
}

void CClockView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // Set before LoadSettings, which uses it for the Tabstop and Topmost keys. It stays null under a
  // frame of another class, so later uses test it.
  m_frame = dynamic_cast<CClockFrame*>(GetParentFrame());
  if (m_frame) {
    if (HasGlobal()) m_frame->SetWindowTitle(StationSession().GetUserId());
    if (!m_frame->ShowsStatus() && m_frame->GetStatusBar()) {
      m_frame->GetStatusBar()->ShowWindow(SW_HIDE);
    }
    m_frame->RecalcLayout();
  }
  LoadSettings();
  ApplySettings();
}

void CClockView::LoadSettings() {
  const CSettingsSection section = Section();
  m_settings = ReadClockSettings(section, TimeFormatShows24Hours(UserTimeFormat()));
  // For other frames the two keys are not even read, and the frame keeps the state it has.
  if (m_frame && m_frame->TakesFrameKeys()) {
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    m_frame->ApplyTopmost();
  }
  // Comes after the settings are read, since face, points, weight and slant are taken from them.
  m_font = ClockFont(m_settings, ScreenDpi(), StationListFont());
}

// Both clocks get the settings, whichever is shown, so the other is ready when the face is
// switched. Start follows the digital clock's setters, so it begins with the new values.
void CClockView::ApplySettings() {
  const CTimeSpan delta = TimeDelta();
  m_digital.SetFontIndirect(m_font);
  m_digital.SetShowSeconds(m_settings.showSeconds);
  m_digital.Set24Hours(m_settings.hours24);
  m_digital.SetTimeDelta(delta);
  m_digital.SetServerTime(m_settings.serverTime);
  m_digital.SetBkgndColor(m_settings.back);
  m_digital.SetTextColor(m_settings.fore);
  m_digital.Start();
  m_analog.SetTimeDelta(delta);
  m_analog.SetServerTime(m_settings.serverTime ? 1 : 0);
  m_analog.SetShowSeconds(m_settings.showSeconds ? 1 : 0);
  m_analog.SetBackgroundColor(m_settings.back);
  m_analog.SetHourMinutesHandColor(m_settings.fore);
  CWnd* shown = m_settings.digital ? static_cast<CWnd*>(&m_digital) : &m_analog;
  CWnd* hidden = m_settings.digital ? static_cast<CWnd*>(&m_analog) : &m_digital;
  if (!shown->GetSafeHwnd() || !hidden->GetSafeHwnd()) return;
  hidden->ShowWindow(SW_HIDE);
  // Disabled as well as hidden, so it can't take input; the shown clock is enabled again because
  // an earlier switch may have disabled it.
  hidden->EnableWindow(FALSE);
  shown->ShowWindow(SW_SHOW);
  shown->EnableWindow(TRUE);
}

void CClockView::ApplyTimeDelta() {
  const CTimeSpan delta = TimeDelta();
  m_digital.SetTimeDelta(delta);
  m_analog.SetTimeDelta(delta);
  // Shown again now, not at the next second.
  if (m_digital.GetSafeHwnd()) m_digital.Start();
  // An analog clock that isn't running in real time is left stopped.
  if (m_analog.GetSafeHwnd() && m_analog.GetRealTime()) {
    // Restarted, the face takes the new time now; painted again whole, its points included.
    m_analog.SetRealTime(0);
    m_analog.SetRealTime(1);
    m_analog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CClockView::SaveFrameState() {
  if (!m_frame || !m_frame->GetSafeHwnd() || !HasGlobal()) return;
  const CSettingsSection section = Section();
  const COrvStatusBar* status = m_frame->GetStatusBar();
  CString bars;
  // The order is title, menu, tool, status, with the tool field fixed at 0. A frame with a caption
  // and a menu but no visible status bar gives "1,1,0,0".
  bars.Format("%d,%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) != 0 ? 1 : 0,
              m_frame->GetMenu() ? 1 : 0, 0,
              status && status->GetSafeHwnd() && status->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetSwitch("Topmost", m_frame->IsTopmost());
  section.SetSwitch("Tabstop", m_frame->IsTabStop());
  // A minimised or maximised frame keeps the place saved earlier, so its passing size doesn't
  // replace the normal one.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->SaveWindowPos();
}

void CClockView::SaveSettings() {
  SaveFrameState();
  if (!HasGlobal()) return;
  // A copy is filled from m_font, so m_settings stays as it was. If the settings named no font,
  // m_font is the list font and its face and size are what gets stored.
  SClockSettings stored = m_settings;
  TakeClockFont(stored, m_font, ScreenDpi());
  WriteClockSettings(Section(), stored);
}

// Both members are set first, because ApplySettings and SaveSettings work from them and take no
// arguments.
void CClockView::TakeSettings(const SClockSettings& settings, const LOGFONT& font) {
  m_settings = settings;
  m_font = font;
  ApplySettings();
  SaveSettings();
}

void CClockView::OnSettings() {
  CClockSettingsDlg dialog(m_settings, m_font, this);
  // Without the global objects the dialog isn't opened. The dialog holds its own copies, so any
  // result but IDOK leaves the clock unchanged.
  if (!HasGlobal() || StationWindows().DoModal(&dialog, true) != IDOK) return;
  TakeSettings(dialog.GetSettings(), dialog.GetFont());
}

void CClockView::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CClockView::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_frame) {
    CFormView::OnRButtonDown(flags, point);
    return;
  }
  // All three mouse handlers give m_drag screen points, which stay comparable even if the window
  // moves between two messages; client points would shift with it.
  ClientToScreen(&point);
  m_drag.Press(*this, *m_frame, point);
}

void CClockView::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  if (!m_drag.Move(screen)) CFormView::OnMouseMove(flags, point);
}

void CClockView::OnRButtonUp(UINT flags, CPoint point) {
  // A release without a press seen by m_drag, as when OnRButtonDown found no frame, goes to the
  // base class.
  if (!m_drag.IsPressed()) {
    CFormView::OnRButtonUp(flags, point);
    return;
  }
  ClientToScreen(&point);
  // Release stands before the frame test so that it runs in either case; the menu opens only if it
  // returns true.
  if (m_drag.Release(point) && m_frame) {
    ShowWindowClickMenu(*m_frame, CClockFrame::kTemplate, kClockMenuPopups, point);
  }
}
