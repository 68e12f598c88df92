// The fundamental data window worked through the presenter in a logged-in station: opened from
// the main window's menu, a symbol typed into its box, its settings chosen by clicking the
// dialog, and its menu opened by a right click on the figures.

#include <gtest/gtest.h>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/fundamental/FunDataSettingsDlg.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"
#include "tools/QuoteServer.h"

namespace {

class FunDataOnScreen : public SessionOnScreen {
 protected:
  CFunDataFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32864)) {
      return nullptr;
    }
    return dynamic_cast<CFunDataFrame*>(m_global->FindFrameOfKind(CFunDataFrame::kKind));
  }
  static HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
};

TEST_F(FunDataOnScreen, ATypedSymbolsFiguresAndTheSettingsByHand) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CFunDataFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 480, 570));
  CFunDataView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CellText(0, 4), "") << "nothing loaded yet";

  // The program's idle work, which brings the symbol box's colour up to date.
  CWinApp app("Rudorar");
  app.m_pMainWnd = m_main;
  CFunDataSymbolBar* bar = frame->GetSymbolBar();
  HWND box = bar->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "IBM"));
  // A typed symbol not loaded yet stands out in the selection's colours.
  screen_input::Settle(*m_presenter);
  EXPECT_TRUE(bar->IsMarkedUnloaded());
  const QImage typed = CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                                         ScreenshotFolder() / "fundamentals-typed.png");
  // The edit's right end, clear of the typed letters.
  const CPoint edit = WindowManager::Get().ClientOrigin(box);
  const CPoint corner = WindowManager::Get().GetWindowRect(frame->GetSafeHwnd()).TopLeft();
  const CPoint boxAt(edit.x - corner.x, edit.y - corner.y);
  const int boxRight = boxAt.x + WindowManager::Get().GetClientRect(box).Width() - 3;
  EXPECT_EQ(ToColorRef(typed.pixelColor(boxRight, boxAt.y + 2)), ::GetSysColor(COLOR_HIGHLIGHT));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return view->CompanyName() == CQuoteServer::CompanyOf("IBM"); }));
  screen_input::Settle(*m_presenter);
  EXPECT_FALSE(bar->IsMarkedUnloaded()) << "loaded: the box is plain again";
  CString company;
  frame->GetSymbolBar()->GetDlgItemText(CFunDataSymbolBar::kCompanyText, company);
  EXPECT_EQ(company, CQuoteServer::CompanyOf("IBM"));
  EXPECT_EQ(view->CellText(0, 4),
            m_global->FormatPrice(CQuoteServer::MakeQuote("IBM", 0).LastPrice));
  EXPECT_EQ(view->CellText(2, 3), "Bid");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "fundamentals.png");

  // Backspace starts the symbol afresh; the box left empty keeps the loaded symbol.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Backspace));
  EXPECT_EQ(frame->GetSymbolBar()->GetSymbolText(), "");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, view->GetSafeHwnd()));
  EXPECT_EQ(frame->GetKey(), "IBM");
  EXPECT_EQ(view->CellText(0, 4),
            m_global->FormatPrice(CQuoteServer::MakeQuote("IBM", 0).LastPrice));

  // The settings: the defaults' colours, grid lines off.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const bool gridBefore = dialog->IsDlgButtonChecked(CFunDataSettingsDlg::kGridLines) != 0;
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CFunDataSettingsDlg::kDefaults)));
    EXPECT_EQ(dialog->IsDlgButtonChecked(CFunDataSettingsDlg::kGridLines) != 0, gridBefore)
        << "the defaults leave the grid lines as they were";
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CFunDataSettingsDlg::kGridLines)));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "fundamentals-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CFunDataFrame::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_FALSE(view->Look().gridLines);
  EXPECT_EQ(view->Look().back, RGB(24, 24, 24));
  EXPECT_EQ(view->Look().posText, RGB(64, 255, 64));

  // A right click on the figures opens the window's menu; its command reaches the window.
  const std::size_t popups = m_dialogs.Popups().size();
  m_dialogs.ChoosePopupCommand(CFunDataView::kCmdToggleHeader);
  CRect list;
  view->GetWindowRect(&list);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), list.CenterPoint(),
                                    Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_FALSE(view->Look().showHeader);

  // Closed by hand, the window leaves its settings to the next new one.
  frame->SendMessage(WM_CLOSE);
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "FunData-0");
  EXPECT_EQ(defaults.Int("GridLines", 1), 0);
  EXPECT_EQ(defaults.Int("ShowHeader", 1), 0);
  EXPECT_EQ(defaults.Text("Symbol"), "IBM");
}

}  // namespace
