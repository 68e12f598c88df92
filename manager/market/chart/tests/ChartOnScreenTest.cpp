// The chart window worked through the presenter in a logged-in station: opened from the main
// window's menu, its symbol typed into the symbol entry, an indicator added from its menu, a
// symbol typed into the chart, and its picture saved to a file.

#include <gtest/gtest.h>

#include <filesystem>

#include "manager/market/chart/ChartDialogs.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/QtServices.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Numbers.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PictureService.h"
#include "tools/QuoteServer.h"

namespace {

constexpr UINT kMainChartCommand = 33391;

class ChartOnScreen : public SessionOnScreen {
 protected:
  static HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  // The symbol entry answered by typing `rest` after what it shows and clicking OK.
  void EnterSymbol(const char* rest, CString* shown = nullptr) {
    m_dialogs.OnNextDialog([this, rest, shown](CWnd* dialog) {
      const HWND edit = Control(dialog, CEditChartDlg::kSymbol);
      if (shown) dialog->GetDlgItemText(CEditChartDlg::kSymbol, *shown);
      ASSERT_TRUE(screen_input::TypeInto(*m_presenter, edit, rest));
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
    });
  }
  // Logged in on a Tuesday morning of trading.
  bool LogInOnTuesday() {
    if (!LogInMainWindow(CRect(20, 20, 700, 220))) return false;
    m_clock.SetNow(MakeLocalTime(2026, 1, 6, 10, 2, 30));
    return true;
  }
  // A chart of `symbol` opened from the main window's menu, which asks for the symbol; null when
  // it did not open.
  CChartFrame* OpenChart(const char* symbol) {
    EnterSymbol(symbol);
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kMainChartCommand)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CChartFrame*>(m_global->FindFrameOfKind(CChartFrame::kKind));
    return frame && frame->GetView() ? frame : nullptr;
  }
};

TEST_F(ChartOnScreen, ASymbolChartedFromTheMenuWithAnIndicatorAndItsPicture) {
  ASSERT_TRUE(LogInOnTuesday());
  m_global->Settings.General.Precision = 2;

  // A chart opened without a symbol asks for one.
  CChartFrame* frame = OpenChart("IBM");
  ASSERT_NE(frame, nullptr);
  CChartView* view = frame->GetView();
  CChartControl& chart = view->Chart();
  ASSERT_TRUE(WaitFor([&] { return chart.RecordCount() > 0; }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view->GetSymbol(), "IBM");
  frame->MoveWindow(CRect(40, 240, 940, 840));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "chart.png");

  // The Chart button's menu adds an indicator through its dialog; Enter keeps it.
  m_dialogs.ChoosePopupCommand(CChartView::kCmdAddIndicator);
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* list = static_cast<CComboBox*>(dialog->GetDlgItem(CAddStudyDlg::kList));
    const int rsi = list->FindStringExact(-1, "Relative Strength Index");
    ASSERT_GE(rsi, 0);
    list->SetCurSel(rsi);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, frame->GetBar()->GetDlgItem(CChartBar::kChart)->GetSafeHwnd()));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_GE(chart.GetSeriesPanel("Relative Strength Index"), 1);
  EXPECT_TRUE(chart.IsConfirmingIndicator());
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, chart.GetSafeHwnd(), Qt::Key_Return));
  EXPECT_FALSE(chart.IsConfirmingIndicator());
  EXPECT_GE(chart.GetSeriesPanel("Relative Strength Index"), 1) << "kept";

  // The volume from the bar's indicator list: its first letter typed, then Enter.
  CComboBox& indicators = frame->GetBar()->Indicators();
  const std::size_t asked = m_quoteServer->GetChartRequests().size();
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, indicators.GetSafeHwnd()));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, indicators.GetSafeHwnd(), Qt::Key_Escape));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, indicators.GetSafeHwnd(), Qt::Key_V));
  CString chosen;
  indicators.GetWindowText(chosen);
  EXPECT_EQ(chosen, "Volume");
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, indicators.GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor(
      [&] { return m_quoteServer->GetChartRequests().size() > asked && view->IsDataLoaded(); }));
  EXPECT_TRUE(view->HasVolume());
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chart-indicators.png");

  // The bar values from the Chart menu: a close typed over in the grid reaches the chart.
  const int newest = chart.RecordCount();
  m_dialogs.ChoosePopupCommand(CChartView::kCmdBarValues);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* data = dynamic_cast<CChartDataDlg*>(dialog);
    ASSERT_NE(data, nullptr);
    CGridCtrl& grid = data->Grid();
    ASSERT_EQ(grid.GetRowCount(), newest + 1);
    EXPECT_EQ(grid.GetItemText(0, 5), "Vol");
    EXPECT_EQ(grid.GetItemText(newest, 4),
              FormatC("%.2f", chart.GetValue("IBM.close", newest)).c_str());
    // The newest close double-clicked and typed over.
    grid.EnsureVisible(newest, 4);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(newest, 4, &cell));
    grid.ClientToScreen(&cell);
    ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(), cell.CenterPoint()));
    const HWND editor = ::GetFocus();
    ASSERT_NE(editor, grid.GetSafeHwnd()) << "an editor took the keys";
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, editor, "123.45"));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, editor, Qt::Key_Return));
    EXPECT_EQ(grid.GetItemText(newest, 4), "123.45");
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "chart-data.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, frame->GetBar()->GetDlgItem(CChartBar::kChart)->GetSafeHwnd()));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(chart.GetValue("IBM.close", newest), 123.45);

  // The settings from the Actions menu: the price scale to the left.
  m_dialogs.ChoosePopupCommand(CChartView::kCmdSettings);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // Its colours first: a look at them, kept as they are.
    m_dialogs.OnNextDialog([&](CWnd* colours) {
      CheckedScreenshot(*m_presenter, colours->GetSafeHwnd(),
                        ScreenshotFolder() / "chart-colours.png");
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(colours, IDOK)));
    });
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CChartSettingsDlg::kColours)));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CChartSettingsDlg::kLeftAxis)));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "chart-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, frame->GetBar()->GetDlgItem(CChartBar::kActions)->GetSafeHwnd()));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_TRUE(view->Settings().leftAxis);
  EXPECT_EQ(chart.ScaleSide, 1);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "chart-left.png");

  // A letter typed at the chart opens the symbol entry with it.
  CString shown;
  EnterSymbol("SFT", &shown);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, chart.GetSafeHwnd()));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, chart.GetSafeHwnd(), Qt::Key_M));
  ASSERT_TRUE(WaitFor([&] { return view->GetSymbol() == "MSFT" && chart.RecordCount() > 0; }))
      << view->GetSymbol().Str() << " " << chart.RecordCount() << " " << shown.Str();
  EXPECT_EQ(shown, "M");
  ASSERT_EQ(view->Tabs().GetItemCount(), 2);
  EXPECT_EQ(view->Tabs().GetItemText(0), "IBM");
  EXPECT_EQ(view->Tabs().GetItemText(1), "MSFT");

  // The picture goes to a file, painted as the window is.
  SetPictureService(m_presenter->PictureFiles());
  const std::filesystem::path picture = Folder() / "chart.bmp";
  m_dialogs.AnswerNextFileDialog(picture.string().c_str());
  m_dialogs.ChoosePopupCommand(CChartView::kCmdSavePicture);
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, frame->GetBar()->GetDlgItem(CChartBar::kActions)->GetSafeHwnd()));
  SetPictureService(nullptr);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_TRUE(std::filesystem::exists(picture));
  const QImage saved(QString::fromStdString(picture.string()));
  CRect client;
  chart.GetClientRect(&client);
  EXPECT_EQ(saved.width(), client.Width());
  EXPECT_EQ(saved.height(), client.Height());
  // The corner above the price scale, on the left now, shows the chart's background.
  EXPECT_EQ(saved.pixelColor(3, 3), QColor(12, 12, 12));
}

// A symbol nobody else shows is let go when the trader types another: its previous close line
// leaves the chart first, read from its record while the record is there.
TEST_F(ChartOnScreen, TypingAnotherSymbolTakesThePreviousCloseLineOffTheChart) {
  ASSERT_TRUE(LogInOnTuesday());
  CChartFrame* frame = OpenChart("ORCL");
  ASSERT_NE(frame, nullptr);
  CChartView* view = frame->GetView();
  CChartControl& chart = view->Chart();
  ASSERT_TRUE(WaitFor([&] { return chart.RecordCount() > 0 && view->GetQuoteRecord(); }));
  ASSERT_TRUE(view->Settings().prevCloseLine);
  const double orclClose = view->GetQuoteRecord()->ClosePrice;

  EnterSymbol("SFT");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, chart.GetSafeHwnd()));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, chart.GetSafeHwnd(), Qt::Key_M));
  ASSERT_TRUE(WaitFor([&] { return view->GetSymbol() == "MSFT" && view->GetQuoteRecord(); }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_global->Cache.FindQuoteInfo("ORCL"), nullptr) << "nobody shows ORCL any more";
  ASSERT_NE(view->GetQuoteRecord()->ClosePrice, orclClose);
  for (const auto& line : chart.ReferenceLines()) EXPECT_NE(line.value, orclClose);
}

}  // namespace
