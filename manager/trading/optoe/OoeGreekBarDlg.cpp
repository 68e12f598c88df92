/*
 * Splits nine greek kinds between an available and a chosen list box and turns the chosen one back
 * into the caller's vector. OnInitDialog fills both lists, Move carries one item across, and OnOK
 * rebuilds the vector from the chosen list's order. Each item's data holds its kind, so the texts
 * serve for display. The vector stays untouched until OnOK, so cancelling needs no undo.
 */
#include "manager/trading/optoe/OoeGreekBarDlg.h"

#include <algorithm>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// The greek bar's labels, kinds 1 to 9.
constexpr UINT kTextOoeGreekNames[] = {8320, 8321, 8322, 8323, 8324, 8325, 8326, 8327, 8328};
constexpr UINT kTextOoeNoGreeks = 9513;
constexpr UINT kTextOoeGreekBarCaption = 9514;
constexpr int kOoeGreekKinds = 9;

CString GreekKindText(int kind) {
  return kind >= 1 && kind <= kOoeGreekKinds ? LoadResText(kTextOoeGreekNames[kind - 1])
                                             : CString();
}

void AddKind(CListBox& list, int kind) {
  // AddString returns the row the item landed in, or a negative error, so the kind is tied to that
  // row rather than to an assumed last one.
  const int item = list.AddString(GreekKindText(kind));
  if (item >= 0) list.SetItemData(item, static_cast<DWORD_PTR>(kind));
}

}  // namespace

BEGIN_MESSAGE_MAP(COoeGreekBarDlg, CDialog)
ON_BN_CLICKED(COoeGreekBarDlg::kAdd, OnAdd)
ON_BN_CLICKED(COoeGreekBarDlg::kRemove, OnRemove)
ON_LBN_DBLCLK(COoeGreekBarDlg::kAvailable, OnAdd)
ON_LBN_DBLCLK(COoeGreekBarDlg::kChosen, OnRemove)
ON_UPDATE_COMMAND_UI(COoeGreekBarDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(COoeGreekBarDlg::kRemove, OnUpdateRemove)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

COoeGreekBarDlg::COoeGreekBarDlg(std::vector<int>& greeks, CWnd* parent)
    : CDialog(kTemplate, parent), m_greeks(greeks) {}

void COoeGreekBarDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kAvailable, m_available);
  DDX_Control(dx, kChosen, m_chosen);
}

BOOL COoeGreekBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_available.ResetContent();
  // With slots {2, 5, 0} the available list gets 1, 3, 4, 6, 7, 8, 9 and the chosen list 2, 5.
  for (int kind = 1; kind <= kOoeGreekKinds; ++kind) {
    if (std::find(m_greeks.begin(), m_greeks.end(), kind) == m_greeks.end()) {
      AddKind(m_available, kind);
    }
  }
  m_chosen.ResetContent();
  // A kind the bar does not know stays listed, as an empty line, until it is removed.
  for (const int kind : m_greeks) {
    if (kind > 0) AddKind(m_chosen, kind);
  }
  UpdateDialogControls(this, FALSE);
  return TRUE;
}

void COoeGreekBarDlg::Move(CListBox& from, CListBox& to) {
  const int selected = from.GetCurSel();
  if (selected < 0) return;
  // The kind is read before the row is deleted, since the item data goes with the row.
  AddKind(to, static_cast<int>(from.GetItemData(selected)));
  from.DeleteString(static_cast<UINT>(selected));
}

void COoeGreekBarDlg::OnAdd() {
  // A double-click comes here without passing the button's enabled state, so the limit is checked
  // again.
  if (m_chosen.GetCount() >= kMaxChosen) return;
  Move(m_available, m_chosen);
  UpdateDialogControls(this, FALSE);
}

void COoeGreekBarDlg::OnRemove() {
  Move(m_chosen, m_available);
  UpdateDialogControls(this, FALSE);
}

void COoeGreekBarDlg::OnUpdateAdd(CCmdUI* cmd) {
  cmd->Enable(m_available.GetCurSel() >= 0 && m_chosen.GetCount() < kMaxChosen);
}

void COoeGreekBarDlg::OnUpdateRemove(CCmdUI* cmd) { cmd->Enable(m_chosen.GetCurSel() >= 0); }

LRESULT COoeGreekBarDlg::OnKickIdle(WPARAM, LPARAM) {
  // A new selection has no handler of its own; this idle pass is what brings the two buttons up to
  // date after one.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void COoeGreekBarDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_chosen.GetCount() == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextOoeNoGreeks), LoadResText(kTextOoeGreekBarCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    m_available.SetFocus();
    return;
  }
  // The slots in the list's order, as the trader left it; the rest empty.
  m_greeks.assign(kMaxChosen, 0);
  // Kinds 3 then 1 give {3, 1, 0, 0, 0, 0, 0}. The second bound matters when the caller's vector
  // brought in more than seven kinds.
  for (int i = 0; i < m_chosen.GetCount() && i < kMaxChosen; ++i) {
    m_greeks[static_cast<std::size_t>(i)] = static_cast<int>(m_chosen.GetItemData(i));
  }
  CDialog::OnOK();
}
