/*
 * Turns an alert into its stored text and back, puts it into words, and decides whether it fires
 * on a quote. ToText and FromText share the table kAlertFields, which pairs a numeric tag with a
 * member, so a field listed there is both written and read. GetDescription and Test treat the
 * conditions alike: the first one counts in any case, the second only when the join is kAnd or
 * kOr. Test leaves the old values as they are, so the caller has to refresh them between tests for
 * the change events to work.
 */
#include "manager/core/app/Alert.h"

#include <type_traits>
#include <variant>

#include "guilib/FieldParse.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace {

// Absolute slack for price comparisons, so that rounding in a double does not decide whether an
// alert fires.
constexpr double kTolerance = 1e-10;
constexpr UINT kTextUpFromClose = 6553;
constexpr UINT kTextDownFromClose = 6554;
constexpr UINT kTextEvent = 6555;
constexpr UINT kTextPercent = 6556;
constexpr UINT kTextAnd = 6557;
constexpr UINT kTextOr = 6558;
constexpr UINT kTextsSource1[] = {3478, 3479, 3480};
constexpr UINT kTextsSource2[] = {6551, 6552, 2633};
// Event codes 0, -1, -2 and -3.
constexpr UINT kTextsEvent[] = {2643, 2644, 2645, 2646};
constexpr UINT kTextBit1 = 2642;
constexpr UINT kTextBit2 = 2641;

// Zero is left alone because the added amount would otherwise be printed itself, as 1e-15 instead
// of 0.
double Raised(double value) { return value != 0 ? value + 1e-15 : value; }

CString ConditionWord(int condition) {
  switch (condition) {
    case CAlert::kAtOrAbove:
      return " >=";
    case CAlert::kAtOrBelow:
      return " <=";
    case CAlert::kUpFromClose:
      return LoadResText(kTextUpFromClose);
    case CAlert::kDownFromClose:
      return LoadResText(kTextDownFromClose);
    case CAlert::kEvent:
      return LoadResText(kTextEvent);
    default:
      return {};
  }
}

// An event condition keeps its code in `value`: -2 picks kTextsEvent[2], and a code outside 0 to
// -3 adds no text. For other conditions `value` is the number compared with and is printed as
// such. A source outside 0 to 2 leaves its word out, which also protects the array index.
CString ConditionText(const UINT (&sources)[3], int source, int condition, double value,
                      int unitFlag) {
  CString out = source >= 0 && source <= 2 ? LoadResText(sources[source]) : CString();
  out += ConditionWord(condition);
  out += " ";
  if (condition == CAlert::kEvent) {
    const int code = static_cast<int>(value);
    if (code <= 0 && code >= -3) out += LoadResText(kTextsEvent[-code]);
  } else {
    out += DoubleToString(value, true);
  }
  if (unitFlag == 0) out += CString(" ") + LoadResText(kTextPercent);
  return out;
}

// Any source other than bid or ask falls back to the last price, so a caller that must reject
// unknown sources has to check first, as TestOne does.
double PriceOf(const SAlertQuote& quote, int source) {
  return source == CAlert::kBid ? quote.bid : (source == CAlert::kAsk ? quote.ask : quote.last);
}

// The tags of an alert's fields.
namespace AlertTag {
// These numbers are written into the stored text, so changing one would make existing alerts read
// into the wrong member. They need not follow the listing order: 20 and 21 are written right after
// 3.
enum : int {
  kNumber = 1,
  kFlag1 = 2,
  kText1 = 3,
  kText4 = 4,
  kText5 = 5,
  kSource1 = 6,
  kCondition1 = 7,
  kValue1 = 8,
  kUnitFlag1 = 9,
  kJoin = 10,
  kSource2 = 11,
  kCondition2 = 12,
  kValue2 = 13,
  kUnitFlag2 = 14,
  kBits = 15,
  kFlag2 = 16,
  kCount = 17,
  kFlag3 = 18,
  kFlag4 = 19,
  kText2 = 20,
  kText3 = 21,
  kFlag5 = 22,
};
}  // namespace AlertTag

// The fields in the order an alert's text lists them.
const SRecordField<CAlert> kAlertFields[] = {
    {AlertTag::kNumber, &CAlert::m_number},
    {AlertTag::kFlag1, &CAlert::m_flag1},
    {AlertTag::kText1, &CAlert::m_text1},
    {AlertTag::kText2, &CAlert::m_text2},
    {AlertTag::kText3, &CAlert::m_text3},
    {AlertTag::kText4, &CAlert::m_text4},
    {AlertTag::kText5, &CAlert::m_text5},
    {AlertTag::kSource1, &CAlert::m_source1},
    {AlertTag::kCondition1, &CAlert::m_condition1},
    {AlertTag::kValue1, &CAlert::m_value1},
    {AlertTag::kUnitFlag1, &CAlert::m_unitFlag1},
    {AlertTag::kJoin, &CAlert::m_join},
    {AlertTag::kSource2, &CAlert::m_source2},
    {AlertTag::kCondition2, &CAlert::m_condition2},
    {AlertTag::kValue2, &CAlert::m_value2},
    {AlertTag::kUnitFlag2, &CAlert::m_unitFlag2},
    {AlertTag::kBits, &CAlert::m_bits},
    {AlertTag::kFlag2, &CAlert::m_flag2},
    {AlertTag::kCount, &CAlert::m_count},
    {AlertTag::kFlag3, &CAlert::m_flag3},
    {AlertTag::kFlag4, &CAlert::m_flag4},
    {AlertTag::kFlag5, &CAlert::m_flag5},
};

const char* SourceLetter(int source) {
  return source == CAlert::kBid ? "B " : (source == CAlert::kAsk ? "A " : "L ");
}

}  // namespace

// An alert numbered 7 with its first flag set begins "1=7~2=1~". Empty strings are left out, while
// numbers and flags are written even when zero. The visit resolves the type of each member
// pointer, and the last branch prints both int and bool as integers.
CString CAlert::ToText() const {
  CString out;
  for (const SRecordField<CAlert>& field : kAlertFields) {
    std::visit(
        [&](auto from) {
          const auto& value = this->*from;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, CString>) {
            if (!value.IsEmpty()) out.AppendFormat("%d=%s~", field.tag, value);
          } else if constexpr (std::is_same_v<T, double>) {
            out.AppendFormat("%d=%.10lg~", field.tag, Raised(value));
          } else {
            out.AppendFormat("%d=%d~", field.tag, static_cast<int>(value));
          }
        },
        field.member);
  }
  return out;
}

// Nothing is reset first, so a member whose tag is missing from the text keeps the value it had.
// This matters for strings, since ToText leaves out the empty ones.
bool CAlert::FromText(const CString& text) {
  // Recorded separately because a stored 0 and a missing tag would both leave m_flag5 false.
  bool sawFlag5 = false;
  const bool read = OrvGuiForEachField(text.GetString(), [&](int tag, const CString& value) {
    if (const auto* field = FindRecordField<CAlert>(kAlertFields, tag)) {
      ReadRecordField(*this, field->member, value);
    }
    sawFlag5 = sawFlag5 || tag == AlertTag::kFlag5;
  });
  if (!read) return false;
  // Alerts kept before the fifth flag existed carry its opposite in the third.
  if (!sawFlag5) m_flag5 = !m_flag3;
  return true;
}

CString CAlert::GetDescription(bool lineBreak) const {
  CString out = ConditionText(kTextsSource1, m_source1, m_condition1, m_value1, m_unitFlag1);
  if (m_join == kAnd || m_join == kOr) {
    out += CString(" ") + LoadResText(m_join == kAnd ? kTextAnd : kTextOr);
    out += lineBreak ? "\n" : " ";
    out += ConditionText(kTextsSource2, m_source2, m_condition2, m_value2, m_unitFlag2);
  }
  return out;
}

CString CAlert::GetBitDescription() const {
  CString out;
  // The order here is the order of the words, not of the bits: a set of 6 names 0x4 before 0x2.
  const std::pair<int, UINT> bits[] = {
      {0x1, kTextMessageTitle}, {0x4, kTextBit2}, {0x2, kTextBit1}};
  for (const auto& [bit, text] : bits) {
    if (!(m_bits & bit)) continue;
    if (!out.IsEmpty()) out += ", ";
    out += LoadResText(text);
  }
  return out;
}

// The price levels include their bound: for "at or above" 10.5, a price a hair below 10.5 still
// passes thanks to the tolerance. The events work the other way round and need a move larger than
// the tolerance, so an unchanged price, high or low does not fire.
bool CAlert::TestOne(int source, int condition, double value, int unitFlag,
                     const SAlertQuote& quote, const COldAlertValues& old) const {
  // Without this check PriceOf would quietly test an unknown source against the last price.
  if (source < kLast || source > kAsk) return false;
  const double price = PriceOf(quote, source);
  switch (condition) {
    case kAtOrAbove:
      return price >= value - kTolerance;
    case kAtOrBelow:
      return price <= value + kTolerance;
    case kUpFromClose:
      return unitFlag == 0 && price - quote.prevClose >= value - kTolerance;
    case kDownFromClose:
      return unitFlag == 0 && quote.prevClose - price >= value - kTolerance;
    case kEvent:
      switch (static_cast<int>(value)) {
        case kPriceUp:
          return price > old.m_price + kTolerance;
        case kPriceDown:
          return price < old.m_price - kTolerance;
        case kNewHigh:
          return quote.high > old.m_high + kTolerance;
        case kNewLow:
          return quote.low < old.m_low - kTolerance;
        default:
          return false;
      }
    default:
      return false;
  }
}

// The display text is written before any condition is tested, so it is current even when the alert
// does not fire. With a join other than kAnd or kOr, the first condition alone decides.
bool CAlert::Test(const SAlertQuote& quote, const COldAlertValues& old,
                  const std::function<CString(double)>& formatPrice, int decimals, bool trimZeros) {
  CString values = CString(SourceLetter(m_source1)) + formatPrice(PriceOf(quote, m_source1));
  const bool joined = m_join == kAnd || m_join == kOr;
  // The second price is shown only if it differs in source, as the same figure would otherwise
  // appear twice.
  if (joined && m_source2 != m_source1) {
    values += CString(", ") + SourceLetter(m_source2) + formatPrice(PriceOf(quote, m_source2));
  }
  // The change is taken from the last price whatever the sources are: last 10.5 and previous close
  // 10 give 0.5.
  values +=
      ", C " + QuoteToString(quote.last - quote.prevClose, false, decimals, 0, false, trimZeros);
  m_display[3] = values;
  const bool first = TestOne(m_source1, m_condition1, m_value1, m_unitFlag1, quote, old);
  if (m_join == kAnd) {
    return first && TestOne(m_source2, m_condition2, m_value2, m_unitFlag2, quote, old);
  }
  if (m_join == kOr) {
    return first || TestOne(m_source2, m_condition2, m_value2, m_unitFlag2, quote, old);
  }
  return first;
}
