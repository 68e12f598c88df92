/*
 * Holds one condition and does its three jobs: testing a cell, describing itself for a header, and
 * turning into a file line and back. The kind selects which operand counts and whether the
 * operator is used at all. Writing and reading must agree field by field, because the reader
 * refuses a line with an empty or overlong field. FilterInputFitsFile screens out input whose
 * characters would be mistaken for the format's own marks.
 */
#include "manager/core/filter/FilterItem.h"

#include <cctype>
#include <cmath>
#include <string>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "platform/base/Numbers.h"
#include "platform/base/Utf.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"

namespace {

// Field limits of the file's condition line.
constexpr int kMaxTextField = 256;
// Limits the time field as well as the date.
constexpr int kMaxDateField = 11;

// Text operands compare as the file's UTF-16 code units do, shorter prefix first.
int CompareUnits(const CString& a, const CString& b) {
  // The two encodings can order text differently: U+1F600 starts with the unit D83D and so sorts
  // before U+FF01 here, but after it by UTF-8 bytes.
  std::u16string wa;
  std::u16string wb;
  // Text that cannot be converted is still ordered, by the plain comparison.
  if (!Utf8ToUtf16(a.Str(), wa) || !Utf8ToUtf16(b.Str(), wb)) return a.Compare(b);
  const int order = wa.compare(wb);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <typename T>
bool Compare(int op, const T& value, const T& operand) {
  switch (op) {
    case CFilterItem::kEqual:
      return value == operand;
    case CFilterItem::kLess:
      return value < operand;
    case CFilterItem::kGreater:
      return value > operand;
    case CFilterItem::kNotEqual:
      // A number that is NaN passes this operator and no other, as it equals nothing.
      return !(value == operand);
    case CFilterItem::kLessOrEqual:
      return value <= operand;
    case CFilterItem::kGreaterOrEqual:
      return value >= operand;
    default:
      // An operator number outside the known ones, as a file may hold, lets no value pass.
      return false;
  }
}

bool CompareTexts(int op, const CString& value, const CString& operand) {
  // The order of the two texts is tested against 0: "20270115" against "20270315" gives -1, so
  // "less" holds. Dates sort rightly this way only if both sides share one fixed-width layout with
  // the year first.
  return Compare(op, CompareUnits(value, operand), 0);
}

bool SameText(const CString& a, const CString& b, bool caseSensitive) {
  return caseSensitive ? a == b : a.CompareNoCase(b) == 0;
}

// The parsing of one field of a condition line; each step leaves `pos` after what it took.
class CFilterLineReader {
 public:
  explicit CFilterLineReader(std::string_view line) : m_line(line) {}
  bool Literal(char ch) {
    // Blanks are not skipped here, so "~ 5," is read but "~5 ," is refused.
    if (m_pos >= m_line.size() || m_line[m_pos] != ch) return false;
    ++m_pos;
    return true;
  }
  bool Int(int& value) {
    SkipBlanks();
    std::size_t used = 0;
    const long long parsed = OrvStrtoll(m_line.substr(m_pos), 10, &used);
    // Zero is a valid value, so only the count of characters used tells a missing number from a 0.
    if (used == 0) return false;
    m_pos += used;
    value = static_cast<int>(parsed);
    return true;
  }
  bool Double(double& value) {
    SkipBlanks();
    std::size_t used = 0;
    const double parsed = OrvStrtod(m_line.substr(m_pos), &used);
    if (used == 0) return false;
    m_pos += used;
    value = parsed;
    return true;
  }
  // At least one character up to the next comma (or the end when `toEnd`), at most `limit`.
  bool Field(CString& value, int limit, bool toEnd) {
    const std::size_t end = toEnd ? m_line.size() : m_line.find(',', m_pos);
    const std::size_t stop = end == std::string_view::npos ? m_line.size() : end;
    // An overlong field makes the whole line fail rather than being cut to another meaning. An
    // empty one fails too, which is why WriteLine fills it with a blank.
    if (stop == m_pos || stop - m_pos > static_cast<std::size_t>(limit)) return false;
    value = CString(std::string(m_line.substr(m_pos, stop - m_pos)));
    m_pos = stop;
    return true;
  }

 private:
  void SkipBlanks() {
    // The cast matters for bytes above 127: isspace is undefined for negative values.
    while (m_pos < m_line.size() && std::isspace(static_cast<unsigned char>(m_line[m_pos]))) {
      ++m_pos;
    }
  }
  std::string_view m_line;
  std::size_t m_pos = 0;
};

}  // namespace

const char* CFilterItem::OperatorSymbol(int op) {
  static const char* const kSymbols[] = {"=", "<", ">", "<>", "<=", ">="};
  // The table must keep the order of the operator constants, as the operator less one is the
  // index.
  return op >= kEqual && op <= kGreaterOrEqual ? kSymbols[op - 1] : "";
}

bool CFilterItem::Matches(const CString& text, double number, bool caseSensitive) const {
  switch (m_kind) {
    case kNumber:
      return Compare(m_operator, number, m_number);
    case kText: {
      const int star = m_text.Find('*');
      // A leading asterisk passes any text, even an empty one. With "AB*C" the asterisk is at 2,
      // so "ABX" passes on its first two characters and the "C" is ignored.
      if (star == 0) return true;
      if (star > 0) {
        // Only what stands before the first asterisk counts.
        return text.GetLength() >= star &&
               SameText(text.Left(star), m_text.Left(star), caseSensitive);
      }
      return SameText(text, m_text, caseSensitive);
    }
    case kValueSet:
      return HasValue(text);
    case kDate:
      return CompareTexts(m_operator, text, m_date);
    case kTime:
      return CompareTexts(m_operator, text, m_time);
    // The range is tested before the cast, which would be undefined for a larger number. The
    // fraction is dropped, so 1.9 matches a flag of 1.
    case kYesNo:
      // Out of range or not a number is no integer at all.
      return std::isfinite(number) && std::fabs(number) < 2147483648.0 &&
             static_cast<int>(number) == m_flag;
    case kDateTime:
      // The cell's text must have the date directly followed by the time, as the operands are
      // joined without a separator.
      return CompareTexts(m_operator, text, m_date + m_time);
    case kContains:
      return text.Find(m_text) >= 0;
    default:
      return false;
  }
}

// For each known kind the result starts with "(", and CCbFilter::GetColumnTitle depends on that to
// cut it off the header again.
CString CFilterItem::GetDescription() const {
  CString out;
  const char* symbol = OperatorSymbol(m_operator);
  switch (m_kind) {
    case kNumber:
      out.Format("(%s %.10lg)", symbol, m_number);
      break;
    case kText:
      out.Format("(%s)", m_text);
      break;
    case kValueSet:
      // An empty set and one with several values both show as "(...)".
      if (m_values.size() == 1) {
        out.Format("(%s)", *m_values.begin());
      } else {
        out = "(...)";
      }
      break;
    case kDate:
      out.Format("(%s %s)", symbol, ToDateDisplayGui(m_date));
      break;
    case kTime:
      out.Format("(%s %s)", symbol, ToTimeDisplayGui(m_time));
      break;
    case kYesNo:
      out.Format("(%s)", LoadResText(m_flag != 0 ? kTextYesMark : kTextNo));
      break;
    case kDateTime:
      out.Format("(%s %s %s)", symbol, ToDateDisplayGui(m_date), ToTimeDisplayGui(m_time));
      break;
    case kContains:
      out.Format("(*%s*)", m_text);
      break;
    default:
      break;
  }
  return out;
}

bool CFilterItem::WriteLine(Utf16TextWriter& file, int columnId) {
  for (CString* field : {&m_text, &m_date, &m_time}) {
    // The blank is put into the item itself, so after a save an empty operand stays a blank in
    // memory too.
    if (field->IsEmpty()) *field = " ";
  }
  // Formatting here never follows the user's decimal sign: the file is read back anywhere.
  CString line;
  // Ten significant digits are kept: 1234567.8912 is written as 1234567.891 and comes back so.
  // With the other operands empty, a line for 2.5 ends in "2.5, , , ".
  line.Format("~%d,%d,%d,%d,%.10lg,%s,%s,%s\n", columnId, m_kind, m_operator, m_flag, m_number,
              m_text, m_date, m_time);
  bool ok = file.Write(line.Str());
  for (const CString& value : m_values) {
    // Empty values are left out because blank lines are skipped on reading. The write stands
    // before "&& ok" so that the remaining values are still tried after a failure.
    if (!value.IsEmpty()) ok = file.Write((value + "\n").Str()) && ok;
  }
  return ok;
}

bool CFilterItem::ReadLine(const CString& line, int& columnId) {
  CFilterLineReader reader(line.Str());
  int column = 0;
  CFilterItem read;
  // The steps run left to right and stop at the first that fails, each starting where the one
  // before ended. They fill a separate item, so a malformed line leaves this one and columnId
  // untouched.
  const bool ok = reader.Literal('~') && reader.Int(column) && reader.Literal(',') &&
                  reader.Int(read.m_kind) && reader.Literal(',') && reader.Int(read.m_operator) &&
                  reader.Literal(',') && reader.Int(read.m_flag) && reader.Literal(',') &&
                  reader.Double(read.m_number) && reader.Literal(',') &&
                  reader.Field(read.m_text, kMaxTextField, false) && reader.Literal(',') &&
                  reader.Field(read.m_date, kMaxDateField, false) && reader.Literal(',') &&
                  reader.Field(read.m_time, kMaxDateField, true);
  if (!ok) return false;
  *this = read;
  columnId = column;
  return true;
}

bool FilterInputFitsFile(const CString& text, const CFilterItem& values) {
  // A comma would end the text field early: "A,B" would be read as the text "A" with "B" as its
  // date.
  if (text.Find(',') >= 0) return false;
  for (const CString& value : values.GetValues()) {
    // A value line that starts with "~" would be taken for the next condition; further in, as in
    // "A~1", it is ordinary text.
    if (!value.IsEmpty() && value[0] == '~') return false;
  }
  return true;
}
