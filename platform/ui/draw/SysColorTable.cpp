/*
 * Serves system colours and brushes from one process-wide array that starts out with fixed values.
 * GetSysColor reads the array that StoreSysColors and ResetSysColors write, so a change shows at
 * the next read. Brushes carry a colour index rather than a colour, so they need no rebuilding
 * when the array changes.
 */
#include "platform/ui/draw/SysColorTable.h"

#include <array>
#include <cstdint>

#include "platform/ui/draw/GdiTable.h"

namespace {

std::array<COLORREF, COLOR_COUNT> DefaultSysColors() {
  // The braces zero the array first: index 25 has no constant and is not assigned below, so it
  // stays 0 (black).
  std::array<COLORREF, COLOR_COUNT> c{};
  c[COLOR_SCROLLBAR] = RGB(200, 200, 200);
  c[COLOR_BACKGROUND] = RGB(0, 0, 0);
  c[COLOR_ACTIVECAPTION] = RGB(153, 180, 209);
  c[COLOR_INACTIVECAPTION] = RGB(191, 205, 219);
  c[COLOR_MENU] = RGB(240, 240, 240);
  c[COLOR_WINDOW] = RGB(255, 255, 255);
  c[COLOR_WINDOWFRAME] = RGB(100, 100, 100);
  c[COLOR_MENUTEXT] = RGB(0, 0, 0);
  c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
  c[COLOR_CAPTIONTEXT] = RGB(0, 0, 0);
  c[COLOR_ACTIVEBORDER] = RGB(180, 180, 180);
  c[COLOR_INACTIVEBORDER] = RGB(244, 247, 252);
  c[COLOR_APPWORKSPACE] = RGB(171, 171, 171);
  c[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
  c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
  c[COLOR_BTNFACE] = RGB(240, 240, 240);
  c[COLOR_BTNSHADOW] = RGB(160, 160, 160);
  c[COLOR_GRAYTEXT] = RGB(109, 109, 109);
  c[COLOR_BTNTEXT] = RGB(0, 0, 0);
  c[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
  c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  c[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
  c[COLOR_3DLIGHT] = RGB(227, 227, 227);
  c[COLOR_INFOTEXT] = RGB(0, 0, 0);
  c[COLOR_INFOBK] = RGB(255, 255, 225);
  c[COLOR_HOTLIGHT] = RGB(0, 102, 204);
  c[COLOR_GRADIENTACTIVECAPTION] = RGB(185, 209, 234);
  c[COLOR_GRADIENTINACTIVECAPTION] = RGB(215, 228, 242);
  c[COLOR_MENUHILIGHT] = RGB(51, 153, 255);
  c[COLOR_MENUBAR] = RGB(240, 240, 240);
  return c;
}

std::array<COLORREF, COLOR_COUNT>& SysColorValues() {
  // Built on the first call, so the order in which static objects are initialised elsewhere does
  // not matter.
  static std::array<COLORREF, COLOR_COUNT> colors = DefaultSysColors();
  return colors;
}

}  // namespace

COLORREF GetSysColor(int index) {
  return index >= 0 && index < COLOR_COUNT ? SysColorValues()[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  static std::array<HBRUSH, COLOR_COUNT> brushes{};
  if (index < 0 || index >= COLOR_COUNT) return nullptr;
  // Each brush is made on first request and its handle kept, so asking again for the same index
  // gives the same handle.
  if (!brushes[index]) {
    auto o = std::make_unique<GdiObject>();
    o->kind = GdiKind::Brush;
    o->stock = true;
    o->brush.kind = BrushDesc::Kind::System;
    o->brush.sysColorIndex = index;
    brushes[index] = reinterpret_cast<HBRUSH>(AddGdiObject(std::move(o)));
  }
  return brushes[index];
}

void StoreSysColors(int count, const int* indexes, const COLORREF* colors) {
  for (int i = 0; i < count; ++i) {
    // The mask keeps the low three bytes: 0x02FF0000 is stored as 0x00FF0000.
    if (indexes[i] >= 0 && indexes[i] < COLOR_COUNT)
      SysColorValues()[indexes[i]] = colors[i] & 0xFFFFFF;
  }
}

void ResetSysColors() { SysColorValues() = DefaultSysColors(); }

int SysColorOfClassBrush(HBRUSH brush) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Handle value 6 gives 5, COLOR_WINDOW; a null handle is 0 and gives -1, as does anything above
  // 31.
  return value >= 1 && value <= COLOR_COUNT ? static_cast<int>(value) - 1 : -1;
}
