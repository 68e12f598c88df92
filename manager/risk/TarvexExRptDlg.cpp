/*
 * Runs the dialog that collects the file, company and executing firm for the exercise report. Its
 * three text members carry the values both ways: OnInitDialog copies them to the controls, and
 * OnOK reads them back and checks them in turn. The first check that fails warns and leaves the
 * dialog open, so it closes with OK only when all three are filled in and the two names fit their
 * lengths.
 */
#include "manager/risk/TarvexExRptDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {
constexpr UINT kTextDefaultFile = 7269;
constexpr UINT kTextNoFile = 7270;
constexpr UINT kTextCaption = 7271;
constexpr UINT kTextNoCompany = 7272;
constexpr UINT kTextNoFirm = 7273;
constexpr UINT kTextFirmTooLong = 7274;
constexpr UINT kTextCompanyTooLong = 9673;
}  // namespace

BEGIN_MESSAGE_MAP(CTarvexExRptDlg, CDialog)
ON_BN_CLICKED(CTarvexExRptDlg::kBrowse, OnBrowse)
END_MESSAGE_MAP()

CTarvexExRptDlg::CTarvexExRptDlg(CWnd* parent)
    : CDialog(kTemplate, parent), m_file(LoadResText(kTextDefaultFile)) {}

BOOL CTarvexExRptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kFileEdit, m_file);
  SetDlgItemText(kCompanyEdit, m_company);
  SetDlgItemText(kFirmEdit, m_execFirm);
  return TRUE;
}

void CTarvexExRptDlg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* item = GetDlgItem(control)) item->SetFocus();
}

void CTarvexExRptDlg::OnOK() {
  // The members are overwritten before the checks, so after a refusal followed by Cancel they hold
  // the refused texts. They are valid only after IDOK.
  GetDlgItemText(kFileEdit, m_file);
  GetDlgItemText(kCompanyEdit, m_company);
  GetDlgItemText(kFirmEdit, m_execFirm);
  if (m_file.IsEmpty()) return Refuse(kTextNoFile, kFileEdit);
  if (m_company.IsEmpty()) return Refuse(kTextNoCompany, kCompanyEdit);
  if (m_company.GetLength() > kMaxCompanyLength) return Refuse(kTextCompanyTooLong, kCompanyEdit);
  if (m_execFirm.IsEmpty()) return Refuse(kTextNoFirm, kFirmEdit);
  if (m_execFirm.GetLength() > kMaxFirmLength) return Refuse(kTextFirmTooLong, kFirmEdit);
  CDialog::OnOK();
}

void CTarvexExRptDlg::OnBrowse() {
  CString extension = LoadResText(kTextFileExtension);
  // The default extension is passed without its dot: ".txt" becomes "txt".
  if (extension.Left(1) == ".") extension = extension.Mid(1);
  // OFN_NOCHANGEDIR keeps browsing from moving the process's current directory, against which
  // relative paths are resolved.
  CFileDialog save(FALSE, extension, m_file,
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextConnectionFileFilter), this);
  if (save.DoModal() != IDOK) return;
  m_file = save.GetPathName();
  SetDlgItemText(kFileEdit, m_file);
}
