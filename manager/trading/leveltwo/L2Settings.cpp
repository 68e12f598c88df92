/*
 * Loads and stores the settings of a level 2 window and derives from them what the window needs: a
 * default order ticket, price texts, row colours and column widths. Read understands older key
 * forms beside the current ones, while Write stores only the current form. PurgeObsoleteKeys then
 * deletes the older keys, so it belongs after a Read and a Write; run earlier, it would drop
 * values not yet carried over. A section with "-0" in its name belongs to the defaults file and is
 * treated apart throughout. The list texts are read by position, so each writer and its reader
 * must keep the same field order.
 */
#include "manager/trading/leveltwo/L2Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "guilib/TextLists.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/SettingsGroups.h"

namespace {

constexpr char kDefaultsFile[] = ".\\$OrvDef.ini";
// What an integer read gives for a key the section does not hold.
constexpr int kAbsent = -99999;

using L2Row = SettingsRow<SL2Settings>;
// Reading and writing both walk this table, so a row added here is loaded and saved at once, and a
// renamed key loses the value stored under the old name.
constexpr L2Row kBoolKeys[] = {
    {"ShowLevel2", &SL2Settings::showLevel2},
    {"ShowSeconds", &SL2Settings::showSeconds},
    {"SecondSort", &SL2Settings::secondSort},
    {"FilterOddLot", &SL2Settings::filterOddLot},
    {"EntireBook", &SL2Settings::entireBook},
    {"TotalView", &SL2Settings::totalView},
    {"BookFilters", &SL2Settings::bookFilters},
    {"SelectEcns", &SL2Settings::selectEcns},
    {"RemoveEcns", &SL2Settings::removeEcns},
    {"HiliteSpecEcn", &SL2Settings::hiliteSpecEcn},
    {"ThirdRow", &SL2Settings::thirdRow},
    {"ShowScroll", &SL2Settings::showScroll},
    {"ShowHeader", &SL2Settings::showHeader},
    {"IncludeOrders", &SL2Settings::includeOrders},
    {"HiliteOrders", &SL2Settings::hiliteOrders},
    {"DisplayOrderAcct", &SL2Settings::displayOrderAcct},
    {"UpdatePrice", &SL2Settings::updatePrice},
    {"ToolTips", &SL2Settings::toolTips},
    {"AutosizeCols", &SL2Settings::autosizeCols},
    {"GridLines", &SL2Settings::gridLines},
    {"FlipColors", &SL2Settings::flipColors},
};

// Read in this order: the stop colours default to the order colours read before them.
constexpr L2Row kColorKeys[] = {
    {"TextColor", &SL2Settings::textColor},
    {"GridColor", &SL2Settings::gridColor},
    {"OrderBack", &SL2Settings::orderBack},
    {"OrderText", &SL2Settings::orderText},
    L2Row("SvrStpBack", &SL2Settings::svrStpBack).Like(&SL2Settings::orderBack),
    L2Row("StpBack", &SL2Settings::stpBack).Like(&SL2Settings::orderBack),
    L2Row("SvrStpText", &SL2Settings::svrStpText).Like(&SL2Settings::orderText),
    L2Row("StpText", &SL2Settings::stpText).Like(&SL2Settings::orderText),
};
// The position of a key is the index of its colour in customColors.
constexpr const char* kCustomColorKeys[6] = {"FirstColor",  "SecondColor", "ThirdColor",
                                             "FourthColor", "FifthColor",  "SixthColor"};

// Both directions use this table as well; the values are kept as plain text, and LocalPrec becomes
// a number only in LocalPrecision.
constexpr L2Row kTextKeys[] = {
    {"LocalPrec", &SL2Settings::localPrec}, {"DefAcct", &SL2Settings::defAcct},
    {"DefDest", &SL2Settings::defDest},     {"Symbol", &SL2Settings::symbol},
    {"Filter", &SL2Settings::filter},
};

// The integers of a comma list, read in the C locale; an entry that is no number is -1.
std::vector<int> IntList(const CString& text) {
  // Bad entries keep their place so that later positions still match: "1,,x,7" gives 1, -1, -1, 7.
  // An empty text gives an empty list, and a trailing comma adds nothing.
  std::vector<int> values;
  std::string_view rest = text.Str();
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    int value = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    values.push_back(error == std::errc() && end != part.data() ? value : -1);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return values;
}

// The comma-separated fields of a text, blanks before each field dropped.
std::vector<std::string_view> Fields(const CString& text) {
  // Unlike IntList, an empty text gives one empty field and a trailing comma a last empty one, so
  // callers must expect empty fields.
  std::vector<std::string_view> fields;
  std::string_view rest = text.Str();
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view field = rest.substr(0, comma);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    fields.push_back(field);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return fields;
}

// A blank or unreadable field leaves `value` as it was, so the caller's present setting serves as
// the default. The parse ignores the locale and expects a dot as decimal point.
template <class T>
void ReadNumber(std::string_view field, T& value) {
  T read{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), read);
  if (error == std::errc() && end != field.data()) value = read;
}

constexpr std::size_t kMaxKeyword = 15;

// A keyword that is too long is ignored as a whole, not cut, and the old one stays. An empty field
// is accepted and blanks the keyword.
void ReadKeyword(std::string_view field, CString& value) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.size() <= kMaxKeyword) value.Str().assign(field);
}

// Writes 0.05 as "0.050000" in any locale; a decimal comma would split the field in a comma list.
std::string FixedText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
  return std::string(text, end);
}

// An entry that is missing, or that IntList marked as -1, gives the fallback.
bool Flag(const std::vector<int>& values, std::size_t index, bool fallback) {
  return index < values.size() && values[index] >= 0 ? values[index] != 0 : fallback;
}

}  // namespace

// Key t stores themes[t], and ThemeSource returns indexes into the same order, so the keys, the
// built-in colours and that mapping must change together.
const char* const SL2Settings::kThemeKeys[kStoredThemes] = {
    "ClassicColors", "SoftColors",   "DarkColors", "OceanColors", "StormColors",
    "FogColors",     "CopperColors", "GoldColors", "LavaColors"};

// Each row holds the six row backgrounds and then, at index 6, the one text colour they share, as
// ThemeLook takes them apart. A COLORREF has red in its low byte: 255 is pure red.
const std::array<SL2Settings::ThemeColors, SL2Settings::kStoredThemes> SL2Settings::kBuiltInThemes =
    {{
        {65535, 65280, 16776960, 255, 16744448, 12583104, 0},
        {6356991, 6356832, 16777088, 6316287, 16744576, 16736511, 0},
        {32896, 32768, 8421376, 128, 8388608, 8388736, 16777215},
        {16777215, 15592924, 14408631, 13224338, 12105840, 10921555, 0},
        {16777215, 15985118, 15192252, 14399641, 13607544, 12749142, 0},
        {16777215, 15461355, 14145495, 12829635, 11513775, 10197915, 0},
        {16777215, 14608363, 12438999, 10335940, 8166575, 6260124, 0},
        {11599871, 65535, 59110, 52685, 46260, 39835, 0},
        {16777215, 14013951, 11250687, 8487423, 5724159, 255, 0},
    }};

std::array<COrvColumn, SL2Settings::kColumnSlots> SL2Settings::DefaultColumns() {
  std::array<COrvColumn, kColumnSlots> columns;
  for (int i = 0; i < kColumnSlots; ++i) columns[i] = COrvColumn{i, 50};
  // The participant names come from the broker codes, which only some markets have: the column
  // starts hidden, as the settings page's reset leaves it, until a stored layout shows it.
  columns[6].Width = 0;
  return columns;
}

// The "-0" may stand anywhere in the name. Read, Write and PurgeObsoleteKeys make the same test,
// and all four must agree on which sections are defaults.
CString SL2Settings::FileOf(const CString& section, const CString& layoutFile) {
  return section.Find("-0") >= 0 ? CString(kDefaultsFile) : layoutFile;
}

// "4" gives 4 and "9" is held at 6, while an empty text, a word or "1" falls back to the program's
// precision, itself held between 2 and 6.
int SL2Settings::LocalPrecision() const {
  const std::string_view text = localPrec.Str();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) value = 0;
  return std::clamp(value < 2 ? programPrecision : value, 2, 6);
}

// Fallbacks such as the theme or the button highlight are the values the members already hold, so
// the object should carry its defaults before the call. The order of the steps matters: the book
// filters switch has to be known before the books are settled at the end.
void SL2Settings::Read(const CString& file, const CString& section) {
  const CSettingsSection stored(file, section);
  theme = stored.Int("Theme", theme);
  for (int i = 0; i < 6; ++i) {
    customColors[i] = stored.Colour(kCustomColorKeys[i], customColors[i]);
  }
  ReadSettings(stored, kColorKeys, *this);
  for (int t = 0; t < kStoredThemes; ++t) {
    // A shorter list changes only the leading colours it holds.
    const std::vector<int> values = IntList(stored.Text(kThemeKeys[t]));
    // Entries past the seventh are ignored, and one that is no number leaves its colour alone.
    for (std::size_t i = 0; i < values.size() && i < 7; ++i) {
      if (values[i] >= 0) themes[t][i] = static_cast<COLORREF>(values[i]);
    }
  }
  ReadSettings(stored, kBoolKeys, *this);
  ReadSettings(stored, kTextKeys, *this);
  priceDef = stored.Switch("PriceDef", priceDef);
  // A defaults section has no quick order-entry mode of its own; Write leaves the key out by the
  // same test.
  if (section.Find("-0") < 0) {
    quickOeMode = stored.Switch("QuickOeMode", quickOeMode);
  }
  // The bars: level 1, order entry, best bid and offer, open orders, hot keys, extra quote,
  // depth, desk.
  {
    // Without the key this default text decides, not the members: the first three bars show and
    // the others are hidden. A stored list that is too short leaves the remaining flags as they
    // were.
    const std::vector<int> bars = IntList(stored.Text("DialogBars", "1,1,1,0,0,0,0,0"));
    bool* const flags[7] = {&showLevelOne, &showOrderEntry, &showBbo,     &showOpenOrders,
                            &showHkBar,    &showExQuote,    &showDepthBar};
    for (std::size_t i = 0; i < 7; ++i) *flags[i] = Flag(bars, i, *flags[i]);
  }
  buttonHilite = stored.Int("ButtonHilite", buttonHilite);
  ecnHilite = stored.Int("EcnHilite", ecnHilite);
  specEcnBk = stored.Colour("SpecEcnBk", specEcnBk);
  specEcnText = stored.Colour("SpecEcnText", specEcnText);
  // True here means the older form was found, not that parsing succeeded. In that case reading
  // also writes to the file.
  if (ParseSpecEcns(stored.Text("SpecEcns"), specEcns)) {
    // The older plain list is kept in the current form from now on.
    stored.SetText("SpecEcns", SpecEcnsText(specEcns));
  }
  ecnColors = ParseEcnColors(stored.Text("EcnColors"));
  selectedEcns = MakerList(stored.Text("SelectedEcnsList"));
  // The mere presence of this key selects the older form, and DefQuantities and DefPrices are then
  // not looked at. Write does not remove it, so until PurgeObsoleteKeys does, the next Read takes
  // the older values over the saved ones.
  if (stored.Int("QtyToOpen", kAbsent) != kAbsent) {
    // The older form: one key per default, default prices on.
    qtyToOpen = stored.Int("QtyToOpen", qtyToOpen);
    qtyToClose = stored.Int("QtyToClose", qtyToClose);
    qtyToInc = stored.Int("QtyToInc", qtyToInc);
    qtyIsClose = stored.Switch("QtyIsClose", qtyIsClose);
    buyStp = stored.Int("BuyStp", buyStp);
    sellStp = stored.Int("SellStp", sellStp);
    priceAsNum = stored.Switch("PriceAsNum", priceAsNum);
    // Overrides the PriceDef switch read further up.
    priceDef = true;
    for (auto [key, member] : {std::pair{"FlatPrice", &SL2Settings::flatPrice},
                               std::pair{"BuyPrice", &SL2Settings::buyPrice},
                               std::pair{"SellPrice", &SL2Settings::sellPrice}}) {
      // The member's own text is the default, so a missing key changes nothing.
      const CString text = stored.Text(key, (this->*member).GetString());
      ReadKeyword(text.Str(), this->*member);
    }
  } else {
    const CString quantities = stored.Text("DefQuantities");
    if (!quantities.IsEmpty()) ReadDefQuantities(quantities);
    const CString prices = stored.Text("DefPrices");
    // The check is needed because an empty text still yields one empty field, which ReadKeyword
    // would accept, blanking the flat price.
    if (!prices.IsEmpty()) ReadDefPrices(prices);
  }
  const CString bbo = stored.Text("BboHilite");
  // With neither form stored, only the entry at index 3, the bid price, is highlighted.
  if (bbo.IsEmpty()) {
    static constexpr const char* kOlderKeys[5] = {
        "HiliteAskSize", "HiliteAskPrice", "HiliteLastPrice", "HiliteBidPrice", "HiliteBidSize"};
    for (int i = 0; i < 5; ++i) {
      bboHilite[i] = stored.Switch(kOlderKeys[i], i == 3);
    }
  } else {
    const std::vector<int> flags = IntList(bbo);
    // An unreadable entry switches its highlight off here, whereas Flag would have kept the
    // earlier value.
    for (std::size_t i = 0; i < 5 && i < flags.size(); ++i) bboHilite[i] = flags[i] > 0;
  }
  // "Books" holds seven values, of which the 2nd, 3rd, 5th and 7th are used; "BooksTwo" the 1st
  // and 4th of its values.
  const std::vector<int> books = IntList(stored.Text("Books", "1,1,1,1,1,1,1"));
  // Flag counts from 0, so index 1 is the second value of the list.
  bookArca = Flag(books, 1, bookArca);
  bookNyse = Flag(books, 2, bookNyse);
  bookAttn = Flag(books, 4, bookAttn);
  bookAmex = Flag(books, 6, bookAmex);
  const std::vector<int> two = IntList(stored.Text("BooksTwo", "1,1,1,1,0"));
  bookNoci = Flag(two, 0, bookNoci);
  bookBats = Flag(two, 3, bookBats);
  // Without book filters every book shows.
  if (!bookFilters) bookArca = bookNyse = bookAttn = bookAmex = bookNoci = bookBats = true;
}

// Stores the current forms only and leaves older keys in the section untouched. Whatever is
// written here must be something Read finds at the same place.
void SL2Settings::Write(const CString& file, const CString& section) const {
  const CSettingsSection stored(file, section);
  WriteSettings(stored, kBoolKeys, *this);
  WriteSettings(stored, kTextKeys, *this);
  stored.SetSwitch("PriceDef", priceDef);
  if (section.Find("-0") < 0) {
    stored.SetSwitch("QuickOeMode", quickOeMode);
  }
  CString bars;
  // The order is that of the flags array in Read; the eighth place is always written as 0 and is
  // not read back.
  bars.Format("%d,%d,%d,%d,%d,%d,%d,0", showLevelOne ? 1 : 0, showOrderEntry ? 1 : 0,
              showBbo ? 1 : 0, showOpenOrders ? 1 : 0, showHkBar ? 1 : 0, showExQuote ? 1 : 0,
              showDepthBar ? 1 : 0);
  stored.SetText("DialogBars", bars);
  CString number;
  number.Format("%d", theme);
  stored.SetText("Theme", number);
  for (int i = 0; i < 6; ++i) {
    stored.SetColour(kCustomColorKeys[i], customColors[i]);
  }
  WriteSettings(stored, kColorKeys, *this);
  for (int t = 0; t < kStoredThemes; ++t) {
    const ThemeColors& c = themes[t];
    // Colours are written as plain decimal numbers, since IntList reads them back and a negative
    // entry would be skipped.
    number.Format("%d,%d,%d,%d,%d,%d,%d", static_cast<int>(c[0]), static_cast<int>(c[1]),
                  static_cast<int>(c[2]), static_cast<int>(c[3]), static_cast<int>(c[4]),
                  static_cast<int>(c[5]), static_cast<int>(c[6]));
    stored.SetText(kThemeKeys[t], number);
  }
  CString hilite;
  hilite.Format("%d", buttonHilite);
  stored.SetText("ButtonHilite", hilite);
  hilite.Format("%d", ecnHilite);
  stored.SetText("EcnHilite", hilite);
  stored.SetColour("SpecEcnBk", specEcnBk);
  stored.SetColour("SpecEcnText", specEcnText);
  stored.SetText("SpecEcns", SpecEcnsText(specEcns));
  stored.SetText("EcnColors", EcnColorsText(ecnColors));
  CString bbo;
  bbo.Format("%d,%d,%d,%d,%d", bboHilite[0] ? 1 : 0, bboHilite[1] ? 1 : 0, bboHilite[2] ? 1 : 0,
             bboHilite[3] ? 1 : 0, bboHilite[4] ? 1 : 0);
  stored.SetText("BboHilite", bbo);
  CString makers;
  // Each name is followed by a comma, the last one too; MakerList stops at the empty field this
  // leaves at the end.
  for (const CString& maker : selectedEcns) makers += maker + ",";
  stored.SetText("SelectedEcnsList", makers);
  stored.SetText("DefQuantities", DefQuantitiesText());
  stored.SetText("DefPrices", DefPricesText());
  CString text;
  // The places Read does not use are filled with 0 so that the used ones keep their positions.
  text.Format("0,%d,%d,0,%d,0,%d", bookArca ? 1 : 0, bookNyse ? 1 : 0, bookAttn ? 1 : 0,
              bookAmex ? 1 : 0);
  stored.SetText("Books", text);
  text.Format("%d,0,0,%d,0", bookNoci ? 1 : 0, bookBats ? 1 : 0);
  stored.SetText("BooksTwo", text);
}

// The order is opening, closing, increment and the closing flag, as DefQuantitiesText writes them:
// "200,50,-1,1" opens with 200, closes half, has -1 as increment and is set to close. A shorter
// list changes only the leading values.
void SL2Settings::ReadDefQuantities(const CString& text) {
  const std::vector<std::string_view> fields = Fields(text);
  if (fields.size() > 0) ReadNumber(fields[0], qtyToOpen);
  if (fields.size() > 1) ReadNumber(fields[1], qtyToClose);
  if (fields.size() > 2) ReadNumber(fields[2], qtyToInc);
  // Starting from the present flag keeps it when the fourth field is missing or unreadable.
  int closing = qtyIsClose ? 1 : 0;
  if (fields.size() > 3) ReadNumber(fields[3], closing);
  qtyIsClose = closing != 0;
}

// Three keywords come first, then the two increments, the two stop values and the as-number flag,
// matching DefPricesText. An empty keyword field blanks its keyword, but an empty number field
// keeps the number. A comma inside a keyword would shift every later field.
void SL2Settings::ReadDefPrices(const CString& text) {
  const std::vector<std::string_view> fields = Fields(text);
  if (fields.size() > 0) ReadKeyword(fields[0], flatPrice);
  if (fields.size() > 1) ReadKeyword(fields[1], buyPrice);
  if (fields.size() > 2) ReadKeyword(fields[2], sellPrice);
  if (fields.size() > 3) ReadNumber(fields[3], buyInc);
  if (fields.size() > 4) ReadNumber(fields[4], sellInc);
  if (fields.size() > 5) ReadNumber(fields[5], buyStp);
  if (fields.size() > 6) ReadNumber(fields[6], sellStp);
  int asNumber = priceAsNum ? 1 : 0;
  if (fields.size() > 7) ReadNumber(fields[7], asNumber);
  priceAsNum = asNumber != 0;
}

CString SL2Settings::DefQuantitiesText() const {
  CString text;
  text.Format("%d,%d,%d,%d", qtyToOpen, qtyToClose, qtyToInc, qtyIsClose ? 1 : 0);
  return text;
}

CString SL2Settings::DefPricesText() const {
  CString text;
  // The blank before each keyword is dropped again by Fields.
  text.Format(" %s, %s, %s,%s,%s,%d,%d,%d", flatPrice.GetString(), buyPrice.GetString(),
              sellPrice.GetString(), FixedText(buyInc).c_str(), FixedText(sellInc).c_str(), buyStp,
              sellStp, priceAsNum ? 1 : 0);
  return text;
}

// "~*,A,B,~XYZ,C," gives A and B under "*" and C under "XYZ". A text that does not begin with '~'
// is the older plain list; its makers go under "*", the key that covers every symbol, and only
// then is the result true. An empty text leaves the map empty and returns false.
bool SL2Settings::ParseSpecEcns(const CString& textIn,
                                std::map<CString, std::vector<CString>>& map) {
  map.clear();
  CString text = textIn;
  text.Remove(' ');
  text.Remove('\t');
  if (text.IsEmpty()) return false;
  if (text[0] != '~') {
    CStringList list;
    StringToList(text, list);
    std::vector<CString>& makers = map["*"];
    for (auto pos = list.GetHeadPosition(); pos;) makers.push_back(list.GetNext(pos));
    return true;
  }
  std::vector<CString>* entry = nullptr;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    const CString token = text.Mid(start, comma - start);
    start = comma + 1;
    if (token.IsEmpty()) continue;
    if (token[0] == '~') {
      // The pointer stays good while more keys are added, because a std::map does not move its
      // entries. A key that appears twice collects the makers of both.
      entry = &map[token.Mid(1)];
    } else if (entry) {
      entry->push_back(token);
    }
  }
  return false;
}

CString SL2Settings::SpecEcnsText(const std::map<CString, std::vector<CString>>& map) {
  CString text;
  for (const auto& [key, makers] : map) {
    CStringList list;
    for (const CString& maker : makers) list.AddTail(maker);
    CString joined = ListToString(list);
    // Blanks go here as well, since ParseSpecEcns strips them from the text it reads back.
    joined.Remove(' ');
    text += "~" + key + "," + joined + ",";
  }
  return text;
}

// "~ABC,255,0," gives ABC the background 255 and the text colour 0. A maker with a single number
// keeps 0 as its text colour, because a new map entry starts zeroed.
std::map<CString, std::pair<COLORREF, COLORREF>> SL2Settings::ParseEcnColors(const CString& text) {
  std::map<CString, std::pair<COLORREF, COLORREF>> map;
  std::pair<COLORREF, COLORREF>* entry = nullptr;
  int numbers = 0;
  std::string_view rest = text.Str();
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view token = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    if (token.empty()) continue;
    if (token.front() == '~') {
      entry = &map[CString(std::string(token.substr(1)).c_str())];
      numbers = 0;
      continue;
    }
    long value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // A skipped token is not counted: in "~ABC,x,255" the 255 is still the background. Numbers
    // ahead of the first maker have no entry to go to and are dropped.
    if (!entry || error != std::errc() || end == token.data()) continue;
    // The first number is the background, every later one the text.
    (numbers++ == 0 ? entry->first : entry->second) = static_cast<COLORREF>(value);
  }
  return map;
}

// Writes the form ParseEcnColors reads, background first.
CString SL2Settings::EcnColorsText(const std::map<CString, std::pair<COLORREF, COLORREF>>& map) {
  CString text;
  for (const auto& [maker, colors] : map) {
    CString entry;
    entry.Format("~%s,%ld,%ld,", maker.GetString(), static_cast<long>(colors.first),
                 static_cast<long>(colors.second));
    text += entry;
  }
  return text;
}

// A defaults section lives in the defaults file, so a copy of it in the layout file is removed
// whole. In other sections only the listed keys go. Some of them, such as QtyToOpen and
// HiliteAskSize, are still read as older forms, and a key that Write stores must not be added to
// the list.
void SL2Settings::PurgeObsoleteKeys(const CString& section, const CString& layoutFile) {
  if (section.Find("-0") >= 0) {
    CSettingsSection(layoutFile, section).RemoveAll();
    return;
  }
  static constexpr const char* kObsolete[] = {
      "BatsEurope",      "Chix",           "DisplayIsld",   "DisplayArca",   "DisplayRedi",
      "DisplayInca",     "DisplayAttn",    "DisplayTrac",   "HiliteAskSize", "HiliteAskPrice",
      "HiliteLastPrice", "HiliteBidPrice", "HiliteBidSize", "ShowLevelOne",  "ShowOrderEntry",
      "ShowBBO",         "ShowTitle",      "ShowMenu",      "ShowTool",      "ShowStatus",
      "QtyToOpen",       "QtyToClose",     "QtyToInc",      "QtyIsClose",    "BuyStp",
      "SellStp",         "PriceAsNum",     "FlatPrice",     "BuyInc",        "SellInc",
      "BuyPrice",        "SellPrice",      "ListAcct",      "ListDest",      "ListTif",
      "OtcAcct",         "OtcDest",        "OtcTif",        "QtyEbPos",      "QtySpinPos",
      "PriceWndPos",     "DestCbPos",      "MakerEbPos",    "AcctCbPos",     "CancelBbPos",
      "BuyBbPos",        "SellBbPos",      "ShortBbPos",    "ClearButPos",   "PosButPos",
      "BuyButPos",       "SellButPos",     "ShortButPos",   "OverCkPos",     "TifCbPos",
      "Version-2.0.16",  "ShowArrows",     "BidLcPos",      "AskLcPos",      "TakeBidAsk",
  };
  const CSettingsSection stored(layoutFile, section);
  for (const char* key : kObsolete) stored.Remove(key);
}

// The symbol's own list adds to the "*" list and does not replace it: a maker found in either one
// is special.
bool SL2Settings::IsSpecialMaker(const CString& symbol, const CString& maker) const {
  for (const CString& key : {symbol, CString("*")}) {
    const auto found = specEcns.find(key);
    if (found != specEcns.end() &&
        std::find(found->second.begin(), found->second.end(), maker) != found->second.end()) {
      return true;
    }
  }
  return false;
}

// A flat position opens with the opening quantity. An open one is either closed, with the opposite
// side, or added to on its own side, as qtyIsClose decides: long 300 gives 'S' when closing and
// 'B' when adding, short 300 gives 'B' and 'T'.
SDefaultTicket DefaultTicket(const SL2Settings& s, int position, int halfPosition, bool flatBuys) {
  SDefaultTicket ticket;
  // Widened before the sign changes, as the lowest int has no positive counterpart.
  const long long size = position < 0 ? -static_cast<long long>(position) : position;
  if (position == 0) {
    ticket.side = flatBuys ? 'B' : 'T';
    ticket.hasQty = true;
    ticket.qty = s.qtyToOpen;
  } else if (s.qtyIsClose) {
    ticket.side = position > 0 ? 'S' : 'B';
    ticket.hasQty = true;
    // Zero or less is a fixed quantity with its sign turned: -200 closes 200. Above zero it is a
    // percentage of the position.
    if (s.qtyToClose <= 0) {
      ticket.qty = -s.qtyToClose;
    } else if (s.qtyToClose == 50) {
      // Exactly 50 takes the half the caller worked out, so any rounding of that half is the
      // caller's.
      ticket.qty = halfPosition < 0 ? -halfPosition : halfPosition;
    } else {
      // The fraction is cut: 33 percent of 250 is 82.5 and gives 82.
      ticket.qty = static_cast<int>(static_cast<double>(size) * s.qtyToClose / 100.0);
    }
  } else {
    ticket.side = position > 0 ? 'B' : 'T';
    // A negative increment asks for rounding up to a multiple of the opening quantity. If that
    // quantity is not positive either, no quantity is set here.
    if (s.qtyToInc >= 0) {
      ticket.hasQty = true;
      ticket.qty = s.qtyToInc;
    } else if (s.qtyToOpen > 0) {
      // Up to the next multiple of the opening quantity above the position.
      const long long next = (size / s.qtyToOpen + 1) * s.qtyToOpen;
      ticket.hasQty = true;
      ticket.qty = static_cast<int>(next - size);
    }
  }
  return ticket;
}

// The last positive value wins, so the lot size beats the round lot and that beats the symbol's
// quantity: 500, 100 and 0 give 100. With none positive the ticket stays as it was, and the side
// is not touched.
void ApplySymbolQuantities(SDefaultTicket& ticket, int perSymbol, int roundLot, int lotSize) {
  for (const int quantity : {perSymbol, roundLot, lotSize}) {
    if (quantity <= 0) continue;
    ticket.hasQty = true;
    ticket.qty = quantity;
  }
}

CString PlainPriceText(double price) {
  char number[64];
  // to_chars writes no terminator, so one place is held back for it. Ten significant digits in
  // general form drop trailing zeros: 12.50 becomes "12.5".
  const auto end =
      std::to_chars(number, number + sizeof number - 1, price, std::chars_format::general, 10).ptr;
  *end = 0;
  return CString(number);
}

// Keyword "X" with -0.05 gives "X - .05" and with 1.5 gives "X + 1.5". The sign goes into the
// separator, so the number itself is written without one.
CString DefaultPriceText(const CString& keyword, double increment) {
  std::string text = keyword.Str();
  // An increment this close to zero counts as none, and the keyword stands alone.
  if (std::fabs(increment) <= 1e-10) return CString(text.c_str());
  text += increment < 0 ? " - " : " + ";
  char number[64];
  const auto end = std::to_chars(number, number + sizeof number, std::fabs(increment),
                                 std::chars_format::general, 10)
                       .ptr;
  std::string_view digits(number, static_cast<std::size_t>(end - number));
  // Below one the leading zero goes: 0.05 is ".05".
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.remove_prefix(1);
  text += digits;
  return CString(text.c_str());
}

// Reading ends at the first empty field, so "A,,B" gives only A.
std::vector<CString> SL2Settings::MakerList(const CString& text) {
  std::vector<CString> makers;
  for (std::string_view field : Fields(text)) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.empty()) break;
    makers.emplace_back(std::string(field).c_str());
  }
  return makers;
}

// Converts a theme number into an index into the stored themes, whose order differs: theme 4 uses
// index 1. -1 stands for the custom colours and -2 for the fixed palette in ThemeLook; a number
// outside 0 to 10 falls back to index 1.
int ThemeSource(int theme) {
  static constexpr int kSource[11] = {-1, 0, 2, -2, 1, 5, 3, 7, 6, 8, 4};
  return theme >= 0 && theme <= 10 ? kSource[theme] : 1;
}

// Both special sources must be handled before the array is indexed, as they are negative. The
// fixed palette alone gives each of the six levels its own text colour; the others use one for
// all.
SL2Look ThemeLook(const SL2Settings& s) {
  SL2Look look;
  const int source = ThemeSource(s.theme);
  if (source == -1) {
    look.back = s.customColors;
    look.text.fill(s.textColor);
  } else if (source == -2) {
    look.back = {RGB(48, 48, 0), RGB(0, 48, 0), RGB(0, 48, 48),
                 RGB(48, 0, 0),  RGB(0, 0, 48), RGB(48, 0, 48)};
    look.text = {RGB(255, 255, 0), RGB(0, 255, 0),   RGB(0, 255, 255),
                 RGB(255, 0, 0),   RGB(0, 128, 255), RGB(255, 0, 255)};
  } else {
    const SL2Settings::ThemeColors& colors = s.themes[static_cast<std::size_t>(source)];
    for (std::size_t i = 0; i < 6; ++i) look.back[i] = colors[i];
    look.text.fill(colors[6]);
  }
  const bool dark = s.theme == 2 || s.theme == 3;
  if (dark) {
    look.hiliteBack = RGB(180, 180, 180);
    look.hiliteText = RGB(0, 0, 0);
  }
  // Swapped only once both sets are filled. After a flip the former text colours are the
  // backgrounds, which is why the grid of themes 2 and 3 is black only without it.
  if (s.flipColors) std::swap(look.back, look.text);
  look.gridBack = dark && !s.flipColors ? RGB(0, 0, 0) : RGB(255, 255, 255);
  return look;
}

// Gives the shown columns of kinds 1 to 6 their measured widths and lets the last of them absorb
// the difference to the client width. With 300 to fill and measured widths of 120, 120, 100 and
// 80, the fourth becomes 0 because 340 is already too wide, and the third shrinks by 40 to 60.
std::vector<int> FitColumnWidths(const std::vector<SL2FitColumn>& columns,
                                 const std::array<int, 7>& kindWidths, int clientWidth) {
  std::vector<int> widths;
  widths.reserve(columns.size());
  int total = 0;
  int last = -1;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const SL2FitColumn& column = columns[i];
    widths.push_back(column.width);
    // The range test also guards the index into kindWidths. A column passed over here keeps its
    // given width and is not counted in the total.
    if (column.stored <= 0 || column.kind < 1 || column.kind > 6) continue;
    if (total > clientWidth) {
      widths[i] = 0;
      continue;
    }
    widths[i] = kindWidths[static_cast<std::size_t>(column.kind)];
    total += widths[i];
    last = static_cast<int>(i);
  }
  if (widths.empty()) return widths;
  // If no column was fitted, the first one takes the spare width on top of its own. The empty case
  // has returned already, so index 0 exists.
  int& target = widths[static_cast<std::size_t>(last < 0 ? 0 : last)];
  if (total < clientWidth) {
    target += clientWidth - total;
  } else if (total > clientWidth) {
    target = std::max(0, target - (total - clientWidth));
  }
  return widths;
}

// Copies just the defaults marked in `defaults`, so the window's other values survive a change of
// the general settings.
void CopyOrderDefaults(SL2Settings& s, const VurGeneralKeys& g, COrderDefaults defaults) {
  using enum OrderDefault;
  if (defaults.Has(QtyToOpen)) s.qtyToOpen = g.QtyToOpen;
  // Held to the 15 characters ReadKeyword accepts; a longer keyword would be saved but ignored at
  // the next Read.
  if (defaults.Has(FlatPrice)) s.flatPrice = g.FlatPrice.LeftWhole(15);
  if (defaults.Has(QtyToInc)) s.qtyToInc = g.QtyToInc;
  if (defaults.Has(QtyToClose)) s.qtyToClose = g.QtyToClose;
  if (defaults.Has(QtyIsClose)) s.qtyIsClose = g.QtyIsClose;
  // The price's mark brings its increment and stop value along, as they have no marks of their own
  // here.
  if (defaults.Has(BuyPrice)) {
    s.buyPrice = g.BuyPrice.LeftWhole(15);
    s.buyInc = g.BuyInc;
    s.buyStp = g.BuyStp;
  }
  if (defaults.Has(SellPrice)) {
    s.sellPrice = g.SellPrice.LeftWhole(15);
    s.sellInc = g.SellInc;
    s.sellStp = g.SellStp;
  }
  if (defaults.Has(PriceAsNum)) s.priceAsNum = g.PriceAsNum;
  if (defaults.Has(PriceDef)) s.priceDef = g.PriceDef;
}
