/*
 * Keeps the news items of a channel and its unread count in step. Items enter through PutItem and
 * leave through TakeItem or RemoveItem; RemoveItem does not touch the count, so its item must be
 * marked read first, as DeleteFeedItem does. A fetch goes through MergeFetchedChannel, which
 * copies in unknown links and has TrimChannel cut the channel back to its bounds. An item's link
 * must stay equal to its map key, because removal looks it up by that text.
 */
#include "manager/core/cache/FeedChannels.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
// A deleted item younger than this many days stays as a tombstone.
constexpr std::int64_t kTombstoneDays = 2;
}  // namespace

CRssFeedItem::CRssFeedItem(CString title_, CString description_, CString link_, CString author_,
                           CString pubDate_, OrvTime published_, CString timeZone_,
                           OrvTime timeAdded_, bool read_, bool deleted_)
    : title(std::move(title_)),
      description(std::move(description_)),
      link(std::move(link_)),
      pubDate(std::move(pubDate_)),
      timeZone(std::move(timeZone_)),
      author(std::move(author_)),
      published(published_),
      timeAdded(timeAdded_),
      deleted(deleted_),
      read(read_) {}

CRssChannel::CRssChannel(CString title_, CString description_, CString link_, CString pubDate_,
                         CString lastBuildDate_)
    : title(std::move(title_)),
      description(std::move(description_)),
      link(std::move(link_)),
      pubDate(std::move(pubDate_)),
      lastBuildDate(std::move(lastBuildDate_)) {}

void CRssChannel::IncrementUnread() {
  std::lock_guard<std::mutex> hold(m_lock);
  ++m_unread;
}

void CRssChannel::DecrementUnread() {
  std::lock_guard<std::mutex> hold(m_lock);
  --m_unread;
}

void CRssChannel::SetUnreadCount(int count) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_unread = count;
}

CRssFeedItem* CRssChannel::PutItem(std::unique_ptr<CRssFeedItem> item) {
  item->channel = this;
  auto& slot = items[item->link];
  // The old item leaves the count before the new one joins it: unread replaced by unread changes
  // nothing, unread replaced by read lowers the count by one. The replaced item is destroyed
  // below, so pointers to it must not be kept.
  if (slot && !slot->read) DecrementUnread();
  if (!item->read) IncrementUnread();
  slot = std::move(item);
  return slot.get();
}

CRssFeedItem* CRssChannel::FindItem(const CString& link_) const {
  const auto it = items.find(link_);
  return it == items.end() ? nullptr : it->second.get();
}

void CRssChannel::RemoveItem(const CString& link_) { items.erase(link_); }

std::unique_ptr<CRssFeedItem> CRssChannel::TakeItem(const CString& link_) {
  const auto it = items.find(link_);
  if (it == items.end()) return nullptr;
  std::unique_ptr<CRssFeedItem> item = std::move(it->second);
  items.erase(it);
  if (!item->read) DecrementUnread();
  item->channel = nullptr;
  return item;
}

OrvTime UndatedTime() { return MakeLocalTime(1970, 1, 1); }

void MarkItemRead(CRssFeedItem& item) {
  if (item.read) return;
  item.read = true;
  if (item.channel) item.channel->DecrementUnread();
}

void MarkItemUnread(CRssFeedItem& item) {
  if (!item.read) return;
  item.read = false;
  if (item.channel) item.channel->IncrementUnread();
}

std::int64_t ItemAgeDays(OrvTime timeAdded, OrvTime now) {
  // An age of 2 days and 23 hours is 255600 seconds and gives 2, so a limit of 2 still holds until
  // three full days have passed.
  return (now - timeAdded) / kSecondsPerDay;
}

bool ItemRetained(OrvTime timeAdded, OrvTime now, int cacheLimit) {
  return ItemAgeDays(timeAdded, now) <= cacheLimit;
}

std::size_t ItemTextBytes(const CRssFeedItem& item) {
  std::size_t bytes = 0;
  for (const CString* text : {&item.title, &item.description, &item.link, &item.author,
                              &item.pubDate, &item.timeZone, &item.symbolText}) {
    bytes += text->Str().size();
  }
  for (const CString& symbol : item.symbols) bytes += symbol.Str().size();
  return bytes;
}

std::vector<std::unique_ptr<CRssFeedItem>> TrimChannel(CRssChannel& channel) {
  std::vector<std::unique_ptr<CRssFeedItem>> dropped;
  std::size_t bytes = 0;
  for (const auto& [link, item] : channel.items) bytes += ItemTextBytes(*item);
  if (channel.items.size() <= kChannelMaxItems && bytes <= kChannelMaxTextBytes) return dropped;
  std::vector<const CRssFeedItem*> byAge;
  byAge.reserve(channel.items.size());
  for (const auto& [link, item] : channel.items) byAge.push_back(item.get());
  std::sort(byAge.begin(), byAge.end(), [](const CRssFeedItem* a, const CRssFeedItem* b) {
    if (a->timeAdded != b->timeAdded) return a->timeAdded < b->timeAdded;
    return a->published < b->published;
  });
  // With 5002 small items the two oldest go. The pointers in byAge stay good while the map
  // shrinks, since TakeItem moves ownership into dropped and leaves the object where it is.
  for (const CRssFeedItem* oldest : byAge) {
    if (channel.items.size() <= kChannelMaxItems && bytes <= kChannelMaxTextBytes) break;
    bytes -= ItemTextBytes(*oldest);
    dropped.push_back(channel.TakeItem(CString(oldest->link)));
  }
  return dropped;
}

std::vector<CRssFeedItem*> MergeFetchedChannel(
    CRssChannel& cached, const CRssChannel& fetched,
    std::vector<std::unique_ptr<CRssFeedItem>>& dropped) {
  std::vector<CRssFeedItem*> added;
  for (const auto& [link, item] : fetched.items) {
    if (cached.items.contains(link)) continue;
    // The copy still points at the fetched channel until PutItem sets it to the cached one.
    auto copy = std::make_unique<CRssFeedItem>(*item);
    copy->read = false;
    added.push_back(cached.PutItem(std::move(copy)));
  }
  dropped = TrimChannel(cached);
  if (!dropped.empty()) {
    std::unordered_set<const CRssFeedItem*> gone;
    for (const auto& item : dropped) gone.insert(item.get());
    // The trimmed items are still alive in dropped, but the caller must not be told they were
    // added to the channel.
    std::erase_if(added, [&](const CRssFeedItem* item) { return gone.contains(item); });
  }
  return added;
}

bool DeleteFeedItem(CRssFeedItem& item, OrvTime now, bool stampUndated) {
  // This comes first so that the unread count is already right when RemoveItem erases the item
  // without adjusting it.
  MarkItemRead(item);
  item.deleted = true;
  if (stampUndated && item.published == UndatedTime()) item.published = now;
  // The tombstone keeps its link and its place in the map, which is what makes MergeFetchedChannel
  // skip the same link in the next fetch.
  if (ItemAgeDays(item.timeAdded, now) <= kTombstoneDays) {
    item.description.Empty();
    item.title.Empty();
    item.timeZone.Empty();
    return false;
  }
  if (CRssChannel* channel = item.channel) {
    // The link is copied because erasing destroys the item that holds it. The item reference is
    // dead after this call.
    channel->RemoveItem(CString(item.link));
  }
  return true;
}
