#pragma once
// How the cache reads an alert and an alert-list item: which of their members carry the side
// quantities, the alert code, text and status, and the side and kind rules both records apply.
// An alert and a list item carry the same members; only where their flag bytes sit differs.

#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/Mdx2Item.h"

struct AlertFields {
  CString Symbol;
  CString Text;
  int AlertCode = 0;
  char Code1 = 0;
  char Code2 = 0;
  int BuyQty = 0;
  int SellQty = 0;
  int FirstSide = 0;   // 1 buy, 2 sell, 3 none
  int SecondSide = 0;  // the same
  int Kind = 0;
  bool HasRefPrices = false;  // bit 0x20 of the first flag byte
  int PriceFlags = 0;
  int SecondFlags = 0;
  double Price1 = 0;
  double Price2 = 0;
  double Price3 = 0;
  double Price4 = 0;
  double Price5 = 0;
  int Status = 0;
  int Time = 0;
};

AlertFields ReadAlertFields(const CAlert2Msg& alert);
AlertFields ReadAlertFields(const CMdx2Item& item);

// The signed quantity of a side indicator: + buy, - sell, 0 for none.
int SideQuantity(int side, const AlertFields& alert);
// The side indicator is one that sets the quantity (1 to 3).
inline bool IsSideSet(int side) { return side >= 1 && side <= 3; }
