// Proprietary destinations, borrow lists, conversions and locates.

#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

// The frame of kind 21 holds a 68 field too, so a reader that ignored the kind would give two
// items, or X as the destination. Field 34 outside the frames still reaches Station.
TEST(PropDest, OnlyFramesOfKindThirtyThreeAreItems) {
  auto m = Receive<CPropDestListRplyMsg>(MakeFrame(
      MsgTypes::PropDestListRplyMsg, "34=T1~25=21~68=X~26=21~25=33~68=ARCA~300=A~26=33~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->PropDests.size(), 1u);
  EXPECT_EQ(m->PropDests[0]->Dest, "ARCA");
  EXPECT_EQ(m->PropDests[0]->Type, 'A');
  EXPECT_EQ(m->Station, "T1");
}

// An unset character is left out altogether, not written as an empty field. The buffer is emptied
// between the two encodes so that the second comparison sees that encode's text alone.
TEST(PropDest, CharactersTravelOnlyWhenSet) {
  CPropDestItem item;
  item.Dest = "ARCA";
  CString out;
  item.OrvEncode(out);
  EXPECT_EQ(out, "68=ARCA~");
  item.Instrument = 'E';
  out.Empty();
  item.OrvEncode(out);
  EXPECT_EQ(out, "68=ARCA~308=E~");
}

// The version goes in the routing part as field 492, with 502 as the default, and not among the
// body fields. Reading back 600 shows that it passes through the generic message into the typed
// one.
TEST(PropDest, MaintenanceCarriesItsVersion) {
  CPropDestListMaintRqstMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_NE(RoutingOf(frame).find("492=502~"), std::string::npos);
  m.MsgVersion = 600;
  m.PropDests.push_back(Filled<CPropDestItem>());
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_NE(RoutingOf(frame).find("492=600~"), std::string::npos);
  auto back = Receive<CPropDestListMaintRqstMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->MsgVersion, 600);
  EXPECT_EQ(back->PropDests.size(), 1u);
}

// Clear has to reset the plain fields along with the list, so that a reused message keeps nothing
// of its earlier content.
TEST(PropDest, ClearDropsEveryItem) {
  CPropDestListRplyMsg m;
  for (int i = 0; i < 3; ++i) m.PropDests.push_back(Filled<CPropDestItem>());
  m.Station = "T1";
  m.Clear();
  EXPECT_TRUE(m.PropDests.empty());
  EXPECT_EQ(m.Station, "");
}

// Field 529 is repeated once per name, with no count and no frame around it. The reader appends
// each one, so the order of the names survives.
TEST(BorrowList, ListNamesFollowTheOtherFields) {
  CHtbMaintRplyMsg m;
  m.Action = 'L';
  m.ListNames = {"HTB", "ETB", "LOCATE"};
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "146=L~529=HTB~529=ETB~529=LOCATE~");
  auto back = Receive<CHtbMaintRplyMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->ListNames, m.ListNames);
}

// A limit left at zero adds nothing after the symbol, so the body ends with field 29. Encoding
// also leaves Object empty here, although Station is set.
TEST(BorrowList, ZeroPositionLimitIsNotWritten) {
  CHtbMaintRqstMsg m;
  m.Action = 'I';
  m.Station = "T1";
  m.ListName = "HTB";
  m.Sym = "IBM";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "146=I~34=T1~529=HTB~29=IBM~");
  EXPECT_EQ(m.Object, "");
}

// The encode itself fills Object from Acct. The frame string still holds the request when the
// reply is encoded into it, so the empty body also shows that a message encode replaces the old
// text.
TEST(Conversion, AccountNamesTheObjectAndEmptyAnswerHasNoBody) {
  CConversionMaintRqstMsg rqst;
  rqst.Acct = "A1";
  rqst.Conversion = 100;
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "A1");
  CConversionMaintRplyMsg rply;
  ASSERT_TRUE(rply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "");
}

// Object is blank until OrvEncode runs, so it is checked after each encode. The locate takes its
// account, and both table requests take the same fixed name.
TEST(Locate, RequestObjectsDefaultToAccountAndTable) {
  CBulletMaintRqstMsg locate;
  locate.Acct = "A1";
  locate.Locate = 500;
  CBulletRoutingListRqstMsg list;
  CBulletRoutingMaintRqstMsg maint;
  CString frame;
  ASSERT_TRUE(locate.OrvEncode(frame));
  EXPECT_EQ(locate.Object, "A1");
  ASSERT_TRUE(list.OrvEncode(frame));
  EXPECT_EQ(list.Object, "-BULLETDB-");
  ASSERT_TRUE(maint.OrvEncode(frame));
  EXPECT_EQ(maint.Object, "-BULLETDB-");
}

// Entries have no 25 and 26 frame around them: each field 60 opens a new entry and the 69 after it
// belongs to that entry.
TEST(LocateRouting, EntriesArePairsDelimitedByTheirQuantity) {
  CBulletRoutingListRplyMsg m;
  for (auto [qty, giveup] : {std::pair{100, "ABC"}, std::pair{500, "XYZ"}}) {
    m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
    m.Entries.back()->Qty = qty;
    m.Entries.back()->Giveup = giveup;
  }
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "60=100~69=ABC~60=500~69=XYZ~");
  auto back = Receive<CBulletRoutingListRplyMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  ASSERT_EQ(back->Entries.size(), 2u);
  EXPECT_EQ(back->Entries[1]->Qty, 500);
  EXPECT_EQ(back->Entries[1]->Giveup, "XYZ");
}

// The message writes 60=0 because that field marks where an entry starts; without it the giveup
// would have no entry to join on reading. The item's own encode has no such need and skips the
// zero.
TEST(LocateRouting, ZeroQuantityTravelsInTheTableButNotFromTheItem) {
  CBulletRoutingMaintRqstMsg m;
  m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
  m.Entries[0]->Giveup = "ABC";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "60=0~69=ABC~");
  CString item;
  m.Entries[0]->OrvEncode(item);
  EXPECT_EQ(item, "69=ABC~");
}

// The second quantity must open a new entry instead of overwriting the first, and XYZ must not end
// up in the entry that has only a quantity.
TEST(LocateRouting, EntryWithoutGiveupStillReadsBack) {
  CBulletRoutingMaintRqstMsg m;
  m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
  m.Entries[0]->Qty = 100;
  m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
  m.Entries[1]->Qty = 200;
  m.Entries[1]->Giveup = "XYZ";
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Entries.size(), 2u);
  EXPECT_EQ(back->Entries[0]->Giveup, "");
  EXPECT_EQ(back->Entries[1]->Giveup, "XYZ");
}

// When 69=XX arrives no entry is open to hold it. Then 60=5 opens one and AB goes into it, which
// leaves a single entry.
TEST(LocateRouting, GiveupBeforeTheFirstQuantityIsDropped) {
  auto m = Receive<CBulletRoutingListRplyMsg>(
      MakeFrame(MsgTypes::BulletRoutingListRplyMsg, "69=XX~60=5~69=AB~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->Entries.size(), 1u);
  EXPECT_EQ(m->Entries[0]->Giveup, "AB");
}

// Field 26 doesn't stop this item's reader, as the item has no frame of its own. The result is the
// length read: 5 + 5 + 6 = 16 characters.
TEST(LocateRouting, ItemReadsToTheEndOfItsText) {
  CBulletRoutingItem item;
  EXPECT_EQ(item.OrvDecode("60=5~26=0~69=AB~"), 16);
  EXPECT_EQ(item.Giveup, "AB");
}

// A station in the body must not make the decode fail.
TEST(LocateRouting, ListRequestAcceptsAndDropsAStation) {
  auto m =
      Receive<CBulletRoutingListRqstMsg>(MakeFrame(MsgTypes::BulletRoutingListRqstMsg, "34=T1~"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->OrvDecode());
}

}  // namespace
