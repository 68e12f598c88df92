#pragma once
// The dialog service of a program run without a screen: every message box is a line on the
// standard error, answered with its default button, and every other question gets the answer
// a test's unscripted one gets. A run lasts for days and may meet a flood of boxes: nothing of a
// question is kept once it is answered.

#include "platform/ui/services/ScriptedDialogService.h"

class CConsoleDialogService : public ScriptedDialogService {
 public:
  // `program` begins each line ("Dovefeed: "); empty for none.
  explicit CConsoleDialogService(const char* program = "");

  int MessageBox(const MessageBoxRequest& request) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  void OnModalLoopStarted(HWND dialog) override;
  bool CommonDialog(const CommonDialogRequest& request, CommonDialogAnswer& answer) override;

 private:
  CString m_program;
};
