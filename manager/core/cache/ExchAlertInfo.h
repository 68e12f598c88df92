#pragma once
// The latest alert of one exchange about one symbol (an imbalance, an indication, a status
// change), as the market-status and imbalance windows show it. Quantities are signed: positive
// for the buy side, negative for the sell side, 0 when the side says none.

#include "platform/base/String.h"

class CAlert2Msg;
class CMdx2Item;

class CExchAlertInfo {
 public:
  virtual ~CExchAlertInfo() = default;

  void ApplyAlert(const CAlert2Msg& alert);
  void ApplyListItem(const CMdx2Item& item, const CString& exchange);

  int Value = 0;
  CString Symbol;
  CString Exchange;
  CString AlertText;
  int FirstSideQty = 0;
  int SecondSideQty = 0;
  int CurrentQty = 0;
  int AlertCode = 0;  // 16 bits
  double RefPrice1 = 0;
  double RefPrice2 = 0;
  double Price3 = 0;
  double Price4 = 0;
  int AlertTime = 0;
  // The quantity the exchange publishes with an imbalance (the paired shares).
  int Quantity = 0;
};
