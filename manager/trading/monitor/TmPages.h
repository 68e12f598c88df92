#pragma once
// The two pages of the monitor's settings sheet: the general page (display options, start-up
// list, theme, highlight colours, fill alerts) and the column page (the columns of each of the
// four lists). The window copies its values in before the sheet runs and takes them back after
// OK; the pages read and write no file.

#include <array>
#include <cstdint>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CTmGeneralPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 488;
  static constexpr int kTradeSound = 1067;
  static constexpr int kStartupList = 1075;
  static constexpr int kPartialSoundButton = 1090;
  static constexpr int kSoundButton = 1152;
  static constexpr int kDefaults = 1046;
  static constexpr int kPartialColorCheck = 1081;
  static constexpr int kPartialColorButton = 1082;
  static constexpr int kCxlColorCheck = 1083;
  static constexpr int kCxlColorButton = 1084;
  static constexpr int kFontButton = 1065;
  static constexpr int kFontText = 1219;
  static constexpr int kPartialSoundText = 1092;
  static constexpr int kSoundText = 1069;

  CTmGeneralPage();

  // "Face, N pt" with bold and italic marks; the point size from the font's height on the screen.
  static CString FontDescription(const LOGFONT& font);

  // The theme radio of a theme value, and the value of a radio (100 for any other).
  static int RadioOfTheme(int theme);
  static int ThemeOfRadio(int radio);

  int gridLines = 0, saveSort = 0, abbrevSide = 0, restoreFilter = 0, sameExpFile = 0;
  int colorBySide = 0, colorPartial = 0, tradeSound = 0, tradeBeep = 0, tradePopup = 0;
  int liveSort = 0, orangeCxl = 0, actionPopup = 1;
  int theme = 9;
  int startupList = 0;
  COLORREF partialColor = RGB(255, 255, 128);
  COLORREF cxlColor = RGB(255, 128, 0);
  CString partialSoundPath;
  CString soundPath;
  // The list's font, and whether the window gave one (only then the page changes it).
  LOGFONT listFont{};
  bool hasListFont = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnTradeSound();
  void OnDefaults();
  void OnColorChecks();
  void OnChoosePartialSound() { OnChooseSound(kPartialSoundButton); }
  void OnChooseFillSound() { OnChooseSound(kSoundButton); }
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void EnableSounds();
  void OnChooseSound(int id);

  CColourButton m_partialButton;
  CColourButton m_cxlButton;
};

class CTmColumnPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 507;
  static constexpr int kLayoutSize = 150;
  // The lists of the all-orders, open-orders, trades and prior-trades columns.
  static constexpr int kListIds[4] = {1013, 1012, 1014, 1015};
  static constexpr int kDefaults = 1046;

  CTmColumnPage();

  std::array<std::array<COrvColumn, kLayoutSize>, 4> layouts{};
  std::uint32_t features = 0;
  std::uint32_t features4 = 0;

  // The list's columns as offered (for tests): title, checked.
  int GetItemCount(int list) const;
  bool IsChecked(int list, int index) const;
  CString GetItemText(int list, int index) const;
  void SetChecked(int list, int index, bool checked);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnCheckRange(UINT id);
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  // A column newly shown starts this wide.
  static constexpr int kNewColumnWidth = 70;
  void Fill(int list);
  std::array<CColumnChoiceList, 4> m_lists;
};
