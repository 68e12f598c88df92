/*
 * Loads text files into lines and writes them back, with the broker-code list built on top as
 * comma-separated entries. A read first tries to decode the file as a whole; if that fails, it
 * marks the result damaged and, for UTF-16LE content, salvages it line by line. Problems are
 * collected as texts beside the lines, so a caller can use what was read and still report the
 * rest. A write begins with a read of the same path, because the damaged flag decides whether a
 * copy must be kept first.
 */
#include "manager/core/cache/CacheDataFile.h"

#include <string>
#include <string_view>

#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/TextCodec.h"
#include "platform/profile/Utf16TextWriter.h"

namespace {

bool LooksLikeUtf16Le(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    return true;
  }
  // Without a byte-order mark the first character decides: 'A' is stored as 41 00, so a zero
  // second byte after a nonzero first one is taken as UTF-16LE.
  return bytes.size() >= 2 && bytes[1] == '\0' && bytes[0] != '\0';
}

// Decodes UTF-16LE line by line, so that one damaged line costs only itself.
void SalvageUtf16(std::string_view bytes, CacheDataFileLines& out) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    bytes.remove_prefix(2);
  }
  // Past this point the length is even, which the search below relies on when it reads the byte
  // after bytes[end].
  if (bytes.size() % 2 != 0) {
    out.problems.emplace_back("the file ends inside a character");
    bytes.remove_suffix(1);
  }
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // The search moves by whole two-byte units and wants 0A followed by 00 within one unit. The
    // bytes 41 0A 00 42 hold that pair across two characters, and it is rightly not taken for a
    // line end.
    std::size_t end = start;
    while (end < bytes.size() && !(bytes[end] == '\n' && bytes[end + 1] == '\0')) end += 2;
    std::string_view lineBytes = bytes.substr(start, end - start);
    ++lineNumber;
    if (lineBytes.size() >= 2 && lineBytes[lineBytes.size() - 2] == '\r' &&
        lineBytes.back() == '\0') {
      lineBytes.remove_suffix(2);
    }
    std::string text;
    TextEncoding encoding;
    // The file's own mark was removed above, so each line gets one of its own and can be decoded
    // as a complete UTF-16LE text.
    std::string withMark = "\xFF\xFE" + std::string(lineBytes);
    if (lineBytes.empty()) {
      out.lines.emplace_back();
    } else if (DecodeText(withMark, text, encoding) && text.find('\n') == std::string::npos) {
      out.lines.emplace_back(std::move(text));
    } else {
      out.problems.push_back(CString("line ") + std::to_string(lineNumber).c_str() +
                             ": broken text");
    }
    // Skips the two bytes of the line feed. For a last line without one, start lands beyond the
    // size and the loop ends.
    start = end + 2;
  }
}

}  // namespace

CacheDataFileLines ReadCacheDataFile(const char* path) {
  CacheDataFileLines out;
  const std::string localPath = LocalFilePath(path).Str();
  FileStamp stamp;
  std::string ignored;
  if (!GetFileStamp(localPath, stamp, &ignored) || !stamp.exists) return out;
  out.exists = true;
  std::string bytes;
  std::string error;
  // A file that exists but cannot be read counts as damaged, with no lines and the reason as its
  // problem. WriteCacheDataFile then insists on keeping a copy before replacing it.
  if (!ReadFileBytes(localPath, kMaxTextFileBytes, bytes, stamp, &error)) {
    out.damaged = true;
    out.problems.emplace_back(error);
    return out;
  }
  std::string text;
  TextEncoding encoding;
  TextLines lines;
  if (DecodeText(bytes, text, encoding, &error) && SplitTextLines(text, lines, &error)) {
    for (std::string_view line : lines.lines) out.lines.emplace_back(line);
    // The last line end leaves no line behind it.
    if (!out.lines.empty() && lines.endsWithLineEnd && out.lines.back().IsEmpty()) {
      out.lines.pop_back();
    }
    return out;
  }
  out.damaged = true;
  if (LooksLikeUtf16Le(bytes)) {
    SalvageUtf16(bytes, out);
    if (!out.lines.empty() && out.lines.back().IsEmpty()) out.lines.pop_back();
  } else {
    // Bytes that do not look like UTF-16LE are not salvaged, so the result holds no lines, only
    // the decoder's reason.
    out.problems.emplace_back(error);
  }
  return out;
}

bool WriteCacheDataFile(const char* path, const std::vector<CString>& lines, CString* error) {
  // What the file holds now decides whether it may simply be replaced: a file that could not be
  // read whole is kept beside it first, and one that cannot even be kept is left alone.
  const CacheDataFileLines current = ReadCacheDataFile(path);
  if (current.damaged) {
    const std::string localPath = LocalFilePath(path).Str();
    const std::string kept = localPath + ".damaged";
    std::string reason;
    if (!KeepCopyOfFile(localPath, kept, kMaxTextFileBytes, &reason)) {
      if (error) *error = CString(reason);
      return false;
    }
    std::string why;
    for (const CString& problem : current.problems)
      why += (why.empty() ? "" : "; ") + problem.Str();
    ReportFileProblem(localPath + " could not be read (" + why + "); it is kept as " + kept +
                      " before it is replaced");
  }
  Utf16TextWriter writer(path);
  for (const CString& line : lines) writer.WriteLine(line.Str());
  if (writer.Commit()) return true;
  if (error) *error = writer.GetError();
  return false;
}

int CountChars(const CString& text) {
  int count = 0;
  for (char c : text.Str()) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", stored as C3 A9,
    // counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

namespace {
constexpr int kMaxBrokerKeyChars = 50;
constexpr int kMaxBrokerNameChars = 199;
}  // namespace

CString DataFileLineProblem(const char* path, std::size_t index, const char* what) {
  CString text;
  text.Format("%s: line %d %s", path, static_cast<int>(index + 1), what);
  return text;
}

std::vector<SBrokerCode> ReadBrokerCodeFile(const char* path, std::vector<CString>& problems) {
  std::vector<SBrokerCode> codes;
  const CacheDataFileLines file = ReadCacheDataFile(path);
  // Problems of the file as a whole come before those of single entries, each prefixed with the
  // path.
  for (const CString& problem : file.problems) problems.push_back(CString(path) + ": " + problem);
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const CString& line = file.lines[i];
    if (line.IsEmpty()) continue;
    const int first = line.Find(',');
    const int second = first < 0 ? -1 : line.Find(',', first + 1);
    // Only the first two commas split the line. For "XX,12,A, B" first is 2 and second is 5, which
    // gives "XX", "12" and the name "A, B".
    SBrokerCode entry{line.Left(first), line.Mid(first + 1, second - first - 1),
                      line.Mid(second + 1)};
    // This covers a missing comma as well as an empty field: Find gives -1 for a missing one, and
    // "XX,,A" has second at 3, equal to first + 1. Blank lines were passed over earlier and are
    // not reported.
    if (first <= 0 || second <= first + 1 || entry.name.IsEmpty()) {
      problems.push_back(DataFileLineProblem(path, i, "is no market, code and name"));
    } else if (CountChars(entry.market) > kMaxBrokerKeyChars ||
               CountChars(entry.code) > kMaxBrokerKeyChars ||
               CountChars(entry.name) > kMaxBrokerNameChars) {
      problems.push_back(DataFileLineProblem(path, i, "is too long"));
    } else {
      codes.push_back(std::move(entry));
    }
  }
  return codes;
}

bool WriteBrokerCodeFile(const char* path, const std::vector<SBrokerCode>& codes, CString* error) {
  std::vector<CString> lines;
  lines.reserve(codes.size());
  for (const SBrokerCode& entry : codes) {
    // The market and code must contain no comma, because ReadBrokerCodeFile splits at the first
    // two; the name comes last and may have them.
    lines.push_back(entry.market + "," + entry.code + "," + entry.name);
  }
  return WriteCacheDataFile(path, lines, error);
}
