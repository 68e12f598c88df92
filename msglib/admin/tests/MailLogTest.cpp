/*
 * Checks the text form of mail and log messages and the way long lists are fetched page by page.
 * Encoded bodies are compared as whole strings, which fixes the order of the fields and shows
 * which defaults are sent. Handmade bodies show how the decoders read unusual values. For paging,
 * a request is given the reply it received through FollowPage; true means that another page should
 * be asked for, and the request has then moved its record id to the last record of that reply.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

// The flag is true by default and is sent even then. Only the first character counts when it is
// read: 1abc gives true, x gives false.
TEST(NewMail, PropagateAlwaysTravelsAndReadsFromItsFirstCharacter) {
  CNewMailMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "294=1~");
  struct Case {
    const char* value;
    bool propagate;
  } cases[] = {{"0", false}, {"x", false}, {"1abc", true}, {"1", true}};
  for (const auto& c : cases) {
    auto back =
        Receive<CNewMailMsg>(MakeFrame(MsgTypes::NewMailMsg, std::string("294=") + c.value + "~"));
    ASSERT_TRUE(back && back->OrvDecode());
    EXPECT_EQ(back->Propagate, c.propagate) << c.value;
  }
}

// The expected string fixes the order of the fields: the recipients repeat tag 34, one field for
// each station, and the flag comes last although nobody set it.
TEST(NewMail, RecipientsTravelBetweenIdAndStationType) {
  CNewMailMsg m;
  m.Id = "M1";
  m.Stations = {"T1", "T2"};
  m.StationType = 'T';
  m.Text = "hello";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "234=M1~34=T1~34=T2~205=T~94=hello~294=1~");
}

// The names are given out of alphabetical order, so a list that was sorted on the way would fail
// here.
TEST(MailMessage, RecipientsComeBackInOrder) {
  CMailMsg m;
  m.Text = "hi";
  m.StationList = {"T3", "T1", "T2"};
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "94=hi~504=T3~504=T1~504=T2~");
  auto back = Receive<CMailMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->StationList, m.StationList);
}

// The items open with 25=3 and 25=27, and both count as mail items; the value of the begin field
// does not select the kind. GetFirstMailItem sets the position that GetNextMailItem moves on, and
// null marks the end.
TEST(MailList, AnyBeginFieldStartsAMailItem) {
  auto m = Receive<CMailListRplyMsg>(
      MakeFrame(MsgTypes::MailListRplyMsg, "130=250~25=3~94=a~70=9~26=3~25=27~94=b~26=27~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->GetMailItemCount(), 2);
  EXPECT_EQ(m->GetFirstMailItem()->RecordId, 9);
  EXPECT_EQ(m->GetNextMailItem()->Text, "b");
  EXPECT_EQ(m->GetNextMailItem(), nullptr);
}

// Encoding names the object after the station, T1 becoming T1-S. The body holds the station, the
// request type and the record count in that order.
TEST(MailList, RequestAsksForACompressedReplyUnderTheStation) {
  CMailListRqstMsg m;
  m.Station = "T1";
  m.RqstType = '>';
  m.RecordCnt = 250;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_TRUE(m.Compressed);
  EXPECT_EQ(m.Object, "T1-S");
  EXPECT_EQ(BodyOf(frame), "34=T1~127=>~128=250~");
}

// Builds a reply with record ids counting up from 101. The first number is how many items it
// holds, the second how many the request had asked for.
std::unique_ptr<CMailListRplyMsg> MailPage(int received, int asked) {
  auto reply = std::make_unique<CMailListRplyMsg>();
  reply->RqstRecordCnt = asked;
  for (int i = 1; i <= received; ++i) {
    reply->AddMailItem(std::make_unique<CMailItem>());
    reply->MailItems.back()->RecordId = 100 + i;
  }
  return reply;
}

// Two records of two asked for make a full page, so the request moves on to 102. One of two is a
// short page: it ends the list, and the position stays at 102 instead of going back to 101.
TEST(MailPaging, FullPageContinuesAfterItsLastRecord) {
  CMailListRqstMsg rqst;
  rqst.RecordCnt = 2;
  EXPECT_TRUE(rqst.FollowPage(*MailPage(2, 2)));
  EXPECT_EQ(rqst.RecordId, 102);
  EXPECT_FALSE(rqst.FollowPage(*MailPage(1, 2)));
  EXPECT_EQ(rqst.RecordId, 102);
}

// A page ends the list when no count was asked for, when it is empty, or when its last record is
// the one the request already stands at. In the last case, 2 of 2 ending at 102, going on would
// fetch the same page for ever.
TEST(MailPaging, PageThatCannotMoveTheMailOnEndsIt) {
  struct Case {
    int received;
    int asked;
    int continuedFrom;
  } cases[] = {{3, 0, 0}, {0, 0, 0}, {0, 250, 0}, {2, 2, 102}};
  for (const auto& c : cases) {
    CMailListRqstMsg rqst;
    rqst.RecordId = c.continuedFrom;
    EXPECT_FALSE(rqst.FollowPage(*MailPage(c.received, c.asked))) << c.received << c.asked;
    EXPECT_EQ(rqst.RecordId, c.continuedFrom);
  }
}

// An entitlement nobody set is sent as 127, and a body without the field reads as the default
// again, so both ends agree. The object name comes from the account and stays empty without one.
TEST(LogMessage, EntitlementTravelsByDefaultAndAccountNamesTheObject) {
  CLogMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "338=127~");
  EXPECT_EQ(m.Object, "");
  CLogMsg acct;
  acct.Acct = "A1";
  ASSERT_TRUE(acct.OrvEncode(frame));
  EXPECT_EQ(acct.Object, "A1");
  auto back = Receive<CLogMsg>(MakeFrame(MsgTypes::LogMsg, "54=A1~"));
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->Entitlement, CLogMsg::kDefaultEntitlement);
}

// An unset origin is left out of the body. Both 0 and 2 read as false, so a value other than zero
// is not enough.
TEST(LogList, OriginReadsTrueOnlyFromOne) {
  CLogListRqstMsg m;
  m.Station = "T1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "34=T1~");
  for (const char* value : {"0", "2"}) {
    auto back = Receive<CLogListRqstMsg>(
        MakeFrame(MsgTypes::LogListRqstMsg, std::string("84=") + value + "~"));
    ASSERT_TRUE(back && back->OrvDecode());
    EXPECT_FALSE(back->Origin) << value;
  }
}

// The entry is encoded again on its own, without begin and end fields. Its instrument is written
// even though it is E, which a routing item would leave out.
TEST(LogList, AnyBeginFieldStartsAnEntryAndItsInstrumentAlwaysTravels) {
  auto m =
      Receive<CLogListRplyMsg>(MakeFrame(MsgTypes::LogListRplyMsg, "25=4~105=Filled~308=E~26=4~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->GetLogItemCount(), 1);
  CLogItem* entry = m->GetFirstLogItem();
  EXPECT_EQ(entry->LogMsg, "Filled");
  CString out;
  entry->OrvEncode(out);
  EXPECT_EQ(out, "105=Filled~308=E~");
}

// The log counterpart of MailPage, with record ids counting up from 501.
std::unique_ptr<CLogListRplyMsg> LogPage(int received, int asked) {
  auto reply = std::make_unique<CLogListRplyMsg>();
  reply->RqstRecordCnt = asked;
  for (int i = 1; i <= received; ++i) {
    reply->AddLogItem(std::make_unique<CLogItem>());
    reply->LogItems.back()->RecordId = 500 + i;
  }
  return reply;
}

// The calls build on each other: the first moves the request to 503, and only because of that does
// the last one, with the same page, find nothing new. A short page and a page without an asked
// count leave the position alone.
TEST(LogPaging, FullPageContinuesAfterItsLastEntry) {
  CLogListRqstMsg rqst;
  EXPECT_TRUE(rqst.FollowPage(*LogPage(3, 3)));
  EXPECT_EQ(rqst.LogRecordId, 503);
  EXPECT_FALSE(rqst.FollowPage(*LogPage(2, 3)));
  EXPECT_FALSE(rqst.FollowPage(*LogPage(3, 0)));
  EXPECT_FALSE(rqst.FollowPage(*LogPage(3, 3)));  // the same page again
  EXPECT_EQ(rqst.LogRecordId, 503);
}

}  // namespace
