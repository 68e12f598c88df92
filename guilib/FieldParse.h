#pragma once
// The reader of tag=value fields in drag texts and in the station's record lines: a tag of one
// to six digits, "=", a value of one to `maxValue` characters without "~", then "~".

#include "platform/base/String.h"

// Reads the field at the start of `text`. Returns the characters used, 0 at the end of the
// text, -1 for a malformed field (then `tag` and `value` are left alone).
int OrvGuiFieldParse(const char* text, int& tag, CString& value, int maxValue = 1024);

// Hands each field of `text` to `take(tag, value)` in order. True when the text was read to its
// end, false when a malformed field stopped the walk (the fields before it were handed over).
template <typename Take>
bool OrvGuiForEachField(const char* text, Take&& take, int maxValue = 1024) {
  const char* at = text ? text : "";
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(at, tag, value, maxValue);
    if (used == 0) return true;
    if (used < 0) return false;
    at += used;
    take(tag, value);
  }
}
