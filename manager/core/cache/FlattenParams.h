#pragma once
// CFlattenParams: what a window asks to close: the positions of one symbol and class, in one
// account or all, and how the closing orders are priced and routed.

#include "platform/base/String.h"

class CFlattenParams {
 public:
  char Instrument = 'E';
  char OptionSide = 0;  // 'P' or 'C': which option positions actions 58 and 59 close
  int Percent = 100;    // of each position
  bool OnClose = false;
  // Price the orders from the user's default order prices instead of at the market.
  bool DefaultPrice = false;
  CString Sym;
  CString Acct;  // empty: every account
  CString Dest;
  CString Tif;  // time-in-force text
};
