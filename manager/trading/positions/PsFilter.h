#pragma once
// CPsFilter: the column conditions of one position summary window, at most one per column id.
// Kept in a column-filter file that starts with a header line; a file without it (written before
// the lead column was added) names every column one higher. When a file names a column twice,
// its last condition wins. A condition on a column that no longer exists is kept and saved but
// tests nothing.

#include <memory>

#include "manager/core/filter/FilterFileSet.h"
#include "manager/core/filter/FilterItem.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/positions/PsColumns.h"
#include "platform/base/String.h"

class CPosRow;

class CPsFilter : public CFilterFileSet {
 public:
  CPsFilter();

  // The window's header and list, addressed by header position (column id + 1).
  void SetHost(ITmFilterHost* host) { m_host = host; }
  void SetContext(const SPsContext& ctx) { m_ctx = ctx; }

  void SetCondition(int id, const CFilterItem& condition);
  void RemoveCondition(int id) { m_conditions.erase(id); }
  CFilterItem* GetCondition(int id);
  // Whether the file format can hold the condition: no comma in its text, no value led by "~".
  static bool IsStorable(const CFilterItem& condition);

  // Whether a row passes; also the row's shown flag. A spread's leg always passes; a row without
  // a position never does.
  bool FilterRow(CPosRow& row) const;

  // The column commands of the window; the file commands are the base's.
  void EditColumn();
  void ClearColumn();
  void New();

  void ResetHeaders();
  void ShowOnHeaders();

 protected:
  HWND DialogOwner() const override;
  void ShowFileName(const CString& fileName) override;
  void BeforeLoad() override { ResetHeaders(); }
  void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) override;
  void AfterLoad() override;
  void StartEmpty() override { New(); }

 private:
  void ShowCondition(int id, const CFilterItem& condition);

  ITmFilterHost* m_host = nullptr;
  SPsContext m_ctx;
};
