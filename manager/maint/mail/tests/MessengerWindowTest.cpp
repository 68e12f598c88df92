// The messenger as a trader works it, through the presenter, against the test order server: it
// opens from the main menu and loads the stored mail page by page, shows what is delivered, and
// sends what is typed to the chosen recipients.

#include <gtest/gtest.h>

#include <memory>

#include "manager/core/frame/AddToGroupDlg.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/maint/mail/MailEntries.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailRecipientBar.h"
#include "manager/maint/mail/MailSettingsDlg.h"
#include "manager/maint/mail/MailViews.h"
#include "msglib/admin/MailMsgs.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

namespace si = screen_input;
using Bar = CMailRecipientDlgBar;

// The time is the same for every stored mail, so each of their entries reads 09:30:00 and the
// tests tell them apart by text.
CMailItem StoredMail(const char* from, char type, const char* to, const char* text) {
  CMailItem mail;
  mail.OriginPid = from;
  mail.StationType = type;
  mail.Station = to;
  mail.Time = "20261216093000";
  mail.Text = text;
  return mail;
}

// Holds the presenter and the messenger window under test. A test calls OpenFromMenu before it
// uses the accessors, because they follow m_mail without a null check; the one test that skips it
// sets m_mail and m_mailHwnd itself so that TearDown still finds the window.
class MessengerOnScreen : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    m_presenter = MakeTestPresenter();
  }
  void TearDown() override {
    // m_mail is a plain pointer that is not cleared when the window goes, so the saved handle
    // decides whether there is still something to destroy. The window goes before the presenter
    // and the session.
    if (m_mail && IsWindow(m_mailHwnd)) m_mail->DestroyWindow();
    m_presenter.reset();
    LoggedInSession::TearDown();
  }

  // Logged in with `stored` kept on the server, the messenger opened from the main menu and its
  // stored mail loaded.
  void OpenFromMenu(int stored) {
    LogIn([&](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      for (int i = 0; i < stored; ++i) {
        CString text;
        text.Format("Stored %d", i);
        // The first mail is the user's own to everyone and the rest come from DESK to the user.
        // With 3 stored, Stored 0 is unmarked in the conversation while Stored 1 and Stored 2
        // carry the mark.
        server.AddMail(i == 0 ? StoredMail(kUser, '*', "", text)
                              : StoredMail("DESK", 'T', kUser, text));
      }
    });
    CMainFrame& main = MainFrame();
    main.ShowWindow(SW_SHOW);
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, main.GetSafeHwnd(), 32775));
    m_mail = dynamic_cast<CMailMsgFrame*>(m_global->FindFrameOfKind(CMailMsgFrame::kKind));
    ASSERT_NE(m_mail, nullptr);
    m_mailHwnd = m_mail->GetSafeHwnd();
    m_mail->MoveWindow(CRect(40, 40, 640, 460));
    // Live mail is dropped while the list loads, so a test that pushed one before this point could
    // miss it.
    ASSERT_TRUE(WaitFor([&] { return !m_mail->IsListLoading(); }));
    si::Settle(*m_presenter);
  }
  CString InBox() const { return m_mail->GetInView()->GetText(); }
  CString OutBox() const { return m_mail->GetOutView()->GetText(); }
  HWND Control(int id) const { return m_mail->GetBar()->GetDlgItem(id)->GetSafeHwnd(); }
  // The combo's first child window is its edit field; typing and the focus checks need that
  // window, not the combo around it.
  HWND StationEdit() const {
    return WindowManager::Get().GetWindow(Control(Bar::kStationCombo), GW_CHILD);
  }
  HWND OutBoxHwnd() const { return m_mail->GetOutView()->GetSafeHwnd(); }
  std::size_t MailsSent() const { return m_orderServer->GetMail().size(); }
  int ListRequests() const {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::MailListRqstMsg));
  }
  // Settles the screen first so that the picture shows the finished state.
  void Shoot(const char* name) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, m_mailHwnd, ScreenshotFolder() / name);
  }

  std::unique_ptr<CPresenter> m_presenter;
  CMailMsgFrame* m_mail = nullptr;
  HWND m_mailHwnd = nullptr;
};

// A full page does not say whether more mail follows, so the load asks again after each one. Two
// full pages therefore take three requests, the third answered with nothing.
TEST_F(MessengerOnScreen, StoredMailLoadsInFullPagesUntilAnEmptyOne) {
  OpenFromMenu(2 * MailEntries::kPageSize);
  // Two full pages, then the empty one that ends the load.
  EXPECT_EQ(ListRequests(), 3);
  // Gives an unwanted fourth request time to reach the server before the count is checked again.
  Advance(200);
  EXPECT_EQ(ListRequests(), 3);
  const CString inBox = InBox();
  // Both searches must land on the same place: the first mark in the whole conversation belongs to
  // Stored 1, so nothing before it is marked.
  EXPECT_EQ(inBox.Find(">> 09:30:00 - DESK to station (" + CString(kUser) + "):  Stored 1\r\n"),
            inBox.Find(">> "));
  EXPECT_GE(inBox.Find("Stored 499\r\n"), 0);
  // The station's own mail carries no mark.
  EXPECT_EQ(inBox.Find("09:30:00 - " + CString(kUser) + " to everyone:  Stored 0\r\n"), 0);
  Shoot("messenger-conversation.png");
}

TEST_F(MessengerOnScreen, ALongListAskedForAgainHoldsLiveMailBackUntilItIsIn) {
  OpenFromMenu(3);
  // Three mails make less than a full page, and a short page ends the load without a further
  // request.
  EXPECT_EQ(ListRequests(), 1);
  CMailMsg live;
  live.OriginPid = "DESK";
  live.StationType = '*';
  live.Time = "20261216094500";
  live.Text = "Halt in XYZ";
  m_orderServer->Push(live);
  ASSERT_TRUE(WaitFor([&] { return InBox().Find("Halt in XYZ") >= 0; }));
  EXPECT_GE(InBox().Find(">> 09:45:00 - DESK to everyone:  Halt in XYZ"), 0);

  // Asked again, the list starts over; a mail delivered before the list is in is not shown.
  m_mail->RequestMailList(0);
  live.Text = "Reopen at 10:00";
  // The push follows the request with no wait between them, so this mail is delivered while the
  // list is still loading and AppendMail drops it.
  m_orderServer->Push(live);
  ASSERT_TRUE(WaitFor([&] { return !m_mail->IsListLoading(); }));
  // A mail shown late would still turn up in this time, which gives the checks for missing text
  // their meaning.
  Advance(100);
  EXPECT_LT(InBox().Find("Reopen at 10:00"), 0);
  // The first live mail was shown but is not among the stored ones, so starting the list over
  // removes it too.
  EXPECT_LT(InBox().Find("Halt in XYZ"), 0);
  EXPECT_GE(InBox().Find("Stored 2"), 0);
}

// Follows one mail from the keyboard to the server and back. The station typed as bob is sent as
// BOB, and the tilde becomes a blank between the two already there, which makes three blanks in
// the text.
TEST_F(MessengerOnScreen, ATypedMessageGoesToOneStationWithTildesAsBlanks) {
  OpenFromMenu(0);
  ASSERT_TRUE(si::TypeInto(*m_presenter, StationEdit(), "bob"));
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "Fill 500 ~ IBM?"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(Bar::kSendButton)));
  ASSERT_TRUE(WaitFor([&] { return MailsSent() == 1; }));
  const CMailItem& sent = m_orderServer->GetMail().back();
  EXPECT_EQ(sent.Text, "Fill 500   IBM?");
  EXPECT_EQ(sent.StationType, 'T');
  EXPECT_EQ(sent.Station, "BOB");
  EXPECT_EQ(sent.OriginPid, kUser);
  EXPECT_EQ(OutBox(), "") << "the out-box is emptied after sending";
  // The server hands it to BOB and back to its sender, whose conversation shows it unmarked.
  ASSERT_TRUE(WaitFor([&] { return InBox().Find("Fill 500   IBM?") >= 0; }));
  // The mail's origin is the logged-in user, so AppendEntry does not count it as from others.
  EXPECT_LT(InBox().Find(">>"), 0);
}

// Runs the same Return key under both values of enterSends. The first half relies on the default,
// false, where Return breaks the line and only the keypad's Enter sends; the second half ticks the
// box in the settings dialog and sends with Return.
TEST_F(MessengerOnScreen, EnterBreaksTheLineUnlessItSendsAndKeypadEnterAlwaysSends) {
  OpenFromMenu(0);
  // A new message goes to everyone; the station field has nothing to say then.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(Bar::kNewMessageButton)));
  EXPECT_FALSE(::IsWindowEnabled(Control(Bar::kStationCombo)));
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "Flat by"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_mailHwnd, Qt::Key_Return));
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "the close"));
  EXPECT_EQ(OutBox(), "Flat by\r\nthe close");
  // Checked before the keypad key is pressed, so the mail counted afterwards can only come from
  // that key.
  EXPECT_EQ(MailsSent(), 0u);
  ASSERT_TRUE(si::PressKey(*m_presenter, m_mailHwnd, Qt::Key_Enter, Qt::KeypadModifier));
  ASSERT_TRUE(WaitFor([&] { return MailsSent() == 1; }));
  EXPECT_EQ(m_orderServer->GetMail().back().StationType, '*');
  // Everyone hears it, the sender too, unmarked.
  ASSERT_TRUE(WaitFor([&] { return InBox().Find("Flat by\r\nthe close") >= 0; }));
  EXPECT_EQ(InBox().Find(">> "), -1);

  // Settings: Enter sends.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // Runs while the menu command below has the dialog open, so it must be set up before that
    // command and has to close the dialog itself with OK.
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "messenger-settings.png");
    // A click flips the box, which starts clear because enterSends is false by default.
    ASSERT_TRUE(si::ClickControl(*m_presenter,
                                 dialog->GetDlgItem(CMailSettingsDlg::kEnterCheck)->GetSafeHwnd()));
    ASSERT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_mailHwnd, CMailMsgFrame::kCmdSettings));
  EXPECT_TRUE(m_mail->GetSettings().enterSends);
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "Done"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_mailHwnd, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return MailsSent() == 2; }));
  // The text has no line break after Done, so Return was used up by the sending.
  EXPECT_EQ(m_orderServer->GetMail().back().Text, "Done");
  Shoot("messenger-sent.png");
}

// Shows the order of the checks: a missing station is reported before the text is looked at, then
// an empty text. Each refusal puts the focus in the field to be filled.
TEST_F(MessengerOnScreen, WhatCannotBeSentIsRefusedAtTheFieldAtFault) {
  OpenFromMenu(0);
  // One station is chosen first, and none is named.
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "Hello"));
  m_dialogs.ExpectMessageBox(IDOK, "Enter the station the message goes to.");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(Bar::kSendButton)));
  // The boxes add up over the test, so the first refusal makes one and the second makes two.
  ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_EQ(::GetFocus(), StationEdit());
  // An empty message.
  ASSERT_TRUE(si::TypeInto(*m_presenter, StationEdit(), "BOB"));
  // Empties the pane directly because the New Message command would also switch the recipient to
  // everyone, and the station would no longer matter.
  m_mail->GetOutView()->Clear();
  m_dialogs.ExpectMessageBox(IDOK, "Type the message first.");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(Bar::kSendButton)));
  ASSERT_EQ(m_dialogs.Boxes().size(), 2u);
  EXPECT_EQ(::GetFocus(), OutBoxHwnd());
  // The out-box takes no more than a mail holds.
  ASSERT_TRUE(
      si::TypeInto(*m_presenter, OutBoxHwnd(), QString(MailEntries::kLongestText + 5, 'a')));
  // Five characters more than the limit were typed; the limit set in the pane's first update drops
  // them.
  EXPECT_EQ(OutBox().GetLength(), MailEntries::kLongestText);
  Advance(100);
  EXPECT_EQ(MailsSent(), 0u);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(MessengerOnScreen, TheLinkGroupIsChosenFromThoseInUseOrLeftByAText) {
  OpenFromMenu(0);
  // Two local programs in groups 2 and 5, and the messenger in 5.
  CMainFrame& main = MainFrame();
  // Only the addresses of these two elements matter, as keys that stand for two programs; their
  // values are not used.
  const int programs[2] = {};
  main.GetProgramLinkGroups()[&programs[0]] = 2;
  main.GetProgramLinkGroups()[&programs[1]] = 5;
  m_mail->SetLinkGroup(5);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(CAddToGroupDlg::kGroupCombo));
    // Groups 2, 5 and the messenger's own 5 give two rows, so a group in use twice is listed once.
    ASSERT_EQ(combo->GetCount(), 2);
    CString first, second, shown;
    combo->GetLBText(0, first);
    combo->GetLBText(1, second);
    combo->GetWindowText(shown);
    EXPECT_EQ(first + " " + second, "2 5");
    EXPECT_EQ(shown, "5") << "the window's own group";
    const HWND edit = WindowManager::Get().GetWindow(combo->GetSafeHwnd(), GW_CHILD);
    ASSERT_TRUE(si::ReplaceText(*m_presenter, edit, "None"));
    ASSERT_TRUE(si::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_mailHwnd, 32888));
  EXPECT_EQ(m_mail->GetLinkGroup(), 0) << "a text without a number leaves the group";
  // The keys point into a local array, so they must leave the main window's map before the test
  // returns.
  main.GetProgramLinkGroups().clear();
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Both keys get the same minimise action, so a Space taken as a hot key would show twice: the
// blank would be missing from the text and the window would be minimised.
TEST_F(MessengerOnScreen, AWindowHotKeyRunsItsActionAndSpaceStaysTyping) {
  // Hot keys on: F9 minimises every window, Space is a window key too.
  std::vector<CHotKeyRow> rows;
  for (const auto& [key, command] : {std::pair{VK_F9, 0}, std::pair{VK_SPACE, 1}}) {
    CHotKeyRow& row = rows.emplace_back();
    row.FormatMark = true;
    // Each row gets a command id of its own, the first id plus 0 for F9 and plus 1 for Space.
    row.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId + command);
    row.Category = CHotKeyRow::kCategoryWindow;
    row.Action = static_cast<std::int16_t>(hotkeys::kActionMinimizeAllWindows);
    row.KeyCode = static_cast<std::int16_t>(key);
  }
  // The file and the Enable setting have to be in place before LoadHotKeyAccelerators is called
  // below.
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  OpenFromMenu(0);
  MainFrame().LoadHotKeyAccelerators();
  ASSERT_NE(m_global->GetHotKeyAccelerators(), nullptr);
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "Buy 1"));
  ASSERT_TRUE(si::PressKey(*m_presenter, m_mailHwnd, Qt::Key_Space));
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "IBM"));
  EXPECT_EQ(OutBox(), "Buy 1 IBM");
  EXPECT_FALSE(m_mail->IsIconic());
  ASSERT_TRUE(si::PressKey(*m_presenter, m_mailHwnd, Qt::Key_F9));
  // The window need not be minimised when the key press returns, so the test waits for it.
  EXPECT_TRUE(WaitFor([&] { return m_mail->IsIconic() != FALSE; }, 2000));
}

// The right button does two jobs on the bar: pressed and moved it drags the window, pressed and
// released in place it opens the menu. The popup count tells the two apart.
TEST_F(MessengerOnScreen, TheBarDragsTheWindowAndARightClickOpensItsMenu) {
  OpenFromMenu(0);
  CWnd& bar = *m_mail->GetBar();
  const auto rightButton = [&](UINT message, CPoint at) {
    // The button flag is left out on release because the button is no longer down by then; the
    // point is in the bar's client coordinates.
    bar.SendMessage(message, message == WM_RBUTTONUP ? 0 : MK_RBUTTON, MAKELPARAM(at.x, at.y));
  };
  // A bare part of the bar, right of its buttons.
  CRect client;
  bar.GetClientRect(&client);
  const CPoint grab(client.right - 10, client.Height() / 2);
  CRect before;
  m_mail->GetWindowRect(&before);
  // The main menu's popup opened the window.
  const std::size_t popups = m_dialogs.Popups().size();
  rightButton(WM_RBUTTONDOWN, grab);
  const CPoint dropped(grab.x + 60, grab.y + 20);
  rightButton(WM_MOUSEMOVE, dropped);
  rightButton(WM_RBUTTONUP, dropped);
  CRect after;
  m_mail->GetWindowRect(&after);
  // The pointer moved 60 right and 20 down, and the window's corner has to move by the same
  // amount.
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 60, before.top + 20));
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a drag opens no menu";

  // A click opens the window's menu; its New Message starts over for everyone.
  ASSERT_TRUE(si::TypeInto(*m_presenter, OutBoxHwnd(), "draft"));
  // The choice is set before the click, since the menu asks for it as soon as it opens.
  m_dialogs.ChoosePopupCommand(CMailMsgFrame::kCmdNewMessage);
  rightButton(WM_RBUTTONDOWN, grab);
  rightButton(WM_RBUTTONUP, grab);
  si::Settle(*m_presenter);
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  // The click lands on the bar, yet the menu belongs to the messenger frame, which is where its
  // commands go.
  EXPECT_EQ(m_dialogs.Popups().back().owner, m_mailHwnd);
  EXPECT_EQ(m_mail->GetBar()->GetRecipientType(), '*');
  EXPECT_EQ(OutBox(), "");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Opens the window without the menu and without logging in, so the caption has no user or station
// to draw on.
TEST_F(MessengerOnScreen, BeforeALoginTheWindowIsNamedForWhatItIs) {
  m_mail = dynamic_cast<CMailMsgFrame*>(m_global->OpenMailWindow());
  ASSERT_NE(m_mail, nullptr);
  m_mailHwnd = m_mail->GetSafeHwnd();
  CString caption;
  m_mail->GetWindowText(caption);
  EXPECT_EQ(caption, "Messenger");
}

TEST_F(MessengerOnScreen, BothPanesReadInTheProgramsListFont) {
  OpenFromMenu(1);
  LOGFONT shared{};
  ASSERT_TRUE(m_global->Drawing.GetDialogFont()->GetLogFont(&shared));
  // The two views have different types, so both are cast to CWnd* to share one list.
  for (CWnd* pane :
       {static_cast<CWnd*>(m_mail->GetInView()), static_cast<CWnd*>(m_mail->GetOutView())}) {
    CFont* font = pane->GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONT used{};
    ASSERT_TRUE(font->GetLogFont(&used));
    // Face and height are compared instead of the font handles, so a pane may hold a font object
    // of its own as long as it looks the same.
    EXPECT_STREQ(used.lfFaceName, shared.lfFaceName);
    EXPECT_EQ(used.lfHeight, shared.lfHeight);
  }
}

}  // namespace
