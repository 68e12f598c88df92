#pragma once
// What a language pack holds besides texts: dialog templates, menus, toolbars, document template
// strings and the descriptions of icons, bitmaps and cursors. Plain data; the window model turns
// them into windows and menus.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// One control of a dialog template, in tab order.
struct DialogControlTemplate {
  int id = -1;  // -1: a label nobody addresses; such ids may repeat
  CString className;
  CRect rect;  // in the template's units
  DWORD style = 0;
  DWORD exStyle = 0;
  CString text;
};

struct DialogTemplate {
  UINT id = 0;
  CString caption;
  CSize size;                // in the template's units
  bool dialogUnits = false;  // sizes in dialog units (converted by the window model) or pixels
  int fontPoints = 8;
  CString fontFace = "MS Shell Dlg";
  DWORD style = 0;
  DWORD exStyle = 0;
  std::vector<DialogControlTemplate> controls;
};

struct MenuItemTemplate {
  UINT id = 0;  // 0 for separators and submenus
  CString text;
  bool separator = false;
  bool checked = false;
  bool grayed = false;
  std::vector<MenuItemTemplate> children;  // a submenu when not empty or when `popup` is set
  bool popup = false;
};

struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItemTemplate> items;
};

struct ToolBarTemplate {
  UINT id = 0;
  CSize buttonSize{16, 15};
  UINT bitmapId = 0;          // image strip; 0 = the bar's own number
  std::vector<UINT> buttons;  // command ids, 0 = separator
};

enum class ImageKind { Icon, Bitmap, Cursor };

// Pictures are described, not decoded: the model draws them by number and size, and the presenter
// loads the file when it has one.
struct ImageResource {
  UINT id = 0;
  CString name;  // resources named by text ("COMBOTREECHECKS") have id 0
  ImageKind kind = ImageKind::Icon;
  CSize size;
  CString file;  // relative to the pack's folder; may be empty
  CPoint hotSpot;
};

// The "\n"-separated parts of a document template's string.
struct DocTemplateStrings {
  UINT id = 0;
  CString full;
};
