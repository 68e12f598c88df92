#pragma once
// CTextPool: one shared buffer for each distinct text of a kind that many records repeat (quote
// times, exchanges, currencies, dates), so that a cache of many records holds each such text
// once. A text interned reads as an ordinary CCompactText; it may be changed like any other,
// which gives it a buffer of its own.
//
// Not thread-safe: a pool belongs to one thread (the cache's). The texts it hands out may still
// travel, since their buffers count their holders atomically.
//
// Texts no record holds any longer are dropped once the pool has doubled since it last looked,
// so a pool of times that move on all day stays near the number of times still held.

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "msglib/core/CompactText.h"
#include "platform/base/FlatHash.h"

class CTextPool {
 public:
  CTextPool() = default;
  CTextPool(const CTextPool&) = delete;
  CTextPool& operator=(const CTextPool&) = delete;

  // The pooled text equal to `text` (an empty one for an empty text). Valid until the next call.
  // Inline where the text is the last one handed out (the time of a stream of quotes).
  const CCompactText& Intern(std::string_view text) {
    if (m_last && FlatSameText(m_last->Str(), text)) return *m_last;
    return InternNew(text);
  }
  // As above; a text not yet pooled is pooled with `text`'s own buffer.
  const CCompactText& Intern(const CCompactText& text);

  // Drops the texts only the pool still holds.
  void Prune();
  // How many distinct texts the pool holds.
  std::size_t GetCount() const { return m_texts.size(); }

 private:
  // Intern past the last text handed out.
  const CCompactText& InternNew(std::string_view text);
  const CCompactText& Add(CCompactText text);

  // Keyed by a view of the pooled text's own buffer, which lives as long as the entry: the pool
  // holds it, so it is never changed in place.
  std::unordered_map<std::string_view, CCompactText> m_texts;
  // The last text handed out: a stream of quotes repeats the same time for a while.
  const CCompactText* m_last = nullptr;
  std::size_t m_pruneAt = 1024;
};
