#pragma once
// INI profiles with the rules the station's settings code relies on: defaults for what is
// missing, names matched without regard to ASCII case, blanks around keys and values ignored,
// comments and blank lines kept through rewrites, and whole-section reads and deletes.
//
// Every file name goes through LocalFilePath, so ".\$OrvLast.ini" is $OrvLast.ini in the
// working folder. Files are read whole once and kept parsed until they change on disk (size,
// times or inode) or are written here; any thread may call these functions. A write replaces
// the file crash-safely and keeps its encoding (UTF-16LE, UTF-8 with or without byte-order mark,
// or 8-bit); a new file is UTF-8 without byte-order mark with LF line ends.
//
// Text is UTF-8 and buffer sizes count bytes; a value cut to fit a buffer is never cut inside a
// character. A file that can't be read as text (binary data, broken UTF-16, a line longer than
// 64 KiB) gives the defaults, and writes to it are refused rather than losing what it holds.

#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The value, or `defaultValue` (less its trailing blanks; null is empty) when the section or
// key is missing; a value in matching single or double quotes comes without them. The result
// is cut to size - 1 bytes and NUL-terminated; returns the number of bytes copied.
// A null `section` copies every section name instead, a null `key` every key name of the
// section, each NUL-terminated with one more NUL at the end; when that does not fit, the list
// is cut and closed with two NULs and the result is size - 2.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, char* buffer,
                              DWORD size, LPCSTR file);

// The value read as a decimal integer: leading blanks, a sign and the digits that follow (0
// when there are none). `defaultValue` when the key is missing or its value empty.
int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);

// Writes key=value, creating the file and the section as needed. A null `value` deletes the
// key, a null `key` the whole section. Names and values holding a line break, keys holding '='
// or starting with '[' or ';', and text that is not UTF-8 are refused: they would change the
// file's structure. False on failure; GetProfileLastError() says why.
bool WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Every key=value line of the section ("key=value", NUL-terminated each, one more NUL at the
// end); the number of bytes copied, size - 2 when cut.
DWORD GetPrivateProfileSection(LPCSTR section, char* buffer, DWORD size, LPCSTR file);
// Every section name in file order, in the same list form.
DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, LPCSTR file);
// Replaces the section's keys with `lines` ("key=value" each, NUL-terminated, one more NUL at
// the end); creates the section when missing. A null `lines` deletes the section.
bool WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file);

// Why the last failed profile write of the calling thread failed.
CString GetProfileLastError();

// The same services in the forms new code prefers.
struct ProfileEntry {
  CString key;
  CString value;
};

// GetPrivateProfileString without a length limit.
CString GetProfileText(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR defaultValue = "");
std::vector<ProfileEntry> GetProfileSectionEntries(LPCSTR file, LPCSTR section);
std::vector<CString> GetProfileSectionNames(LPCSTR file);
std::vector<CString> GetProfileKeyNames(LPCSTR file, LPCSTR section);
// As WritePrivateProfileString, with the reason of a failure in `error`.
bool WriteProfileText(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value,
                      CString* error = nullptr);
bool DeleteProfileKey(LPCSTR file, LPCSTR section, LPCSTR key, CString* error = nullptr);
bool DeleteProfileSection(LPCSTR file, LPCSTR section, CString* error = nullptr);
bool WriteProfileSectionEntries(LPCSTR file, LPCSTR section,
                                const std::vector<ProfileEntry>& entries, CString* error = nullptr);

// Many keys, possibly of several sections, in one crash-safe rewrite of the file: every value is
// taken, or none when any is refused. A file that already holds them all is not rewritten.
struct ProfileValue {
  CString section;
  CString key;
  CString value;
};
bool WriteProfileValues(LPCSTR file, const std::vector<ProfileValue>& values,
                        CString* error = nullptr);

// Values gathered for several files in writing order; Commit rewrites each file once.
class CProfileBatch {
 public:
  void Add(const CString& file, const CString& section, const CString& key, const CString& value);
  // False when any file did not take its values (the others are still written).
  bool Commit(CString* error = nullptr);

 private:
  std::vector<std::pair<CString, std::vector<ProfileValue>>> m_files;
};

// While one lives, the profile writes of every thread change the files' parsed copies only,
// which the reads see, and each file changed is replaced once when the last one ends. A burst of
// writes, as the station's windows saving themselves on its way out, then costs one flush to the
// disk a file rather than one a key. A write is refused at once as ever; a replacement that fails
// at the end is told, and its file keeps what it held. Files read other than through these
// functions see the held changes only after the end.
class CProfileWritesHeld {
 public:
  CProfileWritesHeld();
  ~CProfileWritesHeld();
  CProfileWritesHeld(const CProfileWritesHeld&) = delete;
  CProfileWritesHeld& operator=(const CProfileWritesHeld&) = delete;
};

// True when the file is missing or readable as a profile; otherwise `error` says why its
// reads give defaults.
bool CheckProfileFile(LPCSTR file, CString* error = nullptr);
// Drops the parsed copy of one file (all files for null). Changes on disk are noticed anyway;
// this is for a file replaced within the same clock tick with the same size.
void ForgetCachedProfile(LPCSTR file);
// How many times a profile file has been read and parsed since the program started.
unsigned long long GetProfileFileLoadCount();
// How many times a profile file has been rewritten here.
unsigned long long GetProfileFileWriteCount();
