#pragma once
// A frame whose client area is one tab control hosting several views, one per tab, of which one
// shows at a time. The derived class inserts the tabs and calls SetActiveView on a tab change.

#include <vector>

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/wrappers/TabCtrl.h"

class CTabbedFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CTabbedFrameWnd)

 public:
  static constexpr UINT kTabId = 59648;  // the frame's first pane

  // With views already, adds one more view from the context; else loads the frame.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  // A new view of the context's class on the tab control, made the active one; 0 on failure.
  int AddView(CCreateContext* context);
  using CFrameWnd::SetActiveView;
  // Shows view `index` and hides the one before; an index outside the views does nothing.
  void SetActiveView(int index);
  void RecalcLayout(BOOL notify = TRUE) override;

  CTabCtrl& GetTabCtrl() { return m_tab; }
  int GetViewCount() const { return static_cast<int>(m_views.size()); }
  CWnd* GetView(int index) const;
  int GetActiveIndex() const { return m_activeIndex; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

 private:
  CTabCtrl m_tab;
  CWnd* m_activeView = nullptr;
  int m_activeIndex = -1;
  std::vector<CWnd*> m_views;
};
