/*
 * Implements a rich edit control on top of the plain edit control: it adds character formats, link
 * detection, coloured painting and printing by pages, and leaves the rest to EditControlProc.
 * Messages speak in character positions, where a line break counts as one, while the text, the
 * selection and the formats are kept by byte, so handlers convert on the way in and out. Dispatch
 * first runs Fit, which brings the per-byte formats and link flags into step with the text, and
 * then picks the handler. Handlers call EditControlProc directly with byte offsets; sent back
 * through Dispatch, those would be read as character positions.
 */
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
using Msg = ControlMessage<RichEditControl>;

constexpr COLORREF kLinkColor = RGB(0, 0, 255);

bool IsBreakAt(const std::string& t, std::size_t i) {
  return t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n';
}

// A "\r\n" pair is one step of two bytes, so a position never falls between its halves; other
// characters go by their own byte length.
std::size_t NextPosition(const std::string& t, std::size_t i) {
  return IsBreakAt(t, i) ? i + 2 : NextCharBoundary(t, i);
}

// Counts the steps needed to reach the byte. In "a\r\nb" byte 3 is position 2: one step for "a",
// one for the break. A byte inside a character or a break counts that character as passed, and a
// byte beyond the end gives the length of the whole text. The walk starts at 0 on each call, so
// the cost grows with the offset.
LONG RichOfByte(const std::string& t, std::size_t byte) {
  LONG n = 0;
  for (std::size_t i = 0; i < byte && i < t.size(); i = NextPosition(t, i)) ++n;
  return n;
}

// The byte where character `pos` starts; the end for a negative or too large position.
std::size_t ByteOfRich(const std::string& t, LONG pos) {
  // This lets an end of -1 mean "up to the end of the text" in selections and text ranges.
  if (pos < 0) return t.size();
  std::size_t i = 0;
  for (LONG n = 0; n < pos && i < t.size(); ++n) i = NextPosition(t, i);
  return i;
}

// Turns a lone "\r", a lone "\n" and a "\r\n" pair each into one "\r\n", the only form that
// IsBreakAt recognises. "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string NormaliseBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      // Skips the second half of a pair, which would otherwise add a second break.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Only the text is lowered, so the prefix must be given in lower case. A text that ends before the
// prefix does is no match.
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

// Rebuilds the flags from nothing, one per byte. They are cleared before the switch is looked at,
// so that turning detection off also removes the links found earlier.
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
    // Moves on by at least one byte, so the loop ends whatever the trimming left.
    i = std::max(end, i + 1);
  }
}

// Fits the formats to the text as it is now: what changed since last time (the middle between
// the common start and end) gets the format of the character before it.
void Fit(RichEditControl& m, const std::string& t) {
  // Since Fit runs before each message, the usual case of an unchanged text must stop here, before
  // the comparison and the link search.
  if (t == m.lastText && m.formats.size() == t.size()) return;
  const std::string& old = m.lastText;
  // The steps below index the formats by offsets in the old text, so both must have the same
  // length first.
  if (m.formats.size() != old.size()) m.formats.assign(old.size(), m.defaultFormat);
  std::size_t prefix = 0;
  while (prefix < old.size() && prefix < t.size() && old[prefix] == t[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The common end may only use what the common start left over. Going from "aa" to "aaa" the
  // start takes 2 bytes and the end 0, so one format is inserted at 2. Without the limit the end
  // would take 2 as well, and the unsigned subtraction below would wrap.
  while (suffix < old.size() - prefix && suffix < t.size() - prefix &&
         old[old.size() - 1 - suffix] == t[t.size() - 1 - suffix]) {
    ++suffix;
  }
  // Changing "abcd" to "abXcd" gives a start of 2 and an end of 2: nothing is erased and one
  // format, that of "b", goes in at 2. With nothing before the change the default format is used.
  RichCharFormat inserted = prefix > 0 ? m.formats[prefix - 1] : m.defaultFormat;
  // Text added right behind a link set by format must not lengthen that link.
  inserted.link = false;
  const auto at = m.formats.begin() + static_cast<std::ptrdiff_t>(prefix);
  m.formats.erase(at, at + static_cast<std::ptrdiff_t>(old.size() - suffix - prefix));
  // The position is taken again from begin(), because the erase made the earlier iterator invalid.
  m.formats.insert(m.formats.begin() + static_cast<std::ptrdiff_t>(prefix),
                   t.size() - suffix - prefix, inserted);
  // Must come after the sizes above are used, since `old` refers to this same string.
  m.lastText = t;
  DetectLinks(m, t);
}

// The one bound serves both vectors, because Fit leaves them equally long. A byte at the end of
// the text is no link.
bool IsLinkAt(const RichEditControl& m, std::size_t byte) {
  return byte < m.formats.size() && (m.formats[byte].link || m.detectedLink[byte]);
}

// Only weight, italics and underline are replaced; face and height stay those of the base font. A
// link is underlined whatever its own format says.
LOGFONT FontFor(LOGFONT lf, const RichCharFormat& f, bool link) {
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline || link ? 1 : 0;
  return lf;
}

// The link colour wins over the character's own. The automatic colour is read at drawing time, so
// it follows the system colour.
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
    // A run ends where the format, the link state or the selection changes. With "cd" bold and
    // "bc" selected, "abcd" is drawn as four runs of one letter.
    while (j < to && m.formats[j] == m.formats[i] && IsLinkAt(m, j) == link &&
           (j >= selFrom && j < selTo) == selected) {
      ++j;
    }
    // The comparison goes byte by byte and may stop inside a multi-byte character; the run is then
    // stretched to that character's end, but not past `to`.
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
    // The font object dies at the end of this round, so it must be out of the DC by then.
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
  // Without the focus the selection is hidden, unless the style asks to keep it.
  const bool showSelection =
      (WM().GetFocus() == h || (s.style & ES_NOHIDESEL)) && m.SelStart() != m.SelEnd();
  // An empty range from 0 to 0 holds no byte, so DrawRuns treats nothing as selected.
  const std::size_t selFrom = showSelection ? m.SelStart() : 0;
  const std::size_t selTo = showSelection ? m.SelEnd() : 0;
  const std::vector<EditLine> lines = EditLines(h);
  const std::size_t first = multiLine ? static_cast<std::size_t>(std::max(0, m.firstLine)) : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const int y = multiLine ? static_cast<int>(i - first) * lineHeight
                            : std::max(0, (client.Height() - lineHeight) / 2);
    // Only a line that starts below the window ends the loop; one that is partly visible is still
    // drawn.
    if (y >= client.bottom) break;
    // Sideways scrolling applies to the single-line form only.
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
  // Without a DC nothing is printed, which the unchanged start position tells the caller.
  if (!dc) return range.chrg.cpMin;
  const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
  const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  // There are 1440 twips to the inch, so 720 twips at 600 dots per inch are 300 pixels.
  const CRect area(MulDiv(range.rc.left, dpiX, 1440), MulDiv(range.rc.top, dpiY, 1440),
                   MulDiv(range.rc.right, dpiX, 1440), MulDiv(range.rc.bottom, dpiY, 1440));
  LOGFONT base = ControlLogFont(h);
  // The control's font height is in screen pixels and must grow with the printer's resolution to
  // keep its size on paper.
  base.lfHeight = MulDiv(base.lfHeight, dpiY, kScreenDpi);
  CFont font;
  font.CreateFontIndirect(&base);
  CFont* old = dc->SelectObject(&font);
  TEXTMETRIC tm;
  dc->GetTextMetrics(&tm);
  const int lineHeight = std::max<int>(1, tm.tmHeight);
  const std::size_t end = range.chrg.cpMax < 0 ? t.size() : ByteOfRich(t, range.chrg.cpMax);
  // A start beyond the end of the range is pulled back to it, and nothing is printed.
  std::size_t pos = std::min(ByteOfRich(t, range.chrg.cpMin), end);
  const auto fits = [&](std::size_t from, std::size_t to) {
    return dc->GetTextExtent(CString(t.substr(from, to - from))).cx <= area.Width();
  };
  dc->SetBkMode(TRANSPARENT);
  // A line is taken only if its full height fits. An empty paragraph uses up a line too, although
  // nothing is drawn for it.
  for (int y = area.top; pos < end && y + lineHeight <= area.bottom; y += lineHeight) {
    std::size_t paragraphEnd = t.find("\r\n", pos);
    paragraphEnd = std::min(paragraphEnd == std::string::npos ? t.size() : paragraphEnd, end);
    std::size_t lineEnd = pos;
    while (lineEnd < paragraphEnd) {
      // Tries the line with one more word, together with the spaces before it. If "aa bb cc" has
      // room for "aa bb", the ends tried are 2, 5 and 8, and the line stops at 5. The first word
      // is taken untested; the step after this loop deals with one that is too wide.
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
    // When only measuring, the same line breaking runs without drawing, so both modes return the
    // same position.
    if (render) DrawRuns(*dc, t, m, pos, lineEnd, CPoint(area.left, y), base, 0, 0, lineHeight);
    pos = lineEnd;
    // Steps over the two bytes of the break. The position is then past paragraphEnd, so the spaces
    // that open the next paragraph are kept; only those at a wrapped line's break are dropped
    // below.
    if (pos == paragraphEnd && pos < end) pos = std::min(pos + 2, end);
    while (pos < paragraphEnd && t[pos] == ' ') ++pos;
  }
  dc->SelectObject(old);
  // Goes back as a character position, so the caller can use it as the start of the next page.
  return RichOfByte(t, pos);
}

// The character under a point (not the nearest caret position), or the text's size.
std::size_t CharUnder(HWND h, const std::string& t, CPoint pt) {
  std::size_t pos = EditCharFromPoint(h, pt);
  const LRESULT at = EditControlProc(h, EM_POSFROMCHAR, pos, 0);
  // The edit gives the nearest caret position, which for the right half of a character is the one
  // behind it. If a character spans 10 to 18, a click at 15 gives the position at 18; as 15 is
  // less than 18, this steps back to the character itself.
  if (pos > 0 && (pos >= t.size() || pt.x < GET_X_LPARAM(at))) pos = PrevCharBoundary(t, pos);
  return pos;
}

// Returns 0 when there is no link under the mouse, otherwise the parent's answer, which OnMouse
// uses to decide who handles the message.
LRESULT NotifyLink(HWND h, const std::string& t, const RichEditControl& m, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  const std::size_t c = CharUnder(h, t, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  if (!IsLinkAt(m, c)) return 0;
  // Grows the range both ways over neighbouring link bytes. Links set by format and detected ones
  // count alike, so two that touch are reported as one.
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

// Attributes the mask does not name keep their value, so making a mixed selection bold leaves its
// colours and italics alone.
void ApplyFormat(RichCharFormat& f, const CHARFORMAT& cf) {
  if (cf.dwMask & CFM_BOLD) f.bold = (cf.dwEffects & CFE_BOLD) != 0;
  if (cf.dwMask & CFM_ITALIC) f.italic = (cf.dwEffects & CFE_ITALIC) != 0;
  if (cf.dwMask & CFM_UNDERLINE) f.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  if (cf.dwMask & CFM_LINK) f.link = (cf.dwEffects & CFE_LINK) != 0;
  if (cf.dwMask & CFM_COLOR) {
    // The colour mask governs both fields: giving a colour without CFE_AUTOCOLOR also ends the
    // automatic colour.
    f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
    f.color = cf.crTextColor;
  }
}

// What the rich edit leaves to the plain edit, after which its formats follow the text.
LRESULT PassToEdit(Msg& c) {
  const LRESULT result = EditControlProc(c.h, c.msg, c.wParam, c.lParam);
  // The state is looked up again because the window may be gone after the edit has handled the
  // message; the formats are touched only if it is still there.
  if ((c.s = WM().Find(c.h))) Fit(*c.m, c.s->text.Str());
  return result;
}

LRESULT OnSetOrReplaceText(Msg& c) {
  const std::string text = NormaliseBreaks(TextOfParam(c.lParam).Str());
  // With the records emptied, Fit sees a wholly new text and gives it the default format. A
  // replaced selection keeps them, so its new text takes the format of the character before it.
  if (c.msg == WM_SETTEXT) {
    c.m->formats.clear();
    c.m->lastText.clear();
  }
  const LRESULT result =
      EditControlProc(c.h, c.msg, c.wParam, reinterpret_cast<LPARAM>(text.c_str()));
  if ((c.s = WM().Find(c.h))) Fit(*c.m, c.s->text.Str());
  return result;
}

LRESULT OnExGetSel(Msg& c) {
  const std::string& t = c.s->text.Str();
  if (auto* range = reinterpret_cast<CHARRANGE*>(c.lParam)) {
    range->cpMin = RichOfByte(t, c.m->SelStart());
    range->cpMax = RichOfByte(t, c.m->SelEnd());
  }
  return 0;
}

LRESULT OnGetSel(Msg& c) {
  const std::string& t = c.s->text.Str();
  const LONG start = RichOfByte(t, c.m->SelStart());
  const LONG end = RichOfByte(t, c.m->SelEnd());
  if (c.wParam) *reinterpret_cast<DWORD*>(c.wParam) = static_cast<DWORD>(start);
  if (c.lParam) *reinterpret_cast<DWORD*>(c.lParam) = static_cast<DWORD>(end);
  // The packed result has 16 bits for each end, so larger positions show as 65535; the pointers
  // above receive the full values.
  return MAKELONG(std::min<LONG>(start, 0xFFFF), std::min<LONG>(end, 0xFFFF));
}

// EM_SETSEL carries the two ends in its parameters, EM_EXSETSEL in a CHARRANGE.
LRESULT OnSetSel(Msg& c) {
  const std::string& t = c.s->text.Str();
  LONG start = static_cast<LONG>(c.wParam);
  LONG end = static_cast<LONG>(c.lParam);
  if (c.msg == EM_EXSETSEL) {
    const auto* range = reinterpret_cast<const CHARRANGE*>(c.lParam);
    if (!range) return 0;
    start = range->cpMin;
    end = range->cpMax;
  }
  // A start of -1 takes the selection away, leaving the caret where the selection ended.
  const std::size_t b = start < 0 ? c.m->SelEnd() : ByteOfRich(t, start);
  // An end of -1 becomes the text's end, so 0 and -1 select everything.
  const std::size_t e = start < 0 ? b : ByteOfRich(t, end);
  EditControlProc(c.h, EM_SETSEL, b, static_cast<LPARAM>(e));
  return RichOfByte(t, std::max(b, e));
}

// Copies a break as a single "\r", in keeping with its count of one position: the range 0 to 3 of
// "a\r\nb" gives "a\rb". The caller's buffer must hold the bytes of the text and a closing zero;
// the result is the byte count without that zero.
LRESULT OnGetTextRange(Msg& c) {
  const std::string& t = c.s->text.Str();
  auto* range = reinterpret_cast<TEXTRANGE*>(c.lParam);
  if (!range || !range->lpstrText) return 0;
  const std::size_t from = ByteOfRich(t, range->chrg.cpMin);
  // A reversed range becomes an empty one.
  const std::size_t to = std::max(from, ByteOfRich(t, range->chrg.cpMax));
  std::string text;
  for (std::size_t i = from; i < to; i = NextPosition(t, i))
    text += IsBreakAt(t, i) ? std::string("\r") : t.substr(i, NextCharBoundary(t, i) - i);
  std::copy(text.begin(), text.end(), range->lpstrText);
  range->lpstrText[text.size()] = '\0';
  return static_cast<LRESULT>(text.size());
}

LRESULT OnExLimitText(Msg& c) {
  return EditControlProc(c.h, EM_LIMITTEXT, static_cast<WPARAM>(c.lParam), 0);
}

LRESULT OnExLineFromChar(Msg& c) {
  const std::string& t = c.s->text.Str();
  return EditControlProc(c.h, EM_LINEFROMCHAR, ByteOfRich(t, static_cast<LONG>(c.lParam)), 0);
}

// A negative position keeps its special meaning for the plain edit and goes through as it is;
// converted, it would become the end of the text.
LRESULT OnLineFromChar(Msg& c) {
  const std::string& t = c.s->text.Str();
  return EditControlProc(
      c.h, c.msg,
      static_cast<LONG>(c.wParam) < 0 ? c.wParam : ByteOfRich(t, static_cast<LONG>(c.wParam)), 0);
}

LRESULT OnLineIndex(Msg& c) {
  const std::string& t = c.s->text.Str();
  const LRESULT byte = EditControlProc(c.h, c.msg, c.wParam, c.lParam);
  // A negative answer must not reach the conversion, where the unsigned cast would turn it into
  // the length of the whole text.
  return byte < 0 ? byte : RichOfByte(t, static_cast<std::size_t>(byte));
}

LRESULT OnLineLength(Msg& c) {
  const std::string& t = c.s->text.Str();
  const std::size_t at = ByteOfRich(t, static_cast<LONG>(c.wParam));
  for (const EditLine& line : EditLines(c.h)) {
    // The line's end counts as part of it, so a position just before a break finds its line. Where
    // one line ends at the byte the next begins, the earlier line wins.
    if (at >= line.start && at <= line.end)
      return RichOfByte(t, line.end) - RichOfByte(t, line.start);
  }
  return 0;
}

LRESULT OnPosFromChar(Msg& c) {
  const std::string& t = c.s->text.Str();
  return EditControlProc(c.h, c.msg, ByteOfRich(t, static_cast<LONG>(c.wParam)), c.lParam);
}

LRESULT OnCharFromPos(Msg& c) {
  const std::string& t = c.s->text.Str();
  const std::size_t byte =
      EditCharFromPoint(c.h, CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
  // Asks the plain edit directly, because `byte` is a byte offset. The result holds the character
  // position, at most 65535, in its low word and the line in its high word.
  const LRESULT line = EditControlProc(c.h, EM_LINEFROMCHAR, byte, 0);
  return MAKELONG(std::min<LONG>(RichOfByte(t, byte), 0xFFFF), line);
}

LRESULT OnSetCharFormat(Msg& c) {
  const auto* cf = reinterpret_cast<const CHARFORMAT*>(c.lParam);
  if (!cf) return FALSE;
  // The default changes too, so text entered later into an empty control has the new look. A call
  // with neither flag changes the default alone and leaves the present text as it is.
  if (c.wParam & SCF_ALL) {
    for (RichCharFormat& f : c.m->formats) ApplyFormat(f, *cf);
    ApplyFormat(c.m->defaultFormat, *cf);
  } else if (c.wParam & SCF_SELECTION) {
    for (std::size_t i = c.m->SelStart(); i < c.m->SelEnd() && i < c.m->formats.size(); ++i)
      ApplyFormat(c.m->formats[i], *cf);
  } else {
    ApplyFormat(c.m->defaultFormat, *cf);
  }
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

// Reports one format, that of the first selected byte, even if the selection is mixed. With the
// selection starting at the text's end, or without SCF_SELECTION, it is the default. Effects set
// by link detection are not included.
LRESULT OnGetCharFormat(Msg& c) {
  auto* cf = reinterpret_cast<CHARFORMAT*>(c.lParam);
  if (!cf) return 0;
  const RichCharFormat& f = (c.wParam & SCF_SELECTION) && c.m->SelStart() < c.m->formats.size()
                                ? c.m->formats[c.m->SelStart()]
                                : c.m->defaultFormat;
  cf->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_COLOR;
  cf->dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) |
                  (f.underline ? CFE_UNDERLINE : 0) | (f.link ? CFE_LINK : 0) |
                  (f.autoColor ? CFE_AUTOCOLOR : 0);
  cf->crTextColor = f.color;
  return cf->dwMask;
}

// A nonzero wParam chooses the system's window colour. The answer is the colour that was in use,
// not merely the stored one.
LRESULT OnSetBkgndColor(Msg& c) {
  const COLORREF previous = c.m->systemBackground ? GetSysColor(COLOR_WINDOW) : c.m->background;
  c.m->systemBackground = c.wParam != 0;
  c.m->background = static_cast<COLORREF>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return previous;
}

LRESULT OnSetEventMask(Msg& c) {
  const DWORD previous = c.m->eventMask;
  c.m->eventMask = static_cast<DWORD>(c.lParam);
  return previous;
}

LRESULT OnAutoUrlDetect(Msg& c) {
  const std::string& t = c.s->text.Str();
  c.m->detectUrls = c.wParam != 0;
  // Has to be called here, because Fit does nothing while the text is unchanged.
  DetectLinks(*c.m, t);
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnFormatRange(Msg& c) {
  const std::string& t = c.s->text.Str();
  const auto* range = reinterpret_cast<const FORMATRANGE*>(c.lParam);
  return range ? FormatRange(c.h, t, *c.m, c.wParam != 0, *range) : 0;
}

// The parent is asked only if the event mask holds ENM_LINK. When it answers nonzero, the plain
// edit does not receive the message.
LRESULT OnMouse(Msg& c) {
  const std::string& t = c.s->text.Str();
  // The parent may take a click on a link for itself.
  if ((c.m->eventMask & ENM_LINK) && NotifyLink(c.h, t, *c.m, c.msg, c.wParam, c.lParam)) return 0;
  return PassToEdit(c);
}

LRESULT Dispatch(Msg& c) {
  // Handlers index the formats and link flags by byte offsets of the text, so these must match it
  // before any of them runs.
  Fit(*c.m, c.s->text.Str());

  switch (c.msg) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
      return OnSetOrReplaceText(c);
    case EM_EXGETSEL:
      return OnExGetSel(c);
    case EM_GETSEL:
      return OnGetSel(c);
    case EM_EXSETSEL:
    case EM_SETSEL:
      return OnSetSel(c);
    case EM_GETTEXTRANGE:
      return OnGetTextRange(c);
    case EM_GETTEXTLENGTHEX:
      // The length in characters, with a break counted as one, whatever options the caller passed.
      return RichOfByte(c.s->text.Str(), c.s->text.Str().size());
    case EM_EXLIMITTEXT:
      return OnExLimitText(c);
    case EM_EXLINEFROMCHAR:
      return OnExLineFromChar(c);
    case EM_LINEFROMCHAR:
      return OnLineFromChar(c);
    case EM_LINEINDEX:
      return OnLineIndex(c);
    case EM_LINELENGTH:
      return OnLineLength(c);
    case EM_POSFROMCHAR:
      return OnPosFromChar(c);
    case EM_CHARFROMPOS:
      return OnCharFromPos(c);
    case EM_SETCHARFORMAT:
      return OnSetCharFormat(c);
    case EM_GETCHARFORMAT:
      return OnGetCharFormat(c);
    case EM_SETBKGNDCOLOR:
      return OnSetBkgndColor(c);
    case EM_SETEVENTMASK:
      return OnSetEventMask(c);
    case EM_GETEVENTMASK:
      return c.m->eventMask;
    case EM_AUTOURLDETECT:
      return OnAutoUrlDetect(c);
    case EM_GETAUTOURLDETECT:
      return c.m->detectUrls ? TRUE : FALSE;
    // Accepted without effect.
    case EM_HIDESELECTION:
    case EM_SETTARGETDEVICE:
      return 0;
    case EM_FORMATRANGE:
      return OnFormatRange(c);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      return OnMouse(c);
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    default:
      // Typing and other input may change the text here, which is why PassToEdit fits the formats
      // once more afterwards.
      return PassToEdit(c);
  }
}

}  // namespace

LRESULT RichEditControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
