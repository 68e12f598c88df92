/*
 * Holds the drawing objects in one table and gives out handles to them. A creation function fills
 * a GdiObject and AddGdiObject moves it into the table; later calls look it up by handle and check
 * its kind before they read the fields of that kind. DeleteObject takes objects out and counts
 * them, and GdiObjects.cpp uses that count to decide when to sweep its temporary wrappers. Stock
 * objects are made on first request and then stay.
 */
#include "platform/ui/draw/GdiTable.h"

#include <cstring>
#include <map>

#include "platform/base/ObjectTable.h"
#include "platform/base/Utf.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/draw/SysMetricTable.h"

namespace {

// Only ever grows. Readers compare it with an earlier value, so it must not be reset.
std::uint64_t g_deleted = 0;

ObjectTable<GdiObject>& Table() {
  // Never freed, so wrappers with static lifetime can still delete their objects while the program
  // shuts down.
  static ObjectTable<GdiObject>* table = new ObjectTable<GdiObject>;
  return *table;
}

// Returns null for an index not listed here.
HGDIOBJ MakeStock(int index) {
  auto o = std::make_unique<GdiObject>();
  // The mark DeleteObject looks for; without it, one caller could delete an object that others
  // share.
  o->stock = true;
  auto brush = [&](COLORREF c) {
    o->kind = GdiKind::Brush;
    o->brush.color = c;
  };
  switch (index) {
    case WHITE_BRUSH:
      brush(RGB(255, 255, 255));
      break;
    case LTGRAY_BRUSH:
      brush(RGB(192, 192, 192));
      break;
    case GRAY_BRUSH:
      brush(RGB(128, 128, 128));
      break;
    case DKGRAY_BRUSH:
      brush(RGB(64, 64, 64));
      break;
    case BLACK_BRUSH:
      brush(RGB(0, 0, 0));
      break;
    case NULL_BRUSH:
      brush(0);
      // Set after the lambda, which fills in only the object kind and the colour.
      o->brush.kind = BrushDesc::Kind::Null;
      break;
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      o->kind = GdiKind::Pen;
      o->pen.color = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
      o->pen.style = index == NULL_PEN ? PS_NULL : PS_SOLID;
      break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      o->kind = GdiKind::Font;
      // A positive height is a cell height and a negative one an em. With the fixed metrics, 16
      // gives an em of 14 and -11 an em of 11.
      o->font.lfHeight = index == SYSTEM_FONT ? 16 : -11;
      o->font.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
      SetLogFontFace(o->font, index == SYSTEM_FONT ? "System" : "MS Shell Dlg");
      break;
    default:
      return nullptr;
  }
  return ToHandle<HGDIOBJ>(Table().Add(std::move(o)));
}

}  // namespace

void SetLogFontFace(LOGFONT& font, std::string_view face) {
  // One byte is held back for the terminator, since the face is read elsewhere as a C string.
  const std::size_t length = Utf8PrefixLength(face, sizeof(font.lfFaceName) - 1);
  std::memcpy(font.lfFaceName, face.data(), length);
  font.lfFaceName[length] = '\0';
}

// The table takes ownership; the caller keeps only the handle.
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object) {
  return object ? ToHandle<HGDIOBJ>(Table().Add(std::move(object))) : nullptr;
}

// The pointer belongs to the table and must not be kept past the deletion of the object. Store the
// handle and look it up again instead.
GdiObject* FindGdiObject(HGDIOBJ h) { return Table().Find(HandleValue(h)); }

// The typed lookup: a live handle of another kind gives null, so a pen is not read as a region.
GdiObject* FindGdiObject(HGDIOBJ h, GdiKind kind) {
  GdiObject* o = FindGdiObject(h);
  return o && o->kind == kind ? o : nullptr;
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = FindGdiObject(h);
  if (!o || o->stock) return FALSE;
  Table().Remove(HandleValue(h));
  ++g_deleted;
  return TRUE;
}

// Repeated requests for an index return the same handle. A failed index is not stored and is tried
// again next time.
HGDIOBJ GetStockObject(int index) {
  static std::map<int, HGDIOBJ> stock;
  auto it = stock.find(index);
  if (it != stock.end()) return it->second;
  HGDIOBJ h = MakeStock(index);
  if (h) stock[index] = h;
  return h;
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Font;
  o->font = *lf;
  // The caller's array may be filled to its last byte; ResolveFace and DescribeFont read the name
  // up to a terminator.
  o->font.lfFaceName[sizeof(o->font.lfFaceName) - 1] = '\0';
  return reinterpret_cast<HFONT>(AddGdiObject(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  // Keeps the three colour bytes and drops the top byte of the COLORREF.
  o->brush.color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brush.kind = BrushDesc::Kind::Hatch;
  o->brush.hatch = style;
  o->brush.color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  if (!FindGdi(bitmap, GdiKind::Bitmap)) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brush.kind = BrushDesc::Kind::Pattern;
  return reinterpret_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Pen;
  o->pen.style = style;
  // Zero and negative widths become one pixel.
  o->pen.width = width < 1 ? 1 : width;
  o->pen.color = color & 0xFFFFFF;
  return reinterpret_cast<HPEN>(AddGdiObject(std::move(o)));
}

// The DC has no influence: the bitmap is 32 bits per pixel and starts without pixels.
HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy) { return CreateBitmap(cx, cy, 1, 32, nullptr); }

namespace {

// The pixels of CreateBitmap's bits as colours; empty for a depth it does not read.
std::vector<COLORREF> ReadBits(int cx, int cy, UINT bitsPerPixel, const unsigned char* bits) {
  std::vector<COLORREF> pixels;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return pixels;
  // Rows are padded to a multiple of two bytes. Three pixels at 24 bits take 72 bits: (72 + 15) /
  // 16 = 5 words, so 10 bytes, the last one padding.
  const std::size_t stride = ((static_cast<std::size_t>(cx) * bitsPerPixel + 15) / 16) * 2;
  pixels.reserve(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy));
  for (int y = 0; y < cy; ++y) {
    const unsigned char* row = bits + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < cx; ++x) {
      if (bitsPerPixel == 1) {
        // The leftmost pixel is the highest bit of its byte: x = 10 tests 0x20 in the second byte.
        const bool set = row[x / 8] & (0x80 >> (x % 8));
        pixels.push_back(set ? RGB(255, 255, 255) : RGB(0, 0, 0));
      } else {
        const unsigned char* p = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
        // The bytes are stored blue, green, red. At 32 bits the fourth byte is skipped.
        pixels.push_back(RGB(p[2], p[1], p[0]));
      }
    }
  }
  return pixels;
}

}  // namespace

// The planes argument is ignored and negative sizes are refused. When bits are given at a depth
// ReadBits handles, they must cover every padded row.
HBITMAP CreateBitmap(int cx, int cy, UINT, UINT bitsPerPixel, const void* bits) {
  if (cx < 0 || cy < 0) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->size = CSize(cx, cy);
  o->bitsPerPixel = static_cast<int>(bitsPerPixel);
  // Made even without bits, so a bitmap from this function has a picture that is empty rather than
  // null.
  o->picture = std::make_shared<DisplayList>();
  if (bits && cx > 0 && cy > 0) {
    // The pixels stay with the bitmap as its picture, so drawing it shows them.
    std::vector<COLORREF> pixels =
        ReadBits(cx, cy, bitsPerPixel, static_cast<const unsigned char*>(bits));
    if (!pixels.empty()) {
      DrawOp op;
      op.kind = DrawOpKind::Pixels;
      op.rect = CRect(0, 0, cx, cy);
      op.clip = Region(op.rect);
      // Shared and constant, so copies of the operation can use the same pixels without
      // duplicating them.
      op.pixels = std::make_shared<const std::vector<COLORREF>>(std::move(pixels));
      o->picture->Add(std::move(op));
    }
  }
  return reinterpret_cast<HBITMAP>(AddGdiObject(std::move(o)));
}

namespace {

// The bitmap records which resource it came from and its size; no pixels are read here.
HBITMAP BitmapFrom(const ImageResource* image) {
  if (!image) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->size = image->size;
  o->resourceId = image->id;
  o->resourceName = image->name;
  return reinterpret_cast<HBITMAP>(AddGdiObject(std::move(o)));
}

}  // namespace

HBITMAP LoadResBitmap(UINT id) {
  return BitmapFrom(GetResourceModule()->FindImage(ImageKind::Bitmap, id));
}

HBITMAP LoadResBitmap(const char* name) {
  return name ? BitmapFrom(GetResourceModule()->FindImage(ImageKind::Bitmap, CString(name)))
              : nullptr;
}

HICON LoadResIcon(UINT id, int cx, int cy) {
  const ImageResource* image = GetResourceModule()->FindImage(ImageKind::Icon, id);
  if (!image) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Icon;
  o->resourceId = id;
  // The requested size counts only if both sides are positive; 32 by 0 falls back to the size of
  // the resource.
  o->size = cx > 0 && cy > 0 ? CSize(cx, cy) : image->size;
  return reinterpret_cast<HICON>(AddGdiObject(std::move(o)));
}

HICON CopyIcon(HICON icon) {
  GdiObject* o = FindGdi(icon, GdiKind::Icon);
  if (!o) return nullptr;
  auto copy = std::make_unique<GdiObject>(*o);
  // The copy belongs to the caller, so it must be deletable even if the source was a stock object.
  copy->stock = false;
  return reinterpret_cast<HICON>(AddGdiObject(std::move(copy)));
}

BOOL DestroyIcon(HICON icon) {
  // The kind is checked first, so a handle of another kind passed by mistake is left alone.
  return FindGdi(icon, GdiKind::Icon) ? DeleteObject(reinterpret_cast<HGDIOBJ>(icon)) : FALSE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Region;
  CRect r(left, top, right, bottom);
  r.NormalizeRect();
  o->region = Region(r);
  return reinterpret_cast<HRGN>(AddGdiObject(std::move(o)));
}

HRGN CreateRectRgnIndirect(const CRect* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Returns the bytes written, or 0 for a dead handle, a null buffer, a buffer too small, or a kind
// other than font and bitmap. A larger buffer is accepted, but only the structure is filled.
int GetObject(HGDIOBJ h, int size, void* out) {
  GdiObject* o = FindGdiObject(h);
  if (!o || !out) return 0;
  if (o->kind == GdiKind::Font && size >= static_cast<int>(sizeof(LOGFONT))) {
    *static_cast<LOGFONT*>(out) = o->font;
    return sizeof(LOGFONT);
  }
  if (o->kind == GdiKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    BITMAP bm;
    bm.bmWidth = o->size.cx;
    bm.bmHeight = o->size.cy;
    bm.bmBitsPixel = static_cast<WORD>(o->bitsPerPixel);
    // The same row rule as in ReadBits; the two must agree for callers that size their buffers
    // from this value.
    bm.bmWidthBytes = ((o->size.cx * o->bitsPerPixel + 15) / 16) * 2;
    *static_cast<BITMAP*>(out) = bm;
    return sizeof(BITMAP);
  }
  return 0;
}

std::size_t GdiObjectCount() { return Table().Count(); }

std::uint64_t GdiObjectsDeleted() { return g_deleted; }

FontDesc DescribeFont(const LOGFONT& lf) {
  FontDesc d;
  d.face = lf.lfFaceName;
  d.height = lf.lfHeight;
  // Weight 0 means no preference and reads as normal, as in FixedFontMetrics::Metrics, so drawing
  // and measuring agree.
  d.weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  d.italic = lf.lfItalic != 0;
  d.underline = lf.lfUnderline != 0;
  d.strikeOut = lf.lfStrikeOut != 0;
  d.escapement = lf.lfEscapement;
  return d;
}
