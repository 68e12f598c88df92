/*
 * Runs two settings pages for the monitor, one for general options and one for the columns of its
 * four lists. Each page keeps its settings in public fields: they are shown when the page is set
 * up and read back from the controls in OnKillActive. Some actions, such as Defaults and choosing
 * a sound, write to the fields at once. Tables tie control ids to fields and theme values, so
 * showing, resetting and reading go through the same pairs.
 */
#include "manager/trading/monitor/TmPages.h"

#include <span>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "manager/trading/monitor/TmColumns.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTmPagesAll = 2715;
constexpr UINT kTmPagesOpen = 2716;
constexpr UINT kTmPagesTrades = 3974;
constexpr UINT kTextSoundMissing = 4663;
constexpr UINT kTextSoundCaption = 3623;
// In a COLORREF red is the lowest byte, so 0x80FFFF is RGB(255, 255, 128) and 0x0080FF is RGB(255,
// 128, 0). OnDefaults spells out the same two colours, so change them together.
constexpr COLORREF kPartialDefault = 0x80FFFF;
constexpr COLORREF kCxlDefault = 0x0080FF;

// Pairs a check box with the field that holds its state. ShowValues, OnDefaults and OnKillActive
// all loop over the table, so a new check box needs only a row here.
struct SCheck {
  int id;
  int CTmGeneralPage::*value;
};
constexpr SCheck kChecks[] = {
    {1064, &CTmGeneralPage::gridLines},    {1076, &CTmGeneralPage::saveSort},
    {1077, &CTmGeneralPage::abbrevSide},   {1078, &CTmGeneralPage::restoreFilter},
    {1411, &CTmGeneralPage::sameExpFile},  {1080, &CTmGeneralPage::colorBySide},
    {1081, &CTmGeneralPage::colorPartial}, {1067, &CTmGeneralPage::tradeSound},
    {1173, &CTmGeneralPage::tradeBeep},    {1150, &CTmGeneralPage::tradePopup},
    {1098, &CTmGeneralPage::liveSort},     {1083, &CTmGeneralPage::orangeCxl},
    {1005, &CTmGeneralPage::actionPopup},
};

// Each row is a radio button id and the theme value it stands for. Theme 0 is a real choice
// (1793), so 0 must not be used to mean "none".
constexpr int kThemeRadios[][2] = {{1782, 11}, {1783, 7}, {1785, 8},   {1787, 5},
                                   {1788, 6},  {1791, 9}, {1792, 100}, {1793, 0}};

// The name of a sound file: what follows the path's last backslash.
CString FileName(const CString& path) {
  const int slash = path.ReverseFind('\\');
  // A path without a backslash is returned whole.
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

// --- General page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTmGeneralPage, CPropertyPage)
ON_BN_CLICKED(CTmGeneralPage::kTradeSound, OnTradeSound)
ON_BN_CLICKED(CTmGeneralPage::kDefaults, OnDefaults)
ON_BN_CLICKED(CTmGeneralPage::kPartialColorCheck, OnColorChecks)
ON_BN_CLICKED(CTmGeneralPage::kCxlColorCheck, OnColorChecks)
ON_BN_CLICKED(CTmGeneralPage::kPartialSoundButton, OnChoosePartialSound)
ON_BN_CLICKED(CTmGeneralPage::kSoundButton, OnChooseFillSound)
ON_BN_CLICKED(CTmGeneralPage::kFontButton, OnChooseFont)
END_MESSAGE_MAP()

CTmGeneralPage::CTmGeneralPage() : CPropertyPage(kTemplate) {}

int CTmGeneralPage::RadioOfTheme(int value) {
  for (const auto& [radio, theme] : kThemeRadios) {
    if (theme == value) return radio;
  }
  // An unknown theme selects the button of theme 100, matching the fallback of ThemeOfRadio.
  return 1792;
}

int CTmGeneralPage::ThemeOfRadio(int radio) {
  for (const auto& [id, theme] : kThemeRadios) {
    if (id == radio) return theme;
  }
  return 100;
}

CString CTmGeneralPage::FontDescription(const LOGFONT& font) {
  return FontDescriptionText(font, FontPoints(font));
}

BOOL CTmGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The colour buttons must be attached before ShowValues, which sets their colour only if they
  // have a window.
  m_partialButton.SubclassDlgItem(kPartialColorButton, this);
  m_partialButton.SetDefaultColor(kPartialDefault);
  m_partialButton.SetDefaultText(LoadResText(kTextDefaultColour));
  m_cxlButton.SubclassDlgItem(kCxlColorButton, this);
  m_cxlButton.SetDefaultColor(kCxlDefault);
  m_cxlButton.SetDefaultText(LoadResText(kTextDefaultColour));
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kStartupList))) {
    // The position of each entry is the value stored in startupList, from 0 to 3, so the order
    // here must not change.
    for (UINT text : {kTmPagesAll, kTmPagesOpen, kTmPagesTrades, kTextPrior})
      combo->AddString(LoadResText(text));
  }
  ShowValues();
  return TRUE;
}

// Writes the fields to the controls. Checking a button from code sends no click, so the two calls
// at the end bring the dependent controls in line.
void CTmGeneralPage::ShowValues() {
  for (const SCheck& check : kChecks) CheckDlgButton(check.id, this->*check.value ? 1 : 0);
  CheckRadioButton(1782, 1793, RadioOfTheme(theme));
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kStartupList))) {
    // A stored value outside 1 to 3 shows the first entry.
    combo->SetCurSel(startupList >= 1 && startupList <= 3 ? startupList : 0);
  }
  SetDlgItemText(kPartialSoundText, FileName(partialSoundPath));
  SetDlgItemText(kSoundText, FileName(soundPath));
  if (m_partialButton.GetSafeHwnd()) m_partialButton.SetColor(partialColor);
  if (m_cxlButton.GetSafeHwnd()) m_cxlButton.SetColor(cxlColor);
  if (hasListFont) SetDlgItemText(kFontText, FontDescription(listFont));
  EnableSounds();
  OnColorChecks();
}

void CTmGeneralPage::OnColorChecks() {
  if (CWnd* button = GetDlgItem(kPartialColorButton)) {
    button->EnableWindow(IsDlgButtonChecked(kPartialColorCheck) == BST_CHECKED);
  }
  if (CWnd* button = GetDlgItem(kCxlColorButton)) {
    button->EnableWindow(IsDlgButtonChecked(kCxlColorCheck) == BST_CHECKED);
  }
}

void CTmGeneralPage::OnChooseSound(int id) {
  // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory.
  CFileDialog open(TRUE, ".wav", "C:\\Windows\\media\\.wav",
                   OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                   "Sounds (*.wav)|*.wav||", this);
  if (open.DoModal() != IDOK) return;
  // The field keeps the full path, which OnKillActive tests for being empty, while the page shows
  // only the file name.
  const bool partial = id == kPartialSoundButton;
  (partial ? partialSoundPath : soundPath) = open.GetPathName();
  SetDlgItemText(partial ? kPartialSoundText : kSoundText, open.GetFileName());
}

void CTmGeneralPage::OnChooseFont() {
  const std::optional<SChosenFont> chosen =
      ChooseSettingsFont(this, hasListFont ? &listFont : nullptr);
  // Cancelling leaves both the font and its description as they were.
  if (!chosen) return;
  SetDlgItemText(kFontText, FontDescriptionText(chosen->font, chosen->points));
  if (hasListFont) listFont = chosen->font;
}

void CTmGeneralPage::EnableSounds() {
  // Reads the check box and not the field, because the field is updated only when the page is
  // left.
  const bool on = IsDlgButtonChecked(kTradeSound) == BST_CHECKED;
  for (int id : {kPartialSoundButton, kSoundButton, 1092, 1069}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  }
}

void CTmGeneralPage::OnTradeSound() { EnableSounds(); }

void CTmGeneralPage::OnDefaults() {
  for (const SCheck& check : kChecks) this->*check.value = 0;
  // Must follow the loop, since this field is in the table and has just been cleared. The list
  // font is not reset.
  actionPopup = 1;
  partialSoundPath.Empty();
  soundPath.Empty();
  startupList = 0;
  partialColor = RGB(255, 255, 128);
  cxlColor = RGB(255, 128, 0);
  theme = 100;
  ShowValues();
}

BOOL CTmGeneralPage::OnKillActive() {
  // Checked before anything is stored. Returning FALSE keeps the page active with its check,
  // colour and theme fields unchanged. If both sounds are missing, the focus goes to the fill
  // sound's button.
  const bool sound = IsDlgButtonChecked(kTradeSound) == BST_CHECKED;
  if (sound && (partialSoundPath.IsEmpty() || soundPath.IsEmpty())) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextSoundMissing), LoadResText(kTextSoundCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* button = GetDlgItem(soundPath.IsEmpty() ? kSoundButton : kPartialSoundButton)) {
      GotoDlgCtrl(button);
    }
    return FALSE;
  }
  for (const SCheck& check : kChecks) {
    this->*check.value = IsDlgButtonChecked(check.id) == BST_CHECKED ? 1 : 0;
  }
  if (m_partialButton.GetSafeHwnd()) partialColor = m_partialButton.GetColor();
  if (m_cxlButton.GetSafeHwnd()) cxlColor = m_cxlButton.GetColor();
  // Stays 0 if no radio button is checked, which ThemeOfRadio turns into 100.
  int radio = 0;
  for (const auto& [id, value] : kThemeRadios) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) radio = id;
  }
  theme = ThemeOfRadio(radio);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kStartupList))) {
    const int selected = combo->GetCurSel();
    // No selection gives -1, which is stored as 0.
    startupList = selected >= 1 && selected <= 3 ? selected : 0;
  }
  return CPropertyPage::OnKillActive();
}

// --- Column page --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTmColumnPage, CPropertyPage)
ON_COMMAND_RANGE(1070, 1075, OnCheckRange)
ON_COMMAND_RANGE(1151, 1153, OnCheckRange)
ON_BN_CLICKED(CTmColumnPage::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CTmColumnPage::CTmColumnPage() : CPropertyPage(kTemplate) {
  for (auto& layout : layouts) layout.fill(COrvColumn{});
}

BOOL CTmColumnPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int list = 0; list < 4; ++list) {
    // Each list is attached to its control before it is filled.
    m_lists[list].Attach(kListIds[list], this);
    Fill(list);
  }
  return TRUE;
}

// Lists 0 and 1 show order columns, 2 and 3 trade columns. The filter drops ids of the other kind
// and those the feature flags do not permit, so `features` and `features4` must be set before the
// page opens.
void CTmColumnPage::Fill(int list) {
  const bool orders = list < 2;
  int count = 0;
  const int* master = TmColumns::MasterOrder(orders, count);
  m_lists[list].ShowLayout(
      layouts[list], std::span(master, static_cast<std::size_t>(count)),
      [&](int id) {
        return (orders ? TmColumns::IsOrderColumn(id) : TmColumns::IsTradeColumn(id)) &&
               TmColumns::IsAvailable(id, features, features4);
      },
      [](int id) { return TmColumns::Title(id); }, kNewColumnWidth);
}

BOOL CTmColumnPage::OnKillActive() {
  // Column edits reach the layouts only here; until then they live in the list controls.
  for (int list = 0; list < 4; ++list) m_lists[list].ReadLayout(layouts[list]);
  return CPropertyPage::OnKillActive();
}

void CTmColumnPage::OnCheckRange(UINT id) {
  // Check all and clear all of each list: 1151/1153 all orders, 1070/1071 open orders,
  // 1074/1075 trades, 1072/1073 prior trades.
  int list = -1;
  int check = 0;
  switch (id) {
    case 1151:
      list = 0;
      check = 1;
      break;
    case 1153:
      list = 0;
      break;
    case 1070:
      list = 1;
      check = 1;
      break;
    case 1071:
      list = 1;
      break;
    case 1074:
      list = 2;
      check = 1;
      break;
    case 1075:
      list = 2;
      break;
    case 1072:
      list = 3;
      check = 1;
      break;
    case 1073:
      list = 3;
      break;
    default:
      // An id in the mapped ranges without a case, such as 1152, leaves here, so the list index
      // below is not negative.
      return;
  }
  m_lists[list].CheckAll(check != 0);
}

void CTmColumnPage::OnDefaults() {
  // The ids stand in display order. Both order lists share one set, and the prior trades add
  // column 74 in front of the trade columns.
  static const std::vector<int> kOrders = {1, 8, 5, 6, 7, 9, 18, 15, 16, 17};
  static const std::vector<int> kTrades = {50, 51, 52, 53, 54, 55, 56};
  static const std::vector<int> kPrior = {74, 50, 51, 52, 53, 54, 55, 56};
  const std::vector<int>* defaults[] = {&kOrders, &kOrders, &kTrades, &kPrior};
  for (int list = 0; list < 4; ++list) {
    layouts[list].fill(COrvColumn{});
    // Filling starts at entry 1 and entry 0 stays blank. The ten order columns take entries 1 to
    // 10, so a layout needs room for at least 11.
    int next = 1;
    for (int id : *defaults[list]) layouts[list][next++] = {id, kNewColumnWidth};
    Fill(list);
  }
}

// This and the accessors below work on the live list controls and not on the layouts, so the page
// must have been set up first.
int CTmColumnPage::GetItemCount(int list) const { return m_lists[list].GetCount(); }
bool CTmColumnPage::IsChecked(int list, int index) const {
  return m_lists[list].GetCheck(index) != 0;
}
CString CTmColumnPage::GetItemText(int list, int index) const {
  CString text;
  m_lists[list].GetText(index, text);
  return text;
}
void CTmColumnPage::SetChecked(int list, int index, bool checked) {
  m_lists[list].SetCheck(index, checked ? 1 : 0);
}
