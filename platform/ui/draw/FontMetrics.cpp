/*
 * Measures text from built-in width tables instead of asking a font engine. The face name of a
 * LOGFONT resolves to a width class and its height to an em in pixels; a decoded character then
 * takes its width in thousandths of an em, scaled and rounded to whole pixels. Height figures come
 * from matching tables, so Metrics and the width functions must derive the same em for the same
 * font. Callers reach the current provider through GetFontMetrics, which falls back to the fixed
 * one.
 */
#include "platform/ui/draw/FontMetrics.h"

#include <cstring>
#include <string>

namespace {

// Advance widths of the printable ASCII characters (32-126) in thousandths of an em, for the
// proportional sans and serif faces; monospace faces use 600 for every character.
constexpr short kSansWidths[95] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278,  // space - /
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                                // 0 - 9
    278, 278, 584, 584, 584, 556, 1015,                                               // : - @
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                 // A - M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                 // N - Z
    278, 278, 278, 469, 556, 333,                                                     // [ - `
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                 // a - m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                 // n - z
    334, 260, 334, 584,                                                               // { - ~
};
// Same order as the sans table and also indexed by ch - 32: 'A' (65) is entry 33, 722. An entry
// added or dropped would shift every character after it.
constexpr short kSerifWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
    556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
    722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
    278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
};

struct FaceEntry {
  const char* name;
  FaceClass cls;
  const char* screenFamily;
};

// Names are compared whole, not by prefix, which is why "MS Shell Dlg" and "MS Shell Dlg 2" each
// need an entry.
constexpr FaceEntry kFaces[] = {
    {"Microsoft Sans Serif", FaceClass::Sans, "Liberation Sans"},
    {"MS Shell Dlg", FaceClass::Sans, "Liberation Sans"},
    {"MS Shell Dlg 2", FaceClass::Sans, "Liberation Sans"},
    {"MS Sans Serif", FaceClass::Sans, "Liberation Sans"},
    {"Arial", FaceClass::Sans, "Liberation Sans"},
    {"Tahoma", FaceClass::Sans, "DejaVu Sans"},
    {"Segoe UI", FaceClass::Sans, "DejaVu Sans"},
    {"Verdana", FaceClass::Sans, "DejaVu Sans"},
    {"System", FaceClass::Sans, "Liberation Sans"},
    {"Times New Roman", FaceClass::Serif, "Liberation Serif"},
    {"Courier New", FaceClass::Mono, "Liberation Mono"},
    {"Courier", FaceClass::Mono, "Liberation Mono"},
    {"Consolas", FaceClass::Mono, "Liberation Mono"},
    {"Lucida Console", FaceClass::Mono, "Liberation Mono"},
    {"Fixedsys", FaceClass::Mono, "Liberation Mono"},
    {"Terminal", FaceClass::Mono, "Liberation Mono"},
};

// Folds ASCII letters only, so the result does not depend on the locale; other bytes must match
// exactly.
bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb) return false;
  }
  // The loop ends when either string does. Only two terminators compare equal here, so "Arial"
  // does not match "Arial Black".
  return *a == *b;
}

bool IsWide(char32_t ch) {
  return (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF) ||
         (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
         (ch >= 0xFF00 && ch <= 0xFF60) || (ch >= 0xFFE0 && ch <= 0xFFE6);
}

// Width in thousandths of an em, before scaling. The order of the tests matters: Mono comes first,
// so tabs and wide characters also take 600 in a monospace face.
int Units(FaceClass cls, char32_t ch, bool bold) {
  int units;
  if (cls == FaceClass::Mono) {
    units = 600;
  } else if (ch >= 32 && ch <= 126) {
    // The range test keeps the index within 0 to 94, the bounds of both tables.
    units = (cls == FaceClass::Serif ? kSerifWidths : kSansWidths)[ch - 32];
  } else if (ch == '\t') {
    // A tab is as wide as the space of its class; no tab stops are applied here.
    units = cls == FaceClass::Serif ? 250 : 278;
  } else if (IsWide(ch)) {
    units = 1000;
  } else {
    units = 556;
  }
  // Bold widens proportional faces by 6 percent, cut to a whole unit: a sans 'A' goes from 667 to
  // 707. Monospace keeps its width so columns still line up.
  if (bold && cls != FaceClass::Mono) units = units * 1060 / 1000;
  return units;
}

FixedFontMetrics g_fixed;
FontMetricsProvider* g_provider = nullptr;

}  // namespace

FaceInfo ResolveFace(const char* face) {
  if (!face) return FaceInfo{};
  // Text is measured a character at a time, nearly always in the face measured last.
  thread_local std::string lastFace;
  // Held per thread, so measuring on several threads needs no lock. Unknown faces are remembered
  // too, with the default info.
  thread_local FaceInfo lastInfo;
  thread_local bool known = false;
  // This comparison is exact, unlike the table search: the same face in other letter case only
  // costs another search.
  if (known && lastFace == face) return lastInfo;
  FaceInfo info;
  for (const auto& entry : kFaces) {
    if (EqualNoCase(entry.name, face)) {
      info = FaceInfo{entry.cls, entry.screenFamily};
      break;
    }
  }
  lastFace = face;
  lastInfo = info;
  known = true;
  return info;
}

// The caller must pass i below text.size(). Each call moves i forward by at least one byte, which
// is what ends the measuring loops. Example: E2 82 AC has two extra bytes; the lead gives 2, then
// 0x82, then 0x20AC, and i moves by 3.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // Catches a byte that cannot start a character and a sequence cut off by the end of the text. A
  // plain ASCII byte passes, since its limit is raised by one.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(i + static_cast<std::size_t>(k));
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded on its own:
    // C3 41 reads as U+FFFD and then 'A'.
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Fallback for providers that supply only CharWidth; it passes the font again for each character.
int FontMetricsProvider::TextWidth(const LOGFONT& font, std::string_view utf8) const {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += CharWidth(font, NextCodePoint(utf8, i));
  return width;
}

namespace {

// Both in thousandths of an em. Their sum is the cell height of the class: 1121 for sans, 1107 for
// serif, 1133 for monospace.
struct VerticalUnits {
  int ascent;
  int descent;
};

VerticalUnits Vertical(FaceClass cls) {
  switch (cls) {
    case FaceClass::Mono:
      return {833, 300};
    case FaceClass::Serif:
      return {891, 216};
    default:
      return {905, 216};
  }
}

}  // namespace

int FixedFontMetrics::EmPixels(LONG height) {
  if (height < 0) return -height;
  if (height == 0) return 11;
  // A positive height is the cell height (ascent plus descent), 1.121 em for the sans faces.
  int em = static_cast<int>((static_cast<long long>(height) * 1000 + 560) / 1121);
  return em < 1 ? 1 : em;
}

TEXTMETRIC FixedFontMetrics::Metrics(const LOGFONT& font) const {
  const FaceClass cls = ResolveFace(font.lfFaceName).cls;
  const VerticalUnits v = Vertical(cls);
  const bool bold = font.lfWeight >= 600;
  TEXTMETRIC tm;
  int em;
  // A sans height of 16 splits into ascent 13 and descent 3 with an em of 14. A height of -11 is
  // an em of 11 and gives ascent 10, descent 3 and a cell of 13.
  if (font.lfHeight > 0) {
    // The cell height is asked for: it is exactly that, split between ascent and descent.
    tm.tmHeight = font.lfHeight;
    tm.tmAscent = (font.lfHeight * v.ascent + (v.ascent + v.descent) / 2) / (v.ascent + v.descent);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    em = (font.lfHeight * 1000 + (v.ascent + v.descent) / 2) / (v.ascent + v.descent);
  } else {
    em = EmPixels(font.lfHeight);
    tm.tmAscent = (em * v.ascent + 500) / 1000;
    // Rounded up, unlike the ascent, so a fraction of a pixel below the baseline still gets a row.
    tm.tmDescent = (em * v.descent + 999) / 1000;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
  }
  tm.tmInternalLeading = tm.tmHeight - em;
  tm.tmExternalLeading = (em * 33 + 500) / 1000;
  const int average = cls == FaceClass::Mono ? 600 : (cls == FaceClass::Serif ? 401 : 441);
  tm.tmAveCharWidth =
      (em * (bold && cls != FaceClass::Mono ? average * 1060 / 1000 : average) + 500) / 1000;
  tm.tmMaxCharWidth = (em * (cls == FaceClass::Mono ? 600 : 1015) + 500) / 1000;
  tm.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
  tm.tmItalic = font.lfItalic;
  tm.tmUnderlined = font.lfUnderline;
  tm.tmStruckOut = font.lfStrikeOut;
  tm.tmPitchAndFamily = cls == FaceClass::Mono ? 0x30 : 0x27;
  tm.tmCharSet = font.lfCharSet;
  return tm;
}

namespace {

// Must stay in step with the em worked out in Metrics, or widths and heights would belong to
// different sizes.
int EmOf(const LOGFONT& font, FaceClass cls) {
  if (font.lfHeight <= 0) return FixedFontMetrics::EmPixels(font.lfHeight);
  const VerticalUnits v = Vertical(cls);
  return (font.lfHeight * 1000 + (v.ascent + v.descent) / 2) / (v.ascent + v.descent);
}

// Rounds each character by itself: a sans 'A' at em 11 is 7337 thousandths, so 7 pixels, and "AA"
// is 14 rather than 15. Line breaks take no width.
int Advance(FaceClass cls, int em, bool bold, char32_t ch) {
  if (ch == '\r' || ch == '\n') return 0;
  return (Units(cls, ch, bold) * em + 500) / 1000;
}

}  // namespace

int FixedFontMetrics::CharWidth(const LOGFONT& font, char32_t ch) const {
  const FaceClass cls = ResolveFace(font.lfFaceName).cls;
  return Advance(cls, EmOf(font, cls), font.lfWeight >= 600, ch);
}

// Must give the same sum as adding up CharWidth; both go through EmOf and Advance for that reason.
int FixedFontMetrics::TextWidth(const LOGFONT& font, std::string_view utf8) const {
  const FaceClass cls = ResolveFace(font.lfFaceName).cls;
  const int em = EmOf(font, cls);
  const bool bold = font.lfWeight >= 600;
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += Advance(cls, em, bold, NextCodePoint(utf8, i));
  return width;
}

FontMetricsProvider& GetFontMetrics() { return g_provider ? *g_provider : g_fixed; }
// The pointer is kept as it is, so the provider must live until another one, or null, is set.
void SetFontMetrics(FontMetricsProvider* provider) { g_provider = provider; }
