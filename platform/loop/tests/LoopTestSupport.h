/*
 * Records the messages a handle receives, each with the clock's tick, and lets a test answer them
 * through a replaceable handler.
 */
#pragma once
// A message target that records what reaches it, and a fixture with a manual clock installed.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"

struct SGot {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  std::int64_t tick;
  friend bool operator==(const SGot&, const SGot&) = default;
};

class CRecorder : public CMsgTarget {
 public:
  explicit CRecorder(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {}
  ~CRecorder() override { CMsgLoop::Unregister(m_hwnd); }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the handler runs, so a handler's own Count includes the message it is
    // handling, and a throw loses no record.
    got.push_back({msg, wParam, lParam, GetClock().TickMs()});
    return onMessage ? onMessage(msg, wParam, lParam) : 0;
  }

  HWND Handle() const { return m_hwnd; }
  int Count(UINT msg) const {
    int n = 0;
    for (const SGot& g : got) n += g.msg == msg;
    return n;
  }

  std::vector<SGot> got;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

 private:
  HWND m_hwnd;
};

class ManualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&clock); }
  // Runs before the fixture's members are destroyed, so the clock is withdrawn while it still
  // exists.
  void TearDown() override { SetClock(nullptr); }

  ManualClock clock;
  CMsgLoop loop;
};
