#pragma once
// A file handed to another program of the same user: written once under a name nobody can
// guess, created only if no file of that name exists (never through a link planted in its
// place), and readable and writable by its owner alone.

#include <string>
#include <string_view>

// Writes `bytes` to a new file in `folder` whose name starts with `prefix` and ends with
// `suffix`, the part between random. Gives its path in `path`; false (with the reason in
// `error` when given) when it could not be created or written, and then no file is left.
bool WritePrivateFile(const std::string& folder, const std::string& prefix,
                      const std::string& suffix, std::string_view bytes, std::string& path,
                      std::string* error = nullptr);
