/*
 * Keeps the blocks in a small vector searched from the front, with Set making sure that a format
 * occurs at most once.
 */
#include "platform/ui/services/FormatData.h"

#include <algorithm>

void FormatData::Set(UINT format, std::vector<unsigned char> bytes) {
  for (auto& [f, block] : m_blocks) {
    if (f == format) {
      // Replaced in place, so the format keeps its position in Formats().
      block = std::move(bytes);
      return;
    }
  }
  m_blocks.emplace_back(format, std::move(bytes));
}

void FormatData::Remove(UINT format) {
  std::erase_if(m_blocks, [format](const auto& b) { return b.first == format; });
}

const std::vector<unsigned char>* FormatData::Find(UINT format) const {
  for (const auto& [f, block] : m_blocks) {
    // Points into m_blocks, so a later Set, Remove or Clear can leave it dangling.
    if (f == format) return &block;
  }
  return nullptr;
}

std::vector<UINT> FormatData::Formats() const {
  std::vector<UINT> formats;
  for (const auto& b : m_blocks) formats.push_back(b.first);
  return formats;
}

std::size_t FormatData::LargestBlock() const {
  std::size_t largest = 0;
  for (const auto& b : m_blocks) largest = std::max(largest, b.second.size());
  return largest;
}
