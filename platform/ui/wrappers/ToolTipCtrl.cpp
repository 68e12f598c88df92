/*
 * Drives a tooltip control by messages: apart from Create, the public methods pack their arguments
 * and send one message each, and the class has no fields of its own. Methods that concern one tool
 * describe it through ToolFor. The window and id given when a tool is added must be given again to
 * change, read, track or delete it, since that pair is how the control finds it.
 */
#include "platform/ui/wrappers/ToolTipCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // WS_EX_NOACTIVATE keeps a tip from taking the activation away from the window the user is
  // working in.
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "tooltips_class32", nullptr,
                  WS_POPUP | style, 0, 0, 0, 0, SafeHwnd(parent), 0);
}

TOOLINFO CToolTipCtrl::ToolFor(CWnd* wnd, const CRect* rect, UINT_PTR toolId) const {
  TOOLINFO info;
  // A rectangle tool needs both: a rectangle without an id, or an id without a rectangle, falls to
  // the whole-window branch, where neither is used.
  if (rect && toolId) {
    info.hwnd = SafeHwnd(wnd);
    info.uId = toolId;
    info.rect = *rect;
  } else {
    // The window itself is the tool; its parent hears the text requests.
    HWND parent = wnd ? ::GetParent(wnd->GetSafeHwnd()) : nullptr;
    info.hwnd = parent ? parent : SafeHwnd(wnd);
    info.uId = reinterpret_cast<UINT_PTR>(SafeHwnd(wnd));
    info.uFlags = TTF_IDISHWND;
  }
  return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const CRect* rect, UINT_PTR toolId) {
  TOOLINFO info = ToolFor(wnd, rect, toolId);
  // Declared out here so that the characters live until SendMessage returns. Null text becomes an
  // empty string; the callback marker is passed on uncopied because it points at no characters.
  std::string copy;
  if (text && text != LPSTR_TEXTCALLBACK) copy = text;
  info.lpszText = text == LPSTR_TEXTCALLBACK ? LPSTR_TEXTCALLBACK : copy.data();
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, const CRect* rect, UINT_PTR toolId) {
  TOOLINFO info = ToolFor(wnd, rect, toolId);
  // The id rides in the pointer itself, cut to its low 16 bits: 0x12345 would arrive as 0x2345.
  info.lpszText = reinterpret_cast<char*>(static_cast<std::uintptr_t>(textId & 0xFFFF));
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  const CRect none;
  // The empty rectangle only steers ToolFor to its rectangle branch; its coordinates play no part
  // in finding the tool.
  TOOLINFO info = ToolFor(wnd, toolId ? &none : nullptr, toolId);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  const CRect none;
  TOOLINFO info = ToolFor(wnd, toolId ? &none : nullptr, toolId);
  std::string copy = text && text != LPSTR_TEXTCALLBACK ? text : "";
  info.lpszText = text == LPSTR_TEXTCALLBACK ? LPSTR_TEXTCALLBACK : copy.data();
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) const {
  const CRect none;
  TOOLINFO info = ToolFor(wnd, toolId ? &none : nullptr, toolId);
  // Room for 79 characters and the terminator; the zero fill yields an empty string if the control
  // writes nothing.
  std::vector<char> buffer(80, '\0');
  info.lpszText = buffer.data();
  SendMessage(TTM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&info));
  text = CString(buffer.data());
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
  SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
void CToolTipCtrl::SetDelayTime(UINT ms) {
  SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(static_cast<int>(ms), 0));
}
void CToolTipCtrl::SetDelayTime(DWORD which, int ms) {
  SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0));
}
int CToolTipCtrl::GetDelayTime(DWORD which) const {
  return static_cast<int>(SendMessage(TTM_GETDELAYTIME, which));
}
int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }

void CToolTipCtrl::TrackPosition(CPoint screen) {
  SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
}

void CToolTipCtrl::TrackActivate(CWnd* wnd, BOOL activate, UINT_PTR toolId) {
  const CRect none;
  TOOLINFO info = ToolFor(wnd, toolId ? &none : nullptr, toolId);
  SendMessage(TTM_TRACKACTIVATE, activate, reinterpret_cast<LPARAM>(&info));
}
