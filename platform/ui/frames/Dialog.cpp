/*
 * Builds dialogs from templates, runs them modally or modelessly, and turns keys into focus moves
 * and button presses. DoModal and Create look up the template and call CreateFromTemplate, which
 * makes the window, its font and its controls before it sends WM_INITDIALOG. Keys come through
 * PreTranslateMessage to IsDialogMessageFor; the default button, Esc and the close box become
 * WM_COMMAND messages that the message map routes, for IDOK and IDCANCEL, to OnOK and OnCancel.
 * Handlers may destroy the dialog at several of these steps, so a CWndGuard is asked before the
 * window is used again.
 */
#include "platform/ui/frames/Dialog.h"

#include <cstring>

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/DialogTemplates.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
ON_MESSAGE(DM_GETDEFID, OnGetDefId)
ON_MESSAGE(DM_SETDEFID, OnSetDefId)
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
END_MESSAGE_MAP()

namespace {

// The owner a dialog gets: its parent's top-level window, else the main window.
HWND OwnerFor(CWnd* parent) {
  WindowManager& wm = WindowManager::Get();
  // The parent may itself be a child window; its top-level window is the one DoModal has to
  // disable.
  if (parent && parent->GetSafeHwnd()) return wm.GetAncestorTopLevel(parent->GetSafeHwnd());
  return SafeHwnd(GetMainWnd());
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

bool CDialog::CreateFromTemplate(const DialogTemplate& dialog, HWND owner, bool child) {
  WindowManager& wm = WindowManager::Get();
  const CSize client = DialogClientSize(dialog);
  constexpr DWORD kFrameStyles =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | DS_MODALFRAME;
  // Both kinds lose WS_VISIBLE, so nothing shows while the controls are built and filled; the
  // callers show the window afterwards. WS_POPUP and WS_CHILD exclude each other, so one is
  // cleared as the other is set.
  const DWORD style = child ? (dialog.style & ~kFrameStyles) | WS_CHILD
                            : (dialog.style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP;
  const DWORD exStyle =
      child ? (dialog.exStyle | WS_EX_CONTROLPARENT) & ~WS_EX_CLIENTEDGE : dialog.exStyle;
  if (!CreateEx(exStyle, kDialogClassName, dialog.caption, style, 0, 0, client.cx, client.cy, owner,
                0)) {
    return false;
  }
  CWndGuard guard(this);
  // The template gives the client size, and the frame is measured on the finished window. A client
  // of 200 by 100 with insets of 3 left, 3 right, 22 top and 3 bottom grows to 206 by 125.
  // Centring comes last because it depends on that size.
  if (!child) {
    const CRect insets = wm.NonClientInsets(m_hWnd);
    SetWindowPos(static_cast<HWND>(nullptr), 0, 0, client.cx + insets.left + insets.right,
                 client.cy + insets.top + insets.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(CWnd::FromHandle(owner));
  }
  LOGFONT lf;
  lf.lfHeight = DialogFontHeight(dialog.fontPoints);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, dialog.fontFace, sizeof(lf.lfFaceName) - 1);
  // Releases the font of an earlier run, as the same object can be created again. The new font
  // must exist before the controls, which are given its handle.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, FALSE);
  if (!CreateDialogControls(this, dialog, m_font.GetSafeHandle())) {
    if (guard.IsAlive()) DestroyWindow();
    return false;
  }
  // The handler receives the first tab stop, but the stop is looked up again afterwards because
  // OnInitDialog may have enabled, disabled or hidden controls. A FALSE result means the handler
  // placed the focus itself.
  CWnd* first = GetNextDlgTabItem(nullptr);
  // A child is not shown yet: whoever shows it places the focus.
  if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(SafeHwnd(first)), 0) && !child &&
      guard.IsAlive()) {
    if (CWnd* focus = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(focus);
  }
  return guard.IsAlive();
}

int CDialog::DoModal() {
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(m_nIDTemplate);
  if (!dialog) return -1;
  HWND owner = OwnerFor(m_pParentWnd);
  // The owner is disabled for the run and enabled again on every way out.
  const bool disableOwner = owner && ::IsWindowEnabled(owner);
  // An owner that is already disabled, say by an outer modal dialog, is left alone here and is not
  // enabled at the end.
  if (disableOwner) ::EnableWindow(owner, FALSE);
  CWndGuard self(this);
  int result = -1;
  m_modal = true;
  if (CreateFromTemplate(*dialog, owner)) {
    ShowWindow(SW_SHOWNORMAL);
    result = RunModalLoop();
  }
  // The run may have deleted this object, so the member is written only if it still exists; the
  // result is held in a local for the same reason.
  if (self.ObjectAlive()) m_modal = false;
  // The owner is enabled before the dialog is hidden and destroyed; with it still disabled, the
  // system would activate some other window.
  if (disableOwner && IsWindow(owner)) {
    ::EnableWindow(owner, TRUE);
    if (self.IsAlive() && ::GetActiveWindow() == m_hWnd) ::SetForegroundWindow(owner);
  }
  if (self.IsAlive()) {
    ShowWindow(SW_HIDE);
    if (disableOwner && IsWindow(owner)) ::SetForegroundWindow(owner);
    DestroyWindow();
  }
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  // Kept because MapDialogRect finds the template again by this id.
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(templateId);
  if (!dialog || !CreateFromTemplate(*dialog, OwnerFor(parent))) return FALSE;
  if (dialog->style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

void CDialog::EndDialog(int result) {
  // Ending the loop makes RunModalLoop return the result, and DoModal then destroys the window. A
  // modeless dialog is just hidden: its window and controls live on, and the result is not used.
  if (m_modal) {
    EndModalLoop(result);
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  // TRUE asks CreateFromTemplate to put the focus on the first tab stop.
  return TRUE;
}

void CDialog::OnOK() {
  // A value that fails validation keeps the dialog open on the control at fault.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
// Closes without reading the controls back, so the members keep their values.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }
LRESULT CDialog::OnGetDefId(WPARAM, LPARAM) { return MAKELONG(m_defId, 0x534B); }

LRESULT CDialog::OnSetDefId(WPARAM wParam, LPARAM) {
  SetDefID(static_cast<UINT>(wParam));
  return TRUE;
}

void CDialog::SetDefID(UINT id) {
  // The default button shows it: the old one becomes a plain push button.
  auto restyle = [this](UINT buttonId, UINT type) {
    HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(buttonId));
    WindowState* s = WindowManager::Get().Find(button);
    if (!s || !IsClassOf(button, "BUTTON")) return;
    const UINT current = s->style & BS_TYPEMASK;
    // The id may name another kind of control; a check box, for one, must keep its type.
    if (current == BS_PUSHBUTTON || current == BS_DEFPUSHBUTTON)
      ::SendMessage(button, BM_SETSTYLE, (s->style & 0xFFF0u) | type, TRUE);
  };
  // The old button is restyled while m_defId still holds its id. Before the window exists, the id
  // is just stored.
  if (m_hWnd && id != m_defId) restyle(m_defId, BS_PUSHBUTTON);
  m_defId = id;
  if (m_hWnd) restyle(id, BS_DEFPUSHBUTTON);
}

LRESULT CDialog::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
  // A nonzero low word means wParam is the handle of the control to focus; otherwise wParam is a
  // direction, nonzero for the previous control.
  if (LOWORD(lParam)) {
    GotoDlgCtrl(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
  } else if (wParam) {
    PrevDlgCtrl();
  } else {
    NextDlgCtrl();
  }
  return 0;
}

void CDialog::MapDialogRect(CRect* rect) const {
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(m_nIDTemplate);
  if (!rect) return;
  if (dialog) {
    // The flag is set on a copy, so the shared template stays unchanged. Without a template the
    // rectangle is left as it was.
    DialogTemplate units = *dialog;
    units.dialogUnits = true;
    *rect = ::MapDialogRect(units, *rect);
  }
}

namespace {

// The focus to a dialog's control; an edit's text is selected whole as it gets it.
void FocusDialogControl(CWnd* control) {
  if (!control) return;
  control->SetFocus();
  // Edits report DLGC_HASSETSEL; a button does not and gets no selection message.
  if (control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) control->SendMessage(EM_SETSEL, 0, -1);
}

}  // namespace

void CDialog::GotoDlgCtrl(CWnd* control) { FocusDialogControl(control); }

void CDialog::NextDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(CWnd::GetFocus(), FALSE)); }
void CDialog::PrevDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(CWnd::GetFocus(), TRUE)); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // The base class goes first, so a key it uses does not reach the navigation.
  if (CWnd::PreTranslateMessage(msg)) return TRUE;
  return IsDialogMessageFor(this, msg, m_defId);
}

namespace {

// The dialog's control that holds `h`: the combo around its edit part, say, is the control the
// tab order knows.
HWND DialogControlOf(HWND dialog, HWND h) {
  WindowManager& wm = WindowManager::Get();
  // From the edit inside a combo, the first parent is the combo, which is no control parent, so
  // the walk moves up; the combo's own parent is the dialog, so the combo is returned. A control
  // in a WS_EX_CONTROLPARENT panel is returned itself.
  for (HWND w = h; w && w != dialog;) {
    HWND parent = wm.GetParent(w);
    WindowState* ps = wm.Find(parent);
    if (parent == dialog || (ps && (ps->exStyle & WS_EX_CONTROLPARENT))) return w;
    w = parent;
  }
  return h;
}

// Arrows walk the focus control's group; radio buttons are checked as the focus reaches them.
void WalkDialogGroup(CWnd* dialog, HWND h, UINT key) {
  // Moving the focus runs handlers that may destroy the dialog, hence the check before the click.
  CWndGuard guard(dialog);
  HWND control = DialogControlOf(dialog->GetSafeHwnd(), h);
  CWnd* next =
      dialog->GetNextDlgGroupItem(CWnd::FromHandle(control), key == VK_LEFT || key == VK_UP);
  if (!next || next->GetSafeHwnd() == control) return;
  FocusDialogControl(next);
  const UINT nextCode = static_cast<UINT>(next->SendMessage(WM_GETDLGCODE));
  if ((nextCode & DLGC_RADIOBUTTON) && (next->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
      guard.IsAlive()) {
    // A click, unlike setting the check state directly, also notifies the dialog.
    next->SendMessage(BM_CLICK);
  }
}

// A dialog button pressed from the keyboard, as a click on it would: a disabled one does
// nothing.
void PressDialogButton(CWnd* dialog, UINT id) {
  CWnd* button = dialog->GetDlgItem(static_cast<int>(id));
  // A missing button does not stop the command, so Esc still cancels a dialog without a Cancel
  // button.
  if (button && !button->IsWindowEnabled()) return;
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(SafeHwnd(button)));
}

}  // namespace

BOOL IsDialogMessageFor(CWnd* dialog, MSG* msg, UINT defaultId) {
  if (!dialog || !msg || !dialog->GetSafeHwnd()) return FALSE;
  HWND h = msg->hwnd;
  if (h != dialog->GetSafeHwnd() && !IsChild(dialog->GetSafeHwnd(), h)) return FALSE;
  const bool keyDown = msg->message == WM_KEYDOWN;
  const bool character = msg->message == WM_CHAR;
  if (!keyDown && !character) return FALSE;
  const UINT key = static_cast<UINT>(msg->wParam);
  const UINT code = static_cast<UINT>(
      ::SendMessage(h, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
  // A control that claims the key gets it by normal dispatch, ahead of the navigation.
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
  if (character) {
    // The characters of the navigation keys belong to the navigation.
    return (key == '\r' || key == 27 || (key == '\t' && !(code & DLGC_WANTTAB))) ? TRUE : FALSE;
  }
  switch (key) {
    case VK_TAB: {
      // In a control that keeps Tab for itself, Ctrl+Tab still moves the focus.
      if ((code & DLGC_WANTTAB) && !(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
      const bool back = GetKeyState(VK_SHIFT) & 0x8000;
      FocusDialogControl(dialog->GetNextDlgTabItem(
          CWnd::FromHandle(DialogControlOf(dialog->GetSafeHwnd(), h)), back));
      return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return FALSE;
      WalkDialogGroup(dialog, h, key);
      // The arrow counts as used even when the group has no other control to go to.
      return TRUE;
    case VK_RETURN:
      // A focused push button is the one Enter presses; otherwise the default button.
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        ::SendMessage(h, BM_CLICK, 0, 0);
      } else {
        PressDialogButton(dialog, defaultId ? defaultId : IDOK);
      }
      return TRUE;
    case VK_ESCAPE:
      PressDialogButton(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT DialogClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Does not pass WM_CLOSE on to DefWindowProc, which would destroy the window at once; as a
  // Cancel command it goes through OnCancel, so a modal run ends with its result.
  if (msg == WM_CLOSE) {
    HWND cancel = ::GetDlgItem(h, IDCANCEL);
    if (cancel && !::IsWindowEnabled(cancel)) return 0;
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(cancel));
    return 0;
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

namespace {

// Dialogs are created by class name, from templates as well as from code.
bool RegisterDialogClass() {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DialogClassProc;
  wc.lpszClassName = kDialogClassName;
  return RegisterClass(&wc) != FALSE;
}

// Registers the class during static initialisation, through the initialiser's side effect; nothing
// reads the constant.
[[maybe_unused]] const bool dialogClassRegistered = RegisterDialogClass();

}  // namespace
