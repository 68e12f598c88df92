#pragma once
// CMoeSettingsDlg: the mini ticket's colours (symbol, account and destination, quotes; each a
// background and a text) and whether quantities show thousands separators. The form fills the
// values, runs the dialog and takes them back after OK.

#include <array>

#include "guilib/SettingsDialog.h"

class CMoeSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 155;
  // In the order of `colours`: symbol back and text, routing back and text, quotes back and text.
  static constexpr std::array<UINT, 6> kButtonIds = {1022, 1017, 1016, 1020, 1018, 1019};
  static constexpr UINT kCommasId = 1009;
  static constexpr UINT kDefaultsId = 1041;

  explicit CMoeSettingsDlg(CWnd* parent);

  std::array<COLORREF, 6> colours{};
  BOOL commas = FALSE;

  // The colour a button offers as its default: the system's window, text or button face.
  static COLORREF DefaultColour(std::size_t index);
  const CColourButton& Button(std::size_t index) const { return m_buttons[index]; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  std::array<CColourButton, 6> m_buttons;
};
