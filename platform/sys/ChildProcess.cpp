#include "platform/sys/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/sys/ProcessInfo.h"

extern char** environ;

namespace {

struct Child {
  bool ended = false;
  int exitCode = 0;
};

// Children we started and have not forgotten; ended ones stay a while so that a late question
// about them still gets their exit code.
std::mutex g_childrenMutex;
std::map<pid_t, Child> g_children;
constexpr size_t kKeptEndedChildren = 64;

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Call with the mutex held. True when the child has ended (now or before).
bool ReapLocked(pid_t pid, Child& child) {
  if (child.ended) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid) {
    child.ended = true;
    child.exitCode = ExitCodeOf(status);
  } else if (r < 0) {
    // Reaped by someone else (or SIGCHLD is ignored): it is gone, its code unknown.
    child.ended = true;
    child.exitCode = -1;
  }
  return child.ended;
}

int ReapAllLocked() {
  int reaped = 0;
  for (auto& [pid, child] : g_children) {
    if (!child.ended && ReapLocked(pid, child)) ++reaped;
  }
  if (g_children.size() > kKeptEndedChildren) {
    std::erase_if(g_children, [](const auto& entry) { return entry.second.ended; });
  }
  return reaped;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Beside our own program first (the companion programs are installed there), then along PATH.
// Relative PATH entries are skipped so that the current folder is never searched.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const CString folder = GetProgramFolder();
  if (!folder.IsEmpty()) {
    std::string candidate = folder.Str() + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::string();
}

bool HasNul(const CString& s) { return s.Str().find('\0') != std::string::npos; }

std::vector<std::string> BuildEnvironment(const ChildProcessOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : options.environment) {
    const std::string prefix = name.Str() + "=";
    std::erase_if(env, [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
    env.push_back(prefix + value.Str());
  }
  return env;
}

// Everything the spawn needs that must be released whatever happens.
class SpawnSetup {
 public:
  SpawnSetup() {
    m_actionsOk = ::posix_spawn_file_actions_init(&m_actions) == 0;
    m_attrOk = ::posix_spawnattr_init(&m_attr) == 0;
  }
  ~SpawnSetup() {
    if (m_actionsOk) ::posix_spawn_file_actions_destroy(&m_actions);
    if (m_attrOk) ::posix_spawnattr_destroy(&m_attr);
    if (m_inputFd >= 0) ::close(m_inputFd);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or an errno value.
  int Prepare(const ChildProcessOptions& options) {
    if (!m_actionsOk || !m_attrOk) return ENOMEM;
    int rc = PrepareInput(options.standardInput);
    if (rc != 0) return rc;
    if (!options.workingFolder.IsEmpty()) {
      rc = ::posix_spawn_file_actions_addchdir_np(&m_actions, options.workingFolder.GetString());
      if (rc != 0) return rc;
    }
    // Our sockets, lock files and pipes are not the child's business, whether or not their
    // creator remembered close-on-exec.
    rc = ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    if (rc != 0) return rc;
    // The child starts with default signal handling and nothing blocked, whatever our threads
    // have set up for themselves.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    rc = ::posix_spawnattr_setsigmask(&m_attr, &none);
    if (rc == 0) rc = ::posix_spawnattr_setsigdefault(&m_attr, &all);
    if (rc == 0)
      rc = ::posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return rc;
  }

  const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
  const posix_spawnattr_t* Attributes() const { return &m_attr; }

 private:
  int PrepareInput(const CString& input) {
    if (input.IsEmpty()) {
      return ::posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    m_inputFd = fds[0];
    // Written before the child exists: it fits into the pipe at once, so nothing waits on the
    // child, and the child sees the end of its input right after it.
    const std::string& data = input.Str();
    size_t written = 0;
    int rc = 0;
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    while (written < data.size()) {
      const ssize_t n = ::write(fds[1], data.data() + written, data.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        rc = n < 0 ? errno : EIO;
        break;
      }
      written += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    if (rc != 0) return rc;
    return ::posix_spawn_file_actions_adddup2(&m_actions, m_inputFd, 0);
  }

  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attr{};
  bool m_actionsOk = false;
  bool m_attrOk = false;
  int m_inputFd = -1;
};

DWORD Fail(CString* error, const CString& text) {
  if (error) *error = text;
  return 0;
}

}  // namespace

DWORD StartChildProcess(const std::vector<CString>& argv, const ChildProcessOptions& options,
                        CString* error) {
  if (argv.empty() || argv.front().IsEmpty()) return Fail(error, "no program named");
  for (const CString& arg : argv) {
    if (HasNul(arg)) return Fail(error, "an argument holds a NUL character");
  }
  for (const auto& [name, value] : options.environment) {
    if (name.IsEmpty() || name.Find('=') >= 0 || HasNul(name) || HasNul(value)) {
      return Fail(error, "invalid environment variable name or value");
    }
  }
  if (options.standardInput.GetLength() > kMaxStandardInput) {
    return Fail(error, "standard input too long");
  }
  if (HasNul(options.workingFolder)) return Fail(error, "invalid working folder");

  const std::string program = FindProgram(argv.front().Str());
  if (program.empty()) return Fail(error, CString("program not found: ") + argv.front());

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const CString& arg : argv) args.push_back(const_cast<char*>(arg.GetString()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings = BuildEnvironment(options);
  std::vector<char*> env;
  env.reserve(envStrings.size() + 1);
  for (std::string& entry : envStrings) env.push_back(entry.data());
  env.push_back(nullptr);

  SpawnSetup setup;
  int rc = setup.Prepare(options);
  if (rc != 0) {
    return Fail(error, CString("cannot prepare the start: ") + std::generic_category().message(rc));
  }

  std::lock_guard<std::mutex> lock(g_childrenMutex);
  ReapAllLocked();
  pid_t pid = 0;
  // posix_spawn reports a failed exec (missing program, no permission, missing working folder)
  // as its own result, so a child that could not become the program never gets an id here.
  rc = ::posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attributes(), args.data(),
                     env.data());
  if (rc != 0 || pid <= 0) {
    return Fail(error, CString("cannot start ") + CString(program) + ": " +
                           CString(std::generic_category().message(rc)));
  }
  g_children[pid] = Child();
  return static_cast<DWORD>(pid);
}

bool IsChildProcessRunning(DWORD pid) {
  std::lock_guard<std::mutex> lock(g_childrenMutex);
  auto it = g_children.find(static_cast<pid_t>(pid));
  return it != g_children.end() && !ReapLocked(it->first, it->second);
}

bool WaitForChildProcess(DWORD pid, DWORD timeoutMs, int* exitCode) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_childrenMutex);
      auto it = g_children.find(static_cast<pid_t>(pid));
      if (it == g_children.end()) return false;
      if (ReapLocked(it->first, it->second)) {
        if (exitCode) *exitCode = it->second.exitCode;
        return true;
      }
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (timeoutMs != INFINITE && waited.count() >= static_cast<long long>(timeoutMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool EndChildProcess(DWORD pid, DWORD graceMs) {
  enum class Found { kStranger, kEnded, kSignalled };
  const auto signalIfLive = [pid](int signalNumber) {
    std::lock_guard<std::mutex> lock(g_childrenMutex);
    auto it = g_children.find(static_cast<pid_t>(pid));
    if (it == g_children.end()) return Found::kStranger;
    if (ReapLocked(it->first, it->second)) return Found::kEnded;
    // An unreaped child keeps its id, so the signal can't reach another process.
    ::kill(it->first, signalNumber);
    return Found::kSignalled;
  };
  const Found found = signalIfLive(SIGTERM);
  if (found != Found::kSignalled) return found == Found::kEnded;
  if (WaitForChildProcess(pid, graceMs)) return true;
  if (signalIfLive(SIGKILL) == Found::kSignalled) return WaitForChildProcess(pid, 10000);
  return true;
}

int ReapEndedChildProcesses() {
  std::lock_guard<std::mutex> lock(g_childrenMutex);
  return ReapAllLocked();
}
