/*
 * Loads and saves an options ticket's settings as keys of one settings section. Read and Write
 * share the same key tables and place tables, so a value returns to the member it came from. Flag
 * lists go through ReadFlagList and FlagListText, which use a place table in opposite directions.
 * Several keys with empty text leave the member as it was, so Read can run on top of defaults or
 * earlier values.
 */
#include "manager/trading/optoe/OoeSettings.h"

#include <cstring>

#include "guilib/TextLists.h"
#include "guilib/settings/ColumnLayout.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "platform/base/Numbers.h"

namespace optoe {

namespace {

// The bars keep their file places.
constexpr int kOoeBarPlaces[kBarCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// File place → the letter order of the window.
constexpr int kOoeExchangePlaces[kExchangeCount] = {0, 1, 2, 4, 5, 6, 7, 10, 3, 8, 9, 11, 12, 13};
// File place → highlight member.
constexpr int kOoeHilitePlaces[7] = {0, 4, 1, 3, 2, 5, 6};

// Checks at compile time that the place table agrees with both letter orders: file place 7 is 'Z',
// the table gives 10, and kExchangeLetters[10] is 'Z' too. Changing one of the three alone stops
// the build.
static_assert([] {
  for (int place = 0; place < kExchangeCount; ++place) {
    if (kExchangeLetters[kOoeExchangePlaces[place]] != kExchangeFileLetters[place]) return false;
  }
  return true;
}());

constexpr const char* kOoeCustomColourKeys[7] = {"FirstColor",  "SecondColor", "ThirdColor",
                                                 "FourthColor", "FifthColor",  "SixthColor",
                                                 "TextColor"};

// Ties a key to its bool member. Read and Write both walk the table below, so one new row is
// enough to load and save another switch.
struct SOoeSwitchKey {
  const char* key;
  bool SOoeSettings::*member;
};
constexpr SOoeSwitchKey kOoeSwitchKeys[] = {
    {"ShowSeconds", &SOoeSettings::showSeconds},   {"HiliteSpecEcn", &SOoeSettings::hiliteSpecEcn},
    {"ToolTips", &SOoeSettings::toolTips},         {"ShowHeader", &SOoeSettings::showHeader},
    {"AutosizeCols", &SOoeSettings::autosizeCols}, {"ShowScroll", &SOoeSettings::showScroll},
};

// The decimal numbers of a list, split at commas or blanks; a piece that is no number is 0.
std::vector<long long> OoeNumbers(const CString& text, char separator) {
  std::vector<long long> numbers;
  const std::string& s = text.Str();
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(separator, start);
    if (end == std::string::npos) end = s.size();
    const std::string piece = s.substr(start, end - start);
    // Between commas an empty piece keeps its place as 0, so "1,,1" gives 1, 0, 1 and later flags
    // do not shift. Between blanks it is dropped, so a double blank adds no number.
    if (separator != ' ' || !piece.empty()) numbers.push_back(OrvAtoll(piece));
    start = end + 1;
  }
  return numbers;
}

}  // namespace

void ReadFlagList(const CString& text, bool* flags, const int* placeOf, int count) {
  if (text.IsEmpty()) return;
  const std::vector<long long> numbers = OoeNumbers(text, ',');
  for (int place = 0; place < count; ++place) {
    const auto at = static_cast<std::size_t>(place);
    // `placeOf` must hold `count` indexes that are valid in `flags`. With the exchange table, the
    // eighth number in the text sets exchanges[10].
    flags[placeOf[place]] = at < numbers.size() && numbers[at] != 0;
  }
}

CString FlagListText(const bool* flags, const int* placeOf, int count) {
  CString text;
  for (int place = 0; place < count; ++place) {
    if (place > 0) text += ",";
    text += flags[placeOf[place]] ? "1" : "0";
  }
  return text;
}

SOoeSettings::SOoeSettings() {
  // colourSets has no initial value in the class, so it is filled here; Read replaces just the
  // colours it finds and relies on the rest being set.
  for (int i = 0; i < kColourSets; ++i) colourSets[i] = SL2Settings::kBuiltInThemes[i];
}

LadderColumns SOoeSettings::DefaultLadder() {
  LadderColumns columns;
  for (int kind = 0; kind < kLadderSlots; ++kind) {
    // Slot and kind start out equal. Maker, price and quantity get a width of 50; the other kinds
    // get 0 and stay hidden until given a width.
    columns[static_cast<std::size_t>(kind)].Set(kind, kind <= kColQty ? 50 : 0);
  }
  return columns;
}

ExchColumns SOoeSettings::DefaultExch() {
  ExchColumns columns;
  for (int kind = 0; kind < kExchSlots; ++kind) {
    // Here the broker name alone starts hidden.
    columns[static_cast<std::size_t>(kind)].Set(kind, kind == kExchBrokerName ? 0 : 50);
  }
  return columns;
}

bool SOoeSettings::ExchangeOn(char letter) const {
  // strchr also finds the closing zero of the string, so a zero letter would give index 14, one
  // past the array; it is answered with false instead. An unknown letter is off as well.
  const char* at = letter ? std::strchr(kExchangeLetters, letter) : nullptr;
  return at && exchanges[static_cast<std::size_t>(at - kExchangeLetters)];
}

void SOoeSettings::Read(const CString& file, const CString& sectionName, bool hideHkButtons) {
  const CSettingsSection stored(file, sectionName);
  // Has to run before the two bar overrides below, or the stored flags would switch those bars on
  // again.
  ReadFlagList(stored.Text("OptionalBars"), bars.data(), kOoeBarPlaces, kBarCount);
  ReadFlagList(stored.Text("Exchanges"), exchanges.data(), kOoeExchangePlaces, kExchangeCount);
  ReadFlagList(stored.Text("LevelOneHilite"), levelOneHilite.data(), kOoeHilitePlaces, 7);
  // The desk-order bar shows only once a desk order comes in.
  bars[kDeskOrderBar] = false;
  if (hideHkButtons) bars[kHkButtonBar] = false;
  // Cleared first, so a second Read replaces the names instead of adding to them.
  specEcns.clear();
  std::vector<CString> names;
  StringToArray(stored.Text("SpecEcns"), names);
  for (const CString& name : names) {
    if (!name.IsEmpty()) specEcns.push_back(name);
  }
  theme = stored.Int("Theme", theme);
  for (int i = 0; i < 7; ++i)
    customColours[i] = stored.Colour(kOoeCustomColourKeys[i], customColours[i]);
  specEcnBk = stored.Colour("SpecEcnBk", specEcnBk);
  specEcnText = stored.Colour("SpecEcnText", specEcnText);
  for (int t = 0; t < kColourSets; ++t) {
    const CString text = stored.Text(SL2Settings::kThemeKeys[t]);
    if (text.IsEmpty()) continue;
    // A shorter list leaves the later colours as they were.
    const std::vector<long long> values = OoeNumbers(text, ',');
    // Stops at seven colours, the size of a set, however many numbers the text holds.
    for (std::size_t i = 0; i < values.size() && i < 7; ++i) {
      colourSets[t][i] = static_cast<COLORREF>(values[i]);
    }
  }
  for (const SOoeSwitchKey& row : kOoeSwitchKeys) {
    this->*row.member = stored.Switch(row.key, this->*row.member);
  }
  under = stored.Int("Under", under);
  decimalText = stored.Text("Decimal", decimalText);
  hkButtons = ParseHkButtons(stored.Text("HkButtons"));
  hkButtonRows = stored.Int("HkButtonRows", hkButtonRows);
  const CString greekText = stored.Text("Greeks");
  if (!greekText.IsEmpty()) {
    greeks.clear();
    // Unlike the flag lists, this one is split at blanks. The old greeks are dropped first, and
    // numbers after the seventh are ignored.
    for (const long long kind : OoeNumbers(greekText, ' ')) {
      if (greeks.size() == 7) break;
      greeks.push_back(static_cast<int>(kind));
    }
  }
  // The kinds and widths of a layout sit under two keys; the pairs must match those in Write.
  ReadColumnLayout(stored, "BidCols", "BidWidths", bidCols);
  ReadColumnLayout(stored, "AskCols", "AskWidths", askCols);
  ReadColumnLayout(stored, "ExchCols", "ExchWidths", exchCols);
}

void SOoeSettings::Write(const CString& file, const CString& sectionName) const {
  const CSettingsSection stored(file, sectionName);
  stored.SetText("OptionalBars", FlagListText(bars.data(), kOoeBarPlaces, kBarCount));
  stored.SetSwitch("ToolTips", toolTips);
  stored.SetInt("Theme", theme);
  for (const SOoeSwitchKey& row : kOoeSwitchKeys) stored.SetSwitch(row.key, this->*row.member);
  stored.SetInt("Under", under);
  for (int i = 0; i < 7; ++i) stored.SetColour(kOoeCustomColourKeys[i], customColours[i]);
  for (int t = 0; t < kColourSets; ++t) {
    CString text;
    for (int i = 0; i < 7; ++i) {
      CString number;
      // Each colour is stored as one decimal number with red in the lowest byte: RGB(0, 0, 255) is
      // 255 * 65536 = 16711680. That fits an int, so %d shows it without a sign.
      number.Format(i == 0 ? "%d" : ",%d", static_cast<int>(colourSets[t][i]));
      text += number;
    }
    stored.SetText(SL2Settings::kThemeKeys[t], text);
  }
  stored.SetColour("SpecEcnBk", specEcnBk);
  stored.SetColour("SpecEcnText", specEcnText);
  stored.SetText("SpecEcns", ArrayToString(specEcns));
  stored.SetText("Decimal", decimalText);
  stored.SetText("HkButtons", FormatHkButtons(hkButtons));
  stored.SetInt("HkButtonRows", hkButtonRows);
  stored.SetIntListNonNeg("Greeks", greeks.data(), static_cast<int>(greeks.size()));
  // Same table as in Read, used the other way: file place 1 takes its flag from member 4, where
  // Read puts it back.
  stored.SetText("LevelOneHilite", FlagListText(levelOneHilite.data(), kOoeHilitePlaces, 7));
  stored.SetText("Exchanges", FlagListText(exchanges.data(), kOoeExchangePlaces, kExchangeCount));
  WriteColumnLayout(stored, "BidCols", "BidWidths", bidCols);
  WriteColumnLayout(stored, "AskCols", "AskWidths", askCols);
  WriteColumnLayout(stored, "ExchCols", "ExchWidths", exchCols);
}

}  // namespace optoe
