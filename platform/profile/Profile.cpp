/*
 * Reads and writes INI settings files through one cache of parsed documents, guarded by g_mutex. A
 * read goes through ReadDocument to LoadLocked, which parses the file again only when its stamp
 * differs; an unreadable file reads as empty. A write is checked first, then ModifyProfile changes
 * a copy of the cached document and WriteLocked replaces the file and the cached entry. While a
 * CProfileWritesHeld lives, changes stay in the cache, where reads see them, until the last
 * holder's destructor writes them out. LoadLocked and WriteLocked need the caller to hold g_mutex,
 * which is not recursive.
 */
#include "platform/profile/Profile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/IniDocument.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/TextCodec.h"

namespace {

// Far beyond any settings file the station writes; one this size is said in the log.
constexpr std::int64_t kUnusuallyLargeProfileBytes = std::int64_t{4} << 20;

// One profile file as last seen on disk.
struct LoadedProfile {
  // Compared with a fresh stamp by LoadLocked. It is kept after a failed read too, so that read
  // isn't repeated until the file changes.
  FileStamp stamp;
  bool lookAgain = false;  // the file couldn't even be looked at; no stamp to trust
  bool readable = true;
  std::string error;
  TextEncoding encoding = TextEncoding::kUtf8;  // what a new file gets
  IniDocument doc;
  // Changed while writes are held, and not written yet: the file's contents for this program.
  bool held = false;
};

// The station reads hundreds of keys from a handful of files at start-up, from the GUI thread
// and from workers; one lock over one map of parsed files keeps that to one parse per change.
std::mutex g_mutex;
// Keyed by what LocalFilePath returns, so ".\a.ini" and "a.ini" share one entry.
std::unordered_map<std::string, LoadedProfile> g_profiles;
// Counts attempts to read an existing file, failed ones included, while g_writeCount counts only
// successful replacements.
unsigned long long g_loadCount = 0;
unsigned long long g_writeCount = 0;
// How many CProfileWritesHeld live.
int g_holders = 0;
thread_local std::string t_lastError;

LoadedProfile ReadProfile(const std::string& path, const FileStamp& stamp) {
  LoadedProfile loaded;
  loaded.stamp = stamp;
  // A missing file is a readable, empty document, which is what lets a first write create it.
  if (!stamp.exists) return loaded;
  ++g_loadCount;
  if (stamp.size > kUnusuallyLargeProfileBytes) {
    ReportFileProblem(path + " is " + std::to_string(stamp.size >> 20) +
                      " MB, unusually large for a settings file: reading it takes time and "
                      "memory in proportion");
  }
  std::string bytes;
  std::string text;
  TextLines lines;
  FileStamp readStamp;
  bool read = ReadFileBytes(path, kMaxTextFileBytes, bytes, readStamp, &loaded.error);
  if (read) loaded.stamp = readStamp;  // the version actually read, should it differ
  const bool decoded = read && DecodeText(bytes, text, loaded.encoding, &loaded.error);
  // The bytes are text now: a big file is not held twice while it is parsed.
  std::string().swap(bytes);
  if (!decoded || !SplitTextLines(text, lines, &loaded.error)) {
    // The document stays empty, so reads give their defaults, while ModifyProfile refuses to
    // write, so that a save can't wipe out what the file holds.
    loaded.readable = false;
    // A failed read told its reason already; text that does not decode is told here.
    if (read)
      ReportFileProblem("can't use " + path + ", its settings are taken as empty: " + loaded.error);
    loaded.error = path + ": " + loaded.error;
    return loaded;
  }
  // A file without any line end yet takes the ends usual for its encoding.
  const bool utf16 =
      loaded.encoding == TextEncoding::kUtf16Le || loaded.encoding == TextEncoding::kUtf16LeBom;
  const bool crlf = lines.crlf || (utf16 && text.find('\n') == std::string::npos);
  loaded.doc = IniDocument::Parse(std::move(text), lines.lines, crlf, lines.endsWithLineEnd);
  return loaded;
}

// The current state of `path`, parsed again only when the file changed. Caller holds g_mutex.
const LoadedProfile& LoadLocked(const std::string& path) {
  LoadedProfile& cached = g_profiles[path];
  FileStamp now;
  std::string error;
  if (!GetFileStamp(path, now, &error)) {
    cached = LoadedProfile{};
    // Forces a read next time. Otherwise the reset entry's default stamp could match that of a
    // file that has since gone missing, and the entry would stay unreadable.
    cached.lookAgain = true;
    cached.readable = false;
    cached.error = error;
    return cached;
  }
  // A held document is newer than the file, so reading the file again here would lose the held
  // changes.
  if (cached.held) return cached;
  if (cached.lookAgain || cached.stamp != now) cached = ReadProfile(path, now);
  return cached;
}

// `read` runs under the lock and must return copies: a string_view into the document could dangle
// once the lock is released and another thread reloads the file. It must not call a function that
// locks g_mutex itself.
template <typename Read>
auto ReadDocument(LPCSTR file, Read&& read) {
  const std::string path = LocalFilePath(file).Str();
  std::lock_guard lock(g_mutex);
  return read(LoadLocked(path).doc);
}

// Takes off one matching pair only; a lone quote, or two that differ, stays.
std::string StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string ValueOrDefault(const IniDocument& doc, std::string_view section, std::string_view key,
                           LPCSTR defaultValue) {
  // A key that is there with an empty value gives the empty string, not the default. The default
  // loses its trailing spaces but keeps its quotes.
  if (std::string_view value; doc.FindValue(section, key, value)) return StripQuotes(value);
  std::string_view fallback = defaultValue ? defaultValue : "";
  while (fallback.ends_with(' ')) fallback.remove_suffix(1);
  return std::string(fallback);
}

DWORD CopyText(std::string_view text, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  // One byte is kept for the NUL: with size 5, at most 4 bytes of "abcdef" are copied. The count
  // returned leaves the NUL out.
  std::size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// The double-NUL list form; empty items would end the list early and are left out.
template <typename Items, typename Text>
DWORD CopyList(const Items& items, Text&& textOf, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string list;
  for (const auto& item : items) {
    const std::string& text = textOf(item);
    if (text.empty()) continue;
    list += text;
    list += '\0';
  }
  // Items "a" and "b" make four bytes: a, NUL, b, NUL. With the closing NUL they need a buffer of
  // 5, and 4 is returned.
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    // An empty list has no item to supply the first of the two NULs, so both are written when
    // there is room.
    if (list.empty() && size >= 2) buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // Two bytes are kept for the closing NULs: with size 4, at most 2 bytes of the list are copied
  // and the rest of the buffer is zeroed. The result is size - 2 even when the cut is shorter,
  // which tells the caller that the list did not fit.
  std::size_t n = Utf8PrefixLength(list, size - 2);
  std::memcpy(buffer, list.data(), n);
  std::memset(buffer + n, 0, size - n);
  return size - 2;
}

// Stops at the first character that is not a digit: "12abc" gives 12, "abc" gives 0 and
// "4294967295" wraps to -1.
int ParseProfileInt(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::uint32_t value = 0;  // wraps like the 32-bit reader the settings were written for
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool CheckText(std::string_view what, std::string_view text, std::string& error) {
  if (!IsValidUtf8(text)) return Refuse(error, std::string(what) + " is not valid UTF-8");
  // A line break would split the text when the file is read back: a value of "1", a line feed and
  // "[B]" would come back with a new section header.
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    return Refuse(error, std::string(what) + " holds a line break");
  }
  if (text.size() > kMaxTextLineBytes) {
    return Refuse(error, std::string(what) + " is longer than a profile line may be");
  }
  return true;
}

bool CheckSection(LPCSTR section, std::string& error) {
  if (!section) return Refuse(error, "no section name");
  if (!CheckText("section name", section, error)) return false;
  if (TrimBlanks(section).empty()) return Refuse(error, "empty section name");
  return true;
}

// `key` must not be null. ParseLine splits at the first '=', so key "a=b" with value "1" would
// read back as key "a" with value "b=1". A leading '[' would turn the line into a header, and a
// leading ';' would keep it from being an entry.
bool CheckKey(LPCSTR key, std::string& error) {
  if (!CheckText("key", key, error)) return false;
  std::string_view trimmed = TrimBlanks(key);
  if (trimmed.empty()) return Refuse(error, "empty key");
  if (trimmed.find('=') != std::string_view::npos) return Refuse(error, "key holds '='");
  if (trimmed.front() == '[' || trimmed.front() == ';') {
    return Refuse(error, "key starts with '[' or ';'");
  }
  return true;
}

// Replaces the file with `doc` in `encoding` and keeps it as the file's parsed copy. Caller holds
// g_mutex.
bool WriteLocked(const std::string& path, TextEncoding encoding, IniDocument doc,
                 std::string& error) {
  // The cache is touched only after the file has been replaced, so a failure to encode or replace
  // leaves g_profiles as it was.
  const std::string text = doc.Serialize();
  std::string bytes;
  if (!EncodeText(text, encoding, bytes)) {
    // An 8-bit file can't hold every character; it becomes UTF-8 rather than lose one.
    encoding = TextEncoding::kUtf8;
    if (!EncodeText(text, encoding, bytes, &error)) return false;
  }
  if (!ReplaceFileContents(path, bytes, &error)) return false;
  ++g_writeCount;
  LoadedProfile updated;
  updated.encoding = encoding;
  updated.doc = std::move(doc);
  // Stamping the file just written lets the next LoadLocked use this document without parsing it
  // again. With no stamp to trust, the entry is dropped and the next read starts from the disk.
  if (GetFileStamp(path, updated.stamp) && updated.stamp.exists) {
    g_profiles[path] = std::move(updated);
  } else {
    g_profiles.erase(path);
  }
  return true;
}

// Applies `change` to the file's document and replaces the file when anything changed.
bool ModifyProfile(LPCSTR file, const std::function<bool(IniDocument&)>& change,
                   std::string& error) {
  const std::string path = LocalFilePath(file).Str();
  if (path.empty()) return Refuse(error, "no file name");
  std::lock_guard lock(g_mutex);
  const LoadedProfile& current = LoadLocked(path);
  if (!current.readable) {
    Refuse(error, "won't rewrite an unreadable file: " + current.error);
    ReportFileProblem("can't save settings in " + path + ": " + error);
    return false;
  }
  // `change` works on a copy, so a failed write leaves the cached document matching the file. It
  // runs under g_mutex and must not call a function that locks it.
  IniDocument doc = current.doc;
  // No change counts as success: deleting a key that isn't there neither writes nor creates a
  // file.
  if (!change(doc)) return true;
  if (g_holders > 0) {
    LoadedProfile& held = g_profiles[path];
    // Only the document is replaced; the entry keeps its encoding, which the last holder's
    // destructor hands to WriteLocked.
    held.doc = std::move(doc);
    held.held = true;
    return true;
  }
  return WriteLocked(path, current.encoding, std::move(doc), error);
}

bool WriteString(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value, std::string& error) {
  if (!section) {
    // Windows flushes its profile cache for an all-null call; writes here are never pending.
    if (!key && !value) return true;
    return Refuse(error, "no section name");
  }
  if (!CheckSection(section, error)) return false;
  const std::string_view sectionName = TrimBlanks(section);
  // A null key deletes the section, whatever `value` is; with a key, a null value deletes that
  // key.
  if (!key) {
    return ModifyProfile(
        file, [&](IniDocument& doc) { return doc.DeleteSection(sectionName); }, error);
  }
  if (!CheckKey(key, error)) return false;
  const std::string_view keyName = TrimBlanks(key);
  if (!value) {
    return ModifyProfile(
        file, [&](IniDocument& doc) { return doc.DeleteKey(sectionName, keyName); }, error);
  }
  if (!CheckText("value", value, error)) return false;
  // The '=' counts too. SetValue may write the stored spelling instead of this one, but names that
  // differ only in ASCII case have the same length, so the limit holds either way.
  if (keyName.size() + 1 + std::strlen(value) > kMaxTextLineBytes) {
    return Refuse(error, "key and value are longer than a profile line may be");
  }
  return ModifyProfile(
      file, [&](IniDocument& doc) { return doc.SetValue(sectionName, keyName, value); }, error);
}

bool WriteSection(LPCSTR file, LPCSTR section, const std::vector<std::string>& lines,
                  std::string& error) {
  if (!CheckSection(section, error)) return false;
  for (const std::string& line : lines) {
    if (!CheckText("section line", line, error)) return false;
    // Such a line would open another section when the file is read back.
    if (TrimBlanks(line).starts_with('[')) return Refuse(error, "section line starts with '['");
  }
  const std::string_view sectionName = TrimBlanks(section);
  return ModifyProfile(
      file, [&](IniDocument& doc) { return doc.ReplaceSection(sectionName, lines); }, error);
}

// On success both the thread's last error and `out` are left as they were.
bool Report(bool ok, const std::string& error, CString* out) {
  if (!ok) {
    t_lastError = error;
    if (out) *out = CString(error);
  }
  return ok;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, char* buffer,
                              DWORD size, LPCSTR file) {
  if (!buffer || size == 0) return 0;
  if (!section) {
    auto names = ReadDocument(file, [](const IniDocument& doc) { return doc.SectionNames(); });
    return CopyList(names, std::identity{}, buffer, size);
  }
  if (!key) {
    auto keys = ReadDocument(file, [&](const IniDocument& doc) { return doc.KeyNames(section); });
    return CopyList(keys, std::identity{}, buffer, size);
  }
  std::string value = ReadDocument(file, [&](const IniDocument& doc) {
    return ValueOrDefault(doc, section, key, defaultValue);
  });
  return CopyText(value, buffer, size);
}

int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  if (!section || !key) return defaultValue;
  std::string value = ReadDocument(file, [&](const IniDocument& doc) {
    std::string_view found;
    return doc.FindValue(section, key, found) ? StripQuotes(found) : std::string();
  });
  // A missing key and an empty value both give the default, while text with no leading number,
  // such as "abc", gives 0.
  return value.empty() ? defaultValue : ParseProfileInt(value);
}

bool WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  std::string error;
  return Report(WriteString(file, section, key, value, error), error, nullptr);
}

DWORD GetPrivateProfileSection(LPCSTR section, char* buffer, DWORD size, LPCSTR file) {
  if (!buffer || size == 0) return 0;
  if (!section) return CopyList(std::vector<std::string>{}, std::identity{}, buffer, size);
  auto entries =
      ReadDocument(file, [&](const IniDocument& doc) { return doc.SectionEntries(section); });
  return CopyList(
      entries, [](const IniDocument::Entry& e) { return e.key + "=" + e.value; }, buffer, size);
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, LPCSTR file) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}

bool WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file) {
  std::string error;
  // Null deletes the section, while an empty list keeps its header and clears the body.
  if (!lines) {
    bool ok =
        CheckSection(section, error) &&
        ModifyProfile(
            file, [&](IniDocument& doc) { return doc.DeleteSection(TrimBlanks(section)); }, error);
    return Report(ok, error, nullptr);
  }
  std::vector<std::string> list;
  // Walks a double-NUL list: "a=1", NUL, "b=2", NUL, NUL gives two lines, and the empty string
  // ends it.
  for (const char* line = lines; *line; line += std::strlen(line) + 1) list.emplace_back(line);
  return Report(WriteSection(file, section, list, error), error, nullptr);
}

CString GetProfileLastError() { return CString(t_lastError); }

CString GetProfileText(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
  if (!section || !key) return CString(defaultValue);
  return CString(ReadDocument(file, [&](const IniDocument& doc) {
    return ValueOrDefault(doc, section, key, defaultValue);
  }));
}

std::vector<ProfileEntry> GetProfileSectionEntries(LPCSTR file, LPCSTR section) {
  std::vector<ProfileEntry> entries;
  if (!section) return entries;
  for (auto& entry :
       ReadDocument(file, [&](const IniDocument& doc) { return doc.SectionEntries(section); })) {
    entries.push_back({CString(std::move(entry.key)), CString(std::move(entry.value))});
  }
  return entries;
}

std::vector<CString> GetProfileSectionNames(LPCSTR file) {
  std::vector<CString> names;
  for (auto& name : ReadDocument(file, [](const IniDocument& doc) { return doc.SectionNames(); })) {
    names.emplace_back(std::move(name));
  }
  return names;
}

std::vector<CString> GetProfileKeyNames(LPCSTR file, LPCSTR section) {
  std::vector<CString> keys;
  if (!section) return keys;
  for (auto& key :
       ReadDocument(file, [&](const IniDocument& doc) { return doc.KeyNames(section); })) {
    keys.emplace_back(std::move(key));
  }
  return keys;
}

bool WriteProfileText(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value, CString* error) {
  std::string reason;
  return Report(WriteString(file, section, key, value, reason), reason, error);
}

bool DeleteProfileKey(LPCSTR file, LPCSTR section, LPCSTR key, CString* error) {
  // A null key would reach WriteString as a request to delete the whole section.
  if (!key) return Report(false, "no key", error);
  return WriteProfileText(file, section, key, nullptr, error);
}

bool DeleteProfileSection(LPCSTR file, LPCSTR section, CString* error) {
  // With section, key and value all null, WriteString would report success without deleting
  // anything.
  if (!section) return Report(false, "no section name", error);
  return WriteProfileText(file, section, nullptr, nullptr, error);
}

bool WriteProfileSectionEntries(LPCSTR file, LPCSTR section,
                                const std::vector<ProfileEntry>& entries, CString* error) {
  std::string reason;
  std::vector<std::string> lines;
  for (const ProfileEntry& entry : entries) {
    // Keys are checked here because WriteSection sees whole lines, where an '=' inside the key can
    // no longer be told from the separator. It still checks each line's encoding, breaks and
    // length.
    if (!CheckKey(entry.key, reason)) return Report(false, reason, error);
    lines.push_back(std::string(TrimBlanks(entry.key.Str())) + "=" + entry.value.Str());
  }
  return Report(WriteSection(file, section, lines, reason), reason, error);
}

bool WriteProfileValues(LPCSTR file, const std::vector<ProfileValue>& values, CString* error) {
  std::string reason;
  // Every value is checked before the file is touched, so one bad value leaves the others
  // unwritten too.
  for (const ProfileValue& v : values) {
    if (!CheckSection(v.section, reason) || !CheckKey(v.key, reason) ||
        !CheckText("value", v.value.Str(), reason)) {
      return Report(false, reason, error);
    }
    if (TrimBlanks(v.key.Str()).size() + 1 + v.value.Str().size() > kMaxTextLineBytes) {
      return Report(false, "key and value are longer than a profile line may be", error);
    }
  }
  const bool ok = ModifyProfile(
      file,
      [&](IniDocument& doc) {
        bool changed = false;
        for (const ProfileValue& v : values) {
          // The |= calls SetValue for each value, where || would skip the rest after the first
          // change. Of two values for the same key, the later wins.
          changed |=
              doc.SetValue(TrimBlanks(v.section.Str()), TrimBlanks(v.key.Str()), v.value.Str());
        }
        return changed;
      },
      reason);
  return Report(ok, reason, error);
}

// Values are grouped by file name as given, so that Commit replaces a file at most once for each
// group.
void CProfileBatch::Add(const CString& file, const CString& section, const CString& key,
                        const CString& value) {
  auto into =
      std::find_if(m_files.begin(), m_files.end(), [&](const auto& f) { return f.first == file; });
  if (into == m_files.end()) into = m_files.insert(m_files.end(), {file, {}});
  into->second.push_back({section, key, value});
}

bool CProfileBatch::Commit(CString* error) {
  bool ok = true;
  // The call stands before `&& ok` so that one failed file doesn't keep the following ones from
  // being written. `error` ends up with the last failure, and the batch is emptied either way.
  for (const auto& [file, values] : m_files) ok = WriteProfileValues(file, values, error) && ok;
  m_files.clear();
  return ok;
}

bool CheckProfileFile(LPCSTR file, CString* error) {
  const std::string path = LocalFilePath(file).Str();
  std::lock_guard lock(g_mutex);
  // A missing file passes this check, since it loads as a readable, empty document.
  const LoadedProfile& loaded = LoadLocked(path);
  if (!loaded.readable && error) *error = CString(loaded.error);
  return loaded.readable;
}

void ForgetCachedProfile(LPCSTR file) {
  std::lock_guard lock(g_mutex);
  // What is held is not on disk yet: it is kept.
  if (file) {
    const auto found = g_profiles.find(LocalFilePath(file).Str());
    if (found != g_profiles.end() && !found->second.held) g_profiles.erase(found);
  } else {
    std::erase_if(g_profiles, [](const auto& entry) { return !entry.second.held; });
  }
}

CProfileWritesHeld::CProfileWritesHeld() {
  std::lock_guard lock(g_mutex);
  ++g_holders;
}

CProfileWritesHeld::~CProfileWritesHeld() {
  std::lock_guard lock(g_mutex);
  // Holders may overlap; only the last one to go writes.
  if (--g_holders > 0) return;
  // The paths are collected first because WriteLocked may erase map entries, which must not happen
  // while this loop walks the map.
  std::vector<std::string> paths;
  for (const auto& [path, loaded] : g_profiles) {
    if (loaded.held) paths.push_back(path);
  }
  for (const std::string& path : paths) {
    LoadedProfile& held = g_profiles[path];
    held.held = false;
    std::string error;
    // A failed replacement told its reason; the file keeps what it held before.
    if (!WriteLocked(path, held.encoding, held.doc, error)) g_profiles.erase(path);
  }
}

unsigned long long GetProfileFileLoadCount() {
  std::lock_guard lock(g_mutex);
  return g_loadCount;
}

unsigned long long GetProfileFileWriteCount() {
  std::lock_guard lock(g_mutex);
  return g_writeCount;
}
