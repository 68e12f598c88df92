#pragma once
// A headless screen for window tests with the tests' own small language pack. Every window
// left open is destroyed at the end.

#include <gtest/gtest.h>

#include <memory>

#include "platform/loop/ManualClockPump.h"
#include "platform/ui/services/HeadlessScreen.h"

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  void SetUp() override {}
  // Destroys every window and puts clock, pack and dialog service back.
  void TearDown() override { m_screen.reset(); }
  // Moves the clock on, firing every timer at its deadline and serving what handlers post.
  void Advance(std::int64_t ms) { ASSERT_TRUE(AdvanceAndPump(*m_loop, m_clock, ms)); }
  void Pump() { m_loop->PumpPending(); }

  std::unique_ptr<HeadlessScreen> m_screen;
  ManualClock& m_clock;
  CMsgLoop* m_loop;
  ScriptedDialogService& m_dialogs;
};
