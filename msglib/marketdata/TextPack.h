#pragma once
// CTextPack: up to 32 optional texts of a record kept in one array that holds only the texts
// set (a single one needs no array), so that a record with many rarely set texts pays for the
// ones it has. A slot that is not
// set reads as the default its owner gives; setting a slot to that default frees it.
//
// A stored text is a CCompactText: it may share its buffer with texts elsewhere (Share), and
// references to stored texts stay valid until a slot is added or freed or its text changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "msglib/core/CompactText.h"
#include "platform/base/String.h"

class CTextPack {
 public:
  static constexpr int kMaxSlots = 32;

  CTextPack() : m_many(nullptr) {}
  CTextPack(const CTextPack& other);
  CTextPack(CTextPack&& other) noexcept;
  CTextPack& operator=(const CTextPack& other);
  CTextPack& operator=(CTextPack&& other) noexcept;
  ~CTextPack() { Clear(); }

  // The text of `slot`, or `fallback` when the slot is not set (or out of range).
  const CString& Get(int slot, const CString& fallback) const {
    const CString* text = Find(slot);
    return text ? *text : fallback;
  }
  const CString* Find(int slot) const {
    const CCompactText* text = FindShared(slot);
    return text ? &text->Get() : nullptr;
  }
  // The stored text itself, to share; null when the slot is not set.
  const CCompactText* FindShared(int slot) const {
    if (!Has(slot)) return nullptr;
    return &Texts()[IndexOf(slot)];
  }
  bool Has(int slot) const { return slot >= 0 && slot < kMaxSlots && (m_mask & Bit(slot)) != 0; }
  // Stores `text` in `slot`; equal to `fallback`, it frees the slot instead. `text` may be a
  // text of this pack.
  void Set(int slot, std::string_view text, std::string_view fallback);
  // As Set, but a text stored shares the buffer of `text`.
  void Share(int slot, const CCompactText& text, std::string_view fallback);
  void Clear();
  // How many slots are set.
  int GetCount() const;

 private:
  static std::uint32_t Bit(int slot) { return std::uint32_t{1} << slot; }
  int IndexOf(int slot) const;
  const CCompactText* Texts() const { return GetCount() == 1 ? &m_one : m_many; }
  CCompactText* Texts() { return GetCount() == 1 ? &m_one : m_many; }
  // Makes room for `slot`, which is not set, and returns it (empty).
  CCompactText& Insert(int slot);
  void Remove(int slot);
  // Takes every text out (in slot order) and leaves the pack empty; then stores texts back.
  std::vector<CCompactText> TakeAll();
  void StoreAll(std::vector<CCompactText>&& texts, std::uint32_t mask);

  // A record with one such text (the most common case after none) keeps it without an array.
  union {
    CCompactText m_one;    // one slot set
    CCompactText* m_many;  // none (null) or more than one
  };
  // Last, so that an owner's members may take the room its alignment leaves after it.
  std::uint32_t m_mask = 0;
};
