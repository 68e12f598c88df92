/*
 * Parses INI text into lines that are offsets into one string, answers lookups from sorted hash
 * indexes, and edits by swapping, adding or removing lines. ParseLine classifies a line, and
 * Reindex builds the indexes that FindHeader and FindValue search. An edit appends any new text to
 * m_text, changes m_lines and then runs Reindex, because the indexes hold line numbers that the
 * edit has shifted. Names are compared in full after a hash match, so a collision can't give a
 * wrong answer. Serialize joins the lines again with one kind of line end.
 */
#include "platform/profile/IniDocument.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// Stands for "before the first header" in Reindex, where entries stay out of the key index and so
// can't be found.
constexpr std::uint32_t kNoSection = UINT32_MAX;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// FNV-1a over the lowered bytes, so "Port" and "PORT" hash alike, as names that EqualsNoCase takes
// as equal must. `hash` lets KeyHash start from another value.
std::uint64_t HashNoCase(std::string_view text, std::uint64_t hash = kFnvBasis) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= kFnvPrime;
  }
  return hash;
}

// A key's hash within the section whose header is line `header`.
std::uint64_t KeyHash(std::uint32_t header, std::string_view key) {
  // Mixing the header's line number into the start value keeps a key that many sections share from
  // piling up under one hash.
  return HashNoCase(key, (kFnvBasis ^ header) * kFnvPrime);
}

std::string LowerCopy(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlanks);
  // All-blank text gives a view with a null data pointer, so a caller must test for empty before
  // it does pointer arithmetic on the result.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string_view IniDocument::Text(const Line& line) const {
  return std::string_view(m_text).substr(line.at, line.length);
}

std::string_view IniDocument::Name(const Line& line) const {
  return Text(line).substr(line.nameAt, line.nameLength);
}

std::string_view IniDocument::Value(const Line& line) const {
  return Text(line).substr(line.valueAt, line.valueLength);
}

// Offsets count from the start of the untrimmed `text`: "  Port = 80" gives the name at 2, length
// 4, and the value at 9, length 2.
void IniDocument::ParseLine(std::string_view text, Line& line) {
  const auto offset = [&text](std::string_view part) {
    return static_cast<std::uint32_t>(part.data() - text.data());
  };
  line.kind = Kind::kOther;
  line.nameAt = line.nameLength = line.valueAt = line.valueLength = 0;
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.starts_with('[')) {
    // The name runs to the last ']' so that a name holding ']' survives; text after it is ignored.
    std::string_view inner = trimmed.substr(1);
    std::size_t close = inner.rfind(']');
    // Without a ']' the name is the rest of the line, so "[Main" still opens the section Main.
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    const std::string_view name = TrimBlanks(inner);
    line.kind = Kind::kSection;
    // An empty name is a null view, whose distance from text.data() would mean nothing.
    line.nameAt = name.empty() ? 0 : offset(name);
    line.nameLength = static_cast<std::uint32_t>(name.size());
  } else if (!trimmed.starts_with(';')) {
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". A line with no '=',
    // or with nothing before it, stays kOther: it is written back but never found as a key.
    std::size_t equals = trimmed.find('=');
    if (equals != std::string_view::npos) {
      std::string_view key = TrimBlanks(trimmed.substr(0, equals));
      if (!key.empty()) {
        const std::string_view value = TrimBlanks(trimmed.substr(equals + 1));
        line.kind = Kind::kEntry;
        line.nameAt = offset(key);
        line.nameLength = static_cast<std::uint32_t>(key.size());
        line.valueAt = value.empty() ? 0 : offset(value);
        line.valueLength = static_cast<std::uint32_t>(value.size());
      }
    }
  }
}

IniDocument::Line IniDocument::NewLine(std::string_view text) {
  Line line;
  // The line starts where m_text ends before the append. Growing m_text may move its characters,
  // so views from Text, Name or Value must not be used after this call.
  line.at = static_cast<std::uint32_t>(m_text.size());
  line.length = static_cast<std::uint32_t>(text.size());
  m_text += text;
  ParseLine(text, line);
  return line;
}

IniDocument IniDocument::Parse(std::string&& text, const std::vector<std::string_view>& lines,
                               bool crlf, bool endsWithLineEnd) {
  IniDocument doc;
  doc.m_crlf = crlf;
  doc.m_endsWithLineEnd = endsWithLineEnd;
  doc.m_lines.reserve(lines.size());
  // The offsets first: the views point into `text` as the caller made it.
  for (std::string_view view : lines) {
    Line line;
    line.at = static_cast<std::uint32_t>(view.data() - text.data());
    line.length = static_cast<std::uint32_t>(view.size());
    ParseLine(view, line);
    doc.m_lines.push_back(line);
  }
  // Moving a short string copies its characters to another address, which would break the views in
  // `lines`; the offsets taken above stay right.
  doc.m_text = std::move(text);
  doc.Reindex();
  return doc;
}

void IniDocument::Reindex() {
  std::size_t live = 0;
  for (const Line& line : m_lines) live += line.length;
  // Every change appends its lines: the text is written anew once the old ones are most of it.
  if (m_text.size() > 2 * live + 4096) {
    // With 1000 live bytes this runs once m_text is above 6096. The copy also leaves out the line
    // ends that came in with the parsed text, since Serialize writes its own.
    std::string text;
    text.reserve(live);
    for (Line& line : m_lines) {
      const auto at = static_cast<std::uint32_t>(text.size());
      text.append(m_text, line.at, line.length);
      line.at = at;
    }
    m_text.swap(text);
  }
  m_sections.clear();
  m_keys.clear();
  std::uint32_t header = kNoSection;
  for (std::uint32_t i = 0; i < m_lines.size(); ++i) {
    const Line& line = m_lines[i];
    if (line.kind == Kind::kSection) {
      header = i;
      m_sections.push_back({HashNoCase(Name(line)), i, i});
    } else if (line.kind == Kind::kEntry && header != kNoSection) {
      m_keys.push_back({KeyHash(header, Name(line)), i, header});
    }
  }
  std::sort(m_sections.begin(), m_sections.end());
  std::sort(m_keys.begin(), m_keys.end());
}

std::string IniDocument::Serialize() const {
  const std::string_view lineEnd = m_crlf ? "\r\n" : "\n";
  std::string text;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    text += Text(m_lines[i]);
    if (i + 1 < m_lines.size() || m_endsWithLineEnd) text += lineEnd;
  }
  return text;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < m_lines.size() && m_lines[end].kind != Kind::kSection) ++end;
  return end;
}

bool IniDocument::FindHeader(std::string_view section, std::uint32_t& header) const {
  // Ordered by line within a hash: the first section of the name comes first.
  const Hashed probe{HashNoCase(section), 0, 0};
  for (auto it = std::lower_bound(m_sections.begin(), m_sections.end(), probe);
       it != m_sections.end() && it->hash == probe.hash; ++it) {
    if (EqualsNoCase(Name(m_lines[it->line]), section)) {
      header = it->line;
      return true;
    }
  }
  return false;
}

bool IniDocument::FindSection(std::string_view section, Span& span) const {
  std::uint32_t header = 0;
  if (!FindHeader(section, header)) return false;
  span = {header, SectionEnd(header)};
  return true;
}

bool IniDocument::FindValue(std::string_view section, std::string_view key,
                            std::string_view& value) const {
  std::uint32_t header = 0;
  if (!FindHeader(section, header)) return false;
  const Hashed probe{KeyHash(header, key), 0, 0};
  for (auto it = std::lower_bound(m_keys.begin(), m_keys.end(), probe);
       it != m_keys.end() && it->hash == probe.hash; ++it) {
    // The header is compared too, because a key of another section can have the same hash.
    if (it->header == header && EqualsNoCase(Name(m_lines[it->line]), key)) {
      value = Value(m_lines[it->line]);
      return true;
    }
  }
  return false;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Line& line : m_lines) {
    // A "[]" line ends the section before it but has no name to list.
    if (line.kind != Kind::kSection || line.nameLength == 0) continue;
    if (seen.insert(LowerCopy(Name(line))).second) names.emplace_back(Name(line));
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> keys;
  Span span;
  if (!FindSection(section, span)) return keys;
  std::unordered_set<std::string> seen;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind != Kind::kEntry) continue;
    if (seen.insert(LowerCopy(Name(line))).second) keys.emplace_back(Name(line));
  }
  return keys;
}

// A repeated key is listed each time it occurs, unlike in KeyNames.
std::vector<IniDocument::Entry> IniDocument::SectionEntries(std::string_view section) const {
  std::vector<Entry> entries;
  Span span;
  if (!FindSection(section, span)) return entries;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind == Kind::kEntry) {
      entries.push_back({std::string(Name(line)), std::string(Value(line))});
    }
  }
  return entries;
}

// Leaves the indexes stale, so the caller must run Reindex afterwards. An empty Line is the blank
// separator; none is added when the document is empty or already ends in a blank line.
void IniDocument::AppendSection(std::string_view section, const std::vector<std::string>& lines) {
  if (!m_lines.empty() && !TrimBlanks(Text(m_lines.back())).empty()) m_lines.push_back(Line{});
  m_lines.push_back(NewLine("[" + std::string(section) + "]"));
  for (const std::string& text : lines) m_lines.push_back(NewLine(text));
  m_endsWithLineEnd = true;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  Span span;
  if (!FindSection(section, span)) {
    AppendSection(section, {text});
    Reindex();
    return true;
  }
  // Moves past each key line: with the header at 2, keys at 3 and 5 and a comment at 4, the new
  // key goes in at 6. Without keys it goes right after the header.
  std::size_t insertAt = span.header + 1;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind != Kind::kEntry) continue;
    if (EqualsNoCase(Name(line), key)) {
      // Reading trims the value, so a value that reads the same leaves the line as it is.
      if (Value(line) == TrimBlanks(value)) return false;
      // The stored spelling of the key stays; only the value changes.
      const std::string changed = std::string(Name(line)) + "=" + std::string(value);
      // `changed` has to be a string of its own, because Name(line) points into m_text, which this
      // call appends to.
      m_lines[i] = NewLine(changed);
      Reindex();
      return true;
    }
    insertAt = i + 1;
  }
  const Line added = NewLine(text);
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added);
  Reindex();
  return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Span span;
  if (!FindSection(section, span)) return false;
  auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1);
  auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(span.end);
  // Repeats of the key in the section go as well, or the next one would surface as its value.
  auto kept = std::remove_if(first, last, [&](const Line& line) {
    return line.kind == Kind::kEntry && EqualsNoCase(Name(line), key);
  });
  if (kept == last) return false;
  m_lines.erase(kept, last);
  Reindex();
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  bool changed = false;
  Span span;
  // FindSection sees only the first section of a name, so this runs until none is left. Reindex
  // belongs inside the loop, as each erase shifts the line numbers that the next search relies on.
  while (FindSection(section, span)) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(span.end));
    Reindex();
    changed = true;
  }
  return changed;
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  Span span;
  if (!FindSection(section, span)) {
    AppendSection(section, lines);
    Reindex();
    return true;
  }
  // With the header at 4, keys at 5 and 6, a blank line at 7 and the next header at 8, bodyEnd
  // drops from 8 to 7 and the blank line stays.
  std::size_t bodyEnd = span.end;
  while (bodyEnd > span.header + 1 && TrimBlanks(Text(m_lines[bodyEnd - 1])).empty()) --bodyEnd;
  auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1);
  auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd);
  if (std::equal(first, last, lines.begin(), lines.end(),
                 [this](const Line& a, const std::string& b) { return Text(a) == b; })) {
    return false;
  }
  std::vector<Line> body;
  body.reserve(lines.size());
  // The new lines are made before the erase; NewLine leaves m_lines alone, so `first` and `last`
  // are still valid.
  for (const std::string& text : lines) body.push_back(NewLine(text));
  first = m_lines.erase(first, last);
  m_lines.insert(first, body.begin(), body.end());
  Reindex();
  return true;
}
