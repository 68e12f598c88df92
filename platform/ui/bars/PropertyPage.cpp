/*
 * Implements a page's side of the talk with its sheet. The sheet sends WM_NOTIFY codes, OnNotify
 * turns each into a call to a virtual method, and the method's BOOL is translated into the answer
 * that code expects. In the other direction the page reports changes by sending PSM_ messages to
 * the sheet's window.
 */
#include "platform/ui/bars/PropertyPage.h"

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/frames/DialogTemplates.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) { Construct(templateId, captionId); }

// A page may go before its sheet: it takes itself out of the sheet's list here. When the sheet
// goes first, its destructor clears m_pSheet, so nothing is called.
CPropertyPage::~CPropertyPage() {
  if (m_pSheet) m_pSheet->ForgetPage(this);
}

void CPropertyPage::Construct(UINT templateId, UINT captionId) {
  m_nIDTemplate = templateId;
  m_psp.pszTemplate = templateId;
  m_captionId = captionId;
}

// The sources are tried in order: the explicit title, the caption resource, the template's
// caption. A caption id whose text loads empty falls through to the template, and a missing
// template gives an empty title.
CString CPropertyPage::GetTitle() const {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  if (m_captionId) {
    CString text = LoadResText(m_captionId);
    if (!text.IsEmpty()) return text;
  }
  if (const DialogTemplate* dialog = GetResourceModule()->FindDialog(m_nIDTemplate))
    return CString(dialog->caption);
  return CString();
}

BOOL CPropertyPage::CreatePage(CWnd* sheet, const CRect& rect) {
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(m_nIDTemplate);
  if (!dialog || !sheet || !CreateFromTemplate(*dialog, sheet->GetSafeHwnd(), true)) return FALSE;
  SetWindowPos(static_cast<HWND>(nullptr), rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_modified = changed;
  // The sheet lists changed pages by window handle, so it is told only when both windows exist;
  // before that just m_modified records the change.
  if (m_pSheet && m_pSheet->GetSafeHwnd() && m_hWnd)
    m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() {
  if (m_pSheet && m_pSheet->GetSafeHwnd()) m_pSheet->SendMessage(PSM_CANCELTOCLOSE);
}

// Showing the page again reloads the controls from the members. The sheet sets m_firstSetActive
// back to true whenever the page's window goes, because the next window starts with OnInitDialog
// again.
BOOL CPropertyPage::OnSetActive() {
  // The first showing got the members from OnInitDialog already.
  if (m_firstSetActive) {
    m_firstSetActive = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

// Copies the controls into the members; a failed validation returns FALSE, which OnNotify passes
// on as a refusal to leave the page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// The sheet, not the page, handles the dialog keys, so the page skips CDialog's.
BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
  return CWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

// The codes disagree on what a refusal looks like: -1 for PSN_SETACTIVE, TRUE for PSN_KILLACTIVE
// and PSN_QUERYCANCEL, a PSNRET_ value for PSN_APPLY. In each, zero lets the sheet go on. The
// return value only says that the code was handled; the answer itself travels in *result.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (!nm) return FALSE;
  LRESULT answer = 0;
  switch (nm->code) {
    case PSN_SETACTIVE:
      answer = OnSetActive() ? 0 : -1;
      break;
    case PSN_KILLACTIVE:
      answer = OnKillActive() ? FALSE : TRUE;
      break;
    case PSN_APPLY:
      answer = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      break;
    case PSN_RESET:
      OnReset();
      break;
    case PSN_QUERYCANCEL:
      answer = OnQueryCancel() ? FALSE : TRUE;
      break;
    default:
      return CDialog::OnNotify(wParam, lParam, result);
  }
  if (result) *result = answer;
  return TRUE;
}
