#pragma once
// The news windows' HTTP fetches over libcurl's multi interface, driven by the GUI loop's socket
// watches and one timer, so that no fetch blocks the GUI thread. GET only, no credentials;
// redirects only to http and https, at most 5; a body above the size limit, a connect taking
// more than 15 s or a request taking more than 60 s is a failure; TLS verified against the
// system's trust store. Completions are called on the GUI thread; a fetcher that is destroyed
// takes its pending fetches with it, so nothing reaches a window that has gone.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/base/String.h"
#include "platform/loop/Handle.h"
#include "platform/loop/MsgTarget.h"

class CMsgLoop;

struct SFeedFetchLimits {
  long connectTimeoutMs = 15000;
  long requestTimeoutMs = 60000;
  std::size_t maxBodyBytes = std::size_t{8} << 20;
};

struct SFeedResponse {
  bool ok = false;  // a complete body came
  long status = 0;  // the HTTP status (not examined: an error page simply is no feed)
  std::string body;
  CString error;    // why it failed
};

class CFeedFetcher : public CMsgTarget {
 public:
  using Done = std::function<void(const CString& url, SFeedResponse& response)>;

  explicit CFeedFetcher(CMsgLoop& loop, SFeedFetchLimits limits = {});
  ~CFeedFetcher() override;
  CFeedFetcher(const CFeedFetcher&) = delete;
  CFeedFetcher& operator=(const CFeedFetcher&) = delete;

  // Starts a GET of `url`; `done` is called once, later, on the loop's thread. 0 when the fetch
  // could not even start (then `done` is not called).
  int Fetch(const CString& url, Done done);
  // Fetches and pumps the loop until the answer is in (bounded by the limits), so the windows
  // keep drawing meanwhile.
  SFeedResponse FetchAndWait(const CString& url);
  void Cancel(int id);
  std::size_t PendingCount() const { return m_transfers.size(); }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct STransfer;
  static int OnSocket(void* easy, int fd, int what, void* self, void* socketData);
  static int OnTimer(void* multi, long timeoutMs, void* self);
  static int OnCloseSocket(void* self, int fd);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);
  void Drive(int fd, int events);
  void Complete();

  CMsgLoop& m_loop;
  HWND m_hwnd = nullptr;
  SFeedFetchLimits m_limits;
  void* m_multi = nullptr;
  std::map<int, STransfer*> m_transfers;
  std::set<int> m_watched;
  int m_nextId = 1;
  bool m_driving = false;
  // Gone with the fetcher: a completion that ends the window stops the rest.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
