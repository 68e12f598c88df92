// The book of brokers in a logged-in Brazilian station against the loopback servers, worked
// through the presenter: opened from the main menu, a symbol typed, the brokers' day listed and a
// pushed trade added, a line double-clicked to see that broker's symbols (asked again every 20
// seconds), the settings' defaults taken, and the window saved with the layout.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/market/brokers/BobSettingsDlg.h"
#include "manager/market/brokers/BobWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "utility/MsgEnums.h"

namespace {

constexpr UINT kCmdOpenBookOfBrokers = 33359;
constexpr int kBrazilianStation = 0x8;

class BobOnScreen : public SessionOnScreen {
 protected:
  // Logged in as a Brazilian station, whose main menu offers the book of brokers.
  void LogInBrazilian() {
    UseQuoteServer();
    UseOrderServer().SetBook(COrderServer::DemoBook());
    m_orderServer->SetStationRegionFlags(kBrazilianStation);
    GiveCredentials();
    CMainFrame* frame = MakeMainWindow(CRect(20, 20, 700, 220));
    ASSERT_NE(frame, nullptr);
    frame->StartSession();
    ASSERT_TRUE(WaitFor([&] { return LoggedIn() && frame->IsStartupComplete(); }));
    WriteBrokerCodes(u"BR,27,Nu Investimentos\r\nBR,42,Beta Corretora\r\n");
  }

  // The firm's broker codes (UTF-16 with its byte-order mark), read as the cache reads them.
  void WriteBrokerCodes(const std::u16string& lines) {
    const std::u16string file = u"\xFEFF" + lines;
    std::ofstream(Folder() / "$OrvBrokerCodes.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size() * 2));
    m_global->Cache.LoadBrokerCodes();
  }

  CBobFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenBookOfBrokers)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CBobFrame*>(m_global->FindFrameOfKind(CBobFrame::kKind));
    if (frame) frame->MoveWindow(CRect(40, 240, 1000, 520));
    return frame;
  }

  // The grid's texts of a content, line by line.
  static std::vector<CString> Column(const CBobView& view, int type) {
    std::vector<CString> texts;
    const CGridCtrl& grid = *view.GetGrid();
    const int column = view.ColumnOfType(type);
    for (int line = 1; line < grid.GetRowCount(); ++line) {
      const auto* cell = dynamic_cast<const CBobCell*>(grid.GetCell(line, column));
      texts.push_back(cell && cell->Row() ? view.FormatRowText(*cell->Row(), type, false)
                                          : CString("?"));
    }
    return texts;
  }

  static CPoint CellPoint(CBobView& view, int line, int type) {
    CRect cell;
    view.GetGrid()->GetCellRect(line, view.ColumnOfType(type), &cell);
    CPoint point = cell.CenterPoint();
    view.GetGrid()->ClientToScreen(&point);
    return point;
  }

  CString ClipboardText() {
    CString text;
    if (!OpenClipboard(m_main->GetSafeHwnd())) return text;
    ReadTextBlock(GetClipboardData(CF_UNICODETEXT), CF_UNICODETEXT, 1 << 20, text);
    CloseClipboard();
    return text;
  }

  std::vector<CQuoteServer::SQuoteRequest> BookRequests() const {
    std::vector<CQuoteServer::SQuoteRequest> asked;
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      if (request.object == "-QUOTES.BR-" && (request.specialInst & (32 | 64)) != 0) {
        asked.push_back(request);
      }
    }
    return asked;
  }
};

TEST_F(BobOnScreen, ListsBrokersOfASymbolThenSymbolsOfABroker) {
  ASSERT_NO_FATAL_FAILURE(LogInBrazilian());
  m_quoteServer->SetBrokerBook({
      {"PETR4.BR", "27", 5, 300, 3000.0, 2, 100, 1010.0},
      {"PETR4.BR", "42", 1, 100, 1005.5, 3, 300, 2990.25},
      {"VALE3.BR", "27", 2, 1000, 61000.0, 0, 0, 0.0},
  });
  CBobFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CBobView& view = *frame->GetView();
  EXPECT_TRUE(view.IsBySymbol());
  EXPECT_EQ(view.GetGrid()->GetRowCount(), 1) << "a new window is empty";
  EXPECT_EQ(view.GetGrid()->GetColumnWidth(view.ColumnOfType(kBobSymbol)), 0);

  CWnd* box = view.GetDlgItem(CBobView::kSymbolBoxId);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box->GetSafeHwnd(), "petr4.br"));
  EXPECT_TRUE(view.IsSymbolPending()) << "typed, not loaded yet";
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "brokers-typed.png");
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_FALSE(view.IsSymbolPending());
  ASSERT_TRUE(WaitFor([&] { return view.GetGrid()->GetRowCount() == 3; }));
  ASSERT_FALSE(BookRequests().empty());
  EXPECT_EQ(BookRequests().back().specialInst, 32);
  EXPECT_EQ(Column(view, kBobBrokerName),
            (std::vector<CString>{"Nu Investimentos", "Beta Corretora"}));
  EXPECT_EQ(Column(view, kBobBuyValue), (std::vector<CString>{"3,000.00", "1,005.50"}));
  EXPECT_EQ(Column(view, kBobNetVolume), (std::vector<CString>{"200", "-200"}));
  EXPECT_EQ(Column(view, kBobTotalVolume), (std::vector<CString>{"400", "400"}));

  // A pushed trade: broker 42 buys 100 from broker 8, who is new to the window.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("PETR4.BR@t"); }));
  // A print without a size says nothing about who traded how much: it is left out.
  m_quoteServer->PushBrokerTrade("PETR4.BR", "27", "42", -1, 10.0);
  m_quoteServer->PushBrokerTrade("PETR4.BR", "42", "8", 100, 10.0);
  ASSERT_TRUE(WaitFor([&] { return view.GetGrid()->GetRowCount() == 4; }));
  EXPECT_TRUE(view.IsDirty());
  Advance(1000);
  EXPECT_FALSE(view.IsDirty()) << "the second's repaint";
  EXPECT_EQ(Column(view, kBobBuyTrades), (std::vector<CString>{"5", "2", "0"}));
  EXPECT_EQ(Column(view, kBobSellTrades), (std::vector<CString>{"2", "3", "1"}));
  EXPECT_EQ(Column(view, kBobBrokerCode), (std::vector<CString>{"27", "42", "8"}));
  EXPECT_EQ(Column(view, kBobBuyAverage), (std::vector<CString>{"10.00", "10.03", ""}));

  // The firm's list opens from the window; a changed list renames the brokers shown.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdBrokerCodes));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  WriteBrokerCodes(u"BR,27,Nu Investimentos\r\nBR,42,Gamma Corretora\r\nBR,8,Delta DTVM\r\n");
  m_global->FrameHub.BroadcastBrokerCodesChanged();
  EXPECT_EQ(Column(view, kBobBrokerName),
            (std::vector<CString>{"Nu Investimentos", "Gamma Corretora", "Delta DTVM"}));
  WriteBrokerCodes(u"BR,27,Nu Investimentos\r\nBR,42,Beta Corretora\r\n");
  m_global->FrameHub.BroadcastBrokerCodesChanged();

  // The code heading sorts by code as a number.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CellPoint(view, 0, kBobBrokerCode)));
  EXPECT_EQ(Column(view, kBobBrokerCode), (std::vector<CString>{"8", "27", "42"}));
  // The grid's word that the code heading was dropped in front of column 5 (the grid's own drag
  // is the grid's to test): it lands at 4, and the sort stays on the code.
  view.SendMessage(WM_GRID_COLUMN_DROPPED, CBobView::kGridId, MAKELPARAM(2, 5));
  EXPECT_EQ(view.ColumnOfType(kBobBrokerCode), 4);
  EXPECT_EQ(view.TypeOfColumn(2), kBobBuyTrades);
  EXPECT_EQ(view.TypeOfColumn(view.GetGrid()->GetSortColumn()), kBobBrokerCode);
  EXPECT_EQ(Column(view, kBobBrokerCode), (std::vector<CString>{"8", "27", "42"}));
  // And back in front of column 2.
  view.SendMessage(WM_GRID_COLUMN_DROPPED, CBobView::kGridId, MAKELPARAM(4, 2));
  EXPECT_EQ(view.ColumnOfType(kBobBrokerCode), 2);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "brokers-symbol.png");

  // A right press dragged away moves the window and opens no menu; one released where it went
  // down opens the window's menu, whose commands the frame takes.
  CRect before;
  frame->GetWindowRect(&before);
  const std::size_t popups = m_dialogs.Popups().size();
  const CPoint from(before.left + 400, before.top + 70);
  const CPoint to(from.x + 20, from.y + 10);
  QWidget* widget = screen_input::WidgetFor(*m_presenter, frame->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  const auto inWidget = [&](CPoint screen) {
    return QPoint(screen.x, screen.y) - widget->geometry().topLeft();
  };
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, inWidget(from));
  m_loop->PumpPending();
  QTest::mouseMove(widget, inWidget(to));
  m_loop->PumpPending();
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, inWidget(to));
  m_loop->PumpPending();
  CRect after;
  frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 20, before.top + 10));
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a drag opens no menu";
  // The same drag started on a line of the grid.
  const CPoint onLine = CellPoint(view, 1, kBobSellValue);
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, inWidget(onLine));
  m_loop->PumpPending();
  QTest::mouseMove(widget, inWidget(CPoint(onLine.x - 30, onLine.y + 15)));
  m_loop->PumpPending();
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier,
                      inWidget(CPoint(onLine.x - 30, onLine.y + 15)));
  m_loop->PumpPending();
  frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left - 10, before.top + 25));
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "nor one from the grid";
  m_dialogs.ChoosePopupCommand(CBobView::kCmdSelectAll);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CellPoint(view, 0, kBobSellValue), Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view.GetGrid()->GetSelectedCount(), 3 * 12);

  // Exported as tab-separated UTF-16 text, the buy value without grouping, a missing figure
  // as a blank.
  const std::filesystem::path exported = Folder() / "brokers.txt";
  m_dialogs.AnswerNextFileDialog(exported.string().c_str());
  m_dialogs.ExpectMessageBox(IDOK, "exported");
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdExportAll));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  std::ifstream file(exported, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes,
            BobExportBytes("Broker\tCode\tBuys\tBuy Value\tBuy Avg\tSells\tSell Value\tSell Avg\t"
                           "Net Volume\tNet Value\tVolume\r\n"
                           " \t8\t0\t0.00\t \t1\t1,000.00\t10.00\t-100\t-1,000.00\t100\r\n"
                           "Nu Investimentos\t27\t5\t3000.00\t10.00\t2\t1,010.00\t10.10\t200\t"
                           "1,990.00\t400\r\n"
                           "Beta Corretora\t42\t2\t2005.50\t10.03\t3\t2,990.25\t9.97\t-100\t"
                           "-984.75\t500\r\n"));

  // After select-all a click picks one line; the line's menu copies it.
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), CellPoint(view, 2, kBobBuyTrades)));
  m_dialogs.ChoosePopupCommand(CBobView::kCmdCopy);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CellPoint(view, 2, kBobBuyTrades), Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(ClipboardText(),
            "Broker\tCode\tBuys\tBuy Value\tBuy Avg\tSells\tSell Value\tSell Avg\t"
            "Net Volume\tNet Value\tVolume\r\n"
            "Nu Investimentos\t27\t5\t3000.00\t10.00\t2\t1,010.00\t10.10\t200\t1,990.00\t"
            "400\r\n");

  // Broker 27's line double-clicked: its symbols, and its name beside its code.
  const std::size_t asked = BookRequests().size();
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, frame->GetSafeHwnd(),
                                          CellPoint(view, 2, kBobBrokerName)));
  EXPECT_FALSE(view.IsBySymbol());
  EXPECT_EQ(view.GetBrokerText(), "27");
  EXPECT_EQ(view.GetBrokerNameText(), "Nu Investimentos");
  ASSERT_TRUE(WaitFor([&] { return view.GetGrid()->GetRowCount() == 3; }));
  EXPECT_EQ(BookRequests().back().specialInst, 64);
  EXPECT_EQ(Column(view, kBobSymbol), (std::vector<CString>{"PETR4.BR", "VALE3.BR"}));
  EXPECT_EQ(view.GetGrid()->GetColumnWidth(view.ColumnOfType(kBobBrokerName)), 0);
  EXPECT_GT(view.GetGrid()->GetColumnWidth(view.ColumnOfType(kBobSymbol)), 0);
  // The broker's own trades on each side; another pair of brokers changes nothing.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("VALE3.BR@t"); }));
  m_quoteServer->PushBrokerTrade("VALE3.BR", "27", "27", 10, 60.0);
  m_quoteServer->PushBrokerTrade("VALE3.BR", "42", "8", 10, 60.0);
  ASSERT_TRUE(WaitFor([&] { return view.IsDirty(); }));
  Advance(1000);
  EXPECT_EQ(Column(view, kBobTotalVolume), (std::vector<CString>{"400", "1,020"}));
  EXPECT_EQ(Column(view, kBobNetVolume), (std::vector<CString>{"200", "1,000"}));
  // The same book asked for again every 20 seconds; a symbol new in a later answer gets its
  // row but no trades.
  m_quoteServer->SetBrokerBook({{"PETR4.BR", "27", 5, 300, 3000.0, 2, 100, 1010.0},
                                {"VALE3.BR", "27", 2, 1000, 61000.0, 0, 0, 0.0},
                                {"ITUB4.BR", "27", 1, 100, 3300.0, 0, 0, 0.0}});
  Advance(20000);
  ASSERT_TRUE(WaitFor([&] { return view.GetGrid()->GetRowCount() == 4; }));
  EXPECT_EQ(BookRequests().size(), asked + 2);
  EXPECT_EQ(BookRequests().back().syms, std::vector<CString>{"27@*"});
  EXPECT_FALSE(m_global->Cache.RegTable.IsKeyRegistered("ITUB4.BR@t"));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "brokers-broker.png");

  // The settings' defaults: the light grey grid, every column ticked but those the mode hides.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CBobSettingsDlg::kDefaultsButton)->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdSettings));
  EXPECT_EQ(view.BackColour(), RGB(230, 230, 230));
  EXPECT_EQ(view.TextColour(), RGB(24, 24, 24));
  EXPECT_EQ(view.GetGrid()->GetColumnWidth(view.ColumnOfType(kBobBrokerCode)), 0);

  frame->SetLinkGroup(3);
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "BookOfBrokers-1");
  EXPECT_EQ(saved.Text("BackColor"), "230 230 230");
  EXPECT_EQ(saved.Int("LinkGroup", 0), 3);
  EXPECT_EQ(saved.Text("Columns"), "0 1 2 3 4 5 6 7 8 9 10 11");
  EXPECT_TRUE(saved.Has("WindowPos"));
  EXPECT_TRUE(saved.Has("Font"));
}

TEST_F(BobOnScreen, ABrokerFoundByNameListsItsSymbols) {
  ASSERT_NO_FATAL_FAILURE(LogInBrazilian());
  m_quoteServer->SetBrokerBook({{"PETR4.BR", "42", 1, 100, 1005.5, 3, 300, 2990.25},
                                {"VALE3.BR", "42", 2, 1000, 61000.0, 0, 0, 0.0}});
  CBobFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CBobView& view = *frame->GetView();
  const auto clickLine = [&](CListCtrl& list, int line) {
    CRect cell;
    list.GetItemRect(line, &cell, LVIR_LABEL);
    CPoint point(cell.left + 8, cell.CenterPoint().y);
    list.ClientToScreen(&point);
    return screen_input::ClickAt(*m_presenter, list.GetSafeHwnd(), point);
  };
  // Cancelled, the window stays as it was.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdBrokerLookup));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(view.IsBySymbol());
  EXPECT_TRUE(BookRequests().empty());

  // The brokers come by name: "Beta Corretora" (42) before "Nu Investimentos" (27).
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lookup = *dynamic_cast<CBrokerCodeLookupDlg*>(dialog);
    ASSERT_TRUE(clickLine(lookup.List(), 0));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdBrokerLookup));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_FALSE(view.IsBySymbol());
  EXPECT_EQ(view.GetBrokerText(), "42");
  EXPECT_EQ(view.CurrentBroker(), "42");
  EXPECT_EQ(view.GetBrokerNameText(), "Beta Corretora");
  ASSERT_TRUE(WaitFor([&] { return view.GetGrid()->GetRowCount() == 3; }));
  ASSERT_EQ(BookRequests().size(), 1u);
  EXPECT_EQ(BookRequests().back().syms, std::vector<CString>{"42@*"});
  EXPECT_EQ(Column(view, kBobSymbol), (std::vector<CString>{"PETR4.BR", "VALE3.BR"}));
}

TEST_F(BobOnScreen, AWindowClosedByHandLeavesTheLookNewOnesStartWith) {
  ASSERT_NO_FATAL_FAILURE(LogInBrazilian());
  CBobFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "brokers-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CBobSettingsDlg::kDefaultsButton)->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CBobView::kCmdSettings));
  CWnd* box = frame->GetView()->GetDlgItem(CBobView::kSymbolBoxId);
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box->GetSafeHwnd(), "petr4.br"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box->GetSafeHwnd(), Qt::Key_Return));
  frame->SetLinkGroup(2);
  frame->SendMessage(WM_CLOSE);
  ASSERT_EQ(m_global->FindFrameOfKind(CBobFrame::kKind), nullptr);
  // The defaults keep the link group, but a new window takes its group from the layout only.
  EXPECT_EQ(CSettingsSection(CAppSettings::kDefaultsFile, "BookOfBrokers-0").Int("LinkGroup", 0),
            2);

  frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetView()->BackColour(), RGB(230, 230, 230));
  EXPECT_EQ(frame->GetView()->Font().lfWeight, FW_NORMAL);
  EXPECT_EQ(frame->GetView()->TextColour(), RGB(24, 24, 24));
  EXPECT_EQ(frame->GetLinkGroup(), 0);
  EXPECT_EQ(frame->GetView()->GetSymbolText(), "") << "a new window restores no symbol";
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "brokers-new.png");

  // A dropped row's second symbol names the instrument before its first.
  CDragAndDropInfo dragged;
  dragged.Symbols.AddTail("PETR4");
  dragged.SecondTexts.AddTail("VALE3.BR");
  ASSERT_TRUE(screen_input::DropText(*m_presenter, frame->GetView()->GetSafeHwnd(),
                                     QString::fromUtf8(dragged.IncodeFixString().GetString())));
  EXPECT_EQ(frame->GetView()->CurrentSymbol(), "VALE3.BR");
  EXPECT_TRUE(frame->GetView()->IsBySymbol());

  // The symbol dragged out of its box: a press that barely moves stays a click, a drag over its
  // own window drops nothing, one over a ticket loads the symbol there.
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(SWindowArgs()));
  ASSERT_NE(ticket, nullptr);
  ticket->SetWindowPos(static_cast<const CWnd*>(nullptr), 300, 600, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  CWnd* edit = frame->GetView()->SymbolBox().GetWindow(GW_CHILD);
  ASSERT_NE(edit, nullptr);
  const CPoint press = ClientToScreenPoint(edit, CPoint(4, 4));
  const auto dragTo = [&](CPoint drop) {
    drags->OnNextDrag([drop] {
      InjectMouseMove(drop);
      InjectMouseUp(drop);
    });
    frame->BringToFront();
    InjectMouseDown(press);
    InjectMouseMove(CPoint(press.x + 1, press.y + 1));
    EXPECT_EQ(drags->DragsRun(), 0) << "a click";
    InjectMouseMove(CPoint(press.x + 12, press.y));
    Advance(1000);
  };
  const std::size_t asked = m_quoteServer->GetQuoteRequests().size();
  dragTo(ClientToScreenPoint(frame->GetView()->GetGrid(), CPoint(60, 60)));
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_EQ(m_quoteServer->GetQuoteRequests().size(), asked) << "not loaded again";
  drags->Reset();
  dragTo(ClientToScreenPoint(ticket->GetView(), CPoint(10, 10)));
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_TRUE(drags->Failures().empty());
  EXPECT_EQ(ticket->GetView()->GetSymbolText(), "VALE3.BR");
  EXPECT_EQ(frame->GetView()->CurrentSymbol(), "VALE3.BR");
  ticket->DestroyWindow();

  // Saved with a layout, the window comes back with its symbol.
  frame->SaveInstance(1);
  frame->CloseWithoutSaving();
  ASSERT_EQ(m_global->FindFrameOfKind(CBobFrame::kKind), nullptr);
  m_global->SetInstanceNumber(CBobFrame::kKind, 0);
  ASSERT_TRUE(m_global->OpenWindowOfKind(CBobFrame::kKind));
  frame = dynamic_cast<CBobFrame*>(m_global->FindFrameOfKind(CBobFrame::kKind));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSection(), "BookOfBrokers-1");
  EXPECT_EQ(frame->GetView()->CurrentSymbol(), "VALE3.BR");
  EXPECT_EQ(frame->GetView()->BackColour(), RGB(230, 230, 230));
}

}  // namespace
