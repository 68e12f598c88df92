/*
 * Drives one ladder window: it subscribes to a futures symbol, hands the messages that arrive to
 * the view and shows order, trade and log lines in the status bar. SetSymbol is the way to another
 * symbol; it gives up the old subscriptions before it asks for the new ones, and m_symbol stays
 * empty when the symbol is refused. Replies can arrive after their symbol was given up, so they
 * are compared with m_symbol and their late registrations are cancelled. Market data sets a
 * changed flag, and the fast timer turns however many changes into one repaint. The window's
 * place, bars and symbol come from its settings section.
 */
#include "manager/trading/ladder/DomeFrame.h"

#include <algorithm>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/trading/ladder/DomeBars.h"
#include "manager/trading/ladder/DomeView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/Document.h"

namespace {

// The section a closed ladder writes its settings to, separate from the numbered sections of open
// windows.
constexpr char kDomeTemplateSection[] = "Dome-0";
constexpr UINT kCmdDomeMenuBar = 32804;
constexpr UINT kCmdDomeLinkMode = 32886;
constexpr UINT kCmdDomeStatusBar = 32932;
// The status bar: the contract's last line, and the mail mark.
constexpr int kDomePaneLine = 0;
constexpr int kDomePaneMail = 1;
constexpr UINT kTextDomeTitle = 3034;
constexpr UINT kTextNotFutures = 9410;
// The side text of an opener that buys.
constexpr COLORREF kDomeNoteColour = RGB(196, 98, 0);
constexpr int kDomeDefaultWidth = 366;
constexpr int kDomeDefaultHeight = 540;
// The request id of the first level 1 request, whose reply the view leaves alone.
constexpr int kDomeRegisteringRqstId = -3;

// Chooses the feed that requests go to. Subscribing and cancelling both ask here, so a cancel
// reaches the feed that was subscribed.
bool IsBrazilDome(const CString& symbol) {
  return HasGlobal() && StationSymbols().IsBrazilSymbol(symbol, true);
}

}  // namespace

IMPLEMENT_DYNCREATE(CDomeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CDomeFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(kCmdDomeMenuBar, OnToggleMenuBar)
ON_UPDATE_COMMAND_UI(kCmdDomeMenuBar, OnUpdateToggleMenuBar)
ON_COMMAND(kCmdDomeLinkMode, OnLinkMode)
ON_COMMAND(kCmdDomeStatusBar, OnToggleStatusBar)
ON_UPDATE_COMMAND_UI(kCmdDomeStatusBar, OnUpdateToggleStatusBar)
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CDomeFrame::CDomeFrame() : CBaseFrame(kKind) {
  // The section must be set before the window is created, because PreCreateWindow reads the saved
  // place and bars from it.
  SetInstanceSection("Dome", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
  // The base has listed this window already.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
}

CDomeFrame::~CDomeFrame() = default;

// Null when there is no active view or it is of another class, which is why callers test the
// result.
CDomeView* CDomeFrame::GetView() const { return dynamic_cast<CDomeView*>(GetActiveView()); }

// --- Creation and closing ------------------------------------------------------------------------

BOOL CDomeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The defaults go in first, so they stand where no saved place replaces them.
  cs.cx = kDomeDefaultWidth;
  cs.cy = kDomeDefaultHeight;
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    TakeSavedPlace(cs, file, GetSection(), m_firstOfKind);
    const SControlBars bars = ReadControlBars(file, GetSection());
    // Remembered here and applied in OnCreate, once the status bar exists.
    m_showMenu = bars.menu;
    m_showTitle = bars.title;
    m_showStatus = bars.status;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CDomeFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  // Held locally until it is created, so a failure leaves m_statusBar empty; returning -1 stops
  // the creation of the window.
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  UINT panes[2] = {};
  status->SetIndicators(panes, 2);
  status->SetPaneInfo(kDomePaneLine, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kDomePaneMail, 0, SBPS_NORMAL, 15);
  m_statusBar = std::move(status);
  // The mail pane has to be named before the indicator is asked to draw itself in it.
  SetMailPane(m_statusBar.get(), kDomePaneMail);
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

void CDomeFrame::ShowStatusLine(const CString& text, COLORREF colour) {
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  m_statusBar->SetTextColor(kDomePaneLine, colour);
  m_statusBar->SetPaneText(kDomePaneLine, text);
  m_statusBar->Invalidate(FALSE);
}

CString CDomeFrame::GetStatusText() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar->GetPaneText(kDomePaneLine)
                                                   : CString();
}

COLORREF CDomeFrame::GetStatusColour() const {
  return m_statusBar ? m_statusBar->GetTextColor(kDomePaneLine) : 0;
}

// Asks the window itself, not m_showStatus, so the toggle, the menu's check mark and the saved
// keys follow what is on screen.
bool CDomeFrame::IsStatusBarShown() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() && m_statusBar->IsWindowVisible();
}

void CDomeFrame::OnToggleStatusBar() {
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  m_showStatus = !IsStatusBarShown();
  ShowControlBar(m_statusBar.get(), m_showStatus ? TRUE : FALSE, FALSE);
  RecalcLayout();
}

void CDomeFrame::OnUpdateToggleStatusBar(CCmdUI* cmd) { cmd->SetCheck(IsStatusBarShown()); }

// Starts a right-button drag of the window from a screen point. The slop is kept for the release,
// where it decides between a drag and a click.
void CDomeFrame::BeginRightDrag(CPoint screen, int menuSlop) {
  m_menuSlop = menuSlop;
  m_rightDrag.Press(*this, screen);
}

void CDomeFrame::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // Moves that the drag does not take go on to the base class.
  if (!m_rightDrag.Move(*this, screen)) CBaseFrame::OnMouseMove(flags, point);
}

void CDomeFrame::OnRButtonUp(UINT flags, CPoint point) {
  if (!m_rightDrag.IsDragging()) {
    CBaseFrame::OnRButtonUp(flags, point);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  // Release runs before the menu is considered, so the drag ends even when no menu is wanted. A
  // negative slop counts as 0.
  const bool click = m_rightDrag.Release(*this, screen, std::max(m_menuSlop, 0));
  if (m_menuSlop == kNoWindowMenu || !click) return;
  // The depth lists' menu leads with fitting their columns.
  const CDomeView* view = GetView();
  const bool lists = view && view->IsListMode();
  ShowOrderWindowMenu(*this, kTemplate, screen, true, lists ? CDomeView::kCmdFitColumns : 0,
                      CDomeView::kTextFitColumns);
}

void CDomeFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The status bar hands its double clicks on: one on the mail mark opens the mail.
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CDomeFrame::OnClose() {
  // While a save is running the close request is dropped, and the window stays open.
  if (IsSavingInProgress()) return;
  if (WillSaveOnClose()) SaveSettings();
  // The settings are saved first, since this call empties m_symbol, and the base class closes
  // last, so the cancels go out while the window still exists.
  SubscribeSymbol(m_symbol, false);
  CBaseFrame::OnClose();
}

void CDomeFrame::SaveWindowPos(const CString& section) {
  // A minimized or maximized window's rectangle is not its normal place, so the position saved
  // earlier is kept.
  if (!GetSafeHwnd() || !HasGlobal() || IsIconic() || IsZoomed()) return;
  CRect r;
  GetWindowRect(&r);
  CString pos;
  pos.Format("%d %d %d %d", r.left, r.top, r.right, r.bottom);
  CSettingsSection(StationWindows().GetLayoutFileName(), section).SetText("WindowPos", pos);
}

void CDomeFrame::SaveInstance(int number) {
  // The section changes first, so what the view saves next goes under the new number.
  SetInstanceSection("Dome", number);
  CDomeView* view = GetView();
  if (!view) return;
  view->SaveSettings(false);
  view->SaveSettings(true);
}

void CDomeFrame::SaveSettings() {
  // A ladder the trader closes leaves its settings as the template of the next one.
  if (CDomeView* view = GetView()) view->SaveSettingsTo(kDomeTemplateSection);
}

void CDomeFrame::SaveFrameKeys(const CString& section) {
  if (!HasGlobal()) return;
  const CString file = StationWindows().GetLayoutFileName();
  CString bars;
  // The fields are title bar, menu, a fixed 0 and status bar: "1,0,0,1" is a window with title and
  // status bar but no menu.
  bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() ? 1 : 0,
              IsStatusBarShown() ? 1 : 0);
  CSettingsSection(file, section).SetText("ControlBars", bars);
  SaveWindowPos(section);
  // The template gets the position as well, whichever section is being saved; the test avoids
  // writing it twice.
  if (section != kDomeTemplateSection) SaveWindowPos(kDomeTemplateSection);
  // Sections whose name contains "-0", such as the template's, get no frame keys.
  if (section.Find("-0") < 0) WriteFrameKeys(*this, file, section);
}

void CDomeFrame::OnToggleMenuBar() { ToggleMenuBar(kTemplate); }

void CDomeFrame::OnUpdateToggleMenuBar(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CDomeFrame::OnLinkMode() { StartLinkMode(m_symbol); }

// --- Start-up ------------------------------------------------------------------------------------

void CDomeFrame::OnOpenArgs(const SWindowArgs& args) {
  // The arguments are just stored here; OnFrameReady applies them once the view can take them.
  m_handedSymbol = args.symbol;
  m_handedSymbol.Trim();
  m_openerSide = args.side;
  m_openerSide.Trim();
  m_openerAcct = args.account;
  m_openerAcct.Trim();
  m_openerQty = args.quantity;
  if (args.linkGroup > 0) SetLinkGroup(args.linkGroup);
}

void CDomeFrame::OnFrameReady() {
  UpdateTitle();
  if (CDomeView* view = GetView(); view && m_openerQty > 0) view->TakeDefaultQuantity(m_openerQty);
  // Built before the symbol is set, because SetSymbol shows the symbol's path in this tree.
  if (CDomeView* view = GetView()) view->BuildSymbolTree();
  CString symbol = m_handedSymbol;
  // A saved ladder comes back with its symbol; the template section has none.
  if (symbol.IsEmpty()) symbol = SavedSymbol();
  if (CDomeView* view = GetView(); view && !symbol.IsEmpty()) {
    view->SetFieldText(CDomeView::kSymbolId, symbol);
    // Forced, so the symbol loads whatever m_symbol holds and the order bar keeps its choices; not
    // broadcast, so opening a ladder does not change the linked windows.
    SetSymbol(symbol, true, false);
  }
  if (CDomeView* view = GetView()) {
    // The opener's account and quantity are the order bar's defaults.
    if (!m_openerAcct.IsEmpty() || m_openerQty > 0) view->ResetOrderBar(true);
    if (!m_openerSide.IsEmpty()) {
      // A side text that contains the buyer's word gives 'B'; anything else that is not empty
      // gives 'S'.
      view->KeepToSide(m_openerSide.Find(LoadResText(kTextOpenerBuys)) >= 0 ? 'B' : 'S');
    }
  }
  RegisterUpdates(true);
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

void CDomeFrame::RefreshView() {
  // Data asked for again keeps the window as it is, its order bar too.
  m_orderBarReset = false;
  // Before the first reply there is nothing to ask for again, as the opening request is still
  // running.
  if (m_replyReceived && !m_symbol.IsEmpty()) SubscribeSymbol(m_symbol, true);
}

void CDomeFrame::UpdateTitle() {
  if (!GetSafeHwnd()) return;
  CString title = LoadResText(kTextDomeTitle);
  const CDomeView* view = GetView();
  CString description = view && view->GetQuote() ? view->GetQuote()->Description() : CString();
  description.Trim();
  if (!m_symbol.IsEmpty()) {
    // The description comes from the view's quote and is empty until one has arrived, so
    // OnReplyMsg calls this method again.
    title = dome::TitleOf(m_symbol, description, title,
                          HasGlobal() && StationSettings().General.SymOnLeft);
  }
  // A window in link group 3 gets " - (3)" after its title; one without a group gets nothing.
  if (GetLinkGroup() > 0) {
    CString link;
    link.Format(" - (%d)", GetLinkGroup());
    title += link;
  }
  title = WithTitleMarks(title);
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(title);
  SetWindowText(title);
}

// --- The symbol and its subscriptions ------------------------------------------------------------

void CDomeFrame::SetSymbol(const CString& textArg, bool force, bool broadcast) {
  CDomeView* view = GetView();
  CString text = textArg;
  // An empty argument means the symbol typed into the view's own field.
  if (text.IsEmpty() && view) text = view->GetSymbolText();
  text.Trim();
  if (!force && text == m_symbol) return;
  if (view) view->SetFieldText(CDomeView::kSymbolId, text);
  // Empties m_symbol, so that after the new subscription an empty m_symbol means the symbol was
  // refused. The view forgets the old data before new data can arrive.
  SubscribeSymbol(m_symbol, false);
  if (view) view->ForgetSymbol();
  m_orderBarReset = true;
  if (view) {
    // A reload keeps the trader's choices; a new symbol takes the defaults unless the trader
    // keeps the bar across symbols.
    if (force) {
      view->ResetOrderBar(false);
    } else if (!HasGlobal() || StationSettings().Foe.SymAcctChg == 0) {
      view->ResetOrderBar(true);
    }
  }
  SubscribeSymbol(text, true);
  // The ladder shows futures only: a symbol it does not take leaves it empty, and says so.
  if (!text.IsEmpty() && m_symbol.IsEmpty()) {
    ShowStatusLine(FormatResText(kTextNotFutures, text), kDomeNoteColour);
    // Remembers that the line is this note, so the next accepted symbol clears the note but leaves
    // an order or trade line alone.
    m_notFuturesShown = true;
  } else if (m_notFuturesShown) {
    ShowStatusLine(CString(), GetSysColor(COLOR_WINDOWTEXT));
    m_notFuturesShown = false;
  }
  if (view) {
    // The tree shows where the symbol sits among the contracts.
    view->ShowTreePath(view->GetTreePath(m_symbol));
    view->RefreshPosition(false, true);
  }
  UpdateTitle();
  if (view) view->UpdateSymbolHighlight();
  // A refused symbol is not passed on, as m_symbol is then empty.
  if (broadcast && GetLinkGroup() > 0 && HasGlobal() && !m_symbol.IsEmpty()) {
    StationHub().BroadcastLinkSymbol(m_symbol, "", GetLinkGroup(), nullptr, this, false, 0, 0);
  }
}

void CDomeFrame::SubscribeSymbol(const CString& textArg, bool subscribe) {
  // Copied first, because callers pass m_symbol itself, which is emptied below.
  CString text = textArg;
  text.Trim();
  if (text.IsEmpty() || !HasGlobal()) return;
  if (subscribe) {
    // The ladder shows futures only.
    if (!StationSymbols().IsFuturesSymbol(text, true)) return;
    m_symbol = text;
  } else {
    m_symbol.Empty();
  }
  if (CDomeView* view = GetView(); view && subscribe) {
    // The price scale is set before the requests go out, so the first prices find it in place.
    double tick = 0;
    int decimals = 0;
    StationSymbols().GetFuturesTickInfo(text, tick, decimals);
    view->Model().SetScale(decimals, tick);
    view->SetPriceStep(tick, decimals);
  }
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  if (subscribe) {
    // The quote service's snapshot registers the window for the symbol's updates.
    request.RqstId = kDomeRegisteringRqstId;
    request.AddSym(text, "*");
    StationHub().SendQuoteRequest(request, this, false, false);
  }
  // The same message now goes to the exchange's level 1 feed. For a cancel it is the single level
  // 1 request, because the one above is sent just when subscribing.
  request.Object = IsBrazilDome(text) ? "-BMFBFL1-" : "-CMEFL1-";
  request.TakeSyms();
  request.AddSym(text, "*");
  // Back to 0, so the reply to this request is not taken for that of the registering one.
  request.RqstId = 0;
  StationHub().SendQuoteRequest(request, this, false, false);
  // Giving up a symbol takes its depth back too, while subscribing asks for level 1 alone; depth
  // has its own call.
  if (!subscribe) SubscribeDepth(text, false);
}

// Asks for or cancels the depth without touching m_symbol, so it also serves for symbols the
// ladder has already left. Brazilian futures use a book request, the others a level 2 quote
// request.
void CDomeFrame::SubscribeDepth(const CString& text, bool subscribe) {
  if (text.IsEmpty() || !HasGlobal()) return;
  CFrameHub& hub = StationHub();
  if (IsBrazilDome(text)) {
    CBookRqstMsg book;
    book.Object = "-BOOKBMFB.FUT-";
    book.Origin = "BMFBF";
    book.Sym = text;
    book.SnapQuote = subscribe;
    book.Registering = subscribe ? 1 : 0;
    book.DisplayType = 4;
    hub.SendBookRequest(book, this);
    return;
  }
  CQuoteRqstMsg depth;
  depth.Object = "-CMEFL2-";
  depth.Instrument = 'F';
  depth.Level = 2;
  depth.Registering = subscribe;
  depth.SnapQuote = subscribe;
  depth.AddSym(text, "2");
  hub.SendQuoteRequest(depth, this, false, false);
  if (!subscribe) {
    // The depth reply registered the window for the symbol's snapshots too; the cancel above
    // takes back only its quotes.
    CString key = text;
    // The depth snapshots are registered under the symbol with a suffix, "ABC@2" for "ABC".
    key += "@2";
    StationCache().RegTable.Unregister(key, MsgTypes::L2QuoteSnapUpdateMsg, this);
  }
}

void CDomeFrame::RegisterUpdates(bool on) {
  // Quotes and depth are not in this list; they come through the symbol's own subscriptions.
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on,
                      {MsgTypes::PositionMsg, MsgTypes::FuturesOrderUpdateMsg,
                       MsgTypes::FuturesTradeUpdateMsg, MsgTypes::LogMsg});
}

// Group 0 means not linked. The symbol is set without a broadcast, or linked windows would keep
// sending it to each other.
void CDomeFrame::OnLinkSymbol(const CString& symbol, const CString&, int group, bool, double, int) {
  if (group == GetLinkGroup() && group > 0) SetSymbol(symbol, false, false);
}

// --- Messages ------------------------------------------------------------------------------------

void CDomeFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  CDomeView* view = GetView();
  if (msg && view) {
    // The message type decides which class the message is cast to, so the two must agree in each
    // case.
    switch (msg->MsgType) {
      case MsgTypes::QuoteMsg:
        // The view tells whether the quote changed anything; without a change no repaint is asked
        // for.
        if (view->OnQuoteUpdate(*static_cast<CQuoteMsg*>(msg))) m_dataChanged = true;
        break;
      case MsgTypes::L2QuoteSnapUpdateMsg:
        view->OnQuoteReply(*static_cast<CQuoteRplyMsg*>(msg), true);
        m_dataChanged = true;
        break;
      case MsgTypes::BookUpdateMsg:
        if (view->OnBookUpdate(*static_cast<CBookUpdateMsg*>(msg))) m_dataChanged = true;
        break;
      case MsgTypes::FuturesOrderUpdateMsg:
        OnOrderUpdate(*msg);
        break;
      case MsgTypes::PositionMsg:
        OnPositionMsg(*static_cast<CPositionMsg*>(msg));
        break;
      case MsgTypes::FuturesTradeUpdateMsg: {
        const auto& trade = *static_cast<CTradeUpdateMsg*>(msg);
        // No colour means the line is not for this ladder, and the status bar keeps its text.
        if (const auto colour =
                dome::TradeLineColour(m_symbol, trade.Sym, trade.Side, trade.LogMsg, trade.SubType,
                                      GetSysColor(COLOR_WINDOWTEXT))) {
          ShowStatusLine(trade.LogMsg, *colour);
        }
        // Called whether or not the trade's line was shown; the view gets the symbol and decides.
        view->PlayTradeSound(trade.Sym);
        break;
      }
      case MsgTypes::LogMsg: {
        const auto& log = *static_cast<CLogMsg*>(msg);
        if (const auto colour = dome::LogLineColour(m_symbol, log.LogMsg, log.SubType, log.Flags,
                                                    GetSysColor(COLOR_WINDOWTEXT))) {
          ShowStatusLine(log.LogMsg, *colour);
        }
        break;
      }
      default:
        break;
    }
  }
  // The base class gets every message, also when there is no view.
  CBaseFrame::OnUpdateMsg(msg, context);
}

void CDomeFrame::OnPositionMsg(const CPositionMsg& position) {
  CDomeView* view = GetView();
  // Only the contract in the account the order bar shows.
  if (view && position.Sym == m_symbol && position.Acct == view->GetAccount()) {
    view->RefreshPosition(true, false);
  }
}

void CDomeFrame::OnAccountsRecalculated() {
  // A recalculation that moved no position needs no refresh.
  if (!PositionsMoved()) return;
  if (CDomeView* view = GetView()) view->RefreshPosition(false, false);
}

// The cast holds because OnUpdateMsg calls this for futures order updates alone.
void CDomeFrame::OnOrderUpdate(const CBaseMsg& msg) {
  const auto& update = static_cast<const COrderUpdateMsg&>(msg);
  if (update.Sym != m_symbol || !HasGlobal()) return;
  // A leg of a multi-leg order is the whole order's business, not the ladder's.
  const COrderStore* store = StationCache().GetOrderStore('F');
  // An order the store does not know gives null; it then cannot be tested as a leg and is treated
  // as an ordinary order.
  const COrderUpdateItem* record = store ? store->FindNumbered(update.RecordId) : nullptr;
  if (record && StationSymbols().IsComplexOrderLeg(record)) return;
  if (CDomeView* view = GetView()) view->UpdateOwnOrder(update.Action, update);
  if (const auto colour = dome::OrderLineColour(m_symbol, update.Sym, update.LogMsg, update.SubType,
                                                GetSysColor(COLOR_WINDOWTEXT))) {
    ShowStatusLine(update.LogMsg, *colour);
  }
}

void CDomeFrame::OnReplyMsg(CBaseMsg* msg) {
  CDomeView* view = GetView();
  if (!msg || !view) return;
  if (msg->MsgType == MsgTypes::BookRplyMsg) {
    const auto& book = *static_cast<CBookRplyMsg*>(msg);
    if (book.Sym != m_symbol) return;
    // Marks that the symbol's data has come, which RefreshView needs before it asks again.
    m_replyReceived = true;
    m_dataChanged = true;
    view->OnBookReply(book);
    if (HasGlobal()) StationWindows().RunIdleOnce();
    return;
  }
  if (msg->MsgType != MsgTypes::QuoteRplyMsg) return;
  const auto& reply = *static_cast<CQuoteRplyMsg*>(msg);
  // A reply for a symbol given up meanwhile is not the ladder's (see OnQuoteReply).
  if (const auto& items = reply.GetQuoteItems(); !items.empty() && items.front()->Sym != m_symbol) {
    return;
  }
  m_replyReceived = true;
  m_dataChanged = true;
  view->OnQuoteReply(*static_cast<CQuoteRplyMsg*>(msg), false);
  // The reply may have brought the contract's description, so the title follows the view's update.
  UpdateTitle();
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

void CDomeFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  // The base call comes first, because a registration can be taken back only after it has been
  // made.
  CBaseFrame::OnQuoteReply(reply);
  // A reply that came after its symbol was given up registered the window for it again once it
  // was delivered: that is taken back, or the old symbol's quotes would keep coming.
  if (!reply || reply->GetQuoteItems().empty()) return;
  const CString& symbol = reply->GetQuoteItems().front()->Sym;
  // If the trader went from A to B and A's reply comes now, A differs from m_symbol and is
  // cancelled. The same holds when m_symbol is empty.
  if (symbol != m_symbol) DropLateSubscription(symbol, reply->Level == 2);
}

// SubscribeSymbol cannot do this cancel, as it would empty m_symbol and with it the symbol now
// shown. Nothing here changes m_symbol.
void CDomeFrame::DropLateSubscription(const CString& symbol, bool depth) {
  if (symbol.IsEmpty() || !HasGlobal()) return;
  if (depth) {
    SubscribeDepth(symbol, false);
    return;
  }
  CQuoteRqstMsg cancel;
  cancel.Level = 1;
  cancel.Registering = false;
  cancel.SnapQuote = false;
  cancel.Object = IsBrazilDome(symbol) ? "-BMFBFL1-" : "-CMEFL1-";
  cancel.AddSym(symbol, "*");
  StationHub().SendQuoteRequest(cancel, this, false, false);
}

BOOL CDomeFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  CDomeView* view = GetView();
  // The station's hot keys come as commands from the accelerators, with no control.
  if (view && HasGlobal() && lParam == 0 && StationHotKeys().IsHotKeyCommand(id)) {
    view->OnHotKey(id);
    return TRUE;
  }
  if (view && HasGlobal() && lParam == 0 && StationHotKeys().IsAltHotKeyCommand(id)) {
    // These commands carry the key's id plus a fixed offset, which is taken off before the view
    // gets it. Returning TRUE keeps the base class from handling the command again.
    view->OnOrderHotKey(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
    return TRUE;
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CDomeFrame::OnFastTimer2() {
  CDomeView* view = GetView();
  if (!view || (!m_dataChanged && !m_ownOrdersChanged)) return;
  // However many messages came since the last tick, one repaint.
  m_dataChanged = false;
  m_ownOrdersChanged = false;
  view->RefreshLadder();
}

void CDomeFrame::OnOrderListLoaded(char instrument) {
  if (instrument != 'F') return;
  if (CDomeView* view = GetView()) {
    // The own orders are rebuilt first, so the repaint shows the loaded list.
    view->RebuildOwnOrders();
    view->RefreshLadder();
  }
}

// Once start-up is over, the own orders are built as if the futures list had just been loaded.
void CDomeFrame::OnStartupComplete() { OnOrderListLoaded('F'); }

void CDomeFrame::OnAccountsLoaded() {
  // Drops the own orders marked so far; OnOrderListLoaded builds them again from a loaded list.
  if (CDomeView* view = GetView()) view->Model().ClearOwnOrders();
}

void CDomeFrame::OnDestinationsChanged() {
  if (CDomeView* view = GetView()) view->FillDestCombo();
}

void CDomeFrame::OnBrokerCodesChanged() {
  if (CDomeView* view = GetView()) view->RefreshBrokerNames();
}

void CDomeFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  CDomeView* view = GetView();
  if (!view) return;
  // Comes first, because the quantity, buttons and lists below are set up from the settings it
  // loads.
  view->LoadSettings(false, change.pushedDefaults.Bits());
  // The trader answered Yes to giving the open ladders the new quantity: new orders take it.
  if (change.pushedDefaults.Has(OrderDefault::LadderQty) && view->GetDefQty() > 0) {
    view->TakeDefaultQuantity(view->GetDefQty());
  }
  view->LayoutHotKeyButtons();
  view->FillDestCombo();
  view->FillTifCombo();
  view->FillTypeCombo();
  // The quote and book subscriptions are asked for again under the new settings.
  if (const CString symbol = m_symbol; !symbol.IsEmpty()) {
    // The local copy carries the symbol across this call, which empties m_symbol. The cancel
    // includes the depth.
    SubscribeSymbol(symbol, false);
    SubscribeSymbol(symbol, true);
  }
  // Several stations at once: the caption takes this one's colours again.
  if (HasGlobal() && StationCmdLine().Multi && (GetStyle() & WS_CAPTION)) {
    ShowInstanceCaption();
  }
}

// Takes a symbol sent from another window if this ladder is the order target. It comes to the
// front even without a symbol, and a given one is broadcast, so linked windows follow.
void CDomeFrame::OnSendToOrderWindow(CDataSocket*, CBaseFrame*, const CString& symbol) {
  if (!IsOrderTarget()) return;
  BringToFront();
  if (!symbol.IsEmpty()) SetSymbol(symbol, false, true);
}
