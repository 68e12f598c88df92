/*
 * Finds or adds the one pooled copy of a text and remembers it in m_last for the next call. Empty
 * texts are answered with a shared constant and never enter the map. Adding may first prune
 * entries that nobody else holds.
 */
#include "msglib/marketdata/TextPool.h"

#include <algorithm>
#include <utility>

#include "platform/base/FlatHash.h"

namespace {
const CCompactText kNoText;
}  // namespace

const CCompactText& CTextPool::InternNew(std::string_view text) {
  if (text.empty()) return kNoText;
  auto found = m_texts.find(text);
  if (found != m_texts.end()) return *(m_last = &found->second);
  return Add(CCompactText(text));
}

const CCompactText& CTextPool::Intern(const CCompactText& text) {
  if (text.IsEmpty()) return kNoText;
  if (m_last && (m_last->SharesWith(text) || *m_last == text)) return *m_last;
  auto found = m_texts.find(std::string_view(text.Str()));
  if (found != m_texts.end()) return *(m_last = &found->second);
  return Add(text);
}

// Callers have already looked the text up without success. It comes by value, so pruning cannot
// take its buffer away.
const CCompactText& CTextPool::Add(CCompactText text) {
  if (m_texts.size() >= m_pruneAt) {
    Prune();
    // If 900 texts survive, the next prune waits for 1800; if 300 do, the floor of 1024 applies.
    m_pruneAt = std::max<std::size_t>(1024, m_texts.size() * 2);
  }
  // The key views the buffer the entry holds, which moves with the entry's text unchanged.
  const std::string_view key = text.Str();
  auto [entry, added] = m_texts.emplace(key, std::move(text));
  (void)added;
  return *(m_last = &entry->second);
}

void CTextPool::Prune() {
  // The entry it points to may be erased below. Mere growth of the map would not move it.
  m_last = nullptr;
  // A use count of 1 is the pool's own hold.
  std::erase_if(m_texts, [](const auto& entry) { return entry.second.UseCount() == 1; });
}
