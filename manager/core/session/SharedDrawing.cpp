/*
 * Builds the station's shared GDI objects in one pass and hands out icons and bitmaps by id.
 * Create fills the brush and pen arrays, the icon and bitmap maps, the two fonts and then the
 * memory surfaces, which need the bitmaps loaded before them. The lookups only read the maps, and
 * a bitmap they return stays owned by its map.
 */
#include "manager/core/session/SharedDrawing.h"

#include <cstdio>
#include <vector>

#include "platform/ui/core/NonClientMetrics.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/Theme.h"

namespace {
// The dialog font's request as the system's font mapper takes it (the presenter itself picks by
// face, size and weight).
constexpr BYTE kDefaultCharset = 1;
constexpr BYTE kStrokeOutPrecision = 3;
constexpr BYTE kStrokeClipPrecision = 2;
constexpr BYTE kAntialiasedQuality = 4;
constexpr BYTE kVariablePitchSwiss = 0x02 | 0x20;
}  // namespace

void CSharedDrawing::Create(COLORREF buttonFace) {
  if (m_created) return;
  m_created = true;
  // Indexed by BrushColor, so the two orders must match: index 3 is Red, RGB(255, 0, 0). A new
  // colour needs an entry in both, at the same place.
  const COLORREF brushColors[] = {buttonFace,
                                  GetSysColor(COLOR_WINDOW),
                                  RGB(0, 255, 0),
                                  RGB(255, 0, 0),
                                  RGB(255, 255, 0),
                                  RGB(0, 0, 0),
                                  GetSysColor(COLOR_HIGHLIGHT),
                                  RGB(0, 0, 255),
                                  RGB(0, 0, 128),
                                  RGB(192, 0, 192),
                                  RGB(255, 255, 255)};
  for (std::size_t i = 0; i < m_brushes.size(); ++i) m_brushes[i].CreateSolidBrush(brushColors[i]);
  // In the order of PenColor.
  const COLORREF penColors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)};
  for (std::size_t i = 0; i < m_pens.size(); ++i) m_pens[i].CreatePen(PS_SOLID, 1, penColors[i]);
  for (UINT id : kIconIds) m_icons[id] = LoadResIcon(id);
  // The themed look has its own picture of the level 2 bar's buttons.
  const std::vector<UINT> bitmapIds = {421, 420, 426, 424, IsXPTheme() ? 425u : 427u,
                                       264, 265, 275, 276, 277,
                                       278, 279, 268, 266, 280,
                                       270, 269, 263, 293, 593,
                                       271, 274, 291, 292, 591,
                                       592, 272, 273};
  for (UINT id : bitmapIds) {
    auto bitmap = std::make_unique<CBitmap>();
    // The entry is stored whether or not the picture loads, so GetBitmap can return a bitmap
    // without a handle.
    bitmap->LoadBitmap(id);
    m_bitmaps[id] = std::move(bitmap);
  }
  LOGFONT dialog{};
  // Negative asks for a character height of 11 units, not a cell height.
  dialog.lfHeight = -11;
  dialog.lfWeight = FW_NORMAL;
  dialog.lfCharSet = kDefaultCharset;
  dialog.lfOutPrecision = kStrokeOutPrecision;
  dialog.lfClipPrecision = kStrokeClipPrecision;
  dialog.lfQuality = kAntialiasedQuality;
  dialog.lfPitchAndFamily = kVariablePitchSwiss;
  std::snprintf(dialog.lfFaceName, sizeof(dialog.lfFaceName), "%s", "Microsoft Sans Serif");
  m_dialogFont.CreateFontIndirect(&dialog);
  NONCLIENTMETRICS metrics{};
  // The call expects the structure's size to be set beforehand.
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    // Only the weight differs from the system's status font. If the call fails, the font is never
    // created and GetBoldStatusFont returns null.
    metrics.lfStatusFont.lfWeight = FW_BOLD;
    m_boldStatusFont.CreateFontIndirect(&metrics.lfStatusFont);
  }
  // Compatible with the screen: the main window has no window of its own yet.
  const UINT selected[kMemoryDCs] = {420, 421, 0, 276, 275};
  // Surface 2 has id 0 and gets no bitmap; the handle test also leaves out pictures that did not
  // load.
  for (int i = 0; i < kMemoryDCs; ++i) {
    m_memoryDCs[static_cast<std::size_t>(i)].CreateCompatibleDC(nullptr);
    if (CBitmap* bitmap = selected[i] ? GetBitmap(selected[i]) : nullptr;
        bitmap && bitmap->GetSafeHandle()) {
      m_memoryDCs[static_cast<std::size_t>(i)].SelectObject(bitmap);
    }
  }
}

HICON CSharedDrawing::GetIcon(UINT id) const {
  // Uses find rather than [], which would add an empty entry for an unknown id.
  auto it = m_icons.find(id);
  return it == m_icons.end() ? nullptr : it->second;
}

CBitmap* CSharedDrawing::GetBitmap(UINT id) {
  auto it = m_bitmaps.find(id);
  return it == m_bitmaps.end() ? nullptr : it->second.get();
}
