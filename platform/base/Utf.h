#pragma once
// UTF-8 <-> UTF-16 conversion. Invalid input (broken sequences, lone surrogates, overlong forms)
// is refused with a reason rather than patched, so a corrupt data file is reported, not mangled.

#include <string>
#include <string_view>

// Each returns false and sets `error` (when given) to a short reason on invalid input.
bool Utf8ToUtf16(std::string_view in, std::u16string& out, std::string* error = nullptr);
bool Utf16ToUtf8(std::u16string_view in, std::string& out, std::string* error = nullptr);
bool IsValidUtf8(std::string_view in);
