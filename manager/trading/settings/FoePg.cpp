/*
 * Shows the price ladder's defaults in a dialog and reads them back, driven by two tables that tie
 * control ids to the settings they edit. Load has to come before the dialog opens, since
 * OnInitDialog fills the lists and then shows what the record holds. The Defaults button rewrites
 * the record and shows it again, while edits in the controls reach the record when the page is
 * left. Leaving is refused while a checked list has no choice.
 */
#include "manager/trading/settings/FoePg.h"

#include "guilib/TextIds.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextLadderPageCaption = 4573;

struct SFoeSwitch {
  int id;
  bool FoeKeys::*member;
  bool byDefault;  // what the Defaults button sets
};
constexpr SFoeSwitch kFoeSwitches[] = {
    {CFoePg::kConfirm, &FoeKeys::DomeConfirm, false},
    {CFoePg::kCursorClick, &FoeKeys::CursorClick, true},
    {CFoePg::kDisplayOrders, &FoeKeys::DisplayOrders, false},
    {CFoePg::kMineCxl, &FoeKeys::MineCxl, true},
    {CFoePg::kPriceRecenter, &FoeKeys::PriceRecenter, true},
    {CFoePg::kRightClickCursor, &FoeKeys::RClickCursor, false},
};

// The chosen entry's position is the stored number, so the order of the texts is part of the
// settings' meaning: a stored 3 for kAfterAction shows text 4599, the fourth. Reordering the texts
// would change what saved settings mean.
struct SFoeChoice {
  int id;
  int FoeKeys::*member;
  int byDefault;
  std::initializer_list<UINT> texts;
  UINT refusal;  // when nothing is chosen; 0: the list is not checked
};
const SFoeChoice kFoeChoices[] = {
    {CFoePg::kLeftClick, &FoeKeys::LeftClick, 1, {5710, 5711, 5712}, 0},
    {CFoePg::kLastSize, &FoeKeys::LastSzDisplay, 1, {5713, 5714, 5715}, 0},
    {CFoePg::kAfterAction, &FoeKeys::AfterAction, 3, {4556, 7434, 4559, 4599}, 4567},
    {CFoePg::kAfterFocus, &FoeKeys::AfterFocus, 0, {4562, 4561}, 4568},
    {CFoePg::kPosChg, &FoeKeys::PosChg, 1, {7436, 4559}, 4569},
    {CFoePg::kSymAcctChg, &FoeKeys::SymAcctChg, 0, {4564, 4559}, 4570},
};
constexpr int kDefaultLadderQty = 10;

}  // namespace

IMPLEMENT_DYNAMIC(CFoePg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFoePg, CPropertyPage)
ON_BN_CLICKED(CFoePg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CFoePg::CFoePg(bool ladderDisplay) : CPropertyPage(ladderDisplay ? kTemplate : kPlainTemplate) {}

void CFoePg::Load(const FoeKeys& keys) {
  ladder = keys;
  m_openedQty = keys.DefQty;
}

CComboBox* CFoePg::List(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CFoePg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Both options are out of the trader's reach here; a visit keeps what they hold (only
  // Defaults sets them), so that choosing another click does not end cancelling by click.
  for (int id : {kMineCxl, kDisplayOrders}) {
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(FALSE);
  }
  for (const SFoeChoice& choice : kFoeChoices) {
    if (CComboBox* list = List(choice.id)) {
      list->ResetContent();
      for (UINT text : choice.texts) list->AddString(LoadResText(text));
    }
  }
  // The quantity box must be attached to its control before an entry can be added to it.
  m_qty.SubclassDlgItem(kDefQty, this);
  m_qty.AddString(LoadResText(kTextNoLadderQty));
  ShowValues();
  return TRUE;
}

void CFoePg::ShowValues() {
  for (const SFoeSwitch& s : kFoeSwitches) CheckDlgButton(s.id, ladder.*s.member ? 1 : 0);
  for (const SFoeChoice& choice : kFoeChoices) {
    if (CComboBox* list = List(choice.id)) list->SetCurSel(ladder.*choice.member);
  }
  CString qty;
  qty.Format("%d", ladder.DefQty);
  // A quantity of zero or less is shown as the no-quantity entry, while 12 is shown as "12".
  m_qty.SetWindowText(ladder.DefQty > 0 ? qty : LoadResText(kTextNoLadderQty));
}

void CFoePg::OnDefaults() {
  for (const SFoeSwitch& s : kFoeSwitches) ladder.*s.member = s.byDefault;
  for (const SFoeChoice& choice : kFoeChoices) ladder.*choice.member = choice.byDefault;
  ladder.DefQty = kDefaultLadderQty;
  ShowValues();
}

BOOL CFoePg::OnKillActive() {
  for (const SFoeSwitch& s : kFoeSwitches) {
    // If a control is not on the dialog, its setting keeps the value it was loaded with.
    if (GetDlgItem(s.id)) ladder.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  for (const SFoeChoice& choice : kFoeChoices) {
    if (const CComboBox* list = List(choice.id)) ladder.*choice.member = list->GetCurSel();
  }
  for (const SFoeChoice& choice : kFoeChoices) {
    // GetCurSel gives -1 when nothing is chosen; the loop above has stored that and this one
    // catches it. Lists with refusal 0 pass unchecked.
    if (choice.refusal == 0 || ladder.*choice.member >= 0) continue;
    WarnOnSettingsPage(*this, choice.refusal, kTextLadderPageCaption);
    if (CWnd* list = GetDlgItem(choice.id)) list->SetFocus();
    return FALSE;
  }
  CString qty;
  m_qty.GetWindowText(qty);
  qty.Trim();
  // The no-quantity entry, like any other text that is no number, stores 0.
  ladder.DefQty = OrvAtoi(qty.Str());
  return CPropertyPage::OnKillActive();
}
