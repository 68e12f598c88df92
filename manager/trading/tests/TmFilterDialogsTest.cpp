// The column condition dialogs as the monitor runs them from its header: a value list ticked on
// the account column, a symbol list, and the input a filter file could not keep, refused.

#include <gtest/gtest.h>

#include <memory>

#include "manager/core/session/Global.h"
#include "manager/trading/monitor/FilterColSymDlg.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmFilterColumnDlg.h"
#include "msglib/admin/AcctItem.h"
#include "platform/base/Numbers.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/HeadlessScreen.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

class FilterDialogs : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    for (const char* name : {"ACC1", "ACC2"}) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct = name;
      m_global->Cache.GetAccounts()[name] = std::move(acct);
    }
    m_frame = CSingleMonitorFrame::Open({});
    ASSERT_NE(m_frame, nullptr);
    m_view = m_frame->GetView();
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    for (const CString& failure : Dialogs().Failures()) ADD_FAILURE() << failure.GetString();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  ScriptedDialogService& Dialogs() { return m_screen->Dialogs(); }
  void Edit(int columnId) {
    m_view->SetClickedIndex(m_view->ColumnIndexOf(columnId));
    m_view->GetFilter().EditColumn();
  }
  static void Click(CWnd* dialog, int id) { dialog->SendMessage(WM_COMMAND, id, 0); }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  CSingleMonitorFrame* m_frame = nullptr;
  CSingleMonitorView* m_view = nullptr;
};

TEST_F(FilterDialogs, AccountValuesTickedBecomeAConditionOnBothTwins) {
  Dialogs().OnNextDialog([](CWnd* dialog) {
    auto* list = static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CTmFilterColumnDlg::kValues)->GetSafeHwnd()));
    ASSERT_EQ(list->GetCount(), 2);
    // Nothing ticked: refused, the dialog stays.
    Click(dialog, IDOK);
    list->SetCheck(list->FindStringExact(-1, "ACC2"), 1);
    Click(dialog, IDOK);
  });
  Dialogs().ExpectMessageBox(IDOK, "Tick");
  Edit(15);
  const CFilterItem* condition = m_view->GetFilter().GetCondition(15);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->m_kind, CFilterItem::kValueSet);
  EXPECT_TRUE(condition->HasValue("ACC2"));
  EXPECT_FALSE(condition->HasValue("ACC1"));
  ASSERT_NE(m_view->GetFilter().GetCondition(55), nullptr);
  EXPECT_TRUE(m_view->GetFilter().IsModified());
  EXPECT_TRUE(m_view->GetHeader().GetFiltered(m_view->ColumnIndexOf(15)));
}

TEST_F(FilterDialogs, SymbolTextWithACommaIsRefused) {
  Dialogs().OnNextDialog([](CWnd* dialog) {
    // A symbol column opens on its list; the trader picks the text.
    EXPECT_EQ(dialog->IsDlgButtonChecked(CFilterColSymDlg::kListMode), BST_CHECKED);
    dialog->CheckRadioButton(CFilterColSymDlg::kNumberMode, CFilterColSymDlg::kListMode,
                             CFilterColSymDlg::kTextMode);
    Click(dialog, CFilterColSymDlg::kTextMode);
    dialog->SetDlgItemText(CFilterColSymDlg::kEntry, "IBM,MSFT");
    Click(dialog, IDOK);
    dialog->SetDlgItemText(CFilterColSymDlg::kEntry, "IBM");
    Click(dialog, IDOK);
  });
  Dialogs().ExpectMessageBox(IDOK, "comma");
  Edit(8);
  const CFilterItem* condition = m_view->GetFilter().GetCondition(8);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->m_kind, CFilterItem::kText);
  EXPECT_EQ(condition->m_text, "IBM");
  EXPECT_NE(m_view->GetFilter().GetCondition(51), nullptr);
}

TEST_F(FilterDialogs, SymbolListRefusesDuplicatesAndValuesStartingWithATilde) {
  CFilterColSymDlg dialog(m_view);
  dialog.columnKind = CFilterItem::kValueSet;
  dialog.columnTitle = "Symbol";
  dialog.condition.m_kind = CFilterItem::kValueSet;
  dialog.condition.AddValue("IBM");
  Dialogs().OnNextDialog([](CWnd* dlg) {
    auto* list = static_cast<CListBox*>(dlg->GetDlgItem(CFilterColSymDlg::kList));
    ASSERT_EQ(list->GetCount(), 1);
    dlg->SetDlgItemText(CFilterColSymDlg::kEntry, "ibm");
    Click(dlg, CFilterColSymDlg::kAdd);
    dlg->SetDlgItemText(CFilterColSymDlg::kEntry, "~X");
    Click(dlg, CFilterColSymDlg::kAdd);
    dlg->SetDlgItemText(CFilterColSymDlg::kEntry, "MSFT");
    Click(dlg, CFilterColSymDlg::kAdd);
    EXPECT_EQ(list->GetCount(), 2);
    Click(dlg, IDOK);
  });
  Dialogs().ExpectMessageBox(IDOK, "already");
  Dialogs().ExpectMessageBox(IDOK, "~");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.condition.m_kind, CFilterItem::kValueSet);
  EXPECT_EQ(dialog.condition.GetValues().size(), 2u);
  EXPECT_TRUE(dialog.condition.HasValue("MSFT"));
}

}  // namespace
