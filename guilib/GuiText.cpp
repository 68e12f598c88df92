#include "guilib/GuiText.h"

#include "platform/res/ResourceModule.h"

CString GuiWord(UINT id, const char* english) {
  const auto pack = GetResourceModule();
  if (pack && pack->HasText(id)) return pack->LoadText(id);
  return CString(english);
}
