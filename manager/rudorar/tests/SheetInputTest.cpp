// The station's property sheets worked as a user works them, through the presenter: every check
// box and radio button of every page takes a click on its box, a click on its label and Space,
// while the station's hot keys are on (Space among them), and the sheet's buttons close it.

#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/rudorar/tests/MainWindowOnScreen.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/frames/MultiDocTemplate.h"

namespace {

bool IsToggleButton(HWND h) {
  const WindowState* s = WindowManager::Get().Find(h);
  if (!s || !s->wndClass || s->wndClass->name.CompareNoCase("BUTTON") != 0) return false;
  switch (s->style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

bool IsRadioButton(HWND h) {
  const DWORD type = WindowManager::Get().Find(h)->style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

class SheetInput : public MainWindowOnScreen {
 protected:
  void SetUp() override {
    // The main window has the last word on the keys of the station's other windows.
    MainWindowOnScreen::SetUp();
    if (HasFatalFailure()) return;
    // Hot keys on, Space one of them (the window key that closes a quick change box).
    CHotKeyRow space;
    space.FormatMark = true;
    space.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId);
    space.Category = CHotKeyRow::kCategoryWindow;
    space.Action = 34;
    space.KeyCode = VK_SPACE;
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, std::vector{space}));
    m_global->Settings.HotKeys.Enable = true;
    m_main->LoadHotKeyAccelerators();
    ASSERT_NE(m_global->GetHotKeyAccelerators(), nullptr);
  }
  // The presenter's window of `top` and a screen point of it in that window's terms.
  QWidget* Widget(HWND top) {
    m_presenter->Refresh();
    return m_presenter->WidgetOf(top);
  }
  void ClickAt(HWND top, CPoint screen) {
    QWidget* widget = Widget(top);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(screen.x, screen.y) - widget->geometry().topLeft());
    m_loop->PumpPending();
  }
  void PressSpace(HWND top) {
    QWidget* widget = Widget(top);
    ASSERT_NE(widget, nullptr);
    QTest::keyClick(widget, Qt::Key_Space);
    m_loop->PumpPending();
  }

  // The points a user clicks: the box, and the middle of the label as the button drew it.
  static CPoint BoxOf(HWND button) {
    const CRect r = WindowManager::Get().GetWindowRect(button);
    const bool boxRight = (WindowManager::Get().Find(button)->style & BS_LEFTTEXT) != 0;
    return CPoint(boxRight ? r.right - 7 : r.left + 7, r.CenterPoint().y);
  }
  static std::optional<CPoint> LabelOf(HWND button) {
    const std::vector<TextHit> texts = WindowManager::Get().PaintWindow(button)->AllTexts();
    if (texts.empty()) return std::nullopt;
    const CPoint origin = WindowManager::Get().ClientOrigin(button);
    const CPoint middle = texts.front().rect.CenterPoint();
    return CPoint(origin.x + middle.x, origin.y + middle.y);
  }

  // Each enabled check box or radio button of the page on top, worked by click and Space;
  // how many were worked.
  int SweepActivePage(CPropertySheet& sheet) {
    CPropertyPage* page = sheet.GetActivePage();
    if (!page) {
      ADD_FAILURE() << "no page on top";
      return 0;
    }
    const HWND top = sheet.GetSafeHwnd();
    std::vector<HWND> buttons;
    for (CWnd* c = page->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
      if (IsToggleButton(c->GetSafeHwnd())) buttons.push_back(c->GetSafeHwnd());
    }
    int worked = 0;
    for (HWND button : buttons) {
      if (!IsWindow(button) || !IsWindowVisible(button) || !IsWindowEnabled(button)) continue;
      CString text;
      CWnd::FromHandle(button)->GetWindowText(text);
      SCOPED_TRACE(page->GetTitle().Str() + ": " + text.Str());
      const auto state = [&] { return ::SendMessage(button, BM_GETCHECK, 0, 0); };
      const std::optional<CPoint> label = LabelOf(button);
      ++worked;
      if (IsRadioButton(button)) {
        // Each way in selects the button again.
        ::SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
        ClickAt(top, BoxOf(button));
        EXPECT_EQ(state(), BST_CHECKED) << "a click on the box";
        if (label) {
          ::SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
          ClickAt(top, *label);
          EXPECT_EQ(state(), BST_CHECKED) << "a click on the label";
        }
        ::SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(WindowManager::Get().GetFocus(), button);
        PressSpace(top);
        EXPECT_EQ(state(), BST_CHECKED) << "Space";
        continue;
      }
      // A check box changes with each of them; four changes bring a two-state box back.
      const LRESULT first = state();
      LRESULT before = first;
      const auto changed = [&](const char* how) {
        const LRESULT now = state();
        EXPECT_NE(now, before) << how;
        before = now;
      };
      ClickAt(top, BoxOf(button));
      changed("a click on the box");
      if (label) {
        ClickAt(top, *label);
        changed("a click on the label");
      }
      EXPECT_EQ(WindowManager::Get().GetFocus(), button);
      PressSpace(top);
      changed("Space");
      PressSpace(top);
      changed("Space again");
      if (state() != first) ::SendMessage(button, BM_SETCHECK, static_cast<WPARAM>(first), 0);
    }
    return worked;
  }
};

TEST_F(SheetInput, EveryCheckBoxAndRadioButtonOfEverySheetTakesClicksAndSpace) {
  struct SSheet {
    const char* name;
    std::function<void()> open;
  };
  const SSheet sheets[] = {
      {"settings",
       [&] {
         // The settings as the program loads them, with a layout to start with, so that every
         // list has its entry and either starting choice the sweep leaves is valid.
         CSettingsSection(CAppSettings::kValuesFile, "General")
             .SetText("StartingLayout", "/home/desk/layouts/Morning.lyt");
         m_global->Settings.LoadAll(false);
         m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
       }},
      {"stock watch",
       [&] {
         auto* frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
         ASSERT_NE(frame, nullptr);
         frame->GetView()->SendMessage(WM_COMMAND, CStockWatchView::kCmdSettings);
       }},
      {"position summary",
       [&] {
         auto* frame = dynamic_cast<CPositionSummaryFrame*>(m_global->OpenPositionSummaryWindow());
         ASSERT_NE(frame, nullptr);
         frame->GetView()->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdSettings);
       }},
      {"order monitor",
       [&] {
         CSingleMonitorFrame* frame = CSingleMonitorFrame::Open({});
         ASSERT_NE(frame, nullptr);
         frame->GetView()->SendMessage(WM_COMMAND, CSingleMonitorView::kCmdProperties);
       }},
  };
  for (const SSheet& s : sheets) {
    SCOPED_TRACE(s.name);
    bool ran = false;
    int result = 0;
    int worked = 0;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      ran = true;
      auto* sheet = static_cast<CPropertySheet*>(dialog);
      for (int i = 0; i < sheet->GetPageCount(); ++i) {
        ASSERT_TRUE(sheet->SetActivePage(i));
        worked += SweepActivePage(*sheet);
      }
      // Cancel is clicked as any button is, and ends the run.
      const HWND cancel = sheet->GetDlgItem(IDCANCEL)->GetSafeHwnd();
      ClickAt(sheet->GetSafeHwnd(), WindowManager::Get().GetWindowRect(cancel).CenterPoint());
      result = sheet->ContinueModal() ? 0 : IDCANCEL;
    });
    s.open();
    EXPECT_TRUE(ran);
    EXPECT_GT(worked, 0);
    EXPECT_EQ(result, IDCANCEL) << "Cancel did not close the sheet";
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
