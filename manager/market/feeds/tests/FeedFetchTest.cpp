// Fetches against the loopback feed server, on a GUI loop that keeps running meanwhile.

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "manager/market/feeds/FeedFetch.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"
#include "tools/FeedServer.h"

namespace {

// Counts the ticks of a loop timer, to show the loop turns while a fetch waits.
class CTickCounter : public CMsgTarget {
 public:
  // The handle must exist before the timer can be set on it. Timer 1 then fires about every 20 ms
  // for as long as the loop is pumped.
  explicit CTickCounter(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {
    CMsgLoop::SetTimer(m_hwnd, 1, 20);
  }
  // The handle is given back before the object dies, since the loop would otherwise still hold a
  // pointer to a destroyed target.
  ~CTickCounter() override { CMsgLoop::Unregister(m_hwnd); }
  LRESULT OnLoopMessage(UINT msg, WPARAM, LPARAM) override {
    if (msg == WM_TIMER) ++ticks;
    return 0;
  }
  int ticks = 0;

 private:
  HWND m_hwnd;
};

// Each test gets a fresh loop and a started server. A server that does not start fails in SetUp,
// and the test body is then not run.
class FeedFetch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.Start()); }

  // The fetchers and counters are locals of the test bodies, so they are gone before the fixture's
  // members. The loop they were given by reference outlives them, and it outlives the server too,
  // being declared first.
  CMsgLoop m_loop;
  CFeedServer m_server;
};

TEST_F(FeedFetch, AnAnswerArrivesLaterOnTheLoop) {
  const std::string feed = CFeedServer::DemoRss("Markets", 3, "m");
  m_server.Serve("/feed.xml", feed);
  CFeedFetcher fetcher(m_loop);
  std::vector<std::string> bodies;
  // The answer is registered under the bare path, and the query is added only here. The test thus
  // shows that the server finds "/feed.xml" despite the query, and that the fetcher sends the
  // query on unchanged.
  const CString url = m_server.Url("/feed.xml?notused=7").c_str();
  ASSERT_NE(fetcher.Fetch(url, [&](const CString& from, SFeedResponse& response) {
    EXPECT_EQ(from, url);
    EXPECT_TRUE(response.ok) << response.error.GetString();
    bodies.push_back(response.body);
  }), 0);
  EXPECT_TRUE(bodies.empty()) << "nothing is waited for in the call";
  // The bound of 10000 makes a lost answer fail the test here instead of hanging it, and guards
  // the reads of bodies[0] below.
  ASSERT_TRUE(m_loop.PumpUntil([&] { return !bodies.empty(); }, 10000));
  EXPECT_EQ(bodies[0], feed);
  EXPECT_EQ(m_server.Requests().back(), "/feed.xml?notused=7");
  EXPECT_EQ(fetcher.PendingCount(), 0u);
}

TEST_F(FeedFetch, RedirectsAreFollowedOnlyToWebAddresses) {
  m_server.Serve("/real.xml", "<rss/>");
  CFeedServer::SAnswer toReal;
  toReal.status = 302;
  toReal.location = m_server.Url("/real.xml");
  m_server.Answer("/moved.xml", toReal);
  // The copy keeps status 302, so the two answers differ only in their target.
  CFeedServer::SAnswer toFile = toReal;
  toFile.location = "file:///etc/passwd";
  m_server.Answer("/file.xml", toFile);

  CFeedFetcher fetcher(m_loop);
  const SFeedResponse moved = fetcher.FetchAndWait(m_server.Url("/moved.xml").c_str());
  EXPECT_TRUE(moved.ok);
  EXPECT_EQ(moved.body, "<rss/>");
  const SFeedResponse file = fetcher.FetchAndWait(m_server.Url("/file.xml").c_str());
  EXPECT_FALSE(file.ok);
  EXPECT_TRUE(file.body.empty());
  // The same address is refused when it is asked for directly, not only as the target of a
  // redirect.
  EXPECT_FALSE(fetcher.FetchAndWait("file:///etc/passwd").ok);
}

TEST_F(FeedFetch, ABodyAboveTheLimitIsAFailure) {
  m_server.Serve("/big.xml", std::string(5000, 'x'));
  SFeedFetchLimits limits;
  limits.maxBodyBytes = 4096;
  CFeedFetcher fetcher(m_loop, limits);
  const SFeedResponse response = fetcher.FetchAndWait(m_server.Url("/big.xml").c_str());
  EXPECT_FALSE(response.ok);
  EXPECT_TRUE(response.body.empty());
  // The limit is inclusive: 5000 bytes pass a limit of 5000, while the same body failed at 4096. A
  // second fetcher is built because the new limit is handed over in its constructor.
  limits.maxBodyBytes = 5000;
  CFeedFetcher enough(m_loop, limits);
  EXPECT_TRUE(enough.FetchAndWait(m_server.Url("/big.xml").c_str()).ok);
}

TEST_F(FeedFetch, ASlowServerRunsIntoTheTimeoutWhileTheLoopKeepsTurning) {
  CFeedServer::SAnswer slow;
  slow.body = "<rss/>";
  slow.delayMs = 5000;
  m_server.Answer("/slow.xml", slow);
  SFeedFetchLimits limits;
  // The timeout of 400 ms lies far below the server's delay of 5000 ms, so the request has to end
  // by the timeout.
  limits.requestTimeoutMs = 400;
  CFeedFetcher fetcher(m_loop, limits);
  // The counter has to be in place before the wait. In 400 ms a 20 ms timer can fire about 20
  // times, so asking for 5 leaves room for a busy machine.
  CTickCounter counter(m_loop);
  const SFeedResponse response = fetcher.FetchAndWait(m_server.Url("/slow.xml").c_str());
  EXPECT_FALSE(response.ok);
  EXPECT_FALSE(response.error.IsEmpty());
  EXPECT_GE(counter.ticks, 5) << "the loop's timers ran during the wait";
}

TEST_F(FeedFetch, AnUnreachableAddressFailsAndAGoneFetcherCallsNothing) {
  // The address is taken while the server runs and used after it has stopped, so it names a port
  // nobody listens on.
  const std::string closed = m_server.Url("/x.xml");
  m_server.Stop();
  CFeedFetcher fetcher(m_loop);
  EXPECT_FALSE(fetcher.FetchAndWait(closed.c_str()).ok);

  ASSERT_TRUE(m_server.Start());
  m_server.Serve("/x.xml", "<rss/>");
  bool called = false;
  {
    // The inner scope destroys the fetcher while its request is still under way. The flag lives
    // outside the scope, so a late callback would have a valid place to show itself.
    CFeedFetcher gone(m_loop);
    ASSERT_NE(gone.Fetch(m_server.Url("/x.xml").c_str(),
                         [&](const CString&, SFeedResponse&) { called = true; }),
              0);
  }
  // The loop is pumped for a while after the fetcher's end, because a callback could only arrive
  // through it; checking at once would prove nothing.
  m_loop.PumpWait(300);
  EXPECT_FALSE(called);
}

}  // namespace

namespace {

// `size` zero bytes compressed in gzip's form: a few kilobytes that unpack to megabytes.
std::string GzipOfZeros(std::size_t size) {
  // Adding 16 to the window size of 15 bits makes zlib write a gzip header and trailer instead of
  // its own.
  z_stream deflater{};
  EXPECT_EQ(deflateInit2(&deflater, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY),
            Z_OK);
  std::string zeros(size, '\0');
  // deflateBound gives the largest size the result can have, so a single deflate call with
  // Z_FINISH must reach the end of the stream. The unused tail is cut off afterwards by total_out.
  std::string out(deflateBound(&deflater, zeros.size()), '\0');
  deflater.next_in = reinterpret_cast<Bytef*>(zeros.data());
  deflater.avail_in = static_cast<uInt>(zeros.size());
  deflater.next_out = reinterpret_cast<Bytef*>(out.data());
  deflater.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
  out.resize(deflater.total_out);
  deflateEnd(&deflater);
  return out;
}

// Each way a fetch fails says why, in words the log and the window show.
TEST_F(FeedFetch, EachFailureSaysWhy) {
  // This answer redirects to itself, so only the limit on the number of redirects ends the fetch.
  CFeedServer::SAnswer loop;
  loop.status = 302;
  loop.location = m_server.Url("/loop.xml");
  m_server.Answer("/loop.xml", loop);
  m_server.Serve("/big.xml", std::string(5000, 'x'));
  CFeedServer::SAnswer bomb;
  bomb.contentEncoding = "gzip";
  // 64 << 20 is 67108864 bytes of zeros, far above the limit of 4096 set below.
  bomb.body = GzipOfZeros(std::size_t{64} << 20);
  m_server.Answer("/bomb.xml", bomb);
  CFeedServer::SAnswer trickle;
  trickle.body = CFeedServer::DemoRss("Slow", 3, "s");
  // The server sends this body bit by bit. The limit of 1000 ms covers the complete answer, so a
  // steady trickle does not extend it.
  trickle.trickleMs = 50;
  m_server.Answer("/trickle.xml", trickle);

  SFeedFetchLimits limits;
  limits.maxBodyBytes = 4096;
  limits.requestTimeoutMs = 1000;
  CFeedFetcher fetcher(m_loop, limits);
  // The texts carry the limits set above: 4096 bytes as given, and 1000 ms written as 1 s. They
  // are compared whole, so a change of wording in the fetcher has to be made here too.
  const struct {
    std::string url;
    const char* why;
  } cases[] = {
      {m_server.Url("/big.xml"), "the answer is larger than 4096 bytes"},
      {m_server.Url("/bomb.xml"), "the answer is larger than 4096 bytes"},
      {m_server.Url("/loop.xml"), "it redirects more than 5 times"},
      {m_server.Url("/trickle.xml"), "no complete answer within 1 s"},
      {"file:///etc/passwd", "only http and https addresses are fetched"},
      {"gopher://127.0.0.1/", "only http and https addresses are fetched"},
      {"dict://127.0.0.1/", "only http and https addresses are fetched"},
      {"ftp://127.0.0.1/feed.xml", "only http and https addresses are fetched"},
  };
  for (const auto& c : cases) {
    const SFeedResponse response = fetcher.FetchAndWait(c.url.c_str());
    EXPECT_FALSE(response.ok) << c.url;
    EXPECT_EQ(response.error, c.why) << c.url;
    EXPECT_TRUE(response.body.empty()) << c.url;
  }
}

}  // namespace
