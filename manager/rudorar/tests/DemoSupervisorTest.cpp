// A supervisor's day on the demo station: the trader list and its editor, the account windows,
// locates, trade maintenance, the messenger and the firm tables, each worked by clicks and keys
// through the presenter against the demo order server, which keeps what they send as a firm's
// server does.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "guilib/OrderEdits.h"
#include "guilib/TreePropSheet.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintRules.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"
#include "manager/maint/accounts/AcctSheetPages.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailRecipientBar.h"
#include "manager/maint/mail/MailViews.h"
#include "manager/maint/traders/TraderEditPages.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/maint/traders/TraderListView.h"
#include "manager/market/locate/LocateOfferDlg.h"
#include "manager/market/locate/LocateWindow.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmBars.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"
#include "tools/OrderServer.h"

namespace {

namespace si = screen_input;

constexpr UINT kMenuTraderList = 32825;
constexpr UINT kMenuAccountList = 32836;
constexpr UINT kMenuTradeMaint = 32829;
constexpr UINT kMenuLocate = 33329;
constexpr UINT kMenuMessenger = 32775;
// The main list's account menu: an account's state and its two values.
constexpr UINT kCmdAccountDisabled = 33310;
constexpr UINT kCmdMaximumLoss = 33304;
constexpr UINT kCmdMaintenanceExcess = 32872;
// The value dialog's edit.
constexpr int kValueEdit = 1168;
// Where the windows open: below the main window's tool bar.
constexpr CPoint kPlace(20, 60);

class DemoSupervisor : public WithTraderHands<DemoStation> {
 protected:
  bool LogIn() {
    m_main = LogInAsDemo();
    return m_main != nullptr;
  }

  // The control `id` of the sheet's page on top.
  static HWND PageItem(CWnd* sheet, int id) {
    CPropertyPage* page = static_cast<CPropertySheet*>(sheet)->GetActivePage();
    CWnd* control = page ? page->GetDlgItem(id) : nullptr;
    return control ? control->GetSafeHwnd() : nullptr;
  }
  static CString TextOf(HWND h) {
    CString text;
    if (CWnd* wnd = CWnd::FromHandle(h)) wnd->GetWindowText(text);
    return text;
  }
  static HWND Item(CWnd* dialog, int id) { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
  // A click on the settings sheet's tree entry titled `title`.
  bool ClickPage(CWnd* sheet, const char* title) {
    auto* tree = dynamic_cast<CTreePropSheet*>(sheet);
    return tree && ClickTreeItemText(tree->GetPageTreeControl(), title);
  }
  // A screen point in the first column of a report list's row.
  static CPoint RowPoint(CListCtrl& list, int item) {
    CRect row;
    list.GetItemRect(item, &row, LVIR_BOUNDS);
    CPoint point(row.left + 20, row.CenterPoint().y);
    list.ClientToScreen(&point);
    return point;
  }
  void ShootAs(HWND top, const std::string& name) {
    si::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, top, ScreenshotFolder() / ("demo-supervisor-" + name + ".png"));
  }
  // What the station said last, for a failure's message.
  std::string LastSaid() const {
    return m_dialogs.Boxes().empty() ? "nothing" : m_dialogs.Boxes().back().text.Str();
  }
  void ExpectNoFailures() {
    for (const auto& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
    EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "a scripted answer was never asked for";
  }

  CTraderListView* OpenTraderList() {
    auto* frame = OpenFromMenu<CTraderListFrame>(kMenuTraderList, kPlace);
    if (!frame) return nullptr;
    frame->MoveWindow(CRect(20, 60, 900, 320));
    CTraderListView* view = frame->GetView();
    // Every trader the server keeps, once.
    const std::size_t kept = m_orderServer->GetStationRecords().size();
    EXPECT_TRUE(WaitFor([&] { return view->GetRowCount() == static_cast<int>(kept) && kept > 1; }))
        << view->GetRowCount() << " rows for " << kept << " traders";
    m_traderList = frame;
    return view;
  }

  CTraderListFrame* m_traderList = nullptr;
};

// Accounts ▸ Trader List: a double click on a trader opens the editor on its full record as
// often as it is asked, the list keeping one row a trader; a description changed in the editor
// reaches the server and the row.
TEST_F(DemoSupervisor, TheTraderListKeepsOneRowATraderAndItsEditorOpens) {
  ASSERT_TRUE(LogIn());
  CTraderListView* view = OpenTraderList();
  ASSERT_NE(view, nullptr);
  const int rows = view->GetRowCount();
  ASSERT_GE(view->FindRow("TRADER2"), 0);
  ShootAs(m_traderList->GetSafeHwnd(), "trader-list");
  for (int round = 0; round < 2; ++round) {
    CString caption;
    m_dialogs.OnNextDialog([&](CWnd* sheet) {
      sheet->GetWindowText(caption);
      EXPECT_TRUE(si::ClickControl(*m_presenter, Item(sheet, IDCANCEL)));
    });
    const int item = view->FindRow("TRADER2");
    ASSERT_GE(item, 0);
    ASSERT_TRUE(
        si::DoubleClickAt(*m_presenter, view->GetSafeHwnd(), RowPoint(view->GetListCtrl(), item)));
    ASSERT_TRUE(WaitFor([&] { return !caption.IsEmpty() && !view->IsEditorOpen(); }))
        << "the editor never opened";
    EXPECT_NE(caption.Find("TRADER2"), -1) << caption.Str();
    Advance(500);
    EXPECT_EQ(view->GetRowCount(), rows) << "round " << round;
  }

  // The window's menu: Edit Trader on the selected trader.
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(ReplaceText(PageItem(sheet, TraderEdit::kDescriptionEdit), "Night desk"));
    ShootAs(sheet->GetSafeHwnd(), "trader-editor");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_traderList->GetSafeHwnd(),
                                    CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(WaitFor([&] {
    const CStationItem* row = view->RowAt(view->FindRow("TRADER2"));
    return row && row->Description == "Night desk";
  }));
  EXPECT_EQ(m_orderServer->GetStationRecords().at("TRADER2").Description, "Night desk");
  EXPECT_EQ(view->GetRowCount(), rows);
  ExpectNoFailures();
}

// Trader List ▸ New Trader: a trader typed in is saved once its firms are entered on the
// Compliance page; another takes its firms from an existing trader by Copy From.
TEST_F(DemoSupervisor, ANewTraderIsSavedWithItsFirms) {
  ASSERT_TRUE(LogIn());
  CTraderListView* view = OpenTraderList();
  ASSERT_NE(view, nullptr);
  using namespace TraderEdit;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(TypeInto(PageItem(sheet, kStationEdit), "TRADER3"));
    EXPECT_TRUE(TypeInto(PageItem(sheet, kPasswordEdit), "night123"));
    // OK without the firms: the sheet says so on the page that holds them.
    m_dialogs.ExpectMessageBox(IDOK, "firm");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    HWND firm = PageItem(sheet, kFirmCombos[0]);
    ASSERT_NE(firm, nullptr) << "the firms' page is not shown";
    EXPECT_TRUE(TypeInto(firm, "ACME"));
    EXPECT_TRUE(TypeInto(PageItem(sheet, kFirmCombos[1]), "ACME2"));
    ShootAs(sheet->GetSafeHwnd(), "trader-editor-firms");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_traderList->GetSafeHwnd(),
                                    CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view->FindRow("TRADER3") >= 0; }));
  const CStationRecordFields& typed = m_orderServer->GetStationRecords().at("TRADER3");
  EXPECT_EQ(typed.Firm, "ACME");
  EXPECT_EQ(typed.Firm2, "ACME2");
  EXPECT_EQ(typed.Password, "night123");

  const CStationRecordFields& model = m_orderServer->GetStationRecords().at("TRADER2");
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    EXPECT_TRUE(TypeInto(PageItem(sheet, kStationEdit), "TRADER4"));
    EXPECT_TRUE(TypeInto(PageItem(sheet, CTlGeneralPage::kCopyFrom), "TRADER2"));
    EXPECT_TRUE(Click(PageItem(sheet, CTlGeneralPage::kCopyButton)));
    EXPECT_TRUE(WaitFor([&] { return !view->IsCopyPending(); }));
    EXPECT_TRUE(ReplaceText(PageItem(sheet, kPasswordEdit), "copy1234"));
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_traderList->GetSafeHwnd(),
                                    CTraderListView::kCmdNewTrader));
  ASSERT_TRUE(WaitFor([&] { return view->FindRow("TRADER4") >= 0; }));
  const CStationRecordFields& copied = m_orderServer->GetStationRecords().at("TRADER4");
  EXPECT_FALSE(model.Firm.IsEmpty());
  EXPECT_EQ(copied.Firm, model.Firm);
  EXPECT_EQ(copied.Firm2, model.Firm2);
  EXPECT_EQ(copied.Description, model.Description);
  ExpectNoFailures();
}

// The editor's limits: a share limit that is no number is refused naming its field, a dollar
// limit below zero is refused, and the trader is saved once both are mended.
TEST_F(DemoSupervisor, TheTraderEditorRefusesLimitsNoServerCanApply) {
  ASSERT_TRUE(LogIn());
  CTraderListView* view = OpenTraderList();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(
      ClickAt(view->GetSafeHwnd(), RowPoint(view->GetListCtrl(), view->FindRow("TRADER2"))));
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    const HWND shares = PageItem(sheet, CTlGeneralPage::kShareLimit);
    const HWND dollars = PageItem(sheet, CTlGeneralPage::kDollarLimit);
    EXPECT_TRUE(ReplaceText(shares, "12x"));
    m_dialogs.ExpectMessageBox(IDOK, "Share limit: Please enter an integer.");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_TRUE(ReplaceText(shares, "1000"));
    EXPECT_TRUE(ReplaceText(dollars, "-500"));
    m_dialogs.ExpectMessageBox(IDOK, "dollar limit cannot be below zero");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd()));
    ShootAs(sheet->GetSafeHwnd(), "trader-editor-limits");
    EXPECT_TRUE(ReplaceText(dollars, "500"));
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_traderList->GetSafeHwnd(),
                                    CTraderListView::kCmdEditTrader));
  ASSERT_TRUE(
      WaitFor([&] { return m_orderServer->GetStationRecords().at("TRADER2").DollarLimit == 500; }));
  EXPECT_EQ(m_orderServer->GetStationRecords().at("TRADER2").ShareLimit, 1000);
  ExpectNoFailures();
}

// Accounts ▸ Commissions: the demo schedule is opened from its row, its group among those
// offered, and saved changed.
TEST_F(DemoSupervisor, TheDemoScheduleIsEditedAndSaved) {
  ASSERT_TRUE(LogIn());
  int groups = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schedules = *dynamic_cast<CCommissionDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 1; }));
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      groups = static_cast<CComboBox*>(edit->GetDlgItem(CAddEditCommDlg::kGroup))->GetCount();
      EXPECT_TRUE(ReplaceText(Item(edit, CAddEditCommDlg::kDescription), "Demo per share"));
      ShootAs(edit->GetSafeHwnd(), "commission-schedule");
      EXPECT_TRUE(Click(Item(edit, IDOK)));
    });
    ASSERT_TRUE(si::DoubleClickAt(*m_presenter, schedules.List().GetSafeHwnd(),
                                  RowPoint(schedules.List(), 0)));
    ASSERT_TRUE(WaitFor([&] { return schedules.GetCellText(0, 1) == "Demo per share"; }))
        << "the station said: " << LastSaid();
    EXPECT_TRUE(Click(Item(dialog, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdCommissions));
  EXPECT_GT(groups, 0) << "no group is offered";
  ASSERT_EQ(m_orderServer->GetBook().commissions.size(), 1u);
  EXPECT_EQ(m_orderServer->GetBook().commissions.front().Description, "Demo per share");
  ExpectNoFailures();
}

// Accounts ▸ Interest Rates: a month's rate typed with a letter in it is not taken for another
// number unseen: the field says below itself what it takes, and the rate typed again is sent.
TEST_F(DemoSupervisor, ARateTypedWithALetterIsToldWhatTheFieldTakes) {
  ASSERT_TRUE(LogIn());
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& rates = *dynamic_cast<CInterestRateDlg*>(dialog);
    ASSERT_EQ(rates.GetRowCount(), 3);
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      const HWND rate = Item(edit, CAddEditIntRateDlg::kRate);
      EXPECT_TRUE(ReplaceText(rate, "4x5"));
      auto* field = dynamic_cast<COrvEdit*>(CWnd::FromHandle(rate));
      ASSERT_NE(field, nullptr);
      CToolTipCtrl* tip = field->GetRefusalTip();
      ASSERT_NE(tip, nullptr) << "the x went unseen";
      EXPECT_TRUE(::IsWindowVisible(tip->GetSafeHwnd()));
      EXPECT_EQ(TextOf(tip->GetSafeHwnd()), "Only a number can be typed here.");
      ShootAs(tip->GetSafeHwnd(), "rate-refused-character");
      EXPECT_TRUE(ReplaceText(rate, "4.5"));
      EXPECT_TRUE(Click(Item(edit, IDOK)));
    });
    ASSERT_TRUE(
        si::DoubleClickAt(*m_presenter, rates.List().GetSafeHwnd(), RowPoint(rates.List(), 0)));
    EXPECT_EQ(rates.GetCellText(0, 1), "4.50");
    EXPECT_TRUE(Click(Item(dialog, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdInterestRates));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRateTablesReceived() == 1; }));
  EXPECT_DOUBLE_EQ(m_orderServer->GetBook().interestRates.front().Rate, 0.045);
  ExpectNoFailures();
}

// Account List ▸ Edit Account opens the account's settings with its margin tiers, and OK saves
// it; the main list's account menu disables an account and sets its maximum loss and its
// maintenance excess.
TEST_F(DemoSupervisor, AccountSettingsMarginTiersAndValuesAreReachable) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenFromMenu<CAcctListFrame>(kMenuAccountList, kPlace);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(20, 60, 980, 360));
  CAcctListView& accounts = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return accounts.FindRow("DEMO1") >= 0; }));
  ASSERT_TRUE(
      ClickAt(frame->GetSafeHwnd(), RowPoint(accounts.GetListCtrl(), accounts.FindRow("DEMO1"))));
  std::vector<CString> pages;
  m_dialogs.OnNextDialog([&](CWnd* sheet) {
    si::Settle(*m_presenter);
    auto* tree = static_cast<CTreeCtrl*>(sheet->GetDlgItem(CTreePropSheet::s_unPageTreeId));
    for (HTREEITEM item = tree ? tree->GetRootItem() : nullptr; item;
         item = tree->GetNextSiblingItem(item)) {
      pages.push_back(tree->GetItemText(item));
    }
    EXPECT_TRUE(ReplaceText(PageItem(sheet, 1748), "Desk one"));
    EXPECT_TRUE(ClickPage(sheet, "Margin"));
    ShootAs(sheet->GetSafeHwnd(), "account-margin");
    EXPECT_TRUE(Click(Item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    CAcctListView::kCmdEditAccount));
  EXPECT_NE(std::find(pages.begin(), pages.end(), CString("Margin")), pages.end());
  const auto accountIn = [&](const char* name) -> const CAcctItem* {
    for (const CAcctItem& a : m_orderServer->GetBook().accounts) {
      if (a.Acct == name) return &a;
    }
    return nullptr;
  };
  ASSERT_TRUE(WaitFor([&] { return accountIn("DEMO1")->Description == "Desk one"; }))
      << "the station said: " << LastSaid();
  // New and Delete Account are offered too.
  m_dialogs.OnNextDialog([&](CWnd* sheet) { EXPECT_TRUE(Click(Item(sheet, IDCANCEL))); });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    CAcctListView::kCmdNewAccount));
  m_dialogs.ExpectMessageBox(IDNO, "DEMO1");
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    CAcctListView::kCmdDeleteAccount));
  frame->DestroyWindow();
  si::Settle(*m_presenter);

  // The main window's account list: DEMO2's menu.
  CZevIdavView& list = *m_main->GetMainList();
  const CItemInfo* demo2 = m_global->Cache.Positions().FindAccountHolder("DEMO2");
  ASSERT_NE(demo2, nullptr);
  const auto rowMenu = [&](UINT command) {
    CListCtrl& rows = list.GetListCtrl();
    int item = -1;
    for (int i = 0; i < rows.GetItemCount(); ++i) {
      if (reinterpret_cast<const CItemInfo*>(rows.GetItemData(i)) == demo2) item = i;
    }
    ASSERT_GE(item, 0);
    const CPoint at = RowPoint(list.GetListCtrl(), item);
    ASSERT_TRUE(ClickAt(m_main->GetSafeHwnd(), at));
    m_dialogs.ChoosePopupCommand(command);
    ASSERT_TRUE(ClickAt(m_main->GetSafeHwnd(), at, Qt::RightButton));
  };
  rowMenu(kCmdAccountDisabled);
  ASSERT_TRUE(WaitFor([&] { return accountIn("DEMO2")->AcctStatus == 1; }));
  const struct {
    UINT command;
    const char* value;
    double (*kept)(const CAcctItem&);
  } values[] = {
      {kCmdMaximumLoss, "5000", [](const CAcctItem& a) { return a.MaxLoss; }},
      {kCmdMaintenanceExcess, "-250", [](const CAcctItem& a) { return a.MaintExcess; }},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.value);
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      EXPECT_TRUE(ReplaceText(Item(dialog, kValueEdit), v.value));
      ShootAs(dialog->GetSafeHwnd(), std::string("account-value-") + v.value);
      EXPECT_TRUE(Click(Item(dialog, IDOK)));
    });
    rowMenu(v.command);
    ASSERT_TRUE(WaitFor([&] { return v.kept(*accountIn("DEMO2")) == std::atof(v.value); }));
  }
  ExpectNoFailures();
}

// Windows ▸ Locate: the account that may borrow and the locate desk are offered; a request
// typed in reaches the server, and its row shows the shares the desk offers.
TEST_F(DemoSupervisor, ALocateIsTypedInSentAndOffered) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenFromMenu<CLocateFrame>(kMenuLocate, kPlace);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(20, 60, 700, 420));
  CLocateBar& bar = frame->Bar();
  auto* accounts = static_cast<CComboBox*>(bar.GetDlgItem(kLocateAcctCombo));
  auto* dests = static_cast<CComboBox*>(bar.GetDlgItem(kLocateDestCombo));
  ASSERT_NE(accounts, nullptr);
  ASSERT_NE(dests, nullptr);
  EXPECT_GT(accounts->GetCount(), 0) << "no account may borrow";
  EXPECT_GT(dests->GetCount(), 0) << "no destination takes locates";
  // Sent with a field missing, the window says which and sends nothing: the quantity first,
  // then the symbol.
  const std::size_t unsent = m_orderServer->GetOrderMsgs().size();
  for (const UINT said : {2893u, 8853u}) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(said));
    ASSERT_TRUE(Click(bar.GetDlgItem(CLocateBar::kSend)->GetSafeHwnd()));
    EXPECT_EQ(LastSaid(), LoadResText(said).Str());
    ASSERT_TRUE(ReplaceText(bar.GetDlgItem(kLocateQtyEdit)->GetSafeHwnd(), "300"));
  }
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), unsent);
  ASSERT_TRUE(ReplaceText(bar.Symbol().GetEdit().GetSafeHwnd(), "gme"));
  ShootAs(frame->GetSafeHwnd(), "locate");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Click(bar.GetDlgItem(CLocateBar::kSend)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }))
      << "the station said: " << LastSaid();
  const COrderMsg& locate = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(locate.Instrument, 'B');
  EXPECT_EQ(locate.Sym, "GME");
  EXPECT_EQ(locate.Qty, 300);
  // The locate's row, with the shares the desk offers of it (the demo desk lends 500 GME).
  CLocateView& rows = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] {
    const SLocateRow* row = rows.GetItemCount() == 1 ? rows.RowAt(0) : nullptr;
    return row && LocateCellText(*row, kLocOfferQtyColumn, frame->Context()) == "300";
  }));
  ExpectNoFailures();
}

// Accounts ▸ Trade Maintenance: a trade typed in and saved shows in the open order monitor's
// trades at once.
TEST_F(DemoSupervisor, ATradeAddedByHandReachesTheOpenMonitor) {
  ASSERT_TRUE(LogIn());
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor, CPoint(20, 420));
  ASSERT_NE(monitor, nullptr);
  // The monitor's Trades tab.
  ASSERT_NE(monitor->GetTabBar(), nullptr);
  auto* tabs = static_cast<CTabCtrl*>(monitor->GetTabBar()->GetDlgItem(CTmOtBar::kTabId));
  ASSERT_NE(tabs, nullptr);
  CRect tab;
  ASSERT_TRUE(tabs->GetItemRect(CSingleMonitorView::kTrade, &tab));
  CPoint tabAt = tab.CenterPoint();
  tabs->ClientToScreen(&tabAt);
  ASSERT_TRUE(ClickAt(tabs->GetSafeHwnd(), tabAt));
  ASSERT_EQ(monitor->GetView()->GetListKind(), CSingleMonitorView::kTrade);
  auto* form = OpenFromMenu<CTradeMaintFrame>(kMenuTradeMaint, kPlace);
  ASSERT_NE(form, nullptr);
  CTradeMaintView& view = *form->GetView();
  using namespace TradeMaintIds;
  const auto edit = [&](int id) {
    CWnd* control = view.GetDlgItem(id);
    CWnd* inner = control ? control->GetWindow(GW_CHILD) : nullptr;
    return (inner ? inner : control)->GetSafeHwnd();
  };
  auto* sides = static_cast<CComboBox*>(view.GetDlgItem(kSide));
  ASSERT_TRUE(Click(sides->GetSafeHwnd()));
  ASSERT_TRUE(Press(sides->GetSafeHwnd(), Qt::Key_Down));
  ASSERT_TRUE(Press(sides->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(ReplaceText(edit(kQty), "700"));
  ASSERT_TRUE(ReplaceText(edit(kSymbol), "IBM"));
  ASSERT_TRUE(ReplaceText(edit(kPrice), "151.5"));
  ASSERT_TRUE(ReplaceText(edit(kAccount), "DEMO1"));
  ASSERT_TRUE(ReplaceText(edit(kDest), "NSDQ"));
  ShootAs(form->GetSafeHwnd(), "trade-maintenance");
  const std::size_t trades = m_orderServer->GetTrades().size();
  ASSERT_TRUE(Click(view.GetDlgItem(kSave)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTrades().size() == trades + 1; }))
      << "the station said: " << LastSaid();
  const int recordId = m_orderServer->GetTrades().back()->RecordId;
  EXPECT_TRUE(WaitFor([&] { return m_global->Cache.FindTradeByNumber(recordId) != nullptr; }))
      << "the station never heard of the trade";
  EXPECT_TRUE(WaitFor([&] { return monitor->GetView()->FindTradeRow(recordId) != nullptr; }))
      << "the trade is not in the monitor";
  monitor->BringWindowToTop();
  ShootAs(monitor->GetSafeHwnd(), "monitor-trade");
  ExpectNoFailures();
}

// Windows ▸ Messenger: the stations there are to write to are offered; a message to one of them
// shows in the conversation, as the server keeps it, and the box is emptied for the next.
TEST_F(DemoSupervisor, AMessageToOneStationIsEchoedInTheConversation) {
  ASSERT_TRUE(LogIn());
  auto* frame = OpenFromMenu<CMailMsgFrame>(kMenuMessenger, kPlace);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(20, 60, 620, 460));
  CMailRecipientDlgBar& bar = *frame->GetBar();
  CTraderCombo& stations = bar.StationCombo();
  EXPECT_TRUE(WaitFor([&] { return stations.FindStringExact(-1, "TRADER2") >= 0; }))
      << "no station is offered";
  ASSERT_TRUE(ReplaceText(stations.GetEdit().GetSafeHwnd(), "trader2"));
  ASSERT_TRUE(TypeInto(frame->GetOutView()->GetSafeHwnd(), "Desk meeting at four"));
  const std::size_t kept = m_orderServer->GetMail().size();
  ASSERT_TRUE(Click(bar.GetDlgItem(CMailRecipientDlgBar::kSendButton)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetMail().size() == kept + 1; }))
      << "the station said: " << LastSaid();
  EXPECT_EQ(m_orderServer->GetMail().back().Station, "TRADER2");
  EXPECT_TRUE(WaitFor([&] {
    return frame->GetInView()->GetText().Find("Desk meeting at four") >= 0;
  })) << "the message is not in the conversation";
  EXPECT_TRUE(frame->GetOutView()->GetText().IsEmpty());
  ShootAs(frame->GetSafeHwnd(), "messenger");
  ExpectNoFailures();
}

}  // namespace
