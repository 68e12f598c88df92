// Frame cutting on the GUI-thread connection, driven through a socket pair: the test writes
// bytes on one end, the connection reads the other from the loop.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/DataSocket.h"
#include "socketlib/FrameBuffer.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/tests/SocketTestSupport.h"

using namespace sockettest;

namespace {

// Gives the tests a connection under test on one end of a local socket pair and the test's own
// descriptor, peer, on the other. Bytes go in through Feed, and nothing is read or delivered until
// one of the waits runs the loop. Results collect in window and stay there across a second Open,
// so a test that reopens and counts again must clear them itself.
class FrameCutting : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }
  void TearDown() override {
    conn.reset();
    if (peer >= 0) ::close(peer);
  }

  // Can be called again in the middle of a test: the former connection and peer go first, then a
  // new pair is made. The connection gets fds[0] through Attach, so the fixture closes the peer
  // end alone. A failed ASSERT here leaves Open, not the test that called it.
  void Open(bool echoPing) {
    conn.reset();
    if (peer >= 0) ::close(peer);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer = fds[1];
    conn = std::make_unique<CDataSocket>(window.Handle(), false, echoPing);
    ASSERT_TRUE(conn->Attach(fds[0]));
  }

  // Writes on the loop's own thread, so nothing reads meanwhile. A frame larger than the socket
  // buffers has to be written from another thread instead, as the large-frame tests do.
  bool Feed(const std::string& bytes) { return WriteAll(peer, bytes); }
  // The count runs from the start of the test or the last clear, not from this call: after a wait
  // for 2, the next single message is waited for with 3.
  bool WaitForMessages(std::size_t n) {
    return PumpUntil(loop, [&] { return window.received.size() >= n; });
  }
  // An event that arrived earlier satisfies this at once, since the window's record is not reset
  // between waits.
  bool WaitForEvent(UINT msg) {
    return PumpUntil(loop, [&] { return window.Count(msg) > 0; });
  }

  // The order matters: window is built on loop and conn on the window's handle, and destruction
  // runs the other way round, so the connection never outlives either.
  CMsgLoop loop;
  CRecordingWindow window{loop};
  std::unique_ptr<CDataSocket> conn;
  int peer = -1;
};

TEST_F(FrameCutting, TwoFramesAndHalfAThirdInOneReadLeaveTheHalfWaiting) {
  const std::string a = RoutedFrame(MsgTypes::GeneralMsg, 10);
  const std::string b = BinaryFrame(MsgTypes::QuoteMsg, "");
  const std::string c = RoutedFrame(MsgTypes::AckMsg, 40);
  // Half of this frame lies past its 16-byte header, so its length is already known and the
  // missing count can be exact.
  const std::size_t half = c.size() / 2;
  ASSERT_TRUE(Feed(a + b + c.substr(0, half)));
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(window.received[0]->MsgType, MsgTypes::GeneralMsg);
  EXPECT_EQ(window.received[1]->MsgType, MsgTypes::QuoteMsg);
  EXPECT_EQ(conn->GetBytesHeld(), static_cast<int>(half));
  EXPECT_EQ(conn->GetBytesMissing(), static_cast<int>(c.size() - half));
  EXPECT_EQ(std::string(conn->GetHeldBytes(), half), c.substr(0, half));

  // The rest comes in a read of its own, yet the message must carry the frame's raw bytes in one
  // piece, joined from both reads.
  ASSERT_TRUE(Feed(c.substr(half)));
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(window.received[2]->MsgType, MsgTypes::AckMsg);
  EXPECT_EQ(std::string(window.received[2]->GetRawMsg(), window.received[2]->GetRawLen()), c);
  EXPECT_EQ(conn->GetBytesHeld(), 0);
  EXPECT_EQ(conn->GetReceivedCount(), 3);
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
}

TEST_F(FrameCutting, AFrameSplitAnywhereArrivesOnceAndWhole) {
  struct Case {
    const char* name;
    std::string frame;
    std::size_t split;
  };
  const std::string text = RoutedFrame(MsgTypes::GeneralMsg, 30);
  const std::string binary = BinaryFrame(MsgTypes::QuoteMsg, std::string(20, 'q'));
  // A text header is 16 bytes and a binary one 3, so the first two cases stop one byte short of a
  // header. The other two stop 9 bytes into a text body (25 - 16) and 7 bytes into a binary one
  // (10 - 3).
  const Case cases[] = {
      {"15 bytes of a text header", text, 15},
      {"2 bytes of a binary header", binary, 2},
      {"inside a text body", text, 25},
      {"inside a binary body", binary, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(false);
    // The window outlives the reopened connection, so without this the former case's message would
    // satisfy the wait for 1.
    window.received.clear();
    ASSERT_TRUE(Feed(c.frame.substr(0, c.split)));
    // Waiting until the first part is held proves it was read alone. If both parts were written
    // straight away, one read could take them together and the split would go untested.
    ASSERT_TRUE(PumpUntil(loop, [&] { return conn->GetBytesHeld() == int(c.split); }));
    EXPECT_TRUE(window.received.empty());
    ASSERT_TRUE(Feed(c.frame.substr(c.split)));
    ASSERT_TRUE(WaitForMessages(1));
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_EQ(std::string(window.received[0]->GetRawMsg(), window.received[0]->GetRawLen()),
              c.frame);
    EXPECT_NE(conn->GetState(), LinkStates::Bad);
  }
}

TEST_F(FrameCutting, BodyLengthUpTo999999IsAcceptedAndAMillionFails) {
  // 999994 bytes and 5 of routing make a body of 999999, the most that six digits can state. With
  // the 16-byte header the frame is 1000015 bytes.
  const std::string largest = RoutedFrame(MsgTypes::GeneralMsg, 999999 - 5);
  ASSERT_EQ(largest.size(), 1000015u);
  // More than the socket buffers take: written from another thread while the loop reads.
  std::thread writer([&] { WriteAll(peer, largest); });
  // The result is kept and asserted after the join: an ASSERT leaves the test at once, and
  // destroying a thread that is still joinable ends the program.
  const bool arrived = WaitForMessages(1);
  writer.join();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(window.received[0]->MsgLen, 1000015);
  EXPECT_EQ(window.received[0]->GetRawLen(), 1000015);

  // Also 16 bytes long, but the seventh digit stands where a six-digit length has its closing
  // mark. The header is therefore complete and wrong, not one that waits for more bytes.
  ASSERT_TRUE(Feed("1=1000000~2=001~"));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
  EXPECT_EQ(window.Last(WM_SOCKET_FAILED)->text, "Msg header decode error");
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
}

TEST_F(FrameCutting, TheReceiveBufferGrowsWithALargeFrameAndShrinksBackOnceItIsCut) {
  EXPECT_EQ(conn->GetReceiveCapacity(), CFrameBuffer::kInitialCapacity);
  const std::string large = RoutedFrame(MsgTypes::GeneralMsg, 600000);
  // Its first half: the buffer holds what came and has room for the rest.
  std::thread firstHalf([&] { WriteAll(peer, large.substr(0, 300000)); });
  const bool held = PumpUntil(loop, [&] { return conn->GetBytesHeld() == 300000; });
  firstHalf.join();
  ASSERT_TRUE(held);
  // Only 300000 bytes have come, but the header already told the full length, so the room is made
  // for the whole frame at once.
  EXPECT_GE(conn->GetReceiveCapacity(), static_cast<int>(large.size()));
  // The small frame behind the large one shows that cutting goes on correctly across the grown
  // buffer before it shrinks.
  std::thread writer([&] { WriteAll(peer, large.substr(300000) + RoutedFrame(MsgTypes::AckMsg)); });
  const bool arrived = WaitForMessages(2);
  writer.join();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(window.received[0]->GetRawLen(), static_cast<int>(large.size()));
  EXPECT_EQ(conn->GetBytesHeld(), 0);
  EXPECT_EQ(conn->GetReceiveCapacity(), CFrameBuffer::kInitialCapacity);
}

TEST_F(FrameCutting, AFrameStartingWithAnyOtherByteFailsTheConnectionOnce) {
  // Shaped like a text header except for its first byte. The good frame behind it must not be
  // delivered either: there is no search for the next valid start.
  ASSERT_TRUE(Feed("3=000000~2=0005~" + RoutedFrame(MsgTypes::GeneralMsg)));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
  EXPECT_EQ(window.Last(WM_SOCKET_FAILED)->text, "Msg header decode error");
  // The failure message names its connection by address, which lets a window serving several of
  // them tell which one failed.
  EXPECT_EQ(window.Last(WM_SOCKET_FAILED)->wParam, reinterpret_cast<WPARAM>(conn.get()));
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
  EXPECT_TRUE(window.received.empty());
  // A failed connection reads and sends nothing more, and says so only once.
  ASSERT_TRUE(Feed(RoutedFrame(MsgTypes::GeneralMsg)));
  EXPECT_FALSE(conn->Send("x", 1, true));
  // Handles whatever else was posted. Without it a second failure message could still be waiting
  // in the loop, and the count of 1 would prove nothing.
  loop.PumpPending();
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 1);
  EXPECT_TRUE(window.received.empty());
}

TEST_F(FrameCutting, ATextFrameWithABadRoutingPartFails) {
  // The header is well formed here, so the failure comes from decoding the body's routing part and
  // carries its own text.
  ASSERT_TRUE(Feed(TextFrame(MsgTypes::GeneralMsg, "5=abc")));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
  EXPECT_EQ(window.Last(WM_SOCKET_FAILED)->text, "Error decoding routing info");
}

TEST_F(FrameCutting, ABinaryFrameWithAnEmptyBodyIsDelivered) {
  ASSERT_TRUE(Feed(BinaryFrame(MsgTypes::QuoteMsg, "")));
  ASSERT_TRUE(WaitForMessages(1));
  // MsgLen counts the header too: 3 bytes of binary header and no body.
  EXPECT_EQ(window.received[0]->MsgLen, 3);
  EXPECT_EQ(window.received[0]->Encoding, '2');
}

TEST_F(FrameCutting, PingsAreEchoedByteForByteAndDroppedUnlessAsked) {
  Open(true);
  CPingMsg ping;
  CString pingFrame;
  ASSERT_TRUE(ping.OrvEncode(pingFrame));
  const std::string general = RoutedFrame(MsgTypes::GeneralMsg);
  ASSERT_TRUE(Feed(pingFrame.Str() + general));
  // Frames are handled in order, so the arrival of the general message shows that the ping before
  // it has been dealt with and was not passed on.
  ASSERT_TRUE(WaitForMessages(1));
  EXPECT_EQ(window.received[0]->MsgType, MsgTypes::GeneralMsg);
  // The dropped ping still counts as received.
  EXPECT_EQ(conn->GetReceivedCount(), 2);
  EXPECT_EQ(ReadExactly(peer, pingFrame.Str().size()), pingFrame.Str());

  // From here pings are also delivered to the window; echoing them goes on as before.
  conn->NotifyPing(true);
  ASSERT_TRUE(Feed(pingFrame.Str()));
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(window.received[1]->MsgType, MsgTypes::PingMsg);
  // Told and echoed too. Read here, as a socket pair counts bytes unread by the peer as unsent
  // and the close would wait for them.
  EXPECT_EQ(ReadExactly(peer, pingFrame.Str().size()), pingFrame.Str());
}

TEST_F(FrameCutting, TheAnswerToAKeepAliveOfOursIsNotEchoed) {
  Open(true);
  CPingMsg keepAlive;
  CString ping;
  ASSERT_TRUE(keepAlive.OrvEncode(ping));
  // Sending a ping of our own is what makes the next incoming one count as its answer.
  ASSERT_TRUE(conn->Send(&keepAlive));
  EXPECT_EQ(ReadExactly(peer, ping.Str().size()), ping.Str());
  // The answer, then the peer's own keep-alive: one echo, then our next bytes.
  const std::string general = RoutedFrame(MsgTypes::GeneralMsg);
  // Neither ping reaches the window, so the general frame behind them marks the point where both
  // have been handled.
  ASSERT_TRUE(Feed(ping.Str() + ping.Str() + general));
  ASSERT_TRUE(WaitForMessages(1));
  ASSERT_TRUE(conn->Send("next", 4));
  // One echo and then "next". Had both pings been echoed, the last four bytes read would be the
  // start of the second echo; had neither been, the read would begin with "next".
  EXPECT_EQ(ReadExactly(peer, ping.Str().size() + 4), ping.Str() + "next");
}

TEST_F(FrameCutting, AnOwnerDeletingTheConnectionInItsCallbackStopsTheCutting) {
  int calls = 0;
  conn->SetMsgCallback([&](CDataSocket*, CBaseMsg* msg) {
    delete msg;
    ++calls;
    // Comes last, so the callback touches nothing once the connection that is calling it has gone.
    // The two frames still in the buffer must then not be cut, which would show as a second call.
    conn.reset();
  });
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  ASSERT_TRUE(Feed(frame + frame + frame));
  ASSERT_TRUE(PumpUntil(loop, [&] { return calls > 0; }));
  loop.PumpPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(conn, nullptr);
}

TEST_F(FrameCutting, APeerClosingMidFrameIsAPlainClose) {
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg, 100);
  ASSERT_TRUE(Feed(frame + frame.substr(0, 50)));
  ::close(peer);
  // Stops TearDown from closing the number again, which by then might belong to another
  // descriptor.
  peer = -1;
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_CLOSED));
  EXPECT_EQ(window.received.size(), 1u);
  // Zero means no error: the 50 bytes of an unfinished frame are dropped without making the close
  // a failure.
  EXPECT_EQ(window.Last(WM_SOCKET_CLOSED)->lParam, 0);
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
}

TEST_F(FrameCutting, CallbacksReplaceTheWindowMessages) {
  std::vector<int> types;
  // A plain close passes a null text, so the start value has to be something else for the wait
  // below to notice the call.
  const char* closeText = "unset";
  conn->SetMsgCallback([&](CDataSocket*, CBaseMsg* msg) {
    types.push_back(msg->MsgType);
    // The callback is handed a raw pointer and owns the message, so it has to delete it.
    delete msg;
  });
  conn->SetCloseCallback([&](CDataSocket*, const char* text) { closeText = text; });
  ASSERT_TRUE(Feed(RoutedFrame(MsgTypes::GeneralMsg) + BinaryFrame(MsgTypes::QuoteMsg, "")));
  ::close(peer);
  peer = -1;
  ASSERT_TRUE(PumpUntil(loop, [&] { return closeText == nullptr; }));
  EXPECT_EQ(types, (std::vector<int>{MsgTypes::GeneralMsg, MsgTypes::QuoteMsg}));
  EXPECT_TRUE(window.events.empty());
}

// Cutting on its own: a frame small enough for the buffer pool lands in the buffer that the
// last deleted message gave back, so a busy reader stops calling the allocator for frames.
TEST(FrameBufferPool, TheBufferOfADeletedMessageCarriesTheNextFrame) {
  const std::string a = RoutedFrame(MsgTypes::GeneralMsg, 10);
  const std::string b = BinaryFrame(MsgTypes::QuoteMsg, "");
  const std::string big = RoutedFrame(MsgTypes::GeneralMsg, 2000);
  CFrameBuffer frames;
  const std::string all = a + b + big;
  // Copies without asking for room, so the three frames together have to fit into a new buffer's
  // first capacity.
  std::memcpy(frames.WritePos(), all.data(), all.size());
  frames.Commit(static_cast<int>(all.size()));
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  ASSERT_EQ(frames.Cut(msg, info), FrameCut::Frame);
  // Kept for comparing addresses; it is not read through after the message has been deleted.
  const char* place = msg->GetRawMsg();
  msg.reset();
  ASSERT_EQ(frames.Cut(msg, info), FrameCut::Frame);
  EXPECT_EQ(msg->GetRawMsg(), place);
  EXPECT_EQ(std::string(msg->GetRawMsg(), static_cast<std::size_t>(msg->GetRawLen())), b);
  std::unique_ptr<CBaseMsg> large;
  // msg still holds b at this point, so the large frame cannot be given the same buffer.
  ASSERT_EQ(frames.Cut(large, info), FrameCut::Frame);
  EXPECT_EQ(std::string(large->GetRawMsg(), static_cast<std::size_t>(large->GetRawLen())), big);
}

// A busy stream's reader keeps a larger buffer between reads, and lets it go once the stream
// lets up; what is held survives both.
TEST(FrameBufferCapacity, AKeptReadCapacityOutlivesCompactingUntilItIsLoweredAgain) {
  const std::string a = RoutedFrame(MsgTypes::GeneralMsg, 10);
  // Seven bytes, less than a header, so they stay held as the start of an unfinished frame
  // throughout the test.
  const std::string partial = RoutedFrame(MsgTypes::GeneralMsg, 20).substr(0, 7);
  CFrameBuffer frames;
  const std::string all = a + partial;
  std::memcpy(frames.WritePos(), all.data(), all.size());
  frames.Commit(static_cast<int>(all.size()));
  frames.SetReadCapacity(CFrameBuffer::kStreamCapacity);
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kStreamCapacity);
  // One byte of the capacity is kept back and never offered for reading.
  EXPECT_EQ(frames.FreeSpace(), CFrameBuffer::kStreamCapacity - 1 - static_cast<int>(all.size()));
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  ASSERT_EQ(frames.Cut(msg, info), FrameCut::Frame);
  EXPECT_EQ(std::string(msg->GetRawMsg(), static_cast<std::size_t>(msg->GetRawLen())), a);
  frames.Compact();
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kStreamCapacity);
  // Lowering takes effect in the next Compact, while raising above changed the capacity at once.
  frames.SetReadCapacity(CFrameBuffer::kInitialCapacity);
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kStreamCapacity) << "shrinks only when compacted";
  frames.Compact();
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kInitialCapacity);
  EXPECT_EQ(std::string(frames.Data(), static_cast<std::size_t>(frames.Held())), partial);
  // Out of range asks are held to the buffer's bounds.
  frames.SetReadCapacity(0);
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kInitialCapacity);
  frames.SetReadCapacity(CFrameBuffer::kMaxCapacity * 2);
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kMaxCapacity);
  // Clearing gives up the raised read capacity as well as the bytes held.
  frames.Clear();
  EXPECT_EQ(frames.Capacity(), CFrameBuffer::kInitialCapacity);
}

// A frame's start is the read that brought its first bytes, however late it is cut: a stalled
// peer is timed from what it sent, and cutting a read's frames reads no clock.
TEST(FrameBufferClock, AFrameStartsWithTheReadThatBroughtItsFirstBytes) {
  ManualClock clock;
  // Replaces the clock for the whole program, so it has to be put back before the local clock goes
  // out of scope.
  SetClock(&clock);
  const std::string a = RoutedFrame(MsgTypes::GeneralMsg, 10);
  const std::string b = RoutedFrame(MsgTypes::GeneralMsg, 20);
  CFrameBuffer frames;
  auto read = [&](const std::string& bytes) {
    std::memcpy(frames.WritePos(), bytes.data(), bytes.size());
    frames.Commit(static_cast<int>(bytes.size()));
  };
  clock.AdvanceMs(100);
  read(a + b.substr(0, 5));
  EXPECT_EQ(frames.FrameStartTick(), 100);
  clock.AdvanceMs(50);
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  ASSERT_EQ(frames.Cut(msg, info), FrameCut::Frame);
  // The time is now 150, but b's first five bytes were read at 100, and that read is what counts.
  EXPECT_EQ(frames.FrameStartTick(), 100) << "b's first bytes came with the first read";
  clock.AdvanceMs(100);
  read(b.substr(5));
  EXPECT_EQ(frames.FrameStartTick(), 100) << "b is still the frame at the front";
  ASSERT_EQ(frames.Cut(msg, info), FrameCut::Frame);
  EXPECT_EQ(frames.Held(), 0);
  clock.AdvanceMs(100);
  read(a);
  // 100 + 50 + 100 + 100: the buffer was empty, so this read begins a new frame and sets a new
  // start.
  EXPECT_EQ(frames.FrameStartTick(), 350);
  SetClock(nullptr);
}

}  // namespace

// A stream of frames of both kinds, arriving in two reads split at every byte, is cut into the
// same frames in the same order, each once; a run of cuts stops where its taker asks, and a bad
// header stops it behind the good frames before it.
TEST(FrameBufferRuns, FramesSplitAcrossTwoReadsAtEveryByteAreCutOnceInOrder) {
  const std::vector<std::string> frames = {
      BinaryFrame(MsgTypes::QuoteMsg, std::string(40, 'q')),
      RoutedFrame(MsgTypes::GeneralMsg, 12),
      BinaryFrame(MsgTypes::QuoteMsg, ""),
      std::string("1=000000~2=0001~"),
      BinaryFrame(MsgTypes::QuoteMsg, std::string(255, 'x')),
      BinaryFrame(MsgTypes::QuoteMsg, std::string(1, 'y')),
  };
  std::string stream;
  for (const std::string& frame : frames) stream += frame;
  // Both ends are included, so the first or the second read may be empty, and an empty read must
  // change nothing.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    SCOPED_TRACE(split);
    CFrameBuffer buffer;
    std::vector<std::string> cut;
    auto read = [&](const std::string& bytes) {
      std::memcpy(buffer.WritePos(), bytes.data(), bytes.size());
      buffer.Commit(static_cast<int>(bytes.size()));
      std::unique_ptr<CBaseMsg> msg;
      FrameInfo info;
      // Returning true asks for the next frame. The run then ends with Partial even when the last
      // frame was whole and nothing is left over.
      const FrameCut result = buffer.CutEach(msg, info, nullptr, [&](std::unique_ptr<CBaseMsg>& m) {
        cut.emplace_back(m->GetRawMsg(), static_cast<std::size_t>(m->GetRawLen()));
        m.reset();
        return true;
      });
      EXPECT_EQ(result, FrameCut::Partial);
      buffer.Compact();
    };
    read(stream.substr(0, split));
    // Works out what the first read must have yielded: whole counts the frames that fit into split
    // bytes, and at is where the next one starts. For a split of 50, the first frame's 43 bytes
    // fit and the second does not, so one frame is cut and 7 bytes stay held.
    std::size_t whole = 0;
    std::size_t at = 0;
    while (whole < frames.size() && at + frames[whole].size() <= split)
      at += frames[whole++].size();
    EXPECT_EQ(cut.size(), whole);
    EXPECT_EQ(buffer.Held(), static_cast<int>(split - at));
    read(stream.substr(split));
    EXPECT_EQ(cut, frames);
    EXPECT_EQ(buffer.Held(), 0);
  }

  CFrameBuffer buffer;
  // X starts neither kind of frame, so the cutter meets it as a bad header once the two good
  // frames are gone.
  const std::string bad = frames[0] + frames[1] + "X" + frames[2];
  std::memcpy(buffer.WritePos(), bad.data(), bad.size());
  buffer.Commit(static_cast<int>(bad.size()));
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  int taken = 0;
  // Answers false for the first frame, which stops the run, and true from the second on.
  auto takeOne = [&](std::unique_ptr<CBaseMsg>&) { return ++taken > 1; };
  EXPECT_EQ(buffer.CutEach(msg, info, nullptr, takeOne), FrameCut::Frame);
  EXPECT_EQ(taken, 1) << "stopped behind the first frame";
  EXPECT_EQ(buffer.Held(), static_cast<int>(bad.size() - frames[0].size()));
  // The second run picks up where the first stopped: it takes the second frame and then meets the
  // X.
  EXPECT_EQ(buffer.CutEach(msg, info, nullptr, takeOne), FrameCut::BadHeader);
  EXPECT_EQ(taken, 2);
  // The bad bytes are not consumed; what is held starts exactly at the X.
  EXPECT_EQ(std::string(buffer.Data(), static_cast<std::size_t>(buffer.Held())),
            bad.substr(frames[0].size() + frames[1].size()));
}
