/*
 * Fills a modeless window with a two-column list, one row per entry of a fixed table: the letter
 * first, then its text from the resources. Open creates the window; OnInitDialog sets up the
 * columns and rows and trims the height, and later size changes refit the list. Destruction ends
 * in PostNcDestroy, which gives up the object too, so it has to live on the heap.
 */
#include "manager/maint/accounts/AcctLegendDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr CAlAttribLegendDlg::SRow kLegendRows[] = {
    {"A", 3854},  {"B", 7157},  {"C", 7158},  {"E", 7159},  {"F", 7160},  {"G", 7161},
    {"H", 7162},  {"I", 7163},  {"J", 7164},  {"K", 7165},  {"L", 7166},  {"M", 7167},
    {"N", 7168},  {"O", 7169},  {"P", 7170},  {"Q", 7171},  {"R", 7172},  {"S", 7173},
    {"T", 7174},  {"U", 7175},  {"V", 7176},  {"W", 7177},  {"X", 7178},  {"Y", 7179},
    {"Z", 7180},  {"a", 7181},  {"b", 7182},  {"c", 7183},  {"d", 7184},  {"e", 7185},
    {"f", 7186},  {"g", 7187},  {"h", 7188},  {"i", 7189},  {"j", 7190},  {"l", 7191},
    {"m", 7192},  {"p", 7193},  {"q", 7194},  {"r", 7195},  {"s", 7196},  {"t", 7197},
    {"u", 7198},  {"x", 7200},  {"y", 7201},  {"z", 7202},  {"1", 7203},  {"2", 7204},
    {"3", 7205},  {"4", 7206},  {"5", 7207},  {"6", 7208},  {"7", 7209},  {"8", 7210},
    {"9", 7211},  {"AA", 7212}, {"BB", 7213}, {"CC", 7214}, {"DD", 7215}, {"EE", 7216},
    {"FF", 7360}, {"GG", 7396}, {"HH", 7905}, {"II", 7906}, {"JJ", 7907}};

}  // namespace

// OnSize overrides nothing in the class, so this map is what brings WM_SIZE to it.
BEGIN_MESSAGE_MAP(CAlAttribLegendDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

std::span<const CAlAttribLegendDlg::SRow> CAlAttribLegendDlg::Rows() { return kLegendRows; }

CAlAttribLegendDlg::CAlAttribLegendDlg(CWnd* owner, std::function<void()> onGone)
    : m_owner(owner), m_onGone(std::move(onGone)) {}

bool CAlAttribLegendDlg::Open() {
  if (!Create(kTemplate, m_owner)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CAlAttribLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  FitList();
  CRect client;
  list->GetClientRect(&client);
  // The list is still empty here, so room for the vertical scroll bar is set aside before the rows
  // can bring it up.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int w = width / 7;
  // A list's first column is always left-aligned: the letters are centred by being second to a
  // column that goes once the others are in.
  list->InsertColumn(0, "", LVCFMT_LEFT, 0);
  list->InsertColumn(1, LoadResText(kTextLetter), LVCFMT_CENTER, w);
  // The second column takes the remainder of the division: for a width of 353, w is 50 and this is
  // 300 + 3.
  list->InsertColumn(2, LoadResText(kTextMeaning), LVCFMT_LEFT, 6 * w + width % 7);
  // Deleting it moves the letters to column 0 and the texts to column 1, the index SetItemText
  // uses below.
  list->DeleteColumn(0);
  int item = 0;
  for (const SRow& row : kLegendRows) {
    list->InsertItem(item, row.letters);
    list->SetItemText(item, 1, LoadResText(row.text));
    ++item;
  }
  FitWholeRows();
  return TRUE;
}

void CAlAttribLegendDlg::FitList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  CRect client;
  GetClientRect(&client);
  // The list fills the window and its header its width; the columns keep their widths.
  list->MoveWindow(&client);
  if (CHeaderCtrl* header = list->GetHeaderCtrl()) {
    CRect r;
    header->GetWindowRect(&r);
    // The header is a child of the list, so MoveWindow wants its place in the list's coordinates,
    // not the screen's.
    list->ScreenToClient(&r);
    header->MoveWindow(r.left, r.top, client.Width(), r.Height());
  }
}

void CAlAttribLegendDlg::FitWholeRows() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  CRect row;
  if (!list || list->GetItemCount() == 0 || !list->GetItemRect(0, &row, LVIR_BOUNDS)) return;
  CRect client;
  GetClientRect(&client);
  // No half row at the bottom: the window gives up what is below the last whole row.
  const int rows = (client.Height() - row.top) / row.Height();
  // row.top is the height above the first row. With a client height of 300, a top of 20 and rows
  // of 17, 16 rows fit and 300 - 20 - 272 leaves 8 to cut.
  const int extra = client.Height() - row.top - rows * row.Height();
  if (extra <= 0) return;
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, window.Width(), window.Height() - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAlAttribLegendDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  FitList();
}

void CAlAttribLegendDlg::PostNcDestroy() {
  // The callback runs while the object is still whole; an empty one is skipped, since calling it
  // would throw.
  if (m_onGone) m_onGone();
  DeleteWhenUnwound();
}
