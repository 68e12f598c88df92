/*
 * Ties the life of a drawing object to a C++ object. An empty wrapper is filled by a Create or
 * Load call, converts to its typed handle where the handle functions want one, and gives the
 * object up through Detach or its destructor. The wrapper holds only the handle; the font, brush
 * or region data stay in the table.
 */
#pragma once
// C++ owners of drawing objects: CFont, CPen, CBrush, CBitmap and CRgn over the handle table.
// Each deletes its object when destroyed; FromHandle gives a temporary, non-owning wrapper.

#include "platform/base/RuntimeClass.h"
#include "platform/ui/draw/GdiTable.h"

class CDC;

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)

 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  // Two copies would hold one handle, and both destructors would try to delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Writing this directly skips the checks in Attach and drops the previous handle without
  // deleting its object.
  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  // After this the caller has the handle and must see to its deletion.
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  int GetObject(int size, void* out) const { return ::GetObject(m_hObject, size, out); }

 protected:
  // Set by TemporaryFor alone; it tells the destructor to leave the object in place.
  bool m_temporary = false;
  // Defined in GdiObjects.cpp, so it can be instantiated only there. That is why each FromHandle
  // is defined in that file and not inline here.
  template <typename T>
  static T* TemporaryFor(HGDIOBJ h);
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  BOOL CreateFontIndirect(const LOGFONT* lf);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
  // `pointSize` in tenths of a point, converted with the screen's 96 pixels per inch (or the
  // given DC's).
  BOOL CreatePointFont(int pointSize, const char* face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
  // Returns the number of bytes written, or 0 when the handle is not a font.
  int GetLogFont(LOGFONT* lf) const { return GetObject(sizeof(LOGFONT), lf); }
  // Hides the base version so that callers get a typed handle without a cast.
  HFONT GetSafeHandle() const { return reinterpret_cast<HFONT>(m_hObject); }
  operator HFONT() const { return GetSafeHandle(); }
  static CFont* FromHandle(HFONT font);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen() = default;
  // A constructor cannot report failure, so a caller who cares must test the handle afterwards.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN pen);
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  // Explicit, so that a plain number is not turned into a brush unnoticed.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int style, COLORREF color);
  BOOL CreatePatternBrush(class CBitmap* bitmap);
  BOOL CreateSysColorBrush(int index);
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush);
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(const char* name);
  BOOL CreateCompatibleBitmap(CDC* dc, int cx, int cy);
  BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits);
  int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
  CSize GetBitmapDimension() const;
  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

// Region combination modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// Region kinds returned by the region operations.
constexpr int RGN_ERROR = 0;
// An empty result is a success, distinct from the 0 of RGN_ERROR.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const CRect* rect);
  void SetRectRgn(int left, int top, int right, int bottom);
  // Sets this region to the combination of two others; returns the region kind.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(CRect* rect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL RectInRegion(const CRect* rect) const;
  const Region* GetRegion() const;
  operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN region);
};

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
