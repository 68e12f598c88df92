// A companion program for the session's tests, built under the names Rudorar starts (Chart,
// OrvDde, dovefeed). It writes down how it was started, connects back to the port its command
// line names, identifies itself as its kind, can ask for a quote through Rudorar, answers a layout
// save once it has saved its part, and writes down what Rudorar sends it until Rudorar tells it
// to close or the connection ends.
//
// Its record goes to "<ORV_PEER_DIR>/<program name>-<pid>.txt", one line at a time:
// "arg:<argument>" for each argument, "env:<password variable>=<value>" (or "(none)"), then
// "greeted:<pid>", "quote:<symbol>", "general:<action>:<value>", "logout", "end".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "msglib/core/FrameDetect.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"

namespace {

std::FILE* g_record = nullptr;

void Record(const std::string& line) {
  if (!g_record) return;
  std::fprintf(g_record, "%s\n", line.c_str());
  std::fflush(g_record);
}

bool SendMsg(int fd, CBaseMsg& msg) {
  CString text;
  if (!msg.OrvEncode(text)) return false;
  return ::send(fd, text.GetString(), static_cast<std::size_t>(text.GetLength()), MSG_NOSIGNAL) ==
         text.GetLength();
}

int KindOf(const std::string& name) {
  if (name == "Chart") return 118;
  if (name == "OrvDde") return 119;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = argv[0];
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  const char* dir = std::getenv("ORV_PEER_DIR");
  if (!dir) return 2;
  const std::string path =
      std::string(dir) + "/" + name + "-" + std::to_string(::getpid()) + ".txt";
  g_record = std::fopen(path.c_str(), "w");
  if (!g_record) return 2;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    Record(std::string("arg:") + argv[i]);
    if (std::strncmp(argv[i], "/ServerPort:", 12) == 0) port = std::atoi(argv[i] + 12);
  }
  const char* password = std::getenv("DOVEFEED_PASSWORD");
  Record(std::string("env:DOVEFEED_PASSWORD=") + (password ? password : "(none)"));

  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (port <= 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    Record("end");
    return 1;
  }
  CIdentifyMsg hello;
  hello.Pid = "PEER";
  hello.ProcessType = KindOf(name);
  hello.ThreadId = static_cast<int>(::getpid());
  SendMsg(fd, hello);
  if (const char* sym = std::getenv("ORV_PEER_QUOTE")) {
    CQuoteRqstMsg request;
    request.SnapQuote = true;
    request.AddSym(sym, "");
    SendMsg(fd, request);
  }

  std::string held;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    held.append(buffer, static_cast<std::size_t>(got));
    for (;;) {
      FrameInfo info;
      const FrameStatus status = OrvDetectFrame(held.data(), held.size(), info);
      if (status == FrameStatus::Malformed) {
        Record("malformed");
        Record("end");
        return 1;
      }
      if (status == FrameStatus::NeedMore) break;
      CBaseMsg generic;
      const bool read = generic.OrvReadFrame(held.data(), info.msgLen);
      held.erase(0, static_cast<std::size_t>(info.msgLen));
      if (!read) continue;
      switch (generic.MsgType) {
        case MsgTypes::IdentifyMsg: {
          CIdentifyMsg identify(&generic);
          if (identify.OrvDecode()) Record("greeted:" + identify.Pid.Str());
          break;
        }
        case MsgTypes::QuoteMsg: {
          CQuoteMsg quote(&generic);
          if (quote.OrvDecode()) Record("quote:" + quote.Sym.Str());
          break;
        }
        case MsgTypes::QuoteRplyMsg: {
          CQuoteRplyMsg reply(&generic);
          if (!reply.OrvDecode()) break;
          for (const auto& item : reply.GetQuoteItems()) Record("quote:" + item->Sym.Str());
          break;
        }
        case MsgTypes::GeneralMsg: {
          CGeneralMsg general(&generic);
          if (!general.OrvDecode()) break;
          Record("general:" + std::to_string(general.Action) + ":" + general.Value.Str());
          if (general.Action == 8 || general.Action == 1) {
            Record("end");
            return 0;
          }
          if (general.Action == 28) {
            // Saved its part of the layout: it says so.
            CGeneralMsg saved;
            saved.Action = 28;
            saved.Value = "0";
            SendMsg(fd, saved);
          }
          break;
        }
        case MsgTypes::LogoutMsg:
          Record("logout");
          break;
        default:
          break;
      }
    }
  }
  Record("end");
  return 0;
}
