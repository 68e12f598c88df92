// The login prompt, the refusal and the progress list.

#include "guilib/OrderEdits.h"
#include "manager/core/login/LoginDlg.h"
#include "manager/core/login/LoginProgressDlg.h"
#include "manager/core/login/LoginRejectDlg.h"
#include "manager/core/login/tests/LoginDialogTest.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

using LoginDialogs = LoginDialogTest;

TEST_F(LoginDialogs, ANewUserTypesANameAndPasswordAndBlanksAreRefusedOnTheirField) {
  // The boxes are scripted in the order the refusals come: the blank name first, then the blank
  // password.
  Dialogs().ExpectMessageBox(IDOK, LoadResText(3658));
  Dialogs().ExpectMessageBox(IDOK, LoadResText(3660));
  CLoginDlg dialog(&m_station);
  const int result = Run(dialog, [&](CWnd* wnd) {
    CString title;
    wnd->GetWindowText(title);
    EXPECT_EQ(title, LoadResText(3259) + " Login");
    EXPECT_EQ(FocusId(), CLoginDlg::kUserEdit) << "no user yet: the name comes first";
    EXPECT_FALSE(wnd->GetDlgItem(CLoginDlg::kUserEdit)->GetStyle() & ES_READONLY);
    // Spaces alone count as blank, because the entry is trimmed before it is tested. The two
    // spaces in the password field below check the same for that field.
    wnd->SetDlgItemText(CLoginDlg::kUserEdit, "   ");
    Click(wnd, CLoginDlg::kLoginButton);
    ASSERT_TRUE(wnd->ContinueModal());
    EXPECT_EQ(FocusId(), CLoginDlg::kUserEdit);
    wnd->SetDlgItemText(CLoginDlg::kUserEdit, " TRADER1 ");
    wnd->SetDlgItemText(CLoginDlg::kPasswordEdit, "  ");
    Click(wnd, CLoginDlg::kLoginButton);
    ASSERT_TRUE(wnd->ContinueModal());
    EXPECT_EQ(FocusId(), CLoginDlg::kPasswordEdit);
    // The trimming also applies to entries that are accepted: " s3cret " comes back as "s3cret"
    // and " TRADER1 " as "TRADER1".
    wnd->SetDlgItemText(CLoginDlg::kPasswordEdit, " s3cret ");
    Click(wnd, CLoginDlg::kReplaceLoginCheck);
    Click(wnd, CLoginDlg::kLoginButton);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_userName, "TRADER1");
  EXPECT_EQ(dialog.m_password.Reveal(), "s3cret");
  EXPECT_EQ(dialog.m_replaceLogin, 1);
  // Three clicks on the login button gave two boxes, so the last one went through without a
  // question.
  ASSERT_EQ(Dialogs().Boxes().size(), 2u);
  EXPECT_EQ(Dialogs().Boxes()[0].caption, LoadResText(3659));
}

TEST_F(LoginDialogs, AKnownUserIsShownReadOnlyAndTheKeysOfThePasswordAreMasked) {
  CLoginDlg dialog(&m_station);
  // The name has to be set before the run, since the dialog decides at its start whether to lock
  // the name field and where to put the focus.
  dialog.m_userName = "TRADER1";
  const int result = Run(dialog, [&](CWnd* wnd) {
    EXPECT_EQ(ItemText(wnd, CLoginDlg::kUserEdit), "TRADER1");
    EXPECT_TRUE(wnd->GetDlgItem(CLoginDlg::kUserEdit)->GetStyle() & ES_READONLY);
    EXPECT_TRUE(wnd->GetDlgItem(CLoginDlg::kPasswordEdit)->GetStyle() & ES_PASSWORD);
    for (int id : {CLoginDlg::kUserEdit, CLoginDlg::kPasswordEdit})
      EXPECT_TRUE(wnd->GetDlgItem(id)->IsKindOf(RUNTIME_CLASS(COrvEdit))) << id;
    EXPECT_EQ(FocusId(), CLoginDlg::kPasswordEdit);
    // The texts and the check box stand on the login's white; the read-only name keeps the
    // look of a field.
    auto textBackground = [&](int id) {
      // The test plays the part of a control that asks its parent for colours. It first sets a
      // background the dialog would not choose, sends the message with this device context, and
      // reads back what the dialog left in it.
      CClientDC dc(wnd);
      dc.SetBkColor(RGB(1, 2, 3));
      wnd->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                       reinterpret_cast<LPARAM>(wnd->GetDlgItem(id)->GetSafeHwnd()));
      return dc.GetBkColor();
    };
    EXPECT_EQ(textBackground(CLoginDlg::kReplaceLoginCheck), RGB(255, 255, 255));
    // A read-only edit asks with the same message as a static text, so the dialog has to tell them
    // apart by the control and not by the message.
    EXPECT_NE(textBackground(CLoginDlg::kUserEdit), RGB(255, 255, 255));
    Click(wnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(dialog.m_password.IsEmpty());
}

TEST_F(LoginDialogs, ARefusalShowsTheServersTextOrItsReasonAndTooManyFailuresOfferOnlyCancel) {
  // The server's own text wins over its reasons. Without one, the reasons choose the text, and
  // DupeLogin goes before UnknownPid when both are given. MaxFailedLogins sets the locked state,
  // while the main text still comes from the reason that stands beside it.
  struct Case {
    const char* text1;
    std::vector<MsgRejectReasons> reasons;
    CString shown;
    bool locked;
  };
  const Case cases[] = {
      {"Call the desk", {MsgRejectReasons::InvalidPassword}, "Call the desk", false},
      {"", {MsgRejectReasons::UnknownPid, MsgRejectReasons::DupeLogin}, LoadResText(3662), false},
      {"", {MsgRejectReasons::UnknownPid}, LoadResText(3670), false},
      {"", {MsgRejectReasons::InvalidPassword}, LoadResText(3671), false},
      {"", {MsgRejectReasons::AccessDenied}, LoadResText(3672), false},
      {"", {MsgRejectReasons::Version}, LoadResText(3663), false},
      {"", {MsgRejectReasons::Critical}, LoadResText(3673), false},
      {"",
       {MsgRejectReasons::MaxFailedLogins, MsgRejectReasons::InvalidPassword},
       LoadResText(3671),
       true},
      {"Locked out", {MsgRejectReasons::MaxFailedLogins}, "Locked out", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A text absent from the resources would load as empty, and an empty dialog text would then
    // match it and pass.
    ASSERT_FALSE(c.shown.IsEmpty()) << "the pack has the text";
    CLoginMsg reply;
    reply.Text1 = c.text1;
    for (MsgRejectReasons reason : c.reasons) reply.AddRejectReason(reason);
    CLoginRejectDlg dialog(&reply, &m_station);
    Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(ItemText(wnd, CLoginRejectDlg::kMainText), c.shown);
      // The locked state shows in three places: OK is disabled, the invitation to try again is
      // hidden, and the locked text is filled. An ordinary refusal must show the opposite of all
      // three.
      EXPECT_EQ(wnd->GetDlgItem(IDOK)->IsWindowEnabled(), c.locked ? FALSE : TRUE);
      EXPECT_EQ(wnd->GetDlgItem(CLoginRejectDlg::kTryAgainText)->IsWindowVisible(),
                c.locked ? FALSE : TRUE);
      EXPECT_EQ(ItemText(wnd, CLoginRejectDlg::kLockedText),
                c.locked ? LoadResText(3664) : CString());
      // Cancel has to work in the locked cases too, as it is the one button they leave.
      Click(wnd, IDCANCEL);
    });
  }
}

TEST_F(LoginDialogs, TheProgressListStampsEachLineAndDrawsTheImportantOnesBold) {
  // This dialog is modeless: Create returns at once, so the test drives it directly instead of
  // through Run and destroys its window at the end.
  auto* dialog = new CLoginProgressDlg("Logging in");
  ASSERT_TRUE(dialog->Create(&m_station));
  EXPECT_EQ(ItemText(dialog, CLoginProgressDlg::kTitle), "Logging in");
  dialog->AddLine("Connecting to the order server...", false);
  dialog->AddLine("Logged in", true);
  auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(CLoginProgressDlg::kList));
  ASSERT_EQ(list->GetItemCount(), 2);
  // The expected text rebuilds the stamp from the clock, in brackets and followed by two spaces.
  const CString stamp = "[" + ToTimeDisplay(GetCurrentTimeText()) + "]  ";
  EXPECT_EQ(list->GetItemText(0, 0), stamp + "Connecting to the order server...");
  EXPECT_EQ(list->GetItemText(1, 0), stamp + "Logged in");
  const auto screen = m_screen->Screen(list);
  const auto plain = screen->FindText(list->GetItemText(0, 0));
  const auto bold = screen->FindText(list->GetItemText(1, 0));
  ASSERT_TRUE(plain && bold);
  // The weights come from the text as it was drawn, so this checks the painting and not just a
  // flag kept with the row.
  EXPECT_LT(plain->font.weight, FW_BOLD);
  EXPECT_EQ(bold->font.weight, FW_BOLD);

  // Enter and the close box leave it; its button opens the log in the text editor.
  dialog->SendMessage(WM_COMMAND, IDOK);
  dialog->SendMessage(WM_CLOSE);
  ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
  Click(dialog, CLoginProgressDlg::kOpenLogButton);
  // The headless screen's shell keeps the request, so the test can read the program, its parameter
  // and its folder.
  ASSERT_EQ(m_screen->Shell().Requests().size(), 1u);
  const ShellRequest& open = m_screen->Shell().Requests().front();
  EXPECT_EQ(open.file, "Notepad.exe");
  EXPECT_EQ(open.parameters, "$OrvLog.txt");
  EXPECT_EQ(open.folder, ".");
  // The earlier messages left the window alive, so the test has to destroy it before the fixture
  // takes down the station window.
  dialog->DestroyWindow();
}
