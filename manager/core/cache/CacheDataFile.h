#pragma once
// Reading and writing the cache's UTF-16 data files. Reading is forgiving where the station's
// own readers are strict: a file with a damaged line (broken UTF-16, a cut-off last character)
// still yields every good line, and each problem is named so it can be reported. Writing is
// crash-safe and keeps a copy of a damaged file before replacing it, so nothing it held is
// lost to a rewrite.

#include <vector>

#include "platform/base/String.h"

struct CacheDataFileLines {
  bool exists = false;
  // The file held text the lines below could not keep (see problems).
  bool damaged = false;
  std::vector<CString> lines;
  std::vector<CString> problems;
};

// Every line of the file (line ends removed, empty lines kept). A missing file gives no lines
// and no problem.
CacheDataFileLines ReadCacheDataFile(const char* path);

// Replaces the file with the lines (UTF-16LE, byte-order mark, CR LF). A file that does not read
// whole is copied to "<file>.damaged" first and both names are reported. False, with the reason,
// when the file could not be written; the old file is then untouched.
bool WriteCacheDataFile(const char* path, const std::vector<CString>& lines, CString* error);

// The number of characters (code points) of a UTF-8 text.
int CountChars(const CString& text);
