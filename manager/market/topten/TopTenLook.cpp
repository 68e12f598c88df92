/*
 * Decides how a top-ten row looks: the text and colours of its cells, the frames around them, its
 * status icons, and what clicks on it mean. STopTenSettings loads and stores the choices through
 * key tables that Read and Write share. TopTenColumns pairs a column with a text function and,
 * where its colours can change, a look function. TopTenCellColours and TopTenHighlightFrames test
 * the same highlight conditions separately, so a change to one usually has to be made in the other
 * as well.
 */
#include "manager/market/topten/TopTenLook.h"

#include <algorithm>
#include <cstdio>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/Formatting.h"
#include "manager/quotes/SwRow.h"

namespace {

constexpr int kTopTenMaxDecimals = 6;
// These two ids must match the bid and ask rows of kTopTenColumns, since double clicks are told
// apart by them.
constexpr int kTopTenColBid = 4;
constexpr int kTopTenColAsk = 5;

// Pairs an ini key with the member it fills. Read and Write both loop over the tables, so a new
// setting needs one entry here to be loaded and saved.
struct STopTenColourKey {
  const char* key;
  COLORREF STopTenSettings::*field;
};
constexpr STopTenColourKey kTopTenColourKeys[] = {
    {"FirstColor", &STopTenSettings::firstColor}, {"SecondColor", &STopTenSettings::secondColor},
    {"GridColor", &STopTenSettings::gridColor},   {"TextColor", &STopTenSettings::textColor},
    {"PosColor", &STopTenSettings::posColor},     {"NegColor", &STopTenSettings::negColor},
    {"HighColor", &STopTenSettings::highColor},   {"LowColor", &STopTenSettings::lowColor}};

struct STopTenIntKey {
  const char* key;
  int STopTenSettings::*field;
};
constexpr STopTenIntKey kTopTenIntKeys[] = {{"HiliteDuration", &STopTenSettings::hiliteDuration},
                                            {"HiliteType", &STopTenSettings::hiliteType},
                                            {"Hilite", &STopTenSettings::hilite},
                                            {"BasedOn", &STopTenSettings::basedOn},
                                            {"LocalPrec", &STopTenSettings::localPrec},
                                            {"MarketSearch", &STopTenSettings::marketSearch},
                                            {"SearchType", &STopTenSettings::searchType},
                                            {"DoubleClkAct", &STopTenSettings::doubleClkAct},
                                            {"Theme", &STopTenSettings::theme}};

// Switches have a table of their own because the section reads and writes them with Switch and
// SetSwitch, not as integers.
struct STopTenSwitchKey {
  const char* key;
  bool STopTenSettings::*field;
};
constexpr STopTenSwitchKey kTopTenSwitchKeys[] = {{"HiliteSymbol", &STopTenSettings::hiliteSymbol},
                                                  {"HiliteLast", &STopTenSettings::hiliteLast},
                                                  {"HiliteBidAsk", &STopTenSettings::hiliteBidAsk},
                                                  {"HiliteHiLow", &STopTenSettings::hiliteHiLow},
                                                  {"FiniteHilite", &STopTenSettings::finiteHilite},
                                                  {"ColDblClk", &STopTenSettings::colDblClk},
                                                  {"GridLines", &STopTenSettings::gridLines}};

// The tick colours: text and background of a 'D' or 'U' tick in the "Hilite" style.
std::pair<COLORREF, COLORREF> TopTenTickColours(const STopTenSettings& s, char tick,
                                                std::pair<COLORREF, COLORREF> start) {
  // Style 3 colours the text alone and keeps the background. Style 1 uses a dark background, to
  // which TopTenHighlightFrames adds a bright frame. Other values fill the cell with a bright
  // colour. A tick that is neither 'D' nor 'U' returns the starting colours.
  if (tick == 'D') {
    if (s.hilite == 3) return {s.negColor, start.second};
    return {RGB(255, 255, 255), s.hilite == 1 ? RGB(64, 0, 0) : RGB(255, 0, 0)};
  }
  if (tick == 'U') {
    if (s.hilite == 3) return {s.posColor, start.second};
    if (s.hilite == 1) return {RGB(255, 255, 255), RGB(0, 64, 0)};
    return {RGB(0, 0, 0), RGB(0, 255, 0)};
  }
  return start;
}

// The tick a whole row is coloured by: the "BasedOn" choice.
char TopTenRowTick(const STopTenSettings& s, const CSwRow& row, const CQuoteInfo& record) {
  // The '?' is neither 'D' nor 'U', so it leaves the row plain. With finite highlighting, a row
  // based on the last tick goes plain when its countdown reaches zero.
  if (s.basedOn == 2) return s.finiteHilite && row.hiliteLast == 0 ? '?' : record.LastTick;
  if (s.basedOn == 3) return row.netChangeTick;
  return s.basedOn == 22 ? row.altChangeTick : '?';
}

// Inverts the blue part alone: RGB(0, 0, 64) becomes RGB(0, 0, 191), and white becomes yellow.
COLORREF TopTenBlueInverted(COLORREF colour) {
  return RGB(GetRValue(colour), GetGValue(colour), 255 - GetBValue(colour));
}

using TopTenColumn = SColumn<CSwRow, STopTenCells>;

// Only the symbol shows on a row without its quote or while the station is down.
bool TopTenQuoted(const CSwRow& row, const STopTenCells& ctx) {
  // The text functions check this before they use the quote or the formatter. The look functions
  // cannot rely on it, because TopTenCellColours gives them cells without a formatter.
  return row.quoteInfo && ctx.formatting;
}

bool TopTenQuotes2(const CSwRow& row) { return (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0; }

CString TopTenSymbol(const CSwRow& row, const STopTenCells&) { return row.symbol; }

// A text the row keeps as its quote changes.
template <int Text>
CString TopTenKept(const CSwRow& row, const STopTenCells& ctx) {
  // The text is taken ready-made from the row, so painting the cell formats nothing.
  return TopTenQuoted(row, ctx) ? row.texts[Text] : CString();
}

// A price of the quote, shown where the row may show quotes.
template <auto Field>
CString TopTenQuotePrice(const CSwRow& row, const STopTenCells& ctx) {
  if (!TopTenQuoted(row, ctx) || !TopTenQuotes2(row)) return {};
  // The field is a template argument, so the bid, ask and spread columns each get their own plain
  // function that fits the column table.
  return ctx.formatting->FormatPriceEx((*row.quoteInfo).*Field, ctx.decimals);
}

template <auto Field>
CString TopTenQuoteSize(const CSwRow& row, const STopTenCells& ctx) {
  if (!TopTenQuoted(row, ctx) || !TopTenQuotes2(row)) return {};
  // The guard above tests the formatter but not appSettings, so a caller that sets the formatter
  // must set appSettings too.
  return TopTenSizeText((*row.quoteInfo).*Field, ctx.appSettings->General.SizeHundreds);
}

CString TopTenBidAskSizes(const CSwRow& row, const STopTenCells& ctx) {
  // Checked here although both size calls check it again: without this, a row that may not show
  // quotes would display a lone "x".
  if (!TopTenQuoted(row, ctx) || !TopTenQuotes2(row)) return {};
  return TopTenQuoteSize<&CQuoteInfo::BidSize>(row, ctx) + "x" +
         TopTenQuoteSize<&CQuoteInfo::AskSize>(row, ctx);
}

// --- Cell looks: what a column changes of the colours its cell starts with ----------------------
// Every cell starts with the text colour and the row's background; in row highlighting
// (TopTenCellColours) no column changes them.

bool TopTenSetLook(std::pair<COLORREF, COLORREF> colours, SCellLook& look) {
  // A look function returns true when it has set the colours, and false when the cell keeps those
  // it started with.
  look.text = colours.first;
  look.back = colours.second;
  return true;
}

// The colours of a figure by the sign of its change.
std::pair<COLORREF, COLORREF> TopTenSignColours(const STopTenSettings& s, char tick,
                                                std::pair<COLORREF, COLORREF> start) {
  // Changes the text colour alone, whatever the "Hilite" style is. A tick other than 'D' or 'U'
  // changes nothing.
  if (tick == 'D') return {s.negColor, start.second};
  if (tick == 'U') return {s.posColor, start.second};
  return start;
}

// A change column shows its change's sign whether or not cells are highlighted.
template <auto Tick>
bool TopTenChangeLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  return TopTenSetLook(TopTenSignColours(*ctx.settings, row.*Tick, {look.text, look.back}), look);
}

// The quote of a row whose cells are highlighted one by one (style 3); null otherwise.
const CQuoteInfo* TopTenLitRecord(const CSwRow& row, const STopTenCells& ctx) {
  // Also null when the row has no quote yet, so callers cover both cases with one test.
  return ctx.settings->hiliteType == 3 ? row.quoteInfo.get() : nullptr;
}

// With finite highlighting the last price is lit while its countdown runs. Without it, the price
// stays lit as long as hiliteLast is on.
bool TopTenLastLit(const STopTenSettings& s, const CSwRow& row) {
  return s.hiliteLast && (!s.finiteHilite || row.hiliteLast > 0);
}

bool TopTenSymbolLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  const STopTenSettings& s = *ctx.settings;
  // The symbol has no countdown: it follows the sign of the net change for as long as the switch
  // is on.
  if (!TopTenLitRecord(row, ctx) || !s.hiliteSymbol) return false;
  return TopTenSetLook(TopTenSignColours(s, row.netChangeTick, {look.text, look.back}), look);
}

// The last price and the last sale: their tick while lit, else blue inverted before the open.
bool TopTenLastLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  const STopTenSettings& s = *ctx.settings;
  const CQuoteInfo* record = TopTenLitRecord(row, ctx);
  if (!record) return false;
  // Being lit comes first, even if the tick then changes nothing. The blue inversion is reached
  // when the highlight is off or has run out.
  if (TopTenLastLit(s, row)) {
    return TopTenSetLook(TopTenTickColours(s, record->LastTick, {look.text, look.back}), look);
  }
  // An opening price of zero is taken to mean that the instrument has not opened yet.
  if (record->OpenPrice != 0) return false;
  look.text = TopTenBlueInverted(s.textColor);
  return true;
}

bool TopTenLastChangeLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  const STopTenSettings& s = *ctx.settings;
  if (!TopTenLitRecord(row, ctx) || !TopTenLastLit(s, row)) return false;
  // Uses the tick of the net change, not that of the last price. Column 18 in
  // TopTenHighlightFrames follows the same rule.
  return TopTenSetLook(TopTenTickColours(s, row.netChangeTick, {look.text, look.back}), look);
}

template <bool Bid>
bool TopTenQuoteSideLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  const STopTenSettings& s = *ctx.settings;
  const CQuoteInfo* record = TopTenLitRecord(row, ctx);
  const int countdown = Bid ? row.hiliteBid : row.hiliteAsk;
  // The countdown matters when finiteHilite is on. Otherwise the side stays coloured by its latest
  // tick.
  if (!record || !s.hiliteBidAsk || (s.finiteHilite && countdown <= 0)) return false;
  const char tick = Bid ? record->BidTick : record->AskTick;
  return TopTenSetLook(TopTenTickColours(s, tick, {look.text, look.back}), look);
}

// A new high or low while its countdown runs.
template <bool High>
bool TopTenHighLowLook(const CSwRow& row, const STopTenCells& ctx, SCellLook& look) {
  const STopTenSettings& s = *ctx.settings;
  const int countdown = High ? row.hiliteHigh : row.hiliteLow;
  // Unlike the last price and the quote sides, this needs a running countdown even when
  // finiteHilite is off.
  if (!TopTenLitRecord(row, ctx) || !s.hiliteHiLow || countdown <= 0) return false;
  // The tick is fixed, not read from the quote: a new high is coloured as a rise and a new low as
  // a fall.
  return TopTenSetLook(TopTenTickColours(s, High ? 'U' : 'D', {look.text, look.back}), look);
}

constexpr ColumnAlign kTopTenLeft = ColumnAlign::kLeft;
constexpr ColumnAlign kTopTenCentre = ColumnAlign::kCenter;
constexpr ColumnAlign kTopTenRight = ColumnAlign::kRight;

// Ids are stored in the settings. The status (12) and the two history columns (14, 15) are
// drawn; 13, 18, 26, 27 and 28 are values this list does not carry. Starting widths of -1 are
// the columns that start hidden.
const TopTenColumn kTopTenColumns[] = {
    {0,
     2619U,
     kTopTenLeft,
     kTopTenDefaultWidth,
     {.text = &TopTenSymbol, .look = &TopTenSymbolLook}},
    {1,
     8401U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenKept<CSwRow::kTxtLast>, .look = &TopTenLastLook}},
    {2,
     2835U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenKept<CSwRow::kTxtNetChange>,
      .look = &TopTenChangeLook<&CSwRow::netChangeTick>}},
    {3,
     2841U,
     kTopTenRight,
     kTopTenDefaultWidth,
     {.text = &TopTenKept<CSwRow::kTxtNetChangePct>,
      .look = &TopTenChangeLook<&CSwRow::netChangeTick>}},
    {4,
     7333U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenQuotePrice<&CQuoteInfo::BidPrice>, .look = &TopTenQuoteSideLook<true>}},
    {5,
     7334U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenQuotePrice<&CQuoteInfo::AskPrice>, .look = &TopTenQuoteSideLook<false>}},
    {6, 2609U, kTopTenCentre, kTopTenDefaultWidth, {&TopTenBidAskSizes}},
    {7, 2840U, kTopTenRight, kTopTenVolumeWidth, {&TopTenKept<CSwRow::kTxtVolume>}},
    {8,
     8404U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenKept<CSwRow::kTxtHigh>, .look = &TopTenHighLowLook<true>}},
    {9,
     8405U,
     kTopTenRight,
     kTopTenPriceWidth,
     {.text = &TopTenKept<CSwRow::kTxtLow>, .look = &TopTenHighLowLook<false>}},
    {10, 6700U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtOpen>}},
    {11, 2843U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtLastSize>}},
    {12, 2623U, kTopTenLeft, -1, {}},
    {13, 2741U, kTopTenRight, -1, {}},
    {14, 2844U, kTopTenLeft, kTopTenDefaultWidth, {}},
    {15, 2845U, kTopTenLeft, -1, {}},
    {16, 6699U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtClose>}},
    {17,
     2846U,
     kTopTenRight,
     -1,
     {.text = &TopTenKept<CSwRow::kTxtLastSale>, .look = &TopTenLastLook}},
    {18, 2847U, kTopTenRight, -1, {.look = &TopTenLastChangeLook}},
    {19, "Spread", kTopTenRight, -1, {&TopTenQuotePrice<&CQuoteInfo::Spread>}},
    {20,
     2849U,
     kTopTenRight,
     -1,
     {.text = &TopTenKept<CSwRow::kTxtChange1>, .look = &TopTenChangeLook<&CSwRow::altChangeTick>}},
    {21,
     2850U,
     kTopTenRight,
     -1,
     {.text = &TopTenKept<CSwRow::kTxtChangePct1>,
      .look = &TopTenChangeLook<&CSwRow::altChangeTick>}},
    {22, 2851U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtIndBid>}},
    {23, 2852U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtIndAsk>}},
    {24, 2853U, kTopTenRight, -1, {&TopTenQuoteSize<&CQuoteInfo::BidSize>}},
    {25, 2854U, kTopTenRight, -1, {&TopTenQuoteSize<&CQuoteInfo::AskSize>}},
    {26, 3918U, kTopTenLeft, -1, {}},
    {27, 6453U, kTopTenRight, -1, {}},
    {28, 6454U, kTopTenRight, -1, {}},
    {29, 6054U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtBandHigh>}},
    {30, 6057U, kTopTenRight, -1, {&TopTenKept<CSwRow::kTxtBandLow>}},
};
// The ids run from 0 without a gap, and the settings use them to index widths, so a new column
// needs a larger kColumns. The STopTenSettings constructor repeats the starting widths of the
// table, so the two have to be changed together.
static_assert(std::size(kTopTenColumns) == STopTenSettings::kColumns);

}  // namespace

// Sets the layout a new window starts with. The order becomes 0 to 9, 14, then 10 to 13 and 15
// upwards, and hidden columns get the width -1.
STopTenSettings::STopTenSettings() {
  for (int i = 0; i < kColumns; ++i) {
    order[static_cast<std::size_t>(i)] = i;
    widths[static_cast<std::size_t>(i)] = i <= 9 || i == 14 ? kTopTenDefaultWidth : -1;
  }
  // Overrides the default width given above for the price columns; the volume column follows in
  // the same way.
  for (const int price : {1, 2, 4, 5, 8, 9}) {
    widths[static_cast<std::size_t>(price)] = kTopTenPriceWidth;
  }
  widths[7] = kTopTenVolumeWidth;
  // Columns 0-9 and 14 first, the hidden ones after them in id order.
  std::stable_partition(order.begin(), order.end(), [](int id) { return id <= 9 || id == 14; });
}

// Fills the settings from a section, with a fresh default for a key that is missing or unusable,
// so earlier values of those fields do not linger. The dialog position is the exception: it keeps
// what it held when no text is stored.
void STopTenSettings::Read(const CSettingsSection& section) {
  const STopTenSettings defaults;
  for (const auto& [key, field] : kTopTenColourKeys) {
    int r = 0;
    int g = 0;
    int b = 0;
    const CString text = section.Text(key);
    // A colour needs three numbers: "9 9 9" is taken, while "9 9" gives the default colour.
    this->*field =
        std::sscanf(text.GetString(), "%d %d %d", &r, &g, &b) == 3 ? RGB(r, g, b) : defaults.*field;
  }
  for (const auto& [key, field] : kTopTenIntKeys) this->*field = section.Int(key, defaults.*field);
  for (const auto& [key, field] : kTopTenSwitchKeys) {
    this->*field = section.Switch(key, defaults.*field);
  }
  // The defaults go in first, so that a width which IntList does not write still has a sensible
  // value.
  widths = defaults.widths;
  section.IntList("ColWidths", "", widths.data(), kColumns);
  std::array<int, kColumns + 1> stored{};
  // A negative result is treated as nothing read, so the loop below is skipped and the order comes
  // from the fill-up alone.
  const int read = std::max(
      0, section.IntList("Columns", "0 1 2 3 4 5 6 7 8 9 14", stored.data(), kColumns + 1));
  int count = 0;
  // Takes an id into the order unless it is out of range, already there or the order is full. The
  // search stops at count, because the entries after it are left over from the old order.
  const auto add = [&](int id) {
    if (id < 0 || id >= kColumns || count >= kColumns) return;
    if (std::find(order.begin(), order.begin() + count, id) != order.begin() + count) return;
    order[static_cast<std::size_t>(count++)] = id;
  };
  for (int i = 0; i < read; ++i) add(stored[static_cast<std::size_t>(i)]);
  // Appends the ids the stored list lacked, which keeps the order a permutation of the columns. A
  // stored "3 3 40 1" thus becomes 3, 1, 0, 2, 4 and so on.
  for (int id = 0; id < kColumns; ++id) add(id);
  const CString pos = section.Text("OeDlgPos");
  // The numbers are parsed straight into the members, so a text with one number changes the first
  // and leaves the second.
  if (!pos.IsEmpty()) std::sscanf(pos.GetString(), "%d %d", &oeDlgPos[0], &oeDlgPos[1]);
}

// Stores the switches, numbers, colours and column layout under the keys that Read uses. The
// dialog position is not among them, so this call leaves a stored "OeDlgPos" as it is.
void STopTenSettings::Write(const CSettingsSection& section) const {
  section.SetInt("ColumnsConverted", 1);
  for (const auto& [key, field] : kTopTenSwitchKeys) section.SetSwitch(key, this->*field);
  for (const auto& [key, field] : kTopTenIntKeys) section.SetInt(key, this->*field);
  for (const auto& [key, field] : kTopTenColourKeys) section.SetColour(key, this->*field);
  // Column ids cannot be negative. Widths can, as -1 hides a column, so they go through the other
  // call.
  section.SetIntListNonNeg("Columns", order.data(), kColumns);
  section.SetIntList("ColWidths", widths.data(), kColumns);
}

// The value 5 stands for the program's own setting. Others mean two more decimals than their
// number, so 0 gives 2 and 4 gives 6. The cap applies to both cases, so a program setting of 8
// also gives 6.
int TopTenDecimals(int localPrec, int programDecimals) {
  return std::min(localPrec == 5 ? programDecimals : localPrec + 2, kTopTenMaxDecimals);
}

// In hundreds, 1200 shows as "12". A size that is no round hundred is written in full with a star,
// so 1250 shows as "1250*". With hundreds off it is plain "1250".
CString TopTenSizeText(int size, bool hundreds) {
  CString text;
  if (hundreds && size % 100 == 0) {
    text.Format("%d", size / 100);
  } else {
    text.Format(hundreds ? "%d*" : "%d", size);
  }
  return text;
}

// Marks round hundreds with an "s": 300 gives "3s" and 0 gives "0s", while 350 stays "350".
CString TopTenHundredsText(int size) {
  CString text;
  if (size % 100 == 0) {
    text.Format("%ds", size / 100);
  } else {
    text.Format("%d", size);
  }
  return text;
}

const CColumnTable<CSwRow, STopTenCells>& TopTenColumns() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The row test accepts every row.
  static const CColumnTable<CSwRow, STopTenCells> table{
      kTopTenColumns, {[](const CSwRow&) { return true; }, nullptr}};
  return table;
}

std::pair<COLORREF, COLORREF> TopTenCellColours(const STopTenSettings& s, const CSwRow& row,
                                                int column, COLORREF rowBack) {
  const std::pair<COLORREF, COLORREF> plain{s.textColor, rowBack};
  if (s.hiliteType == 2) {
    // Row highlighting gives every cell of the row the same colours.
    const CQuoteInfo* record = row.quoteInfo.get();
    if (!record) return plain;
    // Equal countdowns, as when both are zero, mean no mark. Otherwise the larger one wins: a high
    // at 5 against a low at 3 marks the row as a high.
    if (s.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
      const COLORREF mark = row.hiliteHigh > row.hiliteLow ? s.highColor : s.lowColor;
      // The mark's colour is not used for this style's cells; TopTenHighlightFrames draws it as a
      // frame around the row.
      if (s.hilite == 1) return {RGB(255, 255, 255), RGB(0, 0, 0)};
      if (s.hilite == 3) return {mark, rowBack};
      return {s.textColor, mark};
    }
    // Tested before the tick, so a row based on the last price shows the inverted colour until
    // there is an opening price.
    if (s.basedOn == 2 && record->OpenPrice == 0) {
      return {TopTenBlueInverted(s.textColor), rowBack};
    }
    return TopTenTickColours(s, TopTenRowTick(s, row, *record), plain);
  }
  SCellLook look{s.textColor, rowBack};
  STopTenCells cells;
  // The look functions get the settings and nothing else, so a new one must not use the formatter
  // or the application settings.
  cells.settings = &s;
  TopTenColumns().Look(row, column, cells, look);
  return {look.text, look.back};
}

// Lists the frames that go with "Hilite" style 1; other styles, and rows without a quote, get
// none. Column -1 stands for the whole row. The conditions mirror those of the cell colours, so
// that a frame goes with a highlighted cell.
std::vector<STopTenFrame> TopTenHighlightFrames(const STopTenSettings& s, const CSwRow& row) {
  std::vector<STopTenFrame> frames;
  const CQuoteInfo* record = row.quoteInfo.get();
  if (s.hilite != 1 || !record) return frames;
  // Ticks other than 'D' and 'U' add no frame.
  const auto byTick = [&frames](int column, char tick) {
    if (tick == 'D') frames.push_back({column, RGB(255, 0, 0)});
    if (tick == 'U') frames.push_back({column, RGB(0, 255, 0)});
  };
  if (s.hiliteType == 2) {
    if (s.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
      // High and low use the user's own colours here, while the cell frames further down use fixed
      // green and red.
      frames.push_back({-1, row.hiliteHigh > row.hiliteLow ? s.highColor : s.lowColor});
    } else {
      byTick(-1, TopTenRowTick(s, row, *record));
    }
    return frames;
  }
  if (s.hiliteType != 3) return frames;
  // The same condition as in TopTenLastLit. It covers the last price (1), the last sale (17) and
  // column 18, which follows the net change tick.
  if (s.hiliteLast && (!s.finiteHilite || row.hiliteLast > 0)) {
    byTick(1, record->LastTick);
    byTick(17, record->LastTick);
    byTick(18, row.netChangeTick);
  }
  if (s.hiliteBidAsk && (!s.finiteHilite || row.hiliteBid > 0)) byTick(4, record->BidTick);
  if (s.hiliteBidAsk && (!s.finiteHilite || row.hiliteAsk > 0)) byTick(5, record->AskTick);
  // The countdown is required whatever finiteHilite says, as in TopTenHighLowLook.
  if (s.hiliteHiLow && row.hiliteHigh > 0) frames.push_back({8, RGB(0, 255, 0)});
  if (s.hiliteHiLow && row.hiliteLow > 0) frames.push_back({9, RGB(255, 0, 0)});
  return frames;
}

std::vector<SwIcon> TopTenStatusIcons(const CSwRow& row) {
  // Starts from the icons shared with other lists. The removal below goes by a range of enum
  // values, so it relies on the opening icons standing together between OpeningBuy and
  // OpeningSeen.
  std::vector<SwIcon> icons = SwRowIcons(row);
  // This list shows no opening imbalance.
  std::erase_if(
      icons, [](SwIcon icon) { return icon >= SwIcon::OpeningBuy && icon <= SwIcon::OpeningSeen; });
  return icons;
}

// Finds which mark lies under a click, with the offset counted from where the icons start. News
// comes first, then the notification, then the market status, and a mark that is not set takes no
// space. A click clears at most one of them, and the result tells the caller which.
TopTenStatusClick ClickTopTenStatus(CSwRow& row, int offset) {
  if (!row.quoteInfo || offset < 0) return TopTenStatusClick::kNothing;
  int slot = 0;
  if (row.Is(CSwRow::kNewsMark)) {
    if (offset < kSwIconStep) {
      row.Set(CSwRow::kNewsMark, false);
      return TopTenStatusClick::kNews;
    }
    slot += kSwIconStep;
  }
  // Without a news mark the slot is 0 and the notification fills the first step. With one, it
  // fills the second.
  if (row.Is(CSwRow::kNotifyMark) && offset < slot + kSwIconStep) {
    row.Set(CSwRow::kNotifyMark, false);
    return TopTenStatusClick::kNotification;
  }
  // Clicks past the marks end up here, however far to the right. A row with no market status has
  // nothing to acknowledge.
  if (!row.Indication() && !row.Halt() && !row.RegImbalance() && !row.InfoImbalance() &&
      !row.OpeningImbalance()) {
    return TopTenStatusClick::kNothing;
  }
  row.AcknowledgeStatus();
  return TopTenStatusClick::kMarketStatus;
}

// Picks the side of the order that a double click opens. With colDblClk on, the bid and ask
// columns decide: takeJoin sells short on the bid and buys on the ask, and without it the sides
// are reversed. Elsewhere, or with colDblClk off, flatBuys decides.
UINT TopTenDoubleClickSide(int column, const STopTenSideRules& rules) {
  // Top-ten rows hold no position: the selling side is a short sale.
  if (rules.colDblClk && column == kTopTenColBid) {
    return rules.takeJoin ? kTextShortSide : kTextBuy;
  }
  if (rules.colDblClk && column == kTopTenColAsk) {
    return rules.takeJoin ? kTextBuy : kTextShortSide;
  }
  return rules.flatBuys ? kTextBuy : kTextShortSide;
}
