/*
 * Edits the confirmation and warning settings on one page, driven by tables of switches, amounts
 * and units. Each row ties a control id to a key name and a member of the settings copy, and a
 * further table lists which controls a switch enables. ShowValues writes the copy to the controls
 * and then calls EnableGroups; OnKillActive reads the controls back. TakeInto copies just the
 * members in the tables, and Keys gives their names.
 */
#include "manager/trading/settings/MessagesPage.h"

#include <clocale>

#include "guilib/OrderEdits.h"
#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

struct SSwitch {
  int id;
  const char* key;
  bool MiscKeys::*member;
  // Used by the Defaults button alone; amounts and units have no such column because they all
  // reset to 0.
  bool byDefault;  // what the Defaults button sets
};
constexpr SSwitch kSwitches[] = {
    {1600, "OrderConfirm", &MiscKeys::OrderConfirm, false},
    {1601, "CxlConfirm", &MiscKeys::CxlConfirm, false},
    {1602, "StatusConfirm", &MiscKeys::StatusConfirm, false},
    {1470, "CxlBox", &MiscKeys::CxlBox, true},
    {1591, "OpenSellsBox", &MiscKeys::OpenSellsBox, false},
    {1304, "MultiCxlConfirm", &MiscKeys::MultiCxlConfirm, true},
    {1303, "MultiCoverConfirm", &MiscKeys::MultiCoverConfirm, true},
    {1947, "TradeMaintCfrm", &MiscKeys::TradeMaintCfrm, true},
    {2165, "HkRepeatBox", &MiscKeys::HkRepeatBox, true},
    {1606, "PriceWarnConfirm", &MiscKeys::PriceWarnConfirm, true},
    {1492, "LastPriceConfirm", &MiscKeys::LastPriceConfirm, false},
    {1307, "PriceWarnConfirmOpt", &MiscKeys::PriceWarnConfirmOpt, true},
    {1021, "PriceWarnSpread", &MiscKeys::PriceWarnSpread, false},
    {1493, "LastPriceConfirmOpt", &MiscKeys::LastPriceConfirmOpt, false},
    {2167, "EnableMultOverCfrm", &MiscKeys::EnableMultOverCfrm, false},
    {2166, "EnableDeltaOverCfrm", &MiscKeys::EnableDeltaOverCfrm, false},
};

struct SAmount {
  int id;
  const char* key;
  double MiscKeys::*member;
  bool stepped;  // the distances have no step
};
// Row i belongs to m_amounts[i]; the loops run over that array and index this table, so both need
// the same order and length.
constexpr SAmount kAmounts[8] = {
    {1423, "BelowBid", &MiscKeys::BelowBid, false},
    {1424, "AboveAsk", &MiscKeys::AboveAsk, false},
    {1432, "AwayFromLast", &MiscKeys::AwayFromLast, false},
    {1425, "BelowBidOpt", &MiscKeys::BelowBidOpt, false},
    {1426, "AboveAskOpt", &MiscKeys::AboveAskOpt, false},
    {1435, "AwayFromLastOpt", &MiscKeys::AwayFromLastOpt, false},
    {2268, "MultOverCfrm", &MiscKeys::MultOverCfrm, true},
    {2269, "DeltaOverCfrm", &MiscKeys::DeltaOverCfrm, true},
};

struct SUnit {
  int id;
  const char* key;
  // Holds the list position: 0 is the currency sign and 1 is the percent entry, in the order
  // OnInitDialog adds them.
  int MiscKeys::*member;
};
constexpr SUnit kUnits[] = {
    {1262, "BidUnit", &MiscKeys::BidUnit},       {1263, "AskUnit", &MiscKeys::AskUnit},
    {1264, "LastUnit", &MiscKeys::LastUnit},     {1265, "BidUnitOpt", &MiscKeys::BidUnitOpt},
    {1266, "AskUnitOpt", &MiscKeys::AskUnitOpt}, {1267, "LastUnitOpt", &MiscKeys::LastUnitOpt},
};

// Each switch and the controls it enables.
struct SGroup {
  int switchId;
  std::vector<int> controls;
};
// Each switch here also needs its own line in the message map, or a click would not update its
// controls. 1021 is itself a switch, but is enabled only while 1307 is ticked.
const SGroup kGroups[] = {
    {1606, {1423, 1424, 1262, 1263}},
    {1492, {1432, 1264}},
    {1307, {1425, 1426, 1265, 1266, 1021}},
    {1493, {1435, 1267}},
    {2167, {2268}},
    {2166, {2269}},
};

// The user's currency sign: the first place of every unit list.
CString CurrencySign() {
  const std::lconv* conv = std::localeconv();
  // The text behind localeconv can change with a later locale call, so it is copied at once. The
  // plain "C" locale has an empty sign, which gives "$".
  const CString sign = conv && conv->currency_symbol ? CString(conv->currency_symbol) : CString();
  return sign.IsEmpty() ? CString("$") : sign.LeftWhole(4);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMessagesPage, CPropertyPage)
ON_BN_CLICKED(CMessagesPage::kDefaults, OnDefaults)
ON_BN_CLICKED(1606, OnSwitch)
ON_BN_CLICKED(1492, OnSwitch)
ON_BN_CLICKED(1307, OnSwitch)
ON_BN_CLICKED(1493, OnSwitch)
ON_BN_CLICKED(2167, OnSwitch)
ON_BN_CLICKED(2166, OnSwitch)
END_MESSAGE_MAP()

const std::vector<const char*>& CMessagesPage::Keys() {
  // Built once, on the first call, with switches first, then amounts, then units. The pointers
  // refer to string literals and so stay valid for the whole run.
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> all;
    for (const SSwitch& s : kSwitches) all.push_back(s.key);
    for (const SAmount& a : kAmounts) all.push_back(a.key);
    for (const SUnit& u : kUnits) all.push_back(u.key);
    return all;
  }();
  return keys;
}

void CMessagesPage::TakeInto(MiscKeys& target) const {
  // Members of the target that stand in none of the three tables are left alone.
  for (const SSwitch& s : kSwitches) target.*s.member = misc.*s.member;
  for (const SAmount& a : kAmounts) target.*a.member = misc.*a.member;
  for (const SUnit& u : kUnits) target.*u.member = misc.*u.member;
}

BOOL CMessagesPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (std::size_t i = 0; i < m_amounts.size(); ++i) {
    m_amounts[i].SubclassDlgItem(kAmounts[i].id, this);
    m_amounts[i].SetPrecision(6);
    // Distances such as BelowBid get an increment of 0; MultOverCfrm and DeltaOverCfrm keep the
    // control's own.
    if (!kAmounts[i].stepped) m_amounts[i].SetIncAmt(0);
  }
  const CString sign = CurrencySign();
  for (const SUnit& unit : kUnits) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(unit.id))) {
      list->ResetContent();
      // The order is part of the stored format, since the index is what is saved: the sign must
      // stay first and the percent entry second.
      list->AddString(sign);
      list->AddString(LoadResText(kTextClosePercent));
    }
  }
  ShowValues();
  return TRUE;
}

void CMessagesPage::ShowValues() {
  for (const SSwitch& s : kSwitches) CheckDlgButton(s.id, misc.*s.member ? 1 : 0);
  for (std::size_t i = 0; i < m_amounts.size(); ++i) {
    // An amount whose control was not attached has no window and is skipped.
    if (m_amounts[i].GetSafeHwnd()) m_amounts[i].SetValue(misc.*kAmounts[i].member);
  }
  for (const SUnit& u : kUnits) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(u.id))) list->SetCurSel(misc.*u.member);
  }
  // Ticks set from code send no click, so the groups have to be updated here.
  EnableGroups();
}

void CMessagesPage::EnableGroups() {
  for (const SGroup& group : kGroups) {
    // With 1307 clear, its two amounts, two units and the box 1021 are disabled. Their contents
    // stay and are still read by OnKillActive.
    const BOOL on = IsDlgButtonChecked(group.switchId) == BST_CHECKED ? TRUE : FALSE;
    for (int id : group.controls) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    }
  }
}

void CMessagesPage::OnSwitch() { EnableGroups(); }

void CMessagesPage::OnDefaults() {
  for (const SSwitch& s : kSwitches) misc.*s.member = s.byDefault;
  for (const SAmount& a : kAmounts) misc.*a.member = 0;
  // 0 selects the currency sign, so the reset distances count in currency and not in percent.
  for (const SUnit& u : kUnits) misc.*u.member = 0;
  ShowValues();
}

BOOL CMessagesPage::OnKillActive() {
  for (const SSwitch& s : kSwitches) misc.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  for (std::size_t i = 0; i < m_amounts.size(); ++i) {
    // Without a window the copy keeps its former amount.
    if (m_amounts[i].GetSafeHwnd()) misc.*kAmounts[i].member = m_amounts[i].GetValue();
  }
  for (const SUnit& u : kUnits) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(u.id))) misc.*u.member = list->GetCurSel();
  }
  // No value is refused here; whether the page may be left is up to the base class.
  return CPropertyPage::OnKillActive();
}
