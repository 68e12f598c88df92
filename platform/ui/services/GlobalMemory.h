#pragma once
// Movable memory blocks named by handles, as the clipboard and drag and drop pass data: a block is
// allocated, locked to get its bytes, unlocked and handed over (the receiver owns it then). A
// handle is an index and a generation, so a block freed twice or read after it was freed reads
// as no block. Blocks are bounded so that a size from outside cannot exhaust memory. GUI thread
// only.

#include <cstddef>

#include "platform/base/Types.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The largest block: 64 MiB.
constexpr std::size_t kMaxGlobalBlock = std::size_t{64} << 20;

// Null when `bytes` is above the bound. Blocks always start zeroed.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Grows or shrinks a block, keeping its bytes; null (the block unchanged) when refused.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// The block's bytes (null for a dead handle); valid until the block is resized or freed.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null on success, the handle when it named no block.
HGLOBAL GlobalFree(HGLOBAL block);
// How many blocks are alive (leak checks in tests).
std::size_t GlobalBlockCount();
