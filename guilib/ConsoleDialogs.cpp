/*
 * Prints message boxes to standard error and leaves every answer to the scripted base class. Each
 * override runs the base handler first and Reset after it, holding any result in a local
 * meanwhile, so records do not pile up between questions.
 */
#include "guilib/ConsoleDialogs.h"

#include <cstdio>

CConsoleDialogService::CConsoleDialogService(const char* program) : m_program(program) {}

// The scripted service keeps each question as a test's record; here each is forgotten once
// answered.
int CConsoleDialogService::MessageBox(const MessageBoxRequest& request) {
  // The format puts nothing between program and bracket, so a separator must be part of
  // `m_program`.
  std::fprintf(stderr, "%s[%s] %s\n", m_program.GetString(), request.caption.GetString(),
               request.text.GetString());
  const int answer = ScriptedDialogService::MessageBox(request);
  Reset();
  return answer;
}

UINT CConsoleDialogService::TrackPopupMenu(const PopupMenuRequest& request) {
  const UINT chosen = ScriptedDialogService::TrackPopupMenu(request);
  Reset();
  return chosen;
}

void CConsoleDialogService::OnModalLoopStarted(HWND dialog) {
  ScriptedDialogService::OnModalLoopStarted(dialog);
  Reset();
}

bool CConsoleDialogService::CommonDialog(const CommonDialogRequest& request,
                                         CommonDialogAnswer& answer) {
  const bool accepted = ScriptedDialogService::CommonDialog(request, answer);
  Reset();
  return accepted;
}
