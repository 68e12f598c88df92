/*
 * Drives the EDIT control with simulated keys and clicks, then checks its text, selection, parent
 * notifications, clipboard data and caret. Input goes to whichever window has the focus, and a
 * control from MakeControl takes it, so the order in which edits are made decides who hears the
 * next key. Results are read back through an EditView laid over the same window, through the notes
 * m_parent gathers, or from the global clipboard and caret state. The keyboard cases are a table
 * run by one parameterized test; the rest are separate tests with small CEdit subclasses or an
 * observer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/core/Caret.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

// A CEdit bound to a window for reading it, without taking its messages.
struct EditView : CEdit {
  explicit EditView(CWnd* wnd) { Attach(wnd->GetSafeHwnd()); }
  // Lets go of the handle before the base destructor runs, so the window outlives the view. That
  // is what allows a temporary such as EditView(to) in the middle of a test.
  ~EditView() override { Detach(); }
  CString Text() const {
    CString text;
    GetWindowText(text);
    return text;
  }
  // Start and end of the selection as character indexes; equal values mean a bare caret at that
  // index.
  std::pair<int, int> Selection() const {
    int start = 0, end = 0;
    GetSel(start, end);
    return {start, end};
  }
};

void Shift(UINT vk) { PressKey(vk, HOTKEYF_SHIFT); }
void Ctrl(UINT vk) { PressKey(vk, HOTKEYF_CONTROL); }

// One row of the table: a control is made with style and start, input is run against it, and text
// and selection are what must be left.
struct TypingCase {
  const char* name;
  DWORD style;
  const char* start;
  std::function<void()> input;
  const char* text;
  std::pair<int, int> selection;
};

class EditTyping : public ControlsTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(EditTyping, TheModelEditsAsTheUserTypes) {
  const TypingCase& c = GetParam();
  CWnd* wnd = MakeControl("EDIT", c.style | WS_BORDER, CRect(10, 10, 200, 34), 1, c.start);
  ASSERT_NE(wnd, nullptr);
  // No SetFocus is needed first, since the new control already has the focus.
  c.input();
  EditView edit(wnd);
  EXPECT_EQ(edit.Text(), c.text);
  EXPECT_EQ(edit.Selection(), c.selection);
}

// The lambda at the end names each test after its row, so a row's name must be unique and hold
// only characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditTyping,
    ::testing::Values(
        TypingCase{"CharactersGoInAtTheCaret", 0, "", [] { TypeText("IBM"); }, "IBM", {3, 3}},
        TypingCase{"BackspaceRemovesTheCharacterBeforeTheCaret",
                   0,
                   "IBMX",
                   [] {
                     PressKey(VK_END);
                     PressKey(VK_BACK);
                   },
                   "IBM",
                   {3, 3}},
        TypingCase{"ShiftArrowsSelectAndTypingReplacesTheSelection",
                   0,
                   "10.25",
                   [] {
                     // The caret goes to 5 and two shifted lefts select 3 to 5, the "25". The
                     // typed 5 replaces both characters and the 0 follows it, leaving the caret at
                     // 5 again.
                     PressKey(VK_END);
                     Shift(VK_LEFT);
                     Shift(VK_LEFT);
                     TypeText("50");
                   },
                   "10.50",
                   {5, 5}},
        TypingCase{"DeleteRemovesTheCharacterAfterTheCaret",
                   0,
                   "ABC",
                   [] {
                     PressKey(VK_HOME);
                     PressKey(VK_DELETE);
                   },
                   "BC",
                   {0, 0}},
        TypingCase{"UpperCaseEditsTypeCapitals",
                   ES_UPPERCASE,
                   "",
                   [] { TypeText("msft"); },
                   "MSFT",
                   {4, 4}},
        TypingCase{
            "NumberEditsRefuseLetters", ES_NUMBER, "", [] { TypeText("1a2"); }, "12", {2, 2}},
        TypingCase{"CtrlASelectsAllSoTypingReplacesIt",
                   0,
                   "old",
                   [] {
                     Ctrl('A');
                     TypeText("x");
                   },
                   "x",
                   {1, 1}},
        TypingCase{
            "ReadOnlyEditsRefuseTyping", ES_READONLY, "x", [] { TypeText("y"); }, "x", {0, 0}},
        TypingCase{"BackspaceTakesAWholeCharacter",
                   0,
                   "\xE2\x82\xAC"
                   "5",
                   [] {
                     // The start text is a three-byte UTF-8 character and the digit 5. The first
                     // backspace takes the digit, so the second must remove all three bytes to
                     // leave the text empty. The literal is split because a 5 right after \xAC
                     // would be read as part of the hex escape.
                     PressKey(VK_END);
                     PressKey(VK_BACK);
                     PressKey(VK_BACK);
                   },
                   "",
                   {0, 0}},
        TypingCase{"EnterBreaksLinesInMultiLineEdits",
                   ES_MULTILINE | ES_WANTRETURN,
                   "",
                   [] {
                     // Return stores two characters, \r and \n, so the caret ends at 4 and not 3.
                     TypeText("a");
                     PressKey(VK_RETURN);
                     TypeText("b");
                   },
                   "a\r\nb",
                   {4, 4}},
        TypingCase{"CtrlZUndoesTheLastChange",
                   0,
                   "IBM",
                   [] {
                     PressKey(VK_END);
                     TypeText("X");
                     Ctrl('Z');
                   },
                   "IBM",
                   {3, 3}}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

class EditNotifications : public ControlsTest {};

TEST_F(EditNotifications, EachChangeIsToldAndTheLimitHolds) {
  CWnd* wnd = MakeControl("EDIT", WS_BORDER, CRect(10, 10, 200, 34), 7);
  EditView edit(wnd);
  edit.LimitText(3);
  // Drops what creation and focus have already reported, so only the typing is counted.
  m_parent.notes.clear();
  TypeText("ABCD");
  EXPECT_EQ(edit.Text(), "ABC");
  // A, B and C each give an update and a change; D exceeds the limit of 3 and gives EN_MAXTEXT
  // alone, with no pair.
  EXPECT_EQ(m_parent.CodesFrom(7), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                      EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  m_parent.notes.clear();
  edit.SetWindowText("XY");
  EXPECT_EQ(m_parent.CodesFrom(7), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}))
      << "a program's change is told too";
  EXPECT_EQ(edit.Selection(), std::make_pair(0, 0));
  m_parent.notes.clear();
  m_parent.SetFocus();
  EXPECT_EQ(m_parent.CodesFrom(7), (std::vector<UINT>{EN_KILLFOCUS}));
}

// An order-entry style edit: digits type, K means thousands, everything else is refused; and a
// symbol edit that swaps the case of letters before they reach the edit.
class CQtyEdit : public CEdit {
 protected:
  // A character is refused simply by not being passed to CEdit::OnChar. K is also kept from the
  // base; the caret is first moved to the end, so the zeros are appended wherever it stood.
  void OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch >= '0' && ch <= '9') return CEdit::OnChar(ch, repeat, flags);
    if (ch == 'k' || ch == 'K') {
      SetSel(GetWindowTextLength(), GetWindowTextLength());
      ReplaceSel("000");
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQtyEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

class CSymbolEdit : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_CHAR && msg->hwnd == m_hWnd) {
      // Both tests read this saved value, not msg->wParam. Otherwise a 'b' turned into 'B' by the
      // first would be turned back by the second.
      const WPARAM ch = msg->wParam;
      if (ch >= 'a' && ch <= 'z') msg->wParam = ch - 'a' + 'A';
      if (ch >= 'A' && ch <= 'Z') msg->wParam = ch - 'A' + 'a';
    }
    return CEdit::PreTranslateMessage(msg);
  }
};

TEST_F(EditNotifications, SubclassFiltersWorkOnTheModelsTyping) {
  CDialog ticket;
  ASSERT_TRUE(ticket.Create(kTicketTemplate, &m_parent));
  CQtyEdit qty;
  CSymbolEdit price;
  // The dialog must exist before its items can be subclassed. Both wrappers stay in scope until
  // DestroyWindow has taken their windows down.
  ASSERT_TRUE(qty.SubclassDlgItem(IDC_QTY, &ticket));
  ASSERT_TRUE(price.SubclassDlgItem(IDC_PRICE, &ticket));
  ticket.ShowWindow(SW_SHOW);
  qty.SetFocus();
  TypeText("5k9x");
  CString text;
  qty.GetWindowText(text);
  // 5 gives "5", k makes it "5000", 9 lands after the zeros and x is dropped.
  EXPECT_EQ(text, "50009");
  price.SetFocus();
  TypeText("ibm.B");
  price.GetWindowText(text);
  EXPECT_EQ(text, "IBM.b");
  ticket.DestroyWindow();
}

TEST_F(EditNotifications, CopyAndPasteGoThroughTheClipboardInBothTextForms) {
  CWnd* from = MakeControl("EDIT", WS_BORDER, CRect(10, 10, 200, 34), 1, "IBM 100");
  Ctrl('A');
  Ctrl('C');
  const std::vector<unsigned char> wide = Clipboard::Data(CF_UNICODETEXT);
  const std::vector<unsigned char> narrow = Clipboard::Data(CF_TEXT);
  ASSERT_EQ(wide.size(), 16u) << "seven UTF-16 characters and a 16-bit NUL";
  // The low byte comes first, so 'I' is followed by a zero byte, and the terminator fills bytes 14
  // and 15.
  EXPECT_EQ(wide[0], 'I');
  EXPECT_EQ(wide[1], 0);
  EXPECT_EQ(wide[14], 0);
  EXPECT_EQ(narrow, (std::vector<unsigned char>{'I', 'B', 'M', ' ', '1', '0', '0', 0}));
  EXPECT_EQ(GetClipboardOwner(), from->GetSafeHwnd());

  CWnd* to = MakeControl("EDIT", WS_BORDER, CRect(10, 40, 200, 64), 2);
  Ctrl('V');
  EXPECT_EQ(EditView(to).Text(), "IBM 100");

  // Another program's multi-line text pastes as its first line into a single-line edit.
  Clipboard::SetText("AAPL\r\nMSFT");
  // Selects the earlier "IBM 100" so that the paste replaces it.
  Ctrl('A');
  Ctrl('V');
  EXPECT_EQ(EditView(to).Text(), "AAPL");

  // An oversized block from outside is refused and the clipboard keeps what it had.
  EXPECT_FALSE(Clipboard::SetExternalData(
      CF_TEXT, std::vector<unsigned char>(kMaxExternalClipboardBytes + 1, 'x')));
  EXPECT_EQ(Clipboard::Text(), "AAPL\r\nMSFT");
}

TEST_F(EditNotifications, MultiLineEditsWrapAndCountLines) {
  CWnd* wnd = MakeControl("EDIT", ES_MULTILINE | ES_WANTRETURN, CRect(10, 10, 60, 200), 3,
                          "one two three four\r\nfive");
  EditView edit(wnd);
  EXPECT_GT(edit.GetLineCount(), 2) << "the first hard line wraps in 50 pixels";
  const int last = edit.GetLineCount() - 1;
  EXPECT_EQ(edit.GetLine(last), "five");
  // The first hard line has 18 characters and its \r\n two more, so "five" starts at 20. Soft
  // wraps add no characters to the count.
  EXPECT_EQ(edit.LineIndex(last), 20);
  EXPECT_EQ(edit.LineFromChar(21), last);
}

// What observers hear of the caret: (owner, now, on).
class CaretLog : public ModelObserver {
 public:
  // Registers for the object's lifetime. A log must be made before the edit whose first caret it
  // should hear, and the destructor unregisters it so no notice reaches a dead object.
  CaretLog() { WindowManager::Get().AddObserver(this); }
  ~CaretLog() override { WindowManager::Get().RemoveObserver(this); }
  void OnCaretChanged(HWND owner, const CRect&, const CRect& now, bool on) override {
    heard.push_back({owner, now, on});
  }
  struct Notice {
    HWND owner;
    CRect now;
    bool on;
  };
  std::vector<Notice> heard;
};

class EditCaret : public ControlsTest {};

TEST_F(EditCaret, TheFocusedEditShowsABlinkingCaretThatFollowsTheText) {
  CaretLog log;
  CWnd* wnd = MakeControl("EDIT", WS_BORDER, CRect(10, 10, 200, 34), 1);
  const HWND h = wnd->GetSafeHwnd();
  EditView edit(wnd);
  CaretState caret = GetCaretState();
  ASSERT_EQ(caret.owner, h);
  EXPECT_TRUE(caret.on);
  EXPECT_EQ(caret.rect.Width(), 1);
  const int lineHeight = caret.rect.Height();
  EXPECT_GT(lineHeight, 8);
  // The caret's place before index 0, compared again after Home.
  const int left = caret.rect.left;
  TypeText("IBM");
  caret = GetCaretState();
  // Index 3 is one past the last character, and its position is the end of the text.
  EXPECT_EQ(caret.rect.left, static_cast<int>(edit.PosFromChar(3).x));
  EXPECT_GT(caret.rect.left, left);
  PressKey(VK_HOME);
  EXPECT_EQ(GetCaretState().rect.left, left);
  // It blinks on the loop's clock and comes back on at once when it moves.
  Advance(GetCaretBlinkTime());
  EXPECT_FALSE(GetCaretState().on);
  Advance(GetCaretBlinkTime());
  EXPECT_TRUE(GetCaretState().on);
  // Takes the caret into its off phase, so that being on after End is due to the key and not to
  // the clock.
  Advance(GetCaretBlinkTime());
  PressKey(VK_END);
  EXPECT_TRUE(GetCaretState().on);
  // Hidden twice, it needs two shows; the focus going takes it away.
  wnd->HideCaret();
  wnd->HideCaret();
  wnd->ShowCaret();
  // Two hides and one show leave one hide outstanding; the second show clears it and the caret is
  // on at once.
  EXPECT_FALSE(GetCaretState().shown);
  wnd->ShowCaret();
  EXPECT_TRUE(GetCaretState().on);
  CWnd* other = MakeControl("EDIT", WS_BORDER, CRect(10, 40, 200, 64), 2);
  EXPECT_EQ(GetCaretState().owner, other->GetSafeHwnd());
  ASSERT_FALSE(log.heard.empty());
  // An empty rectangle under the first edit's handle is the notice that its caret went away.
  const auto gone = std::find_if(log.heard.begin(), log.heard.end(), [&](const auto& n) {
    return n.owner == h && n.now.IsRectEmpty();
  });
  EXPECT_NE(gone, log.heard.end()) << "the first edit's caret was told gone";
  other->DestroyWindow();
  EXPECT_EQ(GetCaretState().owner, nullptr);
}

TEST_F(EditCaret, ARightAlignedEditPutsCaretAndClicksWhereItsTextIs) {
  CWnd* wnd = MakeControl("EDIT", WS_BORDER | ES_RIGHT, CRect(10, 10, 200, 34), 1, "142.50");
  EditView edit(wnd);
  const CRect client = WindowManager::Get().GetClientRect(wnd->GetSafeHwnd());
  PressKey(VK_END);
  EXPECT_GT(GetCaretState().rect.left, client.right - 8) << "the text ends at the right edge";
  // A click just left of the text's end lands before its last character.
  const CPoint last = edit.PosFromChar(5);
  // Index 5 is the final 0 of "142.50". One pixel inside its left edge is nearest to the boundary
  // before it, so selection and caret both land at 5, which shows that clicks are measured from
  // the same right-aligned origin as the text.
  Click(wnd, CPoint(last.x + 1, client.Height() / 2));
  EXPECT_EQ(edit.Selection(), (std::pair<int, int>{5, 5}));
  EXPECT_EQ(GetCaretState().rect.left, static_cast<int>(last.x));
}

}  // namespace
