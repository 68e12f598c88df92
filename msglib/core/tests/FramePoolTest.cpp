#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FrameDetect.h"
#include "msglib/core/FramePool.h"
#include "msglib/core/tests/ThreadStages.h"

namespace {

// A text frame whose body is `body` behind a routing part naming `object`.
std::string TextFrame(const std::string& object, const std::string& body) {
  std::string rest = "3=" + object + "~12=1~" + body;
  char header[17];
  std::snprintf(header, sizeof header, "1=%06d~2=0032~", static_cast<int>(rest.size()));
  return header + rest;
}

// `count` buffers from `pool`, each of them expected.
std::vector<CFrameStore> TakeAll(CFramePool& pool, std::size_t count) {
  std::vector<CFrameStore> taken;
  for (std::size_t i = 0; i < count; ++i) {
    taken.push_back(pool.Take());
    EXPECT_TRUE(taken.back()) << i;
  }
  return taken;
}

std::unique_ptr<CBaseMsg> Read(const std::string& frame, CFramePool* pool) {
  FrameInfo info;
  EXPECT_EQ(OrvDetectFrame(frame.data(), frame.size(), info), FrameStatus::Complete);
  auto msg = std::make_unique<CBaseMsg>();
  EXPECT_TRUE(msg->OrvReadFrame(frame.data(), info, pool));
  return msg;
}

TEST(FramePool, ABufferGivenBackIsTakenAgain) {
  CFramePoolHandle pool = CFramePool::Create(64, 4);
  CFrameStore first = pool->Take();
  ASSERT_TRUE(first);
  const char* address = first.get();
  first.reset();
  EXPECT_EQ(pool->Take().get(), address);
}

TEST(FramePool, EveryBufferStartsOnACacheLine) {
  // Sizes that are and are not a whole number of lines.
  for (const std::size_t size :
       {std::size_t{40}, std::size_t{64}, std::size_t{100}, std::size_t{512}}) {
    CFramePoolHandle pool = CFramePool::Create(size, 8);
    const std::vector<CFrameStore> taken = TakeAll(*pool, 8);
    for (const CFrameStore& buffer : taken) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % 64, 0u) << size;
      std::memset(buffer.get(), 'x', size);
    }
  }
}

TEST(FramePool, NoMoreBuffersThanAllowedAreMade) {
  CFramePoolHandle pool = CFramePool::Create(64, 2);
  CFrameStore a = pool->Take();
  CFrameStore b = pool->Take();
  EXPECT_TRUE(a && b);
  EXPECT_FALSE(pool->Take());
  b.reset();
  EXPECT_TRUE(pool->Take());
}

TEST(FramePool, BuffersOutlivingTheOwnerStayIntactUntilTheyComeBack) {
  CFramePoolHandle pool = CFramePool::Create(64, 8);
  std::vector<CFrameStore> out;
  for (int i = 0; i < 3; ++i) {
    out.push_back(pool->Take());
    ASSERT_TRUE(out.back());
    std::memset(out.back().get(), 'a' + i, 64);
  }
  out.erase(out.begin());  // one back before the owner lets go, the rest after
  pool.reset();
  EXPECT_EQ(std::string(out[0].get(), 64), std::string(64, 'b'));
  EXPECT_EQ(std::string(out[1].get(), 64), std::string(64, 'c'));
}

// The owner takes while another thread gives back: with room for two batches, taking never runs
// short, so every buffer given back is found again.
TEST(FramePool, BuffersGivenBackFromAnotherThreadAreTakenAgain) {
  constexpr int kBatch = 32;
  CFramePoolHandle pool = CFramePool::Create(64, 2 * kBatch);
  std::thread giver;
  for (int round = 0; round < 100; ++round) {
    std::vector<CFrameStore> batch;
    for (int i = 0; i < kBatch; ++i) {
      batch.push_back(pool->Take());
      ASSERT_TRUE(batch.back()) << "round " << round;
      std::memset(batch.back().get(), round & 0xFF, 64);
    }
    if (giver.joinable()) giver.join();
    giver = std::thread([taken = std::move(batch)]() mutable { taken.clear(); });
  }
  giver.join();
}

// Another thread gives buffers back a batch at a time: fewer than a batch stay with it until it
// flushes them.
TEST(FramePool, BuffersGivenBackElsewhereReturnWithTheirBatch) {
  constexpr std::size_t kTaken = 5;
  static_assert(kTaken < CFramePool::kReturnBatch);
  CFramePoolHandle pool = CFramePool::Create(64, kTaken);
  std::vector<CFrameStore> taken;
  for (std::size_t i = 0; i < kTaken; ++i) taken.push_back(pool->Take());
  CThreadStages stages;
  std::thread giver([&] {
    taken.clear();
    stages.MoveTo(1);
    stages.WaitFor(2);
    CFramePool::FlushReturns();
    stages.MoveTo(3);
    stages.WaitFor(4);
  });
  stages.WaitFor(1);
  EXPECT_FALSE(pool->Take()) << "still in the giver's batch";
  stages.MoveTo(2);
  stages.WaitFor(3);
  std::vector<CFrameStore> again;
  for (std::size_t i = 0; i < kTaken; ++i) {
    again.push_back(pool->Take());
    EXPECT_TRUE(again.back()) << i;
  }
  stages.MoveTo(4);
  giver.join();
}

// A thread that gave back fewer than a batch and never flushed hands them over when it ends.
TEST(FramePool, APartialBatchComesBackWhenTheGivingThreadEnds) {
  static_assert(3 < CFramePool::kReturnBatch);
  CFramePoolHandle pool = CFramePool::Create(64, 3);
  std::vector<CFrameStore> taken = TakeAll(*pool, 3);
  std::thread([&] { taken.clear(); }).join();
  const std::vector<CFrameStore> again = TakeAll(*pool, 3);
}

TEST(FramePool, AReceivedFrameLivesInAPooledBufferAndCopiesWhole) {
  CFramePoolHandle pool = CFramePool::Create(512, 4);
  const std::string frame = TextFrame("IBM", "54=A1~");
  auto msg = Read(frame, pool.get());
  EXPECT_EQ(msg->Object, "IBM");
  ASSERT_EQ(msg->GetRawLen(), static_cast<int>(frame.size()));
  EXPECT_EQ(std::string(msg->GetRawMsg(), frame.size()), frame);
  EXPECT_EQ(msg->GetRawMsg()[frame.size()], '\0');

  CBaseMsg copy(*msg);
  msg.reset();  // its buffer goes back and is written over by the next frame
  auto next = Read(TextFrame("XYZ", "54=B2~"), pool.get());
  pool.reset();
  EXPECT_EQ(std::string(copy.GetRawMsg(), frame.size()), frame);

  CBaseMsg taker;
  taker.TransferData(next.get());
  EXPECT_FALSE(next->HasRawMsg());
  EXPECT_EQ(taker.Object, "XYZ");
  EXPECT_NE(std::string(taker.GetRawMsg()).find("54=B2~"), std::string::npos);
}

TEST(FramePool, AFrameTooLargeForThePoolIsKeptOnTheHeap) {
  CFramePoolHandle pool = CFramePool::Create(64, 1);
  const std::string frame = TextFrame("IBM", "94=" + std::string(200, 'x') + "~");
  auto msg = Read(frame, pool.get());
  EXPECT_EQ(std::string(msg->GetRawMsg(), frame.size()), frame);
  EXPECT_TRUE(pool->Take()) << "the pool's only buffer is still free";
}

TEST(FramePool, ACopiedBinaryFrameKeepsItsNulBytes) {
  CFramePoolHandle pool = CFramePool::Create(512, 4);
  const std::string frame("2\x03\x05\x02\x00\x00", 6);
  FrameInfo info;
  ASSERT_EQ(OrvDetectFrame(frame.data(), frame.size(), info), FrameStatus::Complete);
  CBaseMsg msg;
  msg.OrvReadFrame(frame.data(), info, pool.get());
  CBaseMsg copy;
  copy = msg;
  ASSERT_EQ(copy.GetRawLen(), 6);
  EXPECT_EQ(std::string(copy.GetRawMsg(), 6), frame);
}

// A "2" frame of every length a pool's buffer takes goes into it byte for byte with its NUL,
// whichever way its bytes are moved; the buffer's bytes behind the NUL stay untouched.
TEST(FramePool, AFrameOfEveryLengthIsStoredByteForByte) {
  CFramePoolHandle pool = CFramePool::Create(512, 1);
  for (int bodyLen = 0; bodyLen <= kMaxBinBodyLen; ++bodyLen) {
    SCOPED_TRACE(bodyLen);
    std::string frame = "2";
    frame += static_cast<char>(bodyLen);
    frame += static_cast<char>(MsgTypes::GeneralMsg);
    for (int i = 0; i < bodyLen; ++i) frame += static_cast<char>('A' + i % 26);
    {
      // The one buffer, marked behind where the frame ends.
      CFrameStore buffer = pool->Take();
      ASSERT_TRUE(buffer);
      std::memset(buffer.get(), '#', 512);
    }
    FrameInfo info;
    ASSERT_EQ(OrvDetectFrame(frame.data(), frame.size(), info), FrameStatus::Complete);
    CBaseMsg msg;
    msg.OrvReadFrame(frame.data(), info, pool.get());
    ASSERT_EQ(msg.GetRawLen(), static_cast<int>(frame.size()));
    EXPECT_EQ(std::string(msg.GetRawMsg(), frame.size()), frame);
    EXPECT_EQ(msg.GetRawMsg()[frame.size()], '\0');
    EXPECT_EQ(msg.GetRawMsg()[frame.size() + 1], '#');
  }
}

}  // namespace
