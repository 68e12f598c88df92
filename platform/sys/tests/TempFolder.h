/*
 * Ties a uniquely named folder to the lifetime of an object. Copying is barred because two owners
 * would both delete the same path.
 */
#pragma once
// A private folder (mode 0700) for one test, removed with everything in it afterwards.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-sys-XXXXXX").string();
    // mkdtemp replaces the X's in place. If it fails, the path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // A folder that cannot be opened gives an empty list; entries come in no particular order.
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string m_path;
};
