/*
 * Fills the about box's caption and text from the resources when it opens, then paints the whole
 * background itself. OnEraseBkgnd draws the grey ramp from BackgroundLevel, a flat strip below it
 * and the icon, while OnCtlColor keeps the controls from painting over them. The icon is loaded in
 * OnInitDialog and freed in the destructor.
 */
#include "manager/core/app/AboutDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"

namespace {
constexpr UINT kTextTitle = 2924;
constexpr UINT kTextBody = 6629;
constexpr int kMajor = 10;
constexpr int kMinor = 2;
}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::~CAboutDlg() {
  if (m_icon) DestroyIcon(m_icon);
}

CString CAboutDlg::VersionText(bool full) {
  CString text;
  if (full) {
    text.Format("%d.%d.%d", kMajor, kMinor, 0);
  } else {
    text.Format("%d.%d", kMajor, kMinor);
  }
  return text;
}

// Row 50 of 100 gives -22 - 4 = -26, which wraps to 230. C++ keeps the sign in %, so 256 is added
// before the second % to bring the result into 0 to 255. The early return avoids a division by
// zero.
int CAboutDlg::BackgroundLevel(int row, int rows) {
  if (rows <= 0) return 252;
  // Truncating division, then the low byte: 252 at the top.
  return (((-44 * row) / rows - 4) % 256 + 256) % 256;
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString title = LoadResText(kTextAppTitle);
  if (!m_icon) m_icon = LoadResIcon(kIcon, 32, 32);
  SetWindowText(FormatResText(kTextTitle, title.GetString()));
  if (CWnd* text = GetDlgItem(kTextControl)) {
    text->SetWindowText(
        FormatResText(kTextBody, title.GetString(), VersionText(false).GetString(), ""));
  }
  return TRUE;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  int foot = 0;
  if (CWnd* footer = GetDlgItem(kFootControl)) {
    CRect r;
    footer->GetWindowRect(&r);
    foot = r.Height();
  }
  const int rows = std::max(0, client.Height() - foot);
  for (int i = 0; i < rows; ++i) {
    const int level = BackgroundLevel(i, rows);
    dc->FillSolidRect(CRect(client.left, client.top + i, client.right, client.top + i + 1),
                      RGB(level, level, level));
  }
  // A ramp of 44 rows or more ends on 209 too, so the strip behind the footer joins it without an
  // edge.
  if (rows < client.Height()) {
    dc->FillSolidRect(CRect(client.left, client.top + rows, client.right, client.bottom),
                      RGB(209, 209, 209));
  }
  if (m_icon) dc->DrawIcon(kIconInset, kIconInset, m_icon);
  // TRUE tells Windows that the background is already erased.
  return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  // The statics show the background through.
  dc->SetBkMode(TRANSPARENT);
  return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
