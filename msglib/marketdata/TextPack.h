#pragma once
// CTextPack: up to 32 optional texts of a record kept in one array that holds only the texts
// set, so that a record with many rarely set texts pays for the ones it has. A slot that is not
// set reads as the default its owner gives; setting a slot to that default frees it.
//
// References to stored texts stay valid until a slot is added or freed.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/String.h"

class CTextPack {
 public:
  static constexpr int kMaxSlots = 32;

  CTextPack() = default;
  CTextPack(const CTextPack& other);
  CTextPack(CTextPack&& other) noexcept;
  CTextPack& operator=(const CTextPack& other);
  CTextPack& operator=(CTextPack&& other) noexcept;
  ~CTextPack() = default;

  // The text of `slot`, or `fallback` when the slot is not set (or out of range).
  const CString& Get(int slot, const CString& fallback) const {
    const CString* text = Find(slot);
    return text ? *text : fallback;
  }
  const CString* Find(int slot) const {
    if (!Has(slot)) return nullptr;
    return &m_texts[static_cast<std::size_t>(IndexOf(slot))];
  }
  bool Has(int slot) const { return slot >= 0 && slot < kMaxSlots && (m_mask & Bit(slot)) != 0; }
  // Stores `text` in `slot`; equal to `fallback`, it frees the slot instead. `text` may be a
  // text of this pack.
  void Set(int slot, std::string_view text, std::string_view fallback);
  void Clear();
  // How many slots are set.
  int GetCount() const;

 private:
  static std::uint32_t Bit(int slot) { return std::uint32_t{1} << slot; }
  int IndexOf(int slot) const;
  void Insert(int slot, std::string_view text);
  void Remove(int slot);

  std::uint32_t m_mask = 0;
  std::unique_ptr<CString[]> m_texts;
};
