#pragma once
// The language pack in use: every window text, template and picture comes from it. Packs are
// folders of data files under resources/ named like the language libraries ("MgrRes_ENG"); only
// English ships.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/res/ResourceCatalog.h"

struct ResLoadError {
  int code = 0;  // 2: the pack was not found; 22: the pack is damaged
  CString text;
};

// Folders searched for packs, before the defaults: the folder named by the environment
// variable ORV_RESOURCES, "resources" beside the running program, then the source tree's.
void SetResourceSearchPath(std::vector<std::string> folders);
// The folder of the named pack, or "" when no search folder has it.
std::string FindResourceFolder(const std::string& packName);

// Loads a pack by library name: "MgrRes_ENG.dll" and "MgrRes_ENG" both name the folder
// MgrRes_ENG. Every "*.orvres" file of the folder is read, in name order. Null on failure,
// with the reason in `error`.
std::unique_ptr<ResourceCatalog> LoadResourceModule(const std::string& libraryName,
                                                    ResLoadError* error);

// The pack every LoadResText reads. Before one is set, an empty pack (every text empty).
void SetResourceModule(std::shared_ptr<const ResourceCatalog> catalog);
std::shared_ptr<const ResourceCatalog> GetResourceModule();

// The text with this number, cut at 511 characters; empty when the pack lacks it.
CString LoadResText(UINT id);
