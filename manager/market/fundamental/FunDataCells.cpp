/*
 * Turns the fields of a quote record into display texts through a table of functions that is
 * indexed by the cell number. Fill empties all the cells and makes those the caller's permissions
 * allow, while Update remakes only the ones a pushed quote touches. Both go through Make, except
 * that Update writes the volume straight from the quote. A formatter has to be set first, since
 * without one the cells stay as they are.
 */
#include "manager/market/fundamental/FunDataCells.h"

#include <utility>

#include "guilib/NumberText.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "msglib/core/QuoteMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextFunThousands = 3046;
constexpr int kFunThreeDecimals = 3;
constexpr int kFunFourDecimals = 4;
constexpr int kFunDateLength = 8;

// Dividends a year and the words that name them.
constexpr std::pair<int, UINT> kFunFrequencyTexts[] = {{0, 5004},  {1, 5005},  {2, 5006},
                                                       {3, 5007},  {4, 5008},  {6, 5009},
                                                       {12, 4951}, {52, 4950}, {365, 4949}};

}  // namespace

CString CFunDataCells::LastText(const CString& price, char lastTick, bool showLastTick) {
  if (showLastTick && lastTick == 'U') return "+ " + price;
  if (showLastTick && lastTick == 'D') return "- " + price;
  return price;
}

CString CFunDataCells::ChangeText(double change, double previousClose, int precision,
                                  bool minPrecision) {
  // A previous close of 0 gives 0 percent instead of a division by zero. A change of 1.5 on a
  // close of 50 gives 1.5 * 100 / 50, shown as "(3.00%)".
  const double percent = previousClose != 0 ? change * 100 / previousClose : 0;
  CString text;
  text.Format("%s (%.2lf%%)", QuoteToString(change, false, precision, 0, false, minPrecision).Str(),
              percent);
  return text;
}

CString CFunDataCells::SizesText(int bid, int ask, bool hundreds) {
  return ConvertSize(bid, hundreds, false) + "x" + ConvertSize(ask, hundreds, false);
}

CString CFunDataCells::DateText(const CString& text) {
  // Text of fewer than eight characters, the empty text included, is shown as it came; only longer
  // or equal text goes to the date conversion.
  return text.GetLength() < kFunDateLength ? text : ToDateDisplayGui(text);
}

// A count that the table does not list, such as 5, gives an empty text.
CString CFunDataCells::FrequencyText(int perYear) {
  for (const auto& [count, text] : kFunFrequencyTexts) {
    if (count == perYear) return LoadResText(text);
  }
  return {};
}

void CFunDataCells::Clear() {
  for (CString& text : m_texts) text.Empty();
  m_change = 0;
}

namespace {

// What a cell's text is made of besides the quote record.
struct SFunMaking {
  const CFormatting& formatting;
  const SFunDataFormat& format;
};
using FunMaker = CString (*)(const CQuoteInfo&, const SFunMaking&);

// The field is a template argument, so each price gets a plain function of the table's type
// without a lambda of its own. FunPriceOf does the same for prices that come from a getter.
template <double CQuoteItem::*Field>
CString FunPrice(const CQuoteInfo& r, const SFunMaking& m) {
  return m.formatting.FormatPrice(r.*Field);
}

template <double (CQuoteItem::*Field)() const>
CString FunPriceOf(const CQuoteInfo& r, const SFunMaking& m) {
  return m.formatting.FormatPrice((r.*Field)());
}

// The makers of the cells, in the order of CFunDataCells::Cell.
constexpr FunMaker kFunMakers[CFunDataCells::kCellCount] = {
    &FunPrice<&CQuoteItem::High52Week>,
    &FunPrice<&CQuoteItem::Low52Week>,
    [](const CQuoteInfo& r, const SFunMaking&) {
      return FormatCurrency(r.NumberI1(), false, false) + LoadResText(kTextFunThousands);
    },
    [](const CQuoteInfo& r, const SFunMaking&) {
      return QuoteToString(r.ValueD2(), false, kFunThreeDecimals, 0, false, false);
    },
    [](const CQuoteInfo& r, const SFunMaking&) {
      return CFunDataCells::DateText(r.GetText(CQuoteItem::TextField::DateT1));
    },
    [](const CQuoteInfo& r, const SFunMaking&) {
      return QuoteToString(r.ValueD3(), false, kFunFourDecimals, 0, false, false);
    },
    [](const CQuoteInfo& r, const SFunMaking&) {
      return CFunDataCells::FrequencyText(r.DivFreq());
    },
    [](const CQuoteInfo& r, const SFunMaking&) { return CCodeTexts::GetMarketText(&r, false); },
    [](const CQuoteInfo& r, const SFunMaking&) { return r.GetText(CQuoteItem::TextField::TextS2); },
    [](const CQuoteInfo& r, const SFunMaking&) { return r.GetText(CQuoteItem::TextField::TextS6); },
    [](const CQuoteInfo& r, const SFunMaking&) {
      return ToDateDisplayGui(r.GetText(CQuoteItem::TextField::TextS14));
    },
    [](const CQuoteInfo& r, const SFunMaking& m) {
      return CFunDataCells::LastText(m.formatting.FormatPrice(r.LastPrice), r.LastTick,
                                     m.format.showLastTick);
    },
    [](const CQuoteInfo& r, const SFunMaking& m) {
      // This is the same difference that Make keeps for Change(), so the two have to be altered
      // together.
      return CFunDataCells::ChangeText(r.LastPrice - r.ClosePrice, r.ClosePrice, m.format.precision,
                                       m.format.minPrecision);
    },
    &FunPrice<&CQuoteItem::BidPrice>,
    &FunPrice<&CQuoteItem::AskPrice>,
    [](const CQuoteInfo& r, const SFunMaking& m) {
      return CFunDataCells::SizesText(r.BidSize, r.AskSize, m.format.sizeHundreds);
    },
    &FunPrice<&CQuoteItem::HighPrice>,
    &FunPrice<&CQuoteItem::LowPrice>,
    &FunPrice<&CQuoteItem::OpenPrice>,
    &FunPrice<&CQuoteItem::ClosePrice>,
    [](const CQuoteInfo& r, const SFunMaking& m) { return m.formatting.FormatQuantity(r.Volume); },
    &FunPriceOf<&CQuoteItem::PriceP3>,
};

}  // namespace

void CFunDataCells::Make(int cell, const CQuoteInfo& r) {
  // Without a formatter or with a number outside the table nothing is made, and the cell keeps the
  // text it had.
  if (!m_formatting || cell < 0 || cell >= kCellCount) return;
  // The number is renewed only together with the change cell, so Change() matches the text on
  // show.
  if (cell == kChange) m_change = r.LastPrice - r.ClosePrice;
  m_texts[static_cast<std::size_t>(cell)] =
      kFunMakers[cell](r, SFunMaking{*m_formatting, m_format});
}

void CFunDataCells::Fill(const CQuoteInfo& record, bool quotes, bool quotes2) {
  // Clearing first leaves the cells that are not permitted blank, instead of showing the values of
  // the record before.
  Clear();
  if (quotes) {
    for (const int cell : {kLast, kChange, kHigh, kLow, kOpen, kClose, kVolume, kDerived, kPriceA,
                           kPriceB, kWholeFigure, kFirstText, kSecondText, kIpoDate}) {
      Make(cell, record);
    }
  }
  if (quotes2) {
    for (const int cell : {kBid, kAsk, kSizes}) Make(cell, record);
  }
  // These five cells depend on neither permission. With the 14 and the 3 above they make up all 22
  // cells.
  for (const int cell : {kThreeDecimals, kDate, kFourDecimals, kFrequency, kMarket}) {
    Make(cell, record);
  }
}

std::array<bool, CFunDataCells::kLines> CFunDataCells::Update(const CQuoteMsg& quote,
                                                              const CQuoteInfo& record) {
  std::array<bool, kLines> changed{};
  const auto remake = [&](int cell) {
    Make(cell, record);
    // The flags are numbered by line from kLast on: kBid is cell 13 and kLast cell 11, so its flag
    // is 2. Only quote cells may be passed, as a lower one would give an index below zero.
    changed[static_cast<std::size_t>(cell - kLast)] = true;
  };
  const BYTE presence = quote.Presence[0];
  const bool last = (presence & CQuoteMsg::kHasLast) ||
                    (m_format.prePostTrades && (presence & CQuoteMsg::kHasAltLast));
  if (last) remake(kLast);
  // This cell does not go through Make, so it has to check the formatter itself.
  if (quote.Volume > 0 && m_formatting) {
    // The day's volume as the quote carries it.
    m_texts[kVolume] = m_formatting->FormatQuantity(quote.Volume);
    changed[kVolume - kLast] = true;
  }
  if ((presence & CQuoteMsg::kHasTradedValue) || quote.Volume > 0) remake(kDerived);
  if (presence & CQuoteMsg::kHasBid) remake(kBid);
  if (presence & CQuoteMsg::kHasAsk) remake(kAsk);
  // Both sizes share one cell, so a new size on either side remakes it whole.
  if (quote.BidSize > 0 || quote.AskSize > 0) remake(kSizes);
  if (presence & CQuoteMsg::kHasLow) remake(kLow);
  if (presence & CQuoteMsg::kHasHigh) remake(kHigh);
  if (presence & CQuoteMsg::kHasOpen) remake(kOpen);
  // The change is worked out from the last price, so it is remade whenever that cell is.
  if (last) remake(kChange);
  return changed;
}
