#pragma once
// The replay file: recorded market data in a readable text form, one event a line. A line is
// either timed (milliseconds from the start of the replay, then the connection) or served on
// request ("on"), or a directive:
//
//   # comment
//   start build 220                      the build Start reports ("start fail -7": Start fails)
//   open History fail -5                 opening the connection fails with -5
//   open L2 status 3                     its first connect message carries status 3
//   0 L1 lrt IBM 19=14525 36='2' 16=T:09:30:00 17="T"     a level 1 record set, fields by id
//   0 L1 quote IBM 19=14525 lasttime=T:09:30:00           a flat level 1 record (type 23)
//   0 L1 status IBM 4 "text" [value value]                a status record ("statusex": type 78)
//   0 L2 connect 0 | 0 L2 lost | 0 L2 raw 86 0 [symbol]   connection events, any message
//   0 L2 depth 203 IBM exch=1 id=3001 | NSDQ 145.10 5 145.20 3 09:30:00 | ...
//   0 News headline IBM 09:30:00 "DJ" 12 345 "IBM rises"  a headline nobody asked for
//   on lrt IBM ...                       the image a symbol's advise gets before any timed one
//   on depth 201 IBM exch=1 id=5001 | ... the snapshot a depth subscription gets
//   on ticks IBM [wide] | 09:30:00 trade 145.25 100 N | 09:30:01 quote 145.2 145.3 5 3 N P
//   on bars IBM | 09:30:00 145.00 145.50 144.90 145.25 12000
//   on history IBM | 20251230 140.0 146.0 139.5 145.0 3000000
//   on headlines IBM | 09:30:00 "DJ" 12 345 "IBM rises"     ("*" answers an empty key)
//   on story 12 345 "The whole story."
//   on chain IBM | "345|O:IBM 130920C145000|497|OC|123|145|122|20130920"
//
// Each "on" line of ticks, bars or history is one piece of the answer; the last one ends it.
// Depth rows: 203 "MM BID BIDSIZE ASK ASKSIZE TIME" ("-" for a side not there); 201 "NAME SIDE
// PRICE SIZE TIME ACTION BOOK"; 202 "SIDE PRICE SIZE TIME ACTION"; 205 "NAME2 SIDE PRICE SIZE
// TIME ACTION"; each may add c=CHAR v=N after=N tail=CHAR t1= t2= t3=. SIDE is B or S.
// Field values: 12 an integer, 1.5 a double, 'A' or c:65 a character, "text" a text (\" \\ \n
// escapes), T:... a time, ["a","b"] a list of texts. Times: HH:MM:SS today, YYYYMMDD-HH:MM:SS,
// both local, or @N seconds since 1970.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dovefeed/feed/FeedRows.h"
#include "dovefeed/feed/FeedSourceBase.h"
#include "platform/base/String.h"

struct SReplayEvent {
  enum class Kind {
    Message,  // a message as it stands: connection events, status records, headlines
    Level1,   // a record set or flat record of `key`: the symbol's image
    Depth,    // a depth message of `key` and `requestId`
    Ticks,
    Bars,
    History,
    Headlines,
    Story,
    Chain,
  };
  Kind kind = Kind::Message;
  bool onRequest = false;
  std::int64_t atMs = 0;
  int conn = 0;
  CString key;  // the feed symbol (or headline key) the event belongs to
  std::int64_t requestId = 0;
  int exchange = 0;
  bool multiRow = false;  // a depth message of more than one row: a snapshot
  SFeedEvent message;     // built at once where nothing is left to a request
  // What an answer is built from when the request comes.
  bool wideTicks = false;
  std::vector<STickRow> ticks;
  std::vector<SBarRow> bars;
  std::vector<SHistoryBar> history;
  std::vector<SHeadline> headlines;
  std::uint32_t story16 = 0;
  std::uint32_t story32 = 0;
  CString text;
  std::vector<std::string> chainRows;
};

struct SReplayScript {
  int startResult = kFeedOk;
  int build = CFeedSourceBase::kBuild;
  std::map<int, int> openResults;
  std::map<int, int> connectStatus;
  std::vector<SReplayEvent> timed;  // in time order
  std::vector<SReplayEvent> onRequest;
  int lineCount = 0;
};

// What reading a replay file may cost at most. A file without line ends (binary data) is not
// read whole before it is refused, and a recording too big for memory is refused at the line
// that makes it so.
struct SReplayLimits {
  std::size_t maxLineBytes = std::size_t{1} << 20;
  // The events' memory, near enough.
  std::size_t maxEventBytes = std::size_t{512} << 20;
};

// Reads a replay file's text; `today` is the local midnight that "HH:MM:SS" times count from.
// False on the first line that does not read, with "line N: why" in `error`.
bool ParseReplayScript(std::string_view text, std::int64_t today, SReplayScript& script,
                       CString* error, const SReplayLimits& limits = {});
// The same for a file, read a piece at a time; a failure names the file.
bool LoadReplayScript(const CString& path, std::int64_t today, SReplayScript& script,
                      CString* error, const SReplayLimits& limits = {});
