#pragma once
// What an options chain window keeps in its layout section besides its columns, tabs and
// spreads: its colours, its tick highlights, how many expiries and strikes it opens, which
// options it asks for and what a double click does. The keys are read and written in one order,
// the window's own section over the template of new windows ("OptionsChain-0").

#include <span>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CSettingsSection;
struct SChainPalette;
struct SChainSettings;

struct SChainLook {
  COLORREF first = RGB(0, 0, 0);  // every second shown line
  COLORREF second = RGB(24, 24, 24);
  COLORREF grid = RGB(45, 45, 45);
  COLORREF text = RGB(230, 230, 230);
  COLORREF descBack = RGB(68, 68, 68);
  COLORREF descText = RGB(230, 230, 230);
  COLORREF pos = RGB(64, 255, 64);
  COLORREF neg = RGB(255, 72, 72);
  COLORREF inTheMoney = RGB(0, 64, 0);
  bool gridLines = true;
  bool showInTheMoney = false;
  bool hiliteLast = false;
  bool hiliteBidAsk = true;
  // 1 coloured background in a coloured frame, 2 coloured background, 3 coloured text.
  int hilite = 3;
  // Seconds a highlight lasts while finite.
  int hiliteDuration = 0;
  bool finiteHilite = false;
  // 0 nothing, 1 the link group, 2 the order window, 3 the options order entry.
  int doubleClick = 3;
  double spotDelta = 0.03;
  int expanded = 1;  // negative: every expiry
  int strikes = 5;   // negative: every strike
  bool showZeroBids = true;
  bool sortTabs = false;
  bool symRoot = false;
  bool miniOptions = true;
  bool jumboOptions = true;
};

// The colour positive positions stand out in: blue on black text, a light blue otherwise.
COLORREF ChainAccentColour(COLORREF text);

// The section's keys over what `look` holds (a missing key leaves its value).
void ReadChainLook(const CSettingsSection& section, SChainLook& look);
// Every key, then the keys of an older layout removed.
void WriteChainLook(const CSettingsSection& section, const SChainLook& look);
// The model's share of the look.
void ApplyChainLook(const SChainLook& look, SChainSettings& settings, SChainPalette& palette);

// The texts of the "Expanded" and "Strikes" boxes: a count, or the word for all of them.
CString ChainCountText(int count, const CString& all);
// -1 for the word for all, else the text's leading integer (0 without one).
int ChainCountOf(const CString& text, const CString& all);

// Columns ticked or not in a settings list, in their order: a column newly shown takes its
// width, or 50 when it had none; one not shown gets 0.
void ApplyColumnChoices(std::vector<COrvColumn>& columns, std::span<const int> shown);
