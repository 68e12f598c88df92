/*
 * Runs the position summary window: it owns the tab, totals and status bars and passes messages,
 * timers and commands on to the view, which holds the rows and settings. Start-up goes in steps:
 * the constructor picks the settings section, PreCreateWindow reads the saved place, OnCreate
 * builds the bars, OnViewReady links them to the view, and OnFrameReady registers for positions
 * and fills the list. The view pointer can be null before it is linked, so the code tests it
 * before use. The section name set on the frame is shared state, and the saving methods change it
 * before they write.
 */
#include "manager/trading/positions/PositionSummaryFrame.h"

#include <cstdio>
#include <iterator>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TabCtrl.h"

namespace {

// The section shared as a template by windows of this kind; each numbered instance has a section
// of its own.
constexpr char kPositionSummaryFrameTemplateSection[] = "PositionSummary-0";
constexpr UINT kTextPositions = 7730;
constexpr UINT kTextSpreads = 7731;
constexpr UINT kPositionSummaryFrameCaption = 3016;
constexpr UINT kTextOpeningRefused = 6321;
constexpr UINT kTextConversionRefused = 6322;
constexpr UINT kTextOpeningDone = 6323;
constexpr UINT kTextConversionDone = 6324;
constexpr UINT kTextBulletDone = 6009;
constexpr int kTotalsPaneWidth = 150;

}  // namespace

// --- The totals bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPsTotalsBar, CTotalsBar)

void CPsTotalsBar::ShowTotalsRow() {
  CListCtrl* list = GetList();
  if (!list || !m_view) return;
  // The list holds a single item. Its text is asked for when needed, and its item data is the
  // address of the view's totals row, so that row must stay in place as long as the item exists.
  list->DeleteAllItems();
  list->InsertItem(LVIF_TEXT | LVIF_PARAM, 0, LPSTR_TEXTCALLBACK, 0, 0, 0,
                   reinterpret_cast<LPARAM>(&m_view->GetTotalsRow()));
  list->EnsureVisible(0, FALSE);
}

// Stores the visible columns before the items are painted; PaintItem draws with this stored set.
void CPsTotalsBar::OnPrePaint(CListCtrl& list) {
  if (m_view) m_columns = m_view->VisibleColumns(list);
}

// Draws through the view's own PaintRow, so the totals line looks like the rows of the main list.
// False reports that nothing was drawn.
bool CPsTotalsBar::PaintItem(CListCtrl& list, CDC& dc, int item, const CRect& rect, bool selected) {
  if (!m_view) return false;
  m_view->PaintRow(list, &dc, item, rect, selected, m_columns);
  return true;
}

// --- The tab bar ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPsTabBar, CDialogBar)

BEGIN_MESSAGE_MAP(CPsTabBar, CDialogBar)
ON_NOTIFY(TCN_SELCHANGE, CPsTabBar::kTabId, OnSelChange)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CPsTabBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  // Any FALSE from here makes the frame's OnCreate return -1, which ends the creation of the whole
  // window.
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (!tabs) return FALSE;
  // The tab index goes unchanged to the view's Rebuild, so this order, positions 0 and spreads 1,
  // must match what the view expects.
  tabs->InsertItem(0, LoadResText(kTextPositions));
  tabs->InsertItem(1, LoadResText(kTextSpreads));
  SelectTab(0);
  return TRUE;
}

// Setting the selection from code sends no TCN_SELCHANGE, so this neither rebuilds the list nor
// calls OnSelChange again. The highlight is taken off every tab first, which leaves just the
// chosen one marked.
void CPsTabBar::SelectTab(int tab) {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (!tabs) return;
  for (int i = 0; i < tabs->GetItemCount(); ++i) tabs->HighlightItem(i, FALSE);
  tabs->SetCurSel(tab);
  tabs->HighlightItem(tab, TRUE);
}

// Gives -1 both when the tab control is missing and when no tab is selected; callers must handle
// it before using it as an index.
int CPsTabBar::GetCurrentTab() const {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  return tabs ? tabs->GetCurSel() : -1;
}

void CPsTabBar::OnSelChange(NMHDR*, LRESULT* result) {
  *result = 0;
  const int tab = GetCurrentTab();
  if (tab < 0) return;
  SelectTab(tab);
  if (m_view) m_view->Rebuild(tab);
}

void CPsTabBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  // The tab control fills the bar; the test covers a size message that comes while the control
  // does not exist.
  if (CWnd* tabs = GetDlgItem(kTabId)) tabs->MoveWindow(0, 0, cx, cy);
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPositionSummaryFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CPositionSummaryFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_COMMAND(kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(kCmdMarketWindow, OnMarketWindow)
ON_COMMAND(kCmdOrderWindow, OnOrderWindow)
ON_COMMAND(kCmdTasWindow, OnTasWindow)
ON_COMMAND(kCmdChartProgram, OnChartProgram)
ON_COMMAND(kCmdChartWindow, OnChartWindow)
ON_UPDATE_COMMAND_UI(kCmdMarketWindow, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(kCmdOrderWindow, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(kCmdTasWindow, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(kCmdChartProgram, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(kCmdChartWindow, OnUpdateRowCommand)
ON_COMMAND(kCmdLinkMode, OnLinkMode)
ON_MESSAGE(WM_ORV_COLUMN_WIDTH, OnColumnsChanged)
ON_MESSAGE(WM_ORV_COLUMN_MOVED, OnColumnsChanged)
ON_WM_SETCURSOR()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CPositionSummaryFrame::CPositionSummaryFrame() : CBaseFrame(kKind) {
  // Without the station's global data there are no opening arguments and no instance number to ask
  // for, so the template section is used.
  if (!HasGlobal()) {
    SetSection(kPositionSummaryFrameTemplateSection);
    return;
  }
  CStationWindows& windows = StationWindows();
  if (const SWindowArgs* args = windows.GetOpeningArgs()) {
    // The frame keeps its own copy, so it does not depend on how long the station holds the
    // original.
    m_openArgs = std::make_unique<SWindowArgs>(*args);
  }
  // The frame is listed already: it is the first when it is the only one.
  m_firstOfKind = windows.CountWindows(kKind) <= 1;
  // The instance number gives every open window its own section, so two of them do not overwrite
  // each other's settings.
  SetInstanceSection("PositionSummary", windows.GetInstanceNumber(kKind));
}

CPositionSummaryFrame::~CPositionSummaryFrame() = default;

CString CPositionSummaryFrame::LayoutFile() const {
  // Without the station there is no layout name to ask for, so a fixed file in the current
  // directory serves.
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// Runs before the window exists: the saved place can still go into cs, but the bar flags can just
// be stored. OnCreate applies them once the bars are there.
BOOL CPositionSummaryFrame::PreCreateWindow(CREATESTRUCT& cs) {
  const CString file = LayoutFile();
  const CString section = GetSection();
  TakeSavedPlace(cs, file, section, m_firstOfKind);
  const SControlBars bars = ReadControlBars(file, section);
  m_showTitle = bars.title;
  m_showMenu = bars.menu;
  m_showStatus = bars.status;
  return CBaseFrame::PreCreateWindow(cs);
}

// Each bar is built in a local and moved to its member when it succeeds, so a failure leaves the
// member null and not half made. Returning -1 stops the creation of the window.
int CPositionSummaryFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  m_statusBar = std::move(status);
  SetStatusPanes();
  auto tabs = std::make_unique<CPsTabBar>();
  if (!tabs->Create(this, CPsTabBar::kTemplate, CBRS_BOTTOM, CPsTabBar::kBarId)) return -1;
  m_tabBar = std::move(tabs);
  auto totals = std::make_unique<CPsTotalsBar>();
  if (!totals->Create(this, CPsTotalsBar::kTemplate, CBRS_TOP, CPsTotalsBar::kBarId)) return -1;
  m_totalsBar = std::move(totals);
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

// A bar whose window is gone counts as missing too, so callers need to test just for null.
COrvStatusBar* CPositionSummaryFrame::GetStatusBar() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

CListCtrl* CPositionSummaryFrame::GetTotalsList() const {
  return m_totalsBar && m_totalsBar->GetSafeHwnd() ? m_totalsBar->GetList() : nullptr;
}

void CPositionSummaryFrame::SetPaneText(int pane, const CString& text) {
  if (COrvStatusBar* bar = GetStatusBar()) bar->SetPaneText(pane, text);
}

// Lays out the status bar in one of two forms: with the totals panes between text and mail, or
// with text and mail alone. The mail pane's index differs between them, so later code must ask
// MailPane() for it.
void CPositionSummaryFrame::SetStatusPanes() {
  COrvStatusBar* status = GetStatusBar();
  if (!status) return;
  // Until the view is linked the full form is used; OnViewReady calls this again, and then the
  // view's setting decides.
  const bool totals = !m_view || m_view->m_settings.totalStatus;
  if (totals) {
    // kTotalsMailPane must stay the index of the last entry: the loop below stops before it, and
    // the mail pane is set up at that index.
    const UINT panes[] = {1, 59153, 59152, 59150, 59151, 59142};
    status->SetIndicators(panes, static_cast<int>(std::size(panes)));
    SetMailPane(status, kTotalsMailPane);
    for (int pane = 1; pane < kTotalsMailPane; ++pane) {
      status->SetPaneInfo(pane, panes[pane], SBPS_OWNERDRAW, kTotalsPaneWidth);
      if (m_view) {
        const SPsColors& colors = m_view->m_settings.colors;
        status->SetBkgrndColor(pane, colors.first);
        status->SetTextColor(pane, colors.text);
        status->SetTextFormat(pane, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The panes were just set up anew, so the view's current texts are put back without
        // waiting for the next update.
        if (pane <= 4) status->SetPaneText(pane, m_view->GetStatusText(pane));
      }
    }
  } else {
    const UINT panes[] = {1, 59142};
    status->SetIndicators(panes, static_cast<int>(std::size(panes)));
    SetMailPane(status, kPlainMailPane);
  }
  // Pane 0 takes the width that the fixed panes leave.
  status->SetPaneInfo(0, 1, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(MailPane(), 59142, SBPS_NORMAL, 15);
  // The mail pane may have moved to another index, so its indicator is set again.
  OnMailIndicatorChanged();
  if (GetSafeHwnd()) RecalcLayout();
}

void CPositionSummaryFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The bar hands its double clicks on: one on the mail pane opens the mail.
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

LRESULT CPositionSummaryFrame::OnColumnsChanged(WPARAM, LPARAM) {
  // The list's header tells its owner, this frame; the view keeps the totals list in step.
  return m_view ? m_view->OnColumnsChanged() : 0;
}

void CPositionSummaryFrame::OnLinkMode() { StartLinkMode(CString()); }

BOOL CPositionSummaryFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // TRUE ends the handling of the message, so the default cursor does not replace the link cursor.
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CPositionSummaryFrame::SetTitleText(const CString& title) {
  CString text = title;
  // The label is added just for a custom caption: the label "Desk" and the title "u7" give "Desk -
  // u7".
  if (GetCustomCaption() && HasGlobal() && !StationCmdLine().Label.IsEmpty()) {
    text = StationCmdLine().Label + " - " + title;
  }
  SetWindowText(text);
}

void CPositionSummaryFrame::RepaintStatus() {
  if (COrvStatusBar* bar = GetStatusBar()) {
    bar->Invalidate(FALSE);
    // Paints at once instead of waiting for the next paint message in the queue.
    bar->UpdateWindow();
  }
}

void CPositionSummaryFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // Activation by mouse and by other means both count as active.
  m_active = state != WA_INACTIVE;
  // Activated while link mode runs, the window joins the group being linked.
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  if (m_active && main && main->IsLinkMode()) SetLinkGroup(StationWindows().GetLinkGroup());
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
}

// Position 0 docks the totals bar at the top, 1 at the bottom, and any other value hides it. The
// border goes on the side that faces the list.
void CPositionSummaryFrame::PlaceTotalsBar(int position) {
  if (!m_totalsBar || !m_totalsBar->GetSafeHwnd()) return;
  if (position == 0 || position == 1) {
    // The old alignment and border bits are cleared first, or a move from top to bottom would
    // leave both sides set.
    m_totalsBar->SetBarStyle((m_totalsBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) |
                             (position == 0 ? CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM
                                            : CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
    m_totalsBar->ShowWindow(SW_SHOW);
  } else {
    m_totalsBar->ShowWindow(SW_HIDE);
  }
  m_totalsBar->ShowTotalsRow();
  RecalcLayout();
}

void CPositionSummaryFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window had before it was minimised or maximised is the one kept.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  // Has to come after the save: the base class carries out the command, and the normal place is
  // then no longer the current one.
  CBaseFrame::OnSysCommand(id, lParam);
}

void CPositionSummaryFrame::OnToggleMenu() {
  ToggleMenuBar(kTemplate);
  RecalcLayout();
}

void CPositionSummaryFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// Returns the record of the single selected row, or null for no selection, several rows or a blank
// line. The pointer is borrowed from the row and must not be kept beyond the command that asked
// for it.
const CPositionItemEx* CPositionSummaryFrame::SelectedRecord() const {
  if (!m_view || !m_view->GetSafeHwnd()) return nullptr;
  const CListCtrl& list = m_view->GetListCtrl();
  if (list.GetSelectedCount() != 1) return nullptr;
  const CPosRow* row = m_view->RowAt(list.GetSelectionMark());
  return row && row->PosItem && !row->PosItem->Sym.IsEmpty() ? row->PosItem : nullptr;
}

// An empty result means there is nothing to act on; the time and sales and chart commands below
// then do nothing.
CString CPositionSummaryFrame::SelectedQuoteSymbol() const {
  const CPositionItemEx* record = SelectedRecord();
  if (!record || !HasGlobal()) return CString();
  return StationCache().AddInstrumentSuffix(record->Sym, record->Instrument);
}

// Serves both the market and the order command. It passes the plain symbol and the instrument code
// separately, while the chart commands need the symbol with its suffix.
void CPositionSummaryFrame::OpenForSelected(bool orderWindow) {
  const CPositionItemEx* record = SelectedRecord();
  if (!record || !HasGlobal()) return;
  SWindowArgs args;
  args.symbol = record->Sym;
  // The level 1 window takes the line's account and opens beside this window.
  if (orderWindow && record->Instrument != 'O' && record->Instrument != 'F') {
    args.account = record->Acct;
    args.placeOwner = this;
  }
  OpenInstrumentWindow(StationWindows(), record->Instrument, args, orderWindow);
}

void CPositionSummaryFrame::OnMarketWindow() { OpenForSelected(false); }
void CPositionSummaryFrame::OnOrderWindow() { OpenForSelected(true); }

void CPositionSummaryFrame::OnTasWindow() {
  const CString symbol = SelectedQuoteSymbol();
  if (!symbol.IsEmpty()) StationWindows().OpenTasWindow(symbol);
}

void CPositionSummaryFrame::OnChartProgram() {
  const CString symbol = SelectedQuoteSymbol();
  if (!symbol.IsEmpty()) StationWindows().StartChartProgram(false, symbol);
}

void CPositionSummaryFrame::OnChartWindow() {
  const CString symbol = SelectedQuoteSymbol();
  if (!symbol.IsEmpty()) StationWindows().OpenChartWindow(symbol);
}

void CPositionSummaryFrame::OnUpdateRowCommand(CCmdUI* cmd) {
  // Uses the same test as the commands themselves, so an enabled command has a record to work on.
  cmd->Enable(SelectedRecord() != nullptr);
}

HWND CPositionSummaryFrame::HotKeyTarget() {
  // Falls back to the frame's own window while the view has none.
  return m_view && m_view->GetSafeHwnd() ? m_view->GetSafeHwnd() : m_hWnd;
}

BOOL CPositionSummaryFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The list's header sends its mouse events to the list's owner, this frame.
  if (m_view && m_view->TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

BOOL CPositionSummaryFrame::PreTranslateMessage(MSG* msg) {
  const bool escape = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
  // Escape ends a row move or a band selection before it ends link mode.
  if (escape && m_view && m_view->CancelGesture()) return TRUE;
  // A step that takes the message ends the chain, so one press of Escape cancels one thing.
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

// --- Start-up ------------------------------------------------------------------------------------

void CPositionSummaryFrame::OnOpenArgs(const SWindowArgs& args) {
  // Replaces the arguments the constructor may have taken.
  m_openArgs = std::make_unique<SWindowArgs>(args);
}

void CPositionSummaryFrame::OnViewReady() {
  // Must come before PlaceTotalsBar, whose ShowTotalsRow does nothing without a view. The tab bar
  // also ignores the view's list until it is linked here.
  if (m_totalsBar) m_totalsBar->SetView(m_view);
  if (m_tabBar) m_tabBar->SetView(m_view);
  if (HasGlobal()) SetTitleText(StationSession().GetUserId());
  // From here on the steps read the view's settings: the form of the status bar, the place of the
  // totals bar and the sort interval.
  SetStatusPanes();
  if (m_view) PlaceTotalsBar(m_view->m_settings.totalRowPos);
  UpdatePeriodicHook();
  RecalcLayout();
}

void CPositionSummaryFrame::OnFrameReady() {
  RegisterPositions(true);
  // Without a tab bar, or with -1 for no selection, tab 0 is shown.
  if (m_view) m_view->Rebuild(m_tabBar ? std::max(m_tabBar->GetCurrentTab(), 0) : 0);
}

void CPositionSummaryFrame::OnStartupComplete() { OnFrameReady(); }

void CPositionSummaryFrame::RegisterPositions(bool on) {
  if (!HasGlobal()) return;
  if (!RegisterForAccounts(this, on, {MsgTypes::PositionMsg})) return;
}

// Starts or ends the level 1 quotes of one symbol. Nothing is sent when the session wants no
// quotes or when the symbol is blank after trimming.
void CPositionSummaryFrame::RequestQuote(const CString& sym, bool subscribe, char instrument) {
  if (!HasGlobal()) return;
  if (!StationSession().IsQuotesWanted()) return;
  CString symbol = sym;
  symbol.Trim();
  if (symbol.IsEmpty()) return;
  // The suffix is added before the split, which works on the complete symbol.
  symbol = StationCache().AddInstrumentSuffix(symbol, instrument);
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  CQuoteRqstMsg request;
  request.AddSym(root, shareClass);
  request.Level = 1;
  request.Registering = subscribe;
  // Follows subscribe, so a request that ends the registration asks for no snapshot.
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  StationHub().SendQuoteRequest(request, this, true, true);
}

// Turns the sort interval setting, an index from 0 to 5, into one timer flag: 2 picks kTimer15s. A
// missing view counts as -1.
void CPositionSummaryFrame::UpdatePeriodicHook() {
  static constexpr DWORD kHooks[] = {kTimer5s,  kTimer10s, kTimer15s,
                                     kTimer30s, kTimer60s, kTimer300s};
  const int interval = m_view ? m_view->m_settings.sortInterval : -1;
  // Keeps the index inside the table; a value outside it means no sorting by timer.
  if (interval < 0 || interval > 5) {
    SetPeriodicFlags(0);
    return;
  }
  SetPeriodicFlags(kHooks[interval]);
  // Sorts now, so a newly chosen interval of 300 seconds does not delay the first sort by that
  // long.
  if (m_view) m_view->ResortIfSorted();
}

void CPositionSummaryFrame::SaveWindowPos() {
  WriteWindowPos(*this, LayoutFile(), GetSection(), kPositionSummaryFrameTemplateSection);
}

// --- Messages ------------------------------------------------------------------------------------

void CPositionSummaryFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  // What context points to depends on the message type: the quote record for quotes, the position
  // record for positions. The other cases do not read it, and a new case must cast to what its
  // sender passes.
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::QuoteMsg:
      m_view->OnQuoteMsg(static_cast<const CQuoteInfo*>(context));
      break;
    case MsgTypes::PositionMsg: {
      auto* position = static_cast<CPositionMsg*>(msg);
      m_view->OnPositionMsg(position->Sym, position->Acct, position->Instrument,
                            static_cast<CPositionItemEx*>(context));
      break;
    }
    case MsgTypes::StationConfigMsg:
      // Refreshed before the repaint, so the rows are drawn with the new configuration.
      m_view->RefreshContext();
      m_view->Invalidate(FALSE);
      m_view->UpdateWindow();
      break;
    case MsgTypes::AcctUpdateMsg: {
      auto* acct = static_cast<CAcctMaintRqstMsg*>(msg);
      // The view gets the cache's account record and not the message's data; an account the cache
      // does not know is skipped.
      if (const CAcctItem* record =
              HasGlobal() ? StationCache().FindAccount(acct->Acct) : nullptr) {
        m_view->OnAcctUpdate(acct->Acct, *record);
      }
      break;
    }
    default:
      break;
  }
}

void CPositionSummaryFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  // Refusals open a box that has to be closed, while successes go to status pane 0 and do not
  // interrupt the user.
  auto warn = [this](const CString& text, UINT caption, UINT icon) {
    ShowServerReplyBox(this, text, LoadResText(caption), MB_OK | icon);
  };
  switch (msg->MsgType) {
    case MsgTypes::QuoteRplyMsg:
      if (m_view) m_view->OnQuoteReply();
      break;
    case MsgTypes::OpeningPositionMaintRqstMsg:
      // The request's own type arriving as a reply is treated as a refusal; the same holds for the
      // conversion and allocation requests below.
      warn(LoadResText(kTextOpeningRefused), kPositionSummaryFrameCaption, MB_ICONEXCLAMATION);
      break;
    case MsgTypes::OpeningPositionMaintRplyMsg:
      if (msg->IsReject()) {
        warn(LoadResText(kTextOpeningRefused), kPositionSummaryFrameCaption, MB_ICONEXCLAMATION);
      } else {
        SetPaneText(0, LoadResText(kTextOpeningDone));
      }
      break;
    case MsgTypes::ConversionMaintRqstMsg:
      warn(LoadResText(kTextConversionRefused), kPositionSummaryFrameCaption, MB_ICONEXCLAMATION);
      break;
    case MsgTypes::ConversionMaintRplyMsg: {
      const CString& text = static_cast<CConversionMaintRplyMsg*>(msg)->Text;
      // Empty text counts as success here and for bullets, and other text is shown as the refusal.
      // The opening position reply is judged by IsReject instead.
      if (text.IsEmpty()) {
        SetPaneText(0, LoadResText(kTextConversionDone));
      } else {
        warn(text, kPositionSummaryFrameCaption, MB_ICONEXCLAMATION);
      }
      break;
    }
    case MsgTypes::BulletMaintRplyMsg: {
      const CString& text = static_cast<CBulletMaintRplyMsg*>(msg)->Text;
      if (text.IsEmpty()) {
        SetPaneText(0, LoadResText(kTextBulletDone));
      } else {
        warn(text, kPositionSummaryFrameCaption, MB_ICONEXCLAMATION);
      }
      break;
    }
    case MsgTypes::TradeAllocRqstMsg:
      warn(ReturnedAllocationText(msg), kTextAllocCaption, MB_ICONSTOP);
      break;
    default:
      break;
  }
}

void CPositionSummaryFrame::OnQuoteReply(CQuoteRplyMsg*) {
  // Ends in the same view method as a QuoteRplyMsg that arrives through OnReplyMsg.
  if (m_view) m_view->OnQuoteReply();
}

// --- Hooks ---------------------------------------------------------------------------------------

void CPositionSummaryFrame::OnFastTimer2() {
  if (m_view) m_view->RepaintDirtyRows();
}

void CPositionSummaryFrame::OnTimer5s() {
  // The six periodic timers all lead here. UpdatePeriodicHook asks for one of them at most, so the
  // list is sorted once per chosen interval.
  if (m_view) m_view->ResortIfSorted();
}
void CPositionSummaryFrame::OnTimer10s() { OnTimer5s(); }
void CPositionSummaryFrame::OnTimer15s() { OnTimer5s(); }
void CPositionSummaryFrame::OnTimer30s() { OnTimer5s(); }
void CPositionSummaryFrame::OnTimer60s() { OnTimer5s(); }
void CPositionSummaryFrame::OnTimer300s() { OnTimer5s(); }

void CPositionSummaryFrame::OnAccountsRecalculated() {
  if (!m_view) return;
  // Done before the test below, so the group records follow their legs even when no repaint is
  // needed.
  m_view->RecalcGroupRows();
  // Rows, totals and status would come out as painted.
  if (!PositionsMoved()) return;
  m_view->RefreshRows(false);
}

void CPositionSummaryFrame::OnQuoteRecordsUpdated() {
  if (m_view) m_view->RefreshRows(true);
}

void CPositionSummaryFrame::OnQuoteRecordsRemoved() {
  // The rows are relinked just when the session wants no quotes; otherwise they are left as they
  // are.
  if (!m_view || !HasGlobal() || StationSession().IsQuotesWanted()) return;
  m_view->RelinkQuotes();
}

void CPositionSummaryFrame::OnCommissionRatesChanged() {
  if (!m_view) return;
  // Comes before the repaint, so the painted totals already contain the new rates.
  m_view->RecalcTotals(true);
  m_view->RepaintView(true);
}

void CPositionSummaryFrame::OnAccountsReset() {
  if (m_view) m_view->OnAccountsReset();
}

void CPositionSummaryFrame::OnAccountsLoaded() {
  // The cache lets go of its spread rows next, which the leg rows borrow: they go first, not at
  // the next paint, so that no command in between reads them.
  if (m_view) m_view->DropLegRows();
}

void CPositionSummaryFrame::OnSettingsChanged(const SSettingsChange&) {
  if (!m_view) return;
  m_view->RefreshContext();
  // The subscriptions are ended and made again under the refreshed context. The order matters:
  // ending them last would leave the rows without quotes.
  m_view->SubscribeQuotes(false);
  m_view->SubscribeQuotes(true);
  // The instance's caption colours may have changed.
  if (GetCustomCaption() && m_showTitle) ShowInstanceCaption();
}

void CPositionSummaryFrame::RefreshView() {
  // Subscribes again without ending the subscriptions first, unlike a change of settings.
  if (m_view) m_view->SubscribeQuotes(true);
}

// --- Saving --------------------------------------------------------------------------------------

void CPositionSummaryFrame::SaveInstance(int number) {
  if (!m_view) return;
  // Set before the saves, so they go to the section of the number given, which may differ from the
  // one the window was opened with.
  SetInstanceSection("PositionSummary", number);
  m_view->GetFilter().SaveModified(false, false);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}

// A user close: the next new window starts from this one's settings.
void CPositionSummaryFrame::SaveSettings() {
  if (!m_view) return;
  // The frame stays on the template section afterwards and no longer names its instance's section,
  // so this belongs at the end of the window's life.
  SetSection(kPositionSummaryFrameTemplateSection);
  m_view->GetFilter().SaveModified(false, true);
  m_view->SaveSettings(false);
}
