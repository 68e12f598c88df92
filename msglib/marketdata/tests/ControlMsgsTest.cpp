/*
 * Checks which fields the control messages put into an encoded body and what a receiver takes back
 * out. Bodies are compared as the text behind 12=1~, and decoding runs through Receive, which
 * reads the frame generically before the typed message decodes it. No test depends on another, as
 * each builds its own message.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;

template <class T>
std::string Body(T& m) {
  CString out;
  EXPECT_TRUE(m.OrvEncode(out));
  return BodyOf(out);
}

TEST(LoadInfoMsg, StatusThreeIsTheDefaultAndZeroIsSent) {
  CLoadInfoMsg m;
  EXPECT_EQ(Body(m), "");
  // The default is 3, so 0 is a real value and has to travel, while 3 stays out.
  m.Status = 0;
  EXPECT_EQ(Body(m), "101=0~");
  m.Clear();
  EXPECT_EQ(m.Status, 3);
}

TEST(UdpAdminMsg, CommandIsAlwaysSentAndListsTravelInOrder) {
  CUdpAdminMsg m;
  EXPECT_EQ(Body(m), "22=0~");
  m.ProcessTypes = {11, 14};
  // The empty entry is skipped by the encoder, so three entries give two 13= fields.
  m.Pids = {"P1", "", "P2"};
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "22=0~15=11~15=14~13=P1~13=P2~");
  auto back = Receive<CUdpAdminMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ProcessTypes, (std::vector<int>{11, 14}));
  EXPECT_EQ(back->Pids, (std::vector<CString>{"P1", "P2"}));
}

TEST(GeneralEventMsg, ValidFieldsDecideWhatIsSent) {
  CGeneralEventMsg m;
  m.Event = 4;
  m.OrderRecordId = 77;
  m.TriggerPrice = 12.5;
  EXPECT_EQ(Body(m), "433=4~432=0~");
  // With 3 both optional fields may travel, but a zero price still stays out.
  m.ValidFields = 3;
  m.TriggerPrice = 0;
  EXPECT_EQ(Body(m), "433=4~432=3~108=77~");
  m.TriggerPrice = 12.5;
  EXPECT_EQ(Body(m), "433=4~432=3~108=77~431=12.5~");
}

TEST(GeneralEventMsg, RecordAndPriceAreReadWhateverValidFieldsSays) {
  // ValidFields is 0 here, and it gates only the sending side.
  auto m = Receive<CGeneralEventMsg>(msgtest::TextFrame(143, "12=1~433=1~432=0~108=5~431=2.5~"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->OrderRecordId, 5);
  EXPECT_EQ(m->TriggerPrice, 2.5);
}

TEST(ConnectInfoMsg, ClearLeavesTheReasons) {
  CConnectInfoMsg m;
  m.CsIp = "10.0.0.1";
  m.AddReason(MsgReasons::Status);
  m.Clear();
  EXPECT_EQ(m.CsIp, "");
  EXPECT_TRUE(m.IsReason(MsgReasons::Status));
}

}  // namespace
