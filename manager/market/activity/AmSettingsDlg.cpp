/*
 * Moves the monitor's settings between m_settings and the dialog's controls. OnInitDialog fills
 * the controls, and OnOK checks both numbers before it stores the limit, the wait or the columns.
 * The font and destination choosers write to m_settings as soon as they are accepted, so a refused
 * OK keeps their changes. Row i of the column list stands for layout[i] in both directions.
 */
#include "manager/market/activity/AmSettingsDlg.h"

#include <cstdlib>
#include <vector>

#include "guilib/GuiText.h"
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextAmNoLimit = 8454;
constexpr UINT kTextAmCountRefused = 5625;
constexpr UINT kTextAmSettingsCaption = 5626;
constexpr UINT kTextAmSecondsRefused = 5627;

// A whole number above 0 written in digits alone; 0 otherwise.
long AmPositiveNumber(CString text) {
  text.Trim();
  // Nine digits at most keep the value within a 32-bit long. "007" gives 7, while "+5", "1.5" and
  // "0" all give 0.
  if (text.IsEmpty() || text.GetLength() > 9) return 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
  }
  return std::strtol(text.GetString(), nullptr, 10);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAmSettingsDlg, CSettingsDialogOf<SAmSettings>)
ON_BN_CLICKED(CAmSettingsDlg::kTickAll, OnTickAll)
ON_BN_CLICKED(CAmSettingsDlg::kUntickAll, OnUntickAll)
ON_BN_CLICKED(CAmSettingsDlg::kDestinations, OnDestinations)
ON_BN_CLICKED(CAmSettingsDlg::kChooseFont, OnChooseFont)
END_MESSAGE_MAP()

CAmSettingsDlg::CAmSettingsDlg(const SAmSettings& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

BOOL CAmSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::array<CString, kAmColumnCount> titles;
  std::array<int, kAmColumnCount> shown{};
  for (std::size_t i = 0; i < titles.size(); ++i) {
    titles[i] = AmColumnTitle(m_settings.layout[i].ColumnId);
    shown[i] = m_settings.layout[i].Width > 0;
  }
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  m_columnList.ShowChoices(titles, shown);
  if (auto* count = static_cast<CComboBox*>(GetDlgItem(kCount))) {
    count->ResetContent();
    count->AddString(LoadResText(kTextAmNoLimit));
  }
  CString limit = LoadResText(kTextAmNoLimit);
  // A negative limit keeps the no-limit text, the same text OnOK compares with.
  if (m_settings.topLimit >= 0) limit.Format("%d", m_settings.topLimit);
  SetDlgItemText(kCount, limit);
  SetDlgItemInt(kSeconds, static_cast<UINT>(m_settings.unconfirmedSec), FALSE);
  if (m_settings.font) ShowFontDescription(kFontText, *m_settings.font);
  return TRUE;
}

void CAmSettingsDlg::OnChooseFont() {
  // Without a stored font the chooser gets a zeroed LOGFONT, and the last argument tells it
  // whether the font is a real one.
  LOGFONT font = m_settings.font.value_or(LOGFONT{});
  if (ChooseShownFont(*this, kFontText, font, m_settings.font.has_value())) m_settings.font = font;
}

void CAmSettingsDlg::OnDestinations() {
  CSpecificEcnsDlg chooser(nullptr);
  chooser.destinationForm = true;
  chooser.names.assign(m_settings.excludedDests.begin(), m_settings.excludedDests.end());
  if (chooser.DoModal() != IDOK) return;
  // Going through a set sorts the names and drops duplicates; a cancelled chooser leaves the old
  // set alone.
  m_settings.excludedDests = std::set<CString>(chooser.names.begin(), chooser.names.end());
}

void CAmSettingsDlg::Refuse(UINT text, UINT control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextAmSettingsCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  // Focus moves after the message box closes, so the user lands on the refused field.
  if (CWnd* field = GetDlgItem(control)) field->SetFocus();
}

void CAmSettingsDlg::OnOK() {
  CString count;
  GetDlgItemText(kCount, count);
  count.Trim();
  const bool noLimit = count == LoadResText(kTextAmNoLimit);
  // The no-limit text gives -1, "50" gives 50, and "0" or "abc" gives 0, which the next line
  // refuses.
  const long limit = noLimit ? -1 : AmPositiveNumber(count);
  if (!noLimit && limit <= 0) return Refuse(kTextAmCountRefused, kCount);
  CString seconds;
  GetDlgItemText(kSeconds, seconds);
  const long wait = AmPositiveNumber(seconds);
  if (wait < 1) return Refuse(kTextAmSecondsRefused, kSeconds);
  std::array<int, kAmColumnCount> shown{};
  m_columnList.ReadChoices(shown);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    COrvColumn& column = m_settings.layout[i];
    if (!shown[i]) {
      // Hiding a column discards its width: one of 80 becomes 0 and returns at 50 when ticked
      // again later. A column that stays ticked keeps its 80.
      column.Width = 0;
    } else if (column.Width < 1) {
      column.Width = kShownAgainWidth;
    }
  }
  m_settings.topLimit = static_cast<int>(limit);
  m_settings.unconfirmedSec = static_cast<int>(wait);
  // Reached only when both numbers passed; a refusal returns earlier and leaves the dialog open.
  CDialog::OnOK();
}
