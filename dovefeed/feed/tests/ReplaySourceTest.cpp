// The replay source plays its file like a feed: on the loop's clock, only what is subscribed,
// each request answered from the file with the request's number.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dovefeed/feed/FeedRecords.h"
#include "dovefeed/feed/QuoteRecord.h"
#include "dovefeed/feed/RecordSet.h"
#include "dovefeed/feed/ReplayFeedSource.h"
#include "platform/base/Time.h"
#include "platform/loop/ManualClockPump.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr UINT kNotice = 1025;

// Installs a manual clock before the loop that reads it is made.
struct SClockInstalled {
  // The clock is global, so the destructor takes it away again and no later test is left reading a
  // destroyed ManualClock.
  explicit SClockInstalled(ManualClock& clock) { SetClock(&clock); }
  ~SClockInstalled() { SetClock(nullptr); }
};

class CNoticeCounter : public CMsgTarget {
 public:
  // Registering with the loop yields the window handle that the source posts its notices to; the
  // destructor gives it back, so no message reaches a dead object.
  explicit CNoticeCounter(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {}
  ~CNoticeCounter() override { CMsgLoop::Unregister(m_hwnd); }
  LRESULT OnLoopMessage(UINT msg, WPARAM, LPARAM) override {
    if (msg == kNotice) ++notices;
    return 0;
  }
  HWND Handle() const { return m_hwnd; }
  int notices = 0;

 private:
  HWND m_hwnd;
};

// Each test runs on a clock that moves only through Advance, so a record's play time can be
// checked to the millisecond without real waiting.
class ReplaySource : public ::testing::Test {
 protected:
  ReplaySource() { EXPECT_FALSE(m_folder.empty()); }

  // Returns a source that is parsed and already started. The script is parsed against the same
  // manual clock that Advance moves, so its offsets count from the moment of this call.
  std::unique_ptr<CReplayFeedSource> Started(const char* text,
                                             ReplayPace pace = ReplayPace::Recorded) {
    SReplayScript script;
    CString error;
    EXPECT_TRUE(ParseReplayScript(text, m_clock.Now(), script, &error)) << error.GetString();
    SReplaySettings settings;
    settings.pace = pace;
    settings.folder = (m_folder / "Feed").string();
    auto source = std::make_unique<CReplayFeedSource>(settings, std::move(script));
    BYTE result[IFeedApi::kResultBlockSize];
    EXPECT_EQ(source->Start(221, nullptr, result), kFeedOk);
    return source;
  }
  FeedHandle Open(CReplayFeedSource& source, int type) {
    FeedHandle handle = 0;
    // Each connection sends its notices to the one counting window under the same message number,
    // so m_window.notices is a total over all connections a test opens.
    EXPECT_EQ(source.OpenConnection("", "", "", type, handle, m_window.Handle(), kNotice, 0),
              kFeedOk);
    return handle;
  }
  // Every message waiting on the connection.
  static std::vector<SFeedEvent> Drain(IFeedApi& source, FeedHandle handle) {
    // Reads until GetMessage returns something other than kFeedOk. An empty queue and an error end
    // the loop alike, and a message above 32768 bytes would end it too and stay queued, so tests
    // check the number of events they get.
    std::vector<SFeedEvent> got;
    for (;;) {
      SFeedEvent e;
      char symbol[255];
      std::string data(32768, '\0');
      // On entry size is the room in the buffer, on return the length of the message. Hence it is
      // set anew on each pass, and the data is cut to it afterwards.
      int size = static_cast<int>(data.size());
      const int r = source.GetMessage(handle, e.type, e.status, symbol, sizeof symbol,
                                      reinterpret_cast<BYTE*>(data.data()), size, false);
      if (r != kFeedOk) break;
      e.symbol = symbol;
      e.data = data.substr(0, size);
      got.push_back(e);
    }
    return got;
  }
  // Decodes the record set the way a consumer does and returns the last price. The scripts set it
  // as field 19, so "19=2" comes back as 2.
  static std::int32_t LastOf(const SFeedEvent& e) {
    CFeedRecordSet set;
    set.Load(reinterpret_cast<const BYTE*>(e.data.data()), static_cast<int>(e.data.size()));
    QUOTERECORD record;
    QUOTEEXTRA extra;
    SChainInfo chain;
    WalkQuoteRecordSet(set, record, extra, chain);
    return record.Int32(QUOTERECORD::kLastAt);
  }
  // A failed assertion here leaves only this helper, not the test that called it.
  void Advance(std::int64_t ms) { ASSERT_TRUE(AdvanceAndPump(m_loop, m_clock, ms)); }

  // The order of these members matters. The clock is installed before the loop is built, and the
  // window needs a loop to register with; destruction runs the other way, so the window goes first
  // and the clock last.
  ManualClock m_clock;
  SClockInstalled m_installed{m_clock};
  CMsgLoop m_loop;
  CNoticeCounter m_window{m_loop};
  CTempFolder m_temp{"dovefeed-replay"};
  std::filesystem::path m_folder{m_temp.Path()};
};

}  // namespace

TEST_F(ReplaySource, AnAdvisedSymbolGetsItsImageThenEachRecordAsItPlays) {
  auto source = Started(R"(
on   lrt IBM 19=1
1000 L1 lrt IBM 19=2
1000 L1 lrt MSFT 19=3
2000 L1 lrt IBM 19=4
)");
  const FeedHandle l1 = Open(*source, FeedConn::Level1);
  // The notice is a message in the loop's queue, so the window counts it only once the loop is
  // pumped.
  m_loop.PumpPending();
  EXPECT_EQ(m_window.notices, 1) << "the connect message";
  // Takes the connect message away, so that the later counts are of record sets alone.
  ASSERT_EQ(Drain(*source, l1).size(), 1u);

  ASSERT_EQ(source->AddSymbol(l1, "IBM", FeedMode::Advise), kFeedOk);
  std::vector<SFeedEvent> got = Drain(*source, l1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, FeedMsg::RecordSet);
  EXPECT_EQ(got[0].symbol, "IBM");
  EXPECT_EQ(LastOf(got[0]), 1) << "before anything played: the file's image";

  // 999 ms is one short of the records' time and 1 ms more reaches it, which pins the play time to
  // exactly 1000.
  Advance(999);
  EXPECT_TRUE(Drain(*source, l1).empty());
  Advance(1);
  got = Drain(*source, l1);
  ASSERT_EQ(got.size(), 1u) << "MSFT is not advised";
  EXPECT_EQ(LastOf(got[0]), 2);

  // MSFT's record played at 1000 while nobody had advised it. The source must remember each
  // symbol's latest record even when it delivers nothing, or this image would be missing.
  source->AddSymbol(l1, "MSFT", FeedMode::Advise);
  got = Drain(*source, l1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(LastOf(got[0]), 3) << "the latest record played";
  source->DeleteSymbol(l1, "IBM");
  // Brings the clock to 2000, where the IBM record with 19=4 plays. IBM was deleted just before,
  // so nothing arrives.
  Advance(1000);
  EXPECT_TRUE(Drain(*source, l1).empty());
}

// The same line, recorded at 1000 ms, plays after 1000, after a tenth of that (100), or with no
// wait. The clock is not set back between cases, so each new source must count from its own start.
TEST_F(ReplaySource, PlaysAsRecordedFasterOrAtOnce) {
  const struct {
    ReplayPace pace;
    std::int64_t playedAfter;
  } cases[] = {{ReplayPace::Recorded, 1000}, {ReplayPace::Fast, 100}, {ReplayPace::Instant, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playedAfter);
    auto source = Started("1000 News headline IBM 09:30:00 DJ 1 2 \"up\"", c.pace);
    const FeedHandle news = Open(*source, FeedConn::News);
    std::vector<SFeedEvent> got = Drain(*source, news);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].type, FeedMsg::Connect);
    // For the paces that wait, only the connect message is there at first. The clock then stops 10
    // ms short (at 990 or 90), where nothing may have played, and goes the last 10.
    if (c.playedAfter > 0) {
      EXPECT_EQ(got.size(), 1u);
      Advance(c.playedAfter - 10);
      EXPECT_TRUE(Drain(*source, news).empty());
      Advance(10);
      got = Drain(*source, news);
      // An empty event stands in for the connect message drained above, so the headline is at
      // index 1 here as it is with the instant pace.
      got.insert(got.begin(), SFeedEvent());
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].type, FeedMsg::Headlines);
  }
}

// The headline is due at 0 ms, before News is opened, yet it is delivered, and after the connect
// message. The L2 line has no open connection and must not turn up on News.
TEST_F(ReplaySource, TimedMessagesWaitForTheirConnection) {
  auto source = Started("0 News headline IBM 09:30:00 DJ 1 2 \"up\"\n0 L2 lost");
  const FeedHandle news = Open(*source, FeedConn::News);
  const std::vector<SFeedEvent> got = Drain(*source, news);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, FeedMsg::Connect);
  EXPECT_EQ(got[1].type, FeedMsg::Headlines);
}

TEST_F(ReplaySource, DirectivesDecideTheStartAndTheOpenings) {
  auto source = Started("start build 220\nopen History fail -5\nopen L2 status 3");
  BYTE result[IFeedApi::kResultBlockSize];
  // Started has already started the source; this second call is made to read the result block,
  // which the helper discards. The script's build wins over the 221 passed in.
  ASSERT_EQ(source->Start(221, nullptr, result), kFeedOk);
  // The build is stored in two bytes, low byte first: 220 is 220 | 0 << 8.
  EXPECT_EQ(result[IFeedApi::kResultBuildAt] | result[IFeedApi::kResultBuildAt + 1] << 8, 220);
  // Starts at 9 so that the check below proves that a failed opening writes 0 to the handle.
  FeedHandle history = 9;
  EXPECT_EQ(
      source->OpenConnection("", "", "", FeedConn::History, history, m_window.Handle(), kNotice, 0),
      -5);
  EXPECT_EQ(history, 0);
  // Unlike "fail", "status" lets the opening succeed; the 3 arrives as the status of the connect
  // message.
  const std::vector<SFeedEvent> got = Drain(*source, Open(*source, FeedConn::Level2));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, 3);

  // Built without a parsed script, so Start has to read the file itself, and reports its absence
  // by its return value and GetError.
  CReplayFeedSource missing(SReplaySettings{(m_folder / "none.replay").string()});
  EXPECT_NE(missing.Start(221, nullptr, result), kFeedOk);
  EXPECT_NE(missing.GetError().Find("cannot be read"), -1) << missing.GetError().GetString();
}

TEST_F(ReplaySource, GetMessageKeepsAMessageThatDoesNotFit) {
  auto source = Started("0 L2 raw 86 0 IBM");
  const FeedHandle l2 = Open(*source, FeedConn::Level2);
  int type = -1;
  int status = -1;
  char symbol[8];
  BYTE data[4];
  int size = 0;
  // A size of 0 is enough here, because a message without data fits any buffer.
  ASSERT_EQ(source->GetMessage(l2, type, status, symbol, sizeof symbol, data, size, false), kFeedOk)
      << "the connect message has no data";
  EXPECT_EQ(type, FeedMsg::Connect);
  ASSERT_EQ(Drain(*source, l2).size(), 1u) << "the raw event";
  // Five bytes of data against room for four. The refused call sets size to the 5 bytes needed and
  // leaves the message queued, so the next call with a larger buffer still gets it.
  source->Queue(FeedConn::Level2, SFeedEvent{FeedMsg::Notice, 0, "LONGSYMBOL", "12345"});
  size = sizeof data;
  EXPECT_EQ(source->GetMessage(l2, type, status, symbol, sizeof symbol, data, size, false),
            kFeedBufferTooSmall);
  EXPECT_EQ(size, 5);
  size = 5;
  BYTE bigger[5];
  EXPECT_EQ(source->GetMessage(l2, type, status, symbol, sizeof symbol, bigger, size, false),
            kFeedOk);
  // Only data that does not fit is refused. A long symbol is shortened: 8 chars hold 7 letters and
  // the terminating zero.
  EXPECT_STREQ(symbol, "LONGSYM") << "cut to the buffer";
  // A successful read removes the message, so the queue is now empty.
  EXPECT_EQ(source->GetMessage(l2, type, status, symbol, sizeof symbol, bigger, size, false),
            kFeedNoMessage);
}

TEST_F(ReplaySource, AnswersRequestsFromItsOnLinesWithTheRequestsNumber) {
  auto source = Started(R"(
on ticks IBM | 09:30:00 trade 145.25 100 N
on ticks IBM | 09:30:01 quote 145.2 145.3 5 3 N P
on headlines IBM | 09:30:00 DJ 1 2 "IBM up" | 09:31:00 DJ 1 3 "IBM down"
on story 1 2 "The whole story."
on chain IBM | "345|O:IBM 130920C145000|497|OC|123|145|122|20130920"
)");
  const FeedHandle tick = Open(*source, FeedConn::Tick);
  const FeedHandle news = Open(*source, FeedConn::News);
  const FeedHandle l1 = Open(*source, FeedConn::Level1);
  // Clears the connect messages, so that what follows on each connection is answers only.
  for (FeedHandle h : {tick, news, l1}) Drain(*source, h);

  source->RequestTicks(tick, "IBM", MakeLocalTime(2026, 1, 1, 23, 59, 59), "", 7);
  std::vector<SFeedEvent> got = Drain(*source, tick);
  ASSERT_EQ(got.size(), 2u) << "one message a piece";
  SChartDataHeader header;
  // The last piece is read first: it alone is marked final, which is how a reader knows the answer
  // is complete.
  ASSERT_TRUE(ReadChartDataHeader(CFeedRecord(reinterpret_cast<const BYTE*>(got[1].data.data()),
                                              static_cast<int>(got[1].data.size())),
                                  header));
  EXPECT_EQ(header.Request, 7);
  EXPECT_TRUE(header.IsFinal());
  ASSERT_TRUE(ReadChartDataHeader(CFeedRecord(reinterpret_cast<const BYTE*>(got[0].data.data()),
                                              static_cast<int>(got[0].data.size())),
                                  header));
  EXPECT_FALSE(header.IsFinal());
  // A request with nothing recorded is still answered, or its caller would wait forever.
  source->RequestBars(tick, "MSFT", 0, 2000000000, 1, "", 8);
  got = Drain(*source, tick);
  ASSERT_EQ(got.size(), 1u) << "no bars recorded: one empty last piece";
  EXPECT_EQ(got[0].type, FeedMsg::BarData);

  // The bytes after the symbol are zero, as the initializer leaves them.
  BYTE filter[HeadlineRecord::kFilterSize] = {'I', 'B', 'M'};
  BYTE block[HeadlineRecord::kBlockSize] = {};
  source->RequestHeadlines(news, 0, filter, block, 9);
  got = Drain(*source, news);
  ASSERT_EQ(got.size(), 2u);
  // Both headlines share one message, two records of kSize bytes, and a separate end message
  // carries the request's number.
  EXPECT_EQ(got[0].data.size(), 2u * HeadlineRecord::kSize);
  EXPECT_EQ(got[1].type, FeedMsg::HeadlineEnd);
  EXPECT_EQ(CFeedRecord(reinterpret_cast<const BYTE*>(got[1].data.data()),
                        static_cast<int>(got[1].data.size()))
                .Int32(HeadlineRecord::kRequestAt),
            9);

  source->RequestStory(news, 1, 2, 10);
  got = Drain(*source, news);
  ASSERT_EQ(got.size(), 1u);
  // The answer holds a path, not the text: the story itself is read from the file it names.
  const CFeedRecord story(reinterpret_cast<const BYTE*>(got[0].data.data()),
                          static_cast<int>(got[0].data.size()));
  EXPECT_EQ(story.Int32(StoryRecord::kRequestAt), 10);
  std::ifstream file(story.Text(StoryRecord::kPathAt, StoryRecord::kPathWidth).GetString());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "The whole story.");

  // A chain request is a symbol whose bracketed part carries its number: R000011 comes back as 11.
  source->AddSymbol(l1, "LIST_IBM *O [B100|R000011]", FeedMode::Snapshot);
  got = Drain(*source, l1);
  ASSERT_EQ(got.size(), 2u);
  CFeedRecordSet set;
  set.Load(reinterpret_cast<const BYTE*>(got[0].data.data()), static_cast<int>(got[0].data.size()));
  QUOTERECORD record;
  QUOTEEXTRA extra;
  SChainInfo chain;
  EXPECT_EQ(WalkQuoteRecordSet(set, record, extra, chain).Symbol, "LIST_IBM *O");
  EXPECT_EQ(chain.RequestNumber, 11);
  ASSERT_EQ(chain.Bundle.size(), 1u);
  EXPECT_EQ(got[1].type, FeedMsg::Status);
  // The status names the list as requested up to the bracket, trailing space included, while the
  // record set's symbol has no space.
  EXPECT_EQ(got[1].symbol, "LIST_IBM *O ") << "the finished snapshot names the list";
}
