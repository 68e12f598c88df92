/*
 * Lets the user edit the scanner's colours, shown columns and kinds, double-click action and font.
 * The dialog starts from the view's settings and font, and OnInitDialog fills the controls from
 * them. OnOK checks the action first, then gathers the controls into the dialog's own members
 * before it closes. Colours and check boxes are tied to settings through lists that both steps
 * walk, so loading and storing stay in step.
 */
#include "guilib/GridCtrl.h"
#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextScannerBackground = 8751;
constexpr UINT kTextScannerText = 8752;
constexpr UINT kTextScannerCaption = 8753;
constexpr UINT kScannerActionTexts[] = {2681, 6253, 6254, 6490, 6491, 6492, 6493, 7388, 6494};
// The colours the buttons' automatic choice gives, in button order.
constexpr COLORREF kScannerAutomaticColours[] = {
    RGB(92, 92, 92),    RGB(0, 0, 0),       RGB(45, 45, 45),    RGB(89, 193, 116),
    RGB(160, 220, 175), RGB(243, 180, 180), RGB(233, 112, 112), RGB(241, 236, 180)};

struct SScannerShowBox {
  UINT id;
  bool SScannerSettings::*flag;
};
constexpr SScannerShowBox kScannerShowBoxes[] = {
    {CScannerSettingsDlg::kGridLinesBox, &SScannerSettings::gridLines},
    {CScannerSettingsDlg::k52HighBox, &SScannerSettings::show52High},
    {CScannerSettingsDlg::kHighBox, &SScannerSettings::showHigh},
    {CScannerSettingsDlg::kLowBox, &SScannerSettings::showLow},
    {CScannerSettingsDlg::k52LowBox, &SScannerSettings::show52Low},
    {CScannerSettingsDlg::kLastSizeBox, &SScannerSettings::showLastSize},
};

}  // namespace

BEGIN_MESSAGE_MAP(CScannerSettingsDlg, CDialog)
ON_BN_CLICKED(CScannerSettingsDlg::kFontButton, OnChooseFont)
END_MESSAGE_MAP()

CScannerSettingsDlg::CScannerSettingsDlg(const CScannerView& view, CWnd* parent)
    : CDialog(kTemplate, parent), m_view(view), m_settings(view.Settings()), m_font(view.Font()) {}

// Points at the colours inside m_settings, so OnInitDialog can read and OnOK write through the
// same list. The order must match kColourButtons and kScannerAutomaticColours, as all three are
// used with one index.
std::array<COLORREF*, 8> CScannerSettingsDlg::Colours() {
  SScannerSettings& s = m_settings;
  return {&s.backColor, &s.textColor, &s.gridLineColor, &s.high52Color,
          &s.highColor, &s.lowColor,  &s.low52Color,    &s.lastSizeColor};
}

BOOL CScannerSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_columns.SubclassDlgItem(kColumnList, this);
  if (const CGridCtrl* grid = m_view.GetGrid()) {
    // Entries follow the grid's current column order, with the headings taken from row 0. A column
    // counts as shown when it has a width, as hidden ones have width 0.
    for (int index = 0; index < grid->GetColumnCount(); ++index) {
      const int entry = m_columns.AddString(grid->GetItemText(0, index));
      m_columns.SetCheck(entry, grid->GetColumnWidth(index) > 0 ? 1 : 0);
    }
  }
  if (auto* target = static_cast<CComboBox*>(GetDlgItem(kColourTarget))) {
    target->ResetContent();
    target->AddString(LoadResText(kTextScannerBackground));
    target->AddString(LoadResText(kTextScannerText));
    // Entry 0 colours the background and entry 1 the text; the order of the two AddString calls
    // fixes this, and OnOK reads it back the same way.
    target->SetCurSel(m_settings.colorText ? 1 : 0);
  }
  const std::array<COLORREF*, 8> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetColor(*colours[i]);
    m_buttons[i].SetDefaultColor(kScannerAutomaticColours[i]);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  if (auto* actions = static_cast<CComboBox*>(GetDlgItem(kActionCombo))) {
    actions->ResetContent();
    for (const UINT text : kScannerActionTexts) actions->AddString(LoadResText(text));
    // The setting is the entry's index in kScannerActionTexts, so reordering those texts would
    // change what a saved number means.
    actions->SetCurSel(m_settings.doubleClkAct);
  }
  for (const auto& [id, flag] : kScannerShowBoxes) {
    CheckDlgButton(id, m_settings.*flag ? BST_CHECKED : BST_UNCHECKED);
  }
  SetDlgItemText(kFontText, FontDescriptionText(m_font, FontPoints(m_font)));
  return TRUE;
}

// Changes the dialog's own font and its description text.
void CScannerSettingsDlg::OnChooseFont() { ChooseShownFont(*this, kFontText, m_font); }

void CScannerSettingsDlg::OnOK() {
  const auto* actions = static_cast<const CComboBox*>(GetDlgItem(kActionCombo));
  const int action = actions ? actions->GetCurSel() : -1;
  // No action is chosen. The check stands before any setting is written, so the early return keeps
  // the dialog open with m_settings as it was.
  if (action < 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextChooseDoubleClick),
                LoadResText(kTextScannerCaption), MB_OK | MB_ICONWARNING, nullptr);
    GetDlgItem(kActionCombo)->SetFocus();
    return;
  }
  const std::array<COLORREF*, 8> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  // The second bound keeps the index within the scanner's four columns, whatever the list holds.
  // The flags are by grid position, not by column type.
  for (int entry = 0; entry < m_columns.GetCount() && entry < kScannerColumns; ++entry) {
    m_shown[static_cast<std::size_t>(entry)] = m_columns.GetCheck(entry) != 0;
  }
  const auto* target = static_cast<const CComboBox*>(GetDlgItem(kColourTarget));
  m_settings.colorText = target && target->GetCurSel() > 0;
  m_settings.doubleClkAct = action;
  for (const auto& [id, flag] : kScannerShowBoxes) {
    m_settings.*flag = IsDlgButtonChecked(id) == BST_CHECKED;
  }
  // Called last, so that the settings and m_shown are complete when the dialog ends.
  CDialog::OnOK();
}
