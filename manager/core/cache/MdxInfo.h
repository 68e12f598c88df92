#pragma once
// The alerts of every exchange about one symbol folded into one record: the exchanges' pair of
// signed quantities, a second pair for the second market's alerts, the last status and the
// prices. Quote records feed its status value too.

#include "platform/base/String.h"

class CAlert2Msg;
class CMdx2Item;

class CMdxInfo {
 public:
  virtual ~CMdxInfo() = default;

  // The exchange pair.
  void ApplyAlert(const CAlert2Msg& alert);
  void ApplyListItem(const CMdx2Item& item, const CString& listName);
  // The second pair.
  void ApplyNasdaqAlert(const CAlert2Msg& alert);
  void ApplyNasdaqListItem(const CMdx2Item& item, const CString& listName);

  int ExchQty1 = 0;
  int ExchQty2 = 0;
  int SecondQty1 = 0;
  int SecondQty2 = 0;
  int Status = 0;  // three bits
  int AlertCode = 0;
  int FirstSide = 0;   // 0 to 3
  int SecondSide = 0;  // 0 to 3
  char Code1 = 0;
  char Code2 = 0;
  double RefPrice1 = 0;
  double RefPrice2 = 0;
  double Price3 = 0;
  double Price4 = 0;
  double FurtherValue = 0;
  CString AlertText;
  CString ListName;
};
