/*
 * Lets the user edit a copy of the window's look and font, which takes over the colours and check
 * boxes on OK. The default colours, kButtons and the pointers from Colours() are matched by index,
 * so a colour moved in one of them has to move in the other two.
 */
#include "manager/market/fundamental/FunDataSettingsDlg.h"

#include "guilib/GuiText.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {
// What the Defaults button gives, by button: values, grid, labels, gains, losses, background.
constexpr COLORREF kFunDataDefaultColours[] = {RGB(230, 230, 230), RGB(45, 45, 45),
                                               RGB(180, 180, 180), RGB(64, 255, 64),
                                               RGB(255, 72, 72),   RGB(24, 24, 24)};
}  // namespace

BEGIN_MESSAGE_MAP(CFunDataSettingsDlg, CSettingsDialogOf<SFunDataSettings>)
ON_BN_CLICKED(CFunDataSettingsDlg::kChooseFont, OnChooseFont)
ON_BN_CLICKED(CFunDataSettingsDlg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CFunDataSettingsDlg::CFunDataSettingsDlg(const SFunDataSettings& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

// The pointers lead into m_settings, so writing through them changes the copy that the dialog
// hands back.
std::array<COLORREF*, 6> CFunDataSettingsDlg::Colours() {
  SFunDataLook& l = m_settings.look;
  return {&l.valueText, &l.grid, &l.text, &l.posText, &l.negText, &l.back};
}

BOOL CFunDataSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::array<COLORREF*, 6> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kButtons[i], kFunDataDefaultColours[i], *colours[i]);
  }
  ShowCheck(kGridLines, m_settings.look.gridLines);
  ShowCheck(kShowHeader, m_settings.look.showHeader);
  ShowFontDescription(kFontText, m_settings.font);
  return TRUE;
}

void CFunDataSettingsDlg::OnChooseFont() { ChooseShownFont(*this, kFontText, m_settings.font); }

// The font goes into m_settings at once, while the colours and the header switch change only the
// controls and wait there for OnOK.
void CFunDataSettingsDlg::OnDefaults() {
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_settings.font);
  ShowFontDescription(kFontText, m_settings.font);
  ShowCheck(kShowHeader, true);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SetColor(kFunDataDefaultColours[i]);
  }
}

void CFunDataSettingsDlg::OnOK() {
  const std::array<COLORREF*, 6> colours = Colours();
  // The controls are read before the base call, which ends the dialog.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  m_settings.look.gridLines = IsChecked(kGridLines);
  m_settings.look.showHeader = IsChecked(kShowHeader);
  CDialog::OnOK();
}
