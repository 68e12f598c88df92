/*
 * Runs the messenger window: it builds the bars and the two panes, keeps their settings and
 * carries mail between the server and the panes. PreCreateWindow reads the saved bars and pane
 * sizes, which OnCreate and OnCreateClient then use. OnFrameReady starts two chains of pages,
 * stored mail and stations, in which a reply handled by OnReplyMsg may cause the next request.
 * m_listLoading keeps OnUpdateMsg from appending live mail between stored pages, and m_active
 * decides whether the mail signal flashes the window or is stopped. Sending goes through the
 * recipient bar, whichever key or button asked for it.
 */
#include "manager/maint/mail/MailMsgFrame.h"

#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/mail/MailEntries.h"
#include "manager/maint/mail/MailRecipientBar.h"
#include "manager/maint/mail/MailViews.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {

constexpr UINT kTextMailListRefused = 6212;
// Bit 30 of a key message: the key was already down (an auto-repeat).
constexpr LPARAM kMailKeyRepeat = 1 << 30;
// Bit 24: a key of the extended block (Enter of the keypad).
constexpr LPARAM kMailKeyExtended = 1 << 24;

// The high bit of GetKeyState says the key is down. The low bit is the toggle state, so testing
// the whole value would also report a key that was merely pressed an odd number of times.
bool MailKeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CMailMsgFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMailMsgFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_COMMAND(CMailRecipientDlgBar::kSendButton, OnSend)
ON_COMMAND(CMailRecipientDlgBar::kNewMessageButton, OnNewMessage)
ON_COMMAND(CMailMsgFrame::kCmdSend, OnSend)
ON_COMMAND(CMailMsgFrame::kCmdNewMessage, OnNewMessage)
ON_COMMAND(CMailMsgFrame::kCmdSettings, OnSettings)
ON_COMMAND(CMailMsgFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CMailMsgFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CMailMsgFrame::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CMailMsgFrame::CMailMsgFrame() : CBaseFrame(kKind) { SetSection("Messenger-0"); }

// Defined here because the header only declares the two bar classes, and their unique_ptr members
// need the complete types to delete them.
CMailMsgFrame::~CMailMsgFrame() = default;

BOOL CMailMsgFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), true);
    int bars[4] = {1, 1, 0, 0};
    // All four numbers must be read, otherwise the separate switches below decide. "1,0,0,1" gives
    // a title and a status bar but no menu; the third number only holds its position and is not
    // used.
    if (std::sscanf(section.Text("ControlBars").GetString(), "%d,%d,%d,%d", &bars[0], &bars[1],
                    &bars[2], &bars[3]) == 4) {
      m_showTitle = bars[0] != 0;
      m_showMenu = bars[1] != 0;
      m_showStatus = bars[3] != 0;
    } else {
      m_showTitle = section.Switch("ShowTitle", true);
      m_showMenu = section.Switch("ShowMenu", true);
      m_showStatus = section.Switch("ShowStatus", false);
    }
    int size[2] = {0, 0};
    // A size is taken only when both numbers were read; otherwise the member keeps its initial 200
    // by 150.
    if (section.IntList("InBoxSize", "200 150", size, 2) == 2) m_inSize = CSize(size[0], size[1]);
    if (section.IntList("OutBoxSize", "200 150", size, 2) == 2) {
      m_outSize = CSize(size[0], size[1]);
    }
  }
  // The caption is taken out of the style before the base class sees it, so the window is created
  // without one.
  if (!m_showTitle) cs.style &= ~WS_CAPTION;
  return CBaseFrame::PreCreateWindow(cs);
}

// Each bar moves into its member only after its Create succeeded. On failure the local pointer
// destroys it, and -1 stops the creation of the window. The m_show flags must already be set by
// PreCreateWindow.
int CMailMsgFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0};
  status->SetIndicators(panes, 1);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  m_statusBar = std::move(status);
  auto bar = std::make_unique<CMailRecipientDlgBar>();
  // The bar needs the frame to reach the out-box when it sends or clears a message.
  bar->SetFrame(this);
  if (!bar->Create(this, CMailRecipientDlgBar::kTemplate, CBRS_TOP, CMailRecipientDlgBar::kBarId)) {
    return -1;
  }
  m_bar = std::move(bar);
  m_bar->FillKinds();
  // This call toggles, so it is made only when the saved state wants no menu.
  if (!m_showMenu) ToggleMenuBar(kTemplate);
  if (m_showTitle && HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  return 0;
}

void CMailMsgFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  // The live style is asked because m_showTitle holds only what was read at creation.
  if ((GetStyle() & WS_CAPTION) && HasGlobal() && StationCmdLine().Multi) {
    ShowInstanceCaption();
  }
}

// Row 0 is the in-box and row 1 the out-box. The member pointers only refer to the panes and this
// class does not delete them; a pane of another class leaves a null pointer, which makes the
// creation fail.
BOOL CMailMsgFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CMailInView), m_inSize, context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CMailOutView), m_outSize, context)) {
    return FALSE;
  }
  m_inView = dynamic_cast<CMailInView*>(m_splitter.GetPane(0, 0));
  m_outView = dynamic_cast<CMailOutView*>(m_splitter.GetPane(1, 0));
  return m_inView && m_outView;
}

// A value missing from the section falls back to the default beside its key. The panes are checked
// before use, so the settings can be read even when there is no pane to colour.
void CMailMsgFrame::LoadSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  m_settings.inBack = section.Colour("InboxBackColor", "0 128 255");
  m_settings.inText = section.Colour("InboxTextColor", "255 255 255");
  m_settings.outBack = section.Colour("OutboxBackColor", "255 255 255");
  m_settings.outText = section.Colour("OutboxTextColor", "0 0 0");
  m_settings.enterSends = section.Switch("EnterSends", false);
  m_settings.clearAfterSend = section.Switch("ClearMsg", true);
  m_settings.newLine = section.Switch("NewLine", false);
  if (m_inView) m_inView->SetColours(m_settings.inBack, m_settings.inText);
  if (m_outView) m_outView->SetColours(m_settings.outBack, m_settings.outText);
  // The conversation reads in the font every list of the program uses.
  if (CFont* font = StationDrawing().GetDialogFont(); font && font->GetSafeHandle()) {
    for (CWnd* view : {static_cast<CWnd*>(m_inView), static_cast<CWnd*>(m_outView)}) {
      if (view && view->GetSafeHwnd()) view->SetFont(font);
    }
  }
  // OnCreate makes the status bar in any case, so an unwanted one is hidden here, and the
  // RecalcLayout below gives its room to the panes.
  if (m_statusBar && m_statusBar->GetSafeHwnd() && !m_showStatus) {
    ShowControlBar(m_statusBar.get(), FALSE, FALSE);
  }
  RecalcLayout();
}

void CMailMsgFrame::LoadInstance(int) {
  // Reopened from a saved layout: the window marks it saved come back.
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  SetTabStop(section.Switch("Tabstop", false));
  // The command is sent only when the saved mark and the present state differ, so a window already
  // as saved is left alone.
  if (section.Switch("Topmost", false) != IsTopmost()) SendMessage(WM_COMMAND, 32923, 0);
}

void CMailMsgFrame::SaveWindowPos() {
  // A minimized or maximized window does not show its normal rectangle, so the one stored last is
  // kept. The place is stored as edges, not as a size: a window 800 wide and 600 high at 100, 50
  // becomes "100 50 900 650".
  if (!HasGlobal() || IsIconic() || IsZoomed()) return;
  const CSettingsSection section = OwnSection();
  CRect rect;
  GetWindowRect(&rect);
  CString text;
  text.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  section.SetText("WindowPos", text);
  // Stores width, then height, such as "800 300", in the order PreCreateWindow reads them back. A
  // pane without a window leaves its stored size untouched.
  const auto paneSize = [&](const char* key, CWnd* pane) {
    if (!pane || !pane->GetSafeHwnd()) return;
    CRect r;
    pane->GetWindowRect(&r);
    CString size;
    size.Format("%d %d", r.Width(), r.Height());
    section.SetText(key, size);
  };
  paneSize("InBoxSize", m_inView);
  paneSize("OutBoxSize", m_outView);
}

void CMailMsgFrame::SaveWindowSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  CString bars;
  // Taken from the live window instead of the m_show flags, so a menu toggled since opening is
  // saved as it is now. The order is title, menu, a constant 0 and status bar, and it must match
  // the reading in PreCreateWindow.
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetSwitch("Topmost", IsTopmost());
  section.SetSwitch("Tabstop", IsTabStop());
  SaveWindowPos();
}

// SaveWindowSettings writes "ControlBars" before the single switches are removed below, so
// PreCreateWindow finds the state of the bars in one form or the other.
void CMailMsgFrame::SaveSettings() {
  SaveWindowSettings();
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  section.SetColour("InboxBackColor", m_settings.inBack);
  section.SetColour("InboxTextColor", m_settings.inText);
  section.SetColour("OutboxBackColor", m_settings.outBack);
  section.SetColour("OutboxTextColor", m_settings.outText);
  section.SetSwitch("EnterSends", m_settings.enterSends);
  section.SetSwitch("ClearMsg", m_settings.clearAfterSend);
  section.SetSwitch("NewLine", m_settings.newLine);
  // "ControlBars" says it all now.
  for (const char* key : {"ShowTitle", "ShowMenu", "ShowTool", "ShowStatus"}) section.Remove(key);
}

// The colours are passed to the panes at once. Whether Enter sends and whether sending clears need
// no such step, as they are read from m_settings at the next key or send.
void CMailMsgFrame::ApplySettings(const SMailSettings& settings) {
  m_settings = settings;
  if (m_inView) m_inView->SetColours(m_settings.inBack, m_settings.inText);
  if (m_outView) m_outView->SetColours(m_settings.outBack, m_settings.outText);
  SaveSettings();
}

void CMailMsgFrame::OnFrameReady() {
  // Before a login there is no station to name: the window's own name.
  const CString station = HasGlobal() ? StationSession().GetUserId() : CString();
  SetWindowTitle(station.IsEmpty() ? LoadResText(kTextMessenger) : station);
  // The active view is set first and the bar takes the focus after it; in the other order the view
  // could take the focus away again.
  if (m_outView) SetActiveView(m_outView);
  if (m_bar) m_bar->SetFocus();
  if (HasGlobal()) StationHub().StopMailBlink();
  RequestMailList(0);
  RequestStations(CString());
}

void CMailMsgFrame::RequestStations(const CString& lastStation) {
  if (!HasGlobal()) return;
  CStationListRqstMsg request;
  request.Station = StationSession().GetUserId();
  request.LastStation = lastStation;
  request.Flags |= CStationListRqstMsg::kFlagPage;
  SendRequest(request);
}

// For 0 the loading flag goes up before the request leaves, so no live mail gets into the emptied
// in-box ahead of the stored pages. A later page leaves both the flag and the in-box as they are.
// m_pagesRequested counts only the requests that SendRequest reported as sent.
void CMailMsgFrame::RequestMailList(int lastRecordId) {
  if (lastRecordId == 0) {
    m_listLoading = true;
    if (m_inView) m_inView->Clear();
  }
  if (!HasGlobal()) return;
  CMailListRqstMsg request;
  request.Station = StationSession().GetUserId();
  request.RqstType = '>';
  request.RecordCnt = MailEntries::kPageSize;
  request.RecordId = lastRecordId;
  if (SendRequest(request)) ++m_pagesRequested;
}

bool CMailMsgFrame::SendRequest(CBaseMsg& request) {
  if (!HasGlobal()) return false;
  CStationSession& session = StationSession();
  CDataSocket* main = session.GetMainConnection();
  if (!main) return false;
  main->SetSourceInfo(&request);
  // Written after SetSourceInfo, so that this window's id is the one that stands in the request
  // and the answer finds its way here.
  request.SourceThreadId = GetWireId();
  return session.SendToServer(&request);
}

// Chains the pages: the last id appended is where the next request starts. With 600 stored mails
// and pages of 250, the requests carry 0, the id of the 250th mail and the id of the 500th; the
// third page holds only 100 and ends the load.
void CMailMsgFrame::OnMailListReply(CMailListRplyMsg& reply) {
  if (!m_inView) return;
  const int lastId = m_inView->AppendMailList(reply);
  // An empty page ends the load as a short one does: asking again would bring it back.
  if (reply.IsLastPage() || lastId == 0) {
    m_listLoading = false;
    return;
  }
  RequestMailList(lastId);
}

void CMailMsgFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  if (msg->MsgType == MsgTypes::MailListRqstMsg) {
    // Returned unanswered: the in-box keeps what it shows and live mail stays held back.
    ShowServerReplyBox(this, LoadResText(kTextMailListRefused), LoadResText(kTextMessenger),
                       MB_OK | MB_ICONWARNING);
    return;
  }
  if (msg->MsgType == MsgTypes::MailListRplyMsg) {
    if (auto* reply = dynamic_cast<CMailListRplyMsg*>(msg)) OnMailListReply(*reply);
  }
  if (msg->MsgType == MsgTypes::StationListRplyMsg) {
    auto* reply = dynamic_cast<CStationListRplyMsg*>(msg);
    if (!reply || !m_bar) return;
    for (const auto& item : reply->Stations) {
      if (item) m_bar->OfferStation(item->Station);
    }
    CStationListRqstMsg next;
    // FollowPage sets up `next` from this reply and tells whether to go on. An empty page stops
    // the chain before that is asked.
    if (!reply->Stations.empty() && next.FollowPage(*reply)) RequestStations(next.LastStation);
  }
}

void CMailMsgFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || msg->MsgType != MsgTypes::MailMsg) return;
  auto* mail = dynamic_cast<CMailMsg*>(msg);
  if (!mail) return;
  if (m_inView && !m_listLoading) m_inView->AppendMail(*mail);
  // A user who already has the window in front needs no blinking.
  if (m_active && HasGlobal()) StationHub().StopMailBlink();
}

void CMailMsgFrame::OnMailIndicatorChanged() {
  if (HasGlobal() && StationWindows().IsMailBlinkOn() && !m_active) FlashWindow(TRUE);
}

void CMailMsgFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  m_active = state != WA_INACTIVE;
  if (!m_active || !HasGlobal()) return;
  // Asked before StopMailBlink, which ends the very state in question; afterwards nothing would
  // tell whether a flashed caption has to be put back.
  const bool blinking = StationWindows().IsMailBlinkOn();
  StationHub().StopMailBlink();
  if (blinking) FlashWindow(FALSE);
}

void CMailMsgFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of the id itself. A double click on the caption arrives as
  // 0xF032, and the mask turns it into SC_MAXIMIZE, 0xF030.
  const UINT command = id & 0xFFF0;
  // The place is saved while the window still has its normal size; once the base class has acted,
  // SaveWindowPos would store nothing.
  if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && !IsIconic() && !IsZoomed()) {
    SaveWindowPos();
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

// Keypad Enter and Ctrl+Enter send from wherever the focus is in the window, while plain Enter
// sends only from the out-box and only when the setting says so. Any other Enter returns false and
// keeps its usual effect, such as a new line.
bool CMailMsgFrame::TranslateMailKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const bool repeat = (msg.lParam & kMailKeyRepeat) != 0;
  const bool ctrl = MailKeyDown(VK_CONTROL);
  const bool inOutBox = m_outView && msg.hwnd == m_outView->GetSafeHwnd();
  if (msg.wParam == VK_RETURN) {
    if ((msg.lParam & kMailKeyExtended) != 0 || ctrl) {
      // A repeat is taken but not acted on, so holding the key down sends the message once and
      // types no line breaks behind it.
      if (!repeat) OnSend();
      return true;
    }
    if (inOutBox && m_settings.enterSends) {
      if (!repeat) OnSend();
      return true;
    }
    return false;
  }
  if (repeat) return false;
  if (ctrl && HasGlobal()) {
    const bool shift = MailKeyDown(VK_SHIFT);
    // Ctrl+Tab and Ctrl+Right go to the next window, Ctrl+Shift+Tab and Ctrl+Left to the previous
    // one. Shift matters for Tab only.
    if ((msg.wParam == VK_TAB && !shift) || msg.wParam == VK_RIGHT) {
      StationHub().ActivateNextWindow(nullptr, this, 0, false);
      return true;
    }
    if ((msg.wParam == VK_TAB && shift) || msg.wParam == VK_LEFT) {
      StationHub().ActivatePrevWindow(nullptr, this);
      return true;
    }
  }
  // Tab leads from the station box straight to the message, past the buttons of the bar.
  if (msg.wParam == VK_TAB && !ctrl && m_bar && m_bar->IsStationWindow(msg.hwnd) && m_outView) {
    m_outView->SetFocus();
    return true;
  }
  return false;
}

BOOL CMailMsgFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // Space is for typing here, whatever the hot keys say.
  const bool space = msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE;
  // Hot keys come before the mail keys, so a hot key set on one of those combinations wins.
  if (!space && TranslateHotKey(msg)) return TRUE;
  if (TranslateMailKey(*msg)) return TRUE;
  // The hot keys were offered above, Space aside, so the base frame's offer is passed over.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CMailMsgFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<WORD>(LOWORD(wParam));
  // An lParam of 0 means a menu item or an accelerator. A control's notification carries its
  // window handle there, so the bar's buttons are not looked up as hot keys.
  if (lParam == 0 && HasGlobal()) {
    if (const CHotKeyRow* row = StationHotKeys().FindCommandRow(id)) {
      StationWindows().DoWindowHotKey(*row, this);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CMailMsgFrame::OnSend() {
  // When the bar refuses, the typed text stays in the out-box for the user to complete.
  if (!m_bar || !m_bar->SendMail()) return;
  if (m_settings.clearAfterSend && m_outView) m_outView->Clear();
}

void CMailMsgFrame::OnNewMessage() {
  if (m_bar) m_bar->NewMessage();
}

void CMailMsgFrame::OnSettings() {
  CMailSettingsDlg dialog(m_settings, this);
  const INT_PTR result = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  // Leaving the dialog in any way other than OK changes and saves nothing.
  if (result == IDOK) ApplySettings(dialog.GetSettings());
}

void CMailMsgFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CMailMsgFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CMailMsgFrame::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, this, CString());
}
