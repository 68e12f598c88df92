/*
 * Checks the text form in which dragged symbols travel, and a set of small helpers for comma
 * lists, symbol spelling, keys and packed points. The drag tests fill or decode the three lists of
 * a CDragAndDropInfo and compare them with the text written from them. The helpers are mostly
 * plain calls; the test of keys and points alone needs a screen, and it resets the global key
 * state before and after its key checks.
 */
#include <gtest/gtest.h>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GuiHelpers.h"
#include "guilib/TextLists.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

std::vector<CString> Entries(const CStringList& list) { return {list.begin(), list.end()}; }

TEST(DragText, ReadsAndWritesRowsOfSymbols) {
  CDragAndDropInfo info;
  // A field is a number, "=", a value and "~", and the number picks the list. Rows are matched by
  // position: the first second text belongs to the first symbol, so it is written right after it.
  EXPECT_TRUE(info.DecodeFixString("1=IBM~2=IBM~1=MSFT~"));
  EXPECT_EQ(Entries(info.Symbols), (std::vector<CString>{"IBM", "MSFT"}));
  EXPECT_EQ(Entries(info.SecondTexts), (std::vector<CString>{"IBM"}));
  EXPECT_EQ(info.IncodeFixString(), "1=IBM~2=IBM~1=MSFT~");

  EXPECT_TRUE(info.DecodeFixString("3=x~9=skipped~1=GE~")) << "appends to what is there";
  EXPECT_EQ(Entries(info.Symbols), (std::vector<CString>{"IBM", "MSFT", "GE"}));
  EXPECT_EQ(Entries(info.ThirdTexts), (std::vector<CString>{"x"}));

  info.Clear();
  EXPECT_FALSE(info.DecodeFixString("1=IBM~2=~")) << "an empty value is malformed";
  // Fields read before the fault stay in the lists, though the call returns false.
  EXPECT_EQ(Entries(info.Symbols), (std::vector<CString>{"IBM"}));
  EXPECT_FALSE(info.DecodeFixString("1234567=x~"));
  info.Clear();
  EXPECT_TRUE(info.DecodeFixString(""));
  EXPECT_TRUE(info.Symbols.IsEmpty());

  // Second and third texts beyond the symbols are not written.
  info.Symbols.AddTail("A");
  info.SecondTexts.AddTail("A.1");
  // There is no second symbol for "B.1" to follow, so it is left out.
  info.SecondTexts.AddTail("B.1");
  info.ThirdTexts.AddTail("t");
  EXPECT_EQ(info.IncodeFixString(), "1=A~2=A.1~3=t~");
}

TEST(DragText, NeverEndsInACutField) {
  CDragAndDropInfo info;
  // A row such as "1=SYM000~2=SYM000.X~" takes 9 + 11 = 20 characters, so all 200 would need 4000.
  for (int i = 0; i < 200; ++i) {
    CString symbol;
    symbol.Format("SYM%03d", i);
    info.Symbols.AddTail(symbol);
    info.SecondTexts.AddTail(symbol + ".X");
  }
  const CString text = info.IncodeFixString();
  EXPECT_LE(text.GetLength(), CDragAndDropInfo::kMaxText);
  EXPECT_EQ(text.Right(1), "~");
  CDragAndDropInfo back;
  EXPECT_TRUE(back.DecodeFixString(text));
  ASSERT_GT(back.Symbols.GetCount(), 40);
  // Every value read back is whole.
  auto pos = back.SecondTexts.GetHeadPosition();
  for (const CString& symbol : back.Symbols) {
    // The text may end between a symbol and its second text, so the last symbol can be without
    // one. This is also why the counts below may differ by 1.
    if (!pos) break;
    EXPECT_EQ(back.SecondTexts.GetNext(pos), symbol + ".X");
  }
  EXPECT_LE(back.Symbols.GetCount() - back.SecondTexts.GetCount(), 1);
}

TEST(TextArrays, PiecesBetweenCommasOnceEach) {
  std::vector<CString> array;
  // Empty pieces are skipped and the second A is dropped.
  StringToArray(",A,,B,A,", array);
  EXPECT_EQ(array, (std::vector<CString>{"A", "B"}));
  EXPECT_EQ(ArrayToString({"A", "", "B"}), "A,B");
  EXPECT_TRUE(StringInArray("B", array));
  EXPECT_FALSE(StringInArray("b", array));
}

TEST(SymbolChecks, ListedSymbolsAndPrintableTexts) {
  // Taken together, the cases accept capital letters, also with a one-letter part after a dot or
  // slash or with a final small p or w. Digits, other small letters, a currency pair and the empty
  // text are refused.
  const struct {
    const char* symbol;
    bool listed;
  } symbols[] = {{"IBM", true},   {"BRK.A", true}, {"ABCp", true}, {"GE", true},
                 {"MSFT", false}, {"AB1", false},  {"ge", false},  {"EUR/USD", false},
                 {"", false},     {"A/B", true},   {"XYZw", true}, {"XYZq", false}};
  for (const auto& c : symbols) EXPECT_EQ(IsSymListedGui(c.symbol), c.listed) << c.symbol;

  CString text = "a\r\nb\tc\rd\ne";
  ReplaceNonPrintables(text);
  // The pair \r\n and the tab each became one space, while a lone \r or \n stays.
  EXPECT_EQ(text, "a b c\rd\ne");
}

TEST(KeysAndPoints, TransmitKeysLockKeysAndScreenPoints) {
  HeadlessScreen screen(std::make_shared<ResourceCatalog>());
  ResetInputState();
  MSG keypadEnter{};
  keypadEnter.message = WM_KEYDOWN;
  keypadEnter.wParam = VK_RETURN;
  // Bit 24 marks an extended key. Both Enter keys send VK_RETURN, and this bit is all that tells
  // the keypad's from the main one.
  keypadEnter.lParam = 1 << 24;
  MSG mainEnter = keypadEnter;
  mainEnter.lParam = 0;
  EXPECT_TRUE(IsTransmitKey(&keypadEnter));
  EXPECT_FALSE(IsTransmitKey(&mainEnter));
  EXPECT_FALSE(IsAltTransmitKey(&mainEnter));
  ::SetKeyState(VK_CONTROL, true, false);
  EXPECT_TRUE(IsKeyDown(VK_CONTROL));
  EXPECT_TRUE(IsAltTransmitKey(&mainEnter));
  ::SetKeyState(VK_CONTROL, false, false);

  SetKeyState(VK_NUMLOCK, true);
  // The low bit of GetKeyState is the toggle; whether the key is held down is a separate bit,
  // which IsKeyDown reports.
  EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1) << "pressed and released: toggled on";
  EXPECT_FALSE(IsKeyDown(VK_NUMLOCK));
  SetKeyState(VK_NUMLOCK, true);
  EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1) << "already on: not pressed again";
  SetKeyState(VK_NUMLOCK, false);
  EXPECT_EQ(GetKeyState(VK_NUMLOCK), 0);
  ResetInputState();

  EXPECT_EQ(GetSkinColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(IsVistaOrLater() && IsXPOrLater() && Is2000OrLater());

  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "Top", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 50, 400, 300),
                           nullptr, 0));
  CPoint origin(0, 0);
  top.ClientToScreen(&origin);
  // x is in the low word and y in the high word. The cast to unsigned short keeps the sign bits of
  // -5 inside its word, and the reader has to widen it as signed again: -5, not 65531.
  const LPARAM packed =
      static_cast<LPARAM>((static_cast<unsigned>(static_cast<unsigned short>(-5)) << 16) | 20u);
  EXPECT_EQ(MakeScreenPoint(top.m_hWnd, packed), CPoint(origin.x + 20, origin.y - 5));
  // The rectangle reaches 3 pixels to each side of the point: 20 gives 17 to 23, and -5 gives -8
  // to -2.
  EXPECT_EQ(MakeScreenRect(top.m_hWnd, packed),
            CRect(origin.x + 17, origin.y - 8, origin.x + 23, origin.y - 2));
}

}  // namespace
