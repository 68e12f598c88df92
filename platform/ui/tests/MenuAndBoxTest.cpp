/*
 * Exercises menus, scripted popups, message boxes and the frame's non-client area, with a freshly
 * opened frame window for every test. A test queues the answer first, with ChoosePopupCommand or
 * ExpectMessageBox, then triggers the popup or box, and afterwards reads what m_dialogs noted in
 * Popups, Boxes and Failures. Input goes in as direct calls, window messages or PressKey; results
 * are read from the journal, the layout, the painted screen or the frame's own state. A command
 * chosen from a tracked popup is posted, so it takes effect only after Pump.
 */
#include <gtest/gtest.h>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/NonClient.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/tests/TestWindows.h"
#include "platform/ui/tests/UiTest.h"

namespace {

class MenusAndBoxes : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Cleared before the frame opens, so a later Has() can only be answered by something this test
    // caused.
    TheJournal().Clear();
    m_app = std::make_unique<CTestApp>();
    m_frame = m_app->Open(kMainTemplate);
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the bodies use
    // m_frame without checking it.
    ASSERT_NE(m_frame, nullptr);
  }
  void TearDown() override {
    // This is not the mirror of SetUp: the base teardown runs while the application object still
    // exists, and only then is that object released.
    UiTest::TearDown();
    m_app.reset();
  }
  std::unique_ptr<CTestApp> m_app;
  CTestFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(MenusAndBoxes, MenusAreEditedByIdAndByPosition) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kMainTemplate));
  CMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  // With MF_BYCOMMAND the first argument names the item to insert before. The new item therefore
  // takes the exit item's position 3 and pushes exit to 4.
  EXPECT_TRUE(file->InsertMenu(ID_APP_EXIT, MF_BYCOMMAND | MF_STRING, ID_VIEW_ONLY, "Buy @ %s"));
  EXPECT_EQ(file->GetMenuItemID(3), ID_VIEW_ONLY) << "inserted before the item";
  // Called on the bar although the item sits in the File popup: a search by command id goes down
  // into submenus, which a search by position does not.
  EXPECT_TRUE(menu.ModifyMenu(ID_VIEW_ONLY, MF_BYCOMMAND | MF_STRING, ID_VIEW_ONLY, "Buy @ 12.50"));
  CString text;
  menu.GetMenuString(ID_VIEW_ONLY, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "Buy @ 12.50");
  // The return value is the state before the call, so a successful check of an unchecked item
  // yields MF_UNCHECKED. The new state has to be read separately.
  EXPECT_EQ(menu.CheckMenuItem(32923, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_TRUE(menu.GetMenuState(32923, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(menu.EnableMenuItem(99999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1))
      << "missing item";

  // Removing the sixth top-level menu of an administrator's menu, here the second.
  HMENU window = ::GetSubMenu(menu, 1);
  // The popup's handle had to be fetched first, because after the removal position 1 no longer
  // leads to it. The bar drops from two items to one, and appending the detached popup puts it
  // back at position 1 for DeleteMenu.
  EXPECT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION));
  EXPECT_EQ(menu.GetMenuItemCount(), 1);
  EXPECT_TRUE(IsMenu(window)) << "RemoveMenu keeps the submenu";
  EXPECT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window"));
  EXPECT_TRUE(menu.DeleteMenu(1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(window)) << "DeleteMenu destroys it";
  EXPECT_EQ(CMenu().LoadMenu(4242), FALSE) << "a menu the pack lacks";
}

TEST_F(MenusAndBoxes, PopupChoiceIsRoutedThroughTheOwnersCommandsAndDisabledChoicesFail) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, ID_VIEW_ONLY, "Buy");
  popup.AppendMenu(MF_STRING, ID_DISABLED_BY_VIEW, "Locked");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, 61536, "Close");

  m_dialogs.ChoosePopupCommand(ID_VIEW_ONLY);
  // Without TPM_RETURNCMD the result only says that tracking succeeded, and the choice travels to
  // the owner frame as a message.
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, m_frame));
  // The item was appended enabled, so the gray state can only come from the owner's command update
  // during tracking.
  EXPECT_TRUE(popup.GetMenuState(ID_DISABLED_BY_VIEW, MF_BYCOMMAND) & MF_GRAYED)
      << "updated before showing";
  EXPECT_FALSE(TheJournal().Has("view command")) << "the choice is posted";
  Pump();
  EXPECT_TRUE(TheJournal().Has("view command"));

  m_dialogs.ChoosePopupCommand(ID_DISABLED_BY_VIEW);
  // With TPM_RETURNCMD the result would be the chosen id. A disabled choice gives 0 and leaves a
  // failure that names the id.
  EXPECT_FALSE(popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, m_frame));
  ASSERT_EQ(m_dialogs.Failures().size(), 1u);
  EXPECT_EQ(m_dialogs.Failures()[0], "popup menu command 33006 is disabled");

  EXPECT_FALSE(popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, m_frame)) << "unscripted: dismissed";
  // Each of the three calls is recorded, the refused and the dismissed one included.
  EXPECT_EQ(m_dialogs.Popups().size(), 3u);
}

TEST_F(MenusAndBoxes, BoxesAreRecordedAnsweredAndRememberedWhenAsked) {
  // The text given here is a fragment to be found in the box's message, not the whole message.
  m_dialogs.ExpectMessageBox(IDNO, "far away");
  EXPECT_EQ(XMessageBox(m_frame->GetSafeHwnd(), "The price is far away from the market. Send?",
                        "Order", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr),
            static_cast<int>(IDNO));

  XMSGBOXPARAMS remember;
  // The key is what ties the two calls below together: the answer given under it the first time
  // serves the second.
  remember.rememberKey = "CancelAll";
  m_dialogs.ExpectMessageBox(IDYES, "", true);
  EXPECT_EQ(XMessageBox(nullptr, "Cancel all orders?", "Rudorar", MB_YESNO, &remember),
            static_cast<int>(IDYES));
  EXPECT_EQ(XMessageBox(nullptr, "Cancel all orders?", "Rudorar", MB_YESNO, &remember),
            static_cast<int>(IDYES))
      << "answered from memory without asking";
  // Three calls have been made but only two boxes were shown: the order question and the first
  // cancel question.
  EXPECT_EQ(m_dialogs.Boxes().size(), 2u);

  // No script: the default button, and the test hears of it.
  EXPECT_EQ(XMessageBox(nullptr, "Delete the alert?", "", MB_YESNO | MB_DEFBUTTON2, nullptr),
            static_cast<int>(IDNO));
  EXPECT_EQ(AppMessageBox("Connection lost"), static_cast<int>(IDOK));
  // One failure for each of the two unscripted boxes above. Both still returned their default
  // button, so the code under test could carry on.
  ASSERT_EQ(m_dialogs.Failures().size(), 2u);
  // AppMessageBox was given only a text, so style, caption and owner here are what it fills in by
  // itself.
  EXPECT_EQ(m_dialogs.Boxes().back().style, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(m_dialogs.Boxes().back().caption, "Rudorar");
  EXPECT_EQ(m_dialogs.Boxes().back().owner, m_frame->GetSafeHwnd());

  // A script whose text does not match is reported with both texts, the shown one first.
  m_dialogs.ExpectMessageBox(IDOK, "resource");
  XMessageBox(nullptr, "Connection lost", "", MB_OK, nullptr);
  EXPECT_EQ(m_dialogs.Failures().back(),
            "message box \"Connection lost\" was not the expected \"resource\"");
}

TEST_F(MenusAndBoxes, TheMenuBarSaysWhereItsItemsArePainted) {
  const MenuBarLayout layout = GetMenuBarLayout(m_frame->GetSafeHwnd());
  ASSERT_EQ(layout.items.size(), 2u);
  // The screen is searched for drawn text below, so pending painting has to be done first.
  WindowManager::Get().PaintPending();
  const auto frame = WindowManager::Get().FrameScreen(m_frame->GetSafeHwnd());
  for (const char* label : {"File", "Window"}) {
    const std::optional<TextHit> text = frame->FindText(label);
    ASSERT_TRUE(text) << label;
    // The label's first letter picks the item: F is item 0, and Window falls through to item 1.
    const CRect& item = layout.items[label[0] == 'F' ? 0 : 1];
    CRect inside;
    // The intersection equals the text's rectangle only when the text lies wholly inside the item.
    // This needs both rectangles in the same coordinates.
    inside.IntersectRect(text->rect, item);
    EXPECT_EQ(inside, text->rect) << label << " lies in its item";
    EXPECT_TRUE(layout.bar.PtInRect(item.TopLeft()));
  }
  // Right edges are exclusive, so equal values mean neither a gap nor an overlap.
  EXPECT_EQ(layout.items[0].right, layout.items[1].left) << "items follow each other";
  EXPECT_TRUE(GetMenuBarLayout(nullptr).items.empty());
}

TEST_F(MenusAndBoxes, TheFrameSaysWhichOfItsPartsIsWhere) {
  const HWND h = m_frame->GetSafeHwnd();
  WindowManager& wm = WindowManager::Get();
  const CRect window = wm.GetWindowRect(h);
  const int w = window.Width(), ht = window.Height();
  const CRect icon = SystemMenuBox(h);
  ASSERT_FALSE(icon.IsRectEmpty()) << "the frame has its template's icon";
  const CRect item = GetMenuBarLayout(h).items[1];
  // Edge points sit a pixel or two inside the border, at half the width or height to stay clear of
  // the corners.
  struct Case {
    CPoint at;  // window coordinates
    int hit;
  };
  const Case cases[] = {
      {{w / 2, 1}, HTTOP},
      {{w / 2, ht - 2}, HTBOTTOM},
      {{1, ht / 2}, HTLEFT},
      {{w - 2, ht / 2}, HTRIGHT},
      {{1, 1}, HTTOPLEFT},
      {{12, 1}, HTTOPLEFT},  // corners reach along the edges
      {{w - 2, 12}, HTTOPRIGHT},
      {{1, ht - 2}, HTBOTTOMLEFT},
      {{w - 2, ht - 2}, HTBOTTOMRIGHT},
      {icon.CenterPoint(), HTSYSMENU},
      {item.CenterPoint(), HTMENU},
      {{w / 2, icon.CenterPoint().y}, HTCAPTION},
      {{w / 2, ht / 2}, HTCLIENT},
  };
  // The cases are relative to the window, but WM_NCHITTEST carries screen coordinates, so the
  // window's origin is added here.
  auto hitAt = [&](CPoint at) {
    return static_cast<int>(
        ::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(window.left + at.x, window.top + at.y)));
  };
  for (const Case& c : cases) EXPECT_EQ(hitAt(c.at), c.hit) << c.at.x << "," << c.at.y;
  // Edges show the cursor that says which way they size.
  ::SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
  UINT cursor = 0;
  ASSERT_TRUE(DescribeCursor(GetCursor(), nullptr, &cursor));
  EXPECT_EQ(cursor, IDC_SIZEWE);
  // A maximised window has no edges to size by.
  m_frame->ShowWindow(SW_MAXIMIZE);
  // Maximising moves and resizes the window, so the rectangle read earlier no longer serves.
  const CRect zoomed = wm.GetWindowRect(h);
  EXPECT_NE(::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(zoomed.left + 1, zoomed.top + 1)),
            HTTOPLEFT);
}

TEST_F(MenusAndBoxes, TheSystemMenuAndCaptionButtonsGiveSystemCommands) {
  const HWND h = m_frame->GetSafeHwnd();
  const CRect window = WindowManager::Get().GetWindowRect(h);
  const CPoint icon = SystemMenuBox(h).CenterPoint();
  // The same point goes with every message below, even those for the minimise button: the hit code
  // in wParam, not the position, selects the part.
  const LPARAM at = MAKELPARAM(window.left + icon.x, window.top + icon.y);
  // Queued before the click, because the popup is tracked while SendMessage is still running.
  m_dialogs.ChoosePopupCommand(SC_MAXIMIZE);
  ::SendMessage(h, WM_NCLBUTTONDOWN, HTSYSMENU, at);
  ASSERT_FALSE(m_dialogs.Popups().empty());
  EXPECT_EQ(m_dialogs.Popups().back().owner, h);
  EXPECT_TRUE(m_frame->IsZoomed());
  // A double click on the caption restores it; a caption button acts when let go over it.
  ::SendMessage(h, WM_NCLBUTTONDBLCLK, HTCAPTION, at);
  EXPECT_FALSE(m_frame->IsZoomed());
  ::SendMessage(h, WM_NCLBUTTONDOWN, HTMINBUTTON, at);
  EXPECT_FALSE(m_frame->IsIconic()) << "not before it is let go";
  ::SendMessage(h, 0x00A2 /* WM_NCLBUTTONUP */, HTMINBUTTON, at);
  EXPECT_TRUE(m_frame->IsIconic());
}

TEST_F(MenusAndBoxes, TheMenuBarAnswersTheKeyboard) {
  const HWND h = m_frame->GetSafeHwnd();
  // The keys below are meant for the frame, so it needs the focus first.
  m_frame->SetFocus();
  HMENU bar = m_frame->GetMenu()->GetSafeHmenu();
  ASSERT_NE(bar, nullptr);
  // Alt alone selects the first item, shown selected; arrows move along the bar.
  PressKey(VK_MENU);
  EXPECT_EQ(MenuBarSelectedItem(h), 0);
  WindowManager::Get().PaintPending();
  const CRect first = GetMenuBarLayout(h).items[0];
  // One pixel in from the item's corner is background rather than label text, so the colour there
  // shows the selection.
  EXPECT_EQ(WindowManager::Get().FrameScreen(h)->ColorAt(CPoint(first.left + 1, first.top + 1)),
            GetSysColor(COLOR_HIGHLIGHT));
  PressKey(VK_RIGHT);
  EXPECT_EQ(MenuBarSelectedItem(h), 1);
  PressKey(VK_RIGHT);
  EXPECT_EQ(MenuBarSelectedItem(h), 0) << "round the end";
  // Alt again leaves, and its release does not come back.
  PressKey(VK_MENU);
  // -1 means that no item is selected and the keyboard has left the bar.
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
  // F10 then the letter of an item opens that item's popup.
  PressKey(VK_F10);
  EXPECT_EQ(MenuBarSelectedItem(h), 0);
  // Only which popup opens matters here, so the scripted choice is 0 instead of a command.
  m_dialogs.ChoosePopupCommand(0);
  PressKey('W');
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups().back().menu, ::GetSubMenu(bar, 1));
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
  // Alt with a letter opens it at once; Enter opens the selected item.
  m_dialogs.ChoosePopupCommand(0);
  PressKey('F', HOTKEYF_ALT);
  ASSERT_EQ(m_dialogs.Popups().size(), 2u);
  EXPECT_EQ(m_dialogs.Popups().back().menu, ::GetSubMenu(bar, 0));
  PressKey(VK_F10);
  // F10 selects item 0, and left from there wraps round to item 1. Enter must therefore open the
  // second popup.
  PressKey(VK_LEFT);
  m_dialogs.ChoosePopupCommand(0);
  PressKey(VK_RETURN);
  ASSERT_EQ(m_dialogs.Popups().size(), 3u);
  EXPECT_EQ(m_dialogs.Popups().back().menu, ::GetSubMenu(bar, 1));
  // Escape leaves without opening anything.
  PressKey(VK_F10);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
  EXPECT_EQ(m_dialogs.Popups().size(), 3u);
}

namespace {

// Hears which windows were told their menu changed.
class MenuNotices : public ModelObserver {
 public:
  MenuNotices() { WindowManager::Get().AddObserver(this); }
  // The manager was given a plain pointer to this object, so it has to be taken back before the
  // object goes.
  ~MenuNotices() override { WindowManager::Get().RemoveObserver(this); }
  void OnWindowChanged(HWND h, UINT what) override {
    // what is a set of flags, so the menu bit is tested on its own. Repeats are kept, which lets
    // the size of heard count the notices.
    if (what & WindowChange::Menu) heard.push_back(h);
  }
  std::vector<HWND> heard;
};

}  // namespace

TEST_F(MenusAndBoxes, ChangesToAWindowsMenuAreTold) {
  // Created after SetUp has opened the frame, so notices from the opening are not counted.
  MenuNotices notices;
  const HWND h = m_frame->GetSafeHwnd();
  HMENU bar = m_frame->GetMenu()->GetSafeHmenu();
  HMENU file = ::GetSubMenu(bar, 0);
  // The change is made in the File popup, yet the notice names the window whose bar holds that
  // popup.
  EnableMenuItem(file, 32775, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(notices.heard, std::vector<HWND>{h});
  EnableMenuItem(file, 32775, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(notices.heard.size(), 1u) << "nothing changed";
  // The popup already there is passed in again, so only the label differs. That is enough for a
  // second notice.
  ModifyMenu(bar, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(::GetSubMenu(bar, 1)),
             "&Windows");
  EXPECT_EQ(notices.heard.size(), 2u);
  CMenu loose;
  loose.LoadMenu(kMainTemplate);
  // Loaded from the same template but a menu of its own, attached to no window, so there is nobody
  // to tell.
  loose.CheckMenuItem(32923, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_EQ(notices.heard.size(), 2u) << "a menu no window shows";
}
