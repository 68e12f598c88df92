/*
 * Turns the macro lines between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP into a static table of
 * MsgMapEntry rows, one table per class, with a link to the base class's table. Each handler row
 * pairs its matching data (message, code, id range, kind) with a small captureless function that
 * unpacks a MsgCall, casts the target to the class and calls the handler with typed arguments.
 * Whoever looks a row up fills the MsgCall first, and the unpacking trusts it: extra, code and
 * result have to suit the row's kind. What the function returns depends on the kind too: a message
 * result for window messages, handled or not for commands and notifications.
 */
#pragma once
// Message maps: per-class tables that route window messages, commands, command updates and
// notifications to handler members. A class declares DECLARE_MESSAGE_MAP() and lists its
// entries between BEGIN_MESSAGE_MAP(class, base) and END_MESSAGE_MAP() in its source; lookups
// walk from the class's table to its bases'.
//
// Handlers have the familiar signatures, for example:
//   ON_WM_TIMER()             void OnTimer(UINT_PTR id)
//   ON_WM_SIZE()              void OnSize(UINT type, int cx, int cy)
//   ON_MESSAGE(n, fn)         LRESULT fn(WPARAM, LPARAM)
//   ON_COMMAND(id, fn)        void fn()
//   ON_COMMAND_RANGE(a,b,fn)  void fn(UINT id)
//   ON_UPDATE_COMMAND_UI      void fn(CCmdUI*)
//   ON_NOTIFY(code, id, fn)   void fn(NMHDR*, LRESULT*)
//   ON_CONTROL_REFLECT(c, fn) void fn()   (the control's own notification, before its parent)

#include "platform/base/Types.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"

// Forward declarations are enough here, because this header only passes pointers to these classes.
// The downcast to the handler's class is compiled where the macros are expanded, so that source
// needs the full class definition.
class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CCmdUI;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// The single number under which every WM_CTLCOLOR* message is looked up in a map; the handler
// receives the kind (CTLCOLOR_EDIT ...).
constexpr UINT WM_CTLCOLOR = 0x0019;

// The message number alone doesn't identify a row: commands, command updates and reflected control
// notifications all store WM_COMMAND, and both plain and reflected notifications store WM_NOTIFY.
// A lookup has to compare the kind as well, or an update handler could be called as a command with
// a null CCmdUI.
enum class MsgEntryKind : unsigned char {
  End,
  Message,           // window messages and ON_MESSAGE / ON_REGISTERED_MESSAGE
  Command,           // ON_COMMAND, ON_CONTROL and the control shortcuts (code = notification)
  CommandEx,         // ON_COMMAND_EX: FALSE lets the command route on
  UpdateCommandUI,   // ON_UPDATE_COMMAND_UI
  Notify,            // ON_NOTIFY
  NotifyEx,          // ON_NOTIFY_EX: FALSE lets the notification route on
  NotifyReflect,     // ON_NOTIFY_REFLECT
  NotifyReflectEx,   // ON_NOTIFY_REFLECT_EX: FALSE passes it on to the parent too
  ControlReflect,    // ON_CONTROL_REFLECT
  ControlReflectEx,  // ON_CONTROL_REFLECT_EX
  Reflect,           // a parent message reflected to the control (ctl-colour, draw item ...)
};

// The arguments of one handler call.
struct MsgCall {
  // Rows made with ON_REGISTERED_MESSAGE keep 0 in their own message field, so for them this
  // number has to be compared with the registered variable's value.
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // The actual id, which range handlers receive as their argument; for a row covering 100 to 110
  // it tells the handler that 104 was meant.
  UINT id = 0;            // command or control id
  // For WM_CTLCOLOR this carries the kind of control (CTLCOLOR_EDIT ...) instead, since the single
  // message number no longer tells it.
  UINT code = 0;          // notification code
  // Cast without a check, so the pointer must match the kind of the row being called.
  void* extra = nullptr;  // CCmdUI* for updates, NMHDR* for notifications
  // Where a notification handler puts the answer for the control; it is separate from the
  // wrapper's return value, which says whether the notification was handled. The wrappers pass it
  // on unchecked, so the caller sets it before running a notification row.
  LRESULT* result = nullptr;
};

// One row of a table. The macros below fill it by position, so adding or moving a field means
// changing every entry macro that spells out a row, and the End row in END_MESSAGE_MAP.
struct MsgMapEntry {
  UINT message;
  // Notification code; 0 in plain command and command update rows, and unused in window message
  // rows.
  UINT code;
  // First and last id are both part of the range: a single-id row stores the same id twice, so
  // ON_COMMAND(100, fn) covers 100 to 100. Rows for window messages and reflected ones hold 0 in
  // both, as no id takes part in the match.
  UINT idFirst;
  UINT idLast;
  MsgEntryKind kind;
  const UINT* registered;  // ON_REGISTERED_MESSAGE: where the registered number is kept
  // A plain function pointer, which works because the lambdas in the macros capture nothing. The
  // target must really be an object of the class whose table holds the row, since the cast inside
  // is a static_cast; the End row has null here.
  LRESULT (*call)(CCmdTarget* self, const MsgCall& call);
};

// A class's table and the way to its base's table. The rows of the base are not copied, so a
// derived class's row is met first and takes precedence over one for the same message further up.
struct MsgMap {
  // A function rather than a pointer to the table, so the base's table is fetched when the walk
  // reaches it and nothing depends on the order in which source files are initialised.
  const MsgMap* (*base)();
  // Ends with a row of kind End; there is no count, so a walk must stop there.
  const MsgMapEntry* entries;
};

// Wrappers for handles passed to handlers (temporary wrappers for windows without one).
CWnd* MsgMapWnd(HWND h);
// The wrappers below run on each handler call, from the raw handle in wParam or lParam.
CDC* MsgMapDC(HDC h);
CMenu* MsgMapMenu(HMENU h);
// For a window's own scroll bar, as opposed to a scroll bar control, the standard messages carry
// no handle, so null can arrive here.
CScrollBar* MsgMapScrollBar(HWND h);

// Leaves the access at protected, so members declared after this line are protected until the next
// access label. The override needs a base class that already has a virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()               \
 protected:                                 \
  static const MsgMap* GetThisMessageMap(); \
  const MsgMap* GetMessageMap() const override;

// Opens the function and the array that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. The static function names one class's own table, while the virtual one finds
// the table of the object's real class. The alias ThisClass lets the entry macros cast to the
// class without being told its name; baseClass must have a GetThisMessageMap of its own, or the
// chain doesn't compile.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
  const MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MsgMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                 \
    using TheBaseClass = baseClass;                                             \
    static const MsgMapEntry entries[] = {
// Adds the End row, closes the array and links it to the base. Both the rows and the map are
// function-local statics, so the returned pointer stays valid for the rest of the program.
#define END_MESSAGE_MAP()                                                \
  { 0, 0, 0, 0, MsgEntryKind::End, nullptr, nullptr }                    \
  }                                                                      \
  ;                                                                      \
  static const MsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                           \
  }

// --- Building blocks ---
#define ORV_MSG_ENTRY(msg, body)                                          \
  {(msg),                                                                 \
   0,                                                                     \
   0,                                                                     \
   0,                                                                     \
   MsgEntryKind::Message,                                                 \
   nullptr,                                                               \
   [](CCmdTarget* target, [[maybe_unused]] const MsgCall& c) -> LRESULT { \
     [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(target);     \
     body                                                                 \
   }},
// The coordinates are taken as signed 16-bit values, so points left of or above the origin
// survive: a low word of 0xFFF6 gives x = -10, where LOWORD would give 65526.
#define ORV_POINT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))

// --- Window messages ---
#define ON_WM_CREATE()                                  \
  ORV_MSG_ENTRY(WM_CREATE, return static_cast<LRESULT>( \
                               p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)));)
// The handler returns nothing, so the row supplies the 0 that reports the message as processed.
// Rows whose handler has an answer to give return the handler's value instead.
#define ON_WM_DESTROY() ORV_MSG_ENTRY(WM_DESTROY, p->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() ORV_MSG_ENTRY(WM_NCDESTROY, p->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() ORV_MSG_ENTRY(WM_CLOSE, p->OnClose(); return 0;)
// Signed, because a window can lie left of or above its parent's origin or the primary screen.
#define ON_WM_MOVE() \
  ORV_MSG_ENTRY(WM_MOVE, p->OnMove(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)); return 0;)
// Sizes are never negative, so the unsigned words are right here: an lParam of 0x01E00280 gives cx
// = 640 and cy = 480.
#define ON_WM_SIZE()                                                                        \
  ORV_MSG_ENTRY(WM_SIZE,                                                                    \
                p->OnSize(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)); \
                return 0;)
// wParam holds two values: the activation state in the low word and the minimized flag in the high
// word, which the handler gets as its last argument.
#define ON_WM_ACTIVATE()                                                                     \
  ORV_MSG_ENTRY(WM_ACTIVATE,                                                                 \
                p->OnActivate(LOWORD(c.wParam), MsgMapWnd(reinterpret_cast<HWND>(c.lParam)), \
                              HIWORD(c.wParam));                                             \
                return 0;)
// The handler's answer is returned because it matters to the system: FALSE on deactivation refuses
// the change of the title bar.
#define ON_WM_NCACTIVATE() \
  ORV_MSG_ENTRY(WM_NCACTIVATE, return p->OnNcActivate(static_cast<BOOL>(c.wParam));)
#define ON_WM_SETFOCUS() \
  ORV_MSG_ENTRY(WM_SETFOCUS, p->OnSetFocus(MsgMapWnd(reinterpret_cast<HWND>(c.wParam))); return 0;)
#define ON_WM_KILLFOCUS()                                                                  \
  ORV_MSG_ENTRY(WM_KILLFOCUS, p->OnKillFocus(MsgMapWnd(reinterpret_cast<HWND>(c.wParam))); \
                return 0;)
#define ON_WM_ENABLE() ORV_MSG_ENTRY(WM_ENABLE, p->OnEnable(static_cast<BOOL>(c.wParam)); return 0;)
#define ON_WM_PAINT() ORV_MSG_ENTRY(WM_PAINT, p->OnPaint(); return 0;)
#define ON_WM_NCPAINT() ORV_MSG_ENTRY(WM_NCPAINT, p->OnNcPaint(); return 0;)
// A nonzero answer says the background has been erased; with zero it still counts as needing
// erasure.
#define ON_WM_ERASEBKGND() \
  ORV_MSG_ENTRY(WM_ERASEBKGND, return p->OnEraseBkgnd(MsgMapDC(reinterpret_cast<HDC>(c.wParam)));)
#define ON_WM_SHOWWINDOW()                                                                 \
  ORV_MSG_ENTRY(WM_SHOWWINDOW,                                                             \
                p->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)); \
                return 0;)
// The hit-test code goes through short to keep its sign: HTERROR arrives as 0xFFFE and must become
// -2, not 65534. The returned value decides whether processing of the cursor stops here.
#define ON_WM_SETCURSOR()                                                          \
  ORV_MSG_ENTRY(WM_SETCURSOR,                                                      \
                return p->OnSetCursor(MsgMapWnd(reinterpret_cast<HWND>(c.wParam)), \
                                      static_cast<short>(LOWORD(c.lParam)), HIWORD(c.lParam));)
// The hit-test code is sign-extended as for WM_SETCURSOR; the result is the activation choice
// (MA_ACTIVATE ...), so it has to reach the sender.
#define ON_WM_MOUSEACTIVATE()                                                      \
  ORV_MSG_ENTRY(WM_MOUSEACTIVATE, return p->OnMouseActivate(                       \
                                      MsgMapWnd(reinterpret_cast<HWND>(c.wParam)), \
                                      static_cast<short>(LOWORD(c.lParam)), HIWORD(c.lParam));)
// The handler answers by changing the structure in place, not through the return value.
#define ON_WM_GETMINMAXINFO()                                                                  \
  ORV_MSG_ENTRY(WM_GETMINMAXINFO, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam)); \
                return 0;)
// Sent before the change, so the handler may still alter the structure to adjust the new position;
// in the row for WM_WINDOWPOSCHANGED the move has already happened.
#define ON_WM_WINDOWPOSCHANGING()                                               \
  ORV_MSG_ENTRY(WM_WINDOWPOSCHANGING,                                           \
                p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c.lParam)); \
                return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                               \
  ORV_MSG_ENTRY(WM_WINDOWPOSCHANGED,                                           \
                p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c.lParam)); \
                return 0;)
// wParam is the id of the control, or 0 when a menu item is to be drawn. TRUE reports the message
// as processed.
#define ON_WM_DRAWITEM()                                                                 \
  ORV_MSG_ENTRY(WM_DRAWITEM, p->OnDrawItem(static_cast<int>(c.wParam),                   \
                                           reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam)); \
                return TRUE;)
#define ON_WM_MEASUREITEM()                                                                       \
  ORV_MSG_ENTRY(WM_MEASUREITEM, p->OnMeasureItem(static_cast<int>(c.wParam),                      \
                                                 reinterpret_cast<MEASUREITEMSTRUCT*>(c.lParam)); \
                return TRUE;)
// The point is in screen coordinates. A menu asked for by keyboard comes with lParam -1, which the
// signed split turns into the point (-1, -1), so handlers can test for it.
#define ON_WM_CONTEXTMENU()                                                                   \
  ORV_MSG_ENTRY(WM_CONTEXTMENU, p->OnContextMenu(MsgMapWnd(reinterpret_cast<HWND>(c.wParam)), \
                                                 ORV_POINT(c.lParam));                        \
                return 0;)
// The point is in screen coordinates, and the returned hit-test code tells the system which part
// of the window lies under it.
#define ON_WM_NCHITTEST() ORV_MSG_ENTRY(WM_NCHITTEST, return p->OnNcHitTest(ORV_POINT(c.lParam));)
#define ON_WM_NCMOUSEMOVE()                                                         \
  ORV_MSG_ENTRY(WM_NCMOUSEMOVE,                                                     \
                p->OnNcMouseMove(static_cast<UINT>(c.wParam), ORV_POINT(c.lParam)); \
                return 0;)
#define ON_WM_GETDLGCODE() \
  ORV_MSG_ENTRY(WM_GETDLGCODE, return static_cast<LRESULT>(p->OnGetDlgCode());)
// Shared by the key and character messages: wParam is the key or character, the low word of lParam
// the repeat count and the high word the flags. Flag bits therefore move down by 16: the
// previous-state bit, bit 30 of lParam, is 0x4000 in the handler's flags.
#define ORV_KEY_ENTRY(msg, fn)                                                               \
  ORV_MSG_ENTRY(msg, p->fn(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)); \
                return 0;)
#define ON_WM_KEYDOWN() ORV_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ORV_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ORV_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_DEADCHAR() ORV_KEY_ENTRY(WM_DEADCHAR, OnDeadChar)
#define ON_WM_SYSKEYDOWN() ORV_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() ORV_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() ORV_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
#define ON_WM_SYSDEADCHAR() ORV_KEY_ENTRY(WM_SYSDEADCHAR, OnSysDeadChar)
// The command is passed unmasked. The system uses its low four bits itself, so a handler compares
// (id & 0xFFF0) with the SC_ values.
#define ON_WM_SYSCOMMAND() \
  ORV_MSG_ENTRY(WM_SYSCOMMAND, p->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam); return 0;)
#define ON_WM_TIMER() \
  ORV_MSG_ENTRY(WM_TIMER, p->OnTimer(static_cast<UINT_PTR>(c.wParam)); return 0;)
// The position travels in 16 bits, so a value above 65535 doesn't arrive whole: 70000 would come
// as 4464. The position means something only for the thumb codes.
#define ORV_SCROLL_ENTRY(msg, fn)                                              \
  ORV_MSG_ENTRY(msg, p->fn(LOWORD(c.wParam), HIWORD(c.wParam),                 \
                           MsgMapScrollBar(reinterpret_cast<HWND>(c.lParam))); \
                return 0;)
#define ON_WM_HSCROLL() ORV_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() ORV_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
// The low word of lParam is the popup's position in its parent menu and the high word says whether
// it is the window menu.
#define ON_WM_INITMENUPOPUP()                                                              \
  ORV_MSG_ENTRY(WM_INITMENUPOPUP,                                                          \
                p->OnInitMenuPopup(MsgMapMenu(reinterpret_cast<HMENU>(c.wParam)),          \
                                   LOWORD(c.lParam), static_cast<BOOL>(HIWORD(c.lParam))); \
                return 0;)
// The kind is taken from code, so the caller has to translate the specific WM_CTLCOLOR* message
// into it before running this row. The brush handle returned by the handler becomes the message
// result.
#define ON_WM_CTLCOLOR()                                                     \
  ORV_MSG_ENTRY(WM_CTLCOLOR, return reinterpret_cast<LRESULT>(p->OnCtlColor( \
                                 MsgMapDC(reinterpret_cast<HDC>(c.wParam)),  \
                                 MsgMapWnd(reinterpret_cast<HWND>(c.lParam)), c.code));)
// The whole wParam is passed as the key and button flags. Coordinates can be negative while the
// mouse is captured, hence the signed split.
#define ORV_MOUSE_ENTRY(msg, fn) \
  ORV_MSG_ENTRY(msg, p->fn(static_cast<UINT>(c.wParam), ORV_POINT(c.lParam)); return 0;)
#define ON_WM_MOUSEMOVE() ORV_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ORV_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ORV_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ORV_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ORV_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ORV_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ORV_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ORV_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() ORV_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The high word is a signed distance: a wParam of 0xFF880000 gives -120, one notch towards the
// user. Unlike for the button messages, the point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                 \
  ORV_MSG_ENTRY(WM_MOUSEWHEEL,                                                             \
                return p->OnMouseWheel(LOWORD(c.wParam), GET_WHEEL_DELTA_WPARAM(c.wParam), \
                                       ORV_POINT(c.lParam));)
// lParam names the window that gains the capture, not the one losing it.
#define ON_WM_CAPTURECHANGED()                                                    \
  ORV_MSG_ENTRY(WM_CAPTURECHANGED,                                                \
                p->OnCaptureChanged(MsgMapWnd(reinterpret_cast<HWND>(c.lParam))); \
                return 0;)
#define ON_WM_MOUSELEAVE() ORV_MSG_ENTRY(WM_MOUSELEAVE, p->OnMouseLeave(); return 0;)
// wParam is passed whole, with the event in its low word; for a child being created or destroyed
// the high word holds the child's id, so handlers need LOWORD to compare the event.
#define ON_WM_PARENTNOTIFY()                                                               \
  ORV_MSG_ENTRY(WM_PARENTNOTIFY, p->OnParentNotify(static_cast<UINT>(c.wParam), c.lParam); \
                return 0;)
#define ON_WM_SYSCOLORCHANGE() ORV_MSG_ENTRY(WM_SYSCOLORCHANGE, p->OnSysColorChange(); return 0;)
// The string names the changed area and can be null, so a handler checks it before use.
#define ON_WM_SETTINGCHANGE()                                                                  \
  ORV_MSG_ENTRY(WM_SETTINGCHANGE, p->OnSettingChange(static_cast<UINT>(c.wParam),              \
                                                     reinterpret_cast<const char*>(c.lParam)); \
                return 0;)

// The handler gets the raw parameters and its result is returned unchanged, so any meaning of 0 or
// nonzero is between it and the sender.
#define ON_MESSAGE(message, memberFxn) \
  ORV_MSG_ENTRY(message, return p->memberFxn(c.wParam, c.lParam);)
// The row keeps the variable's address, not its value, because the number is known only at run
// time; a lookup reads it through the pointer. The variable must outlive the table, so it needs
// static storage.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                  \
  {0,                                                                       \
   0,                                                                       \
   0,                                                                       \
   0,                                                                       \
   MsgEntryKind::Message,                                                   \
   &(nMessageVariable),                                                     \
   [](CCmdTarget* target, [[maybe_unused]] const MsgCall& c) -> LRESULT {   \
     return static_cast<ThisClass*>(target)->memberFxn(c.wParam, c.lParam); \
   }},

// --- Commands and their updates ---
#define ORV_CMD_ENTRY(kind, code, first, last, body)                      \
  {WM_COMMAND,                                                            \
   static_cast<UINT>(code),                                               \
   static_cast<UINT>(first),                                              \
   static_cast<UINT>(last),                                               \
   kind,                                                                  \
   nullptr,                                                               \
   [](CCmdTarget* target, [[maybe_unused]] const MsgCall& c) -> LRESULT { \
     [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(target);     \
     body                                                                 \
   }},
// Returns TRUE after the handler, which ends the routing; a handler that wants to let the command
// go on needs ON_COMMAND_EX.
#define ON_COMMAND(id, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::Command, 0, id, id, p->memberFxn(); return TRUE;)
// One handler serves the whole range and tells the commands apart by the id it receives.
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::Command, 0, idFirst, idLast, p->memberFxn(c.id); return TRUE;)
// Even for a single id the handler receives it as an argument, and its own answer is returned, so
// it must return a value.
#define ON_COMMAND_EX(nID, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::CommandEx, 0, nID, nID, return p->memberFxn(c.id);)
#define ON_COMMAND_EX_RANGE(idFirst, idLast, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::CommandEx, 0, idFirst, idLast, return p->memberFxn(c.id);)
// The update object comes in extra; the handler states the item's condition through it and returns
// nothing.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                  \
  ORV_CMD_ENTRY(MsgEntryKind::UpdateCommandUI, 0, id, id,    \
                p->memberFxn(static_cast<CCmdUI*>(c.extra)); \
                return TRUE;)
// Unlike ON_COMMAND_RANGE, this passes no id of its own; the handler has only the CCmdUI to go by.
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)     \
  ORV_CMD_ENTRY(MsgEntryKind::UpdateCommandUI, 0, idFirst, idLast, \
                p->memberFxn(static_cast<CCmdUI*>(c.extra));       \
                return TRUE;)
// The same kind of row as ON_COMMAND, set apart only by the code. BN_CLICKED is 0 in the standard
// numbering, so ON_BN_CLICKED(id, fn) and ON_COMMAND(id, fn) make equal rows, and having both for
// one id leaves the second unreached in a first-match walk.
#define ON_CONTROL(code, id, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::Command, code, id, id, p->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::Command, code, idFirst, idLast, p->memberFxn(c.id); return TRUE;)
// The shortcuts from here on fix the code and leave the handler's form as void fn(), without the
// control or its id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// Codes repeat between control classes: CBN_SELCHANGE and LBN_SELCHANGE are both 1 in the standard
// numbering. The id is what tells the controls apart, so a wrong shortcut may still match and go
// unnoticed.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)

// --- Notifications ---
#define ORV_NOTIFY_ENTRY(kind, code, first, last, body)                   \
  {WM_NOTIFY,                                                             \
   static_cast<UINT>(code),                                               \
   static_cast<UINT>(first),                                              \
   static_cast<UINT>(last),                                               \
   kind,                                                                  \
   nullptr,                                                               \
   [](CCmdTarget* target, [[maybe_unused]] const MsgCall& c) -> LRESULT { \
     [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(target);     \
     [[maybe_unused]] NMHDR* nm = static_cast<NMHDR*>(c.extra);           \
     body                                                                 \
   }},
// Notification codes are often negative and are stored as unsigned: -2 becomes 0xFFFFFFFE, so the
// code in the call has to be converted the same way to match. TRUE only says the notification was
// handled; what the control gets back is what the handler writes to the result.
#define ON_NOTIFY(code, id, memberFxn) \
  ORV_NOTIFY_ENTRY(MsgEntryKind::Notify, code, id, id, p->memberFxn(nm, c.result); return TRUE;)
// The id comes first in the handler's arguments, before the header and the result.
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFxn)                                         \
  ORV_NOTIFY_ENTRY(MsgEntryKind::Notify, code, idFirst, idLast, p->memberFxn(c.id, nm, c.result); \
                   return TRUE;)
// The handler takes the id even though the row covers just one, so a handler written for ON_NOTIFY
// doesn't fit here.
#define ON_NOTIFY_EX(code, nID, memberFxn) \
  ORV_NOTIFY_ENTRY(MsgEntryKind::NotifyEx, code, nID, nID, return p->memberFxn(c.id, nm, c.result);)
#define ON_NOTIFY_EX_RANGE(code, idFirst, idLast, memberFxn)      \
  ORV_NOTIFY_ENTRY(MsgEntryKind::NotifyEx, code, idFirst, idLast, \
                   return p->memberFxn(c.id, nm, c.result);)
// Belongs in the control's own class, so there is no id to give: the row stores 0 and the match
// rests on the code.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                              \
  ORV_NOTIFY_ENTRY(MsgEntryKind::NotifyReflect, code, 0, 0, p->memberFxn(nm, c.result); \
                   return TRUE;)
// Takes no id, unlike ON_NOTIFY_EX; the handler's BOOL is what decides whether the parent still
// gets the notification.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
  ORV_NOTIFY_ENTRY(MsgEntryKind::NotifyReflectEx, code, 0, 0, return p->memberFxn(nm, c.result);)
// Stored under WM_COMMAND with an id of 0; its kind keeps it from being taken for a command
// handler of the control.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::ControlReflect, code, 0, 0, p->memberFxn(); return TRUE;)
// The handler returns a BOOL here, where ON_CONTROL_REFLECT takes one that returns nothing.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  ORV_CMD_ENTRY(MsgEntryKind::ControlReflectEx, code, 0, 0, return p->memberFxn();)

// Parent messages reflected to the control that caused them.
#define ORV_REFLECT_ENTRY(msg, body)                                      \
  {(msg),                                                                 \
   0,                                                                     \
   0,                                                                     \
   0,                                                                     \
   MsgEntryKind::Reflect,                                                 \
   nullptr,                                                               \
   [](CCmdTarget* target, [[maybe_unused]] const MsgCall& c) -> LRESULT { \
     [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(target);     \
     body                                                                 \
   }},
// The control itself is the target, so the handler gets no window argument, just the device
// context and the kind from code. It is named CtlColor, which lets one class also have OnCtlColor
// for its own children.
#define ON_WM_CTLCOLOR_REFLECT()                                               \
  ORV_REFLECT_ENTRY(WM_CTLCOLOR, return reinterpret_cast<LRESULT>(p->CtlColor( \
                                     MsgMapDC(reinterpret_cast<HDC>(c.wParam)), c.code));)
// The control id in wParam is dropped, as the control draws itself and the structure holds what it
// needs.
#define ON_WM_DRAWITEM_REFLECT()                                                           \
  ORV_REFLECT_ENTRY(WM_DRAWITEM, p->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam)); \
                    return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT()                                                 \
  ORV_REFLECT_ENTRY(WM_MEASUREITEM,                                                 \
                    p->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(c.lParam)); \
                    return TRUE;)
// The scroll bar argument of OnHScroll is left out because the scrolling control is the target;
// the position has the same 16-bit limit.
#define ON_WM_HSCROLL_REFLECT() \
  ORV_REFLECT_ENTRY(WM_HSCROLL, p->HScroll(LOWORD(c.wParam), HIWORD(c.wParam)); return 0;)
#define ON_WM_VSCROLL_REFLECT() \
  ORV_REFLECT_ENTRY(WM_VSCROLL, p->VScroll(LOWORD(c.wParam), HIWORD(c.wParam)); return 0;)
