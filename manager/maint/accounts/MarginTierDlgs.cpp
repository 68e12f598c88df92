/*
 * Two modal dialogs edit the margin tiers of an account: a setup dialog with a buy and a sell
 * list, and a smaller one for the fields of one tier. The setup dialog works on its own deep
 * copies and writes them back only on OK, so cancelling leaves the account's values alone. Adding
 * and editing pass an input struct through the small dialog, store it into a tier once accepted,
 * then sort the tiers and refill the list. Row numbers serve directly as vector indexes, so each
 * change to a vector must be followed by a refill.
 */
#include "manager/maint/accounts/MarginTierDlgs.h"

#include <algorithm>

#include "guilib/OrderEdits.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/services/CodeTexts.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTierInstrumentTexts[] = {3080, 3082};
// Order matters: the type is exchanged by list position, while the instrument is exchanged by its
// text.
constexpr UINT kTierTypeTexts[] = {7314, 7315};
constexpr UINT kTextNewTierCaption = 7303;
constexpr UINT kTextEditTierCaption = 7261;
constexpr UINT kTierHeaders[] = {4593, 7236, 7237};

void FillTierCombo(CWnd& dialog, int id, std::span<const UINT> texts) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (const UINT text : texts) combo->AddString(LoadResText(text));
}

}  // namespace

// --- One tier ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMarginTierDlg, CDialog)
ON_BN_CLICKED(CMarginTierDlg::kSecond, OnSecond)
END_MESSAGE_MAP()

CMarginTierDlg::CMarginTierDlg(AcctEdit::STierInput& input, bool isNew,
                               std::function<bool(char, double)> taken, CWnd* parent)
    : CDialog(kTemplate, parent), m_input(input), m_isNew(isNew), m_taken(std::move(taken)) {}

CMarginTierDlg::~CMarginTierDlg() = default;

BOOL CMarginTierDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_isNew ? kTextNewTierCaption : kTextEditTierCaption));
  FillTierCombo(*this, kInstrument, kTierInstrumentTexts);
  FillTierCombo(*this, kType1, kTierTypeTexts);
  FillTierCombo(*this, kType2, kTierTypeTexts);
  // The edits are wrapped before the UpdateData below because the exchange walks m_edits. One that
  // cannot be subclassed is left out, and its input value then stays as the caller set it.
  for (const auto& [id, decimals] : {std::pair{kFloor, 2}, {kValue1, 4}, {kValue2, 4}}) {
    auto edit = std::make_unique<CDoubleEdit>();
    if (!edit->SubclassDlgItem(static_cast<UINT>(id), this)) continue;
    edit->SetPrecision(decimals);
    m_edits.push_back(std::move(edit));
  }
  UpdateData(FALSE);
  // Must follow the exchange, since it reads the check box that the exchange has just set.
  OnSecond();
  return TRUE;
}

void CMarginTierDlg::DoDataExchange(CDataExchange* dx) {
  AcctEdit::STierInput& in = m_input;
  const bool save = dx->m_bSaveAndValidate != FALSE;
  if (save) {
    DDX_CBString(dx, kInstrument, in.instrument);
  } else if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kInstrument))) {
    // A text not in the list gives -1, which leaves the combo with no selection.
    combo->SetCurSel(combo->FindStringExact(-1, in.instrument));
  }
  for (const auto& edit : m_edits) {
    const int id = edit->GetDlgCtrlID();
    double& value = id == kFloor ? in.floor : id == kValue1 ? in.value1 : in.value2;
    if (save) {
      value = edit->GetValue();
    } else {
      edit->SetValue(value);
    }
  }
  DDX_CBIndex(dx, kType1, in.type1);
  DDX_CBIndex(dx, kType2, in.type2);
  // DDX_Check needs an int, so the bool goes through a local. When showing, the write back changes
  // nothing.
  int second = in.second ? 1 : 0;
  DDX_Check(dx, kSecond, second);
  in.second = second != 0;
}

// Only enables or disables the second value and type. Their contents are kept and still stored by
// the exchange while disabled.
void CMarginTierDlg::OnSecond() {
  const auto* box = static_cast<const CButton*>(GetDlgItem(kSecond));
  const BOOL on = box && box->GetCheck() == BST_CHECKED ? TRUE : FALSE;
  for (const int id : {kValue2, kType2}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  }
}

void CMarginTierDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The lookup applies only to a new tier; an edit is opened with an empty function, and calling
  // that would throw.
  const bool taken = m_isNew && m_taken &&
                     m_taken(CCodeTexts::InstrumentStringToCode(m_input.instrument), m_input.floor);
  // The exchange has already written to the caller's input, so a refused check leaves it changed.
  // Callers must therefore use it only after IDOK.
  const AcctEdit::SCheck check = AcctEdit::CheckTier(m_input, m_isNew, taken);
  if (check.Failed()) {
    WarnAndFocus(*this, check.text, check.caption, check.control);
    return;
  }
  EndDialog(IDOK);
}

// --- The editor -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMarginTierSetupDlg, CDialog)
ON_BN_CLICKED(CMarginTierSetupDlg::kAddBuy, OnAddBuy)
ON_BN_CLICKED(CMarginTierSetupDlg::kAddSell, OnAddSell)
ON_BN_CLICKED(CMarginTierSetupDlg::kEditBuy, OnEditBuy)
ON_BN_CLICKED(CMarginTierSetupDlg::kEditSell, OnEditSell)
ON_BN_CLICKED(CMarginTierSetupDlg::kDeleteBuy, OnDeleteBuy)
ON_BN_CLICKED(CMarginTierSetupDlg::kDeleteSell, OnDeleteSell)
ON_NOTIFY(NM_DBLCLK, CMarginTierSetupDlg::kBuyList, OnListDoubleClick)
ON_NOTIFY(NM_DBLCLK, CMarginTierSetupDlg::kSellList, OnListDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, CMarginTierSetupDlg::kBuyList, OnListKeyDown)
ON_NOTIFY(LVN_KEYDOWN, CMarginTierSetupDlg::kSellList, OnListKeyDown)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CMarginTierSetupDlg::CMarginTierSetupDlg(AcctEdit::SMarginValues& values, CWnd* parent)
    : CDialog(kTemplate, parent), m_values(values) {
  for (const auto& tier : values.buyTiers)
    m_buys.push_back(std::make_unique<CMarginTierItem>(*tier));
  for (const auto& tier : values.sellTiers)
    m_sells.push_back(std::make_unique<CMarginTierItem>(*tier));
}

CMarginTierSetupDlg::~CMarginTierSetupDlg() = default;

CListCtrl* CMarginTierSetupDlg::List(bool buys) const {
  return static_cast<CListCtrl*>(GetDlgItem(buys ? kBuyList : kSellList));
}

BOOL CMarginTierSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const bool buys : {true, false}) {
    CListCtrl* list = List(buys);
    if (!list) continue;
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list->GetClientRect(&client);
    // Room for a vertical scroll bar is set aside, so its appearance does not force a horizontal
    // one.
    const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int w = width / 6;
    const int r = width % 6;
    // The offsets cancel out and the remainder goes to the last column, so the widths add up to
    // the whole. For width 304, w is 50 and r is 4, giving 60, 98 and 146.
    const int widths[] = {w + 10, 2 * w - 2, 3 * w + r - 8};
    const int aligns[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_LEFT};
    for (int column = 0; column < 3; ++column) {
      list->InsertColumn(column, LoadResText(kTierHeaders[column]), aligns[column], widths[column]);
    }
    ShowTiers(buys);
  }
  return TRUE;
}

// Rebuilds all rows in vector order, which keeps row and index equal; the selection is lost.
void CMarginTierSetupDlg::ShowTiers(bool buys) {
  CListCtrl* list = List(buys);
  if (!list) return;
  list->DeleteAllItems();
  int item = 0;
  for (const auto& tier : TiersOf(buys)) {
    CString floor;
    floor.Format("%.2f", tier->FloorPrice);
    list->InsertItem(item, CCodeTexts::InstrumentCodeToString(tier->Instrument));
    list->SetItemText(item, 1, floor);
    list->SetItemText(item, 2, AcctEdit::TierRequirementText(*tier));
    ++item;
  }
}

// Gives -1 unless exactly one row is selected, so several selected rows count as none.
int CMarginTierSetupDlg::Selected(bool buys) const {
  const CListCtrl* list = List(buys);
  if (!list || list->GetSelectedCount() != 1) return -1;
  return list->GetNextItem(-1, LVNI_SELECTED);
}

void CMarginTierSetupDlg::AddTier(bool buys) {
  AcctEdit::STierInput input;
  Tiers& tiers = TiersOf(buys);
  CMarginTierDlg dialog(
      input, true,
      [&tiers](char instrument, double floor) {
        return AcctEdit::HasTier(tiers, instrument, floor);
      },
      this);
  if (dialog.DoModal() != IDOK) return;
  auto tier = std::make_unique<CMarginTierItem>();
  AcctEdit::StoreTier(input, buys ? 'B' : 'S', *tier);
  tiers.push_back(std::move(tier));
  AcctEdit::SortTiers(tiers);
  ShowTiers(buys);
}

void CMarginTierSetupDlg::EditTier(bool buys) {
  const int item = Selected(buys);
  Tiers& tiers = TiersOf(buys);
  if (item < 0 || item >= static_cast<int>(tiers.size())) return;
  // The reference is to the tier itself, not its slot, so sorting the pointers does not disturb
  // it. The dialog gets a separate input, and cancelling leaves the tier as it was.
  CMarginTierItem& tier = *tiers[static_cast<std::size_t>(item)];
  AcctEdit::STierInput input = AcctEdit::TierInputOf(tier);
  CMarginTierDlg dialog(input, false, nullptr, this);
  if (dialog.DoModal() != IDOK) return;
  AcctEdit::StoreTier(input, buys ? 'B' : 'S', tier);
  AcctEdit::SortTiers(tiers);
  ShowTiers(buys);
}

void CMarginTierSetupDlg::DeleteTier(bool buys) {
  const int item = Selected(buys);
  Tiers& tiers = TiersOf(buys);
  if (item < 0 || item >= static_cast<int>(tiers.size())) return;
  // Removing an entry keeps the rest in order, so no sort is needed.
  tiers.erase(tiers.begin() + item);
  ShowTiers(buys);
}

void CMarginTierSetupDlg::OnListDoubleClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  // Both lists share this handler, and the sender's id tells them apart. Without a single selected
  // row nothing opens.
  EditTier(nm->idFrom == kBuyList);
}

void CMarginTierSetupDlg::OnListKeyDown(NMHDR* nm, LRESULT* result) {
  *result = 0;
  const auto* key = reinterpret_cast<NMLVKEYDOWN*>(nm);
  if (key->wVKey == VK_DELETE) DeleteTier(nm->idFrom == kBuyList);
}

LRESULT CMarginTierSetupDlg::OnKickIdle(WPARAM, LPARAM) {
  for (const bool buys : {true, false}) {
    const BOOL one = Selected(buys) >= 0 ? TRUE : FALSE;
    for (const int id : {buys ? kEditBuy : kEditSell, buys ? kDeleteBuy : kDeleteSell}) {
      CWnd* button = GetDlgItem(id);
      // Enabling only on a change avoids needless repainting, as this runs at each idle.
      if (button && button->IsWindowEnabled() != one) button->EnableWindow(one);
    }
  }
  // Zero asks for no more idle calls until further messages arrive.
  return 0;
}

void CMarginTierSetupDlg::OnOK() {
  const auto copy = [](const Tiers& from, Tiers& to) {
    to.clear();
    // The vectors own their tiers, so each one is cloned rather than shared with the dialog's
    // copies.
    for (const auto& tier : from) to.push_back(std::make_unique<CMarginTierItem>(*tier));
  };
  copy(m_buys, m_values.buyTiers);
  copy(m_sells, m_values.sellTiers);
  CDialog::OnOK();
}
