/*
 * Asks for a locate's quantity and broker on top of the account and symbol handled by the base
 * dialog. OnInitDialog fills the controls from the public members, and OnOK writes them back once
 * the checks have passed. When adding, it first looks in the summary for a locate already held and
 * asks whether to go on.
 */
#include "manager/trading/positions/PsLocateDlg.h"

#include "guilib/TextIds.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextLocateAddCaption = 6369;
constexpr UINT kTextLocateEditCaption = 8900;
constexpr UINT kTextLocateHeldQuestion = 6371;
constexpr UINT kTextLocateQuantityLabel = 6093;
// The classes a row of the account's symbol may be kept under.
constexpr char kLocateRowClasses[] = {'E', 'O', 'F', 'X'};

}  // namespace

BOOL CPsLocateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_quantity.SubclassDlgItem(kQuantity, this);
  m_broker.SubclassDlgItem(kBroker, this);
  SetDlgItemText(kQuantityLabel, LoadResText(kTextLocateQuantityLabel));
  SetDlgItemText(kBrokerLabel, LoadResText(kTextLocateLabel));
  CString quantity;
  quantity.Format("%d", locateQty);
  m_quantity.SetWindowText(quantity);
  m_broker.SetWindowText(locateBroker);
  ShowAccountAndSymbol(kTextLocateAddCaption, kTextLocateEditCaption);
  // When adding, the default focus is kept; when changing, the quantity is selected, ready to be
  // typed over.
  if (m_adding) return TRUE;
  m_quantity.SetFocus();
  m_quantity.SetSel(0, -1);
  return FALSE;
}

bool CPsLocateDlg::HasLocate(const CString& acct, const CString& sym) const {
  // The entry names no instrument class, so the row key is tried with each class in turn. A
  // quantity or a broker name alone counts as a locate.
  for (const char instrument : kLocateRowClasses) {
    const CPosRow* row = m_view.FindRow(CPositionSummaryView::PositionKey(sym, acct, instrument));
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    if (record && (record->Locate > 0 || !record->LocateBroker.IsEmpty())) return true;
  }
  return false;
}

void CPsLocateDlg::OnOK() {
  const CString enteredAccount = TrimmedText(AccountBox());
  const CString enteredSymbol = TrimmedText(m_symbol);
  CString quantityText;
  m_quantity.GetWindowText(quantityText);
  const int quantity = m_quantity.QtyToNum(quantityText);
  const CString broker = TrimmedText(m_broker);
  if (enteredAccount.IsEmpty()) return Refuse(kTextAoeNoAccount, AccountBox());
  if (enteredSymbol.IsEmpty()) return Refuse(kTextAddEmpty, m_symbol);
  if (m_adding && HasLocate(enteredAccount, enteredSymbol)) {
    const CString question = LoadResText(kTextLocateHeldQuestion) + LoadResText(kTextOpgAddAnyway);
    CString text;
    // The joined text must take two strings, the symbol first and then the account.
    text.Format(question.GetString(), enteredSymbol.GetString(), enteredAccount.GetString());
    if (XMessageBox(GetSafeHwnd(), text, LoadResText(kTextLocateAddCaption),
                    MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
      m_accounts.SetFocus();
      // Answering No keeps the dialog open with the entries in place and the members unchanged.
      return;
    }
  }
  account = enteredAccount;
  symbol = enteredSymbol;
  locateQty = quantity;
  locateBroker = broker;
  CDialog::OnOK();
}
