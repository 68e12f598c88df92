/*
 * Checks the binary "2" frame from both sides: a three-byte header ('2', body length, message
 * type), then an object part that carries its own length, a presence byte, the name and sometimes
 * the instrument. Encoding starts with OrvEncode2, which returns where the body fields begin, and
 * OrvFinalEncode2 later fills in the body length from the total size. Malformed parts, oversized
 * frames and incomplete headers must be refused or reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msglib/core/BaseMsg.h"

namespace {

using Bytes = std::vector<BYTE>;

struct ObjectPartCase {
  const char* object;
  char instrument;
  Bytes part;  // from offset 3
};

TEST(ObjectPart, IsWrittenAsTheFrameDefinesIt) {
  // The part length counts itself. In the presence byte 0x80 is the stop bit, 0x40 the name and
  // 0x20 the instrument, so 0xE0 has both. The name ends with 'M' | 0x80 = 0xCD, and the default
  // instrument 'E' is left out.
  const ObjectPartCase cases[] = {
      {"IBM", 'E', {0x05, 0xC0, 0x49, 0x42, 0xCD}},
      {"IBM", 'O', {0x06, 0xE0, 0x49, 0x42, 0xCD, 0x4F}},
      {"", 'E', {0x02, 0x80}},
  };
  for (const auto& c : cases) {
    CBaseMsg m(MsgTypes::QuoteMsg);
    m.Object = c.object;
    m.Instrument = c.instrument;
    BYTE buffer[kMaxFrame2Len];
    CBinWriter w(buffer, sizeof buffer);
    int start = m.OrvEncode2(w);
    ASSERT_EQ(start, 3 + static_cast<int>(c.part.size())) << c.object;
    EXPECT_EQ(buffer[0], '2');
    EXPECT_EQ(buffer[2], 13);
    EXPECT_EQ(Bytes(buffer + 3, buffer + start), c.part) << c.object;
    EXPECT_EQ(m.ParsePos, start);
  }
}

TEST(ObjectPart, IsReadBackFromAReceivedFrame) {
  // Body length 7 covers the 6-byte object part and one body byte, 0x11, so parsing must stop at 3
  // + 6 = 9.
  const char frame[] = {'2', 7, 13, 0x06, '\xE0', 0x49, 0x42, '\xCD', 0x4F, 0x11};
  CBaseMsg m;
  ASSERT_TRUE(m.OrvReadFrame(frame, sizeof frame));
  EXPECT_EQ(m.Object, "IBM");
  EXPECT_EQ(m.Instrument, 'O');
  EXPECT_EQ(m.ObjectPartLen, 6);
  EXPECT_EQ(m.ObjectBitmap, 0xE0);
  EXPECT_EQ(m.ParsePos, 9);

  CBaseMsg router;
  CString name;
  EXPECT_TRUE(router.OrvDecodeObject2(frame + 3, sizeof frame - 3, name));
  EXPECT_EQ(name, "IBM");
  const char nameless[] = {0x02, '\x80'};
  // A well-formed part without a name also returns false here, though a whole frame may lack one.
  EXPECT_FALSE(router.OrvDecodeObject2(nameless, sizeof nameless, name));
}

TEST(ObjectPart, InconsistentPartsAreRefused) {
  // Explicit sizes keep the trailing NUL of the second case in the string.
  const std::vector<std::string> frames = {
      std::string("2\x02\x0d\x05\xc0", 5),          // part longer than the frame
      std::string("2\x03\x0d\x01\x80\x00", 6),      // part shorter than its presence byte
      std::string("2\x04\x0d\x04\xc0\x49\x42", 7),  // name runs past the part
      std::string("2\x02\x0d\x02\xa0", 5),          // no room for the instrument
      std::string("2\x03\x0d\x03\x40\x41", 6),      // presence run never stops
  };
  for (const auto& f : frames) {
    CBaseMsg m;
    EXPECT_FALSE(m.OrvReadFrame(f.data(), static_cast<int>(f.size()))) << f.size();
  }
}

TEST(BinaryFrame, BodyOf255BytesIsTheLargest) {
  CBaseMsg m;
  BYTE buffer[300] = {};
  // 258 is the 3 header bytes plus 255, the most that the one-byte length can hold.
  EXPECT_TRUE(m.OrvFinalEncode2(buffer, 258));
  EXPECT_EQ(buffer[1], 255);
  EXPECT_EQ(m.MsgBodyLen, 255);
  // Zeroed so that the check below shows the refused call wrote no length.
  buffer[1] = 0;
  EXPECT_FALSE(m.OrvFinalEncode2(buffer, 259));
  EXPECT_EQ(buffer[1], 0);
}

TEST(BinaryFrame, NameTooLongForTheFrameFailsTheEncode) {
  CBaseMsg m(MsgTypes::QuoteMsg);
  m.Object = CString(std::string(300, 'A'));
  // The buffer has ample room for the 300 characters, so the failure comes from the frame's limit
  // and not from a full writer.
  BYTE buffer[1036];
  CBinWriter w(buffer, sizeof buffer);
  EXPECT_EQ(m.OrvEncode2(w), 0);
}

TEST(BinaryHeader, TellsIncompleteFromNotBinary) {
  const char header[] = {0x32, 0x10, 0x0D};
  CBaseMsg m;
  // The header alone is enough for a result of 0: 0x10 announces 16 body bytes, and 3 + 16 = 19 is
  // the frame length.
  EXPECT_EQ(m.OrvDecodeHeader2(header, 3), 0);
  EXPECT_EQ(m.MsgBodyLen, 16);
  EXPECT_EQ(m.MsgLen, 19);
  EXPECT_EQ(m.MsgType, 13);
  EXPECT_EQ(m.Encoding, '2');
  EXPECT_EQ(m.ParsePos, 3);
  CBaseMsg partial;
  // 1 means that more bytes are needed, while 2 means that the data is no binary frame, a null
  // pointer included.
  EXPECT_EQ(partial.OrvDecodeHeader2(header, 2), 1);
  CBaseMsg text;
  EXPECT_EQ(text.OrvDecodeHeader2("1=000000~2=0001~", 16), 2);
  EXPECT_EQ(text.OrvDecodeHeader2(nullptr, 16), 2);
}

}  // namespace
