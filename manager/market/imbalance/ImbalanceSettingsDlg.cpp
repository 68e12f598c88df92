/*
 * Runs the settings dialog on its own copy of the look. The constructor takes the look and the
 * column titles, OnInitDialog fills the controls from that copy, and OnOK checks the typed size
 * and the chosen action before it writes anything back. The caller fetches the result through the
 * getters once the dialog has ended with OK.
 */
#include "manager/market/imbalance/ImbalanceSettingsDlg.h"

#include <cstdlib>

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextImbSettingsCaption = 8451;
// The double-click actions in the order of their numbers.
constexpr UINT kImbActionTexts[] = {2681, 6253, 6254, 6490, 6491, 6492, 6493, 7388, 6494};
// The colours each button offers as its default, in the buttons' order.
constexpr COLORREF kImbDefaultColours[CImbMonSettingsDlg::kColourCount] = {
    RGB(12, 12, 12),    RGB(24, 24, 24), RGB(230, 230, 230), RGB(0, 0, 128),
    RGB(230, 230, 230), RGB(128, 0, 0),  RGB(230, 230, 230), RGB(45, 45, 45)};

}  // namespace

CImbMonSettingsDlg::CImbMonSettingsDlg(const SImbLook& look,
                                       const std::array<CString, kImbColumnCount>& titles,
                                       CWnd* parent)
    : CSettingsDialog(kTemplate, parent), m_look(look), m_titles(titles) {
  // Flags go by display position, not by column id. The widths in the copied look stay untouched;
  // the window turns the flags into widths after OK.
  for (std::size_t i = 0; i < m_shown.size(); ++i) m_shown[i] = look.columns[i].Width > 0;
}

// The pointers reach into m_look and share one index with kColourButtons and kImbDefaultColours.
// Reordering one of the three alone would store a button's colour in another field.
std::array<COLORREF*, CImbMonSettingsDlg::kColourCount> CImbMonSettingsDlg::Colours() {
  return {&m_look.back1,   &m_look.back2,    &m_look.text,     &m_look.buyBack,
          &m_look.buyText, &m_look.sellBack, &m_look.sellText, &m_look.gridColor};
}

BOOL CImbMonSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const auto colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kColourButtons[i], kImbDefaultColours[i], *colours[i]);
  }
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  m_columnList.ShowChoices(m_titles, m_shown);
  SetDlgItemInt(kMinQty, static_cast<UINT>(m_look.minQty), FALSE);
  ShowCheck(kGridLines, m_look.gridLines);
  if (auto* actions = static_cast<CComboBox*>(GetDlgItem(kDoubleClick))) {
    actions->ResetContent();
    for (const UINT text : kImbActionTexts) actions->AddString(LoadResText(text));
    actions->SetCurSel(m_look.doubleClickAction);
  }
  return TRUE;
}

void CImbMonSettingsDlg::OnOK() {
  CString typed;
  GetDlgItemText(kMinQty, typed);
  typed.Trim();
  const long minQty = std::strtol(typed.GetString(), nullptr, 10);
  // strtol gives 0 for an empty field or one that starts with no number, so such input is refused
  // together with zero and negatives. The upper bound keeps the later cast to int exact.
  if (minQty <= 0 || minQty > 0x7FFFFFFF) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNoQuantity), LoadResText(kTextImbSettingsCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* field = GetDlgItem(kMinQty)) field->SetFocus();
    return;
  }
  const auto* actions = static_cast<const CComboBox*>(GetDlgItem(kDoubleClick));
  const int action = actions ? actions->GetCurSel() : -1;
  if (action < 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextChooseDoubleClick),
                LoadResText(kTextImbSettingsCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* combo = GetDlgItem(kDoubleClick)) combo->SetFocus();
    return;
  }
  m_look.minQty = static_cast<int>(minQty);
  m_look.doubleClickAction = action;
  m_look.gridLines = IsChecked(kGridLines);
  const auto colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  m_columnList.ReadChoices(m_shown);
  CDialog::OnOK();
}
