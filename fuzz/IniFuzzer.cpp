// Arbitrary bytes as a settings (INI) file, read as the profile functions read one: decoded,
// split into lines and parsed. Whatever is read must be found again by its own names, come back
// the same from its written form, and take a value, a section's new lines and a deletion as the
// settings layer makes them. Inputs may grow to megabytes (GrowInput.h).

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/GrowInput.h"
#include "platform/profile/IniDocument.h"
#include "platform/profile/TextCodec.h"

namespace {

bool Read(std::string bytes, IniDocument& doc) {
  std::string text;
  TextEncoding encoding;
  if (!DecodeText(bytes, text, encoding)) return false;
  TextLines lines;
  if (!SplitTextLines(text, lines)) return false;
  doc = IniDocument::Parse(std::move(text), lines.lines, lines.crlf, lines.endsWithLineEnd);
  return true;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

// Every section and key the document names is found by that name, with the value its entries
// give first.
void CheckFound(const IniDocument& doc) {
  for (const std::string& section : doc.SectionNames()) {
    // The first value of each key, names compared without regard to ASCII case.
    std::map<std::string, std::string> first;
    for (const IniDocument::Entry& entry : doc.SectionEntries(section)) {
      std::string name = entry.key;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      first.emplace(std::move(name), entry.value);
    }
    for (const std::string& key : doc.KeyNames(section)) {
      std::string_view value;
      Check(doc.FindValue(section, key, value));
      std::string name = key;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const auto it = first.find(name);
      Check(it != first.end() && it->second == value);
    }
  }
}

// What the document writes reads back as the same sections, keys and values.
void CheckRoundTrip(const IniDocument& doc) {
  IniDocument again;
  Check(Read(doc.Serialize(), again));
  Check(again.SectionNames() == doc.SectionNames());
  for (const std::string& section : doc.SectionNames()) {
    const auto a = doc.SectionEntries(section);
    const auto b = again.SectionEntries(section);
    Check(a.size() == b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      Check(a[i].key == b[i].key && a[i].value == b[i].value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniDocument doc;
  if (!Read(GrowInput(data, size), doc)) return 0;
  CheckFound(doc);
  const std::vector<std::string> sections = doc.SectionNames();
  if (sections.empty()) {
    CheckRoundTrip(doc);
    return 0;
  }
  // The changes the settings layer makes, in the first section the file names and in a new one.
  const std::string& section = sections.front();
  const std::vector<IniDocument::Entry> entries = doc.SectionEntries(section);
  const std::string value = entries.empty() ? std::string("1") : entries.front().value;
  for (const std::string& where : {section, std::string("Fuzz Section")}) {
    std::string_view found;
    const bool had = doc.FindValue(where, "FuzzKey", found);
    doc.SetValue(where, "FuzzKey", value);
    Check(doc.FindValue(where, "FuzzKey", found) && found == TrimBlanks(value));
    doc.DeleteKey(where, "FuzzKey");
    // A file may hold the key twice; otherwise it is gone.
    if (!had) Check(!doc.FindValue(where, "FuzzKey", found));
  }
  doc.ReplaceSection(section, {"Width=10", "Height=20"});
  std::string_view width;
  Check(doc.FindValue(section, "Width", width) && width == "10");
  CheckFound(doc);
  CheckRoundTrip(doc);
  return 0;
}
