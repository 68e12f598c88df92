#pragma once
// CLevelTwoPg: the settings sheet's page of the level 2 window: the route type with its custom
// routes, what a double click does, which parts of the order entry are locked, how prices, sizes
// and the best prices show, the colours of the market-data and best-price rows, the book names'
// prefix and suffix, the chart and its link, and the tab order. The after-order actions are set
// in CLevelTwoMiscDlg. It edits copies; the sheet takes them back after OK and writes them.

#include <array>
#include <map>
#include <vector>

#include "guilib/ColourButton.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"

class CLevelTwoPg : public CPropertyPage {
  DECLARE_DYNAMIC(CLevelTwoPg)

 public:
  static constexpr UINT kTemplate = 126;
  static constexpr int kUseRouteType = 1481;
  static constexpr int kRouteType = 1482;
  static constexpr int kRoutes = 1474;
  static constexpr int kDoubleClick = 1779;
  static constexpr int kDisablePrices = 1487;
  static constexpr int kDisableSides = 1488;
  static constexpr int kDisableQty = 1019;
  static constexpr int kLevelOneClick = 1020;
  static constexpr int kBestPrices = 1581;
  static constexpr int kBboWithBooks = 1670;
  static constexpr int kPriceByDest = 1669;
  static constexpr int kOpenBidAsk = 1590;
  static constexpr int kRemoveWhenOpen = 1671;
  static constexpr int kOpenChart = 1463;
  static constexpr int kAutoLink = 1464;
  static constexpr int kMdxBack = 1598;
  static constexpr int kMdxText = 1599;
  static constexpr int kBestBack = 1300;
  static constexpr int kBestText = 1301;
  static constexpr int kBookPrefix = 2081;
  static constexpr int kBookSuffix = 1051;
  static constexpr int kAfterOrder = 2313;
  static constexpr int kTabOrder = 1569;

  CLevelTwoPg() : CPropertyPage(kTemplate) {}

  // Only the page's own keys go back: other pages edit the rest of the section.
  void TakeInto(LevelTwoKeys& target) const;

  LevelTwoKeys levelTwo;
  // The level 2 routes by key; a route without key or destination is not kept.
  std::map<CString, CString> routes;
  TabOrderTable tabOrder;
  // The equity destinations the routes may go to, in the station's order.
  std::vector<CString> offeredDests;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnSwitch();
  void OnOpenChart();
  void OnRoutes();
  void OnAfterOrder();
  void OnTabOrder();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableControls();

  std::array<CColourButton, 4> m_colours;
};

// The five after-order actions of the level 2 window.
class CLevelTwoMiscDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 672;
  static constexpr int kClearAction = 1456;
  static constexpr int kAfterAction = 1451;
  static constexpr int kAfterFocus = 1453;
  static constexpr int kPosChg = 1454;
  static constexpr int kSymAcctChg = 1455;

  CLevelTwoMiscDlg(const LevelTwoKeys& keys, CWnd* parent)
      : CDialog(kTemplate, parent), levelTwo(keys) {}

  LevelTwoKeys levelTwo;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
