#pragma once
// Comma lists: how destination lists and other short lists of names are kept in one profile
// value.

#include <vector>

#include "platform/base/String.h"

// Empties `list`, then adds the pieces of `text` between commas in order, leaving out empty
// pieces and pieces already taken (exact comparison). Pieces are not trimmed.
void StringToList(const CString& text, CStringList& list);
// The non-empty entries joined with "," (no blanks, no trailing comma).
CString ListToString(const CStringList& list);

// The same pieces into an array.
void StringToArray(const CString& text, std::vector<CString>& array);
CString ArrayToString(const std::vector<CString>& array);
// An entry equals `text` exactly.
bool StringInArray(const CString& text, const std::vector<CString>& array);
