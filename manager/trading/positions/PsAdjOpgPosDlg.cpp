#include "manager/trading/positions/PsAdjOpgPosDlg.h"

#include <cmath>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextOpgAddCaption = 6373;
constexpr UINT kTextOpgEditCaption = 6374;
constexpr UINT kTextOpgRefusalCaption = 6370;
constexpr UINT kTextOpgNoAccount = 3964;
constexpr UINT kTextOpgNoSymbol = 2664;
constexpr UINT kTextOpgNoInstrument = 6375;
constexpr UINT kTextOpgNoClosePrice = 6376;
constexpr UINT kTextOpgHeldQuestion = 6377;
constexpr UINT kTextOpgAddAnyway = 6372;
constexpr UINT kOpgInstrumentTexts[] = {3080, 3081, 3082, 3083};

CString TrimmedOpgText(CWnd& box) {
  CString text;
  box.GetWindowText(text);
  text.Trim();
  return text;
}

}  // namespace

CAdjOpgPosDlg::CAdjOpgPosDlg(CGlobal& global, const CPositionSummaryView& view, bool adding)
    : CDialog(kTemplate, nullptr), m_global(global), m_view(view), m_adding(adding) {}

BOOL CAdjOpgPosDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_accounts.SubclassDlgItem(kAccountList, this);
  m_accountText.SubclassDlgItem(kAccountText, this);
  m_symbol.SubclassDlgItem(kSymbol, this);
  m_instruments.SubclassDlgItem(kInstrumentList, this);
  m_instrumentText.SubclassDlgItem(kInstrumentText, this);
  m_quantity.SubclassDlgItem(kQuantity, this);
  m_quantity.SetPrecision(0);
  m_quantity.SetNegative(true);
  m_price.SubclassDlgItem(kClosePrice, this);
  m_price.SetPrecision(8);
  for (UINT text : kOpgInstrumentTexts) m_instruments.AddString(LoadResText(text));
  for (const auto& [name, holder] : m_global.Cache.Positions().GetAccountHolders()) {
    if (!name.IsEmpty()) m_accounts.AddString(name);
  }
  // An empty text would pick the first entry as its prefix.
  if (!account.IsEmpty()) m_accounts.SelectString(-1, account);
  if (!instrumentText.IsEmpty()) m_instruments.SelectString(-1, instrumentText);
  m_symbol.SetWindowText(symbol);
  m_quantity.SetValue(openingQty);
  m_price.SetValue(closePrice);
  SetWindowText(LoadResText(m_adding ? kTextOpgAddCaption : kTextOpgEditCaption));
  m_accountText.SetWindowText(account);
  m_instrumentText.SetWindowText(instrumentText);
  m_accountText.ShowWindow(m_adding ? SW_HIDE : SW_SHOW);
  m_instrumentText.ShowWindow(m_adding ? SW_HIDE : SW_SHOW);
  m_accounts.ShowWindow(m_adding ? SW_SHOW : SW_HIDE);
  m_instruments.ShowWindow(m_adding ? SW_SHOW : SW_HIDE);
  if (m_adding) return TRUE;
  // A row's account, symbol and instrument stay: the trader changes its figures.
  m_accountText.SetReadOnly(TRUE);
  m_instrumentText.SetReadOnly(TRUE);
  m_symbol.SetReadOnly(TRUE);
  m_quantity.SetFocus();
  m_quantity.SetSel(0, -1);
  return FALSE;
}

void CAdjOpgPosDlg::Refuse(UINT text, CWnd& focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextOpgRefusalCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  focus.SetFocus();
}

void CAdjOpgPosDlg::OnOK() {
  const CString enteredAccount =
      TrimmedOpgText(m_adding ? static_cast<CWnd&>(m_accounts) : static_cast<CWnd&>(m_accountText));
  const CString enteredSymbol = TrimmedOpgText(m_symbol);
  const CString enteredInstrument = TrimmedOpgText(m_adding ? static_cast<CWnd&>(m_instruments)
                                                            : static_cast<CWnd&>(m_instrumentText));
  const int quantity = static_cast<int>(std::lround(m_quantity.GetValue()));
  const double price = m_price.GetValue();
  if (enteredAccount.IsEmpty()) return Refuse(kTextOpgNoAccount, m_accounts);
  if (enteredSymbol.IsEmpty()) return Refuse(kTextOpgNoSymbol, m_symbol);
  if (enteredInstrument.IsEmpty()) return Refuse(kTextOpgNoInstrument, m_instruments);
  if (quantity != 0 && price <= 0) return Refuse(kTextOpgNoClosePrice, m_price);
  if (m_adding) {
    const char letter = CCodeTexts::InstrumentStringToCode(enteredInstrument);
    const CPosRow* held =
        m_view.FindRow(CPositionSummaryView::PositionKey(enteredSymbol, enteredAccount, letter));
    if (held && held->PosItem && held->PosItem->OpeningPosition != 0) {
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
  account = enteredAccount;
  symbol = enteredSymbol;
  instrumentText = enteredInstrument;
  openingQty = quantity;
  closePrice = price;
  CDialog::OnOK();
}
