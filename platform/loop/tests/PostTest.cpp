/*
 * Checks how posted messages reach a target and who frees their payloads when they don't. Payload
 * tests post heap strings with a release callback: a delivered string belongs to the handler,
 * while one dropped by a dead handle or an ending loop goes through the callback, which counts it.
 * The other tests cover posts, sends and quits from a second thread, reused handle slots, the
 * pre-dispatch hook and throwing handlers. These run on the real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/loop/Messaging.h"
#include "platform/loop/tests/LoopTestSupport.h"

namespace {

constexpr UINT kReceived = WM_APP + 1;

// Counts dropped payloads only; a string deleted by its handler does not show here. Atomic because
// a refused post releases its payload on the posting thread.
std::atomic<int> g_released{0};

// The kind of payload a connection posts: a heap object the receiver owns once delivered.
void PostOwned(HWND h, const char* text) {
  PostMessageEx(h, kReceived, 0, reinterpret_cast<LPARAM>(new std::string(text)),
                [](UINT, WPARAM, LPARAM p) {
                  delete reinterpret_cast<std::string*>(p);
                  ++g_released;
                });
}

class Posting : public ::testing::Test {
 protected:
  void SetUp() override { g_released = 0; }
  CMsgLoop loop;
};

TEST_F(Posting, PostFromAnotherThreadWakesALoopBlockedInRunOnce) {
  CRecorder frame(loop);
  std::thread worker([h = frame.Handle()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the loop block first
    PostMessage(h, kReceived, 7, -1);
  });

  const auto started = std::chrono::steady_clock::now();
  // The limit is far above the worker's 50 ms, so a missed wake-up shows as a wait beyond the 60 s
  // checked below.
  const int dispatched = loop.RunOnce(120000);
  const auto waited = std::chrono::steady_clock::now() - started;
  // Joined before the ASSERT, which may leave the test early: destroying a thread that is still
  // joinable terminates the program.
  worker.join();

  EXPECT_EQ(dispatched, 1);
  ASSERT_EQ(frame.got.size(), 1u);
  EXPECT_EQ(frame.got[0].wParam, 7u);
  EXPECT_EQ(frame.got[0].lParam, -1);
  EXPECT_LT(waited, std::chrono::seconds(60));  // woken, not timed out
}

TEST_F(Posting, PendingPostsToADestroyedTargetAreDroppedAndTheirPayloadsReleased) {
  auto gone = std::make_unique<CRecorder>(loop);
  CRecorder other(loop);
  const HWND h = gone->Handle();
  PostOwned(h, "one");
  PostOwned(h, "two");
  PostMessage(other.Handle(), WM_USER, 0, 0);

  gone.reset();
  EXPECT_EQ(g_released, 2);
  EXPECT_FALSE(IsWindow(h));

  PostOwned(h, "late");  // refused at once
  EXPECT_EQ(g_released, 3);
  // Only the other target's message is left to dispatch.
  EXPECT_EQ(loop.PumpPending(), 1);
  EXPECT_EQ(other.got.size(), 1u);
}

TEST_F(Posting, ATargetDestroyingItselfWhileHandlingGetsNothingMore) {
  auto self = std::make_unique<CRecorder>(loop);
  int handled = 0;
  self->onMessage = [&](UINT, WPARAM, LPARAM lParam) {
    // Counted before the reset, because the reset destroys this closure and its captures.
    ++handled;
    delete reinterpret_cast<std::string*>(lParam);
    self.reset();  // the loop must not touch the target after this
    return 0;
  };
  PostOwned(self->Handle(), "first");
  PostOwned(self->Handle(), "second");

  loop.PumpPending();

  EXPECT_EQ(handled, 1);
  // "first" was delivered and deleted by the handler; only "second", still queued when the target
  // went, is released by the callback.
  EXPECT_EQ(g_released, 1);
  EXPECT_EQ(loop.QueuedCount(), 0u);
}

TEST_F(Posting, PayloadsStillQueuedWhenTheLoopEndsAreReleased) {
  {
    CMsgLoop inner;
    CRecorder frame(inner);
    PostOwned(frame.Handle(), "never read");
    // Releases the queued string; the next post is refused and released at once, which makes two.
    CMsgLoop::Unregister(frame.Handle());
    PostOwned(frame.Handle(), "after unregister");
  }
  EXPECT_EQ(g_released, 2);
  auto ending = std::make_unique<CMsgLoop>();
  // Declared after the loop's owner but outliving the loop itself, so its destructor later
  // unregisters a handle that is already dead.
  CRecorder outlives(*ending);
  PostOwned(outlives.Handle(), "queued at the end");
  ending.reset();
  EXPECT_EQ(g_released, 3);
  EXPECT_FALSE(IsWindow(outlives.Handle()));
}

TEST_F(Posting, AReusedSlotNeverReceivesTheOldHandlesMessages) {
  auto first = std::make_unique<CRecorder>(loop);
  const HWND old = first->Handle();
  first.reset();
  CRecorder second(loop);

  // Both handles share a slot, so only the rest of the handle's value can keep old messages from
  // the new target.
  EXPECT_EQ(loop_handle::Index(second.Handle()), loop_handle::Index(old));
  EXPECT_NE(second.Handle(), old);
  EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(old, WM_USER, 0, 0), 0);
  loop.PumpPending();
  EXPECT_TRUE(second.got.empty());
}

TEST_F(Posting, SendCallsTheTargetNowOnItsOwnThreadAndIsRefusedFromOthers) {
  CRecorder frame(loop);
  frame.onMessage = [](UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); };

  EXPECT_EQ(SendMessage(frame.Handle(), WM_USER + 5, 21, 0), 42);
  // Starts at -1 so that the 0 below is known to be the refusal's answer.
  LRESULT fromWorker = -1;
  std::thread([&] { fromWorker = SendMessage(frame.Handle(), WM_USER + 5, 21, 0); }).join();
  EXPECT_EQ(fromWorker, 0);
  EXPECT_EQ(frame.got.size(), 1u);
}

TEST_F(Posting, PreDispatchHookSeesQueuedMessagesAndMayConsumeThem) {
  CRecorder frame(loop);
  std::vector<UINT> seen;
  loop.SetPreDispatchHook([&](MSG& msg) {
    seen.push_back(msg.message);
    return msg.message == WM_USER + 1;  // an accelerator, say
  });
  PostMessage(frame.Handle(), WM_USER + 1, 0, 0);
  PostMessage(frame.Handle(), WM_USER + 2, 0, 0);
  SendMessage(frame.Handle(), WM_USER + 3, 0, 0);

  loop.PumpPending();

  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  std::vector<UINT> delivered;
  for (const SGot& g : frame.got) delivered.push_back(g.msg);
  // The send reaches the target before the pump starts and bypasses the hook, so WM_USER + 3 comes
  // first; WM_USER + 1 was consumed.
  EXPECT_EQ(delivered, (std::vector<UINT>{WM_USER + 3, WM_USER + 2}));
}

TEST_F(Posting, QuitFromAnotherThreadEndsRunWithItsCode) {
  CRecorder frame(loop);
  std::thread worker([&] {
    PostMessage(frame.Handle(), WM_USER, 0, 0);
    // May happen before Run is entered or while it waits; the exit code must arrive either way.
    loop.PostQuit(3);
  });
  EXPECT_EQ(loop.Run(), 3);
  worker.join();
  EXPECT_FALSE(loop.IsQuitting());
}

TEST_F(Posting, AThrowingHandlerDoesNotUnwindTheLoop) {
  CRecorder frame(loop);
  frame.onMessage = [](UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_USER) throw std::runtime_error("handler bug");
    return 0;
  };
  PostMessage(frame.Handle(), WM_USER, 0, 0);
  PostMessage(frame.Handle(), WM_USER + 1, 0, 0);

  // The message whose handler threw still counts as dispatched, and the one behind it is served as
  // usual.
  EXPECT_EQ(loop.PumpPending(), 2);
  EXPECT_EQ(frame.got.size(), 2u);
  EXPECT_EQ(loop.HandlerExceptions(), 1u);
  EXPECT_EQ(loop.DispatchDepth(), 0);
}

}  // namespace
