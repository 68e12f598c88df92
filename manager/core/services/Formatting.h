#pragma once
// CFormatting: the one set of rules by which every window prints prices, quantities, amounts
// and times and reads back the prices a user types, some of them as keywords such as a
// percentage of the last price. It honours the user's display options (decimals, trimming,
// parentheses, grouping, abbreviated volumes, lot steps) and separators. Numbers are printed in
// the C locale and then given the user's decimal sign and thousands separator; the process
// locale is never touched. Pure text and arithmetic on the GUI thread.

#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class COrderMsg;
class COrderUpdateItem;
class CQuoteItem;
class CTradeUpdateItem;
class CTradeUpdateMsg;

// The price a book gives for a keyword price (the level 2 window's book), in place of the quote
// record's.
class CBookPriceSource {
 public:
  virtual ~CBookPriceSource() = default;
  virtual double GetKeywordPrice(const CString& keyword, double offset,
                                 const CQuoteItem* quote) const = 0;
};

// `value` rounded half up to `decimals` (0 to 9) decimals: -1.25 to one decimal is -1.2.
double RoundToDecimals(double value, int decimals);
// Decimals of a price display code: 9 gives 0, 11 to 19 give 1 to 9, every other code 4.
int PriceDisplayToDecimals(int code);
// A quarter of |quantity|; with `roundLots` (and at least a round lot) the next round lot up,
// never more than the quantity.
int QuarterQuantity(int quantity, bool roundLots);
// The price column, second price and price-type text of an order by its price type.
void GetOrderItemPriceFields(const COrderUpdateItem& order, CString& priceText, double& secondPrice,
                             CString& typeText);

class CFormatting : public virtual CServiceBase {
 public:
  // ---- Numbers
  // A price with `decimals` decimals; trailing zeros trimmed (down to `decimals`, at most six
  // shown) with "MinPrecision"; "(...)" for a negative value with "Parentheses".
  CString FormatPriceEx(double value, int decimals) const;
  // With the "Precision" setting's decimals.
  CString FormatPrice(double value) const;
  CString FormatNumber(double value, int decimals) const;
  // `decimals` decimals trimmed down to `minDecimals`, grouped by threes when `group` is set.
  CString FormatNumberGrouped(double value, int minDecimals, int decimals, bool group) const;
  // Grouped; at "VolThreshold" and above, in whole thousands with the thousands suffix.
  CString FormatQuantity(int quantity) const;
  // A number of lots as a quantity, by the "QtyUnits" mode.
  CString FormatLotQuantity(int count, bool alternate) const;

  // ---- Dates and times
  // "JAN-24" of an expiry text (YYYYMM...); empty for an empty text.
  static CString FormatExpiryMonth(const CString& expiry);
  // "HH:MM:SS" of a YYYYMMDDHHMMSS or HHMMSS text; any other text unchanged.
  static CString FormatTimeText(const CString& text);
  // A moment or time text shifted by the user's time-zone offset; the zero time, "000000" and
  // texts of other lengths unchanged.
  CString ServerToLocalTimeText(const CString& text) const;
  CString LocalToServerTimeText(const CString& text) const;
  // Local midnight of a YYYYMMDD text: a year outside 1970-2037 becomes this year, a month or
  // day out of range 1; the zero time for fewer than 8 characters.
  static OrvTime ParseYyyymmdd(const CString& text);
  static char FirstChar(const CString& text) { return text.IsEmpty() ? 0 : text[0]; }

  // ---- Reading numbers the user typed
  // Without the currency sign and the thousands separators, in the user's decimal sign.
  static double TextToDouble(const CString& text);
  static int ParseGroupedInt(const CString& text);

  // ---- Quantities
  int HalfQuantity(int quantity, bool roundLots) const;
  // `percent` of |quantity|, to round lots with "RoundUp".
  int PercentOfQuantity(int quantity, double percent) const;

  // ---- Prices typed as keywords
  // A keyword price ("(Bid) + 0.05") from the book when one is given, else from the quote
  // record; otherwise a number, fractions ("12 1/4") included, -1 when malformed.
  double ParsePriceText(const CString& text, const CQuoteItem* quote,
                        const CBookPriceSource* book) const;
  // 0 when the keyword needs a record the station may not see.
  double EvalPriceKeyword(const CString& keyword, double offset, const CQuoteItem* quote) const;
  // The price field holds no market, peg, close or market-to-limit word.
  static bool IsNumericPriceText(const CString& text);
  static int PriceKeywordCode(const CString& text);

  // ---- Price texts of orders and trades
  static void GetOrderMsgPriceFields(const COrderMsg& order, CString& priceText,
                                     double& secondPrice, CString& typeText);
  static CString OrderMsgPriceText(const COrderMsg& order, bool decimals);
  static CString OrderItemPriceText(const COrderUpdateItem& order, bool decimals);
  static CString TradeItemPriceText(const CTradeUpdateItem& trade, bool decimals);
  static CString TradeMsgPriceText(const CTradeUpdateMsg& trade, bool decimals);

 private:
  CString ShiftTimeText(const CString& text, OrvTime shift) const;
};
