/*
 * Turns the text of a replay into start and open results, a list of timed events and a list of
 * answers served on request. Text in memory and a file each become a source of lines for one
 * shared loop, which passes each line to a reader that splits it into words and converts them by
 * position. Messages are built into their final bytes while reading, so bad input shows up here
 * and not during play. A bad word throws, and the loop turns that into an error with the line's
 * number and stops. The loop also holds the kept events to a memory limit and puts the timed ones
 * in time order at the end.
 */
#include "dovefeed/feed/ReplayScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>

#include "dovefeed/feed/QuoteRecord.h"
#include "dovefeed/feed/RecordSet.h"
#include "platform/base/Numbers.h"
#include "platform/base/Time.h"

namespace {

using Words = std::vector<std::string_view>;

// Blanks separate words; a "..." or [...] keeps its blanks; '#' outside them ends the line.
Words SplitWords(std::string_view line) {
  Words words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // '#' is looked for only where a word begins, so AB#1 stays one word.
    if (i >= line.size() || line[i] == '#') break;
    const std::size_t start = i;
    // A quote or bracket may open in the middle of a word, so 58="a b" stays whole, which AddField
    // relies on. One that is never closed runs to the end of the line, and TextOf or ListOf then
    // judges it.
    char closing = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (closing) {
        // Stepping over the pair keeps \" from closing the text. The escape itself stays in the
        // word for TextOf to resolve.
        if (c == '\\' && closing == '"' && i + 1 < line.size()) {
          i += 2;
          continue;
        }
        if (c == closing) closing = 0;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        break;
      } else if (c == '"') {
        closing = '"';
      } else if (c == '[') {
        closing = ']';
      }
      ++i;
    }
    // The words are views into the line, so whatever an event keeps must be copied out before the
    // next line is fetched.
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Parsing fails by throwing this; ParseReplayScript turns it into the line's error.
struct SBadLine {
  std::string why;
};

// Being noreturn lets a function such as CharOf end in a call to it without a return value.
[[noreturn]] void Fail(std::string why) { throw SBadLine{std::move(why)}; }

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The number counts only when the conversion used up the whole word, so an empty word or one with
// trailing characters is refused.
bool ReadInteger(std::string_view word, long long& value) {
  std::size_t used = 0;
  value = OrvStrtoll(word, 10, &used);
  return used == word.size() && !word.empty();
}

// Takes signed and unsigned 32-bit numbers alike, from -2147483648 to 4294967295. The upper half
// wraps: 4294967295 comes back as -1, and a caller that casts to uint32 gets the written number
// again.
std::int32_t Int32Of(std::string_view word) {
  long long value = 0;
  if (!ReadInteger(word, value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::uint32_t>::max()) {
    Fail("not a number: " + Quoted(word));
  }
  return static_cast<std::int32_t>(value);
}

double DoubleOf(std::string_view word) {
  std::size_t used = 0;
  const double value = OrvStrtod(word, &used);
  if (word.empty() || used != word.size()) Fail("not a number: " + Quoted(word));
  return value;
}

// "text" with \" \\ \n \t escapes; a word without quotes stands for itself.
std::string TextOf(std::string_view word) {
  // A word without quotes keeps its backslashes as they are; escapes work only inside quotes.
  if (word.empty() || word.front() != '"') return std::string(word);
  if (word.size() < 2 || word.back() != '"') Fail("unclosed text: " + std::string(word));
  std::string text;
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    char c = word[i];
    // The bound keeps the closing quote from being taken as the second half of an escape. After a
    // backslash, characters other than n and t stand for themselves, which covers \" and \\.
    if (c == '\\' && i + 2 < word.size()) {
      c = word[++i];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
    }
    text += c;
  }
  return text;
}

// A market or similar character: one character, or "-" for none.
char CharOf(std::string_view word) {
  // Tested first, so a bare dash means none; the dash character itself is written '-' in single
  // quotes. A character can also be given by its code: c:65 is 'A'.
  if (word == "-") return 0;
  if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') return word[1];
  if (word.size() > 2 && word.substr(0, 2) == "c:")
    return static_cast<char>(Int32Of(word.substr(2)));
  if (word.size() == 1) return word[0];
  Fail("not a character: " + Quoted(word));
}

// What a time in the script needs besides its own digits: the date for times written without one,
// and the days already worked out.
struct SReadContext {
  int todayYear;
  int todayMonth;
  int todayDay;
  // Each date's local midnight, and whether the day keeps one offset from UTC throughout: a
  // time of such a day is its midnight plus the seconds, without asking the time zone again.
  struct SDay {
    std::int64_t midnight;
    bool even;
  };
  // Keyed by the date as one number. It is mutable because the parsing helpers take the context as
  // const and still fill it.
  mutable std::unordered_map<int, SDay> days;
};

std::int64_t LocalTimeOn(const SReadContext& at, int year, int month, int day, int hour, int minute,
                         int second) {
  // 15 March 2024 becomes 20240315.
  const int key = year * 10000 + month * 100 + day;
  auto found = at.days.find(key);
  if (found == at.days.end()) {
    const std::int64_t midnight = MakeLocalTime(year, month, day);
    // 86399 is 23:59:59 in seconds. On a day whose clock moves by an hour the distance is 82799 or
    // 89999, and the shortcut below would give times an hour off after the change.
    const bool even = MakeLocalTime(year, month, day, 23, 59, 59) - midnight == 86399;
    found = at.days.emplace(key, SReadContext::SDay{midnight, even}).first;
  }
  if (!found->second.even) return MakeLocalTime(year, month, day, hour, minute, second);
  // 09:30:00 is midnight plus 9 * 3600 + 30 * 60 = 34200 seconds.
  return found->second.midnight + hour * 3600LL + minute * 60LL + second;
}

// HH:MM:SS today, YYYYMMDD-HH:MM:SS, both local, or @N.
std::int32_t TimeOf(std::string_view word, const SReadContext& at) {
  // AddField passes the value with its T: mark, while the rows of ticks, bars and depth may give
  // the time without it.
  if (word.size() > 2 && word.substr(0, 2) == "T:") word.remove_prefix(2);
  // The number after '@' is taken as the time value itself, with no date or time zone applied.
  if (!word.empty() && word.front() == '@') return Int32Of(word.substr(1));
  int year = at.todayYear;
  int month = at.todayMonth;
  int day = at.todayDay;
  std::string_view clock = word;
  if (const std::size_t dash = word.find('-'); dash != std::string_view::npos) {
    // 20240315 splits into 2024, then 202403 % 100 = 3, then 15.
    const std::int32_t date = Int32Of(word.substr(0, dash));
    year = date / 10000;
    month = date / 100 % 100;
    day = date % 100;
    clock = word.substr(dash + 1);
  }
  // Exactly two digits' room for each part, so 9:30:00 is refused and 09:30:00 is read.
  if (clock.size() != 8 || clock[2] != ':' || clock[5] != ':') Fail("not a time: " + Quoted(word));
  const int hour = Int32Of(clock.substr(0, 2));
  const int minute = Int32Of(clock.substr(3, 2));
  const int second = Int32Of(clock.substr(6, 2));
  return static_cast<std::int32_t>(LocalTimeOn(at, year, month, day, hour, minute, second));
}

std::vector<std::string> ListOf(std::string_view word) {
  if (word.size() < 2 || word.front() != '[' || word.back() != ']')
    Fail("not a list: " + std::string(word));
  std::vector<std::string> list;
  std::string_view inside = word.substr(1, word.size() - 2);
  while (!inside.empty()) {
    // Runs of blanks and commas count as one separator, so [a,,b] has two entries and [] has none.
    // An empty entry has to be written "".
    while (!inside.empty() && (inside.front() == ' ' || inside.front() == ','))
      inside.remove_prefix(1);
    if (inside.empty()) break;
    std::size_t end = 0;
    if (inside.front() == '"') {
      // Starts past the opening quote. An escape moves two characters, so a comma or \" inside the
      // quotes doesn't end the entry; the step can overshoot the end, and the min below brings it
      // back.
      end = 1;
      while (end < inside.size() && inside[end] != '"') end += inside[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, inside.size());
    } else {
      // A bare entry runs to the next comma and so keeps its blanks: [New York, b] gives "New
      // York" and "b". Without a comma, find returns npos and the min makes that the end of the
      // list.
      end = std::min(inside.find(','), inside.size());
    }
    list.push_back(TextOf(inside.substr(0, end)));
    inside.remove_prefix(end);
  }
  return list;
}

// One ID=VALUE of a record set.
void AddField(CFeedRecordSetWriter& out, std::string_view word, const SReadContext& at) {
  // Only the first '=' splits the word, so a text value may hold more of them.
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) Fail("not a field: " + Quoted(word));
  const int id = Int32Of(word.substr(0, equals));
  const std::string_view value = word.substr(equals + 1);
  if (value.empty()) Fail("no value: " + Quoted(word));
  // The way the value is written picks the field's type: 7="15" is text, 7=15 an integer, 7=15.0 a
  // double. The marked forms must be tested before the search for a point or an e, or a text such
  // as "1.5" would go in as a number.
  if (value.front() == '"') {
    out.AddText(id, TextOf(value));
  } else if (value.front() == '[') {
    out.AddTextList(id, ListOf(value));
  } else if (value.front() == '\'' || value.substr(0, 2) == "c:") {
    out.AddChar(id, CharOf(value));
  } else if (value.substr(0, 2) == "T:") {
    out.AddTime(id, TimeOf(value, at));
  } else if (value.find_first_of(".eE") != std::string_view::npos) {
    out.AddDouble(id, DoubleOf(value));
  } else {
    // What carries no mark must be a 32-bit number, so text without quotes fails here or in
    // DoubleOf.
    out.AddInt(id, Int32Of(value));
  }
}

// The words of a line after its head, cut at each "|": the first part and then the rows.
std::vector<Words> SplitRows(const Words& words, std::size_t from) {
  // Starts with one part, so parts[0] exists even without words and callers may refer to it at
  // once. "A | x | y" gives three parts: the head and two rows. Only a "|" standing as its own
  // word cuts.
  std::vector<Words> parts(1);
  for (std::size_t i = from; i < words.size(); ++i) {
    if (words[i] == "|") {
      parts.emplace_back();
    } else {
      parts.back().push_back(words[i]);
    }
  }
  return parts;
}

// Guards the indexing that follows it. The count runs from the front of `words`, so a caller that
// starts at `i` asks for i plus what it reads, and the number in the error includes those leading
// words.
void Need(const Words& words, std::size_t count, const char* what) {
  if (words.size() < count) Fail(std::string(what) + " needs " + std::to_string(count) + " words");
}

// "key=value" words of a row or head; the value or empty.
std::string_view Option(const Words& words, std::size_t from, std::string_view key) {
  // The first match wins. "key=" with nothing after it looks the same to the caller as a missing
  // key, so the default stays. The '=' must directly follow the key, so t1 doesn't match t10=5.
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (w.size() > key.size() && w.substr(0, key.size()) == key && w[key.size()] == '=') {
      return w.substr(key.size() + 1);
    }
  }
  return {};
}

// B is the bid; S (sell) and A (ask) both give 1. Other words must be numbers and pass through
// unchanged.
std::int32_t SideOf(std::string_view word) {
  if (word == "B" || word == "b") return BOOKRECORD::kBid;
  if (word == "S" || word == "s" || word == "A" || word == "a") return 1;
  return Int32Of(word);
}

// Reads the fixed words in order with `i`, then the key=value words in whatever order they come.
// The type decides the fixed ones: a full row has a name in front and a book name behind, a short
// row only a name in front, other types neither.
BOOKRECORD BookRowOf(int type, const Words& w, const SReadContext& at) {
  BOOKRECORD row;
  std::size_t i = 0;
  if (type == FeedMsg::DepthFull) {
    // Seven words: the five common ones plus both names. The count has to match the i++ reads
    // below, since nothing else bounds them.
    Need(w, 7, "a full depth row");
    row.FirstName = TextOf(w[i++]);
  } else if (type == FeedMsg::DepthShort) {
    Need(w, 6, "a short depth row");
    row.SecondName = TextOf(w[i++]);
  } else {
    Need(w, 5, "a depth row");
  }
  row.Side = SideOf(w[i++]);
  row.Price = DoubleOf(w[i++]);
  row.Size = Int32Of(w[i++]);
  row.Time = TimeOf(w[i++], at);
  row.Action = Int32Of(w[i++]);
  if (type == FeedMsg::DepthFull) row.BookName = TextOf(w[i++]);
  // `i` now stands past the fixed words. Fields whose key is absent keep what BOOKRECORD's
  // constructor gave them.
  if (auto v = Option(w, i, "c"); !v.empty()) row.Carried = CharOf(v);
  if (auto v = Option(w, i, "v"); !v.empty()) row.CarriedValue = Int32Of(v);
  if (auto v = Option(w, i, "after"); !v.empty()) row.AfterAction = Int32Of(v);
  if (auto v = Option(w, i, "tail"); !v.empty()) row.TailChar = CharOf(v);
  const char* tails[] = {"t1", "t2", "t3"};
  for (int t = 0; t < 3; ++t) {
    if (auto v = Option(w, i, tails[t]); !v.empty()) row.Tail[t] = Int32Of(v);
  }
  return row;
}

SLevel2Row Level2RowOf(const Words& w, const SReadContext& at) {
  Need(w, 6, "a level 2 row");
  SLevel2Row row;
  row.MarketMaker = TextOf(w[0]);
  // A dash for the price leaves that side out and its flag unset. Its size word is skipped but
  // must still be there, because the later words are found by position: "MM - - 10.5 300 09:30:00"
  // is a row with an ask only.
  if (w[1] != "-") {
    row.Bid = DoubleOf(w[1]);
    row.BidSize = Int32Of(w[2]);
    row.Flags |= SLevel2Row::kHasBid;
  }
  if (w[3] != "-") {
    row.Ask = DoubleOf(w[3]);
    row.AskSize = Int32Of(w[4]);
    row.Flags |= SLevel2Row::kHasAsk;
  }
  row.Time = TimeOf(w[5], at);
  return row;
}

STickRow TickRowOf(const Words& w, const SReadContext& at) {
  // Two words are enough to see which kind of row it is; each kind then checks its own length
  // before reading on.
  Need(w, 2, "a tick row");
  STickRow row;
  row.Time = TimeOf(w[0], at);
  if (w[1] == "trade") {
    Need(w, 5, "a trade");
    row.Trade = true;
    row.Price = DoubleOf(w[2]);
    row.Size = Int32Of(w[3]);
    row.Market = CharOf(w[4]);
  } else if (w[1] == "quote") {
    Need(w, 8, "a quote");
    row.Trade = false;
    row.Bid = DoubleOf(w[2]);
    row.Ask = DoubleOf(w[3]);
    row.BidSize = Int32Of(w[4]);
    row.AskSize = Int32Of(w[5]);
    row.BidMarket = CharOf(w[6]);
    row.AskMarket = CharOf(w[7]);
  } else {
    Fail("a tick row is a trade or a quote: " + Quoted(w[1]));
  }
  return row;
}

// Reads from word `i`, as a timed line has other words in front while a row of an answer starts at
// 0.
SHeadline HeadlineOf(const Words& w, std::size_t i, const SReadContext& at) {
  Need(w, i + 5, "a headline");
  SHeadline h;
  h.Time = TimeOf(w[i], at);
  h.Service = TextOf(w[i + 1]);
  h.Story16 = static_cast<std::uint16_t>(Int32Of(w[i + 2]));
  h.Story32 = static_cast<std::uint32_t>(Int32Of(w[i + 3]));
  h.Text = TextOf(w[i + 4]);
  // The symbol is optional here. A timed headline replaces it with the one it names first, and a
  // headlines answer fills it from its key when it is empty.
  if (w.size() > i + 5) h.Symbol = TextOf(w[i + 5]);
  return h;
}

// The record set of an "lrt" or "quote" line: the symbol as field 13, then the fields.
std::string RecordSetOf(const CString& symbol, const Words& w, std::size_t from,
                        const SReadContext& at, std::vector<std::string_view>* times) {
  CFeedRecordSetWriter out;
  out.AddText(13, symbol.Str());
  for (std::size_t i = from; i < w.size(); ++i) {
    // With `times` null, as for "lrt", a lower-case name isn't set aside and fails in AddField,
    // which wants a number before the '='.
    const std::string_view word = w[i];
    // Named values ("lasttime=...") belong to the flat record, not to the record set.
    if (times && !word.empty() && word[0] >= 'a' && word[0] <= 'z') {
      times->push_back(word);
      continue;
    }
    AddField(out, word, at);
  }
  return out.Take();
}

// Builds the record set first and has WalkQuoteRecordSet fill the flat record from it, so a
// "quote" line is written with the same numbered fields as an "lrt" line.
std::string FlatRecordOf(const CString& symbol, const Words& w, std::size_t from,
                         const SReadContext& at) {
  std::vector<std::string_view> times;
  const std::string set = RecordSetOf(symbol, w, from, at, &times);
  CFeedRecordSet reader;
  reader.Load(reinterpret_cast<const BYTE*>(set.data()), static_cast<int>(set.size()));
  QUOTERECORD record;
  QUOTEEXTRA extra;
  SChainInfo chain;
  WalkQuoteRecordSet(reader, record, extra, chain);
  // Set after the walk, so a time named on the line replaces whatever the walk left in that place.
  for (std::string_view word : times) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    // Without an '=', npos + 1 wraps to 0 and the whole word goes to TimeOf, which refuses it.
    const std::int32_t value = TimeOf(word.substr(equals + 1), at);
    if (key == "lasttime") {
      record.SetInt32(QUOTERECORD::kLastTimeAt, value);
    } else if (key == "bidtime") {
      record.SetInt32(QUOTERECORD::kBidTimeAt, value);
    } else if (key == "asktime") {
      record.SetInt32(QUOTERECORD::kAskTimeAt, value);
    } else {
      Fail("not a time of a flat record: " + Quoted(key));
    }
  }
  // The length is given because the record is binary and may hold zero bytes.
  return std::string(reinterpret_cast<const char*>(record.Data()), QUOTERECORD::kSize);
}

// The heap an event keeps beyond its own place in a list.
std::size_t PayloadOf(const SReplayEvent& e) {
  // Capacity rather than size, since reserved room is memory held too. The sum is an estimate for
  // the limit in ReadScript, not an exact count.
  std::size_t bytes = e.message.data.capacity() + e.message.symbol.capacity() +
                      static_cast<std::size_t>(e.key.GetLength() + e.text.GetLength()) +
                      e.ticks.capacity() * sizeof(STickRow) + e.bars.capacity() * sizeof(SBarRow) +
                      e.history.capacity() * sizeof(SHistoryBar) +
                      e.headlines.capacity() * sizeof(SHeadline);
  for (const SHeadline& h : e.headlines) {
    bytes +=
        static_cast<std::size_t>(h.Text.GetLength() + h.Symbol.GetLength() + h.Service.GetLength());
  }
  for (const std::string& row : e.chainRows) bytes += sizeof(std::string) + row.capacity();
  return bytes;
}

// Adds lines to a script it only refers to, which must outlive it. It holds its own copy of the
// context, so the days worked out for one line serve the later ones.
class CScriptReader {
 public:
  CScriptReader(SReplayScript& script, const SReadContext& at) : m_script(script), m_at(at) {}

  // What the line added to the script, in bytes kept.
  std::size_t ReadLine(std::string_view line) {
    const Words w = SplitWords(line);
    // Blank and comment lines add nothing, but ReadScript still counts them, so line numbers in
    // errors match the text.
    if (w.empty()) return 0;
    if (w[0] == "start") {
      Need(w, 3, "start");
      if (w[1] == "fail") {
        // Settings are plain assignments: a later line for the same one replaces the earlier.
        m_script.startResult = Int32Of(w[2]);
      } else if (w[1] == "build") {
        m_script.build = Int32Of(w[2]);
      } else {
        Fail("start takes fail or build");
      }
      return 0;
    }
    if (w[0] == "open") {
      Need(w, 4, "open");
      const int conn = ConnOf(w[1]);
      if (w[2] == "fail") {
        m_script.openResults[conn] = Int32Of(w[3]);
      } else if (w[2] == "status") {
        m_script.connectStatus[conn] = Int32Of(w[3]);
      } else {
        Fail("open takes fail or status");
      }
      return sizeof(std::pair<const int, int>);
    }
    SReplayEvent event;
    // Index of the event's name: 1 after "on", 2 after a time and a connection.
    std::size_t head = 0;
    if (w[0] == "on") {
      event.onRequest = true;
      head = 1;
    } else {
      Need(w, 3, "a timed event");
      long long at = 0;
      // Negative times are refused, so the earliest a timed event can stand is 0 ms.
      if (!ReadInteger(w[0], at) || at < 0) Fail("a line starts with a time in ms or \"on\"");
      event.atMs = at;
      event.conn = ConnOf(w[1]);
      head = 2;
    }
    Need(w, head + 1, "an event");
    ReadEvent(w[head], w, head + 1, event);
    // Measured before the move, which hands the event's buffers to the list and leaves nothing
    // here to count.
    const std::size_t kept = PayloadOf(event);
    // Only the timed list is sorted later; the answers stay in the order of the script.
    auto& list = event.onRequest ? m_script.onRequest : m_script.timed;
    list.push_back(std::move(event));
    return kept;
  }

 private:
  static int ConnOf(std::string_view word) {
    const int conn = FeedConnType(word);
    // FeedConnType gives 0 for a word it doesn't know, so 0 can't serve as a connection in a
    // script.
    if (conn == 0) Fail("no such connection: " + Quoted(word));
    return conn;
  }

  // Names that go through neither this check nor the next, namely lrt, quote and depth, may stand
  // on both kinds of line.
  void OnlyTimed(const SReplayEvent& event, std::string_view name) {
    if (event.onRequest) Fail(std::string(name) + " is not served on request");
  }
  void OnlyOnRequest(const SReplayEvent& event, std::string_view name) {
    if (!event.onRequest) Fail(std::string(name) + " is served on request only");
  }

  // `i` is the index of the first word after the name, and the counts given to Need include the
  // words before it. An exception leaves `e` half filled, which does no harm as ReadLine stores it
  // only after a normal return.
  void ReadEvent(std::string_view name, const Words& w, std::size_t i, SReplayEvent& e) {
    SFeedEvent& m = e.message;
    if (name == "lrt" || name == "quote") {
      Need(w, i + 1, "a level 1 record");
      e.kind = SReplayEvent::Kind::Level1;
      // Replaces the connection written on a timed line: a level 1 record belongs to level 1
      // whatever the line says. Depth does the same with level 2.
      e.conn = FeedConn::Level1;
      e.key = TextOf(w[i]);
      m.symbol = e.key.Str();
      if (name == "lrt") {
        m.type = FeedMsg::RecordSet;
        m.data = RecordSetOf(e.key, w, i + 1, m_at, nullptr);
      } else {
        m.type = FeedMsg::QuoteRecord;
        m.data = FlatRecordOf(e.key, w, i + 1, m_at);
      }
    } else if (name == "status" || name == "statusex") {
      OnlyTimed(e, name);
      Need(w, i + 3, "a status record");
      const bool extended = name == "statusex";
      const CString symbol = TextOf(w[i]);
      // The two trailing numbers are optional and count as 0 when left out.
      const std::int32_t v1 = w.size() > i + 3 ? Int32Of(w[i + 3]) : 0;
      const std::int32_t v2 = w.size() > i + 4 ? Int32Of(w[i + 4]) : 0;
      // The line gives the number before the text, while BuildStatusRecord takes the text first.
      m = SFeedEvent{
          extended ? FeedMsg::StatusEx : FeedMsg::Status, 0, symbol.Str(),
          BuildStatusRecord(symbol, TextOf(w[i + 2]), Int32Of(w[i + 1]), v1, v2, extended)};
    } else if (name == "connect") {
      OnlyTimed(e, name);
      Need(w, i + 1, "connect");
      m.type = FeedMsg::Connect;
      m.status = Int32Of(w[i]);
    } else if (name == "lost") {
      OnlyTimed(e, name);
      m.type = FeedMsg::Lost;
    } else if (name == "raw") {
      OnlyTimed(e, name);
      Need(w, i + 2, "raw");
      // Type and status go through as written, with no check against known messages and no data
      // attached.
      m.type = Int32Of(w[i]);
      m.status = Int32Of(w[i + 1]);
      if (w.size() > i + 2) m.symbol = TextOf(w[i + 2]);
    } else if (name == "depth") {
      ReadDepth(w, i, e);
    } else if (name == "headline") {
      OnlyTimed(e, name);
      Need(w, i + 1, "a headline");
      // The line's first word is the symbol, so the headline's own words start one later.
      SHeadline h = HeadlineOf(w, i + 1, m_at);
      h.Symbol = TextOf(w[i]);
      m = SFeedEvent{FeedMsg::Headlines, 0, h.Symbol.Str(), BuildHeadlines({h})};
    } else if (name == "ticks" || name == "bars" || name == "history" || name == "headlines" ||
               name == "chain") {
      OnlyOnRequest(e, name);
      ReadAnswer(name, w, i, e);
    } else if (name == "story") {
      OnlyOnRequest(e, name);
      Need(w, i + 3, "a story");
      e.kind = SReplayEvent::Kind::Story;
      e.story16 = static_cast<std::uint32_t>(Int32Of(w[i]));
      e.story32 = static_cast<std::uint32_t>(Int32Of(w[i + 1]));
      e.text = TextOf(w[i + 2]);
    } else {
      Fail("no such event: " + Quoted(name));
    }
  }

  void ReadDepth(const Words& w, std::size_t i, SReplayEvent& e) {
    const std::vector<Words> parts = SplitRows(w, i);
    const Words& head = parts[0];
    Need(head, 2, "depth");
    const int type = Int32Of(head[0]);
    // DepthRowSize doubles as the test for a known type. It must come before the rows are read,
    // because BookRowOf treats a type it doesn't name as a plain row.
    if (DepthRowSize(type) == 0) Fail("no such depth type: " + Quoted(head[0]));
    SDepthHeader header;
    header.Symbol = TextOf(head[1]);
    // Missing options leave the header's defaults, which are copied into the event as well as
    // built into the message.
    if (auto v = Option(head, 2, "exch"); !v.empty()) header.Exchange = Int32Of(v);
    if (auto v = Option(head, 2, "id"); !v.empty()) header.RequestId = Int32Of(v);
    e.kind = SReplayEvent::Kind::Depth;
    e.conn = FeedConn::Level2;
    e.key = header.Symbol;
    e.requestId = header.RequestId;
    e.exchange = header.Exchange;
    // The first part is the head, so this compares the number of rows with 1: a message with no
    // rows counts as multi-row, just like one with two.
    e.multiRow = parts.size() - 1 != 1;
    e.message.type = type;
    e.message.symbol = header.Symbol.Str();
    // This type has its own row layout with both sides in one row; the others carry one side per
    // row.
    if (type == FeedMsg::DepthRows) {
      std::vector<SLevel2Row> rows;
      for (std::size_t r = 1; r < parts.size(); ++r) rows.push_back(Level2RowOf(parts[r], m_at));
      e.message.data = BuildLevel2Message(header, rows);
    } else {
      std::vector<BOOKRECORD> rows;
      for (std::size_t r = 1; r < parts.size(); ++r)
        rows.push_back(BookRowOf(type, parts[r], m_at));
      e.message.data = BuildBookMessage(type, header, rows);
    }
  }

  void ReadAnswer(std::string_view name, const Words& w, std::size_t i, SReplayEvent& e) {
    const std::vector<Words> parts = SplitRows(w, i);
    const Words& head = parts[0];
    Need(head, 1, "an answer");
    e.key = TextOf(head[0]);
    // Without rows the loop doesn't run and the answer is stored empty. A stray "|" at the end
    // makes an empty row, which the word counts refuse.
    for (std::size_t r = 1; r < parts.size(); ++r) {
      const Words& row = parts[r];
      if (name == "ticks") {
        e.ticks.push_back(TickRowOf(row, m_at));
      } else if (name == "bars") {
        Need(row, 6, "a bar");
        // Braces evaluate left to right, so with several bad words the error names the first. The
        // last word of a bar is an integer; in a history row the first is an integer and the last
        // a double.
        e.bars.push_back(SBarRow{TimeOf(row[0], m_at), DoubleOf(row[1]), DoubleOf(row[2]),
                                 DoubleOf(row[3]), DoubleOf(row[4]), Int32Of(row[5])});
      } else if (name == "history") {
        Need(row, 6, "a history bar");
        e.history.push_back(SHistoryBar{Int32Of(row[0]), DoubleOf(row[1]), DoubleOf(row[2]),
                                        DoubleOf(row[3]), DoubleOf(row[4]), DoubleOf(row[5])});
      } else if (name == "headlines") {
        SHeadline h = HeadlineOf(row, 0, m_at);
        // An answer under "*" isn't for one symbol, so its rows keep an empty symbol when they
        // give none.
        if (h.Symbol.IsEmpty() && e.key != "*") h.Symbol = e.key;
        e.headlines.push_back(h);
      } else {
        Need(row, 1, "a chain row");
        e.chainRows.push_back(TextOf(row[0]));
      }
    }
    using K = SReplayEvent::Kind;
    // History, headlines and chains also set their connection; ticks and bars leave the event's
    // default.
    if (name == "ticks") {
      e.kind = K::Ticks;
      // "wide" counts only as the word right after the key.
      e.wideTicks = head.size() > 1 && head[1] == "wide";
    } else if (name == "bars") {
      e.kind = K::Bars;
    } else if (name == "history") {
      e.kind = K::History;
      e.conn = FeedConn::History;
    } else if (name == "headlines") {
      e.kind = K::Headlines;
      e.conn = FeedConn::News;
    } else {
      e.kind = K::Chain;
      e.conn = FeedConn::Level1;
    }
  }

  SReplayScript& m_script;
  SReadContext m_at;
};

// Hands out a text's lines one at a time, each without its line end; false at the end, or with
// `why` set when a line is longer than the limit.
using LineSource = std::function<bool(std::string_view& line, std::string& why)>;

// The loop shared by both entry points. When it returns false, `script` still holds what the
// earlier lines added, unsorted, so it isn't fit to play.
bool ReadScript(const LineSource& next, std::int64_t today, SReplayScript& script, CString* error,
                const SReplayLimits& limits) {
  const LocalTimeParts day = ToLocalParts(today);
  CScriptReader reader(script, SReadContext{day.year, day.month, day.day, {}});
  std::size_t payload = 0;
  int number = 0;
  std::string_view line;
  std::string why;
  while (next(line, why)) {
    ++number;
    try {
      // Thrown inside the try so that an overlong line is reported with its number like other
      // errors.
      if (!why.empty()) Fail(why);
      payload += reader.ReadLine(line);
      // The lists' own room counts too: it grows by half again at a time.
      const std::size_t kept =
          payload + (script.timed.capacity() + script.onRequest.capacity()) * sizeof(SReplayEvent);
      // Checked after the line is stored, so the error names the line that went over. The shift
      // turns bytes into MiB: 67108864 >> 20 is 64.
      if (kept > limits.maxEventBytes) {
        Fail("the events up to here take more than " + std::to_string(limits.maxEventBytes >> 20) +
             " MiB of memory");
      }
    } catch (const SBadLine& bad) {
      if (error) error->Format("line %d: %s", number, bad.why);
      return false;
    }
  }
  script.lineCount = number;
  // A recording is mostly in order already.
  const auto earlier = [](const SReplayEvent& a, const SReplayEvent& b) { return a.atMs < b.atMs; };
  // The sort must be stable: events with the same time have to play in the order they were
  // written, for instance a record and the one that replaces it. The check first spares an ordered
  // script the sort and its extra memory.
  if (!std::is_sorted(script.timed.begin(), script.timed.end(), earlier)) {
    std::stable_sort(script.timed.begin(), script.timed.end(), earlier);
  }
  return true;
}

std::string LongLine(const SReplayLimits& limits) {
  return "the line is longer than " + std::to_string(limits.maxLineBytes) + " bytes";
}

// Reads a file a piece at a time: what it holds is never in memory whole, only the line read
// and the events kept.
class CFileLines {
 public:
  // Borrows both: the caller closes the descriptor, and the limits must outlive this object.
  CFileLines(int fd, const SReplayLimits& limits) : m_fd(fd), m_limits(limits) {}

  // The line handed out is a view into the buffer and holds only until the next call, which may
  // erase or move what it points to.
  bool Next(std::string_view& line, std::string& why) {
    for (;;) {
      // Resumes where the last search stopped, so a line that arrives in several pieces isn't
      // searched from its start each time.
      const std::size_t end = m_buffer.find('\n', m_scanned);
      if (end != std::string::npos) {
        line = std::string_view(m_buffer).substr(m_at, end - m_at);
        m_at = m_scanned = end + 1;
        if (line.size() > m_limits.maxLineBytes) why = LongLine(m_limits);
        return true;
      }
      m_scanned = m_buffer.size();
      // Stops a line with no end in sight from filling memory: the buffer holds at most about the
      // limit plus one piece of it. The position doesn't move on, so the caller must stop once
      // `why` is set, as ReadScript does.
      if (m_buffer.size() - m_at > m_limits.maxLineBytes) {
        why = LongLine(m_limits);
        return true;
      }
      if (m_ended) {
        // A file that ends in a line end gives no extra empty line; a last line without one is
        // still handed out below.
        if (m_at == m_buffer.size()) return false;
        line = std::string_view(m_buffer).substr(m_at);
        m_at = m_scanned = m_buffer.size();
        return true;
      }
      // Drops the lines already handed out and shifts both positions. With m_at at 65000 in a
      // buffer of 65536 bytes, 536 bytes stay, m_scanned becomes 536 and m_at 0.
      m_buffer.erase(0, m_at);
      m_scanned -= m_at;
      m_at = 0;
      const std::size_t had = m_buffer.size();
      // Makes room for a full piece, reads straight into it, then cuts the buffer back to what
      // arrived.
      m_buffer.resize(had + kPiece);
      ssize_t got = 0;
      do {
        got = ::read(m_fd, m_buffer.data() + had, kPiece);
      } while (got < 0 && errno == EINTR);
      // Taken before the resize, as later calls may change errno.
      if (got < 0) m_failure = std::strerror(errno);
      m_buffer.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
      // An error ends the reading just as the end of the file does; only Failure tells the two
      // apart.
      m_ended = got <= 0;
    }
  }
  // Why the reading stopped early; empty when the file was read to its end.
  const std::string& Failure() const { return m_failure; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;
  int m_fd;
  const SReplayLimits& m_limits;
  std::string m_buffer;
  std::size_t m_at = 0;       // where the next line starts
  std::size_t m_scanned = 0;  // searched for a line end up to here
  bool m_ended = false;
  std::string m_failure;
};

}  // namespace

bool ParseReplayScript(std::string_view text, std::int64_t today, SReplayScript& script,
                       CString* error, const SReplayLimits& limits) {
  // The lambda eats its way through `text`, which is this function's own copy of the view, so the
  // caller's isn't changed.
  const LineSource next = [&text, &limits](std::string_view& line, std::string& why) {
    if (text.empty()) return false;
    const std::size_t end = std::min(text.find('\n'), text.size());
    line = text.substr(0, end);
    // Skips the line end too, held to what is left: in "a\nb" the first line removes 2 characters
    // and the last removes 1, not 2.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.size() > limits.maxLineBytes) why = LongLine(limits);
    return true;
  };
  return ReadScript(next, today, script, error, limits);
}

bool LoadReplayScript(const CString& path, std::int64_t today, SReplayScript& script,
                      CString* error, const SReplayLimits& limits) {
  // Without O_NONBLOCK a FIFO in the file's place would hold the start-up until a writer came.
  const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  std::string refused;
  // fstat runs only when the open worked, so errno belongs to the call that failed. Asking the
  // open descriptor, not the path, means the file tested is the one that is read.
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    refused = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refused = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
  }
  if (!refused.empty()) {
    // The descriptor may be open here, when fstat failed or the file is of the wrong kind. The
    // error text was copied before, so close can't change it.
    if (fd >= 0) ::close(fd);
    if (error) error->Format("%s cannot be read: %s", path.GetString(), refused.c_str());
    return false;
  }
  CFileLines lines(fd, limits);
  const bool read = ReadScript(
      [&lines](std::string_view& line, std::string& why) { return lines.Next(line, why); }, today,
      script, error, limits);
  ::close(fd);
  // Both are needed: a read error ends the lines early, and a script cut off between lines would
  // otherwise pass as complete.
  if (read && lines.Failure().empty()) return true;
  // If ReadScript failed, *error already holds "line N: ..." and the path goes in front of it. If
  // it succeeded, the fault was in reading the file and the message is made here.
  if (error) {
    *error =
        read ? CString(path + " cannot be read: " + lines.Failure().c_str()) : path + ": " + *error;
  }
  return false;
}
