#pragma once
// A table of objects named by handles (index plus generation). A slot's generation moves on
// when its object goes, so an old handle finds nothing rather than a newer object. GUI thread
// only, like the objects it holds.

#include <cstdint>
#include <memory>
#include <vector>

template <typename T>
class ObjectTable {
 public:
  // The new object's handle value; never 0.
  std::uint64_t Add(std::unique_ptr<T> object) {
    std::uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.object = std::move(object);
    return (static_cast<std::uint64_t>(slot.generation) << 32) | (index + 1);
  }

  T* Find(std::uint64_t handle) const {
    Slot* slot = SlotOf(handle);
    return slot ? slot->object.get() : nullptr;
  }

  // Takes the object out; its handle (and every copy of it) is dead from now on.
  std::unique_ptr<T> Remove(std::uint64_t handle) {
    Slot* slot = SlotOf(handle);
    if (!slot) return nullptr;
    std::unique_ptr<T> object = std::move(slot->object);
    ++slot->generation;
    if (slot->generation != 0) m_free.push_back(static_cast<std::uint32_t>(slot - m_slots.data()));
    return object;
  }

  std::size_t Count() const { return m_slots.size() - m_free.size(); }

  template <typename F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
      if (m_slots[i].object) {
        f((static_cast<std::uint64_t>(m_slots[i].generation) << 32) | (i + 1), *m_slots[i].object);
      }
    }
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    std::uint32_t generation = 1;
  };

  Slot* SlotOf(std::uint64_t handle) const {
    std::uint32_t index = static_cast<std::uint32_t>(handle & 0xFFFFFFFFu);
    std::uint32_t generation = static_cast<std::uint32_t>(handle >> 32);
    if (index == 0 || index > m_slots.size()) return nullptr;
    Slot& slot = const_cast<Slot&>(m_slots[index - 1]);
    return slot.object && slot.generation == generation ? &slot : nullptr;
  }

  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
};

// Handle values as the typed handles code passes around.
template <typename H>
H ToHandle(std::uint64_t value) {
  return reinterpret_cast<H>(static_cast<std::uintptr_t>(value));
}
template <typename H>
std::uint64_t HandleValue(H handle) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}
