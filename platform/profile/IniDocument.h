#pragma once
// One INI profile held in memory: its lines as they were, with the parse of each, so that a
// change rewrites only the line it concerns and comments, blank lines and the spelling of
// untouched lines come back unchanged.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  // Lines of text without their line ends (see SplitTextLines). The last two say how the text
  // is put together again.
  static IniDocument Parse(const std::vector<std::string_view>& lines, bool crlf,
                           bool endsWithLineEnd);
  std::string Serialize() const;

  // Sections and keys match without regard to ASCII case; the first section of a name and the
  // first key of a name in it count, as later ones can't be reached.
  const std::string* FindValue(std::string_view section, std::string_view key) const;
  // Names as spelled in the file, in file order, each name once.
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Every key=value line of the section, in file order, trimmed.
  std::vector<Entry> SectionEntries(std::string_view section) const;

  // Each returns whether the document changed. A new key goes after the last key of its
  // section; a new section goes at the end, after a blank line.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  // The section's key lines become `lines` ("key=value" each); comments in it go with them,
  // blank lines that close it stay. Creates the section when missing.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  enum class Kind { kOther, kSection, kEntry };
  struct Line {
    std::string text;
    Kind kind = Kind::kOther;
    std::string name;   // section name or key, trimmed
    std::string value;  // trimmed value of an entry
  };
  struct Span {
    std::size_t header;  // index of the section's header line
    std::size_t end;     // one past its last line
  };

  static Line ParseLine(std::string text);
  // The first section of that name; false when there is none.
  bool FindSection(std::string_view section, Span& span) const;
  std::size_t SectionEnd(std::size_t header) const;
  void AppendSection(std::string_view section, const std::vector<std::string>& lines);

  std::vector<Line> m_lines;
  bool m_crlf = false;
  bool m_endsWithLineEnd = true;
};

// ASCII case-insensitive equality, as profile names compare.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Trims the blanks the profile format ignores around names and values.
std::string_view TrimBlanks(std::string_view text);
