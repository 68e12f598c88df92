/*
 * Checks how the start of a byte stream is judged as a complete, unfinished or foreign frame, and
 * that a message accepts only a buffer holding exactly one frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FrameDetect.h"

namespace {

struct DetectCase {
  std::string bytes;
  FrameStatus status;
  // Whole frame length, header included. It is known as soon as the header is, even while NeedMore
  // is reported, and is 0 before that.
  int msgLen;
};

TEST(FrameDetect, TellsCompleteIncompleteAndForeignBytes) {
  // The header takes 16 bytes and announces 28 more, hence 44. In the binary cases the second byte
  // is the body length behind a 3-byte header: 0x10 gives 16 + 3 = 19.
  const std::string general = "1=000028~2=0032~3=X~690=1~12=1~146=7~147=on~";
  const DetectCase cases[] = {
      {"", FrameStatus::NeedMore, 0},
      {"1=0000", FrameStatus::NeedMore, 0},
      {"1=000000~2=0001~", FrameStatus::Complete, 16},
      {general, FrameStatus::Complete, 44},
      {general.substr(0, 43), FrameStatus::NeedMore, 44},
      {general + "1=000000~", FrameStatus::Complete, 44},
      {std::string("2\x10\x0d", 3), FrameStatus::NeedMore, 19},
      {std::string("2\x00\x01", 3), FrameStatus::Complete, 3},
      {"2", FrameStatus::NeedMore, 0},
      {"X=000000~2=0001~", FrameStatus::Malformed, 0},
      {"1=-00001~2=0001~", FrameStatus::Malformed, 0},
      {"1=1000000~2=001~", FrameStatus::Malformed, 0},
      {"1=000000~3=0001~", FrameStatus::Malformed, 0},
      {"1=000000~2=00001", FrameStatus::Malformed, 0},
  };
  for (const auto& c : cases) {
    FrameInfo info;
    EXPECT_EQ(OrvDetectFrame(c.bytes.data(), c.bytes.size(), info), c.status) << c.bytes;
    EXPECT_EQ(info.msgLen, c.msgLen) << c.bytes;
  }
}

TEST(FrameDetect, ReadFrameTakesExactlyOneWholeFrame) {
  const std::string ping = "1=000000~2=0001~";
  CBaseMsg m;
  EXPECT_TRUE(m.OrvReadFrame(ping.data(), 16));
  EXPECT_EQ(m.MsgType, MsgTypes::PingMsg);
  EXPECT_EQ(m.GetRawLen(), 16);
  CBaseMsg cut;
  EXPECT_FALSE(cut.OrvReadFrame(ping.data(), 15));
  const std::string two = ping + ping;
  CBaseMsg joined;
  EXPECT_FALSE(joined.OrvReadFrame(two.data(), 32));
}

}  // namespace
