/*
 * Applies what command update handlers decide to a menu item or a control, or records it when
 * there is no item. DoUpdate sends the object itself through the target's routing as the extra
 * argument, and the handler calls back into Enable, SetCheck or SetText. Items that open a submenu
 * are left untouched.
 */
#include "platform/ui/core/CmdUI.h"

#include "platform/ui/core/CmdTarget.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Wnd.h"

void CCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  if (m_pMenu) {
    if (!m_pSubMenu) {
      m_pMenu->EnableMenuItem(m_nIndex,
                              MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
  } else if (m_pOther) {
    // A control losing its enabled state must not keep the focus.
    if (!on && CWnd::GetFocus() == m_pOther) {
      if (CWnd* parent = m_pOther->GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
    }
    m_pOther->EnableWindow(on);
  }
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    if (!m_pSubMenu)
      m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) {
      m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
  }
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(const char* text) {
  if (m_pMenu) {
    if (!m_pSubMenu) {
      // ModifyMenu replaces the item's flags together with its text, so the grayed, disabled and
      // checked bits are read first and passed back in.
      UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
      m_pMenu->ModifyMenu(
          m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
          m_nID, text);
    }
  } else if (m_pOther) {
    CString current;
    m_pOther->GetWindowText(current);
    // Updates repeat at idle time, so equal text is not set again.
    if (current != (text ? text : "")) m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (!target || m_nID == 0) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // A handler may call Enable and then ContinueRouting; m_bEnableChanged keeps that decision from
  // being overwritten here. With `info` passed, the second routing only asks whether a command
  // handler exists.
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    CmdHandlerInfo info;
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

void CCmdUIQuery::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  m_bEnabled = on;
}

void CCmdUIQuery::SetCheck(int check) { m_nCheck = check; }

void CCmdUIQuery::SetRadio(BOOL on) {
  m_bRadio = on;
  m_nCheck = on ? 1 : 0;
}

void CCmdUIQuery::SetText(const char* text) {
  m_bTextSet = TRUE;
  m_strText = text ? text : "";
}
