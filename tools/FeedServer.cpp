/*
 * Answers HTTP requests on the loopback address from a table of prepared answers keyed by path.
 * Start opens the listening socket and a wake pipe and launches Run, which gives each accepted
 * connection a thread running Handle. Handle reads the request, copies the matching answer and
 * sends it with the delays the answer asks for. One mutex guards the answers and recorded
 * requests, so both may be used while the server runs. Stop sets a flag and writes to the pipe,
 * which ends the waiting threads, then joins them before closing the descriptors they use.
 */
#include "tools/FeedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Checked before each read, so a request can pass it by up to one buffer: 16383 bytes held plus
// 2048 read makes 18431 at most.
constexpr std::size_t kMaxRequestBytes = 16384;

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return; otherwise SIGPIPE could end the whole program.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

CFeedServer::CFeedServer() = default;

CFeedServer::~CFeedServer() { Stop(); }

// To be called again only after Stop: assigning to m_thread while it still runs would terminate
// the program.
bool CFeedServer::Start(std::uint16_t port) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) return false;
  const int on = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listen, 64) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(m_wake, O_CLOEXEC) != 0) {
    ::close(m_listen);
    m_listen = -1;
    return false;
  }
  // Read back from the socket because port 0 lets the system choose. It is set before the thread
  // starts, so Url and Port are right as soon as Start returns.
  m_port = ntohs(address.sin_port);
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void CFeedServer::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop, and covers a
  // server that never started.
  if (!m_thread.joinable()) return;
  m_stop = true;
  const char byte = 0;
  // Nobody reads this byte, so the pipe stays readable and wakes Run as well as every handler that
  // waits for its request.
  [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
  m_thread.join();
  // Run has ended by now, so no handler can be added during this loop. The mutex is not held,
  // since a handler may still need it to finish and the join would then wait forever.
  for (std::thread& handler : m_handlers) handler.join();
  m_handlers.clear();
  ::close(m_listen);
  ::close(m_wake[0]);
  ::close(m_wake[1]);
  m_listen = m_wake[0] = m_wake[1] = -1;
}

std::string CFeedServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CFeedServer::Serve(const std::string& path, const std::string& body) {
  SAnswer answer;
  answer.body = body;
  Answer(path, std::move(answer));
}

void CFeedServer::Answer(const std::string& path, SAnswer answer) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_answers[path] = std::move(answer);
}

std::vector<std::string> CFeedServer::Requests() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  // Returns a copy made under the lock, so the caller can go through it while handlers add more.
  return m_requests;
}

void CFeedServer::Run() {
  // One client at a time: enough for a handful of feeds, and a slow answer holds only its own
  // connection's turn (tests that need it ask for one slow fetch).
  while (!m_stop) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard<std::mutex> hold(m_mutex);
    // Finished threads stay in the list until Stop joins them.
    m_handlers.emplace_back([this, client] { Handle(client); });
  }
}

void CFeedServer::Handle(int fd) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // Five seconds without data, or the wake pipe, ends the reading. The limit starts anew with
    // each read.
    if (::poll(fds, 2, 5000) <= 0 || fds[1].revents) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t methodEnd = request.find(' ');
  const std::size_t targetEnd =
      methodEnd == std::string::npos ? methodEnd : request.find(' ', methodEnd + 1);
  // Without two spaces there is no target to answer, so the connection is closed without a reply.
  // Given "GET /a.xml?x=1 HTTP/1.1", the target is "/a.xml?x=1" and the path "/a.xml".
  if (targetEnd == std::string::npos) {
    ::close(fd);
    return;
  }
  const std::string target = request.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  const std::string path = target.substr(0, target.find('?'));
  SAnswer answer;
  bool known = false;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_requests.push_back(target);
    const auto it = m_answers.find(path);
    if (it != m_answers.end()) {
      // Copied so that the lock is released before the callback, the delay and the sending. A
      // change through Answer then affects later requests only.
      answer = it->second;
      known = true;
    }
  }
  if (!known) {
    answer.status = 404;
    answer.contentType = "text/plain";
    answer.body = "no such feed\n";
  }
  // Runs without the lock, so it may call Answer or Requests. It must not call Stop, which would
  // join the very thread it runs on.
  if (answer.onRequest) answer.onRequest();
  // A slow answer waits in small steps so that Stop is not held up for long.
  for (int waited = 0; waited < answer.delayMs && !m_stop; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) +
                     "\r\nContent-Type: " + answer.contentType +
                     "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                     "\r\nConnection: close\r\n";
  if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
  if (!answer.contentEncoding.empty())
    head += "Content-Encoding: " + answer.contentEncoding + "\r\n";
  head += "\r\n";
  if (SendAll(fd, head)) {
    const bool trickle = answer.trickleMs > 0;
    // Trickling advances by one byte a round; otherwise the step is the whole body, so there is
    // one round. An empty body sends nothing after the head. Stopping midway leaves fewer bytes
    // than Content-Length announced.
    for (std::size_t at = 0; at < answer.body.size() && !m_stop;
         at += trickle ? 1 : answer.body.size()) {
      if (!SendAll(fd, trickle ? answer.body.substr(at, 1) : answer.body)) break;
      if (trickle) std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickleMs));
    }
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

std::string CFeedServer::DemoRss(const std::string& title, int items, const std::string& tag) {
  std::string rss = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>";
  rss += "<title>" + title + "</title><link>http://127.0.0.1/</link>";
  rss += "<description>" + title + " from the demo feed server</description>";
  rss += "<pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>";
  for (int i = 1; i <= items; ++i) {
    char date[64];
    // One minute per story, carried into the hour: story 8 is at 04:08 and story 60 at 05:00. The
    // hours stay valid up to 1199 items.
    std::snprintf(date, sizeof date, "Tue, 10 Jun 2003 %02d:%02d:00 GMT", 4 + i / 60, i % 60);
    const std::string n = std::to_string(i);
    rss.append("<item><title>").append(tag).append(" story ").append(n).append("</title>");
    // The paragraph tags are escaped so that an XML parser hands them over as HTML text inside the
    // description. The title and tag go in unescaped, so they must hold no markup characters.
    rss.append("<description>&lt;p&gt;The ").append(tag).append(" story number ").append(n);
    rss.append(", told at length.&lt;/p&gt;</description>");
    rss.append("<link>https://example.com/").append(tag).append("/").append(n).append("</link>");
    rss += "<pubDate>" + std::string(date) + "</pubDate></item>";
  }
  rss += "</channel></rss>\n";
  return rss;
}

std::string CFeedServer::DemoNewsRss(int items) {
  static const char* const kSymbols[] = {"IBM", "MSFT", "AAPL", "SPY"};
  std::string rss = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
                    "xmlns:sa=\"https://seekingalpha.com/api/1.0\"><channel>";
  rss += "<title>Research</title><link>http://127.0.0.1/</link>";
  rss += "<description>Articles about listed companies</description>";
  for (int i = 1; i <= items; ++i) {
    const std::string n = std::to_string(i);
    char date[64];
    // Written with an offset instead of GMT: 04:01 -0500 is 09:01 GMT, so a reader has to apply
    // the zone.
    std::snprintf(date, sizeof date, "Tue, 10 Jun 2003 %02d:%02d:00 -0500", 4 + i / 60, i % 60);
    rss += "<item><title>Research note " + n + "</title>";
    rss += "<description>Note " + n + "</description>";
    rss += "<link>https://example.com/research/" + n + "</link>";
    rss += "<author>Analyst " + n + "</author>";
    rss += "<pubDate>" + std::string(date) + "</pubDate><sa:symbols>";
    rss += "<sa:symbol>" + std::string(kSymbols[i % 4]) + "</sa:symbol>";
    // Every third note names two symbols, and the remainder wraps the second one: note 3 carries
    // SPY and then IBM, from index 4 % 4 = 0.
    if (i % 3 == 0) rss += "<sa:symbol>" + std::string(kSymbols[(i + 1) % 4]) + "</sa:symbol>";
    rss += "</sa:symbols></item>";
  }
  rss += "</channel></rss>\n";
  return rss;
}

void CFeedServer::ServeDemoFeeds() {
  Serve("/markets.xml", DemoRss("Markets", 8, "markets"));
  Serve("/economy.xml", DemoRss("Economy", 5, "economy"));
  // Twelve notes go through the four symbols three times, and notes 3, 6, 9 and 12 carry a second
  // one.
  Serve("/research.xml", DemoNewsRss(12));
}
