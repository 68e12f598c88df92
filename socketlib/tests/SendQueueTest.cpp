/*
 * Checks how COrvSendQueue packs appended bytes into COrvSendBuf chunks and when it turns data
 * away. The last argument of Append selects the packing: false tops up the last chunk and spills
 * into new ones, true leaves a waiting head as it is. Each test builds its own queue and inspects
 * it without a socket.
 */
#include <gtest/gtest.h>

#include <string>

#include "socketlib/OrvSendQueue.h"

namespace {

std::string Bytes(int n, char c = 'a') { return std::string(static_cast<std::size_t>(n), c); }

TEST(SendQueue, TakesDataUntilMoreChunksThanTheLimitWait) {
  struct Case {
    int limit;
    int waiting;
    bool accepted;
  };
  // The limit is held against the chunks already waiting, not the total after the append: 320
  // waiting pass a limit of 320, 321 do not.
  const Case cases[] = {{320, 320, true}, {320, 321, false}, {200, 200, true}, {200, 201, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", waiting " << c.waiting);
    COrvSendQueue queue(c.limit);
    const std::string chunk = Bytes(COrvSendBuf::kSize);
    for (int i = 0; i < c.waiting; ++i)
      ASSERT_TRUE(queue.Append(chunk.data(), COrvSendBuf::kSize, false));
    ASSERT_EQ(queue.ChunkCount(), c.waiting);
    // With room to spare, data still takes as many chunks as it needs.
    const std::string three = Bytes(3 * COrvSendBuf::kSize);
    EXPECT_EQ(queue.Append(three.data(), 3 * COrvSendBuf::kSize, false), c.accepted);
    EXPECT_EQ(queue.ChunkCount(), c.waiting + (c.accepted ? 3 : 0));
  }
}

TEST(SendQueue, PlainDataFillsTheLastChunkFirst) {
  COrvSendQueue queue(320);
  ASSERT_TRUE(queue.Append("abc", 3, false));
  const std::string big = Bytes(COrvSendBuf::kSize, 'b');
  ASSERT_TRUE(queue.Append(big.data(), COrvSendBuf::kSize, false));
  ASSERT_EQ(queue.ChunkCount(), 2);
  // The 3 bytes of "abc" and the first kSize - 3 of the b's fill the head, so 3 b's are left for
  // the tail.
  EXPECT_EQ(queue.Head()->Length(), COrvSendBuf::kSize);
  EXPECT_EQ(std::string(queue.Head()->Pending(), 4), "abcb");
  EXPECT_EQ(queue.Tail()->Length(), 3);
  queue.Head()->Consume(10);
  EXPECT_EQ(queue.Head()->PendingLength(), COrvSendBuf::kSize - 10);
}

TEST(SendQueue, TlsMessagesNeverChangeTheChunkWaitingForARetry) {
  COrvSendQueue queue(320);
  ASSERT_TRUE(queue.Append("first", 5, true));
  ASSERT_TRUE(queue.Append("second", 6, true));
  ASSERT_TRUE(queue.Append("third", 5, true));
  // The head keeps its own bytes because a TLS write that is retried must repeat the same data;
  // later messages may share the tail.
  ASSERT_EQ(queue.ChunkCount(), 2);
  EXPECT_EQ(std::string(queue.Head()->Pending(), queue.Head()->PendingLength()), "first");
  EXPECT_EQ(std::string(queue.Tail()->Pending(), queue.Tail()->PendingLength()), "secondthird");
}

TEST(SendQueue, ALongTlsMessageIntoAnEmptyQueueIsOneChunkOfItsExactSize) {
  COrvSendQueue queue(320);
  const std::string big = Bytes(COrvSendBuf::kSize + 100, 'z');
  ASSERT_TRUE(queue.Append(big.data(), static_cast<int>(big.size()), true));
  ASSERT_EQ(queue.ChunkCount(), 1);
  // As plain data these kSize + 100 bytes would take two chunks.
  EXPECT_TRUE(queue.Head()->IsSeparateBlock());
  EXPECT_EQ(queue.Head()->PendingLength(), static_cast<int>(big.size()));
  EXPECT_EQ(std::string(queue.Head()->Pending(), big.size()), big);
  COrvSendBuf copy(*queue.Head());
  EXPECT_EQ(std::string(copy.Pending(), copy.PendingLength()), big);
}

}  // namespace
