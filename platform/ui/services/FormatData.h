#pragma once
// Data blocks by clipboard format: what a data source offers, what the clipboard holds and what
// a drop brings, one block per format in the order they were set.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

class FormatData {
 public:
  // Replaces the block of `format`.
  void Set(UINT format, std::vector<unsigned char> bytes);
  void Remove(UINT format);
  void Clear() { m_blocks.clear(); }
  // The block of `format`, null when absent.
  const std::vector<unsigned char>* Find(UINT format) const;
  std::vector<UINT> Formats() const;
  bool IsEmpty() const { return m_blocks.empty(); }
  std::size_t LargestBlock() const;

 private:
  std::vector<std::pair<UINT, std::vector<unsigned char>>> m_blocks;
};
