/*
 * Converts the stored order defaults into the forms a settings page shows, lets the trader edit
 * them, and converts them back. Load fills the page's fields and takes a snapshot of them;
 * OnInitDialog builds the controls and ShowValues copies the fields into them. Edits stay in the
 * controls until the page is left, when ReadValues checks them and only then replaces the fields.
 * Take packs the fields into the stored keys, and ChangedDefaults compares them with the snapshot
 * so that DescribeChanges can word the differences. Several fields hold resource texts as their
 * values, so loading, reading and storing must use the same text ids.
 */
#include "manager/trading/settings/GenVurPage.h"

#include <cmath>
#include <utility>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/SettingsGroups.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextFlatSecond = 2822;
constexpr UINT kTextNetPosition = 4530;
constexpr UINT kTextOpeningPosition = 4531;
constexpr UINT kTextJoins = 6295;
constexpr UINT kTextTakes = 4606;
constexpr UINT kTextAsk = 2704;
constexpr UINT kTextBid = 2703;
// This is the id of a control, not of a text like its neighbours; OnInitDialog sets the label's
// words.
constexpr int kLocateLabel = 1687;
constexpr UINT kTextNoOpenQty = 2825;
constexpr UINT kTextNoCloseUnit = 7864;
constexpr UINT kTextBadPercent = 2827;
constexpr UINT kTextBadCloseQty = 2828;
constexpr UINT kTextBadStep = 2829;
constexpr UINT kTextNoDefaultQty = 2830;
constexpr UINT kTextNoFlatPrice = 2831;
constexpr UINT kTextNoAcctChoice = 7865;
constexpr UINT kTextBadTrailAmount = 3517;
constexpr UINT kTextBadTrailStep = 7866;
// The lines of the question whether changed defaults go to the open order windows.
constexpr UINT kTextQtyToOpenLine = 3411;
constexpr UINT kTextFlatPriceLine = 3412;
constexpr UINT kTextQtyStepLine = 3413;
constexpr UINT kTextQtyToCloseLine = 5703;
constexpr UINT kTextDefaultQtyLine = 3415;
constexpr UINT kTextPriceDefLine = 3416;
constexpr UINT kTextBuyPriceLine = 3419;
constexpr UINT kTextSellPriceLine = 3420;
constexpr UINT kTextBuyPricePreLine = 3421;
constexpr UINT kTextSellPricePreLine = 3422;
constexpr UINT kTextPriceAsNumLine = 3423;
// A price line names its stop variant by the stop list's words.
constexpr std::pair<int, UINT> kStopSuffixes[] = {
    {1, 3417}, {2, 3418}, {3, 2712}, {4, 2713}, {5, 2714}};
// The pre-market fields offer the reference prices that exist before the open.
constexpr UINT kPreMarketChoices[] = {2703, 2704, 2705, 2706, 2707};

// Ties one default price to its field, the placeholder control that field replaces, and the list
// of its stop variants.
struct SGenVurPriceRow {
  int field;
  int placeholder;
  int stopList;
};
// The rows must stay in the order of PriceRow, because one index serves this table, Prices and
// m_priceBoxes alike: index 2 is the pre-market buy price in all three.
constexpr SGenVurPriceRow kGenVurPriceRows[] = {
    {CGenVurPage::kBuyPrice, 1356, CGenVurPage::kBuyStop},
    {CGenVurPage::kSellPrice, 1357, CGenVurPage::kSellStop},
    {CGenVurPage::kBuyPricePre, 1267, CGenVurPage::kBuyStopPre},
    {CGenVurPage::kSellPricePre, 1270, CGenVurPage::kSellStopPre},
};

// A check box, the page field it edits and the value the Defaults button gives it. ShowValues,
// ReadValues and OnDefaults all walk this table, so a new row is shown, read and reset without
// further code, but Load and Take still need their own lines for it.
struct SGenVurSwitch {
  int id;
  bool CGenVurPage::*member;
  bool byDefault;
};
constexpr SGenVurSwitch kGenVurSwitches[] = {
    {CGenVurPage::kPropagate, &CGenVurPage::Propagate, true},
    {CGenVurPage::kQtyPerSym, &CGenVurPage::QtyPerSym, false},
    {CGenVurPage::kPriceDef, &CGenVurPage::PriceDef, true},
    {CGenVurPage::kPriceAsNum, &CGenVurPage::PriceAsNum, true},
    {CGenVurPage::kAcctByPos, &CGenVurPage::AcctFollowsPos, false},
    {CGenVurPage::kAutoTrail, &CGenVurPage::AutoTrail, false},
};

// An offset smaller than 1e-10 either way is shown as exactly zero, so a rounding remainder such
// as 3e-17 does not turn up in the price text.
CString PriceWithOffset(const CGenVurPage::SPrice& price) {
  return PriceAndIncToStr(price.choice, std::abs(price.offset) < 1e-10 ? 0.0 : price.offset);
}

}  // namespace

IMPLEMENT_DYNAMIC(CGenVurPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CGenVurPage, CPropertyPage)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CGenVurPage::kDefaults, OnDefaults)
ON_BN_CLICKED(CGenVurPage::kPriceDef, OnPriceGroup)
ON_BN_CLICKED(CGenVurPage::kAcctByPos, OnAcctByPos)
ON_CBN_SELCHANGE(CGenVurPage::kDefaultQty, OnDefaultQty)
ON_CBN_SELCHANGE(CGenVurPage::kBuyPrice, OnPriceGroup)
ON_CBN_SELCHANGE(CGenVurPage::kSellPrice, OnPriceGroup)
ON_CBN_SELCHANGE(CGenVurPage::kBuyPricePre, OnPriceGroup)
ON_CBN_SELCHANGE(CGenVurPage::kSellPricePre, OnPriceGroup)
ON_EN_CHANGE(CGenVurPage::kBuyPrice, OnPriceGroup)
ON_EN_CHANGE(CGenVurPage::kSellPrice, OnPriceGroup)
ON_EN_CHANGE(CGenVurPage::kBuyPricePre, OnPriceGroup)
ON_EN_CHANGE(CGenVurPage::kSellPricePre, OnPriceGroup)
END_MESSAGE_MAP()

CGenVurPage::CGenVurPage(bool stopLess, bool syntheticStops, bool trailing)
    : CPropertyPage(kTemplate),
      m_stopLess(stopLess),
      m_syntheticStops(syntheticStops),
      m_trailing(trailing) {}

// Unpacks the signs of the stored numbers. A close quantity of 50 becomes 50 percent, -200 becomes
// 200 shares, and 0 becomes 0 shares. A negative step becomes the next-multiple text, and a
// negative account choice means that the account does not follow the position.
void CGenVurPage::Load(const VurGeneralKeys& general, const MiscKeys& misc) {
  QtyToOpen = general.QtyToOpen < 0 ? 1000 : general.QtyToOpen;
  CloseUnit = general.QtyToClose > 0 ? kPercent : kShares;
  QtyToClose = general.QtyToClose > 0 ? general.QtyToClose : -general.QtyToClose;
  if (general.QtyToInc < 0) {
    QtyStep = LoadResText(kTextNextMultiple);
  } else {
    QtyStep.Format("%d", general.QtyToInc);
  }
  DefaultQty = LoadResText(general.QtyIsClose ? kTextClosesPosition : kTextAdd);
  Propagate = general.Propagate;
  QtyPerSym = general.QtyPerSym;
  PriceDef = general.PriceDef;
  PriceAsNum = general.PriceAsNum;
  Prices[kBuy] = {general.BuyPrice, general.BuyInc, general.BuyStp};
  Prices[kSell] = {general.SellPrice, general.SellInc, general.SellStp};
  Prices[kBuyPre] = {general.BuyPricePre, general.BuyIncPre, general.BuyStpPre};
  Prices[kSellPre] = {general.SellPricePre, general.SellIncPre, general.SellStpPre};
  FlatPrice = general.FlatPrice;
  AcctFollowsPos = general.AcctByPos >= 0;
  WhichAcct = general.AcctByPos;
  TakeJoin = general.TakeJoin ? 1 : 0;
  LocateBroker = misc.DefLocateBroker;
  AutoTrail = misc.AutoTstp;
  TrailAmount = misc.TrailAmt;
  TrailStep = misc.TrailInc;
  // The snapshot is taken after the conversions, so a replaced value is no change: a stored open
  // quantity of -5 loads as 1000 and is compared as 1000. The values must follow the member order
  // of SOpened. The trailing-stop, locate and account fields are not part of it.
  m_opened = {QtyToOpen, QtyToClose, CloseUnit, QtyStep,   DefaultQty,
              FlatPrice, Prices,     PriceDef,  PriceAsNum};
}

// Compares the fields, not the controls, so edits count once the page has been left successfully
// or Defaults was pressed.
COrderDefaults CGenVurPage::ChangedDefaults() const {
  const auto priceChanged = [](const SPrice& a, const SPrice& b) {
    return a.choice != b.choice || !(a.offset == b.offset) || a.stop != b.stop;
  };
  COrderDefaults changed;
  const auto note = [&changed](bool differs, OrderDefault d) {
    if (differs) changed = changed.With(d);
  };
  const SOpened& o = m_opened;
  note(QtyToOpen != o.qtyToOpen, OrderDefault::QtyToOpen);
  note(FlatPrice != o.flatPrice, OrderDefault::FlatPrice);
  note(QtyStep != o.qtyStep, OrderDefault::QtyToInc);
  // The unit is compared as well as the number, because going from 100 percent to 100 shares
  // leaves the number the same.
  note(QtyToClose != o.qtyToClose || CloseUnit != o.closeUnit, OrderDefault::QtyToClose);
  note(DefaultQty != o.defaultQty, OrderDefault::QtyIsClose);
  note(priceChanged(Prices[kBuy], o.prices[kBuy]), OrderDefault::BuyPrice);
  note(priceChanged(Prices[kSell], o.prices[kSell]), OrderDefault::SellPrice);
  note(PriceAsNum != o.priceAsNum, OrderDefault::PriceAsNum);
  note(PriceDef != o.priceDef, OrderDefault::PriceDef);
  note(priceChanged(Prices[kBuyPre], o.prices[kBuyPre]), OrderDefault::BuyPricePre);
  note(priceChanged(Prices[kSellPre], o.prices[kSellPre]), OrderDefault::SellPricePre);
  return changed;
}

// Reads the new values from the fields and the selection from `changed`. Every line ends with a
// line break, and an empty set gives an empty string.
CString CGenVurPage::DescribeChanges(COrderDefaults changed) const {
  CString lines;
  const auto line = [&](OrderDefault d, const CString& text) {
    if (changed.Has(d)) lines += text + "\n";
  };
  const auto yesNo = [](bool on) { return LoadResText(on ? kTextYesMark : kTextNo); };
  const auto price = [this](PriceRow row) {
    const SPrice& p = Prices[static_cast<std::size_t>(row)];
    CString text = PriceWithOffset(p);
    // Stop number 0 has no entry in the table, so a price without a stop variant gets no suffix.
    for (const auto& [stop, suffix] : kStopSuffixes) {
      if (p.stop == stop) text += " " + LoadResText(suffix);
    }
    return text;
  };
  line(OrderDefault::QtyToOpen, FormatResText(kTextQtyToOpenLine, QtyToOpen));
  line(OrderDefault::FlatPrice, FormatResText(kTextFlatPriceLine, FlatPrice.GetString()));
  line(OrderDefault::QtyToInc, FormatResText(kTextQtyStepLine, QtyStep.GetString()));
  const UINT unit = CloseUnit == kShares ? kTextFixed : kTextClosePercent;
  line(OrderDefault::QtyToClose,
       FormatResText(kTextQtyToCloseLine, QtyToClose, LoadResText(unit).GetString()));
  line(OrderDefault::QtyIsClose, FormatResText(kTextDefaultQtyLine, DefaultQty.GetString()));
  line(OrderDefault::PriceDef, FormatResText(kTextPriceDefLine, yesNo(PriceDef).GetString()));
  line(OrderDefault::BuyPrice, FormatResText(kTextBuyPriceLine, price(kBuy).GetString()));
  line(OrderDefault::SellPrice, FormatResText(kTextSellPriceLine, price(kSell).GetString()));
  line(OrderDefault::BuyPricePre, FormatResText(kTextBuyPricePreLine, price(kBuyPre).GetString()));
  line(OrderDefault::SellPricePre,
       FormatResText(kTextSellPricePreLine, price(kSellPre).GetString()));
  line(OrderDefault::PriceAsNum, FormatResText(kTextPriceAsNumLine, yesNo(PriceAsNum).GetString()));
  return lines;
}

// The reverse of Load, with the same signs: 200 shares go back as -200 and 50 percent as 50. It
// reads the fields as they stand and checks nothing; ReadValues has done that for values that came
// from the controls.
void CGenVurPage::Take(VurGeneralKeys& general, MiscKeys& misc) const {
  general.QtyToOpen = QtyToOpen;
  general.QtyToClose = CloseUnit == kShares ? -QtyToClose : QtyToClose;
  // The next-multiple text goes back as -1; any other step is stored as its number.
  general.QtyToInc = QtyStep == LoadResText(kTextNextMultiple) ? -1 : OrvAtoi(QtyStep.Str());
  general.QtyIsClose = DefaultQty == LoadResText(kTextClosesPosition);
  general.Propagate = Propagate;
  general.QtyPerSym = QtyPerSym;
  general.PriceDef = PriceDef;
  general.PriceAsNum = PriceAsNum;
  general.BuyPrice = Prices[kBuy].choice;
  general.BuyInc = Prices[kBuy].offset;
  general.BuyStp = Prices[kBuy].stop;
  general.SellPrice = Prices[kSell].choice;
  general.SellInc = Prices[kSell].offset;
  general.SellStp = Prices[kSell].stop;
  general.BuyPricePre = Prices[kBuyPre].choice;
  general.BuyIncPre = Prices[kBuyPre].offset;
  general.BuyStpPre = Prices[kBuyPre].stop;
  general.SellPricePre = Prices[kSellPre].choice;
  general.SellIncPre = Prices[kSellPre].offset;
  general.SellStpPre = Prices[kSellPre].stop;
  general.FlatPrice = FlatPrice;
  // With the option off, -1 is stored whatever the account list held, which is how Load recognises
  // that it is off.
  general.AcctByPos = AcctFollowsPos ? WhichAcct : -1;
  // Nothing chosen (-1) is stored as false, the same as the first entry, joins.
  general.TakeJoin = TakeJoin == 1;
  misc.DefLocateBroker = LocateBroker;
  misc.AutoTstp = AutoTrail;
  misc.TrailAmt = TrailAmount;
  misc.TrailInc = TrailStep;
}

CComboBox* CGenVurPage::List(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

// Builds the controls before any value is shown, since ShowValues looks up entries in the lists
// and writes to the price boxes created here.
BOOL CGenVurPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const auto fill = [this](int id, std::initializer_list<UINT> texts) {
    if (CComboBox* list = List(id)) {
      for (UINT text : texts) list->AddString(LoadResText(text));
    }
  };
  m_step.SubclassDlgItem(kQtyStep, this);
  m_step.AddString(LoadResText(kTextNextMultiple));
  // ShowValues and ReadValues use the entry's position as the value, so the order must match
  // kPercent (0) and kShares (1). The account and take-or-join lists below depend on their order
  // in the same way.
  fill(kCloseUnit, {kTextClosePercent, kTextFixed});
  fill(kDefaultQty, {kTextAdd, kTextClosesPosition});
  if (CComboBox* list = List(kDefaultQty)) {
    // Makes the dropped list a fifth wider, for example 120 pixels instead of 100.
    list->SetDroppedWidth(static_cast<UINT>(list->GetDroppedWidth() * 6 / 5));
  }
  fill(kFlatPrice, {kTextFlatPrice, kTextFlatSecond});
  fill(kWhichAcct, {kTextNetPosition, kTextOpeningPosition});
  fill(kTakeJoin, {kTextJoins, kTextTakes});
  SetDlgItemText(kLocateLabel, LoadResText(kTextLocateLabel));
  // Each stop entry carries the number a window reads as its text.
  for (const SGenVurPriceRow& row : kGenVurPriceRows) {
    CComboBox* list = List(row.stopList);
    if (!list) continue;
    // The position cannot serve as the stop number because entries may be left out: without the
    // plain stop, the synthetic stop sits at position 1 but still carries 2.
    list->SetItemData(list->AddString(""), 0);
    if (!m_stopLess) list->SetItemData(list->AddString(LoadResText(kTextStop)), 1);
    if (m_syntheticStops) list->SetItemData(list->AddString(LoadResText(kTextSyntheticStop)), 2);
  }
  for (int i = 0; i < 4; ++i) {
    const SGenVurPriceRow& row = kGenVurPriceRows[i];
    CPriceSpinCombo& box = m_priceBoxes[static_cast<std::size_t>(i)];
    // The spin box takes the place of a placeholder control and gets the field's id, which is the
    // id the message map listens to.
    box.CreateInPlaceOf(this, static_cast<UINT>(row.placeholder), static_cast<UINT>(row.field));
    CPriceCombo& combo = box.GetCombo();
    if (i < kBuyPre) {
      combo.Fill(false, true);
    } else {
      combo.ResetContent();
      // The blank entry lets the trader give no pre-market price; ReadValues then takes the
      // regular session's.
      combo.AddString("");
      for (UINT text : kPreMarketChoices) combo.AddString(LoadResText(text));
    }
  }
  ShowValues();
  return TRUE;
}

// Copies the fields into the controls and then sets which of them are enabled. It overwrites
// unsaved edits, so it is called when the dialog opens and after Defaults has replaced the fields.
void CGenVurPage::ShowValues() {
  for (const SGenVurSwitch& s : kGenVurSwitches) CheckDlgButton(s.id, this->*s.member ? 1 : 0);
  SetDlgItemInt(kQtyToOpen, static_cast<UINT>(QtyToOpen), TRUE);
  SetDlgItemInt(kQtyToClose, static_cast<UINT>(QtyToClose), TRUE);
  if (CComboBox* list = List(kCloseUnit)) list->SetCurSel(CloseUnit);
  m_step.SetWindowText(QtyStep);
  // A text that is not in the list is not found, and the resulting -1 leaves the list without a
  // choice; ReadValues refuses an empty default quantity or flatten price.
  if (CComboBox* list = List(kDefaultQty)) list->SetCurSel(list->FindStringExact(-1, DefaultQty));
  if (CComboBox* list = List(kFlatPrice)) list->SetCurSel(list->FindStringExact(-1, FlatPrice));
  if (CComboBox* list = List(kWhichAcct)) list->SetCurSel(WhichAcct);
  if (CComboBox* list = List(kTakeJoin)) list->SetCurSel(TakeJoin);
  SetDlgItemText(kLocateBroker, LocateBroker);
  SetDlgItemText(kTrailAmount, DoubleToString(TrailAmount, false));
  SetDlgItemText(kTrailStep, DoubleToString(TrailStep, false));
  for (int i = 0; i < 4; ++i) {
    const SPrice& price = Prices[static_cast<std::size_t>(i)];
    CPriceCombo& combo = m_priceBoxes[static_cast<std::size_t>(i)].GetCombo();
    // A pre-market price that is none of its choices shows empty: the regular one stands in.
    const bool shown = i < kBuyPre || combo.FindStringExact(-1, price.choice) >= 0;
    combo.SetWindowText(shown ? PriceWithOffset(price) : CString());
    if (CComboBox* list = List(kGenVurPriceRows[i].stopList)) {
      // The list is cleared first, so a stop number without an entry, such as 4, or 1 when the
      // plain stop is left out, shows no choice instead of a stale one.
      list->SetCurSel(-1);
      for (int item = 0; item < list->GetCount(); ++item) {
        if (static_cast<int>(list->GetItemData(item)) == price.stop) list->SetCurSel(item);
      }
    }
  }
  const BOOL trailing = m_trailing ? TRUE : FALSE;
  for (int id : {kTrailAmount, kTrailStep, kAutoTrail}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(trailing);
  }
  // Setting a check box from code sends no click message, so the handlers' work has to be done
  // here. It comes last because both calls read the values just shown.
  OnAcctByPos();
  EnablePriceGroup();
}

// Gives an empty text while the box has no window yet, so callers need no check of their own.
CString CGenVurPage::PriceText(PriceRow row) {
  CString text;
  CPriceSpinCombo& box = m_priceBoxes[static_cast<std::size_t>(row)];
  if (box.GetSafeHwnd()) box.GetCombo().GetWindowText(text);
  return text.Trim();
}

// Sets the price controls from the state of kPriceDef and the texts in the fields. It runs after
// each click, selection or keystroke in the group, so the stop lists follow the text as it is
// typed.
void CGenVurPage::EnablePriceGroup() {
  const bool priced = IsDlgButtonChecked(kPriceDef) == BST_CHECKED;
  if (CWnd* box = GetDlgItem(kPriceAsNum)) box->EnableWindow(priced ? TRUE : FALSE);
  for (int i = 0; i < 4; ++i) {
    CPriceSpinCombo& box = m_priceBoxes[static_cast<std::size_t>(i)];
    if (!box.GetSafeHwnd()) continue;
    box.GetCombo().EnableWindow(priced ? TRUE : FALSE);
    box.GetSpin().EnableWindow(priced ? TRUE : FALSE);
    // Only a price relative to the market can be a stop.
    const bool relative = PriceText(static_cast<PriceRow>(i)).Find('(') >= 0;
    if (CComboBox* list = List(kGenVurPriceRows[i].stopList)) {
      list->EnableWindow(relative && priced ? TRUE : FALSE);
      // A price that cannot be a stop loses its variant, which ReadValues then reads as 0. Turning
      // the price defaults off merely disables the list, so a relative price has its variant again
      // when they are turned back on.
      if (!relative) list->SetCurSel(-1);
    }
  }
}

void CGenVurPage::OnPriceGroup() { EnablePriceGroup(); }

// Turning the option on with nothing chosen picks the first entry, the net position, so the trader
// is not left with a state that ReadValues refuses. Turning it off disables the list but keeps its
// choice.
void CGenVurPage::OnAcctByPos() {
  const bool on = IsDlgButtonChecked(kAcctByPos) == BST_CHECKED;
  CComboBox* list = List(kWhichAcct);
  if (!list) return;
  list->EnableWindow(on ? TRUE : FALSE);
  if (on && list->GetCurSel() < 0) list->SetCurSel(0);
}

// Repainting makes the labels ask for their colour again, and OnCtlColor then sees the new choice.
void CGenVurPage::OnDefaultQty() {
  for (int id : {kOpenLabel, kCloseLabel}) {
    if (CWnd* label = GetDlgItem(id)) label->Invalidate();
  }
}

HBRUSH CGenVurPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base class goes first, so the text colour set below is the one that stays; its brush is
  // returned unchanged.
  HBRUSH brush = CPropertyPage::OnCtlColor(dc, wnd, kind);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  if (id != kOpenLabel && id != kCloseLabel) return brush;
  // The label of the quantity the windows default to stands out in blue.
  CString chosen;
  GetDlgItemText(kDefaultQty, chosen);
  const UINT highlighted = id == kCloseLabel ? kTextClosesPosition : kTextAdd;
  dc->SetTextColor(chosen == LoadResText(highlighted) ? RGB(0, 0, 255)
                                                      : GetSysColor(COLOR_WINDOWTEXT));
  return brush;
}

// Replaces the fields and shows them without touching the snapshot, so whatever differs from the
// loaded values counts as changed.
void CGenVurPage::OnDefaults() {
  for (const SGenVurSwitch& s : kGenVurSwitches) this->*s.member = s.byDefault;
  QtyToOpen = 1000;
  QtyToClose = 1000;
  CloseUnit = kShares;
  QtyStep = "1000";
  DefaultQty = LoadResText(kTextAdd);
  // Both sessions start from the same price without offset or stop: the ask for buying and the bid
  // for selling.
  Prices[kBuy] = Prices[kBuyPre] = {LoadResText(kTextAsk), 0, 0};
  Prices[kSell] = Prices[kSellPre] = {LoadResText(kTextBid), 0, 0};
  FlatPrice = LoadResText(kTextFlatPrice);
  WhichAcct = -1;
  TakeJoin = 1;
  LocateBroker.Empty();
  TrailAmount = 1.0;
  TrailStep = 0.0;
  ShowValues();
  // ShowValues has selected the blank entry for stop number 0; this leaves the lists with no
  // choice at all. ReadValues gets 0 either way.
  for (const SGenVurPriceRow& row : kGenVurPriceRows) {
    if (CComboBox* list = List(row.stopList)) list->SetCurSel(-1);
  }
}

// Shows the warning and moves to the control that needs correcting. It returns false so that a
// check can refuse and leave ReadValues in one statement.
bool CGenVurPage::Refuse(UINT text, int focus) {
  WarnOnSettingsPage(*this, text);
  if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
  return false;
}

// Reads and checks everything into local values first and assigns the fields only after the last
// check, so a refusal leaves the fields as they were. The first failing check decides which
// warning the trader sees.
bool CGenVurPage::ReadValues() {
  BOOL openOk = FALSE;
  BOOL closeOk = FALSE;
  const int open = static_cast<int>(GetDlgItemInt(kQtyToOpen, &openOk, TRUE));
  const int close = static_cast<int>(GetDlgItemInt(kQtyToClose, &closeOk, TRUE));
  if (!openOk || open <= 0) return Refuse(kTextNoOpenQty, kQtyToOpen);
  const int unit = List(kCloseUnit) ? List(kCloseUnit)->GetCurSel() : -1;
  if (unit < 0) return Refuse(kTextNoCloseUnit, kCloseUnit);
  // The limits depend on the unit: 150 is refused as a percent but accepted as a number of shares.
  if (unit == kPercent && (!closeOk || close < 1 || close > 100)) {
    return Refuse(kTextBadPercent, kQtyToClose);
  }
  if (unit == kShares && (!closeOk || close < 1)) return Refuse(kTextBadCloseQty, kQtyToClose);
  CString step;
  m_step.GetWindowText(step);
  step.Trim();
  // The step is either the next-multiple text or a number of at least 1; "0" is refused.
  if (step != LoadResText(kTextNextMultiple) && OrvAtoi(step.Str()) < 1) {
    return Refuse(kTextBadStep, kQtyStep);
  }
  CString defaultQty;
  CString flatPrice;
  GetDlgItemText(kDefaultQty, defaultQty);
  GetDlgItemText(kFlatPrice, flatPrice);
  if (defaultQty.IsEmpty()) return Refuse(kTextNoDefaultQty, kDefaultQty);
  if (flatPrice.IsEmpty()) return Refuse(kTextNoFlatPrice, kFlatPrice);
  std::array<SPrice, 4> prices;
  for (int i = 0; i < 4; ++i) {
    SPrice& price = prices[static_cast<std::size_t>(i)];
    const CString text = PriceText(static_cast<PriceRow>(i));
    // Only the two regular prices are required; an empty pre-market field is filled in below.
    if (text.IsEmpty() && i < kBuyPre) {
      return Refuse(i == kBuy ? kTextNoBuyPrice : kTextNoSellPrice, kGenVurPriceRows[i].field);
    }
    const CComboBox* stops = List(kGenVurPriceRows[i].stopList);
    const int chosen = stops ? stops->GetCurSel() : -1;
    price.stop = chosen >= 0 ? static_cast<int>(stops->GetItemData(chosen)) : 0;
    if (text.IsEmpty()) {
      // No pre-market price of its own: the regular session's, stop variant included.
      price = prices[static_cast<std::size_t>(i - kBuyPre)];
    } else {
      ParsePriceStr(text, price.choice, price.offset);
    }
  }
  const bool acctByPos = IsDlgButtonChecked(kAcctByPos) == BST_CHECKED;
  const int whichAcct = List(kWhichAcct) ? List(kWhichAcct)->GetCurSel() : -1;
  if (acctByPos && whichAcct < 0) return Refuse(kTextNoAcctChoice, kWhichAcct);
  CString amount;
  CString trailStep;
  GetDlgItemText(kTrailAmount, amount);
  GetDlgItemText(kTrailStep, trailStep);
  const double trailAmount = StringToDouble(amount);
  const double trailInc = StringToDouble(trailStep);
  // The limits hold only where trailing stops are offered; otherwise the fields are disabled and
  // the trader could not correct a refused value. An amount must be above zero, while a step of
  // zero is allowed.
  if (m_trailing && trailAmount <= 0) return Refuse(kTextBadTrailAmount, kTrailAmount);
  if (m_trailing && trailInc < 0) return Refuse(kTextBadTrailStep, kTrailStep);

  // From here on nothing can be refused, so the fields change together.
  for (const SGenVurSwitch& s : kGenVurSwitches) {
    this->*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  QtyToOpen = open;
  QtyToClose = close;
  CloseUnit = unit;
  QtyStep = step;
  DefaultQty = defaultQty;
  FlatPrice = flatPrice;
  Prices = prices;
  // The choice is kept even when the account does not follow the position; Take stores -1 in that
  // case.
  WhichAcct = whichAcct;
  TakeJoin = List(kTakeJoin) ? List(kTakeJoin)->GetCurSel() : -1;
  GetDlgItemText(kLocateBroker, LocateBroker);
  TrailAmount = trailAmount;
  TrailStep = trailInc;
  return true;
}

// Returning FALSE keeps the trader on this page, so neither another page nor OK gets past values
// that were refused.
BOOL CGenVurPage::OnKillActive() {
  if (!ReadValues()) return FALSE;
  return CPropertyPage::OnKillActive();
}
