// The supervisor's firm tables worked by hand on screen: the dialogs opened from the main
// window's menu bar, their buttons clicked and their fields typed into through the presenter,
// and what they send reaching the test order server.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/BorrowListDialogs.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"
#include "tools/OrderServer.h"

namespace {

namespace si = screen_input;

// Each test scripts a dialog with m_dialogs before the action that opens it, then works that
// dialog inside the script. The menu command comes last, and what reached m_orderServer or the
// files is checked after it.
class FirmTablesByHand : public SessionOnScreen {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests use m_main without checking
  // it again.
  void SetUp() override {
    SessionOnScreen::SetUp();
    m_main = LogInMainWindow(CRect(40, 40, 1240, 440));
    ASSERT_NE(m_main, nullptr);
  }

  HWND Item(CWnd* dialog, int id) { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
  bool Click(CWnd* dialog, int id) { return si::ClickControl(*m_presenter, Item(dialog, id)); }
  bool Type(CWnd* dialog, int id, const char* text) {
    return si::TypeInto(*m_presenter, Item(dialog, id), text);
  }
  // A click on a row of a report list, in its first column.
  bool ClickRow(CListCtrl& list, int row) {
    // The row's rectangle is relative to the list, so the list's client origin is added before the
    // click. With an origin of (100, 200) and a label spanning x from 0 and y from 20 to 40, the
    // click lands at (108, 230): a little inside the left edge, half way down the row.
    CRect cell;
    list.GetItemRect(row, &cell, LVIR_LABEL);
    const CPoint origin = WindowManager::Get().ClientOrigin(list.GetSafeHwnd());
    return si::ClickAt(*m_presenter, list.GetSafeHwnd(),
                       CPoint(origin.x + cell.left + 8, origin.y + cell.CenterPoint().y));
  }
  // The script for the dialog must be registered before this call. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void Choose(UINT command) {
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), command));
    // The first failure is read only when there is one, because front() of an empty container is
    // undefined.
    EXPECT_TRUE(m_dialogs.Failures().empty())
        << (m_dialogs.Failures().empty() ? "" : m_dialogs.Failures().front().Str());
  }
};

TEST_F(FirmTablesByHand, ACommissionScheduleIsTypedInAddedAndDeleted) {
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schedules = *dynamic_cast<CCommissionDlg*>(dialog);
    // The rows are waited for, not read at once; the later checks count from this single DEMO row.
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 1; }));
    // The inner script is registered before the click on kAdd that opens its dialog. Registered
    // after it, the script would come too late for the form.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      EXPECT_TRUE(Type(add, CAddEditCommDlg::kName, "PRO"));
      EXPECT_TRUE(Type(add, CAddEditCommDlg::kDescription, "Professional"));
      EXPECT_TRUE(Type(add, CAddEditCommDlg::kGroup, "RETAIL"));
      // The unit from its list: opened by a click, the last entry taken with End and Enter.
      EXPECT_TRUE(Click(add, CAddEditCommDlg::kUnit));
      EXPECT_TRUE(si::PressKey(*m_presenter, add->GetSafeHwnd(), Qt::Key_End));
      EXPECT_TRUE(si::PressKey(*m_presenter, add->GetSafeHwnd(), Qt::Key_Return));
      EXPECT_TRUE(Type(add, CAddEditCommDlg::kRate, "0.5"));
      EXPECT_TRUE(Click(add, CAddEditCommDlg::kPassThru));
      EXPECT_TRUE(Click(add, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CCommissionDlg::kAdd));
    // The typed schedule is the second row, so it is read at index 1 below.
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 2; }));
    EXPECT_EQ(schedules.GetCellText(1, 0), "PRO");
    // The cell joins the typed rate, 0.5, with the unit taken from the end of the list.
    EXPECT_EQ(schedules.GetCellText(1, 3), "0.5 %not");
    // The new row picked by a click and deleted by the button; it goes with the server's word.
    EXPECT_TRUE(ClickRow(schedules.List(), 1));
    EXPECT_TRUE(Click(dialog, CCommissionDlg::kDelete));
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 1; }));
    EXPECT_EQ(schedules.GetCellText(0, 0), "DEMO");
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdCommissions);
  // The expectations inside a script run only if its dialog opens. Without this check a dialog
  // that never came up would let the test pass.
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // One schedule was added and one deleted, so the server's book is back to the single one it
  // began with.
  EXPECT_EQ(m_orderServer->GetBook().commissions.size(), 1u);
}

TEST_F(FirmTablesByHand, AnAllocationSchemeIsTypedInAndSentWhole) {
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schemes = *dynamic_cast<CAcctAllocDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return schemes.Tree().GetCount() == 3; }));
    // The parent is typed in a form of its own; the account under it comes from a second form,
    // scripted separately below.
    m_dialogs.OnNextDialog([&](CWnd* form) {
      EXPECT_TRUE(Type(form, CAddEditAcctAllocDlg::kParent, "DEMOF"));
      EXPECT_TRUE(Click(form, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CAcctAllocDlg::kAddScheme));
    // The new scheme is selected, and its account button awake before the mouse moves.
    EXPECT_TRUE(::IsWindowEnabled(Item(dialog, CAcctAllocDlg::kAddAllocation)));
    // Its first account takes the whole of it.
    m_dialogs.OnNextDialog([&](CWnd* form) {
      // The rate is read before anything is typed, so 100 is what the form itself offers to a
      // scheme that has no account yet.
      CString rate;
      form->GetDlgItemText(CAddEditAcctAllocDlg::kRate, rate);
      EXPECT_EQ(rate, "100");
      EXPECT_TRUE(Type(form, CAddEditAcctAllocDlg::kChild, "DEMO2"));
      EXPECT_TRUE(Click(form, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CAcctAllocDlg::kAddAllocation));
    // The new account is the last line of the tree, indented by two spaces under its scheme.
    EXPECT_EQ(schemes.DescribeTree().back(), "  DEMO2  (100 %)");
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdAcctAlloc);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // Only one allocation was added, yet three changes are awaited: the table goes whole, one change
  // for each of its three entries. The wait also keeps the book from being read half updated.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetAllocChangesReceived() == 3; }));
  const auto& kept = m_orderServer->GetBook().allocations;
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[2].Parent, "DEMOF");
  EXPECT_EQ(kept[2].Child, "DEMO2");
}

TEST_F(FirmTablesByHand, AStationIsPickedByAClickAndShutDownAfterTheQuestion) {
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& status = *dynamic_cast<CLoginStatusMaintDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return status.GetRowCount() == 2; }));
    // The order of the two stations is not relied on: if TRADER2 is not in row 0, it must be in
    // row 1.
    const int row = status.GetCellText(0, 0) == "TRADER2" ? 0 : 1;
    EXPECT_TRUE(ClickRow(status.List(), row));
    // The answer is set before the click that asks the question. The expected text also shows that
    // the click selected exactly one row.
    m_dialogs.ExpectMessageBox(IDYES, "shut down the 1 selected");
    EXPECT_TRUE(Click(dialog, CLoginStatusMaintDlg::kShutdown));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdLoginStatus);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetLoginStatusRequests().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetLoginStatusRequests()[0].stations, std::vector<CString>{"TRADER2"});
}

TEST_F(FirmTablesByHand, ABorrowListSymbolIsLookedUpAndDeletedAndAReloadDeclined) {
  // The server's running count of borrow list requests. It only has meaning as a difference, since
  // the first half of the test already adds to it.
  const auto borrowRequests = [&] {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::HtbMaintRqstMsg));
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    // The list picked from its drop list: opened by a click, stepped with Down, taken with Enter.
    EXPECT_TRUE(Click(dialog, CBorrowListDlg::kListCombo));
    CString list;
    // The loop ends as soon as the field shows HTB-MAIN. The bound, two steps for two lists, keeps
    // a missing name from looping for ever; the ASSERT after it then reports the name.
    for (int step = 0; step < lists.GetCount() && list != "HTB-MAIN"; ++step) {
      EXPECT_TRUE(si::PressKey(*m_presenter, dialog->GetSafeHwnd(), Qt::Key_Down));
      dialog->GetDlgItemText(CBorrowListDlg::kListCombo, list);
    }
    EXPECT_TRUE(si::PressKey(*m_presenter, dialog->GetSafeHwnd(), Qt::Key_Return));
    // The drop list must be closed again before the symbol field is typed into.
    EXPECT_FALSE(lists.GetDroppedState());
    ASSERT_EQ(list, "HTB-MAIN");
    EXPECT_TRUE(Type(dialog, CHtbListMaintDlg::kSymbol, "GME"));
    EXPECT_TRUE(Click(dialog, CHtbListMaintDlg::kLookUp));
    CString limit;
    // An empty limit field means that the answer to the look-up has not come yet, so the wait ends
    // at the first text in it.
    ASSERT_TRUE(WaitFor([&] {
      dialog->GetDlgItemText(CHtbListMaintDlg::kPosLimit, limit);
      return !limit.IsEmpty();
    }));
    EXPECT_EQ(limit, "500");
    EXPECT_TRUE(Click(dialog, CHtbListMaintDlg::kDelete));
    // The list itself must still exist, since at() throws for an unknown name; only the symbol is
    // expected to be gone.
    EXPECT_TRUE(WaitFor(
        [&] { return m_orderServer->GetBook().borrowLists.at("HTB-MAIN").count("GME") == 0; }));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdHardToBorrow);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // Asked first: No sends nothing.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    lists.SetCurSel(lists.FindStringExact(-1, "ETB-DAILY"));
    // The count is taken before the click, so that requests sent by the first dialog are not
    // mistaken for a reload.
    const int asked = borrowRequests();
    m_dialogs.ExpectMessageBox(IDNO, "ETB-DAILY");
    EXPECT_TRUE(Click(dialog, CEtbReloadDlg::kReload));
    // Nothing signals that a message was not sent, so this wait is expected to run out its 300 ms
    // without seeing the count rise.
    EXPECT_FALSE(WaitFor([&] { return borrowRequests() > asked; }, 300));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdEasyToBorrowReload);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

TEST_F(FirmTablesByHand, AMonthsRateAndADestinationAreTypedInAndTheTablesSentWhole) {
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& rates = *dynamic_cast<CInterestRateDlg*>(dialog);
    // Unlike the server-fed lists in the other dialogs, these rows are expected as soon as the
    // dialog opens, without a wait.
    ASSERT_EQ(rates.GetRowCount(), 3);
    // The month on from today's with the arrow key, then the rate typed.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      EXPECT_TRUE(Click(add, CAddEditIntRateDlg::kDate));
      EXPECT_TRUE(si::PressKey(*m_presenter, add->GetSafeHwnd(), Qt::Key_Up));
      EXPECT_TRUE(Type(add, CAddEditIntRateDlg::kRate, "4.5"));
      EXPECT_TRUE(Click(add, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CInterestRateDlg::kAdd));
    // One press of Up must give FEB-26, so the station's date has to lie in the month before it.
    // The new month takes its place at row 1 instead of going to the end.
    EXPECT_EQ(rates.FindMonth("FEB-26"), 1);
    EXPECT_EQ(rates.GetCellText(1, 1), "4.50");
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdInterestRates);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // The whole table arrives as one message after OK: the three rates it had and the new one, with
  // the month now written as 202602.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRateTablesReceived() == 1; }));
  ASSERT_EQ(m_orderServer->GetBook().interestRates.size(), 4u);
  EXPECT_EQ(m_orderServer->GetBook().interestRates[1].Date, "202602");

  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& dests = *dynamic_cast<CPropDestDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return dests.GetRowCount() == 3; }));
    m_dialogs.OnNextDialog([&](CWnd* add) {
      EXPECT_TRUE(Type(add, CAddEditPropDestDlg::kDescription, "Dark pool"));
      EXPECT_TRUE(Type(add, CAddEditPropDestDlg::kName, "dark"));
      EXPECT_TRUE(Type(add, CAddEditPropDestDlg::kRealDest, "nsdq"));
      EXPECT_TRUE(Click(add, CAddEditPropDestDlg::kTypeA));
      EXPECT_TRUE(Click(add, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CPropDestDlg::kAdd));
    // The row shows at once in the dialog; the server's book is checked only after OK has closed
    // it.
    EXPECT_EQ(dests.GetRowCount(), 4);
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdPropDests);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetBook().destinations.size() == 4; }));
  const auto& dark = m_orderServer->GetBook().destinations;
  // The new destination is searched for by its name, so its place in the server's list does not
  // matter.
  const auto added = std::find_if(dark.begin(), dark.end(),
                                  [](const CPropDestItem& d) { return d.Dest == "DARK"; });
  ASSERT_NE(added, dark.end()) << "typed in lower case, kept in upper";
  EXPECT_EQ(added->RealDest, "NSDQ");
  EXPECT_EQ(added->Type, 'A');
}

TEST_F(FirmTablesByHand, BrokerCodesAreImportedEditedExportedLookedUpAndAllDeleted) {
  // Three of the six lines survive: those without a market, a code or a name are dropped. Only the
  // first two commas separate fields, so "Mu, Investimentos" keeps its own comma. The file must be
  // written before the dialog that reads it opens.
  ASSERT_TRUE(WriteUtf16TextFile(
      "$OrvBrokerCodes.dat", {"BR,27,Mu, Investimentos", "US,GSCO,Goldman", "BR,27,Nu Corretora",
                              ",9,Lead comma", "BR,,No code", "BR,8,"}));
  ASSERT_TRUE(WriteUtf16TextFile("imported.dat", {"BR,3,Zeta", "BR,1,Beta", "US,MSCO,Morgan"}));
  // Each row becomes one text with bars between its cells, so a comma inside a name cannot be
  // taken for a separator.
  const auto rows = [](CBrokerCodeListDlg& codes) {
    std::vector<CString> texts;
    for (int row = 0; row < codes.GetRowCount(); ++row) {
      texts.push_back(codes.GetCellText(row, 0) + "|" + codes.GetCellText(row, 1) + "|" +
                      codes.GetCellText(row, 2));
    }
    return texts;
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& codes = *dynamic_cast<CBrokerCodeListDlg*>(dialog);
    EXPECT_EQ(rows(codes), (std::vector<CString>{"US|GSCO|Goldman", "BR|27|Mu, Investimentos",
                                                 "BR|27|Nu Corretora"}))
        << "the file's good lines by name, two of one code both kept";
    // Another file replaces the rows, in its own order.
    m_dialogs.AnswerNextFileDialog("imported.dat");
    EXPECT_TRUE(Click(dialog, CBrokerCodeListDlg::kImport));
    // Zeta stays ahead of Beta, which shows that an import is not sorted by name as the station's
    // own file was.
    EXPECT_EQ(rows(codes), (std::vector<CString>{"BR|3|Zeta", "BR|1|Beta", "US|MSCO|Morgan"}));
    // An edit that gives an entry another's market and code keeps both; the later one wins
    // in the map.
    ASSERT_TRUE(ClickRow(codes.List(), 1));
    m_dialogs.OnNextDialog([&](CWnd* form) {
      // The form opens with the entry's present values, so the text is replaced, not added to.
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(form, CBrokerCodeDlg::kCode), "3"));
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(form, CBrokerCodeDlg::kName), "Alfa"));
      EXPECT_TRUE(Click(form, IDOK));
    });
    EXPECT_TRUE(Click(dialog, CBrokerCodeListDlg::kEdit));
    // The edit sorts the list by name again: Alfa moves from row 1 to row 0, and Zeta from row 0
    // to the end.
    EXPECT_EQ(rows(codes), (std::vector<CString>{"BR|3|Alfa", "US|MSCO|Morgan", "BR|3|Zeta"}));
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "broker-code-list.png");
    m_dialogs.AnswerNextFileDialog("exported.dat");
    EXPECT_TRUE(Click(dialog, CBrokerCodeListDlg::kExport));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdBrokerCodes);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // Alfa and Zeta share market BR and code 3. Zeta comes later in the sorted list, so it replaces
  // Alfa in the map, while both stay in the list and the files.
  EXPECT_EQ(m_global->LookupBrokerName("PETR4.BR", "3"), "Zeta") << "at once, the later entry";
  // Code 27 was in the first file only; the import replaced that entry, so the look-up now gives
  // an empty name.
  EXPECT_EQ(m_global->LookupBrokerName("PETR4.BR", "27"), "");
  std::vector<CString> exported;
  ASSERT_TRUE(ReadUtf16TextFile("exported.dat", exported));
  EXPECT_EQ(exported, (std::vector<CString>{"BR,3,Alfa", "US,MSCO,Morgan", "BR,3,Zeta"}));
  std::vector<CString> kept;
  ASSERT_TRUE(ReadUtf16TextFile("$OrvBrokerCodes.dat", kept));
  // OK writes the station's own file with the same lines, in the same order, as the export.
  EXPECT_EQ(kept, exported);

  // The lookup offers the Brazilian brokers only, code first, by name; OK wants a choice.
  CBrokerCodeLookupDlg lookup(*m_global, m_main);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& brokers = *dynamic_cast<CBrokerCodeLookupDlg*>(dialog);
    // Three codes are held, but Morgan belongs to market US and is left out.
    ASSERT_EQ(brokers.GetRowCount(), 2);
    EXPECT_EQ(brokers.GetCellText(0, 0) + "|" + brokers.GetCellText(0, 1), "3|Alfa");
    EXPECT_EQ(brokers.GetCellText(1, 1), "Zeta");
    m_dialogs.ExpectMessageBox(IDOK, "Select a broker");
    EXPECT_TRUE(Click(dialog, IDOK));
    // The dialog must still be open after the message box, because OK without a choice does not
    // close it.
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    ASSERT_TRUE(ClickRow(brokers.List(), 1));
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "broker-code-lookup.png");
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  EXPECT_EQ(m_global->DoModal(&lookup, true), IDOK);
  EXPECT_EQ(lookup.GetCode(), "3");

  // Every code deleted after the question: OK leaves an empty file and an empty map.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The question is expected before the click that raises it; the rows are gone as soon as it is
    // answered with Yes.
    m_dialogs.ExpectMessageBox(IDYES, "Delete every broker code");
    EXPECT_TRUE(Click(dialog, CBrokerCodeListDlg::kDeleteAll));
    EXPECT_EQ(dynamic_cast<CBrokerCodeListDlg*>(dialog)->GetRowCount(), 0);
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Choose(CMainFrame::kCmdBrokerCodes);
  EXPECT_TRUE(m_global->Cache.GetBrokerNames().empty());
  // The vector still holds the three lines read earlier, so the check below also relies on the
  // read replacing its contents.
  ASSERT_TRUE(ReadUtf16TextFile("$OrvBrokerCodes.dat", kept));
  EXPECT_TRUE(kept.empty());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace
