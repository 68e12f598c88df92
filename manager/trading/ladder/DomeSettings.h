#pragma once
// What a ladder keeps in its section of the layout file: its colours and colour themes, which
// bars and columns show, its quantity choices, its hot-key buttons, its columns and, for an open
// window only, its default quantity and the frame's link and focus keys. Read in one order and
// written in another, as the windows always have; a new ladder starts from the defaults section
// ("Dome-0"), which never holds the keys of one window.

#include <array>
#include <functional>

#include "guilib/settings/OrvColumn.h"
#include "manager/trading/ladder/DomeDepth.h"
#include "manager/trading/ladder/DomeRules.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiTable.h"

class CSettingsSection;

// A hot-key button: the hot key's command and the button's colours.
struct SDomeHotKeyButton {
  int command = 0;
  COLORREF back = 0;
  COLORREF text = 0;
  bool operator==(const SDomeHotKeyButton&) const = default;
};

struct SDomeSettings {
  COLORREF gridBack = RGB(240, 240, 240);
  COLORREF gridText = RGB(0, 0, 0);
  // 64 64 64 when the book shows as depth lists (see DomeSettingsDefaults).
  COLORREF gridLines = RGB(144, 144, 144);
  COLORREF lastBack = RGB(96, 96, 96);
  COLORREF lastText = RGB(255, 255, 255);
  COLORREF bidBack = RGB(0, 0, 255);
  COLORREF bidText = RGB(255, 255, 255);
  COLORREF askBack = RGB(255, 0, 0);
  COLORREF askText = RGB(255, 255, 255);
  int theme = 4;
  // The trader's own theme: six level colours and the text colour.
  COLORREF firstColor = RGB(24, 24, 24);
  COLORREF secondColor = RGB(24, 24, 24);
  COLORREF thirdColor = RGB(24, 24, 24);
  COLORREF fourthColor = RGB(24, 24, 24);
  COLORREF fifthColor = RGB(24, 24, 24);
  COLORREF sixthColor = RGB(24, 24, 24);
  COLORREF textColor = RGB(230, 230, 230);
  // The stored themes; table 0 follows the trader's own colours above.
  std::array<dome::ThemeTable, 10> themes = dome::DefaultThemeTables();
  std::array<bool, 5> hilite{};
  bool oeBar = true;
  bool posBar = true;
  bool tradeSound = false;
  bool brokerCode = false;
  bool brokerName = false;
  bool showHeader = false;
  bool autosizeCols = true;
  bool showScroll = false;
  bool showGrid = false;
  CString tradeWavFile;
  dome::SQtyChoices qty;
  std::array<SDomeHotKeyButton, 12> hotKeyButtons{};
  // The grids' font when the trader chose one ("Font"); without it the interface font, bold.
  bool hasFont = false;
  LOGFONT font{};
  std::array<COrvColumn, 7> ladderColumns{};
  std::array<COrvColumn, 5> bidColumns{};
  std::array<COrvColumn, 5> askColumns{};
  // Window keys: an open window's own, never the defaults section's.
  int defQty = 0;
  CString treePath;
  CString symbol;

  // The trader's own colours as theme table 0.
  void TakeOwnTheme();
};

// The settings a ladder starts from before its section is read: in depth-list mode the grid
// lines are darker; the ladder columns are 0-6 at 50 40 60 40 50 40 40, the lists' 0-4 at 0.
SDomeSettings DomeSettingsDefaults(bool ladderMode);

// Every key the section holds, read over `settings` (missing keys keep their values). The
// defaults section gives none of a window's own keys.
void LoadDomeSettings(const CSettingsSection& section, SDomeSettings& settings);
// Every key written in the ladder's order, the window keys only outside the defaults section;
// "HkButtons" goes to `buttonSection`, the window's own. The frame writes its own keys
// ("ControlBars", "WindowPos", the link and focus keys) where `frameKeys` is called, after
// "Symbol".
void SaveDomeSettings(const CSettingsSection& section, const CSettingsSection& buttonSection,
                      const SDomeSettings& settings, const std::function<void()>& frameKeys);

// The hot-key buttons as saved: twelve records "~command,back,text,"; a text with fewer records
// leaves the others cleared, and nothing past the twelfth is read.
void ParseHotKeyButtons(const CString& text, std::array<SDomeHotKeyButton, 12>& buttons);
CString FormatHotKeyButtons(const std::array<SDomeHotKeyButton, 12>& buttons);
CString FormatQtyChoices(const dome::SQtyChoices& choices);
