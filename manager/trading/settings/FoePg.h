#pragma once
// CFoePg: the settings sheet's page of the price ladder's defaults: what a left click and the
// last-size column do, the confirmation and cursor options, the default quantity, and what the
// ladder does after an order was prefilled, when the position changes and when the symbol or
// account changes. It edits a copy of the "VUR-Foe" settings; a page never opened gives back
// exactly what it was given.

#include "guilib/OrderCombos.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"

class CComboBox;

class CFoePg : public CPropertyPage {
  DECLARE_DYNAMIC(CFoePg)

 public:
  // The stations that show the ladder's own display get its fuller page.
  static constexpr UINT kTemplate = 169;
  static constexpr UINT kPlainTemplate = 1718;
  static constexpr int kLeftClick = 1573;
  static constexpr int kLastSize = 1578;
  static constexpr int kConfirm = 1574;
  static constexpr int kCursorClick = 1577;
  static constexpr int kDisplayOrders = 1575;
  static constexpr int kMineCxl = 1576;
  static constexpr int kPriceRecenter = 1026;
  static constexpr int kRightClickCursor = 1022;
  static constexpr int kDefQty = 2262;
  static constexpr int kAfterAction = 1451;
  static constexpr int kAfterFocus = 1453;
  static constexpr int kPosChg = 1454;
  static constexpr int kSymAcctChg = 1455;
  static constexpr int kDefaults = 1041;

  explicit CFoePg(bool ladderDisplay = true);

  // Before the sheet opens: the values and the default quantity they are compared with on OK.
  void Load(const FoeKeys& keys);
  bool DefQtyChanged() const { return ladder.DefQty != m_openedQty; }

  FoeKeys ladder;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  CComboBox* List(int id);

  int m_openedQty = 0;
  CQtyCombo m_qty;
};
