#pragma once
// A small loopback HTTP server for the news windows: it answers GET with the documents it was
// given, by path (the query is ignored but recorded), and can answer slowly or a byte at a time,
// redirect, or send a body larger than a fetch accepts or compressed. It runs on a thread of its
// own so that a test's GUI loop can wait on it. A test tool, not part of the station.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFeedServer {
 public:
  struct SAnswer {
    int status = 200;
    std::string contentType = "application/rss+xml";
    std::string body;
    std::string location;         // a redirect's target
    int delayMs = 0;              // before the answer starts
    std::string contentEncoding;  // "gzip": the body is sent as it is, compressed
    int trickleMs = 0;            // the body a byte at a time, this far apart
    // Called on the server's thread as the request comes, before the answer (a test's way to
    // make something happen while a fetch waits).
    std::function<void()> onRequest;
  };

  CFeedServer();
  ~CFeedServer();
  CFeedServer(const CFeedServer&) = delete;
  CFeedServer& operator=(const CFeedServer&) = delete;

  // Listens on 127.0.0.1 at `port` (0: one the system chooses). False when it cannot.
  bool Start(std::uint16_t port = 0);
  void Stop();
  std::uint16_t Port() const { return m_port; }
  // "http://127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;

  void Serve(const std::string& path, const std::string& body);
  void Answer(const std::string& path, SAnswer answer);
  // Every request target received so far, in order (with its query).
  std::vector<std::string> Requests() const;

  // A few demo documents: "/markets.xml" and "/research.xml" (a news service feed with symbols).
  void ServeDemoFeeds();
  static std::string DemoRss(const std::string& title, int items, const std::string& tag);
  static std::string DemoNewsRss(int items);

 private:
  void Run();
  void Handle(int fd);

  mutable std::mutex m_mutex;
  std::map<std::string, SAnswer> m_answers;
  std::vector<std::string> m_requests;
  std::thread m_thread;
  std::vector<std::thread> m_handlers;
  std::atomic<bool> m_stop{false};
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::uint16_t m_port = 0;
};
