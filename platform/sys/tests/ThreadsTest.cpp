/*
 * Checks events, the critical section with its scoped lock, and worker threads, including how they
 * work together. Waits of zero milliseconds probe a state without blocking, while the generous
 * limit is used where another thread has to act first. Results written by a worker are read only
 * after a join, which makes the write visible to the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"
#include "platform/sys/SingleLock.h"
#include "platform/sys/Threads.h"
#include "platform/sys/WorkerThread.h"
#include "platform/sys/tests/Waits.h"

namespace {

TEST(Event, AutoResetEventLetsOneWaitThroughPerSet) {
  CEvent event;
  EXPECT_EQ(event.Wait(0), WAIT_TIMEOUT);
  event.SetEvent();
  EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
  // The wait before this one used up the signal.
  EXPECT_EQ(event.Wait(0), WAIT_TIMEOUT);
}

TEST(Event, ManualResetEventStaysSignalledUntilReset) {
  // The first wait succeeds without a SetEvent, so this event starts out signalled.
  CEvent event(TRUE, TRUE);
  EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
  event.ResetEvent();
  EXPECT_EQ(event.Wait(0), WAIT_TIMEOUT);
}

TEST(Event, TimedWaitGivesTimeoutAfterWaitingAtLeastThatLong) {
  CEvent event;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(event.Wait(50), WAIT_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_FALSE(event.Lock(1));
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter) {
  CEvent event;
  CWorkerThread setter;
  ASSERT_TRUE(setter.Start([&event] {
    // The pause gives the main thread time to block first. The result does not depend on it,
    // because a set event stays signalled until a wait takes it.
    Sleep(20);
    event.SetEvent();
  }));
  EXPECT_EQ(event.Wait(kGenerousWaitMs), WAIT_OBJECT_0);
}

TEST(CriticalSection, ProtectsACounterAcrossThreads) {
  CCriticalSection section;
  long counter = 0;
  constexpr int kThreads = 4;
  constexpr int kIncrements = 50000;
  std::vector<std::unique_ptr<CWorkerThread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<CWorkerThread>());
    ASSERT_TRUE(threads.back()->Start([&] {
      for (int i = 0; i < kIncrements; ++i) {
        // An increment is a read, an add and a write; without the lock two threads could read the
        // same value and lose a count, leaving the total below 4 * 50000 = 200000.
        CSingleLock lock(&section, TRUE);
        ++counter;
      }
    }));
  }
  for (auto& thread : threads) EXPECT_TRUE(thread->Join());
  EXPECT_EQ(counter, static_cast<long>(kThreads) * kIncrements);
}

TEST(CriticalSection, HolderMayTakeItAgainAndOthersWaitUntilFullyReleased) {
  CCriticalSection section;
  // Probes from another thread, because the holder's own TryLock would succeed even while the
  // section is held. A section it gets is released on the same thread.
  const auto otherThreadGetsIt = [&section] {
    bool got = false;
    CWorkerThread other;
    other.Start([&] {
      got = section.TryLock();
      if (got) section.Unlock();
    });
    other.Join();
    return got;
  };
  {
    CSingleLock outer(&section, TRUE);
    CSingleLock inner(&section, TRUE);
    EXPECT_TRUE(inner.IsLocked());
    inner.Unlock();
    // Two locks were taken and one released, so one hold remains until the outer lock leaves its
    // scope.
    EXPECT_FALSE(otherThreadGetsIt());
  }
  EXPECT_TRUE(otherThreadGetsIt());
  CSingleLock notTaken(&section);  // like the class library, no lock unless asked
  EXPECT_FALSE(notTaken.IsLocked());
  EXPECT_TRUE(otherThreadGetsIt());
}

TEST(WorkerThread, RunsOnAThreadOfItsOwnWithARoutableId) {
  DWORD idInside = 0;
  CWorkerThread thread;
  ASSERT_TRUE(thread.Start([&idInside] { idInside = GetCurrentThreadId(); }));
  const DWORD idOutside = thread.GetThreadId();
  ASSERT_TRUE(thread.Join());
  EXPECT_EQ(idInside, idOutside);
  EXPECT_NE(idInside, GetCurrentThreadId());
  EXPECT_GT(idInside, 0u);
  EXPECT_LE(idInside, 0x7FFFFFFFu);  // fits the signed 32-bit routing fields
}

TEST(WorkerThread, JoinWithTimeoutWaitsOnlyForAThreadThatHasEnded) {
  CEvent release;
  CWorkerThread thread;
  ASSERT_TRUE(thread.Start([&release] {
    // Keeps the thread alive while the test checks a second Start and a join that times out.
    release.Wait(kGenerousWaitMs);
    // An exception that leaves a thread's function normally ends the process; here the later Join
    // must still succeed.
    throw std::runtime_error("must not reach the owner");
  }));
  EXPECT_FALSE(thread.Start([] {}));  // one at a time
  // A join that times out leaves the thread running and still joinable.
  EXPECT_FALSE(thread.Join(10));
  EXPECT_TRUE(thread.IsRunning());
  release.SetEvent();
  EXPECT_TRUE(thread.Join(kGenerousWaitMs));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.Start([] {}));  // a joined thread object can run again
}

}  // namespace
