#include "manager/trading/swipe/MiscVurPage.h"

#include "manager/admin/AppSettings.h"
#include "manager/trading/swipe/SwipeListDlg.h"
#include "platform/ui/core/MessageMap.h"

BEGIN_MESSAGE_MAP(CMiscVurPage, CPropertyPage)
ON_BN_CLICKED(CMiscVurPage::kSwipeLists, OnSwipeLists)
ON_BN_CLICKED(CMiscVurPage::kMultiLists, OnMultiLists)
END_MESSAGE_MAP()

CMiscVurPage::CMiscVurPage() : CPropertyPage(kTemplate) {}

void CMiscVurPage::Load(const CAppSettings& settings) {
  SwipeLists = settings.SwipeLists;
  MultiLists = settings.MultiLists;
  OptMultiLists = settings.OptMultiLists;
  DefSwipe = settings.Misc.DefSwipe;
  DefSwipeOpt = settings.Misc.DefSwipeOpt;
}

void CMiscVurPage::Take(CAppSettings& settings) const {
  settings.SwipeLists = SwipeLists;
  settings.MultiLists = MultiLists;
  settings.OptMultiLists = OptMultiLists;
  settings.Misc.DefSwipe = DefSwipe;
  settings.Misc.DefSwipeOpt = DefSwipeOpt;
}

bool CMiscVurPage::SaveLists(CAppSettings& settings) {
  bool saved = settings.SaveSwipeLists();
  saved = settings.SaveMultiLists() && saved;
  // The orders routed through the lists look their venues up in these maps.
  settings.BuildDestinationMaps();
  return saved;
}

void CMiscVurPage::OnSwipeLists() {
  CSwipeListDlg dialog(this);
  dialog.m_defEquity = DefSwipe;
  dialog.m_defOption = DefSwipeOpt;
  if (dialog.DoModal() != IDOK) return;
  DefSwipe = dialog.m_defEquity;
  DefSwipeOpt = dialog.m_defOption;
}

void CMiscVurPage::OnMultiLists() {
  CSwipeListDlg dialog(this);
  dialog.m_multi = true;
  dialog.DoModal();
}
