/*
 * Checks bodies whose fields are announced by a bit mask, written and read back with or without a
 * record length in front. The writer takes field bytes through Out(), notes each field with Mark
 * and completes the record in Finish; the reader validates the lengths first, after which Has
 * tells which fields to take from In().
 */
#include <gtest/gtest.h>

#include <vector>

#include "msglib/core/BitmapBody.h"

namespace {

using Bytes = std::vector<BYTE>;

TEST(BitmapBody, RecordCarriesItsWholeLengthInItsPrefix) {
  for (int prefix : {1, 2}) {
    BYTE buffer[64];
    CBitmapBodyWriter writer(buffer, sizeof buffer, 4, prefix);
    CBinCode::EncodeByte(writer.Out(), 0x11);
    writer.Mark(0);
    CBinCode::EncodeInt32(writer.Out(), -2);
    writer.Mark(9);
    std::size_t size = writer.Finish();
    // Length prefix, mask length byte, 4 mask bytes, then fields of 1 and 4 bytes: 11 in all with
    // a one-byte prefix, 12 with two.
    ASSERT_EQ(size, static_cast<std::size_t>(prefix + 1 + 4 + 1 + 4));
    EXPECT_EQ(buffer[0], size);
    EXPECT_EQ(buffer[prefix], 4);  // mask length
    // Field 9 is bit 1 of the second mask byte (9 = 8 + 1), hence 0x02.
    EXPECT_EQ(Bytes(buffer + prefix + 1, buffer + prefix + 5), (Bytes{0x01, 0x02, 0, 0}));

    Bytes received(buffer, buffer + size);
    received.push_back(0x99);  // the next record
    CBitmapBodyReader reader(received.data(), received.size(), 4, prefix);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(reader.RecordLen(), size);
    EXPECT_TRUE(reader.Has(0));
    EXPECT_TRUE(reader.Has(9));
    EXPECT_FALSE(reader.Has(1));
    BYTE b = 0;
    int v = 0;
    EXPECT_TRUE(CBinCode::DecodeByte(reader.In(), b));
    EXPECT_TRUE(CBinCode::DecodeInt32(reader.In(), v));
    EXPECT_EQ(v, -2);
    EXPECT_EQ(reader.In().Remaining(), 0u) << "the reader stops at the record's end";
  }
}

TEST(BitmapBody, RecordLongerThanWhatArrivedIsRefused) {
  // The prefix claims 20 bytes where only 4 arrived.
  const Bytes record = {20, 1, 0x01, 0x11};
  CBitmapBodyReader reader(record.data(), record.size(), 1, 1);
  EXPECT_FALSE(reader.Ok());
  // A record length of 1 covers the prefix alone and leaves no room for the mask length.
  const Bytes tooShort = {1, 1};
  EXPECT_FALSE(CBitmapBodyReader(tooShort.data(), tooShort.size(), 1, 1).Ok());
}

TEST(BitmapBody, FieldBeyondTheAnnouncedMaskFailsTheBody) {
  BYTE buffer[16];
  CBitmapBodyWriter writer(buffer, sizeof buffer, 1);
  CBinCode::EncodeByte(writer.Out(), 1);
  // A one-byte mask has bits for fields 0-7 only; field 8 makes Finish return 0.
  writer.Mark(8);
  EXPECT_EQ(writer.Finish(), 0u);
}

TEST(BitmapBody, MaskShorterThanTheReaderKnowsReadsAsClear) {
  // Without a record prefix the body opens with the mask length, here 1, so fields start at offset
  // 2 although the reader knows 8 mask bytes.
  const Bytes body = {1, 0x01, 0x7F, 0xAA, 0xBB};
  CBitmapBodyReader reader(body.data(), body.size(), 8);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.Has(0));
  EXPECT_FALSE(reader.Has(8)) << "0xAA is a field byte, not mask";
  EXPECT_EQ(*reader.In().pos, 0x7F);
}

}  // namespace
