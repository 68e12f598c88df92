// The level 2 frame's requests and message checks, against the test servers: what each kind of
// symbol asks for, the account and alert registrations, replies of another symbol or of a
// market the station may not see, the first book data of a grown grid, and the window's
// settings section.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "guilib/GridCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2DeskOrders.h"
#include "manager/trading/leveltwo/L2MakerFilter.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/L2Records.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/leveltwo/MakerDialogs.h"
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Fixture that logs a session in against the test servers, opens one Level 2 window through the
// main frame's menu command and keeps pointers to its frame and view. The window starts without a
// symbol, so a test loads one itself. Tests either wait for the servers with WaitFor or hand the
// frame a message they built, through OnReplyMsg and OnUpdateMsg, and then read the view, the bars
// or the panes back.
class LevelTwoFrameTest : public LoggedInSession {
 protected:
  // The order matters: the program settings are written after the login and before the window is
  // opened, because the window takes its order defaults from them when it is created. A setting
  // changed later reaches the window only by the ways single tests show, such as
  // OnSettingsChanged.
  void SetUp() override {
    LoggedInSession::SetUp();
    LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
    // The program's default: the bar's defaults come back after an order.
    m_global->Settings.LevelTwo.AfterAction = 3;
    // The price words, conditions and times in force the trader has by default.
    m_global->Settings.LoadPriceTypes();
    // The program-wide order defaults a new window starts from.
    VurGeneralKeys& defaults = m_global->Settings.VurGeneral;
    // ChangedProgramSettingsApplyAndCopyTheDefaultsTheMaskNames leans on this 100: it expects the
    // window's opening quantity to be still 100 after a change whose mask does not name it.
    defaults.QtyToOpen = 100;
    defaults.QtyToClose = 100;
    defaults.QtyToInc = -1;
    defaults.QtyIsClose = true;
    // SendMessage returns only after the command was handled, so the window exists by the next
    // line and can be looked up by its kind.
    MainFrame().SendMessage(WM_COMMAND, 32882);
    frame = dynamic_cast<CLevelTwoFrame*>(m_global->FindFrameOfKind(CLevelTwoFrame::kKind));
    ASSERT_NE(frame, nullptr);
    hwnd = frame->GetSafeHwnd();
    view = frame->GetView();
  }
  // Runs also when SetUp stopped at its ASSERT, so the frame may be null here. The window is
  // destroyed before the base class ends the session it belongs to.
  void TearDown() override {
    // The handle is a copy of its own so that IsWindow can be asked without touching the frame
    // object, which may be gone once its window is closed.
    if (frame && IsWindow(hwnd)) frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  // The window's own quote reply is handled: the record alone can be in the cache before it (the
  // demo book's positions ask for the same symbols), and the bars show figures only once the
  // reply says the station may see the symbol's market.
  bool QuoteShown() const {
    return view->GetQuoteRecord() != nullptr &&
           !frame->GetLevelOneBar()->GetField(CL2LevelOneBar::kLastId).IsEmpty();
  }
  // Tells whether this very window listens for book updates under a key made of symbol, book and
  // display type, such as "IBM@ARB-0" or "PETR4.BR@BMFB-4". A registration by another window under
  // the same key does not count, as the frame is part of the question.
  bool BookRegistered(const char* key) const {
    return m_global->Cache.RegTable.IsRegistered(key, static_cast<int>(MsgTypes::BookUpdateMsg),
                                                 frame);
  }
  // Builds one book entry for a reply. The maker is set to ARCA and the time to 09:30:00; a test
  // that needs another maker overwrites MarketMaker before it moves the item into the reply, which
  // then owns it.
  static std::unique_ptr<CBookItem> Item(char side, double price, int size) {
    auto item = std::make_unique<CBookItem>();
    item->Side = side;
    item->MarketMaker = "ARCA";
    item->Price = price;
    item->Size = size;
    item->Time = "093000";
    return item;
  }

  // An order row sending to ARCA for DEMO1, with `row` changed by the caller, as the table's
  // only row; its key is pressed.
  static CHotKeyRow OrderRow() { return BuyHotKeyRow("150.25"); }
  // Makes the row the table's only one before the key is pressed, so the command id can lead to no
  // other row. With send true the row's order goes out; with false it only fills the order bar. A
  // second press that must count as a repeat calls OnHotKeyCommand directly instead, leaving the
  // table as it is.
  void PressRow(const CHotKeyRow& row, bool send) {
    m_global->HotKeys.ClearRows();
    m_global->HotKeys.AddRow(row);
    view->OnHotKeyCommand(static_cast<WORD>(row.CommandId), send);
  }
  // Counts the order messages the server has received. They arrive through the message loop, so a
  // test that expects an order waits for the count, and the hot key refusals run Advance(100)
  // before they assert that it is still zero.
  std::size_t OrdersSent() const { return m_orderServer->GetOrderMsgs().size(); }

  // A member, so it exists before SetUp opens the window and outlives TearDown. Drawing tests call
  // Paint on it and then read back what a control drew as a list of drawing operations.
  HeadlessScreen screen;
  // Plain pointers set by SetUp. The tests delete neither object; TearDown destroys the window.
  CLevelTwoFrame* frame = nullptr;
  CLevelTwoView* view = nullptr;
  HWND hwnd = nullptr;
};

// Reads the registration table instead of the server's requests, which needs no waiting: the
// registrations are in place when LoadSymbol returns. The symbols are loaded one after another in
// the same window, so each step also starts from the requests of the one before.
TEST_F(LevelTwoFrameTest, EachKindOfSymbolAsksForItsOwnBooks) {
  // A futures contract asks for nothing.
  view->LoadSymbol("ESZ9", true);
  EXPECT_FALSE(frame->IsAwaitingFirstData());
  // Asked by key alone, without a message type or a window, so this is a wider question than
  // BookRegistered puts.
  EXPECT_FALSE(m_global->Cache.RegTable.IsKeyRegistered("ESZ9@ARB-0"));

  // A Brazilian symbol only its exchange's positioned book.
  view->LoadSymbol("PETR4.BR", true);
  EXPECT_TRUE(BookRegistered("PETR4.BR@BMFB-4"));
  EXPECT_FALSE(BookRegistered("PETR4.BR@ARB-0"));

  // A plain symbol the six books, whole (display type 0) as the defaults say.
  view->LoadSymbol("IBM", true);
  EXPECT_FALSE(BookRegistered("PETR4.BR@BMFB-4")) << "the last symbol's requests were cancelled";
  for (const char* key :
       {"IBM@ARB-0", "IBM@ATB-0", "IBM@NOB-0", "IBM@NYB-0", "IBM@AXB-0", "IBM@BAB-0"}) {
    EXPECT_TRUE(BookRegistered(key)) << key;
  }

  // A ".TV" symbol shows its ".TO" twin's makers too.
  view->LoadSymbol("ABC.TV", true);
  EXPECT_EQ(frame->GetBookSymbol(), "ABC.TV");
  EXPECT_EQ(frame->GetAltBookSymbol(), "ABC.TO");
  // A maker's quote for the twin symbol, handed to the window directly. Only the bid's presence
  // bit is set, so the reply carries a bid of 10 for 100 shares and no ask, and the row is looked
  // for on the bid side under the maker's name in TextS1.
  CQuoteRplyMsg twin;
  twin.Level = 2;
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = "ABC.TO";
  item->TextS1 = "GSCO";
  item->BidPrice = 10;
  item->BidSize = 100;
  item->Presence[0] = CQuoteItem::kHasBid;
  twin.AddQuoteItem(std::move(item));
  frame->OnReplyMsg(&twin);
  EXPECT_NE(view->Book().FindBid("GSCO"), nullptr);
}

// The registrations are checked on a window that has no symbol yet: they come with the window, not
// with LoadSymbol. Account messages are registered under the account's own name, alerts under the
// one key "-ALERT-".
TEST_F(LevelTwoFrameTest, TheWindowRegistersForItsAccountsMessagesAndTheAlerts) {
  const int accountTypes[] = {25, 35, 63, 19, 20};
  // Without this check an empty account list would let the loop below pass without having looked
  // at anything.
  ASSERT_FALSE(m_global->Cache.GetAccounts().empty());
  for (const auto& [acct, record] : m_global->Cache.GetAccounts()) {
    for (int type : accountTypes) {
      EXPECT_TRUE(m_global->Cache.RegTable.IsRegistered(acct, type, frame)) << acct << " " << type;
    }
  }
  for (int type : {90, 167, 181, 190, 193}) {
    EXPECT_TRUE(m_global->Cache.RegTable.IsRegistered("-ALERT-", type, frame)) << type;
  }
}

// Three replies go in, all for the ARB book with one bid. The first differs in its symbol, the
// second in its market, the third in neither, so a row that appears or stays away can be put down
// to that one difference.
TEST_F(LevelTwoFrameTest, RepliesOfAnotherSymbolOrAMarketNotSeenAreIgnored) {
  view->LoadSymbol("IBM", true);
  CBookRplyMsg other;
  other.Sym = "MSFT";
  other.Origin = "ARB";
  other.AddBookItem(Item('B', 400, 100));
  frame->OnReplyMsg(&other);
  EXPECT_TRUE(view->Book().GetBids().empty());

  // Looks for the lowest market number from 1 to 126 that this station has no permission for. If
  // all of them are allowed the search ends at 127 and the next check stops the test, since there
  // would be nothing hidden to try.
  int hidden = 1;
  while (hidden < 127 && m_global->HasMarketPermission(hidden)) ++hidden;
  ASSERT_LT(hidden, 127) << "a market the station may not see";
  CBookRplyMsg unseen;
  unseen.Sym = "IBM";
  unseen.Origin = "ARB";
  // The reply names the window's own symbol, so only the market number found above can keep it out
  // of the book.
  unseen.QuoteEntitlement0 = hidden;
  unseen.AddBookItem(Item('B', 150, 100));
  frame->OnReplyMsg(&unseen);
  EXPECT_TRUE(view->Book().GetBids().empty());

  CBookRplyMsg mine;
  mine.Sym = "IBM";
  mine.Origin = "ARB";
  mine.AddBookItem(Item('B', 150, 100));
  frame->OnReplyMsg(&mine);
  // One row and not more: the two replies refused before left nothing behind that this one could
  // have brought in with it.
  EXPECT_EQ(view->Book().GetBids().size(), 1u);
  // Grid row 0 is the heading, so the best bid stands in row 1. The price of 150 comes out with
  // two decimals.
  EXPECT_EQ(view->CellText(false, 1, CLevelTwoView::kColPrice), "150.00");
}

// A quote reply with several makers is accepted or dropped as a whole, by the symbol of its first
// item. Each maker name is used once, so a row found in the book points to the item that brought
// it.
TEST_F(LevelTwoFrameTest, AMakersReplyIsTheWindowsOnlyWhenItsFirstItemIs) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  // Builds a level 2 reply from pairs of symbol and maker and keeps their order, which is what the
  // test is about. The items are otherwise alike: a bid of 150.05 for 300 with its presence bit
  // set.
  const auto makers = [](std::initializer_list<std::pair<const char*, const char*>> quotes) {
    auto reply = std::make_unique<CQuoteRplyMsg>();
    reply->Level = 2;
    for (const auto& [sym, maker] : quotes) {
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = sym;
      item->MarketLetter = '*';
      item->TextS1 = maker;
      item->Presence[0] |= CQuoteItem::kHasBid;
      item->BidPrice = 150.05;
      item->BidSize = 300;
      reply->AddQuoteItem(std::move(item));
    }
    return reply;
  };
  // Another symbol's reply, even one that holds this symbol further down, adds nothing.
  auto foreign = makers({{"MSFT", "MMAA"}, {"IBM", "MMBB"}});
  // IBM is the loaded symbol, yet MMBB must not appear either: the first item is MSFT's, so the
  // item further down is not looked at for this window.
  frame->OnReplyMsg(foreign.get());
  EXPECT_EQ(view->Book().FindBid("MMAA"), nullptr);
  EXPECT_EQ(view->Book().FindBid("MMBB"), nullptr);
  // The window's own reply fills its makers' rows.
  auto own = makers({{"IBM", "MMCC"}});
  frame->OnReplyMsg(own.get());
  EXPECT_NE(view->Book().FindBid("MMCC"), nullptr);
}

// Two clean-ups of the book are switched off when the symbol's market shows as "u": hiding a row
// of ARCA's book that repeats ARCA's own maker quote, and removing crossed entries. Each is tried
// with "NYSE" and with "u" on the same book, so only the market differs.
TEST_F(LevelTwoFrameTest, ASymbolWhoseMarketShowsAsULeavesItsBookAsItComes) {
  m_global->StationCfg.Features4 |= 0x40000;
  view->Settings().bookArca = true;
  view->LoadSymbol("IBM", true);
  // The server's first book data clears the window's book: the book built here comes after it.
  ASSERT_TRUE(WaitFor([&] { return QuoteShown() && !frame->IsAwaitingFirstData(); }));
  CL2Book& book = view->Book();
  book.Clear();
  // A maker's quote of 100 on one side at a price in ten-thousandths, at a time.
  const auto quote = [&book](const char* maker, bool ask, std::int64_t price, const char* time) {
    CL2QuoteMsg quote;
    quote.Maker = maker;
    quote.PresenceBits = ask ? CL2QuoteMsg::kAskPresent : CL2QuoteMsg::kBidPresent;
    (ask ? quote.AskPrice : quote.BidPrice) = price;
    (ask ? quote.AskSize : quote.BidSize) = 100;
    quote.Time = time;
    ask ? book.ApplyAskQuote(quote, maker) : book.ApplyBidQuote(quote, maker);
  };
  // ARCA quotes 150.00 as a maker; its own book shows the same price, and one below.
  quote("ARCA", false, 1500000, "093000");
  CBookRplyMsg arcaBook;
  arcaBook.Sym = "IBM";
  arcaBook.Origin = "ARB";
  for (double price : {150.00, 149.90}) {
    auto item = Item('B', price, 100);
    // Item gives ARCA as the maker; here the rows must carry the book's own code, as visibleArb
    // counts by that name.
    item->MarketMaker = "ARB";
    arcaBook.AddBookItem(std::move(item));
  }
  frame->OnReplyMsg(&arcaBook);
  // The ARCA book's rows the bid grid shows.
  const auto visibleArb = [&] {
    int shown = 0;
    for (const CL2Row* row : view->GridRows(false)) shown += row->Row && row->Row->Maker == "ARB";
    return shown;
  };
  struct Case {
    const char* market;
    int shown;
  };
  // With NYSE the book's 150.00 repeats the maker's 150.00 and is left out, so only 149.90 is
  // counted: 1. With "u" both stay: 2. The order of the cases matters, since the market left by
  // the last one, "u", is still in force for the crossed book below.
  for (const Case& c : {Case{"NYSE", 1}, Case{"u", 2}}) {
    // Changing the quote record alone does not reach the window. UpdateQuoteFigures carries the
    // market to the pane, and the check on the pane makes sure of it before the rows are built
    // again.
    view->GetQuoteRecord()->TextS4 = c.market;
    view->UpdateQuoteFigures();
    ASSERT_EQ(frame->GetPaneText(CLevelTwoFrame::kPaneMarket), CString(c.market));
    view->RefreshBook();
    EXPECT_EQ(visibleArb(), c.shown) << c.market;
  }
  // Nor is a crossed book cleaned: a bid above the ask, from well before it.
  m_global->CmdLine.FixCross = true;
  // The bit set at the start is taken away again, so the count of removed entries below does not
  // rest on the hiding of repeated rows.
  m_global->StationCfg.Features4 &= ~0x40000u;
  book.Clear();
  // The bid of 151.00 from 09:30:00 stands above the ask of 150.50 from 09:30:10, so the book is
  // crossed by 0.50 with ten seconds between the two quotes. RemoveCrossedEntries returns how many
  // entries it took out: 0 while the market is "u", 1 once it is NYSE.
  quote("MMXX", false, 1510000, "093000");
  quote("MMYY", true, 1505000, "093010");
  EXPECT_EQ(view->RemoveCrossedEntries(), 0) << "the market shows as u";
  view->GetQuoteRecord()->TextS4 = "NYSE";
  view->UpdateQuoteFigures();
  EXPECT_EQ(view->RemoveCrossedEntries(), 1);
}

// The states are tried in the order on, off, on, off, so the mark must also go away again and not
// merely appear.
TEST_F(LevelTwoFrameTest, TheStatusBarMarksAShortSaleRestrictionOfTheSymbol) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  EXPECT_EQ(frame->GetPaneText(CLevelTwoFrame::kPaneMarks).Find("SSR"), -1);
  struct Case {
    int state;
    bool restricted;
  };
  // The market's short-sale states 2, 3 and 5 restrict; the others do not.
  for (const Case& c : {Case{2, true}, Case{1, false}, Case{5, true}, Case{4, false}}) {
    CAlert2Msg alert;
    alert.MsgType = MsgTypes::Alert2Msg;
    alert.Symbol = "IBM";
    alert.Number4 = c.state;
    // The cache takes the alert first and the window is told after it. The extra quote bar's test
    // keeps the same order.
    m_global->Cache.UpdateMdxInfo(&alert, false);
    frame->OnUpdateMsg(&alert, nullptr);
    // Find gives -1 when the text is absent and its position otherwise, so the mark may stand
    // anywhere among the others in the pane.
    EXPECT_EQ(frame->GetPaneText(CLevelTwoFrame::kPaneMarks).Find("SSR") >= 0, c.restricted)
        << c.state;
  }
}

// The first book data after LoadSymbol clears the book and brings the grids back to 50 rows. The
// test feeds that first reply itself, without letting the message loop run in between, so the
// window is still waiting for it.
TEST_F(LevelTwoFrameTest, AGrownGridShrinksBackWhenTheFirstBookDataOfASymbolArrives) {
  view->LoadSymbol("IBM", true);
  view->AddGridRow(false);
  view->AddGridRow(false);
  // The grid starts with 50 rows and two were added to the bid side: 52.
  ASSERT_EQ(view->GridRows(false).size(), 52u);
  // Remembered to show that the same grid control is shortened and not replaced; a pointer to it
  // held elsewhere stays good.
  CGridCtrl* kept = view->GetBidGrid();
  CBookRplyMsg reply;
  reply.Sym = "IBM";
  reply.Origin = "ARB";
  reply.AddBookItem(Item('S', 150.01, 200));
  frame->OnReplyMsg(&reply);
  EXPECT_EQ(view->GridRows(false).size(), 50u);
  EXPECT_EQ(view->GridRows(true).size(), 50u);
  EXPECT_EQ(view->GetBidGrid(), kept);
  // The clearing comes before the reply's own items are put in. The other way round, the ask at
  // 150.01 would be wiped out by the reply that brought it.
  EXPECT_EQ(view->Book().GetAsks().size(), 1u) << "the data that started it stays";
  EXPECT_FALSE(frame->IsAwaitingFirstData());
}

// A destination that names a swipe list is walked through, one order for each step, from a single
// SendBarOrder. The test compares the number of orders at the server and the number of times the
// after-send work ran.
TEST_F(LevelTwoFrameTest, ASwipeListFansTheBarOrderOutAndWorksAfterTheLastOnly) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  CStringList& list = m_global->Settings.SwipeLists["FAN"];
  // Five destinations, two of them twice, and an empty entry at the end. The walk has to stop at
  // the empty entry and close.
  for (const char* dest : {"ARCA", "NSDQ", "NYSE", "ARCA", "NSDQ", ""}) list.AddTail(dest);
  m_global->StationCfg.Features2 |= 0x1;
  struct Case {
    std::uint32_t features5;
    int orders;
  };
  int before = 0;
  // The same list gives five orders with Features5 at 0 and four with bit 0x10 set. The server's
  // list keeps growing, so the totals waited for are 5 and then 5 + 4 = 9, which is why "before"
  // is carried along.
  for (const Case& c : {Case{0, 5}, Case{0x10, 4}}) {
    m_global->StationCfg.Features5 = c.features5;
    // Taken anew for each case because the counter runs on. It must stay the same after the walk
    // with Features5 at 0 and go up by exactly one after the walk with the bit set, however many
    // orders that walk sent.
    const int afterSends = view->GetAfterSendCount();
    bar.SetText(COrderEntryDlgBar::kDestinationId, "FAN");
    EXPECT_FALSE(view->SendBarOrder('B').IsEmpty());
    EXPECT_EQ(view->GetAfterSendCount(), afterSends + (c.features5 ? 1 : 0))
        << "the after-send work runs once, after the last order of the walk";
    EXPECT_FALSE(view->IsSwipeLoop()) << "the trailing empty entry leaves no walk open";
    ASSERT_TRUE(WaitFor([&] {
      return static_cast<int>(m_orderServer->GetOrders().size()) == before + c.orders;
    })) << c.features5;
    before += c.orders;
  }
  // A plain destination sends one order and does the after-send work.
  const int afterSends = view->GetAfterSendCount();
  bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
  EXPECT_FALSE(view->SendBarOrder('S').IsEmpty());
  EXPECT_EQ(view->GetAfterSendCount(), afterSends + 1);
}

// Each case has one bad field and the rest good, so the warning and the field that takes the focus
// belong to that one. After the refusals the same bar sends an order whose empty price is filled
// from the window's defaults.
TEST_F(LevelTwoFrameTest, TheBarRefusesATicketAtItsFirstFault) {
  view->LoadSymbol("IBM", true);
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  struct Case {
    const char* acct;
    const char* dest;
    const char* qty;
    const char* price;
    UINT focus;
  };
  // The last member is the control that should have the focus after the refusal. A price of "MOO"
  // is refused like an empty one or a negative one, and an account the station does not know like
  // an empty account.
  const Case cases[] = {
      {"DEMO1", "ARCA", "0", "150", COrderEntryDlgBar::kQuantityId},
      {"DEMO1", "ARCA", "100", "-2", COrderEntryDlgBar::kPriceId},
      {"DEMO1", "ARCA", "100", "", COrderEntryDlgBar::kPriceId},
      {"DEMO1", "ARCA", "100", "MOO", COrderEntryDlgBar::kPriceId},
      {"", "ARCA", "100", "150", COrderEntryDlgBar::kAccountId},
      {"NOSUCH", "ARCA", "100", "150", COrderEntryDlgBar::kAccountId},
      {"DEMO1", "", "100", "150", COrderEntryDlgBar::kDestinationId},
  };
  for (const Case& c : cases) {
    bar.SetText(COrderEntryDlgBar::kAccountId, c.acct);
    bar.SetText(COrderEntryDlgBar::kDestinationId, c.dest);
    bar.SetText(COrderEntryDlgBar::kQuantityId, c.qty);
    bar.SetText(COrderEntryDlgBar::kPriceId, c.price);
    // The box count is taken before the attempt and must be one higher after it: a ticket is
    // stopped at its first bad field and does not go on to warn about others.
    const std::size_t boxes = m_dialogs.Boxes().size();
    // SendBarOrder gives back an empty text when it refuses and a text that is not empty when it
    // sends. The other tests of the bar rely on the same sign.
    EXPECT_TRUE(view->SendBarOrder('B').IsEmpty()) << c.acct << " " << c.qty << " " << c.price;
    EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1) << "one warning";
    // The field, or the edit within it, takes the focus.
    CWnd* field = bar.GetDlgItem(c.focus);
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    // A combo box keeps the focus in the edit inside it, so the walk goes from the focused window
    // up through its parents until it meets the expected field. If it never meets it, within ends
    // as null and the comparison fails.
    CWnd* within = focus;
    while (within && within != field) within = within->GetParent();
    EXPECT_EQ(within, field) << c.acct << " " << c.qty;
  }
  EXPECT_TRUE(m_orderServer->GetOrders().empty());

  // A window that fills default prices writes the side's default into an empty price.
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  view->Settings().priceDef = true;
  // The keyword and the increment are written both for the window and for the program's pre-open
  // defaults. The result is then the same whether or not the symbol has opened: the bid plus 0.01,
  // so a bid of 150.10 would send a limit of 150.11.
  view->Settings().buyPrice = m_global->Settings.VurGeneral.BuyPricePre = LoadResText(2703);
  view->Settings().buyInc = m_global->Settings.VurGeneral.BuyIncPre = 0.01;
  bar.SetText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
  bar.SetText(COrderEntryDlgBar::kPriceId, "");
  EXPECT_FALSE(view->SendBarOrder('B').IsEmpty())
      << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.GetString());
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrderMsgs().empty(); }));
  EXPECT_NEAR(m_orderServer->GetOrderMsgs().back().LmtPrice,
              view->GetQuoteRecord()->BidPrice + 0.01, 1e-9);
}

// Each case takes a good row and spoils one thing in it, then compares the text of the warning,
// not just its presence, which shows what check refused the row. The changes are lambdas without
// captures, so they fit the plain function pointer of Case.
TEST_F(LevelTwoFrameTest, AHotKeyOrderIsRefusedAtItsFirstFault) {
  view->LoadSymbol("IBM", true);
  struct Case {
    const char* name;
    void (*change)(CHotKeyRow&);
    UINT text;
  };
  const Case cases[] = {
      {"no quantity", [](CHotKeyRow& r) { r.Quantity = 0; }, 2881},
      {"no destination", [](CHotKeyRow& r) { r.Destination = " "; }, 2883},
      {"no account", [](CHotKeyRow& r) { r.Account = ""; }, 2884},
      {"unknown account", [](CHotKeyRow& r) { r.Account = "NOSUCH"; }, 2885},
      {"unknown time in force", [](CHotKeyRow& r) { r.TimeInForce = "SOON"; }, 2887},
      {"no side", [](CHotKeyRow& r) { r.Action = 0; }, 2888},
      {"the book's venue with an automatic account",
       [](CHotKeyRow& r) {
         r.Destination = LoadResText(3543);
         r.Account = CHotKeyTable::MarkerDefault();
       },
       3544},
  };
  for (const Case& c : cases) {
    // A fresh row for each case, so the change made for the one before does not carry over and get
    // refused in its place. A destination of one blank counts as none, like an empty account.
    CHotKeyRow row = OrderRow();
    c.change(row);
    const std::size_t boxes = m_dialogs.Boxes().size();
    PressRow(row, true);
    ASSERT_EQ(m_dialogs.Boxes().size(), boxes + 1) << c.name;
    EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(c.text)) << c.name;
  }
  // Lets the message loop run, so that an order sent by mistake would have reached the server
  // before the count is asserted.
  Advance(100);
  EXPECT_EQ(OrdersSent(), 0u);
}

// The row repeats three times. Without the station's bit 0x2000000 a press sends a single order
// and asks nothing, although the trader's HkRepeatBox is on. With the bit the question comes
// first: No sends nothing, Yes sends three, so the totals run 1, 1, 1 + 3 = 4.
TEST_F(LevelTwoFrameTest, ARepeatedHotKeyAsksOnlyWhereTheStationAllowsRepeats) {
  view->LoadSymbol("IBM", true);
  CHotKeyRow row = OrderRow();
  row.RepeatCount = 3;
  m_global->Settings.Misc.HkRepeatBox = true;
  m_global->StationCfg.Features &= ~0x2000000u;
  PressRow(row, true);
  ASSERT_TRUE(WaitFor([&] { return OrdersSent() == 1; }));
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << "one order without asking";

  m_global->StationCfg.Features |= 0x2000000u;
  // The answer has to be set before the key is pressed, as the box opens and closes within the
  // call.
  m_dialogs.ExpectMessageBox(IDNO);
  PressRow(row, true);
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
  m_dialogs.ExpectMessageBox(IDYES);
  PressRow(row, true);
  ASSERT_TRUE(WaitFor([&] { return OrdersSent() == 4; }));
}

// One buy ticket covers three things: a price in the broker field turns a stop into a stop limit,
// the shown quantity goes along, and the station's settings add a trail although the ticket asked
// for a stop and no trail.
TEST_F(LevelTwoFrameTest, TheBarsSecondPriceMakesAStopLimitAndTheStationTrailsWhatIsNoTrail) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(
      WaitFor([&] { return view->GetQuoteRecord() && view->GetQuoteRecord()->AskPrice > 0; }));
  // A stop above the market, its limit a half above it.
  const double stop = std::floor(view->GetQuoteRecord()->AskPrice) + 1;
  CString stopText;
  stopText.Format("%.2f", stop);
  CString limitText;
  limitText.Format("%.2f", stop + 0.5);
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  bar.SetText(COrderEntryDlgBar::kPriceId, stopText);
  // The stop condition is chosen in the time in force field. It must really be in the list, or the
  // price would be sent as something other than a stop, so the selection is asserted.
  ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kTifId, LoadResText(2823)));
  bar.SetText(COrderEntryDlgBar::kBrokerId, limitText);
  bar.SetText(COrderEntryDlgBar::kShowQtyId, "40");
  m_global->Settings.Misc.AutoTstp = true;
  m_global->Settings.Misc.TrailAmt = 0.5;
  m_global->Settings.Misc.TrailInc = 0.1;
  // The trail in the sent order needs the settings above as well as this bit of the station's
  // features.
  m_global->StationCfg.Features |= 0x10000u;
  EXPECT_FALSE(view->SendBarOrder('B').IsEmpty());
  ASSERT_TRUE(WaitFor([&] { return OrdersSent() == 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.PriceType, 8) << "stop limit";
  // The bar's price field ends up as the stop and the broker field as the limit, not the other way
  // round.
  EXPECT_DOUBLE_EQ(sent.StpPrice, stop);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, stop + 0.5);
  EXPECT_TRUE(sent.ExecBroker.IsEmpty()) << "the broker field held a price";
  EXPECT_EQ(sent.Display, 40);
  EXPECT_DOUBLE_EQ(sent.TrailAmt, 0.5);
  EXPECT_DOUBLE_EQ(sent.TrailInc, 0.1);
  EXPECT_NE(sent.OrderFlags & 0x40000, 0);
}

// A hot key pressed to fill the bar writes the row's price on the first press and moves it by the
// row's step on each further press. The test then goes through what ends the stepping: the Clear
// button, changed settings, and at last a row without a step.
TEST_F(LevelTwoFrameTest, AFillingHotKeyStepsItsPriceOnARepeatedPress) {
  view->LoadSymbol("IBM", true);
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  CHotKeyRow row = OrderRow();
  row.PriceBase = "(Bid)";
  // The first press writes the offset of .02, a repeated one moves it by .01. Action 1 goes up to
  // .03 and action 2 down to .01.
  row.PriceOffset = 0.02;
  row.DecimalValue = 0.01;
  struct Case {
    int action;
    const char* stepped;
  };
  for (const Case& c : {Case{1, "(Bid) + .03"}, Case{2, "(Bid) + .01"}}) {
    row.Action = c.action;
    // The two cases get different command ids, 11003 and 11004, so the first press of the second
    // case counts as a new key and fills afresh instead of stepping on from the first.
    row.CommandId = static_cast<std::int16_t>(11002 + c.action);
    PressRow(row, false);
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "(Bid) + .02");
    // Called directly and not through PressRow, so the hot key table stays as it was and this is a
    // plain second press of the same key.
    view->OnHotKeyCommand(static_cast<WORD>(row.CommandId), false);
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), c.stepped) << c.action;
  }
  // The Clear button (keeping the symbol, as the program's default does) and a settings change
  // end the stepping: the next press fills afresh.
  m_global->Settings.LevelTwo.ClearAction = 1;
  for (const auto& reset : std::vector<std::function<void()>>{
           [&] { frame->SendMessage(WM_COMMAND, COrderEntryDlgBar::kClearId); },
           [&] { frame->OnSettingsChanged({}); }}) {
    view->OnHotKeyCommand(static_cast<WORD>(row.CommandId), false);
    // Shows that the stepping was still on before the reset. Without it the check after the reset
    // could pass on a key that had never stepped.
    ASSERT_NE(bar.GetText(COrderEntryDlgBar::kPriceId), "(Bid) + .02") << "stepped";
    reset();
    view->OnHotKeyCommand(static_cast<WORD>(row.CommandId), false);
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "(Bid) + .02");
  }
  // Asked for as numbers, the keyword's price is worked out (a market word would stay a word).
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  view->Settings().priceAsNum = true;
  row.Action = 1;
  // A new command id again, so this press fills and does not step. With a bid of 150.10 the field
  // would hold 150.12, a number in place of the keyword.
  row.CommandId = 11005;
  PressRow(row, false);
  EXPECT_NEAR(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)),
              view->GetQuoteRecord()->BidPrice + 0.02, 1e-9);
  view->Settings().priceAsNum = false;
  // A stop-limit row puts the stop condition in the time in force and its limit in the broker;
  // a row without a price step ends the stepping.
  row = OrderRow();
  // Back to a plain row with its own id. The second price, 151, must land in the broker field and
  // the first, 150.25, in the price field, the same split the stop limit test sends from.
  row.CommandId = 11001;
  row.OrderType = 3;
  row.SecondPriceBase = "151";
  PressRow(row, false);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), LoadResText(2823));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kBrokerId), "151");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "150.25");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kDestinationId), "ARCA");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "100");
  // All the presses in this test were made with send false, so the server must not have seen one
  // order.
  EXPECT_EQ(OrdersSent(), 0u);
}

// Three kinds of messages go straight into the window's handlers. What they have in common is the
// question whether they concern the ticket, asked by symbol, by account or by both depending on
// the message.
TEST_F(LevelTwoFrameTest, LogLinesPositionsAndTheBorrowReplyOfTheTicketsSymbolReachTheWindow) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  // Ties the ticket to a symbol and an account, which the position and borrow checks below are
  // compared with.
  frame->SetOrderSymbolAccount("IBM", "DEMO1");

  // A log line naming the symbol as a word shows in the status line, a warning in orange.
  struct LogCase {
    const char* line;
    char subType;
    int flags;
    bool shown;
  };
  // The symbol must stand as a word of its own: IBMX contains IBM but does not count. A line of
  // sub type 'C' is left out even though it names IBM as a word.
  for (const LogCase& c : {LogCase{"Order for IBM filled", 'N', 1, true},
                           LogCase{"Order for IBMX filled", 'N', 0, false},
                           LogCase{"Cancel of IBM done", 'C', 0, false}}) {
    // Cleared before each case; otherwise the line shown for the first case would still be there
    // for the next two.
    frame->SetStatusText("", 0);
    CLogMsg log;
    log.LogMsg = c.line;
    log.SubType = c.subType;
    log.Flags = c.flags;
    frame->OnUpdateMsg(&log, nullptr);
    EXPECT_EQ(frame->GetStatusText() == c.line, c.shown) << c.line;
  }

  // A position message of the ticket's account and symbol moves the ticket to the new position.
  CPositionMsg position;
  position.Acct = "DEMO1";
  position.Sym = "IBM";
  position.SharesBot = 700;
  position.SharesSld = 100;
  // The position is bought less sold plus the opening position: 700 - 100 - 200 = 400.
  position.OpeningPosition = -200;
  frame->OnUpdateMsg(&position, nullptr);
  EXPECT_EQ(frame->GetOrderPosition(), 400);
  position.Acct = "HEDGE7";
  // If the account were not compared, the ticket would now show 5000 - 100 - 200 = 4700.
  position.SharesBot = 5000;
  frame->OnUpdateMsg(&position, nullptr);
  EXPECT_EQ(frame->GetOrderPosition(), 400) << "another account's position";

  // The borrow reply: easy to borrow for this account and symbol; the tick pilot for the symbol.
  struct BorrowCase {
    const char* value;
    bool etb;
    bool pilot;
  };
  // The value holds account, symbol, the borrow answer and the pilot answer. The first line fits
  // both account and symbol. The second has another account, so only the pilot answer counts. The
  // third has another symbol, so neither does, and the pilot flag set by the second line must go
  // out again.
  for (const BorrowCase& c :
       {BorrowCase{"DEMO1,IBM,Y,N", true, false}, BorrowCase{"HEDGE7,IBM,Y,Y", false, true},
        BorrowCase{"DEMO1,MSFT,Y,Y", false, false}}) {
    CGeneralMsg reply;
    reply.MsgType = MsgTypes::EtbInfoRplyMsg;
    reply.Value = c.value;
    CString wire;
    // The reply is encoded and read back as a bare base message, so the window gets what a
    // connection would deliver and has to work out the fields from the frame itself.
    ASSERT_TRUE(reply.OrvEncode(wire));
    CBaseMsg received;
    ASSERT_TRUE(received.OrvReadFrame(wire.GetString(), wire.GetLength()));
    frame->OnReplyMsg(&received);
    EXPECT_EQ(frame->IsEasyToBorrow(), c.etb) << c.value;
    EXPECT_EQ(frame->IsTickPilot(), c.pilot) << c.value;
  }
}

// The position pane changes its text and background with the sign of the position, and the market
// pane follows the quote of the loaded symbol.
TEST_F(LevelTwoFrameTest, TheStatusBarShowsThePositionInItsColoursAndTheSymbolsMarket) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  // The record is changed in place and UpdateQuoteFigures then shows it, so the pane can be
  // checked against a known market. The last step relies on this too: NYSE must give way to NASDAQ
  // when the symbol changes.
  view->GetQuoteRecord()->TextS4 = "NYSE";
  view->UpdateQuoteFigures();
  EXPECT_EQ(frame->GetPaneText(CLevelTwoFrame::kPaneMarket), CString("NYSE"));
  frame->GetOrderBar()->SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  frame->SetOrderSymbolAccount("IBM", "DEMO1");
  COrvStatusBar& status = *frame->GetStatusBar();
  struct Case {
    int bought;
    const char* text;
    COLORREF back;
  };
  for (const Case& c :
       {Case{400, "Long 400", RGB(0, 0, 255)}, Case{-300, "Short 300", RGB(255, 0, 0)},
        Case{0, "Flat", GetSysColor(COLOR_BTNFACE)}}) {
    CPositionMsg position;
    position.Acct = "DEMO1";
    position.Sym = "IBM";
    // Only the bought figure is given, so it is the position itself; a negative one makes the
    // short case. The text for it carries the number without its sign.
    position.SharesBot = c.bought;
    frame->OnUpdateMsg(&position, nullptr);
    EXPECT_EQ(frame->GetPaneText(CLevelTwoFrame::kPanePosition), CString(c.text));
    EXPECT_EQ(status.GetBkgrndColor(CLevelTwoFrame::kPanePosition), c.back) << c.text;
  }
  view->LoadSymbol("MSFT", true);
  // QuoteShown alone could be satisfied by what is still there from IBM, so the record's own
  // symbol is asked for as well.
  ASSERT_TRUE(WaitFor([&] { return QuoteShown() && view->GetQuoteRecord()->Sym == "MSFT"; }));
  EXPECT_EQ(frame->GetPaneText(CLevelTwoFrame::kPaneMarket), CString("NASDAQ"))
      << "a new symbol shows its own market";
}

// The quote record is changed by hand and shown with UpdateQuoteFigures, one change at a time. The
// highlights compare each call's figures with those of the call before, so the order of the steps
// is part of the test.
TEST_F(LevelTwoFrameTest, TheLevelOneBarShowsTheDaysDirectionAndTheBestPricesMoves) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  CQuoteInfo& quote = *view->GetQuoteRecord();
  CL2LevelOneBar& bar = *frame->GetLevelOneBar();
  const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0);
  quote.LastPrice = 150.25;
  // The last tick is down and stays down while the change goes from -1.50 to +0.25. The direction
  // nevertheless turns from 'D' to 'U', so it follows the day's change and not the last trade's
  // tick.
  quote.LastTick = 'D';
  quote.NetChange = -1.5;
  quote.BidSize = 500;
  quote.AskSize = 300;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetDirection(), 'D');
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kChangeId), CString("-1.50"));
  // The pair holds the text colour first and the background second: white on red for a loss, black
  // on green for a gain.
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kChangeId), std::make_pair(RGB(255, 255, 255), red));
  quote.NetChange = 0.25;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetDirection(), 'U');
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kChangeId), CString("+0.25"));
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kChangeId), std::make_pair(RGB(0, 0, 0), green));

  // Highlighted sizes and prices: the bid size's rise and fall, the bid's down tick.
  for (bool& on : view->Settings().bboHilite) on = true;
  // From 500 to 800 the size rises and shows green, from 800 to 200 it falls and shows red. The
  // further call with nothing changed must take the colour away again.
  quote.BidSize = 800;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kBidSizeId).second, green);
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kBidId).second, red) << "down tick";
  quote.BidSize = 200;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kBidSizeId).second, red);
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kBidSizeId).second, GetSysColor(COLOR_BTNFACE))
      << "no change";

  // Sizes in round lots, the last with its tick.
  m_global->Settings.LevelTwo.SizeHundreds = true;
  m_global->Settings.General.ShowLastTick = true;
  // In round lots the bid size of 200 shows as 2. An ask size of 250 is no whole number of
  // hundreds, so it stays in shares and gets a star.
  quote.AskSize = 250;
  quote.LastTick = 'U';
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidSizeId), CString("2"));
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kAskSizeId), CString("250*"));
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kLastId), CString("+ 150.25"));
  m_global->Settings.LevelTwo.PctChange = true;
  quote.NetChangePct = 0.17;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kChangeId), CString("0.17%"));
}

// A configuration pushed by the order server while the window is open must change the bar's
// choices and renew the symbol's requests, without the trader doing anything.
TEST_F(LevelTwoFrameTest, AStationConfigurationRefillsTheBarAndAsksForTheSymbolAfresh) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  auto* tif = static_cast<CComboBox*>(frame->GetOrderBar()->GetDlgItem(COrderEntryDlgBar::kTifId));
  const CString trailing = LoadResText(2714);
  ASSERT_LT(tif->FindStringExact(-1, trailing), 0) << "the station may not trail yet";
  // Counted before the push, so only requests made because of the new configuration can raise the
  // number.
  const std::size_t requests = m_quoteServer->GetBookRequests().size();

  CStationConfigMsg config;
  config.Station = m_global->GetUserId();
  config.Features = 0x10000;
  m_orderServer->Push(config);
  // The push travels through the connection and the message loop, so the new choice in the list is
  // waited for. It is also the sign that the configuration has been applied.
  ASSERT_TRUE(WaitFor([&] { return tif->FindStringExact(-1, trailing) >= 0; }));
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetBookRequests().size() > requests; }))
      << "the books are asked for again";
  EXPECT_TRUE(BookRegistered("IBM@ARB-0"));

  // The currency right comes and goes with the configuration; without it the choice goes.
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  CWnd* currency = bar.GetDlgItem(COrderEntryDlgBar::kCurrencyId);
  // The same message is sent on with one field changed, so the trailing right from above stays
  // granted while the currency right comes and goes.
  config.Features2 = 0x8000;
  m_orderServer->Push(config);
  ASSERT_TRUE(WaitFor([&] { return currency->IsWindowEnabled() != FALSE; }));
  ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kCurrencyId, "CAD"));
  config.Features2 = 0;
  m_orderServer->Push(config);
  ASSERT_TRUE(WaitFor([&] { return currency->IsWindowEnabled() == FALSE; }));
  // Disabling the field is not enough: the CAD chosen while the right was there must be gone as
  // well, or it would stay in a field the trader can no longer change.
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kCurrencyId), "");
}

// Spans divides one half of the bar among the levels in proportion to their sizes and is checked
// on plain numbers first. Only then is the bar shown and its painted picture looked at.
TEST_F(LevelTwoFrameTest, TheDepthBarSharesEachHalfByTheLevelsSizes) {
  using Sizes = std::array<int, CL2DepthBar::kLevels>;
  // 200 pixels: the bids end at 99, the asks start at 101.
  const auto bids = CL2DepthBar::Spans(Sizes{100, 100, 0, 0, 0, 0}, false, 200);
  // Two levels of 100 share 99 pixels: 99 * 100 / 200 is 49.5, cut down to 49. The best bid runs
  // from 50 to 99 and the second from 1 to 50. The pixel lost to rounding goes to the last level,
  // which always reaches the edge at 0.
  EXPECT_EQ(bids[0].left, 99 - 49);
  EXPECT_EQ(bids[0].right, 99);
  EXPECT_EQ(bids[1].right, bids[0].left);
  EXPECT_EQ(bids[1].left, 99 - 49 - 49);
  EXPECT_EQ(bids[5].left, 0) << "the last level fills what is left";
  // With no sizes the total is zero and there is nothing to share out. The spans come back empty,
  // and the last level does not fill the half as it does above.
  const auto none = CL2DepthBar::Spans(Sizes{}, false, 200);
  for (const auto& span : none) EXPECT_EQ(span.left, span.right) << "no bids: nothing painted";
  const auto asks = CL2DepthBar::Spans(Sizes{300, 0, 0, 0, 0, 100}, true, 200);
  EXPECT_EQ(asks[0].left, 101);
  // The asks grow to the right from 101: 99 * 300 / 400 is 74.25, cut down to 74, so the best ask
  // ends at 175 and the last level takes the rest up to 200.
  EXPECT_EQ(asks[0].right, 101 + 74);
  EXPECT_EQ(asks[5].right, 200);

  // Shown from the View menu, it paints the book's level colours.
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor(
      [&] { return !view->GridRows(false).empty() && view->GridRows(false)[0]->Row != nullptr; }));
  EXPECT_FALSE(frame->IsDepthBarShown());
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdDepthBar);
  ASSERT_TRUE(frame->IsDepthBarShown());
  EXPECT_TRUE(view->Settings().showDepthBar) << "kept with the settings";
  // Called by hand instead of waiting for the timer, after the bar is shown and before the screen
  // paints.
  frame->OnFastTimer();
  screen.Paint();
  CL2DepthBar& bar = *frame->GetDepthBar();
  CRect client;
  bar.GetClientRect(&client);
  const auto picture = screen.Screen(&bar)->Flatten();
  // Three pixels left of the middle is inside the best bid's span, which ends just before the
  // middle and grows to the left.
  EXPECT_EQ(picture.ColorAt(CPoint(client.Width() / 2 - 3, client.Height() / 2)),
            view->Book().LevelBackColors()[0])
      << "the best bid's level beside the middle";
}

// The star marks a size that is no whole number of hundreds and so could not be shown in lots.
// Rounding drops the odd part first, so 1550 becomes 1500 or 15 and no star is needed, and 50
// becomes 0.
TEST(L2BookSizes, HundredsAndRoundedMixedLots) {
  struct Case {
    int size;
    bool hundreds;
    bool roundMixedLots;
    const char* shown;
  };
  const Case cases[] = {
      {1500, true, false, "15"},   {1550, true, false, "1550*"}, {1550, true, true, "15"},
      {1550, false, true, "1500"}, {1550, false, false, "1550"}, {50, true, true, "0"},
  };
  for (const Case& c : cases) {
    // The same size as a row's own text field, and the function is told the length, so the texts
    // are tried in the room they have in the book.
    char text[CBidAskRow::kTextSize];
    FormatBookSize(text, sizeof text, c.size, c.hundreds, c.roundMixedLots);
    EXPECT_STREQ(text, c.shown) << c.size << " " << c.hundreds << " " << c.roundMixedLots;
  }
}

// Fills the ask side with six rows that carry several marks at once and checks which one decides
// the colours. It also checks the size, maker and time texts that the same refresh writes.
TEST_F(LevelTwoFrameTest, BookCellsTakeTheColoursOfTheFirstRuleThatAppliesAndTheirTexts) {
  LevelTwoKeys& keys = m_global->Settings.LevelTwo;
  keys.BestBack = RGB(0, 64, 128);
  keys.BestText = RGB(255, 255, 255);
  keys.MdxBack = RGB(0, 0, 0);
  keys.MdxText = RGB(255, 255, 0);
  keys.BookPrefix = "<";
  keys.BookSuffix = ">";
  keys.SizeHundreds = true;
  keys.RoundMixedLots = false;
  SL2Settings& settings = view->Settings();
  settings.hiliteSpecEcn = true;
  // With 1 the venue rows are highlighted by colour. The marker picture's test below uses 2 for
  // the picture and 0 for neither.
  settings.ecnHilite = 1;
  settings.showSeconds = false;
  settings.ecnColors["GSCO"] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  const std::pair<COLORREF, COLORREF> best{keys.BestBack, keys.BestText};
  const std::pair<COLORREF, COLORREF> special{settings.specEcnBk, settings.specEcnText};
  const std::pair<COLORREF, COLORREF> venue{view->Look().hiliteBack, view->Look().hiliteText};
  const std::pair<COLORREF, COLORREF> indication{keys.MdxBack, keys.MdxText};
  struct Case {
    const char* maker;
    bool marked, symbolMaker, destination, held, noExtraText;
    std::optional<std::pair<COLORREF, COLORREF>> colours;  // none: the row's level colours
    const char* makerText;
  };
  // Each row drops the mark that won in the row before and keeps weaker ones. The order is thus:
  // the best price, the maker's own colours, the symbol's special makers, the order's venue, an
  // indication, and last the level's colours. The prefix and suffix appear only around makers
  // whose row has NoExtraText set.
  const Case cases[] = {
      {"GSCO", true, true, true, true, false, best, "GSCO"},
      {"GSCO", false, true, true, true, false, std::make_pair(RGB(1, 2, 3), RGB(4, 5, 6)), "GSCO"},
      {"MSCO", false, true, true, true, false, special, "MSCO"},
      {"ARCA", false, false, true, true, true, venue, "<ARCA>"},
      {"NITE", false, false, false, true, false, indication, "NITE"},
      {"ARB", false, false, false, false, true, std::nullopt, "<ARB>"},
  };
  std::int64_t price = 1500000;
  for (const Case& c : cases) {
    CBidAskRow row;
    row.Maker = c.maker;
    // Each row is 100 ten-thousandths, or 0.01, above the one before. The asks are sorted by
    // price, so the cases keep their order in the grid and case i stands in grid row i + 1.
    row.Price = price += 100;
    row.Precision = 4;
    row.TotalSize = 1550;
    row.Time = "20261216093015";
    row.Marked = c.marked;
    row.IsSymbolMaker = c.symbolMaker;
    row.IsDestination = c.destination;
    row.Held = c.held;
    row.NoExtraText = c.noExtraText;
    // The price is part of the key because GSCO comes twice; under the name alone the two rows
    // would share one key.
    view->Book().AddAskRow(row, CString(c.maker) + std::to_string(price).c_str());
  }
  view->RefreshBook();
  const CGridCtrl& asks = *view->GetAskGrid();
  const int makerColumn = view->ColumnIndex(true, CLevelTwoView::kColMaker);
  ASSERT_GE(makerColumn, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int gridRow = static_cast<int>(i) + 1;
    const CBidAskRow* shown = view->GridRows(true)[i]->Row;
    ASSERT_NE(shown, nullptr);
    // Where a case names no colours, the cell must have those of the row itself, which the book
    // set from the price level.
    const auto colours = c.colours.value_or(std::make_pair(shown->BackColor, shown->TextColor));
    EXPECT_EQ(asks.GetItemBkColour(gridRow, makerColumn), colours.first) << gridRow;
    EXPECT_EQ(asks.GetItemFgColour(gridRow, makerColumn), colours.second) << gridRow;
    EXPECT_EQ(view->CellText(true, gridRow, CLevelTwoView::kColMaker), c.makerText) << gridRow;
    EXPECT_EQ(view->CellText(true, gridRow, CLevelTwoView::kColSize), "1550*") << gridRow;
  }
  // Six different prices make six levels, so the last row is on the level with index 5.
  EXPECT_EQ(view->Book().GetAsks().back()->BackColor, view->Book().LevelBackColors()[5])
      << "the plain row keeps its level's colour";
  EXPECT_EQ(CString(view->Book().GetAsks().front()->TimeText), "09:30") << "the date left out";
  // Rounded mixed lots and seconds follow the settings at the next refresh.
  keys.RoundMixedLots = true;
  settings.showSeconds = true;
  view->RefreshBook();
  EXPECT_EQ(view->CellText(true, 1, CLevelTwoView::kColSize), "15");
  EXPECT_EQ(CString(view->Book().GetAsks().front()->TimeText), "09:30:15");
}

// Two ask rows, one of the order's venue and one not, are painted under each of the three
// highlight modes. The marker must be drawn once, in the venue's row, under mode 2 and nowhere
// else.
TEST_F(LevelTwoFrameTest, AVenueRowShowsTheMarkerPictureOnlyWhenHighlightingByPicture) {
  constexpr UINT kMarkerPicture = 8022;
  for (const char* maker : {"ARCA", "NITE"}) {
    CBidAskRow row;
    row.Maker = maker;
    row.Price = 1500000;
    row.Precision = 4;
    row.TotalSize = 100;
    row.Time = "093015";
    row.IsDestination = CString(maker) == "ARCA";
    view->Book().AddAskRow(row, maker);
  }
  const int column = view->ColumnIndex(true, CLevelTwoView::kColImage);
  ASSERT_GE(column, 0);
  CGridCtrl& asks = *view->GetAskGrid();
  // The marker is 9 pixels wide. At 12 there is room to its right, which the colour check at x =
  // 10 needs.
  asks.SetColumnWidth(column, 12);
  struct Case {
    int hilite;
    bool markerOnVenue;
  };
  for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
    view->Settings().ecnHilite = c.hilite;
    view->RefreshBook();
    // Marks the whole grid for painting, so the picture read below holds the current mode and not
    // one left from the case before.
    asks.Invalidate();
    screen.Paint();
    const DisplayList picture = screen.Screen(&asks)->Flatten();
    for (int gridRow : {1, 2}) {
      const CBidAskRow& shown = *view->GridRows(true)[static_cast<std::size_t>(gridRow - 1)]->Row;
      const bool marker = c.markerOnVenue && shown.IsDestination;
      CRect cell;
      ASSERT_TRUE(asks.GetCellRect(gridRow, column, &cell));
      const COLORREF back = asks.GetItemBkColour(gridRow, column);
      const auto at = [&](int x, int y) {
        return picture.ColorAt(CPoint(cell.left + x, cell.top + y));
      };
      const std::string what =
          "hilite " + std::to_string(c.hilite) + " row " + shown.Maker.GetString();
      const auto& ops = picture.Ops();
      // Counts only drawings of this picture whose top left corner lies in the cell under test, so
      // the marker in the other row does not count here.
      const auto markers = std::count_if(ops.begin(), ops.end(), [&](const DrawOp& op) {
        return (op.kind == DrawOpKind::Bitmap || op.kind == DrawOpKind::Blit) &&
               op.imageId == kMarkerPicture && cell.PtInRect(op.rect.TopLeft());
      });
      ASSERT_EQ(markers, marker ? 1 : 0) << what;
      if (marker) {
        const auto op = std::find_if(ops.begin(), ops.end(),
                                     [&](const DrawOp& o) { return o.imageId == kMarkerPicture; });
        // Nine pixels wide and ten high, and two below the cell's top. The points tested
        // afterwards, (4, 1) and (10, 5), lie just above it and just right of it.
        EXPECT_EQ(op->rect, CRect(cell.left, cell.top + 2, cell.left + 9, cell.top + 12))
            << what << ": at the left edge, two pixels down";
      }
      EXPECT_EQ(at(4, 1), back) << what << ": the row's colour above the marker";
      EXPECT_EQ(at(10, 5), back) << what << ": the row's colour right of the marker";
    }
  }
}

// Keys are offered to the frame's PreTranslateMessage before the field would get them. True means
// the frame took the key, false that the field handles it as usual, and the settings decide
// between the two.
TEST_F(LevelTwoFrameTest, KeypadDigitsAreQuantitiesAndALetterStartsASymbol) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  CWnd& price = bar.PriceField();
  // The symbol box's edit, where the trader types.
  CWnd& box = frame->GetLevelOneBar()->SymbolBox().GetEdit();
  // Builds a key message as if it came from the given window and hands it to the frame. The window
  // the key comes from matters, since the same Enter or letter means something else in the symbol
  // box than in the order bar.
  auto key = [&](CWnd& from, UINT message, WPARAM key) {
    MSG msg{};
    msg.hwnd = from.GetSafeHwnd();
    msg.message = message;
    msg.wParam = key;
    return frame->PreTranslateMessage(&msg) != FALSE;
  };
  auto& misc = m_global->Settings.Misc;
  misc.NumPadQty = false;
  price.SetFocus();
  EXPECT_FALSE(key(price, WM_KEYDOWN, VK_NUMPAD0 + 5)) << "off: the price field takes it";
  misc.NumPadQty = true;
  // Without QuickOeQty the digit is typed into the quantity as it stands, so 5 gives "5". With it
  // the digit counts lots, and 0, which would be no quantity, stands for ten.
  misc.QuickOeQty = false;
  EXPECT_TRUE(key(price, WM_KEYDOWN, VK_NUMPAD0 + 5));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), CString("5"));
  EXPECT_EQ(CWnd::GetFocus(), &bar.QuantityField()) << "the quantity takes the focus";
  misc.QuickOeQty = true;
  EXPECT_TRUE(key(price, WM_KEYDOWN, VK_NUMPAD0));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), m_global->FormatLotQuantity(10, false))
      << "keypad 0 is ten lots";

  // A letter in the quantity starts a symbol; Enter there loads it and returns to the quantity.
  misc.AlphaSym = true;
  bar.QuantityField().SetFocus();
  // The letter arrives in small and is shown in the box as a capital, and the focus moves with it,
  // so the trader can go on typing the symbol.
  EXPECT_TRUE(key(bar.QuantityField(), WM_CHAR, 'm'));
  EXPECT_EQ(frame->GetLevelOneBar()->GetSymbolText(), CString("M"));
  EXPECT_EQ(CWnd::GetFocus(), &box);
  frame->GetLevelOneBar()->SetSymbolText("MSFT");
  EXPECT_TRUE(key(box, WM_KEYDOWN, VK_RETURN));
  EXPECT_EQ(view->GetSymbol(), CString("MSFT"));
  // Enter returns to the quantity because the symbol was begun from there.
  EXPECT_EQ(CWnd::GetFocus(), &bar.QuantityField());
  misc.AlphaSym = false;
  EXPECT_FALSE(key(price, WM_CHAR, 'm')) << "off: the letter goes into the field";
}

// Takes a font along the whole way: stored in the section, loaded by the view, set on both grids,
// and saved again. The headings are made from the same font but are bold and not italic, whatever
// the body is.
TEST_F(LevelTwoFrameTest, TheWindowsFontGoesToBothGridsWithBoldHeadingsAndIsKept) {
  LOGFONT font{};
  font.lfHeight = -22;
  font.lfWeight = FW_NORMAL;
  font.lfItalic = 1;
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
  // The file depends on the section, so the test asks for it the same way for reading and writing
  // instead of taking the layout file for granted.
  const CString file = SL2Settings::FileOf(frame->GetSection(), m_global->GetLayoutFileName());
  {
    CClientDC dc(view);
    CSettingsSection(file, frame->GetSection()).SetFont(font, &dc);
  }
  view->LoadSettings();
  ASSERT_TRUE(view->HasGridFont());
  for (CGridCtrl* grid : {view->GetBidGrid(), view->GetAskGrid()}) {
    LOGFONT shown{};
    // The grid is asked by message for the font it really uses, and the handle is turned back into
    // a LOGFONT, so this does not rely on what the view remembers.
    const auto handle = reinterpret_cast<HGDIOBJ>(grid->SendMessage(WM_GETFONT));
    ASSERT_NE(::GetObject(handle, sizeof shown, &shown), 0);
    EXPECT_STREQ(shown.lfFaceName, "Arial");
    const LOGFONT* heading = grid->GetDefaultCell(TRUE, FALSE)->GetFont();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->lfWeight, FW_BOLD);
    EXPECT_EQ(heading->lfItalic, 0);
    EXPECT_GE(grid->GetRowHeight(1), grid->GetDefaultCell(FALSE, FALSE)->GetHeight())
        << "the rows hold the font";
  }
  // The save writes it back where it came from.
  WritePrivateProfileString(frame->GetSection(), "Font", nullptr, file);
  view->SaveSettings();
  LOGFONT kept{};
  CClientDC dc(view);
  ASSERT_TRUE(CSettingsSection(file, frame->GetSection()).Font(kept, &dc));
  EXPECT_STREQ(kept.lfFaceName, "Arial");
  EXPECT_EQ(kept.lfItalic, 1);
}

// Three things decide a grid's columns: the stored ids give the order, the stored widths the
// sizes, and a width of 0 hides a column. The test begins with the defaults, puts its own columns
// in their place and follows them through fitting and saving.
TEST_F(LevelTwoFrameTest, ColumnsFollowTheirKeysFitTheirTextsAndAreKept) {
  // By default: blank, maker, mark, price, size, time; the names' column hidden.
  for (const bool ask : {false, true}) {
    EXPECT_EQ(view->ColumnIndex(ask, CLevelTwoView::kColMaker), 1);
    EXPECT_EQ(view->ColumnIndex(ask, CLevelTwoView::kColPrice), 3);
    EXPECT_EQ(view->ColumnKind(ask, 5), CLevelTwoView::kColTime);
    CGridCtrl& grid = ask ? *view->GetAskGrid() : *view->GetBidGrid();
    EXPECT_EQ(grid.GetColumnWidth(view->ColumnIndex(ask, CLevelTwoView::kColName)), 0);
    EXPECT_EQ(grid.GetColumnWidth(view->ColumnIndex(ask, CLevelTwoView::kColImage)), 9);
    int total = 0;
    for (int c = 0; c < grid.GetColumnCount(); ++c) total += grid.GetColumnWidth(c);
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(total, client.Width()) << "the fitted columns fill the grid";
    EXPECT_EQ(grid.GetRowHeight(0), 0) << "no header by default";
  }
  // Stored columns: time first, then price and size, the maker last; headers shown.
  const CString file = SL2Settings::FileOf(frame->GetSection(), m_global->GetLayoutFileName());
  // Read together, these put the time first at 60, the price at 70, the size hidden at 0 and the
  // maker last at 80. Columns that are not listed are not in the grid at all, so the picture
  // column's index becomes -1.
  WritePrivateProfileString(frame->GetSection(), "BidCols", "5 3 4 1", file);
  WritePrivateProfileString(frame->GetSection(), "BidWidths", "60 70 0 80", file);
  view->ApplyColumns(false, SL2Settings::DefaultColumns(), true);
  std::array<COrvColumn, SL2Settings::kColumnSlots> columns;
  CSettingsSection(file, frame->GetSection()).ColumnIds("BidCols", "", columns.data(), 8);
  CSettingsSection(file, frame->GetSection()).ColumnWidths("BidWidths", columns.data(), 8);
  // Switched off before the stored columns are applied, as fitting would replace the widths of 60
  // and 70 that are checked next.
  view->Settings().autosizeCols = false;
  view->ApplyColumns(false, columns, true);
  view->ReloadRows();
  CGridCtrl& bid = *view->GetBidGrid();
  ASSERT_EQ(bid.GetColumnCount(), 4);
  EXPECT_EQ(view->ColumnIndex(false, CLevelTwoView::kColTime), 0);
  EXPECT_EQ(view->ColumnIndex(false, CLevelTwoView::kColImage), -1);
  EXPECT_EQ(bid.GetColumnWidth(0), 60);
  // Without "AutosizeCols" only the fit command fits; a stored 0 stays hidden.
  view->FitColumns(false);
  EXPECT_EQ(bid.GetColumnWidth(1), 70);
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdFitColumns);
  EXPECT_NE(bid.GetColumnWidth(1), 70);
  EXPECT_EQ(bid.GetColumnWidth(2), 0);
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdHeaders);
  // The heading is 1.44 times as high as a row, cut to whole pixels: a row of 17 would give 24.
  EXPECT_EQ(bid.GetRowHeight(0), static_cast<int>(bid.GetRowHeight(1) * 1.44));
  view->SaveSettings();
  // Fitting changed widths, but the saved ids must still be the order that was read.
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "BidCols", ""), "5 3 4 1");
  EXPECT_EQ(GetPrivateProfileInt(frame->GetSection(), "ShowHeader", 0, file), 1);
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "ControlBars", ""), "1,1,0,1");
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdStatusBar);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdLevelOneBar);
  EXPECT_FALSE(frame->IsStatusBarShown());
  view->SaveSettings();
  // The last value of ControlBars is the status bar and went from 1 to 0. The level one bar is
  // kept under the other key, as the first value of DialogBars.
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "ControlBars", ""), "1,1,0,0");
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "DialogBars", "").Left(2), "0,");
}

// Ctrl+Enter sends the ticket on its selected side. If the symbol box holds another symbol than
// the window, that one is loaded first and the order waits for its quote, so it is not sent with
// the old symbol's figures.
TEST_F(LevelTwoFrameTest, ATransmitKeySendsTheSelectedSideAtOnceOrOnceANewSymbolHasItsQuote) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  CL2LevelOneBar& levelOne = *frame->GetLevelOneBar();
  // Ctrl is held in the key state only around the one message and let go again before the result
  // is returned, so later keys are not taken for Ctrl combinations.
  auto ctrlEnter = [&] {
    SetKeyState(VK_CONTROL, true, false);
    MSG msg{};
    msg.hwnd = bar.GetDlgItem(COrderEntryDlgBar::kPriceId)->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    const BOOL taken = frame->PreTranslateMessage(&msg);
    SetKeyState(VK_CONTROL, false, false);
    return taken != FALSE;
  };
  auto ticket = [&](const char* qty) {
    bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
    bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
    bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
    bar.SetText(COrderEntryDlgBar::kQuantityId, qty);
    bar.SetText(COrderEntryDlgBar::kPriceId, "MKT");
  };
  ticket("100");
  // The key has no side of its own; the side selected on the bar is the one the order gets.
  bar.SelectSide('B');
  ASSERT_TRUE(ctrlEnter());
  ASSERT_TRUE(WaitFor([&] { return OrdersSent() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "IBM");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'B');

  // A new symbol typed in the box: loaded first, the order goes when its quote is here.
  levelOne.SetSymbolText("MSFT");
  ASSERT_TRUE(ctrlEnter());
  ASSERT_TRUE(WaitFor([&] { return OrdersSent() == 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "MSFT");
  // The waiting mark must be down once the order has gone, or a later symbol's quote would send
  // another.
  EXPECT_FALSE(frame->IsSendAfterLoad());

  // An empty box is refused with a warning.
  levelOne.SetSymbolText("");
  const std::size_t boxes = m_dialogs.Boxes().size();
  ASSERT_TRUE(ctrlEnter());
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1);
  Advance(100);
  // The count is the total since the start, so it is still the two orders from above and none for
  // the empty box.
  EXPECT_EQ(OrdersSent(), 2u);
}

// MakerToDestination rewrites the name in place, and a second name can change the answer: BATS
// alone stays BATS, with BZX beside it it becomes BZX. A maker without a rule, such as GSCO, comes
// back as it was, so the result still has to pass IsKnownDestination, which refuses it.
TEST_F(LevelTwoFrameTest, BookParticipantsRouteToTheVenueTheirOrdersUse) {
  struct Case {
    const char* maker;
    const char* context;
    const char* dest;
  };
  const Case cases[] = {
      {"EDGX", "", "ISLD"}, {"ADFN", "", "ISLD"},   {"INET", "", "ISLD"},
      {"BYX", "", "BYXX"},  {"BATS", "BZX", "BZX"}, {"AMEX", "BZX", "BZX"},
      {"BATS", "", "BATS"}, {"ARB", "", "ARCA"},    {"GSCO", "", "GSCO"},
  };
  for (const Case& c : cases) {
    CString maker = c.maker;
    CLevelTwoView::MakerToDestination(maker, c.context);
    EXPECT_EQ(maker, c.dest) << c.maker << " " << c.context;
  }
  EXPECT_TRUE(view->IsKnownDestination("ARCA"));
  EXPECT_FALSE(view->IsKnownDestination("GSCO"));
  EXPECT_FALSE(view->IsKnownDestination(""));
}

// Goes from the file format through the names that are allowed to a window that uses the filter. A
// filter is one mode line and a list of makers, and its name becomes a file name, which is why the
// name is checked.
TEST_F(LevelTwoFrameTest, AMakerFilterFileRoundTripsAndNamesThatLeaveTheFolderAreRefused) {
  SMakerFilter written;
  written.hide = true;
  written.makers = {"ARCA", "", "NSDQ"};
  ASSERT_TRUE(SaveMakerFilter("Desk", written));
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile(MakerFilterPath("Desk"), lines));
  EXPECT_EQ(lines, (std::vector<CString>{LoadResText(3468), "ARCA", "NSDQ"}))
      << "the mode line, then one maker a line; empty entries are not written";
  SMakerFilter read;
  ASSERT_TRUE(LoadMakerFilter("Desk", read));
  EXPECT_TRUE(read.hide);
  EXPECT_EQ(read.makers, (std::vector<CString>{"ARCA", "NSDQ"}));
  EXPECT_FALSE(read.Passes("ARCA"));
  EXPECT_TRUE(read.Passes("EDGX"));

  // Names with a path separator or a drive, the parent folder and an empty name give no path.
  // Saving, loading and deleting each have to refuse them too, not only the function that builds
  // the path.
  for (const char* name : {"../Desk", "sub/Desk", "sub\\Desk", "..", "C:Desk", ""}) {
    EXPECT_TRUE(MakerFilterPath(name).IsEmpty()) << name;
    EXPECT_FALSE(SaveMakerFilter(name, written)) << name;
    EXPECT_FALSE(LoadMakerFilter(name, read)) << name;
    EXPECT_FALSE(DeleteMakerFilter(name)) << name;
  }
  // The list ends at the first empty entry, so EDGX behind the two commas is not read.
  EXPECT_EQ(SL2Settings::MakerList("ARCA,,EDGX"), std::vector<CString>{"ARCA"});

  // A window on the filter shows none of its makers' entries once told the filter changed.
  view->Settings().selectEcns = true;
  view->Settings().filter = "Desk";
  view->LoadSymbol("IBM", true);
  // Setting the name on the view does not read the file. Being told that "Desk" changed makes the
  // window load it, before the reply below is sorted by it.
  frame->OnEcnListChanged({"Desk"});
  CBookRplyMsg reply;
  reply.Sym = "IBM";
  reply.Origin = "ARB";
  reply.AddBookItem(Item('B', 150, 100));
  auto edgx = Item('B', 150.01, 200);
  edgx->MarketMaker = "EDGX";
  reply.AddBookItem(std::move(edgx));
  frame->OnReplyMsg(&reply);
  // Of the two bids ARCA's is hidden by the filter, so the one row left must be EDGX's at 150.01.
  ASSERT_EQ(view->Book().GetBids().size(), 1u);
  EXPECT_EQ(view->Book().GetBids().front()->Maker, "EDGX");
  EXPECT_TRUE(DeleteMakerFilter("Desk"));
  // A layout naming a file outside the folder filters nothing and forgets the name.
  view->Settings().filter = "../Desk";
  // Loading clears both the name and the switch. If the switch stayed on without a usable filter,
  // the window would go on asking for a filter that it does not have.
  view->LoadMakerFilter();
  EXPECT_TRUE(view->Settings().filter.IsEmpty());
  EXPECT_FALSE(view->Settings().selectEcns);
  EXPECT_TRUE(view->PassesMakerFilter("ARCA"));
}

// The dialog works on the caller's list of names and gives the changed list back only on OK.
TEST_F(LevelTwoFrameTest, TheNameListDialogAddsRefusesDuplicatesAndGivesTheListBackOnOk) {
  CSpecificEcnsDlg dialog(frame);
  dialog.destinationForm = true;
  dialog.names = {"ARCA", ""};
  int shown = 0;
  // DoModal does not return until the dialog is closed, so what the trader does is handed over
  // beforehand and runs once the window is up. The handler itself must end the dialog with OK or
  // Cancel.
  m_dialogs.OnNextDialog([&](CWnd* window) {
    auto& d = *static_cast<CSpecificEcnsDlg*>(window);
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CSpecificEcnsDlg::kDestination));
    ASSERT_NE(combo, nullptr);
    // Read in here because the control is gone when DoModal returns.
    shown = combo->GetCount();
    d.SetDlgItemText(CSpecificEcnsDlg::kDestination, "NSDQ");
    d.OnAdd();
    d.SetDlgItemText(CSpecificEcnsDlg::kDestination, "arca");
    const std::size_t boxes = m_dialogs.Boxes().size();
    d.OnAdd();
    EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1) << "a name differing only in case is refused";
    d.SetDlgItemText(CSpecificEcnsDlg::kDestination, "  ");
    d.OnAdd();
    EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 2) << "an empty entry is refused";
    d.SendMessage(WM_COMMAND, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, 3) << "the station's equity destinations";
  // The empty name the list started with is dropped on the way, and of the three additions only
  // NSDQ was taken.
  EXPECT_EQ(dialog.names, (std::vector<CString>{"ARCA", "NSDQ"}));

  // Cancel leaves the caller's list alone.
  m_dialogs.OnNextDialog([](CWnd* window) {
    auto& d = *static_cast<CSpecificEcnsDlg*>(window);
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.names.size(), 2u);
}

// Writes settings to a section and reads them into a fresh object, then goes through the special
// cases: the defaults' section 0, keys in older forms, shortened lists and values out of range.
// Each case uses a section number of its own or writes its keys just before, so they do not
// disturb one another.
TEST_F(LevelTwoFrameTest, SettingsGoToTheirSectionAndComeBack) {
  SL2Settings written;
  written.showLevel2 = false;
  written.showSeconds = true;
  written.secondSort = true;
  written.filterOddLot = true;
  written.entireBook = false;
  written.totalView = false;
  written.bookFilters = true;
  written.bookArca = false;
  written.bookBats = false;
  written.localPrec = "3";
  written.qtyToOpen = 300;
  written.defAcct = "DEMO1";
  written.defDest = "ARCA";
  written.symbol = "IBM";
  written.buttonHilite = 1;
  written.ecnHilite = 2;
  written.hiliteSpecEcn = true;
  written.specEcnBk = RGB(10, 20, 30);
  written.specEcns["IBM"] = {"GSCO"};
  written.ecnColors["GSCO"] = {RGB(255, 0, 0), RGB(255, 255, 255)};
  written.thirdRow = true;
  written.showOrderEntry = false;
  written.showDepthBar = true;
  written.quickOeMode = true;
  written.theme = 0;
  written.customColors[2] = RGB(1, 2, 3);
  written.textColor = RGB(255, 0, 0);
  written.gridColor = RGB(9, 9, 9);
  written.themes[0][0] = 255;
  written.flipColors = true;
  written.gridLines = true;
  written.showHeader = true;
  written.showScroll = true;
  written.toolTips = true;
  written.autosizeCols = false;
  written.updatePrice = true;
  written.orderBack = RGB(0, 0, 200);
  written.showLevelOne = false;
  written.showExQuote = true;
  const CString file = m_global->GetLayoutFileName();
  // Before the stop colours were ever written they follow the order colours.
  WritePrivateProfileString("LevelTwo-4", "OrderBack", "0 0 200", file);
  {
    SL2Settings older;
    older.Read(file, "LevelTwo-4");
    EXPECT_EQ(older.stpBack, RGB(0, 0, 200));
    EXPECT_EQ(older.svrStpBack, RGB(0, 0, 200));
  }
  written.Write(file, "LevelTwo-4");
  // The stored texts are compared too. Reading back alone would still succeed if writing and
  // reading changed their order together, and layouts saved earlier would then be read wrongly.
  EXPECT_EQ(GetProfileText(file, "LevelTwo-4", "Books", ""), "0,0,1,0,1,0,1");
  EXPECT_EQ(GetProfileText(file, "LevelTwo-4", "DialogBars", ""), "0,0,1,0,0,1,1,0");
  EXPECT_EQ(GetProfileText(file, "LevelTwo-4", "ClassicColors", ""),
            "255,65280,16776960,255,16744448,12583104,0");
  SL2Settings read;
  read.Read(file, "LevelTwo-4");
  // Most of the values written above were chosen by hand rather than left alone, so a field that
  // is not written or not read shows up as a difference here.
  EXPECT_EQ(read.showLevel2, written.showLevel2);
  EXPECT_EQ(read.showSeconds, written.showSeconds);
  EXPECT_EQ(read.secondSort, written.secondSort);
  EXPECT_EQ(read.filterOddLot, written.filterOddLot);
  EXPECT_EQ(read.entireBook, written.entireBook);
  EXPECT_EQ(read.totalView, written.totalView);
  EXPECT_EQ(read.bookArca, false);
  EXPECT_EQ(read.bookBats, false);
  EXPECT_EQ(read.bookNyse, true);
  EXPECT_EQ(read.LocalPrecision(), 3);
  EXPECT_EQ(read.qtyToOpen, 300);
  EXPECT_EQ(read.defAcct, "DEMO1");
  EXPECT_EQ(read.defDest, "ARCA");
  EXPECT_EQ(read.symbol, "IBM");
  EXPECT_EQ(read.buttonHilite, 1);
  EXPECT_EQ(read.ecnHilite, 2);
  EXPECT_TRUE(read.hiliteSpecEcn);
  EXPECT_EQ(read.specEcnBk, RGB(10, 20, 30));
  EXPECT_EQ(read.specEcns, written.specEcns);
  EXPECT_EQ(read.ecnColors, written.ecnColors);
  EXPECT_TRUE(read.thirdRow);
  EXPECT_FALSE(read.showOrderEntry);
  EXPECT_TRUE(read.showDepthBar);
  EXPECT_TRUE(read.quickOeMode);
  EXPECT_EQ(read.theme, 0);
  EXPECT_EQ(read.customColors, written.customColors);
  EXPECT_EQ(read.textColor, RGB(255, 0, 0));
  EXPECT_EQ(read.gridColor, RGB(9, 9, 9));
  EXPECT_EQ(read.themes, written.themes);
  EXPECT_TRUE(read.flipColors && read.gridLines && read.showHeader && read.showScroll);
  EXPECT_TRUE(read.toolTips && read.updatePrice);
  EXPECT_FALSE(read.autosizeCols);
  EXPECT_EQ(read.orderBack, RGB(0, 0, 200));
  EXPECT_FALSE(read.showLevelOne);
  EXPECT_TRUE(read.showExQuote);
  // A shorter stored theme changes only its leading colours.
  WritePrivateProfileString("LevelTwo-4", "SoftColors", "255", file);
  SL2Settings soft;
  soft.Read(file, "LevelTwo-4");
  EXPECT_EQ(soft.themes[1][0], 255u);
  // The stored text has one colour, so the second must still be the built-in one and not zero.
  EXPECT_EQ(soft.themes[1][1], SL2Settings::kBuiltInThemes[1][1]);
  // The defaults' section keeps no quick order entry.
  written.Write(file, "LevelTwo-0");
  EXPECT_TRUE(GetProfileText(file, "LevelTwo-0", "QuickOeMode", "").IsEmpty());
  SL2Settings defaults;
  // The key is put there by hand, since Write leaves it out. Read must pass over it as well, so a
  // new window cannot start in quick order entry from the defaults.
  WritePrivateProfileString("LevelTwo-0", "QuickOeMode", "1", file);
  defaults.Read(file, "LevelTwo-0");
  EXPECT_FALSE(defaults.quickOeMode);
  // The older forms: one key per order default (default prices then on) and per highlight.
  for (auto [key, value] :
       {std::pair{"QtyToOpen", "500"}, std::pair{"QtyToClose", "50"}, std::pair{"QtyIsClose", "1"},
        std::pair{"BuyPrice", "(Bid)"}, std::pair{"HiliteAskSize", "1"},
        std::pair{"HiliteBidPrice", "0"}, std::pair{"ShowArrows", "1"}}) {
    WritePrivateProfileString("LevelTwo-7", key, value, file);
  }
  SL2Settings older7;
  older7.Read(file, "LevelTwo-7");
  EXPECT_EQ(older7.qtyToOpen, 500);
  EXPECT_EQ(older7.qtyToClose, 50);
  // No key in the section says that default prices are on. It follows from the older form, where a
  // stored price meant that it was to be used.
  EXPECT_TRUE(older7.priceDef);
  EXPECT_EQ(older7.buyPrice, "(Bid)");
  EXPECT_TRUE(older7.bboHilite[0]);
  EXPECT_FALSE(older7.bboHilite[3]);
  // The order is read, write, purge. The older keys hold the only copy of these values until Write
  // has stored them in the current form, so they may go only after it.
  older7.Write(file, "LevelTwo-7");
  SL2Settings::PurgeObsoleteKeys("LevelTwo-7", file);
  EXPECT_EQ(GetProfileText(file, "LevelTwo-7", "BboHilite", ""), "1,0,0,0,0");
  for (const char* gone : {"QtyToOpen", "HiliteAskSize", "ShowArrows", "BuyPrice"}) {
    EXPECT_TRUE(GetProfileText(file, "LevelTwo-7", gone, "").IsEmpty()) << gone;
  }
  SL2Settings current;
  current.Read(file, "LevelTwo-7");
  EXPECT_EQ(current.qtyToOpen, 500) << "read in the current form after the save";
  EXPECT_EQ(current.buyPrice, "(Bid)");
  // A default section goes from the layout file whole.
  WritePrivateProfileString("LevelTwo-0", "Symbol", "IBM", file);
  SL2Settings::PurgeObsoleteKeys("LevelTwo-0", file);
  EXPECT_TRUE(GetProfileText(file, "LevelTwo-0", "Symbol", "").IsEmpty());
  // An older plain list of special makers is written back in the current form.
  WritePrivateProfileString("LevelTwo-6", "SpecEcns", "ARCA, NSDQ", file);
  SL2Settings older;
  older.Read(file, "LevelTwo-6");
  // Reading alone is enough to rewrite the list. The plain names become the entry for "*", which
  // stands for any symbol, in the form with a leading sign and commas.
  EXPECT_EQ(GetProfileText(file, "LevelTwo-6", "SpecEcns", ""), "~*,ARCA,NSDQ,");

  // Without book filters every book shows; a precision below 2 (or no number) is the
  // program-wide one, held to 2 to 6; past 6 is 6.
  WritePrivateProfileString("LevelTwo-5", "Books", "1,0,0,1,0,1,0", file);
  WritePrivateProfileString("LevelTwo-5", "BookFilters", "0", file);
  WritePrivateProfileString("LevelTwo-5", "LocalPrec", "9", file);
  SL2Settings unfiltered;
  unfiltered.Read(file, "LevelTwo-5");
  // The stored Books has zeros in it, but with BookFilters off they are passed over and the books
  // show.
  EXPECT_TRUE(unfiltered.bookArca && unfiltered.bookNyse && unfiltered.bookAmex);
  EXPECT_EQ(unfiltered.LocalPrecision(), 6);
  unfiltered.programPrecision = 4;
  // None of these gives at least 2, so each falls back to the program's 4. When the program's own
  // value is 0, the lower limit makes it 2.
  for (const char* below : {"x", "", "1", "0"}) {
    unfiltered.localPrec = below;
    EXPECT_EQ(unfiltered.LocalPrecision(), 4) << below;
  }
  unfiltered.programPrecision = 0;
  EXPECT_EQ(unfiltered.LocalPrecision(), 2);
  // Section 0 has its own defaults file; the section of a window stays in the layout file that was
  // passed in.
  EXPECT_EQ(SL2Settings::FileOf("LevelTwo-0", file), ".\\$OrvDef.ini");
  EXPECT_EQ(SL2Settings::FileOf("LevelTwo-3", file), file);
}

}  // namespace

// The fixture is declared in the unnamed namespace above, and its name can still be used in the
// rest of this source file. The test measures where the side buttons stand, counted from the right
// edge of the position button.
TEST_F(LevelTwoFrameTest, SideButtonsLineUpBesideThePositionButtonAsExemptBtnSays) {
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  // The rectangle comes in screen coordinates and is turned into the bar's own, so places can be
  // compared wherever the window is.
  auto rectOf = [&](UINT id) {
    CRect rect;
    bar.GetDlgItem(id)->GetWindowRect(&rect);
    bar.ScreenToClient(&rect);
    return rect;
  };
  // Looks at the button's own style bit and not at whether it can be seen, which would also depend
  // on the windows around it.
  auto shown = [&](UINT id) { return (bar.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
  const CRect position = rectOf(COrderEntryDlgBar::kPositionId);
  struct Place {
    UINT id;
    int offset;
    int width;
  };
  auto expectPlaces = [&](std::initializer_list<Place> places) {
    for (const Place& p : places) {
      EXPECT_EQ(rectOf(p.id).left, position.right + p.offset) << p.id;
      EXPECT_EQ(rectOf(p.id).Width(), p.width) << p.id;
      EXPECT_EQ(rectOf(p.id).top, position.top) << p.id;
      EXPECT_TRUE(shown(p.id)) << p.id;
    }
  };

  // Without the cover and exempt buttons: Short, Sell, Buy; a cover cannot be selected.
  m_global->Settings.LevelTwo.ExemptBtn = false;
  bar.ArrangeSideButtons();
  // Three buttons of 55 with gaps of 2: 2 + 55 + 2 = 59 and 59 + 55 + 2 = 116, ending at 171. The
  // five below, with gaps of 1, end at 147 + 24 = 171 too, so both rows take the same room.
  expectPlaces({{COrderEntryDlgBar::kShortId, 2, 55},
                {COrderEntryDlgBar::kSellId, 59, 55},
                {COrderEntryDlgBar::kBuyId, 116, 55}});
  EXPECT_FALSE(shown(COrderEntryDlgBar::kCoverId));
  EXPECT_FALSE(shown(COrderEntryDlgBar::kExemptId));
  // The cover button is hidden, so asking for its side leaves none selected, given as 0.
  bar.SelectSide('C');
  EXPECT_EQ(bar.GetSelectedSide(), 0);

  // With them: Exempt, Short, Sell, Buy, Cover; the selected one coloured.
  m_global->Settings.LevelTwo.ExemptBtn = true;
  bar.ArrangeSideButtons();
  expectPlaces({{COrderEntryDlgBar::kExemptId, 2, 24},
                {COrderEntryDlgBar::kShortId, 27, 39},
                {COrderEntryDlgBar::kSellId, 67, 39},
                {COrderEntryDlgBar::kBuyId, 107, 39},
                {COrderEntryDlgBar::kCoverId, 147, 24}});
  bar.SelectSide('C');
  EXPECT_EQ(bar.GetSelectedSide(), 'C');
  EXPECT_EQ(bar.GetSideFace('C'), RGB(0, 0, 255));
  EXPECT_EQ(bar.GetSideFace('E'), GetSysColor(COLOR_BTNFACE));

  // ButtonHilite 1 colours all five, whatever is selected.
  view->Settings().buttonHilite = 1;
  bar.ArrangeSideButtons();
  EXPECT_EQ(bar.GetSideFace('E'), RGB(128, 0, 128));
  EXPECT_EQ(bar.GetSideFace('S'), RGB(255, 0, 0));
  EXPECT_EQ(bar.GetSideFace('B'), RGB(0, 0, 255));
}

// DefaultSidePrice takes the program's pre-open keyword until the symbol has an opening price and
// the window's own after it. It also has a side effect: once open, it chooses the window's stop
// condition as the time in force. The test reads both after each call.
TEST_F(LevelTwoFrameTest, DefaultPricesArePreOpenUntilTheSymbolOpensAndMayBeWorkedOutAsNumbers) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(
      WaitFor([&] { return view->GetQuoteRecord() && view->GetQuoteRecord()->BidPrice > 0; }));
  CQuoteInfo& quote = *view->GetQuoteRecord();
  // A market every station sees: the keywords have a price.
  quote.MarketCode = 127;
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  SL2Settings& s = view->Settings();
  s.priceDef = true;
  // The window's keyword is the bid with 0.05 added and the program's pre-open one is the ask less
  // 1.5, so the text shows at once which of the two was used.
  s.buyPrice = LoadResText(2836);
  s.buyInc = 0.05;
  s.buyStp = 1;
  m_global->Settings.VurGeneral.BuyPricePre = LoadResText(2837);
  m_global->Settings.VurGeneral.BuyIncPre = -1.5;
  m_global->Settings.VurGeneral.BuyStpPre = 0;

  // Not open yet: the pre-open keyword, the time in force left alone.
  quote.OpenPrice = 0;
  ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kTifId, "DAY"));
  EXPECT_EQ(view->DefaultSidePrice('B'), "(Ask) - 1.5");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), "DAY");
  // Open: the window's keyword, and its stop condition chosen as the time in force.
  quote.OpenPrice = 150;
  // The cover side is asked for and gets the buy price: no cover setting was made, and the buy
  // keyword and increment come back.
  EXPECT_EQ(view->DefaultSidePrice('C'), "(Bid) + .05");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), "STP");
  // As a number: the bid and the increment.
  s.priceAsNum = true;
  // With a bid of 150.10 this gives 150.15.
  EXPECT_NEAR(std::atof(view->DefaultSidePrice('B')), quote.BidPrice + 0.05, 1e-9);
  s.buyPrice = "150.25";
  s.buyInc = 0;
  EXPECT_EQ(view->DefaultSidePrice('B'), "150.25") << "a number stays as it is";
}

// In quick mode the frame takes the keys itself, so they never reach the fields. The window key
// with action 31 switches the mode on and, pressed again, off.
TEST_F(LevelTwoFrameTest, QuickOrderEntryTakesEveryKeyForTheTicketUntilSwitchedOff) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  CL2LevelOneBar& levelOne = *frame->GetLevelOneBar();
  // The symbol box's edit, where the trader types.
  CWnd& box = levelOne.SymbolBox().GetEdit();
  // The messages name the quantity field although the price field has the focus. In quick mode
  // this makes no difference to what the keys do.
  auto key = [&](UINT vk) {
    MSG msg{};
    msg.hwnd = bar.QuantityField().GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return frame->PreTranslateMessage(&msg) != FALSE;
  };
  CHotKeyRow row;
  row.CommandId = 11000;
  row.Category = CHotKeyRow::kCategoryWindow;
  row.Action = 31;

  // The window key switches it on: the price field has the focus, the box shows the mode.
  PressRow(row, false);
  EXPECT_TRUE(view->Settings().quickOeMode);
  EXPECT_TRUE(levelOne.IsQuickModeShown());
  EXPECT_EQ(CWnd::GetFocus(), &bar.PriceField());
  // Side letters choose the side; digits are lots; anything else is taken too.
  EXPECT_TRUE(key('S'));
  EXPECT_EQ(bar.GetSelectedSide(), 'S');
  EXPECT_TRUE(key('3'));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), m_global->FormatLotQuantity(3, false));
  EXPECT_TRUE(key('M'));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), LoadResText(2879)) << "the market word";
  // Tab has no task of its own here, yet it is taken, so the focus cannot wander off while the
  // mode is on.
  EXPECT_TRUE(key(VK_TAB));

  // Off again: the symbol box has the focus and keys go their own way.
  PressRow(row, false);
  EXPECT_FALSE(view->Settings().quickOeMode);
  EXPECT_FALSE(levelOne.IsQuickModeShown());
  EXPECT_EQ(CWnd::GetFocus(), &box);
  // The same key as above, now not taken, so it goes on to the field.
  EXPECT_FALSE(key('S'));
}

// Goes through the dialogs as the trader would: list, editor, pick, and later delete. It checks
// the file, the window's settings and the filter's effect each time.
TEST_F(LevelTwoFrameTest, TheViewMenuMakesAFilterPicksItAndDeletesIt) {
  view->LoadSymbol("IBM", true);
  // The trader opens the filter list, makes a new filter that hides two makers and picks it.
  m_dialogs.OnNextDialog([&](CWnd* window) {
    auto& list = *static_cast<CMakerFiltersDlg*>(window);
    auto* names = static_cast<CListBox*>(list.GetDlgItem(CMakerFiltersDlg::kList));
    ASSERT_NE(names, nullptr);
    ASSERT_GE(names->GetCount(), 1);
    CString first;
    names->GetText(0, first);
    EXPECT_EQ(first, BuiltInFilterName()) << "the built-in filter leads";
    // The editor's handler is set inside the list's handler, right before OnNew opens the editor
    // as a second dialog on top of the first.
    m_dialogs.OnNextDialog([&](CWnd* editorWindow) {
      auto& editor = *static_cast<CAddRemoveEcnsDlg*>(editorWindow);
      editor.SetDlgItemText(CAddRemoveEcnsDlg::kName, "Desk");
      // The second choice is the hiding mode, as the mode line found in the file below shows.
      static_cast<CComboBox*>(editor.GetDlgItem(CAddRemoveEcnsDlg::kMode))->SetCurSel(1);
      for (const char* maker : {"ARCA", "arca", "NSDQ"}) {
        editor.SetDlgItemText(CAddRemoveEcnsDlg::kMaker, maker);
        editor.OnAdd();
      }
      EXPECT_EQ(editor.ListedMakers(), (std::vector<CString>{"ARCA", "NSDQ"}))
          << "a maker differing only in case is refused";
      editor.SendMessage(WM_COMMAND, IDOK);
    });
    list.OnNew();
    EXPECT_EQ(list.SelectedName(), "Desk");
    list.OnPick();
  });
  // The command returns only when the dialogs are closed, so the file and the settings can be
  // checked straight away.
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdMakerFilters);
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile(MakerFilterPath("Desk"), lines));
  EXPECT_EQ(lines, (std::vector<CString>{LoadResText(3468), "ARCA", "NSDQ"}));
  EXPECT_EQ(view->Settings().filter, "Desk");
  EXPECT_TRUE(view->Settings().selectEcns);
  EXPECT_FALSE(view->PassesMakerFilter("ARCA"));
  EXPECT_TRUE(view->PassesMakerFilter("EDGX"));
  const std::vector<CString> files = MakerFilterNames();
  EXPECT_NE(std::find(files.begin(), files.end(), "Desk"), files.end());

  // The built-in filter cannot be deleted; "Desk" can, and the window leaves it.
  m_dialogs.OnNextDialog([&](CWnd* window) {
    auto& list = *static_cast<CMakerFiltersDlg*>(window);
    auto* names = static_cast<CListBox*>(list.GetDlgItem(CMakerFiltersDlg::kList));
    names->SetCurSel(0);
    list.OnDelete();
    EXPECT_EQ(names->FindStringExact(-1, BuiltInFilterName()), 0);
    names->SetCurSel(names->FindStringExact(-1, "Desk"));
    list.OnDelete();
    EXPECT_LT(names->FindStringExact(-1, "Desk"), 0);
    // The list is left with Cancel, and the deletion stands all the same: it took effect at
    // OnDelete and is not held back for OK.
    list.SendMessage(WM_COMMAND, IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdMakerFilters);
  EXPECT_FALSE(ReadUtf16TextFile(MakerFilterPath("Desk"), lines)) << "its file is gone";
  EXPECT_TRUE(view->Settings().filter.IsEmpty());
  EXPECT_FALSE(view->Settings().selectEcns);
  EXPECT_TRUE(view->PassesMakerFilter("ARCA") && view->PassesMakerFilter("EDGX"))
      << "the whole book shows";
}

// The dialog edits a map from symbol to special makers, in which "*" is the entry for any symbol.
// It can write the map to a text file and read it back, one symbol a line.
TEST_F(LevelTwoFrameTest, SpecialMakersAreSetPerSymbolAndRoundTripThroughTheirFile) {
  view->Settings().specEcns = {{"*", {"GSCO"}}};
  m_dialogs.OnNextDialog([&](CWnd* window) {
    auto& d = *static_cast<CL2SymMakersDlg*>(window);
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(CL2SymMakersDlg::kList));
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 1), "GSCO");
    // Two rounds for the same symbol. The second must replace the makers in IBM's row, so the list
    // has the "*" row and one for IBM.
    for (const char* makers : {"ARCA, NSDQ", "EDGX"}) {
      d.SetDlgItemText(CL2SymMakersDlg::kSymbol, "IBM");
      d.SetDlgItemText(CL2SymMakersDlg::kMakers, makers);
      d.OnSet();
    }
    EXPECT_EQ(list->GetItemCount(), 2) << "a listed symbol's row takes the new makers";
    // Only the symbol is filled in. The warning also shows that the makers of the round before are
    // no longer in their field.
    d.SetDlgItemText(CL2SymMakersDlg::kSymbol, "MSFT");
    const std::size_t boxes = m_dialogs.Boxes().size();
    d.OnSet();
    EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1) << "makers are needed";
    EXPECT_EQ(list->GetItemCount(), 2);

    ASSERT_TRUE(d.ExportTo("special.txt"));
    std::vector<CString> lines;
    ASSERT_TRUE(ReadUtf16TextFile("special.txt", lines));
    EXPECT_EQ(lines, (std::vector<CString>{"*,GSCO", "IBM,EDGX"}));
    // A line with blanks after its commas reads without them; one without a comma is skipped.
    ASSERT_TRUE(WriteUtf16TextFile("special.txt", {"IBM,ARCA, NSDQ", "MSFT", "AAPL,"}));
    ASSERT_TRUE(d.ImportFrom("special.txt"));
    EXPECT_EQ(d.ListedMap(), (SpecialMakerMap{{"IBM", {"ARCA", "NSDQ"}}}));
    d.SendMessage(WM_COMMAND, IDOK);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdSpecialMakers);
  EXPECT_EQ(view->Settings().specEcns, (SpecialMakerMap{{"IBM", {"ARCA", "NSDQ"}}}));
  EXPECT_TRUE(view->Settings().IsSpecialMaker("IBM", "NSDQ"));
}

// The bar's figures come from the alert information in the cache for the loaded symbol, and from
// the quote record for the open.
TEST_F(LevelTwoFrameTest, TheExtraQuoteBarShowsTheImbalanceAndTheOpen) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdExQuoteBar);
  ASSERT_TRUE(frame->IsExQuoteBarShown());
  CL2ExQuoteBar& bar = *frame->GetExQuoteBar();
  view->GetQuoteRecord()->OpenPrice = 150.25;
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetField(CL2ExQuoteBar::kOpenId), "150.25");
  // A sell imbalance of 1500 at the exchange, priced at 150.20.
  CAlert2Msg alert;
  alert.MsgType = MsgTypes::Alert2Msg;
  alert.Symbol = "IBM";
  alert.StatusBits = 0x02 | 0x20;
  alert.Qty4 = 1500;
  // The flag says that the alert carries this price; the bar shows the price in its own field next
  // to the quantity.
  alert.PriceFlags = CAlert2Msg::kHasPrice2;
  alert.Price2 = 150.20;
  m_global->Cache.UpdateMdxInfo(&alert, false);
  frame->OnUpdateMsg(&alert, nullptr);
  EXPECT_EQ(bar.GetField(CL2ExQuoteBar::kExchangeId), m_global->FormatQuantity(1500));
  EXPECT_EQ(bar.GetTextColor(CL2ExQuoteBar::kExchangeId), RGB(255, 0, 0));
  EXPECT_EQ(bar.GetField(CL2ExQuoteBar::kPriceId), m_global->FormatPriceEx(150.20, 2));
  // The second market's figure only where the station may see that market.
  EXPECT_EQ(bar.GetField(CL2ExQuoteBar::kSecondId).IsEmpty(),
            !m_global->HasMarketPermission(CLevelTwoFrame::kEcnMarket));
  // Another symbol's alert changes nothing; a new symbol shows its own figures once its quote
  // arrives.
  alert.Symbol = "MSFT";
  alert.Qty4 = 99;
  // The cache keeps MSFT's 99 although the window shows IBM. That is why the figure is there when
  // MSFT is loaded below, with no new alert sent.
  m_global->Cache.UpdateMdxInfo(&alert, false);
  frame->OnUpdateMsg(&alert, nullptr);
  EXPECT_EQ(bar.GetField(CL2ExQuoteBar::kExchangeId), m_global->FormatQuantity(1500));
  view->LoadSymbol("MSFT", true);
  ASSERT_TRUE(WaitFor([&] { return bar.GetField(CL2ExQuoteBar::kExchangeId) == "99"; }));
  EXPECT_EQ(CL2ExQuoteBar::PairQuantity(0, -1500), -1500);
  // Kept with the window's bars.
  view->SaveSettings();
  const CString file = SL2Settings::FileOf(frame->GetSection(), m_global->GetLayoutFileName());
  // The values are single digits with commas between them, so character 10 is the sixth value.
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "DialogBars", "").Mid(10, 1), "1");
}

// OnSettingsChanged is told which order defaults the trader wants copied into open windows.
// Defaults that are not named keep the window's own value, while general settings such as TextTips
// apply each time.
TEST_F(LevelTwoFrameTest, ChangedProgramSettingsApplyAndCopyTheDefaultsTheMaskNames) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  m_global->Settings.VurGeneral.QtyToOpen = 700;
  m_global->Settings.VurGeneral.QtyToClose = 30;
  m_global->Settings.LevelTwo.TextTips = false;
  // A mask without the opening quantity's bit leaves it.
  frame->OnSettingsChanged({{OrderDefault::QtyToClose}});
  EXPECT_EQ(view->Settings().qtyToOpen, 100);
  EXPECT_EQ(view->Settings().qtyToClose, 30);
  EXPECT_FALSE(view->GetBidGrid()->GetTitleTips()) << "the grids follow TextTips";
  const std::size_t requests = m_quoteServer->GetBookRequests().size();
  frame->OnSettingsChanged({{OrderDefault::QtyToOpen}});
  EXPECT_EQ(view->Settings().qtyToOpen, 700);
  EXPECT_TRUE(WaitFor([&] { return m_quoteServer->GetBookRequests().size() > requests; }))
      << "the book is asked for afresh";
}

// PreparePriceStep is asked before a price is stepped and answers whether the step may go on. On
// the way it may replace a word such as MKT, which cannot be stepped, by the side's default price,
// which can.
TEST_F(LevelTwoFrameTest, APriceStepFirstTurnsAPlainPriceWordIntoTheSidesDefaultPrice) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  SL2Settings& settings = view->Settings();
  settings.priceAsNum = false;
  // A buy at the ask and a nickel, open or not.
  settings.buyPrice = m_global->Settings.VurGeneral.BuyPricePre = LoadResText(2704);
  settings.buyInc = m_global->Settings.VurGeneral.BuyIncPre = 0.05;
  struct Case {
    const char* price;
    bool priceDef;
    int buttonHilite;
    char side;
    bool steps;
    std::optional<const char*> after;  // none: the side's default price
  };
  const Case cases[] = {
      {"150.25", false, 1, 0, true, "150.25"},  // a number steps as it is
      {"MKT", false, 3, 'B', false, "MKT"},     // no default prices: left alone
      {"MKT", true, 1, 'B', false, "MKT"},      // side buttons not active: left alone
      {"MKT", true, 3, 0, true, ""},            // no side: nothing to step from
      {"MKT", true, 3, 'B', true, std::nullopt},
  };
  for (const Case& c : cases) {
    settings.priceDef = c.priceDef;
    settings.buttonHilite = c.buttonHilite;
    bar.SelectSide(c.side);
    bar.SetText(COrderEntryDlgBar::kPriceId, c.price);
    // Worked out before the call under test, from the same settings, so the expected text does not
    // depend on what that call leaves in the bar.
    const CString expected = c.after ? CString(*c.after) : view->DefaultSidePrice(c.side);
    EXPECT_EQ(frame->PreparePriceStep(), c.steps) << c.price << " " << c.side;
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), expected) << c.price << " " << c.side;
  }
  // The last case left the side's default in the field; its first five characters are the keyword,
  // followed by the increment.
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId).Left(5), LoadResText(2704));
}

// Link mode belongs to the whole program, so it is started from this window's command, seen at the
// main frame and ended through the hub.
TEST_F(LevelTwoFrameTest, WhileLinkModeRunsThePointerOverTheWindowIsTheLinkCursor) {
  ASSERT_NE(LoadResCursor(CBaseFrame::kLinkCursor), nullptr) << "the pack has it";
  // Whether the pointer over the window shows the pack's link cursor.
  const auto linkShown = [&] {
    // The arrow is set first, so a link cursor left over from an earlier call cannot be taken for
    // an answer to this one.
    SetCursor(LoadStandardCursor(IDC_ARROW));
    // Sends what the system sends when the pointer moves over a window: the window under the
    // pointer, the part of it that was hit and the mouse message.
    frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    bool standard = true;
    UINT id = 0;
    // The cursor must be one from the resources and have the right id; a standard cursor that
    // happened to have the same number would not do.
    return DescribeCursor(GetCursor(), &standard, &id) && !standard &&
           id == CBaseFrame::kLinkCursor;
  };
  EXPECT_FALSE(linkShown());
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdLinkMode);
  ASSERT_TRUE(MainFrame().IsLinkMode());
  EXPECT_TRUE(linkShown());
  m_global->FrameHub.EndLinkMode();
  EXPECT_FALSE(linkShown());
}

// A linked symbol is loaded only if it comes with the window's own group number. The window is in
// group 2, so the symbol sent for group 3 leaves it without one.
TEST_F(LevelTwoFrameTest, ALinkedSymbolLoadsHereAndTheMenuBarComesAndGoes) {
  frame->SetLinkGroup(2);
  frame->OnLinkSymbol("MSFT", "", 3, false, 0, 0);
  EXPECT_TRUE(view->GetSymbol().IsEmpty()) << "another group's symbol";
  frame->OnLinkSymbol("MSFT", "", 2, false, 0, 0);
  EXPECT_EQ(view->GetSymbol(), "MSFT");
  EXPECT_EQ(frame->GetLevelOneBar()->GetSymbolText(), "MSFT");
  EXPECT_EQ(frame->GetLinkStepSymbol(), "MSFT");
  // With the focus in the symbol box the linked symbol stands selected there.
  CWnd* box = &frame->GetLevelOneBar()->SymbolBox().GetEdit();
  box->SetFocus();
  // Takes any selection away first, so the selection from 0 to 4, the length of AAPL, must come
  // from the linked symbol.
  box->SendMessage(EM_SETSEL, 0, 0);
  frame->OnLinkSymbol("AAPL", "", 2, false, 0, 0);
  DWORD start = 0;
  DWORD end = 0;
  box->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  ASSERT_NE(frame->GetMenu(), nullptr);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdToggleMenu);
  EXPECT_EQ(frame->GetMenu(), nullptr);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdToggleMenu);
  EXPECT_NE(frame->GetMenu(), nullptr);
}

// Saving as default writes the window's settings under section 0 in the defaults file. The window
// must keep its own section afterwards, and the layout file must not get a section 0.
TEST_F(LevelTwoFrameTest, SavingAsDefaultWritesTheDefaultsSectionOnly) {
  // A value set for this test, so finding 7 in the defaults shows that it came from this window.
  view->Settings().theme = 7;
  const CString own = frame->GetSection();
  // The box is expected with its text and answered before the command is sent, since the command
  // waits for the answer.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2678));
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdSaveAsDefault);
  EXPECT_EQ(frame->GetSection(), own);
  const CString defaults = SL2Settings::FileOf("LevelTwo-0", m_global->GetLayoutFileName());
  EXPECT_EQ(GetPrivateProfileInt("LevelTwo-0", "Theme", 0, defaults), 7);
  EXPECT_TRUE(GetProfileText(defaults, "LevelTwo-0", "QuickOeMode", "").IsEmpty())
      << "the window's own keys stay out of the defaults";
  EXPECT_TRUE(GetProfileText(m_global->GetLayoutFileName(), "LevelTwo-0", "Theme", "").IsEmpty());
}

// The bar has a heading and no rows, also with a symbol loaded. The test measures the columns,
// which are sized from their heading texts, and tries a key on the empty list.
TEST_F(LevelTwoFrameTest, TheOpenOrdersBarIsOneHeaderHighAndStaysEmpty) {
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdOpenOrdersBar);
  ASSERT_TRUE(frame->IsOpenOrdersBarShown());
  COpenOrdersBar& bar = *frame->GetOpenOrdersBar();
  CListCtrl& list = *bar.List();
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3) << "cancel, side, quantity";
  EXPECT_GE(list.GetColumnWidth(0), 25);
  EXPECT_GT(list.GetColumnWidth(0), list.GetStringWidth(LoadResText(2721))) << "its heading shows";
  EXPECT_EQ(list.GetColumnWidth(1), list.GetStringWidth(LoadResText(2711)) + 15);
  CRect rect;
  bar.GetWindowRect(&rect);
  EXPECT_GT(rect.Height(), 0);
  // Orders of the symbol add no row: its commands have nothing to act on.
  view->LoadSymbol("IBM", true);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_FALSE(bar.HasTopRow());
  MSG key{};
  key.hwnd = list.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_NEXT;
  // The key is taken although there is no row to move to, so it does not reach another control.
  EXPECT_TRUE(bar.PreTranslateMessage(&key)) << "Page Down scrolls the list as the wheel does";
  view->SaveSettings();
  const CString file = SL2Settings::FileOf(frame->GetSection(), m_global->GetLayoutFileName());
  // Character 6 is the fourth of the values separated by commas.
  EXPECT_EQ(GetProfileText(file, frame->GetSection(), "DialogBars", "").Mid(6, 1), "1");
}

// Before the open, an alert with indicated prices puts one held row on each side of the book and
// its prices into the level one bar. Both must stay through further quotes and go when the symbol
// gets an opening price.
TEST_F(LevelTwoFrameTest, AnOpeningIndicationShowsHeldRowsUntilTheSymbolOpens) {
  m_global->Settings.LevelTwo.DisplayOpenBidAsk = true;
  m_global->Settings.LevelTwo.RmvWhenOpen = true;
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  CQuoteInfo& quote = *view->GetQuoteRecord();
  // An opening price of zero counts as not yet open, which the indication needs.
  quote.OpenPrice = 0;
  CL2LevelOneBar& bar = *frame->GetLevelOneBar();
  const CString indication = LoadResText(3536);
  auto alertOf = [](const char* symbol, int status) {
    CAlert2Msg alert;
    alert.MsgType = MsgTypes::Alert2Msg;
    alert.Symbol = symbol;
    alert.StatusBits = status;
    alert.PriceFlags = CAlert2Msg::kHasPrice1 | CAlert2Msg::kHasPrice2;
    alert.Price1 = 150.30;  // the indicated ask
    alert.Price2 = 150.10;  // the indicated bid
    alert.Time1 = "092800";
    return alert;
  };
  // Another symbol's alert, or one that is no indication, adds nothing.
  for (CAlert2Msg alert : {alertOf("MSFT", 0x20), alertOf("IBM", 0x01)}) {
    frame->OnUpdateMsg(&alert, nullptr);
  }
  EXPECT_EQ(view->Book().FindBid(indication), nullptr);

  CAlert2Msg alert = alertOf("IBM", 0x20);
  frame->OnUpdateMsg(&alert, nullptr);
  // The rows are kept under a resource text in place of a maker's name, and that is how they are
  // found again for updating and removal.
  const CBidAskRow* bid = view->Book().FindBid(indication);
  const CBidAskRow* ask = view->Book().FindAsk(indication);
  ASSERT_NE(bid, nullptr);
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(bid->Held);
  // Book prices are in ten-thousandths: 150.10 becomes 1501000 and 150.30 becomes 1503000.
  EXPECT_EQ(bid->Price, 1501000);
  EXPECT_EQ(ask->Price, 1503000);
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidId), m_global->FormatPriceEx(150.10, 2));
  EXPECT_TRUE(frame->IsBookDirty());
  // The indicated prices show black on yellow.
  const std::pair<COLORREF, COLORREF> marked{RGB(0, 0, 0), RGB(255, 255, 0)};
  for (UINT id : {CL2LevelOneBar::kBidId, CL2LevelOneBar::kAskId, CL2LevelOneBar::kLastId}) {
    EXPECT_EQ(bar.GetFieldColors(id), marked) << id;
  }
  // Quotes before the open leave the indicated prices in the bar, and their look.
  view->UpdateQuoteFigures();
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kAskId), m_global->FormatPriceEx(150.30, 2));
  EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kAskId), marked);
  EXPECT_NE(view->Book().FindBid(indication), nullptr);
  // Rounded to the window's two decimals the bid goes down and the ask up; else four decimals.
  ASSERT_EQ(view->Settings().LocalPrecision(), 2);
  // The price 10.12345 on both sides. Rounded, the bid goes down to 10.12 and the ask up to 10.13,
  // so rounding never makes the indication look better than it is. Otherwise the digits after the
  // fourth decimal are cut off, giving 101234.
  for (const bool round : {true, false}) {
    m_global->Settings.LevelTwo.RoundBidAskPrice = round;
    CAlert2Msg fine = alertOf("IBM", 0x20);
    fine.Price1 = 10.12345;
    fine.Price2 = 10.12345;
    frame->OnUpdateMsg(&fine, nullptr);
    EXPECT_EQ(view->Book().FindBid(indication)->Price, round ? 101200 : 101234);
    EXPECT_EQ(view->Book().FindAsk(indication)->Price, round ? 101300 : 101234);
  }

  // The open takes the indication out.
  quote.OpenPrice = 150.2;
  // No new alert is needed: the next update of the figures sees the opening price, takes both rows
  // out and gives the bar back to the quote.
  view->UpdateQuoteFigures();
  EXPECT_EQ(view->Book().FindBid(indication), nullptr);
  EXPECT_EQ(view->Book().FindAsk(indication), nullptr);
  EXPECT_NE(bar.GetField(CL2LevelOneBar::kAskId), m_global->FormatPriceEx(150.30, 2));
  EXPECT_NE(bar.GetFieldColors(CL2LevelOneBar::kAskId), marked) << "open, the ask is a quote";
}

// The steps come from the program's settings where the symbol has no round lot of its own. The
// increments are set again by hand, after the quote has arrived, so that they are worked out with
// the symbol's data.
TEST_F(LevelTwoFrameTest, TheTicketStepsBySymbolTickSizeAndRoundLot) {
  m_global->Settings.VurGeneral.PriceInc = 0.01;
  m_global->Settings.VurGeneral.QtyInc = 200;
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  view->SetPriceIncrements();
  view->SetQuantityIncrement();
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.00");
  bar.PriceField().IncrementPrice(1, true, false, false);
  EXPECT_NEAR(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)), 150.01, 1e-9);
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  // One step up from 100 with the settings' QtyInc of 200 gives 300.
  bar.StepQuantity(1, 500, 100);
  EXPECT_EQ(bar.GetQuantity(), 300) << "no round lot: the settings' step";
}

// PlanTabOrder turns the table into a list of controls and the stops around the symbol box, which
// is in another bar. It is first tried on small tables without a window, then the program's own
// table is applied and Tab is pressed.
TEST_F(LevelTwoFrameTest, TheTabOrderTableOrdersTheBarAndWrapsAroundTheSymbolBox) {
  // Answers yes for each control it is asked about, so the plans below depend on the table alone.
  const auto all = [](UINT) { return true; };
  TabOrderTable table;
  table.fill(TabOrderEntry{});
  // Account, symbol box, quantity, price (no stop), Buy; an unknown code and an empty entry.
  const TabOrderEntry entries[] = {{4, 1}, {2, 1}, {1, 1}, {3, 0}, {77, 1}, {16, 1}};
  std::copy(std::begin(entries), std::end(entries), table.begin());
  SL2TabPlan plan = PlanTabOrder(table, all);
  // Account, quantity, price and Buy. The price counts although Tab does not stop at it, the
  // unknown code 77 is passed over, and the symbol box is no control of this bar.
  EXPECT_EQ(plan.controls.size(), 4u);
  EXPECT_EQ(plan.firstStop, COrderEntryDlgBar::kAccountId);
  EXPECT_EQ(plan.lastStop, COrderEntryDlgBar::kBuyId);
  EXPECT_EQ(plan.beforeSymbol, COrderEntryDlgBar::kAccountId);
  EXPECT_EQ(plan.afterSymbol, COrderEntryDlgBar::kQuantityId);
  EXPECT_TRUE(plan.hasTabStops);
  EXPECT_FALSE(plan.symbolOnly);
  // The symbol box first: the stop before it wraps round to the last.
  table[0] = {2, 1};
  table[1] = {4, 1};
  plan = PlanTabOrder(table, all);
  // The table is a ring: before the first stop comes the last, Buy, and after the box comes the
  // account.
  EXPECT_EQ(plan.beforeSymbol, COrderEntryDlgBar::kBuyId);
  EXPECT_EQ(plan.afterSymbol, COrderEntryDlgBar::kAccountId);
  // A symbol box without its stop has no neighbours; alone, it is the only stop.
  table[0] = {2, 0};
  plan = PlanTabOrder(table, all);
  EXPECT_EQ(plan.beforeSymbol, 0u);
  EXPECT_EQ(plan.afterSymbol, 0u);
  TabOrderTable alone;
  alone.fill(TabOrderEntry{});
  alone[0] = {2, 1};
  alone[1] = {1, 0};
  EXPECT_TRUE(PlanTabOrder(alone, all).symbolOnly);

  // The program's table on the window: Tab in the symbol box goes to the account, Shift+Tab on
  // the account back to the box; Tab on the last stop (a station field) returns to the box too.
  m_global->Settings.LoadLevelTwoTabOrder();
  view->ApplyTabOrder();
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  // The symbol box's edit, where the trader types.
  CWnd& box = frame->GetLevelOneBar()->SymbolBox().GetEdit();
  // Shift is put into the key state only for this one message. The result tells whether the frame
  // moved the focus itself or left the key to the bar.
  auto tab = [&](CWnd& from, bool shift) {
    if (shift) SetKeyState(VK_SHIFT, true, false);
    MSG msg{};
    msg.hwnd = from.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    const bool taken = frame->PreTranslateMessage(&msg) != FALSE;
    if (shift) SetKeyState(VK_SHIFT, false, false);
    return taken;
  };
  CWnd& account = *bar.GetDlgItem(COrderEntryDlgBar::kAccountId);
  ASSERT_TRUE(tab(box, false));
  CWnd* focus = CWnd::GetFocus();
  ASSERT_NE(focus, nullptr);
  // The account is a field with an edit inside, and either of the two may hold the focus.
  EXPECT_TRUE(focus == &account || ::IsChild(account.GetSafeHwnd(), focus->GetSafeHwnd()))
      << "the table's first stop after the symbol box";
  ASSERT_TRUE(tab(account, true));
  EXPECT_EQ(CWnd::GetFocus(), &box);
  CWnd& station = *bar.GetDlgItem(COrderEntryDlgBar::kStationId);
  ASSERT_TRUE(tab(station, false)) << "the last stop of the default table";
  EXPECT_EQ(CWnd::GetFocus(), &box);
  // The frame steps in only where the way leads into the symbol box or out of it.
  EXPECT_FALSE(tab(*bar.GetDlgItem(COrderEntryDlgBar::kQuantityId), false))
      << "a stop inside the cycle takes the bar's own Tab";
}

// The text is a tag and eight fields, each closed by "~": two free texts, a price, a number, the
// account, the record id, a flag and the time in force. One field out of form makes the whole text
// no desk order, and nothing of it is used.
TEST(DeskOrderText, OnlyAWholeTextWithEveryFieldInFormIsADeskOrder) {
  // The longest account that is taken has 51 characters; one more and the text is refused, not
  // shortened.
  const std::string longest(51, 'A');
  const std::string tooLong(52, 'A');
  struct Case {
    std::string text;
    bool desk;
    int recordId;
    bool flag;
    std::string account;
  };
  // What is accepted: a blank and a plus before the record id, text after the last "~", and any
  // flag but 0 as set, even -2. What is refused: a small letter tag, an empty price, letters in a
  // number, an id of 99999999999, which does not fit into 32 bits, and a last field without its
  // closing "~".
  const Case cases[] = {
      {"_ORV~a~b~101.25~7~ACC1~4711~1~DAY~", true, 4711, true, "ACC1"},
      {"_ORV~a~b~101.25~7~ACC1~ +4711~0~DAY~trailing", true, 4711, false, "ACC1"},
      {"_ORV~a~b~101.25~7~" + longest + "~4711~-2~DAY~", true, 4711, true, longest},
      {"_orv~a~b~101.25~7~ACC1~4711~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~101.25~7~" + tooLong + "~4711~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~~7~ACC1~4711~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~9.5~x~ACC1~4711~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~9.5~7~ACC1~47x11~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~9.5~7~ACC1~99999999999~1~DAY~", false, 0, false, ""},
      {"_ORV~a~b~101.25~7~ACC1~4711~1~DAY", false, 0, false, ""},
  };
  for (const Case& c : cases) {
    const std::optional<SDeskDrop> drop = ParseDeskOrderText(CString(c.text.c_str()));
    ASSERT_EQ(drop.has_value(), c.desk) << c.text;
    if (!drop) continue;
    EXPECT_EQ(drop->recordId, c.recordId) << c.text;
    EXPECT_EQ(drop->info.flag, c.flag) << c.text;
    EXPECT_EQ(drop->info.account, CString(c.account.c_str())) << c.text;
    EXPECT_EQ(drop->info.tif, "DAY") << c.text;
    EXPECT_EQ(drop->info.price, "101.25") << c.text;
  }
  // The text ends at its first NUL, wherever the block ends.
  std::string cut = "_ORV~a~b~101.25~7~ACC1~4711~1~";
  cut += '\0';
  cut += "DAY~";
  // Cut at the NUL, the text ends after the flag and has no time in force, although the bytes
  // behind it would complete it.
  EXPECT_FALSE(ParseDeskOrderText(CString(cut)).has_value());
}

// Both updates name IBM in their line and have the same sub type. Only bit 0x10 in the order's
// record differs, so that bit alone decides whether the line is shown.
TEST_F(LevelTwoFrameTest, AnOrderUpdateOfTheSymbolShowsItsLineUnlessItIsALegOfAMultiLegOrder) {
  view->LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(); }));
  COrderUpdateMsg update;
  update.Sym = "IBM";
  update.SubType = 'N';
  update.LogMsg = "Leg of IBM filled";
  COrderUpdateItem record;
  record.Sym = "IBM";
  record.OrderFlags2 = 0x10;
  frame->SetStatusText("", 0);
  frame->OnUpdateMsg(&update, &record);
  EXPECT_EQ(frame->GetStatusText(), "") << "a leg";
  record.OrderFlags2 = 0;
  update.LogMsg = "Order for IBM filled";
  frame->OnUpdateMsg(&update, &record);
  EXPECT_EQ(frame->GetStatusText(), "Order for IBM filled");
}

// A size below the limit is raised to 200 by 140, and 201 by 141 is left as asked. The second case
// shows that the limit is a smallest size and no fixed one.
TEST_F(LevelTwoFrameTest, TheTraderCannotDragTheWindowSmallerThan200By140) {
  struct Case {
    CRect asked;
    CSize got;
  };
  for (const Case& c : {Case{CRect(10, 10, 110, 90), CSize(200, 140)},
                        Case{CRect(10, 10, 211, 151), CSize(201, 141)}}) {
    // Moves the window as the user would, so the limit is applied on the path that a drag takes.
    InjectMoveResize(hwnd, c.asked);
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), c.got);
  }
}

// The same update is given to the window for a plain symbol and for a Brazilian one, with the
// maker's name on the filter's hidden list both times. In the Brazilian book that name is a
// broker's, and the filter for makers must not touch it.
TEST_F(LevelTwoFrameTest, TheMakerFilterLeavesABrazilianBooksBrokersAlone) {
  // The filter hides XP.
  SL2Settings& settings = view->Settings();
  settings.selectEcns = true;
  settings.removeEcns = true;
  settings.selectedEcns = {"XP"};
  // The built-in filter takes its makers from the window's own settings instead of a file, so they
  // are set before LoadMakerFilter reads them.
  settings.filter = BuiltInFilterName();
  view->LoadMakerFilter();
  for (const char* symbol : {"IBM", "PETR4.BR"}) {
    view->LoadSymbol(symbol, true);
    ASSERT_EQ(frame->GetBookSymbol(), symbol);
    CBookUpdateMsg update;
    update.Symbol = symbol;
    // The update names its book as symbol, maker and display type, here "IBM@XP-1" and
    // "PETR4.BR@XP-1", so it belongs to the symbol just loaded.
    update.Object.Format("%s@XP-1", symbol);
    update.Side = 'B';
    update.Action = 'A';
    update.MarketMaker = "XP";
    update.Price = 30.5;
    update.Size = 100;
    update.EntryNumber = 1;
    update.Time = "093000";
    frame->OnUpdateMsg(&update, nullptr);
    const bool brazil = CString(symbol) == "PETR4.BR";
    // For IBM the row must be absent and for PETR4.BR present. The second half also shows that the
    // update itself is good, and that IBM's row was kept out by the filter.
    EXPECT_EQ(view->Book().FindBidRowOf("XP") != nullptr, brazil) << symbol;
  }
}
