/*
 * Tests a slab that carves equal blocks out of larger arrays: how blocks are rounded and aligned,
 * how freed ones are reused, and whether threads can share one slab. The first two tests pass a
 * small array size as second argument, so that a few dozen blocks at most are enough to open
 * several arrays.
 */
#include "platform/base/HugeSlab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(HugeSlab, BlocksAreWholeLinesApartAndFillArraysInTurn) {
  // Small arrays, so that the blocks run over several of them.
  CHugeSlab slab(100, 1000);
  // 100 bytes round up to two lines of 64.
  EXPECT_EQ(slab.BlockBytes(), 128u);
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i) {
    void* block = slab.Allocate();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
    std::memset(block, i, slab.BlockBytes());
    blocks.push_back(block);
  }
  // Seven blocks of 128 bytes fit an array of 1000.
  EXPECT_EQ(slab.ArrayCount(), 6u);
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  // No block overlapped another: each still holds what was written into it.
  for (int i = 0; i < 40; ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(std::all_of(bytes, bytes + slab.BlockBytes(), [i](unsigned char b) { return b == i; }))
        << "block " << i;
  }
}

TEST(HugeSlab, FreedBlocksComeBackBeforeNewArrays) {
  CHugeSlab slab(64, 256);
  std::vector<void*> blocks;
  // Four blocks of 64 fit an array of 256, so eight fill two arrays exactly.
  for (int i = 0; i < 8; ++i) blocks.push_back(slab.Allocate());
  ASSERT_EQ(slab.ArrayCount(), 2u);
  slab.Free(blocks[3]);
  slab.Free(blocks[6]);
  // Freeing null must not put anything up for reuse, or the next two allocations would not be
  // blocks 3 and 6.
  slab.Free(nullptr);
  const std::set<void*> again = {slab.Allocate(), slab.Allocate()};
  EXPECT_EQ(again, (std::set<void*>{blocks[3], blocks[6]}));
  EXPECT_EQ(slab.ArrayCount(), 2u);
  // No freed block is left, so this one needs a third array.
  slab.Allocate();
  EXPECT_EQ(slab.ArrayCount(), 3u);
}

TEST(HugeSlab, ThreadsTakeAndGiveBackWithoutSharingABlock) {
  CHugeSlab slab(48);
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  // Each thread adds only to its own element, so the counts need no lock.
  std::vector<int> clashes(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&slab, &clashes, t] {
      std::vector<int*> held;
      for (int round = 0; round < kRounds; ++round) {
        auto* block = static_cast<int*>(slab.Allocate());
        *block = t * kRounds + round;
        held.push_back(block);
        // Dividing by kRounds recovers the writer: thread 2 in round 5 stores 4005, and 4005 /
        // 2000 is 2.
        if (round % 3 == 2) {
          // A block another thread also held would have been overwritten.
          for (int* mine : held) clashes[static_cast<std::size_t>(t)] += *mine / kRounds != t;
          for (int* mine : held) slab.Free(mine);
          held.clear();
        }
      }
      // Rounds 1998 and 1999 come after the last check and leave two blocks held.
      for (int* mine : held) slab.Free(mine);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(clashes[static_cast<std::size_t>(t)], 0);
}

}  // namespace
