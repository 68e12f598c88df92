/*
 * Drives the order-entry edit controls with simulated keys, characters and clicks, then checks
 * their text, selection, focus, sounds and what the parent window was told. Place creates an edit
 * under m_parent and gives it the focus, which matters because TypeText and PressKey name no
 * target. Some effects are posted rather than immediate, so a test may read the text right after a
 * key and again after Pump, and it pumps before reading the characters that m_parent recorded.
 * Sounds are recorded only once HearSounds has installed its player.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "guilib/OrderEdits.h"
#include "guilib/tests/GuiControlsTest.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinDefs.h"

namespace {

// WS_TABSTOP marks each edit as a stop for keyboard moves between fields. ES_AUTOHSCROLL lets the
// text run past the visible width, so the narrow test fields do not limit what can be typed.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

class OrderEdits : public GuiControlsTest {
 protected:
  // The player set by HearSounds captures this fixture, so it has to go before m_heard does; a
  // later sound would otherwise call into a destroyed object.
  ~OrderEdits() override { SetSoundPlayer(nullptr); }
  // The sounds played from now on (beeps of refused characters) go into m_heard.
  void HearSounds() {
    SetSoundPlayer([this](const SoundRequest& request) {
      m_heard.push_back(request);
      return true;
    });
  }
  // Grows until a test clears it. The table tests clear it after Place, so that only the sounds of
  // the typed keys are counted.
  std::vector<SoundRequest> m_heard;
  // Makes `edit` a child of the parent with `text`, focused, caret at the end.
  template <typename Edit>
  void Place(Edit& edit, const char* text, UINT id = 51) {
    // The id picks the row: 51 spans 40 to 64 and 52 spans 70 to 94, so two edits do not overlap.
    // A failed assertion leaves only Place, not the calling test.
    ASSERT_TRUE(edit.Create(kEditStyle, CRect(10, 10 + 30 * (id - 50), 150, 34 + 30 * (id - 50)),
                            &m_parent, id));
    edit.SetWindowText(text);
    // The focus comes before the selection because some edits select text when they gain it, which
    // would undo the caret position set below.
    edit.SetFocus();
    const int end = edit.GetWindowTextLength();
    edit.SetSel(end, end);
  }
  // Gives start and end as one pair, so that a single comparison covers both. Equal numbers mean a
  // caret with nothing selected.
  static std::pair<int, int> Sel(const CEdit& edit) {
    int a = 0, b = 0;
    edit.GetSel(a, b);
    return {a, b};
  }
};

TEST_F(OrderEdits, QuantityLettersFillInAndMoveOn) {
  // H and K multiply what is there (3 becomes 300, 5 becomes 5000), while F and M put in 500 and
  // 1000 whatever stood before. K on an empty or zero quantity changes nothing and keeps the
  // focus, as do refused characters and plain digits.
  const struct {
    const char* start;
    const char* keys;
    const char* text;
    bool movedOn;
  } cases[] = {
      {"5", "k", "5000", true},   {"", "K", "", false},      {"0", "k", "0", false},
      {"3", "h", "300", true},    {"12", "F", "500", true},  {"7", "m", "1000", true},
      {"12", "x-.", "12", false}, {"12", "3", "123", false},
  };
  for (const auto& c : cases) {
    CQtyEdit qty;
    CQtyEdit next;
    Place(qty, c.start, 51);
    Place(next, "", 52);
    // Placing the second edit took the focus away, so the first gets it back and its caret is put
    // at the end again before typing.
    qty.SetFocus();
    qty.SetSel(qty.GetWindowTextLength(), qty.GetWindowTextLength());
    TypeText(c.keys);
    EXPECT_EQ(TextOf(qty), c.text) << c.start << " + " << c.keys;
    EXPECT_EQ(CWnd::GetFocus() == &next, c.movedOn) << c.start << " + " << c.keys;
    qty.DestroyWindow();
    next.DestroyWindow();
  }
}

TEST_F(OrderEdits, QuantityArrowsStepWithinTheLimits) {
  CQtyEdit qty;
  Place(qty, "150");
  qty.SetArrows(true);
  PressKey(VK_DOWN);
  EXPECT_EQ(TextOf(qty), "100");
  // A step leaves the whole number selected, so the next digit typed would replace it.
  EXPECT_EQ(Sel(qty), std::make_pair(0, 3));
  PressKey(VK_DOWN);
  EXPECT_EQ(TextOf(qty), "100") << "the minimum holds";
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(qty), "200");
  // With -1 set, the amount comes from the call. The direction is the first argument alone: -50
  // still raises 200 to 250. An amount of 0 falls back to the third argument, so 250 becomes 350.
  qty.SetIncAmt(-1);
  qty.IncrementQty(1, -50, 100);
  EXPECT_EQ(TextOf(qty), "250") << "a step of -1 takes the call's amount";
  qty.IncrementQty(1, 0, 100);
  EXPECT_EQ(TextOf(qty), "350") << "and its fallback for 0";
}

TEST_F(OrderEdits, QuantityWithSeparatorsRegroupsAsTyped) {
  CQtyEdit qty;
  Place(qty, "");
  qty.SetCommas(true);
  qty.SetArrows(true);
  TypeText("5000");
  EXPECT_EQ(TextOf(qty), "5.000");
  EXPECT_EQ(Sel(qty), std::make_pair(5, 5));
  // The point is a group separator here, not a decimal sign, so the result is 5000 and not 5.
  EXPECT_EQ(qty.QtyToNum("5.000"), 5000);
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(qty), "5100") << "the step writes plain digits";
  Pump();
  EXPECT_EQ(TextOf(qty), "5.100") << "and the posted re-format groups them, all selected";
  EXPECT_EQ(Sel(qty), std::make_pair(0, 5));
}

TEST_F(OrderEdits, QuantityDeleteRegroupsWhatIsLeft) {
  CQtyEdit qty;
  Place(qty, "");
  qty.SetCommas(true);
  TypeText("12345");
  EXPECT_EQ(TextOf(qty), "12.345");
  // The caret stands before the 3, which Delete removes. The text is 12.45 until the posted
  // re-format turns it into 1.245, where position 3 is still just before the 4.
  qty.SetSel(3, 3);
  PressKey(VK_DELETE);
  EXPECT_EQ(TextOf(qty), "12.45");
  Pump();
  EXPECT_EQ(TextOf(qty), "1.245");
  EXPECT_EQ(Sel(qty), std::make_pair(3, 3)) << "the selection stays where it was";
}

TEST_F(OrderEdits, PriceDigitsKeepThePrecisionAndTheLocalesSign) {
  CPriceEdit price;
  Place(price, "10,25");
  price.SetPrecision(2);
  // The caret is behind two decimals already, so the 7 would be a third one.
  TypeText("7");
  EXPECT_EQ(TextOf(price), "10,25") << "no third decimal";
  price.SetSel(0, -1);
  TypeText("9");
  EXPECT_EQ(TextOf(price), "9") << "a selection is replaced";
  // The point is refused, the first comma taken, the second refused, the 5 taken, and the x and
  // the blank refused.
  TypeText(".,,5x ");
  EXPECT_EQ(TextOf(price), "9,5") << "one comma, no point, no blank, no stray letter";
  TypeText("-");
  EXPECT_EQ(TextOf(price), "9,5") << "negative prices are off";
  price.SetWindowText("MKT");
  // The caret is only placed behind the word, with nothing selected, yet the digit replaces all of
  // MKT instead of being appended.
  price.SetSel(3, 3);
  TypeText("4");
  EXPECT_EQ(TextOf(price), "4") << "a price word is replaced by what is typed";
  price.SetAllowEdit(false);
  TypeText("5");
  EXPECT_EQ(TextOf(price), "4");

  // The decimal sign follows the locale: now the comma is refused and the point taken. The second
  // price is created after the switch.
  UsePointLocale();
  CPriceEdit pointPrice;
  Place(pointPrice, "1", 52);
  TypeText(",.5");
  EXPECT_EQ(TextOf(pointPrice), "1.5");
}

TEST_F(OrderEdits, PriceStepsFromKeysWordsAndReferences) {
  // The step is 0,01. An empty field and a word such as MKT count from zero, and 0,01 does not
  // step down to 0. A reference keeps its word and only the offset moves: (Bid) down becomes (Bid)
  // - ,01.
  const struct {
    const char* start;
    UINT key;
    const char* text;
  } cases[] = {
      {"", VK_UP, "0,01"},
      {"0,01", VK_DOWN, "0,01"},
      {"(Bid) + ,05", VK_UP, "(Bid) + ,06"},
      {"(Bid) + ,05", VK_DOWN, "(Bid) + ,04"},
      {"(Bid)", VK_DOWN, "(Bid) - ,01"},
      {"MKT", VK_UP, "0,01"},
      {"10,05", VK_DOWN, "10,04"},
      {"10", VK_UP, "10,01"},
  };
  for (const auto& c : cases) {
    CPriceEdit price;
    Place(price, c.start);
    // Place sets text and focus, so whatever the parent heard from that is dropped before the key
    // is pressed.
    m_parent.notes.clear();
    PressKey(c.key);
    EXPECT_EQ(TextOf(price), c.text) << c.start;
    Pump();
    EXPECT_EQ(m_parent.CodesFrom(51).back(), EN_CHANGE) << c.start;
    price.DestroyWindow();
  }

  CPriceEdit price;
  Place(price, "10,25");
  PressKey(VK_LEFT);
  EXPECT_EQ(TextOf(price), "10,25") << "no left/right step: the caret moves";
  EXPECT_EQ(Sel(price), std::make_pair(4, 4));
  // Left and right have a step of their own, and so does Shift with an arrow. Until each is set,
  // its key leaves the price alone; setting one does not turn on the other.
  price.SetIncAmtLR(0.1);
  PressKey(VK_LEFT);
  EXPECT_EQ(TextOf(price), "10,15");
  PressKey(VK_UP, HOTKEYF_SHIFT);
  EXPECT_EQ(TextOf(price), "10,15") << "no Shift step set";
  price.SetShiftIncAmt(1);
  PressKey(VK_UP, HOTKEYF_SHIFT);
  EXPECT_EQ(TextOf(price), "11,15");
}

TEST_F(OrderEdits, PriceLettersGoToTheParentUntyped) {
  CPriceEdit price;
  Place(price, "1");
  m_parent.notes.clear();
  // Neither letter enters the text. Only the l reaches the parent, in lower case as it was typed.
  TypeText("lQ");
  Pump();
  EXPECT_EQ(TextOf(price), "1");
  EXPECT_EQ(m_parent.Characters(), "l") << "L is a combo key, Q is not";
}

TEST_F(OrderEdits, SymbolsTypeInCapitalsAndCannotStartWithABlank) {
  CSymbolEdit symbol;
  Place(symbol, "");
  TypeText(" ibm");
  EXPECT_EQ(TextOf(symbol), "IBM");
  // Behind the first letter the case is swapped: a typed A becomes a and a typed b becomes B. The
  // blank and the colon are accepted here because the symbol has already begun.
  TypeText(" A:b");
  EXPECT_EQ(TextOf(symbol), "IBM a:B");
  symbol.SetWindowText("");
  PressKey('I', HOTKEYF_SHIFT);
  PressKey('B', HOTKEYF_SHIFT);
  EXPECT_EQ(TextOf(symbol), "Ib") << "a symbol starts with a capital, Shift or not";

  symbol.SetWindowText("");
  ::SetKeyState(VK_CAPITAL, false, true);
  // The first letter is a capital here too, but bm stays in lower case, where with Caps Lock off
  // it would become BM.
  PressKey('I', HOTKEYF_SHIFT);
  TypeText("bm");
  EXPECT_EQ(TextOf(symbol), "Ibm") << "with Caps Lock on letters stay as typed";
  ::SetKeyState(VK_CAPITAL, false, false);

  // Delivers what the earlier typing posted before the notes are cleared; otherwise those
  // characters would show up among the ones checked below.
  Pump();
  m_parent.notes.clear();
  symbol.SetWindowText("");
  TypeText(" ge");
  Pump();
  EXPECT_EQ(m_parent.Characters(), "GE") << "each typed character is passed on, as typed";

  CSymbolEdit indexed;
  Place(indexed, "$SPX", 52);
  indexed.SetIndex(true);
  // The selection is made on gaining the focus, and Place focused the field before SetIndex was
  // called, so the focus has to leave and return. The leading $ stays outside the selection.
  symbol.SetFocus();
  indexed.SetFocus();
  EXPECT_EQ(Sel(indexed), std::make_pair(1, 4));
}

TEST_F(OrderEdits, AClickIntoASymbolFieldReachesTheWindowAroundIt) {
  CWnd bar;
  ASSERT_TRUE(
      bar.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(20, 30, 300, 80), &m_parent, 90));
  CSymbolEdit symbol;
  ASSERT_TRUE(symbol.Create(kEditStyle, CRect(40, 10, 140, 34), &bar, 91));
  symbol.SetWindowText("IBM");
  ClickAt(&symbol, CPoint(5, 6));
  EXPECT_EQ(CWnd::GetFocus(), &symbol);
  Pump();
  ASSERT_EQ(m_parent.presses.size(), 1u) << "posted to the edit's parent's parent";
  // The press arrives in the client coordinates of m_parent, so the expected point goes from the
  // edit to the screen and back into m_parent, which takes in the offsets of both windows between.
  CPoint expected = ClientToScreenPoint(&symbol, CPoint(5, 6));
  m_parent.ScreenToClient(&expected);
  EXPECT_EQ(m_parent.presses[0], expected);
}

TEST_F(OrderEdits, FilterTakesOneTrailingWildcard) {
  CFilterEdit filter;
  Place(filter, "AB");
  TypeText("*C");
  EXPECT_EQ(TextOf(filter), "AB*") << "nothing after the wildcard";
  // Puts the caret between B and the wildcard: the X goes in, but the second wildcard is refused
  // although it is not typed at the end.
  filter.SetSel(2, 2);
  TypeText("X*");
  EXPECT_EQ(TextOf(filter), "ABX*") << "before it letters go in, a second one does not";
  // Selects the old wildcard, so typing a new one replaces it and there is still just one.
  filter.SetSel(3, 4);
  TypeText("*");
  EXPECT_EQ(TextOf(filter), "ABX*") << "typed over the old one";
  filter.SetWindowText("A");
  filter.SetSel(0, 0);
  TypeText("*");
  EXPECT_EQ(TextOf(filter), "A") << "only at the end";
  filter.SetSymbolMode(true);
  filter.SetSel(1, 1);
  TypeText("b");
  EXPECT_EQ(TextOf(filter), "AB");
}

TEST_F(OrderEdits, DecimalNumbersAndTheirSteps) {
  CDoubleEdit number;
  Place(number, "");
  number.SetPrecision(3);
  // The minus is refused while negatives are off, the 5 would be a fourth decimal, and the final
  // point is not the decimal sign of this locale.
  TypeText("-1,2345.");
  EXPECT_EQ(TextOf(number), "1,234");
  number.SetWindowText("0,005");
  // 0,005 less 0,01 would be negative, so the result stops at 0. Once negatives are allowed the
  // same step goes on to -0,01.
  number.IncrementAmt(-1);
  EXPECT_EQ(TextOf(number), "0");
  number.SetNegative(true);
  number.IncrementAmt(-1);
  EXPECT_EQ(TextOf(number), "-0,01");
  EXPECT_DOUBLE_EQ(number.GetValue(), -0.01);
  // SetValue fills up to the precision of three decimals, while a step writes no trailing zeros.
  number.SetValue(2.5);
  EXPECT_EQ(TextOf(number), "2,500");
  number.SetSel(0, 0);
  TypeText("-");
  EXPECT_EQ(TextOf(number), "-2,500");
}

TEST_F(OrderEdits, ACharacterAnEditRefusesBeepsAndOneItTakesDoesNot) {
  HearSounds();
  // Each refused character beeps once: x and g in the price, the blank and the colon at the start
  // of the symbol. The m in a price is not entered but does not beep either, and K on an empty
  // quantity beeps because there is nothing to multiply.
  const struct {
    const char* what;
    // The edits are of different classes, so each row brings a factory and the loop handles them
    // through their common base.
    std::function<std::unique_ptr<COrvEdit>()> make;
    const char* start;
    const char* keys;
    const char* text;
    int beeps;
  } cases[] = {
      {"price", [] { return std::make_unique<CPriceEdit>(); }, "3.7", "x2g", "3.72", 2},
      {"price word", [] { return std::make_unique<CPriceEdit>(); }, "", "m", "", 0},
      {"quantity", [] { return std::make_unique<CQtyEdit>(); }, "10", "-0.", "100", 2},
      {"quantity k", [] { return std::make_unique<CQtyEdit>(); }, "", "k", "", 1},
      {"symbol", [] { return std::make_unique<CSymbolEdit>(); }, "", " :ibm", "IBM", 2},
      {"account", [] { return std::make_unique<CAcctEdit>(); }, "", "d-1", "d1", 1},
      {"filter", [] { return std::make_unique<CFilterEdit>(); }, "A*", "B", "A*", 1},
      {"number", [] { return std::make_unique<CDoubleEdit>(); }, "", "-5", "5", 1},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<COrvEdit> edit = c.make();
    Place(*edit, c.start);
    m_heard.clear();
    TypeText(c.keys);
    EXPECT_EQ(TextOf(*edit), c.text) << c.what;
    EXPECT_EQ(static_cast<int>(m_heard.size()), c.beeps) << c.what;
    for (const SoundRequest& sound : m_heard) EXPECT_EQ(sound.kind, SoundRequest::Kind::kBeep);
    edit->DestroyWindow();
  }
}

TEST_F(OrderEdits, CtrlASelectsTheWholeTextSoThatTypingReplacesIt) {
  HearSounds();
  // The symbol row types a single capital, since a second one would turn into lower case.
  const struct {
    const char* what;
    std::function<std::unique_ptr<COrvEdit>()> make;
    const char* start;
    const char* typed;
  } cases[] = {
      {"price", [] { return std::make_unique<CPriceEdit>(); }, "372.23", "37"},
      {"quantity", [] { return std::make_unique<CQtyEdit>(); }, "1000", "100"},
      {"symbol", [] { return std::make_unique<CSymbolEdit>(); }, "MSFT", "F"},
      {"account", [] { return std::make_unique<CAcctEdit>(); }, "DEMO2", "DEMO1"},
      {"destination", [] { return std::make_unique<CUpperEdit>(); }, "ARCA", "NYSE"},
      {"number", [] { return std::make_unique<CDoubleEdit>(); }, "0.0075", "5"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<COrvEdit> edit = c.make();
    Place(*edit, c.start);
    m_heard.clear();
    // Ctrl+A reaches an edit as the character with code 1, which must be handled before the check
    // that refuses characters.
    TypeText("\x01");
    EXPECT_EQ(Sel(*edit), std::make_pair(0, static_cast<int>(std::strlen(c.start)))) << c.what;
    TypeText(c.typed);
    EXPECT_EQ(TextOf(*edit), c.typed) << c.what;
    EXPECT_TRUE(m_heard.empty()) << c.what << ": Ctrl+A is no refused character";
    edit->DestroyWindow();
  }
}

TEST_F(OrderEdits, WhatTheUsersKeysPutInCountsAsTypedAndTextSetInCodeDoesNot) {
  CQtyEdit qty;
  CPriceEdit price;
  Place(price, "150.25", 52);
  // Placed last so that it has the focus when the steps below start typing.
  Place(qty, "", 51);
  qty.SetCommas(true);
  // The order matters, as each step starts from the modified flag the last one left. Setting text
  // clears the flag, keys and steps set it, and a re-format keeps it: false after the default,
  // true after the digit.
  const struct {
    const char* what;
    std::function<void()> act;
    bool typed;
  } steps[] = {
      {"a default", [&] { qty.SetWindowText("1000"); }, false},
      {"regrouped", [&] { qty.SendMessage(WM_ORV_QTY_REFORMAT, 1, 0); }, false},
      {"a letter", [&] { TypeText("m"); }, true},
      {"set again", [&] { qty.SetWindowText("200"); }, false},
      {"an arrow", [&] { qty.IncrementQty(1, 100, 100); }, true},
      {"a digit", [&] { qty.SetWindowText("5"), qty.SetFocus(), TypeText("0"); }, true},
      {"regrouped after", [&] { qty.SendMessage(WM_ORV_QTY_REFORMAT, 1, 0); }, true},
  };
  for (const auto& step : steps) {
    step.act();
    Pump();
    EXPECT_EQ(qty.GetModify() != FALSE, step.typed) << step.what;
  }
  EXPECT_FALSE(price.GetModify());
  price.IncrementPrice(1, true, false, false);
  EXPECT_TRUE(price.GetModify()) << "a price stepped by the user's key";
}

TEST_F(OrderEdits, AFieldReachedFromTheKeyboardHasItsTextSelected) {
  CQtyEdit qty;
  CEdit note;
  Place(qty, "", 51);
  // Place leaves the caret at the end with nothing selected. If moving on did not select the text,
  // typing would give "first wordsnew".
  Place(note, "first words", 52);
  qty.SetFocus();
  // M fills in 1000 and moves on: what is typed next replaces the next field's text.
  TypeText("m");
  ASSERT_EQ(CWnd::GetFocus(), &note);
  TypeText("new");
  EXPECT_EQ(TextOf(note), "new");
}

TEST_F(OrderEdits, AccountsAndTradersTakeLettersAndDigits) {
  CAcctEdit account;
  CTraderEdit trader;
  Place(account, "", 51);
  // Both fields refuse the minus and the point, but only the account takes the underscore.
  TypeText("ab_1-.");
  EXPECT_EQ(TextOf(account), "ab_1");
  Place(trader, "", 52);
  TypeText("ab_1-.");
  EXPECT_EQ(TextOf(trader), "ab1");
  Pump();
  m_parent.notes.clear();
  account.SetFocus();
  EXPECT_EQ(Sel(account), std::make_pair(0, 4)) << "focus selects an account";
  // Turns off passing characters on for the account alone: its z stays unreported while the
  // trader's q arrives.
  account.SetNotifyParent(false);
  TypeText("z");
  trader.SetFocus();
  TypeText("q");
  Pump();
  EXPECT_EQ(m_parent.Characters(), "q");
}

}  // namespace
