/*
 * Tests the main window's account list against accounts placed in the cache: cell texts, colours,
 * widths, sorting, filtering, stored settings, copying and the status panes. A test adds its
 * accounts and writes its profile entries first and then calls Open, which builds the window from
 * its template and fills the list. Figures can still be changed after that, since the cells read
 * the cached items. Timers run as the headless screen is advanced, so sorting at an interval needs
 * no real waiting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "guilib/OrvHeaderCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/AcctMsgs.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// The main window from its template, with accounts in the cache and figures on their totals.
class MainList : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Fixes the decimal point and the thousands comma, so that expected texts such as "(1,234.50)"
    // do not depend on the machine's locale.
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
  }
  void TearDown() override {
    // The handle is tested as well as the pointer, because a frame that was closed during a test
    // has deleted itself and leaves m_frame dangling. The window goes before the template and the
    // global state it uses.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    m_template.reset();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // Puts the account into the cache through a reply message, so the store builds its holder the
  // usual way. The reference points at the cached holder itself: figures set through it, even
  // after Open, are what the list shows.
  CItemInfo& AddAccount(const char* name, const char* group = "") {
    CAcctRplyMsg reply;
    reply.LastAcct = "more";
    auto item = std::make_unique<CAcctItem>();
    item->Acct = name;
    item->GroupId = group;
    item->Description = CString(name) + " desk";
    reply.Accts.push_back(std::move(item));
    CString last;
    m_global->Cache.Positions().ApplyAccountReply(reply, last);
    return *m_global->Cache.Positions().FindAccountHolder(name);
  }
  // Call this after the profile entries are written, because the view reads them while it is being
  // created. Rebuild then fills the rows from the cached accounts. A failing ASSERT returns from
  // Open alone, not from the test that called it.
  void Open() {
    m_template = std::make_unique<CMultiDocTemplate>(
        110, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
    ASSERT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    m_frame = m_global->GetMainWindow();
    ASSERT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_frame->MoveWindow(CRect(0, 0, 1200, 400));
    m_view = m_frame->GetMainList();
    ASSERT_NE(m_view, nullptr);
    m_view->Rebuild();
  }
  CString Cell(const char* acct, int column) {
    return m_view->GetCellText(m_global->Cache.Positions().FindAccountHolder(acct), column);
  }
  // Reads the rows in the order they are displayed. Each row's item data holds the pointer to its
  // account holder, and column 0 is the account's name.
  std::vector<CString> RowNames() {
    std::vector<CString> names;
    CListCtrl& list = m_view->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
      names.push_back(
          m_view->GetCellText(reinterpret_cast<const CItemInfo*>(list.GetItemData(i)), 0));
    }
    return names;
  }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  std::unique_ptr<CMultiDocTemplate> m_template;
  CMainFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
  CZevIdavView* m_view = nullptr;
};

TEST_F(MainList, CellsShowTheAccountsFigures) {
  CItemInfo& a = AddAccount("ACC1", "G1");
  a.Real = -1234.5;
  a.TotalPnl = 250;
  a.SharesBot = 12000;
  a.LongValue = 1000;
  a.ShortValue = 400;
  a.GrossValue = 1400;
  Open();
  // Negative amounts stand in parentheses, whole numbers get thousands separators, and column 19
  // is the net of long and short: 1,000 - 400 = 600.00.
  const struct {
    int column;
    const char* text;
  } cases[] = {
      {0, "ACC1"},           {1, "G1"},     {2, "ACC1 desk"}, {3, "0"},
      {4, "(1,234.50)"},     {6, "250.00"}, {7, "12,000"},    {19, "600.00"},
      {30, "See 'Balance'"}, {35, "-"},     {43, "-"},        {45, "USD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cell("ACC1", c.column), c.text) << c.column;
  // The setting is read whenever a cell's text is asked for, so it takes effect without a Rebuild.
  m_view->m_settings.decimals = false;
  EXPECT_EQ(Cell("ACC1", 6), "250");
}

// The current balance stands on the account's net liquidity, or on its maintenance excess when
// bit 27 of its third flag word says so; its leverage follows.
TEST_F(MainList, TheCurrentBalanceStandsOnTheFigureTheAccountNames) {
  CItemInfo& a = AddAccount("ACC1");
  a.TotalPnl = 250;
  a.GrossValue = 10500;
  Open();
  // Net liquidity, maintenance excess and the flags belong to the account record, not to the
  // CItemInfo that carries the P&L figures, so they are set here separately.
  CAcctItem& acct = *m_global->Cache.GetAccounts().at("ACC1");
  acct.NetLiq = 8000;
  acct.MaintExcess = 5000;
  // Net liquidity plus total P&L: 8,000 + 250. With the flag set below, the excess takes its
  // place: 5,000 + 250 = 5,250.
  EXPECT_EQ(Cell("ACC1", 33), "8,250.00");
  acct.Flags3 |= 1 << 27;
  EXPECT_EQ(Cell("ACC1", 33), "5,250.00");
  // Gross value over current balance: 10,500 / 5,250 = 2.00.
  EXPECT_EQ(Cell("ACC1", 28), "2.00");
  acct.MaintExcess = -1250;
  // The balance may fall below zero: -1,250 + 250 = -1,000.
  EXPECT_EQ(Cell("ACC1", 33), "(1,000.00)");
}

TEST_F(MainList, FreshColumnsTakeTheirSamplesWidthAndOnlyTheFillerStretches) {
  // Opened without accounts, so the widths can only come from the samples and not from any row.
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  // Realized, unrealized and total P&L share one sample; none of them was stretched or squeezed
  // while the columns went in.
  EXPECT_EQ(list.GetColumnWidth(6), list.GetColumnWidth(4));
  EXPECT_EQ(list.GetColumnWidth(5), list.GetColumnWidth(4));
  CClientDC dc(m_view);
  EXPECT_GT(list.GetColumnWidth(6), dc.GetTextExtent("(123,456.00)").cx);
}

// A double click on a header divider fits the column left of it to its widest text, and the
// filler column stretches to the list's edge again.
TEST_F(MainList, ADividerDoubleClickFitsTheColumnToItsWidestText) {
  AddAccount("A");
  AddAccount("AN-ACCOUNT-WITH-A-LONG-NAME");
  Open();
  // Wide enough for every column, so the filler has room to stretch.
  m_frame->MoveWindow(CRect(0, 0, 3600, 400));
  CListCtrl& list = m_view->GetListCtrl();
  // Squeezed first, so that the fit has to widen the column. The pending messages must run before
  // the divider is located, or its position could still be the old one.
  list.SetColumnWidth(0, 30);
  m_screen->Loop().PumpPending();
  COrvHeaderCtrl& header = m_view->GetHeader();
  CRect first;
  header.GetItemRect(0, &first);
  // The divider is the right edge of column 0, in the header's own coordinates, which is what the
  // mouse message expects.
  const CPoint divider(first.right, first.CenterPoint().y);
  header.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(divider.x, divider.y));
  CClientDC dc(m_view);
  // A fresh device context measures with the system font, so the list's font is selected for the
  // measurement and the old one put back before the context goes.
  CFont* old = dc.SelectObject(list.GetFont());
  const int widest = dc.GetTextExtent("AN-ACCOUNT-WITH-A-LONG-NAME").cx;
  dc.SelectObject(old);
  // The fitted width is the widest text plus 12 pixels of room.
  EXPECT_EQ(list.GetColumnWidth(0), widest + 12);
  m_screen->Loop().PumpPending();
  CRect client, filler;
  m_view->GetClientRect(&client);
  header.GetItemRect(CZevIdavView::kFillerColumn, &filler);
  EXPECT_EQ(filler.right, client.right) << "the filler reaches the edge";
}

TEST_F(MainList, ColoursFollowSignsStatusAndHighlights) {
  CItemInfo& a = AddAccount("ACC1");
  a.Real = 10;
  a.Unrealized = -5;
  Open();
  const CZevIdavView::SColors& c = m_view->GetColors();
  // Column 4 is a gain and column 5 a loss. Null for the last argument asks for the text colour
  // alone.
  EXPECT_EQ(m_view->GetCellColors(&a, 4, nullptr), c.up);
  EXPECT_EQ(m_view->GetCellColors(&a, 5, nullptr), c.down);
  EXPECT_EQ(m_view->GetCellColors(&a, 40, nullptr), c.text);
  EXPECT_EQ(m_view->GetCellColors(&a, 34, nullptr), c.up) << "status 0";
  // A whole-row highlight wins over every column's own colour.
  a.LossAlert = true;
  m_view->m_settings.hiliteRowPnl = true;
  COLORREF back = 0;
  EXPECT_EQ(m_view->GetCellColors(&a, 4, &back), c.pnlCritText);
  EXPECT_EQ(back, c.pnlCritBack);
  // Only the column's own: the other columns keep their colours.
  m_view->m_settings.pnlHiliteType = 1;
  EXPECT_EQ(m_view->GetCellColors(&a, 4, nullptr), c.up);
  // With type 1 the alert stays on column 6, the total P&L, and the realized column falls back to
  // its gain colour.
  EXPECT_EQ(m_view->GetCellColors(&a, 6, &back), c.pnlCritText);
}

TEST_F(MainList, ThemesSetTheRowColours) {
  EXPECT_EQ(CZevIdavView::ThemeColors(7).alternate, RGB(255, 255, 255));
  EXPECT_EQ(CZevIdavView::ThemeColors(7).background, RGB(224, 224, 224));
  EXPECT_EQ(CZevIdavView::ThemeColors(9).alternate, RGB(0, 0, 64));
  // A theme number that is not known falls back to theme 10, shown here by two of its colours.
  EXPECT_EQ(CZevIdavView::ThemeColors(42).down, CZevIdavView::ThemeColors(10).down);
  EXPECT_EQ(CZevIdavView::ThemeColors(42).alternate, RGB(0, 0, 0));
  AddAccount("ACC1");
  AddAccount("ACC2");
  Open();
  m_view->ApplyTheme(7);
  auto screen = m_screen->Screen(m_view);
  const auto first = screen->FindText("ACC1");
  const auto second = screen->FindText("ACC2");
  ASSERT_TRUE(first && second);
  // Three pixels left of the text the cell shows its plain background, untouched by the letters.
  // The first row takes the alternate colour and the second the background colour.
  EXPECT_EQ(screen->ColorAt(CPoint(first->rect.left - 3, first->rect.CenterPoint().y)),
            RGB(255, 255, 255));
  EXPECT_EQ(screen->ColorAt(CPoint(second->rect.left - 3, second->rect.CenterPoint().y)),
            RGB(224, 224, 224));
}

TEST_F(MainList, SortingTwiceReversesAndColumn30KeepsTheOrder) {
  AddAccount("B").TotalPnl = 5;
  AddAccount("A").TotalPnl = 9;
  AddAccount("C").TotalPnl = -1;
  Open();
  // The list opens sorted by account name, whatever the order of adding. The first sort on column
  // 6 goes upwards, -1, 5, 9, and the second downwards.
  EXPECT_EQ(RowNames(), (std::vector<CString>{"A", "B", "C"}));
  m_view->SortByColumn(6);
  EXPECT_EQ(RowNames(), (std::vector<CString>{"C", "B", "A"}));
  m_view->SortByColumn(6);
  EXPECT_EQ(RowNames(), (std::vector<CString>{"A", "B", "C"}));
  m_view->SortByColumn(30);
  EXPECT_EQ(RowNames(), (std::vector<CString>{"A", "B", "C"}));
}

TEST_F(MainList, TheSortTimerSortsAgainAtTheChosenInterval) {
  // Sorting every 10 s; the recalculation (every 5 minutes) stays out of the way.
  WritePrivateProfileString("ZevIdav", "SortInterval", "1", ".\\$OrvLast.ini");
  WritePrivateProfileString("ZevIdav", "UpdateInterval", "7", ".\\$OrvLast.ini");
  CItemInfo& b = AddAccount("B");
  b.TotalPnl = 5;
  AddAccount("A").TotalPnl = 9;
  Open();
  m_view->SortByColumn(6);
  ASSERT_EQ(RowNames(), (std::vector<CString>{"B", "A"}));
  // Moves B from 5 past A's 9. The rows stay as they were until the timer sorts them, at 9,999 + 1
  // ms.
  b.TotalPnl = 20;
  m_screen->Advance(9999);
  EXPECT_EQ(RowNames(), (std::vector<CString>{"B", "A"})) << "not before ten seconds";
  m_screen->Advance(1);
  EXPECT_EQ(RowNames(), (std::vector<CString>{"A", "B"}));
}

TEST_F(MainList, FilterAndActiveOnlyChooseTheRows) {
  AddAccount("A1");
  AddAccount("B1");
  Open();
  CFilterItem set;
  set.m_kind = CFilterItem::kValueSet;
  set.AddValue("B1");
  // A changed filter or activeOnly setting shows in the rows after the next Rebuild. The header
  // text names the chosen value, so a filtered column can be told from the others.
  m_view->GetFilter().SetCondition(0, set);
  m_view->Rebuild();
  EXPECT_EQ(RowNames(), (std::vector<CString>{"B1"}));
  EXPECT_EQ(m_view->GetColumnHeader(0), "Account (B1)");
  EXPECT_TRUE(m_view->IsColumnFiltered(0));
  m_view->GetFilter().RemoveAll();
  m_view->m_settings.activeOnly = true;
  m_view->Rebuild();
  EXPECT_TRUE(RowNames().empty()) << "no account has a position";
}

TEST_F(MainList, SettingsComeBackAfterAClose) {
  const CString file = m_global->GetLayoutFileName();
  // Names just three of the 49 columns; the rest must follow in their natural order, so column 3
  // comes next and column 48 stays last.
  WritePrivateProfileString("ZevIdav", "ColumnOrder", "2 0 1", file);
  WritePrivateProfileString("ZevIdav", "SortColumn", "6", file);
  WritePrivateProfileString("ZevIdav", "Ascending", "0", file);
  WritePrivateProfileString("ZevIdav", "UpdateInterval", "0", file);
  WritePrivateProfileString("ZevIdav", "SortInterval", "5", file);
  Open();
  int order[49] = {};
  m_view->GetListCtrl().GetColumnOrderArray(order, 49);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], 1);
  EXPECT_EQ(order[3], 3);
  EXPECT_EQ(order[48], 48);
  EXPECT_EQ(m_view->GetSortColumn(), 6);
  EXPECT_FALSE(m_view->IsAscending());
  // The stored intervals are choices, not durations: choice 0 updates every 2 seconds and choice 5
  // sorts every 5 minutes.
  EXPECT_EQ(m_view->GetUpdatePeriodMs(), 2000u);
  EXPECT_EQ(m_view->GetSortPeriodMs(), 300000u);
  m_view->GetListCtrl().SetColumnWidth(5, 0);
  m_view->SaveSettings();
  EXPECT_EQ(GetProfileText(file, "ZevIdav", "ColumnOrder", "").Left(6), "2 0 1 ");
  const CString widths = GetProfileText(file, "ZevIdav", "ColumnWidth", "");
  int start = 0;
  // Tokenize moves start along, so five calls pass the widths of columns 0 to 4 and the next one
  // yields column 5. Its width 0 must be stored as it is, or the hidden column would come back.
  for (int i = 0; i < 5; ++i) widths.Tokenize(" ", start);
  EXPECT_EQ(widths.Tokenize(" ", start), "0");
}

// A section as an earlier build wrote it opens with its values; the settings sheet and the
// close write it back the same, a fresh section in the order earlier builds wrote.
TEST_F(MainList, StoredSettingsReadBackAndWriteBackUnchanged) {
  const CString file = m_global->GetLayoutFileName();
  const std::vector<std::pair<const char*, const char*>> stored = {
      {"SortColumn", "3"},       {"Ascending", "0"},
      {"StartupFilter", ""},     {"LastFilter", "desk.flt"},
      {"ShowTool", "1"},         {"ShowStatus", "0"},
      {"Tabstop", "1"},          {"Topmost", "1"},
      {"ActiveOnly", "1"},       {"Theme", "3"},
      {"Decimals", "0"},         {"GridLines", "1"},
      {"HiliteTotalExp", "1"},   {"SortInterval", "2"},
      {"UpdateInterval", "3"},   {"RestoreFilter", "1"},
      {"HiliteType", "1"},       {"PnlHiliteType", "2"},
      {"ExpWarningLevel", "50"}, {"ExpCriticalLevel", "60"},
      {"PnlWarningLevel", "70"}, {"PnlCriticalLevel", "80"},
      {"HiliteExpStat", "1"},    {"MaxTotalExp", "5000"},
      {"HilitePnl", "1"},        {"HiliteBal", "1"},
      {"BalHiliteType", "1"},    {"MgrDoubleClk", "2"},
      {"ExpWarnText", "1 2 3"},  {"ExpWarnBack", "4 5 6"},
      {"ExpCritText", "7 8 9"},  {"ExpCritBack", "1 1 1"},
      {"PnlWarnText", "2 2 2"},  {"PnlWarnBack", "3 3 3"},
      {"PnlCritText", "4 4 4"},  {"PnlCritBack", "5 5 5"},
      {"BalCritText", "6 6 6"},  {"BalCritBack", "7 7 7"}};
  for (const auto& [key, value] : stored) WritePrivateProfileString("ZevIdav", key, value, file);
  Open();
  EXPECT_EQ(m_view->GetTheme(), 3);
  EXPECT_TRUE(m_view->m_settings.activeOnly);
  EXPECT_EQ(m_view->m_settings.expCriticalLevel, 60);
  EXPECT_EQ(m_view->m_settings.doubleClick, 2);
  EXPECT_EQ(m_view->GetSortColumn(), 3);
  CMgrGeneralPg page;
  CMgrHilitePg hilite;
  m_view->FillSettingsPages(page, hilite);
  // Emptying the section means that whatever is found afterwards was written by ApplySettings or
  // SaveSettings; leftovers cannot pass the check.
  CSettingsSection(file, "ZevIdav").RemoveAll();
  m_view->ApplySettings(page, hilite);
  m_view->SaveSettings();
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(GetProfileText(file, "ZevIdav", key, "<none>"), value) << key;
  }
  CString keys;
  for (const SettingsEntry& entry : CSettingsSection(file, "ZevIdav").Entries()) {
    keys += entry.key + " ";
  }
  // Compares the whole key sequence, so a key that is added, dropped or moved fails here. It also
  // covers keys absent from the table above, such as Font and ShowLogo.
  EXPECT_EQ(keys,
            "Font ActiveOnly Theme Decimals GridLines HiliteTotalExp SortInterval "
            "UpdateInterval RestoreFilter HiliteType PnlHiliteType ExpWarningLevel "
            "ExpCriticalLevel PnlWarningLevel PnlCriticalLevel HiliteExpStat MaxTotalExp "
            "HilitePnl HiliteBal BalHiliteType MgrDoubleClk ExpWarnText ExpWarnBack "
            "ExpCritText ExpCritBack PnlWarnText PnlWarnBack PnlCritText PnlCritBack "
            "BalCritText BalCritBack ColumnOrder ColumnWidth SortColumn Ascending "
            "StartupFilter LastFilter ShowTool ShowStatus ShowLogo Tabstop Topmost ");
}

TEST_F(MainList, CopyTextIsTabSeparatedRowsOfTheShownColumns) {
  AddAccount("A1").TotalPnl = 1;
  AddAccount("B1").TotalPnl = 2;
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  for (int column = 0; column < CZevIdavView::kDataColumns; ++column) {
    // A column of width 0 counts as hidden. Only columns 0 and 6 stay visible, so each copied row
    // has two fields, and no line break follows the last row.
    list.SetColumnWidth(column, column == 0 || column == 6 ? 80 : 0);
  }
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(m_view->GetCopyText(), "A1\t1.00\r\nB1\t2.00");
}

TEST_F(MainList, TypeAheadSelectsTheFirstMatchWithinASecond) {
  AddAccount("AB1");
  AddAccount("AC1");
  AddAccount("B1");
  Open();
  m_view->TypeAhead('a');
  // Half a second later the letters still join: "a" and "c" make "ac", which passes over AB1, and
  // case does not matter. After two seconds the text starts afresh; "acb" would match nothing.
  m_screen->Advance(500);
  m_view->TypeAhead('c');
  EXPECT_EQ(m_view->GetSelectedAccount(), "AC1");
  m_screen->Advance(2000);
  m_view->TypeAhead('b');
  EXPECT_EQ(m_view->GetSelectedAccount(), "B1");
}

TEST_F(MainList, StatusPanesShowCountAndExposures) {
  CItemInfo& a = AddAccount("A1");
  a.LongValue = 1500;
  a.ShortValue = 500;
  a.GrossValue = 2000;
  Open();
  m_view->m_settings.hiliteExpStat = true;
  m_view->m_settings.maxTotalExp = 1000;
  // Runs the periodic update directly instead of waiting for its timer. The total exposure of
  // 2,000 exceeds the limit of 1,000 set just above, which raises the frame's alert.
  m_view->OnUpdateTimer();
  COrvStatusBar* bar = m_frame->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPaneText(3), "Accounts: 1");
  EXPECT_EQ(bar->GetPaneText(4), "Exp(L):  1,500.00");
  EXPECT_EQ(bar->GetPaneText(6), "Exp(Tot):  2,000.00");
  EXPECT_TRUE(m_frame->HasTotalExposureAlert());
}

}  // namespace
