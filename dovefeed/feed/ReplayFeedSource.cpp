/*
 * Plays a recorded script as if it were a live feed. StartResult loads the script once and starts
 * the clock; PlayDue then plays the timed events that have come due and sets a timer for the next
 * one. Requests arrive at OnRequest and are answered from the script's on-request events, or from
 * the last image played for that symbol. Messages go out through Queue. The image maps and search
 * results point into m_script, so its events must not be moved or replaced while those are in use.
 */
#include "dovefeed/feed/ReplayFeedSource.h"

#include <algorithm>
#include <filesystem>

#include "dovefeed/feed/FeedRecords.h"
#include "dovefeed/feed/RecordSet.h"
#include "platform/base/Numbers.h"
#include "platform/base/Time.h"
#include "platform/loop/Messages.h"
#include "platform/loop/MsgLoop.h"
#include "platform/profile/FileReplace.h"

namespace {

constexpr UINT_PTR kPlayTimer = 1;
// Shortest wait between two rounds; events that come due meanwhile are played together in the next
// one.
constexpr std::int64_t kMinTimerMs = 10;
constexpr std::int32_t kSnapshotDone = 4;

using Kind = SReplayEvent::Kind;

}  // namespace

CReplayFeedSource::CReplayFeedSource(SReplaySettings settings) : m_settings(std::move(settings)) {}

// With the script handed over ready, StartResult does not touch the settings' file.
CReplayFeedSource::CReplayFeedSource(SReplaySettings settings, SReplayScript script)
    : m_settings(std::move(settings)), m_script(std::move(script)), m_loaded(true) {}

CReplayFeedSource::~CReplayFeedSource() {
  if (m_timerWnd) CMsgLoop::Unregister(m_timerWnd);
}

int CReplayFeedSource::StartResult(int& build) {
  if (!m_loaded) {
    const std::int64_t now = GetClock().Now();
    // A failed load leaves m_loaded false, so the next start tries the file again.
    if (!LoadReplayScript(m_settings.file, now, m_script, &m_error)) return kFeedRefused;
    m_loaded = true;
  }
  build = m_script.build;
  // `build` is set before this, so the caller gets it even when the script has the start fail.
  if (m_script.startResult != kFeedOk) return m_script.startResult;
  if (!m_timerWnd) {
    // Without a message loop on this thread there is no timer, and only the events due right at
    // the start are played.
    if (CMsgLoop* loop = CMsgLoop::Current()) m_timerWnd = loop->Register(this);
  }
  // Resetting both makes a repeated start play the script from its beginning.
  m_startTick = GetClock().TickMs();
  m_next = 0;
  PlayDue();
  return kFeedOk;
}

void CReplayFeedSource::Shutdown() {
  // The window stays registered until the destructor, so a later start can use it again.
  if (m_timerWnd) CMsgLoop::KillTimer(m_timerWnd, kPlayTimer);
  CFeedSourceBase::Shutdown();
}

int CReplayFeedSource::OpenResult(int type) {
  // Connections the script does not mention open normally.
  auto it = m_script.openResults.find(type);
  return it == m_script.openResults.end() ? kFeedOk : it->second;
}

int CReplayFeedSource::ConnectStatus(int type) {
  auto it = m_script.connectStatus.find(type);
  return it == m_script.connectStatus.end() ? 0 : it->second;
}

void CReplayFeedSource::OnOpened(int type) {
  auto it = m_held.find(type);
  if (it == m_held.end()) return;
  // The list is moved out and its entry erased before anything is queued, so the loop does not
  // depend on m_held. The messages keep the order in which they were held.
  std::vector<SFeedEvent> held = std::move(it->second);
  m_held.erase(it);
  for (SFeedEvent& message : held) Queue(type, std::move(message));
}

LRESULT CReplayFeedSource::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_TIMER && wParam == kPlayTimer) {
    // Makes the timer fire once; PlayDue sets it anew if events remain.
    CMsgLoop::KillTimer(m_timerWnd, kPlayTimer);
    PlayDue();
  }
  return 0;
}

// Script time is the elapsed time multiplied by the speed: 250 ms at speed 4 plays events up to
// 1000 ms. The loop stops at the first event not yet due, so the timed events must be sorted by
// atMs.
void CReplayFeedSource::PlayDue() {
  const std::int64_t elapsed = GetClock().TickMs() - m_startTick;
  // At least 1, as the wait below is divided by it.
  const std::int64_t speed =
      m_settings.pace == ReplayPace::Fast ? std::max(1, m_settings.speed) : 1;
  const bool all = m_settings.pace == ReplayPace::Instant;
  while (m_next < m_script.timed.size() &&
         (all || m_script.timed[m_next].atMs <= elapsed * speed)) {
    Play(m_script.timed[m_next++]);
  }
  if (m_next >= m_script.timed.size() || !m_timerWnd) return;
  // Rounded up so that the timer does not fire early: for an event at 1050 ms, with 250 ms gone at
  // speed 4, the wait is (50 + 3) / 4 = 13 ms. Rounding down would give 12, which reaches only
  // 1048.
  const std::int64_t dueIn = (m_script.timed[m_next].atMs - elapsed * speed + speed - 1) / speed;
  CMsgLoop::SetTimer(m_timerWnd, kPlayTimer, static_cast<UINT>(std::max(kMinTimerMs, dueIn)));
}

void CReplayFeedSource::Deliver(int conn, SFeedEvent message) {
  // Queue gets the message without a move, so it is still whole if Queue returns false and it has
  // to be held for OnOpened.
  if (!Queue(conn, message)) m_held[conn].push_back(std::move(message));
}

void CReplayFeedSource::Play(const SReplayEvent& event) {
  switch (event.kind) {
    case Kind::Level1:
      // Remembered even when nobody has advised the symbol, so that a later Advise starts from the
      // latest image. Quotes for symbols not advised are not held.
      m_level1Images[event.key] = &event;
      if (m_advised.count(event.key)) Queue(FeedConn::Level1, event.message);
      return;
    case Kind::Depth: {
      const DepthKey key(event.key, event.requestId);
      // Only an event of several rows becomes the image; a single row is passed on to current
      // subscribers but does not replace it.
      if (event.multiRow) m_depthImages[key] = &event;
      if (m_subscribed.count(key)) Queue(FeedConn::Level2, event.message);
      return;
    }
    default:
      Deliver(event.conn, event.message);
      return;
  }
}

const SReplayEvent* CReplayFeedSource::FindOnRequest(Kind kind, const CString& key) const {
  const SReplayEvent* found = nullptr;
  for (const SReplayEvent& event : m_script.onRequest) {
    // Keeps searching after a match, so the last one in the script wins.
    if (event.kind == kind && event.key == key) found = &event;
  }
  return found;
}

std::vector<const SReplayEvent*> CReplayFeedSource::AllOnRequest(Kind kind,
                                                                 const CString& key) const {
  std::vector<const SReplayEvent*> found;
  for (const SReplayEvent& event : m_script.onRequest) {
    if (event.kind == kind && event.key == key) found.push_back(&event);
  }
  return found;
}

int CReplayFeedSource::OnRequest(const SFeedRequest& r) {
  // Past this check the result is kFeedOk, even for a request that finds nothing to answer.
  if (r.conn == 0) return kFeedNotOpen;
  using Op = SFeedRequest::Op;
  switch (r.op) {
    case Op::AddSymbol:
      if (r.conn != FeedConn::Level1) break;
      // A snapshot is answered only if its symbol has the form of a chain request; AnswerChain
      // ignores others.
      if (r.mode == FeedMode::Snapshot) AnswerChain(r.symbol);
      if (r.mode == FeedMode::Advise) Advise(r.symbol);
      break;
    case Op::DeleteSymbol:
      m_advised.erase(CString(r.symbol));
      break;
    case Op::SubscribeDepth:
      Subscribe(r);
      break;
    case Op::UnsubscribeDepth:
      m_subscribed.erase(DepthKey(r.symbol, r.requestId));
      break;
    case Op::Ticks:
    case Op::Bars:
    case Op::History:
      AnswerChartData(r);
      break;
    case Op::Headlines:
      // Mode 7 only prepares the feed; the request with a number is the one to answer.
      if (r.number != 0) AnswerHeadlines(r);
      break;
    case Op::Story:
      AnswerStory(r);
      break;
  }
  return kFeedOk;
}

void CReplayFeedSource::Advise(const CString& symbol) {
  m_advised.insert(symbol);
  auto played = m_level1Images.find(symbol);
  // The image already played is preferred, being newer than the one recorded for requests.
  const SReplayEvent* image =
      played != m_level1Images.end() ? played->second : FindOnRequest(Kind::Level1, symbol);
  if (image) Queue(FeedConn::Level1, image->message);
}

void CReplayFeedSource::Subscribe(const SFeedRequest& r) {
  // The request id is part of the key, so two subscriptions to one symbol have separate images and
  // end separately.
  const DepthKey key(r.symbol, r.requestId);
  m_subscribed.insert(key);
  const SReplayEvent* image = nullptr;
  if (auto played = m_depthImages.find(key); played != m_depthImages.end()) {
    image = played->second;
  } else {
    for (const SReplayEvent* event : AllOnRequest(Kind::Depth, key.first)) {
      if (event->requestId == r.requestId) image = event;
    }
  }
  if (image) Queue(r.conn, image->message);
}

void CReplayFeedSource::AnswerChartData(const SFeedRequest& r) {
  using Op = SFeedRequest::Op;
  const Kind kind = r.op == Op::Ticks ? Kind::Ticks : r.op == Op::Bars ? Kind::Bars : Kind::History;
  const int type = r.op == Op::Ticks  ? FeedMsg::TickData
                   : r.op == Op::Bars ? FeedMsg::BarData
                                      : FeedMsg::HistoryBars;
  const CString symbol(r.symbol);
  std::vector<const SReplayEvent*> pieces = AllOnRequest(kind, symbol);
  // Nothing recorded is one empty last piece.
  const SReplayEvent none;
  if (pieces.empty()) pieces.push_back(&none);
  // Each recorded piece becomes one message and only the last is marked final: three pieces give
  // false, false, true. A piece whose rows are all filtered out is still sent, so the final mark
  // is not lost.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const SReplayEvent& piece = *pieces[i];
    const bool final = i + 1 == pieces.size();
    std::string data;
    if (r.op == Op::Ticks) {
      std::vector<STickRow> rows;
      for (const STickRow& row : piece.ticks) {
        // Ticks are limited only at the end of the range, bars at both ends, inclusive.
        if (row.Time <= r.endTime) rows.push_back(row);
      }
      data = BuildTickData(r.number, symbol, rows, piece.wideTicks, final);
    } else if (r.op == Op::Bars) {
      std::vector<SBarRow> rows;
      for (const SBarRow& row : piece.bars) {
        if (row.Time >= r.startTime && row.Time <= r.endTime) rows.push_back(row);
      }
      data = BuildBarData(r.number, symbol, rows, final);
    } else {
      std::vector<SHistoryBar> bars;
      for (const SHistoryBar& bar : piece.history) {
        if (bar.Date <= r.endDate) bars.push_back(bar);
      }
      data = BuildHistoryData(r.number, symbol, bars, final);
    }
    Queue(r.conn, SFeedEvent{type, 0, r.symbol, std::move(data)});
  }
}

void CReplayFeedSource::AnswerHeadlines(const SFeedRequest& r) {
  const CString key = r.symbol.empty() ? CString("*") : CString(r.symbol);
  for (const SReplayEvent* event : AllOnRequest(Kind::Headlines, key)) {
    std::vector<SHeadline> headlines = event->headlines;
    // The request's number goes into a copy, so the script can answer the next request unchanged.
    for (SHeadline& h : headlines) h.Request = r.number;
    Queue(r.conn, SFeedEvent{FeedMsg::Headlines, 0, r.symbol, BuildHeadlines(headlines)});
  }
  // Sent even when no headlines were found, so the request still gets its end.
  Queue(r.conn, SFeedEvent{FeedMsg::HeadlineEnd, 0, r.symbol, BuildHeadlineEnd(r.number)});
}

void CReplayFeedSource::AnswerStory(const SFeedRequest& r) {
  const CString path =
      FormatC("%s/story-%u-%u.txt", m_settings.folder.GetString(), r.story1, r.story2);
  for (const SReplayEvent& event : m_script.onRequest) {
    // Both numbers must match. If several stories do, each replaces the file and the last one
    // stays.
    if (event.kind != Kind::Story || event.story16 != r.story1 || event.story32 != r.story2) {
      continue;
    }
    std::error_code ignored;
    std::filesystem::create_directories(m_settings.folder.GetString(), ignored);
    // Replaced, never written through: a link in the feed's folder could point anywhere.
    ReplaceFileContents(path.GetString(), event.text.Str());
  }
  // The message carries the file's path, not the text, so it is queued after the writing. It goes
  // out even when no story matched.
  Queue(r.conn, SFeedEvent{FeedMsg::Story, 0, "", BuildStoryRecord(path, r.number)});
}

void CReplayFeedSource::AnswerChain(const CString& request) {
  // "LIST_" symbol " *O [B100|R" number "]"
  constexpr const char* kPrefix = "LIST_";
  constexpr const char* kMiddle = " *O [B100|R";
  // For "LIST_XYZ *O [B100|R7]" the middle is found at 8, so the underlying is the 3 characters
  // from 5, "XYZ". The number is read from 8 + 11 = 19, where "7]" starts, and the list's name
  // becomes "LIST_XYZ *O".
  const int middle = request.Find(kMiddle);
  if (request.Find(kPrefix) != 0 || middle < 0) return;
  const CString underlying = request.Mid(5, middle - 5);
  const std::int32_t number =
      OrvAtoi(request.Mid(middle + static_cast<int>(strlen(kMiddle))).Str());
  const CString listName = CString(kPrefix) + underlying + " *O";
  for (const SReplayEvent* event : AllOnRequest(Kind::Chain, underlying)) {
    CFeedRecordSetWriter set;
    // These are the fields from which WalkQuoteRecordSet takes the symbol, the request number and
    // the bundle.
    set.AddText(13, listName.Str());
    set.AddInt(141, number);
    set.AddTextList(495, event->chainRows);
    Queue(FeedConn::Level1, SFeedEvent{FeedMsg::RecordSet, 0, listName.Str(), set.Take()});
  }
  // The closing status comes after the sets, and also when there were none. Its symbol is the
  // list's name with a space added, so it does not equal the name in field 13.
  const CString doneSymbol = listName + " ";
  Queue(FeedConn::Level1,
        SFeedEvent{FeedMsg::Status, 0, doneSymbol.Str(),
                   BuildStatusRecord(doneSymbol, "", kSnapshotDone, 0, 0, false)});
}
