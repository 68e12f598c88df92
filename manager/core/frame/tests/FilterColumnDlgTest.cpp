// The column condition dialog as a list opens it: the number, text and value-list conditions a
// trader confirms or is refused, and the value lists each source offers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/AcctItem.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// Tests drive the dialog from inside: Run queues a callback, opens the dialog modally, and the
// callback plays the trader until it clicks OK or Cancel. A callback that ended without either
// would leave the dialog open and DoModal waiting.
class FilterColumnDialog : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
  }
  void TearDown() override {
    // The screen owns the dialog service, so its failures have to be read before m_screen is
    // reset. They become non-fatal test failures, so the rest of the teardown still runs.
    for (const CString& failure : Dialogs().Failures()) ADD_FAILURE() << failure.GetString();
    // Taken down in the reverse order of SetUp: the global state goes first, while the screen and
    // the temp folder still exist.
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  ScriptedDialogService& Dialogs() { return m_screen->Dialogs(); }
  // The name is both the cache key and the Acct field, so a second call with the same name
  // replaces the first account instead of adding one.
  void AddAccount(const char* name, const char* group, const char* boGroup) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = name;
    acct->GroupId = group;
    acct->BoGroupId = boGroup;
    m_global->Cache.GetAccounts()[name] = std::move(acct);
  }
  // The cast is unchecked. It relies on the handle mapping back to the CCheckListBox object that
  // the dialog attached to this control, so the window must exist when this is called.
  static CCheckListBox* Values(CWnd* dialog) {
    return static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CFilterColumnDlg::kValues)->GetSafeHwnd()));
  }
  // Texts come back in list order, so comparing the result with a vector checks the order and the
  // absence of duplicates as well as the content.
  static std::vector<CString> Entries(CWnd* dialog) {
    std::vector<CString> texts;
    CCheckListBox* list = Values(dialog);
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetText(i, text);
      texts.push_back(text);
    }
    return texts;
  }
  // SendMessage returns after the dialog has handled the command, so a test can look at the
  // outcome on the next line. It sends the command alone and does not change the state of a
  // button.
  static void Click(CWnd* dialog, int id) { dialog->SendMessage(WM_COMMAND, id, 0); }
  // Runs the dialog on `condition` for a column of `kind`; true when it ended with OK.
  bool Run(CFilterItem& condition, int kind, int source,
           ScriptedDialogService::DialogAction action) {
    CFilterColumnDlg dialog;
    dialog.columnKind = kind;
    dialog.valueList = source;
    dialog.columnTitle = "Acct";
    dialog.condition = condition;
    // The action has to be queued before DoModal, which does not return until the dialog has
    // ended.
    Dialogs().OnNextDialog(std::move(action));
    // On any result but OK the copy back is skipped, so the caller's condition keeps the value it
    // came in with.
    if (m_global->DoModal(&dialog, true) != IDOK) return false;
    condition = dialog.condition;
    return true;
  }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
};

// A number column leaves only the comparison mode usable: the text and list modes are disabled,
// and the number field is shown in place of the value list.
TEST_F(FilterColumnDialog, NotEqualWithANumberGivesANumberCondition) {
  CFilterItem condition;
  condition.m_kind = CFilterItem::kNumber;
  ASSERT_TRUE(Run(condition, CFilterItem::kNumber, 0, [](CWnd* dialog) {
    EXPECT_FALSE(dialog->GetDlgItem(CFilterColumnDlg::kTextMode)->IsWindowEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(CFilterColumnDlg::kListMode)->IsWindowEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(CFilterColumnDlg::kNumber)->IsWindowVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CFilterColumnDlg::kValues)->IsWindowVisible());
    auto* ops = static_cast<CComboBox*>(dialog->GetDlgItem(CFilterColumnDlg::kOperator));
    // An exact search from -1 covers the whole list, so the operator is picked by its text and the
    // test does not depend on its position.
    ops->SetCurSel(ops->FindStringExact(-1, "<>"));
    dialog->SetDlgItemText(CFilterColumnDlg::kNumber, "5.5");
    Click(dialog, IDOK);
  }));
  EXPECT_EQ(condition.m_kind, CFilterItem::kNumber);
  EXPECT_EQ(condition.m_operator, CFilterItem::kNotEqual);
  EXPECT_DOUBLE_EQ(condition.m_number, 5.5);
}

TEST_F(FilterColumnDialog, EmptyTextAndEmptyValueSetAreRefusedUntilFilled) {
  AddAccount("ACC1", "G1", "B1");
  CFilterItem text;
  // One box is scripted for the one refused OK. The second OK, with the text filled in, must raise
  // none.
  Dialogs().ExpectMessageBox(IDOK);
  ASSERT_TRUE(Run(text, CFilterItem::kText, 0, [](CWnd* dialog) {
    Click(dialog, IDOK);
    // An ASSERT inside a callback leaves only the callback, not the test. Here it shows that the
    // refused OK did not close the dialog.
    ASSERT_TRUE(dialog->IsWindowVisible());
    dialog->SetDlgItemText(CFilterColumnDlg::kText, "AB");
    Click(dialog, IDOK);
  }));
  EXPECT_EQ(text.m_kind, CFilterItem::kText);
  EXPECT_EQ(text.m_text, "AB");

  CFilterItem values;
  values.m_kind = CFilterItem::kValueSet;
  Dialogs().ExpectMessageBox(IDOK);
  ASSERT_TRUE(
      Run(values, CFilterItem::kValueSet, CFilterColumnDlg::kAccountNames, [](CWnd* dialog) {
        Click(dialog, IDOK);
        ASSERT_TRUE(dialog->IsWindowVisible());
        // Row 0 is ACC1, the one account in the cache, so a single tick is enough to make the set
        // acceptable.
        Values(dialog)->SetCheck(0, 1);
        Click(dialog, IDOK);
      }));
  EXPECT_EQ(values.m_kind, CFilterItem::kValueSet);
  EXPECT_TRUE(values.HasValue("ACC1"));
}

// Switching from the list to the text mode hides the ticked values but must not drop them: the
// result is a text condition that still carries ACC2.
TEST_F(FilterColumnDialog, TickedValuesStayWithATextCondition) {
  AddAccount("ACC1", "", "");
  AddAccount("ACC2", "", "");
  CFilterItem condition;
  condition.m_kind = CFilterItem::kValueSet;
  ASSERT_TRUE(
      Run(condition, CFilterItem::kValueSet, CFilterColumnDlg::kAccountNames, [](CWnd* dialog) {
        Values(dialog)->SetCheck(1, 1);
        // This moves the radio mark but raises no command, so the mode click has to be sent
        // separately for the dialog to swap its fields. The mark is set first so that the handler
        // finds it in place.
        dialog->CheckRadioButton(CFilterColumnDlg::kCompareMode, CFilterColumnDlg::kListMode,
                                 CFilterColumnDlg::kTextMode);
        Click(dialog, CFilterColumnDlg::kTextMode);
        EXPECT_FALSE(dialog->GetDlgItem(CFilterColumnDlg::kValues)->IsWindowVisible());
        dialog->SetDlgItemText(CFilterColumnDlg::kText, "AC");
        Click(dialog, IDOK);
      }));
  EXPECT_EQ(condition.m_kind, CFilterItem::kText);
  EXPECT_EQ(condition.m_text, "AC");
  EXPECT_EQ(condition.GetValues().size(), 1U);
  EXPECT_TRUE(condition.HasValue("ACC2"));
}

// G1 and BO1 each belong to two accounts, so a list that did not remove duplicates would show them
// twice. Both account-derived group sources are tried with and without the broker feature; master
// groups are listed with no feature set.
TEST_F(FilterColumnDialog, ValueSourcesListEachValueOnceAndGroupsOnlyWithBrokerColumns) {
  AddAccount("ACC1", "G1", "BO1");
  AddAccount("ACC2", "G1", "BO2");
  AddAccount("ACC3", "G2", "BO1");
  m_global->Cache.MasterGroups().SetMasterGroup("MASTER", CStringList(), 0, 0, 0, 0, 0);
  // The listed field is the complete expected content in order. The row with source 9 expects an
  // empty list even though the broker feature is on.
  struct Case {
    int source;
    std::uint32_t features;
    std::vector<CString> listed;
  };
  const std::uint32_t broker = CFilterColumnDlg::kBrokerColumnsFeature;
  const Case cases[] = {
      {CFilterColumnDlg::kAccountNames, 0, {"ACC1", "ACC2", "ACC3"}},
      {CFilterColumnDlg::kAccountGroups, broker, {"G1", "G2"}},
      {CFilterColumnDlg::kAccountGroups, 0, {}},
      {CFilterColumnDlg::kMasterGroups, 0, {"MASTER"}},
      {CFilterColumnDlg::kBackOfficeGroups, broker, {"BO1", "BO2"}},
      {CFilterColumnDlg::kBackOfficeGroups, 0, {}},
      {9, broker, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Set before Run builds the dialog, so the dialog sees this case's features from its
    // construction on.
    m_global->StationCfg.Features = c.features;
    CFilterItem condition;
    condition.m_kind = CFilterItem::kValueSet;
    std::vector<CString> listed;
    // The entries are copied out before Cancel, because the list box is gone once the dialog has
    // ended. Run returns false for a cancelled dialog.
    EXPECT_FALSE(Run(condition, CFilterItem::kValueSet, c.source, [&listed](CWnd* dialog) {
      listed = Entries(dialog);
      Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(FilterColumnDialog, MasterGroupsAreListedWithoutAnyAccount) {
  m_global->Cache.MasterGroups().SetMasterGroup("EAST", CStringList(), 0, 0, 0, 0, 0);
  m_global->Cache.MasterGroups().SetMasterGroup("WEST", CStringList(), 0, 0, 0, 0, 0);
  CFilterItem condition;
  condition.m_kind = CFilterItem::kValueSet;
  condition.AddValue("WEST");
  std::vector<CString> listed;
  // GetCheck does not return -1, so the final check also fails if the callback never ran.
  int westTicked = -1;
  EXPECT_FALSE(
      Run(condition, CFilterItem::kValueSet, CFilterColumnDlg::kMasterGroups, [&](CWnd* dialog) {
        listed = Entries(dialog);
        // Row 1 is WEST, the value already in the condition, so a list opened on an existing
        // condition has to show its values ticked.
        westTicked = Values(dialog)->GetCheck(1);
        Click(dialog, IDCANCEL);
      }));
  EXPECT_EQ(listed, (std::vector<CString>{"EAST", "WEST"}));
  EXPECT_EQ(westTicked, 1);
}

}  // namespace
