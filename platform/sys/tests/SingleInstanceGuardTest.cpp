/*
 * Checks how a guard claims a name in a folder, how others see that the name is held, and how a
 * request travels to the holder. Every test works in the fixture's own temporary folder, so claims
 * made by one test cannot meet those of another. Most tests play both programs with two guards in
 * one process; the last forks a real second process so that the holder can be killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Event.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "testsupport/TempFolder.h"

namespace {

using Claim = CSingleInstanceGuard::Claim;

class SingleInstance : public ::testing::Test {
 protected:
  CString Folder() const { return m_folder.Path().c_str(); }
  // Destroyed after the locals of a test body, so the guards are gone before the folder is
  // removed.
  CTempFolder m_folder;
};

// Two guards open the lock file separately, and the lock belongs to the open file, so a second
// guard in this process meets the first exactly as a second program would.
TEST_F(SingleInstance, SecondInstanceFindsTheFirstUntilItEnds) {
  // Held by pointer so that the first guard can end in mid-test while the second lives on.
  auto first = std::make_unique<CSingleInstanceGuard>("QXManager-Base", Folder());
  ASSERT_EQ(first->TryClaim(), Claim::kFirst) << first->GetError().GetString();
  CSingleInstanceGuard second("QXManager-Base", Folder());
  EXPECT_EQ(second.TryClaim(), Claim::kAlreadyRunning);
  EXPECT_FALSE(second.IsFirst());
  EXPECT_TRUE(CSingleInstanceGuard::IsRunning("QXManager-Base", Folder()));
  EXPECT_FALSE(CSingleInstanceGuard::IsRunning("Marbelon DDE Server", Folder()));

  // Destroying the guard must give the name back. IsRunning is asked before the second guard
  // claims, since afterwards it would see that claim instead.
  first.reset();
  EXPECT_FALSE(CSingleInstanceGuard::IsRunning("QXManager-Base", Folder()));
  EXPECT_EQ(second.TryClaim(), Claim::kFirst);
}

TEST_F(SingleInstance, NamesStayInsideTheFolderAndNeverShareALock) {
  // With ".lock" added, 300 characters exceed the usual limit of 255 bytes for a file name, and
  // the two long names differ only in their last character, so plain truncation would merge them.
  const std::string longName(300, 'n');
  // The first three would fall together if a slash simply became "_" or "%2F" without the percent
  // sign itself being escaped.
  const std::vector<CString> names = {"a/b",
                                      "a_b",
                                      "a%2Fb",
                                      "..",
                                      "../escape",
                                      "/etc/passwd",
                                      "Marbelon DDE Server",
                                      longName.c_str(),
                                      (longName + "x").c_str()};
  // Keeps all nine claims held at once; if two names shared a lock, the later claim would come
  // back as kAlreadyRunning.
  std::vector<std::unique_ptr<CSingleInstanceGuard>> guards;
  for (const CString& name : names) {
    guards.push_back(std::make_unique<CSingleInstanceGuard>(name, Folder()));
    EXPECT_EQ(guards.back()->TryClaim(), Claim::kFirst) << name.GetString();
  }
  const std::vector<std::string> files = m_folder.FileNames();
  EXPECT_EQ(files.size(), names.size());
  for (const std::string& file : files) EXPECT_TRUE(file.ends_with(".lock")) << file;
  const auto parent = std::filesystem::path(m_folder.Path()).parent_path();
  // Where "../escape" would land if it were joined to the folder unchanged.
  EXPECT_FALSE(std::filesystem::exists(parent / "escape.lock"));

  CSingleInstanceGuard unnamed("", Folder());
  EXPECT_EQ(unnamed.TryClaim(), Claim::kFailed);
}

TEST_F(SingleInstance, FolderOthersCanEnterIsRefused) {
  // Mode 0755 still lets only the owner write, but everyone may list and enter the folder, and
  // that alone must make the claim fail.
  ASSERT_EQ(chmod(m_folder.Path().c_str(), 0755), 0);
  CSingleInstanceGuard guard("QXManager-Base", Folder());
  EXPECT_EQ(guard.TryClaim(), Claim::kFailed);
  EXPECT_FALSE(guard.GetError().IsEmpty());
}

TEST_F(SingleInstance, ActivationRequestOfTheSecondReachesTheFirst) {
  CSingleInstanceGuard first("QXManager-Base", Folder());
  ASSERT_EQ(first.TryClaim(), Claim::kFirst);
  // The callback stores the text before it sets the event, so after a successful Wait the test can
  // read it even if the callback ran on another thread.
  CEvent delivered;
  CString received;
  ASSERT_TRUE(first.ListenForActivation([&](const CString& request) {
    received = request;
    delivered.SetEvent();
  })) << first.GetError().GetString();

  CSingleInstanceGuard second("QXManager-Base", Folder());
  ASSERT_EQ(second.TryClaim(), Claim::kAlreadyRunning);
  EXPECT_TRUE(second.ActivateRunningInstance("activate", 30000)) << second.GetError().GetString();
  ASSERT_EQ(delivered.Wait(30000), WAIT_OBJECT_0);
  EXPECT_EQ(received, "activate");

  // One character over the limit is the shortest request that must be refused. The first guard is
  // still listening, so a missing listener cannot be the cause.
  const CString tooLong(std::string(CSingleInstanceGuard::kMaxRequestLength + 1, 'x'));
  EXPECT_FALSE(second.ActivateRunningInstance(tooLong, 30000));
}

TEST_F(SingleInstance, ActivatingWhenNobodyListensFails) {
  CSingleInstanceGuard lonely("QXManager-Base", Folder());
  EXPECT_FALSE(lonely.ActivateRunningInstance("activate", 100));
  EXPECT_FALSE(lonely.GetError().IsEmpty());
}

TEST_F(SingleInstance, NameIsFreeAgainWhenTheHolderIsKilled) {
  // The pipe tells the parent that the child has finished its claim; without it the parent might
  // claim the name first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  // The child must never return into the test runner. It leaves only through _exit or the signal,
  // so its guard's destructor does not run.
  if (holder == 0) {
    CSingleInstanceGuard guard("QXManager-Base", Folder());
    const char state = guard.TryClaim() == Claim::kFirst ? '1' : '0';
    if (write(ready[1], &state, 1) != 1) _exit(1);
    for (;;) pause();
  }
  // With the parent's write end closed, read returns 0 if the child dies before writing, instead
  // of blocking forever.
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  ASSERT_EQ(state, '1');

  CSingleInstanceGuard next("QXManager-Base", Folder());
  EXPECT_EQ(next.TryClaim(), Claim::kAlreadyRunning);
  // SIGKILL cannot be caught, so no cleanup code of the holder runs and the system has to release
  // the lock.
  kill(holder, SIGKILL);
  // Waits until the child has really ended; kill only sends the signal, and a claim made too early
  // could still find the name held.
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(next.TryClaim(), Claim::kFirst);
}

}  // namespace
