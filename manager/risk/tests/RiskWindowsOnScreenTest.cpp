// The risk windows in a logged-in station against the loopback servers, worked through the
// presenter: the options risk window opened from the main window's menu lists a row per
// underlying and account of the demo book's positions with their totals, sorts by a clicked
// heading and copies the selected rows; the group risk window lists the cache's master groups in
// the colours of their limit levels and follows groups made and deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "guilib/DragAndDropInfo.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/filter/FilterItem.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/risk/GroupDialogs.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/risk/OptionsRiskWindow.h"
#include "manager/risk/RiskSettings.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kCmdOpenOptionsRisk = 33259;
constexpr UINT kCmdOpenGroupRisk = 33290;
constexpr int kOptionsRight = 1 << 20;

class RiskWindowsOnScreen : public SessionOnScreen {
 protected:
  CMainFrame* LogIn() {
    UseQuoteServer();
    COrderServer& server = UseOrderServer();
    server.SetBook(COrderServer::DemoBook());
    server.SetStationFeatures(kOptionsRight);
    GiveCredentials();
    CMainFrame* frame = MakeMainWindow(CRect(20, 20, 700, 220));
    if (!frame) return nullptr;
    // As the program's settings give it.
    m_global->Settings.General.Precision = 2;
    frame->StartSession();
    EXPECT_TRUE(WaitFor([&] { return LoggedIn() && frame->IsStartupComplete(); }));
    return frame;
  }

  // Logged in, the demo book's three positions in the cache (each its own underlying and
  // account), and the options risk window open from the menu; null when any of it failed.
  COptionsRiskFrame* OpenOptionsRisk() {
    if (!LogIn() || !WaitFor([&] { return HolderKeys().size() == 3u; })) return nullptr;
    return OpenFromMenu<COptionsRiskFrame>(kCmdOpenOptionsRisk);
  }

  // Logged in with groups "Desk A" and "Desk B" of the demo account, buying-power limits as
  // given, and the group risk window open.
  CGroupRiskFrame* OpenTwoGroups(double limitA, double limitB) {
    if (!LogIn()) return nullptr;
    CMasterGroupStore& groups = m_global->Cache.MasterGroups();
    CStringList members;
    members.AddTail("DEMO");
    groups.SetMasterGroup("Desk A", members, 0, limitA, 0, 0, 0);
    groups.SetMasterGroup("Desk B", members, 0, limitB, 0, 0, 0);
    return OpenFromMenu<CGroupRiskFrame>(kCmdOpenGroupRisk);
  }

  template <typename Frame>
  Frame* OpenFromMenu(UINT command) {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), command)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<Frame*>(m_global->FindFrameOfKind(Frame::kKind));
    if (frame) frame->MoveWindow(CRect(10, 240, 760, 520));
    return frame;
  }

  // The underlying holders of the cache with a name, as "symbol-account".
  std::set<CString> HolderKeys() const {
    std::set<CString> keys;
    for (const auto& [key, holder] : m_global->Cache.Positions().GetUnderlyingHolders()) {
      if (holder && !holder->UnderlyingName.IsEmpty()) {
        keys.insert(holder->UnderlyingName + "-" + holder->AcctName);
      }
    }
    return keys;
  }

  static std::set<CString> RowKeys(const CRiskListView& view) {
    std::set<CString> keys;
    for (int item = 0; item < view.GetItemCount(); ++item) {
      const SRiskRow* row = view.RowAt(item);
      if (row && row->holder)
        keys.insert(row->holder->UnderlyingName + "-" + row->holder->AcctName);
    }
    return keys;
  }

  static CPoint HeaderPoint(CRiskListView& view, int column) {
    CHeaderCtrl* header = view.GetListCtrl().GetHeaderCtrl();
    CRect rect;
    header->GetItemRect(column, &rect);
    CPoint point = rect.CenterPoint();
    header->ClientToScreen(&point);
    return point;
  }

  static CPoint RowPoint(CRiskListView& view, int item) {
    CRect rect;
    view.GetListCtrl().GetItemRect(item, &rect, LVIR_BOUNDS);
    CPoint point(rect.left + 30, rect.CenterPoint().y);
    view.GetListCtrl().ClientToScreen(&point);
    return point;
  }

  static CString ClipboardText() {
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    ReadTextBlock(GetClipboardData(CF_UNICODETEXT), CF_UNICODETEXT, 1 << 16, text);
    CloseClipboard();
    return text;
  }
};

TEST_F(RiskWindowsOnScreen, TheOptionsRiskWindowListsEachUnderlyingAndAccountWithTotals) {
  // The window starts from defaults that show the totals bar under the list with two sums.
  const CSettingsSection defaults(".\\$OrvLast.ini", "OptionsRisk-0");
  ASSERT_TRUE(defaults.SetInt("TotalRowPos", 1));
  ASSERT_TRUE(defaults.SetText("TotalCols", "3 4 -1"));
  ASSERT_NE(LogIn(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return HolderKeys().size() == 3u; }))
      << "the demo book's three positions, each its own underlying and account";
  auto* frame = OpenFromMenu<COptionsRiskFrame>(kCmdOpenOptionsRisk);
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  EXPECT_EQ(RowKeys(view), HolderKeys());
  // The cache's periodic cycle sums the holders; the window follows it.
  m_global->Cache.Positions().RecalcAllAccounts();
  for (int item = 0; item < view.GetItemCount(); ++item) {
    EXPECT_NE(view.RowAt(item)->holder->Position, 0) << item;
  }
  ASSERT_EQ(view.GetItemCount(), 3);

  // Sorted by account first; a click on the symbol heading sorts by symbol.
  for (int item = 1; item < view.GetItemCount(); ++item) {
    EXPECT_LE(view.RowAt(item - 1)->holder->AcctName.Compare(view.RowAt(item)->holder->AcctName),
              0);
  }
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(),
                                    HeaderPoint(view, view.ColumnIndexOf(kOrSymbol))));
  std::vector<CString> symbols;
  for (int item = 0; item < view.GetItemCount(); ++item) {
    symbols.push_back(view.RowAt(item)->holder->UnderlyingName);
    EXPECT_EQ(view.RowAt(item)->listIndex, item);
  }
  EXPECT_TRUE(std::is_sorted(symbols.begin(), symbols.end()));

  // The totals row sums the listed rows in the chosen columns only.
  double realized = 0;
  for (int item = 0; item < view.GetItemCount(); ++item) realized += view.RowAt(item)->holder->Real;
  EXPECT_DOUBLE_EQ(view.Totals().Real, realized);
  ASSERT_NE(frame->GetTotalsBar(), nullptr);
  EXPECT_TRUE(frame->GetTotalsBar()->IsWindowVisible());

  // A click selects a row; Ctrl+C copies the totals line and the row.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, 1)));
  ASSERT_EQ(view.SelectedCount(), 1);
  ASSERT_TRUE(
      screen_input::PressKey(*m_presenter, view.GetSafeHwnd(), Qt::Key_C, Qt::ControlModifier));
  // The titles, the totals line (the bar shows) and the row, CR LF between them.
  const CString copied = ClipboardText();
  std::vector<CString> lines;
  int start = 0;
  for (CString line = copied.Tokenize("\r\n", start); start >= 0;
       line = copied.Tokenize("\r\n", start)) {
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 3u) << copied.GetString();
  EXPECT_EQ(lines[0].Left(lines[0].Find('\t')), view.GetColumns()->Title(kOrSymbol));
  EXPECT_EQ(lines[1].Left(1), "\t") << "the totals line has no symbol";
  EXPECT_EQ(lines[2].Left(lines[2].Find('\t')), view.RowAt(1)->holder->UnderlyingName);
  EXPECT_GE(lines[2].Find(view.RowAt(1)->holder->AcctName), 0);
  // A drag carries the selected rows' underlyings and accounts.
  CDragAndDropInfo dragged;
  ASSERT_TRUE(dragged.DecodeFixString(view.BuildDragText()));
  ASSERT_EQ(dragged.Symbols.GetCount(), 1);
  EXPECT_EQ(dragged.Symbols.GetHead(), view.RowAt(view.SingleSelection())->holder->UnderlyingName);
  EXPECT_EQ(dragged.ThirdTexts.GetHead(), view.RowAt(view.SingleSelection())->holder->AcctName);

  // With the symbol column hidden every line starts with a tab.
  view.GetListCtrl().SetColumnWidth(view.ColumnIndexOf(kOrSymbol), 0);
  EXPECT_EQ(view.CopyText().Left(1), "\t");
  view.GetListCtrl().SetColumnWidth(view.ColumnIndexOf(kOrSymbol), 60);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "options-risk.png");

  ASSERT_EQ(view.SingleSelection(), 1);
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view.GetSafeHwnd(), Qt::Key_Insert));
  EXPECT_EQ(view.GetItemCount(), 4) << "Insert puts a blank line above the selected row";
  EXPECT_TRUE(view.RowAt(1)->IsBlank());
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(),
                                    HeaderPoint(view, view.ColumnIndexOf(kOrSymbol))));
  EXPECT_EQ(view.GetItemCount(), 3) << "a sort removes the blank lines";

  // Hidden rows leave the list and the totals; a flat one still counts with "IncHidden".
  ASSERT_GE(view.SingleSelection(), 0);
  SRiskRow& flat = *view.RowAt(view.SingleSelection());
  flat.holder->Position = 0;
  flat.holder->Real = 123.5;
  double others = 0;
  for (int item = 0; item < view.GetItemCount(); ++item) {
    if (view.RowAt(item) != &flat) others += view.RowAt(item)->holder->Real;
  }
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRiskListView::kCmdHideRows));
  ASSERT_EQ(view.GetItemCount(), 2);
  EXPECT_DOUBLE_EQ(view.Totals().Real, others);
  SRiskLook look = view.Look();
  look.incHidden = true;
  view.ApplyLook(look, view.Layout().summed, {});
  EXPECT_DOUBLE_EQ(view.Totals().Real, others + 123.5);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRiskListView::kCmdShowHidden));
  EXPECT_EQ(view.GetItemCount(), 3);

  // A double click opens the position summary of the row's account and underlying.
  constexpr int kPositionSummaryKind = 106;
  EXPECT_EQ(m_global->FindFrameOfKind(kPositionSummaryKind), nullptr);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, 0)));
  EXPECT_NE(m_global->FindFrameOfKind(kPositionSummaryKind), nullptr);
}

TEST_F(RiskWindowsOnScreen, OpenedForAnAccountTheWindowListsThatAccountsRowsOnly) {
  ASSERT_NE(LogIn(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return HolderKeys().size() == 3u; }));
  auto* frame = dynamic_cast<COptionsRiskFrame*>(m_global->OpenOptionsRiskWindow("DEMO1"));
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 2);
  for (int item = 0; item < view.GetItemCount(); ++item) {
    EXPECT_EQ(view.RowAt(item)->holder->AcctName, "DEMO1");
  }
  const CString heading = view.GetHeadingText(view.ColumnIndexOf(kOrAccount));
  EXPECT_GT(heading.GetLength(), CString("Account").GetLength())
      << "the condition follows the title";
  EXPECT_EQ(CRiskFilter::BaseTitle(heading), "Account");
}

TEST_F(RiskWindowsOnScreen, ConditionsTestTheRawFiguresAndKeepTheirColumnsInTheirFiles) {
  auto* frame = OpenOptionsRisk();
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 3);
  // IBM's volatility shows as 25.00: a condition compares the figure itself, 0.25.
  CQuoteInfo* ibm = m_global->Cache.FindQuoteInfo("IBM");
  ASSERT_NE(ibm, nullptr);
  ibm->SetValueD9(0.25);
  CFilterItem above;
  above.m_kind = CFilterItem::kNumber;
  above.m_operator = CFilterItem::kGreater;
  above.m_number = 20;
  view.Filter().PutCondition(kOrVolatility, above);
  EXPECT_EQ(view.GetItemCount(), 0) << "25.00 on screen is 0.25, not above 20";
  above.m_number = 0.2;
  view.Filter().PutCondition(kOrVolatility, above);
  ASSERT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.RowAt(0)->holder->UnderlyingName, "IBM");

  // A cell's value becomes its column's condition; a click on a row the list has since freed
  // does nothing.
  view.SetClickedCell(0, kOrAccount);
  view.FilterByCellValue();
  ASSERT_NE(view.Filter().GetCondition(kOrAccount), nullptr);
  EXPECT_TRUE(view.Filter().GetCondition(kOrAccount)->HasValue("DEMO1"));
  view.Filter().ClearColumn(kOrAccount);
  view.SetClickedCell(0, kOrAccount);
  view.BuildRows();
  view.FilterByCellValue();
  EXPECT_EQ(view.Filter().GetCondition(kOrAccount), nullptr);
  ASSERT_EQ(view.GetItemCount(), 1);

  // Saved and read back, the condition keeps its column.
  const CString path = (Folder() / "risk.ftr").string().c_str();
  ASSERT_TRUE(view.Filter().SaveFile(path));
  view.Filter().ClearAll();
  EXPECT_EQ(view.GetItemCount(), 3);
  ASSERT_TRUE(view.Filter().LoadFile(path));
  ASSERT_NE(view.Filter().GetCondition(kOrVolatility), nullptr);
  EXPECT_EQ(view.GetItemCount(), 1);
  CString title;
  frame->GetWindowText(title);
  EXPECT_NE(title.Find("[risk.ftr]"), -1) << title.GetString();

  // A file without the header line counts its columns from one: its account condition is
  // column 2 there, and its column 0 lands under -1, kept and saved but never tested.
  const CString old = (Folder() / "old.ftr").string().c_str();
  {
    Utf16TextWriter writer(old.GetString());
    ASSERT_TRUE(writer.Write("~2,3,1,0,0,DEMO2, , \nDEMO2\n~0,3,1,0,0,ZZZ, , \nZZZ\n"));
    ASSERT_TRUE(writer.Commit());
  }
  ASSERT_TRUE(view.Filter().LoadFile(old));
  ASSERT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.RowAt(0)->holder->AcctName, "DEMO2");
  EXPECT_NE(view.Filter().GetCondition(-1), nullptr);
  ASSERT_TRUE(view.Filter().SaveFile(path));
  ASSERT_TRUE(view.Filter().LoadFile(path));
  EXPECT_NE(view.Filter().GetCondition(-1), nullptr) << "saved again";
  EXPECT_NE(view.Filter().GetCondition(kOrAccount), nullptr);
}

TEST_F(RiskWindowsOnScreen, TheSettingsSheetShowsTheTotalsRowAndKeepsItInTheWindowsSection) {
  auto* frame = OpenOptionsRisk();
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  ASSERT_EQ(view.Look().totalRowPos, -1);
  ASSERT_FALSE(frame->GetTotalsBar()->IsWindowVisible());
  bool opened = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    opened = true;
    auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = sheet->GetActivePage();
    ASSERT_NE(page, nullptr);
    CWnd* place = page->GetDlgItem(CRiskLookPg::kTotalsPlace);
    EXPECT_FALSE(place->IsWindowEnabled());
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, page->GetDlgItem(CRiskLookPg::kTotalsShown)->GetSafeHwnd()));
    EXPECT_TRUE(place->IsWindowEnabled()) << "the place wakes with its box, on its first entry";
    // Every column shown.
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter,
                                           page->GetDlgItem(CRiskLookPg::kAll)->GetSafeHwnd()));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "options-risk-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRiskListView::kCmdSettings));
  ASSERT_TRUE(opened);
  EXPECT_EQ(view.Look().totalRowPos, 0);
  EXPECT_TRUE(frame->GetTotalsBar()->IsWindowVisible());
  for (int id = 0; id < kOptionsRiskColumns; ++id) {
    EXPECT_GT(view.GetListCtrl().GetColumnWidth(view.ColumnIndexOf(id)), 0) << id;
  }
  const CSettingsSection own(".\\$OrvLast.ini", frame->GetSection());
  EXPECT_EQ(own.Int("TotalRowPos", -1), 0);
  frame->MoveWindow(CRect(10, 240, 1060, 520));
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "options-risk-all.png");
}

TEST_F(RiskWindowsOnScreen, SavingTheFirstWindowAlsoSetsTheDefaultsAndDropsOlderKeys) {
  ASSERT_NE(LogIn(), nullptr);
  auto* frame = OpenFromMenu<COptionsRiskFrame>(kCmdOpenOptionsRisk);
  ASSERT_NE(frame, nullptr);
  const char* file = ".\\$OrvLast.ini";
  for (const char* section : {"OptionsRisk-1", "OptionsRisk-2"}) {
    ASSERT_TRUE(CSettingsSection(file, section).SetText("QtyToOpen", "500"));
  }
  frame->SaveInstance(2);
  EXPECT_FALSE(CSettingsSection(file, "OptionsRisk-0").Has("TraderCols")) << "instance 2 alone";
  EXPECT_TRUE(CSettingsSection(file, "OptionsRisk-2").Has("TraderCols"));
  EXPECT_FALSE(CSettingsSection(file, "OptionsRisk-2").Has("QtyToOpen"));
  frame->SaveInstance(1);
  EXPECT_TRUE(CSettingsSection(file, "OptionsRisk-1").Has("TraderCols"));
  EXPECT_FALSE(CSettingsSection(file, "OptionsRisk-1").Has("QtyToOpen"));
  EXPECT_EQ(CSettingsSection(file, "OptionsRisk-0").Text("TraderCols"),
            CSettingsSection(file, "OptionsRisk-1").Text("TraderCols"));
  EXPECT_EQ(CSettingsSection(file, "OptionsRisk-1").Int("SortInterval", 7), -1);
  EXPECT_FALSE(CSettingsSection(file, "OptionsRisk-0").Has("Topmost"))
      << "a window's own keys stay out of the defaults";
  EXPECT_TRUE(CSettingsSection(file, "OptionsRisk-1").Has("Topmost"));
}

TEST_F(RiskWindowsOnScreen, TheGroupSettingsSheetSetsTheLimitLevelsTheRowsAreColouredBy) {
  ASSERT_NE(LogIn(), nullptr);
  auto* frame = OpenFromMenu<CGroupRiskFrame>(kCmdOpenGroupRisk);
  ASSERT_NE(frame, nullptr);
  CGroupRiskView& view = *frame->GetView();
  ASSERT_FALSE(view.Levels().byBuyingPower);
  bool opened = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    opened = true;
    auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPropertyPage* page = sheet->GetActivePage();
    ASSERT_NE(dynamic_cast<CGrNotifPg*>(page), nullptr);
    const auto item = [&](int id) { return page->GetDlgItem(id)->GetSafeHwnd(); };
    EXPECT_FALSE(::IsWindowEnabled(item(CGrNotifPg::kWarning))) << "asleep while nothing colours";
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, item(CGrNotifPg::kByBuyingPower)));
    EXPECT_TRUE(::IsWindowEnabled(item(CGrNotifPg::kWarning)));
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, item(CGrNotifPg::kWarning), "50"));
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9664));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd())) << "the sheet stays open";
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, item(CGrNotifPg::kWarning), "80"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "group-risk-limits.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRiskListView::kCmdSettings));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(view.Levels().byBuyingPower);
  EXPECT_EQ(view.Levels().warning, 80);
  const CSettingsSection own(".\\$OrvLast.ini", frame->GetSection());
  EXPECT_EQ(own.Int("BpWarningLevel", 0), 80);
  EXPECT_TRUE(own.Switch("HiliteBp", false));
}

TEST(GroupNotifications, LevelsMustRiseFromInitialToCriticalWhileAHighlightIsOn) {
  const struct {
    int initial, warning, critical;
    bool highlight;
    bool sound;
    UINT refusal;
  } cases[] = {
      {50, 75, 95, true, false, 0},    {50, 50, 95, true, false, 9664},
      {50, 95, 95, true, false, 9665}, {50, 75, 101, true, false, 9663},
      {-5, 75, 95, true, false, 9662}, {50, 75, 100, true, false, 0},
      {50, 50, 95, false, false, 0},   {-5, 200, 7, false, false, 0},
      {50, 75, 95, false, true, 9660},
  };
  for (const auto& c : cases) {
    SGroupNotifications values;
    values.levels.initial = c.initial;
    values.levels.warning = c.warning;
    values.levels.critical = c.critical;
    values.levels.byTotal = c.highlight;
    values.alerts.sound = c.sound;
    EXPECT_EQ(CGrNotifPg::Check(values).text, c.refusal)
        << c.initial << "/" << c.warning << "/" << c.critical;
  }
  SGroupNotifications above;
  above.levels.byBuyingPower = true;
  above.levels.critical = 101;
  EXPECT_EQ(CGrNotifPg::Check(above).levelName, 9668u) << "the critical level is named";
  EXPECT_EQ(CGrNotifPg::Check(above).focus, CGrNotifPg::kCritical);
}

TEST_F(RiskWindowsOnScreen, OrderHotKeysCloseTheSelectedRowsPositionThroughTheChecks) {
  ASSERT_NE(LogIn(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return HolderKeys().size() == 3u; }));
  const auto key = [](WORD vk, int action) {
    CHotKeyRow row;
    row.CommandId = static_cast<WORD>(CHotKeyTable::kFirstCommandId + vk - VK_F2);
    row.KeyCode = vk;
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Quantity = 100;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.PriceBase = "150.25";
    row.Account = CHotKeyTable::MarkerCurrent();
    row.Destination = "ARCA";
    row.TimeInForce = "DAY";
    row.RepeatCount = 1;
    return row;
  };
  std::vector<CHotKeyRow> keys = {key(VK_F2, 7), key(VK_F3, 8), key(VK_F4, 1), key(VK_F5, 1),
                                  key(VK_F6, 1)};
  keys[2].Account = "DEMO2";
  keys[4].RepeatCount = 2;
  // A price the trader is to type: nobody can, so the key is refused before anything is sent.
  keys[3].PriceBase = CHotKeyTable::MarkerCurrent();
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.BuildAccelerators(true, false);
  m_main->LoadHotKeyAccelerators();
  ASSERT_NE(m_global->GetHotKeyAccelerators(), nullptr);
  m_global->Settings.Misc.RoundUp = false;
  // The cache's periodic cycle sums the holders the rows show.
  m_global->Cache.Positions().RecalcAllAccounts();
  auto* frame = OpenFromMenu<COptionsRiskFrame>(kCmdOpenOptionsRisk);
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  const auto press = [&](const char* symbol, UINT vk) {
    int item = -1;
    for (int i = 0; i < view.GetItemCount(); ++i) {
      if (view.RowAt(i)->holder->UnderlyingName == symbol) item = i;
    }
    EXPECT_GE(item, 0) << symbol;
    screen_input::ClickAt(*m_presenter, view.GetSafeHwnd(), RowPoint(view, item));
    MSG msg{};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return frame->PreTranslateMessage(&msg) != FALSE;
  };
  // IBM is 500 long and MSFT 200 short in DEMO1: the close sells 500, the half buys 100.
  const struct {
    const char* symbol;
    UINT vk;
    char side;
    int qty;
  } sent[] = {{"IBM", VK_F2, 'S', 500}, {"MSFT", VK_F3, 'B', 100}};
  for (const auto& s : sent) {
    const int before = m_orderServer->GetOrderCount();
    ASSERT_TRUE(press(s.symbol, s.vk));
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == before + 1; })) << s.vk;
    const auto& order = *m_orderServer->GetOrders().back();
    EXPECT_EQ(order.Sym, s.symbol);
    EXPECT_EQ(order.Acct, "DEMO1");
    EXPECT_EQ(order.Side, s.side);
    EXPECT_EQ(order.Qty, s.qty);
  }
  const int placed = m_orderServer->GetOrderCount();
  for (const auto& [vk, text] : {std::pair{VK_F4, 6335}, std::pair{VK_F5, 6341}}) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(text));
    const std::size_t asked = m_dialogs.Boxes().size();
    ASSERT_TRUE(press("IBM", vk));
    ASSERT_EQ(m_dialogs.Boxes().size(), asked + 1) << vk;
  }
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderCount(), placed) << "nothing refused was sent";

  // A repeated key whose line's quote goes while its first order is confirmed: the first order
  // goes out as confirmed, the second is refused instead of being built from a quote that is gone.
  constexpr std::uint32_t kRepeatRight = 0x2000000;
  m_global->StationCfg.Features |= kRepeatRight;
  m_global->Settings.Misc.HkRepeatBox = false;
  m_global->Settings.Misc.OrderConfirm = true;
  m_dialogs.OnNextDialog([&](CWnd* confirm) {
    ASSERT_NE(m_global->Cache.FindQuoteInfo("IBM"), nullptr);
    m_global->Cache.RemoveQuoteInfo(m_global->Cache.QuoteKey("IBM", 0));
    auto* dialog = dynamic_cast<CDialog*>(confirm);
    ASSERT_NE(dialog, nullptr);
    dialog->EndDialog(IDOK);
  });
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6332));
  const std::size_t asked = m_dialogs.Boxes().size();
  ASSERT_TRUE(press("IBM", VK_F6));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderCount() == placed + 1; }));
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderCount(), placed + 1) << "one order of the two";
  EXPECT_EQ(m_orderServer->GetOrders().back()->Sym, "IBM");
  EXPECT_EQ(m_dialogs.Boxes().size(), asked + 1) << "the second order is refused in words";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(RiskWindowsOnScreen, GroupsAreMadeChosenAndDeletedInTheirDialogs) {
  ASSERT_NE(LogIn(), nullptr);
  // The accounts' group ids are what a group's members are chosen from.
  for (auto& [name, account] : m_global->Cache.GetAccounts()) account->GroupId = "DESK-" + name;
  auto* frame = OpenFromMenu<CGroupRiskFrame>(kCmdOpenGroupRisk);
  ASSERT_NE(frame, nullptr);
  CGroupRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 0);
  CMasterGroupStore& groups = m_global->Cache.MasterGroups();
  const auto setUp = [&](const char* name, const char* limit) {
    m_dialogs.OnNextDialog([this, name, limit](CWnd* setup) {
      setup->SetDlgItemText(CGrGroupSetupDlg::kName, name);
      setup->SetDlgItemText(CGrGroupSetupDlg::kBpLimit, limit);
      auto* members = static_cast<CCheckListBox*>(setup->GetDlgItem(CGrGroupSetupDlg::kMembers));
      if (members && members->GetCount() > 0) members->SetCheck(0, 1);
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, setup->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // A name with a comma, and one of 128 characters, are refused.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9691));
    m_dialogs.OnNextDialog([&](CWnd* setup) {
      setup->SetDlgItemText(CGrGroupSetupDlg::kName, "Desk, East");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, setup->GetDlgItem(IDOK)->GetSafeHwnd()));
      EXPECT_TRUE(::IsWindow(setup->GetSafeHwnd()));
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(9691));
      setup->SetDlgItemText(CGrGroupSetupDlg::kName, std::string(128, 'x').c_str());
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, setup->GetDlgItem(IDOK)->GetSafeHwnd()));
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(9689));
      setup->SetDlgItemText(CGrGroupSetupDlg::kName, "Desk A");
      setup->SetDlgItemText(CGrGroupSetupDlg::kBpLimit, "-1");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, setup->GetDlgItem(IDOK)->GetSafeHwnd()));
      static_cast<CDialog*>(setup)->EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CGrSelectGroupsDlg::kNew)->GetSafeHwnd()));
    setUp("Desk A", "100000");
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CGrSelectGroupsDlg::kNew)->GetSafeHwnd()));
    setUp("Desk B", "0");
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CGrSelectGroupsDlg::kNew)->GetSafeHwnd()));
    auto* list = static_cast<CCheckListBox*>(dialog->GetDlgItem(CGrSelectGroupsDlg::kGroups));
    ASSERT_EQ(list->GetCount(), 2);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "group-select.png");
    // Only Desk B stays shown.
    list->SetCheck(0, 0);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CGroupRiskView::kCmdSelectGroups));
  ASSERT_NE(groups.FindMasterGroup("Desk A"), nullptr);
  EXPECT_DOUBLE_EQ(groups.FindMasterGroup("Desk A")->ExposureLimit, 100000);
  ASSERT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.RowAt(0)->group->Name, "Desk B");
  EXPECT_FALSE(view.ShowsAll());
  EXPECT_EQ(view.FormatSelectedGroups(), "Desk B,");

  // With a selection in force a new group is not listed until chosen.
  CStringList members;
  members.AddTail("X");
  groups.SetMasterGroup("Desk C", members, 0, 0, 0, 0, 0);
  EXPECT_EQ(view.GetItemCount(), 1);
  ASSERT_NE(view.FindRow("Desk C"), nullptr);
  EXPECT_TRUE(view.FindRow("Desk C")->hidden);

  // The selection kept in a group file comes back; a name too long for a group is skipped and
  // said, one that is no group is dropped.
  const CString path = (Folder() / "desks.grp").string().c_str();
  ASSERT_TRUE(view.SaveGroupFile(path));
  {
    Utf16TextWriter writer(path.GetString());
    ASSERT_TRUE(writer.WriteLine("Desk A"));
    ASSERT_TRUE(writer.WriteLine(std::string(200, 'y')));
    ASSERT_TRUE(writer.WriteLine("Nobody"));
    ASSERT_TRUE(writer.Commit());
  }
  m_dialogs.ExpectMessageBox(IDOK, "skipped");
  ASSERT_TRUE(view.LoadGroupFile(path));
  view.ApplySelection();
  ASSERT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.RowAt(0)->group->Name, "Desk A");

  // Deleting every group leaves no row pointing at a group the cache no longer has.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_dialogs.ExpectMessageBox(IDYES, LoadResText(9685));
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CGrSelectGroupsDlg::kDeleteAll)->GetSafeHwnd()));
    static_cast<CDialog*>(dialog)->EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CGroupRiskView::kCmdSelectGroups));
  EXPECT_TRUE(groups.GetMasterGroups().empty());
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(view.KnownRows(), 0u);
  view.Invalidate(FALSE);
  screen_input::Settle(*m_presenter);
}

// The group file keeps the rows' order: a line moved by its command changes it, a blank line
// inserted does not.
TEST_F(RiskWindowsOnScreen, ALineMovedByItsCommandChangesTheGroupFile) {
  auto* frame = OpenTwoGroups(100000, 100000);
  ASSERT_NE(frame, nullptr);
  CGroupRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 2);
  const HWND list = view.GetSafeHwnd();
  ASSERT_FALSE(view.IsModified());
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list, RowPoint(view, 1)));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, list, Qt::Key_Insert));
  ASSERT_EQ(view.GetItemCount(), 3);
  EXPECT_FALSE(view.IsModified()) << "a blank line inserted";
  ASSERT_TRUE(view.RowAt(1)->IsBlank());
  // Away from the click before, so that this one is no double click.
  const CPoint blank(RowPoint(view, 1).x + 60, RowPoint(view, 1).y);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list, blank));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CRiskListView::kCmdMoveDown));
  EXPECT_TRUE(view.RowAt(2)->IsBlank());
  EXPECT_TRUE(view.IsModified()) << "a line moved by the command";
}

TEST_F(RiskWindowsOnScreen, TheGroupRiskWindowColoursGroupsByTheirLimitLevels) {
  const CSettingsSection defaults(".\\$OrvLast.ini", "GroupRisk-0");
  ASSERT_TRUE(defaults.SetSwitch("HiliteBp", true));
  auto* frame = OpenTwoGroups(100000, 0);
  ASSERT_NE(frame, nullptr);
  CMasterGroupStore& groups = m_global->Cache.MasterGroups();
  CStringList members;
  members.AddTail("DEMO");
  CGroupRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.RowAt(0)->group->Name, "Desk A");
  groups.FindMasterGroup("Desk A")->PeakExposure = 80000;
  COLORREF back = 0;
  COLORREF text = 0;
  ASSERT_TRUE(view.LevelColoursOf(*view.RowAt(0)->group, back, text));
  EXPECT_EQ(back, view.LevelColours().warningBack);
  EXPECT_FALSE(view.LevelColoursOf(*view.RowAt(1)->group, back, text)) << "no limit, no level";
  view.Invalidate(FALSE);
  const QImage shot =
      CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "group-risk.png");
  // The warning row is painted in the warning colours: its background and its text.
  CRect place;
  frame->GetWindowRect(&place);
  CRect cell;
  view.GetListCtrl().GetItemRect(0, &cell, LVIR_BOUNDS);
  view.GetListCtrl().ClientToScreen(&cell);
  cell.OffsetRect(-place.left, -place.top);
  cell.right = cell.left + 60;
  int backPixels = 0;
  int textPixels = 0;
  for (int y = cell.top; y < cell.bottom; ++y) {
    for (int x = cell.left + 4; x < cell.right; ++x) {
      const QRgb pixel = shot.pixel(x, y);
      const COLORREF colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
      if (colour == view.LevelColours().warningBack) ++backPixels;
      // The text is smoothed: its middle comes near the text colour.
      if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 60) ++textPixels;
    }
  }
  EXPECT_GT(backPixels, cell.Height() * 20);
  EXPECT_GT(textPixels, 5) << "the group's name in the warning text colour";

  groups.SetMasterGroup("Desk C", members, 0, 0, 0, 0, 0);
  EXPECT_EQ(view.GetItemCount(), 3) << "a new group shows while no selection is in force";
  groups.DeleteMasterGroup("Desk A");
  ASSERT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.FindRow("Desk A"), nullptr);
}

}  // namespace

namespace {

std::vector<const SRiskRow*> ListedRows(const CRiskListView& view) {
  std::vector<const SRiskRow*> rows;
  for (int item = 0; item < view.GetItemCount(); ++item) rows.push_back(view.RowAt(item));
  return rows;
}

std::vector<int> SelectedItems(CRiskListView& view) {
  std::vector<int> items;
  for (int item = 0; item < view.GetItemCount(); ++item) {
    if (view.GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) items.push_back(item);
  }
  return items;
}

// With Alt held the selected row goes where it is let go, the row it would land on marked on the
// way; Escape ends such a drag where it began; with "ClickDrag" 1 a plain drag selects the rows
// it crosses.
TEST_F(RiskWindowsOnScreen, AnAltDragMovesARowAndAPlainDragSelectsTheRowsItCrosses) {
  auto* frame = OpenOptionsRisk();
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 3);
  const HWND list = view.GetSafeHwnd();
  // A blank line above the second row, dragged below the last row (the press selects it).
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, list, RowPoint(view, 1)));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, list, Qt::Key_Insert));
  ASSERT_EQ(view.GetItemCount(), 4);
  const std::vector<const SRiskRow*> before = ListedRows(view);
  ASSERT_TRUE(before[1]->IsBlank());
  CRect last;
  view.GetListCtrl().GetItemRect(3, &last, LVIR_BOUNDS);
  CPoint below(last.left + 30, last.bottom + 20);
  view.GetListCtrl().ClientToScreen(&below);
  QImage shot;
  bool marked = false;
  // Away from the click that chose the row before, so that the press is no double click.
  const CPoint blank(RowPoint(view, 1).x + 60, RowPoint(view, 1).y);
  ASSERT_TRUE(screen_input::DragHolding(*m_presenter, list, blank, below, Qt::AltModifier, [&] {
    EXPECT_TRUE(view.IsMovingRow());
    marked = view.RowAt(3)->dropTarget && view.RowAt(3)->dropAfter;
    shot = CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                             ScreenshotFolder() / "options-risk-row-drag.png");
  }));
  EXPECT_TRUE(marked) << "past the last row the drop goes below it";
  // The mark is a line along the last row's bottom in the text colour with its blue turned over.
  CRect place;
  frame->GetWindowRect(&place);
  CRect mark = last;
  view.GetListCtrl().ClientToScreen(&mark);
  mark.OffsetRect(-place.left, -place.top);
  const QRgb pixel = shot.pixel(mark.left + 60, mark.bottom - 1);
  EXPECT_EQ(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)), view.Look().colours.text ^ 0xFF0000);
  EXPECT_FALSE(view.IsMovingRow());
  const std::vector<const SRiskRow*> moved{before[0], before[2], before[3], before[1]};
  EXPECT_EQ(ListedRows(view), moved) << "the blank line moved to the end and stays blank";
  EXPECT_EQ(view.SingleSelection(), 3);
  for (int item = 0; item < view.GetItemCount(); ++item) {
    EXPECT_FALSE(view.RowAt(item)->dropTarget) << item;
    EXPECT_EQ(view.RowAt(item)->listIndex, item);
  }

  // Escape while the button is still down: nothing moves and no mark stays.
  ASSERT_TRUE(
      screen_input::DragHolding(*m_presenter, list, RowPoint(view, 0), below, Qt::AltModifier, [&] {
        ASSERT_TRUE(view.RowAt(3)->dropTarget);
        ASSERT_TRUE(screen_input::PressKey(*m_presenter, list, Qt::Key_Escape));
        EXPECT_FALSE(view.IsMovingRow());
      }));
  EXPECT_EQ(ListedRows(view), moved);
  EXPECT_FALSE(view.RowAt(3)->dropTarget);

  // A plain drag from the third row up to the first selects the three.
  m_global->Settings.General.ClickDrag = 1;
  ASSERT_TRUE(screen_input::DragHolding(*m_presenter, list, RowPoint(view, 2), RowPoint(view, 0),
                                        Qt::NoModifier));
  EXPECT_FALSE(view.IsBandSelecting());
  EXPECT_EQ(SelectedItems(view), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ListedRows(view), moved) << "a band moves nothing";
}

// After the accounts' recalculation every row is tested again by its new figures: rows that stop
// meeting a condition leave the list and the totals, rows that start meeting it join them.
TEST_F(RiskWindowsOnScreen, RecalculatedRowsLeaveAndJoinTheListByTheirConditions) {
  auto* frame = OpenOptionsRisk();
  ASSERT_NE(frame, nullptr);
  COptionsRiskView& view = *frame->GetView();
  ASSERT_EQ(view.GetItemCount(), 3);
  std::vector<CItemInfo*> holders;
  for (int item = 0; item < view.GetItemCount(); ++item)
    holders.push_back(view.RowAt(item)->holder);
  CFilterItem gain;
  gain.m_kind = CFilterItem::kNumber;
  gain.m_operator = CFilterItem::kGreater;
  gain.m_number = 0;
  view.Filter().PutCondition(kOrRealized, gain);
  const struct {
    double real[3];
    std::set<int> listed;
  } steps[] = {
      {{5, -5, 7}, {0, 2}}, {{-5, 3, 7}, {1, 2}}, {{-1, -1, -1}, {}}, {{2, 2, 2}, {0, 1, 2}}};
  for (const auto& step : steps) {
    double total = 0;
    for (std::size_t i = 0; i < holders.size(); ++i) {
      holders[i]->Real = step.real[i];
      if (step.real[i] > 0) total += step.real[i];
    }
    frame->OnAccountsRecalculated();
    std::set<int> listed;
    for (int item = 0; item < view.GetItemCount(); ++item) {
      const SRiskRow* row = view.RowAt(item);
      EXPECT_EQ(row->listIndex, item);
      listed.insert(static_cast<int>(std::find(holders.begin(), holders.end(), row->holder) -
                                     holders.begin()));
    }
    EXPECT_EQ(listed, step.listed) << step.real[0] << " " << step.real[1] << " " << step.real[2];
    EXPECT_DOUBLE_EQ(view.Totals().Real, total);
  }
}

// The alert boxes on screen, by their main line.
std::map<CString, HWND> GroupAlerts() {
  struct SSearch {
    std::map<CString, HWND> boxes;
  } search;
  EnumWindows(
      [](HWND h, LPARAM param) -> BOOL {
        auto& found = *reinterpret_cast<SSearch*>(param);
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h));
        if (!dialog || dialog->GetTemplateId() != CExeReportDlg::kTemplate ||
            !dialog->IsWindowVisible()) {
          return TRUE;
        }
        CString line;
        dialog->GetDlgItemText(CExeReportDlg::kMainText, line);
        found.boxes[line] = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.boxes;
}

// A group whose highest buying power reaches the warning or the critical level of its limit
// beeps, plays the chosen sound and shows a box that waits for nobody, once per level reached.
// The alert switches are kept with the window's settings but trigger nothing: a group climbing
// through its levels only changes colour.
TEST_F(RiskWindowsOnScreen, GroupsClimbingTheirLevelsRaiseNoAlertWhateverTheSwitches) {
  const CSettingsSection defaults(".\\$OrvLast.ini", "GroupRisk-0");
  ASSERT_TRUE(defaults.SetSwitch("HiliteBp", true));
  ASSERT_TRUE(defaults.SetSwitch("BpBeep", true));
  ASSERT_TRUE(defaults.SetSwitch("BpBox", true));
  ASSERT_TRUE(defaults.SetSwitch("BpSound", true));
  ASSERT_TRUE(defaults.SetText("BpWavFile", "C:\\Sounds\\limit.wav"));
  auto* frame = OpenTwoGroups(100000, 100000);
  ASSERT_NE(frame, nullptr);
  CMasterGroupStore& groups = m_global->Cache.MasterGroups();
  std::vector<SoundRequest> sounds;
  SetSoundPlayer([&sounds](const SoundRequest& request) {
    sounds.push_back(request);
    return true;
  });
  for (const double highest : {60000.0, 80000.0, 96000.0}) {
    groups.FindMasterGroup("Desk A")->PeakExposure = highest;
    m_global->Cache.Positions().RecalcAllAccounts();
    screen_input::Settle(*m_presenter);
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(GroupAlerts().empty());
  SetSoundPlayer({});
}

// Both windows print through the station's print path: a header with the page count, the station
// and what is printed, ruled column titles, the totals line first on page 1 and then every listed
// row once, in the window's own print face.
TEST_F(RiskWindowsOnScreen, PrintedPagesCarryTheTotalsFirstAndEveryRowOnce) {
  for (const char* section : {"OptionsRisk-0", "GroupRisk-0"}) {
    const CSettingsSection defaults(".\\$OrvLast.ini", section);
    ASSERT_TRUE(defaults.SetInt("TotalRowPos", 0));
    ASSERT_TRUE(defaults.SetText("TotalCols", "1 3 -1"));
  }
  ASSERT_NE(LogIn(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return HolderKeys().size() == 3u; }));
  CStringList members;
  members.AddTail("DEMO");
  for (int i = 0; i < 150; ++i) {
    CString name;
    name.Format("Desk %03d", i);
    m_global->Cache.MasterGroups().SetMasterGroup(name, members, 0, 1000.0 * (i + 1), 0, 0, 0);
  }
  RecordingPrintService printer;
  SetPrintService(&printer);
  CString station;
  m_main->GetWindowText(station);
  const struct {
    UINT open;
    int kind;
    const char* face;
    UINT allRows;
    int summed;
    bool pagesMany;
  } windows[] = {{kCmdOpenOptionsRisk, COptionsRiskFrame::kKind, "Microsoft Sans Serif", 9634,
                  kOrRealized, false},
                 {kCmdOpenGroupRisk, CGroupRiskFrame::kKind, "Arial", 9636, kGrBpLimit, true}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.face);
    ASSERT_TRUE(
        screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), w.open));
    auto* frame = dynamic_cast<CRiskFrame*>(m_global->FindFrameOfKind(w.kind));
    ASSERT_NE(frame, nullptr);
    // Clear of the main window's menu bar for the next window's opening.
    frame->MoveWindow(CRect(10, 240, 760, 520));
    CRiskListView& view = *frame->GetRiskView();
    const std::size_t before = printer.Printed().size();
    m_dialogs.AnswerNextPrintDialog(PrintChoice{});
    ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                                ID_FILE_PRINT));
    const auto printed = printer.Printed();
    ASSERT_EQ(printed.size(), before + 1);
    const auto& pages = printed.back()->pages;
    EXPECT_EQ(pages.size() > 1, w.pagesMany);
    const int count = static_cast<int>(pages.size());
    int shownColumns = 0;
    for (int id = 0; id < view.ColumnCount(); ++id) {
      if (view.GetListCtrl().GetColumnWidth(view.ColumnIndexOf(id)) > 0) ++shownColumns;
    }
    std::map<CString, int> rows;
    for (int p = 0; p < count; ++p) {
      const DisplayList& page = *pages[static_cast<std::size_t>(p)];
      EXPECT_TRUE(page.FindText(FormatResText(3737, p + 1, count))) << p;
      EXPECT_TRUE(page.FindText(station)) << "the station as its window names it";
      CString what = LoadResText(w.allRows);
      if (p > 0) what += LoadResText(3741);
      EXPECT_TRUE(page.FindText(what)) << p;
      // A rule before each column title and after the last.
      int rules = 0;
      for (const DrawOp& op : page.Ops()) {
        if (op.kind == DrawOpKind::Line && op.pen.width == 4 && op.points.size() == 2 &&
            op.points[0].x == op.points[1].x) {
          ++rules;
        }
      }
      EXPECT_EQ(rules, shownColumns + 1) << p;
      // The totals line is the highest line with the summed figure (a row may show it too).
      const CString totalText = view.TotalCellText(w.summed);
      std::optional<int> totalTop;
      for (const TextHit& hit : page.AllTexts()) {
        if (hit.text == totalText)
          totalTop = std::min(totalTop.value_or(hit.rect.top), hit.rect.top);
      }
      if (p == 0) {
        EXPECT_TRUE(totalTop.has_value()) << "the totals on page 1";
      }
      for (const TextHit& hit : page.AllTexts()) {
        for (int item = 0; item < view.GetItemCount(); ++item) {
          if (hit.text != view.CellText(item, view.ColumnIndexOf(0))) continue;
          ++rows[hit.text];
          EXPECT_EQ(hit.font.face, w.face);
          if (p == 0) {
            EXPECT_GT(hit.rect.top, totalTop.value_or(0)) << "rows under the totals";
          }
        }
      }
    }
    EXPECT_EQ(static_cast<int>(rows.size()), view.GetItemCount());
    for (const auto& [text, times] : rows) EXPECT_EQ(times, 1) << text.Str();
  }
  SetPrintService(nullptr);
}

}  // namespace
