/*
 * Converts text between UTF-8 and UTF-16, checks UTF-8 and escapes what a terminal should not
 * receive. Three of the functions share one strict decoder, which moves the caller's index past a
 * valid sequence and leaves it in place on a bad one. The converters stop there and report the
 * offset, while PrintableText escapes a byte and carries on. The converters clear `out` first, so
 * after a failure it holds the text up to the bad spot.
 */
#include "platform/base/Utf.h"

#include <cstdint>

namespace {

bool Fail(std::string* error, const std::string& reason, std::size_t at) {
  if (error) *error = reason + " at offset " + std::to_string(at);
  return false;
}

// Decodes one code point at `i`, advancing it; false on an invalid sequence.
bool NextCodePoint(std::string_view in, std::size_t& i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  unsigned char b0 = byte(i);
  std::size_t len;
  // The smallest value that needs this length. Anything below it is an overlong form: C0 80
  // decodes to 0, under 0x80, and is refused.
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return false;
  }
  // Has to come before the loop, which would otherwise read past the end when the input stops
  // inside a sequence.
  if (i + len > in.size()) return false;
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000, past the last code point;
  // both fail here.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += len;
  return true;
}

}  // namespace

bool Utf8ToUtf16(std::string_view in, std::u16string& out, std::string* error) {
  out.clear();
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t at = i;
    char32_t cp;
    if (!NextCodePoint(in, i, cp)) return Fail(error, "invalid UTF-8", at);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return true;
}

bool Utf16ToUtf8(std::u16string_view in, std::string& out, std::string* error) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // The length test comes first, so a high surrogate in the last place is refused without
      // reading beyond it. Offsets are in bytes, hence twice the index.
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF)
        return Fail(error, "unpaired UTF-16 surrogate", i * 2);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Fail(error, "unpaired UTF-16 surrogate", i * 2);
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return true;
}

bool IsValidUtf8(std::string_view in) {
  std::size_t i = 0;
  char32_t cp;
  while (i < in.size()) {
    if (!NextCodePoint(in, i, cp)) return false;
  }
  return true;
}

std::string PrintableText(std::string_view in) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(in.size());
  auto escape = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t at = i;
    char32_t cp;
    if (!NextCodePoint(in, i, cp)) {
      // Only one byte is given up, so E2 82 41 becomes "\xE2\x82A" and the letter survives.
      escape(static_cast<unsigned char>(in[at]));
      i = at + 1;
    } else if ((cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp < 0xA0)) {
      for (std::size_t k = at; k < i; ++k) escape(static_cast<unsigned char>(in[k]));
    } else {
      out.append(in.substr(at, i - at));
    }
  }
  return out;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
  if (maxBytes >= text.size()) return text.size();
  // text[n] is the first byte left out; while it is a continuation byte, the cut would split a
  // character, so it moves back to the lead byte.
  std::size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}
