#pragma once
// The keyboard's part of the order windows: CVurKeyboardPg holds the switches of the send and
// symbol keys and the steps by which the arrow keys raise or lower a quantity or a price, for
// equities and options; CVurQuickKeysPg the four price and four quantity steps of list order
// entry's quick keys. Both edit copies; the sheet takes them back after OK and writes them.

#include <array>

#include "guilib/OrderCombos.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"

// Fills a price step list with the steps traders use; its edit takes a step of its own.
void FillPriceStepList(CComboBox& list);

class CVurKeyboardPg : public CPropertyPage {
  DECLARE_DYNAMIC(CVurKeyboardPg)

 public:
  static constexpr UINT kTemplate = 372;
  static constexpr int kEnterSends = 1498;
  static constexpr int kEnterSendsSymbol = 1584;
  static constexpr int kNumPadQty = 1585;
  static constexpr int kQuickOeQty = 1595;
  static constexpr int kQtyInc = 1356;
  static constexpr int kOptQtyInc = 1357;
  static constexpr int kPriceInc = 1648;
  static constexpr int kOptPriceInc = 1351;
  static constexpr int kDefaults = 1041;

  CVurKeyboardPg() : CPropertyPage(kTemplate) {}

  // Only the page's own keys go back: other pages edit the rest of both sections.
  void TakeInto(MiscKeys& targetMisc, VurGeneralKeys& targetGeneral) const;

  MiscKeys misc;
  VurGeneralKeys general;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnSwitch();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();

  std::array<CDoubleCombo, 8> m_prices;
  std::array<COrvCombo, 2> m_quantities;
};

class CVurQuickKeysPg : public CPropertyPage {
  DECLARE_DYNAMIC(CVurQuickKeysPg)

 public:
  static constexpr UINT kTemplate = 344;
  static constexpr int kPriceSteps[4] = {1648, 1651, 1650, 1653};
  static constexpr int kQtySteps[4] = {1632, 1344, 1345, 1349};
  static constexpr int kDefaults = 1041;

  CVurQuickKeysPg() : CPropertyPage(kTemplate) {}

  // The steps as the page shows them, and back; a price step that is no number is 0.
  void Load(const QuickKeysKeys& keys);
  void TakeInto(QuickKeysKeys& keys) const;

  std::array<CString, 4> PriceSteps;
  std::array<int, 4> QtySteps{};

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();

  std::array<CDoubleCombo, 4> m_prices;
};
