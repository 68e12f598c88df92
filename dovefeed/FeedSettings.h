#pragma once
// Where Dovefeed's market data comes from, from "Dovefeed.ini" in its working folder:
//
//   [Feed]
//   Source=replay              the only source the program has; another leaves the API unstarted
//   ReplayFile=Dovefeed.replay the recorded events (ReplayScript.h)
//   Pace=recorded              recorded, fast or instant
//   Speed=10                   how many times faster, for Pace=fast
//   Folder=Feed                the feed's folder, where it puts the stories it is asked for
//   HostPattern=               the feed servers' host pattern, handed to every connection
//
// Relative paths are taken from the working folder.

#include <memory>

#include "dovefeed/feed/ReplayFeedSource.h"
#include "platform/base/String.h"

class IFeedApi;

struct SFeedSettings {
  static constexpr const char* kFileName = "Dovefeed.ini";
  static constexpr const char* kSection = "Feed";

  CString Source = "replay";
  SReplaySettings Replay{"Dovefeed.replay"};
  CString HostPattern;

  // Reads the file in `folder`; what it lacks keeps its default.
  void Load(const CString& folder);
};

// The source the settings name; one that never starts when they name none this program has.
std::unique_ptr<IFeedApi> MakeFeedSource(const SFeedSettings& settings);
