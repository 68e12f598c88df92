#pragma once
// CSingleInstanceGuard: keeps a program to one running instance per user and name, and lets a
// second instance reach the first one.
//
// The first instance holds an exclusive lock on a file in a folder only the user can enter
// ($XDG_RUNTIME_DIR/orv-instances, else /tmp/orv-instances-<uid>). The system drops the lock
// when the process ends in any way, a crash included, so a stale file never blocks a new start.
// Beside the lock the first instance may listen on a local socket; a later instance sends it a
// short request there (such as "activate"), which the first hands to its handler.

#include <functional>
#include <memory>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/sys/WorkerThread.h"

class CSingleInstanceGuard {
 public:
  enum class Claim { kFirst, kAlreadyRunning, kFailed };
  // Runs on the guard's own listening thread, one request at a time.
  using ActivationHandler = std::function<void(const CString& request)>;

  static constexpr int kMaxRequestLength = 256;

  // `name` may hold any characters; it can't lead outside the folder. `folder` replaces the
  // per-user folder (tests use a folder of their own); it must belong to the user and be closed
  // to everyone else.
  explicit CSingleInstanceGuard(const CString& name, const CString& folder = CString());
  // Stops listening and releases the name.
  ~CSingleInstanceGuard();
  CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
  CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

  // Takes the name when no other instance holds it. May be asked again after kAlreadyRunning;
  // kFailed (folder unusable, name empty) comes with a reason in GetError.
  Claim TryClaim();
  bool IsFirst() const { return m_lockFd >= 0; }
  const CString& GetError() const { return m_error; }
  // The lock file that tells a running instance (after TryClaim).
  const CString& GetLockPath() const { return m_lockPath; }

  // First instance only: accepts requests of later instances from now on. False when this
  // instance does not hold the name or the socket can't be opened.
  bool ListenForActivation(ActivationHandler handler);
  // A later instance: delivers `request` to the first instance's handler, trying for up to
  // `timeoutMs` while the first one is still starting. True once the handler has run.
  bool ActivateRunningInstance(const CString& request = "activate", DWORD timeoutMs = 2000);

  // Whether some process (this one included) holds `name`, without taking it.
  static bool IsRunning(const CString& name, const CString& folder = CString());

 private:
  bool ResolvePaths();
  void ServeRequests(const ActivationHandler& handler);
  void StopListening();

  CString m_name;
  CString m_folderOverride;
  CString m_lockPath;
  CString m_socketPath;
  CString m_error;
  int m_lockFd = -1;
  int m_listenFd = -1;
  int m_wakeFds[2] = {-1, -1};
  std::unique_ptr<CWorkerThread> m_listener;
};
