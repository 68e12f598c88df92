#pragma once
// Maker filters of the level 2 window: a named list of market makers with a mode, show only the
// listed makers or hide them. The built-in filter keeps its makers in the window's settings; every
// other one is a UTF-16 file in the working folder, named by the pack's filter path with the
// filter's name: a mode line, then one maker a line.
//
// A filter name comes from the user or from a layout file: it must be a plain file name. A name
// holding a path separator or ".." is refused, so loading, saving and deleting a filter never
// reach another file.

#include <vector>

#include "platform/base/String.h"

struct SMakerFilter {
  bool hide = false;  // false: only the listed makers show
  std::vector<CString> makers;

  // Whether a maker's records show under the filter.
  bool Passes(const CString& maker) const;
};

// The name of the built-in filter.
CString BuiltInFilterName();
bool IsSafeFilterName(const CString& name);
// The file of a filter; empty for a refused name or a path text that does not take the name.
CString MakerFilterPath(const CString& name);
// False (the filter left as it was) when the name is refused or the file does not open.
bool LoadMakerFilter(const CString& name, SMakerFilter& filter);
bool SaveMakerFilter(const CString& name, const SMakerFilter& filter);
bool DeleteMakerFilter(const CString& name);
