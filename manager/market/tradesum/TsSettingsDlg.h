#pragma once
// The trade summary's settings dialog: the colours, grid lines, decimals, export and filter
// switches, the lists' font and which columns of either list show. It only collects; the frame
// applies the choice after OK.

#include <array>

#include "guilib/SettingsDialog.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/tradesum/TradeSumWindow.h"

struct STsSettingsChoice {
  STsLook look;
  // The font the Defaults button brings back.
  bool hasDefaultFont = false;
  LOGFONT defaultFont{};
  // Per column: shown (1) or not (0).
  std::array<int, kTsColumnCount> rowColumns{};
  std::array<int, kTsTotalColumnCount> totalColumns{};
};

class CTsSettingsDlg : public CSettingsDialogOf<STsSettingsChoice> {
 public:
  static constexpr UINT kTemplate = 213;
  // First, second, third, buy text, sell text, short text, total text, grid: the look's order.
  static constexpr std::array<UINT, STsLook::kColourCount> kColourButtons = {
      1024, 1025, 1409, 1319, 1320, 1438, 1410, 1060};
  static constexpr UINT kGridLines = 1064;
  static constexpr UINT kTotalDecimals = 1407;
  static constexpr UINT kAvgDecimals = 1408;
  static constexpr UINT kSameExpFile = 1411;
  static constexpr UINT kRestoreFilter = 2266;
  static constexpr UINT kRowColumns = 1013;
  static constexpr UINT kTotalColumns = 1437;
  static constexpr UINT kFontText = 1219;
  static constexpr UINT kFontButton = 1065;
  static constexpr UINT kDefaults = 1041;
  static constexpr UINT kAllRowColumns = 1151;
  static constexpr UINT kSymbolOnly = 1153;
  static constexpr UINT kAllTotalColumns = 1297;
  static constexpr UINT kLabelOnly = 1298;

  CTsSettingsDlg(const STsSettingsChoice& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChooseFont();
  void OnDefaults();
  void OnAllRowColumns() { m_rowColumns.CheckAll(true); }
  void OnSymbolOnly();
  void OnAllTotalColumns() { m_totalColumns.CheckAll(true); }
  void OnLabelOnly();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFont();

  std::array<CColourButton, STsLook::kColourCount> m_buttons;
  CColumnChoiceList m_rowColumns;
  CColumnChoiceList m_totalColumns;
};
