/*
 * Exercises runs nested inside handlers, the idle hook, and waits under a clock that moves only
 * when it is told to. Where a handler opens a modal run, the message that ends the run is queued
 * beforehand or posted from inside a wait, because the outer pump stays in that handler until the
 * run returns. The clock standing still otherwise is what makes the expected tick counts and
 * timeouts exact. A scripted driver takes the place of the real wait where a test looks at what
 * the loop would wait for.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>

#include "platform/loop/LoopDriver.h"
#include "platform/loop/ManualClockPump.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/ModalRun.h"
#include "platform/loop/tests/LoopTestSupport.h"

namespace {

constexpr UINT kOpenDialog = WM_USER + 1;
constexpr UINT kEndDialog = WM_USER + 2;
constexpr UINT kCloseFrame = WM_USER + 3;
constexpr UINT kNestedReceived = WM_APP + 1;

// Counts payloads released without delivery. The release callback captures nothing, so the count
// lives at file scope and is reset by the test that uses it.
int g_nestedReleased = 0;

using ModalRuns = ManualClockTest;

TEST_F(ModalRuns, AModalRunPumpsTheSameLoopUntilAPostedMessageEndsIt) {
  CModalRun dialog;
  CRecorder frame(loop);
  CRecorder other(loop);
  int depthInside = 0;
  bool ended = false;
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == kOpenDialog) ended = loop.RunModal(dialog);
    if (msg == kEndDialog) {
      depthInside = loop.ModalDepth();
      dialog.End(7);
    }
    return 0;
  };
  SetTimer(other.Handle(), 1, 125);
  PostMessage(frame.Handle(), kOpenDialog, 0, 0);
  PostMessage(other.Handle(), WM_USER, 0, 0);
  // Must be queued before the pump starts: the first handler does not return until the nested run
  // has served this.
  PostMessage(frame.Handle(), kEndDialog, 0, 0);

  loop.PumpPending();

  EXPECT_TRUE(ended);
  EXPECT_EQ(dialog.Result(), 7);
  EXPECT_EQ(depthInside, 1);
  EXPECT_EQ(loop.ModalDepth(), 0);
  EXPECT_EQ(other.Count(WM_USER), 1);  // served inside the modal run
}

TEST_F(ModalRuns, EndingAnOuterRunTakesEffectWhenTheInnerOneReturns) {
  CModalRun outer, inner;
  CRecorder frame(loop);
  std::vector<std::string> trace;
  frame.onMessage = [&](UINT msg, WPARAM which, LPARAM) {
    if (msg == kOpenDialog) {
      // wParam picks the run: 0 is the outer, 1 the inner. Ending the outer first must not unwind
      // the inner, whose frame lies above it on the stack.
      CModalRun& run = which == 0 ? outer : inner;
      trace.push_back(which == 0 ? "outer begins" : "inner begins");
      loop.RunModal(run);
      trace.push_back(which == 0 ? "outer ends" : "inner ends");
    } else if (msg == kEndDialog) {
      (which == 0 ? outer : inner).End();
    }
    return 0;
  };
  PostMessage(frame.Handle(), kOpenDialog, 0, 0);
  PostMessage(frame.Handle(), kOpenDialog, 1, 0);
  PostMessage(frame.Handle(), kEndDialog, 0, 0);  // the outer first, while the inner runs
  PostMessage(frame.Handle(), kEndDialog, 1, 0);

  loop.PumpPending();

  EXPECT_EQ(trace,
            (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
}

TEST_F(ModalRuns, ATargetDestroyedByAnotherHandlerInsideANestedRunGetsNothingMore) {
  CModalRun dialog;
  auto view = std::make_unique<CRecorder>(loop);
  CRecorder frame(loop);
  const HWND viewHandle = view->Handle();
  view->onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == kOpenDialog) loop.RunModal(dialog);  // `view` dies in here
    // Nothing captured may be used once the run returns, since this closure was destroyed together
    // with its recorder.
    return 0;
  };
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == kCloseFrame) {
      view.reset();
      dialog.End();
    }
    return 0;
  };
  PostMessage(viewHandle, kOpenDialog, 0, 0);
  PostMessage(frame.Handle(), kCloseFrame, 0, 0);
  g_nestedReleased = 0;
  // Still queued behind kCloseFrame when the view dies, so unregistering the handle has to release
  // it: one release, no delivery.
  PostMessageEx(viewHandle, kNestedReceived, 0, reinterpret_cast<LPARAM>(new std::string("quote")),
                [](UINT, WPARAM, LPARAM p) {
                  delete reinterpret_cast<std::string*>(p);
                  ++g_nestedReleased;
                });
  SetTimer(viewHandle, 9, 125);

  AdvanceAndPump(loop, clock, 1000);

  EXPECT_FALSE(IsWindow(viewHandle));
  EXPECT_EQ(g_nestedReleased, 1);
  EXPECT_EQ(loop.QueuedCount(), 0u);
  EXPECT_EQ(loop.ModalDepth(), 0);
}

TEST_F(ModalRuns, QuitEndsEveryModalRunAndThenTheMainRun) {
  CModalRun dialog;
  CRecorder frame(loop);
  // Starts as true so that the false expected below can only come from RunModal.
  bool ended = true;
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == kOpenDialog) ended = loop.RunModal(dialog);
    if (msg == kCloseFrame) PostQuitMessage(4);
    return 0;
  };
  PostMessage(frame.Handle(), kOpenDialog, 0, 0);
  PostMessage(frame.Handle(), kCloseFrame, 0, 0);

  // The quit is requested inside the nested run. RunModal returns false and leaves the request
  // standing, so Run sees it too and returns 4; the dialog itself was never ended.
  EXPECT_EQ(loop.Run(), 4);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(dialog.IsEnded());
}

// What counts as input for the idle hook.
struct SIdleCase {
  const char* what;
  UINT msg;
  DWORD flags;
  // When set, nothing is posted, and msg and flags go unused.
  bool timerOnly;
  int idleRuns;
};

class IdleHook : public ManualClockTest, public ::testing::WithParamInterface<SIdleCase> {};

TEST_P(IdleHook, RunsAfterInputOnlyNeverAfterTimerTicks) {
  const SIdleCase& c = GetParam();
  constexpr UINT kSocketMsg = WM_APP + 1;
  loop.SetIdleExempt(kSocketMsg);  // the received-message kick, as the station classifies it
  CRecorder frame(loop);
  int idleRuns = 0;
  loop.SetIdleHook([&](long count) {
    ++idleRuns;
    // Input therefore gives two runs: count 0 asks for another, count 1 stops. That is the 2
    // expected for a plain posted message.
    return count == 0;  // one more pass after the first, as command updates do
  });
  SetTimer(frame.Handle(), 5, 125);
  if (!c.timerOnly) PostMessageEx(frame.Handle(), c.msg, 0, 0, nullptr, c.flags);

  AdvanceAndPump(loop, clock, 20000);

  // 20000 ms / 125 ms = 160: a single large step of the clock still yields every missed period.
  EXPECT_EQ(frame.Count(WM_TIMER), 160);
  EXPECT_EQ(idleRuns, c.idleRuns) << c.what;
}

// Cases are named by index because test names may not contain the spaces found in `what`.
INSTANTIATE_TEST_SUITE_P(
    Inputs, IdleHook,
    ::testing::Values(SIdleCase{"timer ticks only", 0, 0, true, 0},
                      SIdleCase{"a posted message", WM_USER, 0, false, 2},
                      SIdleCase{"posted with NoIdle", WM_USER, PostFlags::NoIdle, false, 0},
                      SIdleCase{"an exempt number", WM_APP + 1, 0, false, 0},
                      SIdleCase{"socket notification", WM_SOCKET_NOTIFY, 0, false, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ModalRuns, PumpPendingRunsNoIdleWork) {
  CRecorder frame(loop);
  int idleRuns = 0;
  loop.SetIdleHook([&](long) {
    ++idleRuns;
    return false;
  });
  PostMessage(frame.Handle(), WM_USER, 0, 0);
  loop.PumpPending();
  EXPECT_EQ(idleRuns, 0);
  // The input served by PumpPending still counts, so this call runs the hook although nothing new
  // is queued.
  loop.RunOnce(0);
  EXPECT_EQ(idleRuns, 1);
}

TEST_F(ModalRuns, PumpUntilMovesTheManualClockOnlyAsFarAsNeeded) {
  CRecorder frame(loop);
  bool replied = false;
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_TIMER && frame.Count(WM_TIMER) == 5) replied = true;
    return 0;
  };
  SetTimer(frame.Handle(), 1, 1000);

  // The fifth tick of a 1000 ms timer sets the flag, so the clock stops at 5000, well short of the
  // 30000 allowed.
  EXPECT_TRUE(loop.PumpUntil([&] { return replied; }, 30000));
  EXPECT_EQ(clock.TickMs(), 5000);

  // Runs from 5000 to 7500: the ticks at 6000 and 7000 bring the count to 7, and the last 500 ms
  // pass without a deadline.
  EXPECT_FALSE(loop.PumpUntil([] { return false; }, 2500));
  EXPECT_EQ(clock.TickMs(), 7500);
  EXPECT_EQ(frame.Count(WM_TIMER), 7);
}

// A driver standing in for another event loop: it records what it is asked to wait for and
// ends the dialog the way a click on screen would.
class CScriptedDriver : public CLoopDriver {
 public:
  // Returns at once and reports no descriptor as ready, so anything that ends a run has to come
  // from onWait. The timeout is stored first, which lets onWait tell by the list's size which wait
  // it is in.
  void Wait(std::vector<pollfd>& fds, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    descriptors = fds.size();
    if (onWait) onWait();
  }
  std::vector<int> timeouts;
  std::size_t descriptors = 0;
  std::function<void()> onWait;
};

TEST_F(ModalRuns, AReplacedDriverWaitsForTheNextDeadlineAndCanEndAModalRun) {
  CScriptedDriver driver;
  loop.SetDriver(&driver);
  CRecorder frame(loop);
  EXPECT_EQ(loop.NextDeadlineMs(), -1);
  SetTimer(frame.Handle(), 5, 125);
  EXPECT_EQ(loop.NextDeadlineMs(), 125);
  PostMessage(frame.Handle(), WM_USER, 0, 0);
  EXPECT_EQ(loop.NextDeadlineMs(), 0);
  // Empties the queue, so that the modal run below starts with only the timer pending and has to
  // wait.
  loop.PumpPending();

  CModalRun dialog;
  driver.onWait = [&] {
    // The first wait changes nothing, so the loop must come back for a second one, and that one
    // posts the end.
    if (driver.timeouts.size() == 2) PostMessage(frame.Handle(), kEndDialog, 0, 0);
  };
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == kEndDialog) dialog.End(1);
    return 0;
  };
  EXPECT_TRUE(loop.RunModal(dialog));

  // Both waits ask for the full 125 ms because the manual clock did not move between them.
  EXPECT_EQ(driver.timeouts, (std::vector<int>{125, 125}));
  EXPECT_EQ(driver.descriptors, 1u);  // the loop's own wake-up
  // The loop only borrows the driver and, as a fixture member, outlives this local one.
  loop.SetDriver(nullptr);
}

// Whether the loop's wake-up descriptor is set, as a wait would see it.
bool WakeIsSet(const CMsgLoop& loop) {
  std::vector<pollfd> fds = loop.WatchedDescriptors();
  // Checks only the first descriptor, which is the loop's own here as no sockets are watched. A
  // zero timeout looks without waiting, and polling does not read the wake-up away.
  return !fds.empty() && ::poll(fds.data(), 1, 0) == 1;
}

TEST_F(ModalRuns, TheLoopsOwnPostsWakeOnlyAnotherEventLoopWaitingForIt) {
  CRecorder frame(loop);
  // Waiting by itself, the loop looks at its queue first: a wake-up would be a wasted write.
  PostMessage(frame.Handle(), WM_USER, 0, 0);
  EXPECT_FALSE(WakeIsSet(loop));
  loop.PumpPending();
  EXPECT_EQ(frame.Count(WM_USER), 1);
  // Another event loop waiting as its driver hears of the post through the descriptor, which
  // the round that serves the post reads.
  CScriptedDriver driver;
  loop.SetDriver(&driver);
  PostMessage(frame.Handle(), WM_USER, 0, 0);
  EXPECT_TRUE(WakeIsSet(loop));
  loop.PumpPending();
  EXPECT_EQ(frame.Count(WM_USER), 2);
  // If it stayed set, the outside loop would wake again for a post already served.
  EXPECT_FALSE(WakeIsSet(loop));
  loop.SetDriver(nullptr);
}

}  // namespace
