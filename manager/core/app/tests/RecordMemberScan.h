#pragma once
// Finds the class and struct members that are raw pointers or references to the cache's records
// (quote, order and account records), in the code under a tree's folders: members of a class in a
// header or a source file, a local class included, and records named inside a member's template
// arguments.
// Locals, parameters, function types and comments are not members. Test folders are skipped.

#include <filesystem>
#include <string>
#include <vector>

struct SRecordMember {
  std::string file;  // relative to the root, with '/'
  int line = 0;
  std::string declaration;
};

// Every raw record member of the code under `folders` of `root`, but for the folders (relative to
// the root, with '/') in `skipped`.
std::vector<SRecordMember> FindRawRecordMembers(const std::filesystem::path& root,
                                                const std::vector<std::string>& folders,
                                                const std::vector<std::string>& skipped);
