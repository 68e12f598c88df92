/*
 * Turns GDI-style drawing calls into DrawOp entries of a DisplayList instead of painting pixels. A
 * shape, text or blit call converts its logical coordinates to device ones, takes pen, brush, font
 * and colours from m_state, and adds an op with the clip of that moment to the list Target()
 * picks: the window's or page's m_record, the picture of the selected bitmap, or a throwaway list.
 * A window DC hands its list to the DrawingHost when it finishes; a printer DC gathers one list
 * per page between StartDoc and EndDoc and passes the document to the print service. Text is
 * measured through the font metrics provider, so layout is settled before anything is recorded.
 * SaveDC and RestoreDC copy m_state whole, which is why clip, mapping and selected objects live
 * there, while m_base, the area the DC covers, stays outside it.
 */
#include "platform/ui/draw/DC.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/ObjectTable.h"
#include "platform/ui/draw/DrawingHost.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/draw/SysMetricTable.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// Ties a handle to its CDC without owning it; the destructor takes the entry out, so a lookup does
// not find a destroyed DC.
struct DcEntry {
  CDC* dc = nullptr;
};

// Allocated once and not freed, so a CDC destroyed during static destruction still finds the table
// to remove itself from.
ObjectTable<DcEntry>& DcTable() {
  static auto* table = new ObjectTable<DcEntry>;
  return *table;
}

// The text without its '&' marks ("&&" is one '&'); `mnemonic` gets where the character after
// the first single '&' went, or npos.
std::string StripPrefix(const std::string& text, std::size_t* mnemonic = nullptr) {
  // "A&&B&x" gives "A&B" + "x" with the mnemonic at 3: the doubled mark writes one '&' and skips
  // its twin, the single one writes nothing and notes the current length of `out`. A lone '&' at
  // the end is dropped and marks no key.
  std::string out;
  if (mnemonic) *mnemonic = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (mnemonic && *mnemonic == std::string::npos && i + 1 < text.size()) {
        *mnemonic = out.size();
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Breaks at "\r\n", '\r' or '\n', a "\r\n" pair counting once. The last piece is pushed even when
// empty, so an empty text gives one empty line and "a\n" gives "a" and "".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      // Skips the '\n' of a pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  lines.push_back(current);
  return lines;
}

std::string ExpandTabs(const std::string& text) {
  std::string out;
  int column = 0;
  for (char c : text) {
    if (c == '\t') {
      // At least one space is written, so a tab at column 8 goes on to 16, while "ab\tc" gets six
      // spaces and puts c at column 8.
      do {
        out += ' ';
        ++column;
      } while (column % 8 != 0);
    } else {
      out += c;
      // UTF-8 continuation bytes (10xxxxxx) do not move the column, so a character of several
      // bytes counts as one.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
  }
  return out;
}

// Byte length of the UTF-8 prefix of `text` that fits in `width` pixels after `reserve`.
std::size_t FittingPrefix(const FontMetricsProvider& fm, const LOGFONT& lf, const std::string& text,
                          int width) {
  int used = 0;
  std::size_t i = 0;
  // Steps by whole code points and moves `i` only once a character is known to fit, so the result
  // never cuts a UTF-8 sequence in two.
  while (i < text.size()) {
    std::size_t next = i;
    int w = fm.CharWidth(lf, NextCodePoint(text, next));
    if (used + w > width) break;
    used += w;
    i = next;
  }
  return i;
}

// Greedy word wrap: each turn takes a run of spaces and the word after it, and keeps them on the
// current line while the whole still fits. With 10 pixels a character and a width of 50, "aaa bb
// cc" gives "aaa" (with "bb" it would be 60) and then "bb cc" (just 50).
std::vector<std::string> WrapLine(const FontMetricsProvider& fm, const LOGFONT& lf,
                                  const std::string& line, int width) {
  std::vector<std::string> out;
  std::string current;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t start = i;
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t wordStart = i;
    while (i < line.size() && line[i] != ' ') ++i;
    std::string spaces = line.substr(start, wordStart - start);
    std::string word = line.substr(wordStart, i - wordStart);
    std::string candidate = current;
    candidate += spaces;
    candidate += word;
    // An empty current line takes the word whatever its width, so a word wider than `width` gets a
    // line of its own and is not broken.
    if (current.empty() || fm.TextWidth(lf, candidate) <= width) {
      // The first line keeps its leading spaces as indentation; the spaces at a wrap point are
      // dropped.
      current = current.empty() && !out.empty() ? word : candidate;
    } else {
      out.push_back(current);
      current = word;
    }
  }
  // Also runs for an empty `line`, which gives one empty entry, so a blank line keeps its height
  // in the layout.
  out.push_back(current);
  return out;
}

std::string Ellipsize(const FontMetricsProvider& fm, const LOGFONT& lf, const std::string& line,
                      int width) {
  if (fm.TextWidth(lf, line) <= width) return line;
  const int dots = fm.TextWidth(lf, "...");
  // The dots are paid for first: with 10 pixels a character, dots of 15 and a width of 50,
  // "abcdef" has 35 left and becomes "abc...". When the dots alone fill the width, nothing but
  // them is returned.
  std::size_t keep = width > dots ? FittingPrefix(fm, lf, line, width - dots) : 0;
  return line.substr(0, keep) + "...";
}

// TRIVERTEX channels are 16 bits wide with the intensity in the high byte, so 0xFF00 becomes 255.
COLORREF FromTriVertex(const TRIVERTEX& v) { return RGB(v.Red >> 8, v.Green >> 8, v.Blue >> 8); }

// Where a line of `width` starts in `rect` under DrawText's horizontal alignment.
int DrawTextLeft(const CRect& rect, int width, UINT format) {
  // A text of 40 centred in a rect from 10 to 110 starts at 40. One wider than the rect gets a
  // negative offset and sticks out on both sides, leaving the cut to the clip. Centring wins when
  // DT_RIGHT is given too.
  if (format & DT_CENTER) return rect.left + (rect.Width() - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

// Where a single line of `height` starts in `rect` under DrawText's vertical alignment.
int DrawTextTop(const CRect& rect, int height, UINT format) {
  if (format & DT_VCENTER) return rect.top + (rect.Height() - height) / 2;
  if (format & DT_BOTTOM) return rect.bottom - height;
  return rect.top;
}

// The width of a text DrawText can record as it stands (one line, no access key, no tab); -1
// when it must be rewritten first.
int DrawTextPlainWidth(const FontMetricsProvider& fm, const LOGFONT& lf, const std::string& raw,
                       UINT format) {
  const bool oneLine = format & DT_SINGLELINE;
  const bool noPrefix = (format & DT_NOPREFIX) || raw.find('&') == std::string::npos;
  const bool noTab = !(format & DT_EXPANDTABS) || raw.find('\t') == std::string::npos;
  // A real width is zero or more, so DrawText can read -1 as "take the long way". The text is
  // measured only when the other tests pass.
  return oneLine && noPrefix && noTab ? fm.TextWidth(lf, raw) : -1;
}

// The text DrawText shows: access-key prefixes taken out (`mnemonic`: where the key's
// character stands, npos for none) and tabs expanded.
std::string DrawTextShown(const std::string& raw, UINT format, std::size_t& mnemonic) {
  std::string text = raw;
  mnemonic = std::string::npos;
  // The prefixes go before the tabs are expanded: `mnemonic` is an offset into the stripped text,
  // and the tab check below compares against that same text.
  if (!(format & DT_NOPREFIX)) text = StripPrefix(text, &mnemonic);
  // The '&' marks are still taken out; only the underline is given up.
  if (format & DT_HIDEPREFIX) mnemonic = std::string::npos;
  if (format & DT_EXPANDTABS) {
    // A tab before the access key moves it: its underline is left out then.
    if (text.find('\t') < mnemonic) mnemonic = std::string::npos;
    text = ExpandTabs(text);
  }
  return text;
}

// The lines DrawText shows of `text` in `width`: split, wrapped and cut short as asked.
std::vector<std::string> DrawTextLines(const FontMetricsProvider& fm, const LOGFONT& lf,
                                       const std::string& text, UINT format, int width) {
  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(text);
  } else {
    for (const std::string& line : SplitLines(text)) {
      if (!(format & DT_WORDBREAK)) {
        lines.push_back(line);
        continue;
      }
      // Each hard line is wrapped by itself, so a line break in the text still starts a new line.
      for (std::string& wrapped : WrapLine(fm, lf, line, width))
        lines.push_back(std::move(wrapped));
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    // Runs after wrapping, so with DT_WORDBREAK it is the single words too wide for a line that
    // get cut.
    for (std::string& line : lines) line = Ellipsize(fm, lf, line, width);
  }
  return lines;
}

// The access key's place in `line`, the next of `text`'s lines after `searched` (which moves
// past it); -1 where the line does not hold it as it was (cut short with an ellipsis).
int DrawTextLineMnemonic(const std::string& text, const std::string& line, std::size_t mnemonic,
                         std::size_t& searched) {
  if (mnemonic == std::string::npos || line.empty()) return -1;
  // Wrapping drops the spaces between lines, so the offset is found by searching on from the line
  // before. For "ab cd" shown as "ab" and "cd" with the key at 3, the first call moves `searched`
  // to 2 and returns -1; the second finds "cd" at 3 and returns 0. Starting at `searched` keeps a
  // repeated line from matching its earlier twin, so the calls must follow the line order.
  const std::size_t at = text.find(line, searched);
  if (at == std::string::npos) return -1;
  searched = at + line.size();
  return mnemonic >= at && mnemonic < searched ? static_cast<int>(mnemonic - at) : -1;
}

// A window DC reports the screen it is shown on; without windows there is none.
CSize PrimaryScreenSizeOfWindowDc() {
  const DrawingHost* host = CurrentDrawingHost();
  return host ? host->PrimaryScreenSize() : CSize();
}

}  // namespace

// number * numerator / denominator rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, since two large ints would overflow before the division
  // brings them back into range.
  const long long product = static_cast<long long>(number) * numerator;
  const long long d = std::llabs(static_cast<long long>(denominator));
  // Rounding works on magnitudes and the sign is put back afterwards: -7 * 1 / 2 gives (7 + 1) / 2
  // = 4 and so -4, where plain integer division would give -3.
  const long long magnitude = (std::llabs(product) + d / 2) / d;
  const bool negative = (product < 0) != (denominator < 0);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// The handle is the key of this object's table entry and stays the same for the object's life,
// whatever kind of DC it becomes.
CDC::CDC() { m_hDC = ToHandle<HDC>(DcTable().Add(std::make_unique<DcEntry>(DcEntry{this}))); }

// The order matters: an unfinished window drawing still goes to the host and an open document is
// reported as aborted while the DC is intact. Then the bitmap is released, as a mark left on it
// would keep it from being selected into another DC, and the handle goes last.
CDC::~CDC() {
  if (m_kind == Kind::Window) FinishWindowDC();
  if (m_document) AbortDoc();
  if (GdiObject* bm = FindGdi(m_state.bitmap, GdiKind::Bitmap)) bm->selectedInto = nullptr;
  DcTable().Remove(HandleValue(m_hDC));
}

CDC* CDC::FromHandle(HDC dc) {
  DcEntry* entry = DcTable().Find(HandleValue(dc));
  return entry ? entry->dc : nullptr;
}

CDC* MsgMapDC(HDC h) { return CDC::FromHandle(h); }

// The drawing area is a single pixel until a bitmap is selected, which sets m_base to the bitmap's
// size.
BOOL CDC::CreateCompatibleDC(CDC*) {
  m_kind = Kind::Memory;
  m_base = Region(CRect(0, 0, 1, 1));
  return TRUE;
}

BOOL CDC::CreateIC() {
  m_kind = Kind::Info;
  return TRUE;
}

// Ends the use of the DC, not the object: the handle stays in the table, and Kind::Info makes
// Record and RecordTextLine drop what is drawn from here on. CreatePrinterDC calls it to start
// from a clean slate.
BOOL CDC::DeleteDC() {
  if (m_document) AbortDoc();
  m_bPrinting = FALSE;
  if (GdiObject* bm = FindGdi(m_state.bitmap, GdiKind::Bitmap)) bm->selectedInto = nullptr;
  m_state.bitmap = nullptr;
  m_kind = Kind::Info;
  return TRUE;
}

// `visible` is in device coordinates and bounds every op's clip. The list starts empty and is
// delivered by FinishWindowDC.
void CDC::InitWindowDC(HWND window, const Region& visible, bool frame) {
  m_kind = Kind::Window;
  m_hWndOwner = window;
  m_frame = frame;
  m_base = visible;
  m_record = std::make_shared<DisplayList>();
  m_state.font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void CDC::FinishWindowDC() {
  // A second call does nothing, because the first drops the list and changes the kind; the
  // destructor can therefore call it after an explicit finish.
  if (m_kind != Kind::Window || !m_record) return;
  if (DrawingHost* host = CurrentDrawingHost())
    host->StoreDrawing(m_hWndOwner, m_record, m_paintRegion, m_frame);
  m_record.reset();
  m_kind = Kind::Info;
}

BOOL CDC::CreatePrinterDC(const CString& printerName, int copies, bool preview) {
  // A window DC is refused, since changing its kind would keep its drawing from reaching the host.
  if (m_kind == Kind::Window) return FALSE;
  // Must come before the fields are overwritten: a document still open is aborted with the
  // settings it was started with.
  DeleteDC();
  m_kind = Kind::Printer;
  m_printer = FindPrinter(printerName);
  m_base = Region(CRect(CPoint(0, 0), m_printer.pageSize));
  m_state = State();
  m_state.font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  m_bPrinting = TRUE;
  m_document = nullptr;
  m_record.reset();
  // Zero or a negative count means one copy.
  m_copies = copies > 0 ? copies : 1;
  m_preview = preview;
  m_printSource = nullptr;
  return TRUE;
}

int CDC::StartDoc(const DOCINFO* info) {
  return StartDoc(info && info->lpszDocName ? info->lpszDocName : "");
}

// Opens a document on a printer DC that has none open, and copies the printer, copies, preview and
// source settings into it, so later changes to the DC do not touch a running job. Returns a job
// number counted from 1 over all DCs.
int CDC::StartDoc(const char* docName) {
  static int jobs = 0;
  if (m_kind != Kind::Printer || m_document) return SP_ERROR;
  m_document = std::make_unique<PrintedDocument>();
  m_document->name = docName ? docName : "";
  m_document->printer = m_printer;
  m_document->copies = m_copies;
  m_document->preview = m_preview;
  m_document->source = m_printSource;
  return ++jobs;
}

int CDC::StartPage() {
  // Pages do not nest: m_record is set exactly while a page is open. Drawing between EndPage and
  // the next StartPage lands in the throwaway list.
  if (!m_document || m_record) return SP_ERROR;
  m_record = std::make_shared<DisplayList>();
  return 1;
}

int CDC::EndPage() {
  if (!m_document || !m_record) return SP_ERROR;
  m_document->pages.push_back(std::move(m_record));
  m_record.reset();
  return 1;
}

// Closes a page left open, so its content is not lost, and then gives the document away.
int CDC::EndDoc() {
  if (!m_document) return SP_ERROR;
  if (m_record) EndPage();
  // m_document is emptied before the service is called, so during OnDocument the DC already counts
  // as having no document, and a new StartDoc is not refused.
  std::unique_ptr<PrintedDocument> document = std::move(m_document);
  GetPrintService().OnDocument(std::move(*document));
  return 1;
}

// The page in progress is dropped, but pages already ended stay in the document, which still goes
// to the print service with `aborted` set. A receiver must check that flag before using the pages.
int CDC::AbortDoc() {
  if (!m_document) return SP_ERROR;
  m_record.reset();
  std::unique_ptr<PrintedDocument> document = std::move(m_document);
  document->aborted = true;
  GetPrintService().OnDocument(std::move(*document));
  return 1;
}

// Null when there is nothing to read: a memory DC without a bitmap or with one that has no
// picture, a printer DC between pages, a finished window DC.
std::shared_ptr<const DisplayList> CDC::GetRecord() const {
  if (m_kind == Kind::Memory) {
    GdiObject* bm = FindGdi(m_state.bitmap, GdiKind::Bitmap);
    return bm ? bm->picture : nullptr;
  }
  return m_record;
}

// Picks the list that drawing goes to; never null. The pointer is for immediate use, since a later
// call may replace the bitmap's list or clear the throwaway one.
DisplayList* CDC::Target() {
  if ((m_kind == Kind::Window || m_kind == Kind::Printer) && m_record) return m_record.get();
  if (m_kind == Kind::Memory) {
    GdiObject* bm = FindGdi(m_state.bitmap, GdiKind::Bitmap);
    if (bm && bm->picture) {
      // Earlier blits keep the picture as it was when they copied it.
      if (bm->picture.use_count() > 1) bm->picture = std::make_shared<DisplayList>(*bm->picture);
      return bm->picture.get();
    }
  }
  // Cleared on each use, so drawing that goes nowhere does not pile up in memory.
  m_discard.Clear();
  return &m_discard;
}

// --- Objects ---

CFont* CDC::SelectObject(CFont* font) {
  // In these typed overloads a null or dead object leaves the selection alone, yet the current one
  // is still returned, so the usual pattern of selecting the old object back keeps working.
  HFONT old = m_state.font;
  if (font && FindGdiObject(font->m_hObject, GdiKind::Font)) m_state.font = font->GetSafeHandle();
  return CFont::FromHandle(old);
}

CPen* CDC::SelectObject(CPen* pen) {
  HPEN old = m_state.pen;
  if (pen && FindGdiObject(pen->m_hObject, GdiKind::Pen)) m_state.pen = *pen;
  // A null pen in the state stands for the stock black pen, and a null brush for the white one;
  // the caller gets the stock object, so there is something to select back.
  return old ? CPen::FromHandle(old)
             : CPen::FromHandle(reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  HBRUSH old = m_state.brush;
  if (brush && FindGdiObject(brush->m_hObject, GdiKind::Brush)) m_state.brush = *brush;
  return old ? CBrush::FromHandle(old)
             : CBrush::FromHandle(reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  HBITMAP h = bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr;
  return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(SelectObject(reinterpret_cast<HGDIOBJ>(h))));
}

// The untyped version finds the kind from the object itself and returns the one it replaces. A
// handle that names no object changes nothing.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  GdiObject* o = FindGdiObject(object);
  if (!o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case GdiKind::Font:
      old = reinterpret_cast<HGDIOBJ>(m_state.font);
      m_state.font = reinterpret_cast<HFONT>(object);
      break;
    case GdiKind::Pen:
      old = reinterpret_cast<HGDIOBJ>(
          m_state.pen ? m_state.pen : reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
      m_state.pen = reinterpret_cast<HPEN>(object);
      break;
    case GdiKind::Brush:
      old = reinterpret_cast<HGDIOBJ>(
          m_state.brush ? m_state.brush : reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      m_state.brush = reinterpret_cast<HBRUSH>(object);
      break;
    case GdiKind::Bitmap: {
      // Only a memory DC draws into a bitmap, and selectedInto keeps a bitmap in one DC at a time;
      // selecting it again into the same DC is allowed.
      if (m_kind != Kind::Memory) return nullptr;
      if (o->selectedInto && o->selectedInto != m_hDC) return nullptr;  // in another DC already
      old = reinterpret_cast<HGDIOBJ>(m_state.bitmap);
      // The old bitmap is released before the new one is marked. The other way round, reselecting
      // the same bitmap would leave it unmarked.
      if (GdiObject* previous = FindGdi(m_state.bitmap, GdiKind::Bitmap))
        previous->selectedInto = nullptr;
      m_state.bitmap = reinterpret_cast<HBITMAP>(object);
      o->selectedInto = m_hDC;
      // The drawing area becomes the bitmap's, from (0, 0) to its size in pixels; a clip already
      // set still applies on top.
      m_base = Region(CRect(CPoint(0, 0), o->size));
      break;
    }
    case GdiKind::Region:
      // A region is copied into the clip and not held as a selected object, so there is no old one
      // to return.
      SelectClipRgn(CRgn::FromHandle(reinterpret_cast<HRGN>(object)));
      return nullptr;
    case GdiKind::Icon:
      return nullptr;
  }
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  GdiObject* o = FindGdiObject(stock);
  if (!o) return nullptr;
  HGDIOBJ old = SelectObject(stock);
  // The old object has the same kind as the stock one just selected, so the stock object's kind
  // tells which wrapper fits.
  switch (o->kind) {
    case GdiKind::Font:
      return CFont::FromHandle(reinterpret_cast<HFONT>(old));
    case GdiKind::Pen:
      return CPen::FromHandle(reinterpret_cast<HPEN>(old));
    case GdiKind::Brush:
      return CBrush::FromHandle(reinterpret_cast<HBRUSH>(old));
    default:
      return nullptr;
  }
}

// Replaces the clip rather than narrowing it; null removes it. The region is taken as it is, in
// device coordinates, unlike the rectangles of IntersectClipRect. The result describes what
// remains visible after the clip meets m_base.
int CDC::SelectClipRgn(CRgn* region) {
  const Region* r = region ? region->GetRegion() : nullptr;
  if (region && !r) return ERROR_REGION;
  m_state.clipSet = r != nullptr;
  m_state.clip = r ? *r : Region();
  Region visible = Visible();
  return visible.IsEmpty() ? NULLREGION
                           : (visible.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(m_state.font); }
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(m_state.pen ? m_state.pen
                                      : reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(m_state.brush ? m_state.brush
                                          : reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(m_state.bitmap); }

// The returned number is the new depth, so the first save gives 1, which RestoreDC accepts as it
// stands.
int CDC::SaveDC() {
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  int depth = static_cast<int>(m_saved.size());
  // Positive numbers name a level, negative ones count back from the top: with three saved, -1 is
  // index 2 and 2 is index 1. Restoring index 1 also discards the level above it.
  int index = saved < 0 ? depth + saved : saved - 1;
  if (index < 0 || index >= depth) return FALSE;
  // Copied out first, as the resize below destroys the saved entry.
  State state = m_saved[static_cast<std::size_t>(index)];
  m_saved.resize(static_cast<std::size_t>(index));
  // The bitmap goes through SelectObject, before the state is overwritten, so that its
  // selectedInto mark and m_base follow the change; assigning m_state alone would leave both at
  // the newer bitmap.
  if (state.bitmap != m_state.bitmap) SelectObject(reinterpret_cast<HGDIOBJ>(state.bitmap));
  m_state = state;
  return TRUE;
}

// --- Attributes ---

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_state.textColor;
  // Keeps the red, green and blue bytes and drops the top one, so recorded colours compare as
  // plain RGB values.
  m_state.textColor = color & 0xFFFFFF;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF old = m_state.bkColor;
  m_state.bkColor = color & 0xFFFFFF;
  return old;
}

int CDC::SetBkMode(int mode) {
  int old = m_state.bkMode;
  // An unknown mode is ignored, but the current one is still returned.
  if (mode == TRANSPARENT || mode == OPAQUE) m_state.bkMode = mode;
  return old;
}

int CDC::SetROP2(int mode) {
  int old = m_state.rop2;
  m_state.rop2 = mode;
  return old;
}

UINT CDC::SetTextAlign(UINT flags) {
  UINT old = m_state.textAlign;
  m_state.textAlign = flags;
  return old;
}

// --- Mapping ---

int CDC::SetMapMode(int mode) {
  int old = m_state.mapMode;
  m_state.mapMode = mode;
  // Back to one logical unit per pixel. The origins are left alone, so an offset set earlier goes
  // on applying.
  if (mode == MM_TEXT) {
    m_state.windowExt = CSize(1, 1);
    m_state.viewportExt = CSize(1, 1);
  }
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  CPoint old = m_state.windowOrg;
  m_state.windowOrg = CPoint(x, y);
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = m_state.viewportOrg;
  m_state.viewportOrg = CPoint(x, y);
  return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  CPoint old = m_state.viewportOrg;
  m_state.viewportOrg.Offset(dx, dy);
  return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  CPoint old = m_state.windowOrg;
  m_state.windowOrg.Offset(dx, dy);
  return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  CSize old = m_state.windowExt;
  if (m_state.mapMode == MM_ANISOTROPIC || m_state.mapMode == MM_ISOTROPIC) {
    // A zero extent is refused because ToDevice and DeviceHeight divide by the window extent, and
    // DPtoLP divides by the viewport extent.
    if (cx != 0 && cy != 0) m_state.windowExt = CSize(cx, cy);
  }
  return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  CSize old = m_state.viewportExt;
  if (m_state.mapMode == MM_ANISOTROPIC || m_state.mapMode == MM_ISOTROPIC) {
    if (cx != 0 && cy != 0) m_state.viewportExt = CSize(cx, cy);
  }
  return old;
}

// Moves to the window origin, scales, then adds the viewport origin. With window origin 10 and
// extent 100, viewport origin 5 and extent 200, x = 30 gives 20 * 200 / 100 + 5 = 45. Multiplying
// first, in 64 bits, keeps the fraction that dividing first would lose; the quotient is cut toward
// zero.
CPoint CDC::ToDevice(int x, int y) const {
  const State& s = m_state;
  long long dx = static_cast<long long>(x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx +
                 s.viewportOrg.x;
  long long dy = static_cast<long long>(y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy +
                 s.viewportOrg.y;
  return CPoint(static_cast<int>(dx), static_cast<int>(dy));
}

CRect CDC::ToDevice(const CRect& rect) const {
  CPoint a = ToDevice(rect.left, rect.top);
  CPoint b = ToDevice(rect.right, rect.bottom);
  CRect r(a.x, a.y, b.x, b.y);
  // Extents of opposite sign flip an axis and swap the edges; clipping and the ops need left <=
  // right and top <= bottom.
  r.NormalizeRect();
  return r;
}

void CDC::LPtoDP(CPoint* points, int count) const {
  for (int i = 0; points && i < count; ++i) points[i] = ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(CRect* rect) const {
  if (rect) *rect = ToDevice(*rect);
}

// The inverse of ToDevice: with the numbers given there, 45 gives 40 * 100 / 200 + 10 = 30. Both
// ways cut fractions, so a round trip can miss by a little when the extents differ.
void CDC::DPtoLP(CPoint* points, int count) const {
  const State& s = m_state;
  for (int i = 0; points && i < count; ++i) {
    long long x =
        static_cast<long long>(points[i].x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx +
        s.windowOrg.x;
    long long y =
        static_cast<long long>(points[i].y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy +
        s.windowOrg.y;
    points[i] = CPoint(static_cast<int>(x), static_cast<int>(y));
  }
}

void CDC::DPtoLP(CRect* rect) const {
  if (!rect) return;
  CPoint pts[2] = {rect->TopLeft(), rect->BottomRight()};
  DPtoLP(pts, 2);
  *rect = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
  rect->NormalizeRect();
}

// A printer answers for its resolution and page size first; an index it does not handle falls
// through to the common answers below.
int CDC::GetDeviceCaps(int index) const {
  CRect screen = CRect(CPoint(0, 0), m_base.Bounds().Size());
  if (m_kind == Kind::Printer) {
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY:
        return m_printer.dpi;
      case HORZRES:
        return m_printer.pageSize.cx;
      case VERTRES:
        return m_printer.pageSize.cy;
      default:
        break;
    }
  }
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kScreenDpi;
    case HORZRES:
      // A window DC reports the whole screen and not its own visible area; other kinds report the
      // size of m_base, which for a memory DC is that of its bitmap.
      return m_kind == Kind::Window ? PrimaryScreenSizeOfWindowDc().cx : screen.Width();
    case VERTRES:
      return m_kind == Kind::Window ? PrimaryScreenSizeOfWindowDc().cy : screen.Height();
    case BITSPIXEL:
      return 32;
    case NUMCOLORS:
      // GDI's answer for devices with more than 8 bits per pixel, where there is no countable
      // colour table.
      return -1;
    default:
      return 0;
  }
}

int CDC::DeviceHeight(int logicalHeight) const {
  // Only the extents lose their sign. The height keeps its own, because a negative LOGFONT height
  // means character height and a positive one cell height: -12 with extents 200 to 100 gives -24.
  return static_cast<int>(static_cast<long long>(logicalHeight) * std::abs(m_state.viewportExt.cy) /
                          std::abs(m_state.windowExt.cy));
}

// --- Clipping ---

Region CDC::Visible() const {
  // Both regions are in device coordinates, so a mapping change after a clip was set does not move
  // the clip.
  Region visible = m_base;
  if (m_state.clipSet) visible.Intersect(m_state.clip);
  return visible;
}

// `extraClip` is in logical coordinates and narrows this one result; m_state is not changed.
Region CDC::EffectiveClip(const CRect* extraClip) const {
  Region clip = Visible();
  if (extraClip) clip.Intersect(ToDevice(*extraClip));
  return clip;
}

int CDC::GetClipBox(CRect* rect) const {
  Region visible = Visible();
  if (rect) {
    *rect = visible.Bounds();
    // The clip is kept in device units, while callers compare the box with their logical
    // coordinates.
    DPtoLP(rect);
  }
  return visible.IsEmpty() ? NULLREGION
                           : (visible.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  // Starts from the visible area and not from m_state.clip, which is empty while no clip is set:
  // intersecting that would hide everything. ExcludeClipRect does the same, as subtracting from an
  // empty region would leave nothing.
  Region clip = Visible();
  clip.Intersect(ToDevice(CRect(left, top, right, bottom)));
  m_state.clip = clip;
  m_state.clipSet = true;
  return clip.IsEmpty() ? NULLREGION : (clip.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  Region clip = Visible();
  clip.Subtract(ToDevice(CRect(left, top, right, bottom)));
  m_state.clip = clip;
  m_state.clipSet = true;
  return clip.IsEmpty() ? NULLREGION : (clip.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL CDC::PtVisible(int x, int y) const {
  return Visible().Contains(ToDevice(x, y)) ? TRUE : FALSE;
}

BOOL CDC::RectVisible(const CRect* rect) const {
  if (!rect) return FALSE;
  // Asked for every cell of a grid painting scattered cells: no copy of the area unless a clip
  // narrows it.
  const CRect device = ToDevice(*rect);
  if (!m_state.clipSet) return m_base.Intersects(device) ? TRUE : FALSE;
  return Visible().Intersects(device) ? TRUE : FALSE;
}

// --- Recording helpers ---

void CDC::Record(DrawOp op, const CRect* extraClip) {
  if (m_kind == Kind::Info) return;
  op.clip = EffectiveClip(extraClip);
  op.rop2 = m_state.rop2;
  Target()->Add(std::move(op));
}

BrushDesc CDC::DescribeBrush(HBRUSH brush) const {
  GdiObject* o = FindGdi(brush, GdiKind::Brush);
  if (!o) {
    // A handle that is no brush object may stand for a system colour, as window class brushes do.
    // If it is not that either, the result is a null brush, which fills nothing.
    int sys = SysColorOfClassBrush(brush);
    BrushDesc d;
    if (sys >= 0) {
      d.kind = BrushDesc::Kind::System;
      d.sysColorIndex = sys;
      d.color = GetSysColor(sys);
    } else {
      d.kind = BrushDesc::Kind::Null;
    }
    return d;
  }
  BrushDesc d = o->brush;
  // The colour is looked up anew at each use, so a brush made before a change of the system
  // colours records the current one.
  if (d.kind == BrushDesc::Kind::System) d.color = GetSysColor(d.sysColorIndex);
  return d;
}

BrushDesc CDC::CurrentBrushDesc() const {
  return DescribeBrush(m_state.brush ? m_state.brush
                                     : reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

PenDesc CDC::CurrentPenDesc() const {
  GdiObject* o = FindGdi(
      m_state.pen ? m_state.pen : reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)), GdiKind::Pen);
  return o ? o->pen : PenDesc{};
}

LOGFONT CDC::CurrentLogFont() const {
  GdiObject* o = FindGdi(m_state.font, GdiKind::Font);
  // A font that is unset or no longer exists falls back to the system font, so measuring and
  // recording work from the same font.
  if (!o) o = FindGdi(GetStockObject(SYSTEM_FONT), GdiKind::Font);
  return o ? o->font : LOGFONT{};
}

// --- Text ---

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm) return FALSE;
  *tm = GetFontMetrics().Metrics(CurrentLogFont());
  return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const {
  LOGFONT lf = CurrentLogFont();
  const FontMetricsProvider& fm = GetFontMetrics();
  // The height is that of one line, even for an empty text.
  return CSize(fm.TextWidth(lf, text.Str()), fm.Metrics(lf).tmHeight);
}

// For callers that have not measured the text: builds its box from the current font and leaves the
// rest to RecordTextLine.
void CDC::DrawTextLine(const CString& text, int x, int y, UINT format, const CRect& layout,
                       bool clipToLayout, int mnemonic) {
  const LOGFONT lf = CurrentLogFont();
  const FontMetricsProvider& fm = GetFontMetrics();
  RecordTextLine(text, CRect(x, y, x + fm.TextWidth(lf, text.Str()), y + fm.Metrics(lf).tmHeight),
                 format, layout, clipToLayout, lf, mnemonic);
}

// `box` is the measured extent of the text, `layout` the rectangle it was aligned in. This
// bypasses Record, so it repeats the Info check, the clip and the raster mode itself; a change to
// what Record stamps on an op must be made here as well.
void CDC::RecordTextLine(const CString& text, const CRect& box, UINT format, const CRect& layout,
                         bool clipToLayout, const LOGFONT& lf, int mnemonic) {
  if (m_kind == Kind::Info) return;
  // Built where it is kept: a list paints thousands of texts.
  DrawOp& op = Target()->AddNew();
  op.kind = DrawOpKind::Text;
  op.rect = ToDevice(box);
  op.layoutRect = ToDevice(layout);
  op.text = text;
  op.format = format;
  op.mnemonic = mnemonic;
  op.font = DescribeFont(lf);
  // The height 0 is replaced before scaling, so the substitute follows the mapping too: with
  // extents 200 to 100, -11 is recorded as -22.
  op.font.height = lf.lfHeight == 0 ? -11 : lf.lfHeight;
  if (m_state.mapMode != MM_TEXT) op.font.height = DeviceHeight(op.font.height);
  op.textColor = m_state.textColor;
  op.bkColor = m_state.bkColor;
  op.bkMode = m_state.bkMode;
  op.clip = EffectiveClip(clipToLayout ? &layout : nullptr);
  op.rop2 = m_state.rop2;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  LOGFONT lf = CurrentLogFont();
  const FontMetricsProvider& fm = GetFontMetrics();
  TEXTMETRIC tm = fm.Metrics(lf);
  const int width = fm.TextWidth(lf, text.Str());
  const UINT align = m_state.textAlign;
  // With TA_UPDATECP the stored position replaces the arguments, so successive calls continue one
  // another.
  if (align & TA_UPDATECP) {
    x = m_state.position.x;
    y = m_state.position.y;
  }
  int left = x;
  // The flags share bits: TA_CENTER contains TA_RIGHT, and TA_BASELINE contains TA_BOTTOM. The
  // wider value is therefore compared in full and tested first; a simple `&` test would take
  // right-aligned text for centred.
  if ((align & TA_CENTER) == TA_CENTER) {
    left = x - width / 2;
  } else if (align & TA_RIGHT) {
    left = x - width;
  }
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - tm.tmAscent;
  } else if (align & TA_BOTTOM) {
    top = y - tm.tmHeight;
  }
  DrawTextLine(text, left, top, 0, CRect(left, top, left + width, top + tm.tmHeight), false);
  if (align & TA_UPDATECP) m_state.position.x = (align & TA_RIGHT) ? left : left + width;
  return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const CRect* rect, const CString& text,
                     const int*) {
  // The background is recorded before the text so that it lies beneath it, and before the check
  // for empty text, because a call with ETO_OPAQUE and no text is a common way to fill a
  // rectangle.
  if ((options & ETO_OPAQUE) && rect) {
    DrawOp fill;
    fill.kind = DrawOpKind::FillRect;
    fill.rect = ToDevice(*rect);
    fill.brush.color = m_state.bkColor;
    Record(std::move(fill));
  }
  if (text.IsEmpty()) return TRUE;
  if ((options & ETO_CLIPPED) && rect) {
    // The narrower clip lasts for this text only; RestoreDC(-1) takes back the state just saved.
    SaveDC();
    IntersectClipRect(*rect);
    TextOut(x, y, text);
    RestoreDC(-1);
    return TRUE;
  }
  return TextOut(x, y, text);
}

int CDC::DrawText(const char* text, int length, CRect* rect, UINT format) {
  if (!text) return 0;
  // A negative length means the text ends at its null character.
  return DrawText(length < 0 ? CString(text) : CString(text, length), rect, format);
}

// Measures or records text inside `rect` and returns the height used. Plain single lines take the
// short way; the rest is stripped of prefixes, split into lines, then measured or recorded line by
// line.
int CDC::DrawText(const CString& textIn, CRect* rect, UINT format) {
  if (!rect) return 0;
  const LOGFONT lf = CurrentLogFont();
  const FontMetricsProvider& fm = GetFontMetrics();
  const TEXTMETRIC tm = fm.Metrics(lf);
  const int lineHeight = tm.tmHeight;
  // One line that needs no rewriting (the common cell of a list: no prefix, no tab, room for
  // all of it) is measured once and recorded as it stands.
  constexpr UINT kEllipses = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
  const int rawWidth = DrawTextPlainWidth(fm, lf, textIn.Str(), format);
  // With an ellipsis flag the short way is open only if the text already fits, since otherwise it
  // must be cut.
  if (rawWidth >= 0 && (!(format & kEllipses) || rawWidth <= rect->Width())) {
    return DrawPlainTextLine(textIn, rawWidth, lineHeight, rect, format, lf);
  }
  std::size_t mnemonic = std::string::npos;
  const std::string text = DrawTextShown(textIn.Str(), format, mnemonic);
  const std::vector<std::string> lines = DrawTextLines(fm, lf, text, format, rect->Width());
  const int total = lineHeight * static_cast<int>(lines.size());
  // Measuring only: nothing is recorded, left and top stay, and right and bottom close around the
  // text. Wrapping has already used the width passed in.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, fm.TextWidth(lf, line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  const bool oneLine = format & DT_SINGLELINE;
  const int firstY = oneLine ? DrawTextTop(*rect, lineHeight, format) : rect->top;
  int y = firstY;
  std::size_t searched = 0;
  for (const std::string& line : lines) {
    const int x = DrawTextLeft(*rect, fm.TextWidth(lf, line), format);
    // Called for each line in order, as `searched` carries the place reached from one line to the
    // next.
    const int lineMnemonic = DrawTextLineMnemonic(text, line, mnemonic, searched);
    if (!line.empty()) {
      DrawTextLine(CString(line), x, y, format, *rect, !(format & DT_NOCLIP), lineMnemonic);
    }
    // A blank line records no op but still takes up its height.
    y += lineHeight;
  }
  // For a line placed lower down, the result runs from the top of the rect to the bottom of the
  // text: 16 high and centred in 40, it starts at 12 and returns 28.
  if (oneLine && (format & (DT_VCENTER | DT_BOTTOM))) return firstY - rect->top + lineHeight;
  return total;
}

// The short way of DrawText. The caller has checked that this is a single line and passes its
// width, so it is not measured again; the results match those of the long way.
int CDC::DrawPlainTextLine(const CString& text, int width, int height, CRect* rect, UINT format,
                           const LOGFONT& lf) {
  if (format & DT_CALCRECT) {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  const int y = DrawTextTop(*rect, height, format);
  const int x = DrawTextLeft(*rect, width, format);
  if (!text.IsEmpty()) {
    RecordTextLine(text, CRect(x, y, x + width, y + height), format, *rect, !(format & DT_NOCLIP),
                   lf);
  }
  return (format & (DT_VCENTER | DT_BOTTOM)) ? y - rect->top + height : height;
}

// --- Fills and shapes ---

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
  // Filling solid sets the DC's background colour, as the opaque text output it is made of does.
  SetBkColor(color);
  DrawOp op;
  op.kind = DrawOpKind::FillRect;
  op.rect = ToDevice(rect);
  op.brush.color = color & 0xFFFFFF;
  Record(std::move(op));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

void CDC::FillRect(const CRect* rect, CBrush* brush) {
  if (!rect) return;
  DrawOp op;
  op.kind = DrawOpKind::FillRect;
  op.rect = ToDevice(*rect);
  // Without a brush the DC's current one is used.
  op.brush = brush ? DescribeBrush(*brush) : CurrentBrushDesc();
  Record(std::move(op));
}

void CDC::FrameRect(const CRect* rect, CBrush* brush) {
  if (!rect) return;
  DrawOp op;
  op.kind = DrawOpKind::Rectangle;
  op.rect = ToDevice(*rect);
  // The null brush leaves the inside untouched; the brush passed in only lends its colour to a
  // one-pixel pen, whatever pen is selected.
  op.brush.kind = BrushDesc::Kind::Null;
  BrushDesc b = brush ? DescribeBrush(*brush) : CurrentBrushDesc();
  op.pen = PenDesc{PS_SOLID, 1, b.color};
  Record(std::move(op));
}

void CDC::InvertRect(const CRect* rect) {
  if (rect) PatBlt(rect->left, rect->top, rect->Width(), rect->Height(), DSTINVERT);
}

BOOL CDC::PatBlt(int x, int y, int cx, int cy, DWORD rop) {
  DrawOp op;
  op.kind = DrawOpKind::PatBlt;
  op.rect = ToDevice(CRect(x, y, x + cx, y + cy));
  op.rop = rop;
  op.brush = CurrentBrushDesc();
  // These two codes ignore the brush, so they are recorded as plain black or white fills.
  if (rop == BLACKNESS || rop == WHITENESS) {
    op.kind = DrawOpKind::FillRect;
    op.brush = BrushDesc{BrushDesc::Kind::Solid,
                         rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255), -1, -1};
  }
  Record(std::move(op));
  return TRUE;
}

// Shared by Rectangle and Ellipse: the current brush fills the shape and the current pen outlines
// it.
BOOL CDC::DrawShape(DrawOpKind kind, const CRect& rect) {
  DrawOp op;
  op.kind = kind;
  op.rect = ToDevice(rect);
  op.brush = CurrentBrushDesc();
  op.pen = CurrentPenDesc();
  Record(std::move(op));
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  return DrawShape(DrawOpKind::Rectangle, CRect(left, top, right, bottom));
}

BOOL CDC::Rectangle(const CRect* rect) {
  return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::RoundRect(const CRect* rect, CPoint) { return Rectangle(rect); }

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  return DrawShape(DrawOpKind::Ellipse, CRect(left, top, right, bottom));
}

BOOL CDC::Ellipse(const CRect* rect) {
  return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

void CDC::Draw3dRect(const CRect* rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  DrawOp op;
  op.kind = DrawOpKind::Rect3d;
  op.rect = ToDevice(*rect);
  op.color = topLeft & 0xFFFFFF;
  op.color2 = bottomRight & 0xFFFFFF;
  Record(std::move(op));
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  CRect r(x, y, x + cx, y + cy);
  Draw3dRect(&r, topLeft, bottomRight);
}

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  DrawOp op;
  op.kind = DrawOpKind::Edge;
  op.rect = ToDevice(*rect);
  op.part = static_cast<int>(edge);
  op.state = static_cast<int>(flags);
  Record(std::move(op));
  // The op already holds the full rectangle; only now is the caller's moved in, on the sides that
  // were asked for. With an edge width of 2 on all sides, (0, 0, 100, 20) becomes (2, 2, 98, 18).
  if (flags & BF_ADJUST) {
    const int width = EdgeWidth(edge, flags);
    if (flags & BF_LEFT) rect->left += width;
    if (flags & BF_TOP) rect->top += width;
    if (flags & BF_RIGHT) rect->right -= width;
    if (flags & BF_BOTTOM) rect->bottom -= width;
  }
  return TRUE;
}

void CDC::DrawFocusRect(const CRect* rect) {
  if (!rect) return;
  DrawOp op;
  op.kind = DrawOpKind::FocusRect;
  op.rect = ToDevice(*rect);
  Record(std::move(op));
}

BOOL CDC::DrawFrameControl(CRect* rect, UINT type, UINT state) {
  if (!rect) return FALSE;
  DrawOp op;
  op.kind = DrawOpKind::FrameControl;
  op.rect = ToDevice(*rect);
  op.part = static_cast<int>(type);
  op.state = static_cast<int>(state);
  Record(std::move(op));
  // Leaves the caller the area inside the button's border; other control types keep their
  // rectangle.
  if ((state & DFCS_ADJUSTRECT) && type == DFC_BUTTON) rect->DeflateRect(2, 2);
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = m_state.position;
  // Kept in logical units and converted when a line is drawn, so a mapping change in between
  // affects where that line starts.
  m_state.position = CPoint(x, y);
  return old;
}

void CDC::DrawLine(const std::vector<CPoint>& points, DrawOpKind kind) {
  DrawOp op;
  op.kind = kind;
  for (const CPoint& p : points) op.points.push_back(ToDevice(p.x, p.y));
  op.pen = CurrentPenDesc();
  op.brush = CurrentBrushDesc();
  // Only a polygon encloses an area to fill; open lines are recorded with a null brush.
  if (kind != DrawOpKind::Polygon) op.brush.kind = BrushDesc::Kind::Null;
  if (!op.points.empty()) {
    // Each point counts as a one-pixel square, so a level line still has a box with some height:
    // (2, 5) to (10, 5) gives (2, 5, 11, 6).
    CRect box(op.points[0], CSize(1, 1));
    for (const CPoint& p : op.points) box.UnionRect(box, CRect(p, CSize(1, 1)));
    op.rect = box;
  }
  Record(std::move(op));
}

BOOL CDC::LineTo(int x, int y) {
  DrawLine({m_state.position, CPoint(x, y)}, DrawOpKind::Line);
  // The end becomes the start of the next LineTo, which lets calls chain into a path.
  m_state.position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
  if (!points || count < 2) return FALSE;
  DrawLine(std::vector<CPoint>(points, points + count), DrawOpKind::Polyline);
  return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count) {
  if (!points || count < 2) return FALSE;
  DrawLine(std::vector<CPoint>(points, points + count), DrawOpKind::Polygon);
  return TRUE;
}

// `points` holds the lines one after another and `counts` says how many belong to each: {2, 3}
// reads five points, the first two for the first line. The array must hold at least the sum of the
// counts.
BOOL CDC::PolyPolyline(const CPoint* points, const DWORD* counts, int polylines) {
  if (!points || !counts || polylines <= 0) return FALSE;
  std::vector<CPoint> all;
  DrawOp op;
  op.kind = DrawOpKind::PolyPolyline;
  for (int i = 0; i < polylines; ++i) {
    op.counts.push_back(static_cast<int>(counts[i]));
    for (DWORD k = 0; k < counts[i]; ++k) all.push_back(*points++);
  }
  for (const CPoint& p : all) op.points.push_back(ToDevice(p.x, p.y));
  op.pen = CurrentPenDesc();
  op.brush.kind = BrushDesc::Kind::Null;
  if (!op.points.empty()) {
    CRect box(op.points[0], CSize(1, 1));
    for (const CPoint& p : op.points) box.UnionRect(box, CRect(p, CSize(1, 1)));
    op.rect = box;
  }
  Record(std::move(op));
  return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  DrawOp op;
  op.kind = DrawOpKind::Pixel;
  CPoint p = ToDevice(x, y);
  // One device pixel whatever the mapping: the point is converted, but the size is not scaled.
  op.rect = CRect(p, CSize(1, 1));
  op.color = color & 0xFFFFFF;
  Record(std::move(op));
  return color & 0xFFFFFF;
}

// Nothing is rasterised, so the colour is worked out from the recorded ops. CLR_INVALID means
// there is no list to ask or the list gives no colour for that point.
COLORREF CDC::GetPixel(int x, int y) const {
  std::shared_ptr<const DisplayList> record = GetRecord();
  if (!record) return CLR_INVALID;
  std::optional<COLORREF> c = record->ColorAt(ToDevice(x, y));
  return c ? *c : CLR_INVALID;
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                       ULONG meshCount, ULONG mode) {
  if (!vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
    return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < meshCount; ++i) {
    // Checked one rectangle at a time: a bad index ends the call with FALSE, while the gradients
    // before it stay recorded.
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    const TRIVERTEX& a = vertices[rects[i].UpperLeft];
    const TRIVERTEX& b = vertices[rects[i].LowerRight];
    DrawOp op;
    op.kind = DrawOpKind::Gradient;
    op.rect = ToDevice(CRect(a.x, a.y, b.x, b.y));
    op.color = FromTriVertex(a);
    op.color2 = FromTriVertex(b);
    op.vertical = mode == GRADIENT_FILL_RECT_V;
    Record(std::move(op));
  }
  return TRUE;
}

// --- Pictures ---

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, DWORD rop) {
  // Without a source this is a pattern fill with the current brush.
  if (!source) return PatBlt(x, y, cx, cy, rop);
  DrawOp op;
  op.rect = ToDevice(CRect(x, y, x + cx, y + cy));
  op.rop = rop;
  // The source point goes through the source DC's own mapping, which can differ from this one.
  op.sourceOrigin = source->ToDevice(xSrc, ySrc);
  GdiObject* bm =
      source->m_kind == Kind::Memory ? FindGdi(source->m_state.bitmap, GdiKind::Bitmap) : nullptr;
  if (bm && bm->picture) {
    op.kind = DrawOpKind::Blit;
    // Shared, not copied; Target() clones the picture before the next drawing changes it. This
    // also covers a bitmap blitted onto itself: the op's reference makes the count 2, so the op
    // goes into a fresh list and never into the one it points to.
    op.source = bm->picture;
  } else if (bm) {
    // A bitmap without a picture is recorded by its resource id and name.
    op.kind = DrawOpKind::Bitmap;
    op.imageId = bm->resourceId;
    op.imageName = bm->resourceName;
  } else if (std::shared_ptr<const DisplayList> record = source->GetRecord()) {
    op.kind = DrawOpKind::Blit;
    // Here a copy is needed: a window or page list is written in place, without the sharing check
    // that bitmaps get, so a shared one would go on changing after the blit.
    op.source = std::make_shared<DisplayList>(*record);
  } else {
    return FALSE;
  }
  Record(std::move(op));
  return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int cx, int cy, CDC* source, int xSrc, int ySrc, int, int,
                     DWORD rop) {
  return BitBlt(x, y, cx, cy, source, xSrc, ySrc, rop);
}

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT) {
  GdiObject* o = FindGdi(icon, GdiKind::Icon);
  if (!o) return FALSE;
  DrawOp op;
  op.kind = DrawOpKind::Icon;
  // Both sizes must be positive; otherwise the icon's own size is used.
  CSize size = cx > 0 && cy > 0 ? CSize(cx, cy) : o->size;
  op.rect = ToDevice(CRect(CPoint(x, y), size));
  op.imageId = o->resourceId;
  op.imageName = o->resourceName;
  Record(std::move(op));
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  return DrawIconEx(x, y, icon, TableSystemMetric(SM_CXICON), TableSystemMetric(SM_CYICON));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH) {
  GdiObject* o = FindGdi(icon, GdiKind::Icon);
  if (!o) return FALSE;
  DrawOp op;
  op.kind = DrawOpKind::Icon;
  // A width of zero or less selects the icon's own size.
  op.rect = ToDevice(CRect(pt, size.cx > 0 ? size : o->size));
  op.imageId = o->resourceId;
  op.imageName = o->resourceName;
  op.greyed = (flags & DSS_DISABLED) != 0;
  Record(std::move(op));
  return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, HBRUSH) {
  GdiObject* o = bitmap ? FindGdiObject(bitmap->m_hObject, GdiKind::Bitmap) : nullptr;
  if (!o) return FALSE;
  DrawOp op;
  // As in BitBlt, a drawn bitmap shares its picture with the op, and one without a picture is
  // named by its resource.
  op.kind = o->picture ? DrawOpKind::Blit : DrawOpKind::Bitmap;
  op.rect = ToDevice(CRect(pt, size.cx > 0 ? size : o->size));
  op.source = o->picture;
  op.imageId = o->resourceId;
  op.imageName = o->resourceName;
  op.greyed = (flags & DSS_DISABLED) != 0;
  Record(std::move(op));
  return TRUE;
}

// Records which theme part to show and in which state, with no colours or pixels, so the look is
// left to whoever plays the list back.
void CDC::RecordThemePart(const CString& themeClass, int part, int state, const CRect& rect) {
  DrawOp op;
  op.kind = DrawOpKind::ThemePart;
  op.rect = ToDevice(rect);
  op.themeClass = themeClass;
  op.part = part;
  op.state = state;
  Record(std::move(op));
}

// The image is named by list id and index, so no pixels are copied into the op.
void CDC::RecordImage(UINT imageListId, int index, const CRect& rect, UINT flags) {
  DrawOp op;
  op.kind = DrawOpKind::ImageListImage;
  op.rect = ToDevice(rect);
  op.imageId = imageListId;
  op.imageIndex = index;
  op.imageFlags = flags;
  Record(std::move(op));
}
