#pragma once
// The frame of a market window that keeps its settings in "<Name>-%d" ("<Name>-0" is what new
// windows start from): its place and bars as the section saved them, the status bar with the
// mail pane, link mode, the window hot keys, the keys that step to the next window, and the
// window's place written before it is minimised or maximised. The window's own frame adds its
// data flow and its view.

#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"

class COrvStatusBar;

class CMarketFrame : public CBaseFrame {
  DECLARE_DYNAMIC(CMarketFrame)

 public:
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdLinkMode = 32886;

  // `name` names the sections ("Scanner"); `menuId` is the menu the menu bar command puts back;
  // the window opens `size` large unless its section saved a place.
  CMarketFrame(int kind, const char* name, UINT menuId, CSize size);
  ~CMarketFrame() override;

  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  bool ShowsStatus() const { return m_showStatus; }
  // "<Name>-0".
  const CString& TemplateSection() const { return m_templateSection; }
  // Makes "<Name>-`number`" the frame's section.
  void UseInstanceSection(int number);
  // "ControlBars" as the frame stands: caption, menu, 0, status bar.
  CString ControlBarsText() const;

  // ---- CBaseFrame
  void OnSettingsChanged(const SSettingsChange& change) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnLButtonDblClk(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLinkMode();
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CString m_name;
  CString m_templateSection;
  UINT m_menuId;
  CSize m_size;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
};
