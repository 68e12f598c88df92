#pragma once
// The drawing objects behind GDI handles: fonts, brushes, pens, bitmaps (a size, and for
// memory bitmaps the picture drawn into them), icons and cursors (by resource or standard
// number) and regions. Deleting an object kills its handle; stock objects are never deleted.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/String.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/draw/Region.h"

struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[32] = {};  // at most 31 bytes and the terminating NUL
};
using LPLOGFONT = LOGFONT*;
// Puts `face` into the record; a name longer than the record holds is cut between characters.
void SetLogFontFace(LOGFONT& font, std::string_view face);

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Hatch styles.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_DIAGCROSS = 5;

enum class GdiKind { Font, Brush, Pen, Bitmap, Icon, Region };

struct GdiObject {
  GdiKind kind = GdiKind::Brush;
  bool stock = false;
  LOGFONT font;
  BrushDesc brush;
  PenDesc pen;
  // Bitmaps: a resource picture by number or name, or a memory bitmap with its own picture.
  CSize size;
  UINT resourceId = 0;
  CString resourceName;
  int bitsPerPixel = 32;
  std::shared_ptr<DisplayList> picture;
  HDC selectedInto = nullptr;
  // Icons and cursors.
  bool cursor = false;
  bool standard = false;  // a system cursor or icon (IDC_ARROW ...), `resourceId` holds its number
  Region region;
};

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* FindGdiObject(HGDIOBJ h);
// The object when it is of `kind`, else null.
GdiObject* FindGdiObject(HGDIOBJ h, GdiKind kind);
template <typename H>
GdiObject* FindGdi(H h, GdiKind kind) {
  return FindGdiObject(reinterpret_cast<HGDIOBJ>(h), kind);
}

BOOL DeleteObject(HGDIOBJ h);
HGDIOBJ GetStockObject(int index);

HFONT CreateFontIndirect(const LOGFONT* lf);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF color);
// A memory bitmap of this size with an empty picture.
HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy);
// A bitmap holding `bits` when given: rows top first, each padded to 16 bits, of 1 (monochrome,
// set bits white), 24 (blue, green, red) or 32 (blue, green, red, unused) bits a pixel. Other
// depths keep no pixels.
HBITMAP CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap of the language pack by number or name; null when the pack lacks it.
HBITMAP LoadResBitmap(UINT id);
HBITMAP LoadResBitmap(const char* name);
// An icon of the language pack at the given size (0: the pack's own size); null when missing.
HICON LoadResIcon(UINT id, int cx = 0, int cy = 0);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const CRect* rect);

// The object's description into `out`: a LOGFONT for fonts, a BITMAP for bitmaps. Returns the
// bytes written, 0 for a bad handle or a short buffer.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;
};
int GetObject(HGDIOBJ h, int size, void* out);

// How many objects are alive (for leak checks in tests).
std::size_t GdiObjectCount();
// How many objects were deleted so far: what holds on to handles need look for dead ones only
// when this moved.
std::uint64_t GdiObjectsDeleted();

// A LOGFONT as the display list records it.
FontDesc DescribeFont(const LOGFONT& lf);
