#pragma once
// The pictures display lists name by number: the language pack's icons, bitmaps and cursors,
// loaded from the files the pack names (relative to its folder) once and kept. A picture the
// pack describes without a file, or whose file does not load, is null: it shows as nothing.

#include <QImage>
#include <map>
#include <string>
#include <tuple>

#include "platform/base/String.h"
#include "platform/res/ResourceTemplates.h"

class PictureStore {
 public:
  // `packFolder` is the folder the pack's file names are relative to.
  explicit PictureStore(std::string packFolder = std::string());

  const std::string& PackFolder() const { return m_folder; }
  // The picture of a pack resource by number (or by name when `id` is 0); null when none.
  const QImage* Find(ImageKind kind, UINT id, const CString& name);
  void Clear() { m_cache.clear(); }

 private:
  std::string m_folder;
  std::map<std::tuple<int, UINT, std::string>, QImage> m_cache;
};
