#pragma once
// What the mini ticket decides without a window: the place its section keeps, the side words it
// takes with their order codes and colours, and the position a position message tells.

#include <optional>

#include "manager/admin/SettingsChange.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/L1Settings.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CPositionMsg;
class CSettingsSection;
struct VurGeneralKeys;

namespace mini {

// The smallest window the ticket's form fits in.
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 140;

// "WindowPos" ("left top right bottom"): the window's rectangle, raised to the smallest size;
// none unless all four numbers are there.
std::optional<CRect> ParseWindowPos(const CString& text);

// The order code of a side word the ticket offers (0 for any other text).
char SideCodeOf(const CString& text);
// The word the ticket shows for a side code.
CString SideWordOf(char code);
bool IsBuySide(char code);
bool IsSellSide(char code);

// The side field's colours: white on blue for buys, on red for sells, on purple for short
// sales; none (the system's) for a text that is no side.
struct SSideColours {
  bool coloured = false;
  COLORREF back = 0;
  COLORREF text = 0;
};
SSideColours SideColoursOf(char code);

// The signed position a position message tells.
int PositionOf(const CPositionMsg& msg);

// A field's two colours.
struct SColourPair {
  COLORREF back = 0;
  COLORREF text = 0;
  friend bool operator==(const SColourPair&, const SColourPair&) = default;
};

// The room of a "DefPrices" word.
constexpr int kPriceWordRoom = 15;

// What the ticket keeps in its section besides the frame's own keys: the colours, the shown
// options and its copy of the order-entry defaults.
struct STicketSettings {
  SColourPair symbol;
  SColourPair routing;
  SColourPair quotes;
  bool toolTips = false;
  bool commas = false;
  l1::SDefQuantities quantities;
  bool priceDef = false;
  // Flat, buy and sell words with the two offsets.
  l1::SDefPrices prices;
  // Before the symbol's opening trade; always the program's, never the section's.
  CString buyPricePre;
  CString sellPricePre;
  double buyIncPre = 0;
  double sellIncPre = 0;
};

// The program's order-entry defaults that `copied` names, into the ticket's copy.
void CopyGlobalDefaults(const VurGeneralKeys& general, COrderDefaults copied,
                        STicketSettings& settings);
// The defaults every ticket starts from.
COrderDefaults AllTicketDefaults();

// The three colour keys, with their defaults when absent (the quotes on the system's button
// face).
void ReadColours(const CSettingsSection& section, STicketSettings& settings);
void WriteColours(const CSettingsSection& section, const STicketSettings& settings);
// "DefQuantities", "PriceDef" and "DefPrices"; a value that does not scan keeps what is there.
void ReadOrderDefaults(const CSettingsSection& section, STicketSettings& settings);
void WriteOrderDefaults(const CSettingsSection& section, const STicketSettings& settings);

// The price text the ticket proposes for a side: the keyword with its offset (" + .05"), before
// the symbol's opening trade the "Pre" pair; empty for a code that is no side.
CString DefaultPriceText(char side, bool opened, const STicketSettings& settings);
// The quantity rule of the ticket's own order defaults; `half` halves a position.
l1::SQuantityRule QuantityRuleOf(const STicketSettings& settings,
                                 std::function<int(int position)> half);

}  // namespace mini
