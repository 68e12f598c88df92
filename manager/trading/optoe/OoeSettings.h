#pragma once
// SOoeSettings: what an options ticket keeps in its section "OptionsOe-%d": which bars and
// exchanges it shows, its colours, the price decimals, the hot-key buttons and the greeks it
// lists. A section with "-0" in its name holds the defaults of new windows and lives in
// ".\$OrvDef.ini" (SL2Settings::FileOf); it never keeps the per-window keys of the frame.
//
// Several keys are comma lists whose places differ from the order the window keeps them in
// (the bars, the exchanges, the level 1 highlights): each is mapped through one table.

#include <array>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace optoe {

// The bars in their "OptionalBars" places.
enum Bar {
  kSeriesBar,
  kUnderlyingPanelBar,
  kOrderBar,
  kPriceBar,
  kGridsBar,
  kHkButtonBar,
  kGreekBar,
  kOptionPanelBar,
  kDeskOrderBar,
  kBarCount
};

// The option exchanges in the window's letter order; the file lists them in another.
constexpr int kExchangeCount = 14;
inline constexpr char kExchangeLetters[kExchangeCount + 1] = "ABCWINXQTMZHJE";
inline constexpr char kExchangeFileLetters[kExchangeCount + 1] = "ABCINXQZWTMHJE";

// Column kinds of the ladders ("BidCols", "AskCols"); the button column is always the grid's
// first, of width 0, whatever the list says.
enum LadderColumn {
  kColMaker,
  kColPrice,
  kColQty,
  kColTime,
  kColButton,
  kColVolume,
  kColBrokerName,
  kLadderKinds
};
// Column kinds of the exchange grid ("ExchCols").
enum ExchColumn {
  kExchMaker,
  kExchBidPrice,
  kExchAskPrice,
  kExchBidQty,
  kExchAskQty,
  kExchBrokerName,
  kExchKinds
};
constexpr int kLadderSlots = 7;
constexpr int kExchSlots = 6;
using LadderColumns = std::array<COrvColumn, kLadderSlots>;
using ExchColumns = std::array<COrvColumn, kExchSlots>;

struct SOoeSettings {
  static constexpr int kColourSets = 9;
  using ColourSet = std::array<COLORREF, 7>;

  std::array<bool, kBarCount> bars{true, true, true, false, true, false, false, true, false};
  // By kExchangeLetters.
  std::array<bool, kExchangeCount> exchanges = AllOn<kExchangeCount>();
  // By member; the file lists them in another order.
  std::array<bool, 7> levelOneHilite{true, true, false, false, true, true, false};
  std::vector<CString> specEcns;
  int theme = 4;
  // Six level colours and the text colour of the custom theme.
  std::array<COLORREF, 7> customColours{RGB(24, 24, 24),   RGB(24, 24, 24), RGB(24, 24, 24),
                                        RGB(24, 24, 24),   RGB(24, 24, 24), RGB(24, 24, 24),
                                        RGB(230, 230, 230)};
  COLORREF specEcnBk = RGB(0, 0, 255);
  COLORREF specEcnText = RGB(230, 230, 230);
  std::array<ColourSet, kColourSets> colourSets;
  bool showSeconds = false;
  bool hiliteSpecEcn = false;
  bool toolTips = false;
  bool showHeader = false;
  bool autosizeCols = true;
  bool showScroll = false;
  int under = 1;
  // As the trader entered it; the decimals are worked out from it (ClampDecimals).
  CString decimalText;
  CHkButtonBar hkButtons{};
  int hkButtonRows = 1;
  std::vector<int> greeks{1, 2, 3, 4, 5};
  // Kind and width per slot in grid order; a width of 0 keeps the column hidden.
  LadderColumns bidCols = DefaultLadder();
  LadderColumns askCols = DefaultLadder();
  ExchColumns exchCols = DefaultExch();

  SOoeSettings();

  // `hideHkButtons` keeps the hot-key bar off whatever the file says.
  void Read(const CString& file, const CString& section, bool hideHkButtons);
  void Write(const CString& file, const CString& section) const;

  bool ExchangeOn(char letter) const;

 private:
  static LadderColumns DefaultLadder();
  static ExchColumns DefaultExch();
  template <int N>
  static constexpr std::array<bool, N> AllOn() {
    std::array<bool, N> on{};
    on.fill(true);
    return on;
  }
};

// A comma list of flags into `flags` through `placeOf` (file place → member index): an empty
// text changes nothing; numbers missing at the end are off.
void ReadFlagList(const CString& text, bool* flags, const int* placeOf, int count);
CString FlagListText(const bool* flags, const int* placeOf, int count);

}  // namespace optoe
