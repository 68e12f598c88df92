/*
 * Moves the options order-entry settings between the `ooe` copy and the controls of a property
 * page, mostly through tables that pair a control id with a member of OoeKeys. OnInitDialog fills
 * the lists, shows the values and ends in EnableControls, which runs again after clicks and price
 * changes so that dependent controls follow. OnKillActive reads the controls back and can refuse
 * to let the page go. Routes and after-order actions are taken over as soon as their own dialogs
 * are confirmed.
 */
#include "manager/trading/settings/OptionsOePg.h"

#include <cstdlib>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/trading/settings/ChoiceLists.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextOoeCaption = 4607;
constexpr UINT kTextOoePositionQty = 8951;
constexpr UINT kTextOoeChooseSideColours = 4608;
// Covered and JoinTake are saved as the displayed text, not as an index, so a change to these
// strings leaves a stored value unmatched and its list without a selection.
constexpr UINT kOoeCoveredTexts[] = {4604, 4603};
constexpr UINT kOoeJoinTakeTexts[] = {6295, 4606};
// The position in this list plus one is the stored ButtonHilite, 1 to 3, so reordering the ids
// changes what saved settings mean.
constexpr UINT kOoeSideColourTexts[] = {7437, 2681, 3487};
constexpr UINT kOoeRouteTypeTexts[] = {4571, 4572};
// The route type whose routes the trader sets.
constexpr int kOoeCustomRouteType = 1;

const SChoiceList<OoeKeys> kOoeChoices[] = {
    {COoeMiscDlg::kClearAction, &OoeKeys::ClearAction, 1, {8950, 4599}, 4565},
    {COoeMiscDlg::kAfterAction, &OoeKeys::AfterAction, 2, {8950, 4558, 4559, 4599}, 8515},
    {COoeMiscDlg::kAfterFocus, &OoeKeys::AfterFocus, 0, {4600, 4561}, 4568},
    {COoeMiscDlg::kPosChg, &OoeKeys::PosChg, 1, {7438, 4559}, 8516},
    {COoeMiscDlg::kSymAcctChg, &OoeKeys::SymAcctChg, 0, {4564, 4559}, 8517},
};

struct SOoeSwitch {
  int id;
  bool OoeKeys::*member;
};
constexpr SOoeSwitch kOoeSwitches[] = {
    {COptionsOePg::kClickUseDest, &OoeKeys::ClickUseDest},
    {COptionsOePg::kClickUsePrice, &OoeKeys::ClickUsePrice},
    {COptionsOePg::kClickUseQty, &OoeKeys::ClickUseQty},
    {COptionsOePg::kClickUseQtyClicked, &OoeKeys::ClickUseQtyClicked},
    {1947, &OoeKeys::SortAlphabetical},
    {COptionsOePg::kIncludeOrders, &OoeKeys::IncludeOrders},
    {COptionsOePg::kHiliteOrders, &OoeKeys::HiliteOrders},
    {COptionsOePg::kHiliteBorder, &OoeKeys::HiliteBorder},
    {2183, &OoeKeys::ExchCode},
    {1027, &OoeKeys::SellOnLeft},
    {2189, &OoeKeys::ExchView},
    {COptionsOePg::kOpenTas, &OoeKeys::OpenTas},
    {COptionsOePg::kAutoLink, &OoeKeys::AutoLink},
    {2182, &OoeKeys::PrefillOpenClose},
    {2274, &OoeKeys::ShowZeroBid},
    {2275, &OoeKeys::ShowZeroAsk},
};

struct SOoeColour {
  int id;
  COLORREF OoeKeys::*member;
  COLORREF byDefault;
};
// Row i belongs to m_colours[i], and the loops run to the size of that array, so the table needs a
// row for each of its elements.
constexpr SOoeColour kOoeColours[] = {
    {COptionsOePg::kOrderBack, &OoeKeys::OrderBack, RGB(0, 128, 0)},
    {COptionsOePg::kOrderText, &OoeKeys::OrderText, RGB(255, 255, 255)},
    {COptionsOePg::kBorderColour, &OoeKeys::HiliteBorderClr, RGB(0, 0, 255)},
};

// Ties one price box to its stop list and to the three members its value is split into: the price
// choice, the offset and the stop's list index. The refusal is the warning for an empty box.
struct SOoePriceRow {
  int field;
  int placeholder;
  int stopList;
  CString OoeKeys::*choice;
  double OoeKeys::*offset;
  int OoeKeys::*stop;
  UINT refusal;
};
const SOoePriceRow kOoePriceRows[] = {
    {COptionsOePg::kBuyPrice, 1356, COptionsOePg::kBuyStop, &OoeKeys::BuyPrice, &OoeKeys::BuyInc,
     &OoeKeys::BuyStp, kTextNoBuyPrice},
    {COptionsOePg::kSellPrice, 1357, COptionsOePg::kSellStop, &OoeKeys::SellPrice,
     &OoeKeys::SellInc, &OoeKeys::SellStp, kTextNoSellPrice},
};

void EnableOoeControl(CWnd& page, int id, bool on) {
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

IMPLEMENT_DYNAMIC(COptionsOePg, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsOePg, CPropertyPage)
ON_BN_CLICKED(COptionsOePg::kClickUseDest, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kClickUseQty, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kIncludeOrders, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kHiliteOrders, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kHiliteBorder, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kPriceDef, OnSwitch)
ON_CBN_SELCHANGE(COptionsOePg::kRouteType, OnSwitch)
ON_CBN_SELCHANGE(COptionsOePg::kBuyPrice, OnSwitch)
ON_CBN_SELCHANGE(COptionsOePg::kSellPrice, OnSwitch)
ON_EN_CHANGE(COptionsOePg::kBuyPrice, OnSwitch)
ON_EN_CHANGE(COptionsOePg::kSellPrice, OnSwitch)
ON_BN_CLICKED(COptionsOePg::kOpenTas, OnOpenTas)
ON_BN_CLICKED(COptionsOePg::kRoutes, OnRoutes)
ON_BN_CLICKED(COptionsOePg::kAfterOrder, OnAfterOrder)
END_MESSAGE_MAP()

COptionsOePg::COptionsOePg(bool stopLess, bool syntheticStops, bool restricted)
    : CPropertyPage(kTemplate),
      m_stopLess(stopLess),
      m_syntheticStops(syntheticStops),
      m_restricted(restricted) {}

CString COptionsOePg::PositionQtyText() { return LoadResText(kTextOoePositionQty); }

CComboBox* COptionsOePg::List(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL COptionsOePg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_qty.SubclassDlgItem(kDefQty, this);
  m_qty.AddString(PositionQtyText());
  CString qty;
  qty.Format("%d", ooe.DefQty);
  m_qty.SetWindowText(ooe.UsePosAsDefQty ? PositionQtyText() : qty);
  // Old entries are cleared first, and the order of the texts fixes the indexes that ButtonHilite
  // and RouteType are stored by.
  const auto fill = [this](int id, auto& texts) {
    if (CComboBox* list = List(id)) {
      list->ResetContent();
      for (UINT text : texts) list->AddString(LoadResText(text));
    }
  };
  fill(kCovered, kOoeCoveredTexts);
  fill(kJoinTake, kOoeJoinTakeTexts);
  fill(kButtonHilite, kOoeSideColourTexts);
  fill(kRouteType, kOoeRouteTypeTexts);
  // A stored text that is not in the list gives -1, which selects nothing; OnKillActive then keeps
  // the stored text.
  if (CComboBox* list = List(kCovered)) list->SetCurSel(list->FindStringExact(-1, ooe.Covered));
  if (CComboBox* list = List(kJoinTake)) list->SetCurSel(list->FindStringExact(-1, ooe.JoinTake));
  // Stored values start at 1: a 2 selects index 1, while a 0 gives -1 and the trader must choose
  // before leaving the page.
  if (CComboBox* list = List(kButtonHilite)) list->SetCurSel(ooe.ButtonHilite - 1);
  if (CComboBox* list = List(kRouteType)) list->SetCurSel(ooe.RouteType);
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    const SOoeColour& c = kOoeColours[i];
    m_colours[i].SubclassDlgItem(c.id, this);
    m_colours[i].SetColor(ooe.*c.member);
    m_colours[i].SetDefaultColor(c.byDefault);
    m_colours[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    const SOoePriceRow& row = kOoePriceRows[i];
    if (CComboBox* stops = List(row.stopList)) {
      stops->ResetContent();
      // The blank entry takes index 0, meaning no stop; with both variants offered the plain stop
      // is 1 and the synthetic one 2.
      stops->AddString("");
      if (!m_stopLess) stops->AddString(LoadResText(kTextStop));
      if (m_syntheticStops) stops->AddString(LoadResText(kTextSyntheticStop));
      stops->SetCurSel(ooe.*row.stop);
    }
    CPriceSpinCombo& box = m_prices[i];
    box.CreateInPlaceOf(this, static_cast<UINT>(row.placeholder), static_cast<UINT>(row.field));
    box.GetCombo().Fill(false, true);
    box.GetCombo().SetWindowText(PriceAndIncToStr(ooe.*row.choice, ooe.*row.offset));
  }
  // A restricted station shows no orders of the trader's own.
  if (m_restricted) ooe.IncludeOrders = ooe.HiliteOrders = false;
  // Ticks are set after the restricted reset, so both order boxes show empty; as they are then
  // disabled, OnKillActive reads them back as false.
  for (const SOoeSwitch& s : kOoeSwitches) CheckDlgButton(s.id, ooe.*s.member ? 1 : 0);
  CheckDlgButton(kPriceDef, ooe.PriceDef ? 1 : 0);
  EnableControls();
  return TRUE;
}

// Yields an empty string for an unknown field or a box not yet created, which OnKillActive treats
// as a missing price.
CString COptionsOePg::PriceText(int field) {
  CString text;
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    if (kOoePriceRows[i].field == field && m_prices[i].GetSafeHwnd()) {
      m_prices[i].GetCombo().GetWindowText(text);
    }
  }
  return text.Trim();
}

// Works from the current state of the page alone, so it can run after any change. Disabling a box
// leaves its tick in place: OnKillActive still saves HiliteOrders as ticked when IncludeOrders has
// been switched off.
void COptionsOePg::EnableControls() {
  const auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  EnableOoeControl(*this, kIncludeOrders, !m_restricted);
  EnableOoeControl(*this, kHiliteOrders, checked(kIncludeOrders));
  for (int id : {kOrderBack, kOrderText}) {
    EnableOoeControl(*this, id, checked(kIncludeOrders) && checked(kHiliteOrders));
  }
  EnableOoeControl(*this, kBorderColour, checked(kHiliteBorder));
  EnableOoeControl(*this, kRouteType, checked(kClickUseDest));
  const CComboBox* types = List(kRouteType);
  EnableOoeControl(*this, kRoutes,
                   checked(kClickUseDest) && types && types->GetCurSel() == kOoeCustomRouteType);
  EnableOoeControl(*this, kClickUseQtyClicked, checked(kClickUseQty));
  EnableOoeControl(*this, kAutoLink, checked(kOpenTas));
  const bool priced = checked(kPriceDef);
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    CPriceSpinCombo& box = m_prices[i];
    if (!box.GetSafeHwnd()) continue;
    box.GetCombo().EnableWindow(priced ? TRUE : FALSE);
    box.GetSpin().EnableWindow(priced ? TRUE : FALSE);
    // Only a price relative to the market can be a stop.
    const bool relative = PriceText(kOoePriceRows[i].field).Find('(') >= 0;
    // An absolute price such as 12.50 has no bracket, so its stop is deselected as well as
    // disabled and is saved as 0.
    if (CComboBox* stops = List(kOoePriceRows[i].stopList)) {
      stops->EnableWindow(priced && relative ? TRUE : FALSE);
      if (!relative) stops->SetCurSel(-1);
    }
  }
}

void COptionsOePg::OnSwitch() { EnableControls(); }

void COptionsOePg::OnOpenTas() {
  // A click on kOpenTas sets kAutoLink to match, and kAutoLink can then be unticked alone. A
  // stored difference between the two survives loading, as this runs on clicks only.
  CheckDlgButton(kAutoLink, IsDlgButtonChecked(kOpenTas) == BST_CHECKED ? 1 : 0);
  EnableControls();
}

void COptionsOePg::OnRoutes() {
  CCustomRoutingDlg dialog(offeredDests, routes, this);
  if (dialog.DoModal() == IDOK) routes = dialog.routes;
}

void COptionsOePg::OnAfterOrder() {
  COoeMiscDlg dialog(ooe, this);
  if (dialog.DoModal() != IDOK) return;
  for (const auto& choice : kOoeChoices) ooe.*choice.member = dialog.ooe.*choice.member;
}

// Focus moves after the warning closes, and the false result becomes OnKillActive's answer, which
// keeps the page active in the sheet.
bool COptionsOePg::Refuse(UINT text, int focus) {
  WarnOnSettingsPage(*this, text, kTextOoeCaption);
  if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
  return false;
}

// Values go straight into ooe as they are read, so a refusal can come after some are stored; the
// page then stays open and the next attempt reads them again. The switches come first because the
// route type and price checks depend on ClickUseDest and PriceDef.
BOOL COptionsOePg::OnKillActive() {
  for (const SOoeSwitch& s : kOoeSwitches) ooe.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  ooe.PriceDef = IsDlgButtonChecked(kPriceDef) == BST_CHECKED ? 1 : 0;
  CString qty;
  m_qty.GetWindowText(qty);
  qty.Trim();
  ooe.UsePosAsDefQty = qty == PositionQtyText();
  // DefQty keeps its old number while the position's size is chosen. strtol takes the leading
  // digits, so "250 x" gives 250 and text without a number gives 0.
  if (!ooe.UsePosAsDefQty) ooe.DefQty = static_cast<int>(std::strtol(qty.GetString(), nullptr, 10));
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    ooe.*kOoeColours[i].member = m_colours[i].GetColor();
  }
  if (const CComboBox* list = List(kCovered)) {
    if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), ooe.Covered);
  }
  if (const CComboBox* list = List(kJoinTake)) {
    if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), ooe.JoinTake);
  }
  const int hilite = List(kButtonHilite) ? List(kButtonHilite)->GetCurSel() : -1;
  if (hilite < 0) return Refuse(kTextOoeChooseSideColours, kButtonHilite);
  ooe.ButtonHilite = hilite + 1;
  const int routeType = List(kRouteType) ? List(kRouteType)->GetCurSel() : -1;
  // A missing route type is refused only while clicks take the destination; otherwise the stored
  // type is kept.
  if (ooe.ClickUseDest && routeType < 0) return Refuse(kTextChooseRouteType, kRouteType);
  if (routeType >= 0) ooe.RouteType = routeType;
  // Without default prices the stored ones stay as they are.
  if (!ooe.PriceDef) return CPropertyPage::OnKillActive();
  for (const SOoePriceRow& row : kOoePriceRows) {
    const CString text = PriceText(row.field);
    if (text.IsEmpty()) return Refuse(row.refusal, row.field);
    ParsePriceStr(text, ooe.*row.choice, ooe.*row.offset);
    const CComboBox* stops = List(row.stopList);
    // No selection (-1) and the blank entry (0) are both stored as 0.
    ooe.*row.stop = stops && stops->GetCurSel() > 0 ? stops->GetCurSel() : 0;
  }
  return CPropertyPage::OnKillActive();
}

BOOL COoeMiscDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillChoiceLists(*this, kOoeChoices);
  ShowChoiceLists(*this, kOoeChoices, ooe);
  return TRUE;
}

// The dialog closes only when TakeChoiceLists returns true; otherwise it stays open for another
// choice.
void COoeMiscDlg::OnOK() {
  if (TakeChoiceLists(*this, kOoeChoices, ooe, kTextOoeCaption)) CDialog::OnOK();
}
