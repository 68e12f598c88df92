/*
 * Keeps named maker filters as text files and decides whether a maker shows under one. Loading,
 * saving and deleting all get their file from MakerFilterPath, which checks the name first, so an
 * empty path is their shared sign to stop. The mode is stored as a line of resource text, and
 * loading compares against the same texts that saving writes.
 */
#include "manager/trading/leveltwo/L2MakerFilter.h"

#include <algorithm>
#include <cstdio>

#include "guilib/TextIds.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextFilterPath = 3466;
constexpr UINT kTextShowOnly = 3467;
constexpr UINT kTextHide = 3468;

}  // namespace

// With an empty list, show-only mode passes no maker and hide mode passes every one.
bool SMakerFilter::Passes(const CString& maker) const {
  const bool listed = std::find(makers.begin(), makers.end(), maker) != makers.end();
  return hide ? !listed : listed;
}

CString BuiltInFilterName() { return LoadResText(kTextSelectedMakers); }

bool IsSafeFilterName(const CString& name) {
  // The built-in name is refused because that filter has no file of its own. The colon in the set
  // below also rules out a drive prefix such as "C:".
  if (name.IsEmpty() || name == BuiltInFilterName()) return false;
  const std::string& text = name.Str();
  return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

CString MakerFilterPath(const CString& name) {
  if (!IsSafeFilterName(name)) return {};
  CString path;
  // The pack's path text goes through the checked formatter: a text that does not take one
  // name gives no path rather than a wrong one.
  if (!FormatChecked(path, LoadResText(kTextFilterPath).Str(), name)) return {};
  return path;
}

bool LoadMakerFilter(const CString& name, SMakerFilter& filter) {
  const CString path = MakerFilterPath(name);
  if (path.IsEmpty()) return false;
  Utf16TextReader reader;
  if (!reader.Open(path)) return false;
  // Reading goes into a local filter, so the caller's one is replaced whole and only once the file
  // has opened. Without a mode line the default, show only, stands.
  SMakerFilter read;
  const CString showOnly = LoadResText(kTextShowOnly);
  const CString hide = LoadResText(kTextHide);
  CString line;
  while (reader.ReadLine(line)) {
    if (line == showOnly) {
      read.hide = false;
    } else if (line == hide) {
      read.hide = true;
    } else if (!line.IsEmpty()) {
      read.makers.push_back(line);
    }
  }
  filter = std::move(read);
  return true;
}

bool SaveMakerFilter(const CString& name, const SMakerFilter& filter) {
  const CString path = MakerFilterPath(name);
  if (path.IsEmpty()) return false;
  std::vector<CString> lines{LoadResText(filter.hide ? kTextHide : kTextShowOnly)};
  for (const CString& maker : filter.makers) {
    // Blank names are dropped, as the loader skips blank lines anyway.
    if (!maker.IsEmpty()) lines.push_back(maker);
  }
  return WriteUtf16TextFile(path, lines);
}

bool DeleteMakerFilter(const CString& name) {
  const CString path = MakerFilterPath(name);
  // std::remove returns 0 on success, so a file that does not exist gives false.
  return !path.IsEmpty() && std::remove(path.GetString()) == 0;
}
