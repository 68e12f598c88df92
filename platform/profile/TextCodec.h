#pragma once
// Decoding and encoding of the text files the station keeps: INI profiles and data files. A file
// is read whole, its encoding recognised and remembered, so that a rewrite keeps it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding {
  kUtf8,        // no byte-order mark; also what a new INI file gets
  kUtf8Bom,     // EF BB BF
  kUtf16Le,     // no byte-order mark, recognised by its NUL high bytes
  kUtf16LeBom,  // FF FE
  kLatin1,      // 8-bit text that is not valid UTF-8; each byte is one character
};

// Longest line a reader accepts and a writer produces, in bytes of UTF-8.
inline constexpr std::size_t kMaxTextLineBytes = std::size_t{64} * 1024;
// Largest file read into memory; the station's profiles and data files are far smaller.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{256} * 1024 * 1024;

// Turns the bytes of a file into UTF-8 text and tells their encoding. Refuses, with a reason,
// UTF-16 that is broken, big-endian files and binary data (NUL characters).
bool DecodeText(std::string_view bytes, std::string& text, TextEncoding& encoding,
                std::string* error = nullptr);

// The bytes of `text` (valid UTF-8) in `encoding`, byte-order mark included where it has one.
// False when a character has no form in the encoding (Latin-1 above U+00FF).
bool EncodeText(std::string_view text, TextEncoding encoding, std::string& bytes,
                std::string* error = nullptr);

struct TextLines {
  std::vector<std::string_view> lines;  // without their line ends
  bool crlf = false;                    // the first line end was CR LF
  bool endsWithLineEnd = false;         // the last line had a line end
};

// Splits at LF, dropping a CR before it. False, with the line number, when a line is longer
// than kMaxTextLineBytes. The views point into `text`.
bool SplitTextLines(std::string_view text, TextLines& out, std::string* error = nullptr);
