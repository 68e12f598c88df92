/*
 * Shows a tab-order table as a list of fields with check boxes and rebuilds the table from that
 * list on OK. In between, the list box alone holds the state: position is the visiting order, the
 * check is the tab stop, and the item data is the field number. Cancelling therefore leaves
 * `order` as it was given.
 */
#include "manager/trading/settings/TabOrderDlg.h"

#include <iterator>

#include "guilib/TextIds.h"
#include "platform/loop/Messages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"

namespace {

constexpr UINT kTextLevelOneTabOrder = 4633;
constexpr UINT kTextLevelTwoTabOrder = 4634;

// The names of the order-entry fields, by their number in the tab-order table.
constexpr UINT kTabOrderFieldNames[] = {
    2723,  // side
    3557,  // quantity
    3519,  // symbol
    2781,  // price
    8500,  // account
    3560,  // destination
    4635,  // instructions
    2782,  // type
    4636,  // stop price
    8501,  // time in force
    8502,  // broker
    4637,  // send
    8503,  // clear
    8504,  // cancel last
    8505,  // position
    8506,  // spare tab stop
    8507,  // buy
    8508,  // sell
    8509,  // short
    8510,  // commission
    8511,  // station
    3561,  // shown quantity
    4638,  // exempt
    3566,  // buy to cover
    3563,  // currency
};

}  // namespace

BEGIN_MESSAGE_MAP(CTabOrderDlg, CDialog)
ON_BN_CLICKED(CTabOrderDlg::kUp, OnUp)
ON_BN_CLICKED(CTabOrderDlg::kDown, OnDown)
ON_UPDATE_COMMAND_UI(CTabOrderDlg::kUp, OnUpdateUp)
ON_UPDATE_COMMAND_UI(CTabOrderDlg::kDown, OnUpdateDown)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CTabOrderDlg::CTabOrderDlg(int windowKind, const TabOrderTable& order, CWnd* parent)
    : CDialog(kTemplate, parent), order(order), m_windowKind(windowKind) {}

// The table has 25 names, so fields 0 to 24 are named, and -1 or 25 gets the text for an unknown
// code.
CString CTabOrderDlg::FieldName(int field) {
  if (field < 0 || field >= static_cast<int>(std::size(kTabOrderFieldNames))) {
    return LoadResText(kTextUnknownCode);
  }
  return LoadResText(kTabOrderFieldNames[field]);
}

BOOL CTabOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_windowKind == kLevelOneWindow) SetWindowText(LoadResText(kTextLevelOneTabOrder));
  if (m_windowKind == kLevelTwoWindow) SetWindowText(LoadResText(kTextLevelTwoTabOrder));
  m_fields.SubclassDlgItem(kFields, this);
  for (const TabOrderEntry& entry : order) {
    // Entries with a negative number are not listed, and since OnOK writes only what is listed,
    // they drop out of the table too. A tab stop of 0 is listed, but unticked.
    if (entry.field < 0 || entry.tabStop < 0) continue;
    const int item = m_fields.AddString(FieldName(entry.field));
    // The number travels with the item because OnOK cannot get it back from the text or the
    // position.
    m_fields.SetItemData(item, static_cast<DWORD_PTR>(entry.field));
    m_fields.SetCheck(item, entry.tabStop != 0 ? 1 : 0);
  }
  OnKickIdle(0, 0);
  return TRUE;
}

// Moves an item by deleting and reinserting it, so text, check and field number must be read
// before the deletion. `to` needs no correction afterwards: moving item 1 of 3 down deletes it,
// leaves two items, and inserts at 2, the end.
void CTabOrderDlg::MoveSelected(int step) {
  const int from = m_fields.GetCurSel();
  const int to = from + step;
  if (from < 0 || to < 0 || to >= m_fields.GetCount()) return;
  CString text;
  m_fields.GetText(from, text);
  const int check = m_fields.GetCheck(from);
  const DWORD_PTR field = m_fields.GetItemData(from);
  m_fields.DeleteString(static_cast<UINT>(from));
  m_fields.InsertString(to, text);
  m_fields.SetItemData(to, field);
  m_fields.SetCheck(to, check);
  m_fields.SetCurSel(to);
  OnKickIdle(0, 0);
}

void CTabOrderDlg::OnUpdateUp(CCmdUI* cmd) { cmd->Enable(m_fields.GetCurSel() > 0); }

void CTabOrderDlg::OnUpdateDown(CCmdUI* cmd) {
  const int at = m_fields.GetCurSel();
  cmd->Enable(at >= 0 && at < m_fields.GetCount() - 1);
}

LRESULT CTabOrderDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// The table is reset first, so slots behind the last listed field do not keep old entries. With
// field 2 ticked above field 0 unticked, it begins {2, 1}, {0, 0}. The second bound keeps a longer
// list from writing past the table.
void CTabOrderDlg::OnOK() {
  order.fill(TabOrderEntry{});
  const int count = m_fields.GetCount();
  for (int i = 0; i < count && i < static_cast<int>(order.size()); ++i) {
    order[static_cast<std::size_t>(i)] = {static_cast<int>(m_fields.GetItemData(i)),
                                          m_fields.GetCheck(i) != 0 ? 1 : 0};
  }
  CDialog::OnOK();
}
