#pragma once
// The order hot-key row the order windows' tests start from: a buy of 100 at `price` for the
// account DEMO1 at ARCA, for the day, on the window's current symbol, sent once. A test changes
// the fields its case is about.

#include <vector>

#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"

inline CHotKeyRow BuyHotKeyRow(const char* price) {
  CHotKeyRow row;
  row.CommandId = 11000;
  row.Category = CHotKeyRow::kCategoryOrder;
  row.Action = 1;
  row.Quantity = 100;
  row.Symbol = CHotKeyTable::MarkerCurrent();
  row.PriceBase = price;
  row.Account = "DEMO1";
  row.Destination = "ARCA";
  row.TimeInForce = "DAY";
  row.RepeatCount = 1;
  return row;
}

// `rows` written to the hot-key file and the hot keys switched on, a key press sending at once.
inline bool UseHotKeyRows(CGlobal& global, const std::vector<CHotKeyRow>& rows) {
  if (!CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows)) return false;
  global.Settings.HotKeys.Enable = true;
  global.HotKeys.Mode = 1;
  global.HotKeys.BuildAccelerators(true, false);
  return true;
}
