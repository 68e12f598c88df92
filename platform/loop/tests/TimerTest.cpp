#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/loop/ManualClockPump.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/tests/LoopTestSupport.h"

namespace {

using TimerOrder = ManualClockTest;

// Every deadline of the station's main timers within `span`, in the order they must fire: by
// deadline, equal deadlines in the order the timers were set.
std::vector<std::pair<std::int64_t, UINT_PTR>> ExpectedTicks(
    const std::vector<std::pair<UINT_PTR, UINT>>& timers, std::int64_t start, std::int64_t span) {
  std::vector<std::tuple<std::int64_t, std::size_t, UINT_PTR>> all;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    for (std::int64_t t = timers[i].second; t <= span; t += timers[i].second) {
      all.emplace_back(start + t, i, timers[i].first);
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<std::pair<std::int64_t, UINT_PTR>> ticks;
  for (const auto& [due, order, id] : all) ticks.emplace_back(due, id);
  return ticks;
}

const std::vector<std::pair<UINT_PTR, UINT>> kMainTimers = {
    {5, 125}, {6, 1000}, {7, 5000}, {8, 20000}};

TEST_F(TimerOrder, TwentySecondsFireEveryTimerAtItsDeadlineInOrder) {
  CRecorder frame(loop);
  const std::int64_t start = clock.TickMs();
  for (const auto& [id, period] : kMainTimers) ASSERT_EQ(SetTimer(frame.Handle(), id, period), id);

  ASSERT_TRUE(AdvanceAndPump(loop, clock, 20000));

  std::vector<std::pair<std::int64_t, UINT_PTR>> fired;
  for (const SGot& g : frame.got) {
    ASSERT_EQ(g.msg, WM_TIMER);
    fired.emplace_back(g.tick, g.wParam);
  }
  EXPECT_EQ(fired, ExpectedTicks(kMainTimers, start, 20000));
  EXPECT_EQ(frame.Count(WM_TIMER), 160 + 20 + 4 + 1);
  EXPECT_EQ(clock.TickMs(), start + 20000);
}

TEST_F(TimerOrder, OneJumpOfTheClockStillFiresEveryMissedTickInOrder) {
  CRecorder frame(loop);
  for (const auto& [id, period] : kMainTimers) SetTimer(frame.Handle(), id, period);

  clock.AdvanceMs(20000);
  loop.PumpPending();

  std::vector<UINT_PTR> ids;
  for (const SGot& g : frame.got) ids.push_back(g.wParam);
  std::vector<UINT_PTR> expected;
  for (const auto& [due, id] : ExpectedTicks(kMainTimers, 0, 20000)) expected.push_back(id);
  EXPECT_EQ(ids, expected);
}

// A timer whose handler is slower than its period stays behind and fires every missed tick in
// one round; a socket that becomes readable meanwhile (a signal to end, say) is served between
// those ticks, not after the whole burst.
TEST_F(TimerOrder, ASocketReadyDuringABurstOfMissedTicksIsServedBetweenThem) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  std::vector<char> order;
  ASSERT_TRUE(loop.WatchSocket(pair[0], LoopIo::Read, [&](int fd, UINT) {
    char byte = 0;
    while (::read(fd, &byte, 1) == 1) {
    }
    order.push_back('S');
  }));
  CRecorder frame(loop);
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg != WM_TIMER) return 0;
    order.push_back('T');
    if (order.size() == 1) {
      EXPECT_EQ(::write(pair[1], "x", 1), 1);
    }
    return 0;
  };
  SetTimer(frame.Handle(), 5, 10);

  clock.AdvanceMs(100);
  loop.PumpPending();

  EXPECT_EQ(std::string(order.begin(), order.end()), "TSTTTTTTTTT");
  loop.Unwatch(pair[0]);
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST_F(TimerOrder, MessagesPostedByATimerAreServedBeforeTheNextTick) {
  constexpr UINT kDrain = WM_APP + 1;
  CRecorder frame(loop);
  frame.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_TIMER) PostMessage(frame.Handle(), kDrain, 0, 0);
    return 0;
  };
  SetTimer(frame.Handle(), 5, 125);

  clock.AdvanceMs(500);
  loop.PumpPending();

  std::vector<UINT> order;
  for (const SGot& g : frame.got) order.push_back(g.msg);
  EXPECT_EQ(order, (std::vector<UINT>{WM_TIMER, kDrain, WM_TIMER, kDrain, WM_TIMER, kDrain,
                                      WM_TIMER, kDrain}));
}

TEST_F(TimerOrder, SettingAnExistingIdRestartsItWithTheNewPeriod) {
  CRecorder frame(loop);
  SetTimer(frame.Handle(), 1, 1000);
  AdvanceAndPump(loop, clock, 600);
  EXPECT_EQ(SetTimer(frame.Handle(), 1, 300), 1u);

  AdvanceAndPump(loop, clock, 1400);  // to 2000

  std::vector<std::int64_t> ticks;
  for (const SGot& g : frame.got) ticks.push_back(g.tick);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{900, 1200, 1500, 1800}));
}

TEST_F(TimerOrder, KillTimerInsideItsOwnHandlerStopsIt) {
  CRecorder frame(loop);
  frame.onMessage = [&](UINT, WPARAM id, LPARAM) {
    if (frame.Count(WM_TIMER) == 3) {
      EXPECT_TRUE(KillTimer(frame.Handle(), id));
    }
    return 0;
  };
  SetTimer(frame.Handle(), 4, 1000);

  AdvanceAndPump(loop, clock, 10000);

  EXPECT_EQ(frame.Count(WM_TIMER), 3);
  EXPECT_FALSE(CMsgLoop::HasTimer(frame.Handle(), 4));
  EXPECT_FALSE(KillTimer(frame.Handle(), 4));  // an unknown id is harmless
}

TEST_F(TimerOrder, TimersEndWithTheirTarget) {
  auto frame = std::make_unique<CRecorder>(loop);
  const HWND h = frame->Handle();
  SetTimer(h, 1, 100);
  frame.reset();

  EXPECT_FALSE(CMsgLoop::HasTimer(h, 1));
  EXPECT_EQ(SetTimer(h, 1, 100), 0u);
  EXPECT_FALSE(loop.NextTimerDue().has_value());
  EXPECT_TRUE(AdvanceAndPump(loop, clock, 1000));
}

// A resting timer ticks once after something else happened on the loop (a message, another
// timer), at its next deadline, and rests while nothing happens: the ticks it rested through
// are not made up.
TEST_F(TimerOrder, ARestingTimerTicksOnlyAfterSomethingElseHappened) {
  CRecorder frame(loop);
  CRecorder other(loop);
  const std::int64_t start = clock.TickMs();
  ASSERT_EQ(CMsgLoop::SetRestingTimer(frame.Handle(), 5, 125), 5u);
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 1010));
  EXPECT_EQ(frame.Count(WM_TIMER), 1) << "its first tick, then it rests";

  ASSERT_TRUE(PostMessage(other.Handle(), WM_USER, 0, 0));
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 1000));
  // Another timer's ticks at 2310, 2610 and 2910.
  ASSERT_EQ(SetTimer(other.Handle(), 7, 300), 7u);
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 1000));

  std::vector<std::int64_t> ticks;
  for (const SGot& g : frame.got) ticks.push_back(g.tick - start);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{125, 1125, 2375, 2625, 3000}));
}

// Each resting timer waits for something other than the resting timers' ticks.
TEST_F(TimerOrder, TwoRestingTimersDoNotKeepEachOtherAwake) {
  CRecorder frame(loop);
  ASSERT_EQ(CMsgLoop::SetRestingTimer(frame.Handle(), 5, 125), 5u);
  ASSERT_EQ(CMsgLoop::SetRestingTimer(frame.Handle(), 6, 200), 6u);
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 2000));
  EXPECT_EQ(frame.Count(WM_TIMER), 2);
}

// A seconds timer ticks as the wall clock's seconds begin, from the first at least its period
// away, and follows the wall clock when it is set.
TEST_F(TimerOrder, ASecondsTimerTicksAsTheWallClocksSecondsBegin) {
  CRecorder frame(loop);
  CRecorder slower(loop);
  const std::int64_t start = clock.TickMs();  // the wall clock is at a second's start
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 250));
  ASSERT_EQ(CMsgLoop::SetSecondsTimer(frame.Handle(), 1, 1), 1u);
  ASSERT_EQ(CMsgLoop::SetSecondsTimer(slower.Handle(), 2, 2), 2u);
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 2050));  // to 2300
  // The wall clock is set back 300 ms: its seconds begin at 3300, 4300 ... from now on.
  clock.SetNow(clock.Now());
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 3050));  // to 5350

  auto ticks = [start](const CRecorder& r) {
    std::vector<std::int64_t> at;
    for (const SGot& g : r.got) at.push_back(g.tick - start);
    return at;
  };
  // The tick at 3000 was set before the wall clock moved; the next ones follow it.
  EXPECT_EQ(ticks(frame), (std::vector<std::int64_t>{2000, 3000, 4300, 5300}));
  EXPECT_EQ(ticks(slower), (std::vector<std::int64_t>{3000, 5300}));
}

// A seconds timer's tick has a resting timer tick right after it, in the same wake-up, instead
// of at its own next deadline: an idle loop wakes once a second.
TEST_F(TimerOrder, ARestingTimerFollowsASecondsTickAtOnce) {
  CRecorder frame(loop);
  CRecorder seconds(loop);
  const std::int64_t start = clock.TickMs();  // the wall clock is at a second's start
  ASSERT_EQ(CMsgLoop::SetRestingTimer(frame.Handle(), 5, 125), 5u);
  ASSERT_TRUE(AdvanceAndPump(loop, clock, 250));
  ASSERT_EQ(CMsgLoop::SetSecondsTimer(seconds.Handle(), 1, 1), 1u);
  for (int step = 0; step < 3000 / 5; ++step) ASSERT_TRUE(AdvanceAndPump(loop, clock, 5));

  std::vector<std::int64_t> ticks;
  for (const SGot& g : frame.got) ticks.push_back(g.tick - start);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{125, 2000, 3000}));
  ASSERT_EQ(seconds.Count(WM_TIMER), 2);
}

// The wait for a timer lasts until the deadlines close behind it, so they share a wake-up.
TEST_F(TimerOrder, TheWaitForATimerTakesInTheDeadlinesCloseBehindIt) {
  struct SCase {
    UINT second;
    int wait;
  };
  for (const SCase& c : {SCase{1001, 1001}, SCase{1002, 1002}, SCase{1003, 1000}}) {
    CRecorder frame(loop);
    SetTimer(frame.Handle(), 1, 1000);
    SetTimer(frame.Handle(), 2, c.second);
    EXPECT_EQ(loop.NextDeadlineMs(), c.wait) << "second deadline at " << c.second;
    EXPECT_EQ(loop.NextTimerDue(), clock.TickMs() + 1000);
  }
}

TEST_F(TimerOrder, AdvanceAndPumpRefusesAClockThatIsNotInstalled) {
  ManualClock other;
  EXPECT_FALSE(AdvanceAndPump(loop, other, 1000));
  EXPECT_EQ(other.TickMs(), 0);
}

}  // namespace
