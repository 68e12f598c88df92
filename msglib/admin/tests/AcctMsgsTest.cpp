/*
 * Checks the account record, the account request and reply with their paging, and the shorter
 * account list. The record tests compare exact wire text for one field at a time and count the
 * characters a decode uses. The paging tests feed made-up pages to FollowPage and look at how it
 * changes the request for the next round. The list tests cover items that have no begin or end
 * fields and are told apart by their account field.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/AcctListMsgs.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

std::string Encoded(const CAcctItem& item) {
  CString out;
  item.OrvEncode(out);
  return out.Str();
}

CAcctItem Decoded(const std::string& text) {
  CAcctItem item;
  // The count that OrvDecode returns is dropped here; tests that need it call OrvDecode
  // themselves.
  item.OrvDecode(text.c_str());
  return item;
}

TEST(AcctRecord, DefaultRecordWritesNothing) {
  // The -1 enforcements, 'E', the two 'N' actions and "USD" are all defaults.
  EXPECT_EQ(Encoded(CAcctItem()), "");
}

// Numbers keep nine significant digits: 1234567.89 has exactly nine and is written whole, while
// 12345678901.5 becomes 1.23456789e+10. The currency is compared by case, so "usd" is sent
// although "USD" is the default, and an empty one writes nothing.
TEST(AcctRecord, NumbersTakeTheirWireForms) {
  struct Case {
    void (*set)(CAcctItem&);
    const char* text;
  } cases[] = {
      {[](CAcctItem& a) { a.ShortSaleEnforcement = 0; }, "180=0~"},
      {[](CAcctItem& a) { a.Rate = 0.15; }, "165=0.15~"},
      {[](CAcctItem& a) { a.Rate = 0.5; }, "165=0.5~"},
      {[](CAcctItem& a) { a.Rate = -0.5; }, "165=-0.5~"},
      {[](CAcctItem& a) { a.ExposureLmt = 12345678901.5; }, "245=1.23456789e+10~"},
      {[](CAcctItem& a) { a.NetLiq = 1234567.89; }, "321=1234567.89~"},
      {[](CAcctItem& a) { a.BaseCurrency = "usd"; }, "577=usd~"},
      {[](CAcctItem& a) { a.BaseCurrency.Empty(); }, ""},
      {[](CAcctItem& a) { a.Instrument = 'O'; }, "308=O~"},
      {[](CAcctItem& a) { a.MaxLossAction = 'L'; }, "398=L~"},
      {[](CAcctItem& a) { a.PassThru = true; }, "170=1~"},
  };
  for (const auto& c : cases) {
    // A fresh record for each case keeps the output down to the one field that was set.
    CAcctItem item;
    c.set(item);
    EXPECT_EQ(Encoded(item), c.text);
  }
}

TEST(AcctRecord, FlagsReadByTheirOwnRules) {
  // HardToBorrow is set by its presence; PassThru and CarryOverPosition only by "1".
  CAcctItem a = Decoded("291=0~170=0~242=0~");
  EXPECT_TRUE(a.HardToBorrow);
  EXPECT_FALSE(a.PassThru);
  EXPECT_FALSE(a.CarryOverPosition);
  CAcctItem b = Decoded("170=1~242=1~");
  EXPECT_TRUE(b.PassThru);
  EXPECT_TRUE(b.CarryOverPosition);
}

TEST(AcctRecord, AbsentFieldsKeepTheirDefaults) {
  CAcctItem item = Decoded("54=A1~");
  EXPECT_EQ(item.Instrument, 'E');
  EXPECT_EQ(item.BaseCurrency, "USD");
  EXPECT_EQ(item.ShortSaleEnforcement, -1);
  EXPECT_EQ(Decoded("308=O~").Instrument, 'O');
}

// The counts include the end field. "54=A1~" is 6 characters and "26=21~" another 6, so the first
// item ends at 12 and 55=9 is not read. With "657=40~" it is 6 + 7 = 13, and without an end field
// the whole text of 11 counts. A field with no value gives -1.
TEST(AcctRecord, ItemEndsAtEitherEndFieldOrAtTheEndOfTheText) {
  const std::string framed = "54=A1~26=21~55=9~";
  CAcctItem a;
  EXPECT_EQ(a.OrvDecode(framed.c_str()), 12);
  EXPECT_EQ(a.SeqNo, 0);
  CAcctItem b;
  EXPECT_EQ(b.OrvDecode("54=A1~657=40~"), 13);
  CAcctItem c;
  EXPECT_EQ(c.OrvDecode("54=A1~55=3~"), 11);
  EXPECT_EQ(c.SeqNo, 3);
  CAcctItem d;
  EXPECT_EQ(d.OrvDecode("54=A1~55"), -1);
}

TEST(AcctRequest, ObjectNameDefaultsToTheStation) {
  CAcctRqstMsg m;
  m.Station = "T1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "T1-S");
  CAcctRqstMsg none;
  ASSERT_TRUE(none.OrvEncode(frame));
  // With no station the suffix alone becomes the name.
  EXPECT_EQ(none.Object, "-S");
  CAcctRqstMsg named;
  named.Object = "OWN";
  named.Station = "T1";
  ASSERT_TRUE(named.OrvEncode(frame));
  EXPECT_EQ(named.Object, "OWN");
}

TEST(AcctRequest, AsksForACompressedReplyWithAPlainBody) {
  CAcctRqstMsg m;
  m.Station = "T1";
  m.Flags = CAcctRqstMsg::kFlagPage;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // Field 266 asks for the reply to be compressed; the request's own body stays readable, as the
  // next check shows.
  EXPECT_NE(RoutingOf(frame, kCompressedHeaderLen).find("266=1~"), std::string::npos);
  EXPECT_EQ(BodyOf(frame), "34=T1~299=1~");
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Station, "T1");
}

TEST(AcctReply, EmptyCompressedReplyGoesOutAsTheRoutingPartAlone) {
  CAcctRplyMsg m;
  m.Compressed = true;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // Encoding clears Compressed when there is no body to pack, yet the frame still carries 266=1
  // and an original length of zero.
  EXPECT_FALSE(m.Compressed);
  EXPECT_EQ(frame.Str().substr(0, 16), FormatC("1=%06d~2=0049~", frame.GetLength() - 16));
  EXPECT_NE(frame.Str().find("267=0000000000~"), std::string::npos);
  EXPECT_NE(frame.Str().find("266=1~"), std::string::npos);
  EXPECT_EQ(BodyOf(frame), "");
}

TEST(AcctReply, OtherListKindsStartNoItem) {
  // Four groups: 25=99 starts nothing, so 54=X is the reply's own account; 25=21 is an account and
  // 656=40 a group. The last, 656=21, pairs an account kind with the other begin field and starts
  // nothing either, so 34=T9 sets the reply's station.
  auto m = Receive<CAcctRplyMsg>(MakeFrame(MsgTypes::AcctRplyMsg,
                                           "25=99~54=X~26=99~25=21~54=A1~26=21~656=40~54=G1~657=40~"
                                           "656=21~34=T9~657=21~"));
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->OrvDecode());
  EXPECT_EQ(m->Acct, "X");  // read as the reply's own field
  EXPECT_EQ(m->Station, "T9");
  ASSERT_EQ(m->GetAcctCount(), 1);
  EXPECT_EQ(m->Accts[0]->Acct, "A1");
  ASSERT_EQ(m->AcctGroups.size(), 1u);
  EXPECT_EQ(m->AcctGroups[0]->Acct, "G1");
}

TEST(AcctReply, FailingItemFailsTheReplyAndKeepsTheItemsBefore) {
  auto m =
      Receive<CAcctRplyMsg>(MakeFrame(MsgTypes::AcctRplyMsg, "25=21~54=A1~26=21~25=21~54=A2~55~"));
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->OrvDecode());
  ASSERT_EQ(m->GetAcctCount(), 1);
  EXPECT_EQ(m->Accts[0]->Acct, "A1");
}

TEST(AcctReply, IterationWalksTheAccountsOnce) {
  CAcctRplyMsg m;
  // Asking for the next account before the first gives null, and so does asking again past the
  // end. Groups are kept out of both the walk and the count.
  EXPECT_EQ(m.GetNextAcct(), nullptr);
  EXPECT_EQ(m.GetFirstAcct(), nullptr);
  m.Accts.push_back(Filled<CAcctItem>());
  m.Accts.push_back(std::make_unique<CAcctItem>());
  m.AcctGroups.push_back(Filled<CAcctGroupIdItem>());
  EXPECT_EQ(m.GetAcctCount(), 2);
  EXPECT_EQ(m.GetFirstAcct(), m.Accts[0].get());
  EXPECT_EQ(m.GetNextAcct(), m.Accts[1].get());
  EXPECT_EQ(m.GetNextAcct(), nullptr);
  EXPECT_EQ(m.GetNextAcct(), nullptr);
}

// A page of `received` accounts (A1, A2, ...) announcing `pageSize`.
std::unique_ptr<CAcctRplyMsg> AcctPage(int received, int pageSize, const char* lastAcct = "") {
  auto reply = std::make_unique<CAcctRplyMsg>();
  reply->RecordCnt = pageSize;
  reply->LastAcct = lastAcct;
  for (int i = 1; i <= received; ++i) {
    reply->Accts.push_back(std::make_unique<CAcctItem>());
    reply->Accts.back()->Acct = FormatC("A%d", i);
  }
  return reply;
}

TEST(AcctPaging, FullPageAsksForTheNextAfterItsLastAccount) {
  CAcctRqstMsg rqst;
  rqst.Station = "T1";
  rqst.Flags = CAcctRqstMsg::kFlagPage;
  // Three accounts on a page of three make it full, so the last of them, A3, becomes the point to
  // continue from.
  auto page = AcctPage(3, 3);
  EXPECT_TRUE(page->IsFirstPage());
  EXPECT_TRUE(rqst.FollowPage(*page));
  EXPECT_EQ(rqst.Flags, CAcctRqstMsg::kFlagPage);
  EXPECT_EQ(rqst.LastAcct, "A3");
  EXPECT_EQ(rqst.Station, "T1");
}

TEST(AcctPaging, ShortPageIsFollowedByTheClosingRequest) {
  CAcctRqstMsg rqst;
  rqst.Station = "T1";
  rqst.LastAcct = "A3";
  // Two accounts on a page of three end the list. FollowPage then returns false but still rewrites
  // the request: the closing flag is set and LastAcct emptied.
  EXPECT_FALSE(rqst.FollowPage(*AcctPage(2, 3, "A3")));
  EXPECT_EQ(rqst.Flags, CAcctRqstMsg::kFlagClosing);
  EXPECT_EQ(rqst.LastAcct, "");
  CAcctRplyMsg closing;
  closing.Flags = CAcctRqstMsg::kFlagClosing;
  EXPECT_TRUE(closing.EndsLoad());
}

TEST(AcctPaging, PageThatCannotMoveTheLoadOnEndsIt) {
  // No page size, no records, or a last account the request already continued from: asking
  // again would bring the same page back forever.
  struct Case {
    int received;
    int pageSize;
    const char* continuedFrom;
  } cases[] = {{5, 0, ""}, {0, 0, ""}, {0, 3, "A1"}, {3, 3, "A3"}};
  // In the last case the page is full, but it ends at A3, where the request already stood.
  for (const auto& c : cases) {
    CAcctRqstMsg rqst;
    rqst.LastAcct = c.continuedFrom;
    // The two numbers are printed to show which case failed.
    EXPECT_FALSE(rqst.FollowPage(*AcctPage(c.received, c.pageSize))) << c.received << c.pageSize;
    EXPECT_EQ(rqst.Flags, CAcctRqstMsg::kFlagClosing);
  }
}

TEST(AcctList, ItemsTravelUnframedAndBeginAtTheirAccount) {
  CAcctListRplyMsg m;
  m.Station = "T1";
  m.AddAcct("A1", "G");
  m.AddAcct("A2", "G");
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // The station comes first, as the reply's own field; after it each 54 opens the next account.
  EXPECT_EQ(BodyOf(frame), "34=T1~54=A1~204=G~54=A2~204=G~");
  // Here the default name is the bare station, without the "-S" that the requests add.
  EXPECT_EQ(m.Object, "T1");
  auto back = Receive<CAcctListRplyMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  ASSERT_EQ(back->GetAcctCount(), 2);
  EXPECT_EQ(back->GetFirstAcct()->Acct, "A1");
  EXPECT_EQ(back->GetNextAcct()->GroupId, "G");
}

TEST(AcctList, FieldsBeforeTheFirstAccountAreDropped) {
  auto m =
      Receive<CAcctListRplyMsg>(MakeFrame(MsgTypes::AcctListRplyMsg, "32=Desc~34=T1~54=A1~55=4~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->GetAcctCount(), 1);
  EXPECT_EQ(m->Accts[0]->Description, "");
  EXPECT_EQ(m->Accts[0]->SeqNo, 4);
  EXPECT_EQ(m->Station, "T1");
}

TEST(AcctList, ItemWithoutAccountIsRefused) {
  // Unframed, its fields would be taken for the account before it.
  CAcctListRplyMsg m;
  m.AddAcct("A1", "G");
  m.AddAcct("", "G2");
  CString frame;
  EXPECT_FALSE(m.OrvEncode(frame));
}

TEST(AcctList, GroupItemReportsWhatItRead) {
  CAcctGroupIdItem framed;
  // 6 characters for the account and 6 for the end field; the open item below stops at the end of
  // its text after 6.
  EXPECT_EQ(framed.OrvDecode("54=A1~26=40~"), 12);
  CAcctGroupIdItem open;
  EXPECT_EQ(open.OrvDecode("54=A1~"), 6);
}

TEST(AcctList, RequestObjectNameDefaultsToTheStation) {
  CAcctListRqstMsg m;
  m.Station = "T1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "T1-S");
  EXPECT_TRUE(m.Compressed);
  EXPECT_EQ(BodyOf(frame), "34=T1~");
}

}  // namespace
