/*
 * Turns live quote messages and stored quote records into the rows of a trade and quote tape, and
 * loads and saves the tape's settings. A row is built in the ring's next slot, tested by market,
 * mode and print filters, cleared of parts from other markets, completed from the last quotes kept
 * per market, given its broker names and suffix text, and then committed. Tick marks and kept
 * quotes carry state from row to row, so rows must arrive oldest first; Fill and ShowHistory
 * therefore walk their newest-first lists backwards. A symbol set maps followed roots to market
 * letters and tick states for a tape of several symbols. The history pages through records it owns
 * and says what to fetch when they run out, and the request builders at the end word the matching
 * server requests.
 */
#include "manager/market/tas/TasTape.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "guilib/settings/ColumnLayout.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/services/SymbolTests.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "utility/MsgEnums.h"

namespace {

constexpr int kTasDefaultColumnWidth = 60;

// "Columns" and "ColWidths" over the default layout; a list that does not name every column
// exactly once is not taken (the grid needs each id once).
TasColumnLayout ReadTasColumns(const CSettingsSection& section) {
  TasColumnLayout columns = TasDefaultColumns();
  TasColumnLayout stored = columns;
  if (section.ColumnIds("Columns", "", stored.data(), kTasColumnCount) != kTasColumnCount) {
    return columns;
  }
  // Ids 0, 1, 1 fail at the second 1, because exchange returns the true left by the first. The
  // range test has to come before the indexing.
  std::array<bool, kTasColumnCount> seen{};
  for (const COrvColumn& column : stored) {
    if (column.ColumnId < 0 || column.ColumnId >= kTasColumnCount) return columns;
    if (std::exchange(seen[static_cast<std::size_t>(column.ColumnId)], true)) return columns;
  }
  // Widths are by place: a stored order takes the defaults of its own ids where none are kept.
  for (COrvColumn& column : stored) {
    // The defaults can be indexed by id here only because TasDefaultColumns puts each id at its
    // own index.
    column.Width = columns[static_cast<std::size_t>(column.ColumnId)].Width;
  }
  section.ColumnWidths("ColWidths", stored.data(), kTasColumnCount);
  // A width of 0 means the column is hidden, so a negative stored width counts as hidden too.
  for (COrvColumn& column : stored) column.Width = std::max(column.Width, 0);
  return stored;
}

// A letter of 0 means the row names no market for that part, and it matches no list.
bool TapeListHasLetter(const CString& list, char letter) {
  return letter != 0 && list.Find(letter) >= 0;
}

// A part of a row the window does not show: no price, no size, no market.
void BlankTapePart(STasRow& row, BYTE bit, double& price, int& size, char& market) {
  // Only this part's bit is cleared; the other parts stay. The size becomes -1 and not 0, because
  // the mode filter and CompleteOneSided take a size of 0 as present.
  row.presence = static_cast<BYTE>(row.presence & ~bit);
  price = 0;
  size = -1;
  market = 0;
}

// The colour keys, in the order of STasColours (the tick pairs are kept apart).
struct STapeColourKey {
  const char* key;
  int index;
  const char* fallback;
};
// Reading and writing both run over this table, so an entry added here is loaded and saved alike.
// The four tick colours are stored as two pairs and handled separately in both functions.
constexpr STapeColourKey kTapeColourKeys[] = {
    {"BackColor", STasColours::kBackground, "0 0 0"},
    {"AtBidColor", STasColours::kAtBid, "255 96 96"},
    {"BelowBidColor", STasColours::kBelowBid, "255 96 96"},
    {"AtAskColor", STasColours::kAtAsk, "0 255 0"},
    {"OverAskColor", STasColours::kOverAsk, "0 255 0"},
    {"MidMktColor", STasColours::kMidMarket, "255 255 255"},
    {"BBOColor", STasColours::kBbo, "0 128 255"},
    {"OtherColor", STasColours::kOther, "255 255 0"},
    {"IrregTradeColor", STasColours::kIrregular, "255 169 83"},
    {"GridColor", STasColours::kGrid, "48 48 48"},
};

}  // namespace

// Takes the number at the start of each piece between commas and ignores what follows it in the
// piece. Pieces that are empty, have no leading number or overflow an int are dropped: "12,
// 7x,,abc" gives 12 and 7. Duplicates are kept.
std::vector<int> ParseTasExceptions(const CString& list) {
  std::vector<int> conditions;
  int start = 0;
  while (start < list.GetLength()) {
    int comma = list.Find(',', start);
    if (comma < 0) comma = list.GetLength();
    const CString piece = list.Mid(start, comma - start);
    int condition = 0;
    const char* first = piece.GetString();
    // from_chars does not skip blanks by itself, so leading spaces are stepped over first; without
    // this " 7" would be lost.
    const char* last = first + piece.GetLength();
    while (first < last && *first == ' ') ++first;
    if (std::from_chars(first, last, condition).ec == std::errc()) conditions.push_back(condition);
    start = comma + 1;
  }
  return conditions;
}

// Puts a comma after each number, the last included. ParseTasExceptions reads that back unchanged,
// since its loop ends when the start reaches the end of the text.
CString TasExceptionsText(const std::vector<int>& conditions) {
  CString list;
  for (const int condition : conditions) {
    // The longest entry, "-2147483648,", needs 13 bytes with its terminator.
    char entry[16];
    std::snprintf(entry, sizeof entry, "%d,", condition);
    list += entry;
  }
  return list;
}

// Lays the columns out in id order, index equal to id, which ReadTasColumns relies on. Columns
// outside the range from time to market get width 0 and so start hidden.
TasColumnLayout TasDefaultColumns() {
  TasColumnLayout columns;
  for (int id = 0; id < kTasColumnCount; ++id) {
    const bool shown = id >= kTasTime && id <= kTasMarket;
    columns[static_cast<std::size_t>(id)].Set(id, shown ? kTasDefaultColumnWidth : 0);
  }
  return columns;
}

bool MoveTasColumn(TasColumnLayout& columns, int from, int to) {
  return MoveDroppedColumn(columns, kTasColumnCount, from, to);
}

// Gives 1 for a column the mode shows, 0 for one it hides and -1 for one it does not decide.
// ApplyTasColumnChoice hides on any value of 0 or less, so a -1 handed straight to it hides the
// column as well.
std::array<int, kTasColumnCount> TasColumnsForMode(int mode) {
  std::array<int, kTasColumnCount> shown;
  shown.fill(-1);
  shown[kTasTime] = 1;
  shown[kTasMarket] = 1;
  const int trades = mode == STasSettings::kQuotesOnly ? 0 : 1;
  const int quotes = mode == STasSettings::kTradesOnly ? 0 : 1;
  shown[kTasPrice] = trades;
  shown[kTasSize] = trades;
  // The bid and ask prices go with the quote sizes: a tape of trades has none to show.
  shown[kTasBid] = quotes;
  shown[kTasAsk] = quotes;
  shown[kTasBidAskSize] = quotes;
  return shown;
}

// Changes widths only, never the order. A visible column that stays shown keeps its width, say 85;
// one that was at 0 gets newWidth.
void ApplyTasColumnChoice(TasColumnLayout& columns, const std::array<int, kTasColumnCount>& shown,
                          int newWidth) {
  for (COrvColumn& column : columns) {
    if (column.ColumnId < 0 || column.ColumnId >= kTasColumnCount) continue;
    if (shown[static_cast<std::size_t>(column.ColumnId)] <= 0) {
      column.Width = 0;
    } else if (column.Width <= 0) {
      column.Width = newWidth;
    }
  }
}

void ReadTasSettings(const CSettingsSection& section, STasSettings& settings,
                     STasColours& colours) {
  settings.showHeader = section.Int("ShowHeader", 1) != 0;
  settings.showScroll = section.Int("ShowScroll", 1) != 0;
  settings.mode = section.Int("Mode", STasSettings::kTradesOnly);
  settings.marketFilter = section.Int("Market", STasSettings::kBySymbolMarket);
  settings.sizeThreshold = section.Int("FilterSize", 0);
  settings.options = static_cast<unsigned>(section.Int("TasSettings", 0));
  settings.useExceptions = section.Int("UseExceptions", 0) != 0;
  settings.marketList = section.Text("MarketList");
  settings.exceptions = ParseTasExceptions(section.Text("ExceptionList"));
  settings.gridLines = section.Int("GridLines", 0) != 0;
  for (const STapeColourKey& key : kTapeColourKeys) {
    colours.colour[static_cast<std::size_t>(key.index)] = section.Colour(key.key, key.fallback);
  }
  auto& c = colours.colour;
  section.ColourPair("TickColors", "0,255,0,255,96,96", c[STasColours::kTickUp],
                     c[STasColours::kTickDown]);
  // The neutral pair falls back to the tick pair just read, so the tick pair must be read first. A
  // user who changed only the tick colours gets the same colours for unchanged prices.
  char pair[64];
  std::snprintf(pair, sizeof pair, "%d,%d,%d,%d,%d,%d", GetRValue(c[STasColours::kTickUp]),
                GetGValue(c[STasColours::kTickUp]), GetBValue(c[STasColours::kTickUp]),
                GetRValue(c[STasColours::kTickDown]), GetGValue(c[STasColours::kTickDown]),
                GetBValue(c[STasColours::kTickDown]));
  section.ColourPair("NeutralTickColors", pair, c[STasColours::kNeutralPlus],
                     c[STasColours::kNeutralMinus]);
  settings.columns = ReadTasColumns(section);
}

void WriteTasSettings(const CSettingsSection& section, const STasSettings& settings,
                      const STasColours& colours) {
  section.SetInt("ShowHeader", settings.showHeader ? 1 : 0);
  section.SetInt("ShowScroll", settings.showScroll ? 1 : 0);
  section.SetInt("Mode", settings.mode);
  section.SetInt("Market", settings.marketFilter);
  section.SetInt("FilterSize", settings.sizeThreshold);
  section.SetInt("TasSettings", static_cast<int>(settings.options));
  section.SetInt("UseExceptions", settings.useExceptions ? 1 : 0);
  section.SetText("MarketList", settings.marketList.GetString());
  section.SetText("ExceptionList", TasExceptionsText(settings.exceptions).GetString());
  section.SetInt("GridLines", settings.gridLines ? 1 : 0);
  for (const STapeColourKey& key : kTapeColourKeys) {
    section.SetColour(key.key, colours.colour[static_cast<std::size_t>(key.index)]);
  }
  const auto& c = colours.colour;
  section.SetColourPair("TickColors", c[STasColours::kTickUp], c[STasColours::kTickDown]);
  section.SetColourPair("NeutralTickColors", c[STasColours::kNeutralPlus],
                        c[STasColours::kNeutralMinus]);
  section.SetColumnIds("Columns", settings.columns.data(), kTasColumnCount);
  section.SetColumnWidths("ColWidths", settings.columns.data(), kTasColumnCount, true);
  // ReadTasSettings does not read these four keys; each save removes them from the section.
  for (const char* old : {"ShowTitle", "ShowMenu", "ShowStatus", "ShowTool"}) section.Remove(old);
}

// The ring reuses its row objects, so what an earlier print left must be overwritten here. The
// mark, the broker names and the suffix flag are cleared because later steps set them only in some
// cases.
void STasRow::Assign(const CQuoteMsg& quote) {
  sym = quote.Sym;
  time = quote.UpdateTime.Get();
  // The row tests these bits with its own kHasTrade, kHasBid and kHasAsk, so the message's three
  // flags must have the same values.
  presence = static_cast<BYTE>(quote.Presence[0] &
                               (CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk));
  // A price whose bit is missing becomes 0, whatever the message holds. Sizes are copied as they
  // come, a negative one meaning that there is none.
  tradePrice = HasTrade() ? quote.LastPrice : 0;
  bidPrice = (presence & kHasBid) != 0 ? quote.BidPrice : 0;
  askPrice = (presence & kHasAsk) != 0 ? quote.AskPrice : 0;
  tradeSize = quote.LastSize;
  bidSize = quote.BidSize;
  askSize = quote.AskSize;
  condition = quote.ConditionCode;
  priceDisplay = quote.PriceDisplay;
  instrument = quote.Instrument;
  listingMarket = quote.MarketLetter;
  tradeMarket = quote.LastMarket;
  bidMarket = quote.BidMarket;
  askMarket = quote.AskMarket;
  bbo = quote.TradeIndicator;
  tradeClass = quote.TradeVsQuote;
  tick = 0;
  broker1Code = quote.TextS1;
  broker2Code = quote.TextS4;
  broker1Name.Empty();
  broker2Name.Empty();
  auxPrice = quote.PriceP6;
  extraFlags = static_cast<BYTE>(quote.FlagChar);
  bySuffix = false;
}

void STasRow::Assign(const CQuoteItem& item) {
  sym = item.Sym;
  const CString& lastTime = item.LastTime;
  const CString& bidTime = item.BidTime;
  // Takes the first time that is not empty, in the order trade, bid, ask. TasRecordTime uses the
  // same order, so the time a fetch starts from agrees with the time in the row.
  time = !lastTime.IsEmpty() ? lastTime : !bidTime.IsEmpty() ? bidTime : item.AskTime.Get();
  presence = static_cast<BYTE>(item.Presence[0] & (kHasTrade | kHasBid | kHasAsk));
  tradePrice = HasTrade() ? item.LastPrice : 0;
  bidPrice = (presence & kHasBid) != 0 ? item.BidPrice : 0;
  askPrice = (presence & kHasAsk) != 0 ? item.AskPrice : 0;
  tradeSize = item.LastSize;
  bidSize = item.BidSize;
  askSize = item.AskSize;
  // A negative code becomes 0; IsIrregularTrade treats both as regular.
  condition = std::max(item.ConditionCode, 0);
  priceDisplay = item.PriceDisplay;
  instrument = item.Instrument;
  listingMarket = item.MarketLetter;
  tradeMarket = item.LastMarket;
  bidMarket = item.BidMarket;
  askMarket = item.AskMarket;
  bbo = item.TradeIndicator;
  tradeClass = item.TradeVsQuote;
  tick = 0;
  broker1Code = item.TextS1.Get();
  broker2Code = item.TextS4.Get();
  broker1Name.Empty();
  broker2Name.Empty();
  auxPrice = item.PriceP6();
  extraFlags = static_cast<BYTE>(item.CharC2);
  bySuffix = false;
}

namespace {

// The centres of a row of a symbol with a market suffix, then the quote that stands for a trade
// turned into that trade.
void ShowMarketsBySuffix(STasRow& row, const CString& suffix) {
  // '*' as a market letter stands for the symbol's own suffix. With suffix "AB", bid market 'Q'
  // and ask market '*' the text is "QxAB"; with only an ask market 'Q' it is "xQ".
  const auto centre = [&suffix](char letter) { return letter == '*' ? suffix : CString(letter); };
  CString& text = row.suffixMarkets;
  text.Empty();
  if (row.tradeMarket != 0) {
    text = centre(row.tradeMarket);
  } else if (row.bidMarket != 0 || row.askMarket != 0) {
    if (row.bidMarket != 0) text = centre(row.bidMarket);
    text += 'x';
    if (row.askMarket != 0) text += centre(row.askMarket);
  }
  // The text is finished before the trade market is set below, so a quote turned into a trade
  // still shows its quote's centres.
  row.bySuffix = true;
  // The feed marks a quote that stands for a trade at its auxiliary price.
  if ((row.extraFlags & 0x01) != 0) {
    // This runs from FinishRow, after the filters and the tick mark, so a row that becomes a trade
    // only here has no tick mark. BlankUnpermitted clears extraFlags to keep a barred row from
    // getting here.
    row.tradeMarket = 'B';
    row.tradePrice = row.auxPrice;
    row.presence = static_cast<BYTE>(row.presence | STasRow::kHasTrade);
  }
}

}  // namespace

// A code of 0 or less is regular. The codes 'F' and 'N' are regular too, except for instrument
// 'O', where every positive code is irregular.
bool IsIrregularTrade(int condition, char instrument) {
  if (condition <= 0) return false;
  return instrument == 'O' || (condition != 'F' && condition != 'N');
}

// One matching part is enough. For window letter 'Q', a quote with bid market 'Q' and ask market
// 'N' passes here, and BlankForeignParts clears its ask later. The list filter also looks at the
// listing market.
bool PassesTasMarketFilter(const STasRow& row, const STasSettings& settings, char windowLetter) {
  switch (settings.marketFilter) {
    case STasSettings::kBySymbolMarket:
      return windowLetter == '*' || row.instrument == 'O' || windowLetter == row.tradeMarket ||
             windowLetter == row.bidMarket || windowLetter == row.askMarket;
    case STasSettings::kByMarketList:
      return TapeListHasLetter(settings.marketList, row.listingMarket) ||
             TapeListHasLetter(settings.marketList, row.tradeMarket) ||
             TapeListHasLetter(settings.marketList, row.bidMarket) ||
             TapeListHasLetter(settings.marketList, row.askMarket);
    default:
      return true;
  }
}

bool PassesTasModeFilter(const STasRow& row, int mode) {
  // A size without a price still counts, and 0 is a size; only a negative size means none. One row
  // can be both trade and quote and then passes in each of the three modes.
  const bool trade = row.HasTrade() || row.tradeSize >= 0;
  const bool quote = (row.presence & (STasRow::kHasBid | STasRow::kHasAsk)) != 0 ||
                     row.bidSize >= 0 || row.askSize >= 0;
  switch (mode) {
    case STasSettings::kTradesAndQuotes:
      return trade || quote;
    case STasSettings::kTradesOnly:
      return trade;
    case STasSettings::kQuotesOnly:
      return quote;
    default:
      return false;
  }
}

// Fill uses this combined test. The Push methods call the three filters one by one, because the
// tick has to be marked between the market test and the others.
bool PassesTasFilters(const STasRow& row, const STasSettings& settings, char windowLetter) {
  return PassesTasMarketFilter(row, settings, windowLetter) &&
         PassesTasModeFilter(row, settings.mode) && PassesTasPrintFilters(row, settings);
}

bool PassesTasPrintFilters(const STasRow& row, const STasSettings& settings) {
  // This test comes before the HasTrade check, so a row without a trade price is also dropped when
  // its condition is irregular.
  if (settings.Has(STasSettings::kIrregularFilter) &&
      IsIrregularTrade(row.condition, row.instrument)) {
    // An exception spares a print only from the irregular filter; the size and mixed-lot rules
    // below still apply to it.
    const bool exempt =
        settings.useExceptions && std::find(settings.exceptions.begin(), settings.exceptions.end(),
                                            row.condition) != settings.exceptions.end();
    if (!exempt) return false;
  }
  if (!row.HasTrade()) return true;
  if (settings.Has(STasSettings::kSizeFilter) && row.tradeSize < settings.sizeThreshold) {
    return false;
  }
  // Drops sizes above 100 that are not whole hundreds: 250 goes, while 50, 100 and 300 stay.
  return !(settings.Has(STasSettings::kMixedLotFilter) && row.tradeSize > 100 &&
           row.tradeSize % 100 != 0);
}

// A higher price gives 'U', a lower one 'D', and an equal one turns 'U' into '+' or 'D' into '-',
// which further equal prices keep. After 10.00, the prices 10.05, 10.05, 10.05, 10.04 are marked
// U, +, +, D. Rows without a trade and irregular trades get no mark and leave the state alone, so
// the next regular trade is compared with the last regular one.
void CTasTickState::Mark(STasRow& row) {
  if (!row.HasTrade() || IsIrregularTrade(row.condition, row.instrument)) return;
  char mark = m_lastMark;
  if (row.tradePrice > m_lastPrice) {
    mark = 'U';
  } else if (row.tradePrice < m_lastPrice) {
    mark = 'D';
  } else if (m_lastMark == 'U') {
    mark = '+';
  } else if (m_lastMark == 'D') {
    mark = '-';
  }
  row.tick = mark;
  m_lastPrice = row.tradePrice;
  m_lastMark = mark;
}

// Keeps the last bid and ask of each market under "root.letter" and the best quote under the root
// alone. For root XYZ with bid market 'Q', ask market 'N' and bbo 'B', the bid goes to XYZ.Q and
// XYZ, the ask to XYZ.N only.
void CTasMarketQuotes::Update(const STasRow& row, const CString& root) {
  const auto takeBid = [&row](SQuote& quote) {
    // Only fields the row carries are taken over, so a quote that brings just a new size keeps the
    // price known before.
    if ((row.presence & STasRow::kHasBid) != 0) quote.bidPrice = row.bidPrice;
    if (row.bidSize >= 0) quote.bidSize = row.bidSize;
    if (row.bidMarket != 0) quote.bidMarket = row.bidMarket;
  };
  const auto takeAsk = [&row](SQuote& quote) {
    if ((row.presence & STasRow::kHasAsk) != 0) quote.askPrice = row.askPrice;
    if (row.askSize >= 0) quote.askSize = row.askSize;
    if (row.askMarket != 0) quote.askMarket = row.askMarket;
  };
  if (row.bidMarket != 0) takeBid(At(root + "." + row.bidMarket));
  if (row.askMarket != 0) takeAsk(At(root + "." + row.askMarket));
  // bbo 'B' marks the row's bid as the best, 'A' its ask and 'X' both.
  const bool bestBid = row.bidMarket != 0 && (row.bbo == 'B' || row.bbo == 'X');
  const bool bestAsk = row.askMarket != 0 && (row.bbo == 'A' || row.bbo == 'X');
  if (!bestBid && !bestAsk) return;
  SQuote& consolidated = At(root);
  if (bestBid) takeBid(consolidated);
  if (bestAsk) takeAsk(consolidated);
}

const CTasMarketQuotes::SQuote* CTasMarketQuotes::Find(const CString& key) const {
  const auto found = m_quotes.find(key);
  return found == m_quotes.end() ? nullptr : &found->second;
}

// Clears the parts of a row that passed the market filter through another part. History rows and a
// window on all markets keep everything.
void CTasMarketQuotes::BlankForeignParts(STasRow& row, const STasSettings& settings,
                                         char windowLetter, bool history) {
  if (history || settings.marketFilter == STasSettings::kAllMarkets) return;
  // A part with market letter 0 counts as foreign under the list filter, and also under a window
  // letter other than '*' unless the instrument is 'O'. Its price is cleared with it.
  const auto foreign = [&](char letter) {
    if (settings.marketFilter == STasSettings::kByMarketList) {
      return !TapeListHasLetter(settings.marketList, letter);
    }
    return windowLetter != '*' && row.instrument != 'O' && letter != windowLetter;
  };
  if (foreign(row.tradeMarket)) {
    BlankTapePart(row, STasRow::kHasTrade, row.tradePrice, row.tradeSize, row.tradeMarket);
  }
  if (foreign(row.bidMarket)) {
    BlankTapePart(row, STasRow::kHasBid, row.bidPrice, row.bidSize, row.bidMarket);
  }
  if (foreign(row.askMarket)) {
    BlankTapePart(row, STasRow::kHasAsk, row.askPrice, row.askSize, row.askMarket);
  }
}

// Gives a quote row its missing side, so that both bid and ask can be shown. The best quote is
// preferred when the row's own side is the best; otherwise the last quote of the same market
// serves. It must run after BlankForeignParts, as a side cleared there is one of those to fill.
void CTasMarketQuotes::CompleteOneSided(STasRow& row, const CString& root,
                                        const STasSettings& settings, char windowLetter,
                                        bool history) const {
  if (row.tradeMarket != 0 || (row.bidMarket == 0 && row.askMarket == 0)) return;
  const bool bidIncomplete =
      row.bidMarket == 0 || (row.presence & STasRow::kHasBid) == 0 || row.bidSize < 0;
  // One side at most is filled. When both are incomplete the bid is chosen and the ask stays as it
  // is.
  const bool askIncomplete =
      !bidIncomplete &&
      (row.askMarket == 0 || (row.presence & STasRow::kHasAsk) == 0 || row.askSize < 0);
  if (!bidIncomplete && !askIncomplete) return;
  const bool fillBid = bidIncomplete;
  // This is the mark of the side the row already has: when the bid is missing, the row's ask must
  // be the best ask ('A') for the best bid to belong beside it.
  const char bestMark = fillBid ? 'A' : 'B';
  const char otherMarket = fillBid ? row.askMarket : row.bidMarket;
  const SQuote* source = nullptr;
  if (row.bbo == bestMark || row.bbo == 'X') {
    source = Find(root);
    if (source) {
      const char letter = fillBid ? source->bidMarket : source->askMarket;
      bool passes = true;
      if (!history && settings.marketFilter == STasSettings::kBySymbolMarket) {
        passes = windowLetter == '*' || row.instrument == 'O' || letter == windowLetter;
      } else if (!history && settings.marketFilter == STasSettings::kByMarketList) {
        passes = TapeListHasLetter(settings.marketList, letter);
      }
      if (passes) {
        // Both sides now show best quotes, and 'X' lets TasTextColour colour both. For example an
        // ask of 10.02 from 'Q' with bbo 'A' in a '*' window, beside a kept best bid of 10.00 from
        // 'N', becomes a row with both prices and bbo 'X'.
        row.bbo = 'X';
      } else {
        // The best quote comes from a market this window does not show. Only the row's own side
        // keeps the best mark, and clearing the source leads to the same-market lookup below.
        row.bbo = bestMark;
        source = nullptr;
      }
    }
  }
  if (!source && otherMarket != 0) source = Find(root + "." + otherMarket);
  if (!source) return;
  const auto fill = [&row](BYTE bit, double& price, int& size, char& market, double fromPrice,
                           int fromSize, char fromMarket) {
    // Price, size and market are filled separately and only where missing, so nothing the row
    // brought is overwritten. The presence bit is set only together with a positive price.
    if (fromPrice > 0 && (row.presence & bit) == 0) {
      price = fromPrice;
      row.presence = static_cast<BYTE>(row.presence | bit);
    }
    if (fromSize >= 0 && size < 0) size = fromSize;
    if (market == 0) market = fromMarket;
  };
  if (fillBid) {
    fill(STasRow::kHasBid, row.bidPrice, row.bidSize, row.bidMarket, source->bidPrice,
         source->bidSize, source->bidMarket);
  } else {
    fill(STasRow::kHasAsk, row.askPrice, row.askSize, row.askMarket, source->askPrice,
         source->askSize, source->askMarket);
  }
}

// The order of the tests sets the priority: irregular trades first, then rows without a trade,
// then tick or class colours for regular trades.
COLORREF TasTextColour(const STasRow& row, int column, const STasColours& colours,
                       const STasSettings& settings) {
  const auto& c = colours.colour;
  if (row.HasTrade() && IsIrregularTrade(row.condition, row.instrument)) {
    return c[STasColours::kIrregular];
  }
  if (!row.HasTrade()) {
    // The best-quote colour goes to the price cell of the best side only; the rest of the row,
    // sizes included, gets the other colour.
    const bool bestBid = column == kTasBid && (row.bbo == 'B' || row.bbo == 'X');
    const bool bestAsk = column == kTasAsk && (row.bbo == 'A' || row.bbo == 'X');
    return c[bestBid || bestAsk ? STasColours::kBbo : STasColours::kOther];
  }
  if (settings.Has(STasSettings::kColourByTick)) {
    switch (row.tick) {
      case 'U':
        return c[STasColours::kTickUp];
      case 'D':
        return c[STasColours::kTickDown];
      case '+':
        return c[STasColours::kNeutralPlus];
      case '-':
        return c[STasColours::kNeutralMinus];
      // A trade that was never marked has tick 0 and ends here.
      default:
        return c[STasColours::kOther];
    }
  }
  // The classes run from '1', below the bid, through '3', between bid and ask, to '5', over the
  // ask.
  switch (row.tradeClass) {
    case '1':
      return c[STasColours::kBelowBid];
    case '2':
      return c[STasColours::kAtBid];
    case '3':
      return c[STasColours::kMidMarket];
    case '4':
      return c[STasColours::kAtAsk];
    case '5':
      return c[STasColours::kOverAsk];
    default:
      return c[STasColours::kOther];
  }
}

// The ring gets its full size at once, so the modulo arithmetic below always meets an existing
// slot.
CTasRows::CTasRows() : m_ring(kMaxRows) {}

// Hands out the slot after the newest without moving m_newest. A row turned down before Commit
// leaves the count and the newest row as they were, and the next call gives the same slot again.
STasRow& CTasRows::Next() { return m_ring[(m_newest + 1) % kMaxRows]; }

void CTasRows::Commit() {
  m_newest = (m_newest + 1) % kMaxRows;
  m_size = std::min(m_size + 1, kMaxRows);
  // This count goes on rising when m_size has stopped at kMaxRows, so new rows can still be
  // noticed on a full tape.
  ++m_commits;
}

// Index 0 is the newest row and higher indexes are older. With the newest in slot 2, index 3 wraps
// to the last slot. Adding kMaxRows first keeps the unsigned subtraction from going below zero.
// The index is not checked against the number of rows held.
const STasRow& CTasRows::At(std::size_t index) const {
  return m_ring[(m_newest + kMaxRows - index % kMaxRows) % kMaxRows];
}

// Without a permission callback every market is allowed.
bool CTasTape::Permitted(int marketCode) const { return !m_permitted || m_permitted(marketCode); }

void CTasTape::BlankUnpermitted(STasRow& row, int marketCode) const {
  if (Permitted(marketCode)) return;
  BlankTapePart(row, STasRow::kHasTrade, row.tradePrice, row.tradeSize, row.tradeMarket);
  BlankTapePart(row, STasRow::kHasBid, row.bidPrice, row.bidSize, row.bidMarket);
  BlankTapePart(row, STasRow::kHasAsk, row.askPrice, row.askSize, row.askMarket);
  // Nor the price a quote of it may stand for.
  row.auxPrice = 0;
  // Otherwise ShowMarketsBySuffix could turn the emptied row into a trade again.
  row.extraFlags = 0;
}

// Returns true only when a row was added to the tape. A false return may still have changed the
// tick state and the kept market quotes.
bool CTasTape::Push(const CQuoteMsg& quote, const CString& root, char windowLetter) {
  if (!Permitted(quote.MarketCode)) return false;
  STasRow& row = m_rows.Next();
  row.Assign(quote);
  // Done before the market filter, since the best quote of a market the window does not show may
  // still be needed to complete a later row.
  m_marketQuotes.Update(row, root);
  if (!PassesTasMarketFilter(row, m_settings, windowLetter)) return false;
  // Every print of the window's market centres moves the tick, also one the mode, size,
  // mixed-lot or irregular-trade filter keeps off the tape.
  const bool shown = PassesTasModeFilter(row, m_settings.mode);
  m_tick.Mark(row);
  if (!shown || !PassesTasPrintFilters(row, m_settings)) return false;
  // Blanking comes first because CompleteOneSided refills a side cleared here, from the best quote
  // or from the row's own market.
  CTasMarketQuotes::BlankForeignParts(row, m_settings, windowLetter, false);
  m_marketQuotes.CompleteOneSided(row, root, m_settings, windowLetter, false);
  FinishRow(row);
  m_rows.Commit();
  return true;
}

// Works in two passes: the first picks at most kMaxRows matching records from the newest on, the
// second adds them oldest first, so that ticks and kept quotes build up in time order and the
// newest record ends at index 0. Unlike Push, records that the filters drop do not move the tick
// here.
void CTasTape::Fill(const std::vector<const CQuoteItem*>& newestFirst, const CString& root,
                    char windowLetter) {
  Reset();
  std::vector<const CQuoteItem*> taken;
  STasRow probe;
  for (const CQuoteItem* item : newestFirst) {
    if (taken.size() == CTasRows::kMaxRows) break;
    if (!item || item->Instrument == 'O') continue;
    probe.Assign(*item);
    if (PassesTasFilters(probe, m_settings, windowLetter)) taken.push_back(item);
  }
  for (auto item = taken.rbegin(); item != taken.rend(); ++item) {
    STasRow& row = m_rows.Next();
    row.Assign(**item);
    // A record of a market the station may not see keeps its row, without its prices.
    BlankUnpermitted(row, (*item)->MarketCode);
    // The barred prices are already gone at this point, so they neither move the tick nor enter
    // the kept market quotes.
    m_tick.Mark(row);
    m_marketQuotes.Update(row, root);
    CTasMarketQuotes::BlankForeignParts(row, m_settings, windowLetter, false);
    m_marketQuotes.CompleteOneSided(row, root, m_settings, windowLetter, false);
    FinishRow(row);
    m_rows.Commit();
  }
}

bool CTasTape::Push(const CQuoteMsg& quote, CTasSymbolSet& symbols) {
  if (!Permitted(quote.MarketCode)) return false;
  const CString* letters = symbols.Letters(quote.Sym);
  // A root whose letters were all removed stays in the set with empty text, so both cases have to
  // be tested.
  if (!letters || letters->IsEmpty()) return false;
  STasRow& row = m_rows.Next();
  row.Assign(quote);
  m_marketQuotes.Update(row, quote.Sym);
  // Any of the root's symbols takes the print; one symbol's blanking is that symbol's letter.
  const bool anyCentre = letters->Find('*') >= 0;
  // A root followed by one letter blanks like a window of that letter; with several, as in "QN",
  // '*' is used so that no followed market's part is cleared by another's letter.
  const char windowLetter = anyCentre || letters->GetLength() != 1 ? '*' : (*letters)[0];
  bool taken = anyCentre;
  for (int i = 0; !taken && i < letters->GetLength(); ++i) {
    taken = PassesTasMarketFilter(row, m_settings, (*letters)[i]);
  }
  if (!taken) return false;
  const bool shown = PassesTasModeFilter(row, m_settings.mode);
  // Builds the key that TickKey makes for a symbol with a letter, such as XYZ.Q. The state for
  // that market and the one for the whole root both advance; when both mark the row, the root's
  // mark remains because it comes second.
  CString symbol = quote.Sym;
  symbol += '.';
  symbol += row.tradeMarket;
  for (CTasTickState* tick : {symbols.Tick(symbol), symbols.Tick(quote.Sym)}) {
    if (tick) tick->Mark(row);
  }
  if (!shown || !PassesTasPrintFilters(row, m_settings)) return false;
  CTasMarketQuotes::BlankForeignParts(row, m_settings, windowLetter, false);
  m_marketQuotes.CompleteOneSided(row, quote.Sym, m_settings, windowLetter, false);
  // The kept quotes are looked up under quote.Sym, so the typed root goes in only after that. It
  // must be there before FinishRow, which asks for the server symbol and broker names by row.sym.
  row.sym = symbols.TypedRoot(quote.Sym);
  FinishRow(row);
  m_rows.Commit();
  return true;
}

// A symbol for all markets ('*') has the bare root as key, others "root.letter". Push builds the
// same keys by hand, so the two must change together.
CString CTasSymbolSet::TickKey(const SSymbol& symbol) {
  CString key = symbol.root;
  if (symbol.letter != '*') {
    key += '.';
    key += symbol.letter;
  }
  return key;
}

// Fails on an empty root and when the set is full. Adding a symbol again changes neither its
// letters nor its tick state, since try_emplace leaves an existing state running.
bool CTasSymbolSet::Add(const SSymbol& display, const SSymbol& typed) {
  if (display.root.IsEmpty() || Size() >= kMaxSymbols) return false;
  CString& shown = m_display[display.root];
  if (shown.Find(display.letter) < 0) shown += display.letter;
  m_ticks.try_emplace(TickKey(display));
  if (!typed.root.IsEmpty()) {
    CString& entered = m_typed[typed.root];
    if (entered.Find(typed.letter) < 0) entered += typed.letter;
    m_rootOf[display.root] = typed.root;
  }
  return true;
}

// Returns true when the root has no letters left, and false while some remain or when the root is
// unknown. The root's entry itself stays with an empty text, which Push and FollowedRoots skip.
bool CTasSymbolSet::Remove(const SSymbol& display, const SSymbol& typed) {
  bool rootEmpty = false;
  if (auto shown = m_display.find(display.root); shown != m_display.end()) {
    shown->second.Remove(display.letter);
    rootEmpty = shown->second.IsEmpty();
  }
  m_ticks.erase(TickKey(display));
  if (auto entered = m_typed.find(typed.root); entered != m_typed.end()) {
    entered->second.Remove(typed.letter);
  }
  return rootEmpty;
}

void CTasSymbolSet::Clear() {
  m_display.clear();
  m_typed.clear();
  m_rootOf.clear();
  m_ticks.clear();
}

// Counts typed symbols, one for each letter: a root typed with "Q" and with "*" counts as two.
// Symbols added without a typed root are not counted.
std::size_t CTasSymbolSet::Size() const {
  std::size_t size = 0;
  for (const auto& [root, letters] : m_typed) size += static_cast<std::size_t>(letters.GetLength());
  return size;
}

const CString* CTasSymbolSet::Letters(const CString& root) const {
  const auto found = m_display.find(root);
  return found == m_display.end() ? nullptr : &found->second;
}

// An unmapped root is returned as the caller's own argument, so the reference must not be kept
// longer than that argument lives.
const CString& CTasSymbolSet::TypedRoot(const CString& displayRoot) const {
  const auto found = m_rootOf.find(displayRoot);
  return found == m_rootOf.end() ? displayRoot : found->second;
}

std::vector<std::pair<CString, CString>> CTasSymbolSet::FollowedRoots() const {
  std::vector<std::pair<CString, CString>> roots;
  for (const auto& [root, letters] : m_display) {
    if (!letters.IsEmpty()) roots.emplace_back(root, letters);
  }
  return roots;
}

std::vector<CString> CTasSymbolSet::TypedSymbols(CString (*join)(const CString&, char)) const {
  std::vector<CString> symbols;
  for (const auto& [root, letters] : m_typed) {
    for (int i = 0; i < letters.GetLength(); ++i) symbols.push_back(join(root, letters[i]));
  }
  return symbols;
}

CTasTickState* CTasSymbolSet::Tick(const CString& symbol) {
  const auto found = m_ticks.find(symbol);
  return found == m_ticks.end() ? nullptr : &found->second;
}

// A symbol counts only when a comma follows it, as ListText writes them; text after the last comma
// is not taken. Blank pieces are skipped.
std::vector<CString> CTasSymbolSet::ParseList(const CString& text, bool* full) {
  std::vector<CString> symbols;
  if (full) *full = false;
  int start = 0;
  for (int comma = text.Find(',', start); comma >= 0; comma = text.Find(',', start)) {
    // Reached when another comma follows after kMaxSymbols symbols; the rest of the text is then
    // ignored and the caller is told through full.
    if (symbols.size() == kMaxSymbols) {
      if (full) *full = true;
      break;
    }
    CString symbol = text.Mid(start, comma - start);
    symbol.Trim();
    if (!symbol.IsEmpty()) symbols.push_back(symbol);
    start = comma + 1;
  }
  return symbols;
}

CString CTasSymbolSet::ListText(const std::vector<CString>& symbols) {
  CString text;
  for (const CString& symbol : symbols) text += symbol + ",";
  return text;
}

// Shows a history page as it is: no filters, no blanking by market and no completing of quotes.
// The records must not be null, since they are dereferenced unchecked.
void CTasTape::ShowHistory(const std::vector<const CQuoteItem*>& newestFirst) {
  Reset();
  const std::size_t shown = std::min(newestFirst.size(), CTasRows::kMaxRows);
  // Counts down from the oldest record shown to index 0: three records go in as 2, 1, 0. The test
  // before the decrement ends the loop without an unsigned wrap.
  for (std::size_t i = shown; i-- > 0;) {
    STasRow& row = m_rows.Next();
    row.Assign(*newestFirst[i]);
    BlankUnpermitted(row, newestFirst[i]->MarketCode);
    m_tick.Mark(row);
    FinishRow(row);
    m_rows.Commit();
  }
}

void CTasTape::FinishRow(STasRow& row) const {
  NameBrokers(row);
  const CString server = m_serverSymbol ? m_serverSymbol(row.sym) : row.sym;
  // The last two characters of the server symbol serve as the suffix text. Without a callback the
  // row's own symbol is tested.
  if (CSymbolTests::HasMarketSuffixText(server)) ShowMarketsBySuffix(row, server.Right(2));
}

// Names stay empty, as Assign left them, when there is no callback or no code.
void CTasTape::NameBrokers(STasRow& row) const {
  if (!m_brokerNames) return;
  if (!row.broker1Code.IsEmpty()) row.broker1Name = m_brokerNames(row.sym, row.broker1Code);
  if (!row.broker2Code.IsEmpty()) row.broker2Name = m_brokerNames(row.sym, row.broker2Code);
}

CString TasRecordTime(const CQuoteItem& item) {
  if (!item.LastTime.IsEmpty()) return item.LastTime;
  if (!item.BidTime.IsEmpty()) return item.BidTime;
  return item.AskTime.Get();
}

void CTasHistory::Clear() {
  m_records.clear();
  // These point into the records just destroyed, so they must be dropped with them.
  m_pageStart = m_pageEnd = m_previousStart = nullptr;
}

// Finds a record by address, not by content. This works across insertions because the vector holds
// unique_ptrs, so the records themselves do not move. Gives -1 for null or a record not held.
std::ptrdiff_t CTasHistory::IndexOf(const CQuoteItem* record) const {
  if (!record) return -1;
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    if (m_records[i].get() == record) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// Adds a server reply to the records, which are held newest first, and settles the page start that
// PageOlder or PageNewer left open. Records the mode does not show are dropped. The return value
// tells whether anything was added.
bool CTasHistory::Take(const std::vector<const CQuoteItem*>& records, char type, int echoedCount,
                       const CString& root, int mode) {
  if (records.empty() || !records.front() || records.front()->Sym != root) {
    // A reply that is empty or for another root must not leave the window without a page, so the
    // start from before the request comes back.
    if (!m_pageStart) m_pageStart = m_previousStart;
    return false;
  }
  // For a '>' reply the page starts so that the last echoedCount records belong to it: of 120
  // records for a count of 100, the one at index 20 starts the page.
  const int startIndex = std::max(static_cast<int>(records.size()) - echoedCount, 0);
  STasRow probe;
  std::size_t headAt = 0;  // where the next record of a '>' reply goes
  int added = 0;
  for (const CQuoteItem* record : records) {
    if (!record) continue;
    probe.Assign(*record);
    if (!PassesTasModeFilter(probe, mode)) continue;
    // The history keeps its own copy, so the caller's records need not outlive the call.
    auto copy = std::make_unique<CQuoteItem>(*record);
    const CQuoteItem* kept = copy.get();
    if (type == '<') {
      m_records.push_back(std::move(copy));
      // When PageOlder already found held records for the new page, the start is set and stays;
      // otherwise the first older record begins the page.
      if (!m_pageStart) m_pageStart = kept;
    } else {
      // The insert position moves along with each record, so a reply a, b, c before a held x gives
      // a, b, c, x and not c, b, a, x.
      m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(headAt++), std::move(copy));
      if (!m_pageStart && added == startIndex) m_pageStart = kept;
    }
    ++added;
  }
  // Covers a reply whose records were all dropped, or too few kept to reach startIndex.
  if (!m_pageStart) m_pageStart = m_previousStart;
  return added > 0;
}

// Returns up to count records from the page start towards older ones and remembers the last as
// m_pageEnd, from which PageOlder goes on. It therefore has to run before the next PageOlder. A
// negative count gives an empty page.
std::vector<const CQuoteItem*> CTasHistory::Page(int count) {
  std::vector<const CQuoteItem*> page;
  const std::ptrdiff_t start = IndexOf(m_pageStart);
  if (start < 0) {
    if (m_pageStart && !m_records.empty()) m_pageEnd = m_records.back().get();
    return page;
  }
  for (auto i = static_cast<std::size_t>(start);
       i < m_records.size() && page.size() < static_cast<std::size_t>(std::max(count, 0)); ++i) {
    page.push_back(m_records[i].get());
  }
  if (!page.empty()) m_pageEnd = page.back();
  return page;
}

// Returns true when the held records fill the whole next page. On false, a set fetch says what to
// request, and an untouched one that there was no page to move from. With 50 records, the page end
// at index 39 and count 20, the page starts at 40 and 10 more are asked for from the time of
// record 49.
bool CTasHistory::PageOlder(int count, SFetch& fetch) {
  fetch = SFetch();
  m_previousStart = m_pageStart;
  m_pageStart = nullptr;
  const std::ptrdiff_t end = IndexOf(m_pageEnd);
  if (end < 0 || m_records.empty()) {
    m_pageStart = m_previousStart;
    return false;
  }
  const auto after = static_cast<int>(m_records.size()) - static_cast<int>(end) - 1;
  if (after > 0) m_pageStart = m_records[static_cast<std::size_t>(end) + 1].get();
  if (after >= count) return true;
  // The rest from the server, before the oldest record held.
  fetch.type = '<';
  fetch.count = count - after;
  fetch.time = TasRecordTime(*m_records.back());
  return false;
}

// Moves the start towards index 0. From start 30 with count 20 it becomes 10 and nothing is
// fetched. From start 5, 15 newer records are asked for, which together with the 5 held make the
// page.
bool CTasHistory::PageNewer(int count, SFetch& fetch) {
  fetch = SFetch();
  const std::ptrdiff_t start = IndexOf(m_pageStart);
  if (start < 0) return false;
  const int found = std::min(static_cast<int>(start), count);
  if (found >= count) {
    m_pageStart = m_records[static_cast<std::size_t>(start - found)].get();
    return true;
  }
  // The start is left open until Take sets it from the reply or puts this one back; Page returns
  // nothing in between.
  m_previousStart = m_pageStart;
  m_pageStart = nullptr;
  // The rest from the server, after the newest record held.
  fetch.type = '>';
  fetch.count = count - found;
  fetch.time = TasRecordTime(*m_records.front());
  return false;
}

// Rows, tick state and kept quotes belong to one run of prints and are dropped together; a
// leftover price would give the first new trade a false mark. Settings and callbacks stay.
void CTasTape::Reset() {
  m_rows.Clear();
  m_tick.Reset();
  m_marketQuotes.Clear();
}

std::unique_ptr<CQuoteRqstMsg> MakeTasSnapshotRequest(const CString& root, char letter,
                                                      bool subscribe) {
  auto request = std::make_unique<CQuoteRqstMsg>();
  request->Object = "-QUOTES-";
  request->RqstId = -2;
  request->Level = 1;
  request->Registering = subscribe;
  request->SnapQuote = subscribe;
  request->FundamentalData = 1;
  // AddSym gets the market letter as text, so it is made into a terminated string of one
  // character.
  const char suffix[2] = {letter, 0};
  request->AddSym(root.GetString(), suffix);
  return request;
}

// Builds the request that starts or stops the tape's data, optionally with a history fetch. Letter
// 'O' clears the object name and is sent as it is; for other letters the mode picks the symbol
// suffix and the record type.
std::unique_ptr<CQuoteRqstMsg> MakeTasTapeRequest(const STasTapeRequest& what) {
  auto request = std::make_unique<CQuoteRqstMsg>();
  request->Object = "-MDCHARTS-";
  request->Level = 1;
  request->Registering = what.subscribe;
  request->SnapQuote = what.subscribe;
  request->FundamentalData = 1;
  if (what.letter == 'O') {
    request->Object.Empty();
    request->AddSym(what.root.GetString(), "O");
  } else {
    const bool tradesOnly = what.mode == STasSettings::kTradesOnly;
    request->AddSym(what.root.GetString(), tradesOnly ? "t" : "&");
    // 'B' is used only for history in quotes-only mode; a live quotes-only tape asks with 'Q', as
    // the mixed mode does.
    request->TimeSalesType =
        tradesOnly ? 'T' : (what.mode == STasSettings::kQuotesOnly && what.history ? 'B' : 'Q');
  }
  // The history fields are sent only when subscribing; a request to stop never carries them, even
  // with history set.
  if (what.subscribe && what.history) {
    request->MsgType = MsgTypes::TimeSalesRqstMsg;
    request->Time = what.time;
    request->RecordCnt = what.recordCount;
    request->RqstType = what.historyType;
    request->SpecialInst = 8;
  } else {
    // A tape of one symbol in trades-only mode asks for 100 records; with several symbols or with
    // quotes it asks for 1.
    request->RecordCnt = what.mode == STasSettings::kTradesOnly && !what.several ? 100 : 1;
  }
  return request;
}

// Gives the second after the chosen time as HHMMSS, held within one day: 9:30:00 becomes "093001",
// while 23:59:59 stays "235959" because the sum is clamped to the last second. A negative sum
// gives "000000".
CString TasHistoryTime(int hours, int minutes, int seconds) {
  int total = std::clamp(hours * 3600 + minutes * 60 + seconds + 1, 0, 24 * 3600 - 1);
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d%02d", total / 3600, total / 60 % 60, total % 60);
  return text;
}
