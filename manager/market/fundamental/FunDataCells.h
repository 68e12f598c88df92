#pragma once
// The value texts of the fundamental data window: eleven lines of a fundamental figure and a
// quote value each, made ready from the cache's quote record when a reply comes and remade one
// by one as pushed quotes change them.

#include <array>

#include "platform/base/String.h"

class CFormatting;
class CQuoteInfo;
class CQuoteMsg;

// How the program's settings want the values shown.
struct SFunDataFormat {
  bool showLastTick = false;
  bool sizeHundreds = false;
  bool minPrecision = false;
  bool prePostTrades = false;
  int precision = 2;
};

class CFunDataCells {
 public:
  static constexpr int kLines = 11;
  // The fundamental values (column 2) by line, then the quote values (column 4) by line.
  enum Cell : int {
    kPriceA,
    kPriceB,
    kWholeFigure,
    kThreeDecimals,
    kDate,
    kFourDecimals,
    kFrequency,
    kMarket,
    kFirstText,
    kSecondText,
    kIpoDate,
    kLast,
    kChange,
    kBid,
    kAsk,
    kSizes,
    kHigh,
    kLow,
    kOpen,
    kClose,
    kVolume,
    kDerived,
    kCellCount
  };
  static constexpr int FundamentalCell(int line) { return line; }
  static constexpr int QuoteCell(int line) { return kLast + line; }

  // What the prices and quantities are written with (borrowed; no cell is made without it), and
  // the settings' forms.
  void SetFormatting(const CFormatting* formatting) { m_formatting = formatting; }
  void SetFormat(const SFunDataFormat& format) { m_format = format; }

  // Every cell of the record afresh: the quote values only where quotes are permitted
  // (`quotes`: last, change, high, low, open, close, volume, derived price, the fundamental
  // prices, the whole figure, the two texts and the IPO date; `quotes2`: bid, ask, sizes).
  void Fill(const CQuoteInfo& record, bool quotes, bool quotes2);
  void Clear();
  // The cells a pushed quote changed, remade from the record; the quote cells changed, by line.
  std::array<bool, kLines> Update(const CQuoteMsg& quote, const CQuoteInfo& record);

  const CString& Text(int cell) const { return m_texts[static_cast<std::size_t>(cell)]; }
  // Last price less the previous close, as the change cell shows it.
  double Change() const { return m_change; }

  // The forms, each alone.
  static CString LastText(const CString& price, char lastTick, bool showLastTick);
  static CString ChangeText(double change, double previousClose, int precision, bool minPrecision);
  static CString SizesText(int bid, int ask, bool hundreds);
  static CString DateText(const CString& text);
  static CString FrequencyText(int perYear);

 private:
  void Make(int cell, const CQuoteInfo& record);

  const CFormatting* m_formatting = nullptr;
  SFunDataFormat m_format;
  std::array<CString, kCellCount> m_texts;
  double m_change = 0;
};
