// The choice of servers from a directory server's list, the server information and a connection
// of the trader editor.

#include <fstream>

#include "manager/admin/SocketInfo.h"
#include "manager/core/login/LoginConnectionsDlg.h"
#include "manager/core/login/NewConnectionDlg.h"
#include "manager/core/login/ServerInfoDlg.h"
#include "manager/core/login/tests/LoginDialogTest.h"
#include "manager/core/services/NetDiagnostics.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The path is relative, so the file lands in the fixture's working folder and one test's stored
// choice does not reach the next.
constexpr char kGlobalFile[] = ".\\$OrvGlobal.ini";
constexpr int kOrderList = 2295;
constexpr int kNaList = 2296;
constexpr int kEuropeList = 2299;

void AddServer(CLoginMsg& list, const char* type, const char* region, const char* ip, int port,
               int ping) {
  auto item = std::make_unique<CLoginServerItem>();
  item->ServerType = type;
  item->Region = region;
  item->Ip = ip;
  item->Port = port;
  item->PingTime = ping;
  list.LoginServers.push_back(std::move(item));
}

// Order servers with a tie for the fastest, North American quote servers one of which did not
// answer, a European one that did not answer and one of a region the dialog does not show.
void FillServerList(CLoginMsg& list) {
  AddServer(list, "CS", "NA", "10.0.0.9", 19000, 12);
  AddServer(list, "CS", "NA", "10.0.0.20", 19000, 5);
  AddServer(list, "CS", "NA", "10.0.0.5", 19000, 5);
  AddServer(list, "QCS", "NA", "10.1.0.1", 9000, 7);
  AddServer(list, "QCS", "NA", "10.1.0.3", 9000, 3);
  // A ping of -1 stands for no answer. It is also the lowest number in the list, so a plain search
  // for the minimum would wrongly mark this server.
  AddServer(list, "QCS", "NA", "10.1.0.2", 9000, -1);
  AddServer(list, "QCS", "EUROPE", "10.4.0.1", 9000, -1);
  AddServer(list, "QCS", "MARS", "10.9.0.1", 9000, 1);
}

CListCtrl* List(CWnd* dialog, int id) { return static_cast<CListCtrl*>(dialog->GetDlgItem(id)); }

// Reads column 1, the address, from top to bottom, so a comparison checks the sort order as well
// as the content.
std::vector<CString> Addresses(CWnd* dialog, int id) {
  std::vector<CString> rows;
  CListCtrl* list = List(dialog, id);
  for (int row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row, 1));
  return rows;
}

// The address of the marked row, empty when none is marked.
CString Marked(CWnd* dialog, int id) {
  CListCtrl* list = List(dialog, id);
  CString marked;
  // The loop goes on after a match, so that a second marked row fails the expectation instead of
  // passing unseen.
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetItemText(row, 0) == CLoginConnectionsDlg::kMark) {
      EXPECT_TRUE(marked.IsEmpty()) << "one mark per list";
      marked = list->GetItemText(row, 1);
    }
  }
  return marked;
}

int ComboIndex(CWnd* dialog) {
  return static_cast<CComboBox*>(dialog->GetDlgItem(CLoginConnectionsDlg::kModeCombo))->GetCurSel();
}

class ConnectionDialogs : public LoginDialogTest {
 protected:
  // The test framework builds a new fixture for each test, so the list starts out the same every
  // time. The dialogs get its address and must not outlive it.
  ConnectionDialogs() { FillServerList(m_list); }
  CLoginMsg m_list;
};

}  // namespace

TEST_F(ConnectionDialogs, ServersGoToTheirRegionsListSortedByAddressWithTheFastestMarked) {
  CLoginConnectionsDlg dialog(&m_list, &m_station);
  Run(dialog, [&](CWnd* wnd) {
    EXPECT_EQ(Addresses(wnd, kOrderList),
              (std::vector<CString>{"10.0.0.5", "10.0.0.9", "10.0.0.20"}));
    EXPECT_EQ(Addresses(wnd, kNaList), (std::vector<CString>{"10.1.0.1", "10.1.0.2", "10.1.0.3"}));
    EXPECT_EQ(Marked(wnd, kOrderList), "10.0.0.20") << "of equal pings the first listed wins";
    EXPECT_EQ(Marked(wnd, kNaList), "10.1.0.3");
    EXPECT_EQ(Marked(wnd, kEuropeList), "") << "a server that did not answer is never marked";
    // Eight servers go in. Three order servers, three North American and one European quote server
    // make 7; the one from MARS has no list to go to.
    int shown = 0;
    for (const auto& list : CLoginConnectionsDlg::kLists) {
      shown += List(wnd, list.id)->GetItemCount();
    }
    EXPECT_EQ(shown, 7) << "a region the dialog does not know is left out";
    EXPECT_EQ(ComboIndex(wnd), 0);

    CListCtrl* list = List(wnd, kOrderList);
    CRect client;
    list->GetClientRect(&client);
    // Room for a vertical scroll bar is taken off first. The address column gets half of the rest
    // plus what the division leaves over: a width of 403 gives 203, 100 and 100, which fills the
    // list exactly.
    const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(list->GetColumnWidth(0), 0);
    EXPECT_EQ(list->GetColumnWidth(1), 2 * (width / 4) + width % 4);
    EXPECT_EQ(list->GetColumnWidth(2), width / 4);
    EXPECT_EQ(list->GetColumnWidth(3), width / 4);
    // The row's data holds the address as a number, and row 0 must carry the data of the address
    // that sorted first.
    EXPECT_EQ(list->GetItemData(0), CNetDiagnostics::ParseIpAddress("10.0.0.5"));

    // The mark column has no width, so the mark's text cannot be seen. The colours of the drawn
    // row are what tells the user, and they are read from the screen here.
    const auto screen = m_screen->Screen(list);
    const auto marked = screen->FindText("10.0.0.20");
    const auto other = screen->FindText("10.0.0.9");
    ASSERT_TRUE(marked && other);
    EXPECT_EQ(marked->textColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(marked->bkColor, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(other->textColor, GetSysColor(COLOR_WINDOWTEXT));
    // The action has to end the dialog itself, because Run does not return before DoModal does.
    Click(wnd, IDCANCEL);
  });
}

TEST_F(ConnectionDialogs, AStoredChoiceIsMarkedOnlyWhenTheUserChoosesTheServers) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // The settings are written before the dialog is built, so they are in place whenever it reads
    // them.
    WritePrivateProfileString("ConnectSelect", "Default", mode ? "1" : "0", kGlobalFile);
    WritePrivateProfileString("ConnectSelect", "QcsNA", "10.1.0.1:9000", kGlobalFile);
    WritePrivateProfileString("ConnectSelect", "Cs", "10.0.0.77:19000", kGlobalFile);
    CLoginConnectionsDlg dialog(&m_list, &m_station);
    Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(ComboIndex(wnd), mode);
      EXPECT_EQ(Marked(wnd, kNaList), mode ? "10.1.0.1" : "10.1.0.3");
      EXPECT_EQ(Marked(wnd, kOrderList), "10.0.0.20") << "a stored server not in the list";
      Click(wnd, IDCANCEL);
    });
  }
}

TEST_F(ConnectionDialogs, PickingARowMarksItAsTheUsersChoiceAndTheAutomaticModeMarksTheFastest) {
  CLoginConnectionsDlg dialog(&m_list, &m_station);
  Run(dialog, [&](CWnd* wnd) {
    CListCtrl* list = List(wnd, kNaList);
    // Selecting the row from code makes the list control notify its parent just as a click does,
    // which is how the dialog learns of the choice.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Marked(wnd, kNaList), "10.1.0.1");
    EXPECT_EQ(ComboIndex(wnd), 1);
    EXPECT_EQ(list->GetSelectedCount(), 0u) << "the mark alone shows the choice";

    auto* combo = static_cast<CComboBox*>(wnd->GetDlgItem(CLoginConnectionsDlg::kModeCombo));
    combo->SetCurSel(0);
    // SetCurSel changes the combo box without a CBN_SELCHANGE, so the test sends the notification
    // that a user's choice would cause.
    wnd->SendMessage(WM_COMMAND, MAKEWPARAM(CLoginConnectionsDlg::kModeCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    EXPECT_EQ(Marked(wnd, kNaList), "10.1.0.3");
    Click(wnd, IDCANCEL);
  });
}

TEST_F(ConnectionDialogs, OkNeedsAnOrderServerAndAModeThenKeepsTheChoiceForTheNextRun) {
  // Both quote regions have a server that answered, so the order server is the one thing this list
  // lacks.
  CLoginMsg quotesOnly;
  AddServer(quotesOnly, "QCS", "NA", "10.1.0.3", 9000, 3);
  AddServer(quotesOnly, "QCS", "EUROPE", "10.4.0.2", 9100, 4);
  Dialogs().ExpectMessageBox(IDOK, LoadResText(7329));
  CLoginConnectionsDlg refused(&quotesOnly, &m_station);
  Run(refused, [&](CWnd* wnd) {
    Click(wnd, IDOK);
    // A dialog that had accepted OK would have ended its modal run by now, so this shows that the
    // refusal kept it open.
    ASSERT_TRUE(wnd->ContinueModal()) << "every quote list marked is not enough";
    EXPECT_EQ(FocusId(), kOrderList);
    Click(wnd, IDCANCEL);
  });
  // Neither the refused OK nor the cancel may write the settings, so the read gives back its
  // default.
  EXPECT_EQ(GetProfileText(kGlobalFile, "ConnectSelect", "Default", "none"), "none");

  Dialogs().ExpectMessageBox(IDOK, LoadResText(7331));
  CLoginConnectionsDlg dialog(&m_list, &m_station);
  const int result = Run(dialog, [&](CWnd* wnd) {
    auto* combo = static_cast<CComboBox*>(wnd->GetDlgItem(CLoginConnectionsDlg::kModeCombo));
    EXPECT_TRUE(combo->IsKindOf(RUNTIME_CLASS(COrvCombo)));
    // An index of -1 clears the combo box, which leaves the dialog without a mode. The order
    // server is marked already, so the refusal can come from the mode alone.
    combo->SetCurSel(-1);
    Click(wnd, IDOK);
    ASSERT_TRUE(wnd->ContinueModal());
    EXPECT_EQ(FocusId(), CLoginConnectionsDlg::kModeCombo);
    combo->SetCurSel(0);
    Click(wnd, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  // The entries follow the order of kLists, and the loop indexes this array up to kListCount, so a
  // new list needs a new entry. The European text is empty because its one server did not answer.
  const char* expected[] = {"10.0.0.20:19000", "10.1.0.3:9000", "", "", "", ""};
  for (int i = 0; i < CLoginConnectionsDlg::kListCount; ++i) {
    EXPECT_EQ(dialog.GetResult(i), expected[i]) << i;
    // The default "none" tells a key stored with an empty text from a key that was not written at
    // all.
    EXPECT_EQ(GetProfileText(kGlobalFile, "ConnectSelect",
                             CLoginConnectionsDlg::kLists[i].settingKey, "none"),
              expected[i]);
  }
  EXPECT_EQ(GetProfileText(kGlobalFile, "ConnectSelect", "Default"), "0");
}

TEST_F(ConnectionDialogs, ServerInformationListsWhereEachQuoteServerSentTheStation) {
  // The first entry has no redirection and must show its own address. The second one was sent on,
  // and both its host and its port must be replaced.
  std::list<std::unique_ptr<SOCKETINFO>> entries;
  entries.push_back(std::make_unique<SOCKETINFO>());
  entries.back()->Address = "10.1.0.1";
  entries.back()->Port = 9000;
  entries.push_back(std::make_unique<SOCKETINFO>());
  entries.back()->Address = "10.1.0.2";
  entries.back()->Port = 9000;
  entries.back()->RedirectedAddress = "10.1.0.9";
  entries.back()->RedirectedPort = 9100;

  CServerInfoDlg dialog(&m_station);
  dialog.m_user = "TRADER1";
  dialog.m_orderServer = CServerInfoDlg::FormatOrderServer("10.0.0.5", 19000);
  dialog.m_serverLines = CServerInfoDlg::QuoteServerLines(entries);
  Run(dialog, [&](CWnd* wnd) {
    EXPECT_EQ(ItemText(wnd, CServerInfoDlg::kUserText), "TRADER1");
    EXPECT_EQ(ItemText(wnd, CServerInfoDlg::kOrderServerText), "10.0.0.5:19000");
    auto* list = static_cast<CListBox*>(wnd->GetDlgItem(CServerInfoDlg::kQuoteServerList));
    ASSERT_EQ(list->GetCount(), 2);
    CString line;
    list->GetText(0, line);
    EXPECT_EQ(line, "10.1.0.1:9000");
    list->GetText(1, line);
    EXPECT_EQ(line, "10.1.0.9:9100");
    Click(wnd, IDOK);
  });
}

TEST_F(ConnectionDialogs, ANewConnectionNeedsAnAddressAPortAndAPairNotListedYet) {
  const DWORD address = CNetDiagnostics::ParseIpAddress("10.0.0.5");
  // A warning of 0 marks the case that is accepted; its focus value is then not used.
  struct Case {
    DWORD address;
    int port;
    UINT warning;
    int focus;
  };
  // Each refused row breaks a single rule: no address, no port, or a pair that is listed already.
  // The last row differs from the listed pair in its port alone, so the address by itself must not
  // count as a duplicate.
  const Case cases[] = {{0, 19000, 3595, CNewConnectionDlg::kAddressControl},
                        {address, 0, 3597, CNewConnectionDlg::kPortEdit},
                        {address, 19000, 6712, CNewConnectionDlg::kAddressControl},
                        {address, 19050, 0, 0}};
  for (const bool editMode : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << editMode << " " << c.port);
      if (c.warning) Dialogs().ExpectMessageBox(IDOK, LoadResText(c.warning));
      CNewConnectionDlg dialog(
          editMode, [&](std::uint32_t a, int p) { return a == address && p == 19000; }, &m_station);
      dialog.m_address = c.address;
      dialog.m_port = c.port;
      const int result = Run(dialog, [&](CWnd* wnd) {
        CString title;
        wnd->GetWindowText(title);
        EXPECT_EQ(title, LoadResText(editMode ? 6714 : 6715));
        Click(wnd, IDOK);
        // The accepted case has ended the dialog with OK, so there is nothing left to check or
        // cancel.
        if (!c.warning) return;
        ASSERT_TRUE(wnd->ContinueModal());
        // The address control is made up of several fields, and the focus may be on one of them.
        // The parent's id is therefore accepted as well.
        EXPECT_TRUE(FocusId() == c.focus || ::GetDlgCtrlID(::GetParent(::GetFocus())) == c.focus)
            << "the focus is on the control or one of its fields";
        Click(wnd, IDCANCEL);
      });
      EXPECT_EQ(result, c.warning ? IDCANCEL : IDOK);
    }
  }
  EXPECT_EQ(Dialogs().Boxes().front().caption, LoadResText(3593));
}
