/*
 * Turns pushed alerts and list replies into rows of ready-made text, then sorts, filters and
 * colours those rows. Both sources end up in one form, an entry whose StatusBits hold flag bytes A
 * and B, from which BuildTexts picks kind, description and side by the rules of the row's family.
 * Sorting, filtering and colouring read these stored results, so a later change to a row's entry
 * or family needs BuildTexts again. CMdxRowList keeps filled rows ahead of blank ones, and its
 * fill count, sort state and unsorted head have to change together. The filter, the look and the
 * symbol list each have a reading and a writing half that must agree on keys and format.
 */
#include "manager/market/mktstatus/MdxRows.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

// The side texts; the window colours a row's side and quantity by them.
constexpr UINT kTextMdxBuySide = 8600;
constexpr UINT kTextMdxSellSide = 8601;
constexpr UINT kTextMdxNasdaqImbalance = 4795;
constexpr UINT kTextMdxBuyQty = 6189;
constexpr UINT kTextMdxSellQty = 6188;
constexpr UINT kTextMdxNoEvent = 6187;
constexpr UINT kTextMdxLowPrice = 6175;
constexpr UINT kTextMdxHighPrice = 6176;
constexpr UINT kTextMdxTradeNotice = 6174;
constexpr UINT kTextMdxTradeTime = 6180;
constexpr UINT kTextMdxSecurityPrice = 6186;

// Column captions.
constexpr UINT kTextMdxKindTitle = 4541;

// Pairs a reason code with the resource id of its text; the code is compared as a whole string.
struct SMdxCodeText {
  const char* code;
  UINT text;
};

// The halt reasons of the Nasdaq family, matched exactly.
constexpr SMdxCodeText kMdxNasdaqHaltReasons[] = {
    {"T1", 5078}, {"T2", 5079},  {"T6", 5080},  {"T8", 5123}, {"T12", 5124},  {"H4", 5125},
    {"H9", 5126}, {"H10", 5127}, {"H11", 5152}, {"O1", 5153}, {"IPO1", 5154}, {"M1", 5155},
    {"M2", 5156}, {"T3", 5157},  {"R4", 5134},  {"R9", 5135}, {"C3", 5136},   {"C4", 5137},
    {"C9", 5138}, {"C11", 5139}, {"R1", 5140},  {"R2", 5141}, {"IPOQ", 5142}, {"IPOE", 5143},
};

// Pairs a number, or a character code taken as a number, with a text id. MdxTextOf searches these
// tables, and id 0 is kept free to mean no match.
struct SMdxNumberText {
  int number;
  UINT text;
};

constexpr SMdxNumberText kMdxBovespaEvents[] = {{2, 5115},  {4, 2626},  {17, 2627},
                                                {18, 2628}, {20, 6535}, {21, 2629}};
constexpr SMdxNumberText kMdxIndicationEvents[] = {{5, 6170}, {6, 6171}, {13, 6172}, {14, 6173}};
constexpr SMdxNumberText kMdxSecurityEvents[] = {
    {500, 6181}, {501, 6182}, {502, 6183}, {503, 6184}};
constexpr SMdxNumberText kMdxSecuritySubtypes[] = {
    {1, 6642}, {2, 6643}, {3, 6644}, {4, 6645}, {5, 6646}};
constexpr SMdxNumberText kMdxNasdaqCrosses[] = {{'O', 4796}, {'C', 4797}, {'H', 4798}};
constexpr SMdxNumberText kMdxNasdaqDirections[] = {
    {'B', 4799}, {'S', 4800}, {'N', 4801}, {'O', 4802}};
constexpr SMdxNumberText kMdxHaltLetters[] = {
    {'D', 5119}, {'E', 5120}, {'I', 5121}, {'J', 5122}, {'K', 6159}, {'M', 6160}, {'P', 6161},
    {'Q', 6162}, {'T', 6163}, {'V', 6164}, {'X', 6165}, {'Y', 6166}, {'Z', 6167}};
constexpr SMdxNumberText kMdxFirstConditions[] = {{'1', 6190}, {'2', 6191}, {'3', 6192}};
constexpr SMdxNumberText kMdxSecondConditions[] = {
    {'A', 6193}, {'B', 6194}, {'C', 6195}, {'D', 6196}, {'E', 6197}};
// By the side bits 1 to 3 of each imbalance kind.
constexpr UINT kMdxSecondInfoTexts[] = {5148, 5149, 5150};
constexpr UINT kMdxInfoTexts[] = {5151, 5158, 5110};
constexpr UINT kMdxRegTexts[] = {5111, 5112, 5113};
// By the halt status 1 to 5 (6 and 7 have none).
constexpr UINT kMdxHaltTexts[] = {5114, 5115, 5116, 5117, 5118};
// By the qualifier code.
constexpr SMdxNumberText kMdxImbalanceQualifiers[] = {{1, 6177}, {2, 6179}};
constexpr SMdxNumberText kMdxIndicationQualifiers[] = {{1, 6177}, {2, 6178}, {3, 6179}};

// Linear search that returns the first match. A number the table lacks gives 0, which MdxText
// turns into an empty string and MdxAddQualifier into no change, so unknown codes pass without an
// error.
template <std::size_t N>
UINT MdxTextOf(const SMdxNumberText (&table)[N], int number) {
  for (const SMdxNumberText& row : table) {
    if (row.number == number) return row.text;
  }
  return 0;
}

CString MdxText(UINT id) { return id ? LoadResText(id) : CString(); }

CString MdxQuantityText(int qty) {
  return CString(ApplyDisplaySeparators(std::to_string(qty)).c_str());
}

// The buy or the sell quantity into the description, with its side.
void MdxAddImbalanceQty(CMdxRow& row) {
  // The existing description goes in as a format argument and the result replaces it, so it must
  // be set before this call. A positive Qty3 wins even when Qty4 is positive too, the same
  // precedence as ShownQty. With neither positive the side stays empty and the row gets no buy or
  // sell colour.
  if (row.entry.Qty3 > 0) {
    row.description =
        FormatResText(kTextMdxBuyQty, row.description, MdxQuantityText(row.entry.Qty3));
    row.side = LoadResText(kTextMdxBuySide);
  } else if (row.entry.Qty4 > 0) {
    row.description =
        FormatResText(kTextMdxSellQty, row.description, MdxQuantityText(row.entry.Qty4));
    row.side = LoadResText(kTextMdxSellSide);
  }
}

void MdxAddQualifier(CMdxRow& row, UINT text) {
  if (text) row.description = FormatResText(text, row.description);
}

void MdxNasdaqTexts(CMdxRow& row) {
  const CMdx2Item& e = row.entry;
  // The imbalance is tested before the halt, so a row with both flags is shown as an imbalance. A
  // row with neither leaves all three texts as BuildTexts emptied them.
  if ((row.FlagsB() & kMdxInfoSideBits) != 0) {
    row.kind = LoadResText(kTextMdxNasdaqImbalance);
    row.description = MdxText(MdxTextOf(kMdxNasdaqCrosses, e.Code5));
    row.description += MdxText(MdxTextOf(kMdxNasdaqDirections, e.Code4));
    MdxAddImbalanceQty(row);
    return;
  }
  if ((row.FlagsA() & kMdxHaltBits) == 0) return;
  row.kind = "Hlt";
  for (const SMdxCodeText& reason : kMdxNasdaqHaltReasons) {
    // The whole code has to match, so "T12" can't be taken for "T1". A code outside the table
    // falls through to the choice by Number2 below.
    if (e.Text3 == reason.code) {
      row.description = LoadResText(reason.text);
      return;
    }
  }
  constexpr SMdxNumberText kByEvent[] = {{'H', 5145}, {'Q', 5146}, {'T', 5147}};
  row.description = MdxText(MdxTextOf(kByEvent, e.Number2));
}

void MdxBovespaTexts(CMdxRow& row) {
  if ((row.FlagsA() & kMdxHaltBits) == 0) return;
  row.kind = "Hlt";
  row.description = MdxText(MdxTextOf(kMdxBovespaEvents, row.entry.Number2));
}

// The kind and description of the general rules; false for a row with no flag at all.
bool MdxGeneralKind(CMdxRow& row) {
  // The branches form a precedence: a row with several flags gets the texts of the first kind that
  // matches. IsMdxRowHidden tests the kinds in the same order, so a change here has to be made
  // there too.
  const CMdx2Item& e = row.entry;
  const unsigned a = row.FlagsA();
  const unsigned b = row.FlagsB();
  // Shared by the three imbalance kinds. The side bits must already be shifted down to 1 to 3,
  // since they index a three-element table after subtracting 1; each caller's test for nonzero
  // bits rules out 0. The text is loaded first because the quantity and the qualifier are then
  // formatted around it.
  const auto imbalance = [&](const char* kind, const UINT(&texts)[3], unsigned sideBits) {
    row.kind = kind;
    row.description = LoadResText(texts[sideBits - 1]);
    MdxAddImbalanceQty(row);
    MdxAddQualifier(row, MdxTextOf(kMdxImbalanceQualifiers, e.Number3));
  };
  if ((b & kMdxSecondInfoSideBits) != 0) {
    // The side sits in bits 4 and 5 here, so it is shifted down first: 0x20 becomes 2 and picks
    // the second text, 5149.
    imbalance("Info", kMdxSecondInfoTexts, (b & kMdxSecondInfoSideBits) >> 4);
  } else if ((b & kMdxInfoSideBits) != 0) {
    imbalance("Info", kMdxInfoTexts, b & kMdxInfoSideBits);
  } else if ((a & kMdxRegSideBits) != 0) {
    imbalance("Reg", kMdxRegTexts, a & kMdxRegSideBits);
  } else if ((a & kMdxHaltBits) != 0) {
    row.kind = "Hlt";
    // The three halt bits give 1 to 7, never 0, because the branch needs one of them set. For
    // example 0x0C gives 3, which picks text 5116; 6 and 7 pass the end of the table and leave the
    // description empty for the letters below to fill.
    const unsigned status = (a & kMdxHaltBits) >> 2;
    if (status <= std::size(kMdxHaltTexts))
      row.description = LoadResText(kMdxHaltTexts[status - 1]);
    row.description += MdxText(MdxTextOf(kMdxHaltLetters, e.Code1));
    if (e.Code2 == 'Y') row.description += LoadResText(6168);
    if (e.Code3 == 'Y') row.description += LoadResText(6169);
  } else if ((a & kMdxIndicationBit) != 0) {
    row.kind = "Ind";
    row.description = MdxText(MdxTextOf(kMdxIndicationEvents, e.Number2));
    // Each price wraps the description built so far, so with both present the low price is worked
    // in before the high one, and the qualifier goes around the result. A price of 0 or less adds
    // nothing.
    if (e.Price1 > 0) row.description = FormatResText(kTextMdxLowPrice, row.description, e.Price1);
    if (e.Price2 > 0) row.description = FormatResText(kTextMdxHighPrice, row.description, e.Price2);
    MdxAddQualifier(row, MdxTextOf(kMdxIndicationQualifiers, e.Number3));
  } else if ((a & kMdxTradeNoticeBit) != 0) {
    row.kind = "Trd";
    row.description = LoadResText(kTextMdxTradeNotice);
    if (!e.Time1.IsEmpty()) {
      row.description =
          FormatResText(kTextMdxTradeTime, row.description, ToTimeDisplay(e.Time1.GetString()));
    }
  } else if ((b & kMdxSecurityBit) != 0) {
    row.kind = "Sec";
    row.description = "Security Info";
    // The texts go from general to specific, each replacing the one before: the fixed words, then
    // the event's text, then the subtype's. A number without a text keeps the earlier one.
    if (const UINT text = MdxTextOf(kMdxSecurityEvents, e.Number2)) {
      row.description = LoadResText(text);
    }
    if (const UINT text = MdxTextOf(kMdxSecuritySubtypes, row.secInfoSubtype)) {
      row.description = LoadResText(text);
    }
    if (e.Price1 > 0.0) {
      row.description = FormatResText(kTextMdxSecurityPrice, row.description, e.Price1);
    }
  } else {
    // The kind stays empty for such a row, though it still has a description.
    row.description = LoadResText(kTextMdxNoEvent);
    return false;
  }
  return true;
}

// Each character of the two strings is a condition of its own, looked up in that string's table
// and appended in order. "13" in LongText1 adds texts 6190 and 6192; a character missing from the
// table adds nothing.
void MdxAddConditions(CMdxRow& row) {
  for (int i = 0; i < row.entry.LongText1.GetLength(); ++i) {
    row.description += MdxText(MdxTextOf(kMdxFirstConditions, row.entry.LongText1[i]));
  }
  for (int i = 0; i < row.entry.LongText2.GetLength(); ++i) {
    row.description += MdxText(MdxTextOf(kMdxSecondConditions, row.entry.LongText2[i]));
  }
}

// ---- The columns

template <class T>
int MdxOrder(T a, T b) {
  // Uses only the less-than operator and gives exactly -1, 0 or 1, so MdxCompareRows can return it
  // directly.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Cuts the result of Compare down to its sign, to match MdxOrder.
int MdxTextOrder(const CString& a, const CString& b) {
  const int result = a.Compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

CString MdxTimeCell(const CMdxRow& row, const SMdxContext&) { return row.entry.Time2; }
CString MdxKindCell(const CMdxRow& row, const SMdxContext&) { return row.kind; }
CString MdxSymbolCell(const CMdxRow& row, const SMdxContext&) { return row.entry.Symbol; }
CString MdxDescriptionCell(const CMdxRow& row, const SMdxContext&) { return row.description; }
CString MdxSideCell(const CMdxRow& row, const SMdxContext&) { return row.side; }
// A row without an imbalance quantity shows an empty cell rather than 0. The context's formatter
// is used when one is set, otherwise the plain text with separators.
CString MdxQtyCell(const CMdxRow& row, const SMdxContext& ctx) {
  const int qty = row.ShownQty();
  if (qty <= 0) return {};
  return ctx.formatQuantity ? ctx.formatQuantity(qty) : MdxQuantityText(qty);
}
CString MdxMarketCell(const CMdxRow& row, const SMdxContext&) { return row.market; }
// Shared by both price columns. Zero and negative prices count as absent and give an empty cell;
// without a formatter in the context 12.5 becomes "12.50".
CString MdxPriceText(double price, const SMdxContext& ctx) {
  if (price <= 0) return {};
  if (ctx.formatPrice) return ctx.formatPrice(price);
  CString text;
  text.Format("%.2f", price);
  return text;
}
CString MdxFirstPriceCell(const CMdxRow& row, const SMdxContext& ctx) {
  return MdxPriceText(row.entry.Price3, ctx);
}
CString MdxSecondPriceCell(const CMdxRow& row, const SMdxContext& ctx) {
  return MdxPriceText(row.entry.Price4, ctx);
}
CString MdxCountCell(const CMdxRow& row, const SMdxContext&) {
  if (row.entry.Number4 <= 0) return {};
  CString text;
  text.Format("%d", row.entry.Number4);
  return text;
}

// Makes the column id part of the function, so each table row below can name a comparison that
// takes no id. The context is not used, so the order never depends on how cells are formatted.
template <int Id>
int MdxColumnOrder(const CMdxRow& a, const CMdxRow& b, const SMdxContext&) {
  return MdxCompareRows(a, b, Id);
}

using MdxColumn = SColumn<CMdxRow, SMdxContext>;

// The time, kind, symbol and description columns have a starting width; the others start at 0 and
// stay hidden until a width is stored. The ids also index the stored widths and appear in the
// stored order, so renumbering them would change the meaning of saved settings.
constexpr MdxColumn kMdxColumns[] = {
    {kMdxTimeColumn,
     kTextTime,
     ColumnAlign::kLeft,
     60,
     {MdxTimeCell, MdxColumnOrder<kMdxTimeColumn>}},
    {kMdxKindColumn,
     kTextMdxKindTitle,
     ColumnAlign::kLeft,
     50,
     {MdxKindCell, MdxColumnOrder<kMdxKindColumn>}},
    {kMdxSymbolColumn,
     kTextImbSymbolTitle,
     ColumnAlign::kLeft,
     60,
     {MdxSymbolCell, MdxColumnOrder<kMdxSymbolColumn>}},
    {kMdxDescriptionColumn,
     kTextMessageTitle,
     ColumnAlign::kLeft,
     450,
     {MdxDescriptionCell, MdxColumnOrder<kMdxDescriptionColumn>}},
    {kMdxSideColumn,
     kTextSide,
     ColumnAlign::kLeft,
     0,
     {MdxSideCell, MdxColumnOrder<kMdxSideColumn>}},
    {kMdxQtyColumn,
     kTextQuantity,
     ColumnAlign::kRight,
     0,
     {MdxQtyCell, MdxColumnOrder<kMdxQtyColumn>}},
    {kMdxMarketColumn,
     kTextMdxMarketTitle,
     ColumnAlign::kLeft,
     0,
     {MdxMarketCell, MdxColumnOrder<kMdxMarketColumn>}},
    {kMdxFirstPriceColumn,
     kTextImbFirstPriceTitle,
     ColumnAlign::kRight,
     0,
     {MdxFirstPriceCell, MdxColumnOrder<kMdxFirstPriceColumn>}},
    {kMdxSecondPriceColumn,
     kTextImbSecondPriceTitle,
     ColumnAlign::kRight,
     0,
     {MdxSecondPriceCell, MdxColumnOrder<kMdxSecondPriceColumn>}},
    {kMdxCountColumn,
     kTextMdxCountTitle,
     ColumnAlign::kRight,
     0,
     {MdxCountCell, MdxColumnOrder<kMdxCountColumn>}},
};

bool MdxRowPresent(const CMdxRow& row) { return !row.IsBlank(); }
int MdxRowTie(const CMdxRow& row) { return row.entry.Number1; }

// The filter bar's switches by their keys; "AMEX" is read apart (its default is "NYSE"'s).
struct SMdxSwitchKey {
  const char* key;
  // A pointer to the member lets Load and Save walk the same table, so a switch can't be read
  // under one key and written under another.
  bool SMdxFilter::*field;
  bool fallback;
};
// Each fallback equals the member's initial value in SMdxFilter, so a section without these keys
// loads the same switches a new filter has. Keep the two in step when a default changes.
constexpr SMdxSwitchKey kMdxSwitchKeys[] = {
    {"DelayHalt", &SMdxFilter::delayHalt, true},
    {"Indication", &SMdxFilter::indication, true},
    {"MarketImbalance", &SMdxFilter::marketImbalance, true},
    {"TrdDes", &SMdxFilter::tradeNotice, true},
    {"NYSE", &SMdxFilter::nyse, true},
    {"Nasdaq", &SMdxFilter::nasdaq, true},
    {"Bovespa", &SMdxFilter::bovespa, false},
    {"TMX", &SMdxFilter::tmx, false},
    {"Arca", &SMdxFilter::arca, false},
    {"InfoImbalance", &SMdxFilter::infoImbalance, false},
    {"SecurityInfo", &SMdxFilter::securityInfo, false},
};

// A time bound of "Times": up to 30 characters, not empty, no comma.
bool MdxTakeTimePiece(const CString& piece, CString& into) {
  // On false the caller's string is left as it was. The comma needs no test here, because
  // ParseTimes has already split the text at the commas.
  constexpr int kMdxMaxTimeChars = 30;
  if (piece.IsEmpty() || piece.GetLength() > kMdxMaxTimeChars) return false;
  into = piece;
  return true;
}

}  // namespace

// --- The row -------------------------------------------------------------------------------------

CMdxRow::CMdxRow(const CAlert2Msg& alert, MdxFamily rowFamily) {
  // The alert's fields are copied one by one into the entry form a list reply delivers, so that
  // BuildTexts and the columns need to know only one layout.
  family = rowFamily;
  market = alert.ListName;
  entry.PriceDisplay = alert.PriceDisplay;
  entry.Number1 = alert.Number1;
  entry.Symbol = alert.Symbol;
  entry.LongText1 = alert.LongText1;
  entry.LongText2 = alert.LongText2;
  entry.Number2 = alert.Number2;
  entry.Code1 = alert.Code1;
  entry.Code2 = alert.Code2;
  entry.Price1 = alert.Price1;
  entry.Qty1 = alert.Qty1;
  entry.Price2 = alert.Price2;
  entry.Qty2 = alert.Qty2;
  entry.Qty3 = alert.Qty3;
  entry.Qty4 = alert.Qty4;
  entry.Time1 = alert.Time1;
  entry.Code3 = alert.Code3;
  entry.Number3 = alert.Number3;
  entry.Time2 = ToTimeDisplay(alert.Time2.GetString());
  entry.Text3 = alert.Text3;
  entry.Code4 = alert.Code4;
  entry.Code5 = alert.Code5;
  entry.Price3 = alert.Price3;
  entry.Price4 = alert.Price4;
  entry.Number4 = alert.Number4;
  // An alert carries eight flag bytes: the first gives byte A, the second shifted gives byte B
  // and the fifth the security notice's subtype.
  const auto bits = static_cast<unsigned>(alert.StatusBits);
  // StatusBits 0x2004 shows the packing: the low byte gives A = 0x04, halt status 1, and the
  // second byte 0x20 shifted right by 2 gives B = 0x08, the security bit. They are stored as
  // 0x0804. The two low bits of the second byte are dropped by the shift.
  const unsigned a = bits & 0x7Fu;
  const unsigned b = ((bits >> 8) & 0xFFu) >> 2;
  entry.StatusBits = static_cast<int>(a | (b << 8));
  // Three bits allow 0 to 7, but only 1 to 5 have a text; the other values leave the security
  // event's own text in place.
  secInfoSubtype = static_cast<int>(static_cast<unsigned>(alert.StatusBits2) & 0x07u);
  // Has to come last, since it reads the family, the flags and the subtype set above.
  BuildTexts();
}

CMdxRow::CMdxRow(const CMdx2Item& item, const CString& marketCode, MdxFamily rowFamily) {
  FillFromEntry(item, marketCode, rowFamily);
}

void CMdxRow::FillFromEntry(const CMdx2Item& item, const CString& marketCode, MdxFamily rowFamily) {
  // Wipes what the reused row held before, including the subtype, which stays 0 for an entry from
  // a list. As this runs before the copy, the item must not be this row's own entry.
  Clear();
  market = marketCode;
  family = rowFamily;
  // The flags are taken over unchanged: a list item already has bytes A and B in place, unlike an
  // alert, whose second byte must be shifted.
  entry = item;
  entry.Time2 = ToTimeDisplay(item.Time2.GetString());
  BuildTexts();
}

void CMdxRow::Clear() {
  entry.Clear();
  description.Empty();
  side.Empty();
  kind.Empty();
  // The empty market code is what makes IsBlank true, so this line is what marks the row as free.
  market.Empty();
  family = MdxFamily::kBase;
  secInfoSubtype = 0;
}

int CMdxRow::ShownQty() const {
  if (entry.Qty3 > 0) return entry.Qty3;
  return entry.Qty4 > 0 ? entry.Qty4 : 0;
}

void CMdxRow::BuildTexts() {
  // Emptied first because the family rules may return without setting a text, or append to it;
  // otherwise a second call would keep or double old text.
  kind.Empty();
  description.Empty();
  side.Empty();
  switch (family) {
    case MdxFamily::kNasdaq:
      MdxNasdaqTexts(*this);
      return;
    case MdxFamily::kBovespa:
      MdxBovespaTexts(*this);
      return;
    default:
      // The base, TMX and Arca families share these rules. The result is not used, so the
      // conditions are added even to a row without a flag.
      MdxGeneralKind(*this);
      MdxAddConditions(*this);
      return;
  }
}

// --- The columns ---------------------------------------------------------------------------------

const MdxColumnTable& MdxColumns() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid
  // for later callers.
  static const MdxColumnTable table(kMdxColumns, {MdxRowPresent, MdxRowTie});
  return table;
}

int MdxDefaultWidth(int id) { return MdxColumns().Width(id); }

int MdxCompareRows(const CMdxRow& a, const CMdxRow& b, int id) {
  switch (id) {
    case kMdxTimeColumn:
      // Equal times fall back to the market and then to Number1, which gives events of the same
      // second a fixed order. The other columns return 0 on a tie and leave it to the stable sort.
      if (const int byTime = MdxTextOrder(a.entry.Time2, b.entry.Time2)) return byTime;
      if (const int byMarket = MdxTextOrder(a.market, b.market)) return byMarket;
      return MdxOrder(a.entry.Number1, b.entry.Number1);
    case kMdxKindColumn:
      return MdxTextOrder(a.kind, b.kind);
    case kMdxSymbolColumn:
      return MdxTextOrder(a.entry.Symbol, b.entry.Symbol);
    case kMdxDescriptionColumn:
      return MdxTextOrder(a.description, b.description);
    case kMdxSideColumn:
      return MdxTextOrder(a.side, b.side);
    case kMdxQtyColumn:
      return MdxOrder(a.ShownQty(), b.ShownQty());
    case kMdxMarketColumn:
      return MdxTextOrder(a.market, b.market);
    case kMdxFirstPriceColumn:
      return MdxOrder(a.entry.Price3, b.entry.Price3);
    case kMdxSecondPriceColumn:
      return MdxOrder(a.entry.Price4, b.entry.Price4);
    case kMdxCountColumn:
      return MdxOrder(a.entry.Number4, b.entry.Number4);
    default:
      return 0;
  }
}

// --- The row list --------------------------------------------------------------------------------

void CMdxRowList::AddAlert(const CAlert2Msg& alert, MdxFamily family) {
  // Pushing at the front keeps the filled rows together ahead of the blank ones, so both counters
  // must grow by one here. The sort state stays valid, because the older rows behind the new head
  // have not moved against each other.
  m_rows.push_front(std::make_unique<CMdxRow>(alert, family));
  ++m_filled;
  ++m_unsortedHead;
  m_seenSymbols.insert(alert.Symbol);
}

void CMdxRowList::ApplyList(const CMdxListRply2Msg& reply, MdxFamily family) {
  for (const auto& item : reply.Items) {
    // A null item is skipped before anything is counted, so it uses up no row.
    if (!item) continue;
    m_seenSymbols.insert(item->Symbol);
    // The fill count is also the index of the first blank row. After a Reset of 5 rows, a reply
    // with 7 items refills those 5 and appends 2 new ones.
    if (m_filled < m_rows.size()) {
      m_rows[m_filled]->FillFromEntry(*item, reply.ListName, family);
    } else {
      m_rows.push_back(std::make_unique<CMdxRow>(*item, reply.ListName, family));
    }
    ++m_filled;
  }
  // The new rows stand behind the sorted ones in the reply's order, so the merge in Sort would
  // start from an unsorted range. Clearing the id forces a full sort next time.
  m_sortedId = -1;
}

void CMdxRowList::Reset() {
  // The rows are blanked but kept, so the next lists can refill them. The seen symbols are not
  // cleared and go on growing across resets.
  for (const auto& row : m_rows) row->Clear();
  m_filled = 0;
  m_unsortedHead = 0;
  m_sortedId = -1;
}

void CMdxRowList::Sort(int id, bool ascending) {
  const auto before = [id, ascending](const std::unique_ptr<CMdxRow>& a,
                                      const std::unique_ptr<CMdxRow>& b) {
    const int order = MdxCompareRows(*a, *b, id);
    // Descending order tests for greater than 0 instead of negating the ascending test, since
    // equal rows must give false both ways for the sort to be valid.
    return ascending ? order < 0 : order > 0;
  };
  const auto begin = m_rows.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(m_filled);
  // Same column and direction as last time means that only the head is out of order. With 3 alerts
  // pushed onto 100 sorted rows, 3 are sorted and then merged with the 100. Both steps are stable,
  // so a new row goes before an older one it ties with.
  if (id == m_sortedId && ascending == m_sortedAscending && m_unsortedHead <= m_filled) {
    const auto head = begin + static_cast<std::ptrdiff_t>(m_unsortedHead);
    std::stable_sort(begin, head, before);
    std::inplace_merge(begin, head, end, before);
  } else {
    std::stable_sort(begin, end, before);
  }
  m_sortedId = id;
  m_sortedAscending = ascending;
  m_unsortedHead = 0;
}

void CMdxRowList::Pick(std::vector<CMdxRow*>& shown, std::size_t limit,
                       const std::function<bool(const CMdxRow&)>& hidden) const {
  shown.clear();
  // Hidden rows don't count towards the limit, and an empty function hides nothing. The pointers
  // still belong to the list; sorting moves only the owning pointers, so they stay valid, but
  // Reset blanks the rows they point to.
  for (std::size_t i = 0; i < m_filled && shown.size() < limit; ++i) {
    CMdxRow* row = m_rows[i].get();
    if (!hidden || !hidden(*row)) shown.push_back(row);
  }
}

// --- The filter ----------------------------------------------------------------------------------

void SMdxFilter::Load(const CSettingsSection& section) {
  for (const SMdxSwitchKey& key : kMdxSwitchKeys) {
    this->*key.field = section.Switch(key.key, key.fallback);
  }
  // Must follow the loop, because the NYSE switch just read is the default for a section that has
  // no "AMEX" key.
  amex = section.Switch("AMEX", nyse);
  // The result is not checked: a stored text that doesn't parse leaves both bounds off and the
  // times empty, so no row is hidden by time.
  ParseTimes(section.Text("Times", kMdxDefaultTimes));
}

void SMdxFilter::Save(const CSettingsSection& section) const {
  for (const SMdxSwitchKey& key : kMdxSwitchKeys) section.SetInt(key.key, this->*key.field ? 1 : 0);
  section.SetInt("AMEX", amex ? 1 : 0);
  section.SetText("Times", TimesText());
}

bool SMdxFilter::ParseTimes(const CString& text) {
  // Everything is cleared before parsing, so a failure can't leave half of an older setting
  // behind.
  fromOn = toOn = false;
  fromTime.Empty();
  toTime.Empty();
  // Four comma-separated pieces, each read within its bound.
  std::vector<CString> pieces;
  int start = 0;
  // "1,0,093000,160000" gives a lower bound of 093000 that is on and an upper bound of 160000 that
  // is off. Reading stops after four pieces, so text behind a fourth comma is ignored; with fewer
  // than four the parse fails.
  while (static_cast<int>(pieces.size()) < 4) {
    const int comma = text.Find(',', start);
    pieces.push_back(comma < 0 ? text.Mid(start) : text.Mid(start, comma - start));
    if (comma < 0) break;
    start = comma + 1;
  }
  CString from;
  CString to;
  if (pieces.size() < 4 || !MdxTakeTimePiece(pieces[2], from) || !MdxTakeTimePiece(pieces[3], to)) {
    return false;
  }
  fromOn = OrvAtoi(pieces[0].Str()) != 0;
  toOn = OrvAtoi(pieces[1].Str()) != 0;
  fromTime = from;
  toTime = to;
  return true;
}

// Writes the form ParseTimes reads, with the switches as 1 or 0. Empty times would produce a text
// that ParseTimes refuses, which again means both bounds off.
CString SMdxFilter::TimesText() const {
  CString text;
  text.Format("%d,%d,%s,%s", fromOn ? 1 : 0, toOn ? 1 : 0, fromTime.GetString(),
              toTime.GetString());
  return text;
}

bool IsMdxRowHidden(const CMdxRow& row, const SMdxFilter& filter,
                    const std::function<bool(const CString&)>& inSymbols, bool anySymbols) {
  const unsigned a = row.FlagsA();
  const unsigned b = row.FlagsB();
  // Both informational kinds share one switch. The first matching kind alone decides, in the order
  // MdxGeneralKind uses, and a row with no flag passes this step whatever the switches say.
  if ((b & (kMdxSecondInfoSideBits | kMdxInfoSideBits)) != 0) {
    if (!filter.infoImbalance) return true;
  } else if ((a & kMdxRegSideBits) != 0) {
    if (!filter.marketImbalance) return true;
  } else if ((a & kMdxHaltBits) != 0) {
    if (!filter.delayHalt) return true;
  } else if ((a & kMdxIndicationBit) != 0) {
    if (!filter.indication) return true;
  } else if ((a & kMdxTradeNoticeBit) != 0) {
    if (!filter.tradeNotice) return true;
  } else if ((b & kMdxSecurityBit) != 0) {
    if (!filter.securityInfo) return true;
  }
  switch (row.family) {
    case MdxFamily::kNasdaq:
      if (!filter.nasdaq) return true;
      break;
    case MdxFamily::kBovespa:
      if (!filter.bovespa) return true;
      break;
    case MdxFamily::kTmx:
      if (!filter.tmx) return true;
      break;
    case MdxFamily::kArca:
      if (!filter.arca) return true;
      break;
    case MdxFamily::kBase:
      // Within the base family the market code "A" follows the AMEX switch and every other code
      // the NYSE switch.
      if (!(row.market == "A" ? filter.amex : filter.nyse)) return true;
      break;
  }
  // The bound goes through the same conversion as the row's time, so both are compared as text in
  // one format. Both ends are inclusive: with a lower bound of 093000, a row at 09:30:00 stays and
  // one at 09:29:59 is hidden.
  if (filter.fromOn && row.entry.Time2.Compare(ToTimeDisplay(filter.fromTime.GetString())) < 0) {
    return true;
  }
  if (filter.toOn && row.entry.Time2.Compare(ToTimeDisplay(filter.toTime.GetString())) > 0) {
    return true;
  }
  // The function is called only when there are symbols to match, so it may be empty while
  // anySymbols is false; calling an empty std::function would throw.
  return anySymbols && !inSymbols(row.entry.Symbol);
}

// --- The look ------------------------------------------------------------------------------------

SMdxLook::SMdxLook() {
  for (int id = 0; id < kMdxColumnCount; ++id) {
    // Starts with the table's widths and each column at the place of its own id, so a look is
    // usable before Load.
    widths[static_cast<std::size_t>(id)] = MdxDefaultWidth(id);
    order[static_cast<std::size_t>(id)] = id;
  }
}

void SMdxLook::Load(const CSettingsSection& section) {
  back = section.Colour("MdxStatusBack", "255 255 224");
  text = section.Colour("MdxStatusText", "0 0 0");
  buy = section.Colour("MdxStatusBuy", "0 0 255");
  sell = section.Colour("MdxStatusSell", "255 0 0");
  hotBack = section.Colour("HotBack", "255 255 128");
  multiSym = section.Switch("MultiSym", false);
  liveSort = section.Switch("LiveSort", false);
  std::array<int, kMdxColumnCount> stored{};
  const int widthCount = section.IntList("MdxStatusWidths", "", stored.data(), kMdxColumnCount);
  for (int id = 0; id < kMdxColumnCount; ++id) {
    // A missing or negative width takes the column's default, while a stored 0 is kept because it
    // means hidden. Widths go by column id, not by display place.
    const int width = id < widthCount ? stored[static_cast<std::size_t>(id)] : -1;
    widths[static_cast<std::size_t>(id)] = width < 0 ? MdxDefaultWidth(id) : width;
  }
  // Reuses the array the widths were read into, so the widths must be taken out before this call.
  const int orderCount = section.IntList("MdxStatusColumns", "", stored.data(), kMdxColumnCount);
  // A stored order is taken only when it names every column once.
  std::array<bool, kMdxColumnCount> seen{};
  bool whole = orderCount == kMdxColumnCount;
  for (int i = 0; whole && i < orderCount; ++i) {
    const int id = stored[static_cast<std::size_t>(i)];
    // With exactly ten entries, all in range and none repeated, every column has to occur once. A
    // single bad id, such as a second 3, drops the whole stored order and each place shows the
    // column of its own number.
    whole = id >= 0 && id < kMdxColumnCount && !seen[static_cast<std::size_t>(id)];
    if (whole) seen[static_cast<std::size_t>(id)] = true;
  }
  for (int i = 0; i < kMdxColumnCount; ++i) {
    order[static_cast<std::size_t>(i)] = whole ? stored[static_cast<std::size_t>(i)] : i;
  }
}

void SMdxLook::Save(const CSettingsSection& section) const {
  section.SetColour("MdxStatusBack", back);
  section.SetColour("MdxStatusText", text);
  section.SetColour("MdxStatusBuy", buy);
  section.SetColour("MdxStatusSell", sell);
  section.SetColour("HotBack", hotBack);
  section.SetInt("MultiSym", multiSym ? 1 : 0);
  section.SetInt("LiveSort", liveSort ? 1 : 0);
  section.SetIntListNonNeg("MdxStatusColumns", order.data(), kMdxColumnCount);
  section.SetIntList("MdxStatusWidths", widths.data(), kMdxColumnCount);
}

SMdxLook MdxResetLook() {
  SMdxLook look;
  // Only these four colours differ from a new look; the hot background, both switches, the widths
  // and the order go back to the constructor's values.
  look.back = RGB(24, 24, 24);
  look.text = RGB(230, 230, 230);
  look.buy = RGB(88, 184, 254);
  look.sell = RGB(255, 72, 72);
  return look;
}

COLORREF MdxCellColour(const CMdxRow& row, int id, const SMdxLook& look) {
  if (id == kMdxSideColumn || id == kMdxQtyColumn) {
    // The row keeps no side flag, so the stored text is compared with the resource texts
    // MdxAddImbalanceQty took it from. Both places must use the same ids or the colours are lost.
    if (row.side == LoadResText(kTextMdxBuySide)) return look.buy;
    if (row.side == LoadResText(kTextMdxSellSide)) return look.sell;
  }
  return look.text;
}

bool MdxAlertHasEvent(const CAlert2Msg& alert) {
  const auto bits = static_cast<unsigned>(alert.StatusBits);
  // Tests the alert's raw bytes, before the row's constructor shifts them. 0x60 joins the
  // indication and trade notice bits; in the second byte 0x0C, 0xC0 and 0x20 become the row's
  // 0x03, 0x30 and 0x08 after the shift by 2.
  constexpr unsigned kFirstByteEvents = kMdxRegSideBits | kMdxHaltBits | 0x60u;
  constexpr unsigned kSecondByteEvents = 0x0Cu | 0xC0u | 0x20u;
  return (bits & kFirstByteEvents) != 0 || ((bits >> 8) & kSecondByteEvents) != 0;
}

// --- The symbol list -----------------------------------------------------------------------------

std::vector<CString> ParseMdxSymbolList(const CString& text) {
  std::vector<CString> symbols;
  int start = 0;
  for (int comma = text.Find(',', start); comma >= 0; comma = text.Find(',', start)) {
    // A comma right at the start of a piece means that the piece is empty: "X1,,X2," gives only
    // X1. For "X1,X2" the loop ends after X1, as no comma closes the second piece.
    if (comma == start) break;
    symbols.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return symbols;
}

CString MdxSymbolListText(const std::vector<CString>& symbols) {
  CString text;
  // The comma after the last symbol is required, or ParseMdxSymbolList would drop that symbol. An
  // empty symbol in the list would end the later reading early.
  for (const CString& symbol : symbols) text += symbol + ",";
  return text;
}

std::optional<std::vector<CString>> ReadMdxSymbolFile(
    const CString& path, const std::function<bool(const CString&)>& skip) {
  Utf16TextReader reader;
  // No value means the file could not be opened; an empty list means it was read but held no
  // usable symbol.
  if (!reader.Open(path.GetString())) return std::nullopt;
  std::vector<CString> symbols;
  CString line;
  while (reader.ReadLine(line)) {
    // Done before the tests below, so that a line holding only a carriage return counts as empty
    // and "~~~" still matches. The empty test must stay ahead of the look at the first character.
    line.TrimRight("\r");
    if (line.IsEmpty() || line == "~~~" || line[0] == '*') continue;
    if (line.GetLength() > kMdxMaxSymbolChars || (skip && skip(line))) continue;
    symbols.push_back(line);
  }
  return symbols;
}

bool WriteMdxSymbolFile(const CString& path, const std::vector<CString>& symbols) {
  std::vector<CString> lines;
  for (const CString& symbol : symbols) {
    // Empty symbols are left out, as the reader would pass over their lines anyway.
    if (!symbol.IsEmpty()) lines.push_back(symbol);
  }
  return WriteUtf16TextFile(path.GetString(), lines);
}
