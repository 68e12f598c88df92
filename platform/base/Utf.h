#pragma once
// UTF-8 <-> UTF-16 conversion. Invalid input (broken sequences, lone surrogates, overlong forms)
// is refused with a reason rather than patched, so a corrupt data file is reported, not mangled.

#include <cstddef>
#include <string>
#include <string_view>

// Each returns false and sets `error` (when given) to a short reason on invalid input.
bool Utf8ToUtf16(std::string_view in, std::u16string& out, std::string* error = nullptr);
bool Utf16ToUtf8(std::u16string_view in, std::string& out, std::string* error = nullptr);
bool IsValidUtf8(std::string_view in);

// `in` as a terminal may show it: control characters other than line feed and tab (C0, DEL,
// C1) and the bytes of invalid sequences become "\xHH", so that text from a peer cannot move
// the cursor, retitle the window or answer for the user. Printable UTF-8 passes unchanged.
std::string PrintableText(std::string_view in);

// The longest prefix of `text` of at most `maxBytes` bytes that does not end inside a UTF-8
// sequence: where a text is cut to a number of bytes without cutting a character in two.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);
