#pragma once
// CMessagesPage: the settings sheet's page of the order confirmations and message boxes:
// confirming before an order, a cancel or a status request goes out, the boxes after cancels,
// open sells and trade changes, and the price warnings (how far below the bid, above the ask or
// away from the last trade an equity's or an option's price may be before the trader is asked),
// with the multiplier and delta override confirmations. It edits a copy of the station's
// "VUR-Misc" settings; the sheet takes the copy back after OK and saves its keys.

#include <array>
#include <vector>

#include "guilib/OrderEdits.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"

class CMessagesPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 172;
  static constexpr int kDefaults = 1041;
  static constexpr int kPriceWarn = 1606;
  static constexpr int kBelowBid = 1423;
  static constexpr int kLastPriceConfirm = 1492;
  static constexpr int kOrderConfirm = 1600;
  static constexpr int kCxlBox = 1470;

  CMessagesPage() : CPropertyPage(kTemplate) {}

  // The "VUR-Misc" keys the page edits, in the order they are saved.
  static const std::vector<const char*>& Keys();

  MiscKeys misc;
  // Only the page's own keys go back: other pages edit the rest of the section.
  void TakeInto(MiscKeys& target) const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnSwitch();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void EnableGroups();

  // The amounts: the six price distances, then the multiplier and delta overrides.
  std::array<CDoubleEdit, 8> m_amounts;
};
