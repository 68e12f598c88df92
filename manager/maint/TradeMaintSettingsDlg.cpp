/*
 * Runs the modal choice of where the contra list comes from. The caller presets the public fields,
 * OnInitDialog copies the two switches into the check boxes, and OnOK reads them back. The path is
 * different: OnBrowse writes it straight into its field, so a cancelled dialog can still hold a
 * new path and the fields count only after IDOK.
 */
#include "manager/maint/TradeMaintSettingsDlg.h"

#include <algorithm>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {
constexpr UINT kTextNoContraFile = 4410;
constexpr UINT kTextContraSettingsCaption = 4411;
constexpr UINT kTextContraFilter = 7950;
constexpr UINT kTextContraExtension = 7951;
}  // namespace

BEGIN_MESSAGE_MAP(CTradeMaintSettingsDlg, CDialog)
ON_BN_CLICKED(CTradeMaintSettingsDlg::kBrowse, OnBrowse)
ON_BN_CLICKED(CTradeMaintSettingsDlg::kLoadContra, OnLoadContraClicked)
END_MESSAGE_MAP()

BOOL CTradeMaintSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kLoadContra, loadContra ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOneField, fileOneField ? BST_CHECKED : BST_UNCHECKED);
  ShowFileName();
  // CheckDlgButton sends no click, so the enabling has to be set by hand once.
  OnLoadContraClicked();
  return TRUE;
}

void CTradeMaintSettingsDlg::ShowFileName() {
  // ReverseFind gives -1 for a separator that is absent, so a bare name is shown whole from
  // position 0.
  const int slash = std::max(contraPath.ReverseFind('\\'), contraPath.ReverseFind('/'));
  SetDlgItemText(kFileName, contraPath.Mid(slash + 1));
}

void CTradeMaintSettingsDlg::OnLoadContraClicked() {
  const bool on = IsDlgButtonChecked(kLoadContra) == BST_CHECKED;
  for (int id : {kBrowse, kOneField}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  }
}

void CTradeMaintSettingsDlg::OnBrowse() {
  CString extension = LoadResText(kTextContraExtension);
  // The file dialog wants its default extension without the leading dot.
  if (extension.Left(1) == ".") extension = extension.Mid(1);
  CFileDialog open(TRUE, extension, LoadResText(kTextContraExtension),
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextContraFilter), this);
  if (open.DoModal() != IDOK) return;
  contraPath = open.GetPathName();
  ShowFileName();
}

void CTradeMaintSettingsDlg::OnOK() {
  loadContra = IsDlgButtonChecked(kLoadContra) == BST_CHECKED;
  fileOneField = IsDlgButtonChecked(kOneField) == BST_CHECKED;
  // Tested before the base OnOK, which would close the dialog.
  if (loadContra && contraPath.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNoContraFile),
                LoadResText(kTextContraSettingsCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* browse = GetDlgItem(kBrowse)) browse->SetFocus();
    return;
  }
  CDialog::OnOK();
}
