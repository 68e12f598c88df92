#pragma once
// The options ticket's settings sheet: a look page (theme and colours, price decimals, the quote
// highlights, the grids' font and the three grids' columns) and a book page (seconds, fitting
// the columns, the exchanges shown, the marked makers and their colours). Both work on one copy
// of the window's settings, which the window takes back only after OK.

#include <array>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/DragCheckListBox.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/trading/optoe/OoeSettings.h"
#include "platform/ui/bars/PropertyPage.h"

class CCmdUI;

class COoeGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1713;
  static constexpr int kTheme = 1214;
  // Six level colours, then the text colour.
  static constexpr std::array<int, 7> kColourButtons = {1980, 1981, 1982, 1983, 1984, 1985, 1003};
  static constexpr int kFontButton = 1065;
  static constexpr int kFontText = 1219;
  static constexpr int kDecimals = 1995;
  // The quote highlights by member of SOoeSettings::levelOneHilite.
  static constexpr std::array<int, 7> kHiliteChecks = {1998, 1996, 1999, 2000, 1997, 1752, 2151};
  static constexpr int kBidColumns = 2001;
  static constexpr int kAskColumns = 2002;
  static constexpr int kExchColumns = 2003;
  static constexpr int kBidLabel = 1024;
  static constexpr int kAskLabel = 1025;
  static constexpr int kDefaults = 1041;

  // `grids` holds the three grids' columns as shown (bid, ask, exchange), the widths a ticked
  // column takes back; `exchView` shows the exchange grid's list instead of the ladders'.
  COoeGeneralPg(optoe::SOoeSettings& settings, const std::array<std::vector<COrvColumn>, 3>& grids,
                bool exchView);

  bool hasFont = false;
  LOGFONT font{};
  bool hasDefaultFont = false;
  LOGFONT defaultFont{};
  // The columns chosen, in the lists' order; a column not ticked has width 0.
  std::array<std::vector<COrvColumn>, 3> columns;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnThemeChosen();
  void OnChooseFont();
  void OnDefaults();
  void OnBidColumnCheck() { KeepShown(m_lists[0], 2781); }
  void OnAskColumnCheck() { KeepShown(m_lists[1], 2781); }
  void OnExchColumnCheck() { KeepShown(m_lists[2], 8301); }
  void OnUpdateThemeColour(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedTheme() const;
  void ShowThemeColours();
  void KeepColours();
  void ShowFont();
  void ShowValues();
  void FillColumns(int which, const std::vector<COrvColumn>& shown);
  static void KeepShown(CDragCheckListBox& list, UINT text);

  optoe::SOoeSettings& m_settings;
  std::array<std::vector<COrvColumn>, 3> m_grids;
  bool m_exchView;
  std::array<CColourButton, 7> m_buttons;
  std::array<CDragCheckListBox, 3> m_lists;
  // The theme whose colours the buttons show.
  int m_shownTheme = -1;
};

class COoeBookPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1714;
  static constexpr int kShowSeconds = 2053;
  static constexpr int kAutosize = 1007;
  static constexpr int kHiliteSpecEcn = 2056;
  static constexpr int kSpecEcns = 1745;
  static constexpr int kSpecEcnBack = 2024;
  static constexpr int kSpecEcnText = 2057;
  static constexpr int kDefaults = 1041;
  // The exchange checks in the page's letter order.
  static constexpr char kPageLetters[optoe::kExchangeCount + 1] = "ABCWINXQTZMHJE";
  static constexpr std::array<int, optoe::kExchangeCount> kExchangeChecks = {
      1739, 1740, 1741, 1057, 1742, 1743, 1744, 2165, 2166, 2027, 1058, 1059, 1746, 1060};

  explicit COoeBookPg(optoe::SOoeSettings& settings);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnSpecificEcns();
  void OnDefaults();
  void OnHiliteChanged() { UpdateDialogControls(this, FALSE); }
  void OnUpdateSpecEcnControl(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();

  optoe::SOoeSettings& m_settings;
  CColourButton m_back;
  CColourButton m_text;
};
