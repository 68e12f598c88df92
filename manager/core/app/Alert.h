#pragma once
// CAlert: a price alert as Rudorar keeps it: up to two conditions on the last, bid or ask
// price of a symbol, joined by "and" or "or", with the texts and flags of how it is shown. It
// is kept as a tag=value text, describes itself in the language pack's words and tests itself
// against a quote. COldAlertValues holds what the quote showed when the alert was last tested,
// for the conditions that fire on a change.

#include <array>
#include <functional>

#include "platform/base/String.h"

class COldAlertValues {
 public:
  virtual ~COldAlertValues() = default;
  // The price of the alert's first source, the day's high and low, and the volume.
  double m_price = 0;
  double m_high = 0;
  double m_low = 0;
  double m_volume = 0;
};

// The figures of a quote an alert looks at.
struct SAlertQuote {
  double last = 0;
  double bid = 0;
  double ask = 0;
  double prevClose = 0;
  double high = 0;
  double low = 0;
  double volume = 0;
};

class CAlert {
 public:
  enum Source : int { kLast = 0, kBid = 1, kAsk = 2 };
  enum Condition : int {
    kAtOrAbove = 0,
    kAtOrBelow = 1,
    kUpFromClose = 2,
    kDownFromClose = 3,
    kEvent = 4,
  };
  // Event codes of an event condition: the price rose or fell since the last test, a new high
  // or a new low of the day.
  enum Event : int { kPriceUp = 0, kPriceDown = -1, kNewHigh = -2, kNewLow = -3 };
  enum Join : int { kNoJoin = -1, kAnd = 0, kOr = 1 };

  virtual ~CAlert() = default;

  CString ToText() const;
  // Fields it does not know are skipped; false on a malformed field.
  bool FromText(const CString& text);
  // "Last >= 10.5 and bid <= 10" in the pack's words; `lineBreak` puts the second condition
  // on a line of its own.
  CString GetDescription(bool lineBreak) const;
  // The flags of the bit set, joined by ", ".
  CString GetBitDescription() const;
  // Whether the alert fires on `quote`; writes the current values into the fourth display
  // text. `formatPrice` prints a price as the station shows it.
  bool Test(const SAlertQuote& quote, const COldAlertValues& old,
            const std::function<CString(double)>& formatPrice, int decimals, bool trimZeros);

  int m_number = 0;
  bool m_flag1 = false;
  bool m_flag2 = false;
  bool m_flag3 = false;
  bool m_flag4 = false;
  CString m_text1;
  CString m_text2;
  CString m_text3;
  CString m_text4;
  int m_source1 = kLast;
  int m_condition1 = kAtOrAbove;
  double m_value1 = 0;
  int m_unitFlag1 = -1;
  int m_join = kNoJoin;
  int m_source2 = kLast;
  int m_condition2 = kAtOrAbove;
  double m_value2 = 0;
  int m_unitFlag2 = -1;
  int m_bits = 0;
  int m_count = 1;
  CString m_text5;
  bool m_flag5 = false;
  std::array<CString, 5> m_display;

 private:
  bool TestOne(int source, int condition, double value, int unitFlag, const SAlertQuote& quote,
               const COldAlertValues& old) const;
};
