#pragma once
// Reads the station's source tree for the text numbers its code loads from the language pack:
// the calls of the text loaders and of every function that hands its argument on to one, with
// the constants, constant lists and constant tables of structs they name. What an argument
// computes at run time (arithmetic, members, calls) names no number and is passed over.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CTextNumberScan {
 public:
  // Reads every .cpp and .h under the folders of `root`, leaving out tests.
  CTextNumberScan(const std::filesystem::path& root, const std::vector<std::string>& folders);
  ~CTextNumberScan();

  size_t FileCount() const;
  // Each number loaded, with the names of the files that load it.
  const std::map<long long, std::set<std::string>>& Numbers() const { return m_numbers; }
  // Whether calls of this function, from anywhere, load one of its arguments.
  bool IsLoader(const std::string& name) const;

 private:
  struct SImpl;
  std::unique_ptr<SImpl> m_impl;
  std::map<long long, std::set<std::string>> m_numbers;
};
