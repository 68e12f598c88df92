#pragma once
// Everything that asks the user and waits: message boxes, popup menus and modal dialogs. On
// screen the presenter installs a service that shows them; headless, the scripted service
// answers from a script that tests write. An unscripted question never blocks: it gets a
// deterministic answer and is recorded as a failure the test can assert on.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/GdiHandles.h"

class CWnd;

struct MessageBoxRequest {
  HWND owner = nullptr;
  CString text;
  CString caption;
  UINT style = 0;
  CString rememberKey;  // boxes with a "don't ask again" answer; empty for plain boxes
};

struct PopupMenuRequest {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  UINT flags = 0;
  CPoint point;
  CRect exclude;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // The button pressed (IDOK, IDCANCEL, IDYES, IDNO ...).
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // The chosen command id, 0 when dismissed.
  virtual UINT TrackPopupMenu(const PopupMenuRequest& request) = 0;
  // A modal run of `dialog` has started; the service may act on it from inside the run.
  virtual void OnModalLoopStarted(HWND dialog) = 0;
};

// The service in use: the one installed, else the process's scripted service.
DialogService& GetDialogService();
// Installs a service (borrowed); null goes back to the process's scripted service.
void SetDialogService(DialogService* service);

class ScriptedDialogService : public DialogService {
 public:
  using DialogAction = std::function<void(CWnd* dialog)>;

  struct BoxRecord {
    HWND owner = nullptr;
    CString text;
    CString caption;
    UINT style = 0;
    int answer = 0;
    bool scripted = false;
  };
  struct PopupRecord {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    CPoint point;
    UINT chosen = 0;
  };

  ScriptedDialogService();
  ~ScriptedDialogService() override;

  // The next message box is answered `answer`; with `textContains`, its text must contain it
  // (otherwise it is a failure). `remember` stores the answer for boxes with a remember key.
  void ExpectMessageBox(int answer, const CString& textContains = CString(), bool remember = false);
  // The next popup menu chooses this command (0 dismisses it).
  void ChoosePopupCommand(UINT id);
  // The next modal dialog runs `action` from inside its modal run. A dialog still open after
  // its action is ended with IDCANCEL and recorded as a failure.
  void OnNextDialog(DialogAction action);
  // The next modal dialog is ended with `result` as soon as its run starts.
  void AnswerNextDialog(int result);
  // The answer unscripted boxes get; 0 (the default) means the box's default button.
  void SetUnscriptedBoxAnswer(int answer) { m_unscriptedAnswer = answer; }
  // Serve the messages already queued before answering (reproduces the re-entrancy of a real
  // box or menu, which pumps while it is shown). On by default.
  void SetPumpWhileAsking(bool pump) { m_pump = pump; }

  const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
  const std::vector<PopupRecord>& Popups() const { return m_popups; }
  int DialogsRun() const { return m_dialogsRun; }
  // Questions that had no script, scripts that did not match, and dialogs left open.
  const std::vector<CString>& Failures() const { return m_failures; }
  bool HasUnusedScript() const;
  // Forgets scripts, records, failures and remembered answers.
  void Reset();

  int MessageBox(const MessageBoxRequest& request) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  void OnModalLoopStarted(HWND dialog) override;

  // The default button of a box style (what Enter presses).
  static int DefaultButton(UINT style);

 private:
  struct BoxScript {
    int answer = 0;
    CString textContains;
    bool remember = false;
  };
  class Helper;
  void PumpQueued();
  void RunDialogStep(HWND dialog);

  std::deque<BoxScript> m_boxScripts;
  std::deque<UINT> m_popupScripts;
  std::deque<DialogAction> m_dialogScripts;
  std::vector<BoxRecord> m_boxes;
  std::vector<PopupRecord> m_popups;
  std::vector<CString> m_failures;
  std::vector<std::pair<CString, int>> m_remembered;
  int m_unscriptedAnswer = 0;
  bool m_pump = true;
  int m_dialogsRun = 0;
  std::unique_ptr<Helper> m_helper;
};
