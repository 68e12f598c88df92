/*
 * Shows and collects how quotes are displayed, the option model and the feed account. A table
 * drives the check boxes, while lists and edit boxes are handled by hand. ShowValues fills the
 * controls and ends in EnableControls, which the switches also trigger when clicked, so greying
 * follows what is on screen. OnKillActive calls ReadValues, which refuses a bad step count or an
 * unselected model before it writes a member. Interest rates take another path: their dialog is
 * handed the page's rate table directly.
 */
#include "manager/trading/settings/GsQuotesPg.h"

#include "guilib/NumberText.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/session/Global.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextModelFirst = 3640;
constexpr UINT kTextModelSecond = 3641;
constexpr UINT kTextNoModel = 3642;
constexpr UINT kTextNotInteger = 61712;
constexpr const char* kPrecisionChoices[] = {"2", "3", "4", "5", "6"};

struct SQuoteSwitch {
  int id;
  bool CGsQuotesPg::*member;
  bool byDefault;
};
// A row here is enough for a box to be shown, read and reset; those that grey other controls also
// need an entry in the message map.
constexpr SQuoteSwitch kQuoteSwitches[] = {
    {CGsQuotesPg::kMinPrecision, &CGsQuotesPg::MinPrecision, false},
    {CGsQuotesPg::kShowLastTick, &CGsQuotesPg::ShowLastTick, true},
    {CGsQuotesPg::kSizeHundreds, &CGsQuotesPg::SizeHundreds, true},
    {CGsQuotesPg::kVolThousands, &CGsQuotesPg::VolThousands, true},
    {CGsQuotesPg::kParentheses, &CGsQuotesPg::Parentheses, false},
    {CGsQuotesPg::kPrePostTrades, &CGsQuotesPg::PrePostTrades, false},
    {CGsQuotesPg::kServerIntRates, &CGsQuotesPg::ServerIntRates, true},
    {CGsQuotesPg::kFeedQuotes, &CGsQuotesPg::FeedQuotes, false},
    {CGsQuotesPg::kCombineQuotes, &CGsQuotesPg::CombineQuotes, false},
    {CGsQuotesPg::kFullBrazil, &CGsQuotesPg::FullBrazil, false},
};

}  // namespace

BEGIN_MESSAGE_MAP(CGsQuotesPg, CPropertyPage)
ON_BN_CLICKED(CGsQuotesPg::kDefaults, OnDefaults)
ON_BN_CLICKED(CGsQuotesPg::kEditRates, OnEditRates)
ON_BN_CLICKED(CGsQuotesPg::kVolThousands, OnSwitch)
ON_BN_CLICKED(CGsQuotesPg::kServerIntRates, OnSwitch)
ON_BN_CLICKED(CGsQuotesPg::kFeedQuotes, OnSwitch)
ON_CBN_SELCHANGE(CGsQuotesPg::kGreekModel, OnSwitch)
END_MESSAGE_MAP()

CString CGsQuotesPg::PrecisionText(int precision) {
  CString text;
  text.Format("%d", precision);
  return text;
}

int CGsQuotesPg::PrecisionOf(const CString& text) { return OrvAtoi(text.Str()); }

CString CGsQuotesPg::ThresholdText(int threshold) { return FormatQty(threshold, true, false); }

int CGsQuotesPg::ThresholdOf(const CString& text) {
  CString digits = text;
  // A separator of 0 means there is nothing to strip. With a comma, "1,000,000" becomes "1000000"
  // before it is parsed, since the grouping would otherwise stand in the middle of the number.
  if (const char separator = GetDisplaySeparators().thousands) digits.Remove(separator);
  return OrvAtoi(digits.Str());
}

BOOL CGsQuotesPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Combining quotes is not offered to a restricted station.
  if (m_restricted) {
    // The hidden box is still filled and read, so the given value is carried through unless
    // Defaults clears it.
    if (CWnd* combine = GetDlgItem(kCombineQuotes)) combine->ShowWindow(SW_HIDE);
  }
  // The grouping edit is attached before ShowValues puts the threshold text into it.
  m_threshold.SubclassDlgItem(kVolThreshold, this);
  m_threshold.SetCommas(true);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kPrecision))) {
    for (const char* choice : kPrecisionChoices) list->AddString(choice);
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kGreekModel))) {
    list->AddString(LoadResText(kTextModelFirst));
    list->AddString(LoadResText(kTextModelSecond));
  }
  if (auto* password = static_cast<CEdit*>(GetDlgItem(kFeedPassword)))
    password->SetPasswordChar('*');
  ShowValues();
  return TRUE;
}

void CGsQuotesPg::ShowValues() {
  for (const SQuoteSwitch& s : kQuoteSwitches) CheckDlgButton(s.id, this->*s.member ? 1 : 0);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kPrecision))) {
    // A precision outside the choices gives -1 and leaves the list unselected, which ReadValues
    // turns into an empty text and not into a refusal.
    list->SetCurSel(list->FindStringExact(-1, Precision));
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kGreekModel))) list->SetCurSel(GreekModel);
  SetDlgItemText(kVolThreshold, VolThreshold);
  // Written as signed, and read back as signed in ReadValues, so the cast to UINT does not change
  // a negative number.
  SetDlgItemInt(kBinomSteps, static_cast<UINT>(BinomSteps), TRUE);
  SetDlgItemText(kFeedUser, FeedUser);
  SetDlgItemText(kFeedPassword, FeedPassword);
  // Comes last because it reads the boxes and the model list that were just set.
  EnableControls();
}

void CGsQuotesPg::EnableControls() {
  const auto enable = [&](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  const auto checked = [&](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  enable(kVolThreshold, checked(kVolThousands));
  // The rate table can be edited just while the server's rates are switched off.
  enable(kEditRates, !checked(kServerIntRates));
  const auto* model = static_cast<CComboBox*>(GetDlgItem(kGreekModel));
  // The step count goes with the second model, row 1; an unselected list gives -1 and greys it as
  // well.
  enable(kBinomSteps, model && model->GetCurSel() == 1);
  enable(kFeedUser, checked(kFeedQuotes));
  enable(kFeedPassword, checked(kFeedQuotes));
}

void CGsQuotesPg::OnSwitch() { EnableControls(); }

// Resets the page's members and shows them, but leaves the rate table as it is.
void CGsQuotesPg::OnDefaults() {
  for (const SQuoteSwitch& s : kQuoteSwitches) this->*s.member = s.byDefault;
  Precision = "2";
  // Goes through ThresholdText so that the default is written in the same form as a stored
  // threshold.
  VolThreshold = ThresholdText(1000000);
  GreekModel = 0;
  BinomSteps = 30;
  FeedUser.Empty();
  FeedPassword.Empty();
  ShowValues();
}

void CGsQuotesPg::OnEditRates() {
  // The firm-table dialogs are the main window's, built over the whole station.
  CInterestRateDlg dialog(TheGlobal());
  // The dialog receives the address of the page's own table, which outlives it because DoModal
  // returns before the page can go away.
  dialog.SetLocalRates(&Rates);
  dialog.DoModal();
}

bool CGsQuotesPg::ReadValues() {
  BOOL stepsOk = FALSE;
  // The flag turns FALSE for an empty box, for text that is no number and for a number too large
  // for an int. This is checked whichever model is chosen.
  const int steps = static_cast<int>(GetDlgItemInt(kBinomSteps, &stepsOk, TRUE));
  auto* model = static_cast<CComboBox*>(GetDlgItem(kGreekModel));
  if (!stepsOk || !model || model->GetCurSel() < 0) {
    // If both inputs are wrong, the step count is reported first and gets the focus.
    const int focus = stepsOk ? kGreekModel : kBinomSteps;
    WarnOnSettingsPage(*this, stepsOk ? kTextNoModel : kTextNotInteger);
    if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
    return false;
  }
  for (const SQuoteSwitch& s : kQuoteSwitches)
    this->*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kPrecision))) {
    const int chosen = list->GetCurSel();
    // Emptied before the row is looked at, so an unselected list yields an empty text and not the
    // previous precision.
    Precision.Empty();
    if (chosen >= 0) list->GetLBText(chosen, Precision);
  }
  GreekModel = model->GetCurSel();
  BinomSteps = steps;
  // Kept as displayed, separators included; ThresholdOf is what turns it into a number.
  GetDlgItemText(kVolThreshold, VolThreshold);
  GetDlgItemText(kFeedUser, FeedUser);
  GetDlgItemText(kFeedPassword, FeedPassword);
  return true;
}

BOOL CGsQuotesPg::OnKillActive() {
  // After a refusal the page stays active and its members keep their former values.
  if (!ReadValues()) return FALSE;
  return CPropertyPage::OnKillActive();
}
