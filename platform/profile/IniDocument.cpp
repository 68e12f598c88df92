#include "platform/profile/IniDocument.h"

#include <algorithm>

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

IniDocument::Line IniDocument::ParseLine(std::string text) {
  Line line;
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.starts_with('[')) {
    // The name runs to the last ']' so that a name holding ']' survives; text after it is ignored.
    std::string_view inner = trimmed.substr(1);
    std::size_t close = inner.rfind(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    line.kind = Kind::kSection;
    line.name = TrimBlanks(inner);
  } else if (!trimmed.starts_with(';')) {
    std::size_t equals = trimmed.find('=');
    if (equals != std::string_view::npos) {
      std::string_view key = TrimBlanks(trimmed.substr(0, equals));
      if (!key.empty()) {
        line.kind = Kind::kEntry;
        line.name = key;
        line.value = TrimBlanks(trimmed.substr(equals + 1));
      }
    }
  }
  line.text = std::move(text);
  return line;
}

IniDocument IniDocument::Parse(const std::vector<std::string_view>& lines, bool crlf,
                               bool endsWithLineEnd) {
  IniDocument doc;
  doc.m_crlf = crlf;
  doc.m_endsWithLineEnd = endsWithLineEnd;
  doc.m_lines.reserve(lines.size());
  for (std::string_view text : lines) doc.m_lines.push_back(ParseLine(std::string(text)));
  return doc;
}

std::string IniDocument::Serialize() const {
  const std::string_view lineEnd = m_crlf ? "\r\n" : "\n";
  std::string text;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    text += m_lines[i].text;
    if (i + 1 < m_lines.size() || m_endsWithLineEnd) text += lineEnd;
  }
  return text;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < m_lines.size() && m_lines[end].kind != Kind::kSection) ++end;
  return end;
}

bool IniDocument::FindSection(std::string_view section, Span& span) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Kind::kSection && EqualsNoCase(m_lines[i].name, section)) {
      span = {i, SectionEnd(i)};
      return true;
    }
  }
  return false;
}

const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
  Span span;
  if (!FindSection(section, span)) return nullptr;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind == Kind::kEntry && EqualsNoCase(line.name, key)) return &line.value;
  }
  return nullptr;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : m_lines) {
    if (line.kind != Kind::kSection || line.name.empty()) continue;
    bool seen = std::any_of(names.begin(), names.end(),
                            [&](const std::string& n) { return EqualsNoCase(n, line.name); });
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> keys;
  Span span;
  if (!FindSection(section, span)) return keys;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind != Kind::kEntry) continue;
    bool seen = std::any_of(keys.begin(), keys.end(),
                            [&](const std::string& k) { return EqualsNoCase(k, line.name); });
    if (!seen) keys.push_back(line.name);
  }
  return keys;
}

std::vector<IniDocument::Entry> IniDocument::SectionEntries(std::string_view section) const {
  std::vector<Entry> entries;
  Span span;
  if (!FindSection(section, span)) return entries;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const Line& line = m_lines[i];
    if (line.kind == Kind::kEntry) entries.push_back({line.name, line.value});
  }
  return entries;
}

void IniDocument::AppendSection(std::string_view section, const std::vector<std::string>& lines) {
  if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty()) m_lines.push_back(Line{});
  m_lines.push_back(ParseLine("[" + std::string(section) + "]"));
  for (const std::string& text : lines) m_lines.push_back(ParseLine(text));
  m_endsWithLineEnd = true;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  Span span;
  if (!FindSection(section, span)) {
    AppendSection(section, {text});
    return true;
  }
  std::size_t insertAt = span.header + 1;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    Line& line = m_lines[i];
    if (line.kind != Kind::kEntry) continue;
    if (EqualsNoCase(line.name, key)) {
      // Reading trims the value, so a value that reads the same leaves the line as it is.
      if (line.value == TrimBlanks(value)) return false;
      // The stored spelling of the key stays; only the value changes.
      line = ParseLine(line.name + "=" + std::string(value));
      return true;
    }
    insertAt = i + 1;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), ParseLine(text));
  return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Span span;
  if (!FindSection(section, span)) return false;
  auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1);
  auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(span.end);
  auto kept = std::remove_if(first, last, [&](const Line& line) {
    return line.kind == Kind::kEntry && EqualsNoCase(line.name, key);
  });
  if (kept == last) return false;
  m_lines.erase(kept, last);
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  bool changed = false;
  Span span;
  while (FindSection(section, span)) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(span.end));
    changed = true;
  }
  return changed;
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  Span span;
  if (!FindSection(section, span)) {
    AppendSection(section, lines);
    return true;
  }
  std::size_t bodyEnd = span.end;
  while (bodyEnd > span.header + 1 && TrimBlanks(m_lines[bodyEnd - 1].text).empty()) --bodyEnd;
  std::vector<Line> body;
  for (const std::string& text : lines) body.push_back(ParseLine(text));
  auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1);
  auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd);
  if (std::equal(first, last, body.begin(), body.end(),
                 [](const Line& a, const Line& b) { return a.text == b.text; })) {
    return false;
  }
  first = m_lines.erase(first, last);
  m_lines.insert(first, std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
  return true;
}
