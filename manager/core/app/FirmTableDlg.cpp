/*
 * Builds the dialog's list in OnInitDialog and calls the derived class's Load only once the
 * columns stand, so Load can add rows at once. The list control is the only store of the rows:
 * AddRow appends to it, and GetRowCount and GetCellText read back from it.
 */
#include "manager/core/app/FirmTableDlg.h"

#include <numeric>

#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/ListCtrl.h"

void SendOnMainConnection(CGlobal& global, CBaseMsg& request) {
  if (!global.HasMainConnection()) return;
  // The stamp comes first, so the zero thread id stands whatever the stamp writes.
  global.StampFromMainConnection(request);
  request.SourceThreadId = 0;
  global.SendToServer(request);
}

CFirmTableDlg::CFirmTableDlg(CGlobal& global, UINT templateId, int listId,
                             std::vector<SColumn> columns)
    : CDialog(templateId, nullptr),
      m_global(global),
      m_listId(listId),
      m_columns(std::move(columns)) {}

// Needs the dialog's window and its list control, so this and the row methods built on it can run
// only from OnInitDialog on.
CListCtrl& CFirmTableDlg::List() const { return *static_cast<CListCtrl*>(GetDlgItem(m_listId)); }

int CFirmTableDlg::GetRowCount() const { return List().GetItemCount(); }

CString CFirmTableDlg::GetCellText(int row, int column) const {
  return List().GetItemText(row, column);
}

BOOL CFirmTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl& list = List();
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  CRect client;
  list.GetClientRect(&client);
  // Room is kept for the vertical scroll bar, so long tables don't cover the last column.
  const int room = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int shares = std::accumulate(m_columns.begin(), m_columns.end(), 0,
                                     [](int sum, const SColumn& c) { return sum + c.share; });
  // Whole pixels per share: 403 pixels over 10 shares give 40 each and 3 left over. With no shares
  // the unit is 0 and the first column gets all the room.
  const int unit = shares > 0 ? room / shares : 0;
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SColumn& column = m_columns[i];
    const CString header = column.text ? LoadResText(column.text) : CString(column.fixedText);
    // The first column takes what the division leaves over.
    const int width = unit * column.share + (i == 0 ? room - unit * shares : 0);
    list.InsertColumn(static_cast<int>(i), header, column.format, width);
  }
  Load();
  return TRUE;
}

void CFirmTableDlg::AddRow(const std::vector<CString>& texts) {
  CListCtrl& list = List();
  // An empty vector still adds a row, with a blank first cell.
  const int row = list.InsertItem(list.GetItemCount(), texts.empty() ? "" : texts[0].GetString());
  for (std::size_t i = 1; i < texts.size(); ++i) {
    list.SetItemText(row, static_cast<int>(i), texts[i]);
  }
}

void CFirmTableDlg::ClearRows() { List().DeleteAllItems(); }
