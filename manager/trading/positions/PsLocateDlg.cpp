#include "manager/trading/positions/PsLocateDlg.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/session/Global.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextLocateAddCaption = 6369;
constexpr UINT kTextLocateEditCaption = 8900;
constexpr UINT kTextLocateRefusalCaption = 6370;
constexpr UINT kTextLocateNoAccount = 3964;
constexpr UINT kTextLocateNoSymbol = 2664;
constexpr UINT kTextLocateHeldQuestion = 6371;
constexpr UINT kTextLocateAddAnyway = 6372;
constexpr UINT kTextLocateQuantityLabel = 6093;
constexpr UINT kTextLocateBrokerLabel = 6100;
// The classes a row of the account's symbol may be kept under.
constexpr char kLocateRowClasses[] = {'E', 'O', 'F', 'X'};

CString TrimmedLocateText(CWnd& box) {
  CString text;
  box.GetWindowText(text);
  text.Trim();
  return text;
}

}  // namespace

CPsLocateDlg::CPsLocateDlg(CGlobal& global, const CPositionSummaryView& view, bool adding)
    : CDialog(kTemplate, nullptr), m_global(global), m_view(view), m_adding(adding) {}

BOOL CPsLocateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_accounts.SubclassDlgItem(kAccountList, this);
  m_accountText.SubclassDlgItem(kAccountText, this);
  m_symbol.SubclassDlgItem(kSymbol, this);
  m_quantity.SubclassDlgItem(kQuantity, this);
  m_broker.SubclassDlgItem(kBroker, this);
  SetDlgItemText(kQuantityLabel, LoadResText(kTextLocateQuantityLabel));
  SetDlgItemText(kBrokerLabel, LoadResText(kTextLocateBrokerLabel));
  for (const auto& [name, holder] : m_global.Cache.Positions().GetAccountHolders()) {
    if (!name.IsEmpty()) m_accounts.AddString(name);
  }
  // An empty text would pick the first entry as its prefix.
  if (!account.IsEmpty()) m_accounts.SelectString(-1, account);
  m_symbol.SetWindowText(symbol);
  CString quantity;
  quantity.Format("%d", locateQty);
  m_quantity.SetWindowText(quantity);
  m_broker.SetWindowText(locateBroker);
  SetWindowText(LoadResText(m_adding ? kTextLocateAddCaption : kTextLocateEditCaption));
  m_accountText.SetWindowText(account);
  m_accountText.ShowWindow(m_adding ? SW_HIDE : SW_SHOW);
  m_accounts.ShowWindow(m_adding ? SW_SHOW : SW_HIDE);
  if (m_adding) return TRUE;
  // A row's account and symbol stay: the trader changes its locate.
  m_accountText.SetReadOnly(TRUE);
  m_symbol.SetReadOnly(TRUE);
  m_quantity.SetFocus();
  m_quantity.SetSel(0, -1);
  return FALSE;
}

void CPsLocateDlg::Refuse(UINT text, CWnd& focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextLocateRefusalCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  focus.SetFocus();
}

bool CPsLocateDlg::HasLocate(const CString& acct, const CString& sym) const {
  for (const char instrument : kLocateRowClasses) {
    const CPosRow* row = m_view.FindRow(CPositionSummaryView::PositionKey(sym, acct, instrument));
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    if (record && (record->Locate > 0 || !record->LocateBroker.IsEmpty())) return true;
  }
  return false;
}

void CPsLocateDlg::OnOK() {
  CWnd& accountBox = m_adding ? static_cast<CWnd&>(m_accounts) : static_cast<CWnd&>(m_accountText);
  const CString enteredAccount = TrimmedLocateText(accountBox);
  const CString enteredSymbol = TrimmedLocateText(m_symbol);
  CString quantityText;
  m_quantity.GetWindowText(quantityText);
  const int quantity = m_quantity.QtyToNum(quantityText);
  const CString broker = TrimmedLocateText(m_broker);
  if (enteredAccount.IsEmpty()) return Refuse(kTextLocateNoAccount, accountBox);
  if (enteredSymbol.IsEmpty()) return Refuse(kTextLocateNoSymbol, m_symbol);
  if (m_adding && HasLocate(enteredAccount, enteredSymbol)) {
    const CString question =
        LoadResText(kTextLocateHeldQuestion) + LoadResText(kTextLocateAddAnyway);
    CString text;
    text.Format(question.GetString(), enteredSymbol.GetString(), enteredAccount.GetString());
    if (XMessageBox(GetSafeHwnd(), text, LoadResText(kTextLocateAddCaption),
                    MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
      m_accounts.SetFocus();
      return;
    }
  }
  account = enteredAccount;
  symbol = enteredSymbol;
  locateQty = quantity;
  locateBroker = broker;
  CDialog::OnOK();
}
