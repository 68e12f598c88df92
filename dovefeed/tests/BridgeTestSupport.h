#pragma once
// The bridge on a headless screen with a feed source of the test's choosing, linked to a fake
// Rudorar: a socket of the test's on which the bridge's frames arrive exactly as sent, and
// through which the test sends Rudorar's requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dovefeed/DovefeedApp.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "dovefeed/feed/RecordSet.h"
#include "dovefeed/feed/ReplayFeedSource.h"
#include "dovefeed/feed/ScriptedFeedSource.h"
#include "msglib/core/BaseMsg.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

class CDataSocket;

// One frame as the fake Rudorar received it.
struct SReceivedFrame {
  MsgTypes type = MsgTypes::Unknown;
  std::string bytes;
};

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest();
  ~BridgeTest() override;

  // Starts the bridge on `source` (the scripted one when null) with the fake Rudorar's port on
  // its command line. With `link` it waits until the bridge connected and the fake accepted.
  void Start(std::unique_ptr<CFeedSourceBase> source = nullptr, bool link = true);
  // A replay source reading `script` (pace: at once), with the test's feed folder.
  std::unique_ptr<CFeedSourceBase> Replay(const char* script);
  CScriptedFeedSource& Scripted() { return *static_cast<CScriptedFeedSource*>(m_source.get()); }
  CMainFrame& Frame() { return *m_app->GetFrame(); }
  CFeedContext& Context() { return m_context; }

  // Serves the loop until `done` holds (false after a generous real-time limit).
  bool WaitFor(const std::function<bool()>& done);
  // Serves what is ready now.
  void Pump();
  // Rudorar's side: sends `msg` to the bridge with the source fields Rudorar stamps, and
  // serves the loop until the bridge has handled it.
  void SendFromManager(CBaseMsg& msg);
  // The frames received so far, and taking them.
  const std::vector<SReceivedFrame>& Frames() const { return m_frames; }
  std::vector<SReceivedFrame> TakeFrames();
  // Waits for `count` frames more than taken; true when they came.
  bool WaitFrames(std::size_t count);
  // The frames of one type, in order.
  std::vector<std::string> FramesOf(MsgTypes type) const;
  // The bytes `msg` is sent as.
  static std::string Encoded(CBaseMsg& msg);
  // The log file's lines, and whether one holds `part`.
  std::vector<std::string> LogLines() const;
  bool Logged(const std::string& part) const;
  int CountLogged(const std::string& part) const;

  // A feed message on the open connection of `type`, the loop served until it is handled.
  void Push(int type, int messageType, const std::string& symbol, const std::string& data,
            int status = 0);
  // A level 1 record set: the symbol as field 13, then what `fill` adds.
  void PushRecordSet(const std::string& symbol,
                     const std::function<void(CFeedRecordSetWriter&)>& fill);

  // How Rudorar addresses its requests; replies must come back to it.
  static void StampSource(CBaseMsg& msg);

  std::unique_ptr<HeadlessScreen> m_screen;
  CTempFolder m_temp{"dovefeed-test"};
  std::filesystem::path m_folder{m_temp.Path()};
  CFeedContext m_context;
  std::unique_ptr<CFeedSourceBase> m_source;
  std::unique_ptr<CDovefeedApp> m_app;
  int m_listen = -1;
  int m_port = 0;
  std::unique_ptr<CDataSocket> m_peer;
  std::vector<SReceivedFrame> m_frames;
  std::size_t m_taken = 0;
};
