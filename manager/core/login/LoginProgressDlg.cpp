#include "manager/core/login/LoginProgressDlg.h"

#include "manager/core/login/LoginHost.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/services/Shell.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

BEGIN_MESSAGE_MAP(CLoginProgressDlg, CLoginColorDialog)
ON_WM_CLOSE()
ON_COMMAND(CLoginProgressDlg::kOpenLogButton, OnOpenLog)
ON_NOTIFY(NM_CUSTOMDRAW, CLoginProgressDlg::kList, OnCustomDraw)
END_MESSAGE_MAP()

CLoginProgressDlg::CLoginProgressDlg(const CString& title) : m_title(title) {}

BOOL CLoginProgressDlg::Create(CWnd* parent) {
  if (!CLoginColorDialog::Create(kTemplate, parent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CLoginProgressDlg::OnInitDialog() {
  CLoginColorDialog::OnInitDialog();
  SetDlgItemText(kTitle, m_title);
  CentreOnActiveMonitor();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  LOGFONT font{};
  if (CFont* current = list->GetFont()) current->GetLogFont(&font);
  m_normalFont.CreateFontIndirect(&font);
  font.lfWeight = FW_BOLD;
  m_boldFont.CreateFontIndirect(&font);
  CRect client;
  list->GetClientRect(&client);
  list->InsertColumn(0, "", LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

void CLoginProgressDlg::CentreOnActiveMonitor() {
  CPoint anchor;
  if (CWnd* foreground = CWnd::GetForegroundWindow(); foreground && foreground != this) {
    CRect rect;
    foreground->GetWindowRect(&rect);
    anchor = rect.CenterPoint();
  } else {
    GetCursorPos(&anchor);
  }
  MONITORINFO monitor;
  if (!GetMonitorInfo(MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  CRect own;
  GetWindowRect(&own);
  const CRect& work = monitor.rcWork;
  MoveWindow(work.left + (work.Width() - own.Width()) / 2,
             work.top + (work.Height() - own.Height()) / 2, own.Width(), own.Height());
}

void CLoginProgressDlg::AddLine(const CString& text, bool bold) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  const CString row = "[" + ToTimeDisplay(GetCurrentTimeText()) + "]  " + text;
  const int index = list->InsertItem(list->GetItemCount(), row);
  if (index < 0) return;
  list->SetItemData(index, bold ? kBoldRow : 0);
  list->EnsureVisible(index, FALSE);
  list->RedrawItems(index, index);
  UpdateWindow();
}

void CLoginProgressDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    CFont& font =
        draw->nmcd.lItemlParam == static_cast<LPARAM>(kBoldRow) ? m_boldFont : m_normalFont;
    if (CDC* dc = CDC::FromHandle(draw->nmcd.hdc); dc && font.GetSafeHandle()) {
      dc->SelectObject(&font);
      *result = CDRF_NEWFONT;
    }
  }
}

void CLoginProgressDlg::OnOpenLog() {
  ShellExecute(GetSafeHwnd(), "open", "Notepad.exe", "$OrvLog.txt", ".", SW_SHOWNORMAL);
}

void CLoginProgressDlg::OnCancel() {
  m_cancelled = true;
  DestroyWindow();
}

void CLoginProgressDlg::PostNcDestroy() {
  if (CLoginHost* host = GetLoginHost()) host->OnLoginProgressGone(this, m_cancelled);
  DeleteWhenUnwound();
}
