/*
 * Holds the account and symbol half of the summary's booking dialogs. Both account controls are
 * bound and filled in either mode and one is then hidden, so a derived dialog reads the account
 * through AccountBox. ShowAccountAndSymbol belongs in the derived OnInitDialog, once the controls
 * exist, with account and symbol set beforehand.
 */
#include "manager/trading/positions/PsAccountSymbolDlg.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/session/StationParts.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {
// The refusals of the booking dialogs go under the summary's name.
constexpr UINT kTextBookingRefusalCaption = 6370;
}  // namespace

CPsAccountSymbolDlg::CPsAccountSymbolDlg(UINT templateId, const CPositionSummaryView& view,
                                         bool adding)
    : CDialog(templateId, nullptr), m_view(view), m_adding(adding) {}

void CPsAccountSymbolDlg::ShowAccountAndSymbol(UINT addCaption, UINT editCaption) {
  m_accounts.SubclassDlgItem(kAccountList, this);
  m_accountText.SubclassDlgItem(kAccountText, this);
  m_symbol.SubclassDlgItem(kSymbol, this);
  for (const auto& [name, holder] : StationCache().Positions().GetAccountHolders()) {
    if (!name.IsEmpty()) m_accounts.AddString(name);
  }
  // An empty text would pick the first entry as its prefix.
  if (!account.IsEmpty()) m_accounts.SelectString(-1, account);
  m_symbol.SetWindowText(symbol);
  SetWindowText(LoadResText(m_adding ? addCaption : editCaption));
  m_accountText.SetWindowText(account);
  m_accountText.ShowWindow(m_adding ? SW_HIDE : SW_SHOW);
  m_accounts.ShowWindow(m_adding ? SW_SHOW : SW_HIDE);
  if (m_adding) return;
  // A row's account and symbol stay: the trader changes its figures.
  m_accountText.SetReadOnly(TRUE);
  m_symbol.SetReadOnly(TRUE);
}

// When changing, the hidden list can't stand in for the text: SelectString matches by prefix, so
// with "A1" not cached it may have picked "A10".
CWnd& CPsAccountSymbolDlg::AccountBox() {
  return m_adding ? static_cast<CWnd&>(m_accounts) : static_cast<CWnd&>(m_accountText);
}

// The dialog stays open only because the caller returns without reaching CDialog::OnOK.
void CPsAccountSymbolDlg::Refuse(UINT text, CWnd& focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextBookingRefusalCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  focus.SetFocus();
}

// Trimming makes an entry of blanks count as empty in the callers' checks.
CString CPsAccountSymbolDlg::TrimmedText(CWnd& box) {
  CString text;
  box.GetWindowText(text);
  text.Trim();
  return text;
}
