/*
 * Fetches web addresses without blocking: libcurl's multi handle tells OnSocket which sockets and
 * OnTimer which timeout it waits for, the message loop watches them, and what happens there comes
 * back through Drive. After each step Complete collects the finished transfers and calls their
 * callbacks. All of this relies on running on the loop's thread, as nothing is locked. The map
 * m_transfers owns the pending transfers through plain pointers, so code that takes an entry out
 * must also remove its easy handle from the multi handle and free both.
 */
#include "manager/market/feeds/FeedFetch.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/loop/MsgLoop.h"

namespace {
constexpr UINT_PTR kFetchTimer = 1;
// Posted for work libcurl wants done at once: a posted message needs no clock to move.
constexpr UINT kFetchDriveNow = WM_APP + 64;
constexpr long kMaxRedirects = 5;

// Why a transfer failed, in the words of the log and the window.
CString FailureText(CURLcode code, const SFeedFetchLimits& limits) {
  CString text;
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "only http and https addresses are fetched";
    case CURLE_URL_MALFORMAT:
      return "the address is no web address";
    case CURLE_TOO_MANY_REDIRECTS:
      text.Format("it redirects more than %ld times", kMaxRedirects);
      return text;
    case CURLE_OPERATION_TIMEDOUT:
      text.Format("no complete answer within %ld s", limits.requestTimeoutMs / 1000);
      return text;
    case CURLE_COULDNT_RESOLVE_HOST:
      return "the server's name is not known";
    case CURLE_COULDNT_CONNECT:
      return "the server cannot be reached";
    case CURLE_BAD_CONTENT_ENCODING:
      return "its compressed answer cannot be unpacked";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "the server's certificate is not trusted";
    default:
      return curl_easy_strerror(code);
  }
}

// libcurl's global setup is for the whole process, so however many fetchers there are, it is run
// once.
void PrepareCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// libcurl holds the address of this record for the body and as private data, so it must stay where
// it is until its easy handle is cleaned up. The url is the address asked for and is what the
// callback gets, even after a redirect.
struct CFeedFetcher::STransfer {
  int id = 0;
  CURL* easy = nullptr;
  CString url;
  Done done;
  SFeedResponse response;
  std::size_t maxBody = 0;
  bool tooLarge = false;
};

CFeedFetcher::CFeedFetcher(CMsgLoop& loop, SFeedFetchLimits limits)
    : m_loop(loop), m_limits(limits) {
  PrepareCurl();
  m_hwnd = loop.Register(this);
  CURLM* multi = curl_multi_init();
  m_multi = multi;
  if (!multi) return;
  curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &CFeedFetcher::OnSocket);
  curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &CFeedFetcher::OnTimer);
  curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
}

CFeedFetcher::~CFeedFetcher() {
  while (!m_transfers.empty()) Cancel(m_transfers.begin()->first);
  // The order matters. Easy handles must have left the multi handle before it is cleaned up, and
  // the cleanup may still close kept connections through OnCloseSocket, which needs m_loop and
  // m_watched. What is still watched after that is let go here.
  if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
  for (int fd : m_watched) m_loop.Unwatch(fd);
  CMsgLoop::Unregister(m_hwnd);
}

// Nothing is sent within this call: adding the handle makes libcurl ask for a timeout, and the
// work starts when the loop delivers it. Until the handle is added, the unique_ptr frees the
// record on a failed start.
int CFeedFetcher::Fetch(const CString& url, Done done) {
  if (!m_multi || !m_hwnd) return 0;
  CURL* easy = curl_easy_init();
  if (!easy) return 0;
  auto transfer = std::make_unique<STransfer>();
  transfer->id = m_nextId++;
  transfer->easy = easy;
  transfer->url = url;
  transfer->done = std::move(done);
  transfer->maxBody = m_limits.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.GetString());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_limits.requestTimeoutMs);
  // Turns down a body whose announced length is over the limit. OnBody counts the bytes that
  // really arrive, which also covers answers without a length and those that grow when unpacked.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(m_limits.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Rudorar feed reader");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CFeedFetcher::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CFeedFetcher::OnCloseSocket);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
  if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    return 0;
  }
  const int id = transfer->id;
  m_transfers[id] = transfer.release();
  return id;
}

SFeedResponse CFeedFetcher::FetchAndWait(const CString& url) {
  SFeedResponse result;
  bool finished = false;
  // The callback writes to locals of this function, so the transfer must be finished, cancelled or
  // gone with the fetcher before the function returns.
  const int id = Fetch(url, [&](const CString&, SFeedResponse& response) {
    result = std::move(response);
    finished = true;
  });
  if (id == 0) {
    result.error = "the fetch could not start";
    return result;
  }
  // The transfer's own timeouts end it; the wall-clock bound covers a loop whose clock a test
  // holds still. Meanwhile the loop serves everything else, windows and timers included.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(m_limits.requestTimeoutMs + 1000);
  // A handler run by the loop may destroy this fetcher. The weak pointer is a local and tells so,
  // and after that no member may be touched.
  const std::weak_ptr<bool> alive = m_alive;
  while (!finished && std::chrono::steady_clock::now() < deadline && !m_loop.IsQuitting()) {
    m_loop.RunOnce(20);
    if (alive.expired()) return result;
  }
  if (!finished) {
    Cancel(id);
    result.error = "no answer in time";
  }
  return result;
}

// The callback is not called for a cancelled fetch. An unknown id does nothing, and so does one
// that Complete has already collected.
void CFeedFetcher::Cancel(int id) {
  const auto it = m_transfers.find(id);
  if (it == m_transfers.end()) return;
  std::unique_ptr<STransfer> transfer(it->second);
  m_transfers.erase(it);
  curl_multi_remove_handle(static_cast<CURLM*>(m_multi), transfer->easy);
  curl_easy_cleanup(transfer->easy);
}

std::size_t CFeedFetcher::OnBody(char* data, std::size_t size, std::size_t count, void* p) {
  auto* transfer = static_cast<STransfer*>(p);
  const std::size_t bytes = size * count;
  if (transfer->response.body.size() + bytes > transfer->maxBody) {
    // Returning less than was offered gives a plain write error, so the flag keeps the real reason
    // for Complete.
    transfer->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

int CFeedFetcher::OnSocket(void*, int fd, int what, void* p, void*) {
  auto* self = static_cast<CFeedFetcher*>(p);
  if (what == CURL_POLL_REMOVE) {
    self->m_loop.Unwatch(fd);
    self->m_watched.erase(fd);
    return 0;
  }
  // Closing is always watched and passed on as readable, so that libcurl reads the socket and
  // finds the end or the error itself.
  UINT interest = LoopIo::Close;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) interest |= LoopIo::Read;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) interest |= LoopIo::Write;
  self->m_watched.insert(fd);
  self->m_loop.WatchSocket(fd, interest, [self](int readyFd, UINT events) {
    int mask = 0;
    if (events & (LoopIo::Read | LoopIo::Close)) mask |= CURL_CSELECT_IN;
    if (events & LoopIo::Write) mask |= CURL_CSELECT_OUT;
    self->Drive(readyFd, mask);
  });
  return 0;
}

int CFeedFetcher::OnCloseSocket(void* p, int fd) {
  // The loop lets go of a descriptor before it is closed, never after.
  auto* self = static_cast<CFeedFetcher*>(p);
  // libcurl may already have had the watch removed through OnSocket, hence the test. Closing the
  // descriptor is this callback's job, as it replaces libcurl's own close.
  if (self->m_watched.erase(fd) > 0) self->m_loop.Unwatch(fd);
  return ::close(fd);
}

// libcurl has one timeout per multi handle: negative removes it, zero means at once, and 3 ms
// becomes 10. Zero is posted and not driven from here, because libcurl must not be entered again
// from its own callback.
int CFeedFetcher::OnTimer(void*, long timeoutMs, void* p) {
  auto* self = static_cast<CFeedFetcher*>(p);
  if (timeoutMs < 0) {
    CMsgLoop::KillTimer(self->m_hwnd, kFetchTimer);
  } else if (timeoutMs == 0) {
    CMsgLoop::KillTimer(self->m_hwnd, kFetchTimer);
    CMsgLoop::Post(self->m_hwnd, kFetchDriveNow, 0, 0);
  } else {
    // The loop's timers tick at 10 ms at the least.
    CMsgLoop::SetTimer(self->m_hwnd, kFetchTimer, static_cast<UINT>(timeoutMs < 10 ? 10 : timeoutMs));
  }
  return 0;
}

LRESULT CFeedFetcher::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if ((msg == WM_TIMER && wParam == kFetchTimer) || msg == kFetchDriveNow) {
    // The timeout is meant to fire once. It is stopped before driving, since Drive may set the
    // next one through OnTimer and a later stop would remove that.
    CMsgLoop::KillTimer(m_hwnd, kFetchTimer);
    Drive(CURL_SOCKET_TIMEOUT, 0);
  }
  return 0;
}

// The flag keeps libcurl from being entered twice. It is cleared before Complete, so a callback
// that waits in FetchAndWait can still drive its fetch. Complete may end this object, so nothing
// may follow it here.
void CFeedFetcher::Drive(int fd, int events) {
  if (!m_multi || m_driving) return;
  m_driving = true;
  int running = 0;
  curl_multi_socket_action(static_cast<CURLM*>(m_multi), fd, events, &running);
  m_driving = false;
  Complete();
}

void CFeedFetcher::Complete() {
  // Taken out first: a completion may start fetches, cancel others or end this fetcher's window.
  std::vector<std::unique_ptr<STransfer>> finished;
  int left = 0;
  while (CURLMsg* info = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left)) {
    if (info->msg != CURLMSG_DONE) continue;
    STransfer* transfer = nullptr;
    curl_easy_getinfo(info->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    SFeedResponse& response = transfer->response;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Copied now, because the message belongs to libcurl and is no longer valid once the handle is
    // removed below.
    const CURLcode code = info->data.result;
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      // 8388608 bytes shift down to 8 MB; a limit below 1 MB shifts to 0 and is given in bytes
      // instead.
      const std::size_t mb = m_limits.maxBodyBytes >> 20;
      if (mb > 0) {
        response.error.Format("the answer is larger than %zu MB", mb);
      } else {
        response.error.Format("the answer is larger than %zu bytes", m_limits.maxBodyBytes);
      }
    } else if (code != CURLE_OK) {
      response.error = FailureText(code, m_limits);
    } else {
      response.ok = true;
    }
    if (!response.ok) response.body.clear();
    m_transfers.erase(transfer->id);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    finished.emplace_back(transfer);
  }
  const std::weak_ptr<bool> alive = m_alive;
  for (auto& transfer : finished) {
    // A callback destroyed the fetcher: the remaining transfers are freed with the local list,
    // without their callbacks.
    if (alive.expired()) break;
    if (transfer->done) transfer->done(transfer->url, transfer->response);
  }
}
