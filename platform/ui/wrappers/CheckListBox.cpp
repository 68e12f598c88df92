/*
 * Adds check boxes to a list box through private LB_ORV_ messages. The check style is the one
 * value cached here, because it may be chosen before a window exists; checks and enabled flags are
 * asked of the control.
 */
#include "platform/ui/wrappers/CheckListBox.h"

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BOOL CCheckListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  if (!CListBox::Create(style, rect, parent, id)) return FALSE;
  SetCheckStyle(m_nStyle);
  return TRUE;
}

// Passes the stored style to a window that is attached rather than created here.
void CCheckListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  SetCheckStyle(m_nStyle);
}

void CCheckListBox::SetCheckStyle(UINT style) {
  m_nStyle = style;
  // Without a window the style is only remembered; Create or PreSubclassWindow sends it later.
  if (m_hWnd) SendMessage(LB_ORV_SETCHECKSTYLE, style);
}

UINT CCheckListBox::GetCheckStyle() const { return m_nStyle; }

void CCheckListBox::SetCheck(int index, int check) {
  SendMessage(LB_ORV_SETCHECK, static_cast<WPARAM>(index), check);
}

int CCheckListBox::GetCheck(int index) const {
  return static_cast<int>(SendMessage(LB_ORV_GETCHECK, static_cast<WPARAM>(index)));
}

void CCheckListBox::Enable(int index, BOOL enabled) {
  SendMessage(LB_ORV_ENABLEITEM, static_cast<WPARAM>(index), enabled);
}

BOOL CCheckListBox::IsEnabled(int index) const {
  return static_cast<BOOL>(SendMessage(LB_ORV_ISITEMENABLED, static_cast<WPARAM>(index)));
}
