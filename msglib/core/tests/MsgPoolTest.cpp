/*
 * Checks the pool that gives messages their memory, mainly how blocks travel between threads. Each
 * thread makes blocks of its own, and a block deleted elsewhere returns to its maker in batches,
 * at a flush or when the deleting thread ends. The tests recognise reuse by comparing addresses
 * and by the per-thread count of blocks made. CThreadStages or join fixes the order of steps
 * wherever threads share a container without a lock.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "msglib/core/MsgPool.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/core/tests/ThreadStages.h"
#include "platform/base/Sanitizer.h"

#ifdef ORV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The id goes into three members of different kinds, so ExpectQuote can notice a block that was
// partly overwritten by another message.
std::unique_ptr<CQuoteMsg> Quote(int id) {
  auto quote = std::make_unique<CQuoteMsg>();
  quote->SourcePort = id;
  quote->Sym.Format("SYM%d", id);
  quote->BidPrice = id + 0.25;
  return quote;
}

void ExpectQuote(const CQuoteMsg& quote, int id) {
  CString sym;
  sym.Format("SYM%d", id);
  EXPECT_EQ(quote.SourcePort, id);
  EXPECT_EQ(quote.Sym, sym);
  EXPECT_DOUBLE_EQ(quote.BidPrice, id + 0.25);
}

}  // namespace

TEST(MsgPool, AMessageDeletedOnAnotherThreadGoesBackToTheThreadThatMadeIt) {
  void* first = nullptr;
  void* again = nullptr;
  std::size_t made = 0;
  std::thread reader([&] {
    CQuoteMsg* quote = new CQuoteMsg;
    first = quote;
    // Joining ends the deleting thread, which hands its partial batch back. The next allocation on
    // the reader can then get the same address, and its count of made blocks stays at 1.
    std::thread([quote] { delete quote; }).join();
    auto next = std::make_unique<CQuoteMsg>();
    again = next.get();
    made = CMsgPool::BlocksMadeByThisThread();
  });
  reader.join();
  EXPECT_EQ(again, first);
  EXPECT_EQ(made, 1u);
}

// Blocks deleted for another thread go back a batch at a time; a partial batch at the flush.
TEST(MsgPool, BlocksDeletedElsewhereGoBackWithTheirBatch) {
  constexpr int kQuotes = 5;
  static_assert(kQuotes < static_cast<int>(CMsgPool::kReturnBatch));
  // Stage 1 says the quotes are handed over, 2 that they were deleted and flushed, 3 that the
  // reader has counted. The consumer lives until 3, so the blocks can only have come back through
  // the flush and not through the end of its thread.
  CThreadStages stages;
  std::vector<std::unique_ptr<CQuoteMsg>> handed;
  std::thread consumer([&] {
    stages.WaitFor(1);
    handed.clear();
    CMsgPool::FlushReturns();
    stages.MoveTo(2);
    stages.WaitFor(3);
  });
  std::size_t made = 0;
  std::size_t reused = 0;
  std::thread reader([&] {
    std::set<void*> first;
    for (int i = 0; i < kQuotes; ++i) {
      handed.push_back(Quote(i));
      first.insert(handed.back().get());
    }
    stages.MoveTo(1);
    stages.WaitFor(2);
    std::vector<std::unique_ptr<CQuoteMsg>> again;
    for (int i = 0; i < kQuotes; ++i) {
      again.push_back(Quote(i));
      reused += first.count(again.back().get());
    }
    made = CMsgPool::BlocksMadeByThisThread();
    stages.MoveTo(3);
  });
  reader.join();
  consumer.join();
  EXPECT_EQ(made, static_cast<std::size_t>(kQuotes));
  EXPECT_EQ(reused, static_cast<std::size_t>(kQuotes));
}

// A thread that deleted fewer than a batch for another and never flushed hands them back when it
// ends.
TEST(MsgPool, APartialBatchGoesBackWhenTheDeletingThreadEnds) {
  constexpr int kQuotes = 5;
  static_assert(kQuotes < static_cast<int>(CMsgPool::kReturnBatch));
  std::vector<std::unique_ptr<CQuoteMsg>> handed;
  std::set<void*> first;
  for (int i = 0; i < kQuotes; ++i) {
    handed.push_back(Quote(i));
    first.insert(handed.back().get());
  }
  // The test's own thread may have made blocks in earlier tests, so the count is compared with
  // this starting value and not with kQuotes.
  const std::size_t made = CMsgPool::BlocksMadeByThisThread();
  std::thread([&] { handed.clear(); }).join();
  std::vector<std::unique_ptr<CQuoteMsg>> again;
  std::size_t reused = 0;
  for (int i = 0; i < kQuotes; ++i) {
    again.push_back(Quote(i));
    reused += first.count(again.back().get());
    ExpectQuote(*again.back(), i);
  }
  EXPECT_EQ(reused, static_cast<std::size_t>(kQuotes));
  EXPECT_EQ(CMsgPool::BlocksMadeByThisThread(), made);
}

TEST(MsgPool, MessagesOutliveTheThreadThatMadeThem) {
  std::vector<std::unique_ptr<CQuoteMsg>> made;
  std::thread reader([&] {
    for (int i = 0; i < 50; ++i) made.push_back(Quote(i));
    // Some come back before the thread ends, the rest after.
    made.erase(made.begin(), made.begin() + 10);
  });
  reader.join();
  ASSERT_EQ(made.size(), 40u);
  // The first ten quotes were erased, so index 0 now holds id 10.
  for (std::size_t i = 0; i < made.size(); ++i) ExpectQuote(*made[i], static_cast<int>(i) + 10);
  made.clear();
}

TEST(MsgPool, EverySizeGetsAlignedRoomOfItsOwn) {
  for (std::size_t size :
       {std::size_t{1}, CMsgPool::kGrain - 1, CMsgPool::kGrain, CMsgPool::kGrain + 1,
        CMsgPool::kMaxPooledSize, CMsgPool::kMaxPooledSize + 1, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    std::vector<char*> blocks;
    for (int i = 0; i < 3; ++i) {
      auto* block = static_cast<char*>(CMsgPool::Allocate(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
      // Filling each block to its full size with its own letter and checking the first and last
      // byte later reveals blocks that overlap.
      std::memset(block, 'a' + i, size);
      blocks.push_back(block);
    }
    for (int i = 0; i < 3; ++i) {
      const char* block = blocks[static_cast<std::size_t>(i)];
      EXPECT_EQ(block[0], 'a' + i);
      EXPECT_EQ(block[size - 1], 'a' + i);
    }
#ifdef ORV_ASAN
    // What lies past an object, and a freed object, are off limits to the sanitizer.
    if (size <= CMsgPool::kMaxPooledSize) {
      EXPECT_TRUE(__asan_address_is_poisoned(blocks[0] + size));
    }
    CMsgPool::Free(blocks[0]);
    EXPECT_TRUE(__asan_address_is_poisoned(blocks[0]));
    // The block is already freed, so it is dropped here to keep the loop below from freeing it a
    // second time.
    blocks.erase(blocks.begin());
#endif
    for (char* block : blocks) CMsgPool::Free(block);
  }
}

TEST(MsgPool, AThreadHoldsNoMoreThanItsShareAndStillGetsRoomPastIt) {
  std::size_t made = 0;
  std::size_t distinct = 0;
  constexpr std::size_t kSize = CMsgPool::kMaxPooledSize;
  // Asks for 100 blocks more than fit in a thread's share. All must have distinct addresses, while
  // the blocks counted as made stay within kMaxHeldBytes; the surplus is served without being
  // counted.
  const std::size_t count = CMsgPool::kMaxHeldBytes / kSize + 100;
  std::thread reader([&] {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(CMsgPool::Allocate(kSize));
    made = CMsgPool::BlocksMadeByThisThread();
    distinct = std::set<void*>(blocks.begin(), blocks.end()).size();
    for (void* block : blocks) CMsgPool::Free(block);
  });
  reader.join();
  EXPECT_EQ(distinct, count);
  EXPECT_GT(made, 0u);
  EXPECT_LE(made * kSize, CMsgPool::kMaxHeldBytes);
  EXPECT_LT(made, count);
}

// Two readers make quotes and hand them to a consumer, which also makes and deletes messages of
// its own: every quote arrives intact, so no block is ever handed out twice.
TEST(MsgPool, QuotesPassedBetweenThreadsArriveIntact) {
  constexpr int kPerReader = 40000;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::unique_ptr<CQuoteMsg>> queue;
  auto produce = [&](int base) {
    for (int i = 0; i < kPerReader; ++i) {
      auto quote = Quote(base + i);
      // A message of the reader's own that never leaves it.
      auto own = std::make_unique<CBaseMsg>();
      // If this message were given the block of a live quote, the -1 would show up at the consumer
      // as a wrong SourcePort.
      own->SourcePort = -1;
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(std::move(quote));
      ready.notify_one();
    }
  };
  std::thread a(produce, 0);
  std::thread b(produce, 1000000);
  // Each reader queues its ids in rising order, so the consumer can predict the next one per
  // reader even though the two streams mix. Ids from 1000000 up belong to the second reader, whose
  // base lies far above the first one's 40000 ids.
  int nextOf[2] = {0, 1000000};
  int received = 0;
  int mismatches = 0;
  while (received < 2 * kPerReader) {
    std::unique_ptr<CQuoteMsg> quote;
    {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return !queue.empty(); });
      quote = std::move(queue.front());
      queue.pop_front();
    }
    int& next = nextOf[quote->SourcePort >= 1000000 ? 1 : 0];
    CString sym;
    sym.Format("SYM%d", next);
    if (quote->SourcePort != next || quote->Sym != sym) ++mismatches;
    ++next;
    ++received;
    auto reply = std::make_unique<CQuoteMsg>(*quote);
    quote.reset();
    // The reply was copied before its source was deleted and must still hold its id; next has
    // moved on by one, hence next - 1.
    if (reply->SourcePort != next - 1) ++mismatches;
  }
  a.join();
  b.join();
  EXPECT_EQ(mismatches, 0);
}
