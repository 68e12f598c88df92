#pragma once
// Reading and writing the cache's UTF-16 data files. Reading is forgiving where the station's
// own readers are strict: a file with a damaged line (broken UTF-16, a cut-off last character)
// still yields every good line, and each problem is named so it can be reported. Writing is
// crash-safe and keeps a copy of a damaged file before replacing it, so nothing it held is
// lost to a rewrite.

#include <cstddef>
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

// How a file's line is named in a reported problem: "<path>: line <n> <what>", n from 1.
CString DataFileLineProblem(const char* path, std::size_t index, const char* what);

// One entry of the broker-code file: the market, the broker's code there and the broker's name.
struct SBrokerCode {
  CString market;
  CString code;
  CString name;
};

// The broker-code file's entries in file order. A line is market, code and name, the name running
// to the line's end with any commas of its own; a line with an empty field or a field past its
// limit (50 characters for market and code, 199 for the name) is left out, and it and every
// problem of the file are named in `problems`.
std::vector<SBrokerCode> ReadBrokerCodeFile(const char* path, std::vector<CString>& problems);
// Replaces the file with the entries, one "market,code,name" line each, in their order.
bool WriteBrokerCodeFile(const char* path, const std::vector<SBrokerCode>& codes, CString* error);

// The number of characters (code points) of a UTF-8 text.
int CountChars(const CString& text);
