/*
 * Creates the print dialog for a run and keeps the pages to print within its limits. With limits 1
 * to 5, a chosen range of 3 to 9 gives 3 to 5.
 */
#include "platform/ui/services/PrintInfo.h"

#include <algorithm>

CPrintInfo::CPrintInfo()
    : m_dialog(std::make_unique<CPrintDialog>(FALSE,
                                              PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
      m_pPD(m_dialog.get()) {
  m_pPD->m_pd.nMinPage = 1;
  m_pPD->m_pd.nMaxPage = 0xFFFF;
}

UINT CPrintInfo::GetFromPage() const {
  const UINT from = m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
  return std::max(from, GetMinPage());
}

UINT CPrintInfo::GetToPage() const {
  const UINT to = m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
  return std::min(to, GetMaxPage());
}
