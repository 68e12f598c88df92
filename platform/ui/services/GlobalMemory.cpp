/*
 * Keeps the blocks in one process-wide table and looks the handle up afresh on each call, so a
 * dead handle is answered with null, zero or FALSE. The lock count only feeds GlobalUnlock's
 * answer; resizing and freeing do not consult it.
 */
#include "platform/ui/services/GlobalMemory.h"

#include <memory>
#include <vector>

#include "platform/base/ObjectTable.h"

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

ObjectTable<Block>& Blocks() {
  // Never deleted, so the table is still there for code that runs during static destruction.
  static ObjectTable<Block>* table = new ObjectTable<Block>;
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  if (bytes > kMaxGlobalBlock) return nullptr;
  auto block = std::make_unique<Block>();
  block->bytes.assign(bytes, 0);
  return ToHandle<HGLOBAL>(Blocks().Add(std::move(block)));
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, UINT) {
  Block* block = Blocks().Find(HandleValue(handle));
  // Both tests come before the resize, which leaves a refused block untouched.
  if (!block || bytes > kMaxGlobalBlock) return nullptr;
  block->bytes.resize(bytes, 0);
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = Blocks().Find(HandleValue(handle));
  if (!block) return nullptr;
  ++block->locks;
  // A zero-length block still gives a valid pointer, as callers test for null.
  static unsigned char empty = 0;
  return block->bytes.empty() ? &empty : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Blocks().Find(HandleValue(handle));
  if (!block || block->locks == 0) return FALSE;
  // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE, as
  // does a further one.
  return --block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL handle) {
  Block* block = Blocks().Find(HandleValue(handle));
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  return Blocks().Remove(HandleValue(handle)) ? nullptr : handle;
}

std::size_t GlobalBlockCount() { return Blocks().Count(); }
