/*
 * Gives the window layer its constants: messages, notification codes, command and part ids, system
 * commands, and the header record that WM_NOTIFY points to. The values follow the Win32 numbering
 * where a standard name exists, so code may rely on relations between them, such as ranges, fixed
 * offsets and wrapped negative codes. Notification codes are unique only within one kind of
 * control, so a handler must know the sender before it reads the code.
 */
#pragma once
// Window message numbers, notification codes and the standard command ids, with the numbers
// the station's windows were written against. The loop's own numbers (WM_TIMER, WM_APP, the
// idle messages) come from platform/loop/Messages.h.

#include "platform/base/Types.h"
#include "platform/loop/Messages.h"

// --- Lifecycle, geometry and activation ---
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
// The low word of lParam carries the hit-test code, which the non-client default reads to pick a
// sizing cursor.
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
// Stands with the other owner-draw messages, out of numeric order: 0x0039 lies above WM_SETFONT
// and WM_GETFONT.
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
// Button messages, used by command updates of dialog buttons.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
// Check states of BM_GETCHECK and BM_SETCHECK.
constexpr UINT BST_UNCHECKED = 0x0000;
constexpr UINT BST_CHECKED = 0x0001;
constexpr UINT BST_INDETERMINATE = 0x0002;
// The three left-button messages keep the order of their client forms, so adding
// kNonClientMouseOffset converts them: 0x00A1 + 0x0160 = 0x0201, which is WM_LBUTTONDOWN.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
// A mouse message's non-client form (WM_NCMOUSEMOVE ... WM_NCMBUTTONDBLCLK) is this far below it.
constexpr UINT kNonClientMouseOffset = 0x0160;

// --- Keyboard ---
constexpr UINT WM_KEYFIRST = 0x0100;
// Equal to WM_KEYFIRST, so an inclusive test from WM_KEYFIRST to WM_KEYLAST takes in key presses
// as well.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
// The four system forms sit 4 above their plain forms, in the same order: WM_KEYDOWN 0x0100
// becomes WM_SYSKEYDOWN 0x0104, and WM_CHAR 0x0102 becomes WM_SYSCHAR 0x0106.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
// An inclusive upper bound rather than a message to handle; it lies past WM_SYSDEADCHAR and below
// WM_INITDIALOG.
constexpr UINT WM_KEYLAST = 0x0109;

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
// The colour requests run without a gap from here to WM_CTLCOLORSTATIC, so 0x0132 to 0x0138 can be
// tested as one range.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

// --- Mouse ---
constexpr UINT WM_MOUSEFIRST = 0x0200;
// Equal to WM_MOUSEFIRST, so a range test over the mouse messages includes plain movement. Code
// that wants only buttons and the wheel must exclude it by name, as the menu bar's key filter
// does.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Inclusive, and the same number as WM_MOUSEWHEEL. A message numbered above it is missed by range
// tests unless this bound moves too.
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// Hover and leave lie outside WM_MOUSEFIRST to WM_MOUSELAST, so a range test does not catch them
// and they need their own cases.
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

// --- Edit commands ---
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;

// The frame layer's own numbers.
constexpr UINT WM_SIZEPARENT = 0x0361;
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_RECALCPARENT = 0x0368;
constexpr UINT WM_HELPHITTEST = 0x0366;
// Registered messages are numbered from here (RegisterWindowMessage).
constexpr UINT WM_REGISTERED_FIRST = 0xC000;

// Dialog manager messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
// Numbers from WM_USER up belong to the receiving window's class, so these two mean a default
// button id only when sent to a dialog.
constexpr UINT DM_SETDEFID = WM_USER + 1;

// --- WM_COMMAND and WM_NOTIFY ---
// The header of every WM_NOTIFY record; extended records start with it.
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  // Unsigned, though common controls use negative codes: compare it with the constants below and
  // never test it for being less than zero.
  UINT code = 0;
};
using LPNMHDR = NMHDR*;

// Button, edit, combo and list box notifications (high word of wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
// Edit codes start at 0x0100, clear of the small button, combo and list box codes.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT EN_LINK = 0x070B;
// Combo codes overlap those of buttons and list boxes: 5 is CBN_EDITCHANGE, BN_DOUBLECLICKED and
// LBN_KILLFOCUS. Only the sending control tells them apart.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
// The focus codes differ from the combo box's: 4 is LBN_SETFOCUS here but CBN_KILLFOCUS there, so
// one handler cannot serve both kinds by number.
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT CLBN_CHKCHANGE = 40;

// The station's private WM_COMMAND codes: a typed character (low word of the code's lParam is
// the character) and mouse events forwarded by headers and grids with x/y in lParam.
constexpr UINT ORVN_CHAR = 0x0102;
// The same value as WM_MOUSEMOVE, but also as EN_KILLFOCUS, so the sender has to be known here
// too.
constexpr UINT ORVN_MOUSEMOVE = 0x0200;
constexpr UINT ORVN_LBUTTONDOWN = 0x0201;
constexpr UINT ORVN_RBUTTONDOWN = 0x0204;
// Unlike its neighbours this is not the window message's number (WM_RBUTTONUP is 0x0205): it is
// ORVN_RBUTTONDOWN with bit 0x8000 set. It still fits the 16 bits that wParam's high word offers.
constexpr UINT ORVN_RBUTTONUP = 0x8204;

// Common control notifications (negative codes, carried in NMHDR::code).
constexpr UINT NM_FIRST = 0u - 0u;
// Subtracting from 0u wraps by definition: with a 32-bit UINT, 0u - 2u is 0xFFFFFFFE, the bit
// pattern of -2. Keeping the constants unsigned lets them match NMHDR::code without a cast.
constexpr UINT NM_CLICK = 0u - 2u;
constexpr UINT NM_DBLCLK = 0u - 3u;
constexpr UINT NM_RETURN = 0u - 4u;
constexpr UINT NM_RCLICK = 0u - 5u;
constexpr UINT NM_RDBLCLK = 0u - 6u;
constexpr UINT NM_SETFOCUS = 0u - 7u;
constexpr UINT NM_KILLFOCUS = 0u - 8u;
constexpr UINT NM_CUSTOMDRAW = 0u - 12u;
constexpr UINT LVN_ITEMCHANGING = 0u - 100u;
constexpr UINT LVN_ITEMCHANGED = 0u - 101u;
constexpr UINT LVN_DELETEITEM = 0u - 103u;
constexpr UINT LVN_DELETEALLITEMS = 0u - 104u;
constexpr UINT LVN_BEGINLABELEDIT = 0u - 105u;
constexpr UINT LVN_ENDLABELEDIT = 0u - 106u;
constexpr UINT LVN_COLUMNCLICK = 0u - 108u;
constexpr UINT LVN_BEGINDRAG = 0u - 109u;
constexpr UINT LVN_GETDISPINFO = 0u - 150u;
constexpr UINT LVN_KEYDOWN = 0u - 155u;
// Each control family has its own stretch of negative numbers, here the -300s for headers, so
// these codes do not collide between families as the WM_COMMAND ones do.
constexpr UINT HDN_ITEMCHANGED = 0u - 301u;
constexpr UINT HDN_ITEMCLICK = 0u - 302u;
constexpr UINT HDN_DIVIDERDBLCLICK = 0u - 305u;
constexpr UINT HDN_BEGINTRACK = 0u - 306u;
constexpr UINT HDN_ENDTRACK = 0u - 307u;
constexpr UINT HDN_ENDDRAG = 0u - 311u;
constexpr UINT TVN_SELCHANGING = 0u - 401u;
constexpr UINT TVN_SELCHANGED = 0u - 402u;
constexpr UINT TTN_NEEDTEXT = 0u - 520u;
constexpr UINT TCN_SELCHANGE = 0u - 551u;
constexpr UINT TCN_SELCHANGING = 0u - 552u;
constexpr UINT UDN_DELTAPOS = 0u - 722u;
constexpr UINT PSN_KILLACTIVE = 0u - 201u;

// --- Command ids ---
constexpr UINT IDOK = 1;
constexpr UINT IDCANCEL = 2;
constexpr UINT IDABORT = 3;
constexpr UINT IDRETRY = 4;
constexpr UINT IDIGNORE = 5;
constexpr UINT IDYES = 6;
constexpr UINT IDNO = 7;
constexpr UINT IDHELP = 9;
// Shared by labels that need no id of their own, so looking a control up by this id does not
// single one out.
constexpr UINT IDC_STATIC = 0xFFFF;

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
// Zero is kept free of commands, which lets a menu result of 0 mean that nothing was chosen.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT IDS_APP_TITLE = 0xE000;
constexpr UINT IDS_IDLE_MESSAGE = 0xE001;
constexpr UINT IDP_FAILED_TO_CREATE_DOC = 61700;

// Window ids the frames use for their parts.
constexpr UINT IDW_TOOLBAR = 0xE800;  // 59392, the left toolbar
constexpr UINT IDW_STATUS_BAR = 0xE801;
constexpr UINT IDW_PANE_FIRST = 0xE900;
// Inclusive: 0xE900 to 0xE9FF leaves room for 256 pane ids.
constexpr UINT IDW_PANE_LAST = 0xE9FF;

// System commands (WM_SYSCOMMAND wParam, low four bits masked off).
constexpr UINT SC_SIZE = 0xF000;
// Commands step by at least 0x10 because the low four bits are not part of them: a wParam of
// 0xF012 masked with 0xFFF0 is still SC_MOVE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_CLOSE = 0xF060;
// lParam holds the character typed with Alt, or 0 when the bar is entered without a letter.
constexpr UINT SC_KEYMENU = 0xF100;
constexpr UINT SC_RESTORE = 0xF120;
