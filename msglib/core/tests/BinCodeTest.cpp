#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "msglib/core/BinCode.h"

namespace {

using Bytes = std::vector<BYTE>;

struct IntCase {
  int value;
  Bytes bytes;
};

const IntCase kStopBitInts[] = {
    {0, {0x80}},
    {1, {0x81}},
    {63, {0xBF}},
    {64, {0x00, 0xC0}},
    {100, {0x00, 0xE4}},
    {300, {0x02, 0xAC}},
    {8191, {0x3F, 0xFF}},
    {8192, {0x00, 0x40, 0x80}},
    {12345, {0x00, 0x60, 0xB9}},
    {1000000, {0x3D, 0x04, 0xC0}},
    {1048576, {0x00, 0x40, 0x00, 0x80}},
    {134217727, {0x3F, 0x7F, 0x7F, 0xFF}},
    {2147483647, {0x07, 0x7F, 0x7F, 0x7F, 0xFF}},
    {-1, {0xFF}},
    {-64, {0xC0}},
    {-65, {0x7F, 0xBF}},
    {-8192, {0x40, 0x80}},
    {-8193, {0x7F, 0x3F, 0xFF}},
    {-134217728, {0x40, 0x00, 0x00, 0x80}},
    {-2147483647 - 1, {0x78, 0x00, 0x00, 0x00, 0x80}},
};

Bytes Written(const BYTE* buffer, const CBinWriter& w) {
  return Bytes(buffer, static_cast<const BYTE*>(w.pos));
}

TEST(StopBitInteger, EncodesEveryTableValueToItsBytes) {
  for (const auto& c : kStopBitInts) {
    BYTE buffer[8];
    CBinWriter w(buffer, sizeof buffer);
    ASSERT_TRUE(CBinCode::EncodeInt(w, c.value)) << c.value;
    EXPECT_EQ(Written(buffer, w), c.bytes) << c.value;
    EXPECT_EQ(CBinCode::IntSize(c.value), static_cast<int>(c.bytes.size())) << c.value;
  }
}

TEST(StopBitInteger, DecodesEveryTableValueAndStopsBehindItsLastByte) {
  // Last in the frame, and followed by every count of bytes up to more than five at hand: the
  // reader checks each byte against the end only where fewer than five remain.
  for (std::size_t behind : {0, 1, 2, 3, 4, 5}) {
    for (const auto& c : kStopBitInts) {
      Bytes frame = c.bytes;
      frame.insert(frame.end(), behind, 0x55);
      CBinReader r(frame.data(), frame.size());
      int value = 12345678;
      ASSERT_TRUE(CBinCode::DecodeInt(r, value)) << c.value << " " << behind;
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(r.pos, frame.data() + c.bytes.size());
    }
  }
}

TEST(StopBitInteger, ByteCountChangesAtTheRangeBoundaries) {
  EXPECT_EQ(CBinCode::IntSize(63), 1);
  EXPECT_EQ(CBinCode::IntSize(64), 2);
  EXPECT_EQ(CBinCode::IntSize(-64), 1);
  EXPECT_EQ(CBinCode::IntSize(-65), 2);
  EXPECT_EQ(CBinCode::IntSize(1048575), 3);
  EXPECT_EQ(CBinCode::IntSize(-1048577), 4);
  EXPECT_EQ(CBinCode::IntSize(134217728), 5);
}

TEST(StopBitInteger, RunWithoutStopBitOrLongerThanFiveBytesIsMalformed) {
  const Bytes cases[] = {{},
                         {0x00},
                         {0x01, 0x02, 0x03},
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x81},
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81}};
  for (const auto& bytes : cases) {
    CBinReader r(bytes.data(), bytes.size());
    int value = 7;
    EXPECT_FALSE(CBinCode::DecodeInt(r, value));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(value, 7);
  }
}

// Every table run cut short at each of its bytes: nothing decoded, the reader failed and past
// the bytes it read, as for any run that does not end within the frame.
TEST(StopBitInteger, RunCutShortAtTheFramesEndFailsPastItsBytes) {
  for (const auto& c : kStopBitInts) {
    for (std::size_t kept = 1; kept < c.bytes.size(); ++kept) {
      const Bytes frame(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
      CBinReader r(frame.data(), frame.size());
      int value = 7;
      EXPECT_FALSE(CBinCode::DecodeInt(r, value)) << c.value << " cut to " << kept;
      EXPECT_FALSE(r.Ok());
      EXPECT_EQ(value, 7);
      EXPECT_EQ(r.pos, frame.data() + kept);
      EXPECT_FALSE(CBinCode::DecodeInt(r, value));
      EXPECT_EQ(r.pos, frame.data() + kept);
    }
  }
}

TEST(StopBitInteger, FailedReaderReadsNothing) {
  const Bytes bytes = {0x00, 0xE4, 0x55, 0x55, 0x55, 0x55};
  for (std::size_t size : {2, 3, 6}) {
    CBinReader r(bytes.data(), size);
    r.failed = true;
    int value = 7;
    EXPECT_FALSE(CBinCode::DecodeInt(r, value)) << size;
    EXPECT_EQ(value, 7);
    EXPECT_EQ(r.pos, bytes.data());
  }
}

// A text from outside into a short, a long and an empty string, and parts of the string's own
// text (which the copy must not read after emptying the string).
TEST(AssignText, TakesOutsideTextsAndPartsOfItsOwn) {
  const std::string longText(40, 'x');
  for (const std::string& before : {std::string(), std::string("AB"), longText}) {
    for (const std::string& from : {std::string(), std::string("IBM"), longText + "y"}) {
      std::string s = before;
      AssignText(s, from.data(), from.size());
      EXPECT_EQ(s, from) << before << " <- " << from;
    }
  }
  std::string s = "IBM@N";
  AssignText(s, s.data() + 1, 3);
  EXPECT_EQ(s, "BM@");
  s = longText + "ab";
  AssignText(s, s.data() + 40, 2);
  EXPECT_EQ(s, "ab");
}

// Every length from empty to past the inline room, into a string that held a longer, a shorter
// and no text: each count's own copy takes exactly its bytes and no more.
TEST(AssignText, TakesEveryLengthAndCutsLongerTextsShort) {
  std::string source;
  for (int i = 0; i < 41; ++i) source += static_cast<char>('a' + i % 26);
  for (std::size_t n = 0; n <= 40; ++n) {
    for (std::size_t before : {std::size_t{0}, n / 2, n + 1, std::size_t{40}}) {
      std::string s(before, '#');
      AssignText(s, source.data() + 1, n);
      EXPECT_EQ(s, source.substr(1, n)) << n << " over " << before;
      EXPECT_EQ(s.c_str()[n], '\0') << n << " over " << before;
    }
    std::string appended = "AB";
    AppendText(appended, source.data(), n);
    EXPECT_EQ(appended, "AB" + source.substr(0, n)) << n;
  }
}

TEST(StopBitString, EmptyTextIsTheSingleStopByte) {
  BYTE buffer[4];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeStopBitString(w, ""));
  EXPECT_EQ(Written(buffer, w), Bytes{0x80});

  const BYTE run[] = {0x80, 0x41};
  CBinReader r(run, sizeof run);
  CString text = "old";
  ASSERT_TRUE(CBinCode::DecodeStopBitString(r, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(r.pos, run + 1);
}

TEST(StopBitString, TextRoundTripsWithStopBitOnLastCharacter) {
  BYTE buffer[8];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeStopBitString(w, "IBM"));
  EXPECT_EQ(Written(buffer, w), (Bytes{0x49, 0x42, 0xCD}));
  CBinReader r(buffer, w.Size());
  CString text;
  ASSERT_TRUE(CBinCode::DecodeStopBitString(r, text));
  EXPECT_EQ(text, "IBM");
}

// Texts of every length up to past two words, with each count of bytes behind them (stop bytes
// among them), and each cut short before its stop: the reader finds the stop a word at a time
// where a word remains and a byte at a time after, and never reads past the frame.
TEST(StopBitString, EveryLengthWithAnyBytesBehindAndCutShort) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTU";
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    const std::string want = letters.substr(0, length);
    Bytes run(want.begin(), want.end());
    run.back() |= 0x80;
    for (std::size_t behind = 0; behind <= 9; ++behind) {
      Bytes frame = run;
      for (std::size_t i = 0; i < behind; ++i) frame.push_back(i % 2 ? 0xC1 : 0x42);
      CBinReader r(frame.data(), frame.size());
      CString text = "old";
      ASSERT_TRUE(CBinCode::DecodeStopBitString(r, text)) << length << " " << behind;
      EXPECT_EQ(text, want.c_str());
      EXPECT_EQ(r.pos, frame.data() + length);
    }
    for (std::size_t kept = 1; kept < length; ++kept) {
      const Bytes cut(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(kept));
      CBinReader r(cut.data(), cut.size());
      CString text = "old";
      EXPECT_FALSE(CBinCode::DecodeStopBitString(r, text)) << length << " cut to " << kept;
      EXPECT_FALSE(r.Ok());
      EXPECT_EQ(text, "old");
    }
  }
}

TEST(StopBitString, EightBitCharacterCannotBeCarried) {
  BYTE buffer[8];
  CBinWriter w(buffer, sizeof buffer);
  EXPECT_FALSE(CBinCode::EncodeStopBitString(w, "A\xC3\xA9"));
  EXPECT_FALSE(w.Ok());
}

TEST(StopBitBytes, KeepsTheFirstBytesAndSkipsTheWholeRun) {
  const BYTE run[] = {0x01, 0x02, 0x83, 0x44};
  CBinReader r(run, sizeof run);
  BYTE kept[1] = {0xEE};
  EXPECT_EQ(CBinCode::DecodeStopBitBytes(r, kept, 1), 1);
  EXPECT_EQ(kept[0], 0x01);
  EXPECT_EQ(r.pos, run + 3);
}

// Runs of every length against four bytes asked for, with the frame ending right behind the run
// or going on: shorter runs keep all their bytes and clear the rest, longer ones keep four, and
// each moves past its whole run.
TEST(StopBitBytes, EveryRunLengthWithOrWithoutBytesBehindIt) {
  // Each size asked for, with a byte behind the caller's room that must stay as it was; eight
  // bytes behind put a whole word at hand for every run.
  for (int asked : {1, 4, 6, 8}) {
    for (int length = 1; length <= 10; ++length) {
      for (int behind : {0, 1, 6, 8}) {
        std::vector<BYTE> frame;
        for (int i = 0; i < length; ++i) frame.push_back(static_cast<BYTE>(0x11 * (i + 1) & 0x7F));
        frame.back() |= 0x80;
        frame.insert(frame.end(), static_cast<std::size_t>(behind), 0xFF);
        CBinReader r(frame.data(), frame.size());
        BYTE bytes[9];
        std::memset(bytes, 0xEE, sizeof bytes);
        const int kept = length < asked ? length : asked;
        ASSERT_EQ(CBinCode::DecodeStopBitBytes(r, bytes, asked), kept)
            << asked << " " << length << " " << behind;
        for (int i = 0; i < asked; ++i) {
          EXPECT_EQ(bytes[i], i < kept ? frame[static_cast<std::size_t>(i)] : 0)
              << asked << " " << length << " " << behind << " byte " << i;
        }
        EXPECT_EQ(bytes[asked], 0xEE) << asked << " " << length << " " << behind;
        EXPECT_EQ(r.pos, frame.data() + length) << asked << " " << length << " " << behind;
        EXPECT_TRUE(r.Ok());
      }
    }
  }
  // A run the frame cuts short fails, whether or not four bytes were at hand.
  for (int length : {2, 5}) {
    std::vector<BYTE> frame(static_cast<std::size_t>(length), 0x22);
    CBinReader r(frame.data(), frame.size());
    BYTE bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(CBinCode::DecodeStopBitBytes(r, bytes, 4), -1) << length;
    EXPECT_FALSE(r.Ok());
  }
}

TEST(StopBitBytes, EncodingMarksTheLastByteInTheCallersArrayToo) {
  BYTE bitmap[2] = {0x40, 0x20};
  BYTE buffer[4];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeStopBitBytes(w, bitmap, 2));
  EXPECT_EQ(Written(buffer, w), (Bytes{0x40, 0xA0}));
  EXPECT_EQ(bitmap[1], 0xA0);
}

TEST(ShortString, LongTextIsCutTo255Bytes) {
  std::string text(300, 'x');
  BYTE buffer[300];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeShortString(w, text));
  EXPECT_EQ(w.Size(), 256u);
  EXPECT_EQ(buffer[0], 0xFF);
  CBinReader r(buffer, w.Size());
  CString back;
  ASSERT_TRUE(CBinCode::DecodeShortString(r, back));
  EXPECT_EQ(back.Str(), std::string(255, 'x'));
}

TEST(LongString, RoundTripsBinaryTextWithLittleEndianLength) {
  std::string text("a\0b", 3);
  BYTE buffer[16];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeLongString(w, text));
  EXPECT_EQ(Written(buffer, w), (Bytes{3, 0, 0, 0, 'a', 0, 'b'}));
  CBinReader r(buffer, w.Size());
  CString back;
  ASSERT_TRUE(CBinCode::DecodeLongString(r, back));
  EXPECT_EQ(back.Str(), text);
}

TEST(TimeAndDate, PairsOfDigitsTravelAsBytes) {
  BYTE buffer[8];
  CBinWriter w(buffer, sizeof buffer);
  ASSERT_TRUE(CBinCode::EncodeTime(w, "093015"));
  ASSERT_TRUE(CBinCode::EncodeDate(w, "20161117"));
  EXPECT_EQ(Written(buffer, w), (Bytes{9, 30, 15, 20, 16, 11, 17}));
  CBinReader r(buffer, w.Size());
  CString time, date;
  ASSERT_TRUE(CBinCode::DecodeTime(r, time));
  ASSERT_TRUE(CBinCode::DecodeDate(r, date));
  EXPECT_EQ(time, "093015");
  EXPECT_EQ(date, "20161117");
}

// A time kept as its frame's bytes reads as the text a CString decode makes of them, bytes
// beyond two digits included; a text assigned over it reads as given.
TEST(TimeAndDate, PackedTimeReadsAsTheDecodedText) {
  const Bytes frames[] = {{9, 30, 15}, {0, 0, 0}, {23, 59, 59}, {123, 7, 255}, {99, 100, 1}};
  for (const Bytes& frame : frames) {
    CBinReader asText(frame.data(), frame.size());
    CBinReader asBytes(frame.data(), frame.size());
    CString text;
    CPackedTime packed;
    ASSERT_TRUE(CBinCode::DecodeTime(asText, text));
    ASSERT_TRUE(CBinCode::DecodeTime(asBytes, packed));
    EXPECT_EQ(asBytes.pos, asText.pos);
    EXPECT_FALSE(packed.IsEmpty());
    const CPackedTime copy = packed;
    EXPECT_EQ(packed.Str(), text.Str());
    EXPECT_EQ(copy, text);
  }
  CPackedTime time;
  EXPECT_TRUE(time.IsEmpty());
  CBinReader r(frames[0].data(), frames[0].size());
  ASSERT_TRUE(CBinCode::DecodeTime(r, time));
  time = "9:30";
  EXPECT_EQ(time, "9:30");
  time.Empty();
  EXPECT_TRUE(time.IsEmpty());
  EXPECT_EQ(time, "");
}

// Every decoder on a frame cut short: false, nothing read beyond the end, the cursor failed.
TEST(BinDecoders, StopAtTheEndOfTheFrame) {
  const Bytes shortString = {5, 'a', 'b'};
  const Bytes hugeLongString = {0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  const Bytes negativeLongString = {0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes openString = {'a', 'b'};
  const Bytes counted = {3, 1};
  const Bytes twoBytes = {1, 2};
  CString text;
  BYTE bytes[4];
  int value = 0;
  double real = 0;
  auto check = [](const Bytes& data, auto decode) {
    CBinReader r(data.data(), data.size());
    EXPECT_FALSE(decode(r));
    EXPECT_FALSE(r.Ok());
    EXPECT_LE(r.pos, data.data() + data.size());
  };
  check(shortString, [&](CBinReader& r) { return CBinCode::DecodeShortString(r, text); });
  check(hugeLongString, [&](CBinReader& r) { return CBinCode::DecodeLongString(r, text); });
  check(negativeLongString, [&](CBinReader& r) { return CBinCode::DecodeLongString(r, text); });
  check(openString, [&](CBinReader& r) { return CBinCode::DecodeStopBitString(r, text); });
  check(openString, [&](CBinReader& r) { return CBinCode::DecodeStopBitBytes(r, bytes, 4) >= 0; });
  check(counted, [&](CBinReader& r) { return CBinCode::DecodeCountedBytes(r, bytes, 4); });
  check(twoBytes, [&](CBinReader& r) { return CBinCode::DecodeTime(r, text); });
  CPackedTime time;
  check(twoBytes, [&](CBinReader& r) { return CBinCode::DecodeTime(r, time); });
  EXPECT_TRUE(time.IsEmpty());
  check(twoBytes, [&](CBinReader& r) { return CBinCode::DecodeInt32(r, value); });
  check(twoBytes, [&](CBinReader& r) { return CBinCode::DecodeDouble(r, real); });
}

TEST(BinEncoders, FullBufferFailsWithoutWritingPastIt) {
  BYTE buffer[6] = {0, 0, 0, 0, 0, 0xAA};
  CBinWriter w(buffer, 5);
  EXPECT_TRUE(CBinCode::EncodeInt32(w, 1));
  EXPECT_FALSE(CBinCode::EncodeInt(w, 100000));
  EXPECT_FALSE(CBinCode::EncodeByte(w, 1));  // stays failed
  EXPECT_EQ(buffer[5], 0xAA);
  EXPECT_FALSE(w.Ok());
}

// Counts up to the room and past it, with the frame holding them all or cut one byte short: the
// room keeps what fits, the rest of it stays as it was, and the reader moves past every byte
// counted, or fails.
TEST(CountedBytes, EveryCountAgainstTheRoomAndTheFrame) {
  for (int count = 0; count <= 4; ++count) {
    for (bool whole : {true, false}) {
      if (!whole && count == 0) continue;
      std::vector<BYTE> frame{static_cast<BYTE>(count)};
      for (int i = 0; i < count; ++i) frame.push_back(static_cast<BYTE>(0x31 + i));
      if (!whole) frame.pop_back();
      CBinReader r(frame.data(), frame.size());
      BYTE room[3] = {0xEE, 0xEE, 0xEE};
      const bool read = CBinCode::DecodeCountedBytes(r, room, 2);
      ASSERT_EQ(read, whole) << count;
      EXPECT_EQ(r.Ok(), whole) << count;
      if (!whole) continue;
      EXPECT_EQ(r.pos, frame.data() + frame.size()) << count;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(room[i], i < count && i < 2 ? 0x31 + i : 0xEE) << count << " byte " << i;
      }
    }
  }
}

TEST(CountedBytes, ReaderKeepsItsCapacityAndSkipsTheRest) {
  const BYTE data[] = {3, 7, 8, 9, 0x42};
  CBinReader r(data, sizeof data);
  BYTE kept[2] = {0, 0};
  ASSERT_TRUE(CBinCode::DecodeCountedBytes(r, kept, 2));
  EXPECT_EQ(kept[0], 7);
  EXPECT_EQ(kept[1], 8);
  EXPECT_EQ(*r.pos, 0x42);
}

TEST(PresenceBitmap, FieldsFillSevenBitsPerByteFromBitSix) {
  BYTE bitmap[3] = {};
  SetPresenceBit(bitmap, 0);
  SetPresenceBit(bitmap, 6);
  SetPresenceBit(bitmap, 7);
  SetPresenceBit(bitmap, 20);
  EXPECT_EQ(bitmap[0], 0x41);
  EXPECT_EQ(bitmap[1], 0x40);
  EXPECT_EQ(bitmap[2], 0x01);
  EXPECT_TRUE(IsPresenceBitSet(bitmap, 3, 20));
  EXPECT_FALSE(IsPresenceBitSet(bitmap, 2, 20));  // beyond the bytes read
}

}  // namespace
