#pragma once
// The document template of every window kind, in the order the application registers them: a
// resource number (title, menu and icon) with the kind's frame and view classes. A window kind
// plugs in by naming its frame and view class in its row; a row without a frame class stays an
// empty slot, and opening its kind opens nothing.

#include <span>

#include "platform/base/Types.h"

struct CRuntimeClass;

struct SKindTemplate {
  UINT resource;
  int kind;
  const CRuntimeClass* frame;
  const CRuntimeClass* view;
};

std::span<const SKindTemplate> KindTemplates();
