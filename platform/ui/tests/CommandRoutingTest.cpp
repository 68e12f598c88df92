/*
 * Checks how commands travel from menus, keys and messages to the objects that handle them. Each
 * test opens a main frame through a small application, and the handlers write what they did into a
 * shared journal, which the tests read back. Update handlers are checked beside the commands,
 * since they decide whether a menu item or a key may run at all. The last test follows the message
 * loop, to see which messages lead to idle updates.
 */
#include <gtest/gtest.h>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/tests/TestWindows.h"
#include "platform/ui/tests/UiTest.h"

namespace {

class CommandRouting : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The journal is shared by all tests, so events left by an earlier one would count here.
    TheJournal().Clear();
    m_app = std::make_unique<CTestApp>();
    m_frame = m_app->Open(kMainTemplate);
    ASSERT_NE(m_frame, nullptr);
  }
  void TearDown() override {
    // The base tears down first, while the application object still exists; only then is the
    // application released.
    UiTest::TearDown();
    m_app.reset();
  }
  // A zero high word and a zero lParam mark the command as coming from a menu, not from an
  // accelerator or a control.
  void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  CCmdUIQuery Update(UINT id) {
    CCmdUIQuery query(id);
    // TRUE asks for the command to be disabled when nobody handles it, which is how an unclaimed
    // id comes back with m_bEnabled false.
    query.DoUpdate(m_frame, TRUE);
    return query;
  }

  std::unique_ptr<CTestApp> m_app;
  CTestFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(CommandRouting, CommandsReachViewDocumentFrameAndApplicationInThatOrder) {
  const std::pair<UINT, const char*> cases[] = {
      {ID_VIEW_ONLY, "view command"},   {ID_DOC_ONLY, "doc command"},
      {ID_FRAME_ONLY, "frame command"}, {ID_APP_ONLY, "app command"},
      {ID_SHARED, "view shared"},
  };
  for (const auto& [id, expected] : cases) {
    TheJournal().events.clear();
    Command(id);
    // ID_SHARED is the telling case: exactly one event shows that the view took the command and
    // that it went no further.
    ASSERT_EQ(TheJournal().events.size(), 1u) << id;
    EXPECT_EQ(TheJournal().events[0], expected) << id;
  }
}

TEST_F(CommandRouting, UpdateHandlersDecideAndUnclaimedCommandsAreDisabled) {
  EXPECT_TRUE(Update(ID_VIEW_ONLY).m_bEnabled) << "a command with a handler stays enabled";
  EXPECT_FALSE(Update(ID_DISABLED_BY_VIEW).m_bEnabled);
  EXPECT_FALSE(Update(40001).m_bEnabled) << "no handler: disabled";
  CCmdUIQuery relabelled = Update(ID_RELABELLED);
  EXPECT_TRUE(relabelled.m_bTextSet);
  EXPECT_EQ(relabelled.m_strText, "Trade...");
}

TEST_F(CommandRouting, OpeningAMenuPopupUpdatesItsItems) {
  CMenu* window = m_frame->GetMenu()->GetSubMenu(1);
  // The lParam carries the popup's position in the menu bar, the same 1 that GetSubMenu was given;
  // its zero high word says it is not the system menu.
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window->GetSafeHmenu()), 1);
  EXPECT_TRUE(window->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED) << "unhandled item 40001";
  EXPECT_TRUE(window->GetMenuState(SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED)
      << "restore of a normal window";
  EXPECT_FALSE(window->GetMenuState(SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);

  m_frame->ShowWindow(SW_SHOWMAXIMIZED);
  // Item states are worked out when a popup opens, so the message is sent again after the window
  // has been maximised.
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window->GetSafeHmenu()), 1);
  EXPECT_FALSE(window->GetMenuState(SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(window->GetMenuState(SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(CommandRouting, DisabledMenuAndAcceleratorCommandsDoNotRun) {
  CMenu* file = m_frame->GetMenu()->GetSubMenu(0);
  // The item is added first so that the refusal comes from its update handler and not from its
  // absence, which the ID_SHARED line covers.
  file->AppendMenu(MF_STRING, ID_DISABLED_BY_VIEW, "Locked");
  EXPECT_FALSE(InjectMenuCommand(m_frame->GetSafeHwnd(), ID_DISABLED_BY_VIEW));
  EXPECT_FALSE(InjectMenuCommand(m_frame->GetSafeHwnd(), ID_SHARED)) << "not on the menu";

  // Sent as a menu command without the menu, it is still checked against its update handler.
  file->AppendMenu(MF_STRING, ID_VIEW_ONLY, "View only");
  const ACCEL lockedKey[] = {{FVIRTKEY, VK_F9, ID_DISABLED_BY_VIEW}};
  HACCEL table = CreateAcceleratorTable(lockedKey, 1);
  m_frame->SetAcceleratorTable(table);
  TheJournal().events.clear();
  PressKey(VK_F9);
  EXPECT_TRUE(TheJournal().events.empty());
  // The frame lets go of the table before it is destroyed; the same order is kept wherever a table
  // is freed here.
  m_frame->SetAcceleratorTable(nullptr);
  DestroyAcceleratorTable(table);
  // An enabled item that is on the menu does run, so the refusals above are not a blanket no.
  EXPECT_TRUE(InjectMenuCommand(m_frame->GetSafeHwnd(), ID_VIEW_ONLY));
  EXPECT_TRUE(TheJournal().Has("view command"));
}

TEST_F(CommandRouting, AcceleratorsTranslateKeysBeforeTheViewSeesThem) {
  const ACCEL entries[] = {{FVIRTKEY | FALT, 'R', ID_VIEW_ONLY},
                           {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, ID_FRAME_ONLY}};
  HACCEL table = CreateAcceleratorTable(entries, 2);
  ASSERT_NE(table, nullptr);
  m_frame->SetAcceleratorTable(table);

  PressKey('R', HOTKEYF_ALT);
  EXPECT_TRUE(TheJournal().Has("view command"));
  EXPECT_FALSE(TheJournal().Has("view key 82")) << "the translated key never reaches the view";

  TheJournal().events.clear();
  // Control alone does not match an entry that also wants shift, so the key goes on to the view as
  // an ordinary one; 116 is VK_F5.
  PressKey(VK_F5, HOTKEYF_CONTROL);
  EXPECT_FALSE(TheJournal().Has("frame command")) << "modifiers must match exactly";
  EXPECT_TRUE(TheJournal().Has("view key 116"));
  PressKey(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_TRUE(TheJournal().Has("frame command"));

  // Keys another window leaves alone get a last look from the main window.
  CTestFrame* clock = m_app->Open(kClockTemplate);
  ASSERT_NE(clock, nullptr);
  TheJournal().events.clear();
  // The clock frame has no table yet, so the main frame's table translates the key.
  PressKey(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_TRUE(TheJournal().Has("frame command"));
  clock->SetAcceleratorTable(table);
  TheJournal().events.clear();
  PressKey('R', HOTKEYF_ALT);
  // Both frames now hold the same table. Comparing the whole list would show a second translation
  // by the main frame as an extra event.
  EXPECT_EQ(TheJournal().events, (std::vector<std::string>{"view command"}))
      << "translated once, by its own window";

  // A dialog's keys are its own: a letter typed in its edit is not the main window's key.
  const ACCEL letter[] = {{FVIRTKEY, 'B', ID_FRAME_ONLY}};
  HACCEL letterTable = CreateAcceleratorTable(letter, 1);
  m_frame->SetAcceleratorTable(letterTable);
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(100, m_frame));
  dialog.ShowWindow(SW_SHOW);
  dialog.GetDlgItem(1001)->SetFocus();
  TheJournal().events.clear();
  PressKey('B');
  EXPECT_FALSE(TheJournal().Has("frame command"));
  CString typed;
  dialog.GetDlgItemText(1001, typed);
  EXPECT_EQ(typed, "b");
  dialog.DestroyWindow();
  // The old table goes back in before letterTable is destroyed, so the frame never holds a dead
  // handle.
  m_frame->SetAcceleratorTable(table);
  EXPECT_TRUE(DestroyAcceleratorTable(letterTable));

  std::vector<ACCEL> large(2000, ACCEL{FVIRTKEY, 'X', 1});
  HACCEL big = CreateAcceleratorTable(large.data(), static_cast<int>(large.size()));
  EXPECT_NE(big, nullptr) << "hot-key tables hold 2000 entries";
  // With a null buffer the call copies nothing and returns the number of entries.
  EXPECT_EQ(CopyAcceleratorTable(big, nullptr, 0), 2000);
  m_frame->SetAcceleratorTable(nullptr);
  clock->SetAcceleratorTable(nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_TRUE(DestroyAcceleratorTable(big));
  // The handle was freed two lines earlier, so a second destroy has to report failure.
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST_F(CommandRouting, IdleUpdatesRunAfterInputButNotAfterTimerTicksOrExemptMessages) {
  constexpr UINT kReceived = WM_APP + 1;
  m_app->m_notIdle = kReceived;
  Pump();
  // Works off the idle pass still owed from opening the windows, so the count starts from a quiet
  // loop.
  m_loop->RunOnce(0);
  TheJournal().idleUpdates = 0;

  PostMessage(m_frame->GetSafeHwnd(), kReceived, 0, 0);
  m_frame->SetTimer(1, 100);
  Advance(1000);
  // 1000 ms at one tick every 100 ms gives ten ticks, which proves the timer really ran while the
  // idle count stayed at zero.
  EXPECT_EQ(m_frame->m_ticks.size(), 10u);
  EXPECT_EQ(TheJournal().idleUpdates, 0) << "network signals and timer ticks never start idle work";

  // WM_NULL does nothing by itself, so the idle update can only come from a message having passed
  // through the loop.
  PostMessage(m_frame->GetSafeHwnd(), WM_NULL, 0, 0);
  m_loop->RunOnce(0);
  EXPECT_EQ(TheJournal().idleUpdates, 1) << "any other message does";

  m_app->RunIdleOnce();
  EXPECT_EQ(TheJournal().idleUpdates, 2) << "and so does a request";
}
