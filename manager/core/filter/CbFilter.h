#pragma once
// CCbFilter: the column conditions of the main account list, at most one per column, with the
// commands that edit them from the column header and the column-filter file they are kept in.
// The file format is shared by every list window that filters its rows:
//
//   UTF-16LE with a byte-order mark and CR LF line ends; lines before the first condition line
//   are ignored; a condition line is "~column,kind,operator,flag,number,text,date,time" (the
//   number in the C locale, an empty text field written as one space, the time field taking the
//   rest of the line); every other non-empty line is one value of the condition read last.

#include <functional>
#include <map>
#include <memory>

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
};

// One cell as a condition sees it.
struct SFilterValue {
  CString text;
  double number = 0;
};

class CCbFilter {
 public:
  // The filler column at the right, which takes no condition.
  static constexpr int kFillerColumn = 48;
  // The column whose every condition passes.
  static constexpr int kAlwaysPassColumn = 30;

  explicit CCbFilter(IFilterHost* host = nullptr) : m_host(host) {}
  virtual ~CCbFilter() = default;
  CCbFilter(const CCbFilter&) = delete;
  CCbFilter& operator=(const CCbFilter&) = delete;
  void SetHost(IFilterHost* host) { m_host = host; }

  // Reads a file; a file that cannot be opened is reported and the set stays as it was.
  bool LoadFile(const CString& path);
  // Writes the set; a file that cannot be written is reported and the set stays as it was.
  bool SaveFile(const CString& path);
  // Whether a row passes every condition; `valueOf` gives the row's value of a column.
  bool Apply(const std::function<SFilterValue(int column)>& valueOf) const;
  // The kind of condition a column takes: a value set for the account and group, text for
  // the description, instrument, status and currency, a number for the rest.
  static int GetColumnKind(int column);
  // Offers to save a modified set before it is replaced; false when the user cancelled.
  bool AskSave(bool cancelAllowed);

  void EditColumn();
  void RemoveColumn();
  void Clear();
  void Open();
  void Save();
  void SaveAs();
  void Toggle();
  void ClearHeaderMarks();
  void DeleteAll() { m_conditions.clear(); }

  // Stores a condition for a column (replacing one there) and marks the header.
  void SetCondition(int column, const CFilterItem& condition);
  CFilterItem* GetCondition(int column);
  bool HasConditions() const { return !m_conditions.empty(); }
  const std::map<int, std::unique_ptr<CFilterItem>>& GetConditions() const { return m_conditions; }
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }
  const CString& GetCurrentFile() const { return m_currentFile; }
  const CString& GetLastFile() const { return m_lastFile; }
  void SetLastFile(const CString& path) { m_lastFile = path; }
  // A column's title: its header text up to the first "(", without trailing blanks.
  CString GetColumnTitle(int column) const;

 private:
  void ShowCondition(int column);
  void SetCurrentFile(const CString& path);
  void ReportFileError(const CString& path) const;

  IFilterHost* m_host;
  bool m_modified = false;
  CString m_currentFile;
  CString m_lastFile;
  std::map<int, std::unique_ptr<CFilterItem>> m_conditions;
};
