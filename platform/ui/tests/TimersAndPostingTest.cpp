/*
 * Pins down the order in which the message loop serves timers and posted messages, with time moved
 * by hand. The frame logs each tick and message as a short string, and the tests compare these
 * logs. A message may carry an int on the heap, which has one owner at a time: the handler deletes
 * it on delivery, or a release function does when the window is gone. The last test does this from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/tests/UiTest.h"

namespace {

// In the range from WM_APP upwards, which is left to applications, so it cannot clash with a
// system message.
constexpr UINT kReceived = WM_APP + 1;

// A main frame's clockwork: what fired, in order, as "t<id>" and "m<value>".
class CClockworkFrame : public CFrameWnd {
 public:
  std::vector<std::string> m_events;
  bool m_postOnFastTick = false;

 protected:
  // The tick is logged before anything is posted, so its message can only come after it.
  void OnTimer(UINT_PTR id) {
    m_events.push_back("t" + std::to_string(id));
    if (id == 5 && m_postOnFastTick) PostMessage(kReceived, 0, 0);
  }
  LRESULT OnReceived(WPARAM, LPARAM lParam) {
    // A message without a payload is logged as "m-1"; deleting null does nothing.
    auto* payload = reinterpret_cast<int*>(lParam);
    m_events.push_back("m" + std::to_string(payload ? *payload : -1));
    delete payload;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClockworkFrame, CFrameWnd)
ON_WM_TIMER()
ON_MESSAGE(kReceived, OnReceived)
END_MESSAGE_MAP()

std::atomic<int> g_released{0};
// Takes the place of OnReceived for a message that cannot be delivered. The counter is atomic
// because this may run on a posting thread as well as on the one that destroys the window.
void ReleasePayload(UINT, WPARAM, LPARAM lParam) {
  delete reinterpret_cast<int*>(lParam);
  ++g_released;
}

class TimersAndPosting : public UiTest {
 protected:
  // Gives null when the window cannot be created, so each test checks the result before using it.
  CClockworkFrame* NewFrame() {
    auto* frame = new CClockworkFrame;
    if (!frame->Create(nullptr, "Main")) return nullptr;
    return frame;
  }
  int Count(const CClockworkFrame& f, const std::string& e) {
    return static_cast<int>(std::count(f.m_events.begin(), f.m_events.end(), e));
  }
};

}  // namespace

TEST_F(TimersAndPosting, MainFrameTimersFireEveryDeadlineInOrder) {
  CClockworkFrame* frame = NewFrame();
  ASSERT_NE(frame, nullptr);
  frame->SetTimer(5, 125);
  frame->SetTimer(6, 1000);
  frame->SetTimer(7, 5000);
  frame->SetTimer(8, 20000);
  // Deadlines that fall on the end of the period count: 20000 / 125 = 160, then 20, 4 and 1.
  Advance(20000);
  EXPECT_EQ(Count(*frame, "t5"), 160) << "no ticks merged";
  EXPECT_EQ(Count(*frame, "t6"), 20);
  EXPECT_EQ(Count(*frame, "t7"), 4);
  EXPECT_EQ(Count(*frame, "t8"), 1);
  // At 20 s all four are due: they fire in the order they were set.
  const std::vector<std::string> tail(frame->m_events.end() - 4, frame->m_events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"t5", "t6", "t7", "t8"}));
  // The first second: eight fast ticks, then the one-second tick.
  const std::vector<std::string> head(frame->m_events.begin(), frame->m_events.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"t5", "t5", "t5", "t5", "t5", "t5", "t5", "t5", "t6"}));
}

// A resting tick follows what happens (a message sent to a window, another timer) with one tick
// at its next deadline, and rests while nothing happens; painting what happened is not
// something happening.
TEST_F(TimersAndPosting, ARestingTickFollowsMessagesAndTimersButNotPaints) {
  CClockworkFrame* frame = NewFrame();
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_SHOW);
  // Gets the first paint out of the way before the resting timer is set.
  m_screen->Paint();
  ASSERT_EQ(CMsgLoop::SetRestingTimer(frame->GetSafeHwnd(), 5, 125), 5u);
  // Eight deadlines pass in this second, but only the first gives a tick, as nothing else happens.
  Advance(1000);
  EXPECT_EQ(Count(*frame, "t5"), 1) << "one tick, then it rests";
  frame->Invalidate();
  EXPECT_GE(m_screen->Paint(), 1);
  Advance(1000);
  EXPECT_EQ(Count(*frame, "t5"), 1) << "a paint";
  frame->SendMessage(kReceived, 0, 0);
  Advance(1000);
  EXPECT_EQ(Count(*frame, "t5"), 2) << "a message";
  frame->m_events.clear();
  frame->SetTimer(6, 1000);
  // Timer 6 fires at 1, 2 and 3 s and wakes the resting tick each time. The tick that answers the
  // last one is due only after the 3 s are over, so the list ends with "t6".
  Advance(3000);
  EXPECT_EQ(frame->m_events, (std::vector<std::string>{"t6", "t5", "t6", "t5", "t6"}));
}

TEST_F(TimersAndPosting, WhatATimerPostsIsServedBeforeTheNextTimer) {
  CClockworkFrame* frame = NewFrame();
  ASSERT_NE(frame, nullptr);
  frame->m_postOnFastTick = true;
  frame->SetTimer(5, 125);
  frame->SetTimer(6, 250);
  // At 250 ms both timers are due. Timer 5 was set first and fires first, and the message it posts
  // is served before timer 6 gets its turn.
  Advance(250);
  EXPECT_EQ(frame->m_events, (std::vector<std::string>{"t5", "m-1", "t5", "m-1", "t6"}));
}

TEST_F(TimersAndPosting, TimersRestartOnSetAndDieWithTheirWindow) {
  CClockworkFrame* frame = NewFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->KillTimer(3)) << "killing a timer that was never set is harmless";
  frame->SetTimer(11, 500);
  Advance(400);
  frame->SetTimer(11, 500);  // restarts the period
  // 800 ms after the first set but only 400 after the second, so nothing has fired; the tick comes
  // at 900.
  Advance(400);
  EXPECT_EQ(Count(*frame, "t11"), 0);
  Advance(100);
  EXPECT_EQ(Count(*frame, "t11"), 1);

  HWND old = frame->GetSafeHwnd();
  frame->DestroyWindow();
  EXPECT_FALSE(IsWindow(old));
  CClockworkFrame* next = NewFrame();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->GetSafeHwnd(), old) << "a handle is never handed out again";
  // Long enough for four periods of the old 500 ms timer, had it survived.
  Advance(2000);
  EXPECT_TRUE(next->m_events.empty()) << "the old window's timer did not pass to the new one";
}

TEST_F(TimersAndPosting, WorkersPostSafelyAndPayloadsOfDeadWindowsAreReleased) {
  CClockworkFrame* frame = NewFrame();
  CClockworkFrame* doomed = NewFrame();
  ASSERT_TRUE(frame && doomed);
  const HWND target = frame->GetSafeHwnd();
  const HWND gone = doomed->GetSafeHwnd();
  // The counter is shared by the whole process, so it starts from zero here.
  g_released = 0;
  constexpr int kPerWorker = 500;
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    // Captures by value, since w changes while the threads are running.
    workers.emplace_back([=] {
      for (int i = 0; i < kPerWorker; ++i) {
        // The value holds both worker and position: worker 2's message 7 is 2007. This works
        // because kPerWorker stays below 1000.
        PostMessageEx(target, kReceived, 0, reinterpret_cast<LPARAM>(new int(w * 1000 + i)),
                      ReleasePayload);
        PostMessageEx(gone, kReceived, 0, reinterpret_cast<LPARAM>(new int(-1)), ReleasePayload);
      }
    });
  }
  // Destroyed while the workers are still posting, so some messages may already be queued and
  // others arrive later. Both kinds must be released.
  doomed->DestroyWindow();
  // Joining before the pump means that no further messages can appear while the results are
  // counted.
  for (auto& t : workers) t.join();
  m_loop->PumpUntil([&] { return static_cast<int>(frame->m_events.size()) == 3 * kPerWorker; },
                    1000);
  ASSERT_EQ(static_cast<int>(frame->m_events.size()), 3 * kPerWorker);
  EXPECT_EQ(g_released.load(), 3 * kPerWorker)
      << "every message for the destroyed window freed its payload";
  // Each worker's messages arrive in the order it posted them.
  for (int w = 0; w < 3; ++w) {
    int last = -1;
    for (const auto& e : frame->m_events) {
      // Drops the leading "m"; dividing by 1000 then gives the worker, so the three streams may
      // interleave freely.
      int value = std::stoi(e.substr(1));
      if (value / 1000 != w) continue;
      EXPECT_GT(value, last);
      last = value;
    }
  }
}
