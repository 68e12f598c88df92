#pragma once
// The level 2 window's book records. CL2BookMsg is one entry of a book update with its price
// scaled to an integer, CL2QuoteMsg one market maker's two-sided quote, CBidAskRow one shown row
// of a side (the sizes of one participant by price), CL2Row the data of one grid row. None of
// them travels: the frame refills one book and one quote record per message and the view keeps
// the rows.
//
// Scaled prices are 64-bit (PriceToScaledInt): nine decimals of a price above 2.147 do not fit
// 32 bits. Rows of one side may come at different precisions (maker quotes at four decimals, a
// book at its own); they are compared through ComparablePrice, at one precision.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBookUpdateMsg;
class CQuoteMsg;

// 99999.0000 at four decimals: the price of a side that has none. An ask without a price sorts
// last, a bid with it first.
constexpr std::int64_t kMissingL2Price = 999990000;
constexpr int kMissingL2Precision = 4;
// Quote conditions that withdraw a maker's quote.
constexpr bool IsWithdrawnQuote(int condition) { return condition == 13 || condition == 53; }

// `price` at `precision` decimals expressed at nine decimals, so prices of any precision compare
// as integers; held at the 64-bit limits.
std::int64_t ComparablePrice(std::int64_t price, int precision);
// A scaled price as the book shows it: its own decimals, trailing zeros cut down to two; cut to
// fit `size`.
void FormatScaledPrice(char* out, std::size_t size, std::int64_t price, int precision);
// A scaled price as a number.
double ScaledToDouble(std::int64_t price, int precision);

class CL2BookMsg {
 public:
  static constexpr int kMakerKeySize = 50;  // characters, the terminator included

  CL2BookMsg() = default;
  explicit CL2BookMsg(const CBookUpdateMsg& update) { FromBookItem(update, true); }
  virtual ~CL2BookMsg() = default;

  // Fills the record from a book update; `takePrecision` false keeps the record's precision
  // (the ladder sets its own).
  void FromBookItem(const CBookUpdateMsg& update, bool takePrecision);
  // The maker part of a "symbol@maker-number" object name into MakerKey, cut at 49 characters;
  // a name without "@" leaves it as it was.
  void TakeMakerKey(const CString& objectName);

  std::int64_t DisplayPrice = 0;
  std::int64_t Price = 0;
  int Size = 0;
  int DisplayType = 0;
  int OrderRef = 0;
  int Precision = 0;
  char Action = 0;
  CString Time;
  CString ExtraText;
  CString Maker;
  CString MakerKey;
};

class CL2QuoteMsg {
 public:
  static constexpr BYTE kBidPresent = 0x02;
  static constexpr BYTE kAskPresent = 0x04;

  CL2QuoteMsg() = default;
  explicit CL2QuoteMsg(const CQuoteMsg& quote) { FromQuoteItem(quote); }
  virtual ~CL2QuoteMsg() = default;

  // Copies the quote's sizes, condition, markets, time, maker and presence bits 0 to 5; both
  // prices become 0, since their scale is the window's.
  void FromQuoteItem(const CQuoteMsg& quote);
  bool HasBid() const { return (PresenceBits & kBidPresent) != 0; }
  bool HasAsk() const { return (PresenceBits & kAskPresent) != 0; }

  std::int64_t BidPrice = 0;
  int BidSize = 0;
  std::int64_t AskPrice = 0;
  int AskSize = 0;
  int AuxValue = 0;
  int Condition = 0;
  char BidMarket = 0;
  char AskMarket = 0;
  CString Time;
  CString Maker;
  BYTE PresenceBits = 0;
};

class CBidAskRow {
 public:
  static constexpr int kTextSize = 32;

  CBidAskRow();
  CBidAskRow(const CBidAskRow& other) = default;
  CBidAskRow& operator=(const CBidAskRow& other);
  virtual ~CBidAskRow() = default;

  // 'A' and 'C' store the entry's size under its price, 'D' removes the price; every action
  // takes the entry's time and recounts the total.
  void Apply(const CL2BookMsg& entry);
  // A snapshot item's size under `key` (the price the caller scaled), its time, the total.
  void ApplyBookItem(int size, const CString& time, std::int64_t key);
  void RecalcTotal();
  std::int64_t Comparable() const { return ComparablePrice(Price, Precision); }
  const std::vector<std::pair<std::int64_t, int>>& GetPrices() const { return m_prices; }
  void SetPriceSize(std::int64_t key, int size);
  void RemovePrice(std::int64_t key);

  CString Maker;
  std::int64_t Price = 0;
  int TotalSize = 0;
  int Spare = 0;
  CString Time;
  int DisplayType = -1;
  int OrderRef = -1;
  int Precision = 4;
  CString MakerKey;
  CString MakerText;
  int OwnRecordId = 0;
  int Further = 0;
  bool IsDestination = false;
  bool IsSymbolMaker = false;
  bool NoExtraText = false;
  bool IsOwnOrder = false;
  bool IsMarketOrder = false;
  bool Held = false;
  bool Marked = false;
  bool ZeroPrice = false;
  bool Visible = true;
  COLORREF BackColor;
  COLORREF TextColor;
  char PriceText[kTextSize] = {};
  char SizeText[kTextSize] = {};
  char TimeText[kTextSize] = {};

 private:
  // Sizes by scaled price, in the order they came; a few entries at most.
  std::vector<std::pair<std::int64_t, int>> m_prices;
};

// A book size as the window shows it. In hundreds (`hundreds`), as a trader reads a book: 1500
// is "15", an odd lot shows whole with a star ("1550*") unless mixed lots are rounded
// (`roundMixedLots`: "15"); in shares, rounding makes 1550 "1500". Writes into `out`.
void FormatBookSize(char* out, std::size_t room, int size, bool hundreds, bool roundMixedLots);

// The data of one grid row: the book row it shows, or none.
class CL2Row {
 public:
  virtual ~CL2Row() = default;
  int Value = 0;
  CBidAskRow* Row = nullptr;
};
