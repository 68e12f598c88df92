#include "manager/core/login/NewConnectionDlg.h"

#include <utility>

#include "manager/core/login/LoginDialogSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/DataExchange.h"

namespace {

constexpr UINT kTextEditTitle = 6714;
constexpr UINT kTextNewTitle = 6715;
constexpr UINT kNewConnectionDlgCaption = 3593;
constexpr UINT kTextNoAddress = 3595;
constexpr UINT kTextNoPort = 3597;
constexpr UINT kTextDuplicate = 6712;
constexpr UINT kTextDuplicateCaption = 6713;

}  // namespace

CNewConnectionDlg::CNewConnectionDlg(bool editMode, DuplicateTest isDuplicate, CWnd* parent)
    : CDialog(kTemplate, parent), m_editMode(editMode), m_isDuplicate(std::move(isDuplicate)) {}

void CNewConnectionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_IPAddress(dx, kAddressControl, m_address);
  DDX_Text(dx, kPortEdit, m_port);
}

BOOL CNewConnectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_editMode ? kTextEditTitle : kTextNewTitle));
  return TRUE;
}

void CNewConnectionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_address == 0) {
    WarnAndFocus(*this, kTextNoAddress, kNewConnectionDlgCaption, kAddressControl);
  } else if (m_port <= 0) {
    WarnAndFocus(*this, kTextNoPort, kNewConnectionDlgCaption, kPortEdit);
  } else if (m_isDuplicate && m_isDuplicate(m_address, m_port)) {
    WarnAndFocus(*this, kTextDuplicate, kTextDuplicateCaption, kAddressControl);
  } else {
    EndDialog(IDOK);
  }
}
