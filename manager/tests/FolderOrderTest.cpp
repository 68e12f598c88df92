// The folders of the station and of the libraries below it include one another one way only: in
// the order docs/architecture.md declares (its `folder-order` block, one line of folders after
// another from the bottom up), a folder includes only folders named on lines above its own. The
// check reads every `#include "..."` of the code outside tests/ folders and names each include that
// goes against the order or closes a cycle between folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct SFolderOrder {
  std::map<std::string, int> lineOf;  // folder -> line, from 0 at the bottom
  std::vector<std::string> problems;
};

// The folders of the `folder-order` block, each with its line; text after '#' is a comment, and an
// indented line goes on with the line above.
SFolderOrder ReadFolderOrder(const std::string& document) {
  SFolderOrder order;
  std::istringstream in(document);
  std::string text;
  bool inBlock = false;
  int line = 0;
  while (std::getline(in, text)) {
    if (!inBlock) {
      inBlock = text == "```folder-order";
      continue;
    }
    if (text.starts_with("```")) return order;
    // An indented line goes on with the line above.
    if (text.starts_with(" ") && line > 0) --line;
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string folder;
    bool any = false;
    while (words >> folder) {
      if (!order.lineOf.emplace(folder, line).second) {
        order.problems.push_back(folder + " is named twice in the order");
      }
      any = true;
    }
    if (any) ++line;
  }
  order.problems.push_back("no folder-order block");
  return order;
}

struct SInclude {
  std::string file;  // from the root
  int line = 0;
  std::string target;  // the included file, from the root
};

bool IsCode(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inl";
}

std::string Folder(const std::string& file) { return fs::path(file).parent_path().string(); }

// The `#include "..."` lines of the code under the order's top folders, tests/ folders left out,
// each resolved from the root or from the including file's folder.
std::vector<SInclude> ReadIncludes(const fs::path& root, const std::set<std::string>& tops) {
  std::vector<SInclude> includes;
  for (const std::string& top : tops) {
    if (!fs::is_directory(root / top)) continue;
    for (auto it = fs::recursive_directory_iterator(root / top);
         it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "tests") {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !IsCode(it->path())) continue;
      const std::string file = it->path().lexically_relative(root).generic_string();
      std::ifstream in(it->path());
      std::string text;
      for (int number = 1; std::getline(in, text); ++number) {
        const auto hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text[hash] != '#') continue;
        const auto word = text.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
        const auto open = text.find('"', word);
        const auto close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string named = text.substr(open + 1, close - open - 1);
        std::string target;
        if (fs::is_regular_file(root / named)) {
          target = fs::path(named).lexically_normal().generic_string();
        } else if (fs::is_regular_file(it->path().parent_path() / named)) {
          target = (it->path().parent_path() / named)
                       .lexically_normal()
                       .lexically_relative(root)
                       .generic_string();
        } else {
          continue;  // made by the build, or not the project's
        }
        includes.push_back({file, number, target});
      }
    }
  }
  return includes;
}

// The folder that stands for `folder` in the order: a folder of manager/ by its own name, a
// folder of a library below the station by the library's top folder.
std::string PlaceOf(const std::string& folder) {
  if (folder == "manager" || folder.starts_with("manager/")) return folder;
  return folder.substr(0, folder.find('/'));
}

std::string Describe(const SInclude& include) {
  return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

// Every include against the order, every folder the order does not place, and every include
// that closes a cycle between folders.
std::vector<std::string> CheckFolders(const fs::path& root, const std::string& document) {
  SFolderOrder order = ReadFolderOrder(document);
  std::vector<std::string> problems = order.problems;
  std::set<std::string> tops;
  for (const auto& [folder, line] : order.lineOf) tops.insert(folder.substr(0, folder.find('/')));
  const std::vector<SInclude> includes = ReadIncludes(root, tops);

  std::set<std::string> unplaced;
  std::map<std::string, std::map<std::string, std::vector<const SInclude*>>> graph;
  for (const SInclude& include : includes) {
    const std::string from = Folder(include.file);
    const std::string to = Folder(include.target);
    if (from == to) continue;
    graph[from][to].push_back(&include);
    const std::string fromPlace = PlaceOf(from);
    const std::string toPlace = PlaceOf(to);
    const auto fromLine = order.lineOf.find(fromPlace);
    const auto toLine = order.lineOf.find(toPlace);
    if (fromLine == order.lineOf.end() || toLine == order.lineOf.end()) {
      for (const auto& place : {fromPlace, toPlace}) {
        if (!order.lineOf.contains(place) && unplaced.insert(place).second) {
          problems.push_back(place + " has no line in the folder order (" + Describe(include) +
                             ")");
        }
      }
      continue;
    }
    if (fromPlace != toPlace && fromLine->second <= toLine->second) {
      problems.push_back(
          Describe(include) + ": " + fromPlace +
          (fromLine->second == toLine->second ? " stands beside " : " stands below ") + toPlace +
          " in the folder order");
    }
  }

  // Cycles between folders, by Tarjan's strongly connected components: inside a library the order
  // names only the library, so this is what keeps its folders one way.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    index[folder] = low[folder] = next++;
    stack.push_back(folder);
    onStack.insert(folder);
    for (const auto& [to, via] : graph[folder]) {
      if (!index.contains(to)) {
        visit(to);
        low[folder] = std::min(low[folder], low[to]);
      } else if (onStack.contains(to)) {
        low[folder] = std::min(low[folder], index[to]);
      }
    }
    if (low[folder] != index[folder]) return;
    std::set<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      component.insert(member);
    } while (member != folder);
    if (component.size() < 2) return;
    std::string names;
    for (const std::string& name : component) names += " " + name;
    for (const std::string& from : component) {
      for (const auto& [to, via] : graph[from]) {
        if (!component.contains(to)) continue;
        for (const SInclude* include : via) {
          problems.push_back(Describe(*include) + ": closes a cycle between" + names);
        }
      }
    }
  };
  std::vector<std::string> folders;
  for (const auto& [folder, edges] : graph) folders.push_back(folder);
  for (const std::string& folder : folders) {
    if (!index.contains(folder)) visit(folder);
  }
  return problems;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(FolderOrderTest, TheTreeKeepsTheDeclaredOrderWithoutCycles) {
  const fs::path root = ORV_SOURCE_DIR;
  const std::string document = ReadFile(root / "docs" / "architecture.md");
  ASSERT_FALSE(ReadFolderOrder(document).lineOf.empty());
  const std::vector<std::string> problems = CheckFolders(root, document);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The central object's header is for the places that put the whole station together; a window
// takes the narrow parts it uses (core/session/StationParts.h). The files named below open the
// main window's firm-table dialogs, which are built over the whole station.
TEST(FolderOrderTest, TheCentralObjectIsIncludedOnlyWhereTheWholeStationIsMeant) {
  const fs::path root = ORV_SOURCE_DIR;
  const std::set<std::string> wholeStationFolders = {"manager/core/session", "manager/core/frame",
                                                     "manager/core/app"};
  const std::set<std::string> wholeStationFiles = {
      "manager/rudorar/main.cpp", "manager/market/brokers/BobWindow.cpp",
      "manager/trading/settings/GsQuotesPg.cpp", "manager/trading/positions/PsRowRequests.cpp"};
  std::vector<std::string> problems;
  for (const SInclude& include : ReadIncludes(root, {"manager"})) {
    if (include.target != "manager/core/session/Global.h") continue;
    if (wholeStationFolders.count(Folder(include.file)) || wholeStationFiles.count(include.file)) {
      continue;
    }
    problems.push_back(Describe(include));
  }
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A small tree of its own: each case adds one include to it and expects the check to name it.
TEST(FolderOrderTest, NamesTheIncludeThatBreaksTheOrder) {
  const std::string document =
      "```folder-order\n"
      "lib  # a library: its folders are one place\n"
      "manager/core\n"
      "manager/a manager/b\n"
      "```\n";
  struct SCase {
    const char* file;
    const char* include;
    const char* expected;  // empty: no problem
  };
  const SCase cases[] = {
      {"manager/a/A.cpp", "manager/core/Core.h", ""},
      {"manager/a/A.cpp", "lib/x/X.h", ""},
      {"manager/core/Core.cpp", "manager/a/A.h",
       "manager/core/Core.cpp:1 includes manager/a/A.h: manager/core stands below manager/a"},
      {"manager/a/A.cpp", "manager/b/B.h",
       "manager/a/A.cpp:1 includes manager/b/B.h: manager/a stands beside manager/b"},
      {"lib/x/X.cpp", "manager/core/Core.h",
       "lib/x/X.cpp:1 includes manager/core/Core.h: lib stands below manager/core"},
      {"lib/y/Y.cpp", "lib/x/X.h",
       "lib/x/X.cpp:1 includes lib/y/Y.h: closes a cycle between lib/x lib/y"},
      {"manager/c/C.cpp", "manager/core/Core.h", "manager/c has no line in the folder order"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(std::string(test.file) + " -> " + test.include);
    CTempFolder folder;
    const fs::path root = folder.Path();
    for (const char* file :
         {"manager/core/Core.h", "manager/core/Core.cpp", "manager/a/A.h", "manager/a/A.cpp",
          "manager/b/B.h", "lib/x/X.h", "lib/x/X.cpp", "lib/y/Y.h", "lib/y/Y.cpp",
          "manager/c/C.cpp", "manager/a/tests/T.cpp"}) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "#pragma once\n";
    }
    std::ofstream(root / "lib/x/X.cpp") << "#include \"lib/y/Y.h\"\n";
    // Tests may reach anything they test.
    std::ofstream(root / "manager/a/tests/T.cpp") << "#include \"manager/b/B.h\"\n";
    std::ofstream(root / test.file) << "#include \"" << test.include << "\"\n";
    const std::vector<std::string> problems = CheckFolders(root, document);
    if (*test.expected == '\0') {
      EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(Joined(problems).find(test.expected), std::string::npos) << Joined(problems);
    }
  }
}

}  // namespace
