/*
 * Looks up a pack picture by number or name, loads it on first use and answers later calls from
 * the cache, failures included.
 */
#include "platform-qt/PictureStore.h"

#include <filesystem>

#include "platform/res/ResourceModule.h"

PictureStore::PictureStore(std::string packFolder) : m_folder(std::move(packFolder)) {}

const QImage* PictureStore::Find(ImageKind kind, UINT id, const CString& name) {
  const auto key = std::make_tuple(static_cast<int>(kind), id, name.Str());
  if (auto it = m_cache.find(key); it != m_cache.end())
    return it->second.isNull() ? nullptr : &it->second;
  // The null entry goes in before anything can fail, so each early return below is remembered
  // until Clear().
  QImage& image = m_cache[key];
  auto pack = GetResourceModule();
  const ImageResource* resource =
      id != 0 || name.IsEmpty() ? pack->FindImage(kind, id) : pack->FindImage(kind, name);
  if (!resource || resource->file.IsEmpty() || m_folder.empty()) return nullptr;
  // The pack is data: its file names stay inside its folder.
  namespace fs = std::filesystem;
  // Both paths are resolved before comparing: "../a.png" gives a relative path starting with ".."
  // and is refused.
  const fs::path folder = fs::weakly_canonical(fs::path(m_folder));
  const fs::path file = fs::weakly_canonical(folder / resource->file.Str());
  const auto rel = file.lexically_relative(folder);
  if (rel.empty() || *rel.begin() == "..") return nullptr;
  if (!image.load(QString::fromStdString(file.string()))) return nullptr;
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return &image;
}
