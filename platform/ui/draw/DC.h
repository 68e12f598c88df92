#pragma once
// CDC: a drawing surface that records. Every operation is stored in a display list in device
// coordinates (after mapping and origins) with its effective clip, text with its font and
// colours, fills with their colours; tests read the lists back and the presenter replays them.
// Text is measured with the font-metrics provider, so layout is the same headless and on screen.
//
// Kinds: window DCs (CPaintDC, CClientDC, CWindowDC) record for a window; memory DCs record
// into the bitmap selected into them, and blitting that bitmap records a reference to its
// picture; an information DC only measures. A printer DC records each page between StartPage
// and EndPage and hands the document to the print service at EndDoc.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/Printing.h"

class CWnd;

// DrawText flags.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_MODIFYSTRING = 0x10000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;
constexpr UINT DT_HIDEPREFIX = 0x100000;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign).
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Line mixes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOT = 6;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Printing.
struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  const char* lpszDocName = nullptr;
  const char* lpszOutput = nullptr;
  const char* lpszDatatype = nullptr;
  DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;

// Clip region results.
constexpr int ERROR_REGION = 0;

// Frame controls.
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
constexpr UINT DFCS_CAPTIONMIN = 0x0001;
constexpr UINT DFCS_CAPTIONMAX = 0x0002;
constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
constexpr UINT DFCS_CAPTIONHELP = 0x0004;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;

// Edges.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = 0x000F;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_ADJUST = 0x2000;
// How many pixels thick an edge of these kinds is on each side it draws.
constexpr int EdgeWidth(UINT edge, UINT flags) {
  if (flags & BF_FLAT) return 1;
  return ((edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ? 1 : 0) +
         ((edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ? 1 : 0);
}

// DrawState flags.
constexpr UINT DSS_NORMAL = 0x0000;
constexpr UINT DSS_DISABLED = 0x0020;
constexpr UINT DST_ICON = 0x0003;
constexpr UINT DST_BITMAP = 0x0004;

// DrawIconEx flags.
constexpr UINT DI_NORMAL = 0x0003;

// Gradient fills.
struct TRIVERTEX {
  LONG x = 0;
  LONG y = 0;
  WORD Red = 0;  // 16-bit channels: 0xFF00 is full
  WORD Green = 0;
  WORD Blue = 0;
  WORD Alpha = 0;
};
struct GRADIENT_RECT {
  ULONG UpperLeft = 0;
  ULONG LowerRight = 1;
};
constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  enum class Kind { Info, Window, Memory, Printer };

  CDC();
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);

  // A memory DC drawing into the bitmap selected into it (null: like the screen).
  BOOL CreateCompatibleDC(CDC* like);
  // A DC that only measures text.
  BOOL CreateIC();
  BOOL DeleteDC();
  Kind GetKind() const { return m_kind; }

  // --- Printing ---
  // A DC of the named printer (the default one for an empty or unknown name). A preview's
  // document is marked as such and never printed.
  BOOL CreatePrinterDC(const CString& printerName = CString(), int copies = 1,
                       bool preview = false);
  // The job number, or SP_ERROR when this is no printer DC or a document is already open.
  int StartDoc(const DOCINFO* info);
  int StartDoc(const char* docName);
  int StartPage();
  int EndPage();
  // Hands the document to the print service (an open page ends first).
  int EndDoc();
  // Drops the document: the print service gets it marked aborted, with the pages done so far.
  int AbortDoc();
  BOOL IsPrinting() const { return m_bPrinting; }
  // The view whose document this DC prints (named in the documents it hands on).
  void SetPrintSource(HWND view) { m_printSource = view; }
  BOOL m_bPrinting = FALSE;

  // --- Objects ---
  CFont* SelectObject(CFont* font);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CBitmap* SelectObject(CBitmap* bitmap);
  HGDIOBJ SelectObject(HGDIOBJ object);
  // Stock objects (NULL_BRUSH, WHITE_PEN, DEFAULT_GUI_FONT ...); returns the previous one.
  CGdiObject* SelectStockObject(int index);
  int SelectClipRgn(CRgn* region);
  CFont* GetCurrentFont() const;
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CBitmap* GetCurrentBitmap() const;
  int SaveDC();
  BOOL RestoreDC(int saved);

  // --- Attributes ---
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_state.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  int SetROP2(int mode);
  int GetROP2() const { return m_state.rop2; }
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const { return m_state.textAlign; }

  // --- Mapping ---
  int SetMapMode(int mode);
  int GetMapMode() const { return m_state.mapMode; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(CPoint pt) { return SetWindowOrg(pt.x, pt.y); }
  CPoint GetWindowOrg() const { return m_state.windowOrg; }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(CPoint pt) { return SetViewportOrg(pt.x, pt.y); }
  CPoint GetViewportOrg() const { return m_state.viewportOrg; }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint OffsetWindowOrg(int dx, int dy);
  CSize SetWindowExt(int cx, int cy);
  CSize SetViewportExt(int cx, int cy);
  void LPtoDP(CPoint* points, int count = 1) const;
  void LPtoDP(CRect* rect) const;
  void DPtoLP(CPoint* points, int count = 1) const;
  void DPtoLP(CRect* rect) const;
  int GetDeviceCaps(int index) const;

  // --- Clipping ---
  int GetClipBox(CRect* rect) const;
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const CRect& rect) {
    return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const CRect& rect) {
    return ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(const CRect* rect) const;

  // --- Text ---
  BOOL TextOut(int x, int y, const CString& text);
  BOOL ExtTextOut(int x, int y, UINT options, const CRect* rect, const CString& text,
                  const int* widths = nullptr);
  // Returns the height of the text drawn (or measured with DT_CALCRECT, which also sets `rect`).
  int DrawText(const CString& text, CRect* rect, UINT format);
  int DrawText(const char* text, int length, CRect* rect, UINT format);
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* tm) const;
  // The selected font's LOGFONT (the DC's default font when none is selected).
  LOGFONT CurrentLogFont() const;

  // --- Fills and shapes ---
  void FillSolidRect(const CRect& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(const CRect* rect, CBrush* brush);
  void FrameRect(const CRect* rect, CBrush* brush);
  void InvertRect(const CRect* rect);
  BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const CRect* rect);
  BOOL RoundRect(const CRect* rect, CPoint corner);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const CRect* rect);
  void Draw3dRect(const CRect* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(CRect* rect, UINT edge, UINT flags);
  void DrawFocusRect(const CRect* rect);
  BOOL DrawFrameControl(CRect* rect, UINT type, UINT state);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(CPoint pt) { return MoveTo(pt.x, pt.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(CPoint pt) { return LineTo(pt.x, pt.y); }
  CPoint GetCurrentPosition() const { return m_state.position; }
  BOOL Polyline(const CPoint* points, int count);
  BOOL Polygon(const CPoint* points, int count);
  BOOL PolyPolyline(const CPoint* points, const DWORD* counts, int polylines);
  COLORREF SetPixel(int x, int y, COLORREF color);
  // The colour recorded at a point of this DC's picture; CLR_INVALID when unknown.
  COLORREF GetPixel(int x, int y) const;
  BOOL GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                    ULONG mode);

  // --- Pictures ---
  BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, int cxSrc,
                  int cySrc, DWORD rop);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(CPoint pt, HICON icon) { return DrawIcon(pt.x, pt.y, icon); }
  BOOL DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT flags = DI_NORMAL);
  BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, HBRUSH brush = nullptr);
  // A theme part (used by the theme functions).
  void RecordThemePart(const CString& themeClass, int part, int state, const CRect& rect);
  // An image of an image list (used by the controls layer's image lists).
  void RecordImage(UINT imageListId, int index, const CRect& rect, UINT flags);

  // --- The record ---
  // What this DC has drawn so far (a window DC's own operations, a memory DC's bitmap picture).
  std::shared_ptr<const DisplayList> GetRecord() const;

 protected:
  // A window DC: records for `window`, device coordinates relative to `origin` of its window
  // area, clipped to `visible`.
  void InitWindowDC(HWND window, const Region& visible, bool frame);
  void FinishWindowDC();
  HWND m_hWndOwner = nullptr;
  bool m_frame = false;
  Region m_paintRegion;

 private:
  struct State {
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = 0;
    int mapMode = MM_TEXT;
    CPoint windowOrg;
    CPoint viewportOrg;
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    CPoint position;
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HBITMAP bitmap = nullptr;
    Region clip;
    bool clipSet = false;
  };

  DisplayList* Target();
  void Record(DrawOp op, const CRect* extraClip = nullptr);
  Region EffectiveClip(const CRect* extraClip) const;
  Region Visible() const;
  CPoint ToDevice(int x, int y) const;
  CRect ToDevice(const CRect& rect) const;
  BrushDesc CurrentBrushDesc() const;
  BrushDesc DescribeBrush(HBRUSH brush) const;
  PenDesc CurrentPenDesc() const;
  void DrawLine(const std::vector<CPoint>& points, DrawOpKind kind);
  // A rectangle or ellipse, outlined with the pen and filled with the brush.
  BOOL DrawShape(DrawOpKind kind, const CRect& rect);
  // `mnemonic`: the byte of `text` shown underlined, -1 for none.
  void DrawTextLine(const CString& text, int x, int y, UINT format, const CRect& layout,
                    bool clipToLayout, int mnemonic = -1);
  // One line of text in `box` (logical), already measured in `lf`.
  void RecordTextLine(const CString& text, const CRect& box, UINT format, const CRect& layout,
                      bool clipToLayout, const LOGFONT& lf, int mnemonic = -1);
  // DrawText of one line recorded as it stands, `width` by `height` as measured.
  int DrawPlainTextLine(const CString& text, int width, int height, CRect* rect, UINT format,
                        const LOGFONT& lf);
  int DeviceHeight(int logicalHeight) const;

  Kind m_kind = Kind::Info;
  State m_state;
  std::vector<State> m_saved;
  Region m_base;  // the area the DC may draw in, device coordinates
  std::shared_ptr<DisplayList> m_record;
  DisplayList m_discard;
  PrinterInfo m_printer;
  int m_copies = 1;
  HWND m_printSource = nullptr;
  bool m_preview = false;
  std::unique_ptr<PrintedDocument> m_document;
};

// Device-independent helpers some drawing code uses.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
int MulDiv(int number, int numerator, int denominator);
