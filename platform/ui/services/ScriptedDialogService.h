#pragma once
// The dialog service of tests (and of programs without a presenter): every question is
// answered from a script the test writes, recorded, and never blocks. Questions without a
// script get a deterministic answer (a box's default button, a dismissed menu, a cancelled
// dialog) and are listed as failures.

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/ui/core/DialogService.h"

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
  struct CommonDialogRecord {
    CommonDialogRequest request;
    bool accepted = false;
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
  // The next message box runs `action` while it is open (the action may pump the loop, as a
  // box on screen does) and is answered with what the action returns.
  using BoxAction = std::function<int(const MessageBoxRequest& request)>;
  void OnNextMessageBox(BoxAction action);
  // The next popup menu chooses this command (0 dismisses it).
  void ChoosePopupCommand(UINT id);
  // The next modal dialog runs `action` from inside its modal run. A dialog still open after
  // its action is ended with IDCANCEL and recorded as a failure.
  void OnNextDialog(DialogAction action);
  // The next modal dialog is ended with `result` as soon as its run starts.
  void AnswerNextDialog(int result);
  // The next common dialog of a kind is answered by `action` (true accepts). The helpers below
  // answer with a value; a file answer serves an open or a save, a print answer print setup too.
  using CommonDialogAction = std::function<bool(const CommonDialogRequest&, CommonDialogAnswer&)>;
  void OnNextCommonDialog(CommonDialogKind kind, CommonDialogAction action);
  void AnswerNextFileDialog(const CString& path, int filterIndex = 0);
  void AnswerNextFolderDialog(const CString& folder);
  // `pointSize` (tenths) replaces the height when given.
  void AnswerNextFontDialog(const LOGFONT& font, int pointSize = 0);
  void AnswerNextColorDialog(COLORREF color);
  void AnswerNextPrintDialog(const PrintChoice& choice);
  void CancelNextCommonDialog();
  // The answer unscripted boxes get; 0 (the default) means the box's default button.
  void SetUnscriptedBoxAnswer(int answer) { m_unscriptedAnswer = answer; }
  // Serve the messages already queued before answering (reproduces the re-entrancy of a real
  // box or menu, which pumps while it is shown). On by default.
  void SetPumpWhileAsking(bool pump) { m_pump = pump; }

  const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
  const std::vector<PopupRecord>& Popups() const { return m_popups; }
  int DialogsRun() const { return m_dialogsRun; }
  const std::vector<CommonDialogRecord>& CommonDialogs() const { return m_commonDialogs; }
  // Questions that had no script, scripts that did not match, and dialogs left open.
  const std::vector<CString>& Failures() const { return m_failures; }
  bool HasUnusedScript() const;
  // Forgets scripts, records, failures and remembered answers.
  void Reset();

  int MessageBox(const MessageBoxRequest& request) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  void OnModalLoopStarted(HWND dialog) override;
  bool CommonDialog(const CommonDialogRequest& request, CommonDialogAnswer& answer) override;

  // The default button of a box style (what Enter presses).
  static int DefaultButton(UINT style);

 private:
  struct BoxScript {
    int answer = 0;
    CString textContains;
    bool remember = false;
    BoxAction action;
  };
  struct CommonScript {
    unsigned kinds = 0;  // bits by CommonDialogKind
    CommonDialogAction action;
  };
  void PushCommon(std::initializer_list<CommonDialogKind> kinds, CommonDialogAction action);
  class Helper;
  void PumpQueued();
  void RunDialogStep(HWND dialog);

  std::deque<BoxScript> m_boxScripts;
  std::deque<UINT> m_popupScripts;
  std::deque<DialogAction> m_dialogScripts;
  std::deque<CommonScript> m_commonScripts;
  std::vector<CommonDialogRecord> m_commonDialogs;
  std::vector<BoxRecord> m_boxes;
  std::vector<PopupRecord> m_popups;
  std::vector<CString> m_failures;
  std::vector<std::pair<CString, int>> m_remembered;
  int m_unscriptedAnswer = 0;
  bool m_pump = true;
  int m_dialogsRun = 0;
  std::unique_ptr<Helper> m_helper;
};
