/*
 * Tests the combo boxes of an order ticket: which entries Fill puts in, what a typed key or a
 * wheel turn selects, and what the parent hears of it. Two setups are used: drop-down lists, where
 * a key picks an entry, and combos with an edit, where typing changes or completes the text. After
 * each action Heard or Picks serves the pending messages and empties the parent's log, so the next
 * check sees only what came later. Many calls to Heard serve just to discard earlier
 * notifications.
 */
#include "guilib/OrderCombos.h"
#include "guilib/tests/GuiControlsTest.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/DestListMsgs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WinDefs.h"

namespace {

constexpr DWORD kDropList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kDropDown = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr UINT kComboId = 61;

class OrderCombos : public GuiControlsTest {
 protected:
  void Make(CComboBox& combo, DWORD style, UINT id = kComboId) {
    // The id also sets the place, so combos made side by side in one test do not share a top edge:
    // id 61 starts at 10, id 62 at 50. Ids below kComboId would move up out of the window.
    ASSERT_TRUE(combo.Create(style, CRect(10, 10 + 40 * (id - kComboId), 160, 200), &m_parent, id));
  }
  // A drop-down combo on screen with `entries`, its edit taken over, focused.
  template <typename Combo>
  void MakeEditing(Combo& combo, std::initializer_list<const char*> entries) {
    Make(combo, kDropDown);
    for (const char* entry : entries) combo.AddString(entry);
    Paint();
    combo.SetFocus();
    Pump();
    // Taking the focus may send notifications of its own; the tests count from here.
    m_parent.notes.clear();
  }
  static CString Selected(CComboBox& combo) {
    const int index = combo.GetCurSel();
    CString text;
    if (index >= 0) combo.GetLBText(index, text);
    return text;
  }
  std::vector<UINT> Heard() {
    // Pumping comes first, or notifications still in the queue would be missed now and show up in
    // the next call.
    Pump();
    std::vector<UINT> codes = m_parent.CodesFrom(kComboId);
    m_parent.notes.clear();
    return codes;
  }
  // Only the selection notifications of what was heard.
  std::vector<UINT> Picks() {
    // Used for combos with an edit, whose text changes also reach the parent and would spoil an
    // exact comparison. Calling this empties the log too.
    std::vector<UINT> picks;
    for (UINT code : Heard()) {
      if (code == CBN_SELCHANGE || code == CBN_SELENDOK) picks.push_back(code);
    }
    return picks;
  }
  static const std::vector<UINT> kPicked;
};

// Compared as a whole, so a pick must send exactly these two, once each and in this order.
const std::vector<UINT> OrderCombos::kPicked{CBN_SELCHANGE, CBN_SELENDOK};

TEST_F(OrderCombos, SideKeysPickWhatTheListHolds) {
  CBuySellCombo side;
  Make(side, kDropList);
  // The short list has no "BUY-", so its key must leave the selection alone rather than fall back
  // to the first entry.
  side.Fill(false);
  EXPECT_EQ(side.GetCount(), 3);
  EXPECT_EQ(side.GetCurSel(), -1);
  side.SetFocus();
  Heard();
  TypeText("m");
  EXPECT_EQ(side.GetCurSel(), -1) << "BUY- is not in the list";
  EXPECT_TRUE(Heard().empty());
  TypeText("s");
  EXPECT_EQ(Selected(side), "SELL");
  EXPECT_EQ(Heard(), kPicked);
  TypeText("x");
  EXPECT_EQ(Selected(side), "BUY") << "any other key picks the first entry";
  EXPECT_EQ(Heard(), kPicked);

  side.Fill(true);
  // Keys work in either case: 'M' now finds the "BUY-" that 'm' could not, and a small 't' still
  // finds "SSHRT".
  const struct {
    char key;
    const char* word;
  } keys[] = {{'M', "BUY-"}, {'P', "SELL+"}, {'E', "SSHRT EX"}, {'C', "BUY CVR"}, {'t', "SSHRT"}};
  for (const auto& k : keys) {
    TypeText(CString(k.key));
    EXPECT_EQ(Selected(side), k.word) << k.key;
  }
  side.ShowDropDown(TRUE);
  Heard();
  // "SSHRT" is left from the last key of the loop, so a pick made by 'B' would be noticed.
  side.SendMessage(WM_CHAR, 'B', 0);
  EXPECT_EQ(Selected(side), "SSHRT") << "keys are ignored while the list is open";
  EXPECT_TRUE(Heard().empty());
}

TEST_F(OrderCombos, TradeSidesTimeInForceAndTypes) {
  CBotSoldCombo bought;
  Make(bought, kDropList, kComboId + 1);
  bought.Fill(true);
  bought.SetFocus();
  TypeText("e");
  EXPECT_EQ(Selected(bought), "SLD SHRT EX");

  CTifCombo tif;
  Make(tif, kDropList, kComboId + 2);
  tif.Fill();
  tif.SetFocus();
  TypeText("x");
  EXPECT_EQ(Selected(tif), "GTX");
  TypeText("s");
  EXPECT_EQ(Selected(tif), "GTX") << "STP is no time in force";
  TypeText("q");
  EXPECT_EQ(Selected(tif), "GTX") << "other keys are ignored";

  CTypeCombo type;
  Make(type, kDropList, kComboId + 3);
  type.Fill(true, false, true, false);
  std::vector<CString> words;
  for (int i = 0; i < type.GetCount(); ++i) {
    CString word;
    type.GetLBText(i, word);
    words.push_back(word);
  }
  EXPECT_EQ(words,
            (std::vector<CString>{"STP", "STP LMT", "S-STP", "S-STP LMT", "T-STP", "CLO", "NONE"}));
  type.SetFocus();
  TypeText(" ");
  EXPECT_EQ(Selected(type), "NONE");
  TypeText("r");
  EXPECT_EQ(Selected(type), "S-STP LMT");
  TypeText("q");
  EXPECT_EQ(Selected(type), "STP") << "any other key picks the first entry";
  // The counts fall from 7 to 2 to 1, which shows that Fill replaces the entries instead of adding
  // to them.
  type.Fill(false, true, false, false);
  EXPECT_EQ(type.GetCount(), 2);
  type.Fill(false, false, false, true);
  EXPECT_EQ(type.GetCount(), 1);
}

TEST_F(OrderCombos, PriceLettersPickWordsAndTheWheelStepsThePrice) {
  CPriceCombo price;
  MakeEditing(price, {});
  price.Fill(false, true);
  EXPECT_EQ(price.GetCount(), 9);
  // The typed letter does not stay in the edit; the whole word takes its place.
  Type("L");
  EXPECT_EQ(TextOf(price), "(Last)");
  EXPECT_EQ(Picks(), kPicked);
  // A known letter whose word is missing from the list changes nothing and stays silent.
  Type("h");
  EXPECT_EQ(TextOf(price), "(Last)") << "(High) is not in the list";
  EXPECT_TRUE(Picks().empty());
  Type("m");
  EXPECT_EQ(TextOf(price), "MKT");
  Heard();

  price.SetWindowText("10,05");
  Heard();
  CRect r;
  price.GetWindowRect(&r);
  // One notch down takes one cent off, read and written with the user's decimal comma.
  InjectWheel(r.CenterPoint(), -120);
  EXPECT_EQ(TextOf(price), "10,04");
  EXPECT_EQ(CWnd::GetFocus(), &price.GetEdit());
  // 240 is two notches in one message, yet the price goes up by a single step, from 10,04 to
  // 10,05.
  InjectWheel(r.CenterPoint(), 240);
  EXPECT_EQ(TextOf(price), "10,05");
  const std::vector<UINT> heard = Heard();
  EXPECT_NE(std::find(heard.begin(), heard.end(), EN_CHANGE), heard.end())
      << "the edit's changes reach the parent as the combo's";

  price.Fill(false, false);
  EXPECT_EQ(price.GetCount(), 3);
  Type("p");
  EXPECT_EQ(TextOf(price), "PEG");
}

TEST_F(OrderCombos, DestinationsTypeAheadWithinOneSecond) {
  CDestCombo dest;
  Make(dest, kDropList);
  CDestListRplyMsg reply;
  for (const char* name : {"ECN", "EDGA", "DBK"}) reply.AddDest(name);
  // Five entries come from three destinations, "BLT1" and the "[MULTI]" that the true flag adds;
  // the empty bullet name is left out.
  reply.BulletDests = {"", "BLT1"};
  dest.Fill(reply, true);
  EXPECT_EQ(dest.GetCount(), 5);
  dest.SetFocus();
  Heard();
  // Within the second the keys join up: "e" and then "d" search for "ED" and find "EDGA". After
  // the longer pause "d" stands alone and finds "DBK".
  TypeText("e");
  Advance(600);
  TypeText("d");
  EXPECT_EQ(Selected(dest), "EDGA");
  Advance(2000);
  TypeText("d");
  EXPECT_EQ(Selected(dest), "DBK");
  EXPECT_TRUE(Heard().empty()) << "type-ahead tells nobody";

  CDestListRplyMsg bulletsOnly;
  bulletsOnly.BulletDests = {"B1", "B2"};
  dest.Fill(bulletsOnly, false);
  EXPECT_EQ(dest.GetCount(), 2);
  dest.Fill(bulletsOnly, true);
  CString last;
  dest.GetLBText(2, last);
  EXPECT_EQ(last, "[MULTI]");
}

TEST_F(OrderCombos, AccountsCompleteWithTheRestSelected) {
  CAcctCombo account;
  MakeEditing(account, {"IB1", "IB2", "ZZ"});
  Type("i");
  EXPECT_EQ(TextOf(account), "IB1");
  int a = 0, b = 0;
  account.GetEdit().GetSel(a, b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(1, 3)) << "the completed part is selected";
  // "B" replaces the selected rest and completes to "IB1" again, now with only the "1" selected;
  // "2" then replaces that and gives "IB2".
  Type("B2");
  EXPECT_EQ(TextOf(account), "IB2");
  // If this completed, "IB" would turn straight back into an account and the user could never
  // delete a letter.
  PressKey(VK_BACK);
  Pump();
  EXPECT_EQ(TextOf(account), "IB") << "Backspace does not complete";
  Pump();
  // The keys must not reach the parent as plain characters; it learns of them through the commands
  // checked next.
  EXPECT_EQ(m_parent.Characters(), "");
  std::vector<UINT> typed;
  // These commands carry the typed character where the control id usually stands, so CodesFrom
  // cannot find them and the code is matched instead. The final 8 is Backspace.
  for (const GuiNote& note : m_parent.notes) {
    if (note.code == kComboCharTyped) typed.push_back(note.id);
  }
  EXPECT_EQ(typed, (std::vector<UINT>{'i', 'B', '2', 8}));

  CAcctRplyMsg reply;
  for (const char* name : {"A", "A_VERY_LONG_ACCOUNT_NAME_INDEED"}) {
    reply.Accts.push_back(std::make_unique<CAcctItem>());
    reply.Accts.back()->Acct = name;
  }
  // The long name must widen the dropped list, and removing it again must not shrink it.
  const int before = account.GetDroppedWidth();
  account.Fill(reply);
  EXPECT_EQ(account.GetCount(), 2);
  EXPECT_GT(account.GetDroppedWidth(), before);
  const int widened = account.GetDroppedWidth();
  reply.Accts.pop_back();
  account.Fill(reply);
  EXPECT_EQ(account.GetDroppedWidth(), widened) << "never narrowed";
}

TEST_F(OrderCombos, SymbolsCompleteOnlyWhenAskedAndKeepAHistory) {
  CSymbolCombo symbol;
  MakeEditing(symbol, {"IBM", "INTC"});
  Type("i");
  EXPECT_EQ(TextOf(symbol), "I") << "auto-completion is off by default";
  symbol.SetAutoComplete(true);
  // The text becomes "IN", which passes over "IBM" and completes to "INTC".
  Type("n");
  EXPECT_EQ(TextOf(symbol), "INTC");

  // Text set by the program keeps its small letters, unlike the typed "i" above, so the capital
  // rule can be tested.
  symbol.SetWindowText("ibm");
  symbol.AddStringToHistory();
  EXPECT_EQ(symbol.GetCount(), 2) << "a symbol starting small is no history";
  symbol.SetWindowText("MSFT");
  symbol.AddStringToHistory();
  // "IBM" is already in the list, so it moves to the front instead of appearing twice, and adding
  // it again changes nothing. "MSFT", added before it, comes second.
  symbol.SetWindowText("IBM");
  symbol.AddStringToHistory();
  symbol.SetWindowText("IBM");
  symbol.AddStringToHistory();
  std::vector<CString> entries;
  for (int i = 0; i < symbol.GetCount(); ++i) {
    CString entry;
    symbol.GetLBText(i, entry);
    entries.push_back(entry);
  }
  EXPECT_EQ(entries, (std::vector<CString>{"IBM", "MSFT", "INTC"}));

  CTraderCombo trader;
  Make(trader, kDropDown, kComboId + 1);
  trader.SetWindowText("1TR");
  trader.AddStringToHistory();
  EXPECT_EQ(trader.GetCount(), 0) << "traders start with a capital";
  trader.SetWindowText("TR1");
  trader.AddStringToHistory();
  EXPECT_EQ(trader.GetCount(), 1);
}

TEST_F(OrderCombos, QuantityWheelAndCurrencies) {
  CQtyCombo qty;
  MakeEditing(qty, {"100", "500"});
  qty.SetWindowText("300");
  CRect r;
  qty.GetWindowRect(&r);
  // One notch adds 100 to the number itself; it does not jump to the next entry, which would be
  // 500.
  InjectWheel(r.CenterPoint(), 120);
  EXPECT_EQ(TextOf(qty), "400");

  CCurrencyCombo currency;
  Make(currency, kDropList, kComboId + 1);
  currency.Fill();
  EXPECT_EQ(currency.GetCount(), 13);
  CString first;
  currency.GetLBText(0, first);
  EXPECT_EQ(first, "");
}

TEST_F(OrderCombos, SideListDrawsItsOwnItems) {
  CBuySellCombo side;
  Make(side, kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  side.Fill(true);
  side.SetCurSel(1);
  Paint();
  auto shown = m_screen->Screen(&side);
  ASSERT_TRUE(shown);
  auto sell = shown->FindText("SELL");
  ASSERT_TRUE(sell.has_value()) << "the field shows the selected side";
  // One pixel left of the text, so the colour read is the background and not part of a letter.
  EXPECT_EQ(shown->ColorAt(CPoint(sell->rect.left - 1, sell->rect.CenterPoint().y)),
            GetSysColor(COLOR_WINDOW));

  side.SetFocus();
  Paint();
  // Fetched again after the paint, so that the check looks at the focused state and not at the
  // earlier picture.
  shown = m_screen->Screen(&side);
  sell = shown->FindText("SELL");
  ASSERT_TRUE(sell.has_value());
  EXPECT_EQ(sell->textColor, GetSysColor(COLOR_HIGHLIGHTTEXT)) << "focused: drawn selected";
  EXPECT_EQ(shown->ColorAt(CPoint(sell->rect.left - 1, sell->rect.CenterPoint().y)),
            GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
