// Reading replay files: each event becomes the message a feed would deliver, and a line that
// does not read is refused with its number and why.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "dovefeed/feed/QuoteRecord.h"
#include "dovefeed/feed/RecordSet.h"
#include "dovefeed/feed/ReplayScript.h"
#include "platform/base/Time.h"
#include "testsupport/TempFolder.h"

namespace {

const std::int64_t kToday = MakeLocalTime(2026, 1, 5, 12, 0, 0);

// A script that does not parse fails the test with the parser's own message, but the test goes on
// with what was read.
SReplayScript Read(const char* text) {
  SReplayScript script;
  CString error;
  EXPECT_TRUE(ParseReplayScript(text, kToday, script, &error)) << error.GetString();
  return script;
}

CFeedRecord RecordOf(const SFeedEvent& m) {
  return CFeedRecord(reinterpret_cast<const BYTE*>(m.data.data()), static_cast<int>(m.data.size()));
}

}  // namespace

TEST(ReplayScripts, ReadDirectivesTimedAndOnRequestLines) {
  // The line for 500 ms is written first on purpose, so that it must be moved behind the two at 0,
  // which in turn must keep the order they have here.
  const SReplayScript script = Read(R"(# a recording
start build 220
open History fail -5
open L2 status 3
500 L1 lrt IBM 19=14525 36=c:2 16=T:09:30:00 52=1.5 58="a \"b\"" 495=["x","y z"]
0   News headline IBM 09:31:00 "DJ" 12 345 "IBM rises"
0   L2 lost
on ticks IBM wide | 09:30:00 trade 145.25 100 N
)");
  EXPECT_EQ(script.build, 220);
  EXPECT_EQ(script.openResults.at(FeedConn::History), -5);
  EXPECT_EQ(script.connectStatus.at(FeedConn::Level2), 3);
  ASSERT_EQ(script.timed.size(), 3u);
  EXPECT_EQ(script.timed[0].message.type, FeedMsg::Headlines) << "timed lines in time order";
  EXPECT_EQ(script.timed[1].message.type, FeedMsg::Lost) << "equal times keep their order";
  const SReplayEvent& lrt = script.timed[2];
  EXPECT_EQ(lrt.atMs, 500);
  EXPECT_EQ(lrt.kind, SReplayEvent::Kind::Level1);
  EXPECT_EQ(lrt.key, "IBM");
  EXPECT_EQ(lrt.message.type, FeedMsg::RecordSet);

  CFeedRecordSet set;
  // The message is decoded with the same record set reader and walk that FeedRecordsTest covers,
  // so what is checked is the bytes the parser built and not its own notes about the line.
  set.Load(reinterpret_cast<const BYTE*>(lrt.message.data.data()),
           static_cast<int>(lrt.message.data.size()));
  QUOTERECORD record;
  QUOTEEXTRA extra;
  SChainInfo chain;
  const SQuoteWalk walk = WalkQuoteRecordSet(set, record, extra, chain);
  EXPECT_EQ(walk.Symbol, "IBM") << "the symbol comes first as field 13";
  EXPECT_EQ(record.Int32(QUOTERECORD::kLastAt), 14525);
  // 36=c:2 is the character with the value 2, not the digit '2', which would be 50.
  EXPECT_EQ(record.Byte(QUOTERECORD::kPriceCodeAt), 2);
  EXPECT_EQ(record.TimeParts(QUOTERECORD::kUpdateTimeAt), MakeLocalTime(2026, 1, 5, 9, 30, 0));
  EXPECT_EQ(extra.Value1, 1.5);
  EXPECT_STREQ(extra.Text, "a \"b\"");
  EXPECT_EQ(chain.Bundle, (std::vector<std::string>{"x", "y z"}));

  SHeadline headline;
  ASSERT_TRUE(ReadHeadline(RecordOf(script.timed[0].message), 0, headline));
  EXPECT_EQ(headline.Symbol, "IBM");
  EXPECT_EQ(headline.Story32, 345u);
  // Nobody asked for a timed headline, so its request number is 0.
  EXPECT_EQ(headline.Request, 0);
  ASSERT_EQ(script.onRequest.size(), 1u);
  // The answer is kept as rows and a width flag, not as a finished message, because it is built
  // only when the request comes.
  EXPECT_TRUE(script.onRequest[0].wideTicks);
  EXPECT_EQ(script.onRequest[0].ticks[0].Price, 145.25);
}

TEST(ReplayScripts, DepthLinesBuildTheirRows) {
  // The two rows give their times in both forms: 09:30:00 depends on the day passed in and the
  // local zone, while @1767600000 is taken as it stands.
  const SReplayScript script = Read(R"(
0 L2 depth 203 IBM exch=1 id=3001 | NSDQ 145.10 5 - - 09:30:00 | ARCA 145.09 2 145.20 3 @1767600000
on depth 201 IBM exch=1 id=5001 | MM1 B 10.25 100 09:30:00 1 ARCA c=x | MM2 S 10.26 200 09:30:01 2 BATS
)");
  const SReplayEvent& level2 = script.timed[0];
  // Two rows in one message mark it as a snapshot.
  EXPECT_TRUE(level2.multiRow);
  EXPECT_EQ(level2.requestId, 3001);
  const CFeedRecord record = RecordOf(level2.message);
  SLevel2Row first;
  SLevel2Row second;
  ASSERT_TRUE(ReadLevel2Row(record, 0, first));
  ASSERT_TRUE(ReadLevel2Row(record, 1, second));
  EXPECT_EQ(first.Flags, SLevel2Row::kHasBid) << "\"-\" leaves the ask out";
  EXPECT_EQ(first.Time, MakeLocalTime(2026, 1, 5, 9, 30, 0));
  EXPECT_EQ(second.Flags, SLevel2Row::kHasBid | SLevel2Row::kHasAsk);
  EXPECT_EQ(second.Time, 1767600000);

  const SReplayEvent& book = script.onRequest[0];
  EXPECT_TRUE(book.onRequest);
  BOOKRECORD row;
  // Row 1 is read first: its S makes it an ask. Row 0 is then read into the same variable for c=x,
  // which was given on the first row only.
  ASSERT_TRUE(ReadBookRow(RecordOf(book.message), FeedMsg::DepthFull, 1, row));
  EXPECT_EQ(row.FirstName, "MM2");
  EXPECT_TRUE(row.IsAsk());
  EXPECT_EQ(row.BookName, "BATS");
  ASSERT_TRUE(ReadBookRow(RecordOf(book.message), FeedMsg::DepthFull, 0, row));
  EXPECT_EQ(row.Carried, 'x');
}

TEST(ReplayScripts, ALineThatDoesNotReadIsRefusedWithItsNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 L1 lrt IBM 19=abc", "line 1: not a number: \"abc\""},
      {"\n0 L9 lost", "line 2: no such connection: \"L9\""},
      {"soon L1 lost", "line 1: a line starts with a time in ms or \"on\""},
      {"on status IBM 4 \"x\"", "line 1: status is not served on request"},
      {"0 L1 ticks IBM", "line 1: ticks is served on request only"},
      {"0 L2 depth 204 IBM", "line 1: no such depth type: \"204\""},
      {"0 L1 lrt IBM 58=\"open", "line 1: unclosed text: \"open"},
      {"on ticks IBM | 09:30 trade 1 1 N", "line 1: not a time: \"09:30\""},
      {"0 L1 dance", "line 1: no such event: \"dance\""},
  };
  for (const auto& c : cases) {
    SReplayScript script;
    CString error;
    EXPECT_FALSE(ParseReplayScript(c.text, kToday, script, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ReplayScripts, TheSampleThatShipsReads) {
  SReplayScript script;
  CString error;
  ASSERT_TRUE(LoadReplayScript(DOVEFEED_SAMPLE_REPLAY, kToday, script, &error))
      << error.GetString();
  // The counts are those of the sample file itself, so adding or removing an event there means
  // changing them here.
  EXPECT_EQ(script.timed.size(), 5u);
  EXPECT_EQ(script.onRequest.size(), 9u);
}

// Files that would cost more than a replay may: each is read a piece at a time and refused at
// the line where it stops being a replay or grows too big, naming the file, the line and why.
TEST(ReplayScripts, AFileIsReadAPieceAtATimeAndRefusedWhereItWouldCostTooMuch) {
  const CTempFolder folder("dovefeed-replay");
  // This must stop the test: with an empty path the file name below would point into the root
  // folder.
  ASSERT_FALSE(folder.Path().empty());
  const std::string file = folder.Path() + "/Dovefeed.replay";
  const auto repeat = [&file](const std::string& piece, int times, const std::string& last) {
    // Truncating lets every case write the same file without leftovers from the one before; binary
    // mode keeps the bytes as given.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < times; ++i) out << piece;
    out << last;
  };
  SReplayLimits small;
  // With 1 MiB, 4000 events are enough to pass the limit as soon as one is counted at more than
  // 262 bytes, so the file can stay small.
  small.maxEventBytes = 1 << 20;
  struct Case {
    const char* name;
    std::function<void()> write;
    SReplayLimits limits;
    std::string path;
    std::string error;
  };
  // 100 times 1048576 line ends put the bad line at 104857601. The binary file is 64 times 65536
  // bytes, 4 MiB without a line end, so the default line limit of 1 MiB stops it. The last two
  // must be refused by their type before any reading: a FIFO without a writer would block, and
  // /dev/zero never ends.
  const Case cases[] = {
      // Room for one event a line would be 32 GB.
      {"100 MiB of line ends",
       [&] { repeat(std::string(1 << 20, '\n'), 100, "0 L1 dance\n"); },
       {},
       file,
       file + ": line 104857601: no such event: \"dance\""},
      {"binary data",
       [&] { repeat(std::string(1 << 16, '\x01'), 64, ""); },
       {},
       file,
       file + ": line 1: the line is longer than 1048576 bytes"},
      {"more events than memory is allowed for", [&] { repeat("0 L1 lrt IBM 19=1\n", 4000, ""); },
       small, file, ""},
      {"a FIFO",
       [&] { ASSERT_EQ(::mkfifo((file + ".fifo").c_str(), 0600), 0); },
       {},
       file + ".fifo",
       file + ".fifo cannot be read: it is not a regular file"},
      {"a device", [] {}, {}, "/dev/zero", "/dev/zero cannot be read: it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is written here and not while the table is built, because the cases share one path
    // and each would overwrite the last.
    c.write();
    SReplayScript script;
    CString error;
    EXPECT_FALSE(LoadReplayScript(c.path.c_str(), kToday, script, &error, c.limits));
    // An empty `error` marks the case whose line number depends on how much memory an event takes,
    // so only the fixed part of the message is looked for.
    if (c.error.empty()) {
      EXPECT_NE(error.Find("take more than 1 MiB of memory"), -1) << error.GetString();
      // Fewer than 4000 events shows that reading stopped on the way and not after the whole file
      // was in memory.
      EXPECT_LT(script.timed.size(), 4000u);
    } else {
      EXPECT_EQ(error, c.error.c_str());
    }
  }
}
