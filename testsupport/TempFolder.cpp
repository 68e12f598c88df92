/*
 * Ties a folder's existence to an object's lifetime; the working-folder class steps back out in
 * its own destructor, which runs before the base one deletes the folder.
 */
#include "testsupport/TempFolder.h"

#include <stdlib.h>

#include <system_error>

#include "platform/profile/Profile.h"

CTempFolder::CTempFolder(const char* prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so the pattern is a real name only on success.
  if (::mkdtemp(pattern.data())) m_path = pattern;
}

CTempFolder::~CTempFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> CTempFolder::FileNames() const {
  std::vector<std::string> names;
  std::error_code ignored;
  // A folder that cannot be opened gives an empty list, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

CWorkFolder::CWorkFolder(const char* prefix) : CTempFolder(prefix) {
  std::error_code ignored;
  m_previous = std::filesystem::current_path(ignored);
  if (!Path().empty()) std::filesystem::current_path(Path(), ignored);
  ForgetCachedProfile(nullptr);
}

CWorkFolder::~CWorkFolder() {
  std::error_code ignored;
  std::filesystem::current_path(m_previous, ignored);
  ForgetCachedProfile(nullptr);
}
