#pragma once
// CWnd: the C++ wrapper of a window. It attaches to the model's window state (creating it, or
// binding to a window made from a template), routes the window's messages through its message
// map, and offers the window operations by member. Handlers not overridden fall back to the
// class procedure through Default().
//
// Lifetime: DestroyWindow ends the window at once as state. Wrappers that delete themselves in
// PostNcDestroy use DeleteWhenUnwound(), which waits until no handler of the object is on the
// stack, so a window destroyed inside its own handler (or inside a nested loop one of its
// handlers started) never runs code in freed memory. CWndGuard tells code that pumps whether
// its window survived.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/loop/Messages.h"
#include "platform/ui/core/CmdTarget.h"
#include "platform/ui/core/ScrollBarState.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/draw/OwnerDraw.h"

constexpr UINT WF_STAYACTIVE = 0x0020;
constexpr UINT WF_TOOLTIPS = 0x0004;
using INT_PTR = std::intptr_t;

class CDC;
class CDataExchange;
class CFont;
class CMenu;
class CFrameWnd;
class CScrollBar;
class CModalRun;
class CRgn;
class WindowManager;
struct WindowState;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  // Window flags of the frame layer (WF_STAYACTIVE: the caption shows active while a popup the
  // frame owns is active).
  UINT m_nFlags = 0;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // --- Creation and binding ---
  virtual BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                        const CRect& rect, CWnd* parent, UINT idOrMenu, void* param = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                int y, int cx, int cy, HWND parent, UINT_PTR idOrMenu, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Binds this object to an existing window. Attach only maps the handle to the object;
  // SubclassWindow also routes the window's messages through this object's map.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  // The object bound to a window, or a temporary wrapper that lives as long as the window, of
  // the wrapper class of the window's class (CComboBox for a combo box).
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);

  // --- Messages ---
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL onlyPermanent = FALSE) const;
  // The message the innermost handler on this thread is handling.
  static const MSG* GetCurrentMessage();
  // The class procedure's handling of the current message.
  LRESULT Default();

  // --- Hierarchy ---
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  // The first ancestor that is not a child window (itself for a top-level window).
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
  CWnd* GetTopWindow() const;
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  BOOL IsChild(const CWnd* wnd) const;
  // The next (or previous) visible, enabled WS_TABSTOP control after `control`, wrapping. The
  // controls of children with WS_EX_CONTROLPARENT (pages, nested forms) take part in the order.
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  // The next (or previous) visible, enabled control of `control`'s group, wrapping in it.
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  virtual BOOL IsFrameWnd() const { return FALSE; }

  // --- State ---
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes then adds style bits; with SWP flags the frame is recomputed and redrawn.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  LONG_PTR GetWindowLongPtr(int index) const;
  LONG_PTR SetWindowLongPtr(int index, LONG_PTR value);

  // --- Geometry ---
  void GetWindowRect(CRect* rect) const;
  void GetClientRect(CRect* rect) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
  void MoveWindow(const CRect* rect, BOOL repaint = TRUE) {
    if (rect) MoveWindow(*rect, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  void ClientToScreen(CPoint* pt) const;
  void ClientToScreen(CRect* rect) const;
  void ScreenToClient(CPoint* pt) const;
  void ScreenToClient(CRect* rect) const;
  void MapWindowPoints(const CWnd* to, CRect* rect) const;
  void MapWindowPoints(const CWnd* to, CPoint* points, UINT count) const;
  // Centres over `owner` (or the owner or parent), kept inside that monitor's work area.
  void CenterWindow(CWnd* owner = nullptr);
  static CWnd* WindowFromPoint(CPoint screen);
  CWnd* ChildWindowFromPoint(CPoint client) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);

  // --- Focus, activation and capture ---
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  void BringWindowToTop();
  CWnd* GetLastActivePopup() const;
  // The caption flashes (recorded for the presenter; the model's state does not change).
  BOOL FlashWindow(BOOL invert);
  int FlashCount() const { return m_flashCount; }
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // --- The caret (see Caret.h) ---
  void CreateSolidCaret(int width, int height);
  void ShowCaret();
  void HideCaret();
  static void SetCaretPos(CPoint point);
  static CPoint GetCaretPos();

  // --- Timers ---
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unusedCallback = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // --- Painting ---
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
  void ValidateRect(const CRect* rect);
  void UpdateWindow();
  BOOL RedrawWindow(const CRect* rect = nullptr, CRgn* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL GetUpdateRect(CRect* rect, BOOL erase = FALSE);
  void SetRedraw(BOOL redraw = TRUE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);

  // --- Scroll bars (SB_HORZ, SB_VERT) ---
  BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
  // Fills `info` with the parts `mask` names.
  BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  // The highest position the bar's thumb reaches (its maximum less the page).
  int GetScrollLimit(int bar);
  void ShowScrollBar(UINT bar, BOOL show = TRUE);
  BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
  void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);

  // --- Fonts, icons and menus ---
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;
  BOOL SetMenu(CMenu* menu);
  CMenu* GetMenu() const;
  void DrawMenuBar();

  // A message box owned by this window (through the dialog service).
  int MessageBox(const char* text, const char* caption = nullptr, UINT style = MB_OK);

  // --- Dialog helpers ---
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  // Command update for every child control with an id (see CCmdUI for the rule). Controls
  // marked locked keep their state: idle updates must not undo what a rights check decided.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
  // Marks a control so that UpdateDialogControls leaves it alone.
  static void LockDialogControl(CWnd* control, bool locked);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks one radio button of the range and unchecks the others.
  void CheckRadioButton(int first, int last, int check);
  // The checked radio button of the range, 0 for none.
  int GetCheckedRadioButton(int first, int last) const;

  // --- Data exchange ---
  // Moves member values into the controls (FALSE) or reads and validates them (TRUE); FALSE
  // when a value failed (the user was told and the control has the focus).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // --- Tooltips ---
  // Shows tips for this window's children (and what OnToolHitTest reports) while the mouse
  // rests on them; the texts are asked of this window with TTN_NEEDTEXT.
  BOOL EnableToolTips(BOOL enable = TRUE);
  // The tool under a client point: fills `info` and returns its id, -1 for none. The default
  // makes each visible child control a tool identified by its window.
  virtual INT_PTR OnToolHitTest(CPoint point, struct TOOLINFO* info) const;

  // --- Modal runs ---
  // Runs a nested loop until EndModalLoop (or the program quits: -1).
  int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);
  BOOL IsInModalLoop() const { return m_modalRun != nullptr; }

  // --- Overridables ---
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers `msg` to PreTranslateMessage of its window and each parent up to (and including)
  // `stop`; TRUE when one consumed it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  // The model's tip handling for windows with tooltips enabled (called by PreTranslateMessage).
  BOOL FilterToolTipMessage(MSG* msg);

  // Deletes this object now, or as soon as none of its handlers is on the stack.
  void DeleteWhenUnwound();
  bool IsDispatching() const { return m_dispatchDepth > 0; }
  // Shared liveness token: false once the object is deleted.
  std::shared_ptr<const bool> AliveToken() const { return m_alive; }

 protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void DoDataExchange(CDataExchange* dx);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification this control caused, sent to its parent, offered to the control first.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
  BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
  // After the window is gone (this object is detached already). Self-deleting classes call
  // DeleteWhenUnwound() here.
  virtual void PostNcDestroy();

  // Default handlers: each passes the message on to the class procedure.
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnMove(int x, int y);
  void OnSize(UINT type, int cx, int cy);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  BOOL OnNcActivate(BOOL active);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnEnable(BOOL enable);
  void OnPaint();
  void OnNcPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  void OnContextMenu(CWnd* wnd, CPoint pt);
  LRESULT OnNcHitTest(CPoint pt);
  void OnNcMouseMove(UINT hitTest, CPoint pt);
  UINT OnGetDlgCode();
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnDeadChar(UINT ch, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnSysKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnSysChar(UINT ch, UINT repeat, UINT flags);
  void OnSysDeadChar(UINT ch, UINT repeat, UINT flags);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnMouseMove(UINT flags, CPoint pt);
  void OnLButtonDown(UINT flags, CPoint pt);
  void OnLButtonUp(UINT flags, CPoint pt);
  void OnLButtonDblClk(UINT flags, CPoint pt);
  void OnRButtonDown(UINT flags, CPoint pt);
  void OnRButtonUp(UINT flags, CPoint pt);
  void OnRButtonDblClk(UINT flags, CPoint pt);
  void OnMButtonDown(UINT flags, CPoint pt);
  void OnMButtonUp(UINT flags, CPoint pt);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  void OnCaptureChanged(CWnd* wnd);
  void OnMouseLeave();
  void OnParentNotify(UINT message, LPARAM lParam);
  void OnSysColorChange();
  void OnSettingChange(UINT flags, const char* section);

  DECLARE_MESSAGE_MAP()

 private:
  friend class WindowManager;
  // Called by the window manager.
  static void AttachNew(CWnd& wnd, WindowState& state);
  static void DetachDestroyed(CWnd& wnd);
  static std::shared_ptr<bool> EnterDispatch(CWnd& wnd);
  static void LeaveDispatch(CWnd& wnd);
  static LRESULT CallWindowProc(CWnd& wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void BindTo(HWND hwnd, bool routes);

  std::shared_ptr<bool> m_alive;
  int m_dispatchDepth = 0;
  bool m_deletePending = false;
  bool m_temporary = false;
  CModalRun* m_modalRun = nullptr;
  int m_modalResult = -1;
  bool m_modalEndedEarly = false;
  int m_flashCount = 0;
  std::unique_ptr<CDC> m_clientDC;
  std::unique_ptr<CDC> m_windowDC;
};

// The handle of a wrapper that may be null.
inline HWND SafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

// Whether a window survived a call that can pump (a modal run, a message box, a pump wait).
class CWndGuard {
 public:
  explicit CWndGuard(const CWnd* wnd)
      : m_wnd(wnd), m_hwnd(SafeHwnd(wnd)), m_alive(wnd ? wnd->AliveToken() : nullptr) {}
  // The object still exists and its window is open (the window it had when guarded, or the
  // one it was given since, for an object guarded before its window existed).
  bool IsAlive() const;
  // The object still exists (its window may be gone).
  bool ObjectAlive() const { return m_alive && *m_alive; }

 private:
  const CWnd* m_wnd;
  HWND m_hwnd;
  std::shared_ptr<const bool> m_alive;
};

// The window's wrapper (its own object, else the temporary one of its class) when that is a T;
// null for a bad handle or a wrapper of another class.
template <typename T>
T* WrapperOf(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(wnd) : nullptr;
}

// Free functions over handles, for code written against them.
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND hwnd, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
UINT RegisterWindowMessage(const char* name);
// Restores a minimised window, brings it to the front and activates it, then repaints it.
void ReallySetForegroundWindow(HWND hwnd);
// Restacks the given top-level windows front to back, changing nothing but their z-order.
void RestackWindows(const std::vector<HWND>& frontToBack);
// Calls `fn` for each top-level window, front to back, until it returns FALSE.
BOOL EnumWindows(BOOL (*fn)(HWND, LPARAM), LPARAM param);
// The station's windows all belong to the GUI thread; other thread ids (another program's
// windows) have none here.
BOOL EnumThreadWindows(DWORD threadId, BOOL (*fn)(HWND, LPARAM), LPARAM param);
DWORD GetGuiThreadId();
