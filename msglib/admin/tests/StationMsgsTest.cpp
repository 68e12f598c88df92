/*
 * Checks station records, station lists with their paging, maintenance requests and replies, and
 * the permission words that several of them carry. Expected bodies are written out as text, so a
 * change in field order, defaults or number form shows up as a mismatch. Records are encoded and
 * decoded directly, while messages are framed with MakeFrame or OrvEncode and read back through
 * Receive and OrvDecode. The last cases compare the same word across the classes that carry it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"
#include "msglib/core/BodyCompression.h"
#include "msglib/marketdata/LoginMsg.h"

namespace {

// Zero passes as well as a positive result, since a record at its defaults writes no text.
std::string Encoded(const CStationItem& item) {
  CString out;
  EXPECT_GE(item.OrvEncode(out), 0);
  return out.Str();
}

TEST(StationRecord, DefaultRecordWritesNothingAndReadsBackAsDefault) {
  CStationItem item;
  EXPECT_EQ(Encoded(item), "");
  EXPECT_EQ(item.OrvDecode(""), 0);
  EXPECT_EQ(item.Station, "");
  EXPECT_TRUE(item.RoutingItems.empty());
}

TEST(StationRecord, RoutingBelowVersion502TravelsAsDestinationsOnly) {
  CStationItem item;
  item.Station = "T1";
  item.RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA", "GU", 'O'));
  item.EncodeVersion = 501;
  // Version 501 gets the short form: GU and O are lost, and the reader builds no routing item from
  // the bare 68.
  EXPECT_EQ(Encoded(item), "34=T1~68=ARCA~");
  CStationItem shortForm;
  shortForm.OrvDecode("34=T1~68=ARCA~");
  EXPECT_EQ(shortForm.Station, "T1");
  EXPECT_TRUE(shortForm.RoutingItems.empty());

  item.EncodeVersion = CStationItem::kFullRoutingVersion;
  EXPECT_EQ(Encoded(item), "34=T1~25=23~68=ARCA~69=GU~308=O~26=23~");
}

TEST(StationRecord, FlagsReadByTheirOwnRules) {
  CStationItem item;
  // Tags 240 and 295 switch their flags on even with the value 0, while 211 goes by its value.
  item.OrvDecode("211=0~240=0~295=0~");
  EXPECT_FALSE(item.AllowAcctMaint);
  EXPECT_TRUE(item.Chart);
  EXPECT_TRUE(item.LoggedIn);
  item.OrvDecode("211=1~");
  EXPECT_TRUE(item.AllowAcctMaint);
}

TEST(StationRecord, BitSetsTravelUnsigned) {
  CStationItem item;
  item.Features = -1;
  item.QuoteEntitlement3 = static_cast<int>(0x80000001u);
  EXPECT_EQ(Encoded(item), "264=2147483649~265=4294967295~");
  CStationItem back;
  back.OrvDecode("264=2147483649~265=4294967295~");
  EXPECT_EQ(back.Features, -1);
  EXPECT_EQ(back.QuoteEntitlement3, static_cast<int>(0x80000001u));
}

TEST(StationRecord, DollarLimitShowsNoNudge) {
  CStationItem item;
  item.DollarLimit = 0.5;
  EXPECT_EQ(Encoded(item), "162=0.5~");
}

TEST(StationRecord, NestedRoutingEndDoesNotEndTheRecord) {
  // 26=23 and 26=39 close the inner lists and 26=2 closes the record. The result is the offset
  // just behind that last mark, 57, where a caller can go on reading with 34=T2.
  const std::string text = "34=T1~25=23~68=ARCA~26=23~25=39~34=S1~26=39~32=Desc~26=2~34=T2~";
  CStationItem item;
  EXPECT_EQ(item.OrvDecode(text.c_str()), static_cast<int>(text.find("34=T2")));
  EXPECT_EQ(item.Description, "Desc");
  ASSERT_EQ(item.RoutingItems.size(), 1u);
  ASSERT_EQ(item.LoginServers.size(), 1u);
  EXPECT_EQ(item.LoginServers[0]->Station, "S1");
  CStationItem broken;
  // The empty 68 fails the routing item, and the failure comes out as the result of the whole
  // record.
  EXPECT_EQ(broken.OrvDecode("34=T1~25=23~68=~26=23~"), -1);
}

TEST(StationList, DefaultRequestAsksForEveryKindOfStation) {
  CStationListRqstMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "350=1~351=1~352=1~353=1~582=0~");
  EXPECT_EQ(m.Object, "-ALLSTATIONS-");
  EXPECT_NE(RoutingOf(frame, kCompressedHeaderLen).find("492=502~"), std::string::npos);
}

TEST(StationList, SelectorsReadTrueOnlyFromOne) {
  // 350=0 and 351=Y both read false: a value other than 1 does not select.
  auto m = Receive<CStationListRqstMsg>(
      MakeFrame(MsgTypes::StationListRqstMsg, "350=0~351=Y~352=1~582=1~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_FALSE(m->Trader);
  EXPECT_FALSE(m->Rudorar);
  EXPECT_TRUE(m->SuperManager);
  EXPECT_TRUE(m->FullRecord);  // absent: its default
  EXPECT_TRUE(m->Csd);
}

TEST(StationList, ReplyIsAlwaysCompressedSinceItsFlagsAlwaysTravel) {
  CStationListRplyMsg m;
  m.Compressed = true;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  ASSERT_TRUE(m.Compressed);
  std::string body;
  // Four fields of six characters make a plain body of 24 bytes, and inflating needs that length
  // from OrigBodyLen.
  ASSERT_TRUE(OrvZlibInflate(BodyOf(frame), m.OrigBodyLen, body));
  EXPECT_EQ(body, "350=1~351=1~352=1~353=1~");
}

TEST(StationList, RecordsAreWrittenForTheReplysVersion) {
  CStationListRplyMsg m;
  m.MsgVersion = 501;
  m.AddStationItem(std::make_unique<CStationItem>());
  m.Stations[0]->Station = "T1";
  m.Stations[0]->RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA", "GU"));
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "350=1~351=1~352=1~353=1~25=2~34=T1~68=ARCA~26=2~");
}

TEST(StationList, OtherListKindsStartNoRecord) {
  // 25=5 opens no station record, so 34=T9 lands in the reply itself, whereas the 34 between 25=2
  // and 26=2 belongs to the record.
  auto m = Receive<CStationListRplyMsg>(
      MakeFrame(MsgTypes::StationListRplyMsg, "25=5~34=T9~25=2~34=T1~26=2~239=4~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_EQ(m->Station, "T9");
  EXPECT_EQ(m->VezNo, 4);
  // The reply declares its own VezNo, which hides the base member; tag 239 fills the derived one
  // and leaves the base at 0.
  EXPECT_EQ(m->CBaseMsg::VezNo, 0);
  ASSERT_EQ(m->GetStationItemCount(), 1);
  EXPECT_EQ(m->GetFirstStationItem()->Station, "T1");
  EXPECT_EQ(m->GetNextStationItem(), nullptr);
}

TEST(StationList, FailingRecordFailsTheReply) {
  // 613 has no equals sign, so the second record cannot be parsed. The first one was already added
  // and stays in the list.
  auto m = Receive<CStationListRplyMsg>(
      MakeFrame(MsgTypes::StationListRplyMsg, "25=2~34=T1~26=2~25=2~34=T2~25=39~613~"));
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->OrvDecode());
  EXPECT_EQ(m->GetStationItemCount(), 1);
}

// Builds a page of stations named T1 upwards, with RecordCnt holding the page size and not the
// number of stations in it.
std::unique_ptr<CStationListRplyMsg> StationPage(int received, int pageSize) {
  auto reply = std::make_unique<CStationListRplyMsg>();
  reply->RecordCnt = pageSize;
  for (int i = 1; i <= received; ++i) {
    reply->AddStationItem(std::make_unique<CStationItem>());
    reply->Stations.back()->Station = FormatC("T%d", i);
  }
  return reply;
}

TEST(StationPaging, FullPageAsksAgainAfterItsLastStation) {
  CStationListRqstMsg rqst;
  rqst.Station = "SUP";
  rqst.Flags = CStationListRqstMsg::kFlagPage;
  // Two stations on a page of two mean there may be more, so the list goes on after T2; one of two
  // is a short page and ends it without moving LastStation.
  EXPECT_TRUE(rqst.FollowPage(*StationPage(2, 2)));
  EXPECT_EQ(rqst.LastStation, "T2");
  EXPECT_EQ(rqst.Station, "SUP");
  EXPECT_FALSE(rqst.FollowPage(*StationPage(1, 2)));
  EXPECT_EQ(rqst.LastStation, "T2");
}

TEST(StationPaging, PageThatCannotMoveTheListOnEndsIt) {
  // In order: no page size, an empty reply, an empty page, and a full page whose last station is
  // the one already continued from. Following that last one would request the same page again
  // without end.
  struct Case {
    int received;
    int pageSize;
    const char* continuedFrom;
  } cases[] = {{4, 0, ""}, {0, 0, ""}, {0, 5, ""}, {2, 2, "T2"}};
  for (const auto& c : cases) {
    CStationListRqstMsg rqst;
    rqst.LastStation = c.continuedFrom;
    EXPECT_FALSE(rqst.FollowPage(*StationPage(c.received, c.pageSize)))
        << c.received << " " << c.pageSize;
    EXPECT_EQ(rqst.LastStation, c.continuedFrom);
  }
}

TEST(StationMaint, EmptyRequestStillCarriesEveryMask) {
  CStationMaintRqstMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame),
            "296=8191~303=2147483647~565=2147483647~643=2147483647~644=2147483647~683=31~"
            "684=1~685=1~686=1~599=511~304=4294967295~305=268435455~");
  EXPECT_EQ(m.Object, "-ALLSTATIONS-");
  EXPECT_NE(RoutingOf(frame).find("492=502~"), std::string::npos);
}

TEST(StationMaint, DeleteRequestCarriesActionStationAndMasks) {
  CStationMaintRqstMsg m;
  m.Action = 'D';
  m.Station = "T1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // 6 characters for the action, 6 for the station and 9 for the first mask leave 3 for the start
  // of the next tag.
  EXPECT_EQ(BodyOf(frame).substr(0, 24), "146=D~34=T1~296=8191~303");
}

TEST(StationMaint, MasksTheFrameDoesNotCarryReadZeroButFeaturesMaskOne) {
  auto m = Receive<CStationMaintRqstMsg>(
      MakeFrame(MsgTypes::StationUpdateMsg, "146=C~34=T1~215=0~240=0~54=A1~54=A1~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_EQ(m->MsgType, MsgTypes::StationUpdateMsg);
  // An empty request encodes filled masks, so zeros here show that decoding does not keep the
  // sending defaults for masks that did not arrive.
  for (int mask : {m->FieldMask, m->FeaturesMask2, m->FeaturesMask8, m->RegionFlagsMask, m->QeMask0,
                   m->QeMask1, m->QeMask3}) {
    EXPECT_EQ(mask, 0);
  }
  EXPECT_EQ(m->FeaturesMask, 1);
  EXPECT_FALSE(m->NoDest);
  EXPECT_TRUE(m->Chart);
  EXPECT_EQ(m->Accts, (std::vector<CString>{"A1", "A1"}));
}

TEST(StationMaint, SignedBitSetsKeepTheirBits) {
  CStationMaintRqstMsg m;
  m.Features = static_cast<int>(0x80000000u);
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // The signed field takes 16 characters; the seventeenth is the first digit of the mask field
  // behind it.
  EXPECT_EQ(BodyOf(frame).substr(0, 17), "265=-2147483648~2");
  auto back = Receive<CStationMaintRqstMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->Features, static_cast<int>(0x80000000u));
  // The mask travels as 4294967295 and must come back as all 32 bits set, which is -1 in an int.
  EXPECT_EQ(back->QeMask0, -1);
}

TEST(StationMaint, ListsFollowTheFieldsInTheirOrder) {
  CStationMaintRqstMsg m;
  m.Station = "T1";
  m.CommNames = {"C1"};
  m.LoginServers.push_back(std::make_unique<CLoginServerItem>());
  m.LoginServers[0]->Station = "S1";
  m.RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA"));
  m.EntitledStations = {"T2"};
  m.Accts = {"A1"};
  m.MsgVersion = 400;  // routing items are written in full whatever the version
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // The comparison starts at the first list because the mask fields stand before it.
  std::string body = BodyOf(frame);
  EXPECT_EQ(body.substr(body.find("54=")),
            "54=A1~213=T2~25=23~68=ARCA~26=23~339=C1~25=39~34=S1~26=39~");
}

TEST(StationMaint, ReplyObjectNameDefaultsToTheStation) {
  CStationMaintRplyMsg m;
  m.Action = 'A';
  m.Station = "T1";
  m.AddRejectReason(MsgRejectReasons::DupeStation);
  auto back = RoundTrip(m);
  // Encoding inside RoundTrip fills in the sender's own Object, so this check has to come after
  // it.
  EXPECT_EQ(m.Object, "T1-S");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Station, "T1");
  EXPECT_TRUE(back->IsRejectReason(MsgRejectReasons::DupeStation));
}

// The permission words are 32-bit sets that one sender writes "%u" and another "%d" (the station
// record and the configuration unsigned, the maintenance request and the station updates signed).
// Whatever form arrives, every class that carries them reads the same bits: a word with bit 31
// set must not read as 0x7FFFFFFF, which would grant every right below it.
TEST(StationWords, EveryCarrierReadsBit31InEitherForm) {
  struct Words {
    int features = 0;
    std::optional<int> regions;  // the login reply has no region word
  };
  struct Carrier {
    const char* name;
    std::function<Words(const std::string& body)> receive;
  };
  const Carrier carriers[] = {
      {"station record",
       [](const std::string& body) {
         // A record has no frame of its own, so it is decoded straight from the text; the result
         // must cover the whole body.
         CStationItem item;
         EXPECT_EQ(item.OrvDecode(body.c_str()), static_cast<int>(body.size()));
         return Words{item.Features, item.RegionFlags};
       }},
      {"station update",
       [](const std::string& body) {
         auto m = Receive<CStationMaintRqstMsg>(MakeFrame(MsgTypes::StationUpdateMsg, body));
         EXPECT_TRUE(m && m->OrvDecode());
         // EXPECT_TRUE does not stop the lambda, so a null message has to be caught here before
         // its members are read.
         return m ? Words{m->Features, m->RegionFlags} : Words{};
       }},
      {"station configuration",
       [](const std::string& body) {
         auto m = Receive<CStationConfigMsg>(MakeFrame(MsgTypes::StationConfigMsg, body));
         EXPECT_TRUE(m && m->OrvDecode());
         return m ? Words{m->Features, m->RegionFlags} : Words{};
       }},
      {"login reply",
       [](const std::string& body) {
         auto m = Receive<CLoginMsg>(MakeFrame(MsgTypes::LoginMsg, body));
         EXPECT_TRUE(m && m->OrvDecode());
         return m ? Words{m->Features, std::nullopt} : Words{};
       }},
  };
  const int bit31 = static_cast<int>(0x80000000u);
  for (const auto& c : carriers) {
    // Both numbers stand for the same 32 bits, 0x80000000, so one expected value serves both
    // forms.
    for (const char* body :
         {"265=2147483648~598=2147483648~", "265=-2147483648~598=-2147483648~"}) {
      const Words got = c.receive(body);
      EXPECT_EQ(got.features, bit31) << c.name << " " << body;
      if (got.regions) {
        EXPECT_EQ(*got.regions, bit31) << c.name << " " << body;
      }
    }
  }
}

TEST(StationWords, EachCarrierWritesItsOwnForm) {
  const int bit31 = static_cast<int>(0x80000000u);
  CStationItem item;
  item.Features = bit31;
  item.RegionFlags = bit31;
  EXPECT_EQ(Encoded(item), "265=2147483648~598=2147483648~");

  CStationMaintRqstMsg update;
  update.Features = bit31;
  update.RegionFlags = bit31;
  CString frame;
  ASSERT_TRUE(update.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame).substr(0, 32), "265=-2147483648~598=-2147483648~");

  CStationConfigMsg config;
  config.Features = bit31;
  config.RegionFlags = bit31;
  frame.Empty();
  ASSERT_TRUE(config.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "265=2147483648~598=-2147483648~");
}

}  // namespace
