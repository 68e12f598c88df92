// The market scanner worked through the presenter in a logged-in station: opened from the main
// window's menu, filled by the quote server's snapshot and a pushed event, its settings changed
// by clicking the dialog, a line copied and double-clicked, and the window moved and its menu
// opened with the right button.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdio>

#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Printing.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "tools/QuoteServer.h"

namespace {

constexpr UINT kCmdOpenScanner = 33475;

class ScannerOnScreen : public SessionOnScreen {
 protected:
  CScannerFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenScanner)) {
      return nullptr;
    }
    return dynamic_cast<CScannerFrame*>(m_global->FindFrameOfKind(CScannerFrame::kKind));
  }
  CSettingsSection Defaults() const {
    return CSettingsSection(m_global->GetLayoutFileName(), "Scanner-0");
  }
  static HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  // The screen point in the middle of a grid cell.
  static CPoint CellPoint(CGridCtrl& grid, int row, int column) {
    CRect cell;
    grid.GetCellRect(row, column, &cell);
    CPoint point = cell.CenterPoint();
    grid.ClientToScreen(&point);
    return point;
  }
  static QPoint InWidget(QWidget* widget, CPoint screen) {
    return QPoint(screen.x, screen.y) - widget->geometry().topLeft();
  }
};

TEST_F(ScannerOnScreen, FilledByTheServerAndSetUpByHand) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Large trades listed on a black background; a double-click opens the level 1.
  Defaults().SetInt("LastSz", 1);
  Defaults().SetText("BackColor", "0 0 0");
  Defaults().SetInt("DoubleClkAct", 3);

  CScannerFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 345, 640));
  CScannerView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = *view->GetGrid();
  // The snapshot: IBM's high, MSFT's low, AAPL's large trade, high and 52-week high.
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(4) != nullptr; }));
  EXPECT_EQ(view->Rows().RowOfLine(2)->triggerText, "Last Size");
  m_quoteServer->PushScannerEvent(m_quoteServer->MakeScannerEvent("GOOG", 0x08, 0));
  ASSERT_TRUE(WaitFor([&] { return view->Rows().ActiveCount() == kScannerLines + 6; }));
  EXPECT_TRUE(frame->IsDirty());
  Advance(250);
  ASSERT_NE(view->Rows().RowOfLine(0), nullptr);
  EXPECT_EQ(view->Rows().RowOfLine(0)->event.Symbol, "GOOG");
  EXPECT_EQ(view->Rows().RowOfLine(0)->triggerText, "52 Wk Low");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "scanner.png");

  // The trader hides the symbol column and puts the trigger colours on the text.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* columns =
        dynamic_cast<CCheckListBox*>(dialog->GetDlgItem(CScannerSettingsDlg::kColumnList));
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->GetCount(), 4);
    CRect entry;
    columns->GetItemRect(1, &entry);
    CPoint box(entry.left + 7, entry.CenterPoint().y);
    columns->ClientToScreen(&box);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, columns->GetSafeHwnd(), box));
    EXPECT_EQ(columns->GetCheck(1), 0);
    HWND target = Control(dialog, CScannerSettingsDlg::kColourTarget);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, target));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, target, Qt::Key_Down));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, target, Qt::Key_Return));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "scanner-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CScannerView::kCmdSettings));
  for (const CString& f : m_dialogs.Failures()) ADD_FAILURE() << f.GetString();
  EXPECT_TRUE(view->Settings().colorText);
  EXPECT_EQ(grid.GetColumnWidth(1), 0);
  EXPECT_EQ(grid.GetColumnWidth(0), 70) << "a shown column keeps its width";
  EXPECT_EQ(grid.GetColumnWidth(3), 90);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "scanner-text.png");

  // Shown again, the column comes back 70 wide; OK without changes keeps the widths.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* columns =
        dynamic_cast<CCheckListBox*>(dialog->GetDlgItem(CScannerSettingsDlg::kColumnList));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->GetCheck(1), 0);
    CRect entry;
    columns->GetItemRect(1, &entry);
    CPoint box(entry.left + 7, entry.CenterPoint().y);
    columns->ClientToScreen(&box);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, columns->GetSafeHwnd(), box));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CScannerView::kCmdSettings));
  EXPECT_EQ(grid.GetColumnWidth(1), 70);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CScannerView::kCmdSettings));
  EXPECT_EQ(grid.GetColumnWidth(0), 70);
  EXPECT_EQ(grid.GetColumnWidth(1), 70);
  EXPECT_EQ(grid.GetColumnWidth(2), 60);
  for (const CString& f : m_dialogs.Failures()) ADD_FAILURE() << f.GetString();

  // The list copied from the window's menu.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CScannerView::kCmdCopy));
  const CString copied = Clipboard::Text();
  EXPECT_EQ(copied.Left(copied.Find("\r\n")), view->Rows().RowOfLine(0)->timeText + "\tGOOG\t" +
                                                  view->Rows().RowOfLine(0)->valueText +
                                                  "\t52 Wk Low");

  // A double-click on a line opens the level 1 window for its symbol.
  EXPECT_EQ(m_global->FindFrameOfKind(101), nullptr);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(), CellPoint(grid, 2, 0)));
  ASSERT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(101) != nullptr; }));
  frame->SetActiveWindow();
  screen_input::Settle(*m_presenter);
}

TEST_F(ScannerOnScreen, TheRightButtonMovesTheWindowAndAClickOnTheHeadingsOpensItsMenu) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  Defaults().SetText("WindowPos", "100 260 405 660");
  // A bold italic font of 16 pixels.
  LOGFONT font{};
  font.lfHeight = -16;
  font.lfWeight = FW_BOLD;
  font.lfItalic = TRUE;
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "DejaVu Sans");
  CClientDC screen(nullptr);
  ASSERT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
  Defaults().SetFont(font, &screen);
  Defaults().SetInt("DoubleClkAct", 9);
  auto* frame = dynamic_cast<CScannerFrame*>(m_global->OpenScannerWindow());
  ASSERT_NE(frame, nullptr);
  CScannerView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = *view->GetGrid();
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(1) != nullptr; }));
  CRect place;
  frame->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(100, 260, 405, 660));

  // Dragged with the right button, the window follows; no menu opens.
  const CPoint from = CellPoint(grid, 1, 1);
  QWidget* widget = screen_input::WidgetFor(*m_presenter, frame->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, InWidget(widget, from));
  m_loop->PumpPending();
  EXPECT_EQ(view->CurrentSymbol(), view->Rows().RowOfLine(0)->event.Symbol);
  QTest::mouseMove(widget, InWidget(widget, CPoint(from.x + 30, from.y + 20)));
  m_loop->PumpPending();
  widget = screen_input::WidgetFor(*m_presenter, frame->GetSafeHwnd());
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier,
                      InWidget(widget, CPoint(from.x + 30, from.y + 20)));
  m_loop->PumpPending();
  frame->GetWindowRect(&place);
  EXPECT_EQ(place.TopLeft(), CPoint(130, 280));
  EXPECT_TRUE(m_dialogs.Popups().empty()) << "a drag opens no menu";

  // A click on the headings opens the window menu; the settings are chosen from it and show
  // the font in points.
  m_dialogs.ChoosePopupCommand(CScannerView::kCmdSettings);
  bool settingsShown = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    settingsShown = true;
    CString fontText;
    dialog->GetDlgItemText(CScannerSettingsDlg::kFontText, fontText);
    EXPECT_EQ(fontText,
              FormatResText(2603, "DejaVu Sans", 12) + LoadResText(2601) + LoadResText(2602));
    // The saved action is none the list knows: OK asks for one and keeps the dialog open.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6259));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
    ASSERT_EQ(m_dialogs.Boxes().size(), 1u);
    EXPECT_EQ(m_dialogs.Boxes()[0].caption, LoadResText(8753));
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDCANCEL)));
  });
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), CellPoint(grid, 0, 1),
                                    Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_TRUE(settingsShown);
  for (const CString& f : m_dialogs.Failures()) ADD_FAILURE() << f.GetString();
  m_dialogs.Reset();

  // A click on a line opens the line's menu, whose link command waits for a link group.
  m_dialogs.ChoosePopupCommand(CScannerView::kCmdLinkSymbol);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), CellPoint(grid, 2, 1),
                                    Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups()[0].chosen, 0u) << "greyed without a link group";
  EXPECT_EQ(view->CurrentSymbol(), view->Rows().RowOfLine(1)->event.Symbol);
  m_dialogs.Reset();
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(Defaults().Text("WindowPos"), "130 280 435 680");
}

TEST_F(ScannerOnScreen, KeysOnTheListReachTheFrameAndPrintingGivesABlankPage) {
  CMainFrame* main = LogInMainWindow(CRect(20, 20, 700, 220));
  ASSERT_NE(main, nullptr);
  CScannerFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CScannerView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = *view->GetGrid();
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(1) != nullptr; }));
  screen_input::Settle(*m_presenter);

  // Enter on the list goes to the grid and leaves the lines as they were.
  const CScannerRow* first = view->Rows().RowOfLine(0);
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(view->Rows().RowOfLine(0), first);
  EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
  // Esc on the list still ends a link mode another window started.
  m_global->FrameHub.BeginLinkMode("MSFT", "");
  ASSERT_TRUE(main->IsLinkMode());
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_Escape));
  EXPECT_FALSE(main->IsLinkMode());

  // The program's print command prints one page with nothing on it: the list is not printed.
  RecordingPrintService printer;
  SetPrintService(&printer);
  m_dialogs.AnswerNextPrintDialog(PrintChoice{});
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  SetPrintService(nullptr);
  const auto printed = printer.Printed();
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0]->pages.size(), 1u);
  EXPECT_FALSE(printed[0]->pages[0]->FindText(first->event.Symbol));
  for (const CString& f : m_dialogs.Failures()) ADD_FAILURE() << f.GetString();
  frame->SendMessage(WM_CLOSE);
}

}  // namespace
