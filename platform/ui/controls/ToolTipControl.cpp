/*
 * Runs a tooltip window from the mouse messages relayed to it, and lets CWnd windows share one
 * such tip. Relay turns mouse moves into a hovered tool and a show timer; when the timer fires,
 * Show and ShowTool fetch the text, size the window and start the pop timer, and Pop undoes all of
 * it. The state lives in ToolTipControl, where hover and shown are indexes into its tool list.
 * Texts and notifications are sent synchronously to the tool's window, whose handler may destroy
 * the tip, so the model is looked up again after such calls. At the end, FilterToolTipMessage
 * keeps at most one tool in the shared tip and relays the message to it.
 */
#include "platform/ui/controls/ToolTipControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ToolTipControl>;

// The show timer is stopped when it fires; the pop timer is stopped by the Pop it triggers.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// What a tip text may hold: 79 characters and the NUL of the record's buffer.
constexpr std::size_t kTipTextBytes = 79;

// A tool is identified by window and id together. Flags and rectangle play no part, so a record
// sent to delete or change a tool needs only these two fields.
bool SameTool(const ToolTipTool& tool, const TOOLINFO& info) {
  return tool.hwnd == info.hwnd && tool.id == info.uId;
}

int FindTool(const ToolTipControl& m, const TOOLINFO& info) {
  for (std::size_t i = 0; i < m.tools.size(); ++i) {
    if (SameTool(m.tools[i], info)) return static_cast<int>(i);
  }
  return -1;
}

// Leaves a tool with one text source at most: the callback flag, a resource id or a stored string.
// Null clears all three.
void SetToolText(ToolTipTool& tool, const char* text) {
  tool.callback = text == LPSTR_TEXTCALLBACK;
  tool.resourceId = 0;
  tool.text.Empty();
  // The callback marker is not a readable string, so it must be caught before the pointer is
  // copied from.
  if (tool.callback || !text) return;
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  // Pointers below 0x10000 carry a resource id in the manner of MAKEINTRESOURCE: 0x0081 is stored
  // as resource 129 and never dereferenced.
  if (value < 0x10000) {
    tool.resourceId = static_cast<UINT>(value);
  } else {
    tool.text = text;
  }
}

CString Cut(const CString& text) {
  // The limit counts bytes: 79 pass whole, while 80 are cut where CharBoundaryAt puts the
  // character boundary for byte 79.
  if (static_cast<std::size_t>(text.GetLength()) <= kTipTextBytes) return text;
  return CString(text.Str().substr(0, CharBoundaryAt(text.Str(), kTipTextBytes)));
}

// For a TTF_IDISHWND tool the id is itself a window and the stored rectangle is ignored. Otherwise
// the client rectangle is moved by the owner's client origin: left 10 with an origin at x 100
// gives 110 on screen.
CRect ToolScreenRect(const ToolTipTool& tool) {
  if (tool.flags & TTF_IDISHWND) return WM().GetWindowRect(reinterpret_cast<HWND>(tool.id));
  CRect r = tool.rect;
  const CPoint origin = WM().ClientOrigin(tool.hwnd);
  r.OffsetRect(origin.x, origin.y);
  return r;
}

// Returns the first match in list order, so where tools overlap the one earlier in the list wins.
// Tools whose owner is gone or whose own window is hidden cannot be hit.
int ToolAt(const ToolTipControl& m, CPoint screen) {
  for (std::size_t i = 0; i < m.tools.size(); ++i) {
    const ToolTipTool& tool = m.tools[i];
    if (!WM().IsAlive(tool.hwnd)) continue;
    if ((tool.flags & TTF_IDISHWND) && !WM().IsVisible(reinterpret_cast<HWND>(tool.id))) continue;
    if (ToolScreenRect(tool).PtInRect(screen)) return static_cast<int>(i);
  }
  return -1;
}

// Runs the owner's handler before returning, so callers must not rely on a model pointer or tool
// reference they held before.
void Notify(HWND tip, const ToolTipTool& tool, UINT code) {
  NMHDR nm;
  nm.hwndFrom = tip;
  nm.idFrom = tool.id;
  nm.code = code;
  if (WM().IsAlive(tool.hwnd))
    ::SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
}

void Pop(HWND tip) {
  ToolTipControl* m = ControlModel<ToolTipControl>(tip);
  if (!m) return;
  ::KillTimer(tip, kShowTimer);
  ::KillTimer(tip, kPopTimer);
  const int shown = m->shown;
  // Cleared before the window is hidden and the owner told, so a nested Pop finds nothing shown
  // and sends no second TTN_POP.
  m->shown = -1;
  if (WindowState* s = WM().Find(tip); s && (s->style & WS_VISIBLE)) WM().ShowWindow(tip, SW_HIDE);
  if (shown >= 0 && shown < static_cast<int>(m->tools.size())) {
    // A copy, because the TTN_POP handler may add or delete tools and so move the vector's
    // elements.
    const ToolTipTool tool = m->tools[static_cast<std::size_t>(shown)];
    Notify(tip, tool, TTN_POP);
  }
}

// Shows the text of `tool` with the tip's top left at `at`.
void ShowTool(HWND tip, int tool, CPoint at) {
  ToolTipControl* m = ControlModel<ToolTipControl>(tip);
  if (!m || tool < 0 || tool >= static_cast<int>(m->tools.size())) return;
  // Fetched before anything changes on screen, since asking the owner can destroy the tip. An
  // empty text means no tip is shown.
  const CString text = ToolTipTextOf(tip, tool);
  if (!(m = ControlModel<ToolTipControl>(tip)) || text.IsEmpty()) return;
  ::SendMessage(tip, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  const TEXTMETRIC tm = ControlTextMetrics(tip);
  // The 8 extra pixels are the 4 that Paint leaves free on each side. A 60 pixel text gives a 68
  // pixel tip; with a maxWidth of 50 the tip is 50 wide and Paint ends the text in an ellipsis.
  int width = ControlTextWidth(tip, text.Str()) + 8;
  if (m->maxWidth > 0) width = std::min(width, m->maxWidth);
  WM().SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, width, tm.tmHeight + 6,
                    SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m->shown = tool;
  ::SetTimer(tip, kPopTimer, m->autoPopDelay);
  Notify(tip, m->tools[static_cast<std::size_t>(tool)], TTN_SHOW);
}

// Places the tip 20 pixels below the last relayed mouse position, which may have moved within the
// tool since the timer began.
void Show(HWND tip) {
  ToolTipControl* m = ControlModel<ToolTipControl>(tip);
  if (!m || !m->active || m->hover < 0) return;
  ShowTool(tip, m->hover, CPoint(m->cursor.x, m->cursor.y + 20));
}

void Relay(HWND tip, const MSG& msg) {
  ToolTipControl* m = ControlModel<ToolTipControl>(tip);
  if (!m) return;
  const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                     msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
  // A press leaves hover as it is, so further moves over the same tool do not bring the tip back;
  // the mouse must first leave the tool.
  if (press) {
    Pop(tip);
    return;
  }
  if (msg.message != WM_MOUSEMOVE) return;
  CPoint screen = msg.pt;
  // A point of (0, 0) is taken as not filled in, and the real cursor position is used instead.
  if (screen == CPoint()) GetCursorPos(&screen);
  m->cursor = screen;
  const int tool = ToolAt(*m, screen);
  // Moving within one tool neither restarts the delay nor hides the tip, but the cursor position
  // above has already been updated for Show.
  if (tool == m->hover) return;
  Pop(tip);
  // Pop may have sent TTN_POP, whose handler can destroy the tip.
  if (!(m = ControlModel<ToolTipControl>(tip))) return;
  m->hover = tool;
  // Hover is recorded even while the tip is inactive; only the timer depends on active.
  if (tool >= 0 && m->active) ::SetTimer(tip, kShowTimer, m->initialDelay);
}

void Paint(HWND tip) {
  CPaintDC dc(CWnd::FromHandle(tip));
  WindowState* s = WM().Find(tip);
  if (!s) return;
  const CRect client = WM().GetClientRect(tip);
  dc.FillSolidRect(client, GetSysColor(COLOR_INFOBK));
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(tip)));
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect r = client;
  r.DeflateRect(4, 0);
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
  dc.DrawText(s->text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

// Tries the resource, then the stored text, and asks the owner only for callback tools. A bad
// index gives an empty string.
CString ToolTipTextOf(HWND tip, int index) {
  ToolTipControl* m = ControlModel<ToolTipControl>(tip);
  if (!m || index < 0 || index >= static_cast<int>(m->tools.size())) return CString();
  // Copied because the TTN_NEEDTEXT handler may change the tool list while the fields are still in
  // use.
  const ToolTipTool tool = m->tools[static_cast<std::size_t>(index)];
  if (tool.resourceId) return Cut(LoadResText(tool.resourceId));
  if (!tool.callback) return Cut(tool.text);
  NMTTDISPINFO info;
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = tool.id;
  info.hdr.code = TTN_NEEDTEXT;
  info.uFlags = tool.flags;
  info.lParam = tool.lParam;
  if (WM().IsAlive(tool.hwnd))
    ::SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  // A handler may fill the whole array without a terminator, so the last byte is forced to NUL
  // before it is read as a string.
  info.szText[sizeof(info.szText) - 1] = '\0';
  // The answer comes in one of three forms: text in szText, a resource id in the pointer, or a
  // pointer to the handler's own string, which must still be valid after the handler returns.
  if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK) return Cut(CString(info.szText));
  const auto value = reinterpret_cast<std::uintptr_t>(info.lpszText);
  if (value < 0x10000) return Cut(LoadResText(static_cast<UINT>(value)));
  return Cut(CString(info.lpszText));
}

HWND SharedToolTipWindow() {
  static HWND tip = nullptr;
  // If the shared window has been destroyed, the next call makes a new one, which starts without
  // tools. The result is null when creation fails.
  if (WM().IsAlive(tip)) return tip;
  CREATESTRUCT cs;
  cs.lpszClass = "tooltips_class32";
  cs.style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX;
  cs.dwExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  tip = WM().Create(cs, nullptr);
  return tip;
}

namespace {

LRESULT OnNcCreate(Msg& c) {
  // A tip is a popup shown without activation, whatever its creator asked.
  c.s->style = (c.s->style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
  c.s->exStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  return TRUE;
}

LRESULT OnTimer(Msg& c) {
  if (c.wParam == kShowTimer) {
    ::KillTimer(c.h, kShowTimer);
    Show(c.h);
  } else if (c.wParam == kPopTimer) {
    Pop(c.h);
  }
  return 0;
}

// Only Show checks active; a tracking tip goes straight to ShowTool and appears even while the
// control is inactive.
LRESULT OnActivate(Msg& c) {
  c.m->active = c.wParam != 0;
  if (!c.m->active) Pop(c.h);
  return 0;
}

LRESULT OnSetDelayTime(Msg& c) {
  // The delay is a signed 16-bit value, so 0xFFFF reads as -1 and restores the default.
  // TTDT_AUTOMATIC with 300 sets an initial delay of 300 and a pop delay of 3000 milliseconds.
  const int ms = static_cast<short>(LOWORD(c.lParam));
  if (c.wParam == TTDT_INITIAL || c.wParam == TTDT_AUTOMATIC)
    c.m->initialDelay = ms < 0 ? kToolTipInitialDelay : static_cast<UINT>(ms);
  if (c.wParam == TTDT_AUTOPOP || c.wParam == TTDT_AUTOMATIC)
    c.m->autoPopDelay =
        ms < 0 ? 5000 : static_cast<UINT>(ms) * (c.wParam == TTDT_AUTOMATIC ? 10 : 1);
  return 0;
}

LRESULT OnAddTool(Msg& c) {
  const auto* info = reinterpret_cast<const TOOLINFO*>(c.lParam);
  if (!info) return FALSE;
  ToolTipTool tool;
  tool.flags = info->uFlags;
  tool.hwnd = info->hwnd;
  tool.id = info->uId;
  tool.rect = info->rect;
  tool.lParam = info->lParam;
  SetToolText(tool, info->lpszText);
  const int existing = FindTool(*c.m, *info);
  if (existing >= 0) {
    // Replacing in place keeps the tool's index, so hover and shown still point at it.
    c.m->tools[static_cast<std::size_t>(existing)] = tool;
  } else {
    c.m->tools.push_back(tool);
  }
  ControlChanged(c.h, ControlChange::Items, false);
  return TRUE;
}

LRESULT OnDelTool(Msg& c) {
  const auto* info = reinterpret_cast<const TOOLINFO*>(c.lParam);
  const int index = info ? FindTool(*c.m, *info) : -1;
  if (index < 0) return 0;
  if (c.m->shown == index || c.m->hover == index) {
    // Must come before the erase: Pop reads the tool at the shown index to tell its owner.
    Pop(c.h);
    if (!(c.m = ControlModel<ToolTipControl>(c.h))) return 0;
    c.m->hover = -1;
  }
  c.m->tools.erase(c.m->tools.begin() + index);
  // Tools after the erased one move down by one: with hover at 3, deleting tool 1 makes it 2.
  if (c.m->hover > index) --c.m->hover;
  ControlChanged(c.h, ControlChange::Items, false);
  return 0;
}

LRESULT OnNewToolRect(Msg& c) {
  const auto* info = reinterpret_cast<const TOOLINFO*>(c.lParam);
  const int index = info ? FindTool(*c.m, *info) : -1;
  if (index >= 0) c.m->tools[static_cast<std::size_t>(index)].rect = info->rect;
  return 0;
}

LRESULT OnUpdateTipText(Msg& c) {
  const auto* info = reinterpret_cast<const TOOLINFO*>(c.lParam);
  const int index = info ? FindTool(*c.m, *info) : -1;
  // Only the record changes; a tip already on screen keeps its old text until it is shown again,
  // for instance by TTM_UPDATE.
  if (index >= 0) SetToolText(c.m->tools[static_cast<std::size_t>(index)], info->lpszText);
  return 0;
}

LRESULT OnGetText(Msg& c) {
  auto* info = reinterpret_cast<TOOLINFO*>(c.lParam);
  const int index = info ? FindTool(*c.m, *info) : -1;
  if (index < 0 || !info->lpszText) return 0;
  // wParam gives the caller's buffer size; zero means the classic 80 bytes, 79 of text and the
  // NUL.
  const std::size_t room = c.wParam ? static_cast<std::size_t>(c.wParam) : kTipTextBytes + 1;
  CopyTextOut(ToolTipTextOf(c.h, index), info->lpszText, room);
  return 0;
}

LRESULT OnTrackActivate(Msg& c) {
  const auto* info = reinterpret_cast<const TOOLINFO*>(c.lParam);
  const int index = info ? FindTool(*c.m, *info) : -1;
  if (c.wParam && index >= 0) {
    ShowTool(c.h, index, c.m->trackAt);
  } else if (c.m->shown == index || !info) {
    Pop(c.h);
  }
  return 0;
}

LRESULT OnTrackPosition(Msg& c) {
  // Only stored here; a visible tracking tip moves when TTM_TRACKACTIVATE is sent again. The
  // signed macros keep negative coordinates: 0xFFF6 becomes -10.
  c.m->trackAt = CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  return 0;
}

LRESULT OnSetMaxTipWidth(Msg& c) {
  const int old = c.m->maxWidth;
  c.m->maxWidth = static_cast<int>(c.lParam);
  return old;
}

LRESULT OnRelayEvent(Msg& c) {
  if (const auto* relayed = reinterpret_cast<const MSG*>(c.lParam)) Relay(c.h, *relayed);
  return 0;
}

LRESULT OnUpdate(Msg& c) {
  if (c.m->shown >= 0) {
    // Show works from hover, so the shown tool is made the hovered one to have its text fetched
    // and its size computed anew.
    c.m->hover = c.m->shown;
    Show(c.h);
  }
  return 0;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_TIMER:
      return OnTimer(c);
    case WM_ERASEBKGND:
      // Nothing is erased here because Paint fills the whole client area, which avoids flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h);
      return 0;
    case TTM_ACTIVATE:
      return OnActivate(c);
    case TTM_SETDELAYTIME:
      return OnSetDelayTime(c);
    case TTM_GETDELAYTIME:
      return c.wParam == TTDT_AUTOPOP ? c.m->autoPopDelay : c.m->initialDelay;
    case TTM_ADDTOOL:
      return OnAddTool(c);
    case TTM_DELTOOL:
      return OnDelTool(c);
    case TTM_NEWTOOLRECT:
      return OnNewToolRect(c);
    case TTM_UPDATETIPTEXT:
      return OnUpdateTipText(c);
    case TTM_GETTEXT:
      return OnGetText(c);
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(c.m->tools.size());
    case TTM_SETMAXTIPWIDTH:
      return OnSetMaxTipWidth(c);
    case TTM_RELAYEVENT:
      return OnRelayEvent(c);
    case TTM_POP:
      Pop(c.h);
      return 0;
    case TTM_TRACKACTIVATE:
      return OnTrackActivate(c);
    case TTM_TRACKPOSITION:
      return OnTrackPosition(c);
    case TTM_UPDATE:
      return OnUpdate(c);
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT ToolTipControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}

// --- A window's tips in the shared tip window ---

namespace {
// The tool the shared tip holds now (one at a time, as the mouse is in one place).
struct ToolHit {
  // A null owner means the shared tip holds no tool of a CWnd. The id is the hit test result and
  // uId the tool's key in the tip.
  HWND owner = nullptr;
  INT_PTR id = -1;
  UINT_PTR uId = 0;
};
ToolHit g_toolHit;
}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
  if (enable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~WF_TOOLTIPS;
    // A tool left behind would go on showing tips for a window that has turned them off.
    // TTM_DELTOOL also hides the tip if it is up.
    if (g_toolHit.owner == m_hWnd) {
      TOOLINFO old;
      old.hwnd = g_toolHit.owner;
      old.uId = g_toolHit.uId;
      ::SendMessage(SharedToolTipWindow(), TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
      g_toolHit = ToolHit();
    }
  }
  return TRUE;
}

// Offers the direct child under the point as a tool whose text is asked of this window. The result
// is the child's control id, and -1 means no tool, so a child whose id is -1 gets no tip.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  HWND child = WM().ChildWindowFromPoint(m_hWnd, point);
  if (!child || child == m_hWnd || !info) return -1;
  info->hwnd = m_hWnd;
  info->uId = reinterpret_cast<UINT_PTR>(child);
  info->uFlags = TTF_IDISHWND;
  info->lpszText = LPSTR_TEXTCALLBACK;
  return ::GetDlgCtrlID(child);
}

// Returns FALSE on each path, so the message still goes on to its window.
BOOL CWnd::FilterToolTipMessage(MSG* msg) {
  if (!msg || msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) return FALSE;
  if (msg->hwnd != m_hWnd && !WM().IsChild(m_hWnd, msg->hwnd)) return FALSE;
  // An inner window with tips of its own serves its area.
  for (HWND h = msg->hwnd; h && h != m_hWnd; h = WM().GetParent(h)) {
    CWnd* inner = FromHandlePermanent(h);
    if (inner && (inner->m_nFlags & WF_TOOLTIPS)) return FALSE;
  }
  HWND tip = SharedToolTipWindow();
  if (!tip) return FALSE;
  CPoint screen = msg->pt;
  if (screen == CPoint()) GetCursorPos(&screen);
  CPoint client = screen;
  ScreenToClient(&client);
  TOOLINFO info;
  const INT_PTR hit = OnToolHitTest(client, &info);
  // The uId is compared as well because two children can share a control id. Without a hit, info
  // was not filled in, so its uId is left out.
  if (g_toolHit.owner != m_hWnd || g_toolHit.id != hit ||
      (hit != -1 && g_toolHit.uId != info.uId)) {
    if (g_toolHit.owner) {
      TOOLINFO old;
      old.hwnd = g_toolHit.owner;
      old.uId = g_toolHit.uId;
      ::SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
    }
    g_toolHit = ToolHit();
    if (hit != -1) {
      ::SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
      // Recorded before the relay below, which must find the new tool already in the tip to start
      // its delay.
      g_toolHit = ToolHit{m_hWnd, hit, info.uId};
    }
  }
  ::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
  return FALSE;
}
