/*
 * Makes one process per name the first instance and lets later ones pass it a short text. An
 * exclusive flock on a lock file in a private folder of the user decides who is first, and a Unix
 * socket beside it carries the requests. TryClaim has to succeed before ListenForActivation, which
 * starts a thread running ServeRequests; a process that was refused can call
 * ActivateRunningInstance, which sends the text, closes its sending side and waits for "ok". Both
 * sides derive the paths through ResolvePaths, so they meet only with the same name and folder.
 */
#include "platform/sys/SingleInstanceGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr size_t kMaxEscapedName = 48;

CString ErrnoText(const char* what, int error) {
  return CString(what) + ": " + CString(std::generic_category().message(error));
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Every byte but letters, digits, '-' and '_' becomes %XX, so no name can hold a '/' or be "..",
// and two different names never share a file. Long names are cut and made unique by a hash, so
// that the socket path stays within the system's limit.
std::string EscapeName(const CString& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : name.Str()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_') {
      escaped += static_cast<char>(c);
    } else {
      // '%' is escaped too, so "a/b" becomes "a%2Fb" while a literal "a%2Fb" becomes "a%252Fb".
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    }
  }
  if (escaped.size() <= kMaxEscapedName) return escaped;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name.Str()) hash = (hash ^ c) * 1099511628211ull;
  // 31 characters, '~' and 16 hash digits make exactly 48. Escaping never yields '~', so a cut
  // name can't equal an uncut one.
  std::string cut = escaped.substr(0, kMaxEscapedName - 17) + "~";
  for (int shift = 60; shift >= 0; shift -= 4) cut += kHex[(hash >> shift) & 0xF];
  return cut;
}

// The folder must be a real folder of ours that nobody else may enter; otherwise another user
// could hold our name or listen in our place.
bool CheckPrivateFolder(const std::string& folder, CString& error) {
  // lstat sees a link as a link, so one pointing to a folder is refused; a permission bit for
  // group or others refuses too, as with 0750.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    error = ErrnoText(("cannot use folder " + folder).c_str(), errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    error = CString("folder is not private to this user: ") + CString(folder);
    return false;
  }
  return true;
}

bool PrepareFolder(const CString& folderOverride, std::string& folder, CString& error) {
  if (!folderOverride.IsEmpty()) {
    // A folder given by the caller has to exist already; only the default ones are created.
    folder = folderOverride.Str();
    return CheckPrivateFolder(folder, error);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && CheckPrivateFolder(runtime, error)) {
    folder = std::string(runtime) + "/orv-instances";
  } else {
    folder = "/tmp/orv-instances-" + std::to_string(::geteuid());
  }
  // An existing folder is accepted here because the check below still looks at its owner and mode.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = ErrnoText(("cannot create folder " + folder).c_str(), errno);
    return false;
  }
  return CheckPrivateFolder(folder, error);
}

bool MakeSocketAddress(const CString& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // One byte has to stay free: the terminator comes from the zeroed structure, as copy adds none.
  if (path.GetLength() >= static_cast<int>(sizeof(address.sun_path))) return false;
  path.Str().copy(address.sun_path, path.Str().size());
  return true;
}

// Waits for `events` on `fd` until `deadline`; false on timeout or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Recomputed each round, so interruptions don't lengthen the wait. Less than a millisecond
    // left counts as a timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

CSingleInstanceGuard::CSingleInstanceGuard(const CString& name, const CString& folder)
    : m_name(name), m_folderOverride(folder) {}

CSingleInstanceGuard::~CSingleInstanceGuard() {
  StopListening();
  // The socket goes before the lock, so that we never remove the socket of a successor.
  if (m_lockFd >= 0 && !m_socketPath.IsEmpty()) ::unlink(m_socketPath.GetString());
  // Closing frees the lock but leaves the lock file: if it were removed, two processes could each
  // lock a different file under the same path.
  CloseFd(m_lockFd);
}

bool CSingleInstanceGuard::ResolvePaths() {
  // A filled lock path marks the work as done; after a failure it stays empty, so the next call
  // tries again.
  if (!m_lockPath.IsEmpty()) return true;
  if (m_name.IsEmpty()) {
    m_error = "empty instance name";
    return false;
  }
  std::string folder;
  if (!PrepareFolder(m_folderOverride, folder, m_error)) return false;
  const std::string base = folder + "/" + EscapeName(m_name);
  m_lockPath = CString(base + ".lock");
  m_socketPath = CString(base + ".sock");
  return true;
}

CSingleInstanceGuard::Claim CSingleInstanceGuard::TryClaim() {
  if (m_lockFd >= 0) return Claim::kFirst;
  if (!ResolvePaths()) return Claim::kFailed;
  // The open descriptor is the claim: the kernel drops the lock when the process ends, even in a
  // crash, and O_CLOEXEC keeps programs we start from holding it on.
  const int fd =
      ::open(m_lockPath.GetString(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    m_error = ErrnoText("cannot open the lock file", errno);
    return Claim::kFailed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Claim::kAlreadyRunning;
    m_error = ErrnoText("cannot lock the lock file", error);
    return Claim::kFailed;
  }
  m_lockFd = fd;
  // Our id in the file helps whoever looks for the running instance by hand.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a longer old id would leave digits behind; a failure here doesn't affect the
  // claim.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return Claim::kFirst;
}

bool CSingleInstanceGuard::IsRunning(const CString& name, const CString& folder) {
  CSingleInstanceGuard probe(name, folder);
  if (!probe.ResolvePaths()) return false;
  // Without O_CREAT a missing file simply means nobody runs. The shared lock conflicts with a
  // claim but not with another probe, and the probe never sets m_lockFd, so its destructor leaves
  // the socket alone.
  const int fd = ::open(probe.m_lockPath.GetString(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::flock(fd, LOCK_SH | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  const bool held = rc != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

bool CSingleInstanceGuard::ListenForActivation(ActivationHandler handler) {
  if (m_lockFd < 0 || !handler) return false;
  if (m_listener) return true;
  sockaddr_un address;
  if (!MakeSocketAddress(m_socketPath, address)) {
    m_error = "socket path too long";
    return false;
  }
  // Holding the lock, any socket here is a dead predecessor's.
  ::unlink(m_socketPath.GetString());
  m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0 ||
      ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(m_listenFd, 8) != 0 || ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
    m_error = ErrnoText("cannot listen for other instances", errno);
    StopListening();
    return false;
  }
  m_listener = std::make_unique<CWorkerThread>();
  if (!m_listener->Start([this, handler = std::move(handler)] { ServeRequests(handler); })) {
    m_error = "cannot start the listening thread";
    // Dropped first, so StopListening doesn't join a thread that never started.
    m_listener.reset();
    StopListening();
    return false;
  }
  return true;
}

void CSingleInstanceGuard::StopListening() {
  if (m_listener) {
    const char stop = 'x';
    // The byte ends the endless poll in ServeRequests; the descriptors are closed only after the
    // join, as the thread uses them until then.
    [[maybe_unused]] ssize_t ignored = ::write(m_wakeFds[1], &stop, 1);
    m_listener->Join(INFINITE);
    m_listener.reset();
  }
  CloseFd(m_listenFd);
  CloseFd(m_wakeFds[0]);
  CloseFd(m_wakeFds[1]);
}

void CSingleInstanceGuard::ServeRequests(const ActivationHandler& handler) {
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before new clients, so stopping wins over waiting requests; a request being served
    // is finished first.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;

    ucred peer{};
    socklen_t peerSize = sizeof(peer);
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 &&
                          peer.uid == ::geteuid();
    // A silent or chatty client costs us at most a second and never more than a short text.
    std::string request;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Another user's client skips the loop, stays incomplete and is closed without an answer.
    while (sameUser && WaitFor(client, POLLIN, deadline)) {
      char buffer[kMaxRequestLength + 1];
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Only the end of input completes a request, so one cut off by the deadline or the length
        // limit never reaches the handler.
        complete = n == 0;
        break;
      }
      request.append(buffer, static_cast<size_t>(n));
      if (request.size() > kMaxRequestLength) break;
    }
    if (complete) {
      try {
        handler(CString(request));
      } catch (...) {
        // The handler's failure is its own; the next instance still gets an answer.
      }
      ::send(client, "ok", 2, MSG_NOSIGNAL);
    }
    ::close(client);
  }
}

bool CSingleInstanceGuard::ActivateRunningInstance(const CString& request, DWORD timeoutMs) {
  if (request.GetLength() > kMaxRequestLength) {
    m_error = "request too long";
    return false;
  }
  if (!ResolvePaths()) return false;
  sockaddr_un address;
  if (!MakeSocketAddress(m_socketPath, address)) {
    m_error = "socket path too long";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Non-blocking, so a full queue gives EAGAIN at once instead of holding connect beyond the
    // deadline.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      m_error = ErrnoText("cannot open a socket", errno);
      return false;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      bool sent = request.IsEmpty() || ::send(fd, request.GetString(), request.GetLength(),
                                              MSG_NOSIGNAL) == request.GetLength();
      // Marks the end of the request; without it the listener would wait out its second and send
      // no answer.
      sent = sent && ::shutdown(fd, SHUT_WR) == 0;
      std::string reply;
      while (sent && reply.size() < 2 && WaitFor(fd, POLLIN, deadline)) {
        char buffer[8];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
      }
      ::close(fd);
      // Once connected there is no second try, so a request the handler may already have seen
      // isn't sent twice.
      if (reply == "ok") return true;
      m_error = "the running instance did not answer";
      return false;
    }
    const int error = errno;
    ::close(fd);
    // Not listening yet, or its queue is full: the first instance may still be starting.
    if (error != ENOENT && error != ECONNREFUSED && error != EAGAIN) {
      m_error = ErrnoText("cannot reach the running instance", error);
      return false;
    }
    // Tested after the attempt, so a timeout of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      m_error = ErrnoText("cannot reach the running instance", error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
