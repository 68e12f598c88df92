/*
 * Shows order events in popup windows and tracks the modeless ones still open.
 * CExeReportPopups::Show turns a popup into a report and either runs a modal dialog, pushes the
 * text into an open window or creates a new modeless one. Each dialog keeps its captions and texts
 * in two vectors that grow and shrink together, so the last entries are what the window shows. A
 * modeless dialog calls m_onGone before its deletion, and that callback removes it from the
 * presenter's list.
 */
#include "manager/core/session/ExeReportDlg.h"

#include <utility>

#include "guilib/NumberText.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/session/Global.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/Static.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

BEGIN_MESSAGE_MAP(CExeReportDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CExeReportDlg::CExeReportDlg(CWnd* owner, const SReport& report, bool modeless,
                             std::function<OrvTime()> now)
    : CDialog(kTemplate, owner),
      m_owner(owner),
      m_report(report),
      m_modeless(modeless),
      m_now(std::move(now)),
      m_textColour(SideColour(report.Side)) {
  // The brush exists only when a colour was given; the paint handlers test its handle to tell the
  // two cases apart.
  if (report.Background != SExeReportPopup::kNoColour) {
    m_background.CreateSolidBrush(static_cast<COLORREF>(report.Background));
  }
}

COLORREF CExeReportDlg::SideColour(char side) {
  switch (side) {
    case 'B':
    case 'M':
      return RGB(0, 0, 255);
    case 'P':
    case 'S':
      return RGB(255, 0, 0);
    case 'E':
    case 'T':
      return RGB(128, 0, 128);
    default:
      return GetSysColor(COLOR_WINDOWTEXT);
  }
}

BOOL CExeReportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kSecondText, m_report.SecondText);
  SetDlgItemText(kMainText, m_report.MainText);
  if (m_owner) CenterWindow(m_owner);
  // This must come before the layout below, which reuses m_boldFont for the second text.
  SetBoldFont(GetDlgItem(kMainText), m_boldFont);
  // Pushes the first report, so the stack is never empty while the window is in use and the
  // caption gets its time.
  SetReport(m_report.MainText);
  if (auto* icon = static_cast<CStatic*>(GetDlgItem(kIcon))) {
    if (HICON picture = LoadResIcon(m_report.IconId)) icon->SetIcon(picture);
  }
  // Without a main text the second one takes the room of both, in bold.
  if (m_report.MainText.IsEmpty()) {
    CWnd* second = GetDlgItem(kSecondText);
    CWnd* main = GetDlgItem(kMainText);
    if (second && main) {
      // Window rectangles are in screen coordinates but a child is moved in its parent's, hence
      // the conversion. The new rectangle runs from the second text's top left to the main text's
      // bottom right: (10,10,200,30) and (10,40,200,80) give (10,10,200,80).
      CRect from, to;
      second->GetWindowRect(&from);
      main->GetWindowRect(&to);
      ScreenToClient(&from);
      ScreenToClient(&to);
      second->MoveWindow(CRect(from.left, from.top, to.right, to.bottom));
      second->SetFont(&m_boldFont);
      main->ShowWindow(SW_HIDE);
    }
  }
  return TRUE;
}

void CExeReportDlg::SetReport(const CString& text) {
  // The first eight characters of the stamp are the date and the rest is the time.
  const CString stamp = DateTimeToText(m_now ? m_now() : GetClock().Now());
  CString caption;
  caption.Format("%s (%s %s)", m_report.Title.GetString(),
                 ToDateDisplayGui(stamp.Left(8)).GetString(),
                 ToTimeDisplayGui(stamp.Mid(8)).GetString());
  m_captions.push_back(caption);
  m_texts.push_back(text);
  // Checked after the push, so the 101st report drops the oldest from both vectors and their
  // indexes stay matched.
  if (m_texts.size() > kMaxReports) {
    m_texts.erase(m_texts.begin());
    m_captions.erase(m_captions.begin());
  }
  if (!GetSafeHwnd()) return;
  SetWindowText(caption);
  SetDlgItemText(kMainText, text);
}

void CExeReportDlg::PopReport() {
  if (!m_texts.empty()) {
    m_texts.pop_back();
    m_captions.pop_back();
  }
  // The return matters: with the vectors empty, back() would be undefined, and destroying the
  // window also starts the dialog's own deletion.
  if (m_texts.empty()) {
    DestroyWindow();
    return;
  }
  SetWindowText(m_captions.back());
  SetDlgItemText(kMainText, m_texts.back());
}

void CExeReportDlg::OnOK() {
  if (m_modeless) {
    PopReport();
  } else {
    CDialog::OnOK();
  }
}

// Cancel steps back one report just as OK does, so a popup holding three reports takes three
// presses to close.
void CExeReportDlg::OnCancel() {
  if (m_modeless) {
    PopReport();
  } else {
    CDialog::OnCancel();
  }
}

void CExeReportDlg::PostNcDestroy() {
  // A modal dialog lives on the stack in Show and must not delete itself.
  if (!m_modeless) return;
  if (m_onGone) m_onGone();
  DeleteWhenUnwound();
}

BOOL CExeReportDlg::OnEraseBkgnd(CDC* dc) {
  // Without a colour the default erasing applies; otherwise TRUE tells Windows that the background
  // is already painted.
  if (!m_background.GetSafeHandle()) return static_cast<BOOL>(Default());
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, &m_background);
  return TRUE;
}

HBRUSH CExeReportDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base class goes first so that the colours set below replace its own.
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  if (kind != CTLCOLOR_STATIC && kind != CTLCOLOR_DLG) return brush;
  if (m_background.GetSafeHandle()) {
    dc->SetBkMode(TRANSPARENT);
    // On a dark colour every text is white; on the light yellow they keep their colours.
    if (static_cast<COLORREF>(m_report.Background) != kLightYellow) {
      dc->SetTextColor(RGB(255, 255, 255));
    }
    brush = reinterpret_cast<HBRUSH>(m_background.GetSafeHandle());
  }
  // The side colour goes only to the main text and only where it is readable; on a dark background
  // the white set above stays.
  if (wnd && wnd->GetDlgCtrlID() == kMainText &&
      (!m_background.GetSafeHandle() ||
       static_cast<COLORREF>(m_report.Background) == kLightYellow)) {
    dc->SetTextColor(m_textColour);
  }
  return brush;
}

// --- The session's popups --------------------------------------------------------------------

CExeReportPopups::~CExeReportPopups() {
  // Dialogs can outlive the presenter, and their callbacks hold its address, so they are cut off
  // here.
  for (CExeReportDlg* dialog : m_open) dialog->m_onGone = nullptr;
}

void CExeReportPopups::Show(const SExeReportPopup& popup, CDataSocket* connection, CWnd* window) {
  CWnd* owner = window;
  // A request from a connection goes over the main window even if a window was passed as well.
  if (connection || !owner || !owner->GetSafeHwnd()) owner = m_global.GetMainOwner();
  CExeReportDlg::SReport report;
  report.MainText = popup.FirstLine;
  report.SecondText = popup.SecondLine;
  report.Title = popup.Caption;
  report.IconId = static_cast<UINT>(popup.Image);
  report.Side = popup.Side;
  report.Background = popup.Colour;
  auto now = [this] { return m_global.GetServerTime(); };
  if (popup.Modal) {
    CExeReportDlg dialog(owner, report, false, now);
    m_global.DoModal(&dialog, true);
    return;
  }
  if (popup.ReuseShared && m_shared && m_shared->GetSafeHwnd()) {
    m_shared->SetReport(popup.FirstLine);
    return;
  }
  // With 20 popups open, the next one becomes a further report in the newest window. Only its
  // first line is taken over; the title, icon and colours stay those the window was opened with.
  if (m_open.size() >= kMaxOpen) {
    m_open.back()->SetReport(popup.FirstLine);
    return;
  }
  // Where the trader was working: a notice over the main window must not take the keys away.
  const HWND working = ::GetForegroundWindow();
  auto* dialog = new CExeReportDlg(owner, report, true, now);
  if (!dialog->Create(CExeReportDlg::kTemplate, nullptr)) {
    delete dialog;
    return;
  }
  if (popup.ReuseShared) m_shared = dialog;
  m_open.push_back(dialog);
  // Clears both references while the dialog still exists, so neither the shared pointer nor the
  // list is left pointing at a deleted one.
  dialog->m_onGone = [this, dialog] {
    if (m_shared == dialog) m_shared = nullptr;
    std::erase(m_open, dialog);
  };
  dialog->ShowWindow(SW_SHOW);
  const CWnd* main = m_global.GetMainOwner();
  // The earlier window may have closed while the popup was being created, so it is checked again
  // before it gets the focus back.
  if (popup.ReturnFocus && main && owner == main && working && ::IsWindow(working) &&
      working != dialog->GetSafeHwnd()) {
    ::SetForegroundWindow(working);
  }
}
