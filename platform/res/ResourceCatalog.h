#pragma once
// The contents of one language pack: texts by number and the templates of windows, menus and
// toolbars. Filled once at start-up, then only read (safe to read from any thread).

#include <map>
#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/res/ResourceTemplates.h"

class ResourceCatalog {
 public:
  // The longest text a window receives; longer texts are cut, as the screens were laid out for it.
  static constexpr int kMaxTextChars = 511;

  // Each Add refuses a number already present and says why in `error`.
  bool AddText(UINT id, CString text, std::string* error = nullptr);
  bool AddDialog(DialogTemplate dialog, std::string* error = nullptr);
  bool AddMenu(MenuTemplate menu, std::string* error = nullptr);
  bool AddToolBar(ToolBarTemplate toolBar, std::string* error = nullptr);
  bool AddImage(ImageResource image, std::string* error = nullptr);
  bool AddDocTemplate(DocTemplateStrings strings, std::string* error = nullptr);

  // The text cut at kMaxTextChars characters; empty when the number is missing.
  CString LoadText(UINT id) const;
  bool HasText(UINT id) const { return m_texts.count(id) != 0; }
  const DialogTemplate* FindDialog(UINT id) const;
  const MenuTemplate* FindMenu(UINT id) const;
  const ToolBarTemplate* FindToolBar(UINT id) const;
  const ImageResource* FindImage(ImageKind kind, UINT id) const;
  const ImageResource* FindImage(ImageKind kind, const CString& name) const;
  // Part `index` of the template's "\n"-separated string; empty when missing.
  CString GetDocString(UINT id, int index) const;
  bool HasDocTemplate(UINT id) const { return m_docTemplates.count(id) != 0; }

  int TextCount() const { return static_cast<int>(m_texts.size()); }
  std::vector<UINT> DialogIds() const;
  std::vector<UINT> DocTemplateIds() const;
  const std::vector<ImageResource>& Images() const { return m_images; }

  // Problems a loaded pack must not have: repeated control ids within a dialog, submenus
  // without items, toolbars without buttons. Empty when the pack is sound.
  std::vector<std::string> Validate() const;

 private:
  std::map<UINT, CString> m_texts;
  std::map<UINT, DialogTemplate> m_dialogs;
  std::map<UINT, MenuTemplate> m_menus;
  std::map<UINT, ToolBarTemplate> m_toolBars;
  std::vector<ImageResource> m_images;
  std::map<UINT, DocTemplateStrings> m_docTemplates;
};
