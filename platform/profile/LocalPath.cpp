/*
 * Turns a station file name into a path for this platform, and cuts a path down to its file part.
 */
#include "platform/profile/LocalPath.h"

#include <algorithm>
#include <string>

CString LocalFilePath(const char* stationName) {
  std::string path = stationName ? stationName : "";
  std::replace(path.begin(), path.end(), '\\', '/');
  bool dropped = false;
  while (path.size() > 2 && path[0] == '.' && path[1] == '/') {
    // ".//name" is still a name in the working folder, never one at the root.
    std::size_t rest = path.find_first_not_of('/', 1);
    path.erase(0, rest == std::string::npos ? path.size() : rest);
    dropped = true;
  }
  // Only dots and slashes were left, as in "./" or ".///", so the working folder itself is meant.
  if (path == "./" || (dropped && path.empty())) return CString(".");
  return CString(std::move(path));
}

CString FileNameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return path.Mid(cut + 1);
}
