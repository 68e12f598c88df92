#pragma once
// The words the order-entry combos and the grids show for the one-letter codes of orders,
// trades and accounts, and the way back. Words with a number come from the language pack when
// it has them (GuiText.h). Text-to-code look-ups compare the whole text exactly, except origins,
// which ignore case; code-to-text look-ups use the code's low eight bits.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "utility/MsgEnums.h"

// Order sides B S T M P E C ("BUY" ...); "???" and '?' for anything else.
CString OrvGuiOrderSideCodeToString(char side);
char OrvGuiOrderSideStringToCode(const CString& text);
// The same codes as shown on executions ("BOT" ...).
CString OrvGuiTradeSideCodeToString(char side);
char OrvGuiTradeSideStringToCode(const CString& text);
// Account type A "Agency", P "Principal"; empty text and 0 for anything else.
CString OrvGuiAcctTypeCodeToString(char type);
char OrvGuiAcctTypeStringToCode(const CString& text);
CString OrvGuiAcctClassCodeToString(char accountClass);
char OrvGuiAcctClassStringToCode(const CString& text);
CString OrvGuiOriginCodeToString(char origin);
char OrvGuiOriginStringToCode(const CString& text);
// Peg R "Primary", P "Market", M "Mid Market", T "Best"; "???" and 0 for anything else.
CString PegTypeToString(char peg);
char PegTypeToChar(const CString& text);

// "MKT", "CLO", "STP" ... of the market, close, stop and peg types; empty for limit types.
CString PriceTypeToString(int priceType);
bool IsMarketOrder(int priceType);
// 180 for '3', 300 for '5', 0 otherwise.
int TifCodeToSeconds(char tif);
bool IsBuyOrder(char side);
bool IsSellOrder(char side);
bool IsShortOrder(char side);
bool IsTrader(char stationType);
// Whether a station of `stationType` may do what `required` names: 'M' needs '*' or 'M', 'S'
// any station, 'T' only '*'.
bool IsValidStationType(char stationType, char required);

// The words with their pack numbers, for the combos that list them.
struct GuiCodeWord {
  char code;
  UINT id;
  const char* english;
};
extern const GuiCodeWord kOrderSideWords[7];  // B S T M P E C, the combo's order
extern const GuiCodeWord kTradeSideWords[7];
