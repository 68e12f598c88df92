#pragma once
// Folders for tests that write files: a fresh private folder (mode 0700) removed with everything
// in it afterwards, and the same folder as the working folder while it lives, for code that
// names its files relative to it.

#include <filesystem>
#include <string>
#include <vector>

class CTempFolder {
 public:
  // The folder is made in the system's temporary folder, its name beginning with `prefix`.
  explicit CTempFolder(const char* prefix = "orv-test");
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return m_path; }
  // The names in the folder, in no particular order.
  std::vector<std::string> FileNames() const;

 private:
  std::string m_path;
};

// The profile cache, whose keys are file names relative to the working folder, is forgotten on
// entering the folder and on leaving it.
class CWorkFolder : public CTempFolder {
 public:
  explicit CWorkFolder(const char* prefix = "orv-test");
  ~CWorkFolder();

 private:
  std::filesystem::path m_previous;
};
