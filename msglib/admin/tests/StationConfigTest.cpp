/*
 * Encodes station configuration and symbol list messages and compares the body text, and decodes
 * hand-written frames to check the items built from them. Decoding cases pass a frame through
 * Receive and must call OrvDecode before they read members. The main concern is how a repeated tag
 * opens an item, and which items make an encode fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationSymListMsgs.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

std::string Body(CStationConfigMsg& m) {
  CString frame;
  EXPECT_TRUE(m.OrvEncode(frame));
  return BodyOf(frame);
}

TEST(StationConfig, DollarLimitIsWrittenAsItIsAndRegionsSigned) {
  CStationConfigMsg m;
  m.Station = "T1";
  m.EqDollarLmt = 250000;
  m.RegionFlags = static_cast<int>(0x80000000u);
  m.Features = static_cast<int>(0x80000000u);
  // Bit 31 alone is 2147483648 as an unsigned word and -2147483648 as a signed one: tag 265 takes
  // the first form and tag 598 the second.
  EXPECT_EQ(Body(m), "34=T1~265=2147483648~484=250000~598=-2147483648~");
  EXPECT_EQ(m.Object, "T1-S");
}

TEST(StationConfig, KeyBeginsAPairAndValueCompletesIt) {
  // The value "lost" comes before any 181 and is dropped. The second 181 opens a new pair, so A
  // keeps an empty value, "x" goes to B, and "late" finds no open pair.
  auto m = Receive<CStationConfigMsg>(
      MakeFrame(MsgTypes::StationConfigMsg, "147=lost~181=A~181=B~147=x~147=late~34=T1~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->GetStationConfigItemCount(), 2);
  CStationConfigItem* a = m->GetFirstStationConfigItem();
  EXPECT_EQ(a->Key, "A");
  EXPECT_EQ(a->Value, "");
  CStationConfigItem* b = m->GetNextStationConfigItem();
  EXPECT_EQ(b->Key, "B");
  EXPECT_EQ(b->Value, "x");
  EXPECT_EQ(m->GetNextStationConfigItem(), nullptr);
  EXPECT_EQ(m->Station, "T1");
}

TEST(StationConfig, PairWithoutValueWritesItsKeyAlone) {
  CStationConfigMsg m;
  auto item = std::make_unique<CStationConfigItem>();
  item->Key = "Skin";
  m.AddStationConfigItem(std::move(item));
  EXPECT_EQ(Body(m), "181=Skin~");
}

TEST(StationConfig, PairWithoutKeyIsRefused) {
  // Unframed, its value would be taken for the pair before it.
  CStationConfigMsg m;
  auto item = std::make_unique<CStationConfigItem>();
  item->Value = "orphan";
  m.AddStationConfigItem(std::move(item));
  CString frame;
  EXPECT_FALSE(m.OrvEncode(frame));
}

TEST(StationConfig, CompressedConfigurationComesBackWhole) {
  CStationConfigMsg m;
  m.Compressed = true;
  m.Station = "T1";
  m.EqpPassword = "secret";
  for (const char* key : {"K1", "K2"}) {
    auto item = std::make_unique<CStationConfigItem>();
    item->Key = key;
    item->Value = "v";
    m.AddStationConfigItem(std::move(item));
  }
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compressed);
  EXPECT_EQ(back->EqpPassword, "secret");
  ASSERT_EQ(back->GetStationConfigItemCount(), 2);
  EXPECT_EQ(back->ConfigItems[1]->Key, "K2");
}

TEST(StationSymbols, ItemsBeginAtTheirStation) {
  // Each 34 opens an item even when the station repeats, so T1 appears twice. The symbol LOST
  // precedes the first 34 and belongs to no item.
  auto m = Receive<CStationSymListRplyMsg>(MakeFrame(
      MsgTypes::StationSymListRplyMsg, "29=LOST~34=T1~29=IBM~355=PB1~34=T1~29=MSFT~299=4~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->SymItems.size(), 2u);
  EXPECT_EQ(m->SymItems[0]->Sym, "IBM");
  EXPECT_EQ(m->SymItems[0]->PrimeBkr, "PB1");
  EXPECT_EQ(m->SymItems[1]->Sym, "MSFT");
  EXPECT_EQ(m->SymItems[1]->Flags, 4);
}

TEST(StationSymbols, ItemWithoutStationIsRefused) {
  CStationSymListRplyMsg m;
  m.SymItems.push_back(std::make_unique<CStationSymItem>());
  m.SymItems.back()->Sym = "IBM";
  CString frame;
  EXPECT_FALSE(m.OrvEncode(frame));
}

TEST(StationSymbols, EmptyReplyGoesOutUncompressedAndRequestHasAFixedObject) {
  CStationSymListRplyMsg reply;
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  // Checked after the encode, because OrvAppendBody clears Compressed when there is nothing to
  // pack.
  EXPECT_FALSE(reply.Compressed);
  EXPECT_EQ(BodyOf(frame), "");
  CStationSymListRqstMsg rqst;
  rqst.Station = "T1";
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "-STATIONSYMLIST-");
}

}  // namespace
