#pragma once
// The replay source: plays a replay file (ReplayScript.h) as a feed would. Timed events play at
// their time from the API's start, as recorded, faster, or all at once; the clock is the loop's,
// so a test moves it by hand. A symbol's level 1 records reach the bridge while it is advised,
// and advising it first delivers its image: the latest record played, else its "on" record.
// Depth works the same by symbol and request id. Other timed messages wait for their connection
// to open. Ticks, bars, history, headlines, stories and option chains are answered from the
// file's "on" lines when the bridge asks, with the request's number.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "dovefeed/feed/FeedSourceBase.h"
#include "dovefeed/feed/ReplayScript.h"
#include "platform/loop/MsgTarget.h"

enum class ReplayPace { Recorded, Fast, Instant };

struct SReplaySettings {
  CString file;
  ReplayPace pace = ReplayPace::Recorded;
  int speed = 10;  // how many times faster, for ReplayPace::Fast
  // The feed's folder, where stories are put for the bridge to read.
  CString folder = "Feed";
};

class CReplayFeedSource : public CFeedSourceBase, private CMsgTarget {
 public:
  // Reads the file when the API starts.
  explicit CReplayFeedSource(SReplaySettings settings);
  // Plays `script` as read already.
  CReplayFeedSource(SReplaySettings settings, SReplayScript script);
  ~CReplayFeedSource() override;

  // Why Start failed, when the file was the reason.
  const CString& GetError() const { return m_error; }
  std::string StartError() const override { return m_error.Str(); }
  std::size_t PlayedCount() const { return m_next; }

  void Shutdown() override;

 protected:
  int StartResult(int& build) override;
  int OpenResult(int type) override;
  int ConnectStatus(int type) override;
  void OnOpened(int type) override;
  int OnRequest(const SFeedRequest& request) override;

 private:
  using DepthKey = std::pair<CString, std::int64_t>;

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Plays every timed event that is due and sets the timer for the next one.
  void PlayDue();
  void Play(const SReplayEvent& event);
  // Queues on an open connection, or keeps the message until the connection opens.
  void Deliver(int conn, SFeedEvent message);
  const SReplayEvent* FindOnRequest(SReplayEvent::Kind kind, const CString& key) const;
  std::vector<const SReplayEvent*> AllOnRequest(SReplayEvent::Kind kind, const CString& key) const;
  void Advise(const CString& symbol);
  void Subscribe(const SFeedRequest& request);
  // The pieces of ticks, bars or history, the last one marked final.
  void AnswerChartData(const SFeedRequest& request);
  void AnswerHeadlines(const SFeedRequest& request);
  void AnswerStory(const SFeedRequest& request);
  // A snapshot request of an option chain ("LIST_IBM *O [B100|R000001]").
  void AnswerChain(const CString& request);

  SReplaySettings m_settings;
  SReplayScript m_script;
  bool m_loaded = false;
  CString m_error;
  HWND m_timerWnd = nullptr;
  std::int64_t m_startTick = 0;
  std::size_t m_next = 0;
  std::map<CString, const SReplayEvent*> m_level1Images;
  std::map<DepthKey, const SReplayEvent*> m_depthImages;
  std::set<CString> m_advised;
  std::set<DepthKey> m_subscribed;
  std::map<int, std::vector<SFeedEvent>> m_held;
};
