/*
 * Moves settings between a risk window and the controls of its settings pages. FillLookPage copies
 * the view's state into the look page's public fields, OnInitDialog puts those fields on the
 * controls, OnKillActive checks the controls and writes them back, and TakeLookPage hands the
 * result to the view. The notification page follows the same path with one `values` struct, which
 * it replaces only after its check has passed. Colours are handled through arrays of pointers to
 * the struct's fields, so button order and field order must agree.
 */
#include "manager/risk/RiskSettings.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/ColumnTable.h"
#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextRiskTotalsTop = 6349;
constexpr UINT kTextRiskTotalsBottom = 6350;
constexpr UINT kTextNotifNoSound = 9660;
constexpr UINT kTextNotifBelowZero = 9662;
constexpr UINT kTextNotifAboveHundred = 9663;
constexpr UINT kTextNotifInitialNotBelow = 9664;
constexpr UINT kTextNotifWarningNotBelow = 9665;
constexpr UINT kTextNotifInitialName = 9666;
constexpr UINT kTextNotifWarningName = 9667;
constexpr UINT kTextNotifCriticalName = 9668;
constexpr UINT kTextNotifNotANumber = 9672;
constexpr UINT kTextNotifSoundFilter = 9670;
constexpr UINT kTextNotifSoundExtension = 9671;
// The colour buttons' default entries: critical text and background, warning, initial.
constexpr COLORREF kNotifDefaultColours[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 0),
                                             RGB(255, 255, 0),   RGB(0, 0, 0),   RGB(0, 255, 0)};

// The order has to match kNotifDefaultColours and CGrNotifPg::kColourButtons, because the three
// are walked with one index. The pointers lead into `c` and are good only as long as it lives.
std::array<COLORREF*, 6> NotifColours(SGroupLevelColours& c) {
  return {&c.criticalText, &c.criticalBack, &c.warningText,
          &c.warningBack,  &c.initialText,  &c.initialBack};
}

CComboBox* ComboOf(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

bool IsChecked(const CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

// The focus is set after the box has closed, so that the user lands on the control the text is
// about.
void Warn(CWnd& page, const CString& text, UINT caption, int focus) {
  XMessageBox(page.GetSafeHwnd(), text, LoadResText(caption), MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = page.GetDlgItem(focus)) control->SetFocus();
}

}  // namespace

// --- The summed columns --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRiskTotalColsDlg, CDialog)
ON_BN_CLICKED(CRiskTotalColsDlg::kAll, OnAll)
ON_BN_CLICKED(CRiskTotalColsDlg::kNone, OnNone)
END_MESSAGE_MAP()

CRiskTotalColsDlg::CRiskTotalColsDlg(const SummableColumns& columns, std::vector<int> summed,
                                     CWnd* parent)
    : CDialog(kTemplate, parent), m_columns(columns), m_summed(std::move(summed)) {}

// Each entry carries its column id as item data, so OnOK can read the ids back without relying on
// an entry's position.
BOOL CRiskTotalColsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.ResetContent();
  for (const auto& [id, title] : m_columns) {
    const int entry = m_list.AddString(title);
    m_list.SetItemData(entry, static_cast<DWORD_PTR>(id));
    m_list.SetCheck(entry, IsSummed(m_summed, id) ? 1 : 0);
  }
  return TRUE;
}

void CRiskTotalColsDlg::TickAll(bool on) {
  for (int entry = 0; entry < m_list.GetCount(); ++entry) m_list.SetCheck(entry, on ? 1 : 0);
}

// Rebuilds the list from the ticks. After a cancel m_summed still holds what the constructor was
// given, and OnTotalsColumns reads it only after IDOK.
void CRiskTotalColsDlg::OnOK() {
  m_summed.clear();
  for (int entry = 0; entry < m_list.GetCount(); ++entry) {
    if (m_list.GetCheck(entry) != 0) m_summed.push_back(static_cast<int>(m_list.GetItemData(entry)));
  }
  CDialog::OnOK();
}

// --- The look page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRiskLookPg, CPropertyPage)
ON_CBN_SELCHANGE(CRiskLookPg::kTheme, OnThemeChosen)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_BN_CLICKED(CRiskLookPg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CRiskLookPg::kTotalsShown, OnTotalsShown)
ON_BN_CLICKED(CRiskLookPg::kTotalsColumns, OnTotalsColumns)
ON_BN_CLICKED(CRiskLookPg::kAll, OnAll)
ON_BN_CLICKED(CRiskLookPg::kNone, OnNone)
END_MESSAGE_MAP()

CRiskLookPg::CRiskLookPg() : CPropertyPage(kTemplate) {}

// Compares against the full theme list, dark grey included, whatever the combo box offers. The
// first theme whose text is equal wins.
int CRiskLookPg::ThemeOfText(const CString& text, int fallback) {
  for (const SRiskTheme& theme : RiskThemes(true)) {
    if (LoadResText(theme.text) == text) return theme.value;
  }
  return fallback;
}

BOOL CRiskLookPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columns.SubclassDlgItem(kColumns, this);
  m_columns.ResetContent();
  for (std::size_t i = 0; i < columnTitles.size(); ++i) {
    const int entry = m_columns.AddString(columnTitles[i]);
    // A `shown` list shorter than the titles leaves the remaining columns unticked.
    m_columns.SetCheck(entry, i < shown.size() && shown[i] ? 1 : 0);
  }
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  ShowColours(look.colours);
  if (CComboBox* place = ComboOf(*this, kTotalsPlace)) {
    place->ResetContent();
    place->AddString(LoadResText(kTextRiskTotalsTop));
    place->AddString(LoadResText(kTextRiskTotalsBottom));
    // The entry index is the stored position: 0 is top, 1 is bottom. For another value, such as -1
    // for no totals, nothing is selected.
    place->SetCurSel(look.totalRowPos == 0 || look.totalRowPos == 1 ? look.totalRowPos : -1);
  }
  if (CComboBox* themes = ComboOf(*this, kTheme)) {
    themes->ResetContent();
    for (const SRiskTheme& theme : RiskThemes(withDarkGrey)) {
      themes->AddString(LoadResText(theme.text));
    }
    const SRiskTheme* current = FindRiskTheme(look.theme);
    // A stored theme that is unknown, or is dark grey where that is not offered, is replaced by
    // one the combo box does hold. Otherwise the text search below would find no entry.
    if (!current || (!withDarkGrey && current->value == kRiskDarkGreyTheme)) {
      current = FindRiskTheme(withDarkGrey ? kRiskDarkGreyTheme : kRiskDefaultTheme);
    }
    // The entry is found by its text, so its index in the combo box need not equal the theme's
    // place in the theme list.
    themes->SetCurSel(themes->FindStringExact(-1, LoadResText(current->text)));
  }
  CheckDlgButton(kGridLines, look.gridLines ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRestoreFilter, look.restoreFilter ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTotalsShown, look.totalRowPos >= 0 ? BST_CHECKED : BST_UNCHECKED);
  if (hasFont) ShowFont(FontPoints(font));
  // Has to come after the tick box and the place have been set, since it reads both to enable the
  // controls and to choose a default place.
  OnTotalsShown();
  return TRUE;
}

// RiskColourFields gives pointers to changeable fields, so it is run on a local copy and the
// caller's colours stay untouched.
void CRiskLookPg::ShowColours(const SRiskColours& colours) {
  SRiskColours copy = colours;
  const std::array<COLORREF*, 9> fields = RiskColourFields(copy);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (!m_buttons[i].GetSafeHwnd()) continue;
    m_buttons[i].SetColor(*fields[i]);
    // The button's default follows the colours being shown, so after a preset is chosen "default"
    // means that preset's colour.
    m_buttons[i].SetDefaultColor(*fields[i]);
  }
}

void CRiskLookPg::ShowFont(int points) { SetDlgItemText(kFontText, FontDescriptionText(font, points)); }

// A theme without preset colours leaves the buttons as they are. Choosing the custom theme's name
// for an unknown text therefore cannot lose picked colours unless that theme has a preset.
void CRiskLookPg::OnThemeChosen() {
  CComboBox* combo = ComboOf(*this, kTheme);
  if (!combo || combo->GetCurSel() < 0) return;
  CString text;
  combo->GetLBText(combo->GetCurSel(), text);
  const SRiskTheme* theme = FindRiskTheme(ThemeOfText(text, kRiskCustomTheme));
  if (theme && theme->preset) ShowColours(theme->colours);
}

LRESULT CRiskLookPg::OnColourAccepted(WPARAM, LPARAM) {
  // Hand-picked colours are the custom theme.
  if (CComboBox* combo = ComboOf(*this, kTheme)) {
    // Selecting an entry from code sends no CBN_SELCHANGE, so OnThemeChosen does not run and the
    // colour just picked stays on its button.
    combo->SetCurSel(combo->FindStringExact(-1, LoadResText(FindRiskTheme(kRiskCustomTheme)->text)));
  }
  return 0;
}

void CRiskLookPg::OnChooseFont() {
  if (ChooseShownFont(*this, kFontText, font, hasFont)) hasFont = true;
}

// Ticking the totals with no place selected chooses entry 0, the top. Unticking only disables the
// controls, and the selected place is still there when the box is ticked again.
void CRiskLookPg::OnTotalsShown() {
  const bool on = IsChecked(*this, kTotalsShown);
  if (CWnd* button = GetDlgItem(kTotalsColumns)) button->EnableWindow(on);
  CComboBox* place = ComboOf(*this, kTotalsPlace);
  if (!place) return;
  place->EnableWindow(on);
  if (on && place->GetCurSel() < 0) place->SetCurSel(0);
}

void CRiskLookPg::OnTotalsColumns() {
  // The dialog works on its own copy of `summed` but refers to `summable` directly, which this
  // page keeps alive while the dialog runs.
  CRiskTotalColsDlg dialog(summable, summed, this);
  if (dialog.DoModal() == IDOK) summed = dialog.Summed();
}

void CRiskLookPg::TickAll(bool on) {
  for (int entry = 0; entry < m_columns.GetCount(); ++entry) m_columns.SetCheck(entry, on ? 1 : 0);
}

// The sheet calls this when the page is left or OK is pressed, and FALSE keeps the page open. The
// one refusal is tested before a field is written, so a refused page leaves `look` and `shown` as
// they were.
BOOL CRiskLookPg::OnKillActive() {
  const bool totals = IsChecked(*this, kTotalsShown);
  const CComboBox* place = ComboOf(*this, kTotalsPlace);
  const int position = place ? place->GetCurSel() : -1;
  if (totals && position < 0) {
    Warn(*this, LoadResText(kTextNoTotalRowPos), captionText, kTotalsPlace);
    return FALSE;
  }
  // The pointers lead into look.colours, so the loop below writes the button colours straight into
  // the look.
  const std::array<COLORREF*, 9> fields = RiskColourFields(look.colours);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *fields[i] = m_buttons[i].GetColor();
  if (const CComboBox* combo = ComboOf(*this, kTheme); combo && combo->GetCurSel() >= 0) {
    CString text;
    combo->GetLBText(combo->GetCurSel(), text);
    look.theme = ThemeOfText(text, withDarkGrey ? kRiskDarkGreyTheme : kRiskDefaultTheme);
  }
  look.gridLines = IsChecked(*this, kGridLines);
  look.restoreFilter = IsChecked(*this, kRestoreFilter);
  // -1 stands for no totals even if a place is still selected in the disabled combo box.
  look.totalRowPos = totals ? position : -1;
  // Entries were added in column order, so an entry's index is also its index in columnTitles and
  // in `shown`.
  shown.assign(static_cast<std::size_t>(m_columns.GetCount()), false);
  for (int entry = 0; entry < m_columns.GetCount(); ++entry) {
    shown[static_cast<std::size_t>(entry)] = m_columns.GetCheck(entry) != 0;
  }
  return CPropertyPage::OnKillActive();
}

// --- The notification page -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGrNotifPg, CPropertyPage)
ON_NOTIFY(UDN_DELTAPOS, CGrNotifPg::kInitialSpin, OnSpin)
ON_NOTIFY(UDN_DELTAPOS, CGrNotifPg::kWarningSpin, OnSpin)
ON_NOTIFY(UDN_DELTAPOS, CGrNotifPg::kCriticalSpin, OnSpin)
ON_BN_CLICKED(CGrNotifPg::kBrowse, OnBrowse)
ON_BN_CLICKED(CGrNotifPg::kByBuyingPower, OnSwitchClicked)
ON_BN_CLICKED(CGrNotifPg::kByOrders, OnSwitchClicked)
ON_BN_CLICKED(CGrNotifPg::kByTraded, OnSwitchClicked)
ON_BN_CLICKED(CGrNotifPg::kByTotal, OnSwitchClicked)
ON_BN_CLICKED(CGrNotifPg::kSound, OnSwitchClicked)
END_MESSAGE_MAP()

CGrNotifPg::CGrNotifPg() : CPropertyPage(kTemplate) {}

// Returns the first objection in a fixed order: sound without a file, a level below 0, a level
// above 100, then the ascending order. For example 60, 80, 95 passes, while 80, 80, 95 is refused
// with the focus on the initial level. With initial 120 and warning -1 the warning level is named,
// because the loop for values below 0 runs first.
CGrNotifPg::SLevelRefusal CGrNotifPg::Check(const SGroupNotifications& v) {
  if (v.alerts.sound && v.alerts.wavFile.IsEmpty()) return {kTextNotifNoSound, kBrowse, 0};
  const SGroupLevels& l = v.levels;
  // With no basis switched on the levels are not in use, so their values are accepted as they are.
  if (!l.byBuyingPower && !l.byOrders && !l.byTraded && !l.byTotal) return {};
  const struct {
    int value;
    int edit;
    UINT name;
  } levels[] = {{l.initial, kInitial, kTextNotifInitialName},
                {l.warning, kWarning, kTextNotifWarningName},
                {l.critical, kCritical, kTextNotifCriticalName}};
  for (const auto& level : levels) {
    if (level.value < 0) return {kTextNotifBelowZero, level.edit, level.name};
  }
  for (const auto& level : levels) {
    if (level.value > 100) return {kTextNotifAboveHundred, level.edit, level.name};
  }
  if (l.initial >= l.warning) return {kTextNotifInitialNotBelow, kInitial, 0};
  // Together with the test above this demands initial < warning < critical, equal values being
  // refused too.
  if (l.warning >= l.critical) return {kTextNotifWarningNotBelow, kWarning, 0};
  return {};
}

BOOL CGrNotifPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  std::array<COLORREF*, 6> colours = NotifColours(values.colours);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultColor(kNotifDefaultColours[i]);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_buttons[i].SetColor(*colours[i]);
  }
  const SGroupLevels& l = values.levels;
  CheckDlgButton(kByBuyingPower, l.byBuyingPower ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByOrders, l.byOrders ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByTraded, l.byTraded ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByTotal, l.byTotal ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(kInitial, l.initial);
  SetDlgItemInt(kWarning, l.warning);
  SetDlgItemInt(kCritical, l.critical);
  CheckDlgButton(kBeep, values.alerts.beep ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBox, values.alerts.box ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSound, values.alerts.sound ? BST_CHECKED : BST_UNCHECKED);
  const CString& file = values.alerts.wavFile;
  // Either kind of slash may come last. ReverseFind gives -1 for a missing one, so the maximum is
  // the last separator, or -1 when there is none and the whole text is shown.
  const int slash = std::max(file.ReverseFind('/'), file.ReverseFind('\\'));
  SetDlgItemText(kSoundFile, slash >= 0 ? file.Mid(slash + 1) : file);
  EnableControls();
  return TRUE;
}

// The level edits, spins and colours follow the four basis switches together: one ticked box is
// enough. The sound file controls follow the sound switch alone.
void CGrNotifPg::EnableControls() {
  const bool levels = IsChecked(*this, kByBuyingPower) || IsChecked(*this, kByOrders) ||
                      IsChecked(*this, kByTraded) || IsChecked(*this, kByTotal);
  for (const int id : {kInitial, kWarning, kCritical, kInitialSpin, kWarningSpin, kCriticalSpin}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(levels);
  }
  for (CColourButton& button : m_buttons) {
    if (button.GetSafeHwnd()) button.EnableWindow(levels);
  }
  const bool sound = IsChecked(*this, kSound);
  for (const int id : {kSoundFile, kBrowse}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(sound);
  }
}

void CGrNotifPg::OnSwitchClicked() { EnableControls(); }

// Moves the level by one per notification, whatever the size of iDelta. The nonzero result refuses
// the spin's own change of position, which leaves the edit's text as the one place the value is
// kept.
void CGrNotifPg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* delta = reinterpret_cast<const NMUPDOWN*>(header);
  const int edit = header->idFrom == kInitialSpin   ? kInitial
                   : header->idFrom == kWarningSpin ? kWarning
                                                    : kCritical;
  BOOL read = FALSE;
  // Text that is not a number reads as 0, so a step up from an empty edit shows 1 and a step down
  // shows 0.
  int value = static_cast<int>(GetDlgItemInt(edit, &read, TRUE));
  // Up is the larger value; the spin keeps it within 0 to 100.
  if (delta->iDelta < 0 && value < 100) ++value;
  if (delta->iDelta > 0 && value > 0) --value;
  SetDlgItemInt(edit, value);
  if (auto* field = static_cast<CEdit*>(GetDlgItem(edit))) field->SetSel(0, -1);
  *result = 1;
}

void CGrNotifPg::OnBrowse() {
  CFileDialog dialog(TRUE, LoadResText(kTextNotifSoundExtension), values.alerts.wavFile,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                     LoadResText(kTextNotifSoundFilter), this);
  if (dialog.DoModal() != IDOK) return;
  // The full path goes into `values` at once, because the control shows just the file name and the
  // path could not be read back from it.
  values.alerts.wavFile = dialog.GetPathName();
  SetDlgItemText(kSoundFile, dialog.GetFileName());
}

BOOL CGrNotifPg::OnKillActive() {
  // Starts from `values` to carry over what no control holds in full, the sound file's path above
  // all. Everything read goes into this copy, so a refusal leaves `values` unchanged.
  SGroupNotifications read = values;
  SGroupLevels& l = read.levels;
  l.byBuyingPower = IsChecked(*this, kByBuyingPower);
  l.byOrders = IsChecked(*this, kByOrders);
  l.byTraded = IsChecked(*this, kByTraded);
  l.byTotal = IsChecked(*this, kByTotal);
  BOOL ok = TRUE;
  for (const auto& [id, level] : {std::pair{kInitial, &l.initial}, std::pair{kWarning, &l.warning},
                                  std::pair{kCritical, &l.critical}}) {
    BOOL readOne = FALSE;
    *level = static_cast<int>(GetDlgItemInt(id, &readOne, TRUE));
    // Stops at the first level that does not read as a number, so one warning is shown and not
    // three. This is tested before Check, whatever the basis switches say.
    if (!readOne) {
      Warn(*this, LoadResText(kTextNotifNotANumber), kTextNotifCaption, id);
      ok = FALSE;
      break;
    }
  }
  if (!ok) return FALSE;
  read.alerts.beep = IsChecked(*this, kBeep);
  read.alerts.box = IsChecked(*this, kBox);
  read.alerts.sound = IsChecked(*this, kSound);
  const SLevelRefusal refusal = Check(read);
  if (refusal.text != 0) {
    // Only the range refusals name a level. Their text is a format that takes the level's name,
    // while the others are shown as they stand.
    const CString text = refusal.levelName != 0
                             ? FormatResText(refusal.text, LoadResText(refusal.levelName).GetString())
                             : LoadResText(refusal.text);
    Warn(*this, text, kTextNotifCaption, refusal.focus);
    return FALSE;
  }
  // These pointers lead into `read`, so the colours must be taken before it is copied to `values`.
  std::array<COLORREF*, 6> colours = NotifColours(read.colours);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  values = read;
  return CPropertyPage::OnKillActive();
}

// --- Between a window and its pages ---------------------------------------------------------------

void FillLookPage(CRiskListView& view, CRiskLookPg& page, std::span<const int> summableIds) {
  // The titles, shown flags and summable columns are appended to the page's lists, so the page
  // must be a fresh one. Filling a page twice would double its entries.
  page.look = view.Look();
  page.summed = view.Layout().summed;
  const CColumnSet* columns = view.GetColumns();
  CListCtrl& list = view.GetListCtrl();
  for (int id = 0; id < view.ColumnCount(); ++id) {
    page.columnTitles.push_back(columns ? columns->Title(id) : CString());
    // A hidden column is one of width 0; it has no flag of its own.
    page.shown.push_back(list.GetColumnWidth(view.ColumnIndexOf(id)) > 0);
  }
  for (const int id : summableIds) {
    page.summable.emplace_back(id, columns ? columns->Title(id) : CString());
  }
  if (CFont* font = list.GetFont()) page.hasFont = font->GetLogFont(&page.font) != 0;
}

void TakeLookPage(CRiskListView& view, const CRiskLookPg& page) {
  // The font goes first, because ApplyLook measures titles with the list's current font to size
  // columns that become visible.
  if (page.hasFont) view.SetListFont(page.font);
  view.ApplyLook(page.look, page.summed, page.shown);
}
