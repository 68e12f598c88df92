#pragma once
// A headless screen for window tests: a manual clock, the GUI loop, a small language pack and a
// scripted dialog service. Every window left open is destroyed at the end.

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Time.h"
#include "platform/loop/ManualClockPump.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/ScriptedDialogService.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Moves the clock on, firing every timer at its deadline and serving what handlers post.
  void Advance(std::int64_t ms) { ASSERT_TRUE(AdvanceAndPump(*m_loop, m_clock, ms)); }
  void Pump() { m_loop->PumpPending(); }

  ManualClock m_clock;
  std::unique_ptr<CMsgLoop> m_loop;
  ScriptedDialogService m_dialogs;
};
