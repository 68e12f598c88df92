#pragma once
// The clock window (kind 116, one at most): the time now as large digits or as an analog face,
// in local time or in the trading server's (local time corrected by the server's offset and the
// configured zone offset). Without its caption the window is moved by dragging it with the
// right button; a right click opens its menu. Its settings live in section "Clock-0".

#include <memory>

#include "guilib/ClockCtrl.h"
#include "guilib/OrvDigitalClock.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/market/clock/ClockSettings.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/frames/FormView.h"

class CClockView;
class COrvStatusBar;

class CClockFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CClockFrame)

 public:
  static constexpr int kKind = 116;
  static constexpr UINT kTemplate = 253;
  static constexpr UINT kCmdToggleMenu = 32804;

  CClockFrame();
  ~CClockFrame() override;

  CClockView* GetView() const;
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  // Opened by a layout restore: the frame's own keys ("Tabstop", "Topmost") are read then.
  bool TakesFrameKeys() const { return m_frameKeys; }
  bool ShowsStatus() const { return m_showStatus; }
  // Writes "WindowPos" of the window as it stands.
  void SaveWindowPos();

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnServerTimeOffsetChanged() override;
  void OnTimeZoneOffsetChanged() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  void LoadInstance(int number) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<COrvStatusBar> m_statusBar;
  bool m_frameKeys = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
};

// The clock controls let the mouse through to the view, which moves the window.
template <typename Clock>
class CClockFace : public Clock {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    return msg == WM_NCHITTEST ? HTTRANSPARENT : Clock::WindowProc(msg, wParam, lParam);
  }
};

class CClockView : public CFormView {
  DECLARE_DYNCREATE(CClockView)

 public:
  static constexpr UINT kTemplate = 240;
  static constexpr UINT kCmdSettings = 32895;
  static constexpr UINT kCmdToOrderWindow = 32851;

  CClockView();
  ~CClockView() override;

  void OnInitialUpdate() override;
  const SClockSettings& GetSettings() const { return m_settings; }
  const LOGFONT& GetClockFont() const { return m_font; }
  COrvDigitalClock& DigitalClock() { return m_digital; }
  CClockCtrl& AnalogClock() { return m_analog; }
  // Server time: the server's offset plus the zone offset.
  static CTimeSpan TimeDelta();

  void LoadSettings();
  // Hands the settings to both clocks and shows the one the mode asks for.
  void ApplySettings();
  // The clocks follow a changed offset at once.
  void ApplyTimeDelta();
  // The frame's keys; then every setting of the window.
  void SaveFrameState();
  void SaveSettings();
  // The trader's settings, as the dialog hands them back.
  void TakeSettings(const SClockSettings& settings, const LOGFONT& font);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnRButtonDown(UINT flags, CPoint point);
  // A second press soon after the first is a press like any other.
  void OnRButtonDblClk(UINT flags, CPoint point) { OnRButtonDown(flags, point); }
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnSettings();
  void OnToOrderWindow();
  DECLARE_MESSAGE_MAP()

 private:
  CSettingsSection Section() const;

  CClockFrame* m_frame = nullptr;
  SClockSettings m_settings;
  LOGFONT m_font{};
  CClockFace<CClockCtrl> m_analog;
  CClockFace<COrvDigitalClock> m_digital;
  CRightDragMover m_drag;
};
