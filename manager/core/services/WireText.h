#pragma once
// A text a user typed that would break the wire's fields: '~' ends a field there and a NUL the
// text, so such a text is refused at the field it was typed in rather than lost on the way.

#include <cstring>

#include "platform/base/String.h"

inline bool HasWireBreaker(const CString& text) {
  return text.Find('~') >= 0 ||
         std::strlen(text.GetString()) != static_cast<std::size_t>(text.GetLength());
}
