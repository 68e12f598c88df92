/*
 * Runs one monitor window: it creates the bars and the view, passes order and trade traffic on to
 * the view, and fetches the trades of an earlier date page by page. Opening goes from Open through
 * the constructor, which takes the request, to PreCreateWindow, which reads the saved layout,
 * OnCreate, which builds the bars, and OnFrameReady, which sets the filter, registers for updates
 * and selects the first list. Afterwards pushed messages enter at OnUpdateMsg and replies at
 * OnReplyMsg. The prior-date query is a small state machine over m_priorLoading, m_priorWaiting,
 * m_priorComplete and m_lastMarker, shared by the request, the reply, live trade updates and the
 * ten-second timer.
 */
#include "manager/trading/monitor/SingleMonitorFrame.h"

#include <cstdio>
#include <iterator>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/ExeReport.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmBars.h"
#include "manager/trading/monitor/TmLegendDlg.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr char kSingleMonitorFrameDefaultSection[] = "SingleMonitor-0";
constexpr UINT kCmdToggleInstBar = 33351;
constexpr UINT kTextPriorQueryFailed = 3896;
constexpr UINT kTextTradeChangeReturned = 3955;
// The mail pane is the last one, and OnCreate uses its index as the count of the text panes before
// it.
constexpr int kMailPane = 3;

// What the next monitor is opened with; a frame takes it when it is constructed.
CSingleMonitorFrame::SOpenRequest& Pending() {
  // The constructor takes no arguments, so Open fills this one shared slot just before the
  // construction and empties it just after.
  static CSingleMonitorFrame::SOpenRequest pending;
  return pending;
}

// HandUpdateToView casts every type accepted here to COrderUpdateMsg, so a type added to the list
// must derive from it.
bool IsOrderUpdate(MsgTypes type) {
  return type == MsgTypes::OrderUpdateMsg || type == MsgTypes::FuturesOrderUpdateMsg ||
         type == MsgTypes::OptionsOrderUpdateMsg || type == MsgTypes::ForexOrderUpdateMsg;
}

// The same rule holds here with CTradeUpdateMsg.
bool IsTradeUpdate(MsgTypes type) {
  return type == MsgTypes::TradeUpdateMsg || type == MsgTypes::FuturesTradeUpdateMsg ||
         type == MsgTypes::OptionsTradeUpdateMsg || type == MsgTypes::ForexTradeUpdateMsg;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSingleMonitorFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CSingleMonitorFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(kCmdToggleInstBar, OnToggleInstBar)
ON_UPDATE_COMMAND_UI(kCmdToggleInstBar, OnUpdateToggleInstBar)
ON_COMMAND_RANGE(CTmInstBar::kFuturesId, CTmInstBar::kEquityId, OnInstSwitch)
ON_COMMAND(CSingleMonitorFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CSingleMonitorFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CSingleMonitorFrame::kCmdOrderLegend, OnOrderLegend)
ON_COMMAND(CSingleMonitorFrame::kCmdTradeLegend, OnTradeLegend)
END_MESSAGE_MAP()

CSingleMonitorFrame* CSingleMonitorFrame::Open(const SOpenRequest& request) {
  // With a session and a registered template the station opens the window. Its opener takes no
  // section, so the section is left with the station first, for the constructor to pick up.
  if (HasGlobal() && StationWindows().GetKindTemplate(kKind)) {
    StationWindows().SetMonitorSection(request.section);
    return dynamic_cast<CSingleMonitorFrame*>(
        StationWindows().OpenSingleMonitorWindow(request.acct, request.sym, request.instrument));
  }
  Pending() = request;
  auto* frame = new CSingleMonitorFrame;
  // Emptied at once, so that a frame constructed by another route doesn't inherit this request.
  Pending() = SOpenRequest();
  CWndGuard guard(frame);
  if (frame->CreateFromTemplate()) return frame;
  // A frame whose window went during its creation deleted itself with it.
  if (guard.ObjectAlive()) frame->DestroyWindow();
  // DestroyWindow may already have deleted the frame, so the guard is asked again before the
  // delete.
  if (guard.ObjectAlive()) delete frame;
  return nullptr;
}

CString CSingleMonitorFrame::KindName() { return CStationWindows::FrameKindName(kKind); }

CSingleMonitorFrame::CSingleMonitorFrame() : CBaseFrame(kKind) {
  // Copied before the source is decided: with opening arguments from the station the section and
  // filters are replaced, otherwise this request supplies them.
  SOpenRequest request = Pending();
  // Opened by the station's opener: its section and arguments.
  if (HasGlobal() && StationWindows().GetOpeningArgs()) {
    request.section = StationWindows().GetMonitorSection();
    OnOpenArgs(*StationWindows().GetOpeningArgs());
  } else {
    m_acctFilter = request.acct;
    m_symFilter = request.sym;
    m_instrument = request.instrument;
  }
  // The section must be known before the window is created, because PreCreateWindow reads the
  // layout from it.
  SetSection(request.section.IsEmpty() ? CString(kSingleMonitorFrameDefaultSection)
                                       : request.section);
  // The frame is on the list already: it is the first when it is the only one.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
  // These flags ask for the two periodic calls handled in OnTimer2s and OnTimer10s.
  SetPeriodicFlags(kTimer2s | kTimer10s);
  NameWindowInCaption();
}

CSingleMonitorFrame::~CSingleMonitorFrame() {
  if (m_actionDlg && m_actionDlg->GetSafeHwnd()) m_actionDlg->DestroyWindow();
  for (CTmAttribLegendDlg* legend : m_legends) {
    if (legend && legend->GetSafeHwnd()) legend->DestroyWindow();
  }
}

// Creates the window and its view, then starts the monitor. Each stage can run code that destroys
// the frame, so the guard is asked before members are used and before success is reported.
BOOL CSingleMonitorFrame::CreateFromTemplate() {
  CWndGuard guard(this);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CSingleMonitorView);
  if (!LoadFrame(kTemplate, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return FALSE;
  InitialUpdateFrame(nullptr, TRUE);
  if (!guard.IsAlive() || !m_view) return FALSE;
  OnFrameReady();
  return guard.IsAlive() ? TRUE : FALSE;
}

CString CSingleMonitorFrame::LayoutFile() const {
  // Without a session the file is looked for in the current directory.
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// Reads the saved switches before the window exists, so that OnCreate can hide what is turned off
// before the frame is first laid out.
BOOL CSingleMonitorFrame::PreCreateWindow(CREATESTRUCT& cs) {
  const CSettingsSection section(LayoutFile(), GetSection());
  TakeSavedPlace(cs, section.File(), section.Name(), m_firstOfKind);
  const CString bars = section.Text("ControlBars");
  if (!bars.IsEmpty()) {
    // The five numbers stand for title, menu, one that is not used here, status bar and instrument
    // bar: "1,0,1,1,0" hides the menu and the instrument bar. Numbers missing from the text stay 0
    // and count as off.
    int v[5] = {};
    std::sscanf(bars.GetString(), "%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
    m_showTitle = v[0] != 0;
    m_showMenu = v[1] != 0;
    m_showStatus = v[3] != 0;
    // A template section doesn't decide about the instrument bar, which keeps the value it had.
    if (!section.IsTemplate()) m_showInstBar = v[4] != 0;
  } else {
    // Without the combined value the separate switches are read, each on by default, and the
    // instrument bar starts hidden.
    m_showTitle = section.Switch("ShowTitle", true);
    m_showMenu = section.Switch("ShowMenu", true);
    m_showStatus = section.Switch("ShowStatus", true);
    m_showInstBar = false;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

// Builds the status bar, tab bar, instrument bar and action palette. A bar that can't be created
// returns -1, which makes the window's creation fail.
int CSingleMonitorFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {1, 59140, 59141, 59142};
  status->SetIndicators(panes, static_cast<int>(std::size(panes)));
  status->SetPaneInfo(0, panes[0], SBPS_STRETCH | SBPS_NOBORDERS, 0);
  // The two counts paint themselves, left-aligned like the message before them.
  status->SetPaneInfo(1, panes[1], SBPS_OWNERDRAW, 150);
  status->SetPaneInfo(2, panes[2], SBPS_OWNERDRAW, 150);
  status->SetPaneInfo(kMailPane, panes[kMailPane], SBPS_NORMAL, 15);
  // Covers the message pane and the two counts, and stops short of the mail pane.
  for (int pane = 0; pane < kMailPane; ++pane) {
    status->SetTextFormat(pane, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  status->SetBold(0, true);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  // Called once by hand so that the new pane shows the present mail state without waiting for a
  // change.
  OnMailIndicatorChanged();
  auto tabs = std::make_unique<CTmOtBar>();
  if (!tabs->Create(this, kTabBarTemplate, CBRS_BOTTOM, kTabBarId)) return -1;
  m_tabBar = std::move(tabs);
  auto inst = std::make_unique<CTmInstBar>();
  if (!inst->Create(this, kInstBarTemplate, CBRS_TOP, kInstBarId)) return -1;
  m_instBar = std::move(inst);
  // The action palette waits hidden for a right click over an order.
  m_actionDlg = std::make_unique<CTmActionDlg>(this);
  m_actionDlg->Create(CTmActionDlg::kTemplate, this);
  if (!m_showTitle) ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  if (!m_showMenu) {
    if (CMenu* menu = GetMenu()) {
      // A menu detached from its window is no longer destroyed along with it, so it is destroyed
      // here.
      SetMenu(nullptr);
      menu->DestroyMenu();
    }
  }
  // The bars are created even when switched off and merely hidden, so a toggle has only to show
  // them.
  if (!m_showStatus) m_statusBar->ShowWindow(SW_HIDE);
  if (!m_showInstBar) m_instBar->ShowWindow(SW_HIDE);
  RecalcLayout();
  return 0;
}

void CSingleMonitorFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The bar hands its double clicks on: one on the mail pane opens the mail.
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CSingleMonitorFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window is restored to is the one it keeps.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  // The place is saved before this call, because the base handling is what moves the window out of
  // its normal position.
  CBaseFrame::OnSysCommand(id, lParam);
}

void CSingleMonitorFrame::SetWindowTitle(const CString& text) {
  CBaseFrame::SetWindowTitle(WithInstanceLabel(text));
}

COrvStatusBar* CSingleMonitorFrame::GetStatusBar() const {
  // Gives null before the status bar is created and after its window has gone; SetPaneText then
  // drops the text.
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar.get() : nullptr;
}

void CSingleMonitorFrame::SetPaneText(int pane, const CString& text) {
  if (COrvStatusBar* bar = GetStatusBar()) bar->SetPaneText(pane, text);
}

void CSingleMonitorFrame::SetTabText(int tab, const CString& text) {
  if (m_tabBar) m_tabBar->SetTabText(tab, text);
}

void CSingleMonitorFrame::OnToggleInstBar() {
  if (!m_instBar) return;
  m_showInstBar = !m_showInstBar;
  m_instBar->ShowWindow(m_showInstBar ? SW_SHOW : SW_HIDE);
  // The layout is worked out again so that the view gives up or takes over the bar's space.
  RecalcLayout();
}

void CSingleMonitorFrame::OnUpdateToggleInstBar(CCmdUI* cmd) { cmd->SetCheck(m_showInstBar); }

void CSingleMonitorFrame::OnToggleMenu() {
  if (!ToggleMenuBar(kTemplate)) return;
  // Read back from the window instead of flipped, so the flag agrees with the menu that is really
  // there.
  m_showMenu = GetMenu() != nullptr;
  RecalcLayout();
}

void CSingleMonitorFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CSingleMonitorFrame::ShowLegend(bool trades) {
  // Slot 0 holds the order legend and slot 1 the trade legend, so at most one of each is open and
  // a second request brings the first forward.
  CTmAttribLegendDlg*& slot = m_legends[trades ? 1 : 0];
  if (slot && slot->GetSafeHwnd()) {
    slot->SetForegroundWindow();
    return;
  }
  auto legend = std::make_unique<CTmAttribLegendDlg>(this, trades);
  // On failure the unique_ptr still owns the legend and deletes it; ownership is let go only after
  // it is shown.
  if (!legend->CreateAndShow()) return;
  // The window deletes itself when it closes.
  slot = legend.release();
}

// Offers a key in a fixed order: Escape to leave link mode, the hot keys, the Ctrl window keys,
// then Enter. An earlier taker returns TRUE and keeps the key from the later ones.
BOOL CSingleMonitorFrame::PreTranslateMessage(MSG* msg) {
  const bool keyDown = msg && msg->message == WM_KEYDOWN;
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  if (keyDown && msg->wParam == VK_ESCAPE && main && main->IsLinkMode()) {
    CancelLinkMode();
    return TRUE;
  }
  if (TranslateHotKey(msg)) return TRUE;
  if (keyDown && HasGlobal() && GetKeyState(VK_CONTROL) < 0) {
    CFrameHub& hub = StationHub();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Ctrl+Shift+Tab and Ctrl+Left go to the previous window. This test must come first, because
    // the one for the next window accepts Tab without looking at Shift.
    if ((msg->wParam == VK_TAB && shift) || msg->wParam == VK_LEFT) {
      hub.ActivatePrevWindow(nullptr, this);
      return TRUE;
    }
    if (msg->wParam == VK_TAB || msg->wParam == VK_RIGHT) {
      hub.ActivateNextWindow(nullptr, this, 0, false);
      return TRUE;
    }
  }
  // Enter opens the selected row's history, and still reaches the list.
  if (keyDown && msg->wParam == VK_RETURN && m_view) m_view->OpenOrderHistory();
  // The hot keys were offered above, before the window keys, so the base frame's step is skipped.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CSingleMonitorFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An lParam of 0 means a menu or accelerator command; for a control it holds the control's
  // window, and such notifications go straight to the base frame.
  if (m_view && lParam == 0 && m_view->RunHotKey(LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CSingleMonitorFrame::OnInstSwitch(UINT id) {
  if (m_instBar) m_instBar->OnSwitch(id);
}

// --- Start-up ------------------------------------------------------------------------------------

void CSingleMonitorFrame::OnOpenArgs(const SWindowArgs& args) {
  // The arguments come by position: account first, symbol second.
  m_acctFilter = args.Text(0);
  m_symFilter = args.Text(1);
  m_instrument = args.instrument;
}

// Runs once the view exists. The order matters: the filter and the shown classes are settled
// first, so that SelectList at the end fills the list with them in force.
void CSingleMonitorFrame::OnFrameReady() {
  CSingleMonitorView* view = m_view;
  if (!view) return;
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  if (m_instrument) {
    // An instrument given at opening turns its own class on and the other three off: 'F' leaves
    // only F shown. Without one, the view's own choice stands.
    for (char c : {'E', 'O', 'F', 'X'}) view->SetClassShown(c, c == m_instrument);
    if (m_instBar) m_instBar->ShowSwitches();
  }
  int kind = view->m_settings.startKind;
  if (!m_symFilter.IsEmpty()) {
    // A symbol given with hyphens is matched with spaces, so "BRK-B" becomes "BRK B". Asking for a
    // symbol also overrides the saved start list with the trade list.
    m_symFilter.Replace('-', ' ');
    kind = CSingleMonitorView::kTrade;
  }
  if (m_tabBar) m_tabBar->ShowTab(kind);
  // The columns of the start list are built with its sort when the list is selected below.
  auto addCondition = [&](const CString& text, int id) {
    if (text.IsEmpty()) return;
    auto condition = std::make_unique<CFilterItem>();
    condition->m_kind = CFilterItem::kValueSet;
    condition->m_text = text;
    // The condition is a set with this text as its single value, and an empty argument adds no
    // condition at all.
    condition->AddValue(text);
    view->GetFilter().SetCondition(id, std::move(condition));
  };
  addCondition(m_acctFilter, 15);
  addCondition(m_symFilter, 8);
  if (HasGlobal()) {
    const STmSettings& settings = view->m_settings;
    if (!settings.lastFilter.IsEmpty()) view->GetFilter().SetLastPath(settings.lastFilter);
    // The saved filter is loaded only when the arguments set no condition, so a monitor opened for
    // one account or symbol keeps to it. This is why the conditions are added first.
    if (settings.restoreFilter && !view->GetFilter().HasConditions() &&
        !settings.startupFilter.IsEmpty()) {
      view->GetFilter().LoadFile(settings.startupFilter);
    }
  }
  view->ApplyTheme();
  RegisterOrderFlow(true);
  view->SelectList(kind);
}

void CSingleMonitorFrame::RegisterOrderFlow(bool on) {
  if (!HasGlobal()) return;
  // The types named in IsOrderUpdate and IsTradeUpdate are all in this list; an instrument added
  // there needs its messages here too. With on false the same set is withdrawn.
  if (!RegisterForAccounts(this, on,
                           {MsgTypes::OrderIdMsg, MsgTypes::GeneralEventMsg,
                            MsgTypes::OrderUpdateMsg, MsgTypes::TradeUpdateMsg,
                            MsgTypes::OptionsOrderUpdateMsg, MsgTypes::OptionsTradeUpdateMsg,
                            MsgTypes::FuturesOrderUpdateMsg, MsgTypes::FuturesTradeUpdateMsg,
                            MsgTypes::ForexOrderUpdateMsg, MsgTypes::ForexTradeUpdateMsg}))
    return;
}

// --- Pushed messages and replies -----------------------------------------------------------------

void CSingleMonitorFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  // HandUpdateToView and the methods it calls use m_view without a test of their own and rely on
  // this one.
  if (!msg || !m_view) return;
  HandUpdateToView(*msg, context);
  // A fill or a cancel moves the counts now, not at the next tick.
  if (m_view) m_view->ShowChangedCounts();
}

void CSingleMonitorFrame::HandUpdateToView(CBaseMsg& update, void* context) {
  CBaseMsg* msg = &update;
  const MsgTypes type = msg->MsgType;
  if (IsOrderUpdate(type)) {
    // Order updates are dropped until the order list is accepted; OnAccountsLoaded turns this off
    // again.
    if (m_ordersAccepted) {
      m_view->OnOrderUpdate(*static_cast<COrderUpdateMsg*>(msg),
                            static_cast<COrderUpdateItem*>(context));
    }
    return;
  }
  if (IsTradeUpdate(type)) {
    OnTradeUpdate(*static_cast<CTradeUpdateMsg*>(msg), static_cast<CTradeUpdateItem*>(context));
    return;
  }
  switch (type) {
    case MsgTypes::StationConfigMsg:
      m_view->RefreshTextContext();
      m_view->Invalidate();
      break;
    case MsgTypes::OrderIdMsg:
      m_view->OnOrderId(*static_cast<COrderIdMsg*>(msg));
      break;
    case MsgTypes::AcctUpdateMsg: {
      auto* acct = static_cast<CAcctMaintRqstMsg*>(msg);
      // The message supplies just the account's name. The data comes from the cache, and an
      // account not found there is passed over.
      if (const CAcctItem* record =
              HasGlobal() ? StationCache().FindAccount(acct->Acct) : nullptr) {
        m_view->OnAcctUpdate(acct->Acct, *record);
      }
      break;
    }
    case MsgTypes::GeneralEventMsg:
      if (static_cast<CGeneralEventMsg*>(msg)->Event == 1) {
        m_view->OnGeneralEvent(*static_cast<CGeneralEventMsg*>(msg));
      }
      break;
    default:
      break;
  }
}

// Sorts a trade by the date in the first eight characters of its time: today's goes to the live
// rows, one of the queried date to the prior rows. The alerts are considered in either case, even
// when no row was touched.
void CSingleMonitorFrame::OnTradeUpdate(CTradeUpdateMsg& msg, CTradeUpdateItem* record) {
  const CString date = msg.TradeTime.Left(8);
  if (date == GetCurrentDateText()) {
    if (m_tradesAccepted) m_view->OnTradeUpdate(msg, record);
  } else if (date == m_view->m_priorDate &&
             (m_priorComplete || (m_priorLoading && msg.RecordId <= m_lastMarker))) {
    m_view->OnPriorTradeUpdate(msg);
  }
  RaiseTradeAlerts(msg, record);
}

void CSingleMonitorFrame::RaiseTradeAlerts(const CTradeUpdateMsg& msg, CTradeUpdateItem* record) {
  const CAcctItem* acct = HasGlobal() ? StationCache().FindAccount(msg.Acct) : nullptr;
  if (!m_view->GetFilter().FilterTradeUpdate(msg, record, acct)) return;
  // The record may be null, so an item is made from the message for the class test to fall back
  // on.
  CTradeUpdateItem shown;
  CMsgConversions::TradeUpdateMsgToItem(&shown, &msg);
  if (!m_view->IsTradeShownByClass(record ? record : &shown)) return;
  if (m_view->m_settings.tradeBeep) MessageBeep(MB_ICONEXCLAMATION);
  if (m_view->m_settings.tradeSound) {
    // A quantity still left to fill selects the partial sound: 300 left plays partialTradeWav, 0
    // left plays tradeWav. Without a file for the case it beeps instead.
    const CString& wav =
        msg.LvsQty > 0 ? m_view->m_settings.partialTradeWav : m_view->m_settings.tradeWav;
    if (wav.IsEmpty()) {
      MessageBeep(MB_ICONEXCLAMATION);
    } else {
      PlaySound(wav);
    }
  }
  if (m_view->m_settings.tradePopup && HasGlobal()) {
    SExeReportPopup popup;
    popup.FirstLine = LoadResText(3383);
    popup.SecondLine = msg.LogMsg;
    popup.Caption = LoadResText(3384);
    popup.Image = 196;
    // The side is given only for subtype 'N'; other messages pass 0.
    popup.Side = msg.SubType == 'N' ? msg.Side : 0;
    popup.ReuseShared = true;
    StationSession().ShowExeReport(popup, nullptr, this);
  }
}

void CSingleMonitorFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  const CString caption = KindName();
  switch (msg->MsgType) {
    case MsgTypes::TradeListRplyMsg:
      OnTradeListReply(*static_cast<CTradeListRplyMsg*>(msg));
      break;
    case MsgTypes::QuoteRplyMsg:
      OnQuoteSymbolReply(*static_cast<CQuoteRplyMsg*>(msg));
      break;
    case MsgTypes::TradeMaintRplyMsg:
      // A reply without reasons needs no notice. One with reasons falls through to the box used
      // for a returned request.
      if (msg->Reasons.empty()) break;
      [[fallthrough]];
    case MsgTypes::TradeMaintRqstMsg:
      ShowServerReplyBox(this, LoadResText(kTextTradeChangeReturned), caption,
                         MB_OK | MB_ICONWARNING);
      break;
    case MsgTypes::TradeAllocRqstMsg:
      ShowServerReplyBox(this, ReturnedAllocationText(msg), LoadResText(kTextAllocCaption),
                         MB_OK | MB_ICONERROR);
      break;
    default:
      break;
  }
}

void CSingleMonitorFrame::OnQuoteSymbolReply(CQuoteRplyMsg& reply) {
  // An id of -1 marks the one-time quote asked for on behalf of waiting rows, so it doesn't touch
  // m_quoteSymbol.
  if (reply.RqstId == -1) {
    m_view->ApplyWaitingRows();
    return;
  }
  if (reply.GetQuoteItems().empty() || !HasGlobal()) return;
  const CQuoteItem& item = *reply.GetQuoteItems().front();
  CString root, shareClass;
  StationSymbols().SplitShareClass(m_quoteSymbol, root, shareClass);
  // When the symbol carries the text for "other class", the first class character of the quoted
  // item stands in for it in the comparison below.
  if (shareClass == LoadResText(kTextOtherClass)) shareClass = CString(item.CharC1);
  // The server names the share class the symbol was quoted under.
  if (root == item.Sym && shareClass.GetLength() == 1 && shareClass[0] == item.CharC2) {
    m_quoteSymbol = StationSymbols().JoinShareClass(root, item.CharC2);
  }
}

void CSingleMonitorFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  // The one-time registration made for the rows waiting on a quote is withdrawn.
  if (!reply || reply->RqstId != -1 || !HasGlobal()) return;
  CQuoteRqstMsg request;
  // The request is rebuilt from the reply, so it names the same symbols, and is then sent with
  // registering turned off.
  CMsgConversions::QuoteRplyToRqstMsg(&request, reply);
  request.Registering = false;
  request.SnapQuote = false;
  request.FundamentalData = 1;
  StationHub().SendQuoteRequest(request, this, false, false);
}

void CSingleMonitorFrame::SubscribeSymbolQuote(const CString& symbol, bool subscribe) {
  // A blank symbol is ignored, which lets callers pass m_quoteSymbol even when none has been set.
  CString trimmed = symbol;
  trimmed.Trim();
  if (trimmed.IsEmpty() || !HasGlobal()) return;
  m_quoteSymbol = trimmed;
  CString root, shareClass;
  StationSymbols().SplitShareClass(trimmed, root, shareClass);
  CQuoteRqstMsg request;
  // A symbol without a share class asks for "*" in its place.
  request.AddSym(root, shareClass.IsEmpty() ? CString("*") : shareClass);
  request.Level = 1;
  request.Registering = subscribe;
  // Subscribing also asks for a snapshot; withdrawing asks for neither.
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  StationHub().SendQuoteRequest(request, this, false, false);
}

void CSingleMonitorFrame::RefreshView() { SubscribeSymbolQuote(m_quoteSymbol, true); }

// --- The prior-date query ----------------------------------------------------------------------

void CSingleMonitorFrame::RequestPriorTrades(const CString& date, int marker, char instrument) {
  // Pages are requested only while the prior list is shown. Moving to another list stops the
  // paging here, and OnTimer10s clears the loading flag once the timeout has passed.
  if (date.IsEmpty() || !m_view || m_view->GetListKind() != CSingleMonitorView::kPrior) return;
  const OrvTime now = GetClock().Now();
  // Marker 0 with 'E' is the start of a query. Other calls continue one, so they must not clear
  // the rows already collected.
  if (marker == 0 && instrument == 'E') {
    // A query whose pages stopped coming no longer holds the next one back.
    if (m_priorLoading && now - m_lastPriorPageAt < kPriorQueryTimeout) return;
    m_priorComplete = false;
    m_priorLoading = true;
    m_view->ClearPriorTradeRows();
  }
  // Requests and replies both renew this time, so the timeout measures silence since the last
  // page, not the length of the whole query.
  m_lastPriorPageAt = now;
  CTradeListRqstMsg request;
  request.Instrument = instrument;
  request.Station = HasGlobal() ? StationSession().GetUserId() : CString();
  request.Date = date;
  request.RqstType = '>';
  request.RecordId = marker;
  request.RecordCnt = kPriorPageSize;
  // OnTradeUpdate compares live changes with this marker while the query runs.
  m_lastMarker = marker;
  if (HasGlobal()) StationHub().RequestTradeList(request, this);
}

// Starts a query for the date, or lets a running one finish its page first. Only the latest date
// is remembered, so choosing several in a row asks for the last of them.
void CSingleMonitorFrame::QueryPriorDate(const CString& date) {
  m_priorWanted = date;
  m_priorWaiting = m_priorLoading && GetClock().Now() - m_lastPriorPageAt < kPriorQueryTimeout;
  if (!m_priorWaiting) {
    m_priorLoading = false;
    RequestPriorTrades(date, 0, 'E');
  }
}

void CSingleMonitorFrame::OnTradeListReply(CTradeListRplyMsg& reply) {
  // A page that arrives after the query timed out or was dropped is ignored.
  if (!m_priorLoading) return;
  if (m_priorWaiting) {
    // The running query answered: it is dropped, and the date chosen meanwhile asked for.
    m_priorWaiting = false;
    // Loading must be cleared before the new request: RequestPriorTrades turns away a fresh query
    // while one is marked as running and within its time.
    m_priorLoading = false;
    RequestPriorTrades(m_priorWanted, 0, 'E');
    return;
  }
  m_lastPriorPageAt = GetClock().Now();
  const char instrument = reply.Instrument;
  const CString date = reply.Date;
  // A full page means that more may follow. If 100 were asked for, 100 received asks again from
  // the last record, and 40 received ends this instrument. A requested count of 0 never counts as
  // full.
  const bool full =
      reply.GetTradeUpdateItemCount() >= reply.RqstRecordCnt && reply.RqstRecordCnt > 0;
  if (full) {
    const int last = m_view->AddPriorTrades(reply, false);
    RequestPriorTrades(date, last, instrument);
    return;
  }
  // Pairs of an instrument and its successor, giving E, F, O, X in turn. A short page for 'F'
  // matches at index 2 and starts 'O' from marker 0.
  static constexpr char kNext[] = {'E', 'F', 'F', 'O', 'O', 'X'};
  for (int i = 0; i < 6; i += 2) {
    if (kNext[i] != instrument) continue;
    m_view->AddPriorTrades(reply, false);
    RequestPriorTrades(date, 0, kNext[i + 1]);
    return;
  }
  if (instrument != 'X') return;
  // The page for X closes the query: true tells the view that it is the last, and only then is the
  // date marked complete.
  m_view->AddPriorTrades(reply, true);
  m_priorComplete = true;
  m_priorLoading = false;
}

// --- Periodic work and events --------------------------------------------------------------------

void CSingleMonitorFrame::OnTimer2s() {
  if (m_view) m_view->UpdateStatusCounts();
}

void CSingleMonitorFrame::OnTimer10s() {
  // A query that has been silent too long is given up. The date waiting behind it is then asked
  // for, or, with none waiting, the failure is shown in the status bar.
  if (m_priorLoading && GetClock().Now() - m_lastPriorPageAt >= kPriorQueryTimeout) {
    m_priorLoading = false;
    if (m_priorWaiting) {
      m_priorWaiting = false;
      RequestPriorTrades(m_priorWanted, 0, 'E');
    } else {
      SetPaneText(0, LoadResText(kTextPriorQueryFailed));
    }
  }
  if (!m_view || !m_view->IsOrderKind()) return;
  const int index = m_view->ColumnIndexOf(28);
  if (index < 0) return;
  CRect strip;
  m_view->GetClientRect(&strip);
  CRect cell;
  if (m_view->GetListCtrl().GetItemCount() > 0 &&
      m_view->GetListCtrl().GetSubItemRect(m_view->GetListCtrl().GetTopIndex(), index, LVIR_BOUNDS,
                                           cell)) {
    // The strip takes its sides and top from the first visible row's cell and keeps the client
    // area's bottom, so just this column is repainted, from that row down.
    strip.left = cell.left;
    strip.right = cell.right;
    strip.top = cell.top;
    m_view->InvalidateRect(&strip, FALSE);
    m_view->UpdateWindow();
  }
}

void CSingleMonitorFrame::OnOrderListLoaded(char) {
  if (!m_view) return;
  // The order rows are dropped before the current list is selected again, so that it fills from
  // the newly loaded orders.
  m_view->ClearOrderRows();
  m_view->SelectList(m_view->GetListKind());
}

void CSingleMonitorFrame::OnTradeListLoaded(char) {
  if (!m_view) return;
  m_view->ClearTradeRows();
  m_view->SelectList(m_view->GetListKind());
}

void CSingleMonitorFrame::OnAccountsLoaded() {
  // With all four flags off, live rows are not updated, and a prior page still on its way is
  // ignored by OnTradeListReply.
  m_ordersAccepted = m_tradesAccepted = m_priorLoading = m_priorComplete = false;
  if (m_view) m_view->DropRecords();
}

void CSingleMonitorFrame::OnStartupComplete() {
  if (!m_view) return;
  // The list is emptied before the rows, because its items hold pointers to them as item data.
  m_view->ClearList();
  m_view->ClearOrderRows();
  m_view->ClearTradeRows();
  m_view->ClearPriorTradeRows();
  m_view->SelectList(m_view->GetListKind());
}

void CSingleMonitorFrame::OnSelectMonitorTab() {
  BringToFront();
  // When the open orders are already showing they are left alone, which spares a refill.
  if (!m_view || m_view->GetListKind() == CSingleMonitorView::kOpen) return;
  if (m_tabBar) m_tabBar->ShowTab(CSingleMonitorView::kOpen);
  m_view->SelectList(CSingleMonitorView::kOpen);
}

void CSingleMonitorFrame::OnChangeOrderRequest() {
  BringToFront();
  if (m_view) m_view->ChangeOrder(true, 1);
}

void CSingleMonitorFrame::OnChangeOrderRequestAlt() {
  BringToFront();
  if (m_view) m_view->ChangeOrder(true, 0);
}

void CSingleMonitorFrame::OnSettingsChanged(const SSettingsChange&) {
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  if (!m_view) return;
  m_view->RefreshTextContext();
  m_view->Refill();
  // The quote is withdrawn and registered again, so a fresh request goes out after the change.
  // Without a symbol both calls do nothing.
  SubscribeSymbolQuote(m_quoteSymbol, false);
  SubscribeSymbolQuote(m_quoteSymbol, true);
}

// --- Saving ------------------------------------------------------------------------------------

void CSingleMonitorFrame::SaveWindowPos() {
  WriteWindowPos(*this, LayoutFile(), GetSection(), kSingleMonitorFrameDefaultSection);
}

void CSingleMonitorFrame::SaveSettings() {
  // A monitor the user closes leaves its settings as the next one's defaults.
  if (!m_view) return;
  // The section is switched before the filter and the view are saved, and the frame keeps the
  // default section from here on.
  SetSection(kSingleMonitorFrameDefaultSection);
  m_view->GetFilter().SaveModified(false, true);
  m_view->SaveSettings(false);
}

void CSingleMonitorFrame::SaveInstance(int number) {
  if (!m_view) return;
  // The numbered section is chosen first, so that what follows is saved for this instance and not
  // as the defaults.
  SetInstanceSection("SingleMonitor", number);
  m_view->GetFilter().SaveModified(false, false);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}
