/*
 * Shows the state of the feed connections as icons and, in admin mode, the log as a list.
 * OnInitialUpdate sizes the frame, loads the icons and sets the statics to down; then it either
 * hooks the list to the context's log or cuts the list off the window. From then on SetStatusIcon
 * and AddLogLine change what is shown.
 */
#include "dovefeed/DovefeedView.h"

#include "dovefeed/DovefeedResources.h"
#include "dovefeed/FeedContext.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/wrappers/ListCtrl.h"

IMPLEMENT_DYNCREATE(CDovefeedView, CFormView)

BEGIN_MESSAGE_MAP(CDovefeedView, CFormView)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The status statics, in the order of the connections (L1, L2, Tick, InterTick, History, News).
constexpr int kStatusIds[] = {1005, 1007, 1006, 1011, 1009, 1010};
// Same order as m_icons: the loops below pair a number with its handle by index.
constexpr UINT kIconIds[] = {kIconDown, kIconNotice, kIconUp};

}  // namespace

CDovefeedView::CDovefeedView() : CFormView(kFormDialog) {}

CDovefeedView::~CDovefeedView() {
  // The sink captures this view, so it must be gone before the view is; only admin mode sets one.
  if (CFeedContext* context = TheFeedContext(); context && m_admin)
    context->Log.SetListSink(nullptr);
}

void CDovefeedView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  ResizeParentToFit(FALSE);
  CFeedContext* context = TheFeedContext();
  m_admin = context && context->CmdLine.Admin;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kLogListId));
  CRect listRect;
  if (list) {
    CRect client;
    list->GetClientRect(&client);
    // Leaves room for the vertical scroll bar, so that its appearance does not call up a
    // horizontal one.
    list->InsertColumn(0, "", LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Screen coordinates, like the frame's below, so that their left edges can be subtracted: a
    // frame at 100 and a list at 260 give a width of 160.
    list->GetWindowRect(&listRect);
  }
  // At their own size, which fits the statics: the default icon size would show a quarter.
  for (int i = 0; i < 3; ++i) m_icons[i] = LoadResIcon(kIconIds[i]);
  for (int id : kStatusIds) {
    if (CWnd* status = GetDlgItem(id)) {
      status->ModifyStyle(0, SS_ICON);
      SetStatusIcon(kIconDown, id);
    }
  }
  if (m_admin) {
    context->Log.SetListSink([this](const CString& line) { AddLogLine(line); });
  } else if (CFrameWnd* frame = GetParentFrame(); frame && list) {
    // Only the labels and icons stay: the window ends where the list begins.
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    frame->MoveWindow(frameRect.left, frameRect.top, listRect.left - frameRect.left,
                      frameRect.Height());
  }
}

void CDovefeedView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  // The form always fits: no scroll bars.
  ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
}

void CDovefeedView::SetStatusIcon(UINT icon, int staticId) {
  CWnd* status = GetDlgItem(staticId);
  if (!status) return;
  // Stays null for a number not in kIconIds, which clears the static.
  HICON handle = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (kIconIds[i] == icon) handle = m_icons[i];
  }
  status->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(handle), 0);
  status->Invalidate();
  status->UpdateWindow();
}

UINT CDovefeedView::GetStatusIcon(int staticId) const {
  CWnd* status = GetDlgItem(staticId);
  if (!status) return 0;
  const auto shown = reinterpret_cast<HICON>(status->SendMessage(STM_GETICON, 0, 0));
  for (int i = 0; i < 3; ++i) {
    // A null handle is ruled out first, or an empty static would match an icon that failed to
    // load.
    if (shown && shown == m_icons[i]) return kIconIds[i];
  }
  return 0;
}

void CDovefeedView::AddLogLine(const CString& text) {
  if (!m_admin) return;
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kLogListId))) list->InsertItem(0, text);
}
