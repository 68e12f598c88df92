#pragma once
// The top-ten window's settings dialog: colour theme and colours, highlighting, price decimals,
// the double-click action, the list font and the shown columns. The window fills it with copies
// of its values and takes them back after OK; the dialog reads and writes no file.

#include <array>

#include "guilib/SettingsDialog.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/topten/TopTenLook.h"

class CTtSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 191;
  static constexpr int kTheme = 1214;
  static constexpr int kType = 1069;
  static constexpr int kStyle = 1066;
  static constexpr int kBasedOn = 1172;
  static constexpr int kFinite = 1070;
  static constexpr int kDuration = 1169;
  static constexpr int kDurationSpin = 1113;
  static constexpr int kGridLines = 1064;
  static constexpr int kHiliteSymbol = 1059;
  static constexpr int kHiliteLast = 1052;
  static constexpr int kHiliteHiLow = 1057;
  static constexpr int kHiliteBidAsk = 1053;
  static constexpr int kPrecision = 1125;
  static constexpr int kDoubleClick = 1130;
  static constexpr int kColumnDoubleClick = 1637;
  static constexpr int kColumnList = 1244;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kDefaults = 1046;
  static constexpr int kCheckAll = 1151;
  static constexpr int kClearAll = 1153;
  // First, second, grid, text, up, down, new high and new low colours.
  static constexpr std::array<int, 8> kColourButtons = {1024, 1025, 1060, 1003,
                                                        1004, 1005, 1006, 1007};
  static constexpr int kColumns = STopTenSettings::kColumns;

  struct SValues {
    STopTenSettings settings;
    LOGFONT font{};
    // One flag per column id: shown.
    std::array<int, kColumns> shown{};
  };

  // `titles` name the columns by id; `defaultFont` is what the defaults button gives;
  // `listOrders` offers ordering by position on a double-click.
  CTtSettingsDlg(const SValues& values, const std::array<CString, kColumns>& titles,
                 const LOGFONT& defaultFont, bool listOrders, CWnd* parent);
  const SValues& Values() const { return m_values; }

  // The duration the edit shows for a stored one, and back.
  static int DurationShown(int stored) { return stored < 2 ? 0 : stored - 1; }
  static int DurationStored(int shown) { return shown + 1; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnThemeChosen();
  LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnChooseFont();
  void OnDefaults();
  void OnCheckAll();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void ShowTheme(int number);
  void ShowColours(const std::array<COLORREF, 8>& colours);
  void EnableControls();
  int ComboIndex(int id) const;
  void SelectIndex(int id, int index);
  bool Refuse(UINT text, int control);

  SValues m_values;
  std::array<CString, kColumns> m_titles;
  LOGFONT m_defaultFont;
  bool m_listOrders;
  std::array<CColourButton, 8> m_buttons;
  CColumnChoiceList m_columnList;
};
