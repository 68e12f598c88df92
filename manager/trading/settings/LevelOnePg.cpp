/*
 * Lets the user edit copies of the level 1 window's settings and tab order. Two tables describe
 * the controls: choice lists, handled by the shared choice list functions, and check boxes,
 * handled by loops here. ShowValues fills the controls from the copies, and OnKillActive stores
 * them back unless a list is refused. The tab order has no control on the page and changes through
 * its dialog or the defaults.
 */
#include "manager/trading/settings/LevelOnePg.h"

#include "manager/trading/settings/ChoiceLists.h"
#include "manager/trading/settings/TabOrderDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextLevelOneCaption = 4566;

// One table serves filling, showing, resetting and reading back, so the four cannot drift apart.
const SChoiceList<LevelOneKeys> kLevelOneChoices[] = {
    {CLevelOnePg::kClearAction, &LevelOneKeys::ClearAction, 0, {8512, 4564}, 4565},
    {CLevelOnePg::kAfterAction, &LevelOneKeys::AfterAction, 1, {8512, 4558, 4559, 4564}, 8515},
    {CLevelOnePg::kAfterFocus, &LevelOneKeys::AfterFocus, 0, {4560, 8513, 8514}, 4568},
    {CLevelOnePg::kPosChg, &LevelOneKeys::PosChg, 1, {7435, 4559}, 8516},
    {CLevelOnePg::kSymAcctChg, &LevelOneKeys::SymAcctChg, 0, {4564, 4559}, 8517},
};

struct SLevelOneSwitch {
  int id;
  bool LevelOneKeys::*member;
  bool byDefault;
};
constexpr SLevelOneSwitch kLevelOneSwitches[] = {
    {CLevelOnePg::kOpenChart, &LevelOneKeys::OpenTasChart, false},
    {CLevelOnePg::kAutoLink, &LevelOneKeys::AutoLink, false},
    {CLevelOnePg::kColorCtrls, &LevelOneKeys::ColorCtrls, true},
};

}  // namespace

IMPLEMENT_DYNAMIC(CLevelOnePg, CPropertyPage)

BEGIN_MESSAGE_MAP(CLevelOnePg, CPropertyPage)
ON_BN_CLICKED(CLevelOnePg::kDefaults, OnDefaults)
ON_BN_CLICKED(CLevelOnePg::kOpenChart, OnOpenChart)
ON_BN_CLICKED(CLevelOnePg::kTabOrder, OnTabOrder)
END_MESSAGE_MAP()

BOOL CLevelOnePg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FillChoiceLists(*this, kLevelOneChoices);
  ShowValues();
  return TRUE;
}

void CLevelOnePg::ShowValues() {
  ShowChoiceLists(*this, kLevelOneChoices, levelOne);
  for (const SLevelOneSwitch& s : kLevelOneSwitches) {
    CheckDlgButton(s.id, levelOne.*s.member ? 1 : 0);
  }
  // Comes after the loop, once both boxes show their stored state.
  LinkBoxFollowsChart(*this, kOpenChart, kAutoLink, false);
}

void CLevelOnePg::OnOpenChart() { LinkBoxFollowsChart(*this, kOpenChart, kAutoLink, true); }

void CLevelOnePg::OnDefaults() {
  for (const auto& choice : kLevelOneChoices) levelOne.*choice.member = choice.byDefault;
  for (const SLevelOneSwitch& s : kLevelOneSwitches) levelOne.*s.member = s.byDefault;
  // ShowValues has nothing to draw for the tab order; the new one appears when its dialog is next
  // opened.
  tabOrder = CAppSettings::ParseTabOrder(kDefaultTabOrder);
  ShowValues();
}

void CLevelOnePg::OnTabOrder() {
  CTabOrderDlg dialog(CTabOrderDlg::kLevelOneWindow, tabOrder, this);
  // The dialog's order is taken over on OK alone, so cancelling leaves the page's order as it was.
  if (dialog.DoModal() == IDOK) tabOrder = dialog.order;
}

BOOL CLevelOnePg::OnKillActive() {
  for (const SLevelOneSwitch& s : kLevelOneSwitches) {
    levelOne.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  // FALSE keeps the page in front. The switches above are already stored by then and are read
  // again on the next attempt.
  if (!TakeChoiceLists(*this, kLevelOneChoices, levelOne, kTextLevelOneCaption)) return FALSE;
  return CPropertyPage::OnKillActive();
}
