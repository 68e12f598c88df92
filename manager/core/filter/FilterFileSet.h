#pragma once
// CFilterFileSet: the column conditions of a list window, at most one per column key, and the
// column-filter file they are kept in. The file format is shared by every list window that
// filters its rows:
//
//   UTF-16LE with a byte-order mark and CR LF line ends; lines before the first condition line
//   are ignored; a condition line is "~column,kind,operator,flag,number,text,date,time" (the
//   number in the C locale, an empty text field written as one space, the time field taking the
//   rest of the line); every other non-empty line is one value of the condition read last.
//
// The windows' sets differ in where a condition read from a file goes and how their headers show
// it (the hooks below); the file, its name and the questions before a set is replaced are here.

#include <cstdint>
#include <map>
#include <memory>

#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CFileDialog;

class CFilterFileSet {
 public:
  struct SRules {
    // The title of the set's message boxes.
    UINT captionText;
    // The longest value line kept; a longer one is dropped rather than cut into another value.
    int maxValueLine;
    // Whether the first line loses its leading blanks like every later line does.
    bool trimFirstLine;
    // A text written as the file's first line and passed by when a file starts with it (0: the
    // files have none).
    UINT headerText = 0;
  };

  explicit CFilterFileSet(const SRules& rules) : m_rules(rules) {}
  virtual ~CFilterFileSet() = default;
  CFilterFileSet(const CFilterFileSet&) = delete;
  CFilterFileSet& operator=(const CFilterFileSet&) = delete;

  // Reads a file; a file that cannot be opened is reported and the set stays as it was.
  bool LoadFile(const CString& path);
  // Writes the set; a file that cannot be written is reported and the set stays as it was.
  bool SaveFile(const CString& path);
  // Offers to save a modified set before it is replaced; false when the user cancelled. With
  // `ask` false a set that has a file is saved to it without a question. When nobody can be
  // asked (the program was told to end), the set is saved to its file, or to a new one, unasked.
  bool SaveModified(bool allowCancel, bool ask = true);
  // The file commands: open another file (after SaveModified), save, save under a new name.
  void Open();
  void Save();
  void SaveAs();
  // Empties a set that has a file; loads the last file into one that has none.
  void Toggle();

  void RemoveAll() { m_conditions.clear(); }
  bool HasConditions() const { return !m_conditions.empty(); }
  const std::map<int, std::unique_ptr<CFilterItem>>& GetConditions() const { return m_conditions; }
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }
  // The file the set belongs to (empty: none) and the file read last.
  const CString& GetPath() const { return m_path; }
  const CString& GetLastPath() const { return m_lastPath; }
  void SetLastPath(const CString& path) { m_lastPath = path; }

 protected:
  // The set now belongs to `path` (empty: to none); the window hears the file's name.
  void SetPath(const CString& path);
  void ReportFileError(const CString& path) const;

  virtual HWND DialogOwner() const = 0;
  // Runs the open or save dialog for a file; the window's owner may make every window wait.
  virtual std::intptr_t RunFileDialog(CFileDialog& dialog);
  virtual void ShowFileName(const CString& fileName) = 0;
  // A file opened and is about to replace the conditions.
  virtual void BeforeLoad() {}
  // A condition read from the file, its values included.
  virtual void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) = 0;
  // The file was read: the window shows its rows afresh.
  virtual void AfterLoad() = 0;
  // What Toggle does to a set that has a file.
  virtual void StartEmpty() = 0;

  std::map<int, std::unique_ptr<CFilterItem>> m_conditions;
  bool m_modified = false;
  // While a file is read: it started with the header line.
  bool m_fileHasHeader = false;

 private:
  // Saves a modified set without a question (to a new file when it has none); true.
  bool SaveUnasked();

  SRules m_rules;
  CString m_path;
  CString m_lastPath;
};
