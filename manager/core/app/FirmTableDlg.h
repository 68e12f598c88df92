#pragma once
// CFirmTableDlg: the shape the main window's firm-table dialogs share — one report list whose
// columns split the list's width in shares, rows of plain texts, and (for the tables kept by the
// order server) the replies the main window hands over while the dialog is open.

#include <vector>

#include "manager/core/frame/MainFrame.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CGlobal;
class CListCtrl;

// A firm-table request on the main connection, its source filled in and no thread named, so the
// reply comes back to the main window; nothing without a main connection.
void SendOnMainConnection(CGlobal& global, CBaseMsg& request);

class CFirmTableDlg : public CDialog, public CReplyTaker {
 public:
  struct SColumn {
    UINT text;  // header text of the language pack; 0: `fixedText`
    const char* fixedText;
    int format;  // LVCFMT_LEFT, _RIGHT or _CENTER
    int share;   // its part of the list's width
  };

  CFirmTableDlg(CGlobal& global, UINT templateId, int listId, std::vector<SColumn> columns);

  CListCtrl& List() const;
  int GetRowCount() const;
  CString GetCellText(int row, int column) const;
  void TakeReply(CBaseMsg&) override {}

 protected:
  BOOL OnInitDialog() override;
  // Fills the rows the dialog has at hand and asks the server for the rest.
  virtual void Load() = 0;
  void AddRow(const std::vector<CString>& texts);
  void ClearRows();

  CGlobal& m_global;

 private:
  int m_listId;
  std::vector<SColumn> m_columns;
};
