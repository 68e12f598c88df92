// The symbol lookup as a trader works it from the account list, through the presenter, against
// the test quote server: a search lists what the server found, a slow answer can be stopped
// waiting for and still arrives, and a text the wire cannot carry is refused at the field.

#include <gtest/gtest.h>

#include <memory>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/QuoteServer.h"

namespace {

namespace si = screen_input;
using Lookup = CSymLookupDlg;

class LookupOnScreen : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    m_presenter = MakeTestPresenter();
    // The main window with its account list, as the program makes it.
    m_mainTemplate =
        std::make_unique<CMultiDocTemplate>(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc),
                                            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
    ASSERT_NE(m_mainTemplate->OpenDocumentFile(nullptr), nullptr);
    m_main = m_global->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    m_main->MoveWindow(CRect(20, 20, 900, 400));
    m_app = std::make_unique<CWinApp>("Rudorar");
    m_app->m_pMainWnd = m_main;
    // Logged in from this main window.
    UseQuoteServer();
    UseOrderServer().SetBook(COrderServer::DemoBook());
    GiveCredentials();
    m_main->StartSession();
    ASSERT_TRUE(WaitFor([&] {
      return LoggedIn() && !m_global->IsLoginInProgress() &&
             m_global->FindQuoteRoute(CQuoteServer::kQuotesObject);
    }));
    m_list = m_main->GetMainList();
    ASSERT_NE(m_list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_list->GetListCtrl().GetItemCount() > 0; }));
  }
  void TearDown() override {
    if (m_main && IsWindow(m_main->GetSafeHwnd())) m_main->DestroyWindow();
    m_app.reset();
    m_mainTemplate.reset();
    m_presenter.reset();
    LoggedInSession::TearDown();
  }

  // The lookup chosen from a row's right-click menu, the click as the list's mouse gives it.
  Lookup& Open() {
    m_main->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    CRect cell;
    m_list->GetListCtrl().GetSubItemRect(0, 0, LVIR_BOUNDS, cell);
    const CPoint at = cell.CenterPoint();
    m_dialogs.ChoosePopupCommand(CZevIdavView::kCmdSymbolLookup);
    m_list->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    m_list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    si::Settle(*m_presenter);
    Lookup* lookup = m_list->GetSymbolLookup();
    EXPECT_NE(lookup, nullptr);
    return *lookup;
  }
  HWND Item(Lookup& lookup, int id) { return lookup.GetDlgItem(id)->GetSafeHwnd(); }
  int Rows(Lookup& lookup) {
    return static_cast<CListCtrl*>(lookup.GetDlgItem(Lookup::kResults))->GetItemCount();
  }
  CString Row(Lookup& lookup, int row) {
    auto* list = static_cast<CListCtrl*>(lookup.GetDlgItem(Lookup::kResults));
    return list->GetItemText(row, 0) + " " + list->GetItemText(row, 1);
  }
  // The kind list dropped by a click, moved by `key` and closed with Enter.
  void ChooseKind(Lookup& lookup, Qt::Key key) {
    const HWND kinds = Item(lookup, Lookup::kKindCombo);
    ASSERT_TRUE(si::ClickControl(*m_presenter, kinds));
    ASSERT_TRUE(si::PressKey(*m_presenter, kinds, key));
    ASSERT_TRUE(si::PressKey(*m_presenter, kinds, Qt::Key_Return));
  }
  void Search(Lookup& lookup, const char* text) {
    ASSERT_TRUE(si::ReplaceText(*m_presenter, Item(lookup, Lookup::kSearchText), text));
    ASSERT_TRUE(si::ClickControl(*m_presenter, Item(lookup, Lookup::kSearchButton)));
  }

  std::unique_ptr<CPresenter> m_presenter;
  std::unique_ptr<CMultiDocTemplate> m_mainTemplate;
  std::unique_ptr<CWinApp> m_app;
  CMainFrame* m_main = nullptr;
  CZevIdavView* m_list = nullptr;
};

TEST_F(LookupOnScreen, ASearchListsWhatTheServerFound) {
  Lookup& lookup = Open();
  m_quoteServer->HoldLookups(true);
  Search(lookup, "ms");
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetLookupCount() == 1; }));
  EXPECT_FALSE(::IsWindowEnabled(Item(lookup, Lookup::kSearchButton))) << "busy";
  m_quoteServer->ReleaseLookups();
  ASSERT_TRUE(WaitFor([&] { return !lookup.IsBusy(); }));
  ASSERT_EQ(Rows(lookup), 2);
  EXPECT_EQ(Row(lookup, 0), "MS MS Holdings");
  EXPECT_EQ(Row(lookup, 1), "MSFT MSFT Holdings");
  EXPECT_TRUE(::IsWindowEnabled(Item(lookup, Lookup::kSearchButton)));
  CheckedScreenshot(*m_presenter, lookup.GetSafeHwnd(), ScreenshotFolder() / "symbol-lookup.png");
}

TEST_F(LookupOnScreen, StoppingTheWaitFreesTheButtonsAndALateAnswerIsStillShown) {
  Lookup& lookup = Open();
  m_quoteServer->HoldLookups(true);
  Search(lookup, "ibm");
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetLookupCount() == 1; }));
  EXPECT_TRUE(lookup.IsBusy());
  ASSERT_TRUE(si::ClickControl(*m_presenter, Item(lookup, Lookup::kStopButton)));
  EXPECT_FALSE(lookup.IsBusy());
  EXPECT_TRUE(::IsWindowEnabled(Item(lookup, Lookup::kSearchButton)));
  EXPECT_TRUE(::IsWindowEnabled(Item(lookup, Lookup::kClearButton)));
  // A second search empties the list; the first answer, when it comes, is added after the
  // second's.
  Search(lookup, "aap");
  m_quoteServer->ReleaseLookups();
  ASSERT_TRUE(WaitFor([&] { return Rows(lookup) == 2; }));
  EXPECT_EQ(Row(lookup, 0), "IBM IBM Holdings");
  EXPECT_EQ(Row(lookup, 1), "AAPL AAPL Holdings");
}

TEST_F(LookupOnScreen, ATextTheWireCannotCarryIsRefusedAndNothingWaits) {
  Lookup& lookup = Open();
  m_dialogs.ExpectMessageBox(IDOK, "'~'");
  Search(lookup, "IB~M");
  EXPECT_FALSE(lookup.IsBusy());
  EXPECT_TRUE(::IsWindowEnabled(Item(lookup, Lookup::kSearchButton)));
  EXPECT_EQ(::GetFocus(), Item(lookup, Lookup::kSearchText));
  Advance(100);
  EXPECT_EQ(m_quoteServer->GetLookupCount(), 0);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Commands 1129 and 1130 take what the trader chose into the dialog's search and send nothing.
TEST_F(LookupOnScreen, TheTakeCommandsReadTheChosenSearchAndSendNothing) {
  Lookup& lookup = Open();
  for (const int command : {Lookup::kCmdTakeControls, Lookup::kCmdTakeControlsToo}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(si::ReplaceText(*m_presenter, Item(lookup, Lookup::kSearchText), "GOOG"));
    ChooseKind(lookup, Qt::Key_Down);
    lookup.SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    EXPECT_EQ(lookup.m_searchText, "GOOG");
    EXPECT_EQ(lookup.m_searchKind, 1) << "by company name";
    // Back to a symbol search for the next command.
    ChooseKind(lookup, Qt::Key_Up);
    ASSERT_TRUE(si::ReplaceText(*m_presenter, Item(lookup, Lookup::kSearchText), ""));
    lookup.SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    EXPECT_EQ(lookup.m_searchText, "");
    EXPECT_EQ(lookup.m_searchKind, 0);
  }
  Advance(100);
  EXPECT_EQ(m_quoteServer->GetLookupCount(), 0);
  EXPECT_FALSE(lookup.IsBusy());
}

}  // namespace
