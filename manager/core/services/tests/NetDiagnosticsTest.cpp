/*
 * Exercises address conversion and route tracing, mostly against a scripted network instead of a
 * real one. StartTraceRoute traces the host's server links in the background, the host is told
 * when a run is done, and SendTraceRouteResults then sends each connected server its trace. Tests
 * that need a finished run call WaitForTraceRun before they read the table or the prober's
 * records. The last test sends a real probe to the loopback address.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "manager/core/services/NetDiagnostics.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/marketdata/ConnectionMsgs.h"

namespace {

// A network of its own: each destination answers at a given hop (0: never); the routers on the
// way answer as 192.168.0.<hop>.
class ScriptedNetwork : public CRouteProber {
 public:
  bool Open() override { return open; }
  SProbeAnswer Probe(std::uint32_t address, int ttl, int, const std::atomic<bool>& stop) override {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      probed.insert(CNetDiagnostics::FormatIpAddress(address));
      ttls.push_back(ttl);
      ++m_inside;
      // Keeps the highest number of probes that were inside at once, from which a test can tell
      // whether two runs overlapped.
      maxInside = std::max(maxInside, m_inside);
      m_blocked = held;
      // Wakes WaitUntilBlocked. The wait that follows is cut into 10 ms steps because setting stop
      // doesn't notify this condition variable.
      m_changed.notify_all();
      while (held && !stop) m_changed.wait_for(lock, std::chrono::milliseconds(10));
      m_blocked = false;
      --m_inside;
    }
    SProbeAnswer answer;
    const int hop = hops.count(address) ? hops.at(address) : 0;
    if (hop != 0 && ttl >= hop) {
      answer.Answered = true;
      answer.FromDestination = true;
      answer.From = CNetDiagnostics::FormatIpAddress(address);
    } else if (ttl <= 3) {
      answer.Answered = true;
      answer.From = "192.168.0." + CString(FormatC("%d", ttl));
    }
    answer.RoundTripMs = ttl;
    return answer;
  }
  // Holds every probe until Release.
  void Hold() { held = true; }
  // Clears the flag under the mutex, so a probe can't miss the wake-up between checking the flag
  // and starting to wait.
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    held = false;
    m_changed.notify_all();
  }
  // Call Hold before the run starts: a probe that isn't held never sets m_blocked, and this would
  // wait forever.
  void WaitUntilBlocked() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_blocked; });
  }

  bool open = true;
  std::map<std::uint32_t, int> hops;
  std::set<CString> probed;
  std::vector<int> ttls;
  int maxInside = 0;
  std::atomic<bool> held{false};

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_inside = 0;
  bool m_blocked = false;
};

class DiagnosticsHost : public TestServiceHost {
 public:
  // Builds the links anew from the current list on each call, so a test can change who is
  // connected between a trace and the sending of its results.
  std::vector<SServerLink> GetServerLinks() const override {
    std::vector<SServerLink> result;
    for (const auto& [name, address] : links) {
      SServerLink link;
      link.Address = address;
      // The lambda keeps its own copy of the name, since a test may replace the list while a link
      // is still in use. The cast throws if a message of another class is sent.
      link.Send = [this, name = name](CBaseMsg& msg) {
        auto& general = dynamic_cast<CGeneralMsg&>(msg);
        sent.push_back(name + ":" + CString(FormatC("%d", general.Action)) + ":" + general.Value);
        return true;
      };
      result.push_back(link);
    }
    return result;
  }
  void PostTraceRouteDone() override { ++posts; }
  void WriteLog(const CString& text) override { log.push_back(text); }

  std::vector<std::pair<CString, CString>> links;  // connection name, announced address
  // Mutable because the links that write to it are made in a const method.
  mutable std::vector<CString> sent;
  std::atomic<int> posts{0};
  std::vector<CString> log;
};

class NetDiagnostics : public testing::Test {
 protected:
  NetDiagnostics() {
    // The prober passes to the diagnostics object, and the raw pointer remains for scripting and
    // inspecting it. It must not be used after that object is gone.
    auto owned = std::make_unique<ScriptedNetwork>();
    network = owned.get();
    diagnostics.SetServiceHost(&host);
    diagnostics.SetRouteProber(std::move(owned));
  }
  CString Trace(const char* address) { return diagnostics.GetTraceTable()[address]; }

  DiagnosticsHost host;
  CNetDiagnostics diagnostics;
  ScriptedNetwork* network = nullptr;
};

TEST_F(NetDiagnostics, AddressesAsTextAndNumber) {
  EXPECT_EQ(CNetDiagnostics::ParseIpAddress("10.1.2.3"), 0x0A010203u);
  EXPECT_EQ(CNetDiagnostics::FormatIpAddress(0x0A010203u), "10.1.2.3");
  EXPECT_EQ(CNetDiagnostics::ParseIpAddress("10.1"), 0x0A010000u);
  EXPECT_EQ(CNetDiagnostics::ParseIpAddress("localhost"), 0x7F000001u);
  EXPECT_EQ(CNetDiagnostics::ParseIpAddress("0.0.0.0"), 0u);
  EXPECT_EQ(CNetDiagnostics::ParseIpAddress(""), 0u);
  EXPECT_EQ(CNetDiagnostics::FormatIpAddress(0xFFFFFFFFu), "255.255.255.255");
}

TEST_F(NetDiagnostics, ATraceEndsWhereTheDestinationAnswers) {
  network->hops[0x0A000005] = 5;
  host.links = {{"main", "10.0.0.5"}, {"quote", "10.0.0.9"}};
  diagnostics.StartTraceRoute();
  diagnostics.WaitForTraceRun();
  EXPECT_EQ(Trace("10.0.0.5"),
            ",1,192.168.0.1,1,2,192.168.0.2,2,3,192.168.0.3,3,4,0.0.0.0,-1,5,10.0.0.5,5");
  const CString never = Trace("10.0.0.9");
  // A destination that never answers is tried up to hop 30, and three commas per hop make 90.
  EXPECT_EQ(std::count(never.Str().begin(), never.Str().end(), ','), 3 * 30);
  EXPECT_EQ(never.Right(14), ",30,0.0.0.0,-1");
  EXPECT_EQ(network->ttls.front(), 1);
  EXPECT_EQ(host.posts.load(), 1);

  diagnostics.SendTraceRouteResults();
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0], "main:90017:" + Trace("10.0.0.5"));
  EXPECT_EQ(host.sent[1].Left(17), "quote:90017:,1,19");
}

// A run without links still reports its end once, so whoever waits for that report isn't left
// hanging.
TEST_F(NetDiagnostics, WithoutServersNothingIsProbedOrSent) {
  diagnostics.StartTraceRoute();
  diagnostics.WaitForTraceRun();
  EXPECT_TRUE(network->probed.empty());
  EXPECT_EQ(host.posts.load(), 1);
  diagnostics.SendTraceRouteResults();
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(NetDiagnostics, ResultsGoOnlyToServersStillConnected) {
  network->hops[0x0A000001] = 1;
  network->hops[0x0A000002] = 1;
  // The link without an address must not be probed. By the time of sending only quote is
  // connected, so the finished trace of main is dropped.
  host.links = {{"main", "10.0.0.1"}, {"quote", "10.0.0.2"}, {"silent", ""}};
  diagnostics.StartTraceRoute();
  diagnostics.WaitForTraceRun();
  EXPECT_EQ(network->probed, (std::set<CString>{"10.0.0.1", "10.0.0.2"}));
  host.links = {{"quote", "10.0.0.2"}};
  diagnostics.SendTraceRouteResults();
  EXPECT_EQ(host.sent, std::vector<CString>{"quote:90017:,1,10.0.0.2,1"});
}

TEST_F(NetDiagnostics, TheGuiThreadNeverWaitsForATraceAndRunsDoNotPileUp) {
  network->hops[0x0A000001] = 1;
  network->hops[0x0A000002] = 1;
  network->Hold();
  host.links = {{"main", "10.0.0.1"}};
  diagnostics.StartTraceRoute();
  network->WaitUntilBlocked();
  // While the tracer waits on the network the table, the sending and a new start all answer.
  EXPECT_EQ(diagnostics.GetTraceTable().size(), 1u);
  diagnostics.SendTraceRouteResults();
  // A start during a run is neither lost nor run in parallel. After the release both addresses
  // have been probed and two ends posted, with never more than one probe inside.
  host.links = {{"quote", "10.0.0.2"}};
  diagnostics.StartTraceRoute();
  EXPECT_TRUE(diagnostics.IsTraceRunning());
  network->Release();
  diagnostics.WaitForTraceRun();
  EXPECT_EQ(network->maxInside, 1);
  EXPECT_EQ(network->probed, (std::set<CString>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_EQ(host.posts.load(), 2);
  EXPECT_EQ(Trace("10.0.0.2"), ",1,10.0.0.2,1");
}

TEST_F(NetDiagnostics, ClosingStopsARunThatIsStillTracing) {
  auto diagnosticsInRun = std::make_unique<CNetDiagnostics>();
  auto owned = std::make_unique<ScriptedNetwork>();
  ScriptedNetwork& held = *owned;
  held.Hold();
  diagnosticsInRun->SetServiceHost(&host);
  diagnosticsInRun->SetRouteProber(std::move(owned));
  host.links = {{"main", "10.0.0.7"}};
  diagnosticsInRun->StartTraceRoute();
  held.WaitUntilBlocked();
  // Release is never called, so only the stop flag can free the blocked probe. The destructor has
  // to end the run without a post, and the prober is gone with it, so held must not be touched
  // afterwards.
  diagnosticsInRun.reset();
  EXPECT_EQ(host.posts.load(), 0);
}

TEST_F(NetDiagnostics, ARunStillTracingEndsBeforeTheSessionDropsItsHost) {
  CNetDiagnostics diagnosticsInRun;
  auto owned = std::make_unique<ScriptedNetwork>();
  ScriptedNetwork& held = *owned;
  held.Hold();
  diagnosticsInRun.SetServiceHost(&host);
  diagnosticsInRun.SetRouteProber(std::move(owned));
  host.links = {{"main", "10.0.0.7"}};
  diagnosticsInRun.StartTraceRoute();
  held.WaitUntilBlocked();
  // Taking the host away must end the run before the call returns, which is why the checks follow
  // without any waiting.
  diagnosticsInRun.SetServiceHost(nullptr);
  EXPECT_FALSE(diagnosticsInRun.IsTraceRunning());
  EXPECT_EQ(host.posts.load(), 0);
}

TEST_F(NetDiagnostics, WithoutIcmpTheRunReportsThatItCannotPing) {
  network->open = false;
  host.links = {{"main", "10.0.0.1"}};
  diagnostics.StartTraceRoute();
  diagnostics.WaitForTraceRun();
  diagnostics.SendTraceRouteResults();
  EXPECT_TRUE(network->probed.empty());
  EXPECT_TRUE(host.sent.empty());
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_NE(host.log[0].Find("Unable to ping"), -1);
}

// Needs the right to use ICMP and is skipped where Open fails. A ttl of 1 is enough because the
// loopback is the machine itself.
TEST(IcmpRouteProber, TheLoopbackAnswersTheFirstProbe) {
  CIcmpRouteProber prober;
  if (!prober.Open()) GTEST_SKIP() << "this machine grants no ICMP";
  std::atomic<bool> stop{false};
  const SProbeAnswer answer = prober.Probe(0x7F000001, 1, 2000, stop);
  EXPECT_TRUE(answer.Answered);
  EXPECT_TRUE(answer.FromDestination);
  EXPECT_EQ(answer.From, "127.0.0.1");
}

}  // namespace
