#pragma once
// The tape's settings sheet: the general page (what the tape shows and which prints it drops)
// and the colour page. The window copies its settings into the pages before the sheet runs
// and takes them back after OK (TasSettingsFromPages); the pages read and write no file.

#include <array>

#include "guilib/ColourButton.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/tas/TasTape.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/draw/GdiTable.h"

class CCmdUI;

class CTasGeneralPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 369;
  static constexpr UINT kModeRadios[3] = {1010, 1011, 1012};
  static constexpr UINT kMarketRadios[3] = {1035, 1036, 1037};
  static constexpr UINT kMarketList = 1029;
  static constexpr UINT kSizeFilter = 1024;
  static constexpr UINT kSizeThreshold = 1025;
  static constexpr UINT kMixedLots = 1026;
  static constexpr UINT kIrregular = 1038;
  static constexpr UINT kUseExceptions = 1947;
  static constexpr UINT kExceptionList = 1268;
  static constexpr UINT kSeveralSymbols = 1968;
  static constexpr UINT kNewestAtBottom = 1752;
  static constexpr UINT kDefaults = 1041;
  static constexpr UINT kColumnList = 1244;
  static constexpr UINT kFontButton = 1065;
  static constexpr UINT kFontText = 1219;

  CTasGeneralPage();

  // The settings shown; `settings.columns` gives the grid's order and what it shows.
  STasSettings settings;
  // The columns ticked when the page was left, by column id (1 shown).
  std::array<int, kTasColumnCount> columnsShown{};
  // The cells' font, and the one the defaults button gives back.
  LOGFONT font{};
  LOGFONT defaultFont{};

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnChooseFont();
  // A mode shows its columns and hides those it has no values for.
  void OnModeClicked(UINT id);
  void OnUpdateMarketList(CCmdUI* cmd);
  void OnUpdateSizeThreshold(CCmdUI* cmd);
  void OnUpdateUseExceptions(CCmdUI* cmd);
  void OnUpdateExceptionList(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void Show();
  void ShowFont(int points);
  void MarkColumnsForMode(int mode);
  bool Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  CColumnChoiceList m_columnList;
};

class CTasColourPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 368;
  // The buttons in the order of STasColours.
  static constexpr UINT kColourButtons[STasColours::kCount] = {
      1022, 1016, 1017, 1018, 1019, 1020, 1021, 1023, 1035, 1036, 1031, 1060, 1037, 1038};
  static constexpr UINT kByClass = 1032;
  static constexpr UINT kByTick = 1034;
  static constexpr UINT kGridLines = 1064;
  static constexpr UINT kDefaults = 1041;

  CTasColourPage();

  STasColours colours;
  bool byTick = false;
  bool gridLines = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnUpdateClassColour(CCmdUI* cmd);
  void OnUpdateTickColour(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void Show();
  std::array<CColourButton, STasColours::kCount> m_buttons;
};

// The heading of a tape column.
CString TasColumnTitle(int id);

// The colours the colour page's defaults button gives (two differ from the keys' defaults).
STasColours TasColourPageDefaults();
