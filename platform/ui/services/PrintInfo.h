#pragma once
// CPrintInfo: one run of a view's print loop (printing or preview): its print dialog, the pages
// there are and the one being printed, where to draw on it, and whether to go on.

#include <memory>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/services/PrintDialog.h"

struct CPrintInfo {
  CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
  void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The pages to print: the range chosen, else every page.
  UINT GetFromPage() const;
  UINT GetToPage() const;

  std::unique_ptr<CPrintDialog> m_dialog;
  CPrintDialog* m_pPD;      // m_dialog's
  BOOL m_bDirect = FALSE;   // no print dialog (print direct)
  BOOL m_bPreview = FALSE;  // a preview, not printed
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CString m_strPageDesc;
  void* m_lpUserData = nullptr;
  CRect m_rectDraw;  // the printable area of the page, in the DC's logical units
};
