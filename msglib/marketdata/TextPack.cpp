#include "msglib/marketdata/TextPack.h"

#include <bit>
#include <utility>

CTextPack::CTextPack(const CTextPack& other) { *this = other; }

CTextPack::CTextPack(CTextPack&& other) noexcept
    : m_mask(std::exchange(other.m_mask, 0)), m_texts(std::move(other.m_texts)) {}

CTextPack& CTextPack::operator=(const CTextPack& other) {
  if (this == &other) return *this;
  const int count = other.GetCount();
  std::unique_ptr<CString[]> texts;
  if (count > 0) {
    texts = std::make_unique<CString[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) texts[i] = other.m_texts[i];
  }
  m_texts = std::move(texts);
  m_mask = other.m_mask;
  return *this;
}

CTextPack& CTextPack::operator=(CTextPack&& other) noexcept {
  if (this != &other) {
    m_mask = std::exchange(other.m_mask, 0);
    m_texts = std::move(other.m_texts);
  }
  return *this;
}

void CTextPack::Clear() {
  m_mask = 0;
  m_texts.reset();
}

int CTextPack::GetCount() const { return std::popcount(m_mask); }

int CTextPack::IndexOf(int slot) const { return std::popcount(m_mask & (Bit(slot) - 1)); }

void CTextPack::Set(int slot, std::string_view text, std::string_view fallback) {
  if (slot < 0 || slot >= kMaxSlots) return;
  if (text == fallback) {
    if (Has(slot)) Remove(slot);
  } else if (Has(slot)) {
    // In place: the texts that change often (times) keep their room.
    CString& stored = m_texts[static_cast<std::size_t>(IndexOf(slot))];
    if (std::string_view(stored.Str()) != text) stored.Str().assign(text.data(), text.size());
  } else {
    Insert(slot, text);
  }
}

void CTextPack::Insert(int slot, std::string_view text) {
  const int count = GetCount();
  const int at = IndexOf(slot);
  auto texts = std::make_unique<CString[]>(static_cast<std::size_t>(count + 1));
  // Copied before the old texts move, since `text` may be one of them.
  texts[at] = CString(text);
  for (int i = 0; i < at; ++i) texts[i] = std::move(m_texts[i]);
  for (int i = at; i < count; ++i) texts[i + 1] = std::move(m_texts[i]);
  m_texts = std::move(texts);
  m_mask |= Bit(slot);
}

void CTextPack::Remove(int slot) {
  const int count = GetCount();
  const int at = IndexOf(slot);
  m_mask &= ~Bit(slot);
  if (count == 1) {
    m_texts.reset();
    return;
  }
  auto texts = std::make_unique<CString[]>(static_cast<std::size_t>(count - 1));
  for (int i = 0; i < at; ++i) texts[i] = std::move(m_texts[i]);
  for (int i = at + 1; i < count; ++i) texts[i - 1] = std::move(m_texts[i]);
  m_texts = std::move(texts);
}
