#include "platform/ui/services/Shell.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/sys/ChildProcess.h"

namespace {

ShellService* g_installed = nullptr;

// The scheme of "scheme:rest" (letters, digits, '+', '-', '.' after a first letter); empty when
// the text names none. A single letter is a drive, not a scheme.
CString SchemeOf(const CString& text) {
  const std::string& s = text.Str();
  std::size_t i = 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.')) {
    ++i;
  }
  if (i < 2 || i >= s.size() || s[i] != ':' || !std::isalpha(static_cast<unsigned char>(s[0])))
    return CString();
  return text.Left(static_cast<int>(i));
}

bool IsProgram(const CString& file) { return file.Right(4).CompareNoCase(".exe") == 0; }

}  // namespace

ShellService& GetShellService() {
  static DesktopShellService* fallback = new DesktopShellService;
  return g_installed ? *g_installed : *fallback;
}

void SetShellService(ShellService* service) { g_installed = service; }

HINSTANCE ShellExecute(HWND, const char* verb, const char* file, const char* parameters,
                       const char* folder, int) {
  ShellRequest request;
  request.verb = verb ? verb : "";
  request.file = file ? file : "";
  request.file.Trim();
  request.parameters = parameters ? parameters : "";
  request.folder = folder ? folder : "";
  if (!request.verb.IsEmpty() && request.verb.CompareNoCase("open") != 0) return SE_ERR_NOASSOC;
  if (request.file.IsEmpty()) return SE_ERR_FNF;
  const CString scheme = SchemeOf(request.file);
  if (!scheme.IsEmpty()) {
    if (scheme.CompareNoCase("http") != 0 && scheme.CompareNoCase("https") != 0)
      return SE_ERR_ACCESSDENIED;
    // A link opens as it is; nothing rides along with it.
    request.parameters.Empty();
    request.isLink = true;
  } else if (!IsProgram(request.file)) {
    std::filesystem::path path(request.file.GetString());
    if (path.is_relative() && !request.folder.IsEmpty())
      path = std::filesystem::path(request.folder.GetString()) / path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return SE_ERR_FNF;
  }
  return GetShellService().Open(request) ? kShellSuccess : SE_ERR_NOASSOC;
}

bool DesktopShellService::Open(const ShellRequest& request) {
  // Links and documents go to the desktop's opener; of programs only the text editor runs.
  std::vector<CString> argv = {"xdg-open", request.file};
  if (!request.isLink && IsProgram(request.file)) {
    if (request.file.Mid(request.file.ReverseFind('\\') + 1).CompareNoCase("notepad.exe") != 0)
      return false;
    argv = {m_editor};
    if (!request.parameters.IsEmpty()) argv.push_back(request.parameters);
  }
  ChildProcessOptions options;
  options.workingFolder = request.folder;
  return StartChildProcess(argv, options) != 0;
}
