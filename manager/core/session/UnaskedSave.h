#pragma once
// The user's work when nobody can be asked about it any more: the program was told to end from
// outside (IsAskingStopped) while a list or a filter held changes that a question would have
// offered to save. The work is kept, and the log says where.

#include <functional>

#include "platform/base/String.h"

// Writes the work with `write` to `file`, or when it has none to a new file in the working
// folder named after `defaultName` ("Symbols.lst", else "Symbols (2).lst" ...). The station's
// log says what (`what`) was saved where, or that it could not be. The path written; empty when
// the write failed.
CString SaveWithoutAsking(const CString& what, const CString& file, const CString& defaultName,
                          const std::function<bool(const CString& path)>& write);
