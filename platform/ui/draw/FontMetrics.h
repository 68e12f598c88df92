#pragma once
// Text measurement. Layout code measures text (column widths, row heights, lines per page), so
// the numbers must be the same headless and on screen: the model measures with this provider,
// and the presenter lays text out with the same one. The fixed provider gives every face one of
// three width tables (proportional sans, serif, monospace) scaled to the font's pixel size.

#include <string_view>

#include "platform/base/String.h"
#include "platform/ui/draw/GdiTable.h"

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

enum class FaceClass { Sans, Serif, Mono };

// What a face name stands for: its class and the family the presenter draws it with.
struct FaceInfo {
  FaceClass cls = FaceClass::Sans;
  const char* screenFamily = "Liberation Sans";
};
// Known faces ("Microsoft Sans Serif", "Arial", "MS Shell Dlg", "Courier New" ...) by name,
// without case; unknown faces are proportional sans.
FaceInfo ResolveFace(const char* face);

class FontMetricsProvider {
 public:
  virtual ~FontMetricsProvider() = default;
  virtual TEXTMETRIC Metrics(const LOGFONT& font) const = 0;
  // Advance of one character (a Unicode code point) in pixels.
  virtual int CharWidth(const LOGFONT& font, char32_t ch) const = 0;
  // Width of a UTF-8 text in pixels: the sum of its characters' advances.
  virtual int TextWidth(const LOGFONT& font, std::string_view utf8) const;
};

class FixedFontMetrics : public FontMetricsProvider {
 public:
  TEXTMETRIC Metrics(const LOGFONT& font) const override;
  int CharWidth(const LOGFONT& font, char32_t ch) const override;
  // The face and size are worked out once for the whole text.
  int TextWidth(const LOGFONT& font, std::string_view utf8) const override;
  // The em size in pixels a LOGFONT height stands for (0 gives the default 11).
  static int EmPixels(LONG height);
};

FontMetricsProvider& GetFontMetrics();
// Borrowed; null restores the fixed provider.
void SetFontMetrics(FontMetricsProvider* provider);

// Decodes one UTF-8 character at `i` (advancing it); invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);
