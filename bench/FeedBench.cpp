// The news windows' feed path: a feed of 500 items (about 1 MB) parsed and merged into a channel
// that holds 5,000 items already (target: under 20 ms a feed), and the reader's list refilled
// and sorted; a feed near the fetch's limit read while the loop keeps answering, and a feed
// that adds items every fetch held to a channel's bound.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchOnce.h"
#include "manager/market/feeds/FeedFetch.h"
#include "manager/market/feeds/FeedWorker.h"
#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/FeedServer.h"

namespace {

std::string LargeFeed(int items, int first) {
  std::string rss = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                    "<title>Markets</title><link>http://127.0.0.1/m.xml</link>"
                    "<description>Large</description>";
  const std::string text(1900, 'w');
  for (int i = first; i < first + items; ++i) {
    const std::string n = std::to_string(i);
    rss += "<item><title>Story " + n + " about the markets</title><description>&lt;p&gt;" + text +
           "&lt;/p&gt;</description><link>https://example.com/story/" + n +
           "</link><pubDate>Tue, 10 Jun 2003 04:" + std::to_string(10 + i % 50) +
           ":00 GMT</pubDate></item>";
  }
  return rss + "</channel></rss>";
}

void BM_FeedParsedAndMerged(benchmark::State& state) {
  SFeedReadContext context;
  context.now = 1767614400;
  const CString link = "http://127.0.0.1/m.xml";
  // Half of the fetched items are new to the channel.
  const std::string feed = LargeFeed(500, 4750);
  const auto held = ReadFeedDocument(LargeFeed(5000, 0), link, context);
  for (auto _ : state) {
    state.PauseTiming();
    CRssChannel cached("Markets", "", link, "", "");
    for (const auto& [key, item] : held->items) cached.PutItem(std::make_unique<CRssFeedItem>(*item));
    state.ResumeTiming();
    const auto fetched = ReadFeedDocument(feed, link, context);
    std::vector<std::unique_ptr<CRssFeedItem>> dropped;
    benchmark::DoNotOptimize(MergeFetchedChannel(cached, *fetched, dropped).size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_FeedParsedAndMerged)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

struct SFeedListScreen {
  HeadlessScreen screen{std::make_shared<ResourceCatalog>()};
};

// The reader's list refilled with 20,000 items of two channels and sorted by date, on the
// headless screen: the target is under 50 ms.
void BM_FeedListRefilledAndSorted(benchmark::State& state) {
  SFeedListScreen screen;
  CWnd parent;
  parent.CreateEx(0, nullptr, "News Feeds", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 900, 600),
                  nullptr, 0);
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 880, 400), &parent, 100);
  for (int column = 0; column < 5; ++column) list.InsertColumn(column, "Column", LVCFMT_LEFT, 120);
  CRssChannel markets("Markets", "", "http://m/", "", "");
  CRssChannel economy("Economy", "", "http://e/", "", "");
  const int count = OrvBenchOnce() ? 200 : 20000;
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<CRssFeedItem>();
    item->link = CString("https://example.com/") + std::to_string(i).c_str();
    item->published = 1767614400 + (i * 7919) % count;
    (i % 2 ? markets : economy).PutItem(std::move(item));
  }
  for (auto _ : state) {
    list.DeleteAllItems();
    for (const CRssChannel* channel : {&markets, &economy}) {
      for (const auto& [link, item] : channel->items) CFeedListView::AppendRow(list, item.get());
    }
    SFeedSortOrder order{CRssFeedListView::kDateColumn, false};
    list.SortItems(CompareFeedRows, reinterpret_cast<DWORD_PTR>(&order));
    benchmark::DoNotOptimize(list.GetItemData(0));
  }
}
BENCHMARK(BM_FeedListRefilledAndSorted)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A refresh of 50 channels fetched at once from the loopback feed server: each completion is
// parsed and merged on the loop's thread; "longest_completion_ms" is the longest the loop was
// held by one of them (target: under 2 ms; on a busy machine the longest includes the times the
// thread was not scheduled), "mean_completion_ms" the mean.
void BM_FiftyChannelsRefreshed(benchmark::State& state) {
  CFeedServer server;
  if (!server.Start()) {
    state.SkipWithError("no feed server");
    return;
  }
  constexpr int kChannels = 50;
  for (int i = 0; i < kChannels; ++i) {
    server.Serve("/f" + std::to_string(i) + ".xml", CFeedServer::DemoRss("Feed", 40, "f" + std::to_string(i)));
  }
  CMsgLoop loop;
  CFeedFetcher fetcher(loop);
  SFeedReadContext context;
  context.now = 1767614400;
  // The parser's one-time set-up is not a completion's.
  ReadFeedDocument(CFeedServer::DemoRss("Feed", 1, "warm"), "http://127.0.0.1/", context);
  double longest = 0;
  double total = 0;
  int completions = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<CRssChannel>> channels;
    int done = 0;
    for (int i = 0; i < kChannels; ++i) {
      const CString url = server.Url("/f" + std::to_string(i) + ".xml").c_str();
      channels.push_back(std::make_unique<CRssChannel>("Feed", "", url, "", ""));
      CRssChannel* cached = channels.back().get();
      fetcher.Fetch(url, [&, cached](const CString& from, SFeedResponse& response) {
        const auto start = std::chrono::steady_clock::now();
        if (auto fetched = ReadFeedDocument(response.body, from, context)) {
          std::vector<std::unique_ptr<CRssFeedItem>> dropped;
          MergeFetchedChannel(*cached, *fetched, dropped);
        }
        const std::chrono::duration<double, std::milli> held = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, held.count());
        total += held.count();
        ++completions;
        ++done;
      });
    }
    loop.PumpUntil([&] { return done == kChannels; }, 30000);
  }
  state.counters["longest_completion_ms"] = longest;
  state.counters["mean_completion_ms"] = completions > 0 ? total / completions : 0;
  server.Stop();
}
BENCHMARK(BM_FiftyChannelsRefreshed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Counts the loop's 10 ms ticks and keeps the longest time between two: how long the GUI
// thread could not answer.
class CStallMeter : public CMsgTarget {
 public:
  explicit CStallMeter(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {
    CMsgLoop::SetTimer(m_hwnd, 1, 10);
  }
  ~CStallMeter() override { CMsgLoop::Unregister(m_hwnd); }
  LRESULT OnLoopMessage(UINT msg, WPARAM, LPARAM) override {
    if (msg != WM_TIMER) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (m_last)
      longestMs =
          std::max(longestMs, std::chrono::duration<double, std::milli>(now - *m_last).count());
    m_last = now;
    return 0;
  }
  double longestMs = 0;

 private:
  HWND m_hwnd;
  std::optional<std::chrono::steady_clock::time_point> m_last;
};

// A feed of 60,000 items (about 7.5 MB, near the fetch's limit) fetched from the loopback server
// and merged into its channel while a 10 ms timer ticks on the same loop. Argument 0 reads the feed
// on the loop's thread, 1 on the feed worker as the windows do. "longest_stall_ms" is the longest
// the loop did not answer (target with the worker: under 100 ms); "items_held" what the channel
// keeps.
void BM_LargeFeedWhileTheLoopAnswers(benchmark::State& state) {
  const bool worker = state.range(0) == 1;
  CFeedServer server;
  if (!server.Start()) {
    state.SkipWithError("no feed server");
    return;
  }
  const int items = OrvBenchOnce() ? 1000 : 60000;
  std::string feed = "<rss version=\"2.0\"><channel><title>Large</title><link>http://l/</link>";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    feed += "<item><title>Story " + n + "</title><link>https://example.com/large/" + n +
            "</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>";
  }
  feed += "</channel></rss>";
  server.Serve("/large.xml", feed);
  CMsgLoop loop;
  CFeedFetcher fetcher(loop);
  CFeedWorker reader(loop);
  SFeedReadContext context;
  context.now = 1767614400;
  double longest = 0;
  std::size_t held = 0;
  for (auto _ : state) {
    CRssChannel cached("Large", "", "http://l/", "", "");
    bool done = false;
    const auto merge = [&](const CRssChannel& fetched) {
      std::vector<std::unique_ptr<CRssFeedItem>> dropped;
      MergeFetchedChannel(cached, fetched, dropped);
      done = true;
    };
    CStallMeter meter(loop);
    fetcher.Fetch(server.Url("/large.xml").c_str(),
                  [&](const CString& url, SFeedResponse& response) {
                    if (!worker) {
                      if (auto fetched = ReadFeedDocument(response.body, url, context))
                        merge(*fetched);
                      done = true;
                      return;
                    }
                    reader.Run([&, url, body = std::move(response.body)]() -> CFeedWorker::Then {
                      std::shared_ptr<CRssChannel> fetched = ReadFeedDocument(body, url, context);
                      return [&, fetched] {
                        if (fetched) merge(*fetched);
                        done = true;
                      };
                    });
                  });
    loop.PumpUntil([&] { return done; }, 120000);
    longest = std::max(longest, meter.longestMs);
    held = cached.items.size();
  }
  state.counters["longest_stall_ms"] = longest;
  state.counters["items_held"] = static_cast<double>(held);
  server.Stop();
}
BENCHMARK(BM_LargeFeedWhileTheLoopAnswers)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A feed that brings 20,000 new items every fetch, twenty fetches into one channel: the channel
// holds its bound, not 400,000 items. "items_held", "text_mb_held" and the process's peak
// resident memory ("peak_rss_mb") after the run.
void BM_FeedAddingItemsEveryFetch(benchmark::State& state) {
  SFeedReadContext context;
  context.now = 1767614400;
  const int perFetch = OrvBenchOnce() ? 200 : 20000;
  const int fetches = OrvBenchOnce() ? 2 : 20;
  std::size_t held = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    CRssChannel cached("Busy", "", "http://b/", "", "");
    for (int f = 0; f < fetches; ++f) {
      CRssChannel fetched("Busy", "", "http://b/", "", "");
      for (int i = 0; i < perFetch; ++i) {
        const std::string n = std::to_string(f * perFetch + i);
        fetched.PutItem(std::make_unique<CRssFeedItem>(
            ("Story " + n).c_str(), std::string(200, 'd').c_str(),
            ("https://example.com/busy/" + n).c_str(), "", "Tue, 10 Jun 2003 04:00:00 GMT", 0, "",
            context.now + f, false, false));
      }
      std::vector<std::unique_ptr<CRssFeedItem>> dropped;
      MergeFetchedChannel(cached, fetched, dropped);
    }
    held = cached.items.size();
    bytes = 0;
    for (const auto& [link, item] : cached.items) bytes += ItemTextBytes(*item);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["items_held"] = static_cast<double>(held);
  state.counters["text_mb_held"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_FeedAddingItemsEveryFetch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
