#pragma once
// The reader of tag=value fields in drag texts and in the station's record lines: a tag of one
// to six digits, "=", a value of one to `maxValue` characters without "~", then "~".

#include "platform/base/String.h"

// Reads the field at the start of `text`. Returns the characters used, 0 at the end of the
// text, -1 for a malformed field (then `tag` and `value` are left alone).
int OrvGuiFieldParse(const char* text, int& tag, CString& value, int maxValue = 1024);
