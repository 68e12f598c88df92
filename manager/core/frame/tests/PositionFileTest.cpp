// A local program's request for another station's positions: answered with a file of every
// position the station holds, made for the program's user alone.

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "manager/core/frame/tests/FrameTestSupport.h"
#include "msglib/orders/PositionMsgs.h"
#include "tools/OrderServer.h"

namespace {

class PositionFile : public LoggedInSession {};

TEST_F(PositionFile, AnotherStationsRequestGetsAPrivateFileOfEveryPosition) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  CLocalProgramStub program(*m_loop, *m_global, 118, 4401);
  const int asked = m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::PositionRqstMsg));
  CPositionRqstMsg request;
  request.Station = "ELSEWHERE";
  request.SourceThreadId = program.threadId;
  ASSERT_TRUE(program.Send(request));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::PositionRplyMsg) == 1; }));
  auto replies = program.Received(MsgTypes::PositionRplyMsg);
  auto& answer = static_cast<CPositionRplyMsg&>(*replies.front());
  EXPECT_TRUE(answer.IsReason(MsgReasons::File));
  EXPECT_EQ(answer.DestThreadId, 4401);
  EXPECT_EQ(m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::PositionRqstMsg)), asked)
      << "not forwarded to the server";

  const std::string path = answer.FileName.Str();
  ASSERT_FALSE(path.empty());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The file holds one position reply: the demo book's three positions.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  CBaseMsg frame;
  ASSERT_TRUE(frame.OrvReadFrame(text.data(), static_cast<int>(text.size())));
  CPositionRplyMsg read(&frame);
  ASSERT_TRUE(read.OrvDecode());
  EXPECT_EQ(read.GetPositionItemCount(), 3);

  // A second request gets a file of its own.
  ASSERT_TRUE(program.Send(request));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::PositionRplyMsg) == 2; }));
  auto again = program.Received(MsgTypes::PositionRplyMsg);
  EXPECT_NE(static_cast<CPositionRplyMsg&>(*again.back()).FileName, answer.FileName);
}

}  // namespace
