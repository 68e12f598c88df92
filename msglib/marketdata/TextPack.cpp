/*
 * Keeps the set texts packed in slot order, with m_mask telling which slots they belong to. The
 * number of bits in the mask also decides which union member is alive: m_one for exactly one bit,
 * m_many otherwise. Mask and storage therefore have to change together. Adding or freeing a slot
 * takes all texts out, edits that list and stores it again, while changing a set slot works in
 * place.
 */
#include "msglib/marketdata/TextPack.h"

#include <bit>
#include <new>
#include <utility>

// m_many has to be null first: the assignment calls Clear, which deletes it while the mask is 0.
CTextPack::CTextPack(const CTextPack& other) : m_many(nullptr) { *this = other; }

CTextPack::CTextPack(CTextPack&& other) noexcept : m_many(nullptr) { *this = std::move(other); }

CTextPack& CTextPack::operator=(const CTextPack& other) {
  if (this == &other) return *this;
  const CCompactText* texts = other.Texts();
  // Copied before Clear, so a failed allocation here leaves this pack as it was.
  std::vector<CCompactText> copies(texts, texts + other.GetCount());
  Clear();
  StoreAll(std::move(copies), other.m_mask);
  return *this;
}

CTextPack& CTextPack::operator=(CTextPack&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  if (other.GetCount() == 1) {
    // A union neither constructs nor destroys its members, so m_one is built in place and the
    // moved-from source destroyed by hand.
    new (&m_one) CCompactText(std::move(other.m_one));
    other.m_one.~CCompactText();
  } else {
    m_many = other.m_many;
  }
  // Only now may the other mask drop to 0, as the count above is read from it. With the null
  // pointer below, `other` ends as a valid empty pack.
  m_mask = std::exchange(other.m_mask, 0);
  other.m_many = nullptr;
  return *this;
}

void CTextPack::Clear() {
  if (GetCount() == 1) {
    m_one.~CCompactText();
  } else {
    delete[] m_many;
  }
  m_many = nullptr;
  m_mask = 0;
}

int CTextPack::GetCount() const { return std::popcount(m_mask); }

// Counts the set slots below this one. With slots 1, 2 and 4 set (binary 10110), slot 4 masks with
// 01111 and gives 2. For a slot not set, it is the place where its text belongs.
int CTextPack::IndexOf(int slot) const { return std::popcount(m_mask & (Bit(slot) - 1)); }

void CTextPack::Set(int slot, std::string_view text, std::string_view fallback) {
  if (slot < 0 || slot >= kMaxSlots) return;
  if (text == fallback) {
    if (Has(slot)) Remove(slot);
  } else if (Has(slot)) {
    // In place: the texts that change often (times) keep their room.
    Texts()[IndexOf(slot)].Assign(text);
  } else {
    // Taken before the others move, since `text` may be one of them.
    CCompactText taken(text);
    Insert(slot) = std::move(taken);
  }
}

void CTextPack::Share(int slot, const CCompactText& text, std::string_view fallback) {
  if (slot < 0 || slot >= kMaxSlots) return;
  if (text.Str() == fallback) {
    if (Has(slot)) Remove(slot);
  } else if (Has(slot)) {
    Texts()[IndexOf(slot)] = text;
  } else {
    // Holds the buffer while Insert moves the stored texts, since `text` may be one of them.
    CCompactText shared = text;
    Insert(slot) = std::move(shared);
  }
}

std::vector<CCompactText> CTextPack::TakeAll() {
  std::vector<CCompactText> texts;
  texts.reserve(static_cast<std::size_t>(GetCount()));
  CCompactText* stored = Texts();
  for (int i = 0; i < GetCount(); ++i) texts.push_back(std::move(stored[i]));
  Clear();
  return texts;
}

// `mask` must have exactly as many bits set as there are texts, or later calls would pick the
// wrong union member.
void CTextPack::StoreAll(std::vector<CCompactText>&& texts, std::uint32_t mask) {
  // The pack is empty here.
  if (texts.size() == 1) {
    new (&m_one) CCompactText(std::move(texts[0]));
  } else if (!texts.empty()) {
    m_many = new CCompactText[texts.size()];
    for (std::size_t i = 0; i < texts.size(); ++i) m_many[i] = std::move(texts[i]);
  }
  m_mask = mask;
}

// Position and new mask are worked out before TakeAll, which resets m_mask. With slots 1 and 4
// set, inserting slot 2 gives position 1, between them.
CCompactText& CTextPack::Insert(int slot) {
  const int at = IndexOf(slot);
  const std::uint32_t mask = m_mask | Bit(slot);
  std::vector<CCompactText> texts = TakeAll();
  texts.insert(texts.begin() + at, CCompactText());
  StoreAll(std::move(texts), mask);
  return Texts()[at];
}

// Going from two texts to one moves the survivor out of the array into m_one.
void CTextPack::Remove(int slot) {
  const int at = IndexOf(slot);
  const std::uint32_t mask = m_mask & ~Bit(slot);
  std::vector<CCompactText> texts = TakeAll();
  texts.erase(texts.begin() + at);
  StoreAll(std::move(texts), mask);
}
