// The trade summary in a logged-in station against the loopback order server, worked through the
// presenter: opened from the main window's menu, the server's fills summed per account, symbol
// and side with their commission and totals, sorted by a heading click, filtered to one account
// in the filter dialog, copied, reshaped in the settings dialog and exported through the file
// dialog; closed by hand it leaves its look to the next new window.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/tradesum/TradeSumWindow.h"
#include "manager/market/tradesum/TsSettingsDlg.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Utf.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kCmdOpenTradeSummary = 32875;

class TradeSumOnScreen : public SessionOnScreen {
 protected:
  // Logged in to the demo book, DEMO1 charged 0.01 a share with at least 5 an order.
  void LogIn() {
    UseQuoteServer();
    COrderServer::SBook book = COrderServer::DemoBook();
    for (CAcctItem& acct : book.accounts) {
      if (acct.Acct != "DEMO1") continue;
      acct.Unit = 'C';
      acct.Rate = 0.01;
      acct.Min = 5;
    }
    UseOrderServer().SetBook(book);
    GiveCredentials();
    CMainFrame* main = MakeMainWindow(CRect(20, 20, 700, 220));
    ASSERT_NE(main, nullptr);
    main->StartSession();
    ASSERT_TRUE(WaitFor([&] { return LoggedIn() && main->IsStartupComplete(); }));
  }

  CTradeSumFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenTradeSummary)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CTradeSumFrame*>(m_global->FindFrameOfKind(CTradeSumFrame::kKind));
    if (frame) frame->MoveWindow(CRect(10, 240, 810, 620));
    return frame;
  }

  // A limit order the server fills at once.
  void Trade(CBaseFrame* sender, const char* acct, const char* sym, char side, double price) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Instrument = 'E';
    order.Acct = acct;
    order.Sym = sym;
    order.Side = side;
    order.Qty = 100;
    order.LmtPrice = price;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.Tif = 'D';
    order.Dest = "ARCA";
    ASSERT_FALSE(m_global->FrameHub.SendOrder(&order, sender, nullptr, true).IsEmpty());
  }

  static std::vector<CString> Column(const CTradeSumView& view, int id) {
    std::vector<CString> cells;
    for (int item = 0; item < view.GetItemCount(); ++item) cells.push_back(view.CellText(item, id));
    return cells;
  }

  static CPoint HeadingPoint(CTradeSumView& view, int id) {
    CRect heading;
    view.GetHeader().GetItemRect(id, &heading);
    CPoint point = heading.CenterPoint();
    view.GetHeader().ClientToScreen(&point);
    return point;
  }

  static CPoint RowPoint(CListCtrl& list, int item) {
    CRect rect;
    list.GetItemRect(item, &rect, LVIR_BOUNDS);
    CPoint point(rect.left + 30, rect.CenterPoint().y);
    list.ClientToScreen(&point);
    return point;
  }

  static CString ClipboardText() {
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    ReadTextBlock(GetClipboardData(CF_UNICODETEXT), CF_UNICODETEXT, 1 << 16, text);
    CloseClipboard();
    return text;
  }

  // Ticks (or clears) the check box of a check list's item by clicking it.
  void ClickCheck(CWnd* dialog, UINT list, int item) {
    auto* box = static_cast<CCheckListBox*>(dialog->GetDlgItem(list));
    CRect rect;
    box->GetItemRect(item, &rect);
    CPoint point(rect.left + 6, rect.CenterPoint().y);
    box->ClientToScreen(&point);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, box->GetSafeHwnd(), point));
  }
};

TEST_F(TradeSumOnScreen, SumsTheDaysFillsAndIsWorkedByHand) {
  LogIn();
  m_quoteServer->EditQuoteItems(
      "IBM", [](CQuoteItem& item) { item.TextS1 = "International Business Machines"; });
  CTradeSumFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CTradeSumView& view = *frame->GetView();
  CTradeSumTotalView& totals = *frame->GetTotalView();
  EXPECT_EQ(view.GetItemCount(), 0) << "the demo book's positions traded nothing today";
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("DEMO1"); }));

  // Two buys of one symbol in one account make one row of two tickets; a sale in the other
  // account its own row.
  Trade(frame, "DEMO1", "IBM", 'B', 150.25);
  Trade(frame, "DEMO1", "IBM", 'B', 150.75);
  Trade(frame, "DEMO2", "AAPL", 'S', 190.5);
  const auto ibm = [&]() { return view.Model()->FindRow("DEMO1_IBM_B_E"); };
  ASSERT_TRUE(WaitFor([&] { return ibm() && ibm()->Qty == 200 && ibm()->Tickets() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 2; }));
  EXPECT_EQ(ibm()->TradeIds.size(), 2u);
  // Each order at 0.01 a share comes to 1, raised to the account's minimum of 5.
  EXPECT_DOUBLE_EQ(ibm()->Commission, 10);
  EXPECT_DOUBLE_EQ(ibm()->NetAmount, 30100 + 10);
  // The names come from the quotes the window asked for.
  ASSERT_TRUE(WaitFor([&] { return ibm()->SymbolName == "International Business Machines"; }));

  // A heading click sorts by its column, each new column starting ascending.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    HeadingPoint(view, kTsSymbolColumn)));
  EXPECT_EQ(Column(view, kTsSymbolColumn), (std::vector<CString>{"AAPL", "IBM"}));
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), HeadingPoint(view, kTsSideColumn)));
  EXPECT_EQ(Column(view, kTsSymbolColumn), (std::vector<CString>{"IBM", "AAPL"}));
  EXPECT_EQ(view.CellText(0, kTsSharesColumn), "200");
  EXPECT_EQ(view.CellText(0, kTsAvgPriceColumn), "150.5000");
  EXPECT_EQ(view.CellText(0, kTsAmountColumn), "30,100.00");
  EXPECT_EQ(view.CellText(1, kTsSideColumn), "Sell");
  EXPECT_EQ(totals.Row(STradeSumTotals::kBuy).shares, 200);
  EXPECT_EQ(totals.Row(STradeSumTotals::kBuy).tickets, 2);
  EXPECT_EQ(totals.Row(STradeSumTotals::kSell).shares, 100);
  EXPECT_EQ(totals.CellText(STradeSumTotals::kTotal, 1), "300");
  EXPECT_EQ(totals.CellText(STradeSumTotals::kTotal, 2), "") << "the Total row has no amount";
  // A new window's columns show their texts whole, the cell's insets included.
  for (int id : {kTsAcctColumn, kTsSideColumn, kTsSymbolColumn, kTsSharesColumn, kTsAvgPriceColumn,
                 kTsAmountColumn}) {
    for (int item = 0; item < view.GetItemCount(); ++item) {
      const CString text = view.CellText(item, id);
      EXPECT_LE(view.GetListCtrl().GetStringWidth(text.GetString()) + 8,
                view.GetListCtrl().GetColumnWidth(id))
          << text.GetString();
    }
  }
  // So does a day's amount in the millions.
  EXPECT_LE(view.GetListCtrl().GetStringWidth("9,999,999.99") + 8,
            view.GetListCtrl().GetColumnWidth(kTsAmountColumn));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tradesum.png");

  // Clicked, a row is copied from the row menu: the shown cells, tab-separated.
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view.GetListCtrl(), 0)));
  m_dialogs.ChoosePopupCommand(ID_EDIT_COPY);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    RowPoint(view.GetListCtrl(), 0), Qt::RightButton));
  EXPECT_EQ(ClipboardText(), "DEMO1\tBuy\tIBM\t200\t150.5000\t30,100.00");
  // Dragged, the row carries its symbol, the symbol again as its underlying, and its account.
  CDragAndDropInfo dragged;
  ASSERT_TRUE(dragged.DecodeFixString(static_cast<CListWindowView&>(view).BuildDragText()));
  ASSERT_EQ(dragged.Symbols.GetCount(), 1);
  EXPECT_EQ(dragged.Symbols.GetHead(), "IBM");
  EXPECT_EQ(dragged.SecondTexts.GetHead(), "IBM");
  EXPECT_EQ(dragged.ThirdTexts.GetHead(), "DEMO1");

  // The filter dialog opens on the accounts; DEMO2 ticked, only its row stays, and the totals
  // follow.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* values = static_cast<CCheckListBox*>(dialog->GetDlgItem(CFilterColumnDlg::kValues));
    ASSERT_NE(values, nullptr);
    const int demo2 = values->FindStringExact(-1, "DEMO2");
    ASSERT_GE(demo2, 0);
    ClickCheck(dialog, CFilterColumnDlg::kValues, demo2);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTradeSumFrame::kCmdEditFilter));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(Column(view, kTsAcctColumn), (std::vector<CString>{"DEMO2"}));
  EXPECT_GE(view.GetHeadingText(kTsAcctColumn).Find("DEMO2"), 0);
  EXPECT_EQ(totals.Row(STradeSumTotals::kBuy).shares, 0);
  EXPECT_EQ(totals.Row(STradeSumTotals::kTotal).shares, 100);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTradeSumFrame::kCmdRemoveFilter));
  EXPECT_EQ(view.GetItemCount(), 2);

  // The settings: the commission column ticked, amounts without cents, grid lines.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ClickCheck(dialog, CTsSettingsDlg::kRowColumns, kTsCommissionColumn);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CTsSettingsDlg::kTotalDecimals)->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CTsSettingsDlg::kGridLines)->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CTsSettingsDlg::kSameExpFile)->GetSafeHwnd()));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "tradesum-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTradeSumFrame::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_GE(view.GetListCtrl().GetColumnWidth(kTsCommissionColumn),
            CTradeSumFrame::kShownAgainWidth);
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(kTsSecFeeColumn), 0);
  EXPECT_TRUE(frame->Look().gridLines);
  EXPECT_EQ(view.CellText(0, kTsAmountColumn), "30,100");
  EXPECT_EQ(view.CellText(0, kTsCommissionColumn), "10");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tradesum-grid.png");

  // The export through the file dialog: every cell, hidden ones too, without the commas of the
  // amounts; the totals after the rows; UTF-16 and a closing zero.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tradesum-test.csv";
  std::filesystem::remove(file);
  m_dialogs.AnswerNextFileDialog(file.string().c_str());
  m_dialogs.ExpectMessageBox(IDOK, "exported");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTradeSumFrame::kCmdExport));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  ASSERT_EQ(bytes.size() % 2, 0u);
  std::u16string wide(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  EXPECT_EQ(wide.back(), u'\0');
  std::string text;
  ASSERT_TRUE(Utf16ToUtf8(wide.substr(0, wide.size() - 1), text));
  EXPECT_EQ(text.rfind("DEMO1,Buy,IBM,200,150.5000,30100,International Business Machines,", 0), 0u)
      << text;
  EXPECT_NE(text.find("\r\nBuy,200,30100,2\r\nSell,100,19050,1\r\nShort,0,0,0\r\nTotal,300,,3"),
            std::string::npos)
      << text;
  EXPECT_EQ(view.ExportFile(), CString(file.string().c_str()));
  std::filesystem::remove(file);
  // With the same file chosen in the settings, the next export asks no more.
  const std::size_t asked = m_dialogs.CommonDialogs().size();
  m_dialogs.ExpectMessageBox(IDOK, "exported");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTradeSumFrame::kCmdExport));
  EXPECT_EQ(m_dialogs.CommonDialogs().size(), asked);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  // A file that cannot be made is said so, and nothing is written.
  const std::filesystem::path nowhere = file.parent_path() / "no-such-folder" / "out.csv";
  m_dialogs.ExpectMessageBox(IDOK, "could not be written");
  EXPECT_FALSE(frame->ExportToFile(nowhere.string().c_str()));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  // Closed by hand, the window leaves its look to the next new one.
  frame->SendMessage(WM_CLOSE);
  const CSettingsSection defaults(m_global->GetLayoutFileName(), CTradeSumFrame::kTemplateSection);
  EXPECT_TRUE(defaults.Switch("GridLines", false));
  EXPECT_FALSE(defaults.Switch("TotalDecimals", true));
  EXPECT_TRUE(defaults.Switch("SameExpFile", false));
  EXPECT_TRUE(defaults.Has("OrderWidths"));
  EXPECT_FALSE(defaults.Has("Topmost"));
}

// A new window starts from the template section: its bars, a partial column order, its decimals
// and the kept filter; the first window's save keeps the filter and mirrors its look into the
// template, without the window's own frame keys.
TEST_F(TradeSumOnScreen, ANewWindowTakesTheTemplatesLookAndKeptFilter) {
  LogIn();
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection defaults(layout, CTradeSumFrame::kTemplateSection);
  defaults.SetText("ControlBars", "1,0,0,0");
  defaults.SetText("OrderCols", "3 0");
  defaults.SetText("AvgDecimals", "2");
  defaults.SetText("RestoreFilter", "1");
  defaults.SetText("FilterCol0", "DEMO2,DEMO9");
  defaults.SetText("FilterTypeCol0", "3");
  CTradeSumFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CTradeSumView& view = *frame->GetView();
  EXPECT_EQ(frame->GetMenu(), nullptr);
  EXPECT_FALSE(frame->GetStatusBar()->IsWindowVisible());
  std::vector<int> order(kTsColumnCount + 1);
  view.GetListCtrl().GetColumnOrderArray(order.data(), kTsColumnCount + 1);
  // The places not given keep their columns; the one whose column moved takes the one left.
  EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(view.GetHeadingText(kTsAcctColumn), "Account (...)") << "two accounts kept";

  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("DEMO2"); }));
  Trade(frame, "DEMO1", "IBM", 'B', 150.25);
  Trade(frame, "DEMO2", "AAPL", 'B', 190.25);
  ASSERT_TRUE(WaitFor([&] { return view.Model()->Rows().size() == 2; }));
  EXPECT_EQ(Column(view, kTsAcctColumn), (std::vector<CString>{"DEMO2"}));
  EXPECT_EQ(view.CellText(0, kTsAvgPriceColumn), "190.25");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "tradesum-filtered.png");

  // The settings dialog's Defaults: grid and export switches off, cents on, every column shown
  // and the automatic colours; then a font of the trader's own for both lists.
  LOGFONT chosen{};
  std::strcpy(chosen.lfFaceName, "Liberation Mono");
  chosen.lfHeight = -16;
  m_dialogs.AnswerNextFontDialog(chosen, 120);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto click = [&](UINT id) {
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(id)->GetSafeHwnd()));
    };
    click(CTsSettingsDlg::kDefaults);
    click(CTsSettingsDlg::kFontButton);
    CString font;
    dialog->GetDlgItemText(CTsSettingsDlg::kFontText, font);
    EXPECT_EQ(font, "Liberation Mono, 12 pt");
    click(IDOK);
  });
  // Without a menu bar, the rows' menu reaches the settings.
  m_dialogs.ChoosePopupCommand(CTradeSumFrame::kCmdSettings);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    RowPoint(view.GetListCtrl(), 0), Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(frame->Look().colours[STsLook::kBuyText], RGB(88, 184, 254));
  EXPECT_EQ(frame->Look().avgDecimals, 4);
  EXPECT_GT(view.GetListCtrl().GetColumnWidth(kTsTicketsColumn), 0);
  for (CListWindowView* pane : {static_cast<CListWindowView*>(&view),
                                static_cast<CListWindowView*>(frame->GetTotalView())}) {
    LOGFONT shown{};
    ASSERT_NE(pane->GetListCtrl().GetFont(), nullptr);
    pane->GetListCtrl().GetFont()->GetLogFont(&shown);
    EXPECT_STREQ(shown.lfFaceName, "Liberation Mono");
  }
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "tradesum-defaults.png");

  frame->SetTopmost(true);
  frame->SaveInstance(1);
  const CSettingsSection first(layout, "TradeSummary-1");
  EXPECT_EQ(first.Text("FilterCol0"), "DEMO2,DEMO9");
  EXPECT_EQ(first.Int("FilterTypeCol0", 0), 3);
  EXPECT_EQ(first.Text("FilterCols"), "0");
  EXPECT_EQ(first.Text("ControlBars"), "1,0,0,0");
  EXPECT_EQ(first.Int("Topmost", 0), 1);
  EXPECT_EQ(defaults.Text("OrderCols").Left(8), "3 0 2 1 ");
  EXPECT_FALSE(defaults.Has("Topmost"));

  // The saved layout opens it again from its own section.
  frame->SendMessage(WM_CLOSE);
  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(CTradeSumFrame::kKind));
  auto* restored = dynamic_cast<CTradeSumFrame*>(m_global->FindFrameOfKind(CTradeSumFrame::kKind));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetSection(), "TradeSummary-1");
  EXPECT_TRUE(restored->IsTopmost());
  ASSERT_TRUE(WaitFor([&] { return restored->GetView()->GetItemCount() == 1; }));
  EXPECT_EQ(restored->GetView()->CellText(0, kTsAcctColumn), "DEMO2");

  // A window key of the hot-key table works here: F5 minimises every window.
  CHotKeyRow key;
  key.FormatMark = true;
  key.CommandId = 11000;
  key.KeyCode = VK_F5;
  key.Category = CHotKeyRow::kCategoryWindow;
  key.Action = hotkeys::kActionMinimizeAllWindows;
  const std::vector<CHotKeyRow> rows{key};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.BuildAccelerators(true, false);
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, restored->GetView()->GetSafeHwnd(), Qt::Key_F5));
  ASSERT_TRUE(WaitFor([&] { return restored->IsIconic() != FALSE; }));
}

}  // namespace
