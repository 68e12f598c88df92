#pragma once
// The fundamental data window's settings dialog: the six colours, the grid lines, the header and
// the list font. The window fills it and takes its values after OK; it reads no file.

#include <array>

#include "guilib/SettingsDialog.h"
#include "manager/market/fundamental/FunDataWindow.h"

struct SFunDataSettings {
  SFunDataLook look;
  LOGFONT font{};
};

class CFunDataSettingsDlg : public CSettingsDialogOf<SFunDataSettings> {
 public:
  static constexpr UINT kTemplate = 258;
  static constexpr UINT kValueText = 1016;
  static constexpr UINT kGrid = 1015;
  static constexpr UINT kLabelText = 1014;
  static constexpr UINT kPosText = 1013;
  static constexpr UINT kNegText = 1012;
  static constexpr UINT kBack = 1022;
  static constexpr UINT kGridLines = 1010;
  static constexpr UINT kShowHeader = 1011;
  static constexpr UINT kFontText = 1035;
  static constexpr UINT kChooseFont = 1034;
  static constexpr UINT kDefaults = 1041;

  CFunDataSettingsDlg(const SFunDataSettings& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChooseFont();
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  // The colours by button, in the order of kButtons.
  static constexpr std::array<UINT, 6> kButtons = {kValueText, kGrid,    kLabelText,
                                                   kPosText,   kNegText, kBack};
  std::array<COLORREF*, 6> Colours();

  std::array<CColourButton, 6> m_buttons;
};
