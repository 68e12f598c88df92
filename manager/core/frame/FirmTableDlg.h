#pragma once
// CFirmTableDlg: the shape the main window's firm-table dialogs share — one report list whose
// columns split the list's width in shares, rows of plain texts, and (for the tables kept by the
// order server) the replies the main window hands over while the dialog is open. Sorting by a
// column, the selection as text and the one-row selection serve the dialogs that ask for them.

#include <initializer_list>
#include <vector>

#include "manager/core/frame/MainFrame.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CGlobal;
class CListCtrl;

// A firm-table request on the main connection, its source filled in and no thread named, so the
// reply comes back to the main window; nothing without a main connection.
void SendOnMainConnection(CGlobal& global, CBaseMsg& request);
// A question with Yes and No; true for Yes.
bool AskYesNo(CWnd* owner, UINT question, UINT caption);

class CFirmTableDlg : public CDialog, public CReplyTaker {
 public:
  struct SColumn {
    UINT text;  // header text of the language pack; 0: `fixedText`
    const char* fixedText;
    int format;  // LVCFMT_LEFT, _RIGHT or _CENTER
    int share;   // its part of the list's width, or its width in pixels
  };

  CFirmTableDlg(CGlobal& global, UINT templateId, int listId, std::vector<SColumn> columns,
                bool widthsInPixels = false);

  CListCtrl& List() const;
  int GetRowCount() const;
  CString GetCellText(int row, int column) const;
  void TakeReply(CBaseMsg&) override {}

 protected:
  BOOL OnInitDialog() override;
  // Fills the rows the dialog has at hand and asks the server for the rest.
  virtual void Load() = 0;
  // The row's index.
  int AddRow(const std::vector<CString>& texts);
  void ClearRows();
  // Clears the rows once the user answers Yes to the question.
  void ClearRowsAfterAsking(UINT question, UINT caption);
  void SetRowTexts(int row, const std::vector<CString>& texts);
  // Sorts the rows through CompareRows over their item data (its sign reversed when
  // descending).
  void SortRows(int column, bool descending);
  virtual int CompareRows(DWORD_PTR /*first*/, DWORD_PTR /*second*/, int /*column*/) const {
    return 0;
  }
  // The row an edit or delete works on: exactly one selected, the selection mark valid; else -1.
  int SingleSelection() const;
  // The selected rows, one line each ("\r\n" between lines), the columns in the header's order,
  // tab between cells, a column of width 0 left out; empty when nothing is selected.
  CString BuildSelectionText() const;
  void EnableControl(int id, bool enabled);
  // Follows a change of the client size: the list grows with it, the controls `down` keep
  // their left edge and follow the bottom edge, those `corner` the bottom-right corner.
  void FollowResize(int cx, int cy, std::initializer_list<int> down,
                    std::initializer_list<int> corner);

  CGlobal& m_global;

 private:
  static int CompareThunk(LPARAM first, LPARAM second, LPARAM self);

  int m_listId;
  std::vector<SColumn> m_columns;
  bool m_widthsInPixels;
  int m_lastWidth = 0;
  int m_lastHeight = 0;
  int m_compareColumn = 0;
  bool m_compareDescending = false;
};
