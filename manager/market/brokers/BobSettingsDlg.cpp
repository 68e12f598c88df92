/*
 * Runs the settings dialog on copies of the view's colours, font and column layout, taken when it
 * is built. OnInitDialog fills the controls from those copies, OnFont and OnDefaults change them
 * while the dialog is open, and OnOK reads the colours and ticks back into them for the caller to
 * fetch. The view itself is only read, for the places and present widths of its columns.
 */
#include "manager/market/brokers/BobSettingsDlg.h"

#include "guilib/GridCtrl.h"
#include "guilib/GuiText.h"
#include "manager/market/brokers/BobWindow.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr COLORREF kBobDefaultText = RGB(24, 24, 24);
constexpr COLORREF kBobDefaultBack = RGB(230, 230, 230);

}  // namespace

BEGIN_MESSAGE_MAP(CBobSettingsDlg, CSettingsDialog)
ON_BN_CLICKED(CBobSettingsDlg::kDefaultsButton, OnDefaults)
ON_BN_CLICKED(CBobSettingsDlg::kFontButton, OnFont)
END_MESSAGE_MAP()

CBobSettingsDlg::CBobSettingsDlg(const CBobView& view, CWnd* parent)
    : CSettingsDialog(kTemplate, parent),
      m_view(view),
      m_back(view.BackColour()),
      m_text(view.TextColour()),
      m_font(view.Font()),
      m_columns(view.GetColumns()) {}

BOOL CBobSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AttachColourPicker(m_textButton, kTextButton, kBobDefaultText, m_text);
  AttachColourPicker(m_backButton, kBackButton, kBobDefaultBack, m_back);
  std::vector<CString> titles;
  std::vector<int> shown;
  for (const COrvColumn& column : m_columns) {
    titles.push_back(LoadResText(BobHeaderTextId(column.ColumnId)));
    const int place = m_view.ColumnOfType(column.ColumnId);
    // A column counts as shown only if the grid gives it a width above 0. The width in m_columns
    // will not do, since GetColumns reports the remembered width for a column the mode hides.
    shown.push_back(place >= 0 && m_view.GetGrid() && m_view.GetGrid()->GetColumnWidth(place) > 0);
  }
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  m_columnList.ShowChoices(titles, shown);
  // Has to follow ShowChoices, because it ticks and disables entries of the list filled there.
  LockModeColumns();
  ShowFontDescription(kFontLabel, m_font);
  return TRUE;
}

void CBobSettingsDlg::OnFont() { ChooseShownFont(*this, kFontLabel, m_font); }

void CBobSettingsDlg::LockModeColumns() {
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const int type = m_columns[i].ColumnId;
    if (type != kBobSymbol && type != kBobBrokerName && type != kBobBrokerCode) continue;
    m_columnList.SetCheck(static_cast<int>(i), BST_CHECKED);
    m_columnList.Enable(static_cast<int>(i), FALSE);
  }
}

void CBobSettingsDlg::OnDefaults() {
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
  ShowFontDescription(kFontLabel, m_font);
  m_textButton.SetColor(kBobDefaultText);
  m_backButton.SetColor(kBobDefaultBack);
  m_text = m_textButton.GetColor();
  m_back = m_backButton.GetColor();
  m_columnList.CheckAll(true);
}

void CBobSettingsDlg::OnOK() {
  m_back = m_backButton.GetColor();
  m_text = m_textButton.GetColor();
  std::vector<int> shown(m_columns.size());
  m_columnList.ReadChoices(shown);
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const int place = m_view.ColumnOfType(m_columns[i].ColumnId);
    const int width = place >= 0 && m_view.GetGrid() ? m_view.GetGrid()->GetColumnWidth(place) : 0;
    // Unticked gives 0. A ticked column keeps its present width, and one that is at 0 now gets
    // kShownAgainWidth: 85 stays 85, 0 becomes 70. The columns hidden by the mode may get 70 here
    // as well; the view's ApplySettings sets them back to 0.
    m_columns[i].Width = shown[i] == 0 ? 0 : (width > 0 ? width : kShownAgainWidth);
  }
  CDialog::OnOK();
}
