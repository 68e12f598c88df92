/*
 * Finds a pack's folder on disk, parses its files into one catalog and holds the catalog the
 * process currently uses. LoadResourceModule only returns what it built; LoadResText sees it once
 * a caller passes it to SetResourceModule. The search path and the current catalog share one
 * mutex, held just long enough to copy or replace them, so folder lookups and parsing run
 * unlocked.
 */
#include "platform/res/ResourceModule.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/res/ResourceFileReader.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::vector<std::string> g_searchPath;
std::shared_ptr<const ResourceCatalog> g_module;

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  {
    std::lock_guard lock(g_mutex);
    folders = g_searchPath;
  }
  if (const char* env = std::getenv("ORV_RESOURCES"); env && *env) folders.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back((exe.parent_path() / "resources").string());
#ifdef ORV_SOURCE_RESOURCES_DIR
  folders.emplace_back(ORV_SOURCE_RESOURCES_DIR);
#endif
  return folders;
}

std::string PackName(const std::string& libraryName) {
  std::string name = libraryName;
  // A bare ".dll" is exactly 4 long and stays whole; "MgrRes_ENG.DLL" becomes "MgrRes_ENG" with
  // its own case kept.
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext == ".dll") name.resize(name.size() - 4);
  }
  return name;
}

}  // namespace

void SetResourceSearchPath(std::vector<std::string> folders) {
  std::lock_guard lock(g_mutex);
  g_searchPath = std::move(folders);
}

std::string FindResourceFolder(const std::string& packName) {
  // The name is joined to each search folder: a slash or dots could lead out of it, and an empty
  // name would match the folder itself.
  if (packName.empty() || packName.find('/') != std::string::npos || packName == "." ||
      packName == "..") {
    return {};
  }
  for (const auto& folder : SearchFolders()) {
    std::error_code ec;
    fs::path candidate = fs::path(folder) / packName;
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return {};
}

std::unique_ptr<ResourceCatalog> LoadResourceModule(const std::string& libraryName,
                                                    ResLoadError* error) {
  std::string pack = PackName(libraryName);
  std::string folder = FindResourceFolder(pack);
  if (folder.empty()) {
    if (error) {
      error->code = 2;
      error->text.Format("The language library %s was not found.", libraryName.c_str());
    }
    return nullptr;
  }
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".orvres") {
      files.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified; sorting fixes which file is read first and so which problem is
  // reported.
  std::sort(files.begin(), files.end());
  auto catalog = std::make_unique<ResourceCatalog>();
  ResourceFileReader reader(*catalog);
  for (const auto& file : files) {
    std::string why;
    if (!reader.ReadFile(file, &why)) {
      if (error) {
        error->code = 22;
        error->text = CString(why);
      }
      // The half-filled catalog is dropped here, so callers get a complete pack or none.
      return nullptr;
    }
  }
  return catalog;
}

void SetResourceModule(std::shared_ptr<const ResourceCatalog> catalog) {
  std::lock_guard lock(g_mutex);
  g_module = std::move(catalog);
}

// The returned pointer keeps its catalog alive even if another one is set meanwhile.
std::shared_ptr<const ResourceCatalog> GetResourceModule() {
  static const auto empty = std::make_shared<const ResourceCatalog>();
  std::lock_guard lock(g_mutex);
  return g_module ? g_module : empty;
}

CString LoadResText(UINT id) { return GetResourceModule()->LoadText(id); }
