#pragma once
// CBasketPg: the settings sheet's page of the basket order defaults: side, account, destination,
// price with its price type and stop price, time in force, multiplier, delta, rounding, quantity
// and whether baskets are quoted. The first entry of a list ("<None>") leaves the value empty; an
// empty multiplier, delta, rounding, quantity, type or stop price takes its default on leaving.
// It edits copies; the sheet takes them back after OK. The sheet adds it on an unrestricted
// station only.

#include <array>
#include <vector>

#include "guilib/OrderCombos.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/admin/DestInfoList.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"

class CComboBox;

class CBasketPg : public CPropertyPage {
  DECLARE_DYNAMIC(CBasketPg)

 public:
  static constexpr UINT kTemplate = 1719;
  static constexpr int kSide = 1253;
  static constexpr int kAcct = 1260;
  static constexpr int kDest = 1262;
  static constexpr int kTif = 1317;
  static constexpr int kMult = 2125;
  static constexpr int kDelta = 2135;
  static constexpr int kRound = 1259;
  static constexpr int kQty = 1747;
  static constexpr int kPriceType = 1139;
  static constexpr int kQuoteBaskets = 2165;
  static constexpr int kPrice = 1278;
  static constexpr int kStopPrice = 1243;

  // `stationType` 'L' offers DAY only and no plain stops; `extraPrices` adds the match and
  // closing prices; `syntheticStops` the synthetic stops.
  CBasketPg(char stationType = 'E', bool extraPrices = false, bool syntheticStops = false);

  // Whether a price text holds a number or a reference price: a digit, the decimal separator or
  // a bracket. Market and peg choices hold none.
  static bool HasPriceCharacter(const CString& text);
  // The destinations a basket may go to: every instrument's, each name once (letter case
  // ignored), neither a "*" record nor one of type 'A'.
  static std::vector<CString> BasketDests(const CDestInfoList& list);

  BasketKeys basket;
  std::vector<CString> accounts;
  std::vector<CString> dests;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnPriceChosen();
  void OnChange();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* List(int id);
  CString TextOf(int id);
  void EnableControls();

  char m_stationType;
  bool m_extraPrices;
  bool m_syntheticStops;
  CUpperCombo m_acct;
  std::array<CPriceSpinCombo, 2> m_prices;
};
