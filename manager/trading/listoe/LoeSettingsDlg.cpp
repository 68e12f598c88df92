/*
 * Lets the trader tick which columns of the list show and whether unsent rows are reported. The
 * caller fills m_columns and m_notSent before the dialog runs. OnInitDialog puts them into the
 * controls, and OnOK writes the result back into the same members.
 */
#include "manager/trading/listoe/LoeSettingsDlg.h"

#include "guilib/GridCtrl.h"
#include "manager/trading/listoe/LoeView.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/Button.h"

BEGIN_MESSAGE_MAP(CLoeSettingsDlg, CDialog)
ON_BN_CLICKED(CLoeSettingsDlg::kCmdCheckAll, OnCheckAll)
ON_BN_CLICKED(CLoeSettingsDlg::kCmdCheckNone, OnCheckNone)
END_MESSAGE_MAP()

CLoeSettingsDlg::CLoeSettingsDlg(CLoeView& view, CWnd* parent)
    : CDialog(kTemplate, parent), m_view(view) {}

BOOL CLoeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kColumnList, this);
  const CGridCtrl* grid = m_view.GetGrid();
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const CString header = grid ? grid->GetItemText(0, static_cast<int>(i)) : CString();
    const int line = m_list.AddString(header);
    // The column id travels with the line, so OnOK takes it from the list instead of from the
    // line's place. A width above 0 means the column is shown.
    m_list.SetItemData(line, static_cast<DWORD_PTR>(m_columns[i].ColumnId));
    m_list.SetCheck(line, m_columns[i].Width > 0 ? 1 : 0);
  }
  if (auto* box = static_cast<CButton*>(GetDlgItem(kNotSentBox))) {
    box->SetCheck(m_notSent ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

void CLoeSettingsDlg::CheckEvery(int check) {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, check);
}

void CLoeSettingsDlg::OnCheckAll() { CheckEvery(1); }
void CLoeSettingsDlg::OnCheckNone() { CheckEvery(0); }

void CLoeSettingsDlg::OnOK() {
  // A copy, because the loop overwrites m_columns while it still looks up old widths. A shown
  // column keeps its width, one ticked again from 0 comes back at 60, and an unticked one gets 0.
  const std::array<COrvColumn, 4> current = m_columns;
  for (int i = 0; i < m_list.GetCount() && i < static_cast<int>(m_columns.size()); ++i) {
    const int id = static_cast<int>(m_list.GetItemData(i));
    int width = 0;
    if (m_list.GetCheck(i) != 0) {
      const int at = m_view.ColumnIndexOf(id);
      width = at >= 0 ? current[static_cast<std::size_t>(at)].Width : 0;
      if (width <= 0) width = kShownAgainWidth;
    }
    m_columns[static_cast<std::size_t>(i)].Set(id, width);
  }
  const auto* box = static_cast<const CButton*>(GetDlgItem(kNotSentBox));
  m_notSent = box && box->GetCheck() == BST_CHECKED;
  CDialog::OnOK();
}
