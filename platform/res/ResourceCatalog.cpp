#include "platform/res/ResourceCatalog.h"

#include <set>

namespace {

template <typename Map, typename Value>
bool AddUnique(Map& map, UINT id, Value value, const char* what, std::string* error) {
  if (!map.emplace(id, std::move(value)).second) {
    if (error) *error = FormatC("%s %u is defined twice", what, id);
    return false;
  }
  return true;
}

// Byte length of the first `maxChars` UTF-8 characters of `s`.
std::size_t Utf8PrefixBytes(const std::string& s, int maxChars) {
  int chars = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (chars == maxChars) return i;
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return s.size();
}

void CheckMenuItems(const std::vector<MenuItemTemplate>& items, UINT menuId,
                    std::vector<std::string>& problems) {
  for (const auto& item : items) {
    if (item.popup && item.children.empty()) {
      problems.push_back(
          FormatC("menu %u: submenu \"%s\" has no items", menuId, item.text.GetString()));
    }
    CheckMenuItems(item.children, menuId, problems);
  }
}

}  // namespace

bool ResourceCatalog::AddText(UINT id, CString text, std::string* error) {
  return AddUnique(m_texts, id, std::move(text), "text", error);
}

bool ResourceCatalog::AddDialog(DialogTemplate dialog, std::string* error) {
  UINT id = dialog.id;
  return AddUnique(m_dialogs, id, std::move(dialog), "dialog", error);
}

bool ResourceCatalog::AddMenu(MenuTemplate menu, std::string* error) {
  UINT id = menu.id;
  return AddUnique(m_menus, id, std::move(menu), "menu", error);
}

bool ResourceCatalog::AddToolBar(ToolBarTemplate toolBar, std::string* error) {
  UINT id = toolBar.id;
  return AddUnique(m_toolBars, id, std::move(toolBar), "toolbar", error);
}

bool ResourceCatalog::AddImage(ImageResource image, std::string* error) {
  bool taken = image.name.IsEmpty() ? FindImage(image.kind, image.id) != nullptr
                                    : FindImage(image.kind, image.name) != nullptr;
  if (taken) {
    if (error) {
      *error = image.name.IsEmpty()
                   ? FormatC("image %u is defined twice", image.id)
                   : FormatC("image \"%s\" is defined twice", image.name.GetString());
    }
    return false;
  }
  m_images.push_back(std::move(image));
  return true;
}

bool ResourceCatalog::AddDocTemplate(DocTemplateStrings strings, std::string* error) {
  UINT id = strings.id;
  return AddUnique(m_docTemplates, id, std::move(strings), "document template", error);
}

CString ResourceCatalog::LoadText(UINT id) const {
  auto it = m_texts.find(id);
  if (it == m_texts.end()) return CString();
  const std::string& s = it->second.Str();
  return CString(s.substr(0, Utf8PrefixBytes(s, kMaxTextChars)));
}

const DialogTemplate* ResourceCatalog::FindDialog(UINT id) const {
  auto it = m_dialogs.find(id);
  return it == m_dialogs.end() ? nullptr : &it->second;
}

const MenuTemplate* ResourceCatalog::FindMenu(UINT id) const {
  auto it = m_menus.find(id);
  return it == m_menus.end() ? nullptr : &it->second;
}

const ToolBarTemplate* ResourceCatalog::FindToolBar(UINT id) const {
  auto it = m_toolBars.find(id);
  return it == m_toolBars.end() ? nullptr : &it->second;
}

const ImageResource* ResourceCatalog::FindImage(ImageKind kind, UINT id) const {
  for (const auto& image : m_images) {
    if (image.kind == kind && image.name.IsEmpty() && image.id == id) return &image;
  }
  return nullptr;
}

const ImageResource* ResourceCatalog::FindImage(ImageKind kind, const CString& name) const {
  for (const auto& image : m_images) {
    if (image.kind == kind && !image.name.IsEmpty() && image.name.CompareNoCase(name) == 0) {
      return &image;
    }
  }
  return nullptr;
}

CString ResourceCatalog::GetDocString(UINT id, int index) const {
  auto it = m_docTemplates.find(id);
  if (it == m_docTemplates.end() || index < 0) return CString();
  int start = 0;
  const CString& full = it->second.full;
  for (int part = 0; part < index; ++part) {
    int next = full.Find('\n', start);
    if (next < 0) return CString();
    start = next + 1;
  }
  int end = full.Find('\n', start);
  return end < 0 ? full.Mid(start) : full.Mid(start, end - start);
}

std::vector<UINT> ResourceCatalog::DialogIds() const {
  std::vector<UINT> ids;
  for (const auto& [id, dialog] : m_dialogs) ids.push_back(id);
  return ids;
}

std::vector<UINT> ResourceCatalog::DocTemplateIds() const {
  std::vector<UINT> ids;
  for (const auto& [id, strings] : m_docTemplates) ids.push_back(id);
  return ids;
}

std::vector<std::string> ResourceCatalog::Validate() const {
  std::vector<std::string> problems;
  for (const auto& [id, dialog] : m_dialogs) {
    std::set<int> seen;
    for (const auto& control : dialog.controls) {
      if (control.id == -1 || control.id == 0xFFFF) continue;
      if (!seen.insert(control.id).second) {
        problems.push_back(FormatC("dialog %u: control id %d is used twice", id, control.id));
      }
    }
  }
  for (const auto& [id, menu] : m_menus) CheckMenuItems(menu.items, id, problems);
  for (const auto& [id, bar] : m_toolBars) {
    if (bar.buttons.empty()) problems.push_back(FormatC("toolbar %u has no buttons", id));
  }
  return problems;
}
