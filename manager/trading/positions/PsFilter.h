#pragma once
// CPsFilter: the column conditions of one position summary window, at most one per column id.
// Kept in a column-filter file that starts with a header line; a file without it (written before
// the lead column was added) names every column one higher. When a file names a column twice,
// its last condition wins. A condition on a column that no longer exists is kept and saved but
// tests nothing.

#include <map>
#include <memory>

#include "manager/core/filter/FilterItem.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/positions/PsColumns.h"
#include "platform/base/String.h"

class CPosRow;

class CPsFilter {
 public:
  CPsFilter() = default;
  CPsFilter(const CPsFilter&) = delete;
  CPsFilter& operator=(const CPsFilter&) = delete;
  virtual ~CPsFilter() = default;

  // The window's header and list, addressed by header position (column id + 1).
  void SetHost(ITmFilterHost* host) { m_host = host; }
  void SetContext(const SPsContext& ctx) { m_ctx = ctx; }

  void RemoveAll() { m_conditions.clear(); }
  void SetCondition(int id, const CFilterItem& condition);
  void RemoveCondition(int id) { m_conditions.erase(id); }
  CFilterItem* GetCondition(int id);
  bool HasConditions() const { return !m_conditions.empty(); }
  const std::map<int, std::unique_ptr<CFilterItem>>& GetConditions() const { return m_conditions; }
  // Whether the file format can hold the condition: no comma in its text, no value led by "~".
  static bool IsStorable(const CFilterItem& condition);

  // Whether a row passes; also the row's shown flag. A spread's leg always passes; a row without
  // a position never does.
  bool FilterRow(CPosRow& row) const;

  // The commands of the window.
  void EditColumn();
  void ClearColumn();
  void New();
  void Open();
  void Save();
  void SaveAs();
  void Toggle();
  bool SaveModified(bool allowCancel, bool ask);
  bool LoadFile(const CString& path);
  bool SaveFile(const CString& path);

  void ResetHeaders();
  void ShowOnHeaders();

  bool IsModified() const { return m_modified; }
  const CString& GetPath() const { return m_path; }
  const CString& GetLastPath() const { return m_lastPath; }
  void SetLastPath(const CString& path) { m_lastPath = path; }

 private:
  void SetPath(const CString& path);
  void ReportFileError(const CString& path) const;
  void ShowCondition(int id, const CFilterItem& condition);

  ITmFilterHost* m_host = nullptr;
  SPsContext m_ctx;
  bool m_modified = false;
  CString m_path;
  CString m_lastPath;
  std::map<int, std::unique_ptr<CFilterItem>> m_conditions;
};
