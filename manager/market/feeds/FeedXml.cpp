/*
 * Turns feed documents and store files into channels, and channels back into store bytes. Both
 * readers go through ParseFeedXml, which checks the bytes before and after libxml2 reads them,
 * then through RssRoot and ReadChannelElement, which takes an item's flags, dates and symbols and
 * drops items past the cache limit. Saving writes elements and attributes under the names that
 * reading looks for, so a name changed on one side must change on the other. Loading a store file
 * also sets aside one it can't read completely. Calls share no state but the one-time libxml2
 * setup.
 */
#include "manager/market/feeds/FeedXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/profile/FileReplace.h"

namespace {

// --- Bounded date scanning -------------------------------------------------------------------

// A cursor over a date text, scanning like the C library's formats but never past the text and
// never into a fixed buffer.
class CDateScan {
 public:
  // Keeps a view, not a copy: the text must outlive the scanner and every word taken from it.
  explicit CDateScan(std::string_view text) : m_text(text) {}

  void SkipSpace() {
    while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
  }
  // One or more characters up to `stop` (not taken).
  bool RunUntil(char stop, std::string_view& run) {
    const std::size_t start = m_at;
    while (m_at < m_text.size() && m_text[m_at] != stop) ++m_at;
    // The run is handed out even when it is empty; only the return value tells the caller that
    // nothing stood before `stop`.
    run = m_text.substr(start, m_at - start);
    return !run.empty();
  }
  // One or more characters that are not white space.
  bool Word(std::string_view& word) {
    SkipSpace();
    const std::size_t start = m_at;
    while (m_at < m_text.size() && !IsSpace(m_text[m_at])) ++m_at;
    word = m_text.substr(start, m_at - start);
    return !word.empty();
  }
  bool Literal(char c) {
    // Skips no white space, unlike Number. A time such as "14: 30" therefore scans, while "14 :30"
    // does not.
    if (m_at >= m_text.size() || m_text[m_at] != c) return false;
    ++m_at;
    return true;
  }
  // An optionally signed decimal integer after optional white space.
  bool Number(int& value) {
    SkipSpace();
    // Works on a copy of the position, so a failed number leaves the cursor before the sign.
    std::size_t at = m_at;
    bool negative = false;
    // The sign is taken by hand because std::from_chars does not accept a leading '+'.
    if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-')) {
      negative = m_text[at] == '-';
      ++at;
    }
    long long magnitude = 0;
    const char* first = m_text.data() + at;
    const char* last = m_text.data() + m_text.size();
    const auto [end, error] = std::from_chars(first, last, magnitude);
    // Digits beyond the range of long long come back as an error, and a value beyond INT_MAX is
    // refused here, before the cast to int could change it.
    if (error != std::errc() || end == first || magnitude > INT_MAX) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    m_at = static_cast<std::size_t>(end - m_text.data());
    return true;
  }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  std::string_view m_text;
  std::size_t m_at = 0;
};

// The pieces of a date as scanned, not yet checked for range. `month` and `zone` point into the
// scanned text and are valid only as long as it is.
struct SFeedDateFields {
  int day = 0;
  std::string_view month;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::string_view zone;
};

// "day month year hh:mm:ss zone", the part after the weekday.
bool ScanFeedDateRest(CDateScan& scan, SFeedDateFields& f) {
  // For "05 Mar 2024 14:30:00 -0500" this gives day 5, month "Mar", year 2024, the time 14, 30, 0
  // and zone "-0500". The zone is required: without a last word the scan fails.
  if (!scan.Number(f.day)) return false;
  scan.SkipSpace();
  if (!scan.RunUntil(' ', f.month)) return false;
  return scan.Number(f.year) && scan.Number(f.hour) && scan.Literal(':') &&
         scan.Number(f.minute) && scan.Literal(':') && scan.Number(f.second) && scan.Word(f.zone);
}

bool ScanFeedDate(std::string_view text, SFeedDateFields& fields) {
  if (text.empty()) return false;
  {
    CDateScan scan(text);
    std::string_view weekday;
    // The first try fills its own fields, so one that fails halfway leaves nothing behind in the
    // caller's.
    SFeedDateFields f;
    if (scan.RunUntil(',', weekday) && scan.Literal(',') && ScanFeedDateRest(scan, f)) {
      fields = f;
      return true;
    }
  }
  // Starts again from the first character, since the try with a weekday has already moved its
  // cursor.
  CDateScan scan(text);
  return ScanFeedDateRest(scan, fields);
}

// 1 to 12 for a month word that begins with an English month's abbreviation, else 0.
int FeedMonth(std::string_view word) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    // The case must match: "Mar" and "March" give 3, "mar" gives 0. A word shorter than three
    // letters matches nothing.
    if (word.substr(0, 3) == kMonths[i]) return i + 1;
  }
  return 0;
}

// The checked local time of `f` (zone not applied), or 0.
OrvTime FeedDateLocal(const SFeedDateFields& f, int minimumYear) {
  // Both ends of each range are allowed, so 23:59:59 passes and a leap second written as 60 is
  // refused.
  if (f.year < minimumYear || f.day < 1 || f.day > 31 || f.hour < 0 || f.hour > 23 ||
      f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59) {
    return 0;
  }
  const int month = FeedMonth(f.month);
  if (month == 0) return 0;
  return MakeLocalTime(f.year, month, f.day, f.hour, f.minute, f.second);
}

// A zone word read as a number ("-0500", "+0530"), in whole hours; 0 for a word such as GMT.
int ZoneHours(std::string_view zone) {
  std::size_t at = 0;
  bool negative = false;
  if (at < zone.size() && (zone[at] == '+' || zone[at] == '-')) {
    negative = zone[at] == '-';
    ++at;
  }
  long value = 0;
  // The bound on `value` ends the loop after seven significant digits at most, so a long run of
  // digits can't overflow.
  while (at < zone.size() && zone[at] >= '0' && zone[at] <= '9' && value < 1000000) {
    value = value * 10 + (zone[at] - '0');
    ++at;
  }
  // "-0500" is read as -500 and gives -5; "+0530" is read as 530 and gives 5, the minutes being
  // dropped by the division.
  return static_cast<int>((negative ? -value : value) / 100);
}

// Whole hours local time stands ahead of UTC at `now`.
int LocalOffsetHours(OrvTime now) {
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm parts{};
  localtime_r(&t, &parts);
  // tm_gmtoff counts seconds east of UTC, so 7200 gives 2 and -18000 gives -5.
  return static_cast<int>(parts.tm_gmtoff / 3600);
}

// --- libxml2 ---------------------------------------------------------------------------------

// No entity or DTD ever comes from outside, whatever a document declares.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// Takes the place of libxml2's default handler, which prints to stderr. The reason for a failure
// is read from the parser context instead, in XmlProblem.
void SilentXmlErrors(void*, const char*, ...) {}

void PrepareLibXml() {
  static std::once_flag once;
  // Runs once however many threads parse, and before the first of them creates a context. The
  // entity loader is set for the whole process, so any other use of libxml2 in it is refused
  // external entities too.
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, SilentXmlErrors);
  });
}

struct SXmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, SXmlDocFree>;

// The most attributes any start tag of `bytes` carries, counted as '=' signs outside quoted
// values (comments and character data may hold more: an over-count only refuses sooner). Stops
// counting beyond `limit`.
int MostAttributes(std::string_view bytes, int limit) {
  // A start tag with x="1=2" and y="3" counts 2, as the sign inside the quoted value is passed
  // over. The count starts again at each '<' that opens a tag, and the highest one is the result.
  int most = 0;
  int inTag = 0;
  char quote = 0;
  bool tag = false;
  for (const char c : bytes) {
    if (!tag) {
      if (c == '<') {
        tag = true;
        inTag = 0;
      }
      continue;
    }
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '=') {
      // Returns at the first count above the limit, so the result is never more than limit + 1 and
      // the caller need only compare it with the same limit.
      if (++inTag > most && (most = inTag) > limit) return most;
    } else if (c == '>') {
      tag = false;
    }
  }
  return most;
}

struct SXmlCtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Why libxml2 refused the document, in a line of the log.
CString XmlProblem(const xmlError* error) {
  if (!error || !error->message) return "it is no well-formed XML";
  // Copies the message, because libxml2 owns the original and ends it with a newline that would
  // break the log line.
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.size() > 200) message.resize(200);
  CString text;
  text.Format("it is no well-formed XML (line %d: %s)", error->line, message.c_str());
  return text;
}

XmlDocPtr ParseFeedXml(std::string_view bytes, CString* problem = nullptr) {
  PrepareLibXml();
  // Returns nullptr so that each check can report its reason and leave in one statement; `problem`
  // may be null.
  const auto refuse = [&](const CString& why) {
    if (problem) *problem = why;
    return nullptr;
  };
  // libxml2 takes the length as an int, so this must come before the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return refuse("it is too large");
  // Has to run before parsing, since the cost it avoids arises inside the parser.
  if (MostAttributes(bytes, kFeedMaxAttributes) > kFeedMaxAttributes) {
    return refuse("an element has more attributes than a feed has");
  }
  std::unique_ptr<xmlParserCtxt, SXmlCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return refuse("no memory to read it");
  // No network, no DTD load, no entity substitution, no default attributes from a DTD.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // Recovery is not asked for, so malformed XML gives null rather than part of a tree. Without
  // XML_PARSE_HUGE the library's own limits on depth and text size stay in force. The returned
  // document belongs to the caller and outlives the context.
  XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                  nullptr, kOptions));
  // The error belongs to the context, so its text is copied into a CString before the context is
  // freed on return.
  if (!doc) return refuse(XmlProblem(xmlCtxtGetLastError(ctxt.get())));
  // Entities of the document's own are never expanded; a feed that relies on them is refused
  // rather than shown with holes.
  if (doc->intSubset && doc->intSubset->entities) {
    // A DOCTYPE that declares no entities gets past this check, and the predefined ones such as
    // amp and lt need no declaration.
    return refuse("it declares entities of its own, which are not read");
  }
  return doc;
}

const char* Chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// Without `ns` the element must be in no namespace at all, so one under a default namespace
// doesn't match. With `ns` the address is compared and not the prefix, which a document may choose
// freely.
bool IsNamed(const xmlNode* node, const char* name, const char* ns) {
  if (node->type != XML_ELEMENT_NODE || std::strcmp(Chars(node->name), name) != 0) return false;
  if (!ns) return node->ns == nullptr;
  return node->ns && node->ns->href && std::strcmp(Chars(node->ns->href), ns) == 0;
}

// The first child element of that name (a bare name: in no namespace).
xmlNode* ChildNamed(const xmlNode* parent, const char* name, const char* ns = nullptr) {
  // Looks at direct children only, so a title inside an item is never taken for the channel's
  // title.
  for (xmlNode* child = parent->children; child; child = child->next) {
    if (IsNamed(child, name, ns)) return child;
  }
  return nullptr;
}

// The text of an element and its descendants; entity references are not followed.
void GatherText(const xmlNode* node, std::string& text) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) text += Chars(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      // Markup inside a text element is dropped but its words are kept, in document order. The
      // recursion goes no deeper than the nesting the parser accepted.
      GatherText(child, text);
    }
  }
}

CString ElementText(const xmlNode* node) {
  std::string text;
  // A null node gives an empty text, which lets ChildText be used for elements that may be absent.
  if (node) GatherText(node, text);
  return CString(text.c_str());
}

CString ChildText(const xmlNode* parent, const char* name, const char* ns = nullptr) {
  return ElementText(ChildNamed(parent, name, ns));
}

// The attribute's text; false when there is none.
bool AttributeText(xmlNode* node, const char* name, std::string& text) {
  // libxml2 returns a copy that must be given back with xmlFree. An attribute that is present but
  // empty still counts as found.
  xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return false;
  text = Chars(value);
  xmlFree(value);
  return true;
}

bool AttributeIsTrue(xmlNode* node, const char* name) {
  std::string text;
  // Only the exact word "true" counts, which is what AppendItem writes. Items without the
  // attribute, as in an ordinary feed, come out unread and not deleted.
  return AttributeText(node, name, text) && text == "true";
}

// "%m/%d/%Y" as stored, to 00:00 local time; false when it breaks the rules.
bool ParseTimeAdded(const std::string& text, OrvTime& timeAdded) {
  CDateScan scan(text);
  int month = 0;
  int day = 0;
  int year = 0;
  // The month comes first: "03/05/2024" is 5 March 2024. Only the day is stored, so an item first
  // seen at 14:30 is loaded again as seen at 00:00.
  if (!scan.Number(month) || !scan.Literal('/') || !scan.Number(day) || !scan.Literal('/') ||
      !scan.Number(year)) {
    return false;
  }
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  timeAdded = MakeLocalTime(year, month, day);
  return true;
}

// One channel element, at most `maxItems` of its items; null when an item's stored date is
// broken.
std::unique_ptr<CRssChannel> ReadChannelElement(xmlNode* element, const CString* link,
                                                const SFeedReadContext& context,
                                                std::size_t maxItems) {
  const OrvTime now = context.now;
  // A fetched feed passes its own `link`, which replaces whatever the document says; a store
  // passes null and its link element is used.
  auto channel = std::make_unique<CRssChannel>(
      ChildText(element, "title"), ChildText(element, "description"),
      link ? *link : ChildText(element, "link"), ChildText(element, "pubDate"),
      ChildText(element, "lastBuildDate"));
  const bool news = context.family == FeedFamily::NewsService;
  std::size_t taken = 0;
  for (xmlNode* node = element->children; node && taken < maxItems; node = node->next) {
    if (!IsNamed(node, "item", nullptr)) continue;
    // Counted before the retention check, so `maxItems` limits the items read, not the items kept.
    ++taken;
    const bool read = AttributeIsTrue(node, "read");
    const bool deleted = AttributeIsTrue(node, "deleted");
    // An item without a stored date is taken as first seen now. One whose stored date is present
    // but broken gives up the whole channel, which the caller sees as null.
    OrvTime timeAdded = now;
    std::string stored;
    if (AttributeText(node, "timeAdded", stored) && !ParseTimeAdded(stored, timeAdded)) {
      return nullptr;
    }
    const xmlNode* dateNode = ChildNamed(node, "pubDate");
    // datePosted is read only when there is no pubDate element; an empty pubDate still wins.
    CString dateText = ElementText(dateNode ? dateNode : ChildNamed(node, "datePosted"));
    OrvTime published = 0;
    CString zone;
    const int parsed = news ? ParseNewsFeedDate(dateText.GetString(), published, now)
                            : ParseReaderFeedDate(dateText.GetString(), published, zone);
    if (parsed != 0) {
      // Only the shown text is borrowed from the channel. `published` stays the undated time,
      // which both date parsers set before they start.
      if (!channel->pubDate.IsEmpty()) {
        dateText = channel->pubDate;
      } else if (!channel->lastBuildDate.IsEmpty()) {
        dateText = channel->lastBuildDate;
      }
    }
    // Age is measured from when the item was first seen, not from its publication date.
    if (!ItemRetained(timeAdded, now, context.cacheLimit)) continue;
    auto item = std::make_unique<CRssFeedItem>(
        ChildText(node, "title"), ChildText(node, "description"), ChildText(node, "link"),
        ChildText(node, "author"), dateText, published, news ? CString() : zone, timeAdded, read,
        deleted);
    if (news) {
      if (const xmlNode* symbols = ChildNamed(node, "symbols", kNewsServiceNamespace)) {
        for (const xmlNode* s = symbols->children; s; s = s->next) {
          if (!IsNamed(s, "symbol", kNewsServiceNamespace)) continue;
          // Tested before the push, so the separator stands only between symbols: A and B give "A,
          // B".
          if (!item->symbols.empty()) item->symbolText += ", ";
          item->symbols.push_back(ElementText(s));
          item->symbolText += item->symbols.back();
        }
      }
    }
    channel->PutItem(std::move(item));
  }
  return channel;
}

xmlNode* RssRoot(xmlDoc* doc) {
  // Accepts a null document, so ReadFeedStore can pass on a failed parse without a check of its
  // own.
  xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
  return root && IsNamed(root, "rss", nullptr) ? root : nullptr;
}

// --- Writing ---------------------------------------------------------------------------------

void AppendEscaped(std::string& out, const CString& text, bool attribute) {
  for (const char* p = text.GetString(); *p; ++p) {
    // Unsigned, so that the bytes of UTF-8 characters, 0x80 and above, don't compare as negative
    // and get dropped with the control characters below.
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Written as a character reference because an XML parser turns a bare carriage return into a
      // line feed.
      case '\r': out += "&#13;"; break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        // Other control characters cannot stand in an XML document at all.
        if (c >= 0x20 || c == '\t' || c == '\n') out += static_cast<char>(c);
        break;
    }
  }
}

void AppendElement(std::string& out, const char* indent, const char* name, const CString& text) {
  out += indent;
  out += '<';
  out += name;
  // An empty text is written as a self-closing element, which ChildText reads back as empty.
  // `name` and `indent` go out unescaped and must already be valid XML.
  if (text.IsEmpty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendEscaped(out, text, false);
  out += "</";
  out += name;
  out += '>';
}

void AppendItem(std::string& out, const CRssFeedItem& item, bool news) {
  // The three attributes carry what a feed can't supply: when the item was first seen and what the
  // user did with it. The published time and the zone aren't stored; loading works them out again
  // from the pubDate text.
  out += "\n\t\t<item timeAdded=\"";
  out += FormatLocalTime(item.timeAdded, "%m/%d/%Y");
  out += "\" read=\"";
  out += item.read ? "true" : "false";
  out += "\" deleted=\"";
  out += item.deleted ? "true" : "false";
  out += "\">";
  AppendElement(out, "\n\t\t\t", "title", item.title);
  AppendElement(out, "\n\t\t\t", "description", item.description);
  AppendElement(out, "\n\t\t\t", "link", item.link);
  if (news) AppendElement(out, "\n\t\t\t", "author", item.author);
  AppendElement(out, "\n\t\t\t", "pubDate", item.pubDate);
  if (news) {
    if (item.symbols.empty()) {
      out += "\n\t\t\t<sa:symbols/>";
    } else {
      out += "\n\t\t\t<sa:symbols>";
      // The "sa" prefix is bound on the root element by WriteFeedStore; without that binding the
      // store would not be found to hold any symbols when read back.
      for (const CString& symbol : item.symbols) AppendElement(out, "\n\t\t\t\t", "sa:symbol", symbol);
      out += "</sa:symbols>";
    }
  }
  out += "</item>";
}

}  // namespace

int ParseReaderFeedDate(std::string_view text, OrvTime& published, CString& zone) {
  // Set first, so each failure below returns the undated time. `zone` is left as it was on
  // failure.
  published = UndatedTime();
  SFeedDateFields fields;
  if (!ScanFeedDate(text, fields)) return -1;
  const OrvTime local = FeedDateLocal(fields, 2000);
  if (local == 0) return -1;
  // The zone is a view without a terminating zero, so it goes through a std::string.
  zone = CString(std::string(fields.zone).c_str());
  published = local;
  return 0;
}

int ParseNewsFeedDate(std::string_view text, OrvTime& published, OrvTime now) {
  published = UndatedTime();
  SFeedDateFields fields;
  if (!ScanFeedDate(text, fields)) return -1;
  const OrvTime local = FeedDateLocal(fields, 2000);
  if (local == 0) return -1;
  // The time was built as if it were local, so it is moved by the difference of the two offsets.
  // With local time at UTC+2, "14:30:00 -0500" moves by 2 - (-5) = 7 hours to 21:30 local, which
  // is 19:30 UTC. The local offset is the one at `now`, not at the item's date.
  published = local + static_cast<OrvTime>(LocalOffsetHours(now) - ZoneHours(fields.zone)) * 3600;
  return 0;
}

std::unique_ptr<CRssChannel> ReadFeedDocument(std::string_view bytes, const CString& link,
                                              const SFeedReadContext& context, CString* problem) {
  const auto refuse = [&](const CString& why) {
    if (problem) *problem = why;
    return nullptr;
  };
  if (bytes.empty()) return refuse("the answer is empty");
  CString parseProblem;
  XmlDocPtr doc = ParseFeedXml(bytes, &parseProblem);
  if (!doc) return refuse(parseProblem);
  xmlNode* root = RssRoot(doc.get());
  if (!root) return refuse("it is XML but no RSS feed");
  // Only the first channel is read; others in the same document are ignored.
  xmlNode* channel = ChildNamed(root, "channel");
  if (!channel) return refuse("the feed has no channel");
  auto read = ReadChannelElement(channel, &link, context, kFeedMaxItemsRead);
  if (!read) return refuse("an item of the channel cannot be read");
  return read;
}

SFeedStoreLoad ReadFeedStore(std::string_view bytes, const SFeedReadContext& context) {
  SFeedStoreLoad load;
  XmlDocPtr doc = ParseFeedXml(bytes);
  xmlNode* root = RssRoot(doc.get());
  if (!root) {
    // Covers both a failed parse and a root that isn't rss. A well-formed rss root without
    // channels is not incomplete: it loads as an empty store.
    load.incomplete = true;
    return load;
  }
  for (xmlNode* node = root->children; node; node = node->next) {
    if (!IsNamed(node, "channel", nullptr)) continue;
    // Here all items are read and TrimChannel cuts the channel down afterwards, unlike a fetched
    // feed, where reading itself stops at the limit.
    auto channel = ReadChannelElement(node, nullptr, context, SIZE_MAX);
    if (channel) TrimChannel(*channel);
    if (!channel) {
      // The channels read before the broken one stay in the result.
      load.channelFailed = true;
      load.incomplete = true;
      break;
    }
    load.channels.push_back(std::move(channel));
    // The news service keeps one channel.
    if (context.family == FeedFamily::NewsService) break;
  }
  return load;
}

std::string WriteFeedStore(const CRssChannelMap& channels, const SFeedReadContext& context) {
  const bool news = context.family == FeedFamily::NewsService;
  std::string out;
  if (news) {
    out += "<rss xmlns:sa=\"";
    out += kNewsServiceNamespace;
    out += "\" xmlns:content=\"";
    out += kFeedContentNamespace;
    out += "\" version=\"2.0\">";
  } else {
    out += "<rss>";
  }
  for (const auto& [key, channel] : channels) {
    // Skips null entries and the pseudo channel, which has no place in the file.
    if (!channel || channel->IsAllChannels()) continue;
    out += "\n\t<channel>";
    AppendElement(out, "\n\t\t", "title", channel->title);
    AppendElement(out, "\n\t\t", "link", channel->link);
    AppendElement(out, "\n\t\t", "description", channel->description);
    for (const auto& [link, item] : channel->items) {
      // The limit is applied again at saving time, so items that have aged since loading are left
      // out. A channel with no items left is still written and so stays in the list.
      if (ItemRetained(item->timeAdded, context.now, context.cacheLimit)) {
        AppendItem(out, *item, news);
      }
    }
    out += "</channel>";
  }
  out += "\n</rss>";
  return out;
}

std::string KeptStoreName(const std::string& path) {
  std::string name = path + ".unread";
  struct stat info {};
  // lstat: a link of that name is taken too, whatever it points at.
  for (int n = 2; ::lstat(name.c_str(), &info) == 0; ++n) {
    // If "rss.xml.unread" exists the next names tried are "rss.xml.unread-2" and
    // "rss.xml.unread-3". The name is only looked up here, not reserved.
    name = path + ".unread-" + std::to_string(n);
  }
  return name;
}

SFeedStoreLoad LoadFeedStoreFile(const std::string& path, const SFeedReadContext& context) {
  FileStamp stamp;
  // No store file is an ordinary start: the result is empty and not marked incomplete.
  if (!GetFileStamp(path, stamp) || !stamp.exists) return {};
  std::string bytes;
  std::string error;
  const std::string kept = KeptStoreName(path);
  if (!ReadFileBytes(path, kFeedStoreMaxBytes, bytes, stamp, &error)) {
    // Too large or unreadable: moved aside whole, so the next save does not replace it.
    SFeedStoreLoad load;
    load.incomplete = true;
    // A rename needs no reading, so it also works for a file over the size limit. If it fails,
    // `keptAs` stays empty and the file remains where it was.
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
      load.keptAs = kept;
      ReportFileProblem(path + ": " + error + "; the file is kept as " + kept);
    }
    return load;
  }
  SFeedStoreLoad load = ReadFeedStore(bytes, context);
  // The bytes are already in memory here, so a copy is written and the original stays in place
  // until the next save.
  if (load.incomplete && ReplaceFileContents(kept, bytes, &error)) {
    load.keptAs = kept;
    ReportFileProblem(path + ": not every channel could be read; the file is kept as " + kept);
  }
  return load;
}

bool SaveFeedStoreFile(const std::string& path, const CRssChannelMap& channels,
                       const SFeedReadContext& context) {
  std::string error;
  // The whole text is built before the file is touched; the caller learns only whether the
  // replacement succeeded.
  return ReplaceFileContents(path, WriteFeedStore(channels, context), &error);
}
