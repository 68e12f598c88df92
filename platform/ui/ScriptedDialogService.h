#pragma once
// The dialog service of tests (and of programs without a presenter): every question is
// answered from a script the test writes, recorded, and never blocks. Questions without a
// script get a deterministic answer (a box's default button, a dismissed menu, a cancelled
// dialog) and are listed as failures.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/DialogService.h"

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
