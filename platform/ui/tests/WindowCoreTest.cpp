/*
 * Checks the core of the window system: creation and destruction order, activation and focus,
 * z-order and sizing, mouse input, hooks, registered messages and observers. Most tests create
 * CProbe windows, which write the messages they get as short strings into their own list, and then
 * compare that list after injected input or direct calls. The recording window procedure and the
 * hooks write to one global log instead, which the fixture empties before each test. Tests usually
 * clear a probe's list just before the step of interest, because creating and showing a window
 * already fills it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SubclassWnd.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/DialogTemplates.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/tests/UiTest.h"

namespace {

// Global because RecordingProc is a plain function with no object to write to. The hooks share it,
// so their entries appear in true calling order.
std::vector<std::string> g_log;

// Gives an empty name when the handle has no wrapper.
std::string Name(HWND h) {
  CString text;
  if (CWnd* w = CWnd::FromHandle(h)) w->GetWindowText(text);
  return text.Str();
}

// A class procedure that writes down lifecycle messages.
LRESULT RecordingProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logs before handing the message on, so the entry stands ahead of whatever the default handling
  // sets off.
  if (msg == WM_DESTROY) g_log.push_back("destroy " + Name(h));
  if (msg == WM_NCDESTROY) g_log.push_back("ncdestroy " + Name(h));
  return DefWindowProc(h, msg, wParam, lParam);
}

// A window that records what reaches its map.
class CProbe : public CWnd {
 public:
  std::vector<std::string> m_events;
  // 0 lets creation go on through the base class; another value is returned as it is, and -1 makes
  // creation fail.
  int m_createAnswer = 0;
  bool m_postNcDestroyed = false;
  // All zero at first, which OnGetMinMaxInfo takes as having no limit of its own.
  MINMAXINFO m_limits{};

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    m_events.push_back("create");
    return m_createAnswer == 0 ? CWnd::OnCreate(cs) : m_createAnswer;
  }
  // The number is the WA_ state: 0 for inactive, 1 for active, 2 for activated by a click. The
  // other window is null when it does not belong to this program.
  void OnActivate(UINT state, CWnd* other, BOOL minimized) {
    m_events.push_back("activate " + std::to_string(state) +
                       (other ? " from window" : " from nowhere"));
    CWnd::OnActivate(state, other, minimized);
  }
  void OnSetFocus(CWnd*) { m_events.push_back("setfocus"); }
  void OnKillFocus(CWnd*) { m_events.push_back("killfocus"); }
  void OnSize(UINT type, int cx, int cy) {
    m_events.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                       std::to_string(cy));
  }
  void OnLButtonDown(UINT, CPoint pt) {
    m_events.push_back("ldown " + std::to_string(pt.x) + "," + std::to_string(pt.y));
  }
  void OnLButtonDblClk(UINT, CPoint) { m_events.push_back("ldouble"); }
  void OnCaptureChanged(CWnd*) { m_events.push_back("capture lost"); }
  void OnGetMinMaxInfo(MINMAXINFO* info) {
    if (m_limits.ptMinTrackSize.x) info->ptMinTrackSize = m_limits.ptMinTrackSize;
  }
  // The 1 returned here is what SendMessage gives back to the sender.
  LRESULT OnShutdownRequest(WPARAM, LPARAM) {
    m_events.push_back("shutdown");
    return 1;
  }
  void PostNcDestroy() override { m_postNcDestroyed = true; }
  DECLARE_MESSAGE_MAP()
};

// The number is assigned at run time from the name, so the message map needs ON_REGISTERED_MESSAGE
// with this variable and not a constant.
const UINT kShutdownMessage = RegisterWindowMessage("OrvAppShutdown");

BEGIN_MESSAGE_MAP(CProbe, CWnd)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_CAPTURECHANGED()
ON_WM_GETMINMAXINFO()
ON_REGISTERED_MESSAGE(kShutdownMessage, OnShutdownRequest)
END_MESSAGE_MAP()

// A hook that notes messages and may change a parameter before passing it on.
class CNoteHook : public CSubclassWnd {
 public:
  explicit CNoteHook(std::string name) : m_name(std::move(name)) {}
  // 0 passes the message on unchanged.
  WPARAM m_replaceWParam = 0;

 protected:
  // Acts on one private message only and passes the rest straight down the chain.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM) override {
    if (msg != WM_USER + 7) return Default();
    g_log.push_back(m_name + " " + std::to_string(wParam));
    if (m_replaceWParam) {
      // Default() takes no arguments and passes on the manager's current message, so changing the
      // local wParam would have no effect. The old value is put back afterwards, so that code
      // running later in the same dispatch sees the original.
      MSG* current = WindowManager::Get().CurrentMessage();
      const WPARAM saved = current->wParam;
      current->wParam = m_replaceWParam;
      LRESULT r = Default();
      current->wParam = saved;
      return r;
    }
    return Default();
  }

 private:
  std::string m_name;
};

class WindowCore : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The log outlives each test, so entries of an earlier one would otherwise spoil the
    // comparison.
    g_log.clear();
  }
  static CRect R(int l, int t, int r, int b) { return CRect(l, t, r, b); }
};

}  // namespace

TEST_F(WindowCore, DestroyTellsParentsFirstAndFinishesChildrenFirst) {
  WNDCLASS wc;
  wc.lpszClassName = "RecordingTest";
  wc.lpfnWndProc = RecordingProc;
  RegisterClass(&wc);
  CWnd top;
  ASSERT_TRUE(
      top.CreateEx(0, "RecordingTest", "top", WS_OVERLAPPED, R(0, 0, 300, 200), nullptr, 0));
  HWND a = WindowManager::Get().Create(
      {nullptr, top.m_hWnd, 1, 10, 10, 0, 0, WS_CHILD, "a", "RecordingTest", 0}, nullptr);
  HWND a1 = WindowManager::Get().Create(
      {nullptr, a, 2, 10, 10, 0, 0, WS_CHILD, "a1", "RecordingTest", 0}, nullptr);
  HWND b = WindowManager::Get().Create(
      {nullptr, top.m_hWnd, 3, 10, 10, 0, 0, WS_CHILD, "b", "RecordingTest", 0}, nullptr);
  ASSERT_TRUE(a && a1 && b);
  // Refused for now; the same call succeeds at the end, once the last window of the class has
  // gone.
  EXPECT_FALSE(UnregisterClass("RecordingTest")) << "windows of the class still live";
  top.DestroyWindow();
  // WM_DESTROY walks down from the parent: top, a, a1, b. WM_NCDESTROY comes in exactly the
  // reverse order, so a parent still exists while its children finish.
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy top", "destroy a", "destroy a1", "destroy b",
                                             "ncdestroy b", "ncdestroy a1", "ncdestroy a",
                                             "ncdestroy top"}));
  EXPECT_FALSE(IsWindow(a1));
  EXPECT_EQ(top.m_hWnd, nullptr) << "the wrapper is detached";
  EXPECT_TRUE(UnregisterClass("RecordingTest"));
}

TEST_F(WindowCore, CreateAnsweredMinusOneFailsAndLeavesNoWindow) {
  const int before = WindowManager::Get().WindowCount();
  CProbe probe;
  // This makes OnCreate return -1 without calling the base class.
  probe.m_createAnswer = -1;
  EXPECT_FALSE(probe.CreateEx(0, nullptr, "probe", WS_OVERLAPPED, R(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(probe.m_hWnd, nullptr);
  // The final cleanup call comes even when creation fails, so a class that frees itself there
  // would already be gone when CreateEx returns.
  EXPECT_TRUE(probe.m_postNcDestroyed);
  EXPECT_EQ(WindowManager::Get().WindowCount(), before);
}

TEST_F(WindowCore, TemplateControlsAreBoundLaterAndKeepTabOrder) {
  CProbe dialog;
  ASSERT_TRUE(
      dialog.CreateEx(0, kDialogClassName, "Order", WS_POPUP, R(0, 0, 300, 200), nullptr, 0));
  DialogTemplate t;
  // The controls are made in the order of this list, which also becomes their first tab order.
  t.controls = {{1001, "EDIT", R(0, 0, 50, 20), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, "100"},
                {1002, "COMBOBOX", R(0, 30, 50, 50), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, ""},
                {1, "BUTTON", R(0, 60, 50, 80), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, "OK"}};
  ASSERT_TRUE(CreateDialogControls(&dialog, t, nullptr));

  CWnd* temporary = dialog.GetDlgItem(1001);
  ASSERT_NE(temporary, nullptr);
  // The control has no C++ object bound to it yet, so GetDlgItem had to supply a temporary
  // wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(temporary->m_hWnd), nullptr);
  CString text;
  temporary->GetWindowText(text);
  EXPECT_EQ(text, "100");

  CProbe quantity;
  // Binds the object to the existing control, which keeps its id and its place among its siblings.
  ASSERT_TRUE(quantity.SubclassDlgItem(1001, &dialog));
  EXPECT_EQ(CWnd::FromHandlePermanent(quantity.m_hWnd), &quantity);
  quantity.SetFocus();
  EXPECT_EQ(quantity.m_events.back(), "setfocus") << "messages now reach the bound object";

  auto tabOrder = [&] {
    std::vector<int> ids;
    // Walks the children from the front of the z-order to the back, which is the tab order.
    for (CWnd* c = dialog.GetTopWindow(); c; c = c->GetNextWindow())
      ids.push_back(c->GetDlgCtrlID());
    return ids;
  };
  EXPECT_EQ(tabOrder(), (std::vector<int>{1001, 1002, 1}));
  // A control placed after another in z-order takes its place in the tab order.
  dialog.GetDlgItem(1)->SetWindowPos(dialog.GetDlgItem(1001), 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The button now comes right behind 1001, ahead of 1002. The size and move flags make the call
  // ignore its zero coordinates, so only the order changes.
  EXPECT_EQ(tabOrder(), (std::vector<int>{1001, 1, 1002}));
  EXPECT_EQ(dialog.GetNextDlgTabItem(&quantity)->GetDlgCtrlID(), 1);
  quantity.UnsubclassWindow();
  dialog.DestroyWindow();
}

TEST_F(WindowCore, ActivationTellsItsCauseAndFocusFollows) {
  CProbe first, second;
  ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             R(0, 0, 200, 200), nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              R(300, 0, 500, 200), nullptr, 0));
  // The window shown last is the active one, so the click below really has to switch.
  EXPECT_EQ(CWnd::GetActiveWindow(), &second);
  first.m_events.clear();
  second.m_events.clear();

  InjectClick(ClientToScreenPoint(&first, CPoint(20, 20)));
  EXPECT_EQ(first.m_events.front(), "activate 2 from window")
      << "a click activates with WA_CLICKACTIVE";
  EXPECT_EQ(second.m_events.front(), "activate 0 from window");
  EXPECT_EQ(CWnd::GetFocus(), &first);

  // Moves activation away from first, so that activating it from outside is a change again.
  second.SetForegroundWindow();
  EXPECT_EQ(second.m_events.back(), "setfocus");
  first.m_events.clear();
  InjectActivateFromOutside(first.m_hWnd);
  EXPECT_EQ(first.m_events.front(), "activate 1 from nowhere");
  first.DestroyWindow();
  // Activation passes to the window that remains when the active one is destroyed.
  EXPECT_EQ(CWnd::GetActiveWindow(), &second);
  second.DestroyWindow();
}

TEST_F(WindowCore, TopmostBandPlacementAndUserSizingRules) {
  CProbe a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(10, 10, 810, 610),
                         nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(20, 20, 420, 320),
                         nullptr, 0));
  CRect before;
  a.GetWindowRect(&before);
  a.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(a.GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(WindowManager::Get().TopLevelWindows().front(), a.m_hWnd);
  // Brings b to the front of the ordinary windows only, which all lie behind the topmost ones.
  b.SetForegroundWindow();
  EXPECT_EQ(WindowManager::Get().TopLevelWindows().front(), a.m_hWnd)
      << "the topmost band stays in front";
  CRect after;
  a.GetWindowRect(&after);
  EXPECT_EQ(after, before) << "the band changes, the rectangle does not";
  a.SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(a.GetExStyle() & WS_EX_TOPMOST);

  a.m_events.clear();
  a.ShowWindow(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(a.IsZoomed());
  a.ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(a.IsIconic());
  a.ShowWindow(SW_RESTORE);
  WINDOWPLACEMENT placement;
  a.GetWindowPlacement(&placement);
  // The normal rectangle is remembered while the window is maximized and minimized, so it still
  // equals the one taken at the start.
  EXPECT_EQ(placement.rcNormalPosition, before);
  std::vector<std::string> sizes;
  for (const auto& e : a.m_events) {
    // Keeps the first six characters, such as "size 2", and drops the dimensions. The types are 2
    // for maximized, 1 for minimized and 0 for restored.
    if (e.rfind("size", 0) == 0) sizes.push_back(e.substr(0, 6));
  }
  EXPECT_EQ(sizes, (std::vector<std::string>{"size 2", "size 1", "size 0"}));

  // Set only now, so the earlier size changes ran without it. The drag asks for 300 by 100, below
  // the minimum both ways, and both sides are raised.
  a.m_limits.ptMinTrackSize = CPoint(700, 200);
  InjectMoveResize(a.m_hWnd, R(0, 0, 300, 100));
  a.GetWindowRect(&after);
  EXPECT_EQ(after.Size(), CSize(700, 200)) << "the user cannot make it smaller than its minimum";
  a.DestroyWindow();
  b.DestroyWindow();
}

TEST_F(WindowCore, MouseInputCarriesClientCoordinatesCaptureAndDoubleClicks) {
  CProbe parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE,
                              R(100, 100, 500, 400), nullptr, 0));
  CProbe child;
  ASSERT_TRUE(
      child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, R(50, 40, 150, 140), &parent, 7));
  CPoint screen(0, 0);
  child.ClientToScreen(&screen);
  // The child's place is relative to its parent: 100 + 50 across and 100 + 40 down.
  EXPECT_EQ(screen, CPoint(150, 140));
  EXPECT_EQ(CWnd::WindowFromPoint(CPoint(160, 150)), &child);

  // Capture sends mouse input to the child even when the pointer is outside it.
  child.SetCapture();
  child.m_events.clear();
  InjectMouseDown(CPoint(140, 130));  // left of and above the child: negative client coordinates
  InjectMouseUp(CPoint(140, 130));
  ASSERT_FALSE(child.m_events.empty());
  // 140 - 150 and 130 - 140, so client coordinates have to be signed.
  EXPECT_EQ(child.m_events.front(), "ldown -10,-10");
  ReleaseCapture();
  EXPECT_EQ(child.m_events.back(), "capture lost");

  // The plain window class asks for double clicks; the second press within the double-click
  // time becomes one.
  child.m_events.clear();
  InjectClick(CPoint(160, 150));
  InjectClick(CPoint(160, 150));
  EXPECT_EQ(child.m_events.back(), "ldouble");
  // The clock is moved by hand, one millisecond past the limit, so the test does not wait.
  m_clock.AdvanceMs(GetDoubleClickTime() + 1);
  child.m_events.clear();
  InjectClick(CPoint(160, 150));
  EXPECT_EQ(child.m_events.back(), "ldown 10,10") << "too late for a double click";
  parent.DestroyWindow();
}

TEST_F(WindowCore, HooksChainLastFirstMayChangeTheMessageAndGoWithTheWindow) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "hooked", WS_OVERLAPPED, R(0, 0, 10, 10), nullptr, 0));
  CNoteHook inner("inner"), outer("outer");
  inner.HookWindow(&wnd);
  outer.HookWindow(&wnd);
  outer.m_replaceWParam = 9;
  wnd.SendMessage(WM_USER + 7, 1);
  // The hook added last sees the message first, with the 1 that was sent. It passes on 9, which is
  // what the inner hook gets.
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer 1", "inner 9"}));
  // Nothing is left as the current message once the dispatch is over.
  EXPECT_EQ(WindowManager::Get().CurrentMessage(), nullptr);
  // Destroying the window releases both hooks while the hook objects still exist.
  wnd.DestroyWindow();
  EXPECT_FALSE(inner.IsHooked());
  EXPECT_FALSE(outer.IsHooked());
}

TEST_F(WindowCore, RegisteredMessagesAndRuntimeClasses) {
  EXPECT_GE(kShutdownMessage, WM_REGISTERED_FIRST);
  // Names are compared without regard to case, so this spelling gives the same number.
  EXPECT_EQ(RegisterWindowMessage("orvappshutdown"), kShutdownMessage);
  EXPECT_NE(RegisterWindowMessage("commctrl_DragListMsg"), kShutdownMessage);
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_OVERLAPPED, R(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(probe.SendMessage(kShutdownMessage), 1);
  EXPECT_EQ(probe.m_events.back(), "shutdown");
  probe.DestroyWindow();

  // Makes the object from its class description alone, without creating a window. The caller owns
  // it and deletes it below.
  CObject* frame = RUNTIME_CLASS(CFrameWnd)->CreateObject();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(frame->IsKindOf(RUNTIME_CLASS(CDocument)));
  EXPECT_EQ(CRuntimeClass::FromName("CFrameWnd"), RUNTIME_CLASS(CFrameWnd));
  delete frame;
}

TEST_F(WindowCore, FlashingAWindowAsksObserversForAttention) {
  struct Watcher : ModelObserver {
    std::vector<HWND> asked;
    void OnAttention(HWND h) override { asked.push_back(h); }
  } watcher;
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Alerts", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
  WindowManager::Get().AddObserver(&watcher);
  wnd.FlashWindow(TRUE);
  // The observer is a local of this test, so it has to be taken off the manager's list before it
  // goes out of scope.
  WindowManager::Get().RemoveObserver(&watcher);
  EXPECT_EQ(watcher.asked, std::vector<HWND>{wnd.GetSafeHwnd()});
  EXPECT_EQ(wnd.FlashCount(), 1);
  wnd.DestroyWindow();
}
