#pragma once
// A feed source for tests: it notes every call the bridge makes, as one line of text
// ("AddSymbol L1 IBM 1"), answers each with the result the test chose (0 unless told otherwise)
// and delivers whatever message the test pushes, when it pushes it.

#include <map>
#include <string>
#include <vector>

#include "dovefeed/feed/FeedSourceBase.h"

class CScriptedFeedSource : public CFeedSourceBase {
 public:
  // The calls made so far, oldest first, and forgetting them.
  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // The password the last OpenConnection was given (never written into the calls).
  const std::string& LastPassword() const { return m_password; }
  // Start's result and the build it reports.
  void SetStart(int result, int build) {
    m_startResult = result;
    m_build = build;
  }
  // What opening a connection of `type` returns, and the status of its first connect message.
  void SetOpenResult(int type, int result) { m_openResults[type] = result; }
  void SetConnectStatus(int type, int status) { m_connectStatus[type] = status; }
  // The result of every later call of the operation named as in the call lines ("AddSymbol").
  void SetResult(const std::string& operation, int result) { m_results[operation] = result; }

  // Delivers a message on the open connection of `type`; false when it is not open.
  bool Push(int type, int messageType, int status, const std::string& symbol,
            const std::string& data) {
    return Queue(type, SFeedEvent{messageType, status, symbol, data});
  }

  void Shutdown() override;
  int OpenConnection(const char* hostPattern, const char* user, const char* password, int type,
                     FeedHandle& handle, HWND window, UINT message, DWORD options) override;
  void CloseConnection(FeedHandle handle) override;

 protected:
  int StartResult(int& build) override {
    build = m_build;
    return m_startResult;
  }
  int OpenResult(int type) override;
  int ConnectStatus(int type) override;
  int OnRequest(const SFeedRequest& request) override;

 private:
  std::vector<std::string> m_calls;
  std::string m_password;
  int m_startResult = kFeedOk;
  int m_build = kBuild;
  std::map<int, int> m_openResults;
  std::map<int, int> m_connectStatus;
  std::map<std::string, int> m_results;
};
