#pragma once
// CCbFilter: the column conditions of the main account list, at most one per column, with the
// commands that edit them from the column header; kept in the column-filter file
// (FilterFileSet.h).

#include <cstdint>
#include <functional>
#include <memory>

#include "manager/core/filter/FilterFileSet.h"
#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"
#include "platform/loop/Handle.h"

// What the filter set works on: the list's header, its rows and the main window's caption.
class IFilterHost {
 public:
  virtual ~IFilterHost() = default;
  // The header text of a column, and a new text with or without the filter mark.
  virtual CString GetColumnHeader(int column) const = 0;
  virtual void SetColumnHeader(int column, const CString& text, bool filtered) = 0;
  virtual int GetColumnCount() const = 0;
  // The set changed: the list shows its rows afresh.
  virtual void RebuildRows() = 0;
  // The set now belongs to this file (an empty path: to none).
  virtual void ShowFilterFile(const CString& path) = 0;
  // The column under the point where the header was last right-clicked, -1 for none.
  virtual int GetFilterColumn() const = 0;
  // Runs the column filter dialog on `condition`; true on OK.
  virtual bool EditCondition(const CString& title, int kind, int valueSource,
                             CFilterItem& condition) = 0;
  virtual HWND GetDialogOwner() const = 0;
  // The filter file's open or save dialog.
  virtual std::intptr_t RunFileDialog(CFileDialog& dialog);
};

// One cell as a condition sees it.
struct SFilterValue {
  CString text;
  double number = 0;
};

class CCbFilter : public CFilterFileSet {
 public:
  // The filler column at the right, which takes no condition.
  static constexpr int kFillerColumn = 48;
  // The column whose every condition passes.
  static constexpr int kAlwaysPassColumn = 30;

  explicit CCbFilter(IFilterHost* host = nullptr);
  void SetHost(IFilterHost* host) { m_host = host; }

  // Whether a row passes every condition; `valueOf` gives the row's value of a column.
  bool Apply(const std::function<SFilterValue(int column)>& valueOf) const;
  // The kind of condition a column takes: a value set for the account and group, text for
  // the description, instrument, status and currency, a number for the rest.
  static int GetColumnKind(int column);

  void EditColumn();
  void RemoveColumn();
  void Clear();
  void ClearHeaderMarks();

  // Stores a condition for a column (replacing one there) and marks the header.
  void SetCondition(int column, const CFilterItem& condition);
  CFilterItem* GetCondition(int column);
  // A column's title: its header text up to the first "(", without trailing blanks.
  CString GetColumnTitle(int column) const;

 protected:
  HWND DialogOwner() const override;
  std::intptr_t RunFileDialog(CFileDialog& dialog) override;
  void ShowFileName(const CString& fileName) override;
  void BeforeLoad() override { ClearHeaderMarks(); }
  void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) override;
  void AfterLoad() override;
  void StartEmpty() override { Clear(); }

 private:
  void ShowCondition(int column);

  IFilterHost* m_host;
};
