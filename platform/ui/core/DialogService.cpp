/*
 * Decides who answers message boxes, popup menus and common dialogs. GetDialogService chooses anew
 * on each call: the refusing service once asking has stopped, otherwise the installed one, then
 * the fallback, then the refusing one again.
 */
#include "platform/ui/core/DialogService.h"

#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"

namespace {

DialogService* g_installedDialogService = nullptr;
DialogService& (*g_fallbackDialogService)() = nullptr;
bool g_askingStopped = false;

// What answers once nobody is there: never shows, never waits, never agrees.
class CUnansweredDialogs : public DialogService {
 public:
  int MessageBox(const MessageBoxRequest& request) override {
    return RefusingAnswer(request.style);
  }
  UINT TrackPopupMenu(const PopupMenuRequest&) override { return 0; }
  void OnModalLoopStarted(HWND dialog) override {
    if (CWnd* wnd = CWnd::FromHandle(dialog)) wnd->EndModalLoop(IDCANCEL);
  }
  bool CommonDialog(const CommonDialogRequest&, CommonDialogAnswer&) override { return false; }
};

}  // namespace

DialogService& GetDialogService() {
  // Never deleted, so the reference stays valid during program exit.
  static CUnansweredDialogs* unanswered = new CUnansweredDialogs;
  if (g_askingStopped) return *unanswered;
  if (g_installedDialogService) return *g_installedDialogService;
  return g_fallbackDialogService ? g_fallbackDialogService() : *unanswered;
}

// Only the pointer is kept; the caller must keep the service alive while it is installed.
void SetDialogService(DialogService* service) { g_installedDialogService = service; }

void SetFallbackDialogService(DialogService& (*fallback)()) { g_fallbackDialogService = fallback; }

void StopAsking() {
  // Set first, so that questions raised while the modal loops end are already refused.
  g_askingStopped = true;
  ModalStack::EndAll(IDCANCEL);
  if (g_installedDialogService) g_installedDialogService->EndOpenQuestions();
}

bool IsAskingStopped() { return g_askingStopped; }

void ResumeAsking() { g_askingStopped = false; }

int RefusingAnswer(UINT style) {
  // The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 4,
  // giving IDNO.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDCANCEL;
  }
}
