/*
 * Reads the feed's settings from an ini file and makes the feed source they call for. Load takes
 * the values already in the settings as fallbacks, and MakeFeedSource then picks the class by the
 * source's name. An unknown name still gives an object, and its StartError tells the reason.
 */
#include "dovefeed/FeedSettings.h"

#include "guilib/settings/SettingsSection.h"

namespace {

// A source for settings that name none: Start fails, so every connection fails to open.
class CNoFeedSource : public CFeedSourceBase {
 protected:
  int StartResult(int& build) override {
    build = 0;
    return kFeedNotStarted;
  }

 public:
  std::string StartError() const override {
    return "the settings name no feed source (Dovefeed.ini, [Feed] Source)";
  }
};

// With the folder "/data", "Feed" becomes "/data/Feed", while "/tmp/Feed" and an empty path come
// back unchanged.
CString InFolder(const CString& folder, const CString& path) {
  if (path.IsEmpty() || path[0] == '/' || folder.IsEmpty() || folder == ".") return path;
  return folder + "/" + path;
}

}  // namespace

void SFeedSettings::Load(const CString& folder) {
  const CString file = InFolder(folder, kFileName);
  auto text = [&](const char* key, const CString& fallback) {
    return CSettingsSection(file, kSection).Text(key, fallback);
  };
  Source = text("Source", Source);
  Replay.file = InFolder(folder, text("ReplayFile", Replay.file));
  // Unlike the other keys, Pace falls back to recorded and not to the present value; an unknown
  // word counts as recorded too.
  const CString pace = text("Pace", "recorded");
  if (pace.CompareNoCase("fast") == 0) {
    Replay.pace = ReplayPace::Fast;
  } else if (pace.CompareNoCase("instant") == 0) {
    Replay.pace = ReplayPace::Instant;
  } else {
    Replay.pace = ReplayPace::Recorded;
  }
  Replay.speed = CSettingsSection(file, kSection).Int("Speed", Replay.speed);
  Replay.folder = InFolder(folder, text("Folder", Replay.folder));
  HostPattern = text("HostPattern", HostPattern);
}

std::unique_ptr<IFeedApi> MakeFeedSource(const SFeedSettings& settings) {
  if (settings.Source.CompareNoCase("replay") == 0) {
    return std::make_unique<CReplayFeedSource>(settings.Replay);
  }
  return std::make_unique<CNoFeedSource>();
}
