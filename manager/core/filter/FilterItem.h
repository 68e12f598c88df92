#pragma once
// CFilterItem: one condition a list window puts on one of its columns ("above 1000", "starts
// with AB", "one of these accounts"). A row is shown when every condition of its window holds
// for the row's value in that condition's column.

#include <set>

#include "platform/base/String.h"

class Utf16TextWriter;

class CFilterItem {
 public:
  enum Kind : int {
    kNumber = 1,
    kText = 2,
    kValueSet = 3,
    kDate = 4,
    kTime = 5,
    kYesNo = 6,
    kDateTime = 7,
    kContains = 8,
  };
  enum Operator : int {
    kEqual = 1,
    kLess = 2,
    kGreater = 3,
    kNotEqual = 4,
    kLessOrEqual = 5,
    kGreaterOrEqual = 6,
  };

  CFilterItem() = default;
  CFilterItem(const CFilterItem&) = default;
  CFilterItem& operator=(const CFilterItem&) = default;
  virtual ~CFilterItem() = default;

  // Back to a new condition: a text condition with "=", nothing to compare with.
  void Reset() { *this = CFilterItem(); }
  void AddValue(const CString& value) { m_values.insert(value); }
  void ClearValues() { m_values.clear(); }
  bool HasValue(const CString& value) const { return m_values.count(value) != 0; }
  const std::set<CString>& GetValues() const { return m_values; }

  // Evaluates the condition on one cell: the text form serves the text kinds, the number the
  // number kinds. `caseSensitive` matters to the text pattern only.
  bool Matches(const CString& text, double number, bool caseSensitive) const;
  // The short text shown after the column's title in the header.
  CString GetDescription() const;
  // The condition line and its value lines of the column-filter file. Empty text fields become
  // one space, here too, since the file cannot carry an empty field.
  bool WriteLine(Utf16TextWriter& file, int columnId);
  // Parses a condition line ("~column,kind,operator,flag,number,text,date,time"); false, with
  // the condition untouched, when a field is missing or too long.
  bool ReadLine(const CString& line, int& columnId);

  static const char* OperatorSymbol(int op);

  int m_kind = kText;
  int m_operator = kEqual;
  int m_flag = 0;
  double m_number = 0;
  CString m_text;
  CString m_date;
  CString m_time;

 private:
  std::set<CString> m_values;
};

// Whether a condition's text and values survive the column-filter file: no comma in the text
// and no value starting with "~".
bool FilterInputFitsFile(const CString& text, const CFilterItem& values);
