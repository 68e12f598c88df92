/*
 * Checks the login message: the object name made from the Pid, the list of servers nested in the
 * body, and the two ways of hiding the password from logs. FormatLog works on a message, while
 * MaskPassword works on the raw text of a frame, whether or not it parses to the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

std::unique_ptr<CLoginServerItem> Server(const char* station, int port) {
  auto item = std::make_unique<CLoginServerItem>();
  item->Station = station;
  item->ServerType = "OS";
  item->Ip = "10.0.0.1";
  item->Port = port;
  // Set only to show that it is sent as 70=44 but not taken over by the receiver, whose items keep
  // 0.
  item->RecordId = 44;
  return item;
}

TEST(LoginMsg, StationObjectIsMadeFromThePidWhenEmpty) {
  CLoginMsg m;
  m.Pid = "AB01";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=AB01-S~"), std::string::npos);

  CLoginMsg named;
  named.Pid = "AB01";
  named.Object = "OTHER";
  ASSERT_TRUE(named.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=OTHER~"), std::string::npos);
}

TEST(LoginMsg, ServersTravelAsListItemsInOrderWithoutTheirRecordId) {
  CLoginMsg m;
  m.Pid = "AB01";
  m.LoginServers.push_back(Server("S1", 7001));
  m.LoginServers.push_back(Server("S2", 7002));
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // Each server is enclosed by 25=39 and 26=39, which is how the decoder tells where one item ends
  // and the next begins.
  EXPECT_EQ(BodyOf(out),
            "13=AB01~25=39~34=S1~611=OS~612=10.0.0.1~613=7001~70=44~26=39~"
            "25=39~34=S2~611=OS~612=10.0.0.1~613=7002~70=44~26=39~");
  auto back = Receive<CLoginMsg>(out.Str());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->LoginServers.size(), 2u);
  EXPECT_EQ(back->LoginServers[0]->Station, "S1");
  EXPECT_EQ(back->LoginServers[1]->Port, 7002);
  EXPECT_EQ(back->LoginServers[1]->RecordId, 0);
}

TEST(LoginMsg, FailedServerItemFailsTheLoginAndIsNotKept) {
  bool ok = true;
  // The second server has an empty port, which fails its decoding. Passing ok makes Receive return
  // the message in spite of the failure, so what was kept can be looked at.
  auto m = Receive<CLoginMsg>(TextFrame(2, "12=1~13=P~25=39~34=S1~26=39~25=39~34=S2~613=~"), &ok);
  ASSERT_TRUE(m);
  EXPECT_FALSE(ok);
  ASSERT_EQ(m->LoginServers.size(), 1u);
  EXPECT_EQ(m->LoginServers[0]->Station, "S1");
  EXPECT_EQ(m->Pid, "P");
}

TEST(LoginMsg, FlagsReadByTheirOwnRules) {
  // AllowAcctMaint goes by the value, true for 1 and false for Y, while the flags sent as 0 still
  // come out true.
  auto yes = Receive<CLoginMsg>(TextFrame(2, "12=1~211=1~240=0~298=0~"));
  ASSERT_TRUE(yes);
  EXPECT_TRUE(yes->AllowAcctMaint);
  EXPECT_TRUE(yes->Chart);  // present is enough
  EXPECT_TRUE(yes->SuperUser);
  auto no = Receive<CLoginMsg>(TextFrame(2, "12=1~211=Y~"));
  ASSERT_TRUE(no);
  EXPECT_FALSE(no->AllowAcctMaint);
}

TEST(LoginMsg, PasswordTravelsButNeverReachesTheLogLine) {
  CLoginMsg m;
  m.Pid = "AB01";
  m.Password = "s3cr3t!";
  m.Version = 9;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("14=s3cr3t!~"), std::string::npos);

  CString log = m.FormatLog();
  EXPECT_EQ(log.Find("s3cr3t"), -1);
  // The mask is four stars whatever the password's length.
  EXPECT_NE(log.Find("14=****~"), -1);
  EXPECT_NE(log.Find("13=AB01~"), -1);
  EXPECT_NE(log.Find("268=9~"), -1);
}

TEST(LoginMsg, TraceOfAFrameMasksEveryPasswordField) {
  CLoginMsg m;
  m.Pid = "AB01";
  m.Password = "s3cr3t!";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  CString trace = CLoginMsg::MaskPassword(out.Str());
  EXPECT_EQ(trace.Find("s3cr3t"), -1);
  std::string expected = out.Str();
  // Only the seven characters of the value are exchanged for four, so the header in the trace
  // still gives the length of the frame as it was sent.
  expected.replace(expected.find("s3cr3t!"), 7, "****");
  EXPECT_EQ(trace.Str(), expected);

  // A field that does not parse could hide the password: the trace stops before it.
  std::string broken = TextFrame(2, "12=1~13=A~x14=s3cr3t~");
  EXPECT_EQ(CLoginMsg::MaskPassword(broken).Str(), broken.substr(0, broken.find("x14")));
}

}  // namespace
