#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "msglib/core/BlockBatch.h"

namespace {

// Fake blocks: addresses that are only compared.
char g_blocks[256];

void* Block(std::size_t i) { return &g_blocks[i]; }

// A batch of the blocks `first`..`first + count - 1`, as a giving thread fills it.
SBlockBatch* BatchOf(CBatchChain& spares, std::size_t first, std::size_t count) {
  SBlockBatch* batch = GetEmptyBatch(spares);
  EXPECT_NE(batch, nullptr);
  for (std::size_t i = 0; i < count; ++i) batch->blocks[batch->count++] = Block(first + i);
  return batch;
}

TEST(BlockBatch, AChainGivesEverythingBackLatestFirstAndRefusesOnceClosed) {
  CBatchChain chain;
  CBatchChain spares;
  SBlockBatch* a = BatchOf(spares, 0, 1);
  SBlockBatch* b = BatchOf(spares, 1, 1);
  EXPECT_EQ(chain.TakeAll(), nullptr);
  ASSERT_TRUE(chain.Push(a, a));
  ASSERT_TRUE(chain.Push(b, b));
  SBlockBatch* taken = chain.TakeAll();
  ASSERT_EQ(taken, b);
  EXPECT_EQ(taken->next, a);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(chain.TakeAll(), nullptr);

  ASSERT_TRUE(chain.Push(b, a));
  EXPECT_EQ(chain.Close(), b);
  SBlockBatch* late = BatchOf(spares, 2, 1);
  EXPECT_FALSE(chain.Push(late, late));
  EXPECT_EQ(chain.TakeAll(), nullptr);
  EXPECT_EQ(chain.Close(), nullptr);
  FreeBatches(b);
  FreeBatches(late);
}

// Blocks come back last given first, batch by batch, the latest batch first; each block asked for
// ahead is the one taken that many takes later, across batches too. The same holds when every
// take tries the short TakeNear first, as the pools' inline paths do.
TEST(BlockBatch, TakesGoLastGivenFirstAndAskForTheBlockAheadAcrossBatches) {
  constexpr std::size_t kAhead = 3;
  for (const bool nearFirst : {false, true}) {
    for (std::size_t firstCount :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, SBlockBatch::kCapacity}) {
      SCOPED_TRACE(testing::Message() << firstCount << (nearFirst ? " near first" : ""));
      CBatchChain given;
      CBatchChain spares;
      CBlockStack stack;
      // Handed over in this order: 0..firstCount-1, then 100..104, then 200..231.
      for (auto [first, count] :
           {std::pair{std::size_t{0}, firstCount}, std::pair{std::size_t{100}, std::size_t{5}},
            std::pair{std::size_t{200}, SBlockBatch::kCapacity}}) {
        SBlockBatch* batch = BatchOf(spares, first, count);
        ASSERT_TRUE(given.Push(batch, batch));
      }
      std::vector<void*> expected;
      for (std::size_t i = SBlockBatch::kCapacity; i-- > 0;) expected.push_back(Block(200 + i));
      for (std::size_t i = 5; i-- > 0;) expected.push_back(Block(100 + i));
      for (std::size_t i = firstCount; i-- > 0;) expected.push_back(Block(i));

      std::vector<void*> taken;
      std::vector<void*> asked;
      auto ask = [&](void* ahead) { asked.push_back(ahead); };
      for (;;) {
        void* block = nearFirst ? stack.TakeNear<kAhead>(ask) : nullptr;
        if (block == nullptr) block = stack.Take<kAhead>(given, spares, ask);
        if (block == nullptr) break;
        taken.push_back(block);
        // At most one ask per take, for the block kAhead takes on.
        asked.resize(taken.size(), nullptr);
      }
      EXPECT_EQ(taken, expected);
      for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i + kAhead < taken.size()) {
          EXPECT_EQ(asked[i], taken[i + kAhead]) << i;
        } else {
          EXPECT_EQ(asked[i], nullptr) << i;
        }
      }
      stack.Release([](void*) {});
      FreeBatches(spares.Close());
    }
  }
}

// The owner's own blocks go in its current batch and are taken first; past a batch's room they
// start another, and nothing is lost.
TEST(BlockBatch, TheOwnersOwnBlocksAreTakenFirstAndOverflowIntoNewBatches) {
  CBatchChain given;
  CBatchChain spares;
  CBlockStack stack;
  SBlockBatch* batch = BatchOf(spares, 0, 2);
  ASSERT_TRUE(given.Push(batch, batch));
  constexpr std::size_t kOwn = SBlockBatch::kCapacity + 3;
  // The first take moves to the given batch; the owner's blocks go on top of it.
  auto noAsk = [](void*) {};
  EXPECT_EQ(stack.Take<1>(given, spares, noAsk), Block(1));
  for (std::size_t i = 0; i < kOwn; ++i) ASSERT_TRUE(stack.Give(Block(100 + i), spares));
  std::vector<void*> taken;
  while (void* block = stack.Take<1>(given, spares, noAsk)) taken.push_back(block);
  ASSERT_EQ(taken.size(), kOwn + 1);
  for (std::size_t i = 0; i < kOwn; ++i) EXPECT_EQ(taken[i], Block(100 + kOwn - 1 - i)) << i;
  EXPECT_EQ(taken.back(), Block(0));
  EXPECT_EQ(stack.Release([](void*) {}), 0u);
  FreeBatches(spares.Close());
}

// A stream from a giving thread to the owner reuses the batches the owner emptied: after the
// first rounds no new batch is made.
TEST(BlockBatch, EmptiedBatchesGoBackToTheGivingThread) {
  CBatchChain given;
  CBatchChain spares;
  std::set<SBlockBatch*> seen;
  std::size_t newLate = 0;
  std::thread owner([&] {
    CBlockStack stack;
    for (int round = 0; round < 50; ++round) {
      std::thread giver([&] {
        for (int b = 0; b < 4; ++b) {
          SBlockBatch* batch = BatchOf(spares, 0, SBlockBatch::kCapacity);
          if (seen.insert(batch).second && round >= 2) ++newLate;
          ASSERT_TRUE(given.Push(batch, batch));
        }
      });
      giver.join();
      std::size_t taken = 0;
      while (stack.Take<2>(given, spares, [](void*) {})) ++taken;
      EXPECT_EQ(taken, 4 * SBlockBatch::kCapacity) << round;
    }
    stack.Release([](void*) {});
  });
  owner.join();
  EXPECT_EQ(newLate, 0u);
  FreeBatches(spares.Close());
}

}  // namespace
