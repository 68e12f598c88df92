#pragma once
// Everything that asks the user and waits: message boxes, popup menus, modal dialogs and the
// common dialogs (files, folders, fonts, colours, printing). On
// screen the presenter installs a service that shows them; headless, the scripted service
// answers from a script that tests write. An unscripted question never blocks: it gets a
// deterministic answer and is recorded as a failure the test can assert on.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/draw/GdiTable.h"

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
  // A popup of a menu bar: Left and Right, where they open or close no submenu, close it and
  // say here which way the user went along the bar (-1, +1; left 0 otherwise).
  int* barStep = nullptr;
};

enum class CommonDialogKind { kFileOpen, kFileSave, kFolder, kFont, kColor, kPrint, kPrintSetup };

// What the user chose in a print or print setup dialog.
struct PrintChoice {
  enum class Range { kAll, kSelection, kPages };
  Range range = Range::kAll;
  int fromPage = 1;
  int toPage = 1;
  int copies = 1;
  CString printer;  // empty: the default printer
};

struct CommonDialogRequest {
  CommonDialogKind kind = CommonDialogKind::kFileOpen;
  HWND owner = nullptr;
  CString title;    // empty: the dialog's usual title
  DWORD flags = 0;  // the dialog's own OFN_, CF_, CC_ or PD_ flags
  // Files and folders.
  CString filter;  // "Chart Files (*.scx)|*.scx|All Files (*.*)|*.*||"
  CString defaultExt;
  CString initialFolder;
  // Printing: the pages there are (min, max) and the printers to choose from.
  int minPage = 1;
  int maxPage = 0xFFFF;
};

// The dialog's values, filled in from the request before it is shown; the service changes what
// the user changed.
struct CommonDialogAnswer {
  CString path;         // a file or folder
  int filterIndex = 1;  // 1-based, as the filter lists it
  LOGFONT font;
  int pointSize = 0;   // tenths of a point
  COLORREF color = 0;  // the colour chosen, or the font's colour
  PrintChoice print;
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
  // A file, folder, font, colour or print dialog, with `answer` holding its starting values;
  // true when the user accepted (with `answer` changed as the user changed it).
  virtual bool CommonDialog(const CommonDialogRequest& request, CommonDialogAnswer& answer) = 0;
  // The questions this service has open on its own side end unanswered, as if cancelled.
  virtual void EndOpenQuestions() {}
};

// The service in use: the one installed, else the process's scripted service.
DialogService& GetDialogService();
// Installs a service (borrowed); null goes back to the process's scripted service.
void SetDialogService(DialogService* service);
// Where the process's scripted service comes from: the scripted service registers itself when
// the library loads, so the window core needs to know nothing of it.
void SetFallbackDialogService(DialogService& (*fallback)());

// Nobody is there to answer any more: the program was told to end from outside. The questions
// open now end unanswered, innermost first, and every later one gets at once, unseen, the
// answer that agrees to nothing: No or Cancel (OK where it is the only button), a dismissed
// menu, a cancelled dialog. Whoever would have saved the user's work on an answer saves it
// without asking (IsAskingStopped).
void StopAsking();
bool IsAskingStopped();
// The user answers again (a test's next case).
void ResumeAsking();
// The answer of a box of `style` that agrees to nothing.
int RefusingAnswer(UINT style);
