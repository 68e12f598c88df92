#pragma once
// The news windows' feed model: a channel per feed, owning its items with the trader's read and
// deleted marks. Items are keyed by their link; a deleted item stays as an empty tombstone for a
// while so that the next fetch does not bring it back. Everything here runs on the GUI thread;
// the channel's mutex only guards its unread counter.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CRssChannel;

// The title of the feed reader's pseudo channel that stands for all channels.
inline constexpr const char* kAllChannelsTitle = "All Channels";
// What one channel holds at the most, whatever its feed sends and however long items are kept:
// beyond either, its oldest items go.
inline constexpr std::size_t kChannelMaxItems = 5000;
inline constexpr std::size_t kChannelMaxTextBytes = std::size_t{8} << 20;

class CRssFeedItem {
 public:
  CRssFeedItem() = default;
  CRssFeedItem(CString title, CString description, CString link, CString author, CString pubDate,
               OrvTime published, CString timeZone, OrvTime timeAdded, bool read, bool deleted);
  CRssFeedItem(const CRssFeedItem&) = default;
  CRssFeedItem& operator=(const CRssFeedItem&) = default;

  CString title;
  CString description;
  CString link;
  // The date as received, or the channel's when it could not be read.
  CString pubDate;
  CString timeZone;
  CString author;
  // The parsed date; UndatedTime() when there was none to parse.
  OrvTime published = 0;
  std::vector<CString> symbols;
  CString symbolText;
  OrvTime timeAdded = 0;
  bool deleted = false;
  CRssChannel* channel = nullptr;
  bool read = false;
};

class CRssChannel {
 public:
  using ItemMap = std::map<CString, std::unique_ptr<CRssFeedItem>>;

  CRssChannel() = default;
  CRssChannel(CString title, CString description, CString link, CString pubDate,
              CString lastBuildDate);
  CRssChannel(const CRssChannel&) = delete;
  CRssChannel& operator=(const CRssChannel&) = delete;

  void IncrementUnread();
  void DecrementUnread();
  void SetUnreadCount(int count);
  int GetUnreadCount() const { return m_unread; }
  bool IsAllChannels() const { return title == kAllChannelsTitle; }

  // Puts `item` in under its link. An item of the same link is replaced; the unread count then
  // follows the new item's state instead of counting the link twice.
  CRssFeedItem* PutItem(std::unique_ptr<CRssFeedItem> item);
  CRssFeedItem* FindItem(const CString& link) const;
  // Removes and destroys the item of `link`.
  void RemoveItem(const CString& link);
  // Takes the item of `link` out (its unread mark leaves the count); null when there is none.
  std::unique_ptr<CRssFeedItem> TakeItem(const CString& link);

  CString title;
  CString description;
  CString link;
  CString pubDate;
  CString lastBuildDate;
  ItemMap items;
  // Why the last fetch of the channel brought nothing; empty when it was read.
  CString fetchProblem;

 private:
  std::mutex m_lock;
  int m_unread = 0;
};

// Every channel of one window family by its key (the link; the pseudo channel by its title).
using CRssChannelMap = std::map<CString, std::unique_ptr<CRssChannel>>;

// 00:00 local time of 1 January 1970: the time of an item whose date could not be read.
OrvTime UndatedTime();

void MarkItemRead(CRssFeedItem& item);
void MarkItemUnread(CRssFeedItem& item);

// Whole days since `timeAdded`, truncated.
std::int64_t ItemAgeDays(OrvTime timeAdded, OrvTime now);
// Kept while the item's age is at most `cacheLimit` days.
bool ItemRetained(OrvTime timeAdded, OrvTime now, int cacheLimit);

// The bytes of an item's texts, as a channel's bound counts them.
std::size_t ItemTextBytes(const CRssFeedItem& item);

// Takes the oldest items (first seen earliest, then published earliest) out of `channel` until
// it holds at most kChannelMaxItems items of at most kChannelMaxTextBytes; they are handed back
// so that the views can let go of them before they are destroyed.
std::vector<std::unique_ptr<CRssFeedItem>> TrimChannel(CRssChannel& channel);

// Puts the items of `fetched` that `cached` does not know into `cached`, unread. Known links
// (tombstones included) are left as they are. Returns the items added, now owned by `cached`.
// The channel is then trimmed (TrimChannel) into `dropped`; an item added now may be among them
// only when the fetch alone was over the bound.
std::vector<CRssFeedItem*> MergeFetchedChannel(CRssChannel& cached, const CRssChannel& fetched,
                                               std::vector<std::unique_ptr<CRssFeedItem>>& dropped);

// The trader deletes `item`: marked read and deleted; `stampUndated` (the news service) gives an
// undated item the time now. Within two days of being added it stays as an empty tombstone, else
// it leaves its channel. True when the item was destroyed.
bool DeleteFeedItem(CRssFeedItem& item, OrvTime now, bool stampUndated);
