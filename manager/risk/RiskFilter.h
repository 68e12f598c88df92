#pragma once
// CRiskFilter: the column conditions of one risk window, at most one per column id, kept in a
// column-filter file that starts with a header line; a file without it names every column one
// higher (its column-0 condition lands under -1, where it is kept and saved but tests nothing).
// A condition on an id the window has no column for is kept and saved as well, and never tested.

#include <memory>

#include "manager/core/filter/FilterFileSet.h"
#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"

class CRiskListView;
struct SRiskRow;

class CRiskFilter : public CFilterFileSet {
 public:
  explicit CRiskFilter(CRiskListView& view);

  void SetCondition(int id, const CFilterItem& condition);
  CFilterItem* GetCondition(int id);

  // Whether a row passes every condition; also the row's shown flag. A row without its record
  // never passes.
  bool RowMatches(SRiskRow& row) const;

  // The column commands: a condition edited in the column dialog, or removed; every condition
  // removed (after offering to save them).
  void EditColumn(int id);
  void ClearColumn(int id);
  void ClearAll();
  // A condition put on a column by the window itself (the account the window was opened for, a
  // clicked cell).
  void PutCondition(int id, const CFilterItem& condition);

  // The headers: each filtered column shows its condition after its title, and a mark.
  void ShowOnHeaders();
  void ResetHeaders();

  // A header's title without the condition shown after it.
  static CString BaseTitle(const CString& heading);

 protected:
  HWND DialogOwner() const override;
  void ShowFileName(const CString& fileName) override;
  void BeforeLoad() override { ResetHeaders(); }
  void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) override;
  void AfterLoad() override;
  void StartEmpty() override { ClearAll(); }

 private:
  void ShowCondition(int id, const CFilterItem& condition);

  CRiskListView& m_view;
};
