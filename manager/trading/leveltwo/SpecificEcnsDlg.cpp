/*
 * Edits a list of names in one of two forms: with destinationForm set they are chosen in a combo
 * of destinations, otherwise they are typed in an edit field. The opener sets destinationForm,
 * instrument and names before DoModal. OnInitDialog shows the matching control and copies names
 * into the list box, which holds the working copy until OnOK copies it back. EntryText and Refuse
 * pick their control by the same flag, so OnAdd follows one path for both forms.
 */
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"

#include "guilib/TextIds.h"
#include "manager/admin/DestInfoList.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/leveltwo/MakerDialogs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextDestinationTitle = 3567;
constexpr UINT kTextDestinationLabel = 3569;
constexpr UINT kTextNameLabel = 3570;
// Destination records of this type are not routes a trader picks.
constexpr char kAutoDestType = 'A';

}  // namespace

BEGIN_MESSAGE_MAP(CSpecificEcnsDlg, CDialog)
ON_BN_CLICKED(CSpecificEcnsDlg::kAdd, OnAdd)
ON_BN_CLICKED(CSpecificEcnsDlg::kRemove, OnRemove)
ON_BN_CLICKED(CSpecificEcnsDlg::kClear, OnClear)
ON_UPDATE_COMMAND_UI(CSpecificEcnsDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(CSpecificEcnsDlg::kRemove, OnUpdateRemove)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSpecificEcnsDlg::CSpecificEcnsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CSpecificEcnsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Kept in a member because Refuse uses it again as the caption of its warnings.
  m_title = LoadResText(destinationForm ? kTextDestinationTitle : kTextNameTitle);
  SetWindowText(m_title);
  SetDlgItemText(kLabel, LoadResText(destinationForm ? kTextDestinationLabel : kTextNameLabel));
  if (CWnd* name = GetDlgItem(kName)) name->ShowWindow(destinationForm ? SW_HIDE : SW_SHOW);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kDestination));
  if (combo) combo->ShowWindow(destinationForm ? SW_SHOW : SW_HIDE);
  if (destinationForm && combo && HasGlobal()) {
    for (const auto& record : StationDestInfo()) {
      // IsEmpty is tested before the first character is read. For the wanted instrument, a record
      // with an empty DestType is listed, while one whose type is "A1" or whose Dest is "*" is
      // left out.
      if (record->Instrument == instrument && record->Dest != "*" &&
          (record->DestType.IsEmpty() || record->DestType[0] != kAutoDestType)) {
        combo->AddString(record->Dest);
      }
    }
    // Starts with no destination chosen, so Add stays disabled until there is an entry.
    combo->SetCurSel(-1);
  }
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (const CString& name : names) {
      if (!name.IsEmpty()) list->AddString(name);
    }
  }
  return TRUE;
}

CString CSpecificEcnsDlg::EntryText() const {
  CString text;
  // Reading the window text serves the edit field and the combo alike, so callers need not know
  // which form is shown.
  if (CWnd* entry = GetDlgItem(destinationForm ? kDestination : kName)) entry->GetWindowText(text);
  text.Trim();
  return text;
}

void CSpecificEcnsDlg::Refuse(UINT text) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), m_title, MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* entry = GetDlgItem(destinationForm ? kDestination : kName)) GotoDlgCtrl(entry);
}

void CSpecificEcnsDlg::OnAdd() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const CString text = EntryText();
  if (text.IsEmpty()) {
    Refuse(destinationForm ? kTextNoDest : kTextL2NoMakerName);
    return;
  }
  // The list's search ignores case: ARCA and arca are one name.
  if (list && list->FindStringExact(-1, text) >= 0) {
    Refuse(destinationForm ? kTextDestListed : kTextDuplicateName);
    return;
  }
  if (list) list->AddString(text);
  // The typed name is cleared for the next one, while the combo keeps its destination; adding that
  // again is refused as a duplicate.
  if (!destinationForm) SetDlgItemText(kName, "");
}

void CSpecificEcnsDlg::OnRemove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  const int selected = list->GetCurSel();
  if (selected >= 0) list->DeleteString(selected);
}

void CSpecificEcnsDlg::OnClear() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearRows), LoadResText(kTextClearRowsCaption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
    list->ResetContent();
  }
}

// Makes Delete in the list act as the Remove button. The entry controls keep their own use of the
// key, since IsDeleteKeyIn compares the list's window handle.
BOOL CSpecificEcnsDlg::PreTranslateMessage(MSG* msg) {
  if (IsDeleteKeyIn(*this, kList, *msg)) {
    OnRemove();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CSpecificEcnsDlg::OnUpdateAdd(CCmdUI* cmd) { cmd->Enable(!EntryText().IsEmpty()); }

void CSpecificEcnsDlg::OnUpdateRemove(CCmdUI* cmd) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCurSel() >= 0);
}

// Refreshes Add and Remove from the modal loop's idle message; FALSE leaves controls without an
// update handler, such as Clear, as they are.
LRESULT CSpecificEcnsDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CSpecificEcnsDlg::OnOK() {
  std::vector<CString> edited;
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CString name;
      list->GetText(i, name);
      edited.push_back(name);
    }
  }
  // The opener's names change here and not during editing, so leaving without OK keeps the list it
  // passed in.
  names = std::move(edited);
  EndDialog(IDOK);
}
