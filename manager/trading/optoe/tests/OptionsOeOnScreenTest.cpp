// The options order entry as a trader works it on screen, against the test servers: opened from
// the main window's menu, an underlying typed in, an expiry, a strike and a right picked from
// their lists, both quotes, the greeks and the book by exchange filled; a stream of quotes
// repainting once a tick; a typed option bringing its underlying along; a saved window coming
// back on its option.

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/OrvButton.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/ListExchInfo.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/optoe/OoeGreekBarDlg.h"
#include "manager/trading/optoe/OoeHistoryDlg.h"
#include "manager/trading/optoe/OoeSettingsPages.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeStatusBar.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/settings/OptionsOePg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/Static.h"
#include "utility/OrderText.h"

namespace {

namespace si = screen_input;

constexpr UINT kCmdOpenOptionsOe = 33169;
constexpr int kOptionsRight = 1 << 20;
// The ladders' columns as a new window lays them out: the hidden button column, then maker,
// price and size.
constexpr int kMakerCol = 1;
constexpr int kPriceCol = 2;
constexpr int kSizeCol = 3;

class OptionsOeOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    for (CBaseFrame* frame : m_global->GetFrameList()) {
      if (dynamic_cast<COptionsOeFrame*>(frame)) frame->DestroyWindow();
    }
    SessionOnScreen::TearDown();
  }

  // Logged in as a station with the options right, the main window on screen.
  bool LogIn() {
    UseQuoteServer().ServeOptions(true);
    COrderServer::SBook book = COrderServer::DemoBook();
    // The exchange the desk sends its option orders to.
    book.destinations.push_back(OptionsExchange("CBOE"));
    for (const CPropDestItem& extra : m_extraDests) book.destinations.push_back(extra);
    // The first account may write (sell) options it does not hold.
    book.accounts.front().Flags2 |= 0x40 | m_firstAccountFlags2;
    UseOrderServer().SetBook(book);
    m_orderServer->SetStationFeatures(kOptionsRight | m_stationFeatures);
    GiveCredentials();
    m_main = MakeMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return false;
    m_main->StartSession();
    if (!WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); })) return false;
    m_main->ShowWindow(SW_SHOW);
    m_global->Settings.General.Precision = 2;
    // The order types, times in force and price words a first run offers.
    m_global->Settings.LoadPriceTypes();
    return true;
  }

  // The window the main window's menu opened, on screen.
  COptionsOeFrame* OpenFromMenu() {
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenOptionsOe)) {
      ADD_FAILURE() << "no menu of the main window opens the options order entry";
      return nullptr;
    }
    auto* frame = dynamic_cast<COptionsOeFrame*>(m_global->FindFrameOfKind(COptionsOeFrame::kKind));
    if (!frame) {
      ADD_FAILURE() << "the command opened no options order entry";
      return nullptr;
    }
    frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 40, 320, 440, 420, SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return frame;
  }

  // A second options window, empty, on screen beside the first.
  COptionsOeFrame* OpenSecondWindow(const COptionsOeFrame& first) {
    if (!m_global->OpenWindowOfKind(COptionsOeFrame::kKind)) return nullptr;
    COptionsOeFrame* other = nullptr;
    for (CBaseFrame* f : m_global->GetFrameList()) {
      if (auto* oe = dynamic_cast<COptionsOeFrame*>(f); oe && oe != &first) other = oe;
    }
    if (!other) return nullptr;
    other->SetWindowPos(static_cast<const CWnd*>(nullptr), 500, 320, 440, 420, SWP_NOZORDER);
    other->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return other;
  }

  // An options exchange the order server offers under its own name.
  static CPropDestItem OptionsExchange(const char* name) {
    CPropDestItem exchange;
    exchange.Dest = name;
    exchange.Instrument = 'O';
    exchange.RealDest = name;
    exchange.DestType = "EXCH";
    return exchange;
  }

  // The options destination of every listing exchange.
  void UseListingDest(const char* dest) {
    auto listing = std::make_unique<CListExchInfo>();
    listing->ListExch = "*";
    listing->Instrument = 'O';
    listing->Dest = dest;
    const CString key = listing->Key();
    m_global->GetListExchMap()[key] = std::move(listing);
  }

  // Destinations the order server offers besides the exchange the desk sends to.
  std::vector<CPropDestItem> m_extraDests;
  unsigned m_firstAccountFlags2 = 0;
  // Rights besides the options right.
  int m_stationFeatures = 0;

  // Where a control of the form stands, in the form's coordinates.
  static CRect PlaceOf(COptionsOeView& view, UINT id) {
    CRect r;
    view.GetDlgItem(id)->GetWindowRect(&r);
    view.ScreenToClient(&r);
    return r;
  }

  static HWND Control(COptionsOeView& view, UINT id) {
    CWnd* control = view.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
  }

  // The list of a combo dropped with a click, and its row `index` clicked.
  bool ChooseItem(COptionsOeView& view, UINT id, int index) {
    auto* combo = dynamic_cast<CComboBox*>(view.GetDlgItem(id));
    if (!combo) return false;
    // A box the trader may type into drops its list from its arrow.
    CRect box;
    combo->GetWindowRect(&box);
    const bool typed = (combo->GetStyle() & 0x3) != CBS_DROPDOWNLIST;
    if (!si::ClickAt(*m_presenter, combo->GetSafeHwnd(),
                     typed ? CPoint(box.right - 6, box.CenterPoint().y) : box.CenterPoint())) {
      return false;
    }
    if (!combo->GetDroppedState()) return false;
    HWND list = nullptr;
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      if (IsWindowVisible(h) && WindowManager::Get().ClientOrigin(h) != CPoint() &&
          h != view.GetParentFrame()->GetSafeHwnd() && h != m_main->GetSafeHwnd()) {
        list = h;
      }
    }
    if (!list) return false;
    const int rowHeight = combo->GetItemHeight(0);
    const CPoint origin = WindowManager::Get().ClientOrigin(list);
    const CPoint row(origin.x + 10, origin.y + index * rowHeight + rowHeight / 2);
    if (!si::ClickAt(*m_presenter, list, row)) return false;
    si::Settle(*m_presenter);
    return combo->GetCurSel() == index;
  }

  // The underlying typed into the symbol box and left with Tab; true once its series are in.
  bool TypeUnderlying(COptionsOeView& view, const char* symbol) {
    CWnd* edit = view.SymbolCombo().GetWindow(GW_CHILD);
    if (!edit || !si::TypeInto(*m_presenter, edit->GetSafeHwnd(), symbol)) return false;
    if (!si::PressKey(*m_presenter, edit->GetSafeHwnd(), Qt::Key_Tab)) return false;
    auto* expiries = dynamic_cast<CComboBox*>(view.GetDlgItem(COptionsOeView::kExpiryId));
    return WaitFor([&] { return expiries->GetCount() == 2; });
  }

  // IBM typed in and the middle strike of the first expiry picked: its call shown, the book in.
  bool ShowTheMiddleCall(COptionsOeFrame& frame, COptionsOeView& view) {
    if (!TypeUnderlying(view, "IBM") || !ChooseItem(view, COptionsOeView::kExpiryId, 0) ||
        !ChooseItem(view, COptionsOeView::kStrikeId, 1)) {
      return false;
    }
    const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
    return WaitFor([&] {
      return frame.GetContract() == call && !frame.IsSwitchPending() &&
             !Column(*view.BidGrid(), kMakerCol).empty();
    });
  }

  static std::vector<CString> Column(CGridCtrl& grid, int column) {
    std::vector<CString> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
      const CString text = grid.GetItemText(row, column);
      if (!text.IsEmpty()) texts.push_back(text);
    }
    return texts;
  }

  // What the station is registered for at the quote server about IBM and its options, from the
  // requests it sent: options by exchange ("OPT@^") and level 1 ("SYM@O", "SYM@*").
  std::set<CString> ServerRegistrations() const {
    std::set<CString> held;
    for (const CQuoteServer::SQuoteRequest& request : m_quoteServer->GetQuoteRequests()) {
      for (const CString& sym : request.syms) {
        if (sym.Find("@$") >= 0 || sym.Left(3) != "IBM") continue;
        if (request.registering) {
          held.insert(sym);
        } else if (!request.snapshot) {
          held.erase(sym);
        }
      }
    }
    return held;
  }
};

TEST_F(OptionsOeOnScreen, ATraderPicksASeriesAndSeesItsQuotesGreeksAndBook) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSection(), "OptionsOe-0");
  COptionsOeView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(TypeUnderlying(*view, "IBM"));
  EXPECT_EQ(frame->GetUnderlying(), "IBM");
  const CQuoteInfo* underlying = m_global->Cache.FindQuoteInfo("IBM");
  ASSERT_NE(underlying, nullptr);
  EXPECT_EQ(view->GetControlText(1499), m_global->FormatPriceEx(underlying->LastPrice, 2));
  EXPECT_EQ(view->GetControlText(1024), m_global->FormatPriceEx(underlying->BidPrice, 2));

  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kExpiryId, 0));
  auto* strikes = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kStrikeId));
  ASSERT_EQ(strikes->GetCount(), 3);
  // The middle strike of the first expiry, a call.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 1));
  const CString call = series[2].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == call; }));
  EXPECT_EQ(view->GetControlText(COptionsOeView::kOptionSymbolId), call);
  EXPECT_EQ(view->GetControlText(COptionsOeView::kStrikeId), optoe::StrikeText(series[2].strike));

  // The book by exchange: the best bid and the best ask first.
  ASSERT_TRUE(WaitFor([&] { return Column(*view->BidGrid(), kMakerCol).size() == 5; }));
  const std::vector<CString> byPrice = {"CBOE", "ISE", "PHLX", "AMEX", "NSDQ"};
  EXPECT_EQ(Column(*view->BidGrid(), kMakerCol), byPrice);
  EXPECT_EQ(Column(*view->AskGrid(), kMakerCol), byPrice);
  const CQuoteMsg best = CQuoteServer::MakeOptionExchangeQuote(call, 0, 0);
  EXPECT_EQ(view->BidGrid()->GetItemText(1, kPriceCol), m_global->FormatPriceEx(best.BidPrice, 2));
  EXPECT_EQ(view->AskGrid()->GetItemText(1, kPriceCol), m_global->FormatPriceEx(best.AskPrice, 2));
  // The option's quote and its greeks.
  ASSERT_TRUE(WaitFor([&] { return !view->GetControlText(1037).IsEmpty(); }));
  const CQuoteInfo* option = m_global->Cache.FindQuoteInfo(call, 'O');
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(view->GetControlText(1037), m_global->FormatPriceEx(option->BidPrice, 2));
  // The cache prices the option from both quotes; a call's delta lies between 0 and 1.
  ASSERT_TRUE(WaitFor([&] { return !option->GreeksPending; }));
  EXPECT_GT(option->Delta(), 0);
  EXPECT_LT(option->Delta(), 1);
  view->UpdateGreekBar(false);
  EXPECT_EQ(view->GetControlText(1699),
            LoadResText(8320) + " " + m_global->FormatNumber(option->Delta(), 3));
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-ladders.png");

  // However busy the series, the book repaints once a tick: the quotes only change the book.
  Advance(125);
  const int before = frame->GetBookRepaints();
  const int taken = frame->GetBookQuotes();
  constexpr int kBurst = 40;
  for (int i = 0; i < kBurst; ++i) m_quoteServer->PushOptionExchangeQuote(call);
  ASSERT_TRUE(WaitFor([&] { return frame->GetBookQuotes() == taken + kBurst; }));
  EXPECT_EQ(frame->GetBookRepaints(), before);
  const CQuoteMsg last = CQuoteServer::MakeOptionExchangeQuote(call, kBurst % 5, kBurst);
  CString lastSize;
  lastSize.Format("%d", last.BidSize);
  const CString lastExchange = frame->GetExchangeName(last.BidMarket);
  auto lastShown = [&] {
    for (int row = 1; row <= 5; ++row) {
      if (view->BidGrid()->GetItemText(row, kMakerCol) == lastExchange &&
          view->BidGrid()->GetItemText(row, kSizeCol) == lastSize) {
        return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(lastShown());
  Advance(125);
  EXPECT_EQ(frame->GetBookRepaints(), before + 1);
  EXPECT_TRUE(lastShown());
  Advance(125);
  EXPECT_EQ(frame->GetBookRepaints(), before + 1) << "a quiet tick repaints nothing";

  // The put of the same strike: the call's subscriptions end, the put's begin.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, 1));
  const CString put = series[3].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == put; }));
  const std::map<CString, int> expected = {{"L1 IBM", 1}, {"OPT " + put, 1}, {"BOOK " + put, 1}};
  EXPECT_EQ(frame->GetSubscriptions(), expected);
  ASSERT_TRUE(WaitFor([&] { return ServerRegistrations().count(call + "@^") == 0; }));
  EXPECT_EQ(ServerRegistrations(), (std::set<CString>{"IBM@*", put + "@O", put + "@^"}));

  // In exchange view one grid holds both sides of each exchange, by name.
  m_global->Settings.Ooe.ExchView = true;
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 2));
  const CString higher = series[5].sym;
  ASSERT_TRUE(WaitFor([&] { return Column(*view->ExchGrid(), 0).size() == 5; }));
  EXPECT_EQ(frame->GetContract(), higher);
  EXPECT_TRUE(view->ExchGrid()->IsWindowVisible());
  EXPECT_FALSE(view->BidGrid()->IsWindowVisible());
  EXPECT_EQ(Column(*view->ExchGrid(), 0),
            (std::vector<CString>{"AMEX", "CBOE", "ISE", "NSDQ", "PHLX"}));
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-exchanges.png");

  // Closed, the window leaves no option subscribed behind (the cache keeps the underlying's
  // quotes for the options it prices).
  frame->SendMessage(WM_CLOSE);
  si::Settle(*m_presenter);
  EXPECT_TRUE(WaitFor([&] { return ServerRegistrations() == std::set<CString>{"IBM@*"}; }))
      << ServerRegistrations().size() << " still registered";
}

TEST_F(OptionsOeOnScreen, OfSeveralMatchingOptionsOnlyTheLastStaysSubscribed) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(TypeUnderlying(*view, "IBM"));
  // A series that lists the same call twice, under two symbols, as a feed may after a
  // corporate action: the cache holds both.
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  CQuoteRplyMsg reply;
  reply.Level = 1;
  reply.Underlying = "IBM";
  for (const char* sym : {"IBMAXC", "IBMAYC"}) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->Instrument = 'O';
    item->MarketLetter = 'O';
    item->Underlying = "IBM";
    item->ExpirationDate = series[0].expiry;
    item->SetStrikePrice(series[0].strike);
    item->PutCall = 'C';
    reply.AddQuoteItem(std::move(item));
  }
  m_global->Cache.LoadQuoteList(&reply, nullptr);
  frame->OnQuoteReply(&reply);
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kExpiryId, 0));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 0));
  // The first match was asked for and then given up for the second.
  const std::map<CString, int> expected = {{"L1 IBM", 1}, {"OPT IBMAYC", 1}, {"BOOK IBMAYC", 1}};
  EXPECT_EQ(frame->GetSubscriptions(), expected);
  EXPECT_EQ(frame->GetBookSymbol(), "IBMAYC");
}

TEST_F(OptionsOeOnScreen, ATypedOptionBringsItsUnderlyingAndSeries) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  // The put of the second expiry's lowest strike.
  const CQuoteServer::SOptionSeriesEntry& wanted = series[7];
  ASSERT_TRUE(si::TypeInto(*m_presenter, Control(*view, COptionsOeView::kOptionSymbolId),
                           QString::fromUtf8(wanted.sym.GetString())));
  ASSERT_TRUE(
      si::PressKey(*m_presenter, Control(*view, COptionsOeView::kOptionSymbolId), Qt::Key_Return));
  // Book, underlying, series, option: the switch ends with the option's own quote.
  ASSERT_TRUE(WaitFor([&] {
    return frame->GetContract() == wanted.sym && !frame->IsSwitchPending() &&
           !view->GetControlText(1037).IsEmpty();
  }));
  EXPECT_EQ(frame->GetUnderlying(), "IBM");
  EXPECT_EQ(view->GetControlText(COptionsOeView::kSymbolId), "IBM");
  EXPECT_EQ(view->GetControlText(COptionsOeView::kExpiryId), optoe::ExpiryText(wanted.expiry));
  EXPECT_EQ(view->GetControlText(COptionsOeView::kStrikeId), optoe::StrikeText(wanted.strike));
  EXPECT_EQ(view->GetControlText(COptionsOeView::kCallPutId), LoadResText(2941));
  EXPECT_EQ(frame->GetContractCallPut(), LoadResText(2941));
  // The expiry list offers both expiries again, the strikes those of the chosen one.
  auto* expiries = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kExpiryId));
  EXPECT_EQ(expiries->GetCount(), 2);
  const std::map<CString, int> expected = {
      {"L1 IBM", 1}, {"OPT " + wanted.sym, 1}, {"BOOK " + wanted.sym, 1}};
  EXPECT_EQ(frame->GetSubscriptions(), expected);
}

TEST_F(OptionsOeOnScreen, ALinkedOptionOrUnderlyingIsSwitchedTo) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->SetLinkGroup(2);
  const CString option = CQuoteServer::OptionSeriesOf("IBM")[4].sym;
  // Another group's symbol changes nothing; the group's option is switched to with its
  // underlying.
  m_global->FrameHub.BroadcastLinkSymbol(option + ".O", "", 3, nullptr, nullptr, false, 0, 0);
  si::Settle(*m_presenter);
  EXPECT_TRUE(frame->GetBookSymbol().IsEmpty());
  m_global->FrameHub.BroadcastLinkSymbol(option + ".O", "", 2, nullptr, nullptr, false, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == option && !frame->IsSwitchPending(); }));
  EXPECT_EQ(frame->GetUnderlying(), "IBM");
  // A linked stock is the underlying: its series come, the option goes.
  m_global->FrameHub.BroadcastLinkSymbol("MSFT", "", 2, nullptr, nullptr, false, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return frame->GetUnderlying() == "MSFT"; }));
  EXPECT_TRUE(frame->GetContract().IsEmpty());
  const std::map<CString, int> expected = {{"L1 MSFT", 1}};
  EXPECT_EQ(frame->GetSubscriptions(), expected);
}

TEST_F(OptionsOeOnScreen, ASavedWindowComesBackOnItsOption) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(TypeUnderlying(*view, "IBM"));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kExpiryId, 1));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 0));
  const CString shown = CQuoteServer::OptionSeriesOf("IBM")[6].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == shown; }));
  // A new station configuration renews both subscriptions and keeps the option shown.
  frame->OnStationConfig();
  si::Settle(*m_presenter);
  EXPECT_EQ(frame->GetContract(), shown);
  const std::map<CString, int> held = {{"L1 IBM", 1}, {"OPT " + shown, 1}, {"BOOK " + shown, 1}};
  EXPECT_EQ(frame->GetSubscriptions(), held);
  EXPECT_EQ(ServerRegistrations(), (std::set<CString>{"IBM@*", shown + "@O", shown + "@^"}));

  // The window's defaults section keeps its look but no symbols.
  ASSERT_EQ(frame->GetSection(), "OptionsOe-0");
  frame->SaveSettings();
  const CSettingsSection defaults(frame->SettingsFile(), "OptionsOe-0");
  EXPECT_FALSE(defaults.Text("ControlBars").IsEmpty());
  EXPECT_TRUE(defaults.Text("Symbol").IsEmpty());
  EXPECT_TRUE(defaults.Text("ContractSymbol").IsEmpty());

  // The trader takes the menu bar away through the window's own menu.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32804));
  EXPECT_EQ(frame->GetMenu(), nullptr);
  // A saved layout writes each window under its number and reopens them in turn.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsOe-1");
  EXPECT_EQ(saved.Text("ControlBars"), "1,0,0,1");
  EXPECT_EQ(saved.Text("ContractSymbol"), shown);
  EXPECT_EQ(saved.Text("Symbol"), "IBM");
  frame->DestroyWindow();
  si::Settle(*m_presenter);

  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(COptionsOeFrame::kKind));
  auto* restored =
      dynamic_cast<COptionsOeFrame*>(m_global->FindFrameOfKind(COptionsOeFrame::kKind));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetSection(), "OptionsOe-1");
  ASSERT_TRUE(
      WaitFor([&] { return restored->GetContract() == shown && !restored->IsSwitchPending(); }));
  EXPECT_EQ(restored->GetUnderlying(), "IBM");
  EXPECT_EQ(restored->GetMenu(), nullptr) << "the bars come back as they were saved";
}

TEST_F(OptionsOeOnScreen, TheDesksOwnOrdersAreMarkedInTheLadder) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.IncludeOrders = true;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(TypeUnderlying(*view, "IBM"));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kExpiryId, 0));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 1));
  const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == call; }));

  // A working buy of the option, as the dispatcher hands the window an options order update
  // with the cache's record, and the same order once a cancel is pending, then gone.
  COrderUpdateItem order;
  order.RecordId = 501;
  order.Sym = call;
  order.Instrument = 'O';
  order.Side = 'B';
  order.LmtPrice = CQuoteServer::MakeOptionExchangeQuote(call, 0, 0).BidPrice + 0.02;
  order.LvsQty = 5;
  order.Dest = "CBOE";
  COrderUpdateMsg update;
  update.MsgType = MsgTypes::OptionsOrderUpdateMsg;
  update.Sym = call;
  update.Action = 'C';
  update.LvsQty = 5;
  auto deliver = [&] {
    frame->OnUpdateMsg(&update, &order);
    Advance(125);
    si::Settle(*m_presenter);
  };
  deliver();
  CGridCtrl& bids = *view->BidGrid();
  // The order bids above every exchange: it heads the ladder, tagged with its destination.
  EXPECT_EQ(bids.GetItemText(1, kMakerCol), " CBOE");
  EXPECT_EQ(bids.GetItemText(1, kSizeCol), "5");
  EXPECT_EQ(bids.GetItemData(1, kMakerCol), 1) << "a working order's red tag";
  EXPECT_EQ(bids.GetItemText(2, kMakerCol), "CBOE");
  EXPECT_EQ(bids.GetItemData(2, kMakerCol), 0);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-own-order.png");
  order.Status = OrderStatusNs::PendingCancel;
  deliver();
  EXPECT_EQ(bids.GetItemData(1, kMakerCol), 2) << "a pending cancel's yellow tag";
  update.Action = 'D';
  deliver();
  EXPECT_EQ(bids.GetItemText(1, kMakerCol), "CBOE");
  EXPECT_EQ(Column(bids, kMakerCol).size(), 5u);
  // Without "IncludeOrders" an order update alone repaints nothing.
  m_global->Settings.Ooe.IncludeOrders = false;
  const int repaints = frame->GetBookRepaints();
  update.Action = 'C';
  deliver();
  EXPECT_EQ(frame->GetBookRepaints(), repaints);
  EXPECT_EQ(bids.GetItemText(1, kMakerCol), "CBOE");
}

TEST_F(OptionsOeOnScreen, TheStatusBarShowsThePositionTheOptionsLinesAndTheMail) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  COptionsOeStatusBar* bar = frame->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_EQ(bar->ItemText(COptionsOeStatusBar::kPositionId), LoadResText(2858));
  ASSERT_TRUE(TypeUnderlying(*view, "IBM"));

  // The underlying's tick picture follows its net change.
  const CQuoteInfo* underlying = m_global->Cache.FindQuoteInfo("IBM");
  ASSERT_NE(underlying, nullptr);
  const char changeTick = underlying->NetChange > 0 ? 'U' : underlying->NetChange < 0 ? 'D' : '?';
  auto* tick = static_cast<CStatic*>(view->GetDlgItem(COptionsOeView::kTickImageIds[0]));
  ASSERT_NE(tick, nullptr);
  EXPECT_NE(tick->GetBitmap(), nullptr);
  EXPECT_EQ(tick->GetBitmap(), view->TickBitmap(optoe::TickCode(changeTick)));

  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kExpiryId, 0));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 1));
  const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == call; }));
  ASSERT_TRUE(WaitFor([&] { return tick->GetBitmap() != nullptr; }));

  // Short 300 of the option in the account: the position on red. A position message of
  // another account changes nothing; one of the account is looked up again.
  CPositionMsg position;
  position.Acct = "DEMO1";
  position.Sym = call;
  position.Instrument = 'O';
  position.SharesSld = 300;
  m_global->Cache.Positions().ApplyPositionReply(position);
  frame->UpdatePosition("DEMO2", false, true);
  EXPECT_EQ(frame->GetPosition(), 0);
  EXPECT_EQ(bar->ItemText(COptionsOeStatusBar::kPositionId), LoadResText(2858));
  frame->UpdatePosition("DEMO1", false, true);
  position.MsgType = MsgTypes::PositionMsg;
  frame->OnUpdateMsg(&position, nullptr);
  EXPECT_EQ(frame->GetPosition(), -300);
  EXPECT_EQ(bar->ItemText(COptionsOeStatusBar::kPositionId), FormatResText(2857, 300));
  EXPECT_EQ(
      view->GetControlText(1696),
      LoadResText(8327) + " " +
          optoe::PositionDeltaText(-300 * m_global->Cache.FindQuoteInfo(call, 'O')->Multiplier() *
                                   m_global->Cache.FindQuoteInfo(call, 'O')->Delta()));
  EXPECT_EQ(bar->GetPositionBack(), RGB(255, 0, 0));
  EXPECT_EQ(bar->GetPositionText(), RGB(255, 255, 255));

  // The option's log, order and trade lines, each in its colour; another symbol's are not shown.
  struct SLine {
    MsgTypes type;
    const char* text;
    char subType;
    char side;
    unsigned flags;
    bool shown;
    COLORREF colour;
  };
  const COLORREF plain = GetSysColor(COLOR_WINDOWTEXT);
  const SLine lines[] = {
      {MsgTypes::LogMsg, "Order for %s rejected", 'R', 0, 1, true, RGB(196, 98, 0)},
      {MsgTypes::LogMsg, "Order for MSFT rejected", 'R', 0, 0, false, 0},
      {MsgTypes::LogMsg, "Cancel %s", 'C', 0, 0, false, 0},
      {MsgTypes::OptionsOrderUpdateMsg, "Sell 3 %s accepted", 'N', 'S', 0, true, plain},
      {MsgTypes::OptionsTradeUpdateMsg, "Sold 3 %s", 'N', 'S', 0, true, RGB(255, 0, 0)},
      {MsgTypes::OptionsTradeUpdateMsg, "Bought 3 %s", 'N', 'B', 0, true, RGB(0, 0, 255)},
  };
  COrderUpdateItem order;
  order.RecordId = 77;
  order.Sym = call;
  order.Instrument = 'O';
  for (const SLine& line : lines) {
    CString text;
    text.Format(line.text, (" " + call + " ").GetString());
    const CString before = frame->GetStatusText();
    if (line.type == MsgTypes::LogMsg) {
      CLogMsg log;
      log.MsgType = MsgTypes::LogMsg;
      log.LogMsg = text;
      log.SubType = line.subType;
      log.Flags = line.flags;
      frame->OnUpdateMsg(&log, nullptr);
    } else if (line.type == MsgTypes::OptionsTradeUpdateMsg) {
      CTradeUpdateMsg trade;
      trade.MsgType = line.type;
      trade.Sym = call;
      trade.LogMsg = text;
      trade.SubType = line.subType;
      trade.Side = line.side;
      frame->OnUpdateMsg(&trade, nullptr);
    } else {
      COrderUpdateMsg update;
      update.MsgType = line.type;
      update.Sym = call;
      update.Action = 'C';
      update.LogMsg = text;
      update.SubType = line.subType;
      frame->OnUpdateMsg(&update, &order);
    }
    SCOPED_TRACE(text.GetString());
    if (!line.shown) {
      EXPECT_EQ(frame->GetStatusText(), before);
      continue;
    }
    EXPECT_EQ(frame->GetStatusText(), text);
    EXPECT_EQ(bar->ItemText(COptionsOeStatusBar::kStatusId), text);
    EXPECT_EQ(bar->GetStatusColour(), line.colour);
  }
  Advance(125);
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-status.png");

  // Widened by 100 pixels, the status line grows and the position keeps to the right edge.
  auto itemRect = [&](UINT id) {
    CRect r;
    bar->GetDlgItem(id)->GetWindowRect(&r);
    bar->ScreenToClient(&r);
    return r;
  };
  const CRect line = itemRect(COptionsOeStatusBar::kStatusId);
  const CRect shown = itemRect(COptionsOeStatusBar::kPositionId);
  CRect outer;
  frame->GetWindowRect(&outer);
  frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, outer.Width() + 100, outer.Height(),
                      SWP_NOZORDER | SWP_NOMOVE);
  si::Settle(*m_presenter);
  EXPECT_EQ(itemRect(COptionsOeStatusBar::kStatusId).Width(), line.Width() + 100);
  EXPECT_EQ(itemRect(COptionsOeStatusBar::kPositionId).left, shown.left + 100);

  // The status bar hidden by its menu command stays hidden in the saved layout; a new
  // underlying forgets the position and the lines.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 59393));
  EXPECT_FALSE(bar->IsWindowVisible());
  frame->SaveSettings();
  const CSettingsSection saved(frame->SettingsFile(), frame->GetSection());
  EXPECT_EQ(saved.Text("ControlBars").Right(2), ",0");
  view->LoadUnderlying("MSFT", false);
  EXPECT_EQ(frame->GetPosition(), 0);
  EXPECT_TRUE(bar->ItemText(COptionsOeStatusBar::kStatusId).IsEmpty());
  EXPECT_EQ(bar->ItemText(COptionsOeStatusBar::kPositionId), LoadResText(2858));

  // Shown again, a double click on its mail icon opens the mail.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 59393));
  ASSERT_TRUE(bar->IsWindowVisible());
  CRect mail;
  bar->GetDlgItem(COptionsOeStatusBar::kMailId)->GetWindowRect(&mail);
  ASSERT_TRUE(si::DoubleClickAt(*m_presenter, bar->GetSafeHwnd(), mail.CenterPoint()));
  EXPECT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(108) != nullptr; }));
}

TEST_F(OptionsOeOnScreen, ANewWindowTakesTheThemeOfTheDefaults) {
  ASSERT_TRUE(LogIn());
  // The classic theme and a greek bar, kept as the defaults of new windows.
  const CSettingsSection defaults(SL2Settings::FileOf("OptionsOe-0", ""), "OptionsOe-0");
  defaults.SetInt("Theme", 1);
  defaults.SetText("OptionalBars", "1,1,1,0,1,0,1,1,0");
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  EXPECT_EQ(view->GetLevelBack(0), RGB(255, 255, 0));
  EXPECT_EQ(view->GetLevelBack(3), RGB(255, 0, 0));
  EXPECT_TRUE(view->IsBarShown(optoe::kGreekBar));
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  EXPECT_EQ(view->BidGrid()->GetItemBkColour(1, 0), RGB(255, 255, 0));
  ASSERT_TRUE(WaitFor([&] { return view->GetDlgItem(1699)->IsWindowVisible(); }));
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-classic.png");
}

TEST_F(OptionsOeOnScreen, ColumnsComeFromTheSectionFitTheirTextsAndMoveByTheirHeadings) {
  ASSERT_TRUE(LogIn());
  // Maker, price, size and time in the bid ladder, the headings shown, a font of its own.
  const CSettingsSection defaults(SL2Settings::FileOf("OptionsOe-0", ""), "OptionsOe-0");
  defaults.SetText("BidCols", "0 1 2 3");
  defaults.SetText("BidWidths", "50 50 50 50");
  defaults.SetSwitch("ShowHeader", true);
  LOGFONT font{};
  std::strcpy(font.lfFaceName, "DejaVu Sans");
  font.lfHeight = -15;
  defaults.SetFont(font, nullptr);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  si::Settle(*m_presenter);
  EXPECT_TRUE(view->HasGridFont());
  using namespace optoe;
  auto kinds = [&](int which) {
    std::vector<int> shown;
    CGridCtrl* grid = which == COptionsOeView::kBidRows ? view->BidGrid() : view->AskGrid();
    for (int c = 0; c < grid->GetColumnCount(); ++c) shown.push_back(view->ColumnKind(which, c));
    return shown;
  };
  EXPECT_EQ(kinds(COptionsOeView::kBidRows),
            (std::vector<int>{kColButton, kColMaker, kColPrice, kColQty, kColTime}));
  // The asks keep every kind, those beyond size hidden at width 0.
  EXPECT_EQ(kinds(COptionsOeView::kAskRows),
            (std::vector<int>{kColButton, kColMaker, kColPrice, kColQty, kColTime, kColVolume,
                              kColBrokerName}));
  CGridCtrl& bids = *view->BidGrid();
  EXPECT_EQ(bids.GetRowHeight(0), static_cast<int>(bids.GetRowHeight(1) * 1.44));
  // The columns fill the ladder: the button column hidden, the last one taking what is left.
  CRect client;
  bids.GetClientRect(&client);
  int total = 0;
  for (int c = 0; c < bids.GetColumnCount(); ++c) total += bids.GetColumnWidth(c);
  EXPECT_EQ(total, client.Width());
  EXPECT_EQ(bids.GetColumnWidth(0), 0);
  EXPECT_GT(bids.GetColumnWidth(view->ColumnIndex(COptionsOeView::kBidRows, kColTime)), 0);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-columns.png");

  // The time heading dragged onto the maker's: time comes first, the rows follow.
  auto headingPoint = [&](int kind, int eighths) {
    CRect cell;
    EXPECT_TRUE(bids.GetCellRect(0, view->ColumnIndex(COptionsOeView::kBidRows, kind), &cell));
    bids.ClientToScreen(&cell);
    return CPoint(cell.left + cell.Width() * eighths / 8, cell.CenterPoint().y);
  };
  ASSERT_TRUE(si::DragAt(*m_presenter, bids.GetSafeHwnd(), headingPoint(kColTime, 4),
                         headingPoint(kColMaker, 1)));
  EXPECT_EQ(kinds(COptionsOeView::kBidRows),
            (std::vector<int>{kColButton, kColTime, kColMaker, kColPrice, kColQty}));
  EXPECT_EQ(bids.GetItemText(1, 2), "CBOE");
  frame->SaveSettings();
  const CSettingsSection saved(frame->SettingsFile(), frame->GetSection());
  EXPECT_EQ(saved.Text("BidCols"), "4 3 0 1 2");
  EXPECT_EQ(saved.Text("AskCols"), "4 0 1 2 3 5 6");
  EXPECT_TRUE(saved.Has("Font"));
}

TEST_F(OptionsOeOnScreen, ARightClickOffersTheRowsMenuARightDragMovesTheWindow) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  view->Settings().hiliteSpecEcn = true;
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  si::Settle(*m_presenter);
  CGridCtrl& asks = *view->AskGrid();
  auto cellPoint = [&](int row) {
    CRect cell;
    EXPECT_TRUE(asks.GetCellRect(row, kPriceCol, &cell));
    asks.ClientToScreen(&cell);
    return cell.CenterPoint();
  };

  // A right click on the second ask: its exchange becomes one the trader watches, its rows marked.
  const CString second = asks.GetItemText(2, kMakerCol);
  const std::size_t menus = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(COptionsOeView::kCmdAddSpecEcn);
  ASSERT_TRUE(si::ClickAt(*m_presenter, asks.GetSafeHwnd(), cellPoint(2), Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), menus + 1);
  EXPECT_EQ(view->Settings().specEcns, std::vector<CString>{second});
  EXPECT_EQ(asks.GetItemBkColour(2, kMakerCol), view->Settings().specEcnBk);
  EXPECT_NE(asks.GetItemBkColour(1, kMakerCol), view->Settings().specEcnBk);
  // Marked already, it can only be taken off again.
  m_dialogs.ChoosePopupCommand(0);
  ASSERT_TRUE(si::ClickAt(*m_presenter, asks.GetSafeHwnd(), cellPoint(2), Qt::RightButton));
  EXPECT_FALSE(view->IsViewCommandEnabled(COptionsOeView::kCmdAddSpecEcn));
  EXPECT_TRUE(view->IsViewCommandEnabled(COptionsOeView::kCmdRemoveSpecEcn));

  // Another option shown: the row clicked before is gone, the command does nothing.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kStrikeId, 0));
  ASSERT_TRUE(WaitFor([&] { return !frame->IsSwitchPending(); }));
  EXPECT_EQ(view->ClickedRow(), nullptr);
  frame->SendMessage(WM_COMMAND, COptionsOeView::kCmdRemoveSpecEcn);
  EXPECT_EQ(view->Settings().specEcns, std::vector<CString>{second});

  // Carried 40 right and 30 down with the right button: the window follows and no menu shows.
  CRect start;
  frame->GetWindowRect(&start);
  const CPoint press = cellPoint(1);
  ASSERT_TRUE(si::DragAt(*m_presenter, asks.GetSafeHwnd(), press,
                         CPoint(press.x + 40, press.y + 30), Qt::RightButton));
  CRect moved;
  frame->GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(start.left + 40, start.top + 30));
  EXPECT_EQ(moved.Size(), start.Size());
  EXPECT_FALSE(view->IsRightDragging());
  EXPECT_EQ(m_dialogs.Popups().size(), menus + 2);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, TheViewMenuSwitchesHeadingsAndTipsAndKeepsTheDefaults) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->SetSection("OptionsOe-3");
  COptionsOeView* view = frame->GetView();
  EXPECT_EQ(view->BidGrid()->GetRowHeight(0), 0) << "headings hidden at first";
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdHeaders));
  EXPECT_GT(view->BidGrid()->GetRowHeight(0), view->BidGrid()->GetRowHeight(1));
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdToolTips));
  EXPECT_TRUE(view->Settings().toolTips);
  // The tip a control's tool asks for; a command without a control of the form is asked by id.
  const auto tip = [&](UINT id) {
    CWnd* control = view->GetDlgItem(id);
    if (!control) return view->ToolTipText(id);
    NMTTDISPINFO info{};
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(control->GetSafeHwnd());
    info.hdr.code = TTN_NEEDTEXT;
    info.uFlags = TTF_IDISHWND;
    view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return CString(info.lpszText ? info.lpszText : "");
  };
  // Every control with a tip of its own, by the number of its text.
  const std::pair<UINT, UINT> numbered[] = {{1024, 3481},
                                            {1037, 3481},
                                            {1025, 3483},
                                            {1041, 3483},
                                            {1028, 3525},
                                            {1124, 3525},
                                            {1031, 3526},
                                            {1123, 3526},
                                            {1035, 3477},
                                            {1737, 3477},
                                            {1039, 3482},
                                            {1499, 3482},
                                            {1042, 3484},
                                            {1738, 3484},
                                            {1022, 3524},
                                            {1656, 3524},
                                            {1704, 3524},
                                            {1032, 3527},
                                            {1686, 3527},
                                            {1139, 2782},
                                            {1002, 6307},
                                            {1206, 3553},
                                            {1013, 6308},
                                            {1161, 3563},
                                            {1256, 6303},
                                            {1259, 2781},
                                            {1317, 3554},
                                            {1716, 6302},
                                            {1787, 3832},
                                            {1699, 2796},
                                            {1700, 6270},
                                            {1652, 6271},
                                            {1703, 6272},
                                            {1694, 6273},
                                            {1697, 6290},
                                            {1651, 6291},
                                            {1696, 6305},
                                            {1719, 6306},
                                            {1607, 3557},
                                            {1682, 2783},
                                            {1723, 6309},
                                            {1683, 2913},
                                            {1880, 3561},
                                            {1881, 3833},
                                            {2179, 4604},
                                            {COptionsOeView::kAccountId, 3552},
                                            {COptionsOeView::kDestId, 3560}};
  for (const auto& [id, number] : numbered) {
    EXPECT_FALSE(LoadResText(number).IsEmpty()) << number;
    EXPECT_EQ(tip(id), LoadResText(number)) << id;
  }
  const std::pair<UINT, const char*> literal[] = {{COptionsOeView::kSwipeListId, "SWIPE_LIST"},
                                                  {COptionsOeView::kDeskOrdersId, "Desk Orders"}};
  for (const auto& [id, text] : literal) EXPECT_EQ(tip(id), text) << id;
  EXPECT_EQ(tip(COptionsOeView::kHistoryListId), "") << "a control without a tip of its own";
  // A chosen destination names itself.
  CWnd* dest = view->GetDlgItem(COptionsOeView::kDestId);
  CWnd* destEdit = dest->GetWindow(GW_CHILD);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, (destEdit ? destEdit : dest)->GetSafeHwnd(), "CBOE"));
  EXPECT_EQ(tip(COptionsOeView::kDestId), "CBOE");

  // Kept as the defaults: new windows start with the headings and the tips.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(9509));
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdSaveDefaults));
  EXPECT_EQ(frame->GetSection(), "OptionsOe-3");
  const CSettingsSection defaults(SL2Settings::FileOf("OptionsOe-0", ""), "OptionsOe-0");
  EXPECT_EQ(defaults.Int("ShowHeader", 0), 1);
  EXPECT_EQ(defaults.Int("ToolTips", 0), 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, TheSettingsSheetChangesTheLookColumnsAndExchangesOnlyAfterOk) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = frame->GetContract();
  auto page = [](CSwSettingsSheet& sheet, int index) {
    sheet.SetActivePage(index);
    sheet.RefreshActivePage();
    return sheet.GetActivePage();
  };
  auto choose = [](CSwSettingsSheet& sheet, CWnd* on, int id, const CString& text) {
    static_cast<CComboBox*>(on->GetDlgItem(id))->SelectString(-1, text);
    on->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(on->GetDlgItem(id)->GetSafeHwnd()));
    sheet.RefreshActivePage();
  };
  auto button = [](CWnd* on, int id) -> CColourButton& {
    return *static_cast<CColourButton*>(
        CWnd::FromHandlePermanent(on->GetDlgItem(id)->GetSafeHwnd()));
  };
  auto list = [](CWnd* on, int id) {
    return static_cast<CCheckListBox*>(
        CWnd::FromHandlePermanent(on->GetDlgItem(id)->GetSafeHwnd()));
  };
  // Cancel leaves the window as it was, whatever was changed.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = dynamic_cast<CSwSettingsSheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    choose(*sheet, page(*sheet, 0), COoeGeneralPg::kTheme, LoadResText(3490));
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdSettings));
  EXPECT_EQ(view->Settings().theme, 4);

  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = dynamic_cast<CSwSettingsSheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    CWnd* look = page(*sheet, 0);
    auto* decimals = static_cast<CComboBox*>(look->GetDlgItem(COoeGeneralPg::kDecimals));
    CString shown;
    decimals->GetLBText(decimals->GetCurSel(), shown);
    EXPECT_EQ(shown, LoadResText(3485)) << "no decimals of its own: the program's";
    choose(*sheet, look, COoeGeneralPg::kDecimals, "4");
    // The fixed theme's colours cannot be edited; the ocean's can.
    choose(*sheet, look, COoeGeneralPg::kTheme, LoadResText(3491));
    EXPECT_FALSE(look->GetDlgItem(COoeGeneralPg::kColourButtons[0])->IsWindowEnabled());
    choose(*sheet, look, COoeGeneralPg::kTheme, LoadResText(3492));
    EXPECT_TRUE(look->GetDlgItem(COoeGeneralPg::kColourButtons[0])->IsWindowEnabled());
    button(look, COoeGeneralPg::kColourButtons[0]).SetColor(RGB(1, 2, 3));
    // The price stays shown; the time is ticked in.
    CCheckListBox* bids = list(look, COoeGeneralPg::kBidColumns);
    const int price = bids->FindStringExact(-1, LoadResText(2781));
    const int time = bids->FindStringExact(-1, LoadResText(2679));
    ASSERT_GE(price, 0);
    ASSERT_GE(time, 0);
    bids->SetCheck(price, 0);
    look->SendMessage(WM_COMMAND, MAKEWPARAM(COoeGeneralPg::kBidColumns, CLBN_CHKCHANGE),
                      reinterpret_cast<LPARAM>(bids->GetSafeHwnd()));
    EXPECT_EQ(bids->GetCheck(price), 1);
    bids->SetCheck(time, 1);
    EXPECT_FALSE(list(look, COoeGeneralPg::kExchColumns)->IsWindowVisible());
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "options-order-entry-settings-look.png");
    // The book page: Z goes, M stays, though the two lists hold them in other places.
    CWnd* book = page(*sheet, 1);
    ASSERT_NE(book, look);
    book->CheckDlgButton(2027, BST_UNCHECKED);
    book->CheckDlgButton(COoeBookPg::kShowSeconds, BST_CHECKED);
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "options-order-entry-settings-book.png");
    sheet->SendMessage(WM_COMMAND, IDOK);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view->GetDecimals(), 4);
  EXPECT_EQ(view->Settings().theme, 6);
  EXPECT_EQ(view->GetLevelBack(0), RGB(1, 2, 3));
  EXPECT_TRUE(view->Settings().showSeconds);
  EXPECT_FALSE(view->Settings().ExchangeOn('Z'));
  EXPECT_TRUE(view->Settings().ExchangeOn('M'));
  const int timeColumn = view->ColumnIndex(COptionsOeView::kBidRows, optoe::kColTime);
  ASSERT_GT(timeColumn, 0);
  EXPECT_GT(view->BidGrid()->GetColumnWidth(timeColumn), 0);
  // The option is asked for again and its book comes back; one subscription of each kind.
  ASSERT_TRUE(WaitFor([&] {
    return frame->GetContract() == call && !Column(*view->BidGrid(), kMakerCol).empty();
  }));
  const std::map<CString, int> expected = {{"L1 IBM", 1}, {"OPT " + call, 1}, {"BOOK " + call, 1}};
  EXPECT_EQ(frame->GetSubscriptions(), expected);
}

TEST_F(OptionsOeOnScreen, TheGreekBarShowsTheFieldsChosenInItsDialogInTheirOrder) {
  ASSERT_TRUE(LogIn());
  const CSettingsSection defaults(SL2Settings::FileOf("OptionsOe-0", ""), "OptionsOe-0");
  defaults.SetText("OptionalBars", "1,1,1,0,1,0,1,1,0");
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  auto texts = [](CListBox& list) {
    std::vector<CString> all;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      all.push_back(text);
    }
    return all;
  };
  auto pick = [](CListBox& list, UINT text) {
    list.SetCurSel(list.FindStringExact(-1, LoadResText(text)));
  };
  auto enabled = [](CWnd* dialog, int id) {
    dialog->UpdateDialogControls(dialog, FALSE);
    return dialog->GetDlgItem(id)->IsWindowEnabled() != 0;
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& available = *static_cast<CListBox*>(dialog->GetDlgItem(COoeGreekBarDlg::kAvailable));
    auto& chosen = *static_cast<CListBox*>(dialog->GetDlgItem(COoeGreekBarDlg::kChosen));
    EXPECT_EQ(texts(chosen),
              (std::vector<CString>{LoadResText(8320), LoadResText(8321), LoadResText(8322),
                                    LoadResText(8323), LoadResText(8324)}));
    EXPECT_EQ(available.GetCount(), 4);
    // None chosen: the dialog says so and stays.
    while (chosen.GetCount() > 0) {
      chosen.SetCurSel(0);
      dialog->SendMessage(WM_COMMAND, COoeGreekBarDlg::kRemove);
    }
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9513));
    dialog->SendMessage(WM_COMMAND, IDOK);
    ASSERT_TRUE(dialog->IsWindowVisible());
    // Net change first, then delta and the rest up to seven fields.
    for (const UINT text : {8328u, 8320u, 8321u, 8322u, 8323u, 8324u, 8327u}) {
      pick(available, text);
      dialog->SendMessage(WM_COMMAND, COoeGreekBarDlg::kAdd);
    }
    EXPECT_EQ(chosen.GetCount(), COoeGreekBarDlg::kMaxChosen);
    pick(available, 8325);
    EXPECT_FALSE(enabled(dialog, COoeGreekBarDlg::kAdd)) << "seven is the most";
    dialog->SendMessage(WM_COMMAND, COoeGreekBarDlg::kAdd);
    EXPECT_EQ(chosen.GetCount(), COoeGreekBarDlg::kMaxChosen);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "options-order-entry-greek-bar.png");
    dialog->SendMessage(WM_COMMAND, IDOK);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdGreekBar));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view->Settings().greeks, (std::vector<int>{9, 1, 2, 3, 4, 5, 8}));
  // The net change leads the bar.
  auto left = [&](UINT id) {
    CRect r;
    view->GetDlgItem(id)->GetWindowRect(&r);
    return r.left;
  };
  EXPECT_TRUE(view->GetDlgItem(1704)->IsWindowVisible());
  EXPECT_LT(left(1704), left(1699));
  EXPECT_LT(left(1699), left(1696));
}

TEST_F(OptionsOeOnScreen, BarsHiddenFromTheViewMenuGiveTheirRoomToTheGrids) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  auto placeOf = [&](UINT id) { return PlaceOf(*view, id); };
  constexpr UINT kBelowOrderBar[] = {COptionsOeView::kExpiryId, 1037, 1024, 1607, 1262};
  std::map<UINT, CRect> before;
  for (const UINT id : kBelowOrderBar) before[id] = placeOf(id);
  const int gridTop = view->GetGridTop();
  EXPECT_TRUE(view->IsBarShown(optoe::kOrderBar));
  CRect grid;
  view->BidGrid()->GetWindowRect(&grid);
  view->ScreenToClient(&grid);
  EXPECT_EQ(grid.top, gridTop);

  // The order bar goes: its controls hide and the grids move up by its height.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 59149));
  EXPECT_FALSE(view->IsBarShown(optoe::kOrderBar));
  EXPECT_FALSE(view->GetDlgItem(1607)->IsWindowVisible());
  EXPECT_FALSE(view->GetDlgItem(COptionsOeView::kBuyId)->IsWindowVisible());
  EXPECT_EQ(view->GetGridTop(), gridTop - 72);
  view->BidGrid()->GetWindowRect(&grid);
  view->ScreenToClient(&grid);
  EXPECT_EQ(grid.top, gridTop - 72);
  // The series bar goes too: the quotes move up to the top.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32803));
  EXPECT_EQ(placeOf(1037).top, before[1037].top - 36);
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-fewer-bars.png");

  // Both back: every control where it was.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32803));
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 59149));
  for (const UINT id : kBelowOrderBar) {
    EXPECT_EQ(placeOf(id), before[id]) << id;
    EXPECT_TRUE(view->GetDlgItem(id)->IsWindowVisible()) << id;
  }
  EXPECT_EQ(view->GetGridTop(), gridTop);

  // The shown bars are kept with the window.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 33263));
  frame->SaveSettings();
  EXPECT_EQ(CSettingsSection(frame->SettingsFile(), frame->GetSection()).Text("OptionalBars"),
            "1,1,1,0,1,0,1,1,0");
}

// The ticket filled as a trader fills it: quantity, price, time in force, account and destination.
void FillTicket(CPresenter& presenter, COptionsOeView& view, const char* quantity,
                const char* price) {
  auto edit = [&](UINT id) {
    CWnd* control = view.GetDlgItem(id);
    CWnd* inner = control ? control->GetWindow(GW_CHILD) : nullptr;
    return (inner ? inner : control)->GetSafeHwnd();
  };
  ASSERT_TRUE(si::ReplaceText(presenter, edit(COptionsOeView::kQuantityId), quantity));
  ASSERT_TRUE(si::ReplaceText(presenter, edit(COptionsOeView::kPriceId), price));
  ASSERT_TRUE(si::ReplaceText(presenter, edit(COptionsOeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(si::ReplaceText(presenter, edit(COptionsOeView::kDestId), "CBOE"));
}

TEST_F(OptionsOeOnScreen, TheKeypadFillsTheQuantityAndEnterSendsOnlyTheOptionShown) {
  ASSERT_TRUE(LogIn());
  MiscKeys& misc = m_global->Settings.Misc;
  misc.NumPadQty = true;
  misc.QuickOeQty = true;
  misc.TransmitKey = true;
  m_global->Settings.Ooe.ButtonHilite = 3;
  // The ticket stays as it was after an order.
  m_global->Settings.Ooe.AfterAction = 2;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  si::Settle(*m_presenter);
  // A click on the best ask arms the buy.
  CRect cell;
  ASSERT_TRUE(view->AskGrid()->GetCellRect(1, kPriceCol, &cell));
  view->AskGrid()->ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->AskGrid()->GetSafeHwnd(), cell.CenterPoint()));
  ASSERT_EQ(view->SideHiliteText(), LoadResText(2709));
  FillTicket(*m_presenter, *view, "1", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  const HWND top = frame->GetSafeHwnd();

  // Keypad 0 typed in the price: ten lots; 3 three lots.
  HWND price = view->GetDlgItem(COptionsOeView::kPriceId)->GetWindow(GW_CHILD)->GetSafeHwnd();
  ASSERT_TRUE(si::ClickControl(*m_presenter, price));
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_0, Qt::KeypadModifier));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId),
            m_global->FormatLotQuantity(10, false));
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_3, Qt::KeypadModifier));
  const CString threeLots = m_global->FormatLotQuantity(3, false);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), threeLots);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), "0.10") << "the price keeps its text";

  // Another underlying typed but not loaded: the keypad's Enter refuses and sends nothing.
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  HWND symbol = view->SymbolCombo().GetWindow(GW_CHILD)->GetSafeHwnd();
  ASSERT_TRUE(si::ReplaceText(*m_presenter, symbol, "MSFT"));
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(9512));
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_Enter, Qt::KeypadModifier));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  // Plain Enter in the box loads what it names; the keypad's Enter alone sends.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, symbol, "IBM"));
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_Enter, Qt::KeypadModifier));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sent + 1; }));
  const COrderMsg& order = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(order.Side, 'B');
  EXPECT_EQ(order.Qty, std::atoi(threeLots.GetString()));
  EXPECT_EQ(order.Sym, CQuoteServer::OptionSeriesOf("IBM")[2].sym);

  // Without the send key setting the keypad's Enter is a plain Enter: nothing goes.
  misc.TransmitKey = false;
  ASSERT_TRUE(si::ClickControl(*m_presenter, price));
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_Enter, Qt::KeypadModifier));
  Advance(125);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent + 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, TheSpinButtonsStepTheQuantityAndTheStopPrice) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.VurGeneral.OptQtyInc = 5;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Control(*view, COptionsOeView::kQuantityId), "1"));
  auto click = [&](UINT spin, bool up) {
    CRect arrows;
    view->GetDlgItem(spin)->GetWindowRect(&arrows);
    const CPoint at(arrows.CenterPoint().x,
                    up ? arrows.top + arrows.Height() / 4 : arrows.bottom - arrows.Height() / 4);
    EXPECT_TRUE(si::ClickAt(*m_presenter, Control(*view, spin), at));
    // Apart, so that no two clicks are a double click.
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kOptionSymbolId)));
  };
  const struct {
    bool up;
    const char* quantity;
  } steps[] = {{true, "6"}, {true, "11"}, {false, "6"}, {false, "1"}, {false, "1"}};
  for (const auto& step : steps) {
    click(COptionsOeView::kQuantitySpinId, step.up);
    EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), step.quantity);
  }
  // The price bar shown, its stop price steps by a cent.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32789));
  click(COptionsOeView::kStopPriceSpinId, true);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kStopPriceId), "0.01");
}

TEST_F(OptionsOeOnScreen, AnOrderFromTheTicketReachesTheServerAndIsMarkedInTheBook) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.IncludeOrders = true;
  m_global->Settings.Ooe.AfterAction = 2;
  // The orders rest at the exchange.
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;

  // An empty ticket says what it lacks first and sends nothing.
  const std::size_t sentBefore = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2893));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sentBefore);

  // A bid and an offer far from the market, so that both rest.
  const CQuoteMsg best = CQuoteServer::MakeOptionExchangeQuote(call, 0, 0);
  const CString low = "0.05";
  CString high;
  high.Format("%.2f", best.AskPrice * 3);
  FillTicket(*m_presenter, *view, "5", low.GetString());
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  FillTicket(*m_presenter, *view, "3", high.GetString());
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kSellId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 2; }));
  const COrderUpdateItem& buy = *m_orderServer->GetOrders()[0];
  EXPECT_EQ(buy.Instrument, 'O');
  EXPECT_EQ(buy.Sym, call);
  EXPECT_EQ(buy.Side, 'B');
  EXPECT_EQ(buy.Qty, 5);
  EXPECT_DOUBLE_EQ(buy.LmtPrice, atof(low.GetString()));
  EXPECT_EQ(buy.Acct, "DEMO1");
  EXPECT_EQ(buy.Dest, "CBOE");
  EXPECT_EQ(buy.Underlying, "IBM");
  EXPECT_EQ(buy.PutCall, 'C');
  EXPECT_EQ(buy.OpenClose, 'O');
  const COrderUpdateItem& sell = *m_orderServer->GetOrders()[1];
  EXPECT_EQ(sell.Side, 'S');
  EXPECT_EQ(sell.Qty, 3);

  // The server's news of both marks them in the ladders, tagged with their destination.
  auto ownRow = [&](CGridCtrl& grid) {
    for (int row = 1; row <= COptionsOeView::kGridRows; ++row) {
      if (grid.GetItemData(row, kMakerCol) != 0) return row;
    }
    return 0;
  };
  ASSERT_TRUE(WaitFor(
      [&] { return view->FindBookOrder(buy.RecordId) && view->FindBookOrder(sell.RecordId); }));
  Advance(125);
  EXPECT_GT(ownRow(*view->AskGrid()), 0);
  EXPECT_EQ(view->BidGrid()->GetItemText(ownRow(*view->BidGrid()), kMakerCol), " CBOE");
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-ticket.png");

  // Cancel the buys, from the Orders menu, after the trader agrees: only the buy goes.
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_dialogs.ExpectMessageBox(IDYES, call);
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdCancelBuys));
  ASSERT_TRUE(WaitFor([&] { return buy.LvsQty == 0; }));
  // The server has cancelled it; the window hears of it a moment later.
  ASSERT_TRUE(WaitFor([&] { return view->FindBookOrder(buy.RecordId) == nullptr; }));
  EXPECT_EQ(sell.LvsQty, 3);
  Advance(125);
  EXPECT_EQ(ownRow(*view->BidGrid()), 0);

  // A click on the sell's tag in the ask ladder cancels it.
  const int sellRow = ownRow(*view->AskGrid());
  ASSERT_GT(sellRow, 0);
  CRect cell;
  ASSERT_TRUE(view->AskGrid()->GetCellRect(sellRow, kMakerCol, &cell));
  view->AskGrid()->ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->AskGrid()->GetSafeHwnd(), cell.CenterPoint()));
  ASSERT_TRUE(WaitFor([&] { return sell.LvsQty == 0; }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// An account reload frees every order record while the book shows the trader's order and its
// cancel question is open: the book and the cancel find the order again by its number, never
// through the freed record.
TEST_F(OptionsOeOnScreen, TheBooksOrdersOutliveAReloadOfTheOrderRecords) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.IncludeOrders = true;
  m_global->Settings.Ooe.AfterAction = 2;
  m_global->Settings.Misc.CxlConfirm = true;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = frame->GetContract();
  CString high;
  high.Format("%.2f", CQuoteServer::MakeOptionExchangeQuote(call, 0, 0).AskPrice * 3);
  FillTicket(*m_presenter, *view, "3", high.GetString());
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kSellId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 1; }));
  const int recordId = m_orderServer->GetOrders()[0]->RecordId;
  ASSERT_TRUE(WaitFor([&] { return view->FindBookOrder(recordId) != nullptr; }));
  Advance(125);
  int tagRow = 0;
  for (int row = 1; row <= COptionsOeView::kGridRows && tagRow == 0; ++row) {
    if (view->AskGrid()->GetItemData(row, kMakerCol) != 0) tagRow = row;
  }
  ASSERT_GT(tagRow, 0);

  // Clicked, and the records freed while the question is open: nothing is cancelled.
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  m_dialogs.OnNextMessageBox([&](const MessageBoxRequest&) {
    m_global->Cache.ClearOrders('O');
    return IDYES;
  });
  CRect cell;
  ASSERT_TRUE(view->AskGrid()->GetCellRect(tagRow, kMakerCol, &cell));
  view->AskGrid()->ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->AskGrid()->GetSafeHwnd(), cell.CenterPoint()));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent) << "a cancel from a freed record";
  EXPECT_EQ(view->FindBookOrder(recordId), nullptr);
  // The book repaints without the record.
  Advance(125);
  si::Settle(*m_presenter);
  EXPECT_EQ(m_orderServer->GetOrders()[0]->LvsQty, 3);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// An order row of the hot-key file on the shown option: a buy of 7 at 0.10 for DEMO1 to CBOE,
// loading the ticket (style 2) or sending at once (style 1).
CHotKeyRow OptionOrderRow(WORD id, int style, const CString& symbol) {
  CHotKeyRow row;
  row.FormatMark = true;
  row.CommandId = static_cast<std::int16_t>(id);
  row.Category = CHotKeyRow::kCategoryOrder;
  row.Action = 1;
  row.ExecStyle = style;
  row.Symbol = symbol;
  row.Quantity = 7;
  row.PriceBase = "0.10";
  row.Account = "DEMO1";
  row.Destination = "CBOE";
  row.TimeInForce = "DAY";
  row.RepeatCount = 1;
  row.Label.Format("Key %d", id);
  return row;
}

TEST_F(OptionsOeOnScreen, ADroppedDeskOrderFillsTheTicketAndItsChildrenCarryItsMarks) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Desk.DragQty = 1;
  m_global->Settings.Ooe.AfterAction = 2;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = frame->GetContract();
  // The desk's order: a buy of 20 resting far below the market.
  FillTicket(*m_presenter, *view, "20", "0.05");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 1; }));
  const COrderUpdateItem& parent = *m_orderServer->GetOrders()[0];
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(parent.RecordId); }));
  // The ticket changed since: the desk order's terms come back with the drop.
  FillTicket(*m_presenter, *view, "1", "0.50");

  // A text out of form puts the window in desk mode but lists nothing.
  const QString overlong(52, QChar('A'));
  ASSERT_TRUE(
      si::DropText(*m_presenter, view->GetSafeHwnd(),
                   QString("_ORV~a~b~0.05~0~%1~%2~1~DAY~").arg(overlong).arg(parent.RecordId)));
  EXPECT_TRUE(view->IsDeskMode());
  EXPECT_EQ(view->GetDeskOrderCount(), 0);
  EXPECT_EQ(m_dialogs.Boxes().size(), 0u);

  const QString text = QString("_ORV~a~b~0.07~0~DEMO1~%1~1~DAY~").arg(parent.RecordId);
  ASSERT_TRUE(si::DropText(*m_presenter, view->GetSafeHwnd(), text));
  ASSERT_TRUE(si::DropText(*m_presenter, view->GetSafeHwnd(), text));
  EXPECT_EQ(view->GetDeskOrderCount(), 1) << "a second drop of the same order adds no line";
  EXPECT_TRUE(view->GetDlgItem(COptionsOeView::kDeskOrdersId)->IsWindowVisible());
  EXPECT_FALSE(view->GetDlgItem(COptionsOeView::kSymbolId)->IsWindowEnabled());
  EXPECT_FALSE(view->GetDlgItem(COptionsOeView::kHistoryButtonId)->IsWindowEnabled());
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "20");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), "0.07");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kAccountId), "DEMO1");
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-desk-order.png");

  // A sell is no child of a buy: refused, nothing sent.
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDOK, "Side does not match");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kSellId)));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  // A buy goes, marked as the desk order's child.
  ASSERT_TRUE(si::ReplaceText(*m_presenter,
                              view->GetDlgItem(COptionsOeView::kQuantityId)->GetSafeHwnd(), "5"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sent + 1; }));
  const COrderMsg child = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(child.Sym, call);
  EXPECT_EQ(child.Qty, 5);
  EXPECT_EQ(child.OrderFlags & 0x1000100, 0x1000100);
  EXPECT_EQ(child.ParentRecordId, parent.RecordId);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), "0.07") << "kept for the next child";

  // The desk order done: its line goes and the window lets go of its option.
  m_global->Settings.Misc.MultiCxlConfirm = false;
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdCancelAll));
  ASSERT_TRUE(WaitFor([&] { return view->GetDeskOrderCount() == 0; }));
  EXPECT_EQ(view->CurrentDeskOrder(), nullptr);
  EXPECT_TRUE(frame->GetContract().IsEmpty());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, HotKeyButtonsChosenInTheEditorShowOnTheBar) {
  ASSERT_TRUE(LogIn());
  const std::vector<CHotKeyRow> rows = {OptionOrderRow(11000, 2, CHotKeyTable::MarkerCurrent()),
                                        OptionOrderRow(11001, 1, CHotKeyTable::MarkerCurrent())};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 0;
  m_global->HotKeys.BuildAccelerators(true, false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  EXPECT_FALSE(view->IsBarShown(optoe::kHkButtonBar));
  WORD chosen = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* editor = dynamic_cast<CHkButtonBarDlg*>(dialog);
    ASSERT_NE(editor, nullptr);
    static_cast<CListBox*>(editor->GetDlgItem(CHkButtonBarDlg::kKeys))->SetCurSel(0);
    editor->Add();
    ASSERT_EQ(editor->Entries().size(), 1u);
    chosen = editor->Entries()[0].CommandId;
    editor->SendMessage(WM_COMMAND, IDOK);
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    COptionsOeView::kCmdHkButtonEditor));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view->Settings().hkButtons[0].CommandId, chosen);
  EXPECT_TRUE(view->IsBarShown(optoe::kHkButtonBar));
  CWnd* first = view->GetDlgItem(COptionsOeView::kHkButtonIds[0]);
  EXPECT_TRUE(first->IsWindowVisible());
  CString label;
  first->GetWindowText(label);
  EXPECT_EQ(label, m_global->HotKeys.FindRow(chosen)->Label);
  EXPECT_FALSE(label.IsEmpty());
  EXPECT_FALSE(view->GetDlgItem(COptionsOeView::kHkButtonIds[1])->IsWindowVisible());
}

TEST_F(OptionsOeOnScreen, HotKeyButtonsFillTheTicketSendAndCancel) {
  ASSERT_TRUE(LogIn());
  m_orderServer->SetFillAtOnce(false);
  m_global->Settings.Ooe.AfterAction = 2;
  m_global->Settings.Misc.MultiCxlConfirm = false;
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  const CString call = series[2].sym;
  const CString put = series[3].sym;
  CHotKeyRow cancelBuys = OptionOrderRow(11003, 0, "");
  cancelBuys.Category = CHotKeyRow::kCategoryWindow;
  cancelBuys.Action = 23;
  CHotKeyRow byKey = OptionOrderRow(11000, 2, CHotKeyTable::MarkerCurrent());
  byKey.KeyCode = VK_F2;
  byKey.OrderType = 3;  // a stop limit, its stop from the second price
  byKey.SecondPriceBase = "0.20";
  byKey.SecondQuantity = 4;  // shown four at a time
  const std::vector<CHotKeyRow> rows = {byKey,
                                        OptionOrderRow(11001, 1, CHotKeyTable::MarkerCurrent()),
                                        OptionOrderRow(11002, 1, put), cancelBuys};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 0;
  m_global->HotKeys.BuildAccelerators(true, false);
  ASSERT_NE(m_global->HotKeys.FindRow(11000), nullptr);

  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  for (int slot = 0; slot < 4; ++slot) {
    view->Settings().hkButtons[static_cast<std::size_t>(slot)] =
        SHkButton{static_cast<WORD>(11000 + slot), RGB(0, 96, 0), RGB(255, 255, 255)};
  }
  // The hot-key bar, shown from the View menu, puts the four keys on one row.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 33220));
  auto button = [&](int slot) {
    return Control(*view, COptionsOeView::kHkButtonIds[static_cast<std::size_t>(slot)]);
  };
  ASSERT_TRUE(IsWindowVisible(button(3)));
  EXPECT_EQ(view->GetControlText(COptionsOeView::kHkButtonIds[1]), "Key 11001");
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-hot-keys.png");

  // A loading key, pressed or clicked, fills the ticket and sends nothing.
  CWnd* priceEdit = view->GetDlgItem(COptionsOeView::kPriceId)->GetWindow(GW_CHILD);
  ASSERT_NE(priceEdit, nullptr);
  ASSERT_TRUE(si::PressKey(*m_presenter, priceEdit->GetSafeHwnd(), Qt::Key_F2));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "7");
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Control(*view, COptionsOeView::kQuantityId), "1"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(0)));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "7");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kAccountId), "DEMO1");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kDestId), "CBOE");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kTifId), "DAY");
  EXPECT_DOUBLE_EQ(atof(view->GetTicketText(COptionsOeView::kPriceId).GetString()), 0.10);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kTypeId), LoadResText(2712));
  EXPECT_DOUBLE_EQ(atof(view->GetControlText(COptionsOeView::kStopPriceId).GetString()), 0.20);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kDisplayId), "4");
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());

  // A sending key sends the option's order straight from the row.
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(1)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Instrument, 'O');
  EXPECT_EQ(sent.Sym, call);
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 7);
  EXPECT_EQ(sent.Source, 'C');
  EXPECT_EQ(sent.Underlying, "IBM");
  EXPECT_EQ(sent.OpenClose, 'O');

  // A key naming another option switches to it first and sends once its quote is in.
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(2)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 2; }));
  EXPECT_EQ(frame->GetContract(), put);
  EXPECT_EQ(m_orderServer->GetOrders().back()->Sym, put);
  EXPECT_FALSE(view->IsHotKeyPending());

  // The window key cancels the shown option's buys only, once the station knows them.
  const COrderStore* orders = m_global->Cache.GetOrderStore('O');
  ASSERT_NE(orders, nullptr);
  ASSERT_TRUE(WaitFor([&] {
    const auto& open = orders->GetOpenOrders();
    return open.size() == 2 && std::all_of(open.begin(), open.end(),
                                           [](const auto* order) { return order->RecordId > 0; });
  }));
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(3)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().back()->LvsQty == 0; }));
  EXPECT_EQ(m_orderServer->GetOrders().front()->LvsQty, 7) << "the call's buy stays";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, ASendingKeyWaitingForItsOptionSendsForNoOtherOption) {
  ASSERT_TRUE(LogIn());
  m_orderServer->SetFillAtOnce(false);
  m_global->Settings.Ooe.AfterAction = 2;
  // A sending key for an option the quote server does not quote, so that it waits, and one for
  // the option shown.
  const std::vector<CHotKeyRow> rows = {OptionOrderRow(11000, 1, "IBMZZC"),
                                        OptionOrderRow(11001, 1, CHotKeyTable::MarkerCurrent())};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 0;
  m_global->HotKeys.BuildAccelerators(true, false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  for (std::size_t slot = 0; slot < rows.size(); ++slot) {
    view->Settings().hkButtons[slot] =
        SHkButton{static_cast<WORD>(11000 + slot), RGB(0, 96, 0), RGB(255, 255, 255)};
  }
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 33220));
  const auto button = [&](std::size_t slot) {
    return Control(*view, COptionsOeView::kHkButtonIds[slot]);
  };
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(0)));
  ASSERT_TRUE(view->IsHotKeyPending());

  // The trader loads the put meanwhile: the waiting key sends nothing for it and waits no more.
  const CString put = CQuoteServer::OptionSeriesOf("IBM")[3].sym;
  const HWND optionBox = Control(*view, COptionsOeView::kOptionSymbolId);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, optionBox, QString::fromUtf8(put.GetString())));
  ASSERT_TRUE(si::PressKey(*m_presenter, optionBox, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] {
    return frame->GetContract() == put && !frame->IsSwitchPending() &&
           !view->GetControlText(1037).IsEmpty();
  }));
  Advance(125);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());
  EXPECT_FALSE(view->IsHotKeyPending());
  // The next sending key is not held back by it.
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(1)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().front().Sym, put);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// The history drop-down open now, found among the screen's windows; null when none is.
COoeHistoryDlg* OpenHistory() {
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    if (auto* dialog = dynamic_cast<COoeHistoryDlg*>(CWnd::FromHandlePermanent(h))) {
      if (dialog->IsWindowVisible()) return dialog;
    }
  }
  return nullptr;
}

TEST_F(OptionsOeOnScreen, TheHistoryButtonDropsTheOptionsShownAndLoadsTheOneChosen) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  const CString call = series[2].sym;
  const CString put = series[3].sym;
  // Call, put, call again: each option once, the latest on top.
  for (const auto& step : {std::pair{1, put}, std::pair{0, call}}) {
    ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, step.first));
    ASSERT_TRUE(
        WaitFor([&] { return frame->GetContract() == step.second && !frame->IsSwitchPending(); }));
  }
  EXPECT_EQ(view->HistoryEntries(), (std::vector<CString>{call, put}));

  const HWND button = Control(*view, COptionsOeView::kHistoryButtonId);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  COoeHistoryDlg* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  CListCtrl& list = history->List();
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 0), put);
  EXPECT_EQ(list.GetSelectionMark(), 0) << "the option shown is highlighted";
  // Two entries are less than the list's room: it opens as tall as they are, under the button.
  CRect place;
  history->GetWindowRect(&place);
  CRect at;
  view->GetDlgItem(COptionsOeView::kHistoryButtonId)->GetWindowRect(&at);
  CRect item;
  ASSERT_TRUE(list.GetItemRect(0, &item, LVIR_BOUNDS));
  EXPECT_EQ(place.TopLeft(), CPoint(at.left, at.bottom));
  EXPECT_EQ(place.Height(), 2 * item.Height() + 2);
  si::Settle(*m_presenter);
  {
    // The window and its drop-down as the trader sees them.
    QImage shot = CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                                    ScreenshotFolder() / "options-order-entry-history.png");
    const QImage drop = m_presenter->Screenshot(history->GetSafeHwnd());
    EXPECT_TRUE(TextsOutside(history->GetSafeHwnd()).empty());
    CRect window;
    frame->GetWindowRect(&window);
    QPainter painter(&shot);
    painter.drawImage(QPoint(place.left - window.left, place.top - window.top), drop);
    painter.end();
    shot.save(
        QString::fromStdString((ScreenshotFolder() / "options-order-entry-history.png").string()));
  }

  // A click on the put loads it; the keyboard goes back to the window.
  CRect putRow;
  ASSERT_TRUE(list.GetItemRect(1, &putRow, LVIR_BOUNDS));
  list.ClientToScreen(&putRow);
  ASSERT_TRUE(si::ClickAt(*m_presenter, history->GetSafeHwnd(), putRow.CenterPoint()));
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == put && !frame->IsSwitchPending(); }));
  EXPECT_EQ(OpenHistory(), nullptr);
  EXPECT_TRUE(frame->IsChild(CWnd::GetFocus()) || CWnd::GetFocus() == frame);
  EXPECT_EQ(view->HistoryEntries(), (std::vector<CString>{put, call}));

  // Enter on the entry the arrow keys highlight loads it, as a click does.
  Advance(251);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(si::PressKey(*m_presenter, history->GetSafeHwnd(), Qt::Key_Down));
  ASSERT_TRUE(si::PressKey(*m_presenter, history->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == call && !frame->IsSwitchPending(); }));
  EXPECT_EQ(OpenHistory(), nullptr);

  // Escape closes the list and loads nothing.
  Advance(251);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  ASSERT_NE(OpenHistory(), nullptr);
  ASSERT_TRUE(si::PressKey(*m_presenter, OpenHistory()->GetSafeHwnd(), Qt::Key_Escape));
  EXPECT_EQ(OpenHistory(), nullptr);
  EXPECT_EQ(frame->GetContract(), call);

  // The button closes the list it opened: the click takes the activation away first, and the
  // list does not open again for the next 250 ms.
  Advance(251);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  ASSERT_NE(OpenHistory(), nullptr);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  EXPECT_EQ(OpenHistory(), nullptr);
  Advance(250);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  EXPECT_EQ(OpenHistory(), nullptr);
  Advance(1);
  ASSERT_TRUE(si::ClickControl(*m_presenter, button));
  EXPECT_NE(OpenHistory(), nullptr);
  // A click elsewhere in the window closes it too, leaving the keyboard where it went.
  const HWND quantity = Control(*view, COptionsOeView::kQuantityId);
  ASSERT_TRUE(si::ClickControl(*m_presenter, quantity));
  EXPECT_EQ(OpenHistory(), nullptr);
  EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), quantity);
  EXPECT_EQ(frame->GetContract(), call);
}

TEST_F(OptionsOeOnScreen, SellOnLeftFromThePreferencesSwapsTheSideButtons) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  auto placeOf = [&](UINT id) { return PlaceOf(*view, id); };
  const CRect buy = placeOf(COptionsOeView::kBuyId);
  const CRect sell = placeOf(COptionsOeView::kSellId);
  ASSERT_LT(buy.left, sell.left);
  // The trader ticks the options page's switch in the station's preferences.
  m_global->Settings.Ooe.ButtonHilite = 3;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = dynamic_cast<COeSettingsSheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(ClickTreeItemText(sheet->GetPageTreeControl(), "Options"));
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_optionsPage);
    ASSERT_TRUE(
        si::ClickControl(*m_presenter, ::GetDlgItem(sheet->m_optionsPage.GetSafeHwnd(), 1027)));
    ASSERT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(sheet->GetSafeHwnd(), IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));
  ASSERT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  ASSERT_TRUE(m_global->Settings.Ooe.SellOnLeft);
  EXPECT_EQ(placeOf(COptionsOeView::kSellId), buy);
  EXPECT_EQ(placeOf(COptionsOeView::kBuyId), sell);
  // The swap survives the bars moving the order bar up.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32803));
  const CRect raised = placeOf(COptionsOeView::kSellId);
  EXPECT_EQ(raised.left, buy.left);
  EXPECT_LT(raised.top, buy.top);
  EXPECT_EQ(placeOf(COptionsOeView::kBuyId).left, sell.left);
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-sell-on-left.png");
}

TEST_F(OptionsOeOnScreen, TheOptionIsDraggedOutOfTheDisabledSymbolBoxIntoAnotherWindow) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = frame->GetContract();
  COptionsOeFrame* other = OpenSecondWindow(*frame);
  ASSERT_NE(other, nullptr);
  // The text carries the option's key and its underlying.
  CDragAndDropInfo carried;
  ASSERT_TRUE(carried.DecodeFixString(view->OptionDragText()));
  ASSERT_EQ(carried.Symbols.GetCount(), 1);
  EXPECT_EQ(carried.Symbols.GetHead(), m_global->JoinShareClass(call, 'O'));
  EXPECT_EQ(carried.SecondTexts.GetHead(), "IBM");
  // In desk mode the symbol box is disabled and a press on it takes the option along; the
  // series stay as they are (the idle pass closes their boxes).
  CWinApp app("Rudorar");
  ASSERT_TRUE(si::DropText(*m_presenter, view->GetSafeHwnd(), "_ORV~a~b~0.05~0~X~999999~1~DAY~"));
  ASSERT_TRUE(view->IsDeskMode());
  for (const UINT id :
       {COptionsOeView::kExpiryId, COptionsOeView::kStrikeId, COptionsOeView::kCallPutId}) {
    EXPECT_FALSE(view->GetDlgItem(id)->IsWindowEnabled()) << id;
  }
  DragDropService* screenDrags = &GetDragDropService();
  ScriptedDragDrop drags;
  SetDragDropService(&drags);
  const CPoint into = si::MiddleOf(other->GetView()->GetSafeHwnd());
  drags.OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  const CPoint from = si::MiddleOf(view->SymbolCombo().GetWindow(GW_CHILD)->GetSafeHwnd());
  const bool dragged =
      si::DragAt(*m_presenter, view->GetSafeHwnd(), from, CPoint(from.x + 20, from.y + 20));
  SetDragDropService(screenDrags);
  ASSERT_TRUE(dragged);
  EXPECT_EQ(drags.DragsRun(), 1);
  EXPECT_TRUE(drags.Failures().empty());
  ASSERT_TRUE(WaitFor([&] { return other->GetContract() == call && !other->IsSwitchPending(); }));
  EXPECT_EQ(other->GetUnderlying(), "IBM");
  EXPECT_EQ(frame->GetContract(), call) << "the window dragged from keeps its option";
}

TEST_F(OptionsOeOnScreen, LinkWindowsStartsWithTheOptionAndAWindowClickedJoins) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString call = frame->GetContract();
  COptionsOeFrame* other = OpenSecondWindow(*frame);
  ASSERT_NE(other, nullptr);
  // The link command starts link mode with the option as an option key and its underlying.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32886));
  ASSERT_TRUE(m_main->IsLinkMode());
  EXPECT_EQ(m_main->GetLinkSymbol(), m_global->JoinShareClass(call, 'O'));
  EXPECT_EQ(m_main->GetLinkText(), "IBM");
  const int group = frame->GetLinkGroup();
  ASSERT_GT(group, 0);
  // The other window clicked joins the group and takes the option.
  ASSERT_TRUE(si::ClickAt(*m_presenter, other->GetSafeHwnd(),
                          si::MiddleOf(other->GetView()->BidGrid()->GetSafeHwnd())));
  EXPECT_EQ(other->GetLinkGroup(), group);
  ASSERT_TRUE(WaitFor([&] { return other->GetContract() == call && !other->IsSwitchPending(); }));
  // Escape ends link mode.
  ASSERT_TRUE(si::PressKey(*m_presenter, other->GetSafeHwnd(), Qt::Key_Escape));
  EXPECT_FALSE(m_main->IsLinkMode());
  // An underlying typed into the first window goes to the group.
  CWnd* edit = view->SymbolCombo().GetWindow(GW_CHILD);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, edit->GetSafeHwnd(), "MSFT"));
  ASSERT_TRUE(si::PressKey(*m_presenter, edit->GetSafeHwnd(), Qt::Key_Tab));
  ASSERT_TRUE(WaitFor([&] { return other->GetUnderlying() == "MSFT"; }));
  EXPECT_TRUE(other->GetContract().IsEmpty());
}

TEST_F(OptionsOeOnScreen, WhileLinkModeRunsThePointerOverTheWindowIsTheLinkCursor) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  ASSERT_NE(LoadResCursor(CBaseFrame::kLinkCursor), nullptr) << "the pack has it";
  // Whether the pointer, moved onto the middle of a part of the window, shows the link cursor.
  const auto linkShownOver = [&](HWND part) {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    QWidget* widget = si::WidgetFor(*m_presenter, part);
    if (!widget) return false;
    const CPoint middle = si::MiddleOf(part);
    QTest::mouseMove(widget, widget->mapFromGlobal(QPoint(middle.x, middle.y)));
    si::Settle(*m_presenter);
    bool standard = true;
    UINT id = 0;
    return DescribeCursor(GetCursor(), &standard, &id) && !standard &&
           id == CBaseFrame::kLinkCursor;
  };
  // The books fill most of the window; the order bar's buttons stand for the rest.
  const HWND parts[] = {view->BidGrid()->GetSafeHwnd(), view->AskGrid()->GetSafeHwnd(),
                        view->GetDlgItem(1319)->GetSafeHwnd()};
  for (const HWND part : parts) EXPECT_FALSE(linkShownOver(part)) << "before link mode";
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32886));
  ASSERT_TRUE(m_main->IsLinkMode());
  for (const HWND part : parts) EXPECT_TRUE(linkShownOver(part)) << "during link mode";
  ASSERT_TRUE(si::PressKey(*m_presenter, view->BidGrid()->GetSafeHwnd(), Qt::Key_Escape));
  ASSERT_FALSE(m_main->IsLinkMode());
  for (const HWND part : parts) EXPECT_FALSE(linkShownOver(part)) << "after link mode";
}

TEST_F(OptionsOeOnScreen, TheQuantityDefaultsComeWithAnUnderlyingButNotAfterARefresh) {
  // A second options exchange, so that the ticket proposes neither until the trader chooses.
  m_extraDests.push_back(OptionsExchange("PHLX"));
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.DefQty = 7;
  // The exchange shows five of an order by default.
  for (const auto& record : m_global->GetDestInfoList()) {
    if (record && record->Instrument == 'O' && record->Dest == "CBOE") record->DisplayQty = 5;
  }
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const auto ticket = [&] {
    return std::pair(view->GetTicketText(COptionsOeView::kQuantityId),
                     view->GetTicketText(COptionsOeView::kDisplayId));
  };
  auto* dests = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kDestId));
  ASSERT_NE(dests, nullptr);
  const CString all = LoadResText(3537);
  EXPECT_EQ(ticket(), std::pair(CString("7"), all));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "CBOE")));
  EXPECT_EQ(ticket(), std::pair(CString("7"), CString("5")));
  // Once the station refreshed its windows a new option clears the ticket but proposes nothing,
  // and the destination chosen leaves the trader's display quantity.
  frame->RefreshView();
  const auto ibm = CQuoteServer::OptionSeriesOf("IBM");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, 1));
  ASSERT_TRUE(
      WaitFor([&] { return frame->GetContract() == ibm[3].sym && !frame->IsSwitchPending(); }));
  EXPECT_EQ(ticket(), std::pair(CString("0"), all));
  CWnd* display = view->GetDlgItem(COptionsOeView::kDisplayId)->GetWindow(GW_CHILD);
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, display->GetSafeHwnd(), "9"));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "CBOE")));
  EXPECT_EQ(ticket(), std::pair(CString("0"), CString("9")));
  // A new underlying typed brings the defaults back.
  CWnd* symbol = view->SymbolCombo().GetWindow(GW_CHILD);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, symbol->GetSafeHwnd(), "MSFT"));
  ASSERT_TRUE(si::PressKey(*m_presenter, symbol->GetSafeHwnd(), Qt::Key_Tab));
  ASSERT_TRUE(WaitFor([&] { return frame->GetUnderlying() == "MSFT"; }));
  EXPECT_EQ(ticket(), std::pair(CString("7"), all));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "CBOE")));
  EXPECT_EQ(ticket(), std::pair(CString("7"), CString("5")));
}

TEST_F(OptionsOeOnScreen, TheQuantityAndOpenCloseFollowThePositionAsTheSettingsSay) {
  m_firstAccountFlags2 = 0x200;  // the first account chooses open or close on its orders
  ASSERT_TRUE(LogIn());
  OoeKeys& keys = m_global->Settings.Ooe;
  keys.UsePosAsDefQty = true;
  keys.ButtonHilite = 3;
  keys.PrefillOpenClose = 1;
  keys.PosChg = 0;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CString account = "DEMO1";  // the book's first account
  auto* accounts = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kAccountId));
  ASSERT_NE(accounts, nullptr);
  ASSERT_TRUE(
      ChooseItem(*view, COptionsOeView::kAccountId, accounts->FindStringExact(-1, account)));
  EXPECT_TRUE(view->GetDlgItem(COptionsOeView::kOpenCloseId)->IsWindowEnabled());
  Advance(125);
  si::Settle(*m_presenter);
  CRect cell;
  ASSERT_TRUE(view->AskGrid()->GetCellRect(1, kPriceCol, &cell));
  view->AskGrid()->ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->AskGrid()->GetSafeHwnd(), cell.CenterPoint()));
  ASSERT_EQ(view->SideHiliteText(), LoadResText(2709));
  FillTicket(*m_presenter, *view, "5", "0.10");

  // Short 300 arrives: the quantity becomes the position and a buy closes it.
  const auto deliverShort = [&](int shares) {
    CPositionMsg position;
    position.MsgType = MsgTypes::PositionMsg;
    position.Acct = account;
    position.Sym = frame->GetContract();
    position.Instrument = 'O';
    position.SharesSld = shares;
    m_global->Cache.Positions().ApplyPositionReply(position);
    frame->OnUpdateMsg(&position, nullptr);
  };
  deliverShort(300);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "300");
  const CString closing = optoe::DefaultOpenCloseText(LoadResText(2709), -300);
  ASSERT_FALSE(closing.IsEmpty());
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kOpenCloseId), closing);
  // With "PosChg" set the trader's quantity stays whatever the position does.
  keys.PosChg = 1;
  FillTicket(*m_presenter, *view, "4", "0.10");
  deliverShort(200);
  EXPECT_EQ(frame->GetPosition(), -200);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "4");
}

TEST_F(OptionsOeOnScreen, AWindowOpenedOnAClickedAskTakesItsSidePriceExchangeAccountAndQuantity) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.ButtonHilite = 3;
  m_global->Settings.Ooe.SymAcctChg = 1;  // the option's reply keeps the ticket as opened
  SWindowArgs args;
  args.symbol = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
  args.instrument = 'O';
  args.price = "0.55";
  args.numbers = {0, 'C'};  // the ask, quoted on the first venue
  args.account = "DEMO2";
  args.quantity = 3;
  auto* frame = dynamic_cast<COptionsOeFrame*>(m_global->OpenOptionsOeWindow(args));
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(
      WaitFor([&] { return !frame->GetContract().IsEmpty() && !frame->IsSwitchPending(); }));
  EXPECT_EQ(view->SideHiliteText(), LoadResText(2709)) << "taking the ask buys";
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kDestId), "CBOE");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), "0.55");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kAccountId), "DEMO2");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "3");
}

TEST_F(OptionsOeOnScreen, ThePriceOpensTheOrderTypeTheTypeTheStopPriceAndTheDestTheCurrency) {
  // An options exchange that trades in Canadian dollars.
  CPropDestItem tsx = OptionsExchange("TSXO");
  tsx.Currency = "CAD";
  m_extraDests.push_back(tsx);
  ASSERT_TRUE(LogIn());
  // The program's idle passes, which keep the fields open or closed (the session runs without
  // an application object).
  CWinApp app("Rudorar");
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  // The price bar shown from the View menu.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32789));
  ASSERT_TRUE(view->IsBarShown(optoe::kPriceBar));
  auto enabled = [&](UINT id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  auto* type = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kTypeId));
  ASSERT_NE(type, nullptr);
  // A number typed as the price opens the order type; a stop limit opens the stop price.
  FillTicket(*m_presenter, *view, "1", "0.25");
  EXPECT_TRUE(enabled(COptionsOeView::kTypeId));
  EXPECT_FALSE(enabled(COptionsOeView::kStopPriceId));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTypeId, 1));
  ASSERT_EQ(view->GetTicketText(COptionsOeView::kTypeId), LoadResText(2712));
  si::Settle(*m_presenter);
  EXPECT_TRUE(enabled(COptionsOeView::kStopPriceId));
  EXPECT_TRUE(enabled(COptionsOeView::kStopPriceSpinId));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTypeId, 0));
  si::Settle(*m_presenter);
  EXPECT_FALSE(enabled(COptionsOeView::kStopPriceId));
  EXPECT_FALSE(enabled(COptionsOeView::kStopPriceSpinId));
  // A price word takes no order type: the type chosen goes and the box closes.
  CWnd* priceEdit = view->GetDlgItem(COptionsOeView::kPriceId)->GetWindow(GW_CHILD);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, priceEdit->GetSafeHwnd(),
                              QString::fromUtf8(LoadResText(2879).GetString())));
  si::Settle(*m_presenter);
  EXPECT_FALSE(enabled(COptionsOeView::kTypeId));
  EXPECT_EQ(type->GetCurSel(), -1);
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-order-entry-price-words.png");

  // The destination chosen brings its currency; one without a currency leaves none chosen.
  auto* dests = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kDestId));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "TSXO")));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kCurrencyId), "CAD");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "CBOE")));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kCurrencyId), "");
  // Once the station refreshed its windows the trader's currency stays.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "TSXO")));
  frame->RefreshView();
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests->FindStringExact(-1, "CBOE")));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kCurrencyId), "CAD");
}

TEST_F(OptionsOeOnScreen, ANewOptionProposesTheDefaultPriceOfTheSettings) {
  ASSERT_TRUE(LogIn());
  OoeKeys& keys = m_global->Settings.Ooe;
  // Both sides alike: the ask and five cents, as a stop.
  keys.PriceDef = 1;
  keys.BuyPrice = keys.SellPrice = LoadResText(2704);
  keys.BuyInc = keys.SellInc = 0.05;
  keys.BuyStp = keys.SellStp = 1;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 32789));
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  const CQuoteInfo* call = m_global->Cache.FindQuoteInfo(series[2].sym, 'O');
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId),
            DoubleToDisplayString(call->AskPrice + 0.05));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kTypeId), LoadResText(2823));
  // The sides set apart: the new option's last trade, no stop type.
  keys.SellPrice = LoadResText(2703);
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, 1));
  ASSERT_TRUE(
      WaitFor([&] { return frame->GetContract() == series[3].sym && !frame->IsSwitchPending(); }));
  const CQuoteInfo* put = m_global->Cache.FindQuoteInfo(series[3].sym, 'O');
  ASSERT_NE(put, nullptr);
  ASSERT_GT(put->LastPrice, 0);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), DoubleToDisplayString(put->LastPrice));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kTypeId), "");
  // Without a default price the box says 0.
  keys.PriceDef = 0;
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, 0));
  ASSERT_TRUE(
      WaitFor([&] { return frame->GetContract() == series[2].sym && !frame->IsSwitchPending(); }));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kPriceId), "0");
}

TEST_F(OptionsOeOnScreen, TheSeriesBoxesStandOutWhileTheyNameAnotherOption) {
  ASSERT_TRUE(LogIn());
  CWinApp app("Rudorar");
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  si::Settle(*m_presenter);
  EXPECT_FALSE(view->IsSeriesHilited());
  // Another option typed but not loaded: the boxes stand out in the highlight colours.
  const HWND option = Control(*view, COptionsOeView::kOptionSymbolId);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, option, "IBMXYZ"));
  EXPECT_TRUE(view->IsSeriesHilited());
  const QImage shot =
      CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                        ScreenshotFolder() / "options-order-entry-series-typed.png");
  CRect strike;
  view->GetDlgItem(COptionsOeView::kStrikeId)->GetWindowRect(&strike);
  CRect window;
  frame->GetWindowRect(&window);
  const QColor inside =
      shot.pixelColor(strike.left - window.left + 4, strike.CenterPoint().y - window.top);
  EXPECT_EQ(RGB(inside.red(), inside.green(), inside.blue()), GetSysColor(COLOR_HIGHLIGHT));
  // The option shown typed again: back to the window's colours.
  ASSERT_TRUE(
      si::ReplaceText(*m_presenter, option, QString::fromUtf8(frame->GetContract().GetString())));
  EXPECT_FALSE(view->IsSeriesHilited());
}

TEST_F(OptionsOeOnScreen, ATypedOptionsUnderlyingReachesTheLinkedWindows) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  COptionsOeFrame* other = OpenSecondWindow(*frame);
  ASSERT_NE(other, nullptr);
  frame->SetLinkGroup(3);
  other->SetLinkGroup(3);
  // The option typed brings its underlying, which the linked window loads.
  const CString wanted = CQuoteServer::OptionSeriesOf("IBM")[7].sym;
  const HWND option = Control(*view, COptionsOeView::kOptionSymbolId);
  ASSERT_TRUE(si::TypeInto(*m_presenter, option, QString::fromUtf8(wanted.GetString())));
  ASSERT_TRUE(si::PressKey(*m_presenter, option, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == wanted && !frame->IsSwitchPending(); }));
  ASSERT_TRUE(WaitFor([&] { return other->GetUnderlying() == "IBM"; }));
  EXPECT_TRUE(other->GetContract().IsEmpty());
  EXPECT_EQ(frame->GetContract(), wanted);
}

TEST_F(OptionsOeOnScreen, TheQuoteLinesFollowTheUnderlyingAndTheOptionAsTheyTrade) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  const struct {
    const char* line;
    CString sym;
    char instrument;
    UINT last;
  } lines[] = {{"underlying", "IBM", 0, 1499}, {"option", frame->GetContract(), 'O', 1039}};
  for (const auto& line : lines) {
    const auto record = [&] { return m_global->Cache.FindQuoteInfo(line.sym, line.instrument); };
    ASSERT_NE(record(), nullptr);
    const double before = record()->LastPrice;
    const CString shown = view->GetControlText(line.last);
    EXPECT_EQ(shown, m_global->FormatPriceEx(before, 2)) << line.line;
    m_quoteServer->PushQuote(line.sym);
    ASSERT_TRUE(WaitFor([&] { return record() && record()->LastPrice != before; })) << line.line;
    Advance(125);
    EXPECT_EQ(view->GetControlText(line.last), m_global->FormatPriceEx(record()->LastPrice, 2))
        << "the " << line.line << " line stayed at " << shown.Str();
  }
}

TEST_F(OptionsOeOnScreen, OnTheMarketAnOptionOrderRestsBelowItAndFillsAtItsAsk) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.AfterAction = 2;
  ASSERT_TRUE(m_orderServer->RestOnMarket("127.0.0.1", m_quoteServer->GetPort()));
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const CQuoteInfo* option = m_global->Cache.FindQuoteInfo(frame->GetContract(), 'O');
  ASSERT_NE(option, nullptr);
  const double ask = option->AskPrice;
  CString above;
  above.Format("%.2f", ask + 1);

  // A bid far below the market rests; one above the ask takes it.
  FillTicket(*m_presenter, *view, "1", "0.05");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  FillTicket(*m_presenter, *view, "2", above.GetString());
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  const auto& orders = m_orderServer->GetOrders();
  ASSERT_TRUE(
      WaitFor([&] { return orders.size() == 2 && orders[1]->Status != OrderStatusNs::New; }));
  EXPECT_EQ(orders[1]->Status, OrderStatusNs::Filled);
  EXPECT_DOUBLE_EQ(orders[1]->AvgExecPrice, ask);
  EXPECT_EQ(orders[0]->Status, OrderStatusNs::New) << "the option is quoted: its bid rests";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, BuyAndSellSendOnlyTheOptionShownWithItsOwnTerms) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.AfterAction = 2;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  // The put of the lower strike: another right and another strike than the call shown.
  const CQuoteServer::SOptionSeriesEntry put = CQuoteServer::OptionSeriesOf("IBM")[1];
  FillTicket(*m_presenter, *view, "2", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));

  // The put typed into the option box but not loaded: neither button sends.
  const HWND optionBox = Control(*view, COptionsOeView::kOptionSymbolId);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, optionBox, QString::fromUtf8(put.sym.GetString())));
  for (const UINT button : {COptionsOeView::kBuyId, COptionsOeView::kSellId}) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9515));
    ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, button)));
  }
  Advance(125);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());

  // Loaded with Enter, the put is bought with its own strike, right and expiry.
  ASSERT_TRUE(si::PressKey(*m_presenter, optionBox, Qt::Key_Return));
  ASSERT_TRUE(
      WaitFor([&] { return frame->GetContract() == put.sym && !frame->IsSwitchPending(); }));
  FillTicket(*m_presenter, *view, "2", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().front();
  EXPECT_EQ(sent.Sym, put.sym);
  EXPECT_EQ(sent.PutCall, 'P');
  EXPECT_DOUBLE_EQ(sent.StrikePrice, put.strike);
  EXPECT_EQ(sent.Maturity, put.expiry);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, AnOptionWhoseRecordGoesWhileItsOrderAwaitsConfirmationIsNotSent) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.AfterAction = 2;
  m_global->Settings.Misc.OrderConfirm = true;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  FillTicket(*m_presenter, *view, "2", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  // While the trader reads the confirmation, the cache lets the option's record go, as it does
  // once nothing subscribes it any more.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_global->Cache.RemoveQuoteInfo(m_global->Cache.QuoteKey(frame->GetContract(), 'O'));
    m_global->FrameHub.BroadcastQuoteRecordsRemoved();
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(9516));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  Advance(125);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, LeavingASeriesSelectorLoadsTheOptionItNames) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const auto series = CQuoteServer::OptionSeriesOf("IBM");
  // Each selector stepped on with the arrow key, its list closed, and left with Tab: the put,
  // then the put of the higher strike, then that put of the later expiry.
  const struct {
    UINT box;
    std::size_t option;
  } steps[] = {{COptionsOeView::kCallPutId, 3},
               {COptionsOeView::kStrikeId, 5},
               {COptionsOeView::kExpiryId, 11}};
  for (const auto& step : steps) {
    const HWND box = Control(*view, step.box);
    const CString wanted = series[step.option].sym;
    ASSERT_TRUE(si::ClickControl(*m_presenter, box));
    ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Escape));
    ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Down));
    EXPECT_NE(frame->GetBookSymbol(), wanted) << "the arrow alone asks for nothing";
    ASSERT_TRUE(si::PressKey(*m_presenter, box, Qt::Key_Tab));
    EXPECT_TRUE(WaitFor([&] {
      return frame->GetContract() == wanted && !frame->IsSwitchPending();
    })) << "selector "
        << step.box << " shows " << view->GetControlText(step.box).Str();
  }
}

TEST_F(OptionsOeOnScreen, TheSideBoxShowsTheSideChosenAndSendOrderSendsIt) {
  ASSERT_TRUE(LogIn());
  CWinApp app("Rudorar");
  m_global->Settings.Ooe.ButtonHilite = 3;
  m_global->Settings.Ooe.AfterAction = 2;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  FillTicket(*m_presenter, *view, "3", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  const HWND top = frame->GetSafeHwnd();
  // The side box's colour, seen on screen with the keyboard elsewhere.
  const auto sideColour = [&] {
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kQuantityId)));
    const QImage shot =
        CheckedScreenshot(*m_presenter, top, ScreenshotFolder() / "options-order-entry-side.png");
    CRect box;
    view->GetDlgItem(COptionsOeView::kSideId)->GetWindowRect(&box);
    CRect window;
    frame->GetWindowRect(&window);
    // Above the text, inside the sunken edge.
    const QColor inside = shot.pixelColor(box.left - window.left + 6, box.top - window.top + 3);
    return RGB(inside.red(), inside.green(), inside.blue());
  };

  // No side yet: Send Order asks for one, in the side box.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(9506));
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, top, COptionsOeView::kCmdSendChosenSide));
  EXPECT_EQ(CWnd::GetFocus(), view->GetDlgItem(COptionsOeView::kSideId));
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());

  // Sell chosen in the box: the box turns red, the Sell button is armed, Send Order sells.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kSideId, 1));
  EXPECT_EQ(view->SideHiliteText(), LoadResText(2710));
  EXPECT_EQ(sideColour(), RGB(255, 0, 0));
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, top, COptionsOeView::kCmdSendChosenSide));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'S');

  // A click on the best ask arms the buy, and the box follows in blue.
  Advance(125);
  si::Settle(*m_presenter);
  CRect cell;
  ASSERT_TRUE(view->AskGrid()->GetCellRect(1, kPriceCol, &cell));
  view->AskGrid()->ClientToScreen(&cell);
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->AskGrid()->GetSafeHwnd(), cell.CenterPoint()));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kSideId), LoadResText(2709));
  EXPECT_EQ(sideColour(), RGB(0, 0, 255));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, TheFramesSendAndClearCommandsWorkTheTicketAsTheViewsDo) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.ButtonHilite = 3;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  FillTicket(*m_presenter, *view, "3", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kSideId, 1));
  ASSERT_EQ(view->SideHiliteText(), LoadResText(2710));

  // The frame's send command sends the armed side's order.
  frame->SendMessage(WM_COMMAND, COptionsOeFrame::kCmdSendArmedSide);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'S');
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 3);

  // Its clear command lets the option go ("ClearAction" 0) and hands the symbol box the keyboard.
  frame->SendMessage(WM_COMMAND, COptionsOeFrame::kCmdClearTicket);
  EXPECT_TRUE(frame->GetContract().IsEmpty());
  EXPECT_TRUE(view->GetTicketText(COptionsOeView::kSymbolId).IsEmpty());
  EXPECT_EQ(CWnd::GetFocus(), view->SymbolCombo().GetWindow(GW_CHILD));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(OptionsOeOnScreen, AClickOnTheBoxOrArcaRowRoutesToTheirOwnDestinations) {
  for (const char* name : {"BOXO", "ARCO"}) m_extraDests.push_back(OptionsExchange(name));
  ASSERT_TRUE(LogIn());
  OoeKeys& keys = m_global->Settings.Ooe;
  keys.ClickUseDest = true;
  keys.RouteType = 0;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  // BOX and ARCA quote the call too, below the other exchanges.
  const CString call = frame->GetContract();
  for (const char code : {'B', 'N'}) {
    CQuoteMsg quote = CQuoteServer::MakeOptionExchangeQuote(call, 5, 0);
    quote.BidMarket = quote.AskMarket = code;
    quote.BidPrice -= code == 'B' ? 0.05 : 0.10;
    frame->OnUpdateMsg(&quote, nullptr);
  }
  Advance(125);
  si::Settle(*m_presenter);
  const struct {
    const char* row;
    const char* dest;
  } clicks[] = {{"BOX", "BOXO"}, {"ARCA", "ARCO"}, {"CBOE", "CBOE"}};
  for (const auto& click : clicks) {
    const std::vector<CString> makers = Column(*view->BidGrid(), kMakerCol);
    const auto found = std::find(makers.begin(), makers.end(), CString(click.row));
    ASSERT_NE(found, makers.end()) << click.row << " has no row";
    CRect cell;
    ASSERT_TRUE(view->BidGrid()->GetCellRect(static_cast<int>(found - makers.begin()) + 1,
                                             kPriceCol, &cell));
    view->BidGrid()->ClientToScreen(&cell);
    ASSERT_TRUE(si::ClickAt(*m_presenter, view->BidGrid()->GetSafeHwnd(), cell.CenterPoint()));
    EXPECT_EQ(view->GetTicketText(COptionsOeView::kDestId), click.dest) << click.row;
    // Apart, so that no two clicks are a double click.
    Advance(1000);
  }
}

TEST_F(OptionsOeOnScreen, ADoubleClickOnALadderRowHandsTheKeyboardToThePrice) {
  ASSERT_TRUE(LogIn());
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  si::Settle(*m_presenter);
  // A row below the exchanges' quotes: a click there leaves the keyboard in the ladder.
  for (CGridCtrl* ladder : {view->BidGrid(), view->AskGrid()}) {
    ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kQuantityId)));
    CRect cell;
    ASSERT_TRUE(ladder->GetCellRect(8, kPriceCol, &cell));
    ladder->ClientToScreen(&cell);
    ASSERT_TRUE(si::DoubleClickAt(*m_presenter, ladder->GetSafeHwnd(), cell.CenterPoint()));
    EXPECT_EQ(CWnd::GetFocus(), view->GetDlgItem(COptionsOeView::kPriceId)->GetWindow(GW_CHILD));
  }
}

TEST_F(OptionsOeOnScreen, ANewOptionProposesTheExchangeTheDayAndTheAccountLastUsed) {
  // A station whose settings name no options destination, time in force or account.
  ASSERT_TRUE(LogIn());
  m_global->Settings.Ooe.AfterAction = 2;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  const auto ticket = [&] {
    return std::vector<CString>{view->GetTicketText(COptionsOeView::kDestId),
                                view->GetTicketText(COptionsOeView::kTifId),
                                view->GetTicketText(COptionsOeView::kAccountId)};
  };
  // The only options destination and the day; the account is the trader's to choose.
  EXPECT_EQ(ticket(), (std::vector<CString>{"CBOE", "DAY", ""}));
  auto* accounts = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kAccountId));
  ASSERT_NE(accounts, nullptr);
  ASSERT_TRUE(
      ChooseItem(*view, COptionsOeView::kAccountId, accounts->FindStringExact(-1, "DEMO2")));

  // The put picked next keeps the account chosen; the order goes without a question.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kCallPutId, 1));
  const CString put = CQuoteServer::OptionSeriesOf("IBM")[3].sym;
  ASSERT_TRUE(WaitFor([&] { return frame->GetContract() == put && !frame->IsSwitchPending(); }));
  EXPECT_EQ(ticket(), (std::vector<CString>{"CBOE", "DAY", "DEMO2"}));
  CWnd* quantity = view->GetDlgItem(COptionsOeView::kQuantityId);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, quantity->GetSafeHwnd(), "4"));
  CWnd* price = view->GetDlgItem(COptionsOeView::kPriceId)->GetWindow(GW_CHILD);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, price->GetSafeHwnd(), "0.10"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().front();
  EXPECT_EQ(sent.Sym, put);
  EXPECT_EQ(sent.Dest, "CBOE");
  EXPECT_EQ(sent.Acct, "DEMO2");
  EXPECT_EQ(sent.Tif, TifStringToCode("DAY"));
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
}

// The bid ladder's row of `maker` clicked in its price column, as a trader clicks it; false when
// the ladder shows no such row.
bool ClickMakersBid(CPresenter& presenter, COptionsOeView& view, const CString& maker) {
  CGridCtrl& grid = *view.BidGrid();
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    if (grid.GetItemText(row, kMakerCol) != maker) continue;
    CRect cell;
    if (!grid.GetCellRect(row, kPriceCol, &cell)) return false;
    grid.ClientToScreen(&cell);
    return si::ClickAt(presenter, grid.GetSafeHwnd(), cell.CenterPoint());
  }
  return false;
}

TEST_F(OptionsOeOnScreen, WithCustomRoutesAClickTakesTheNamesRouteElseTheRouteOfItsKind) {
  for (const char* name : {"BOXO", "ARCO"}) m_extraDests.push_back(OptionsExchange(name));
  ASSERT_TRUE(LogIn());
  OoeKeys& keys = m_global->Settings.Ooe;
  keys.ClickUseDest = true;
  keys.RouteType = 1;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(125);
  si::Settle(*m_presenter);
  auto& routes = m_global->Settings.OptionRoutes;
  const CString anyStock = LoadResText(5708);
  // Each case: the table, the destination the trader chose before the click, the one after.
  const struct {
    std::map<CString, CString> table;
    const char* before;
    const char* after;
  } cases[] = {
      // A name the table does not hold takes the route of every stock's options.
      {{{anyStock, "BOXO"}}, "ARCO", "BOXO"},
      // The name's own route comes first.
      {{{"CBOE", "ARCO"}, {anyStock, "BOXO"}}, "CBOE", "ARCO"},
      // "<Default>" is the options destination of the option's listing exchange.
      {{{anyStock, LoadResText(2600)}}, "ARCO", "BOXO"},
      // A table without either entry leaves the destination as it is.
      {{{LoadResText(5709), "BOXO"}}, "ARCO", "ARCO"},
  };
  UseListingDest("BOXO");
  auto& dests = *dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kDestId));
  for (const auto& c : cases) {
    routes = c.table;
    EXPECT_TRUE(ChooseItem(*view, COptionsOeView::kDestId, dests.FindStringExact(-1, c.before)));
    ASSERT_TRUE(ClickMakersBid(*m_presenter, *view, "CBOE"));
    EXPECT_EQ(view->GetTicketText(COptionsOeView::kDestId), c.after) << c.table.begin()->first;
    // The clicked row is the book's one selected row.
    int selected = 0;
    for (const optoe::SBookRow* row : view->Book().Rows(optoe::Side::Bid)) {
      if (row->isSelected) {
        ++selected;
        EXPECT_EQ(row->name, "CBOE");
      }
    }
    EXPECT_EQ(selected, 1);
    Advance(1000);
  }
}

TEST_F(OptionsOeOnScreen, AClickBringsTheOpenCloseOfItsSideWhateverTheButtonsShow) {
  m_firstAccountFlags2 = 0x200;  // the first account chooses open or close on its orders
  ASSERT_TRUE(LogIn());
  OoeKeys& keys = m_global->Settings.Ooe;
  keys.ButtonHilite = 2;  // the buttons never show an armed side
  keys.PrefillOpenClose = 1;
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  auto* accounts = dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kAccountId));
  ASSERT_TRUE(
      ChooseItem(*view, COptionsOeView::kAccountId, accounts->FindStringExact(-1, "DEMO1")));
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kSideId, 1));
  const CString opening = LoadResText(6542);
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kOpenCloseId), opening);
  // The trader says closing; a click on a row proposes again what the side and position give.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kOpenCloseId, 1));
  ASSERT_EQ(view->GetTicketText(COptionsOeView::kOpenCloseId), LoadResText(6543));
  Advance(125);
  si::Settle(*m_presenter);
  ASSERT_TRUE(ClickMakersBid(*m_presenter, *view, "CBOE"));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kSideId), LoadResText(2710));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kOpenCloseId), opening);
}

TEST_F(OptionsOeOnScreen, TheConfirmationOfABuyNamesTheOptionsTerms) {
  ASSERT_TRUE(LogIn());
  m_global->Settings.Misc.OrderConfirm = true;
  m_global->Settings.Ooe.AfterAction = 2;
  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  CQuoteInfo* option = m_global->Cache.FindQuoteInfo(frame->GetContract(), 'O');
  ASSERT_NE(option, nullptr);
  // The option's description, as a firm's feed gives it (the test server sends none).
  const CString terms = "IBM JAN 150 CALL";
  option->TextS1 = terms;
  FillTicket(*m_presenter, *view, "2", "0.10");
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  CString summary;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetDlgItemText(COrderConfirmDlg::kSummary, summary);
    si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
  EXPECT_GE(summary.Find("(" + terms + ")"), 0) << summary.Str();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().front();
  EXPECT_EQ(sent.Sym, frame->GetContract());
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 2);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 0.10);
  EXPECT_EQ(sent.Dest, "CBOE");
}

TEST_F(OptionsOeOnScreen, AKeyWithoutASymbolLeavesNoOptionShownAndSendsNothing) {
  ASSERT_TRUE(LogIn());
  m_orderServer->SetFillAtOnce(false);
  m_global->Settings.Ooe.AfterAction = 2;
  const std::vector<CHotKeyRow> rows = {OptionOrderRow(11000, 2, ""), OptionOrderRow(11001, 1, "")};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 0;
  m_global->HotKeys.BuildAccelerators(true, false);
  ASSERT_EQ(m_global->HotKeys.FindRow(11000)->Symbol, "");
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  for (std::size_t slot = 0; slot < rows.size(); ++slot) {
    view->Settings().hkButtons[slot] =
        SHkButton{static_cast<WORD>(11000 + slot), RGB(0, 96, 0), RGB(255, 255, 255)};
  }
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), 33220));
  const auto button = [&](std::size_t slot) {
    return Control(*view, COptionsOeView::kHkButtonIds[slot]);
  };
  // A loading key: the option goes, the ticket takes the row's values.
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(0)));
  EXPECT_EQ(frame->GetContract(), "");
  EXPECT_EQ(frame->GetUnderlying(), "");
  EXPECT_EQ(view->GetControlText(COptionsOeView::kOptionSymbolId), "");
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kQuantityId), "7");
  EXPECT_FALSE(view->IsHotKeyPending());
  // A sending key: the option goes and nothing is sent, now or for the option shown next.
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  ASSERT_TRUE(si::ClickControl(*m_presenter, button(1)));
  EXPECT_EQ(frame->GetContract(), "");
  EXPECT_FALSE(view->IsHotKeyPending());
  ASSERT_TRUE(ShowTheMiddleCall(*frame, *view));
  Advance(500);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// The texts of a combo's list, in order.
std::vector<CString> ListOf(COptionsOeView& view, UINT id) {
  std::vector<CString> items;
  auto* combo = dynamic_cast<CComboBox*>(view.GetDlgItem(id));
  if (!combo) return items;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    items.push_back(text);
  }
  return items;
}

std::vector<CString> Texts(std::initializer_list<UINT> numbers) {
  std::vector<CString> texts;
  for (UINT number : numbers) texts.push_back(LoadResText(number));
  return texts;
}

TEST_F(OptionsOeOnScreen, TheTicketOffersWhatTheStationsListsAndRightsAllow) {
  m_stationFeatures |= 0x20000;  // the station may sweep
  ASSERT_TRUE(LogIn());
  CAppSettings& settings = m_global->Settings;
  // The trader took "(OpB)" off the price words, CLO off the types and good-till-cancel off.
  settings.PriceList.RemoveAt(settings.PriceList.Find(LoadResText(2706)));
  settings.TypeList.RemoveAt(settings.TypeList.Find(LoadResText(3064)));
  settings.TifList.RemoveAt(settings.TifList.Find("GTC"));
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  EXPECT_EQ(ListOf(*view, COptionsOeView::kPriceId),
            Texts({2702, 2703, 2704, 2879, 3063, 2880, 2705, 2707, 2817}));
  EXPECT_EQ(ListOf(*view, COptionsOeView::kTypeId), Texts({2823, 2712, 2681}));
  EXPECT_EQ(ListOf(*view, COptionsOeView::kTifId),
            (std::vector<CString>{"DAY", "OPG", "IOC", "FOK"}));
  const std::vector<CString> dests = ListOf(*view, COptionsOeView::kDestId);
  EXPECT_NE(std::find(dests.begin(), dests.end(), "SWIPE"), dests.end());

  // The sheet puts CLO and good-till-cancel back: the open window offers them, and keeps the
  // time in force chosen.
  ASSERT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 2));
  ASSERT_EQ(view->GetTicketText(COptionsOeView::kTifId), "IOC");
  settings.TypeList.AddTail(LoadResText(3064));
  settings.TifList.AddTail("GTC");
  m_global->FrameHub.BroadcastSettingsChanged({});
  EXPECT_EQ(ListOf(*view, COptionsOeView::kTypeId), Texts({2823, 2712, 3064, 2681}));
  EXPECT_EQ(ListOf(*view, COptionsOeView::kTifId),
            (std::vector<CString>{"DAY", "OPG", "IOC", "GTC", "FOK"}));
  EXPECT_EQ(view->GetTicketText(COptionsOeView::kTifId), "IOC");
}

TEST_F(OptionsOeOnScreen, ADayOnlyStationIsOfferedTheDayAndNoOrderTypesNorSweeps) {
  ASSERT_TRUE(LogIn());
  // The lite layout of a day-only station, which offers the options window by its own right.
  m_global->StationCfg.Features3 |= 0x20 | 0x4;
  m_global->StationCfg.LiteMode = 'L';
  ASSERT_EQ(m_global->GetStationType(), 'L');
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  EXPECT_EQ(ListOf(*view, COptionsOeView::kTifId), std::vector<CString>{"DAY"});
  EXPECT_TRUE(ListOf(*view, COptionsOeView::kTypeId).empty());
  const std::vector<CString> prices = ListOf(*view, COptionsOeView::kPriceId);
  EXPECT_EQ(std::find(prices.begin(), prices.end(), LoadResText(2817)), prices.end());
  const std::vector<CString> dests = ListOf(*view, COptionsOeView::kDestId);
  EXPECT_EQ(std::find(dests.begin(), dests.end(), "SWIPE"), dests.end());
}

// Every choice of the options lists of the settings (the page's side colours and routes, and its
// after-order dialog), read as the trader sees them, beside what the window does with it.
TEST_F(OptionsOeOnScreen, EachChoiceOfTheOptionsSettingsSaysWhatTheWindowDoes) {
  m_extraDests.push_back(OptionsExchange("BOXO"));
  ASSERT_TRUE(LogIn());
  // The listing exchange's options destination is the default one.
  UseListingDest("CBOE");
  std::map<int, std::vector<CString>> lists;
  const auto read = [&](CWnd& dialog, int id) {
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(id));
    ASSERT_NE(list, nullptr) << id;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString item;
      list->GetLBText(i, item);
      lists[id].push_back(item);
    }
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Options"));
    COptionsOePg& page = sheet.m_optionsPage;
    read(page, COptionsOePg::kButtonHilite);
    read(page, COptionsOePg::kRouteType);
    m_dialogs.OnNextDialog([&](CWnd* actions) {
      for (int id : {COoeMiscDlg::kClearAction, COoeMiscDlg::kAfterAction, COoeMiscDlg::kAfterFocus,
                     COoeMiscDlg::kPosChg, COoeMiscDlg::kSymAcctChg}) {
        read(*actions, id);
      }
      EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(actions->GetSafeHwnd(), IDCANCEL)));
    });
    EXPECT_TRUE(
        si::ClickControl(*m_presenter, page.GetDlgItem(COptionsOePg::kAfterOrder)->GetSafeHwnd()));
    EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(sheet.GetSafeHwnd(), IDCANCEL)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));

  m_orderServer->SetFillAtOnce(false);
  COptionsOeFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  COptionsOeView* view = frame->GetView();
  OoeKeys& ooe = m_global->Settings.Ooe;
  const auto ticket = [&](UINT id) { return view->GetTicketText(id); };
  // The call shown and the ticket the trader filled: 3 at 0.05 for DEMO1 at BOXO, for the day.
  const auto readyTicket = [&] {
    if (frame->GetContract().IsEmpty()) EXPECT_TRUE(ShowTheMiddleCall(*frame, *view));
    auto& accounts = *dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kAccountId));
    // Chosen from the list, the account is the one whose position the window follows.
    for (const char* account : {"DEMO2", "DEMO1"}) {
      EXPECT_TRUE(
          ChooseItem(*view, COptionsOeView::kAccountId, accounts.FindStringExact(-1, account)));
    }
    FillTicket(*m_presenter, *view, "3", "0.05");
    CWnd* dest = view->GetDlgItem(COptionsOeView::kDestId);
    CWnd* destEdit = dest->GetWindow(GW_CHILD);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, (destEdit ? destEdit : dest)->GetSafeHwnd(), "BOXO"));
    EXPECT_TRUE(ChooseItem(*view, COptionsOeView::kTifId, 0));
  };
  const auto state = [&] {
    CString seen;
    seen.Format("option %s, quantity %s, price %s, route %s",
                frame->GetContract().IsEmpty() ? "none" : "kept",
                ticket(COptionsOeView::kQuantityId).GetString(),
                ticket(COptionsOeView::kPriceId).GetString(),
                ticket(COptionsOeView::kDestId).GetString());
    return seen;
  };
  const auto clear = [&] {
    readyTicket();
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kClearId)));
    return state();
  };
  std::size_t sent = 0;
  const auto buy = [&] {
    readyTicket();
    Advance(1100);
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*view, COptionsOeView::kBuyId)));
    EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sent + 1; }));
    sent = m_orderServer->GetOrderMsgs().size();
  };
  const auto afterOrder = [&] {
    buy();
    return state();
  };
  const auto afterFocus = [&] {
    buy();
    CWnd* focus = CWnd::GetFocus();
    const auto within = [&](UINT id) {
      CWnd* field = view->GetDlgItem(id);
      return focus && field && (focus == field || field->IsChild(focus));
    };
    return CString(within(COptionsOeView::kSymbolId)  ? "symbol"
                   : within(COptionsOeView::kPriceId) ? "price"
                                                      : "elsewhere");
  };
  int held = 0;
  const auto positionChange = [&] {
    readyTicket();
    CPositionMsg position;
    position.MsgType = MsgTypes::PositionMsg;
    position.Acct = "DEMO1";
    position.Sym = frame->GetContract();
    position.Instrument = 'O';
    position.SharesBot = ++held;
    m_global->Cache.Positions().ApplyPositionReply(position);
    frame->OnUpdateMsg(&position, nullptr);
    return "quantity " + ticket(COptionsOeView::kQuantityId);
  };
  const auto accountChange = [&] {
    readyTicket();
    auto& accounts = *dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kAccountId));
    EXPECT_TRUE(
        ChooseItem(*view, COptionsOeView::kAccountId, accounts.FindStringExact(-1, "DEMO2")));
    return "quantity " + ticket(COptionsOeView::kQuantityId);
  };
  const auto buttonsAfterAClick = [&] {
    readyTicket();
    Advance(1000);
    EXPECT_TRUE(ClickMakersBid(*m_presenter, *view, "CBOE"));
    const auto& sell = *dynamic_cast<COrvButton*>(view->GetDlgItem(COptionsOeView::kSellId));
    return CString(sell.m_faceColor == RGB(255, 0, 0) ? "sell armed" : "no button armed");
  };
  const auto routeOfAClick = [&] {
    readyTicket();
    ooe.ClickUseDest = true;
    m_global->Settings.OptionRoutes = {{"CBOE", "BOXO"}};
    EXPECT_TRUE(ChooseItem(*view, COptionsOeView::kDestId,
                           dynamic_cast<CComboBox*>(view->GetDlgItem(COptionsOeView::kDestId))
                               ->FindStringExact(-1, "CBOE")));
    Advance(1000);
    EXPECT_TRUE(ClickMakersBid(*m_presenter, *view, "CBOE"));
    return "route " + ticket(COptionsOeView::kDestId);
  };

  const struct {
    int list;
    int index;
    const char* words;
    std::function<CString()> probe;
    const char* found;
  } choices[] = {
      {COptionsOePg::kButtonHilite, 0, "Not highlighted", buttonsAfterAClick, "no button armed"},
      {COptionsOePg::kButtonHilite, 1, "None", buttonsAfterAClick, "no button armed"},
      {COptionsOePg::kButtonHilite, 2, "Chosen side only", buttonsAfterAClick, "sell armed"},
      {COptionsOePg::kRouteType, 0, "Route to the destination", routeOfAClick, "route CBOE"},
      {COptionsOePg::kRouteType, 1, "Use the custom routes", routeOfAClick, "route BOXO"},
      {COoeMiscDlg::kAfterFocus, 0, "Goes to the symbol", afterFocus, "symbol"},
      {COoeMiscDlg::kAfterFocus, 1, "Goes to the price", afterFocus, "price"},
      {COoeMiscDlg::kPosChg, 0, "Resets the quantity and open/close", positionChange, "quantity 1"},
      {COoeMiscDlg::kPosChg, 1, "Keeps everything", positionChange, "quantity 3"},
      {COoeMiscDlg::kSymAcctChg, 0, "Restores the defaults", accountChange, "quantity 1"},
      {COoeMiscDlg::kSymAcctChg, 1, "Keeps everything", accountChange, "quantity 3"},
      {COoeMiscDlg::kClearAction, 1, "Restores the order's defaults", clear,
       "option kept, quantity 1, price 0, route CBOE"},
      {COoeMiscDlg::kAfterAction, 1, "Clears quantity, price and side", afterOrder,
       "option kept, quantity 0, price , route BOXO"},
      {COoeMiscDlg::kAfterAction, 2, "Keeps everything", afterOrder,
       "option kept, quantity 3, price 0.05, route BOXO"},
      {COoeMiscDlg::kAfterAction, 3, "Restores the order's defaults", afterOrder,
       "option kept, quantity 1, price 0, route CBOE"},
      {COoeMiscDlg::kClearAction, 0, "Clears the option and the order", clear,
       "option none, quantity 1, price 0, route "},
      {COoeMiscDlg::kAfterAction, 0, "Clears the option and the order", afterOrder,
       "option none, quantity 1, price 0, route "},
  };
  const std::map<int, int OoeKeys::*> keys = {{COptionsOePg::kRouteType, &OoeKeys::RouteType},
                                              {COoeMiscDlg::kClearAction, &OoeKeys::ClearAction},
                                              {COoeMiscDlg::kAfterAction, &OoeKeys::AfterAction},
                                              {COoeMiscDlg::kAfterFocus, &OoeKeys::AfterFocus},
                                              {COoeMiscDlg::kPosChg, &OoeKeys::PosChg},
                                              {COoeMiscDlg::kSymAcctChg, &OoeKeys::SymAcctChg}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.words);
    const std::vector<CString>& list = lists[choice.list];
    ASSERT_LT(static_cast<std::size_t>(choice.index), list.size());
    EXPECT_EQ(list[static_cast<std::size_t>(choice.index)], choice.words);
    // Otherwise the window keeps the ticket and arms nothing.
    ooe.ButtonHilite = 2;
    ooe.ClickUseDest = false;
    ooe.RouteType = 0;
    ooe.ClearAction = 1;
    ooe.AfterAction = 2;
    ooe.AfterFocus = 0;
    ooe.PosChg = 1;
    ooe.SymAcctChg = 1;
    ooe.DefQty = 1;
    if (choice.list == COptionsOePg::kButtonHilite) {
      ooe.ButtonHilite = choice.index + 1;
    } else {
      ooe.*keys.at(choice.list) = choice.index;
    }
    EXPECT_EQ(choice.probe(), choice.found);
  }
}

}  // namespace
