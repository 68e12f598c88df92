/*
 * Hosts the stock watch view and links it to the station: messages, timer ticks, setting changes
 * and menu commands arrive here and are passed to the view, which holds the rows and the list's
 * settings. The constructor chooses the settings section, PreCreateWindow reads the window's place
 * and bars from it, and OnCreate applies them. Once the frame is ready the list is loaded and the
 * alert and news registrations are sent; OnDestroy withdraws them. The first quote reply changes
 * what a refresh does: before it the list file is loaded again, after it only the subscriptions
 * are renewed.
 */
#include "manager/market/StockWatchFrame.h"

#include <algorithm>
#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/AlertLegendDlg.h"
#include "manager/market/StockWatchView.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/Edit.h"

// Creation through the runtime class passes no arguments, so the constructor fetches the opener's
// arguments from the station's windows.
IMPLEMENT_DYNCREATE(CStockWatchFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CStockWatchFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CStockWatchFrame::kCmdAlertLegend, ShowAlertLegend)
ON_COMMAND(CStockWatchFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CStockWatchFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CStockWatchFrame::kCmdChartWindow, OnChartWindow)
ON_COMMAND(CStockWatchFrame::kCmdChartProgram, OnChartProgram)
ON_COMMAND(CStockWatchFrame::kCmdTasWindow, OnTasWindow)
ON_COMMAND(CStockWatchFrame::kCmdMarketWindow, OnMarketWindow)
ON_COMMAND(CStockWatchFrame::kCmdOrderWindow, OnOrderWindow)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdChartWindow, OnUpdateSymbolWindow)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdChartProgram, OnUpdateSymbolWindow)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdTasWindow, OnUpdateSymbolWindow)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdMarketWindow, OnUpdateSymbolWindow)
ON_UPDATE_COMMAND_UI(CStockWatchFrame::kCmdOrderWindow, OnUpdateSymbolWindow)
END_MESSAGE_MAP()

namespace {

// Register() sends these as object names where a quote registration would name a symbol: one goes
// with the alert types, the other with the headlines.
constexpr const char* kAlertObject = "-ALERT-";
constexpr const char* kNewsObject = "-NEWS-";
// Used both to register and to sort incoming messages, so a type added here is asked for and
// routed together. Its class must derive from CAlert2Msg, or the cast in OnUpdateMsg drops it.
constexpr MsgTypes kAlertTypes[] = {MsgTypes::Alert2Msg, MsgTypes::NasdaqAlertMsg,
                                    MsgTypes::BovespaAlertMsg, MsgTypes::TmxAlertMsg,
                                    MsgTypes::ArcaAlertMsg};
// The one-second hooks that re-sort, by the sort interval's index.
constexpr DWORD kSortHooks[] = {CBaseFrame::kTimer2s,  CBaseFrame::kTimer5s,
                                CBaseFrame::kTimer10s, CBaseFrame::kTimer15s,
                                CBaseFrame::kTimer30s, CBaseFrame::kTimer60s};

bool IsAlertType(MsgTypes type) {
  for (MsgTypes alert : kAlertTypes) {
    if (type == alert) return true;
  }
  return false;
}

}  // namespace

CStockWatchFrame::CStockWatchFrame() : CBaseFrame(kKind) {
  // The one-second tick drives the highlight countdown and stays on whatever the sort interval is.
  SetPeriodicFlags(kTimer1s);
  // Without the global state there are no station windows to ask, and the section is left unset.
  if (!HasGlobal()) return;
  CStationWindows& windows = StationWindows();
  // The opener's first number asks for the market watch.
  const SWindowArgs* args = windows.GetOpeningArgs();
  m_marketWatch = args && args->Number(0) != 0;
  // The base has listed this window already.
  m_firstOfKind = windows.CountWindows(kKind) <= 1;
  // A new window starts from the template section ("StockWatch-0"); a restored one reads the
  // section of the instance the application restores.
  SetSection(m_marketWatch ? CString(kMarketWatchSection)
                           : InstanceSection("StockWatch", windows.GetInstanceNumber(kKind)));
}

CStockWatchFrame::~CStockWatchFrame() = default;

// Escape ends one thing at a time: link mode first, then a row drag, then a rubber band. If none
// of them is running, the key goes on to the hot keys like any other.
BOOL CStockWatchFrame::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_view) {
    CEdit* edit = m_view->GetListCtrl().GetEditControl();
    // While the cell editor has the focus, Escape belongs to it and must not end link mode or a
    // drag.
    const bool editing = edit && edit->GetSafeHwnd() && CWnd::GetFocus() == edit;
    if (!editing) {
      if (EndLinkModeByEscape(msg)) return TRUE;
      if (m_view->CancelRowDrag() || m_view->CancelRubberBand()) return TRUE;
    }
  }
  // The hot keys first, then the keys that move between windows.
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // Calls CFrameWnd's version by name, so any handling of the base class in between is passed
  // over.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

// The bars' states are read here, before the window exists, because OnCreate needs them to show or
// hide the title, menu and status bar.
BOOL CStockWatchFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    SWindowPlaceRules rules;
    rules.needsArea = true;
    // The market watch has a section of its own: it always opens where it was.
    TakeSavedPlace(cs, file, GetSection(), m_firstOfKind || m_marketWatch, rules);
    // Caption, menu, an unused place, status bar and column header; the older single keys
    // when the window never wrote the list.
    SSwFrameSettings saved;
    saved.Load(file, GetSection());
    const auto& bars = saved.bars;
    m_showTitle = bars[0] != 0;
    m_showMenu = bars[1] != 0;
    m_showStatus = bars[3] != 0;
    m_showHeader = bars[4] != 0;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CStockWatchFrame::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes Windows give up the creation of the window, here and when the status bar
  // fails.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  // The member is set only after the bar has its window, so a failed creation leaves it empty.
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  const UINT panes[] = {1, 59142};
  m_statusBar->SetIndicators(panes, static_cast<int>(std::size(panes)));
  m_statusBar->SetPaneInfo(0, 1, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  m_statusBar->SetPaneInfo(kMailPane, 59142, SBPS_NORMAL, 15);
  // Comes after the panes are set up, since the mail indicator has its place in one of them.
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

COrvStatusBar* CStockWatchFrame::GetStatusBar() const {
  // The bar object can outlive its window, so callers get null once the window handle is gone.
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

void CStockWatchFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The bar hands its double clicks on: one on the mail pane opens the mail.
  if (!OpenMailAt(point)) CBaseFrame::OnLButtonDblClk(flags, point);
}

void CStockWatchFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // Activated while link mode runs, the window joins the group being linked.
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  // Skipped on deactivation, or a window that merely loses the focus would join the group too.
  if (state != WA_INACTIVE && main && main->IsLinkMode()) {
    SetLinkGroup(StationWindows().GetLinkGroup());
  }
  // Selected lines show only in the active window.
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
}

void CStockWatchFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window had before it was minimised or maximised is the one kept.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

void CStockWatchFrame::SaveWindowPos() {
  if (HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(),
                   SSwSettings::kTemplateSection);
  }
}

BOOL CStockWatchFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CStockWatchFrame::OnLinkMode() { StartLinkMode(CString()); }

void CStockWatchFrame::OnToggleMenu() {
  ToggleMenuBar(kTemplate);
  // Read back from the window rather than flipped, so the flag matches the menu that is really
  // there.
  m_showMenu = GetMenu() != nullptr;
  RecalcLayout();
}

void CStockWatchFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// --- Windows for the selected line -------------------------------------------------------------

const CQuoteInfo* CStockWatchFrame::SelectedRecord() const {
  // The one gate for the commands below: the record is returned only when a single quoted row is
  // selected. The pointer still belongs to that row, so use it at once and do not keep it.
  if (!m_view || !m_view->GetSafeHwnd() || !m_view->IsSingleQuotedRowSelected()) return nullptr;
  const CSwRow* row = m_view->GetRow(m_view->GetListCtrl().GetSelectionMark());
  return row ? row->quoteInfo.get() : nullptr;
}

void CStockWatchFrame::OnUpdateSymbolWindow(CCmdUI* cmd) {
  // The commands repeat this test themselves, so one that arrives by another way than the menu
  // does nothing without a suitable row.
  cmd->Enable(SelectedRecord() != nullptr);
}

void CStockWatchFrame::OnChartWindow() {
  if (SelectedRecord()) StationWindows().OpenChartWindow(m_view->GetSelectedSymbol());
}

void CStockWatchFrame::OnChartProgram() {
  if (SelectedRecord()) StationWindows().StartChartProgram(false, m_view->GetSelectedSymbol());
}

void CStockWatchFrame::OnTasWindow() {
  if (SelectedRecord()) StationWindows().OpenTasWindow(m_view->GetSelectedSymbol());
}

// Shared by the market and order commands, which differ only in the flag. The new window gets this
// frame both as its link source and as the owner for its placing.
void CStockWatchFrame::OpenForSelected(bool orderWindow) {
  const CQuoteInfo* record = SelectedRecord();
  if (!record) return;
  SWindowArgs args;
  args.symbol = m_view->GetSelectedSymbol();
  args.linkSource = this;
  args.placeOwner = this;
  OpenInstrumentWindow(StationWindows(), record->Instrument, args, orderWindow);
}

void CStockWatchFrame::OnMarketWindow() { OpenForSelected(false); }

void CStockWatchFrame::OnOrderWindow() { OpenForSelected(true); }

void CStockWatchFrame::ShowAlertLegend() {
  // One legend per frame: a second request brings the open one to the front.
  if (m_legend) {
    m_legend->SetForegroundWindow();
    return;
  }
  // The callback clears m_legend, so a later request makes a new dialog and does not touch the old
  // pointer.
  auto* legend = new CAlertLegendDlg(this, [this] { m_legend = nullptr; });
  m_legend = legend;
  if (!legend->Open()) {
    // A dialog that did not open is deleted here, and the pointer is cleared first so that
    // OnDestroy cannot use it.
    m_legend = nullptr;
    delete legend;
  }
}

// Windows sends WM_DESTROY to a parent before its children are destroyed, so the view can still
// drop its subscriptions here. The legend goes first because its callback writes to this frame.
void CStockWatchFrame::OnDestroy() {
  if (m_legend) m_legend->DestroyWindow();
  if (m_view) m_view->UpdateQuoteSubscriptions(false);
  Register(false);
  CFrameWnd::OnDestroy();
}

void CStockWatchFrame::OnFrameReady() {
  if (m_view) m_view->SetTitleFromFile();
  RefreshList(true);
}

void CStockWatchFrame::RefreshList(bool force) {
  if (!m_view) return;
  // The flag is set by the first quote reply and not cleared in this class. From then on a refresh
  // leaves the rows as they are and does not read the file again.
  if (!m_quotesReceived) {
    m_view->LoadListFile(m_view->GetListFile(), true, true);
  } else {
    m_view->UpdateQuoteSubscriptions(true);
  }
  (void)force;
  // Sent on every refresh, whichever branch ran, so the alert and news registrations are renewed
  // together with the quotes.
  Register(true);
}

// Two messages, because each pairs one object name with its own types. Withdrawing sends the same
// names and types with Registering off, so both directions stay matched.
void CStockWatchFrame::Register(bool on) {
  if (!HasGlobal()) return;
  CRegisterMsg alerts;
  alerts.Registering = on;
  alerts.AddObject(kAlertObject, false);
  for (MsgTypes type : kAlertTypes) alerts.AddMsgType(type);
  StationHub().SendRegistration(&alerts, this);
  CRegisterMsg news;
  news.Registering = on;
  news.AddObject(kNewsObject, false);
  news.AddMsgType(MsgTypes::NewsHeadlineMsg);
  StationHub().SendRegistration(&news, this);
}

// Sets the flags outright: every sort hook is dropped, and only the tick for the highlights
// remains.
void CStockWatchFrame::SuspendSortTimer() { SetPeriodicFlags(kTimer1s); }

void CStockWatchFrame::ApplySortInterval() {
  // The old hook goes first, or a change from 5 to 30 seconds would leave both running.
  SuspendSortTimer();
  if (!m_view) return;
  const int interval = m_view->Settings().sortInterval;
  // An interval outside 0 to 5 means no timed sorting. Index 2, for example, picks kTimer10s,
  // whose tick reaches the sort through OnTimer10s and OnTimer2s.
  if (interval < 0 || interval >= static_cast<int>(std::size(kSortHooks))) return;
  // Sorts once now, so the list does not wait a full interval, up to a minute, for its first
  // order.
  m_view->SortBySortColumn();
  SetPeriodicFlags(GetPeriodicFlags() | kSortHooks[interval]);
}

void CStockWatchFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || !m_view) return;
  const MsgTypes type = msg->MsgType;
  if (type == MsgTypes::QuoteMsg) {
    // The cast is unchecked and relies on MsgType alone. News and alerts below are checked by
    // dynamic_cast, and a message of another class is ignored.
    m_view->ApplyQuoteUpdate(static_cast<const CQuoteMsg&>(*msg));
  } else if (type == MsgTypes::StationConfigMsg) {
    // The entitlements may have changed.
    m_view->UpdateQuoteSubscriptions(true);
  } else if (type == MsgTypes::NewsHeadlineMsg) {
    if (auto* news = dynamic_cast<CNewsHeadlineMsg*>(msg)) m_view->MarkNewsRows(*news);
  } else if (IsAlertType(type)) {
    if (auto* alert = dynamic_cast<CAlert2Msg*>(msg)) m_view->ApplyStatusToRows(*alert);
  }
}

void CStockWatchFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view || msg->MsgType != MsgTypes::QuoteRplyMsg) return;
  // Set before the reply is applied, so a refresh from now on keeps the loaded list.
  m_quotesReceived = true;
  m_view->ApplyQuoteReply(static_cast<const CQuoteRplyMsg&>(*msg));
}

void CStockWatchFrame::RefreshView() { RefreshList(false); }

void CStockWatchFrame::OnSettingsChanged(const SSettingsChange&) {
  if (!m_view) return;
  // The new settings must be loaded before the rows are formatted again, or the texts would be
  // built from the old ones.
  m_view->LoadSettings(false);
  m_view->ReformatAllRows();
  m_view->Invalidate();
  // The instance's caption colours may have changed.
  if (GetCustomCaption() && m_showTitle) ShowInstanceCaption();
}

void CStockWatchFrame::OnSpreadChanged(CSpreadInfo* spread) {
  if (m_view) m_view->UpdateSpreadRows(spread);
}

void CStockWatchFrame::OnAccountsRecalculated() {
  if (m_view) m_view->MarkPositionRowsChanged(PositionsMoved());
}

// The rows stay, but their links to account entries are cleared, so that none goes on pointing at
// an entry from before the reset.
void CStockWatchFrame::OnAccountsReset() {
  if (!m_view) return;
  for (int i = 0; i < m_view->GetRowCount(); ++i) {
    if (CSwRow* row = m_view->GetRow(i)) {
      row->itemInfo = nullptr;
      row->positionItem = nullptr;
    }
  }
}

void CStockWatchFrame::OnQuoteRecordsUpdated() {
  if (m_view) m_view->MarkOptionRowsChanged();
}

void CStockWatchFrame::OnSharedListChanged() {
  if (m_view) m_view->ApplySharedSettings();
}

void CStockWatchFrame::OnFastTimer2() {
  if (!m_view) return;
  // Queued before the repaint, so that stale option rows can be drawn in this same tick.
  m_view->QueueStaleOptionRows();
  m_view->RepaintChangedRows();
}

void CStockWatchFrame::OnTimer1s() {
  if (m_view) m_view->CountDownHighlights();
}

void CStockWatchFrame::OnTimer2s() {
  if (m_view) m_view->SortBySortColumn();
}
// The longer timers share the two-second handler. ApplySortInterval switches on at most one of the
// sort hooks, so the list is not sorted by two of them.
void CStockWatchFrame::OnTimer5s() { OnTimer2s(); }
void CStockWatchFrame::OnTimer10s() { OnTimer2s(); }
void CStockWatchFrame::OnTimer15s() { OnTimer2s(); }
void CStockWatchFrame::OnTimer30s() { OnTimer2s(); }
void CStockWatchFrame::OnTimer60s() { OnTimer2s(); }

// A layout save while the window stays open keeps its subscriptions and saves a modified list
// without asking; the save before the exit closes asks and drops them.
void CStockWatchFrame::SaveInstance(int number) {
  if (!m_view) return;
  // The section is changed before anything is saved, so that GetSection() already names this
  // instance's section.
  SetInstanceSection("StockWatch", number);
  const bool closing = IsSavingInProgress();
  m_view->QuerySaveList(false, closing);
  m_view->SaveSettings(closing, false);
  m_view->SaveSettings(closing, true);
}

// A user close: the next new window starts from this one's settings.
void CStockWatchFrame::SaveSettings() {
  if (!m_view) return;
  // From here on GetSection() names the template section, and a window place saved later goes
  // there too.
  SetSection(SSwSettings::kTemplateSection);
  m_view->QuerySaveList(false, true);
  m_view->SaveSettings(true, false);
}

HWND CStockWatchFrame::HotKeyTarget() {
  // Falls back to the frame while the view has no window, so hot keys still have a target.
  return m_view && m_view->GetSafeHwnd() ? m_view->GetSafeHwnd() : m_hWnd;
}

BOOL CStockWatchFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A zero lParam marks a menu or accelerator command. Notifications from controls carry a window
  // handle there and go on to the base.
  if (lParam == 0) {
    switch (id) {
      case SC_RESTORE:
      case SC_MOVE:
      case SC_SIZE:
      case SC_MINIMIZE:
      case SC_MAXIMIZE:
      case SC_CLOSE:
        // The header menu's window entries are the system menu's.
        SendMessage(WM_SYSCOMMAND, id, 0);
        return TRUE;
      case kCmdCloseWindow:
        // Posted, not sent, so this handler has returned before the window starts to close.
        PostMessage(WM_CLOSE);
        return TRUE;
      default:
        break;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

BOOL CStockWatchFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The cast holds only for header notifications. The id and code sit in the common part that each
  // notification starts with, so they are tested before iItem or pitem is read.
  const auto* header = reinterpret_cast<const NMHEADER*>(lParam);
  if (header && m_view && header->hdr.idFrom == CStockWatchView::kHeaderId &&
      header->hdr.code == HDN_DIVIDERDBLCLICK) {
    m_view->FitColumn(header->iItem);
    // Answered: the list does not size the column itself.
    *result = 1;
    return TRUE;
  }
  // A column dragged to a new width: the window keeps it, as it keeps a fitted one.
  if (header && m_view && header->hdr.idFrom == CStockWatchView::kHeaderId &&
      header->hdr.code == HDN_ITEMCHANGED && header->pitem && (header->pitem->mask & HDI_WIDTH)) {
    // The width mask leaves out changes of text or order. Unlike the double click, this one still
    // goes on to the base, so the control handles it as usual.
    m_view->TakeColumnWidth(header->iItem);
  }
  return CBaseFrame::OnNotify(wParam, lParam, result);
}
