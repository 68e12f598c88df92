#pragma once
// CWinApp: the program object. It owns the document templates, knows the main window, runs the
// GUI thread's loop (Run) with idle processing and the pre-translation of queued input, and
// shows the framework's message boxes. One per program; tests make their own.
//
// Idle: when the loop's queue empties after input, OnIdle(0) sends WM_IDLEUPDATECMDUI to every
// frame and its descendants, so menus, bars and dialog controls take their command state.
// Messages that IsIdleMessage refuses (by default timer ticks and socket notifications) never
// start idle work; RunIdleOnce runs it on demand. Inside a modal run the innermost modal window
// gets WM_KICKIDLE instead.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/loop/Messages.h"
#include "platform/ui/core/CmdTarget.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CMsgLoop;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  CWnd* m_pMainWnd = nullptr;
  CString m_strAppName;
  int m_nCmdShow = 1;  // SW_SHOWNORMAL

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_exitCode; }
  // Runs the loop until the main window goes (or a quit), then ExitInstance.
  virtual int Run();
  virtual BOOL OnIdle(long count);
  // Whether a dispatched message counts as input that should start idle work.
  virtual BOOL IsIdleMessage(const MSG* msg);
  // Queued and injected input: the PreTranslateMessage walk from the message's window to its
  // top-level window, then the main window's for input of the other windows.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Every framework message box comes here (with the application title as caption).
  virtual int DoMessageBox(const char* text, UINT style, UINT helpId);

  // Takes ownership; templates are kept in the order added.
  void AddDocTemplate(CDocTemplate* docTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
  CDocTemplate* FindTemplate(UINT resourceId) const;
  // The first template's new document (the main frame of a program).
  virtual void OnFileNew();
  // Print setup (ID_FILE_PRINT_SETUP): the printer chosen becomes the default one.
  void OnFilePrintSetup();
  virtual void CloseAllDocuments(BOOL endSession);
  virtual BOOL SaveAllModified();

  // Idle processing now, as the loop would run it (timer handlers call this).
  void RunIdleOnce();
  // Connects the loop's hooks to this application (done by Run and by the constructor when a
  // loop exists on the thread).
  void AttachToLoop();
  // Top-level frames, front to back.
  std::vector<CFrameWnd*> GetFrames() const;
  // Called by frames as they go.
  void OnFrameGone(CFrameWnd* frame);

  // Command 57665: closes the main window.
  virtual void OnAppExit();

  // The application's settings file (an INI profile in the working folder; "<app name>.ini"
  // until set) and the settings calls over it.
  void SetProfileName(const char* file) { m_strProfileName = file ? file : ""; }
  CString GetProfileFile() const;
  CString GetProfileString(const char* section, const char* entry,
                           const char* defaultValue = nullptr);
  UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  // The recent-file list's length; the station keeps none (Rudorar 0, the feed bridge 4), so
  // only the number is kept.
  void LoadStdProfileSettings(UINT maxRecentFiles = 4) { m_nMaxRecentFiles = maxRecentFiles; }
  UINT GetMaxRecentFiles() const { return m_nMaxRecentFiles; }

  HCURSOR LoadStandardCursor(UINT id) const;
  HCURSOR LoadCursor(UINT id) const;
  HICON LoadIcon(UINT id) const;

 protected:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  int m_exitCode = 0;
  CString m_strProfileName;
  UINT m_nMaxRecentFiles = 0;

  DECLARE_MESSAGE_MAP()

 private:
  CPoint m_lastMousePos;
  UINT m_lastMouseMsg = 0;
};

// The running application (null before one is made).
CWinApp* GetApp();
CWnd* GetMainWnd();
// Posts a message to every top-level window of the program (a broadcast such as the external
// shutdown request). Other programs are not reached from here.
void PostToAllTopLevelWindows(UINT msg, WPARAM wParam, LPARAM lParam);
// The first visible top-level window of a thread. Windows of other programs do not exist here,
// so a request for another thread's window falls back to the main window.
CWnd* FindFirstVisibleThreadWindow(DWORD threadId);
