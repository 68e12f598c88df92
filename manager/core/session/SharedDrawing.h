#pragma once
// CSharedDrawing: the brushes, pens, fonts, icons, bitmaps and memory drawing surfaces every
// window of the station borrows. The central object makes them once, when the main window is
// built, and they live as long as the program; no window frees one.

#include <array>
#include <map>
#include <memory>

#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

class COrderUpdateItem;

class CSharedDrawing {
 public:
  // The upper half a vertical gradient of the two 16-bit colours, the rest solid.
  static void DrawGradient(CDC* dc, const CRect& rect, COLORREF solid, WORD red1, WORD green1,
                           WORD blue1, WORD red2, WORD green2, WORD blue2);
  static COLORREF DarkenColor(COLORREF color, int amount);
  // How many of the three colour channels are 0 or below: a colour with three cannot darken.
  static int CountEmptyChannels(int red, int green, int blue) {
    return (red <= 0) + (green <= 0) + (blue <= 0);
  }
  // The text colour of an order row: kinds 7 and 11 draw on a light background, 100 is the
  // locate monitor's, the others draw on a dark one.
  static COLORREF GetOrderStatusColor(const COrderUpdateItem* order, int cellKind);

  enum class BrushColor {
    ButtonFace,
    Window,
    Green,
    Red,
    Yellow,
    Black,
    Highlight,
    Blue,
    Navy,
    Purple,
    White,
    Count
  };
  enum class PenColor { Black, White, Red, Count };
  // The memory surfaces: two hold the level 2 cell images, one is free for the caller's own
  // bitmap, two hold the watch-list cell images.
  static constexpr int kMemoryDCs = 5;
  static constexpr UINT kIconIds[] = {302, 303, 350, 580, 581, 582, 305, 306, 609, 611,
                                      610, 612, 613, 614, 691, 692, 689, 694, 693, 690};

  // Makes everything, in order: brushes, pens, icons, bitmaps, the fonts, the surfaces. A
  // picture the pack lacks stays null and the rest goes on. A second call does nothing.
  // `buttonFace` is the button colour read when the central object was made.
  void Create(COLORREF buttonFace);
  bool IsCreated() const { return m_created; }

  CBrush* GetBrush(BrushColor which) { return &m_brushes[static_cast<std::size_t>(which)]; }
  CPen* GetPen(PenColor which) { return &m_pens[static_cast<std::size_t>(which)]; }
  // One of kIconIds, or null.
  HICON GetIcon(UINT id) const;
  // One of the bitmaps the windows share, or null when it is not one.
  CBitmap* GetBitmap(UINT id);
  CFont* GetDialogFont() { return &m_dialogFont; }
  // Null when the system's status font could not be read.
  CFont* GetBoldStatusFont() {
    return m_boldStatusFont.GetSafeHandle() ? &m_boldStatusFont : nullptr;
  }
  CDC* GetMemoryDC(int index) { return &m_memoryDCs[static_cast<std::size_t>(index)]; }

 private:
  bool m_created = false;
  std::array<CBrush, static_cast<std::size_t>(BrushColor::Count)> m_brushes;
  std::array<CPen, static_cast<std::size_t>(PenColor::Count)> m_pens;
  std::map<UINT, HICON> m_icons;
  std::map<UINT, std::unique_ptr<CBitmap>> m_bitmaps;
  CFont m_dialogFont;
  CFont m_boldStatusFont;
  std::array<CDC, kMemoryDCs> m_memoryDCs;
};
