#pragma once
// Opening links and files with the desktop's programs (story and feed links, the station's log).
// Links may come from servers, so only http and https links are opened; anything else that
// names a scheme is refused before the shell service hears of it. Programs are started from an
// argument vector, never through a command interpreter.

#include <cstdint>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

struct ShellRequest {
  CString verb;  // "open" (or empty)
  CString file;  // an http(s) link, a local file, or a program
  CString parameters;
  CString folder;
  bool isLink = false;  // `file` is an http or https link
};

class ShellService {
 public:
  virtual ~ShellService() = default;
  // True when the request was handed to a program.
  virtual bool Open(const ShellRequest& request) = 0;
};

// The service in use: the one installed, else the desktop's (xdg-open).
ShellService& GetShellService();
// Installs a service (borrowed); null goes back to the desktop's.
void SetShellService(ShellService* service);

// Results as the station tests them: above 32 is success.
using HINSTANCE = std::intptr_t;
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;
constexpr HINSTANCE kShellSuccess = 42;

// Opens `file`: a link (http and https only; others get SE_ERR_ACCESSDENIED), a local file
// (SE_ERR_FNF when it is missing) or a program with its parameters. Verbs other than "open"
// get SE_ERR_NOASSOC.
HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                       const char* folder, int show);

// The desktop's service: links and files go to xdg-open; the one program the station names,
// the text editor ("Notepad.exe"), is the configured editor, given the parameters as its single
// argument.
class DesktopShellService : public ShellService {
 public:
  bool Open(const ShellRequest& request) override;
  void SetEditorCommand(const CString& program) { m_editor = program; }

 private:
  CString m_editor = "xdg-open";
};

// Keeps every request, for tests; answers `succeed`.
class RecordingShellService : public ShellService {
 public:
  bool Open(const ShellRequest& request) override {
    m_requests.push_back(request);
    return m_succeed;
  }
  void SetSucceed(bool succeed) { m_succeed = succeed; }
  const std::vector<ShellRequest>& Requests() const { return m_requests; }
  void Reset() { m_requests.clear(); }

 private:
  std::vector<ShellRequest> m_requests;
  bool m_succeed = true;
};
