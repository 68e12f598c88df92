#pragma once
// The list view in report mode: rows of cells under a header (a child header control with id
// 0), with items that carry a row pointer (lParam), selection and focus states, check boxes
// (LVS_EX_CHECKBOXES) and images. Texts may be given on demand (LPSTR_TEXTCALLBACK, answered
// through LVN_GETDISPINFO). Geometry is deterministic: the row height comes from the font
// metrics, the column widths and order from the header.
//
// Painting honours custom draw: the parent (or, reflected, the list itself) hears the prepaint
// stage, each item's prepaint (and each sub-item's when it asks), may change colours and font
// or draw a cell itself and skip the default; the cells the model draws then show exactly what
// the answers said, so tests read cell texts and colours back from the display list.
//
// Notifications: LVN_ITEMCHANGING (refusable) and LVN_ITEMCHANGED for every state change,
// LVN_INSERTITEM, LVN_DELETEITEM for every item that goes (LVN_DELETEALLITEMS first when all go,
// its answer ignored, so that row memory is always released), LVN_COLUMNCLICK, LVN_BEGINDRAG,
// LVN_KEYDOWN, LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT, NM_CLICK, NM_DBLCLK and NM_RCLICK with
// the item and sub-item; the header's notifications are passed on to the parent.

#include <cstdint>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct ListViewItem {
  std::uint64_t serial = 0;
  LPARAM lParam = 0;
  UINT state = 0;
  int image = I_IMAGENONE;
  int indent = 0;
  std::vector<CString> texts;  // by column
  std::vector<bool> callbacks;
};

struct ListViewColumn {
  int fmt = LVCFMT_LEFT;
  int image = -1;
};

class ListViewControl : public WindowExtension {
 public:
  std::vector<ListViewItem> items;
  std::vector<ListViewColumn> columns;  // texts, widths and order are the header's
  HWND header = nullptr;
  DWORD exStyle = 0;
  int topIndex = 0;
  int scrollX = 0;
  int selectionMark = -1;
  COLORREF bkColor = 0;
  COLORREF textColor = 0;
  COLORREF textBkColor = CLR_DEFAULT;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  HIMAGELIST normalImages = nullptr;
  HWND edit = nullptr;
  int editItem = -1;
  bool pressing = false;
  CPoint pressPoint;
  int pressItem = -1;
  // A plain press on a row of a several-row selection: the selection waits for the release, so
  // that a drag carries every selected row.
  bool selectOnRelease = false;
  int hotItem = -1;
  UINT hoverTime = 0;  // 0: the system's hover time
  std::uint64_t nextSerial = 1;
  CString typed;  // type-ahead
  std::int64_t typedAt = 0;
};

LRESULT ListViewControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
