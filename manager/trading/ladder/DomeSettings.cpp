/*
 * Moves a ladder's settings between SDomeSettings and a section of the layout file. Three tables
 * tie key names to fields or to a pair of parse and format functions, and loading and saving both
 * go through them, so a row added to a table takes part in both directions. Hot-key buttons, the
 * font and the column layouts are handled outside the tables and need a step in each function.
 * Theme table 0 has no key of its own: it is a copy of the trader's seven colour fields, so
 * TakeOwnTheme has to run again after those fields change.
 */
#include "manager/trading/ladder/DomeSettings.h"

#include <cerrno>
#include <cstdlib>

#include "guilib/settings/ColumnLayout.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"

namespace {

using DomeKey = SettingsRow<SDomeSettings>;

// The key table takes plain function pointers with no room for an index, so the theme number is a
// template argument and each theme key gets its own function. Table 0 has no such key because
// TakeOwnTheme fills it.
template <std::size_t N>
void ParseDomeTheme(const CString& text, SDomeSettings& settings) {
  dome::ParseThemeTable(text, settings.themes[N]);
}
template <std::size_t N>
CString FormatDomeTheme(const SDomeSettings& settings) {
  return dome::FormatThemeTable(settings.themes[N]);
}

// Flags are read in order until the text ends or a field has no number; the rest keep their
// values. "1,0,1" sets the first three and leaves the last two alone. Any number but 0 counts as
// on.
void ParseDomeHilite(const CString& text, SDomeSettings& settings) {
  const char* at = text.GetString();
  for (bool& flag : settings.hilite) {
    if (!*at) break;
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at) break;
    flag = value != 0;
    at = *end == ',' ? end + 1 : end;
  }
}
// Writes five flags whatever their state, so reading the text back replaces each of them.
CString FormatDomeHilite(const SDomeSettings& settings) {
  const auto& h = settings.hilite;
  CString text;
  text.Format("%d,%d,%d,%d,%d", h[0] ? 1 : 0, h[1] ? 1 : 0, h[2] ? 1 : 0, h[3] ? 1 : 0,
              h[4] ? 1 : 0);
  return text;
}

void ParseDomeQty(const CString& text, SDomeSettings& settings) {
  if (!text.IsEmpty()) dome::ParseQtyChoices(text, settings.qty);
}
CString FormatDomeQty(const SDomeSettings& settings) { return FormatQtyChoices(settings.qty); }

// The grid colours, the theme and the trader's own colours, in the order both ways take them.
constexpr DomeKey kDomeColourKeys[] = {
    {"GridBack1", &SDomeSettings::gridBack},
    {"GridText", &SDomeSettings::gridText},
    {"GridLines", &SDomeSettings::gridLines},
    {"GridLastBack", &SDomeSettings::lastBack},
    {"GridLastText", &SDomeSettings::lastText},
    {"GridBidBack", &SDomeSettings::bidBack},
    {"GridBidText", &SDomeSettings::bidText},
    {"GridAskBack", &SDomeSettings::askBack},
    {"GridAskText", &SDomeSettings::askText},
    {"Theme", &SDomeSettings::theme},
    {"FirstColor", &SDomeSettings::firstColor},
    {"SecondColor", &SDomeSettings::secondColor},
    {"ThirdColor", &SDomeSettings::thirdColor},
    {"FourthColor", &SDomeSettings::fourthColor},
    {"FifthColor", &SDomeSettings::fifthColor},
    {"SixthColor", &SDomeSettings::sixthColor},
    {"TextColor", &SDomeSettings::textColor},
    {"ClassicColors", &ParseDomeTheme<1>, &FormatDomeTheme<1>},
    {"SoftColors", &ParseDomeTheme<2>, &FormatDomeTheme<2>},
    {"DarkColors", &ParseDomeTheme<3>, &FormatDomeTheme<3>},
    {"OceanColors", &ParseDomeTheme<4>, &FormatDomeTheme<4>},
    {"StormColors", &ParseDomeTheme<5>, &FormatDomeTheme<5>},
    {"FogColors", &ParseDomeTheme<6>, &FormatDomeTheme<6>},
    {"CopperColors", &ParseDomeTheme<7>, &FormatDomeTheme<7>},
    {"GoldColors", &ParseDomeTheme<8>, &FormatDomeTheme<8>},
    {"LavaColors", &ParseDomeTheme<9>, &FormatDomeTheme<9>},
    {"BboHilite", &ParseDomeHilite, &FormatDomeHilite, "0,0,0,0,0"},
};

// The bars, lists and sounds, and the quantity choices.
constexpr DomeKey kDomeViewKeys[] = {
    {"OeBar", &SDomeSettings::oeBar},
    {"PosBar", &SDomeSettings::posBar},
    {"TradeSound", &SDomeSettings::tradeSound},
    {"BrokerCode", &SDomeSettings::brokerCode},
    {"BrokerName", &SDomeSettings::brokerName},
    {"ShowHeader", &SDomeSettings::showHeader},
    {"AutosizeCols", &SDomeSettings::autosizeCols},
    {"ShowScroll", &SDomeSettings::showScroll},
    {"ShowGrid", &SDomeSettings::showGrid},
    DomeKey("TradeWavFile", &SDomeSettings::tradeWavFile).Room(255),
    {"QtyButtons", &ParseDomeQty, &FormatDomeQty},
};

// Kept by the frame for an open window.
constexpr DomeKey kDomeWindowKeys[] = {
    DomeKey("TreePath", &SDomeSettings::treePath).Room(255),
    DomeKey("DefQty", &SDomeSettings::defQty).InstanceOnly(),
    DomeKey("Symbol", &SDomeSettings::symbol).Room(255).KeepWhenEmpty(),
};

}  // namespace

// Copies the colours rather than linking to them: a later change to firstColor does not show in
// table 0 until this runs again. The order matters, six level colours and then the text colour.
void SDomeSettings::TakeOwnTheme() {
  themes[0] = {firstColor, secondColor, thirdColor, fourthColor, fifthColor, sixthColor, textColor};
}

SDomeSettings DomeSettingsDefaults(bool ladderMode) {
  SDomeSettings settings;
  if (!ladderMode) settings.gridLines = RGB(64, 64, 64);
  static constexpr int kLadderWidths[7] = {50, 40, 60, 40, 50, 40, 40};
  for (int i = 0; i < 7; ++i) settings.ladderColumns[static_cast<std::size_t>(i)].Set(i, kLadderWidths[i]);
  for (int i = 0; i < 5; ++i) {
    settings.bidColumns[static_cast<std::size_t>(i)].Set(i, 0);
    settings.askColumns[static_cast<std::size_t>(i)].Set(i, 0);
  }
  // The themes member starts from the stock tables, so table 0 is overwritten here to agree with
  // the default colour fields even if no section is loaded afterwards.
  settings.TakeOwnTheme();
  return settings;
}

void LoadDomeSettings(const CSettingsSection& section, SDomeSettings& settings) {
  ReadSettings(section, SettingsTable<SDomeSettings>(kDomeColourKeys), settings);
  // Has to follow the colour table, which reads the seven fields copied here; run earlier, table 0
  // would keep the colours from before the load.
  settings.TakeOwnTheme();
  ReadSettings(section, SettingsTable<SDomeSettings>(kDomeViewKeys), settings);
  // ParseHotKeyButtons clears the buttons before it reads, so the key's presence is tested first;
  // otherwise a section without the key would not keep the buttons already in the settings.
  if (section.Has("HkButtons")) ParseHotKeyButtons(section.Text("HkButtons"), settings.hotKeyButtons);
  // Points become a height on the screen's resolution.
  LOGFONT font{};
  // hasFont is only ever raised here: when the section yields no font, a font already in the
  // settings stays in use.
  if (section.Font(font, nullptr)) {
    settings.font = font;
    settings.hasFont = true;
  }
  ReadColumnLayout(section, "Cols", "Widths", settings.ladderColumns);
  ReadColumnLayout(section, "BidCols", "BidWidths", settings.bidColumns);
  ReadColumnLayout(section, "AskCols", "AskWidths", settings.askColumns);
  ReadSettings(section, SettingsTable<SDomeSettings>(kDomeWindowKeys), settings);
}

void SaveDomeSettings(const CSettingsSection& section, const CSettingsSection& buttonSection,
                      const SDomeSettings& settings, const std::function<void()>& frameKeys) {
  WriteSettings(section, SettingsTable<SDomeSettings>(kDomeViewKeys), settings);
  WriteSettings(section, SettingsTable<SDomeSettings>(kDomeWindowKeys), settings);
  // The callback may be empty, and calling an empty std::function throws. Its place between the
  // window keys and the colours fixes where the frame's keys are written.
  if (frameKeys) frameKeys();
  WriteSettings(section, SettingsTable<SDomeSettings>(kDomeColourKeys), settings);
  buttonSection.SetText("HkButtons", FormatHotKeyButtons(settings.hotKeyButtons));
  // Without a chosen font nothing is written, so the unset LOGFONT does not reach the section.
  if (settings.hasFont) section.SetFont(settings.font, nullptr);
  WriteColumnLayout(section, "Cols", "Widths", settings.ladderColumns);
  WriteColumnLayout(section, "BidCols", "BidWidths", settings.bidColumns);
  WriteColumnLayout(section, "AskCols", "AskWidths", settings.askColumns);
}

// Stops at the first malformed record, keeping the buttons before it and leaving that one and the
// rest cleared. In "~7,255,0,~9,0,0" the second record lacks its closing comma, so just the first
// button is set.
void ParseHotKeyButtons(const CString& text, std::array<SDomeHotKeyButton, 12>& buttons) {
  buttons.fill({});
  const char* at = text.GetString();
  for (SDomeHotKeyButton& button : buttons) {
    while (*at == ' ') ++at;
    if (*at != '~') return;
    ++at;
    long fields[3] = {};
    for (long& field : fields) {
      char* end = nullptr;
      // strtol sets errno on overflow but does not reset it on success, so a stale ERANGE would
      // reject a good number.
      errno = 0;
      field = std::strtol(at, &end, 10);
      if (end == at || errno == ERANGE || *end != ',') return;
      at = end + 1;
    }
    // A command id is a 16-bit number and a colour three bytes; anything else is not a button.
    if (fields[0] < -32768 || fields[0] > 32767 || fields[1] < 0 || fields[1] > 0xFFFFFF ||
        fields[2] < 0 || fields[2] > 0xFFFFFF) {
      return;
    }
    // The button is written after its three numbers have passed, so a bad record cannot leave it
    // half filled.
    button.command = static_cast<int>(fields[0]);
    button.back = static_cast<COLORREF>(fields[1]);
    button.text = static_cast<COLORREF>(fields[2]);
  }
}

CString FormatHotKeyButtons(const std::array<SDomeHotKeyButton, 12>& buttons) {
  CString text;
  for (const SDomeHotKeyButton& button : buttons) {
    CString one;
    // Cleared buttons are written too, as "~0,0,0,", because a record's position tells which
    // button it belongs to. The command goes out as a signed 16-bit number, so 40000 is written as
    // -25536, inside the range the parser accepts.
    one.Format("~%hd,%ld,%ld,", static_cast<short>(button.command),
               static_cast<long>(button.back), static_cast<long>(button.text));
    text += one;
  }
  return text;
}

CString FormatQtyChoices(const dome::SQtyChoices& choices) {
  const auto& q = choices.quantities;
  CString text;
  // The picked choice stands sixth, ahead of the last quantity, as ParseQtyChoices expects. The
  // default choices give "100,50,20,10,5,5,1", where the second 5 is the picked index.
  text.Format("%d,%d,%d,%d,%d,%d,%d", q[0], q[1], q[2], q[3], q[4], choices.picked, q[5]);
  return text;
}
