#pragma once
// CFrameWnd: a top-level frame holding a view and its control bars. Frames are created
// from a resource number (LoadFrame: title, menu, icon), build their view from the create
// context, route commands to the active view (and its document) before themselves and the
// application, update their menu items before a popup opens, and delete themselves when their
// window goes. Destroying the application's main frame ends its message loop.

#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;

// Frame styles (the class-specific low bits of a top-level window's style).
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// The rectangle that asks for the model's default placement.
inline const CRect kRectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// What a frame passes its children when it lays them out (WM_SIZEPARENT): each bar takes its
// strip off `rect`, and the view fills what is left.
struct SizeParentLayout {
  CRect rect;
  CSize sizeTotal;
  BOOL stretch = TRUE;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  virtual BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
                      const CRect& rect = kRectDefault, CWnd* parent = nullptr,
                      HMENU menu = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
  BOOL IsFrameWnd() const override { return TRUE; }

  // --- Views and documents ---
  CView* GetActiveView() const { return m_pViewActive; }
  virtual void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // A new view of the context's class in pane `id`.
  CWnd* CreateView(CCreateContext* context, UINT id = IDW_PANE_FIRST);
  // Shows the frame and runs the views' initial update.
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual void ActivateFrame(int cmdShow = -1);
  // Lays out bars and the view over the client area.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // Asks for the layout (or the title) to be redone at the next idle time, once however many
  // times it is asked.
  void DelayRecalcLayout() { m_idleFlags |= kIdleLayout; }
  void DelayUpdateFrameTitle() { m_idleFlags |= kIdleTitle; }
  void RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver);
  // Shows or hides a bar and lays the frame out again (at once, or at idle time with `delay`).
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // The frame's bar with this id, or null.
  CControlBar* GetControlBar(UINT id) const;

  // --- Title ---
  void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
  const CString& GetTitle() const { return m_strTitle; }
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  void UpdateFrameTitleForDocument(const char* docName);

  // --- Menus and accelerators ---
  HMENU GetDefaultMenu() const { return m_hMenuDefault; }
  // Borrowed table consulted by PreTranslateMessage; null for none.
  void SetAcceleratorTable(HACCEL table) { m_hAccelTable = table; }
  HACCEL GetAcceleratorTable() const { return m_hAccelTable; }
  // Runs the command update of every item of the popup, as opening it does.
  void UpdateMenuPopup(CMenu* popup);
  BOOL m_bAutoMenuEnable = TRUE;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  int OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context);
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  // Tips of bar buttons and bar controls: the text after '\n' of the pack text with the
  // command's (or control's) number.
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  CView* m_pViewActive = nullptr;
  HMENU m_hMenuDefault = nullptr;  // owned: the menu loaded with the frame
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create
  // hid it; naming it here only tells the compiler the hiding is meant.
  using CWnd::Create;
  static constexpr UINT kIdleLayout = 0x1;
  static constexpr UINT kIdleTitle = 0x2;
  UINT m_idleFlags = 0;
};
