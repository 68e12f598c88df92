#pragma once
// CLogWindowFrame: what the frames of the station's log lists share (the activity and
// notification logs, an order's history): the place and bars the layout saved, the status bar
// with its mail mark, the station's caption, the window keys, the registration for the pushed
// lines of the station's accounts and baskets, and the box of a refused request. What differs
// between the windows is their SLogWindowTraits.

#include <memory>
#include <span>

#include "guilib/OrvHeaderCtrl.h"
#include "manager/core/frame/BaseFrame.h"
#include "utility/MsgEnums.h"

class CActivityLogView;
class COrvStatusBar;
class CSettingsSection;

struct SLogWindowTraits {
  // The window's menu (and its document template).
  UINT menuId;
  // The window's name: the caption of the box that tells of a refused request, the title of a
  // printed page.
  UINT titleText;
  // The settings key of the time sort's direction (1: newest first).
  const char* sortKey;
  // The bars a layout that never saved them shows: title, menu, status bar.
  bool showTitle;
  bool showMenu;
  bool showStatus;
  // Whether the layout keeps the window on top or in the tab order.
  bool keepsStackKeys;
  // Whether the time column shows the date before the time.
  bool datedTime;
  // Whether Enter, a double click and the menu open the history of a row's order.
  bool opensHistory;
};

class CLogWindowFrame : public CBaseFrame {
  DECLARE_DYNAMIC(CLogWindowFrame)

 public:
  static constexpr int kMailPane = 1;

  ~CLogWindowFrame() override;

  const SLogWindowTraits& Traits() const { return m_traits; }
  CActivityLogView* GetView() const { return m_view; }
  void SetView(CActivityLogView* view) { m_view = view; }
  COrvStatusBar* GetStatusBar() const;
  // Supervising stations see where each entry came from.
  static bool IsSupervisingStation();
  // Which pushed lines become rows: the notification log's only.
  virtual bool IsNotificationMode() const { return false; }

  // The frame's own keys in its section: its bars, its place (unless minimised or maximised)
  // and, where kept, its stacking; the older single keys go.
  void WriteFrameSettings(const CSettingsSection& section) const;
  // The place the window has now, kept before it is minimised or maximised.
  void SaveWindowPos();

  // ---- CBaseFrame
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  CLogWindowFrame(int kind, const char* section, const SLogWindowTraits& traits);

  // The pushed types the window shows, besides its station's basket updates.
  virtual std::span<const MsgTypes> LineTypes() const = 0;
  // The station's interest in LineTypes for every account it has, and in its baskets' updates.
  void RegisterLines(bool on);
  void ForgetRegistration() { m_registered = false; }
  // The order server returned the request: the rows shown stay.
  void ShowRefused() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  // The supervisor's switch of the origin columns, at the end of the view popup of `menu`.
  static void AddOriginColumnsEntry(CMenu* menu);
  // A click on the list's heading: the window's menu, its system commands and closing, at the
  // screen point.
  void ShowHeaderMenu(CPoint screen);

  const SLogWindowTraits& m_traits;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
  bool m_registered = false;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  // Moving the window by its list's heading.
  CHeaderWindowDrag m_headerDrag;
  CActivityLogView* m_view = nullptr;
};
