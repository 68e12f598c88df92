#pragma once
// CTmFilter: the column conditions of one monitor window, at most one per column id. A
// condition set on a column is kept a second time, as a copy, under its twin column of the other
// family (order account 15 and trade account 55 ...), so a filter made over the orders also
// holds over the trades. Kept in a column-filter file without a header line; when a file names
// a column twice, its first condition wins.

#include <cstdint>
#include <map>
#include <memory>

#include "manager/core/filter/FilterFileSet.h"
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

class CTmFilter : public CFilterFileSet {
 public:
  CTmFilter();

  void SetHost(ITmFilterHost* host) { m_host = host; }
  // The station switches and texts the rows are tested with.
  void SetContext(const STmTextContext& ctx) { m_ctx = ctx; }

  // Stores the condition under the column and a copy under its twin; the copy (null when the
  // column has no twin).
  CFilterItem* SetCondition(int id, std::unique_ptr<CFilterItem> condition);
  void ReplaceCondition(int id, const CFilterItem& source);
  void RemoveCondition(int id);
  CFilterItem* GetCondition(int id);
  int GetConditionCount() const { return static_cast<int>(m_conditions.size()); }

  // Whether a row passes; the result is also the row's shown flag. A leg of a complex order
  // always passes; a row without a record never does.
  bool FilterOrderRow(CTmOrderRow& row) const;
  bool FilterTradeRow(CTmTradeRow& row) const;
  // Whether an arriving fill passes (for the alerts); nothing is stored. `acct` may be null.
  bool FilterTradeUpdate(const CTradeUpdateMsg& fill, CTradeUpdateItem* trade,
                         const CAcctItem* acct) const;

  // The commands of the window (the file commands are the set's).
  void EditColumn();
  void ClearColumn();
  void New();

  // Header captions: every title back to its base, and the filtered columns marked.
  void ResetHeaders();
  void ShowOnHeaders();
  // A caption cut before its first "(", trailing blanks removed.
  static CString BaseCaption(const CString& caption);

 protected:
  HWND DialogOwner() const override;
  void ShowFileName(const CString& fileName) override;
  // When a file names a column twice, its first condition (or its twin's copy) wins.
  void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) override;
  void AfterLoad() override;
  void StartEmpty() override { New(); }

 private:
  // The condition holds for the cell; a closed gate fails it.
  bool Holds(int id, const CFilterItem& condition, const TmColumns::SFilterCell& cell) const;

  ITmFilterHost* m_host = nullptr;
  STmTextContext m_ctx;
};
