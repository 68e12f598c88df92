/*
 * Runs a station's level 2 window for one symbol: it asks for the symbol's quotes and books, puts
 * the answers into the view's book and drives the order ticket beside it. CreateFromTemplate loads
 * the frame, which places the window and builds its bars, and then OnFrameReady fills the ticket
 * and loads the first symbol. Subscribe keeps the symbol's root in m_bookSymbol before it sends
 * the requests, and incoming messages are matched against that root. Message handlers change the
 * book and set m_bookDirty or m_quoteDirty, and OnFastTimer clears those flags and brings the view
 * up to date. Keys go through PreTranslateMessage and commands through OnCommand, each in a fixed
 * order where the first taker wins.
 */
#include "manager/trading/leveltwo/LevelTwoFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "guilib/GuiHelpers.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/leveltwo/MakerDialogs.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/windows/OrderFieldKeys.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "socketlib/DataSocket.h"
#include "utility/Price.h"

namespace {

// The section of a window that has no station behind it. OnFrameReady looks for "-0" in the
// section name to recognise a window that must not restore a last symbol, so the suffix carries
// meaning.
constexpr char kDefaultSection[] = "LevelTwo-0";
constexpr UINT kLevelTwoFrameCaption = 3534;
constexpr UINT kLevelTwoFrameNoSymbol = 2664;
constexpr UINT kTextTitle = 416;
// The status bar: the message line, the position, the symbol's market, the ETB/TPP marks and
// the new-mail mark.
constexpr int kStatusPanes = 5;
// PreCreateWindow holds a restored place to this minimum and OnGetMinMaxInfo holds the trader's
// dragging to it, so both limits move together when it changes.
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 140;
// The maker quotes' stream that also carries the electronic books' tops.
constexpr int kRStream = 4;

// The books a window asks for, in this order, and which of the window's settings shows each.
struct SBook {
  // The request's Object, which names the book asked for.
  const char* object;
  // The request's Origin. Updates from two of these books have their maker renamed in
  // OnBookUpdate: "ATB" becomes "EAB" and "NOB" becomes "EXB".
  const char* origin;
  // A pointer to the settings member, so that SubscribeBooks can test each book's switch in one
  // loop instead of a branch for each book.
  bool SL2Settings::*enabled;
};
// A book added here is both requested and cancelled without further code. The total view and the
// Brazilian book stay outside the table because SubscribeBooks sends them under conditions of
// their own.
constexpr SBook kBooks[] = {
    {"-BOOKARCA-", "ARB", &SL2Settings::bookArca}, {"-BOOKATTN-", "ATB", &SL2Settings::bookAttn},
    {"-BOOKNOCI-", "NOB", &SL2Settings::bookNoci}, {"-BOOKNYSE-", "NYB", &SL2Settings::bookNyse},
    {"-BOOKAMEX-", "AXB", &SL2Settings::bookAmex}, {"-BOOKBATS-", "BAB", &SL2Settings::bookBats},
};

}  // namespace

IMPLEMENT_DYNCREATE(CLevelTwoFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CLevelTwoFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
ON_WM_GETMINMAXINFO()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND_RANGE(COrderEntryDlgBar::kBuyId, COrderEntryDlgBar::kSellId, OnSideButton)
ON_COMMAND_RANGE(COrderEntryDlgBar::kShortId, COrderEntryDlgBar::kShortId, OnSideButton)
ON_COMMAND_RANGE(COrderEntryDlgBar::kCoverId, COrderEntryDlgBar::kExemptId, OnSideButton)
ON_COMMAND(COrderEntryDlgBar::kClearId, OnClearTicket)
ON_COMMAND(COrderEntryDlgBar::kPositionId, OnPositionButton)
ON_COMMAND(COrderEntryDlgBar::kCancelLastId, OnCancelLast)
ON_UPDATE_COMMAND_UI(COrderEntryDlgBar::kCancelLastId, OnUpdateCancelLast)
ON_CBN_SELENDOK(CL2LevelOneBar::kSymbolId, OnSymbolChosen)
ON_CBN_KILLFOCUS(CL2LevelOneBar::kSymbolId, OnSymbolBoxLeft)
ON_COMMAND(CL2LevelOneBar::kBidId, OnBidClicked)
ON_COMMAND(CL2LevelOneBar::kAskId, OnAskClicked)
ON_COMMAND(CL2LevelOneBar::kLastId, OnLastClicked)
ON_COMMAND(kCmdHkButtonBar, OnToggleHkButtonBar)
ON_COMMAND(kCmdEditHkButtons, EditHkButtons)
ON_UPDATE_COMMAND_UI(kCmdHkButtonBar, OnUpdateHkButtonBar)
ON_UPDATE_COMMAND_UI(kCmdEditHkButtons, OnUpdateHkButtonBar)
ON_COMMAND_RANGE(kCmdBookModeFirst, kCmdBookModeLast, OnBookMode)
ON_UPDATE_COMMAND_UI_RANGE(kCmdBookModeFirst, kCmdBookModeLast, OnUpdateBookMode)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdReserveOrder, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdMakerFilters, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdSpecialMakers, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdFitColumns, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdSaveAsDefault, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdOrderDefaults, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdSettings, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdLevelOneBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdStatusBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdExQuoteBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdOpenOrdersBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdDeskBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdAddSpecialMaker, OnUpdateContextItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdRemoveSpecialMaker, OnUpdateContextItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdRemoveRow, OnUpdateContextItem)
ON_UPDATE_COMMAND_UI_RANGE(COpenOrdersBar::kCmdCancel, COpenOrdersBar::kCmdHistory,
                           OnUpdateOpenOrderItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdDepthBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdOrderBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoFrame::kCmdThirdRow, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdHeaders, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdScrollBar, OnUpdateViewItem)
ON_UPDATE_COMMAND_UI(CLevelTwoView::kCmdToolTips, OnUpdateViewItem)
END_MESSAGE_MAP()

CLevelTwoFrame::CLevelTwoFrame() : CBaseFrame(kKind) {
  CString section = kDefaultSection;
  if (HasGlobal()) {
    const CStationWindows& windows = StationWindows();
    // Each open window keeps its settings under its own instance number, so two level 2 windows do
    // not overwrite each other's section.
    section = InstanceSection("LevelTwo", windows.GetInstanceNumber(kKind));
    // The frame is on the list already: it is the first when it is the only one.
    m_firstOfKind = windows.CountWindows(kKind) <= 1;
    // There are no opening arguments when nobody passed any; the start symbol then stays empty and
    // OnFrameReady may fall back on the saved one.
    if (const SWindowArgs* args = windows.GetOpeningArgs()) m_startSymbol = args->symbol;
  }
  SetSection(section);
  SetPeriodicFlags(kTimer5s);
  // A window the user closes keeps no settings; the layout save writes them.
  m_saveOnClose = false;
}

// Defined here, where the includes above make the bar classes complete, as destroying the owned
// bars needs.
CLevelTwoFrame::~CLevelTwoFrame() = default;

// LoadFrame runs PreCreateWindow and OnCreate, InitialUpdateFrame then lets the view set itself
// up, and OnFrameReady comes last because it reads the view's settings. The caller gets FALSE when
// loading fails, when no view came up, or when the window was destroyed on the way.
BOOL CLevelTwoFrame::CreateFromTemplate() {
  // Messages handled during the steps below can destroy the window. The guard is asked before
  // members are touched again, since after destruction this object may be gone.
  CWndGuard guard(this);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CLevelTwoView);
  if (!LoadFrame(kTemplate, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return FALSE;
  InitialUpdateFrame(nullptr, TRUE);
  if (!guard.IsAlive() || !m_view) return FALSE;
  OnFrameReady();
  return guard.IsAlive() ? TRUE : FALSE;
}

CString CLevelTwoFrame::LayoutFile() const {
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// Runs before the window exists, so it can only set the place in cs and remember the title, menu
// and status bar flags; OnCreate applies the flags once there is a status bar to apply them to.
BOOL CLevelTwoFrame::PreCreateWindow(CREATESTRUCT& cs) {
  const CString section = GetSection();
  const CString file = SL2Settings::FileOf(section, LayoutFile());
  SWindowPlaceRules rules;
  rules.minimum = CSize(kMinWidth, kMinHeight);
  // Without a usable saved place the window opens at 640 by 460 and its position is left as the
  // caller gave it.
  if (!TakeSavedPlace(cs, file, section, m_firstOfKind, rules)) {
    cs.cx = 640;
    cs.cy = 460;
  }
  const SControlBars bars = ReadControlBars(file, section);
  m_showTitle = bars.title;
  m_showMenu = bars.menu;
  m_showStatus = bars.status;
  return CBaseFrame::PreCreateWindow(cs);
}

// Builds the bars one after another. Each is created through a local pointer and moved into its
// member only after it succeeded, so a member that is set always has had its window created. One
// failure returns -1, which makes Windows give up creating the frame.
int CLevelTwoFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto levelOne = std::make_unique<CL2LevelOneBar>();
  if (!levelOne->Create(this, kLevelOneBarTemplate, CBRS_TOP, kLevelOneBarId)) return -1;
  m_levelOneBar = std::move(levelOne);
  auto order = std::make_unique<COrderEntryDlgBar>();
  if (!order->Create(this, kOrderBarTemplate, CBRS_TOP, kOrderBarId)) return -1;
  // The bar gets its frame before it becomes m_orderBar, so code that reaches it through the
  // member finds the link in place.
  order->SetFrame(this);
  m_orderBar = std::move(order);
  if (!CreateHkButtonBar()) return -1;
  auto openOrders = std::make_unique<COpenOrdersBar>();
  if (!openOrders->CreateBar(this, CBRS_TOP)) return -1;
  m_openOrdersBar = std::move(openOrders);
  // This bar, the desk bar, the exchange quote bar and the depth bar start hidden; the level one
  // bar and the order bar start shown, and OnFrameReady hides the latter when the settings say so.
  ShowControlBar(m_openOrdersBar.get(), FALSE, FALSE);
  auto desk = std::make_unique<CL2DeskBar>();
  if (!desk->CreateBar(this, CBRS_TOP)) return -1;
  m_deskBar = std::move(desk);
  ShowControlBar(m_deskBar.get(), FALSE, FALSE);
  auto exQuote = std::make_unique<CL2ExQuoteBar>();
  if (!exQuote->CreateBar(this, CBRS_TOP)) return -1;
  m_exQuoteBar = std::move(exQuote);
  ShowControlBar(m_exQuoteBar.get(), FALSE, FALSE);
  auto depth = std::make_unique<CL2DepthBar>();
  if (!depth->Create(this, CBRS_TOP, kDepthBarId, kDepthBarHeight)) return -1;
  depth->SetFrame(this);
  m_depthBar = std::move(depth);
  ShowControlBar(m_depthBar.get(), FALSE, FALSE);
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  UINT panes[kStatusPanes] = {};
  status->SetIndicators(panes, kStatusPanes);
  // The message pane has no fixed width: SBPS_STRETCH gives it whatever the four fixed panes
  // leave, so widening one of those takes room from the message line.
  status->SetPaneInfo(kPaneMessage, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kPanePosition, 0, SBPS_NORMAL, 96);
  status->SetPaneInfo(kPaneMarket, 0, SBPS_NORMAL, 56);
  // Room for all three marks: "ETB SSR TPP".
  status->SetPaneInfo(kPaneMarks, 0, SBPS_NORMAL, 90);
  status->SetPaneInfo(kPaneMail, 0, SBPS_NORMAL, 15);
  status->SetTextFormat(kPanePosition, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kPaneMail);
  // Must follow the assignment of m_statusBar, since ShowPosition returns without doing anything
  // while that member is null. The same goes for the mail pane, which is named before its
  // indicator is refreshed.
  ShowPosition();
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

// A close during a running save is ignored, so the window does not vanish while it is being
// written. The cancel goes out before the base class closes the window, because it needs the view
// for the symbol and this frame as the subscriber.
void CLevelTwoFrame::OnClose() {
  if (IsSavingInProgress()) return;
  // The window's subscriptions go with it.
  if (m_view) Subscribe(GetDisplaySymbol(), false, true, true);
  CBaseFrame::OnClose();
}

// --- Start-up ------------------------------------------------------------------------------------

void CLevelTwoFrame::OnOpenArgs(const SWindowArgs& args) {
  // An empty symbol leaves the one the constructor took from the opening arguments.
  if (!args.symbol.IsEmpty()) m_startSymbol = args.symbol;
}

// The last step of creation. The ticket's lists are filled before the first symbol is loaded, so
// that the ticket has accounts, destinations and commissions to choose from by then.
void CLevelTwoFrame::OnFrameReady() {
  RegisterAccountMessages(true);
  if (m_orderBar) {
    // With the bar hidden by the settings the third row is left alone, because ShowOrderBar sets
    // it from the settings when the bar is shown again.
    if (m_view && !m_view->Settings().showOrderEntry) {
      ShowOrderBar(false);
    } else if (m_view) {
      m_orderBar->SetThirdRow(m_view->Settings().thirdRow);
    }
    m_orderBar->FillAccounts();
    m_orderBar->FillDestinations();
    m_orderBar->FillCommissions();
  }
  if (m_view) m_view->ApplyTabOrder();
  if (m_levelOneBar && HasGlobal()) {
    m_levelOneBar->AlignVolume(StationSettings().LevelTwo.LeftAlignVol);
  }
  LoadHkButtons();
  UpdateTitle();
  if (!m_view) return;
  CString symbol = m_startSymbol;
  // Without a symbol from the opener a restored window shows the one it showed last (a new
  // window's defaults name none).
  if (symbol.IsEmpty() && GetSection().Find("-0") < 0) symbol = m_view->Settings().symbol;
  if (!symbol.IsEmpty()) m_view->LoadSymbol(symbol, true);
  if (m_levelOneBar) {
    if (CWnd* box = m_levelOneBar->GetDlgItem(CL2LevelOneBar::kSymbolId)) box->SetFocus();
  }
}

// Position, order, trade and log messages are registered by account, while market alerts are
// registered by the object name "-ALERT-", hence two registrations. Passing false sends the same
// lists with registering off, so both directions stay in step.
void CLevelTwoFrame::RegisterAccountMessages(bool on) {
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on,
                      {MsgTypes::LogMsg, MsgTypes::PositionMsg, MsgTypes::OrderIdMsg,
                       MsgTypes::OrderUpdateMsg, MsgTypes::TradeUpdateMsg});
  CRegisterMsg alerts;
  alerts.Registering = on;
  alerts.AddObject("-ALERT-", false);
  for (MsgTypes type : {MsgTypes::Alert2Msg, MsgTypes::NasdaqAlertMsg, MsgTypes::BovespaAlertMsg,
                        MsgTypes::TmxAlertMsg, MsgTypes::ArcaAlertMsg}) {
    alerts.AddMsgType(type);
  }
  StationHub().SendRegistration(&alerts, this);
}

// --- Subscriptions -------------------------------------------------------------------------------

void CLevelTwoFrame::Subscribe(const CString& symbolText, bool on, bool books, bool firstTime) {
  // One method both subscribes and cancels: with on set each request asks for a snapshot and for
  // updates, and without it the same requests go out with both switched off. The books flag
  // decides whether the books and maker quotes go along with the level 1 quote. An empty symbol
  // does nothing.
  CString symbol = symbolText;
  symbol.Trim();
  if (symbol.IsEmpty() || !HasGlobal()) return;
  // A futures symbol gets no requests here: the old book is cleared at once, because no reply
  // would come to do it, and m_bookSymbol keeps its value. The test applies to subscribing alone,
  // so a cancel still goes through.
  if (on && StationSymbols().IsFuturesSymbol(symbol, false)) {
    OnFirstBookData();
    return;
  }
  // Books go by the root alone, while the level 1 quote takes the root and the share class as
  // separate parts.
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  // Set before any request leaves, because replies are matched against m_bookSymbol and dropped
  // when it differs. The flag makes the first matching book data clear the previous symbol's rows.
  if (on) {
    m_bookSymbol = root;
    m_awaitingFirstData = true;
  }
  CQuoteRqstMsg level1;
  level1.Level = 1;
  level1.Registering = on;
  level1.SnapQuote = on;
  level1.FundamentalData = 1;
  level1.AddSym(root, shareClass);
  StationHub().SendQuoteRequest(level1, this, true, firstTime);

  if (books) SubscribeBooks(root, on, firstTime);
  // Emptied only after the cancels are sent, as SubscribeMakers still needs the twin symbol to
  // cancel it. From here on, late book replies and updates match no symbol and are dropped.
  if (!on) {
    m_bookSymbol.Empty();
    m_altBookSymbol.Empty();
  }
  UpdateTitle();
}

// Snapshot and registration follow the same switch, so a cancel is the subscribing request with
// both turned off.
void CLevelTwoFrame::SendBookRequest(const CString& root, bool on, const char* object,
                                     const char* origin, int displayType) {
  CBookRqstMsg request;
  request.Sym = root;
  request.SnapQuote = on;
  request.Registering = on ? 1 : 0;
  request.DisplayType = displayType;
  request.Object = object;
  request.Origin = origin;
  StationHub().SendBookRequest(request, this);
}

// Decides which sources a symbol has. A Brazilian symbol has one book, asked for with display type
// 4, whose rows take the position path in OnBookReply and OnBookUpdate, and nothing else is sent
// for it.
void CLevelTwoFrame::SubscribeBooks(const CString& root, bool on, bool firstTime) {
  if (StationSymbols().IsBrazilSymbol(root, false)) {
    SendBookRequest(root, on, "-BOOKBMFB-", "BMFB", 4);
    return;
  }
  const SL2Settings* settings = m_view ? &m_view->Settings() : nullptr;
  const bool suffix = StationSymbols().HasMarketSuffix(root, false);
  // A cancel ignores the showLevel2 setting, because the setting may have been switched off after
  // the makers were subscribed.
  if (!on || !settings || settings->showLevel2) SubscribeMakers(root, on, suffix, firstTime);
  // A symbol with a market suffix gets its makers above and none of the books in the table.
  if (suffix) return;
  // The display type asked for here comes back in the updates: 0 leads OnBookUpdate to the level
  // rows and 1 to the participant rows. Without a view to ask, the entire book is requested.
  const int displayType = settings && !settings->entireBook ? 1 : 0;
  for (const SBook& book : kBooks) {
    // A cancel goes to every book, whatever the settings show.
    if (!on || !settings || settings->*book.enabled)
      SendBookRequest(root, on, book.object, book.origin, displayType);
  }
  // Subscribing to the total view needs both the market permission and the setting, while a cancel
  // needs neither. On eSignal quotes the request is left out in both directions.
  const bool market24 = StationSession().HasMarketPermission(kEcnMarket);
  if (!StationSession().IsEsignalQuotes() &&
      (!on || (market24 && (!settings || settings->totalView)))) {
    SendBookRequest(root, on, "-TOTALVIEW-", "NSDQ", 0);
  }
}

// Maker quotes normally come as level 2 quote requests; with eSignal quotes a suffixed symbol is
// served by a book request instead. There the market is the last two characters: "ABC.TO" gives
// the origin "TO" and the object "-BOOKTO-".
void CLevelTwoFrame::SubscribeMakers(const CString& root, bool on, bool suffix, bool firstTime) {
  if (StationSession().IsEsignalQuotes() && suffix) {
    const CString market = root.Right(2);
    CString object;
    object.Format("-BOOK%s-", market.GetString());
    SendBookRequest(root, on, object, market, 0);
    return;
  }
  const bool market24 = StationSession().HasMarketPermission(kEcnMarket);
  // Shared by the root and its twin, so both are asked for with the same stream and flags.
  auto sendMakers = [&](const CString& sym) {
    CQuoteRqstMsg level2;
    level2.Level = 2;
    level2.Registering = on;
    level2.SnapQuote = on;
    if (market24) level2.SpecialInst = kRStream;
    level2.AddSym(sym, "2");
    StationHub().SendQuoteRequest(level2, this, false, firstTime);
  };
  sendMakers(root);
  // A ".TV" symbol's book is shown together with its ".TO" twin's.
  if (root.GetLength() > 3 && root.Right(3) == ".TV") {
    // Drops the last letter and adds "O": "ABC.TV" becomes "ABC.T" and then "ABC.TO". The twin is
    // stored because OnQuoteUpdate accepts its quotes too, and a cancel sends to the stored name,
    // or to no twin when none was subscribed.
    if (on) m_altBookSymbol = root.Left(root.GetLength() - 1) + "O";
    if (!m_altBookSymbol.IsEmpty()) sendMakers(m_altBookSymbol);
  }
}

// Joins the subscribed root with the share class of the view's symbol. When nothing is subscribed
// it gives the view's symbol, which is why callers that cancel and subscribe again take the result
// once, before the cancel empties m_bookSymbol.
CString CLevelTwoFrame::GetDisplaySymbol() const {
  if (!m_view || m_bookSymbol.IsEmpty()) return m_view ? m_view->GetSymbol() : CString();
  CString root;
  CString shareClass;
  CSymbolTests::SplitShareClass(m_view->GetSymbol(), root, shareClass);
  return CSymbolTests::JoinShareClass(m_bookSymbol, shareClass.IsEmpty() ? 0 : shareClass[0]);
}

// Modes count from 1, so mode 1 takes the first text and mode 5 the last. Any other mode gives an
// empty text, which UpdateTitle leaves out together with its dash.
CString CLevelTwoFrame::GetBookModeText(int mode) {
  constexpr UINT kModeTexts[] = {3530, 3531, 3532, 3533, kTextTitle};
  if (mode < 1 || mode > static_cast<int>(std::size(kModeTexts))) return CString();
  return LoadResText(kModeTexts[mode - 1]);
}

// The cancel must go out before m_bookMode changes and the new subscription after it, so that each
// runs under its own mode. The last title update covers the cases where Subscribe did not run or
// returned early.
void CLevelTwoFrame::SetBookMode(int mode, bool resubscribe) {
  const CString symbol = m_view ? m_view->GetSymbol() : CString();
  if (resubscribe) Subscribe(symbol, false, true, false);
  m_bookMode = mode;
  if (resubscribe) Subscribe(symbol, true, true, false);
  if (GetSafeHwnd()) UpdateTitle();
}

// Builds the caption from the mode's text, then " - " and the symbol's title, then the link group:
// group 3 adds " - (3)" and group 0 adds nothing. An account passed in wins over the ticket's, and
// the ticket is asked only when the argument is blank.
void CLevelTwoFrame::UpdateTitle(const CString& accountArg) {
  CString title = GetBookModeText(m_bookMode);
  const CString symbol = GetDisplaySymbol();
  const CQuoteInfo* quote = m_view ? m_view->GetQuoteRecord() : nullptr;
  const CString name = quote ? quote->Description() : CString();
  CString account = accountArg;
  account.Trim();
  if (account.IsEmpty() && m_orderBar && m_orderBar->GetSafeHwnd()) {
    account = m_orderBar->GetText(COrderEntryDlgBar::kAccountId);
  }
  if (!symbol.IsEmpty() || !name.IsEmpty()) {
    const CString symbolTitle = SymbolTitle(symbol, name, account);
    title = title.IsEmpty() ? symbolTitle : title + " - " + symbolTitle;
  }
  if (GetLinkGroup() > 0) {
    CString group;
    group.Format(" - (%d)", GetLinkGroup());
    title += group;
  }
  SetWindowText(WithTitleMarks(title));
}

// The text is kept in m_statusText even when there is no status bar to show it.
void CLevelTwoFrame::SetStatusText(const CString& text, COLORREF color) {
  m_statusText = text;
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  m_statusBar->SetTextColor(kPaneMessage, color);
  m_statusBar->SetPaneText(kPaneMessage, text);
}

// Throws away the previous symbol's book when the new symbol's data arrives, not when it is asked
// for. The flag goes down first, so later replies for the same symbol add to the book instead of
// clearing it again.
void CLevelTwoFrame::OnFirstBookData() {
  m_awaitingFirstData = false;
  if (!m_view) return;
  // A grid grown past its rows shrinks back; otherwise the rows stay and only the book goes.
  if (m_view->ShowsWholeBook() || m_view->GridRows(false).size() > CLevelTwoView::kGridRows + 1 ||
      m_view->GridRows(true).size() > CLevelTwoView::kGridRows + 1) {
    m_view->ReloadRows();
  } else {
    m_view->ClearBook();
  }
  m_view->ShowIndication();
}

bool CLevelTwoFrame::IsEntitled(int market) const {
  return !HasGlobal() || StationSession().HasMarketPermission(market);
}

// --- Replies and updates -------------------------------------------------------------------------

void CLevelTwoFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  // Replies can come in bursts. They only raise these flags, and OnFastTimer redraws once for
  // however many came since its last tick.
  m_bookDirty = true;
  m_quoteDirty = true;
  switch (msg->MsgType) {
    case MsgTypes::QuoteRplyMsg:
      TakeQuoteReply(*static_cast<CQuoteRplyMsg*>(msg));
      return;
    case MsgTypes::BookRplyMsg:
      OnBookReply(*static_cast<CBookRplyMsg*>(msg), false);
      return;
    case MsgTypes::EtbInfoRplyMsg:
      OnEtbReply(msg);
      return;
    case MsgTypes::StationListRplyMsg: {
      // This reply is decoded into a local message first, and nothing is filled if that fails.
      CStationListRplyMsg reply(msg);
      if (!reply.OrvDecode()) return;
      if (m_orderBar) m_orderBar->FillStations(reply);
      stationListLoaded = true;
      return;
    }
    default:
      return;
  }
}

// A changed configuration can alter what the station may use, so the ticket's lists are refilled
// and the symbol is cancelled and subscribed from the beginning.
void CLevelTwoFrame::OnStationConfig() {
  m_bookDirty = true;
  if (m_orderBar) {
    m_orderBar->FillDestinations();
    m_orderBar->FillTimesInForce();
    m_orderBar->FillPriceTypes();
    // The currency is the trader's to choose only where the station has the right.
    if (CWnd* currency = m_orderBar->GetDlgItem(COrderEntryDlgBar::kCurrencyId)) {
      const bool allowed = HasGlobal() && (StationConfig().Features2 & 0x8000) != 0;
      currency->EnableWindow(allowed ? TRUE : FALSE);
      // Disabling the box would leave an earlier choice standing in it, so the text is emptied as
      // well.
      if (!allowed) m_orderBar->SelectText(COrderEntryDlgBar::kCurrencyId, CString());
    }
  }
  // Taken before the cancel, since Subscribe empties m_bookSymbol and the same call afterwards
  // would take the fallback path.
  const CString symbol = GetDisplaySymbol();
  if (!m_view || symbol.IsEmpty()) return;
  Subscribe(symbol, false, true, true);
  m_view->ForgetBboSizes();
  // The position, market text and best sizes are reset between the cancel and the new
  // subscription, so they do not show old values while the new data is on its way.
  m_position = 0;
  ShowPosition();
  ShowMarketText("");
  Subscribe(symbol, true, true, true);
}

// The position and the borrow request depend on the pair of symbol and account, so a repeated call
// with the same pair sends nothing. The caption is renewed each time, because the quote may have
// brought the company's name since.
void CLevelTwoFrame::SetOrderSymbolAccount(const CString& symbol, const CString& account) {
  if (symbol != m_orderSymbol || account != m_orderAccount) {
    m_orderSymbol = symbol;
    m_orderAccount = account;
    m_position = m_view ? m_view->GetPosition() : 0;
    ShowPosition();
    RequestEtbInfo();
  }
  // The symbol's quote has come by now: the caption takes the company's name and the account.
  UpdateTitle(account);
}

// The easy-to-borrow mark goes out at once, so it does not stand beside a new symbol until the
// answer is in. An empty account, the account "*" or an empty symbol sends no request, and neither
// does a station without its main connection.
void CLevelTwoFrame::RequestEtbInfo() {
  m_etbFlag = false;
  ShowBorrowFlags();
  if (!HasGlobal() || m_orderAccount.IsEmpty() || m_orderAccount == "*" || m_orderSymbol.IsEmpty())
    return;
  if (!StationSession().HasMainConnection()) return;
  CGeneralMsg request;
  request.MsgType = MsgTypes::EtbInfoRqstMsg;
  request.Object = m_orderAccount;
  // Account and symbol joined by a comma; OnEtbReply hands its parser the same two values to read
  // the answer by.
  request.Value = m_orderAccount + "," + m_orderSymbol;
  request.SourceThreadId = GetWireId();
  StationSession().SendToServer(&request);
}

// Both flags are stored before the marks and the view's price steps are renewed.
void CLevelTwoFrame::OnEtbReply(CBaseMsg* msg) {
  CGeneralMsg reply(msg);
  if (!reply.OrvDecode()) return;
  const l1::SBorrowFlags flags = l1::ParseBorrowReply(reply.Value, m_orderAccount, m_orderSymbol);
  m_etbFlag = flags.easyToBorrow;
  m_tickPilotFlag = flags.secondLocate;
  ShowBorrowFlags();
  if (m_view) m_view->SetPriceIncrements();
}

bool CLevelTwoFrame::IsShortSaleRestricted() const {
  if (!HasGlobal() || m_bookSymbol.IsEmpty()) return false;
  // The status is looked up by the book's root symbol; a symbol without a record counts as
  // unrestricted. The mask keeps the low three bits, so a status of 10 is checked as 2.
  const CMdxInfo* status = StationCache().FindMdxInfo(m_bookSymbol);
  // The state as the quote rows show it: the status value's three bits.
  return status && COrderChecker::IsShortSaleRestricted(status->Status & 0x7);
}

void CLevelTwoFrame::ShowBorrowFlags() {
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  // The marks: easy to borrow, a short-sale restriction of the symbol, tick pilot.
  CString text;
  for (const auto& [on, mark] :
       {std::pair{m_etbFlag, "ETB"}, std::pair{IsShortSaleRestricted(), "SSR"},
        std::pair{m_tickPilotFlag, "TPP"}}) {
    if (!on) continue;
    if (!text.IsEmpty()) text += " ";
    text += mark;
  }
  // OnFastTimer calls this on each tick, so the pane is written only when the text differs, which
  // spares it needless repainting.
  if (m_statusBar->GetPaneText(kPaneMarks) != text) m_statusBar->SetPaneText(kPaneMarks, text);
}

void CLevelTwoFrame::ShowPosition() {
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  const SPositionLook look = PositionLook(m_position);
  m_statusBar->SetBkgrndColor(kPanePosition, look.back);
  m_statusBar->SetTextColor(kPanePosition, look.fore);
  m_statusBar->SetPaneText(kPanePosition, look.text);
}

void CLevelTwoFrame::ShowMarketText(const CString& text) {
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetPaneText(kPaneMarket, text);
}

CString CLevelTwoFrame::GetPaneText(int pane) const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar->GetPaneText(pane) : CString();
}

void CLevelTwoFrame::OnLogMsg(CBaseMsg* msg) {
  // The message may arrive as a log message already or in raw form. The decoded copy is used only
  // when the cast fails, and a raw message that cannot be decoded is dropped.
  CLogMsg decoded(msg);
  auto* typed = dynamic_cast<CLogMsg*>(msg);
  if (!typed && !decoded.OrvDecode()) return;
  const CLogMsg& line = typed ? *typed : decoded;
  if (m_bookSymbol.IsEmpty() || line.SubType == 'C' ||
      !l1::LogLineNamesSymbol(line.LogMsg, m_bookSymbol)) {
    return;
  }
  SetStatusText(line.LogMsg, (line.Flags & 0x1) ? RGB(196, 98, 0) : GetSysColor(COLOR_WINDOWTEXT));
}

// Three things must match: the ticket's symbol, its account and the subscribed book. The position
// is shares bought less shares sold plus the opening position: 500 bought, 200 sold and 100 at the
// opening give 400, while 100 bought and 300 sold from nothing give -200, a short position.
void CLevelTwoFrame::OnPositionMsg(const CPositionMsg& msg) {
  if (msg.Sym != m_orderSymbol || msg.Acct != m_orderAccount || msg.Sym != m_bookSymbol) return;
  const int position = msg.SharesBot - msg.SharesSld + msg.OpeningPosition;
  // Messages that leave the position as it was stop here; otherwise they would run the ticket's
  // defaults over what the trader has typed.
  if (position == m_position) return;
  m_position = position;
  ShowPosition();
  // The ticket follows the new position unless the trader keeps it.
  if (m_view && HasGlobal() && StationSettings().LevelTwo.PosChg == 0 && !GetCurrentDeskOrder())
    m_view->ApplyBarDefaults();
}

void CLevelTwoFrame::TakeQuoteReply(CQuoteRplyMsg& reply) {
  m_quoteReplied = true;
  // Worked out before the view handles the reply. Only a level 1 reply whose first item is the
  // subscribed root may release a waiting order.
  const bool levelOneOfBook = reply.Level != 2 && reply.GetQuoteItemCount() > 0 &&
                              reply.GetQuoteItems().front()->Sym == m_bookSymbol;
  // Only level 2 data clears the old book, and it must do so before the view adds the reply's rows
  // below, or the new rows would be cleared with the old ones.
  if (m_awaitingFirstData && reply.Level == 2 && reply.GetQuoteItemCount() > 0) {
    const CString& sym = reply.GetQuoteItems().front()->Sym;
    if (sym == m_bookSymbol || (!m_altBookSymbol.IsEmpty() && sym == m_altBookSymbol)) {
      OnFirstBookData();
    }
  }
  if (m_view) m_view->OnQuoteReply(reply);
  // A transmit key that loaded a new symbol sends once the symbol's quote is here.
  if (m_sendAfterLoad && levelOneOfBook && m_view && m_orderBar) {
    // Lowered before sending, so a second quote reply cannot send the order again. If no side is
    // selected, the wait ends without an order.
    m_sendAfterLoad = false;
    if (const char side = m_orderBar->GetSelectedSide()) m_view->SendBarOrder(side);
  }
}

// Takes both book replies and, with list set, full snapshots sent as updates. The previous book is
// cleared before the entitlement is checked, so a reply the station may not see still removes the
// old symbol's rows.
void CLevelTwoFrame::OnBookReply(CBookRplyMsg& reply, bool list) {
  if (m_bookSymbol.IsEmpty() || reply.Sym != m_bookSymbol) return;
  if (m_awaitingFirstData) OnFirstBookData();
  if (!IsEntitled(reply.QuoteEntitlement0) || !m_view) return;
  CL2Book& book = m_view->Book();
  // A snapshot replaces what its origin sent before: without removing those rows first, entries
  // that are gone from the new list would stay in the book.
  if (list) {
    book.RemoveBookRows(reply.Origin);
    book.OnBookList(reply);
  } else if (reply.DisplayType == 4) {
    book.OnPositionBookReply(reply);
  } else {
    book.OnBookReply(reply);
  }
  // Crossed entries go before the snapshot is finished, so the view does not end up showing them.
  m_view->RemoveCrossedEntries();
  m_view->FinishSnapshot(true);
}

void CLevelTwoFrame::OnOrderUpdate(const COrderUpdateMsg& update) {
  // The desk bar gets the update before the symbol check, since its orders need not be in this
  // window's symbol.
  if (m_deskBar) m_deskBar->OnOrderUpdate(update);
  if (update.Sym != m_bookSymbol) return;
  m_bookDirty = true;
  if (!update.LogMsg.IsEmpty() && update.SubType != 'C') {
    SetStatusText(update.LogMsg, GetSysColor(COLOR_WINDOWTEXT));
  }
}

void CLevelTwoFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  // OnQuoteUpdate and OnBookUpdate use m_view without a check of their own and rely on this one. A
  // new caller must make the same test.
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::QuoteMsg:
      ++m_updateCount;
      m_bookDirty = true;
      OnQuoteUpdate(*static_cast<CQuoteMsg*>(msg));
      return;
    case MsgTypes::BookUpdateMsg:
      ++m_updateCount;
      m_bookDirty = true;
      OnBookUpdate(*static_cast<CBookUpdateMsg*>(msg));
      return;
    case MsgTypes::BookSnapUpdateMsg:
      m_bookDirty = true;
      OnBookReply(*static_cast<CBookRplyMsg*>(msg), true);
      return;
    case MsgTypes::LogMsg:
      OnLogMsg(msg);
      return;
    case MsgTypes::Alert2Msg:
    case MsgTypes::NasdaqAlertMsg:
    case MsgTypes::BovespaAlertMsg:
    case MsgTypes::TmxAlertMsg:
    case MsgTypes::ArcaAlertMsg:
      // The five types share this case, and the cast leaves out a message that is not a
      // CAlert2Msg. The marks are renewed either way, because an alert can come with a change in
      // the short-sale state.
      if (auto* alert = dynamic_cast<CAlert2Msg*>(msg)) m_view->OnMarketAlert(*alert);
      ShowBorrowFlags();
      return;
    case MsgTypes::PositionMsg:
      if (auto* position = dynamic_cast<CPositionMsg*>(msg)) OnPositionMsg(*position);
      return;
    case MsgTypes::OrderIdMsg:
      // The open-orders bar that would take it holds no orders here.
      return;
    case MsgTypes::OrderUpdateMsg:
      // A leg of a multi-leg order is the whole order's business, not this book's.
      if (CSymbolTests::IsComplexOrderLeg(static_cast<const COrderUpdateItem*>(context))) return;
      OnOrderUpdate(*static_cast<COrderUpdateMsg*>(msg));
      return;
    case MsgTypes::TradeUpdateMsg: {
      const auto& trade = *static_cast<CTradeUpdateMsg*>(msg);
      if (trade.Sym != m_bookSymbol || trade.LogMsg.IsEmpty() || trade.SubType == 'C') return;
      SetStatusText(trade.LogMsg,
                    l1::TradeLineColor(trade.SubType, trade.Side, GetSysColor(COLOR_WINDOWTEXT)));
      return;
    }
    default:
      return;
  }
}

// Level 1 quotes only raise a flag, and the figures are read on the next fast tick. Level 2 quotes
// go straight into the book after passing the entitlement, the showLevel2 setting, the symbol or
// its twin, and the maker filter.
void CLevelTwoFrame::OnQuoteUpdate(const CQuoteMsg& quote) {
  if (!IsEntitled(quote.MarketCode)) return;
  if (quote.Level != 2) {
    m_quoteDirty = true;
    return;
  }
  if (!m_view->Settings().showLevel2) return;
  if (quote.Sym != m_bookSymbol && (m_altBookSymbol.IsEmpty() || quote.Sym != m_altBookSymbol)) {
    return;
  }
  // A quote without a maker name is given its exchange's name, looked up from the market letter.
  // If that yields nothing either, the quote is dropped, as a row needs a maker.
  CString maker = quote.TextS1;
  if (maker.IsEmpty() && quote.MarketLetter && HasGlobal()) {
    maker = StationCodeTexts().ExchangeCodeToName(quote.MarketLetter, 'E');
  }
  if (maker.IsEmpty() || !m_view->PassesMakerFilter(maker)) return;
  m_scratchQuote.FromQuoteItem(quote);
  if (m_scratchQuote.Maker.IsEmpty()) m_scratchQuote.Maker = maker;
  const CL2Book& book = m_view->Book();
  // With rounding on, bid and ask go through separate functions, so each side is scaled by its own
  // rule; otherwise both are converted the same way with four decimals.
  if (book.Options().roundBidAsk) {
    m_scratchQuote.BidPrice = book.ScaleBidPrice(quote.BidPrice);
    m_scratchQuote.AskPrice = book.ScaleAskPrice(quote.AskPrice);
  } else {
    m_scratchQuote.BidPrice = PriceToScaledInt(quote.BidPrice, 4);
    m_scratchQuote.AskPrice = PriceToScaledInt(quote.AskPrice, 4);
  }
  // One maker quote carries both sides, so it is applied to each grid.
  m_view->Book().ApplyBidQuote(m_scratchQuote, maker);
  m_view->Book().ApplyAskQuote(m_scratchQuote, maker);
}

void CLevelTwoFrame::OnBookUpdate(const CBookUpdateMsg& update) {
  if (m_bookSymbol.IsEmpty() || update.Symbol != m_bookSymbol) return;
  CL2Book& book = m_view->Book();
  m_scratchBook.FromBookItem(update, true);
  // The names are changed before the filter is asked, so a maker filter has to list "EAB" and
  // "EXB" to let these two books through.
  if (m_scratchBook.Maker == "ATB") {
    m_scratchBook.Maker = "EAB";
  } else if (m_scratchBook.Maker == "NOB") {
    m_scratchBook.Maker = "EXB";
  }
  // A Brazilian book lists its brokers whatever makers the filter names.
  const bool brazil = HasGlobal() && StationSymbols().IsBrazilSymbol(m_bookSymbol, false);
  if (!brazil && !m_view->PassesMakerFilter(m_scratchBook.Maker)) return;
  const bool market24 = update.Entitlement == kEcnMarket;
  // Everything that is not marked 'S' is taken as a bid.
  const bool ask = update.Side == 'S';
  // Display type 4 keeps its exact price even with rounding on, as its rows are placed by position
  // and not gathered by price level.
  if (book.Options().roundBidAsk && m_scratchBook.DisplayType != 4) {
    m_scratchBook.DisplayPrice =
        ask ? book.ScaleAskPrice(update.Price) : book.ScaleBidPrice(update.Price);
  } else {
    m_scratchBook.DisplayPrice = m_scratchBook.Price;
  }
  switch (m_scratchBook.DisplayType) {
    case 0:
      ask ? book.ApplyAskLevel(m_scratchBook, market24)
          : book.ApplyBidLevel(m_scratchBook, market24);
      return;
    case 1:
      ask ? book.ApplyAskParticipant(m_scratchBook, market24)
          : book.ApplyBidParticipant(m_scratchBook, market24);
      return;
    case 4:
      // A position update can change the number of rows. The apply call tells so by returning
      // true, and then the grids are rebuilt at once instead of waiting for the fast tick.
      if (ask ? book.ApplyAskPosition(m_scratchBook) : book.ApplyBidPosition(m_scratchBook)) {
        m_view->ReloadRows();
        m_view->RefreshBook();
      }
      return;
    default:
      return;
  }
}

void CLevelTwoFrame::OnTimer5s() {
  // Book replies remove crossed entries themselves, but single quote and book updates do not, so
  // this regular pass catches what they leave behind.
  if (m_view) m_view->RemoveCrossedEntries();
}

// Gathers the changes since the last tick into one refresh. Each flag is lowered before its work
// starts, so a change that arrives during the work raises it again and is picked up on the next
// tick.
void CLevelTwoFrame::OnFastTimer() {
  if (!m_view) return;
  // The symbol's short-sale state changes with the market's status, whatever message told it.
  ShowBorrowFlags();
  if (m_quoteDirty) {
    m_quoteDirty = false;
    m_view->UpdateQuoteFigures();
  }
  if (m_bookDirty) {
    m_bookDirty = false;
    m_view->RefreshBook();
  }
}

// IsWindowVisible also asks for every parent to be visible, so a bar counts as hidden while the
// frame itself is not shown. The other bars' tests work the same way.
bool CLevelTwoFrame::IsDepthBarShown() const {
  return m_depthBar && m_depthBar->GetSafeHwnd() && m_depthBar->IsWindowVisible();
}

bool CLevelTwoFrame::IsLevelOneBarShown() const {
  return m_levelOneBar && m_levelOneBar->GetSafeHwnd() && m_levelOneBar->IsWindowVisible();
}

// When the bar is already in the wanted state nothing happens and the setting is not written.
// Otherwise the view's setting follows the bar, so the two agree when the settings are saved.
void CLevelTwoFrame::ShowLevelOneBar(bool show) {
  if (!m_levelOneBar || !m_levelOneBar->GetSafeHwnd() || IsLevelOneBarShown() == show) return;
  ShowControlBar(m_levelOneBar.get(), show ? TRUE : FALSE, FALSE);
  if (m_view) m_view->Settings().showLevelOne = show;
  RecalcLayout();
}

bool CLevelTwoFrame::IsExQuoteBarShown() const {
  return m_exQuoteBar && m_exQuoteBar->GetSafeHwnd() && m_exQuoteBar->IsWindowVisible();
}

void CLevelTwoFrame::ShowExQuoteBar(bool show) {
  if (!m_exQuoteBar || !m_exQuoteBar->GetSafeHwnd() || IsExQuoteBarShown() == show) return;
  ShowControlBar(m_exQuoteBar.get(), show ? TRUE : FALSE, FALSE);
  if (m_view) m_view->Settings().showExQuote = show;
  RecalcLayout();
}

bool CLevelTwoFrame::IsOpenOrdersBarShown() const {
  return m_openOrdersBar && m_openOrdersBar->GetSafeHwnd() && m_openOrdersBar->IsWindowVisible();
}

void CLevelTwoFrame::ShowOpenOrdersBar(bool show) {
  if (!m_openOrdersBar || !m_openOrdersBar->GetSafeHwnd() || IsOpenOrdersBarShown() == show) {
    return;
  }
  ShowControlBar(m_openOrdersBar.get(), show ? TRUE : FALSE, FALSE);
  if (m_view) m_view->Settings().showOpenOrders = show;
  RecalcLayout();
}

void CLevelTwoFrame::OnUpdateContextItem(CCmdUI* ui) {
  ui->Enable(m_view && m_view->IsContextCommandEnabled(ui->m_nID) ? TRUE : FALSE);
}

void CLevelTwoFrame::OnUpdateOpenOrderItem(CCmdUI* ui) {
  ui->Enable(m_openOrdersBar && m_openOrdersBar->HasTopRow() ? TRUE : FALSE);
}

bool CLevelTwoFrame::IsStatusBarShown() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() && m_statusBar->IsWindowVisible();
}

void CLevelTwoFrame::ShowStatusBar(bool show) {
  // Unlike the other bars, the status bar has no entry in the view's settings; WriteControlBars
  // reads its state from the window.
  if (!m_statusBar || !m_statusBar->GetSafeHwnd()) return;
  ShowControlBar(m_statusBar.get(), show ? TRUE : FALSE, FALSE);
  RecalcLayout();
}

void CLevelTwoFrame::WriteControlBars(const CString& file) {
  CString bars;
  // The flags stand for the title, the menu, a fixed 0 and the status bar, in this order: a window
  // with a title and a status bar but no menu writes "1,0,0,1".
  bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0,
              IsStatusBarShown() ? 1 : 0);
  CSettingsSection(file, GetSection()).SetText("ControlBars", bars);
}

void CLevelTwoFrame::EnableBarToolTips(bool on) {
  CWnd* bars[] = {m_levelOneBar.get(), m_orderBar.get(), m_openOrdersBar.get(),
                  m_exQuoteBar.get(),  m_depthBar.get(), m_statusBar.get()};
  for (CWnd* bar : bars) {
    if (bar && bar->GetSafeHwnd()) bar->EnableToolTips(on ? TRUE : FALSE);
  }
}

// Bars are checked by what is on the screen, and the headers, scroll bar and tool tips by the
// view's settings. An id without a case is shown unchecked.
void CLevelTwoFrame::OnUpdateViewItem(CCmdUI* ui) {
  bool checked = false;
  switch (ui->m_nID) {
    case kCmdLevelOneBar:
      checked = IsLevelOneBarShown();
      break;
    case kCmdStatusBar:
      checked = IsStatusBarShown();
      break;
    case kCmdDepthBar:
      checked = IsDepthBarShown();
      break;
    case kCmdDeskBar:
      checked = IsDeskMode();
      break;
    case kCmdOrderBar:
      checked = IsOrderBarShown();
      break;
    case kCmdExQuoteBar:
      checked = IsExQuoteBarShown();
      break;
    case kCmdOpenOrdersBar:
      checked = IsOpenOrdersBarShown();
      break;
    case kCmdThirdRow:
      // The third row is the order-entry bar's: offered only while that bar shows.
      ui->Enable(IsOrderBarShown() ? TRUE : FALSE);
      checked = m_orderBar && m_orderBar->IsThirdRowShown();
      break;
    case CLevelTwoView::kCmdHeaders:
      checked = m_view && m_view->Settings().showHeader;
      break;
    case CLevelTwoView::kCmdScrollBar:
      checked = m_view && m_view->Settings().showScroll;
      break;
    case CLevelTwoView::kCmdToolTips:
      checked = m_view && m_view->Settings().toolTips;
      break;
    default:
      break;
  }
  ui->SetCheck(checked ? 1 : 0);
}

void CLevelTwoFrame::ShowDepthBar(bool show) {
  if (!m_depthBar || !m_depthBar->GetSafeHwnd()) return;
  ShowControlBar(m_depthBar.get(), show ? TRUE : FALSE, FALSE);
  if (m_view) m_view->Settings().showDepthBar = show;
  RecalcLayout();
}

// --- Events --------------------------------------------------------------------------------------

void CLevelTwoFrame::OnDestinationsChanged() {
  // The list is refilled first, because the defaults applied at the end choose from it. A desk
  // order in the ticket is left as it is.
  if (m_orderBar) m_orderBar->FillDestinations();
  if (!m_view) return;
  // Makers that became destinations, or stopped being ones, are marked afresh.
  m_view->Book().RefreshDestinationFlags();
  m_bookDirty = true;
  // The symbol's ticket afresh, from its default destination.
  if (m_orderBar && !m_view->GetSymbol().IsEmpty() && !GetCurrentDeskOrder()) {
    m_orderBar->ClearTicket(false);
    m_view->ApplyBarDefaults();
  }
}

void CLevelTwoFrame::OnAccountsLoaded() {
  if (m_orderBar) m_orderBar->FillAccounts();
}

void CLevelTwoFrame::OnEcnListChanged(const std::vector<CString>& list) {
  if (!m_view) return;
  // Only the filter this window uses is read again, and its book asked for afresh.
  if (std::find(list.begin(), list.end(), m_view->Settings().filter) == list.end()) return;
  // The filter is read before the book is asked for, since the updates are tested against it as
  // they arrive.
  m_view->LoadMakerFilter();
  Subscribe(m_view->GetSymbol(), true, true, true);
}

void CLevelTwoFrame::OnBrokerCodesChanged() {
  if (m_view) m_view->RefreshMakerTexts();
}

void CLevelTwoFrame::SaveInstance(int number) {
  // The section is set first, so that everything saved after it lands under the given number.
  SetInstanceSection("LevelTwo", number);
  SaveSettings();
}

void CLevelTwoFrame::SaveSettings() {
  if (!m_view) return;
  m_view->SaveSettings();
  SaveHkButtons();
  // A minimised or maximised window keeps the place it had before.
  if (GetSafeHwnd() && !IsIconic() && !IsZoomed()) SaveWindowPos();
}

// Writes left, top, right and bottom to the file and section that PreCreateWindow reads: a 640 by
// 460 window at 100, 50 is stored as "100 50 740 510". Callers must not call it for a minimised or
// maximised window, whose rectangle is not its normal place.
void CLevelTwoFrame::SaveWindowPos() {
  if (!GetSafeHwnd()) return;
  CRect rect;
  GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  const CString file = SL2Settings::FileOf(GetSection(), LayoutFile());
  const CSettingsSection stored(file, GetSection());
  stored.SetText("WindowPos", pos);
  stored.SetText("WindowPosSaved", "1");
}

void CLevelTwoFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Saved before the base class carries out the command, because afterwards the window no longer
  // has its normal rectangle.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

void CLevelTwoFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) return;
  if (CWnd* box = m_levelOneBar ? m_levelOneBar->GetDlgItem(CL2LevelOneBar::kSymbolId) : nullptr) {
    box->SetFocus();
  }
  // In link mode, activating a window is how it joins the group: it takes the current group number
  // and then the linked symbol. A symbol containing ".O" is replaced by the link's text when there
  // is one, much as OnLinkSymbol does.
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  if (!main || !main->IsLinkMode() || !m_view) return;
  SetLinkGroup(StationWindows().GetLinkGroup());
  const CString& link = main->GetLinkSymbol();
  const CString symbol =
      link.Find(".O") >= 0 && !main->GetLinkText().IsEmpty() ? main->GetLinkText() : link;
  if (symbol.IsEmpty()) return;
  if (m_levelOneBar) m_levelOneBar->SetSymbolText(symbol);
  m_view->LoadSymbol(symbol, false, false);
}

// --- Commands and keys ---------------------------------------------------------------------------

namespace {
// The side a side button of the order-entry bar sends.
char SideOfButton(UINT id) {
  // Returns 0 for any other control, which lets SendFromSideButton tell a side button from the
  // other controls of the bar.
  switch (id) {
    case COrderEntryDlgBar::kBuyId:
      return 'B';
    case COrderEntryDlgBar::kSellId:
      return 'S';
    case COrderEntryDlgBar::kShortId:
      return 'T';
    case COrderEntryDlgBar::kCoverId:
      return 'C';
    case COrderEntryDlgBar::kExemptId:
      return 'E';
    default:
      return 0;
  }
}
}  // namespace

void CLevelTwoFrame::OnSideButton(UINT id) {
  if (!m_view || (HasGlobal() && StationSettings().LevelTwo.DisableButtons)) return;
  if (const char side = SideOfButton(id)) m_view->SendBarOrder(side);
}

// Makes Enter on a focused side button send the order. Bit 30 of lParam is set when the key was
// already down, so holding Enter sends one order and not one for each repeat.
bool CLevelTwoFrame::SendFromSideButton(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN || (msg.lParam & (1 << 30)) != 0 ||
      !m_view || !m_orderBar || !m_orderBar->GetSafeHwnd() ||
      !::IsChild(m_orderBar->GetSafeHwnd(), msg.hwnd)) {
    return false;
  }
  const char side = SideOfButton(static_cast<UINT>(::GetDlgCtrlID(msg.hwnd)));
  if (!side) return false;
  // The side is selected before the order goes, so the ticket shows the side that is being sent.
  m_orderBar->SelectSide(side);
  m_view->SendBarOrder(side);
  return true;
}

void CLevelTwoFrame::OnPositionButton() {
  if (m_orderBar) m_orderBar->ApplyPositionSize(m_position);
}

void CLevelTwoFrame::OnCancelLast() {
  if (!m_view || !HasGlobal() || m_orderSymbol.IsEmpty()) return;
  StationCache().CancelNewestOrder(m_orderSymbol, 'E', this, StationSettings().LevelTwo.CxlSeqLifo);
}

void CLevelTwoFrame::OnBidClicked() {
  if (m_orderBar) m_orderBar->FillFromBid();
}

void CLevelTwoFrame::OnAskClicked() {
  if (m_orderBar) m_orderBar->FillFromAsk();
}

void CLevelTwoFrame::OnLastClicked() {
  if (m_orderBar) m_orderBar->FillFromLast();
}

void CLevelTwoFrame::OnUpdateCancelLast(CCmdUI* ui) {
  // Only an unrestricted station may cancel its last order from the window.
  ui->Enable(HasGlobal() && !StationSession().IsRestrictedStation());
}

// The dialog works on the view's own settings, and the filter is loaded and the book asked for
// again after Cancel as well as after OK. Picking a filter also switches filtering on through
// selectEcns.
void CLevelTwoFrame::ChooseMakerFilter() {
  if (!m_view || !HasGlobal()) return;
  SL2Settings& settings = m_view->Settings();
  CMakerFiltersDlg dialog(settings, this);
  // The window can be closed while the dialog is up, so nothing of this object is used after
  // DoModal until the guard has been asked.
  CWndGuard guard(this);
  const bool picked = StationWindows().DoModal(&dialog, false) == IDOK;
  if (!guard.IsAlive()) return;
  if (picked) {
    settings.filter = dialog.picked;
    settings.selectEcns = true;
  }
  m_view->LoadMakerFilter();
  Subscribe(m_view->GetSymbol(), true, true, true);
}

void CLevelTwoFrame::EditSpecialMakers() {
  if (!m_view || !HasGlobal()) return;
  CL2SymMakersDlg dialog(m_view->Settings(), this);
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, false) != IDOK || !guard.IsAlive()) return;
  // The rows carry a special-maker flag of their own, so the flags are renewed before the book is
  // drawn again.
  m_view->Book().RefreshSymbolMakerFlags();
  m_bookDirty = true;
  m_view->RefreshBook();
}

bool CLevelTwoFrame::IsOrderBarShown() const {
  return m_orderBar && m_orderBar->GetSafeHwnd() && m_orderBar->IsWindowVisible();
}

void CLevelTwoFrame::ShowOrderBar(bool show) {
  if (!m_orderBar) return;
  ShowControlBar(m_orderBar.get(), show ? TRUE : FALSE, FALSE);
  // The third row is set again at each showing, because ShowThirdRow refuses changes while the bar
  // is hidden.
  if (show && m_view) m_orderBar->SetThirdRow(m_view->Settings().thirdRow);
  if (m_view) m_view->Settings().showOrderEntry = show;
  RecalcLayout();
}

void CLevelTwoFrame::ShowThirdRow(bool show) {
  if (!m_orderBar || !IsOrderBarShown()) return;
  m_orderBar->SetThirdRow(show);
  if (m_view) m_view->Settings().thirdRow = show;
}

void CLevelTwoFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                  double, int) {
  // Group 0 means the window is not linked, so it follows no one, not even another unlinked window
  // that reports the same 0.
  if (!m_view || group <= 0 || group != GetLinkGroup()) return;
  const CString chosen = symbol.Find(".O") >= 0 ? second : symbol;
  if (m_levelOneBar) m_levelOneBar->SetSymbolText(chosen);
  // A trader about to type over the box finds the linked symbol selected.
  CWnd* focus = CWnd::GetFocus();
  if (m_levelOneBar && focus && m_levelOneBar->SymbolBox().Holds(focus->GetSafeHwnd())) {
    m_levelOneBar->SymbolBox().SetEditSel(0, -1);
  }
  m_view->LoadSymbol(chosen, false, false);
}

void CLevelTwoFrame::OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                                         const CString& symbol) {
  if (!IsOrderTarget() || !m_view) return;
  BringToFront();
  // Remembered so that the focus-window key can go back to the sender.
  m_senderId = sourceFrame ? sourceFrame->GetWireId()
               : source    ? static_cast<long>(source->ThreadId)
                           : 0;
  if (!symbol.IsEmpty() && m_levelOneBar) m_levelOneBar->SetSymbolText(symbol);
  // With AutoEnable on and quick order entry off, the mode is switched on in place of the plain
  // symbol load. The box already holds the new symbol by then.
  if (HasGlobal() && StationSettings().QuickOE.AutoEnable && !m_view->Settings().quickOeMode) {
    m_view->ToggleQuickOeMode();
  } else if (!symbol.IsEmpty()) {
    m_view->LoadSymbol(symbol, false, true);
  }
}

void CLevelTwoFrame::RefreshView() {
  if (m_view && !m_view->GetSymbol().IsEmpty()) Subscribe(m_view->GetSymbol(), true, true, false);
}

void CLevelTwoFrame::OnSettingsChanged(const SSettingsChange& change) {
  if (!m_view) return;
  // The settings are loaded first, because the tab order, the ticket's lists and the subscription
  // below are all built from them. With no symbol subscribed, the Subscribe call returns without
  // sending.
  m_view->LoadSettings(false, change.pushedDefaults);
  m_view->ApplyTabOrder();
  m_view->ClearMark();
  m_view->ForgetLastFill();
  if (m_orderBar) {
    m_orderBar->FillDestinations();
    m_orderBar->FillPriceTypes();
    m_orderBar->FillTimesInForce();
  }
  if (m_levelOneBar && HasGlobal()) {
    m_levelOneBar->AlignVolume(StationSettings().LevelTwo.LeftAlignVol);
  }
  Subscribe(m_bookSymbol, true, true, true);
  m_view->RefreshBook();
  // Several stations at once: the caption takes this one's colours again.
  if (HasGlobal() && StationCmdLine().Multi && (GetStyle() & WS_CAPTION)) {
    ShowInstanceCaption();
  }
}

// Clears in one of two ways, chosen by ClearAction: 0 empties the window of its symbol and book,
// and any other value keeps the symbol and resets its ticket. The mark and the last fill go in
// both cases, and the symbol box ends up with the focus.
void CLevelTwoFrame::OnClearTicket() {
  if (!m_view || !m_orderBar || !m_levelOneBar) return;
  m_view->ClearMark();
  m_view->ForgetLastFill();
  if (HasGlobal() && StationSettings().LevelTwo.ClearAction == 0) {
    // The window lets go of its symbol.
    m_levelOneBar->SetSymbolText("");
    m_view->LoadSymbol("", true);
    m_view->ClearBook();
    MarkBookDirty();
  } else {
    // The symbol's ticket afresh: its account, destination and defaults.
    m_orderBar->ClearTicket(true);
    m_view->ApplyBarDefaults();
  }
  if (CWnd* box = m_levelOneBar->GetDlgItem(CL2LevelOneBar::kSymbolId)) box->SetFocus();
}

void CLevelTwoFrame::OnSymbolChosen() {
  if (!m_view || !m_levelOneBar) return;
  // The symbol chosen from the box's list of the symbols shown.
  CL2SymbolBox& box = m_levelOneBar->SymbolBox();
  const int chosen = box.GetCurSel();
  if (chosen < 0) return;
  CString symbol;
  // Read from the list and not from the edit part, which may still hold the old text when
  // CBN_SELENDOK arrives.
  box.GetLBText(chosen, symbol);
  m_levelOneBar->SetSymbolText(symbol);
  m_view->LoadSymbol(symbol, false);
}

// Leaving the box applies a symbol typed but not entered, and forgets the field that was waiting
// to get the focus back. Destroying the window also takes the focus from the box, and then no
// symbol must be loaded.
void CLevelTwoFrame::OnSymbolBoxLeft() {
  m_returnFocus = nullptr;
  if (m_view && !m_destroying) m_view->ApplySymbolText("");
}

BOOL CLevelTwoFrame::DestroyWindow() {
  // Raised before the base class starts destroying the child windows, so that OnSymbolBoxLeft sees
  // it in time.
  m_destroying = true;
  return CBaseFrame::DestroyWindow();
}

void CLevelTwoFrame::ApplySymbolEntry() {
  if (!m_view || !m_levelOneBar) return;
  m_view->LoadSymbol(m_levelOneBar->GetSymbolText(), false);
}

// True only while the box shows exactly the symbol that is loaded; a symbol typed but not yet
// entered makes it false.
bool CLevelTwoFrame::IsValidSymbolEntry() {
  return m_view && m_levelOneBar && !m_view->GetSymbol().IsEmpty() &&
         m_levelOneBar->GetSymbolText() == m_view->GetSymbol();
}

// Tells whether the price can be stepped, meaning that it does not start with a letter. A text
// such as "MKT" is replaced by the side's price where priceDef is on and buttonHilite is 3, and
// the result is then tested again. An empty price passes.
bool CLevelTwoFrame::PreparePriceStep() {
  if (!m_view || !m_orderBar) return false;
  const auto startsWithLetter = [this] {
    CString text = m_orderBar->GetText(COrderEntryDlgBar::kPriceId);
    // The cast below matters: isalpha is undefined for a negative char, which a character above
    // 127 can be.
    text.Trim();
    return !text.IsEmpty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
  };
  if (!startsWithLetter()) return true;
  const SL2Settings& settings = m_view->Settings();
  if (!settings.priceDef || settings.buttonHilite != 3) return false;
  m_orderBar->RefreshSidePrice();
  return !startsWithLetter();
}

// Handles the window's own toggles first, then offers the id to the view, then to the hot keys,
// and last to the base class, which reaches the message map. A new command must not reuse an id
// that an earlier step takes.
BOOL CLevelTwoFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  if (id == kCmdDepthBar) {
    ShowDepthBar(!IsDepthBarShown());
    return TRUE;
  }
  if (id == kCmdOrderBar) {
    ShowOrderBar(!IsOrderBarShown());
    return TRUE;
  }
  if (id == kCmdMakerFilters) {
    ChooseMakerFilter();
    return TRUE;
  }
  if (id == kCmdSpecialMakers) {
    EditSpecialMakers();
    return TRUE;
  }
  if (id == kCmdThirdRow) {
    if (m_orderBar) ShowThirdRow(!m_orderBar->IsThirdRowShown());
    return TRUE;
  }
  if (id == kCmdReserveOrder && lParam == 0 && m_view) {
    m_view->OpenReserveOrderDialog();
    return TRUE;
  }
  if (id == kCmdToggleMenu) {
    ToggleMenuBar(kTemplate);
    return TRUE;
  }
  if (id == kCmdLinkMode) {
    StartLinkMode(GetDisplaySymbol());
    return TRUE;
  }
  if (id == kCmdLevelOneBar) {
    ShowLevelOneBar(!IsLevelOneBarShown());
    return TRUE;
  }
  if (id == kCmdStatusBar) {
    ShowStatusBar(!IsStatusBarShown());
    return TRUE;
  }
  if (id == kCmdExQuoteBar) {
    ShowExQuoteBar(!IsExQuoteBarShown());
    return TRUE;
  }
  if (id == kCmdOpenOrdersBar) {
    ShowOpenOrdersBar(!IsOpenOrdersBarShown());
    return TRUE;
  }
  if (id == kCmdDeskBar) {
    SetDeskMode(!IsDeskMode());
    return TRUE;
  }
  // An lParam of 0 means a menu or accelerator command. Notifications from controls carry the
  // control's handle there and must not be taken for a command that happens to share their id.
  if (m_view && lParam == 0 && m_view->OnViewCommand(id)) return TRUE;
  if (m_view && HasGlobal() && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    if (keys.IsHotKeyCommand(id)) {
      m_view->OnHotKeyCommand(id, false);
      return TRUE;
    }
    if (keys.IsAltHotKeyCommand(id)) {
      // The view expects the plain hot key's id, so the offset is taken off and the flag tells it
      // that the alternative key was used.
      m_view->OnHotKeyCommand(static_cast<WORD>(id - CHotKeyTable::kAltOffset), true);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

// Returns true only after the cancel was run. An action that is no symbol cancel, a window without
// a symbol or a refused confirmation gives false.
bool CLevelTwoFrame::CancelSymbolOrders(int action) {
  const hotkeys::SSymbolCancel* cancel = hotkeys::FindSymbolCancel(action);
  if (!cancel || !HasGlobal() || m_bookSymbol.IsEmpty()) return false;
  if (!hotkeys::ConfirmSymbolCancel(StationSettings(), *cancel, m_bookSymbol, this)) return false;
  hotkeys::RunSymbolCancel(StationCache(), *cancel, m_bookSymbol, 'E');
  return true;
}

void CLevelTwoFrame::OnQuoteStatus(const CString& quoteId, bool up) {
  m_bookDirty = true;
  // Rows from a feed that went down would stand still and look current, so they are removed. When
  // the feed comes up, only a redraw is asked for.
  if (!up && m_view) m_view->Book().RemoveBookRows(quoteId);
}

BOOL CLevelTwoFrame::PreTranslateMessage(MSG* msg) {
  const bool keyDown = msg->message == WM_KEYDOWN;
  // The order of these tests is their priority. In quick order entry TranslateQuickKey takes every
  // key, so only hot keys get past it. The transmit key is tested before the side buttons and the
  // symbol box, so where Enter transmits, it does so before those give it another meaning.
  if (TranslateHotKey(msg)) return TRUE;
  if (TranslateQuickKey(*msg)) return TRUE;
  if (TranslateTabKey(*msg)) return TRUE;
  if (TranslateWindowSwitchKey(*msg)) return TRUE;
  if (TranslateFieldKey(*msg)) return TRUE;
  const bool fromBox = m_levelOneBar && m_levelOneBar->SymbolBox().Holds(msg->hwnd);
  if (TranslateTransmitKey(*msg, fromBox)) return TRUE;
  if (SendFromSideButton(*msg)) return TRUE;
  // Enter in the symbol box closes its list and loads the typed (or chosen) symbol.
  if (keyDown && msg->wParam == VK_RETURN && fromBox) {
    CL2SymbolBox& box = m_levelOneBar->SymbolBox();
    if (box.GetDroppedState()) box.ShowDropDown(FALSE);
    // ReturnFocusAfterSymbol loads the symbol itself when it has a field to go back to, so the
    // entry is applied here only when it did not.
    if (!ReturnFocusAfterSymbol()) ApplySymbolEntry();
    return TRUE;
  }
  // The hot keys were offered above, before the window keys.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

bool CLevelTwoFrame::TranslateWindowSwitchKey(const MSG& msg) {
  // The leading :: picks the free function; without it the method's own name would hide that
  // function.
  return ::TranslateWindowSwitchKey(msg, *this);
}

bool CLevelTwoFrame::TranslateTransmitKey(const MSG& msg, bool fromSymbolBox) {
  const bool repeat = (msg.lParam & (1 << 30)) != 0;
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN || repeat) return false;
  if (!m_view || !HasGlobal() || m_view->Settings().buttonHilite != 3) return false;
  const MiscKeys& misc = StationSettings().Misc;
  // The transmit key obeys its own setting alone, and the Alt form always transmits. Plain Enter
  // transmits with EnterXmit on, but if EnterXmitSymbol is on too, Enter in the symbol box does
  // not transmit and goes on to load the symbol.
  const bool transmit =
      IsTransmitKey(&msg)
          ? misc.TransmitKey
          : IsAltTransmitKey(&msg) || (misc.EnterXmit && (!misc.EnterXmitSymbol || !fromSymbolBox));
  if (!transmit) return false;
  TransmitOrder();
  return true;
}

// The symbol box and the ticket are on different bars, so plain dialog tabbing would not cross
// between them. This handles the two crossings, from the box into the ticket and from the ticket's
// last stop to the box. Other Tab presses return false and move on as usual, and Ctrl+Tab is left
// alone.
bool CLevelTwoFrame::TranslateTabKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || IsKeyDown(VK_CONTROL)) return false;
  if (!m_view || !m_orderBar || !m_levelOneBar) return false;
  const SL2TabPlan& plan = m_view->TabPlan();
  const bool back = IsKeyDown(VK_SHIFT);
  CWnd* box = m_levelOneBar->GetDlgItem(SL2TabPlan::kSymbolBox);
  // A compound control (a combo with its edit) counts as one stop.
  const auto holds = [&msg](const CWnd* control) {
    return control && control->GetSafeHwnd() &&
           (msg.hwnd == control->GetSafeHwnd() || ::IsChild(control->GetSafeHwnd(), msg.hwnd));
  };
  const auto usable = [](const CWnd* control) {
    return control && control->IsWindowEnabled() && (control->GetStyle() & WS_VISIBLE) != 0;
  };
  if (holds(box)) {
    CWnd* target = m_orderBar->GetDlgItem(back ? plan.beforeSymbol : plan.afterSymbol);
    if (!usable(target)) return false;
    target->SetFocus();
    return true;
  }
  // The stop at the end of the cycle in this direction: a disabled or hidden one gives way to
  // the next usable stop before it.
  CWnd* edge = nullptr;
  const auto& controls = plan.controls;
  for (std::size_t i = 0; i < controls.size() && !edge; ++i) {
    // Tab searches from the end of the plan and Shift+Tab from its start. With five controls Tab
    // tries index 4 first, and if that one is disabled, index 3 becomes the edge from which the
    // focus returns to the symbol box.
    const auto& [id, stop] = controls[back ? i : controls.size() - 1 - i];
    CWnd* control = m_orderBar->GetDlgItem(id);
    if (stop && usable(control)) edge = control;
  }
  // With no usable stop the edge is null, holds gives false and the key is left to the usual
  // handling.
  if (!box || !holds(edge)) return false;
  box->SetFocus();
  return true;
}

bool CLevelTwoFrame::TranslateQuickKey(const MSG& msg) {
  if (!m_view || !m_orderBar || !HasGlobal() || !m_view->Settings().quickOeMode) return false;
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // In quick order entry every key is the ticket's: a side letter, or the quantity field's keys.
  if (msg.wParam == 'B' || msg.wParam == 'S' || msg.wParam == 'T') {
    // Letter keys arrive as their capital letter's code, with or without Shift, and that code is
    // also the side: 'T' is the short side, as in SideOfButton.
    m_orderBar->SelectSide(static_cast<char>(msg.wParam));
    return true;
  }
  StationWindows().HandleQtyFieldKey(
      msg, &m_orderBar->QuantityField(), &m_orderBar->PriceField(), this,
      static_cast<CComboBox*>(m_orderBar->GetDlgItem(COrderEntryDlgBar::kDestinationId)), nullptr,
      m_position, static_cast<CComboBox*>(m_orderBar->GetDlgItem(COrderEntryDlgBar::kShowQtyId)));
  // Returned whether or not the key meant anything to the quantity field, so that no key reaches
  // the normal controls in this mode.
  return true;
}

bool CLevelTwoFrame::TranslateFieldKey(const MSG& msg) {
  if (!m_orderBar || !m_levelOneBar) return false;
  SOrderFieldKeys fields;
  fields.quantity = &m_orderBar->QuantityField();
  fields.price = &m_orderBar->PriceBox();
  fields.priceEdit = &m_orderBar->PriceField();
  if (CWnd* show = m_orderBar->GetDlgItem(COrderEntryDlgBar::kShowQtyId))
    fields.showQuantity = show;
  CL2SymbolBox* box = &m_levelOneBar->SymbolBox();
  // Moves a letter typed in another field to the symbol box. The caret is put behind it, because a
  // selected letter would be overwritten by the next one typed.
  fields.typeSymbol = [box](const CString& letter) {
    if (!box->GetSafeHwnd()) return;
    box->SetFocus();
    box->SetWindowText(letter);
    box->SetEditSel(1, 1);
  };
  // The address of m_returnFocus goes along so that the field the trader came from can be
  // remembered there; ReturnFocusAfterSymbol uses it after Enter.
  return TranslateOrderFieldKey(msg, fields, &m_returnFocus);
}

bool CLevelTwoFrame::ReturnFocusAfterSymbol() {
  // Taken out of the member before the focus moves, because moving it away from the symbol box
  // runs OnSymbolBoxLeft, which clears m_returnFocus.
  CWnd* field = std::exchange(m_returnFocus, nullptr);
  if (!field || !field->GetSafeHwnd()) return false;
  ApplySymbolEntry();
  field->SetFocus();
  // Selects the whole text, so that typing replaces the old value.
  field->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

// Sends at once when the box names the symbol already shown, either as the view has it or as the
// display symbol. An empty box brings a warning, and a different symbol is loaded first.
void CLevelTwoFrame::TransmitOrder() {
  if (!m_view || !m_levelOneBar || !m_orderBar) return;
  const CString typed = m_levelOneBar->GetSymbolText();
  if (typed.IsEmpty()) {
    CWndGuard guard(this);
    XMessageBox(GetSafeHwnd(), LoadResText(kLevelTwoFrameNoSymbol),
                LoadResText(kLevelTwoFrameCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (!guard.IsAlive()) return;
    if (CWnd* box = m_levelOneBar->GetDlgItem(CL2LevelOneBar::kSymbolId)) box->SetFocus();
    return;
  }
  const char side = m_orderBar->GetSelectedSide();
  if (typed == m_view->GetSymbol() || typed == GetDisplaySymbol()) {
    if (side) m_view->SendBarOrder(side);
    return;
  }
  // A new symbol first: its quote reply sends the order.
  m_sendAfterLoad = true;
  m_view->LoadSymbol(typed, false);
}

// --- Book modes ----------------------------------------------------------------------------------

namespace {
// The first command stands for mode 2; mode 1 has no command.
int BookModeOfCommand(UINT id) {
  // The command after the first gives 1 + 2 = 3, the mode whose title GetBookModeText finds third
  // in its table.
  return static_cast<int>(id - CLevelTwoFrame::kCmdBookModeFirst) + 2;
}
}  // namespace

void CLevelTwoFrame::OnBookMode(UINT id) { SetBookMode(BookModeOfCommand(id), true); }

void CLevelTwoFrame::OnUpdateBookMode(CCmdUI* ui) {
  // Offered to no one: the menu only shows which mode the window is in.
  ui->Enable(FALSE);
  ui->SetCheck(BookModeOfCommand(ui->m_nID) == m_bookMode ? 1 : 0);
}

void CLevelTwoFrame::OnStartupComplete() {
  // Windows restored before the accounts and positions were in take the ticket's position now.
  if (!m_view || !m_levelOneBar || !m_orderBar || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(m_levelOneBar->GetSymbolText().Trim(), root, shareClass);
  // Emptied so that SetOrderSymbolAccount sees a change even when the symbol and account are the
  // same as before, and so reads the position and asks for the borrow flags again.
  m_orderSymbol.Empty();
  SetOrderSymbolAccount(root, m_orderBar->GetText(COrderEntryDlgBar::kAccountId));
}

void CLevelTwoFrame::OnUpdateFrameCommand(CCmdUI* ui) { ui->Enable(m_view != nullptr); }

BOOL CLevelTwoFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // While the link cursor is showing, the base class must not run, as it would set the normal
  // cursor over it.
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CLevelTwoFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The base class fills in its own limits first, so the minimum set below is the one that stays.
  CBaseFrame::OnGetMinMaxInfo(info);
  // Room for the symbol box and a few rows of each grid, however small the trader drags it.
  info->ptMinTrackSize = CPoint(kMinWidth, kMinHeight);
}

void CLevelTwoFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // The status bar hands its double clicks on: one on the mail mark opens the mail.
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}
