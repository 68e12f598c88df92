// The mini ticket as a trader works it on screen: opened from the main window's menu, a symbol,
// quantity, price, account and destination typed in, the order sent from the ticket's menu and
// with Alt+R, and the orders arriving at the test order server.

#include <QTest>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/SettingsChange.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/mini/MiniSettingsDlg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FormatData.h"

namespace {

namespace si = screen_input;

constexpr UINT kCmdOpenMini = 32881;

// Opens tickets and works them with simulated keys and clicks, while the session fixture's quote
// and order servers answer. The helpers act on m_frame, which OpenTicket or RestoreTickets sets,
// so a test calls one of these before it types or sends.
class MiniOeOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    // Some tests close the ticket themselves and leave m_frame set. The handle, kept beside the
    // pointer, tells whether the window still exists before the pointer is used. The ticket goes
    // before the base class takes the session down.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // The ticket the main window's menu opened, with `symbol` (unless null) typed in and its quote
  // loaded.
  CMiniOeView* OpenTicketOn(const char* symbol) {
    // Flat, the ticket proposes a buy, as the program's defaults have it.
    m_global->Settings.VurGeneral.FlatPrice = LoadResText(2821);
    // The flat word has to be set by now, because the ticket copies the program's defaults as it
    // opens. A test that changes defaults later pushes them with OnSettingsChanged.
    if (!OpenTicket()) return nullptr;
    // Prices in cents, as the station's settings show them.
    m_global->Settings.General.Precision = 2;
    // The main window's rectangle ends at 300, so at 320 the ticket lies below it and neither
    // covers the other.
    m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 40, 320, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    // With a null symbol the ticket stays empty, which gives a test time to change the symbol's
    // record on the quote server before TypeSymbol loads it.
    return symbol ? TypeSymbol(symbol) : m_frame->GetView();
  }

  // `symbol` typed into the open ticket, and its quote loaded.
  CMiniOeView* TypeSymbol(const char* symbol) {
    CMiniOeView* view = m_frame->GetView();
    // Typed, then the trader moves on with Tab: the symbol loads.
    EXPECT_TRUE(si::TypeInto(*m_presenter, Field(*view, CMiniOeView::kSymbolId), symbol));
    EXPECT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Tab));
    // The quote comes from the server later than the Tab, so the row is polled. This only tells
    // that a quote is there; tests that go from one loaded symbol to another wait for
    // GetDisplaySymbol.
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
    si::Settle(*m_presenter);
    return view;
  }

  // A ticket opened from the main window's menu, as the layout file's template places it.
  CMiniOeFrame* OpenTicket() {
    m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return nullptr;
    m_main->ShowWindow(SW_SHOW);
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenMini)) {
      ADD_FAILURE() << "no menu of the main window opens the mini ticket";
      return nullptr;
    }
    // The cast gives null both when no window of the kind was found and when it is of another
    // class, so one check covers the two.
    m_frame = dynamic_cast<CMiniOeFrame*>(m_global->FindFrameOfKind(CMiniOeFrame::kKind));
    if (!m_frame) {
      ADD_FAILURE() << "the command opened no mini ticket";
      return nullptr;
    }
    m_frameHwnd = m_frame->GetSafeHwnd();
    return m_frame;
  }

  // Logged in, `count` tickets reopened as a saved layout's restore opens them; the first is
  // the fixture's window.
  std::vector<CMiniOeFrame*> RestoreTickets(int count) {
    std::vector<CMiniOeFrame*> tickets;
    m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return tickets;
    // Each opening counts the kind's instance number up, and the number picks the section: the
    // first ticket reads MiniOe-1, the second MiniOe-2.
    for (int i = 0; i < count; ++i) EXPECT_TRUE(m_global->OpenWindowOfKind(CMiniOeFrame::kKind));
    // Ends the restore. Without the reset a ticket opened later would count as the next saved one,
    // instead of starting from the template MiniOe-0.
    m_global->ResetWindowInstanceNumbers();
    for (CBaseFrame* frame : m_global->GetFrameList()) {
      if (auto* ticket = dynamic_cast<CMiniOeFrame*>(frame)) tickets.push_back(ticket);
    }
    // TearDown destroys just this first ticket. A test that restores more than one has to destroy
    // the others itself.
    if (!tickets.empty()) {
      m_frame = tickets.front();
      m_frameHwnd = m_frame->GetSafeHwnd();
    }
    return tickets;
  }

  // A missing control gives a null handle here instead of a call through a null pointer.
  static HWND Field(CMiniOeView& view, UINT id) {
    CWnd* field = view.GetDlgItem(id);
    return field ? field->GetSafeHwnd() : nullptr;
  }

  // Order > Send Order from the ticket's menu bar: the order the test server received (an empty
  // one, the failure reported, when none came).
  COrderMsg SendFromMenu() {
    // The list keeps the orders of earlier sends too, so the new one is told by the count taken
    // before the menu is used.
    const std::size_t before = m_orderServer->GetOrderMsgs().size();
    EXPECT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
    // Exactly one more is awaited, so a send that leaves two orders in the list is a failure as
    // well.
    if (!WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; })) {
      // The last message box is the likely reason for a send that did not happen, so its text goes
      // into the failure.
      ADD_FAILURE() << "nothing sent: "
                    << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
      return COrderMsg();
    }
    // Returned as a copy, which stays good when later orders make the server's list grow.
    return m_orderServer->GetOrderMsgs().back();
  }

  // Goes through the keyboard, so the four fields count as typed and the ticket's proposals leave
  // them alone. The side is not touched: it stays as proposed unless the test types one.
  void FillOrder(CMiniOeView& view, const char* qty, const char* price, const char* account,
                 const char* dest) {
    // The routing first: a new account proposes the order its position calls for.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(view, CMiniOeView::kAccountId), account));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(view, CMiniOeView::kDestId), dest));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(view, CMiniOeView::kQuantityId), qty));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(view, CMiniOeView::kPriceId), price));
  }

  CMiniOeFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(MiniOeOnScreen, ATraderTypesAnOrderAndSendsItFromTheMenu) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // Section 0 is the template, which a ticket opened from the menu reads; restored tickets have
  // numbers from 1.
  EXPECT_EQ(m_frame->GetSection(), "MiniOe-0");
  CRect window;
  m_frame->GetWindowRect(&window);
  EXPECT_GE(window.Width(), 200);
  EXPECT_GE(window.Height(), 140);
  // The top of the book shows.
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kBidId), m_global->FormatPrice(quote.BidPrice));
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kAskId), m_global->FormatPrice(quote.AskPrice));
  EXPECT_EQ(view->GetSideBack(), RGB(0, 0, 255)) << "a new ticket buys";
  // A pushed quote shows at once.
  m_quoteServer->PushQuote("IBM");
  // The same quote as the one pushed is built here to know its bid. The check that this bid is not
  // on show yet gives the wait below its meaning; with equal bids it would pass with no push
  // received.
  const CQuoteMsg pushed = CQuoteServer::MakeQuote("IBM", 1);
  ASSERT_NE(view->GetFieldText(CMiniOeView::kBidId), m_global->FormatPrice(pushed.BidPrice));
  EXPECT_TRUE(WaitFor([&] {
    return view->GetFieldText(CMiniOeView::kBidId) == m_global->FormatPrice(pushed.BidPrice);
  }));

  // With this value the ticket keeps its symbol after a send and proposes the next order afresh,
  // which the checks after the first send depend on.
  m_global->Settings.LevelTwo.AfterAction = 3;
  // Taken before FillOrder types over the fields, in the order destination, account, quantity,
  // side. The same indices are used after the send.
  const CString proposed[] = {
      view->GetFieldText(CMiniOeView::kDestId), view->GetFieldText(CMiniOeView::kAccountId),
      view->GetFieldText(CMiniOeView::kQuantityId), view->GetFieldText(CMiniOeView::kSideId)};
  FillOrder(*view, "100", "150.25", "DEMO1", "ARCA");
  // The account typed in gives the position the ticket follows.
  EXPECT_EQ(m_frame->GetPosition(), 500);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-buy.png");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
  // The text after << is built only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  // The server fills the order at once and the new position reaches the station later than the
  // order reached the server; typing the next order before it would race the ticket proposing
  // afresh for that position.
  ASSERT_TRUE(WaitFor([&] {
    // DEMO1 held 500 and bought 100, so 600 shows that the fill has reached the station. The item
    // is looked up anew at each poll and may be null.
    const CPositionItemEx* item = m_global->Cache.Positions().FindPositionItem("IBM", "DEMO1", 'E');
    return item && item->Position == 600;
  }));
  si::Settle(*m_presenter);
  // After the send the ticket starts its next order on the same symbol from the routing and
  // order it proposed for it before the trader typed.
  EXPECT_EQ(view->GetSymbolText(), "IBM");
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kDestId), proposed[0]);
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kAccountId), proposed[1]);
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), proposed[2]);
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kSideId), proposed[3]);

  // A sell, typed over the side, goes out as one and the side turns red.
  FillOrder(*view, "200", "151", "DEMO1", "ARCA");
  // The side is typed last here. FillOrder changes the account, and the account's position would
  // propose a side for a field not typed in.
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kSideId),
                              LoadResText(3753).GetString()));
  EXPECT_EQ(view->GetSideBack(), RGB(255, 0, 0));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-sell.png");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
  // Counted from before the first send, so this also shows that the first send made no second
  // order in the meantime.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }))
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'S');
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 200);
}

TEST_F(MiniOeOnScreen, WhatTheTraderTypedIsSentWhateverTheAccountProposes) {
  // The program's defaults: 1000 to open, 1000 more on a position, buys at the ask and sells at
  // the bid.
  auto& general = m_global->Settings.VurGeneral;
  // Far from the quantities typed below: a proposal that overwrote the trader's 100 or 200 would
  // show as 1000.
  general.QtyToOpen = 1000;
  general.QtyToInc = 1000;
  general.PriceDef = true;
  general.BuyPrice = LoadResText(2704);
  general.SellPrice = LoadResText(2703);
  m_global->Settings.LevelTwo.AfterAction = 3;
  // As a new user orders: the symbol, Tab, the quantity, then account and destination.
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // The quantity goes in before the account, the reverse of FillOrder. The account then brings in
  // a position of 500 and with it a new proposal, which must pass the typed field by.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "100"));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kDestId), "NYSE"));
  // DEMO1's position proposes its own quantity; a field the trader typed in keeps what was typed.
  EXPECT_EQ(m_frame->GetPosition(), 500);
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), "100");
  // The send also ends the typing of this order, so the fields of the next one are open to
  // proposals until they are typed in again.
  const COrderMsg bought = SendFromMenu();
  EXPECT_EQ(bought.Side, 'B');
  EXPECT_EQ(bought.Qty, 100);
  EXPECT_EQ(bought.Acct, "DEMO1");
  EXPECT_EQ(bought.Dest, "NYSE");

  // The next order: a side typed before the account stays too.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kSideId),
                              LoadResText(3753).GetString()));
  // Both the side and the quantity are now older than the account change, so each has to outlast
  // the proposal it sets off.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "200"));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kDestId), "NYSE"));
  const COrderMsg sold = SendFromMenu();
  EXPECT_EQ(sold.Side, 'S');
  EXPECT_EQ(sold.Qty, 200);
}

// With PriceDef on, a price left empty or typed as "0" is no price: the order goes at the side's
// default price.
TEST_F(MiniOeOnScreen, AnEmptyPriceTakesTheDefaultPriceAndTheOrderItsListingExchange) {
  auto& general = m_global->Settings.VurGeneral;
  general.PriceDef = true;
  // With an offset of 0 the default price is the ask itself, which makes the expected limit price
  // easy to read off the quote.
  general.BuyPrice = "(Ask)";
  general.BuyInc = 0;
  // Opened without a symbol, as the record below must be changed before the ticket asks for it.
  ASSERT_NE(OpenTicketOn(nullptr), nullptr);
  // The symbol's record names its listing exchange.
  m_quoteServer->EditQuoteItems("ORCL", [](CQuoteItem& item) { item.QuoteKind = 'Q'; });
  for (const char* price : {"", "0"}) {
    SCOPED_TRACE(testing::Message() << "price \"" << price << '"');
    // Typed afresh: the send may have cleared the ticket.
    CMiniOeView* view = TypeSymbol("ORCL");
    FillOrder(*view, "100", price, "DEMO1", "ARCA");
    // The field still holds what was typed, so the price found in the order was filled in by the
    // send and not by an earlier proposal.
    ASSERT_EQ(view->GetFieldText(CMiniOeView::kPriceId), price);
    // The ask as the ticket shows it: the record is not read past the send, which runs messages.
    ASSERT_TRUE(m_frame->GetRow().quoteInfo);
    // The number is copied out, since the quote record may change or go away while SendFromMenu
    // runs messages.
    const double ask = m_frame->GetRow().quoteInfo->AskPrice;
    const COrderMsg sent = SendFromMenu();
    EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
    EXPECT_EQ(sent.Sym, "ORCL");
    EXPECT_EQ(sent.Side, 'B');
    EXPECT_EQ(sent.Qty, 100);
    EXPECT_NEAR(sent.LmtPrice, ask, 1e-9) << "the buy side's default price";
    // The letter was set as QuoteKind on the quote server, so the order can only have it from the
    // symbol's record.
    EXPECT_EQ(sent.ListingExch, 'Q');
  }
}

TEST_F(MiniOeOnScreen, CtrlAOrATripleClickLetsTheTraderTypeOverAField) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  FillOrder(*view, "1000", "372.23", "DEMO1", "ARCA");
  const HWND qty = Field(*view, CMiniOeView::kQuantityId);
  const HWND price = Field(*view, CMiniOeView::kPriceId);
  // Plain key clicks, without the selecting that ReplaceText is used for elsewhere. What is typed
  // replaces the old text only if the selection made just before took the whole field.
  const auto type = [&](HWND field, const char* text) {
    QTest::keyClicks(si::WidgetFor(*m_presenter, field), text);
    si::Settle(*m_presenter);
  };
  // A click puts the caret in the middle; Ctrl+A takes the whole quantity.
  Advance(GetDoubleClickTime() + 1);
  // The clock was moved past the double-click time first, so this click stands alone and does not
  // join an earlier one.
  ASSERT_TRUE(si::ClickControl(*m_presenter, qty));
  ASSERT_TRUE(si::PressKey(*m_presenter, qty, Qt::Key_A, Qt::ControlModifier));
  type(qty, "100");
  // Had Ctrl+A left part of the text unselected, old digits of 1000 would remain around the new
  // ones.
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), "100");
  // Three quick clicks take the whole price.
  Advance(GetDoubleClickTime() + 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(si::ClickControl(*m_presenter, price));
  type(price, "151.5");
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kPriceId), "151.5");

  // The order is checked as well as the fields, to show that the replaced texts are what the send
  // reads.
  const COrderMsg sent = SendFromMenu();
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 151.5);
}

TEST_F(MiniOeOnScreen, ATicketOpensAtTheTemplatesSavedPlace) {
  // The rectangle is 100 by 40, below the smallest 200 by 140 in both directions, so the saved
  // size cannot be taken as it is. It is written before the ticket opens, which is when the place
  // is read.
  CSettingsSection(m_global->GetLayoutFileName(), "MiniOe-0").SetText("WindowPos", "10 20 110 60");
  ASSERT_NE(OpenTicket(), nullptr);
  CRect window;
  m_frame->GetWindowRect(&window);
  // At the saved place; the size then fits the form, never below the smallest ticket.
  EXPECT_EQ(window.TopLeft(), CPoint(10, 20));
  EXPECT_GE(window.Width(), 200);
  EXPECT_GE(window.Height(), 140);
}

TEST_F(MiniOeOnScreen, ARestoredLayoutReopensEachTicketFromItsOwnSection) {
  const CString layout = m_global->GetLayoutFileName();
  // Two different symbols, so a ticket that read the other's section would be noticed.
  CSettingsSection(layout, "MiniOe-1").SetText("Symbol", "IBM");
  CSettingsSection(layout, "MiniOe-2").SetText("Symbol", "MSFT");
  // The layout's list names the kind once per saved ticket.
  const std::vector<CMiniOeFrame*> tickets = RestoreTickets(2);
  ASSERT_EQ(tickets.size(), 2u);
  EXPECT_EQ(tickets[0]->GetSection(), "MiniOe-1");
  EXPECT_EQ(tickets[1]->GetSection(), "MiniOe-2");
  // A restored symbol loads like a typed one, through the quote server, hence the wait on each
  // ticket.
  EXPECT_TRUE(WaitFor([&] { return tickets[0]->GetDisplaySymbol() == "IBM"; }));
  EXPECT_TRUE(WaitFor([&] { return tickets[1]->GetDisplaySymbol() == "MSFT"; }));
  // After the restore a ticket the trader opens starts from the template again.
  auto* fresh = dynamic_cast<CMiniOeFrame*>(m_global->OpenMiniOeWindow());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetSection(), "MiniOe-0");
  // The fixture knows only the first ticket, so all three are destroyed here. TearDown then finds
  // the first one's handle dead and leaves it alone.
  for (CMiniOeFrame* ticket : {tickets[0], tickets[1], fresh}) ticket->DestroyWindow();
}

TEST_F(MiniOeOnScreen, ASavedTicketComesBackWithItsOwnSettings) {
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection own(layout, "MiniOe-1");
  // Three numbers for the back colour, then three for the text: white on green. The sections are
  // written before the restore, because each ticket reads its own as it opens.
  own.SetText("SymColor", "0,128,0,255,255,255");
  own.SetText("LinkGroup", "4");
  own.SetText("QuickOeMode", "1");
  own.SetText("RqDlgPos", "30 40");
  own.SetText("DefQuantities", "700,-100,100");
  // The flat, buy and sell words, then the buy and the sell offset. The checks below find BID as
  // the buy word and 0.02 as the sell offset.
  own.SetText("DefPrices", " Buy, BID, ASK,0.010000,0.020000");
  own.SetText("Commas", "1");
  // A template's own-window keys are never read.
  CSettingsSection(layout, "MiniOe-0").SetText("LinkGroup", "9");
  ASSERT_EQ(RestoreTickets(1).size(), 1u);
  const CMiniOeView* view = m_frame->GetView();
  ASSERT_NE(view, nullptr);
  const mini::STicketSettings& settings = view->GetSettings();
  // The settings keep the ticket's own colours even though quick mode is on; only what the symbol
  // field shows is replaced.
  EXPECT_EQ(settings.symbol, (mini::SColourPair{RGB(0, 128, 0), RGB(255, 255, 255)}));
  // 4 comes from the ticket's own section. A 9 would mean that the template's link group had been
  // read.
  EXPECT_EQ(m_frame->GetLinkGroup(), 4);
  EXPECT_TRUE(view->IsQuickOeMode());
  EXPECT_EQ(view->GetSymbolColours(), (mini::SColourPair{RGB(0, 0, 0), RGB(255, 255, 255)}))
      << "white on black in quick mode";
  EXPECT_EQ(m_frame->requestDlgPos, CPoint(30, 40));
  EXPECT_EQ(settings.quantities.toOpen, 700);
  EXPECT_FALSE(settings.quantities.isClose);
  EXPECT_EQ(settings.prices.buy, "BID");
  EXPECT_DOUBLE_EQ(settings.prices.sellInc, 0.02);
  EXPECT_TRUE(settings.commas);

  auto* fresh = dynamic_cast<CMiniOeFrame*>(m_global->OpenMiniOeWindow());
  ASSERT_NE(fresh, nullptr);
  // The template says 9, yet the new ticket is in no group: link group and quick mode belong to
  // one window and are not passed on.
  EXPECT_EQ(fresh->GetLinkGroup(), 0);
  EXPECT_FALSE(fresh->GetView()->IsQuickOeMode());
  fresh->DestroyWindow();
}

TEST_F(MiniOeOnScreen, InQuickModeTheSideKeysChooseTheSideAndTypeNothing) {
  // Quick mode comes from the saved section here, so no key or menu choice made to switch it on
  // can disturb the fields under test.
  const CSettingsSection own(m_global->GetLayoutFileName(), "MiniOe-1");
  own.SetText("QuickOeMode", "1");
  own.SetText("Symbol", "IBM");
  ASSERT_EQ(RestoreTickets(1).size(), 1u);
  m_frame->ShowWindow(SW_SHOW);
  CMiniOeView* view = m_frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  ASSERT_TRUE(view->IsQuickOeMode());
  // The keys go to the price field, where a letter that slipped through as text would be seen.
  const HWND price = Field(*view, CMiniOeView::kPriceId);
  const CString priceBefore = view->GetFieldText(CMiniOeView::kPriceId);
  struct SCase {
    Qt::Key key;
    UINT side;
  };
  // Each case asks for another side than the one before it, so none can pass on what the last key
  // left. Key T shows word 3779, the second word for 'T', and not the 3754 that SideWordOf gives.
  for (const SCase& c : {SCase{Qt::Key_S, 3753}, SCase{Qt::Key_T, 3779}, SCase{Qt::Key_B, 3752}}) {
    ASSERT_TRUE(si::PressKey(*m_presenter, price, c.key));
    EXPECT_EQ(view->GetFieldText(CMiniOeView::kSideId), LoadResText(c.side));
  }
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kPriceId), priceBefore);
  EXPECT_EQ(view->GetSymbolText(), "IBM");
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-quick.png");
}

TEST_F(MiniOeOnScreen, ASymbolDroppedFromAnotherWindowLoads) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  const auto drop = [&](const char* dragText) {
    FormatData data;
    // Clipboard text in this format ends with a zero byte, which the std::string would not put
    // into the vector by itself.
    const std::string bytes = std::string(dragText) + '\0';
    data.Set(CF_TEXT, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // The result is the effect the ticket answered with, so the checks can tell a refused drop
    // from an accepted one that changed nothing.
    return DragDrop::SimulateDrop(data, view->GetSafeHwnd(), CPoint(10, 10));
  };
  // A row's second text wins over its symbol.
  const struct {
    const char* dragText;
    const char* symbol;
  } cases[] = {{"1=MSFT~", "MSFT"}, {"1=IBMX~2=AAPL~", "AAPL"}};
  for (const auto& c : cases) {
    EXPECT_EQ(drop(c.dragText), DROPEFFECT_COPY) << c.dragText;
    // The field takes the symbol at once, while the loading waits for the quote; the next check
    // follows that.
    EXPECT_EQ(view->GetSymbolText(), c.symbol);
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == c.symbol; })) << c.symbol;
  }
  // A drag that names no symbol changes nothing.
  EXPECT_EQ(drop("9=x~"), DROPEFFECT_NONE);
  // Still the symbol of the last accepted drop.
  EXPECT_EQ(view->GetSymbolText(), "AAPL");
}

TEST_F(MiniOeOnScreen, TheRightButtonMovesTheTicketAndAClickOpensItsMenu) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // A point of the form between its fields.
  CRect symbol;
  view->GetDlgItem(CMiniOeView::kSymbolId)->GetWindowRect(&symbol);
  // A press on an edit would go to the edit, so the point lies 2 below the symbol field, on the
  // bare form.
  const CPoint grip(symbol.left + 20, symbol.bottom + 2);
  QWidget* form = si::WidgetFor(*m_presenter, view->GetSafeHwnd());
  ASSERT_NE(form, nullptr);
  const QPoint local = form->mapFromGlobal(QPoint(grip.x, grip.y));
  CRect before;
  m_frame->GetWindowRect(&before);
  // The main window's menu that opened the ticket is one already.
  const std::size_t popups = m_dialogs.Popups().size();
  // Press and release are apart, because the drag has to be seen while the button is down.
  QTest::mousePress(form, Qt::RightButton, {}, local);
  si::Settle(*m_presenter);
  ASSERT_TRUE(m_frame->IsDragging());
  // The mouse is the frame's while it drags.
  CPoint to(grip.x + 30, grip.y + 20);
  // Mouse messages carry client coordinates, so the screen point 30 right and 20 down is turned
  // into the frame's own.
  m_frame->ScreenToClient(&to);
  m_frame->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
  // The same screen point is converted again, as the frame has moved since. The old client
  // coordinates would now mean a point another 30 and 20 further on.
  CPoint released(grip.x + 30, grip.y + 20);
  m_frame->ScreenToClient(&released);
  m_frame->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(released.x, released.y));
  EXPECT_FALSE(m_frame->IsDragging());
  CRect after;
  m_frame->GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a ticket dragged away opens no menu";

  // A click where it stands opens the menu; its choice reaches the ticket.
  ASSERT_FALSE(view->GetSettings().toolTips);
  // The choice is laid down before the click, because the menu opens and is answered within it.
  m_dialogs.ChoosePopupCommand(CMiniOeView::kCmdToolTips);
  // The bare spot went along with the ticket, so it is now 30 right of and 20 below the first
  // point.
  ASSERT_TRUE(si::ClickAt(*m_presenter, view->GetSafeHwnd(), CPoint(grip.x + 30, grip.y + 20),
                          Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  // The frame owns the menu, although the click landed on the view.
  EXPECT_EQ(m_dialogs.Popups().back().owner, m_frameHwnd);
  EXPECT_TRUE(view->GetSettings().toolTips);
}

TEST_F(MiniOeOnScreen, ASymbolChosenInItsLinkGroupLoads) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  m_frame->SetLinkGroup(2);
  // Another group's symbol is not the ticket's.
  m_global->FrameHub.BroadcastLinkSymbol("AAPL", "", 3, nullptr, nullptr, false, 0, 0);
  // Gives a wrongly accepted symbol time to show up before the field is checked.
  Advance(100);
  EXPECT_EQ(view->GetSymbolText(), "IBM");
  m_global->FrameHub.BroadcastLinkSymbol("MSFT", "", 2, nullptr, nullptr, false, 0, 0);
  // The text is there as soon as the broadcast returns. The display symbol follows later, when the
  // quote is in, so it needs a wait.
  EXPECT_EQ(view->GetSymbolText(), "MSFT");
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "MSFT"; }));
  CString title;
  m_frame->GetWindowText(title);
  EXPECT_NE(title.Find("(2)"), -1) << "the group shows in the title";
}

TEST_F(MiniOeOnScreen, EachFieldHasItsTip) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // Asks for the text as a tooltip control does. With TTF_IDISHWND set, idFrom holds the control's
  // window handle and not its id.
  const auto tip = [&](UINT id) {
    NMTTDISPINFO info{};
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(view->GetDlgItem(id)->GetSafeHwnd());
    info.hdr.code = TTN_NEEDTEXT;
    info.uFlags = TTF_IDISHWND;
    view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // A view that gave no tip leaves the pointer null, which becomes an empty text.
    return CString(info.lpszText ? info.lpszText : "");
  };
  const std::pair<UINT, UINT> cases[] = {{CMiniOeView::kSymbolId, 3519},
                                         {CMiniOeView::kQuantityId, 3557},
                                         {CMiniOeView::kBidId, 7811},
                                         {CMiniOeView::kAskSizeId, 7813}};
  for (const auto& [id, text] : cases) {
    EXPECT_EQ(tip(id), LoadResText(text)) << id;
    // A resource that is missing on both sides would compare equal as two empty texts, so the
    // expected text must not be empty.
    EXPECT_FALSE(LoadResText(text).IsEmpty()) << text;
  }
  // The View menu turns the tips on.
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdToolTips));
  EXPECT_TRUE(view->GetSettings().toolTips);
}

TEST_F(MiniOeOnScreen, AsTheOrderTargetTheTicketTakesTheSymbolSentToIt) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // Nobody is the order target at this point, so the symbol must not reach the ticket; the same
  // call works once SetOrderTarget has run.
  m_global->FrameHub.SendToOrderWindow(nullptr, nullptr, "AAPL");
  EXPECT_EQ(view->GetSymbolText(), "IBM") << "not the order target yet";
  m_frame->SetOrderTarget(true);
  m_global->FrameHub.SendToOrderWindow(nullptr, nullptr, "MSFT");
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "MSFT"; }));
  // With quick mode's auto-enable the symbol switches the mode on.
  m_global->Settings.QuickOE.AutoEnable = true;
  m_global->FrameHub.SendToOrderWindow(nullptr, nullptr, "AAPL");
  // The mode is on when the call returns, without waiting for the symbol's quote.
  EXPECT_TRUE(view->IsQuickOeMode());
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "AAPL"; }));
}

TEST_F(MiniOeOnScreen, TheWheelStepsTheFocusedQuantityOrPrice) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  const auto wheel = [&](UINT id, short delta) {
    // The wheel's turn is in the high word of wParam, and 120 is one notch. The message goes to
    // the edit that ReplaceText has just worked in, as the view steps whichever of the two fields
    // has the focus.
    view->GetDlgItem(id)->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    si::Settle(*m_presenter);
  };
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "100"));
  // One notch up: a round lot more.
  wheel(CMiniOeView::kQuantityId, 120);
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), "200");
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kPriceId), "150.25"));
  // One notch down: a tick less.
  wheel(CMiniOeView::kPriceId, -120);
  // The tick is a cent, so 150.25 goes down to 150.24.
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kPriceId), "150.24");
}

TEST_F(MiniOeOnScreen, OnlyTheFirstSavedTicketWritesTheTemplate) {
  const std::vector<CMiniOeFrame*> tickets = RestoreTickets(2);
  ASSERT_EQ(tickets.size(), 2u);
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection templ(layout, "MiniOe-0");
  const CSettingsSection first(layout, "MiniOe-1");
  // Put into both sections, so that its absence after the save shows it was removed and not merely
  // never written.
  for (const CSettingsSection* section : {&templ, &first}) section->SetText("InitValues", "1");
  tickets[0]->SetLinkGroup(3);

  // The second ticket leaves the template alone.
  tickets[1]->SaveInstance(2);
  EXPECT_FALSE(templ.Has("SymColor"));
  EXPECT_TRUE(CSettingsSection(layout, "MiniOe-2").Has("DefQuantities"));

  // As instance 1 this save writes two sections: the ticket's own and the template.
  tickets[0]->SaveInstance(1);
  // Look and place are shared: a new ticket starts from them, so they are found in both sections.
  for (const char* key : {"SymColor", "AcctDestColor", "QuotesColor", "Commas", "ToolTips",
                          "ControlBars", "WindowPos"}) {
    EXPECT_TRUE(templ.Has(key)) << key;
    EXPECT_TRUE(first.Has(key)) << key;
  }
  // The default of yellow on black, written out although no colour was ever chosen.
  EXPECT_EQ(templ.Text("SymColor"), "255,255,0,0,0,0");
  // Order defaults, link group and quick mode belong to one window; in the template they would
  // spread to each ticket opened from it.
  for (const char* key : {"DefQuantities", "DefPrices", "PriceDef", "LinkGroup", "QuickOeMode",
                          "RqDlgPos", "InitValues"}) {
    EXPECT_FALSE(templ.Has(key)) << key;
  }
  EXPECT_EQ(first.Text("LinkGroup"), "3");
  for (const char* key : {"DefQuantities", "DefPrices", "PriceDef", "QuickOeMode", "RqDlgPos"}) {
    EXPECT_TRUE(first.Has(key)) << key;
  }
  EXPECT_FALSE(first.Has("InitValues"));
  // TearDown would destroy only the first of them.
  for (CMiniOeFrame* ticket : tickets) ticket->DestroyWindow();
}

TEST_F(MiniOeOnScreen, TheSymbolFieldTellsALoadedSymbolFromATypedOne) {
  // Written to the template before the ticket opens, since a ticket from the menu takes its
  // colours from there.
  CSettingsSection(m_global->GetLayoutFileName(), "MiniOe-0")
      .SetText("QuotesColor", "0,0,64,255,255,0");
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // The template names no symbol colour, so ReadColours gives its own default of yellow on black.
  EXPECT_EQ(view->GetSymbolColours(), (mini::SColourPair{RGB(255, 255, 0), RGB(0, 0, 0)}));
  EXPECT_EQ(view->GetSettings().quotes, (mini::SColourPair{RGB(0, 0, 64), RGB(255, 255, 0)}));
  // Typed over, not loaded yet: the selection's colours until it loads.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "100"));
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kSymbolId), "MSFT"));
  // The field's text differs from the symbol the ticket has loaded, and that difference picks
  // these colours.
  EXPECT_EQ(view->GetSymbolColours(),
            (mini::SColourPair{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)}));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-typed.png");
  // Leaving the field is what loads the symbol; until then the ticket still stands on the old one.
  ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CMiniOeView::kSymbolId), Qt::Key_Tab));
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "MSFT"; }));
  EXPECT_EQ(view->GetSymbolColours(), (mini::SColourPair{RGB(255, 255, 0), RGB(0, 0, 0)}));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-colours.png");
}

TEST_F(MiniOeOnScreen, TheColourDialogSetsTheFieldsAndSeparators) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // A number above 999, so that the separators have something to show.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "12000"));
  // The callback is set before the command, as the dialog runs modally and ChooseMenuCommand
  // returns only after it has closed.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "mini-ticket-colour-dialog.png");
    const auto click = [&](UINT id) {
      EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(id)->GetSafeHwnd())) << id;
    };
    // Defaults comes first: it also clears the separators box, so the click on that box has to
    // follow it.
    click(CMoeSettingsDlg::kDefaultsId);
    click(CMoeSettingsDlg::kCommasId);
    click(IDOK);
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdColours));
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  const mini::STicketSettings& settings = view->GetSettings();
  // The colours at an even index are backgrounds and the next ones texts. The symbol and routing
  // pairs both come out as window text on window; the quotes differ in their background.
  const mini::SColourPair onWindow{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  EXPECT_EQ(settings.symbol, onWindow);
  EXPECT_EQ(settings.routing, onWindow);
  EXPECT_EQ(settings.quotes,
            (mini::SColourPair{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)}));
  EXPECT_EQ(view->GetSymbolColours(), onWindow);
  EXPECT_TRUE(settings.commas);
  // The quantity already typed is shown again with its separator. The wait allows for the change
  // to be made after the dialog has closed.
  EXPECT_TRUE(WaitFor([&] { return view->GetFieldText(CMiniOeView::kQuantityId) == "12,000"; }));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-recoloured.png");
  // The trader's close leaves the colours to the next ticket.
  m_frame->SendMessage(WM_CLOSE);
  const CSettingsSection templ(m_global->GetLayoutFileName(), "MiniOe-0");
  CString expected;
  // The section's own form: red, green and blue of the background, then of the text.
  expected.Format("%d,%d,%d,%d,%d,%d", GetRValue(onWindow.back), GetGValue(onWindow.back),
                  GetBValue(onWindow.back), GetRValue(onWindow.text), GetGValue(onWindow.text),
                  GetBValue(onWindow.text));
  EXPECT_EQ(templ.Text("SymColor"), expected);
  EXPECT_EQ(templ.Text("Commas"), "1");
}

TEST_F(MiniOeOnScreen, TheOrderDefaultsDialogRefusesAFaultAndKeepsWhatIsAccepted) {
  // The program's defaults the ticket starts from.
  auto& general = m_global->Settings.VurGeneral;
  // Valid values throughout, so that the 0 typed in the dialog is the one fault it can find.
  general.QtyToOpen = 100;
  general.QtyToClose = -100;
  general.QtyToInc = 100;
  general.FlatPrice = LoadResText(2821);
  general.BuyPrice = "BID";
  general.SellPrice = "ASK";
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    const auto item = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "mini-ticket-order-defaults.png");
    EXPECT_TRUE(si::ReplaceText(*m_presenter, item(COeSettingsDlg::kQtyToOpenId), "0"));
    // The box is announced before the click that opens it, and the click on OK does not return
    // until it is answered.
    m_dialogs.ExpectMessageBox(IDOK, "above zero");
    EXPECT_TRUE(si::ClickControl(*m_presenter, item(IDOK)));
    // The dialog is still open after the refusal, with the focus on the field to correct.
    EXPECT_EQ(::GetFocus(), item(COeSettingsDlg::kQtyToOpenId));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, item(COeSettingsDlg::kQtyToOpenId), "250"));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, item(COeSettingsDlg::kCloseId), "40"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, item(IDOK)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdOrderDefaults));
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  // Just the one refusal: the second OK went through without a complaint.
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u) << m_dialogs.Boxes().back().text.Str();
  const mini::STicketSettings& settings = view->GetSettings();
  EXPECT_EQ(settings.quantities.toOpen, 250);
  // The 40 typed is kept below zero, the mark of a fixed quantity. Above zero the same number
  // would mean 40 percent of the position.
  EXPECT_EQ(settings.quantities.toClose, -40) << "a fixed quantity to close";
}

TEST_F(MiniOeOnScreen, ThePositionProposesSideQuantityAndPrice) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // A toClose below zero is a fixed quantity and one above zero a percentage; a toInc of -1 fills
  // up to the next multiple of the quantity to open. With 500 held and 300 to open, -1 gives 600 -
  // 500 = 100, and a toClose of 25 gives 125.
  struct SCase {
    bool isClose;
    int toClose;
    int toInc;
    char side;
    const char* quantity;
  };
  // DEMO1 holds 500 IBM; 300 to open.
  const SCase cases[] = {
      {false, -100, -1, 'B', "100"},   // to the next multiple of 300
      {false, -100, 200, 'B', "200"},  // a fixed quantity to add
      {true, -300, 100, 'S', "300"},   // a fixed quantity to close
      {true, 50, 100, 'S', "250"},     // half the position
      {true, 25, 100, 'S', "125"},     // a percentage of it
  };
  // The price words with their offsets are shown as the prices they make.
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  // The offsets carry their sign: the buy is five cents over the bid, and the sell, with its -1.5,
  // is that much under the ask.
  const CString buyPrice = DoubleToDisplayString(quote.BidPrice + 0.05);
  const CString sellPrice = DoubleToDisplayString(quote.AskPrice - 1.5);
  auto& general = m_global->Settings.VurGeneral;
  general.QtyToOpen = 300;
  general.PriceDef = true;
  general.BuyPrice = "(Bid)";
  general.BuyInc = 0.05;
  general.SellPrice = "(Ask)";
  general.SellInc = -1.5;
  for (const SCase& c : cases) {
    general.QtyIsClose = c.isClose;
    general.QtyToClose = c.toClose;
    general.QtyToInc = c.toInc;
    // The ticket works from its own copy of the defaults, so changing the program's settings alone
    // would do nothing; this names the ones to copy again.
    SSettingsChange change;
    change.pushedDefaults = mini::AllTicketDefaults();
    m_frame->OnSettingsChanged(change);
    // Typing the account again, though it is the same one, makes the ticket propose from the
    // position under the new defaults.
    ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
    EXPECT_EQ(m_frame->GetPosition(), 500);
    // `isClose` decides the side of a long position: false adds to it with a buy, true closes it
    // with a sell.
    EXPECT_EQ(mini::SideCodeOf(view->GetFieldText(CMiniOeView::kSideId)), c.side) << c.quantity;
    EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), c.quantity);
    EXPECT_EQ(view->GetFieldText(CMiniOeView::kPriceId), c.side == 'B' ? buyPrice : sellPrice)
        << c.quantity;
  }
  // A market order's word stays a word.
  general.QtyIsClose = false;
  // This word has no number behind it, unlike the bid and ask words above, so the field must show
  // it as it is.
  general.BuyPrice = LoadResText(2879);
  general.BuyInc = 0;
  SSettingsChange change;
  change.pushedDefaults = mini::AllTicketDefaults();
  m_frame->OnSettingsChanged(change);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kPriceId), LoadResText(2879));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "mini-ticket-defaults.png");
}

TEST_F(MiniOeOnScreen, TheFirstFaultIsShownAndNothingIsSent) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  struct SCase {
    const char* qty;
    const char* price;
    const char* account;
    const char* dest;
    const char* shown;
    UINT focus;
  };
  // Without the default price an empty price is refused.
  m_global->Settings.VurGeneral.PriceDef = false;
  // The push is needed because the ticket copied the price switch when it opened.
  SSettingsChange change;
  change.pushedDefaults = mini::AllTicketDefaults();
  m_frame->OnSettingsChanged(change);
  // Each row has a fault in one field only, so the box and the focus can be tied to that field.
  // The rows follow the order of the fields: quantity, price, account, destination.
  const SCase cases[] = {
      {"0", "150", "DEMO1", "ARCA", "quantity", CMiniOeView::kQuantityId},
      {"100", "", "DEMO1", "ARCA", "valid price", CMiniOeView::kPriceId},
      {"100", "150", "", "ARCA", "account", CMiniOeView::kAccountId},
      {"100", "150", "NOBODY", "ARCA", "not one of", CMiniOeView::kAccountId},
      {"100", "150", "DEMO1", "", "destination", CMiniOeView::kDestId},
  };
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  for (const SCase& c : cases) {
    // All four fields are set in each round, which clears the fault of the round before. The
    // account goes first, as its change may propose other fields.
    view->SetFieldText(CMiniOeView::kAccountId, c.account);
    view->SetFieldText(CMiniOeView::kDestId, c.dest);
    view->SetFieldText(CMiniOeView::kQuantityId, c.qty);
    view->SetFieldText(CMiniOeView::kPriceId, c.price);
    m_dialogs.ExpectMessageBox(IDOK, c.shown);
    ASSERT_TRUE(
        si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
    // Besides the message, the faulty field has to take the focus, ready for the trader to correct
    // it.
    EXPECT_EQ(CWnd::GetFocus(), view->GetDlgItem(c.focus)) << c.shown;
  }
  // One box for each case: the send stops at the first fault and does not go on to report another.
  EXPECT_EQ(m_dialogs.Boxes().size(), std::size(cases));
  // An order sent by mistake would arrive a little later, so the count is read after a pause.
  Advance(200);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
}

TEST_F(MiniOeOnScreen, CtrlEnterSendsAndLoadsANewlyTypedSymbolFirst) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  // The ticket keeps its fields after a send, and a new symbol keeps the account and
  // destination the trader chose.
  m_global->Settings.LevelTwo.AfterAction = 4;
  m_global->Settings.LevelTwo.SymAcctChg = 1;
  FillOrder(*view, "100", "150.25", "DEMO1", "ARCA");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  // The key goes to the price field, not to a button: the view catches it before the form's dialog
  // keys.
  ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CMiniOeView::kPriceId), Qt::Key_Return,
                           Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }))
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "IBM");
  // A symbol typed over the loaded one is loaded, and its order goes once its quote is in.
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kSymbolId), "MSFT"));
  // Typed after the symbol and before its quote is in. The order must still go out with this 200
  // and not with a quantity proposed as the symbol loads.
  EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "200"));
  ASSERT_TRUE(si::PressKey(*m_presenter, Field(*view, CMiniOeView::kQuantityId), Qt::Key_Return,
                           Qt::ControlModifier));
  // The wait spans two steps, the quote of the new symbol and then the order that was held back
  // for it.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }))
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "MSFT");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 200);
}

TEST_F(MiniOeOnScreen, ADeclinedConfirmationSendsNothingAndKeepsTheFields) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  m_global->Settings.Misc.OrderConfirm = true;
  FillOrder(*view, "300", "150.25", "DEMO1", "ARCA");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  // Cancel is the trader's no. The callback is set first, because the confirmation runs within the
  // menu command.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
  // One question only; declining must not bring it up a second time.
  EXPECT_EQ(m_dialogs.DialogsRun(), 1);
  Advance(250);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  // The fields stay, so the trader can change the order and send it again without typing it all
  // anew.
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), "300");
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kDestId), "ARCA");
}

TEST_F(MiniOeOnScreen, AltRSendsTheOrderWithTheAttributesChosen) {
  CMiniOeView* view = OpenTicketOn("IBM");
  ASSERT_NE(view, nullptr);
  FillOrder(*view, "500", "150.25", "DEMO1", "ARCA");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    // Shows 100 of the order's 500, a number that differs from the quantity so the two cannot be
    // mixed up below.
    EXPECT_TRUE(si::ReplaceText(
        *m_presenter, dialog->GetDlgItem(COrderAttribDlg::kDisplay)->GetSafeHwnd(), "100"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "mini-ticket-attributes.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(
      si::PressKey(*m_presenter, Field(*view, CMiniOeView::kPriceId), Qt::Key_R, Qt::AltModifier));
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  // OK in the dialog sends by itself; no send command follows the Alt+R.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Qty, 500);
  EXPECT_EQ(sent.Display, 100);
  // The attributes were for that one order only.
  EXPECT_FALSE(m_global->FrameHub.OrderAttributes.IsSet());
}

}  // namespace

TEST_F(MiniOeOnScreen, MinimisingKeepsThePlaceForTheTicketAndTheTemplate) {
  ASSERT_EQ(RestoreTickets(1).size(), 1u);
  m_frame->ShowWindow(SW_SHOW);
  m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Measured before the minimise, because the rectangle of a minimised window is not the place to
  // come back to.
  CRect before;
  m_frame->GetWindowRect(&before);
  CString expected;
  expected.Format("%d %d %d %d", before.left, before.top, before.right, before.bottom);
  // Sent as the system command that the title bar's button gives, so the frame can save its place
  // before it shrinks.
  m_frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const CString file = m_global->GetLayoutFileName();
  EXPECT_EQ(CSettingsSection(file, "MiniOe-1").Text("WindowPos"), expected);
  // The one restored ticket is instance 1, the one that writes the template too, so both sections
  // hold the same place.
  EXPECT_EQ(CSettingsSection(file, "MiniOe-0").Text("WindowPos"), expected);
}

TEST_F(MiniOeOnScreen, AHandedSymbolSwitchesQuickModeOnUnlessALayoutIsBeingRestored) {
  m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
  ASSERT_NE(m_main, nullptr);
  m_global->Settings.QuickOE.AutoEnable = true;
  // An instance number above 0 is what tells a restore from a trader's opening: with 0 the handed
  // symbol switches quick mode on, with 1 it only loads.
  struct SCase {
    int restoring;  // tickets the restore has opened so far
    bool quick;
  };
  for (const SCase c : {SCase{0, true}, SCase{1, false}}) {
    SCOPED_TRACE(c.restoring);
    m_global->SetInstanceNumber(CMiniOeFrame::kKind, c.restoring);
    auto* ticket = dynamic_cast<CMiniOeFrame*>(m_global->OpenMiniOeWindow("IBM"));
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetView()->IsQuickOeMode(), c.quick);
    // The symbol has to load in both cases, whether or not quick mode came on.
    EXPECT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
    EXPECT_EQ(ticket->GetView()->GetSymbolText(), "IBM");
    // These tickets are not put into m_frame, so TearDown would not find them.
    ticket->DestroyWindow();
  }
  // The second case leaves the number as in the middle of a restore; the reset ends that.
  m_global->ResetWindowInstanceNumbers();
}

// ---- Hot keys -----------------------------------------------------------------------------------

class MiniOeHotKeys : public MiniOeOnScreen {
 protected:
  // The rows in the hot-key file, hot keys on, a key alone sending and with Ctrl staging.
  void UseRows(const std::vector<CHotKeyRow>& rows) {
    // The rows go to the file first and the accelerators are built after it.
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
    m_global->Settings.HotKeys.Enable = true;
    m_global->HotKeys.Mode = 1;
    m_global->HotKeys.ToggleModifier = FCONTROL;
    m_global->HotKeys.BuildAccelerators(true, false);
    // Confirms that the rows were taken in. An ASSERT in a helper leaves only the helper, so the
    // test itself would run on after a failure here.
    ASSERT_NE(m_global->HotKeys.FindRow(rows.front().CommandId), nullptr);
  }
  // Fills in what the tests have in common: the ticket's current symbol, a price of 150.25, the
  // account DEMO1. The tests below use action 1 for a buy, 2 for a sell and 7 to close the
  // position.
  static CHotKeyRow OrderRow(WORD id, UINT key, int action, int quantity, const char* dest) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.Quantity = quantity;
    row.PriceBase = "150.25";
    row.Account = "DEMO1";
    row.Destination = dest;
    row.TimeInForce = CHotKeyTable::MarkerDefault();
    row.RepeatCount = 1;
    return row;
  }
  static CHotKeyRow WindowRow(WORD id, UINT key, int action) {
    // Built as an order row and then moved to the other category, where the action number means a
    // window command.
    CHotKeyRow row = OrderRow(id, key, action, 0, "");
    row.Category = CHotKeyRow::kCategoryWindow;
    return row;
  }
  // The ticket on `symbol` with the account DEMO1 (long 500 IBM) typed in.
  CMiniOeView* OpenOn(const char* symbol) {
    CMiniOeView* view = OpenTicketOn(symbol);
    if (!view) return nullptr;
    // After a send the ticket keeps its symbol and routing.
    m_global->Settings.LevelTwo.AfterAction = 1;
    // The account is typed so that the ticket follows DEMO1's position, which the closing action
    // takes its side and quantity from.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
    return view;
  }
  // The price field receives the key, as it would with the trader in the middle of an order; the
  // ticket has to take it before the edit does.
  bool Press(CMiniOeView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return si::PressKey(*m_presenter, Field(view, CMiniOeView::kPriceId), key, modifiers);
  }
  std::size_t Sent() const { return m_orderServer->GetOrderMsgs().size(); }
};

TEST_F(MiniOeHotKeys, AKeySendsTheRowsOrderAndWithCtrlStagesItInTheFields) {
  // Action 7 closes the position: a sale of the whole 500.
  UseRows({OrderRow(11000, VK_F2, 7, 0, "ARCA")});
  CMiniOeView* view = OpenOn("IBM");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(m_frame->GetPosition(), 500);
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  ASSERT_TRUE(WaitFor([&] { return Sent() == before + 1; }))
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Side, 'S');
  // The row's own quantity is 0. The 500 comes from the position, and so does the side: a long
  // position is closed by a sale.
  EXPECT_EQ(sent.Qty, 500);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  EXPECT_EQ(sent.Source, 'C');
  ASSERT_TRUE(WaitFor([&] {
    // 500 held less 500 sold. The staging below depends on a flat position, so the fill has to be
    // in before it starts.
    const CPositionItemEx* item = m_global->Cache.Positions().FindPositionItem("IBM", "DEMO1", 'E');
    return item && item->Position == 0;
  }));
  si::Settle(*m_presenter);

  // Staged: the fields take the row (the position is flat now: a short sale) and nothing goes.
  ASSERT_TRUE(m_frame->GetPosition() == 0);
  // Another destination than the row's, so that ARCA in the field afterwards can only have come
  // from the row.
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kDestId), "NSDQ"));
  ASSERT_TRUE(Press(*view, Qt::Key_F2, Qt::ControlModifier));
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kDestId), "ARCA");
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kAccountId), "DEMO1");
  // Staging writes word 3754, the one SideWordOf gives for 'T'.
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kSideId), LoadResText(3754));
  // Nothing is held, so there is nothing to close. Staging still shows the row with its 0 and
  // leaves the checks to the send.
  EXPECT_EQ(view->GetFieldText(CMiniOeView::kQuantityId), "0");
  EXPECT_EQ(Sent(), before + 1);
}

TEST_F(MiniOeHotKeys, AKeysOrderNamesTheSymbolsListingExchange) {
  UseRows({OrderRow(11000, VK_F2, 1, 100, "ARCA")});
  // No symbol yet: the record is edited before the ticket loads it.
  ASSERT_NE(OpenTicketOn(nullptr), nullptr);
  m_quoteServer->EditQuoteItems("ORCL", [](CQuoteItem& item) { item.QuoteKind = 'Q'; });
  CMiniOeView* view = TypeSymbol("ORCL");
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kAccountId), "DEMO1"));
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  ASSERT_TRUE(WaitFor([&] { return Sent() == before + 1; }))
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "ORCL");
  // A row has no field set for the exchange here, so the letter must come from the symbol's
  // record, as for an order typed in the fields.
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().ListingExch, 'Q');
}

TEST_F(MiniOeHotKeys, ARowOfAnotherSymbolLoadsItAndSendsWhenItsQuoteArrives) {
  CHotKeyRow row = OrderRow(11000, VK_F2, 1, 100, "ARCA");
  // Replaces the marker for the current symbol, so the ticket has to load this one before it can
  // send.
  row.Symbol = "MSFT";
  UseRows({row});
  CMiniOeView* view = OpenOn("IBM");
  ASSERT_NE(view, nullptr);
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  // One order after the quote's arrival, although the key was pressed while the old symbol was
  // still loaded.
  ASSERT_TRUE(WaitFor([&] { return Sent() == before + 1; }));
  EXPECT_EQ(view->GetSymbolText(), "MSFT");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "MSFT");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'B');
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 100);
  // The waiting flag must be gone, or the next quote reply would run the key once more.
  EXPECT_FALSE(view->IsHotKeyPending());
}

TEST_F(MiniOeHotKeys, AMultiDestinationRowSendsToEachListedDestination) {
  UseRows({OrderRow(11000, VK_F2, 2, 100, "[SPLIT]")});
  CMiniOeView* view = OpenOn("IBM");
  ASSERT_NE(view, nullptr);
  // The empty entry sends nothing.
  CStringList list;
  for (const char* dest : {"ARCA", "", "NSDQ"}) list.AddTail(CString(dest));
  // The list is stored under the very text that the row has as its destination, brackets included.
  m_global->Settings.MultiLists["[SPLIT]"] = list;
  m_global->StationCfg.Features2 |= 0x1u;
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  // Two orders from three entries, since the empty one is passed over.
  ASSERT_TRUE(WaitFor([&] { return Sent() == before + 2; }));
  const auto& sent = m_orderServer->GetOrderMsgs();
  // The orders go out in the order of the list. The whole 100 goes to each destination's order as
  // its own; `before` is the index of the first new one.
  EXPECT_EQ(sent[before].Dest, "ARCA");
  EXPECT_EQ(sent[before + 1].Dest, "NSDQ");
  EXPECT_EQ(sent[before + 1].Side, 'S');
}

TEST_F(MiniOeHotKeys, ARefusedRowShowsItsFaultAndSendsNothing) {
  // Flat: closing the position leaves nothing to sell.
  UseRows({OrderRow(11000, VK_F2, 7, 0, "ARCA")});
  CMiniOeView* view = OpenOn("ORCL");
  ASSERT_NE(view, nullptr);
  // DEMO1 holds none of this symbol, and the refusal below rests on that.
  ASSERT_EQ(m_frame->GetPosition(), 0);
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  // Compared with the whole resource text, so another fault's message would not pass.
  EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(2881));
  EXPECT_EQ(Sent(), before);
}

TEST_F(MiniOeHotKeys, WithRefusalsToATicketARefusedRowOpensInALevelOneTicket) {
  // Flat: the close is refused; the ticket it opens sends as often as the row may.
  CHotKeyRow row = OrderRow(11000, VK_F2, 7, 0, "ARCA");
  // Unlike the 1 that OrderRow sets, so that the count handed to the new ticket can be recognised.
  row.RepeatCount = 3;
  UseRows({row});
  CMiniOeView* view = OpenOn("ORCL");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(m_frame->GetPosition(), 0);
  m_global->Settings.HotKeys.LevelOne = true;
  m_global->StationCfg.Features |= 0x2000000u;
  m_global->Settings.Misc.HkRepeatBox = false;
  // Compared with the count after the key: the refusal must open a ticket instead of a box.
  const std::size_t boxes = m_dialogs.Boxes().size();
  const std::size_t before = Sent();
  ASSERT_TRUE(Press(*view, Qt::Key_F2));
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes) << "no refusal shown";
  auto* opened = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened->GetViewEx(), nullptr);
  EXPECT_EQ(opened->GetViewEx()->GetSymbolText(), "ORCL");
  CString side;
  opened->GetViewEx()->SideBox().GetWindowText(side);
  // The position is flat, so the closing row became a short sale, as in the staging test.
  EXPECT_EQ(side, OrvGuiOrderSideCodeToString('T'));
  EXPECT_EQ(opened->openerCount, 3);
  // Destroyed before the second half, which checks that no level 1 ticket exists.
  opened->DestroyWindow();

  // An order typed into the fields is not the hot key's: its fault is still shown.
  m_dialogs.ExpectMessageBox(IDOK, "quantity");
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "0"));
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CMiniOeView::kCmdTransmit));
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1);
  EXPECT_EQ(m_global->FindFrameOfKind(CLevelOneFrame::kKind), nullptr);
  EXPECT_EQ(Sent(), before);
}

TEST_F(MiniOeHotKeys, TheBackToSenderKeyReturnsToTheWindowThatSentTheSymbol) {
  UseRows({WindowRow(11000, VK_F9, hotkeys::kActionBackToSender)});
  CMiniOeView* view = OpenOn("IBM");
  ASSERT_NE(view, nullptr);
  // A second window to send from. Its opening may take the activation, so the ticket is brought to
  // the front before the key is tried.
  CBaseFrame* sender = m_global->OpenLevelOneWindow();
  ASSERT_NE(sender, nullptr);
  const HWND ticket = m_frameHwnd;

  // Not the order target: nothing was sent here, so the key goes nowhere.
  m_frame->BringToFront();
  ASSERT_TRUE(Press(*view, Qt::Key_F9));
  EXPECT_EQ(::GetActiveWindow(), ticket);

  // As the order target the ticket takes the symbol, and the key returns to its sender.
  m_frame->SetOrderTarget(true);
  // The sender is in front when it sends, so the ticket being active afterwards shows that the
  // sending activated it.
  sender->BringToFront();
  m_global->FrameHub.SendToOrderWindow(nullptr, sender, "MSFT");
  EXPECT_EQ(::GetActiveWindow(), ticket);
  // The ticket keeps the sender's id, not a pointer, and the key uses it to find the way back.
  EXPECT_EQ(m_frame->GetSenderId(), sender->GetWireId());
  ASSERT_TRUE(Press(*view, Qt::Key_F9));
  EXPECT_EQ(::GetActiveWindow(), sender->GetSafeHwnd());

  // No longer the order target: the key stays put.
  m_frame->SetOrderTarget(false);
  // Without this the sender would still be active from the last key, and the check would say
  // nothing about the ticket.
  m_frame->BringToFront();
  ASSERT_TRUE(Press(*view, Qt::Key_F9));
  EXPECT_EQ(::GetActiveWindow(), ticket);
  sender->DestroyWindow();
}

TEST_F(MiniOeHotKeys, WindowKeysRunTheTicketsActions) {
  UseRows({WindowRow(11000, VK_F3, hotkeys::kActionQuantityUp),
           WindowRow(11001, VK_F4, hotkeys::kActionQuickOrderEntry),
           WindowRow(11002, VK_F5, hotkeys::kActionFocusQuantity),
           WindowRow(11003, VK_F6, hotkeys::kActionClearTicket)});
  CMiniOeView* view = OpenOn("IBM");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Field(*view, CMiniOeView::kQuantityId), "100"));
  const HWND quantity = Field(*view, CMiniOeView::kQuantityId);
  ASSERT_TRUE(Press(*view, Qt::Key_F3));
  EXPECT_GT(view->GetFieldText(CMiniOeView::kQuantityId), CString("100"));
  // The same key switches quick mode on and off again, and it has to work in quick mode too, where
  // the ticket takes the keys for itself.
  ASSERT_TRUE(Press(*view, Qt::Key_F4));
  EXPECT_TRUE(view->IsQuickOeMode());
  ASSERT_TRUE(Press(*view, Qt::Key_F4));
  EXPECT_FALSE(view->IsQuickOeMode());
  ASSERT_TRUE(Press(*view, Qt::Key_F5));
  EXPECT_EQ(::GetFocus(), quantity);
  ASSERT_TRUE(Press(*view, Qt::Key_F6));
  EXPECT_TRUE(view->GetSymbolText().IsEmpty());
  // Clearing empties the row behind the field as well; otherwise the ticket would still follow the
  // old symbol with an empty field.
  EXPECT_TRUE(m_frame->GetRow().symbol.IsEmpty());
  EXPECT_EQ(::GetFocus(), Field(*view, CMiniOeView::kSymbolId));
}
