/*
 * Moves values between a settings dialog's controls and the types its settings use: colours,
 * booleans and fonts.
 */
#include "guilib/SettingsDialog.h"

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"

void CSettingsDialog::AttachColourPicker(CColourButton& button, UINT id, COLORREF automatic,
                                         COLORREF shown) {
  button.SubclassDlgItem(id, this);
  button.SetDefaultColor(automatic);
  button.SetDefaultText(LoadResText(kTextDefaultColour));
  button.SetColor(shown);
}

COLORREF CSettingsDialog::PickedColour(const CColourButton& button) {
  const COLORREF colour = button.GetColor();
  // CLR_DEFAULT marks the automatic choice and is no real colour, so it is replaced by the one
  // given to AttachColourPicker.
  return colour == CLR_DEFAULT ? button.GetDefaultColor() : colour;
}

void CSettingsDialog::ShowCheck(UINT id, bool on) {
  CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

bool CSettingsDialog::IsChecked(UINT id) const {
  // The third, indeterminate state of a check box counts as not ticked.
  return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void CSettingsDialog::ShowFontDescription(UINT id, const LOGFONT& font) {
  SetDlgItemText(static_cast<int>(id), FontDescriptionText(font, FontPoints(font)));
}
