/*
 * Carries an options chain's look between its settings section, the model and the text boxes of
 * the settings sheet. One table pairs each key with a field of SChainLook, and reading and writing
 * both walk it, so a new field is kept only once it has a row there. The count helpers and the
 * column helper turn what the trader typed or ticked into kept values, where a negative count
 * means all and a width of 0 means hidden.
 */
#include "manager/market/chain/ChainSettings.h"

#include <cstdlib>

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/market/chain/ChainModel.h"

namespace {

using ChainKey = SettingsRow<SChainLook>;

// In the order the window reads and writes them.
constexpr ChainKey kChainLookKeys[] = {
    {"FirstColor", &SChainLook::first},
    {"SecondColor", &SChainLook::second},
    {"GridColor", &SChainLook::grid},
    {"TextColor", &SChainLook::text},
    {"DescBack", &SChainLook::descBack},
    {"DescText", &SChainLook::descText},
    {"PosColor", &SChainLook::pos},
    {"NegColor", &SChainLook::neg},
    {"InTheMoneyColor", &SChainLook::inTheMoney},
    {"GridLines", &SChainLook::gridLines},
    {"ShowInTheMoney", &SChainLook::showInTheMoney},
    {"HiliteLast", &SChainLook::hiliteLast},
    {"HiliteBidAsk", &SChainLook::hiliteBidAsk},
    {"Hilite", &SChainLook::hilite},
    {"HiliteDuration", &SChainLook::hiliteDuration},
    {"FiniteHilite", &SChainLook::finiteHilite},
    {"DoubleClkAct", &SChainLook::doubleClick},
    {"SpotDelta", &SChainLook::spotDelta},
    {"Expanded", &SChainLook::expanded},
    {"Strikes", &SChainLook::strikes},
    {"ShowZeroBids", &SChainLook::showZeroBids},
    {"SortTabs", &SChainLook::sortTabs},
    {"SymRoot", &SChainLook::symRoot},
    {"MiniOptions", &SChainLook::miniOptions},
    {"JumboOptions", &SChainLook::jumboOptions},
};

}  // namespace

COLORREF ChainAccentColour(COLORREF text) {
  return text == RGB(0, 0, 0) ? RGB(0, 0, 255) : RGB(88, 184, 254);
}

void ReadChainLook(const CSettingsSection& section, SChainLook& look) {
  ReadSettings(section, kChainLookKeys, look);
}

void WriteChainLook(const CSettingsSection& section, const SChainLook& look) {
  WriteSettings(section, kChainLookKeys, look);
  // An older layout's single column list; never read.
  section.Remove("ChainCols");
  section.Remove("ChainWidths");
}

// Lines, grid and description colours, grid lines, the double-click action and tab sorting are not
// copied, so a caller needs the look itself for them. The accent is worked out from the text
// colour and has no key of its own.
void ApplyChainLook(const SChainLook& look, SChainSettings& settings, SChainPalette& palette) {
  settings.strikes = look.strikes;
  settings.expanded = look.expanded;
  settings.spotDelta = look.spotDelta;
  settings.showZeroBids = look.showZeroBids;
  settings.miniOptions = look.miniOptions;
  settings.jumboOptions = look.jumboOptions;
  settings.finiteHilite = look.finiteHilite;
  settings.hiliteDuration = look.hiliteDuration;
  settings.symRoot = look.symRoot;
  settings.showInTheMoney = look.showInTheMoney;
  settings.hiliteLast = look.hiliteLast;
  settings.hiliteBidAsk = look.hiliteBidAsk;
  settings.hiliteStyle = look.hilite;
  palette.text = look.text;
  palette.pos = look.pos;
  palette.neg = look.neg;
  palette.accent = ChainAccentColour(look.text);
  palette.inTheMoney = look.inTheMoney;
}

CString ChainCountText(int count, const CString& all) {
  if (count < 0) return all;
  CString text;
  text.Format("%d", count);
  return text;
}

// The word is compared before any parsing, since strtol would turn it into 0. Text after the
// digits is ignored: " 12 x" gives 12.
int ChainCountOf(const CString& text, const CString& all) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed == all) return -1;
  return static_cast<int>(std::strtol(trimmed.GetString(), nullptr, 10));
}

// Stops at the shorter of the two sequences, leaving further columns alone. Widths 80, 0, 60 with
// choices 1, 1, 0 become 80, 50, 0. A hidden column's former width is lost, so showing it again
// later gives 50.
void ApplyColumnChoices(std::vector<COrvColumn>& columns, std::span<const int> shown) {
  constexpr int kNewColumnWidth = 50;
  for (std::size_t i = 0; i < columns.size() && i < shown.size(); ++i) {
    COrvColumn& column = columns[i];
    if (shown[i] <= 0) {
      column.Width = 0;
    } else if (column.Width <= 0) {
      column.Width = kNewColumnWidth;
    }
  }
}
