/*
 * Answers questions from queues of scripts, with separate queues for message boxes, popup menus,
 * modal dialogs and common dialogs. The first two and the common dialogs settle an answer, record
 * it, and then pump the messages already queued before returning. Modal dialogs work differently:
 * the start of a run only posts a step to a helper target, and the step takes its script later,
 * inside a running loop. Missing and mismatched scripts are added to a failure list and the
 * program carries on.
 */
#include "platform/ui/services/ScriptedDialogService.h"

#include <algorithm>

#include "platform/loop/ModalRun.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

namespace {

constexpr UINT kRunDialogStep = WM_USER + 1;
constexpr UINT kEndPump = WM_USER + 2;

DialogService& ProcessScriptedDialogService() {
  // Allocated once and never deleted, so it stays usable while static objects are destroyed at
  // exit.
  static ScriptedDialogService* service = new ScriptedDialogService;
  return *service;
}

// Registers during static initialisation; the comma expression yields true only to give the
// constant a value.
[[maybe_unused]] const bool scriptedDialogFallbackRegistered =
    (SetFallbackDialogService(&ProcessScriptedDialogService), true);

}  // namespace

// A loop target that runs script steps inside nested runs: posted messages reach it in order,
// after whatever was queued before them.
class ScriptedDialogService::Helper : public CMsgTarget {
 public:
  explicit Helper(ScriptedDialogService& owner) : m_owner(owner) {}
  ~Helper() override { CMsgLoop::Unregister(m_hwnd); }

  // The registration belongs to one loop, so it is renewed when the current loop differs from the
  // last one or the handle has died. Without a current loop the result is null, and callers must
  // check for it.
  HWND Handle() {
    CMsgLoop* loop = CMsgLoop::Current();
    if (loop != m_loop || !CMsgLoop::IsAlive(m_hwnd)) {
      CMsgLoop::Unregister(m_hwnd);
      m_hwnd = loop ? loop->Register(this) : nullptr;
      m_loop = loop;
    }
    return m_hwnd;
  }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kRunDialogStep) m_owner.RunDialogStep(reinterpret_cast<HWND>(wParam));
    // The pointer refers to the run on PumpQueued's stack, which exists while that call waits in
    // RunModal.
    if (msg == kEndPump) reinterpret_cast<CModalRun*>(lParam)->End(0);
    return 0;
  }

 private:
  ScriptedDialogService& m_owner;
  CMsgLoop* m_loop = nullptr;
  HWND m_hwnd = nullptr;
};

ScriptedDialogService::ScriptedDialogService() : m_helper(std::make_unique<Helper>(*this)) {}
ScriptedDialogService::~ScriptedDialogService() = default;

void ScriptedDialogService::ExpectMessageBox(int answer, const CString& textContains,
                                             bool remember) {
  m_boxScripts.push_back({answer, textContains, remember, nullptr});
}

void ScriptedDialogService::OnNextMessageBox(BoxAction action) {
  // The action supplies the answer, so the 0 counts only if the action is empty. The empty text
  // turns off the text check.
  m_boxScripts.push_back({0, CString(), false, std::move(action)});
}

void ScriptedDialogService::ChoosePopupCommand(UINT id) { m_popupScripts.push_back(id); }

void ScriptedDialogService::OnNextDialog(DialogAction action) {
  m_dialogScripts.push_back(std::move(action));
}

void ScriptedDialogService::PushCommon(std::initializer_list<CommonDialogKind> kinds,
                                       CommonDialogAction action) {
  CommonScript script;
  // One bit for each kind lets a single script serve several, such as open and save.
  for (CommonDialogKind kind : kinds) script.kinds |= 1u << static_cast<unsigned>(kind);
  script.action = std::move(action);
  m_commonScripts.push_back(std::move(script));
}

void ScriptedDialogService::OnNextCommonDialog(CommonDialogKind kind, CommonDialogAction action) {
  PushCommon({kind}, std::move(action));
}

void ScriptedDialogService::AnswerNextFileDialog(const CString& path, int filterIndex) {
  PushCommon({CommonDialogKind::kFileOpen, CommonDialogKind::kFileSave},
             [path, filterIndex](const CommonDialogRequest&, CommonDialogAnswer& answer) {
               answer.path = path;
               // Without a positive index, the one the caller passed in stays.
               if (filterIndex > 0) answer.filterIndex = filterIndex;
               return true;
             });
}

void ScriptedDialogService::AnswerNextFolderDialog(const CString& folder) {
  PushCommon({CommonDialogKind::kFolder}, [folder](const auto&, CommonDialogAnswer& answer) {
    answer.path = folder;
    return true;
  });
}

void ScriptedDialogService::AnswerNextFontDialog(const LOGFONT& font, int pointSize) {
  PushCommon({CommonDialogKind::kFont}, [font, pointSize](const auto&, CommonDialogAnswer& answer) {
    answer.font = font;
    if (pointSize > 0) answer.pointSize = pointSize;
    return true;
  });
}

void ScriptedDialogService::AnswerNextColorDialog(COLORREF color) {
  PushCommon({CommonDialogKind::kColor}, [color](const auto&, CommonDialogAnswer& answer) {
    answer.color = color;
    return true;
  });
}

void ScriptedDialogService::AnswerNextPrintDialog(const PrintChoice& choice) {
  PushCommon({CommonDialogKind::kPrint, CommonDialogKind::kPrintSetup},
             [choice](const auto&, CommonDialogAnswer& answer) {
               answer.print = choice;
               return true;
             });
}

void ScriptedDialogService::CancelNextCommonDialog() {
  PushCommon({CommonDialogKind::kFileOpen, CommonDialogKind::kFileSave, CommonDialogKind::kFolder,
              CommonDialogKind::kFont, CommonDialogKind::kColor, CommonDialogKind::kPrint,
              CommonDialogKind::kPrintSetup},
             [](const auto&, auto&) { return false; });
}

void ScriptedDialogService::AnswerNextDialog(int result) {
  // The action runs inside the dialog's modal run, so ending the loop here is enough to close it
  // with this result.
  OnNextDialog([result](CWnd* dialog) { dialog->EndModalLoop(result); });
}

bool ScriptedDialogService::HasUnusedScript() const {
  return !m_boxScripts.empty() || !m_popupScripts.empty() || !m_dialogScripts.empty() ||
         !m_commonScripts.empty();
}

void ScriptedDialogService::Reset() {
  m_boxScripts.clear();
  m_popupScripts.clear();
  m_dialogScripts.clear();
  m_commonScripts.clear();
  m_commonDialogs.clear();
  m_boxes.clear();
  m_popups.clear();
  m_failures.clear();
  m_remembered.clear();
  m_unscriptedAnswer = 0;
  m_pump = true;
  m_dialogsRun = 0;
}

int ScriptedDialogService::DefaultButton(UINT style) {
  // Rows follow the button type, columns the default button's position. MB_YESNOCANCEL with
  // MB_DEFBUTTON2 picks row 3, column 1, which is IDNO. Styles with fewer than three buttons
  // repeat their last one, and types or positions outside the table fall back to the first row or
  // column.
  static const int buttons[][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  UINT type = style & MB_TYPEMASK;
  if (type > 5) type = 0;
  UINT which = (style & MB_DEFMASK) >> 8;
  if (which > 2) which = 0;
  return buttons[type][which];
}

void ScriptedDialogService::PumpQueued() {
  if (!m_pump) return;
  CMsgLoop* loop = CMsgLoop::Current();
  HWND helper = m_helper->Handle();
  if (!loop || !helper) return;
  CModalRun run;
  ModalStack::Push(nullptr, &run);
  // The end message goes in behind everything already queued, so those messages are served first
  // and then the run stops. Messages posted during the pump land after it and are left for a later
  // loop.
  CMsgLoop::Post(helper, kEndPump, 0, reinterpret_cast<LPARAM>(&run));
  loop->RunModal(run);
  // The run lives on this stack, so it must leave the modal stack before the function returns.
  ModalStack::Remove(&run);
}

int ScriptedDialogService::MessageBox(const MessageBoxRequest& request) {
  BoxRecord record{request.owner, request.text, request.caption, request.style, 0, false};
  if (!request.rememberKey.IsEmpty()) {
    auto it = std::find_if(m_remembered.begin(), m_remembered.end(),
                           [&](const auto& r) { return r.first == request.rememberKey; });
    // A remembered answer returns at once: it uses up no script, adds no record and pumps nothing.
    if (it != m_remembered.end()) return it->second;
  }
  if (!m_boxScripts.empty()) {
    // Taken off the queue before the action runs, because the action may pump and open another
    // box, which must get the next script.
    BoxScript script = std::move(m_boxScripts.front());
    m_boxScripts.pop_front();
    record.scripted = true;
    record.answer = script.action ? script.action(request) : script.answer;
    // A text mismatch is only noted; the box still gets the scripted answer.
    if (!script.textContains.IsEmpty() && request.text.Find(script.textContains) < 0) {
      m_failures.emplace_back(CString("message box \"") + request.text +
                              "\" was not the expected \"" + script.textContains + "\"");
    }
    if (script.remember && !request.rememberKey.IsEmpty()) {
      m_remembered.emplace_back(request.rememberKey, script.answer);
    }
  } else {
    record.answer = m_unscriptedAnswer ? m_unscriptedAnswer : DefaultButton(request.style);
    m_failures.emplace_back(CString("unscripted message box: ") + request.text);
  }
  // Recorded after the action, so boxes opened from within it come earlier in the list. Boxes
  // opened by the pump below come later.
  m_boxes.push_back(record);
  PumpQueued();
  return record.answer;
}

UINT ScriptedDialogService::TrackPopupMenu(const PopupMenuRequest& request) {
  PopupRecord record{request.menu, request.owner, request.point, 0};
  if (m_popupScripts.empty()) {
    m_failures.emplace_back("unscripted popup menu");
  } else {
    UINT id = m_popupScripts.front();
    m_popupScripts.pop_front();
    // A scripted 0 is a deliberate dismissal and not a failure.
    if (id != 0) {
      HMENU holder = nullptr;
      int pos = -1;
      // The search reports which menu holds the command and where, and the state is then read by
      // position in that menu. A missing or disabled command leaves the choice at 0, as if the
      // menu had been dismissed.
      if (!FindMenuItem(request.menu, id, &holder, &pos)) {
        m_failures.emplace_back(FormatC("popup menu has no command %u", id));
      } else if (GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION) &
                 (MF_GRAYED | MF_DISABLED)) {
        m_failures.emplace_back(FormatC("popup menu command %u is disabled", id));
      } else {
        record.chosen = id;
      }
    }
  }
  m_popups.push_back(record);
  PumpQueued();
  return record.chosen;
}

bool ScriptedDialogService::CommonDialog(const CommonDialogRequest& request,
                                         CommonDialogAnswer& answer) {
  static const char* const kNames[] = {"file open", "file save", "folder",     "font",
                                       "colour",    "print",     "print setup"};
  const unsigned bit = 1u << static_cast<unsigned>(request.kind);
  bool accepted = false;
  if (m_commonScripts.empty()) {
    m_failures.emplace_back(CString("unscripted ") + kNames[static_cast<int>(request.kind)] +
                            " dialog");
  } else if (!(m_commonScripts.front().kinds & bit)) {
    m_failures.emplace_back(CString("a ") + kNames[static_cast<int>(request.kind)] +
                            " dialog came where the script answers another kind");
    // The mismatched script is used up as well, so the next dialog meets the next script.
    m_commonScripts.pop_front();
  } else {
    CommonDialogAction action = std::move(m_commonScripts.front().action);
    m_commonScripts.pop_front();
    // The action fills in a copy, so whatever it wrote before refusing does not reach the caller's
    // answer.
    CommonDialogAnswer scripted = answer;
    accepted = action && action(request, scripted);
    if (accepted) answer = scripted;
  }
  m_commonDialogs.push_back({request, accepted});
  PumpQueued();
  return accepted;
}

void ScriptedDialogService::OnModalLoopStarted(HWND dialog) {
  ++m_dialogsRun;
  HWND helper = m_helper->Handle();
  // The step is posted rather than called, so the script acts on a dialog whose loop is already
  // turning.
  if (!helper || !CMsgLoop::Post(helper, kRunDialogStep, reinterpret_cast<WPARAM>(dialog), 0)) {
    // No loop to run the step in: end the run before it starts rather than block.
    if (CWnd* wnd = CWnd::FromHandle(dialog)) wnd->EndModalLoop(IDCANCEL);
    m_failures.emplace_back("modal dialog without a loop");
  }
}

void ScriptedDialogService::RunDialogStep(HWND dialog) {
  CWnd* wnd = CWnd::FromHandle(dialog);
  // The dialog may have closed between the post and this step. Its script then stays queued for
  // the next dialog.
  if (!wnd || !wnd->IsInModalLoop()) return;
  CString caption;
  wnd->GetWindowText(caption);
  if (m_dialogScripts.empty()) {
    m_failures.emplace_back(CString("unscripted modal dialog: ") + caption);
    wnd->EndModalLoop(IDCANCEL);
    return;
  }
  DialogAction action = std::move(m_dialogScripts.front());
  m_dialogScripts.pop_front();
  // The action may destroy the window, so the guard is asked before the pointer is used again.
  CWndGuard guard(wnd);
  action(wnd);
  if (guard.IsAlive() && wnd->ContinueModal()) {
    m_failures.emplace_back(CString("modal dialog left open by its script: ") + caption);
    wnd->EndModalLoop(IDCANCEL);
  }
}
