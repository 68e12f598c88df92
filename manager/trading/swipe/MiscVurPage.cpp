/*
 * Shows and edits copies of order-entry settings, so that nothing reaches CAppSettings until the
 * copies are handed back. Load fills the members, OnInitDialog and ShowValues put them into the
 * controls, OnKillActive reads the controls back and checks them, and Take writes the members to
 * the settings. The destination lists have no controls here: CSwipeListDlg edits them and writes
 * straight into the page's maps on its OK. SaveLists stores what the settings hold, so it has to
 * run after Take.
 */
#include "manager/trading/swipe/MiscVurPage.h"

#include "manager/admin/AppSettings.h"
#include "manager/trading/settings/PageWarning.h"
#include "manager/trading/swipe/SwipeListDlg.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextMiscPageCaption = 4535;
constexpr UINT kTextSoftLimitTooLow = 4581;
constexpr UINT kTextDeltaTolTooLow = 4582;
constexpr UINT kTextChooseOcoPartFill = 4583;
constexpr UINT kOcoPartFillTexts[] = {8521, 4580};
constexpr int kDefaultSoftLimit = 10000;
constexpr int kDefaultDeltaTol = 100;
constexpr int kMiscTextTips = 1947;

// Ties a checkbox to its key. Take, ShowValues, OnDefaults and OnKillActive all loop over the
// table of these rows, so a switch added there is shown, read, reset and handed back without
// further code.
struct SMiscSwitch {
  int id;
  bool MiscKeys::*member;
  bool byDefault;  // what the Defaults button sets
};
constexpr SMiscSwitch kMiscSwitches[] = {
    {1485, &MiscKeys::RoundUp, false},           {1523, &MiscKeys::DisableSimLinking, false},
    {2098, &MiscKeys::TasLinkOptionsSym, false}, {1662, &MiscKeys::SwipeBox, false},
    {1667, &MiscKeys::AcctInTitle, false},       {1621, &MiscKeys::SwipeSuppress, true},
    {1672, &MiscKeys::DayToExt, false},          {1613, &MiscKeys::AhRoundLots, true},
    {2166, &MiscKeys::SubPennyAdjust, false},    {2247, &MiscKeys::CxlAllByTrader, false},
};

// A number as typed; anything that is not a whole number reads as 0, which the page refuses.
int TypedWholeNumber(const CWnd& page, int id) {
  // One leading minus is let through, so "-5" gives -5, while "12a", "+5", "-" and an empty field
  // give 0. OnKillActive refuses all of these, as it wants more than 0.
  CString text;
  page.GetDlgItemText(id, text);
  text.Trim();
  const char* start = text.GetString();
  const char* digits = *start == '-' ? start + 1 : start;
  if (*digits == '\0') return 0;
  for (const char* c = digits; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
  }
  return OrvAtoi(text.Str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CMiscVurPage, CPropertyPage)
ON_BN_CLICKED(CMiscVurPage::kSwipeLists, OnSwipeLists)
ON_BN_CLICKED(CMiscVurPage::kMultiLists, OnMultiLists)
ON_BN_CLICKED(CMiscVurPage::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CMiscVurPage::CMiscVurPage() : CPropertyPage(kTemplate) {}

void CMiscVurPage::Load(const CAppSettings& settings) {
  misc = settings.Misc;
  SoftLmt = settings.VurGeneral.SoftLmt;
  TextTips = settings.LevelTwo.TextTips;
  SwipeLists = settings.SwipeLists;
  MultiLists = settings.MultiLists;
  OptMultiLists = settings.OptMultiLists;
  DefSwipe = settings.Misc.DefSwipe;
  DefSwipeOpt = settings.Misc.DefSwipeOpt;
}

// Copies key by key instead of assigning the whole Misc group, because Load took the group as it
// was then and assigning it would undo changes other pages made to their keys.
void CMiscVurPage::Take(CAppSettings& settings) const {
  for (const SMiscSwitch& s : kMiscSwitches) settings.Misc.*s.member = misc.*s.member;
  settings.Misc.PosDeltaTol = misc.PosDeltaTol;
  settings.Misc.OcoPartFill = misc.OcoPartFill;
  settings.VurGeneral.SoftLmt = SoftLmt;
  settings.LevelTwo.TextTips = TextTips;
  settings.SwipeLists = SwipeLists;
  settings.MultiLists = MultiLists;
  settings.OptMultiLists = OptMultiLists;
  settings.Misc.DefSwipe = DefSwipe;
  settings.Misc.DefSwipeOpt = DefSwipeOpt;
}

bool CMiscVurPage::SaveLists(CAppSettings& settings) {
  bool saved = settings.SaveSwipeLists();
  // The call stands left of && so that the multi-destination lists are written even when saving
  // the SWIPE lists failed; the result is true only if both succeeded.
  saved = settings.SaveMultiLists() && saved;
  // The orders routed through the lists look their venues up in these maps.
  settings.BuildDestinationMaps();
  return saved;
}

void CMiscVurPage::OnSwipeLists() {
  CSwipeListDlg dialog(this);
  dialog.m_defEquity = DefSwipe;
  dialog.m_defOption = DefSwipeOpt;
  // On Cancel both default names stay as they were. On OK the dialog has already replaced
  // SwipeLists, and only the names are left to fetch.
  if (dialog.DoModal() != IDOK) return;
  DefSwipe = dialog.m_defEquity;
  DefSwipeOpt = dialog.m_defOption;
}

void CMiscVurPage::OnMultiLists() {
  CSwipeListDlg dialog(this);
  dialog.m_multi = true;
  dialog.DoModal();
}

BOOL CMiscVurPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (auto* oco = static_cast<CComboBox*>(GetDlgItem(kOcoPartFill))) {
    oco->ResetContent();
    for (UINT text : kOcoPartFillTexts) oco->AddString(LoadResText(text));
  }
  ShowValues();
  return TRUE;
}

void CMiscVurPage::ShowValues() {
  for (const SMiscSwitch& s : kMiscSwitches) CheckDlgButton(s.id, misc.*s.member ? 1 : 0);
  CheckDlgButton(kMiscTextTips, TextTips ? 1 : 0);
  CString number;
  number.Format("%d", SoftLmt);
  SetDlgItemText(kSoftLimit, number);
  number.Format("%d", misc.PosDeltaTol);
  SetDlgItemText(kPosDeltaTol, number);
  if (auto* oco = static_cast<CComboBox*>(GetDlgItem(kOcoPartFill))) {
    // The stored value is the index into kOcoPartFillTexts, so the order of that table must not
    // change. The box has to be filled before an entry can be selected.
    oco->SetCurSel(misc.OcoPartFill);
  }
}

void CMiscVurPage::OnDefaults() {
  for (const SMiscSwitch& s : kMiscSwitches) misc.*s.member = s.byDefault;
  TextTips = true;
  SoftLmt = kDefaultSoftLimit;
  misc.PosDeltaTol = kDefaultDeltaTol;
  misc.OcoPartFill = 0;
  // Needed because OnKillActive reads the controls back and would otherwise overwrite the defaults
  // with the old entries.
  ShowValues();
  // The lists go too; the names of the default lists stay as they are.
  ClearSwipeLists();
  ClearMultiLists();
}

BOOL CMiscVurPage::OnKillActive() {
  for (const SMiscSwitch& s : kMiscSwitches) {
    misc.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  TextTips = IsDlgButtonChecked(kMiscTextTips) == BST_CHECKED;
  SoftLmt = TypedWholeNumber(*this, kSoftLimit);
  misc.PosDeltaTol = TypedWholeNumber(*this, kPosDeltaTol);
  if (const auto* oco = static_cast<CComboBox*>(GetDlgItem(kOcoPartFill))) {
    // GetCurSel gives -1 when nothing is chosen, which the last check below refuses.
    misc.OcoPartFill = oco->GetCurSel();
  }
  const struct {
    bool refused;
    UINT text;
    int control;
  } checks[] = {
      {SoftLmt <= 0, kTextSoftLimitTooLow, kSoftLimit},
      {misc.PosDeltaTol <= 0, kTextDeltaTolTooLow, kPosDeltaTol},
      {misc.OcoPartFill < 0, kTextChooseOcoPartFill, kOcoPartFill},
  };
  // Reports the first refused value only and puts the focus on its control. Returning FALSE keeps
  // the page active, so the sheet can neither change page nor close with OK until the value is
  // corrected.
  for (const auto& check : checks) {
    if (!check.refused) continue;
    WarnOnSettingsPage(*this, check.text, kTextMiscPageCaption);
    if (CWnd* control = GetDlgItem(check.control)) control->SetFocus();
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}
