/*
 * Shows a resizable two-column table that pairs each picture in SwIcon with its text. OnInitDialog
 * makes the columns, image list and rows once, and FitList then keeps the table as large as the
 * window on each WM_SIZE. Closing by either button destroys the window, and PostNcDestroy makes
 * the final calls in a fixed order: callback, icon, deletion.
 */
#include "manager/market/AlertLegendDlg.h"

#include "guilib/TextIds.h"
#include "manager/quotes/SwStatusIcons.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextIconColumn = 6516;

}  // namespace

BEGIN_MESSAGE_MAP(CAlertLegendDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CAlertLegendDlg::CAlertLegendDlg(CWnd* owner, std::function<void()> onGone)
    : m_owner(owner), m_onGone(std::move(onGone)) {}

bool CAlertLegendDlg::Open() {
  if (!Create(kTemplate, m_owner)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CAlertLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_owner) CenterWindow(m_owner);
  m_smallIcon =
      LoadResIcon(kSmallIcon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  if (m_smallIcon) SetIcon(m_smallIcon, FALSE);
  auto& list = *static_cast<CListCtrl*>(GetDlgItem(kList));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
  CRect client;
  list.GetClientRect(&client);
  // The first column takes a fifth and the second the rest, so rounding loses no pixel: a width of
  // 203 gives 40 and 163.
  list.InsertColumn(0, LoadResText(kTextIconColumn), LVCFMT_CENTER, client.Width() / 5);
  list.InsertColumn(1, LoadResText(kTextMeaning), LVCFMT_LEFT, client.Width() - client.Width() / 5);
  // Square images as tall as the pack's first icon; black is the pictures' transparent colour.
  CBitmap first;
  BITMAP size{};
  const int side = first.LoadBitmap(SwIconBitmap(SwIcon::ImbalanceBuy)) && first.GetBitmap(&size)
                       ? size.bmHeight
                       : kSwIconSize;
  m_icons.Create(side, side, ILC_COLOR16 | ILC_MASK, static_cast<int>(SwIcon::Count), 0);
  for (int i = 0; i < static_cast<int>(SwIcon::Count); ++i) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(SwIconBitmap(static_cast<SwIcon>(i)))) m_icons.Add(&bitmap, RGB(0, 0, 0));
  }
  list.SetImageList(&m_icons, LVSIL_SMALL);
  for (int i = 0; i < static_cast<int>(SwIcon::Count); ++i) {
    // The row number serves as image index too, so pictures must be added in SwIcon order.
    const int item = list.InsertItem(i, "", i);
    list.SetItemText(item, 1, LoadResText(SwIconText(static_cast<SwIcon>(i))));
  }
  FitList();
  return TRUE;
}

void CAlertLegendDlg::FitList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  // A size message can arrive before the list control exists.
  if (!list) return;
  CRect client;
  GetClientRect(&client);
  list->MoveWindow(&client);
  CRect inside;
  // Measured after the move, because the inner width depends on the list's new size and borders.
  // With 300 inside and a 60 wide icon column, the text gets 240.
  list->GetClientRect(&inside);
  const int icons = list->GetColumnWidth(0);
  list->SetColumnWidth(1, std::max(0, inside.Width() - icons));
}

void CAlertLegendDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  FitList();
}

// A modeless dialog has to destroy its window; the base handler would end a modal loop instead.
void CAlertLegendDlg::OnOK() { DestroyWindow(); }

void CAlertLegendDlg::OnCancel() { DestroyWindow(); }

void CAlertLegendDlg::PostNcDestroy() {
  if (m_onGone) m_onGone();
  if (m_smallIcon) DestroyIcon(m_smallIcon);
  m_smallIcon = nullptr;
  // Comes last, as the lines above still use members.
  DeleteWhenUnwound();
}
