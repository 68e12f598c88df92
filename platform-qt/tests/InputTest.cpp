// The user's input through Qt reaching the model: keys with their characters, clicks on
// controls and dropped lists, dialog keys, and the caption of a frame.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "platform-qt/KeyMap.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr const char* kInputPack = R"(
dialog 900 size 300 200 caption "Order" style WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME
  control 1001 EDIT 10 10 100 22 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_NUMBER|ES_AUTOHSCROLL
  control 1002 COMBOBOX 10 40 100 120 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWNLIST|WS_VSCROLL
  control 1003 SysListView32 10 70 200 80 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|LVS_REPORT
  control 1004 BUTTON 220 10 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Send"
  control 1 BUTTON 130 165 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON text "OK"
  control 2 BUTTON 210 165 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Cancel"
  control 1005 EDIT 10 165 50 22 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_UPPERCASE|ES_AUTOHSCROLL
  control 1006 EDIT 65 165 50 22 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL
end
)";

// A dialog that keeps the commands and notifications it hears.
class CRecordingDialog : public CDialog {
 public:
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code)
  std::vector<std::pair<UINT, UINT>> notices;   // (id, code)
  int columnClicked = -1;
  bool okPressed = false;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    notices.emplace_back(static_cast<UINT>(hdr->idFrom), hdr->code);
    if (hdr->code == LVN_COLUMNCLICK)
      columnClicked = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
    return CDialog::OnNotify(wParam, lParam, result);
  }
  void OnOK() override { okPressed = true; }
};

class QtInput : public PresenterTest {
 protected:
  QtInput() : PresenterTest(PackFromText(kInputPack)) {
    EXPECT_TRUE(m_dialog.Create(900));
    m_dialog.ShowWindow(SW_SHOW);
    m_hwnd = m_dialog.GetSafeHwnd();
    Show();
    m_widget = Widget(m_hwnd);
  }
  ~QtInput() override {
    if (IsWindow(m_hwnd)) m_dialog.DestroyWindow();
  }

  HWND Item(int id) { return ::GetDlgItem(m_hwnd, id); }
  // The middle of a control, as a point of the dialog's Qt window.
  QPoint Middle(HWND control) {
    const CRect r = WindowManager::Get().GetWindowRect(control);
    return Local(m_hwnd, r.CenterPoint());
  }
  void Click(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    Show();
  }
  CString Text(HWND h) {
    CString text;
    CWnd::FromHandle(h)->GetWindowText(text);
    return text;
  }

  CRecordingDialog m_dialog;
  HWND m_hwnd = nullptr;
  QWidget* m_widget = nullptr;
};

TEST_F(QtInput, TypingReachesTheEditThroughItsCharacterFilter) {
  ASSERT_NE(m_widget, nullptr);
  ASSERT_EQ(WindowManager::Get().GetFocus(), Item(1001));
  QTest::keyClicks(m_widget, "12a3.4");
  Show();
  EXPECT_EQ(Text(Item(1001)), "1234");
  // Editing keys come as keys: Backspace removes the last digit, Home and Delete the first.
  QTest::keyClick(m_widget, Qt::Key_Backspace);
  QTest::keyClick(m_widget, Qt::Key_Home);
  QTest::keyClick(m_widget, Qt::Key_Delete);
  Show();
  EXPECT_EQ(Text(Item(1001)), "23");
}

TEST_F(QtInput, ADroppedComboListIsShownAndPicksTheClickedItem) {
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(Item(1002)));
  ASSERT_NE(combo, nullptr);
  for (const char* s : {"NYSE", "NASDAQ", "ARCA", "BATS"}) combo->AddString(s);
  Show();
  Click(m_widget, Middle(Item(1002)));
  ASSERT_TRUE(combo->GetDroppedState());
  // The list is a window of its own on screen, over the dialog.
  HWND list = nullptr;
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    if (h != m_hwnd && IsWindowVisible(h)) list = h;
  }
  ASSERT_NE(list, nullptr);
  QWidget* listWidget = Widget(list);
  ASSERT_NE(listWidget, nullptr);
  EXPECT_TRUE(listWidget->isVisible());
  EXPECT_TRUE(
      Shot(list).save(QString::fromStdString((ShotFolder() / "dropped-list.png").string())));
  EXPECT_TRUE(
      Shot(m_hwnd).save(QString::fromStdString((ShotFolder() / "order-dialog.png").string())));
  // The third item's row, in the list's client area.
  const int rowHeight = combo->GetItemHeight(0);
  ASSERT_GT(rowHeight, 0);
  const CPoint origin = WindowManager::Get().ClientOrigin(list);
  const CPoint screen(origin.x + 20, origin.y + 2 * rowHeight + rowHeight / 2);
  QTest::mouseMove(listWidget, Local(list, screen));
  Click(listWidget, Local(list, screen));
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(Text(Item(1002)), "ARCA");
  EXPECT_NE(std::find(m_dialog.commands.begin(), m_dialog.commands.end(),
                      std::make_pair(1002u, static_cast<UINT>(CBN_SELCHANGE))),
            m_dialog.commands.end());
  EXPECT_EQ(Widget(list), nullptr);  // the list went with its window's hiding
}

TEST_F(QtInput, AnOpenListTakesTypedLettersAndTabTakesTheItemAndMovesOn) {
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(Item(1002)));
  ASSERT_NE(combo, nullptr);
  for (const char* s : {"NYSE", "NASDAQ", "ARCA", "BATS"}) combo->AddString(s);
  Show();
  Click(m_widget, Middle(Item(1002)));
  ASSERT_TRUE(combo->GetDroppedState());
  HWND list = nullptr;
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    if (h != m_hwnd && IsWindowVisible(h)) list = h;
  }
  ASSERT_NE(list, nullptr);
  // The desktop may give the keys to the list's own window or leave them with the dialog's.
  for (QWidget* target : {Widget(list), m_widget}) {
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, "n");
    Show();
    EXPECT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(Text(Item(1002)), "NYSE");
    QTest::keyClicks(target, "n");
    Show();
    EXPECT_EQ(Text(Item(1002)), "NASDAQ") << "the same letter again goes on to the next item";
    QTest::keyClicks(target, "b");
    Show();
    EXPECT_EQ(Text(Item(1002)), "BATS");
    QTest::keyClicks(target, "a");
    Show();
  }
  QTest::keyClick(Widget(list), Qt::Key_Tab);
  Show();
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(Text(Item(1002)), "ARCA");
  EXPECT_EQ(WindowManager::Get().GetFocus(), Item(1003)) << "Tab took the item and moved on";
}

TEST_F(QtInput, ButtonAndColumnClicksNotifyTheDialog) {
  auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(Item(1003)));
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, "Symbol", LVCFMT_LEFT, 80);
  list->InsertColumn(1, "Price", LVCFMT_RIGHT, 80);
  Show();
  Click(m_widget, Middle(Item(1004)));
  EXPECT_NE(std::find(m_dialog.commands.begin(), m_dialog.commands.end(),
                      std::make_pair(1004u, static_cast<UINT>(BN_CLICKED))),
            m_dialog.commands.end());
  // The second column's heading: the list's top edge, 80 pixels and a bit in.
  HWND header = reinterpret_cast<HWND>(::SendMessage(Item(1003), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  CRect second;
  ::SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const CPoint origin = WindowManager::Get().ClientOrigin(header);
  Click(m_widget, Local(m_hwnd, CPoint(origin.x + second.CenterPoint().x,
                                       origin.y + second.CenterPoint().y)));
  EXPECT_EQ(m_dialog.columnClicked, 1);
}

TEST_F(QtInput, TabMovesThroughTheDialogAndEnterPressesTheDefaultButton) {
  ASSERT_EQ(WindowManager::Get().GetFocus(), Item(1001));
  QTest::keyClick(m_widget, Qt::Key_Tab);
  Show();
  EXPECT_EQ(WindowManager::Get().GetFocus(), Item(1002));
  QTest::keyClick(m_widget, Qt::Key_Backtab, Qt::ShiftModifier);
  Show();
  EXPECT_EQ(WindowManager::Get().GetFocus(), Item(1001));
  QTest::keyClick(m_widget, Qt::Key_Return);
  Show();
  EXPECT_TRUE(m_dialog.okPressed);
}

TEST_F(QtInput, TheScreenHandsClickTypeReplaceAndPressKeys) {
  namespace si = screen_input;
  ASSERT_TRUE(si::ClickControl(*m_presenter, Item(1004)));
  EXPECT_NE(std::find(m_dialog.commands.begin(), m_dialog.commands.end(),
                      std::make_pair(1004u, static_cast<UINT>(BN_CLICKED))),
            m_dialog.commands.end());
  ASSERT_TRUE(si::TypeInto(*m_presenter, Item(1001), "12a3"));
  EXPECT_EQ(Text(Item(1001)), "123");
  ASSERT_TRUE(si::ReplaceText(*m_presenter, Item(1001), "77"));
  EXPECT_EQ(Text(Item(1001)), "77");
  // A field that can't take the keyboard is reported, not typed into.
  ::EnableWindow(Item(1001), FALSE);
  EXPECT_FALSE(si::TypeInto(*m_presenter, Item(1001), "5"));
  EXPECT_EQ(Text(Item(1001)), "77");
  ASSERT_TRUE(si::PressKey(*m_presenter, m_hwnd, Qt::Key_Return));
  EXPECT_TRUE(m_dialog.okPressed);
}

TEST_F(QtInput, CapitalsTypedThroughTheScreenStayCapitals) {
  namespace si = screen_input;
  for (const int id : {1005, 1006}) {  // an upper-case edit and a plain one
    ASSERT_TRUE(si::TypeInto(*m_presenter, Item(id), "XY")) << id;
    // Then one more with Shift held down, as the desktop reports it: the letter's own events
    // carry Shift and its capital, and Shift's release still reports Shift down.
    QWidget* widget = si::WidgetFor(*m_presenter, Item(id));
    ASSERT_NE(widget, nullptr);
    const auto send = [widget](QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                               const QString& text) {
      QKeyEvent event(type, key, mods, text);
      QApplication::sendEvent(widget, &event);
    };
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, {});
    send(QEvent::KeyPress, Qt::Key_Z, Qt::ShiftModifier, "Z");
    send(QEvent::KeyRelease, Qt::Key_Z, Qt::ShiftModifier, "Z");
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, {});
    si::Settle(*m_presenter);
    EXPECT_EQ(Text(Item(id)), "XYZ") << id;
  }
}

TEST_F(QtInput, CtrlAOrATripleClickSelectsTheTextThatTypingThenReplaces) {
  namespace si = screen_input;
  const HWND edit = Item(1006);
  CWnd::FromHandle(edit)->SetWindowText("1000");
  // A click leaves the caret where it lands; Ctrl+A then takes the whole text.
  ASSERT_TRUE(si::ClickControl(*m_presenter, edit));
  ASSERT_TRUE(si::PressKey(*m_presenter, edit, Qt::Key_A, Qt::ControlModifier));
  QTest::keyClicks(Widget(m_hwnd), "100");
  Show();
  EXPECT_EQ(Text(edit), "100");
  // Three clicks on one spot in quick succession, a while after the click before.
  CWnd::FromHandle(edit)->SetWindowText("372.23");
  m_screen->Advance(GetDoubleClickTime() + 1);
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(m_widget, Qt::LeftButton, Qt::NoModifier, Middle(edit));
  }
  Show();
  QTest::keyClicks(m_widget, "37");
  Show();
  EXPECT_EQ(Text(edit), "37");
}

// A frame that keeps the commands its menu sends.
class CCommandFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
};

using MenuByClick = PresenterTest;

TEST_F(MenuByClick, ACommandIsChosenThroughItsBarItem) {
  constexpr UINT kBuy = 40001, kSell = 40002, kLocked = 40003;
  auto* frame = new CCommandFrame;
  frame->m_bAutoMenuEnable = FALSE;  // no handlers: the items keep the states they are given
  ASSERT_TRUE(frame->Create(nullptr, "Orders", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
  CMenu bar, file, orders;
  ASSERT_TRUE(bar.CreateMenu() && file.CreatePopupMenu() && orders.CreatePopupMenu());
  file.AppendMenu(MF_STRING, 40010, "Open");
  orders.AppendMenu(MF_STRING, kBuy, "Buy");
  orders.AppendMenu(MF_STRING, kSell, "Sell");
  orders.AppendMenu(MF_STRING | MF_GRAYED, kLocked, "Locked");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(orders.Detach()), "&Orders");
  frame->SetMenu(&bar);
  bar.Detach();
  frame->ShowWindow(SW_SHOW);
  const HWND h = frame->GetSafeHwnd();
  ScriptedDialogService& dialogs = m_screen->Dialogs();
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, dialogs, h, kSell));
  ASSERT_EQ(dialogs.Popups().size(), 1u) << "the click on the bar item opened its popup";
  EXPECT_EQ(dialogs.Popups()[0].chosen, kSell);
  EXPECT_EQ(frame->commands, std::vector<UINT>{kSell});
  // A greyed command can't be chosen, and a command no popup holds is reported.
  EXPECT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, dialogs, h, kLocked));
  EXPECT_EQ(dialogs.Failures().size(), 1u);
  EXPECT_EQ(frame->commands, std::vector<UINT>{kSell});
  EXPECT_FALSE(screen_input::ChooseMenuCommand(*m_presenter, dialogs, h, 49999));
  dialogs.Reset();
  frame->DestroyWindow();
}

using FrameByCaption = PresenterTest;

TEST_F(FrameByCaption, ItMovesByItsCaptionAndClosesByItsButton) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Quotes", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
  frame->ShowWindow(SW_SHOW);
  const HWND h = frame->GetSafeHwnd();
  QWidget* w = Widget(h);
  ASSERT_NE(w, nullptr);
  const CRect before = WindowManager::Get().GetWindowRect(h);
  const CRect insets = WindowManager::Get().NonClientInsets(h);
  const QPoint caption(150, insets.left + GetSystemMetrics(SM_CYCAPTION) / 2);
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, caption);
  QTest::mouseMove(w, caption + QPoint(30, 20));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, caption + QPoint(30, 20));
  Show();
  CRect moved = before;
  moved.OffsetRect(30, 20);
  EXPECT_EQ(WindowManager::Get().GetWindowRect(h), moved);
  EXPECT_EQ(w->geometry(), QRect(moved.left, moved.top, moved.Width(), moved.Height()));
  // The close box at the caption's right end.
  const QPoint close(moved.Width() - insets.right - GetSystemMetrics(SM_CXSIZE) / 2, caption.y());
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, close);
  Show();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(Widget(h), nullptr);
}

// A palette that notes each time it is made the active window.
class CActivationCountingWnd : public CWnd {
 public:
  int activations = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) ++activations;
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

using PaletteOnScreen = PresenterTest;

// A palette a click on its frame shows without activating is not activated by its coming on
// screen: a palette that hides when it loses the activation would otherwise be gone before the
// click on its button lands. A click on it is the user's, and activates it.
TEST_F(PaletteOnScreen, AWindowShownWithoutActivatingIsActivatedOnlyByAClick) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Monitor", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
  frame->ShowWindow(SW_SHOW);
  const HWND h = frame->GetSafeHwnd();
  Show();
  ASSERT_EQ(WindowManager::Get().GetActive(), h);
  CActivationCountingWnd palette;
  ASSERT_TRUE(palette.CreateEx(0, nullptr, "Actions", WS_POPUP | WS_CAPTION,
                               CRect(150, 150, 300, 220), frame, 0));
  // The frame clicked, the palette shown beside it.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, h, CPoint(400, 350)));
  palette.ShowWindow(SW_SHOWNOACTIVATE);
  Show();
  ASSERT_NE(Widget(palette.GetSafeHwnd()), nullptr);
  QTest::qWait(20);
  Show();
  EXPECT_EQ(palette.activations, 0);
  EXPECT_EQ(WindowManager::Get().GetActive(), h);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, palette.GetSafeHwnd(),
                                    screen_input::MiddleOf(palette.GetSafeHwnd())));
  EXPECT_EQ(WindowManager::Get().GetActive(), palette.GetSafeHwnd());
  palette.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace

// The virtual keys Qt's keys become, on the main block and the keypad; shifted digits keep
// their digit's key.
TEST(QtKeyMap, KeysBecomeTheModelsVirtualKeys) {
  struct Case {
    int qtKey;
    bool keypad;
    UINT vk;
  };
  const Case cases[] = {
      {Qt::Key_Q, false, 'Q'},
      {Qt::Key_7, false, '7'},
      {Qt::Key_7, true, VK_NUMPAD0 + 7},
      {Qt::Key_F12, false, VK_F12},
      {Qt::Key_Escape, false, VK_ESCAPE},
      {Qt::Key_Backtab, false, VK_TAB},
      {Qt::Key_Enter, true, VK_RETURN},
      {Qt::Key_PageDown, false, VK_NEXT},
      {Qt::Key_Asterisk, true, VK_MULTIPLY},
      {Qt::Key_Asterisk, false, '8'},
      {Qt::Key_Comma, true, 0x6C},
      {Qt::Key_Comma, false, 0xBC},
      {Qt::Key_Exclam, false, '1'},
      {Qt::Key_AsciiTilde, false, 0xC0},
      {Qt::Key_VolumeUp, false, 0},
  };
  for (const Case& c : cases) {
    const Qt::KeyboardModifiers modifiers = c.keypad ? Qt::KeypadModifier : Qt::NoModifier;
    EXPECT_EQ(MapQtKey(c.qtKey, modifiers, 0).vk, c.vk)
        << "Qt key " << c.qtKey << " keypad " << c.keypad;
  }
}
