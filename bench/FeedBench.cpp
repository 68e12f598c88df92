// The news windows' feed path: a feed of 500 items (about 1 MB) parsed and merged into a channel
// that holds 5,000 items already (target: under 20 ms a feed), and the reader's list refilled
// and sorted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchOnce.h"
#include "manager/market/feeds/FeedFetch.h"
#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/loop/MsgLoop.h"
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
    benchmark::DoNotOptimize(MergeFetchedChannel(cached, *fetched).size());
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
          MergeFetchedChannel(*cached, *fetched);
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
