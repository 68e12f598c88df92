/*
 * Checks how the login status message carries its list of stations. The list has no markers around
 * its items: a station field opens an item, and the fields behind it belong to that item until the
 * next station. This is why an item without a station cannot be sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/LoginStatusMsg.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

std::unique_ptr<CLoginStatusItem> Station(const char* name) {
  auto item = std::make_unique<CLoginStatusItem>();
  item->Station = name;
  return item;
}

TEST(LoginStatusMsg, FirstStationNamesTheObjectWhenItIsEmpty) {
  CLoginStatusMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "");
  EXPECT_EQ(BodyOf(out), "297=0~");
  m.Items.push_back(Station("TRD7"));
  ASSERT_TRUE(m.OrvEncode(out));
  // The encoder stores the name in the message, made from the first station and the suffix -S.
  EXPECT_EQ(m.Object, "TRD7-S");
  EXPECT_EQ(BodyOf(out), "297=0~34=TRD7~295=0~");
}

TEST(LoginStatusMsg, ItemWithoutAStationRefusesTheMessage) {
  CLoginStatusMsg m;
  m.Items.push_back(Station("TRD7"));
  m.Items.push_back(Station(""));
  CString out;
  // One nameless item is enough to refuse the whole message, even behind a good one.
  EXPECT_FALSE(m.OrvEncode(out));
}

TEST(LoginStatusMsg, ItemsComeBackInOrderAndFieldsBeforeTheFirstStationAreDropped) {
  // Tags 313 and 268 come before the first 34 and so have no item to go to; the first item's CsPid
  // and Version stay at their defaults.
  auto m = Receive<CLoginStatusMsg>(
      TextFrame(97, "12=1~297=1~313=stray~268=9~34=A~295=1~15=3~34=B~295=0~320=7001~624=X~"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->Reconcile);
  ASSERT_EQ(m->Items.size(), 2u);
  EXPECT_EQ(m->Items[0]->Station, "A");
  EXPECT_TRUE(m->Items[0]->LoggedIn);
  EXPECT_EQ(m->Items[0]->ProcessType, 3);
  EXPECT_EQ(m->Items[0]->CsPid, "");
  EXPECT_EQ(m->Items[0]->Version, 0);
  EXPECT_EQ(m->Items[1]->QcsPort, 7001);
  EXPECT_EQ(m->Items[1]->Brand, "X");
}

}  // namespace
