/*
 * Offers the link groups the main window lists, preselects the window's own group and turns the
 * chosen or typed text back into a number on OK. GroupOf reads both the main window's list and the
 * typed text, so the two follow the same rules. m_group carries the value in before the dialog
 * opens and out after OK.
 */
#include "manager/core/frame/AddToGroupDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextNoGroupInUse = 3582;
constexpr UINT kTextEnterGroup = 3583;
constexpr UINT kTextLinkGroupCaption = 3584;

}  // namespace

// Tokenize sets start below zero once no piece is left, which ends the loop. "3 0 7 3 1200" gives
// 3 and 7: 0 and 1200 are out of range and the second 3 is a duplicate.
std::vector<int> CAddToGroupDlg::GroupsInUse(const CString& list) {
  std::vector<int> groups;
  int start = 0;
  for (CString piece = list.Tokenize(" ", start); start >= 0; piece = list.Tokenize(" ", start)) {
    const long group = GroupOf(piece);
    if (group <= 0 || group > kLastGroup) continue;
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
      groups.push_back(static_cast<int>(group));
    }
  }
  return groups;
}

// "12abc" gives 12, while "abc" and "-5" give 0. A number too large for long is clamped by strtol,
// so it still counts as past the last group.
long CAddToGroupDlg::GroupOf(const CString& text) {
  CString trimmed = text;
  trimmed.TrimLeft();
  if (trimmed.IsEmpty() || !std::isdigit(static_cast<unsigned char>(trimmed[0]))) return 0;
  return std::strtol(trimmed.GetString(), nullptr, 10);
}

BOOL CAddToGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_combo.SubclassDlgItem(kGroupCombo, this);
  m_combo.ResetContent();
  CMainFrame* main = HasGlobal() ? TheGlobal().GetMainWindow() : nullptr;
  for (int group : GroupsInUse(main ? main->LinkGroupList() : CString())) {
    CString text;
    text.Format("%d", group);
    m_combo.AddString(text);
  }
  if (m_combo.GetCount() == 0) m_combo.AddString(LoadResText(kTextNoGroupInUse));
  CString current;
  current.Format("%d", m_group);
  // Matches whole entries, so group 1 does not select 12.
  const int shown = m_group > 0 ? m_combo.FindStringExact(-1, current) : -1;
  m_combo.SetCurSel(shown >= 0 ? shown : 0);
  // The window's own group, even when the main window does not list it.
  if (shown < 0 && m_group > 0) m_combo.SetWindowText(current);
  m_combo.SetFocus();
  // FALSE keeps the focus on the combo, where it was just set.
  return FALSE;
}

void CAddToGroupDlg::OnOK() {
  CString text;
  m_combo.GetWindowText(text);
  text.Trim();
  const long group = GroupOf(text);
  // Emptiness is tested apart, because GroupOf gives 0 for it, the same as for a text that means
  // no group.
  if (text.IsEmpty() || group > kLastGroup) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextEnterGroup), LoadResText(kTextLinkGroupCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    m_combo.SetFocus();
    return;
  }
  m_group = static_cast<int>(group);
  CDialog::OnOK();
}
