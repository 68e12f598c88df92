/*
 * Recognises a file's encoding, turns its bytes into UTF-8 text and back, and cuts that text into
 * lines. DecodeText looks at the leading byte-order mark first, then at NUL bytes, then at whether
 * the bytes are valid UTF-8; passing the encoding it reports to EncodeText gives the same form
 * again. No state is kept between calls. After a failure the output may be partly filled, so
 * callers must go by the returned bool.
 */
#include "platform/profile/TextCodec.h"

#include <string>

#include "platform/base/Utf.h"

namespace {

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool DecodeUtf16Le(std::string_view bytes, std::string& text, std::string* error) {
  if (bytes.size() % 2 != 0) return Fail(error, "invalid UTF-16: odd number of bytes");
  std::u16string wide(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Without the unsigned casts a byte of 0x80 or more would sign-extend and spoil the other
    // half: E9 00 must give 0x00E9.
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  std::string reason;
  if (!Utf16ToUtf8(wide, text, &reason)) return Fail(error, "invalid UTF-16: " + reason);
  // NUL bytes are normal in UTF-16, so only the decoded text can show a real NUL character, the
  // pair 00 00.
  if (text.find('\0') != std::string::npos) {
    return Fail(error, "binary data: NUL characters in the text");
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      // Two bytes cover everything up to 0xFF: E9 becomes C3 A9.
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

bool Utf8ToLatin1(std::string_view text, std::string& bytes, std::string* error) {
  std::u16string wide;
  std::string reason;
  if (!Utf8ToUtf16(text, wide, &reason)) return Fail(error, reason);
  bytes.clear();
  bytes.reserve(wide.size());
  for (char16_t unit : wide) {
    // Testing single units is enough, since both halves of a surrogate pair lie above 0xFF too.
    if (unit > 0xFF) return Fail(error, "a character has no 8-bit form");
    bytes += static_cast<char>(unit);
  }
  return true;
}

}  // namespace

bool DecodeText(std::string_view bytes, std::string& text, TextEncoding& encoding,
                std::string* error) {
  text.clear();
  if (bytes.starts_with("\xFF\xFE")) {
    encoding = TextEncoding::kUtf16LeBom;
    return DecodeUtf16Le(bytes.substr(2), text, error);
  }
  if (bytes.starts_with("\xFE\xFF")) return Fail(error, "UTF-16 big-endian is not supported");
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    encoding = TextEncoding::kUtf8Bom;
    std::string_view body = bytes.substr(3);
    if (!IsValidUtf8(body)) return Fail(error, "invalid UTF-8 after a UTF-8 byte-order mark");
    if (body.find('\0') != std::string_view::npos) {
      return Fail(error, "binary data: NUL characters in the text");
    }
    text.assign(body);
    return true;
  }
  // Must come before the UTF-8 test: NUL is valid UTF-8, so 41 00 would otherwise pass as two
  // characters instead of one UTF-16 "A".
  if (bytes.find('\0') != std::string_view::npos) {
    // No text of ours holds NUL bytes unless it is UTF-16 written without a byte-order mark.
    encoding = TextEncoding::kUtf16Le;
    if (DecodeUtf16Le(bytes, text, nullptr)) return true;
    text.clear();
    return Fail(error, "binary data: NUL bytes and not UTF-16 text");
  }
  if (IsValidUtf8(bytes)) {
    encoding = TextEncoding::kUtf8;
    text.assign(bytes);
  } else {
    // The last resort can't fail, as every byte value has a Latin-1 character.
    encoding = TextEncoding::kLatin1;
    text = Latin1ToUtf8(bytes);
  }
  return true;
}

bool EncodeText(std::string_view text, TextEncoding encoding, std::string& bytes,
                std::string* error) {
  // Cleared before `text` is read, so `text` must not be a view into `bytes`.
  bytes.clear();
  switch (encoding) {
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8Bom:
      if (!IsValidUtf8(text)) return Fail(error, "invalid UTF-8 text");
      if (encoding == TextEncoding::kUtf8Bom) bytes = "\xEF\xBB\xBF";
      bytes += text;
      return true;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16LeBom: {
      std::u16string wide;
      std::string reason;
      if (!Utf8ToUtf16(text, wide, &reason)) return Fail(error, reason);
      if (encoding == TextEncoding::kUtf16LeBom) bytes = "\xFF\xFE";
      bytes.reserve(bytes.size() + 2 * wide.size());
      for (char16_t unit : wide) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
      }
      return true;
    }
    case TextEncoding::kLatin1:
      return Utf8ToLatin1(text, bytes, error);
  }
  return Fail(error, "unknown encoding");
}

bool SplitTextLines(std::string_view text, TextLines& out, std::string* error) {
  out = TextLines{};
  bool firstEnd = true;
  std::size_t start = 0;
  std::size_t lineNumber = 0;
  while (start < text.size()) {
    ++lineNumber;
    std::size_t newline = text.find('\n', start);
    std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view line = text.substr(start, end - start);
    // A CR that ends the text with no LF after it belongs to the line and stays.
    if (newline != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
      if (firstEnd) out.crlf = true;
    }
    if (newline != std::string_view::npos) firstEnd = false;
    // Measured without the line end, so exactly 65536 bytes still pass.
    if (line.size() > kMaxTextLineBytes) {
      return Fail(error, "line " + std::to_string(lineNumber) + " is longer than " +
                             std::to_string(kMaxTextLineBytes) + " bytes");
    }
    out.lines.push_back(line);
    out.endsWithLineEnd = newline != std::string_view::npos;
    // For "a\n" this equals the size and ends the loop, so a final line end adds no empty line.
    start = end + 1;
  }
  // The loop never ran, and an empty text has no unfinished last line.
  if (text.empty()) out.endsWithLineEnd = true;
  return true;
}
