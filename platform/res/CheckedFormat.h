#pragma once
// printf-style formatting for texts that come from the language pack. A pack text is data, so
// its conversions are checked against the arguments actually given: a text asking for a string
// where a number is passed (or for more arguments than there are) is refused instead of reading
// garbage. Integer sizes are widened safely, so "%ld" with an int is fine.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/String.h"
#include "platform/res/ResourceModule.h"

enum class FormatArgKind { Integer, Floating, Text, Pointer };

struct FormatValue {
  FormatArgKind kind = FormatArgKind::Integer;
  long long integer = 0;
  int integerBytes = 0;  // size of the caller's integer, for %u and %x of negative values
  double floating = 0;
  const char* text = nullptr;
  const void* pointer = nullptr;
};

// Formats `format` with `values`. False, with the reason in `error`, when a conversion does not
// fit its argument, the counts differ, or the text uses %n or wide conversions.
bool FormatCheckedValues(std::string& out, std::string_view format, const FormatValue* values,
                         std::size_t count, std::string* error = nullptr);

// Whether `format` asks for exactly the kinds in `signature`: 'd' integer, 'f' floating,
// 's' text, 'p' pointer ("ds" = an integer then a text). For checking a pack's format texts.
bool FormatTextMatches(std::string_view format, std::string_view signature,
                       std::string* error = nullptr);

namespace checked_format_detail {

template <typename T>
FormatValue ToValue(const T& arg) {
  FormatValue v;
  if constexpr (std::is_same_v<T, CString>) {
    v.kind = FormatArgKind::Text;
    v.text = arg.GetString();
  } else if constexpr (std::is_same_v<T, std::string>) {
    v.kind = FormatArgKind::Text;
    v.text = arg.c_str();
  } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                       std::is_same_v<std::decay_t<T>, char*>) {
    v.kind = FormatArgKind::Text;
    v.text = arg;
  } else if constexpr (std::is_same_v<T, bool>) {
    v.kind = FormatArgKind::Integer;
    v.integer = arg ? 1 : 0;
    v.integerBytes = sizeof(int);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    v.kind = FormatArgKind::Integer;
    if constexpr (std::is_enum_v<T>) {
      v.integer = static_cast<long long>(static_cast<std::underlying_type_t<T>>(arg));
    } else {
      v.integer = static_cast<long long>(arg);
    }
    v.integerBytes = sizeof(T);
  } else if constexpr (std::is_floating_point_v<T>) {
    v.kind = FormatArgKind::Floating;
    v.floating = static_cast<double>(arg);
  } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    v.kind = FormatArgKind::Pointer;
    v.pointer = arg;
  } else {
    static_assert(sizeof(T) == 0, "this argument cannot be formatted");
  }
  return v;
}

}  // namespace checked_format_detail

template <typename... Args>
bool FormatChecked(CString& out, std::string_view format, const Args&... args) {
  std::string result;
  bool ok;
  if constexpr (sizeof...(Args) == 0) {
    ok = FormatCheckedValues(result, format, nullptr, 0);
  } else {
    const FormatValue values[] = {checked_format_detail::ToValue(args)...};
    ok = FormatCheckedValues(result, format, values, sizeof...(Args));
  }
  if (ok) out = CString(std::move(result));
  return ok;
}

// A pack text formatted with the arguments; a text whose conversions don't fit them is shown
// unformatted rather than formatted wrongly.
template <typename... Args>
CString FormatResText(UINT id, const Args&... args) {
  CString format = LoadResText(id);
  CString result;
  return FormatChecked(result, format.Str(), args...) ? result : format;
}
