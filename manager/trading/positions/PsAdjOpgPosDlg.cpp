/*
 * Takes an account's opening quantity and close price for a symbol and instrument. The caller sets
 * the public fields before the dialog opens; OnInitDialog shows them, and OnOK checks the entries,
 * asks before adding over an opening position already held, and then writes them back. A refused
 * or cancelled entry leaves the fields as they were. Nothing is booked here.
 */
#include "manager/trading/positions/PsAdjOpgPosDlg.h"

#include <cmath>

#include "guilib/TextIds.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextOpgAddCaption = 6373;
constexpr UINT kTextOpgEditCaption = 6374;
constexpr UINT kTextOpgNoInstrument = 6375;
constexpr UINT kTextOpgNoClosePrice = 6376;
constexpr UINT kTextOpgHeldQuestion = 6377;
constexpr UINT kOpgInstrumentTexts[] = {3080, 3081, 3082, 3083};

}  // namespace

BOOL CAdjOpgPosDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_instruments.SubclassDlgItem(kInstrumentList, this);
  m_instrumentText.SubclassDlgItem(kInstrumentText, this);
  m_quantity.SubclassDlgItem(kQuantity, this);
  m_quantity.SetPrecision(0);
  // The quantity is signed, so a minus sign must be accepted; OnOK compares it with 0 rather than
  // asking for a positive number.
  m_quantity.SetNegative(true);
  m_price.SubclassDlgItem(kClosePrice, this);
  m_price.SetPrecision(8);
  for (UINT text : kOpgInstrumentTexts) m_instruments.AddString(LoadResText(text));
  if (!instrumentText.IsEmpty()) m_instruments.SelectString(-1, instrumentText);
  m_quantity.SetValue(openingQty);
  m_price.SetValue(closePrice);
  ShowAccountAndSymbol(kTextOpgAddCaption, kTextOpgEditCaption);
  m_instrumentText.SetWindowText(instrumentText);
  m_instrumentText.ShowWindow(m_adding ? SW_HIDE : SW_SHOW);
  m_instruments.ShowWindow(m_adding ? SW_SHOW : SW_HIDE);
  if (m_adding) return TRUE;
  m_instrumentText.SetReadOnly(TRUE);
  // Account, symbol and instrument are fixed here, so typing starts on the quantity. FALSE keeps
  // the dialog manager from moving the focus set here.
  m_quantity.SetFocus();
  m_quantity.SetSel(0, -1);
  return FALSE;
}

void CAdjOpgPosDlg::OnOK() {
  const CString enteredAccount = TrimmedText(AccountBox());
  const CString enteredSymbol = TrimmedText(m_symbol);
  const CString enteredInstrument = TrimmedText(m_adding ? static_cast<CWnd&>(m_instruments)
                                                         : static_cast<CWnd&>(m_instrumentText));
  // Rounds to the nearest whole number, since a cast would turn a stored 299.9999 into 299.
  const int quantity = static_cast<int>(std::lround(m_quantity.GetValue()));
  const double price = m_price.GetValue();
  if (enteredAccount.IsEmpty()) return Refuse(kTextAoeNoAccount, m_accounts);
  if (enteredSymbol.IsEmpty()) return Refuse(kTextAddEmpty, m_symbol);
  if (enteredInstrument.IsEmpty()) return Refuse(kTextOpgNoInstrument, m_instruments);
  // A price is needed only with a position: quantity 0 at price 0 passes, -200 at price 0 is
  // refused.
  if (quantity != 0 && price <= 0) return Refuse(kTextOpgNoClosePrice, m_price);
  if (m_adding) {
    const char letter = CCodeTexts::InstrumentStringToCode(enteredInstrument);
    const CPosRow* held =
        m_view.FindRow(CPositionSummaryView::PositionKey(enteredSymbol, enteredAccount, letter));
    // No row under the key, or one whose opening position is 0, goes through without a question.
    if (held && held->PosItem && held->PosItem->OpeningPosition != 0) {
      // The joined texts serve as the format string, so together they must take symbol, account
      // and instrument as strings, in that order.
      const CString question = LoadResText(kTextOpgHeldQuestion) + LoadResText(kTextOpgAddAnyway);
      CString text;
      text.Format(question.GetString(), enteredSymbol.GetString(), enteredAccount.GetString(),
                  enteredInstrument.GetString());
      if (XMessageBox(GetSafeHwnd(), text, LoadResText(kTextOpgAddCaption),
                      MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
        m_accounts.SetFocus();
        return;
      }
    }
  }
  // Written only after the last check, and before the base call closes the dialog.
  account = enteredAccount;
  symbol = enteredSymbol;
  instrumentText = enteredInstrument;
  openingQty = quantity;
  closePrice = price;
  CDialog::OnOK();
}
