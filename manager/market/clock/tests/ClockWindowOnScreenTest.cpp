// The clock window in a logged-in station, worked through the presenter: opened from the main
// window's menu (a second time it comes forward instead of opening again), switched to an analog
// face in server time through its settings dialog, following a changed zone offset at once, and,
// without its caption, moved by a right-button drag and its menu opened by a right click.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdint>
#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/market/clock/ClockWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/Menu.h"

namespace {

// Helpers over the logged-in session: they open the clock as the trader does, read its section
// from the layout file in use, and turn screen points into the widget coordinates that QTest
// wants.
class ClockWindowOnScreen : public SessionOnScreen {
 protected:
  // Null when the command could not be chosen or no clock frame is there afterwards, so the
  // callers assert on the result before using it.
  CClockFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32812)) {
      return nullptr;
    }
    return dynamic_cast<CClockFrame*>(m_global->FindFrameOfKind(CClockFrame::kKind));
  }
  CSettingsSection Section() const {
    return CSettingsSection(m_global->GetLayoutFileName(), "Clock-0");
  }
  HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  // "hh:mm:ss" of the manual clock's time moved by `seconds`.
  static CString TimeText(std::int64_t seconds) {
    // The expected text is worked out from the station's own clock, not the computer's, so the
    // comparison does not depend on when the test runs.
    const LocalTimeParts parts = ToLocalParts(GetClock().Now() + seconds);
    CString text;
    text.Format("%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    return text;
  }
  // The presenter is refreshed before the lookup, so the widget and its geometry match the window
  // as it stands now.
  QWidget* WidgetOf(HWND top) {
    m_presenter->Refresh();
    return m_presenter->WidgetOf(top);
  }
  // Subtracts the widget's present corner, so the same screen point gives another result once the
  // window has moved.
  static QPoint InWidget(QWidget* widget, CPoint screen) {
    return QPoint(screen.x, screen.y) - widget->geometry().topLeft();
  }
};

TEST_F(ClockWindowOnScreen, OpenedOnceFromTheMenuAndTurnedToServerTimeByHand) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Written before the window opens, because TimeText always gives the 24-hour form and the user's
  // own format would decide if the key were missing.
  Section().SetInt("24Hour", 1);
  CClockFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 440, 440));
  ASSERT_EQ(OpenFromMenu(), frame) << "a second open brings the first forward";
  EXPECT_EQ(m_global->CountWindows(CClockFrame::kKind), 1);
  CClockView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->DigitalClock().IsWindowVisible());
  EXPECT_FALSE(view->AnalogClock().IsWindowVisible());
  EXPECT_FALSE(frame->GetStatusBar()->IsWindowVisible()) << "hidden until the trader shows it";
  Advance(1000);
  EXPECT_EQ(view->DigitalClock().GetTimeText(), TimeText(0));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "clock-digital.png");

  // The trader chooses the analog face, server time and a font, by clicking the dialog.
  LOGFONT chosen{};
  // At 96 dpi a height of -32 is 32 * 72 / 96 = 24 points, the size expected in the dialog's text
  // and in FontSize.
  chosen.lfHeight = -32;
  chosen.lfWeight = FW_BOLD;
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Courier New");
  // Handed over before the menu command is chosen, since the dialog is worked from inside that
  // call. A failed ASSERT in here leaves only this callback, and the test body goes on after it.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_TRUE(::IsWindowEnabled(Control(dialog, CClockSettingsDlg::kHours24)));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CClockSettingsDlg::kDigital)));
    EXPECT_FALSE(::IsWindowEnabled(Control(dialog, CClockSettingsDlg::kHours24)))
        << "the hour form is the digital clock's";
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CClockSettingsDlg::kServerTime)));
    // The answer has to be waiting before the click, because the click is what opens the font
    // dialog.
    m_dialogs.AnswerNextFontDialog(chosen, 240);
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CClockSettingsDlg::kChooseFont)));
    CString text;
    dialog->GetDlgItemText(CClockSettingsDlg::kFontText, text);
    EXPECT_EQ(text, "Courier New, 24 pt, bold");
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "clock-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CClockView::kCmdSettings));
  // What went wrong while the dialogs were being answered is collected in m_dialogs and would pass
  // unseen if it were not turned into test failures here.
  for (const CString& f : m_dialogs.Failures()) ADD_FAILURE() << f.GetString();
  EXPECT_TRUE(view->AnalogClock().IsWindowVisible());
  EXPECT_FALSE(view->DigitalClock().IsWindowVisible());
  // The fallbacks given here differ from the expected values, so a key that was never written
  // fails the test.
  EXPECT_EQ(Section().Int("Digital", 1), 0);
  EXPECT_EQ(Section().Int("ServerTime", 0), 1);
  EXPECT_EQ(Section().Text("FontName"), "Courier New");
  EXPECT_EQ(Section().Int("FontSize", 0), 24);
  EXPECT_EQ(Section().Int("FontBold", 0), 1);

  // A new zone offset moves both clocks at once, without waiting for their next tick.
  m_global->FrameHub.SetTimeZoneOffset(2);
  // The digital clock is hidden by now and must follow all the same. The offset is in hours: 2
  // moves the time by 7200 seconds.
  EXPECT_EQ(view->DigitalClock().GetTimeText(), TimeText(2 * 3600));
  const LocalTimeParts server = ToLocalParts(GetClock().Now() + 2 * 3600);
  // The analog face counts its hours from 0 to 11, so 14 o'clock is 2 and noon is 0.
  EXPECT_EQ(view->AnalogClock().GetHour(), server.hour % 12);
  EXPECT_EQ(view->AnalogClock().GetMinute(), server.minute);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "clock-analog.png");
  m_global->FrameHub.SetTimeZoneOffset(0);
  frame->SendMessage(WM_CLOSE);
}

TEST_F(ClockWindowOnScreen, WithoutCaptionARightDragMovesItAndAClickOpensItsMenu) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Both keys are written before the window opens, as they are taken up on opening: no caption, a
  // menu, no status bar, and a place of 400 by 200 pixels given as left, top, right, bottom.
  Section().SetText("ControlBars", "0,1,0,0");
  Section().SetText("WindowPos", "100 260 500 460");
  CClockFrame* frame = dynamic_cast<CClockFrame*>(m_global->OpenClockWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetStyle() & WS_CAPTION, 0u);
  EXPECT_NE(frame->GetMenu(), nullptr);
  EXPECT_FALSE(frame->GetStatusBar()->IsWindowVisible());
  CRect place;
  frame->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(100, 260, 500, 460));

  CClockView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetWindowRect(&client);
  const CPoint from = client.CenterPoint();
  QWidget* widget = WidgetOf(frame->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  // The loop is pumped after each mouse event, so the window has dealt with the press before the
  // move comes and with the move before the release.
  QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, InWidget(widget, from));
  m_loop->PumpPending();
  QTest::mouseMove(widget, InWidget(widget, CPoint(from.x + 30, from.y + 20)));
  m_loop->PumpPending();
  // Looked up again because the frame has moved by now: the release is meant for the same screen
  // point as the move, which is another point within the moved widget.
  widget = WidgetOf(frame->GetSafeHwnd());
  QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier,
                      InWidget(widget, CPoint(from.x + 30, from.y + 20)));
  m_loop->PumpPending();
  frame->GetWindowRect(&place);
  // 100 + 30 and 260 + 20: the window moves by just as much as the mouse.
  EXPECT_EQ(place.TopLeft(), CPoint(130, 280));
  EXPECT_TRUE(m_dialogs.Popups().empty()) << "a drag opens no menu";

  // A click opens the menu with the clock's commands and the window commands, greyed as the
  // window stands.
  view->GetWindowRect(&client);
  // Restore is greyed, so asking for it must choose nothing and leave one failure in m_dialogs.
  // That failure is expected, and Reset clears it before the next click, after which no failure is
  // allowed.
  m_dialogs.ChoosePopupCommand(SC_RESTORE);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), client.CenterPoint(),
                                    Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups()[0].chosen, 0u) << "restore is greyed for a window in its place";
  ASSERT_EQ(m_dialogs.Failures().size(), 1u);
  m_dialogs.Reset();
  m_dialogs.ChoosePopupCommand(CClockView::kCmdSettings);
  // Set inside the callback, so that a settings dialog that never opened is noticed.
  bool settingsShown = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    settingsShown = true;
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDCANCEL)));
  });
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), client.CenterPoint(),
                                    Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_TRUE(settingsShown);
  m_dialogs.Reset();

  // Closed, the frame keeps its bars and its place.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(Section().Text("ControlBars"), "0,1,0,0");
  // The drag changes the place and not the size: 130 + 400 is 530 and 280 + 200 is 480.
  EXPECT_EQ(Section().Text("WindowPos"), "130 280 530 480");
}

}  // namespace
