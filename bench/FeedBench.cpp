// The news windows' feed path: a feed of 500 items (about 1 MB) parsed and merged into a channel
// that holds 5,000 items already; the target is under 20 ms a feed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchOnce.h"
#include "manager/market/feeds/FeedXml.h"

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
