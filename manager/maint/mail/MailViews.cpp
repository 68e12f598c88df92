/*
 * Shows the conversation and the message being written in two edit panes that share one base for
 * wrapping and colours. Live mail and stored pages both end in AppendEntry, which formats an entry
 * and adds it at the end of the conversation. The panes reach the settings and the loading state
 * through the parent frame.
 */
#include "manager/maint/mail/MailViews.h"

#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/maint/mail/MailEntries.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "msglib/admin/MailMsgs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"

IMPLEMENT_DYNAMIC(CMailPaneView, CEditView)
IMPLEMENT_DYNCREATE(CMailInView, CMailPaneView)
IMPLEMENT_DYNCREATE(CMailOutView, CMailPaneView)

BEGIN_MESSAGE_MAP(CMailPaneView, CEditView)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

BOOL CMailPaneView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CEditView::PreCreateWindow(cs)) return FALSE;
  // The lines wrap: nothing scrolls sideways.
  cs.style &= ~(ES_AUTOHSCROLL | WS_HSCROLL);
  return TRUE;
}

// Null when the parent is not a messenger frame, so callers test the result.
CMailMsgFrame* CMailPaneView::Frame() const {
  return dynamic_cast<CMailMsgFrame*>(GetParentFrame());
}

void CMailPaneView::SetColours(COLORREF back, COLORREF text) {
  m_back = back;
  m_text = text;
  // A CBrush holds one handle, so the old brush is freed before the new one is created.
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(back);
  if (GetSafeHwnd()) Invalidate();
}

HBRUSH CMailPaneView::CtlColor(CDC* dc, UINT) {
  // Until SetColours has run there is no brush, so the first paint makes one from the default
  // background.
  if (!m_brush.GetSafeHandle()) m_brush.CreateSolidBrush(m_back);
  dc->SetTextColor(m_text);
  dc->SetBkColor(m_back);
  return m_brush;
}

CString CMailPaneView::GetText() const {
  CString text;
  if (GetSafeHwnd()) GetWindowText(text);
  return text;
}

void CMailInView::OnInitialUpdate() {
  CMailPaneView::OnInitialUpdate();
  GetEditCtrl().SetReadOnly(TRUE);
  // The whole day's conversation fits.
  GetEditCtrl().LimitText(0);
}

void CMailInView::Clear() {
  if (GetSafeHwnd()) SetWindowText("");
}

void CMailInView::AppendEntry(const CString& time, const CString& origin, char stationType,
                              const CString& station, const CString& text) {
  if (text.IsEmpty() || !GetSafeHwnd()) return;
  const bool fromOthers = !HasGlobal() || origin != StationSession().GetUserId();
  CMailMsgFrame* frame = Frame();
  const bool newLine = frame && frame->GetSettings().newLine;
  CEdit& edit = GetEditCtrl();
  // Selecting from end to end leaves an empty selection after the last character, so ReplaceSel
  // adds text and replaces none.
  const int end = edit.GetWindowTextLength();
  edit.SetSel(end, end);
  edit.ReplaceSel(
      MailEntries::Entry(time, origin, stationType, station, text, fromOthers, newLine));
  edit.SendMessage(EM_SCROLLCARET);
}

void CMailInView::AppendMail(const CMailMsg& mail) {
  CMailMsgFrame* frame = Frame();
  if (frame && frame->IsListLoading()) return;
  AppendEntry(mail.Time, mail.OriginPid, mail.StationType, mail.Station, mail.Text);
}

// Goes past the loading check in AppendMail, because stored items arrive while the list is still
// loading.
void CMailInView::AppendMailItem(const CMailItem& item) {
  AppendEntry(item.Time, item.OriginPid, item.StationType, item.Station, item.Text);
}

int CMailInView::AppendMailList(CMailListRplyMsg& reply) {
  int last = 0;
  for (const auto& item : reply.MailItems) {
    // An empty slot is skipped and leaves the last id as it was: ids 7 and 8 followed by an empty
    // slot return 8.
    if (!item) continue;
    AppendMailItem(*item);
    last = item->RecordId;
  }
  return last;
}

void CMailOutView::OnInitialUpdate() {
  CMailPaneView::OnInitialUpdate();
  GetEditCtrl().SetLimitText(MailEntries::kLongestText);
  // Both panes exist now: the settings can reach them.
  if (CMailMsgFrame* frame = Frame()) frame->LoadSettings();
}

void CMailOutView::Clear() {
  if (GetSafeHwnd()) SetWindowText("");
}
