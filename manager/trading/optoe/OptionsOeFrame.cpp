/*
 * Frame window of the option order ticket: it holds the subscriptions for one underlying and one
 * option, sorts the incoming traffic and hands it to the view. CreateFromTemplate builds the
 * window and ends in OnFrameReady, which registers for account messages and asks for data. Quotes
 * go into the view's book or only raise a dirty flag, and OnFastTimer does the drawing for them.
 * m_bookSymbol is the option asked for and filters quotes and book lines; m_contract, set through
 * SetContract, filters orders, trades and positions. OnClose gives the subscriptions back before
 * the window goes.
 */
#include "manager/trading/optoe/OptionsOeFrame.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/SettingsChange.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/mini/MiniRules.h"
#include "manager/trading/optoe/OptionsOeStatusBar.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Document.h"

namespace {

constexpr UINT kCmdOoeMenuBar = 32804;
constexpr UINT kCmdOoeTitleBar = 32920;
constexpr UINT kCmdOoeStatusBar = 59393;
constexpr UINT kCmdOoeLinkMode = 32886;
// A log line the trader is warned by.
constexpr COLORREF kOoeWarningLine = RGB(196, 98, 0);
constexpr UINT kTextOoeCaption = 3011;
// The exchanges an option trades on, by code letter, and the texts of their names.
constexpr char kOoeExchangeCodes[] = "ABCWINXQTMZHJE";
// The texts follow the order of the letters above: 'C' stands at index 2, so its name is text
// 8307. A letter put anywhere but at the end shifts the names of those after it.
constexpr UINT kTextOoeFirstExchange = 8305;
constexpr int kOoeDefaultWidth = 400;
constexpr int kOoeDefaultHeight = 324;
constexpr int kOoeMinTrackWidth = 100;
constexpr int kOoeMinTrackHeight = 112;
// The market index a quote carries when it needs no permission.
constexpr int kOoeOpenMarket = 127;
// Asks the quote service for the series list of an underlying, kept by the cache.
constexpr int kOoeSeriesList = 2;
constexpr int kOoeNotRegistered = 2;
constexpr int kOoeBookDisplayType = 4;

// True for a quote of an open market, when no station is running, or when the session holds the
// market's permission. Quote messages and book replies are put through this test before their
// prices reach the book.
bool OoeMaySee(int marketCode) {
  return marketCode == kOoeOpenMarket || !HasGlobal() ||
         StationSession().HasMarketPermission(marketCode);
}

// The subscribing methods trim through here before they build a key, so a symbol asked for with
// blanks around it is found again when it is dropped.
CString TrimmedSymbol(const CString& text) {
  CString symbol = text;
  symbol.Trim();
  return symbol;
}

}  // namespace

IMPLEMENT_DYNCREATE(COptionsOeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(COptionsOeFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_GETMINMAXINFO()
ON_WM_ACTIVATE()
ON_WM_SETCURSOR()
ON_COMMAND(kCmdOoeLinkMode, OnStartLink)
ON_COMMAND(kCmdOoeMenuBar, OnToggleMenuBar)
ON_UPDATE_COMMAND_UI(kCmdOoeMenuBar, OnUpdateToggleMenuBar)
ON_COMMAND(kCmdOoeTitleBar, OnToggleTitle)
ON_COMMAND(kCmdOoeStatusBar, OnToggleStatusBar)
ON_UPDATE_COMMAND_UI(kCmdOoeStatusBar, OnUpdateToggleStatusBar)
ON_COMMAND(COptionsOeFrame::kCmdSendArmedSide, OnSendArmedSide)
ON_COMMAND(COptionsOeFrame::kCmdClearTicket, OnClearTicket)
END_MESSAGE_MAP()

COptionsOeFrame::COptionsOeFrame() : CBaseFrame(kKind) {
  // The section name decides where settings are read from and written to, so it is set before the
  // window is created. Without a station the number is 0, the section of the defaults.
  SetInstanceSection("OptionsOe", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
  // The base has listed this window already.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
}

COptionsOeFrame::~COptionsOeFrame() = default;

// Null while there is no active view or the view is of another class, so callers test the result.
COptionsOeView* COptionsOeFrame::GetView() const {
  return dynamic_cast<COptionsOeView*>(GetActiveView());
}

// Messages handled during the first update or in OnFrameReady may close and destroy the frame. The
// guard is therefore asked before members are used again, and TRUE is returned only for a window
// that still exists.
BOOL COptionsOeFrame::CreateFromTemplate() {
  CWndGuard guard(this);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(COptionsOeView);
  if (!LoadFrame(kTemplate, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return FALSE;
  InitialUpdateFrame(nullptr, TRUE);
  if (!guard.IsAlive() || !GetView()) return FALSE;
  OnFrameReady();
  return guard.IsAlive() ? TRUE : FALSE;
}

// Built from the current section name, so after a change of section the same call can name a
// different file.
CString COptionsOeFrame::SettingsFile() const {
  return SL2Settings::FileOf(GetSection(), HasGlobal() ? StationWindows().GetLayoutFileName() : "");
}

// --- Creation, bars and closing ------------------------------------------------------------------

BOOL COptionsOeFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<WORD>(LOWORD(wParam));
  COptionsOeView* view = GetView();
  // lParam is 0 for commands from a menu or an accelerator, while a control's notification carries
  // its window handle. The test keeps a control whose id equals a hot key's command from firing
  // that hot key. Hot keys are tried before the message map.
  if (view && HasGlobal() && lParam == 0) {
    if (const auto key = hotkeys::HotKeyOfCommand(StationHotKeys(), id)) {
      view->OnHotKey(key->first, key->second);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

// Takes the size from the saved rectangle, but its position only when OpensAtSavedPlace allows it.
// A saved 100, 50, 500, 374 gives 400 by 324. The bar flags are read here as well, because
// OnCreate applies them.
BOOL COptionsOeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = kOoeDefaultWidth;
  cs.cy = kOoeDefaultHeight;
  if (HasGlobal()) {
    const CString file = SettingsFile();
    const CSettingsSection stored(file, GetSection());
    if (const auto place = mini::ParseWindowPos(stored.Text("WindowPos"))) {
      cs.cx = place->Width();
      cs.cy = place->Height();
      if (OpensAtSavedPlace(GetSection(), m_firstOfKind)) {
        cs.x = place->left;
        cs.y = place->top;
      }
    }
    const SControlBars bars = ReadControlBars(file, GetSection());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    m_showStatus = bars.status;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int COptionsOeFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  // The status bar is created even when it is to stay hidden, so that OnToggleStatusBar has a
  // window to show. m_statusBar takes it over only once its creation has succeeded; a failure
  // returns -1, which ends the creation of the frame.
  auto status = std::make_unique<COptionsOeStatusBar>(this);
  if (!status->Create(this, COptionsOeStatusBar::kTemplate, CBRS_BOTTOM,
                      COptionsOeStatusBar::kBarId)) {
    return -1;
  }
  m_statusBar = std::move(status);
  if (!m_showStatus) m_statusBar->ShowWindow(SW_HIDE);
  RecalcLayout();
  return 0;
}

void COptionsOeFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (info) info->ptMinTrackSize = CPoint(kOoeMinTrackWidth, kOoeMinTrackHeight);
}

// The view's own commands do the work, as its menu items and its Clear button do.
void COptionsOeFrame::OnSendArmedSide() {
  if (COptionsOeView* view = GetView())
    view->SendMessage(WM_COMMAND, COptionsOeView::kCmdSendChosenSide);
}

void COptionsOeFrame::OnClearTicket() {
  if (COptionsOeView* view = GetView()) view->SendMessage(WM_COMMAND, COptionsOeView::kClearId);
}

// The subscriptions are given up while the frame and its view still exist, as the requests name
// this frame as their receiver. The base call comes last because it may destroy the window.
void COptionsOeFrame::OnClose() {
  m_closing = true;
  DropSubscriptions();
  CBaseFrame::OnClose();
}

void COptionsOeFrame::OnToggleMenuBar() { ToggleMenuBar(kTemplate); }

void COptionsOeFrame::OnUpdateToggleMenuBar(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void COptionsOeFrame::OnToggleStatusBar() {
  if (!m_statusBar) return;
  // The new state is derived from what is visible now, and the layout is then recalculated so that
  // the view takes or gives up the bar's room.
  m_showStatus = !m_statusBar->IsWindowVisible();
  m_statusBar->ShowWindow(m_showStatus ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void COptionsOeFrame::OnUpdateToggleStatusBar(CCmdUI* cmd) {
  cmd->SetCheck(m_statusBar && m_statusBar->IsWindowVisible());
}

void COptionsOeFrame::OnMailIndicatorChanged() {
  if (m_statusBar) m_statusBar->UpdateMailIcon();
}

void COptionsOeFrame::OnToggleTitle() {
  const bool shown = (GetStyle() & WS_CAPTION) != 0;
  // Caption style bits alone do not change what is on screen; SWP_FRAMECHANGED makes Windows work
  // out the window's border and client area anew.
  ModifyStyle(shown ? WS_CAPTION : 0, shown ? 0 : WS_CAPTION, SWP_FRAMECHANGED);
  if (COptionsOeView* view = GetView()) view->LayoutPanes();
}

// --- Opening and saving --------------------------------------------------------------------------

void COptionsOeFrame::OnOpenArgs(const SWindowArgs& args) {
  // The symbol, side, price, account and quantity are only stored here; OnFrameReady and
  // ApplyOpening use them later.
  m_openSymbol = TrimmedSymbol(args.symbol);
  if (HasGlobal() && !m_openSymbol.IsEmpty()) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(m_openSymbol, root, shareClass);
    // An option opens on itself; anything else is the underlying to choose a series of.
    if (args.instrument == 'O') m_bookSymbol = root;
  }
  if (args.linkGroup > 0) SetLinkGroup(args.linkGroup);
  m_openSide = args.side;
  m_openPrice = args.price;
  // A price clicked in another window comes with the side of the quote and its exchange.
  if (args.numbers.size() >= 2) {
    // The first number tells the side, anything but 0 being the bid; the second is the exchange's
    // code letter as a number, so 67 is 'C'.
    m_openOnBid = args.numbers[0] != 0;
    m_openExch = static_cast<char>(args.numbers[1]);
  }
  m_openAccount = args.account;
  m_openQty = args.quantity;
}

// The first of side, price and account that was given decides how the ticket is filled: a given
// side wins over one derived from the price. The account is passed on in each of these cases; with
// none of them the ticket is left alone.
void COptionsOeFrame::ApplyOpening() {
  COptionsOeView* view = GetView();
  if (!view || !HasGlobal()) return;
  if (!m_openSide.IsEmpty()) {
    view->SetSide(m_openSide);
    m_openApplied = true;
  } else if (std::atof(m_openPrice.GetString()) != 0.0) {
    const auto& keys = StationSettings().Ooe;
    // The setting holds a displayed text, not a code, so it is compared with the program's own
    // texts. Empty counts as taking. A text that is neither taking nor joining leaves the side as
    // it is, while the price is still filled in.
    const CString joinTake = keys.JoinTake.IsEmpty() ? LoadResText(4606) : keys.JoinTake;
    const bool takes = joinTake == LoadResText(4606);
    const bool joins = joinTake == LoadResText(6295);
    // Taking a bid sells to it, joining it buys beside it; the ask the other way round.
    if ((m_openOnBid && takes) || (!m_openOnBid && joins)) {
      view->SetSide(LoadResText(2710));
    } else if ((m_openOnBid && joins) || (!m_openOnBid && takes)) {
      view->SetSide(LoadResText(2709));
    }
    view->ApplyOpeningPrice(GetExchangeName(m_openExch), m_openPrice);
    m_openApplied = true;
  } else if (!m_openAccount.IsEmpty()) {
    m_openApplied = true;
  }
  if (m_openApplied) view->ApplyOpeningAccount(m_openAccount);
}

// The account messages are registered before data is asked for, so that updates arriving from then
// on are received. ApplyOpening follows the request because loading a symbol can change the ticket
// it fills.
void COptionsOeFrame::OnFrameReady() {
  RegisterAccountMsgs(true);
  UpdateTitle();
  COptionsOeView* view = GetView();
  // OnOpenArgs sets m_bookSymbol only for an option. An opening symbol without it is therefore an
  // underlying, which is loaded through the view; otherwise RequestData goes on with the option or
  // the saved symbols.
  if (view && m_bookSymbol.IsEmpty() && !m_openSymbol.IsEmpty()) {
    view->LoadUnderlying(m_openSymbol, true);
  } else {
    RequestData();
  }
  ApplyOpening();
  // While an option is still awaited the focus is not moved to the symbol box.
  if (view && !m_switchPending) view->SymbolCombo().SetFocus();
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

// Before the first reply it starts the window: on the option it was opened with, or on the saved
// symbols. After a reply it renews what is shown, the option if there is one and otherwise the
// underlying. m_switchPending is raised before the request goes out, so it is already set when the
// reply comes.
void COptionsOeFrame::RequestData() {
  COptionsOeView* view = GetView();
  if (!view) return;
  if (!m_haveReply) {
    if (m_bookSymbol.IsEmpty()) {
      view->RestoreSavedSymbols();
    } else {
      m_switchPending = true;
      SubscribeOptionBook(m_bookSymbol, true);
    }
    return;
  }
  if (!m_contract.IsEmpty()) {
    m_switchPending = true;
    SubscribeOptionBook(m_contract, true);
  } else if (!m_underlying.IsEmpty()) {
    SubscribeUnderlying(m_underlying, true);
  }
}

void COptionsOeFrame::RefreshView() {
  RequestData();
  m_applyDefaults = false;
}

// The section changes first, as SaveSettings takes both the file and the section from it. The
// window keeps the new section afterwards.
void COptionsOeFrame::SaveInstance(int number) {
  SetInstanceSection("OptionsOe", number);
  SaveSettings();
}

void COptionsOeFrame::SaveSettings() {
  if (!HasGlobal() || !GetSafeHwnd()) return;
  const CString file = SettingsFile();
  // The defaults of new windows keep no window's own link, focus or z-order.
  if (GetSection().Find("-0") < 0) WriteFrameKeys(*this, file, GetSection());
  CRect r;
  GetWindowRect(&r);
  CString pos;
  pos.Format("%d %d %d %d", r.left, r.top, r.right, r.bottom);
  CSettingsSection section(file, GetSection());
  section.SetText("WindowPos", pos);
  // Caption, menu, an unused place and the status bar, in the order the window reads them.
  CString bars;
  // With caption, menu and status bar all shown this writes "1,1,0,1". The real window state is
  // read, not the flags from the start.
  bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() ? 1 : 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  if (COptionsOeView* view = GetView()) view->SaveSettings();
}

void COptionsOeFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  // Both subscriptions are renewed: a changed station may see other markets.
  SubscribeUnderlying(m_underlying, true);
  // When no option or underlying is shown these calls return at once, since an empty symbol is not
  // subscribed.
  SubscribeOptionBook(m_contract, true);
  COptionsOeView* view = GetView();
  if (!view) return;
  view->FillDestCombo();
  view->FillPriceCombo();
  view->FillTypeCombo();
  view->FillTifCombo();
  // The decimals follow the program's precision when the window names none.
  view->SetDecimalText(view->GetDecimalText());
  view->UpdateUnderlyingPanel();
  view->UpdateOptionPanel();
  view->PlaceSideButtons();
  view->LayoutPanes();
  // The book itself is not drawn here; the flag leaves that to the next OnFastTimer.
  m_bookDirty = true;
}

void COptionsOeFrame::OnStationConfig() {
  CBaseFrame::OnStationConfig();
  SubscribeUnderlying(m_underlying, true);
  SubscribeOptionBook(m_contract, true);
  if (COptionsOeView* view = GetView()) {
    // The panels are emptied first, so that nothing stays on them which the renewed subscriptions
    // no longer deliver. The two dirty flags below have the next timer fill them again.
    view->ClearPanelTexts();
    // The rights decide what the ticket may offer.
    view->FillDestCombo();
    view->FillPriceCombo();
  }
  m_underlyingDirty = true;
  m_optionDirty = true;
}

void COptionsOeFrame::OnDestinationsChanged() {
  CBaseFrame::OnDestinationsChanged();
  if (COptionsOeView* view = GetView()) {
    view->FillDestCombo();
    view->ApplyDestDefaults("");
  }
}

// Acts only on symbols of the window's own link group, group 0 being no link at all. A symbol
// already shown is ignored, which avoids reloading it and losing what was typed in the ticket.
void COptionsOeFrame::OnLinkSymbol(const CString& symbol, const CString&, int group, bool, double,
                                   int) {
  COptionsOeView* view = GetView();
  if (!view || group <= 0 || group != GetLinkGroup() || !HasGlobal()) return;
  if (symbol.Find(".O") >= 0) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    // m_contract is kept without the ".O" ending, so the split root is what can be compared with
    // it.
    if (root == m_contract) return;
    view->SelectOptionSymbol(root);
    // The linked price and side fill the ticket once it is there.
    view->ApplyDestDefaults("");
    return;
  }
  const CString underlying = TrimmedSymbol(symbol);
  if (underlying.IsEmpty() || underlying == m_underlying) return;
  view->SymbolCombo().SetWindowText(underlying);
  view->LoadUnderlying(underlying, false);
}

BOOL COptionsOeFrame::PreTranslateMessage(MSG* msg) {
  if (EndLinkModeByEscape(msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

// While link mode runs, activating this window makes it join. The group is set before the symbol
// is passed on, because OnLinkSymbol turns away symbols of any other group.
void COptionsOeFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  if (state == WA_INACTIVE || !main || !main->IsLinkMode()) return;
  SetLinkGroup(StationWindows().GetLinkGroup());
  UpdateTitle();
  OnLinkSymbol(main->GetLinkSymbol(), "", GetLinkGroup(), false, 0.0, 0);
}

BOOL COptionsOeFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void COptionsOeFrame::OnStartLink() {
  if (!HasGlobal()) return;
  CFrameHub& hub = StationHub();
  CMainFrame* main = StationWindows().GetMainWindow();
  // A link mode still running is ended before this window marks itself as pending and starts its
  // own.
  if (main && main->IsLinkMode()) hub.EndLinkMode();
  SetLinkPending(true);
  if (!m_contract.IsEmpty()) {
    // The option is sent with its 'O' ending joined on, by which a receiver such as OnLinkSymbol
    // tells it from an underlying.
    hub.BeginLinkMode(StationSymbols().JoinShareClass(m_contract, 'O'), m_underlying);
  } else if (!m_underlying.IsEmpty()) {
    // The windows that join take the underlying as their symbol.
    hub.BeginLinkMode(m_underlying, CString());
  }
  UpdateTitle();
  if (HCURSOR cursor = LoadResCursor(kLinkCursor)) SetCursor(cursor);
}

// --- Subscriptions -------------------------------------------------------------------------------

void COptionsOeFrame::CountSubscription(const char* kind, const CString& symbol, bool on) {
  // One entry per kind and symbol, such as "BOOK XYZ". Subscribing twice still leaves a single
  // entry, and one drop removes it; the value is not a running count.
  const CString key = CString(kind) + " " + symbol;
  if (on) {
    m_subscriptions[key] = 1;
  } else {
    m_subscriptions.erase(key);
  }
}

// Turning on makes the symbol the window's underlying but does not drop the previous one; that is
// left to the caller. Turning off does nothing for a symbol that is not held.
void COptionsOeFrame::SubscribeUnderlying(const CString& text, bool on) {
  const CString symbol = TrimmedSymbol(text);
  if (symbol.IsEmpty() || !HasGlobal()) return;
  if (!on && m_subscriptions.count("L1 " + symbol) == 0) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  if (on) {
    m_underlying = symbol;
    m_underlyingRoot = root;
  }
  CLevelOneFrame::SendLevelOneRequest(this, symbol, on);
  CountSubscription("L1", symbol, on);
  // Only the current underlying is forgotten. If B has been subscribed and A is dropped
  // afterwards, m_underlying stays B.
  if (!on && symbol == m_underlying) {
    m_underlying.Empty();
    m_underlyingRoot.Empty();
  }
  UpdateTitle();
}

// Requests or drops the option's book, and on a request also decides which view the window has.
// The reply settles m_contract later; here only m_bookSymbol changes, so quotes for the new option
// are accepted from this point on.
void COptionsOeFrame::SubscribeOptionBook(const CString& text, bool on) {
  // The trimmed copy matters: callers pass m_contract itself, which is emptied further down, and
  // the request must still carry the symbol.
  const CString symbol = TrimmedSymbol(text);
  if (symbol.IsEmpty() || !HasGlobal()) return;
  if (!on && m_subscriptions.count("BOOK " + symbol) == 0) return;
  const bool brazil = StationSymbols().IsBrazilSymbol(symbol, true);
  COptionsOeView* view = GetView();
  if (on) {
    m_isBrazil = brazil;
    // Brazilian options always use the ladders, whatever the setting says. The panes are laid out
    // again only when the view really changes.
    const bool exchView = !brazil && StationSettings().Ooe.ExchView;
    const bool changed = exchView != m_exchView;
    m_exchView = exchView;
    if (changed && view) view->LayoutPanes();
    m_bookSymbol = symbol;
    if (view) {
      // The series choice as it stood when asking is kept, since the boxes may be changed before
      // the answer arrives.
      m_reqExpiry = view->GetControlText(COptionsOeView::kExpiryId);
      m_reqStrike = view->GetControlText(COptionsOeView::kStrikeId);
      m_reqCallPut = view->GetControlText(COptionsOeView::kCallPutId);
    }
  } else {
    // Only the option it names is given up.
    if (symbol == m_contract) SetContract("", "", "", "");
    if (symbol == m_bookSymbol) m_bookSymbol.Empty();
  }
  // Brazilian books come through a book request, other options through level 2 quotes. In both,
  // the same message with its snapshot and registration flags cleared ends the subscription.
  if (brazil) {
    CBookRqstMsg request;
    request.Sym = symbol;
    request.SnapQuote = on;
    request.Registering = on ? 1 : 0;
    request.DisplayType = kOoeBookDisplayType;
    request.Origin = "BMFBO";
    request.Object = "-BOOKBMFB.OPT-";
    StationHub().SendBookRequest(request, this);
  } else {
    CQuoteRqstMsg request;
    request.Instrument = 'O';
    request.Level = 2;
    request.SnapQuote = on;
    request.Registering = on;
    request.AddSym(symbol, "^");
    StationHub().SendQuoteRequest(request, this, false, false);
  }
  CountSubscription("BOOK", symbol, on);
}

// The option's own level 1 quote with its fundamental data, held separately from its book. No
// symbol field changes here, so the caller sets the contract itself.
void COptionsOeFrame::SubscribeContract(const CString& text, bool on) {
  const CString symbol = TrimmedSymbol(text);
  if (symbol.IsEmpty() || !HasGlobal()) return;
  if (!on && m_subscriptions.count("OPT " + symbol) == 0) return;
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = on;
  request.SnapQuote = on;
  request.FundamentalData = 1;
  request.AddSym(symbol, "O");
  StationHub().SendQuoteRequest(request, this, false, false);
  CountSubscription("OPT", symbol, on);
}

// Asks once for the list and registers for no updates, so it leaves no entry in m_subscriptions
// and needs no drop on closing.
void COptionsOeFrame::RequestOptionSeries(const CString& text) {
  const CString underlying = TrimmedSymbol(text);
  if (underlying.IsEmpty() || !HasGlobal()) return;
  CQuoteRqstMsg request;
  request.Instrument = 'O';
  request.Level = 1;
  request.SnapQuote = true;
  request.SpecialInst = kOoeSeriesList;
  request.Registration = kOoeNotRegistered;
  request.AddSym(underlying, "$");
  StationHub().SendQuoteRequest(request, this, false, false);
}

// These are the account messages that OnUpdateMsg handles; another type handled there has to be
// added here too or it would not be received through this registration.
void COptionsOeFrame::RegisterAccountMsgs(bool on) {
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on,
                      {MsgTypes::LogMsg, MsgTypes::PositionMsg, MsgTypes::OptionsOrderUpdateMsg,
                       MsgTypes::OptionsTradeUpdateMsg});
}

void COptionsOeFrame::DropSubscriptions() {
  // The loop walks a copy, because each drop erases its entry from m_subscriptions and would upset
  // a loop over the map itself.
  const auto held = m_subscriptions;
  for (const auto& [key, count] : held) {
    // Undoes CountSubscription's key: "BOOK XYZ" has its blank at 4, giving the kind "BOOK" and
    // the symbol "XYZ". Only the first blank separates, so a blank inside a symbol is kept.
    const int blank = key.Find(' ');
    const CString kind = key.Left(blank);
    const CString symbol = key.Mid(blank + 1);
    if (kind == "L1") {
      SubscribeUnderlying(symbol, false);
    } else if (kind == "BOOK") {
      SubscribeOptionBook(symbol, false);
    } else {
      SubscribeContract(symbol, false);
    }
  }
}

// Sets the four fields together so that they describe one and the same option. It neither
// subscribes nor touches the title.
void COptionsOeFrame::SetContract(const CString& contract, const CString& expiry,
                                  const CString& strike, const CString& callPut) {
  m_contract = contract;
  m_contractExpiry = expiry;
  m_contractStrike = strike;
  m_contractCallPut = callPut;
}

// An empty name means an unknown or switched-off exchange, and OnQuoteMsg uses that to leave the
// side out of the book. The code is tested for 0 first because strchr would find a 0 at the end of
// the letters and yield an index past the last exchange.
CString COptionsOeFrame::GetExchangeName(char code) const {
  const char* at = code ? std::strchr(kOoeExchangeCodes, code) : nullptr;
  if (!at) return {};
  // An exchange the trader switched off is not shown.
  if (const COptionsOeView* view = GetView(); view && !view->Settings().ExchangeOn(code)) return {};
  return LoadResText(kTextOoeFirstExchange + static_cast<UINT>(at - kOoeExchangeCodes));
}

void COptionsOeFrame::UpdateTitle() {
  if (!GetSafeHwnd()) return;
  CString title = LoadResText(kTextOoeCaption);
  if (!m_underlying.IsEmpty()) {
    const CQuoteInfo* record = HasGlobal() ? StationCache().FindQuoteInfo(m_underlying) : nullptr;
    const CString description = record ? record->Description() : CString();
    // Without a quote record the description is empty, and the trim turns " [XYZ]" into "[XYZ]".
    // With an option and link group 2 the title ends in " [contract] - (2)".
    title.Format("%s [%s]", description.GetString(), m_underlying.GetString());
    title.Trim();
    if (!m_contract.IsEmpty()) title += " [" + m_contract + "]";
  }
  if (GetLinkGroup() > 0) {
    CString link;
    link.Format(" - (%d)", GetLinkGroup());
    title += link;
  }
  title = WithTitleMarks(title);
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(title);
  // Set after the document's title, so that this text is the one the window is left with.
  SetWindowText(title);
}

// --- Traffic -------------------------------------------------------------------------------------

void COptionsOeFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg) return;
  switch (msg->MsgType) {
    case MsgTypes::QuoteMsg:
      OnQuoteMsg(*static_cast<CQuoteMsg*>(msg));
      return;
    case MsgTypes::BookUpdateMsg:
      OnBookUpdate(*static_cast<CBookUpdateMsg*>(msg));
      return;
    case MsgTypes::OptionsOrderUpdateMsg:
      OnOptionsOrderUpdate(*static_cast<COrderUpdateMsg*>(msg),
                           static_cast<const COrderUpdateItem*>(context));
      return;
    case MsgTypes::PositionMsg: {
      const auto& position = *static_cast<CPositionMsg*>(msg);
      // Positions of other options or accounts are passed over. The message only triggers the
      // update: UpdatePosition reads the new size from the cache.
      if (!m_contract.IsEmpty() && position.Sym == m_contract && position.Acct == m_account) {
        UpdatePosition(m_account, true, false);
      }
      return;
    }
    case MsgTypes::LogMsg:
    case MsgTypes::OptionsTradeUpdateMsg:
      OnStatusMsg(msg);
      return;
    default:
      return;
  }
}

void COptionsOeFrame::OnQuoteMsg(const CQuoteMsg& quote) {
  if (!OoeMaySee(quote.MarketCode)) return;
  // The text form leaves a level 1 quote's level out: whatever is not level 2 is level 1, as the
  // station's own quote handling takes it.
  if (quote.Level != 2) {
    // Level 1 quotes are not read here; they only mark a panel for the next timer. The underlying
    // is compared by its root, without a share class ending.
    if (quote.Sym == m_underlyingRoot) {
      m_underlyingDirty = true;
    } else if (quote.Sym == m_bookSymbol) {
      m_optionDirty = true;
    }
    return;
  }
  COptionsOeView* view = GetView();
  // Quotes of an option shown earlier can still be under way after a switch; they must not enter
  // the new book.
  if (quote.Sym != m_bookSymbol || !view) return;
  m_bookDirty = true;
  ++m_bookQuotes;
  const CString bidName = GetExchangeName(quote.BidMarket);
  const CString askName = GetExchangeName(quote.AskMarket);
  if (bidName.IsEmpty() && askName.IsEmpty()) return;
  optoe::SExchQuote reduced;
  // The presence bits tell a side that the message leaves out from one whose price is 0.
  reduced.hasBid = (quote.Presence[0] & CQuoteMsg::kHasBid) != 0;
  reduced.hasAsk = (quote.Presence[0] & CQuoteMsg::kHasAsk) != 0;
  reduced.bidPrice = view->ScaleQuoteBid(quote.BidPrice);
  reduced.askPrice = view->ScaleQuoteAsk(quote.AskPrice);
  reduced.bidSize = quote.BidSize;
  reduced.askSize = quote.AskSize;
  reduced.volume = quote.Volume;
  reduced.condition = quote.ConditionCode;
  reduced.bidTick = quote.BidTick;
  reduced.askTick = quote.AskTick;
  reduced.bidExch = quote.BidMarket;
  reduced.askExch = quote.AskMarket;
  reduced.time = quote.UpdateTime.Get();
  optoe::COoeBook& book = view->Book();
  // In the ladders each side is entered under its own exchange name, and a side without a name is
  // skipped while the other still counts.
  if (!m_exchView) {
    if (!bidName.IsEmpty()) book.ApplyLadderQuote(optoe::Side::Bid, reduced, bidName);
    if (!askName.IsEmpty()) book.ApplyLadderQuote(optoe::Side::Ask, reduced, askName);
    return;
  }
  // A row here stands for an exchange and carries both sides. When bid and ask come from different
  // exchanges two rows change; from the same one, both calls may return the same row.
  optoe::SBookRow* bid =
      bidName.IsEmpty() ? nullptr : book.ApplyExchQuote(reduced, bidName, optoe::Side::Bid);
  optoe::SBookRow* ask =
      askName.IsEmpty() ? nullptr : book.ApplyExchQuote(reduced, askName, optoe::Side::Ask);
  // The same row for both sides is looked at once.
  if (book.DropZeroExchRow(bid) && ask == bid) return;
  book.DropZeroExchRow(ask);
}

void COptionsOeFrame::OnBookUpdate(const CBookUpdateMsg& update) {
  COptionsOeView* view = GetView();
  if (!view || update.Symbol != m_bookSymbol) return;
  m_bookDirty = true;
  optoe::SBookLine line;
  line.action = update.Action;
  line.position = update.EntryId;
  line.maker = update.MarketMaker;
  line.time = update.Time;
  line.decimals = PriceDisplayToDecimals(update.PriceDisplay);
  // A negative price is passed on as -1 without scaling, so it stays recognisable as no price.
  line.price = update.Price >= 0 ? optoe::ScaleBid(update.Price, false, view->GetPriceScale()) : -1;
  line.size = update.Size;
  view->Book().ApplyBookLine(update.Side == 'S' ? optoe::Side::Ask : optoe::Side::Bid, line);
}

void COptionsOeFrame::OnOptionsOrderUpdate(const COrderUpdateMsg& update,
                                           const COrderUpdateItem* order) {
  if (!order || CSymbolTests::IsComplexOrderLeg(order)) return;
  // Comes before the test for the contract, because the desk list may hold orders of options other
  // than the one shown.
  if (COptionsOeView* view = GetView()) view->OnDeskOrderUpdate(*order, update.LvsQty);
  if (update.Sym != m_contract) return;
  // The redraw that this asks for happens only if the station includes orders in the book; see
  // OnFastTimer.
  m_ordersDirty = true;
  if (COptionsOeView* view = GetView()) {
    view->ApplyOrderUpdateToBook(*order, update.Action, update.LvsQty);
  }
  // Texts of subtype 'C' are kept out of the status line, as OnStatusMsg does for trades and log
  // lines.
  if (!update.LogMsg.IsEmpty() && update.SubType != 'C') {
    ShowStatusText(update.LogMsg, GetSysColor(COLOR_WINDOWTEXT));
  }
}

void COptionsOeFrame::OnStatusMsg(CBaseMsg* msg) {
  if (m_contract.IsEmpty()) return;
  const COLORREF plain = GetSysColor(COLOR_WINDOWTEXT);
  if (msg->MsgType == MsgTypes::OptionsTradeUpdateMsg) {
    const auto& trade = *static_cast<CTradeUpdateMsg*>(msg);
    if (trade.Sym != m_contract || trade.LogMsg.IsEmpty() || trade.SubType == 'C') return;
    ShowStatusText(trade.LogMsg, l1::TradeLineColor(trade.SubType, trade.Side, plain));
    return;
  }
  // A log message can come as its own class or still undecoded in the base class. The first is
  // used directly; the second is decoded, and dropped if that fails.
  CLogMsg decoded(msg);
  auto* typed = dynamic_cast<CLogMsg*>(msg);
  if (!typed && !decoded.OrvDecode()) return;
  const CLogMsg& line = typed ? *typed : decoded;
  // A log line carries no symbol field that is used here, so its text is searched for the
  // contract.
  if (line.SubType == 'C' || !l1::LogLineNamesSymbol(line.LogMsg, m_contract)) return;
  ShowStatusText(line.LogMsg, (line.Flags & 0x1) != 0 ? kOoeWarningLine : plain);
}

void COptionsOeFrame::ShowStatusText(const CString& text, COLORREF colour) {
  m_statusText = text;
  if (m_statusBar) m_statusBar->ShowStatus(text, colour);
}

// The two flags say why it is called: OnUpdateMsg passes a changed position, FillFromDeskOrder a
// changed account. Each has its own setting that decides whether the quantity follows. In desk
// mode it never does, since the quantity comes from the desk order.
void COptionsOeFrame::UpdatePosition(const CString& account, bool positionChanged,
                                     bool accountChanged) {
  // An empty account is kept as a single blank, and the position is then looked up under that. A
  // position not found counts as 0.
  m_account = account.IsEmpty() ? CString(" ") : account;
  m_position = 0;
  if (HasGlobal() && !m_contract.IsEmpty()) {
    if (const CPositionItemEx* item =
            StationCache().Positions().FindPositionItem(m_contract, m_account, 'O')) {
      m_position = item->Position;
    }
  }
  if (m_statusBar) m_statusBar->ShowPosition();
  if (COptionsOeView* view = GetView()) {
    // The view gets the position before the default quantity is set, so that the quantity can be
    // worked out from the new one.
    view->SetPosition(m_position);
    view->UpdateGreekBar(positionChanged);
    // "PosChg" and "SymAcctChg" at 0 let the quantity follow the position and the account.
    const bool follows = HasGlobal() && !view->IsDeskMode() &&
                         ((positionChanged && StationSettings().Ooe.PosChg == 0) ||
                          (accountChanged && StationSettings().Ooe.SymAcctChg == 0));
    if (follows) {
      view->SetDefaultQuantity();
      view->UpdateOpenCloseCombo();
    }
  }
  UpdateTitle();
}

void COptionsOeFrame::ResetStatus() {
  m_position = 0;
  m_statusText.Empty();
  if (m_statusBar) m_statusBar->Reset();
  if (COptionsOeView* view = GetView()) view->SetPosition(0);
}

void COptionsOeFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  COptionsOeView* view = GetView();
  if (!reply || !view) return;
  m_haveReply = true;
  m_bookDirty = true;
  // A level 2 reply for the current option starts the book afresh, so rows from before do not mix
  // with it. The item count is tested first because front() needs at least one item.
  if (reply->Level == 2 && reply->GetQuoteItemCount() > 0 &&
      reply->GetQuoteItems().front()->Sym == m_bookSymbol) {
    view->ClearBook();
  }
  view->OnQuoteReply(*reply);
}

void COptionsOeFrame::OnReplyMsg(CBaseMsg* msg) {
  COptionsOeView* view = GetView();
  if (!msg || !view || msg->MsgType != MsgTypes::BookRplyMsg) return;
  const auto& reply = *static_cast<CBookRplyMsg*>(msg);
  m_haveReply = true;
  m_bookDirty = true;
  // The old book is cleared before the permission is tested: without the permission the window
  // shows an empty book, not the previous rows.
  if (reply.Sym == m_bookSymbol) view->ClearBook();
  if (OoeMaySee(reply.QuoteEntitlement0)) view->OnBookReply(reply);
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

// Gathers changes between two ticks into one repaint: fifty quotes raise the same flag and cost a
// single refresh. Each flag is lowered before its drawing, so a change that comes in meanwhile is
// drawn at the next tick.
void COptionsOeFrame::OnFastTimer() {
  COptionsOeView* view = GetView();
  if (!view) return;
  // When orders are not part of the book, a changed order alone causes no repaint, but its flag is
  // lowered together with the next one the quotes cause.
  const bool withOrders = HasGlobal() && StationSettings().Ooe.IncludeOrders;
  if (m_bookDirty || (withOrders && m_ordersDirty)) {
    m_bookDirty = false;
    m_ordersDirty = false;
    ++m_bookRepaints;
    if (m_exchView) {
      view->RefreshExchGrid();
    } else {
      view->RefreshLadders();
    }
  }
  if (m_underlyingDirty) {
    m_underlyingDirty = false;
    view->UpdateUnderlyingPanel();
  }
  if (m_optionDirty) {
    m_optionDirty = false;
    view->UpdateOptionPanel();
  }
}

void COptionsOeFrame::OnQuoteRecordsUpdated() {
  if (COptionsOeView* view = GetView()) view->UpdateGreekBar(false);
}

void COptionsOeFrame::OnOrderListLoaded(char instrument) {
  // Lists of other instruments hold no orders for an option book.
  if (instrument != 'O') return;
  if (COptionsOeView* view = GetView()) view->LoadOrdersIntoBook();
}

void COptionsOeFrame::OnStartupComplete() {
  if (COptionsOeView* view = GetView()) view->LoadOrdersIntoBook();
}
