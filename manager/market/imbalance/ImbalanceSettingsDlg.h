#pragma once
// The imbalance monitor's settings dialog: which columns show, the smallest imbalance a row
// needs, the row and side colours, grid lines and what a double click does. The window fills it
// from its look before the run and applies it after OK; the dialog reads and writes no file.

#include <array>

#include "guilib/SettingsDialog.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/imbalance/ImbalanceRows.h"

class CImbMonSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 428;
  static constexpr UINT kColumnList = 1970;
  static constexpr UINT kMinQty = 1002;
  static constexpr UINT kGridLines = 1064;
  static constexpr UINT kDoubleClick = 1779;
  static constexpr int kColourCount = 8;
  // Back1, Back2, Text, BuyBack1, BuyText, SellBack1, SellText, GridColor.
  static constexpr UINT kColourButtons[kColourCount] = {1014, 1013, 1003, 1008,
                                                        1962, 1010, 1963, 1060};

  // `titles` and `shown` by display position, as the window shows its columns now.
  CImbMonSettingsDlg(const SImbLook& look, const std::array<CString, kImbColumnCount>& titles,
                     CWnd* parent);
  const SImbLook& GetLook() const { return m_look; }
  // Whether the column at each display position is to show.
  const std::array<int, kImbColumnCount>& GetShown() const { return m_shown; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::array<COLORREF*, kColourCount> Colours();

  SImbLook m_look;
  std::array<CString, kImbColumnCount> m_titles;
  std::array<int, kImbColumnCount> m_shown{};
  std::array<CColourButton, kColourCount> m_buttons;
  CColumnChoiceList m_columnList;
};
