#pragma once
// CMgrHilitePg: the settings sheet's page of the account list's highlights. Accounts whose total
// exposure or profit and loss passes a warning or a critical level (percent), or whose balance is
// critical, are drawn in the colours of that level, as whole rows or single cells. Like the list
// page it is filled from the list and given back to it (CZevIdavView::ApplySettings).

#include <array>

#include "guilib/ColourButton.h"
#include "platform/ui/bars/PropertyPage.h"

class CMgrHilitePg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 365;
  static constexpr int kHiliteExp = 1177;
  static constexpr int kExpType = 1159;
  static constexpr int kExpWarning = 1179;
  static constexpr int kExpWarningSpin = 1195;
  static constexpr int kExpCritical = 1184;
  static constexpr int kExpCriticalSpin = 1188;
  static constexpr int kUseMaxExp = 1185;
  static constexpr int kMaxExp = 1186;
  static constexpr int kHilitePnl = 1178;
  static constexpr int kPnlType = 1160;
  static constexpr int kPnlWarning = 2108;
  static constexpr int kPnlWarningSpin = 1202;
  static constexpr int kPnlCritical = 1205;
  static constexpr int kPnlCriticalSpin = 1206;
  static constexpr int kHiliteBal = 1943;
  static constexpr int kBalType = 1161;
  static constexpr int kDefaults = 1041;
  // The colour buttons in the order of `m_colors`.
  enum EColor {
    ExpWarnText,
    ExpWarnBack,
    ExpCritText,
    ExpCritBack,
    PnlWarnText,
    PnlWarnBack,
    PnlCritText,
    PnlCritBack,
    BalCritText,
    BalCritBack,
    ColorCount
  };
  static constexpr std::array<int, ColorCount> kColorButtons = {1180, 1181, 1182, 1183, 1203,
                                                                1204, 1207, 1208, 1221, 1220};
  // The automatic colour of each button, which Defaults restores.
  static COLORREF DefaultColor(int which);

  CMgrHilitePg() : CPropertyPage(kTemplate) {}

  bool m_hiliteExp = false;
  int m_expType = 0;
  int m_expWarning = 75;
  int m_expCritical = 95;
  bool m_useMaxExp = false;
  int m_maxExp = 0;
  bool m_hilitePnl = false;
  int m_pnlType = 0;
  int m_pnlWarning = 75;
  int m_pnlCritical = 95;
  bool m_hiliteBal = false;
  int m_balType = 0;
  std::array<COLORREF, ColorCount> m_colors{};

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnGroupSwitch();
  void OnDefaults();
  void OnSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void EnableGroups();
  // The edit's whole number; false when it holds none.
  bool ReadNumber(int id, int& value);
  bool Refuse(UINT text, const char* argument, int focus);
  // The exposure's or the profit and loss's levels: false after a refusal.
  bool CheckLevels(int warningEdit, int criticalEdit, int warning, int critical, UINT belowZero,
                   UINT aboveHundred, UINT notBelow);

  std::array<CColourButton, ColorCount> m_buttons;
};
