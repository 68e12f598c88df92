#pragma once
// CStatusBar: a control bar of panes along the bottom of the frame. Panes are set from
// indicator ids (each pane is as wide as its id's pack text, the first one stretching over what
// is left), take texts, icons and styles (owner-drawn panes are drawn by DrawItem, which the
// frame's WM_DRAWITEM reaches by reflection), and follow command updates at idle time.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/bars/ControlBar.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/wrappers/StatusBarCtrl.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = SBT_NOBORDERS;
constexpr UINT SBPS_POPOUT = SBT_POPOUT;
constexpr UINT SBPS_OWNERDRAW = SBT_OWNERDRAW;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  ~CStatusBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT id = IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, CRect* rect) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  // With `update` the pane is repainted at once.
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const;
  CStatusBarCtrl& GetStatusBarCtrl() const;
  // The width the panes take with the stretching ones at their own width; in a narrower bar the
  // last panes are cut off at its right edge.
  int CalcPanesWidth() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  virtual void DrawItem(LPDRAWITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create and
  // CreateEx hid it; naming it here only tells the compiler the hiding is meant.
  using CControlBar::Create;
  using CControlBar::CreateEx;
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    CString text;
  };
  static int PaneWidth(const Pane& pane);
  void UpdateParts();
  void PushText(int index);
  std::vector<Pane> m_panes;
  mutable CStatusBarCtrl m_ctrl;
};
