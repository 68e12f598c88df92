#pragma once
// The options chain's settings sheet (the chain's Settings command): its colours and grid lines
// on one page, its highlights, expiries and strikes opened, double-click action, spot move and
// option filters on the other. The pages edit a copy of the window's look; the window takes it
// back after OK.

#include <array>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/OrderEdits.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/chain/ChainSettings.h"
#include "platform/ui/bars/PropertyPage.h"

class COcGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1715;
  static constexpr int kGridLines = 1064;
  // First, second, text, grid, strike background, strike text, up and down colours.
  static constexpr int kColourButtons[8] = {1024, 1025, 1003, 1060, 1026, 1235, 1004, 1005};

  // The column lists of the level-1 line, the calls and the puts, with their All and None
  // buttons.
  static constexpr int kColumnLists[3] = {1709, 1710, 1711};
  static constexpr int kAllButtons[3] = {1151, 1242, 1123};
  static constexpr int kNoneButtons[3] = {1153, 1243, 1124};
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;

  explicit COcGeneralPg(SChainLook& look);

  // Each list's columns in the grid's order with their widths and headings; after OK the
  // widths of the columns left out are 0.
  std::array<std::vector<COrvColumn>, 3> columns;
  std::array<std::vector<CString>, 3> titles;
  // The chain's font; `fontChosen` once the trader picked another.
  bool hasFont = false;
  LOGFONT font{};
  bool fontChosen = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnMarkAll(UINT id);
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  std::array<COLORREF*, 8> Colours();

  SChainLook& m_look;
  std::array<CColourButton, 8> m_buttons;
  std::array<CColumnChoiceList, 3> m_lists;
};

class COcMiscPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1716;
  static constexpr int kHiliteLast = 1052;
  static constexpr int kHiliteBidAsk = 1053;
  static constexpr int kStyle = 1066;
  static constexpr int kFinite = 1070;
  static constexpr int kDuration = 1165;
  static constexpr int kDurationSpin = 1113;
  static constexpr int kShowZeroBids = 1752;
  static constexpr int kExpanded = 1263;
  static constexpr int kStrikes = 1262;
  static constexpr int kDoubleClick = 1130;
  static constexpr int kSpotDelta = 2081;
  static constexpr int kSortTabs = 2162;
  static constexpr int kShowInTheMoney = 2263;
  static constexpr int kInTheMoneyColour = 2264;
  static constexpr int kSymRoot = 2165;
  static constexpr int kMiniOptions = 1027;
  static constexpr int kJumboOptions = 1028;

  explicit COcMiscPg(SChainLook& look);

 protected:
  BOOL OnInitDialog() override;
  // The values taken back; a refused one keeps the page open with the reason shown.
  BOOL OnKillActive() override;
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnUpdateDuration(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  bool Refuse(UINT text, int control);

  SChainLook& m_look;
  CColourButton m_inTheMoney;
  // The spot move: no negatives, four decimals.
  CDoubleEdit m_spotDelta;
};

// The sheet's title and the caption of its warnings.
CString ChainSettingsTitle();
