// Arbitrary bytes as a fetched feed and as either news window's store file: they are read or
// refused without a crash, a leak or a hang, and whatever a store gives is written again. The
// seeds (fuzz/feed-corpus) are a feed with dates and symbols and a store of each window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/GrowInput.h"
#include "manager/market/feeds/FeedXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // A feed or store of real size: megabytes of items (GrowInput.h).
  const std::string grown = GrowInput(bytes, size);
  const std::string_view text(grown);
  for (const FeedFamily family : {FeedFamily::Reader, FeedFamily::NewsService}) {
    SFeedReadContext context;
    context.family = family;
    context.cacheLimit = 14;
    context.now = 1767614400;
    ReadFeedDocument(text, "http://127.0.0.1/feed.xml", context);
    SFeedStoreLoad load = ReadFeedStore(text, context);
    CRssChannelMap channels;
    for (auto& channel : load.channels) {
      const CString key = channel->link;
      channels[key] = std::move(channel);
    }
    ReadFeedStore(WriteFeedStore(channels, context), context);
  }
  return 0;
}
