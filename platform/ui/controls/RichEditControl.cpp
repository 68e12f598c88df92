#include "platform/ui/controls/RichEditControl.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/RichEditDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }

constexpr COLORREF kLinkColor = RGB(0, 0, 255);

bool IsBreakAt(const std::string& t, std::size_t i) {
  return t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n';
}

std::size_t NextPosition(const std::string& t, std::size_t i) {
  return IsBreakAt(t, i) ? i + 2 : NextCharBoundary(t, i);
}

LONG RichOfByte(const std::string& t, std::size_t byte) {
  LONG n = 0;
  for (std::size_t i = 0; i < byte && i < t.size(); i = NextPosition(t, i)) ++n;
  return n;
}

// The byte where character `pos` starts; the end for a negative or too large position.
std::size_t ByteOfRich(const std::string& t, LONG pos) {
  if (pos < 0) return t.size();
  std::size_t i = 0;
  for (LONG n = 0; n < pos && i < t.size(); ++n) i = NextPosition(t, i);
  return i;
}

std::string NormaliseBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool StartsAt(const std::string& t, std::size_t i, const char* prefix) {
  for (std::size_t k = 0; prefix[k]; ++k) {
    if (i + k >= t.size() ||
        std::tolower(static_cast<unsigned char>(t[i + k])) != static_cast<unsigned char>(prefix[k]))
      return false;
  }
  return true;
}

bool EndsLink(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '"';
}

void DetectLinks(RichEditControl& m, const std::string& t) {
  m.detectedLink.assign(t.size(), false);
  if (!m.detectUrls) return;
  static const char* const kStarts[] = {"http://", "https://", "ftp://", "mailto:", "www."};
  std::size_t i = 0;
  while (i < t.size()) {
    const bool wordStart = i == 0 || EndsLink(t[i - 1]) || t[i - 1] == '(' || t[i - 1] == '\'';
    const bool starts = wordStart && std::any_of(std::begin(kStarts), std::end(kStarts),
                                                 [&](const char* p) { return StartsAt(t, i, p); });
    if (!starts) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < t.size() && !EndsLink(t[end])) ++end;
    while (end > i && std::string_view(".,;:!?)'").find(t[end - 1]) != std::string_view::npos)
      --end;
    std::fill(m.detectedLink.begin() + static_cast<std::ptrdiff_t>(i),
              m.detectedLink.begin() + static_cast<std::ptrdiff_t>(end), true);
    i = std::max(end, i + 1);
  }
}

// Fits the formats to the text as it is now: what changed since last time (the middle between
// the common start and end) gets the format of the character before it.
void Fit(RichEditControl& m, const std::string& t) {
  if (t == m.lastText && m.formats.size() == t.size()) return;
  const std::string& old = m.lastText;
  if (m.formats.size() != old.size()) m.formats.assign(old.size(), m.defaultFormat);
  std::size_t prefix = 0;
  while (prefix < old.size() && prefix < t.size() && old[prefix] == t[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old.size() - prefix && suffix < t.size() - prefix &&
         old[old.size() - 1 - suffix] == t[t.size() - 1 - suffix]) {
    ++suffix;
  }
  RichCharFormat inserted = prefix > 0 ? m.formats[prefix - 1] : m.defaultFormat;
  inserted.link = false;
  const auto at = m.formats.begin() + static_cast<std::ptrdiff_t>(prefix);
  m.formats.erase(at, at + static_cast<std::ptrdiff_t>(old.size() - suffix - prefix));
  m.formats.insert(m.formats.begin() + static_cast<std::ptrdiff_t>(prefix),
                   t.size() - suffix - prefix, inserted);
  m.lastText = t;
  DetectLinks(m, t);
}

bool IsLinkAt(const RichEditControl& m, std::size_t byte) {
  return byte < m.formats.size() && (m.formats[byte].link || m.detectedLink[byte]);
}

LOGFONT FontFor(LOGFONT lf, const RichCharFormat& f, bool link) {
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline || link ? 1 : 0;
  return lf;
}

COLORREF ColorFor(const RichCharFormat& f, bool link) {
  if (link) return kLinkColor;
  return f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color;
}

// Draws [from, to) at (x, y) in runs of one look; returns the x after it.
int DrawRuns(CDC& dc, const std::string& t, const RichEditControl& m, std::size_t from,
             std::size_t to, CPoint at, const LOGFONT& base, std::size_t selFrom, std::size_t selTo,
             int lineHeight) {
  int x = at.x;
  std::size_t i = from;
  while (i < to) {
    const bool link = IsLinkAt(m, i);
    const bool selected = i >= selFrom && i < selTo;
    std::size_t j = i + 1;
    while (j < to && m.formats[j] == m.formats[i] && IsLinkAt(m, j) == link &&
           (j >= selFrom && j < selTo) == selected) {
      ++j;
    }
    j = std::min(to, CharBoundaryAt(t, j) == j ? j : NextCharBoundary(t, j));
    const CString piece(t.substr(i, j - i));
    const LOGFONT lf = FontFor(base, m.formats[i], link);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(piece).cx;
    if (selected) {
      dc.FillSolidRect(CRect(x, at.y, x + width, at.y + lineHeight), GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      dc.SetTextColor(ColorFor(m.formats[i], link));
    }
    dc.TextOut(x, at.y, piece);
    dc.SelectObject(old);
    x += width;
    i = j;
  }
  return x;
}

void Paint(HWND h, const WindowState& s, RichEditControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, m.systemBackground ? GetSysColor(COLOR_WINDOW) : m.background);
  dc.SetBkMode(TRANSPARENT);
  const LOGFONT base = ControlLogFont(h);
  const int lineHeight = std::max<int>(1, ControlTextMetrics(h).tmHeight);
  const bool multiLine = (s.style & ES_MULTILINE) != 0;
  const bool showSelection =
      (WM().GetFocus() == h || (s.style & ES_NOHIDESEL)) && m.SelStart() != m.SelEnd();
  const std::size_t selFrom = showSelection ? m.SelStart() : 0;
  const std::size_t selTo = showSelection ? m.SelEnd() : 0;
  const std::vector<EditLine> lines = EditLines(h);
  const std::size_t first = multiLine ? static_cast<std::size_t>(std::max(0, m.firstLine)) : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const int y = multiLine ? static_cast<int>(i - first) * lineHeight
                            : std::max(0, (client.Height() - lineHeight) / 2);
    if (y >= client.bottom) break;
    const int x = m.leftMargin - (multiLine ? 0 : m.scrollX);
    DrawRuns(dc, s.text.Str(), m, lines[i].start, lines[i].end, CPoint(x, y), base, selFrom, selTo,
             lineHeight);
  }
}

// Prints characters from the range's start into its rectangle (twips) on a printer DC, a line
// at a time, breaking at spaces; the first character that did not fit.
LRESULT FormatRange(HWND h, const std::string& t, const RichEditControl& m, bool render,
                    const FORMATRANGE& range) {
  CDC* dc = CDC::FromHandle(range.hdc);
  if (!dc) return range.chrg.cpMin;
  const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
  const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  const CRect area(MulDiv(range.rc.left, dpiX, 1440), MulDiv(range.rc.top, dpiY, 1440),
                   MulDiv(range.rc.right, dpiX, 1440), MulDiv(range.rc.bottom, dpiY, 1440));
  LOGFONT base = ControlLogFont(h);
  base.lfHeight = MulDiv(base.lfHeight, dpiY, kScreenDpi);
  CFont font;
  font.CreateFontIndirect(&base);
  CFont* old = dc->SelectObject(&font);
  TEXTMETRIC tm;
  dc->GetTextMetrics(&tm);
  const int lineHeight = std::max<int>(1, tm.tmHeight);
  const std::size_t end = range.chrg.cpMax < 0 ? t.size() : ByteOfRich(t, range.chrg.cpMax);
  std::size_t pos = std::min(ByteOfRich(t, range.chrg.cpMin), end);
  const auto fits = [&](std::size_t from, std::size_t to) {
    return dc->GetTextExtent(CString(t.substr(from, to - from))).cx <= area.Width();
  };
  dc->SetBkMode(TRANSPARENT);
  for (int y = area.top; pos < end && y + lineHeight <= area.bottom; y += lineHeight) {
    std::size_t paragraphEnd = t.find("\r\n", pos);
    paragraphEnd = std::min(paragraphEnd == std::string::npos ? t.size() : paragraphEnd, end);
    std::size_t lineEnd = pos;
    while (lineEnd < paragraphEnd) {
      std::size_t next = lineEnd;
      while (next < paragraphEnd && t[next] == ' ') ++next;
      while (next < paragraphEnd && t[next] != ' ') next = NextCharBoundary(t, next);
      if (lineEnd > pos && !fits(pos, next)) break;
      lineEnd = next;
    }
    if (lineEnd > pos && !fits(pos, lineEnd)) {
      // One word wider than the page: as many characters as fit, at least one.
      std::size_t cut = NextCharBoundary(t, pos);
      while (cut < lineEnd && fits(pos, NextCharBoundary(t, cut))) cut = NextCharBoundary(t, cut);
      lineEnd = cut;
    }
    if (render) DrawRuns(*dc, t, m, pos, lineEnd, CPoint(area.left, y), base, 0, 0, lineHeight);
    pos = lineEnd;
    if (pos == paragraphEnd && pos < end) pos = std::min(pos + 2, end);
    while (pos < paragraphEnd && t[pos] == ' ') ++pos;
  }
  dc->SelectObject(old);
  return RichOfByte(t, pos);
}

// The character under a point (not the nearest caret position), or the text's size.
std::size_t CharUnder(HWND h, const std::string& t, CPoint pt) {
  std::size_t pos = EditCharFromPoint(h, pt);
  const LRESULT at = EditControlProc(h, EM_POSFROMCHAR, pos, 0);
  if (pos > 0 && (pos >= t.size() || pt.x < GET_X_LPARAM(at))) pos = PrevCharBoundary(t, pos);
  return pos;
}

LRESULT NotifyLink(HWND h, const std::string& t, const RichEditControl& m, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  const std::size_t c = CharUnder(h, t, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  if (!IsLinkAt(m, c)) return 0;
  std::size_t from = c;
  while (from > 0 && IsLinkAt(m, from - 1)) --from;
  std::size_t to = c;
  while (to < t.size() && IsLinkAt(m, to)) ++to;
  ENLINK link;
  link.msg = msg;
  link.wParam = wParam;
  link.lParam = lParam;
  link.chrg.cpMin = RichOfByte(t, from);
  link.chrg.cpMax = RichOfByte(t, to);
  return NotifyParent(h, link.nmhdr, EN_LINK);
}

void ApplyFormat(RichCharFormat& f, const CHARFORMAT& cf) {
  if (cf.dwMask & CFM_BOLD) f.bold = (cf.dwEffects & CFE_BOLD) != 0;
  if (cf.dwMask & CFM_ITALIC) f.italic = (cf.dwEffects & CFE_ITALIC) != 0;
  if (cf.dwMask & CFM_UNDERLINE) f.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  if (cf.dwMask & CFM_LINK) f.link = (cf.dwEffects & CFE_LINK) != 0;
  if (cf.dwMask & CFM_COLOR) {
    f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
    f.color = cf.crTextColor;
  }
}

}  // namespace

LRESULT RichEditControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  RichEditControl* m = EnsureControlModel<RichEditControl>(h);
  WindowState* s = WM().Find(h);
  if (!m || !s) return DefWindowProc(h, msg, wParam, lParam);
  Fit(*m, s->text.Str());
  const std::string& t = s->text.Str();
  switch (msg) {
    case WM_SETTEXT:
    case EM_REPLACESEL: {
      const std::string text = NormaliseBreaks(TextOfParam(lParam).Str());
      if (msg == WM_SETTEXT) {
        m->formats.clear();
        m->lastText.clear();
      }
      const LRESULT result =
          EditControlProc(h, msg, wParam, reinterpret_cast<LPARAM>(text.c_str()));
      if ((s = WM().Find(h))) Fit(*m, s->text.Str());
      return result;
    }
    case EM_EXGETSEL:
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
        range->cpMin = RichOfByte(t, m->SelStart());
        range->cpMax = RichOfByte(t, m->SelEnd());
      }
      return 0;
    case EM_GETSEL: {
      const LONG start = RichOfByte(t, m->SelStart());
      const LONG end = RichOfByte(t, m->SelEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      return MAKELONG(std::min<LONG>(start, 0xFFFF), std::min<LONG>(end, 0xFFFF));
    }
    case EM_EXSETSEL:
    case EM_SETSEL: {
      LONG start = static_cast<LONG>(wParam);
      LONG end = static_cast<LONG>(lParam);
      if (msg == EM_EXSETSEL) {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range) return 0;
        start = range->cpMin;
        end = range->cpMax;
      }
      // A start of -1 takes the selection away, leaving the caret where the selection ended.
      const std::size_t b = start < 0 ? m->SelEnd() : ByteOfRich(t, start);
      const std::size_t e = start < 0 ? b : ByteOfRich(t, end);
      EditControlProc(h, EM_SETSEL, b, static_cast<LPARAM>(e));
      return RichOfByte(t, std::max(b, e));
    }
    case EM_GETTEXTRANGE: {
      auto* range = reinterpret_cast<TEXTRANGE*>(lParam);
      if (!range || !range->lpstrText) return 0;
      const std::size_t from = ByteOfRich(t, range->chrg.cpMin);
      const std::size_t to = std::max(from, ByteOfRich(t, range->chrg.cpMax));
      std::string text;
      for (std::size_t i = from; i < to; i = NextPosition(t, i))
        text += IsBreakAt(t, i) ? std::string("\r") : t.substr(i, NextCharBoundary(t, i) - i);
      std::copy(text.begin(), text.end(), range->lpstrText);
      range->lpstrText[text.size()] = '\0';
      return static_cast<LRESULT>(text.size());
    }
    case EM_GETTEXTLENGTHEX:
      return RichOfByte(t, t.size());
    case EM_EXLIMITTEXT:
      return EditControlProc(h, EM_LIMITTEXT, static_cast<WPARAM>(lParam), 0);
    case EM_EXLINEFROMCHAR:
      return EditControlProc(h, EM_LINEFROMCHAR, ByteOfRich(t, static_cast<LONG>(lParam)), 0);
    case EM_LINEFROMCHAR:
      return EditControlProc(
          h, msg, static_cast<LONG>(wParam) < 0 ? wParam : ByteOfRich(t, static_cast<LONG>(wParam)),
          0);
    case EM_LINEINDEX: {
      const LRESULT byte = EditControlProc(h, msg, wParam, lParam);
      return byte < 0 ? byte : RichOfByte(t, static_cast<std::size_t>(byte));
    }
    case EM_LINELENGTH: {
      const std::size_t at = ByteOfRich(t, static_cast<LONG>(wParam));
      for (const EditLine& line : EditLines(h)) {
        if (at >= line.start && at <= line.end)
          return RichOfByte(t, line.end) - RichOfByte(t, line.start);
      }
      return 0;
    }
    case EM_POSFROMCHAR:
      return EditControlProc(h, msg, ByteOfRich(t, static_cast<LONG>(wParam)), lParam);
    case EM_CHARFROMPOS: {
      const std::size_t byte =
          EditCharFromPoint(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      const LRESULT line = EditControlProc(h, EM_LINEFROMCHAR, byte, 0);
      return MAKELONG(std::min<LONG>(RichOfByte(t, byte), 0xFFFF), line);
    }
    case EM_SETCHARFORMAT: {
      const auto* cf = reinterpret_cast<const CHARFORMAT*>(lParam);
      if (!cf) return FALSE;
      if (wParam & SCF_ALL) {
        for (RichCharFormat& f : m->formats) ApplyFormat(f, *cf);
        ApplyFormat(m->defaultFormat, *cf);
      } else if (wParam & SCF_SELECTION) {
        for (std::size_t i = m->SelStart(); i < m->SelEnd() && i < m->formats.size(); ++i)
          ApplyFormat(m->formats[i], *cf);
      } else {
        ApplyFormat(m->defaultFormat, *cf);
      }
      WM().Invalidate(h, nullptr, true);
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
      if (!cf) return 0;
      const RichCharFormat& f = (wParam & SCF_SELECTION) && m->SelStart() < m->formats.size()
                                    ? m->formats[m->SelStart()]
                                    : m->defaultFormat;
      cf->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_COLOR;
      cf->dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) |
                      (f.underline ? CFE_UNDERLINE : 0) | (f.link ? CFE_LINK : 0) |
                      (f.autoColor ? CFE_AUTOCOLOR : 0);
      cf->crTextColor = f.color;
      return cf->dwMask;
    }
    case EM_SETBKGNDCOLOR: {
      const COLORREF previous = m->systemBackground ? GetSysColor(COLOR_WINDOW) : m->background;
      m->systemBackground = wParam != 0;
      m->background = static_cast<COLORREF>(lParam);
      WM().Invalidate(h, nullptr, true);
      return previous;
    }
    case EM_SETEVENTMASK: {
      const DWORD previous = m->eventMask;
      m->eventMask = static_cast<DWORD>(lParam);
      return previous;
    }
    case EM_GETEVENTMASK:
      return m->eventMask;
    case EM_AUTOURLDETECT:
      m->detectUrls = wParam != 0;
      DetectLinks(*m, t);
      WM().Invalidate(h, nullptr, true);
      return 0;
    case EM_GETAUTOURLDETECT:
      return m->detectUrls ? TRUE : FALSE;
    case EM_HIDESELECTION:
    case EM_SETTARGETDEVICE:
      return 0;
    case EM_FORMATRANGE: {
      const auto* range = reinterpret_cast<const FORMATRANGE*>(lParam);
      return range ? FormatRange(h, t, *m, wParam != 0, *range) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      // The parent may take a click on a link for itself.
      if ((m->eventMask & ENM_LINK) && NotifyLink(h, t, *m, msg, wParam, lParam)) return 0;
      break;
    case WM_PAINT:
      Paint(h, *s, *m);
      return 0;
    default:
      break;
  }
  const LRESULT result = EditControlProc(h, msg, wParam, lParam);
  if ((s = WM().Find(h))) Fit(*m, s->text.Str());
  return result;
}
