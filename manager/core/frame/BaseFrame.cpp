/*
 * Gives the station's windows their common behaviour: registration with the frame hub, captions,
 * link groups, topmost and order target marks, saved places, hot keys and closing. A frame enters
 * the hub when constructed and leaves it when destroyed, and commands that concern other windows
 * go through the hub. Caption changes pass through UpdateCaption, which rebuilds the group mark
 * and session marks from current state. Closing depends on two flags, m_saveOnClose and
 * m_savingInProgress, so that settings are saved once at most. Most methods check HasGlobal first,
 * because a frame may exist without the session.
 */
#include "manager/core/frame/BaseFrame.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "guilib/Caption.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/AddToGroupDlg.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/Document.h"

IMPLEMENT_DYNAMIC(CBaseFrame, CFrameWnd)

namespace {
constexpr UINT kTextModeNotice = 2636;
constexpr UINT kTextDemoNotice = 2606;
constexpr UINT kOrderTargetIcon = 318;
}  // namespace

// The system commands are mapped as ranges of one number each, because a range handler is passed
// the command id and OnSystemCommand needs it.
BEGIN_MESSAGE_MAP(CBaseFrame, CFrameWnd)
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_TIMER()
ON_COMMAND(32815, OnMinimizeAll)
ON_COMMAND(32816, OnRestoreAll)
ON_UPDATE_COMMAND_UI(32886, OnUpdateLinkWindows)
ON_COMMAND(32887, OnCancelLinkMode)
ON_UPDATE_COMMAND_UI(32887, OnUpdateCancelLinkMode)
ON_COMMAND(32888, OnJoinLinkGroup)
ON_COMMAND(32889, OnLeaveLinkGroup)
ON_UPDATE_COMMAND_UI(32889, OnUpdateLeaveLinkGroup)
ON_COMMAND(32905, OnPostClose)
ON_COMMAND(32920, OnToggleTitleBar)
ON_UPDATE_COMMAND_UI(32920, OnUpdateTitleBar)
ON_COMMAND(32923, OnToggleTopmost)
ON_UPDATE_COMMAND_UI(32923, OnUpdateTopmost)
ON_COMMAND(32931, OnToggleOrderTarget)
ON_UPDATE_COMMAND_UI(32931, OnUpdateOrderTarget)
ON_COMMAND(33118, OnToggleTabStop)
ON_UPDATE_COMMAND_UI(33118, OnUpdateTabStop)
ON_COMMAND_RANGE(61440, 61440, OnSystemCommand)
ON_COMMAND_RANGE(61456, 61456, OnSystemCommand)
ON_COMMAND_RANGE(61472, 61472, OnSystemCommand)
ON_COMMAND_RANGE(61488, 61488, OnSystemCommand)
ON_COMMAND_RANGE(61536, 61536, OnSystemCommand)
ON_COMMAND_RANGE(61728, 61728, OnSystemCommand)
END_MESSAGE_MAP()

CBaseFrame::CBaseFrame(int kind) : m_kind(kind), m_wireId(NextWireId()) {
  // The derived part of the window does not exist yet at this point, so the hub can get no more
  // than the base behaviour from the frame until construction ends.
  if (HasGlobal()) TheGlobal().FrameHub.AddFrame(this);
}

// For a frame the hub is not to know: m_listed stays false, and the destructor then does not try
// to remove it.
CBaseFrame::CBaseFrame(int kind, SUnlisted)
    : m_kind(kind), m_wireId(NextWireId()), m_listed(false) {}

CBaseFrame::~CBaseFrame() {
  if (m_listed && HasGlobal()) TheGlobal().FrameHub.RemoveFrame(this);
  // Both icons are loaded on first use, so either handle may still be null here.
  for (HICON icon : {m_kindIcon, m_targetIcon}) {
    if (icon) DestroyIcon(icon);
  }
}

int CBaseFrame::NextWireId() {
  // The counter is atomic, so frames created on different threads still get different numbers.
  static std::atomic<int> next{kFirstWireId};
  return next++;
}

// Empty here and in the one-line bodies below: a window that has no use for an event does nothing
// on it.
void CBaseFrame::OnUpdateMsg(CBaseMsg*, void*) {}
void CBaseFrame::OnReplyMsg(CBaseMsg*) {}
void CBaseFrame::OnOpenArgs(const SWindowArgs&) {}
void CBaseFrame::OnFrameReady() {}
void CBaseFrame::OnLoggedOut() {}
void CBaseFrame::RefreshView() {}
void CBaseFrame::LoadInstance(int) {}

// Stores the bare title in the document; UpdateCaption then adds the link group and the session's
// marks. Without an active document nothing changes.
void CBaseFrame::SetWindowTitle(const CString& text) {
  CDocument* doc = GetActiveDocument();
  if (!doc) return;
  doc->SetTitle(text);
  UpdateCaption();
}
void CBaseFrame::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  // The framework's own caption is used unless the window wants its name in front and there is a
  // name, a document and a title to add.
  if (!m_nameInCaption || !addToTitle || !doc || GetTitle().IsEmpty()) {
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
    return;
  }
  // The session's marks stay at the front of the caption, before the window's name.
  const CString title = doc->GetTitle();
  // UpdateCaption leaves the marks inside the document's title, so they would land in the middle
  // here. WithTitleMarks takes them out and puts them in front: the name "Orders" and the title
  // "<mark>ABC" become "<mark>Orders - ABC".
  UpdateFrameTitleForDocument(
      WithTitleMarks(title.IsEmpty() ? GetTitle() : GetTitle() + " - " + title, ShowsModeNotice()));
}

void CBaseFrame::OnCacheReset() {}
void CBaseFrame::OnQuoteRecordsUpdated() {}
void CBaseFrame::OnQuoteRecordsRemoved() {}
void CBaseFrame::OnSpreadChanged(CSpreadInfo*) {}
void CBaseFrame::OnItemInfoChanged(CItemInfo*) {}
void CBaseFrame::OnAccountsRecalculated() {}

bool CBaseFrame::PositionsMoved() {
  // Without the session the answer is true, so a caller treats the positions as changed and does
  // not skip its work.
  return !HasGlobal() || TheGlobal().Cache.Positions().CycleMoved();
}
void CBaseFrame::OnMasterGroupChanged(const CString&, CMasterGroup*, char) {}
void CBaseFrame::OnMasterGroupsLoaded() {}

void CBaseFrame::OnOrderListLoaded(char) {}

void CBaseFrame::OnTradeListLoaded(char) {}
void CBaseFrame::OnAccountsLoaded() {}
void CBaseFrame::OnAccountsReset() {}
void CBaseFrame::OnStartupComplete() {}
void CBaseFrame::OnBrokerCodesChanged() {}
void CBaseFrame::OnChangeOrderRequest() {}
void CBaseFrame::OnChangeOrderRequestAlt() {}
void CBaseFrame::OnSelectMonitorTab() {}
void CBaseFrame::OnInterestRatesChanged(const std::map<CString, double>&) {}
void CBaseFrame::OnEcnListChanged(const std::vector<CString>&) {}
void CBaseFrame::OnQuoteStatus(const CString&, bool) {}
void CBaseFrame::OnDestinationsChanged() {}
void CBaseFrame::OnCommissionRatesChanged() {}
void CBaseFrame::OnStationConfig() {}
void CBaseFrame::OnMailIndicatorChanged() {
  // A negative pane number means that this window has no mail pane.
  if (m_mailPane >= 0) ShowMailMark(m_mailBar, m_mailPane);
}

bool CBaseFrame::OpenMailAt(CPoint point) {
  return m_mailPane >= 0 && OpenMailFromPane(m_mailBar, m_mailPane, point);
}

// "Orders" and 2 give "Orders-2". Number 0 makes the "-0" section, which holds the defaults of a
// kind and not one saved window.
CString CBaseFrame::InstanceSection(const CString& name, int number) {
  CString section;
  section.Format("%s-%d", name.GetString(), number);
  return section;
}

// Reads the global without a check, so callers make sure of HasGlobal first, as SavedSymbol does.
CSettingsSection CBaseFrame::OwnSection() const {
  return CSettingsSection(TheGlobal().GetLayoutFileName(), m_section);
}

CString CBaseFrame::SavedSymbol() const {
  // A section of defaults gives no symbol. The search does not hit window 10, whose section ends
  // in "-10" and holds no "-0".
  if (!HasGlobal() || m_section.Find("-0") >= 0) return CString();
  return OwnSection().Text("Symbol").LeftWhole(255);
}
void CBaseFrame::OnSettingsChanged(const SSettingsChange&) {}
void CBaseFrame::OnServerTimeOffsetChanged() {}
void CBaseFrame::OnTimeZoneOffsetChanged() {}
void CBaseFrame::OnSharedListChanged() {}
void CBaseFrame::ShowInstanceCaption() {
  if (!HasGlobal()) return;
  const CAppSettings& settings = TheGlobal().Settings;
  if (!m_caption) {
    auto caption = std::make_unique<CSingleLineCaption>();
    // The caption is kept only once it is installed, so after a failure the next call tries again.
    if (caption->Install(this) == 0) return;
    caption->SetBackground(new CCaptionBackground);
    m_caption = std::move(caption);
  }
  m_caption->GetBackground()->SetCustomColors(settings.ActiveColor, settings.InactiveColor);
  // The system's caption text is dark; on a dark instance colour it would not be read (the
  // caption itself turns the text black on light colours).
  m_caption->GetTextAttributes()->SetCustomColors(RGB(255, 255, 255), RGB(255, 255, 255));
  // Makes the title bar repaint in the new colours while keeping its active or inactive look; a
  // window without a title bar has nothing to repaint.
  if (GetStyle() & WS_CAPTION) SendMessage(WM_NCACTIVATE, GetActiveWindow() == this);
}

// Can be called any number of times, since the old group mark is cut off before the new one is
// added: "Orders - (3)" becomes "Orders - (5)" for group 5 and "Orders" for group 0. Everything
// from the first " - (" on counts as the mark.
void CBaseFrame::UpdateCaption() {
  CDocument* doc = GetActiveDocument();
  if (!doc) return;
  CString title = doc->GetTitle();
  // An earlier group mark goes first.
  if (const int mark = title.Find(" - ("); mark >= 0) title = title.Left(mark);
  if (m_linkGroup > 0) title.AppendFormat(" - (%d)", m_linkGroup);
  doc->SetTitle(WithTitleMarks(title, ShowsModeNotice()));
}

// Symbol ABC, name Chart and account ACC1 give "Chart [ABC-ACC1]", or "[ABC-ACC1] Chart" with the
// symbol on the left. The account appears only when its setting is on and it is not empty.
CString CBaseFrame::SymbolTitle(const CString& symbol, const CString& name,
                                const CString& account) {
  const bool global = HasGlobal();
  CString accountPart;
  if (global && TheGlobal().Settings.Misc.AcctInTitle && !account.IsEmpty()) {
    accountPart = "-" + account;
  }
  CString title;
  if (global && TheGlobal().Settings.General.SymOnLeft) {
    title.Format("[%s%s] %s", symbol.GetString(), accountPart.GetString(), name.GetString());
  } else {
    title.Format("%s [%s%s]", name.GetString(), symbol.GetString(), accountPart.GetString());
  }
  title.Trim();
  return title;
}

// Each mark is removed before it is added, so repeated calls do not stack marks, and one whose
// state has ended disappears.
CString CBaseFrame::WithTitleMarks(CString title, bool modeNotice) {
  const bool global = HasGlobal();
  // The mode notice goes in front, and the demo notice before it.
  const std::pair<UINT, bool> marks[] = {
      {kTextModeNotice, modeNotice && global && TheGlobal().IsModeNotice()},
      {kTextDemoNotice, global && TheGlobal().IsDemo()}};
  // A later pair is put before an earlier one, so the order of the table decides the order in the
  // caption.
  for (const auto& [text, on] : marks) {
    const CString mark = LoadResText(text);
    // A mark without text in the resources is passed over, as there is nothing to find or add.
    if (mark.IsEmpty()) continue;
    title.Replace(mark, "");
    if (on) title = mark + title;
  }
  return title;
}

// Group 0 means no group; the caption then loses its number.
void CBaseFrame::SetLinkGroup(int group) {
  m_linkGroup = group;
  UpdateCaption();
}

// Gives 0 for a kind without an entry, which UpdateSmallIcon answers with the icon of the window
// class.
int CBaseFrame::GetIconResourceId(int kind) {
  static constexpr std::pair<int, int> kIcons[] = {
      {101, 376}, {102, 416}, {104, 251}, {105, 366}, {106, 482}, {107, 252}, {108, 255},
      {109, 256}, {111, 137}, {112, 136}, {116, 253}, {120, 362}, {122, 361}, {123, 373},
      {124, 377}, {125, 254}, {126, 201}, {129, 382}, {131, 129}, {132, 511}, {133, 296},
      {134, 307}, {135, 301}, {136, 343}, {137, 352}, {138, 415}, {139, 410}, {141, 448},
      {142, 487}, {143, 490}, {145, 518}, {146, 566}, {150, 633}, {152, 641}, {153, 2308},
      {156, 375}, {158, 695}, {159, 696}, {161, 526}, {162, 573}, {163, 644}};
  for (const auto& [k, icon] : kIcons) {
    if (k == kind) return icon;
  }
  return 0;
}

// Before the window exists only the flag counts. The call changes the stacking order alone: place,
// size and activation stay as they are.
void CBaseFrame::ApplyTopmost() {
  if (!m_hWnd) return;
  SetWindowPos(m_topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The order target icon wins over the icon of the kind. The class's icon is shared with other
// windows, so it is held in a local variable only and the destructor does not destroy it.
void CBaseFrame::UpdateSmallIcon() {
  if (!m_hWnd) return;
  // Loaded once each, in the small size; the frame keeps them until it goes.
  auto load = [](HICON& icon, UINT id) {
    // The reference is to the frame's own member, so a loaded icon is found there next time and
    // freed by the destructor.
    if (!icon && id)
      icon = LoadResIcon(id, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    return icon;
  };
  HICON icon = m_orderTarget ? load(m_targetIcon, kOrderTargetIcon)
                             : load(m_kindIcon, static_cast<UINT>(GetIconResourceId(m_kind)));
  // A kind without an icon of its own shows its template's again.
  if (!icon && !m_orderTarget)
    icon = reinterpret_cast<HICON>(GetClassLongPtr(m_hWnd, GCLP_HICONSM));
  if (icon) SetIcon(icon, FALSE);
}
void CBaseFrame::OnQuoteReply(CQuoteRplyMsg*) {}
void CBaseFrame::OnBeginLinkMode(const CString&, const CString&) {
  // Only a window marked as pending takes the group number that the session holds for the new
  // link.
  if (m_linkPending && HasGlobal()) SetLinkGroup(TheGlobal().GetLinkGroup());
}
void CBaseFrame::OnLinkSymbol(const CString&, const CString&, int, bool, double, int) {}
void CBaseFrame::OnSendToOrderWindow(CDataSocket*, CBaseFrame*, const CString&) {}
void CBaseFrame::ClearTopmost() {
  m_topmost = false;
  ApplyTopmost();
}
void CBaseFrame::ClearOrderTarget() {
  m_orderTarget = false;
  UpdateSmallIcon();
}
// Brings the window forward but leaves its symbol unsent until the timer fires. Stepping quickly
// through a group therefore does not broadcast at every window passed.
void CBaseFrame::FlashActivate() {
  BringToFront();
  if (m_hWnd) SetTimer(kLinkStepTimer, kLinkStepDelayMs, nullptr);
}

void CBaseFrame::OnTimer(UINT_PTR id) {
  if (id != kLinkStepTimer) {
    CFrameWnd::OnTimer(id);
    return;
  }
  // Stopped at once, because a window timer repeats until it is killed and one broadcast is
  // wanted.
  KillTimer(kLinkStepTimer);
  // Stepped past already: the window the user stopped at speaks for the group.
  if (!HasGlobal() || ::GetActiveWindow() != m_hWnd) return;
  const CString symbol = GetLinkStepSymbol();
  if (symbol.IsEmpty()) return;
  // Passes this frame along as the sender, with the group its symbol is meant for.
  TheGlobal().FrameHub.BroadcastLinkSymbol(symbol, CString(), m_linkGroup, nullptr, this, false,
                                           0.0, 0);
}

void CBaseFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CFrameWnd::OnActivate(state, other, minimized);
  if (!HasGlobal() || state == WA_INACTIVE) return;
  CGlobal& global = TheGlobal();
  // No other window is given when the activation comes from another program; it counts only while
  // the session has armed it.
  const bool fromOtherProgram = other == nullptr && global.IsBringToFrontArmed();
  // A click, or a switch from another program, raises the other windows too, if the setting asks
  // for it. Other activations, such as those by keyboard within the program, leave them alone.
  if ((state == WA_CLICKACTIVE || fromOtherProgram) && global.Settings.General.BringToFront) {
    global.FrameHub.RestoreAll(this);
  }
}

void CBaseFrame::StartLinkMode(const CString& symbol) {
  if (!HasGlobal()) return;
  CGlobal& global = TheGlobal();
  CMainFrame* main = global.GetMainWindow();
  // A link still being made is ended first, so the marks of two links do not mix.
  if (main && main->IsLinkMode()) global.FrameHub.EndLinkMode();
  // Marked after the old mode has ended and before the new one begins, because OnBeginLinkMode
  // gives the group only to a window that is already pending.
  SetLinkPending(true);
  global.FrameHub.BeginLinkMode(symbol, CString());
  if (HCURSOR cursor = LoadResCursor(kLinkCursor)) SetCursor(cursor);
}

// True means the link cursor is set and the caller should leave it; false leaves the choice of
// cursor to the caller.
bool CBaseFrame::ShowLinkCursor() {
  CMainFrame* main = HasGlobal() ? TheGlobal().GetMainWindow() : nullptr;
  if (!main || !main->IsLinkMode()) return false;
  HCURSOR cursor = LoadResCursor(kLinkCursor);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

void CBaseFrame::BringToFront() {
  if (m_hWnd) ReallySetForegroundWindow(m_hWnd);
}
void CBaseFrame::ApplySymbolEntry() {}
bool CBaseFrame::IsValidSymbolEntry() { return false; }
// By default a price step is possible whenever the symbol entry is valid, which in this base is
// never.
bool CBaseFrame::PreparePriceStep() { return IsValidSymbolEntry(); }
void CBaseFrame::OnTimer1s() {}
void CBaseFrame::OnTimer2s() {}
void CBaseFrame::OnTimer5s() {}
void CBaseFrame::OnTimer10s() {}
void CBaseFrame::OnTimer15s() {}
void CBaseFrame::OnTimer20s() {}
void CBaseFrame::OnTimer30s() {}
void CBaseFrame::OnTimer60s() {}
void CBaseFrame::OnTimer300s() {}
void CBaseFrame::OnFastTimer() {}
void CBaseFrame::OnFastTimer2() {}
void CBaseFrame::SaveInstance(int) {}

void CBaseFrame::SaveSettings() {}

void CBaseFrame::SaveInstanceAndClose(int number) {
  // OnClose ignores a close that arrives while this is set, so the window cannot go away in the
  // middle of SaveInstance.
  m_savingInProgress = true;
  SaveInstance(number);
  // The instance is saved already; without this OnClose would call SaveSettings as well.
  m_saveOnClose = false;
  // Must be cleared before the close is sent, or OnClose would return at once and the window would
  // stay open.
  m_savingInProgress = false;
  // SendMessage returns only after the close was handled and the frame may be gone by then, so no
  // member is used after it.
  if (m_hWnd) SendMessage(WM_CLOSE);
}

// Takes the normal way through OnClose with SaveSettings left out.
void CBaseFrame::CloseWithoutSaving() {
  m_saveOnClose = false;
  if (m_hWnd) SendMessage(WM_CLOSE);
}

void CBaseFrame::OnClose() {
  // A close that reaches the window while it saves for the exit waits for the save's own.
  if (m_savingInProgress) return;
  // Saved before the base class closes the window, while its place and contents can still be read.
  if (m_saveOnClose) SaveSettings();
  CFrameWnd::OnClose();
}

void CBaseFrame::OnMinimizeAll() {
  if (HasGlobal()) TheGlobal().FrameHub.MinimizeAll();
}

void CBaseFrame::OnRestoreAll() {
  if (HasGlobal()) TheGlobal().FrameHub.RestoreAll(this);
}

// The arrow comes back even without a session, so the link cursor does not linger.
void CancelLinkMode() {
  if (HasGlobal()) TheGlobal().FrameHub.EndLinkMode();
  SetCursor(LoadStandardCursor(IDC_ARROW));
}

void CBaseFrame::OnCancelLinkMode() { CancelLinkMode(); }

void CBaseFrame::OnUpdateCancelLinkMode(CCmdUI* cmd) {
  CMainFrame* main = HasGlobal() ? TheGlobal().GetMainWindow() : nullptr;
  // Available only during link mode, the opposite of OnUpdateLinkWindows, which also stays enabled
  // when there is no main window.
  cmd->Enable(main && main->IsLinkMode());
}

void CBaseFrame::OnUpdateLinkWindows(CCmdUI* cmd) {
  CMainFrame* main = HasGlobal() ? TheGlobal().GetMainWindow() : nullptr;
  cmd->Enable(!main || !main->IsLinkMode());
}

void CBaseFrame::OnJoinLinkGroup() {
  CAddToGroupDlg dialog(this);
  dialog.m_group = m_linkGroup;
  const INT_PTR result = HasGlobal() ? TheGlobal().DoModal(&dialog, true) : dialog.DoModal();
  // On cancel the group stays as it was. A result of 0 takes the window out of its group, as
  // OnLeaveLinkGroup does.
  if (result == IDOK) SetLinkGroup(dialog.m_group);
}

void CBaseFrame::OnLeaveLinkGroup() { SetLinkGroup(0); }

bool CBaseFrame::ToggleMenuBar(UINT menuId) {
  if (CMenu* menu = GetMenu()) {
    // Taken off the window before it is destroyed, so the window does not refer to a dead menu.
    SetMenu(nullptr);
    menu->DestroyMenu();
    return true;
  }
  CMenu bar;
  if (!bar.LoadMenu(menuId)) return false;
  SetMenu(&bar);
  // The window uses the menu from here on; without Detach the local object would destroy it on
  // return.
  bar.Detach();
  return true;
}

// "10 20 410 320" is left, top, right and bottom, a window of 400 by 300. Fewer than four numbers
// give nothing, which also covers a missing entry.
std::optional<CRect> CBaseFrame::ParseSavedPlace(const CString& text,
                                                 const SWindowPlaceRules& rules) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(text.GetString(), "%d %d %d %d", &left, &top, &right, &bottom) != 4) {
    return std::nullopt;
  }
  const CRect saved(left, top, right, bottom);
  if (rules.needsArea && (saved.Width() <= 0 || saved.Height() <= 0)) return std::nullopt;
  // A limit of 0 switches this check off.
  if (rules.largest > 0 && (saved.Width() > rules.largest || saved.Height() > rules.largest)) {
    return std::nullopt;
  }
  return saved;
}

// When it returns false, cs is untouched and the window opens at its default size. A saved 400 by
// 300 with a minimum of 500 by 200 opens at 500 by 300: each side is raised on its own.
bool CBaseFrame::TakeSavedPlace(CREATESTRUCT& cs, const CString& file, const CString& section,
                                bool firstOfKind, const SWindowPlaceRules& rules) {
  const std::optional<CRect> saved =
      ParseSavedPlace(CSettingsSection(file, section).Text("WindowPos"), rules);
  if (!saved) return false;
  cs.cx = std::max(saved->Width(), static_cast<int>(rules.minimum.cx));
  cs.cy = std::max(saved->Height(), static_cast<int>(rules.minimum.cy));
  // The size is taken in either case; the position only for a window that should reopen exactly
  // where it was.
  if (OpensAtSavedPlace(section, firstOfKind)) {
    cs.x = saved->left;
    cs.y = saved->top;
  }
  return true;
}

bool CBaseFrame::OpensAtSavedPlace(const CString& section, bool firstOfKind) {
  // Further windows opened on their kind's defaults take the size, not the place.
  return section.Find("-0") < 0 || firstOfKind;
}

void CBaseFrame::OnToggleTitleBar() {
  // The instance's own caption paints over the title bar: it goes with it and comes back with it.
  if (GetStyle() & WS_CAPTION) {
    // The drawn caption comes off while the title bar is still there, and goes back on only after
    // the style has returned.
    if (m_caption) m_caption->Uninstall();
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  } else {
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    if (m_caption) m_caption->Install(this);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void CBaseFrame::OnUpdateTitleBar(CCmdUI* cmd) { cmd->SetCheck((GetStyle() & WS_CAPTION) ? 1 : 0); }

void CBaseFrame::OnUpdateLeaveLinkGroup(CCmdUI* cmd) { cmd->Enable(m_linkGroup > 0); }

// Posted, not sent, so the menu command finishes before the window closes.
void CBaseFrame::OnPostClose() { PostMessage(WM_CLOSE); }

void CBaseFrame::OnToggleTopmost() {
  m_topmost = !m_topmost;
  // Turning the mark on takes it from the other windows through the hub, this one excepted;
  // turning it off concerns no one else.
  if (m_topmost && HasGlobal()) TheGlobal().FrameHub.ClearTopmostExcept(nullptr, this);
  ApplyTopmost();
}

void CBaseFrame::OnUpdateTopmost(CCmdUI* cmd) { cmd->SetCheck(m_topmost ? 1 : 0); }

void CBaseFrame::OnToggleOrderTarget() {
  m_orderTarget = !m_orderTarget;
  // Taken from the others in the same way as the topmost mark, so orders have one window to go to.
  if (m_orderTarget && HasGlobal()) TheGlobal().FrameHub.ClearOrderTargets(nullptr, this);
  UpdateSmallIcon();
}

void CBaseFrame::OnUpdateOrderTarget(CCmdUI* cmd) { cmd->SetCheck(m_orderTarget ? 1 : 0); }

void CBaseFrame::OnToggleTabStop() { m_tabStop = !m_tabStop; }

void CBaseFrame::OnUpdateTabStop(CCmdUI* cmd) { cmd->SetCheck(m_tabStop ? 1 : 0); }

void CBaseFrame::OnSystemCommand(UINT id) {
  // The menu's own entries for the system commands of the same numbers.
  PostMessage(WM_SYSCOMMAND, id);
}

// Acts on fresh key presses only, so a key held down does not fire its command again and again.
// Other messages, repeats and a missing hot key table give false, and the message goes its usual
// way.
bool CBaseFrame::TranslateHotKey(MSG* msg) {
  // Bit 30 of a key message: the key was already down (an auto-repeat).
  constexpr LPARAM kRepeat = 1 << 30;
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) ||
      (msg->lParam & kRepeat) != 0 || !HasGlobal()) {
    return false;
  }
  HACCEL table = TheGlobal().GetHotKeyAccelerators();
  return table && ::TranslateAccelerator(HotKeyTarget(), table, msg);
}

BOOL CBaseFrame::PreTranslateMessage(MSG* msg) {
  // The hot keys come before the framework's own key handling, so they win where both use the same
  // key.
  if (TranslateHotKey(msg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CBaseFrame::CreateKindWindow(UINT templateId) {
  // Showing the window runs its message handlers, which may close and delete it. The guard notices
  // this, so OnFrameReady is not called on a frame that no longer exists.
  CWndGuard guard(this);
  if (!LoadFrame(templateId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  ShowWindow(SW_SHOW);
  if (!guard.IsAlive()) return FALSE;
  // Called last, when the window is complete and visible.
  OnFrameReady();
  return TRUE;
}
