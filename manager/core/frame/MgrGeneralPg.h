#pragma once
// CMgrGeneralPg: the settings sheet's page of the main window's account list: which columns it
// shows, its font, whether it lists only accounts with positions, its grid lines, decimals,
// automatic sorting and refresh periods, the column filter's restore at start, what a double
// click on a row opens, and its colour theme. The sheet fills it from the list and the list
// takes it back (CZevIdavView::ApplySettings).

#include <array>
#include <vector>

#include "guilib/OrvStatic.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CMgrGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 364;
  static constexpr int kColumns = 1013;
  static constexpr int kCheckAll = 1151;
  static constexpr int kUncheckAll = 1153;
  static constexpr int kActiveOnly = 1062;
  static constexpr int kGridLines = 1064;
  static constexpr int kDecimals = 1068;
  static constexpr int kAutoSort = 1103;
  static constexpr int kSortInterval = 1097;
  static constexpr int kUpdateInterval = 1100;
  static constexpr int kRestoreFilter = 1078;
  static constexpr int kTheme = 1214;
  static constexpr int kDoubleClick = 1779;
  static constexpr int kSwatch = 1139;
  static constexpr int kSwatchShade = 1136;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kDefaults = 1041;
  static constexpr int kColumnCount = 48;
  // The theme in each place of the theme list; a stored theme without a place opens at the last
  // place, "none", and is saved as 0.
  static constexpr std::array<int, 11> kThemeAt = {11, 7, 4, 8, 3, 5, 6, 1, 2, 9, 0};
  // The two colours the swatches show for each place.
  static COLORREF SwatchColor(int place, bool shade);

  CMgrGeneralPg() : CPropertyPage(kTemplate) {}

  // The list's column titles, and per column 1 shown, 0 hidden (-1 not listed).
  std::vector<CString> m_columnTitles;
  std::array<int, kColumnCount> m_columns{};
  bool m_activeOnly = false;
  bool m_gridLines = false;
  bool m_decimals = true;
  bool m_autoSort = false;
  // Places in the period lists: sorting 0 to 5 (5 s to 5 min), refreshing 0 to 7 (2 s to 5 min).
  int m_sortInterval = -1;
  int m_updateInterval = 0;
  bool m_restoreFilter = false;
  int m_theme = 9;
  // Place in the double-click list: nothing, position summary, account monitor, (activity log,
  // which opens nothing), options risk; the last only with the options right.
  int m_doubleClick = 1;
  bool m_optionsAllowed = false;
  // The list's font, which the page edits, and the one its Defaults button restores.
  LOGFONT m_font{};
  LOGFONT m_defaultFont{};
  bool m_hasFont = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnAutoSort();
  void OnCheckAll();
  void OnUncheckAll();
  void OnDefaults();
  void OnThemeChanged();
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  // The sort period's list serves only while sorting is on; on without a period it takes 1 min.
  void EnableSortInterval();
  void Warn(UINT text, int focus);
  void ShowSwatches();
  void ShowFont(int points);

  // A column title is cut to this many characters.
  static constexpr int kTitleChars = 159;
  CColumnChoiceList m_columnList;
  COrvStatic m_swatch;
  COrvStatic m_swatchShade;
};
