#pragma once
// Desk orders in the level 2 window: a parent order dropped on the window from outside (a text
// "_ORV~...~" naming its record, account, time in force and price) whose child orders the
// window then sends, each carrying the parent's record id.

#include <optional>

#include "platform/base/String.h"

// What the window knows of a dropped desk order besides its cache record.
struct SDeskInfo {
  bool flag = false;  // child orders carry the desk-order mark
  CString account;
  CString tif;
  CString price;
};

struct SDeskDrop {
  int recordId = 0;
  SDeskInfo info;
};

// The fields of a desk-order drop text: "_ORV~" (exactly), then texts and numbers each ended by
// "~" (two texts, the price, a number, the account, the record id, the flag, the time in force).
// A text holds at most 51 characters (more are cut); an empty one ends the reading, the fields
// after it stay empty or 0. Nothing when the text is no desk-order text.
std::optional<SDeskDrop> ParseDeskOrderText(const CString& text);
