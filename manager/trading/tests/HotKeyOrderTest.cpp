// The hot-key order builder on its own: rows of the hot-key table against windows that show
// values or none, with their defaults and a book, give the order's fields or a refusal.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

// A window whose values, defaults and book a case sets; what it is asked is noted.
class CScriptedHotKeyWindow : public hotkeys::CHotKeyOrderWindow {
 public:
  // An empty optional means that the window shows no such value, which is not the same as showing
  // an empty or zero one. The builder refuses the row or leaves the field alone in that case.
  std::optional<CString> dest, account, price, secondPrice, broker, currency;
  std::optional<int> quantity, display;
  std::optional<char> tif;
  std::optional<hotkeys::SDefaultPrice> defaultPrice;
  std::optional<hotkeys::STrailingStop> trailing;
  // Signed: above zero is a long position, below zero a short one.
  int position = 0;
  CString bookPrice = "20.40";
  CString bookDest = "BOOKX";
  // Asked of the window: the destination its default account was asked for, the account it was
  // told, the side of its default price and whether the book was walked for a buy.
  CString accountAskedFor;
  CString accountChosen;
  // Stays 0 until the builder asks for a default price, so a test can see both that it asked and
  // for which side.
  char defaultPriceSide = 0;
  // Has a value only once the book was walked, which lets a test tell "walked for a sell" from
  // "not walked at all".
  std::optional<bool> bookTakenForBuy;

  std::optional<CString> CurrentDestination() override { return dest; }
  std::optional<CString> CurrentAccount() override { return account; }
  std::optional<int> CurrentQuantity() override { return quantity; }
  std::optional<CString> CurrentPrice() override { return price; }
  std::optional<CString> CurrentSecondPrice() override { return secondPrice; }
  std::optional<CString> CurrentBroker() override { return broker; }
  std::optional<CString> CurrentCurrency(const CString&) override { return currency; }
  std::optional<char> CurrentTif(const CString&) override { return tif; }
  std::optional<int> CurrentDisplay(int) override { return display; }
  CString DefaultDestination() override { return "DFLT"; }
  CString DefaultAccount(const CString& forDest) override {
    accountAskedFor = forDest;
    return "DEMO2";
  }
  char DefaultTif(const CString&) override { return 'G'; }
  std::optional<hotkeys::SDefaultPrice> DefaultPrice(char side) override {
    defaultPriceSide = side;
    return defaultPrice;
  }
  // Differs from the 100 of the plain row, so a quantity of 700 in an order can only have come
  // from here.
  int DefaultQuantity(char, int) override { return 700; }
  int Position(const CString&) override { return position; }
  // Second prices as the number they name, keywords as 30 plus the offset.
  double EvalPrice(const CString& keyword, double offset) override {
    // A text beginning with a bracket counts as a keyword worth 30: "(BID)" with offset 0.1 gives
    // 30.1. Other text is read as a number, so "21" with 0.5 gives 21.5.
    return keyword.Left(1) == "(" ? 30 + offset : std::atof(keyword.GetString()) + offset;
  }
  std::optional<hotkeys::STrailingStop> OwnTrailingStop() override { return trailing; }
  // Fills price and destination from the scripted values and always empties the broker, so an
  // order built from the book can be seen to lose the broker its row names.
  void TakeBookRow(bool buy, CString& bookPriceOut, CString& bookDestOut,
                   CString& brokerOut) override {
    bookTakenForBuy = buy;
    bookPriceOut = bookPrice;
    bookDestOut = bookDest;
    brokerOut.Empty();
  }
  void AccountChosen(const CString& chosen) override { accountChosen = chosen; }
  // Lets every order pass. The refusals these tests look at are the builder's return value, so
  // Refused below notes nothing.
  bool Check(COrderMsg&) override { return true; }
  void Refused(UINT, const COrderMsg*) override {}
};

// Builds orders from a row with every field filled in, a scripted window and one quote. A case
// changes just what it is about, so whatever else the order holds is known beforehand.
class HotKeyOrderBuilder : public SessionTest {
 protected:
  using Row = CHotKeyRow;
  using Window = CScriptedHotKeyWindow;
  using Input = hotkeys::SHotKeyOrderInput;

  void SetUp() override {
    SessionTest::SetUp();
    // Makes DEMO1 known to the cache together with its commission name. An order for this account
    // gets COMM1, and one for an account that was not loaded gets none.
    CAcctRplyMsg accounts;
    auto account = std::make_unique<CAcctItem>();
    account->Acct = "DEMO1";
    account->CommName = "COMM1";
    accounts.Accts.push_back(std::move(account));
    CString last;
    m_global->Cache.Positions().ApplyAccountReply(accounts, last);
    m_quote.Sym = "IBM";
    m_quote.Instrument = 'E';
    m_quote.OpenPrice = 19.5;
    m_current = CHotKeyTable::MarkerCurrent();
    m_default = CHotKeyTable::MarkerDefault();
  }
  // Every field named by the row itself.
  static CHotKeyRow NamedRow() {
    // The blanks around the price and the destination are deliberate input: the order must come
    // out with 20.5 and "ARCA", so the builder has to trim both.
    CHotKeyRow row = BuyHotKeyRow(" 20.5 ");
    row.Destination = " ARCA ";
    row.UpperCode = "BRK1";
    return row;
  }
  hotkeys::SHotKeyOrderInput ForTheQuote() {
    hotkeys::SHotKeyOrderInput input;
    input.symbol = "IBM";
    // The input refers to the fixture's quote and does not copy it. A case may therefore change
    // m_quote after the input was made, as the currency and option cases do.
    input.quote = m_quoteRecords.Hold(&m_quote);
    return input;
  }

  // One row of a test table: set alters the plain row, window and input, and expect looks at the
  // order and at what the window was asked. An empty expect is allowed.
  struct SCase {
    const char* name;
    std::function<void(CHotKeyRow&, CScriptedHotKeyWindow&, hotkeys::SHotKeyOrderInput&)> set;
    std::function<void(const COrderMsg&, const CScriptedHotKeyWindow&)> expect;
    // The text id the builder must return; 0 means that the order was built without a refusal.
    UINT refusal = 0;
    // Whether a refusal comes with the order as far as it was built. Checked only for cases that
    // have a refusal.
    bool withOrder = true;
  };
  void Run(const std::vector<SCase>& cases) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Each case starts from a station without rights and the trader's plain settings.
      m_global->StationCfg.Features = m_global->StationCfg.Features2 = 0;
      m_global->Settings.Misc.AutoTstp = false;
      m_quote.TextS3.Empty();
      CHotKeyRow row = NamedRow();
      CScriptedHotKeyWindow window;
      hotkeys::SHotKeyOrderInput input = ForTheQuote();
      c.set(row, window, input);
      COrderMsg order;
      // Starts as the opposite of what is expected, so the check on a refusal fails if the builder
      // leaves the flag untouched.
      bool withOrder = !c.withOrder;
      EXPECT_EQ(hotkeys::BuildHotKeyOrder(row, input, window, order, &withOrder), c.refusal);
      if (c.refusal) {
        EXPECT_EQ(withOrder, c.withOrder);
      }
      // Runs for refused cases as well, because some refusals still leave a usable order to look
      // at.
      if (c.expect) c.expect(order, window);
    }
  }

  // Must be declared before m_quote, which is a reference to a record added to it; members are
  // initialised in the order of their declaration.
  CTestQuoteRecords m_quoteRecords;

  CQuoteInfo& m_quote = m_quoteRecords.Add("R");
  // The markers in the language pack's words.
  CString m_current;
  CString m_default;
};

TEST_F(HotKeyOrderBuilder, NamedCurrentAndDefaultFieldsComeFromTheRowTheWindowAndItsDefaults) {
  // The plain row yields a limit order, so its price ends up in LmtPrice. The cases then go
  // through the places a field can come from: the row, the window's shown values, its defaults,
  // and for some fields the input or the quote.
  const int limit = static_cast<int>(PriceTypes::Lmt);
  Run({
      {"every field named by the row", [](Row&, Window&, Input&) {},
       [&](const COrderMsg& o, const Window& w) {
         EXPECT_EQ(o.Sym, "IBM");
         EXPECT_EQ(o.Instrument, 'E');
         EXPECT_EQ(o.Source, 'C');
         EXPECT_EQ(o.Side, 'B');
         EXPECT_EQ(o.Qty, 100);
         EXPECT_EQ(o.Dest, "ARCA");
         EXPECT_EQ(o.Acct, "DEMO1");
         // Looked up in the cache by the account chosen and not asked of the window.
         EXPECT_EQ(o.CommName, "COMM1");
         EXPECT_EQ(w.accountChosen, "DEMO1");
         EXPECT_EQ(o.Tif, 'D');
         EXPECT_EQ(o.ExecBroker, "BRK1");
         EXPECT_EQ(o.PriceType, limit);
         EXPECT_DOUBLE_EQ(o.LmtPrice, 20.5);
         // -1 stands for an order without a display quantity; it is not the same as 0.
         EXPECT_EQ(o.Display, -1);
         EXPECT_EQ(o.TrailAmt, 0);
       }},
      {"the window's current values",
       [&](Row& r, Window& w, Input&) {
         // Leaves these text fields to the window by the marker. The two quantities below are
         // numbers and use a reserved value for the same purpose.
         r.Destination = r.Account = r.PriceBase = r.TimeInForce = r.UpperCode = m_current;
         r.Quantity = r.SecondQuantity = CHotKeyRow::kQtyCurrent;
         w.dest = "EDGX";
         w.account = "DEMO9";
         w.price = "21.25";
         w.tif = 'I';
         w.broker = "SHOWN";
         w.quantity = 250;
         w.display = 50;
       },
       [&](const COrderMsg& o, const Window&) {
         EXPECT_EQ(o.Dest, "EDGX");
         EXPECT_EQ(o.Acct, "DEMO9");
         EXPECT_TRUE(o.CommName.IsEmpty()) << "an account the cache does not know";
         EXPECT_EQ(o.Qty, 250);
         EXPECT_DOUBLE_EQ(o.LmtPrice, 21.25);
         EXPECT_EQ(o.Tif, 'I');
         EXPECT_EQ(o.ExecBroker, "SHOWN");
         EXPECT_EQ(o.Display, 50);
       }},
      {"the window's defaults, the account for the default destination",
       [&](Row& r, Window& w, Input&) {
         r.Destination = r.Account = r.PriceBase = r.TimeInForce = m_default;
         // Action 2 sells, which shows below that the default price is asked for the order's own
         // side.
         r.Action = 2;
         r.Quantity = CHotKeyRow::kQtyDefault;
         w.defaultPrice = hotkeys::SDefaultPrice{"19.75", 0, 1};
       },
       [&](const COrderMsg& o, const Window& w) {
         EXPECT_EQ(o.Dest, "DFLT");
         // The default account depends on the destination, so the destination has to be settled
         // first, even when it is itself a default.
         EXPECT_EQ(w.accountAskedFor, "DFLT");
         EXPECT_EQ(o.Acct, "DEMO2");
         EXPECT_EQ(o.Side, 'S');
         EXPECT_EQ(w.defaultPriceSide, 'S');
         EXPECT_EQ(o.Qty, 700);
         EXPECT_EQ(o.Tif, 'G');
         // The default's type 1 makes it a stop at the default price.
         EXPECT_EQ(o.PriceType, static_cast<int>(PriceTypes::LmtStp));
         EXPECT_DOUBLE_EQ(o.StpPrice, 19.75);
       }},
      {"a list's destination over the row's",
       [](Row&, Window&, Input& in) { in.destination = "BATS"; },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.Dest, "BATS"); }},
      {"a blank time in force the destination's where the window says so",
       [](Row& r, Window&, Input& in) {
         // A blank is not the default marker. It asks the window for the destination's time in
         // force only with blankTifIsDefault set; otherwise the order gets '?', as the next case
         // shows.
         r.TimeInForce = " ";
         in.blankTifIsDefault = true;
       },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.Tif, 'G'); }},
      {"a blank time in force names none elsewhere",
       [](Row& r, Window&, Input&) { r.TimeInForce = " "; },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.Tif, '?'); }},
      {"without the currency right the destination's currency whatever the row says",
       [&](Row& r, Window& w, Input&) {
         // The row and the window both point to CAD. Without the right neither counts, and the
         // currency comes from the quote's TextS3.
         r.Currency = m_current;
         w.currency = "CAD";
         m_quote.TextS3 = "EUR";
       },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.Currency, "EUR"); }},
      {"with the right the window's current currency",
       [&](Row& r, Window& w, Input&) {
         // The bit in Features2 that lets the row's currency field count. Run clears it again
         // before the next case.
         m_global->StationCfg.Features2 = 0x8000;
         r.Currency = m_current;
         w.currency = "CAD";
       },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.Currency, "CAD"); }},
  });
}

TEST_F(HotKeyOrderBuilder, FieldsLeftToAWindowWithoutValuesAreRefusedOnlyWhereAsked) {
  // Makes a case's set function that leaves one text field of the row to the window. The inner
  // lambda copies the member pointer, since a reference to the parameter would dangle once leave
  // has returned.
  const auto leave = [&](CString Row::*field) {
    return [=, this](Row& r, Window&, Input& in) {
      r.*field = m_current;
      in.refuseOpenFields = true;
    };
  };
  // The scripted window shows no value in any of these cases, so a field left to it cannot be
  // filled. The returned id tells which field it was.
  Run({
      {"destination", leave(&Row::Destination), {}, 6334},
      {"account", leave(&Row::Account), {}, 6002},
      {"broker", leave(&Row::UpperCode), {}, 6339},
      {"time in force", leave(&Row::TimeInForce), {}, 6340},
      {"price", leave(&Row::PriceBase), {}, 6341},
      {"second price", leave(&Row::SecondPriceBase), {}, 6343},
      {"quantity",
       [](Row& r, Window&, Input& in) {
         r.Quantity = CHotKeyRow::kQtyCurrent;
         in.refuseOpenFields = true;
       },
       {},
       6336},
      {"display",
       [](Row& r, Window&, Input& in) {
         r.SecondQuantity = CHotKeyRow::kQtyCurrent;
         in.refuseOpenFields = true;
       },
       {},
       6344},
      {"default price switched off",
       [&](Row& r, Window&, Input& in) {
         // A default price the window does not give has an id of its own, 6342, apart from the
         // 6341 of a missing current price.
         r.PriceBase = m_default;
         in.refuseOpenFields = true;
       },
       {},
       6342},
      {"the first open field is the one named, the order built on",
       [&](Row& r, Window&, Input& in) {
         // Two fields are open and the account's 6002 is returned, not the 6340 of the time in
         // force. The builder carries on after the refusal, so destination and price are still
         // filled in.
         r.Account = r.TimeInForce = m_current;
         in.refuseOpenFields = true;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_EQ(o.Dest, "ARCA");
         EXPECT_DOUBLE_EQ(o.LmtPrice, 20.5);
       },
       6002},
      {"not asked: the fields stay as the message has them",
       [&](Row& r, Window&, Input&) {
         // Without refuseOpenFields the same gaps are no refusal and the fields keep the values of
         // a fresh COrderMsg. The time in force is then 0, unlike the '?' a blank row field gives.
         r.Destination = r.Account = r.TimeInForce = r.PriceBase = m_current;
         r.SecondQuantity = CHotKeyRow::kQtyCurrent;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_TRUE(o.Dest.IsEmpty());
         EXPECT_TRUE(o.Acct.IsEmpty());
         EXPECT_EQ(o.Tif, 0);
         EXPECT_EQ(o.LmtPrice, 0);
         EXPECT_EQ(o.Display, -1);
       }},
  });
}

// Side and size follow from the signed position. With action 7, 300 long gives a sell of 300 and
// 200 short a buy of 200; action 8 takes half, 150 of 300.
TEST_F(HotKeyOrderBuilder, ClosingActionsTakeTheSideAndSizeOfThePosition) {
  struct SClose {
    int action;
    int position;
    char side;
    int qty;
  };
  const SClose closes[] = {
      {7, 300, 'S', 300}, {7, -200, 'B', 200},  {7, 0, 'T', 0},
      {8, 300, 'S', 150}, {64, -400, 'B', 100}, {3, 300, 'T', 100},
  };
  for (const SClose& c : closes) {
    SCOPED_TRACE(c.action);
    CHotKeyRow row = NamedRow();
    row.Action = c.action;
    // The row's quantity does not hold against a closing action, even one left to the window.
    row.Quantity = CHotKeyRow::kQtyCurrent;
    CScriptedHotKeyWindow window;
    window.position = c.position;
    // Used by the row with action 3, which is not a closing action: its quantity is the window's
    // 100 and not the 300 of the position.
    window.quantity = 100;
    COrderMsg order;
    // Even closing a flat position is not refused here. The order comes back with side 'T' and
    // quantity 0, so a caller must be ready for an empty size.
    EXPECT_EQ(hotkeys::BuildHotKeyOrder(row, ForTheQuote(), window, order), 0u);
    EXPECT_EQ(order.Side, c.side);
    EXPECT_EQ(order.Qty, c.qty);
  }
}

// What the marker does depends on the input's book setting: it takes price or destination from the
// book, has the row refused, or counts as plain text, which is the setting of an input left as it
// is.
TEST_F(HotKeyOrderBuilder, TheBookMarkerIsTheBooksTheRowsTextOrARowWithoutAPrice) {
  const CString book = LoadResText(3543);
  Run({
      {"price and destination from the book, walked for the order's side",
       [&](Row& r, Window&, Input& in) {
         r.PriceBase = r.Destination = book;
         // A sell, so the book must be walked with buy false.
         r.Action = 2;
         in.book = hotkeys::BookMarker::FromBook;
       },
       [](const COrderMsg& o, const Window& w) {
         EXPECT_EQ(w.bookTakenForBuy, std::optional<bool>(false));
         EXPECT_EQ(o.Dest, "BOOKX");
         // The row names BRK1, but the broker that came with the book row, here an empty one,
         // takes its place.
         EXPECT_TRUE(o.ExecBroker.IsEmpty()) << "a book destination's broker";
         EXPECT_DOUBLE_EQ(o.LmtPrice, 20.4);
       }},
      {"a list's destination stands over the book's",
       [&](Row& r, Window&, Input& in) {
         // Only the destination is the book's, so the price stays the row's 20.5 and is not the
         // book's 20.40. The book is walked all the same, although the list's BATS then overrides
         // the destination it gave.
         r.Destination = book;
         in.book = hotkeys::BookMarker::FromBook;
         in.destination = "BATS";
       },
       [](const COrderMsg& o, const Window& w) {
         EXPECT_EQ(w.bookTakenForBuy, std::optional<bool>(true));
         EXPECT_EQ(o.Dest, "BATS");
         EXPECT_DOUBLE_EQ(o.LmtPrice, 20.5);
       }},
      {"a book destination with the default account",
       [&](Row& r, Window&, Input& in) {
         // The two do not go together: the row is refused with 3544 before the book is walked, and
         // no order comes with the refusal.
         r.Destination = book;
         r.Account = m_default;
         in.book = hotkeys::BookMarker::FromBook;
       },
       [](const COrderMsg&, const Window& w) { EXPECT_FALSE(w.bookTakenForBuy.has_value()); }, 3544,
       false},
      {"a window without a book refuses the row",
       [&](Row& r, Window&, Input& in) {
         // Unlike the open fields above, this refusal comes without an order, so there is nothing
         // built to show with it.
         r.PriceBase = book;
         in.book = hotkeys::BookMarker::Refused;
       },
       {},
       6338,
       false},
      {"or takes the marker as any other text",
       [&](Row& r, Window&, Input&) { r.Destination = book; },
       [&](const COrderMsg& o, const Window& w) {
         EXPECT_FALSE(w.bookTakenForBuy.has_value());
         EXPECT_EQ(o.Dest, book);
       }},
  });
}

TEST_F(HotKeyOrderBuilder, OrderTypesSecondPricesTrailingStopsAndOptions) {
  Run({
      {"a stop limit at the row's price with its second price",
       [](Row& r, Window&, Input&) {
         // Type 3 has two prices: the row's first becomes the stop price and the second, 21 + 0.5,
         // the limit.
         r.OrderType = 3;
         r.SecondPriceBase = "21";
         r.SecondPriceOffset = 0.5;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_EQ(o.PriceType, static_cast<int>(PriceTypes::LmtStpLmt));
         EXPECT_DOUBLE_EQ(o.StpPrice, 20.5);
         EXPECT_DOUBLE_EQ(o.LmtPrice, 21.5);
       }},
      {"the window's second price, a keyword with its offset",
       [&](Row& r, Window& w, Input&) {
         r.OrderType = 3;
         r.SecondPriceBase = m_current;
         // The builder has to split this text into keyword and offset before it calls EvalPrice,
         // which then gives 30 + 0.1.
         w.secondPrice = "(BID) + .1";
       },
       [](const COrderMsg& o, const Window&) { EXPECT_DOUBLE_EQ(o.LmtPrice, 30.1); }},
      {"a peg's instruction letter", [](Row& r, Window&, Input&) { r.OrderType = 6; },
       [](const COrderMsg& o, const Window&) { EXPECT_FALSE(o.ExecInst.IsEmpty()); }},
      {"no trailing stop without the station's right",
       [&](Row&, Window&, Input&) { m_global->Settings.Misc.AutoTstp = true; },
       [](const COrderMsg& o, const Window&) { EXPECT_EQ(o.OrderFlags & 0x40000, 0); }},
      {"the trader's trailing stop where the station allows it",
       [&](Row&, Window&, Input&) {
         // Both are needed, this bit of the station and the trader's AutoTstp; the case before has
         // only the setting and gets no trailing stop.
         m_global->StationCfg.Features = 0x10000;
         m_global->Settings.Misc.AutoTstp = true;
         m_global->Settings.Misc.TrailAmt = 0.25;
         m_global->Settings.Misc.TrailInc = 0.05;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_DOUBLE_EQ(o.TrailAmt, 0.25);
         EXPECT_DOUBLE_EQ(o.TrailInc, 0.05);
         EXPECT_NE(o.OrderFlags & 0x40000, 0);
       }},
      {"the window's own trailing stop in its place",
       [&](Row&, Window& w, Input&) {
         m_global->StationCfg.Features = 0x10000;
         // AutoTstp is off again here, so the window's own stop does not need the trader's
         // setting. The 0.25 kept from the case before must not come through.
         w.trailing = hotkeys::STrailingStop{true, 0.5, 0.1};
       },
       [](const COrderMsg& o, const Window&) { EXPECT_DOUBLE_EQ(o.TrailAmt, 0.5); }},
      {"none on a trailing stop",
       [&](Row& r, Window&, Input&) {
         m_global->StationCfg.Features = 0x10000;
         m_global->Settings.Misc.AutoTstp = true;
         // Type 5 is itself a trailing stop. No second one is attached to it, and the row's price
         // becomes its trail amount in place of the trader's.
         r.OrderType = 5;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_EQ(o.OrderFlags & 0x40000, 0);
         EXPECT_DOUBLE_EQ(o.TrailAmt, 20.5) << "the row's price is the trail";
       }},
      {"an option closing a short position",
       [&](Row&, Window& w, Input& in) {
         in.instrument = 'O';
         m_quote.Underlying = "IBM";
         m_quote.SetStrikePrice(150);
         m_quote.PutCall = 'C';
         // The row buys and the position is 5 short, so the order closes and OpenClose comes out
         // as 'C'.
         w.position = -5;
       },
       [](const COrderMsg& o, const Window&) {
         EXPECT_EQ(o.Instrument, 'O');
         EXPECT_EQ(o.Underlying, "IBM");
         EXPECT_DOUBLE_EQ(o.StrikePrice, 150);
         EXPECT_EQ(o.PutCall, 'C');
         EXPECT_EQ(o.OpenClose, 'C');
         EXPECT_EQ(o.CoverUncover, 'U');
       }},
  });
}

// A row left to a window without a value names no destination at all, while a blank one and the
// default marker both give the window's default. The brackets of a list name are kept and only the
// blanks around it go.
TEST_F(HotKeyOrderBuilder, TheDestinationARowNamesForItsListIsTheWindowsWhereLeftToIt) {
  struct SNamed {
    CString destination;
    std::optional<CString> shown;
    const char* named;
  };
  const SNamed cases[] = {
      {m_current, CString("EDGX"), "EDGX"},
      {m_current, std::nullopt, ""},
      {" ", std::nullopt, "DFLT"},
      {m_default, std::nullopt, "DFLT"},
      {" [SPLIT] ", std::nullopt, "[SPLIT]"},
  };
  for (const SNamed& c : cases) {
    SCOPED_TRACE(c.named);
    CHotKeyRow row = NamedRow();
    row.Destination = c.destination;
    CScriptedHotKeyWindow window;
    window.dest = c.shown;
    EXPECT_EQ(hotkeys::RowDestination(row, window), c.named);
  }
}

// Markers are recognised with blanks around them. The book's word counts as a marker only under
// FromBook; under Refused it is still Own, so code that must refuse it has to check for that
// separately. An empty text is Own too, though RowDestination turns a blank into the default.
TEST_F(HotKeyOrderBuilder, ARowFieldsSourceIsItsMarkerAndTheBookOnlyWhereTheWindowTakesIt) {
  using hotkeys::BookMarker;
  using hotkeys::RowSource;
  const CString book = LoadResText(3543);
  struct SSource {
    CString text;
    BookMarker book;
    RowSource source;
  };
  const SSource cases[] = {
      {" " + m_current + " ", BookMarker::AsText, RowSource::Current},
      {m_default, BookMarker::FromBook, RowSource::Default},
      {" " + book, BookMarker::FromBook, RowSource::Book},
      {book, BookMarker::AsText, RowSource::Own},
      {book, BookMarker::Refused, RowSource::Own},
      {"ARCA", BookMarker::FromBook, RowSource::Own},
      {"", BookMarker::AsText, RowSource::Own},
  };
  for (const SSource& c : cases) {
    SCOPED_TRACE(c.text.GetString());
    EXPECT_EQ(hotkeys::SourceOf(c.text, c.book), c.source);
  }
}

TEST_F(HotKeyOrderBuilder, RepetitionsAndListDestinationsFollowTheStationsRights) {
  CHotKeyRow row = NamedRow();
  // Repeats need a right of the station and count as 1 without it. With the right a count of 0
  // also gives 1, so an order goes out at least once.
  row.RepeatCount = 5;
  EXPECT_EQ(hotkeys::RepeatCount(row, m_global->StationCfg), 1);
  m_global->StationCfg.Features = 0x2000000;
  EXPECT_EQ(hotkeys::RepeatCount(row, m_global->StationCfg), 5);
  row.RepeatCount = 0;
  EXPECT_EQ(hotkeys::RepeatCount(row, m_global->StationCfg), 1);

  CStringList list;
  // The blank entry and the trailing space of "EDGX " are deliberate: the first must not become a
  // destination, the second must be trimmed.
  for (const char* entry : {"ARCA", " ", "EDGX ", "BATS", "NSDQ", "IEX"}) list.AddTail(entry);
  EXPECT_FALSE(hotkeys::ListDestinations(m_global->StationCfg, &list))
      << "no lists without the right";
  m_global->StationCfg.Features2 = 0x1;
  // With the right but no list there is still no result, so a caller can pass on a null list
  // without checking it first.
  EXPECT_FALSE(hotkeys::ListDestinations(m_global->StationCfg, nullptr));
  EXPECT_EQ(hotkeys::ListDestinations(m_global->StationCfg, &list),
            (std::vector<CString>{"ARCA", "EDGX", "BATS", "NSDQ", "IEX"}));
  // With the limit of four a hot key counts the empty entry toward it; a ticket's typed order
  // goes to four destinations all the same.
  m_global->StationCfg.Features5 = 0x10;
  // The first four entries are ARCA, the blank, EDGX and BATS, which makes three destinations.
  // With Skip the blank does not count, so NSDQ is the fourth and only IEX falls away.
  EXPECT_EQ(hotkeys::ListDestinations(m_global->StationCfg, &list),
            (std::vector<CString>{"ARCA", "EDGX", "BATS"}));
  EXPECT_EQ(hotkeys::ListDestinations(m_global->StationCfg, &list, hotkeys::EmptyListEntries::Skip),
            (std::vector<CString>{"ARCA", "EDGX", "BATS", "NSDQ"}));
}

}  // namespace
