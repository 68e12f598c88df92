#pragma once
// CZevIdavApp: Rudorar's application object. Its start-up loads the language pack the settings
// name, fixes the number formats, reads the command line, keeps the program to one instance
// (unless "Multi"), records the switches the companion programs read, registers one document
// template per window kind the central object's window registry holds (filled before the start)
// and creates the main window from the first of them.
//
// A later instance hands over to the first through the single-instance channel: "activate"
// brings the first one's main window forward, "OrvAppShutdown" closes it without questions
// (the external shutdown; the channel admits the same user only).

#include <atomic>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/core/WinApp.h"

class CDocTemplate;
class CGlobal;
class CMsgLoop;
class CSingleInstanceGuard;
struct CRuntimeClass;

class CZevIdavApp : public CWinApp {
 public:
  // The name the first instance holds.
  static constexpr const char* kInstanceName = "QXManager-Base";
  static constexpr const char* kActivateRequest = "activate";
  static constexpr const char* kShutdownRequest = "OrvAppShutdown";

  // A language pack: the number of "Language", the code and the library's name.
  struct SLanguage {
    int number;
    const char* code;
    const char* library;
  };
  static SLanguage ChooseLanguage(int language);

  explicit CZevIdavApp(CGlobal& global);
  ~CZevIdavApp() override;

  // The start-up with the program's arguments up to the main window; false ends the program
  // (GetExitCode says how). CreateMainFrame then makes the main window and starts the session.
  bool Start(int argc, const char* const* argv);
  BOOL InitInstance() override;
  int ExitInstance() override;
  int DoMessageBox(const char* text, UINT style, UINT helpId) override;
  BOOL IsIdleMessage(const MSG* msg) override;
  int GetExitCode() const { return m_exitCode; }

  // The template of a window kind; null for a kind whose window has not landed.
  CDocTemplate* GetKindTemplate(int kind) const;
  // Where the single-instance lock lives; tests give a folder of their own.
  void SetInstanceFolder(const CString& folder) { m_instanceFolder = folder; }
  // Asks a running first instance to close as the external shutdown does; false when none.
  static bool RequestShutdown(const CString& instanceFolder = CString());
  // SIGINT and SIGTERM close the main window as the external shutdown does (no question, the
  // windows saved, the session logged out). Call before threads start; false when the signals
  // cannot be watched.
  bool EndOnTerminationSignals(CMsgLoop& loop);

  // The steps of the start-up, in their order.
  bool LoadLanguagePack();
  void ReadCommandLine(int argc, const char* const* argv);
  // False when another instance runs: it was asked to come forward.
  bool AdmitInstance();
  void RecordSpecialValues();
  void RegisterTemplates();
  bool CreateMainFrame();
  // The arguments InitInstance starts with.
  void SetArguments(int argc, const char* const* argv) {
    m_argc = argc;
    m_argv = argv;
  }

 private:
  void OnAbout();
  void OnInstanceRequest(const CString& request);
  DECLARE_MESSAGE_MAP()

  CGlobal& m_global;
  std::unique_ptr<CSingleInstanceGuard> m_guard;
  CString m_instanceFolder;
  // The main window's handle for the channel's thread, once it is shown.
  std::atomic<HWND> m_mainHwnd{nullptr};
  UINT m_shutdownMessage = 0;
  struct SSlot {
    int kind = 0;
    CDocTemplate* docTemplate = nullptr;
  };
  // One for each row of the kind table, however many it holds.
  std::vector<SSlot> m_slots;
  int m_argc = 0;
  const char* const* m_argv = nullptr;
};
