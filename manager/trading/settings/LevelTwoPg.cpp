/*
 * Edits the level 2 window's settings on a page and in a smaller dialog for the after-order
 * actions. Tables tie check boxes, colours and choice lists to members of the settings copy, while
 * the route type, the double click and the book texts are handled one by one. OnInitDialog shows
 * the copy, EnableControls keeps dependent controls in step with the boxes, and OnKillActive reads
 * the controls back and checks the two lists. Routes and tab order are separate copies, changed
 * through their own dialogs. TakeInto then hands over the settings copy's members, but not those
 * two.
 */
#include "manager/trading/settings/LevelTwoPg.h"

#include "guilib/TextIds.h"
#include "manager/trading/settings/ChoiceLists.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/settings/TabOrderDlg.h"
#include "platform/ui/core/MessageMap.h"

namespace {

constexpr UINT kTextLevelTwoCaption = 8518;
// The stored route type is the index into this array, so reordering the texts would change what
// saved settings mean. The same holds for the double click texts below.
constexpr UINT kRouteTypeTexts[] = {4571, 4572};
constexpr UINT kDoubleClickTexts[] = {2681, 6490};
// The route type whose routes the trader sets.
constexpr int kCustomRouteType = 1;

// The ids belong to CLevelTwoMiscDlg, which fills, shows and reads these lists. The page itself
// uses the rows just to copy the members, in TakeInto and OnAfterOrder.
const SChoiceList<LevelTwoKeys> kLevelTwoChoices[] = {
    {CLevelTwoMiscDlg::kClearAction, &LevelTwoKeys::ClearAction, 1, {8512, 4564}, 4565},
    {CLevelTwoMiscDlg::kAfterAction, &LevelTwoKeys::AfterAction, 3, {8512, 4558, 4559, 4564}, 8515},
    {CLevelTwoMiscDlg::kAfterFocus, &LevelTwoKeys::AfterFocus, 0, {8514, 8513}, 4568},
    {CLevelTwoMiscDlg::kPosChg, &LevelTwoKeys::PosChg, 0, {7435, 4559}, 8516},
    {CLevelTwoMiscDlg::kSymAcctChg, &LevelTwoKeys::SymAcctChg, 0, {4564, 4559}, 8517},
};

struct SLevelTwoSwitch {
  int id;
  bool LevelTwoKeys::*member;
};
// A row added here is shown, read back and copied out by loops; only a box that governs other
// controls needs a handler and a line in EnableControls as well.
constexpr SLevelTwoSwitch kLevelTwoSwitches[] = {
    {1486, &LevelTwoKeys::DisableButtons},
    {CLevelTwoPg::kDisablePrices, &LevelTwoKeys::DisablePrices},
    {CLevelTwoPg::kDisableSides, &LevelTwoKeys::DisableSides},
    {CLevelTwoPg::kDisableQty, &LevelTwoKeys::DisableQty},
    {CLevelTwoPg::kLevelOneClick, &LevelTwoKeys::L1Click},
    {1583, &LevelTwoKeys::LeftAlignVol},
    {2151, &LevelTwoKeys::PctChange},
    {CLevelTwoPg::kBestPrices, &LevelTwoKeys::LevelTwoBBO},
    {CLevelTwoPg::kBboWithBooks, &LevelTwoKeys::BboWithBooks},
    {CLevelTwoPg::kPriceByDest, &LevelTwoKeys::PriceByDest},
    {1589, &LevelTwoKeys::RoundBidAskPrice},
    {CLevelTwoPg::kOpenBidAsk, &LevelTwoKeys::DisplayOpenBidAsk},
    {CLevelTwoPg::kRemoveWhenOpen, &LevelTwoKeys::RmvWhenOpen},
    {1594, &LevelTwoKeys::RoundMixedLots},
    {2149, &LevelTwoKeys::ExemptBtn},
    {1094, &LevelTwoKeys::SizeHundreds},
    {2165, &LevelTwoKeys::TraderOrders},
    {CLevelTwoPg::kOpenChart, &LevelTwoKeys::OpenTasChart},
    {CLevelTwoPg::kAutoLink, &LevelTwoKeys::AutoLink},
};

struct SLevelTwoColour {
  int id;
  COLORREF LevelTwoKeys::*member;
  COLORREF byDefault;  // the colour a key left out of the layout reads as
};
// Row i belongs to m_colours[i], so the rows must match that array's four buttons in number and
// order.
constexpr SLevelTwoColour kLevelTwoColours[] = {
    {CLevelTwoPg::kMdxBack, &LevelTwoKeys::MdxBack, RGB(0, 0, 0)},
    {CLevelTwoPg::kMdxText, &LevelTwoKeys::MdxText, RGB(255, 255, 0)},
    {CLevelTwoPg::kBestBack, &LevelTwoKeys::BestBack, RGB(0, 64, 128)},
    {CLevelTwoPg::kBestText, &LevelTwoKeys::BestText, RGB(255, 255, 255)},
};

void EnableLevelTwoControl(CWnd& page, int id, bool on) {
  // An id without a control on the page is passed over.
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

IMPLEMENT_DYNAMIC(CLevelTwoPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CLevelTwoPg, CPropertyPage)
ON_BN_CLICKED(CLevelTwoPg::kUseRouteType, OnSwitch)
ON_BN_CLICKED(CLevelTwoPg::kLevelOneClick, OnSwitch)
ON_BN_CLICKED(CLevelTwoPg::kBestPrices, OnSwitch)
ON_BN_CLICKED(CLevelTwoPg::kOpenBidAsk, OnSwitch)
ON_CBN_SELCHANGE(CLevelTwoPg::kRouteType, OnSwitch)
ON_BN_CLICKED(CLevelTwoPg::kOpenChart, OnOpenChart)
ON_BN_CLICKED(CLevelTwoPg::kRoutes, OnRoutes)
ON_BN_CLICKED(CLevelTwoPg::kAfterOrder, OnAfterOrder)
ON_BN_CLICKED(CLevelTwoPg::kTabOrder, OnTabOrder)
END_MESSAGE_MAP()

void CLevelTwoPg::TakeInto(LevelTwoKeys& target) const {
  for (const auto& choice : kLevelTwoChoices) target.*choice.member = levelTwo.*choice.member;
  for (const SLevelTwoSwitch& s : kLevelTwoSwitches) target.*s.member = levelTwo.*s.member;
  for (const SLevelTwoColour& c : kLevelTwoColours) target.*c.member = levelTwo.*c.member;
  // These four members stand in no table, so each has to be named here, in OnInitDialog and in
  // OnKillActive.
  target.DoubleClickAct = levelTwo.DoubleClickAct;
  target.RouteType = levelTwo.RouteType;
  target.BookPrefix = levelTwo.BookPrefix;
  target.BookSuffix = levelTwo.BookSuffix;
}

BOOL CLevelTwoPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  auto* routeType = static_cast<CComboBox*>(GetDlgItem(kRouteType));
  routeType->ResetContent();
  // Added in array order, so that the list index equals the stored type.
  for (UINT text : kRouteTypeTexts) routeType->AddString(LoadResText(text));
  auto* doubleClick = static_cast<CComboBox*>(GetDlgItem(kDoubleClick));
  doubleClick->ResetContent();
  for (UINT text : kDoubleClickTexts) doubleClick->AddString(LoadResText(text));
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    const SLevelTwoColour& c = kLevelTwoColours[i];
    m_colours[i].SubclassDlgItem(c.id, this);
    m_colours[i].SetColor(levelTwo.*c.member);
    // The button gets its default next to the current colour, so the two stay distinct: MdxText
    // may be any stored colour while its default remains yellow.
    m_colours[i].SetDefaultColor(c.byDefault);
    m_colours[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // A stored type of -1 means no route type: the box is clear and the list without a choice.
  CheckDlgButton(kUseRouteType, levelTwo.RouteType >= 0 ? 1 : 0);
  routeType->SetCurSel(levelTwo.RouteType);
  // A stored value below 0 leaves the list without a choice, and OnKillActive then insists on one.
  doubleClick->SetCurSel(levelTwo.DoubleClickAct);
  for (const SLevelTwoSwitch& s : kLevelTwoSwitches)
    CheckDlgButton(s.id, levelTwo.*s.member ? 1 : 0);
  SetDlgItemText(kBookPrefix, levelTwo.BookPrefix);
  SetDlgItemText(kBookSuffix, levelTwo.BookSuffix);
  LinkBoxFollowsChart(*this, kOpenChart, kAutoLink, false);
  // Has to run last, since it reads the boxes and the route list's selection set above, and
  // setting them from code sends no click.
  EnableControls();
  return TRUE;
}

void CLevelTwoPg::EnableControls() {
  const auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  // Clicks that act on the level 1 line leave the order entry's own choices out of play.
  const bool orderEntry = !checked(kLevelOneClick);
  // With kLevelOneClick ticked this is false even if the route type box is ticked, so the route
  // list and the routes button are both disabled.
  const bool routeType = checked(kUseRouteType) && orderEntry;
  const auto* types = static_cast<CComboBox*>(GetDlgItem(kRouteType));
  for (int id : {kUseRouteType, kDisablePrices, kDisableSides, kDisableQty}) {
    EnableLevelTwoControl(*this, id, orderEntry);
  }
  EnableLevelTwoControl(*this, kRouteType, routeType);
  // The routes button needs three things: level 1 clicks off, the route type box ticked, and the
  // second entry, index 1, chosen in the list.
  EnableLevelTwoControl(*this, kRoutes, routeType && types->GetCurSel() == kCustomRouteType);
  for (int id : {kBboWithBooks, kPriceByDest}) {
    // Both boxes depend on the best prices being shown; their ticks stay when they are disabled.
    EnableLevelTwoControl(*this, id, checked(kBestPrices));
  }
  for (int id : {kRemoveWhenOpen, kMdxBack, kMdxText}) {
    EnableLevelTwoControl(*this, id, checked(kOpenBidAsk));
  }
}

// Also handles a new choice in the route list, because the routes button depends on the selected
// entry.
void CLevelTwoPg::OnSwitch() { EnableControls(); }

void CLevelTwoPg::OnOpenChart() { LinkBoxFollowsChart(*this, kOpenChart, kAutoLink, true); }

void CLevelTwoPg::OnRoutes() {
  CCustomRoutingDlg dialog(offeredDests, routes, this);
  // Cancelling drops the dialog's routes and leaves the page's map untouched.
  if (dialog.DoModal() == IDOK) routes = dialog.routes;
}

void CLevelTwoPg::OnAfterOrder() {
  // The dialog works on its own copy of the settings, so leaving it without OK changes nothing
  // here.
  CLevelTwoMiscDlg dialog(levelTwo, this);
  if (dialog.DoModal() != IDOK) return;
  for (const auto& choice : kLevelTwoChoices) {
    // Only the five after-order members return; the rest of the dialog's copy is just what it was
    // given.
    levelTwo.*choice.member = dialog.levelTwo.*choice.member;
  }
}

void CLevelTwoPg::OnTabOrder() {
  CTabOrderDlg dialog(CTabOrderDlg::kLevelTwoWindow, tabOrder, this);
  if (dialog.DoModal() == IDOK) tabOrder = dialog.order;
}

// Stores the controls first and checks afterwards. FALSE keeps the page in front, and the next
// attempt reads everything again.
BOOL CLevelTwoPg::OnKillActive() {
  for (const SLevelTwoSwitch& s : kLevelTwoSwitches) {
    levelTwo.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    levelTwo.*kLevelTwoColours[i].member = m_colours[i].GetColor();
  }
  GetDlgItemText(kBookPrefix, levelTwo.BookPrefix);
  GetDlgItemText(kBookSuffix, levelTwo.BookSuffix);
  const auto* doubleClick = static_cast<CComboBox*>(GetDlgItem(kDoubleClick));
  const auto* routeType = static_cast<CComboBox*>(GetDlgItem(kRouteType));
  levelTwo.DoubleClickAct = doubleClick->GetCurSel();
  const bool useRouteType = IsDlgButtonChecked(kUseRouteType) == BST_CHECKED;
  // With the box clear the list's selection is dropped and -1 is stored, which OnInitDialog shows
  // as a clear box.
  levelTwo.RouteType = useRouteType ? routeType->GetCurSel() : -1;
  // GetCurSel gives -1 when nothing is chosen. The double click has no "none" value, so a choice
  // is required.
  if (levelTwo.DoubleClickAct < 0) {
    WarnOnSettingsPage(*this, kTextChooseDoubleClick, kTextLevelTwoCaption);
    GetDlgItem(kDoubleClick)->SetFocus();
    return FALSE;
  }
  // -1 alone is ambiguous: it is valid with the box clear and a missing choice with the box
  // ticked, so the box has to be tested too.
  if (useRouteType && levelTwo.RouteType < 0) {
    WarnOnSettingsPage(*this, kTextChooseRouteType, kTextLevelTwoCaption);
    GetDlgItem(kRouteType)->SetFocus();
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}

BOOL CLevelTwoMiscDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The lists need their entries before a stored value can be shown in them.
  FillChoiceLists(*this, kLevelTwoChoices);
  ShowChoiceLists(*this, kLevelTwoChoices, levelTwo);
  return TRUE;
}

void CLevelTwoMiscDlg::OnOK() {
  // CDialog::OnOK closes the dialog with IDOK, so skipping it after a refused list keeps the
  // dialog open for another try.
  if (TakeChoiceLists(*this, kLevelTwoChoices, levelTwo, kTextLevelTwoCaption)) CDialog::OnOK();
}
