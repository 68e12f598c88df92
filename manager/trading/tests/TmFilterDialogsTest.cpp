// The column condition dialogs as the monitor runs them from its header: a value list ticked on
// the account column, a symbol list, and the input a filter file could not keep, refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "guilib/CodeTables.h"
#include "guilib/ColourButton.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/FilterColSymDlg.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmFilterColumnDlg.h"
#include "manager/trading/monitor/TmPages.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

// Runs the monitor's condition, column and settings dialogs on a headless screen and checks the
// filter, layout and settings they leave behind. A test queues a handler and the expected boxes
// first, then starts the dialog, which stays modal until the handler closes it. Two accounts, a
// global and an open monitor frame are made for each test, and they are taken down in reverse
// order. Many tests look at two column ids, because a condition set on an order column is also set
// on its trade twin.
class FilterDialogs : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    // These two accounts are the values that the account column's list offers.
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
    // The window may be gone already, so the handle is tested first. The frame goes before the
    // global, and the global before the screen.
    if (m_frame && IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    // Read while the screen still exists, since the dialog service belongs to it. A leftover
    // failure fails the test even when its own checks passed.
    for (const CString& failure : Dialogs().Failures()) ADD_FAILURE() << failure.GetString();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  ScriptedDialogService& Dialogs() { return m_screen->Dialogs(); }
  // Takes a column id, which stays the same wherever the layout puts the column, and turns it into
  // the index a header click would set. Returns once the dialog has closed.
  void Edit(int columnId) {
    m_view->SetClickedIndex(m_view->ColumnIndexOf(columnId));
    m_view->GetFilter().EditColumn();
  }
  // Sends the command straight to the dialog and does not press the button itself, so a check mark
  // or radio button has to be set separately.
  static void Click(CWnd* dialog, int id) { dialog->SendMessage(WM_COMMAND, id, 0); }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  // Not owned here: the frame is ended through DestroyWindow in TearDown.
  CSingleMonitorFrame* m_frame = nullptr;
  CSingleMonitorView* m_view = nullptr;
};

TEST_F(FilterDialogs, AccountValuesTickedBecomeAConditionOnBothTwins) {
  Dialogs().OnNextDialog([](CWnd* dialog) {
    auto* list = static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CTmFilterColumnDlg::kValues)->GetSafeHwnd()));
    // One entry for each account in the cache.
    ASSERT_EQ(list->GetCount(), 2);
    // Nothing ticked: refused, the dialog stays.
    Click(dialog, IDOK);
    // The refused OK left the dialog open, so the same list can be ticked and OK tried again.
    list->SetCheck(list->FindStringExact(-1, "ACC2"), 1);
    Click(dialog, IDOK);
  });
  // Queued after the handler but still in time, as nothing runs before Edit.
  Dialogs().ExpectMessageBox(IDOK, "Tick");
  Edit(15);
  const CFilterItem* condition = m_view->GetFilter().GetCondition(15);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->m_kind, CFilterItem::kValueSet);
  EXPECT_TRUE(condition->HasValue("ACC2"));
  EXPECT_FALSE(condition->HasValue("ACC1"));
  // Column 55 is the trade twin of order column 15 and gets its condition from the same OK.
  ASSERT_NE(m_view->GetFilter().GetCondition(55), nullptr);
  EXPECT_TRUE(m_view->GetFilter().IsModified());
  EXPECT_TRUE(m_view->GetHeader().GetFiltered(m_view->ColumnIndexOf(15)));
}

// The side lists offer the words the side cells show: a side ticked in the list keeps the orders
// and fills of that side, on the order column and on its trade twin.
TEST_F(FilterDialogs, SideTickedInTheListKeepsTheRowsOfThatSide) {
  // Order and trade sides have separate word functions, so both words for 'S' are looked up and
  // both are ticked below.
  const CString orderSell = OrvGuiOrderSideCodeToString('S');
  const CString tradeSell = OrvGuiTradeSideCodeToString('S');
  Dialogs().OnNextDialog([&](CWnd* dialog) {
    auto* list = static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CTmFilterColumnDlg::kValues)->GetSafeHwnd()));
    ASSERT_EQ(list->GetCount(), 12) << "six order words and six trade words";
    for (int i = 0; i < list->GetCount(); ++i) {
      CString entry;
      list->GetText(i, entry);
      // A blank entry would be a side code without a word, which the trader could not tell apart.
      EXPECT_FALSE(entry.IsEmpty()) << i;
    }
    list->SetCheck(list->FindStringExact(-1, orderSell), 1);
    list->SetCheck(list->FindStringExact(-1, tradeSell), 1);
    Click(dialog, IDOK);
  });
  Edit(5);
  CTmFilter& filter = m_view->GetFilter();
  // Column 52 is the trade twin of the side column 5.
  ASSERT_NE(filter.GetCondition(52), nullptr);
  CTestCacheRecords orders;
  // With only the sell words ticked, 'S' must pass and 'B' must be held back, for an order row and
  // for a trade row alike.
  for (char side : {'S', 'B'}) {
    COrderUpdateItem& order = orders.AddOrder();
    order.Side = side;
    CTmOrderRow orderRow;
    orderRow.order = orders.Hold(&order);
    EXPECT_EQ(filter.FilterOrderRow(orderRow), side == 'S') << side;
    CTradeUpdateItem trade;
    trade.Side = side;
    CTmTradeRow tradeRow;
    tradeRow.trade = &trade;
    EXPECT_EQ(filter.FilterTradeRow(tradeRow), side == 'S') << side;
  }
}

TEST_F(FilterDialogs, SymbolTextWithACommaIsRefused) {
  Dialogs().OnNextDialog([](CWnd* dialog) {
    // A symbol column opens on its list; the trader picks the text.
    EXPECT_EQ(dialog->IsDlgButtonChecked(CFilterColSymDlg::kListMode), BST_CHECKED);
    // Moves the radio mark only; the click after it is what tells the dialog to change its mode.
    dialog->CheckRadioButton(CFilterColSymDlg::kNumberMode, CFilterColSymDlg::kListMode,
                             CFilterColSymDlg::kTextMode);
    Click(dialog, CFilterColSymDlg::kTextMode);
    // The comma is refused and the dialog stays open, so the second text, "IBM", is the one kept.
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
  // Column 51 is the trade twin of the symbol column 8.
  EXPECT_NE(m_view->GetFilter().GetCondition(51), nullptr);
}

// What the condition fields take from the keyboard: a number field only a signed decimal, a
// symbol field capitals with one "*" at its end.
TEST_F(FilterDialogs, ConditionFieldsTakeOnlyWhatTheirConditionCanHold) {
  // Sends one WM_CHAR for each key, so the field can judge every character; setting the text in
  // one go would not go through the keys.
  auto type = [](CWnd* dialog, int id, const char* keys) {
    CWnd* edit = dialog->GetDlgItem(id);
    for (const char* key = keys; *key; ++key) {
      // The step through unsigned char keeps characters above 127 from turning into huge values by
      // sign extension.
      edit->SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*key)), 0);
    }
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
  };
  CFilterColSymDlg symbols(m_view);
  symbols.columnTitle = "Symbol";
  // Created without a modal loop, so no handler is needed, but the window must be destroyed by
  // hand before the object goes out of scope.
  ASSERT_TRUE(symbols.Create(CFilterColSymDlg::kTemplate, m_view));
  symbols.SetDlgItemText(CFilterColSymDlg::kEntry, "");
  // "i" and "b" become capitals and the first "*" is taken. It has to stay last, so "m" and the
  // second "*" are dropped.
  EXPECT_EQ(type(&symbols, CFilterColSymDlg::kEntry, "ib*m*"), "IB*");
  symbols.DestroyWindow();

  CTmFilterColumnDlg column(m_view);
  column.columnTitle = "Price";
  column.columnKind = CFilterItem::kNumber;
  column.condition.m_kind = CFilterItem::kNumber;
  ASSERT_TRUE(column.Create(CTmFilterColumnDlg::kTemplate, m_view));
  column.SetDlgItemText(CTmFilterColumnDlg::kNumber, "");
  // Only the "x" is dropped: "-1x2.5" becomes "-12.5".
  EXPECT_EQ(type(&column, CTmFilterColumnDlg::kNumber, "-1x2.5"), "-12.5");
  column.SetDlgItemText(CTmFilterColumnDlg::kText, "");
  // This field keeps small letters, but nothing may follow the "*", so "b" is dropped.
  EXPECT_EQ(type(&column, CTmFilterColumnDlg::kText, "a*b"), "a*");
  column.DestroyWindow();
}

TEST_F(FilterDialogs, SymbolListRefusesDuplicatesAndValuesStartingWithATilde) {
  CFilterColSymDlg dialog(m_view);
  dialog.columnKind = CFilterItem::kValueSet;
  dialog.columnTitle = "Symbol";
  dialog.condition.m_kind = CFilterItem::kValueSet;
  // The list opens with this one value, which the "ibm" typed later repeats in another case.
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
    // Of the three tries only MSFT went in, beside the IBM already there.
    EXPECT_EQ(list->GetCount(), 2);
    Click(dlg, IDOK);
  });
  // The two refusals are expected in the order of the tries: the repeat first, then the tilde.
  Dialogs().ExpectMessageBox(IDOK, "already");
  Dialogs().ExpectMessageBox(IDOK, "~");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.condition.m_kind, CFilterItem::kValueSet);
  EXPECT_EQ(dialog.condition.GetValues().size(), 2u);
  EXPECT_TRUE(dialog.condition.HasValue("MSFT"));
}

TEST_F(FilterDialogs, ColumnPageOffersLayoutColumnsFirstAndDropsWhatIsGated) {
  // An all-orders layout holding a gated column and an unknown id; both go on OK.
  CTmColumnPage page;
  // A reference into the page, so the checks after the sheet closes see what OK wrote.
  auto& layout = page.layouts[CSingleMonitorView::kAll];
  // Each slot holds a column id and a width. Ids 8 and 6 are kept, as Symbol and Qty, while 22 and
  // 120 are the ones that go.
  layout[1] = {8, 90};
  layout[2] = {22, 80};
  layout[3] = {120, 70};
  layout[4] = {6, 55};
  CPropertySheet sheet("Columns", m_view);
  sheet.AddPage(&page);
  Dialogs().OnNextDialog([&page](CWnd* dialog) {
    ASSERT_GT(page.GetItemCount(0), 2);
    EXPECT_EQ(page.GetItemText(0, 0), "Symbol");
    EXPECT_TRUE(page.IsChecked(0, 0));
    EXPECT_EQ(page.GetItemText(0, 1), "Qty");
    EXPECT_TRUE(page.IsChecked(0, 1));
    // Then the rest in the offered order, unticked: the time first.
    EXPECT_EQ(page.GetItemText(0, 2), "Time");
    EXPECT_FALSE(page.IsChecked(0, 2));
    // Ticks Time, which must join the layout after the columns already chosen.
    page.SetChecked(0, 2, true);
    Click(dialog, IDOK);
  });
  ASSERT_EQ(sheet.DoModal(), IDOK);
  // Slot 0 holds no column. The rest close up without gaps: 8 stays in slot 1, 6 moves from slot 4
  // to slot 2, the newly ticked 1 takes slot 3, and -1 ends the row.
  EXPECT_EQ(layout[0].ColumnId, -1);
  EXPECT_EQ(layout[1].ColumnId, 8);
  EXPECT_EQ(layout[1].Width, 90);
  EXPECT_EQ(layout[2].ColumnId, 6);
  EXPECT_EQ(layout[3].ColumnId, 1);
  EXPECT_EQ(layout[3].Width, 70);
  EXPECT_EQ(layout[4].ColumnId, -1);
}

TEST_F(FilterDialogs, SettingsSheetRebuildsTheListWithTheChosenColumns) {
  Dialogs().OnNextDialog([](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    // The column page is the sheet's second page, at index 1.
    sheet->SetActivePage(1);
    auto* page = static_cast<CTmColumnPage*>(sheet->GetPage(1));
    // Untick everything but the symbol in the all-orders list.
    for (int i = 0; i < page->GetItemCount(0); ++i) {
      page->SetChecked(0, i, page->GetItemText(0, i) == "Symbol");
    }
    Click(dialog, IDOK);
  });
  m_view->EditProperties();
  EXPECT_EQ(m_view->ColumnIdAt(1), 8);
  // With only Symbol left at index 1, there is no column at index 2.
  EXPECT_EQ(m_view->ColumnIdAt(2), -1);
  // The same OK also writes the layout file, where the one remaining id is kept as text.
  EXPECT_EQ(GetProfileText(m_global->GetLayoutFileName(), "SingleMonitor-0", "AllOrderCols", ""),
            "8");
}

TEST_F(FilterDialogs, GeneralPageMapsThemesAndRefusesASoundWithoutFiles) {
  // The two maps are not each other's inverse: theme 3 shows as radio 1792, but 1792 reads back as
  // 100.
  EXPECT_EQ(CTmGeneralPage::RadioOfTheme(3), 1792);
  EXPECT_EQ(CTmGeneralPage::ThemeOfRadio(1792), 100);
  EXPECT_EQ(CTmGeneralPage::ThemeOfRadio(1791), 9);
  // Starts from a theme other than the one chosen below, so the 7 checked at the end must come
  // from the sheet.
  m_view->m_settings.theme = 3;
  Dialogs().OnNextDialog([](CWnd* sheet) {
    CWnd* page = static_cast<CPropertySheet*>(sheet)->GetPage(0);
    ASSERT_NE(page, nullptr);
    page->CheckDlgButton(CTmGeneralPage::kTradeSound, BST_CHECKED);
    // Marks 1783 and clears the others from 1782 to 1793. It is set before the refused OK and must
    // survive until the second one.
    page->CheckRadioButton(1782, 1793, 1783);
    Click(sheet, IDOK);  // refused: no sound files
    page->CheckDlgButton(CTmGeneralPage::kTradeSound, BST_UNCHECKED);
    Click(sheet, IDOK);
  });
  Dialogs().ExpectMessageBox(IDOK, "sound");
  m_view->EditProperties();
  EXPECT_EQ(m_view->m_settings.theme, 7);
  EXPECT_EQ(m_view->m_settings.tradeSound, 0);
  EXPECT_EQ(m_view->GetThemeColors().even, RGB(255, 255, 255));
}

TEST_F(FilterDialogs, GeneralPageChoosesColoursSoundsAndTheListFont) {
  // With this colour switched on its button is enabled, while the pending-cancel button stays
  // disabled.
  m_view->m_settings.colorPartial = true;
  m_view->m_settings.partialColor = RGB(1, 2, 3);
  LOGFONT chosen{};
  // lfFaceName is an array of fixed size; snprintf cuts a longer name and still ends it with a
  // zero.
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Courier New");
  // A negative height is the character height without the leading: 16 pixels at 96 dots per inch
  // are 16 * 72 / 96 = 12 points.
  chosen.lfHeight = -16;
  chosen.lfWeight = 700;
  // The chooser takes only a file that exists.
  const std::string wav = (std::filesystem::current_path() / "ding.wav").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // chooser looks for it.
  std::ofstream(wav) << "RIFF";
  Dialogs().AnswerNextFileDialog(wav.c_str());
  // The size is in tenths of a point, so 120 is the "12 pt" shown on the page.
  Dialogs().AnswerNextFontDialog(chosen, 120);
  Dialogs().OnNextDialog([](CWnd* sheet) {
    CWnd* page = static_cast<CPropertySheet*>(sheet)->GetPage(0);
    ASSERT_NE(page, nullptr);
    auto* partial =
        static_cast<CColourButton*>(page->GetDlgItem(CTmGeneralPage::kPartialColorButton));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetColor(), RGB(1, 2, 3));
    EXPECT_TRUE(partial->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(CTmGeneralPage::kCxlColorButton)->IsWindowEnabled())
        << "the pending-cancel colour is off";
    partial->SetColor(RGB(10, 20, 30));
    // The page handles its own buttons, so these clicks go to the page, while OK goes to the
    // sheet.
    Click(page, CTmGeneralPage::kSoundButton);
    CString text;
    page->GetDlgItemText(CTmGeneralPage::kSoundText, text);
    // The page shows the bare file name, but the setting checked later keeps the full path.
    EXPECT_EQ(text, "ding.wav");
    Click(page, CTmGeneralPage::kFontButton);
    page->GetDlgItemText(CTmGeneralPage::kFontText, text);
    EXPECT_EQ(text, "Courier New, 12 pt, bold");
    Click(sheet, IDOK);
  });
  m_view->EditProperties();
  EXPECT_EQ(m_view->m_settings.partialColor, RGB(10, 20, 30));
  EXPECT_EQ(m_view->m_settings.tradeWav, wav.c_str());
  LOGFONT now{};
  // Checked before it is used, since a list without a font of its own would give null here.
  ASSERT_NE(m_view->GetListCtrl().GetFont(), nullptr);
  ASSERT_TRUE(m_view->GetListCtrl().GetFont()->GetLogFont(&now));
  EXPECT_STREQ(now.lfFaceName, "Courier New");
  EXPECT_EQ(now.lfWeight, 700);
  // The colour is written as red, green and blue in decimal, parted by spaces.
  EXPECT_EQ(GetProfileText(m_global->GetLayoutFileName(), "SingleMonitor-0", "PartialColor", ""),
            "10 20 30");
}

}  // namespace
