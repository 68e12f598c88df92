#pragma once
// CTmFilter: the column conditions of one monitor window, at most one per column id. A
// condition set on a column is kept a second time, as a copy, under its twin column of the other
// family (order account 15 and trade account 55 ...), so a filter made over the orders also
// holds over the trades. Kept in a column-filter file without a header line; when a file names
// a column twice, its first condition wins.

#include <cstdint>
#include <map>
#include <memory>

#include "manager/core/filter/FilterItem.h"
#include "manager/trading/monitor/TmColumns.h"
#include "platform/base/String.h"
#include "platform/loop/Handle.h"

class CTmOrderRow;
class CTmTradeRow;
class CTradeUpdateMsg;
class CTradeUpdateItem;
class CAcctItem;

// What the filter works on: the window's header, its list and its caption.
class ITmFilterHost {
 public:
  virtual ~ITmFilterHost() = default;
  virtual int GetHeaderCount() const = 0;
  virtual CString GetHeaderText(int position) const = 0;
  virtual void SetHeaderText(int position, const CString& text, bool filtered) = 0;
  // The column id at a header position (-1 none) and the position of an id (-1 not shown).
  virtual int ColumnIdAtPosition(int position) const = 0;
  virtual int PositionOfColumnId(int id) const = 0;
  // The header position of the last right click on the list, -1 for none.
  virtual int GetClickedPosition() const = 0;
  // The conditions changed: the list shows its rows afresh.
  virtual void RebuildList() = 0;
  // The filter now belongs to this file name (empty: none).
  virtual void ShowFilterFile(const CString& fileName) = 0;
  // Runs the column condition dialog; true on OK. `symbolDialog` for the symbol columns.
  virtual bool EditCondition(int id, const CString& title, int kind, int valueList,
                             bool symbolDialog, CFilterItem& condition) = 0;
  virtual HWND GetDialogOwner() const = 0;
};

class CTmFilter {
 public:
  CTmFilter() = default;
  CTmFilter(const CTmFilter&) = delete;
  CTmFilter& operator=(const CTmFilter&) = delete;
  virtual ~CTmFilter() = default;

  void SetHost(ITmFilterHost* host) { m_host = host; }
  // The station switches and texts the rows are tested with.
  void SetContext(const STmTextContext& ctx) { m_ctx = ctx; }

  void RemoveAll() { m_conditions.clear(); }
  // Stores the condition under the column and a copy under its twin; the copy (null when the
  // column has no twin).
  CFilterItem* SetCondition(int id, std::unique_ptr<CFilterItem> condition);
  void ReplaceCondition(int id, const CFilterItem& source);
  void RemoveCondition(int id);
  CFilterItem* GetCondition(int id);
  bool HasConditions() const { return !m_conditions.empty(); }
  int GetConditionCount() const { return static_cast<int>(m_conditions.size()); }
  const std::map<int, std::unique_ptr<CFilterItem>>& GetConditions() const { return m_conditions; }

  // Whether a row passes; the result is also the row's shown flag. A leg of a complex order
  // always passes; a row without a record never does.
  bool FilterOrderRow(CTmOrderRow& row) const;
  bool FilterTradeRow(CTmTradeRow& row) const;
  // Whether an arriving fill passes (for the alerts); nothing is stored. `acct` may be null.
  bool FilterTradeUpdate(const CTradeUpdateMsg& fill, CTradeUpdateItem* trade,
                         const CAcctItem* acct) const;

  // The commands of the window.
  void EditColumn();
  void ClearColumn();
  void New();
  void Open();
  void Save();
  void SaveAs();
  void Toggle();
  // Offers to save unsaved conditions; false when the user cancelled.
  bool SaveModified(bool allowCancel, bool ask);
  bool LoadFile(const CString& path);
  bool SaveFile(const CString& path);

  // Header captions: every title back to its base, and the filtered columns marked.
  void ResetHeaders();
  void ShowOnHeaders();
  // A caption cut before its first "(", trailing blanks removed.
  static CString BaseCaption(const CString& caption);

  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }
  const CString& GetPath() const { return m_path; }
  const CString& GetLastPath() const { return m_lastPath; }
  void SetLastPath(const CString& path) { m_lastPath = path; }

 private:
  void SetPath(const CString& path);
  void ReportFileError(const CString& path) const;
  // The condition holds for the cell; a closed gate fails it.
  bool Holds(int id, const CFilterItem& condition, const TmColumns::SFilterCell& cell) const;

  ITmFilterHost* m_host = nullptr;
  STmTextContext m_ctx;
  bool m_modified = false;
  CString m_path;
  CString m_lastPath;
  std::map<int, std::unique_ptr<CFilterItem>> m_conditions;
};
