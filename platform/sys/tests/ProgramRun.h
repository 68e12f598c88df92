#pragma once
// A program run as a user runs it, for the tests that start the station's programs: its
// standard output and error in one file, its environment the test's with some variables
// replaced (an empty value removes one) and without a screen unless a test gives it one, its
// folder the test's.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace programrun {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Generous: on a starved machine the station's 6 s login deadline can pass a few times before an
// attempt gets through, and each try starts the login afresh.
inline constexpr int kPatienceMs = 120000;

inline bool Eventually(const std::function<bool()>& done, int limitMs = kPatienceMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The environment of a program a test starts: the test program's own, `given` replacing the
// variables it names (an empty value removes one). What would give the program a screen is
// left out unless given: the test program may itself run under a display or Qt's offscreen
// platform, and a station that found one would wait on windows nobody answers.
inline std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& given) {
  static constexpr const char* kScreen[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    const bool screen =
        std::find(std::begin(kScreen), std::end(kScreen), name) != std::end(kScreen);
    if (!screen && !given.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : given) {
    if (!value.empty()) env.push_back(name + "=" + value);
  }
  return env;
}

class CRun {
 public:
  CRun(std::vector<std::string> argv, const std::map<std::string, std::string>& environment,
       const std::filesystem::path& folder, const std::filesystem::path& output)
      : m_output(output) {
    std::vector<std::string> env = ChildEnvironment(environment);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CRun() {
    if (m_pid > 0 && !m_ended) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  CRun(const CRun&) = delete;
  CRun& operator=(const CRun&) = delete;

  pid_t Pid() const { return m_pid; }
  std::string Output() const { return ReadFile(m_output); }
  bool Shows(const std::string& text, int limitMs = kPatienceMs) const {
    return Eventually([&] { return Output().find(text) != std::string::npos; }, limitMs);
  }
  // The exit status, 128 + the signal for a signal's end, -1 when it runs on past the limit.
  int Wait(int limitMs = kPatienceMs) {
    int status = 0;
    const bool ended =
        Eventually([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, limitMs);
    if (!ended) return -1;
    m_ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int Stop() {
    ::kill(m_pid, SIGTERM);
    return Wait();
  }

 private:
  pid_t m_pid = 0;
  bool m_ended = false;
  std::filesystem::path m_output;
};

}  // namespace programrun
