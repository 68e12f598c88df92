#pragma once
// The document templates of the window kinds, in the order the application registers them: a
// resource number (title, menu and icon) with the kind. The frame and view classes come from the
// folder that builds the kind (CWindowRegistry); a kind no folder builds stays an empty slot, and
// opening it opens nothing.

#include <span>

#include "platform/base/Types.h"

class CWindowRegistry;

struct SKindTemplate {
  UINT resource;
  int kind;
};

std::span<const SKindTemplate> KindTemplates();

// The core's own windows: the main window with its account list, and the trader, account and
// group-risk lists.
void RegisterCoreWindows(CWindowRegistry& registry);
