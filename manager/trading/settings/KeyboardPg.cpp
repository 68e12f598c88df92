/*
 * Runs two settings pages whose controls edit copies of the settings. On the keyboard page, tables
 * pair a control id with a member and its default, and the same rows drive showing, resetting,
 * reading back and TakeInto. ShowValues moves the copies into the controls and OnKillActive moves
 * them back, while TakeInto reads the copies and not the controls. The quick keys page holds its
 * prices as C-format text, which Load and TakeInto convert from and to numbers. Both pages fill
 * their price lists from one step table.
 */
#include "manager/trading/settings/KeyboardPg.h"

#include "guilib/NumberText.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"

namespace {

// The quantity step of -1: the position itself.
constexpr UINT kTextPositionStep = 3576;
constexpr UINT kTextNegativeQtyStep = 4594;
constexpr UINT kTextKeyboardCaption = 8524;

// The price steps offered, with the fraction a trader of fractions knows them by.
struct SPriceStep {
  const char* format;
  double value;
};
// A row's place here is also its index in the list, which ShowPriceStep relies on when it selects
// an entry.
constexpr SPriceStep kPriceSteps[] = {
    {"%.4f", 0.0001},
    {"%.3f", 0.001},
    {"%.2f", 0.01},
    {"%.2f", 0.05},
    {"%.2f", 0.1},
    {"%.2f (1/4)", 0.25},
    {"%.3f (1/8)", 0.125},
    {"%.4f (1/16)", 0.0625},
    {"%.5f (1/32)", 0.03125},
    {"%.6f (1/64)", 0.015625},
    {"%.7f (1/128)", 0.0078125},
};

struct SKeyboardSwitch {
  int id;
  bool MiscKeys::*member;
  bool byDefault;
};
// A row added here is shown, reset, read back and copied out without further code, since those
// four loops walk the whole table.
constexpr SKeyboardSwitch kKeyboardSwitches[] = {
    {1493, &MiscKeys::TransmitKey, true},
    {CVurKeyboardPg::kEnterSends, &MiscKeys::EnterXmit, false},
    {CVurKeyboardPg::kEnterSendsSymbol, &MiscKeys::EnterXmitSymbol, false},
    {CVurKeyboardPg::kNumPadQty, &MiscKeys::NumPadQty, false},
    {CVurKeyboardPg::kQuickOeQty, &MiscKeys::QuickOeQty, false},
    {1597, &MiscKeys::AlphaSym, false},
};

struct SKeyboardPrice {
  int id;
  double VurGeneralKeys::*member;
  double byDefault;
};
// Row i belongs to m_prices[i]. The loops that touch controls run to m_prices.size(), so table and
// array must keep the same length and order.
constexpr SKeyboardPrice kKeyboardPrices[8] = {
    {CVurKeyboardPg::kPriceInc, &VurGeneralKeys::PriceInc, 0.01},
    {1649, &VurGeneralKeys::PriceIncLR, 0},
    {1651, &VurGeneralKeys::PriceIncShift, 0},
    {1652, &VurGeneralKeys::PriceIncLRShift, 0},
    {CVurKeyboardPg::kOptPriceInc, &VurGeneralKeys::OptPriceInc, 0.05},
    {1353, &VurGeneralKeys::OptPriceIncLR, 0},
    {1354, &VurGeneralKeys::OptPriceIncShift, 0},
    {1355, &VurGeneralKeys::OptPriceIncLRShift, 0},
};

struct SKeyboardQty {
  int id;
  int VurGeneralKeys::*member;
  int byDefault;
};
// Row i belongs to m_quantities[i], under the same rule as the prices.
constexpr SKeyboardQty kKeyboardQtys[2] = {
    {CVurKeyboardPg::kQtyInc, &VurGeneralKeys::QtyInc, 100},
    {CVurKeyboardPg::kOptQtyInc, &VurGeneralKeys::OptQtyInc, 1},
};

// The fraction is part of the format, so 0.125 with "%.3f (1/8)" becomes "0.125 (1/8)" before the
// display separators are applied.
CString PriceStepText(const SPriceStep& step) {
  return CString(ApplyDisplaySeparators(FormatC(step.format, step.value), false).c_str());
}

// Shows a step: the list's own entry when it has the value, else the value as typed.
void ShowPriceStep(CComboBox& list, double value) {
  for (int i = 0; i < static_cast<int>(std::size(kPriceSteps)); ++i) {
    // The comparison is exact: 0.05 finds the fourth entry, index 3, while 0 or 0.02 finds none
    // and falls through to the plain text.
    if (kPriceSteps[i].value == value) {
      list.SetCurSel(i);
      return;
    }
  }
  // Dropping the selection also clears the edit field, so it has to come before the text is set.
  list.SetCurSel(-1);
  list.SetWindowText(DoubleToDisplayString(value));
}

// Reads the field's text and not the selection, so a picked entry and a typed step take the same
// path.
double ReadPriceStep(const CComboBox& list) {
  CString text;
  list.GetWindowText(text);
  return DisplayTextToDouble(text.Trim());
}

}  // namespace

void FillPriceStepList(CComboBox& list) {
  // Emptied first, so that filling a list again does not double its entries.
  list.ResetContent();
  for (const SPriceStep& step : kPriceSteps) list.AddString(PriceStepText(step));
}

IMPLEMENT_DYNAMIC(CVurKeyboardPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CVurKeyboardPg, CPropertyPage)
ON_BN_CLICKED(CVurKeyboardPg::kDefaults, OnDefaults)
ON_BN_CLICKED(CVurKeyboardPg::kEnterSends, OnSwitch)
ON_BN_CLICKED(CVurKeyboardPg::kNumPadQty, OnSwitch)
END_MESSAGE_MAP()

void CVurKeyboardPg::TakeInto(MiscKeys& targetMisc, VurGeneralKeys& targetGeneral) const {
  // The copies hold what OnKillActive or OnDefaults last stored; members outside the three tables
  // stay as the target had them.
  for (const SKeyboardSwitch& s : kKeyboardSwitches) targetMisc.*s.member = misc.*s.member;
  for (const SKeyboardPrice& p : kKeyboardPrices) targetGeneral.*p.member = general.*p.member;
  for (const SKeyboardQty& q : kKeyboardQtys) targetGeneral.*q.member = general.*q.member;
}

BOOL CVurKeyboardPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    // The dialog's controls must exist before they can be subclassed, hence the base call first;
    // ShowValues comes last because it writes through these objects.
    m_prices[i].SubclassDlgItem(kKeyboardPrices[i].id, this);
    // The longest listed step, 0.0078125, needs seven decimals, which a precision of 8 covers.
    m_prices[i].GetEdit().SetPrecision(8);
    FillPriceStepList(m_prices[i]);
  }
  for (std::size_t i = 0; i < m_quantities.size(); ++i) {
    m_quantities[i].SubclassDlgItem(kKeyboardQtys[i].id, this);
    m_quantities[i].ResetContent();
    // The position is the one entry offered; number steps are typed into the field.
    m_quantities[i].AddString(LoadResText(kTextPositionStep));
  }
  ShowValues();
  return TRUE;
}

void CVurKeyboardPg::ShowValues() {
  for (const SKeyboardSwitch& s : kKeyboardSwitches) CheckDlgButton(s.id, misc.*s.member ? 1 : 0);
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    ShowPriceStep(m_prices[i], general.*kKeyboardPrices[i].member);
  }
  for (std::size_t i = 0; i < m_quantities.size(); ++i) {
    const int step = general.*kKeyboardQtys[i].member;
    CString text;
    text.Format("%d", step);
    // A step of 100 shows as "100", and -1 shows as the position's text instead of a number.
    m_quantities[i].SetWindowText(step == -1 ? LoadResText(kTextPositionStep) : text);
  }
  // Setting a check box from code sends no click message, so the follow-up boxes have to be
  // brought into line here.
  OnSwitch();
}

void CVurKeyboardPg::OnSwitch() {
  // The follow-up boxes keep their ticks while out of reach.
  for (const auto& [lead, follower] :
       {std::pair{kEnterSends, kEnterSendsSymbol}, std::pair{kNumPadQty, kQuickOeQty}}) {
    // Only the enabled state changes. OnKillActive still stores a disabled follower's tick, so
    // EnterXmit can be false while EnterXmitSymbol is true.
    if (CWnd* box = GetDlgItem(follower)) {
      box->EnableWindow(IsDlgButtonChecked(lead) == BST_CHECKED ? TRUE : FALSE);
    }
  }
}

void CVurKeyboardPg::OnDefaults() {
  // Resets the copies and then redraws from them, so whatever was typed but not yet read back is
  // lost. Members outside the tables keep their values.
  for (const SKeyboardSwitch& s : kKeyboardSwitches) misc.*s.member = s.byDefault;
  for (const SKeyboardPrice& p : kKeyboardPrices) general.*p.member = p.byDefault;
  for (const SKeyboardQty& q : kKeyboardQtys) general.*q.member = q.byDefault;
  ShowValues();
}

// Returning FALSE keeps the page in front. Switches and prices are stored before the quantities
// are checked, so a refused attempt has already updated those copies; the next attempt reads all
// the fields again.
BOOL CVurKeyboardPg::OnKillActive() {
  for (const SKeyboardSwitch& s : kKeyboardSwitches) {
    misc.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    general.*kKeyboardPrices[i].member = ReadPriceStep(m_prices[i]);
  }
  for (std::size_t i = 0; i < m_quantities.size(); ++i) {
    CString text;
    m_quantities[i].GetWindowText(text);
    text.Trim();
    // The position's text is compared first because it is no number; it stands for -1 in the
    // settings.
    const int step = text == LoadResText(kTextPositionStep) ? -1 : OrvAtoi(text.Str());
    // A typed "-1" also parses to -1, so the text is compared again: only the position's own entry
    // may give a negative step. 0 passes.
    if (step < 0 && text != LoadResText(kTextPositionStep)) {
      WarnOnSettingsPage(*this, kTextNegativeQtyStep, kTextKeyboardCaption);
      m_quantities[i].SetFocus();
      return FALSE;
    }
    general.*kKeyboardQtys[i].member = step;
  }
  return CPropertyPage::OnKillActive();
}

IMPLEMENT_DYNAMIC(CVurQuickKeysPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CVurQuickKeysPg, CPropertyPage)
ON_BN_CLICKED(CVurQuickKeysPg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

void CVurQuickKeysPg::Load(const QuickKeysKeys& keys) {
  for (std::size_t i = 0; i < PriceSteps.size(); ++i) {
    // Up to twelve significant digits without trailing zeros: 0.25 becomes "0.25" and 0 becomes
    // "0".
    PriceSteps[i] = FormatC("%.12lg", keys.PriceIncs[i]).c_str();
    QtySteps[i] = keys.QtyIncs[i];
  }
}

void CVurQuickKeysPg::TakeInto(QuickKeysKeys& keys) const {
  for (std::size_t i = 0; i < PriceSteps.size(); ++i) {
    keys.PriceIncs[i] = OrvAtof(PriceSteps[i].Str());
    keys.QtyIncs[i] = QtySteps[i];
  }
}

BOOL CVurQuickKeysPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    // Inside this class kPriceSteps means its four control ids, which hide the step table of the
    // same name above; FillPriceStepList still uses the table.
    m_prices[i].SubclassDlgItem(kPriceSteps[i], this);
    m_prices[i].GetEdit().SetPrecision(8);
    FillPriceStepList(m_prices[i]);
  }
  ShowValues();
  return TRUE;
}

void CVurQuickKeysPg::ShowValues() {
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    // Cleared before the text is set, as clearing the selection empties the field too. Unlike
    // ShowPriceStep, this page never selects a list entry, so a step appears without its fraction.
    m_prices[i].SetCurSel(-1);
    // No step shows as an empty field.
    const double value = OrvAtof(PriceSteps[i].Str());
    // The test is on the number, so "0" from Load and "" from OnDefaults both show as an empty
    // field.
    m_prices[i].SetWindowText(value == 0 ? CString() : DoubleToDisplayString(value));
    CString qty;
    // A quantity of 0 is shown as "0", not left empty like a price.
    qty.Format("%d", QtySteps[i]);
    SetDlgItemText(kQtySteps[i], qty);
  }
}

void CVurQuickKeysPg::OnDefaults() {
  // Only the first price and the first quantity get a step; the other three of each are off. The
  // texts are in the same C form that Load produces.
  PriceSteps = {"0.01", "", "", ""};
  QtySteps = {100, 0, 0, 0};
  ShowValues();
}

BOOL CVurQuickKeysPg::OnKillActive() {
  for (std::size_t i = 0; i < m_prices.size(); ++i) {
    // Kept in the C form the sheet reads back, whatever the user's decimal sign.
    PriceSteps[i] = FormatC("%.12lg", ReadPriceStep(m_prices[i])).c_str();
    CString qty;
    GetDlgItemText(kQtySteps[i], qty);
    QtySteps[i] = OrvAtoi(qty.Trim().Str());
  }
  // The page refuses no entry itself; the base class alone decides whether it may be left.
  return CPropertyPage::OnKillActive();
}
