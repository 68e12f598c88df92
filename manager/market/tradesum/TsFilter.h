#pragma once
// CTsFilter: the trade summary narrowed to chosen accounts. One condition at most, on the
// account column: a text pattern or a set of accounts. Kept in the window's settings.

#include <memory>

#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"

class CTsSummaryRow;

class CTsFilter {
 public:
  CTsFilter() = default;
  CTsFilter(const CTsFilter&) = delete;
  CTsFilter& operator=(const CTsFilter&) = delete;
  virtual ~CTsFilter() = default;

  // Whether the row's account passes; the answer is kept in the row's Listed flag. Every row
  // passes without a condition.
  bool Matches(CTsSummaryRow& row) const;
  // The same test leaving the row's flag alone.
  bool Passes(const CTsSummaryRow& row) const;
  // The condition as the settings keep it: for a set (mode 3) the accounts separated by commas,
  // read up to the first empty piece; otherwise the pattern and its mode.
  void RestoreItem(const CString& text, int mode);
  // Takes the dialog's condition (its text trimmed), replacing any earlier one.
  void SetCondition(const CFilterItem& condition);
  // False when there was none.
  bool RemoveCondition();
  const CFilterItem* Condition() const { return m_condition.get(); }

  // The account column's title without an earlier condition's description ("Account (A1, A2)"
  // gives "Account"), and with the current one after it.
  static CString PlainCaption(const CString& header);
  CString HeaderCaption(const CString& header) const;

 private:
  std::unique_ptr<CFilterItem> m_condition;
};
