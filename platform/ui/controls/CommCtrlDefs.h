/*
 * Gives a window and its common controls the vocabulary they talk in. The owner fills a record,
 * sets mask bits for the fields that count and sends a message with a pointer to it; the control
 * reads the record or writes its answer into it. In the other direction the control sends a
 * notification whose record starts with an NMHDR, and the parent picks the full type by the code
 * found there. Message numbers mean something only together with the class of the receiving
 * window, since several controls use the same ones. Apart from a few constexpr helpers that pack
 * and unpack bits, nothing here runs.
 */
#pragma once
// Message numbers, styles, notification codes and records of the common controls: list view,
// header, tree, tab, up-down (spin), date-time picker, progress bar, IP address, hot key,
// tooltips, status bar and toolbar, with the numbers the station's windows were written
// against. There is one form of each record, carrying UTF-8 text.

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ScrollBarState.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"

// Declared but given no body here, so a handle can be stored, compared and passed on but not
// looked into, and the compiler rejects mixing it with other pointer types.
struct TreeItemTag;
using HTREEITEM = TreeItemTag*;

// A text the control asks its parent for when it needs it (LVN_GETDISPINFO, TTN_NEEDTEXT).
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));
// Both special values are negative, so they cannot collide with a real image index, which counts
// from 0. Test for them before using iImage as an index.
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_IMAGENONE = -2;
// Moves a state image index into bits 12 to 15 of an item's state: 1 gives 0x1000, 2 gives 0x2000.
// The index must be at most 15; 16 would give 0x10000, which lies outside LVIS_STATEIMAGEMASK and
// in a tree is the TVIS_ITALIC bit.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

// The model's own messages to controls.
constexpr UINT WM_ORV_ENDLABELEDIT = 0x7F10;  // to a list or tree from its label edit: 1 accept

// --- List view ---
constexpr UINT LVM_GETBKCOLOR = 0x1000;
// The list view's numbers lie from 0x1000 up and have gaps, so a new message needs its own
// explicit value, not the previous one plus one. The date-time picker uses 0x1001 to 0x1005 too,
// so a number sent to the wrong kind of window is taken for another request.
constexpr UINT LVM_SETBKCOLOR = 0x1001;
constexpr UINT LVM_GETIMAGELIST = 0x1002;
constexpr UINT LVM_SETIMAGELIST = 0x1003;
constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_GETITEM = 0x1005;
constexpr UINT LVM_SETITEM = 0x1006;
constexpr UINT LVM_INSERTITEM = 0x1007;
constexpr UINT LVM_DELETEITEM = 0x1008;
constexpr UINT LVM_DELETEALLITEMS = 0x1009;
constexpr UINT LVM_GETNEXTITEM = 0x100C;
constexpr UINT LVM_FINDITEM = 0x100D;
constexpr UINT LVM_GETITEMRECT = 0x100E;
constexpr UINT LVM_GETSTRINGWIDTH = 0x1011;
constexpr UINT LVM_HITTEST = 0x1012;
constexpr UINT LVM_ENSUREVISIBLE = 0x1013;
constexpr UINT LVM_SCROLL = 0x1014;
constexpr UINT LVM_REDRAWITEMS = 0x1015;
constexpr UINT LVM_EDITLABEL = 0x1017;
constexpr UINT LVM_GETEDITCONTROL = 0x1018;
constexpr UINT LVM_GETCOLUMN = 0x1019;
constexpr UINT LVM_SETCOLUMN = 0x101A;
constexpr UINT LVM_INSERTCOLUMN = 0x101B;
constexpr UINT LVM_DELETECOLUMN = 0x101C;
constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;
constexpr UINT LVM_SETCOLUMNWIDTH = 0x101E;
constexpr UINT LVM_GETHEADER = 0x101F;
constexpr UINT LVM_CREATEDRAGIMAGE = 0x1021;
constexpr UINT LVM_GETTEXTCOLOR = 0x1023;
constexpr UINT LVM_SETTEXTCOLOR = 0x1024;
constexpr UINT LVM_GETTEXTBKCOLOR = 0x1025;
constexpr UINT LVM_SETTEXTBKCOLOR = 0x1026;
constexpr UINT LVM_GETTOPINDEX = 0x1027;
constexpr UINT LVM_GETCOUNTPERPAGE = 0x1028;
constexpr UINT LVM_UPDATE = 0x102A;
constexpr UINT LVM_SETITEMSTATE = 0x102B;
constexpr UINT LVM_GETITEMSTATE = 0x102C;
constexpr UINT LVM_GETITEMTEXT = 0x102D;
constexpr UINT LVM_SETITEMTEXT = 0x102E;
constexpr UINT LVM_SETITEMCOUNT = 0x102F;
constexpr UINT LVM_SORTITEMS = 0x1030;
constexpr UINT LVM_GETSELECTEDCOUNT = 0x1032;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
constexpr UINT LVM_GETSUBITEMRECT = 0x1038;
constexpr UINT LVM_SUBITEMHITTEST = 0x1039;
constexpr UINT LVM_SETCOLUMNORDERARRAY = 0x103A;
constexpr UINT LVM_GETCOLUMNORDERARRAY = 0x103B;
constexpr UINT LVM_APPROXIMATEVIEWRECT = 0x1040;
constexpr UINT LVM_GETSELECTIONMARK = 0x1042;
constexpr UINT LVM_SETSELECTIONMARK = 0x1043;
constexpr UINT LVM_SETHOVERTIME = 0x1047;
constexpr UINT LVM_GETHOVERTIME = 0x1048;

// These bits form a set of their own, carried by LVM_SETEXTENDEDLISTVIEWSTYLE and its getter. They
// are not window style bits and must not be mixed into the style given at creation.
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_LABELTIP = 0x00004000;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;

// LVIF bits go into LVITEM::mask and name fields; LVIS bits go into state and stateMask and name
// conditions of the item. The values overlap (LVIF_IMAGE and LVIS_SELECTED are both 0x0002), so
// the compiler does not notice a mix-up.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
// The state word also holds two small numbers, not flags: the overlay image in bits 8 to 11 and
// the state image in bits 12 to 15. A state of 0x2002 is a selected item with state image 2. Mask
// and shift by 12 to read the latter.
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

// One record serves both setting and getting. Fields whose bit is missing in mask are not part of
// the request, so a forgotten bit loses a value without an error. For state, stateMask further
// limits which bits are meant: stateMask LVIS_SELECTED with state 0 deselects and leaves the focus
// bit alone.
struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  // When setting, the text to use; when getting, the caller's buffer, with its size in cchTextMax.
  // It can also be LPSTR_TEXTCALLBACK, an address that must be compared and never read through.
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};
using LPLVITEM = LVITEM*;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
// The alignment is a two-bit number, not a set of flags. Left is 0, so it can be found only by
// comparing: (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT. The values of left, right, center and
// image equal those of the HDF constants.
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVCFMT_IMAGE = 0x0800;

// As with LVITEM, mask names the valid fields. iSubItem tells which text of the items the column
// shows, while iOrder is its place on the screen, so the two can differ once columns are moved.
struct LVCOLUMN {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};
using LPLVCOLUMN = LVCOLUMN*;

// Zero, so it adds no condition to a search and cannot be tested for with a bitwise and.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
// Negative on purpose: they travel in the place of a column width in pixels, which is never below
// 0, so the two cases stay apart.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Result bits of a hit test. LVHT_ONITEM joins the icon, label and state icon bits into 0x000E, so
// one test with it covers the parts of an item.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Has the same value as LVHT_ONITEMSTATEICON, so the bit 0x0008 alone does not tell a point above
// the items from a point on a state icon.
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

// The caller sets pt and the control answers in the other fields. iItem starts at -1, which means
// no item, because 0 is the first item.
struct LVHITTESTINFO {
  CPoint pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// The flags choose the search key: LVFI_PARAM compares lParam, LVFI_STRING compares psz.
// LVFI_PARTIAL accepts a text that merely begins with psz, and LVFI_WRAP goes on from the start
// after the end is reached.
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;
struct LVFINDINFO {
  UINT flags = 0;
  const char* psz = nullptr;
  LPARAM lParam = 0;
};

// The comparator of LVM_SORTITEMS: below 0 when the first goes first.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// hdr must stay the first member here and in the other notification records. WM_NOTIFY hands the
// parent a pointer to the NMHDR, which the parent casts to the full record after looking at the
// code; a field placed before hdr would shift everything it reads.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  CPoint ptAction;
  LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// Repeats the fields of NMLISTVIEW in the same order and adds uKeyFlags at the end. Keep the
// shared part alike when changing either record.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  CPoint ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// Travels both ways: item.mask says what the control wants, and the parent writes the answers into
// the same item before it returns.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;

// The colors start as CLR_DEFAULT, not as 0, because 0 is black and thus a real color. A handler
// that changes neither leaves them at this marker.
struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = CLR_DEFAULT;
  COLORREF clrTextBk = CLR_DEFAULT;
  int iSubItem = 0;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

// Notification codes count down from zero. The subtraction is unsigned and wraps by the rules of
// the language: with a 32-bit UINT, 0u - 102u is 4294967194 (0xFFFFFF9A), the same bits as -102.
// Each control has its own stretch of numbers, so a parent with several controls can tell their
// codes apart.
constexpr UINT LVN_INSERTITEM = 0u - 102u;
constexpr UINT LVN_HOTTRACK = 0u - 121u;

// --- Header ---
constexpr UINT HDM_GETITEMCOUNT = 0x1200;
constexpr UINT HDM_INSERTITEM = 0x1201;
constexpr UINT HDM_DELETEITEM = 0x1202;
constexpr UINT HDM_GETITEM = 0x1203;
constexpr UINT HDM_SETITEM = 0x1204;
constexpr UINT HDM_LAYOUT = 0x1205;
constexpr UINT HDM_HITTEST = 0x1206;
constexpr UINT HDM_GETITEMRECT = 0x1207;
constexpr UINT HDM_SETIMAGELIST = 0x1208;
constexpr UINT HDM_GETIMAGELIST = 0x1209;
// A header item has an index, fixed by insertion and deletion, and an order, its place from the
// left. Dragging changes the order only, so a position on the screen has to be converted before it
// is used as an index.
constexpr UINT HDM_ORDERTOINDEX = 0x120F;
constexpr UINT HDM_GETORDERARRAY = 0x1211;
constexpr UINT HDM_SETORDERARRAY = 0x1212;

constexpr UINT HDI_WIDTH = 0x0001;
// The same bit as HDI_WIDTH, since both stand for the single field cxy.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_ORDER = 0x0080;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// fmt mixes the two-bit alignment with independent flags. 0x4402, for example, is HDF_STRING,
// HDF_SORTUP and HDF_CENTER. To change the alignment, clear these two bits first; or-ing
// HDF_CENTER onto HDF_RIGHT gives 3, which is neither.
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_SORTDOWN = 0x0200;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};
using LPHDITEM = HDITEM*;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
struct HDHITTESTINFO {
  CPoint pt;
  UINT flags = 0;
  int iItem = -1;
};
// Holds two pointers to the caller's own structures and owns neither. The control answers through
// them, so both must point to live objects for the length of the HDM_LAYOUT call.
struct HDLAYOUT {
  CRect* prc = nullptr;
  WINDOWPOS* pwpos = nullptr;
};

struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  // Null unless the sender attaches an item, so a handler has to check it before reading, and then
  // check the item's mask.
  HDITEM* pitem = nullptr;
};
using LPNMHEADER = NMHEADER*;
using HD_NOTIFY = NMHEADER;

constexpr UINT HDN_ITEMCHANGING = 0u - 300u;
constexpr UINT HDN_ITEMDBLCLICK = 0u - 303u;
constexpr UINT HDN_TRACK = 0u - 308u;
constexpr UINT HDN_BEGINDRAG = 0u - 310u;
// The distance from a divider at which the mouse grabs it.
constexpr int kHeaderDividerGrip = 4;

// --- Tree ---
constexpr UINT TVM_INSERTITEM = 0x1100;
constexpr UINT TVM_DELETEITEM = 0x1101;
constexpr UINT TVM_EXPAND = 0x1102;
constexpr UINT TVM_GETITEMRECT = 0x1104;
constexpr UINT TVM_GETCOUNT = 0x1105;
constexpr UINT TVM_GETINDENT = 0x1106;
constexpr UINT TVM_SETINDENT = 0x1107;
constexpr UINT TVM_GETIMAGELIST = 0x1108;
constexpr UINT TVM_SETIMAGELIST = 0x1109;
constexpr UINT TVM_GETNEXTITEM = 0x110A;
constexpr UINT TVM_SELECTITEM = 0x110B;
constexpr UINT TVM_GETITEM = 0x110C;
constexpr UINT TVM_SETITEM = 0x110D;
constexpr UINT TVM_EDITLABEL = 0x110E;
constexpr UINT TVM_GETEDITCONTROL = 0x110F;
constexpr UINT TVM_GETVISIBLECOUNT = 0x1110;
constexpr UINT TVM_HITTEST = 0x1111;
constexpr UINT TVM_SORTCHILDREN = 0x1113;
constexpr UINT TVM_ENSUREVISIBLE = 0x1114;
constexpr UINT TVM_SETITEMHEIGHT = 0x111B;
constexpr UINT TVM_GETITEMHEIGHT = 0x111C;
constexpr UINT TVM_SETBKCOLOR = 0x111D;
constexpr UINT TVM_SETTEXTCOLOR = 0x111E;
constexpr UINT TVM_GETITEMSTATE = 0x1127;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// Takes the same bits as in the list view, so INDEXTOSTATEIMAGEMASK serves both controls.
// TVIS_ITALIC is the next bit above this mask.
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
// This platform's own state bit, above the standard ones: the label in italic, as an owner's
// font would draw it.
constexpr UINT TVIS_ITALIC = 0x10000;

// Marker addresses near the top of the address space, where no item lives; compare them, never
// follow them. TVI_ROOT stands for a parent, the other three for a place among siblings. They are
// inline const and not constexpr because a reinterpret_cast is not allowed in a constant
// expression.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFD));

// Unlike a list item, a tree item is addressed by its handle in hItem, not by an index. mask and
// stateMask work as in LVITEM, and the item has a second image for when it is selected.
struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};
using LPTVITEM = TVITEM*;

// hParent takes an item or TVI_ROOT. hInsertAfter takes a sibling under that parent, or TVI_FIRST,
// TVI_LAST or TVI_SORT.
struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Equals TVE_COLLAPSE | TVE_EXPAND, so a bit test for TVE_EXPAND is also true for a toggle.
// Compare the action as a whole number.
constexpr UINT TVE_TOGGLE = 0x0003;
// Relations for TVM_GETNEXTITEM. TVM_SELECTITEM takes some of the same values to say what to set:
// TVGN_CARET for the selected item, TVGN_DROPHILITE for the drop target.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// 0x0046: icon, label and state icon. The indent, the expand button and the space to the right of
// the label are left out, so a click on the button does not count as a click on the item.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;
struct TVHITTESTINFO {
  CPoint pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};

constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
// Has room for two items because a selection change concerns the one left and the one entered.
// action holds a TVC value that says whether the mouse or the keyboard caused it.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  CPoint ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
using NM_TREEVIEW = NMTREEVIEW;
struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

constexpr UINT TVN_GETDISPINFO = 0u - 403u;
// Sent before the branch opens or closes, when the parent can still add children or refuse;
// TVN_ITEMEXPANDED follows when it is done.
constexpr UINT TVN_ITEMEXPANDING = 0u - 405u;
constexpr UINT TVN_ITEMEXPANDED = 0u - 406u;
constexpr UINT TVN_BEGINDRAG = 0u - 407u;
constexpr UINT TVN_DELETEITEM = 0u - 409u;
constexpr UINT TVN_BEGINLABELEDIT = 0u - 410u;
constexpr UINT TVN_ENDLABELEDIT = 0u - 411u;
constexpr UINT TVN_KEYDOWN = 0u - 412u;

// --- Tab ---
constexpr UINT TCM_GETIMAGELIST = 0x1302;
constexpr UINT TCM_SETIMAGELIST = 0x1303;
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_GETITEM = 0x1305;
constexpr UINT TCM_SETITEM = 0x1306;
constexpr UINT TCM_INSERTITEM = 0x1307;
constexpr UINT TCM_DELETEITEM = 0x1308;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
constexpr UINT TCM_HITTEST = 0x130D;
constexpr UINT TCM_ADJUSTRECT = 0x1328;
constexpr UINT TCM_SETITEMSIZE = 0x1329;
constexpr UINT TCM_GETROWCOUNT = 0x132C;
constexpr UINT TCM_GETCURFOCUS = 0x132F;
constexpr UINT TCM_SETCURFOCUS = 0x1330;
constexpr UINT TCM_HIGHLIGHTITEM = 0x1333;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
// 0x0008 here, whereas LVIF_PARAM and TVIF_PARAM are 0x0004. The mask bits of one control must not
// be used with the record of another.
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;
constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;
struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  // Starts at -1, no image, while iImage in the list and tree records starts at 0, the first
  // image.
  int iImage = -1;
  LPARAM lParam = 0;
};
using LPTCITEM = TCITEM*;
constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;
// Carries no item index, unlike the list's record: the index comes back as the result of
// TCM_HITTEST.
struct TCHITTESTINFO {
  CPoint pt;
  UINT flags = 0;
};

// --- Up-down (spin) ---
constexpr UINT UDM_SETRANGE = WM_USER + 101;
// Numbers based on WM_USER are private to a window class. WM_USER + 101 is UDM_SETRANGE here,
// IPM_SETADDRESS for an IP address field and PSM_SETCURSEL for a property sheet.
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETACCEL = WM_USER + 107;
constexpr UINT UDM_GETACCEL = WM_USER + 108;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
// One step of the acceleration table: once the button has been held for nSec seconds, the value
// moves by nInc. Entries {0, 1} and {2, 5} step by 1 at first and by 5 after two seconds.
struct UDACCEL {
  UINT nSec = 0;
  UINT nInc = 1;
};
// iPos is the position before the change and iDelta the proposed step, so 10 and -1 announce a
// move to 9.
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};
using LPNMUPDOWN = NMUPDOWN*;
using NM_UPDOWN = NMUPDOWN;

// Scroll codes of WM_HSCROLL and WM_VSCROLL come with the scroll bars.

// --- Date-time picker ---
struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  // Counts from Sunday as 0, while wMonth and wDay count from 1.
  WORD wDayOfWeek = 0;
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
  // Compares all eight fields, wDayOfWeek and wMilliseconds included. Two values for the same day
  // are unequal if one of them has its day of the week left at 0 or still carries a time.
  friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};
constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
constexpr UINT DTM_GETRANGE = 0x1003;
constexpr UINT DTM_SETRANGE = 0x1004;
constexpr UINT DTM_SETFORMAT = 0x1005;
constexpr LRESULT GDT_ERROR = -1;
constexpr LRESULT GDT_VALID = 0;
constexpr LRESULT GDT_NONE = 1;
// Bits that tell which ends of a range are set; an end whose bit is missing is no limit.
constexpr UINT GDTR_MIN = 0x0001;
constexpr UINT GDTR_MAX = 0x0002;
constexpr UINT DTN_DATETIMECHANGE = 0u - 759u;
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags = 0;  // GDT_VALID or GDT_NONE
  // Holds a date only when dwFlags is GDT_VALID; with GDT_NONE the user has chosen no date.
  SYSTEMTIME st;
};

// --- Progress bar ---
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
constexpr UINT PBM_SETBKCOLOR = 0x2001;
struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};

// --- IP address ---
constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101;
constexpr UINT IPM_GETADDRESS = WM_USER + 102;
constexpr UINT IPM_SETFOCUS = WM_USER + 104;
constexpr UINT IPM_ISBLANK = WM_USER + 105;
// Puts the first part in the highest byte: 1, 2, 3, 4 gives 0x01020304. Each part must be 0 to
// 255, since nothing is masked: a second part of 256 would run into the first. The parameters are
// unsigned so that a first part of 128 or more can be shifted into the top bit without signed
// overflow.
constexpr DWORD MAKEIPADDRESS(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return (b1 << 24) | (b2 << 16) | (b3 << 8) | b4;
}
// The four readers undo MAKEIPADDRESS by shifting their byte down and masking it: from 0x01020304
// this one returns 1 and FOURTH_IPADDRESS returns 4.
constexpr BYTE FIRST_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 24) & 0xFF); }
constexpr BYTE SECOND_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 16) & 0xFF); }
constexpr BYTE THIRD_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 8) & 0xFF); }
constexpr BYTE FOURTH_IPADDRESS(DWORD x) { return static_cast<BYTE>(x & 0xFF); }

// --- Hot key ---
constexpr UINT HKM_SETHOTKEY = WM_USER + 1;
constexpr UINT HKM_GETHOTKEY = WM_USER + 2;
constexpr UINT HKM_SETRULES = WM_USER + 3;

// --- Tooltips ---
constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOL = WM_USER + 4;
constexpr UINT TTM_DELTOOL = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
constexpr UINT TTM_SETTOOLINFO = WM_USER + 9;
constexpr UINT TTM_GETTEXT = WM_USER + 11;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_UPDATE = WM_USER + 29;
// Changes the meaning of TOOLINFO::uId: with this flag it is a window handle and the tool is that
// whole window, without it uId is a plain number and rect bounds the tool.
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;
constexpr UINT TTDT_AUTOMATIC = 0;
constexpr UINT TTDT_RESHOW = 1;
constexpr UINT TTDT_AUTOPOP = 2;
constexpr UINT TTDT_INITIAL = 3;
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
struct TOOLINFO {
  // Filled in by itself. sizeof may name the type inside its own body because default member
  // initializers are compiled as if the struct were already complete.
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  CRect rect;
  void* hinst = nullptr;
  char* lpszText = nullptr;
  LPARAM lParam = 0;
};
using LPTOOLINFO = TOOLINFO*;
// The tip text the parent gives: into szText (cut to 79 characters and a NUL) or through
// lpszText.
struct NMTTDISPINFO {
  NMHDR hdr;
  // A pointer set here is read after the handler has returned, so it must not point to a local
  // buffer. Short texts can go into szText, which is part of the record.
  char* lpszText = nullptr;
  char szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXT = NMTTDISPINFO;
// A second name for the same code, so a switch cannot have a case for both.
constexpr UINT TTN_GETDISPINFO = TTN_NEEDTEXT;
constexpr UINT TTN_SHOW = 0u - 521u;
constexpr UINT TTN_POP = 0u - 522u;
// The tooltip's initial delay (ms).
constexpr UINT kToolTipInitialDelay = 250;

// --- Status bar control ---
constexpr UINT SB_SETTEXT = WM_USER + 1;
constexpr UINT SB_GETTEXT = WM_USER + 2;
constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_SETICON = WM_USER + 15;
constexpr UINT SB_GETICON = WM_USER + 20;
// These bits lie above the low byte so that they can share one parameter with the part number:
// part 2 without borders is 0x0102.
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_OWNERDRAW = 0x1000;

// --- Toolbar control ---
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_SETSTATE = WM_USER + 17;
constexpr UINT TB_GETSTATE = WM_USER + 18;
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// Buttons are addressed in two ways: the state messages take the command id, while TB_GETBUTTON,
// TB_DELETEBUTTON and TB_GETITEMRECT take the position. This message turns an id into a position.
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;
constexpr UINT TB_GETBUTTONINFO = WM_USER + 65;
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
// Being enabled is a bit that must be present, so a state of 0 is a disabled button. Code that
// writes a whole state, such as TBSTATE_CHECKED, has to add this bit to keep the button usable.
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr BYTE BTNS_SHOWTEXT = 0x40;
constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;
// From here on the styles belong to the whole toolbar. They start at 0x0100 and so do not fit into
// the BYTE fsStyle of a button.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x00000008;
struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  // Enabled by default, so a button filled in without a thought for its state can be pressed.
  BYTE fsState = TBSTATE_ENABLED;
  BYTE fsStyle = TBSTYLE_BUTTON;
  DWORD_PTR dwData = 0;
  std::intptr_t iString = 0;  // the button's text (a char pointer), or 0
};
constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;
// The top bit, apart from the field bits: it names no field but makes the message's button number
// a position instead of a command id.
constexpr DWORD TBIF_BYINDEX = 0x80000000;
struct TBBUTTONINFO {
  UINT cbSize = sizeof(TBBUTTONINFO);
  DWORD dwMask = 0;
  int idCommand = 0;
  int iImage = 0;
  // Starts at 0, unlike in TBBUTTON. With TBIF_STATE in dwMask and this field left alone, the
  // button loses TBSTATE_ENABLED.
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  WORD cx = 0;
  DWORD_PTR lParam = 0;
  char* pszText = nullptr;
  int cchText = 0;
};
struct NMTOOLBAR {
  NMHDR hdr;
  int iItem = 0;
  TBBUTTON tbButton;
  int cchText = 0;
  char* pszText = nullptr;
  CRect rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;
struct NMTBCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  // The colors start at 0, which is black, and not at CLR_DEFAULT as in the list view's record.
  COLORREF clrText = 0;
  COLORREF clrBtnFace = 0;
  CRect rcText;
  int nStringBkMode = 0;
};
constexpr UINT TBN_DROPDOWN = 0u - 710u;
constexpr LRESULT TBDDRET_DEFAULT = 0;

// --- Property sheets ---
// A page as the sheet's messages carry it (the page object).
struct PropSheetPageTag;
using HPROPSHEETPAGE = PropSheetPageTag*;
constexpr UINT PSM_SETCURSEL = WM_USER + 101;  // wParam index, lParam page (either may be 0)
constexpr UINT PSM_REMOVEPAGE = WM_USER + 102;
constexpr UINT PSM_ADDPAGE = WM_USER + 103;
constexpr UINT PSM_CHANGED = WM_USER + 104;  // wParam: the page window
constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_APPLY = WM_USER + 110;
constexpr UINT PSM_SETTITLE = WM_USER + 111;
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_SETCURSELID = WM_USER + 114;  // lParam: the page's template id
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
constexpr UINT PSM_ISDIALOGMESSAGE = WM_USER + 117;  // lParam: MSG*
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
constexpr UINT PSN_SETACTIVE = 0u - 200u;
constexpr UINT PSN_APPLY = 0u - 202u;
constexpr UINT PSN_RESET = 0u - 203u;
constexpr UINT PSN_HELP = 0u - 205u;
constexpr UINT PSN_QUERYCANCEL = 0u - 209u;
// A page's answer to PSN_APPLY. 0 accepts; the other two stop the sheet from applying and closing.
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;
// PSH bits belong to PROPSHEETHEADER and PSP bits to PROPSHEETPAGE. Both fields are called dwFlags
// but the values differ: help is 0x0200 for the sheet and 0x0020 for a page.
constexpr DWORD PSH_PROPTITLE = 0x0001;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;
constexpr DWORD PSH_MODELESS = 0x0400;
constexpr DWORD PSP_USEHICON = 0x0002;
constexpr DWORD PSP_USETITLE = 0x0008;
constexpr DWORD PSP_HASHELP = 0x0020;
// The sheet's own controls.
constexpr UINT IDC_SHEET_TAB = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam = 0;
};
struct PROPSHEETPAGE {
  DWORD dwFlags = 0;
  // A numeric id in spite of the prefix, not a string.
  UINT pszTemplate = 0;  // the page's dialog template
  HICON hIcon = nullptr;
  const char* pszTitle = nullptr;
  LPARAM lParam = 0;
};
struct PROPSHEETHEADER {
  DWORD dwFlags = 0;
  HWND hwndParent = nullptr;
  const char* pszCaption = nullptr;
  // Counts pages from 0. The record itself holds no list of pages.
  UINT nStartPage = 0;
};
