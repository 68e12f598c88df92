/*
 * Checks the top-ten request, update and reply: which fields reach the body, which object a
 * message is sent under, and what a receiver reads back. Requests and replies are compared as body
 * text, and decoding starts from a hand-written or a freshly encoded frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

TEST(TopTenRqstMsg, DefaultAsksTheQuoteServiceWithAnEmptyBody) {
  CTopTenRqstMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=-QUOTES-~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "");
  m.Registering = 0;
  ASSERT_TRUE(m.OrvEncode(out));
  // Zero is written out while the untouched default writes nothing, so the two stay distinct to
  // the receiver.
  EXPECT_EQ(BodyOf(out), "19=0~");
}

TEST(TopTenRqstMsg, SnapshotIsSetByThePresenceOfItsTag) {
  auto m = Receive<CTopTenRqstMsg>(TextFrame(121, "12=1~52=0~"));
  ASSERT_TRUE(m);
  // The value sent is 0, yet the flag is set: the tag's presence alone counts.
  EXPECT_TRUE(m->SnapQuote);
}

TEST(TopTenMsg, UpdateIsNamedAfterItsListAndTheReplyIsNot) {
  CTopTenMsg update;
  update.Sym = "MOVERS1";
  CString out;
  ASSERT_TRUE(update.OrvEncode(out));
  // Encoding fills Object on the message itself, not just in the text.
  EXPECT_EQ(update.Object, "MOVERS1");
  CTopTenRplyMsg reply;
  reply.Sym = "MOVERS1";
  ASSERT_TRUE(reply.OrvEncode(out));
  EXPECT_EQ(reply.Object, "");
}

TEST(TopTenRplyMsg, EmptyEntriesAreLeftOut) {
  CTopTenRplyMsg m;
  m.Exch = 'Q';
  m.SymList = {"A", "", "C"};
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "36=Q~332=A~332=C~");
  auto back = Receive<CTopTenRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SymList, (std::vector<CString>{"A", "C"}));
  EXPECT_EQ(back->Exch, 'Q');
}

}  // namespace
