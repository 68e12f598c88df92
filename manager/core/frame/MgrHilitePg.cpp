/*
 * Runs the property page that edits highlight switches, percent levels, row-or-cell choices and
 * colours. ShowValues copies the members to the controls, at the start and after OnDefaults, and
 * EnableGroups then enables or disables what each switch governs. OnKillActive goes the other way
 * in stages: it reads the numbers, stores switches and numbers, checks the groups that are on, and
 * takes the colours last. A failed stage returns FALSE with the focus sent to the control
 * concerned, which keeps the page active. ReadNumber serves both this path and the spins, so both
 * accept the same text.
 */
#include "manager/core/frame/MgrHilitePg.h"

#include <charconv>

#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {
constexpr UINT kTextHiliteExp = 6937;
constexpr UINT kMgrHilitePgCaption = 3427;
constexpr UINT kMgrHilitePgAppTitle = 3259;
constexpr UINT kTextWarningName = 6908;
constexpr UINT kTextCriticalName = 6939;
constexpr UINT kTextNegativeMax = 6938;
constexpr UINT kTextExpBelowZero = 6940;
constexpr UINT kTextExpAbove = 6941;
constexpr UINT kTextExpOrder = 6942;
constexpr UINT kTextPnlBelowZero = 6943;
constexpr UINT kTextPnlAbove = 6944;
constexpr UINT kTextPnlOrder = 6945;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The controls each switch enables.
constexpr int kExpControls[] = {1159, 1179, 1180, 1181, 1182, 1183, 1184, 1189,
                                1190, 1191, 1192, 1196, 1197, 1195, 1188};
constexpr int kPnlControls[] = {1160, 1193, 1194, 1199, 1200, 1201, 1203, 1204,
                                1205, 1207, 1208, 2107, 2108, 1202, 1206};
constexpr int kBalControls[] = {1161, 1210, 1215, 1216, 1220, 1221};

// Each spin and the edit it steps.
constexpr std::pair<int, int> kSpins[] = {
    {CMgrHilitePg::kExpWarningSpin, CMgrHilitePg::kExpWarning},
    {CMgrHilitePg::kExpCriticalSpin, CMgrHilitePg::kExpCritical},
    {CMgrHilitePg::kPnlWarningSpin, CMgrHilitePg::kPnlWarning},
    {CMgrHilitePg::kPnlCriticalSpin, CMgrHilitePg::kPnlCritical}};

// Null when the page has no such control. The cast is unchecked, so the id must be a combo's.
CComboBox* Combo(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }
}  // namespace

BEGIN_MESSAGE_MAP(CMgrHilitePg, CPropertyPage)
ON_BN_CLICKED(CMgrHilitePg::kHiliteExp, OnGroupSwitch)
ON_BN_CLICKED(CMgrHilitePg::kHilitePnl, OnGroupSwitch)
ON_BN_CLICKED(CMgrHilitePg::kHiliteBal, OnGroupSwitch)
ON_BN_CLICKED(CMgrHilitePg::kUseMaxExp, OnGroupSwitch)
ON_BN_CLICKED(CMgrHilitePg::kDefaults, OnDefaults)
ON_NOTIFY(UDN_DELTAPOS, CMgrHilitePg::kExpWarningSpin, OnSpin)
ON_NOTIFY(UDN_DELTAPOS, CMgrHilitePg::kExpCriticalSpin, OnSpin)
ON_NOTIFY(UDN_DELTAPOS, CMgrHilitePg::kPnlWarningSpin, OnSpin)
ON_NOTIFY(UDN_DELTAPOS, CMgrHilitePg::kPnlCriticalSpin, OnSpin)
END_MESSAGE_MAP()

COLORREF CMgrHilitePg::DefaultColor(int which) {
  // The critical texts fall to the default: white on the red of the critical backgrounds.
  switch (which) {
    case ExpWarnText:
    case PnlWarnText:
      return kBlack;
    case ExpWarnBack:
    case PnlWarnBack:
      return kYellow;
    case ExpCritBack:
    case PnlCritBack:
    case BalCritBack:
      return kRed;
    default:
      return kWhite;
  }
}

BOOL CMgrHilitePg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetDlgItemText(kHiliteExp, LoadResText(kTextHiliteExp));
  for (int i = 0; i < ColorCount; ++i) {
    CColourButton& button = m_buttons[static_cast<std::size_t>(i)];
    button.SubclassDlgItem(kColorButtons[static_cast<std::size_t>(i)], this);
    button.SetDefaultColor(DefaultColor(i));
    button.SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // The entries are added in the order the type members count them: 0 the whole row, 1 the cells.
  for (int id : {kExpType, kPnlType, kBalType}) {
    if (CComboBox* combo = Combo(*this, id)) {
      combo->AddString(LoadResText(kTextWholeRow));
      combo->AddString(LoadResText(kTextCells));
    }
  }
  ShowValues();
  return TRUE;
}

void CMgrHilitePg::ShowValues() {
  CheckDlgButton(kHiliteExp, m_hiliteExp ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUseMaxExp, m_useMaxExp ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHilitePnl, m_hilitePnl ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteBal, m_hiliteBal ? BST_CHECKED : BST_UNCHECKED);
  for (auto [id, value] : {std::pair{kExpType, m_expType}, std::pair{kPnlType, m_pnlType},
                           std::pair{kBalType, m_balType}}) {
    if (CComboBox* combo = Combo(*this, id)) combo->SetCurSel(value);
  }
  for (auto [id, value] :
       {std::pair{kExpWarning, m_expWarning}, std::pair{kExpCritical, m_expCritical},
        std::pair{kMaxExp, m_maxExp}, std::pair{kPnlWarning, m_pnlWarning},
        std::pair{kPnlCritical, m_pnlCritical}}) {
    // The cast and the TRUE for a signed number together let a negative member appear as such: -5
    // shows as "-5".
    SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
  }
  for (int i = 0; i < ColorCount; ++i) {
    CColourButton& button = m_buttons[static_cast<std::size_t>(i)];
    if (button.GetSafeHwnd()) button.SetColor(m_colors[static_cast<std::size_t>(i)]);
  }
  // CheckDlgButton sends no click, so the groups must be brought in line with the switches here.
  EnableGroups();
}

void CMgrHilitePg::EnableGroups() {
  // Ids without a control are skipped. Each list leaves out its own switch, which must stay
  // clickable to turn the group on again.
  auto enable = [this](const auto& ids, int switchId) {
    const BOOL on = IsDlgButtonChecked(switchId) == BST_CHECKED ? TRUE : FALSE;
    for (int id : ids) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    }
  };
  enable(kExpControls, kHiliteExp);
  enable(kPnlControls, kHilitePnl);
  enable(kBalControls, kHiliteBal);
  // The maximum has its own switch and appears in no group list, so it stays usable with the
  // exposure highlight off.
  enable(std::array{kMaxExp}, kUseMaxExp);
}

void CMgrHilitePg::OnGroupSwitch() { EnableGroups(); }

void CMgrHilitePg::OnDefaults() {
  m_hiliteExp = m_hilitePnl = m_hiliteBal = m_useMaxExp = false;
  m_expType = m_pnlType = m_balType = 0;
  m_expWarning = m_pnlWarning = 75;
  m_expCritical = m_pnlCritical = 95;
  m_maxExp = 0;
  for (int i = 0; i < ColorCount; ++i) m_colors[static_cast<std::size_t>(i)] = DefaultColor(i);
  ShowValues();
}

// Serves all four spins by stepping the number in the matching edit, so the starting point is what
// the user typed, not the spin's own position.
void CMgrHilitePg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
  int edit = 0;
  for (auto [spin, buddy] : kSpins) {
    if (spin == static_cast<int>(header->idFrom)) edit = buddy;
  }
  int value = 0;
  if (!edit || !ReadNumber(edit, value)) return;
  const bool up = step->iDelta > 0;
  // Stops a step that leads further out of 0 to 100: from 150, up does nothing and down gives 149.
  if (up ? value >= 100 : value <= 0) return;
  // Steps by one however large iDelta is; only its sign counts.
  SetDlgItemInt(edit, static_cast<UINT>(value + (up ? 1 : -1)), TRUE);
  if (auto* control = static_cast<CEdit*>(GetDlgItem(edit))) control->SetSel(0, -1);
}

bool CMgrHilitePg::ReadNumber(int id, int& value) {
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  // After trimming, " 75 " gives 75 and "-5" gives -5, while "", "+5", "75%" and a number too
  // large for int are refused. The end test catches trailing characters; in the case of "75%"
  // value has already become 75, so callers must not use it after false.
  const auto [last, error] = std::from_chars(begin, end, value);
  return error == std::errc() && last == end && begin != end;
}

// Returns false in every case, so a check can warn and fail in one return statement; in
// OnKillActive that false becomes the FALSE that keeps the page. A null argument shows the text as
// it is, without formatting.
bool CMgrHilitePg::Refuse(UINT text, const char* argument, int focus) {
  const CString caption =
      FormatResText(kMgrHilitePgCaption, LoadResText(kMgrHilitePgAppTitle).GetString());
  const CString message = argument ? FormatResText(text, argument) : LoadResText(text);
  XMessageBox(GetSafeHwnd(), message, caption, MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
  return false;
}

bool CMgrHilitePg::CheckLevels(int warningEdit, int criticalEdit, int warning, int critical,
                               UINT belowZero, UINT aboveHundred, UINT notBelow) {
  const CString warningName = LoadResText(kTextWarningName);
  const CString criticalName = LoadResText(kTextCriticalName);
  // Both levels are tested against 0 before either is tested against 100, so 120 with -1 is
  // refused for the critical level. Equal levels are refused too: 80 and 81 pass, 80 and 80 do
  // not.
  if (warning < 0) return Refuse(belowZero, warningName.GetString(), warningEdit);
  if (critical < 0) return Refuse(belowZero, criticalName.GetString(), criticalEdit);
  if (warning > 100) return Refuse(aboveHundred, warningName.GetString(), warningEdit);
  if (critical > 100) return Refuse(aboveHundred, criticalName.GetString(), criticalEdit);
  if (warning >= critical) return Refuse(notBelow, nullptr, warningEdit);
  return true;
}

BOOL CMgrHilitePg::OnKillActive() {
  int numbers[5] = {};
  // The order here fixes which index of numbers each member takes below.
  const int edits[5] = {kExpWarning, kExpCritical, kMaxExp, kPnlWarning, kPnlCritical};
  // No member changes until all five edits have parsed, whether or not their groups are on.
  for (int i = 0; i < 5; ++i) {
    // An edit without a whole number keeps the page, as the framework's number check does.
    if (!ReadNumber(edits[i], numbers[i])) {
      if (CWnd* control = GetDlgItem(edits[i])) GotoDlgCtrl(control);
      return FALSE;
    }
  }
  m_hiliteExp = IsDlgButtonChecked(kHiliteExp) == BST_CHECKED;
  m_useMaxExp = IsDlgButtonChecked(kUseMaxExp) == BST_CHECKED;
  m_hilitePnl = IsDlgButtonChecked(kHilitePnl) == BST_CHECKED;
  m_hiliteBal = IsDlgButtonChecked(kHiliteBal) == BST_CHECKED;
  m_expWarning = numbers[0];
  m_expCritical = numbers[1];
  m_maxExp = numbers[2];
  m_pnlWarning = numbers[3];
  m_pnlCritical = numbers[4];
  for (auto [id, value] : {std::pair{kExpType, &m_expType}, std::pair{kPnlType, &m_pnlType},
                           std::pair{kBalType, &m_balType}}) {
    // No selection is -1 and is taken as 0, the whole row.
    if (CComboBox* combo = Combo(*this, id)) *value = std::max(combo->GetCurSel(), 0);
  }
  // The limits count only for what is switched on. The members already hold the new numbers here,
  // so a refusal does not bring the old ones back; m_colors is read after the checks and is still
  // untouched then.
  if (m_useMaxExp && m_maxExp < 0) return Refuse(kTextNegativeMax, nullptr, kMaxExp);
  if (m_hiliteExp && !CheckLevels(kExpWarning, kExpCritical, m_expWarning, m_expCritical,
                                  kTextExpBelowZero, kTextExpAbove, kTextExpOrder)) {
    return FALSE;
  }
  if (m_hilitePnl && !CheckLevels(kPnlWarning, kPnlCritical, m_pnlWarning, m_pnlCritical,
                                  kTextPnlBelowZero, kTextPnlAbove, kTextPnlOrder)) {
    return FALSE;
  }
  for (int i = 0; i < ColorCount; ++i) {
    const CColourButton& button = m_buttons[static_cast<std::size_t>(i)];
    if (!button.GetSafeHwnd()) continue;
    // The automatic entry stands for the button's default colour.
    const COLORREF chosen = button.GetColor();
    m_colors[static_cast<std::size_t>(i)] = chosen == CLR_DEFAULT ? DefaultColor(i) : chosen;
  }
  return CPropertyPage::OnKillActive();
}
