#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "manager/core/services/HostLookups.h"

namespace {

// A name server the test answers for: each look-up waits until the test lets it go. Look-ups
// share its state, so one that ends after the test still has it.
class CHeldNameServer {
 public:
  CHostLookups::Resolver Resolver() {
    return [state = m_state](const std::string& name) {
      std::unique_lock lock(state->mutex);
      ++state->asked;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->released; });
      return name == "orders.example" ? 0x0A000005U : 0U;
    };
  }
  void Release() {
    std::lock_guard lock(m_state->mutex);
    m_state->released = true;
    m_state->changed.notify_all();
  }
  bool WaitAsked(int times) {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::seconds(10),
                                     [&] { return m_state->asked >= times; });
  }
  int Asked() {
    std::lock_guard lock(m_state->mutex);
    return m_state->asked;
  }

 private:
  struct SState {
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    bool released = false;
  };
  std::shared_ptr<SState> m_state = std::make_shared<SState>();
};

std::optional<std::uint32_t> AnswerOf(const CString& name) {
  // Polls without a window to tell: the answer is kept whoever asked.
  for (int i = 0; i < 1000; ++i) {
    if (auto found = CHostLookups::Instance().Find(name, nullptr, 0)) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

class HostLookups : public ::testing::Test {
 protected:
  void TearDown() override {
    server.Release();
    CHostLookups::Instance().UseResolver({});
  }
  CHeldNameServer server;
};

TEST_F(HostLookups, ANameIsLookedUpOnceOffTheAskingThreadAndItsAnswerKept) {
  CHostLookups::Instance().UseResolver(server.Resolver());
  // The ask returns at once while the name server holds the answer back.
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), std::nullopt);
  ASSERT_TRUE(server.WaitAsked(1));
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), std::nullopt);
  EXPECT_EQ(CHostLookups::Instance().Find("nowhere.example", nullptr, 0), std::nullopt);
  server.Release();
  EXPECT_EQ(AnswerOf("orders.example"), 0x0A000005U);
  EXPECT_EQ(AnswerOf("nowhere.example"), 0U) << "a name without an address is a failed look-up";
  // Kept: asking again asks no name server.
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), 0x0A000005U);
  EXPECT_EQ(server.Asked(), 2);
}

TEST_F(HostLookups, ALookUpPastItsTimeOutCountsAsFailedAndItsLateAnswerIsDropped) {
  CHostLookups::Instance().UseResolver(server.Resolver(), std::chrono::milliseconds(20));
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), std::nullopt);
  ASSERT_TRUE(server.WaitAsked(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), 0U);
  server.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(CHostLookups::Instance().Find("orders.example", nullptr, 0), 0U);
}

}  // namespace
