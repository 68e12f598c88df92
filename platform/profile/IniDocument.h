#pragma once
// One INI profile held in memory: its lines as they were, with the parse of each, so that a
// change rewrites only the line it concerns and comments, blank lines and the spelling of
// untouched lines come back unchanged.
//
// A profile may be far bigger than any the station writes (a file grown by mistake, or made to
// hurt): the text is kept once, each line as a few offsets into it, and sections and keys are
// found through indexes rather than by reading every line, so that holding a file costs about
// twice its size and a read costs the same whatever the file's size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  // `text`, taken over, and the lines of it without their line ends (views into `text`, see
  // SplitTextLines). The last two say how the text is put together again.
  static IniDocument Parse(std::string&& text, const std::vector<std::string_view>& lines,
                           bool crlf, bool endsWithLineEnd);
  std::string Serialize() const;

  // Sections and keys match without regard to ASCII case; the first section of a name and the
  // first key of a name in it count, as later ones can't be reached. `value` lasts until the
  // document changes.
  bool FindValue(std::string_view section, std::string_view key, std::string_view& value) const;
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
  enum class Kind : std::uint8_t { kOther, kSection, kEntry };
  // A line of m_text, and where in it its section name or key and its value lie (trimmed).
  struct Line {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
    std::uint32_t valueAt = 0;  // from `at`
    std::uint32_t valueLength = 0;
    std::uint16_t nameAt = 0;  // from `at`; a line is at most 64 KiB long
    std::uint16_t nameLength = 0;
    Kind kind = Kind::kOther;
  };
  // A line found by the hash of its name (a key's with its section's header line, which it
  // keeps too).
  struct Hashed {
    std::uint64_t hash;
    std::uint32_t line;
    std::uint32_t header;
    friend bool operator<(const Hashed& a, const Hashed& b) {
      return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
    }
  };
  struct Span {
    std::size_t header;  // index of the section's header line
    std::size_t end;     // one past its last line
  };

  std::string_view Text(const Line& line) const;
  std::string_view Name(const Line& line) const;
  std::string_view Value(const Line& line) const;
  // Appends `text` to m_text and parses it as a line.
  Line NewLine(std::string_view text);
  static void ParseLine(std::string_view text, Line& line);
  // The header line of the first section of that name; false when there is none.
  bool FindHeader(std::string_view section, std::uint32_t& header) const;
  bool FindSection(std::string_view section, Span& span) const;
  std::size_t SectionEnd(std::size_t header) const;
  void AppendSection(std::string_view section, const std::vector<std::string>& lines);
  // After a change: the indexes again, and the text without the lines no longer there once
  // they are most of it.
  void Reindex();

  std::string m_text;
  std::vector<Line> m_lines;
  std::vector<Hashed> m_sections;
  std::vector<Hashed> m_keys;
  bool m_crlf = false;
  bool m_endsWithLineEnd = true;
};

// ASCII case-insensitive equality, as profile names compare.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Trims the blanks the profile format ignores around names and values.
std::string_view TrimBlanks(std::string_view text);
