/*
 * Draws the arrow of the history button and runs the modeless pop-up list that belongs to it. Open
 * creates the dialog, and OnInitDialog fills it from the view's history, then sizes and places it
 * with two functions that work on plain numbers. A chosen entry and a lost activation both post
 * WM_CLOSE, while Escape destroys the window directly. These paths meet in PostNcDestroy, where
 * m_restoreFocus decides whether the frame gets the keyboard back before the object is freed.
 */
#include "manager/trading/optoe/OoeHistoryDlg.h"

#include <algorithm>

#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"

namespace {

// The list hides its own left border under the dialog's and keeps the width it had.
constexpr int kHistoryListInset = 4;
constexpr int kHistoryBorders = 2;
constexpr DWORD kHistoryHoverMs = 10;

}  // namespace

namespace optoe {

// With a template height of 200 and rows of 17, five entries need 5 * 17 + 2 = 87 and get it;
// twelve need 206, so the list keeps 200 and scrolls. An exact fit counts as scrolling, and no
// entries keep the template height.
SHistoryFit FitHistoryList(int entries, int itemHeight, int templateHeight) {
  SHistoryFit fit{templateHeight, false};
  if (entries <= 0) return fit;
  const int needed = entries * itemHeight + kHistoryBorders;
  if (needed < templateHeight) {
    fit.height = needed;
  } else {
    fit.scrolls = true;
  }
  return fit;
}

// On a screen 1920 by 1080, take a button with left 1850, top 980 and bottom 1000, and a list of
// 150 by 120. The right edge would be 2000, so x becomes 1920 - 150 = 1770; 1080 - 1000 - 120 is
// negative, so y becomes 980 - 120 = 860.
CPoint PlaceHistoryList(const CRect& button, const CRect& virtualScreen, int width, int height) {
  CPoint at(button.left, button.bottom);
  if (at.x + width > virtualScreen.right) at.x = virtualScreen.right - width;
  if (virtualScreen.bottom - button.bottom - height < 0) at.y = button.top - height;
  return at;
}

}  // namespace optoe

// --- The button ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COoeHistoryButton, CThemedCbButton)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnDrawArrow)
END_MESSAGE_MAP()

void COoeHistoryButton::OnDrawArrow(NMHDR* header, LRESULT* result) {
  // The base class draws first; its result tells whether the plain arrow below is still needed.
  OnCustomDraw(header, result);
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  // The theme drew the arrow, or this is the stage before the erase.
  if (*result == CDRF_SKIPDEFAULT || draw->dwDrawStage != CDDS_PREPAINT) return;
  CDC* dc = CDC::FromHandle(draw->hdc);
  CRect bounds(draw->rc);
  UINT state = DFCS_SCROLLCOMBOBOX;
  if ((draw->uItemState & CDIS_SELECTED) != 0) state |= DFCS_PUSHED;
  if (!IsWindowEnabled()) state |= DFCS_INACTIVE;
  dc->DrawFrameControl(&bounds, DFC_SCROLL, state);
  *result = CDRF_SKIPDEFAULT;
}

// --- The list ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COoeHistoryDlg, CDialog)
ON_NOTIFY(NM_CLICK, COoeHistoryDlg::kListId, OnClickList)
ON_WM_ACTIVATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

COoeHistoryDlg::COoeHistoryDlg(COptionsOeFrame* frame)
    : CDialog(kTemplate, frame),
      m_frame(frame),
      m_frameWnd(frame ? frame->GetSafeHwnd() : nullptr),
      m_font(std::make_unique<CFont>()) {}

COoeHistoryDlg::~COoeHistoryDlg() = default;

COoeHistoryDlg* COoeHistoryDlg::Open(COptionsOeFrame& frame) {
  auto dialog = std::make_unique<COoeHistoryDlg>(&frame);
  // Owned by the window, the list never outlives it.
  if (!dialog->Create(kTemplate, &frame)) return nullptr;
  // From here the window's end frees the object through PostNcDestroy, so the caller must not
  // delete it.
  COoeHistoryDlg* shown = dialog.release();
  shown->ShowWindow(SW_SHOW);
  return shown;
}

void COoeHistoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kListId), m_list);
}

BOOL COoeHistoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  COptionsOeView* view = m_frame ? m_frame->GetView() : nullptr;
  // The list hides its left edge under the dialog's border; its one column fills it.
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  list.left -= kHistoryListInset;
  m_list.MoveWindow(list);
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, "", LVCFMT_LEFT, client.Width());
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  m_list.SetHoverTime(kHistoryHoverMs);
  // The entries read as the ticket's own fields do.
  if (CWnd* quantity = view ? view->GetDlgItem(COptionsOeView::kQuantityId) : nullptr) {
    LOGFONT lf{};
    if (CFont* font = quantity->GetFont(); font && font->GetLogFont(&lf)) {
      // A list control does not own the font it is given, so the copy is kept in m_font for as
      // long as the dialog lives. It is set before the rows go in, because the row height measured
      // below depends on it.
      auto made = std::make_unique<CFont>();
      if (made->CreateFontIndirect(&lf)) {
        m_font = std::move(made);
        m_list.SetFont(m_font.get(), TRUE);
      }
    }
  }
  const CString contract = m_frame ? m_frame->GetContract() : CString();
  const std::vector<CString> entries = view ? view->HistoryEntries() : std::vector<CString>();
  for (const CString& entry : entries) {
    const int at = m_list.InsertItem(m_list.GetItemCount(), entry);
    if (entry == contract) {
      m_list.SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      // Enter loads the entry at the selection mark, not the selected one, so the mark has to be
      // set along with the state.
      m_list.SetSelectionMark(at);
    }
  }
  CRect window;
  GetWindowRect(&window);
  CRect item;
  // An empty list has no row to measure; the height 0 does no harm then, as FitHistoryList returns
  // before using it.
  const int itemHeight =
      m_list.GetItemCount() > 0 && m_list.GetItemRect(0, &item, LVIR_BOUNDS) ? item.Height() : 0;
  const optoe::SHistoryFit fit =
      optoe::FitHistoryList(m_list.GetItemCount(), itemHeight, window.Height());
  if (fit.scrolls) {
    // The vertical scroll bar takes its width from the client area; the column gives up the same
    // amount so that it does not call for a horizontal bar.
    m_list.SetColumnWidth(
        0, static_cast<std::uint16_t>(client.Width() - GetSystemMetrics(SM_CXVSCROLL)));
  }
  m_list.MoveWindow(list.left, list.top, list.Width(), fit.height);
  if (CWnd* button = view ? view->GetDlgItem(COptionsOeView::kHistoryButtonId) : nullptr) {
    CRect at;
    button->GetWindowRect(&at);
    const CPoint place =
        optoe::PlaceHistoryList(at, GetVirtualScreenRect(), window.Width(), fit.height);
    MoveWindow(place.x, place.y, window.Width(), fit.height);
  }
  return TRUE;
}

void COoeHistoryDlg::OpenEntry(int index) {
  if (index < 0 || !m_frame) return;
  const CString text = m_list.GetItemText(index, 0);
  COptionsOeView* view = m_frame->GetView();
  if (view) view->ClearReturnFocus();
  if (view && !text.IsEmpty() && text != m_frame->GetContract()) view->SelectOptionSymbol(text);
  m_restoreFocus = true;
  // Posted rather than done at once, so the click or key handler that called this returns before
  // the window is destroyed.
  PostMessage(WM_CLOSE);
}

void COoeHistoryDlg::OnClickList(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  OpenEntry(click ? click->iItem : -1);
  *result = 0;
}

BOOL COoeHistoryDlg::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      msg->hwnd == m_list.GetSafeHwnd()) {
    // Without a mark this passes -1, which OpenEntry ignores. The key still goes on to the base
    // class, where the empty OnOK keeps it from ending the dialog.
    OpenEntry(m_list.GetSelectionMark());
  }
  return CDialog::PreTranslateMessage(msg);
}

void COoeHistoryDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE) return;
  // A click on the history button that took the activation away does not open it again.
  if (COptionsOeView* view = m_frame ? m_frame->GetView() : nullptr) view->StampHistoryClosed();
  PostMessage(WM_CLOSE);
}

// Destroys without setting m_restoreFocus, so a close after lost activation leaves the keyboard
// where the user clicked; OpenEntry sets the flag itself before it posts.
void COoeHistoryDlg::OnClose() { DestroyWindow(); }

void COoeHistoryDlg::OnCancel() {
  m_restoreFocus = true;
  DestroyWindow();
}

// Uses the frame's handle saved at construction and tests it with IsWindow, because the list also
// goes down with its frame.
void COoeHistoryDlg::PostNcDestroy() {
  // A choice or Escape gives the window back the keyboard; a click elsewhere keeps it there.
  if (m_restoreFocus && m_frameWnd && ::IsWindow(m_frameWnd)) ::SetFocus(m_frameWnd);
  // Has to stay the last step: no member may be used once the object is handed over for deletion.
  DeleteWhenUnwound();
}
