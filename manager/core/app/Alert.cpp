#include "manager/core/app/Alert.h"

#include "guilib/FieldParse.h"
#include "guilib/NumberText.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace {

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
constexpr UINT kTextBit0 = 2640;
constexpr UINT kTextBit1 = 2642;
constexpr UINT kTextBit2 = 2641;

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

double PriceOf(const SAlertQuote& quote, int source) {
  return source == CAlert::kBid ? quote.bid : (source == CAlert::kAsk ? quote.ask : quote.last);
}

const char* SourceLetter(int source) {
  return source == CAlert::kBid ? "B " : (source == CAlert::kAsk ? "A " : "L ");
}

}  // namespace

CString CAlert::ToText() const {
  CString out;
  auto number = [&out](int tag, int value) { out.AppendFormat("%d=%d~", tag, value); };
  auto text = [&out](int tag, const CString& value) {
    if (!value.IsEmpty()) out.AppendFormat("%d=%s~", tag, value);
  };
  auto real = [&out](int tag, double value) { out.AppendFormat("%d=%.10lg~", tag, Raised(value)); };
  number(1, m_number);
  number(2, m_flag1);
  text(3, m_text1);
  text(20, m_text2);
  text(21, m_text3);
  text(4, m_text4);
  text(5, m_text5);
  number(6, m_source1);
  number(7, m_condition1);
  real(8, m_value1);
  number(9, m_unitFlag1);
  number(10, m_join);
  number(11, m_source2);
  number(12, m_condition2);
  real(13, m_value2);
  number(14, m_unitFlag2);
  number(15, m_bits);
  number(16, m_flag2);
  number(17, m_count);
  number(18, m_flag3);
  number(19, m_flag4);
  number(22, m_flag5);
  return out;
}

bool CAlert::FromText(const CString& text) {
  bool sawFlag5 = false;
  const bool read = OrvGuiForEachField(text.GetString(), [&](int tag, const CString& value) {
    const int whole = OrvAtoi(value.Str());
    const double real = OrvAtof(value.Str());
    switch (tag) {
      case 1:
        m_number = whole;
        break;
      case 2:
        m_flag1 = whole != 0;
        break;
      case 3:
        m_text1 = value;
        break;
      case 4:
        m_text4 = value;
        break;
      case 5:
        m_text5 = value;
        break;
      case 6:
        m_source1 = whole;
        break;
      case 7:
        m_condition1 = whole;
        break;
      case 8:
        m_value1 = real;
        break;
      case 9:
        m_unitFlag1 = whole;
        break;
      case 10:
        m_join = whole;
        break;
      case 11:
        m_source2 = whole;
        break;
      case 12:
        m_condition2 = whole;
        break;
      case 13:
        m_value2 = real;
        break;
      case 14:
        m_unitFlag2 = whole;
        break;
      case 15:
        m_bits = whole;
        break;
      case 16:
        m_flag2 = whole != 0;
        break;
      case 17:
        m_count = whole;
        break;
      case 18:
        m_flag3 = whole != 0;
        break;
      case 19:
        m_flag4 = whole != 0;
        break;
      case 20:
        m_text2 = value;
        break;
      case 21:
        m_text3 = value;
        break;
      case 22:
        m_flag5 = whole != 0;
        sawFlag5 = true;
        break;
      default:
        break;
    }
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
  const std::pair<int, UINT> bits[] = {{0x1, kTextBit0}, {0x4, kTextBit2}, {0x2, kTextBit1}};
  for (const auto& [bit, text] : bits) {
    if (!(m_bits & bit)) continue;
    if (!out.IsEmpty()) out += ", ";
    out += LoadResText(text);
  }
  return out;
}

bool CAlert::TestOne(int source, int condition, double value, int unitFlag,
                     const SAlertQuote& quote, const COldAlertValues& old) const {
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

bool CAlert::Test(const SAlertQuote& quote, const COldAlertValues& old,
                  const std::function<CString(double)>& formatPrice, int decimals, bool trimZeros) {
  CString values = CString(SourceLetter(m_source1)) + formatPrice(PriceOf(quote, m_source1));
  const bool joined = m_join == kAnd || m_join == kOr;
  if (joined && m_source2 != m_source1) {
    values += CString(", ") + SourceLetter(m_source2) + formatPrice(PriceOf(quote, m_source2));
  }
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
