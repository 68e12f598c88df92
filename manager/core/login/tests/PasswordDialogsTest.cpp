// The password rule and the dialogs that set or ask for a password.

#include "manager/core/login/EditPasswordDlg.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/login/NewPasswordDlg.h"
#include "manager/core/login/PasswordDlg.h"
#include "manager/core/login/tests/LoginDialogTest.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr int kOld = CEditPasswordDlg::kOldPasswordEdit;
constexpr int kNew = CEditPasswordDlg::kNewPasswordEdit;
constexpr int kConfirm = CEditPasswordDlg::kConfirmEdit;

// One OK press with these texts typed: the warning it gives (0: none, the dialog ends) and where
// the focus goes.
struct PasswordTry {
  const char* oldPassword;
  const char* newPassword;
  const char* confirmation;
  UINT warning;
  int focus;
};

}  // namespace

TEST(PasswordRule, NeedsEightCharactersALetterAndADigitAndNoReservedCharacter) {
  struct Case {
    const char* password;
    bool valid;
  };
  for (const Case& c : {Case{"abcdefg1", true}, Case{"1234567a", true}, Case{"abcdefgh", false},
                        Case{"12345678", false}, Case{"abc1234", false}, Case{"", false},
                        Case{"abcd=123", false}, Case{"abc~12345", false},
                        // Characters count, not bytes.
                        Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                             "a1",
                             true},
                        Case{"\xC3\xA9\xC3\xA9\xC3\xA9"
                             "a1",
                             false}}) {
    EXPECT_EQ(IsValidPassword(c.password), c.valid) << c.password;
  }
}

using PasswordDialogs = LoginDialogTest;

TEST_F(PasswordDialogs, ADemandedPasswordIsCheckedInOrderAndKeptOnlyWhenAllChecksPass) {
  CLoginMsg reply;
  reply.Text1 = "Your password has expired.";
  const PasswordTry tries[] = {{"", "  ", "", 3665, kNew},
                               {"", "abc", " ", 3667, kConfirm},
                               {"", "abc", "abc", 3668, kNew},
                               {"", "abcdefg1", "abcdefg2", 3669, kConfirm},
                               {"", " abcdefg1 ", "abcdefg1", 0, 0}};
  for (const PasswordTry& t : tries) {
    if (t.warning) Dialogs().ExpectMessageBox(IDOK, LoadResText(t.warning));
  }
  CNewPasswordDlg dialog(&reply, &m_station);
  const int result = Run(dialog, [&](CWnd* wnd) {
    EXPECT_EQ(ItemText(wnd, CNewPasswordDlg::kMessageText), reply.Text1);
    LOGFONT font{};
    wnd->GetDlgItem(CNewPasswordDlg::kMessageText)->GetFont()->GetLogFont(&font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    for (int id : {kNew, kConfirm})
      EXPECT_TRUE(wnd->GetDlgItem(id)->IsKindOf(RUNTIME_CLASS(COrvEdit))) << id;
    for (const PasswordTry& t : tries) {
      SCOPED_TRACE(t.newPassword);
      wnd->SetDlgItemText(kNew, t.newPassword);
      wnd->SetDlgItemText(kConfirm, t.confirmation);
      Click(wnd, IDOK);
      if (!t.warning) break;
      ASSERT_TRUE(wnd->ContinueModal());
      EXPECT_EQ(FocusId(), t.focus);
    }
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetNewPassword().Reveal(), "abcdefg1");
  ASSERT_EQ(Dialogs().Boxes().size(), 4u);
  EXPECT_EQ(Dialogs().Boxes()[0].caption, LoadResText(3666));
}

TEST_F(PasswordDialogs, AChangedPasswordFollowsTheStrictRuleOnlyWhereTheStationHasIt) {
  struct Case {
    bool strict;
    PasswordTry tryOnce;
  };
  const Case cases[] = {
      {false, {"wrong", "abc", "abc", 7383, kOld}},  {false, {" old ", "", "", 3665, kNew}},
      {false, {"old", "abc", "", 3667, kConfirm}},   {false, {"old", "a~c", "a~c", 7341, kNew}},
      {false, {"old", "a=c", "a=c", 7341, kNew}},    {false, {"old", "abc", "abd", 3669, kConfirm}},
      {false, {"old", "abc", "abc", 0, 0}},          {true, {"old", "abc", "abc", 3668, kNew}},
      {true, {"old", "abcdefg1", "abcdefg1", 0, 0}},
  };
  for (const Case& c : cases) {
    const PasswordTry& t = c.tryOnce;
    SCOPED_TRACE(::testing::Message() << c.strict << " " << t.oldPassword << "/" << t.newPassword);
    if (t.warning) Dialogs().ExpectMessageBox(IDOK, LoadResText(t.warning));
    CEditPasswordDlg dialog(c.strict, CSecretText("old"), &m_station);
    const int result = Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(wnd->GetDlgItem(CEditPasswordDlg::kRuleText)->IsWindowVisible(),
                c.strict ? TRUE : FALSE);
      for (int id : {kOld, kNew, kConfirm})
        EXPECT_TRUE(wnd->GetDlgItem(id)->IsKindOf(RUNTIME_CLASS(COrvEdit))) << id;
      wnd->SetDlgItemText(kOld, t.oldPassword);
      wnd->SetDlgItemText(kNew, t.newPassword);
      wnd->SetDlgItemText(kConfirm, t.confirmation);
      Click(wnd, IDOK);
      if (!t.warning) return;
      ASSERT_TRUE(wnd->ContinueModal());
      EXPECT_EQ(FocusId(), t.focus);
      Click(wnd, IDCANCEL);
    });
    EXPECT_EQ(result, t.warning ? IDCANCEL : IDOK);
    if (!t.warning) {
      EXPECT_EQ(dialog.GetNewPassword().Reveal(), t.newPassword);
    }
  }
  EXPECT_EQ(Dialogs().Boxes().front().caption, LoadResText(6592)) << "the old password's caption";
}

TEST_F(PasswordDialogs, TheStrictRuleIsAFeatureOfTheStation) {
  m_global->StationCfg.Features2 = CEditPasswordDlg::kStrictRuleFeature;
  EXPECT_TRUE(CEditPasswordDlg().IsStrictRule());
  m_global->StationCfg.Features2 = 0;
  EXPECT_FALSE(CEditPasswordDlg().IsStrictRule());
}

TEST_F(PasswordDialogs, TheCodeWordPromptHandsBackWhatWasTyped) {
  CPasswordDlg dialog(&m_station);
  EXPECT_EQ(Run(dialog,
                [&](CWnd* wnd) {
                  wnd->SetDlgItemText(CPasswordDlg::kEdit, "open sesame");
                  Click(wnd, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.GetText().Reveal(), "open sesame");
}
