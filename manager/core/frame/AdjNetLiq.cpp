/*
 * Takes one account value from the user, with a kind beside it that is fixed to an amount unless
 * the loss limit is edited. OnInitDialog shows the caller's fields; OnOK checks the text and
 * writes value and kind back before the dialog closes.
 */
#include "manager/core/frame/AdjNetLiq.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {
constexpr UINT kTextLossTitle = 6893;
constexpr UINT kTextLossLabel = 6894;
}  // namespace

BOOL CAdjNetLiq::OnInitDialog() {
  CDialog::OnInitDialog();
  m_edit.SubclassDlgItem(kValueEdit, this);
  m_edit.SetPrecision(2);
  m_edit.SetNegative(true);
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
  if (kinds) {
    kinds->ResetContent();
    // The position in the list is the kind, so the amount must stay first and the percentage
    // second.
    kinds->AddString(LoadResText(kTextAmount));
    kinds->AddString("%");
  }
  if (m_lossLimit) {
    SetWindowText(LoadResText(kTextLossTitle));
    SetDlgItemText(kValueLabel, LoadResText(kTextLossLabel));
  } else {
    m_kind = kAmount;
    if (kinds) kinds->EnableWindow(FALSE);
  }
  if (kinds) kinds->SetCurSel(m_kind);
  SetDlgItemText(kAccount, m_account);
  m_edit.SetValue(m_value);
  return TRUE;
}

void CAdjNetLiq::OnOK() {
  CString text;
  m_edit.GetWindowText(text);
  text.Trim();
  // Requires allowed characters throughout and at least one digit: "-1,250.50" passes, while "-"
  // or "., " does not.
  bool digit = false;
  bool number = !text.IsEmpty();
  for (int i = 0; i < text.GetLength() && number; ++i) {
    const char c = text[i];
    digit = digit || (c >= '0' && c <= '9');
    number = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',' || c == ' ';
  }
  if (!number || !digit) {
    // Not a number: the dialog stays for the user to mend it.
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    return;
  }
  m_value = m_edit.GetValue();
  if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindCombo))) {
    // Anything but the percent entry, no selection included, counts as an amount.
    m_kind = kinds->GetCurSel() == kPercent ? kPercent : kAmount;
  }
  CDialog::OnOK();
}
