#pragma once
// Feed documents and the news windows' store files over libxml2. Parsing never touches the
// network, loads no DTD and expands no external entity. One reader takes a channel element
// wherever it comes from (a fetched feed or a store); the stores are written byte for byte in
// the indented layout the readers expect, without an XML declaration.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manager/core/cache/FeedChannels.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

// The two window families read dates and symbols differently.
enum class FeedFamily { Reader, NewsService };

// The namespace of the news service's symbol elements ("sa:symbols", "sa:symbol").
inline constexpr const char* kNewsServiceNamespace = "https://seekingalpha.com/api/1.0";
inline constexpr const char* kFeedContentNamespace = "http://purl.org/rss/1.0/modules/content/";
inline constexpr const char* kReaderStoreFile = "rss.xml";
inline constexpr const char* kNewsStoreFile = "SeekingAlpha.xml";
// Stores larger than this are not read.
inline constexpr std::size_t kFeedStoreMaxBytes = std::size_t{64} << 20;
// Items read from one channel element; a feed's first ones (the newest, as feeds list them).
inline constexpr std::size_t kFeedMaxItemsRead = kChannelMaxItems;
// An element with more attributes than this is no feed (the XML library's cost grows with the
// square of their number).
inline constexpr int kFeedMaxAttributes = 256;

struct SFeedReadContext {
  FeedFamily family = FeedFamily::Reader;
  // Days an item is kept after it was first seen.
  int cacheLimit = 5;
  OrvTime now = 0;
};

// An RFC 822 feed date, with or without its weekday. The reader keeps the zone word as text and
// takes the time as local; the news service applies a numeric zone. 0 when the text is a feed
// date, else -1 with `published` the undated time.
int ParseReaderFeedDate(std::string_view text, OrvTime& published, CString& zone);
int ParseNewsFeedDate(std::string_view text, OrvTime& published, OrvTime now);

// The first channel of a fetched RSS document, its link the address it came from (for the news
// service, the address with its suffix). Null when the bytes are no RSS document or the channel
// can't be read; then `problem` (when given) says why, for the log and the window.
std::unique_ptr<CRssChannel> ReadFeedDocument(std::string_view bytes, const CString& link,
                                              const SFeedReadContext& context,
                                              CString* problem = nullptr);

struct SFeedStoreLoad {
  std::vector<std::unique_ptr<CRssChannel>> channels;
  // A channel could not be read: loading stopped there.
  bool channelFailed = false;
  // The bytes were no well-formed RSS store, or a channel failed: not all of them was taken.
  bool incomplete = false;
  // Where the file was kept when it did not load completely (empty: it was not kept).
  std::string keptAs;
};

// The channels of a store (the reader's: all of them up to the first it cannot read; the news
// service's: only the first).
SFeedStoreLoad ReadFeedStore(std::string_view bytes, const SFeedReadContext& context);
// The store's bytes for every channel of `channels` but the pseudo one, items older than the
// cache limit left out.
std::string WriteFeedStore(const CRssChannelMap& channels, const SFeedReadContext& context);

// Reads the store file at `path`. A file that exists but does not load completely is first
// copied beside itself (KeptStoreName) so the next save cannot lose what it held.
SFeedStoreLoad LoadFeedStoreFile(const std::string& path, const SFeedReadContext& context);
bool SaveFeedStoreFile(const std::string& path, const CRssChannelMap& channels,
                       const SFeedReadContext& context);
// Where an incompletely read store is kept: "<path>.unread", else the first free
// "<path>.unread-N" (N from 2). A kept copy is never replaced.
std::string KeptStoreName(const std::string& path);
