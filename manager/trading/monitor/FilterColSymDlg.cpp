/*
 * Lets the user edit a symbol column's condition through a working copy held in the controls.
 * OnInitDialog fills the controls from the caller's condition, and OnOK builds a new condition
 * from them and stores it only once the checks pass, so a cancelled or refused edit leaves the old
 * one intact. The checked radio button is the one record of the mode: LayOut shows controls by it
 * and IsListMode reads it back. Button states follow the entry and the list through the idle
 * message rather than being set by each handler.
 */
#include "manager/trading/monitor/FilterColSymDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kFilterColSymDlgCaption = 3777;
constexpr UINT kTextHintFirst = 6409;
constexpr UINT kTextHintSecond = 6410;
constexpr UINT kTextDuplicate = 6411;
constexpr UINT kTextNoValues = 6414;

// A missing control gives the same empty text as a blank one, so callers need only the empty test.
CString Trimmed(const CWnd& dialog, int id) {
  CString text;
  if (CWnd* control = dialog.GetDlgItem(id)) control->GetWindowText(text);
  text.Trim();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFilterColSymDlg, CDialog)
ON_BN_CLICKED(CFilterColSymDlg::kTextMode, OnModeClicked)
ON_BN_CLICKED(CFilterColSymDlg::kListMode, OnModeClicked)
ON_BN_CLICKED(CFilterColSymDlg::kAdd, OnAdd)
ON_BN_CLICKED(CFilterColSymDlg::kRemove, OnRemove)
ON_BN_CLICKED(CFilterColSymDlg::kClear, OnClear)
ON_UPDATE_COMMAND_UI(CFilterColSymDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(CFilterColSymDlg::kRemove, OnUpdateRemove)
ON_UPDATE_COMMAND_UI(CFilterColSymDlg::kClear, OnUpdateClear)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CFilterColSymDlg::CFilterColSymDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CFilterColSymDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(kTextFilter) + columnTitle);
  m_entry.SubclassDlgItem(kEntry, this);
  m_entry.SetSymbolMode(true);
  SetDlgItemText(kEntry, condition.m_text);
  // A number condition checks the number button only for a moment: LayOut, called at the end,
  // turns it into the text mode.
  const int mode = condition.m_kind == CFilterItem::kNumber
                       ? kNumberMode
                       : (condition.m_kind == CFilterItem::kValueSet ? kListMode : kTextMode);
  CheckRadioButton(kNumberMode, kListMode, mode);
  auto enable = [this](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  };
  // Kind 1 disables both choices, kind 2 leaves only the text, and kind 3 allows both and is the
  // one that fills the list. Another kind leaves the buttons as the template has them.
  switch (columnKind) {
    case 1:
      enable(kTextMode, false);
      enable(kListMode, false);
      break;
    case 2:
      enable(kTextMode, true);
      enable(kListMode, false);
      break;
    case 3:
      enable(kTextMode, true);
      enable(kListMode, true);
      if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
        for (const CString& value : condition.GetValues()) {
          if (!value.IsEmpty()) list->AddString(value);
        }
      }
      break;
    default:
      break;
  }
  // Must follow CheckRadioButton, since the layout is read from the checked button.
  LayOut();
  return TRUE;
}

bool CFilterColSymDlg::IsListMode() const { return IsDlgButtonChecked(kListMode) == BST_CHECKED; }

void CFilterColSymDlg::OnModeClicked() { LayOut(); }

void CFilterColSymDlg::LayOut() {
  const bool list = IsListMode();
  // Any mode but the list is the text mode, a number-mode opening included.
  if (!list) CheckRadioButton(kNumberMode, kListMode, kTextMode);
  // The entry is not among these: in list mode it is where the next value is typed.
  for (int id : {kAdd, kRemove, kClear, kList}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(list ? SW_SHOW : SW_HIDE);
  }
  if (CWnd* entry = GetDlgItem(kEntry)) entry->ShowWindow(SW_SHOW);
  SetDlgItemText(kGroup, LoadResText(list ? kTextListGroup : kTextTextGroup));
  if (CWnd* hint = GetDlgItem(kHint)) {
    hint->SetWindowText(LoadResText(kTextHintFirst) + LoadResText(kTextHintSecond));
    hint->ShowWindow(list ? SW_HIDE : SW_SHOW);
  }
}

void CFilterColSymDlg::Warn(UINT text, int focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kFilterColSymDlgCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

void CFilterColSymDlg::OnAdd() {
  // In text mode the entry holds the condition itself, so it must not be moved into the hidden
  // list and cleared.
  if (!IsListMode()) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const CString text = Trimmed(*this, kEntry);
  if (text.IsEmpty()) {
    Warn(kTextAddEmpty, kEntry);
    return;
  }
  // Reading the first character relies on the empty test above.
  if (text[0] == '~') {
    Warn(kTextUnfit, kEntry);
    return;
  }
  // The search from -1 covers the whole list and ignores case, so "ibm" is a duplicate of "IBM".
  if (list && list->FindStringExact(-1, text) >= 0) {
    Warn(kTextDuplicate, kEntry);
    return;
  }
  if (list) list->AddString(text);
  // Cleared only after the value is accepted; a refused one stays for correcting.
  SetDlgItemText(kEntry, "");
}

void CFilterColSymDlg::OnRemove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  // The Delete key gets here without passing the button's enabled state, so having no selection
  // (-1) must be handled.
  const int selected = list->GetCurSel();
  if (selected >= 0) list->DeleteString(selected);
}

void CFilterColSymDlg::OnClear() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextDeleteAllRows), LoadResText(kTextClearList),
                  MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
    list->ResetContent();
  }
}

BOOL CFilterColSymDlg::PreTranslateMessage(MSG* msg) {
  // Delete in the list removes its selected value, and goes on as usual.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
    // Comparing the window handle keeps Delete in the entry a plain text edit.
    if (CWnd* list = GetDlgItem(kList); list && msg->hwnd == list->GetSafeHwnd()) OnRemove();
  }
  return CDialog::PreTranslateMessage(msg);
}

void CFilterColSymDlg::OnUpdateAdd(CCmdUI* cmd) { cmd->Enable(!Trimmed(*this, kEntry).IsEmpty()); }

void CFilterColSymDlg::OnUpdateRemove(CCmdUI* cmd) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCurSel() >= 0);
}

void CFilterColSymDlg::OnUpdateClear(CCmdUI* cmd) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCount() > 0);
}

LRESULT CFilterColSymDlg::OnKickIdle(WPARAM, LPARAM) {
  // FALSE leaves controls without an update handler, such as OK, as they are.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CFilterColSymDlg::OnOK() {
  CFilterItem edited = condition;
  edited.m_kind = IsListMode() ? CFilterItem::kValueSet : CFilterItem::kText;
  // The entry's text and the listed values are both kept whatever the mode; m_kind tells which of
  // them applies.
  edited.m_text = Trimmed(*this, kEntry);
  CFilterItem values;
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CString value;
      list->GetText(i, value);
      values.AddValue(value);
    }
  }
  // Only the part the chosen mode uses must be filled: a list of two symbols passes with an empty
  // entry.
  if (edited.m_kind == CFilterItem::kText && edited.m_text.IsEmpty()) {
    Warn(kTextNoText, kEntry);
    return;
  }
  if (edited.m_kind == CFilterItem::kValueSet && values.GetValues().empty()) {
    Warn(kTextNoValues, kEntry);
    return;
  }
  // The mode is not passed in, so text left in the entry is checked in list mode too.
  if (!FilterInputFitsFile(edited.m_text, values)) {
    Warn(kTextUnfit, kEntry);
    return;
  }
  edited.ClearValues();
  for (const CString& value : values.GetValues()) edited.AddValue(value);
  condition = edited;
  EndDialog(IDOK);
}
