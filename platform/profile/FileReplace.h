#pragma once
// Whole-file reading and crash-safe replacing. A replaced file is never seen half written: the
// new contents go to a temporary file beside it, are flushed to the disk and then renamed over
// it, so a crash leaves either the old file or the new one.

#include <cstdint>
#include <string>
#include <string_view>

// What tells one version of a file from the next without reading it.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `path` now; `exists` false when there is no such file. False, with a reason,
// when the file can't be looked at for another cause (permissions, a loop of links).
bool GetFileStamp(const std::string& path, FileStamp& stamp, std::string* error = nullptr);

// Reads a regular file of at most `maxBytes`; `stamp` describes the version read. A missing
// file is an error here; callers that take it as empty check `stamp.exists` first. The open never
// waits: a FIFO, device or folder in the file's place is refused with a reason (and reported,
// like any failure other than a missing file).
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   FileStamp& stamp, std::string* error = nullptr);

// Replaces (or creates) `path` with `bytes`. An existing file keeps its permissions and, where
// allowed, its owner; a link keeps pointing at its target, which gets the new contents, when that
// is a regular file in the link's folder or below it. A link elsewhere, or to anything but a
// regular file, and a FIFO, device or folder in the file's place are refused. The
// temporary file has the final permissions from its creation on: `mode` when given (0600 for a
// file of secrets), else the existing file's, else 0666 less the umask. On failure the old file is
// untouched, the temporary file is removed, the failure is reported and `error` says why.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr, int mode = -1);

// Keeps a file that could not be read as `copy` (replaced when there), so that what it held
// survives the program's next save over it. False, with the reason, when it could not be kept.
bool KeepCopyOfFile(const std::string& path, const std::string& copy, std::size_t maxBytes,
                    std::string* error = nullptr);

// Opens `path` for writing in place (appending with `append`), creating it with `mode` (less the
// umask) when missing, under the rule of ReplaceFileContents: a link is followed only to a
// regular file in its own folder or below, and a link to nothing, a FIFO, device or folder is
// refused. Never waits for a reader. The descriptor, or -1 with the failure reported and `error`
// saying why.
int OpenFileToWrite(const std::string& path, bool append, std::string* error = nullptr,
                    int mode = 0666);

// Removes, from `folder`, the temporary files of replacements that a killed program left behind:
// regular files of this user named as ReplaceFileContents names them, whose process is gone, is
// ending (a run killed a moment ago), or began after the file was last written (its number was
// taken again). How many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Where a file the program cannot read or write is told (the program's log); null: to stderr.
// Each file and reason is told once a run.
using FileProblemReporter = void (*)(const char* text);
void SetFileProblemReporter(FileProblemReporter reporter);
// Tells `text` (it names the file and the reason) unless it was told already.
void ReportFileProblem(const std::string& text);
