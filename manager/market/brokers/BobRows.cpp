/*
 * Keeps buy and sell totals per row, turns them into column texts and sort orders, and builds the
 * requests that fetch the figures. CBobBook works in one of two modes set by Reset, and the mode
 * decides how rows are keyed, so Reset comes before any reply or trade is applied. Reply items
 * overwrite a row's two sides, trades add to them, and both end in Recount so that net and total
 * stay in step. By symbol, a trade may make new rows; by broker, it counts only for a symbol that
 * already has one. The column table reads finished rows and never changes them.
 */
#include "manager/market/brokers/BobRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "guilib/NumberText.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Numbers.h"
#include "platform/base/Utf.h"
#include "utility/MsgEnums.h"

namespace {

// The server's special instructions: the book of one symbol, or of one broker.
constexpr int kBobBySymbolInst = 32;
constexpr int kBobByBrokerInst = 64;
constexpr const char* kBobQuotesObject = "-QUOTES.BR-";
constexpr const char* kBobTapeObject = "-MDCHARTS-";

// The zero check keeps a side without volume from dividing by zero.
double BobAverage(double value, int volume) { return volume != 0 ? value / volume : 0.0; }

// The leading decimal digits of a broker code as a number; 0 without any.
long long BobCodeNumber(const CString& code) {
  // Reading stops at the first character that is not a digit: "79" gives 79, "7A" gives 7 and "A7"
  // gives 0.
  long long n = 0;
  for (const char c : code.Str()) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Needs only operator< of T, so it serves numbers and strings alike.
template <class T>
int BobOrder(const T& a, const T& b) {
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

CString BobTwoDecimals(double value) { return FormatFixed(value, 2).c_str(); }

// A negative amount as "-" and its grouped absolute value, never in parentheses.
CString BobSignedQty(int value) {
  // Widened before taking the absolute value, because that of -2147483648 does not fit an int. The
  // cap below then brings 2147483648 down to 2147483647 for the cast.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  const CString text =
      FormatQty(static_cast<int>(std::min<long long>(magnitude, 2147483647LL)), true, false);
  return value < 0 ? "-" + text : text;
}

CString BobSignedCurrency(double value) {
  // Formats the absolute value so that the sign is added only here.
  const CString text = FormatCurrency(std::fabs(value), false, true);
  return value < 0 ? "-" + text : text;
}

}  // namespace

// Must run after every change to either side, since these three are stored, not computed on
// reading. With 300 bought and 100 sold, the net volume is 200 and the total 400.
void SBobRow::Recount() {
  netValue = buyValue - sellValue;
  netVolume = buyVolume - sellVolume;
  totalVolume = buyVolume + sellVolume;
}

// The average is taken anew from the running value and volume, not from the previous average. A
// side with 100 at a value of 1000 that gets 100 more at 12 goes to 2200 over 200, an average of
// 11.
void SBobRow::AddTrade(bool buy, int size, double price) {
  const double amount = static_cast<double>(size) * price;
  if (buy) {
    ++buyTrades;
    buyVolume += size;
    buyValue += amount;
    buyAverage = BobAverage(buyValue, buyVolume);
  } else {
    ++sellTrades;
    sellVolume += size;
    sellValue += amount;
    sellAverage = BobAverage(sellValue, sellVolume);
  }
  Recount();
}

// Assigns instead of adding, so the same item applied twice leaves the same figures, and trades
// added earlier are overwritten. The averages come from the item's prices, but the next AddTrade
// on a side replaces that side's average with value over volume. Prices and sizes below zero
// become 0; the names and codes of the row stay untouched.
void SBobRow::TakeReplyFigures(const CQuoteItem& item) {
  buyTrades = item.NumberI12();
  buyValue = OrvAtof(item.GetText(CQuoteItem::TextField::TextS10).Str());
  buyAverage = item.BidPrice > 0 ? item.BidPrice : 0.0;
  sellTrades = item.NumberI13();
  sellValue = OrvAtof(item.GetText(CQuoteItem::TextField::TextS12).Str());
  sellAverage = item.AskPrice > 0 ? item.AskPrice : 0.0;
  buyVolume = std::max(item.BidSize, 0);
  sellVolume = std::max(item.AskSize, 0);
  Recount();
}

namespace {

using BobCells = SColumnCells<SBobRow, SBobCellContext>;

template <class T>
int BobOrderOf(const SBobRow& a, const SBobRow& b, T SBobRow::*field) {
  return BobOrder(a.*field, b.*field);
}

// The field is a template argument, so the lambdas capture nothing and one template serves every
// text column.
template <CString SBobRow::*Field>
BobCells BobWords() {
  return {.text = [](const SBobRow& row, const SBobCellContext&) { return row.*Field; },
          .compare =
              [](const SBobRow& a, const SBobRow& b, const SBobCellContext&) {
                return BobOrder((a.*Field).Str(), (b.*Field).Str());
              }};
}

template <int SBobRow::*Field>
BobCells BobCount() {
  return {.text = [](const SBobRow& row,
                     const SBobCellContext&) { return CString(FormatC("%d", row.*Field).c_str()); },
          .compare = [](const SBobRow& a, const SBobRow& b,
                        const SBobCellContext&) { return BobOrderOf(a, b, Field); }};
}

template <double SBobRow::*Field>
int BobCompareAmounts(const SBobRow& a, const SBobRow& b, const SBobCellContext&) {
  return BobOrderOf(a, b, Field);
}

// A side nobody traded yet has no average.
template <double SBobRow::*Average, int SBobRow::*Volume>
CString BobAverageText(const SBobRow& row, const SBobCellContext&) {
  return row.*Volume != 0 ? BobTwoDecimals(row.*Average) : CString();
}

constexpr ColumnAlign kBobL = ColumnAlign::kLeft;
constexpr ColumnAlign kBobR = ColumnAlign::kRight;

// Wide enough for a heading and a day's figures of a busy broker ("12,345,678.90").
const SColumn<SBobRow, SBobCellContext> kBobColumns[] = {
    {kBobSymbol, 3519U, kBobL, 80, BobWords<&SBobRow::symbol>()},
    {kBobBrokerName, 5721U, kBobL, 130, BobWords<&SBobRow::brokerName>()},
    {kBobBrokerCode,
     7429U,
     kBobR,
     60,
     {.text = [](const SBobRow& row, const SBobCellContext&) { return row.brokerCode; },
      .compare =
          [](const SBobRow& a, const SBobRow& b, const SBobCellContext&) {
            // Compared as numbers, code 79 comes before 124; as text it would come after. Codes
            // without leading digits all count as 0 and compare equal.
            return BobOrder(BobCodeNumber(a.brokerCode), BobCodeNumber(b.brokerCode));
          }}},
    {kBobBuyTrades, 6687U, kBobR, 60, BobCount<&SBobRow::buyTrades>()},
    {kBobBuyValue,
     6685U,
     kBobR,
     100,
     {.text =
          [](const SBobRow& row, const SBobCellContext& ctx) {
            // Grouped on screen, plain in text a spreadsheet reads.
            return ctx.forExport ? BobTwoDecimals(row.buyValue)
                                 : FormatCurrency(row.buyValue, false, true);
          },
      .compare = &BobCompareAmounts<&SBobRow::buyValue>}},
    {kBobBuyAverage,
     6688U,
     kBobR,
     70,
     {.text = &BobAverageText<&SBobRow::buyAverage, &SBobRow::buyVolume>,
      .compare = &BobCompareAmounts<&SBobRow::buyAverage>}},
    {kBobSellTrades, 6689U, kBobR, 60, BobCount<&SBobRow::sellTrades>()},
    {kBobSellValue,
     6686U,
     kBobR,
     100,
     {.text = [](const SBobRow& row,
                 const SBobCellContext&) { return FormatCurrency(row.sellValue, false, true); },
      .compare = &BobCompareAmounts<&SBobRow::sellValue>}},
    {kBobSellAverage,
     6690U,
     kBobR,
     70,
     {.text = &BobAverageText<&SBobRow::sellAverage, &SBobRow::sellVolume>,
      .compare = &BobCompareAmounts<&SBobRow::sellAverage>}},
    {kBobNetVolume,
     6691U,
     kBobR,
     80,
     {.text = [](const SBobRow& row,
                 const SBobCellContext&) { return BobSignedQty(row.netVolume); },
      .compare = [](const SBobRow& a, const SBobRow& b,
                    const SBobCellContext&) { return BobOrderOf(a, b, &SBobRow::netVolume); }}},
    {kBobNetValue,
     6692U,
     kBobR,
     100,
     {.text = [](const SBobRow& row,
                 const SBobCellContext&) { return BobSignedCurrency(row.netValue); },
      .compare = &BobCompareAmounts<&SBobRow::netValue>}},
    {kBobTotalVolume,
     2840U,
     kBobR,
     80,
     {.text =
          [](const SBobRow& row, const SBobCellContext& ctx) {
            // The grid leaves a total of zero blank, while exported text writes the number.
            if (row.totalVolume <= 0 && !ctx.forExport) return CString();
            // Two checks, since the pointer may be null and the function it points to may be
            // empty; either way plain digits are written.
            return ctx.quantity && *ctx.quantity ? (*ctx.quantity)(row.totalVolume)
                                                 : CString(FormatC("%d", row.totalVolume).c_str());
          },
      .compare = [](const SBobRow& a, const SBobRow& b,
                    const SBobCellContext&) { return BobOrderOf(a, b, &SBobRow::totalVolume); }}},
};

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid for later
// callers.
const BobColumnTable& BobColumns() {
  static const BobColumnTable table{kBobColumns, {.present = [](const SBobRow&) { return true; }}};
  return table;
}

UINT BobHeaderTextId(int type) {
  const BobColumnTable::Column* column = BobColumns().Find(type);
  return column ? column->title.text : 0;
}

bool BobIsLeftAligned(int type) {
  const BobColumnTable::Column* column = BobColumns().Find(type);
  return column && column->align == ColumnAlign::kLeft;
}

CString BobCellText(const SBobRow& row, int type, bool forExport, const BobQuantityText& quantity) {
  return BobColumns().Text(row, type, SBobCellContext{forExport, &quantity});
}

// The default context will do here, because the comparisons read only the rows, never the export
// flag or the quantity writer.
int BobCompare(const SBobRow& a, const SBobRow& b, int type) {
  return BobColumns().Compare(a, b, type, SBobCellContext{});
}

// The fields "A", "" and "B" give A, tab, blank, tab, B and the line end. No fields at all still
// give a line end.
CString BobTextLine(const std::vector<CString>& fields) {
  CString line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += "\t";
    // An empty field keeps its place for whoever reads the columns.
    line += fields[i].IsEmpty() ? CString(" ") : fields[i];
  }
  line += "\r\n";
  return line;
}

std::string BobExportBytes(const CString& text) {
  std::u16string wide;
  // Text that cannot be converted is dropped whole, leaving only the two zero bytes of the
  // terminator.
  if (!Utf8ToUtf16(text.Str(), wide)) wide.clear();
  wide.push_back(u'\0');
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (const char16_t unit : wide) {
    // The low byte goes first whatever the byte order of the machine: "A" is written as 41 00,
    // then 00 00 for the end.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Place i gets column type i, which relies on the types running from 0 without gaps up to
// kBobColumnTypes.
std::vector<COrvColumn> BobDefaultColumns() {
  std::vector<COrvColumn> columns(kBobColumnTypes);
  for (int i = 0; i < kBobColumnTypes; ++i)
    columns[static_cast<std::size_t>(i)].Set(i, BobColumns().Width(i));
  return columns;
}

void BobMoveColumn(std::vector<COrvColumn>& layout, int from, int to) {
  const int count = static_cast<int>(layout.size());
  // A place outside the layout changes nothing; a drop place past the end is allowed and capped
  // below.
  if (from < 0 || from >= count || to < 0) return;
  const COrvColumn moved = layout[static_cast<std::size_t>(from)];
  layout.erase(layout.begin() + from);
  // The drop place counts the moved heading, which is gone from before it now.
  int place = to > from ? to - 1 : to;
  // In A B C D, moving 0 to 2 erases A and inserts it at 1, giving B A C D. Moving 0 to 4 inserts
  // at 3, the end. A drop at from or from + 1 leaves the order as it was.
  place = std::min(place, count - 1);
  layout.insert(layout.begin() + place, moved);
}

// The book reads reply items by its own mode, so it should be Reset with the same bySymbol as the
// request it waits for. Only the request by symbol registers.
std::unique_ptr<CQuoteRqstMsg> MakeBobBookRequest(const CString& text, bool bySymbol) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return nullptr;
  auto request = std::make_unique<CQuoteRqstMsg>();
  request->MsgType = MsgTypes::BookOfBrokersRqstMsg;
  request->Object = kBobQuotesObject;
  request->SpecialInst = bySymbol ? kBobBySymbolInst : kBobByBrokerInst;
  request->Registering = bySymbol;
  request->AddSym(trimmed.GetString(), "");
  return request;
}

// Subscribing and withdrawing differ only in the Registering and SnapQuote flags. Without roots
// there is nothing to send and the result is null.
std::unique_ptr<CQuoteRqstMsg> MakeBobTradeRequest(const std::vector<CString>& roots,
                                                   bool subscribe) {
  if (roots.empty()) return nullptr;
  auto request = std::make_unique<CQuoteRqstMsg>();
  request->Object = kBobTapeObject;
  request->Level = 1;
  request->Registering = subscribe;
  request->SnapQuote = subscribe;
  request->TimeSalesType = 'T';
  request->RecordCnt = 1;
  request->FundamentalData = 1;
  for (const CString& root : roots) request->AddSym(root.GetString(), "t");
  return request;
}

// Frees the rows, so every SBobRow pointer handed out before is invalid afterwards.
void CBobBook::Reset(bool bySymbol) {
  m_bySymbol = bySymbol;
  m_byKey.clear();
  m_rows.clear();
}

SBobRow* CBobBook::Find(const CString& key) const {
  const auto it = m_byKey.find(key);
  return it != m_byKey.end() ? it->second : nullptr;
}

// Each row is allocated on its own, so the pointers in m_byKey and those given to callers survive
// the growth of m_rows.
CBobBook::SApplied CBobBook::FindOrAdd(const CString& key) {
  if (SBobRow* row = Find(key)) return {row, false};
  m_rows.push_back(std::make_unique<SBobRow>());
  SBobRow* row = m_rows.back().get();
  m_byKey.emplace(key, row);
  return {row, true};
}

CBobBook::SApplied CBobBook::ApplyReplyItem(const CQuoteItem& item, const CString& shareClass) {
  // Either one of the two bits is enough. A skipped item returns a null row, which callers must
  // check.
  if ((item.Presence[0] & (CQuoteItem::kHasBid | CQuoteItem::kHasAsk)) == 0) return {};
  SApplied applied;
  if (m_bySymbol) {
    const CString code = item.TextS1.Get();
    CString key;
    // Class and code together form the key, so one broker has a separate row for each share class:
    // class "*" and code "79" give "*_79". ApplySymbolTrade must build its keys the same way to
    // reach these rows.
    key.Format("%s_%s", shareClass.GetString(), code.GetString());
    applied = FindOrAdd(key);
    if (applied.created) {
      // Looked up only when the row is made; RenameBrokers refreshes the names later.
      applied.row->brokerName = m_names ? m_names(item.Sym, code) : CString();
      applied.row->brokerCode = code;
    }
  } else {
    applied = FindOrAdd(item.Sym);
    if (applied.created) applied.row->symbol = item.Sym;
  }
  applied.row->TakeReplyFigures(item);
  return applied;
}

std::vector<SBobRow*> CBobBook::ApplySymbolTrade(const CString& shareClass, const CString& nameSym,
                                                 const CString& buyer, const CString& seller,
                                                 int size, double price) {
  std::vector<SBobRow*> made;
  const auto side = [&](const CString& code, bool buy) {
    CString key;
    key.Format("%s_%s", shareClass.GetString(), code.GetString());
    const SApplied applied = FindOrAdd(key);
    if (applied.created) {
      applied.row->brokerName = m_names ? m_names(nameSym, code) : CString();
      applied.row->brokerCode = code;
      made.push_back(applied.row);
    }
    applied.row->AddTrade(buy, size, price);
  };
  // The buyer goes first. If buyer and seller are the same, the second call finds the row just
  // made, so it is listed once in the result and counts the size on both sides: net volume
  // unchanged, total up by twice the size.
  side(buyer, true);
  side(seller, false);
  return made;
}

void CBobBook::ApplyBrokerTrade(const CString& sym, const CString& broker, const CString& buyer,
                                const CString& seller, int size, double price) {
  // Only reply items make rows in this mode, so a trade in a symbol without a row is ignored.
  SBobRow* row = Find(sym);
  if (!row) return;
  // Two separate checks, because a broker that is both buyer and seller counts on both sides.
  if (buyer == broker) row->AddTrade(true, size, price);
  if (seller == broker) row->AddTrade(false, size, price);
}

void CBobBook::RenameBrokers(const CString& sym) {
  // By broker the rows carry no broker name, so there is nothing to look up. Otherwise names
  // change in place, while keys, figures and row order stay.
  if (!m_bySymbol || !m_names) return;
  for (const auto& row : m_rows) row->brokerName = m_names(sym, row->brokerCode);
}
