/*
 * Puts C++ wrappers over the handle functions of the drawing table. A Create or Load call makes a
 * table object and passes its handle to Attach, so a wrapper must be empty before it is filled
 * again. FromHandle goes through TemporaryFor, which keeps non-owning wrappers in one shared map
 * and sweeps out those whose objects are gone. Region methods look their object up by handle and
 * change it in the table, so other holders of the handle see the change.
 */
#include "platform/ui/draw/GdiObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "platform/base/ObjectTable.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/draw/SysMetricTable.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Temporary wrappers by handle; one per handle, freed when their object is gone.
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temporaries() {
  // Allocated once and never freed, so the map can still be used while other static objects are
  // being destroyed.
  static auto* temps = new std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
  return *temps;
}

// Drops wrappers whose objects were deleted. A handle is never given out again, so a dead
// wrapper is never found: it only holds memory. Paints delete objects of their own and ask for
// many wrappers, so the wrappers are read once as many objects were deleted as there are
// wrappers, not at every request.
void DropDeadTemporaries() {
  static std::uint64_t swept = 0;
  auto& temps = Temporaries();
  // With 10 wrappers the sweep waits for 32 deletions, with 100 wrappers for 100.
  if (GdiObjectsDeleted() - swept < std::max<std::size_t>(temps.size(), 32)) return;
  swept = GdiObjectsDeleted();
  for (auto it = temps.begin(); it != temps.end();) {
    if (!FindGdiObject(it->first)) {
      it->second->m_hObject = nullptr;
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = temps.erase(it);
    } else {
      ++it;
    }
  }
}

// Emptiness is tested first; otherwise an empty region, having no single rectangle, would count as
// complex.
int RegionKind(const Region& r) {
  if (r.IsEmpty()) return NULLREGION;
  return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// Gives the same wrapper for repeated requests of one handle and type. The map owns it, so callers
// must not delete it or keep it beyond the life of the drawing object. The liveness test comes
// before the sweep, so the sweep cannot drop the wrapper being asked for.
template <typename T>
T* CGdiObject::TemporaryFor(HGDIOBJ h) {
  if (!FindGdiObject(h)) return nullptr;
  DropDeadTemporaries();
  auto& temps = Temporaries();
  auto it = temps.find(h);
  if (it != temps.end()) {
    // A handle wrapped earlier as another class gets a new wrapper. The old one is destroyed,
    // which ends the life of pointers to it.
    if (T* typed = dynamic_cast<T*>(it->second.get())) return typed;
    it->second->m_hObject = nullptr;
    temps.erase(it);
  }
  auto wrapper = std::make_unique<T>();
  wrapper->m_hObject = h;
  // Without this flag, dropping the wrapper from the map would delete an object that belongs to
  // someone else.
  wrapper->m_temporary = true;
  T* raw = wrapper.get();
  temps.emplace(h, std::move(wrapper));
  return raw;
}

// An owner deletes its object; a temporary wrapper leaves it alone.
CGdiObject::~CGdiObject() {
  if (!m_temporary) DeleteObject();
}

// Refuses to replace a handle already held, which would otherwise lose track of the first object,
// and refuses a handle with no live object.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (m_hObject || !FindGdiObject(object)) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detaching first leaves the wrapper empty even when the table refuses, as it does for stock
  // objects. The result is then FALSE.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

// The wrapper may be destroyed like any other, because the table refuses to delete stock objects.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

// --- Fonts ---

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateFontIndirect(lf)));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  // A null face leaves the face LOGFONT starts with.
  if (face) SetLogFontFace(lf, face);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char* face, CDC* dc) {
  LOGFONT lf;
  // The height carries tenths of a point only until CreatePointFontIndirect converts it.
  lf.lfHeight = pointSize;
  if (face) SetLogFontFace(lf, face);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc) {
  if (!lf) return FALSE;
  // Works on a copy so the caller's LOGFONT keeps its height in tenths of a point.
  LOGFONT copy = *lf;
  // The divisor 720 is 72 points per inch times ten. At 96 dpi, 80 (8 points) gives 8040 / 720 =
  // 11, stored as -11, which the metrics read as the em size.
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
  // Tenths of a point to pixels, rounded to the nearest, as a character height.
  copy.lfHeight = -((lf->lfHeight * dpi + 360) / 720);
  return CreateFontIndirect(&copy);
}

CFont* CFont::FromHandle(HFONT font) {
  return TemporaryFor<CFont>(reinterpret_cast<HGDIOBJ>(font));
}

// --- Pens and brushes ---

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreatePen(style, width, color)));
}

CPen* CPen::FromHandle(HPEN pen) { return TemporaryFor<CPen>(reinterpret_cast<HGDIOBJ>(pen)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateSolidBrush(color)));
}

BOOL CBrush::CreateHatchBrush(int style, COLORREF color) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateHatchBrush(style, color)));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(reinterpret_cast<HGDIOBJ>(::CreatePatternBrush(*bitmap))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
  // A brush of its own (deletable), painting the colour's current value.
  if (index < 0 || index >= COLOR_COUNT) return FALSE;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brush.kind = BrushDesc::Kind::System;
  o->brush.sysColorIndex = index;
  return Attach(AddGdiObject(std::move(o)));
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
  return TemporaryFor<CBrush>(reinterpret_cast<HGDIOBJ>(brush));
}

// --- Bitmaps ---

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(reinterpret_cast<HGDIOBJ>(LoadResBitmap(id))); }
BOOL CBitmap::LoadBitmap(const char* name) {
  return Attach(reinterpret_cast<HGDIOBJ>(LoadResBitmap(name)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy) {
  return Attach(
      reinterpret_cast<HGDIOBJ>(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, cx, cy)));
}

BOOL CBitmap::CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits)));
}

CSize CBitmap::GetBitmapDimension() const {
  GdiObject* o = FindGdiObject(m_hObject, GdiKind::Bitmap);
  return o ? o->size : CSize();
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  return TemporaryFor<CBitmap>(reinterpret_cast<HGDIOBJ>(bitmap));
}

// --- Regions ---

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateRectRgn(left, top, right, bottom)));
}

BOOL CRgn::CreateRectRgnIndirect(const CRect* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Changes the region in place, so the handle stays the same. It does nothing when this wrapper
// holds no region.
void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  if (GdiObject* o = FindGdiObject(m_hObject, GdiKind::Region)) {
    CRect r(left, top, right, bottom);
    // Edges given in reverse are swapped: (10, 10, 0, 0) becomes (0, 0, 10, 10).
    r.NormalizeRect();
    o->region = Region(r);
  }
}

// The destination must already be a region; it receives the result and is not created here. An
// operand missing or a mode unknown leaves it untouched.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  GdiObject* d = FindGdi(dest, GdiKind::Region);
  GdiObject* ra = FindGdi(a, GdiKind::Region);
  GdiObject* rb = FindGdi(b, GdiKind::Region);
  if (!d || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
  // Built in a copy, so the destination may be the same region as either operand.
  Region result = ra->region;
  switch (mode) {
    case RGN_AND:
      result.Intersect(rb->region);
      break;
    case RGN_OR:
      result.Add(rb->region);
      break;
    case RGN_DIFF:
      result.Subtract(rb->region);
      break;
    // The union less the overlap. For spans 0-10 and 5-15 the overlap is 5-10 and the union 0-15,
    // which leaves 0-5 and 10-15.
    case RGN_XOR: {
      Region both = ra->region;
      both.Intersect(rb->region);
      result.Add(rb->region);
      result.Subtract(both);
      break;
    }
    case RGN_COPY:
      break;
    default:
      return RGN_ERROR;
  }
  d->region = result;
  return RegionKind(result);
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
}

int CRgn::OffsetRgn(int dx, int dy) {
  GdiObject* o = FindGdiObject(m_hObject, GdiKind::Region);
  if (!o) return RGN_ERROR;
  o->region.Offset(dx, dy);
  return RegionKind(o->region);
}

int CRgn::GetRgnBox(CRect* rect) const {
  GdiObject* o = FindGdiObject(m_hObject, GdiKind::Region);
  if (!o) return RGN_ERROR;
  // The rectangle is optional; the kind is returned either way.
  if (rect) *rect = o->region.Bounds();
  return RegionKind(o->region);
}

BOOL CRgn::PtInRegion(int x, int y) const {
  const Region* r = GetRegion();
  return r && r->Contains(CPoint(x, y)) ? TRUE : FALSE;
}

BOOL CRgn::RectInRegion(const CRect* rect) const {
  const Region* r = GetRegion();
  return r && rect && r->Intersects(*rect) ? TRUE : FALSE;
}

// Points into the table's object, so it holds only until that object is deleted and shows later
// changes to the region.
const Region* CRgn::GetRegion() const {
  GdiObject* o = FindGdiObject(m_hObject, GdiKind::Region);
  return o ? &o->region : nullptr;
}

CRgn* CRgn::FromHandle(HRGN region) {
  return TemporaryFor<CRgn>(reinterpret_cast<HGDIOBJ>(region));
}
