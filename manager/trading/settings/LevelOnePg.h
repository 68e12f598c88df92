#pragma once
// CLevelOnePg: the settings sheet's page of the level 1 order window: what its Clear button and
// the window do after an order, where the focus goes, what happens when the position, symbol or
// account changes, the time and sales chart that may open and link with it, the coloured entry
// controls, and the order the Tab key visits its fields in. It edits copies; the sheet takes
// them back after OK and writes them.

#include "manager/admin/AppSettings.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"

class CLevelOnePg : public CPropertyPage {
  DECLARE_DYNAMIC(CLevelOnePg)

 public:
  static constexpr UINT kTemplate = 124;
  static constexpr int kClearAction = 1456;
  static constexpr int kAfterAction = 1451;
  static constexpr int kAfterFocus = 1453;
  static constexpr int kPosChg = 1454;
  static constexpr int kSymAcctChg = 1455;
  static constexpr int kOpenChart = 1463;
  static constexpr int kAutoLink = 1464;
  static constexpr int kColorCtrls = 2313;
  static constexpr int kTabOrder = 1569;
  static constexpr int kDefaults = 1041;
  // The tab order the Defaults button gives, read without the loader's fill-ins.
  static constexpr const char* kDefaultTabOrder =
      "0_1,1_1,2_1,3_1,4_1,5_1,19_1,7_1,8_1,9_1,10_1,6_1,11_1,12_1,";

  CLevelOnePg() : CPropertyPage(kTemplate) {}

  LevelOneKeys levelOne;
  TabOrderTable tabOrder;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnOpenChart();
  void OnTabOrder();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
};
