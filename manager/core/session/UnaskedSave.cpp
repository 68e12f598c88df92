/*
 * Chooses a path, has the caller's `write` put the work there and logs the result, asking nothing.
 * An existing `file` is written over; only work without one gets a fresh name.
 */
#include "manager/core/session/UnaskedSave.h"

#include <filesystem>
#include <system_error>

#include "manager/core/session/Global.h"
#include "platform/profile/LocalPath.h"

namespace {

// `name` in the working folder, numbered before its extension while a file has it.
CString UnusedWorkingFolderName(const CString& name) {
  const std::filesystem::path plain(FileNameOf(name).Str());
  // With an error code nothing is thrown; a failed check counts as no such file, so the name is
  // taken.
  std::error_code error;
  if (!std::filesystem::exists(plain, error)) return CString(plain.string());
  const std::string stem = plain.stem().string();
  const std::string extension = plain.extension().string();
  for (int number = 2; number < 10000; ++number) {
    std::string candidate = stem;
    candidate.append(" (").append(std::to_string(number)).append(")").append(extension);
    if (!std::filesystem::exists(candidate, error)) return CString(candidate);
  }
  return CString(plain.string());
}

}  // namespace

CString SaveWithoutAsking(const CString& what, const CString& file, const CString& defaultName,
                          const std::function<bool(const CString& path)>& write) {
  const CString path = file.IsEmpty() ? UnusedWorkingFolderName(defaultName) : file;
  const bool saved = write(path);
  if (HasGlobal()) {
    std::error_code error;
    // Only the log gets the absolute path; the caller gets the path exactly as `write` had it.
    const std::filesystem::path full =
        std::filesystem::absolute(LocalFilePath(path).GetString(), error);
    const CString where = error ? path : CString(full.lexically_normal().string());
    TheGlobal().WriteLog((saved ? "Saved " : "Could not save ") + what + " to " + where +
                         " as the program was told to end");
  }
  return saved ? path : CString();
}
